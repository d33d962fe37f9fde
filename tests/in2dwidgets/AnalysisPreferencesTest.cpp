// The analysis preferences: the solve page shows the stored solve options and stores them only on
// OK (the animation threshold 0 when animation is declined or the field is cleared), with the
// framework's pages before it and the export page after it.

#include "DialogFixture.h"

#include "lo/gui/Preferences.h"
#include "lo/gui/PreferencesAnimationTab.h"
#include "so/ViewSettings.h"
#include "ult/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Drives one preferences dialog through load, edit, and OK or Cancel, and compares its widgets
// with what lands in the persistent store. State lives in two places: the QSettings store, and the
// singleton settings object that holds on to values once read. A test that writes to the store
// directly therefore has to empty the held values before it calls loadSettings, or the page may
// show the older ones. The fixture clears the held values and the run's view settings around each
// test, so no test inherits them from the one before.
class AnalysisPreferencesTest : public dialogtest::PlaneDialogTest {
protected:
    void SetUp() override {
        PlaneDialogTest::SetUp();
        forgetSolveOptions();
        so::ViewSettings::resetRun();
    }
    // Undoes SetUp in reverse order, with the base fixture torn down last. The settings object
    // outlives a single test, so values left in it would reach the next one.
    void TearDown() override {
        forgetSolveOptions();
        so::ViewSettings::resetRun();
        PlaneDialogTest::TearDown();
    }
    /// The values the settings object keeps once read, so that each case reads the store again.
    static void forgetSolveOptions() {
        ult::Settings::resetLayerSettings();
        ult::Settings* s = ult::Settings::instance();
        // A solve option that a test writes to the store needs its field in this list, because an
        // empty Variant is what makes the next read go back to the store.
        for (kfx::Variant* v : {&s->displayIterationInformationValue, &s->displayScalingInformationValue,
                                &s->animateAfterSolveValue, &s->animateAfterSolveThresholdValue,
                                &s->onSolveWarningDisplayLevelValue, &s->solveAnswerPrecisionValue})
            *v = kfx::Variant();
    }
    // Reads the store itself and bypasses the settings object, so a value merely held in memory
    // does not pass for a saved one. A key that was never written gives a null QVariant.
    static QVariant stored(const char* name) {
        return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(name)));
    }
    // Titles come in tab order, so comparing the list checks the order of the pages as well as
    // their presence.
    static QStringList tabTitles(const lo::Preferences& dialog) {
        QStringList titles;
        for (int i = 0; i < dialog.tabWidget->count(); ++i)
            titles << dialog.tabWidget->tabText(i);
        return titles;
    }
};

TEST_F(AnalysisPreferencesTest, ShowsTheStoredSolveOptionsBesideTheFrameworksPages) {
    lo::Preferences dialog;
    EXPECT_EQ(tabTitles(dialog), (QStringList{"General", "Units", "Startup", "Report", "Solve", "Export"}));
    // isHidden() is true for a child only when it was hidden explicitly, which makes it usable
    // here before the dialog is shown; isVisible() would be false for every child at this point.
    EXPECT_TRUE(dialog.newProjectCheckBox()->isHidden());
    EXPECT_TRUE(dialog.resetButton()->isHidden());
    EXPECT_TRUE(dialog.groupBoxCamera->isHidden());

    dialog.loadSettings();
    EXPECT_EQ(dialog.comboBoxWarningLevel->currentText(), "Warnings and errors only");
    EXPECT_EQ(dialog.precisionSpinBox->value(), 4);
    EXPECT_FALSE(dialog.checkBoxDisplayIteration->isChecked());
    EXPECT_FALSE(dialog.checkBoxDisplayScaling->isChecked());
    EXPECT_TRUE(dialog.radioButtonAnimate->isChecked());
    EXPECT_EQ(dialog.lineEditAnimateNodesNum->text(), "1000");
    EXPECT_TRUE(dialog.lineEditAnimateNodesNum->isEnabled());
    EXPECT_EQ(dialog.exportTab()->imageSizeEdit()->text(), "800");
    dialog.close();

    // What another run stored, shown as it was stored.
    QSettings& store = kfx::Settings::qSettings();
    store.setValue(kfx::Settings::key("onSolveWarningDisplayLevel"), 2);
    store.setValue(kfx::Settings::key("solveAnswerPrecision"), 7);
    store.setValue(kfx::Settings::key("displayScalingInformation"), true);
    store.setValue(kfx::Settings::key("animateAfterSolveThreshold"), 12000);
    // Has to stand between the writes above and the reload below: the first loadSettings has
    // already read these options, so precision could stay at 4 instead of becoming 7.
    forgetSolveOptions();
    dialog.loadSettings();
    EXPECT_EQ(dialog.comboBoxWarningLevel->currentIndex(), 2);
    EXPECT_EQ(dialog.precisionSpinBox->value(), 7);
    EXPECT_TRUE(dialog.checkBoxDisplayScaling->isChecked());
    EXPECT_EQ(dialog.lineEditAnimateNodesNum->text(), "12000");
    dialog.close();
}

TEST_F(AnalysisPreferencesTest, OkStoresTheSolvePageAndTheExportPageCancelStoresNothing) {
    // Stored as false beforehand so that finding true after OK proves that OK wrote it.
    kfx::Settings::qSettings().setValue(kfx::Settings::key("animateAfterSolve"), false);
    forgetSolveOptions();
    lo::Preferences dialog;
    dialog.loadSettings();
    dialog.comboBoxWarningLevel->setCurrentIndex(0);
    dialog.checkBoxDisplayIteration->setChecked(true);
    dialog.precisionSpinBox->setValue(6);
    dialog.exportTab()->nodesBox()->setChecked(true);
    dialog.cancelButton->click();
    // Null means the key is still absent, which is stricter than comparing with a default.
    // animateAfterSolve is left out because the test stored it itself.
    for (const char* key : {"onSolveWarningDisplayLevel", "displayIterationInformation",
                            "solveAnswerPrecision", "displayNodesInAnimation", "animateAfterSolveThreshold"})
        EXPECT_TRUE(stored(key).isNull()) << key;

    // Loading again refills the same dialog from the settings, so the abandoned 6 returns to 4.
    // The same edits are then repeated, leaving the button pressed as the only difference.
    dialog.loadSettings();
    EXPECT_EQ(dialog.precisionSpinBox->value(), 4);
    dialog.comboBoxWarningLevel->setCurrentIndex(0);
    dialog.checkBoxDisplayIteration->setChecked(true);
    dialog.precisionSpinBox->setValue(6);
    dialog.exportTab()->nodesBox()->setChecked(true);
    dialog.okButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(stored("onSolveWarningDisplayLevel").toInt(), 0);
    EXPECT_TRUE(stored("displayIterationInformation").toBool());
    EXPECT_FALSE(stored("displayScalingInformation").toBool());
    EXPECT_EQ(stored("solveAnswerPrecision").toInt(), 6);
    // The threshold was not edited: OK stores the 1000 that the field proposed, although Cancel
    // had left the key absent.
    EXPECT_EQ(stored("animateAfterSolveThreshold").toUInt(), 1000u);
    // Applying always switches the automatic animation on; the threshold decides.
    EXPECT_TRUE(stored("animateAfterSolve").toBool());
    EXPECT_EQ(stored("displayNodesInAnimation").toInt(), 1);
    // Nothing is forgotten between OK and this read, so the settings object itself must have moved
    // from 4 to 6 along with the store.
    EXPECT_EQ(ult::Settings::instance()->solveAnswerPrecision(), 6);
}

TEST_F(AnalysisPreferencesTest, DecliningAnimationOrClearingTheFieldStoresAThresholdOfZero) {
    const struct {
        const char* what;
        bool declineAnimation;
        const char* typed; // null: left as the choice wrote it
    } cases[] = {
        {"do not animate", true, nullptr},
        {"field cleared", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ends with 0 stored. Removing the key and then dropping the held value
        // lets each case start from the proposed threshold, with animation chosen.
        kfx::Settings::qSettings().remove(kfx::Settings::key("animateAfterSolveThreshold"));
        forgetSolveOptions();
        lo::Preferences dialog;
        dialog.loadSettings();
        if (c.declineAnimation)
            dialog.radioButtonDontAnimate->click();
        EXPECT_EQ(dialog.lineEditAnimateNodesNum->isEnabled(), !c.declineAnimation);
        if (c.typed)
            dialog.lineEditAnimateNodesNum->setText(QString::fromLatin1(c.typed));
        dialog.okButton->click();
        EXPECT_EQ(stored("animateAfterSolveThreshold").toUInt(), 0u);

        // The stored 0 alone has to bring back the declined state, since OK stores
        // animateAfterSolve as true even then.
        dialog.loadSettings();
        EXPECT_TRUE(dialog.radioButtonDontAnimate->isChecked());
        EXPECT_EQ(dialog.lineEditAnimateNodesNum->text(), "0");
        EXPECT_FALSE(dialog.lineEditAnimateNodesNum->isEnabled());

        // Choosing animation again proposes the usual threshold.
        dialog.radioButtonAnimate->click();
        EXPECT_EQ(dialog.lineEditAnimateNodesNum->text(), "1000");
        EXPECT_TRUE(dialog.lineEditAnimateNodesNum->isEnabled());
        dialog.close();
    }
}

} // namespace

namespace {

TEST_F(AnalysisPreferencesTest, TheConnectionColourChosenKeepsItsAlphaAndACancelKeepsTheColour) {
    lo::Preferences dialog;
    // Only the program's own language is offered, and it cannot be changed.
    dialog.loadSettings();
    ASSERT_EQ(dialog.comboBoxLanguage->count(), 1);
    EXPECT_EQ(dialog.comboBoxLanguage->currentText(), "English");
    EXPECT_FALSE(dialog.comboBoxLanguage->isEnabled());

    // The colour is packed as red, green, blue, alpha from the high byte down, so the alpha here
    // is 0x44. Choosing (200, 100, 50), which is C8 64 32 in hex, must give 0xC8643244: new colour
    // bytes, old alpha.
    kfx::Settings::qSettings().setValue(kfx::Settings::key("connectionColor"), 0x11223344u);
    const struct {
        bool accept;
        unsigned expected;
    } cases[] = {{true, 0xC8643244u}, {false, 0xC8643244u}};
    // The order matters: the cancelled pass starts from the colour stored by the accepted one,
    // hence the same expected value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept ? "chosen" : "cancelled");
        QColor shown;
        // Must be scheduled before connectionColor() is called, because the modal chooser holds up
        // that call; the timer fires inside the chooser's event loop and answers it.
        QTimer::singleShot(50, [&] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            shown = chooser->currentColor();
            chooser->setCurrentColor(QColor(200, 100, 50));
            c.accept ? chooser->accept() : chooser->reject();
        });
        dialog.connectionColor();
        EXPECT_EQ(lo::Preferences::connectionColour(), c.expected);
        EXPECT_EQ(stored("connectionColor").toUInt(), c.expected);
        if (!c.accept) {
            // QColor equality includes alpha, so the chooser reports an opaque colour here and not
            // the stored 0x44.
            EXPECT_EQ(shown, QColor(200, 100, 50)) << "the chooser opens on the colour in use";
        }
    }
}

} // namespace
