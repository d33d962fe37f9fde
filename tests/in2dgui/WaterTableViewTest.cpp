#include "in2d/MaterialFixture.h"

#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "in2d/gui/WaterTableView.h"
#include "kfx/app/Application.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "so/Registration.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

namespace {

using in2d::WaterPressureTable;

class WaterTableViewTest : public in2dtest::MaterialTest {
protected:
    void SetUp() override {
        if (!SoDB::isInitialized())
            SoDB::init();
        in2d::registerWaterClasses();
        MaterialTest::SetUp();
        WaterPressureTable::environment() = WaterPressureTable::Environment();
        WaterPressureTable::environment().isWaterTableActive = [this] { return active; };
    }
    void TearDown() override {
        WaterPressureTable::environment() = WaterPressureTable::Environment();
        MaterialTest::TearDown();
    }
    /// The nodes of a type under the view's drawing, in scene order.
    template <class N> std::vector<N*> nodes(const in2d::WaterTableView& view) const {
        SoSearchAction search;
        search.setType(N::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(view.content());
        std::vector<N*> found;
        const SoPathList& paths = search.getPaths();
        for (int i = 0; i < paths.getLength(); ++i)
            found.push_back(static_cast<N*>(paths[i]->getTail()));
        return found;
    }
    bool active = true;
};

TEST_F(WaterTableViewTest, ColoursMarkersAndPickStatesFollowTheTable) {
    WaterPressureTable table;
    table.setCoordinates({{0.0, 3.0}, {4.0, 3.0}});
    in2d::WaterTableView view(table);
    EXPECT_EQ(nodes<SoFaceSet>(view).size(), 1u);
    const auto cylinders = nodes<SoCylinder>(view);
    ASSERT_EQ(cylinders.size(), 2u);
    EXPECT_FLOAT_EQ(cylinders[0]->radius.getValue(), 1.0f);
    EXPECT_NEAR(cylinders[0]->height.getValue(), 0.14, 1e-6);
    const auto materials = nodes<SoMaterial>(view);
    ASSERT_FALSE(materials.empty());
    EXPECT_NEAR(materials[0]->transparency[0], 1.0 - 50.0 / 255, 1e-6);
    // The region under the water line is never a pick target: a click inside it reaches the
    // solid beneath.
    EXPECT_EQ(nodes<SoPickStyle>(view)[0]->style.getValue(), SoPickStyle::UNPICKABLE);
    // Water lines are not picked outside the edit mode.
    EXPECT_EQ(nodes<SoPickStyle>(view)[1]->style.getValue(), SoPickStyle::UNPICKABLE);

    active = false;
    table.activeStateChanged(false);
    view.update();
    EXPECT_EQ(nodes<SoPickStyle>(view)[0]->style.getValue(), SoPickStyle::UNPICKABLE);
    EXPECT_NEAR(nodes<SoMaterial>(view)[0]->transparency[0], 1.0 - 25.0 / 255, 1e-6);

    view.hide();
    EXPECT_FALSE(view.isShown());
    view.show();
    EXPECT_TRUE(view.isShown());
}

TEST_F(WaterTableViewTest, DotMarkersAfterABuildButACylinderForAPointJustInserted) {
    WaterPressureTable::environment().waterUserPointIsDot = true;
    WaterPressureTable table;
    table.setCoordinates({{0.0, 3.0}, {4.0, 3.0}});
    auto* inserted = new kfx::Point(2.0, 3.0, 0.02);
    ASSERT_TRUE(table.insertUserPointAfter(table.userPoints()[0], inserted));
    in2d::WaterTableView view(table);
    EXPECT_EQ(nodes<SoPointSet>(view).size(), 2u);
    EXPECT_EQ(nodes<SoCylinder>(view).size(), 1u);
    table.refreshDisplay();
    view.update();
    EXPECT_EQ(nodes<SoPointSet>(view).size(), 3u);
    EXPECT_TRUE(nodes<SoCylinder>(view).empty());
}

// Hiding the water table hid its polygon's parts but not the table's own drawing, so that the
// region, the water line and the markers stayed on screen; and the water line was drawn with the
// table's model-scaled width taken as pixels, a band 50 pixels wide over a 25 m model.
TEST_F(WaterTableViewTest, HidingTheTableHidesItsWholeDrawingAndItsLineIsALineWide) {
    so::resetViews();
    in2d::registerViews();
    kfx::Application::setSceneViewsEnabled(true);
    struct Views {
        ~Views() {
            kfx::Application::setSceneViewsEnabled(false);
            kfx::ViewFactory::clear();
            so::resetViews();
        }
    } restore;
    // A table of a model 25 m wide, whose own width is 2 × its size.
    auto* held = new WaterPressureTable;
    project->parts.add(held);
    WaterPressureTable& table = *held;
    table.setCoordinates({{0.0, 3.0}, {25.0, 3.0}});
    project->updateBoundingBox();
    ASSERT_GT(table.topLevelLineWidth(), 40.0);
    auto* view = dynamic_cast<in2d::WaterTableView*>(table.view());
    ASSERT_NE(view, nullptr);
    kfx::ObjectView* region = table.polygon()->view();
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(view->isShown());
    table.hideView();
    EXPECT_FALSE(view->isShown());
    EXPECT_FALSE(region->isShown());
    table.showView();
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(region->isShown());

    view->update();
    const auto styles = nodes<SoDrawStyle>(*view);
    ASSERT_FALSE(styles.empty());
    for (const SoDrawStyle* style : styles)
        EXPECT_LE(style->lineWidth.getValue(), 7.5f);
    // Rebuilding the table (a point inserted) leaves its drawing shown.
    table.insertUserPoint(new kfx::Point(10.0, 2.0, 0.0));
    EXPECT_TRUE(view->isShown());
}

// The region under a water line that bends is not convex; it was filled as a fan from its first
// corner, which covered a wedge over the water line.
TEST_F(WaterTableViewTest, TheRegionIsFilledUnderTheWaterLineOnly) {
    WaterPressureTable table;
    table.setCoordinates({{0.0, 5.0}, {10.0, 4.0}, {20.0, 8.0}, {30.0, 9.0}});
    in2d::WaterTableView view(table);
    const auto faces = nodes<SoFaceSet>(view);
    ASSERT_EQ(faces.size(), 1u);
    // The water line's height at x.
    const auto level = [](double x) {
        const double xs[] = {0, 10, 20, 30}, ys[] = {5, 4, 8, 9};
        for (int i = 0; i < 3; ++i)
            if (x <= xs[i + 1])
                return ys[i] + (ys[i + 1] - ys[i]) * (x - xs[i]) / (xs[i + 1] - xs[i]);
        return ys[3];
    };
    struct Triangles {
        std::vector<SbVec3f> centroids;
    } found;
    SoCallbackAction action;
    action.addTriangleCallback(
        SoFaceSet::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
           const SoPrimitiveVertex* c) {
            static_cast<Triangles*>(data)->centroids.push_back(
                (a->getPoint() + b->getPoint() + c->getPoint()) / 3.0f);
        },
        &found);
    action.apply(view.content());
    ASSERT_FALSE(found.centroids.empty());
    for (const SbVec3f& p : found.centroids)
        EXPECT_LE(p[1], level(p[0]) + 1e-4) << "a triangle over the water line at x = " << p[0];
}

} // namespace
