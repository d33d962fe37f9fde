// The program's window as the program makes it: start-up with and without a file, closing, the
// solve and its states, saving, and the solve-type box.

#include "WindowFixture.h"
#include "common/SolveWait.h"

#include "common/FileDialogAnswer.h"
#include "common/TestSupport.h"
#include "eng/Load.h"
#include "eng/Zone.h"
#include "in2d/DesignFactors.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/ShownProject.h"
#include "lo/Project.h"
#include "lo/gui/BoundaryExplorer.h"
#include "lo/gui/DxfImportDlg.h"
#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/DiagnosticDialog.h"
#include "ovk/MessageDialog.h"
#include "ovk/NLSlider.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/SelectionFilterDialog.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"
#include "product/Project.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/ScenarioManager.h"
#include "product/gui/WaterExplorer.h"
#include "product/gui/Wizard.h"
#include "so/Project.h"
#include "ult/LoadCase.h"
#include "ult/Solver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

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

// The colour dialog that materials and regimes open offers the product's colours in place of the
// toolkit's: soil shades first, then greys from black to white and six strong colours.
TEST_F(Window, TheColourDialogOffersTheProductsStandardColours) {
    start();
    const struct {
        int index;
        QColor colour;
    } cases[] = {
        {0, QColor(230, 175, 170)}, {4, QColor(110, 128, 71)}, {35, QColor(95, 80, 105)},
        {36, QColor(0, 0, 0)},      {41, QColor(255, 255, 255)}, {47, QColor(128, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(QColorDialog::standardColor(c.index), c.colour);
    }
}

// Show Water Table with no water table drawn shows the tip on how to draw one and stays unchecked;
// once the tip's "Do not show this again" is ticked it is not shown again.
TEST_F(Window, ShowWaterTableWithoutAWaterTableTellsHowToDrawOne) {
    start();
    in2d::Settings& plane = in2d::Settings::layerSettings();
    plane.setShowWaterViewTip(true);
    QStringList tips;
    bool tickBox = false;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ovk::MessageDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        tips << dialog->windowTitle() + QLatin1Char('|') + dialog->text();
        dialog->checkBox->setChecked(tickBox);
        dialog->button1->click();
    });
    answering.start(10);
    for (const bool tick : {false, true, false}) {
        SCOPED_TRACE(tick);
        tickBox = tick;
        form->showWaterTableAction->trigger();
        EXPECT_FALSE(form->showWaterTableAction->isChecked());
    }
    answering.stop();
    ASSERT_EQ(tips.size(), 2) << tips.join("\n").toStdString();
    EXPECT_TRUE(tips[0].startsWith("Tip|No water table to show or hide! To draw a new water table click on"))
        << tips[0].toStdString();
    EXPECT_TRUE(tips[0].contains("href=\"sec:waterRegime\""));
    EXPECT_FALSE(plane.showWaterViewTip());
    plane.setShowWaterViewTip(true);
}

// Construction lines the user showed were hidden again by the next OK in the preferences or the
// next file opened: the toggle was set from the stored value and the new scene started from it.
// The choice holds for the run, as the grid's does, and the store keeps its own value.
TEST_F(Window, RegressionConstructionLinesShownStayShownAfterThePreferencesAndAFileOpened) {
    start();
    QAction* toggle = form->showConstructionLineAction;
    ASSERT_NE(toggle, nullptr);
    ASSERT_FALSE(toggle->isChecked());
    const auto shown = [this] {
        so::Project* root = so::Project::of(form->project());
        return root && root->constructionLinesShown();
    };
    const struct {
        bool checked;
        const char* step;
    } turns[] = {{true, "shown"}, {false, "hidden again"}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.step);
        toggle->trigger();
        QTest::qWait(50);
        ASSERT_EQ(toggle->isChecked(), turn.checked);
        EXPECT_EQ(shown(), turn.checked);
        form->restoreGridAndConstructionLines();
        QTest::qWait(50);
        EXPECT_EQ(toggle->isChecked(), turn.checked) << "after the preferences were applied";
        EXPECT_EQ(shown(), turn.checked) << "after the preferences were applied";
        ASSERT_TRUE(form->openProject(example("simpleGravityWall.vireo")));
        QTest::qWait(50);
        EXPECT_EQ(toggle->isChecked(), turn.checked) << "in the file opened";
        EXPECT_EQ(shown(), turn.checked) << "in the file opened";
    }
    EXPECT_FALSE(kfx::Settings::qSettings().contains(kfx::Settings::key("showConstructionLines")))
        << "nothing is written";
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

// The drawing of a solved project with water, as the program exports it with its mechanism
// (layers "Model", "Slip-lines", "Nodes" and "Water table"), imported by File > Import >
// Geometry: the options leave the slip-lines out and say so, the water table becomes the
// project's, and the import is one step that Undo takes back to the project as it was, byte for
// byte. Before, the slip-lines became dozens of solids, the water line cut the soil, the title
// stayed unmarked and Undo stayed grey.
TEST_F(Window, ADrawingOfASolvedProjectImportsAsItsModelAndWaterTableInOneUndoStep) {
    start();
    QTemporaryDir folder;
    const auto saved = [this, &folder](const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(form->project()->save(file, false));
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return read.readAll();
    };
    const QByteArray before = saved("before.vireo");
    const int steps = kfx::shownHistory().undoCount();
    EXPECT_FALSE(form->undoAction->isEnabled());

    QStringList checked, unchecked;
    QString notes;
    int optionDialogs = 0;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            vireo::test::typeNameAndAccept(
                files, QFileInfo(vireo::test::dataPath("drawings/solved-with-water.dxf")).absoluteFilePath());
        } else if (auto* options = qobject_cast<lo::DxfImportDlg*>(modal)) {
            ++optionDialogs;
            for (int row = 0; row < options->layerList()->count(); ++row) {
                QListWidgetItem* item = options->layerList()->item(row);
                (item->checkState() == Qt::Checked ? checked : unchecked) << item->text();
            }
            notes = options->layerNotesLabel()->isVisible() ? options->layerNotesLabel()->text() : QString();
            QTest::mouseClick(options->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << " "
                          << dialog->windowTitle().toStdString();
            dialog->accept();
        }
    });
    answering.start(10);
    window()->show();
    form->dxfImportAction->trigger();
    answering.stop();

    ASSERT_EQ(optionDialogs, 1);
    EXPECT_EQ(checked, (QStringList{"Model", "Water table"}));
    EXPECT_EQ(unchecked, (QStringList{"Slip-lines"})) << "the nodes are circles, which no import reads";
    EXPECT_TRUE(notes.contains("\"Slip-lines\": it holds the mechanism of a solved project"))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains("\"Water table\": it becomes the project's water table"))
        << notes.toStdString();

    auto* project = vireo::Form::productProject();
    ASSERT_NE(project, nullptr);
    int solids = 0;
    for (eng::Zone* zone : project->zones())
        solids += zone->is2D() ? 1 : 0;
    EXPECT_EQ(solids, 2) << "the weak layer and the soil under it, and no solid of a slip-line";
    ASSERT_NE(project->waterTable(), nullptr);
    EXPECT_EQ(project->waterTable()->userPointCount(), 3);

    EXPECT_EQ(kfx::shownHistory().undoCount(), steps + 1) << "one step";
    EXPECT_TRUE(form->undoAction->isEnabled());
    EXPECT_TRUE(window()->isWindowModified());
    EXPECT_TRUE(form->isModified());

    form->undoAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(kfx::shownHistory().undoCount(), steps);
    EXPECT_TRUE(saved("undone.vireo") == before) << "Undo gives the project back as it was";
    form->redoAction->trigger();
    QApplication::processEvents();
    ASSERT_NE(vireo::Form::productProject()->waterTable(), nullptr);
    EXPECT_EQ(vireo::Form::productProject()->waterTable()->userPointCount(), 3);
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
         {"Object ID", "Material", "Adequacy", "Loading Type"},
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
        // The IDs ("External Boundary B12") read whole, not cut to "External Bou...".
        ovk::TreeView* view = c.explorer->treeView();
        const QFontMetrics metrics(view->font());
        for (const QModelIndex& name : model->columnIndexes(0)) {
            if (dynamic_cast<eng::Zone*>(model->node(name)->object())) {
                EXPECT_GT(view->visualRect(name).width(),
                          metrics.horizontalAdvance(model->data(name).toString()))
                    << model->data(name).toString().toStdString();
            }
        }
    }
    // Each solid's materials, by name, beside its ID; a solid without one shows "-".
    ovk::TreeModel* model = form->solidExplorer()->treeView()->treeModel();
    int materialColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == "Material")
            materialColumn = column;
    ASSERT_EQ(materialColumn, 1) << "right after the ID";
    int named = 0;
    for (const QModelIndex& name : model->columnIndexes(0))
        if (auto* zone = dynamic_cast<eng::Zone*>(model->node(name)->object())) {
            QStringList materials;
            for (int i = 0; i < zone->numberOfListedMaterials(); ++i)
                materials << zone->listedMaterialAt(i)->name();
            named += materials.isEmpty() ? 0 : 1;
            EXPECT_EQ(model->data(name.siblingAtColumn(materialColumn)).toString(),
                      materials.isEmpty() ? QStringLiteral("-") : materials.join(", "));
        }
    EXPECT_GT(named, 1) << "the wall and the soil";
}

// A user's own width for the ID column stays when the table is filled again.
TEST_F(Window, TheZoneTablesKeepAnIdWidthTheUserGave) {
    start({example("simpleGravityWall.vireo")});
    lo::BoundaryExplorer* boundaries = form->boundaryExplorer();
    boundaries->show();
    boundaries->raise();
    QApplication::processEvents();
    boundaries->update();
    ovk::TreeView* view = boundaries->treeView();
    const int fitted = view->columnWidth(0);
    view->header()->resizeSection(0, fitted + 40);
    boundaries->update();
    EXPECT_EQ(view->columnWidth(0), fitted + 40);
}

// "10" typed into a boundary's Loading cell vanished without a word. The column lists the names
// of the boundary's loads and takes no value: the cell says so and where a load is given instead,
// and nothing changes.
TEST_F(Window, ANumberTypedIntoABoundarysLoadingCellIsRefusedWithWhereLoadsAreGiven) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("constructedSlope.vireo"));
    ASSERT_TRUE(QFile::copy(example("constructedSlope.vireo"), file));
    start({file});
    window()->show();
    lo::BoundaryExplorer* explorer = form->boundaryExplorer();
    explorer->show();
    QApplication::processEvents();
    ovk::TreeView* view = explorer->treeView();
    ovk::TreeModel* model = view->treeModel();
    int loadingColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == "Loading")
            loadingColumn = column;
    ASSERT_GE(loadingColumn, 0);
    // The loaded boundary: its Variable load presses with 1 kPa.
    QModelIndex cell;
    eng::Zone* loaded = nullptr;
    for (const QModelIndex& name : model->columnIndexes(0))
        if (auto* zone = dynamic_cast<eng::Zone*>(model->node(name)->object());
            zone && model->data(name.siblingAtColumn(loadingColumn)).toString() == "Variable") {
            loaded = zone;
            cell = name.siblingAtColumn(loadingColumn);
        }
    ASSERT_NE(loaded, nullptr);
    const auto forces = [loaded] {
        std::vector<double> f;
        for (int i = 0; i < loaded->numberOfLoads(); ++i)
            f.push_back(loaded->loadAt(static_cast<unsigned>(i))->FY());
        return f;
    };
    const std::vector<double> before = forces();
    const int steps = kfx::shownHistory().undoCount();

    const struct {
        const char* column;
        const char* typed;
        const char* says;
    } cases[] = {
        {"Loading", "10",
         "\"Loading\" lists the names of the loads acting on this boundary and takes no value. To load the "
         "boundary, select it and give one of its \"Loads\" (\"Permanent\" or \"Variable\") a value in the "
         "Property Editor."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        int column = -1;
        for (int k = 0; k < model->columnCount(); ++k)
            if (model->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString() == c.column && k != 0)
                column = k;
        ASSERT_GE(column, 0);
        const QModelIndex typedInto = cell.siblingAtColumn(column);
        const QString shown = model->data(typedInto).toString();
        QString said;
        const auto answered = answerNextModal([&said](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                said = box->text();
            static_cast<QDialog*>(modal)->accept();
        });
        // Typed as a user types: the cell opened, its text replaced, Return.
        view->setCurrentIndex(typedInto);
        view->edit(typedInto);
        QApplication::processEvents();
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << "the cell opens for typing";
        line->selectAll();
        QTest::keyClicks(line, QString::fromLatin1(c.typed));
        QTest::keyClick(line, Qt::Key_Return);
        for (int i = 0; i < 100 && !*answered; ++i)
            QTest::qWait(10);
        ASSERT_TRUE(*answered) << "the refusal is shown";
        EXPECT_EQ(said, QString::fromLatin1(c.says));
        EXPECT_EQ(model->data(typedInto).toString(), shown);
    }
    EXPECT_EQ(forces(), before);
    EXPECT_EQ(kfx::shownHistory().undoCount(), steps);
    EXPECT_FALSE(window()->isWindowModified());
}

TEST_F(Window, EachKindOfZoneIsSelectableApartAndTheExplorersIgnoreWhatTheFormPushes) {
    start({example("simpleGravityWall.vireo")});
    kfx::Selection& selection = kfx::shownSelection();
    QStringList kinds;
    for (const kfx::Selection::TypeFilter& entry : selection.typeFilter())
        kinds << entry.identity.name().toQString();
    EXPECT_EQ(kinds, (QStringList{"Vertex", "Solid", "Boundary", "Load"}));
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

// The cut with a footing whose load was left "Neutral", solved with a design-code scenario: the
// scenario passed with the load unfactored, and the window said nothing at its default message
// level. Before the solve the diagnostics show, as a warning, the scenario and the boundary whose
// load it leaves unfactored; Cancel leaves the model unsolved.
TEST_F(Window, RegressionTheWindowWarnsBeforeTheSolveOfANeutralLoadInAFactoredScenario) {
    start({vireo::test::dataPath("model/cut-neutral-footing.vireo")});
    auto* p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    QStringList warnings;
    const auto shown = answerNextModal([&warnings](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::DiagnosticDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        QTreeWidgetItem* row = dialog->warningRow();
        for (int i = 0; i < row->childCount(); ++i)
            if (auto* label = qobject_cast<QLabel*>(dialog->tree()->itemWidget(row->child(i), 0)))
                warnings << label->text();
        dialog->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    form->solve();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    QCoreApplication::processEvents();
    ASSERT_TRUE(*shown) << "the diagnostics are shown before the solve";
    *shown = true;
    const QString all = warnings.join('\n');
    EXPECT_TRUE(all.contains("Scenario 2 (EC7 DA1/2) applies partial factors to loads")) << all.toStdString();
    EXPECT_TRUE(all.contains("takes no partial factor")) << all.toStdString();
    EXPECT_FALSE(p->isLocked()) << "Cancel leaves the model unsolved";
}

TEST_F(Window, SolvingShowsTheMechanismAndALockedProjectIgnoresSolve) {
    start({example("simpleGravityWall.vireo")});
    auto* p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    form->solve();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    // The window shows the solved copy; the model as drawn waits, unsolved, for the unlock.
    lo::Project* drawn = p;
    p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, drawn);
    EXPECT_FALSE(drawn->isLocked());
    ASSERT_TRUE(p->isLocked()) << "the solve ended with its solution shown";
    EXPECT_TRUE(form->isSolved());
    EXPECT_TRUE(form->showConnectionsAction->isEnabled() && form->showConnectionsAction->isChecked());
    EXPECT_TRUE(form->showDiagramsAction->isEnabled());
    EXPECT_FALSE(form->showNodesAction->isChecked()) << "the nodes are hidden once the mechanism shows";
    EXPECT_TRUE(form->reportAction->isEnabled());
    EXPECT_TRUE(form->unlockAction->isEnabled());
    EXPECT_FALSE(form->projectDetailsAction == nullptr);

    // Solve again on the locked project: nothing is asked and nothing runs.
    const int state = p->solver().state();
    const auto asked = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    form->solve();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    QCoreApplication::processEvents();
    EXPECT_FALSE(*asked);
    *asked = true; // no later window is answered by it
    EXPECT_TRUE(p->isLocked());
    EXPECT_EQ(p->solver().state(), state);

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
    EXPECT_EQ(form->project(), drawn) << "the unlock shows the model as drawn";
    p = drawn;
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
    // The count of the nodes shown stays in the status bar (it was shown nowhere).
    const QString count = static_cast<QMainWindow*>(window())->statusBar()->currentMessage();
    const QRegularExpressionMatch nodes = QRegularExpression("^Preview: (\\d+) nodes\\.$").match(count);
    ASSERT_TRUE(nodes.hasMatch()) << count.toStdString();
    EXPECT_GT(nodes.captured(1).toInt(), 0);
}

// A node preview locks the project without solving it; Solve (the button or F5) did nothing then,
// and said nothing, until the user unlocked by hand. The preview of a file just opened showed 65
// nodes where the solve used 151: the zones' neighbours were not brought up to date for it.
TEST_F(Window, SolveAfterANodePreviewSolves) {
    start({example("simpleGravityWall.vireo")});
    auto* p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    p->setRefinement(150);
    form->previewNodesAction->trigger();
    ASSERT_TRUE(p->isLocked());
    const QString preview = static_cast<QMainWindow*>(window())->statusBar()->currentMessage();
    ASSERT_TRUE(form->solveAction->isEnabled()) << "the preview leaves Solve offered";
    QTest::qWait(400); // the button takes Solve again a moment after the preview
    const auto asked = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    QCoreApplication::processEvents();
    EXPECT_FALSE(*asked) << "a preview has no solution to lose: nothing is asked";
    *asked = true;
    // The window shows the solved copy of the model the preview was unlocked back to.
    EXPECT_FALSE(p->isLocked());
    p = dynamic_cast<lo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isLocked());
    EXPECT_TRUE(form->isSolved());
    EXPECT_TRUE(form->reportAction->isEnabled());
    const auto* current = p->currentLoadCase();
    ASSERT_NE(current, nullptr);
    EXPECT_GT(current->solvedValue(), 0.0) << "the scenario was solved";
    int solvedNodes = 0;
    for (kfx::Part* part : p->parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            solvedNodes += zone->numberOfNodes();
    EXPECT_EQ(preview, QString("Preview: %1 nodes.").arg(solvedNodes))
        << "the preview shows the nodes the solve then used";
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
    const int before = kfx::shownHistory().undoCount();

    form->solveTypeBox->setCurrentIndex(form->solveTypeBox->findText("Factor Strength(s)"));
    EXPECT_EQ(dynamic_cast<ult::Project*>(form->project())->solveType(), ult::Project::FactorStrengths);
    const kfx::ActionsStack& stack = kfx::shownHistory();
    ASSERT_EQ(stack.undoCount(), before + 1);
    EXPECT_EQ(stack.undoText(stack.undoCount() - 1).toQString(),
              "Change solve type from Factor Load(s) to Factor Strength(s)");

    form->undo();
    auto* restored = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->solveType(), ult::Project::FactorLoads);
    EXPECT_EQ(form->solveTypeBox->currentText(), "Factor Load(s)") << "the box follows the project";
    EXPECT_EQ(kfx::shownHistory().undoCount(), before) << "putting the box back is no new step";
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

namespace {

QStringList scenarioNames(kfx::Project* project) {
    QStringList names;
    auto* p = dynamic_cast<vireo::Project*>(project);
    for (int k = 1; p && k <= p->loadCaseCount(); ++k) {
        auto* s = dynamic_cast<in2d::Scenario*>(p->loadCase(static_cast<unsigned>(k)));
        names << (s && s->designFactors() ? s->name() + ":" + s->designFactors()->name() : QString("-"));
    }
    return names;
}

} // namespace

// The scenario manager of a project a wizard built is that wizard's scenarios page shown alone,
// beside the window: OK writes it as one undo step and the window follows; cancelling it is no
// cancelled wizard. The wizard shown again is whole, and a project opened from a file has no
// wizard, so the manager is the dialog again.
TEST_F(Window, TheScenarioManagerOfAWizardsProjectIsItsScenariosPageAlone) {
    start();
    kfx::Settings::instance()->setShowTip(false);
    form->viewProjectSelectorDialog();
    ASSERT_NE(form->projectSelector(), nullptr);
    form->projectSelector()->hide();
    form->viewWizard(7, false);
    auto* wizard = form->currentWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->finish();
    ASSERT_TRUE(wizard->built());
    ASSERT_FALSE(wizard->isVisible());
    const QStringList built = scenarioNames(form->project());
    ASSERT_EQ(built, QStringList{"Scenario 1:Unity"});
    const int steps = kfx::shownHistory().undoCount();

    form->viewScenarioManager();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->isModal()) << "nothing behind it is edited meanwhile";
    EXPECT_EQ(wizard->windowTitle(), "Scenario Manager");
    EXPECT_EQ(wizard->size(), QSize(550, 480));
    EXPECT_FALSE(wizard->listGlobalOptions->isVisible());
    EXPECT_TRUE(wizard->buttonOk->isVisible());
    EXPECT_FALSE(wizard->buttonFinish->isVisible());
    auto* page = dynamic_cast<vireo::ScenarioManager*>(wizard->page(vireo::Wizard::ScenariosPage));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wizard->stackedWidgetGlobalOptions->currentIndex(), vireo::Wizard::ScenariosPage);
    page->form().multipleScenariosRadioButton->setChecked(true);
    for (const auto& [column, set] : {std::pair{1, "EC7 DA1/1"}, std::pair{2, "EC7 DA1/2"}}) {
        QComboBox* combo = page->selector(column);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(set));
    }
    wizard->buttonOk->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(scenarioNames(form->project()), (QStringList{"Scenario 1:EC7 DA1/1", "Scenario 2:EC7 DA1/2"}));
    EXPECT_EQ(form->loadCaseSpin()->maximum(), 2) << "the window follows the new scenarios";
    ASSERT_EQ(kfx::shownHistory().undoCount(), steps + 1);
    EXPECT_EQ(kfx::shownHistory().undoText(0).toQString(), "Edits in Scenario Manager");
    kfx::shownHistory().undo();
    EXPECT_EQ(scenarioNames(form->project()), built);

    // Cancelled alone: nothing written, no undo bracket left open, no selector.
    form->viewScenarioManager();
    ASSERT_TRUE(wizard->isVisible());
    wizard->cancel();
    EXPECT_FALSE(vireo::ScenarioManager::recordUndo());
    EXPECT_FALSE(form->projectSelector()->isVisible());

    // Shown again with its values the wizard is whole, and cancelling it brings the selector.
    form->viewWizard(7, true);
    EXPECT_EQ(wizard->windowTitle(), vireo::projectKindTitle(7));
    EXPECT_TRUE(wizard->listGlobalOptions->isVisible());
    wizard->cancel();
    EXPECT_TRUE(form->projectSelector()->isVisible());
    form->projectSelector()->hide();

    ASSERT_TRUE(form->openProject(example("simpleGravityWall.vireo")));
    EXPECT_EQ(form->currentWizard(), nullptr);
    const auto shown = answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    form->viewScenarioManager();
    EXPECT_TRUE(*shown) << "the modal dialog";
    EXPECT_FALSE(wizard->isVisible());
}

namespace {

int zonesOf(kfx::Project* project) {
    int zones = 0;
    for (kfx::Part* part : project ? project->parts.elements() : std::vector<kfx::Part*>{})
        zones += dynamic_cast<eng::Zone*>(part) != nullptr;
    return zones;
}

} // namespace

// A run that ended without saving left its work; the next start names a file. Yes brings the
// rescued work back under a fresh name, marked unsaved, and the named file does not replace it;
// No opens the named file. The rescued copy stays until the run ends normally.
TEST_F(Window, RescuedWorkOpensInPlaceOfTheNamedFileOnlyWhenAccepted) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString named = folder.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), named));
    int rescuedZones = 0;
    int namedZones = 0;
    {
        start({example("trenchedPipe.vireo")});
        rescuedZones = zonesOf(form->project());
        TearDown();
        start({named});
        namedZones = zonesOf(form->project());
        TearDown();
    }
    ASSERT_NE(rescuedZones, namedZones) << "the two files must be told apart";

    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "Yes" : "No");
        QString copy;
        const auto leftBehind = [&] {
            kfx::Settings* settings = kfx::Settings::instance();
            ASSERT_NE(settings, nullptr);
            settings->setIsNormalClose(false);
            settings->setMostRecentSaveTime(QDateTime::fromSecsSinceEpoch(1, Qt::UTC));
            const QString left = QDir(app->userDataPath()).filePath("undo1000");
            ASSERT_TRUE(QDir().mkpath(left));
            ASSERT_TRUE(QFile::copy(example("trenchedPipe.vireo"), left + "/recovery.bak"));
            copy = QDir(app->userDataPath()).filePath("recover_undo1000");
        };
        const auto asked = answerNextModal([accept](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().contains("Do you want to recover your previous work?"));
            box->button(accept ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        start({named}, leftBehind);
        EXPECT_TRUE(*asked);
        ASSERT_NE(form->project(), nullptr);
        EXPECT_TRUE(QFileInfo::exists(copy)) << "kept until the run ends normally";
        if (accept) {
            EXPECT_EQ(zonesOf(form->project()), rescuedZones);
            EXPECT_NE(QFileInfo(form->fileName()).fileName(), "wall.vireo");
            EXPECT_TRUE(form->fileName().endsWith(".vireo")) << form->fileName().toStdString();
            EXPECT_FALSE(QFileInfo::exists(form->fileName())) << "a fresh name, never the rescued copy";
            EXPECT_TRUE(form->isModified()) << "closing asks before the rescued work is dropped";
            EXPECT_FALSE(kfx::RecentFiles().files().join('\n').contains("recover_"));
            // The first save asks where the rescued work goes (it was written under its made-up
            // name into whatever folder a file dialog last showed).
            bool where = false;
            const auto chosen = answerNextModal([&where](QWidget* modal) {
                where = qobject_cast<QFileDialog*>(modal) != nullptr;
                static_cast<QDialog*>(modal)->reject();
            });
            form->saveProject();
            EXPECT_TRUE(*chosen && where) << "Save asks for a name";
            EXPECT_FALSE(QFileInfo::exists(form->fileName()));
            EXPECT_TRUE(form->isModified());
        } else {
            EXPECT_EQ(zonesOf(form->project()), namedZones);
            EXPECT_EQ(QFileInfo(form->fileName()).fileName(), "wall.vireo");
            EXPECT_FALSE(form->isModified());
        }
        TearDown();
    }
}

// Rescued work came back as "Project1.vireo", its file forgotten, and the recovery question's
// default button was No: a reflexive Enter threw the rescued work away. The auto-save records the
// file the project was worked on as; Enter recovers the work under that name, and Save writes it
// back there without asking. A project whose file is gone comes back under a fresh name.
TEST_F(Window, RescuedWorkComesBackUnderItsOwnFileAndEnterRecoversIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString own = folder.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), own));
    int rescuedZones = 0;
    int ownZones = 0;
    const QString record = folder.filePath("recorded.name");
    {
        start({example("trenchedPipe.vireo")});
        rescuedZones = zonesOf(form->project());
        TearDown();
        // The run that ends abnormally: it works on its own file and auto-saves.
        start({own});
        ownZones = zonesOf(form->project());
        ASSERT_TRUE(kfx::Application::instance()->recoveryFile().autoSave());
        const QString undo = kfx::shownHistory().undoFolder();
        ASSERT_TRUE(QFile::copy(undo + "/recovery.name", record)) << "the auto-save names its file";
        TearDown();
    }
    ASSERT_NE(rescuedZones, ownZones) << "the two files must be told apart";

    for (const bool fileGone : {false, true}) {
        SCOPED_TRACE(fileGone ? "the project's file is gone" : "the project's file is there");
        const auto leftBehind = [&] {
            kfx::Settings* settings = kfx::Settings::instance();
            ASSERT_NE(settings, nullptr);
            settings->setIsNormalClose(false);
            settings->setMostRecentSaveTime(QDateTime::fromSecsSinceEpoch(1, Qt::UTC));
            const QString left = QDir(app->userDataPath()).filePath("undo1000");
            ASSERT_TRUE(QDir().mkpath(left));
            // Newer work than the file holds: the pipe stands for the edits made since.
            ASSERT_TRUE(QFile::copy(example("trenchedPipe.vireo"), left + "/recovery.bak"));
            ASSERT_TRUE(QFile::copy(record, left + "/recovery.name"));
            if (fileGone) {
                ASSERT_TRUE(QFile::rename(own, own + ".moved"));
            }
        };
        bool yesIsDefault = false;
        const auto asked = answerNextModal([&yesIsDefault](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().contains("Do you want to recover your previous work?"));
            yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            QTest::keyClick(box, Qt::Key_Return);
        });
        start({}, leftBehind);
        EXPECT_TRUE(*asked);
        EXPECT_TRUE(yesIsDefault);
        ASSERT_NE(form->project(), nullptr);
        EXPECT_EQ(zonesOf(form->project()), rescuedZones) << "Enter recovers the rescued work";
        EXPECT_TRUE(form->isModified());
        if (!fileGone) {
            EXPECT_EQ(form->fileName(), own);
            EXPECT_TRUE(window()->windowTitle().contains("wall.vireo"))
                << window()->windowTitle().toStdString();
            bool dialog = false;
            const auto any = answerNextModal([&dialog](QWidget* modal) {
                dialog = true;
                static_cast<QDialog*>(modal)->reject();
            });
            form->saveProject();
            QCoreApplication::processEvents();
            *any = true;
            EXPECT_FALSE(dialog) << "Save writes the project's own file";
            EXPECT_FALSE(form->isModified());
            TearDown();
            start({own});
            EXPECT_EQ(zonesOf(form->project()), rescuedZones) << "the rescued work is in the file";
        } else {
            EXPECT_NE(QFileInfo(form->fileName()).fileName(), "wall.vireo");
            EXPECT_FALSE(QFileInfo::exists(form->fileName())) << "a fresh name";
        }
        TearDown();
    }
}

// A project opened by a relative name from the command line stood twice in the recent list once
// it was saved, and Save As opened in the working-files folder under Documents. The list holds
// the file once, by its full path, and Save As starts in the project's folder; a project never
// saved starts where it did.
TEST_F(Window, SaveAsStartsInTheProjectsFolderAndTheRecentListHoldsEachFileOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(QFileInfo(folder.path()).canonicalFilePath());
    const QString wall = here.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), wall));

    // Answers the next file dialog: where it opened, then the type and name given (none cancels).
    const auto saveDialog = [](QString& shown, const QString& name) {
        return answerNextModal([&shown, name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
            if (name.isEmpty())
                dialog->reject();
            else
                EXPECT_TRUE(vireo::test::chooseTypeAndName(
                    dialog, kfx::Application::displayName() + QStringLiteral(" files"), name));
        });
    };

    start();
    QString shown;
    const QString home = QFileInfo(kfx::Settings::instance()->homePath()).canonicalFilePath();
    ASSERT_FALSE(home.isEmpty());
    ASSERT_NE(home, here.path());
    auto answered = saveDialog(shown, QString());
    form->saveAsAction->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(shown, home) << "a new project starts in the working-files folder";
    TearDown();

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here.path()));
    start({"wall.vireo"});
    QDir::setCurrent(before);
    EXPECT_EQ(form->fileName(), wall);
    EXPECT_EQ(kfx::RecentFiles().files(), QStringList{wall});
    form->saveAction->trigger();
    EXPECT_EQ(kfx::RecentFiles().files(), QStringList{wall});
    EXPECT_EQ(form->recentFileActions[0]->data().toString(), wall);
    EXPECT_FALSE(form->recentFileActions[1]->isVisible());

    answered = saveDialog(shown, "copy");
    form->saveAsAction->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(shown, here.path());
    const QString copy = here.filePath("copy.vireo");
    EXPECT_EQ(form->fileName(), copy);
    EXPECT_EQ(kfx::RecentFiles().files(), (QStringList{copy, wall}));
    EXPECT_EQ(here.entryList(QDir::Files), (QStringList{"copy.vireo", "wall.vireo"}));
}

// File > Open closed the project before a file was chosen: Cancel, or a file that did not open,
// left an empty unnamed project (the property editor on one project, the explorer on another).
// The open project stays until another has opened; a file holding properties this version does
// not know opens with a warning that says so. A file holding a value out of its range (an angle of
// friction of 95 degrees, once taken as 0) is refused with the object, the attribute and the value.
TEST_F(Window, FileOpenKeepsTheProjectUntilAnotherHasOpened) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString wall = folder.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), wall));
    const QString damaged = folder.filePath("damaged.vireo");
    const QString outOfRange = folder.filePath("phi95.vireo");
    const QString newer = folder.filePath("newer.vireo");
    {
        QFile bad(damaged);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("<vireo><kfx_Project");
        QFile source(example("simpleGravityWall.vireo"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString shipped = QString::fromUtf8(source.readAll());
        QString text = shipped;
        ASSERT_TRUE(text.contains(" x=\"0.5\" y=\"1\"/>"));
        text.replace(" x=\"0.5\" y=\"1\"/>", " x=\"0.5\" y=\"1\" roughness=\"3\"/>");
        QFile written(newer);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(text.toUtf8());
        text = shipped;
        ASSERT_TRUE(text.contains("drainedPhi=\"25\""));
        text.replace("drainedPhi=\"25\"", "drainedPhi=\"95\"");
        QFile refused(outOfRange);
        ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
        refused.write(text.toUtf8());
    }
    start({wall});
    kfx::Project* open = form->project();
    const int zones = zonesOf(open);
    ASSERT_GT(zones, 0);

    // Answers the file dialog with a name (none cancels it) and every message box with No or its
    // default, keeping their texts.
    QStringList boxes;
    QString chosen;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (chosen.isEmpty()) {
                dialog->reject();
            } else {
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(chosen);
                static_cast<QDialog*>(dialog)->accept();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->accept();
        }
    });
    answering.start(20);

    for (const QString& file : {QString(), damaged, outOfRange}) {
        SCOPED_TRACE(file.isEmpty() ? "cancelled" : QFileInfo(file).fileName().toStdString());
        chosen = file;
        boxes.clear();
        static_cast<ovk::Form*>(form.get())->openProject();
        EXPECT_EQ(form->project(), open) << "the open project stays";
        EXPECT_EQ(zonesOf(form->project()), zones);
        EXPECT_EQ(QFileInfo(form->fileName()).fileName(), "wall.vireo");
        EXPECT_TRUE(window()->windowTitle().startsWith("wall.vireo"))
            << window()->windowTitle().toStdString();
        EXPECT_EQ(boxes.isEmpty(), file.isEmpty()) << boxes.join('|').toStdString();
        if (file == outOfRange) {
            // The refusal with its reason, then the window's own word on a file that did not open.
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_TRUE(
                boxes.front().startsWith("The file " + outOfRange.toHtmlEscaped() + " could not be opened"))
                << boxes.front().toStdString();
            EXPECT_TRUE(boxes.front().contains("in2d::MaterialMohrCoulomb"));
            EXPECT_TRUE(boxes.front().contains("the value &quot;95&quot; of drainedPhi is refused"))
                << boxes.front().toStdString();
        }
    }

    chosen = newer;
    boxes.clear();
    static_cast<ovk::Form*>(form.get())->openProject();
    EXPECT_NE(form->project(), open);
    EXPECT_EQ(QFileInfo(form->fileName()).fileName(), "newer.vireo");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith("The file being opened contains some properties which could not be "
                                         "recognized."))
        << boxes.front().toStdString();

    // A modified project is asked about once when another replaces it (answered No, it was
    // asked twice).
    form->project()->setModified(true);
    boxes.clear();
    chosen.clear();
    EXPECT_TRUE(form->closeProject());
    answering.stop();
    EXPECT_EQ(boxes, QStringList{"Do you want to save the current file?"});
}

// Materials and water regimes are given to zones by dragging their icons onto the model: the
// window's explorers let their objects be dragged, and a press and a few moves on a material's
// icon start a drag of the explorer format that the model's central widget takes.
TEST_F(Window, AMaterialIconPressedAndMovedStartsAnExplorerDrag) {
    start({example("simpleGravityWall.vireo")});
    for (ovk::ProjectExplorer* explorer : std::initializer_list<ovk::ProjectExplorer*>{
             form->physicalDefinitionExplorer(), form->waterExplorer()}) {
        ASSERT_NE(explorer, nullptr);
        ASSERT_NE(explorer->objectsViewer(), nullptr);
        SCOPED_TRACE(explorer->objectName().toStdString());
        for (ovk::ObjectsListView* view :
             {explorer->objectsViewer()->iconsView(), explorer->objectsViewer()->thumbnailsView()}) {
            EXPECT_TRUE(view->isObjectsDragEnabled());
            EXPECT_TRUE(view->dragEnabled());
        }
    }

    ovk::ProjectExplorer* materials = form->physicalDefinitionExplorer();
    materials->show();
    materials->raise();
    ovk::ObjectsListView* view = materials->objectsViewer()->currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->model(), nullptr);
    ASSERT_GT(view->model()->rowCount(), 0);
    view->doItemsLayout();
    QCoreApplication::processEvents();
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    ASSERT_TRUE(view->viewport()->rect().contains(at));
    const auto mouse = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, pos, view->viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
        mouse(QEvent::MouseMove, at + QPoint(4 * step, 4 * step), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at + QPoint(24, 24), Qt::LeftButton, Qt::NoButton);
    auto* drag = view->findChild<QDrag*>();
    ASSERT_NE(drag, nullptr) << "no drag started";
    ASSERT_NE(drag->mimeData(), nullptr);
    EXPECT_TRUE(drag->mimeData()->hasFormat("image/x-explorer-image"));
    EXPECT_FALSE(ovk::ObjectsModel::draggedRecords(*drag->mimeData()).empty());
}

// Ctrl+S saves right after a dialog of the window closed: the dialog hands the keyboard back to
// the window (without a window manager nobody else does), whichever dialog it was.
TEST_F(Window, CtrlSSavesRightAfterADialogOfTheWindowClosed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), copy));
    start({copy});
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    // A user answers a dialog that has the keyboard.
    const auto answerActive = [](std::function<void(QWidget*)> answer) {
        return answerNextModal([answer](QWidget* modal) {
            for (int wait = 0; wait < 100 && QGuiApplication::focusWindow() != modal->windowHandle(); ++wait)
                QTest::qWait(10);
            EXPECT_EQ(QGuiApplication::focusWindow(), modal->windowHandle()) << "the dialog has the keyboard";
            answer(modal);
        });
    };
    const struct {
        const char* name;
        std::function<void()> run;
    } dialogs[] = {
        {"scenario manager, OK",
         [&] {
             const auto ok = answerActive([](QWidget* modal) {
                 auto* buttons = modal->findChild<QDialogButtonBox*>();
                 ASSERT_NE(buttons, nullptr);
                 buttons->button(QDialogButtonBox::Ok)->click();
             });
             form->viewScenarioManager();
             EXPECT_TRUE(*ok);
         }},
        {"scenario manager, Cancel",
         [&] {
             const auto cancel = answerActive([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
             form->viewScenarioManager();
             EXPECT_TRUE(*cancel);
         }},
        {"message box",
         [&] {
             const auto answered =
                 answerActive([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
             kfx::Application::instance()->messageBox("A note.", kfx::InformationMessage, kfx::OkButton);
             EXPECT_TRUE(*answered);
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        form->modified(true);
        d.run();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window(), 1000)) << "the window has the keyboard again";
        QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(form->isModified()) << "Ctrl+S saved";
    }
}
