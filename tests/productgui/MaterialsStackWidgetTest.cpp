// The material property pages: the limits their validators hold, the units their editors convert
// with (and those that have none), and the symbol and unit labels.

#include "DialogFixture.h"

#include "kfx/app/Settings.h"
#include "ovk/NumericEditor.h"
#include "product/gui/MaterialsStackWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QValidator>
#include <gtest/gtest.h>

namespace {

using vireo::MaterialsStackWidget;

class MaterialsStackWidgetTest : public productguitest::ProductDialogTest {};

/// What an editor's text becomes when editing ends.
QString fixedUp(ovk::NumericEditor* field, const QString& typed) {
    const QValidator* validator = field->editor()->validator();
    if (!validator)
        return typed;
    QString text = typed;
    int position = 0;
    if (validator->validate(text, position) != QValidator::Acceptable)
        validator->fixup(text);
    return text;
}

TEST_F(MaterialsStackWidgetTest, ValidatorsHoldUnitWeightsAndMultipliersInTheirRanges) {
    MaterialsStackWidget stack;
    const struct {
        const char* editor;
        const char* typed;
        const char* kept;
    } cases[] = {
        // A project holds unit weights up to 10^6 kN/m3.
        {"lineEditDryUnitWeight", "1518", "1518"},
        {"lineEditDryUnitWeight", "2000000", "1000000"},
        {"lineEditSaturatedUnitWeightCutOff", "-4", "0.0"},
        {"lineEditDryUnitWeightRigid", "23.5", "23.5"},
        {"lineEditCohesionMultiplier", "2", "1"},
        {"lineEditTanphiMultiplier", "0.75", "0.75"},
        {"lineEditSlipFactor", "1e+30", "1e+30"},
        // No validator: what is typed stays, 1e30 included.
        {"lineEditMomentFactor", "1e+30", "1e+30"},
        {"lineEditCohesion", "-3", "-3"},
    };
    for (const auto& c : cases) {
        ovk::NumericEditor* field = stack.editor(c.editor);
        ASSERT_NE(field, nullptr) << c.editor;
        EXPECT_EQ(fixedUp(field, c.typed), c.kept) << c.editor;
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
        EXPECT_TRUE(stack.label("textLabelSlipFactor2")->text().endsWith(" (-)"));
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
