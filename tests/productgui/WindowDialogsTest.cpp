// The plane-model dialogs as the window offers them: what the model asks of the window (its
// messenger and the layers' dialogs it implements) opens the window's dialogs while it stands and
// nothing after, the materials dock lists the project's materials, and a pressure load goes on the
// solids picked in the window as one undo step.

#include "WindowFixture.h"

#include "eng/PressureLoad.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PlaneDialogs.h"
#include "in2d/Zone.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Messenger.h"
#include "kfx/selection/Selection.h"
#include "lo/DxfConverter.h"
#include "lo/LayoutDialogs.h"
#include "lo/Project.h"
#include "lo/gui/AddPressureDialog.h"
#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ult/LoadCase.h"
#include "ult/SolveFeedback.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

using productguitest::answerNextModal;
using productguitest::example;
using productguitest::Window;

TEST_F(Window, WhatTheModelAsksOpensTheWindowsDialogsWhileItStands) {
    start({example("simpleGravityWall.vireo")});
    auto* project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(project, nullptr);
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
    ASSERT_TRUE(boundary && solid && soil);
    auto* mohrCoulomb = dynamic_cast<in2d::MaterialMohrCoulomb*>(soil->material());
    const QString colourBefore = soil->colorString();
    auto& feedback =
        const_cast<ult::SolveFeedback&>(dynamic_cast<const ult::SolveFeedback&>(form->solveFeedback()));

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
        const auto answered = answerNextModal([&shown](QWidget* modal) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        c.ask();
        EXPECT_TRUE(*answered);
        *answered = true;
        EXPECT_EQ(shown.toStdString(), c.dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(soil->colorString(), colourBefore) << "a cancelled colour dialog changes nothing";
    EXPECT_EQ(mohrCoulomb->ownSpatialValues(), nullptr) << "a cancelled grid dialog adds no grid";

    // An information box with plain details shows them as they are, as its detailed text.
    QString details;
    const auto answered = answerNextModal([&details](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            details = box->detailedText();
        modal->close();
    });
    app->informationWithDetails("<p>Objects have been created.</p>", "Object: <b>S1</b> & co");
    EXPECT_TRUE(*answered);
    EXPECT_EQ(details, "Object: <b>S1</b> & co");

    lo::PhysicalDefinitionExplorer* materials = form->physicalDefinitionExplorer();
    ASSERT_NE(materials, nullptr);
    materials->update();
    ASSERT_NE(materials->objectsViewer()->objectsModel(), nullptr);
    EXPECT_GT(materials->objectsViewer()->objectsModel()->rowCount(), 0);

    // Without the window the model's dialogs are no one's: none opens.
    form.reset();
    EXPECT_EQ(kfx::Application::messenger().layerDialogs<lo::LayoutDialogs>(), nullptr);
    EXPECT_EQ(kfx::Application::messenger().layerDialogs<in2d::PlaneDialogs>(), nullptr);
    EXPECT_FALSE(kfx::Application::messenger().chooseColor(kfx::Color(1, 2, 3, 255)).has_value());
}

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
    kfx::Selection::instance().clear();
    kfx::Selection::instance().select(solid);
    form->callEnter();
    EXPECT_FALSE(tip.isVisible());
    lo::AddPressureDialog* dialog = form->pressureDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->positionText()->text(), solid->idString().toQString());

    const int before = kfx::ActionsStack::instance().undoCount();
    dialog->newButton()->setChecked(true);
    dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(kfx::ActionsStack::instance().undoCount(), before + 1);
    EXPECT_EQ(kfx::ActionsStack::instance().undoText(before).toQString(), "Add Pressure Load");
    project = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(project->currentLoadCase(), nullptr)
        << "a project that was never solved gets its first scenario";
    int pressures = 0;
    for (eng::Load* load : project->currentLoadCase()->loads().elements())
        if (dynamic_cast<eng::PressureLoad*>(load))
            ++pressures;
    EXPECT_EQ(pressures, 1);

    // Escape while nothing is being picked does nothing.
    form->callEsc();
    EXPECT_FALSE(tip.isVisible());
    kfx::Selection::instance().clear();
}

} // namespace
