#pragma once

#include "kfx/selection/Selection.h"
#include "lo/LayoutDialogs.h"
#include "ovk/FullForm.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class QAction;

namespace ovk {
class ProjectExplorer;
class StartUpDialog;
} // namespace ovk

class QLabel;

namespace lo {

class AddPressureDialog;
class BoundaryExplorer;
class PhysicalDefinitionExplorer;
class Project;

/// The main form of the layout-optimisation analysis: the full form with the analysis model's view
/// toggles, load commands, material and project commands, the solve with its solved and unsolved
/// states, the automatic animation after a solve, and the project files with the question before
/// saving a solved project.
class Form : public ovk::FullForm, public LayoutDialogs {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    // The layout model's dialogs, over this window.
    /// The material dialog of the zone (and the zones selected with it).
    void editZoneEntries(Zone& zone, const Zone::MaterialDialogRequest& request) override;
    /// The DXF import's options dialog.
    bool chooseDxfImportOptions(const dxf::ImportedShapes& drawing, const kfx::BoundingBox& box,
                                const QStringList& layers, DxfImportOptions& options) override;

    void createActions() override;
    void createDockWindows() override;
    /// The central widget that takes materials dropped on the view.
    QWidget* createMainWidget() override;
    /// The analysis design viewer behind the viewer facade.
    ovk::FormViewer* createViewer(int* argument) override;
    void createMenus() override;
    void createToolBars() override;

    /// The current project when it is a layout-optimisation project, else null.
    static lo::Project* loProject();

    /// The editing group: the framework's, then the analysis commands.
    virtual void enableEditing(bool on);
    /// The drawing group: the framework's, then the three load commands.
    virtual void enableDrawing(bool on);
    void enableEditActions(bool on) override { enableEditing(on); }
    void enableDrawingTools(bool on) override { enableDrawing(on); }

    /// The solved state: the nodes alone while the problem is built, the mechanism after a run.
    virtual void setSolvedState();
    /// The unlocked state: editing, drawing and solving back, the solution toggles off.
    virtual void setUnsolvedState();
    void setLockedState() override { setSolvedState(); }
    void setUnlockedState() override { setUnsolvedState(); }

    /// Sets the check marks of the toggles a project starts with (grid and construction lines from
    /// the settings, supports, water boundaries, boundaries, solids and loads on), and the project's
    /// scene follows them.
    virtual void resetViewToggles();
    /// The check marks of "Show Grid" and "Show Construction Line" from the settings.
    void updateViewToggles() override;
    /// After the preferences were applied: the grid and construction-line toggles and displays
    /// as the settings say.
    void restoreGridAndConstructionLines();
    /// The analysis preferences, parented to the main window.
    ovk::Preferences* createPreferences() override;
    /// A new project details page without parent: the first page of the empty project's wizard.
    ovk::WizardTabs* createProjectDetailsPage() override;
    /// Whether the automatic animation runs for a solve of this many target nodes: the setting
    /// is on and the number is at most the threshold (0 switches it off).
    static bool animatesAfterSolve(unsigned int targetNodes);

    /// Writes the project compressed; the modified mark stays when the file was not written, so
    /// that closing still asks.
    bool saveProjectFile(const QString& fileName, bool compress = true) override;
    /// Prepares a fresh project after one was created or replaced.
    virtual void refreshForProject(bool newFileName);
    /// After a fresh project: the project selector, then the view toggles.
    virtual void startUp();

    /// The report options dialog, modal over the window; false when the user cancelled.
    bool editReportOptions(kfx::ReportOptionsData& options) override;

    /// The extent of the model (m) in the status bar: "PROBLEM SIZE m:" then "x: .. y: .." in
    /// the length display unit; the viewer shows it on every rebuild.
    void showProblemSize(double width, double height);
    /// The extent of the model's zones (vertices, boundaries, solids): the project's box also holds
    /// what is drawn around the model (the water table's region reaches past it).
    static kfx::BoundingBox modelExtent(kfx::Project& project);
    /// A status-bar line when the shown grid's fixed extents leave part of the model uncovered.
    void explainGridExtents();
    /// File > Import > Geometry; a shown grid with fixed extents that misses the drawing says so.
    QString dxfImport() override;
    using ovk::FullForm::dxfImport;
    /// The problem size of the model as an edit left it: a solid drawn, moved or undone changes
    /// it before the view is next rebuilt.
    void editFinished() override;
    /// The readout's text; empty before the first rebuild.
    QString problemSizeText() const;
    /// The cursor readout: the heading "CURSOR m:" in the length display unit before the
    /// framework's "x: .." and "y: .." coordinates.
    void showCoordinates(double x, double y) override;
    /// The readout as shown: heading, x and y, each after one blank.
    QString cursorText() const;

    bool saveAsNext() const { return saveAsNext_; }
    ovk::StartUpDialog* startUpDialog() const { return startUpDialog_; }

    QAction* showGridAction = nullptr;
    QAction* showConstructionLineAction = nullptr;
    QAction* showSupportsAction = nullptr;
    QAction* showFlowBoundariesAction = nullptr;
    QAction* showLoadsAction = nullptr;
    QAction* showNodesAction = nullptr;
    QAction* showBoundariesAction = nullptr;
    QAction* showSolidsAction = nullptr;
    QAction* showConnectionsAction = nullptr;
    QAction* showDiagramsAction = nullptr;
    QAction* projectDetailsAction = nullptr;
    QAction* createNewMaterialAction = nullptr;
    QAction* exportMaterialsAction = nullptr;
    QAction* importMaterialsAction = nullptr;
    QAction* scenarioManagerAction = nullptr;
    QAction* addPointLoadAction = nullptr;
    QAction* addLineLoadAction = nullptr;
    QAction* addPressureLoadAction = nullptr;

public slots:
    void scaleDeformationNonZero() override;
    virtual void show(int flags) override;
    virtual void viewProjectSelectorDialog() {}
    /// Opens the construct lines wizard for an empty project of one load case; cancelling it
    /// brings the project selector back.
    void viewConstructionLineWizard() override;
    /// Shows the greeting at start; its OK and a double-click on a recent file run startUpAction.
    bool buildAndTriggerStartUpDialog() override;
    /// Carries out the greeting's choice: a new project, an existing one or a recent one.
    void startUpAction();
    void optionsAnalysis() override;
    /// The "Show Grid" toggle: the grid shown or hidden; shown over a model it does not cover, the
    /// status bar says what it covers.
    void snapAction(bool on);
    virtual void toggleSupportsVisibility(bool on);
    virtual void toggleLoadsVisibility(bool on);
    virtual void toggleFlowBoundaryVisibility(bool on);
    void previewNodesAct() override;
    /// The load-case spin box (or a scenario tab) chose scenario `number` (1-based), solved or not:
    /// it becomes current, its loads are the ones drawn, and the view shows its own result at its
    /// own magnification: its mechanism and the loads its blocks carry, or the model at rest when
    /// it has no mechanism.
    void updateCurrentLoadCase(int number) override;
    void viewDiagnosticAct() override;
    void solve() override;
    void solveReturned() override;
    void solveEnded() override;
    void newProject(bool newFileName);
    void newProject() override { newProject(true); }
    /// Closes the open project (after the save question) and shows a fresh one, ready to edit;
    /// false when the user cancelled closing.
    bool startFreshProject(bool newFileName);
    bool closeProject() override;
    void saveProject() override;
    void saveAsProject() override;
    bool openProject(const QString& fileName) override;
    /// The rescued work of a run that ended abnormally, under the file it was worked on as; when it
    /// had none, its first save asks where to go.
    bool openRecoveryFile() override;
    void toggleDiagramsVisibility(bool on);
    void toggleNodesVisibility(bool on);
    void toggleConnectionsVisibility(bool on);
    void toggle0D1DZonesVisibility(bool on);
    void toggle2DZonesVisibility(bool on);
    void toggleSpotlightVisibility(bool on) { enableShowSpotlight(on); }
    void toggleConstructionLineVisibility(bool on) { enableShowConstLn(on); }
    /// Shows or hides the construction lines with the toggle checked to match, whoever asks.
    void enableShowConstLn(bool on) override;
    /// A snapshot read back (Undo, Redo) shows its construction lines, supports, water boundaries,
    /// loads, solids and boundaries as the toggles say.
    void showProject(kfx::Project* p) override;
    void resetUi() override;
    virtual void viewCreateNewMaterialDialog();
    virtual void viewProjectDetailsDialog() {}
    virtual void viewScenarioManager();
    /// Checked: the loads shown and the viewer waiting for a point (or the two ends of a line).
    /// Unchecked by the viewer once the position was placed: the load dialog opens for it; no
    /// dialog when the placement ended without a position.
    void addPointLoad(bool value);
    void addLineLoad(bool value);
    /// Starts (or, while it runs, ends) the picking of the solids a pressure load acts on; its OK
    /// opens the pressure dialog with them.
    void addPressureLoad();
    /// Enter and Escape of the window, for the picking of solids (the design viewer passes them on
    /// while solids are picked).
    void callEnter();
    void callEsc();
    /// The pressure dialog of the window (made on first use).
    AddPressureDialog* pressureDialog();
    /// The explorer of the project's materials; null when the layer has none.
    PhysicalDefinitionExplorer* physicalDefinitionExplorer() const { return physicalDefinitionExplorer_; }
    /// The docks of the project's vertices, boundaries and solids (the vertices start hidden).
    BoundaryExplorer* vertexExplorer() const { return zoneExplorers_[0]; }
    BoundaryExplorer* boundaryExplorer() const { return zoneExplorers_[1]; }
    BoundaryExplorer* solidExplorer() const { return zoneExplorers_[2]; }
    void updateMainExplorers() override;
    void updateSelectionInExplorers() override;
    void clearSelectionInExplorers() override;
    /// The base's explorers, then the zone and material docks.
    void disconnectedSelectionExplorers() override;
    /// The base's explorers, then the zone and material docks that are shown.
    void connectedSelectionExplorers() override;
    /// The selection filter over the kinds of zone and the classes the form admits (non-modal,
    /// one kept dialog made anew on each call).
    void selectFilterType() override;
    /// The selection's entries, in the order they are registered: the three kinds of zone, then
    /// the loads that stand for themselves (point, line and pressure loads of a scenario).
    static std::vector<kfx::Selection::TypeFilter> zoneSelectionTypes();
    /// The selected loads of the scenarios go (one undo step), then what the viewer deletes.
    void deleteSelected() override;

protected:
    /// Makes the materials dock (a child of the main window); none here.
    virtual PhysicalDefinitionExplorer* createPhysicalDefinitionExplorer() { return nullptr; }
    /// Runs the automatic animation when the settings ask for it for this project; otherwise draws
    /// the mechanism at rest, so that it is shown at every nodal density.
    void animateAfterSolve();
    /// After a solve: the solved state and the answer in the status bar, or that it was stopped.
    void showSolveOutcome();
    /// Whether saving may go on: a solved project is unlocked first when the user agrees.
    bool confirmUnlockBeforeSave();
    /// In a solved project of several scenarios: the magnification on while the current scenario
    /// has a mechanism to magnify, and its own result in the status bar.
    void showScenarioResult();

private:
    void addLoadAtPosition(bool value, QAction* action, int kind);
    void createZoneExplorers();
    /// The zone docks and the material dock that exist.
    std::vector<ovk::ProjectExplorer*> zoneAndMaterialDocks() const;
    QAction* makeToggle(const QString& text, bool enabled, void (Form::*slot)(bool), bool onTriggered);
    void showZones(bool on, bool (*which)(const class Zone&));
    /// The project's supports, water boundaries, loads and solids shown or hidden as their toggles
    /// stand; its vertices and boundaries hidden under an unchecked toggle.
    void followViewToggles();

    bool saveAsNext_ = false;
    /// Whether "Show Boundaries" was last turned on (every vertex and boundary shown, those a file
    /// kept hidden too) rather than left as the project came.
    bool everyBoundaryShown_ = false;
    QLabel* problemSizeLabel_ = nullptr;
    QLabel* cursorLabel_ = nullptr;
    ovk::StartUpDialog* startUpDialog_ = nullptr;
    /// A child of the main window while that stands; deleted with the form.
    QPointer<AddPressureDialog> pressureDialog_;
    QPointer<QDialog> selectionFilterDialog_;
    PhysicalDefinitionExplorer* physicalDefinitionExplorer_ = nullptr;
    /// Children of the main window.
    BoundaryExplorer* zoneExplorers_[3] = {nullptr, nullptr, nullptr};
};

} // namespace lo
