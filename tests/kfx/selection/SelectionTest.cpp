#include "kfx/selection/Selection.h"
#include "geometry/BoundingBox.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/SelectionBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kfx::Object;
using kfx::Selection;

/// A part playing a named role, as zones do ("Solid", "Boundary"): one class, separate identities.
class RolePart : public kfx::Part {
public:
    explicit RolePart(const char* role) : identity_(&typeid(kfx::Part), role) {}
    const kfx::Id& classId() const override { return identity_; }

private:
    kfx::Id identity_;
};

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        app->setProject(new kfx::Project());
        selection().reset();
        QObject::connect(&selection(), &Selection::changed, &receiver, [this] { ++changes; });
    }
    void TearDown() override {
        QObject::disconnect(&selection(), nullptr, &receiver, nullptr);
        selection().reset();
        app.reset();
    }
    Selection& selection() { return app->project()->selection(); }
    /// Puts loose objects into the open project, whose selection they select into.
    void own(std::initializer_list<Object*> objects) {
        for (Object* o : objects)
            o->parent(app->project());
    }
    /// The selection's lists and table agree: as many table members as selected objects.
    void expectConsistent() {
        int members = 0;
        for (const Selection::TableEntry& entry : selection().selectionTable()) {
            EXPECT_EQ(entry.count, static_cast<int>(entry.objects.size()));
            members += entry.count;
        }
        EXPECT_EQ(members, static_cast<int>(selection().objects().size()));
        EXPECT_EQ(selection().size(), members);
        EXPECT_EQ(selection().pickedObjects().size(), selection().objects().size());
    }

    std::unique_ptr<kfx::Application> app;
    QObject receiver;
    int changes = 0;
};

TEST_F(SelectionTest, TheLevelSelectsAncestorsAndDeselectsThroughThePickedObject) {
    kfx::Part grand, parent;
    kfx::Point a, b, orphan;
    own({&grand});
    parent.parent(&grand);
    a.parent(&parent);
    b.parent(&parent);

    selection().setLevel(1);
    EXPECT_EQ(a.select(), 0);
    EXPECT_EQ(selection().objects(), std::vector<Object*>{&parent});
    EXPECT_EQ(selection().pickedObjects(), std::vector<Object*>{&a});
    EXPECT_TRUE(a.deselect());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(orphan.select(), 4) << "no parent at level 1";

    selection().setLevel(2);
    EXPECT_EQ(a.select(), 0);
    EXPECT_EQ(selection().objects(), std::vector<Object*>{&grand});
    kfx::Part lone, loneChild;
    loneChild.parent(&lone);
    EXPECT_FALSE(selection().select(&loneChild)) << "a parent but no grandparent";
    EXPECT_EQ(selection().size(), 1);

    // Changing the level clears, also to the same level.
    selection().setLevel(2);
    EXPECT_TRUE(selection().isEmpty());
    expectConsistent();
}

TEST_F(SelectionTest, TheTableCountsPerIdentityAndItsNames) {
    kfx::Point p, q;
    RolePart solidA("Solid"), solidB("Solid"), boundary("Boundary");
    own({&p, &q, &solidA, &solidB, &boundary});
    for (Object* o : std::initializer_list<Object*>{&p, &solidA, &q, &boundary, &solidB})
        ASSERT_EQ(o->select(), 0);
    ASSERT_EQ(selection().selectionTable().size(), 3u);
    EXPECT_EQ(selection().selectionTable()[0].count, 2);
    EXPECT_EQ(selection().size(), 5);

    const auto* solids = selection().selectedOfType(kfx::Id(&typeid(kfx::Part), "Solid"));
    ASSERT_NE(solids, nullptr);
    EXPECT_EQ(*solids, (std::vector<Object*>{&solidA, &solidB}));
    EXPECT_EQ(selection().selectedOfType(kfx::Id::any()), &selection().objects());

    EXPECT_TRUE(p.deselect());
    EXPECT_EQ(selection().selectionTable()[0].count, 1);
    EXPECT_TRUE(q.deselect());
    EXPECT_EQ(selection().selectionTable().size(), 2u) << "the points' entry is gone";
    EXPECT_EQ(selection().selectedOfType(kfx::Point::buildId()), nullptr);
    expectConsistent();

    // Selecting an object twice and deselecting it once leaves nothing of it behind.
    ASSERT_EQ(p.select(), 0);
    ASSERT_EQ(p.select(), 0);
    EXPECT_TRUE(p.deselect());
    EXPECT_FALSE(selection().contains(&p));
    expectConsistent();
    // Deselecting an object that is not selected changes no count.
    EXPECT_FALSE(selection().deselect(&q));
    expectConsistent();

    selection().clear();
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(selection().selectedOfType(kfx::Id::any())->empty());
}

TEST_F(SelectionTest, TheTypeFilterAdmitsOnlyEnabledMatchingClasses) {
    kfx::Point p;
    kfx::Part part;
    own({&p, &part});
    const Selection::TypeFilter points{true, kfx::Point::buildId(), nullptr};
    const Selection::TypeFilter parts{true, kfx::Part::buildId(), nullptr};

    selection().setAllTypes(false);
    EXPECT_EQ(p.select(), 4) << "nothing is admitted without entries";
    selection().addType(points);
    EXPECT_EQ(part.select(), 4);
    EXPECT_EQ(p.select(), 0);
    selection().setTypeEnabled(0, false);
    EXPECT_EQ(p.select(), 4) << "a disabled entry admits nothing";
    selection().setTypeEnabled(5, true); // outside the filter: nothing changes
    EXPECT_FALSE(selection().typeFilter()[0].enabled);

    // A predicate narrows the class down.
    selection().clearTypes();
    selection().setAllTypes(false);
    selection().addType({true, kfx::Part::buildId(), &Object::isActive});
    kfx::Part inactive;
    own({&inactive});
    inactive.deactivate();
    EXPECT_EQ(inactive.select(), 4);
    EXPECT_EQ(part.select(), 0);

    // An entry named for one kind of its class ("Active") admits by class and test, whatever
    // the name: its name is what the filter shows.
    selection().clearTypes();
    selection().setAllTypes(false);
    selection().addType({true, kfx::Id(kfx::Part::buildId().type(), kfx::String(QStringLiteral("Active"))),
                         &Object::isActive});
    EXPECT_EQ(inactive.select(), 4);
    EXPECT_EQ(part.select(), 0);
    EXPECT_EQ(p.select(), 4) << "another class stays out";

    // A tool admits one class for a while; afterwards the filter is back, with every class.
    selection().clearTypes();
    selection().setAllTypes(false);
    selection().addType(points);
    selection().suspendTypes();
    EXPECT_EQ(p.select(), 4);
    selection().addType(parts);
    EXPECT_EQ(part.select(), 0);
    EXPECT_EQ(p.select(), 4);
    EXPECT_EQ(selection().restoreTypes(), std::vector<Selection::TypeFilter>{points});
    EXPECT_TRUE(selection().allTypes());

    selection().removeType(parts); // not held: the filter stays
    EXPECT_EQ(selection().typeFilter().size(), 1u);
    selection().removeType(points);
    EXPECT_TRUE(selection().typeFilter().empty());
}

TEST_F(SelectionTest, PendingChangesAreAnnouncedOnce) {
    kfx::Point p, q;
    own({&p, &q});
    ASSERT_EQ(p.select(), 0);
    EXPECT_EQ(changes, 1);
    selection().setChangePending(true);
    ASSERT_EQ(q.select(), 0);
    EXPECT_TRUE(p.deselect());
    selection().update();
    EXPECT_EQ(changes, 1);
    selection().hasChanged();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(selection().changePending());
    selection().update();
    EXPECT_EQ(changes, 3);

    selection().setChangePending(true);
    selection().clear();
    EXPECT_EQ(changes, 4) << "clearing announces even while a change is pending";
    EXPECT_FALSE(selection().changePending());
}

TEST_F(SelectionTest, ASavedSelectionLoadsAgainWithoutItsDeletedObjects) {
    kfx::Point a, c;
    auto* b = new kfx::Point();
    own({&a, b, &c});
    for (Object* o : std::initializer_list<Object*>{&c, b, &a})
        ASSERT_EQ(o->select(), 0);
    selection().saveSelection();
    selection().clear();
    EXPECT_TRUE(selection().isEmpty());

    selection().loadSelection();
    EXPECT_EQ(selection().objects(), (std::vector<Object*>{&c, b, &a}));
    EXPECT_EQ(selection().savedSelection().size(), 3u);
    selection().loadSelection();
    EXPECT_EQ(selection().size(), 6) << "a second load appends again";

    selection().clear();
    delete b; // the sanitizers see any later use of it
    EXPECT_EQ(selection().savedSelection(), (std::vector<Object*>{&c, &a}));
    selection().loadSelection();
    EXPECT_EQ(selection().objects(), (std::vector<Object*>{&c, &a}));
    expectConsistent();

    // A selected object that is deleted leaves every list and the table.
    auto* d = new kfx::Point();
    own({d});
    ASSERT_EQ(d->select(), 0);
    delete d;
    EXPECT_EQ(selection().objects(), (std::vector<Object*>{&c, &a}));
    expectConsistent();
}

TEST_F(SelectionTest, ReselectDropsTheWholeEntriesOfTheClass) {
    kfx::Point p, q;
    kfx::Part part;
    own({&p, &q, &part});
    for (Object* o : std::initializer_list<Object*>{&p, &part, &q})
        ASSERT_EQ(o->select(), 0);
    EXPECT_TRUE(selection().reselect(&q));
    EXPECT_EQ(selection().objects(), (std::vector<Object*>{&part, &q}));
    EXPECT_EQ(selection().size(), 2);
    expectConsistent();
}

TEST_F(SelectionTest, TheBoxHoldsTheSelectedShapesWithPointsWidened) {
    kfx::BoundingBox box(1, 1, 1, 1, 1, 1);
    kfx::selectionBoundingBox(selection(), box);
    EXPECT_TRUE(box.isEmpty());

    // The model's box is 3 by 4: the diagonal is 5, and a point widens by 2.0 × 5 on every side.
    app->project()->boundingBox() = kfx::BoundingBox(0, 0, 0, 3, 4, 0);
    kfx::Point p(geometry::Point(1, 2, 0));
    kfx::Point q(geometry::Point(20, -1, 0));
    p.parent(app->project()); // the points of the project: the margin is its model's
    q.parent(app->project());
    ASSERT_EQ(p.select(), 0);
    ASSERT_EQ(q.select(), 0);
    kfx::selectionBoundingBox(selection(), box);
    EXPECT_DOUBLE_EQ(box.minX(), -9.0);
    EXPECT_DOUBLE_EQ(box.maxX(), 30.0);
    EXPECT_DOUBLE_EQ(box.minY(), -11.0);
    EXPECT_DOUBLE_EQ(box.maxY(), 12.0);
    EXPECT_DOUBLE_EQ(box.minZ(), -10.0);
}

TEST_F(SelectionTest, TheProjectAloneIsTheProjectSelection) {
    kfx::Project* project = app->project();
    ASSERT_EQ(project->select(), 0);
    EXPECT_TRUE(selection().isProjectSelected());
    kfx::Point p;
    own({&p});
    ASSERT_EQ(p.select(), 0);
    EXPECT_FALSE(selection().isProjectSelected());
    selection().clear();
}

// Every project has a selection of its own: an object selects into its own project's, an object of
// no project into none, and the window follows whichever project is shown, with its way of
// selecting and one signal that stays connected.
TEST_F(SelectionTest, EachProjectSelectsIntoItsOwnAndTheWindowFollowsTheShownOne) {
    kfx::Project* shown = app->project();
    auto other = std::make_unique<kfx::Project>();
    kfx::Point mine, theirs, nobodys;
    own({&mine});
    theirs.parent(other.get());
    ASSERT_EQ(theirs.select(), 0);
    EXPECT_TRUE(other->selection().contains(&theirs));
    EXPECT_TRUE(selection().isEmpty()) << "another project's selecting leaves the shown one's";
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(mine.select(), 0);
    EXPECT_EQ(other->selection().objects(), std::vector<Object*>{&theirs});
    EXPECT_EQ(nobodys.select(), 4) << "an object of no project has no selection";
    other->selection().clear();
    EXPECT_TRUE(selection().contains(&mine));

    kfx::ShownProject& window = app->shown();
    EXPECT_EQ(&window.selection(), &shown->selection());
    int followed = 0;
    QObject::connect(&window, &kfx::ShownProject::selectionChanged, &receiver, [&] { ++followed; });
    ASSERT_TRUE(mine.deselect());
    EXPECT_EQ(followed, 1);
    selection().setLevel(1);
    selection().setAllTypes(false);
    selection().addType({true, kfx::Point::buildId(), nullptr});

    // Another project shown: the window reaches its selection, selecting the same way.
    auto* next = new kfx::Project();
    app->setProject(next);
    EXPECT_EQ(&window.selection(), &next->selection());
    EXPECT_EQ(next->selection().level(), 1);
    EXPECT_FALSE(next->selection().allTypes());
    EXPECT_EQ(next->selection().typeFilter().size(), 1u);
    const int before = followed;
    kfx::Part part;
    kfx::Point point;
    part.parent(next);
    point.parent(&part);
    next->selection().setLevel(0);
    ASSERT_EQ(point.select(), 0);
    EXPECT_GT(followed, before) << "the window hears the shown project's changes";
    next->selection().clear();
    part.clearParent();
    point.clearParent();
}

} // namespace
