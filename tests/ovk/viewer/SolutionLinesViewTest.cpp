// The slip-lines of a solved window, as a user toggles them: after F5 every line the solved
// scenario holds hangs in the viewer's scene, drawn 4 pixels wide in the scenario's colours;
// unchecking "Show Connections" takes them all out of sight, checking it brings them back.

#include "common/SolveWait.h"
#include "common/TestSupport.h"
#include "ovk/viewer/SceneCount.h"
#include "productgui/WindowFixture.h"

#include "in2d/Project.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "lo/Scenario.h"
#include "lo/SolutionLine.h"
#include "product/gui/DesignViewer.h"
#include "so/Base.h"
#include "so/Line.h"
#include "ult/LoadCase.h"

#include <Inventor/nodes/SoGroup.h>
#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace solutionlinesview {

/// Accepts every modal window the solve shows (the diagnostics before it).
class AcceptAllModals {
public:
    AcceptAllModals() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        timer_.start(30);
    }

private:
    QTimer timer_;
};

class SolutionLinesView : public productguitest::Window {
protected:
    void TearDown() override {
        for (SoGroup* node : kept_)
            node->unref();
        kept_.clear();
        productguitest::Window::TearDown();
    }

    /// The scene groups of the scenario's solution lines, kept alive for the checks.
    std::vector<SoGroup*> lineGroups(lo::Scenario& scenario) {
        std::vector<SoGroup*> out;
        for (kfx::Shape* line : scenario.lines()->elements())
            if (auto* view = dynamic_cast<so::Base*>(line->view()); view && view->rootGroup()) {
                view->rootGroup()->ref();
                kept_.push_back(view->rootGroup());
                out.push_back(view->rootGroup());
            }
        return out;
    }
    int inScene(const std::vector<SoGroup*>& nodes) const {
        return viewertest::nodesInScene(form->productViewer()->getSceneGraph(), nodes);
    }

    QTemporaryDir folder;
    std::vector<SoGroup*> kept_;
};

TEST_F(SolutionLinesView, ShowConnectionsShowsAndHidesTheSolvedScenariosLines) {
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("cut.vireo");
    ASSERT_TRUE(QFile::copy(vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    start({copy});
    window()->resize(1100, 800);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    auto* p = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setNodalDensity(QStringLiteral("Coarse"));
    form->modified(false);
    const AcceptAllModals accept;
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_F5);
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    QTest::qWait(50);

    auto* project = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->isLocked());
    auto* scenario = dynamic_cast<lo::Scenario*>(project->currentLoadCase());
    ASSERT_NE(scenario, nullptr);
    QAction* toggle = form->showConnectionsAction;
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());

    const std::vector<SoGroup*> lines = lineGroups(*scenario);
    ASSERT_GT(scenario->lines()->count(), 0u);
    ASSERT_EQ(lines.size(), scenario->lines()->count()) << "every line has its view";
    int shownLines = 0;
    for (kfx::Shape* shape : scenario->lines()->elements()) {
        auto* line = dynamic_cast<lo::SolutionLine*>(shape);
        ASSERT_NE(line, nullptr);
        shownLines += !line->isKeptOutOfSight();
        EXPECT_EQ(line->isShown(), !line->isKeptOutOfSight());
        if (auto* view = dynamic_cast<so::Line*>(line->view())) {
            EXPECT_EQ(view->isArc(), line->arcAngle() != 0.0);
        }
    }
    // Lines on a boundary between two blocks are kept hidden: the blocks' own edges show them.
    ASSERT_GT(shownLines, 0);
    EXPECT_EQ(inScene(lines), shownLines);
    // A line's ends are its own geometry: no dot is drawn at either end of any line.
    std::vector<SoGroup*> ends;
    for (kfx::Shape* shape : scenario->lines()->elements())
        if (auto* line = dynamic_cast<kfx::Line*>(shape))
            for (kfx::Point* end : {line->firstPoint(), line->lastPoint()})
                if (auto* view = end ? dynamic_cast<so::Base*>(end->currentView()) : nullptr)
                    if (view->rootGroup())
                        ends.push_back(view->rootGroup());
    EXPECT_EQ(inScene(ends), 0) << "of " << ends.size() << " end points with a view";

    toggle->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(inScene(lines), 0) << "unchecked, no line is in sight";

    toggle->trigger();
    QTest::qWait(20);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(inScene(lines), shownLines) << "checked again, the lines are back";
}

} // namespace solutionlinesview
