// The water table's preferences page: the values it shows and what it writes to the settings
// store (the radius read in the user's locale, and not at all when points are dots).

#include "DialogFixture.h"

#include "in2d/Settings.h"
#include "lo/gui/PreferencesAnimationTab.h"
#include "product/gui/Preferences.h"
#include "product/gui/PreferencesWaterTableTab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>

namespace {

// The default locale and the layer settings belong to the whole process, so the fixture puts both
// back; otherwise a German decimal comma or a changed point size would leak into whichever test
// runs next.
class PreferencesWaterTableTabTest : public productguitest::ProductDialogTest {
protected:
    void SetUp() override {
        ProductDialogTest::SetUp();
        in2d::Settings::resetLayerSettings();
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        in2d::Settings::resetLayerSettings();
        ProductDialogTest::TearDown();
    }
    // Reads the settings store itself instead of the settings object, so an invalid QVariant means
    // that the key was never written.
    static QVariant stored(const char* key) {
        return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(key)));
    }
};

TEST_F(PreferencesWaterTableTabTest, ShowsTheDefaultsWithTheRadiusOnlyForMarkers) {
    vireo::PreferencesWaterTableTab tab;
    tab.loadSettings();
    EXPECT_FALSE(tab.waterUserPointIsDot->isChecked());
    EXPECT_TRUE(tab.pointIsSphereRadioButton_3->isChecked());
    EXPECT_EQ(tab.lineEditPointRadius_2->text(), "1");
    EXPECT_TRUE(tab.lineEditPointRadius_2->isEnabled());
    EXPECT_TRUE(tab.snapToWaterTable->isChecked());
    // The radius field follows the radio buttons at once, with no need to apply or reload.
    tab.waterUserPointIsDot->setChecked(true);
    EXPECT_FALSE(tab.lineEditPointRadius_2->isEnabled());
    tab.pointIsSphereRadioButton_3->setChecked(true);
    EXPECT_TRUE(tab.lineEditPointRadius_2->isEnabled());
}

TEST_F(PreferencesWaterTableTabTest, ApplyWritesTheShownValuesToTheStore) {
    // The radius is given as text in the case's own locale: "2,5" under de_DE must be stored as
    // 2.5. In the last case points are dots, so the 9 must not be stored at all.
    const struct {
        const char* locale;
        bool dot;
        const char* radius;
        bool snap;
        double storedRadius; // -1: not written
    } cases[] = {
        {"de_DE", false, "2,5", false, 2.5},
        {"C", false, "0.75", true, 0.75},
        {"C", true, "9", true, -1.0},
    };
    for (const auto& c : cases) {
        // Each case needs an emptied store. Without the reset, the 0.75 written by the second case
        // would still be there when the third expects no radius.
        TearDown();
        SetUp();
        // Set after TearDown, which puts the C locale back, and before the tab is made, so that
        // showing and reading the radius both use the case's locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        vireo::PreferencesWaterTableTab tab;
        tab.loadSettings();
        (c.dot ? tab.waterUserPointIsDot : tab.pointIsSphereRadioButton_3)->setChecked(true);
        tab.lineEditPointRadius_2->setText(c.radius);
        tab.snapToWaterTable->setChecked(c.snap);
        tab.applySettings();
        EXPECT_EQ(stored("waterUserPointIsDot").toBool(), c.dot) << c.radius;
        EXPECT_EQ(stored("snapToWaterTable").toBool(), c.snap) << c.radius;
        if (c.storedRadius < 0) {
            // Validity is tested because a conversion to double would give 0 for a missing key and
            // hide the difference between "not written" and "written as 0".
            EXPECT_FALSE(stored("waterUserPointSize").isValid()) << c.radius;
        } else {
            EXPECT_DOUBLE_EQ(stored("waterUserPointSize").toDouble(), c.storedRadius) << c.radius;
            // The new radius must also be what the program reads through its settings object, not
            // just what lies in the store.
            EXPECT_DOUBLE_EQ(in2d::Settings::layerSettings().waterUserPointSize(), c.storedRadius);
        }
    }
}

TEST_F(PreferencesWaterTableTabTest, TheProductsPreferencesCarryTheTabAndApplyIt) {
    vireo::Preferences preferences;
    vireo::PreferencesWaterTableTab* tab = preferences.waterTableTab();
    ASSERT_NE(tab, nullptr);
    const int index = preferences.tabWidget->indexOf(tab);
    // indexOf gives -1 for a widget that is not a page, so this proves that the tab was really
    // added and not merely created.
    ASSERT_GE(index, 0);
    EXPECT_EQ(preferences.tabWidget->tabText(index), "Water Table");
    // The analysis layer's pages come with it, and OK applies them as well.
    EXPECT_GE(preferences.tabWidget->indexOf(preferences.solveTab()), 0);
    EXPECT_GE(preferences.tabWidget->indexOf(preferences.exportTab()), 0);
    // Loading comes before the edits, as it fills the controls from the store and would overwrite
    // them.
    preferences.loadSettings();
    EXPECT_TRUE(tab->snapToWaterTable->isChecked());
    tab->snapToWaterTable->setChecked(false);
    // A click is used here and on OK so that handlers tied to clicking run too, as they would for
    // a user.
    preferences.radioButtonDontAnimate->click();
    preferences.okButton->click();
    EXPECT_FALSE(stored("snapToWaterTable").toBool());
    // Choosing not to animate is expected to read back as a threshold of 0.
    EXPECT_EQ(stored("animateAfterSolveThreshold").toUInt(), 0u);
    preferences.hide();
}

} // namespace
