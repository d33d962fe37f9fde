// The plane-model dialogs as the window offers them: what the model asks of the window (its
// messenger and the layers' dialogs it implements) opens the window's dialogs while it stands and
// nothing after, the materials dock lists the project's materials, and a pressure load goes on the
// solids picked in the window, into every scenario or the one chosen, as one undo step.

#include "WindowFixture.h"
#include "common/SolveWait.h"

#include "eng/PressureLoad.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PlaneDialogs.h"
#include "in2d/Zone.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "lo/DxfConverter.h"
#include "lo/LayoutDialogs.h"
#include "lo/Project.h"
#include "lo/gui/AddPressureDialog.h"
#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "ovk/NLSlider.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/ViewWizardPage.h"
#include "product/gui/ScenarioManager.h"
#include "ult/LoadCase.h"
#include "ult/SolveFeedback.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

using productguitest::answerNextModal;
using productguitest::example;
using productguitest::Window;

// Each ask is paired with an answer armed beforehand, because a modal dialog holds the calling
// line until it closes. The answer runs from a timer inside the dialog's own event loop, notes the
// dialog's class and dismisses it. The second half destroys the window and asks again.
TEST_F(Window, WhatTheModelAsksOpensTheWindowsDialogsWhileItStands) {
    start({example("simpleGravityWall.vireo")});
    auto* project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(project, nullptr);
    // The `!boundary` and `!solid` guards keep the first zone of each kind, so later zones of the
    // same kind do not replace it.
    lo::Zone* boundary = nullptr;
    lo::Zone* solid = nullptr;
    for (kfx::Part* part : project->parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part)) {
            if (zone->is1D() && !boundary)
                boundary = zone;
            if (zone->is2D() && !solid)
                solid = zone;
        }
    in2d::PhysicalDefinition* soil = nullptr;
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        if (auto* entry = dynamic_cast<in2d::PhysicalDefinition*>(d);
            entry && !soil && dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material()))
            soil = entry;
    // Stops the test here if the example lacks one of the three, since the next line and the
    // lambdas below dereference them without a check.
    ASSERT_TRUE(boundary && solid && soil);
    auto* mohrCoulomb = dynamic_cast<in2d::MaterialMohrCoulomb*>(soil->material());
    const QString colourBefore = soil->colorString();
    // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so no null check follows,
    // unlike the pointer casts above.
    auto& feedback =
        const_cast<ult::SolveFeedback&>(dynamic_cast<const ult::SolveFeedback&>(form->solveFeedback()));

    // `dialog` is compared with the class name in the dialog's meta-object, so it has to carry the
    // namespace as well. The lambdas hold references to locals of this test and run only in the
    // loop below, while those locals exist.
    const struct {
        const char* dialog;
        std::function<void()> ask;
    } cases[] = {
        {"ovk::SupportDialog", [&] { boundary->editSupportType(kfx::String("Customized")); }},
        {"QColorDialog", [&] { soil->runChangeColor(); }},
        {"ovk::GridInterpolationDialog", [&] { mohrCoulomb->changeStrengthGrid(); }},
        {"in2d::DiagramsDialog", [&] { soil->material()->showDiagramsDialog(); }},
        {"lo::EditMaterialDialog",
         [&] { solid->showEditMaterialDialog(in2d::PhysicalDefinition::buildId(), 0, false); }},
        {"in2d::UnitWeightDlg", [&] { EXPECT_EQ(feedback.askUnitWeightCalculation("S1"), 0) << "closed"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        QString shown;
        // `shown` belongs to one pass of the loop and the timer's callback writes to it, so the
        // timer must be finished before the pass ends.
        const auto answered = answerNextModal([&shown](QWidget* modal) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        c.ask();
        // If no dialog came up, the timer is still waiting. Setting the flag afterwards makes it
        // stop at its next tick; otherwise it would answer the next case's dialog and write to a
        // string that no longer exists.
        EXPECT_TRUE(*answered);
        *answered = true;
        EXPECT_EQ(shown.toStdString(), c.dialog);
        // Objects released with deleteLater go only when their deletion event is delivered, and
        // the test body runs no event loop of its own between the cases. A null receiver delivers
        // those events for all objects, so no closed dialog waiting for deletion is carried into
        // the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(soil->colorString(), colourBefore) << "a cancelled colour dialog changes nothing";
    EXPECT_EQ(mohrCoulomb->ownSpatialValues(), nullptr) << "a cancelled grid dialog adds no grid";

    // An information box with plain details shows them as they are, as its detailed text.
    QString details;
    const auto answered = answerNextModal([&details](QWidget* modal) {
        // A modal of another type leaves `details` empty, and the comparison below then fails.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            details = box->detailedText();
        modal->close();
    });
    app->informationWithDetails("<p>Objects have been created.</p>", "Object: <b>S1</b> & co");
    EXPECT_TRUE(*answered);
    EXPECT_EQ(details, "Object: <b>S1</b> & co");

    // What a solve tells the user shows as what it is: a replaced setting as information, a
    // problem met as a warning.
    const struct {
        std::function<void()> tell;
        QMessageBox::Icon icon;
    } told[] = {
        {[&] { feedback.reportInformation("<p>A value of 1.0 will be used for this solve.</p>"); },
         QMessageBox::Information},
        {[&] { feedback.reportError("An unexpected problem has been encountered. "); }, QMessageBox::Warning},
    };
    for (const auto& t : told) {
        // Begins with an icon neither case expects, so a modal that is not a message box cannot
        // pass by accident.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        const auto seen = answerNextModal([&icon](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                icon = box->icon();
            modal->close();
        });
        t.tell();
        EXPECT_TRUE(*seen);
        EXPECT_EQ(icon, t.icon);
    }

    lo::PhysicalDefinitionExplorer* materials = form->physicalDefinitionExplorer();
    ASSERT_NE(materials, nullptr);
    // Updated explicitly because the row count is read straight afterwards, with no events
    // processed in between.
    materials->update();
    ASSERT_NE(materials->objectsViewer()->objectsModel(), nullptr);
    EXPECT_GT(materials->objectsViewer()->objectsModel()->rowCount(), 0);

    // Without the window the model's dialogs are no one's: none opens.
    form.reset();
    // The application is still alive here and only the window is gone, so the messenger can be
    // asked. No answer is armed for these calls: a colour dialog opened now would wait for a reply
    // that no timer gives.
    EXPECT_EQ(kfx::Application::messenger().layerDialogs<lo::LayoutDialogs>(), nullptr);
    EXPECT_EQ(kfx::Application::messenger().layerDialogs<in2d::PlaneDialogs>(), nullptr);
    EXPECT_FALSE(kfx::Application::messenger().chooseColor(kfx::Color(1, 2, 3, 255)).has_value());
}

// Adding a load takes two stages: the tip stays up while solids are picked, then Enter closes it
// and opens the pressure dialog on the selection. The project changes only on that dialog's OK.
TEST_F(Window, APressureLoadGoesOnTheSolidsPickedInTheWindow) {
    start({example("simpleGravityWall.vireo")});
    auto* project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(project, nullptr);
    lo::Zone* solid = nullptr;
    for (kfx::Part* part : project->parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->is2D() && !solid)
            solid = zone;
    ASSERT_NE(solid, nullptr);

    lo::AddPressureToolTipDialog& tip = lo::AddPressureToolTipDialog::instance();
    form->addPressureLoad();
    ASSERT_TRUE(tip.isVisible());
    // The selection is cleared first so that the dialog's position text can be compared with the
    // ID of this one solid.
    kfx::shownSelection().clear();
    kfx::shownSelection().select(solid);
    form->callEnter();
    EXPECT_FALSE(tip.isVisible());
    lo::AddPressureDialog* dialog = form->pressureDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->positionText()->text(), solid->idString().toQString());

    const int before = kfx::shownHistory().undoCount();
    dialog->newButton()->setChecked(true);
    dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog->isVisible());
    // An assertion rather than an expectation, because the next line uses `before` as an index.
    // Undo texts count from 0: with 2 steps before, the new one is the third and its text is at
    // index 2.
    ASSERT_EQ(kfx::shownHistory().undoCount(), before + 1);
    EXPECT_EQ(kfx::shownHistory().undoText(before).toQString(), "Add Pressure Load");
    // Read from the form again, so that the checks look at the project the window shows after the
    // edit.
    project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(project->currentLoadCase(), nullptr)
        << "a project that was never solved gets its first scenario";
    int pressures = 0;
    for (eng::Load* load : project->currentLoadCase()->loads().elements())
        if (dynamic_cast<eng::PressureLoad*>(load))
            ++pressures;
    // One solid was picked, so one load is expected.
    EXPECT_EQ(pressures, 1);

    // Escape while nothing is being picked does nothing.
    form->callEsc();
    EXPECT_FALSE(tip.isVisible());
    kfx::shownSelection().clear();
}

/// The pressure loads of each scenario, in scenario order.
std::vector<int> pressuresByScenario(kfx::Project* shown) {
    // Scenarios are numbered from 1 and the vector from 0, so entry 0 belongs to Scenario 1. A
    // null project, or one of another type, ends the loop at once and gives an empty vector;
    // callers therefore check the size before indexing.
    std::vector<int> counts;
    auto* project = dynamic_cast<lo::Project*>(shown);
    for (int n = 1; project && n <= project->loadCaseCount(); ++n) {
        int pressures = 0;
        // The comparison adds 1 for a pressure load and 0 for any other kind. A scenario with
        // three pressure loads and one other load counts 3.
        for (eng::Load* load : project->loadCase(static_cast<unsigned>(n))->loads().elements())
            pressures += dynamic_cast<eng::PressureLoad*>(load) != nullptr;
        counts.push_back(pressures);
    }
    return counts;
}

// A design-code scenario never got a load added later: the dialog put it into the current
// scenario only, and no scenario tab stood over the view while editing to make another one
// current. The tabs stand there once the project has two scenarios; a surcharge is put into one
// of them or into all of them, and each scenario's solve sees the loads it holds.
TEST_F(Window, ASurchargeGoesIntoTheScenariosChosenAndEachScenarioSolvesWithItsOwn) {
    start({example("simpleGravityWall.vireo")});
    // The window is given a size and really shown because the test later clicks on a tab at its
    // position and checks that the tabs are visible.
    window()->resize(900, 700);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    auto* project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(project, nullptr);
    // Set once, before the first solve: the later results are compared with that solve to within
    // one part in a million, so the refinement must not change between them.
    project->setRefinement(150);

    // The design approach's two scenarios, made in the scenario manager.
    const auto managed = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::ViewWizardPage*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* page = dynamic_cast<vireo::ScenarioManager*>(dialog->page());
        ASSERT_NE(page, nullptr);
        page->form().multipleScenariosRadioButton->setChecked(true);
        // Selector columns are numbered from 1 like the scenarios, so column 1 sets Scenario 1.
        // The multiple-scenario button is checked before the selectors are used.
        for (const auto& [column, set] : {std::pair{1, "EC7 DA1/1"}, std::pair{2, "EC7 DA1/2"}})
            page->selector(column)->setCurrentIndex(page->selector(column)->findText(set));
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    form->viewScenarioManager();
    ASSERT_TRUE(*managed);
    project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_EQ(project->loadCaseNames(), (QStringList{"Scenario 1", "Scenario 2"}));
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->isVisible()) << "the tabs stand over the view while editing";

    // Solves, collects one value per scenario and unlocks again, so every call starts and ends
    // with an editable model. It returns a vector and therefore uses EXPECT throughout, as the
    // ASSERT macros work only in functions returning void.
    const auto solve = [this] {
        form->solve();
        EXPECT_TRUE(vireotest::waitForSolve(*form));
        // The values are read before the unlock: the window shows a solved copy until then, and
        // the unlock brings back the model as drawn.
        auto* solved = dynamic_cast<lo::Project*>(form->project());
        std::vector<double> factors;
        for (int n = 1; solved && n <= solved->loadCaseCount(); ++n)
            factors.push_back(solved->loadCase(static_cast<unsigned>(n))->solvedValue());
        EXPECT_TRUE(solved && solved->isLocked()) << "solved";
        // The question before unlocking would open a modal box that nothing here answers. The
        // switch is shared by the whole process, so it is put back straight after the trigger.
        kfx::Project::askBeforeUnlocking() = false;
        form->unlockAction->trigger();
        kfx::Project::askBeforeUnlocking() = true;
        EXPECT_FALSE(form->project()->isLocked());
        return factors;
    };
    const std::vector<double> bare = solve();
    ASSERT_EQ(bare.size(), 2u);
    // Both values serve below as divisors and as the base of a relative tolerance, so zero has to
    // be ruled out first.
    ASSERT_GT(bare[0], 0.0);
    ASSERT_GT(bare[1], 0.0);
    EXPECT_TRUE(tabs->isVisible()) << "and again once unlocked";

    // A click on the second tab makes Scenario 2 current while editing.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    project = dynamic_cast<lo::Project*>(form->project());
    // Tabs count from 0 and scenarios from 1: the tab at index 1 is Scenario 2.
    EXPECT_EQ(project->currentLoadCaseNumber(), 2);
    EXPECT_EQ(form->loadCaseSpin()->value(), 2);

    // A surcharge on every solid, for the scenario chosen in the pressure dialog.
    const auto surcharge = [this](const char* scenario, const char* says) {
        lo::AddPressureToolTipDialog& tip = lo::AddPressureToolTipDialog::instance();
        form->addPressureLoad();
        ASSERT_TRUE(tip.isVisible());
        QTest::mouseClick(tip.findChild<QPushButton*>("pushButtonAll"), Qt::LeftButton);
        form->callEnter();
        lo::AddPressureDialog* dialog = form->pressureDialog();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(dialog->scenarioBox()->isVisible());
        // The second call checks this as well, after the first chose "Scenario 2": the dialog
        // opens on all scenarios again and does not keep the last choice.
        EXPECT_EQ(dialog->scenarioBox()->currentText(), "All scenarios");
        dialog->scenarioBox()->setCurrentIndex(dialog->scenarioBox()->findText(scenario));
        EXPECT_EQ(dialog->scenarioLabel()->text(), says);
        // With a load already on offer it is reused; the name, magnitude and adequacy are filled
        // in only when there is none.
        if (dialog->existingBox()->count() > 0)
            dialog->existingButton()->setChecked(true);
        else {
            dialog->newButton()->setChecked(true);
            dialog->nameEdit()->setText("Surcharge");
            dialog->magnitudeEdit()->setText("20");
            dialog->adequacyBox()->setCurrentIndex(1); // a fixed load, not scaled by the adequacy
        }
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
        EXPECT_FALSE(dialog->isVisible());
        kfx::shownSelection().clear();
    };
    surcharge("Scenario 2", "Scenario 2 only: Scenario 1 does not get this load.");
    // Despite its name this holds pressure-load counts per scenario; `solids[1]` is the number put
    // into Scenario 2 and the measure for the later checks.
    const std::vector<int> solids = pressuresByScenario(form->project());
    ASSERT_EQ(solids.size(), 2u);
    ASSERT_GT(solids[1], 0);
    EXPECT_EQ(solids[0], 0) << "Scenario 1 does not get it";
    const std::vector<double> second = solve();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(second[0], bare[0], 1e-6 * bare[0]) << "Scenario 1 solves as before";
    // The change may go either way but must exceed one per cent: for a bare value of 2.0 the new
    // one must lie below 1.98 or above 2.02.
    EXPECT_GT(std::abs(second[1] / bare[1] - 1.0), 0.01) << "the surcharge acts in Scenario 2";

    // One undo takes the surcharge away; put into all scenarios it acts in both.
    const int steps = kfx::shownHistory().undoCount();
    ASSERT_GT(steps, 0);
    // A solve and an unlock came after the load was added, so this also shows that they put no
    // undo step on top of it.
    EXPECT_EQ(kfx::shownHistory().undoText(steps - 1).toQString(), "Add Pressure Load");
    form->undoAction->trigger();
    EXPECT_EQ(pressuresByScenario(form->project()), (std::vector<int>{0, 0}));
    surcharge("All scenarios", "Every scenario gets this load: Scenario 1, Scenario 2.");
    // Had one undo left loads behind, Scenario 2 would now hold more than `solids[1]`. With three
    // solids loaded the expected counts are 3 and 3.
    EXPECT_EQ(pressuresByScenario(form->project()), (std::vector<int>{solids[1], solids[1]}));
    const std::vector<double> both = solve();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_GT(std::abs(both[0] / bare[0] - 1.0), 0.01) << "the surcharge acts in Scenario 1 too";
    // Compared with the earlier surcharged result and not with the bare one, since Scenario 2
    // carries the same load in both solves.
    EXPECT_NEAR(both[1], second[1], 1e-6 * second[1]) << "Scenario 2 holds what it held before";
    // The loads of both scenarios went in as one step, so a single undo empties both.
    form->undoAction->trigger();
    EXPECT_EQ(pressuresByScenario(form->project()), (std::vector<int>{0, 0}));
}

} // namespace
