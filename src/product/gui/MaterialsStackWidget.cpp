/*
 * Builds a stack of five material property pages, one for each way of describing a material, and
 * opens on the engineered element. The rows of all pages go into the one table fields_, so
 * translating, setting units and naming the fields each take a single call after the last page is
 * built. The symbols follow, since they are put into labels that the tables create, and the page
 * heights come last because they depend on the finished texts. The combo boxes are created here
 * without items.
 */
#include "product/gui/MaterialsStackWidget.h"

#include "kfx/object/ValueRange.h"
#include "ovk/NumericEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// Takes string literals only: adjacent literals are joined, so "c" STACK_SUB("u") " (#P)" becomes
// one text in which the u stands as a subscript. A variable in place of the literal does not
// compile.
#define STACK_SUB(text) "<span style=\"font-size:large; vertical-align:sub;\">" text "</span>"

namespace vireo {

namespace {
// Unit numbers for the field tables, given in the same column as PressureUnit or NoUnit.
constexpr int unitWeightUnit = 29;
constexpr int momentPerLengthUnit = 50;
/// The strengths a field takes: none below 0; the resistances and limits up to the model's "no
/// limit", the soil's strengths up to the largest the model takes.
constexpr double noLimit = kfx::ranges::unlimited;
constexpr double strengthTop = kfx::ranges::largestMagnitude;

} // namespace

MaterialsStackWidget::MaterialsStackWidget(QWidget* parent)
    : QWidget(parent), fields_("MaterialsStackWidget") {
    // Sets the width that fitPageHeights reads at the end of the constructor, so it has to come
    // before that call.
    resize(440, 409);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    stackedWidgetMaterialProperties = new QStackedWidget(this);
    stackedWidgetMaterialProperties->setObjectName(QStringLiteral("stackedWidgetMaterialProperties"));
    outer->addWidget(stackedWidgetMaterialProperties);
    // The build order has to agree with the page numbers: setCurrentIndex below picks the page by
    // ElementPage, so a page moved or inserted here needs its number changed as well.
    buildMohrCoulombPage();
    buildDerivedPage();
    buildCutoffPage();
    buildRigidPage();
    buildElementPage();
    fields_.retranslate();
    fields_.setUnits();
    setSymbols();
    fields_.setFieldNames();
    // Runs after the texts and symbols are in place, because the height of a wrapped label depends
    // on the text it holds.
    fitPageHeights();
    stackedWidgetMaterialProperties->setCurrentIndex(ElementPage);
}

// The soil page, top to bottom: the drainage choice, the drained and undrained strengths with the
// unit weights, and a wrapped note. Both sets of strengths have their own fields, so cohesion
// intercept, friction angle and undrained strength can all be held at once. The friction angle is
// limited to 0 to 90, the other strengths to 0 up to strengthTop.
void MaterialsStackWidget::buildMohrCoulombPage() {
    QVBoxLayout* rows = nullptr;
    QWidget* mohrCoulomb = addStackPage(stackedWidgetMaterialProperties, "MohrCoulombPage", rows);
    rows->addWidget(buildDrainageBox(mohrCoulomb));
    fields_.add(
        rows,
        {
            {{"labelCohesion", "Drained cohesion intercept, c<sup>'</sup> (#P)", "lineEditCohesion", nullptr,
              PressureUnit, 0, strengthTop, 3},
             nullptr},
            {{"labelFrictionAngle", "Drained angle of shearing resistance,", "lineEditFrictionAngleBackfill",
              nullptr, AngleUnit, 0, 90, 3, false, "labelPhiFriction", "(degrees)", true},
             nullptr},
            {{"labelUndrainedShearStrength", "Undrained shear strength, c" STACK_SUB("u") " (#P)",
              "lineEditUndrainedShearStrength", nullptr, PressureUnit, 0, strengthTop, 3},
             nullptr},
            {{"labelDryUnitWeight", "Unit weight,", "lineEditDryUnitWeight", nullptr, unitWeightUnit, 0,
              kfx::ranges::largestUnitWeight, 3, false, "labelGammaDrained", "(#F_V)"},
             nullptr},
            {{"labelSaturatedUnitWeight", "Saturated unit weight,", "lineEditSaturatedUnitWeight", nullptr,
              unitWeightUnit, 0, kfx::ranges::largestUnitWeight, 3, false, "labelGamma",
              STACK_SUB("sat") " (#F_V)"},
             nullptr},
        });
    labelMohrCoulombAdvanced = new QLabel(mohrCoulomb);
    labelMohrCoulombAdvanced->setObjectName(QStringLiteral("labelMohrCoulombAdvanced"));
    labelMohrCoulombAdvanced->setWordWrap(true);
    rows->addWidget(labelMohrCoulombAdvanced);
    // Takes up the spare height, so that the rows stay together at the top. The pages of a stack
    // share one size, and a page with few rows would otherwise have them spread over the height of
    // the tallest.
    rows->addStretch();
}

/// The drained or undrained choice, and the strength properties it uses under it.
QGroupBox* MaterialsStackWidget::buildDrainageBox(QWidget* page) {
    groupBoxMCDrainageBehaviour = new QGroupBox(fields_.tr("Drainage behaviour"), page);
    groupBoxMCDrainageBehaviour->setObjectName(QStringLiteral("groupBoxMCDrainageBehaviour"));
    auto* drainage = new QGridLayout(groupBoxMCDrainageBehaviour);
    drainageBehaviourComboBox = new QComboBox(groupBoxMCDrainageBehaviour);
    drainageBehaviourComboBox->setObjectName(QStringLiteral("drainageBehaviourComboBox"));
    drainageBehaviourComboBox->setMinimumWidth(100);
    drainageBehaviourComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Never narrower than its longest item.
    drainageBehaviourComboBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* label_3 = new QLabel(fields_.tr("Strength properties to be used:"), groupBoxMCDrainageBehaviour);
    label_3->setObjectName(QStringLiteral("label_3"));
    drainage->addWidget(label_3, 1, 0, 1, 2);
    drainageBehaviourLabel = new QLabel(groupBoxMCDrainageBehaviour);
    drainageBehaviourLabel->setObjectName(QStringLiteral("drainageBehaviourLabel"));
    // Disabled so that it looks like a readout of the choice above it, not like something to edit.
    drainageBehaviourLabel->setEnabled(false);
    // Its two lines are broken by the text itself: a wrapped label would take the height of its
    // text alone and be clipped by its panel.
    drainageBehaviourLabel->setWordWrap(false);
    drainageBehaviourLabel->setTextFormat(Qt::RichText);
    // The frame is set before the minimum height because frameWidth() depends on it. With a line
    // spacing of 16 and a frame width of 1, the height is 2 x 16 + 2 x 1 + 2 = 36, and the 20
    // counts only for very small fonts.
    drainageBehaviourLabel->setFrameShape(QFrame::Panel);
    drainageBehaviourLabel->setFrameShadow(QFrame::Sunken);
    // Room for the long-term and the short-term line inside the frame. Centred in its height, the
    // text takes no indent above it: at the wizard's smallest size the page has no height to spare.
    drainageBehaviourLabel->setMinimumHeight(
        std::max(20, 2 * drainageBehaviourLabel->fontMetrics().lineSpacing() +
                         2 * drainageBehaviourLabel->frameWidth() + 2));
    drainageBehaviourLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The combo, then the caption and the two lines of the choice under it: side by side they
    // would be squeezed in a narrow page.
    drainage->addWidget(drainageBehaviourComboBox, 0, 0);
    drainage->addWidget(drainageBehaviourLabel, 2, 0, 1, 2);
    // The spare width goes to the second column, so the combo box in the first is not stretched
    // across the group, while the caption and the two lines span both columns.
    drainage->setColumnStretch(1, 2);
    return groupBoxMCDrainageBehaviour;
}

void MaterialsStackWidget::buildDerivedPage() {
    QVBoxLayout* rows = nullptr;
    QWidget* derived = addStackPage(stackedWidgetMaterialProperties, "MohrCoulombDerivedPage", rows);
    auto* parentRow = new QHBoxLayout();
    auto* parentLabel = new QLabel(fields_.tr(" Parent material"), derived);
    parentLabel->setObjectName(QStringLiteral("parentLabel"));
    parentRow->addWidget(parentLabel);
    parentComboBox = new QComboBox(derived);
    parentComboBox->setObjectName(QStringLiteral("parentComboBox"));
    parentRow->addWidget(parentComboBox);
    rows->addLayout(parentRow);
    // Both multipliers run from 0 to 1, so a derived material cannot be given more strength than
    // its parent. The second row is put together from three pieces, "tan", the symbol label
    // labelPhi and "multiplier", and the symbol is filled in by setSymbols.
    fields_.add(rows, {
                          {{"textLabelCohesionM", "Cohesion multiplier", "lineEditCohesionMultiplier",
                            nullptr, NoUnit, 0, 1, 3},
                           nullptr},
                          {{"textLabeltanPhi", "tan", "lineEditTanphiMultiplier", nullptr, NoUnit, 0, 1, 3,
                            false, "labelPhi", "multiplier"},
                           nullptr},
                      });
    // The multipliers start at 0, a material without strength: the page says what they do.
    labelDerivedMultipliers = new QLabel(derived);
    labelDerivedMultipliers->setObjectName(QStringLiteral("labelDerivedMultipliers"));
    labelDerivedMultipliers->setWordWrap(true);
    // The second multiplier acts on the tangent, not on the angle: for a parent with 30 degrees,
    // tan is 0.577, and a multiplier of 0.5 gives 0.289, which is about 16 degrees and not 15. The
    // outer paragraph markup stays outside tr, so translators see only the sentence and its
    // subscript.
    labelDerivedMultipliers->setText(
        QStringLiteral("<p align = justify><font color= slategray>") +
        fields_.tr("The material takes the parent's cohesions (c' and c<sub>u</sub>) times the cohesion "
                   "multiplier and the parent's tan φ' times the tan φ' multiplier, each from 0 to 1: "
                   "at 0 it has no strength, at 1 the parent's.") +
        QStringLiteral("</font></p>"));
    rows->addWidget(labelDerivedMultipliers);
    rows->addStretch();
}

void MaterialsStackWidget::buildCutoffPage() {
    QVBoxLayout* rows = nullptr;
    addStackPage(stackedWidgetMaterialProperties, "CutoffPage", rows);
    // The unit weight fields repeat those of the soil page under names of their own. All pages
    // share fields_, where labels are looked up by name, so a name used twice would be ambiguous.
    // The two stresses go up to noLimit, which lets a material be left without a cutoff.
    fields_.add(rows,
                {
                    {{"labelLimitingTensileStress", "Limiting tensile stress (#P)",
                      "lineEditLimitingTensileStress", nullptr, PressureUnit, 0, noLimit, 3},
                     nullptr},
                    {{"labelLimitingCompressiveStress", "Limiting compressive stress (#P)",
                      "lineEditLimitingCompressiveStress", nullptr, PressureUnit, 0, noLimit, 3},
                     nullptr},
                    {{"labelDryUnitWeightCutOff", "Unit weight,", "lineEditDryUnitWeightCutOff", nullptr,
                      unitWeightUnit, 0, kfx::ranges::largestUnitWeight, 3, false, "label_13", "(#F_V)"},
                     nullptr},
                    {{"labelSaturatedUnitWeightCutOff", "Saturated unit weight,",
                      "lineEditSaturatedUnitWeightCutOff", nullptr, unitWeightUnit, 0,
                      kfx::ranges::largestUnitWeight, 3, false, "labelGamma2", STACK_SUB("sat") " (#F_V)"},
                     nullptr},
                });
    rows->addStretch();
}

void MaterialsStackWidget::buildRigidPage() {
    QVBoxLayout* rows = nullptr;
    addStackPage(stackedWidgetMaterialProperties, "RigidPage", rows);
    // Unit weights are the only properties asked for here; the page has no strength fields.
    fields_.add(rows,
                {
                    {{"labelDryUnitWeightRigid", "Unit weight,", "lineEditDryUnitWeightRigid", nullptr,
                      unitWeightUnit, 0, kfx::ranges::largestUnitWeight, 3, false, "label_17", "(#F_V)"},
                     nullptr},
                    {{"labelSaturatedUnitWeightRigid", "Saturated unit weight,",
                      "lineEditSaturatedUnitWeightRigid", nullptr, unitWeightUnit, 0,
                      kfx::ranges::largestUnitWeight, 3, false, "labelGamma3", STACK_SUB("sat") " (#F_V)"},
                     nullptr},
                });
    rows->addStretch();
}

/// The engineered element: its application, the interaction with the soil and its own strength.
void MaterialsStackWidget::buildElementPage() {
    QVBoxLayout* rows = nullptr;
    QWidget* element = addStackPage(stackedWidgetMaterialProperties, "page", rows);
    frameEngineeredElementApplication = new QWidget(element);
    frameEngineeredElementApplication->setObjectName(QStringLiteral("frameEngineeredElementApplication"));
    auto* application = new QHBoxLayout(frameEngineeredElementApplication);
    application->addWidget(new QLabel(fields_.tr("Application"), frameEngineeredElementApplication));
    comboBoxEngineeredElementApplication = new QComboBox(frameEngineeredElementApplication);
    comboBoxEngineeredElementApplication->setObjectName(
        QStringLiteral("comboBoxEngineeredElementApplication"));
    application->addWidget(comboBoxEngineeredElementApplication);
    rows->addWidget(frameEngineeredElementApplication);
    auto* interaction = new QGroupBox(fields_.tr("Interaction"), element);
    interaction->setObjectName(QStringLiteral("GroupBoxInteraction"));
    auto* interactionRows = new QVBoxLayout(interaction);
    // The two c factors are a force per length for each length of width, which is a pressure: 20
    // kN/m per metre width is 20 kN/m², hence PressureUnit. The two q factors are plain numbers
    // and take NoUnit, so a change of units leaves them alone.
    fields_.add(interactionRows,
                {
                    {{"textLabelSlipFactor", "Pullout factor, T" STACK_SUB("c") " (#F_L, per #L width)",
                      "lineEditSlipFactor", nullptr, PressureUnit, 0, noLimit, 3},
                     nullptr},
                    {{"textLabelSlipFactor2", "Pullout factor, T" STACK_SUB("q") " (-)",
                      "lineEditSlipFactor2", nullptr, NoUnit, 0, noLimit, 3},
                     nullptr},
                    {{"textLabelBearingFactor", "Lateral factor, N" STACK_SUB("c") " (#F_L, per #L width)",
                      "lineEditBearingFactor", nullptr, PressureUnit, 0, noLimit, 3},
                     nullptr},
                    {{"textLabelBearingFactor2", "Lateral factor, N" STACK_SUB("q") " (-)",
                      "lineEditBearingFactor2", nullptr, NoUnit, 0, noLimit, 3},
                     nullptr},
                });
    rows->addWidget(interaction);
    auto* structural = new QGroupBox(fields_.tr("Structural"), element);
    structural->setObjectName(QStringLiteral("GroupBoxStructural"));
    auto* structuralRows = new QVBoxLayout(structural);
    // The plastic moment is counted per length of width and so has its own unit, while rupture and
    // compression strength are forces per length. Each may go up to noLimit, for an element that
    // is not to fail in that way.
    fields_.add(structuralRows,
                {
                    {{"textLabelMomentFactor", "Plastic moment, M" STACK_SUB("p") " (#BM, per #L width)",
                      "lineEditMomentFactor", nullptr, momentPerLengthUnit, 0, noLimit, 3},
                     nullptr},
                    {{"textLabelTensileLimit", "Rupture strength, R (#F_L)", "lineEditTensileLimit", nullptr,
                      ForcePerLengthUnit, 0, noLimit, 3},
                     nullptr},
                    {{"textLabelCompLimit", "Compression strength, C (#F_L)", "lineEditCompLimit", nullptr,
                      ForcePerLengthUnit, 0, noLimit, 3},
                     nullptr},
                });
    rows->addWidget(structural);
    rows->addStretch();
}

// Fills the symbol labels that sit between the two halves of a caption, as in "Unit weight," then
// gamma then its unit. The names must match those in the field tables of all the pages, and the
// result of each lookup is used without a test, so a label renamed in a table has to be renamed
// here too.
void MaterialsStackWidget::setSymbols() {
    // The symbols are not translated texts: phi with its prime, gamma.
    const QString phiPrime = QString(QChar(0x03C6)) + QLatin1Char('\'');
    // Built from its code point, so the symbol does not depend on the encoding in which the source
    // is read.
    const QString gamma = QString(QChar(0x03B3));
    for (const char* name : {"labelPhiFriction", "labelPhi"})
        fields_.label(name)->setText(phiPrime);
    for (const char* name :
         {"labelGammaDrained", "labelGamma", "label_13", "labelGamma2", "label_17", "labelGamma3"})
        fields_.label(name)->setText(gamma);
}

void MaterialsStackWidget::fitPageHeights() {
    // A stack does not pass on the heights its pages' wrapped labels need at a given width: each
    // page asks at least for what it needs at the widget's own width.
    for (int i = 0; i < stackedWidgetMaterialProperties->count(); ++i) {
        // The outer layout has no margins, so the widget's width is also the width a page can use.
        // A page whose own minimum is 300 but whose wrapped texts need 340 at that width gets 340.
        // Pages without wrapped labels have no height that depends on width and keep their own
        // minimum.
        QWidget* page = stackedWidgetMaterialProperties->widget(i);
        if (QLayout* layout = page->layout(); layout && layout->hasHeightForWidth())
            page->setMinimumHeight(
                std::max(page->minimumSizeHint().height(), layout->heightForWidth(width())));
    }
}

} // namespace vireo

#undef STACK_SUB
