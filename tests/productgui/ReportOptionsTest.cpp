// The report options dialog: its scenarios, the free-body offer, and choices that reach the report.

#include "WindowFixture.h"

#include "kfx/app/ReportData.h"
#include "kfx/report/writers/ReportWriters.h"
#include "lo/Project.h"
#include "lo/ReportData.h"
#include "lo/ReportOptionsData.h"
#include "lo/Scenario.h"
#include "lo/gui/ReportOptionsDialog.h"
#include "ult/LoadCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using productguitest::answerNextModal;
using productguitest::example;
using productguitest::Window;

// Each dialog is built over the fixture's own options object, so a test can preset the options and
// then read from them what OK has written.
class ReportOptions : public Window {
protected:
    void SetUp() override {
        start({example("simpleGravityWall.vireo")});
        project = dynamic_cast<lo::Project*>(form->project());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // project without checking it again.
        ASSERT_NE(project, nullptr);
    }
    lo::Project* project = nullptr;
    lo::ReportOptionsData options;
};

TEST_F(ReportOptions, FreeBodyDiagramsAreOfferedOnlyWhereTheyCanBeDrawn) {
    // The limit is inclusive: 500 nodes are offered, 501 are not. Allowing unlimited diagrams
    // changes only the stars on the label at 501 nodes, while the box stays disabled with the same
    // note. An unsolved project is refused as well, even at 500.
    const struct {
        int solveType;
        unsigned int nodes;
        bool unlimited;
        bool solved;
        const char* text;
        const char* note;
    } cases[] = {
        {ult::Project::FactorStrengths, 500, false, true, "Free-Body Diagrams*",
         "* Not currently available in Factor Strength(s) mode"},
        {ult::Project::FactorLoads, 500, false, true, "Free-Body Diagrams", nullptr},
        {ult::Project::FactorLoads, 501, false, true, "Free-Body Diagrams*",
         "* Disabled as >500 target nodes"},
        {ult::Project::FactorLoads, 501, true, true, "Free-Body Diagrams**",
         "* Disabled as >500 target nodes"},
        {ult::Project::FactorLoads, 500, false, false, "Free-Body Diagrams**",
         "* Disabled as >500 target nodes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" ") + std::to_string(c.nodes));
        // Setting, solve type, refinement and lock are all in place before the dialog is made,
        // since the label and the note are read straight after its construction.
        kfx::Settings::qSettings().setValue("/defaultOptions/allowUnlimitedFreeBodyDiagrams", c.unlimited);
        project->setSolveType(c.solveType);
        project->setRefinement(c.nodes);
        kfx::Project::askBeforeUnlocking() = false;
        project->setLocked(c.solved);
        // Starts from "not shown", so a checked box can only come from the offer and not from the
        // options.
        options.setShowFreeBodyDiagrams(false);
        lo::ReportOptionsDialog dialog(options, form->mainWindow);
        QCheckBox* box = dialog.freeBodyDiagramsCheckBox();
        EXPECT_EQ(box->text(), c.text);
        const bool offered = c.note == nullptr;
        EXPECT_EQ(box->isEnabled(), offered);
        EXPECT_EQ(box->isChecked(), offered) << "offered means checked, whatever the options said";
        EXPECT_EQ(dialog.comment()->isHidden(), offered);
        // The note's text matters only when the box is refused; otherwise the note is hidden.
        if (c.note) {
            EXPECT_EQ(dialog.comment()->text(), c.note);
        }
    }
}

TEST_F(ReportOptions, ScenariosNameTheCriticalAndTheCurrentOne) {
    project->setLoadCaseCount(3);
    const char* names[] = {"A", "B", "C"};
    // Load cases count from 1 but the combo box from 0, so load case 3 is item 2.
    for (unsigned i = 1; i <= 3; ++i)
        project->loadCase(i)->setName(QString::fromLatin1(names[i - 1]));
    // The critical and the current scenario are deliberately different ones, so that each mark can
    // be seen on its own: B is critical, C is current and therefore preselected.
    project->setActiveLoadCaseNumber(2);
    project->loadCase(3)->makeCurrent();
    lo::ReportOptionsDialog dialog(options, form->mainWindow);
    QComboBox* scenarios = dialog.scenarioComboBox();
    ASSERT_EQ(scenarios->count(), 3);
    EXPECT_EQ(scenarios->itemText(0), "A (Not critical)");
    EXPECT_EQ(scenarios->itemText(1), "B (Critical)");
    EXPECT_EQ(scenarios->itemText(2), "C (Not critical - current)");
    EXPECT_EQ(scenarios->currentIndex(), 2);

    // OK with the first one chosen: the options describe it.
    scenarios->setCurrentIndex(0);
    // Only OK carries the choice over. Item 0 is load case 1, cast to its Scenario side so that
    // the two pointers can be compared.
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(options.scenario(), dynamic_cast<lo::Scenario*>(project->loadCase(1)));
}

TEST_F(ReportOptions, TheChosenSectionsReachTheReportAndCancelWritesNothing) {
    // The writers have to be registered before a report is asked for.
    kfx::registerReportWriters();
    kfx::ReportData* data = project->reportData();
    ASSERT_NE(data, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    const QString cancelled = folder.filePath("cancelled.html");
    // The answer must be waiting before writeReport() opens the dialog. It serves one dialog only,
    // which is why a new one is set up for the second report.
    auto answered = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<lo::ReportOptionsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // A section is unticked before cancelling, so that the options would show it if Cancel
        // passed the change on.
        dialog->sectionBoxes().at(4)->setChecked(false);
        dialog->cancelButton()->click();
    });
    // Cancelling has to make the whole call fail and leave no file, not even an empty one.
    EXPECT_FALSE(data->writeReport(kfx::ReportData::Html, cancelled, true));
    EXPECT_TRUE(*answered);
    EXPECT_FALSE(QFile::exists(cancelled));
    auto* layered = dynamic_cast<lo::ReportData*>(data);
    ASSERT_NE(layered, nullptr);
    EXPECT_TRUE(layered->options().showMaterials()) << "Cancel keeps the sections";

    const QString written = folder.filePath("report.html");
    answered = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<lo::ReportOptionsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->sectionBoxes().at(4)->setChecked(false); // Materials
        dialog->okButton()->click();
    });
    ASSERT_TRUE(data->writeReport(kfx::ReportData::Html, written, true));
    EXPECT_TRUE(*answered);
    EXPECT_FALSE(layered->options().showMaterials());
    QFile report(written);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    // The heading of the materials section stands for the whole section. Finding "Loads" as well
    // shows that the text is missing because of the choice, not because the report came out empty.
    EXPECT_FALSE(text.contains("Mohr-Coulomb Material(s)")) << "the materials section is left out";
    EXPECT_TRUE(text.contains("Loads")) << "the other sections stay";
}

} // namespace
