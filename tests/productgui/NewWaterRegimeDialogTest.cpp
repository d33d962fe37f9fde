// The new water regime dialog with a product project: the proposed name, the regime each kind
// builds from its own page as one undo step, the grid kind's "Set Grid", and the refusals.

#include "DialogFixture.h"

#include "common/MessengerScope.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPotential.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterObjectUnsaturated.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfxcore/Color.h"
#include "kfx/model/GridValues.h"
#include "ovk/NumericEditor.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

#include <functional>
#include <vector>

namespace {

using RegimeDialog = vireo::CreateNewWaterRegimeDialog;

// Both helpers look things up in whichever project is current at the time of the call, so the
// checks made after an undo see the state that the undo left behind.
class NewWaterRegimeDialogTest : public productguitest::ProductDialogTest {
protected:
    // Gives null when no regime has the name; the tests read that as "not created" or "undone".
    static in2d::WaterPhysicalDefinition* regime(const QString& name) {
        return in2d::WaterPhysicalDefinition::findByName(*current(), name);
    }
    static unsigned gridCount() { return current()->spatialValues.count(); }
};

/// The boxes recorded, and the window's grid dialog accepting the pressure grid it is given.
class GridWindow : public productguitest::RecordedBoxes {
public:
    // Returning the grid it was given stands for a user who accepts the values; the expectation on
    // the kind fails the test if the dialog asks for any grid other than a pressure grid.
    kfx::GridValues* editGrid(kfx::GridValues& grid, kfx::GridKind kind, bool) override {
        EXPECT_EQ(kind, kfx::GridKind::Pressure);
        ++opened;
        return &grid;
    }
    int opened = 0;
};

TEST_F(NewWaterRegimeDialogTest, TheProposedNameIsTheFirstFreeNumberAndTheFieldsStartAtTheirDefaults) {
    // The names are taken before the dialog is made, because the proposal is read straight after
    // construction: with 1 and 2 in use, 3 is the first one free.
    for (const char* taken : {"New Water Regime 1", "New Water Regime 2"}) {
        auto made = std::make_unique<in2d::WaterObjectAquiclude>();
        made->setName(taken);
        // The definition takes the water object over through the unique_ptr, while the definition
        // itself goes to the project as a raw pointer that the test does not delete.
        project->addDefaultPhysicalDefinition(new in2d::WaterPhysicalDefinition(std::move(made)));
    }
    RegimeDialog dialog;
    EXPECT_EQ(dialog.lineEditWaterName->text(), "New Water Regime 3");
    EXPECT_EQ(dialog.windowTitle(), "Create New Water Regime");
    // Nothing has been chosen in the type box yet, so this is the page the dialog opens on.
    EXPECT_EQ(dialog.stackedWidgetMaterialProperties->currentIndex(), RegimeDialog::ConstantPotential);
    EXPECT_DOUBLE_EQ(dialog.editor("lineEditGammaWFactor")->value(), 1.0);
    EXPECT_DOUBLE_EQ(dialog.editor("lineEditAFactor")->value(), 0.01);
    EXPECT_EQ(dialog.color(), QColor(215, 253, 253, 255));
}

TEST_F(NewWaterRegimeDialogTest, OkBuildsTheKindsRegimeFromItsOwnPageAsOneUndoStep) {
    using Check = std::function<void(const in2d::WaterObject&)>;
    // Each case holds the kind, the values to type by editor name, and a check on the object that
    // results. The first two also type into the other one's page: the 99 meant for constant
    // pressure must not turn up in a constant potential regime, which has to hold 4.5.
    const struct {
        int kind;
        std::vector<std::pair<const char*, double>> typed;
        Check check;
    } cases[] = {
        {RegimeDialog::ConstantPotential,
         {{"lineEditConstantPotential", 4.5},
          {"lineEditGammaWFactor", 0.5},
          {"lineEditConstantPressure", 99}},
         [](const in2d::WaterObject& w) {
             // A failed ASSERT leaves only this lambda, not the test. It keeps the lines below
             // from using a null pointer, and the loop then goes on with its remaining checks.
             auto* potential = dynamic_cast<const in2d::WaterObjectConstantPotential*>(&w);
             ASSERT_NE(potential, nullptr);
             EXPECT_DOUBLE_EQ(potential->potential(), 4.5);
             EXPECT_DOUBLE_EQ(potential->gammaWFactor(), 0.5);
         }},
        {RegimeDialog::ConstantPressure,
         {{"lineEditConstantPressure", -12}, {"lineEditConstantPotential", 7}},
         [](const in2d::WaterObject& w) {
             // A negative pressure has to come through with its sign: -12 typed is -12 stored, and
             // the 7 typed as a potential is ignored.
             auto* pressure = dynamic_cast<const in2d::WaterObjectConstantPressure*>(&w);
             ASSERT_NE(pressure, nullptr);
             EXPECT_DOUBLE_EQ(pressure->constantPressure(), -12.0);
         }},
        {RegimeDialog::Aquiclude,
         {},
         [](const in2d::WaterObject& w) {
             // This kind has no values to type, so the type of the object is all there is to
             // check.
             EXPECT_NE(dynamic_cast<const in2d::WaterObjectAquiclude*>(&w), nullptr);
         }},
        {RegimeDialog::Unsaturated,
         {{"lineEditWaterTableHeight", 3},
          {"lineEditCapillaryRiseHeight", 1.5},
          {"lineEditUnsatGammaWFactor", 0.9},
          {"lineEditAFactor", 0.2}},
         [](const in2d::WaterObject& w) {
             // The four numbers all differ, so two editors wired to each other's property would
             // show up, and 0.2 cannot be mistaken for the default A factor of 0.01.
             auto* unsaturated = dynamic_cast<const in2d::WaterObjectUnsaturated*>(&w);
             ASSERT_NE(unsaturated, nullptr);
             EXPECT_DOUBLE_EQ(unsaturated->waterTableHeight(), 3.0);
             EXPECT_DOUBLE_EQ(unsaturated->capillaryRiseHeight(), 1.5);
             EXPECT_DOUBLE_EQ(unsaturated->gammaWFactor(), 0.9);
             EXPECT_DOUBLE_EQ(unsaturated->aFactor(), 0.2);
         }},
    };
    for (const auto& c : cases) {
        // Running the fixture by hand gives each kind a fresh start, which the check for exactly
        // one undo step relies on. The count of definitions has to be taken after this, not
        // before.
        TearDown();
        SetUp();
        const unsigned before = project->defaultPhysicalDefinitions().count();
        RegimeDialog dialog;
        // The values go in before the kind is chosen, so switching the page afterwards must not
        // reset what the editors hold.
        for (const auto& [name, value] : c.typed)
            dialog.editor(name)->setValue(value, 2);
        dialog.typeComboBox->setCurrentIndex(c.kind);
        EXPECT_EQ(dialog.stackedWidgetMaterialProperties->currentIndex(), c.kind);
        dialog.lineEditWaterName->setText("Perched");
        // The slot is called directly and the dialog is never run modally, so its result is the
        // only sign that it was accepted.
        dialog.ok();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.kind;
        in2d::WaterPhysicalDefinition* made = regime("Perched");
        ASSERT_NE(made, nullptr) << c.kind;
        ASSERT_NE(made->waterObject(), nullptr);
        c.check(*made->waterObject());
        ASSERT_NE(made->color(), nullptr);
        // The colour was left alone, so the regime gets the one the dialog starts with.
        EXPECT_EQ(made->color()->toQColor(), QColor(215, 253, 253, 255));
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(lastUndoText(), "Create New Water Regime");
        // One undo has to take the regime away and bring the count back to where it was, which
        // shows that nothing was added outside the step.
        kfx::shownHistory().undo();
        EXPECT_EQ(regime("Perched"), nullptr) << c.kind;
        EXPECT_EQ(current()->defaultPhysicalDefinitions().count(), before);
    }
}

TEST_F(NewWaterRegimeDialogTest, AGridKindNeedsSetGridAndItsGridJoinsTheProjectOnlyWithTheRegime) {
    GridWindow window;
    // The window is declared before the scope and both before the dialogs, so the messenger
    // outlives every dialog that reports to it.
    const vireo::test::MessengerScope shown(window);
    const int& opened = window.opened;
    const unsigned gridsBefore = gridCount();
    {
        RegimeDialog dialog;
        dialog.typeComboBox->setCurrentIndex(RegimeDialog::InterpolatedGrid);
        // OK without a grid must give one box and no regime, and must leave the dialog usable,
        // since the same dialog goes on to set its grid.
        dialog.ok();
        ASSERT_EQ(window.boxes.size(), 1);
        EXPECT_EQ(window.boxes.last(),
                  "Grid values have not been set - please set the values using 'Set Grid'.");
        EXPECT_EQ(regime(dialog.lineEditWaterName->text()), nullptr);

        // A grid set and the dialog cancelled: the project keeps the grids it had.
        dialog.editGrid();
        EXPECT_EQ(opened, 1);
        ASSERT_NE(dialog.grid(), nullptr);
        dialog.cancel();
    }
    // Counted after the block, so the cancelled dialog has been destroyed as well and its grid
    // must not have stayed in the project.
    EXPECT_EQ(gridCount(), gridsBefore);

    RegimeDialog dialog;
    dialog.typeComboBox->setCurrentIndex(RegimeDialog::InterpolatedGrid);
    dialog.editGrid();
    dialog.editGrid(); // editing again keeps the same grid
    // Kept from before OK so that the pointers can be compared: the regime has to refer to this
    // very grid, not to a copy of it.
    kfx::GridValues* grid = dialog.grid();
    dialog.lineEditWaterName->setText("Measured");
    dialog.ok();
    auto* made = regime("Measured");
    ASSERT_NE(made, nullptr);
    auto* gridRegime = dynamic_cast<in2d::WaterObjectSpatialFunction*>(made->waterObject());
    ASSERT_NE(gridRegime, nullptr);
    EXPECT_EQ(gridRegime->spatialValues(), grid);
    // Set Grid was used twice, yet the project gains a single grid.
    EXPECT_EQ(gridCount(), gridsBefore + 1);
    // Grid and regime share one step, so a single undo removes both; with two steps the grid could
    // be left behind without its regime.
    EXPECT_EQ(undoSteps(), 1);
    kfx::shownHistory().undo();
    EXPECT_EQ(gridCount(), gridsBefore);
}

TEST_F(NewWaterRegimeDialogTest, ANameInUseIsRefusedAndTheDialogKeepsWhatWasTyped) {
    RegimeDialog dialog;
    dialog.lineEditWaterName->setText("Aquiclude");
    dialog.typeComboBox->setCurrentIndex(RegimeDialog::ConstantPressure);
    dialog.editor("lineEditConstantPressure")->setValue(8, 2);
    const unsigned before = project->defaultPhysicalDefinitions().count();
    dialog.ok();
    // The size is asserted first because last() must not be called on an empty list.
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes.last(), "The chosen water regime name is already being used - please amend.");
    // The refusal has to come before any change: no definition is added and no undo step is left.
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before);
    EXPECT_EQ(dialog.lineEditWaterName->text(), "Aquiclude");
    EXPECT_DOUBLE_EQ(dialog.editor("lineEditConstantPressure")->value(), 8.0);
    EXPECT_EQ(undoSteps(), 0);
    // An empty name is a name like another, as long as no regime has it.
    dialog.lineEditWaterName->clear();
    // The refused dialog is used again, so a refusal must not close it for good or block a later
    // OK.
    dialog.ok();
    EXPECT_NE(regime(QString()), nullptr);
}

} // namespace
