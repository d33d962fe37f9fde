// The program's window as the program makes it: start-up with and without a file, closing, the
// solve and its states, saving, and the solve-type box.

#include "WindowFixture.h"

#include "common/TestSupport.h"
#include "eng/Zone.h"
#include "kfx/app/ActionsStack.h"
#include "lo/Project.h"
#include "lo/gui/BoundaryExplorer.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/SelectionFilterDialog.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"
#include "product/Project.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "ult/Solver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using productguitest::answerNextModal;
using productguitest::example;
using productguitest::Window;

TEST_F(Window, StartsOnAFreshProjectOrTheFileNamed) {
    const struct {
        QStringList arguments;
        const char* title;
        bool opened;
    } cases[] = {
        {{}, "Project1.vireo", false},
        {{example("simpleGravityWall.vireo")}, "simpleGravityWall.vireo", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        start(c.arguments);
        ASSERT_NE(form->project(), nullptr);
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(window()->windowTitle().startsWith(QLatin1String(c.title)))
            << window()->windowTitle().toStdString();
        EXPECT_EQ(form->fileName().endsWith(QLatin1String("simpleGravityWall.vireo")), c.opened);
        EXPECT_FALSE(form->isModified());
        EXPECT_EQ(form->project()->isEmpty(), !c.opened);
        EXPECT_EQ(form->solveAction->isEnabled(), c.opened) << "a fresh project has nothing to solve yet";
        EXPECT_FALSE(form->isReportWindowVisible()) << "no report shows before one is written";
        TearDown();
    }
}

TEST_F(Window, ADrawingWithIsolatedIslandsIsRefusedAndShowsHowToJoinThem) {
    const struct {
        const char* file;
        bool imported;
        int islandWarnings;
    } cases[] = {
        {"drawings/footing-mm.dxf", true, 0},
        {"dxf/dxf-isolated-island.dxf", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        start();
        // Every window the import opens is accepted: the options, then any warning.
        QStringList shown;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&shown] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            shown << QString::fromLatin1(modal->metaObject()->className());
            modal->accept();
        });
        answering.start(10);
        EXPECT_EQ(form->dxfImport(vireo::test::dataPath(QString::fromLatin1(c.file))), c.imported);
        answering.stop();
        EXPECT_EQ(shown.count(QStringLiteral("ovk::IslandWarningDialog")), c.islandWarnings)
            << shown.join(", ").toStdString();
        EXPECT_EQ(form->project()->isEmpty(), !c.imported);
        TearDown();
    }
}

TEST_F(Window, TheZoneExplorersListTheirKindOfZoneAndFrameWhatIsPickedInThem) {
    start({example("simpleGravityWall.vireo")});
    const struct {
        lo::BoundaryExplorer* explorer;
        bool (eng::Zone::*kind)() const;
        bool hidden;
        QStringList columns; // of this kind of zone
        QStringList notColumns;
    } cases[] = {
        {form->vertexExplorer(), &eng::Zone::is0D, true, {"Object ID"}, {"Loading Type", "Adequacy"}},
        {form->boundaryExplorer(),
         &eng::Zone::is1D,
         false,
         {"Object ID", "Loading Type", "Loading", "Adequacy"},
         {}},
        {form->solidExplorer(),
         &eng::Zone::is2D,
         false,
         {"Object ID", "Adequacy", "Loading Type"},
         {"Loading"}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.explorer, nullptr);
        SCOPED_TRACE(c.explorer->title().toStdString());
        EXPECT_EQ(c.explorer->isHidden(), c.hidden);
        EXPECT_EQ(form->mainWindow->dockWidgetArea(c.explorer), Qt::BottomDockWidgetArea);
        EXPECT_TRUE(form->explorersMenu->actions().contains(c.explorer->toggleViewAction()));
        EXPECT_TRUE(c.explorer->treeView()->zoomOnRelease());

        c.explorer->show();
        c.explorer->raise();
        QApplication::processEvents();
        c.explorer->update();
        int listed = 0;
        const ovk::TreeModel* model = c.explorer->treeView()->treeModel();
        ASSERT_NE(model, nullptr);
        for (const QModelIndex& name : model->columnIndexes(0))
            if (auto* zone = dynamic_cast<eng::Zone*>(model->node(name)->object())) {
                ++listed;
                EXPECT_TRUE((zone->*c.kind)()) << zone->name().toStdString();
            }
        int expected = 0;
        for (eng::Zone* zone : vireo::Form::productProject()->zones())
            expected += (zone->*c.kind)() ? 1 : 0;
        EXPECT_EQ(listed, expected);
        EXPECT_GT(listed, 0);
        // Each of the kind's columns once.
        QStringList headers;
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(headers.removeDuplicates(), 0) << headers.join('|').toStdString();
        for (const QString& column : c.columns)
            EXPECT_TRUE(headers.contains(column))
                << column.toStdString() << " in " << headers.join('|').toStdString();
        for (const QString& column : c.notColumns)
            EXPECT_FALSE(headers.contains(column))
                << column.toStdString() << " in " << headers.join('|').toStdString();
    }
}

TEST_F(Window, EachKindOfZoneIsSelectableApartAndTheExplorersIgnoreWhatTheFormPushes) {
    start({example("simpleGravityWall.vireo")});
    kfx::Selection& selection = kfx::Selection::instance();
    QStringList kinds;
    for (const kfx::Selection::TypeFilter& entry : selection.typeFilter())
        kinds << entry.identity.name().toQString();
    EXPECT_EQ(kinds, (QStringList{"Vertex", "Solid", "Boundary"}));
    form->filterAction->trigger();
    auto* filter = form->mainWindow->findChild<ovk::SelectionFilterDialog*>();
    ASSERT_NE(filter, nullptr);
    QStringList boxes;
    for (QCheckBox* box : filter->findChildren<QCheckBox*>())
        boxes << box->text();
    EXPECT_TRUE(boxes.contains("Solid") && boxes.contains("Boundary") && boxes.contains("Vertex"))
        << boxes.join(',').toStdString();
    filter->close();

    eng::Zone* solid = nullptr;
    eng::Zone* boundary = nullptr;
    for (eng::Zone* zone : vireo::Form::productProject()->zones()) {
        if (!solid && zone->is2D())
            solid = zone;
        if (!boundary && zone->is1D())
            boundary = zone;
    }
    ASSERT_TRUE(solid && boundary);
    // Solids alone admitted: a boundary is refused, a solid taken.
    selection.setAllTypes(false);
    selection.setTypeEnabled(0, false);
    selection.setTypeEnabled(2, false);
    EXPECT_FALSE(selection.select(boundary));
    EXPECT_TRUE(selection.select(solid));
    EXPECT_FALSE(selection.contains(boundary));
    selection.clear();
    selection.setTypeEnabled(0, true);
    selection.setTypeEnabled(2, true);
    selection.setAllTypes(true);

    // While the form pushes a pick the zone and material docks keep their own selection; once
    // reconnected they follow the selection again.
    lo::BoundaryExplorer* solids = form->solidExplorer();
    solids->show();
    solids->raise();
    QApplication::processEvents();
    solids->update();
    QItemSelectionModel* rows = solids->treeView()->selectionModel();
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->hasSelection());
    form->disconnectedSelectionExplorers();
    selection.select(solid);
    EXPECT_FALSE(rows->hasSelection());
    form->connectedSelectionExplorers();
    selection.update();
    EXPECT_TRUE(rows->hasSelection());
    selection.clear();
}

TEST_F(Window, ClosingTheWindowEndsTheProgramWithZero) {
    start({example("simpleGravityWall.vireo")});
    QTimer::singleShot(50, window(), [this] { window()->close(); });
    EXPECT_EQ(app->exec(), 0);
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(Window, TheAnimationAfterASolveFollowsItsSettings) {
    start();
    ult::Settings* settings = ult::Settings::instance();
    ASSERT_NE(settings, nullptr);
    const struct {
        bool animate;
        unsigned int threshold;
        unsigned int nodes;
        bool animates;
    } cases[] = {
        {true, 1000, 1000, true}, {true, 1000, 1001, false}, {true, 0, 10, false},
        {false, 1000, 10, false}, {true, 5000, 4999, true},
    };
    for (const auto& c : cases) {
        settings->setAnimateAfterSolve(c.animate);
        settings->setAnimateAfterSolveThreshold(c.threshold);
        EXPECT_EQ(lo::Form::animatesAfterSolve(c.nodes), c.animates)
            << c.animate << " " << c.threshold << " " << c.nodes;
    }
}

TEST_F(Window, SolvingShowsTheMechanismAndALockedProjectIgnoresSolve) {
    start({example("simpleGravityWall.vireo")});
    auto* p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    form->solve();
    ASSERT_TRUE(p->isLocked()) << "the solve ended with its solution shown";
    EXPECT_TRUE(form->isSolved());
    EXPECT_TRUE(form->showConnectionsAction->isEnabled() && form->showConnectionsAction->isChecked());
    EXPECT_TRUE(form->showDiagramsAction->isEnabled());
    EXPECT_FALSE(form->showNodesAction->isChecked()) << "the nodes are hidden once the mechanism shows";
    EXPECT_TRUE(form->reportAction->isEnabled());
    EXPECT_TRUE(form->unlockAction->isEnabled());
    EXPECT_FALSE(form->projectDetailsAction == nullptr);

    // Solve again on the locked project: nothing is asked and nothing runs.
    const int state = ult::Solver::instance()->state();
    const auto asked = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    form->solve();
    QCoreApplication::processEvents();
    EXPECT_FALSE(*asked);
    *asked = true; // no later window is answered by it
    EXPECT_TRUE(p->isLocked());
    EXPECT_EQ(ult::Solver::instance()->state(), state);

    // No report was opened in the shown window: its Unlock asks nothing about saving one.
    window()->show();
    QCoreApplication::processEvents();
    ASSERT_NE(form->reportWindow(), nullptr);
    EXPECT_FALSE(form->isReportWindowVisible())
        << form->reportWindow()->isHidden() << form->reportWindow()->isWindow()
        << form->reportWindow()->testAttribute(Qt::WA_WState_ExplicitShowHide);
    kfx::Project::askBeforeUnlocking() = false;
    const auto report = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    form->unlockAction->trigger();
    QCoreApplication::processEvents();
    kfx::Project::askBeforeUnlocking() = true;
    EXPECT_FALSE(*report);
    *report = true;
    EXPECT_FALSE(p->isLocked());

    // Unlocking brings editing back and takes the solution toggles away.
    p->setLocked(false);
    EXPECT_FALSE(form->showConnectionsAction->isEnabled());
    EXPECT_FALSE(form->showNodesAction->isEnabled());
    EXPECT_TRUE(form->solveAction->isEnabled());
    EXPECT_TRUE(form->scenarioManagerAction->isEnabled());
}

// A node preview locks the project to show the nodes a solve would use: the window says it is
// previewing while it works and then does not call the project solved.
TEST_F(Window, ANodePreviewShowsTheNodesWithoutCallingTheProjectSolved) {
    start({example("simpleGravityWall.vireo")});
    auto* p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    QStringList shown;
    QObject::connect(static_cast<QMainWindow*>(window())->statusBar(), &QStatusBar::messageChanged,
                     [&shown](const QString& text) { shown << text; });
    form->previewNodesAction->trigger();
    ASSERT_TRUE(p->isLocked()) << "the nodes are shown in the locked project";
    EXPECT_TRUE(form->showNodesAction->isChecked());
    EXPECT_FALSE(form->showConnectionsAction->isEnabled());
    EXPECT_TRUE(shown.contains("Previewing nodes - please wait")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("Solved. You must click 'Unlock' before editing properties."))
        << shown.join('|').toStdString();
}

TEST_F(Window, AFailedSaveKeepsTheModifiedMark) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), copy));
    start({copy});
    form->modified(true);
    ASSERT_TRUE(form->isModified());

    // A folder that is a file: no user, root included, can write below it.
    QFile blocker(folder.filePath("notAFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto told = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    EXPECT_FALSE(form->saveProjectFile(folder.filePath("notAFolder/wall.vireo")));
    EXPECT_TRUE(*told) << "the failure is shown";
    EXPECT_TRUE(form->isModified()) << "closing still asks";

    EXPECT_TRUE(form->saveProjectFile(copy));
    EXPECT_FALSE(form->isModified());
}

TEST_F(Window, TheSolveTypeBoxChangesTheProjectInOneUndoStep) {
    start({example("simpleGravityWall.vireo")});
    ASSERT_NE(form->solveTypeBox, nullptr);
    auto* p = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->solveType(), ult::Project::FactorLoads);
    EXPECT_EQ(form->solveTypeBox->currentText(), "Factor Load(s)");
    const int before = kfx::ActionsStack::instance().undoCount();

    form->solveTypeBox->setCurrentIndex(form->solveTypeBox->findText("Factor Strength(s)"));
    EXPECT_EQ(dynamic_cast<ult::Project*>(form->project())->solveType(), ult::Project::FactorStrengths);
    const kfx::ActionsStack& stack = kfx::ActionsStack::instance();
    ASSERT_EQ(stack.undoCount(), before + 1);
    EXPECT_EQ(stack.undoText(stack.undoCount() - 1).toQString(),
              "Change solve type from Factor Load(s) to Factor Strength(s)");

    form->undo();
    auto* restored = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->solveType(), ult::Project::FactorLoads);
    EXPECT_EQ(form->solveTypeBox->currentText(), "Factor Load(s)") << "the box follows the project";
    EXPECT_EQ(kfx::ActionsStack::instance().undoCount(), before) << "putting the box back is no new step";
}

// The selector's wizard rows: each kind's wizard opens on the window's project; shown again with
// the earlier values it is the same wizard, shown afresh it is a new one, and a cancelled wizard
// brings the selector back.
TEST_F(Window, TheSelectorOpensEachKindsWizardAndKeepsItForItsValues) {
    start();
    for (int kind = 0; kind < 11; ++kind) {
        SCOPED_TRACE(kind);
        form->viewWizard(kind, false);
        auto* wizard = qobject_cast<vireo::Wizard*>(form->wizardOfKind(kind));
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(wizard->kind(), kind);
        EXPECT_EQ(wizard->windowTitle(), vireo::projectKindTitle(kind));
        wizard->hide();
    }
    QPointer<QWidget> first = form->wizardOfKind(4);
    form->viewWizard(4, true);
    EXPECT_EQ(form->wizardOfKind(4), first.data()) << "shown again with its values";
    form->viewWizard(4, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "shown afresh: the old wizard is gone";
    auto* wizard = qobject_cast<vireo::Wizard*>(form->wizardOfKind(4));
    ASSERT_NE(wizard, nullptr);
    wizard->cancel();
    ASSERT_NE(form->projectSelector(), nullptr);
    EXPECT_TRUE(form->projectSelector()->isVisible()) << "a cancelled wizard brings the selector back";
}

} // namespace
