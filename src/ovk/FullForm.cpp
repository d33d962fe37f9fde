/*
 * Builds the full main window on top of the base form and guards the user's work when a project is
 * left. createToolBars has to run before createMenus, which lists the bars' show and hide toggles,
 * and resetUi then gives both their titles. Actions are shared between menus and bars, and the
 * viewer supplies its own by their texts. Leaving a project goes through maybeSave and then
 * closeProject, which puts a fresh project in place and switches the commands off; newProject
 * switches the editing ones on again. The report window is made once, in createDockWindows, and is
 * hidden and shown from then on.
 */
#include "ovk/FullForm.h"

#include "eng/Project.h"
#include "kfx/app/Project.h"
#include "kfx/app/ReportData.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/DiagnosticDialog.h"
#include "ovk/FileDialog.h"
#include "ovk/FormViewer.h"
#include "ovk/ModelViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/Output.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/SelectionFilterDialog.h"
#include "ult/DiagnosticMessages.h"
#include "ult/Project.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace ovk {

FullForm::FullForm() = default;

// The window is closed before it is deleted, so its close handling runs while the object is still
// whole.
FullForm::~FullForm() {
    if (reportWindow_) {
        reportWindow_->close();
        delete reportWindow_;
        reportWindow_ = nullptr;
    }
}

// The base call comes first, because the open and save dialogs are used below without a null
// check.
void FullForm::createDockWindows() {
    Form::createDockWindows();
    reportWindow_ = new ReportViewWindow(mainWindow);
    // For a display name of "App" and an extension of "abc" this gives "App files (*.abc)". Both
    // entries of the save dialog use the same extension, so the chosen entry, not the file's
    // ending, tells the compressed form from the plain one.
    const QString files = kfx::Application::displayName() + QStringLiteral(" files (*.") +
                          projectExtension() + QStringLiteral(")");
    openDialog_->setFilter(files);
    // The second entry writes the compressed form of the project file.
    saveDialog_->setFilter(files + QStringLiteral(";;") + kfx::Application::displayName() +
                           QStringLiteral(" compressed files (*.") + projectExtension() +
                           QStringLiteral(")"));
}

// A QMainWindow saves and restores the places of its tool bars by object name: the names must be
// unique, and changing one loses that bar's stored place.
QToolBar* FullForm::makeToolBar(const char* objectName) {
    auto* toolBar = new QToolBar(mainWindow);
    toolBar->setObjectName(QString::fromLatin1(objectName));
    return toolBar;
}

// An empty text stands for a separator, and a text the viewer has no action for is skipped. The
// list Click, Lasso, Rectangle and an empty entry gives three actions and a separator, or the
// separator alone when the viewer has none of them. The texts are lookup keys and must match the
// viewer's exactly, so they are not translated.
void FullForm::addViewerActions(QWidget* target, const QStringList& texts) {
    for (const QString& text : texts) {
        if (text.isEmpty()) {
            if (auto* menu = qobject_cast<QMenu*>(target))
                menu->addSeparator();
            else if (auto* bar = qobject_cast<QToolBar*>(target))
                bar->addSeparator();
        } else if (QAction* action = viewer()->action(text)) {
            target->addAction(action);
        }
    }
}

// The form's actions, the magnification slider and the load case spin box must exist before this
// runs, as they are placed without a check. The slider and the spin box become children of their
// bars.
void FullForm::createToolBars() {
    fileToolBar = makeToolBar("_fileTool");
    fileToolBar->addActions({newAction, openAction, saveAction});
    editToolBar = makeToolBar("_editTool");
    editToolBar->addActions({undoAction, redoAction});
    editToolBar->addSeparator();
    editToolBar->addAction(deleteAction);
    selectToolBar = makeToolBar("_selectTool");
    addViewerActions(selectToolBar,
                     {QStringLiteral("Click"), QStringLiteral("Lasso"), QStringLiteral("Rectangle"), {}});
    cursor1ToolBar = makeToolBar("_cursor1Tool");
    addViewerActions(cursor1ToolBar, {QStringLiteral("Click"),
                                      QStringLiteral("Lasso"),
                                      QStringLiteral("Rectangle"),
                                      {},
                                      QStringLiteral("Select"),
                                      QStringLiteral("Zoom"),
                                      QStringLiteral("Pan"),
                                      QStringLiteral("Rotate")});
    // This bar comes from the viewer and may be null, which is why it is tested wherever it is
    // used later.
    drawToolBar = viewer()->drawToolBar();
    cursor2ToolBar = makeToolBar("_cursor2Tool");
    addViewerActions(cursor2ToolBar, {QStringLiteral("Rotate"), QStringLiteral("Rotate About x"),
                                      QStringLiteral("Rotate About y"), QStringLiteral("Rotate About z")});
    analysisToolBar = makeToolBar("_analysisTool");
    analysisToolBar->addActions({solveAction, unlockAction});
    scaleToolBar = makeToolBar("_scaleTool");
    auto* delta = new QLabel(QStringLiteral("\u03b4 "), scaleToolBar);
    QFont deltaFont = delta->font();
    deltaFont.setPointSize(15);
    delta->setFont(deltaFont);
    // The action is kept because a widget inside a tool bar is shown and hidden through its
    // action, not through the widget itself.
    deltaLabelAction_ = scaleToolBar->addWidget(delta);
    scaleToolBar->addWidget(magnificationSlider_);
    // 12 is the top area (4) plus the bottom area (8): the horizontal slider cannot be docked at
    // the sides.
    scaleToolBar->setAllowedAreas(Qt::ToolBarAreas(12));
    zoomToolBar = makeToolBar("_zoomTool");
    addViewerActions(zoomToolBar,
                     {QStringLiteral("Zoom All"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Out")});
    view1ToolBar = makeToolBar("_view1Tool");
    view2ToolBar = makeToolBar("_view2Tool");
    addViewerActions(view2ToolBar,
                     {QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"),
                      QStringLiteral("Right"), QStringLiteral("Front"), QStringLiteral("Back")});
    propertiesToolBar = makeToolBar("_propertiesTool");
    loadCasesToolBar = makeToolBar("_loadCasesTool");
    loadCasesToolBar->addWidget(loadCaseSpin_);
    helpToolBar = makeToolBar("_helpTool");
    helpToolBar->addActions({helpAction, aboutAction});

    // Bars that share an area line up in the order they are added, so the order of these calls is
    // the order on screen.
    addToolBar(Qt::TopToolBarArea, fileToolBar);
    addToolBar(Qt::TopToolBarArea, editToolBar);
    addToolBar(Qt::LeftToolBarArea, cursor1ToolBar);
    if (drawToolBar) {
        addToolBar(Qt::LeftToolBarArea, drawToolBar);
        drawToolBar->show();
    }
    addToolBar(Qt::LeftToolBarArea, cursor2ToolBar);
    addToolBar(Qt::TopToolBarArea, analysisToolBar);
    addToolBar(Qt::TopToolBarArea, scaleToolBar);
    addToolBar(Qt::TopToolBarArea, zoomToolBar);
    addToolBar(Qt::TopToolBarArea, view1ToolBar);
    addToolBar(Qt::BottomToolBarArea, view2ToolBar);
    addToolBar(Qt::BottomToolBarArea, cursor2ToolBar);
    // Placed but hidden at first; the user can bring them up through their entries in the tool
    // bars menu.
    view2ToolBar->hide();
    cursor2ToolBar->hide();
    // The tool bars that are not placed keep their contents for derived forms.
    for (QToolBar* loose : {selectToolBar, propertiesToolBar, loadCasesToolBar})
        loose->hide();
}

// The help bar is created in createToolBars but placed here, so this must be called after it.
void FullForm::addHelpToolBar() {
    addToolBar(Qt::TopToolBarArea, helpToolBar);
    helpToolBar->hide();
}

// Menus are made without titles, which resetUi fills in from its table. The actions, the recent
// file actions and the tool bars must already exist.
void FullForm::createMenus() {
    QMenuBar* bar = menuBar();
    auto makeMenu = [this](const char* name) {
        auto* menu = new QMenu(mainWindow);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    fileMenu = makeMenu("fileMenu");
    editMenu = makeMenu("editMenu");
    selectMenu = makeMenu("selectMenu");
    viewMenu = makeMenu("viewMenu");
    toolsMenu = makeMenu("toolsMenu");
    analysisMenu = makeMenu("analysisMenu");
    helpMenu = makeMenu("helpMenu");
    debugMenu = makeMenu("debugMenu");
    drawMenu = viewer()->drawMenu();
    // An empty menu takes the place of a missing one, because the two loops below use drawMenu
    // without a check.
    if (!drawMenu)
        drawMenu = makeMenu("drawMenu");
    for (QMenu* menu :
         {fileMenu, editMenu, selectMenu, viewMenu, drawMenu, toolsMenu, analysisMenu, helpMenu, debugMenu})
        menu->setTearOffEnabled(true);
    // The debug menu is left out of this list: it is built and can be torn off, but it is not on
    // the menu bar.
    for (QMenu* menu :
         {fileMenu, editMenu, selectMenu, viewMenu, drawMenu, toolsMenu, analysisMenu, helpMenu})
        bar->addMenu(menu);

    fileMenu->addActions({newAction, openAction, closeAction});
    fileMenu->addSeparator();
    fileMenu->addActions({saveAction, saveAsAction});
    fileMenu->addSeparator();
    importMenu = fileMenu->addMenu(tr("Import..."));
    importMenu->addActions({dxfImportAction, xmlImportAction});
    exportMenu = fileMenu->addMenu(tr("Export..."));
    exportMenu->addActions({dxfExportAction, imageAction, animationAction, lpVariablesAction});
    // The separator is kept so that updateRecentFiles can hide it when there are no recent files.
    // The recent file actions are added once, here; later updates change just their text, data and
    // visibility.
    recentFilesSeparator = fileMenu->addSeparator();
    for (QAction* recent : recentFileActions)
        fileMenu->addAction(recent);
    fileMenu->addSeparator();
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);

    editMenu->addActions({undoAction, redoAction});
    editMenu->addSeparator();
    editMenu->addAction(deleteAction);
    // Undo and Redo keep their words; their tips name the step each would take and count the
    // steps left (updateUndoTips), in the menu as on the tool bar.
    editMenu->setToolTipsVisible(true);

    addViewerActions(selectMenu,
                     {QStringLiteral("Click"), QStringLiteral("Lasso"), QStringLiteral("Rectangle"), {}});
    selectMenu->addAction(filterAction);

    zoomMenu = viewMenu->addMenu(QString());
    addViewerActions(zoomMenu,
                     {QStringLiteral("Zoom All"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Out")});
    viewMenu->addSeparator();
    // The editors get an entry only if they really are dock widgets, since the entry is the dock's
    // own show and hide toggle. A null or other kind of editor fails the cast and is left out.
    if (auto* dock = qobject_cast<QDockWidget*>(propertyEditor_))
        viewMenu->addAction(dock->toggleViewAction());
    if (auto* dock = dynamic_cast<QDockWidget*>(geometryEditor_))
        viewMenu->addAction(dock->toggleViewAction());
    if (output_)
        viewMenu->addAction(output_->toggleViewAction());
    viewMenu->addSeparator();
    explorersMenu = viewMenu->addMenu(QString());
    toolBarsMenu = viewMenu->addMenu(QString());
    view3DMenu = viewMenu->addMenu(QString());
    addViewerActions(view3DMenu, {QStringLiteral("Top"),
                                  QStringLiteral("Bottom"),
                                  QStringLiteral("Left"),
                                  QStringLiteral("Right"),
                                  QStringLiteral("Front"),
                                  QStringLiteral("Back"),
                                  {},
                                  QStringLiteral("Show Global Axis"),
                                  QStringLiteral("Toggle Perspective")});
    // A bar's toggle action follows its visibility by itself, so the check marks need no upkeep.
    // The bars that createToolBars did not place have no entry here.
    for (QToolBar* toolBar :
         {fileToolBar, editToolBar, cursor1ToolBar, drawToolBar, cursor2ToolBar, analysisToolBar,
          scaleToolBar, zoomToolBar, view1ToolBar, view2ToolBar, helpToolBar})
        if (toolBar)
            toolBarsMenu->addAction(toolBar->toggleViewAction());

    analysisMenu->addActions({solveAction, unlockAction});
    analysisMenu->addSeparator();
    analysisMenu->addActions({playAnimationAction, reportAction});

    helpMenu->addAction(helpAction);
    helpMenu->addSeparator();
    helpMenu->addAction(checkUpdateAction);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAction);
}

// The base part runs in any case; the early return covers a call made before createMenus.
void FullForm::resetUi() {
    Form::resetUi();
    if (!fileMenu)
        return;
    // The table is built anew on each call and its titles are translated at that moment, so
    // another call after a language change renames the menus. The ampersand in a title marks its
    // shortcut letter; the window title, shown when a menu is torn off, goes without it.
    const struct {
        QMenu* menu;
        const char* title;
        const char* windowTitle;
    } menus[] = {
        {fileMenu, "&File", "File"},
        {editMenu, "&Edit", "Edit"},
        {selectMenu, "&Select", "Select"},
        {viewMenu, "&View", "View"},
        {toolsMenu, "&Tools", "Tools"},
        {drawMenu, "&Draw", "Draw"},
        {analysisMenu, "&Analysis", "Analysis"},
        {helpMenu, "&Help ", "Help"},
        {view3DMenu, "3D View", "3D View"},
        {toolBarsMenu, "Toolbars", "Toolbars"},
        {explorersMenu, "Explorers", "Explorers"},
        {zoomMenu, "Zoom", "Zoom"},
        {debugMenu, "&Debug", "Debug"},
    };
    for (const auto& m : menus) {
        if (!m.menu)
            continue;
        m.menu->setTitle(tr(m.title));
        m.menu->setWindowTitle(tr(m.windowTitle));
    }
    // A bar's window title is also the text of its toggle action, so this names the entries of the
    // tool bars menu as well. The viewer's draw bar is not in the table and keeps the title it
    // came with.
    const struct {
        QToolBar* toolBar;
        const char* title;
    } toolBars[] = {
        {fileToolBar, "File"},
        {editToolBar, "Edit"},
        {selectToolBar, "Select"},
        {cursor1ToolBar, "Cursor"},
        {cursor2ToolBar, "Rotate 3D"},
        {analysisToolBar, "Analysis"},
        {scaleToolBar, "Animation"},
        {zoomToolBar, "Zoom"},
        {view1ToolBar, "Show"},
        {view2ToolBar, "View 3D"},
        {propertiesToolBar, "Properties"},
        {loadCasesToolBar, "Scenarios"},
        {helpToolBar, "Help"},
    };
    for (const auto& t : toolBars)
        if (t.toolBar)
            t.toolBar->setWindowTitle(tr(t.title));
}

// Hiding and showing a bar makes the window lay it out again. Bars that are not visible are passed
// over, so those the user hid stay hidden; while the main window itself is hidden, nothing
// happens.
void FullForm::refreshToolBars() {
    for (QToolBar* toolBar :
         {fileToolBar, editToolBar, cursor1ToolBar, drawToolBar, cursor2ToolBar, analysisToolBar,
          scaleToolBar, zoomToolBar, view1ToolBar, view2ToolBar, cursor2ToolBar})
        if (toolBar && toolBar->isVisible()) {
            toolBar->hide();
            toolBar->show();
        }
}

void FullForm::selectFilterType() {
    // One filter dialog at a time, shown beside the window: a new one takes the open one's place.
    if (!mainWindow)
        return;
    // findChildren returns a list of its own, so deleting the dialogs during the loop does not
    // disturb it.
    for (SelectionFilterDialog* open :
         mainWindow->findChildren<SelectionFilterDialog*>(QString(), Qt::FindDirectChildrenOnly))
        delete open;
    // No pointer is kept: the dialog is not modal and deletes itself when closed, and the search
    // above finds it if it is still open.
    auto* dialog = new SelectionFilterDialog(mainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

bool FullForm::isReportWindowVisible() const { return reportWindow_ && reportWindow_->isVisible(); }

bool FullForm::isReportSaved() const { return reportWindow_ && reportWindow_->isSaved(); }

// The save comes before the hiding. The window is hidden rather than deleted, so reportView can
// fill and show it again.
void FullForm::closeReportWindow(bool save) {
    if (!reportWindow_)
        return;
    if (save)
        reportWindow_->saveAs();
    reportWindow_->hide();
}

// Closed before the base form's exit steps; the object itself is deleted in the destructor.
void FullForm::exitApplication() {
    if (reportWindow_)
        reportWindow_->close();
    Form::exitApplication();
}

bool FullForm::saveProjectFile(const QString& fileName, bool compress) {
    // A save writes the model as the user drew it (a save unlocks a solved project).
    leaveSolvedCopy();
    // The project is read after leaveSolvedCopy, so what is written is the one current at that
    // point. Without a project the answer is false, the same as for a failed write.
    kfx::Project* p = project();
    return p && p->save(fileName, compress);
}

namespace {
/// Whether closing the project would lose something of the user's: a model, or details typed for
/// it (a title other than a new project's, comments, tags, the location and references; the
/// engineer and the organization are the user's stored defaults, kept apart from any project).
bool holdsUserWork(const eng::Project& p) {
    // One filled field is enough: an empty project with a single tag counts as work, while one
    // titled "New Project" with the rest blank does not. The title is compared with the
    // untranslated text, which must stay the same as the title given to new projects.
    return !p.isEmpty() || p.title() != QLatin1String("New Project") || !p.comments().isEmpty() ||
           !p.tags().isEmpty() || !p.location().isEmpty() || !p.reference().isEmpty() ||
           !p.mapReference().isEmpty();
}
} // namespace

// True means the caller may go on and drop the project; false means it must stay. The solve is
// finished before the modified flags are read, so they describe the project's final state. Test,
// batch and execute runs go on without a question, as nobody may be there to answer.
bool FullForm::maybeSave() {
    // A window that closes stops its solve first; the project is then as the stop left it.
    finishRunningSolve();
    kfx::Application* application = kfx::Application::instance();
    if (!application || application->isTestOrBatchRun() || application->isExecuteMode())
        return true;
    auto* p = dynamic_cast<eng::Project*>(project());
    if (!p)
        return true;
    // Asked for every modified project that holds the user's work, also one that was never saved
    // and one that holds no geometry yet: the details typed for it are work too. A new project
    // left as it was made (never saved, so modified) has nothing to lose.
    if (!(isModified() || p->isModified()) || !holdsUserWork(*p))
        return true;
    const int answer = application->messageBox(
        tr("Do you want to save the current file?"), kfx::WarningMessage,
        kfx::YesButton | kfx::NoButtonAnswer | kfx::CancelButton, kfx::NoButton, kfx::OkButton);
    // Cancel stops the caller. Any answer other than Cancel or Yes lets it go on with the changes
    // unsaved.
    if (answer == kfx::CancelButton)
        return false;
    if (answer != kfx::YesButton)
        return true;
    if (fileName().isEmpty()) {
        // A project without a name is saved under one; a cancelled dialog keeps the window open.
        saveAsProject();
        // The outcome is read from what saveAsProject leaves behind. A cancelled dialog leaves the
        // name empty, and a failed write leaves the project modified; both give false.
        return !fileName().isEmpty() && !p->isModified();
    }
    // A failed write keeps the project open, and the modified mark is removed only after a
    // successful one.
    if (!saveProjectFile(fileName()))
        return false;
    modified(false);
    return true;
}

// A refusal from maybeSave returns before anything has been touched, so the window stays as it
// was.
bool FullForm::closeProject() {
    if (!maybeSave())
        return false;
    if (reportWindow_)
        reportWindow_->hide();
    kfx::Application* application = kfx::Application::instance();
    if (!application)
        return true;
    if (kfx::Project* fresh = application->createProject())
        application->setProject(fresh);
    // The explorers held the objects of the project just deleted: they show the fresh one before
    // anything (a question, a paint) can draw them again.
    updateMainExplorers();
    // With the name empty, the next save has to ask for one instead of writing over the file of
    // the project just closed.
    setFileName(QString());
    modified(false);
    solvedFlag = false;
    showPlainTitle();
    // The project is read again here, since the pointer from before setProject is no longer the
    // current one. The load case range follows, so the spin box and tabs take on the new project's
    // scenarios.
    showObject(project());
    updateLoadCaseRange();
    // The editing, drawing, solving, solution and report commands go off together. A caller that
    // goes on working switches on what it needs, as newProject does.
    enableEditActions(false);
    enableDrawingTools(false);
    enableSolveActions(false);
    enableSolutionActions(false);
    enableReport(false);
    return true;
}

void FullForm::newProject() {
    if (!closeProject())
        return;
    updateWindowTitle();
    // The solution and report commands stay off, as closeProject left them: a new project has no
    // results to show.
    enableEditActions(true);
    enableDrawingTools(true);
    enableSolveActions(true);
}

// Works in steps that can each end it: find the data, prepare its folder, write the HTML file,
// then show it. The window comes last, so a failed step does not bring up an outdated report.
// createDockWindows must have run, because reportWindow_ is used without a check.
void FullForm::reportView() {
    kfx::Project* p = project();
    kfx::ReportData* data = p ? p->reportData() : nullptr;
    if (!data) {
        kfx::diagnostic("Report is not ready because reportData is NULL", "ovk::FullForm::reportView",
                        __LINE__, __FILE__);
        return;
    }
    // The header and footer pictures the report names go into its folder first.
    if (!data->prepareReport())
        return;
    // The selection is cleared before the report is written, and it stays cleared if the writing
    // fails.
    viewer()->deselectAll();
    if (!data->writeReport(kfx::ReportData::Html, data->htmlReportPath().toQString(), true))
        return;
    reportWindow_->showReport(data);
    // The main window's size is the one it keeps when it is no longer maximised, or where nothing
    // maximises it: by itself it would open a few centimetres wide.
    reportWindow_->resize(mainWindow->size());
    // Size and position are set before the window is maximised, so they become its normal
    // geometry. Activating it last brings it to the front even when it was already open.
    reportWindow_->move(mainWindow->pos());
    reportWindow_->showMaximized();
    reportWindow_->activateWindow();
}

// Runs the checks made before a solve without solving, and does nothing for a project that is not
// an ult::Project. The messages are declared before the dialog and so outlive it; exec returns
// when the user closes the dialog.
void FullForm::viewDiagnosticAct() {
    auto* p = dynamic_cast<ult::Project*>(project());
    if (!p)
        return;
    DiagnosticMessages messages;
    p->checkBeforeSolve(messages);
    DiagnosticDialog dialog(mainWindow);
    dialog.updateCounts(messages);
    dialog.exec();
}

} // namespace ovk
