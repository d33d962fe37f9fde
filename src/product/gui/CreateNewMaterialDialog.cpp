/*
 * Lets the user create a material for the shown project: the type picks a page of fields, and OK
 * turns that page into a new physical definition. The constructor builds the widgets, fills them
 * and connects most of the signals afterwards, so its order decides which handlers run during
 * set-up. Changing the drainage or the element application rewrites presets and enabled states.
 * working_ is a scratch material that carries the diagram choices, while the numbers stay in the
 * editors until buildEntry reads them. ok checks fields, name and lock in turn before it touches
 * the project.
 */
#include "product/gui/CreateNewMaterialDialog.h"

#include "ovk/FieldCheck.h"

#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/gui/NumericValidators.h"
#include "kfx/object/ValueRange.h"
#include "kfx/units/Units.h"
#include "kfxcore/Color.h"
#include "lo/PhysicalDefinition.h"
#include "ovk/NumericEditor.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/gui/DialogParts.h"
#include "product/gui/MaterialsStackWidget.h"
#include "product/gui/ShownProject.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <array>

namespace vireo {

namespace {

// Qt looks a text up by context and source text, and this dialog uses two contexts, this one with
// the namespace and the next without. A text asked for in a context that has no translation for it
// comes back as it was passed in.
QString newMaterialTr(const char* text) {
    return QCoreApplication::translate("vireo::CreateNewMaterialDialog", text);
}
QString newMaterialFormTr(const char* text) {
    return QCoreApplication::translate("CreateNewMaterialDialog", text);
}

// Means "no limit" in the presets. engElementAppChanged compares table values with it exactly,
// which works because the table holds this same constant.
constexpr double unlimited = 1e30;

/// One application of an engineered element: whether it interacts with the soil, its plastic
/// moment, rupture and compression strengths (kNm/m, kN/m) and the diagram it shows (-1: the
/// material's own).
struct ElementApplication {
    const char* text;
    bool interaction;
    // Zero and unlimited also lock the field: engElementAppChanged enables an editor for other
    // values alone, so a preset of 100 can be edited and one of 0 or 1e30 cannot.
    double mp, rupture, compression;
    int diagram;
};

// The row number is the index in the application box, because the box is filled in this order and
// engElementAppChanged indexes the table with it. The first row is also the preset the dialog
// starts with.
constexpr std::array<ElementApplication, 7> elementApplications{{
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Soil nail (rigid)"), true, unlimited, unlimited,
     unlimited, 1},
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Soil nail (flexible)"), true, 0, unlimited,
     unlimited, 1},
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Soil nail (can yield)"), true, 0, 20, 20, 1},
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Sheet pile wall (rigid)"), false, unlimited,
     unlimited, unlimited, 4},
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Sheet pile wall (can yield)"), false, 100,
     unlimited, unlimited, 4},
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Geotextile"), false, 0, 100, 0, 1},
    {QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Other"), true, 50, 50, 50, -1},
}};

// The order has to match the type enumerators and the pages of the stack: the box's index is
// compared with the former and used as the page number. The macro just marks the texts for
// extraction; the constructor translates them.
const char* const materialTypeTexts[] = {
    QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Mohr Coulomb"),
    QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Mohr Coulomb (Derived)"),
    QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Cutoff"),
    QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Rigid"),
    QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Engineered Element (1D)"),
};

/// The material a type works with while the dialog is open.
std::unique_ptr<in2d::Material> workingMaterialOfType(int type) {
    // Of this object, buildEntry takes over just the two diagram settings. The numbers given to
    // the constructors here do not reach the new entry.
    switch (type) {
    case CreateNewMaterialDialog::MohrCoulomb:
    case CreateNewMaterialDialog::DerivedMohrCoulomb:
        return std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 0.0);
    case CreateNewMaterialDialog::Cutoff:
        return std::make_unique<in2d::MaterialCutoff>(0.0, unlimited);
    case CreateNewMaterialDialog::EngineeredElement:
        return std::make_unique<in2d::MaterialSoilNail>();
    // Covers Rigid and also an index that fits no type, so the result is never null.
    default:
        return std::make_unique<in2d::Material>();
    }
}

/// A numeric field of the pages, its name in messages and the values a project holds for it
/// (internal units).
struct FieldRange {
    // The name by which the stack widget finds the editor. refusedField passes over a row whose
    // lookup gives null, so a misspelt name leaves that field unchecked.
    const char* editor;
    const char* name;
    // A function, called at each check, so the table itself holds no range values.
    kfx::ValueRange (*range)();
};

// refusedField walks the rows in order and reports the first refusal. Names such as "Unit weight"
// occur more than once, which stays clear because just the current page is checked. A field
// without a row here is not compared with the project's range.
constexpr FieldRange fieldRanges[] = {
    {"lineEditCohesion",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Drained cohesion intercept, c'"),
     kfx::ranges::strength},
    {"lineEditFrictionAngleBackfill",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Drained angle of shearing resistance, phi'"),
     kfx::ranges::frictionAngle},
    {"lineEditUndrainedShearStrength",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Undrained shear strength, cu"),
     kfx::ranges::strength},
    {"lineEditDryUnitWeight", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Unit weight"),
     kfx::ranges::unitWeight},
    {"lineEditSaturatedUnitWeight",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Saturated unit weight"), kfx::ranges::unitWeight},
    {"lineEditCohesionMultiplier", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Cohesion multiplier"),
     kfx::ranges::fraction},
    {"lineEditTanphiMultiplier", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "tan phi' multiplier"),
     kfx::ranges::fraction},
    {"lineEditLimitingTensileStress",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Limiting tensile stress"), kfx::ranges::limit},
    {"lineEditLimitingCompressiveStress",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Limiting compressive stress"), kfx::ranges::limit},
    {"lineEditDryUnitWeightCutOff", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Unit weight"),
     kfx::ranges::unitWeight},
    {"lineEditSaturatedUnitWeightCutOff",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Saturated unit weight"), kfx::ranges::unitWeight},
    {"lineEditDryUnitWeightRigid", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Unit weight"),
     kfx::ranges::unitWeight},
    {"lineEditSaturatedUnitWeightRigid",
     QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Saturated unit weight"), kfx::ranges::unitWeight},
    {"lineEditSlipFactor", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Pullout factor, Tc"),
     kfx::ranges::limit},
    {"lineEditSlipFactor2", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Pullout factor, Tq"),
     kfx::ranges::limit},
    {"lineEditBearingFactor", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Lateral factor, Nc"),
     kfx::ranges::limit},
    {"lineEditBearingFactor2", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Lateral factor, Nq"),
     kfx::ranges::limit},
    {"lineEditMomentFactor", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Plastic moment, Mp"),
     kfx::ranges::limit},
    {"lineEditTensileLimit", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Rupture strength, R"),
     kfx::ranges::limit},
    {"lineEditCompLimit", QT_TRANSLATE_NOOP("vireo::CreateNewMaterialDialog", "Compression strength, C"),
     kfx::ranges::limit},
};

/// The range with its bounds divided by the factor of the unit shown.
kfx::ValueRange shownRange(const kfx::ValueRange& range, double factor) {
    // The model's "no limit" is shown as it is, whatever the unit.
    const auto shown = [factor](double bound) {
        return bound >= kfx::ranges::unlimited ? bound : bound / factor;
    };
    // With a factor of 10, a range from 0 to 500 is shown as 0 to 50. The factor must not be zero.
    const double lower = shown(range.lower()), upper = shown(range.upper());
    // Which ends belong to the range has to survive the conversion, because the text the user
    // reads is made from the result.
    if (range.lowerIncluded() && range.upperIncluded())
        return kfx::ValueRange::between(lower, upper);
    if (range.lowerIncluded())
        return kfx::ValueRange::from(lower, upper);
    return kfx::ValueRange::above(lower, upper);
}

} // namespace

// buildForm has to come first, since everything after it uses the widgets it creates. The rest
// alternates filling and connecting on purpose: a box that is connected before it is filled would
// call its handler while the items are added.
CreateNewMaterialDialog::CreateNewMaterialDialog(QWidget* parent) : QDialog(parent) {
    buildForm();
    connect(pushButtonDiagram, &QPushButton::clicked, this, &CreateNewMaterialDialog::showDiagramsDialog);
    stackMatProps->labelMohrCoulombAdvanced->setText(
        QStringLiteral("<p align = justify><font color= slategray>") +
        newMaterialTr("Note: this material type also has additional 'Advanced' properties which can be set "
                      "using the Property Editor once the material has been created.") +
        QStringLiteral("</font></p>"));
    // Fills the parent list that the check for the derived type counts below, and runs before the
    // drainage box is connected, so selecting the starting behaviour does not call the handler.
    setInitialValues();
    connect(PushButtonColor, &QPushButton::clicked, this, &CreateNewMaterialDialog::showColorsDialog);
    connect(buttonOk, &QPushButton::clicked, this, &CreateNewMaterialDialog::ok);
    connect(buttonCancel, &QPushButton::clicked, this, &CreateNewMaterialDialog::cancel);
    connect(stackMatProps->drainageBehaviourComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreateNewMaterialDialog::drainageBehaviourChanged);

    for (const char* text : materialTypeTexts)
        typeComboBox->addItem(newMaterialTr(text));
    // A derived material needs a Mohr-Coulomb parent: without one the type cannot be chosen.
    if (stackMatProps->parentComboBox->count() == 0)
        if (auto* model = qobject_cast<QStandardItemModel*>(typeComboBox->model()))
            model->item(DerivedMohrCoulomb)->setEnabled(false);
    // Connected after the items are in: the first item added moves the index from -1 to 0, which
    // would already call typeChanged.
    connect(typeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreateNewMaterialDialog::typeChanged);
    // No signal reached the handler for the starting index, so it is called by hand. It also
    // replaces the soil nail that setInitialValues left in working_ with a Mohr-Coulomb material.
    typeChanged(MohrCoulomb);

    // Adding the items selects row 0, whose preset setInitialValues has already applied, so
    // nothing is missed by connecting afterwards.
    stackMatProps->comboBoxEngineeredElementApplication->addItems(engineeredElementApplications());
    connect(stackMatProps->comboBoxEngineeredElementApplication,
            qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreateNewMaterialDialog::engElementAppChanged);
}

CreateNewMaterialDialog::~CreateNewMaterialDialog() = default;

// Creates widgets and layouts but leaves the values to setInitialValues. The widgets have the
// dialog or one of its children as parent, so Qt deletes them with it.
void CreateNewMaterialDialog::buildForm() {
    setObjectName(QStringLiteral("CreateNewMaterialDialog"));
    resize(495, 368);
    setWindowTitle(newMaterialFormTr("Create New Material"));
    // Removes the question-mark button from the title bar and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* rows = new QVBoxLayout(this);

    auto* typeRow = new QHBoxLayout();
    typeRow->addStretch();
    auto* typeLabel = new QLabel(newMaterialFormTr("Type"), this);
    typeLabel->setObjectName(QStringLiteral("typeLabel"));
    typeRow->addWidget(typeLabel);
    typeComboBox = new QComboBox(this);
    typeComboBox->setObjectName(QStringLiteral("typeComboBox"));
    typeRow->addWidget(typeComboBox);
    rows->addLayout(typeRow, 0);

    const NameAndColour attributes = addNameAndColour(
        rows, this,
        {"groupBoxMaterialAttributes", newMaterialFormTr("Attributes"), "textLabelSoilName",
         newMaterialFormTr("Material name"), "lineEditSiolName", newMaterialFormTr("Color")});
    // The helper's widgets are kept in members because other methods need them: ok reads the name,
    // the constructor connects the button and showColor updates the swatch.
    lineEditSiolName = attributes.name;
    PushButtonColor = attributes.colourButton;
    colorLabel = attributes.swatch;
    // Every new material starts in the same green: the dialog says so where the colour is chosen.
    const QString colourTip =
        QStringLiteral("<p>") +
        newMaterialTr("The colour the material is drawn in. Every new material starts in this green: choose "
                      "another to tell it apart in the model.") +
        QStringLiteral("</p>");
    PushButtonColor->setToolTip(colourTip);
    colorLabel->setToolTip(colourTip);

    auto* properties = new QGroupBox(newMaterialFormTr("Properties"), this);
    properties->setObjectName(QStringLiteral("groupBoxSoilProperties"));
    auto* propertyRows = new QVBoxLayout(properties);
    propertyRows->setContentsMargins(0, 0, 0, 0);
    stackMatProps = new MaterialsStackWidget(properties);
    stackMatProps->setObjectName(QStringLiteral("stackMatProps"));
    propertyRows->addWidget(stackMatProps);
    // The only row with a stretch factor above zero, so extra height goes to the properties when
    // the dialog is enlarged.
    rows->addWidget(properties, 2);

    auto* display = new QGroupBox(newMaterialFormTr("Post-solve display settings"), this);
    display->setObjectName(QStringLiteral("groupBox"));
    auto* displayRow = new QHBoxLayout(display);
    lineEditDiagram = new QLineEdit(display);
    lineEditDiagram->setObjectName(QStringLiteral("lineEditDiagram"));
    // For display only: showDiagramText writes it, and the button beside it is the way to change
    // the choice.
    lineEditDiagram->setEnabled(false);
    displayRow->addWidget(lineEditDiagram);
    pushButtonDiagram = new QPushButton(newMaterialFormTr("Change..."), display);
    pushButtonDiagram->setObjectName(QStringLiteral("pushButtonDiagram"));
    displayRow->addWidget(pushButtonDiagram);
    rows->addWidget(display, 0);

    // Sets buttonOk and buttonCancel, so it has to run before the tab order below and before the
    // constructor connects them.
    addOkCancel(rows, this, newMaterialFormTr("&OK"), newMaterialFormTr("&Cancel"), buttonOk, buttonCancel);

    setTabOrder(typeComboBox, lineEditSiolName);
    setTabOrder(lineEditSiolName, PushButtonColor);
    setTabOrder(PushButtonColor, buttonOk);
    setTabOrder(buttonOk, buttonCancel);
}

// The long term word comes first. Both arguments are plain strings, so the compiler would not
// notice if a caller swapped them.
QString CreateNewMaterialDialog::drainageText(const QString& longTerm, const QString& shortTerm) {
    return newMaterialTr("Long term analysis:  <b>%1</b><br> Short term analysis: <b>%2</b>")
        .arg(longTerm, shortTerm);
}

// Translates at each call and keeps the table's order, on which the index passed to
// engElementAppChanged depends.
QStringList CreateNewMaterialDialog::engineeredElementApplications() {
    QStringList texts;
    for (const ElementApplication& application : elementApplications)
        texts << newMaterialTr(application.text);
    return texts;
}

// Leaves the form as an always undrained Mohr-Coulomb material: shear strength 60, cohesion and
// friction angle empty and disabled. It also works without a project; the name is then the first
// candidate and the parent list stays empty.
void CreateNewMaterialDialog::setInitialValues() {
    MaterialsStackWidget* s = stackMatProps;
    s->editor("lineEditUndrainedShearStrength")->setValue(60, 2);
    s->editor("lineEditCohesion")->clear();
    s->editor("lineEditFrictionAngleBackfill")->clear();
    s->editor("lineEditSaturatedUnitWeight")->setValue(20, 2);

    vireo::Project* project = vireo::shownProject();
    QString name;
    // Tries numbers from 1 until the project accepts the name: with "New Material 1" and "New
    // Material 2" taken, the third pass stops at 3. ok checks the name again, since the user can
    // edit it.
    for (int n = 1;; ++n) {
        name = newMaterialTr("New Material %1").arg(n);
        if (!project || project->isNewPhysicalDefinitionName(name))
            break;
    }
    lineEditSiolName->setText(name);

    s->editor("lineEditDryUnitWeight")->setValue(15, 2);
    showColor();
    for (const char* editor :
         {"lineEditDryUnitWeightCutOff", "lineEditDryUnitWeightRigid", "lineEditLimitingCompressiveStress",
          "lineEditLimitingTensileStress", "lineEditSaturatedUnitWeightCutOff",
          "lineEditSaturatedUnitWeightRigid", "lineEditTanphiMultiplier", "lineEditCohesionMultiplier"})
        s->editor(editor)->setValue(0, 0);
    // The application box is still empty, so row 0 is applied directly. Its three strengths are
    // unlimited, which leaves those fields disabled.
    engElementAppChanged(0);
    if (project)
        s->parentComboBox->addItems(project->physicalDefinitionNamesOfType(QStringLiteral("Mohr-Coulomb")));

    // The box is not connected yet: its starting state is set here.
    s->drainageBehaviourComboBox->addItems(in2d::MaterialMohrCoulomb::drainageBehaviourTypes());
    // buildEntry stores this box's index as the drainage code, so the items have to stand in the
    // order of the codes.
    s->drainageBehaviourComboBox->setCurrentIndex(AlwaysUndrained);
    for (const char* editor : {"lineEditCohesion", "lineEditFrictionAngleBackfill"}) {
        s->editor(editor)->setEnabled(false);
        s->editor(editor)->clear();
    }
    s->drainageBehaviourLabel->setText(drainageText(newMaterialTr("undrained"), newMaterialTr("undrained")));
    s->stackedWidgetMaterialProperties->setCurrentIndex(MaterialsStackWidget::MohrCoulombPage);
}

// The index is both page number and material type. The new working material drops diagram choices
// made under the previous type. Typed numbers stay in their editors, except on the element page,
// which gets its preset again.
void CreateNewMaterialDialog::typeChanged(int index) {
    stackMatProps->stackedWidgetMaterialProperties->setCurrentIndex(index);
    working_ = workingMaterialOfType(index);
    // engElementAppChanged creates its own working element and refreshes the diagram text, so
    // nothing is left to do after it.
    if (index == EngineeredElement) {
        engElementAppChanged(stackMatProps->comboBoxEngineeredElementApplication->currentIndex());
        return;
    }
    showDiagramText();
}

void CreateNewMaterialDialog::drainageBehaviourChanged(int code) { applyDrainageBehaviour(code); }

// Brings the strength fields and the label in line with the code. Each change writes the presets
// again: a shear strength typed as 85 is back at 60 after a switch from always undrained to a
// mixed behaviour.
void CreateNewMaterialDialog::applyDrainageBehaviour(int code) {
    // A combo box reports -1 when nothing is selected; such a code leaves the fields as they are.
    if (code < AlwaysDrained || code > AlwaysUndrained)
        return;
    MaterialsStackWidget* s = stackMatProps;
    ovk::NumericEditor* cu = s->editor("lineEditUndrainedShearStrength");
    ovk::NumericEditor* c = s->editor("lineEditCohesion");
    ovk::NumericEditor* phi = s->editor("lineEditFrictionAngleBackfill");
    // Both flags are true for a code between the two ends, and all three strengths are then open
    // for input. At either end one group is switched off.
    const bool drained = code != AlwaysUndrained;
    const bool undrained = code != AlwaysDrained;
    cu->setEnabled(undrained);
    if (undrained)
        cu->setValue(60, 2);
    else
        cu->clear();
    // A field that does not apply is disabled as well as emptied: refusedField passes over
    // disabled editors, so the empty text is not refused as "not a number".
    for (ovk::NumericEditor* editor : {c, phi}) {
        editor->setEnabled(drained);
        if (!drained)
            editor->clear();
    }
    if (drained) {
        c->setValue(0, 2);
        phi->setValue(20, 2);
    }
    const QString drainedWord = newMaterialTr("drained"), undrainedWord = newMaterialTr("undrained");
    // The words differ just for a mixed behaviour, which reads drained in the long term and
    // undrained in the short term.
    s->drainageBehaviourLabel->setText(drainageText(code == AlwaysUndrained ? undrainedWord : drainedWord,
                                                    code == AlwaysDrained ? drainedWord : undrainedWord));
}

// Without interaction the two factors become unlimited and their stress multipliers 0, and all
// four fields are locked. buildEntry reads locked fields too, so these values have to be set and
// not merely hidden.
void CreateNewMaterialDialog::setInteractionPreset(bool on) {
    MaterialsStackWidget* s = stackMatProps;
    for (const char* editor :
         {"lineEditSlipFactor", "lineEditBearingFactor", "lineEditSlipFactor2", "lineEditBearingFactor2"})
        s->editor(editor)->setEnabled(on);
    s->editor("lineEditSlipFactor")->setValue(on ? 50 : unlimited, on ? 2 : 0);
    s->editor("lineEditBearingFactor")->setValue(on ? 5 : unlimited, on ? 2 : 0);
    s->editor("lineEditSlipFactor2")->setValue(0, 0);
    s->editor("lineEditBearingFactor2")->setValue(0, 0);
}

// Applies one table row to the element page, overwriting what was typed there. An index outside
// the table changes no field but still yields a fresh working element.
void CreateNewMaterialDialog::engElementAppChanged(int index) {
    // Starting from a new element keeps the diagrams of the previous application from carrying
    // over, above all to "Other", which sets none itself.
    auto element = std::make_unique<in2d::MaterialSoilNail>();
    if (index >= 0 && static_cast<std::size_t>(index) < elementApplications.size()) {
        const ElementApplication& application = elementApplications[static_cast<std::size_t>(index)];
        setInteractionPreset(application.interaction);
        // Example: "Soil nail (can yield)" has 0, 20 and 20, so the moment is locked at 0 while
        // rupture and compression can be edited. "Geotextile" leaves just the rupture strength of
        // 100 open.
        const std::pair<const char*, double> structural[] = {{"lineEditMomentFactor", application.mp},
                                                             {"lineEditTensileLimit", application.rupture},
                                                             {"lineEditCompLimit", application.compression}};
        for (const auto& [name, value] : structural) {
            ovk::NumericEditor* editor = stackMatProps->editor(name);
            editor->setValue(value, 2);
            editor->setEnabled(value != 0 && value != unlimited);
        }
        // A row with -1 keeps the diagrams that a new element comes with.
        if (application.diagram >= 0) {
            element->setDiagramAfterClick(application.diagram);
            element->setDiagramAfterSolve(application.diagram);
        }
    }
    working_ = std::move(element);
    showDiagramText();
}

void CreateNewMaterialDialog::showDiagramText() {
    lineEditDiagram->setText(working_ ? working_->diagramOptionsText() : QString());
}

void CreateNewMaterialDialog::showColor() { showSwatch(colorLabel, color_); }

void CreateNewMaterialDialog::showColorsDialog() { chooseColour(this, color_, colorLabel); }

// The choice is made on working_ itself, and buildEntry later copies it into the entry. The text
// is refreshed afterwards in case the choice changed.
void CreateNewMaterialDialog::showDiagramsDialog() {
    if (working_)
        working_->showDiagramsDialog();
    showDiagramText();
}

// Builds the entry from the editors without adding it to the project. Null is returned just for a
// derived material without a usable parent, after the user has been told. The caller is expected
// to have checked the fields, as no range is tested here.
std::unique_ptr<PhysicalDefinition> CreateNewMaterialDialog::buildEntry(const QString& name) {
    const int type = typeComboBox->currentIndex();
    MaterialsStackWidget* s = stackMatProps;
    // Reads the editor whether it is enabled or not, so locked presets are taken over like typed
    // numbers.
    auto value = [s](const char* editor) { return s->editor(editor)->value(); };
    const auto color = [this] {
        return std::make_unique<kfx::Color>(color_.red(), color_.green(), color_.blue(), color_.alpha());
    };

    // A derived material is a changed copy of its parent's entry, so it is finished here and does
    // not go through the switch below.
    if (type == DerivedMohrCoulomb) {
        vireo::Project* project = vireo::shownProject();
        // The parent is looked up by name now and not kept from the start: ok may have unlocked
        // the model since the list was filled, and the shown project may then be another one.
        auto* parent = project ? dynamic_cast<vireo::PhysicalDefinition*>(
                                     project->physicalDefinition(s->parentComboBox->currentText()))
                               : nullptr;
        auto* parentMaterial =
            parent ? dynamic_cast<in2d::MaterialMohrCoulomb*>(parent->material()) : nullptr;
        // One test covers no project, no entry of that name and a parent with another kind of
        // material.
        if (!parentMaterial) {
            kfx::Application::instance()->messageBox(
                newMaterialTr("A derived material needs a Mohr-Coulomb parent material - please choose one."),
                kfx::WarningMessage);
            return nullptr;
        }
        auto entry = std::make_unique<PhysicalDefinition>(*parent);
        entry->setColor(color());
        // The cast is not checked again, because the copy is expected to hold the same material
        // class as the parent tested above. Just the name, the multipliers, the diagrams and the
        // colour are set; the unit weight fields are not read.
        auto* material = dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material());
        material->setName(name);
        material->setTanPhiMultiplier(value("lineEditTanphiMultiplier"));
        material->setCohesionMultiplier(value("lineEditCohesionMultiplier"));
        material->setDiagramAfterSolve(working_->diagramAfterSolve());
        material->setDiagramAfterClick(working_->diagramAfterClick());
        return entry;
    }

    std::unique_ptr<in2d::Material> material;
    // These stay 0 for an engineered element, whose case reads no unit weights.
    double dry = 0.0, saturated = 0.0;
    switch (type) {
    case MohrCoulomb: {
        auto soil = std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 0.0);
        soil->setDrainedCohesion(value("lineEditCohesion"));
        soil->setDrainedPhi(value("lineEditFrictionAngleBackfill"));
        soil->setUndrainedCohesion(value("lineEditUndrainedShearStrength"));
        // Undrained strength is cohesion alone, so the angle is fixed at 0 and has no field in the
        // dialog.
        soil->setUndrainedPhi(0.0);
        soil->setDrainageBehaviour(s->drainageBehaviourComboBox->currentIndex());
        dry = value("lineEditDryUnitWeight");
        saturated = value("lineEditSaturatedUnitWeight");
        material = std::move(soil);
        break;
    }
    case Cutoff: {
        auto cutoff = std::make_unique<in2d::MaterialCutoff>(0.0, unlimited);
        cutoff->setLimitingCompressiveStress(value("lineEditLimitingCompressiveStress"));
        cutoff->setLimitingTensileStress(value("lineEditLimitingTensileStress"));
        dry = value("lineEditDryUnitWeightCutOff");
        saturated = value("lineEditSaturatedUnitWeightCutOff");
        material = std::move(cutoff);
        break;
    }
    case EngineeredElement: {
        auto element = std::make_unique<in2d::MaterialSoilNail>();
        element->setBearingFactor(value("lineEditBearingFactor"));
        element->setBearingFactorStressMultiplier(value("lineEditBearingFactor2"));
        element->setSlipFactor(value("lineEditSlipFactor"));
        element->setSlipFactorStressMultiplier(value("lineEditSlipFactor2"));
        element->setMp(value("lineEditMomentFactor"));
        element->setTensileLimit(value("lineEditTensileLimit"));
        element->setCompLimit(value("lineEditCompLimit"));
        element->setFailureBetweenVertices(true);
        material = std::move(element);
        break;
    }
    // Rigid: a plain material with nothing but its unit weights taken from the page.
    default:
        material = std::make_unique<in2d::Material>();
        dry = value("lineEditDryUnitWeightRigid");
        saturated = value("lineEditSaturatedUnitWeightRigid");
        break;
    }
    // working_ is set from the end of the constructor on, since typeChanged and
    // engElementAppChanged replace it and never leave it null.
    material->setDiagramAfterSolve(working_->diagramAfterSolve());
    material->setDiagramAfterClick(working_->diagramAfterClick());
    material->setName(name);
    material->setUnitWeight(dry);
    material->setSaturatedUnitWeight(saturated);
    auto entry = std::make_unique<PhysicalDefinition>(std::move(material));
    entry->setProvisionalProject(vireo::shownProject());
    entry->setColor(color());
    return entry;
}

// Returns the message for the first field whose number the project would not hold, or an empty
// string when there is none. It changes nothing and shows nothing; ok displays the text.
QString CreateNewMaterialDialog::refusedField() const {
    QWidget* page = stackMatProps->stackedWidgetMaterialProperties->currentWidget();
    for (const FieldRange& field : fieldRanges) {
        ovk::NumericEditor* editor = stackMatProps->editor(field.editor);
        // Only fields the user can fill in count: on the current page, enabled and not hidden
        // there. Visibility is asked relative to the page, so the answer does not depend on the
        // dialog being on screen.
        if (!editor || !page || !page->isAncestorOf(editor) || !editor->isEnabled() ||
            !editor->isVisibleTo(page))
            continue;
        const kfx::ValueRange range = field.range();
        // The comparison uses internal units. Only the message below converts the range to the
        // unit the user sees.
        if (editor->isNumber() && range.contains(editor->value()))
            continue;
        const int unit = kfx::Units::currentId(editor->quantity());
        const QString label =
            editor->quantity() < 0 ? QString() : kfx::Units::currentLabel(editor->quantity());
        // A negative quantity marks a field without a unit: its label stays empty and the factor 1
        // leaves the bounds as they are.
        const QString rangeText =
            shownRange(range, editor->quantity() < 0 ? 1.0 : kfx::Units::factor(unit)).text();
        // All four values go in with one call. Chained calls would also replace a "%1" that the
        // user typed into the field.
        return newMaterialTr("%1 takes a number %2%3: \"%4\" is refused.")
            .arg(newMaterialTr(field.name), rangeText,
                 label.isEmpty() ? QString() : QStringLiteral(" ") + label, editor->text());
    }
    return QString();
}

// Each check that fails returns with the dialog still open and the project's materials unchanged.
// The order matters: the user is asked to unlock the model only after fields and name have passed.
void CreateNewMaterialDialog::ok() {
    vireo::Project* project = vireo::shownProject();
    if (!project)
        return;
    // The page of the chosen type: each value a number its field takes, or the dialog stays.
    if (!ovk::acceptFields(stackMatProps))
        return;
    // A number the field takes but the project would not hold is refused with the field and the
    // project's range; the dialog stays open with what was typed.
    if (const QString refused = refusedField(); !refused.isEmpty()) {
        kfx::Application::instance()->messageBox(refused, kfx::WarningMessage);
        return;
    }
    const QString name = lineEditSiolName->text();
    if (!project->isNewPhysicalDefinitionName(name)) {
        lo::PhysicalDefinition::showNameInUseMessage(kfx::Application::instance());
        return;
    }
    // Tells a model that has just been unlocked from one that was never locked; only the former
    // needs the project fetched again.
    bool unlocked = false;
    if (project->isLocked() && project->askToUnlock(unlocked))
        return;
    // The unlock shows the model as drawn: the material goes to it, not to the solved copy.
    if (unlocked && !(project = vireo::shownProject()))
        return;

    // From start on, each way out has to cancel or end the action, as the branch for a missing
    // entry and the last line do.
    std::unique_ptr<kfx::DefaultAction> pending;
    kfx::DefaultAction::start(pending, kfx::String(newMaterialTr("Create New Material")));
    std::unique_ptr<PhysicalDefinition> entry = buildEntry(name);
    if (!entry) {
        kfx::DefaultAction::cancel(pending);
        return;
    }
    // release gives up ownership, so from here on the dialog no longer deletes the entry.
    project->addDefaultPhysicalDefinition(entry.release());
    project->setModified(true);
    accept();
    // Without a current form there are no explorers to refresh, and the material is still created.
    if (kfx::MainForm* form = kfx::Application::instance()->currentForm())
        form->updateMainExplorers();
    kfx::DefaultAction::end(pending);
}

void CreateNewMaterialDialog::cancel() { reject(); }

} // namespace vireo
