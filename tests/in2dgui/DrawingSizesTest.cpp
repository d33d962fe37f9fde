// The plane model's symbol sizes: a load arrow is a few hundredths of the model's diagonal
// whatever the model's size, and the sizes are the running program's, not stored preferences.

#include "in2d/plane/PlaneFixture.h"

#include "in2d/Settings.h"
#include "in2d/gui/Form.h"
#include "kfx/app/Settings.h"
#include "so/Annotation.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <QSettings>

namespace {

// Drawing sizes and the settings store outlive a single test, so both are reset before and after
// each one; otherwise sizes applied by one test would reach the next.
class DrawingSizesTest : public planetest::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        kfx::Settings::qSettings().clear();
        so::ViewSettings::resetRun();
    }
    void TearDown() override {
        so::ViewSettings::resetRun();
        kfx::Settings::qSettings().clear();
        PlaneTest::TearDown();
    }
};

TEST_F(DrawingSizesTest, ArrowsAreASmallFractionOfTheModelWhateverItsSize) {
    // Applied once, while the test has drawn no rectangle yet: the arrows must follow the model's
    // later growth without a second call.
    in2d::Form::applyDrawingSizes();
    const struct { double width, height; } models[] = {{4, 3}, {40, 30}, {4000, 3000}};
    double x0 = 0;
    for (const auto& m : models) {
        SCOPED_TRACE(m.width);
        // Each model is added beside the ones before, so the diagonal is recomputed.
        rectangle(x0, 0, x0 + m.width, m.height);
        // The rectangles join edge to edge: the second runs from x = 4 to 44, so the model is then
        // 44 by 30.
        x0 += m.width;
        const double L = so::Project::shownCharacteristicLength();
        const so::ArrowSizes a = so::ArrowSizes::current(so::ViewSettings());
        // Dividing by L gives the same ratios for each model; the shaft's radius is a quarter of
        // the head's, 0.0105 / 4 = 0.002625.
        EXPECT_NEAR((a.head + a.shaft) / L, 0.035, 1e-9);
        EXPECT_NEAR(a.radius / L, 0.0105, 1e-9);
        EXPECT_NEAR(a.shaftRadius / L, 0.002625, 1e-9);
    }
}

TEST_F(DrawingSizesTest, SizesHoldForTheRunWhileTheStoredPreferencesStay) {
    // Stored before the sizes are applied, and unlike them, so that each value read below shows
    // whether it came from the store or the run.
    kfx::Settings::qSettings().setValue(kfx::Settings::key("arrowConeHeight"), 2.5);
    kfx::Settings::qSettings().setValue(kfx::Settings::key("pointSize"), 2.0);
    in2d::Form::applyDrawingSizes();
    const so::ViewSettings scene;
    // The fallbacks (0 and true) differ from the expected values, so a setting that is missing
    // fails too.
    EXPECT_DOUBLE_EQ(scene.number("arrowConeHeight", 0), 0.1);
    EXPECT_DOUBLE_EQ(scene.number("pointSize", 0), 0.01);
    EXPECT_FALSE(scene.flag("pointIsDot", true));
    EXPECT_DOUBLE_EQ(kfx::Settings::instance()->pointSize(), 0.01);
    QSettings& store = kfx::Settings::qSettings();
    EXPECT_DOUBLE_EQ(store.value(kfx::Settings::key("arrowConeHeight")).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(store.value(kfx::Settings::key("pointSize")).toDouble(), 2.0);
    // SetUp emptied the store and the test sets no water key, so this size was written since; an
    // absent one would read as 0.
    EXPECT_DOUBLE_EQ(store.value(kfx::Settings::key("waterUserPointSize")).toDouble(), 0.01);
    EXPECT_FALSE(store.value(kfx::Settings::key("waterUserPointIsDot")).toBool());
}

} // namespace
