/*
 * Builds the editing layer over the basic scene viewer: draw actions with their menus and toolbar,
 * snap markers, a construction grid, and the scene branches for rubber bands and extra objects.
 * Actions switch the drawing modes, and a shape being drawn is held in member pointers until
 * commitDrawing hands it to the geometry manager or cancelDrawing removes it. Both paths then drop
 * their pointers, so a shape with no parent counts as uncommitted. The viewer keeps its own
 * reference on each scene branch, which lets the branches outlive a cleared scene. Rendering,
 * export and zooming switch off the guides for the duration of the base class call.
 */
#include "ovk/BaseDesignViewer.h"
#include "ovk/ViewerIcons.h"

#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "ovk/BaseViewerP.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/Form.h"
#include "ovk/RubberBand.h"
#include "so/Line.h"
#include "so/Point.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <algorithm>
#include <optional>

namespace ovk {

// The flag is handed out by reference, so callers both read and set it here. There is one for the
// whole process, shared by all viewers, and it starts as false.
bool& placingVertex() {
    static bool raised = false;
    return raised;
}

// The rank does not follow the numeric value of the kind: 32 ranks 2 while 4 ranks 4. A value that
// is not exactly one of the five cases, such as the sum 2 + 4 = 6, falls to the last rank, 6.
int SnapCandidate::priority(int kind) {
    switch (kind) {
    case 2:
        return 1;
    case 32:
        return 2;
    case 16:
        return 3;
    case 4:
        return 4;
    case 8:
        return 5;
    default:
        return 6;
    }
}

// The scene branches must exist before they are added to the model root, and the grid needs the
// settings when it is made. The snap values are read with the same keys and defaults as in
// applySnapGridSettings, so a change to a default belongs in both places.
BaseDesignViewer::BaseDesignViewer(QWidget* parent, ViewerHost* viewerHost) : BaseViewer(parent, viewerHost) {
    host().showEditToggles();
    rubberBandRoot_ = new SoSeparator;
    // An Open Inventor node starts with a count of zero and is deleted when its last reference
    // goes. This reference keeps the branch alive while it is out of the scene, and the destructor
    // gives it back.
    rubberBandRoot_->ref();
    lineSnapPoint_ = std::make_unique<kfx::Point>(0.0, 0.0, 0.0);
    gridSnapPoint_ = std::make_unique<kfx::Point>(0.0, 0.0, 0.0);
    const int kinds[5] = {2, 8, 4, 16, 32};
    for (int i = 0; i < 5; ++i) {
        markers_[i] = new SnapMarker(kinds[i]);
        // Each marker goes in at index 4 and pushes the earlier ones back, so the children end up
        // in the reverse order of the array: 32, 16, 4, 8, 2. The root separator must already hold
        // at least four children. No reference is taken here, so the root's own keeps the marker
        // alive.
        rootSeparator()->insertChild(markers_[i], 4);
    }
    buildActions();
    constructionGrid_ = std::make_unique<ConstructionGrid>(settings());
    gridSwitch_ = new SoSwitch;
    gridSwitch_->ref();
    gridSwitch_->addChild(constructionGrid_->node());
    gridSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    extraObjectsRoot_ = new SoSeparator;
    extraObjectsRoot_->ref();
    modelRoot()->addChild(rubberBandRoot_);
    modelRoot()->addChild(extraObjectsRoot_);
    modelRoot()->addChild(gridSwitch_);
    using so::ViewSettings;
    snapTypes_ = settings().integer(QStringLiteral("snapTypes"), 22);
    snapSensitivity_ = settings().number(QStringLiteral("snapSensitivity"), 0.1);
    setSnapMarkerSize(static_cast<float>(settings().integer(QStringLiteral("snapMarkerSize"), 1)));
    snapEnabled_ = settings().flag(QStringLiteral("snap"), true);
    host().setSnapToggle(snapEnabled_);
    continueLines_ = true;
    splitSolids_ = false;
}

// Each branch is taken out of the model root before the viewer's reference is released, so the
// scene keeps no child that belongs to a closed viewer. The pending action is cancelled first,
// while the drawing state is still complete.
BaseDesignViewer::~BaseDesignViewer() {
    kfx::DefaultAction::cancel(pendingAction_);
    rubberBandRoot_->removeAllChildren();
    removeFromModelRoot(rubberBandRoot_);
    rubberBandRoot_->unref();
    removeFromModelRoot(extraObjectsRoot_);
    extraObjectsRoot_->removeAllChildren();
    extraObjectsRoot_->unref();
    removeFromModelRoot(gridSwitch_);
    gridSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    gridSwitch_->removeAllChildren();
    gridSwitch_->unref();
    // The grid object goes only after the switch has let go of its node.
    constructionGrid_.reset();
    for (SnapMarker* m : markers_) {
        // findChild gives -1 for a marker that is no longer in the root, and removeChild must not
        // be called with that.
        const int index = rootSeparator()->findChild(m);
        if (index >= 0)
            rootSeparator()->removeChild(index);
    }
    removeSnapHelpers();
    snapCandidates_.clear();
    // The toolbar and both menus are created without a parent widget, hence the explicit deletes.
    // The submenus are children of drawMenu_ and go with it.
    delete drawToolBar_;
    delete drawMenu_;
    delete drawContextMenu_;
    // A point that has a parent belongs to the model by now; only one that was never added is
    // still the viewer's to delete.
    if (drawnPoint_ && !drawnPoint_->parent())
        delete drawnPoint_;
}

// Gives null when there is no application, no current form, or a current form of another type, so
// callers have to test the result.
BaseDesignViewer* BaseDesignViewer::instance() {
    kfx::Application* app = kfx::Application::instance();
    auto* form = app ? dynamic_cast<Form*>(app->currentForm()) : nullptr;
    return form ? form->designViewer() : nullptr;
}

kfx::Project* BaseDesignViewer::project() const {
    kfx::Application* app = kfx::Application::instance();
    return app ? app->project() : nullptr;
}

// The project is looked up on each call, so the result follows a change of project and should not
// be kept across one. Without a project a private manager is made on first use and reused, which
// means callers get a valid reference either way.
kfx::GeometryManager& BaseDesignViewer::geometryManager() const {
    if (kfx::Project* shown = project())
        return shown->geometryManager();
    // Nothing to edit: drawing without a project edits no model.
    if (!withoutProject_)
        withoutProject_ = std::make_unique<kfx::GeometryManager>();
    return *withoutProject_;
}

// Gives null for a kind outside the five made in the constructor.
SnapMarker* BaseDesignViewer::marker(int kind) const {
    for (SnapMarker* m : markers_)
        if (m->kind() == kind)
            return m;
    return nullptr;
}

// A selection that is not empty counts as editing, even when nothing is being drawn or dragged.
// The cast is there because selectionOrder() cannot be called on a const viewer.
bool BaseDesignViewer::isEditing() const {
    return !const_cast<BaseDesignViewer*>(this)->selectionOrder().isEmpty() || mode() == Draw || dragTarget_;
}

// Checkable actions are connected through toggled, so their slots run on unchecking too and also
// when code calls setChecked; cancel() depends on this to notify the owner of a placement. Plain
// commands use triggered, which only an activation emits.
void BaseDesignViewer::buildActions() {
    // Writes the new action through the reference to the member, so each call fills one field. The
    // viewer is the QObject parent and deletes the actions.
    const auto make = [this](QAction*& field, const QString& text, std::optional<ViewerIcon> icon,
                             bool checkable) {
        field = new QAction(tr(text.toUtf8().constData()), this);
        // The object name stays the untranslated text while the visible text goes through tr(), so
        // action() finds an action in any interface language. Changing a text here also changes
        // the name to look up.
        field->setObjectName(text);
        if (icon)
            field->setIcon(viewerIcon(*icon));
        field->setCheckable(checkable);
        return field;
    };
    make(drawAction_, QStringLiteral("Draw"), ViewerIcon::Draw, true);
    make(lineAction_, QStringLiteral("Line"), ViewerIcon::DrawLine, true);
    make(verticalAction_, QStringLiteral("Vertical"), ViewerIcon::VerticalLine, true);
    make(horizontalAction_, QStringLiteral("Horizontal"), ViewerIcon::HorizontalLine, true);
    make(customLineAction_, QStringLiteral("Custom"), ViewerIcon::CustomLine, true);
    make(clearConstructionLinesAction_, QStringLiteral("Clear All Construction Lines"), std::nullopt, false);
    make(plotContourActions_[0], QStringLiteral("Plot contour 1"), std::nullopt, false);
    make(plotContourActions_[1], QStringLiteral("Plot contour 2"), std::nullopt, false);
    make(plotContourActions_[2], QStringLiteral("Plot contour 3"), std::nullopt, false);
    make(drawRectangleAction_, QStringLiteral("Rectangle"), ViewerIcon::DrawSolidRectangle, true);
    make(polygonAction_, QStringLiteral("Polygon"), ViewerIcon::DrawPolygon, true);
    make(vertexAction_, QStringLiteral("Vertex"), ViewerIcon::DrawVertex, true);
    vertexAction_->setToolTip(tr("Vertex \nPress Ctrl to create multiple Vertices"));
    make(addPointAction_, QStringLiteral("Add Point"), ViewerIcon::DrawVertex, false);
    make(setAngleAction_, QStringLiteral("Set Angle"), std::nullopt, false);
    setCoordinateAction_ = new QAction(this);
    make(finishAction_, QStringLiteral("Finish"), std::nullopt, false);
    make(cancelAction_, QStringLiteral("Cancel"), std::nullopt, false);
    make(drawExitAction_, QStringLiteral("Exit"), std::nullopt, false);
    connect(drawAction_, &QAction::toggled, this, &BaseDesignViewer::drawMode);
    connect(lineAction_, &QAction::toggled, this, &BaseDesignViewer::drawLineMode);
    connect(verticalAction_, &QAction::toggled, this, &BaseDesignViewer::drawVConstructionLineMode);
    connect(horizontalAction_, &QAction::toggled, this, &BaseDesignViewer::drawHConstructionLineMode);
    connect(customLineAction_, &QAction::toggled, this, &BaseDesignViewer::drawCustomConstructionLineMode);
    connect(clearConstructionLinesAction_, &QAction::triggered, this,
            &BaseDesignViewer::clearAllConstructionLines);
    connect(plotContourActions_[0], &QAction::triggered, this, &BaseDesignViewer::plotContour1);
    connect(plotContourActions_[1], &QAction::triggered, this, &BaseDesignViewer::plotContour2);
    connect(plotContourActions_[2], &QAction::triggered, this, &BaseDesignViewer::plotContour3);
    connect(drawRectangleAction_, &QAction::toggled, this, &BaseDesignViewer::drawRectPolygonMode);
    connect(polygonAction_, &QAction::toggled, this, &BaseDesignViewer::drawCustomPolygonMode);
    connect(vertexAction_, &QAction::toggled, this, &BaseDesignViewer::drawPointMode);
    connect(addPointAction_, &QAction::triggered, this, &BaseDesignViewer::addPoint);
    connect(setAngleAction_, &QAction::triggered, this, &BaseDesignViewer::getAngle);
    connect(setCoordinateAction_, &QAction::triggered, this, &BaseDesignViewer::getHVCoordinate);
    connect(finishAction_, &QAction::triggered, this, &BaseDesignViewer::finish);
    connect(cancelAction_, &QAction::triggered, this, &BaseDesignViewer::cancel);
    connect(drawExitAction_, &QAction::triggered, this, &BaseDesignViewer::exit);
    addModeAction(drawAction_);
    drawActionGroup_ = new QActionGroup(this);
    // Checking one drawing action unchecks the one that was active, whose slot then runs with
    // false. drawAction_ stays out of the group because it is checked together with one of these;
    // it is registered as a mode action instead.
    drawActionGroup_->setExclusive(true);
    for (QAction* a : {drawRectangleAction_, polygonAction_, lineAction_, vertexAction_, horizontalAction_,
                       verticalAction_, customLineAction_})
        drawActionGroup_->addAction(a);
    drawToolBar_ = new QToolBar(tr("Draw"));
    drawToolBar_->setObjectName(QStringLiteral("_drawTool"));
    drawToolBar_->addAction(drawRectangleAction_);
    drawToolBar_->addAction(polygonAction_);
    drawToolBar_->addSeparator();
    drawToolBar_->addAction(lineAction_);
    drawToolBar_->addSeparator();
    drawToolBar_->addAction(vertexAction_);
    drawToolBar_->addSeparator();
    drawToolBar_->addAction(horizontalAction_);
    drawToolBar_->addAction(verticalAction_);
    drawToolBar_->addAction(customLineAction_);
    // The menus reuse the toolbar's action objects, so the checked state is the same in both
    // places without any syncing.
    drawMenu_ = new QMenu(tr("Draw"));
    drawMenu_->setObjectName(QStringLiteral("drawMenu"));
    constructionLineMenu_ = drawMenu_->addMenu(tr("Construction Line"));
    constructionLineMenu_->addAction(verticalAction_);
    constructionLineMenu_->addAction(horizontalAction_);
    constructionLineMenu_->addAction(customLineAction_);
    constructionLineMenu_->addSeparator();
    constructionLineMenu_->addAction(clearConstructionLinesAction_);
    drawMenu_->addSeparator();
    solidMenu_ = drawMenu_->addMenu(tr("Solid"));
    solidMenu_->addAction(drawRectangleAction_);
    solidMenu_->addAction(polygonAction_);
    drawMenu_->addAction(lineAction_);
    drawMenu_->addAction(vertexAction_);
    drawContextMenu_ = new QMenu(tr("Draw Context Menu"));
    drawContextMenu_->addAction(addPointAction_);
    drawContextMenu_->addAction(cancelAction_);
    drawContextMenu_->addSeparator();
    drawContextMenu_->addAction(drawExitAction_);
}

// Compares with the untranslated object name, case included, and gives null when nothing matches.
// The plot contour actions are not in the list, so their names give null as well.
QAction* BaseDesignViewer::action(const char* name) const {
    for (QAction* a :
         {drawAction_, lineAction_, verticalAction_, horizontalAction_, customLineAction_,
          clearConstructionLinesAction_, drawRectangleAction_, polygonAction_, vertexAction_, addPointAction_,
          setAngleAction_, setCoordinateAction_, finishAction_, cancelAction_, drawExitAction_})
        if (a && a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// The current snap is dropped on each call, even if the mode stays the same. This override records
// currentMode_ only for Draw; for another mode it leaves the field alone.
void BaseDesignViewer::setMode(const int& mode) {
    currentSnap_ = nullptr;
    BaseViewer::setMode(mode);
    if (mode == Draw)
        currentMode_ = Draw;
}

// The text is stored first, so lastMessage_ holds it even when there is no application to show it.
void BaseDesignViewer::message(const QString& text, int kind) {
    lastMessage_ = text;
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(text, kind);
}

// Removes only the points that nothing observes; one still used by another object stays alive but
// leaves the list. With three points of which one is observed, two are removed and the list ends
// up empty.
void BaseDesignViewer::removeDrawnPoints() {
    // Working on a copy with the member already cleared means that code reached through remove()
    // finds no stale entries, and the loop is not disturbed if the list changes.
    const std::vector<kfx::Point*> points = drawnPoints_;
    drawnPoints_.clear();
    for (kfx::Point* p : points)
        if (p && !p->isObserved()) {
            // The pointer has to be cleared before the point goes, or drawnPoint_ would dangle.
            if (p == drawnPoint_)
                drawnPoint_ = nullptr;
            p->remove();
        }
}

void BaseDesignViewer::removeSnapHelpers() {
    snapHelperPoints_.clear();
    perpendicularLines_.clear();
}

// Ends a drawing or a placement in this order: clear the unfinished shape, return to Select, then
// remove drawn lines or give the placement's action back. The kind is read at the start because
// the later steps still depend on it after the mode has changed.
void BaseDesignViewer::cancel() {
    const int kind = drawKind_;
    const bool placing = kind == PointPosition || kind == LinePosition;
    // A placement's action is its command's, unchecked below where its owner hears it (leaving
    // the Draw mode unchecks the last drawing action quietly).
    QAction* placement = placing ? lastDrawAction_ : nullptr;
    // If the field still held the action, leaving Draw would uncheck it quietly; the isChecked()
    // test below would then fail and the owner would never hear that the placement ended.
    if (placing)
        lastDrawAction_ = nullptr;
    cancelDrawing();
    setMode(Select);
    if (kind == Line) {
        const std::vector<kfx::Line*> lines = drawnLines_;
        drawnLines_.clear();
        for (kfx::Line* l : lines)
            if (l)
                l->remove();
    }
    if (placing) {
        // The placement is over, placed or not: the command's action is given back unchecked, which
        // tells its owner to go on (positionChosen says whether a position was placed).
        drawKind_ = 0;
        awaitingFirstLineEnd_ = true;
        clearActionsSeparator();
        if (placement && placement->isChecked())
            placement->setChecked(false);
    }
}

// Drops the unfinished shape without changing the mode, which is left to cancel(). It does nothing
// harmful when no shape is being drawn: the lists are empty and the polygon branch is skipped.
void BaseDesignViewer::cancelDrawing() {
    kfx::DefaultAction::cancel(pendingAction_);
    clearActionsSeparator();
    // The corners of the shape being drawn go with it: the first is not yet held by a line, and
    // removed on its own here it left the shape pointing at a deleted point.
    if (drawnPolygon_)
        for (kfx::Point* p : drawnPolygon_->points()) {
            // Only the viewer's list shrinks here; the polygon keeps its corners until it is
            // removed itself below.
            drawnPoints_.erase(std::remove(drawnPoints_.begin(), drawnPoints_.end(), p), drawnPoints_.end());
            if (p == drawnPoint_)
                drawnPoint_ = nullptr;
        }
    removeDrawnPoints();
    if (drawnPolygon_) {
        // The editor is closed while the polygon still exists, so it is not left showing a removed
        // shape.
        if (host().geometryEditorShows(drawnPolygon_))
            host().closeGeometryEditor();
        kfx::Polygon* polygon = drawnPolygon_;
        // Cleared before remove(), so code that runs during the removal does not see the polygon
        // as still being drawn.
        drawnPolygon_ = nullptr;
        // With no point or a single one there is nothing to close, and the polygon is removed as
        // it is.
        if (polygon->numPoints() > 1)
            polygon->close();
        polygon->remove();
        forceRedraw();
    }
    hideSnapMarker();
    removeSnapHelpers();
}

// A polygon needs three corners: with two in the list the call has no effect and drawing simply
// goes on.
void BaseDesignViewer::finish() {
    if (drawKind_ == Line) {
        cancel();
        drawnLines_.clear();
    } else if (drawKind_ == PolygonKind && drawnPoints_.size() >= 3) {
        createPolygon();
        removeSnapHelpers();
        // The corners now belong to the finished polygon; left in the list, they would be
        // candidates for the next removeDrawnPoints().
        drawnPoints_.clear();
        clearActionsSeparator();
        setMode(Select);
        forceRedraw();
    }
}

// Only the menu disappears; the mode and a drawing in progress stay as they are.
void BaseDesignViewer::exit() { drawContextMenu_->hide(); }

// Emptying the branch may delete the rubber nodes, so both pointers must be cleared with it. The
// branch itself stays in the scene for the next drawing.
void BaseDesignViewer::clearActionsSeparator() {
    rubberBandRoot_->removeAllChildren();
    rubberLine_ = nullptr;
    rubberRectangle_ = nullptr;
}

void BaseDesignViewer::clearAllConstructionLines() {
    if (kfx::Project* p = project())
        p->deleteConstructionLines();
}

// Moves the drawn shape into the model, where the geometry manager holds it. The test for a
// missing parent keeps a shape from being added twice, and a single point is considered only when
// there is no uncommitted polygon.
void BaseDesignViewer::commitDrawing() {
    kfx::GeometryManager& manager = geometryManager();
    if (drawnPolygon_ && !drawnPolygon_->parent()) {
        // Points go in first, then the lines, then the polygon built on them, so each object is
        // added after those it refers to.
        for (int i = 0; i < drawnPolygon_->numPoints(); ++i)
            if (kfx::Point* p = drawnPolygon_->point(i)) {
                updateObjectStyle(p);
                manager.addObject(p);
            }
        for (int i = 0; i < drawnPolygon_->numLines(); ++i)
            if (kfx::Line* l = drawnPolygon_->line(i)) {
                updateObjectStyle(l);
                manager.addObject(l);
            }
        manager.addObject(drawnPolygon_);
        bool changed = false;
        // The check decides the whole action: a polygon that passes ends it, one that fails
        // cancels it. The viewer lets go of the polygon in either case.
        if (manager.checkPolygon(drawnPolygon_, changed))
            kfx::DefaultAction::end(pendingAction_);
        else
            kfx::DefaultAction::cancel(pendingAction_);
        drawnPolygon_ = nullptr;
    } else if (drawnPoint_ && !drawnPoint_->parent()) {
        updateObjectStyle(drawnPoint_);
        manager.addObject(drawnPoint_);
        // The new point replaces the former selection; observers are told of the emptied selection
        // before the point is selected.
        kfx::shownSelection().clear();
        kfx::shownSelection().hasChanged();
        drawnPoint_->select();
        drawnPoint_ = nullptr;
    }
    // The committed points must leave the list, or a later cancelDrawing() could remove them from
    // the model.
    drawnPoints_.clear();
    clearActionsSeparator();
    setMode(Select);
    forceRedraw();
}

// Draws the picture without the guides and then restores them. The grid's earlier switch value is
// put back, so a grid that was already off stays off, and construction lines return only if they
// were shown before. The result is the caller's own image, passed back by reference.
QImage& BaseDesignViewer::renderImage(QImage& image, const unsigned& width, const unsigned& height,
                                      QPointF* topLeft, QPointF* bottomRight, bool transparentBackground,
                                      bool useCameraOrientation, bool skipOnScreen) {
    const int grid = gridSwitch_->whichChild.getValue();
    gridSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    so::Project* root = so::Project::of(project());
    const bool lines = root && root->constructionLinesShown();
    if (lines)
        root->hideConstructionLines();
    BaseViewer::renderImage(image, width, height, topLeft, bottomRight, transparentBackground,
                            useCameraOrientation, skipOnScreen);
    gridSwitch_->whichChild.setValue(grid);
    if (lines)
        root->showConstructionLines();
    return image;
}

// The grid is switched back on whether or not the export succeeded, and the base class result is
// passed on.
bool BaseDesignViewer::exportToEps(const QString& fileName) {
    gridSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    const bool ok = BaseViewer::exportToEps(fileName);
    gridSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    return ok;
}

void BaseDesignViewer::updateView() {
    if (kfx::Project* p = project())
        p->updateBoundingBox();
    // A grid that follows the model is drawn anew over it (after an import, say).
    if (constructionGrid_->autoCalculateExtents())
        constructionGrid_->update();
}

// The base class empties the model root, so the three branches are attached again in the
// constructor's order. They survive in between through the viewer's own references. Extra objects
// are discarded, while the grid keeps its content.
void BaseDesignViewer::clearScene() {
    BaseViewer::clearScene();
    extraObjectsRoot_->removeAllChildren();
    modelRoot()->addChild(rubberBandRoot_);
    modelRoot()->addChild(extraObjectsRoot_);
    modelRoot()->addChild(gridSwitch_);
}

// Does nothing without a project.
void BaseDesignViewer::viewAll() {
    so::Project* root = so::Project::of(project());
    if (!root)
        return;
    // Zoom All fits the model: construction lines run on without end and the grid is only a
    // guide, so neither takes part in the fit.
    const bool lines = root->constructionLinesShown();
    if (lines)
        root->hideConstructionLines();
    const int grid = gridSwitch_->whichChild.getValue();
    gridSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    BaseViewer::viewAll();
    if (lines)
        root->showConstructionLines();
    gridSwitch_->whichChild.setValue(grid);
}

void BaseDesignViewer::updateObjectStyle(kfx::Shape* shape) {
    if (auto* point = dynamic_cast<kfx::Point*>(shape)) {
        // Only the first observer is looked at: a point whose first observer is a construction
        // line keeps its own style.
        const auto* owners = point->observers();
        if (owners && owners->count() > 0 && dynamic_cast<kfx::ConstructionLine*>(owners->at(0)))
            return;
        // The view may be missing or of another type; the colour is set on the point regardless,
        // and only the shape and radius calls are skipped.
        auto* view = dynamic_cast<so::Point*>(point->view());
        if (settings().flag(QStringLiteral("pointIsDot"), true)) {
            point->setColor(kfx::Color(0, 255, 0, 255), 1);
            if (view)
                view->showAsDot();
        } else {
            if (view)
                view->showAsSphere();
            point->setColor(kfx::Color(0, 0, 0, 255), 1);
            if (view)
                view->setRadius(settings().number(QStringLiteral("pointSize"), 2.0));
        }
    } else if (auto* line = dynamic_cast<kfx::StraightLine*>(shape)) {
        if (auto* view = dynamic_cast<so::Line*>(line->view()))
            view->showAsLine();
    }
}

// Reads all snap and grid values again, so it can be called whenever the settings change. The grid
// is updated last, when it has every new value.
void BaseDesignViewer::applySnapGridSettings() {
    using so::ViewSettings;
    setSnapEnabled(settings().flag(QStringLiteral("snap"), true));
    snapTypes_ = settings().integer(QStringLiteral("snapTypes"), 22);
    setSnapMarkerSize(static_cast<float>(settings().integer(QStringLiteral("snapMarkerSize"), 1)));
    snapSensitivity_ = settings().number(QStringLiteral("snapSensitivity"), 0.1);
    ConstructionGrid& grid = *constructionGrid_;
    grid.setShowGrid(settings().flag(QStringLiteral("showGrid"), false));
    grid.setXSpacing(settings().number(QStringLiteral("xSpacing"), 0.2));
    grid.setYSpacing(settings().number(QStringLiteral("ySpacing"), 0.2));
    grid.setXIntervals(settings().integer(QStringLiteral("xIntervals"), 4));
    grid.setYIntervals(settings().integer(QStringLiteral("yIntervals"), 4));
    // Automatic extents are off while the stored box is set, and the stored flag follows
    // afterwards, so the box is handed over whichever way the flag stands. By default the box runs
    // from -1 to 1, a side of 2, which the spacing of 0.2 divides into 10 steps.
    grid.setAutoCalculateExtents(false);
    grid.setExtents(kfx::BoundingBox(settings().number(QStringLiteral("minExtentX"), -1.0),
                                     settings().number(QStringLiteral("minExtentY"), -1.0), 0.0,
                                     settings().number(QStringLiteral("maxExtentX"), 1.0),
                                     settings().number(QStringLiteral("maxExtentY"), 1.0), 0.0));
    grid.setAutoCalculateExtents(settings().flag(QStringLiteral("autoCalculateExtents"), false));
    grid.update();
}

// The scale node is shared, so the size applies to the markers of all viewers and the last call
// wins. The zero factor flattens the markers in z.
void BaseDesignViewer::setSnapMarkerSize(const float& size) {
    SnapMarker::sharedScale()->scaleFactor.setValue(size, size, 0);
}

} // namespace ovk
