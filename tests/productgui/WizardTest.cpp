/*
 * Drives the project wizards through their own widgets and checks what arrives in the project
 * model. A wizard test opens a kind with the fixture's open(), sets values on the pages and, where
 * the model matters, calls finish() and compares counts, title or settings. Refusals are read back
 * as texts from recorder.boxes. The app and project pointers are shared with the fixture, so a
 * test that wants an empty model installs a new project before it opens the wizard. The last test
 * needs no wizard and loads the pictures of the quick tips.
 */
#include "WizardFixture.h"

#include "kfx/app/TestInformation.h"
#include "ovk/NumericEditor.h"
#include "ovk/TestInformation.h"
#include "ovk/Wizard.h"
#include "product/WizardInput.h"
#include "product/gui/GeometryPages.h"
#include "product/gui/WizardAnalysisTab.h"
#include "product/gui/WizardLoadTab.h"
#include "product/gui/WizardMaterialsTab.h"
#include "ult/DiagnosticMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace {

using wizardtest::WizardTest;

// One wizard kind with the window title, geometry page object name and solve type expected of it.
struct KindCase {
    int kind;
    const char* title;
    const char* geometryPage;
    // Compared with the project's solveType() after finish: 1 for the slope, 0 for the other
    // kinds.
    int solveType;
};

// The test below covers just the kinds listed here, so a new kind needs a row. Related kinds may
// share a page: the three footings have one object name, the gravity and stem walls another.
const KindCase kinds[] = {
    {vireo::VerticallyLoadedFooting, "Vertically Loaded Footing Project", "FootingWizardGeometryTab", 0},
    {vireo::LaterallyLoadedFooting, "Laterally Loaded Footing Project", "FootingWizardGeometryTab", 0},
    {vireo::SimpleFooting, "Simple Footing Project", "FootingWizardGeometryTab", 0},
    {vireo::GravityWall, "Gravity Wall Project", "WallWizardGeometryTabClass", 0},
    {vireo::StemWall, "Stem Wall Project", "WallWizardGeometryTabClass", 0},
    {vireo::Pipeline, "Pipeline Project", "PipeWizardGeometryTab", 0},
    {vireo::ProppedWall, "Propped Wall Project", "ProppedWallWizardGeometryTab", 0},
    {vireo::Slope, "Slope Stability Project", "SlopeWizardGeometryTab", 1},
    {vireo::GabionWall, "Gabion Wall Project", "GabionWallWizardGeometryTabClass", 0},
    {vireo::ReinforcedSoilWall, "Reinforced Soil Wall Project", "ReinforcedSoilWallWizardGeometryTabClass",
     0},
    {vireo::SheetPileWall, "Sheet Pile Wall Project", "SheetPileWallWizardGeometryTabClass", 0},
};

TEST_F(WizardTest, EveryKindFinishedWithItsDefaultsBuildsItsBuildersModelThatPassesTheChecksBeforeASolve) {
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.title);
        // The kind's builder with the same defaults, in a project of its own.
        project = new vireo::Project();
        app->setProject(project);
        // Building straight from the input, without a window, gives the reference counts, so no
        // part or material numbers are fixed per kind.
        vireo::WizardInput input(c.kind);
        input.build(*project);
        const int builtParts = parts(), builtMaterials = materials();
        project = new vireo::Project();
        app->setProject(project);
        // Emptied for each kind, so that the failure text of built() shows this kind's messages
        // and not an earlier one's.
        recorder.boxes.clear();
        vireo::Wizard& w = open(c.kind);
        EXPECT_EQ(w.windowTitle(), c.title);
        EXPECT_EQ(w.page(vireo::Wizard::GeometryPage)->objectName(), c.geometryPage);
        // Asserted, since item(4) on a shorter list would be null and the next line dereferences
        // it.
        ASSERT_EQ(w.listGlobalOptions->count(), 6);
        EXPECT_EQ(w.listGlobalOptions->item(4)->text(), "Scenarios");
        // Every row has its picture from the start: one given later would overlap the rows below.
        for (int row = 0; row < w.listGlobalOptions->count(); ++row)
            EXPECT_FALSE(w.listGlobalOptions->item(row)->icon().isNull()) << row;
        w.finish();
        EXPECT_TRUE(w.built()) << recorder.boxes.join('\n').toStdString();
        // Without this, two empty models would pass the comparison below as 0 == 0.
        EXPECT_GT(parts(), 0);
        EXPECT_EQ(parts(), builtParts);
        EXPECT_EQ(materials(), builtMaterials);
        // The same number the analysis page shows for its Medium preset.
        EXPECT_EQ(project->refinement(), 500u);
        EXPECT_EQ(project->solveType(), c.solveType);
        ::DiagnosticMessages messages;
        project->checkBeforeSolve(messages);
        EXPECT_EQ(messages.count(::DiagnosticMessages::Error), 0);
    }
}

TEST_F(WizardTest, ARefusedFinishChangesNothingAndKeepsTheWizardOnItsPage) {
    vireo::Wizard& w = open(vireo::Slope);
    w.show();
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::GeometryPage);
    auto* geometry = static_cast<vireo::SlopeWizardGeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    // A height of zero is the value finish() has to refuse.
    geometry->fields().editor("lineEditHs")->setValue(0.0, 2);
    const int partsBefore = parts(), materialsBefore = materials();
    const unsigned refinement = project->refinement();
    const int solveType = project->solveType();
    const QString title = project->title();
    // This edit is valid and sits on another page than the bad height: if finish() stored page by
    // page, the new title would reach the project before the refusal.
    static_cast<QLineEdit*>(w.page(0)->findChild<QLineEdit*>("lineEditTitle"))->setText("Changed");
    w.finish();
    EXPECT_FALSE(w.built());
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].startsWith("Slope height")) << recorder.boxes[0].toStdString();
    EXPECT_EQ(parts(), partsBefore);
    EXPECT_EQ(materials(), materialsBefore);
    EXPECT_EQ(project->refinement(), refinement);
    EXPECT_EQ(project->solveType(), solveType);
    EXPECT_EQ(project->title(), title);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.currentPage(), vireo::Wizard::GeometryPage);
    // Mended, the same wizard builds.
    geometry->fields().editor("lineEditHs")->setValue(5.0, 2);
    w.finish();
    EXPECT_TRUE(w.built());
    // The title typed before the refusal was kept on its page and is stored by the second finish.
    EXPECT_EQ(project->title(), "Changed");
}

TEST_F(WizardTest, APageThatRefusesItsValuesStopsFinishBeforeAnythingIsStored) {
    vireo::Wizard& w = open(vireo::Pipeline);
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::GeometryPage);
    auto* geometry = static_cast<vireo::PipeWizardGeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    // Refused because b must exceed 2t: 0.5 fails only while the page's default t is at least
    // 0.25, so a thinner default would need a smaller b here.
    geometry->fields().editor("lineEditB")->setValue(0.5, 2);
    const int before = parts();
    w.finish();
    EXPECT_FALSE(w.built());
    EXPECT_EQ(parts(), before);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0],
              "The pipe diameter (b) should be greater than twice the pipe wall thickness (t).");
    // Leaving the page is refused the same way.
    w.next();
    EXPECT_EQ(w.currentPage(), vireo::Wizard::GeometryPage);
}

TEST_F(WizardTest, AWizardShownAgainKeepsItsValuesAndBuildsItsNewMaterialsAgain) {
    vireo::Wizard& w = open(vireo::Slope);
    auto* geometry = static_cast<vireo::SlopeWizardGeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    geometry->fields().editor("lineEditHs")->setValue(7.5, 2);
    w.finish();
    ASSERT_TRUE(w.built());
    const int afterFirst = materials();
    // Shown again with the values entered before: the base shows the first page only.
    w.ovk::Wizard::showFirstPage();
    // The qualified call bypasses the product wizard's own showFirstPage(), which resets the
    // pages, so the 7.5 is still in its field.
    EXPECT_DOUBLE_EQ(geometry->fields().editor("lineEditHs")->value(), 7.5);
    w.finish();
    ASSERT_TRUE(w.built());
    // The second finish adds one material and reuses none from the first: with n after the first
    // build there are n + 1 now.
    EXPECT_EQ(materials(), afterFirst + 1);
    // Reset, the pages are at their defaults.
    w.showFirstPage();
    EXPECT_DOUBLE_EQ(geometry->fields().editor("lineEditHs")->value(), 5.0);
}

TEST_F(WizardTest, HelpOpensThePageKeyOrTheWizardsSection) {
    vireo::Wizard& w = open(vireo::StemWall);
    // The page current on opening gives the general section; selecting a row changes the current
    // page and the topic with it.
    EXPECT_EQ(w.helpTopic(), "sec:wizards");
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::LoadsPage);
    EXPECT_EQ(w.helpTopic(), "sec:wizardsLoads");
}

TEST_F(WizardTest, ThePipesHalfSpaceDisablesTheHorizontalLoadAtOnce) {
    vireo::Wizard& w = open(vireo::Pipeline);
    auto* loads = w.loadTab();
    EXPECT_TRUE(loads->editH->isEnabled());
    w.page(vireo::Wizard::GeometryPage)->findChild<QCheckBox*>("checkBoxHalfSpace")->setChecked(true);
    // setChecked() emits its signal synchronously and no event loop runs in between, so the load
    // page must have reacted by this line.
    EXPECT_FALSE(loads->editH->isEnabled());
    EXPECT_TRUE(loads->editH->text().isEmpty());
    loads->saveData();
    // Disabling only blanks the field. saveData() must not read the empty text as zero, so the
    // record still holds 0.5, which returns to the field when the box is unchecked.
    EXPECT_DOUBLE_EQ(loads->loadRecord().horizontalLoad, 0.5);
    w.page(vireo::Wizard::GeometryPage)->findChild<QCheckBox*>("checkBoxHalfSpace")->setChecked(false);
    EXPECT_TRUE(loads->editH->isEnabled());
    EXPECT_DOUBLE_EQ(loads->editH->value(), 0.5);
}

TEST_F(WizardTest, TheAnalysisPageOffersPresetsAndACustomTarget) {
    vireo::Wizard& w = open(vireo::GravityWall);
    vireo::WizardAnalysisTab* analysis = w.analysisTab();
    EXPECT_EQ(analysis->nodesCombo->currentText(), "Medium");
    EXPECT_EQ(analysis->editCustomNodalDensity->text(), "500");
    EXPECT_FALSE(analysis->editCustomNodalDensity->isEnabled());
    EXPECT_TRUE(analysis->checkBoxOptimizeNodalLayout->isEnabled());
    EXPECT_TRUE(analysis->checkBoxOptimizeNodalLayout->isChecked());
    // Index 4 is the custom entry: it unlocks the field and leaves the preset's 500 in it as the
    // starting value.
    analysis->nodesCombo->setCurrentIndex(4);
    EXPECT_TRUE(analysis->editCustomNodalDensity->isEnabled());
    EXPECT_EQ(analysis->editCustomNodalDensity->text(), "500");
    analysis->editCustomNodalDensity->setText("750");
    analysis->saveData();
    EXPECT_EQ(analysis->targetNumberOfNodes, 750);
    // Going back to a preset overwrites the typed 750 with that preset's 2000 and locks the field
    // again.
    analysis->nodesCombo->setCurrentIndex(3);
    EXPECT_EQ(analysis->editCustomNodalDensity->text(), "2000");
    EXPECT_FALSE(analysis->editCustomNodalDensity->isEnabled());
    vireo::Wizard& slope = open(vireo::Slope);
    EXPECT_EQ(slope.analysisTab()->stCombo->currentText(), "Factor Strength(s)");
    EXPECT_FALSE(slope.analysisTab()->checkBoxOptimizeNodalLayout->isEnabled());
}

TEST_F(WizardTest, TheDetailsPageEditsTheProjectsTestInformationInItsDialog) {
    vireo::Wizard& w = open(vireo::Slope);
    auto* button = w.page(vireo::Wizard::ProjectPage)->findChild<QPushButton*>("testInformationButton");
    ASSERT_NE(button, nullptr);
    bool shown = false;
    // Queued before the click, because click() returns only after the dialog has closed; the
    // callback runs in the dialog's event loop and closes it with OK.
    QTimer::singleShot(0, [&shown] {
        ovk::TestInformation* dialog = ovk::TestInformation::current();
        shown = dialog && dialog->isVisible();
        // With no dialog, shown stays false and the check after the click reports it, instead of a
        // null pointer being used here.
        if (!dialog)
            return;
        dialog->answerAccepted->setText("12.5");
        dialog->okButton->click();
    });
    button->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(project->testInformation().answerAccepted(), 12.5);
    EXPECT_TRUE(project->testInformation().hasTestInformation());
}

} // namespace

namespace {

// The quick tips shown after a wizard finishes point at the solve and lock buttons with their
// pictures: each one the text names loads.
TEST(WizardTips, EveryPictureTheQuickTipsNameLoads) {
    const QString text = ovk::Wizard::tipText();
    QTextDocument document;
    document.setHtml(text);
    int pictures = 0;
    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    // The counter goes up after each pass, once match.next() has consumed a match, so it ends as
    // the number of image tags.
    for (auto match = image.globalMatch(text); match.hasNext(); ++pictures) {
        const QUrl source(match.next().captured(1));
        const QVariant loaded = document.resource(QTextDocument::ImageResource, source);
        // The resource may come as an image or as encoded bytes. Bytes are kept out of the first
        // branch so that fromData() decodes them.
        const QImage picture = loaded.canConvert<QImage>() && loaded.type() != QVariant::ByteArray
                                   ? loaded.value<QImage>()
                                   : QImage::fromData(loaded.toByteArray());
        EXPECT_FALSE(picture.isNull()) << source.toString().left(60).toStdString();
    }
    // Text without a matching tag would skip the loop and pass unnoticed; the count rules that
    // out.
    EXPECT_EQ(pictures, 2);
}

} // namespace
