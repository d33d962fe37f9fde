// The small choice dialogs: a material's post-solve diagrams, the unit-weight rule of mixed
// zones, and the export page of the preferences.

#include "DialogFixture.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/Settings.h"
#include "in2d/gui/DiagramsDialog.h"
#include "in2d/gui/UnitWeightDlg.h"
#include "lo/gui/PreferencesAnimationTab.h"
#include "so/ViewSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// The settings these dialogs read and write outlast a single test, so both groups are reset before
// and after each one; a choice stored by one test would otherwise change what the next dialog
// opens with.
class PlaneChoiceDialogsTest : public dialogtest::PlaneDialogTest {
protected:
    void SetUp() override {
        // The base is set up first and taken down last, so both resets run while its fixture still
        // stands.
        PlaneDialogTest::SetUp();
        in2d::Settings::resetLayerSettings();
        so::ViewSettings::resetRun();
    }
    void TearDown() override {
        in2d::Settings::resetLayerSettings();
        so::ViewSettings::resetRun();
        PlaneDialogTest::TearDown();
    }
    /// The checked row of a column: 0 normal, 1 shear, 2 moment, 3 none.
    static int checkedRow(const in2d::DiagramsDialog& dialog, int column) {
        // Gives the first checked row. With none checked the result is -1, which matches no
        // expected row and so fails the comparison.
        for (int row = 0; row < 4; ++row)
            if (dialog.button(column, row)->isChecked())
                return row;
        return -1;
    }
};

// Rows 0 to 2 stand for the bits 1, 2 and 4, row 3 for no bit. A column can show one row, so a
// value with several bits is reduced to its highest when OK is pressed.
TEST_F(PlaneChoiceDialogsTest, DiagramsShowTheHighestBitAndOkStoresTheShownChoice) {
    const struct {
        const char* what;
        int click, solve;           // bits before
        int clickRow, solveRow;     // rows shown
        int clickAfter, solveAfter; // bits after OK
    } cases[] = {{"none", 0, 0, 3, 3, 0, 0},
                 {"normal and moment", 5, 2, 2, 1, 4, 2},
                 {"shear after click", 2, 0, 1, 3, 2, 0}};
    // In the second case the click value 5 is 1 + 4, normal and moment. The dialog shows row 2,
    // and ok() stores 4, so the normal bit is gone; the solve value 2 shows row 1 and stays 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        in2d::MaterialSoilNail nail;
        nail.setDiagramAfterClick(c.click);
        nail.setDiagramAfterSolve(c.solve);
        // The dialog takes its rows from the material's bits, so they are set beforehand. ok()
        // writes back into the same material, which therefore has to outlive the dialog.
        in2d::DiagramsDialog dialog(nail);
        EXPECT_EQ(dialog.windowTitle(), "Post-Solve Display (Engineered Elements)");
        EXPECT_EQ(checkedRow(dialog, 0), c.clickRow);
        EXPECT_EQ(checkedRow(dialog, 1), c.solveRow);
        dialog.ok();
        EXPECT_EQ(nail.diagramAfterClick(), c.clickAfter);
        EXPECT_EQ(nail.diagramAfterSolve(), c.solveAfter);
    }
}

TEST_F(PlaneChoiceDialogsTest, SoilMaterialsHaveNoMomentRowAndAFixedAfterSolveColumn) {
    in2d::MaterialMohrCoulomb soil(10, 30);
    // A value the dialog must leave alone, since the after-solve column of a soil cannot be
    // changed.
    soil.setDiagramAfterSolve(2);
    in2d::DiagramsDialog dialog(soil);
    EXPECT_EQ(dialog.windowTitle(), "Post-Solve Display (Solids)");
    // The label comes from the material's own name for the stress component, not from a fixed
    // word.
    EXPECT_EQ(dialog.rowLabel(0)->text(), soil.stressComponentName(1, true));
    // The dialog is never shown, so isVisible() would be false for all its widgets. isVisibleTo()
    // tells whether the row would appear if the dialog did.
    EXPECT_FALSE(dialog.rowLabel(2)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.button(1, 2)->isVisibleTo(&dialog));
    // Row 2 is left out because it is hidden altogether.
    for (int row : {0, 1, 3})
        EXPECT_FALSE(dialog.button(1, row)->isEnabled());
    EXPECT_TRUE(dialog.button(0, 0)->isEnabled());
    dialog.button(0, 0)->setChecked(true);
    // Cancel leaves the material at 0 but does not undo the tick, so ok() on the same dialog then
    // stores bit 1 for row 0.
    dialog.cancel();
    EXPECT_EQ(soil.diagramAfterClick(), 0);
    dialog.ok();
    EXPECT_EQ(soil.diagramAfterClick(), 1);
    // The locked column is not written back: the 2 set at the start is still there.
    EXPECT_EQ(soil.diagramAfterSolve(), 2);

    in2d::MaterialCutoff cutoff;
    in2d::DiagramsDialog cutoffDialog(cutoff);
    EXPECT_FALSE(cutoffDialog.button(1, 3)->isEnabled());
}

TEST_F(PlaneChoiceDialogsTest, TheUnitWeightQuestionStoresOkAndDeclinesAClosedWindow) {
    QSettings& store = kfx::Settings::qSettings();
    const QString key = kfx::Settings::key("unitWeightCalculationType");
    // 1, 2 and 3 stand for maximum, mean and minimum. Both 0 and the out-of-range 7 open on the
    // maximum, so a damaged setting still gives a usable choice.
    const struct {
        int stored;
        const char* shown;
    } opening[] = {{0, "maxValue"}, {1, "maxValue"}, {2, "meanValue"}, {3, "minValue"}, {7, "maxValue"}};
    for (const auto& c : opening) {
        in2d::Settings::resetLayerSettings();
        store.setValue(key, c.stored);
        in2d::UnitWeightDlg dialog;
        // Checking all three buttons, not just the expected one, also shows that the others are
        // off.
        for (QRadioButton* b : {dialog.maxButton(), dialog.meanButton(), dialog.minButton()})
            EXPECT_EQ(b->isChecked(), b->objectName() == c.shown) << c.stored;
    }

    // The question as the plane model's form asks it for a solve.
    const auto ask = [](std::function<void(in2d::UnitWeightDlg&)> answer) {
        // The question blocks in its own event loop, so the answer has to be queued before it is
        // asked. The timer fires once that loop runs and finds the dialog as the active modal
        // widget. The answer is captured by value because it runs later.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<in2d::UnitWeightDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        return in2d::askUnitWeightCalculation(nullptr);
    };
    in2d::Settings::resetLayerSettings();
    store.setValue(key, 0);
    // Closing the window is a refusal, not a choice: the result is 0 and the stored 0 stays,
    // although the maximum button was shown as checked.
    EXPECT_EQ(ask([](in2d::UnitWeightDlg& d) { d.close(); }), 0);
    EXPECT_EQ(store.value(key).toInt(), 0);
    EXPECT_EQ(ask([](in2d::UnitWeightDlg& d) {
                  d.minButton()->setChecked(true);
                  // Goes through the real button, found by its object name, so renaming btnOK
                  // breaks this test.
                  d.findChild<QPushButton*>("btnOK")->click();
              }),
              3);
    EXPECT_EQ(store.value(key).toInt(), 3);
}

TEST_F(PlaneChoiceDialogsTest, TheExportPageStoresItsChoicesAndRefusesAnUnusableWidth) {
    QSettings& store = kfx::Settings::qSettings();
    // Returns the raw variant, so a key that was never written (null) can be told from one written
    // as 0 or false.
    const auto stored = [&store](const char* name) { return store.value(kfx::Settings::key(name)); };
    // Starts as true so that the false read after applySettings() proves that the key was written.
    store.setValue(kfx::Settings::key("saveAllFrames"), true);
    lo::PreferencesAnimationTab tab;
    tab.readSettings();
    // The field shows 800 although no width is stored, as the null check further down confirms.
    EXPECT_EQ(tab.imageSizeEdit()->text(), "800");
    EXPECT_TRUE(tab.finalSolutionDeformed()->isChecked());
    for (QCheckBox* b : {tab.initialProject(), tab.nodesBox(), tab.interimSolution(), tab.finalSolution()})
        EXPECT_FALSE(b->isChecked());

    // Unchanged width: the other keys are written, the width is not.
    tab.nodesBox()->setChecked(true);
    tab.applySettings();
    EXPECT_EQ(stored("displayNodesInAnimation").toInt(), 1);
    EXPECT_FALSE(stored("saveAllFrames").toBool());
    // This box was not touched, yet its key is written too; the width alone is held back when
    // unchanged.
    EXPECT_FALSE(stored("includeFinalSolutionDeformedInAnimation").isNull());
    EXPECT_TRUE(stored("exportedImageWidth").isNull());
    EXPECT_TRUE(messages.boxes.isEmpty());

    // A changed width on a solved project: stored, with the warning once.
    project()->setLocked(true);
    tab.imageSizeEdit()->setText("1200");
    tab.applySettings();
    EXPECT_EQ(stored("exportedImageWidth").toInt(), 1200);
    EXPECT_EQ(messages.boxes,
              QStringList{"Changes to animation width will only be applied when you solve again."});
    // Unlocked again so that the solve warning stays out of the boxes counted below.
    project()->setLocked(false);

    // An unfinished entry is refused and the stored width stays.
    messages.boxes.clear();
    // An empty text and a width of 40 are both refused. Each brings up one message and puts the
    // stored 1200 back in the field, so the second pass starts from a valid entry.
    for (const char* typed : {"", "40"}) {
        tab.imageSizeEdit()->setText(QLatin1String(typed));
        tab.applySettings();
        EXPECT_EQ(stored("exportedImageWidth").toInt(), 1200) << typed;
        EXPECT_EQ(tab.imageSizeEdit()->text(), "1200");
    }
    EXPECT_EQ(messages.boxes.size(), 2);
}

} // namespace
