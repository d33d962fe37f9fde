/*
 * Runs the main window: it builds the docks, actions, menus and toolbars, matches them to the
 * project's locked and solved states, and carries out solving, node preview, load placement and
 * file commands. Many methods call the ovk::FullForm version and add this layer's docks and
 * toggles around it. solvedFlag tells a solved project from one that a node preview merely locked,
 * and saveAsNext_ sends the next save through the file dialog. A toggle's check mark and what is
 * drawn can differ, since an unchanged mark sends no signal; followViewToggles brings the drawing
 * back in line.
 */
#include "lo/gui/Form.h"
#include "kfx/app/ShownProject.h"
#include "lo/gui/DesignViewer.h"

#include "eng/Load.h"
#include "eng/Solver.h"
#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/InteractionModeGuard.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "kfx/object/XmlIO.h"
#include "kfx/selection/Selection.h"
#include "kfx/units/Units.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Feedback.h"
#include "lo/DxfConverter.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/Project.h"
#include "lo/ReportOptionsData.h"
#include "lo/Settings.h"
#include "lo/Zone.h"
#include "lo/gui/AddLoadDialog.h"
#include "lo/gui/AddPressureDialog.h"
#include "lo/gui/AnalysisIcons.h"
#include "lo/gui/BoundaryExplorer.h"
#include "lo/gui/DxfImportDlg.h"
#include "lo/gui/EditMaterialDialog.h"
#include "lo/gui/MainWidget.h"
#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "lo/gui/Preferences.h"
#include "lo/gui/ReportOptionsDialog.h"
#include "lo/gui/WizardProjectDetails.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/FileDialog.h"
#include "ovk/FormViewer.h"
#include "ovk/NLSlider.h"
#include "ovk/Output.h"
#include "ovk/PropertyEditor.h"
#include "ovk/SelectionFilterDialog.h"
#include "ovk/StartUpDialog.h"
#include "ovk/Viewer.h"
#include "so/Project.h"
#include "so/ViewSettings.h"
#include "ult/CalculationPoint.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/Solver.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
/// The solver of the form's project when it is an ultimate-limit one.
ult::Solver* solverOf(kfx::Project* project) {
    // A null project gives a null solver as well, since dynamic_cast accepts null; callers test
    // the result and not the project.
    auto* solved = dynamic_cast<ult::Project*>(project);
    return solved ? &solved->solver() : nullptr;
}
} // namespace

namespace lo {

namespace {

bool isVertexOrBoundary(const Zone& zone) { return zone.is0D() || zone.is1D(); }
bool isSolidZone(const Zone& zone) { return zone.is2D(); }

} // namespace

// The types added to the shown selection here are taken out again by the destructor, which builds
// the same list from zoneSelectionTypes.
Form::Form() {
    ovk::BaseForm::projectExtension() = kfx::Application::projectFileExtension();
    ovk::BaseForm::defaultFileName() = QStringLiteral("Project1.") + kfx::Application::projectFileExtension();
    // The kinds of zone the selection filter offers, all selectable.
    for (const kfx::Selection::TypeFilter& kind : zoneSelectionTypes())
        kfx::shownSelection().addType(kind);
}

Form::~Form() {
    delete selectionFilterDialog_.data();
    // Each kind is passed with its flag on and off, so a kind whose flag changed since the
    // constructor added it is covered too.
    for (kfx::Selection::TypeFilter kind : zoneSelectionTypes())
        for (bool enabled : {true, false}) {
            kind.enabled = enabled;
            kfx::shownSelection().removeType(kind);
        }
    delete pressureDialog_.data();
}

// A request without a class id opens no dialog.
void Form::editZoneEntries(Zone& zone, const Zone::MaterialDialogRequest& request) {
    if (request.classId)
        EditMaterialDialog::showFor(zone, *request.classId, request.listKind);
}

bool Form::chooseDxfImportOptions(const dxf::ImportedShapes& drawing, const kfx::BoundingBox& box,
                                  const QStringList& layers, DxfImportOptions& options) {
    return runDxfImportDialog(drawing, box, layers, options, mainWindow);
}

// Measures the first shape of the zones alone, so other parts of the project do not widen the
// result. When no zone has a shape, the project's own box is brought up to date and returned
// instead.
kfx::BoundingBox Form::modelExtent(kfx::Project& project) {
    kfx::BoundingBox box;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            if (kfx::Shape* shape = zone->firstShape())
                box.addBox(shape->boundingBox());
    if (box.isEmpty()) {
        project.updateBoundingBox();
        return project.boundingBox();
    }
    return box;
}

// The label is made on the first call and then reused, so later calls change just its text.
void Form::showProblemSize(double width, double height) {
    if (!mainWindow)
        return;
    if (!problemSizeLabel_) {
        problemSizeLabel_ = new QLabel(mainWindow->statusBar());
        problemSizeLabel_->setObjectName(QStringLiteral("problemSizeLabel"));
        problemSizeLabel_->setFrameShape(QFrame::NoFrame);
        mainWindow->statusBar()->insertPermanentWidget(0, problemSizeLabel_);
    }
    // An empty project's box is unbounded: it reads 0.
    const auto text = [](double value) {
        // A size beyond 1e30 either way stands for an unbounded box and reads 0.00000. Other
        // values are converted to the current unit and written with five decimals by the default
        // locale, so 12.5 in that unit reads 12.50000 where the decimal sign is a point.
        return QLocale().toString(std::fabs(value) > 1e30 ? 0.0 : kfx::Units::unscale(value, 0), 'f', 5);
    };
    problemSizeLabel_->setText(tr("PROBLEM SIZE %1:").arg(kfx::Units::currentLabel(0)) + QLatin1Char(' ') +
                               tr("x: %1").arg(text(width)) + QLatin1Char(' ') +
                               tr("y: %1").arg(text(height)));
}

// Toggles that are on are not applied again: calling them with true would also show zones that the
// project itself keeps hidden, and for boundaries it would set everyBoundaryShown_.
void Form::editFinished() {
    // What an edit made (a solid drawn, its boundaries) is drawn as the toggles say.
    for (const auto& [action, show] : {std::pair{showSolidsAction, &Form::toggle2DZonesVisibility},
                                       std::pair{showBoundariesAction, &Form::toggle0D1DZonesVisibility}})
        if (action && !action->isChecked())
            (this->*show)(false);
    if (kfx::Project* p = project()) {
        p->updateBoundingBox();
        const kfx::BoundingBox box = modelExtent(*p);
        showProblemSize(box.width(), box.height());
    }
}

QString Form::problemSizeText() const { return problemSizeLabel_ ? problemSizeLabel_->text() : QString(); }

void Form::showCoordinates(double x, double y) {
    ovk::FullForm::showCoordinates(x, y);
    if (!mainWindow)
        return;
    if (!cursorLabel_) {
        // The heading stands just before the coordinates in the drag-lock bar.
        QToolBar* bar = mainWindow->dragLockToolBar();
        cursorLabel_ = new QLabel(bar);
        cursorLabel_->setObjectName(QStringLiteral("cursorLabel"));
        cursorLabel_->setFrameShape(QFrame::NoFrame);
        // insertWidget needs the action that wraps the x label, not the label, so the bar is
        // searched for it. If the label is not in the bar, the heading goes to the end.
        QAction* before = nullptr;
        for (QAction* action : bar->actions())
            if (bar->widgetForAction(action) == mainWindow->xLabel())
                before = action;
        if (before)
            bar->insertWidget(before, cursorLabel_);
        else
            bar->addWidget(cursorLabel_);
    }
    // Written on each call, so a changed length unit shows with the next cursor move.
    cursorLabel_->setText(tr("CURSOR %1:").arg(kfx::Units::currentLabel(0)));
}

QString Form::cursorText() const {
    if (!cursorLabel_ || !mainWindow)
        return {};
    return cursorLabel_->text() + QLatin1Char(' ') + mainWindow->xLabel()->text() + QLatin1Char(' ') +
           mainWindow->yLabel()->text();
}

// Created on first use and kept for later calls; the destructor deletes it.
AddPressureDialog* Form::pressureDialog() {
    if (!pressureDialog_)
        pressureDialog_ = new AddPressureDialog(ovk::BaseForm::mainWindowWidget());
    return pressureDialog_.data();
}

void Form::addPressureLoad() { AddPressureToolTipDialog::instance().toggle(pressureDialog(), true, nullptr); }

// The base version runs first because createZoneExplorers tabs its docks behind the output dock,
// and the materials dock follows. Without a main window or a materials dock the remaining setup is
// skipped.
void Form::createDockWindows() {
    ovk::FullForm::createDockWindows();
    createZoneExplorers();
    physicalDefinitionExplorer_ = createPhysicalDefinitionExplorer();
    if (!physicalDefinitionExplorer_ || !mainWindow)
        return;
    mainWindow->addDockWidget(Qt::RightDockWidgetArea, physicalDefinitionExplorer_);
    addModelViewer(physicalDefinitionExplorer_);
    // Materials are given to zones by dragging them onto the model; the central widget takes
    // drops only from a view that lets its objects be dragged.
    physicalDefinitionExplorer_->setObjectsDragEnabled(true);
    // The right-hand docks start as wide as the property editor's names and values need to read
    // whole, but at most about a third of the window, which stays the model's; once the window
    // has its size, and only when no layout of the user's was restored.
    if (auto* properties = qobject_cast<ovk::PropertyEditor*>(propertyEditor());
        properties && kfx::Settings::instance() && kfx::Settings::instance()->formState().isEmpty())
        QTimer::singleShot(0, properties, [window = mainWindow, properties] {
            // In a window 1600 wide the limit is 560: a readable width of 480 is used as it is,
            // one of 700 is cut to 560. The editor is the timer's context object, so the call is
            // dropped if the editor is destroyed before it runs.
            const int wanted = std::min(properties->readableWidth(), window->width() * 35 / 100);
            if (properties->width() != wanted)
                window->resizeDocks({properties}, {wanted}, Qt::Horizontal);
        });
}

void Form::createZoneExplorers() {
    if (!mainWindow)
        return;
    // The predicate, not the type code, separates boundaries from solids, as both carry code 1.
    // The order of the rows fixes the indexes of zoneExplorers_, and resetUi names the docks by
    // the same indexes.
    const struct {
        const char* title;
        int typeCode;
        bool (eng::Zone::*kind)() const;
    } kinds[] = {{QT_TR_NOOP("Vertices"), 0, &eng::Zone::is0D},
                 {QT_TR_NOOP("Boundaries"), 1, &eng::Zone::is1D},
                 {QT_TR_NOOP("Solids"), 1, &eng::Zone::is2D}};
    // Each new dock is tabbed onto the one before it, starting with the output dock. Without an
    // output dock the first explorer stands by itself and the next two join it.
    QDockWidget* previous = output();
    for (std::size_t i = 0; i < 3; ++i) {
        auto* explorer = new BoundaryExplorer(mainWindow, kinds[i].typeCode, tr(kinds[i].title), 8,
                                              ovk::ProjectExplorer::TreeOnly);
        // A release in the tree frames the picked zones in the viewer while tracking is on.
        explorer->setZoomOnTreeRelease(true);
        explorer->initializeForZones(kinds[i].kind);
        mainWindow->addDockWidget(Qt::BottomDockWidgetArea, explorer);
        if (previous)
            mainWindow->tabifyDockWidget(previous, explorer);
        previous = explorer;
        addModelViewer(explorer);
        zoneExplorers_[i] = explorer;
    }
    zoneExplorers_[0]->hide();
    // Adding tabs can bring a later one to the front, so the output dock is raised last.
    if (output())
        output()->raise();
}

QWidget* Form::createMainWidget() { return new MainWidget(mainWindow); }

ovk::FormViewer* Form::createViewer(int* argument) {
    (void)argument;
    // A factory is handed over instead of a finished viewer because the parent and host widgets
    // are supplied by wrapDesignViewer.
    return wrapDesignViewer(
        [](QWidget* parent, ovk::ViewerHost* host) { return new DesignViewer(parent, host); });
}

void Form::addPointLoad(bool value) {
    addLoadAtPosition(value, addPointLoadAction, AddLoadDialog::PointKind);
}

void Form::addLineLoad(bool value) { addLoadAtPosition(value, addLineLoadAction, AddLoadDialog::LineKind); }

// Runs twice for one load. When the action is checked it starts the picking mode in the viewer;
// when the action is unchecked it opens the load dialog, provided a position was picked.
// Unchecking the action by hand before that ends the mode without a dialog.
void Form::addLoadAtPosition(bool value, QAction* action, int kind) {
    ovk::BaseDesignViewer* viewer = designViewer();
    if (!viewer)
        return;
    if (value) {
        // The loads are switched on first, so that the load about to be placed is not hidden.
        if (showLoadsAction)
            showLoadsAction->setChecked(true);
        if (kind == AddLoadDialog::PointKind)
            viewer->addPointPositionMode(action);
        else
            viewer->addLinePositionMode(action);
        return;
    }
    if (!viewer->positionChosen())
        return;
    // The viewer unchecks the action inside its mouse handling: the dialog opens once that is over.
    const geometry::Point first =
        kind == AddLoadDialog::PointKind ? viewer->chosenPointPosition() : viewer->chosenLine().first;
    const geometry::Point second = viewer->chosenLine().second;
    // The two points are captured by value, since the viewer may hold other positions by the time
    // the timer runs.
    QTimer::singleShot(0, this, [kind, first, second] {
        AddLoadDialog dialog(kind, ovk::BaseForm::mainWindowWidget(), first, second);
        dialog.exec();
        // The dialog runs its own event loop, so the current form and its viewer are looked up
        // again afterwards and tested before the redraw.
        if (ovk::Form* form = ovk::Form::current(); form && form->viewer()) {
            form->viewer()->updateView();
            form->viewer()->repaintViewer();
        }
    });
}

// Hidden zone docks are updated here too, unlike in updateSelectionInExplorers.
void Form::updateMainExplorers() {
    ovk::FullForm::updateMainExplorers();
    for (BoundaryExplorer* explorer : zoneExplorers_)
        if (explorer)
            explorer->update();
    if (physicalDefinitionExplorer_)
        physicalDefinitionExplorer_->update();
}

// Hidden docks are skipped to save work on every selection change. The menu entry that shows a
// dock also refreshes it, so it catches up then.
void Form::updateSelectionInExplorers() {
    ovk::FullForm::updateSelectionInExplorers();
    for (BoundaryExplorer* explorer : zoneExplorers_)
        if (explorer && explorer->isVisible())
            explorer->update();
}

// The constructor and the destructor both build their list here, so a row added to the table is
// registered and removed without further changes. The casts turn members of a derived class into
// the base's predicate type, which is valid to call just on objects that really are of the derived
// class; the id beside each predicate names the type it belongs to.
std::vector<kfx::Selection::TypeFilter> Form::zoneSelectionTypes() {
    using Predicate = kfx::Selection::TypeFilter::Predicate;
    const struct {
        const char* name;
        Predicate kind;
    } kinds[] = {{"Vertex", static_cast<Predicate>(&eng::Zone::is0D)},
                 {"Solid", static_cast<Predicate>(&eng::Zone::is2D)},
                 {"Boundary", static_cast<Predicate>(&eng::Zone::is1D)}};
    std::vector<kfx::Selection::TypeFilter> types;
    for (const auto& k : kinds)
        types.push_back({true, kfx::Id(Zone::buildId().type(), kfx::String(QLatin1String(k.name))), k.kind});
    // selectsItself decides whether a load counts for this filter, the same test deleteSelected
    // uses.
    types.push_back({true, kfx::Id(eng::Load::buildId().type(), kfx::String(QStringLiteral("Load"))),
                     static_cast<Predicate>(&eng::Load::selectsItself)});
    return types;
}

// Loads are handled here because each has to leave its scenario's list; the base version then runs
// in any case. In a locked project no loads are gathered, so the whole request goes to the base
// version.
void Form::deleteSelected() {
    lo::Project* project = loProject();
    // Collected into a separate list because the selection being read is cleared before the loads
    // are removed.
    std::vector<eng::Load*> loads;
    if (project && !project->isLocked())
        for (kfx::Object* object : kfx::shownSelection().objects())
            if (auto* load = dynamic_cast<eng::Load*>(object); load && load->selectsItself())
                loads.push_back(load);
    if (!loads.empty()) {
        std::unique_ptr<kfx::DefaultAction> action;
        kfx::DefaultAction::start(action, tr("Delete"));
        // The explorers are cut off from the selection while it is cleared and the loads go, so
        // they do not react to half-finished changes. They are connected again before the action
        // ends.
        disconnectSelection();
        kfx::shownSelection().clear();
        for (eng::Load* load : loads)
            for (ult::LoadCase* scenario : project->loadCases().elements())
                if (scenario && scenario->loads().remove(load)) {
                    // The scenario lets go of the load before the load itself is removed, and the
                    // search stops at the first scenario that held it.
                    load->remove();
                    break;
                }
        connectSelection();
        kfx::DefaultAction::end(action);
        kfx::shownSelection().update();
        if (viewer()) {
            viewer()->updateView();
            viewer()->repaintViewer();
        }
    }
    ovk::FullForm::deleteSelected();
}

// Returns just the docks that exist, so callers need no null tests: vertices, boundaries and
// solids in that order, then materials.
std::vector<ovk::ProjectExplorer*> Form::zoneAndMaterialDocks() const {
    std::vector<ovk::ProjectExplorer*> docks;
    for (BoundaryExplorer* explorer : zoneExplorers_)
        if (explorer)
            docks.push_back(explorer);
    if (physicalDefinitionExplorer_)
        docks.push_back(physicalDefinitionExplorer_);
    return docks;
}

void Form::disconnectedSelectionExplorers() {
    ovk::FullForm::disconnectedSelectionExplorers();
    for (ovk::ProjectExplorer* explorer : zoneAndMaterialDocks())
        explorer->disconnectSelection();
}

// Disconnecting reached hidden docks as well, but just the visible ones are connected again, so a
// hidden dock does not follow the selection after this.
void Form::connectedSelectionExplorers() {
    ovk::FullForm::connectedSelectionExplorers();
    for (ovk::ProjectExplorer* explorer : zoneAndMaterialDocks())
        if (explorer->isVisible())
            explorer->connectSelection();
}

void Form::selectFilterType() {
    // An earlier dialog is removed first, so there is one at most. It also deletes itself on
    // closing, so the member has to be a guarded pointer that turns null by itself; otherwise this
    // line and the destructor would delete it twice.
    delete selectionFilterDialog_.data();
    selectionFilterDialog_ = new ovk::SelectionFilterDialog(ovk::BaseForm::mainWindowWidget());
    selectionFilterDialog_->setAttribute(Qt::WA_DeleteOnClose);
    selectionFilterDialog_->show();
}

void Form::clearSelectionInExplorers() {
    ovk::FullForm::clearSelectionInExplorers();
    for (BoundaryExplorer* explorer : zoneExplorers_)
        if (explorer)
            explorer->clearSelection();
}

void Form::callEnter() { AddPressureToolTipDialog::instance().enterPressed(); }

void Form::callEsc() { AddPressureToolTipDialog::instance().escapePressed(); }

lo::Project* Form::loProject() { return dynamic_cast<lo::Project*>(project()); }

// The choice of signal decides whether code can set the mark quietly. triggered is sent for a
// user's click but not for setChecked, while toggled is sent for any change of the mark.
QAction* Form::makeToggle(const QString& text, bool enabled, void (Form::*slot)(bool), bool onTriggered) {
    auto* action = new QAction(text, this);
    action->setCheckable(true);
    action->setEnabled(enabled);
    if (onTriggered)
        connect(action, &QAction::triggered, this, slot);
    else
        connect(action, &QAction::toggled, this, slot);
    return action;
}

void Form::createActions() {
    ovk::FullForm::createActions();
    // Grid and construction lines use triggered, so updateViewToggles can set their marks without
    // changing the display. The toggles below use toggled, so setChecked on them also shows or
    // hides their objects.
    showGridAction = makeToggle(tr("Show Grid"), true, &Form::snapAction, true);
    showConstructionLineAction =
        makeToggle(tr("Show Construction Line"), true, &Form::toggleConstructionLineVisibility, true);
    showSupportsAction = makeToggle(tr("Show Supports"), true, &Form::toggleSupportsVisibility, false);
    showFlowBoundariesAction =
        makeToggle(tr("Show Water Boundaries"), true, &Form::toggleFlowBoundaryVisibility, false);
    showLoadsAction = makeToggle(tr("Show Loads"), true, &Form::toggleLoadsVisibility, false);
    // Nodes, connections and diagrams start disabled because they need a built or solved model;
    // setSolvedState enables them.
    showNodesAction = makeToggle(tr("Show Nodes"), false, &Form::toggleNodesVisibility, false);
    showBoundariesAction = makeToggle(tr("Show Boundaries"), true, &Form::toggle0D1DZonesVisibility, false);
    showSolidsAction = makeToggle(tr("Show Solids"), true, &Form::toggle2DZonesVisibility, false);
    showConnectionsAction =
        makeToggle(tr("Show Connections"), false, &Form::toggleConnectionsVisibility, false);
    showDiagramsAction =
        makeToggle(tr("Show Post-Solve Diagrams"), false, &Form::toggleDiagramsVisibility, false);

    const QList<QPair<QAction*, AnalysisIcon>> pictures{
        {showGridAction, AnalysisIcon::Grid},
        {showConstructionLineAction, AnalysisIcon::ConstructionLine},
        {showSupportsAction, AnalysisIcon::Supports},
        {showFlowBoundariesAction, AnalysisIcon::WaterBoundaries},
        {showLoadsAction, AnalysisIcon::Loads},
        {showNodesAction, AnalysisIcon::Nodes},
        {showBoundariesAction, AnalysisIcon::Boundaries},
        {showSolidsAction, AnalysisIcon::Solids},
        {showConnectionsAction, AnalysisIcon::Connections},
        {showDiagramsAction, AnalysisIcon::Diagrams},
    };
    for (const auto& [action, picture] : pictures)
        action->setIcon(analysisIcon(picture));

    // Commands made here start disabled and are switched on by enableEditing, so a new one has to
    // be added to the list there too.
    const auto command = [this](const QString& text, const QString& tip) {
        auto* action = new QAction(text, this);
        action->setEnabled(false);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        action->setWhatsThis(tip);
        return action;
    };
    projectDetailsAction = command(tr("Project Details..."), tr("View Project Details Dialog"));
    projectDetailsAction->setWhatsThis(tr("View Project Details Dialog."));
    connect(projectDetailsAction, &QAction::triggered, this, &Form::viewProjectDetailsDialog);
    createNewMaterialAction = command(tr("Create New Material..."), tr("Create New Material"));
    connect(createNewMaterialAction, &QAction::triggered, this, &Form::viewCreateNewMaterialDialog);
    exportMaterialsAction = command(tr("Materials..."), tr("Export materials from Materials Explorer"));
    importMaterialsAction = command(tr("Materials..."), tr("Import materials to Materials Explorer"));
    // The explorer is tested when the command runs, not when it is connected, so the actions do
    // not depend on the dock having been created first.
    connect(exportMaterialsAction, &QAction::triggered, this, [this] {
        if (physicalDefinitionExplorer_)
            physicalDefinitionExplorer_->exportObjects();
    });
    connect(importMaterialsAction, &QAction::triggered, this, [this] {
        if (physicalDefinitionExplorer_)
            physicalDefinitionExplorer_->importObjects();
    });
    const QString manager = tr("Scenario Manager");
    scenarioManagerAction = command(tr("%1...").arg(manager), tr("View %1 Dialog").arg(manager));
    connect(scenarioManagerAction, &QAction::triggered, this, &Form::viewScenarioManager);

    // Point and line loads are checkable because the mark stands for the picking mode in the
    // viewer. The pressure load has its own dialog and is a plain command, hence triggered for it
    // and toggled for the other two.
    const auto load = [this](const QString& text, const QString& tip, bool checkable) {
        auto* action = new QAction(text, this);
        action->setCheckable(checkable);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        action->setWhatsThis(tip);
        return action;
    };
    addPointLoadAction = load(tr("Add Point Load"), tr("Add Point Load to current load case"), true);
    addLineLoadAction = load(tr("Add Line Load"), tr("Add Line Load to current load case"), true);
    addPressureLoadAction =
        load(tr("Add Pressure Load"), tr("Add Pressure Load to current load case"), false);
    connect(addPressureLoadAction, &QAction::triggered, this, &Form::addPressureLoad);
    connect(addPointLoadAction, &QAction::toggled, this, &Form::addPointLoad);
    connect(addLineLoadAction, &QAction::toggled, this, &Form::addLineLoad);
    // Has to come last: it sets the marks of toggles created above and then applies them.
    resetViewToggles();
}

void Form::createMenus() {
    ovk::FullForm::createMenus();
    if (explorersMenu)
        for (BoundaryExplorer* explorer : zoneExplorers_)
            if (explorer) {
                QAction* toggle = explorer->toggleViewAction();
                explorersMenu->addAction(toggle);
                // A hidden dock misses selection updates, so showing it through the menu fills it
                // anew.
                connect(toggle, &QAction::triggered, explorer, &BoundaryExplorer::refresh);
            }
    viewMenu->addSeparator();
    viewMenu->addActions({showGridAction, showNodesAction, showSupportsAction, showBoundariesAction,
                          showSolidsAction, showLoadsAction, showConnectionsAction, showDiagramsAction});
    // Analysis: scenario manager, preview nodes, diagnostics, solve, unlock, animation, report,
    // options.
    analysisMenu->insertActions(solveAction, {previewNodesAction, diagnosticsAction});
    analysisMenu->addSeparator();
    analysisOptionsAction->setText(tr("Options..."));
    analysisOptionsAction->setToolTip(tr("Options"));
    analysisOptionsAction->setWhatsThis(tr("Analysis options."));
    analysisMenu->addAction(analysisOptionsAction);
    // previewNodesAction has to be in the menu already, because Qt appends an action whose given
    // neighbour is not there. The result is scenario manager, separator, then node preview.
    analysisMenu->insertAction(previewNodesAction, scenarioManagerAction);
    analysisMenu->insertSeparator(previewNodesAction);
    toolsMenu->addAction(createNewMaterialAction);
    exportMenu->insertAction(dxfExportAction, exportMaterialsAction);
    importMenu->insertAction(dxfImportAction, importMaterialsAction);
    toolsMenu->addAction(projectDetailsAction);
    toolsMenu->addAction(calculatorAction);
    toolsMenu->addSeparator();
    toolsMenu->addAction(preferencesAction);
    drawMenu->addSeparator();
    drawMenu->addActions({addPointLoadAction, addLineLoadAction, addPressureLoadAction});
    drawMenu->addSeparator();
    drawMenu->addAction(drawSettingsAction);
}

void Form::createToolBars() {
    ovk::FullForm::createToolBars();
    scaleToolBar->addAction(playAnimationAction);
    propertiesToolBar->hide();
    view1ToolBar->addActions({showConstructionLineAction, showGridAction, showNodesAction, showSupportsAction,
                              showBoundariesAction, showSolidsAction, showLoadsAction, showConnectionsAction,
                              showDiagramsAction});
}

// The object names have to stay stable: Qt finds a dock in a saved window layout by its object
// name, so a layout stored under other names no longer places these docks.
void Form::resetUi() {
    ovk::FullForm::resetUi();
    if (physicalDefinitionExplorer_)
        physicalDefinitionExplorer_->resetUi();
    const char* names[] = {QT_TR_NOOP("Vertex Explorer"), QT_TR_NOOP("Boundary Explorer"),
                           QT_TR_NOOP("Solid Explorer")};
    for (std::size_t i = 0; i < 3; ++i)
        if (BoundaryExplorer* explorer = zoneExplorers_[i]) {
            explorer->setObjectName(tr(names[i]));
            explorer->resetUi();
        }
}

// ---------------------------------------------------------------------------------------------
// Enabling and states

void Form::enableEditing(bool on) {
    // Covers editing commands and zone docks, while enableDrawing covers the load tools. The two
    // are separate because solveEnded brings back editing after a successful solve without turning
    // drawing on.
    ovk::FullForm::enableEditActions(on);
    for (BoundaryExplorer* explorer : zoneExplorers_)
        if (explorer)
            explorer->setExplorerEnabled(on);
    for (QAction* action : {projectDetailsAction, exportMaterialsAction, importMaterialsAction,
                            scenarioManagerAction, analysisOptionsAction, createNewMaterialAction})
        if (action)
            action->setEnabled(on);
}

void Form::enableDrawing(bool on) {
    ovk::FullForm::enableDrawingTools(on);
    for (QAction* action : {addPointLoadAction, addLineLoadAction, addPressureLoadAction})
        if (action)
            action->setEnabled(on);
}

// Serves three outcomes: a node preview (Built), a failed build, and a solve. The first two leave
// early with the result displays off; anything else, including a project without such a solver, is
// treated as solved.
void Form::setSolvedState() {
    ovk::FullForm::setLockedState();
    enableEditing(false);
    if (showNodesAction) {
        showNodesAction->setEnabled(true);
        // Checking the mark runs toggleNodesVisibility, which also sets the deformation scale to 0
        // so that the nodes are seen on the undeformed model.
        showNodesAction->setChecked(true);
    }
    const ult::Solver* solver = solverOf(project());
    const int state = solver ? solver->state() : eng::Solver::Ready;
    const bool built = state == eng::Solver::Built;
    if (built && unlockAction)
        unlockAction->setEnabled(false);
    if (built || state == eng::Solver::BuildFailed) {
        for (QAction* action : {showConnectionsAction, showDiagramsAction}) {
            // Unchecked before being disabled, so that the toggle's slot still runs and hides
            // connections and diagrams left from an earlier solve.
            action->setChecked(false);
            action->setEnabled(false);
        }
        scaleSlider(0);
        if (magnificationSlider_)
            magnificationSlider_->setEnabled(false);
        if (playAnimationAction)
            playAnimationAction->setEnabled(false);
        return;
    }
    for (QAction* action : {showConnectionsAction, showDiagramsAction}) {
        action->setEnabled(true);
        // Checking the marks runs their slots, which show the connections and diagrams of the load
        // cases.
        action->setChecked(true);
    }
    if (magnificationSlider_)
        magnificationSlider_->setEnabled(true);
    if (playAnimationAction)
        playAnimationAction->setEnabled(true);
    showStatusMessage(tr("Solved. You must click 'Unlock' before editing properties."), 0);
}

// The wait cursor is set and restored as a pair, so no return may be put between the two calls.
void Form::setUnsolvedState() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ovk::FullForm::setUnlockedState();
    enableEditing(true);
    enableDrawing(true);
    enableSolveActions(true);
    for (QAction* action : {showNodesAction, showConnectionsAction, showDiagramsAction})
        if (action) {
            // The change of the mark hides the objects, so it has to happen here rather than the
            // action just being disabled.
            action->setChecked(false);
            action->setEnabled(false);
        }
    QApplication::restoreOverrideCursor();
    kfx::Settings* settings = kfx::Settings::instance();
    if (settings && settings->enable3dView() && project())
        if (auto* facade = dynamic_cast<ovk::Viewer*>(viewer()); facade && facade->view3DAction())
            facade->showSolution(facade->view3DAction()->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Solve

bool Form::animatesAfterSolve(unsigned int targetNodes) {
    ult::Settings* settings = ult::Settings::instance();
    if (!settings || !settings->animateAfterSolve())
        return false;
    // A threshold of 0 switches the animation off. With a threshold of 500, a target of 500 nodes
    // is still animated and one of 501 is not.
    const unsigned int threshold = settings->animateAfterSolveThreshold();
    return threshold != 0 && targetNodes <= threshold;
}

void Form::animateAfterSolve() {
    lo::Project* p = loProject();
    if (!p)
        return;
    // The refinement serves as the target number of nodes. The action has to be enabled by now,
    // because trigger() does nothing on a disabled one.
    if (playAnimationAction && animatesAfterSolve(p->refinement())) {
        playAnimationAction->trigger();
        return;
    }
    // The animation ends by drawing the blocks at rest; without it the slider stays at 0 and
    // nothing else would build them.
    forceScaleDeformation();
}

void Form::solve() {
    kfx::Project* p = project();
    if (!p || isRunningSolve())
        return;
    // A node preview locks the project without a solution: there is nothing to lose, so the solve
    // unlocks it as the Unlock button does and starts. A solved project stays as it is.
    if (p->isLocked() && !solvedFlag) {
        if (unlockAction && unlockAction->isChecked())
            unlockAction->setChecked(false);
        // Unchecking the button may have unlocked the project already; this covers a button that
        // was missing or not checked.
        if (p->isLocked())
            p->setLocked(false);
    }
    // Stops here for a solved project, and also when the unlocking above had no effect.
    if (p->isLocked())
        return;
    if (output_) {
        output_->show();
        output_->raise();
    }
    viewer()->zoomAll();
    startSolve(tr("Solving - please wait..."));
}

// Decides whether the run counts as solved: the project must be locked and the solver's state must
// have no bits of CheckErrors or Failed set. solveEnded and showSolveOutcome rely on the
// solvedFlag set here.
void Form::solveReturned() {
    ult::Solver* solver = solverOf(project());
    const bool solvedNow = solver && project() && project()->isLocked() &&
                           !(solver->state() & eng::Solver::CheckErrors) &&
                           (solver->state() & eng::Solver::Failed) == 0;
    if (!solvedNow)
        return;
    // The solve run itself wrote the post-solve output and updated the load cases.
    auto* engineering = dynamic_cast<eng::Project*>(project());
    // A project that is still evolving leaves solvedFlag as it was.
    if (!(engineering && engineering->isEvolving()))
        solvedFlag = true;
    // A solve the user stopped may still set solvedFlag, but it gets no animation and the nodes
    // stay as they are.
    if (!solver->isStopped()) {
        animateAfterSolve();
        if (showNodesAction)
            showNodesAction->setChecked(false);
        // The views made after the solve start shown, the nodes' dots among them: the nodes are
        // hidden whether or not the toggle changed.
        toggleNodesVisibility(false);
    }
}

// Relies on solvedFlag as solveReturned left it. A solved project gets its editing commands back
// but not the solve and drawing actions; otherwise all three come back. The outcome is written
// last so that the steps before it cannot replace the text.
void Form::solveEnded() {
    solved(true);
    if (solvedFlag) {
        enableSolveActions(false);
        enableEditing(true);
    } else {
        enableSolveActions(true);
        enableEditing(true);
        enableDrawing(true);
    }
    enableReport(solvedFlag);
    showSolveOutcome();
}

void Form::showSolveOutcome() {
    // The solve's own status texts went when its busy state ended: the window says how it ended.
    ult::Solver* solver = solverOf(project());
    // The solved text has a timeout of 0 and stays until another message replaces it, while the
    // text for a stopped solve goes after five seconds. A run that failed in another way writes
    // nothing here.
    if (solvedFlag && project() && project()->isLocked()) {
        const QString answer = solver ? solver->answerText() : QString();
        const QString solvedText = tr("Solved. You must click 'Unlock' before editing properties.");
        showStatusMessage(answer.isEmpty() ? solvedText : answer + QStringLiteral(". ") + solvedText, 0);
    } else if ((solver && solver->isStopped()) || solveFeedback().isCanceled()) {
        showStatusMessage(tr("Solver was stopped"), 5000);
    }
}

void Form::updateCurrentLoadCase(int number) {
    // A solve makes each scenario current in turn, on its own thread: the window waits for it.
    if (isRunningSolve())
        return;
    kfx::shownSelection().clear();
    // Read-only while the switch is under way, so the number cannot change halfway. Both branches
    // below reach the line that lifts it again.
    if (loadCaseSpin_)
        loadCaseSpin_->setReadOnly(true);
    auto* p = dynamic_cast<ult::Project*>(project());
    // Scenario numbers start at 1: with three load cases 1 to 3 are accepted, while 0 and 4 give
    // null and end in the diagnostic.
    ult::LoadCase* next = p && number >= 1 && number <= p->loadCaseCount()
                              ? p->loadCase(static_cast<unsigned>(number))
                              : nullptr;
    if (!next) {
        kfx::diagnostic("This project does not have any load case!", "lo::Form::updateCurrentLoadCase",
                        __LINE__, __FILE__);
    } else {
        guarded("lo::Form::updateCurrentLoadCase", __LINE__, [this, p, next] {
            ult::LoadCase* previous = p->currentLoadCase();
            // Read before the slider goes to 0, since that reset can overwrite the scale stored in
            // the scenario.
            const double kept = previous ? previous->deformationScale() : 0.0;
            // The scenario shown so far goes back to rest first: its blocks and the load arrows
            // they carried are drawn where the model has them.
            scaleSlider(0);
            next->makeCurrent();
            p->currentLoadCaseChanged();
            // A deformed picture is shown just for a scenario with status 2 in a locked project;
            // otherwise the slider stays at 0.
            const bool mechanism = p->isLocked() && next->status() == 2;
            // If the old scenario stood at 40 and the new one holds 10, the view per case shows 10
            // and the shared view keeps 40. The slider takes whole numbers, so 12.7 becomes 12.
            const double shown = kfx::LoadCase::perCaseView() ? next->deformationScale() : kept;
            scaleSlider(mechanism ? static_cast<int>(shown) : 0);
            // Gives the old scenario back the scale that the reset to 0 took from it. When the
            // same scenario was chosen again, the slider has just set its scale and this must not
            // overwrite it.
            if (previous && previous != next)
                previous->setDeformationScale(kept);
        });
    }
    refresh();
    showScenarioResult();
    updateViewerView();
    if (loadCaseSpin_)
        loadCaseSpin_->setReadOnly(false);
}

// Adjusts the slider, the animation and the status text to the scenario now shown. With fewer than
// two load cases it leaves at once, as the text from showSolveOutcome already describes the single
// result.
void Form::showScenarioResult() {
    auto* p = dynamic_cast<ult::Project*>(project());
    ult::Solver* solver = solverOf(p);
    ult::LoadCase* current = p ? p->currentLoadCaseIfAny() : nullptr;
    if (!current || !solvedFlag || !p->isLocked() || !solver || !solver->hasAnswer() ||
        p->loadCaseCount() < 2)
        return;
    // Slider and animation are enabled just for status 2, the same condition under which
    // updateCurrentLoadCase shows a deformed picture.
    const bool mechanism = current->status() == 2;
    if (magnificationSlider_)
        magnificationSlider_->setEnabled(mechanism);
    if (playAnimationAction)
        playAnimationAction->setEnabled(mechanism);
    showStatusMessage(solver->scenarioResultText(*current) + QStringLiteral(". ") +
                          tr("Solved. You must click 'Unlock' before editing properties."),
                      0);
}

void Form::previewNodesAct() {
    {
        // The braces end the guard before the count is reported, so the message below is not lost
        // when the busy state and its status text go.
        kfx::InteractionModeGuard guard(kfx::InteractionModeGuard::preview,
                                        tr("Previewing nodes - please wait"));
        ult::Solver* solver = solverOf(project());
        // A model already built or solved is not built again, but its nodes are still counted and
        // reported.
        if (solver && !(solver->state() & (eng::Solver::Built | eng::Solver::Finished)))
            guarded("lo::Form::previewNodesAct", __LINE__, [solver] { solver->build(); });
    }
    // What the preview shows is counted where the user looks: the status bar, and the output.
    // The connections between the nodes are made only when a solve starts, so none are counted.
    int nodes = 0;
    if (kfx::Project* p = project())
        for (kfx::Part* part : p->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part))
                nodes += zone->numberOfNodes();
    // No nodes means there is nothing to preview, for instance after a failed build, so no message
    // claims otherwise.
    if (nodes == 0)
        return;
    const QString text = tr("Preview: %1 nodes.").arg(nodes);
    if (kfx::Application* application = kfx::Application::instance())
        application->log(text);
    if (mainWindow)
        mainWindow->statusBar()->showMessage(text);
}

// Options of another kind have no dialog here and are accepted unchanged. Otherwise false tells
// the caller that the user cancelled.
bool Form::editReportOptions(kfx::ReportOptionsData& options) {
    auto* layered = dynamic_cast<lo::ReportOptionsData*>(&options);
    if (!layered)
        return true;
    ReportOptionsDialog dialog(*layered, mainWindow);
    return dialog.exec() == QDialog::Accepted;
}

void Form::viewDiagnosticAct() { ovk::FullForm::viewDiagnosticAct(); }

// The counterpart of toggleNodesVisibility, which sets the scale to 0 when nodes are shown: nodes
// and a deformed model are not displayed together.
void Form::scaleDeformationNonZero() {
    if (showNodesAction)
        showNodesAction->setChecked(false);
}

void Form::optionsAnalysis() { ovk::FullForm::optionsAnalysis(); }

void Form::viewCreateNewMaterialDialog() {
    if (kfx::Application* application = kfx::Application::instance())
        application->messageBox(tr("This function is not implemented yet"), kfx::CriticalMessage,
                                kfx::OkButton);
}

void Form::viewScenarioManager() { viewCreateNewMaterialDialog(); }

// ---------------------------------------------------------------------------------------------
// View toggles

void Form::snapAction(bool on) {
    enableGrid(on);
    if (on)
        explainGridExtents();
}

void Form::explainGridExtents() {
    // The grid keeps the extents it was given (-1 to 1 until Draw Settings sets others), wherever
    // the model lies: a grid that misses the model says so, and where its extents are set.
    ovk::BaseDesignViewer* viewer = designViewer();
    ovk::ConstructionGrid* grid = viewer ? viewer->constructionGrid() : nullptr;
    kfx::Project* p = project();
    // A hidden grid needs no explanation, and one that calculates its own extents follows the
    // model, so both leave without a message.
    if (!grid || !grid->showGrid() || grid->autoCalculateExtents() || !p || !mainWindow)
        return;
    p->updateBoundingBox();
    const kfx::BoundingBox model = modelExtent(*p);
    const kfx::BoundingBox covered = grid->extents();
    // Touching edges count as covered. A grid from -1 to 1 covers a model from 0 to 1, but one
    // reaching to 10 brings up the message. A model without a valid box stays silent.
    if (!model.isValid() || (covered.minX() <= model.minX() && covered.minY() <= model.minY() &&
                             covered.maxX() >= model.maxX() && covered.maxY() >= model.maxY()))
        return;
    const auto length = [](double value) { return kfx::Units::formatQuantity(value, 0); };
    mainWindow->statusBar()->showMessage(
        tr("The grid covers x %1 to %2 and y %3 to %4 %5, not the whole model: Draw > Settings... sets its "
           "extents or fits them to the model.")
            .arg(length(covered.minX()), length(covered.maxX()), length(covered.minY()),
                 length(covered.maxY()), kfx::Units::currentLabel(0)));
}

QString Form::dxfImport() {
    const QString name = ovk::FullForm::dxfImport();
    // A grid that follows the model was drawn over it by the view's update; typed extents stay
    // as the user set them.
    if (!name.isEmpty())
        explainGridExtents();
    return name;
}

// Without a scene root the call does nothing and the mark alone keeps the choice;
// followViewToggles applies it once a project is shown. The toggles for loads and water boundaries
// work the same way.
void Form::toggleSupportsVisibility(bool on) {
    if (so::Project* root = so::Project::of(project()))
        on ? root->showSupports() : root->hideSupports();
}

void Form::toggleLoadsVisibility(bool on) {
    if (so::Project* root = so::Project::of(project()))
        on ? root->showLoads() : root->hideLoads();
}

void Form::toggleFlowBoundaryVisibility(bool on) {
    if (so::Project* root = so::Project::of(project()))
        on ? root->showFlowBoundaries() : root->hideFlowBoundaries();
}

void Form::toggleNodesVisibility(bool on) {
    kfx::Project* p = project();
    if (!p)
        return;
    // Nodes belong to the undeformed model, so the deformation is taken back before they appear.
    if (on)
        scaleSlider(0);
    for (kfx::Part* part : p->parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        // Only the zones in use show nodes; any zone's go when they are hidden.
        if (!zone || (on && !zone->isActive()))
            continue;
        for (Node* node : zone->nodes()) {
            // Brought up to date first: the update draws the node again as it was shown.
            node->updateView();
            on ? node->showView() : node->hideView();
            // The dot is the view of the node's point, which the views made after a solve show
            // too: it goes and comes with the node.
            if (kfx::Point* point = node->calculationPoint(); point && point->hasView())
                on ? point->showView() : point->hideView();
        }
    }
}

// Inactive zones are passed over in both directions, so turning a toggle on does not bring them
// into view.
void Form::showZones(bool on, bool (*which)(const Zone&)) {
    kfx::Project* p = project();
    if (!p)
        return;
    for (kfx::Part* part : p->parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (zone && zone->isActive() && which(*zone))
            on ? zone->showView() : zone->hideView();
    }
}

void Form::toggle0D1DZonesVisibility(bool on) {
    // Records that the toggle itself was applied. followViewToggles reads it to tell a deliberate
    // "show all" from a mark that is merely checked while the project keeps some boundaries
    // hidden.
    everyBoundaryShown_ = on;
    showZones(on, &isVertexOrBoundary);
}

void Form::toggle2DZonesVisibility(bool on) { showZones(on, &isSolidZone); }

// Sets the flag in all load cases and not just the current one, so switching scenarios needs no
// second pass. Load cases are numbered from 1, hence the loop up to and including the count.
void Form::toggleConnectionsVisibility(bool on) {
    lo::Project* p = loProject();
    if (!p)
        return;
    for (int i = 1; i <= p->loadCaseCount(); ++i)
        if (ult::LoadCase* loadCase = p->loadCase(static_cast<unsigned>(i)))
            loadCase->setConnectionsVisible(on);
}

void Form::toggleDiagramsVisibility(bool on) {
    lo::Project* p = loProject();
    if (!p)
        return;
    for (int i = 1; i <= p->loadCaseCount(); ++i)
        if (ult::LoadCase* loadCase = p->loadCase(static_cast<unsigned>(i)))
            loadCase->setSolveDiagramsVisible(on);
    // The diagrams belong to the load cases, while group 0 of the scene is switched once for the
    // whole project.
    if (so::Project* root = so::Project::of(project()))
        on ? root->showGroup(0) : root->hideGroup(0);
}

void Form::updateViewToggles() {
    // Check marks only: the displays follow when the user triggers the actions.
    // Shown or not is the run's choice where the toggles or Draw Settings made one, as the scene
    // and the viewer read it; the stored value only before that.
    const QSettings& store = kfx::Settings::qSettings();
    if (showConstructionLineAction)
        showConstructionLineAction->setChecked(so::ViewSettings().flag(
            QStringLiteral("showConstructionLines"),
            store.value(QStringLiteral("/defaultOptions/showConstructionLines"), false).toBool()));
    if (showGridAction)
        showGridAction->setChecked(so::ViewSettings().flag(
            QStringLiteral("showGrid"), lo::Settings::layerSettings().snapGrid().showGrid));
}

void Form::enableShowConstLn(bool on) {
    // The toggle follows what the model asks for too (an import that makes construction lines
    // shows them): a hidden group under a checked toggle, or the reverse, would take two clicks.
    if (showConstructionLineAction)
        showConstructionLineAction->setChecked(on);
    // setChecked does not start the toggle's own slot, which is connected to triggered, so the
    // display is changed once, here.
    ovk::FullForm::enableShowConstLn(on);
}

void Form::showProject(kfx::Project* p) {
    ovk::FullForm::showProject(p);
    // Undo and Redo put a project read from a snapshot in place, whose view starts from the stored
    // visibility of the construction lines; the toggle is the window's and stays as the step left
    // it, so the new view follows the toggle. A project opened from a file sets the toggle itself.
    if (!p || !p->isSnapshotting())
        return;
    // Calls the base version directly because the mark is already right and just the new view has
    // to follow it.
    if (showConstructionLineAction)
        ovk::FullForm::enableShowConstLn(showConstructionLineAction->isChecked());
    // The same holds for the other toggles: the new scene starts with its supports, water
    // boundaries and loads drawn, and its zones as the snapshot was saved.
    followViewToggles();
}

// Calls the show and hide methods directly, because setting a mark to the value it already has
// sends no signal. Nodes, connections and diagrams are left out, as the solved and unsolved states
// look after them.
void Form::followViewToggles() {
    const std::pair<QAction*, void (Form::*)(bool)> toggles[] = {
        {showSupportsAction, &Form::toggleSupportsVisibility},
        {showFlowBoundariesAction, &Form::toggleFlowBoundaryVisibility},
        {showLoadsAction, &Form::toggleLoadsVisibility},
        {showSolidsAction, &Form::toggle2DZonesVisibility},
    };
    for (const auto& [action, show] : toggles)
        if (action)
            (this->*show)(action->isChecked());
    // A read file keeps the vertices and boundaries it carries no shown flag for hidden under a
    // checked toggle. An unchecked one hides them all, and one turned on shows them all, those of
    // a snapshot saved while it was off too.
    if (showBoundariesAction && (!showBoundariesAction->isChecked() || everyBoundaryShown_))
        toggle0D1DZonesVisibility(showBoundariesAction->isChecked());
}

// updateViewToggles sets just the marks, so the grid and the construction lines are then switched
// explicitly to match.
void Form::restoreGridAndConstructionLines() {
    updateViewToggles();
    if (showGridAction)
        enableGrid(showGridAction->isChecked());
    if (showConstructionLineAction)
        enableShowConstLn(showConstructionLineAction->isChecked());
}

ovk::Preferences* Form::createPreferences() { return new lo::Preferences(mainWindow); }

ovk::WizardTabs* Form::createProjectDetailsPage() { return new WizardProjectDetails(); }

void Form::resetViewToggles() {
    updateViewToggles();
    // The project's own vertices and boundaries stay as it holds them until the toggle is turned.
    everyBoundaryShown_ = false;
    for (QAction* action : {showSupportsAction, showFlowBoundariesAction, showBoundariesAction,
                            showSolidsAction, showLoadsAction})
        if (action)
            action->setChecked(true);
    // A toggle checked already gives no signal: a file saved with its solids hidden would open
    // with them hidden under the checked toggle.
    followViewToggles();
}

// ---------------------------------------------------------------------------------------------
// Files

void Form::show(int flags) {
    kfx::Application* application = kfx::Application::instance();
    // A project is created before the window is shown, so the steps after it have one to display.
    if (application && !project())
        if (kfx::Project* fresh = application->createProject())
            application->setProject(fresh);
    ovk::FullForm::show(flags);
    showObject(project());
    refreshForProject(true);
}

// Resets the form for the project just put in place. While a snapshot is being restored, as in an
// undo, the file name, the modified mark and solvedFlag are kept, because it is still the same
// project.
void Form::refreshForProject(bool newFileName) {
    cancelDrawing();
    if (!kfx::shownHistory().isSnapshotting()) {
        setFileName(QString());
        makeUniqueDefaultFileName();
        updateWindowTitle();
        // Has to follow makeUniqueDefaultFileName, which settles the default name. The form then
        // has a file name although nothing is on disk yet, which is why saveAsNext_ is needed
        // besides the name.
        setFileName(defaultFileName());
        modified(false);
        solvedFlag = false;
        // A new project starts from the starting snap and grid; one read from a file keeps its own.
        if (lo::Project* p = loProject()) {
            p->resetSnapAndGridSettings();
            if (ovk::BaseDesignViewer* viewer = designViewer())
                viewer->applySnapGridSettings();
        }
    }
    updateMainExplorers();
    if (showLoadsAction) {
        showLoadsAction->setChecked(true);
        // Called directly as well, since a mark that was already checked sends no signal and the
        // new project's loads would not be switched.
        toggleLoadsVisibility(true);
    }
    // False leaves the flag as it is and does not clear it.
    if (newFileName)
        saveAsNext_ = true;
}

void Form::viewConstructionLineWizard() {
    ovk::FullForm::viewConstructionLineWizard();
    if (ovk::ConstructLinesWizard* wizard = constructLinesWizard()) {
        // Cancelling the wizard leads back to the project selector.
        connect(wizard, &ovk::Wizard::cancelled, this, &Form::viewProjectSelectorDialog);
        wizard->show();
    }
    if (lo::Project* p = loProject())
        p->setLoadCaseCount(1);
    // Follows the change of the count, so that the scenario range matches the project's load
    // cases.
    updateLoadCaseRange();
}

bool Form::buildAndTriggerStartUpDialog() {
    delete startUpDialog_;
    startUpDialog_ = new ovk::StartUpDialog(mainWindow);
    // The OK button and a double-click on a recent file lead to the same slot, where the radio
    // buttons and not the sender decide what happens.
    connect(startUpDialog_->okButton(), &QPushButton::clicked, this, &Form::startUpAction);
    connect(startUpDialog_->recentFilesListWidget(), &QListWidget::itemDoubleClicked, this,
            &Form::startUpAction);
    startUpDialog_->show();
    return true;
}

void Form::startUpAction() {
    if (!startUpDialog_)
        return;
    kfx::Project* p = project();
    if (startUpDialog_->newProjectRadioButton()->isChecked()) {
        viewProjectSelectorDialog();
    } else if (startUpDialog_->openProjectRadioButton()->isChecked()) {
        // Marking the current project as saved keeps the opening of another one from stopping to
        // ask about it.
        if (p)
            p->setSaved(true);
        ovk::FullForm::openProject();
    } else if (startUpDialog_->openRecentFileRadioButton()->isChecked()) {
        if (p)
            p->setSaved(true);
        // With no recent file selected nothing is opened, and the dialog just closes.
        if (QListWidgetItem* item = startUpDialog_->recentFilesListWidget()->currentItem())
            openRecentFileByName(item->text());
        startUpDialog_->close();
    }
}

// While a snapshot is being restored the project already exists, so the selector is not offered,
// but the toggles are still reset.
void Form::startUp() {
    if (!kfx::shownHistory().isSnapshotting())
        viewProjectSelectorDialog();
    resetViewToggles();
}

void Form::newProject(bool newFileName) {
    if (startFreshProject(newFileName))
        startUp();
}

// Returns false when the current project was not closed, for instance because the user cancelled,
// or when there is no application; newProject then skips the start-up steps.
bool Form::startFreshProject(bool newFileName) {
    if (!closeProject())
        return false;
    kfx::Application* application = kfx::Application::instance();
    if (!application)
        return false;
    if (kfx::Project* fresh = application->createProject())
        application->setProject(fresh);
    showObject(project());
    updateLoadCaseRange();
    refreshForProject(newFileName);
    // The project before this one may have been solved and left these commands disabled, so they
    // are switched on explicitly.
    enableEditing(true);
    enableDrawing(true);
    enableSolveActions(true);
    return true;
}

bool Form::closeProject() {
    if (!project())
        return true;
    // The save question is the framework's, asked once: answered No here it was asked again.
    if (!ovk::FullForm::closeProject())
        return false;
    // Turned on again for the next project, so a question switched off during this one does not
    // stay off.
    kfx::Project::askBeforeUnlocking() = true;
    return true;
}

// True means the save may go on. Without a project it is false; without an application there is
// nobody to ask, and the answer counts as OK.
bool Form::confirmUnlockBeforeSave() {
    lo::Project* p = loProject();
    if (!p)
        return false;
    // saveProject and saveAsProject both ask through this method. Once the first call has unlocked
    // the project, the second returns here and the user is not asked twice.
    if (!p->isLocked())
        return true;
    kfx::Application* application = kfx::Application::instance();
    const int answer =
        application
            ? application->messageBox(
                  tr("The project must be unlocked before it can be saved. Click <b>OK</b> to unlock and "
                     "then save the project, or <b>Cancel</b> to return to the locked project without "
                     "saving it."),
                  kfx::InformationMessage, kfx::OkButton | kfx::CancelButton, kfx::NoButton, kfx::OkButton)
            : kfx::OkButton;
    if (answer != kfx::OkButton)
        return false;
    p->setLocked(false);
    return true;
}

void Form::saveProject() {
    cancelDrawing();
    if (!confirmUnlockBeforeSave())
        return;
    // A file name alone does not prove that a file exists, since a new project gets its default
    // name at once; saveAsNext_ marks that case.
    if (fileName().isEmpty() || saveAsNext_)
        saveAsProject();
    else
        saveProjectFile(fileName());
}

void Form::saveAsProject() {
    cancelDrawing();
    if (!confirmUnlockBeforeSave() || !saveDialog_)
        return;
    if (fileName().isEmpty())
        if (kfx::Settings* settings = kfx::Settings::instance())
            setFileName(settings->homePath() + QLatin1Char('/') + defaultFileName());
    // A project on disk is saved anew from its own folder, its name proposed; one never saved
    // starts where the dialog was last used.
    const QString saved = savedFileName();
    const QString name = saveDialog_->getSaveFileName(saved, !saved.isEmpty());
    if (name.isEmpty())
        return;
    // Cleared before the write, because saveProjectFile would otherwise call this method again and
    // the two would go round in a circle.
    saveAsNext_ = false;
    // The new name is taken over just after a successful write, so a failed one leaves the form
    // with the former name.
    if (saveProjectFile(name))
        setFileName(name);
}

bool Form::saveProjectFile(const QString& name, bool compress) {
    (void)compress;
    if (saveAsNext_) {
        saveAsProject();
        // saveAsProject returns nothing, so the modified mark gives the answer: a successful write
        // clears it, while a cancelled dialog leaves a changed project marked and gives false.
        return !isModified();
    }
    // A save writes the model as the user drew it (a save unlocks a solved project).
    leaveSolvedCopy();
    // Fetched after leaving the solved copy, because a pointer taken earlier could still refer to
    // that copy.
    kfx::Project* p = project();
    if (!p)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showStatusMessage(tr("Saving file - please wait... "), 0);
    const bool written = p->save(name, true);
    // The open dialog follows the folder used for saving; openProject passes the folder on in the
    // other direction.
    if (openDialog_ && saveDialog_)
        openDialog_->setDirectory(saveDialog_->directory());
    // Only a written file clears the mark: after a failed write closing must still ask.
    if (written) {
        // Both the form and the project keep a modified mark, so both are cleared. The recovery
        // file is then removed, since the saved file holds the same work.
        modified(false);
        p->setModified(false);
        if (kfx::Application* application = kfx::Application::instance())
            application->recoveryFile().remove();
        addRecentFile(name);
        if (kfx::Settings* settings = kfx::Settings::instance())
            settings->setMostRecentSaveTime(QDateTime::currentDateTime());
    } else if (kfx::Application* application = kfx::Application::instance()) {
        application->messageBox(tr("The file %1 could not be written; the project was not saved.").arg(name),
                                kfx::CriticalMessage, kfx::OkButton);
    }
    QApplication::restoreOverrideCursor();
    showStatusMessage(QString(), 0);
    saveAsNext_ = false;
    return written;
}

bool Form::openRecoveryFile() {
    if (!ovk::FullForm::openRecoveryFile())
        return false;
    // Work that had a file of its own is saved back to it; work that had none asks where it goes
    // (the rescued copy lies in the program's own folder under a made-up name).
    kfx::Application* application = kfx::Application::instance();
    saveAsNext_ = !application || application->recoveryFile().latestRecoveredProjectFile().isEmpty();
    return true;
}

bool Form::openProject(const QString& fileName) {
    if (fileName.isEmpty() || !kfx::Application::exists())
        return false;
    cancelDrawing();
    showStatusMessage(tr("Opening file - please wait..."), 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The status text shows before the file is read.
    if (mainWindow)
        mainWindow->repaint();
    // Emptied before reading, so that the warning further down concerns this file and not one
    // opened earlier.
    kfx::XmlIO::clearUnrecognizedProperties();
    const bool opened = ovk::FullForm::openProject(fileName);
    // Restored before any message box opens, so the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    showStatusMessage(QString(), 0);
    if (!opened) {
        kfx::Application::instance()->messageBox(
            tr("Cannot open file. Check that it is a valid file generated by a supported version of the "
               "application."),
            kfx::CriticalMessage, kfx::OkButton);
        showStatusMessage(tr("Open failed"), 0);
        return false;
    }
    // The project is as its file holds it: closing it right away asks nothing.
    if (kfx::Project* opened = project())
        opened->setModified(false);
    if (lo::Project* p = loProject()) {
        p->resetSnapAndGridSettings();
        if (ovk::BaseDesignViewer* viewer = designViewer())
            viewer->applySnapGridSettings();
    }
    if (!kfx::XmlIO::unrecognizedPropertiesText().isEmpty())
        kfx::Application::instance()->messageBox(
            tr("The file being opened contains some properties which could not be recognized. This is "
               "probably because the file was created using a different version of %1. Check the output "
               "window for further details.")
                    .arg(kfx::Application::displayName()) +
                QLatin1Char('\n'),
            kfx::WarningMessage, kfx::OkButton);
    // Runs once the new project is in place, because it applies the check marks to the zones,
    // loads and supports just read.
    resetViewToggles();
    if (saveDialog_ && openDialog_)
        saveDialog_->setDirectory(openDialog_->directory());
    // The project now has a file of its own, so the next save writes there without asking for a
    // name.
    saveAsNext_ = false;
    return true;
}

} // namespace lo
