#include "in2d/gui/Form.h"

#include "in2d/Material.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/Settings.h"
#include "in2d/Zone.h"
#include "in2d/gui/DesignViewer.h"
#include "in2d/gui/DiagramsDialog.h"
#include "in2d/gui/MaterialExplorer.h"
#include "in2d/gui/PropertyEditor.h"
#include "in2d/gui/UnitWeightDlg.h"
#include "kfx/app/Settings.h"
#include "lo/Settings.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/Viewer.h"
#include "so/Annotation.h"
#include "so/ViewSettings.h"

#include <QAction>

namespace in2d {

Form::Form() {
    applyDrawingSizes();
    lo::Settings::layerSettings().setShowMoment(false);
    setTitle(kfx::Application::displayName());
}

Form::~Form() = default;

void Form::showDiagramsDialog(Material& material) {
    DiagramsDialog dialog(material);
    dialog.exec();
}

int Form::askUnitWeightCalculation(const QString& solid) {
    (void)solid;
    return in2d::askUnitWeightCalculation(mainWindow);
}

void Form::applyDrawingSizes() {
    // Lengths of symbols are fractions of the model's diagonal; line widths and point sizes are
    // clamped to what the viewer can draw.
    constexpr double pointSize = 0.01;
    const struct {
        const char* key;
        QVariant value;
    } sizes[] = {{"lineWidth", 0.01},          {"pointSize", pointSize},       {"pointDefaultRadius", 0.01},
                 {"nodeDefaultRadius", 0.005}, {"arrowCylinderRadius", 0.015}, {"arrowConeRadius", 0.06},
                 {"arrowConeHeight", 0.1},     {"arrowCylinderHeight", 0.5},   {"pointIsDot", false},
                 {"enable3dView", true}};
    for (const auto& size : sizes)
        so::ViewSettings::assignForRun(QLatin1String(size.key), size.value);
    if (kfx::Settings* settings = kfx::Settings::instance()) {
        settings->pointSizeValue = kfx::Variant(pointSize);
        settings->enable3dViewValue = kfx::Variant(true);
    }
    so::Arrow::updateAll();
    in2d::Settings& plane = in2d::Settings::layerSettings();
    plane.setWaterUserPointIsDot(false);
    plane.writeWaterUserPointIsDot();
    plane.setWaterUserPointSize(pointSize);
    plane.writeWaterUserPointSize();
}

ovk::FormViewer* Form::createViewer(int* argument) {
    (void)argument;
    return wrapDesignViewer(
        [](QWidget* parent, ovk::ViewerHost* host) { return new DesignViewer(parent, host); });
}

QObject* Form::createPropertyEditor() { return new PropertyEditor(mainWindow); }

lo::PhysicalDefinitionExplorer* Form::createPhysicalDefinitionExplorer() {
    auto* explorer = new MaterialExplorer(mainWindow, ovk::ObjectsViewer::IconsViewer, tr("Materials"), 1);
    explorer->setObjectName(tr("Material Explorer"));
    explorer->initialize({PhysicalDefinition::buildId()}, PhysicalDefinition::buildId(), nullptr);
    return explorer;
}

in2d::Project* Form::planeProject() { return dynamic_cast<in2d::Project*>(project()); }

void Form::setSolvedState() {
    lo::Form::setSolvedState();
    auto* facade = dynamic_cast<ovk::Viewer*>(viewer());
    kfx::Settings* settings = kfx::Settings::instance();
    if (facade && settings && settings->enable3dView() && facade->view3DAction() &&
        facade->view3DAction()->isChecked())
        facade->showSolution(true);
}

void Form::setUnsolvedState() {
    lo::Form::setUnsolvedState();
    if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer())) {
        facade->showSolution(false);
        facade->frontView();
        facade->setViewActionsEnabled(false);
    }
}

void Form::setShowTipDialog(bool doNotShowAgain) {
    in2d::Settings& plane = in2d::Settings::layerSettings();
    plane.setShowWaterViewTip(!doNotShowAgain);
    plane.writeShowWaterViewTip();
}

} // namespace in2d
