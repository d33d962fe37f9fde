// The main form: facade, start-up state, menus and tool bars, recent files, solved state,
// magnification and animation, the solve button, scenario tabs and the file commands.

#include "FormFixture.h"

#include "common/SolveWait.h"

#include "common/FileDialogAnswer.h"

#include "ovk/ReportViewWindow.h"

#include "kfx/app/RecentFiles.h"
#include "kfx/app/ShownProject.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/Calculator.h"
#include "ovk/FileDialog.h"
#include "ovk/FormViewer.h"
#include "ovk/MainWidget.h"
#include "ovk/NLSlider.h"
#include "ovk/Preferences.h"
#include "ovk/ScenarioTabs.h"
#include "ovk/SelectionFilterDialog.h"
#include "ovk/TestInformation.h"
#include "ovk/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>

namespace {

using ovktest::FormTest;

QStringList menuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions())
        if (action->menu())
            titles << action->menu()->title();
    return titles;
}

/// Chooses a file in the file dialog that opens next: the name and the filter entry.
std::shared_ptr<bool> chooseFile(const QString& path, const QString& filter = QString()) {
    return ovktest::answerNextModal([path, filter](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        EXPECT_TRUE(vireo::test::typeNameAndAccept(dialog, path)) << path.toStdString();
    });
}

TEST(BaseForm, TitleFileNameAndShortenedPaths) {
    ovk::BaseForm facade;
    facade.setTitle("Analysis");
    EXPECT_EQ(facade.mainWindow->windowTitle(), "Problem1.non - Analysis");
    facade.modified(true);
    EXPECT_FALSE(facade.isModified()) << "no mark without a file name";
    facade.setFileName("/data/b.vireo");
    EXPECT_EQ(facade.mainWindow->windowTitle(), "b.vireo - Analysis[*]");
    facade.modified(true);
    EXPECT_TRUE(facade.isModified());

    const struct {
        const char* path;
        const char* shown;
    } paths[] = {
        {"C:/Users/engineer/Documents/Projects/Bridge/retaining wall.vireo",
         "C:/Users/engineer/.../retaining wall.vireo"},
        {"C:/Projects/a very long file name for a retaining wall model.vireo",
         "C:/.../a very long file name for a retainin..."},
        {"/home/engineer/projects/wall/slope40.vi", "/home/engineer/projects/wall/slope40.vi"},
        {"/home/engineer/projects/wall/slope4012.vi", "/home/engineer/projects/.../slope4012.vi"},
    };
    for (const auto& p : paths)
        EXPECT_EQ(ovk::BaseForm::shortenedPath(p.path), QString::fromLatin1(p.shown)) << p.path;

    facade.setStatusLabel("busy");
    EXPECT_FALSE(facade.mainWindow->statusLabel()->isHidden());
    facade.setStatusLabel("");
    EXPECT_TRUE(facade.mainWindow->statusLabel()->isHidden());
    facade.showStatusMessage("note", 60000);
    facade.showStatusMessage("", 60000);
    EXPECT_TRUE(facade.mainWindow->statusBar()->currentMessage().isEmpty());
}

TEST(BaseForm, UniqueDefaultNameCountsUp) {
    QTemporaryDir home;
    kfx::Settings::qSettings().setValue(kfx::Settings::key("homePath"), home.path());
    kfx::Settings::instance()->loadHomePath();
    for (const char* name : {"Project1.vireo", "Project2.vireo"}) {
        QFile file(QDir(home.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ovk::BaseForm::projectExtension() = "vireo";
    ovk::BaseForm::defaultFileName() = "Project1.vireo";
    ovk::BaseForm::makeUniqueDefaultFileName();
    EXPECT_EQ(ovk::BaseForm::defaultFileName(), QDir(home.path()).filePath("Project3.vireo"));
    ovk::BaseForm::projectExtension() = "non";
    ovk::BaseForm::defaultFileName() = "Problem1.non";
    kfx::Settings::qSettings().clear();
    kfx::Settings::instance()->loadHomePath();
}

TEST(FormWidgets, SliderAndLoadCaseSpin) {
    ovk::NLSlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    slider.setValue(7);
    EXPECT_EQ(slider.nonLinearValue(), 49);
    slider.setToolTipText("Magnify");
    EXPECT_EQ(slider.toolTipShown(), "Magnify 49%");
    EXPECT_EQ(slider.positionCount(), 11);
    slider.setPower(3);
    slider.setValue(3);
    EXPECT_EQ(slider.nonLinearValue(), 27);

    ovk::LoadCaseSpin spin;
    spin.setMaximum(4);
    spin.setValue(3);
    EXPECT_EQ(spin.text(), "Load Case 3 of 4");
    QLineEdit* edit = spin.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const struct {
        const char* text;
        int position;
        QValidator::State state;
    } cases[] = {
        {"Load Case 3 of 4", 11, QValidator::Acceptable}, {"Load Case 2 of 4", 11, QValidator::Acceptable},
        {"Load Case  of 4", 10, QValidator::Invalid},     {"Load Cse 3 of 4", 5, QValidator::Invalid},
        {"Load Case 3 of 44", 16, QValidator::Invalid},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int position = c.position;
        EXPECT_EQ(spin.validate(text, position), c.state) << c.text;
    }
    edit->setText("Load Case 2 of 4");
    edit->setCursorPosition(11); // just after the number, where the user typed it
    spin.interpretText();
    EXPECT_EQ(spin.value(), 2);
}

TEST(FormWidgets, CentralWidgetTakesOnlyExplorerDragsAndMasksAfterAResize) {
    QMainWindow window;
    auto* central = new ovk::MainWidget(&window);
    window.show();
    EXPECT_TRUE(central->isMasked());
    central->forceRender();
    EXPECT_FALSE(central->isMasked());
    window.resize(window.width() + 40, window.height() + 30);
    QApplication::processEvents();
    EXPECT_TRUE(central->isMasked());

    QMimeData text;
    text.setText("plain");
    QDragEnterEvent refused(QPoint(1, 1), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Straight to the widget's handlers: outside a real drag the application drops drag events.
    static_cast<QObject*>(central)->event(&refused);
    EXPECT_FALSE(refused.isAccepted());
    QMimeData explorer;
    explorer.setData(ovk::MainWidget::explorerDragFormat(), "x");
    QDragMoveEvent accepted(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &explorer, Qt::LeftButton,
                            Qt::NoModifier);
    static_cast<QObject*>(central)->event(&accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(accepted.dropAction(), Qt::MoveAction);
}

TEST_F(FormTest, StartUpStateMenusAndToolBars) {
    EXPECT_FALSE(form->undoAction->isEnabled());
    EXPECT_FALSE(form->redoAction->isEnabled());
    EXPECT_FALSE(form->unlockAction->isEnabled());
    EXPECT_FALSE(form->unlockAction->isChecked());
    EXPECT_FALSE(form->reportAction->isEnabled());
    EXPECT_FALSE(form->solveAction->isEnabled());
    EXPECT_TRUE(form->viewLinesAction->isChecked());
    EXPECT_TRUE(form->newAction->isEnabled());
    EXPECT_FALSE(form->magnificationSlider()->isEnabled());
    EXPECT_EQ(form->recentFileActions.size(), 5);

    EXPECT_EQ(menuTitles(form->menuBar()),
              QStringList({"&File", "&Edit", "&Select", "&View", "&Draw", "&Tools", "&Analysis", "&Help "}));
    EXPECT_EQ(form->toolBarsMenu->actions().size(), 11);
    EXPECT_TRUE(form->helpToolBar->isHidden());
    EXPECT_TRUE(form->view2ToolBar->isHidden());
    EXPECT_TRUE(form->cursor2ToolBar->isHidden());
    EXPECT_FALSE(form->helpToolBar->toggleViewAction()->isChecked());
    form->cursor2ToolBar->toggleViewAction()->trigger();
    EXPECT_FALSE(form->cursor2ToolBar->isHidden());
    EXPECT_EQ(form->mainWindow->toolBarArea(form->cursor2ToolBar), Qt::BottomToolBarArea);
    EXPECT_EQ(form->cursor2ToolBar->actions().size(), 4);
    EXPECT_EQ(form->solveAction->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->saveAsAction->shortcut(), QKeySequence("Ctrl+Shift+S"));

    // The scenarios' tabs lie below the view, in the triangular shape that points up at it.
    auto* central = qobject_cast<QBoxLayout*>(form->mainWidget()->layout());
    ASSERT_NE(central, nullptr);
    const int view = central->indexOf(form->viewer()->widget());
    ASSERT_GE(view, 0);
    EXPECT_GT(central->indexOf(form->scenarioTabs()), view);
    EXPECT_EQ(form->scenarioTabs()->shape(), QTabBar::TriangularSouth);
}

// Select > Filter... of the full form did nothing: only the analysis form's override showed the
// dialog. It opens beside the window without waiting, and a second one takes the open one's place.
TEST_F(FormTest, TheFilterCommandShowsOneSelectionFilterDialogWithoutWaiting) {
    ASSERT_TRUE(form->selectMenu->actions().contains(form->filterAction));
    const auto open = [this] {
        return form->mainWindow->findChildren<ovk::SelectionFilterDialog*>(QString(),
                                                                           Qt::FindDirectChildrenOnly);
    };
    ASSERT_TRUE(open().isEmpty());
    form->filterAction->trigger();
    ASSERT_EQ(open().size(), 1) << "the command returns with the dialog open";
    EXPECT_TRUE(open().front()->isVisible());
    EXPECT_FALSE(open().front()->isModal());
    form->filterAction->trigger();
    ASSERT_EQ(open().size(), 1);
    EXPECT_TRUE(open().front()->isVisible());
    open().front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open().isEmpty()) << "a closed dialog is gone";
}

TEST_F(FormTest, RecentFilesMenuShowsFiveWithShortenedTexts) {
    kfx::RecentFiles recent;
    const QString longPath = "/home/engineer/Documents/Projects/Bridge/retaining wall.vireo";
    recent.addFile("/a/one.vireo");
    recent.addFile("/a/two.vireo");
    recent.addFile(longPath);
    form->updateRecentFiles();
    EXPECT_TRUE(form->recentFilesSeparator->isVisible());
    EXPECT_EQ(form->recentFileActions[0]->text(), "&1 " + ovk::BaseForm::shortenedPath(longPath));
    EXPECT_EQ(form->recentFileActions[0]->statusTip(), longPath);
    EXPECT_EQ(form->recentFileActions[2]->text(), "&3 /a/one.vireo");
    EXPECT_FALSE(form->recentFileActions[3]->isVisible());
    for (int i = 0; i < 12; ++i)
        recent.addFile(QStringLiteral("/b/%1.vireo").arg(i));
    form->updateRecentFiles();
    EXPECT_TRUE(form->recentFileActions[4]->isVisible());
    recent.clear();
    form->updateRecentFiles();
    EXPECT_FALSE(form->recentFilesSeparator->isVisible());
    EXPECT_FALSE(form->recentFileActions[0]->isVisible());
}

TEST_F(FormTest, SolveLocksAndUnlockReturnsToEditing) {
    form->enableSolveActions(true);
    form->enableEditActions(true);
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_TRUE(tabs->isHidden());

    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    EXPECT_EQ(form->solves, 1);
    // The window shows the solved copy; the project as drawn is kept as it was.
    ASSERT_NE(form->project(), project);
    EXPECT_TRUE(form->project()->isLocked());
    EXPECT_EQ(app->drawnProject(), project);
    EXPECT_FALSE(project->isLocked());
    EXPECT_TRUE(form->isSolved());
    EXPECT_TRUE(form->unlockAction->isEnabled());
    EXPECT_TRUE(form->unlockAction->isChecked());
    EXPECT_TRUE(form->magnificationSlider()->isEnabled());
    EXPECT_TRUE(form->reportAction->isEnabled());
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_FALSE(form->deleteAction->isEnabled());

    // The marks of the solved tab.
    tabs->setTabText(1, "B*");
    form->markSolvedTab(2);
    EXPECT_EQ(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
              QStringList({"A", "B*", "C"}));
    tabs->setTabText(0, "A*");
    tabs->setTabText(1, "B");
    form->markSolvedTab(2);
    EXPECT_EQ(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
              QStringList({"A", "B*", "C"}));

    // The window shown and no report opened: the report window stays a window of its own,
    // unseen, and unlocking asks nothing about saving a report.
    form->mainWindow->show();
    ovktest::RecordingMessenger messages;
    kfx::Messenger* before = &kfx::Application::messenger();
    kfx::Application::setMessenger(&messages);
    EXPECT_FALSE(form->isReportWindowVisible());
    kfx::Project::askBeforeUnlocking() = false;
    form->unlockAction->trigger();
    kfx::Project::askBeforeUnlocking() = true;
    kfx::Application::setMessenger(before);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();
    EXPECT_EQ(form->project(), project) << "unlocking shows the project as drawn";
    EXPECT_EQ(app->drawnProject(), nullptr);
    EXPECT_FALSE(project->isLocked());
    EXPECT_FALSE(form->isSolved());
    EXPECT_FALSE(form->unlockAction->isEnabled());
    EXPECT_FALSE(form->reportAction->isEnabled());
    EXPECT_FALSE(form->magnificationSlider()->isEnabled());
    EXPECT_TRUE(form->solveAction->isEnabled());
    EXPECT_TRUE(tabs->isHidden());
    EXPECT_EQ(form->mainWindow->statusBar()->currentMessage(), "Unlocked.");

    // With a report on show, unlocking asks once and closes it (No: nothing saved).
    form->enableSolveButton();
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    ASSERT_TRUE(form->project()->isLocked());
    form->reportWindow()->show();
    ASSERT_TRUE(form->isReportWindowVisible());
    kfx::Application::setMessenger(&messages);
    messages.answer = kfx::NoButton;
    kfx::Project::askBeforeUnlocking() = false;
    form->unlockAction->trigger();
    kfx::Project::askBeforeUnlocking() = true;
    kfx::Application::setMessenger(before);
    EXPECT_EQ(messages.boxes, QStringList{"Do you wish to save the generated report before it is closed?"});
    EXPECT_FALSE(form->isReportWindowVisible());
    EXPECT_FALSE(project->isLocked());

    // A report saved since it was shown closes without the question (it asked to save what had
    // just been saved); shown again, it asks again.
    const QTemporaryDir saved;
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "shown again");
        form->enableSolveButton();
        form->solveAction->trigger();
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        form->reportWindow()->showReport(nullptr);
        form->reportWindow()->show();
        if (save) {
            ASSERT_TRUE(form->reportWindow()->saveFile(QDir(saved.path()).filePath("report.html")));
        }
        messages.boxes.clear();
        kfx::Application::setMessenger(&messages);
        kfx::Project::askBeforeUnlocking() = false;
        form->unlockAction->trigger();
        kfx::Project::askBeforeUnlocking() = true;
        kfx::Application::setMessenger(before);
        EXPECT_EQ(messages.boxes.size(), save ? 0 : 1) << messages.boxes.join('|').toStdString();
        EXPECT_FALSE(form->isReportWindowVisible());
        EXPECT_EQ(form->project(), project);
        EXPECT_FALSE(project->isLocked());
    }

    // A failed solve is no solved state.
    form->succeed = false;
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    EXPECT_FALSE(form->isSolved());
    EXPECT_FALSE(form->reportAction->isEnabled());
}

// A stop from the window while its solve runs reaches that solve alone, through the solve's own
// feedback: the application's stop request, which every other solve of the process would obey, is
// left alone. Between solves, a stop still goes to whatever else runs.
TEST_F(FormTest, AStopFromTheWindowStopsOnlyTheWindowsSolve) {
    bool sawSolving = false;
    bool stopped = false;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (form->isRunningSolve() && !stopped) {
            sawSolving = true;
            stopped = true;
            form->stopSolver();
        }
        // The checks of an empty project end in their dialog.
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    ticker.start();
    form->realSolve = true;
    form->solveAction->setEnabled(true);
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    ticker.stop();
    EXPECT_TRUE(sawSolving);
    EXPECT_TRUE(form->solveFeedback().isCanceled());
    EXPECT_FALSE(kfx::Application::isStopRequested());
    EXPECT_FALSE(form->isRunningSolve());

    form->stopSolver();
    EXPECT_TRUE(kfx::Application::isStopRequested());
    kfx::Application::setStopRequested(false);
}

TEST_F(FormTest, SolveButtonStopsWhileSolvingAndSolvesOncePerClick) {
    form->enableSolveActions(true);
    form->enableSolveButton();
    form->enableSolveButton();
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    EXPECT_EQ(form->solves, 1) << "one connection, one solve";
    kfx::Project::askBeforeUnlocking() = false;
    project->setLocked(false);
    kfx::Project::askBeforeUnlocking() = true;

    form->setSolving(true);
    EXPECT_TRUE(form->solveAction->isEnabled());
    EXPECT_FALSE(form->diagnosticsAction->isEnabled());
    kfx::Application::setStopRequested(false);
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    EXPECT_EQ(form->solves, 1);
    EXPECT_TRUE(kfx::Application::isStopRequested());
    EXPECT_TRUE(kfx::Project::askBeforeUnlocking()) << "stopping keeps the unlock question's choice";
    kfx::Application::setStopRequested(false);

    form->setSolving(false);
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    EXPECT_EQ(form->solves, 1) << "Solve solves again only after 300 ms";
    // The button comes back once the event loop has run its timer, however loaded the machine.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            form->solveAction->trigger();
            return form->solves == 2;
        },
        10000));
    EXPECT_EQ(form->solves, 2);
}

TEST_F(FormTest, MagnificationAndAnimation) {
    form->solveAction->setEnabled(true);
    form->solveAction->trigger();
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    // The slider scales the solved copy the window shows.
    auto* solved = dynamic_cast<ult::Project*>(form->project());
    ASSERT_TRUE(solved);
    ASSERT_NE(solved, project);
    ovk::NLSlider* slider = form->magnificationSlider();
    slider->setValue(3);
    EXPECT_EQ(solved->deformationScale(), 9.0);
    EXPECT_EQ(solved->currentLoadCase()->deformationScale(), 3.0);
    EXPECT_EQ(form->lastMagnification, 9);
    // Releasing at the same position applies nothing; forcing applies all the same.
    solved->update_display(0.0);
    slider->setValue(3);
    EXPECT_EQ(solved->deformationScale(), 0.0);
    form->forceScaleDeformation();
    EXPECT_EQ(solved->deformationScale(), 9.0);

    ovk::StandInViewer* view = form->standIn();
    form->runCreateAnimation();
    EXPECT_EQ(view->frames, 11);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_FALSE(view->animationRendering);
    EXPECT_TRUE(form->newAction->isEnabled());
    EXPECT_TRUE(form->unlockAction->isEnabled());
    EXPECT_FALSE(form->playAnimationAction->isChecked());
    slider->setValue(4);
    EXPECT_EQ(form->lastMagnification, 16) << "the slider is connected again";

    // After a solve the slider returns to 0 and the magnification is applied anew.
    form->solved(true);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(solved->deformationScale(), 0.0);
}

TEST_F(FormTest, ScenarioRenameChangesTheEditedTabOnceAndUndoes) {
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    QSignalSpy changed(tabs, &ovk::ScenarioTabs::currentTabChanged);
    tabs->updateTabs();
    EXPECT_EQ(changed.count(), 0) << "a rebuild signals nothing";
    tabs->show();
    tabs->setCurrentIndex(0);
    tabs->renameScenario(1);
    QLineEdit* editor = tabs->renameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "B");
    editor->setText("Long term");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor losing the focus afterwards changes nothing more.
    emit editor->editingFinished();
    EXPECT_EQ(project->loadCase(2)->name(), "Long term");
    EXPECT_EQ(project->loadCase(1)->name(), "A");
    EXPECT_EQ(tabs->tabText(1), "Long term");
    EXPECT_EQ(tabs->tabText(0), "A");

    kfx::shownHistory().undo(1);
    EXPECT_EQ(project->loadCase(2)->name(), "B");
    EXPECT_EQ(tabs->tabText(1), "B");

    // A resize with no rename under way changes nothing.
    tabs->resize(tabs->width() + 10, tabs->height());
    EXPECT_EQ(project->loadCase(2)->name(), "B");
}

TEST_F(FormTest, SaveAsWithTheCompressedFilterWritesACompressedFile) {
    QTemporaryDir folder;
    const QString plain = QDir(folder.path()).filePath("plain.non");
    const QString packed = QDir(folder.path()).filePath("packed.non");
    chooseFile(plain);
    form->saveAsProject();
    EXPECT_EQ(form->fileName(), plain);
    chooseFile(packed, form->saveDialog()->filter().split(";;").value(1).trimmed());
    form->saveAsProject();
    ASSERT_TRUE(QFile::exists(plain));
    ASSERT_TRUE(QFile::exists(packed));
    QFile a(plain), b(packed);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.read(5).startsWith("<"));
    EXPECT_FALSE(b.read(5).startsWith("<")) << "the compressed form";
    EXPECT_EQ(kfx::RecentFiles().files().value(0), packed);

    // The open dialog suggests the export base name: the file name without its extension.
    EXPECT_EQ(form->defaultFilename(), QDir(folder.path()).filePath("packed"));
}

// An export that writes nothing says so, naming the file; one that writes says nothing. The
// drawing writer here fails without a word, as a writer may.
TEST_F(FormTest, AFailedExportIsReportedAndAWrittenOneIsNot) {
    project->drawingWriter = [](const QString& fileName) {
        QSaveFile file(fileName);
        (void)(file.open(QIODevice::WriteOnly) && file.write("0\nEOF\n") > 0 && file.commit());
    };
    QTemporaryDir folder;
    struct Case {
        const char* file;
        const char* filter;
        bool written;
    };
    const char* dxf = "DXF - AutoCAD (*.dxf)";
    const char* eps = "EPS - Encapsulated PostScript (*.eps)";
    for (const Case& c : {Case{"drawing.dxf", dxf, true}, Case{"missing/drawing.dxf", dxf, false},
                          Case{"drawing.eps", eps, true}, Case{"missing/drawing.eps", eps, false}}) {
        SCOPED_TRACE(c.file);
        const QString name = QDir(folder.path()).filePath(QString::fromLatin1(c.file));
        ovktest::RecordingMessenger messages;
        kfx::Messenger* before = &kfx::Application::messenger();
        kfx::Application::setMessenger(&messages);
        chooseFile(name, QString::fromLatin1(c.filter));
        form->dxfExport();
        kfx::Application::setMessenger(before);
        EXPECT_EQ(QFile::exists(name), c.written);
        if (c.written)
            EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();
        else
            EXPECT_EQ(messages.boxes.join('|').toStdString(),
                      QStringLiteral("The file %1 could not be written.").arg(name).toStdString());
    }
}

TEST_F(FormTest, ClosingAModifiedProjectWithoutAFileNameAsks) {
    project->setModified(true);
    QString asked;
    ovktest::answerNextModal([&asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(form->closeProject());
    EXPECT_EQ(asked, "Do you want to save the current file?");
    EXPECT_EQ(app->project(), project) << "Cancel keeps the project";

    ovktest::answerNextModal(
        [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click(); });
    EXPECT_TRUE(form->closeProject());
    EXPECT_NE(app->project(), project);
    project = nullptr;
    // An unmodified project closes without a question.
    EXPECT_TRUE(form->closeProject());
}

TEST_F(FormTest, OpenFailureKeepsTheFileNameAndAMissingRecentFileIsOffered) {
    form->setFileName("/keep/this.non");
    QString reported;
    ovktest::answerNextModal([&reported](QWidget* modal) {
        reported = qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    EXPECT_FALSE(form->openProject(QStringLiteral("/no/such/file.non")));
    EXPECT_TRUE(reported.contains("could not be opened")) << reported.toStdString();
    EXPECT_EQ(form->fileName(), "/keep/this.non");
    // The application's current file is the one the window shows (the solver's logs follow it).
    EXPECT_EQ(app->currentFileName(), "/keep/this.non");

    kfx::RecentFiles().addFile("/no/such/file.non");
    project->setModified(false); // nothing to save first
    form->modified(false);
    ovktest::answerNextModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (box->text().contains("does not exist"))
            box->button(QMessageBox::Yes)->click();
        else
            box->button(QMessageBox::No)->click();
    });
    form->openRecentFileByName("/no/such/file.non");
    EXPECT_TRUE(kfx::RecentFiles().files().isEmpty());
}

TEST_F(FormTest, DeleteFollowsTheSelectionOfAnUnlockedProject) {
    form->enableDelete(false);
    auto* part = new kfx::Part();
    project->parts.add(part);
    part->select();
    kfx::shownSelection().hasChanged();
    EXPECT_TRUE(form->deleteAction->isEnabled());
    kfx::shownSelection().clear();
    EXPECT_FALSE(form->deleteAction->isEnabled());
}

TEST_F(FormTest, UndoTipsCountTheSteps) {
    kfx::ActionsStack& stack = kfx::shownHistory();
    form->updateUndoActions();
    EXPECT_EQ(form->undoAction->toolTip(), "Undo");
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    for (const char* name : {"X", "Y", "Z"}) {
        tabs->renameScenario(0);
        tabs->renameEditor()->setText(name);
        emit tabs->renameEditor()->editingFinished();
    }
    EXPECT_TRUE(form->undoAction->isEnabled());
    EXPECT_TRUE(form->undoAction->toolTip().endsWith(" : 3 steps remaining"))
        << form->undoAction->toolTip().toStdString();
    stack.undo(2);
    EXPECT_TRUE(form->undoAction->toolTip().endsWith(" : one step remaining"));
    EXPECT_TRUE(form->redoAction->toolTip().endsWith(" : 2 steps remaining"));
    stack.undo(1);
    EXPECT_FALSE(form->undoAction->isEnabled());
    EXPECT_TRUE(form->redoAction->isEnabled());
}

// The Edit menu said "Undo" and "Redo" alone: the tips that name the step were the tool bar's.
// Hovering over either entry of the menu shows its tip now.
TEST_F(FormTest, TheEditMenuNamesTheStepThatUndoAndRedoWouldTake) {
    ovk::ScenarioTabs* tabs = form->scenarioTabs();
    for (const char* name : {"X", "Y"}) {
        tabs->renameScenario(0);
        tabs->renameEditor()->setText(name);
        emit tabs->renameEditor()->editingFinished();
    }
    kfx::shownHistory().undo(1);
    QMenu* menu = form->editMenu;
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* action : {form->undoAction, form->redoAction}) {
        SCOPED_TRACE(action->text().toStdString());
        const QString tip = action->toolTip();
        EXPECT_TRUE(tip.endsWith(" : one step remaining")) << tip.toStdString();
        EXPECT_NE(tip, action->text());
        const QPoint at = menu->actionGeometry(action).center();
        QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &hover);
        EXPECT_EQ(QToolTip::text(), tip);
        QToolTip::hideText();
    }
    menu->hide();
}

TEST_F(FormTest, AnExplorerTreeSetToZoomFitsTheViewerOnALeftReleaseWhileTracking) {
    const struct {
        const char* what;
        bool zoom;
        bool track;
        Qt::MouseButton button;
        int fits;
    } cases[] = {{"zoom while tracking", true, true, Qt::LeftButton, 1},
                 {"not tracking", true, false, Qt::LeftButton, 0},
                 {"no zoom asked", false, true, Qt::LeftButton, 0},
                 {"right button", true, true, Qt::RightButton, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ovk::TreeView tree(nullptr, true);
        tree.setContents(project, {}, kfx::Id(), nullptr, false, true);
        tree.resize(200, 100);
        tree.show();
        tree.setZoomOnRelease(c.zoom);
        kfx::shownSelection().setTrack(c.track);
        form->standIn()->fits = 0;
        QTest::mouseClick(tree.viewport(), c.button, Qt::NoModifier, QPoint(20, 10));
        EXPECT_EQ(form->standIn()->fits, c.fits);
    }
    kfx::shownSelection().setTrack(true);
}

TEST_F(FormTest, ThePreferencesCommandShowsOneKeptDialogWithTheStoredSettings) {
    kfx::Settings::instance()->setShowTip(false);
    form->preferencesAction->trigger();
    const QList<ovk::Preferences*> made = form->mainWindow->findChildren<ovk::Preferences*>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0]->isVisible());
    EXPECT_FALSE(made[0]->tipCheckBox->isChecked());
    made[0]->cancelButton->click();
    kfx::Settings::instance()->setShowTip(true);
    form->preferencesAction->trigger();
    EXPECT_EQ(form->mainWindow->findChildren<ovk::Preferences*>(), made);
    EXPECT_TRUE(made[0]->isVisible());
    EXPECT_TRUE(made[0]->tipCheckBox->isChecked());
}

// The calculator and the test information were built but reached from nowhere: the calculator
// action was hidden and did nothing, the test key sequence did nothing. The action shows the
// program's own calculator; the form opens one test-information dialog at a time for the key
// sequence, over the main window, and an Escape after its point pick shows it again.
TEST_F(FormTest, RegressionTheCalculatorAndTheTestInformationAreReached) {
    EXPECT_TRUE(form->calculatorAction->isVisible());
    ASSERT_NE(form->calculator(), nullptr);
    form->calculatorAction->trigger();
    EXPECT_TRUE(form->calculator()->isVisible());
    form->calculator()->hide();

    form->showTestInformation();
    ovk::TestInformation* first = ovk::TestInformation::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), form->mainWindow);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    form->showTestInformation();
    ovk::TestInformation* second = ovk::TestInformation::current();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(form->mainWindow->findChildren<ovk::TestInformation*>().size(), 1) << "the first one is gone";
    second->pickPoint();
    EXPECT_FALSE(second->isVisible());
    // The warning of a point without temperature closes itself.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    form->showTestInformationAgain();
    EXPECT_TRUE(second->isVisible());
    second->cancelButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ovk::TestInformation::current(), nullptr);
}

// The file dialogs cut the size and date columns of their detail list ("131...KiB",
// "16 Dec ...6:54:32"): each column now takes the width of what it shows.
TEST(FileDialogColumns, RegressionSizeTypeAndDateShowWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("a rather long project name.vireo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(134153, 'x'));
    file.close();
    QStringList cut;
    bool looked = false;
    const auto done = ovktest::answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        const QModelIndex root = list->rootIndex();
        looked = QTest::qWaitFor([&] { return list->model()->rowCount(root) > 0; }, 5000);
        QCoreApplication::processEvents();
        for (int column = 1; column < list->header()->count(); ++column) {
            const QString shown = list->model()->index(0, column, root).data().toString();
            if (list->header()->sectionSize(column) < list->fontMetrics().horizontalAdvance(shown) + 6)
                cut << shown;
        }
        dialog->reject();
    });
    QWidget parent;
    EXPECT_TRUE(
        ovk::FileDialog::ask(&parent, "Open", folder.path(), "Projects (*.vireo)", false, nullptr).isEmpty());
    EXPECT_TRUE(*done);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

// A name typed without a suffix was taken as typed, so the dialog did not ask before another
// file of the chosen type was replaced. It now takes the suffix of the type chosen last.
TEST(FileDialogSuffix, RegressionATypedNameTakesTheSuffixOfTheChosenType) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const char* filters = "Portable Network Graphics (*.png);;Joint Photographic Experts Group (*.jpg)";
    const struct {
        const char* filter;
        const char* file;
    } cases[] = {{"", "plot.png"}, {"Joint Photographic Experts Group (*.jpg)", "plot.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto done = ovktest::answerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (*c.filter) {
                dialog->selectNameFilter(c.filter);
                emit dialog->filterSelected(c.filter);
            }
            EXPECT_TRUE(vireo::test::typeNameAndAccept(dialog, "plot"));
        });
        QWidget parent;
        QString chosen;
        EXPECT_EQ(ovk::FileDialog::ask(&parent, "Save", folder.path(), filters, true, &chosen),
                  folder.filePath(c.file));
        EXPECT_TRUE(*done);
    }
}

// "v1.5" typed with the EPS type chosen was written as "v1.5.eps" without a word when that file
// was there: the dialog had asked about "v1.5", which did not exist. The dialog asks about the
// name that is written.
TEST(FileDialogSuffix, RegressionTheReplaceQuestionNamesTheFileWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath("v1.5.eps");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // The name is typed from a timer of its own: the question comes while OK is being pressed,
    // and the answering timer does not run again before its handler has returned.
    QStringList asked;
    enum { Type, Typing, Close } step = Type;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked << box->text();
            step = Close;
            box->button(QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && step == Type) {
            step = Typing;
            QTimer::singleShot(0, dialog,
                               [dialog] { vireo::test::chooseTypeAndName(dialog, "Encapsulated", "v1.5"); });
        } else if (dialog && step == Close) {
            dialog->reject();
        }
    });
    answering.start(20);
    QWidget parent;
    QString chosen;
    EXPECT_TRUE(ovk::FileDialog::ask(&parent, "Save", folder.path(),
                                     "Portable Network Graphics (*.png);;Encapsulated Post Script (*.eps)",
                                     true, &chosen)
                    .isEmpty())
        << "No keeps the file and the dialog open";
    answering.stop();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("v1.5.eps")) << asked[0].toStdString();
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

// An image exported as "name" with the PNG filter was written as "name", with no extension; a
// report typed as "slope_report.html" with the RTF type chosen was written as
// "slope_report.html.rtf"; an animation named without extension with the GIF type chosen was
// written as an AVI of that bare name. One rule settles every save: the type a typed extension
// names, kept as typed; else the chosen type, its extension replacing another of the program's
// or appended.
TEST(SaveTarget, RegressionTheFileTakesTheExtensionOfItsFormatOnce) {
    const QString images = "Portable Network Graphics (*.png);;Joint Photographic Experts Group (*.jpg);;"
                           "Tagged Image File Format (*.tiff);;Encapsulated Post Script (*.eps);;"
                           "PostScript (*.ps)";
    const QString report = "Rich Text Format, (*.rtf);;Web Page, complete(*.html);;pdf file (*.pdf)";
    const QString movie = "GIF - Graphics Interchange Format (*.gif);;AVI - Audio Video Interleave (*.avi)";
    const QString lp = "TXT - Text (*.txt);;";
    const struct {
        QString filters;
        const char* typed;
        const char* chosen;
        const char* file;
        const char* format;
    } cases[] = {
        {images, "/tmp/view", "Portable Network Graphics (*.png)", "/tmp/view.png", "png"},
        {images, "/tmp/view", "Joint Photographic Experts Group (*.jpg)", "/tmp/view.jpg", "jpg"},
        {images, "/tmp/view.PNG", "Joint Photographic Experts Group (*.jpg)", "/tmp/view.PNG", "png"},
        {images, "/tmp/view.jpeg", "Portable Network Graphics (*.png)", "/tmp/view.jpeg", "jpg"},
        {images, "/tmp/view.tif", "Portable Network Graphics (*.png)", "/tmp/view.tif", "tiff"},
        {images, "/tmp/v1.5", "Encapsulated Post Script (*.eps)", "/tmp/v1.5.eps", "eps"},
        {images, "/tmp/view", "", "/tmp/view.png", "png"},
        {images, "/tmp/view.dxf", "PostScript (*.ps)", "/tmp/view.ps", "ps"},
        {images, "/tmp/.png", "PostScript (*.ps)", "/tmp/.png.ps", "ps"},
        {report, "/r/slope_report.html", "Rich Text Format, (*.rtf)", "/r/slope_report.html", "html"},
        {report, "/r/slope_report.htm", "Rich Text Format, (*.rtf)", "/r/slope_report.htm", "html"},
        {report, "/r/slope_report", "Rich Text Format, (*.rtf)", "/r/slope_report.rtf", "rtf"},
        {report, "/r/slope_report.RTF", "pdf file (*.pdf)", "/r/slope_report.RTF", "rtf"},
        {report, "/r/slope.report", "pdf file (*.pdf)", "/r/slope.report.pdf", "pdf"},
        {report, "/r.d/slope_report.gif", "pdf file (*.pdf)", "/r.d/slope_report.pdf", "pdf"},
        {movie, "/m/mechanism", "GIF - Graphics Interchange Format (*.gif)", "/m/mechanism.gif", "gif"},
        {movie, "/m/mechanism", "AVI - Audio Video Interleave (*.avi)", "/m/mechanism.avi", "avi"},
        {movie, "/m/mechanism.GIF", "AVI - Audio Video Interleave (*.avi)", "/m/mechanism.GIF", "gif"},
        {lp, "/v/variables", "", "/v/variables.txt", "txt"},
        {"All files (*.*)", "/a/anything", "All files (*.*)", "/a/anything", ""},
        {images, "", "Portable Network Graphics (*.png)", "", ""},
    };
    for (const auto& c : cases) {
        const ovk::SaveTarget target = ovk::FileDialog::saveTarget(c.typed, c.filters, c.chosen);
        EXPECT_EQ(target.fileName, c.file) << c.typed << " as " << c.chosen;
        EXPECT_EQ(target.format, c.format) << c.typed << " as " << c.chosen;
        // A settled name stays as it is.
        EXPECT_EQ(ovk::FileDialog::saveTarget(target.fileName, c.filters, c.chosen).fileName, target.fileName)
            << c.typed;
    }
}

} // namespace
