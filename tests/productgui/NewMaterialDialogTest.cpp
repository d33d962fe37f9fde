// The new material dialog with a product project: the starting values and the proposed name,
// the drainage and engineered-element presets, the material each type builds as one undo step,
// and the refusals (a name in use, a derived material without a parent, a project kept locked).

#include "DialogFixture.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "kfxcore/Color.h"
#include "ovk/NumericEditor.h"
#include "product/PhysicalDefinition.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/MaterialsStackWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using vireo::CreateNewMaterialDialog;
using Dialog = CreateNewMaterialDialog;

// Drives the dialog by setting its widgets and calling ok() directly, with no event loop of its
// own, then reads the result from the project, the undo history and the recorded message boxes.
// Most tests prepare the project first and build the dialog afterwards, because the proposed name
// and the enabled types are checked right after construction. field() reaches an input through the
// dialog's stack, entry() looks up what was built, and addSoil() puts materials in place without
// the dialog.
class NewMaterialDialogTest : public productguitest::ProductDialogTest {
protected:
    // The tests use the result without a null check, so the name must be that of an editor the
    // stack really has.
    static ovk::NumericEditor* field(const Dialog& dialog, const char* name) {
        return dialog.stack()->editor(name);
    }
    /// A material entry of the current project by name, or null.
    static vireo::PhysicalDefinition* entry(const QString& name) {
        // The lookup goes through current() on every call, so it also holds after an undo. The
        // cast gives null both for an unknown name and for a definition of another class.
        return dynamic_cast<vireo::PhysicalDefinition*>(current()->physicalDefinition(name));
    }
    // Adds straight to the project and leaves no undo step: tests that call this first still
    // expect a count of 1 after OK and 0 after a refusal. The material is named before it is
    // wrapped, and the entry is later found under that name. The project takes over the raw
    // pointer.
    void addSoil(const QString& name) {
        auto soil = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 30.0);
        soil->setName(name);
        project->addDefaultPhysicalDefinition(new vireo::PhysicalDefinition(std::move(soil)));
    }
};

TEST_F(NewMaterialDialogTest, OpensOnAnAlwaysUndrainedMohrCoulombWithTheFirstFreeName) {
    Dialog dialog;
    EXPECT_EQ(dialog.typeComboBox->currentIndex(), Dialog::MohrCoulomb);
    EXPECT_EQ(dialog.stack()->stackedWidgetMaterialProperties->currentIndex(), 0);
    EXPECT_EQ(dialog.lineEditSiolName->text(), "New Material 1");
    // The index is compared with the dialog's code, so the order of the items in the box must
    // match the values of the codes. The type box follows the same rule.
    EXPECT_EQ(dialog.stack()->drainageBehaviourComboBox->currentIndex(), Dialog::AlwaysUndrained);
    EXPECT_DOUBLE_EQ(field(dialog, "lineEditUndrainedShearStrength")->value(), 60.0);
    // The drained fields are empty, not 0. The text is checked because an empty field also reads
    // as 0, so value() could not tell the two apart.
    for (const char* drained : {"lineEditCohesion", "lineEditFrictionAngleBackfill"}) {
        EXPECT_TRUE(field(dialog, drained)->text().isEmpty()) << drained;
        EXPECT_FALSE(field(dialog, drained)->isEnabled()) << drained;
    }
    EXPECT_DOUBLE_EQ(field(dialog, "lineEditDryUnitWeight")->value(), 15.0);
    EXPECT_DOUBLE_EQ(field(dialog, "lineEditSaturatedUnitWeight")->value(), 20.0);
    // The expected text comes from the dialog's own drainageText, so this fixes which pair of
    // terms is shown and not the wording.
    EXPECT_EQ(dialog.stack()->drainageBehaviourLabel->text(), Dialog::drainageText("undrained", "undrained"));
    EXPECT_EQ(dialog.color(), QColor(85, 130, 70, 255));
    // The hidden engineered-element page already shows "Soil nail (rigid)".
    EXPECT_DOUBLE_EQ(field(dialog, "lineEditSlipFactor")->value(), 50.0);
    EXPECT_FALSE(field(dialog, "lineEditMomentFactor")->isEnabled());
}

// Gaps are filled: with just "New Material 2" taken the proposal is number 1, and with 1 and 2
// taken it is 3. A count of materials plus one would fail the gap case.
TEST_F(NewMaterialDialogTest, TheProposedNameIsTheFirstNumberNoMaterialBears) {
    const struct {
        QStringList taken;
        QString proposed;
    } cases[] = {
        {{}, "New Material 1"},
        {{"New Material 1", "New Material 2"}, "New Material 3"},
        {{"New Material 2"}, "New Material 1"},
    };
    for (const auto& c : cases) {
        // Gives every case a fresh project. The framework has already called SetUp before the body
        // and calls TearDown after it, so the order here keeps the calls paired. The dialog lives
        // inside the loop body and is gone before the next TearDown.
        TearDown();
        SetUp();
        for (const QString& name : c.taken)
            addSoil(name);
        // Built after the names are taken, since the proposal is read as soon as the dialog
        // exists.
        Dialog dialog;
        EXPECT_EQ(dialog.lineEditSiolName->text(), c.proposed) << c.taken.join(',').toStdString();
    }
}

// A choice that switches a field on also gives it a starting value (60 for the undrained strength,
// 0 and 20 for the drained pair), and one that switches it off empties it.
TEST_F(NewMaterialDialogTest, EachDrainageChoiceSetsTheStrengthFieldsAndTheAnalysisText) {
    const struct {
        int code;
        bool cuOn, drainedOn;
        const char* longTerm;
        const char* shortTerm;
    } cases[] = {
        {Dialog::AlwaysDrained, false, true, "drained", "drained"},
        {Dialog::DrainedUndrained, true, true, "drained", "undrained"},
        {Dialog::AlwaysUndrained, true, false, "undrained", "undrained"},
    };
    Dialog dialog;
    QComboBox* drainage = dialog.stack()->drainageBehaviourComboBox;
    for (const auto& c : cases) {
        // Start from another item, so that every case is a change of the box.
        drainage->setCurrentIndex((c.code + 1) % 3);
        // Neither 60 nor empty, so the checks below pass only if the choice itself rewrites the
        // field. Without it, a 60 left from an earlier case could hide a preset that was not
        // applied.
        field(dialog, "lineEditUndrainedShearStrength")->setValue(11, 2);
        drainage->setCurrentIndex(c.code);
        ovk::NumericEditor* cu = field(dialog, "lineEditUndrainedShearStrength");
        EXPECT_EQ(cu->isEnabled(), c.cuOn) << c.code;
        EXPECT_EQ(cu->text(), c.cuOn ? QString("60") : QString()) << c.code;
        for (const char* name : {"lineEditCohesion", "lineEditFrictionAngleBackfill"})
            EXPECT_EQ(field(dialog, name)->isEnabled(), c.drainedOn) << c.code << name;
        // Text is compared because "0" (drained strength in use) and an empty field (not in use)
        // have the same value.
        EXPECT_EQ(field(dialog, "lineEditCohesion")->text(), c.drainedOn ? QString("0") : QString());
        EXPECT_EQ(field(dialog, "lineEditFrictionAngleBackfill")->text(),
                  c.drainedOn ? QString("20") : QString());
        EXPECT_EQ(dialog.stack()->drainageBehaviourLabel->text(),
                  Dialog::drainageText(c.longTerm, c.shortTerm));
    }
}

// Unlike the drainage choices, a field switched off here keeps a number: "Soil nail (can yield)"
// shows a moment factor of 0 in a disabled field, and the rigid nail shows 1e30 in three of them.
// Values and enabled states are therefore checked separately. The flag "interaction" covers four
// fields, both slip and both bearing factors.
TEST_F(NewMaterialDialogTest, EachApplicationSetsTheElementFieldsAndItsDiagram) {
    // Stands for "no limit" in the table; the fields hold it as an ordinary number.
    constexpr double none = 1e30;
    const struct {
        const char* application;
        double tc, nc, mp, r, c;
        bool interaction, mpOn, rOn, cOn;
        int diagram;
    } cases[] = {
        {"Soil nail (rigid)", 50, 5, none, none, none, true, false, false, false, 1},
        {"Soil nail (can yield)", 50, 5, 0, 20, 20, true, false, true, true, 1},
        {"Sheet pile wall (can yield)", none, none, 100, none, none, false, true, false, false, 4},
        {"Geotextile", none, none, 0, 100, 0, false, false, true, false, 1},
        {"Other", 50, 5, 50, 50, 50, true, true, true, true, 0},
    };
    Dialog dialog;
    dialog.typeComboBox->setCurrentIndex(Dialog::EngineeredElement);
    QComboBox* box = dialog.stack()->comboBoxEngineeredElementApplication;
    for (const auto& c : cases) {
        box->setCurrentIndex(box->findText(c.application));
        // findText gives -1 for a text the box lacks, which would clear the selection. Stopping
        // here keeps a renamed application from showing up as a row of wrong numbers.
        ASSERT_EQ(box->currentText(), c.application);
        EXPECT_DOUBLE_EQ(field(dialog, "lineEditSlipFactor")->value(), c.tc) << c.application;
        EXPECT_DOUBLE_EQ(field(dialog, "lineEditBearingFactor")->value(), c.nc) << c.application;
        // The second slip factor is 0 in all five cases, also where the first is 50 or 1e30.
        EXPECT_DOUBLE_EQ(field(dialog, "lineEditSlipFactor2")->value(), 0.0) << c.application;
        for (const char* name :
             {"lineEditSlipFactor", "lineEditSlipFactor2", "lineEditBearingFactor", "lineEditBearingFactor2"})
            EXPECT_EQ(field(dialog, name)->isEnabled(), c.interaction) << c.application << name;
        EXPECT_DOUBLE_EQ(field(dialog, "lineEditMomentFactor")->value(), c.mp) << c.application;
        EXPECT_DOUBLE_EQ(field(dialog, "lineEditTensileLimit")->value(), c.r) << c.application;
        EXPECT_DOUBLE_EQ(field(dialog, "lineEditCompLimit")->value(), c.c) << c.application;
        EXPECT_EQ(field(dialog, "lineEditMomentFactor")->isEnabled(), c.mpOn) << c.application;
        EXPECT_EQ(field(dialog, "lineEditTensileLimit")->isEnabled(), c.rOn) << c.application;
        EXPECT_EQ(field(dialog, "lineEditCompLimit")->isEnabled(), c.cOn) << c.application;
        ASSERT_NE(dialog.workingMaterial(), nullptr);
        // The diagram belongs to the dialog's working material and not to a field of the page, so
        // it is read there, and the dialog's line must then show that material's own text.
        EXPECT_EQ(dialog.workingMaterial()->diagramAfterClick(), c.diagram) << c.application;
        EXPECT_EQ(dialog.lineEditDiagram->text(), dialog.workingMaterial()->diagramOptionsText());
    }
}

TEST_F(NewMaterialDialogTest, OkBuildsTheTypesMaterialFromItsPageAsOneUndoStep) {
    // Each type: fields to type (editor, value), then a check of the entry built.
    using Check = std::function<void(const in2d::Material&)>;
    // Values not listed under "typed" come from the dialog's presets, so a check covers both. For
    // the engineered element only the moment factor is typed, while 50, 5 and diagram 1 come from
    // "Soil nail (rigid)".
    const struct {
        int type;
        std::vector<std::pair<const char*, double>> typed;
        Check check;
    } cases[] = {
        {Dialog::MohrCoulomb,
         {{"lineEditUndrainedShearStrength", 45},
          {"lineEditDryUnitWeight", 17},
          {"lineEditSaturatedUnitWeight", 19}},
         [](const in2d::Material& m) {
             auto* soil = dynamic_cast<const in2d::MaterialMohrCoulomb*>(&m);
             // An ASSERT inside the lambda returns from the lambda alone; the loop below goes on
             // with its own checks.
             ASSERT_NE(soil, nullptr);
             EXPECT_DOUBLE_EQ(soil->undrainedCohesion(), 45.0);
             // The material stores the same code as the drainage box, so the two sets of values
             // must stay equal.
             EXPECT_EQ(soil->drainageBehaviour(), Dialog::AlwaysUndrained);
             // Empty drained fields read as 0.
             EXPECT_DOUBLE_EQ(soil->drainedCohesion(), 0.0);
             EXPECT_DOUBLE_EQ(soil->drainedPhi(), 0.0);
             EXPECT_DOUBLE_EQ(soil->unitWeight(), 17.0);
             EXPECT_DOUBLE_EQ(soil->storedSaturatedUnitWeight(), 19.0);
         }},
        {Dialog::Cutoff,
         {{"lineEditLimitingTensileStress", 3},
          {"lineEditLimitingCompressiveStress", 900},
          {"lineEditDryUnitWeightCutOff", 22}},
         [](const in2d::Material& m) {
             auto* cutoff = dynamic_cast<const in2d::MaterialCutoff*>(&m);
             ASSERT_NE(cutoff, nullptr);
             EXPECT_DOUBLE_EQ(cutoff->limitingTensileStress(), 3.0);
             EXPECT_DOUBLE_EQ(cutoff->limitingCompressiveStress(), 900.0);
             EXPECT_DOUBLE_EQ(cutoff->unitWeight(), 22.0);
         }},
        {Dialog::Rigid,
         {{"lineEditDryUnitWeightRigid", 24}, {"lineEditSaturatedUnitWeightRigid", 25}},
         [](const in2d::Material& m) {
             // The rigid type builds the base class itself. A dynamic_cast to it would succeed for
             // the derived materials too, so the exact type is compared.
             EXPECT_TRUE(typeid(m) == typeid(in2d::Material));
             EXPECT_DOUBLE_EQ(m.unitWeight(), 24.0);
             EXPECT_DOUBLE_EQ(m.storedSaturatedUnitWeight(), 25.0);
         }},
        {Dialog::EngineeredElement,
         {{"lineEditMomentFactor", 1e30}},
         [](const in2d::Material& m) {
             auto* element = dynamic_cast<const in2d::MaterialSoilNail*>(&m);
             ASSERT_NE(element, nullptr);
             EXPECT_DOUBLE_EQ(element->slipFactor(), 50.0);
             EXPECT_DOUBLE_EQ(element->bearingFactor(), 5.0);
             EXPECT_DOUBLE_EQ(element->mp(), 1e30);
             EXPECT_DOUBLE_EQ(element->unitWeight(), 0.0);
             EXPECT_EQ(element->diagramAfterClick(), 1);
             EXPECT_EQ(element->diagramAfterSolve(), 1);
         }},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const unsigned before = project->defaultPhysicalDefinitions().count();
        Dialog dialog;
        dialog.typeComboBox->setCurrentIndex(c.type);
        for (const auto& [name, value] : c.typed)
            field(dialog, name)->setValue(value, 2);
        dialog.lineEditSiolName->setText("Clay A");
        // Called directly instead of through exec(), so nothing blocks; result() still tells
        // whether the dialog was accepted.
        dialog.ok();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.type;
        vireo::PhysicalDefinition* made = entry("Clay A");
        ASSERT_NE(made, nullptr) << c.type;
        ASSERT_NE(made->material(), nullptr);
        c.check(*made->material());
        ASSERT_NE(made->color(), nullptr);
        EXPECT_EQ(made->color()->toQColor(), QColor(85, 130, 70, 255));
        EXPECT_EQ(undoSteps(), 1) << c.type;
        EXPECT_EQ(lastUndoText(), "Create New Material");
        // A single undo must take back the whole creation, which brings the count to its old value
        // and frees the name. The pointer "made" is not used past this line, because its
        // definition has left the project.
        kfx::shownHistory().undo();
        EXPECT_EQ(current()->defaultPhysicalDefinitions().count(), before) << c.type;
        EXPECT_EQ(entry("Clay A"), nullptr);
    }
}

// A derived material is also a MaterialMohrCoulomb; what sets it apart is the master, which must
// be the parent's entry itself. The multipliers 0.5 and 0.8 differ from each other and from the
// starting 0, so swapped or ignored fields would be noticed.
TEST_F(NewMaterialDialogTest, ADerivedMaterialTakesItsParentAndTheMultipliers) {
    addSoil("Parent Sand");
    Dialog dialog;
    dialog.typeComboBox->setCurrentIndex(Dialog::DerivedMohrCoulomb);
    QComboBox* parents = dialog.stack()->parentComboBox;
    parents->setCurrentIndex(parents->findText("Parent Sand"));
    field(dialog, "lineEditCohesionMultiplier")->setValue(0.5, 2);
    field(dialog, "lineEditTanphiMultiplier")->setValue(0.8, 2);
    dialog.lineEditSiolName->setText("Softened Sand");
    dialog.ok();
    vireo::PhysicalDefinition* made = entry("Softened Sand");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->master(), entry("Parent Sand"));
    auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(made->material());
    ASSERT_NE(soil, nullptr);
    EXPECT_DOUBLE_EQ(soil->cohesionMultiplier(), 0.5);
    EXPECT_DOUBLE_EQ(soil->tanPhiMultiplier(), 0.8);
    EXPECT_EQ(undoSteps(), 1);
}

// A derived material starts with both multipliers at 0, and every new material in the same green:
// both are the dialog's starting values, and the dialog says what they mean where they are set.
TEST_F(NewMaterialDialogTest, TheDerivedPageSaysWhatItsZeroMultipliersMeanAndTheColourWhereItStarts) {
    addSoil("Parent Sand");
    Dialog dialog;
    // isVisible() is true only when all ancestors are shown as well, so without this the note
    // would count as hidden even on its own page.
    dialog.show();
    dialog.typeComboBox->setCurrentIndex(Dialog::DerivedMohrCoulomb);
    EXPECT_DOUBLE_EQ(field(dialog, "lineEditCohesionMultiplier")->value(), 0.0);
    EXPECT_DOUBLE_EQ(field(dialog, "lineEditTanphiMultiplier")->value(), 0.0);
    QLabel* note = dialog.stack()->labelDerivedMultipliers;
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("at 0 it has no strength, at 1 the parent's"))
        << note->text().toStdString();
    dialog.typeComboBox->setCurrentIndex(Dialog::MohrCoulomb);
    EXPECT_FALSE(note->isVisible()) << "the note belongs to the derived page";

    EXPECT_EQ(dialog.color(), QColor(85, 130, 70, 255));
    // The casts give the button and the label one common type, which the braced list needs.
    for (QWidget* colour :
         {static_cast<QWidget*>(dialog.PushButtonColor), static_cast<QWidget*>(dialog.colorLabel)})
        EXPECT_TRUE(colour->toolTip().contains("Every new material starts in this green"))
            << colour->objectName().toStdString();
}

// A unit weight of 1518 typed in the dialog became 1000 without a word when editing ended, though
// a project holds unit weights up to 10^6. The fields take the project's ranges; a value outside
// its range, or a text that is no number, is kept as typed and refused on OK with the field and
// its range, the dialog left open.
TEST_F(NewMaterialDialogTest, RegressionAValueOutOfItsRangeIsRefusedByNameNotClamped) {
    addSoil("Parent Sand");
    const struct {
        int type;
        // The drained fields are disabled when the dialog opens, and a disabled widget discards
        // key events. Cases that type into them therefore switch to DrainedUndrained first.
        int drainage; // -1: as the dialog opens
        const char* editor;
        const char* typed;
        const char* refusal; // null: accepted
    } cases[] = {
        {Dialog::MohrCoulomb, -1, "lineEditDryUnitWeight", "1518", nullptr},
        {Dialog::MohrCoulomb, -1, "lineEditDryUnitWeight", "2000000", "from 0 to 1000000"},
        {Dialog::MohrCoulomb, -1, "lineEditSaturatedUnitWeight", "2000000", "from 0 to 1000000"},
        {Dialog::MohrCoulomb, Dialog::DrainedUndrained, "lineEditFrictionAngleBackfill", "95",
         "at least 0 and less than 90"},
        {Dialog::MohrCoulomb, Dialog::DrainedUndrained, "lineEditCohesion", "abc", "Drained cohesion"},
        {Dialog::MohrCoulomb, -1, "lineEditUndrainedShearStrength", "-5", "Undrained shear strength"},
        {Dialog::DerivedMohrCoulomb, -1, "lineEditCohesionMultiplier", "1.5", "from 0 to 1"},
        {Dialog::Rigid, -1, "lineEditDryUnitWeightRigid", "1518", nullptr},
        {Dialog::Cutoff, -1, "lineEditLimitingTensileStress", "-1", "imiting tensile stress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.editor) + " " + c.typed);
        TearDown();
        SetUp();
        // The derived type needs a Mohr-Coulomb parent; without one OK could refuse for that
        // reason and not for the multiplier. It is added before the count is taken, so it does not
        // look like a result of the dialog.
        addSoil("Parent Sand");
        const unsigned before = project->defaultPhysicalDefinitions().count();
        Dialog dialog;
        dialog.typeComboBox->setCurrentIndex(c.type);
        if (c.drainage >= 0)
            dialog.stack()->drainageBehaviourComboBox->setCurrentIndex(c.drainage);
        QLineEdit* edit = field(dialog, c.editor)->editor();
        // Fields can open with a value, such as 15 for the dry unit weight, and typed keys would
        // be added to that text.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Editing ends as Return or leaving the field ends it.
        QTest::keyClick(edit, Qt::Key_Return);
        // QLineEdit holds this signal back on Return when a validator finds the text unacceptable.
        // Sending it by hand makes sure that whatever reacts to the end of editing has run before
        // the text is compared.
        emit edit->editingFinished();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)) << "kept as typed";
        dialog.lineEditSiolName->setText("Typed");
        // Cleared right before OK, so the boxes counted below come from that call alone.
        messages.boxes.clear();
        dialog.ok();
        if (!c.refusal) {
            EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            vireo::PhysicalDefinition* made = entry("Typed");
            ASSERT_TRUE(made && made->material());
            // Both accepted cases type a dry unit weight, which is why this one comparison serves
            // them. An accepted case for another kind of field would need its own check.
            EXPECT_DOUBLE_EQ(made->material()->unitWeight(), QString::fromLatin1(c.typed).toDouble());
            continue;
        }
        ASSERT_EQ(messages.boxes.size(), 1);
        // The table holds fragments, and contains() minds upper and lower case; "imiting tensile
        // stress" leaves out its first letter so that either case matches.
        EXPECT_TRUE(messages.boxes.last().contains(QString::fromUtf8(c.refusal)))
            << messages.boxes.last().toStdString();
        EXPECT_TRUE(messages.boxes.last().contains(QString("\"%1\" is refused.").arg(c.typed)))
            << messages.boxes.last().toStdString();
        // A QDialog's result is Rejected from the start, so this shows that OK did not accept, not
        // that the dialog was closed.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before);
        EXPECT_EQ(entry("Typed"), nullptr);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)) << "the dialog keeps what was typed";
    }
}

TEST_F(NewMaterialDialogTest, RefusalsLeaveTheProjectAndTheDialogAsTheyWere) {
    addSoil("Taken");
    const unsigned before = project->defaultPhysicalDefinitions().count();
    Dialog dialog;
    dialog.lineEditSiolName->setText("Taken");
    dialog.ok();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes.last(), "The chosen material name is already being used - please amend.");
    EXPECT_EQ(dialog.lineEditSiolName->text(), "Taken");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // A solved project that the user keeps locked: nothing is added.
    dialog.lineEditSiolName->setText("Fresh");
    // The name is free by now, so the lock is the one obstacle left. It is set after the dialog
    // was built, which means that ok() has to look at the lock when it runs.
    project->setLocked(true);
    messages.buttonAnswer = 2; // "No"
    dialog.ok();
    EXPECT_TRUE(project->isLocked());
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(NewMaterialDialogTest, WithoutAMohrCoulombMaterialTheDerivedTypeCannotBeChosen) {
    // Iterates over a copy of the list, because the loop removes elements from the collection
    // itself. remove() hands the definition back and the loop deletes it; definitions of other
    // materials stay.
    for (eng::PhysicalDefinition* d :
         std::vector<eng::PhysicalDefinition*>(project->defaultPhysicalDefinitions().elements()))
        if (auto* soil = dynamic_cast<in2d::PhysicalDefinition*>(d);
            soil && dynamic_cast<in2d::MaterialMohrCoulomb*>(soil->material()))
            delete project->defaultPhysicalDefinitions().remove(d);
    Dialog dialog;
    // The enabled state belongs to the item in the box's model, and the type code serves as its
    // row.
    auto* model = qobject_cast<QStandardItemModel*>(dialog.typeComboBox->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(Dialog::DerivedMohrCoulomb)->isEnabled());
    // Chosen by code all the same: OK refuses with a message and adds nothing.
    const unsigned before = project->defaultPhysicalDefinitions().count();
    dialog.typeComboBox->setCurrentIndex(Dialog::DerivedMohrCoulomb);
    // setCurrentIndex accepts a disabled item, so greying it out is not enough and ok() has to
    // check for a parent itself. One message, an unchanged count and no undo step show that it
    // stopped before touching the project.
    dialog.ok();
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before);
    EXPECT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(undoSteps(), 0);
}

} // namespace
