/*
 * Builds the form's set of QActions, wires them to command slots, and gives them their wording.
 * Creation and wording are separate passes: createActions makes each action with its icon, start
 * state and connections, while resetUi sets most of the visible texts and can run again to renew
 * them. The wording pass uses the actions without null checks, so the creation pass has to come
 * first. Commands travel from an action to a slot of the form, and news of the model travels back
 * from the shown-project object to slots that refresh undo, redo and the views.
 */
#include "kfx/app/ActionsStack.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "lic/AutoUpdate.h"
#include "ovk/Calculator.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"
#include "ovk/FormViewer.h"
#include "ovk/ModelViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/Output.h"
#include "ovk/ScenarioTabs.h"

#include <QAction>
#include <QApplication>

namespace ovk {

namespace {
/// An action owned by the form whose trigger runs a slot.
template <class Slot> QAction* formAction(Form* form, Slot slot) {
    // The form is the action's parent and deletes it. The connection is to triggered, so a click,
    // a shortcut or trigger() runs the slot, but setChecked() from code does not. Virtual slots
    // dispatch as usual: newProject is empty in Form, yet a derived form's override is what runs.
    // A slot without parameters simply drops the checked flag the signal carries.
    auto* action = new QAction(form);
    QObject::connect(action, &QAction::triggered, form, slot);
    return action;
}

/// The texts of one action; a shortcut text is translated before it becomes a key sequence.
void setActionTexts(QAction* action, const QString& text, const QString& shortcut, const QString& toolTip,
                    const QString& whatsThis) {
    action->setText(text);
    // An empty shortcut means "leave as is", not "remove". That is how F5 on solveAction and F1 on
    // helpAction, set once in createActions, survive each pass of resetUi.
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // Without a tool tip of its own an action shows one Qt derives from its text, with the
    // mnemonic and dots stripped: "&New..." gives "New".
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    if (!whatsThis.isEmpty())
        action->setWhatsThis(whatsThis);
}
} // namespace

// Meant to run once per form: nothing here checks for existing actions, so a second run would
// append five more recent-file entries and double the shown-project connections.
void Form::createActions() {
    newAction = formAction(this, &Form::newProject);
    newAction->setIcon(formIcon(FormIcon::NewProject));
    // openProject also has an overload taking a file name; the empty qOverload picks the one
    // without arguments.
    openAction = formAction(this, qOverload<>(&Form::openProject));
    openAction->setIcon(formIcon(FormIcon::OpenProject));
    saveAction = formAction(this, &Form::saveProject);
    saveAction->setIcon(formIcon(FormIcon::Save));
    saveAsAction = formAction(this, &Form::saveAsProject);
    closeAction = new QAction(this);
    // The result of closeProject is ignored here; in Form itself it just returns false, so a
    // derived form has to supply the closing.
    connect(closeAction, &QAction::triggered, this, [this] { closeProject(); });
    // The five entries start hidden and without text, and share one slot. Their order in
    // recentFileActions is the order of creation.
    for (int i = 0; i < 5; ++i) {
        QAction* recent = formAction(this, &Form::openRecentFile);
        recent->setVisible(false);
        recentFileActions.push_back(recent);
    }
    reinforcementAction = new QAction(this);
    reinforcementAction->setCheckable(true);
    // Connected to toggled rather than triggered, so a change of the check mark from code also
    // reaches updateReinforcement, with the new state as its argument.
    connect(reinforcementAction, &QAction::toggled, this, &Form::updateReinforcement);
    reportAction = formAction(this, &Form::reportView);
    reportAction->setEnabled(false);
    exitAction = formAction(this, &Form::exitApplication);
    backgroundAction = formAction(this, &Form::selectBackground);
    clearBackgroundAction = formAction(this, &Form::clearBackground);
    undoAction = formAction(this, &Form::undo);
    undoAction->setIcon(formIcon(FormIcon::Undo));
    // Undo and redo start disabled; updateUndoActions is connected further down to the signals
    // that report a change of history.
    undoAction->setEnabled(false);
    redoAction = formAction(this, &Form::redo);
    redoAction->setIcon(formIcon(FormIcon::Redo));
    redoAction->setEnabled(false);
    deleteAction = formAction(this, &Form::deleteSelected);
    deleteAction->setIcon(formIcon(FormIcon::Delete));
    previewNodesAction = formAction(this, &Form::previewNodesAct);
    // Made without formAction, so no slot is attached at this point. The action must exist before
    // enableSolveButton is called below.
    solveAction = new QAction(this);
    solveAction->setIcon(formIcon(FormIcon::Solve));
    solveAction->setShortcut(QKeySequence(Qt::Key_F5));
    enableSolveButton();
    diagnosticsAction = formAction(this, &Form::viewDiagnosticAct);
    unlockAction = new QAction(this);
    unlockAction->setIcon(formIcon(FormIcon::Unlock));
    unlockAction->setCheckable(true);
    unlockAction->setChecked(false);
    unlockAction->setEnabled(false);
    // On a click Qt changes the check mark first, so lockForm runs through toggled and refresh
    // follows through triggered, drawing the state lockForm left. When code calls setChecked with
    // a new value, lockForm runs alone, without the refresh.
    connect(unlockAction, &QAction::toggled, this, &Form::lockForm);
    connect(unlockAction, &QAction::triggered, this, &Form::refresh);
    hideAction = formAction(this, &Form::hideSelected);
    selectionLevelAction = formAction(this, &Form::selectLevel);
    filterAction = formAction(this, &Form::selectFilterType);
    viewLinesAction = formAction(this, &Form::viewLines);
    viewLinesAction->setIcon(formIcon(FormIcon::Lines));
    viewLinesAction->setCheckable(true);
    // The initial check mark also decides the wording: resetUi reads it and starts with "Hide
    // lines".
    viewLinesAction->setChecked(true);
    notepadAction = formAction(this, &Form::notepadRun);
    notepadAction->setIcon(formIcon(FormIcon::Notepad));
    calculatorAction = formAction(this, &Form::calcRun);
    calculatorAction->setIcon(formIcon(FormIcon::Calculator));
    paintAction = formAction(this, &Form::paintRun);
    paintAction->setIcon(formIcon(FormIcon::Paint));
    ieAction = formAction(this, &Form::IERun);
    firefoxAction = formAction(this, &Form::mozillaRun);
    // The accessories of another platform have no counterpart here; the calculator is the
    // program's own.
    for (QAction* tool : {notepadAction, paintAction, ieAction, firefoxAction})
        tool->setVisible(false);
    playAnimationAction = formAction(this, &Form::runCreateAnimation);
    playAnimationAction->setIcon(QIcon(formPixmap(FormIcon::Animation, 32)));
    // Checkable, but connected to triggered: resetting the check mark from code does not start
    // runCreateAnimation again.
    playAnimationAction->setCheckable(true);
    analysisOptionsAction = formAction(this, &Form::optionsAnalysis);
    preferencesAction = formAction(this, &Form::preferences);
    preferencesAction->setIcon(formIcon(FormIcon::Preferences));
    helpAction = formAction(this, &Form::help);
    helpAction->setIcon(formIcon(FormIcon::Help));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction = formAction(this, &Form::about);
    aboutAction->setIcon(formIcon(FormIcon::About));
    // The overload matters: triggered carries a bool, and checkUpdate(bool) would accept it,
    // taking the action's checked state for the availability of an update.
    checkUpdateAction = formAction(this, qOverload<>(&Form::checkUpdate));
    dxfImportAction = new QAction(this);
    // The lambda selects the overload that asks for a file and drops the name it returns.
    connect(dxfImportAction, &QAction::triggered, this, [this] { dxfImport(); });
    xmlImportAction = new QAction(this);
    connect(xmlImportAction, &QAction::triggered, this, [this] { xmlImport(); });
    dxfExportAction = formAction(this, &Form::dxfExport);
    lpVariablesAction = formAction(this, &Form::lpVariablesExportAct);
    imageAction = new QAction(this);
    // The image command forwards to the viewer's own action, so both share one implementation.
    // Asking for the viewer here creates it if it does not exist yet. A viewer that offers no such
    // action leaves imageAction unconnected.
    if (QAction* saveImage = viewer()->saveImageAction())
        connect(imageAction, &QAction::triggered, saveImage, &QAction::trigger);
    animationAction = formAction(this, &Form::exportAnimation);
    drawSettingsAction = formAction(this, &Form::showDrawSettingsDialog);
    drawSettingsAction->setText(tr("Settings..."));
    newScenarioAction = formAction(this, &Form::createNewLoadcase);
    newScenarioAction->setText(tr("Create New Scenario..."));

    // On macOS Qt moves actions into the application menu by guessing from their text unless a
    // role is set. "Settings..." would be taken for the preferences entry, so only
    // preferencesAction gets that role and the other two are pinned to their own menus with
    // NoRole.
    preferencesAction->setMenuRole(QAction::PreferencesRole);
    drawSettingsAction->setMenuRole(QAction::NoRole);
    analysisOptionsAction->setMenuRole(QAction::NoRole);

    // Undo and Redo follow the history of whichever project is shown.
    kfx::ShownProject& shown = kfx::shownProject();
    // Qt calls the slots of one signal in the order they were connected. After an undo or redo
    // that is updateUndoActions, then refresh, then markEdited, so reordering these lines changes
    // that sequence. A newly pushed action reaches markEdited without the refresh.
    connect(&shown, &kfx::ShownProject::historyChanged, this, &Form::updateUndoActions);
    connect(&shown, &kfx::ShownProject::undoFinished, this, &Form::updateUndoActions);
    connect(&shown, &kfx::ShownProject::redoFinished, this, &Form::updateUndoActions);
    connect(&shown, &kfx::ShownProject::undoFinished, this, &Form::refresh);
    connect(&shown, &kfx::ShownProject::redoFinished, this, &Form::refresh);
    connect(&shown, &kfx::ShownProject::actionPushed, this, &Form::markEdited);
    connect(&shown, &kfx::ShownProject::undoFinished, this, &Form::markEdited);
    connect(&shown, &kfx::ShownProject::redoFinished, this, &Form::markEdited);
    connect(&shown, &kfx::ShownProject::selectionChanged, this, &Form::updateAfterSelectionChanged);
    if (ScenarioTabs* tabs = viewer() ? scenarioTabs() : nullptr) {
        // The tab bar's request goes through newScenarioAction, so it ends in createNewLoadcase
        // just like the menu command.
        connect(tabs, &ScenarioTabs::createNewTab, newScenarioAction, &QAction::trigger);
        connect(tabs, &ScenarioTabs::currentTabChanged, this, &Form::currentTabChanged);
    }
}

// Companion objects are optional and skipped when null, but the main window and the actions must
// exist.
void Form::resetUi() {
    if (mainViewer_)
        mainViewer_->resetUi();
    mainWindow->resetUi();
    if (output_)
        output_->resetUi();
    // propertyEditor_ is held as a plain QObject, so the cast yields null when it is unset or is
    // no ModelViewer, and the loop passes over it.
    for (ModelViewer* view : {dynamic_cast<ModelViewer*>(propertyEditor_), primaryExplorer_,
                              secondaryExplorer_, extraModelViewer_})
        if (view)
            view->resetUi();
    if (calculator_)
        calculator_->retranslate();
    // The texts set below for undoAction and redoAction pass an empty tool tip, so they do not
    // overwrite tips already in place.
    updateUndoTips();
    if (magnificationSlider_) {
        magnificationSlider_->setToolTipText(tr("Magnify Displacements"));
        magnificationSlider_->setStatusTip(tr("Magnify displacements (for easier viewing) after solving"));
    }
    const QString name = kfx::Application::displayName();
    setActionTexts(newAction, tr("&New..."), tr("CTRL+N"), QString(),
                   tr("Click this button to create a <em>new</em> project."));
    setActionTexts(openAction, tr("&Open..."), tr("CTRL+O"), QString(),
                   tr("Click this button to <em>open</em> a saved project."));
    setActionTexts(saveAction, tr("&Save"), tr("CTRL+S"), QString(),
                   tr("Click this button to <em>save</em> the current project."));
    setActionTexts(saveAsAction, tr("Save &As..."), tr("CTRL+SHIFT+S"), QString(),
                   tr("Click this button to save the current project under a new filename."));
    setActionTexts(closeAction, tr("&Close"), QString(), QString(),
                   tr("Click this button to close the current project."));
    setActionTexts(reinforcementAction, tr("Show rein&forcement in PE"), QString(), QString(),
                   tr("Click this button show/hide reinforcement properties in PE."));
    setActionTexts(reportAction, tr("Re&port..."), QString(), QString(),
                   tr("Click this button to get a report for current project."));
    setActionTexts(exitAction, tr("E&xit"), tr("CTRL+Q"), QString(),
                   tr("Click this button to exit the program."));
    setActionTexts(backgroundAction, tr("Background"), QString(), tr("Select a background for the viewer."),
                   QString());
    setActionTexts(clearBackgroundAction, tr("Clear background"), QString(),
                   tr("Clear background for the viewer."), QString());
    setActionTexts(undoAction, tr("Undo"), tr("CTRL+Z"), QString(),
                   tr("Click this button to undo the last action."));
    setActionTexts(redoAction, tr("Redo"), tr("CTRL+Y"), QString(),
                   tr("Click this button to redo the last undone action."));
    setActionTexts(deleteAction, tr("Delete"), QString(), tr("Delete"),
                   tr("Click this button to delete the selected object(s)."));
    setActionTexts(previewNodesAction, tr("Preview Nodes"), QString(), tr("Preview Nodes"),
                   tr("Click this button to Preview the current problem nodes."));
    setActionTexts(solveAction, tr("Solve"), QString(), tr("Solve"),
                   tr("Click this button to solve the current problem."));
    setActionTexts(diagnosticsAction, tr("Diagnostics..."), QString(), tr("Diagnostics Dialog"),
                   tr("Click this button to view diagnostic information about the current problem."));
    setActionTexts(unlockAction, tr("Unlock"), QString(), tr("Unlock Project"),
                   tr("Select this to unlock the project and allow editing"));
    setActionTexts(hideAction, tr("Hide"), QString(), QString(),
                   tr("Click this button to hide the selected object(s)."));
    setActionTexts(selectionLevelAction, tr("Selection Level"), QString(), QString(), QString());
    setActionTexts(filterAction, tr("Filter..."), QString(), QString(), QString());
    // The text names what the next click does, not the present state: a checked action, with lines
    // shown, reads "Hide lines".
    const QString lines = viewLinesAction->isChecked() ? tr("Hide lines") : tr("Show lines");
    setActionTexts(viewLinesAction, lines, QString(), lines, QString());
    setActionTexts(notepadAction, tr("Notepad"), QString(), tr("Notepad"), tr("Launch Notepad."));
    setActionTexts(calculatorAction, tr("Calculator"), QString(), tr("Calculator"), tr("Launch Calculator."));
    setActionTexts(paintAction, tr("Paint"), QString(), tr("Paint"), tr("Launch Paint."));
    setActionTexts(ieAction, tr("Run IE"), QString(), QString(), QString());
    setActionTexts(firefoxAction, tr("Run Mozilla Firefox"), QString(), QString(), QString());
    setActionTexts(playAnimationAction, tr("Play Animation"), QString(), tr("Play Animation"),
                   tr("Play Animation"));
    // Replaces the icon createActions built from a single 32-pixel pixmap.
    playAnimationAction->setIcon(formIcon(FormIcon::Animation));
    setActionTexts(preferencesAction, tr("Preferences..."), QString(), tr("Preferences"),
                   tr("Customise %1 according to preference.").arg(name));
    setActionTexts(helpAction, tr("Help"), QString(), tr("Help"), tr("Enter the %1 help system.").arg(name));
    setActionTexts(aboutAction, tr("About"), QString(), tr("About"),
                   tr("About this version of %1.").arg(name));
    setActionTexts(checkUpdateAction, tr("Update"), QString(), QString(),
                   tr("Click this button to check for the latest release."));
    setActionTexts(dxfImportAction, tr("Geometry..."), QString(), tr("Import geometry from DXF"), QString());
    setActionTexts(xmlImportAction, tr("XML..."), QString(), tr("Import file from XML"), QString());
    setActionTexts(dxfExportAction, tr("Geometry..."), QString(), tr("Export geometry to DXF"), QString());
    setActionTexts(lpVariablesAction, tr("LPVariables..."), QString(), tr("Export LP variables to TXT"),
                   QString());
    setActionTexts(imageAction, tr("Image..."), QString(),
                   tr("Save an image of the current view of the model"), QString());
    setActionTexts(animationAction, tr("Animation..."), QString(),
                   tr("Save an animation of the failure mechanism of the model"), QString());
    updateRecentFiles();
}

} // namespace ovk
