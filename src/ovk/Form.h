#pragma once

#include "kfx/app/Application.h"
#include "ovk/BaseForm.h"

#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QAction;
class QProgressBar;
class QProgressDialog;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace kfx {
class AutoUpdate;
class Feedback;
class GridValues;
class InteractionModeGuard;
class ReportOptionsData;
class Settings;
class NetworkAccess;
class Id;
class Project;
} // namespace kfx

namespace ult {
class Project;
}

namespace ovk {

class Preferences;
class TestInformation;
class BaseDesignViewer;
class Calculator;
class ConstructLinesWizard;
class FileDialog;
class FormViewer;
class LoadCaseSpin;
class MainWidget;
class ModelViewer;
class NLSlider;
class Output;
class ProjectExplorer;
class ScenarioTabs;
class SolveFeedback;
class SolveServices;
class ViewerHost;
class ViewWizardPage;
class WizardTabs;

/// The application's main form: the main window's actions, companion objects (calculator,
/// output pane, file dialogs, magnification slider, load-case spin box, progress dialog) and
/// central widget with the viewer, the enabling of its command groups by state, and the command
/// slots behind the menus. The form is installed through kfx::Application::form; while it lives
/// it serves the model's seams: the messenger (boxes, the output pane, the wait cursor), the
/// project's interface and the solve's view (through its viewer), leaving them when it goes.
class Form : public QObject, public BaseForm, public kfx::MainForm {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    /// The form installed in the application, if it is one of these.
    static Form* current();

    // ---- construction (the application calls these in order) ----
    void createDockWindows() override;
    void resetActions() override;
    virtual void createUi();
    virtual void createActions();
    virtual void createToolBars() {}
    virtual void addHelpToolBar() {}
    virtual void createMenus() {}
    /// The central widget, made once by initViewer (a MainWidget or a class derived from it).
    virtual QWidget* createMainWidget();
    /// Creates the viewer the form shows: the design viewer behind its facade where OpenGL is
    /// available, else the stand-in viewer.
    virtual FormViewer* createViewer(int* argument);
    /// The property editor dock, in the main window's right dock area.
    virtual QObject* createPropertyEditor();
    /// The project details page of the wizards the form opens; none here.
    virtual WizardTabs* createProjectDetailsPage() { return nullptr; }
    /// Gives the current project the scenarios a new project starts with; nothing here.
    virtual void setDefaultScenarios() {}
    /// The construct lines wizard the form opened last; null before.
    ConstructLinesWizard* constructLinesWizard() const { return constructLinesWizard_.get(); }
    /// The project explorer dock, in the main window's left dock area: the parts of the project
    /// with their columns; an analysis form shows its own classes.
    virtual ProjectExplorer* createProjectExplorer();
    virtual void initViewer(int* mode, void* argument);
    /// The viewer, created on first use.
    virtual FormViewer* viewer();
    /// The design viewer behind the form's viewer; null with the stand-in or before the viewer.
    BaseDesignViewer* designViewer() const;
    /// What the form's viewers ask of the window.
    ViewerHost& viewerHost();
    void show(int flags) override;
    QByteArray saveState() override;
    /// The display name with ":" replaced by blanks, then " files".
    QString filesFolderName() const;
    /// Makes sure the working-files folder ("homePath") exists.
    void ensureHomePath();
    int runEventLoop() override;

    // ---- accessors ----
    Calculator* calculator() const { return calculator_; }
    Output* output() const { return output_; }
    MainWidget* mainWidget() const { return mainWidget_; }
    ScenarioTabs* scenarioTabs() const;
    NLSlider* magnificationSlider() const { return magnificationSlider_; }
    LoadCaseSpin* loadCaseSpin() const { return loadCaseSpin_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QProgressDialog* progressDialog() const { return progressDialog_; }
    QSystemTrayIcon* trayIcon() const { return trayIcon_; }
    FileDialog* openDialog() const { return openDialog_.get(); }
    FileDialog* saveDialog() const { return saveDialog_.get(); }
    FileDialog* exportDialog() const { return exportDialog_.get(); }
    FileDialog* importDialog() const { return importDialog_.get(); }
    FileDialog* backgroundDialog() const { return backgroundDialog_.get(); }
    const std::vector<ModelViewer*>& modelViewers() const { return modelViewers_; }
    /// Adds a view that follows the shown project (not owned).
    void addModelViewer(ModelViewer* viewer) { modelViewers_.push_back(viewer); }
    virtual QObject* propertyEditor() const { return propertyEditor_; }
    virtual ModelViewer* geometryEditor() const { return geometryEditor_; }
    virtual ModelViewer* primaryExplorer() const { return primaryExplorer_; }
    virtual ModelViewer* secondaryExplorer() const { return secondaryExplorer_; }
    virtual ModelViewer* extraModelViewer() const { return extraModelViewer_; }
    /// The current project, null when none.
    static kfx::Project* project();

    // ---- the actions ----
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* closeAction = nullptr;
    QVector<QAction*> recentFileActions;
    QAction* reinforcementAction = nullptr;
    QAction* reportAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* backgroundAction = nullptr;
    QAction* clearBackgroundAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* previewNodesAction = nullptr;
    QAction* solveAction = nullptr;
    QAction* diagnosticsAction = nullptr;
    QAction* unlockAction = nullptr;
    QAction* hideAction = nullptr;
    QAction* selectionLevelAction = nullptr;
    QAction* filterAction = nullptr;
    QAction* viewLinesAction = nullptr;
    QAction* notepadAction = nullptr;
    QAction* calculatorAction = nullptr;
    QAction* paintAction = nullptr;
    QAction* ieAction = nullptr;
    QAction* firefoxAction = nullptr;
    QAction* playAnimationAction = nullptr;
    QAction* analysisOptionsAction = nullptr;
    QAction* preferencesAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* checkUpdateAction = nullptr;
    QAction* dxfImportAction = nullptr;
    QAction* xmlImportAction = nullptr;
    QAction* dxfExportAction = nullptr;
    QAction* lpVariablesAction = nullptr;
    QAction* imageAction = nullptr;
    QAction* animationAction = nullptr;
    QAction* drawSettingsAction = nullptr;
    QAction* newScenarioAction = nullptr;

    // ---- enabling by state (the application's interaction guard calls these too) ----
    void enableFileActions(bool b) override;
    void enableEditActions(bool b) override;
    void enableDrawingTools(bool b) override;
    void enableSolveActions(bool b) override;
    virtual void enableSolutionActions(bool b);
    virtual void enableDelete(bool b);
    virtual void enableViewActions(bool b);
    virtual void enableReport(bool b);
    void enableSolvedActions(bool b) override { enableSolutionActions(b); }
    void enableDeleteAction(bool b) override { enableDelete(b); }
    void enable3dViewActions(bool b) override { enableViewActions(b); }
    void enableReportAction(bool b) override { enableReport(b); }
    void setSolvingState(bool solving) override { setSolving(solving); }
    virtual void setLockedState();
    virtual void setUnlockedState();
    virtual void resetLoadCase();
    /// Marks the tab of scenario n (1-based) with "*" and takes the mark off the others; -1 takes
    /// it off all. The tabs keep the mark when they are rebuilt.
    void markSolvedTab(int n);
    virtual void resetAxisAction();
    virtual void startPage(bool unused = false);
    virtual void cancelDrawing() override;
    void showDragAction(bool shown);
    void showTrackAction(bool shown);
    void showOrthoAction(bool shown);
    void showSnapAction(bool shown);
    void setSnapChecked(bool checked);
    bool isVertexToolEnabled();
    int magnification() const;
    void setMagnification(int position);
    void playAnimation();
    void showStatusMessage(const QString& text, int milliseconds) override {
        BaseForm::showStatusMessage(text, milliseconds);
    }
    void updateRecentFiles() override;
    /// The File menu's separator before the recent files (the full form makes one).
    QAction* recentFilesSeparator = nullptr;

    // ---- selection and views ----
    /// Binds the viewer and the model viewers to a project (null: none).
    virtual void showObject(kfx::Project* project);
    void showProject(kfx::Project* p) override { showObject(p); }
    void connectSelection();
    void disconnectSelection();
    virtual void selectAnyType();
    virtual void setTypeSelectable(const kfx::Id& id, bool selectable);
    virtual void setPointsSelectable(bool b);
    virtual void setLinesSelectable(bool b);
    virtual void setFacetsSelectable(bool b);
    virtual void setSolidsSelectable(bool b);
    virtual void updateLoadCaseRange();
    virtual int currentLoadCase() const;
    virtual void setCurrentLoadCase(int number);
    void updateViewerView() override;
    void callEsc() override;
    /// The application's test key sequence: the current project's regression-test information,
    /// over the main window and blocking it alone; one opened this way before is closed first.
    void showTestInformation() override;
    /// Escape after the dialog's point pick: the dialog shows again with the point.
    void showTestInformationAgain() override;
    bool canSave() override;

    // ---- files ----
    /// The base name the export dialogs suggest: the file name without its extension, or the
    /// home folder.
    virtual QString defaultFilename();
    /// The open project's file, full path, when it is on disk; empty for a project never saved.
    /// Save As and the exports start in its folder.
    QString savedFileName() const;
    /// Where a save or export dialog proposes the file `name`: in the folder of the project's
    /// file when it is on disk, else in the home folder ("homePath").
    QString proposedPath(const QString& name) const;
    /// Says in the status bar that an export wrote the file.
    void showExported(const QString& fileName);
    /// The text of showExported, for the exports that reach the status bar another way.
    static QString exportedText(const QString& fileName);
    /// How long the word that an export was written stands (ms): long enough to be read once the
    /// dialog has gone and the file has been written.
    static constexpr int exportedMessageTime = 10000;
    virtual bool closeProject() { return false; }
    /// Whether the open project may give way to another (the save question answered); it stays
    /// open until the other has opened. False here: a plain form keeps its project.
    virtual bool mayReplaceProject() { return false; }
    /// The preferences dialog of this form, parented to the main window; an analysis form makes
    /// its own with further tabs.
    virtual Preferences* createPreferences();
    /// Shows a grid's values as a colour map in the design view, with a legend of the title and
    /// the range of its values (converted to the pressure unit with convertUnits); the plane-model
    /// form draws it, this form shows nothing. hideSpatialValues takes the display away.
    virtual void showSpatialValues(kfx::GridValues& grid, const QString& title, bool convertUnits) {
        (void)grid, (void)title, (void)convertUnits;
    }
    virtual void hideSpatialValues() {}
    virtual bool isReportWindowVisible() const { return false; }
    /// The report shown was saved and has not changed since: closing it loses nothing.
    virtual bool isReportSaved() const { return false; }
    virtual void closeReportWindow(bool save) { (void)save; }
    /// Runs before each import; false stops it. Here a solved project is asked to unlock first.
    virtual bool prepareImport() { return unlockForEdit(); }
    /// Before an edit of the current project: a solved (locked) project asks to be unlocked, as
    /// every edit asks, and unlocking takes its solution away. False when it stays locked.
    bool unlockForEdit();
    /// While the window shows a solved copy: the project as drawn shown again, its views and
    /// panes, the copy set aside. False when the window showed no copy.
    bool returnToDrawn();
    /// Unlocks the solved copy the window shows (so the model as drawn is shown again); nothing
    /// when it shows none.
    void leaveSolvedCopy();
    /// The solve, on the solve's worker thread: the copy of the shown project that startSolve made
    /// (solvingCopy) is solved, and nothing else; the shown project is not touched.
    virtual void runSolve();
    /// The copy the running solve works on, without views; null between solves.
    kfx::Project* solvingCopy() const { return solveCopy_.get(); }
    /// Starts the solve of the current project on a worker thread and returns at once: the window
    /// stays responsive, shows the solve's progress and its busy state (the text given in the
    /// status bar) and lets nothing change or read the model until the solve is back, when
    /// endSolve runs on the window's thread. Nothing while a solve runs.
    void startSolve(const QString& statusText);
    /// Within the busy state, after the views were brought up to the solved model: the form's
    /// solved state; derived forms add theirs.
    virtual void solveReturned();
    /// After the busy state ended: the solved or unsolved state of the actions and the report.
    virtual void solveEnded();
    /// Lets the user choose what a report holds before it is written; false cancels the report.
    /// Everything is written here.
    virtual bool editReportOptions(kfx::ReportOptionsData& options) {
        (void)options;
        return true;
    }
    /// The unit-weight question of a solve being built (see ult::SolveFeedback): 1 maximum, 2
    /// mean, 3 minimum, 0 declined. The plane model's form shows its dialog; the maximum here.
    virtual int askUnitWeightCalculation(const QString& solid) {
        (void)solid;
        return 1;
    }

    // ---- help ----
    void openHelp();
    void showHelpTopic(const QString& key);
    void showHelpTopicFromIndex(const QString& key, const QString& indexPath);
    virtual QString getVersionNumberForHelp();
    QString getAppAndVersionForHelp();
    QString getQhcForHelp();
    /// The help page the index file gives for a key (the line after the key); empty when the
    /// file cannot be read, the key is missing or is the last line.
    static QString helpPageOfKey(const QString& key, const QString& indexPath);
    /// The help browser program; empty when none is installed.
    static QString helpBrowserProgram();
    void switchUnitsIfRequired();
    kfx::AutoUpdate* autoUpdate() const { return autoUpdate_; }
    /// The address of the product's versions page; empty (no automatic check) here.
    virtual QString updateAddress() const;

    /// Whether the wizards' quick tips were shown in this window's session: they open after the
    /// first Finish only.
    bool quickTipsShown() const { return quickTipsShown_; }
    void setQuickTipsShown() { quickTipsShown_ = true; }

    int lastMagnification = 0;
    /// The select-all flag of the selection commands.
    bool selectAllFlag = false;
    bool manualUpdateCheck = false;
    bool newLoadCaseFlag = false;

public slots:
    virtual void resetUi();
    void enableTrack(bool b);
    void enableDrag(bool b);
    void enableOrtho(bool b);
    void enableSnap(bool b);
    virtual void enableGrid(bool b);
    virtual void enableShowConstLn(bool b);
    virtual void enableShowSpotlight(bool b);
    void enableSolveButton();
    virtual void drawModeActivated();
    virtual void drawModeDeactivated();
    void currentTabChanged(int index);
    void resetViewer();
    void viewPreferencesReset();
    /// Shows the preferences dialog with the stored settings; it is made on first use and kept.
    virtual void preferences();
    bool isSolved() override { return solvedFlag; }
    void modified(bool on) override { BaseForm::modified(on); }

    // selection and views
    virtual void updateMainExplorers() override;
    virtual void updateAfterSelectionChanged();
    virtual void disconnectedSelectionExplorers();
    virtual void connectedSelectionExplorers();
    virtual void updateSelectionInExplorers();
    virtual void clearSelectionInExplorers();
    virtual void updateCurrentLoadCase(int number);

    // files
    void openProject();
    bool openProject(const QString& fileName) override;
    QString shownFileName() const override { return fileName(); }
    void openRecentFile();
    virtual void openRecentFileByName(const QString& fileName);
    bool openRecoveryFile() override;
    virtual void saveProject();
    virtual void saveAsProject();
    virtual void exitApplication();
    virtual void newProject() {}
    /// Opens a new construct lines wizard in place of the one opened before.
    virtual void viewConstructionLineWizard();
    virtual void reportView() {}
    virtual void viewDiagnosticAct() {}

    // solve, lock, magnification, animation
    virtual void solve();
    /// Stops the solve the window runs (the solve alone, through its feedback); without one, asks
    /// whatever else runs (a batch of solves) to stop.
    virtual void stopSolver();
    void requestStop() override;
    /// The feedback the window's solves report through and stop on; one solve at a time uses it.
    const kfx::Feedback& solveFeedback() const;
    /// Whether a solve the window started is running.
    bool isRunningSolve() const { return solving_ != nullptr; }
    /// Stops a running solve and waits until it is back (the window is closing): its questions
    /// to the window are answered meanwhile.
    void finishRunningSolve();
    virtual void solved(bool flag);
    void setSolving(bool solving);
    void lockForm(bool locked);
    virtual void scaleDeformation();
    virtual void forceScaleDeformation();
    virtual void scaleSlider(int position);
    virtual void scaleDeformationZero() {}
    virtual void scaleDeformationNonZero() {}
    virtual void runCreateAnimation();
    void incrementProgressDialog();
    void spinChanged(int number);
    virtual bool createNewLoadcase();
    bool newLoadcaseCreate() { return newLoadCaseFlag; }
    virtual void previewNodesAct() {}

    // import and export
    virtual void dxfExport();
    /// Asks for a file and imports it into the current project; the imported name, or empty.
    virtual QString dxfImport();
    /// Imports the drawing into the current project, a solved one only once it is unlocked.
    virtual bool dxfImport(const QString& fileName);
    virtual void xmlImport();
    /// Imports the model into the current project, a solved one only once it is unlocked.
    virtual bool xmlImport(const QString& fileName);
    virtual void lpVariablesExportAct();
    void openIvFile();
    virtual void exportAnimation();
    virtual void selectBackground();
    virtual void clearBackground();

    // edit, selection and view commands
    virtual void undo();
    virtual void redo();
    virtual void updateUndoActions();
    /// An edit was recorded, undone or redone: the project and the window are marked modified,
    /// the geometry editor shows the coordinates as they are now and, once the edit is over, the
    /// explorers list what it made or removed.
    virtual void markEdited();
    /// Once an edit (or its undo) is over and the explorers list it: what else the window shows
    /// of the model follows it. Nothing here.
    virtual void editFinished() {}
    virtual void updateUndoTips();
    virtual void deleteSelected();
    virtual void hideSelected();
    virtual void selectLevel();
    virtual void selectAll(bool flag);
    virtual void viewLines();
    /// The Draw Settings dialog: the snap and grid page alone, saved as one undo step.
    virtual void showDrawSettingsDialog();
    /// Brings the form's grid and construction-line toggles in line with the settings; the
    /// analysis forms have them.
    virtual void updateViewToggles() {}
    virtual void optionsAnalysis() {}
    virtual void refresh();
    void update() override;
    virtual void updateReinforcement(bool show);
    virtual void selectFilterType() {}

    // help, tools, first run, units, update
    virtual void help();
    virtual void notepadRun();
    virtual void calcRun();
    virtual void paintRun();
    virtual void IERun();
    virtual void mozillaRun();
    virtual void about();
    void setFirstRunSettings(kfx::Settings& settings);
    void checkUpdate();
    void checkUpdate(bool available);
    void startUpdate(bool done, const QString& message);
    void showTrayUpdateMessage();
    virtual bool showStartUpDialog();
    virtual bool buildAndTriggerStartUpDialog() { return false; }
    /// Opens a "sec:" link of a message or dialog in the help.
    void helpLinkActivated(const QUrl& url);

signals:
    /// The window's state groups were switched (tests and derived forms follow it).
    void stateChanged();
    /// A solve the window started has ended and its outcome is shown.
    void solveFinished();

protected:
    /// The facade over the design viewer that make creates in the central widget with the form's
    /// host; the stand-in viewer where OpenGL is not available (make is then not called).
    FormViewer* wrapDesignViewer(const std::function<BaseDesignViewer*(QWidget*, ViewerHost*)>& make);

    /// The solved state of the form.
    bool solvedFlag = false;
    /// A hook at the end of resetActions; empty here.
    virtual void finishResetActions() {}
    void createProgressDialog();
    void applyDeformationScale();
    /// The slider back at 0 without drawing: the project has put its blocks back, and the solution
    /// they came from may already be gone.
    void parkMagnificationSlider();
    /// Runs a command step, reporting an exception and handing any other failure to the crash
    /// handler with the function's name.
    void guarded(const char* function, int line, const std::function<void()>& step);

    std::vector<FormViewer*> viewers_;
    std::vector<ModelViewer*> modelViewers_;
    FormViewer* mainViewer_ = nullptr;
    std::unique_ptr<FormViewer> ownedViewer_;
    QObject* propertyEditor_ = nullptr;
    ModelViewer* geometryEditor_ = nullptr;
    ModelViewer* primaryExplorer_ = nullptr;
    ModelViewer* secondaryExplorer_ = nullptr;
    ModelViewer* extraModelViewer_ = nullptr;
    Calculator* calculator_ = nullptr;
    QPointer<Preferences> preferences_;
    QPointer<TestInformation> testInformation_;
    Output* output_ = nullptr;
    std::unique_ptr<ConstructLinesWizard> constructLinesWizard_;
    std::unique_ptr<FileDialog> openDialog_;
    std::unique_ptr<FileDialog> saveDialog_;
    std::unique_ptr<FileDialog> exportDialog_;
    std::unique_ptr<FileDialog> importDialog_;
    std::unique_ptr<FileDialog> backgroundDialog_;
    LoadCaseSpin* loadCaseSpin_ = nullptr;
    NLSlider* magnificationSlider_ = nullptr;
    QProgressDialog* progressDialog_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    MainWidget* mainWidget_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    ScenarioTabs* scenarioTabs_ = nullptr;
    std::unique_ptr<kfx::NetworkAccess> network_;
    kfx::AutoUpdate* autoUpdate_ = nullptr;

private:
    bool quickTipsShown_ = false;
    class Seams;
    class Host;
    std::unique_ptr<Seams> seams_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<SolveFeedback> solveFeedback_;
    /// Brings the window back from a solve: the views up to the solved model, the states.
    void endSolve();
    /// The panes that show the model (explorers, property editor) frozen or live again.
    void freezeModelPanes(bool frozen);

    /// The project whose solve the window runs (the one shown); null between solves.
    kfx::Project* solving_ = nullptr;
    /// The application's services as the copy reaches them from the worker; they outlive it.
    std::unique_ptr<SolveServices> solveServices_;
    /// Its copy without views, which the worker solves, and the file its logs are named after.
    std::unique_ptr<kfx::Project> solveCopy_;
    QString solveLogBase_;
    /// Shows the solved copy in place of the project drawn (with its views made and its results),
    /// or, for a solve without a solution, lets the copy go.
    void presentSolvedCopy();
    /// The scenario (1-based) whose tab carries the mark of the last solve's critical result; -1
    /// when none does.
    int solvedTab_ = -1;
    /// The running solve's thread, its busy state and its Esc key.
    std::thread solveThread_;
    std::unique_ptr<kfx::InteractionModeGuard> solveBusy_;
    std::unique_ptr<QObject> solveEscape_;
    /// What escaped the running solve (an exception's text); empty when nothing did.
    QString solveFailure_;
    std::vector<QPointer<QWidget>> frozenPanes_;
    std::vector<QPointer<QAction>> frozenActions_;
    QMetaObject::Connection solveConnection_;
    QMetaObject::Connection stopConnection_;
    /// An update of the explorers is due once the edit under way is over.
    bool explorersDue_ = false;
};

} // namespace ovk
