/*
 * Drives the wizards and their pages as a user would, by setting fields and switching tabs, then
 * checks what the widgets show, what the pages' records hold and what reaches the project. Some
 * tests open a whole wizard through the fixture, which holds one at a time, so references into an
 * earlier wizard die at the next open(). Others build a single page, and the geometry pages among
 * them need resetData() before their fields are read. Values go from a field to its record through
 * applyData(), saveData() or validateInput(), and from the records to the project through
 * finish(). Message texts gather in recorder.boxes, which tests clear between steps when they
 * count them.
 */
#include "WizardFixture.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "lo/gui/WizardProjectDetails.h"
#include "ovk/NumericEditor.h"
#include "ovk/TableWidget.h"
#include "product/FootingBuilder.h"
#include "product/PhysicalDefinition.h"
#include "product/gui/GeometryPages.h"
#include "product/gui/MaterialsStackWidget.h"
#include "product/gui/PageFields.h"
#include "product/gui/WizardLoadTab.h"
#include "product/gui/WizardMaterialsTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>

#include <vector>

namespace {

using wizardtest::WizardTest;

// One wizard kind with what its geometry page should show. A kind may list just some of its rows:
// StemWall names only two editors, and the rest go unchecked.
struct DefaultsCase {
    int kind;
    // Object names, matched to values by index: the two lists must have the same length and order,
    // because the test loops over editors.size() and reads values[i].
    std::vector<const char*> editors;
    std::vector<double> values;
    // Rows that are hidden but still exist. The test looks each one up by name and calls
    // isHidden() on it, so a name that the page doesn't create can't be listed here.
    std::vector<const char*> hidden;
};

/// The values a new wizard's geometry page shows (metres and degrees), and the rows its kind hides.
const DefaultsCase geometryDefaults[] = {
    {vireo::Slope,
     {"lineEditHs", "lineEditWs", "lineEditDt", "lineEditWt", "lineEditWc", "lineEditDwt", "lineEditWwt",
      "lineEditWwc", "lineEditDwc"},
     {5, 2, 2, 3, 6, 1, 1, 4, 3},
     {}},
    {vireo::VerticallyLoadedFooting,
     {"lineEditFootingWidth", "lineEditColumnWidth", "lineEditSoilWidth", "lineEditHclThickness",
      "lineEditHmlThickness", "lineEditHblThickness"},
     {1.0, 0.25, 2.5, 0, 0.4, 1.5},
     {"lineEditSoilWidth_2"}},
    {vireo::LaterallyLoadedFooting, {"lineEditSoilWidth", "lineEditSoilWidth_2"}, {0.75, 2.0}, {}},
    {vireo::SimpleFooting,
     {"lineEditFootingWidth", "lineEditSoilWidth", "lineEditHmlThickness", "lineEditHblThickness"},
     {1.0, 1.25, 0.4, 1.0},
     {"lineEditHclThickness", "lineEditColumnWidth", "lineEditSoilWidth_2"}},
    {vireo::GravityWall,
     {"lineEditSlopAngle", "lineEditHblThickness", "lineEditHclThickness", "lineEditBwidth", "lineEditAwidth",
      "lineEditWallHeight", "lineEditOuterWallSecWidth", "lineEditcentreWallSecWidth",
      "lineEditInnerWallSectionWidth"},
     {10, 1, 1, 2, 8, 4, 0.5, 1, 0.25},
     {"lineEditHeelHeight"}},
    {vireo::StemWall, {"lineEditSlopAngle", "lineEditHeelHeight"}, {7.5, 0.8}, {}},
    {vireo::Pipeline,
     {"lineEditDc", "lineEditDb", "lineEditW", "lineEditB", "lineEditT", "lineEditN"},
     {4, 2, 3.5, 1.5, 0.25, 6},
     {}},
    {vireo::ReinforcedSoilWall,
     {"lineEditRSWBheight", "lineEditRSWAwidth", "lineEditRSWBwidth", "lineEditRSWCwidth",
      "lineEditRSWWallWidth", "lineEditRSWBlockHeight", "lineEditRSWNumBlocks", "lineEditRSWInitialSpacing",
      "lineEditRSWReinfLengthTop", "lineEditRSWReinfLengthBase"},
     {2.5, 4.5, 4.8, 0, 0.2, 1.0, 6, 0.3, 4.5, 4.5},
     {}},
    {vireo::ProppedWall,
     {"lineEditSlopeAngle", "lineEditHal1", "lineEditWa1", "lineEditWa2", "lineEditHw", "lineEditHwe",
      "lineEditBw", "lineEditHb", "lineEditHp", "lineEidtBp", "lineEditPy"},
     {10, 3, 6, 8, 8, 4, 0.25, 1, 1, 0.2, 100},
     {}},
    {vireo::SheetPileWall,
     {"lineEditSPheightA", "lineEditSPheightB", "lineEditSPwidthA", "lineEditSPwidthB",
      "lineEditSPslopeAngle", "lineEditSPfootingDepth"},
     {3, 4, 4, 7, 0, 2},
     {}},
};

// Opens a wizard per table entry and reads the editors by name. The kind goes into the trace
// because several kinds share editor names, so a failure that names only "lineEditSoilWidth" would
// not say which page it came from.
TEST_F(WizardTest, ANewGeometryPageShowsItsKindsDefaultsAndHidesTheRowsTheKindDoesNotUse) {
    for (const DefaultsCase& c : geometryDefaults) {
        SCOPED_TRACE(c.kind);
        vireo::Wizard& w = open(c.kind);
        w.show();
        // The geometry page is made current before its rows are read. isHidden() then tells
        // whether the row itself was hidden, which isVisible() would mix up with the state of its
        // parents.
        w.listGlobalOptions->setCurrentRow(vireo::Wizard::GeometryPage);
        auto* page = static_cast<vireo::GeometryTab*>(w.page(vireo::Wizard::GeometryPage));
        for (std::size_t i = 0; i < c.editors.size(); ++i) {
            ovk::NumericEditor* editor = page->fields().editor(c.editors[i]);
            // Ends the test on a misspelt or missing name, since the lines below go through the
            // pointer.
            ASSERT_TRUE(editor) << c.editors[i];
            EXPECT_DOUBLE_EQ(editor->value(), c.values[i]) << c.editors[i];
            EXPECT_FALSE(editor->isHidden()) << c.editors[i];
        }
        for (const char* name : c.hidden)
            EXPECT_TRUE(page->fields().editor(name)->isHidden()) << name;
    }
}

TEST_F(WizardTest, TheCheckBoxesOfTheGeometryPagesStartFromTheirRecords) {
    vireo::Wizard& slope = open(vireo::Slope);
    EXPECT_FALSE(slope.page(1)->findChild<QGroupBox*>("geometryModelGroupBox")->isChecked());
    // open() creates the new wizard first and then deletes the one before, so "slope" must not be
    // used from here on. The same goes for each later open() in this test.
    vireo::Wizard& propped = open(vireo::ProppedWall);
    EXPECT_TRUE(propped.page(1)->findChild<QGroupBox*>("geometryModelPropGroupBox")->isChecked());
    vireo::Wizard& lateral = open(vireo::LaterallyLoadedFooting);
    lateral.show();
    // isVisibleTo() asks whether the box would show if the page did, so the answer doesn't depend
    // on which page the wizard has current.
    EXPECT_FALSE(lateral.page(1)->findChild<QCheckBox*>("checkBoxHalfSpace")->isVisibleTo(lateral.page(1)));
    vireo::Wizard& pipe = open(vireo::Pipeline);
    EXPECT_FALSE(pipe.page(1)->findChild<QCheckBox*>("checkBoxHalfSpace")->isChecked());
}

// The rule is strict: the diameter must exceed twice the wall thickness. With t = 0.25 the limit
// is 0.5, so 0.5 is refused and 0.51 accepted. Both 0.5 and 0.25 are exact in binary, which keeps
// the case on the limit free of rounding.
TEST_F(WizardTest, ThePipePageRefusesADiameterNotAboveTwiceItsWall) {
    vireo::PipeWizardGeometryTab page(vireo::Pipeline);
    page.resetData();
    struct {
        double b, t;
        bool accepted;
    } cases[] = {{1.5, 0.25, true}, {0.5, 0.25, false}, {0.51, 0.25, true}, {0.4, 0.25, false}};
    for (const auto& c : cases) {
        // Cleared for each case so that the count below is that case's own: one message when
        // refused, none when accepted.
        recorder.boxes.clear();
        page.fields().editor("lineEditB")->setValue(c.b, 2);
        page.fields().editor("lineEditT")->setValue(c.t, 2);
        EXPECT_EQ(page.validateInput(), c.accepted) << c.b;
        EXPECT_EQ(recorder.boxes.size(), c.accepted ? 0 : 1);
        // The record holds the typed diameter after a refusal too. validateInput() reports the bad
        // value but doesn't put the old one back.
        EXPECT_DOUBLE_EQ(page.pipeData().diameter, c.b);
    }
}

// The table's columns are width, height and offset, one row per layer. The test goes from quick
// build to table mode, then to a table without usable widths, and last to the smallest width
// accepted. Each stage works on the table left by the one before, so their order matters.
TEST_F(WizardTest, TheGabionQuickBuildAlignsItsLayersAndTheTableDropsUnusableRows) {
    vireo::GabionWallWizardGeometryTab page(vireo::GabionWall);
    page.resetData();
    // Reads the live table at each call, so the same lambda serves before and after an alignment
    // is clicked.
    auto column = [&page](int c) {
        std::vector<double> values;
        for (int row = 0; row < page.table()->rowCount(); ++row)
            values.push_back(page.table()->item(row, c)->text().toDouble());
        return values;
    };
    EXPECT_EQ(column(0), (std::vector<double>{2, 1.5, 1}));
    EXPECT_EQ(column(1), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(column(2), (std::vector<double>{0, 0, 0}));
    // In quick build the offsets follow from the alignment, and their cells are disabled.
    EXPECT_FALSE(page.table()->item(0, 2)->flags() & Qt::ItemIsEnabled);
    // Centres each layer on the widest: (2 - 1.5) / 2 = 0.25 and (2 - 1) / 2 = 0.5.
    page.alignment(1)->click();
    EXPECT_EQ(column(2), (std::vector<double>{0, 0.25, 0.5}));
    // Puts the whole difference in width on one side: 2 - 1.5 = 0.5 and 2 - 1 = 1.
    page.alignment(2)->click();
    EXPECT_EQ(column(2), (std::vector<double>{0, 0.5, 1}));
    page.applyData();
    ASSERT_EQ(page.gabionData().layers.size(), 3u);
    EXPECT_EQ(page.gabionData().layers[2], (vireo::GabionLayer{1, 1, 1}));
    EXPECT_TRUE(recorder.boxes.isEmpty());

    // Table mode: more layers add empty rows, which the page leaves out with a warning.
    page.tableGroup()->setChecked(true);
    // Called by hand because QGroupBox::setChecked() emits toggled() but not clicked(), which
    // comes only from a user's click or the click() route.
    page.tableClicked(true);
    EXPECT_FALSE(page.quickBuildGroup()->isChecked());
    // The fourth row has no values yet. applyData() keeps the three filled layers, skips this one
    // and gives a single message.
    page.layerCount()->setValue(4);
    EXPECT_EQ(page.table()->rowCount(), 4);
    page.applyData();
    EXPECT_EQ(page.gabionData().layers.size(), 3u);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].endsWith("Row(s) not included in gabion wall."))
        << recorder.boxes[0].toStdString();

    // Every width emptied: one gabion of 1 by 1.
    recorder.boxes.clear();
    // setItem() takes ownership of the new item and deletes the one it replaces. Heights stay
    // filled in the first three rows, so the missing width alone makes those rows unusable.
    for (int row = 0; row < page.table()->rowCount(); ++row)
        page.table()->setItem(row, 0, new QTableWidgetItem(QString()));
    page.applyData();
    // The record is never left without a layer: with no usable row it gets one of width 1, height
    // 1 and offset 0.
    ASSERT_EQ(page.gabionData().layers.size(), 1u);
    EXPECT_EQ(page.gabionData().layers[0], (vireo::GabionLayer{1, 1, 0}));
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].contains("No useable input found")) << recorder.boxes[0].toStdString();

    // A width of exactly 0.01 m is a gabion.
    recorder.boxes.clear();
    // Only the first row gets a width, so front() is this row. The exact comparison holds because
    // the text "0.01" and the literal parse to the same double.
    page.table()->setItem(0, 0, new QTableWidgetItem("0.01"));
    page.table()->setItem(0, 1, new QTableWidgetItem("0.01"));
    EXPECT_EQ(page.saveWallData(page.table()).front().width, 0.01);
}

// Cells hold plain text without a unit, so saveWallData() has to convert them itself: "1" read as
// feet becomes 0.3048 m.
TEST_F(WizardTest, TheGabionTableIsReadInTheDisplayUnit) {
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_TRUE(settings);
    // Set before the page is made, so that its contents are filled in the same unit as they are
    // read in.
    settings->setImperialUnits(true);
    vireo::GabionWallWizardGeometryTab page(vireo::GabionWall);
    page.resetData();
    for (int column = 0; column < 2; ++column)
        page.table()->setItem(0, column, new QTableWidgetItem("1"));
    const vireo::Gabion layers = page.saveWallData(page.table());
    // The settings object is shared by the tests that follow. Metric units come back before the
    // assertions, because a failed ASSERT returns at once and would leave feet switched on.
    settings->setImperialUnits(false);
    ASSERT_FALSE(layers.empty());
    EXPECT_NEAR(layers[0].width, 0.3048, 1e-12);
    EXPECT_NEAR(layers[0].height, 0.3048, 1e-12);
}

// The first part checks the starting surcharge, the second the pressure worked out from the load
// and the column width on the geometry page.
TEST_F(WizardTest, TheLoadsPageStartsFromItsKindsSurchargeAndShowsTheColumnsPressure) {
    const struct {
        int kind;
        double q;
        // A surcharge can have a value without being shown: SimpleFooting starts at 5 with its
        // field hidden.
        bool showsQ;
    } cases[] = {{vireo::SheetPileWall, 0, true},
                 {vireo::Slope, 0, true},
                 {vireo::GravityWall, 5, true},
                 {vireo::Pipeline, 5, true},
                 {vireo::SimpleFooting, 5, false}};
    for (const auto& c : cases) {
        vireo::Wizard& w = open(c.kind);
        w.show();
        vireo::WizardLoadTab* loads = w.loadTab();
        EXPECT_DOUBLE_EQ(loads->editQ->value(), c.q) << c.kind;
        EXPECT_EQ(loads->editQ->isVisibleTo(loads), c.showsQ) << c.kind;
    }
    vireo::Wizard& w = open(vireo::LaterallyLoadedFooting);
    w.show();
    auto* geometry = static_cast<vireo::FootingWizardGeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    geometry->fields().editor("lineEditColumnWidth")->setValue(0.5, 2);
    w.loadTab()->editV->setValue(100, 2);
    // 100 spread over a width of 0.5 gives 200, worked out as soon as V changes.
    EXPECT_DOUBLE_EQ(w.loadTab()->editVEquiv->value(), 200);
    geometry->fields().editor("lineEditColumnWidth")->setValue(0.25, 2);
    // Showing the loads page works the pressure out again, so a width changed meanwhile on the
    // geometry page counts: 100 / 0.25 = 400.
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::LoadsPage);
    EXPECT_DOUBLE_EQ(w.loadTab()->editVEquiv->value(), 400);
    // No width, no pressure: the field stays empty rather than showing an infinite one.
    geometry->fields().editor("lineEditColumnWidth")->setValue(0.0, 2);
    // The loads page is already current, so nothing would show it anew; the update is called
    // directly instead.
    w.loadTab()->updateVerticalStress();
    EXPECT_TRUE(w.loadTab()->editVEquiv->text().isEmpty());
}

// "Equivalent pressure" showed 4 kPa for a 1 kN/m load on a footing 1 m wide: the footings on a
// column spread the load over the column's width (0.25 m), as their builder loads the column's
// top. The row says over which width, as the geometry page has it when the loads page is shown.
TEST_F(WizardTest, TheEquivalentPressureSaysWhichWidthTheLoadIsSpreadOver) {
    const struct {
        int kind;
        const char* width;
        const char* words;
        // The part of the object names that differs: "V" stands for textLabelVEquiv and
        // lineEditVEquiv, "H" for textLabelHEquiv and lineEditHEquiv.
        std::vector<const char*> rows;
    } cases[] = {
        {vireo::VerticallyLoadedFooting, "lineEditColumnWidth", "column width", {"V"}},
        {vireo::LaterallyLoadedFooting, "lineEditColumnWidth", "column width", {"V", "H"}},
        {vireo::SimpleFooting, "lineEditFootingWidth", "footing width", {"V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        vireo::Wizard& w = open(c.kind);
        w.show();
        auto* geometry = static_cast<vireo::FootingWizardGeometryTab*>(w.page(vireo::Wizard::GeometryPage));
        // 0.4 differs from the default widths of the vertically loaded and simple footings (0.25
        // and 1.0), so the tip can't pass for them by quoting a default.
        geometry->fields().editor(c.width)->setValue(0.4, 2);
        w.listGlobalOptions->setCurrentRow(vireo::Wizard::LoadsPage);
        for (const char* row : c.rows) {
            auto* label = w.loadTab()->findChild<QLabel*>(QStringLiteral("textLabel%1Equiv").arg(row));
            auto* field =
                w.loadTab()->findChild<ovk::NumericEditor*>(QStringLiteral("lineEdit%1Equiv").arg(row));
            ASSERT_NE(label, nullptr) << row;
            ASSERT_NE(field, nullptr) << row;
            EXPECT_TRUE(field->isVisibleTo(w.loadTab())) << row;
            const QString tip = label->toolTip();
            EXPECT_TRUE(tip.contains(c.words)) << row << ": " << tip.toStdString();
            EXPECT_TRUE(tip.contains("= 0.4 m")) << row << ": " << tip.toStdString();
            EXPECT_EQ(field->toolTip(), tip) << row;
        }
    }
}

// Builds the materials page alone for each kind and compares the tab titles in order, then the
// records behind them.
TEST_F(WizardTest, TheMaterialsPageHasATabPerRecordOfItsKind) {
    const struct {
        int kind;
        QStringList tabs;
        bool structure, reinforcement;
    } cases[] = {
        {vireo::Slope, {"Layer A"}, false, false},
        {vireo::SheetPileWall, {"Layer A", "Layer B", "Sheet Pile"}, false, true},
        {vireo::ReinforcedSoilWall, {"Layer A", "Layer B", "Layer C", "Wall", "Reinforcement"}, true, true},
        {vireo::Pipeline, {"Soil Layer", "Pipe"}, true, false},
        {vireo::ProppedWall, {"Layer A", "Layer B", "Wall"}, true, false},
        {vireo::VerticallyLoadedFooting, {"Layer A", "Layer B", "Layer C", "Footing"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        vireo::WizardMaterialsTab page(c.kind);
        QStringList tabs;
        for (int i = 0; i < page.tabWidget->count(); ++i)
            tabs << page.tabWidget->tabText(i);
        EXPECT_EQ(tabs, c.tabs);
        // Tabs that are neither structure nor reinforcement are soil layers; the flags count as 0
        // or 1. ReinforcedSoilWall has 5 - 1 - 1 = 3 layers, Pipeline 2 - 1 = 1.
        EXPECT_EQ(page.layerMaterials().size(), static_cast<std::size_t>(std::min<qsizetype>(
                                                    3, c.tabs.size() - c.structure - c.reinforcement)));
        // A kind without a structure or reinforcement returns a null record, so callers have to
        // test for it.
        EXPECT_EQ(page.footingMaterial() != nullptr, c.structure);
        EXPECT_EQ(page.reinforcementMaterial() != nullptr, c.reinforcement);
    }
}

TEST_F(WizardTest, EachKindsSketchIsItsOwnAndItsGeometryPageCarriesTheFieldsSymbols) {
    // A geometry page's sketch, a sketch of the same kind without symbols (a materials or loads
    // tab's) and one of another kind.
    const struct {
        const char *geometry, *plain, *otherKind;
    } cases[] = {
        {"vireoImage.png", "vireoImageA.png", "vireoImageSimpleFootingWizardSoil.png"},
        {"vireoImageLateralFootingWizard.png", "vireoImageLateralFootingWizardA.png", "vireoImageA.png"},
        {"vireoImageSimpleFootingWizard.png", "vireoImageSimpleFootingWizardSoil.png", "vireoImageA.png"},
        {"gravityWallWizard.png", "gravityWallWizardA.png", "stemWallWizardA.png"},
        {"stemWallWizard.png", "stemWallWizardA.png", "gravityWallWizardA.png"},
        {"pipelineWizard.png", "pipelineWizardLoad.png", "slopeWizardLoad.png"},
        {"proppedWallWizard.png", "proppedWallWizardA.png", "gravityWallWizardA.png"},
        {"gabionWallWizard.png", "gabionWallWizardA.png", "gravityWallWizardA.png"},
        {"reinforcedSoilWallWizard.png", "reinforcedSoilWallWizardA.png", "gravityWallWizardA.png"},
        {"sheetPileWallWizard.png", "sheetPileWallWizardA.png", "gravityWallWizardA.png"},
    };
    // Optional: when the variable names a folder, the sketches are also saved there for viewing.
    // Unset or empty, nothing is written.
    const QString folder = qEnvironmentVariable("VIREO_TEST_PICTURES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry);
        const QImage geometry = vireo::wizardPicture(c.geometry).toImage();
        const QImage plain = vireo::wizardPicture(c.plain).toImage();
        // Needed before the comparison, since a picture that failed to load would differ from any
        // loaded one and let the check below pass.
        ASSERT_FALSE(geometry.isNull());
        EXPECT_NE(geometry, plain) << "the geometry page's sketch carries its symbols";
        EXPECT_NE(plain, vireo::wizardPicture(c.otherKind).toImage()) << "each kind draws its own model";
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            geometry.save(folder + "/sketch-" + c.geometry);
            plain.save(folder + "/sketch-" + c.plain);
        }
    }
}

TEST_F(WizardTest, TheStructureTabShowsItsInterfaceAndInterBlockValues) {
    vireo::WizardMaterialsTab page(vireo::GabionWall);
    // The group box is tested with isVisible(), which is true only while its parents are shown as
    // well.
    page.show();
    page.tabWidget->setCurrentIndex(3);
    EXPECT_EQ(page.currentIndex(), 3);
    EXPECT_DOUBLE_EQ(page.lineEditFriction_Footing->value(), 0.5);
    EXPECT_DOUBLE_EQ(page.lineEditAdhesion_Footing->value(), 0.5);
    EXPECT_TRUE(page.groupBoxInterBlockInterfaces->isVisible());
    EXPECT_DOUBLE_EQ(page.lineEditFrictionInterBlock->value(), 35);
    EXPECT_DOUBLE_EQ(page.lineEditCrushingStrengthInterBlock->value(), 500);
}

// Checks the name rule by all three ways out: a click on another tab, nextTab() and
// validateInput().
TEST_F(WizardTest, ANameInUseKeepsTheMaterialsTab) {
    vireo::WizardMaterialsTab page(vireo::GravityWall);
    page.show();
    // Layer B named as layer A: leaving its tab is refused.
    page.tabWidget->setCurrentIndex(1);
    page.lineEditSoilName->setText("Soil A");
    page.tabWidget->setCurrentIndex(2);
    // The page's own index and the tab bar's are checked apart: the bar has already moved when the
    // name is refused and must be set back. Doing so must not raise a second message.
    EXPECT_EQ(page.currentIndex(), 1);
    EXPECT_EQ(page.tabWidget->currentIndex(), 1);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes[0], "The chosen material name is already being used - please amend.");
    // True although the tab stays at 1, so the result doesn't mean that the page moved on.
    EXPECT_TRUE(page.nextTab());
    EXPECT_EQ(page.currentIndex(), 1);
    // A name of the project's library is refused as well; a free one passes.
    const QString library = project->defaultPhysicalDefinitions().elements().front()->name();
    page.lineEditSoilName->setText(library);
    EXPECT_FALSE(page.validateInput()) << library.toStdString();
    // Names are compared with case: "soil a" is free while "Soil A" is taken.
    page.lineEditSoilName->setText("soil a");
    EXPECT_TRUE(page.validateInput());
}

// The record works on a definition of its own with the same name. The test edits that one, builds,
// destroys the wizard, and after each step finds the project's material unchanged.
TEST_F(WizardTest, ARecordUsingAnExistingMaterialLeavesThatMaterialAlone) {
    vireo::PhysicalDefinition* existing = nullptr;
    // Takes the first library entry with a Mohr-Coulomb material; the static_cast below relies on
    // this check.
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        if (auto* entry = dynamic_cast<vireo::PhysicalDefinition*>(d);
            entry && dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material())) {
            existing = entry;
            break;
        }
    ASSERT_TRUE(existing);
    auto* soil = static_cast<in2d::MaterialMohrCoulomb*>(existing->material());
    const double phi = soil->drainedPhi();
    const QString name = existing->name();
    {
        vireo::Wizard& w = open(vireo::Slope);
        w.show();
        w.listGlobalOptions->setCurrentRow(vireo::Wizard::MaterialsPage);
        vireo::WizardMaterialsTab* page = w.materialsTab();
        page->radioButtonUseExistingMaterial->setChecked(true);
        const int row = page->comboBoxExistingMaterial->findText(name);
        ASSERT_GE(row, 0);
        page->comboBoxExistingMaterial->setCurrentIndex(row);
        vireo::WizardMaterial* record = page->currentMaterial();
        EXPECT_TRUE(record->useExisting);
        EXPECT_EQ(record->name(), name);
        EXPECT_NE(record->definition(), existing);
        // Editing the record edits nothing of the project's material.
        static_cast<in2d::MaterialMohrCoulomb*>(record->definition()->material())->setDrainedPhi(phi + 5);
        page->saveData();
        EXPECT_DOUBLE_EQ(soil->drainedPhi(), phi);
        // Counted just before finish(): the build must find the existing material again and not
        // add the record's copy beside it.
        const int before = materials();
        w.finish();
        ASSERT_TRUE(w.built()) << recorder.boxes.join('\n').toStdString();
        EXPECT_EQ(materials(), before);
        // Destroys the wizard with its records while the project is still open, so the checks
        // below would show if it had taken the project's material along.
        wizard.reset();
    }
    // The wizard is gone; the project's material is whole.
    EXPECT_EQ(existing->name(), name);
    EXPECT_DOUBLE_EQ(soil->drainedPhi(), phi);
}

TEST_F(WizardTest, ALayerUsingTheLayerAboveSharesItsMaterialUntilItCreatesItsOwn) {
    vireo::WizardMaterialsTab page(vireo::GravityWall);
    page.show();
    page.tabWidget->setCurrentIndex(1);
    page.radioButtonUseLayer->setChecked(true);
    // The pointers are to the records, which stay the same when the choice changes; only the
    // definition inside a record is exchanged. That is why the list needs no refresh further down.
    std::vector<vireo::WizardMaterial*> layers = page.layerMaterials();
    EXPECT_EQ(layers[1]->definition(), layers[0]->definition());
    EXPECT_TRUE(layers[1]->useLayer);
    page.radioButtonCreateNewMaterial->setChecked(true);
    EXPECT_NE(layers[1]->definition(), layers[0]->definition());
    // Leaving the shared material gives the layer its own name back, and the layer above keeps its
    // own.
    EXPECT_EQ(layers[1]->name(), "Soil B");
    EXPECT_EQ(layers[0]->name(), "Soil A");
}

TEST_F(WizardTest, TheDetailsPageProposesTheLastEngineerAndKeepsTagsSeparated) {
    QSettings& store = kfx::Settings::qSettings();
    // The store outlives a wizard, so engineers saved earlier are removed first; without them the
    // fields fall back to "None".
    store.remove(kfx::Settings::key("defaultAssessor"));
    store.remove(kfx::Settings::key("defaultOrganization"));
    vireo::Wizard& w = open(vireo::SheetPileWall);
    auto* details = static_cast<lo::WizardProjectDetails*>(w.page(vireo::Wizard::ProjectPage));
    EXPECT_EQ(details->lineEditAssessorName->text(), "None");
    EXPECT_EQ(details->lineEditAssessorOrganization->text(), "None");
    details->lineEditAssessorName->setText("A. Engineer");
    details->lineEditTags->setText("Railway");
    // The cursor starts at 0 so that end() really moves it. Reaching the end of unfinished text is
    // what adds the separator.
    details->lineEditTags->setCursorPosition(0);
    details->lineEditTags->end(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(details->lineEditTags->text(), "Railway;");
    // The cursor stays at 7, just before the new ";". Moving to the end a second time finds the
    // text already closed and adds nothing.
    EXPECT_EQ(details->lineEditTags->cursorPosition(), 7);
    details->lineEditTags->end(false);
    EXPECT_EQ(details->lineEditTags->text(), "Railway;");
    w.finish();
    ASSERT_TRUE(w.built());
    EXPECT_EQ(QString(project->engineer()), "A. Engineer");
    EXPECT_EQ(project->tags(), "Railway;");
    EXPECT_EQ(store.value(kfx::Settings::key("defaultAssessor")).toString(), "A. Engineer");
    // A new wizard proposes the engineer of the last one.
    vireo::Wizard& next = open(vireo::Slope);
    EXPECT_EQ(static_cast<lo::WizardProjectDetails*>(next.page(0))->lineEditAssessorName->text(),
              "A. Engineer");
}

TEST_F(WizardTest, TheDrainageCodeHidesTheStrengthsItDoesNotUse) {
    vireo::WizardMaterialsTab page(vireo::GravityWall);
    page.show();
    auto* stack = page.stackMatProps;
    const struct {
        // The index in the combo box, stored unchanged as the material's drainageBehaviour(). Code
        // 1 is drained in the long term and undrained in the short, so it alone needs both sets of
        // strengths.
        int code;
        bool cu, drained;
        const char* text;
    } cases[] = {{0, false, true, "<b>drained</b><br> Short term analysis: <b>drained</b>"},
                 {1, true, true, "<b>drained</b><br> Short term analysis: <b>undrained</b>"},
                 {2, true, false, "<b>undrained</b><br> Short term analysis: <b>undrained</b>"}};
    for (const auto& c : cases) {
        stack->drainageBehaviourComboBox->setCurrentIndex(c.code);
        EXPECT_EQ(stack->editor("lineEditUndrainedShearStrength")->isEnabled(), c.cu) << c.code;
        EXPECT_EQ(stack->editor("lineEditCohesion")->isEnabled(), c.drained) << c.code;
        EXPECT_EQ(stack->editor("lineEditFrictionAngleBackfill")->isEnabled(), c.drained) << c.code;
        // Only the end of the text is compared, so the words before the first bold part may change
        // freely.
        EXPECT_TRUE(stack->drainageBehaviourLabel->text().endsWith(c.text)) << c.code;
        page.saveData();
        auto* soil =
            static_cast<in2d::MaterialMohrCoulomb*>(page.currentMaterial()->definition()->material());
        EXPECT_EQ(soil->drainageBehaviour(), c.code);
    }
}

// A rigid structure has a single field for its weight, and saveData() writes that value to both
// the unit weight and the saturated one.
TEST_F(WizardTest, ARigidStructureWeighsTheSameAboveAndBelowTheWaterTable) {
    vireo::WizardMaterialsTab page(vireo::StemWall);
    page.show();
    page.tabWidget->setCurrentIndex(3);
    page.stackMatProps->editor("lineEditDryUnitWeightRigid")->setValue(23.5, 2);
    page.saveData();
    in2d::Material* wall = page.footingMaterial()->definition()->material();
    EXPECT_DOUBLE_EQ(wall->unitWeight(), 23.5);
    EXPECT_DOUBLE_EQ(wall->storedSaturatedUnitWeight(), 23.5);
}

TEST_F(WizardTest, AWizardCancelledAndShownAgainKeepsWhatWasTyped) {
    vireo::Wizard& w = open(vireo::SheetPileWall);
    int cancelled = 0;
    QObject::connect(&w, &ovk::Wizard::cancelled, [&cancelled] { ++cancelled; });
    w.show();
    auto* geometry = static_cast<vireo::SheetPileWallWizardGeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    geometry->fields().editor("lineEditSPfootingDepth")->setValue(2.75, 2);
    // Cancelling hides the wizard and emits the signal once but destroys nothing, so the page
    // pointer taken above stays good.
    w.cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(w.isVisible());
    // The qualified name calls the base class's version directly, past any override in
    // vireo::Wizard.
    w.ovk::Wizard::showFirstPage();
    w.show();
    EXPECT_DOUBLE_EQ(geometry->fields().editor("lineEditSPfootingDepth")->value(), 2.75);
    w.finish();
    ASSERT_TRUE(w.built());
    EXPECT_DOUBLE_EQ(geometry->wallData().pilingDepth, 2.75);
}

TEST_F(WizardTest, ImperialFieldsShowFeetAndTheRecordHoldsMetres) {
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_TRUE(settings);
    settings->setImperialUnits(true);
    {
        // The block ends the page's life before the units go back to metric, so it lives wholly in
        // feet.
        vireo::WallWizardGeometryTab page(vireo::GravityWall);
        page.resetData();
        EXPECT_TRUE(page.fields().label("textLabelWallHeight")->text().contains("(ft)"));
        // The record holds, in metres, what the field shows in feet.
        page.fields().editor("lineEditWallHeight")->editor()->setText("12.5");
        page.applyData();
        EXPECT_NEAR(page.wallData().wallHeight, 12.5 * 0.3048, 1e-9);
        // Angles have no imperial form here: the slope stays at its default of 10 degrees.
        EXPECT_DOUBLE_EQ(page.wallData().slopeAngle, 10.0);
    }
    settings->setImperialUnits(false);
}

} // namespace
