/*
 * Checks that whole-project snapshots taken around an edit can be undone, redone, reverted and
 * cleaned up. A test starts a pending action, changes the model directly and ends the action,
 * which adds one history entry, or none if snapshots are off or another action was pushed in
 * between. Undoing such an entry replaces the model with the one saved in a snapshot file, so
 * objects are looked up again afterwards. The files live in an undo folder that goes away when the
 * run ends.
 */
#include "UndoFixture.h"

#include "kfxcore/Exception.h"
#include "kfx/object/List.h"

#include <QFileInfo>

namespace {

using undotest::UndoTest;

class Snapshots : public UndoTest {
protected:
    int pointCount() {
        int count = 0;
        for (kfx::Part* part : project()->parts.elements())
            count += static_cast<int>(part->pointsContainer()->elements().size());
        return count;
    }
    kfx::Point* firstPoint() {
        // Looked up afresh at each call, as restoring a snapshot may replace the objects. Needs a
        // first part with at least one shape, since front() on an empty list is undefined; a first
        // shape of another type gives null.
        return dynamic_cast<kfx::Point*>(project()->parts.at(0)->pointsContainer()->elements().front());
    }
    std::unique_ptr<kfx::DefaultAction> pending;
};

TEST_F(Snapshots, UndoAndRedoOfGroupedEditsRestoreTheProjectByteForByte) {
    addPart({1, 2});
    const QByteArray before = savedBytes();

    undotest::PointX x;
    stack().openGroup(kfx::String("Add and move"));
    kfx::DefaultAction::start(pending, kfx::String("Add point"));
    project()->parts.at(0)->addShape(new kfx::Point(7, 3, 0));
    kfx::DefaultAction::end(pending);
    EXPECT_EQ(pending, nullptr);
    kfx::Point* moved = firstPoint();
    moved->setX(-4);
    // The action records a change already made, old value first, and enters the history from its
    // constructor. Undo runs the group backwards: x goes from -4 to 1, then the snapshot drops the
    // third point. Redo brings the point back first and then sets x to -4.
    new kfx::AttribAction(moved, &x, kfx::Variant(1.0), kfx::Variant(-4.0));
    stack().closeGroup();
    ASSERT_EQ(stack().undoCount(), 1);
    const QByteArray after = savedBytes();
    ASSERT_NE(before, after);

    for (int round = 0; round < 2; ++round) {
        stack().undo();
        EXPECT_EQ(pointCount(), 2);
        EXPECT_EQ(savedBytes(), before) << "round " << round;
        stack().redo();
        EXPECT_EQ(pointCount(), 3);
        EXPECT_EQ(firstPoint()->x(), -4);
        EXPECT_EQ(savedBytes(), after) << "round " << round;
    }
}

TEST_F(Snapshots, PendingEditsArePushedDiscardedOrReverted) {
    addPart({1});
    undotest::PointX x;

    // Start then end with nothing else: one snapshot action on two consecutive snapshots.
    testing::internal::CaptureStdout();
    kfx::DefaultAction::start(pending, kfx::String("Nothing"));
    // Read before end, which empties the pointer. The snapshot taken by end has the next number,
    // first + 1.
    const int first = pending->beforeSnapshot();
    kfx::DefaultAction::end(pending);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Starting DefaultAction Nothing\nEnding a DefaultAction\n");
    ASSERT_EQ(stack().undoCount(), 1);
    EXPECT_EQ(stack().undoText(0).toQString(), "Nothing");
    EXPECT_TRUE(QFileInfo::exists(stack().snapshotFileName(first)));
    EXPECT_TRUE(QFileInfo::exists(stack().snapshotFileName(first + 1)));

    // Another action pushed meanwhile: the snapshot action is discarded.
    kfx::DefaultAction::start(pending, kfx::String("Edit"));
    firstPoint()->setX(5);
    new kfx::AttribAction(firstPoint(), &x, kfx::Variant(1.0), kfx::Variant(5.0));
    kfx::DefaultAction::end(pending);
    // The count grows from 1 to 2 through the attribute action alone; its text reads from the
    // present value to the one undo would bring back.
    EXPECT_EQ(stack().undoCount(), 2);
    EXPECT_EQ(stack().undoText(1).toQString(), "X from 5 to 1");

    // Revert puts the model back and pushes nothing.
    kfx::DefaultAction::start(pending, kfx::String("Add"));
    project()->parts.at(0)->addShape(new kfx::Point(9, 9, 0));
    ASSERT_EQ(pointCount(), 2);
    testing::internal::CaptureStdout();
    kfx::DefaultAction::revert(pending);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Reverting a DefaultAction\nCancelling a DefaultAction\n");
    EXPECT_EQ(pending, nullptr);
    EXPECT_EQ(pointCount(), 1);
    // The 5 was set before this start, so the snapshot restored is the one start took: the new
    // point goes, the earlier edit stays.
    EXPECT_EQ(firstPoint()->x(), 5);
    EXPECT_EQ(stack().undoCount(), 2);

    // A locked project takes no snapshots: start makes nothing, end leaves the pending one.
    project()->setLocked(true);
    kfx::DefaultAction::start(pending, kfx::String("Locked"));
    EXPECT_EQ(pending, nullptr);
    EXPECT_FALSE(kfx::DefaultAction::saveSnapshot(stack(), 99));
    EXPECT_FALSE(QFileInfo::exists(stack().snapshotFileName(99)));
}

TEST_F(Snapshots, ASnapshotThatCannotBeReadLeavesTheModelAsItIs) {
    addPart({1});
    kfx::DefaultAction::start(pending, kfx::String("Add"));
    const int before = pending->beforeSnapshot();
    project()->parts.at(0)->addShape(new kfx::Point(2, 0, 0));
    kfx::DefaultAction::end(pending);
    // Undo needs this file. Without the assertion a failed removal would let the undo succeed and
    // make the next check misleading.
    ASSERT_TRUE(QFile::remove(stack().snapshotFileName(before)));
    EXPECT_THROW(stack().undo(), kfx::Exception);
    EXPECT_EQ(pointCount(), 2) << "the model is not replaced by an empty project";
    EXPECT_EQ(stack().undoCount(), 1) << "the action stays done";
}

TEST_F(Snapshots, WithoutAUserDataFolderSnapshotsAreOffAndTheHistoryDoesNotGrow) {
    endRun();
    startRun(QString());
    (void)stack().undoFolder();
    EXPECT_EQ(messenger.boxes, QStringList{"Unable to find a folder for saving undo files. "});
    EXPECT_TRUE(stack().undoFolder().isEmpty());
    EXPECT_FALSE(stack().undoFilesEnabled());
    EXPECT_TRUE(stack().snapshotFileName(1).isEmpty());
    EXPECT_TRUE(app->recoveryFile().filePath().isEmpty());
    kfx::DefaultAction::start(pending, kfx::String("Add"));
    kfx::DefaultAction::end(pending);
    EXPECT_EQ(stack().undoCount(), 0);
    EXPECT_FALSE(app->recoveryFile().autoSave());
}

TEST_F(Snapshots, ClearEmptiesTheUndoFolderAndANormalEndRemovesIt) {
    addPart({1});
    kfx::DefaultAction::start(pending, kfx::String("Nothing"));
    kfx::DefaultAction::end(pending);
    ASSERT_TRUE(app->recoveryFile().autoSave());
    // Kept as a string because the folder is checked after the run has ended, when there is no
    // history left to ask.
    const QString folder = stack().undoFolder();
    EXPECT_TRUE(folder.startsWith(dataFolder + "/undo"));
    // Two snapshots from start and end plus the auto-save make three files.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);

    stack().clear();
    EXPECT_EQ(stack().undoCount(), 0);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // A project that replaces the current one starts a new history; so does closing it.
    kfx::DefaultAction::start(pending, kfx::String("Nothing"));
    kfx::DefaultAction::end(pending);
    ASSERT_EQ(stack().undoCount(), 1);
    app->setProject(new kfx::Project());
    EXPECT_EQ(stack().undoCount(), 0);

    endRun();
    EXPECT_FALSE(QDir(folder).exists());
    startRun(dataFolder);
}

TEST_F(Snapshots, PathsKeepThisPlatformsSeparator) {
    QString path = QStringLiteral("a/b/c.vireo");
    EXPECT_EQ(kfx::toNativePath(path), "a/b/c.vireo");
    // The folder keeps its closing separator and a bare name gives nothing, so a file name can be
    // appended directly: /data/ and MyAnimation.gif make /data/MyAnimation.gif.
    EXPECT_EQ(kfx::folderOf(QStringLiteral("/data/wall.vireo")), "/data/");
    EXPECT_EQ(kfx::folderOf(QStringLiteral("wall.vireo")), "");
    app->setCurrentFileName(QStringLiteral("wall.vireo"));
    EXPECT_EQ(kfx::defaultAnimationPath(), "MyAnimation.gif");
    app->setCurrentFileName(QStringLiteral("/data/wall.vireo"));
    EXPECT_EQ(kfx::defaultAnimationPath(), "/data/MyAnimation.gif");
}

} // namespace
