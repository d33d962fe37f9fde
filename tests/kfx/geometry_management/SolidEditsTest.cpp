/*
 * Edits a small model of solids, lines and points through its manager and compares the outlines
 * that remain with expected ones. Shapes enter the model first and are checked afterwards, so a
 * refusal has to take the new shape out again. Objects replaced by a split or a merge are switched
 * off and kept in a list until deleteRemovedObjects runs, and until then their pointers can still
 * be read. Other deletions free the object at once, so those tests note its key beforehand.
 */
#include "GeometryFixture.h"

#include "kfxcore/Exception.h"
#include "kfx/shapes/ConstructionLine.h"

#include <QRegularExpression>

namespace geometrytest {
namespace {

using Outline = std::vector<XY>;

// Adds two helpers to the shared fixture: one runs the manager's check on a freshly drawn polygon,
// the other turns a failed validation into a test failure that shows the message.
class SolidEditsTest : public GeometryTest {
protected:
    /// A polygon drawn over the corners and handed to the manager as the viewer does.
    kfx::Polygon* draw(const std::vector<XY>& corners, bool& accepted, bool& changed) {
        // The polygon is already part of the model when it is checked. If the check refuses it, it
        // is deleted and the returned pointer must not be followed.
        kfx::Polygon* p = solid(corners);
        accepted = manager().checkPolygon(p, changed);
        return p;
    }
    // Returns false as well as recording the failure, so the caller's own expectation can add what
    // was being checked.
    bool validates() {
        try {
            manager().validate();
            return true;
        } catch (const kfx::Exception& e) {
            ADD_FAILURE() << e.message();
            return false;
        }
    }
};

TEST_F(SolidEditsTest, TwoOverlappingSquaresAreResolvedIntoThreeSolids) {
    // Either way round the second square is drawn, the model ends with the same three solids.
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
        // Each pass needs an empty model. The framework has already called SetUp before the body
        // and will call TearDown after it, so tearing down first and setting up again keeps the
        // calls in pairs.
        TearDown();
        SetUp();
        solid(square(0, 0, 2));
        std::vector<XY> second = square(1, 1, 2);
        if (clockwise)
            std::reverse(second.begin(), second.end());
        bool accepted = false;
        bool changed = false;
        draw(second, accepted, changed);
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(changed);
        // The squares cover [0, 2]² and [1, 3]² and share [1, 2]². That unit square becomes a
        // solid of its own and each original keeps an L of area 3, so 3 + 1 + 3 = 7 = 4 + 4 − 1.
        const std::vector<Outline> expected = {
            {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
            {{1, 1}, {2, 1}, {2, 2}, {1, 2}},
            {{1, 2}, {2, 2}, {2, 1}, {3, 1}, {3, 3}, {1, 3}},
        };
        EXPECT_EQ(outlines(), expected);
        // The replaced objects are cleared away first, so that validation sees the model as it
        // stands after the edit.
        manager().deleteRemovedObjects();
        EXPECT_TRUE(validates()) << "shared points and lines, no overlap left";
    }
}

TEST_F(SolidEditsTest, APolygonIsRefusedAndRemovedForEachReason) {
    struct Case {
        const char* name;
        std::vector<XY> corners;
        bool overlapsAllowed;
        const char* message;
    };
    // The first outline crosses itself at (5.5, 0.5). The third square touches nothing, yet it is
    // refused because the check looks at the whole model and finds the pair at x = 10 overlapping.
    const std::vector<Case> cases = {
        {"outline crossing itself",
         {{5, 0}, {6, 1}, {6, 0}, {5, 1}},
         true,
         "Illegal action: attempt to create invalid solid"},
        {"the points of an existing solid", square(0, 0, 1), true,
         "You cannot create solids that coincide entirely with existing solids."},
        {"an overlap elsewhere while overlaps are not allowed", square(5, 0, 1), false,
         "Illegal action: attempt to overlap solids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kfx::Polygon* first = solid(square(0, 0, 1));
        // An overlapping pair made without the manager's check.
        solid(square(10, 0, 2));
        // This square lies wholly inside the one before it. In the two cases that allow overlaps
        // the pair must also stay unresolved, since a refusal leaves the outlines as they were.
        solid(square(10.5, 0.5, 1));
        manager().setOverlapsAllowed(c.overlapsAllowed);
        const std::vector<Outline> before = outlines();
        bool accepted = true;
        bool changed = false;
        kfx::Polygon* p = solid(c.corners);
        // The key has to be read before the check, because the refused polygon no longer exists
        // afterwards.
        const int key = p->key();
        accepted = manager().checkPolygon(p, changed);
        EXPECT_FALSE(accepted);
        EXPECT_FALSE(changed);
        EXPECT_TRUE(log().contains(c.message)) << log().toStdString();
        EXPECT_FALSE(alive(p, key)) << "the refused polygon is deleted";
        EXPECT_EQ(outlines(), before);
        // The second case draws over this solid's own points, so deleting the refused polygon must
        // not take them away from it.
        EXPECT_EQ(first->numPoints(), 4);
    }
}

TEST_F(SolidEditsTest, OverlapsNotAllowedAreReportedWithoutChange) {
    solid(square(0, 0, 2));
    solid(square(1, 1, 2));
    manager().setOverlapsAllowed(false);
    bool changed = false;
    // Resolving is requested here, but the ban on overlaps comes first: the call fails and both
    // squares stay.
    EXPECT_FALSE(manager().checkOverlapping(true, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(outlines().size(), 2u);

    manager().setOverlapsAllowed(true);
    // The flag is still false from before and is not reset between these calls, so the true seen
    // after the last one was written by that call.
    EXPECT_TRUE(manager().checkOverlapping(false, changed));
    EXPECT_FALSE(changed) << "without resolve nothing is done";
    EXPECT_TRUE(manager().checkOverlapping(true, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(outlines().size(), 3u);
}

TEST_F(SolidEditsTest, ALineDrawnAcrossASolidSplitsIt) {
    kfx::Polygon* square = solid(GeometryTest::square(0, 0, 2));
    // The line starts below the solid and ends above it, crossing the edges y = 0 and y = 2 at x =
    // 1. The new corners (1, 0) and (1, 2) come from those crossings.
    kfx::StraightLine* cut = line(point(1, -1), point(1, 3));
    ASSERT_TRUE(manager().splitFacet(square, cut));
    const std::vector<Outline> expected = {
        {{0, 0}, {1, 0}, {1, 2}, {0, 2}},
        {{1, 0}, {2, 0}, {2, 2}, {1, 2}},
    };
    EXPECT_EQ(outlines(), expected);
    EXPECT_FALSE(square->isActive()) << "the pieces take the solid's place";
    // The outlines are the same before and after clearing, which shows that a switched-off solid
    // is already left out of them.
    manager().deleteRemovedObjects();
    EXPECT_EQ(outlines(), expected);
    EXPECT_EQ(facets().front()->parent(), static_cast<kfx::Parent*>(part));

    // A construction line splits as the line through its points; one that misses does not.
    auto* construction =
        new kfx::ConstructionLine(project, geometry::Point(-1, 0.5, 0), geometry::Point(3, 0.5, 0), false);
    // The front solid is the left piece, 1 wide and 2 high. The line y = 0.5 crosses it, so two
    // solids become three, while the line y = 10 lies above them all.
    kfx::Facet* left = facets().front();
    EXPECT_TRUE(manager().splitFacet(left, construction));
    EXPECT_EQ(outlines().size(), 3u);
    auto* away =
        new kfx::ConstructionLine(project, geometry::Point(-1, 10, 0), geometry::Point(3, 10, 0), false);
    EXPECT_FALSE(manager().splitFacet(facets().back(), away));

    // Deleting a construction line takes it out of the project's construction part.
    const int awayKey = away->key();
    EXPECT_TRUE(manager().deleteShape(away));
    EXPECT_FALSE(alive(away, awayKey));
    // The count adds up both containers, so it holds whichever of them takes construction lines.
    // The one left is the line that made the cut.
    EXPECT_EQ(project->constructionLinesPart()->linesContainer()->elements().size() +
                  project->constructionLinesPart()->shapesContainer()->elements().size(),
              1u);
    (void)construction;
}

TEST_F(SolidEditsTest, MovingAPointOntoAnotherMergesItAndRewiresLinesAndSolids) {
    kfx::Polygon* a = solid(square(0, 0, 1));
    kfx::Polygon* b = solid({{2, 0}, {3, 0}, {3, 1}, {2, 1}});
    kfx::Point* corner = a->point(1);
    // Looked up before the move, because the test must follow this same line object and see one of
    // its ends exchanged.
    kfx::StraightLine* bottom = kfx::StraightLine::commonLine(a->point(0), corner);
    ASSERT_NE(bottom, nullptr);
    kfx::Point* moved = b->point(0);
    // The point goes from (2, 0) to (1, 0), exactly onto the lower right corner of the first
    // square.
    moved->setX(1.0);
    moved->update();

    bool unchanged = true;
    EXPECT_TRUE(manager().checkMovedPoints({moved}, unchanged));
    EXPECT_FALSE(unchanged);
    // The moved point survives and the one that was there before gives way, so the first solid and
    // its bottom line are rewired to it.
    EXPECT_EQ(a->point(1), moved) << "the solid uses the moved point";
    EXPECT_TRUE(bottom->firstPoint() == moved || bottom->lastPoint() == moved);
    EXPECT_FALSE(corner->isActive());
    EXPECT_EQ(manager().removedObjects().front(), static_cast<kfx::Object*>(corner));
    manager().deleteRemovedObjects();
    // Two separate squares have eight points, and the merge removes one.
    EXPECT_EQ(points().size(), 7u);
    EXPECT_TRUE(validates());

    // A moved point that turns a solid inside out is refused.
    b->point(2)->setX(2.0);
    b->point(2)->setY(-1.0);
    unchanged = true;
    EXPECT_FALSE(manager().checkMovedPoints({b->point(2)}, unchanged));
    EXPECT_TRUE(unchanged) << "written only when the check passes";
}

TEST_F(SolidEditsTest, DeletingPoints) {
    // Three lines meet: refused.
    kfx::Point* hub = point(0, 0);
    for (const XY& end : std::vector<XY>{{1, 0}, {0, 1}, {-1, 0}})
        line(hub, point(end.first, end.second));
    EXPECT_FALSE(manager().deleteShape(hub));
    EXPECT_TRUE(hub->isActive());

    // Between two lines in a straight row: merged into the first line's other end.
    kfx::Point* a = point(10, 0);
    kfx::Point* m = point(11, 0);
    kfx::Point* b = point(12, 0);
    kfx::StraightLine* first = line(a, m);
    kfx::StraightLine* second = line(m, b);
    EXPECT_TRUE(manager().deleteShape(m));
    // A merged point is switched off but not yet freed, so it can still be asked. The unused point
    // further down is freed at once and has to be looked up by its key.
    EXPECT_FALSE(m->isActive());
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    // Which end comes first in the surviving line is left open, so both directions are accepted.
    EXPECT_TRUE((second->firstPoint() == a && second->lastPoint() == b) ||
                (second->firstPoint() == b && second->lastPoint() == a));

    // Another model point inside the triangle of the point and its neighbours, or inside one of
    // its edges: refused.
    for (double x : {20.0, 30.0}) {
        SCOPED_TRACE(x);
        kfx::Point* p = point(x + 1, 1);
        line(point(x, 0), p);
        line(p, point(x + 2, 0));
        // For x = 20 the loose point (21, 0.3) lies inside the triangle (20, 0), (21, 1), (22, 0).
        // For x = 30 it is (31, 0), on the straight edge that would replace the two lines.
        loosePoint(x + 1, x == 20.0 ? 0.3 : 0.0);
        EXPECT_FALSE(manager().deleteShape(p));
        EXPECT_TRUE(p->isActive());
    }

    // A point that no line uses goes at once; the end of a free line takes the line with it.
    kfx::Point* alone = point(40, 0);
    const int aloneKey = alone->key();
    EXPECT_TRUE(manager().deleteShape(alone));
    EXPECT_FALSE(alive(alone, aloneKey));
    kfx::Point* end = point(41, 0);
    kfx::StraightLine* free = line(end, point(42, 0));
    const int freeKey = free->key();
    EXPECT_TRUE(manager().deleteShape(end));
    EXPECT_FALSE(alive(free, freeKey));
    EXPECT_EQ(manager().findPoint(41, 0, 0), nullptr);
    // The far end belonged to no other line, so it disappears together with the free line.
    EXPECT_EQ(manager().findPoint(42, 0, 0), nullptr);
}

TEST_F(SolidEditsTest, DeletingABoundaryLineOfOneSolid) {
    kfx::Polygon* sq = solid(square(0, 0, 1));
    kfx::StraightLine* edge = kfx::StraightLine::commonLine(sq->point(0), sq->point(1));
    // Deleting a boundary line takes both its end points out of the outline. The square would keep
    // 4 − 2 = 2 corners; the pentagon further down keeps 5 − 2 = 3 and becomes a triangle.
    EXPECT_FALSE(manager().deleteShape(edge)) << "two points left are no solid";
    EXPECT_EQ(sq->numPoints(), 4);
    EXPECT_TRUE(edge->isActive());

    kfx::Polygon* pentagon = solid({{10, 0}, {12, 0}, {13, 1}, {11, 2}, {9, 1}});
    kfx::StraightLine* base = kfx::StraightLine::commonLine(pentagon->point(0), pentagon->point(1));
    EXPECT_TRUE(manager().deleteShape(base));
    EXPECT_EQ(normalised(*pentagon), (Outline{{9, 1}, {13, 1}, {11, 2}}));
}

TEST_F(SolidEditsTest, DeletingTheLineBetweenTwoSolidsMergesThem) {
    kfx::Polygon* left = solid(square(0, 0, 1));
    kfx::Polygon* right = solid(square(1, 0, 1));
    left->setName("Left");
    right->setName("Right");
    // The lookup finds the shared line because point() hands back the point that the model already
    // has at these coordinates.
    kfx::StraightLine* shared = kfx::StraightLine::commonLine(point(1, 0), point(1, 1));
    shared->setName("Shared");
    ASSERT_TRUE(manager().deleteShape(shared));
    // The merged outline keeps (1, 0) and (1, 1) although they lie on straight edges: 4 + 4 − 2 =
    // 6 corners, and the same number of lines.
    EXPECT_EQ(outlines(), (std::vector<Outline>{{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}}));
    EXPECT_EQ(manager().removedObjects(), (std::vector<kfx::Object*>{left, right}));
    EXPECT_FALSE(left->isActive());
    EXPECT_FALSE(right->isActive());
    // The name of the new solid is left open in the pattern, while the old names and that of the
    // line must appear in this order.
    EXPECT_TRUE(
        log().contains(QRegularExpression("Left and Right have been merged into .* by deleteing Shared")));
    manager().deleteRemovedObjects();
    EXPECT_TRUE(validates());
    const std::vector<kfx::Line*> ls = lines();
    EXPECT_EQ(ls.size(), 6u) << "the shared line went with the merged solids";

    // Two solids that share a second line as well: refused.
    kfx::Polygon* inner = solid(square(10, 0, 1));
    // This solid touches the square along x = 11 and also along y = 1 from (10, 1) to (11, 1), so
    // removing the first line alone would leave the second inside the merged solid.
    kfx::Polygon* wrap = solid({{11, 0}, {12, 0}, {12, 2}, {9, 2}, {9, 1}, {10, 1}, {11, 1}});
    kfx::StraightLine* side = kfx::StraightLine::commonLine(point(11, 0), point(11, 1));
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(manager().deleteShape(side));
    EXPECT_TRUE(inner->isActive());
    EXPECT_TRUE(wrap->isActive());
}

TEST_F(SolidEditsTest, AligningReachesTheOnlySolid) {
    kfx::Point* p0 = point(0, 0);
    kfx::Point* p1 = point(1, 0);
    kfx::Point* p2 = point(1, 1);
    kfx::Point* p3 = point(0, 1);
    const std::vector<kfx::Line*> ls = {line(p0, p1), line(p1, p2), line(p2, p3), line(p3, p0)};
    auto* p = new kfx::Polygon();
    // The points start at p1 while the first line joins p0 and p1, so points and lines are one
    // step apart. Aligning turns the point list round until p0 leads and both lists start at the
    // same edge.
    p->addPointsAndLines({p1, p2, p3, p0}, ls);
    part->addShape(p);
    ASSERT_FALSE(p->firstLineJoinsFirstPoints());
    EXPECT_TRUE(manager().alignFacets());
    EXPECT_EQ(p->point(0), p0);
    EXPECT_TRUE(p->firstLineJoinsFirstPoints());
}

} // namespace
} // namespace geometrytest
