#include "UndoFixture.h"

#include "kfx/app/Settings.h"
#include "kfxcore/Diagnostic.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using undotest::UndoTest;

/// A main window that can refuse to save (while a construction line is drawn).
class Form : public kfx::MainForm {
public:
    bool openProject(const QString& file) override {
        opened << file;
        return kfx::Project::openAsCurrent(file);
    }
    QStringList opened;
    int runEventLoop() override { return 0; }
    bool canSave() override { return saving; }
    bool saving = true;
};

class Recovery : public UndoTest {
protected:
    void TearDown() override {
        if (kfx::Settings* settings = kfx::Settings::instance()) {
            settings->enableAutoSaveValue = kfx::Variant();
            settings->minutesToAutoSaveValue = kfx::Variant();
        }
        UndoTest::TearDown();
    }
    static bool writeFile(const QString& path, const QByteArray& bytes, qint64 modifiedSeconds) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        QFile stamp(path);
        return stamp.open(QIODevice::ReadWrite) &&
               stamp.setFileTime(QDateTime::fromSecsSinceEpoch(modifiedSeconds),
                                 QFileDevice::FileModificationTime);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString stale(const QString& name) {
        const QString path = QDir(dataFolder).filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    static void lastSaveAt(qint64 seconds) {
        kfx::Settings::instance()->setMostRecentSaveTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
    }
};

TEST_F(Recovery, TheTimerFollowsTheSettings) {
    constexpr int longest = std::numeric_limits<int>::max();
    struct Case {
        bool enabled;
        int minutes;
        bool active;
        int interval;
        bool warned;
    };
    const Case cases[] = {
        {true, 5, true, 300000, false},         {false, 5, false, 0, false},
        {true, 0, true, 60000, false},          {true, -3, true, 60000, false},
        {true, 35791, true, 2147460000, false}, {true, 35792, true, longest, true},
    };
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases) {
        settings->enableAutoSaveValue = kfx::Variant(c.enabled);
        settings->minutesToAutoSaveValue = kfx::Variant(c.minutes);
        const int diagnostics = kfx::diagnosticCount();
        testing::internal::CaptureStdout();
        app->recoveryFile().updateTimer();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(app->recoveryFile().isTimerActive(), c.active) << c.minutes;
        if (c.active) {
            EXPECT_EQ(app->recoveryFile().timerInterval(), c.interval) << c.minutes;
        }
        EXPECT_EQ(kfx::diagnosticCount() - diagnostics, c.warned ? 1 : 0) << c.minutes;
        EXPECT_EQ(out.find("interval is too long") != std::string::npos, c.warned) << c.minutes;
    }
}

// No auto-save came while the user worked: every edit started the timer again, so work done at
// a steady pace (two drawings imported within four minutes) never reached the recovery file,
// and nothing said when one was written. An edit leaves the running timer its time, and each
// auto-save is logged.
TEST_F(Recovery, AnEditLeavesTheAutoSaveItsTimeAndEachAutoSaveIsLogged) {
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_NE(settings, nullptr);
    settings->enableAutoSaveValue = kfx::Variant(true);
    settings->minutesToAutoSaveValue = kfx::Variant(1);
    kfx::RecoveryFile& recovery = app->recoveryFile();
    recovery.updateTimer();
    ASSERT_TRUE(recovery.isTimerActive());
    QThread::msleep(150);
    const int left = recovery.remainingTime();
    EXPECT_LE(left, 60000 - 150);
    addPart({1, 2});
    for (int edit = 0; edit < 3; ++edit) {
        std::unique_ptr<kfx::DefaultAction> step;
        kfx::DefaultAction::start(step, kfx::String(QStringLiteral("Edit")));
        kfx::DefaultAction::end(step);
    }
    EXPECT_LE(recovery.remainingTime(), left) << "the edits did not start the timer again";
    // A changed interval does start it again.
    settings->minutesToAutoSaveValue = kfx::Variant(2);
    recovery.updateTimer();
    EXPECT_GT(recovery.remainingTime(), 60000);

    messenger.logs.clear();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(recovery.autoSave());
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(
        messenger.logs
            .filter("Auto-saved the project to " + QDir::toNativeSeparators(app->recoveryFile().filePath()))
            .size(),
        1)
        << messenger.logs.join('|').toStdString();
}

TEST_F(Recovery, OnlyAnUnlockedProjectThatTheWindowCanSaveIsWritten) {
    addPart({1, 2});
    const QString path = app->recoveryFile().filePath();
    EXPECT_EQ(path, stack().undoFolder() + "/recovery.bak");
    Form form;
    ASSERT_TRUE(app->form(&form));

    form.saving = false;
    EXPECT_FALSE(app->recoveryFile().autoSave());
    form.saving = true;
    project()->setLocked(true);
    EXPECT_FALSE(app->recoveryFile().autoSave());
    EXPECT_FALSE(QFileInfo::exists(path));
    project()->setLocked(false);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(app->recoveryFile().autoSave());
    const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(said.startsWith("Save the current project to auto recovery file\nAuto-saved the project to "))
        << said.toStdString();
    EXPECT_FALSE(project()->isSaved()) << "an auto-save is not a save of the user's file";
    const QByteArray expected = savedBytes();
    ASSERT_TRUE(kfx::Project::openAsCurrent(path));
    EXPECT_EQ(savedBytes(), expected);

    // A save of the project supersedes the recovery file; the next auto-save writes it again.
    app->recoveryFile().projectSaved();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_LE(QDateTime::currentSecsSinceEpoch() -
                  kfx::Settings::instance()->mostRecentSaveTime().toSecsSinceEpoch(),
              5);
    EXPECT_TRUE(app->recoveryFile().autoSave());
    EXPECT_TRUE(QFileInfo::exists(path));

    // An orderly end leaves nothing behind.
    const QString folder = stack().undoFolder();
    endRun();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QDir(folder).exists());
    startRun(dataFolder);
}

TEST_F(Recovery, AfterASimulatedCrashTheLastAutoSaveIsOfferedAndReopens) {
    addPart({3, 4});
    ASSERT_TRUE(app->recoveryFile().autoSave());
    const QByteArray expected = savedBytes();
    // What an abnormal end leaves: the run's undo folder with its recovery file in it.
    const QString left = stale(QStringLiteral("undo1000"));
    ASSERT_TRUE(QFile::copy(app->recoveryFile().filePath(), left + "/recovery.bak"));
    lastSaveAt(1);
    endRun();

    startRun(dataFolder);
    EXPECT_TRUE(app->recoveryFile().recoveredWorkExists());
    const QString copy = app->recoveryFile().latestRecoveredFile();
    EXPECT_EQ(copy, dataFolder + "/recover_undo1000");
    EXPECT_FALSE(QDir(left).exists()) << "the rescued folder is swept";
    EXPECT_TRUE(QDir(stack().undoFolder()).exists()) << "this run's folder is spared";
    ASSERT_TRUE(kfx::Project::openAsCurrent(copy));
    EXPECT_EQ(savedBytes(), expected);

    // The rescue runs once a run.
    const QString later = stale(QStringLiteral("undo2000"));
    ASSERT_TRUE(writeFile(later + "/recovery.bak", "x", QDateTime::currentSecsSinceEpoch()));
    EXPECT_TRUE(app->recoveryFile().recoveredWorkExists());
    EXPECT_EQ(app->undoFolder().recoveryCopies(), QStringList{copy});
    EXPECT_TRUE(QDir(later).exists());

    // The copies stay until a run ends normally: a run that crashed again must still find them.
    endRun();
    EXPECT_FALSE(QFileInfo::exists(copy));
    startRun(dataFolder);
}

// Rescued work came back under a made-up name: neither a snapshot nor the recovery file names the
// project's own file. The history records it beside them (a file that exists only: a project
// never saved has none), the rescue carries it with the copy, and a file gone since is no name.
TEST_F(Recovery, TheRescuedWorkKeepsTheFileItWasWorkedOn) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString own = files.filePath("wall.vireo");
    ASSERT_TRUE(writeFile(own, "saved", QDateTime::currentSecsSinceEpoch() - 100));
    const QString record = stack().undoFolder() + "/recovery.name";
    addPart({5});

    app->setCurrentFileName(files.filePath("Project1.vireo"));
    ASSERT_TRUE(app->recoveryFile().autoSave());
    EXPECT_FALSE(QFileInfo::exists(record)) << "a name no file has is not recorded";
    app->setCurrentFileName(own);
    ASSERT_TRUE(app->recoveryFile().autoSave());
    EXPECT_EQ(readFile(record), own.toUtf8());

    const QString left = stale(QStringLiteral("undo1000"));
    ASSERT_TRUE(QFile::copy(app->recoveryFile().filePath(), left + "/recovery.bak"));
    ASSERT_TRUE(QFile::copy(record, left + "/recovery.name"));
    const QString folder = stack().undoFolder();
    lastSaveAt(1);
    endRun();
    EXPECT_FALSE(QDir(folder).exists()) << "an orderly end removes the record with the folder";

    startRun(dataFolder);
    ASSERT_TRUE(app->recoveryFile().recoveredWorkExists());
    EXPECT_FALSE(QDir(left).exists()) << "the rescued folder is swept, its record too";
    EXPECT_EQ(app->recoveryFile().latestRecoveredProjectFile(), own);
    ASSERT_TRUE(QFile::remove(own));
    EXPECT_EQ(app->recoveryFile().latestRecoveredProjectFile(), QString()) << "a file gone is no name";
    const QString copy = app->recoveryFile().latestRecoveredFile();
    endRun();
    EXPECT_FALSE(QFileInfo::exists(copy + ".name"));
    startRun(dataFolder);
}

TEST_F(Recovery, TheRescueTakesTheNewestWorkOfEveryFolderAndKeepsWhatItCouldNotCopy) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    lastSaveAt(now - 1000);
    // Snapshots of one time: the newest is undo10, which sorts before undo9 as text.
    const QString numbered = stale(QStringLiteral("undo100"));
    ASSERT_TRUE(writeFile(numbered + "/undo9.vireo", "nine", now));
    ASSERT_TRUE(writeFile(numbered + "/undo10.vireo", "ten", now));
    // A recovery file newer than the snapshots wins; older than the last save, nothing is needed.
    const QString newer = stale(QStringLiteral("undo200"));
    ASSERT_TRUE(writeFile(newer + "/undo3.vireo", "three", now - 100));
    ASSERT_TRUE(writeFile(newer + "/recovery.bak", "auto", now - 10));
    const QString saved = stale(QStringLiteral("undo300"));
    ASSERT_TRUE(writeFile(saved + "/recovery.bak", "old", now - 5000));
    // A copy that cannot be made (a folder holds its name): the work stays where it is.
    const QString blocked = stale(QStringLiteral("undo400"));
    ASSERT_TRUE(writeFile(blocked + "/recovery.bak", "blocked", now));
    ASSERT_TRUE(QDir().mkpath(dataFolder + "/recover_undo400/inside"));

    EXPECT_TRUE(app->recoveryFile().recoveredWorkExists());
    QStringList copies = app->undoFolder().recoveryCopies();
    copies.sort();
    EXPECT_EQ(copies, (QStringList{dataFolder + "/recover_undo100", dataFolder + "/recover_undo200"}));
    EXPECT_EQ(readFile(dataFolder + "/recover_undo100"), "ten");
    EXPECT_EQ(readFile(dataFolder + "/recover_undo200"), "auto");
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "/recover_undo300"));
    for (const QString& swept : {numbered, newer, saved})
        EXPECT_FALSE(QDir(swept).exists()) << swept.toStdString();
    EXPECT_EQ(readFile(blocked + "/recovery.bak"), "blocked") << "nothing unrescued is swept";
    for (const QString& copy : app->undoFolder().recoveryCopies())
        EXPECT_TRUE(QFileInfo::exists(copy)) << "only copies that exist are offered";
}

TEST_F(Recovery, AStartAfterAnAbnormalEndOffersTheRescuedWorkAndOpensIt) {
    addPart({8});
    ASSERT_TRUE(app->recoveryFile().autoSave());
    const QByteArray expected = savedBytes();
    const QString left = stale(QStringLiteral("undo1000"));
    ASSERT_TRUE(QFile::copy(app->recoveryFile().filePath(), left + "/recovery.bak"));
    lastSaveAt(1);
    kfx::Settings::instance()->setIsNormalClose(false);
    endRun();

    startRun(dataFolder);
    app->setProject(nullptr);
    messenger.boxAnswer = kfx::YesButton;
    Form form;
    kfx::Application::showStartUpDialogAtStart() = true;
    ASSERT_TRUE(app->form(&form));
    EXPECT_EQ(messenger.boxes,
              QStringList{"An auto-save file has been found. Do you want to recover your previous work?"});
    EXPECT_FALSE(kfx::Application::showStartUpDialogAtStart());
    EXPECT_EQ(form.opened, QStringList{dataFolder + "/recover_undo1000"});
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(savedBytes(), expected);
    endRun();
    kfx::Application::showStartUpDialogAtStart() = true;
    kfx::Settings::instance()->setIsNormalClose(true);
    startRun(dataFolder);
}

// A second program running beside the first took the first one's live undo folder for work left
// by a crash: it copied it as rescued work and removed it under the running program. Each run
// holds a lock on its own folder for as long as it runs; only a folder whose run has ended is
// rescued, and a normal end removes the lock with the folder.
TEST_F(Recovery, AnotherRunningInstancesFolderIsLeftAloneAndACrashedOnesIsRescued) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    lastSaveAt(now - 1000);
    const QString own = stack().undoFolder();
    ASSERT_TRUE(QFileInfo::exists(kfx::ActionsStack::folderLockPath(own))) << "this run holds its folder";

    // A live instance: its lock is held by a running program (this one stands in for it).
    const QString running = stale(QStringLiteral("undo500"));
    ASSERT_TRUE(writeFile(running + "/recovery.bak", "live", now));
    QLockFile live(kfx::ActionsStack::folderLockPath(running));
    ASSERT_TRUE(live.tryLock(0));
    // A crashed instance: its lock names a process that has ended.
    const QString crashed = stale(QStringLiteral("undo600"));
    ASSERT_TRUE(writeFile(crashed + "/recovery.bak", "lost", now));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile held(kfx::ActionsStack::folderLockPath(crashed));
        _exit(held.tryLock(0) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(kfx::ActionsStack::folderLockPath(crashed)));

    EXPECT_TRUE(app->recoveryFile().recoveredWorkExists());
    EXPECT_EQ(app->undoFolder().recoveryCopies(), QStringList{dataFolder + "/recover_undo600"});
    EXPECT_EQ(readFile(dataFolder + "/recover_undo600"), "lost");
    EXPECT_FALSE(QDir(crashed).exists());
    EXPECT_EQ(readFile(running + "/recovery.bak"), "live") << "the running instance keeps its work";
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "/recover_undo500"));
    EXPECT_TRUE(QDir(own).exists());

    // A normal end releases the lock and removes the folder with it.
    endRun();
    EXPECT_FALSE(QDir(own).exists());
    startRun(dataFolder);
}

} // namespace
