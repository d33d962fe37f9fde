/*
 * Exercises the geometry manager's edits: finding or creating points, inserting and merging them,
 * splitting lines, undoing splits and deleting retired objects. Most tests run on a project whose
 * manager logs its hook calls in vectors, so that a test can check both the resulting geometry and
 * what was announced. Retiring and deleting are separate steps: a merge makes a point inactive and
 * puts it in the removed list, and deleteRemovedObjects() later frees it. Tests that look for an
 * object after that must read its key beforehand. The last test runs two projects side by side to
 * show that their managers share nothing.
 */
#include "GeometryFixture.h"

#include "kfx/object/List.h"
#include "kfx/selection/Selection.h"

namespace geometrytest {
namespace {

/// A manager that records its hooks, as the analysis layers' managers use them.
class RecordingManager : public kfx::GeometryManager {
public:
    void addPoint(kfx::Point* point) override {
        added.push_back(point);
        kfx::GeometryManager::addPoint(point);
    }
    // Records the new line of the split and then forwards to the base; the duplicate is passed on
    // but not recorded.
    void lineSplit(kfx::Line* line, kfx::Point* point, kfx::Line* newLine, kfx::Line* duplicate) override {
        splits.push_back(newLine);
        kfx::GeometryManager::lineSplit(line, point, newLine, duplicate);
    }
    // Records the pair without forwarding it. Moving lines to the kept point and retiring the
    // dropped one do not depend on this hook, as the merge test still sees both happen.
    void pointsMerged(kfx::Point* kept, kfx::Point* dropped, std::vector<kfx::Shape*> redundant) override {
        merges.emplace_back(kept, dropped);
        (void)redundant;
    }
    std::vector<kfx::Point*> added;
    std::vector<kfx::Line*> splits;
    std::vector<std::pair<kfx::Point*, kfx::Point*>> merges;
};

/// A project whose geometry manager records its hooks.
class RecordingProject : public kfx::Project {
protected:
    std::unique_ptr<kfx::GeometryManager> newGeometryManager() override {
        return std::make_unique<RecordingManager>();
    }
};

// SetUp() calls newProject() virtually, so the recording project is in place before a test body
// starts. The reference cast in recording() throws std::bad_cast if a test has swapped in a
// project with another kind of manager.
class ManagerTest : public GeometryTest {
protected:
    kfx::Project* newProject() override { return new RecordingProject(); }
    RecordingManager& recording() { return dynamic_cast<RecordingManager&>(manager()); }
};

/// A project that keeps quiet about lines it could not split.
class QuietProject : public kfx::Project {
public:
    bool suppressesSplitMessages() const override { return true; }
};

TEST_F(ManagerTest, FindOrCreatePointReusesAPointWithinTheTolerance) {
    RecordingManager& m = recording();
    kfx::Point* a = point(1, 2, 0);
    ASSERT_EQ(m.added, std::vector<kfx::Point*>{a});
    // The rows bracket the tolerance: offsets of 5e-7 and 9e-7 still find the point, 2e-6 does
    // not. Height counts like x and y here, although mergePoints() is stricter about it.
    const std::vector<std::tuple<double, double, double, bool>> table = {{1 + 5e-7, 2, 0, true},
                                                                         {1, 2 - 9e-7, 0, true},
                                                                         {1, 2, 5e-7, true},
                                                                         {1 + 2e-6, 2, 0, false},
                                                                         {1, 2, 1, false}};
    for (const auto& [x, y, z, same] : table) {
        SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
        kfx::Point* p = m.findOrCreatePoint(x, y, z);
        EXPECT_EQ(p == a, same);
        if (!same) {
            EXPECT_EQ(m.added.back(), p) << "a new point is announced";
            EXPECT_EQ(p->parent(), nullptr) << "and put nowhere";
            // The new point has no parent to delete it, so the test does. Its entry leaves the
            // record too, which would otherwise keep a dangling pointer.
            delete p;
            m.added.pop_back();
        }
    }
    // The fourth argument is a point to pass over: a lies exactly at the position, yet nothing is
    // found.
    EXPECT_EQ(m.findPoint(1, 2, 0, a), nullptr);
}

TEST_F(ManagerTest, InsertingAPointOnASharedLineSplitsItForBothSolids) {
    RecordingManager& m = recording();
    kfx::Polygon* left = solid(square(0, 0, 1));
    kfx::Polygon* right = solidOver({point(1, 0), point(2, 0), point(2, 1), point(1, 1)});
    // Both squares were built over the same two model points, so a single line between them serves
    // both outlines. That is why one split must give each solid a fifth corner.
    kfx::StraightLine* shared = kfx::StraightLine::commonLine(point(1, 0), point(1, 1));
    ASSERT_NE(shared, nullptr);
    ASSERT_GE(left->lineIndex(shared), 0);
    ASSERT_GE(right->lineIndex(shared), 0);
    shared->setName("Shared");
    const std::size_t linesBefore = lines().size();

    kfx::Point* middle = loosePoint(1, 0.5);
    middle->setName("Middle");
    bool changed = false;
    m.insertPoint(middle, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(m.splits.size(), 1u);
    kfx::Line* piece = m.splits.front();
    piece->setName("Piece");
    EXPECT_EQ(lines().size(), linesBefore + 1) << "the new line joins the part";
    EXPECT_EQ(left->numPoints(), 5);
    EXPECT_EQ(right->numPoints(), 5);
    EXPECT_GE(left->pointIndex(middle), 0);
    EXPECT_GE(right->pointIndex(middle), 0);
    EXPECT_GE(left->lineIndex(piece), 0);
    EXPECT_GE(right->lineIndex(piece), 0);
    // Which half the old line keeps depends on its direction, so either end may be the new point.
    EXPECT_TRUE(shared->firstPoint() == middle || shared->lastPoint() == middle);
    // The piece was named only after the split, so the expected text stops before its name.
    EXPECT_TRUE(log().contains("Line has been split into Shared and "));
    EXPECT_EQ(m.piecesOf(shared), std::vector<kfx::Line*>{piece});

    // The piece split again: the history lists it after the first piece.
    kfx::Point* quarter =
        loosePoint(1, piece->firstPoint()->y() + 0.5 * (piece->lastPoint()->y() - piece->firstPoint()->y()));
    // The new point halves the piece whichever half of the edge that is: y is 0.75 for the upper
    // one and 0.25 for the lower one. The flag is cleared so that a true can only come from the
    // next call.
    changed = false;
    m.insertPoint(quarter, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(m.splits.size(), 2u);
    // The second split was made on the piece, not on the shared line, so the history follows
    // pieces of pieces. The newest piece was never split and has none.
    EXPECT_EQ(m.piecesOf(shared), (std::vector<kfx::Line*>{piece, m.splits[1]}));
    EXPECT_TRUE(m.piecesOf(m.splits[1]).empty());
    m.clearSplitHistory();
    EXPECT_TRUE(m.piecesOf(shared).empty());
}

TEST_F(ManagerTest, InsertingACoincidentPointMergesTheOtherIntoItAndRetiresIt) {
    RecordingManager& m = recording();
    kfx::Point* a = point(0, 0);
    kfx::Point* b = point(2, 0);
    kfx::StraightLine* ab = line(a, b);
    kfx::Point* c = point(0, 2);
    // Made loose because point(2, 0) would hand back b instead of a second point.
    kfx::Point* twin = loosePoint(2, 0);
    kfx::StraightLine* ct = line(c, twin);
    const int twinKey = twin->key();

    bool changed = false;
    m.insertPoint(b, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(m.merges.size(), 1u);
    EXPECT_EQ(m.merges.front(), std::make_pair(b, twin)) << "the inserted point is kept";
    EXPECT_EQ(ct->lastPoint(), b);
    EXPECT_EQ(ab->lastPoint(), b);
    EXPECT_FALSE(twin->isActive());
    const std::vector<kfx::Point*> ps = points();
    EXPECT_EQ(std::count(ps.begin(), ps.end(), twin), 0) << "a retired point is not collected";
    EXPECT_EQ(m.removedObjects(), std::vector<kfx::Object*>{twin});
    m.deleteRemovedObjects();
    EXPECT_TRUE(m.removedObjects().empty());
    EXPECT_FALSE(alive(twin, twinKey));
}

TEST_F(ManagerTest, MergingRefusalsChangeNothing) {
    kfx::Point* a = point(0, 0, 0);
    // A height difference of 1e-12 is far inside the tolerance for finding points, so point()
    // would return a here. Merging compares heights exactly and refuses.
    kfx::Point* b = loosePoint(0, 0, 1e-12);
    line(point(1, 1), b);
    EXPECT_FALSE(manager().mergePoints(a, b)) << "heights differing by any amount";
    EXPECT_TRUE(b->isActive());
    EXPECT_TRUE(manager().removedObjects().empty());

    // The two ends of a triangle's edge: the triangle would lose its area.
    kfx::Polygon* t = solid({{5, 0}, {6, 0}, {5, 1}});
    EXPECT_FALSE(manager().mergePoints(t->point(0), t->point(1)));
    EXPECT_EQ(t->numPoints(), 3);
}

TEST_F(ManagerTest, AFailedSplitIsLoggedUnlessTheProjectKeepsQuiet) {
    kfx::StraightLine* l = line(point(0, 0), point(1, 0));
    kfx::Point* off = loosePoint(0.5, 1);
    EXPECT_FALSE(manager().splitLineAt(l, off));
    EXPECT_TRUE(log().contains("Could not split"));

    // Starting over gives a new application, whose log does not hold the message from the first
    // half. The fixture's project and part are then redirected by hand, because line(),
    // loosePoint() and manager() work through them.
    TearDown();
    SetUp();
    auto* quiet = new QuietProject();
    app->setProject(quiet);
    project = quiet;
    part = new kfx::Part();
    part->parent(quiet);
    part->activate();
    l = line(point(0, 0), point(1, 0));
    EXPECT_FALSE(manager().splitLineAt(l, loosePoint(0.5, 1)));
    EXPECT_FALSE(log().contains("Could not split"));
}

// The line runs from x = 0 to 4. Splitting at 3 leaves it 0 to 3 with a piece 3 to 4; splitting at
// 1 leaves it 0 to 1 with a piece 1 to 3. Undoing the split at 1 first brings it back to 3, where
// it meets the older piece again and can grow to 4. In the other order it would still end at 1 and
// not touch that piece.
TEST_F(ManagerTest, DeferredMergesUndoTheRecordedSplitsNewestFirst) {
    kfx::Point* a = point(0, 0);
    kfx::Point* b = point(4, 0);
    kfx::StraightLine* l = line(a, b);
    kfx::Point* p1 = loosePoint(1, 0);
    kfx::Point* p3 = loosePoint(3, 0);
    ASSERT_TRUE(manager().splitLineAt(l, p3));
    auto* second = static_cast<kfx::StraightLine*>(manager().piecesOf(l).back());
    manager().appendDeferredMerge({l, p3, second});
    ASSERT_TRUE(manager().splitLineAt(l, p1));
    auto* third = static_cast<kfx::StraightLine*>(manager().piecesOf(l).back());
    manager().appendDeferredMerge({l, p1, third});
    EXPECT_EQ(l->lastPoint(), p1);

    manager().applyDeferredMerges();
    EXPECT_EQ(l->firstPoint(), a);
    EXPECT_EQ(l->lastPoint(), b) << "the line reaches its old end again";
    EXPECT_FALSE(p1->isActive());
    EXPECT_FALSE(p3->isActive());
    manager().applyDeferredMerges(); // the list was emptied
    EXPECT_EQ(l->lastPoint(), b);
}

TEST_F(ManagerTest, APointLetGoOfOutsideAnyPartIsDeletedOnceUnused) {
    // A polygon of the project in no part holds the points it made; a line in no part shares one
    // of them.
    auto* loose = new kfx::Polygon();
    // Parented to the project directly, so the points made from the coordinates below belong to no
    // part.
    loose->parent(project);
    loose->addPoint(geometry::Point(0, 0, 0));
    loose->addPoint(geometry::Point(1, 0, 0));
    loose->addPoint(geometry::Point(0, 1, 0));
    loose->close();
    kfx::Point* corner = loose->point(1);
    // Read while the point surely exists, since alive() looks it up by key after it may be gone.
    const int cornerKey = corner->key();
    auto* user = new kfx::StraightLine(corner, loose->point(0));

    loose->detachFromPointsAndLines();
    loose->remove();
    ASSERT_TRUE(alive(corner, cornerKey)) << "the line still uses it";
    // Without a parent the point is found through the list of unplaced objects, which alive() also
    // searches.
    EXPECT_EQ(corner->parent(), nullptr);

    delete user;
    manager().deleteRemovedObjects();
    EXPECT_FALSE(alive(corner, cornerKey)) << "nothing uses it any more";
}

} // namespace
} // namespace geometrytest

namespace geometrytest {
namespace {

// Each project edits its geometry through a manager of its own: a merge and a split made in a
// project off the window (a second project object) leave the shown project's manager, its
// geometry and its selection as they were, and the other way round.
TEST_F(GeometryTest, AnEditInAnotherProjectLeavesTheShownProjectsManagerAlone) {
    kfx::StraightLine* shownLine = line(point(0, 0), point(2, 0));
    ASSERT_EQ(shownLine->select(), 0);

    auto other = std::make_unique<kfx::Project>();
    ASSERT_FALSE(app->isShown(*other));
    kfx::GeometryManager& elsewhere = other->geometryManager();
    ASSERT_NE(&elsewhere, &manager());
    EXPECT_EQ(elsewhere.project(), other.get());
    EXPECT_EQ(manager().project(), project);
    auto* otherPart = new kfx::Part();
    otherPart->parent(other.get());
    otherPart->activate();
    // Does what the fixture's point() does, but with the other project's manager and part. The
    // coordinates repeat those of the shown project on purpose: a lookup shared between the
    // projects would return the wrong point.
    const auto place = [&](double x, double y) {
        kfx::Point* p = elsewhere.findOrCreatePoint(x, y, 0);
        if (!p->parent())
            otherPart->addShape(p);
        return p;
    };
    kfx::Point* a = place(0, 0);
    EXPECT_NE(a, manager().findPoint(0, 0, 0)) << "the other project's points are its own";
    kfx::StraightLine* otherLine = elsewhere.createStraightLine(a, place(2, 0));
    otherPart->addShape(otherLine);
    kfx::Point* middle = new kfx::Point(1, 0, 0);
    otherPart->addShape(middle);
    ASSERT_TRUE(elsewhere.splitLineAt(otherLine, middle));
    kfx::Point* twin = new kfx::Point(1, 0, 0);
    otherPart->addShape(twin);
    ASSERT_TRUE(elsewhere.mergePoints(middle, twin));

    // The one entry is twin, merged into middle; the split before it retires nothing.
    EXPECT_EQ(elsewhere.removedObjects().size(), 1u) << "the merged point is the other's to delete";
    EXPECT_TRUE(manager().removedObjects().empty());
    EXPECT_EQ(lines().size(), 1u) << "the shown project's line is not split";
    EXPECT_EQ(points().size(), 2u);
    EXPECT_TRUE(project->selection().contains(shownLine)) << "the other's edits clear only its own";

    // And the shown project's edits leave the other's manager alone.
    ASSERT_TRUE(manager().splitLineAt(shownLine, loosePoint(1, 0)));
    EXPECT_EQ(elsewhere.removedObjects().size(), 1u);
    std::vector<kfx::Line*> otherLines;
    elsewhere.collectLines(otherLines);
    EXPECT_EQ(otherLines.size(), 2u);
    // The fixture's TearDown() empties only its own project's removed list, and the other project
    // is destroyed when this body ends, so its list is emptied here.
    elsewhere.deleteRemovedObjects();
}

} // namespace
} // namespace geometrytest
