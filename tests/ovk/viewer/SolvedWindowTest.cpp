// The window after and during a solve, driven as a user drives it: clicks on what a solve drew (an
// engineered element, its diagram, the soil beside it), and the view and the panes drawn again and
// again while solves run, are stopped and are unlocked.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "common/FileDialogAnswer.h"
#include "common/TestSupport.h"
#include "dlo/Discontinuity.h"
#include "dlo/Project.h"
#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "eng/Zone.h"
#include "in2d/ElementDisplay.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/model/Region.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/part/Container.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Project.h"
#include "lo/gui/BoundaryExplorer.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/ConstructionLinesSnapGridTab.h"
#include "ovk/FormViewer.h"
#include "ovk/GeometryEditor.h"
#include "ovk/GeometryEditorTable.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/NumericEditor.h"
#include "ovk/NLSlider.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/PropertyEditor.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"
#include "ovk/Viewer.h"
#include "ovk/viewer/ModalAnswerer.h"
#include "ovk/viewer/SceneCount.h"
#include "ovk/viewer/WizardSteps.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardAnalysisTab.h"
#include "so/Base.h"
#include "so/Line.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGLWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <Inventor/nodes/SoPackedColor.h>

#include <set>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace solvedwindowtest {

using productguitest::example;

using Answerer = viewertest::ModalAnswerer;

class SolvedWindow : public productguitest::Window {
protected:
    void show() {
        window()->resize(1100, 800);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    vireo::DesignViewer* viewer() const { return form->productViewer(); }
    QWidget* gl() const { return viewer()->getGLWidget(); }
    ult::Project* project() const { return dynamic_cast<ult::Project*>(form->project()); }

    /// The point of the viewer's widget where the model point (x, y) is drawn.
    QPoint at(double x, double y) const {
        SbVec3f screen;
        viewer()->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0),
                                               screen);
        const SbVec2s size = viewer()->getViewportRegion().getViewportSizePixels();
        const double r = gl()->devicePixelRatioF();
        return QPoint(static_cast<int>(screen[0] * size[0] / r),
                      static_cast<int>((1 - screen[1]) * size[1] / r));
    }
    /// A point of the view over the box (searched on a grid, row by row) where a click picks what
    /// the test asks for; null when there is none.
    QPoint pointPicking(double x0, double y0, double x1, double y1,
                        const std::function<bool(kfx::Shape*)>& wanted) const {
        for (int j = 1; j < 40; ++j)
            for (int i = 1; i < 40; ++i) {
                const QPoint p = at(x0 + i * (x1 - x0) / 40, y0 + j * (y1 - y0) / 40);
                if (kfx::Shape* picked = viewer()->pickObject(p); picked && wanted(picked))
                    return p;
            }
        return {};
    }
    void clickAt(QPoint p) {
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(150);
        viewer()->render();
        QCoreApplication::processEvents();
    }

    /// File > New, the kind chosen in the selector, its wizard stepped to the analysis page at the
    /// coarsest density, and Finish.
    void buildWithWizard(int kind) {
        const auto mine = [](QWidget* modal) {
            return qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<vireo::Wizard*>(modal);
        };
        answerer.handler = mine;
        form->newAction->trigger();
        QTest::qWait(100);
        vireo::Wizard* wizard = viewertest::wizardAtAnalysisPage(*form, kind);
        ASSERT_NE(wizard, nullptr);
        wizard->analysisTab()->nodesCombo->setCurrentIndex(0);
        QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
        ASSERT_TRUE(wizard->built());
        answerer.handler = nullptr;
        QTest::qWait(100);
        form->viewer()->zoomAll();
        viewer()->render();
    }
    /// The action triggered once it is on, as a user waits for a button that is off (Solve comes
    /// back a moment after a solve has ended).
    static void trigger(QAction* action) {
        QTest::qWait(400);
        QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 5000);
        action->trigger();
    }
    void solve() {
        trigger(form->solveAction);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        ASSERT_TRUE(project() && project()->isLocked()) << answerer.texts.join('\n').toStdString();
        QTest::qWait(100);
        viewer()->render();
        QCoreApplication::processEvents();
    }

    /// The cut whose water table splits its solids, with two scenarios: copied into a folder of
    /// the test's own, opened and shown whole.
    void openCutWithWater() { openCopyOf(vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo")); }

    /// A copy of the file (an example, a test model) opened in the window, shown and zoomed to
    /// the model: a case may save it, the original stays as it is.
    void openCopyOf(const QString& source) {
        ASSERT_TRUE(copiesFolder.isValid());
        const QString file = copiesFolder.filePath(QFileInfo(source).fileName());
        ASSERT_TRUE(QFile::copy(source, file));
        start({file});
        show();
        form->viewer()->zoomAll();
    }

    /// The unlock question is answered Yes, by its own button (not "do not ask again"), and
    /// counted in questions.
    void answerUnlockYes(int& questions) {
        answerer.handler = [&questions](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->text().contains(QStringLiteral("locked, do you want to unlock")))
                return false;
            ++questions;
            for (QAbstractButton* button : box->buttons())
                if (button->text().trimmed() == QStringLiteral("Yes")) {
                    button->click();
                    return true;
                }
            return false;
        };
    }

    /// The cut with water (openCutWithWater) at few nodes, for cases that solve it many times;
    /// the model as drawn.
    kfx::Project* openCutWithWaterAtFewNodes() {
        openCutWithWater();
        auto* drawn = dynamic_cast<lo::Project*>(form ? form->project() : nullptr);
        if (drawn)
            drawn->setRefinement(150);
        return drawn;
    }

    Answerer answerer;
    QTemporaryDir copiesFolder;
};

/// A water table level from side to side at the fraction of the model's height, made active: the
/// last part of the project, as one the user adds after the solids.
void addLevelWaterTable(in2d::Project& p, double fraction) {
    p.updateBoundingBox();
    const double level = p.boundingBox().minY() + fraction * p.boundingBox().height();
    auto* table = new in2d::WaterPressureTable();
    table->setCoordinates({{p.boundingBox().minX(), level}, {p.boundingBox().maxX(), level}});
    p.setWaterTable(table);
    p.setWaterTableActive(true);
}

/// The first solid of the solved copy that the model as drawn also has (by its key); null when
/// there is none.
eng::Zone* firstSolidAlsoDrawn(kfx::Project* copy, kfx::Project* drawn) {
    for (eng::Zone* zone : dynamic_cast<in2d::Project*>(copy)->zones())
        if (zone->is2D() && drawn->objectOfKey(zone->key()))
            return zone;
    return nullptr;
}

/// The zone of the project that carries an engineered element; null when there is none.
in2d::Zone* elementZone(kfx::Project* p) {
    for (kfx::Part* part : p->parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part); zone && zone->hasZoneSoilNail())
            return zone;
    return nullptr;
}

// After a solve of the sheet-pile wall the wizard builds by its defaults, a click on the pile or on
// its moment diagram crashed the window: selecting the element draws its diagram anew and deletes
// the one drawn before, which was often the very drawing clicked, and the selection went on with
// the deleted drawing's view.
TEST_F(SolvedWindow, RegressionClicksOnASolvedSheetPileItsDiagramAndTheSoilKeepTheWindow) {
    start();
    show();
    buildWithWizard(vireo::SheetPileWall);
    solve();
    in2d::Zone* zone = elementZone(project());
    ASSERT_NE(zone, nullptr) << "the wall has its pile";
    in2d::ZoneSoilNail* pile = zone->zoneSoilNail();
    kfx::StraightLine* line = pile->elementLine();
    ASSERT_NE(line, nullptr) << "the solve drew the pile";
    in2d::ElementDisplay* display = pile->display();
    ASSERT_NE(display, nullptr);
    const auto diagram = [display] {
        for (int i = 0; i < 8; ++i)
            if (kfx::Polygon* drawn = display->diagram(i))
                return drawn;
        return static_cast<kfx::Polygon*>(nullptr);
    };
    ASSERT_NE(diagram(), nullptr) << "the solve drew the pile's diagram";

    project()->updateBoundingBox();
    const kfx::BoundingBox& box = project()->boundingBox();
    // The diagram the solve drew: a point where the click picks the diagram itself.
    kfx::Polygon* shown = diagram();
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (int i = 0; i < shown->numPoints(); ++i) {
        x0 = std::min(x0, shown->point(i)->x());
        y0 = std::min(y0, shown->point(i)->y());
        x1 = std::max(x1, shown->point(i)->x());
        y1 = std::max(y1, shown->point(i)->y());
    }
    const QPoint onDiagram =
        pointPicking(x0, y0, x1, y1, [&diagram](kfx::Shape* s) { return s == diagram(); });
    ASSERT_FALSE(onDiagram.isNull()) << "the diagram can be clicked";
    clickAt(onDiagram);
    EXPECT_GE(kfx::shownSelection().size(), 1) << "the click on the diagram selects the pile";
    clickAt(QPoint(3, 3));

    // The pile: a point on its line where the click picks the line or what is drawn over it.
    const kfx::Point* a = line->firstPoint();
    const kfx::Point* b = line->lastPoint();
    QPoint onPile;
    for (int k = 1; k < 20 && onPile.isNull(); ++k) {
        const double t = k / 20.0;
        const QPoint p = at(a->x() + t * (b->x() - a->x()), a->y() + t * (b->y() - a->y()));
        if (viewer()->pickObject(p))
            onPile = p;
    }
    ASSERT_FALSE(onPile.isNull()) << "the pile can be clicked";
    clickAt(onPile);
    EXPECT_GE(kfx::shownSelection().size(), 1) << "the click on the pile selects it";
    clickAt(onPile);
    clickAt(onDiagram);

    // The soil: a block of the mechanism or a solid away from the pile.
    const QPoint onSoil =
        pointPicking(box.minX(), box.minY(), box.maxX(), box.maxY(), [line, &diagram](kfx::Shape* s) {
            return s != line && s != diagram() && dynamic_cast<kfx::Polygon*>(s);
        });
    ASSERT_FALSE(onSoil.isNull()) << "the soil can be clicked";
    clickAt(onSoil);
    clickAt(onPile);
    clickAt(onSoil);
    clickAt(QPoint(3, 3));
    EXPECT_TRUE(project()->isLocked()) << "the solution is still shown";
}

// The window solves a copy of the model and shows it while solved; the model as the user drew it
// waits untouched. Unlocked, the window shows that very model again (its objects, uncut), with its
// undo history and its modified mark as before the solve, and Undo undoes the user's last edit.
TEST_F(SolvedWindow, TheUnlockShowsTheModelAsDrawnWithItsHistoryAndUndoUndoesTheLastEdit) {
    ASSERT_NO_FATAL_FAILURE(openCopyOf(example("simpleGravityWall.vireo")));
    auto* drawn = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(drawn, nullptr);
    drawn->setRefinement(150);
    // A water table across the soil: the solve cuts the solids of what it solves.
    drawn->updateBoundingBox();
    const double level = drawn->boundingBox().minY() + 0.55 * drawn->boundingBox().height();
    auto* table = new in2d::WaterPressureTable();
    table->setCoordinates({{drawn->boundingBox().minX(), level}, {drawn->boundingBox().maxX(), level}});
    drawn->setWaterTable(table);
    drawn->setWaterTableActive(true);
    // The user's last edit, one undo step: a solid renamed.
    eng::Zone* solid = nullptr;
    for (eng::Zone* zone : drawn->zones())
        if (zone->is2D() && !solid)
            solid = zone;
    ASSERT_NE(solid, nullptr);
    const QString before = solid->name();
    const int stepsBefore = drawn->history().undoCount();
    {
        std::unique_ptr<kfx::DefaultAction> step;
        kfx::DefaultAction::start(step, kfx::String("Rename"));
        solid->setName(QStringLiteral("Renamed"));
        kfx::DefaultAction::end(step);
    }
    kfx::ActionsStack* history = &drawn->history();
    const int undoSteps = history->undoCount();
    ASSERT_EQ(undoSteps, stepsBefore + 1) << "the rename is one undo step";
    const std::vector<eng::Zone*> zones = drawn->zones();
    const bool modified = drawn->isModified();
    const bool windowModified = window()->isWindowModified();

    solve();
    auto* solved = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(solved, nullptr);
    EXPECT_NE(solved, drawn) << "the window shows the solved copy";
    EXPECT_GT(solved->zones().size(), zones.size()) << "the copy was cut at the water table";
    EXPECT_EQ(drawn->zones(), zones) << "the model as drawn was not touched";
    EXPECT_FALSE(drawn->isLocked());
    EXPECT_EQ(&kfx::shownHistory(), history) << "Undo while solved is still the user's";

    form->unlockAction->trigger();
    QTest::qWait(100);
    ASSERT_EQ(form->project(), drawn);
    EXPECT_EQ(drawn->zones(), zones);
    EXPECT_EQ(solid->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(&drawn->history(), history);
    EXPECT_EQ(&kfx::shownHistory(), history);
    EXPECT_EQ(history->undoCount(), undoSteps);
    EXPECT_EQ(drawn->isModified(), modified);
    EXPECT_EQ(window()->isWindowModified(), windowModified);
    viewer()->render();

    trigger(form->undoAction);
    QTest::qWait(100);
    EXPECT_EQ(history->undoCount(), undoSteps - 1);
    auto* undone = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(undone, nullptr);
    QStringList names;
    for (eng::Zone* zone : undone->zones())
        names << zone->name();
    EXPECT_TRUE(names.contains(before)) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Renamed"))) << names.join(' ').toStdString();
    viewer()->render();
}

/// Draws the view and paints every pane anew at a short interval while it lives, as the window
/// does when the user moves the pointer over it or another window uncovers it.
class Redrawer {
public:
    Redrawer(vireo::DesignViewer* viewer, QWidget* window) : viewer_(viewer), window_(window) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { redraw(); });
        timer_.start(5);
    }
    int count = 0;

private:
    void redraw() {
        viewer_->render();
        for (QDockWidget* dock : window_->findChildren<QDockWidget*>())
            if (QWidget* pane = dock->widget(); pane && pane->isVisible())
                pane->repaint();
        ++count;
    }
    vireo::DesignViewer* viewer_;
    QWidget* window_;
    QTimer timer_;
};

// While a solve ran on its worker the window's idle redraw crashed once on a child missing in the
// scene. The view, the explorers and the property editor are drawn throughout whole solves, solves
// stopped part-way and unlocks, on a model with a water table that the solve cuts its solids at.
TEST_F(SolvedWindow, RegressionTheViewAndThePanesDrawnThroughoutSolvesStopsAndUnlocks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("constructedSlope.vireo");
    ASSERT_TRUE(QFile::copy(example("constructedSlope.vireo"), copy));
    start({copy});
    show();
    form->viewer()->zoomAll();
    auto* p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    form->modified(false);
    Redrawer redrawer(viewer(), window());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A whole solve, then unlocked.
        trigger(form->solveAction);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
        QTest::qWait(50);
        form->unlockAction->trigger();
        QTest::qWait(50);
        ASSERT_FALSE(project()->isLocked());
        // A solve stopped part-way, at a time that moves from round to round.
        trigger(form->solveAction);
        QTest::qWait(40 + 120 * round);
        form->stopSolver();
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        QTest::qWait(50);
        if (project()->isLocked())
            form->unlockAction->trigger();
        QTest::qWait(50);
        ASSERT_FALSE(project()->isLocked());
    }
    EXPECT_GT(redrawer.count, 10) << "the window was drawn while it solved";
}

// A long session ended with the Empty project's wizard: its Finish crashed the window now and then
// (a call through an object already deleted). The session as a user had it: a project opened,
// solved and reported; the footing wizard and a solve; a drawing imported; a save; two files
// opened; a finer solve, the slider and Play; three solves stopped (the Stop button, Escape, and
// one at a high density); then New, No to saving, the Empty project, its details, Next, the Draw
// page's largest x and y typed, and Finish.
TEST_F(SolvedWindow, RegressionTheEmptyProjectsFinishAfterALongSessionKeepsTheWindow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"simpleGravityWall.vireo", "anchor.vireo", "trenchedPipe.vireo"})
        ASSERT_TRUE(QFile::copy(example(name), folder.filePath(name)));
    // The report writers, as the program registers them at its start.
    kfx::registerReportWriters();
    start({folder.filePath("simpleGravityWall.vireo")});
    show();
    form->viewer()->zoomAll();
    const auto density = [this](unsigned nodes) {
        auto* p = dynamic_cast<lo::Project*>(form->project());
        ASSERT_NE(p, nullptr);
        p->setRefinement(nodes);
    };
    density(150);
    solve();
    form->reportAction->trigger();
    QTest::qWait(400);
    if (ovk::ReportViewWindow* report = form->reportWindow()) {
        report->setOpenerProgram(QStringLiteral("/bin/true"));
        report->hide();
    }
    // New: No to saving; the footing wizard at the coarsest density; solved.
    answerer.handler = [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::No)) {
            box->button(QMessageBox::No)->click();
            return true;
        }
        return false;
    };
    buildWithWizard(vireo::VerticallyLoadedFooting);
    solve();
    // The drawing imported (Yes to unlocking), and the project saved under a name.
    const QString saved = folder.filePath("footing.vireo");
    answerer.handler = [&saved](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            const bool save = files->acceptMode() == QFileDialog::AcceptSave;
            vireo::test::typeNameAndAccept(
                files, save ? saved
                            : QFileInfo(vireo::test::dataPath("drawings/footing-mm.dxf")).absoluteFilePath());
            return true;
        }
        return false;
    };
    form->dxfImportAction->trigger();
    QTest::qWait(200);
    form->saveAction->trigger();
    QTest::qWait(200);
    answerer.handler = nullptr;
    // Two files opened, one after the other; the second solved finer, the slider moved and Play.
    ASSERT_TRUE(form->openProject(folder.filePath("anchor.vireo")));
    QTest::qWait(100);
    ASSERT_TRUE(form->openProject(folder.filePath("trenchedPipe.vireo")));
    form->viewer()->zoomAll();
    QTest::qWait(100);
    density(1000);
    solve();
    if (ovk::NLSlider* slider = form->magnificationSlider(); slider && slider->isEnabled()) {
        slider->setValue(slider->maximum() / 2);
        QTest::qWait(100);
    }
    if (form->playAnimationAction->isEnabled()) {
        form->playAnimationAction->trigger();
        QTest::qWait(300);
    }
    // Three solves stopped: by the Stop button, by Escape, and one at a high density.
    const auto stopped = [this](const std::function<void()>& stop, int after) {
        if (project()->isLocked()) {
            form->unlockAction->trigger();
            QTest::qWait(100);
        }
        trigger(form->solveAction);
        QTest::qWait(after);
        stop();
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        QTest::qWait(100);
    };
    stopped([this] { form->solveAction->trigger(); }, 300);
    stopped(
        [this] {
            window()->activateWindow();
            QTest::keyClick(window()->windowHandle(), Qt::Key_Escape);
        },
        300);
    density(6000);
    stopped([this] { form->solveAction->trigger(); }, 1500);

    // New, No to saving, the Empty project, its details, Next, the Draw page, Finish.
    answerer.handler = [](QWidget* modal) {
        if (qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<ovk::Wizard*>(modal))
            return true;
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::No)) {
            box->button(QMessageBox::No)->click();
            return true;
        }
        return false;
    };
    form->newAction->trigger();
    QTest::qWait(200);
    vireo::ProjectSelectorDialog* selector = form->projectSelector();
    ASSERT_TRUE(selector && selector->isVisible());
    selector->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
    QTest::mouseClick(selector->okPushButton(), Qt::LeftButton);
    QTest::qWait(200);
    ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
    ASSERT_TRUE(wizard && wizard->isVisible());
    QTest::mouseClick(wizard->buttonNext, Qt::LeftButton);
    QTest::qWait(100);
    ovk::ConstructionLinesSnapGridTab* draw = wizard->drawPage();
    ASSERT_NE(draw, nullptr);
    if (draw->checkBoxAutoCalcExtents->isChecked())
        QTest::mouseClick(draw->checkBoxAutoCalcExtents, Qt::LeftButton);
    for (QLineEdit* field : {draw->lineEditExtentXMax, draw->lineEditExtentYMax}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "40");
        QTest::keyClick(field, Qt::Key_Tab);
    }
    QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
    QTest::qWait(500);
    answerer.handler = nullptr;
    EXPECT_FALSE(wizard->isVisible());
    ASSERT_NE(form->project(), nullptr);
    viewer()->render();
    QTest::qWait(300);
}

/// The objects of every row of the explorer's tree, depth first.
std::vector<kfx::Object*> treeObjects(const ovk::ProjectExplorer& explorer) {
    std::vector<kfx::Object*> found;
    ovk::TreeModel* model = explorer.treeView() ? explorer.treeView()->treeModel() : nullptr;
    if (!model)
        return found;
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (const ovk::Tree* node = model->node(index); node && node->object())
                found.push_back(node->object());
            walk(index);
        }
    };
    walk(QModelIndex());
    return found;
}

// While solved with a water table across a solid, the window showed the pieces the solve cut the
// model into (S3, S4, B12, V11) where the report names the solids, boundaries and vertices the user
// drew: a solid picked in the window could not be found in the report. The explorers list the
// user's zones alone, by the names they had before the solve, and a pick on a piece selects, and
// the property editor and the solids' explorer show, the solid the piece was cut from.
TEST_F(SolvedWindow, WhileSolvedTheExplorersAndAPickOnAPieceShowTheUsersZones) {
    ASSERT_NO_FATAL_FAILURE(openCopyOf(example("simpleGravityWall.vireo")));
    auto* p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    // A water table level from side to side, across the wall's soil.
    addLevelWaterTable(*p, 0.55);
    std::set<QString> drawn;
    for (eng::Zone* zone : p->zones())
        drawn.insert(zone->idString().toQString());
    auto* drawnProject = p;
    const std::vector<eng::Zone*> drawnZones = p->zones();
    solve();
    // The window shows the solved copy, read from the user's own save: the names are the user's.
    p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, drawnProject);

    std::vector<eng::Zone*> pieces;
    in2d::Zone* solidPiece = nullptr;
    for (eng::Zone* zone : p->zones())
        if (p->isSolvePiece(zone)) {
            pieces.push_back(zone);
            if (!solidPiece && zone->is2D() && p->sourceZone(zone))
                solidPiece = dynamic_cast<in2d::Zone*>(zone);
        }
    ASSERT_NE(solidPiece, nullptr) << "the water table cuts a solid of the slope";
    eng::Zone* source = p->sourceZone(solidPiece);
    ASSERT_EQ(drawn.count(source->idString().toQString()), 1u);
    ASSERT_EQ(drawn.count(solidPiece->idString().toQString()), 0u) << "a piece has a name of its own";

    // The explorers, as the window shows them after the solve.
    lo::BoundaryExplorer* explorers[] = {form->vertexExplorer(), form->boundaryExplorer(),
                                         form->solidExplorer()};
    for (lo::BoundaryExplorer* explorer : explorers) {
        ASSERT_NE(explorer, nullptr);
        explorer->update();
        for (kfx::Object* object : treeObjects(*explorer)) {
            auto* zone = dynamic_cast<eng::Zone*>(object);
            if (!zone)
                continue;
            EXPECT_FALSE(p->isSolvePiece(zone))
                << explorer->windowTitle().toStdString() << ": " << zone->idString().toStdString();
            EXPECT_EQ(drawn.count(zone->idString().toQString()), 1u)
                << explorer->windowTitle().toStdString() << ": " << zone->idString().toStdString();
        }
    }
    // Every row of every explorer (vertices and boundaries too) is an object the user drew, read
    // into the copy: none is a piece the solve made.
    for (lo::BoundaryExplorer* explorer : explorers)
        for (kfx::Object* object : treeObjects(*explorer))
            EXPECT_NE(kfx::Application::instance()->drawnObjectOf(object), nullptr)
                << explorer->windowTitle().toStdString() << ": " << object->shownName().toStdString();
    const std::vector<kfx::Object*> solids = treeObjects(*form->solidExplorer());
    EXPECT_NE(std::find(solids.begin(), solids.end(), source), solids.end())
        << "the solid the water table cut is listed: " << source->idString().toStdString();

    // The piece picked as the view picks it: its drawing's selection, which a click on it makes.
    auto* drawing =
        dynamic_cast<so::Shape*>(solidPiece->firstShape() ? solidPiece->firstShape()->view() : nullptr);
    ASSERT_NE(drawing, nullptr) << "the piece " << solidPiece->idString().toStdString() << " is drawn";
    kfx::shownSelection().clear();
    ASSERT_EQ(drawing->selectObject(), 0);
    kfx::shownSelection().hasChanged();
    QCoreApplication::processEvents();
    const std::vector<kfx::Object*> selected = kfx::shownSelection().objects();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front(), source) << "picked: " << selected.front()->shownName().toStdString();
    auto* properties = dynamic_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(properties, nullptr);
    properties->update();
    ASSERT_TRUE(properties->shownObjects() && properties->shownObjects()->size() == 1u);
    EXPECT_EQ(properties->shownObjects()->front(), source);
    // The solids' explorer marks the user's solid as picked.
    ovk::TreeView* tree = form->solidExplorer()->treeView();
    form->solidExplorer()->update();
    tree->updateSelection();
    QStringList marked;
    for (const QModelIndex& index : tree->selectionModel()->selectedIndexes())
        if (const ovk::Tree* node = index.column() == 0 ? tree->treeModel()->node(index) : nullptr;
            node && node->object())
            marked << node->object()->shownName();
    EXPECT_TRUE(marked.contains(source->shownName())) << marked.join(' ').toStdString();

    // Every other piece of the solid, and the line of the cut between them, is the same solid:
    // picked too, it is selected once.
    for (eng::Zone* piece : pieces)
        if (piece != solidPiece && p->userZoneOf(piece) == source)
            if (auto* other =
                    dynamic_cast<so::Shape*>(piece->firstShape() ? piece->firstShape()->view() : nullptr))
                other->selectObject();
    EXPECT_EQ(kfx::shownSelection().objects(), std::vector<kfx::Object*>{source});
    // Taken back, the pick leaves nothing selected; the unlock gives the model back.
    drawing->deselectObject();
    EXPECT_TRUE(kfx::shownSelection().objects().empty());
    kfx::shownSelection().clear();
    const QString sourceName = source->idString().toQString();
    form->unlockAction->trigger();
    QTest::qWait(100);
    // The unlock shows the model as drawn: its very objects, uncut, the solid among them.
    ASSERT_EQ(form->project(), drawnProject);
    const std::vector<eng::Zone*> after = drawnProject->zones();
    EXPECT_EQ(after, drawnZones);
    EXPECT_NE(
        std::find_if(after.begin(), after.end(),
                     [&sourceName](eng::Zone* zone) { return zone->idString().toQString() == sourceName; }),
        after.end());
}

// A command given while the solved copy is shown unlocks the project first, which shows the model
// as drawn again and sets the copy aside. Each command took its project or its object from the copy
// before that unlock, and went on changing the copy: the edit was lost with it. Each of these
// reaches the model as drawn, with the same names and keys, and the copy set aside is left as it
// was read.
TEST_F(SolvedWindow, RegressionCommandsOnASolvedProjectChangeTheModelAsDrawnNotTheCopy) {
    ASSERT_NO_FATAL_FAILURE(openCopyOf(example("simpleGravityWall.vireo")));
    kfx::Project* drawn = form->project();
    ASSERT_NE(drawn, nullptr);
    // The unlock question is answered Yes, by its own button (not "do not ask again").
    int unlockQuestions = 0;
    answerUnlockYes(unlockQuestions);
    // The solve shows the copy; the command unlocks it and must leave the model as drawn shown.
    const auto solvedCopy = [&]() -> kfx::Project* {
        solve();
        kfx::Project* copy = form->project();
        EXPECT_NE(copy, drawn) << "the window shows the solved copy";
        return copy == drawn ? nullptr : copy;
    };
    const auto backToDrawn = [&](const char* command, int questions) {
        EXPECT_EQ(form->project(), drawn) << command;
        EXPECT_FALSE(drawn->isLocked()) << command;
        EXPECT_EQ(unlockQuestions, questions) << command << ": " << answerer.texts.join('\n').toStdString();
    };
    /// The first vertex of the first solid of a project.
    const auto firstVertex = [](kfx::Project* p) -> kfx::Point* {
        for (eng::Zone* zone : dynamic_cast<in2d::Project*>(p)->zones())
            if (auto* polygon = zone->is2D() ? dynamic_cast<kfx::Polygon*>(zone->firstShape()) : nullptr;
                polygon && polygon->numPoints() > 0)
                return polygon->point(0);
        return nullptr;
    };

    // An edit: the coordinates of a vertex typed in the geometry editor and applied.
    {
        kfx::Project* copy = solvedCopy();
        ASSERT_NE(copy, nullptr);
        kfx::Point* inCopy = firstVertex(copy);
        kfx::Point* inDrawn = firstVertex(drawn);
        ASSERT_TRUE(inCopy && inDrawn);
        ASSERT_EQ(inCopy->key(), inDrawn->key());
        const double x = inDrawn->x();
        const double moved = x + 0.001;
        auto* editor = dynamic_cast<ovk::GeometryEditor*>(form->geometryEditor());
        ASSERT_NE(editor, nullptr);
        kfx::shownSelection().clear();
        kfx::shownSelection().select(inCopy);
        editor->updateSelection();
        ASSERT_EQ(editor->tableModel()->rowCount(), 1);
        ASSERT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(0, 0),
                                                  QLocale().toString(moved, 'f', 5)));
        editor->applyData();
        QTest::qWait(100);
        backToDrawn("coordinates", 1);
        EXPECT_NEAR(inDrawn->x(), moved, 1e-9) << "the vertex as drawn moved";
        EXPECT_DOUBLE_EQ(inCopy->x(), x) << "the copy set aside is as it was";
    }
    // A cell of the solids' table: whether the solid carries the adequacy factor.
    {
        kfx::Project* copy = solvedCopy();
        ASSERT_NE(copy, nullptr);
        ovk::TreeView* tree = form->solidExplorer()->treeView();
        form->solidExplorer()->update();
        ovk::TreeModel* model = tree->treeModel();
        int adequacyColumn = -1;
        for (int c = 0; c < model->columnCount() && adequacyColumn < 0; ++c)
            if (model->column(c) && model->column(c)->label().toQString() == QStringLiteral("Adequacy"))
                adequacyColumn = c;
        ASSERT_GE(adequacyColumn, 0);
        QModelIndex cell;
        eng::Zone* inCopy = nullptr;
        const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent) && !cell.isValid(); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                // A solid whose flag the solve left as drawn (a solve may set it on the copy).
                auto* zone =
                    dynamic_cast<eng::Zone*>(model->node(index) ? model->node(index)->object() : nullptr);
                auto* same = zone ? dynamic_cast<eng::Zone*>(drawn->objectOfKey(zone->key())) : nullptr;
                if (same && same->adequacy() == zone->adequacy()) {
                    cell = model->index(row, adequacyColumn, parent);
                    inCopy = zone;
                }
                walk(index);
            }
        };
        walk(QModelIndex());
        ASSERT_TRUE(cell.isValid());
        ASSERT_EQ(inCopy->owningProject(), static_cast<kfx::ProjectContext*>(copy));
        auto* inDrawn = dynamic_cast<eng::Zone*>(drawn->objectOfKey(inCopy->key()));
        ASSERT_NE(inDrawn, nullptr);
        const bool before = inCopy->adequacy();
        ASSERT_EQ(inDrawn->adequacy(), before);
        model->setData(cell, QVariant(!before), Qt::EditRole);
        QTest::qWait(100);
        backToDrawn("solids table", 2);
        EXPECT_EQ(inDrawn->adequacy(), !before) << "the solid as drawn changed";
        EXPECT_EQ(inCopy->adequacy(), before) << "the copy set aside is as it was";
    }
    // A change of the toolbar's solve type.
    {
        ASSERT_NE(solvedCopy(), nullptr);
        auto* engineering = dynamic_cast<ult::Project*>(drawn);
        ASSERT_NE(engineering, nullptr);
        QComboBox* box = form->solveTypeBox;
        ASSERT_NE(box, nullptr);
        const int before = engineering->solveType();
        int other = -1;
        for (int i = 0; i < box->count() && other < 0; ++i)
            if (box->itemData(i).toInt() != before)
                other = i;
        ASSERT_GE(other, 0);
        box->setCurrentIndex(other);
        QTest::qWait(100);
        backToDrawn("solve type", 3);
        EXPECT_EQ(engineering->solveType(), box->itemData(other).toInt())
            << "the model as drawn has the new type";
    }
    // A dialog that adds to the model: a new material.
    {
        ASSERT_NE(solvedCopy(), nullptr);
        const QString name = QStringLiteral("Clay Made While Solved");
        vireo::CreateNewMaterialDialog dialog;
        dialog.lineEditSiolName->setText(name);
        dialog.ok();
        QTest::qWait(100);
        backToDrawn("new material", 4);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        auto* plane = dynamic_cast<in2d::Project*>(drawn);
        ASSERT_NE(plane, nullptr);
        EXPECT_NE(plane->physicalDefinition(name), nullptr) << "the model as drawn holds the material";
    }
    // A number typed in the property editor on a row of a group (a solid's x spacing) and
    // committed by Return. The unlock question made the rows anew and the typed row went with them;
    // the write went on through the freed row: a load was renamed "20" and the refusal told "is
    // True".
    {
        kfx::Project* copy = solvedCopy();
        ASSERT_NE(copy, nullptr);
        eng::Zone* inCopy = firstSolidAlsoDrawn(copy, drawn);
        ASSERT_NE(inCopy, nullptr);
        auto* inDrawn = dynamic_cast<eng::Zone*>(drawn->objectOfKey(inCopy->key()));
        ASSERT_NE(inDrawn, nullptr);
        const double before = inDrawn->baselineSpacingX();
        const double typed = before + 0.5;
        const QString name = inDrawn->idString().toQString();
        const double spacingY = inDrawn->baselineSpacingY();
        auto* properties = dynamic_cast<ovk::PropertyEditor*>(form->propertyEditor());
        ASSERT_NE(properties, nullptr);
        properties->show();
        kfx::shownSelection().clear();
        kfx::shownSelection().select(inCopy);
        properties->update();
        ovk::ListView* list = properties->listView();
        ovk::ListModel* rows = properties->model();
        QModelIndex spacing;
        const std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
            for (int r = 0; r < rows->rowCount(parent) && !spacing.isValid(); ++r) {
                const QModelIndex index = rows->index(r, 0, parent);
                if (rows->item(index)->hasChildren())
                    list->expand(index);
                if (parent.isValid() && rows->item(index)->displayName().contains(QStringLiteral("x</i> spacing")))
                    spacing = index;
                find(index);
            }
        };
        find(QModelIndex());
        ASSERT_TRUE(spacing.isValid());
        list->setFocus();
        list->setCurrentIndex(spacing.sibling(spacing.row(), 1));
        QCoreApplication::processEvents();
        ovk::NumericEditor* numeric = nullptr;
        for (ovk::NumericEditor* e : list->viewport()->findChildren<ovk::NumericEditor*>())
            if (e->isVisible())
                numeric = e;
        ASSERT_NE(numeric, nullptr) << "the row opens its editor";
        numeric->editor()->setText(QLocale().toString(typed));
        numeric->editor()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(200);
        backToDrawn("property editor", 5);
        EXPECT_DOUBLE_EQ(inDrawn->baselineSpacingX(), typed) << "the solid as drawn took the number";
        EXPECT_DOUBLE_EQ(inDrawn->baselineSpacingY(), spacingY);
        EXPECT_EQ(inDrawn->idString().toQString(), name);
        EXPECT_DOUBLE_EQ(inCopy->baselineSpacingX(), before) << "the copy set aside is as it was";
        for (const QString& text : answerer.texts)
            EXPECT_FALSE(text.contains(QStringLiteral("refused"))) << text.toStdString();
    }
    answerer.handler = nullptr;
}

// A model whose water table cuts its solids, with two scenarios: after the solve the explorers
// list only what the user drew (no piece the cut made, no vertex or boundary of a piece), in each
// scenario, and each row is the user's object read into the solved copy.
TEST_F(SolvedWindow, AfterASolveThatCutsAtTheWaterTableTheExplorersListOnlyTheUsersObjects) {
    ASSERT_NO_FATAL_FAILURE(openCutWithWater());
    kfx::Project* drawn = form->project();
    ASSERT_NE(drawn, nullptr);
    solve();
    auto* p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    ASSERT_NE(static_cast<kfx::Project*>(p), drawn);
    int pieces = 0;
    for (eng::Zone* zone : p->zones())
        if (p->isSolvePiece(zone))
            ++pieces;
    ASSERT_GT(pieces, 0) << "the water table cuts the model";
    const kfx::Application& application = *kfx::Application::instance();
    lo::BoundaryExplorer* explorers[] = {form->vertexExplorer(), form->boundaryExplorer(),
                                         form->solidExplorer()};
    for (int scenario = 1; scenario <= static_cast<int>(p->loadCaseCount()); ++scenario) {
        SCOPED_TRACE(scenario);
        int listed = 0;
        form->setCurrentLoadCase(scenario);
        QCoreApplication::processEvents();
        for (lo::BoundaryExplorer* explorer : explorers) {
            ASSERT_NE(explorer, nullptr);
            explorer->update();
            const std::vector<kfx::Object*> rows = treeObjects(*explorer);
            listed += static_cast<int>(rows.size());
            for (kfx::Object* object : rows) {
                kfx::Object* same = application.drawnObjectOf(object);
                EXPECT_NE(same, nullptr)
                    << explorer->windowTitle().toStdString() << ": " << object->shownName().toStdString();
                if (same) {
                    EXPECT_EQ(same->shownName(), object->shownName());
                }
            }
        }
        EXPECT_GT(listed, 0) << "the user's objects are listed";
    }
}

// After a solve the sheet pile's own line was not drawn: the line's view was made while the line was
// being built, before it answered for its element, and hung nowhere in the scene; only the diagram
// beside it showed. Drawn, it had the band of a stored line width (some metres across) in place of
// the window's own.
TEST_F(SolvedWindow, RegressionASolvedSheetPileDrawsItsOwnLine) {
    start();
    show();
    buildWithWizard(vireo::SheetPileWall);
    solve();
    std::vector<kfx::StraightLine*> lines;
    for (kfx::Part* part : project()->parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part); zone && zone->hasZoneSoilNail())
            if (kfx::StraightLine* line = zone->zoneSoilNail()->elementLine())
                lines.push_back(line);
    ASSERT_FALSE(lines.empty()) << "the solve drew the pile";
    project()->updateBoundingBox();
    const double width = project()->boundingBox().width();
    std::vector<SoGroup*> groups;
    for (kfx::StraightLine* line : lines) {
        auto* view = dynamic_cast<so::Line*>(line->view());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isShown());
        EXPECT_LT(view->widthFactor(), 0.05 * width) << "a band as wide as a part of the model";
        groups.push_back(view->rootGroup());
    }
    EXPECT_EQ(viewertest::nodesInScene(viewer()->getSceneGraph(), groups), static_cast<int>(groups.size()));

    // Drawn: the pixels along the pile change when its lines are hidden.
    const auto frame = [this] {
        viewer()->render();
        QCoreApplication::processEvents();
        return static_cast<QGLWidget*>(gl())->grabFrameBuffer();
    };
    const QImage shown = frame();
    for (kfx::StraightLine* line : lines)
        line->hideView();
    const QImage hidden = frame();
    for (kfx::StraightLine* line : lines)
        line->showView();
    int changed = 0, sampled = 0;
    const double r = gl()->devicePixelRatioF();
    for (kfx::StraightLine* line : lines)
        for (int k = 1; k < 4; ++k) {
            const kfx::Point* a = line->firstPoint();
            const kfx::Point* b = line->lastPoint();
            const double t = k / 4.0;
            const QPoint p = at(a->x() + t * (b->x() - a->x()), a->y() + t * (b->y() - a->y())) * r;
            if (!shown.rect().contains(p))
                continue;
            ++sampled;
            changed += shown.pixel(p) != hidden.pixel(p);
        }
    ASSERT_GT(sampled, 0);
    EXPECT_GT(changed, sampled / 2) << changed << " of " << sampled << " points along the pile drawn";
}

// Before a solve the sheet pile was drawn as a band about a metre wide: the element style gave the
// box the line width as a cylinder's radius, which a box does not read, and the box kept its unit
// width. Drawn, the pile's band is the line width across, as thin as the other boundaries.
TEST_F(SolvedWindow, RegressionASheetPileBeforeASolveIsABandOfTheLineWidth) {
    start();
    show();
    buildWithWizard(vireo::SheetPileWall);
    viewer()->updateView();
    viewer()->render();
    QCoreApplication::processEvents();
    ASSERT_FALSE(project()->isLocked());
    project()->updateBoundingBox();
    const double width = project()->boundingBox().width();
    float pixel = 0, unused = 0;
    viewer()->pixelSize(pixel, unused);
    ASSERT_GT(pixel, 0.0f);
    int piles = 0;
    for (kfx::Part* part : project()->parts.elements()) {
        auto* zone = dynamic_cast<in2d::Zone*>(part);
        int index = -1;
        if (!zone || !zone->is1D() || !zone->hasEngineeredElement(index))
            continue;
        auto* line = dynamic_cast<kfx::StraightLine*>(zone->firstShape());
        auto* view = line ? dynamic_cast<so::Line*>(line->view()) : nullptr;
        ASSERT_NE(view, nullptr);
        ++piles;
        EXPECT_TRUE(view->isBox()) << "an element is drawn as a band";
        EXPECT_LE(view->widthFactor(), 1.01 * pixel) << "the band of a line width";
        EXPECT_LT(view->widthFactor(), 0.01 * width) << "a band as wide as a part of the model";
    }
    EXPECT_GT(piles, 0) << "the wall's pile is drawn before the solve";

    // The picture of the view, written as a user writes it, read back by its pixels: across the
    // pile, the run of its red is a few pixels wide.
    auto* facade = dynamic_cast<ovk::Viewer*>(form->viewer());
    ASSERT_NE(facade, nullptr);
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("wall.png"));
    ASSERT_TRUE(facade->exportImage(png, QStringLiteral("png"), 0, 0, true, false));
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    std::vector<int> runs;
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            run = c.red() > 150 && c.green() < 90 && c.blue() < 90 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > 0)
            runs.push_back(longest);
    }
    ASSERT_GT(runs.size(), 10u) << "the pile is in the picture";
    std::sort(runs.begin(), runs.end());
    const int across = runs[runs.size() / 2];
    EXPECT_LT(across, picture.width() / 60)
        << "the pile's band is " << across << " of " << picture.width() << " pixels across";
}

/// The corner points of the diagrams a load case shows after the solve and on a click.
std::vector<kfx::Point*> diagramCorners(ult::LoadCase& loadCase, int& diagrams) {
    std::vector<kfx::Point*> corners;
    diagrams = 0;
    for (Container<kfx::Shape>* list : {&loadCase.solveDiagrams(), &loadCase.clickDiagrams()})
        for (kfx::Shape* shape : list->elements()) {
            ++diagrams;
            if (auto* quad = dynamic_cast<kfx::Quadrilateral*>(shape))
                for (int i = 0; i < 4; ++i)
                    corners.push_back(quad->corner(i));
            else if (auto* polygon = dynamic_cast<kfx::Polygon*>(shape))
                for (int i = 0; i < polygon->numPoints(); ++i)
                    corners.push_back(polygon->point(i));
        }
    return corners;
}

// A moving block picked after a solve drew its face forces with a bright point marker at every
// corner of every bar, and the sheet pile's diagram had one at each of its points: the diagrams'
// corners are their own geometry, not points of the model, and are not drawn.
TEST_F(SolvedWindow, RegressionTheDiagramsOfASolvedPileAndOfAPickedBlockDrawNoCornerMarkers) {
    start();
    show();
    buildWithWizard(vireo::SheetPileWall);
    solve();
    ult::LoadCase* loadCase = project()->currentLoadCase();
    ASSERT_NE(loadCase, nullptr);
    ASSERT_NE(loadCase->solids(), nullptr);
    // A block whose soil draws its face forces on a click, the one with the most faces: picked as a
    // click picks it.
    dlo::Solid* block = nullptr;
    for (kfx::Shape* shape : loadCase->solids()->elements())
        if (auto* solid = dynamic_cast<dlo::Solid*>(shape);
            solid && solid->zone() && solid->zone()->diagramAfterClick() != 0 &&
            (!block || solid->numPoints() > block->numPoints()))
            block = solid;
    ASSERT_NE(block, nullptr) << "the solve found a mechanism";
    auto* drawing = dynamic_cast<so::Shape*>(block->view());
    ASSERT_NE(drawing, nullptr);
    kfx::shownSelection().clear();
    ASSERT_EQ(drawing->selectObject(), 0);
    kfx::shownSelection().hasChanged();
    QCoreApplication::processEvents();
    ASSERT_GT(loadCase->clickDiagrams().count(), 0) << "the picked block draws its face forces";

    int diagrams = 0;
    const std::vector<kfx::Point*> corners = diagramCorners(*loadCase, diagrams);
    std::vector<SoGroup*> drawn, cornerGroups;
    for (Container<kfx::Shape>* list : {&loadCase->solveDiagrams(), &loadCase->clickDiagrams()})
        for (kfx::Shape* shape : list->elements())
            if (auto* view = dynamic_cast<so::Base*>(shape->currentView()))
                drawn.push_back(view->rootGroup());
    for (kfx::Point* corner : corners)
        if (auto* view = corner ? dynamic_cast<so::Base*>(corner->currentView()) : nullptr)
            cornerGroups.push_back(view->rootGroup());
    SoNode* scene = viewer()->getSceneGraph();
    EXPECT_EQ(viewertest::nodesInScene(scene, drawn), diagrams) << "every diagram is drawn";
    EXPECT_EQ(viewertest::nodesInScene(scene, cornerGroups), 0)
        << "of " << corners.size() << " corners of " << diagrams << " diagrams";
    drawing->deselectObject();
    kfx::shownSelection().clear();
}

// A load of 1e8 kN on the anchor solves to an adequacy factor near 1.27e-7: the window still draws
// the mechanism it found, the same moving lines and blocks as under a load of 100 kN, and not the
// model at rest (a fixed threshold on the displacements would have taken every line as still).
TEST_F(SolvedWindow, AHugeLoadShowsTheSameMechanismAsAnOrdinaryOne) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile source(vireo::test::dataPath(QStringLiteral("view/load_fy1e8.vireo")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray huge = source.readAll();
    ASSERT_TRUE(huge.contains("FY=\"100000000\""));
    QByteArray ordinary = huge;
    ordinary.replace("FY=\"100000000\"", "FY=\"100\"");
    struct Shown {
        double factor = 0;
        int lines = 0; // active slip-lines
        int blocks = 0;
    };
    const auto solved = [&](const QByteArray& text, const char* name) {
        Shown shown;
        QFile copy(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(text);
        copy.close();
        EXPECT_TRUE(form->openProject(copy.fileName()));
        form->viewer()->zoomAll();
        auto* p = dynamic_cast<lo::Project*>(form->project());
        if (!p) {
            ADD_FAILURE() << "no project";
            return shown;
        }
        p->setRefinement(150);
        solve();
        shown.factor = project()->answer();
        // The slip-lines the mechanism moves on, as its blocks are built from them.
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<dlo::Zone*>(part))
                for (const auto& member : zone->connections())
                    if (auto* d = dynamic_cast<dlo::Discontinuity*>(member.get()))
                        shown.lines += d->isActive(true, false);
        if (ult::LoadCase* loadCase = project()->currentLoadCase(); loadCase && loadCase->solids())
            for (kfx::Shape* block : loadCase->solids()->elements())
                shown.blocks += block && block->isShown();
        form->unlockAction->trigger();
        QTest::qWait(50);
        return shown;
    };
    start();
    show();
    const Shown atHundred = solved(ordinary, "load_fy100.vireo");
    const Shown atHuge = solved(huge, "load_fy1e8.vireo");
    ASSERT_GT(atHundred.lines, 0) << "the mechanism under 100 kN moves";
    EXPECT_NEAR(atHuge.factor * 1e6, atHundred.factor, 1e-3 * atHundred.factor);
    EXPECT_EQ(atHuge.lines, atHundred.lines);
    EXPECT_EQ(atHuge.blocks, atHundred.blocks);
    EXPECT_GT(atHuge.blocks, 0);
}

// The first view after a solve showed only part of the mechanism now and then (the sheet-pile wall
// the wizard builds, a slope cut by a water table): some blocks came only when the view was drawn
// again or the scenario was changed. Right after the solve every block of the mechanism is shown
// and in the scene.
TEST_F(SolvedWindow, TheFirstViewAfterASolveShowsEveryBlockOfTheMechanism) {
    const auto everyBlockDrawn = [this](const char* what) {
        SCOPED_TRACE(what);
        ult::LoadCase* loadCase = project()->currentLoadCase();
        ASSERT_TRUE(loadCase && loadCase->solids());
        std::vector<SoGroup*> groups;
        int hidden = 0;
        int blocks = 0;
        for (kfx::Shape* shape : loadCase->solids()->elements()) {
            // The outline around a group of blocks (wound clockwise) is no block and is not drawn.
            auto* block = dynamic_cast<dlo::Solid*>(shape);
            if (!block || !(block->signedArea() > 0.0))
                continue;
            ++blocks;
            auto* view = dynamic_cast<so::Base*>(block->currentView());
            hidden += !view || !view->isShown();
            if (view)
                groups.push_back(view->rootGroup());
        }
        ASSERT_GT(blocks, 0) << "the solve found a mechanism";
        EXPECT_EQ(hidden, 0) << "of " << blocks << " blocks";
        EXPECT_EQ(viewertest::nodesInScene(viewer()->getSceneGraph(), groups), blocks);
        // Drawn again as a change of scenario draws it, the mechanism looks the same.
        const auto frame = [this] {
            viewer()->render();
            QCoreApplication::processEvents();
            return static_cast<QGLWidget*>(gl())->grabFrameBuffer();
        };
        const QImage first = frame();
        auto* own = dynamic_cast<dlo::Project*>(project());
        ASSERT_NE(own, nullptr);
        own->viewDeformation(0.0);
        const QImage again = frame();
        ASSERT_EQ(first.size(), again.size());
        int changed = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                changed += first.pixel(x, y) != again.pixel(x, y);
        EXPECT_LT(changed, first.width() * first.height() / 200) << changed << " pixels changed";
    };
    start();
    show();
    buildWithWizard(vireo::SheetPileWall);
    solve();
    everyBlockDrawn("the sheet-pile wall");

    form->unlockAction->trigger();
    QTest::qWait(50);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("constructedSlope.vireo"));
    ASSERT_TRUE(QFile::copy(example("constructedSlope.vireo"), copy));
    answerer.handler = [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::No)) {
            box->button(QMessageBox::No)->click();
            return true;
        }
        return false;
    };
    ASSERT_TRUE(form->openProject(copy));
    answerer.handler = nullptr;
    form->viewer()->zoomAll();
    auto* p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    p->updateBoundingBox();
    const double level = p->boundingBox().minY() + 0.6 * p->boundingBox().height();
    auto* table = new in2d::WaterPressureTable();
    table->setCoordinates({{p->boundingBox().minX(), level}, {p->boundingBox().maxX(), level}});
    p->setWaterTable(table);
    p->setWaterTableActive(true);
    solve();
    everyBlockDrawn("the slope cut by a water table");
}

// Undo and Redo while solved, a cell edited in an editor of the solids' table opened on the
// solved rows, and a paste into that table: each unlocks the solved project (asking first, and
// once) and changes the model as drawn, which the window shows again; the solved copy the unlock
// set aside keeps its value, and no edit is lost. A scenario renamed on its tab while solved keeps
// the solve and is the user's name after the unlock.
TEST_F(SolvedWindow, EditsThatUnlockASolvedProjectEndInTheModelAsDrawn) {
    ASSERT_NO_FATAL_FAILURE(openCutWithWater());
    kfx::Project* drawn = form->project();
    ASSERT_NE(drawn, nullptr);
    // Few nodes: the test solves six times.
    ASSERT_NE(dynamic_cast<lo::Project*>(drawn), nullptr);
    dynamic_cast<lo::Project*>(drawn)->setRefinement(150);
    int questions = 0;
    answerUnlockYes(questions);
    // The solids' table in front, as the user has it to edit it: a hidden explorer is not rebuilt.
    form->solidExplorer()->show();
    form->solidExplorer()->raise();
    QTest::qWait(100);
    ASSERT_TRUE(form->solidExplorer()->isVisible());
    ovk::TreeView* tree = form->solidExplorer()->treeView();
    // The solid the edits change, the first the user drew, found in any project by its key.
    int key = 0;
    for (eng::Zone* zone : dynamic_cast<in2d::Project*>(drawn)->zones())
        if (zone->is2D() && !key)
            key = zone->key();
    ASSERT_NE(key, 0);
    const auto solidIn = [key](kfx::Project* p) { return dynamic_cast<eng::Zone*>(p->objectOfKey(key)); };
    // The solid's cell of the flag that says whether the adequacy factor applies to it, in the
    // table as it is now.
    const auto flagCell = [&]() -> QModelIndex {
        form->solidExplorer()->update();
        ovk::TreeModel* model = tree->treeModel();
        int column = -1;
        for (int c = 0; c < model->columnCount() && column < 0; ++c)
            if (model->column(c) && model->column(c)->label().toQString() == QStringLiteral("Adequacy"))
                column = c;
        eng::Zone* solid = solidIn(form->project());
        for (const QModelIndex& row : model->objectIndexes(solid))
            if (column >= 0)
                return model->index(row.row(), column, row.parent());
        return {};
    };
    ovk::TreeModel* model = tree->treeModel();
    eng::Zone* solid = solidIn(drawn);
    ASSERT_NE(solid, nullptr);
    const bool first = solid->adequacy();
    // The step Undo takes back: the flag changed in the table before any solve.
    {
        const QModelIndex cell = flagCell();
        ASSERT_TRUE(cell.isValid());
        ASSERT_TRUE(model->setData(cell, QVariant(!first), Qt::EditRole));
        ASSERT_EQ(solid->adequacy(), !first);
    }
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    ASSERT_NE(tabs, nullptr);

    const struct {
        const char* path;
        std::function<void()> edit;
        bool flag; // the solid's flag in the model as drawn after the edit
        int steps; // the undo steps after the edit, counted from those after the first change
        bool asks; // whether the edit asks to unlock
    } paths[] = {
        {"Undo", [this] { trigger(form->undoAction); }, first, -1, true},
        {"Redo", [this] { trigger(form->redoAction); }, !first, 0, true},
        {"an editor opened on the solved rows",
         [&] {
             const QModelIndex cell = flagCell();
             ASSERT_TRUE(cell.isValid());
             tree->setFocus();
             tree->setCurrentIndex(cell);
             tree->edit(cell);
             // The editor comes up once the unlock is answered, on the row of the model as drawn.
             QComboBox* editor = nullptr;
             QTRY_VERIFY_WITH_TIMEOUT(
                 [&] {
                     for (QComboBox* box : tree->viewport()->findChildren<QComboBox*>())
                         if (box->isVisible())
                             editor = box;
                     return editor != nullptr;
                 }(),
                 5000);
             ASSERT_TRUE(editor->isEnabled()) << "the model as drawn takes the value";
             editor->setCurrentIndex(first ? 1 : 0);
             emit tree->treeDelegate()->commitData(editor);
             emit tree->treeDelegate()->closeEditor(editor);
         },
         first, 1, true},
        {"a paste",
         [&] {
             const QModelIndex cell = flagCell();
             ASSERT_TRUE(cell.isValid());
             tree->selectionModel()->clearSelection();
             tree->selectionModel()->select(cell, QItemSelectionModel::Select);
             tree->setCurrentIndex(cell);
             QApplication::clipboard()->setText(first ? QStringLiteral("false\n") : QStringLiteral("true\n"));
             tree->paste();
         },
         !first, 2, true},
    };
    const int steps = drawn->history().undoCount();
    int asked = 0;
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        solve();
        kfx::Project* copy = form->project();
        ASSERT_NE(copy, drawn) << "the window shows the solved copy";
        const bool solved = solidIn(copy)->adequacy();
        path.edit();
        QTest::qWait(200);
        asked += path.asks ? 1 : 0;
        EXPECT_EQ(questions, asked) << answerer.texts.join('\n').toStdString();
        EXPECT_EQ(form->project(), drawn) << "the window shows the model as drawn";
        EXPECT_FALSE(drawn->isLocked());
        EXPECT_EQ(solidIn(drawn)->adequacy(), path.flag) << "the model as drawn took the edit";
        EXPECT_EQ(solidIn(copy)->adequacy(), solved) << "the copy set aside is as it was";
        EXPECT_EQ(drawn->history().undoCount(), steps + path.steps);
        EXPECT_EQ(&kfx::shownHistory(), &drawn->history());
        viewer()->render();
    }

    // A scenario renamed on its tab while solved: the solve stays, and the unlock keeps the name.
    solve();
    kfx::Project* copy = form->project();
    ASSERT_NE(copy, drawn);
    ASSERT_GE(tabs->count(), 2);
    ASSERT_TRUE(tabs->isVisible());
    tabs->setCurrentIndex(1);
    tabs->renameScenario(1);
    // The tab's editor lies over the tab, with the tab's text.
    QLineEdit* editor = nullptr;
    for (QLineEdit* edit : window()->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->text() == tabs->tabText(1))
            editor = edit;
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Long term"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_EQ(form->project(), copy) << "the solve is still shown";
    EXPECT_TRUE(copy->isLocked());
    auto* solvedScenarios = dynamic_cast<ult::Project*>(copy);
    ASSERT_NE(solvedScenarios, nullptr);
    EXPECT_EQ(solvedScenarios->loadCase(2)->name(), QStringLiteral("Long term"));
    form->unlockAction->trigger();
    QTest::qWait(100);
    ASSERT_EQ(form->project(), drawn);
    auto* scenarios = dynamic_cast<ult::Project*>(drawn);
    ASSERT_NE(scenarios, nullptr);
    EXPECT_EQ(scenarios->loadCase(2)->name(), QStringLiteral("Long term"));
    trigger(form->undoAction);
    QTest::qWait(100);
    EXPECT_NE(scenarios->loadCase(2)->name(), QStringLiteral("Long term")) << "the rename is one step";
    answerer.handler = nullptr;
}

// While solved, the geometry editor shows a solid the water table cut with the vertices the user
// drew, not those of the solve's copy (a vertex where the table crosses an edge), and coordinates
// typed there reach the solid as drawn once the unlock is answered. With the copy's rows the typed
// rows outnumbered the drawn solid's and the edit was dropped without a word.
TEST_F(SolvedWindow, RegressionTheGeometryEditorOfASolvedCutSolidShowsAndEditsTheSolidAsDrawn) {
    kfx::Project* drawn = openCutWithWaterAtFewNodes();
    ASSERT_NE(drawn, nullptr);
    int questions = 0;
    answerUnlockYes(questions);
    solve();
    kfx::Project* copy = form->project();
    ASSERT_NE(copy, drawn);
    const auto polygonOf = [](kfx::Object* zone) {
        auto* z = dynamic_cast<eng::Zone*>(zone);
        return z ? dynamic_cast<kfx::Polygon*>(z->firstShape()) : nullptr;
    };
    // A solid of the user's whose outline the cut changed in the copy.
    eng::Zone* inCopy = nullptr;
    for (eng::Zone* zone : dynamic_cast<in2d::Project*>(copy)->zones()) {
        kfx::Object* same = drawn->objectOfKey(zone->key());
        if (!inCopy && zone->is2D() && same && polygonOf(zone) && polygonOf(same) &&
            polygonOf(zone)->numPoints() != polygonOf(same)->numPoints())
            inCopy = zone;
    }
    ASSERT_NE(inCopy, nullptr) << "the cut adds a vertex to a solid of the copy";
    kfx::Polygon* asDrawn = polygonOf(drawn->objectOfKey(inCopy->key()));
    auto* editor = dynamic_cast<ovk::GeometryEditor*>(form->geometryEditor());
    ASSERT_NE(editor, nullptr);
    kfx::shownSelection().clear();
    kfx::shownSelection().select(inCopy);
    editor->updateSelection();
    ovk::GeometryEditorTableModel* table = editor->tableModel();
    ASSERT_EQ(table->rowCount(), asDrawn->numPoints()) << "the rows are the vertices as drawn";
    for (int r = 0; r < asDrawn->numPoints(); ++r) {
        EXPECT_NEAR(QLocale().toDouble(table->data(table->index(r, 0)).toString()), asDrawn->point(r)->x(), 1e-4);
        EXPECT_NEAR(QLocale().toDouble(table->data(table->index(r, 1)).toString()), asDrawn->point(r)->y(), 1e-4);
    }
    // The first vertex moved a little, as typed, applied while solved.
    const double x = asDrawn->point(0)->x();
    const double moved = x + 0.001;
    ASSERT_TRUE(table->setData(table->index(0, 0), QLocale().toString(moved, 'f', 5)));
    editor->applyData();
    QTest::qWait(100);
    ASSERT_EQ(form->project(), drawn);
    EXPECT_NEAR(asDrawn->point(0)->x(), moved, 1e-9) << "the solid as drawn took the typed coordinate";
    EXPECT_EQ(questions, 1);
    answerer.handler = nullptr;
}

// What was selected while solved stays selected in the model as drawn once it is unlocked, so that
// an edit begun on it (a cell double-clicked, which asks to unlock first) goes on there: the user's
// solid and vertex are selected again as drawn, and the panes show them; a block of the mechanism
// has no counterpart and drops out. The unlock left nothing selected, and the pane the user had
// begun to edit was empty.
TEST_F(SolvedWindow, WhatWasSelectedWhileSolvedStaysSelectedInTheModelAsDrawn) {
    kfx::Project* drawn = openCutWithWaterAtFewNodes();
    ASSERT_NE(drawn, nullptr);
    solve();
    kfx::Project* copy = form->project();
    ASSERT_NE(copy, drawn);
    eng::Zone* solid = firstSolidAlsoDrawn(copy, drawn);
    ASSERT_NE(solid, nullptr);
    auto* polygon = dynamic_cast<kfx::Polygon*>(solid->firstShape());
    ASSERT_TRUE(polygon && polygon->numPoints() > 0);
    kfx::Point* vertex = polygon->point(0);
    ASSERT_NE(drawn->objectOfKey(vertex->key()), nullptr);
    dlo::Solid* block = nullptr;
    if (auto* solved = dynamic_cast<ult::Project*>(copy);
        solved && solved->currentLoadCase() && solved->currentLoadCase()->solids())
        for (kfx::Shape* shape : solved->currentLoadCase()->solids()->elements())
            if (!block)
                block = dynamic_cast<dlo::Solid*>(shape);
    ASSERT_NE(block, nullptr) << "the solve found a mechanism";
    kfx::shownSelection().clear();
    kfx::shownSelection().select(solid);
    kfx::shownSelection().select(vertex);
    kfx::shownSelection().select(block);
    form->unlockAction->trigger();
    QTest::qWait(100);
    ASSERT_EQ(form->project(), drawn);
    const std::vector<kfx::Object*> expected{drawn->objectOfKey(solid->key()), drawn->objectOfKey(vertex->key())};
    EXPECT_EQ(kfx::shownSelection().objects(), expected);
    auto* editor = dynamic_cast<ovk::GeometryEditor*>(form->geometryEditor());
    ASSERT_NE(editor, nullptr);
    editor->updateSelection();
    auto* asDrawn = dynamic_cast<kfx::Polygon*>(dynamic_cast<eng::Zone*>(expected.front())->firstShape());
    ASSERT_NE(asDrawn, nullptr);
    EXPECT_EQ(editor->tableModel()->rowCount(), asDrawn->numPoints()) << "the editor shows the solid as drawn";
}

// A solid selected while solved stays selected through the unlock, and the view draws it in its
// select colour at once, by either way of unlocking: the panes showed it selected, but the view
// drew it plain until the selection next changed.
TEST_F(SolvedWindow, RegressionASolidSelectedWhileSolvedIsDrawnSelectedAtOnceAfterTheUnlock) {
    kfx::Project* drawn = openCutWithWaterAtFewNodes();
    ASSERT_NE(drawn, nullptr);
    int questions = 0;
    answerUnlockYes(questions);
    // The view of an object's first shape in the model as drawn.
    const auto drawingOf = [](kfx::Object* object) {
        auto* zone = dynamic_cast<eng::Zone*>(object);
        kfx::Shape* shape = zone ? zone->firstShape() : nullptr;
        return shape ? dynamic_cast<so::Shape*>(shape->view()) : nullptr;
    };
    const struct {
        const char* way;
        std::function<void()> unlock;
        int asks;
    } ways[] = {
        {"the padlock", [this] { form->unlockAction->trigger(); }, 0},
        {"Yes to the question",
         [this] {
             bool unlocked = false;
             form->project()->askToUnlock(unlocked);
             EXPECT_TRUE(unlocked);
         },
         1},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        kfx::shownSelection().clear();
        questions = 0;
        solve();
        kfx::Project* copy = form->project();
        ASSERT_NE(copy, drawn);
        eng::Zone* solid = firstSolidAlsoDrawn(copy, drawn);
        ASSERT_NE(solid, nullptr);
        kfx::Object* asDrawn = drawn->objectOfKey(solid->key());
        so::Shape* drawing = drawingOf(asDrawn);
        ASSERT_NE(drawing, nullptr) << "the solid as drawn has its view";
        ASSERT_FALSE(drawing->isSelected());
        // Selected as a row of an explorer selects it.
        ASSERT_EQ(solid->select(), 0);
        kfx::shownSelection().update();
        QCoreApplication::processEvents();
        way.unlock();
        QTest::qWait(100);
        ASSERT_EQ(form->project(), drawn);
        EXPECT_EQ(questions, way.asks);
        ASSERT_EQ(kfx::shownSelection().objects(), std::vector<kfx::Object*>{asDrawn});
        viewer()->render();
        // The drawing in the scene the viewer shows, in its select colour.
        EXPECT_TRUE(drawing->isSelected());
        EXPECT_EQ(drawing->colorNode()->orderedRGBA[0], drawing->selectColor());
        EXPECT_NE(drawing->selectColor(), drawing->defaultColor());
        EXPECT_EQ(viewertest::nodesInScene(viewer()->getSceneGraph(), {drawing->rootGroup()}), 1);
        // Nothing else of the model as drawn is drawn selected.
        for (eng::Zone* zone : dynamic_cast<in2d::Project*>(drawn)->zones())
            if (so::Shape* other = zone != asDrawn ? drawingOf(zone) : nullptr) {
                EXPECT_FALSE(other->isSelected()) << zone->shownName().toStdString();
            }
    }
    answerer.handler = nullptr;
}

// While solved, the project explorer lists the user's parts in the order the model as drawn lists
// them. The water table, added after the solids, is the last part as drawn; the solve cuts the
// solids it crosses and the copy's parts hold their pieces after the table, and the cut solids were
// listed there, after the water table.
TEST_F(SolvedWindow, RegressionWhileSolvedTheProjectExplorerListsThePartsInTheOrderAsDrawn) {
    ASSERT_NO_FATAL_FAILURE(openCopyOf(example("simpleGravityWall.vireo")));
    auto* drawn = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(drawn, nullptr);
    drawn->setRefinement(150);
    addLevelWaterTable(*drawn, 0.55);
    auto* explorer = dynamic_cast<ovk::ProjectExplorer*>(form->primaryExplorer());
    ASSERT_NE(explorer, nullptr);
    const auto names = [](const std::vector<kfx::Object*>& objects) {
        QStringList list;
        for (kfx::Object* object : objects)
            list << (object ? object->shownName() : QStringLiteral("(none)"));
        return list.join(QStringLiteral(", ")).toStdString();
    };
    explorer->update();
    const std::vector<kfx::Object*> before = treeObjects(*explorer);
    ASSERT_GT(before.size(), 2u);
    ASSERT_EQ(before.back(), drawn->waterTable()) << "the table is the last part as drawn";
    solve();
    auto* copy = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, drawn);
    int pieces = 0;
    for (eng::Zone* zone : copy->zones())
        pieces += copy->isSolvePiece(zone) && zone->is2D() ? 1 : 0;
    ASSERT_GT(pieces, 0) << "the water table cuts a solid";
    const kfx::Application& application = *kfx::Application::instance();
    for (int scenario = 1; scenario <= static_cast<int>(copy->loadCaseCount()); ++scenario) {
        SCOPED_TRACE(scenario);
        form->setCurrentLoadCase(scenario);
        QCoreApplication::processEvents();
        explorer->update();
        std::vector<kfx::Object*> solved;
        for (kfx::Object* row : treeObjects(*explorer)) {
            EXPECT_NE(row->owningProject(), static_cast<kfx::ProjectContext*>(drawn)) << "a row of the copy";
            solved.push_back(application.drawnObjectOf(row));
        }
        EXPECT_TRUE(solved == before)
            << "while solved: " << names(solved) << "\nas drawn:     " << names(before);
    }
    form->unlockAction->trigger();
    QTest::qWait(100);
    ASSERT_EQ(form->project(), drawn);
    explorer->update();
    EXPECT_EQ(names(treeObjects(*explorer)), names(before)) << "after the unlock";
}

// Clicks all over a solved model whose water table cut a solid into pieces: whatever a click
// picks (a block of the mechanism, a solid, a boundary, a slip-line), the selection, the property
// editor and the explorers' marks name the user's objects or the solve's own results as the report
// does, never a piece the cut made (S21, B57, V38).
TEST_F(SolvedWindow, ClicksOnASolvedCutModelSelectNoPieceOfTheCut) {
    ASSERT_NO_FATAL_FAILURE(openCutWithWater());
    ASSERT_NE(dynamic_cast<lo::Project*>(form->project()), nullptr);
    dynamic_cast<lo::Project*>(form->project())->setRefinement(150);
    solve();
    auto* p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    // The piece an object is, or lies in; null for anything else.
    const auto pieceOf = [p](const kfx::Object* object) -> const eng::Zone* {
        for (const kfx::Object* o = object; o; o = dynamic_cast<const kfx::Object*>(o->parent()))
            if (auto* zone = dynamic_cast<const eng::Zone*>(o))
                return p->isSolvePiece(zone) ? zone : nullptr;
        return nullptr;
    };
    int pieces = 0;
    for (eng::Zone* zone : p->zones())
        pieces += p->isSolvePiece(zone) ? 1 : 0;
    ASSERT_GT(pieces, 0) << "the water table cuts the model";
    auto* properties = dynamic_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(properties, nullptr);
    lo::BoundaryExplorer* explorers[] = {form->vertexExplorer(), form->boundaryExplorer(),
                                         form->solidExplorer()};
    p->updateBoundingBox();
    const kfx::BoundingBox& box = p->boundingBox();
    std::set<QString> selected;
    // The user's solids whose blocks the clicks picked.
    std::set<QString> solidsOfBlocks;
    bool block = false;
    for (int j = 1; j < 10; ++j)
        for (int i = 1; i < 10; ++i) {
            const QPoint point = at(box.minX() + i * box.width() / 10, box.minY() + j * box.height() / 10);
            if (!viewer()->pickObject(point))
                continue;
            clickAt(point);
            properties->update();
            std::vector<kfx::Object*> shown = kfx::shownSelection().objects();
            if (properties->shownObjects())
                shown.insert(shown.end(), properties->shownObjects()->begin(),
                             properties->shownObjects()->end());
            for (lo::BoundaryExplorer* explorer : explorers) {
                explorer->update();
                explorer->treeView()->updateSelection();
                for (const QModelIndex& index : explorer->treeView()->selectionModel()->selectedIndexes())
                    if (const ovk::Tree* node =
                            index.column() == 0 ? explorer->treeView()->treeModel()->node(index) : nullptr;
                        node && node->object())
                        shown.push_back(node->object());
            }
            for (kfx::Object* object : shown) {
                const eng::Zone* piece = pieceOf(object);
                EXPECT_EQ(piece, nullptr) << object->shownName().toStdString() << " is a piece of "
                                          << (piece ? piece->idString().toStdString() : "");
                selected.insert(object->shownName());
                block = block || dynamic_cast<dlo::Solid*>(object);
                if (auto* picked = dynamic_cast<dlo::Solid*>(object); picked && picked->zone())
                    if (eng::Zone* user = p->userZoneOf(picked->zone()))
                        solidsOfBlocks.insert(user->shownName());
            }
            clickAt(QPoint(3, 3));
        }
    EXPECT_TRUE(block) << "a click picked a block";
    // Over either solid the user drew, the one the water table cut too, a click picks a block of
    // the mechanism drawn there.
    EXPECT_EQ(solidsOfBlocks, (std::set<QString>{QStringLiteral("Solid S1"), QStringLiteral("Solid S2")}));
}

// While solved, the view draws a solid by the blocks of its mechanism (those of its pieces, where
// the water table cut it). A solid selected (as a row of an explorer, or by a click on it) was
// named selected by the panes while its blocks kept their plain colour: the zone's own outline took
// the select colour, hidden under the blocks, or, for a solid set aside for its pieces, nothing.
// Its blocks, and nothing else, show the select colour, and stop showing it when it is deselected.
TEST_F(SolvedWindow, RegressionASolidSelectedWhileSolvedIsDrawnSelectedByItsBlocks) {
    ASSERT_NO_FATAL_FAILURE(openCopyOf(example("simpleGravityWall.vireo")));
    const struct {
        const char* solid;
        bool water;
    } cases[] = {{"a solid the solve does not cut", false}, {"a solid the water table cuts", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.solid);
        auto* drawn = dynamic_cast<in2d::Project*>(form->project());
        ASSERT_NE(drawn, nullptr);
        drawn->setRefinement(150);
        if (row.water)
            addLevelWaterTable(*drawn, 0.55);
        solve();
        auto* copy = dynamic_cast<in2d::Project*>(form->project());
        ASSERT_TRUE(copy && copy != drawn);
        // The user's solid: the wall, cut or not.
        eng::Zone* solid = nullptr;
        for (eng::Zone* zone : copy->sourceSolids())
            if (!solid && zone->is2D() && copy->piecesOf(zone).front() != zone)
                solid = zone;
        if (!row.water)
            solid = copy->sourceSolids().front();
        ASSERT_NE(solid, nullptr);
        ASSERT_EQ(copy->piecesOf(solid).size() > 1, row.water);
        // The blocks the view draws in its place, and all the others.
        std::vector<so::Shape*> mine, others;
        ASSERT_TRUE(copy->currentLoadCase() && copy->currentLoadCase()->solids());
        for (kfx::Shape* shape : copy->currentLoadCase()->solids()->elements())
            if (auto* block = dynamic_cast<dlo::Solid*>(shape); block && block->zone() && block->hasView())
                (copy->userZoneOf(block->zone()) == solid ? mine : others)
                    .push_back(dynamic_cast<so::Shape*>(block->view()));
        ASSERT_FALSE(mine.empty()) << "the mechanism has blocks in the solid";
        ASSERT_FALSE(others.empty());
        // Where a click means the solid: a point over one of its blocks (or over the solid itself,
        // should the view pick it there) with no line near, the view picking the same all around.
        const auto blockAt = [this, &mine, solid](QPoint p) -> kfx::Shape* {
            kfx::Shape* picked = viewer()->pickObject(p);
            const bool its = picked && (picked->parent() == solid ||
                                        std::any_of(mine.begin(), mine.end(), [picked](so::Shape* view) {
                                            return view->object() == picked;
                                        }));
            return its ? picked : nullptr;
        };
        copy->updateBoundingBox();
        const kfx::BoundingBox& box = copy->boundingBox();
        QPoint point;
        kfx::Shape* clicked = nullptr;
        for (int j = 1; j < 30 && point.isNull(); ++j)
            for (int i = 1; i < 30 && point.isNull(); ++i) {
                const QPoint p = at(box.minX() + i * box.width() / 30, box.minY() + j * box.height() / 30);
                kfx::Shape* block = blockAt(p);
                bool clear = block != nullptr;
                for (const QPoint step : {QPoint(15, 0), QPoint(-15, 0), QPoint(0, 15), QPoint(0, -15)})
                    clear = clear && blockAt(p + step) == block;
                if (!clear)
                    continue;
                // The click picks as the user's does, with its reach around the pointer.
                clickAt(p);
                const std::vector<kfx::Object*> picked = kfx::shownSelection().objects();
                if (picked.size() == 1 && (picked.front() == solid || picked.front() == block)) {
                    point = p;
                    clicked = block;
                }
                clickAt(QPoint(3, 3));
            }
        ASSERT_FALSE(point.isNull()) << "a block of the solid is drawn in sight";
        const auto pixel = [this, point] {
            viewer()->render();
            QCoreApplication::processEvents();
            return static_cast<QGLWidget*>(gl())->grabFrameBuffer().pixel(point * gl()->devicePixelRatioF());
        };
        const QRgb plain = pixel();
        const auto drawnSelected = [&](bool selected) {
            for (so::Shape* view : mine) {
                EXPECT_EQ(view->isSelected(), selected);
                EXPECT_EQ(view->colorNode()->orderedRGBA[0],
                          selected ? view->selectColor() : view->defaultColor());
            }
            for (so::Shape* view : others)
                EXPECT_FALSE(view->isSelected());
            EXPECT_EQ(pixel() != plain, selected) << std::hex << pixel() << " drawn where it was " << plain;
        };

        // Selected as a row of an explorer selects it.
        ASSERT_EQ(solid->select(), 0);
        kfx::shownSelection().update();
        QCoreApplication::processEvents();
        drawnSelected(true);
        kfx::shownSelection().clear();
        QCoreApplication::processEvents();
        drawnSelected(false);

        // A click on it, the solid selected as a row, selects what it picks: the block a click
        // on the mechanism picks, or the solid. Either is drawn selected where the click was,
        // and a click beside the model takes it back.
        ASSERT_EQ(solid->select(), 0);
        kfx::shownSelection().update();
        QCoreApplication::processEvents();
        clickAt(point);
        const std::vector<kfx::Object*> picked = kfx::shownSelection().objects();
        ASSERT_EQ(picked.size(), 1u);
        if (!row.water) {
            EXPECT_EQ(picked.front(), clicked) << picked.front()->shownName().toStdString();
        }
        EXPECT_NE(pixel(), plain) << "the click on " << picked.front()->shownName().toStdString()
                                  << " drew nothing selected";
        if (picked.front() == solid)
            drawnSelected(true);
        else
            for (so::Shape* view : mine) {
                EXPECT_EQ(view->isSelected(), view->object() == clicked);
            }
        clickAt(QPoint(3, 3));
        EXPECT_TRUE(kfx::shownSelection().objects().empty());
        drawnSelected(false);

        form->unlockAction->trigger();
        QTest::qWait(100);
        ASSERT_EQ(form->project(), drawn);
    }
}

// A model with two scenarios whose water table cuts a solid, a solid selected while solved, and a
// click on the other scenario's tab: the switch clears the selection, as every change of the
// current scenario does, and the panes and the view agree that nothing is selected; the blocks the
// switch built for the scenario it shows are drawn plain. Selected again there, the solid is drawn
// by those blocks in its select colour; deselected, and the first tab clicked again, that
// scenario's mechanism is drawn as the solve first drew it, with no block left highlighted.
TEST_F(SolvedWindow, AScenarioTabSwitchDrawsTheSelectionOfTheScenarioItShows) {
    kfx::Project* drawn = openCutWithWaterAtFewNodes();
    ASSERT_NE(drawn, nullptr);
    solve();
    auto* copy = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_TRUE(copy && copy != drawn);
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    ASSERT_TRUE(tabs && tabs->isVisible());
    ASSERT_EQ(tabs->count(), 2);
    ASSERT_EQ(copy->loadCaseCount(), 2);
    ovk::TreeView* tree = form->solidExplorer() ? form->solidExplorer()->treeView() : nullptr;
    ASSERT_TRUE(tree && tree->isVisible());
    // The solve shows its critical scenario; the other has no blocks until it is shown.
    const int first = tabs->currentIndex();
    const int second = 1 - first;
    ASSERT_EQ(copy->currentLoadCaseIndex(), first);
    ult::LoadCase* other = copy->loadCase(static_cast<unsigned>(second + 1));
    ASSERT_TRUE(other && (!other->solids() || other->solids()->elements().empty())) << "built at the switch";

    // The drawn blocks of a solid (of its pieces, where the water table cut it) in a scenario.
    const auto blocksOf = [copy](ult::LoadCase* loadCase, const eng::Zone* solid) {
        std::vector<so::Shape*> views;
        if (loadCase && loadCase->solids())
            for (kfx::Shape* shape : loadCase->solids()->elements())
                if (auto* block = dynamic_cast<dlo::Solid*>(shape);
                    block && block->zone() && block->hasView() && copy->userZoneOf(block->zone()) == solid)
                    views.push_back(dynamic_cast<so::Shape*>(block->view()));
        return views;
    };
    // Whether each block of either scenario is drawn selected exactly when it is one of the
    // solid's in the scenario shown, the solid selected.
    const auto drawnSelected = [&](const eng::Zone* selected) {
        for (unsigned n = 1; n <= 2; ++n)
            for (eng::Zone* solid : copy->sourceSolids())
                for (so::Shape* view : blocksOf(copy->loadCase(n), solid)) {
                    SCOPED_TRACE(solid->shownName().toStdString() + " in " +
                                 copy->loadCase(n)->name().toStdString());
                    ASSERT_NE(view, nullptr);
                    const bool wanted = solid == selected && copy->loadCase(n) == copy->currentLoadCase();
                    EXPECT_EQ(view->isSelected(), wanted);
                    EXPECT_EQ(view->colorNode()->orderedRGBA[0],
                              wanted ? view->selectColor() : view->defaultColor());
                }
    };
    const auto frame = [this] {
        viewer()->render();
        QCoreApplication::processEvents();
        return static_cast<QGLWidget*>(gl())->grabFrameBuffer();
    };
    const auto changedPixels = [](const QImage& a, const QImage& b) {
        int changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                changed += a.pixel(x, y) != b.pixel(x, y);
        return changed;
    };
    const auto clickTab = [&](int index) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        QTest::qWait(150);
        ASSERT_EQ(copy->currentLoadCaseIndex(), index);
        ASSERT_EQ(tabs->currentIndex(), index);
    };
    // A click on the solid's row of the solids' explorer.
    const auto clickRow = [&](eng::Zone* solid) {
        form->solidExplorer()->update();
        const QModelIndex row = tree->treeModel()->objectIndexes(solid).value(0);
        ASSERT_TRUE(row.isValid()) << solid->shownName().toStdString();
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
        QTest::qWait(100);
        ASSERT_EQ(kfx::shownSelection().objects(), std::vector<kfx::Object*>{solid});
    };
    const auto rowsMarked = [tree] {
        int marked = 0;
        for (const QModelIndex& index : tree->selectionModel()->selectedIndexes())
            marked += index.column() == 0;
        return marked;
    };

    eng::Zone* cut = nullptr;
    eng::Zone* whole = nullptr;
    for (eng::Zone* solid : copy->sourceSolids())
        (copy->piecesOf(solid).size() > 1 ? cut : whole) = solid;
    ASSERT_TRUE(cut && whole) << "the water table cuts one solid and not the other";
    // The mechanism at rest as the solve drew it, the camera kept there: TRACK off, a row clicked
    // in an explorer does not move it to the selection.
    form->enableTrack(false);
    const QImage asSolved = frame();
    const struct {
        const char* what;
        eng::Zone* solid;
    } rows[] = {{"a solid the solve does not cut", whole}, {"a solid the water table cuts", cut}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_FALSE(blocksOf(copy->currentLoadCase(), row.solid).empty());
        clickRow(row.solid);
        drawnSelected(row.solid);

        clickTab(second);
        EXPECT_TRUE(kfx::shownSelection().objects().empty());
        EXPECT_EQ(rowsMarked(), 0) << "the explorer marks nothing";
        ASSERT_FALSE(blocksOf(other, row.solid).empty()) << "the switch drew the scenario's mechanism";
        drawnSelected(nullptr);

        // Selected in the scenario shown, by the blocks the switch built, which the view shows.
        clickRow(row.solid);
        drawnSelected(row.solid);
        std::vector<SoGroup*> groups;
        for (so::Shape* view : blocksOf(other, row.solid))
            groups.push_back(view->rootGroup());
        EXPECT_EQ(viewertest::nodesInScene(viewer()->getSceneGraph(), groups),
                  static_cast<int>(groups.size()));
        // A click beside the model takes it back.
        clickAt(QPoint(3, 3));
        EXPECT_TRUE(kfx::shownSelection().objects().empty());
        drawnSelected(nullptr);

        clickTab(first);
        EXPECT_TRUE(kfx::shownSelection().objects().empty());
        drawnSelected(nullptr);
        const QImage again = frame();
        ASSERT_EQ(again.size(), asSolved.size());
        EXPECT_LT(changedPixels(asSolved, again), again.width() * again.height() / 200)
            << "the first scenario is drawn as the solve drew it";
    }
    form->enableTrack(true);
}

// While solved, a solid the water table cut is drawn by the blocks of its pieces alone. Its own
// outline, set aside by the solve before the window made the copy's views, was drawn under the
// blocks and picked by a click there: the click selected the solid where on any other solid it
// selects the block under the pointer, and the outline stayed in sight behind a displaced mechanism.
TEST_F(SolvedWindow, RegressionASolidTheWaterTableCutIsNeitherDrawnNorPickedUnderItsBlocks) {
    kfx::Project* drawn = openCutWithWaterAtFewNodes();
    ASSERT_NE(drawn, nullptr);
    solve();
    auto* copy = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_TRUE(copy && copy != drawn);
    eng::Zone* cut = nullptr;
    for (eng::Zone* solid : copy->sourceSolids())
        if (copy->piecesOf(solid).size() > 1)
            cut = solid;
    ASSERT_NE(cut, nullptr) << "the water table cuts a solid";
    ASSERT_FALSE(cut->isActive()) << "set aside for its pieces";
    kfx::Shape* outline = cut->firstShape();
    ASSERT_TRUE(outline && outline->hasView());
    EXPECT_FALSE(outline->view()->isShown());
    // Picks over the whole model, as a click picks: none is the solid's own, and some are the
    // blocks of its pieces.
    ASSERT_TRUE(copy->currentLoadCase() && copy->currentLoadCase()->solids());
    const auto itsBlock = [copy, cut](const kfx::Shape* picked) {
        const auto* block = dynamic_cast<const dlo::Solid*>(picked);
        return block && block->zone() && copy->userZoneOf(block->zone()) == cut;
    };
    copy->updateBoundingBox();
    const kfx::BoundingBox& box = copy->boundingBox();
    int own = 0;
    int blocks = 0;
    for (int j = 1; j < 30; ++j)
        for (int i = 1; i < 30; ++i) {
            kfx::Shape* picked = viewer()->pickObject(
                at(box.minX() + i * box.width() / 30, box.minY() + j * box.height() / 30));
            own += picked && (picked == outline || picked->parent() == cut);
            blocks += itsBlock(picked);
        }
    EXPECT_EQ(own, 0);
    EXPECT_GT(blocks, 0);
}

} // namespace solvedwindowtest
