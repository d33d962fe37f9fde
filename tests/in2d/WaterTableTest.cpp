/*
 * Exercises a water table built from user points: the polygon, top water lines and pressure
 * profile it derives, and how it reacts to sorting, inserting, clearing, saving and display state.
 * The environment behind it is shared by every table, so the fixture resets it around each test
 * and installs one fixed bounding box. Points added singly need a createPolygon call before
 * results are read, whereas tests that use setCoordinates, insertUserPoint or the XML read
 * sequence get their polygon without one.
 */
#include "MaterialFixture.h"

#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "kfx/object/ReadContext.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"

#include <cmath>

namespace {

using in2d::WaterPressureTable;

class WaterTableTest : public in2dtest::MaterialTest {
protected:
    void SetUp() override {
        in2d::registerWaterClasses();
        MaterialTest::SetUp();
        // Hooks set through this reference stay in place between tests, so each test starts from a
        // default environment before the box is installed.
        WaterPressureTable::environment() = WaterPressureTable::Environment();
        // Zones spanning x 0 to 10 and y 0 to 5.
        WaterPressureTable::environment().zoneBoundingBox = [] {
            return kfx::BoundingBox(0, 0, 0, 10, 5, 0);
        };
    }
    void TearDown() override {
        // A hook may capture a test's local variable by reference, as the last test's does, so it
        // must not outlive that test.
        WaterPressureTable::environment() = WaterPressureTable::Environment();
        MaterialTest::TearDown();
    }
    // Drops z, so that exact comparisons of plan coordinates are not disturbed by a depth offset
    // on the points.
    static std::vector<std::pair<double, double>> xy(const std::vector<geometry::Point>& points) {
        std::vector<std::pair<double, double>> out;
        for (const geometry::Point& p : points)
            out.emplace_back(p.x(), p.y());
        return out;
    }
    using XY = std::vector<std::pair<double, double>>;
};

TEST_F(WaterTableTest, OnePointGivesFivePolygonPointsTwoWaterLinesAndAProfileWithExtensions) {
    WaterPressureTable table;
    table.addUserPoint(new kfx::Point(4.0, 3.0, 0.0));
    EXPECT_FALSE(table.hasPolygon());
    table.createPolygon();
    ASSERT_TRUE(table.hasPolygon());
    EXPECT_TRUE(table.isDefined());
    EXPECT_EQ(table.polygon()->numPoints(), 5);
    EXPECT_EQ(table.topLevelLines().size(), 2u);
    EXPECT_FALSE(table.hasNearVerticalSegment());
    // A single point sets a constant level, carried 0.5 beyond each side of the box. These three
    // points bound the two water lines, and two bottom corners bring the polygon to five.
    EXPECT_EQ(xy(table.profile()), (XY{{-0.5, 3.0}, {4.0, 3.0}, {10.5, 3.0}}));
    // Lowest of the zones and the points, less 5 % of the characteristic length (1 here).
    EXPECT_NEAR(table.bottomLevel(), -0.05, 1e-12);
}

TEST_F(WaterTableTest, PointsDrawnRightToLeftAreSortedAndTheProfileFeedsTheField) {
    WaterPressureTable table;
    for (double x : {12.0, 6.0, -2.0})
        table.addUserPoint(new kfx::Point(x, 10.0, 0.0));
    // Adding points keeps the drawn order; createPolygon is what sorts them.
    EXPECT_FALSE(table.isAscending());
    table.createPolygon();
    EXPECT_TRUE(table.isAscending());
    // Points beyond the zones' margins leave no extension: the corners land on them.
    EXPECT_EQ(xy(table.profile()), (XY{{-2.0, 10.0}, {6.0, 10.0}, {12.0, 10.0}}));
    EXPECT_EQ(table.coordinates(), (XY{{-2.0, 10.0}, {6.0, 10.0}, {12.0, 10.0}}));
    const in2d::PoreWaterPressureLinear field(table.profile(), 9.81);
    // The head is 10 - 4 = 6, and 6 × 9.81 = 58.86.
    EXPECT_NEAR(field.porePressureAtPoint({5, 4, 0}), 58.86, 1e-9);
}

TEST_F(WaterTableTest, NearVerticalSegments) {
    struct Case {
        double degreesFromVertical;
        bool nearVertical;
    };
    for (const Case& c : {Case{2.0, true}, Case{4.0, false}, Case{0.0, true}, Case{90.0, false}}) {
        WaterPressureTable table;
        // Converts to an angle from the horizontal: 2 degrees off vertical becomes 88, giving the
        // point (0.035, 0.999). The cases place the limit between 2 and 4 degrees.
        const double angle = (90.0 - c.degreesFromVertical) * M_PI / 180;
        table.setCoordinates({{0.0, 0.0}, {std::cos(angle), std::sin(angle)}});
        EXPECT_EQ(table.hasNearVerticalSegment(), c.nearVertical) << c.degreesFromVertical;
    }
}

TEST_F(WaterTableTest, InsertingRebuildsFromCopiesAndClearingEmptiesTheTable) {
    WaterPressureTable table;
    table.setCoordinates({{2.0, 5.0}, {8.0, 4.0}});
    auto* front = new kfx::Point(1.0, 6.0, 0.0);
    table.insertUserPoint(front);
    EXPECT_EQ(table.coordinates(), (XY{{1.0, 6.0}, {2.0, 5.0}, {8.0, 4.0}}));
    // Three points inside the box plus an extension on each side make five profile points, hence
    // four lines.
    EXPECT_EQ(table.topLevelLines().size(), 4u);
    // The z is read back from the table because a depth offset can move it away from zero.
    EXPECT_TRUE(table.hasUserPointAt({2.0, 5.0, table.userPoints()[1]->z()}));
    table.insertUserPoint(new kfx::Point(9.0, 3.0, 0.0));
    EXPECT_EQ(table.userPointCount(), 4);
    EXPECT_EQ(table.coordinates().back(), std::make_pair(9.0, 3.0));

    table.clear();
    EXPECT_FALSE(table.hasPolygon());
    EXPECT_EQ(table.userPointCount(), 0);
    // Building with no points must leave the table empty rather than fail.
    table.createPolygon();
    EXPECT_FALSE(table.hasPolygon());
    EXPECT_TRUE(table.profile().empty());
}

TEST_F(WaterTableTest, TheDrawingOrderIsStoredAndReadingBuildsTheTable) {
    WaterPressureTable table;
    // Out of order on purpose, with y = x + 1, so the final check shows that each y travels with
    // its x when the points are sorted.
    for (double x : {5.0, 1.0, 3.0})
        table.addUserPoint(new kfx::Point(x, x + 1, 0.0));
    QDomDocument document;
    QDomNode root = document;
    const QDomElement element = table.xmlElement(document, root, false);
    EXPECT_EQ(element.tagName(), "in2d_WaterPressureTable");
    const QDomElement stored = element.firstChildElement("_userPoints_container");
    ASSERT_FALSE(stored.isNull());

    WaterPressureTable read;
    kfx::ReadContext context;
    // Named so that it lives through all the read steps below; a temporary would be destroyed at
    // once.
    const kfx::ReadContext::Running running(context);
    ASSERT_TRUE(read.readXml(element, true));
    read.applyXml();
    read.updateAll();
    read.postReadAll();
    EXPECT_TRUE(read.hasPolygon());
    EXPECT_EQ(read.coordinates(), (XY{{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}}));
}

TEST_F(WaterTableTest, DistinctPolygonDepthOffsetAndColoursFollowTheSwitch) {
    bool active = true;
    // Captured by reference, so flipping the local variable later changes what the table is told.
    WaterPressureTable::environment().isWaterTableActive = [&] { return active; };
    WaterPressureTable table;
    table.setCoordinates({{-1.0, 3.0}, {4.0, 3.0}});
    // The left corner lands on the first point: the polygon repeats it, the distinct one not.
    std::unique_ptr<kfx::Polygon, void (*)(kfx::Polygon*)> distinct(table.distinctPolygon(),
                                                                    [](kfx::Polygon* p) { p->remove(); });
    ASSERT_TRUE(distinct);
    // Six are the repeated left corner, the two points, the right corner at x = 10.5 and two
    // bottom corners.
    EXPECT_EQ(table.polygon()->numPoints(), 6);
    EXPECT_EQ(distinct->numPoints(), 5);
    EXPECT_NEAR(table.userPoints()[0]->z(), 0.02, 1e-12);
    EXPECT_TRUE(table.isDepthOffsetApplied());

    EXPECT_EQ(table.polygon()->viewColor(1).alpha(), 50);
    EXPECT_TRUE(table.isPickable()) << "the markers";
    EXPECT_FALSE(table.polygon()->isPickable()) << "a click inside the region reaches the solid beneath";
    active = false;
    table.activeStateChanged(false);
    EXPECT_EQ(table.polygon()->viewColor(1).red(), 200);
    EXPECT_EQ(table.topLevelLines()[0]->viewColor(1).alpha(), 25);
    EXPECT_EQ(table.userPoints()[0]->viewColor(1).green(), 200);
    EXPECT_FALSE(table.polygon()->isPickable());
}

} // namespace
