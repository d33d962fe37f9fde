/*
 * Switches groups of the main window's actions off when an operation starts and back on when it
 * ends, the mode choosing which groups. The constructor and the destructor each hold a switch over
 * that mode, so a change to a case in one has to be weighed against the same case in the other.
 * The end does not simply undo the start: after a solve it depends on whether the window reports a
 * solution.
 */
#include "kfx/app/InteractionModeGuard.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/selection/Selection.h"

namespace kfx {

namespace {
bool enable3dView(const Application* application) {
    Settings* settings = application ? application->settings() : nullptr;
    return settings && settings->enable3dView();
}

// Solved actions, and the 3D view actions when that view is enabled, go off whichever way the rest
// is switched.
void editingState(MainForm& form, bool enable, bool with3dView) {
    form.enableFileActions(enable);
    form.enableEditActions(enable);
    form.enableDrawingTools(enable);
    form.enableSolveActions(enable);
    form.enableSolvedActions(false);
    if (with3dView)
        form.enable3dViewActions(false);
}

void view3dState(MainForm& form, bool enable, bool with3dView) {
    if (!with3dView)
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

// Looked up at each call and not kept, so the destructor works on the window that exists when the
// operation ends.
MainForm* InteractionModeGuard::form() const { return application_ ? application_->currentForm() : nullptr; }

InteractionModeGuard::InteractionModeGuard(int mode, const QString& statusText)
    : InteractionModeGuard(Application::instance(), mode, statusText) {}

InteractionModeGuard::InteractionModeGuard(Application* application, int mode, const QString& statusText)
    : application_(application), mode_(mode), statusText_(statusText) {
    Messenger& messenger = Application::messenger();
    // Set before the window is looked at, so the cursor changes even without one; the whole-window
    // case takes it back below.
    messenger.setWaitCursor();
    MainForm* form = this->form();
    const bool with3dView = enable3dView(application_);
    switch (mode_) {
    case preview:
    case solve:
        if (form) {
            editingState(*form, false, with3dView);
            form->setSolvingState(true);
            form->enableSolvedActions(false);
            form->cancelDrawing();
            form->enableReportAction(false);
        }
        // Nothing stays selected in the project the window shows while it is busy.
        if (Project* shown = application_ ? application_->project() : nullptr)
            shown->selection().clear();
        if (form && with3dView)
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
            editingState(*form, false, with3dView);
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
        // The whole-window mode gave its cursor back in the constructor; a second restore here
        // would be one too many. This comes before the window check, so the cursor is restored
        // without a window too.
        if (mode_ != wholeWindow)
            Application::messenger().restoreOverrideCursor();
        MainForm* form = this->form();
        if (!form)
            return;
        const bool with3dView = enable3dView(application_);
        form->showStatusMessage(QString(), 0);
        switch (mode_) {
        // Drawing tools, solve actions and the report action are left as the constructor set them,
        // off.
        case preview:
            form->setSolvingState(false);
            form->enableFileActions(true);
            form->enableEditActions(true);
            form->enableSolvedActions(true);
            break;
        case solve:
            form->setSolvingState(false);
            // With a solution the drawing tools stay off and reporting opens; without one, editing
            // and solving open again and the report action stays off.
            if (form->isSolved()) {
                view3dState(*form, true, with3dView);
                form->enableSolveActions(false);
                form->enableFileActions(true);
                form->enableReportAction(true);
                form->enableEditActions(true);
            } else {
                form->enableSolveActions(true);
                form->enableFileActions(true);
                form->enableDrawingTools(true);
                form->enableEditActions(true);
                view3dState(*form, false, with3dView);
            }
            break;
        case wholeWindow:
            switchWholeWindow(*form, true);
            break;
        default:
            editingState(*form, true, with3dView);
            break;
        }
        // Runs after the switch, so the explorers are updated with the actions already in their
        // final state.
        form->updateMainExplorers();
    } catch (...) {
    }
}

} // namespace kfx
