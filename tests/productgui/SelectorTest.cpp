// The project selector of the product's window and what opening a project drops.

#include "WindowFixture.h"

#include "eng/DesignFactors.h"
#include "eng/Zone.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialVoid.h"
#include "in2d/Scenario.h"
#include "kfx/app/Settings.h"
#include "kfx/object/List.h"
#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/MessageDialog.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/ScenarioManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using productguitest::example;
using productguitest::Window;

QStringList entryNames(kfx::Project* project) {
    QStringList names;
    if (auto* p = dynamic_cast<vireo::Project*>(project))
        for (eng::PhysicalDefinition* entry : p->defaultPhysicalDefinitions().elements())
            names << entry->name();
    names.sort();
    return names;
}

int zoneCount(kfx::Project* project) {
    int zones = 0;
    for (kfx::Part* part : project->parts.elements())
        zones += dynamic_cast<eng::Zone*>(part) != nullptr;
    return zones;
}

TEST_F(Window, TheSelectorListsNineteenKindsAndStartsAtTheFirst) {
    start();
    form->viewProjectSelectorDialog();
    vireo::ProjectSelectorDialog* selector = form->projectSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->windowTitle(), "New Project");
    QListWidget* list = selector->listWidget();
    ASSERT_EQ(list->count(), 19);
    EXPECT_EQ(list->currentRow(), 0);
    // The unknown wizard and the eccentric footing, which start nothing, were offered among the
    // kinds; they keep their rows, hidden.
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_EQ(list->item(row)->text(), vireo::ProjectSelectorDialog::rowTexts().at(row));
        EXPECT_EQ(list->item(row)->icon().isNull(), row == 11) << row;
        EXPECT_EQ(list->item(row)->isHidden(), row == 11 || row == 12) << row;
    }
    EXPECT_EQ(list->item(11)->text(), "Unknown vireo wizard");
    list->setCurrentRow(10);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 13) << "the arrow keys pass the hidden rows";
    EXPECT_FALSE(selector->usePreviousValuesCheckBox()->isEnabled()) << "no wizard was run yet";

    // Return does not accept it; a later showing starts at the first row again.
    list->setCurrentRow(5);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(selector, &enter);
    EXPECT_TRUE(selector->isVisible());
    // Left scrolled down, the list came back with its first row chosen but out of sight.
    list->setCurrentRow(0);
    list->scrollToBottom();
    ASSERT_GT(list->verticalScrollBar()->value(), 0);
    selector->hide();
    form->viewProjectSelectorDialog();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);

    // The unknown kind only closes the chooser.
    list->setCurrentRow(11);
    selector->okPushButton()->click();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_TRUE(form->project()->isEmpty());
}

TEST_F(Window, TheEmptyKindStartsTheConstructLinesWizardAndCancellingComesBack) {
    start();
    form->viewProjectSelectorDialog();
    form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
    form->projectSelector()->okPushButton()->click();
    EXPECT_FALSE(form->projectSelector()->isVisible());
    ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(dynamic_cast<ult::Project*>(form->project())->loadCaseCount(), 1);
    emit wizard->cancelled();
    EXPECT_TRUE(form->projectSelector()->isVisible());
    EXPECT_EQ(form->projectSelector()->listWidget()->currentRow(), 0);
}

// Finishing the wizard gives the empty project the scenario page's starting sets and its one
// scenario, on the "Unity" set.
TEST_F(Window, FinishingTheConstructLinesWizardSetsTheDefaultScenarios) {
    start();
    kfx::Settings::qSettings().setValue(QStringLiteral("/defaultOptions/showTip"), false);
    kfx::Settings::instance()->loadShowTip();
    form->viewProjectSelectorDialog();
    form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
    form->projectSelector()->okPushButton()->click();
    ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
    ASSERT_NE(wizard, nullptr);
    auto* project = dynamic_cast<ult::Project*>(form->project());
    ASSERT_NE(project, nullptr);
    vireo::ScenarioManager page;
    page.setupPage();
    const int pageSets = static_cast<int>(page.sets().size());
    ASSERT_GT(pageSets, 1);
    // Finishing a wizard shows its quick tips.
    const auto tips =
        productguitest::answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    wizard->buttonFinish->click();
    *tips = true;
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(project->designFactorsCount(), pageSets - 1) << "all the page's sets but \"<None>\"";
    ASSERT_EQ(project->loadCaseCount(), 1);
    EXPECT_EQ(project->loadCase(1)->name(), "Scenario 1");
    auto* scenario = dynamic_cast<in2d::Scenario*>(project->loadCase(1));
    ASSERT_NE(scenario, nullptr);
    ASSERT_NE(scenario->designFactors(), nullptr);
    EXPECT_EQ(scenario->designFactors()->name(), "Unity");
}

// The empty project's wizard had one page, "Draw", with Next enabled on it and nowhere to go,
// and no page for the project's details; Finish then opened the quick tips over the wizard. It
// starts on "Project", whose Next leads to "Draw"; the title typed there is the project's, and
// the tips open once the wizard is gone.
TEST_F(Window, TheEmptyProjectsWizardAsksForTheDetailsThenTheDrawingAndTipsFollowIt) {
    start();
    kfx::Settings::qSettings().setValue(QStringLiteral("/defaultOptions/showTip"), true);
    kfx::Settings::instance()->loadShowTip();
    window()->show();
    form->viewProjectSelectorDialog();
    form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
    QTest::mouseClick(form->projectSelector()->okPushButton(), Qt::LeftButton);
    ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->isVisible());
    QStringList titles;
    for (int row = 0; row < wizard->listGlobalOptions->count(); ++row)
        titles << wizard->listGlobalOptions->item(row)->text();
    EXPECT_EQ(titles, (QStringList{"Project", "Draw"}));
    EXPECT_EQ(wizard->currentPage(), 0);
    EXPECT_FALSE(wizard->buttonBack->isEnabled());
    EXPECT_TRUE(wizard->buttonNext->isEnabled()) << "the Draw page follows";
    auto* details = wizard->findChild<QLineEdit*>(QStringLiteral("lineEditTitle"));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isVisible());
    details->clear();
    QTest::keyClicks(details, "Quay wall");
    QTest::mouseClick(wizard->buttonNext, Qt::LeftButton);
    EXPECT_EQ(wizard->currentPage(), 1);
    EXPECT_FALSE(wizard->buttonNext->isEnabled()) << "nothing after the last page";
    EXPECT_TRUE(wizard->buttonBack->isEnabled());

    // The wizard is modal too: only the tips are answered, and whether the wizard still shows
    // under them is noted.
    bool answered = false, wizardShownUnderTips = true;
    QTimer tips;
    QObject::connect(&tips, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ovk::MessageDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || answered)
            return;
        answered = true;
        EXPECT_EQ(dialog->windowTitle(), "Quick Tips");
        wizardShownUnderTips = wizard->isVisible();
        dialog->accept();
    });
    tips.start(10);
    QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
    tips.stop();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(wizardShownUnderTips) << "the tips open over the model, the wizard gone";
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(form->project()->title(), "Quay wall");
}

// A project that held no geometry yet was replaced by New or Open without the save question,
// losing the details typed for it in the empty project's wizard.
TEST_F(Window, RegressionNewAndOpenAskBeforeReplacingAProjectWithDetailsAndNoGeometry) {
    start();
    kfx::Settings::qSettings().setValue(QStringLiteral("/defaultOptions/showTip"), false);
    kfx::Settings::instance()->loadShowTip();
    // A new project left as it was made holds nothing to lose: New asks nothing of it.
    {
        QStringList asked;
        QTimer watching;
        QObject::connect(&watching, &QTimer::timeout, [&asked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->isVisible()) {
                asked << box->text();
                box->button(QMessageBox::Cancel)->click();
            }
        });
        watching.start(10);
        form->newAction->trigger();
        QCoreApplication::processEvents();
        watching.stop();
        EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        ASSERT_TRUE(form->projectSelector() && form->projectSelector()->isVisible());
        QTest::mouseClick(form->projectSelector()->cancelPushButton(), Qt::LeftButton);
    }
    form->viewProjectSelectorDialog();
    form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
    form->projectSelector()->okPushButton()->click();
    ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
    ASSERT_NE(wizard, nullptr);
    auto* details = wizard->findChild<QLineEdit*>(QStringLiteral("lineEditTitle"));
    ASSERT_NE(details, nullptr);
    details->setText(QStringLiteral("Quay wall"));
    wizard->buttonFinish->click();
    kfx::Project* typed = form->project();
    ASSERT_EQ(typed->title(), "Quay wall");
    ASSERT_EQ(zoneCount(typed), 0) << "no geometry yet";

    // Every message box is answered Cancel and its text kept; a file dialog is cancelled.
    QStringList boxes;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&boxes] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->button(QMessageBox::Cancel)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    });
    answering.start(10);
    form->newAction->trigger();
    EXPECT_EQ(boxes, QStringList{"Do you want to save the current file?"}) << "New";
    EXPECT_FALSE(form->projectSelector()->isVisible());
    boxes.clear();
    static_cast<ovk::Form*>(form.get())->openProject();
    EXPECT_EQ(boxes, QStringList{"Do you want to save the current file?"}) << "Open";
    answering.stop();
    ASSERT_EQ(form->project(), typed) << "Cancel keeps the project";
    EXPECT_EQ(form->project()->title(), "Quay wall");
}

// The material library's "Weightless Cohesive Soil" (no drained cohesion, undrained) and the
// gravity wall example's own "Weightless cohesive soil" (c' = cu = 1) stand side by side under
// names that differ by two capitals: the explorer's tool tip tells the built-in one apart.
TEST_F(Window, TheExamplesWeightlessSoilIsToldApartFromTheBuiltInOne) {
    start();
    form->viewProjectSelectorDialog();
    form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::FirstExampleRow);
    QTest::mouseClick(form->projectSelector()->okPushButton(), Qt::LeftButton);
    lo::PhysicalDefinitionExplorer* materials = form->physicalDefinitionExplorer();
    ASSERT_NE(materials, nullptr);
    materials->update();
    ovk::ObjectsModel* model = materials->objectsViewer()->objectsModel();
    ASSERT_NE(model, nullptr);
    QMap<QString, QString> tips;
    for (int row = 0; row < model->rowCount(); ++row)
        tips[model->objectAt(row)->name()] = model->data(model->index(row, 0), Qt::ToolTipRole).toString();
    ASSERT_TRUE(tips.contains("Weightless Cohesive Soil"));
    ASSERT_TRUE(tips.contains("Weightless cohesive soil"));
    EXPECT_TRUE(tips["Weightless Cohesive Soil"].startsWith("Weightless Cohesive Soil<br>Built-in material"))
        << tips["Weightless Cohesive Soil"].toStdString();
    EXPECT_EQ(tips["Weightless cohesive soil"], "Weightless cohesive soil");
}

TEST_F(Window, EachExampleRowBuildsTheShippedProject) {
    const char* files[] = {"simpleGravityWall.vireo", "constructedSlope.vireo", "anchor.vireo",
                           "doubleAnchor.vireo", "trenchedPipe.vireo"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(files[i]);
        start({example(files[i])});
        const QStringList shippedEntries = entryNames(form->project());
        const int shippedZones = zoneCount(form->project());
        const int shippedLoadCases = dynamic_cast<ult::Project*>(form->project())->loadCaseCount();
        TearDown();

        start();
        form->viewProjectSelectorDialog();
        form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::FirstExampleRow +
                                                             i);
        // A double click starts the row as OK does.
        QListWidgetItem* item = form->projectSelector()->listWidget()->currentItem();
        emit form->projectSelector()->listWidget()->itemDoubleClicked(item);
        EXPECT_FALSE(form->projectSelector()->isVisible());
        EXPECT_EQ(entryNames(form->project()), shippedEntries);
        EXPECT_EQ(zoneCount(form->project()), shippedZones);
        EXPECT_EQ(dynamic_cast<ult::Project*>(form->project())->loadCaseCount(), shippedLoadCases);
        EXPECT_TRUE(form->isModified());
        EXPECT_TRUE(form->solveAction->isEnabled());
        TearDown();
    }
}

TEST_F(Window, OpeningDropsOnlyUnusedVoidEntriesNamedVoid) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    start();
    auto* p = dynamic_cast<vireo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    // Two entries of one name, as an older file may hold them: named on their materials, past the
    // check of the name editor.
    auto emptiness = std::make_unique<in2d::MaterialVoid>();
    emptiness->setName("Void");
    p->addDefaultPhysicalDefinition(new vireo::PhysicalDefinition(std::move(emptiness)));
    auto soil = std::make_unique<in2d::MaterialMohrCoulomb>();
    soil->setName("Void");
    p->addDefaultPhysicalDefinition(new vireo::PhysicalDefinition(std::move(soil)));
    const int before = entryNames(p).count("Void");
    ASSERT_EQ(before, 2);
    const QString file = folder.filePath("voids.vireo");
    ASSERT_TRUE(p->save(file, false));

    ASSERT_TRUE(form->openProject(file));
    auto* opened = dynamic_cast<vireo::Project*>(form->project());
    ASSERT_NE(opened, nullptr);
    QList<eng::PhysicalDefinition*> voids;
    for (eng::PhysicalDefinition* entry : opened->defaultPhysicalDefinitions().elements())
        if (entry->name() == "Void")
            voids << entry;
    ASSERT_EQ(voids.size(), 1) << "the unused void entry goes";
    auto* kept = dynamic_cast<in2d::PhysicalDefinition*>(voids.front());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(dynamic_cast<in2d::MaterialMohrCoulomb*>(kept->material()), nullptr)
        << "a Mohr-Coulomb material the user named Void is kept";
}

// File > New and then Cancel (or Escape) closed the project that was open, unasked when it was
// saved, and left an empty greyed window. The save question comes with New; the open project
// stays, as it was and ready to edit, until a kind is chosen, and Cancel returns to it. Choosing a
// kind replaces it without asking again. A chooser shown for a project that was started (at
// start-up, or after a cancelled wizard) still closes that one, and the window offers New and
// Open, which start a project ready to edit.
TEST_F(Window, NewThenCancelReturnsToTheOpenProjectAndAKindReplacesIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("wall.vireo");
    ASSERT_TRUE(QFile::copy(example("simpleGravityWall.vireo"), file));
    const auto editable = [this] {
        auto* editor = qobject_cast<QWidget*>(form->propertyEditor());
        return editor && editor->isEnabled() && form->solveAction->isEnabled() &&
               form->createNewMaterialAction->isEnabled();
    };
    // Answers message boxes with No, keeping their texts; the chooser is left to the test.
    QStringList boxes;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            boxes << box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answering.start(10);

    const struct {
        const char* name;
        bool modified;
        bool escape;
    } cases[] = {{"saved, Cancel", false, false}, {"modified, Escape", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({file});
        kfx::Project* open = form->project();
        const int zones = zoneCount(open);
        ASSERT_GT(zones, 0);
        if (c.modified) {
            open->setModified(true);
            form->setModified();
        }
        boxes.clear();
        form->newAction->trigger();
        vireo::ProjectSelectorDialog* selector = form->projectSelector();
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(selector->isVisible());
        EXPECT_EQ(boxes, c.modified ? QStringList{"Do you want to save the current file?"} : QStringList{});
        EXPECT_EQ(form->project(), open) << "the open project stays while the chooser is up";
        if (c.escape)
            QTest::keyClick(selector, Qt::Key_Escape);
        else
            QTest::mouseClick(selector->cancelPushButton(), Qt::LeftButton);
        EXPECT_FALSE(selector->isVisible());
        ASSERT_EQ(form->project(), open);
        EXPECT_EQ(zoneCount(open), zones);
        EXPECT_EQ(form->fileName(), file);
        EXPECT_TRUE(window()->windowTitle().contains("wall.vireo")) << window()->windowTitle().toStdString();
        EXPECT_EQ(form->isModified(), c.modified) << "answered No, the work is still unsaved";
        EXPECT_TRUE(editable());

        // A kind chosen after New replaces the open project, asking nothing more. The project that
        // replaces it may be made where the deleted one was: it is told apart by its key list,
        // which is its own and, held here, cannot be made again at the same place.
        const std::shared_ptr<kfx::List> openKeys = open->keys();
        boxes.clear();
        form->newAction->trigger();
        boxes.clear();
        selector->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::FirstExampleRow + 1);
        QTest::mouseClick(selector->okPushButton(), Qt::LeftButton);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        ASSERT_NE(form->project(), nullptr);
        EXPECT_NE(form->project()->keys(), openKeys);
        EXPECT_NE(zoneCount(form->project()), zones);
        EXPECT_NE(form->fileName(), file);
        EXPECT_TRUE(editable());
        TearDown();
    }

    // The chooser shown for a started project closes it; New and Open stay, and New gives a
    // project ready to edit.
    start();
    form->viewProjectSelectorDialog();
    QTest::mouseClick(form->projectSelector()->cancelPushButton(), Qt::LeftButton);
    EXPECT_FALSE(editable()) << "no project is open";
    EXPECT_TRUE(form->newAction->isEnabled());
    EXPECT_TRUE(form->openAction->isEnabled());
    form->newAction->trigger();
    ASSERT_TRUE(form->projectSelector()->isVisible());
    form->projectSelector()->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
    QTest::mouseClick(form->projectSelector()->okPushButton(), Qt::LeftButton);
    EXPECT_TRUE(editable());
    ASSERT_NE(form->constructLinesWizard(), nullptr);
    // A wizard cancelled brings the chooser back for the project it started: Cancel closes it.
    emit form->constructLinesWizard()->cancelled();
    ASSERT_TRUE(form->projectSelector()->isVisible());
    QTest::mouseClick(form->projectSelector()->cancelPushButton(), Qt::LeftButton);
    EXPECT_FALSE(editable());
    answering.stop();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

} // namespace
