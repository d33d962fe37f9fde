/*
 * Checks how preferences are read, cached and written, how the process picks its settings object,
 * and how the recent-files list behaves over the same store. The tests work on two levels: they
 * write through a kfx::Settings object or straight into qSettings(), then read on the other side,
 * which shows what is cached and what has reached the store. The store is shared by the process,
 * so the fixture empties it around its tests. The cache belongs to the single Settings object, so
 * a test that wants a stored value read again makes a new one.
 */
#include "kfx/app/Settings.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/RecentFiles.h"
#include "kfxcore/Diagnostic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The test main keeps the store in a throw-away configuration folder; every test starts from an
// empty store.
class SettingsStore : public ::testing::Test {
protected:
    // The reset comes first, so the store that is cleared is one opened under the present name and
    // mode.
    void SetUp() override {
        kfx::Settings::resetStore();
        kfx::Settings::qSettings().clear();
    }
    // The order is the reverse of SetUp(): the store the test used is cleared while it is still
    // open, then dropped. Silent mode and name are put back last, and the next qSettings() call
    // opens a store that follows them.
    void TearDown() override {
        kfx::Settings::qSettings().clear();
        kfx::Settings::resetStore();
        kfx::Application::setSilentMode(false);
        kfx::Settings::storeApplicationName().clear();
    }
};

TEST_F(SettingsStore, AFreshStoreReadsEveryDefault) {
    kfx::Settings s;
    EXPECT_EQ(s.language(), "en");
    EXPECT_EQ(s.homePath(), "");
    EXPECT_TRUE(s.outputToConsoleInGUImode());
    EXPECT_EQ(s.counterString(), "0");
    EXPECT_TRUE(s.isNormalClose());
    EXPECT_TRUE(s.showStartUpDialog());
    EXPECT_FALSE(s.useProxy());
    EXPECT_EQ(s.proxyServerName(), "");
    EXPECT_EQ(s.proxyPortNumber(), "");
    EXPECT_EQ(s.checkForUpdatePeriod(), 7);
    EXPECT_FALSE(s.informIfConnectionFailed());
    EXPECT_FALSE(s.isUpdateAvailable());
    EXPECT_EQ(s.updateDateY(), 0);
    EXPECT_EQ(s.updateDateM(), 0);
    EXPECT_EQ(s.updateDateD(), 0);
    EXPECT_TRUE(s.enableAutoSave());
    EXPECT_EQ(s.minutesToAutoSave(), 5);
    EXPECT_TRUE(s.firstTimeToGenerateReport());
    EXPECT_FALSE(s.enable3dView());
    EXPECT_TRUE(s.isFirstRun());
    EXPECT_EQ(s.animationPath(), "");
    EXPECT_FALSE(s.isSwitchUnitsOnStartup());
    EXPECT_TRUE(s.showTip());
    EXPECT_TRUE(s.isRoundedUnitValues());

    EXPECT_EQ(s.formX(), 30);
    EXPECT_EQ(s.formY(), 30);
    // The size is the screen less 60, which with the position of 30 leaves an equal margin on both
    // sides: 1024 - 60 = 964 and 768 - 60 = 708.
    EXPECT_EQ(s.formW(), 1024 - 60) << "no screen: 1024 x 768 assumed";
    EXPECT_EQ(s.formH(), 768 - 60);
    EXPECT_EQ(s.style(), "");
    EXPECT_TRUE(s.isMaximized());
    EXPECT_TRUE(s.formState().isEmpty());
    EXPECT_TRUE(s.viewersState().isEmpty());
    EXPECT_TRUE(s.physicalRecentFiles().isEmpty());
    // The two unset times differ on purpose of the check: 0 seconds after the epoch for the first
    // run, 1 second for the last save.
    EXPECT_EQ(s.firstRunTime().toSecsSinceEpoch(), 0);
    EXPECT_EQ(s.mostRecentSaveTime().toSecsSinceEpoch(), 1);

    // Reading defaults writes nothing.
    EXPECT_TRUE(kfx::Settings::qSettings().allKeys().isEmpty());
}

// Nothing stored, the window's place follows the screen the window is on and its style is the
// application's widget style, as the window says; without a window, 1024 x 768 and no style.
TEST_F(SettingsStore, TheWindowsScreenAndStyleGiveTheWindowsPlaceAndStyle) {
    class Window : public kfx::Messenger {
    public:
        QSize availableScreenSize() const override { return QSize(1920, 1040); }
        QString currentStyleName() const override { return QStringLiteral("Fusion"); }
    } window;
    // The application exists but has no messenger yet, so the assumed screen still holds. The same
    // Settings object gives other values once the window is set: size and style are worked out at
    // the call, not cached. 1920 - 60 = 1860 and 1040 - 60 = 980.
    kfx::Application app;
    kfx::Settings s;
    EXPECT_EQ(s.formW(), 1024 - 60);
    EXPECT_EQ(s.style(), "");
    kfx::Application::setMessenger(&window);
    EXPECT_EQ(s.formW(), 1860);
    EXPECT_EQ(s.formH(), 980);
    EXPECT_EQ(s.style(), "Fusion");
    // The window is a local object and the fixture does not unset the messenger, so it must be
    // unset here before the window is destroyed.
    kfx::Application::setMessenger(nullptr);
}

TEST_F(SettingsStore, CachedKeysAreReadOnceAndWrittenAtOnce) {
    kfx::Settings s;
    // An undefined value means "not read yet"; the first call of the getter fills it, even when it
    // only finds the default.
    EXPECT_FALSE(s.homePathValue.isDefined());
    EXPECT_EQ(s.checkForUpdatePeriod(), 7);
    EXPECT_TRUE(s.checkForUpdatePeriodValue.isDefined());

    // A value stored by someone else after the first read is not seen.
    kfx::Settings::qSettings().setValue("/defaultOptions/checkForUpdatePeriod", 30);
    EXPECT_EQ(s.checkForUpdatePeriod(), 7);
    kfx::Settings fresh;
    EXPECT_EQ(fresh.checkForUpdatePeriod(), 30);

    // A setter changes the cached value and the store together, so both sides agree without a
    // sync.
    s.setHomePath("/work/home");
    s.setIsNormalClose(false);
    EXPECT_EQ(s.homePath(), "/work/home");
    EXPECT_EQ(kfx::Settings::qSettings().value("/defaultOptions/homePath").toString(), "/work/home");
    EXPECT_FALSE(kfx::Settings::qSettings().value("/defaultOptions/isNormalClose").toBool());

    // Values that do not convert read as false, 0 or an empty text.
    kfx::Settings::qSettings().setValue("/defaultOptions/useProxy", "perhaps");
    kfx::Settings::qSettings().setValue("/defaultOptions/updateDateY", "soon");
    kfx::Settings other;
    // The getter is stricter than QVariant::toBool(), which takes a text such as "perhaps" for
    // true.
    EXPECT_FALSE(other.useProxy());
    EXPECT_EQ(other.updateDateY(), 0);
}

// A preference written again as the store holds it, as a value of this process or as the text
// read back from the file, leaves nothing to write: each solve writes the unit-weight choice back,
// and the end of every run wrote the store's file for it. A changed value is written.
TEST_F(SettingsStore, APreferenceWrittenAsItWasLeavesTheFileUnwritten) {
    const QString file = kfx::Settings::qSettings().fileName();
    // Tells whether a store() call left something to write. The first sync() flushes what was
    // pending, the file is then deleted, and the second sync() brings it back only if the value
    // counted as changed. Without the first sync() an earlier change would recreate the file and
    // give a false yes.
    const auto writtenAgain = [&](const QVariant& value) {
        kfx::Settings::qSettings().sync();
        QFile::remove(file);
        kfx::Settings::store(QStringLiteral("answerShown"), value);
        kfx::Settings::qSettings().sync();
        return QFileInfo::exists(file);
    };
    kfx::Settings::store(QStringLiteral("answerShown"), 0);
    EXPECT_FALSE(writtenAgain(0));
    EXPECT_TRUE(writtenAgain(2));
    // As the file gives values back: texts.
    kfx::Settings::qSettings().setValue("/defaultOptions/answerShown", QStringLiteral("2"));
    // The number 2 equals the stored text "2", since the comparison looks past the type. The text
    // "2 " with its space is a different value and is written once.
    EXPECT_FALSE(writtenAgain(2));
    EXPECT_TRUE(writtenAgain(QStringLiteral("2 ")));
    EXPECT_FALSE(writtenAgain(QStringLiteral("2 ")));
    // Through a setter.
    kfx::Settings::qSettings().setValue("/defaultOptions/isNormalClose", QStringLiteral("false"));
    // Flush and delete again by hand, because the setter does not go through the lambda. Now a
    // file that exists can only come from the setter.
    kfx::Settings::qSettings().sync();
    QFile::remove(file);
    kfx::Settings s;
    s.setIsNormalClose(false);
    kfx::Settings::qSettings().sync();
    EXPECT_FALSE(QFileInfo::exists(file));
    s.setIsNormalClose(true);
    kfx::Settings::qSettings().sync();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(kfx::Settings::qSettings().value("/defaultOptions/isNormalClose").toBool());
}

TEST_F(SettingsStore, DirectKeysTimesAndTheRecentFileLimit) {
    kfx::Settings s;
    s.setFormX(5);
    // The form's place is a direct key, so the value comes back from the store.
    EXPECT_EQ(s.formX(), 5);
    s.setFormState(QByteArray("\x01\x02", 2));
    EXPECT_EQ(s.formState(), QByteArray("\x01\x02", 2));

    // Times are stored as whole seconds in an unsigned number, so the test uses a time without
    // milliseconds to get an equal one back.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    s.setFirstRunTime(when);
    EXPECT_EQ(s.firstRunTime(), when);
    EXPECT_EQ(kfx::Settings::qSettings().value("/defaultOptions/firstRunTime").toUInt(), 1700000000u);
    // A time before the epoch does not wrap round to 2^32 - 5, which would be 0xFFFFFFFB; it is
    // stored as 0xFFFFFFFF.
    s.setMostRecentSaveTime(QDateTime::fromSecsSinceEpoch(-5, Qt::UTC));
    EXPECT_EQ(kfx::Settings::qSettings().value("/defaultOptions/mostRecentSaveTime").toUInt(), 0xFFFFFFFFu);

    QStringList files;
    for (int i = 0; i < 25; ++i)
        files << QString("f%1.vireo").arg(i);
    // The setter takes the caller's list by reference and shortens that too: of f0 to f24 the
    // first twenty stay, so the last is f19. A caller that needs the full list must keep a copy.
    s.setPhysicalRecentFiles(files);
    EXPECT_EQ(files.size(), 20);
    EXPECT_EQ(s.physicalRecentFiles(), files);
    EXPECT_EQ(files.last(), "f19.vireo");
}

// A project opened by a relative name ("vireo wall.vireo" in its folder) and saved again by its
// full name stood twice in the recent list. One file is one entry, under its full path.
TEST_F(SettingsStore, RegressionOneFileIsOneRecentEntryUnderItsFullPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The temporary folder may itself be reached through a link, so the expected paths are built
    // from its resolved name.
    const QString real = QFileInfo(folder.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(real).mkpath("sub"));
    QFile file(real + "/wall.vireo");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // sub/link points back to the folder above it, so link/wall.vireo, seen from sub, is the same
    // wall.vireo.
    ASSERT_TRUE(QFile::link(real, real + "/sub/link"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(real + "/sub"));
    kfx::RecentFiles recent;
    for (const QString& name :
         {QString("../wall.vireo"), real + "/wall.vireo", real + "/sub/../wall.vireo", real + "//wall.vireo",
          QString("link/wall.vireo"), QString("./../wall.vireo")})
        recent.addFile(name);
    // A file that is not there (yet) is kept under its full path too.
    recent.addFile("gone.vireo");
    // Changed back before the list is read, so the entries must hold without the folder they were
    // added in. The newest entry comes first. The absent file has no canonical path in Qt, so it
    // is kept under its absolute one.
    QDir::setCurrent(before);
    EXPECT_EQ(recent.files(), (QStringList{real + "/sub/gone.vireo", real + "/wall.vireo"}));

    // Entries stored twice by earlier runs read back once.
    QStringList twice{real + "/wall.vireo", real + "/sub/../wall.vireo"};
    // Written past the RecentFiles object, which still sees it: the list is read from the store at
    // the call and not held in the object.
    kfx::Settings().setPhysicalRecentFiles(twice);
    EXPECT_EQ(recent.files(), QStringList{real + "/wall.vireo"});
    // Removing resolves the path as adding does, so another spelling still finds the entry.
    recent.removeFile(real + "/./wall.vireo");
    EXPECT_TRUE(recent.files().isEmpty());
}

TEST_F(SettingsStore, TheStoreIsNamedByTheProductAndIsTestInSilentMode) {
    kfx::Settings::storeApplicationName() = "VIREO3.x";
    // Name and mode are looked at when the store is opened, so a change takes effect only after a
    // reset.
    kfx::Settings::resetStore();
    EXPECT_EQ(kfx::Settings::qSettings().organizationName(), "Corvane");
    EXPECT_EQ(kfx::Settings::qSettings().applicationName(), "VIREO3.x");
    kfx::Settings::resetStore();
    kfx::Application::setSilentMode(true);
    // Silent mode wins over the product name, which is still set here.
    EXPECT_EQ(kfx::Settings::qSettings().applicationName(), "test");
}

TEST_F(SettingsStore, UnitSystemIsUndefinedUntilLoaded) {
    kfx::Settings settings;
    // Undefined is kept apart from false: false means metric was loaded, undefined that nothing
    // has been loaded.
    EXPECT_FALSE(settings.isImperialUnits.isDefined());
    settings.readIsImperialUnits();
    EXPECT_TRUE(settings.isImperialUnits.isDefined());
    EXPECT_EQ(settings.isImperialUnits.type(), kfx::Variant::Bool);
    EXPECT_FALSE(settings.isImperialUnits.toBool());

    kfx::Settings::qSettings().setValue("/defaultOptions/isImperialUnits", true);
    EXPECT_FALSE(settings.imperialUnits()) << "loaded once, not re-read";
    kfx::Settings other;
    EXPECT_TRUE(other.imperialUnits());
    other.setImperialUnits(false);
    // The key without its leading slash names the same entry, since QSettings normalises keys.
    EXPECT_FALSE(kfx::Settings::qSettings().value("defaultOptions/isImperialUnits").toBool());
}

// Two keys with opposite rules: showKeys follows the store at once, while viewAll keeps its first
// reading for the life of the object. The default counts as a reading too, so the false stored
// afterwards is seen by a new object alone.
TEST_F(SettingsStore, ViewAllIsReadOnceAndShowKeysEveryTime) {
    kfx::Settings settings;
    EXPECT_FALSE(settings.showKeys());
    kfx::Settings::qSettings().setValue("/defaultOptions/showKeys", true);
    EXPECT_TRUE(settings.showKeys());

    EXPECT_TRUE(settings.viewAll());
    kfx::Settings::qSettings().setValue("/defaultOptions/viewAll", false);
    EXPECT_TRUE(settings.viewAll());
    kfx::Settings fresh;
    EXPECT_FALSE(fresh.viewAll());
}

// Uses no fixture, as it is about the registry of settings objects and not about the stored
// values. The first reset forgets an object found by an earlier test, which would otherwise hide
// the levels set here.
TEST(Settings, TheLevelChoosesTheObjectUntilTheFirstSuccessfulLookup) {
    kfx::Settings::resetInstance();
    kfx::Settings layer;
    kfx::Settings::registerSettings("in2d", &layer);

    kfx::Settings::setLevel("nothing");
    // The count runs for the whole process, so the test compares against its value before. Two
    // failed lookups add two diagnostics, which shows that a failure is not remembered.
    const int before = kfx::diagnosticCount();
    EXPECT_EQ(kfx::Settings::instance(), nullptr);
    EXPECT_EQ(kfx::Settings::instance(), nullptr) << "a failed lookup is tried again";
    EXPECT_EQ(kfx::diagnosticCount(), before + 2);

    kfx::Settings::setLevel("in2d");
    EXPECT_EQ(kfx::Settings::instance(), &layer);
    kfx::Settings::setLevel("kfx");
    EXPECT_EQ(kfx::Settings::instance(), &layer) << "kept once found";

    // A second object under one name is never reached; a dead object leaves the registry.
    kfx::Settings second;
    // The first object registered under a name keeps it, and names are matched with their letter
    // case.
    kfx::Settings::registerSettings("in2d", &second);
    EXPECT_EQ(kfx::Settings::find("in2d"), &layer);
    EXPECT_EQ(kfx::Settings::find("IN2D"), nullptr);

    // Without this reset the lookup below would still give the layer and never look at the new
    // level.
    kfx::Settings::resetInstance();
    {
        kfx::Settings shortLived;
        kfx::Settings::registerSettings("eng", &shortLived);
        kfx::Settings::setLevel("eng");
        EXPECT_EQ(kfx::Settings::instance(), &shortLived);
    }
    EXPECT_EQ(kfx::Settings::find("eng"), nullptr);
    // The object found last is destroyed by now, so the instance must be forgotten before it is
    // asked for again. The next lookup gives the object named "kfx", although the last level set
    // was "eng".
    kfx::Settings::resetInstance();
    kfx::Settings* core = kfx::Settings::instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(kfx::Settings::find("kfx"), core);
    EXPECT_EQ(kfx::Settings::key("viewAll"), "/defaultOptions/viewAll");
}

// The recent-files list over the same store.
class RecentFilesStore : public SettingsStore {
protected:
    // Reads the raw list past RecentFiles, so repeats that files() would hide stay visible.
    static QStringList stored() {
        return kfx::Settings::qSettings()
            .value(QStringLiteral("/defaultOptions/physicalRecentFiles"))
            .toStringList();
    }
    static void storeList(const QStringList& list) {
        kfx::Settings::qSettings().setValue(QStringLiteral("/defaultOptions/physicalRecentFiles"), list);
    }
};

// Adding a, b and a again gives a, b: a known path is moved, not inserted a second time.
TEST_F(RecentFilesStore, AddingMovesToTheFrontWithoutGrowing) {
    kfx::RecentFiles recent;
    recent.addFile("/p/a.vireo");
    recent.addFile("/p/b.vireo");
    recent.addFile("/p/a.vireo");
    EXPECT_EQ(recent.files(), QStringList({"/p/a.vireo", "/p/b.vireo"}));
    EXPECT_EQ(stored(), QStringList({"/p/a.vireo", "/p/b.vireo"}));
    // Letter case makes a different file.
    recent.addFile("/p/A.vireo");
    EXPECT_EQ(recent.count(), 3);
}

TEST_F(RecentFilesStore, ReadingDropsRepeatsAndKeepsTheStoreAsItWas) {
    storeList({"/x.vireo", "/x.vireo", "/x.vireo", "/y.vireo"});
    kfx::RecentFiles recent;
    EXPECT_EQ(recent.files(), QStringList({"/x.vireo", "/y.vireo"}));
    // files() cleans its own answer and writes nothing back, so the four raw entries are still
    // there.
    EXPECT_EQ(stored().size(), 4);
    // Removing a path that is not there writes the cleaned list.
    recent.removeFile("/z.vireo");
    EXPECT_EQ(stored(), QStringList({"/x.vireo", "/y.vireo"}));
    recent.removeFile("/x.vireo");
    EXPECT_EQ(stored(), QStringList({"/y.vireo"}));
    recent.clear();
    EXPECT_TRUE(recent.files().isEmpty());
}

TEST_F(RecentFilesStore, TheListKeepsTwentyAndTheMenuShowsFive) {
    kfx::RecentFiles recent;
    for (int i = 1; i <= 12; ++i)
        recent.addFile(QStringLiteral("/f%1.vireo").arg(i));
    EXPECT_EQ(recent.count(), 12);
    // The menu count is capped at five while the list itself goes on growing.
    EXPECT_EQ(recent.shownCount(), 5);
    // Nine more make 21 additions, one over the limit, so f1 falls off and f2 becomes the last.
    for (int i = 13; i <= 21; ++i)
        recent.addFile(QStringLiteral("/f%1.vireo").arg(i));
    const QStringList files = recent.files();
    EXPECT_EQ(files.size(), 20);
    EXPECT_EQ(files.first(), "/f21.vireo");
    EXPECT_EQ(files.last(), "/f2.vireo") << "the oldest entry is dropped";
    // A new object over the same store, so it starts with the twenty entries and clear() empties
    // them for both. With nothing left the menu count is 0, not the cap of five.
    kfx::RecentFiles empty;
    empty.clear();
    EXPECT_EQ(empty.shownCount(), 0);
}

} // namespace
