#include "kfx/app/Settings.h"
#include "kfx/core/Diagnostic.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { kfx::Settings::qSettings().remove("defaultOptions"); }
    void TearDown() override { kfx::Settings::qSettings().remove("defaultOptions"); }
};

TEST_F(SettingsStore, UnitSystemIsUndefinedUntilLoaded) {
    kfx::Settings settings;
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
    EXPECT_FALSE(kfx::Settings::qSettings().value("defaultOptions/isImperialUnits").toBool());
}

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

TEST(Settings, OneObjectPerLevelAndOneStore) {
    kfx::Settings* core = kfx::Settings::instance();
    EXPECT_NE(core, nullptr);
    EXPECT_EQ(kfx::Settings::instance(), core);
    EXPECT_EQ(kfx::Settings::level(), "kfx");

    // A layer above registers its own settings and makes its level current.
    kfx::Settings layer;
    kfx::Settings::registerLevel("eng", &layer);
    kfx::Settings::setLevel("eng");
    EXPECT_EQ(kfx::Settings::instance(), &layer);
    kfx::Settings::setLevel("nothing");
    const int before = kfx::diagnosticCount();
    EXPECT_EQ(kfx::Settings::instance(), nullptr);
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    kfx::Settings::setLevel("kfx");
    kfx::Settings::registerLevel("eng", nullptr);
    EXPECT_EQ(kfx::Settings::instance(), core);

    EXPECT_EQ(&kfx::Settings::qSettings(), &kfx::Settings::qSettings());
    EXPECT_EQ(kfx::Settings::key("viewAll"), "/defaultOptions/viewAll");
}

} // namespace
