// What a wizard's fields take: a number of the field's range, or the page stays with a message
// that names the field and its range, and nothing is built. Text is taken as typed (a minus sign
// or a letter is not swallowed, a value out of range is not clamped).

#include "DialogFixture.h"
#include "WizardFixture.h"

#include "ovk/FieldCheck.h"
#include "ovk/NumericEditor.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/GeometryPages.h"
#include "product/gui/MaterialsStackWidget.h"
#include "product/gui/WizardAnalysisTab.h"
#include "product/gui/WizardLoadTab.h"
#include "product/gui/WizardMaterialsTab.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

namespace {

using wizardtest::WizardTest;

/// Where a field sits: the wizard's kind, its page, the materials page's tab (-1 on other pages)
/// and its object name.
struct FieldCase {
    int kind;
    int page;
    int materialsTab;
    const char* editor;
    const char* typed;
    /// What the message says: the field's name and its range.
    const char* name;
    const char* range;
};

// The cases seen in the sheet-pile and gravity wall wizards, and one of every other kind of field.
const FieldCase refusedFields[] = {
    {vireo::SheetPileWall, vireo::Wizard::GeometryPage, -1, "lineEditSPfootingDepth", "0",
     "Depth of piling, dw (m)", "Enter a number from 0.01 to 1000000."},
    {vireo::SheetPileWall, vireo::Wizard::GeometryPage, -1, "lineEditSPheightB", "0",
     "Thickness of layer B, hb (m)", "from 0.01 to 1000000"},
    {vireo::SheetPileWall, vireo::Wizard::GeometryPage, -1, "lineEditSPslopeAngle", "95",
     "Surface slope angle, θs (degrees)", "from 0 to 45"},
    {vireo::SheetPileWall, vireo::Wizard::GeometryPage, -1, "lineEditSPslopeAngle", "-5",
     "Surface slope angle", "from 0 to 45"},
    {vireo::SheetPileWall, vireo::Wizard::MaterialsPage, 2, "lineEditMomentFactor", "-5x",
     "Plastic moment, Mp (", "at least 0, or 1e+30 for no limit"},
    {vireo::SheetPileWall, vireo::Wizard::MaterialsPage, 2, "lineEditSlipFactor2", "abc",
     "Pullout factor, Tq (-)", "at least 0, or 1e+30 for no limit"},
    {vireo::SheetPileWall, vireo::Wizard::MaterialsPage, 2, "lineEditBearingFactor2", "-3",
     "Lateral factor, Nq (-)", "at least 0"},
    {vireo::SheetPileWall, vireo::Wizard::MaterialsPage, 0, "lineEditFrictionAngleBackfill", "95",
     "Drained angle of shearing resistance, φ' (degrees)", "at least 0 and less than 90"},
    // The model takes no angle of friction of 90 degrees: it never leaves the page.
    {vireo::SheetPileWall, vireo::Wizard::MaterialsPage, 1, "lineEditFrictionAngleBackfill", "90",
     "Drained angle of shearing resistance", "less than 90"},
    {vireo::GravityWall, vireo::Wizard::GeometryPage, -1, "lineEditcentreWallSecWidth", "0",
     "Width of centre wall section, bw2 (m)", "from 0.01 to 1000000"},
    {vireo::GravityWall, vireo::Wizard::GeometryPage, -1, "lineEditWallHeight", "0", "Height of wall, hw (m)",
     "from 0.01 to 1000000"},
    {vireo::GravityWall, vireo::Wizard::GeometryPage, -1, "lineEditSlopAngle", "95",
     "Slope angle, θ (degrees)", "from -45 to 45"},
    {vireo::GravityWall, vireo::Wizard::GeometryPage, -1, "lineEditBwidth", "-2", "Width of layer B, wB (m)",
     "from 0 to 1000000"},
    {vireo::GravityWall, vireo::Wizard::GeometryPage, -1, "lineEditAwidth", "abc", "Width of layer A, wA (m)",
     "from 0 to 1000000"},
    {vireo::GravityWall, vireo::Wizard::MaterialsPage, 3, "lineEditFriction_Footing", "1.5",
     "Multiplier on tan φ", "from 0 to 1"},
    {vireo::GravityWall, vireo::Wizard::MaterialsPage, 0, "lineEditDryUnitWeight", "", "Unit weight, γ (",
     "from 0 to 1000"},
    {vireo::GravityWall, vireo::Wizard::LoadsPage, -1, "lineEditQ", "xyz",
     "Variable vertical surcharge pressure, q (", "from -1000000 to 1000000"},
    {vireo::ReinforcedSoilWall, vireo::Wizard::GeometryPage, -1, "lineEditRSWNumBlocks", "0",
     "Number of blocks (-)", "Enter a whole number from 2 to 1000000."},
    {vireo::ReinforcedSoilWall, vireo::Wizard::GeometryPage, -1, "lineEditRSWNumBlocks", "2.5x",
     "Number of blocks (-)", "whole number"},
    {vireo::ReinforcedSoilWall, vireo::Wizard::GeometryPage, -1, "lineEditRSWNumBlocks", "2.5",
     "Number of blocks (-)", "whole number"},
    {vireo::ReinforcedSoilWall, vireo::Wizard::MaterialsPage, 3, "lineEditFrictionInterBlock", "-40",
     "Inter-block friction angle, φ (degrees)", "at least 0 and less than 90"},
    {vireo::Slope, vireo::Wizard::GeometryPage, -1, "lineEditHs", "0", "Slope height, hs (m)",
     "from 1e-06 to 1000000"},
    {vireo::LaterallyLoadedFooting, vireo::Wizard::GeometryPage, -1, "lineEditSoilWidth_2", "xyz",
     "Right hand soil width, wr (m)", "from 0.01 to 1000000"},
    {vireo::Pipeline, vireo::Wizard::GeometryPage, -1, "lineEditN", "0", "Vertices in quarter pipe, n",
     "whole number from 1 to 180"},
};

using ProductDialogTestForNails = productguitest::ProductDialogTest;

class WizardFields : public WizardTest {
protected:
    /// The field of a case, its page current (and the materials page on the case's tab).
    ovk::NumericEditor* reach(vireo::Wizard& w, const FieldCase& c) {
        w.listGlobalOptions->setCurrentRow(c.page);
        if (c.materialsTab >= 0) {
            w.materialsTab()->tabWidget->setCurrentIndex(c.materialsTab);
            EXPECT_EQ(w.materialsTab()->tabWidget->currentIndex(), c.materialsTab);
        }
        QWidget* page = w.page(c.page);
        auto* field = page->findChild<ovk::NumericEditor*>(QString::fromLatin1(c.editor));
        EXPECT_NE(field, nullptr) << c.editor;
        // A soil's drained strength is typed where its drainage uses it.
        if (field && !field->isEnabled() && c.materialsTab >= 0)
            w.materialsTab()->stackMatProps->drainageBehaviourComboBox->setCurrentIndex(1);
        EXPECT_TRUE(field && field->isEnabled()) << c.editor;
        return field;
    }
};

TEST_F(WizardFields, AFieldOutOfItsRangeIsRefusedByNameWithItsRangeAndTheWizardStaysOnItsPage) {
    for (const FieldCase& c : refusedFields) {
        SCOPED_TRACE(std::string(c.editor) + " \"" + c.typed + "\"");
        project = new vireo::Project();
        app->setProject(project);
        vireo::Wizard& w = open(c.kind);
        w.show();
        ovk::NumericEditor* field = reach(w, c);
        ASSERT_NE(field, nullptr);
        field->editor()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "taken as typed";
        recorder.boxes.clear();
        w.finish();
        EXPECT_FALSE(w.built());
        EXPECT_EQ(parts(), 0) << "nothing is built";
        ASSERT_EQ(recorder.boxes.size(), 1) << recorder.boxes.join('\n').toStdString();
        const QString message = recorder.boxes[0];
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.range))) << message.toStdString();
        if (*c.typed) {
            EXPECT_TRUE(message.contains(QStringLiteral("\"%1\" is refused").arg(QString::fromUtf8(c.typed))))
                << message.toStdString();
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.currentPage(), c.page);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "what was typed stays to be mended";
        // Next is refused the same way, from any inner tab (the field's tab is the one shown).
        const int tab = w.page(c.page)->tabBar->currentIndex();
        recorder.boxes.clear();
        w.next();
        EXPECT_EQ(w.currentPage(), c.page);
        EXPECT_EQ(w.page(c.page)->tabBar->currentIndex(), tab);
        EXPECT_EQ(recorder.boxes.size(), 1);
    }
}

/// The ways off a geometry page's inner tab, or off the page, that a user has.
enum class Route { NextTab, BackTab, TabClick, PageList, Finish };

/// A field of a geometry page of several inner tabs, the text typed into it and the way the user
/// then tries to leave it.
struct TabRouteCase {
    int kind;
    int tab;           ///< the inner tab that holds the field
    const char* group; ///< a checkable group that enables the field, or null
    const char* editor;
    const char* typed;
    Route route;
    const char* name; ///< the start of the message
    const char* range;
};

const TabRouteCase tabRoutes[] = {
    {vireo::Slope, 0, nullptr, "lineEditHs", "abc", Route::NextTab, "Slope height, hs (m)",
     "Enter a number from 1e-06 to 1000000."},
    {vireo::Slope, 0, nullptr, "lineEditHs", "3..5", Route::TabClick, "Slope height, hs (m)",
     "from 1e-06 to 1000000"},
    {vireo::Slope, 0, nullptr, "lineEditWs", "-1", Route::TabClick, "Slope width, ws (m)",
     "from 0 to 1000000"},
    {vireo::Slope, 0, nullptr, "lineEditWc", "3..5", Route::PageList, "Crest width, wc (m)",
     "from 1e-06 to 1000000"},
    {vireo::Slope, 0, nullptr, "lineEditDt", "abc", Route::BackTab, "Depth at toe, dt (m)",
     "from 1e-06 to 1000000"},
    {vireo::Slope, 0, nullptr, "lineEditWt", "0", Route::Finish, "Toe width, wt (m)",
     "from 1e-06 to 1000000"},
    {vireo::Slope, 1, "geometryModelGroupBox", "lineEditDwt", "abc", Route::BackTab, "Depth at toe, dwt (m)",
     "from -1000000 to 1000000"},
    {vireo::Slope, 1, "geometryModelGroupBox", "lineEditDwc", "3..5", Route::TabClick,
     "Depth at crest, dwc (m)", "from -1000000 to 1000000"},
    {vireo::Slope, 1, "geometryModelGroupBox", "lineEditWwc", "abc", Route::NextTab,
     "Horizontal distance from crest, wwc (m)", "from -1000000 to 1000000"},
    {vireo::ProppedWall, 0, nullptr, "lineEditHw", "3..5", Route::TabClick, "Height of wall, hw (m)",
     "from 1e-06 to 1000000"},
    {vireo::ProppedWall, 1, "geometryModelPropGroupBox", "lineEditPy", "-100", Route::BackTab,
     "Prop yield force", "from 1e-06 to 1000000"},
    {vireo::GabionWall, 0, nullptr, "lineEditGabionAheight", "abc", Route::NextTab, "Thickness of layer A",
     "from 0.01 to"},
};

// Every way off an inner tab or off the page refuses a field that does not take its text, the
// same way: one message naming the field and its range, the tab that holds it shown, the text
// kept. Mended, the same way goes on.
TEST_F(WizardFields, EveryWayOffAnInnerTabRefusesAFieldThatDoesNotTakeItsText) {
    for (const TabRouteCase& c : tabRoutes) {
        SCOPED_TRACE(std::string(c.editor) + " \"" + c.typed + "\" route " + std::to_string(int(c.route)));
        project = new vireo::Project();
        app->setProject(project);
        vireo::Wizard& w = open(c.kind);
        w.show();
        w.listGlobalOptions->setCurrentRow(vireo::Wizard::GeometryPage);
        auto* geometry = static_cast<vireo::GeometryTab*>(w.page(vireo::Wizard::GeometryPage));
        QTabWidget* tabs = geometry->tabWidget();
        ASSERT_EQ(tabs->count(), 2);
        if (c.group)
            geometry->findChild<QGroupBox*>(c.group)->setChecked(true);
        tabs->setCurrentIndex(c.tab);
        ASSERT_EQ(tabs->currentIndex(), c.tab);
        ovk::NumericEditor* field = geometry->fields().editor(c.editor);
        ASSERT_TRUE(field && field->isEnabled());
        const QString kept = field->text();
        field->editor()->setText(QString::fromUtf8(c.typed));
        const auto take = [&] {
            switch (c.route) {
            case Route::NextTab:
                w.next();
                break;
            case Route::BackTab:
                w.back();
                break;
            case Route::TabClick: {
                QTabBar* bar = geometry->tabBar;
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1 - c.tab).center());
                break;
            }
            case Route::PageList:
                w.listGlobalOptions->setCurrentRow(vireo::Wizard::MaterialsPage);
                break;
            case Route::Finish:
                w.finish();
                break;
            }
        };
        recorder.boxes.clear();
        take();
        ASSERT_EQ(recorder.boxes.size(), 1) << recorder.boxes.join('\n').toStdString();
        const QString message = recorder.boxes[0];
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.range))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1\" is refused").arg(QString::fromUtf8(c.typed))))
            << message.toStdString();
        EXPECT_EQ(w.currentPage(), vireo::Wizard::GeometryPage);
        EXPECT_EQ(w.listGlobalOptions->currentRow(), vireo::Wizard::GeometryPage);
        EXPECT_EQ(tabs->currentIndex(), c.tab) << "the field's tab stays shown";
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "what was typed stays to be mended";
        EXPECT_FALSE(w.built());
        EXPECT_EQ(parts(), 0);

        field->editor()->setText(kept);
        recorder.boxes.clear();
        take();
        EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
        const bool leftPage = w.currentPage() != vireo::Wizard::GeometryPage;
        switch (c.route) {
        case Route::NextTab:
            EXPECT_TRUE(c.tab == 1 ? w.currentPage() == vireo::Wizard::MaterialsPage
                                   : tabs->currentIndex() == 1);
            break;
        case Route::BackTab:
            EXPECT_TRUE(c.tab == 0 ? w.currentPage() == vireo::Wizard::ProjectPage
                                   : tabs->currentIndex() == 0);
            break;
        case Route::TabClick:
            EXPECT_FALSE(leftPage);
            EXPECT_EQ(tabs->currentIndex(), 1 - c.tab);
            break;
        case Route::PageList:
            EXPECT_EQ(w.currentPage(), vireo::Wizard::MaterialsPage);
            break;
        case Route::Finish:
            EXPECT_TRUE(w.built());
            break;
        }
    }
}

// A value typed on a page the user has left through the list is checked there; Finish from
// another page also refuses it and shows the page that holds it.
TEST_F(WizardFields, FinishFromAnotherPageShowsThePageWhoseFieldRefusesItsValue) {
    vireo::Wizard& w = open(vireo::SheetPileWall);
    w.show();
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::AnalysisPage);
    ASSERT_EQ(w.currentPage(), vireo::Wizard::AnalysisPage);
    auto* geometry = static_cast<vireo::GeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    // Set behind the page's back, as a value a reused wizard kept.
    geometry->fields().editor("lineEditSPfootingDepth")->editor()->setText("-3");
    recorder.boxes.clear();
    w.finish();
    EXPECT_FALSE(w.built());
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].startsWith("Depth of piling")) << recorder.boxes[0].toStdString();
    EXPECT_EQ(w.currentPage(), vireo::Wizard::GeometryPage);
    EXPECT_EQ(w.listGlobalOptions->currentRow(), vireo::Wizard::GeometryPage);
    EXPECT_EQ(parts(), 0);
}

// The values of every field at their defaults are taken: the checks refuse nothing a new wizard
// shows, on every page and inner tab.
TEST_F(WizardFields, EveryPageOfEveryKindAcceptsItsDefaults) {
    for (int kind = vireo::VerticallyLoadedFooting; kind <= vireo::SheetPileWall; ++kind) {
        SCOPED_TRACE(kind);
        vireo::Wizard& w = open(kind);
        for (ovk::WizardTabs* page : w.pages())
            EXPECT_TRUE(page->validateInput()) << page->objectName().toStdString();
        for (int tab = 0; tab < w.materialsTab()->tabWidget->count(); ++tab) {
            w.materialsTab()->tabWidget->setCurrentIndex(tab);
            EXPECT_EQ(w.materialsTab()->tabWidget->currentIndex(), tab);
        }
        EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
    }
}

// A field on an inner tab other than the one shown is checked too, and its tab is turned to.
TEST_F(WizardFields, AFieldOnAnotherInnerTabIsCheckedAndItsTabShown) {
    vireo::Wizard& w = open(vireo::ProppedWall);
    w.show();
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::GeometryPage);
    auto* geometry = static_cast<vireo::GeometryTab*>(w.page(vireo::Wizard::GeometryPage));
    ASSERT_EQ(geometry->tabWidget()->currentIndex(), 0);
    geometry->fields().editor("lineEditPy")->editor()->setText("-100");
    recorder.boxes.clear();
    EXPECT_FALSE(geometry->validateInput());
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].startsWith("Prop yield force")) << recorder.boxes[0].toStdString();
    EXPECT_EQ(geometry->tabWidget()->currentIndex(), 1);
}

TEST_F(WizardFields, ACustomTargetNumberOfNodesOutsideItsRangeIsRefused) {
    vireo::Wizard& w = open(vireo::GravityWall);
    w.show();
    w.listGlobalOptions->setCurrentRow(vireo::Wizard::AnalysisPage);
    vireo::WizardAnalysisTab* analysis = w.analysisTab();
    analysis->nodesCombo->setCurrentIndex(4);
    for (const char* typed : {"30", "abc", "750.5", "20000"}) {
        SCOPED_TRACE(typed);
        analysis->editCustomNodalDensity->setText(typed);
        EXPECT_EQ(analysis->editCustomNodalDensity->text(), typed);
        recorder.boxes.clear();
        w.finish();
        EXPECT_FALSE(w.built());
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_TRUE(recorder.boxes[0].startsWith("Target Number")) << recorder.boxes[0].toStdString();
        EXPECT_TRUE(recorder.boxes[0].contains("whole number from 50 to 10000"));
    }
    analysis->editCustomNodalDensity->setText("750");
    w.finish();
    EXPECT_TRUE(w.built());
    EXPECT_EQ(project->refinement(), 750u);
}

// The engineered element of the new-material dialog (a nail, a strip, a pile) is held to the same
// rule: the dialog stays, names the field and its range, and the project gets no material.
TEST_F(ProductDialogTestForNails, AnElementsFieldOutOfItsRangeKeepsTheDialogAndAddsNothing) {
    const struct {
        const char* editor;
        const char* typed;
        const char* name;
    } cases[] = {
        {"lineEditSlipFactor", "-40", "Pullout factor, Tc ("},
        {"lineEditSlipFactor2", "xyz", "Pullout factor, Tq (-)"},
        {"lineEditBearingFactor2", "-3", "Lateral factor, Nq (-)"},
        {"lineEditMomentFactor", "-1", "Plastic moment, Mp ("},
        {"lineEditTensileLimit", "2.5x", "Rupture strength, R ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        const unsigned before = project->defaultPhysicalDefinitions().count();
        vireo::CreateNewMaterialDialog dialog;
        dialog.typeComboBox->setCurrentIndex(vireo::CreateNewMaterialDialog::EngineeredElement);
        QComboBox* application = dialog.stack()->comboBoxEngineeredElementApplication;
        application->setCurrentIndex(application->findText("Other"));
        ovk::NumericEditor* field = dialog.stack()->editor(c.editor);
        ASSERT_TRUE(field->isEnabled());
        field->editor()->setText(c.typed);
        EXPECT_EQ(field->text(), c.typed);
        dialog.lineEditSiolName->setText("Nail");
        messages.boxes.clear();
        dialog.ok();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_TRUE(messages.boxes[0].startsWith(c.name)) << messages.boxes[0].toStdString();
        EXPECT_TRUE(messages.boxes[0].contains(QStringLiteral("\"%1\" is refused").arg(c.typed)));
        EXPECT_TRUE(messages.boxes[0].contains("at least 0, or 1e+30 for no limit"));
        EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before);
        EXPECT_EQ(field->text(), c.typed);
    }
}

// The check itself, in the units a field shows: a range in metres is written in feet, and the
// model's "no limit" is taken as typed.
TEST(FieldRefusal, SaysTheRangeInTheFieldsUnitAndTakesTheModelsNoLimit) {
    const ovk::FieldRule length{kfx::ValueRange::between(0.01, 1e6)};
    EXPECT_TRUE(ovk::fieldRefusal("h", "0.5", length).isEmpty());
    EXPECT_EQ(ovk::fieldRefusal("Depth, d (ft)", "0", length, 0.3048),
              "Depth, d (ft): \"0\" is refused. Enter a number from 0.0328084 to 3280840.");
    const ovk::FieldRule limit{kfx::ranges::limit()};
    EXPECT_TRUE(ovk::fieldRefusal("R", "1e30", limit, 2.0).isEmpty()) << "1e30 is not converted";
    EXPECT_TRUE(ovk::fieldRefusal("R", "1e+30", limit).isEmpty());
    EXPECT_FALSE(ovk::fieldRefusal("R", "-0.001", limit).isEmpty());
    EXPECT_FALSE(ovk::fieldRefusal("R", "nan", limit).isEmpty());
    EXPECT_FALSE(ovk::fieldRefusal("R", "inf", limit).isEmpty());
    EXPECT_EQ(ovk::fieldRefusal("Name", "  ", limit),
              "Name: the field is empty. Enter a number at least 0, or 1e+30 for no limit.");
    const ovk::FieldRule angle{kfx::ranges::frictionAngle()};
    EXPECT_TRUE(ovk::fieldRefusal("phi", "89.999", angle).isEmpty());
    EXPECT_FALSE(ovk::fieldRefusal("phi", "90", angle).isEmpty());
}

} // namespace

namespace {

using wizardtest::WizardTest;

/// How tall for its width the region of a picture in a colour is (its bounding box).
double aspectOf(const QImage& image, const QColor& colour) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), right = -1, top = argb.height(), bottom = -1;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (QColor(argb.pixel(x, y)) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? 0.0 : static_cast<double>(bottom - top + 1) / (right - left + 1);
}

// The geometry page's picture is the model as its fields describe it, to scale: a deeper retained
// layer or a higher wall draws the retained soil taller for its width, a deeper toe the slope, a
// thicker layer beside or under a footing that layer; a value the
// field refuses leaves the picture as it was.
TEST_F(WizardTest, TheGeometryPicturesFollowTheDimensionsTyped) {
    const struct {
        int kind;
        const char* picture;
        const char* editor;
        const char* larger;
        QColor grows;
    } cases[] = {
        {vireo::SheetPileWall, "geometryImageLabelSP", "lineEditSPheightB", "8",
         vireo::ModelPreview::soilA()},
        {vireo::GravityWall, "geometryImageLabel", "lineEditWallHeight", "8", vireo::ModelPreview::soilA()},
        {vireo::StemWall, "geometryImageLabel", "lineEditWallHeight", "10", vireo::ModelPreview::soilA()},
        {vireo::Slope, "geometryImageLabel", "lineEditDt", "6", vireo::ModelPreview::soilA()},
        {vireo::VerticallyLoadedFooting, "geometryImageLabel", "lineEditHmlThickness", "1.5",
         vireo::ModelPreview::soilA()},
        {vireo::SimpleFooting, "geometryImageLabel", "lineEditHblThickness", "4",
         vireo::ModelPreview::soilB()},
        {vireo::ReinforcedSoilWall, "geometryImageLabelRSW", "lineEditRSWBheight", "6",
         vireo::ModelPreview::soilB()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + c.editor);
        vireo::Wizard& w = open(c.kind);
        auto* page = static_cast<vireo::GeometryTab*>(w.page(vireo::Wizard::GeometryPage));
        auto* picture = page->findChild<QLabel*>(c.picture);
        ASSERT_NE(picture, nullptr);
        const QImage before = picture->pixmap(Qt::ReturnByValue).toImage();
        ovk::NumericEditor* field = page->fields().editor(c.editor);
        field->editor()->setText(c.larger);
        const QImage after = picture->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_GT(aspectOf(after, c.grows), aspectOf(before, c.grows) * 1.1);
        field->editor()->setText("-1");
        EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage(), after) << "a refused value draws nothing";
        page->resetData();
        EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage(), before) << "the defaults again";
    }
}

} // namespace
