// A drawing imported into a solved project, driven as a user drives it: a new footing from the
// wizard's defaults, solved at Coarse by F5, then File > Import > Geometry with a drawing that
// overlaps the model. The import asks to unlock first, as every edit asks: Yes unlocks (the
// mechanism leaves the view) and the drawing goes in; No leaves the project, its solution and its
// picture as they were.

#include "common/SolveWait.h"
#include "ovk/viewer/SceneCount.h"
#include "productgui/WindowFixture.h"

#include "common/FileDialogAnswer.h"

#include "dlo/Solid.h"
#include "eng/Zone.h"
#include "kfx/object/ObjectView.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "lo/Project.h"
#include "ovk/viewer/WizardSteps.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardAnalysisTab.h"
#include "so/Base.h"
#include "ult/LoadCase.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

/// Answers each modal window as it shows: the unlock question with the chosen button, a file
/// dialog with the drawing's name, any other dialog or box by accepting it. Keeps what it saw.
class ImportAnswerer {
public:
    ImportAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    QString unlockAnswer = QStringLiteral("Yes");
    QString drawing;
    int unlockQuestions = 0;
    int fileDialogs = 0;
    QStringList texts;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_)
            return;
        // The project selector and the wizard (modal while it is open) are the test's own
        // choices.
        if (qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<ovk::Wizard*>(modal))
            return;
        busy_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            QAbstractButton* chosen = nullptr;
            if (box->text().contains(QStringLiteral("locked, do you want to unlock"))) {
                ++unlockQuestions;
                for (QAbstractButton* button : box->buttons())
                    if (button->text().trimmed() == unlockAnswer)
                        chosen = button;
            }
            if (chosen)
                chosen->click();
            else
                box->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            ++fileDialogs;
            vireo::test::typeNameAndAccept(files, drawing);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            texts << dialog->windowTitle();
            dialog->accept();
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

/// A closed square from (-2, -0.5) to (2, 1), in metres: it crosses the footing's soil layers and
/// its base, so the import splits boundaries of the solved model.
QByteArray overlappingSquare() {
    const double corners[4][2] = {{-2, -0.5}, {2, -0.5}, {2, 1}, {-2, 1}};
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 4; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 4];
        out += QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n")
                   .arg(a[0])
                   .arg(a[1])
                   .arg(b[0])
                   .arg(b[1])
                   .toLatin1();
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

class LockedImport : public productguitest::Window {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        drawing = folder.filePath("square.dxf");
        QFile file(drawing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(overlappingSquare());
    }
    void TearDown() override {
        // The scene nodes kept for the checks go before the scene and the application.
        for (SoGroup* node : keptNodes)
            node->unref();
        keptNodes.clear();
        productguitest::Window::TearDown();
    }

    lo::Project* project() const { return dynamic_cast<lo::Project*>(form->project()); }

    /// A new Vertically Loaded Footing from the wizard's defaults at Coarse, solved by F5.
    void solvedFooting(ImportAnswerer& answerer) {
        form->newAction->trigger();
        QCoreApplication::processEvents();
        vireo::Wizard* wizard = viewertest::wizardAtAnalysisPage(*form, vireo::VerticallyLoadedFooting);
        ASSERT_NE(wizard, nullptr);
        wizard->analysisTab()->nodesCombo->setCurrentIndex(0); // Coarse
        QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
        ASSERT_TRUE(wizard->built()) << answerer.texts.join('\n').toStdString();
        QTest::qWait(100);

        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_F5);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        ASSERT_NE(project(), nullptr);
        ASSERT_TRUE(project()->isLocked()) << answerer.texts.join('\n').toStdString();
        ASSERT_TRUE(form->isSolved());
        ASSERT_GT(project()->answer(), 0.0);
    }

    /// The blocks of the mechanism the current scenario shows.
    std::vector<dlo::Solid*> blocks() const {
        std::vector<dlo::Solid*> out;
        ult::LoadCase* lc = project() ? project()->currentLoadCase() : nullptr;
        if (lc && lc->solids())
            for (kfx::Shape* s : lc->solids()->elements())
                if (auto* solid = dynamic_cast<dlo::Solid*>(s))
                    out.push_back(solid);
        return out;
    }
    /// The scene nodes that draw the blocks (the outer ones are not drawn), kept alive so that the
    /// test can look for them in the scene after the blocks went.
    std::vector<SoGroup*> keepDrawnBlocks() {
        std::vector<SoGroup*> nodes;
        for (dlo::Solid* block : blocks())
            if (auto* view = dynamic_cast<so::Base*>(block->view());
                view && view->rootGroup() && inScene({view->rootGroup()}) == 1) {
                view->rootGroup()->ref();
                keptNodes.push_back(view->rootGroup());
                nodes.push_back(view->rootGroup());
            }
        return nodes;
    }
    /// How many of the nodes the viewer's scene still holds.
    int inScene(const std::vector<SoGroup*>& nodes) const {
        return viewertest::nodesInScene(form->productViewer()->getSceneGraph(), nodes);
    }
    /// The solids of the model, and whether one of them has the imported square's lower corners.
    int solidZones() const {
        int n = 0;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->is2D())
                ++n;
        return n;
    }
    bool hasPointAt(double x, double y) const {
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->is2D())
                if (auto* polygon = dynamic_cast<kfx::Polygon*>(zone->firstShape()))
                    for (int i = 0; i < polygon->numPoints(); ++i)
                        if (std::hypot(polygon->point(i)->x() - x, polygon->point(i)->y() - y) < 1e-9)
                            return true;
        return false;
    }

    QTemporaryDir folder;
    QString drawing;
    std::vector<SoGroup*> keptNodes;
};

TEST_F(LockedImport, AnImportIntoASolvedProjectAsksToUnlockFirst) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "unlocked by Yes" : "declined by No");
        start();
        window()->resize(1200, 900);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        ImportAnswerer answerer;
        answerer.drawing = drawing;
        answerer.unlockAnswer = yes ? QStringLiteral("Yes") : QStringLiteral("No");
        solvedFooting(answerer);
        if (HasFatalFailure())
            return;
        const double answer = project()->answer();
        const std::vector<dlo::Solid*> blocksBefore = blocks();
        ASSERT_FALSE(blocksBefore.empty());
        const std::vector<SoGroup*> drawn = keepDrawnBlocks();
        ASSERT_GE(drawn.size(), 2u) << "the mechanism is drawn";
        const int solidsBefore = solidZones();
        ASSERT_FALSE(hasPointAt(-2, -0.5));

        form->dxfImportAction->trigger();
        QTest::qWait(100);
        EXPECT_EQ(answerer.unlockQuestions, 1) << answerer.texts.join('\n').toStdString();

        if (yes) {
            EXPECT_EQ(answerer.fileDialogs, 1);
            EXPECT_FALSE(project()->isLocked());
            EXPECT_FALSE(form->isSolved());
            EXPECT_FALSE(form->unlockAction->isChecked());
            EXPECT_FALSE(form->unlockAction->isEnabled()) << "nothing left to unlock";
            EXPECT_TRUE(hasPointAt(-2, -0.5)) << "the drawing was imported";
            EXPECT_TRUE(hasPointAt(2, -0.5));
            EXPECT_GT(solidZones(), solidsBefore);
            EXPECT_TRUE(blocks().empty());
            EXPECT_EQ(inScene(drawn), 0) << "no block of the old mechanism is drawn";
        } else {
            EXPECT_EQ(answerer.fileDialogs, 0) << "declined: no file is asked for";
            EXPECT_TRUE(project()->isLocked());
            EXPECT_TRUE(form->isSolved());
            EXPECT_TRUE(form->unlockAction->isChecked());
            EXPECT_TRUE(form->unlockAction->isEnabled());
            EXPECT_EQ(project()->answer(), answer);
            EXPECT_EQ(blocks(), blocksBefore);
            EXPECT_EQ(inScene(drawn), static_cast<int>(drawn.size()));
            EXPECT_EQ(solidZones(), solidsBefore);
            EXPECT_FALSE(hasPointAt(-2, -0.5));
        }
        TearDown();
    }
}

// Regression: the window imported a drawing into a solved project without asking, which redrew
// the load arrows that the mechanism's blocks carried, and the padlock then made the program die
// (2 of 2 tries). A drawing that reaches the solved model by its own import, with no question,
// leaves the padlock safe: the unlock takes the mechanism away from the view.
TEST_F(LockedImport, RegressionThePadlockAfterADrawingReachedTheSolvedModelDoesNotCrash) {
    start();
    window()->resize(1200, 900);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    ImportAnswerer answerer;
    solvedFooting(answerer);
    if (HasFatalFailure())
        return;
    const std::vector<SoGroup*> drawn = keepDrawnBlocks();
    ASSERT_FALSE(drawn.empty());
    ASSERT_TRUE(project()->importDxf(drawing)) << answerer.texts.join('\n').toStdString();
    ASSERT_TRUE(project()->isLocked());

    QWidget* padlock = nullptr;
    for (QToolBar* bar : window()->findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(form->unlockAction); button && button->isVisible())
            padlock = button;
    ASSERT_NE(padlock, nullptr);
    QTest::mouseClick(padlock, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_FALSE(project()->isLocked());
    // The drawing reached the solved copy, not the model as drawn: the unlock shows that model
    // again, without the drawing.
    EXPECT_FALSE(hasPointAt(-2, -0.5));
    EXPECT_TRUE(blocks().empty());
    EXPECT_EQ(inScene(drawn), 0);
}

} // namespace
