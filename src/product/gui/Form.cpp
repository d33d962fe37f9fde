/*
 * Extends the in2d main window with water table and water regime commands, a solve type box, the
 * scenario manager, the project selector with its wizards, and previews of strength and water
 * pressure. The create methods build the widgets, and the show, reset and enable methods bring
 * them into step with the current project. A preview runs from startPreview through showPreview
 * and leaves the project locked; setUnsolvedState takes it down again through removePreview.
 * Unlocking can put another project object in place, so methods that ask for it fetch the project
 * pointer again afterwards.
 */
#include "product/gui/Form.h"

#include "eng/Zone.h"
#include "in2d/MaterialVoid.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Settings.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/gui/WaterTableView.h"
#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/InteractionModeGuard.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/units/Units.h"
#include "ovk/FormViewer.h"
#include "ovk/MessageDialog.h"
#include "ovk/ModelViewer.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/ViewWizardPage.h"
#include "ovk/Viewer.h"
#include "product/Application.h"
#include "product/Examples.h"
#include "product/Project.h"
#include "product/StrengthPreview.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/Preferences.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/ScenarioManager.h"
#include "product/gui/WaterExplorer.h"
#include "product/gui/Wizard.h"
#include "so/ColouredGrid.h"
#include "so/Project.h"
#include "ult/Project.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <QToolTip>
#include <algorithm>

namespace vireo {

Form::Form() = default;

// The preview grids are held as plain pointers and are freed here through deleteGrid.
// removePreview empties the list after freeing them, so no grid is freed twice.
Form::~Form() {
    for (so::ColouredGrid* grid : previewGrids_)
        so::ColouredGrid::deleteGrid(grid);
}

// Null when no project is open or the open one is of another class, so callers test the result
// before using it.
vireo::Project* Form::productProject() { return dynamic_cast<vireo::Project*>(project()); }

void Form::showObject(kfx::Project* shown) {
    in2d::Form::showObject(shown);
    updateSolveType();
    updateWaterPhysicalDefinitionExplorer();
    // Clearing the water table is offered for a project that has one.
    if (DesignViewer* viewer = productViewer()) {
        const vireo::Project* p = productProject();
        // A table object without a polygon counts as not drawn, and so does having no project at
        // all.
        const in2d::WaterPressureTable* table = p ? p->waterTable() : nullptr;
        viewer->setWaterTableDrawn(table && table->hasPolygon());
    }
}

void Form::createActions() {
    in2d::Form::createActions();
    if (showConnectionsAction)
        showConnectionsAction->setText(tr("Show Slip-lines"));
    showWaterTableAction = new QAction(tr("Show Water Table"), this);
    showWaterTableAction->setToolTip(tr("Show Water Table"));
    showWaterTableAction->setStatusTip(tr("Show Water Table"));
    showWaterTableAction->setWhatsThis(tr("Show Water Table"));
    showWaterTableAction->setCheckable(true);
    // Connected to triggered, which the user's click emits but setChecked does not. The many
    // setChecked calls in this class can therefore correct the tick without running showWaterTable
    // again.
    connect(showWaterTableAction, &QAction::triggered, this, &Form::showWaterTable);

    newWaterRegimeAction = new QAction(tr("Create New Water Regime..."), this);
    newWaterRegimeAction->setToolTip(tr("Create New Water Regime"));
    newWaterRegimeAction->setWhatsThis(tr("Create New Water Regime"));
    // The three water regime actions start disabled and are switched by enableEditing.
    newWaterRegimeAction->setEnabled(false);
    connect(newWaterRegimeAction, &QAction::triggered, this, &Form::viewCreateNewWaterRegimeDialog);
    exportWaterRegimesAction = new QAction(tr("Water Regimes..."), this);
    exportWaterRegimesAction->setToolTip(tr("Export water regimes from Water Explorer"));
    exportWaterRegimesAction->setEnabled(false);
    importWaterRegimesAction = new QAction(tr("Water Regimes..."), this);
    importWaterRegimesAction->setToolTip(tr("Import water regimes to Water Explorer"));
    importWaterRegimesAction->setEnabled(false);
    previewStrengthMenu = new QMenu(tr("Preview Strength"));
    // setParent with a parent alone would reset the window flags and turn the popup into a widget
    // embedded in the main window. Passing the menu's own flags keeps it a popup while the main
    // window takes ownership.
    previewStrengthMenu->setParent(mainWindow, previewStrengthMenu->windowFlags());
    previewShortTermAction = new QAction(tr("Short Term"), this);
    previewLongTermAction = new QAction(tr("Long Term"), this);
    previewWaterPressureAction = new QAction(tr("Preview Water Pressure"), this);
    connect(previewShortTermAction, &QAction::triggered, this, &Form::previewStrengthShortTermAct);
    connect(previewLongTermAction, &QAction::triggered, this, &Form::previewStrengthLongTermAct);
    connect(previewWaterPressureAction, &QAction::triggered, this, &Form::previewWaterPressureAct);
    previewStrengthMenu->addAction(previewShortTermAction);
    previewStrengthMenu->addAction(previewLongTermAction);
    // Export and import are wired only if the dock already exists, so createDockWindows has to run
    // before this method; otherwise both actions would do nothing when clicked.
    if (waterExplorer_) {
        connect(exportWaterRegimesAction, &QAction::triggered, waterExplorer_, &WaterExplorer::exportObjects);
        connect(importWaterRegimesAction, &QAction::triggered, waterExplorer_, &WaterExplorer::importObjects);
    }
}

void Form::createMenus() {
    in2d::Form::createMenus();
    if (toolsMenu && newWaterRegimeAction)
        toolsMenu->insertAction(projectDetailsAction, newWaterRegimeAction);
    if (analysisMenu && previewStrengthMenu) {
        // A null position makes Qt append, so the entries still appear when the nodes action is
        // not in this menu. All three inserts use the same position and so keep their order:
        // strength submenu, water pressure, separator, then the nodes action.
        QAction* before = previewNodesAction && analysisMenu->actions().contains(previewNodesAction)
                              ? previewNodesAction
                              : nullptr;
        analysisMenu->insertMenu(before, previewStrengthMenu);
        analysisMenu->insertAction(before, previewWaterPressureAction);
        analysisMenu->insertSeparator(before);
    }
    if (explorersMenu && waterExplorer_) {
        QAction* toggle = waterExplorer_->toggleViewAction();
        explorersMenu->addAction(toggle);
        connect(toggle, &QAction::triggered, waterExplorer_, &WaterExplorer::refresh);
    }
    if (importMenu)
        importMenu->addAction(importWaterRegimesAction);
    if (exportMenu)
        exportMenu->addAction(exportWaterRegimesAction);
}

void Form::createDockWindows() {
    in2d::Form::createDockWindows();
    waterExplorer_ = new WaterExplorer(mainWindow);
    waterExplorer_->setObjectName(tr("Water Regime Explorer"));
    waterExplorer_->setObjectsDragEnabled(true);
    mainWindow->addDockWidget(Qt::LeftDockWidgetArea, waterExplorer_);
    // Tabbing places the newly added dock on top, so the primary explorer is raised again to stay
    // the visible tab. If it is no dock widget, the water explorer simply stands on its own at the
    // left.
    if (auto* explorer = dynamic_cast<QDockWidget*>(primaryExplorer())) {
        mainWindow->tabifyDockWidget(explorer, waterExplorer_);
        explorer->raise();
    }
}

void Form::viewCreateNewMaterialDialog() {
    CreateNewMaterialDialog dialog(mainWindow);
    dialog.exec();
}

void Form::viewCreateNewWaterRegimeDialog() {
    CreateNewWaterRegimeDialog dialog(mainWindow);
    dialog.exec();
}

// Shows the scenarios either as a single page of the wizard that built the project, when both that
// wizard and the selector exist, or else in a modal dialog made for the occasion.
void Form::viewScenarioManager() {
    vireo::Project* p = productProject();
    if (!p)
        return;
    bool unlocked = false;
    // askToUnlock returns true when the user declines, and the method then ends with the solution
    // kept.
    if (p->isLocked() && p->askToUnlock(unlocked))
        return;
    // The unlock shows the model as drawn: the manager edits it, not the solved copy.
    if (unlocked && !(p = productProject()))
        return;
    // Reached still locked when the question was not declined but the project was not released
    // either; a locked project is not edited.
    if (p->isLocked())
        return;
    // Whoever turns undo recording on must see it turned off. The dialog path does so after exec
    // returns. The wizard path returns while its page is still open, so there a cancel does it
    // through clearScenarioUndo.
    ScenarioManager::setRecordUndo(true);
    // The wizard that built the project shows its own scenarios page alone; cancelling that page
    // is no cancelled wizard, so the selector does not come back.
    vireo::Wizard* wizard = currentWizard_.data();
    if (wizard) {
        // viewWizard makes this connection again the next time the wizard is shown in full. The
        // unique connection below keeps clearScenarioUndo from being attached once more at every
        // opening of the manager.
        disconnect(wizard, &ovk::Wizard::cancelled, this, &Form::viewProjectSelectorDialog);
        connect(wizard, &ovk::Wizard::cancelled, this, &Form::clearScenarioUndo, Qt::UniqueConnection);
    }
    if (wizard && projectSelector_) {
        wizard->showSinglePage(Wizard::ScenariosPage);
        wizard->setWindowTitle(tr("%1").arg(tr("Scenario Manager")));
        wizard->setMinimumSize(550, 480);
        wizard->resize(wizard->minimumSize());
        wizard->show();
        wizard->raise();
        wizard->activateWindow();
        return;
    }
    {
        auto* page = new ScenarioManager();
        ovk::ViewWizardPage dialog(page, mainWindow);
        dialog.setWindowTitle(tr("Scenario Manager"));
        dialog.setMinimumSize(550, 480);
        dialog.resize(550, 480);
        dialog.exec();
    }
    // A cancelled dialog leaves no undo bracket waiting for the next page that applies.
    ScenarioManager::setRecordUndo(false);
    updateLoadCaseRange();
}

// Null until viewWizard has shown a wizard, and again after openProject has cleared it.
vireo::Wizard* Form::currentWizard() const { return currentWizard_.data(); }

void Form::clearScenarioUndo() { ScenarioManager::setRecordUndo(false); }

void Form::updateWaterPhysicalDefinitionExplorer() {
    if (waterExplorer_)
        waterExplorer_->refresh();
}

void Form::createToolBars() {
    in2d::Form::createToolBars();
    view1ToolBar->addAction(showWaterTableAction);
    propertiesToolBar->addAction(projectDetailsAction);
    solveTypeBox = new QComboBox();
    solveTypeBox->setObjectName(QStringLiteral("solveTypeBox"));
    // The type is stored as item data. updateSolveType finds the row by it and solveTypeChanged
    // reads it back, so neither depends on the order of the rows.
    for (int type : {ult::Project::FactorLoads, ult::Project::FactorStrengths})
        solveTypeBox->addItem(ult::Project::solveTypeText(type), type);
    analysisToolBar->insertWidget(unlockAction, solveTypeBox);
}

void Form::enableEditing(bool on) {
    in2d::Form::enableEditing(on);
    // Widgets and actions are tested for null one by one, so the call also works while some of
    // them have not been created.
    if (solveTypeBox)
        solveTypeBox->setEnabled(on);
    for (QAction* action : {newWaterRegimeAction, exportWaterRegimesAction, importWaterRegimesAction})
        if (action)
            action->setEnabled(on);
    if (waterExplorer_)
        waterExplorer_->setEnabled(on);
    if (DesignViewer* viewer = productViewer())
        viewer->drawWaterTableAction()->setEnabled(on);
}

// The base wraps whatever viewer the factory makes. Supplying the product's class here is what
// lets the cast in productViewer succeed.
ovk::FormViewer* Form::createViewer(int* argument) {
    (void)argument;
    return wrapDesignViewer(
        [](QWidget* parent, ovk::ViewerHost* host) { return new vireo::DesignViewer(parent, host); });
}

// Null when there is no design viewer or it is of another class; callers skip their viewer work in
// that case.
DesignViewer* Form::productViewer() const { return dynamic_cast<DesignViewer*>(designViewer()); }

ovk::Preferences* Form::createPreferences() { return new vireo::Preferences(mainWindow); }

// The previews follow the solve commands: they are on and off together.
void Form::enableSolveActions(bool on) {
    in2d::Form::enableSolveActions(on);
    for (QAction* action : {previewShortTermAction, previewLongTermAction, previewWaterPressureAction})
        if (action)
            action->setEnabled(on);
}

// Drives a scenario page that is never shown: it is filled from the project, applied to it and
// destroyed on return. With no product project nothing happens.
void Form::setDefaultScenarios() {
    if (!productProject())
        return;
    // The page's starting state is what a new project gets: its sets and one scenario on Unity.
    ScenarioManager page;
    page.setupPage();
    page.applyToProject();
}

void Form::resetUi() {
    in2d::Form::resetUi();
    // The menu is searched first so that a repeated reset leaves the entry where it stands instead
    // of adding it again.
    if (viewMenu && showWaterTableAction && !viewMenu->actions().contains(showWaterTableAction))
        viewMenu->addAction(showWaterTableAction);
    updateSolveType();
}

// Makes the box follow the project. The slot is disconnected meanwhile, because otherwise setting
// the index would pass for a user's choice and record an undo step. createToolBars leaves the box
// unconnected, so the first call here is also what brings it to life, and each later call again
// ends with exactly one connection.
void Form::updateSolveType() {
    if (!solveTypeBox)
        return;
    disconnect(solveTypeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Form::solveTypeChanged);
    // findData gives -1 for a type that has no row, which leaves the box without a current item.
    if (auto* p = productProject())
        solveTypeBox->setCurrentIndex(solveTypeBox->findData(p->solveType()));
    connect(solveTypeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Form::solveTypeChanged);
}

void Form::solveTypeChanged(int index) {
    vireo::Project* p = productProject();
    if (!p || !solveTypeBox)
        return;
    const int type = solveTypeBox->itemData(index).toInt();
    const int old = p->solveType();
    bool unlocked = false;
    // Declining the unlock leaves the box on the new choice while the project keeps the old type,
    // so updateSolveType puts the box back, without calling this slot again.
    if (type != old && p->isLocked() && p->askToUnlock(unlocked)) {
        updateSolveType();
        return;
    }
    // The unlock shows the model as drawn: the solve type changes there, not in the solved copy.
    if (unlocked && !(p = productProject()))
        return;
    // One undo step, which reopens the project as it was before the change.
    std::unique_ptr<kfx::DefaultAction> pending;
    // The step is opened before the type is set and closed after the modified flags, so that all
    // of it falls between start and end.
    kfx::DefaultAction::start(pending,
                              kfx::String(QCoreApplication::translate("QObject", "%1 from %2 to %3")
                                              .arg(tr("Change solve type"), ult::Project::solveTypeText(old),
                                                   ult::Project::solveTypeText(type))));
    p->setSolveType(type);
    p->setModified(true);
    modified(true);
    kfx::DefaultAction::end(pending);
}

// The click has already ticked or unticked the action when this runs, so each path that ends up
// showing nothing has to untick it. A missing table and a table without a polygon are treated
// alike when showing, whereas hiding needs only the table object.
void Form::showWaterTable(bool on) {
    vireo::Project* p = productProject();
    if (!p)
        return;
    in2d::WaterPressureTable* table = p->waterTable();
    if (on && !(table && table->hasPolygon())) {
        // Nothing to show: the tip says how to draw one, unless the user turned it off or is
        // drawing one now.
        const DesignViewer* designViewer = productViewer();
        if (in2d::Settings::layerSettings().showWaterViewTip() &&
            !(designViewer && designViewer->isDrawingWater())) {
            ovk::MessageDialog tip(mainWindow, ovk::MessageDialog::OkKind);
            tip.setTitle(tr("Tip"));
            tip.setCheckBoxEnabled(true);
            tip.setCheckBoxChecked(false);
            tip.setText(tr("No water table to show or hide! To draw a new water table click on the <img "
                           "src=\":images/share/icons/waterTableSmall.xpm\" width=\"25\" "
                           "height=\"25\">&nbsp;&nbsp;button. Read more about setting the water regime <a "
                           "href=\"sec:waterRegime\">here</a>."));
            connect(&tip, &ovk::MessageDialog::checkBoxClicked, this, &in2d::Form::setShowTipDialog);
            tip.exec();
        }
        showWaterTableAction->setChecked(false);
    }
    // Without a table there is nothing to hide either; the selection in the view is dropped and
    // the action left unticked.
    if (!table) {
        showWaterTableAction->setChecked(false);
        viewer()->deselectAll();
        return;
    }
    if (!on) {
        table->hideView();
    } else if (table->hasPolygon()) {
        table->showView();
    } else {
        showWaterTableAction->setChecked(false);
    }
}

// The tick is taken from the project and no view is shown or hidden here. Without a project the
// tick stays as it was.
void Form::resetViewToggles() {
    in2d::Form::resetViewToggles();
    if (auto* p = productProject(); p && showWaterTableAction)
        showWaterTableAction->setChecked(p->isWaterTableActive());
}

namespace {

// Goes by the class of the material and not by its name. A null definition gives false, since a
// dynamic_cast of null is null.
bool isVoidEntry(const eng::PhysicalDefinition* definition) {
    auto* entry = dynamic_cast<const in2d::PhysicalDefinition*>(definition);
    return entry && dynamic_cast<const in2d::MaterialVoid*>(entry->material());
}

} // namespace

// Returns how many entries were removed. One zone that uses a void entry, directly or through the
// entry's master, is enough to keep them all and return 0. For example, with no such zone, two
// void entries named "Void" beside a Mohr-Coulomb material of that name give 2, and the
// Mohr-Coulomb one stays.
int Form::removeUnusedVoidMaterials(vireo::Project& project) {
    for (kfx::Part* part : project.parts.elements()) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        if (!zone || !zone->physicalDefinitions())
            continue;
        for (const eng::PhysicalDefinition* used : zone->physicalDefinitions()->elements())
            if (isVoidEntry(used) || (used && isVoidEntry(used->master())))
                return 0;
    }
    // Only void entries go: a user's Mohr-Coulomb material called "Void" is the user's data.
    std::vector<eng::PhysicalDefinition*> unused;
    // Matches are gathered first and removed in a second loop, because removing them while walking
    // the project's set would change the list under the iteration.
    for (eng::PhysicalDefinition* entry : project.defaultPhysicalDefinitions().elements())
        if (entry && entry->name() == QLatin1String("Void") && isVoidEntry(entry))
            unused.push_back(entry);
    int removed = 0;
    // Only removals the project accepted are counted; openProject refreshes the explorers when the
    // count is above 0.
    for (eng::PhysicalDefinition* entry : unused)
        if (project.removeDefaultPhysicalDefinition(entry))
            ++removed;
    return removed;
}

// If the base fails to open the file, the method returns before touching the wizard, the materials
// or the toggles.
bool Form::openProject(const QString& fileName) {
    if (!in2d::Form::openProject(fileName))
        return false;
    // A project from a file was built by no wizard of this window.
    currentWizard_.clear();
    if (vireo::Project* p = productProject(); p && removeUnusedVoidMaterials(*p) > 0)
        updateMainExplorers();
    if (auto* p = productProject(); p && showWaterTableAction)
        showWaterTableAction->setChecked(p->isWaterTableActive());
    updateSolveType();
    return true;
}

// The open project survives until a kind is actually chosen. The flag is true just for this call:
// the selector receives setProjectStarted(false), and projectSelectorDialogOk later reads that
// from the selector itself, closes the old project and starts a fresh one.
void Form::newProject() {
    if (!maybeSave())
        return;
    selectorOverOpenProject_ = true;
    viewProjectSelectorDialog();
    selectorOverOpenProject_ = false;
}

// The selector is created and connected on first use and then kept, so its signals are not
// connected a second time.
void Form::viewProjectSelectorDialog() {
    if (!projectSelector_) {
        projectSelector_ = new ProjectSelectorDialog(mainWindow);
        connect(projectSelector_->okPushButton(), &QPushButton::clicked, this,
                &Form::projectSelectorDialogOk);
        connect(projectSelector_->listWidget(), &QListWidget::itemDoubleClicked, this,
                &Form::projectSelectorDialogOk);
        connect(projectSelector_->listWidget(), &QListWidget::currentRowChanged, this,
                &Form::checkPreviousWizard);
    } else {
        // On a reused selector the first row may already be current, and then the list emits no
        // currentRowChanged. The check box is refreshed by hand, since a wizard may have been kept
        // in the meantime.
        checkPreviousWizard(0);
    }
    projectSelector_->setProjectStarted(!selectorOverOpenProject_);
    projectSelector_->showWithFirstSelected();
}

// Every change of row unticks the box, so a choice made for one kind does not carry over to
// another. It can be ticked only when a wizard of the row's kind is still alive; a row without a
// wizard has a negative kind.
void Form::checkPreviousWizard(int row) {
    if (!projectSelector_)
        return;
    const int kind = ProjectSelectorDialog::wizardKindOfRow(row);
    QCheckBox* box = projectSelector_->usePreviousValuesCheckBox();
    box->setChecked(false);
    box->setEnabled(kind >= 0 && wizardOfKind(kind) != nullptr);
}

// Null for a kind outside the table, for one whose wizard was not made yet and for one whose
// wizard has been deleted.
QWidget* Form::wizardOfKind(int kind) const {
    if (kind < 0 || static_cast<std::size_t>(kind) >= wizards_.size())
        return nullptr;
    return wizards_[static_cast<std::size_t>(kind)].data();
}

void Form::viewWizard(int kind, bool usePreviousValues) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= wizards_.size())
        return;
    // A reference into wizards_, so the assignment further down stores the new wizard for later
    // reuse.
    QPointer<QWidget>& kept = wizards_[static_cast<std::size_t>(kind)];
    auto* wizard = qobject_cast<vireo::Wizard*>(kept.data());
    if (wizard && usePreviousValues) {
        // The base's first page keeps what was entered; the kind's own resets it.
        wizard->ovk::Wizard::showFirstPage();
    } else {
        // Deleting the old wizard also empties the guarded pointer, and deleting null is harmless
        // on first use. If createWizard makes nothing, the slot stays empty and no wizard is
        // shown.
        delete kept.data();
        wizard = createWizard(kind, mainWindow);
        kept = wizard;
        if (!wizard)
            return;
    }
    // Its scenarios page may have been shown alone since, without this connection.
    connect(wizard, &ovk::Wizard::cancelled, this, &Form::viewProjectSelectorDialog, Qt::UniqueConnection);
    currentWizard_ = wizard;
    wizard->show();
    wizard->raise();
}

// Handles both the OK button and a double click. The old project is closed first if need be, then
// the row decides between the construction line wizard, a product wizard, a plain zoom or an
// example, and finally the window is refreshed and marked modified.
void Form::projectSelectorDialogOk() {
    if (!projectSelector_)
        return;
    const int row = projectSelector_->listWidget()->currentRow();
    const int kind = ProjectSelectorDialog::wizardKindOfRow(row);
    projectSelector_->hide();
    if (!projectSelector_->projectStarted()) {
        // The open project goes only now that a kind was chosen; the save question was answered
        // before the selector was shown, so closing does not ask it again.
        projectSelector_->setProjectStarted(true);
        if (kfx::Project* old = project())
            old->setSaved(true);
        modified(false);
        if (!startFreshProject(true))
            return;
        resetViewToggles();
    }
    // Fetched only after startFreshProject, which may have put another project in place.
    vireo::Project* p = productProject();
    if (row == ProjectSelectorDialog::EmptyRow) {
        viewConstructionLineWizard();
    } else if (kind >= 0) {
        viewWizard(kind, projectSelector_->usePreviousValuesCheckBox()->isChecked());
    } else if (row == ProjectSelectorDialog::EccentricFootingRow) {
        viewer()->zoomAll();
    } else if (row >= ProjectSelectorDialog::FirstExampleRow &&
               row <= ProjectSelectorDialog::LastExampleRow && p) {
        guarded("vireo::Form::projectSelectorDialogOk", __LINE__, [p, row] {
            // The first example row maps to index 0 and the next to 1; the range test above keeps
            // the subtraction from going negative.
            exampleProjects()
                .at(static_cast<std::size_t>(row - ProjectSelectorDialog::FirstExampleRow))
                .build(*p);
        });
        showObject(p);
        viewer()->zoomAll();
        viewer()->updateView();
    }
    refreshAfterNewProject();
    setModified();
}

// Runs after any kind of choice, even when a wizard has only just been shown. The three enable
// calls come last and switch on the water regime and preview actions along with the base's own.
void Form::refreshAfterNewProject() {
    updateWaterPhysicalDefinitionExplorer();
    updateMainExplorers();
    refreshForProject(true);
    enableEditing(true);
    enableDrawing(true);
    enableSolveActions(true);
}

// True means there is a project, unlocked and ready to be drawn over. Callers fetch the project
// again afterwards, because the unlock may have replaced it.
bool Form::startPreview() {
    vireo::Project* p = productProject();
    if (!p)
        return false;
    // A solved project asks first, as Unlock does: declining keeps the solution and shows nothing.
    bool unlocked = false;
    if (p->isLocked() && p->askToUnlock(unlocked))
        return false;
    // The unlock shows the model as drawn, which the preview then draws over.
    if (unlocked && !(p = productProject()))
        return false;
    p->setLocked(false);
    return true;
}

// Takes ownership of the built preview, reports its warnings one by one, and turns each entry that
// has both a shape and a field into a coloured grid.
void Form::showPreview(std::unique_ptr<StrengthPreview> preview) {
    kfx::Application* application = kfx::Application::instance();
    for (const QString& warning : preview->warnings)
        application->messageBox(warning, kfx::WarningMessage, kfx::OkButton);
    // The form owns the entries before any grid is given their addresses. They stay valid until
    // removePreview, which deletes the grids before it resets preview_.
    preview_ = std::move(preview);
    previewMode_ = static_cast<int>(preview_->mode);
    if (so::Project* root = so::Project::of(project())) {
        for (PreviewEntry& entry : preview_->entries) {
            if (!entry.shape || !entry.field)
                continue;
            so::ColouredGrid* grid = so::ColouredGrid::createForPolygon(
                *entry.shape, nullptr, *entry.field, entry.gridMinimum, entry.gridMaximum, &entry.colour);
            if (!grid)
                continue;
            // The grid goes into plot group 1, the group showContours shows, and into
            // previewGrids_, the list through which it is later freed.
            root->addToPlotGroup(grid, 1);
            previewGrids_.push_back(grid);
        }
    }
    showContours();
}

// False means nothing was previewed, because there is no project or the unlock was declined.
bool Form::previewStrength(bool longTerm) {
    if (!startPreview())
        return false;
    vireo::Project* p = productProject();
    {
        kfx::InteractionModeGuard wait(kfx::InteractionModeGuard::preview,
                                       tr("Previewing strength - please wait"));
        showPreview(std::make_unique<StrengthPreview>(StrengthPreview::build(*p, longTerm)));
        // Locked before the wait ends, whose end clears the status bar: a preview is not a
        // solution, and the text of a solved project must not stay over it.
        p->setLocked(true);
    }
    return true;
}

bool Form::previewWaterPressure() {
    vireo::Project* p = productProject();
    if (!p)
        return false;
    // Tested before startPreview, so that a project with water switched off is not asked to give
    // up its solution for a preview that cannot be shown.
    if (!p->isWaterTableActive()) {
        kfx::Application::instance()->messageBox(
            tr("Modelling of water is disabled in the project. Please enable "
               "it to view the water pressure distribution."),
            kfx::WarningMessage, kfx::OkButton);
        return false;
    }
    if (!startPreview())
        return false;
    {
        kfx::InteractionModeGuard wait(kfx::InteractionModeGuard::preview,
                                       tr("Previewing water pressure - please wait"));
        showPreview(std::make_unique<StrengthPreview>(StrengthPreview::buildWater(*p)));
        showWaterPressureMismatches(*p);
        // Locked before the wait ends, whose end clears the status bar (see previewStrength).
        p->setLocked(true);
        // trigger is used instead of setChecked so that the action's slot runs and really hides
        // the solids. The flag records that the preview did it, and removePreview brings them back
        // only in that case.
        if (showSolidsAction && showSolidsAction->isChecked()) {
            solidsHiddenByPreview_ = true;
            showSolidsAction->trigger();
        }
    }
    return true;
}

void Form::showWaterPressureMismatches(vireo::Project& p) {
    auto* facade = dynamic_cast<ovk::Viewer*>(viewer());
    // Which solids a boundary lies between is known after a solve only; the check needs it now.
    p.updateAdjacentBodies();
    for (eng::Zone* boundary : p.mismatchedWaterPressureBoundaries()) {
        // A boundary whose first shape is no line, or whose line lacks an end point, is passed
        // over.
        auto* own = dynamic_cast<kfx::Line*>(boundary->firstShape());
        const kfx::Point* a = own ? own->firstPoint() : nullptr;
        const kfx::Point* b = own ? own->lastPoint() : nullptr;
        if (!a || !b)
            continue;
        // A separate red line is laid from end to end of the boundary, which leaves the boundary's
        // own line and colour untouched.
        auto line = std::make_unique<kfx::StraightLine>(geometry::Point(a->x(), a->y(), a->z()),
                                                        geometry::Point(b->x(), b->y(), b->z()));
        line->setColor(kfx::Color(255, 0, 0, 255), 1);
        // The viewer gets a plain pointer while mismatchLines_ owns the line. Moving the
        // unique_ptr does not move the line itself, so the pointer stays valid until the list is
        // cleared.
        if (facade)
            facade->addExtraLine(line.get());
        mismatchLines_.push_back(std::move(line));
    }
    if (mismatchLines_.empty())
        return;
    // The red lines are explained low on the left of the view.
    if (vireo::DesignViewer* shown = productViewer()) {
        shown->setKeyLine(0, QString(), tr("KEY: "));
        shown->setKeyLine(1, QStringLiteral("___"), tr("    WATER PRESSURE"));
        shown->setKeyLine(2, QString(), tr("    MISMATCH"));
    }
    if (facade)
        facade->updateView();
}

void Form::showContours() {
    if (so::Project* root = so::Project::of(project()))
        root->showGroup(1);
    for (so::ColouredGrid* grid : previewGrids_)
        grid->setContourColor(0.85f, 0.85f, 0.85f);
    // Puts a legend up before the pointer has moved. A water preview gets one in any case, a
    // strength preview only if a valid entry lies at the origin.
    showPointInfo(0.0, 0.0);
}

// Updates the legend and the tooltip for a model position and returns the tooltip's text, which is
// empty when no preview is on. previewMode_ 0 stands for no preview. A strength legend shows the
// range and colour of the entry under the point and is cleared where there is none.
QString Form::showPointInfo(double x, double y) {
    if (!productProject() || !preview_ || previewMode_ == 0)
        return QString();
    const PreviewEntry* hit = preview_->entryAt(x, y);
    auto* facade = dynamic_cast<ovk::Viewer*>(viewer());
    if (facade) {
        const bool water = previewMode_ == static_cast<int>(PreviewMode::WaterPressure);
        const QString title = water ? tr("WATER, PRESSURE, #P")
                              : previewMode_ == static_cast<int>(PreviewMode::LongTermStrength)
                                  ? tr("LONG TERM, STRENGTH%1, #P").arg(hit ? hit->label : QString())
                                  : tr("SHORT TERM, STRENGTH%1, #P").arg(hit ? hit->label : QString());
        if (water || (hit && hit->valid)) {
            double low = hit ? hit->minimum : 0.0, high = hit ? hit->maximum : 0.0;
            if (water) {
                low = 1000.0;
                high = -1000.0;
                // For water the entries' ranges are folded into one, so the legend does not change
                // with the pointer: entries of 0 to 50 and 10 to 80 give 0 to 80.
                for (const PreviewEntry& entry : preview_->entries) {
                    low = std::min(low, entry.gridMinimum);
                    high = std::max(high, entry.gridMaximum);
                }
            }
            const kfx::Color colour = hit && !water ? hit->colour : StrengthPreview::waterColour();
            // Tags are replaced before the commas become line breaks, so "WATER, PRESSURE, #P" is
            // shown on three lines, the last holding what the tag turned into.
            facade->showLegend(
                kfx::Units::replaceTags(title).replace(QStringLiteral(", "), QStringLiteral("\n")),
                kfx::Units::unscale(low, 8), kfx::Units::unscale(high, 8), &colour);
        } else {
            facade->clearLegend();
        }
    }
    const QString text = preview_->pointText(x, y);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text);
    return text;
}

void Form::showCoordinates(double x, double y) {
    in2d::Form::showCoordinates(x, y);
    if (previewMode_ != 0)
        showPointInfo(x, y);
}

// Takes the preview down in a fixed order. The solids come first, because that test still needs
// the old previewMode_; once the mode is 0, showPointInfo does nothing.
void Form::removePreview() {
    if (previewMode_ == static_cast<int>(PreviewMode::WaterPressure) && solidsHiddenByPreview_ &&
        showSolidsAction)
        showSolidsAction->trigger();
    solidsHiddenByPreview_ = false;
    previewMode_ = 0;
    // The plot groups are emptied before the grids are deleted, so that the project's groups do
    // not go on holding freed grids.
    if (so::Project* root = so::Project::of(project())) {
        root->clearGroups();
        root->hideGroup(1);
        root->hideGroup(2);
    }
    for (so::ColouredGrid* grid : previewGrids_)
        so::ColouredGrid::deleteGrid(grid);
    previewGrids_.clear();
    preview_.reset();
    // The viewer drops its extra lines here, before mismatchLines_ is cleared below and destroys
    // them.
    if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer())) {
        facade->hideOverlays();
        facade->removeExtraLines();
    }
    if (vireo::DesignViewer* shown = productViewer())
        shown->clearKey();
    mismatchLines_.clear();
}

// Grids are checked as well as the mode, so any that are left are removed even when no preview
// mode is set.
void Form::setUnsolvedState() {
    in2d::Form::setUnsolvedState();
    if (previewMode_ != 0 || !previewGrids_.empty())
        removePreview();
}

// Prepares the shared settings, creates the window and attaches it to the application. The caller
// owns the window returned, and null means that it could not be attached.
std::unique_ptr<Form> openWindow(Application& application) {
    // The model's scene views, before any project is shown.
    in2d::registerViews();
    // The scenario tabs stand over the view whenever the project has two scenarios or more, solved
    // or not: the view draws the loads of the current scenario only, and a tab makes its
    // scenario current to see and edit them.
    ovk::ScenarioTabs::mode() = 3;
    // The colour dialog offers the product's soil shades, greys and strong colours.
    const auto& colours = Application::standardColors();
    for (std::size_t i = 0; i < colours.size(); ++i)
        QColorDialog::setStandardColor(static_cast<int>(i),
                                       QColor(colours[i].red, colours[i].green, colours[i].blue));
    auto form = std::make_unique<Form>();
    // On failure the unique_ptr destroys the window on return. A file from the command line is
    // opened only once the window is attached, since opening it needs a window to show it.
    if (!application.form(form.get()))
        return nullptr;
    application.openCommandLineFile();
    return form;
}

} // namespace vireo
