/*
 * Checks that undo history belongs to a project and not to the application. The tests keep two
 * projects alive, edit both, and compare step counts, snapshot files and point positions after
 * undo, redo, clearing and closing. The helper stack() answers the history of the project shown at
 * the time of the call, so a test that switches projects has to take a reference to the earlier
 * history beforehand. Edits come in two kinds: snapshot edits, which write a file before and
 * after, and attribute steps, which record an old and a new value.
 */
#include "UndoFixture.h"

#include "kfx/app/ShownProject.h"
#include "kfx/object/List.h"

#include <QFileInfo>
#include <algorithm>

namespace {

using undotest::UndoTest;

/// Two projects open at once in one run: the shown one (A, the application's) and another (B).
class ProjectHistories : public UndoTest {
protected:
    /// A snapshot edit of the shown project that adds a point to its first part; answers the
    /// files of its two snapshots.
    QStringList snapshotEdit(const char* text, double x) {
        // The number of the first snapshot is read while the action is still pending; the one
        // taken at the end has the next number. If no action started, the empty list makes
        // allExist fail in the caller, which stops the test there.
        kfx::DefaultAction::start(pending, kfx::String(text));
        EXPECT_NE(pending, nullptr);
        if (!pending)
            return {};
        const int before = pending->beforeSnapshot();
        project()->parts.at(0)->addShape(new kfx::Point(x, 0, 0));
        kfx::DefaultAction::end(pending);
        return {stack().snapshotFileName(before), stack().snapshotFileName(before + 1)};
    }
    static bool allExist(const QStringList& files) {
        // An empty list counts as failure, because all_of alone would be true for it. The opposite
        // check below has no such guard, so use it on lists that passed this one first.
        return !files.isEmpty() &&
               std::all_of(files.begin(), files.end(), [](const QString& f) { return QFileInfo::exists(f); });
    }
    static bool noneExists(const QStringList& files) {
        return std::none_of(files.begin(), files.end(),
                            [](const QString& f) { return QFileInfo::exists(f); });
    }
    int pointCount() const {
        int count = 0;
        for (kfx::Part* part : project()->parts.elements())
            count += static_cast<int>(part->pointsContainer()->elements().size());
        return count;
    }
    // Looked up anew on each call, since undo or redo of a snapshot puts another project, with
    // other point objects, in place of the shown one. The first part needs at least one point, as
    // front() of an empty list is undefined.
    kfx::Point* firstPoint() const {
        return dynamic_cast<kfx::Point*>(project()->parts.at(0)->pointsContainer()->elements().front());
    }

    std::unique_ptr<kfx::DefaultAction> pending;
    undotest::PointX x;
};

TEST_F(ProjectHistories, EachProjectRecordsAndDeletesOnlyItsOwnStepsAndSnapshots) {
    addPart({1});
    const QStringList ofA = snapshotEdit("Add to A", 2);
    ASSERT_TRUE(allExist(ofA));
    // Taken while A is shown, because stack() answers B's history after the switch. The reference
    // is valid until A is destroyed at a.reset().
    kfx::ActionsStack& historyOfA = stack();

    // B is shown now; A stays open beside it, the test's own.
    std::unique_ptr<kfx::Project> a(app->exchangeProject(new kfx::Project()));
    EXPECT_EQ(&kfx::shownHistory(), &stack()) << "the window follows the shown project's history";
    addPart({5});
    const QStringList ofB = snapshotEdit("Add to B", 6);
    ASSERT_TRUE(allExist(ofB));
    firstPoint()->setX(7);
    // The value is set first and the step then records old and new. Creating the action enters it
    // in the history of the project that owns the point, so the pointer isn't kept.
    new kfx::AttribAction(firstPoint(), &x, kfx::Variant(5.0), kfx::Variant(7.0));
    for (const QString& file : ofB)
        EXPECT_FALSE(ofA.contains(file)) << "no two histories share a snapshot file";

    // An edit of an object of A records in A's history, whichever project is shown.
    auto* pointOfA = dynamic_cast<kfx::Point*>(a->parts.at(0)->pointsContainer()->elements().front());
    ASSERT_NE(pointOfA, nullptr);
    pointOfA->setX(3);
    new kfx::AttribAction(pointOfA, &x, kfx::Variant(1.0), kfx::Variant(3.0));
    EXPECT_EQ(historyOfA.undoCount(), 2);
    EXPECT_EQ(stack().undoCount(), 2);

    stack().clear();
    EXPECT_TRUE(noneExists(ofB));
    EXPECT_TRUE(allExist(ofA)) << "clearing B's history leaves A's snapshots";
    EXPECT_EQ(historyOfA.undoCount(), 2);
    // Takes back A's newest step, the attribute change from 3 to 1. B is the shown project at this
    // moment, so its point must still be at 7.
    historyOfA.undo();
    EXPECT_EQ(pointOfA->x(), 1);
    EXPECT_EQ(firstPoint()->x(), 7) << "undo in A leaves B alone";

    const QStringList laterOfB = snapshotEdit("Add to B again", 8);
    ASSERT_TRUE(allExist(laterOfB));
    a.reset();
    EXPECT_TRUE(noneExists(ofA)) << "closing A deletes its snapshots";
    EXPECT_TRUE(allExist(laterOfB)) << "and leaves B's";
    // The clearing above emptied B's history, so the single step is the edit made after it.
    EXPECT_EQ(stack().undoCount(), 1);
}

TEST_F(ProjectHistories, AHistoryMovesWithTheProjectItsSnapshotIsReadInto) {
    addPart({1});
    const QStringList files = snapshotEdit("Add", 2);
    firstPoint()->setX(4);
    new kfx::AttribAction(firstPoint(), &x, kfx::Variant(1.0), kfx::Variant(4.0));
    kfx::ActionsStack& history = stack();
    // Kept to compare addresses, not to be used: undoing the snapshot edit replaces this project.
    const kfx::Project* edited = project();

    // Undoes both steps, newest first: x goes from 4 back to 1, then the before-snapshot is read,
    // which holds one point. The history object must survive this and belong to the project just
    // read.
    history.undo(2);
    ASSERT_NE(project(), edited) << "the before-snapshot was read into a project of its own";
    EXPECT_EQ(&project()->history(), &history);
    EXPECT_EQ(history.project(), project());
    EXPECT_EQ(&kfx::shownHistory(), &history);
    EXPECT_EQ(pointCount(), 1);
    EXPECT_EQ(firstPoint()->x(), 1);
    EXPECT_EQ(history.redoCount(), 2);
    EXPECT_TRUE(allExist(files)) << "the project replaced does not take the history's files with it";

    // Redo reads the after-snapshot, taken while x was still 1, and then applies the attribute
    // step. Finding 4 therefore proves that the step reached the new point object and not the one
    // it was recorded on.
    history.redo(2);
    EXPECT_EQ(&project()->history(), &history);
    EXPECT_EQ(pointCount(), 2);
    EXPECT_EQ(firstPoint()->x(), 4) << "the attribute step finds its point in the project read";
    history.undo();
    EXPECT_EQ(firstPoint()->x(), 1);
}

TEST_F(ProjectHistories, TheWindowFollowsTheShownProjectsHistoryOnly) {
    addPart({1});
    int pushed = 0;
    int changed = 0;
    // Declared after the counters and so destroyed before them, which cuts the connections while
    // the captured references are still valid.
    QObject context;
    QObject::connect(&kfx::shownProject(), &kfx::ShownProject::actionPushed, &context, [&] { ++pushed; });
    QObject::connect(&kfx::shownProject(), &kfx::ShownProject::historyChanged, &context, [&] { ++changed; });

    kfx::Project beside;
    auto* part = new kfx::Part();
    // The part is attached to its project before anything is edited, since the history that
    // records a step is found through the project the object belongs to.
    part->parent(&beside);
    part->activate();
    auto* point = new kfx::Point(1, 0, 0);
    part->addShape(point);
    point->setX(2);
    new kfx::AttribAction(point, &x, kfx::Variant(1.0), kfx::Variant(2.0));
    EXPECT_EQ(beside.history().undoCount(), 1);
    EXPECT_EQ(stack().undoCount(), 0);
    EXPECT_EQ(pushed, 0) << "an edit of a project not shown is no edit of the window's";
    EXPECT_EQ(changed, 0);

    firstPoint()->setX(3);
    new kfx::AttribAction(firstPoint(), &x, kfx::Variant(1.0), kfx::Variant(3.0));
    EXPECT_EQ(pushed, 1);
    EXPECT_GT(changed, 0);

    // Another project shown: its history is the window's, and the window hears of the change.
    changed = 0;
    app->setProject(new kfx::Project());
    EXPECT_EQ(&kfx::shownHistory(), &stack());
    EXPECT_EQ(kfx::shownHistory().undoCount(), 0);
    EXPECT_GT(changed, 0);
    // The new project's history is empty, so this undo has nothing to take back and must not fall
    // through to another history.
    kfx::shownHistory().undo();
    EXPECT_EQ(beside.history().undoCount(), 1) << "undo in the window never reaches another project";
    EXPECT_EQ(point->x(), 2);
}

TEST_F(ProjectHistories, ClosingTheProjectWhoseWorkWasAutoSavedAloneRemovesTheRecoveryFile) {
    addPart({1});
    ASSERT_TRUE(app->recoveryFile().autoSave());
    // The path is noted before the projects change, so the later checks look at the same file.
    const QString recovery = app->recoveryFile().filePath();
    ASSERT_TRUE(QFileInfo::exists(recovery));

    auto beside = std::make_unique<kfx::Project>();
    beside.reset();
    EXPECT_TRUE(QFileInfo::exists(recovery)) << "another project's end keeps the shown one's work";

    // Replacing the shown project closes the one that was auto-saved, and that is what removes the
    // file.
    app->setProject(new kfx::Project());
    EXPECT_FALSE(QFileInfo::exists(recovery));
}

} // namespace
