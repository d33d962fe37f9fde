#include "kfx/app/InteractionModeGuard.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/selection/Selection.h"

namespace kfx {

namespace {
MainForm* interactionModeGuardCurrentForm() {
    return Application::exists() ? Application::instance()->currentForm() : nullptr;
}

bool enable3dView() {
    Settings* settings = Settings::instance();
    return settings && settings->enable3dView();
}

void editingState(MainForm& form, bool enable) {
    form.enableFileActions(enable);
    form.enableEditActions(enable);
    form.enableDrawingTools(enable);
    form.enableSolveActions(enable);
    form.enableSolvedActions(false);
    if (enable3dView())
        form.enable3dViewActions(false);
}

void view3dState(MainForm& form, bool enable) {
    if (!enable3dView())
        return;
    form.enable3dViewActions(enable);
    if (enable && form.is3dViewChecked())
        form.perspectiveView();
}

void switchWholeWindow(MainForm& form, bool enable) {
    form.enableFileActions(enable);
    form.enableEditActions(enable);
    form.enableSolveActions(enable);
    form.enableDrawingTools(enable);
    if (enable) {
        form.enableDeleteAction(true);
        form.enableReportAction(true);
    } else {
        form.enableReportAction(false);
        form.enableDeleteAction(false);
    }
}
} // namespace

InteractionModeGuard::InteractionModeGuard(int mode, const QString& statusText)
    : mode_(mode), statusText_(statusText) {
    Messenger& messenger = Application::messenger();
    messenger.setWaitCursor();
    MainForm* form = interactionModeGuardCurrentForm();
    switch (mode_) {
    case preview:
    case solve:
        if (form) {
            editingState(*form, false);
            form->setSolvingState(true);
            form->enableSolvedActions(false);
            form->cancelDrawing();
            form->enableReportAction(false);
        }
        // Nothing stays selected in the project the window shows while it is busy.
        if (Project* shown = Application::exists() ? Application::instance()->project() : nullptr)
            shown->selection().clear();
        if (form && enable3dView())
            form->enable3dViewActions(false);
        break;
    case wholeWindow:
        if (form)
            switchWholeWindow(*form, false);
        // The whole window is off: no wait cursor.
        messenger.restoreOverrideCursor();
        break;
    default:
        if (form)
            editingState(*form, false);
        break;
    }
    if (form) {
        form->showStatusMessage(statusText_, 0);
        form->updateMainExplorers();
    }
}

InteractionModeGuard::~InteractionModeGuard() {
    // Nothing may escape a destructor that also runs while an exception unwinds.
    try {
        if (mode_ != wholeWindow)
            Application::messenger().restoreOverrideCursor();
        MainForm* form = interactionModeGuardCurrentForm();
        if (!form)
            return;
        form->showStatusMessage(QString(), 0);
        switch (mode_) {
        case preview:
            form->setSolvingState(false);
            form->enableFileActions(true);
            form->enableEditActions(true);
            form->enableSolvedActions(true);
            break;
        case solve:
            form->setSolvingState(false);
            if (form->isSolved()) {
                view3dState(*form, true);
                form->enableSolveActions(false);
                form->enableFileActions(true);
                form->enableReportAction(true);
                form->enableEditActions(true);
            } else {
                form->enableSolveActions(true);
                form->enableFileActions(true);
                form->enableDrawingTools(true);
                form->enableEditActions(true);
                view3dState(*form, false);
            }
            break;
        case wholeWindow:
            switchWholeWindow(*form, true);
            break;
        default:
            editingState(*form, true);
            break;
        }
        form->updateMainExplorers();
    } catch (...) {
    }
}

} // namespace kfx
