#include "kfx/gui/ShownSelection.h"
#include "product/gui/DesignViewer.h"

#include "dlo/Solid.h"
#include "in2d/Settings.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfxcore/Exception.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Scenario.h"
#include "product/Project.h"
#include "product/gui/Form.h"
#include "product/gui/ShownProject.h"
#include "product/gui/SolidDisplayMenu.h"
#include "so/Line.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "so/ViewSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace vireo {

namespace {

/// The icon of the "Water Table" action: a water line with the inverted triangle of a water level
/// over blue water.
QIcon waterTableIcon() {
    QPixmap picture(128, 128);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(8, 64, 112, 56), QColor(90, 160, 230));
    painter.setPen(QPen(QColor(20, 60, 160), 6));
    QPainterPath wave;
    wave.moveTo(8, 64);
    for (int x = 8; x <= 120; x += 4)
        wave.lineTo(x, 64 + 4 * std::sin((x - 8) / 9.0));
    painter.drawPath(wave);
    QPainterPath triangle;
    triangle.moveTo(44, 14);
    triangle.lineTo(84, 14);
    triangle.lineTo(64, 50);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(20, 60, 160));
    return QIcon(picture);
}

vireo::Project* viewerProject() { return vireo::shownProject(); }

/// The offset of water-table points from the drawing plane, so that the water is drawn over (or
/// under) the solids.
double waterDepth() { return in2d::Settings::layerSettings().isWaterTableOnTop() ? 0.01 : -0.01; }

vireo::Form* productForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<vireo::Form*>(application->currentForm()) : nullptr;
}

} // namespace

DesignViewer::DesignViewer(QWidget* parent, ovk::ViewerHost* host) : in2d::DesignViewer(parent, host) {
    waterTableAction = new QAction(waterTableIcon(), tr("Water Table"), this);
    waterTableAction->setObjectName(QStringLiteral("Water Table"));
    waterTableAction->setCheckable(true);
    waterTableAction->setEnabled(true);
    connect(waterTableAction, &QAction::toggled, this, &DesignViewer::drawWater);
    clearWaterTableAction = new QAction(tr("Clear Water Table"), this);
    clearWaterTableAction->setObjectName(QStringLiteral("Clear Water Table"));
    connect(clearWaterTableAction, &QAction::triggered, this, &DesignViewer::clearWaterTable);
    if (QActionGroup* group = drawActionGroup())
        group->addAction(waterTableAction);
    if (QToolBar* bar = drawToolBar()) {
        bar->addSeparator();
        bar->addAction(waterTableAction);
    }
    if (QMenu* menu = drawMenu()) {
        menu->addSeparator();
        menu->addAction(waterTableAction);
    }
    insertContextMenuAction(clearWaterTableAction, 0);
    // Switching drawing off ends the water drawing too.
    connect(drawAction(), &QAction::toggled, this, [this](bool on) {
        if (!on && waterTableAction->isChecked())
            waterTableAction->setChecked(false);
    });
    solidDisplayMenu_ = std::make_unique<SolidDisplayMenu>();
}

DesignViewer::~DesignViewer() { kfx::DefaultAction::cancel(waterAction_); }

in2d::WaterPressureTable* DesignViewer::waterTable(bool create) const {
    vireo::Project* project = viewerProject();
    if (!project)
        return nullptr;
    if (!project->waterTable() && create)
        project->setWaterTable(new in2d::WaterPressureTable());
    return project->waterTable();
}

// ---- drawing the water table ----

void DesignViewer::drawWater(bool on) {
    if (!on) {
        leaveWater();
        return;
    }
    if (drawingWater || !viewerProject())
        return;
    in2d::DesignViewer::cancel();
    kfx::DefaultAction::start(waterAction_, tr("Draw Water Table"));
    // The water is drawn on the side of the drawing the settings choose now.
    in2d::WaterPressureTable::environment().isWaterTableOnTop =
        in2d::Settings::layerSettings().isWaterTableOnTop();
    in2d::WaterPressureTable* table = waterTable(true);
    drawingWater = true;
    drawnWater_.clear();
    if (table->hasPolygon()) {
        // Further points go into the water table there is.
        editingWater = true;
        discardOnExit = false;
        in2d::Settings& settings = in2d::Settings::layerSettings();
        savedSnapToWaterTable = settings.snapToWaterTable();
        settings.setSnapToWaterTable(true);
        settings.writeSnapToWaterTable();
        if (vireo::Form* form = productForm(); form && form->showWaterTableAction) {
            form->showWaterTableAction->setChecked(true);
            form->showWaterTable(true);
        }
    } else {
        editingWater = false;
        discardOnExit = true;
        waterTableDrawn = true;
    }
    table->setEditing(true);
    if (!drawAction()->isChecked()) {
        const QSignalBlocker block(drawAction());
        drawAction()->setChecked(true);
    }
    setMode(ovk::Draw);
    host().showStatusMessage(tr("Click to place the water table's points; double-click to finish, "
                                "Escape to cancel."),
                             0);
}

bool DesignViewer::placeWaterPoint(double x, double y) {
    if (!drawingWater)
        return false;
    in2d::WaterPressureTable* table = waterTable(false);
    if (!table)
        return false;
    const geometry::Point at(x, y, waterDepth());
    if (editingWater) {
        // A point placed again where one lies (the double click that ends the drawing) adds
        // nothing; the table keeps its points a little off the drawing, so only x and y count.
        for (const kfx::Point* p : table->userPoints())
            if (std::fabs(p->x() - x) < 1e-9 && std::fabs(p->y() - y) < 1e-9)
                return true;
        table->insertUserPoint(new kfx::Point(at));
        showWater(*table);
    } else {
        // A point placed again where the last one lies (the double click that ends the drawing)
        // adds nothing.
        if (!drawnWater_.empty() && drawnWater_.back().x() == x && drawnWater_.back().y() == y)
            return true;
        drawnWater_.push_back(at);
        showDrawnWater();
    }
    updateView();
    redrawScene();
    return true;
}

void DesignViewer::showDrawnWater() {
    in2d::WaterPressureTable* table = waterTable(false);
    if (!table)
        return;
    if (drawnWater_.empty()) {
        table->clear();
        table->updateView();
        return;
    }
    table->setPoints(drawnWater_);
    table->setEditing(true);
    showWater(*table);
}

void DesignViewer::finish() {
    if (!drawingWater) {
        in2d::DesignViewer::finish();
        return;
    }
    // What was drawn is kept: leaving records the step.
    discardOnExit = editingWater ? false : drawnWater_.empty();
    waterTableAction->setChecked(false);
}

void DesignViewer::cancel() {
    if (!drawingWater) {
        in2d::DesignViewer::cancel();
        return;
    }
    if (!editingWater) {
        drawnWater_.clear();
        discardOnExit = true;
    }
    waterTableAction->setChecked(false);
}

void DesignViewer::leaveWater() {
    if (!drawingWater)
        return;
    drawingWater = false;
    const bool edited = editingWater;
    editingWater = false;
    in2d::WaterPressureTable* table = waterTable(false);
    if (edited) {
        in2d::Settings& settings = in2d::Settings::layerSettings();
        settings.setSnapToWaterTable(savedSnapToWaterTable);
        settings.writeSnapToWaterTable();
    }
    if (table)
        table->setEditing(false);
    if (discardOnExit) {
        // Nothing is kept of a new water table that was cancelled.
        kfx::DefaultAction::cancel(waterAction_);
        if (table) {
            table->clear();
            table->updateView();
        }
        waterTableDrawn = false;
    } else {
        if (table)
            table->setTopLevelLinesPickable(false);
        if (vireo::Project* project = viewerProject())
            project->setModified(true);
        kfx::DefaultAction::end(waterAction_);
        // The water table drawn is shown, whatever the toggle showed before.
        if (vireo::Form* form = productForm(); form && form->showWaterTableAction) {
            form->showWaterTableAction->setChecked(true);
            form->showWaterTable(true);
        }
        if (table && table->hasPolygon())
            showWater(*table);
    }
    discardOnExit = false;
    drawnWater_.clear();
    setMode(ovk::Select);
    host().showStatusMessage(QString(), 0);
    updateView();
    redrawScene();
}

void DesignViewer::clearWaterTable() {
    in2d::WaterPressureTable* table = waterTable(false);
    if (!table || drawingWater)
        return;
    std::unique_ptr<kfx::DefaultAction> step;
    kfx::DefaultAction::start(step, tr("Clear Water Table"));
    table->clear();
    table->updateView();
    if (vireo::Project* project = viewerProject())
        project->setModified(true);
    kfx::DefaultAction::end(step);
    waterTableDrawn = false;
    updateView();
    redrawScene();
}

// ---- the view ----

void DesignViewer::updateView() {
    in2d::DesignViewer::updateView();
    vireo::Project* project = viewerProject();
    if (!project)
        return;
    if (in2d::WaterPressureTable* table = waterTable(false); table && table->hasPolygon())
        table->refreshDisplay();
    float width = 0, height = 0;
    pixelSize(width, height);
    raiseFor3dView(width, project->characteristicLength() * 0.125);
}

void DesignViewer::raiseFor3dView(double markerSize, double height) {
    vireo::Project* project = viewerProject();
    const bool enabled = settings().flag(QStringLiteral("enable3dView"), false);
    const bool raised = enabled && view3dShown_;
    if (enabled) {
        // The solution lines are drawn flat in the plane view and stand as tubes over the blocks
        // in the 3D view.
        const double lineWidth = settings().number(QStringLiteral("lineWidth"), 2.0);
        for (ult::LoadCase* loadCase : project->loadCases().elements()) {
            auto* scenario = dynamic_cast<lo::Scenario*>(loadCase);
            if (!scenario || !scenario->lines())
                continue;
            for (kfx::Shape* shape : scenario->lines()->elements()) {
                auto* line = dynamic_cast<kfx::StraightLine*>(shape);
                auto* view = line ? dynamic_cast<so::Line*>(line->currentView()) : nullptr;
                if (!view)
                    continue;
                if (raised) {
                    view->showAsCylinder();
                    view->setRadius(lineWidth * markerSize);
                    view->setThickness(height + 0.02);
                } else {
                    view->showAsLine();
                }
            }
        }
        // Engineered elements stand as high as the blocks they hold.
        const double pointHeight = settings().number(QStringLiteral("pointDefaultHeight"), 0.11);
        for (kfx::Part* part : project->parts.elements()) {
            auto* zone = dynamic_cast<in2d::Zone*>(part);
            if (in2d::ZoneSoilNail* element = zone ? zone->zoneSoilNail() : nullptr) {
                const double thickness = raised ? height : pointHeight;
                element->setDisplayThickness(false, thickness, thickness);
            }
        }
    }
    if (in2d::WaterPressureTable* table = waterTable(false)) {
        const bool dots = !raised && in2d::Settings::layerSettings().waterUserPointIsDot();
        for (kfx::Point* p : table->userPoints()) {
            auto* view = dynamic_cast<so::Point*>(p->currentView());
            if (!view)
                continue;
            if (dots) {
                view->showAsDot();
            } else {
                view->showAsCylinder();
                view->setRadius(markerSize);
                view->setHeight(raised ? height : markerSize);
            }
        }
        const bool thin = !raised && settings().flag(QStringLiteral("lineIsDot"), false);
        for (kfx::Line* l : table->topLevelLines()) {
            auto* view = dynamic_cast<so::Line*>(l->currentView());
            if (!view)
                continue;
            if (thin) {
                view->showAsLine();
            } else {
                view->showAsCylinder();
                view->setRadius(markerSize);
                view->setThickness(raised ? height : markerSize);
            }
        }
        if (raised && table->hasPolygon())
            if (auto* view = dynamic_cast<so::Polygon*>(table->polygon()->currentView()))
                view->setThickness(height);
    }
    // The blocks of the mechanism stand at one height in the solved view.
    if (project->isLocked())
        if (ult::LoadCase* loadCase = project->currentLoadCase(); loadCase && loadCase->solids())
            for (kfx::Shape* shape : loadCase->solids()->elements()) {
                auto* solid = dynamic_cast<dlo::Solid*>(shape);
                if (!solid || solid->signedArea() <= 0.0)
                    continue;
                if (auto* view = dynamic_cast<so::Polygon*>(solid->currentView()))
                    view->setThickness(height);
            }
}

void DesignViewer::showSolution(bool on) {
    vireo::Project* project = viewerProject();
    if (!project) {
        view3dShown_ = false;
        setSelectionAllowed(true);
        in2d::DesignViewer::showSolution(on);
        return;
    }
    // The 3D view shows a solution: an unsolved project stays in the plane view.
    view3dShown_ = on && project->isLocked();
    in2d::DesignViewer::showSolution(view3dShown_);
    // The raised solution is looked at, not edited: nothing can be selected in it.
    setSelectionAllowed(!view3dShown_);
    in2d::WaterPressureTable* table = waterTable(false);
    if (!table || !table->hasPolygon())
        return;
    kfx::PolygonWaterTable* region = table->polygon();
    if (auto* view = dynamic_cast<so::Shape*>(region->currentView())) {
        view->setColor(view3dShown_ ? kfx::Color(0, 0, 0, 0) : table->polygonColor(), so::Shape::Default);
        // Never a pick target: a click inside the region reaches the solid beneath.
        view->setPickable(false);
    }
}

void DesignViewer::snap(int x, int y, double wx, double wy, double wz, int mask, kfx::Point* excluded) {
    in2d::DesignViewer::snap(x, y, wx, wy, wz, mask, excluded);
    ovk::SnapCandidate* found = currentSnap();
    if (!found || (in2d::Settings::layerSettings().snapToWaterTable() && !draggingGeometry_))
        return;
    in2d::WaterPressureTable* table = waterTable(false);
    if (table && table->isUserPoint(found->point))
        dropSnap();
}

void DesignViewer::selectionCleared() {
    in2d::DesignViewer::selectionCleared();
    in2d::WaterPressureTable* table = waterTable(false);
    if (!table || !table->isTableSelected())
        return;
    kfx::shownSelection().forget(table);
    table->setTableSelected(false);
    kfx::Polygon* region = table->polygon();
    if (!region)
        return;
    std::vector<kfx::Point*> corners;
    for (int i = 0; i < region->numPoints(); ++i)
        corners.push_back(region->point(i));
    for (kfx::Shape* shape : QList<kfx::Shape*>(selectionOrder()))
        if (auto* point = dynamic_cast<kfx::Point*>(shape);
            point && std::find(corners.begin(), corners.end(), point) != corners.end()) {
            point->deselectView();
            removeFromSelectionOrder(point);
        }
}

void DesignViewer::dragStarted() {
    in2d::DesignViewer::dragStarted();
    draggingGeometry_ = true;
}

void DesignViewer::dragFinished() {
    draggingGeometry_ = false;
    in2d::DesignViewer::dragFinished();
}

void DesignViewer::redrawScene() {
    // The water table's drawing changes outside any paint: the view is asked to paint again.
    scheduleRedraw();
    if (QWidget* gl = getGLWidget())
        gl->update();
}

void DesignViewer::showWater(in2d::WaterPressureTable& table) {
    // A water table made after the project was shown has no drawing yet: it is made here.
    table.view();
    table.showView();
    table.refreshDisplay();
}

// ---- events ----

void DesignViewer::processEvent(QEvent* event) {
    try {
        if (event->type() == QEvent::MouseButtonDblClick && drawingWater) {
            finish();
            return;
        }
        in2d::DesignViewer::processEvent(event);
    } catch (const std::exception& e) {
        if (kfx::Application* application = kfx::Application::instance())
            application->messageBox(QString::fromUtf8(e.what()), 1);
    }
}

void DesignViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && drawingWater) {
        cancel();
        return;
    }
    in2d::DesignViewer::keyPressEvent(event);
}

void DesignViewer::mouseReleaseEvent(QMouseEvent* event) {
    // A release while the water table is drawn ends a click that placed a point: it selects nothing.
    if (drawingWater && event->button() == Qt::LeftButton)
        return;
    in2d::DesignViewer::mouseReleaseEvent(event);
}

void DesignViewer::mouseLeftPressedDrawMode(QMouseEvent* event) {
    if (!drawingWater) {
        in2d::DesignViewer::mouseLeftPressedDrawMode(event);
        return;
    }
    SbVec3d at;
    if (!projectToPlane(event->pos(), at)) {
        passOn(event);
        return;
    }
    double x = at[0], y = at[1];
    // A point placed near a corner of the model, a water-table point (while the settings allow
    // them) or the snap grid goes exactly there, as the model's own drawing does.
    if (snapEnabled()) {
        const double ratio = getGLWidget() ? getGLWidget()->devicePixelRatioF() : 1.0;
        snap(static_cast<int>(event->pos().x() * ratio), static_cast<int>(event->pos().y() * ratio), x, y,
             0.0, snapTypes(), nullptr);
        hideSnapMarker();
        if (const ovk::SnapCandidate* found = currentSnap(); found && found->point) {
            x = found->point->x();
            y = found->point->y();
        }
        dropSnap();
    }
    placeWaterPoint(x, y);
}

bool DesignViewer::prepareSolidMenu(const QPoint& position) {
    vireo::Project* project = viewerProject();
    clearWaterTableAction->setEnabled(waterTableDrawn && !(project && project->isLocked()));
    kfx::Shape* picked = pickObject(position);
    kfx::Object* owner = picked ? picked->selectionOwner() : nullptr;
    if (!solidDisplayMenu_->prepare(picked, owner))
        return false;
    kfx::Object* clicked = solidDisplayMenu_->contextObject;
    if (clicked && !clicked->isSelected())
        kfx::shownSelection().clear();
    return true;
}

void DesignViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && mode() != ovk::Draw && prepareSolidMenu(event->pos())) {
        solidDisplayMenu_->solidDisplayMenu->exec(event->globalPos());
        return;
    }
    in2d::DesignViewer::mousePressEvent(event);
}

} // namespace vireo
