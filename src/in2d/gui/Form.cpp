#include "in2d/gui/Form.h"

#include "in2d/Project.h"
#include "in2d/Settings.h"
#include "kfx/app/Settings.h"
#include "lo/Settings.h"
#include "ovk/Viewer.h"

#include <QAction>

namespace in2d {

Form::Form() {
    // The plane model's drawing sizes and displays, kept for later runs.
    in2d::Settings& plane = in2d::Settings::layerSettings();
    plane.setWaterUserPointIsDot(false);
    plane.writeWaterUserPointIsDot();
    plane.setWaterUserPointSize(0.01);
    plane.writeWaterUserPointSize();
    lo::Settings::layerSettings().setShowMoment(false);
    setTitle(kfx::Application::displayName());
}

Form::~Form() = default;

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
