/*
 * Builds the wizard page for the surcharge, vertical and horizontal loads and keeps the typed
 * values in a load record. One set of five rows serves every project kind: the constructor makes
 * them all, and shapeForKind hides and relabels them for the kind. For footings the page also
 * shows the pressure that a line load makes over the loaded width, which is read from the geometry
 * page's field at each calculation. loadData and saveData move values between record and fields;
 * while the horizontal field is locked, saveData leaves its stored value alone.
 */
#include "product/gui/WizardLoadTab.h"

#include "kfx/units/Units.h"
#include "ovk/FieldCheck.h"
#include "ovk/NumericEditor.h"
#include "product/gui/GeometryPages.h"
#include "product/gui/PageFields.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace vireo {

namespace {
// Translations are looked up under this context name, which is not the class name.
QString loadTr(const char* text) { return QCoreApplication::translate("WizardLoadTabBase", text); }

// Codes for kfx::Units labels and formatting; the editors take their units from other constants,
// in updateUnits.
constexpr int loadPressureQuantity = 8;
constexpr int loadForceQuantity = 7;
constexpr int loadLengthQuantity = 0;
constexpr double loadLimit = 1000000.0;

bool isFootingKind(int kind) {
    return kind == VerticallyLoadedFooting || kind == LaterallyLoadedFooting || kind == SimpleFooting;
}
} // namespace

WizardLoadTab::WizardLoadTab(const int& kind, QWidget* parent)
    : ovk::WizardTabs(parent), data_(kind), kind_(kind) {
    setObjectName(QStringLiteral("WizardLoadTabBase"));
    resize(496, 494);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new ovk::TabWidget(this);
    outer->addWidget(tabs);
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    tabs->addTab(tab, QString());
    tabBar = tabs->tabBar();
    auto* grid = new QGridLayout(tab);
    picture_ = pictureLabel(tab, "imageLabel");
    grid->addWidget(picture_, 1, 0);
    group_ = new QGroupBox(tab);
    group_->setObjectName(QStringLiteral("groupBox"));
    grid->addWidget(group_, 4, 0);
    auto* rows = new QVBoxLayout(group_);
    // Makes one label and editor pair and hands the label back through the reference. Rows marked
    // equivalent show calculated values, so their editor is disabled.
    auto row = [this, rows](const char* labelName, const char* editorName, QLabel*& label, bool equivalent) {
        auto* line = new QHBoxLayout();
        label = new QLabel(group_);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setTextFormat(Qt::RichText);
        if (equivalent)
            label->setMinimumSize(250, 20);
        auto* editor = new ovk::NumericEditor(group_, 1);
        editor->setObjectName(QString::fromLatin1(editorName));
        editor->setFixedSize(75, 20);
        editor->setEnabled(!equivalent);
        line->addWidget(label, 1);
        line->addWidget(editor);
        rows->addLayout(line);
        return editor;
    };
    editQ = row("textLabelQ", "lineEditQ", labelQ_, false);
    editV = row("textLabelV", "lineEditV", labelV_, false);
    editVEquiv = row("textLabelVEquiv", "lineEditVEquiv", labelVEquiv_, true);
    editH = row("textLabelH", "lineEditH", labelH_, false);
    editHEquiv = row("textLabelHEquiv", "lineEditHEquiv", labelHEquiv_, true);
    // The order matters: retranslateUi sets general texts, shapeForKind replaces those of the rows
    // it leaves visible, and updateUnits, last, takes the field names from the finished labels.
    retranslateUi();
    shapeForKind();
    // The two equivalent fields get no rule, since they are filled by calculation and not typed.
    for (ovk::NumericEditor* editor : {editQ, editV, editH})
        editor->setRule({kfx::ValueRange::within(loadLimit)});
    for (auto [editor, label] : {std::pair{editV, labelV_}, {editH, labelH_}, {editQ, labelQ_}})
        editor->setProperty("parameterName", label->text());
    updateUnits();
}

bool WizardLoadTab::validateInput() { return ovk::acceptFields(this); }

// Runs once, from the constructor; a second call would connect the footing slots again and
// calculate each equivalent twice per change.
void WizardLoadTab::shapeForKind() {
    const QString equivalent = loadTr("Equivalent pressure ") + kfx::Units::label(loadPressureQuantity);
    for (QLabel* label : {labelVEquiv_, labelHEquiv_})
        label->setText(equivalent);
    auto showRow = [](QLabel* label, ovk::NumericEditor* editor, bool visible) {
        label->setVisible(visible);
        editor->setVisible(visible);
    };
    // Both equivalents start hidden, and only the footing branch brings them back: the vertical
    // one for all three footing kinds, the horizontal one for lateral footings alone.
    showRow(labelVEquiv_, editVEquiv, false);
    showRow(labelHEquiv_, editHEquiv, false);
    const QString forceUnit = kfx::Units::label(loadForceQuantity);
    const QString pressureUnit = kfx::Units::label(loadPressureQuantity);
    const char* picture = "";
    if (isFootingKind(kind_)) {
        showRow(labelVEquiv_, editVEquiv, true);
        connect(editV, qOverload<>(&ovk::NumericEditor::valueChanged), this,
                &WizardLoadTab::updateVerticalStress);
        // Footings show no surcharge row, though loadData and saveData still pass its value
        // through the hidden editor.
        showRow(labelQ_, editQ, false);
        editH->setEnabled(true);
        editV->setEnabled(true);
        labelH_->setText(loadTr("Variable horizontal line load, Q<span style=\"font-size:large; "
                                "vertical-align:sub;\">h</span> ") +
                         forceUnit);
        labelV_->setText(loadTr("Variable vertical line load, Q<span style=\"font-size:large; "
                                "vertical-align:sub;\">v</span> ") +
                         forceUnit);
        picture = kind_ == VerticallyLoadedFooting  ? "vireoImageLoad.png"
                  : kind_ == LaterallyLoadedFooting ? "vireoImageLateralFootingWizardLoad.png"
                                                    : "vireoImageSimpleFootingWizardLoad.png";
        if (kind_ == LaterallyLoadedFooting) {
            showRow(labelHEquiv_, editHEquiv, true);
            connect(editH, qOverload<float>(&ovk::NumericEditor::valueChanged), this,
                    &WizardLoadTab::updateHorizontalStress);
        } else {
            showRow(labelH_, editH, false);
        }
    } else if (kind_ == Pipeline) {
        labelQ_->setText(loadTr("Permanent vertical surcharge pressure , q ") + pressureUnit);
        editH->setEnabled(true);
        labelH_->setText(loadTr("Variable horizontal line load on pipe, H ") + forceUnit);
        labelV_->setText(loadTr("Variable vertical line load on pipe, V ") + forceUnit);
        picture = "pipelineWizardLoad.png";
    } else {
        // Walls and slopes keep the surcharge row alone.
        showRow(labelH_, editH, false);
        showRow(labelV_, editV, false);
        labelQ_->setText(loadTr("Variable vertical surcharge pressure, q ") + pressureUnit);
        switch (kind_) {
        case GravityWall:
            picture = "gravityWallWizardLoad.png";
            break;
        case StemWall:
            picture = "stemWallWizardLoad.png";
            break;
        case ProppedWall:
            picture = "proppedWallWizardLoad.png";
            break;
        case Slope:
            picture = "slopeWizardLoad.png";
            break;
        case GabionWall:
            picture = "gabionWallWizardLoad.png";
            break;
        case ReinforcedSoilWall:
            picture = "reinforcedSoilWallWizardLoad.png";
            break;
        case SheetPileWall:
            picture = "sheetPileWallWizardQ.png";
            break;
        default:
            break;
        }
    }
    showPicture(picture_, QString::fromLatin1(picture));
}

void WizardLoadTab::retranslateUi() {
    setWindowTitle(loadTr("Wizard Load"));
    group_->setTitle(loadTr("Loads"));
    if (auto* tabs = findChild<ovk::TabWidget*>())
        tabs->setTabText(0, loadTr("Loads"));
    labelQ_->setText(loadTr("Vertical surcharge pressure, q (#P)"));
    labelV_->setText(loadTr("Vertical load on pipe, V (#F_L)"));
    labelH_->setText(loadTr("Horizontal load on pipe, H (#F_L) "));
    labelVEquiv_->setText(loadTr("Equivalent pressure (#P)"));
    labelHEquiv_->setText(loadTr("Equivalent pressure (#P)"));
    for (ovk::NumericEditor* editor : {editQ, editV, editH, editVEquiv, editHEquiv})
        editor->editor()->setPlaceholderText(loadTr("Numeric field"));
}

void WizardLoadTab::updateUnits() {
    editQ->setUnit(PressureUnit);
    editVEquiv->setUnit(PressureUnit);
    editHEquiv->setUnit(PressureUnit);
    editV->setUnit(ForcePerLengthUnit);
    editH->setUnit(ForcePerLengthUnit);
    for (QLabel* label : {labelQ_, labelV_, labelH_, labelVEquiv_, labelHEquiv_})
        kfx::Units::updateLabel(label);
    // Label texts are HTML, so tags are stripped and spaces collapsed for the field name: Q with a
    // subscript v becomes plain Qv.
    for (auto [editor, label] : {std::pair{editV, labelV_}, {editH, labelH_}, {editQ, labelQ_}})
        editor->setFieldName(QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified());
}

void WizardLoadTab::resetData() {
    data_.reset();
    loadData();
}

void WizardLoadTab::loadData() {
    editQ->setValue(data_.surcharge, 1);
    // Other kinds show no horizontal row. For a pipeline the field may be locked by the symmetry
    // box, and then it is left empty rather than showing a load.
    if (kind_ == LaterallyLoadedFooting || kind_ == Pipeline) {
        if (editH->isEnabled())
            editH->setValue(data_.horizontalLoad, 1);
        else
            editH->clear();
    }
    editV->setValue(data_.verticalLoad, 1);
}

void WizardLoadTab::saveData() {
    data_.surcharge = editQ->value();
    // A locked field is empty, so reading it would lose the stored load. With 20 stored, locking
    // clears the field, saving keeps 20 in the record, and unlocking shows 20 again.
    if ((kind_ == LaterallyLoadedFooting || kind_ == Pipeline) && editH->isEnabled())
        data_.horizontalLoad = editH->value();
    data_.verticalLoad = editV->value();
}

// PipeWizard connects this to the symmetry box and also calls it once itself. Unlocking fills the
// field from the record, so a number typed but not yet saved is gone once the field has been
// cleared.
void WizardLoadTab::enableHorizontalLoad(bool symmetrical) {
    editH->setEnabled(!symmetrical);
    editH->clear();
    if (!symmetrical)
        editH->setValue(data_.horizontalLoad, 2);
}

// A result of 0 also stands for no usable width: no geometry page has been set, or the page gives
// no editor for the name. The callers then empty the equivalent field.
double WizardLoadTab::loadedWidth() const {
    if (!geometry_)
        return 0.0;
    // The load is spread over the full width of a simple footing but over the column width of the
    // other footings; explainEquivalent words its tooltip by the same test.
    const char* name = kind_ == SimpleFooting ? "lineEditFootingWidth" : "lineEditColumnWidth";
    ovk::NumericEditor* width = geometry_->fields().editor(name);
    return width ? width->value() : 0.0;
}

// Called before each calculation, so that the tooltip quotes the width used for the number shown.
void WizardLoadTab::explainEquivalent(QLabel* label, ovk::NumericEditor* field) const {
    const QString width = kfx::Units::formatQuantity(loadedWidth(), loadLengthQuantity) + QLatin1Char(' ') +
                          kfx::Units::currentLabel(loadLengthQuantity);
    const QString text =
        kind_ == SimpleFooting
            ? loadTr("The line load divided by the footing width, b = %1, over which it acts.").arg(width)
            : loadTr("The line load divided by the column width, b<sub>c</sub> = %1, over which it acts: "
                     "the pressure on the column, not on the footing.")
                  .arg(width);
    label->setToolTip(text);
    field->setToolTip(text);
}

// Runs on each change of the vertical load and when the page is shown. A load of 100 over a width
// of 2 shows 50.
void WizardLoadTab::updateVerticalStress() {
    if (!isFootingKind(kind_))
        return;
    explainEquivalent(labelVEquiv_, editVEquiv);
    const float width = static_cast<float>(loadedWidth());
    // A width of 0 gives no finite pressure; the field stays empty rather than showing inf.
    if (width > 0.0f)
        editVEquiv->setValue(static_cast<float>(editV->value()) / width, 3);
    else
        editVEquiv->clear();
}

void WizardLoadTab::updateHorizontalStress() {
    if (kind_ != LaterallyLoadedFooting)
        return;
    explainEquivalent(labelHEquiv_, editHEquiv);
    const float width = static_cast<float>(loadedWidth());
    // As for the vertical load, a width of 0 or below empties the field instead of dividing.
    if (width > 0.0f)
        editHEquiv->setValue(static_cast<float>(editH->value()) / width, 3);
    else
        editHEquiv->clear();
}

// The width may have been edited on the geometry page while this page was hidden, so both
// equivalents are calculated again each time it is shown.
void WizardLoadTab::showEvent(QShowEvent* event) {
    updateVerticalStress();
    updateHorizontalStress();
    ovk::WizardTabs::showEvent(event);
}

} // namespace vireo
