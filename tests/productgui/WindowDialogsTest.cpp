// The plane-model dialogs as the window offers them: the model's hooks lead to them while the
// window stands, the materials dock lists the project's materials, and a pressure load goes on
// the solids picked in the window as one undo step.

#include "WindowFixture.h"

#include "eng/PressureLoad.h"
#include "in2d/Material.h"
#include "in2d/Zone.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/selection/Selection.h"
#include "lo/DxfConverter.h"
#include "lo/Project.h"
#include "lo/gui/AddPressureDialog.h"
#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ult/LoadCase.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using productguitest::example;
using productguitest::Window;

TEST_F(Window, TheModelsDialogHooksLeadToTheWindowsDialogsWhileItStands) {
    start({example("simpleGravityWall.vireo")});
    EXPECT_TRUE(static_cast<bool>(lo::Zone::editMaterialDialog()));
    EXPECT_TRUE(static_cast<bool>(in2d::Material::diagramsDialog()));
    EXPECT_TRUE(static_cast<bool>(in2d::Zone::unitWeightQuestion()));
    lo::PhysicalDefinitionExplorer* materials = form->physicalDefinitionExplorer();
    ASSERT_NE(materials, nullptr);
    materials->update();
    ASSERT_NE(materials->objectsViewer()->objectsModel(), nullptr);
    EXPECT_GT(materials->objectsViewer()->objectsModel()->rowCount(), 0);
    form.reset();
    EXPECT_FALSE(static_cast<bool>(lo::Zone::editMaterialDialog()));
    EXPECT_FALSE(static_cast<bool>(in2d::Material::diagramsDialog()));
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
