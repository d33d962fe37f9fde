/*
 * Moves the main form between its states: editing, drawing, solved and locked. The enable
 * functions switch one group of actions apiece; setLockedState and setUnlockedState combine them
 * with the scenario tabs, the star on the solved tab and the magnification slider. Mode toggles
 * are passed on to the viewer, and the type filters to the shown selection. The load case spin box
 * holds the current scenario's number for the form: a tab change writes to it, updateLoadCaseRange
 * refills it from the project, and code that sets it quietly takes updateCurrentLoadCase off its
 * signal first and puts it back after.
 */
#include "eng/Project.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Solid.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/GeometryEditor.h"
#include "ovk/ModelViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/Preferences.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/ScenarioTabs.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace ovk {

// ---------------------------------------------------------------------------------------------
// The command groups

void Form::enableFileActions(bool b) {
    // Null entries are skipped, so a form that made just some of these actions can still call
    // this. The animation and lpVariables actions also belong to enableSolutionActions: whichever
    // of the two functions ran last decides their state.
    for (QAction* action : {newAction, openAction, saveAction, saveAsAction, dxfExportAction, dxfImportAction,
                            lpVariablesAction, closeAction, imageAction, animationAction, exitAction})
        if (action)
            action->setEnabled(b);
    // No null check here: the list must hold valid actions.
    for (QAction* action : recentFileActions)
        action->setEnabled(b);
    emit stateChanged();
}

// Switching off disables Undo and Redo directly, while switching on leaves the decision to
// updateUndoActions. Redo is touched under the test for Undo, so the two actions have to be
// created together.
void Form::enableEditActions(bool b) {
    if (b) {
        updateUndoActions();
    } else if (undoAction) {
        undoAction->setEnabled(false);
        redoAction->setEnabled(false);
    }
    if (auto* editor = qobject_cast<QWidget*>(propertyEditor_))
        editor->setEnabled(b);
    mainWindow->dragLockToolBar()->setEnabled(b);
    emit stateChanged();
}

// Without a viewer this returns before stateChanged, so listeners hear nothing.
void Form::enableDrawingTools(bool b) {
    if (!mainViewer_)
        return;
    for (QAction* action : mainViewer_->drawingActions())
        action->setEnabled(b);
    emit stateChanged();
}

void Form::enableSolveActions(bool b) {
    for (QAction* action : {solveAction, diagnosticsAction, previewNodesAction})
        if (action)
            action->setEnabled(b);
    emit stateChanged();
}

void Form::enableSolutionActions(bool b) {
    if (unlockAction)
        unlockAction->setEnabled(b);
    // Parked while the slider is still enabled, and just when switching off; switching on leaves
    // its position alone.
    if (!b)
        parkMagnificationSlider();
    if (magnificationSlider_)
        magnificationSlider_->setEnabled(b);
    for (QAction* action : {playAnimationAction, animationAction, lpVariablesAction})
        if (action)
            action->setEnabled(b);
    emit stateChanged();
}

// Without a project the action is disabled, whatever the caller asked for.
void Form::enableDelete(bool b) {
    if (deleteAction)
        deleteAction->setEnabled(project() ? b : false);
}

void Form::enableViewActions(bool b) {
    if (mainViewer_)
        mainViewer_->setViewActionsEnabled(b);
}

void Form::enableReport(bool b) {
    if (reportAction)
        reportAction->setEnabled(b);
}

// ---------------------------------------------------------------------------------------------
// Solved and unsolved

void Form::setLockedState() {
    // Checked means locked. The project is locked already, and update() below draws the viewer
    // anew: the toggle's lockForm would only do the same viewer update once more. The explorers
    // it would have refreshed are refreshed here.
    if (unlockAction && !unlockAction->isChecked()) {
        // The blocker lives to the end of this block, so the toggle's slots stay silent during the
        // explorer update as well.
        const QSignalBlocker quiet(unlockAction);
        unlockAction->setChecked(true);
        updateMainExplorers();
    }
    // Bit 2 of the mode shows the tabs on locking, and bit 1 keeps them on unlocking. Mode 2 shows
    // them here and hides them in setUnlockedState; mode 3 shows them here and leaves them up
    // afterwards.
    if (scenarioTabs_ && (ScenarioTabs::mode() & 2))
        scenarioTabs_->showTabs();
    // The mark of a stale solve goes; a solve running now marks its critical scenario's tab
    // itself, and locks the project as it ends, after that mark.
    if (!isRunningSolve())
        markSolvedTab(-1);
    update();
    enableSolutionActions(true);
    enableDelete(false);
}

// Whether a lock was showing is read before anything changes, because the unlock action is
// disabled further down and would then read as no lock. A form without that action counts as
// having shown one, so it gets the message.
void Form::setUnlockedState() {
    // Unlock is offered only while the window shows a locked project. Every project replaced or
    // deleted unlocks itself on the way out (an undo snapshot reopened in the shown one's place
    // does so at each Undo and Redo): the window is brought to the unlocked state then too, but
    // says "Unlocked." only when it showed a lock.
    const bool showedLock = !unlockAction || unlockAction->isEnabled();
    if (scenarioTabs_ && !(ScenarioTabs::mode() & 1))
        scenarioTabs_->hideTabs();
    markSolvedTab(-1);
    enableSolveActions(true);
    parkMagnificationSlider();
    if (magnificationSlider_)
        magnificationSlider_->setEnabled(false);
    // The same actions as in enableSolutionActions, set here without that function's stateChanged.
    // The signal at the end goes out once solvedFlag and the status label are settled.
    for (QAction* action : {playAnimationAction, animationAction, lpVariablesAction})
        if (action)
            action->setEnabled(false);
    if (unlockAction) {
        // Unlike in setLockedState, signals are not blocked: if the action was checked, slots on
        // its toggled signal run here.
        unlockAction->setChecked(false);
        unlockAction->setEnabled(false);
    }
    // This can enable the two actions but not disable them. With 3 steps to undo and 0 to redo,
    // Undo is switched on and Redo keeps the state it had.
    if (undoAction) {
        const kfx::ActionsStack& stack = kfx::shownHistory();
        if (stack.undoCount() > 0)
            undoAction->setEnabled(true);
        if (stack.redoCount() > 0)
            redoAction->setEnabled(true);
    }
    enableReport(false);
    solvedFlag = false;
    setStatusLabel(QString());
    if (showedLock)
        showStatusMessage(tr("Unlocked."), 5000);
    emit stateChanged();
}

// Takes a scenario number counted from 1; zero or less clears the mark and is stored as -1. The
// number is stored even without tabs, so updateLoadCaseRange can set the mark again later. With
// three tabs and n = 2, the tab at index 1 gets the star and the others lose theirs. The old star
// is removed before a new one is added, so repeated calls do not pile up stars.
void Form::markSolvedTab(int n) {
    solvedTab_ = n > 0 ? n : -1;
    if (!scenarioTabs_)
        return;
    for (int i = 0; i < scenarioTabs_->count(); ++i) {
        QString text = scenarioTabs_->tabText(i);
        if (text.endsWith(QLatin1Char('*')))
            text.chop(1);
        if (n == i + 1)
            text += QLatin1Char('*');
        scenarioTabs_->setTabText(i, text);
    }
}

void Form::resetLoadCase() { setCurrentLoadCase(1); }

void Form::resetAxisAction() {
    if (QAction* axis = mainViewer_ ? mainViewer_->action(QStringLiteral("Show Axis")) : nullptr)
        axis->setChecked(false);
}

void Form::startPage(bool) {
    if (kfx::Application::showStartUpDialogAtStart())
        showStartUpDialog();
}

void Form::cancelDrawing() {
    if (mainViewer_)
        mainViewer_->cancelDrawing();
}

// Expects solveAction to exist. The unique connection keeps a repeated call from making one click
// start two solves.
void Form::enableSolveButton() {
    solveConnection_ = connect(solveAction, &QAction::triggered, this, &Form::solve, Qt::UniqueConnection);
}

// ---------------------------------------------------------------------------------------------
// Mode toggles

void Form::enableDrag(bool b) {
    if (mainViewer_)
        mainViewer_->setDragEnabled(b);
}

// The shown selection keeps its own copy of the flag, so it is told even when there is no viewer.
void Form::enableTrack(bool b) {
    kfx::shownSelection().setTrack(b);
    if (mainViewer_)
        mainViewer_->setTrack(b);
}

void Form::enableOrtho(bool b) {
    if (mainViewer_)
        mainViewer_->setOrtho(b);
}

// Written to the stored settings, so the choice outlasts this run, unlike the grid's. That happens
// without a viewer too.
void Form::enableSnap(bool b) {
    if (mainViewer_)
        mainViewer_->setSnap(b);
    kfx::Settings::qSettings().setValue(kfx::Settings::key(QStringLiteral("snap")), b);
}

// A viewer without a grid answers false, and then nothing is recorded for the run.
void Form::enableGrid(bool b) {
    // The choice holds for this run only: each start begins from the stored value.
    if (mainViewer_ && mainViewer_->setGridShown(b))
        so::ViewSettings::assignForRun(QStringLiteral("showGrid"), b);
}

void Form::enableShowConstLn(bool b) {
    // Like the grid's, the choice holds for this run: a scene made later (a new project, a file
    // opened) starts from it, and the toggle is set from it again.
    so::Project* root = so::Project::of(project());
    if (!root)
        return;
    so::ViewSettings::assignForRun(QStringLiteral("showConstructionLines"), b);
    b ? root->showConstructionLines() : root->hideConstructionLines();
}

void Form::enableShowSpotlight(bool b) {
    if (mainViewer_)
        mainViewer_->showSpotlight(b);
}

// Applies where the settings offer the 3D view. The toggle is unchecked as well as disabled, and
// drawModeDeactivated just enables it again: the 3D view does not come back by itself after
// drawing.
void Form::drawModeActivated() {
    kfx::Settings* settings = kfx::Settings::instance();
    QAction* view3D = mainViewer_ ? mainViewer_->view3DAction() : nullptr;
    if (!settings || !settings->enable3dView() || !view3D)
        return;
    view3D->setChecked(false);
    view3D->setEnabled(false);
}

void Form::drawModeDeactivated() {
    kfx::Settings* settings = kfx::Settings::instance();
    QAction* view3D = mainViewer_ ? mainViewer_->view3DAction() : nullptr;
    if (settings && settings->enable3dView() && view3D)
        view3D->setEnabled(true);
}

// Tabs count from 0 and the spin box from 1, so tab 2 sets 3. The spin box signal stays connected
// here, so updateCurrentLoadCase runs, which setCurrentLoadCase avoids.
void Form::currentTabChanged(int index) {
    if (loadCaseSpin_)
        loadCaseSpin_->setValue(index + 1);
}

// The direction is set before the zoom, since what fits the window depends on where the camera
// looks from.
void Form::resetViewer() {
    viewer()->frontView();
    viewer()->zoomAll();
}

void Form::viewPreferencesReset() { kfx::shownSelection().clear(); }

Preferences* Form::createPreferences() { return new Preferences(mainWindow); }

// The dialog is made on first use and kept, but its settings are loaded on each call. The second
// test covers createPreferences returning null.
void Form::preferences() {
    if (!preferences_)
        preferences_ = createPreferences();
    if (preferences_)
        preferences_->loadSettings();
}

void Form::showDragAction(bool shown) { mainWindow->dragAction()->setVisible(shown); }
void Form::showTrackAction(bool shown) { mainWindow->trackAction()->setVisible(shown); }
void Form::showOrthoAction(bool shown) { mainWindow->orthoAction()->setVisible(shown); }
void Form::showSnapAction(bool shown) { mainWindow->snapAction()->setVisible(shown); }
void Form::setSnapChecked(bool checked) { mainWindow->snapAction()->setChecked(checked); }
bool Form::isVertexToolEnabled() { return mainViewer_ && mainViewer_->isVertexToolEnabled(); }
int Form::magnification() const { return magnificationSlider_ ? magnificationSlider_->value() : 0; }
void Form::setMagnification(int position) {
    if (magnificationSlider_)
        magnificationSlider_->setValue(position);
}
void Form::playAnimation() {
    if (playAnimationAction)
        playAnimationAction->trigger();
}

// ---------------------------------------------------------------------------------------------
// Selection, views and the load cases

void Form::showObject(kfx::Project* p) {
    // A null project is passed on too, which clears the main viewer's scene. The entries of
    // modelViewers_ are used without a check, so the list must hold live views.
    if (mainViewer_)
        mainViewer_->showProject(p);
    for (ModelViewer* view : modelViewers_)
        view->setProject(p);
}

// The signal and slot are matched by their text at run time: renaming either one still compiles
// but breaks the connection. Repeated calls leave a single connection, which one
// disconnectSelection removes.
void Form::connectSelection() {
    if (propertyEditor_)
        connect(&kfx::shownProject(), SIGNAL(selectionChanged()), propertyEditor_, SLOT(update()),
                Qt::UniqueConnection);
}

void Form::disconnectSelection() {
    if (propertyEditor_)
        disconnect(&kfx::shownProject(), SIGNAL(selectionChanged()), propertyEditor_, SLOT(update()));
}

void Form::disconnectedSelectionExplorers() {
    for (ModelViewer* viewer : {primaryExplorer_, secondaryExplorer_})
        if (auto* explorer = dynamic_cast<ProjectExplorer*>(viewer))
            explorer->disconnectSelection();
}

// Hidden explorers are passed over here, while disconnectedSelectionExplorers takes them as well.
// An explorer hidden between the two calls therefore stays disconnected.
void Form::connectedSelectionExplorers() {
    for (ModelViewer* viewer : {primaryExplorer_, secondaryExplorer_})
        if (auto* explorer = dynamic_cast<ProjectExplorer*>(viewer); explorer && explorer->isVisible())
            explorer->connectSelection();
}

void Form::clearSelectionInExplorers() {
    for (ModelViewer* viewer : {primaryExplorer_, secondaryExplorer_})
        if (auto* explorer = dynamic_cast<ProjectExplorer*>(viewer))
            explorer->clearSelection();
}

void Form::updateSelectionInExplorers() {
    for (ModelViewer* explorer : {primaryExplorer_, secondaryExplorer_})
        if (explorer && explorer->isVisible())
            explorer->update();
}

void Form::selectAnyType() { kfx::shownSelection().clearTypes(); }

// Switching a type on first turns off the all-types setting, then adds the type's filter.
// Switching one off just removes its filter and leaves the all-types setting as it is.
void Form::setTypeSelectable(const kfx::Id& id, bool selectable) {
    kfx::Selection::TypeFilter filter;
    filter.identity = id;
    kfx::Selection& selection = kfx::shownSelection();
    if (selectable) {
        selection.setAllTypes(false);
        selection.addType(filter);
    } else {
        selection.removeType(filter);
    }
}

void Form::setPointsSelectable(bool b) { setTypeSelectable(kfx::Point::buildId(), b); }
void Form::setLinesSelectable(bool b) { setTypeSelectable(kfx::Line::buildId(), b); }
void Form::setFacetsSelectable(bool b) { setTypeSelectable(kfx::Facet::buildId(), b); }
void Form::setSolidsSelectable(bool b) { setTypeSelectable(kfx::Solid::buildId(), b); }

// Hidden explorers are refreshed too, unlike in updateSelectionInExplorers. FullForm::closeProject
// depends on this to replace the objects of a deleted project.
void Form::updateMainExplorers() {
    for (ModelViewer* explorer : {primaryExplorer_, secondaryExplorer_})
        if (explorer)
            explorer->update();
    // The geometry editor reads its rows from the model again: what it showed may have moved.
    if (auto* coordinates = dynamic_cast<GeometryEditor*>(geometryEditor_))
        coordinates->reload();
    else if (geometryEditor_)
        geometryEditor_->update();
}

// Delete needs an unlocked project and a selection: two objects selected in a locked project leave
// it disabled. Without a project its state is not touched.
void Form::updateAfterSelectionChanged() {
    kfx::Project* p = project();
    if (!p)
        return;
    enableDelete(!p->isLocked() && !kfx::shownSelection().isEmpty());
}

void Form::updateLoadCaseRange() {
    if (!loadCaseSpin_)
        return;
    // Changing the maximum can itself change the value, so the slot is taken off before both and a
    // refresh does not pass for a user's choice. The early return comes before this line, which
    // keeps disconnect and connect paired.
    disconnect(loadCaseSpin_, qOverload<int>(&QSpinBox::valueChanged), this, &Form::updateCurrentLoadCase);
    auto* engineering = dynamic_cast<eng::Project*>(project());
    const int count = engineering ? static_cast<int>(engineering->loadCaseNames().size()) : 0;
    // The maximum comes before the value because a spin box cuts a value down to its range. With 3
    // load cases and current index 1, the maximum becomes 3 and the value 2; an index of -1 gives
    // 0, which is clamped to 1. Without load cases the maximum is 1.
    loadCaseSpin_->setMaximum(count > 0 ? count : 1);
    // The spin box and the tabs show the scenario the project has current, whatever they showed
    // before: an opened file or the scenario manager may have made another one current.
    if (count > 0)
        loadCaseSpin_->setValue(std::clamp(engineering->currentLoadCaseIndex() + 1, 1, count));
    // The star is part of the tab's text, so it is put back after updateTabs has worked on the
    // tabs. The tabs take an index from 0, hence the minus 1.
    if (scenarioTabs_) {
        scenarioTabs_->updateTabs(loadCaseSpin_->value() - 1);
        markSolvedTab(solvedTab_);
    }
    connect(loadCaseSpin_, qOverload<int>(&QSpinBox::valueChanged), this, &Form::updateCurrentLoadCase);
}

int Form::currentLoadCase() const { return loadCaseSpin_ ? loadCaseSpin_->value() : 1; }

// Just this one slot is silenced; other receivers of valueChanged still hear the change. A number
// outside the spin box's range is cut to its nearest end.
void Form::setCurrentLoadCase(int number) {
    if (!loadCaseSpin_)
        return;
    disconnect(loadCaseSpin_, qOverload<int>(&QSpinBox::valueChanged), this, &Form::updateCurrentLoadCase);
    loadCaseSpin_->setValue(number);
    connect(loadCaseSpin_, qOverload<int>(&QSpinBox::valueChanged), this, &Form::updateCurrentLoadCase);
}

void Form::updateCurrentLoadCase(int number) { (void)number; }

void Form::updateViewerView() { viewer()->updateView(); }

void Form::callEsc() { requestStop(); }

// Saving is refused during a solve, an unfinished drawing or a drag, when the model is between two
// states.
bool Form::canSave() { return !isRunningSolve() && !(mainViewer_ && mainViewer_->isDrawing()); }

void Form::updateRecentFiles() {
    if (recentFileActions.isEmpty())
        return;
    const kfx::RecentFiles recent;
    const int n = recent.shownCount();
    if (recentFilesSeparator)
        recentFilesSeparator->setVisible(n > 0);
    const QStringList files = recent.files();
    // The actions are a fixed pool, reused rather than created: with n = 3 the first three are
    // filled and shown, and the rest are hidden.
    for (int i = 0; i < recentFileActions.size(); ++i) {
        QAction* action = recentFileActions[i];
        if (i < n) {
            // The path is inserted last, so a percent sign followed by a digit in a file name is
            // not taken for a placeholder. Since the text holds a shortened path, the full one is
            // kept in the status tip and the action's data.
            action->setText(tr("&%1 %2").arg(i + 1).arg(shortenedPath(files[i])));
            action->setStatusTip(files[i]);
            action->setData(files[i]);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}

} // namespace ovk
