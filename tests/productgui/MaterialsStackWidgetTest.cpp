// The material property pages: what their fields refuse, the units their editors convert with
// (and those that have none), and the symbol and unit labels.

#include "DialogFixture.h"

#include "kfx/app/Settings.h"
#include "ovk/NumericEditor.h"
#include "product/gui/MaterialsStackWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

using vireo::MaterialsStackWidget;

class MaterialsStackWidgetTest : public productguitest::ProductDialogTest {};

// A field keeps what is typed (no clamp to a bound, no minus sign swallowed) and refuses, by its
// name and range, what its range does not hold; its owner checks it when it is accepted.
TEST_F(MaterialsStackWidgetTest, FieldsKeepWhatIsTypedAndRefuseWhatTheirRangeDoesNotHold) {
    MaterialsStackWidget stack;
    const struct {
        const char* editor;
        const char* typed;
        bool refused;
    } cases[] = {
        // A project holds unit weights up to 10^6 kN/m3.
        {"lineEditDryUnitWeight", "1518", false},
        {"lineEditDryUnitWeight", "2000000", true},
        {"lineEditSaturatedUnitWeightCutOff", "-4", true},
        {"lineEditDryUnitWeight", "abc", true},
        {"lineEditDryUnitWeightRigid", "23.5", false},
        {"lineEditCohesionMultiplier", "2", true},
        {"lineEditTanphiMultiplier", "0.75", false},
        {"lineEditSlipFactor", "1e+30", false},
        {"lineEditSlipFactor", "-40", true},
        {"lineEditSlipFactor2", "xyz", true},
        {"lineEditBearingFactor2", "-3", true},
        {"lineEditMomentFactor", "1e+30", false},
        {"lineEditMomentFactor", "-1", true},
        {"lineEditCohesion", "-3", true},
        {"lineEditFrictionAngleBackfill", "90", true},
        {"lineEditFrictionAngleBackfill", "35", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.editor) + " " + c.typed);
        ovk::NumericEditor* field = stack.editor(c.editor);
        ASSERT_NE(field, nullptr);
        field->editor()->setText(c.typed);
        // Editing ends: nothing changes the text.
        emit field->editor()->editingFinished();
        EXPECT_EQ(field->text(), c.typed);
        const QString refusal = field->refusal();
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("\"%1\" is refused").arg(c.typed)))
                << refusal.toStdString();
        }
    }
}

TEST_F(MaterialsStackWidgetTest, EditorsConvertWithTheirUnitsAndTheFactorsPassUnconverted) {
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_TRUE(settings);
    settings->setImperialUnits(true);
    {
        MaterialsStackWidget stack;
        // Unit tags are replaced once, when the pages are built.
        for (const char* label :
             {"labelCohesion", "labelDryUnitWeight", "textLabelSlipFactor", "textLabelTensileLimit"})
            EXPECT_FALSE(stack.label(label)->text().contains('#')) << label;
        EXPECT_TRUE(QTextDocumentFragment::fromHtml(stack.label("textLabelSlipFactor2")->text())
                        .toPlainText()
                        .endsWith(" (-)"));
        for (const char* unitless :
             {"lineEditSlipFactor2", "lineEditBearingFactor2", "lineEditCohesionMultiplier"}) {
            stack.editor(unitless)->setValue(3.0, 2);
            EXPECT_EQ(stack.editor(unitless)->text(), "3") << unitless;
        }
        stack.editor("lineEditDryUnitWeight")->setValue(20.0, 2);
        EXPECT_NE(stack.editor("lineEditDryUnitWeight")->text(), "20");
        // Shown rounded in pounds per cubic foot, read back in kN/m3.
        EXPECT_NEAR(stack.editor("lineEditDryUnitWeight")->value(), 20.0, 1.0);
        // 1e30 (unlimited) is never converted.
        stack.editor("lineEditTensileLimit")->setValue(1e30, 0);
        EXPECT_DOUBLE_EQ(stack.editor("lineEditTensileLimit")->value(), 1e30);
    }
    settings->setImperialUnits(false);
}

TEST_F(MaterialsStackWidgetTest, SymbolsAreSetInCodeAndThePagesComeInTypeOrder) {
    MaterialsStackWidget stack;
    const QString phi = QString(QChar(0x03C6)) + "'", gamma = QString(QChar(0x03B3));
    for (const char* name : {"labelPhiFriction", "labelPhi"})
        EXPECT_EQ(stack.label(name)->text(), phi) << name;
    for (const char* name :
         {"labelGammaDrained", "labelGamma", "label_13", "labelGamma2", "label_17", "labelGamma3"})
        EXPECT_EQ(stack.label(name)->text(), gamma) << name;
    QStackedWidget* pages = stack.stackedWidgetMaterialProperties;
    ASSERT_EQ(pages->count(), 5);
    const char* names[] = {"MohrCoulombPage", "MohrCoulombDerivedPage", "CutoffPage", "RigidPage", "page"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pages->widget(i)->objectName(), names[i]);
    EXPECT_EQ(pages->currentIndex(), MaterialsStackWidget::ElementPage);
}

} // namespace
