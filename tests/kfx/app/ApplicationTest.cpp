/*
 * Exercises the application object from start-up to shutdown: class registration, its links to
 * projects, the instance lock, the run history and the clean-up of updates. Much of its state
 * belongs to the process (messenger, display name, silent mode, settings), so tests put back what
 * they change and clear List::unplaced() after creating an application. Recorder takes the place
 * of the user and NoForm that of the main window. Start-up and shutdown work happens in the
 * constructor and destructor, which is why scopes and the order of resets matter throughout.
 */
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Platform.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/Registration.h"
#include "kfx/part/Part.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stores what would be shown. It answers a box with the whole set of buttons offered, which equals
// a real answer when there is a single button and is not Yes when there are several.
class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString& title, const QString& text, int kind, int buttons, int) override {
        // Title and text are joined without a separator, so tests look for the title with
        // startsWith().
        boxes << title + text;
        kinds << kind;
        return buttons;
    }
    void log(const QString& line) override { lines << line; }
    QStringList boxes;
    QList<int> kinds;
    QStringList lines;
};

// The start-up order matters here: key registration is suspended until the first application
// object exists, and the start-up check runs in its constructor.
TEST(Application, StartUpRegistersTheCoreAndReportsMissingClasses) {
    // An application left alive by an earlier test would make the checks below meaningless, so the
    // test stops here.
    ASSERT_FALSE(kfx::Application::exists());
    // Skipped when another test has already created an application in this process, as can happen
    // with a changed test order.
    if (kfx::Object::isKeyRegistrationSuspended()) { // the first application of the process
        kfx::Project early;
        // Without registration the stored field stays at -1, while key() reports 0 to its callers.
        EXPECT_EQ(early.keyField(), -1) << "no keys before the application exists";
        EXPECT_EQ(early.key(), 0);
    }
    EXPECT_EQ(kfx::Application::versionText(), "0");

    Recorder recorder;
    // Installed before the constructor so that anything reported during start-up reaches the
    // recorder.
    kfx::Application::setMessenger(&recorder);
    // Taken before the constructor as well, since the start-up check adds its diagnostic in there.
    const int before = kfx::diagnosticCount();
    auto application = std::make_unique<kfx::Application>();
    EXPECT_TRUE(kfx::Application::exists());
    EXPECT_EQ(kfx::Application::instance(), application.get());

    // The core prototypes are registered by the constructor, not by the order of static
    // initialisers.
    EXPECT_TRUE(kfx::isClassRegistered("kfx::Part"));
    std::unique_ptr<kfx::Object> part(kfx::Prototype::instance().create("kfx::Part"));
    ASSERT_NE(part, nullptr);
    // A key above 0 shows that creating the application ended the suspension of key registration.
    EXPECT_GT(part->key(), 0);
    part.reset();

    // Whatever is still missing is named by the start-up check.
    QStringList stillMissing;
    // The expected list is worked out here rather than fixed. However many classes are missing,
    // start-up adds one diagnostic for all of them: three missing names raise the count by 1, none
    // leave it unchanged.
    for (const QString& name : kfx::Application::requiredClasses())
        if (!kfx::isClassRegistered(name))
            stillMissing << name;
    EXPECT_EQ(kfx::diagnosticCount(), before + (stillMissing.isEmpty() ? 0 : 1));
    EXPECT_EQ(kfx::Application::checkClassRegistrations(kfx::Application::requiredClasses()), stillMissing);

    EXPECT_EQ(kfx::Application::splashVersionText(), "version: 0 (x64)\n\n");
    EXPECT_EQ(kfx::Application::ribbonStyleName(), "Ribbon");
    EXPECT_EQ(kfx::Application::splashColor().toHex(), 0x000000ffu);
    EXPECT_EQ(kfx::Project::fileFormatTemplate(), "kfx_file_V_XXX");
    EXPECT_EQ(kfx::Project::documentName(), "Corvane");

    // Message boxes go to the messenger with the display name as title; silent mode logs.
    kfx::Application::setDisplayName("Vireo");
    // The recorder hands back the buttons, so getting 1024 shows that the third argument arrived
    // as the button set and that the messenger's answer is returned unchanged.
    EXPECT_EQ(application->messageBox("text", 1, 1024), 1024);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].startsWith("Vireo"));
    EXPECT_EQ(recorder.kinds[0], 1);

    // Unsaved changes are marked, except while a file is read.
    application->setProject(new kfx::Project());
    application->project()->setSaved(true); // a new project is unsaved: start from a saved one
    {
        // The guard lasts until the closing brace. The same call is ignored inside the block and
        // takes effect after it.
        const kfx::ReadingPass reading;
        application->project()->markModified();
        EXPECT_FALSE(application->project()->isModified());
    }
    application->project()->markModified();
    EXPECT_TRUE(application->project()->isModified());

    // The application goes first, while the recorder is still installed. The messenger is then
    // cleared because the recorder is a local object about to disappear.
    application.reset();
    EXPECT_FALSE(kfx::Application::exists());
    kfx::Application::setMessenger(nullptr);
    kfx::Application::setDisplayName(QString());
    kfx::List::unplaced()->clear();
}

// The application keeps every project it holds; a project's objects reach the application's log
// through their own project, and a project that outlives the application reaches it no more.
TEST(Application, ProjectsReachTheApplicationThatHoldsThem) {
    Recorder recorder;
    kfx::Application::setMessenger(&recorder);
    auto application = std::make_unique<kfx::Application>();
    auto* shown = new kfx::Project();
    application->setProject(shown);
    // Merely creating a project while the application exists adds it to openProjects(), in order
    // of creation; becoming the shown one takes setProject().
    auto beside = std::make_unique<kfx::Project>();
    EXPECT_EQ(application->openProjects(), (std::vector<kfx::Project*>{shown, beside.get()}));
    EXPECT_EQ(application->project(), shown) << "a project made beside is not shown";

    {
        // Lives in its own block so that it is destroyed before the project it is parented to.
        kfx::Part part;
        part.parent(beside.get());
        EXPECT_EQ(part.owningProject(), static_cast<kfx::ProjectContext*>(beside.get()));
        ASSERT_EQ(part.services(), application.get());
        part.services()->log("from beside");
        EXPECT_TRUE(application->outputText().contains("from beside"));
        // A part without a project has no services either, so code that uses services() must be
        // ready for null.
        kfx::Part loose;
        EXPECT_EQ(loose.owningProject(), nullptr);
        EXPECT_EQ(loose.services(), nullptr);

        // The application is destroyed while `beside` is still alive. Its link, and that of its
        // part, must become null and not point at the dead application.
        application.reset();
        EXPECT_EQ(beside->services(), nullptr);
        EXPECT_EQ(part.services(), nullptr);
    }
    beside.reset();
    kfx::Application::setMessenger(nullptr);
    kfx::List::unplaced()->clear();
}

// The number after the last "_modified" is counted up, 9 to 10 included, and earlier markers stay
// as they are. When no number follows the marker, whatever does follow is dropped and counting
// starts at 1.
TEST(Application, ModifiedNames) {
    EXPECT_EQ(kfx::Application::modifiedName("wall"), "wall_modified1");
    EXPECT_EQ(kfx::Application::modifiedName("wall_modified7"), "wall_modified8");
    EXPECT_EQ(kfx::Application::modifiedName("wall_modifiedx"), "wall_modified1");
    EXPECT_EQ(kfx::Application::modifiedName("a_modified2_modified9"), "a_modified2_modified10");
    EXPECT_GE(kfx::Application::processorCount(), 1);
}

// The blank written as %20 is decoded, and the leading slash is kept so that the path stays
// absolute.
TEST(Application, FileLinksBecomeLocalPaths) {
    EXPECT_EQ(kfx::Application::linkPath(QUrl("file:///tmp/a%20b.vireo")), "/tmp/a b.vireo");
    EXPECT_EQ(kfx::Application::linkPath(QUrl("file:///home/u/f.vireo")), "/home/u/f.vireo")
        << "stripping the scheme text would leave a relative path";
}

// The arguments are the proposed folder, the home folder and a fallback. The proposal is kept when
// it is absolute, is not the root itself, and the home folder is neither empty nor the root.
// "/.local/share" looks absolute, but it is also what an empty home plus "/.local/share" gives, so
// the home has to be checked too.
TEST(Application, TheDataFolderIsNeverTheFileSystemRoot) {
    EXPECT_EQ(kfx::chooseDataFolder("/home/u/.local/share", "/home/u", "/tmp/x"), "/home/u/.local/share");
    EXPECT_EQ(kfx::chooseDataFolder("", "/home/u", "/tmp/x"), "/tmp/x");
    EXPECT_EQ(kfx::chooseDataFolder("/", "/home/u", "/tmp/x"), "/tmp/x");
    EXPECT_EQ(kfx::chooseDataFolder("/.local/share", "", "/tmp/x"), "/tmp/x") << "no home";
    EXPECT_EQ(kfx::chooseDataFolder("/.local/share", "/", "/tmp/x"), "/tmp/x");
    EXPECT_EQ(kfx::chooseDataFolder(".local/share", "/home/u", "/tmp/x"), "/tmp/x");
    // Both sides are compared as cleaned paths, so a root spelled in another way is caught as
    // well.
    EXPECT_NE(QDir::cleanPath(kfx::Application::appDataFolder()), QDir::rootPath());
}

TEST(Application, OneInstanceHoldsTheLockAndAStaleLockIsTakenOver) {
    QTemporaryDir folder;
    const QString path = folder.filePath("running.lock");
    {
        kfx::InstanceLock first(path);
        EXPECT_TRUE(first.isHeld());
        // The first lock is still held, so the second object, though in the same process, has to
        // report another instance.
        kfx::InstanceLock second(path);
        EXPECT_TRUE(second.otherInstanceRunning());
    }
    // Succeeds because leaving the block destroyed the holder, which released the lock.
    kfx::InstanceLock again(path);
    EXPECT_TRUE(again.isHeld()) << "released at the end of the holder";

    // A lock file left by a process that no longer runs.
    const QString stale = folder.filePath("stale.lock");
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The three lines are a process id, a program name and this machine's host name. The id is
    // near 2^31, far above those Linux hands out, so no running process matches it. The host name
    // must be the local one, because an id from another machine could not be checked here.
    file.write("2147483600\nvireo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    file.close();
    kfx::InstanceLock takeOver(stale);
    EXPECT_TRUE(takeOver.isHeld());
}

// Opens nothing and runs no events. The refused open and the exit value 5 are there to be
// recognised when the application passes them on.
class NoForm : public kfx::MainForm {
public:
    bool openProject(const QString& fileName) override {
        opened << fileName;
        return false;
    }
    int runEventLoop() override { return 5; }
    QStringList opened;
};

TEST(Application, InstallingTheFormCountsTheStartAndMarksTheRunOpen) {
    kfx::Settings::qSettings().clear();
    kfx::Settings::resetStore();
    kfx::Settings::instance()->setCounterString("41");
    // The state after a clean earlier run. Installing the form turns it to false and the
    // destructor turns it back, so a process that dies in between leaves false behind.
    kfx::Settings::instance()->setIsNormalClose(true);
    {
        kfx::Application application;
        // With no form installed exec() returns an error code at once.
        EXPECT_EQ(application.exec(), static_cast<int>(kfx::ExitCode::RunFailed)) << "no interface to run";
        // Declared after the application and so destroyed before it: the shutdown at the end of
        // the block runs without a form.
        NoForm form;
        EXPECT_TRUE(application.form(&form));
        EXPECT_FALSE(application.form(&form));
        // Read after both calls of form(), so 42 also shows that the refused second call did not
        // count as another start.
        EXPECT_EQ(kfx::Settings::instance()->counterString(), "42");
        EXPECT_GT(kfx::Settings::instance()->firstRunTime().toSecsSinceEpoch(), 0);
        EXPECT_FALSE(kfx::Settings::instance()->isNormalClose());
        EXPECT_EQ(application.exec(), 5);
        // The link is turned into a local path before it reaches the form, and the form's refusal
        // comes back as the result.
        EXPECT_FALSE(application.fileLinkActivated(QUrl("file:///tmp/x.vireo")));
        EXPECT_EQ(form.opened, QStringList{"/tmp/x.vireo"});
    }
    EXPECT_TRUE(kfx::Settings::instance()->isNormalClose()) << "an orderly shutdown";
    kfx::Settings::qSettings().clear();
    kfx::List::unplaced()->clear();
}

TEST(Application, TheRunHistoryKeepsTheLatestRuns) {
    // A separate settings object on the same store, so the test sees what was really stored and
    // not what the application remembers.
    QSettings history(QSettings::defaultFormat(), QSettings::UserScope, "Corvane",
                      QCoreApplication::applicationName());
    history.clear();
    history.sync();
    int last = 0;
    // Each pass is a complete run, from constructor to destructor. Going five over the limit
    // forces the oldest entries out.
    for (int i = 0; i < kfx::Application::runHistoryLimit + 5; ++i) {
        kfx::Application application;
        application.log("run " + QString::number(i));
        last = application.runNumber();
    }
    // Picks up what the applications wrote through their own settings objects.
    history.sync();
    // The counter keeps counting when old runs are dropped, so run numbers are not reused.
    EXPECT_EQ(history.value("count of runs").toInt(), last);
    EXPECT_EQ(history.childGroups().size(), kfx::Application::runHistoryLimit);
    EXPECT_EQ(history.value(QString::number(last) + "/Run number").toInt(), last);
    // The last i is the limit plus 4, so "run 24" holds for a limit of 20; changing the limit
    // means changing this text.
    EXPECT_TRUE(history.value(QString::number(last) + "/Log file").toString().contains("run 24\n"));
    EXPECT_FALSE(history.value(QString::number(last) + "/Finish time").toString().isEmpty());
    kfx::List::unplaced()->clear();
}

TEST(Application, PartialUpdatesAreRemovedAndTheUpdateAddressNamesItsPage) {
    kfx::Application application;
    QDir updates(QDir(application.userDataPath()).filePath("updates"));
    ASSERT_TRUE(updates.mkpath("."));
    // The suffix is matched without regard to case, so b.PART goes too, and other files in the
    // folder are kept.
    for (const char* name : {"a.part", "b.PART", "keep.exe"}) {
        QFile file(updates.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(application.removePartialUpdates(), 2);
    EXPECT_EQ(updates.entryList(QDir::Files), QStringList{"keep.exe"});
    updates.removeRecursively();

    // The variable may already be set in the environment of the test run, so it is removed before
    // the normal address is checked.
    qunsetenv("CV_UPDATE_SERVER_FILE");
    EXPECT_TRUE(kfx::Application::updateUrl().path().endsWith("/win64/latestVersions.html"));
    EXPECT_EQ(kfx::Application::updateUrl().scheme(), "https");
    // The value itself does not appear in the address; having the variable set is enough to switch
    // to the test page.
    qputenv("CV_UPDATE_SERVER_FILE", "anything");
    EXPECT_EQ(kfx::Application::updateUrl().path(),
              "/" + QCoreApplication::applicationName() + "/win64/test.html");
    qunsetenv("CV_UPDATE_SERVER_FILE");

    // No recovery offer in silent mode, even when a user would say yes.
    Recorder user;
    kfx::Application::setMessenger(&user);
    kfx::Application::setSilentMode(true);
    // Checked first, while the box list is still empty: silent mode must answer without asking at
    // all.
    EXPECT_FALSE(application.offerRecovery());
    EXPECT_TRUE(user.boxes.isEmpty());
    kfx::Application::setSilentMode(false);
    EXPECT_FALSE(application.offerRecovery()) << "the recorder answers the buttons, which is not Yes";
    EXPECT_EQ(user.boxes.size(), 1);
    // `user` was declared after the application and is destroyed before it, so the messenger has
    // to be cleared or the application's shutdown could reach a dead object.
    kfx::Application::setMessenger(nullptr);
    EXPECT_FALSE(application.loadTranslation("no-such-translation", "/nowhere"));
    kfx::List::unplaced()->clear();
}

} // namespace
