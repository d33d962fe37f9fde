// The design viewers of the analysis, the plane model and the product in the program's window:
// how a rebuild styles the zones, dragging, the hover text, drawing the water table, the solid
// menu after a solve, and loads placed by picking.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "common/DialogTestSupport.h"

#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "eng/FreeLoad.h"
#include "eng/Zone.h"
#include "in2d/Settings.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/ShownProject.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/ObjectView.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/units/Units.h"
#include "lo/Project.h"
#include "lo/Zone.h"
#include "lo/gui/AddLoadDialog.h"
#include "lo/gui/AddPressureDialog.h"
#include "lo/gui/Form.h"
#include "ovk/BaseSelection.h"
#include "ovk/BaseViewerP.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/MainWidget.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/PropertyEditor.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"
#include "ovk/Viewer.h"
#include "ovk/WizardTabs.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/ShownProject.h"
#include "product/gui/SolidDisplayMenu.h"
#include "product/gui/Wizard.h"
#include "so/Base.h"
#include "so/ColouredGrid.h"
#include "so/Line.h"
#include "so/LoadArrows.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/ViewSettings.h"
#include "ult/LoadCase.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <QAction>
#include <QFile>
#include <QGLWidget>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

using productguitest::answerNextModal;
using productguitest::example;

/// The product's window under the display with an example open and its viewer on screen.
class DesignViewers : public productguitest::Window {
protected:
    void open(const char* file = "simpleGravityWall.vireo") {
        start({example(file)});
        window()->resize(900, 700);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        viewer = form->productViewer();
        ASSERT_NE(viewer, nullptr);
        form->viewer()->zoomAll();
        viewer->render();
        QCoreApplication::processEvents();
    }
    /// As open, in a view large enough that the snap's reach spans several pixels.
    void openLarge(const char* file) {
        open(file);
        window()->resize(1260, 1000);
        QTest::qWait(100);
        form->viewer()->zoomAll();
        viewer->render();
        QCoreApplication::processEvents();
    }
    vireo::Project* project() const { return vireo::shownProject(); }
    QWidget* gl() const { return viewer->getGLWidget(); }
    /// The widget position of a model point (m).
    QPoint at(double x, double y) const {
        SbVec3f screen;
        viewer->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0),
                                             screen);
        const SbVec2s size = viewer->getViewportRegion().getViewportSizePixels();
        const double r = gl()->devicePixelRatioF();
        return QPoint(static_cast<int>(screen[0] * size[0] / r),
                      static_cast<int>((1 - screen[1]) * size[1] / r));
    }
    void click(double x, double y) { QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(x, y)); }
    /// The first zone of the project of a dimension (0 vertex, 1 boundary, 2 solid).
    lo::Zone* zoneOf(int dimension) const {
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && (dimension == 0   ? zone->is0D()
                                                                     : dimension == 1 ? zone->is1D()
                                                                                      : zone->is2D()))
                return zone;
        return nullptr;
    }
    /// A model point well inside the first solid: the mean of its corners.
    geometry::Point insideSolid() const {
        auto* polygon = dynamic_cast<kfx::Polygon*>(zoneOf(2)->firstShape());
        double x = 0, y = 0;
        for (int i = 0; i < polygon->numPoints(); ++i) {
            x += polygon->point(i)->x();
            y += polygon->point(i)->y();
        }
        return {x / polygon->numPoints(), y / polygon->numPoints(), 0.0};
    }
    /// What the view shows once the events are processed (no rendering of its own, so that a
    /// change the viewer does not repaint is seen as missing).
    QImage grab() {
        QTest::qWait(200);
        return static_cast<QGLWidget*>(gl())->grabFrameBuffer();
    }
    static int changedPixels(const QImage& a, const QImage& b) {
        int changed = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                changed += a.pixel(x, y) != b.pixel(x, y);
        return changed;
    }
    int undoCount() const { return kfx::shownHistory().undoCount(); }
    QString lastUndoText() const {
        const kfx::ActionsStack& stack = kfx::shownHistory();
        return stack.undoText(stack.undoCount() - 1).toQString();
    }

    vireo::DesignViewer* viewer = nullptr;
};

TEST_F(DesignViewers, TheProductFormMakesTheProductViewerWithItsMenusAndOptions) {
    open();
    QMenu* menu = viewer->privatePart()->contextMenu();
    QStringList head;
    for (QAction* action : menu->actions().mid(0, 4))
        head << action->text();
    EXPECT_EQ(head, (QStringList{"Clear Water Table", "Plot contour 1", "Plot contour 2", "Plot contour 3"}));
    EXPECT_EQ(viewer->getTransparencyType(), SoGLRenderAction::SORTED_OBJECT_BLEND);
    EXPECT_FALSE(viewer->solutionShown()) << "the plane viewer starts without the solution";
    const QList<QAction*> draw = viewer->drawMenu()->actions();
    EXPECT_TRUE(draw.contains(viewer->drawWaterTableAction()));
    for (QAction* load : {form->addPointLoadAction, form->addLineLoadAction, form->addPressureLoadAction})
        EXPECT_TRUE(draw.contains(load)) << load->text().toStdString();
    // The water action goes with the other editing actions.
    form->enableEditing(false);
    EXPECT_FALSE(viewer->drawWaterTableAction()->isEnabled());
    form->enableEditing(true);
    EXPECT_TRUE(viewer->drawWaterTableAction()->isEnabled());

    // A slope built with its water table tells the viewer, which then offers to clear it.
    viewer->setWaterTableDrawn(false);
    form->viewWizard(vireo::Slope, false);
    auto* wizard = qobject_cast<vireo::Wizard*>(form->wizardOfKind(vireo::Slope));
    ASSERT_NE(wizard, nullptr);
    auto* water = wizard->page(vireo::Wizard::GeometryPage)->findChild<QGroupBox*>("geometryModelGroupBox");
    ASSERT_NE(water, nullptr);
    water->setChecked(true);
    // Whatever the build has to say is answered.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->accept();
    });
    answer.start(50);
    wizard->finish();
    answer.stop();
    ASSERT_TRUE(wizard->built());
    ASSERT_TRUE(project()->waterTable() && project()->waterTable()->hasPolygon());
    EXPECT_TRUE(viewer->isWaterTableDrawn());
}

TEST_F(DesignViewers, ARebuildStylesVerticesBoundariesAndSolidsForTheDrawingAndTheSolution) {
    open();
    lo::Zone* vertex = zoneOf(0);
    lo::Zone* boundary = zoneOf(1);
    lo::Zone* solid = zoneOf(2);
    ASSERT_TRUE(vertex && boundary && solid);
    auto* pointView = dynamic_cast<so::Point*>(vertex->firstShape()->view());
    auto* lineView = dynamic_cast<so::Line*>(boundary->firstShape()->view());
    auto* solidView = dynamic_cast<so::Polygon*>(solid->firstShape()->view());
    ASSERT_TRUE(pointView && lineView && solidView);
    int element = -1;
    ASSERT_FALSE(boundary->hasEngineeredElement(element));

    const struct {
        bool solution;
        bool pointIsDot;
        bool lineIsDot;
        int marker;
        int lineMode;
    } cases[] = {
        {false, true, false, so::Point::Dot, so::Line::CylinderMode},
        {true, true, false, so::Point::Cylinder, so::Line::CylinderMode},
        {false, false, true, so::Point::Cylinder, so::Line::LineMode},
        {true, false, true, so::Point::Cylinder, so::Line::CylinderMode},
    };
    // Every rebuild shows the extent of the model in the status bar, in the length unit.
    const kfx::BoundingBox extent = lo::Form::modelExtent(*project());
    const QString size = form->problemSizeText();
    EXPECT_TRUE(size.startsWith("PROBLEM SIZE " + kfx::Units::currentLabel(0) + ":")) << size.toStdString();
    EXPECT_TRUE(size.endsWith(QString("x: %1 y: %2")
                                  .arg(QLocale().toString(kfx::Units::unscale(extent.width(), 0), 'f', 5),
                                       QLocale().toString(kfx::Units::unscale(extent.height(), 0), 'f', 5))))
        << size.toStdString();
    EXPECT_TRUE(viewer->isBorder());

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "solution " << c.solution << " pointIsDot " << c.pointIsDot
                                        << " lineIsDot " << c.lineIsDot);
        viewer->settings().assign("pointIsDot", c.pointIsDot);
        viewer->settings().assign("lineIsDot", c.lineIsDot);
        // The plane viewer's own switch: the product viewer grants the solved view to solved projects only.
        viewer->in2d::DesignViewer::showSolution(c.solution);
        const auto& sizes = viewer->sizes();
        EXPECT_NEAR(sizes.solutionDepth, project()->characteristicLength() * 0.125, 1e-12);
        EXPECT_NEAR(sizes.drawingDepth, sizes.pointHeight * 0.95, 1e-12);
        EXPECT_EQ(so::Project::of(project())->solidDisplay(), c.solution)
            << "solids are bodies while the solution shows";
        EXPECT_EQ(pointView->markerKind(), c.marker);
        if (c.marker == so::Point::Cylinder) {
            EXPECT_NEAR(pointView->height(), c.solution ? sizes.solutionDepth : sizes.pointHeight, 1e-9);
        }
        EXPECT_EQ(lineView->displayMode(), c.lineMode);
        if (c.lineMode != so::Line::LineMode) {
            EXPECT_NEAR(lineView->thickness(), c.solution ? sizes.solutionDepth : sizes.drawingDepth, 1e-9);
        }
        EXPECT_NEAR(solidView->thickness(), sizes.solutionDepth, 1e-9)
            << "solids always take the solution depth";
    }
}

/// A second analysis viewer whose drag hooks a test can run.
class DragProbe : public lo::DesignViewer {
public:
    using lo::DesignViewer::DesignViewer;
    using lo::DesignViewer::dragFinished;
    using lo::DesignViewer::dragStarted;
};

/// The drag hooks of the product's viewer, reached from a test.
struct DragHooks : vireo::DesignViewer {
    using vireo::DesignViewer::dragFinished;
    using vireo::DesignViewer::dragStarted;
};

TEST_F(DesignViewers, ADragHidesLoadsAndSupportsAndHoveringASolidShowsItsText) {
    open();
    so::Project* root = so::Project::of(project());
    ASSERT_NE(root, nullptr);
    DragProbe probe(form->mainWidget(), &form->viewerHost());
    const auto shown = [](SoSwitch* s) { return s->whichChild.getValue() != SO_SWITCH_NONE; };
    for (const auto& [loads, supports] : {std::pair{true, true}, {false, true}, {true, false}}) {
        SCOPED_TRACE(testing::Message() << "Show Loads " << loads << ", Show Supports " << supports);
        form->showLoadsAction->setChecked(loads);
        form->showSupportsAction->setChecked(supports);
        probe.dragStarted();
        EXPECT_FALSE(shown(root->loadsSwitch()));
        EXPECT_FALSE(shown(root->supportsSwitch()));
        EXPECT_FALSE(root->hatchesShown());
        probe.dragFinished();
        EXPECT_EQ(shown(root->loadsSwitch()), loads);
        EXPECT_EQ(shown(root->supportsSwitch()), supports);
        EXPECT_TRUE(root->hatchesShown());
    }

    // Hovering a solid shows its text; empty space hides it.
    auto* facet = dynamic_cast<kfx::Facet*>(zoneOf(2)->firstShape());
    ASSERT_NE(facet, nullptr);
    facet->setHoverText("Clay, c = 5 kPa");
    const geometry::Point inside = insideSolid();
    const auto hover = [this](const QPoint& widget) {
        const double r = gl()->devicePixelRatioF();
        SbVec3d w;
        viewer->projectToPlane(widget, w);
        viewer->updateHover(static_cast<int>(widget.x() * r), static_cast<int>(widget.y() * r), w[0], w[1],
                            w[2]);
    };
    hover(at(inside.x(), inside.y()));
    EXPECT_EQ(viewer->hoverToolTip(), "Clay, c = 5 kPa");
    hover(QPoint(2, 2));
    EXPECT_TRUE(viewer->hoverToolTip().isEmpty());
}

TEST_F(DesignViewers, AWaterTableDrawnIsOneUndoStepAndACancelledOneLeavesNone) {
    open();
    auto& box = project()->boundingBox();
    project()->updateBoundingBox();
    const double y = box.minY() + 0.75 * box.height();
    const double xs[3] = {box.minX() + 0.2 * box.width(), box.minX() + 0.5 * box.width(),
                          box.minX() + 0.8 * box.width()};
    const double top = box.maxY();
    ASSERT_TRUE(!project()->waterTable() || !project()->waterTable()->hasPolygon());
    const int before = undoCount();
    const QImage plain = grab();

    // Escape before finishing: nothing stays, no step.
    viewer->drawWaterTableAction()->setChecked(true);
    ASSERT_TRUE(viewer->isDrawingWater());
    click(xs[0], y);
    click(xs[1], y);
    ASSERT_TRUE(project()->waterTable()->hasPolygon());
    EXPECT_GT(changedPixels(plain, grab()), 200) << "the water shows while it is drawn";
    QTest::keyClick(gl(), Qt::Key_Escape);
    EXPECT_FALSE(viewer->isDrawingWater());
    EXPECT_FALSE(viewer->drawWaterTableAction()->isChecked());
    EXPECT_FALSE(project()->waterTable()->hasPolygon());
    EXPECT_EQ(project()->waterTable()->userPointCount(), 0);
    EXPECT_LT(changedPixels(plain, grab()), 20) << "nothing of it is left on screen";
    EXPECT_EQ(undoCount(), before);
    EXPECT_FALSE(viewer->isWaterTableDrawn());

    // Three points and a double click on the last: one step, points just over the drawing.
    viewer->drawWaterTableAction()->setChecked(true);
    click(xs[0], y);
    click(xs[1], y);
    click(xs[2], y);
    QTest::mouseDClick(gl(), Qt::LeftButton, Qt::NoModifier, at(xs[2], y));
    EXPECT_FALSE(viewer->isDrawingWater());
    in2d::WaterPressureTable* table = project()->waterTable();
    ASSERT_TRUE(table && table->hasPolygon());
    ASSERT_EQ(table->userPointCount(), 3);
    EXPECT_NEAR(table->userPoints()[1]->x(), xs[1], 0.05 * box.width());
    EXPECT_TRUE(viewer->isWaterTableDrawn());
    ASSERT_EQ(undoCount(), before + 1);
    EXPECT_EQ(lastUndoText(), "Draw Water Table");
    EXPECT_TRUE(form->showWaterTableAction->isChecked());
    EXPECT_GT(changedPixels(plain, grab()), 200) << "the water drawn shows";

    // The water table's points are offered as snap points only while the settings allow it.
    {
        kfx::Point* corner = table->userPoints()[1];
        const QPoint widget = at(corner->x(), corner->y());
        const double r = gl()->devicePixelRatioF();
        in2d::Settings& settings = in2d::Settings::layerSettings();
        for (const bool allowed : {true, false}) {
            SCOPED_TRACE(allowed ? "snapping to the water table" : "not snapping to it");
            settings.setSnapToWaterTable(allowed);
            viewer->snap(static_cast<int>(widget.x() * r), static_cast<int>(widget.y() * r), corner->x(),
                         corner->y(), corner->z(), 2, nullptr);
            const ovk::SnapCandidate* found = viewer->currentSnap();
            EXPECT_EQ(found && table->isUserPoint(found->point), allowed);
        }
        settings.setSnapToWaterTable(true);

        // While the model's points are dragged the water table's points are no target, so that a
        // corner dropped on one is not merged into the water table; afterwards they are again.
        const auto offered = [&] {
            viewer->snap(static_cast<int>(widget.x() * r), static_cast<int>(widget.y() * r), corner->x(),
                         corner->y(), corner->z(), 2, nullptr);
            const ovk::SnapCandidate* found = viewer->currentSnap();
            return found && table->isUserPoint(found->point);
        };
        (viewer->*(&DragHooks::dragStarted))();
        EXPECT_FALSE(offered()) << "during a drag";
        (viewer->*(&DragHooks::dragFinished))();
        EXPECT_TRUE(offered()) << "after the drag";
    }

    // The water table selected with its region loses its mark when the view's selection is
    // cleared.
    table->selectView();
    ASSERT_TRUE(table->isTableSelected());
    viewer->deselectAll();
    EXPECT_FALSE(table->isTableSelected());

    // Drawing again adds to the water table there is, again as one step.
    viewer->drawWaterTableAction()->setChecked(true);
    EXPECT_TRUE(viewer->isEditingWater());
    const double between = (xs[1] + xs[2]) / 2;
    click(between, box.minY() + 0.6 * box.height());
    QTest::mouseDClick(gl(), Qt::LeftButton, Qt::NoModifier, at(between, box.minY() + 0.6 * box.height()));
    EXPECT_EQ(project()->waterTable()->userPointCount(), 4);
    EXPECT_EQ(undoCount(), before + 2);

    // Undone twice, the project is as it was opened.
    form->undo();
    form->undo();
    in2d::WaterPressureTable* restored = vireo::shownProject()->waterTable();
    EXPECT_TRUE(!restored || !restored->hasPolygon());
    EXPECT_FALSE(viewer->isWaterTableDrawn()) << "nothing to clear in the project undone";

    // The points lie just off the drawing, on the side the settings choose; clearing is a step.
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "on top" : "below");
        in2d::Settings::layerSettings().isWaterTableOnTopValue = kfx::Variant(onTop);
        viewer->drawWaterTableAction()->setChecked(true);
        ASSERT_TRUE(viewer->placeWaterPoint(xs[0], top));
        ASSERT_TRUE(viewer->placeWaterPoint(xs[1], top));
        viewer->finish();
        ASSERT_EQ(project()->waterTable()->userPointCount(), 2);
        EXPECT_GT(project()->waterTable()->userPoints()[0]->z() * (onTop ? 1 : -1), 0.0);
        viewer->clearWaterTable();
        EXPECT_EQ(lastUndoText(), "Clear Water Table");
        EXPECT_FALSE(project()->waterTable()->hasPolygon());
        EXPECT_FALSE(viewer->isWaterTableDrawn());
    }

    // Drawing into a water table there is, a press a pixel off one of its points snaps onto that
    // point and adds none; with snapping off the press adds a point of its own.
    viewer->drawWaterTableAction()->setChecked(true);
    ASSERT_TRUE(viewer->placeWaterPoint(xs[0], y));
    ASSERT_TRUE(viewer->placeWaterPoint(xs[2], y));
    viewer->finish();
    for (const bool snapping : {true, false}) {
        SCOPED_TRACE(snapping ? "snapping" : "not snapping");
        in2d::WaterPressureTable* drawn = project()->waterTable();
        ASSERT_EQ(drawn->userPointCount(), 2);
        viewer->setSnapEnabled(snapping);
        viewer->setSnapTypes(2 | 4);
        viewer->drawWaterTableAction()->setChecked(true);
        ASSERT_TRUE(viewer->isEditingWater());
        const kfx::Point* existing = drawn->userPoints()[1];
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier,
                          at(existing->x(), existing->y()) + QPoint(1, 1));
        EXPECT_EQ(drawn->userPointCount(), snapping ? 2 : 3);
        viewer->drawWaterTableAction()->setChecked(false);
        if (drawn->userPointCount() == 3)
            form->undo();
    }
    viewer->setSnapEnabled(true);
}

TEST_F(DesignViewers, TheSolidDisplayMenuOpensOnlyOverTheBlocksOfASolvedProject) {
    open();
    const geometry::Point inside = insideSolid();
    // Unsolved: no menu; clearing the water table is offered only once one was drawn.
    EXPECT_FALSE(viewer->prepareSolidMenu(at(inside.x(), inside.y())));
    EXPECT_FALSE(viewer->clearWaterTableActionOf()->isEnabled());
    viewer->setWaterTableDrawn(true);
    viewer->prepareSolidMenu(at(inside.x(), inside.y()));
    EXPECT_TRUE(viewer->clearWaterTableActionOf()->isEnabled());

    // A water table under the model: the 3D view is refused before the solve.
    project()->updateBoundingBox();
    const kfx::BoundingBox& box = project()->boundingBox();
    const double low = box.minY() - 0.1 * box.height();
    viewer->drawWaterTableAction()->setChecked(true);
    ASSERT_TRUE(viewer->placeWaterPoint(box.minX(), low));
    ASSERT_TRUE(viewer->placeWaterPoint(box.maxX(), low));
    viewer->finish();
    in2d::WaterPressureTable* table = project()->waterTable();
    ASSERT_TRUE(table && table->hasPolygon());
    viewer->settings().assign("enable3dView", true);
    viewer->showSolution(true);
    EXPECT_FALSE(viewer->is3dViewShown());
    EXPECT_FALSE(viewer->solutionShown()) << "an unsolved project stays in the plane view";

    auto* p = dynamic_cast<lo::Project*>(form->project());
    p->setRefinement(150);
    form->solve();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    // The window shows the solved copy, with its own water table.
    ASSERT_TRUE(project()->isLocked());
    EXPECT_FALSE(p->isLocked()) << "the model as drawn is kept unsolved";
    table = project()->waterTable();
    ASSERT_TRUE(table && table->hasPolygon());
    viewer->render();
    QCoreApplication::processEvents();

    // Solved, the 3D view is granted: the water's region is hidden (and, as always, cannot be
    // picked), and the water table's markers stand as high as the blocks; back in the plane view
    // they are small.
    auto* region = dynamic_cast<so::Shape*>(table->polygon()->currentView());
    ASSERT_NE(region, nullptr);
    const double h = project()->characteristicLength() * 0.125;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "3D view" : "plane view");
        viewer->showSolution(on);
        EXPECT_EQ(viewer->is3dViewShown(), on);
        EXPECT_EQ(region->color(so::Shape::Default).alpha() == 0, on);
        // Never a pick target, in either view: a click inside it reaches the solid beneath.
        EXPECT_EQ(region->pickStyleNode()->style.getValue(), SoPickStyle::UNPICKABLE);
        auto* marker = dynamic_cast<so::Point*>(table->userPoints().front()->currentView());
        ASSERT_NE(marker, nullptr);
        if (on) {
            EXPECT_NEAR(marker->height(), h, 1e-9);
        } else {
            EXPECT_LT(marker->height(), h);
        }
    }
    viewer->settings().assign("enable3dView", false);
    EXPECT_FALSE(viewer->prepareSolidMenu(QPoint(2, 2))) << "empty space has no menu";
    EXPECT_FALSE(viewer->clearWaterTableActionOf()->isEnabled()) << "a solved project keeps its water";

    // Find a block of the mechanism on screen and right-press it: the menu runs at the cursor.
    auto* soil = dynamic_cast<kfx::Polygon*>(zoneOf(2)->firstShape());
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int i = 0; i < soil->numPoints(); ++i) {
        minX = std::min(minX, soil->point(i)->x());
        maxX = std::max(maxX, soil->point(i)->x());
        minY = std::min(minY, soil->point(i)->y());
        maxY = std::max(maxY, soil->point(i)->y());
    }
    QPoint onBlock;
    for (int j = 1; j < 20 && onBlock.isNull(); ++j)
        for (int i = 1; i < 20 && onBlock.isNull(); ++i) {
            const QPoint widget = at(minX + i * (maxX - minX) / 20, minY + j * (maxY - minY) / 20);
            if (dynamic_cast<dlo::Solid*>(viewer->pickObject(widget)))
                onBlock = widget;
        }
    ASSERT_FALSE(onBlock.isNull()) << "the mechanism shows a block";

    QString shownTitle;
    QStringList entries;
    QTimer::singleShot(200, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownTitle = menu->title();
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    entries << action->text();
            menu->close();
        }
    });
    QTest::mousePress(gl(), Qt::RightButton, Qt::NoModifier, onBlock);
    QTest::mouseRelease(gl(), Qt::RightButton, Qt::NoModifier, onBlock);
    EXPECT_EQ(shownTitle, "Solid Display Type");
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last(), vireo::SolidDisplayMenu::blockExportText());
    EXPECT_GE(entries.size(), 2) << "at least one diagram entry";
    auto* clicked = dynamic_cast<dlo::Solid*>(viewer->solidDisplay().contextObject);
    ASSERT_NE(clicked, nullptr);

    // The clicked block's forces exported and read back: each face's normal, shear and water
    // force, and terms that hold up the block's weight and balance sideways.
    QTemporaryDir folder;
    const QString file = folder.filePath("forces.csv");
    ASSERT_TRUE(viewer->solidDisplay().exportForcesTo(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromLocal8Bit(written.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const QStringList header = lines.takeFirst().split(", ");
    const auto column = [&header](const char* start) {
        for (int i = 0; i < header.size(); ++i)
            if (header[i].startsWith(start))
                return i;
        return -1;
    };
    const int horizontal = column("Horizontal Equilibrium Term"),
              vertical = column("Vertical Equilibrium Term");
    for (const char* name : {"Normal Force", "Shear Force", "Water Force"})
        EXPECT_GE(column(name), 0) << name;
    ASSERT_GE(horizontal, 0) << header.join('|').toStdString();
    ASSERT_GE(vertical, 0);
    double sumH = 0, sumV = 0, size = 0;
    for (const QString& line : lines) {
        const QStringList fields = line.split(", ");
        ASSERT_EQ(fields.size(), header.size()) << line.toStdString();
        const double h = fields[horizontal].toDouble(), v = fields[vertical].toDouble();
        sumH += h;
        sumV += v;
        size += std::fabs(h) + std::fabs(v);
    }
    auto* zone = clicked->zone();
    ASSERT_NE(zone, nullptr);
    double weight = zone->unitWeight() * clicked->signedArea();
    if (zone->adequacy())
        weight *= p->loadCase(1)->adequacyFactor();
    EXPECT_GT(size, 0.0);
    EXPECT_NEAR(sumV, weight, 1e-4 * (size + std::fabs(weight)));
    EXPECT_NEAR(sumH, 0.0, 1e-4 * (size + std::fabs(weight)));

    // Nothing can be selected in the raised 3D view of the solution; in the plane view a block can.
    {
        auto* blockView = dynamic_cast<so::Base*>(clicked->currentView());
        ASSERT_NE(blockView, nullptr);
        viewer->settings().assign("enable3dView", true);
        for (const bool raised : {true, false}) {
            SCOPED_TRACE(raised ? "3D view" : "plane view");
            viewer->showSolution(raised);
            EXPECT_EQ(viewer->selectionAllowed(), !raised);
            viewer->deselectAll();
            viewer->selectViewNode(blockView);
            EXPECT_EQ(viewer->selectionNode()->getNumSelected() > 0, !raised);
            EXPECT_EQ(blockView->isSelected(), !raised);
            viewer->deselectAll();
        }
        viewer->settings().assign("enable3dView", false);
        viewer->showSolution(false);
    }
}

TEST_F(DesignViewers, AWaterPreviewExplainsTheRedLinesOfDisagreeingPressuresInItsKey) {
    open();
    kfx::Project::askBeforeUnlocking() = false;
    // A solid with a pressure of its own disagrees with its neighbours along their boundaries.
    auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
    regime->setName(QStringLiteral("Perched"));
    regime->setConstantPressure(50.0);
    auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
    entry->setColor(std::make_unique<kfx::Color>(10, 20, 30, 255));
    project()->addDefaultPhysicalDefinition(entry);
    zoneOf(2)->addPhysicalDefinition(entry);
    project()->setWaterTableActive(true);
    vireo::test::RecordedBoxes boxes;
    kfx::Messenger& previous = kfx::Application::messenger();
    kfx::Application::setMessenger(&boxes);
    const bool previewed = form->previewWaterPressure();
    const bool marked = !form->mismatchLines().empty();
    const QStringList key = viewer->keyLines();
    project()->setLocked(false);
    kfx::Application::setMessenger(&previous);
    ASSERT_TRUE(previewed);
    ASSERT_TRUE(marked);
    EXPECT_EQ(key, (QStringList{"KEY: ", "___    WATER PRESSURE", "    MISMATCH"}));
    EXPECT_TRUE(form->mismatchLines().empty());
    EXPECT_TRUE(viewer->keyLines().isEmpty()) << "unlocking takes the key away with the lines";
}

TEST_F(DesignViewers, LoadsArePlacedByPickingAndEnterOrEscapeEndThePickingOfSolids) {
    open();
    project()->updateBoundingBox();
    auto& box = project()->boundingBox();
    const geometry::Point inside = insideSolid();
    auto* loadCase = dynamic_cast<ult::Project*>(form->project())->currentLoadCase();
    const auto loadsOf = [&]() {
        auto* current = dynamic_cast<ult::Project*>(form->project())->currentLoadCase();
        return current ? current->loads().elements() : std::vector<eng::Load*>{};
    };
    const std::size_t before = loadCase ? loadCase->loads().elements().size() : 0;

    // Unchecked before any position was placed: no dialog.
    form->addPointLoadAction->setChecked(true);
    EXPECT_TRUE(form->showLoadsAction->isChecked());
    form->addPointLoadAction->setChecked(false);
    const auto none = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    QTest::qWait(50);
    EXPECT_FALSE(*none);
    *none = true;

    // A click places the point; the dialog opens at it and its OK adds the load.
    const auto newLoadCase = [](QWidget* modal) {
        auto* dialog = qobject_cast<lo::AddLoadDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->newButton()->setChecked(true);
        dialog->clickOk();
    };
    form->addPointLoadAction->setChecked(true);
    auto answered = answerNextModal(newLoadCase);
    click(inside.x(), inside.y());
    EXPECT_FALSE(form->addPointLoadAction->isChecked()) << "the viewer gives the action back";
    ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, 30000));
    std::vector<eng::Load*> loads = loadsOf();
    ASSERT_EQ(loads.size(), before + 1);
    auto* pointLoad = dynamic_cast<eng::PointLoad*>(loads.back());
    ASSERT_NE(pointLoad, nullptr);
    const double tolerance = 0.03 * box.width();
    EXPECT_NEAR(pointLoad->point()->x(), inside.x(), tolerance);
    EXPECT_NEAR(pointLoad->point()->y(), inside.y(), tolerance);

    // Two clicks give a line load from the first to the second.
    const geometry::Point a(box.minX() + 0.3 * box.width(), inside.y(), 0),
        b(inside.x(), inside.y() + 0.1 * box.height(), 0);
    form->addLineLoadAction->setChecked(true);
    answered = answerNextModal(newLoadCase);
    click(a.x(), a.y());
    EXPECT_TRUE(form->addLineLoadAction->isChecked()) << "one end is not yet a line";
    click(b.x(), b.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, 30000));
    loads = loadsOf();
    ASSERT_EQ(loads.size(), before + 2);
    auto* lineLoad = dynamic_cast<eng::LineLoad*>(loads.back());
    ASSERT_NE(lineLoad, nullptr);
    EXPECT_NEAR(lineLoad->point1()->x(), a.x(), tolerance);
    EXPECT_NEAR(lineLoad->point2()->x(), b.x(), tolerance);

    // Escape while placing ends the placement without a dialog.
    form->addPointLoadAction->setChecked(true);
    QTest::keyClick(gl(), Qt::Key_Escape);
    EXPECT_FALSE(form->addPointLoadAction->isChecked());
    EXPECT_EQ(loadsOf().size(), before + 2);

    // Solids for a pressure load: Enter and Escape in the view end the picking.
    lo::AddPressureToolTipDialog& tip = lo::AddPressureToolTipDialog::instance();
    ASSERT_TRUE(viewer->isDragEnabled());

    // Escape: the picking ends, nothing opens, dragging comes back.
    form->addPressureLoadAction->trigger();
    ASSERT_TRUE(tip.isVisible());
    EXPECT_FALSE(viewer->isDragEnabled());
    QTest::keyClick(gl(), Qt::Key_Escape);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(viewer->isDragEnabled());
    EXPECT_FALSE(form->pressureDialog()->isVisible());

    // Enter hands the picked solids to the pressure dialog, which shows.
    form->addPressureLoadAction->trigger();
    ASSERT_TRUE(tip.isVisible());
    tip.selectAllSolids();
    QTest::keyClick(gl(), Qt::Key_Return);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(viewer->isDragEnabled());
    EXPECT_TRUE(form->pressureDialog()->isVisible());
    EXPECT_FALSE(form->pressureDialog()->positionText()->text().isEmpty());
    form->pressureDialog()->clickCancel();

    // Keys typed in the tool tip itself end the picking the same way.
    form->addPressureLoadAction->trigger();
    QTest::keyClick(&tip, Qt::Key_Escape);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(viewer->isDragEnabled());
}

// A line load drawn with snapping on landed a little off the ground it was drawn on (y 1.0025 on a
// surface at y 1): a click took what the pointer had last met, and a vertex, drawn smaller than the
// pick reaches, was never met. Each end is snapped where it is clicked: to a vertex first, else to
// the edge under it, and lands there to the last digit (the add-load dialog keeps the position it
// proposes, not the six decimals it shows). The load drawn is then picked in the view, edited in
// the property editor and deleted with the Delete key.
TEST_F(DesignViewers, ALineLoadDrawnWithSnappingLandsOnTheGroundItWasDrawnOn) {
    openLarge("constructedSlope.vireo");
    viewer->setSnapEnabled(true);
    viewer->setSnapTypes(2 | 4);
    // The snap reaches this far (m) from the pointer for a vertex, half as far for an edge.
    const double reach = viewer->viewScale() * viewer->snapSensitivity();
    const QPoint tenMetres = at(10, 0) - at(0, 0);
    const double metresPerPixel = 10.0 / std::hypot(tenMetres.x(), tenMetres.y());
    ASSERT_GT(reach, 4 * metresPerPixel) << "the snap reaches a few pixels";
    // The footing's top right corner (18, 10.5) and the slope above it, from there to (22, 12.5),
    // whose upward normal is (-1, 2) / sqrt 5: each clicked off by a part of the reach, with no
    // move before the click. (18, 10), the footing's lower corner, is half a metre below.
    const QPoint nearCorner = at(18 + 0.3 * reach, 10.5 + 0.3 * reach);
    const double off = 0.25 * reach;
    const QPoint nearSlope = at(20 - off / std::sqrt(5.0), 11.5 + 2 * off / std::sqrt(5.0));
    auto* shown = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(shown, nullptr);
    // An opened project has its scenarios once the first load or solve makes them.
    const auto before = shown->currentLoadCase() ? shown->currentLoadCase()->loads().count() : 0;
    form->addLineLoadAction->setChecked(true);
    const auto answered = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<lo::AddLoadDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->newButton()->setChecked(true);
        dialog->clickOk();
    });
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, nearCorner);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, nearSlope);
    ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, 30000));
    ASSERT_NE(shown->currentLoadCase(), nullptr);
    const auto& loads = shown->currentLoadCase()->loads();
    ASSERT_EQ(loads.count(), before + 1);
    auto* line = dynamic_cast<eng::LineLoad*>(loads.elements().back());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x1(), 18.0);
    EXPECT_EQ(line->y1(), 10.5);
    EXPECT_NEAR(line->x2(), 20.0, reach);
    EXPECT_NEAR(line->y2(), 10.5 + 0.5 * (line->x2() - 18.0), 1e-12) << "on the slope's edge";

    // Picked in the view on its arrows (the middle of the band's far edge, the segment itself being
    // the slope's boundary too), the load alone is selected.
    auto* arrows = dynamic_cast<so::ArrowFacet*>(line->view());
    ASSERT_NE(arrows, nullptr);
    const SoMFVec3f& corners = arrows->arrowCoordinates()->point;
    ASSERT_GE(corners.getNum(), 8) << "the segment's outline and its copy at the arrows' length";
    SbVec3f farEdge(0, 0, 0);
    for (int k = 4; k < 8; ++k)
        farEdge += corners[k] / 4.0f;
    ASSERT_EQ(viewer->mode(), ovk::Select);
    kfx::shownSelection().clear();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(farEdge[0], farEdge[1]));
    QTest::qWait(100);
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    ASSERT_EQ(kfx::shownSelection().objects().front(), line);

    // Its second end typed in the property editor moves that end alone.
    auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(editor, nullptr);
    const QString x2 = kfx::Units::replaceTags(QStringLiteral("x<sub>2</sub> (#L)"));
    ovk::ListModel* rows = editor->model();
    QModelIndex position, x2Row;
    for (int r = 0; r < rows->rowCount() && !position.isValid(); ++r)
        if (rows->item(rows->index(r, 0))->displayName() == QLatin1String("Position"))
            position = rows->index(r, 0);
    ASSERT_TRUE(position.isValid()) << "the load's ends are offered";
    editor->listView()->expand(position);
    QCoreApplication::processEvents();
    for (int r = 0; r < rows->rowCount(position) && !x2Row.isValid(); ++r)
        if (rows->item(rows->index(r, 0, position))->displayName() == x2)
            x2Row = rows->index(r, 0, position);
    ASSERT_TRUE(x2Row.isValid());
    const QModelIndex cell = x2Row.siblingAtColumn(1);
    editor->listView()->scrollTo(cell);
    editor->listView()->setCurrentIndex(cell);
    editor->listView()->edit(cell);
    QTest::qWait(50);
    QLineEdit* typed = nullptr;
    for (QLineEdit* open : editor->listView()->viewport()->findChildren<QLineEdit*>())
        if (open->isVisible())
            typed = open;
    ASSERT_NE(typed, nullptr) << "x2 opens for typing";
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("21"));
    QTest::keyClick(typed, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(line->x2(), 21.0);
    EXPECT_EQ(line->x1(), 18.0);
    EXPECT_EQ(line->y1(), 10.5);
    float farthest = -1e9f;
    for (int k = 0; k < 4; ++k)
        farthest = std::max(farthest, corners[k][0]);
    EXPECT_NEAR(farthest, 21.0f, 1e-3f) << "the arrows follow the end moved";

    // Delete in the view removes it, one step that Undo takes back.
    const int steps = undoCount();
    QTest::keyClick(gl(), Qt::Key_Delete);
    QTest::qWait(50);
    EXPECT_EQ(loads.count(), before);
    EXPECT_EQ(undoCount(), steps + 1);
    form->undoAction->trigger();
    QCoreApplication::processEvents();
    // Undo puts back the project as it was (another object).
    auto* restored = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(restored, nullptr);
    ASSERT_NE(restored->currentLoadCase(), nullptr);
    EXPECT_EQ(restored->currentLoadCase()->loads().count(), before + 1);
}

// A point load takes the same path: clicked with no move before it between the footing's top
// (y 10.5) and its base (y 10), both within the reach of an edge, it lands exactly on the nearer.
TEST_F(DesignViewers, APointLoadDrawnWithSnappingLandsOnTheNearestEdgeWithinReach) {
    openLarge("constructedSlope.vireo");
    viewer->setSnapEnabled(true);
    viewer->setSnapTypes(2 | 4);
    // Edges within 0.4 m, vertices within 0.8 m: the corners at x 14 and 18 are out of reach.
    viewer->setSnapSensitivity(0.8 / viewer->viewScale());
    auto* shown = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(shown, nullptr);
    const struct { double x, y, landsAtY; } clicks[] = {{16.0, 10.32, 10.5}, {15.5, 10.18, 10.0}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.y);
        const auto before = shown->currentLoadCase() ? shown->currentLoadCase()->loads().count() : 0;
        form->addPointLoadAction->setChecked(true);
        const auto answered = answerNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<lo::AddLoadDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->newButton()->setChecked(true);
            dialog->clickOk();
        });
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(c.x, c.y));
        ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, 30000));
        ASSERT_NE(shown->currentLoadCase(), nullptr);
        const auto& loads = shown->currentLoadCase()->loads();
        ASSERT_EQ(loads.count(), before + 1);
        auto* point = dynamic_cast<eng::PointLoad*>(loads.elements().back());
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->y(), c.landsAtY) << "on the nearer edge of the footing";
        EXPECT_NEAR(point->x(), c.x, 0.1);
    }
}

// A line load and a pressure load of the current scenario: their arrows stand in the plane, above
// what they load (they pointed out of the screen, so only a faint segment and a thin outline
// showed), and they are drawn again when the project is opened from its file (they were not).
TEST_F(DesignViewers, LoadArrowsStandInThePlaneAndAreDrawnAgainAfterReopening) {
    QTemporaryDir folder;
    const QString file = folder.filePath("loaded.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), file));
    start({file});
    // The view keeps about 230 pixels between the docks, as the band counted below was laid out for.
    window()->resize(1000, 700);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    viewer = form->productViewer();
    ASSERT_NE(viewer, nullptr);
    project()->updateBoundingBox();
    const kfx::BoundingBox box = project()->boundingBox();
    const auto frame = [&] {
        form->viewer()->zoomAll();
        viewer->render();
        return grab();
    };
    const QImage bare = frame();

    // The surface of the soil, x 1 to 2 at the top of the model, carries a line load.
    const double top = box.maxY();
    const geometry::Point a(box.minX() + 0.45 * box.width(), top, 0),
        b(box.minX() + 0.8 * box.width(), top, 0);
    {
        lo::AddLoadDialog dialog(lo::AddLoadDialog::LineKind, window(), a, b);
        dialog.show();
        dialog.newButton()->setChecked(true);
        dialog.magnitudeEdit()->setText("50");
        dialog.clickOk();
    }
    // Pixels the load changed above the loaded segment (towards the top of the screen), where
    // arrows that press down on it stand.
    const auto aboveSegment = [&](const QImage& before, const QImage& after) {
        const QPoint pa = at(a.x(), a.y()), pb = at(b.x(), b.y());
        const double r = gl()->devicePixelRatioF();
        int changed = 0;
        for (int x = static_cast<int>((pa.x() + 5) * r); x < static_cast<int>((pb.x() - 5) * r); ++x)
            for (int y = static_cast<int>((pa.y() - 30) * r); y < static_cast<int>((pa.y() - 6) * r); ++y)
                if (y >= 0 && x >= 0 && y < after.height() && x < after.width())
                    changed += before.pixel(x, y) != after.pixel(x, y);
        return changed;
    };
    const QImage loaded = frame();
    // Arrows pointing out of the screen changed nothing in that band; standing ones change tens of
    // pixels, fewer the more the framing takes in beside the model (the grid's labels).
    EXPECT_GT(aboveSegment(bare, loaded), 20) << "arrows stand above the loaded segment";

    ASSERT_TRUE(project()->save(file, false));
    ASSERT_TRUE(form->openProject(file));
    viewer = form->productViewer();
    const QImage reopened = frame();
    const int before = aboveSegment(bare, loaded);
    EXPECT_NEAR(aboveSegment(bare, reopened), before, 0.2 * before)
        << "the load is drawn after reopening, as it was before the save";
}

// The grid dialog's preview drew nothing in the plane model's window. A grid in use is drawn as
// a colour map with a legend of the title and its range; a second grid takes the place of the
// first, a grid not in use shows nothing and takes away the one shown before.
TEST_F(DesignViewers, AGridIsShownAsAColourMapWithALegendOfItsRangeOneGridAtATime) {
    open();
    const auto makeGrid = [this](double low, double high) {
        auto grid = std::make_unique<kfx::GridValues>(false, 0.0);
        grid->setYOrigin(6.0);
        grid->setDx(4.0);
        grid->setDy(-6.0);
        for (auto [row, column] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
            grid->addValue(new kfx::GridValue(row, column, row == 1 && column == 1 ? high : low));
        grid->parent(project());
        return grid;
    };
    const auto shown = [](kfx::GridValues& grid) {
        auto* view = dynamic_cast<so::Base*>(grid.currentView());
        return view && view->isShown();
    };
    ovk::BaseViewer& overlays = *viewer;
    const auto legendTexts = [&overlays] {
        QStringList texts;
        SoSeparator* labels = overlays.legendLabels();
        for (int i = 0; i < labels->getNumChildren(); ++i)
            if (auto* label = dynamic_cast<SoSeparator*>(labels->getChild(i)))
                for (int j = 0; j < label->getNumChildren(); ++j)
                    if (auto* text = dynamic_cast<SoText2*>(label->getChild(j)))
                        texts << QString::fromUtf8(text->string[0].getString());
        return texts;
    };
    const auto legendOn = [&overlays] {
        return overlays.legendSwitch()->whichChild.getValue() == SO_SWITCH_ALL;
    };
    auto* plane = dynamic_cast<in2d::Form*>(form.get());
    ASSERT_NE(plane, nullptr);

    auto first = makeGrid(0.0, 100.0);
    const QImage before = grab();
    plane->showSpatialValues(*first, QStringLiteral("WATER, PRESSURE, kPa"), true);
    EXPECT_GT(changedPixels(before, grab()), 2000) << "the colour map and the legend are drawn";
    EXPECT_EQ(plane->shownGrid(), first.get());
    EXPECT_TRUE(plane->valuesConverted());
    EXPECT_TRUE(shown(*first));
    EXPECT_TRUE(legendOn());
    QStringList texts = legendTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.front(), "0");
    EXPECT_EQ(texts.back(), "100");
    EXPECT_EQ(QString::fromUtf8(overlays.legendTitle()->string[0].getString()), "WATER");
    EXPECT_EQ(QString::fromUtf8(overlays.legendTitle()->string[2].getString()), "kPa");

    auto second = makeGrid(1.0, 2.0);
    plane->showSpatialValues(*second, QStringLiteral("Strength, multiplier"), false);
    EXPECT_EQ(plane->shownGrid(), second.get());
    EXPECT_FALSE(plane->valuesConverted());
    EXPECT_FALSE(shown(*first)) << "one grid at a time";
    EXPECT_TRUE(shown(*second));
    texts = legendTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.front(), "1");
    EXPECT_EQ(texts.back(), "2");

    first->setEnabled(false);
    plane->showSpatialValues(*first, QStringLiteral("WATER, PRESSURE, kPa"), true);
    EXPECT_EQ(plane->shownGrid(), nullptr);
    EXPECT_FALSE(shown(*first));
    EXPECT_FALSE(shown(*second)) << "the grid shown before is taken away";
    EXPECT_FALSE(legendOn());

    plane->showSpatialValues(*second, QStringLiteral("Strength, multiplier"), false);
    plane->hideSpatialValues();
    EXPECT_EQ(plane->shownGrid(), nullptr);
    EXPECT_FALSE(shown(*second));
    EXPECT_FALSE(legendOn());
    plane->hideSpatialValues();
}

} // namespace

namespace {

// A construction line runs on without end: Zoom All took it in and shrank the model to a dot,
// and the camera saved with the project kept it so. Zoom All fits the model, with or without the
// line, and leaves the line drawn.
// The legend's labels are whole multiples of its step, and the strip beside them is coloured as
// the grid colours those values. The labels once began a fraction of a step in (0.05, 0.3, ...
// for -0.13 to 2.7) and the strip was coloured over that rounded span, so the negative foot of a
// single-colour strip lost the tint the grid gives negative values.
TEST_F(DesignViewers, TheLegendLabelsStepsOfItsRangeAndItsStripHasTheGridsColours) {
    open();
    ovk::BaseViewer& overlays = *viewer;
    const auto labels = [&overlays] {
        QStringList texts;
        SoSeparator* all = overlays.legendLabels();
        for (int i = 0; i < all->getNumChildren(); ++i)
            if (auto* label = dynamic_cast<SoSeparator*>(all->getChild(i)))
                for (int j = 0; j < label->getNumChildren(); ++j)
                    if (auto* text = dynamic_cast<SoText2*>(label->getChild(j)))
                        texts << QString::fromUtf8(text->string[0].getString());
        return texts;
    };
    const kfx::Color base(200, 50, 10, 255);
    overlays.showLegend(QStringLiteral("PRESSURE"), -0.13, 2.7, &base);
    // The step 0.25; the first label -0.2 and one step.
    EXPECT_EQ(labels(), QStringList({"0.05", "0.3", "0.55", "0.8", "1.05", "1.3", "1.55", "1.8", "2.05",
                                     "2.3", "2.55"}));
    const auto row = [&overlays](int i) { return overlays.legendMaterial()->diffuseColor[i]; };
    const auto shade = [&base](double x, bool swap) {
        int red = base.red(), green = base.green(), blue = base.blue();
        so::ColouredGrid::shadeColor(x, red, green, blue);
        if (swap)
            std::swap(green, blue);
        return SbColor(red / 255.0f, green / 255.0f, blue / 255.0f);
    };
    EXPECT_TRUE(row(0).equals(shade(1.0, true), 1e-6f)) << "the minimum, below zero, in the swapped tint";
    EXPECT_TRUE(row(49).equals(shade(1.0, false), 1e-6f)) << "the maximum in the base colour";
    EXPECT_TRUE(row(99).equals(row(0), 1e-6f));

    overlays.showLegend(QStringLiteral("a"), -0.3, 0.3, nullptr);
    const QStringList ticks = labels();
    EXPECT_EQ(ticks.size(), 13);
    EXPECT_TRUE(ticks.contains(QStringLiteral("0"))) << ticks.join(QLatin1Char(' ')).toStdString();
    float r = 0, g = 0, b = 0;
    so::ColouredGrid::hueColor(0.0, r, g, b);
    EXPECT_TRUE(row(0).equals(SbColor(r, g, b), 1e-6f));
}

// A construction line set by its angle after its first click was left in an open undo bracket
// that the next edit dropped: Undo then passed it by. It is one undo step of its own, as one set
// by a second click is.
TEST_F(DesignViewers, AConstructionLineSetByItsAngleIsOneUndoStep) {
    open();
    QAction* custom = nullptr;
    for (QAction* action : viewer->findChildren<QAction*>())
        if (action->text() == QStringLiteral("Custom"))
            custom = action;
    ASSERT_NE(custom, nullptr);
    // The lines drawn, as the scene holds them (the infinite ones in their own group).
    const auto drawn = [this] {
        so::Project* root = so::Project::of(project());
        if (!root)
            return -1;
        SoGroup* lines = root->constructionLinesGroup();
        return lines->getNumChildren() - (lines->findChild(root->infiniteLinesGroup()) >= 0 ? 1 : 0) +
               root->infiniteLinesGroup()->getNumChildren();
    };
    const int linesBefore = drawn();
    kfx::ActionsStack& stack = kfx::shownHistory();
    const int stepsBefore = stack.undoCount();

    custom->trigger();
    project()->updateBoundingBox();
    const kfx::BoundingBox box = project()->boundingBox();
    click(box.minX() + 0.5 * box.width(), box.minY() + 0.5 * box.height());
    const auto answered = productguitest::answerNextModal([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        input->setDoubleValue(90.0);
        input->accept();
    });
    viewer->getAngle();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(drawn(), linesBefore + 1);
    ASSERT_EQ(stack.undoCount(), stepsBefore + 1);
    EXPECT_EQ(stack.undoText(stack.undoCount() - 1).toQString(), QStringLiteral("Draw Construction Line"));

    stack.undo();
    EXPECT_EQ(stack.undoCount(), stepsBefore);
    EXPECT_EQ(drawn(), linesBefore) << "undo takes the line away";
}

TEST_F(DesignViewers, ZoomAllFitsTheModelAndNotAConstructionLine) {
    open();
    const auto width = [&] { return static_cast<double>(viewer->viewVolume().getWidth()); };
    form->viewer()->zoomAll();
    const double fitted = width();
    ASSERT_GT(fitted, 0.0);

    QAction* horizontal = nullptr;
    for (QAction* action : viewer->findChildren<QAction*>())
        if (action->text() == QStringLiteral("Horizontal"))
            horizontal = action;
    ASSERT_NE(horizontal, nullptr);
    horizontal->trigger();
    project()->updateBoundingBox();
    const kfx::BoundingBox box = project()->boundingBox();
    click(box.minX() + 0.5 * box.width(), box.minY() + 0.5 * box.height());
    QTest::keyClick(gl(), Qt::Key_Escape);
    so::Project* root = so::Project::of(project());
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->constructionLinesGroup()->getNumChildren(), 0) << "the line was drawn";
    const bool shown = root->constructionLinesShown();

    form->viewer()->zoomAll();
    EXPECT_NEAR(width(), fitted, 0.01 * fitted) << "the model fills the view as before";
    EXPECT_EQ(root->constructionLinesShown(), shown) << "the line is drawn as it was";
}

// The drawing hides the boundaries and vertices (the solids' edges and corners stand for them).
// One picked in the project explorer shows in the select colour where it lies, as a solid picked
// there does, and is hidden again when the pick moves on; it stays hidden for the model and the
// file. (Picking one selected it, but its view stayed hidden, so nothing showed.)
TEST_F(DesignViewers, ABoundaryOrVertexPickedInTheExplorerShowsInTheSelectColour) {
    openLarge("simpleGravityWall.vireo");
    auto* explorer = dynamic_cast<ovk::ProjectExplorer*>(form->primaryExplorer());
    ASSERT_NE(explorer, nullptr);
    auto* tree = explorer->findChild<ovk::TreeView*>();
    ASSERT_NE(tree, nullptr);
    const auto pick = [&](kfx::Object* object) {
        const QModelIndexList rows = tree->treeModel()->objectIndexes(object);
        ASSERT_FALSE(rows.isEmpty());
        tree->scrollTo(rows.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualRect(rows.first()).center());
        ASSERT_TRUE(kfx::shownSelection().contains(object));
    };
    // The pixels within three of a model point that changed from a picture before and are nearer
    // the view's select colour than its default colour (the markers are shaded).
    const auto inSelectColour = [&](const QImage& image, const QImage& before, const geometry::Point& p,
                                    const so::Shape& view) {
        const auto colour = [](unsigned packed) {
            return QColor((packed >> 24) & 0xFF, (packed >> 16) & 0xFF, (packed >> 8) & 0xFF);
        };
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        const QColor selected = colour(view.selectColor()), plain = colour(view.defaultColor());
        const QPoint centre = at(p.x(), p.y()) * gl()->devicePixelRatioF();
        int count = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QColor c = image.pixelColor(centre + QPoint(dx, dy));
                count += c != before.pixelColor(centre + QPoint(dx, dy)) &&
                         distance(c, selected) < distance(c, plain);
            }
        return count;
    };
    kfx::Object* whole = project();
    for (int dimension : {0, 1}) {
        SCOPED_TRACE(dimension == 0 ? "vertex" : "boundary");
        lo::Zone* zone = zoneOf(dimension);
        ASSERT_NE(zone, nullptr);
        kfx::Shape* shape = zone->firstShape();
        auto* view = dynamic_cast<so::Shape*>(shape->view());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isHidden()) << "the drawing hides it";
        geometry::Point where;
        if (auto* line = dynamic_cast<kfx::Line*>(shape))
            where = {0.5 * (line->firstPoint()->x() + line->lastPoint()->x()),
                     0.5 * (line->firstPoint()->y() + line->lastPoint()->y()), 0.0};
        else if (auto* point = dynamic_cast<kfx::Point*>(shape))
            where = {point->x(), point->y(), 0.0};
        pick(whole);
        const QImage before = grab();

        pick(zone);
        const QImage picked = grab();
        picked.save(QStringLiteral("explorer-pick-%1.png").arg(dimension));
        EXPECT_GT(inSelectColour(picked, before, where, *view), 0) << "it shows in the select colour";
        EXPECT_FALSE(shape->isShown()) << "the model and the file keep it hidden";

        pick(whole);
        const QImage after = grab();
        EXPECT_EQ(after, before) << "hidden again";
        EXPECT_TRUE(view->isHidden());
    }
    // Shown by the window's toggle, it stays shown after a pick.
    lo::Zone* boundary = zoneOf(1);
    auto* lineView = dynamic_cast<so::Shape*>(boundary->firstShape()->view());
    boundary->showView();
    ASSERT_TRUE(lineView->isShown());
    pick(boundary);
    pick(whole);
    EXPECT_TRUE(lineView->isShown());
    EXPECT_FALSE(lineView->isSelected());
}

} // namespace
