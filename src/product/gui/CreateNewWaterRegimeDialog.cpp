#include "product/gui/CreateNewWaterRegimeDialog.h"
#include "kfx/app/ShownProject.h"

#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPotential.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterObjectUnsaturated.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/model/GridValues.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Color.h"
#include "ovk/NumericEditor.h"
#include "product/Project.h"
#include "product/gui/DialogParts.h"
#include "product/gui/Form.h"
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
#include <QVBoxLayout>

namespace vireo {

namespace {

QString newRegimeTr(const char* text) {
    return QCoreApplication::translate("vireo::CreateNewWaterRegimeDialog", text);
}
QString newRegimeFormTr(const char* text) {
    return QCoreApplication::translate("CreateNewWaterRegimeDialog", text);
}

constexpr int regimeAFactorUnit = 55;

const char* const regimeKindTexts[] = {
    QT_TRANSLATE_NOOP("vireo::CreateNewWaterRegimeDialog", "Constant Potential"),
    QT_TRANSLATE_NOOP("vireo::CreateNewWaterRegimeDialog", "Constant Pressure"),
    QT_TRANSLATE_NOOP("vireo::CreateNewWaterRegimeDialog", "Interpolated Grid"),
    QT_TRANSLATE_NOOP("vireo::CreateNewWaterRegimeDialog", "Aquiclude"),
    QT_TRANSLATE_NOOP("vireo::CreateNewWaterRegimeDialog", "Unsaturated"),
};

} // namespace

CreateNewWaterRegimeDialog::CreateNewWaterRegimeDialog(QWidget* parent)
    : QDialog(parent), fields_("CreateNewWaterRegimeDialog") {
    buildForm();
    setWindowTitle(QStringLiteral("Create New Water Regime"));
    fields_.retranslate();
    fields_.setUnits();

    struct Initial {
        const char* editor;
        double value;
    };
    for (const Initial& initial :
         {Initial{"lineEditConstantPotential", 0}, Initial{"lineEditGammaWFactor", 1},
          Initial{"lineEditConstantPressure", 0}, Initial{"lineEditWaterTableHeight", 0},
          Initial{"lineEditCapillaryRiseHeight", 0}, Initial{"lineEditUnsatGammaWFactor", 1},
          Initial{"lineEditAFactor", 0.01}})
        fields_.editor(initial.editor)->setValue(initial.value, 2);

    vireo::Project* project = vireo::shownProject();
    QString name;
    for (int n = 1;; ++n) {
        name = newRegimeTr("New Water Regime %1").arg(n);
        if (!project || in2d::WaterPhysicalDefinition::isNameFree(*project, name))
            break;
    }
    lineEditWaterName->setText(name);
    showSwatch(colorLabel, color_);
    stackedWidgetMaterialProperties->setCurrentIndex(ConstantPotential);

    connect(buttonCancel, &QPushButton::clicked, this, &CreateNewWaterRegimeDialog::cancel);
    connect(buttonOk, &QPushButton::clicked, this, &CreateNewWaterRegimeDialog::ok);
    connect(PushButtonColor, &QPushButton::clicked, this, &CreateNewWaterRegimeDialog::showColorsDialog);
    for (const char* text : regimeKindTexts)
        typeComboBox->addItem(newRegimeTr(text));
    connect(typeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CreateNewWaterRegimeDialog::typeChanged);
    fields_.setParameterNames();
    connect(pushButtonGridInterpolation, &QPushButton::clicked, this, &CreateNewWaterRegimeDialog::editGrid);
}

CreateNewWaterRegimeDialog::~CreateNewWaterRegimeDialog() = default;

void CreateNewWaterRegimeDialog::buildForm() {
    setObjectName(QStringLiteral("CreateNewWaterRegimeDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* rows = new QVBoxLayout(this);

    auto* typeRow = new QHBoxLayout();
    auto* typeLabel = new QLabel(newRegimeFormTr("Type"), this);
    typeLabel->setObjectName(QStringLiteral("typeLabel"));
    typeRow->addWidget(typeLabel);
    typeComboBox = new QComboBox(this);
    typeComboBox->setObjectName(QStringLiteral("typeComboBox"));
    typeRow->addWidget(typeComboBox, 1);
    rows->addLayout(typeRow);

    const NameAndColour attributes = addNameAndColour(
        rows, this,
        {"groupBoxMaterialAttributes", newRegimeFormTr("Water regime attributes"), "textLabelWaterName",
         newRegimeFormTr("Water regime name"), "lineEditWaterName", newRegimeFormTr("Color")});
    attributes.nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    attributes.nameLabel->setWordWrap(true);
    lineEditWaterName = attributes.name;
    PushButtonColor = attributes.colourButton;
    colorLabel = attributes.swatch;

    auto* properties = new QGroupBox(newRegimeFormTr("Water regime properties"), this);
    properties->setObjectName(QStringLiteral("groupBoxWaterProperties"));
    auto* propertyRows = new QVBoxLayout(properties);
    stackedWidgetMaterialProperties = new QStackedWidget(properties);
    stackedWidgetMaterialProperties->setObjectName(QStringLiteral("stackedWidgetMaterialProperties"));
    propertyRows->addWidget(stackedWidgetMaterialProperties);

    QVBoxLayout* page = nullptr;
    addStackPage(stackedWidgetMaterialProperties, "pageConstantPotential", page);
    fields_.add(page,
                {"textLabelConstantPotential", "Water potential (#L)", "lineEditConstantPotential", nullptr,
                 LengthUnit, -10000, 10000, 3},
                nullptr);
    fields_.add(page,
                {"textLabelGammaWFactor", "Factor on unit weight of water (-)", "lineEditGammaWFactor",
                 nullptr, NoUnit, 0, 1, 3},
                nullptr);
    page->addStretch();
    addStackPage(stackedWidgetMaterialProperties, "pageConstantPressure", page);
    fields_.add(page,
                {"textLabelConstantPressure", "Water pressure (#P)", "lineEditConstantPressure", nullptr,
                 PressureUnit, -10000, 10000, 3},
                nullptr);
    page->addStretch();
    QWidget* gridPage = addStackPage(stackedWidgetMaterialProperties, "pageInterpolatedGrid", page);
    auto* gridRow = new QHBoxLayout();
    gridRow->addStretch();
    pushButtonGridInterpolation = new QPushButton(newRegimeFormTr("Set Grid"), gridPage);
    pushButtonGridInterpolation->setObjectName(QStringLiteral("pushButtonGridInterpolation"));
    gridRow->addWidget(pushButtonGridInterpolation);
    page->addLayout(gridRow);
    page->addStretch();
    addStackPage(stackedWidgetMaterialProperties, "pageAquiclude", page);
    page->addStretch();
    addStackPage(stackedWidgetMaterialProperties, "page", page);
    fields_.add(page,
                {"textLabelWaterTableHeight", "Water table height (#L)", "lineEditWaterTableHeight", nullptr,
                 LengthUnit, -10000, 10000, 3},
                nullptr);
    fields_.add(page,
                {"textLabelCapillaryRiseHeight", "Capillary rise height (#L)", "lineEditCapillaryRiseHeight",
                 nullptr, LengthUnit, -10000, 10000, 3},
                nullptr);
    fields_.add(page,
                {"textLabelUnsatGammaWFactor", "Factor on unit weight of water (-)",
                 "lineEditUnsatGammaWFactor", nullptr, NoUnit, 0, 1, 3},
                nullptr);
    fields_.add(
        page,
        {"textLabelAFactor", "a Factor (#C)", "lineEditAFactor", nullptr, regimeAFactorUnit, 0, 10000, 3},
        nullptr);
    page->addStretch();
    for (const PageFields::Field& field : fields_.fields())
        field.editor->setMinimumSize(75, 20);
    rows->addWidget(properties);

    addOkCancel(rows, this, newRegimeFormTr("&OK"), newRegimeFormTr("&Cancel"), buttonOk, buttonCancel);

    setTabOrder(typeComboBox, lineEditWaterName);
    setTabOrder(lineEditWaterName, PushButtonColor);
    setTabOrder(PushButtonColor, buttonOk);
    setTabOrder(buttonOk, buttonCancel);
}

void CreateNewWaterRegimeDialog::typeChanged(int index) {
    stackedWidgetMaterialProperties->setCurrentIndex(index);
}

void CreateNewWaterRegimeDialog::showColorsDialog() { chooseColour(this, color_, colorLabel); }

void CreateNewWaterRegimeDialog::editGrid() {
    kfx::shownSelection().clear();
    // The grid stays the dialog's until OK: a cancelled dialog leaves the project's grids alone,
    // and undoing the new regime takes its grid away with it.
    const bool fresh = !grid_;
    if (fresh)
        ownGrid_ = std::make_unique<kfx::GridValues>(true, 0.0);
    kfx::GridValues* accepted = kfx::Application::messenger().editGrid(*(grid_ ? grid_ : ownGrid_.get()),
                                                                       kfx::GridKind::Pressure, fresh);
    if (accepted)
        grid_ = accepted;
    else if (fresh)
        ownGrid_.reset();
}

void CreateNewWaterRegimeDialog::ok() {
    vireo::Project* project = vireo::shownProject();
    if (!project)
        return;
    const QString name = lineEditWaterName->text();
    const int kind = typeComboBox->currentIndex();
    if (!in2d::WaterPhysicalDefinition::isNameFree(*project, name)) {
        in2d::WaterPhysicalDefinition::showNameInUseMessage(kfx::Application::instance());
        return;
    }
    if (kind == InterpolatedGrid && !grid_) {
        kfx::Application::instance()->messageBox(
            newRegimeTr("Grid values have not been set - please set the values using 'Set Grid'."),
            kfx::WarningMessage, kfx::OkButton);
        return;
    }
    bool unlocked = false;
    if (project->isLocked() && project->askToUnlock(unlocked))
        return;
    // The unlock shows the model as drawn: the regime goes to it, not to the solved copy.
    if (unlocked && !(project = vireo::shownProject()))
        return;

    std::unique_ptr<kfx::DefaultAction> pending;
    kfx::DefaultAction::start(pending, kfx::String(newRegimeTr("Create New Water Regime")));
    auto value = [this](const char* editor) { return fields_.editor(editor)->value(); };
    std::unique_ptr<in2d::WaterObject> regime;
    switch (kind) {
    case ConstantPotential: {
        auto potential = std::make_unique<in2d::WaterObjectConstantPotential>();
        potential->setPotential(value("lineEditConstantPotential"));
        potential->setGammaWFactor(value("lineEditGammaWFactor"));
        regime = std::move(potential);
        break;
    }
    case ConstantPressure: {
        auto pressure = std::make_unique<in2d::WaterObjectConstantPressure>();
        pressure->setConstantPressure(value("lineEditConstantPressure"));
        regime = std::move(pressure);
        break;
    }
    case InterpolatedGrid: {
        auto gridRegime = std::make_unique<in2d::WaterObjectSpatialFunction>();
        if (grid_ == ownGrid_.get())
            project->spatialValues.add(ownGrid_.release());
        gridRegime->setSpatialValues(grid_);
        regime = std::move(gridRegime);
        break;
    }
    case Aquiclude:
        regime = std::make_unique<in2d::WaterObjectAquiclude>();
        break;
    default: {
        auto unsaturated = std::make_unique<in2d::WaterObjectUnsaturated>();
        unsaturated->setWaterTableHeight(value("lineEditWaterTableHeight"));
        unsaturated->setCapillaryRiseHeight(value("lineEditCapillaryRiseHeight"));
        unsaturated->setGammaWFactor(value("lineEditUnsatGammaWFactor"));
        unsaturated->setAFactor(value("lineEditAFactor"));
        regime = std::move(unsaturated);
        break;
    }
    }
    regime->setName(name);
    auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
    entry->setColor(
        std::make_unique<kfx::Color>(color_.red(), color_.green(), color_.blue(), color_.alpha()));
    project->addDefaultPhysicalDefinition(entry);
    entry->select();
    project->setModified(true);
    accept();
    if (kfx::Application::instance()->currentForm()) {
        if (auto* form = dynamic_cast<vireo::Form*>(kfx::Application::instance()->currentForm()))
            form->updateWaterPhysicalDefinitionExplorer();
        else
            kfx::Application::instance()->currentForm()->updateMainExplorers();
    }
    kfx::DefaultAction::end(pending);
}

void CreateNewWaterRegimeDialog::cancel() { reject(); }

} // namespace vireo
