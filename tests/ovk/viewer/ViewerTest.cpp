#include "ovk/Viewer.h"
#include "common/TestSupport.h"
#include "in2d/gui/WaterTableView.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/ShownProject.h"
#include "kfx/report/ReportPictures.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/BaseSelection.h"
#include "ovk/BaseViewerP.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/FullForm.h"
#include "ovk/LassoDialog.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/PopupViewer.h"
#include "ovk/PropertyEditor.h"
#include "ovk/SnapPoints.h"
#include "product/Application.h"
#include "product/Project.h"
#include "so/Base.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/Registration.h"
#include "so/ViewSettings.h"

#include <Inventor/Qt/SoQtGLWidget.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGLWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString&) override {}
    QStringList boxes;
};

class Host : public ovk::ViewerHost {
public:
    QWidget* window = nullptr;
    ovk::BaseDesignViewer* viewer = nullptr;
    QWidget* tabs = nullptr;
    QWidget* mainWindow() override { return window; }
    ovk::BaseDesignViewer* designViewer() override { return viewer; }
    QWidget* scenarioTabBar() override { return tabs; }
};

/// Counts the hide and show events of a widget.
class Visibility : public QObject {
public:
    explicit Visibility(QWidget* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        hidden += event->type() == QEvent::Hide;
        shown += event->type() == QEvent::Show;
        return false;
    }
    int hidden = 0;
    int shown = 0;
};

/// A main window of its own with a design viewer and its facade, shown.
struct OtherWindow {
    QMainWindow window;
    Host host;
    std::unique_ptr<ovk::Viewer> facade;
    OtherWindow() {
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        window.resize(700, 600);
        host.window = &window;
        host.viewer = new ovk::BaseDesignViewer(central, &host);
        facade = std::make_unique<ovk::Viewer>(host.viewer);
        window.show();
    }
};

/// The scene views of the model, drawn at the sizes the analysis form gives the drawing when it
/// opens.
void registerSceneViews() {
    so::resetViews();
    in2d::registerViews();
    kfx::Application::setSceneViewsEnabled(true);
    for (const auto& [key, value] : {std::pair{"lineWidth", 0.01},
                                     {"pointSize", 0.01},
                                     {"pointDefaultRadius", 0.01},
                                     {"arrowCylinderRadius", 0.015},
                                     {"arrowConeRadius", 0.06},
                                     {"arrowConeHeight", 0.1},
                                     {"arrowCylinderHeight", 0.5}})
        so::ViewSettings::assignForRun(QString::fromLatin1(key), value);
}

/// A main window with the design viewer and its facade over the product's application, as the
/// form will hold them.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&quiet);
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"});
        registerSceneViews();
        window = std::make_unique<QMainWindow>();
        auto* central = new QWidget(window.get());
        window->setCentralWidget(central);
        window->resize(700, 600);
        host.window = window.get();
        designViewer = new ovk::BaseDesignViewer(central, &host);
        host.viewer = designViewer;
        facade = std::make_unique<ovk::Viewer>(designViewer);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        facade.reset();
        window.reset();
        app.reset();
        kfx::ViewFactory::clear();
        so::resetViews();
        kfx::Application::setMessenger(nullptr);
    }
    QWidget* gl() const { return designViewer->getGLWidget(); }
    /// The widget position of a model point.
    QPoint at(double x, double y) const {
        SbVec3f screen;
        designViewer->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0),
                                                   screen);
        const SbVec2s size = designViewer->getViewportRegion().getViewportSizePixels();
        return QPoint(static_cast<int>(screen[0] * size[0]), static_cast<int>((1 - screen[1]) * size[1]));
    }
    QImage grab() {
        designViewer->render();
        return static_cast<QGLWidget*>(gl())->grabFrameBuffer();
    }
    void show(kfx::Project* project) {
        facade->showProject(project);
        facade->zoomAll();
        designViewer->render();
    }
    /// How many of the solids' views hang in the viewer's scene.
    int attachedSolidViews() const {
        int attached = 0;
        for (kfx::Part* part : app->project()->parts.elements())
            for (kfx::Shape* shape : part->facetsContainer()->elements()) {
                auto* view = dynamic_cast<so::Base*>(shape->currentView());
                if (!view)
                    continue;
                SoSearchAction search;
                search.setNode(view->rootGroup());
                search.apply(designViewer->modelRoot());
                attached += search.getPath() ? 1 : 0;
            }
        return attached;
    }
    /// A new empty project shown from (-1, -1) to (11, 11), vertices drawn as dots.
    void showEmptyProject() {
        so::ViewSettings::assignForRun(QStringLiteral("pointIsDot"), true);
        app->setProject(new vireo::Project());
        show(app->project());
        kfx::BoundingBox view(-1, -1, 0, 11, 11, 0);
        facade->zoomSize(&view);
        designViewer->render();
    }
    int solids() const {
        int n = 0;
        app->project()->forEachShape(&kfx::Shape::update);
        for (kfx::Part* part : app->project()->parts.elements())
            if (part)
                n += static_cast<int>(part->facetsContainer()->count());
        return n;
    }

    Quiet quiet;
    std::unique_ptr<vireo::Application> app;
    std::unique_ptr<QMainWindow> window;
    Host host;
    ovk::BaseDesignViewer* designViewer = nullptr;
    std::unique_ptr<ovk::Viewer> facade;
};

int inkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 240 ? 1 : 0;
    return ink;
}

// An example in the viewer, picked as a user would: a click selects a solid, Control-click takes
// it off, a drag from right to left over two solids selects both, and the wheel zooms about the
// pointer so that the corner under it stays put.
TEST_F(ViewerTest, AnExampleIsShownPickedAndZoomed) {
    ASSERT_TRUE(
        app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo")));
    kfx::Project* project = app->project();
    show(project);
    const QImage picture = grab();
    EXPECT_GT(inkPixels(picture), 5000);
    picture.save(QStringLiteral("example.png"));

    // Each solid's polygon and the zone it makes up.
    std::vector<kfx::Polygon*> polygons;
    std::vector<kfx::Object*> zones;
    for (kfx::Part* part : project->parts.elements())
        for (kfx::Shape* s : part->facetsContainer()->elements())
            if (auto* p = dynamic_cast<kfx::Polygon*>(s)) {
                polygons.push_back(p);
                zones.push_back(part);
            }
    ASSERT_GE(polygons.size(), 2u);

    // The hatch as the viewer draws it: the backfill, of one material, is filled with that
    // material's colour; given three hatch colours it shows broad bands of exactly those colours,
    // never stripes a pixel wide. The spotlight lights every solid's hatch and puts it back.
    kfx::Polygon* backfill = nullptr;
    for (kfx::Polygon* p : polygons)
        if (p->numColors(0) == 1 && (*p->colorsBegin(0))->green() == 255)
            backfill = p;
    ASSERT_NE(backfill, nullptr);
    auto* backfillView = dynamic_cast<so::Polygon*>(backfill->currentView());
    ASSERT_NE(backfillView, nullptr);
    const QPoint middle = at(backfill->centroid().x(), backfill->centroid().y());
    EXPECT_EQ(picture.pixelColor(middle), QColor(69, 255, 119));
    kfx::Color red(220, 40, 40, 255), blue(40, 40, 220, 255);
    backfill->addColor(&red, -1, 0);
    backfill->addColor(&blue, -1, 0);
    backfillView->updateTexture();
    const QImage banded = grab();
    banded.save(QStringLiteral("hatch.png"));
    const kfx::BoundingBox outline = backfill->boundingBox();
    const QList<QColor> hatch{QColor(69, 255, 119), QColor(220, 40, 40), QColor(40, 40, 220)};
    QSet<QRgb> seen;
    int changes = 0, strays = 0, width = 0;
    QRgb last = 0;
    for (int x = at(outline.minX(), 0).x() + 3; x < at(outline.maxX(), 0).x() - 3; ++x, ++width) {
        const QColor c = banded.pixelColor(x, middle.y());
        strays += hatch.contains(c) ? 0 : 1;
        seen.insert(c.rgb());
        changes += width > 0 && last != c.rgb() ? 1 : 0;
        last = c.rgb();
    }
    for (const QColor& colour : hatch)
        EXPECT_TRUE(seen.contains(colour.rgb())) << colour.name().toStdString();
    EXPECT_LT(strays, width / 50 + 2);
    EXPECT_LT(changes, width / 10) << "bands, not one-pixel stripes";
    designViewer->privatePart()->toggleSpotlight(true);
    EXPECT_EQ(backfillView->hatchTexture()->model.getValue(), SoTexture2::MODULATE);
    designViewer->privatePart()->toggleSpotlight(false);
    EXPECT_EQ(backfillView->hatchTexture()->model.getValue(), SoTexture2::DECAL);
    backfill->removeColor(&red, 0);
    backfill->removeColor(&blue, 0);
    backfillView->updateTexture();

    // A click on a solid selects its zone, as the solids' list does, so the property editor shows
    // the zone; the polygon is marked picked for dragging and deleting. Control-click takes it off.
    const kfx::Selection& selection = kfx::shownSelection();
    const geometry::Point centre = polygons[0]->centroid();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(centre.x(), centre.y()));
    EXPECT_EQ(selection.objects(), std::vector<kfx::Object*>{zones[0]});
    EXPECT_TRUE(polygons[0]->isSelected());
    EXPECT_EQ(designViewer->selectionOrder(), QList<kfx::Shape*>{polygons[0]});
    QTest::keyPress(gl(), Qt::Key_Control, Qt::ControlModifier);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::ControlModifier, at(centre.x(), centre.y()));
    QTest::keyRelease(gl(), Qt::Key_Control);
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_FALSE(polygons[0]->isSelected());
    EXPECT_TRUE(designViewer->selectionOrder().isEmpty());

    designViewer->rectangleAction->trigger();
    project->updateBoundingBox();
    const kfx::BoundingBox box = project->boundingBox();
    const QPoint from = at(box.maxX() + 0.02 * box.width(), box.maxY() + 0.02 * box.height());
    const QPoint to = at(box.minX() - 0.02 * box.width(), box.minY() - 0.02 * box.height());
    QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(gl(), &move);
    }
    QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, to);
    int selectedSolids = 0;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        selectedSolids += selection.contains(zones[i]) ? 1 : 0;
        EXPECT_FALSE(selection.contains(polygons[i]));
    }
    EXPECT_GE(selectedSolids, 2);
    designViewer->clickAction->trigger();

    const QPoint corner = at(box.minX(), box.minY());
    QWheelEvent wheel(QPointF(corner), QPointF(gl()->mapToGlobal(corner)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(gl(), &wheel);
    const QPoint after = at(box.minX(), box.minY());
    EXPECT_LE((after - corner).manhattanLength(), 2);
}

// What a new window shows of its view, read back from the display, with nothing asking the viewer
// to draw. The viewer's first frame went to a drawing surface of the size the view had before the
// window was laid out: a white corner in a black view, until some interaction drew it again.
TEST_F(ViewerTest, ANewWindowShowsItsWholeViewWithoutAnInteraction) {
    OtherWindow other;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other.window));
    // However late the first frame comes on a busy machine, the whole view shows soon after.
    const auto blackShare = [&] {
        const QImage seen =
            other.window.screen()->grabWindow(other.host.viewer->getGLWidget()->winId()).toImage();
        if (seen.isNull())
            return 1.0;
        int black = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                black += seen.pixelColor(x, y).lightness() < 8 ? 1 : 0;
        return static_cast<double>(black) / (seen.width() * seen.height());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return blackShare() < 0.05; }, 8000)) << blackShare();
}

// Two viewers in one process, each showing a project of its own: each viewer's model root holds its
// own project's scene only, so the second, empty project's picture stays blank where the first
// viewer draws the example.
TEST_F(ViewerTest, TwoViewersEachShowTheirOwnProject) {
    ASSERT_TRUE(
        app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo")));
    kfx::Project* example = app->project();
    show(example);
    auto empty = std::make_unique<vireo::Project>();
    OtherWindow other;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other.window));
    ovk::Viewer& second = *other.facade;
    const Host& secondHost = other.host;
    second.showProject(empty.get());
    second.zoomAll();

    ASSERT_NE(secondHost.viewer->modelRoot(), designViewer->modelRoot());
    SoNode* exampleScene = so::Project::of(example)->rootGroup();
    EXPECT_GE(designViewer->modelRoot()->findChild(exampleScene), 0);
    EXPECT_LT(secondHost.viewer->modelRoot()->findChild(exampleScene), 0);
    if (so::Project* emptyRoot = so::Project::of(empty.get())) {
        EXPECT_GE(secondHost.viewer->modelRoot()->findChild(emptyRoot->rootGroup()), 0);
        EXPECT_LT(designViewer->modelRoot()->findChild(emptyRoot->rootGroup()), 0);
    }
    EXPECT_GT(inkPixels(grab()), 5000);
    secondHost.viewer->render();
    const QImage blank = static_cast<QGLWidget*>(secondHost.viewer->getGLWidget())->grabFrameBuffer();
    EXPECT_LT(inkPixels(blank), 2000) << "the axes only";
    second.showProject(nullptr);
}

// In an empty project: a rectangle drawn by two clicks, split by a line from edge to edge, a
// corner dragged onto a grid node, a solid deleted; each one undo step, each undone. A corner
// dragged into the neighbouring solid goes back and leaves no undo step.
TEST_F(ViewerTest, DrawSplitDragDeleteAndUndo) {
    showEmptyProject();
    ovk::ConstructionGrid& grid = *designViewer->constructionGrid();
    grid.setShowGrid(true);
    grid.setXSpacing(1.0);
    grid.setYSpacing(1.0);
    grid.update();
    designViewer->setSnapTypes(2 | 4 | 16);
    kfx::ActionsStack& undo = kfx::shownHistory();
    const int steps = undo.undoCount();

    designViewer->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 0));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(10, 5));
    EXPECT_EQ(solids(), 1);
    EXPECT_EQ(undo.undoCount(), steps + 1);

    designViewer->setSplitSolids(true);
    designViewer->setContinueLines(false);
    designViewer->action("Line")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(5, 0));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(5, 5));
    EXPECT_EQ(solids(), 2);
    EXPECT_EQ(undo.undoCount(), steps + 2);
    // The line's button, still down after the line, is clicked off and on again.
    designViewer->action("Line")->setChecked(false);
    designViewer->action("Line")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(8, 0));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(8, 9));
    // From an edge into the open: the far end is on no solid's edge, so there is no solid to split.
    EXPECT_EQ(designViewer->lastMessage(),
              QStringLiteral("Could not split - lines can only be used to split single solid domains."));
    EXPECT_EQ(solids(), 2);
    designViewer->setMode(ovk::Select);

    // A corner picked, then dragged from (0, 5) to the grid node (-1, 6): the selection moves.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 5));
    ASSERT_EQ(designViewer->selectionOrder().size(), 1);
    EXPECT_NE(dynamic_cast<kfx::Point*>(designViewer->selectionOrder().front()), nullptr);
    QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 5));
    for (int i = 1; i <= 8; ++i) {
        QMouseEvent move(QEvent::MouseMove, at(-i / 8.0, 5 + i / 8.0), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(gl(), &move);
    }
    QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(-1, 6));
    bool moved = false;
    for (kfx::Part* part : app->project()->parts.elements())
        for (kfx::Shape* s : part->pointsContainer()->elements())
            if (auto* p = dynamic_cast<kfx::Point*>(s))
                moved = moved || (std::fabs(p->x() + 1) < 1e-9 && std::fabs(p->y() - 6) < 1e-9);
    EXPECT_TRUE(moved) << "the corner snapped onto the grid node";
    EXPECT_EQ(undo.undoCount(), steps + 3);

    const QImage drawn = grab();
    drawn.save(QStringLiteral("drawn.png"));
    EXPECT_GT(inkPixels(drawn), 1000);

    // The corner (10, 0) dragged into the left solid: the solids would overlap, so at the release
    // the corner goes back and no undo step is recorded.
    designViewer->setSnapEnabled(false);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(10, 0));
    ASSERT_EQ(designViewer->selectionOrder().size(), 1);
    QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(10, 0));
    for (int i = 1; i <= 8; ++i) {
        QMouseEvent move(QEvent::MouseMove, at(10 - i, 2 * i / 8.0), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(gl(), &move);
    }
    QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    bool back = false;
    for (kfx::Part* part : app->project()->parts.elements())
        for (kfx::Shape* s : part->pointsContainer()->elements())
            if (auto* p = dynamic_cast<kfx::Point*>(s))
                back = back || (std::fabs(p->x() - 10) < 1e-9 && std::fabs(p->y()) < 1e-9);
    EXPECT_TRUE(back) << "the corner returned";
    EXPECT_EQ(undo.undoCount(), steps + 3);
    designViewer->setSnapEnabled(true);
    facade->deselectAll();

    // The right-hand solid picked and deleted.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(7.5, 2.5));
    ASSERT_EQ(designViewer->selectionOrder().size(), 1);
    designViewer->deleteSelection();
    EXPECT_EQ(solids(), 1) << quiet.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(undo.undoCount(), steps + 4);

    for (int expected : {2, 2, 1, 0}) {
        undo.undo();
        facade->showProject(app->project());
        EXPECT_EQ(solids(), expected);
    }
}

// With SNAP on, the crest vertex of a flat crest dragged along the crest landed a little off it
// ((5.9885, 7.0088) for a crest at 7): the crest got a kink. A hand is never exactly on the line;
// dragged within the snap distance of its own edge, the vertex stays on it.
TEST_F(ViewerTest, WithSnapOnACrestCornerDraggedAlongTheFlatCrestStaysOnIt) {
    showEmptyProject();
    designViewer->setSnapEnabled(true);
    designViewer->setSnapTypes(2 | 4);
    designViewer->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 0));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(10, 7));
    designViewer->setMode(ovk::Select);
    ASSERT_EQ(solids(), 1);
    kfx::Point* crest = nullptr;
    for (kfx::Part* part : app->project()->parts.elements())
        for (kfx::Shape* s : part->pointsContainer()->elements())
            if (auto* p = dynamic_cast<kfx::Point*>(s); p && p->x() > 9 && p->y() > 6)
                crest = p;
    ASSERT_NE(crest, nullptr);
    const double top = crest->y();
    const double x0 = crest->x();
    facade->deselectAll();

    // Picked, then pressed and moved 3 m along the crest with the wobble of a hand, released a
    // little above it.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(x0, top));
    ASSERT_EQ(designViewer->selectionOrder().size(), 1);
    const double wobble = 0.05;
    QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(x0, top));
    for (int i = 1; i <= 8; ++i) {
        QMouseEvent move(QEvent::MouseMove, at(x0 - 3.0 * i / 8, top + (i % 2 ? wobble : -wobble)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(gl(), &move);
    }
    QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(x0 - 3.0, top + wobble));
    EXPECT_NEAR(crest->x(), x0 - 3.0, 0.1) << "the corner moved along the crest";
    EXPECT_EQ(crest->y(), top) << "on the crest, at x " << crest->x();
}

// Two construction lines that cross on a vertex offer the vertex, as any vertex is offered: from a
// pointer within the snap distance of it. The distance was measured from the crossing, where the
// vertex always lies, so the pointer jumped onto the vertex from anywhere the pick reached.
TEST_F(ViewerTest, AVertexWhereConstructionLinesCrossIsSnappedOnlyFromNearIt) {
    showEmptyProject();
    designViewer->setSnapEnabled(false);
    designViewer->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(5, 5));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(8, 8));
    designViewer->setMode(ovk::Select);
    ASSERT_EQ(solids(), 1);
    kfx::Point* corner = app->project()->geometryManager().findPointAt(5, 5, 0, nullptr);
    ASSERT_NE(corner, nullptr);
    new kfx::ConstructionLine(app->project(), geometry::Point(0, 5, 0), geometry::Point(10, 5, 0), false);
    new kfx::ConstructionLine(app->project(), geometry::Point(5, 0, 0), geometry::Point(5, 10, 0), false);
    so::Project::of(app->project())->showConstructionLines();
    designViewer->render();

    const double tolerance = designViewer->viewScale() * designViewer->snapSensitivity();
    const struct {
        const char* pointer;
        double dx, dy;
        bool snapped;
    } cases[] = {{"within the distance", -0.3, -0.2, true},
                 {"at twice the distance", -2.0, -2.0, false},
                 {"at four times the distance, beside one line", -4.0, -0.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        const double x = 5 + c.dx * tolerance, y = 5 + c.dy * tolerance;
        const QPoint p = at(x, y);
        designViewer->snap(p.x(), p.y(), x, y, 0, 32, nullptr);
        if (c.snapped) {
            ASSERT_NE(designViewer->currentSnap(), nullptr);
            EXPECT_EQ(designViewer->currentSnap()->point, corner);
            EXPECT_EQ(designViewer->currentSnap()->kind, 2);
        } else {
            EXPECT_EQ(designViewer->currentSnap(), nullptr)
                << "snapped to " << designViewer->currentSnap()->point->x() << ", "
                << designViewer->currentSnap()->point->y();
        }
    }
}

// A resize of the view lays the scenarios' tab bar out anew: shown, it is hidden and shown again
// (and stays shown); hidden, it stays hidden.
TEST_F(ViewerTest, AResizeLaysTheScenarioTabBarOutAnew) {
    showEmptyProject();
    QTabBar bar(window->centralWidget());
    bar.addTab(QStringLiteral("Scenario 1"));
    bar.show();
    host.tabs = &bar;
    const Visibility seen(&bar);
    const auto resizeTo = [&](int width, int height) {
        window->resize(width, height);
        QTRY_COMPARE(gl()->size().width() > 0 && window->size() == QSize(width, height), true);
        QCoreApplication::processEvents();
    };
    resizeTo(760, 640);
    EXPECT_GE(seen.hidden, 1);
    EXPECT_EQ(seen.hidden, seen.shown);
    EXPECT_TRUE(bar.isVisible());

    bar.hide();
    const int hidden = seen.hidden, shown = seen.shown;
    resizeTo(700, 600);
    EXPECT_EQ(seen.shown, shown) << "a hidden tab bar is not shown by a resize";
    EXPECT_EQ(seen.hidden, hidden);
    EXPECT_FALSE(bar.isVisible());
    host.tabs = nullptr;
}

// In select mode the lasso's look follows the drag's direction while a mouse button is held:
// green, of part of the shapes, leftwards; red, of whole shapes, rightwards. A move with no button
// held changes nothing for the rectangle, though the viewer still counts the button as down (its
// release went elsewhere), and follows the pointer again for the free lasso.
TEST_F(ViewerTest, TheLassosLookFollowsTheButtonsHeld) {
    showEmptyProject();
    designViewer->selectAction->trigger();
    designViewer->rectangleAction->trigger();
    ovk::BaseSelection* node = designViewer->selectionNode();
    const QPoint start = at(5, 5);
    const auto send = [&](QEvent::Type type, const QPoint& local, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, local, gl()->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(gl(), &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start - QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(node->lassoPolicy.getValue(), SoExtSelection::PART) << "leftwards, button held";
    send(QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(node->lassoPolicy.getValue(), SoExtSelection::PART) << "no button held: unchanged";
    send(QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(node->lassoPolicy.getValue(), SoExtSelection::FULL) << "rightwards, button held";
    send(QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);

    so::ViewSettings::assignForRun(QStringLiteral("showLassoDialog"), false);
    designViewer->lassoAction->trigger();
    send(QEvent::MouseMove, start - QPoint(40, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(node->lassoPolicy.getValue(), SoExtSelection::PART) << "the free lasso, no button held";
    designViewer->clickAction->trigger();
}

// Each interaction mode shows its own pointer: the viewer library's pan and zoom pictures, a cross
// for seek and the arrow for select. Pan and zoom showed the cross and the up arrow.
TEST_F(ViewerTest, EachModeShowsItsPointer) {
    showEmptyProject();
    const auto pointer = [&](QAction* mode) {
        mode->trigger();
        return gl()->cursor();
    };
    const QCursor pan = pointer(designViewer->panAction);
    const QCursor zoom = pointer(designViewer->zoomAction);
    EXPECT_EQ(pan.shape(), Qt::BitmapCursor);
    EXPECT_EQ(zoom.shape(), Qt::BitmapCursor);
    EXPECT_NE(pan.bitmap(Qt::ReturnByValue).toImage(), zoom.bitmap(Qt::ReturnByValue).toImage())
        << "pan and zoom show pictures of their own";
    EXPECT_EQ(pointer(designViewer->seekAction).shape(), Qt::CrossCursor);
    EXPECT_EQ(pointer(designViewer->selectAction).shape(), Qt::ArrowCursor);
}

// The Render menu shows the still style the viewer draws with from the start, also when the
// setting names none of the three it applies (the viewer then draws as it is, without smoothing:
// the normal resolution). No entry was checked then.
TEST_F(ViewerTest, TheRenderMenuChecksTheStyleTheViewerDrawsWith) {
    const struct {
        int setting;
        QAction* ovk::BaseViewer::*checked;
    } cases[] = {{5, &ovk::BaseViewer::stillStyleNormalAction},
                 {0, &ovk::BaseViewer::stillStyleLowAction},
                 {2, &ovk::BaseViewer::stillStyleHighAction}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        so::ViewSettings::assignForRun(QStringLiteral("displayStillStyle"), c.setting);
        OtherWindow other;
        ovk::BaseViewer& viewer = *other.host.viewer;
        QAction* styles[] = {viewer.stillStyleHighAction,   viewer.stillStyleHighWireAction,
                             viewer.stillStyleNormalAction, viewer.stillStyleWireAction,
                             viewer.stillStyleLowAction,    viewer.stillStyleLowWireAction};
        for (QAction* style : styles)
            EXPECT_EQ(style->isChecked(), style == viewer.*c.checked) << style->text().toStdString();
    }
    so::ViewSettings::assignForRun(QStringLiteral("displayStillStyle"), 1);
}

// The marks drawn over the view without the model's camera (snap markers, the corner dot, the
// key, the rotation guide, a background picture) lie in screen units, where a pick without a camera
// meets them along a ray that was never computed for them: in the Release build the first click
// after opening hit one of them when pressed and the solid when released, and selected nothing.
// Only what lies under the camera is picked, whatever the ray.
TEST_F(ViewerTest, AClickIsNeverTakenByTheMarksDrawnOverTheView) {
    app->setProject(new vireo::Project());
    show(app->project());
    kfx::BoundingBox view(-3, -3, 0, 3, 3, 0);
    facade->zoomSize(&view);
    designViewer->render();
    designViewer->setSnapEnabled(false);
    designViewer->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(-2, -2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    designViewer->setMode(ovk::Select);
    ASSERT_EQ(solids(), 1);
    facade->deselectAll();

    // Rays through the model where the marks lie in screen units: the snap markers about the
    // origin, the corner dot at (1, 1).
    SoNode* scene = designViewer->getSceneManager()->getSceneGraph();
    for (const SbVec3f& through : {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(-0.9f, -0.7f, 0)}) {
        SoRayPickAction pick(designViewer->getViewportRegion());
        pick.setRay(through + SbVec3f(0, 0, 10), SbVec3f(0, 0, -1));
        pick.setPickAll(TRUE);
        pick.apply(scene);
        const SoPickedPointList& picked = pick.getPickedPointList();
        EXPECT_GT(picked.getLength(), 0) << "the solid lies under the ray";
        for (int i = 0; i < picked.getLength(); ++i)
            EXPECT_TRUE(picked[i]->getPath()->containsNode(designViewer->cameraBranch()))
                << picked[i]->getPath()->getTail()->getTypeId().getName().getString() << " at " << through[0]
                << ", " << through[1];
    }

    // As a user meets it: the first click on the solid selects its zone, and so does the next.
    const kfx::Selection& selection = kfx::shownSelection();
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1, 1));
        EXPECT_EQ(selection.size(), 1) << "click " << click;
        facade->deselectAll();
        kfx::shownSelection().clear();
    }
}

// A deletion the model refuses: with a solid too small to analyse on its own beside a large one,
// deleting the large one would leave a problem of too small an area. The deletion is reported and
// reverted whole: both solids stay, no undo step is left behind, and once shown each solid's view
// hangs in the viewer's scene again and the picture is the one before.
TEST_F(ViewerTest, ARefusedDeletionLeavesTheViewAsItWas) {
    app->setProject(new vireo::Project());
    show(app->project());
    designViewer->setSnapEnabled(false);
    kfx::ActionsStack& undo = kfx::shownHistory();
    designViewer->action("Rectangle")->setChecked(true);
    kfx::BoundingBox large(-1, -1, 0, 22, 22, 0);
    facade->zoomSize(&large);
    designViewer->render();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 0));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(10, 5));
    kfx::BoundingBox tiny(19.99, 19.99, 0, 20.03, 20.03, 0);
    facade->zoomSize(&tiny);
    designViewer->render();
    designViewer->action("Rectangle")->setChecked(false);
    designViewer->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(20, 20));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(20.01, 20.01));
    facade->zoomSize(&large);
    designViewer->setMode(ovk::Select);
    ASSERT_EQ(solids(), 2) << quiet.boxes.join(QLatin1Char('|')).toStdString();
    const int steps = undo.undoCount();
    facade->deselectAll();
    const QImage before = grab();
    ASSERT_GT(inkPixels(before), 1000);
    ASSERT_EQ(attachedSolidViews(), 2);

    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(5, 2.5));
    ASSERT_EQ(designViewer->selectionOrder().size(), 1);
    designViewer->deleteSelection();
    EXPECT_EQ(designViewer->lastMessage(),
              QStringLiteral("Could not delete object(s) as this would result in an illegal geometry."));
    EXPECT_EQ(solids(), 2);
    EXPECT_EQ(undo.undoCount(), steps) << "a refused deletion leaves no undo step";
    // The revert reads the project back from its snapshot; the window's form shows the project
    // read back, as it does after an undo.
    facade->showProject(app->project());

    const int attached = attachedSolidViews();
    EXPECT_EQ(attached, 2) << "each solid's view hangs in the viewer's scene";
    const QImage after = grab();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_LE(changed, after.width() * after.height() / 1000) << "the view is drawn as before";
}

// Pictures of the shown example: a raster image at the default size (0 × 0 asks for the setting's
// 800 pixels) fitted to the drawing, an EPS drawing that Ghostscript reads, an Inventor scene that
// Coin reads back; a picture that cannot be written is refused and reported.
TEST_F(ViewerTest, PicturesOfTheViewAreWrittenAndReadBack) {
    ASSERT_TRUE(
        app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo")));
    show(app->project());
    QTemporaryDir folder;

    const QString png = folder.filePath(QStringLiteral("view.png"));
    ASSERT_TRUE(facade->exportImage(png, QStringLiteral("png"), 0, 0, true, false))
        << quiet.boxes.join(QLatin1Char('|')).toStdString();
    const QImage picture(png);
    EXPECT_EQ(std::max(picture.width(), picture.height()), 800);
    EXPECT_GT(inkPixels(picture), 0.3 * picture.width() * picture.height()) << "fitted to the drawing";

    const QString eps = folder.filePath(QStringLiteral("view.eps"));
    ASSERT_TRUE(facade->exportImage(eps, QStringLiteral("eps"), 0, 0, true, false));
    const QString ghostscript = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (!ghostscript.isEmpty()) {
        QProcess gs;
        gs.setProcessChannelMode(QProcess::MergedChannels);
        gs.start(ghostscript, {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", eps});
        ASSERT_TRUE(gs.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(gs.readAll());
        EXPECT_EQ(gs.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("%%BoundingBox:"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Error"))) << output.toStdString();
    }

    const QString iv = folder.filePath(QStringLiteral("view.iv"));
    ASSERT_TRUE(designViewer->exportToIv(iv));
    SoInput input;
    ASSERT_TRUE(input.openFile(QFile::encodeName(iv).constData()));
    SoSeparator* read = SoDB::readAll(&input);
    ASSERT_NE(read, nullptr);
    read->ref();
    EXPECT_GT(read->getNumChildren(), 0);
    read->unref();

    quiet.boxes.clear();
    EXPECT_FALSE(facade->exportImage(folder.filePath(QStringLiteral("missing/view.png")),
                                     QStringLiteral("png"), 0, 0, true, false));
    EXPECT_FALSE(quiet.boxes.isEmpty()) << "the failure is reported";

    // The report's picture of the model comes from this viewer: the report said no picture was
    // made, as in a run without a window. It is the front view, fitted into 600 x 400.
    for (int i = 0; i < 3; ++i)
        facade->zoomIn();
    const QString solved = folder.filePath(QStringLiteral("VIREOImageSolved.png"));
    ASSERT_EQ(kfx::ReportData::pictures().saveSolvedView(*app->project(), 600, 400, solved),
              kfx::ReportPictures::Result::Saved);
    const QImage reported(solved);
    EXPECT_TRUE(reported.width() == 600 || reported.height() == 400)
        << reported.width() << " x " << reported.height();
    EXPECT_LE(reported.width(), 600);
    EXPECT_LE(reported.height(), 400);
    EXPECT_GT(inkPixels(reported), 0.3 * reported.width() * reported.height()) << "the whole model";
}

// Lasso selection brings up its help until "Don't Show this again." is ticked and Ok pressed; the
// box shows the stored choice whenever the help appears, so once the preferences turn the help back
// on, Ok keeps it on. (The box kept the tick it was built with, and Ok turned the help off again.)
TEST_F(ViewerTest, TheLassoHelpShowsUntilItIsToldNotTo) {
    so::ViewSettings& settings = designViewer->settings();
    settings.store(QStringLiteral("showLassoDialog"), true);
    auto* help = window->findChild<ovk::LassoDialog*>(QStringLiteral("LassoDialog"));
    ASSERT_NE(help, nullptr);
    auto* ok = help->findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("How To Use Lasso"));
    EXPECT_FALSE(help->isModal());
    const auto lasso = [&] {
        designViewer->clickAction->trigger();
        designViewer->lassoAction->trigger();
    };

    lasso();
    ASSERT_TRUE(help->isVisible());
    EXPECT_FALSE(help->checkBox()->isChecked());
    help->checkBox()->click();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(settings.flag(QStringLiteral("showLassoDialog"), true));
    lasso();
    EXPECT_FALSE(help->isVisible()) << "told not to show again";

    // The preferences turn it back on.
    settings.store(QStringLiteral("showLassoDialog"), true);
    lasso();
    ASSERT_TRUE(help->isVisible());
    EXPECT_FALSE(help->checkBox()->isChecked()) << "the box shows the stored choice";
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(settings.flag(QStringLiteral("showLassoDialog"), false));
    lasso();
    EXPECT_TRUE(help->isVisible()) << "Ok with the box clear keeps the help coming";
    help->close();
    EXPECT_TRUE(settings.flag(QStringLiteral("showLassoDialog"), false)) << "closing leaves the choice";
    designViewer->clickAction->trigger();
}

// The on-screen picture's window draws a copy of the scene once on white, hands back its frame
// and closes itself; the scene it was given is left as it was, and a later paint takes no second
// picture.
TEST(PopupViewer, DrawsACopyOfTheSceneOnceAndClosesItself) {
    auto* root = new SoSeparator;
    root->ref();
    auto* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height.setValue(4);
    auto* flat = new SoLightModel;
    flat->model.setValue(SoLightModel::BASE_COLOR);
    auto* colour = new SoBaseColor;
    colour->rgb.setValue(1, 0, 0);
    auto* cube = new SoCube;
    root->addChild(camera);
    root->addChild(flat);
    root->addChild(colour);
    root->addChild(cube);
    const int references = cube->getRefCount();

    ovk::PopupViewerDialog dialog(nullptr);
    dialog.resize(80, 60);
    dialog.viewerWidget()->setScene(root);
    dialog.show();
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    ASSERT_EQ(dialog.exec(), QDialog::Accepted) << "it closes itself once drawn";
    const QImage image = dialog.image();
    ASSERT_FALSE(image.isNull());
    const qreal ratio = dialog.viewerWidget()->devicePixelRatioF();
    EXPECT_EQ(image.size(), QSize(qRound(80 * ratio), qRound(60 * ratio)));
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::white));
    EXPECT_EQ(root->getNumChildren(), 4);
    EXPECT_EQ(cube->getRefCount(), references) << "the window draws a copy, not the scene itself";

    dialog.show();
    QTest::qWait(200);
    EXPECT_TRUE(dialog.isVisible()) << "a later paint takes no second picture";
    dialog.hide();
    root->unref();
}

// The main form with the design viewer, driven through the form's own actions: an example opened
// is drawn, zoom-all brings back the framing the zoom-in changed, a rectangle dragged with the
// form's selection tool selects solids and the form's Delete, then Undo, take one away and bring
// it back; the grid toggle draws the construction grid and takes it away; the file saved with a
// zoomed camera opens with that camera.
TEST(FormWithViewer, WorksOnAnExampleThroughTheFormsCommands) {
    Quiet quiet;
    vireo::Application::prepare();
    auto app = std::make_unique<vireo::Application>(QStringList{"vireo"});
    registerSceneViews();
    kfx::Application::showStartUpDialogAtStart() = false;
    auto* form = new ovk::FullForm();
    app->form(form);
    kfx::Application::setMessenger(&quiet);
    ovk::BaseDesignViewer* viewer = form->designViewer();
    ASSERT_NE(viewer, nullptr) << "the form shows the design viewer where OpenGL is available";
    EXPECT_NE(dynamic_cast<ovk::Viewer*>(form->viewer()), nullptr);
    EXPECT_EQ(ovk::BaseDesignViewer::instance(), viewer);
    EXPECT_EQ(form->drawToolBar, viewer->drawToolBar());
    form->mainWindow->resize(1000, 760);
    form->mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->mainWindow));

    ASSERT_TRUE(form->openProject(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo")));
    kfx::Project* project = app->project();
    QWidget* gl = viewer->getGLWidget();
    const auto grabView = [&] {
        viewer->render();
        return static_cast<QGLWidget*>(gl)->grabFrameBuffer();
    };
    EXPECT_GT(inkPixels(grabView()), 5000) << "the example is drawn";
    QCoreApplication::processEvents();
    form->mainWindow->screen()->grabWindow(form->mainWindow->winId()).save(QStringLiteral("form.png"));
    // Every command on the shown tool bars has a picture, so that none shows as text (the status
    // bar's drag-lock switches are texts).
    for (QToolBar* bar : form->mainWindow->findChildren<QToolBar*>()) {
        if (!bar->isVisible() || form->mainWindow->toolBarArea(bar) == Qt::NoToolBarArea)
            continue;
        for (QAction* command : bar->actions()) {
            if (!command->isSeparator() && !qobject_cast<QWidgetAction*>(command)) {
                EXPECT_FALSE(command->icon().isNull())
                    << bar->objectName().toStdString() << ": " << command->text().toStdString();
            }
        }
    }

    const auto action = [&](const char* text) { return form->viewer()->action(QString::fromLatin1(text)); };
    const float framed = viewer->getCamera()->getViewVolume().getHeight();
    for (int i = 0; i < 3; ++i)
        action("Zoom In")->trigger();
    EXPECT_LT(viewer->getCamera()->getViewVolume().getHeight(), 0.9f * framed);
    action("Zoom All")->trigger();
    EXPECT_NEAR(viewer->getCamera()->getViewVolume().getHeight(), framed, 1e-3 * framed);

    // The form's selection tools are the viewer's.
    EXPECT_TRUE(form->cursor1ToolBar->actions().contains(action("Rectangle")));
    action("Rectangle")->trigger();
    project->updateBoundingBox();
    const kfx::BoundingBox box = project->boundingBox();
    const auto at = [&](double x, double y) {
        SbVec3f screen;
        viewer->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0),
                                             screen);
        const SbVec2s size = viewer->getViewportRegion().getViewportSizePixels();
        return QPoint(static_cast<int>(screen[0] * size[0]), static_cast<int>((1 - screen[1]) * size[1]));
    };
    const QPoint from = at(box.maxX() + 0.02 * box.width(), box.maxY() + 0.02 * box.height());
    const QPoint to = at(box.minX() - 0.02 * box.width(), box.minY() - 0.02 * box.height());
    QTest::mousePress(gl, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(gl, &move);
    }
    QTest::mouseRelease(gl, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_GE(kfx::shownSelection().size(), 2);
    action("Click")->trigger();

    // One solid picked by a click, deleted by the form's command, and brought back by its Undo.
    std::vector<kfx::Polygon*> solids;
    kfx::Part* lastZone = nullptr;
    for (kfx::Part* part : project->parts.elements())
        for (kfx::Shape* s : part->facetsContainer()->elements())
            if (auto* p = dynamic_cast<kfx::Polygon*>(s)) {
                solids.push_back(p);
                lastZone = part;
            }
    ASSERT_FALSE(solids.empty());
    form->viewer()->deselectAll();
    EXPECT_TRUE(kfx::shownSelection().isEmpty());
    const geometry::Point centre = solids.back()->centroid();
    QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, at(centre.x(), centre.y()));
    ASSERT_TRUE(kfx::shownSelection().contains(lastZone)) << "the click selects the solid's zone";
    // The property editor shows the zone picked, and lets it go when Control-click takes it off.
    auto* properties = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(properties, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(properties->chooser()->currentText(), "Solid") << "the zone's kind, not its class name";
    QStringList rows;
    for (int r = 0; r < properties->model()->rowCount(); ++r)
        rows << properties->model()->item(properties->model()->index(r, 0))->displayName();
    // The solid's own properties, not a vertex's coordinates.
    EXPECT_TRUE(rows.contains(QStringLiteral("Object ID"))) << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Material"))) << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("x (m)"))) << rows.join(QLatin1Char('|')).toStdString();
    QTest::keyPress(gl, Qt::Key_Control, Qt::ControlModifier);
    QTest::mouseClick(gl, Qt::LeftButton, Qt::ControlModifier, at(centre.x(), centre.y()));
    QTest::keyRelease(gl, Qt::Key_Control);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kfx::shownSelection().isEmpty());
    EXPECT_NE(properties->chooser()->currentText(), lastZone->className().toQString())
        << "the property editor lets the zone taken off go";
    QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, at(centre.x(), centre.y()));
    ASSERT_TRUE(kfx::shownSelection().contains(lastZone));
    ASSERT_TRUE(form->deleteAction->isEnabled());
    // Undo reads the project back from its snapshot: count in the application's current one.
    const auto count = [&] {
        size_t n = 0;
        for (kfx::Part* part : app->project()->parts.elements())
            n += part ? part->facetsContainer()->count() : 0;
        return n;
    };
    const size_t before = count();
    form->deleteAction->trigger();
    EXPECT_EQ(count(), before - 1) << quiet.boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(form->undoAction->isEnabled());
    form->undoAction->trigger();
    EXPECT_EQ(count(), before);

    // The form's grid toggle draws the construction grid, for this run only.
    const QImage withoutGrid = grabView();
    form->enableGrid(true);
    EXPECT_TRUE(viewer->constructionGrid()->showGrid());
    EXPECT_TRUE(viewer->settings().flag(QStringLiteral("showGrid"), false));
    const QImage withGrid = grabView();
    int changed = 0;
    for (int y = 0; y < withGrid.height(); ++y)
        for (int x = 0; x < withGrid.width(); ++x)
            changed += withGrid.pixel(x, y) != withoutGrid.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100) << "the grid's lines are drawn";
    form->enableGrid(false);
    EXPECT_EQ(grabView(), withoutGrid);

    // A saved file brings its camera back when the form opens it again.
    action("Zoom In")->trigger();
    action("Zoom In")->trigger();
    const float savedHeight = viewer->getCamera()->getViewVolume().getHeight();
    const SbVec3f savedPosition = viewer->getCamera()->position.getValue();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("camera.vireo"));
    ASSERT_TRUE(app->saveProjectFile(file, false));
    action("Zoom All")->trigger();
    ASSERT_TRUE(form->openProject(file));
    EXPECT_NEAR(viewer->getCamera()->getViewVolume().getHeight(), savedHeight, 1e-3 * savedHeight);
    EXPECT_LT((viewer->getCamera()->position.getValue() - savedPosition).length(), 1e-3 * savedHeight);

    const QPointer<QWidget> viewerWidget = viewer->getWidget();
    delete form;
    EXPECT_TRUE(viewerWidget.isNull()) << "the viewer's widget goes with the form";
    app.reset();
    kfx::ViewFactory::clear();
    so::resetViews();
    kfx::Application::setMessenger(nullptr);
}

} // namespace
