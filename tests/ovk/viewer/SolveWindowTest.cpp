// Solving in the program's window and what follows it, driven as a user drives it: the
// displacement slider and Play Animation, unlocking after them by the padlock, by Save As and by
// New, Stop and Esc during a solve, and the animation export.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "common/FileDialogAnswer.h"

#include "dlo/LineContactList.h"
#include "dlo/Solid.h"
#include "dlo/gui/MechanismViews.h"
#include "eng/Zone.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/ShapeView.h"
#include "lo/Node.h"
#include "lo/Project.h"
#include "lo/Zone.h"
#include "lo/gui/Preferences.h"
#include "ovk/FormViewer.h"
#include "ovk/GeometryEditor.h"
#include "ovk/GeometryEditorTable.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/NLSlider.h"
#include "ovk/Preferences.h"
#include "ovk/PropertyEditor.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/viewer/ModalAnswerer.h"
#include "ovk/viewer/WizardSteps.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardAnalysisTab.h"
#include "so/ColouredGrid.h"
#include "so/Line.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "ult/CalculationPoint.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Settings.h"
#include "ult/Solver.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoVertexProperty.h>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>

namespace {

using productguitest::example;

using SolveModalAnswerer = viewertest::ModalAnswerer;

class SolveWindow : public productguitest::Window {
protected:
    /// The example, copied into a folder of the test so that a save cannot touch the shipped
    /// file, opened in the window at the target number of nodes.
    void open(const char* file, unsigned refinement) {
        ASSERT_TRUE(folder.isValid());
        const QString copy = folder.filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QFile::copy(example(file), copy));
        start({copy});
        window()->resize(1100, 800);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        form->viewer()->zoomAll();
        QCoreApplication::processEvents();
        auto* p = dynamic_cast<lo::Project*>(form->project());
        ASSERT_NE(p, nullptr);
        p->setRefinement(refinement);
        form->modified(false);
    }
    ult::Project* project() const { return dynamic_cast<ult::Project*>(form->project()); }
    ovk::NLSlider* slider() const { return form->magnificationSlider(); }
    /// The tool button that shows the action, as the user clicks it.
    QWidget* buttonOf(QAction* action) const {
        for (QToolBar* bar : window()->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action); button && button->isVisible())
                return button;
        return nullptr;
    }
    void click(QAction* action) {
        QWidget* button = buttonOf(action);
        ASSERT_NE(button, nullptr) << action->text().toStdString();
        ASSERT_TRUE(button->isEnabled()) << action->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    /// F5 in the main window, as the user starts a solve; returns when it has ended.
    void solveByKey() {
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_F5);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
    }

    /// The moving blocks of the current scenario.
    std::vector<dlo::Solid*> blocks() const {
        std::vector<dlo::Solid*> out;
        ult::LoadCase* lc = project() ? project()->currentLoadCase() : nullptr;
        if (!lc || !lc->solids())
            return out;
        for (kfx::Shape* s : lc->solids()->elements())
            if (auto* solid = dynamic_cast<dlo::Solid*>(s); solid && !solid->isFixed())
                out.push_back(solid);
        return out;
    }
    /// The corners of a block as the scene draws them (m): its view's vertices through the
    /// transforms on the way to its faces.
    static std::vector<geometry::Point> drawn(dlo::Solid* s) {
        std::vector<geometry::Point> out;
        auto* view = dynamic_cast<so::Polygon*>(s->currentView());
        if (!view || !view->vertexProperty())
            return out;
        SoSearchAction search;
        search.setNode(view->faceSet());
        search.apply(view->rootGroup());
        if (!search.getPath())
            return out;
        SoGetMatrixAction placement{SbViewportRegion()};
        placement.apply(search.getPath());
        const SoMFVec3f& v = view->vertexProperty()->vertex;
        for (int i = 0; i < std::min(v.getNum(), s->numPoints()); ++i) {
            SbVec3f at;
            placement.getMatrix().multVecMatrix(v[i], at);
            out.emplace_back(at[0], at[1], 0.0);
        }
        return out;
    }
    /// Where the block's picture puts its corners.
    static std::vector<geometry::Point> placedCorners(dlo::Solid* s) {
        std::vector<geometry::Point> out;
        for (int i = 0; i < s->numPoints(); ++i) {
            const geometry::Point p = s->placed(*s->point(i));
            out.emplace_back(p.x(), p.y(), 0.0);
        }
        return out;
    }
    static std::vector<geometry::Point> corners(dlo::Solid* s) {
        std::vector<geometry::Point> out;
        for (int i = 0; i < s->numPoints(); ++i)
            out.emplace_back(s->point(i)->x(), s->point(i)->y(), 0.0);
        return out;
    }
    /// Every block's drawn corners, in block order.
    std::vector<std::vector<geometry::Point>> drawnBlocks() const {
        std::vector<std::vector<geometry::Point>> out;
        for (dlo::Solid* s : blocks())
            out.push_back(drawn(s));
        return out;
    }
    /// Where the load arrows of the model's boundaries and solids are drawn.
    std::vector<geometry::Point> arrows() const {
        std::vector<geometry::Point> out;
        for (kfx::Part* part : form->project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part))
                for (kfx::Shape* shape : zone->shapes())
                    for (const kfx::MarkerView* marker : shape->internalMarkers())
                        out.push_back(marker->translation() + marker->shownOffset());
        return out;
    }

    /// Solves and plays the animation by their buttons: the slider is left away from 0.
    void solveAndPlay() {
        click(form->solveAction);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
        ASSERT_FALSE(blocks().empty());
        click(form->playAnimationAction);
        QTest::qWait(100);
        ASSERT_EQ(slider()->value(), slider()->maximum());
    }
    /// After an unlock: the project is editable, the slider is at 0 and off, and every load arrow
    /// stands where it stood before the solve.
    void expectUnlockedAsBefore(const std::vector<geometry::Point>& arrowsBefore) {
        EXPECT_FALSE(project()->isLocked());
        EXPECT_FALSE(form->isSolved());
        EXPECT_EQ(slider()->value(), 0);
        EXPECT_FALSE(slider()->isEnabled());
        const std::vector<geometry::Point> after = arrows();
        ASSERT_EQ(after.size(), arrowsBefore.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_LT(after[i].distance(arrowsBefore[i]), 1e-9) << "arrow " << i;
    }

    QTemporaryDir folder;
    SolveModalAnswerer answerer;
};

double largestShift(const std::vector<std::vector<geometry::Point>>& a,
                    const std::vector<std::vector<geometry::Point>>& b) {
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (std::size_t k = 0; k < std::min(a[i].size(), b[i].size()); ++k)
            largest = std::max(largest, a[i][k].distance(b[i][k]));
    return largest;
}

TEST_F(SolveWindow, TheSliderDrawsTheBlocksAtTheDisplacementItShows) {
    open("simpleGravityWall.vireo", 150);
    solveByKey();
    ASSERT_TRUE(project()->isLocked());
    // The answer was in the Output pane only; the status bar gives it with the locked state.
    const QString status = static_cast<QMainWindow*>(window())->statusBar()->currentMessage();
    EXPECT_EQ(status,
              QStringLiteral("Adequacy factor on applied load(s) is %1. Solved. You must click 'Unlock' "
                             "before editing properties.")
                  .arg(QString::number(project()->answer(), 'g', 4)));
    ASSERT_TRUE(slider()->isEnabled());
    EXPECT_EQ(slider()->value(), 0) << "a solve ends undisplaced";
    const std::vector<dlo::Solid*> moving = blocks();
    ASSERT_GE(moving.size(), 2u);
    const auto atRest = drawnBlocks();
    for (std::size_t i = 0; i < moving.size(); ++i)
        EXPECT_EQ(atRest[i].size(), static_cast<std::size_t>(moving[i]->numPoints())) << "block " << i;

    // The user's keys on the slider: End, then Home, then five steps to the right.
    const auto press = [this](Qt::Key key, int times = 1) {
        slider()->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(slider(), key);
        QTest::qWait(50);
    };
    press(Qt::Key_End);
    ASSERT_EQ(slider()->value(), 10);
    const auto atEnd = drawnBlocks();
    // At the end of the slider the largest corner displacement is 3 % of the model's diagonal.
    project()->updateBoundingBox();
    const kfx::BoundingBox& box = project()->boundingBox();
    const double diagonal = std::hypot(box.width(), box.height());
    const double endShift = largestShift(atRest, atEnd);
    EXPECT_GT(endShift, 0.02 * diagonal) << "the blocks are drawn displaced";
    EXPECT_LT(endShift, 0.06 * diagonal);
    // What is drawn is where the block's picture stands; the block itself stays where it was.
    for (std::size_t i = 0; i < moving.size(); ++i) {
        EXPECT_LT(largestShift({drawn(moving[i])}, {placedCorners(moving[i])}), 1e-5) << "block " << i;
        EXPECT_LT(largestShift({atRest[i]}, {corners(moving[i])}), 1e-5) << "block " << i;
    }

    press(Qt::Key_Home);
    EXPECT_EQ(slider()->value(), 0);
    EXPECT_LT(largestShift(atRest, drawnBlocks()), 1e-9) << "back at 0 the blocks are undisplaced";

    press(Qt::Key_Right, 5);
    ASSERT_EQ(slider()->value(), 5);
    // Midway the magnification is 25 %: every block moved a quarter of its full way (the
    // rotations are small, so the corners follow to a few per cent).
    const auto midway = drawnBlocks();
    for (std::size_t i = 0; i < moving.size(); ++i)
        for (std::size_t k = 0; k < atRest[i].size(); ++k) {
            const geometry::Point& a = atRest[i][k];
            const double fullX = atEnd[i][k].x() - a.x(), fullY = atEnd[i][k].y() - a.y();
            EXPECT_NEAR(midway[i][k].x() - a.x(), 0.25 * fullX, 0.03 * endShift) << "block " << i;
            EXPECT_NEAR(midway[i][k].y() - a.y(), 0.25 * fullY, 0.03 * endShift) << "block " << i;
        }

    // A drag of the handle to the right end (the slider applies it on release).
    slider()->setValue(0);
    QTest::qWait(50);
    const QRect area = slider()->rect();
    const QPoint from(area.left() + 4, area.center().y()), to(area.right() - 1, area.center().y());
    QTest::mousePress(slider(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, slider()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider(), &move);
    QTest::mouseRelease(slider(), Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(50);
    EXPECT_EQ(slider()->value(), 10);
    EXPECT_LT(largestShift(atEnd, drawnBlocks()), 1e-9) << "dragged to the end: drawn as at the end";
}

/// Every coordinate the object and what it holds keep, in a fixed order: the points of every shape
/// reached through the containers (vertices, boundaries, solids, the scenarios' mechanism blocks),
/// the places of the load arrows the shapes hold, and the frames the blocks and their contacts
/// were found in.
void collectCoordinates(kfx::Object& object, std::vector<double>& out) {
    const auto point = [&out](const geometry::Point& p) { out.insert(out.end(), {p.x(), p.y(), p.z()}); };
    const auto vector = [&out](const geometry::Vector& v) { out.insert(out.end(), {v.x(), v.y(), v.z()}); };
    const auto frame = [&](const geometry::Coordinate* f) {
        if (!f)
            return;
        point(f->origin());
        vector(f->xAxis());
        vector(f->yAxis());
        vector(f->zAxis());
    };
    if (auto* shape = dynamic_cast<kfx::Shape*>(&object)) {
        for (const kfx::Point* p : shape->definingPoints())
            if (p)
                point(*p);
        for (const kfx::MarkerView* marker : shape->internalMarkers())
            if (marker)
                point(marker->translation());
    }
    if (auto* block = dynamic_cast<dlo::Solid*>(&object)) {
        frame(block->coordinateSystem());
        for (const dlo::SolidContact& contact : block->contacts())
            if (contact.lineContact)
                frame(contact.lineContact->coordinate.get());
    }
    if (std::vector<kfx::XmlIO*>* containers = object.containers())
        for (kfx::XmlIO* container : *containers) {
            std::vector<kfx::Object*> held;
            if (container)
                container->heldObjects(held);
            for (kfx::Object* o : held)
                if (o)
                    collectCoordinates(*o, out);
        }
}

/// The coordinates of the project, its scenarios' blocks included, as bit patterns.
std::vector<std::uint64_t> modelBits(ult::Project& project) {
    std::vector<double> values;
    collectCoordinates(project, values);
    for (int i = 1; i <= project.loadCaseCount(); ++i)
        if (ult::LoadCase* loadCase = project.loadCase(static_cast<unsigned>(i)))
            for (kfx::Shape* block : loadCase->solids()->elements())
                if (block)
                    collectCoordinates(*block, values);
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

// The picture of the mechanism moved the blocks' corners and the load arrows of the model: the
// slider, dragged and stepped, and Play move what is drawn, and every coordinate the project
// holds (its geometry, the blocks, their frames, the arrows' places) and the project as it would
// be saved stay the same to the last bit.
TEST_F(SolveWindow, TheSliderAndTheAnimationLeaveEveryModelCoordinateAsItWas) {
    open("simpleGravityWall.vireo", 150);
    solveByKey();
    ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
    ASSERT_FALSE(blocks().empty());
    const std::vector<std::uint64_t> before = modelBits(*project());
    const QByteArray savedBefore = project()->buildDocument().toByteArray(1);
    std::size_t blockCorners = 0;
    for (dlo::Solid* s : blocks())
        blockCorners += static_cast<std::size_t>(s->numPoints());
    ASSERT_GT(before.size(), 3 * blockCorners) << "the walk reaches the blocks";
    const auto atRest = drawnBlocks();
    const std::vector<geometry::Point> arrowsAtRest = arrows();

    // A drag of the handle to the right end, steps back by the keys, then Play.
    const QRect area = slider()->rect();
    const QPoint from(area.left() + 4, area.center().y()), to(area.right() - 1, area.center().y());
    QTest::mousePress(slider(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, slider()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider(), &move);
    QTest::mouseRelease(slider(), Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(50);
    ASSERT_EQ(slider()->value(), 10);
    EXPECT_GT(largestShift(atRest, drawnBlocks()), 0.0) << "the blocks are drawn displaced";
    EXPECT_NE(arrows(), arrowsAtRest) << "the wall's load arrows are drawn with it";
    EXPECT_EQ(modelBits(*project()), before) << "dragged";
    slider()->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(slider(), Qt::Key_Left);
    QTest::qWait(50);
    ASSERT_EQ(slider()->value(), 6);
    EXPECT_EQ(modelBits(*project()), before) << "stepped";
    ASSERT_FALSE(form->solveAction->isEnabled()) << "a solved project is unlocked before it is solved again";
    click(form->playAnimationAction);
    QTest::qWait(100);
    ASSERT_EQ(slider()->value(), slider()->maximum());
    EXPECT_GT(largestShift(atRest, drawnBlocks()), 0.0);
    // Play ends in the state it began in: Solve stays off, Unlock and the report on.
    EXPECT_FALSE(form->solveAction->isEnabled());
    EXPECT_TRUE(form->unlockAction->isEnabled());
    EXPECT_TRUE(form->reportAction->isEnabled());

    const std::vector<std::uint64_t> after = modelBits(*project());
    ASSERT_EQ(after.size(), before.size());
    const auto differs = std::mismatch(before.begin(), before.end(), after.begin());
    EXPECT_TRUE(differs.first == before.end())
        << "coordinate " << (differs.first - before.begin()) << " changed from "
        << std::bit_cast<double>(*differs.first) << " to " << std::bit_cast<double>(*differs.second);
    EXPECT_TRUE(project()->buildDocument().toByteArray(1) == savedBefore)
        << "the project as it would be saved";
}

// Above the node count up to which the mechanism is animated after a solve, the window drew only
// the nodes: nothing built the blocks, and the slider had nothing to move until it had built them.
// The mechanism is drawn at rest after the solve, and the slider moves it.
TEST_F(SolveWindow, AboveTheAnimationThresholdTheMechanismIsDrawnAfterTheSolve) {
    open("simpleGravityWall.vireo", 150);
    ult::Settings::instance()->setAnimateAfterSolveThreshold(100);
    solveByKey();
    ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
    EXPECT_EQ(slider()->value(), 0);
    EXPECT_FALSE(form->playAnimationAction->isChecked());
    const std::vector<dlo::Solid*> moving = blocks();
    ASSERT_GE(moving.size(), 2u) << "the blocks are built";
    for (dlo::Solid* s : moving) {
        auto* view = dynamic_cast<so::Polygon*>(s->currentView());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isShown());
        EXPECT_NE(view->parentGroup(), nullptr) << "the block's view is in the scene";
        EXPECT_EQ(drawn(s).size(), static_cast<std::size_t>(s->numPoints()));
    }
    EXPECT_FALSE(form->showNodesAction->isChecked()) << "the blocks, not the nodes, are shown";
    // A node's dot is its point's view: the dots went with Show Nodes (they stayed, a halo of dots
    // along every boundary, in the window, the report's picture and the exported image).
    const auto shownDots = [this] {
        int shown = 0, all = 0;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part))
                for (lo::Node* node : zone->nodes())
                    if (kfx::Point* point = node ? node->calculationPoint() : nullptr) {
                        ++all;
                        shown += point->hasView() && point->isShown();
                    }
        return std::pair{shown, all};
    };
    EXPECT_GT(shownDots().second, 0);
    EXPECT_EQ(shownDots().first, 0) << "no dot shows while Show Nodes is off";
    form->showNodesAction->trigger();
    EXPECT_GT(shownDots().first, 0) << "Show Nodes shows them";
    form->showNodesAction->trigger();
    EXPECT_EQ(shownDots().first, 0) << "and takes them away again";
    const auto atRest = drawnBlocks();
    slider()->setFocus();
    QTest::keyClick(slider(), Qt::Key_End);
    QTest::qWait(50);
    project()->updateBoundingBox();
    const kfx::BoundingBox& box = project()->boundingBox();
    EXPECT_GT(largestShift(atRest, drawnBlocks()), 0.02 * std::hypot(box.width(), box.height()));
}

// The viewer's "Plot contour" entries asked for a plot that nothing drew. After a solve the first
// colours the model by its nodes' values; the menu offers the three only once a problem is solved.
TEST_F(SolveWindow, RegressionAContourAskedForFromTheViewersMenuIsDrawn) {
    open("simpleGravityWall.vireo", 150);
    ASSERT_NE(form->designViewer(), nullptr);
    QAction* contour = form->designViewer()->findChild<QAction*>(QStringLiteral("Plot contour 1"));
    ASSERT_NE(contour, nullptr);
    auto* menu = qobject_cast<QMenu*>(contour->associatedWidgets().value(0));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(contour->isEnabled()) << "nothing to plot before a solve";
    solveByKey();
    ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
    emit menu->aboutToShow();
    EXPECT_TRUE(contour->isEnabled());
    contour->trigger();
    auto* viewer = dynamic_cast<in2d::DesignViewer*>(form->designViewer());
    ASSERT_NE(viewer, nullptr);
    const dlo::SceneGroups* drawn = viewer->contourGroups();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->grids().size(), 1u);
}

// Unlocking cleared the solution and then put the slider back to 0, which drew the blocks from
// the cleared solution: a crash whenever the slider stood away from 0, as Play leaves it.
TEST_F(SolveWindow, UnlockingByThePadlockAfterPlayDoesNotCrash) {
    open("simpleGravityWall.vireo", 150);
    const std::vector<geometry::Point> before = arrows();
    ASSERT_FALSE(before.empty());
    solveAndPlay();
    ASSERT_NE(arrows(), before) << "the wall's loads move with it";
    click(form->unlockAction);
    QTest::qWait(100);
    expectUnlockedAsBefore(before);
    // Solved again, the window shows the mechanism again.
    solveByKey();
    EXPECT_TRUE(project()->isLocked());
    EXPECT_FALSE(blocks().empty());
}

// The solve cuts the solids that a water table crosses on its worker thread, while the window
// draws them. The cut updated the zones it made from there, and each update took the load
// arrows out of the scene's load group: a frame drawn meanwhile once read a null child in that
// group and crashed. Every scene change is the window's own (the fixture's watch fails the case
// otherwise), and the arrows are back where they stood once the project is unlocked.
TEST_F(SolveWindow, RegressionACutAtTheWaterTableDuringASolveLeavesTheSceneToTheWindow) {
    open("simpleGravityWall.vireo", 150);
    auto* p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->updateBoundingBox();
    const kfx::BoundingBox& box = p->boundingBox();
    const double y = box.minY() + 0.55 * box.height();
    auto* table = new in2d::WaterPressureTable();
    // From side to side of the model: the model's box, which spaces the arrows, stays as it was.
    table->setCoordinates({{box.minX(), y}, {box.maxX(), y}});
    p->setWaterTable(table);
    p->setWaterTableActive(true);
    const std::vector<geometry::Point> before = arrows();
    ASSERT_FALSE(before.empty());
    const std::size_t zones = p->zones().size();
    solveByKey();
    ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
    auto* solved = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(solved, nullptr);
    EXPECT_GT(solved->zones().size(), zones) << "the solve cut the solids of its copy at the water table";
    EXPECT_EQ(p->zones().size(), zones) << "the model as drawn is not cut";
    EXPECT_EQ(sceneWatch->foreignChanges(), 0) << sceneWatch->firstForeignStack().toStdString();
    click(form->unlockAction);
    QTest::qWait(100);
    EXPECT_EQ(form->project(), p) << "the unlock shows the model as drawn";
    expectUnlockedAsBefore(before);
}

TEST_F(SolveWindow, SaveAsAfterPlayUnlocksWithoutACrash) {
    open("constructedSlope.vireo", 150);
    const std::vector<geometry::Point> before = arrows();
    solveAndPlay();
    const QString saved = folder.filePath("saved.vireo");
    answerer.handler = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        vireo::test::typeNameAndAccept(dialog, saved);
        return true;
    };
    form->saveAsAction->trigger();
    QTest::qWait(200);
    EXPECT_TRUE(answerer.texts.join('\n').contains("The project must be unlocked before it can be saved"));
    expectUnlockedAsBefore(before);
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(SolveWindow, NewAfterPlaySavesAWizardsProjectUnlockingItWithoutACrash) {
    start();
    window()->resize(1100, 800);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    // The kinds of project and the wizard are the user's own choices: the test makes them.
    const auto mine = [](QWidget* modal) {
        return qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<vireo::Wizard*>(modal);
    };
    answerer.handler = mine;
    click(form->newAction);
    QTest::qWait(100);
    vireo::Wizard* wizard = viewertest::wizardAtAnalysisPage(*form, vireo::SimpleFooting);
    ASSERT_NE(wizard, nullptr);
    wizard->analysisTab()->nodesCombo->setCurrentIndex(0);
    QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
    ASSERT_TRUE(wizard->built());
    solveAndPlay();

    // New: Yes to save; the project has no file yet, so OK to unlock and a name in the file
    // dialog; the kinds of project that follow are closed.
    const QString saved = folder.filePath("footing.vireo");
    answerer.handler = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            vireo::test::typeNameAndAccept(dialog, saved);
            return true;
        }
        return mine(modal);
    };
    click(form->newAction);
    QTest::qWait(300);
    const QString texts = answerer.texts.join('\n');
    EXPECT_TRUE(texts.contains("Do you want to save the current file?")) << texts.toStdString();
    EXPECT_TRUE(texts.contains("The project must be unlocked before it can be saved")) << texts.toStdString();
    EXPECT_TRUE(QFile::exists(saved)) << "the unlocked project was saved";
    ASSERT_NE(project(), nullptr);
    EXPECT_FALSE(project()->isLocked());
    EXPECT_EQ(slider()->value(), 0);
    EXPECT_FALSE(slider()->isEnabled());
    if (form->projectSelector())
        form->projectSelector()->reject();
}

// The exported animation barely moved (the blocks were not redrawn as the slider ran) and left
// the slider at its end; it moves the blocks, and the view stays as the user left it.
TEST_F(SolveWindow, AnExportedAnimationMovesTheBlocksAndLeavesTheViewAsItWas) {
    open("simpleGravityWall.vireo", 150);
    solveByKey();
    ASSERT_TRUE(project()->isLocked());
    slider()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(slider(), Qt::Key_Right);
    ASSERT_EQ(slider()->value(), 3);
    const auto before = drawnBlocks();

    const QString movie = folder.filePath("mechanism.gif");
    answerer.handler = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        vireo::test::typeNameAndAccept(dialog, movie);
        return true;
    };
    form->animationAction->trigger();
    // The movie is written once its dialog is answered, which takes longer on a busy machine.
    for (int waited = 0; waited < 30000 && !QFileInfo::exists(movie); waited += 50)
        QTest::qWait(50);
    QTest::qWait(100);
    EXPECT_EQ(slider()->value(), 3);
    EXPECT_LT(largestShift(before, drawnBlocks()), 1e-9) << "the blocks are drawn where they were";

    QImageReader reader(movie);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(frames.size(), 10u) << "the displaced steps of the slider";
    int changed = 0;
    const QImage& first = frames.front();
    const QImage& last = frames.back();
    ASSERT_EQ(first.size(), last.size());
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            changed += first.pixel(x, y) != last.pixel(x, y);
    // The blocks move by 3 % of the model's diagonal across the movie: a band along every
    // moving edge changes, a good part of the picture.
    RecordProperty("changedPixels", changed);
    EXPECT_GT(changed, first.width() * first.height() / 50)
        << changed << " of " << first.width() * first.height();
}

// A unit system chosen in the preferences was written only when the window closed: after a crash
// the choice was lost. It is on disk as soon as the dialog is accepted, and a switch left pending
// by a run that did not close its window takes effect at the next start.
TEST_F(SolveWindow, AUnitSwitchChosenInThePreferencesIsOnDiskAtOnce) {
    open("simpleGravityWall.vireo", 150);
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->imperialUnits());
    form->preferencesAction->trigger();
    auto* preferences = window()->findChild<ovk::Preferences*>();
    ASSERT_TRUE(preferences && preferences->isVisible());
    QTest::mouseClick(preferences->radioButtonUseImperialUnits, Qt::LeftButton);
    // The analysis tab's choices were written after the others had gone to disk.
    auto* analysis = window()->findChild<lo::Preferences*>();
    ASSERT_NE(analysis, nullptr);
    analysis->comboBoxWarningLevel->setCurrentIndex(2);
    QTest::mouseClick(preferences->okButton, Qt::LeftButton);
    // What another process (the next start) reads from the disk, before any event is processed.
    const QSettings disk(kfx::Settings::qSettings().fileName(), kfx::Settings::qSettings().format());
    EXPECT_TRUE(disk.value(kfx::Settings::key(QStringLiteral("isSwitchUnitsOnStartup"))).toBool());
    EXPECT_EQ(disk.value(kfx::Settings::key(QStringLiteral("onSolveWarningDisplayLevel"))).toInt(), 2);
    EXPECT_FALSE(settings->imperialUnits()) << "this run keeps its units";
}

TEST_F(SolveWindow, AUnitSwitchLeftPendingByACrashTakesEffectAtTheNextStart) {
    start({}, [] {
        // Not the program's first start (whose defaults choose metric units): only an earlier run
        // can have left a switch pending. Whether a start was the first came from whatever case ran
        // before in the same process, and alone the case failed.
        kfx::Settings::instance()->setIsFirstRun(false);
        kfx::Settings::qSettings().setValue(kfx::Settings::key(QStringLiteral("isImperialUnits")), false);
        kfx::Settings::qSettings().setValue(kfx::Settings::key(QStringLiteral("isSwitchUnitsOnStartup")),
                                            true);
    });
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->imperialUnits());
    EXPECT_FALSE(kfx::Settings::qSettings()
                     .value(kfx::Settings::key(QStringLiteral("isSwitchUnitsOnStartup")))
                     .toBool());
}

/// How a solve was stopped from the window, and what the timing showed.
struct StopRun {
    bool stopped = false;     ///< the stop was given inside the pass named
    int pass = 0;             ///< the pass in which it was given
    double latency = 0.0;     ///< seconds from the stop to the end of the solve
    double longestPass = 0.0; ///< seconds of the longest pass before it
    double longestGap = 0.0;  ///< the longest wait of the window's event loop during the solve (s)
};

class StopWindow : public SolveWindow {
protected:
    /// Starts the solve by its button and gives the stop inside the pass given (the window shows the
    /// passes that ended in its status bar), a while after the pass began: a quarter of the longest
    /// pass so far, or 0.3 s; returns when the solve has ended.
    StopRun solveAndStop(const std::function<void()>& stop, int stopPass = 2) {
        StopRun r;
        QElapsedTimer clock;
        QElapsedTimer sinceStop;
        double passStart = 0.0;
        int ended = 0;
        auto* bar = static_cast<QMainWindow*>(window())->statusBar();
        static const QRegularExpression passText(QStringLiteral("iteration: (\\d+)"));
        const QMetaObject::Connection passes =
            QObject::connect(bar, &QStatusBar::messageChanged, [&](const QString& text) {
                const QRegularExpressionMatch m = passText.match(text);
                if (!m.hasMatch() || m.captured(1).toInt() <= ended)
                    return;
                const double now = clock.elapsed() / 1000.0;
                r.longestPass = std::max(r.longestPass, now - passStart);
                ended = m.captured(1).toInt();
                passStart = now;
            });
        // The window's event loop runs all the while: the ticks show how long it ever waited.
        double lastTick = 0.0;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const double now = clock.elapsed() / 1000.0;
            r.longestGap = std::max(r.longestGap, now - lastTick);
            lastTick = now;
            if (r.stopped || ended + 1 < stopPass || !form->isRunningSolve())
                return;
            if (now - passStart < std::max(0.3, 0.25 * r.longestPass))
                return;
            r.stopped = true;
            r.pass = ended + 1;
            sinceStop.start();
            stop();
        });
        clock.start();
        watch.start();
        click(form->solveAction);
        EXPECT_TRUE(vireotest::waitForSolve(*form));
        watch.stop();
        QObject::disconnect(passes);
        if (r.stopped)
            r.latency = sinceStop.elapsed() / 1000.0;
        return r;
    }
    /// A stopped solve leaves no answer, no mechanism and the project editable, and the window
    /// says that the user stopped it; a stop inside a long pass ends the solve at once, in a
    /// fraction of the time such a pass takes (the time itself is measured by the window's
    /// benchmark).
    void expectStopped(const StopRun& r) {
        ASSERT_TRUE(r.stopped) << "the solve ended before the pass ran long enough";
        RecordProperty("stopLatencySeconds", QString::number(r.latency).toStdString());
        RecordProperty("longestPassSeconds", QString::number(r.longestPass).toStdString());
        RecordProperty("longestEventLoopGapSeconds", QString::number(r.longestGap).toStdString());
        // The solve runs off the window's thread: the window answers at every moment of it.
        EXPECT_LT(r.longestGap, 1.0);
        EXPECT_LT(r.latency, std::max(1.0, 0.5 * r.longestPass))
            << "the stop came in pass " << r.pass << "; the longest pass before it took " << r.longestPass
            << " s";
        EXPECT_FALSE(project()->isLocked());
        EXPECT_FALSE(form->isSolved());
        EXPECT_FALSE(project()->solver().hasAnswer());
        EXPECT_EQ(project()->answer(), 0.0);
        EXPECT_TRUE(blocks().empty());
        EXPECT_EQ(static_cast<QMainWindow*>(window())->statusBar()->currentMessage(), "Solver was stopped");
        EXPECT_TRUE(form->solveAction->isEnabled());
    }
};

// Stop was read only between passes, and the window's events only inside the linear program:
// a stop inside a long pass of a fine layout went unheard for minutes.
// (Very Fine in the Release build; the sanitizers' build takes Medium, as it keeps slow solves out.)
TEST_F(StopWindow, TheStopButtonEndsAVeryFinePassAtOnceAndLeavesNoAnswer) {
#ifdef __SANITIZE_ADDRESS__
    open("anchor.vireo", 500);
#else
    open("anchor.vireo", 2000);
#endif
    QWidget* button = buttonOf(form->solveAction);
    ASSERT_NE(button, nullptr);
    expectStopped(solveAndStop([button] { QTest::mouseClick(button, Qt::LeftButton); }));
}

// Escape did nothing during a solve: the viewer or a pane kept the key, and the solve ran on.
TEST_F(StopWindow, EscapeEndsALongPassAtOnceWhereverTheFocusIs) {
    open("anchor.vireo", 500);
    expectStopped(solveAndStop([this] {
        // The viewer has the focus, as after a click into the model; it takes Escape for itself.
        form->productViewer()->getGLWidget()->setFocus();
        QTest::keyClick(window()->windowHandle(), Qt::Key_Escape);
    }));
}

} // namespace

namespace {

/// The point of the viewer's widget where the model point (x, y) is drawn.
QPoint viewerPoint(vireo::DesignViewer* viewer, double x, double y) {
    SbVec3f screen;
    viewer->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0), screen);
    const SbVec2s size = viewer->getViewportRegion().getViewportSizePixels();
    const double r = viewer->getGLWidget()->devicePixelRatioF();
    return QPoint(static_cast<int>(screen[0] * size[0] / r), static_cast<int>((1 - screen[1]) * size[1] / r));
}

/// A point of the view on a block of the mechanism drawn over the box (searched over a grid, row
/// by row); null when no block is drawn.
QPoint pointOnABlock(vireo::DesignViewer* viewer, const kfx::BoundingBox& box) {
    for (int j = 1; j < 25; ++j)
        for (int i = 1; i < 25; ++i) {
            const QPoint p =
                viewerPoint(viewer, box.minX() + i * box.width() / 25, box.minY() + j * box.height() / 25);
            if (dynamic_cast<dlo::Solid*>(viewer->pickObject(p)))
                return p;
        }
    return {};
}

/// The block at the point picked, as a click on it picks it, then right-clicked: the last entry
/// of its menu, the export of its forces, is chosen once the menu is up.
void exportBlockForcesAt(vireo::DesignViewer* viewer, QPoint onBlock) {
    QTimer::singleShot(300, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QAction* exportAction = menu->actions().last();
            menu->close();
            exportAction->trigger();
        }
    });
    viewer->pickObject(onBlock)->selectionOwner()->select();
    QTest::qWait(100);
    QTest::mousePress(viewer->getGLWidget(), Qt::RightButton, Qt::NoModifier, onBlock);
    QTest::mouseRelease(viewer->getGLWidget(), Qt::RightButton, Qt::NoModifier, onBlock);
}

// After a solve with water, the picture, block-forces, animation and drawing exports, the padlock
// and a double click on the nodal density's value crashed the program (a call through a freed
// object): the user's way, step by step, ends with the value open for editing.
TEST_F(SolveWindow, ExportsThenUnlockThenEditingTheNodalDensityDoesNotCrash) {
    open("constructedSlope.vireo", 150);
    auto* water = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_TRUE(water && water->isWaterTableActive());
    solveByKey();
    ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
    vireo::DesignViewer* viewer = form->productViewer();
    viewer->render();
    // Imperial units chosen in the preferences, as just before the crash.
    form->preferencesAction->trigger();
    auto* preferences = window()->findChild<ovk::Preferences*>();
    ASSERT_TRUE(preferences && preferences->isVisible());
    QTest::mouseClick(preferences->radioButtonUseImperialUnits, Qt::LeftButton);
    QTest::mouseClick(preferences->okButton, Qt::LeftButton);
    QTest::qWait(100);

    // Every file dialog of the exports gets the next name; the question whether the drawing
    // carries the mechanism is answered Yes.
    QStringList names = {"picture.png", "forces.csv", "mechanism.gif", "drawing.dxf"};
    QStringList dialogs;
    answerer.handler = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || names.isEmpty())
            return false;
        dialogs << dialog->windowTitle();
        vireo::test::typeNameAndAccept(dialog, folder.filePath(names.takeFirst()));
        return true;
    };
    form->imageAction->trigger();
    QTest::qWait(200);

    // A block's forces, from the menu of a right click on the block.
    project()->updateBoundingBox();
    const QPoint onBlock = pointOnABlock(viewer, project()->boundingBox());
    ASSERT_FALSE(onBlock.isNull()) << "the mechanism shows a block";
    exportBlockForcesAt(viewer, onBlock);
    QTest::qWait(800);
    auto* coordinates = dynamic_cast<ovk::GeometryEditor*>(form->geometryEditor());
    ASSERT_NE(coordinates, nullptr);
    EXPECT_GT(coordinates->tableModel()->rowCount(), 0) << "the selected block's corners are shown";
    form->animationAction->trigger();
    QTest::qWait(200);
    form->dxfExportAction->trigger();
    QTest::qWait(200);
    EXPECT_TRUE(names.isEmpty()) << names.join(' ').toStdString();
    EXPECT_EQ(dialogs.size(), 4) << dialogs.join('|').toStdString()
                                 << QDir(folder.path()).entryList().join('|').toStdString();
    for (const char* file : {"picture.png", "forces.csv", "mechanism.gif", "drawing.dxf"})
        EXPECT_TRUE(QFileInfo(folder.filePath(file)).size() > 0) << file;

    click(form->unlockAction);
    QTest::qWait(200);
    ASSERT_FALSE(project()->isLocked());
    // The block went with the solution: its corners are no longer offered for editing.
    EXPECT_EQ(coordinates->tableModel()->rowCount(), 0);
    EXPECT_FALSE(coordinates->applyButton()->isEnabled());

    // The project's properties, and a double click on the nodal density's value.
    auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(editor, nullptr);
    ovk::ListModel* rows = editor->model();
    QModelIndex density;
    for (int r = 0; r < rows->rowCount() && !density.isValid(); ++r)
        if (rows->item(rows->index(r, 0))->displayName() == QLatin1String("Nodal Density"))
            density = rows->index(r, 1);
    ASSERT_TRUE(density.isValid()) << "the project's properties are shown";
    QWidget* cells = editor->listView()->viewport();
    const QPoint at = editor->listView()->visualRect(density).center();
    QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(cells, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(200);
    EXPECT_FALSE(project()->isLocked());
    bool editing = false;
    for (QComboBox* choice : editor->listView()->viewport()->findChildren<QComboBox*>())
        editing = editing || choice->isVisible();
    EXPECT_TRUE(editing) << "the value is open for editing";
}

} // namespace

namespace {

// The picture, animation, block-forces and drawing exports opened in the working-files folder
// under Documents and said nothing once they had written; the animation with the GIF type chosen
// and a name without extension wrote an AVI of that bare name. Each export starts in the project's
// folder, writes the type chosen under its extension and says in the status bar what it wrote;
// the report's Save As writes the format of a typed extension without doubling it.
TEST_F(SolveWindow, ExportsStartInTheProjectsFolderWriteTheChosenTypeAndSaySo) {
    // The report writers, as the program registers them at its start, for this test alone.
    kfx::registerReportWriters();
    struct Writers {
        ~Writers() { kfx::ReportData::setGeneratorFactory(nullptr); }
    } writers;
    open("simpleGravityWall.vireo", 150);
    const QDir here(QFileInfo(folder.path()).canonicalFilePath());
    ASSERT_NE(QFileInfo(kfx::Settings::instance()->homePath()).canonicalFilePath(), here.path());
    solveByKey();
    ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
    vireo::DesignViewer* viewer = form->productViewer();
    viewer->render();

    // Each file dialog: where it opened, then the type and the bare name the user gives.
    struct Answer {
        const char* type;
        const char* name;
    };
    QList<Answer> answers;
    QStringList shownFolders;
    answerer.handler = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || answers.isEmpty())
            return false;
        shownFolders << QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
        const Answer answer = answers.takeFirst();
        EXPECT_TRUE(vireo::test::chooseTypeAndName(dialog, answer.type, answer.name)) << answer.name;
        return true;
    };
    QStatusBar* status = form->mainWindow->statusBar();
    const auto expectWritten = [&](const char* file, const QByteArray& start) {
        SCOPED_TRACE(file);
        const QString path = here.filePath(QString::fromLatin1(file));
        for (int waited = 0; waited < 30000 && !QFileInfo::exists(path); waited += 50)
            QTest::qWait(50);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << here.entryList().join(' ').toStdString();
        EXPECT_TRUE(written.read(start.size()) == start);
        EXPECT_TRUE(status->currentMessage().contains(QDir::toNativeSeparators(path)))
            << status->currentMessage().toStdString();
        status->clearMessage();
    };

    answers = {{"Portable Network Graphics", "picture"}};
    form->imageAction->trigger();
    expectWritten("picture.png", "\x89PNG");

    // A block's forces, from the menu of a right click on the block.
    project()->updateBoundingBox();
    const QPoint onBlock = pointOnABlock(viewer, project()->boundingBox());
    ASSERT_FALSE(onBlock.isNull()) << "the mechanism shows a block";
    answers = {{"Comma Separated Values", "forces"}};
    exportBlockForcesAt(viewer, onBlock);
    expectWritten("forces.csv", "");

    answers = {{"GIF", "mechanism"}};
    form->animationAction->trigger();
    expectWritten("mechanism.gif", "GIF8");
    answers = {{"AVI", "movie"}};
    form->animationAction->trigger();
    expectWritten("movie.avi", "RIFF");

    answers = {{"DXF", "drawing"}};
    form->dxfExportAction->trigger();
    expectWritten("drawing.dxf", "");

    EXPECT_EQ(shownFolders.size(), 5);
    EXPECT_EQ(shownFolders.count(here.path()), shownFolders.size()) << shownFolders.join('|').toStdString();
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(here.entryList(QDir::Files),
              (QStringList{"drawing.dxf", "forces.csv", "mechanism.gif", "movie.avi", "picture.png",
                           "simpleGravityWall.vireo"}));

    // The report (Analysis > Report...), saved as a web page by its typed extension while the RTF
    // type stands chosen.
    ASSERT_TRUE(form->reportAction->isEnabled());
    form->reportAction->trigger();
    QTest::qWait(200);
    ovk::ReportViewWindow* report = form->reportWindow();
    ASSERT_TRUE(report && report->isVisible()) << answerer.texts.join('\n').toStdString();
    report->setOpenerProgram(QStringLiteral("/bin/true"));
    QAction* saveAs = nullptr;
    for (QAction* action : report->findChildren<QAction*>())
        if (action->text() == "Save &As...")
            saveAs = action;
    ASSERT_NE(saveAs, nullptr);
    answers = {{"Rich Text Format", "slope_report.html"}};
    saveAs->trigger();
    QFile page(here.filePath("slope_report.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << here.entryList().join(' ').toStdString();
    EXPECT_TRUE(page.readAll().contains("<html"));
    EXPECT_FALSE(QFileInfo::exists(here.filePath("slope_report.html.rtf")));
    EXPECT_EQ(shownFolders.size(), 6);
    EXPECT_EQ(shownFolders.value(5), here.path());
    report->hide();
}

// Every pass of a solve rendered two pictures of the whole model for the movie, also when the
// movie would not show them; they are taken for a movie that includes the interim solutions, and
// such a movie still holds them.
TEST_F(SolveWindow, TheMovieHoldsTheInterimSolutionsOnlyWhenAskedFor) {
    for (const bool interim : {false, true}) {
        SCOPED_TRACE(interim);
        // A copy of its own for each case: the folder keeps the first.
        open(interim ? "simpleGravityWall.vireo" : "anchor.vireo", 150);
        kfx::Settings::instance()->runValues[QStringLiteral("includeInterimSolutionsInAnimation")] = interim;
        solveByKey();
        ASSERT_TRUE(project()->isLocked());
        const QString movie = folder.filePath(interim ? "with.gif" : "without.gif");
        answerer.handler = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            vireo::test::typeNameAndAccept(dialog, movie);
            return true;
        };
        form->animationAction->trigger();
        // The movie is written once its dialog is answered, which takes longer on a busy machine.
        for (int waited = 0; waited < 30000 && !QFileInfo::exists(movie); waited += 50)
            QTest::qWait(50);
        QTest::qWait(100);
        answerer.handler = nullptr;
        QImageReader reader(movie);
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        int frames = 0;
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
            ++frames;
        if (interim)
            EXPECT_GT(frames, 11) << "the displaced steps and a frame per pass";
        else
            EXPECT_EQ(frames, 10) << "the displaced steps";
        form.reset();
        app.reset();
    }
}

/// How one shape of a zone is drawn: shown or hidden, its draw style when shown and, for a line or a point,
/// its display mode or marker kind; for a line, where its support symbol starts (mm).
struct ShapeLook {
    QString shape;
    bool shown = false;
    int style = -1;
    int mode = -1;
    int hatchX = 0, hatchY = 0;
    bool operator==(const ShapeLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShapeLook& look) {
    return out << look.shape.toStdString() << (look.shown ? " shown" : " hidden") << " style " << look.style
               << " mode " << look.mode << " hatch at " << look.hatchX << "," << look.hatchY;
}

/// The look of every zone shape that has a view, in part order.
std::vector<ShapeLook> zoneLook(kfx::Project& project) {
    std::vector<ShapeLook> out;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            for (kfx::Shape* shape : zone->shapes()) {
                auto* view = shape ? dynamic_cast<so::Shape*>(shape->currentView()) : nullptr;
                if (!view)
                    continue;
                // A hidden view is out of the scene: its draw style is not seen.
                ShapeLook look{shape->name(), shape->isShown()};
                if (look.shown)
                    look.style = static_cast<int>(view->drawStyleNode()->style.getValue());
                if (auto* line = dynamic_cast<so::Line*>(view)) {
                    look.mode = line->displayMode();
                    if (line->supportCoordinates() && line->supportCoordinates()->point.getNum() > 0) {
                        const SbVec3f start = line->supportCoordinates()->point[0];
                        look.hatchX = static_cast<int>(std::lround(start[0] * 1000));
                        look.hatchY = static_cast<int>(std::lround(start[1] * 1000));
                    }
                } else if (auto* point = dynamic_cast<so::Point*>(view))
                    look.mode = point->markerKind();
                out.push_back(look);
            }
    return out;
}

// The solve showed every boundary and vertex, and the unlock left them shown: a file that keeps
// them hidden was drawn with thick outlines and vertex dots after Unlock until it was reopened,
// and a save after the solve wrote them as shown. Unlocking, however it is done, gives back the
// look the model had before the solve, whatever the user had shown of it.
TEST_F(SolveWindow, AfterUnlockingTheModelLooksAsItDidBeforeTheSolve) {
    enum class Unlock { Padlock, Save };
    const struct {
        const char* name;
        bool boundariesShownFirst;
        Unlock by;
    } cases[] = {
        {"as opened, by the padlock", false, Unlock::Padlock},
        {"boundaries shown by the user, by the padlock", true, Unlock::Padlock},
        {"as opened, by a save", false, Unlock::Save},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = folder.filePath("anchor.vireo");
        QFile::remove(file);
        open("anchor.vireo", 150);
        // The look is compared without the animation that would follow the solve.
        ult::Settings::instance()->setAnimateAfterSolve(false);
        if (c.boundariesShownFirst) {
            form->showBoundariesAction->trigger();
            form->showBoundariesAction->trigger();
            ASSERT_TRUE(form->showBoundariesAction->isChecked());
        }
        const std::vector<ShapeLook> before = zoneLook(*form->project());
        ASSERT_FALSE(before.empty());
        const auto shownLines = [](const std::vector<ShapeLook>& looks) {
            return std::count_if(looks.begin(), looks.end(), [](const ShapeLook& l) {
                return l.shown && l.shape.startsWith("Boundary");
            });
        };
        EXPECT_EQ(shownLines(before) > 0, c.boundariesShownFirst) << "the file keeps its boundaries hidden";

        solveByKey();
        ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
        if (c.by == Unlock::Padlock) {
            click(form->unlockAction);
        } else {
            // "The project must be unlocked before it can be saved": OK.
            window()->activateWindow();
            QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
        }
        QTest::qWait(100);
        ASSERT_FALSE(project()->isLocked());
        form->viewer()->zoomAll();
        QCoreApplication::processEvents();
        EXPECT_EQ(zoneLook(*form->project()), before);

        if (c.by == Unlock::Save) {
            QFile saved(file);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            // Project files are written compressed; a shown object carries S="true".
            const QStringList lines = QString::fromUtf8(qUncompress(saved.readAll())).split('\n');
            int outlines = 0;
            for (const QString& line : lines)
                if (line.contains("C=\"Boundary ") || line.contains("C=\"Vertex ")) {
                    ++outlines;
                    EXPECT_FALSE(line.contains("S=\"true\"")) << line.toStdString();
                }
            EXPECT_EQ(outlines, 15) << "the file holds the model's vertices and boundaries";
        }
        TearDown();
    }
}

} // namespace
