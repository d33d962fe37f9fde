#include "kfx/app/RecentFiles.h"
#include "kfx/app/Settings.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

class RecentFilesStore : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Settings::resetStore();
        kfx::Settings::qSettings().clear();
    }
    void TearDown() override {
        kfx::Settings::qSettings().clear();
        kfx::Settings::resetStore();
    }
    static QStringList stored() {
        return kfx::Settings::qSettings()
            .value(QStringLiteral("/defaultOptions/physicalRecentFiles"))
            .toStringList();
    }
    static void storeList(const QStringList& list) {
        kfx::Settings::qSettings().setValue(QStringLiteral("/defaultOptions/physicalRecentFiles"), list);
    }
};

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
    EXPECT_EQ(recent.shownCount(), 5);
    for (int i = 13; i <= 21; ++i)
        recent.addFile(QStringLiteral("/f%1.vireo").arg(i));
    const QStringList files = recent.files();
    EXPECT_EQ(files.size(), 20);
    EXPECT_EQ(files.first(), "/f21.vireo");
    EXPECT_EQ(files.last(), "/f2.vireo") << "the oldest entry is dropped";
    kfx::RecentFiles empty;
    empty.clear();
    EXPECT_EQ(empty.shownCount(), 0);
}

} // namespace
