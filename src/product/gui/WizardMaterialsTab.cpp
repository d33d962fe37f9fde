/*
 * Lets the user choose or define the material of each layer, structure and reinforcement of a
 * wizard, with one tab and one record for each. All tabs share a single frame of fields:
 * setCurrentTab moves it to the chosen page, showTab and updateMaterialWidgets fill it from that
 * tab's record, and saveData writes it back. Leaving a tab goes through validateInput first, so a
 * record is not overwritten with refused input. The member current_ says whose record the fields
 * show and has to change together with the frame. Filling the fields blocks signals or sets
 * updating_, because the same widgets' slots alter the records.
 */
#include "product/gui/WizardMaterialsTab.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Project.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/Project.h"
#include "kfx/app/Application.h"
#include "kfx/units/Units.h"
#include "kfxcore/Color.h"
#include "lo/gui/Form.h"
#include "ovk/FieldCheck.h"
#include "ovk/NumericEditor.h"
#include "product/PhysicalDefinition.h"
#include "product/WizardData.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/MaterialsStackWidget.h"
#include "product/gui/PageFields.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

namespace vireo {

namespace {
/// How much of its height the page's sketch may give up to the fields under it (pixels).
constexpr int sketchGive = 16;

// The free functions and the lambdas share one translation context, given here as a literal. The
// texts are found under exactly this context and source string, so changing either loses the
// translation.
QString materialsTr(const char* text) { return QCoreApplication::translate("WizardMaterialsTab", text); }

// Kept in its source language and translated only when the message is shown, so it follows the
// language in use at that moment.
const char* const nameInUseText = "The chosen material name is already being used - please amend.";

// Null when there is no application, no open project, or a project of another type; callers test
// for it before use.
eng::Project* materialsProject() {
    kfx::Application* app = kfx::Application::instance();
    return app ? dynamic_cast<eng::Project*>(app->project()) : nullptr;
}

// Casting a null project gives null again, so a missing project and one that is not an in2d
// project both end in an empty list, and the tab then simply offers no existing materials.
QStringList namesOfType(const char* type) {
    auto* project = dynamic_cast<in2d::Project*>(materialsProject());
    return project ? project->physicalDefinitionNamesOfType(QString::fromLatin1(type)) : QStringList();
}

ovk::NumericEditor* pageEditor(QWidget* parent, const char* name) {
    auto* editor = new ovk::NumericEditor(parent, 1);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setFixedSize(75, 20);
    return editor;
}

/// A new entry of the same material, name and colour as the given one, owned by the caller.
std::unique_ptr<PhysicalDefinition> copyOfEntry(const PhysicalDefinition& entry) {
    // The clone is taken over at once by the unique_ptr. An entry without a material still gets a
    // plain one, so the copy has a material in every case and saveData can write to it.
    std::unique_ptr<in2d::Material> material;
    if (in2d::Material* source = entry.material())
        material.reset(dynamic_cast<in2d::Material*>(source->clone()));
    if (!material)
        material = std::make_unique<in2d::Material>();
    // The name is set explicitly whatever the clone carries, since records and project materials
    // are matched by name.
    if (entry.material())
        material->setName(entry.material()->name());
    auto copy = std::make_unique<PhysicalDefinition>(std::move(material));
    copy->setProvisionalProject(entry.holdingProject());
    // The colour is copied into an object of its own, so recolouring the copy later leaves the
    // given entry as it was. An entry without a colour is passed on without one.
    if (const kfx::Color* colour = entry.color())
        copy->setColor(std::make_unique<kfx::Color>(*colour));
    return copy;
}
} // namespace

WizardMaterialsTab::WizardMaterialsTab(const int& kind, QWidget* parent)
    : ovk::WizardTabs(parent), kind_(kind) {
    setObjectName(QStringLiteral("WizardMaterialsTab"));
    resize(796, 553);
    a_ = std::make_unique<WizardMaterial>(QLatin1Char('A'), kind);
    // The kind decides which records exist, and the missing ones stay null. A slope has A only, a
    // sheet pile wall has A, B and R, a propped wall has A, B and F, and a reinforced soil wall
    // has all five. Code that touches b_, c_, structure_ or reinforcement_ therefore has to test
    // for null.
    const bool oneLayer = kind == SimpleFooting || kind == Pipeline || kind == Slope;
    const bool twoLayers = kind == ProppedWall || kind == SheetPileWall;
    if (!oneLayer)
        b_ = std::make_unique<WizardMaterial>(QLatin1Char('B'), kind);
    if (!oneLayer && !twoLayers)
        c_ = std::make_unique<WizardMaterial>(QLatin1Char('C'), kind);
    if (kind == ReinforcedSoilWall || kind == SheetPileWall)
        reinforcement_ = std::make_unique<WizardMaterial>(QLatin1Char('R'), kind);
    if (kind != Slope && kind != SheetPileWall)
        structure_ = std::make_unique<WizardMaterial>(QLatin1Char('F'), kind);
    // The order matters: retranslateUi needs the widgets of buildForm, and it writes the general
    // group titles that the kind-specific ones further down replace.
    buildForm();
    retranslateUi();

    // The row is the numeric value of the wizard kind and the column is the position of the tab,
    // so the rows must follow the order of the kinds and each row the order in which the tabs are
    // added below. Cells left out are null pointers.
    const char* const pictures[11][5] = {
        {"vireoImageA.png", "vireoImageB.png", "vireoImageC.png", "vireoImageFooting.png"},
        {"vireoImageLateralFootingWizardA.png", "vireoImageLateralFootingWizardB.png",
         "vireoImageLateralFootingWizardC.png", "vireoImageLateralFootingWizardFooting.png"},
        {"vireoImageSimpleFootingWizardSoil.png", "vireoImageSimpleFootingWizardFooting.png"},
        {"gravityWallWizardA.png", "gravityWallWizardB.png", "gravityWallWizardC.png",
         "gravityWallWizardWall.png"},
        {"stemWallWizardA.png", "stemWallWizardB.png", "stemWallWizardC.png", "stemWallWizardWall.png"},
        {"pipelineWizard.png", ""},
        {"proppedWallWizardA.png", "proppedWallWizardB.png", "proppedWallWizardWall.png"},
        {"slopeWizard.png"},
        {"gabionWallWizardA.png", "gabionWallWizardB.png", "gabionWallWizardC.png",
         "gabionWallWizardWall.png"},
        {"reinforcedSoilWallWizardA.png", "reinforcedSoilWallWizardB.png", "reinforcedSoilWallWizardC.png",
         "reinforcedSoilWallWizardWall.png", "reinforcedSoilWallWizardReinforcement.png"},
        {"sheetPileWallWizardA.png", "sheetPileWallWizardB.png", "sheetPileWallWizardW.png"}};
    const bool singleSoil = kind == SimpleFooting || kind == Pipeline;
    // Each page starts with an empty layout that receives the shared frame when its tab is chosen.
    // The tab entry keeps a bare pointer to the record, whose owner is one of the unique_ptr
    // members, so those members must not be replaced while tabs_ is in use.
    auto addTab = [this](const char* name, const QString& title, WizardMaterial* record, Role role) {
        auto* page = new QWidget();
        page->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        tabWidget->addTab(page, title);
        tabs_.push_back({page, record, role, ""});
    };
    // Layers are added first and from the top down. The "use layer" choice relies on this, because
    // it takes the entry just before a layer's own in tabs_ as the layer above.
    addTab("tabLayerA", singleSoil ? materialsTr("Soil Layer") : materialsTr("Layer A"), a_.get(),
           Role::Layer);
    if (b_)
        addTab("tabLayerB", materialsTr("Layer B"), b_.get(), Role::Layer);
    if (c_)
        addTab("tabLayerC", materialsTr("Layer C"), c_.get(), Role::Layer);
    if (structure_) {
        const QString title =
            kind == Pipeline ? materialsTr("Pipe")
            : (kind == VerticallyLoadedFooting || kind == LaterallyLoadedFooting || kind == SimpleFooting)
                ? materialsTr("Footing")
                : materialsTr("Wall");
        addTab("tabFooting", title, structure_.get(), Role::Structure);
    }
    if (reinforcement_)
        addTab("tabReinforcement",
               kind == SheetPileWall ? materialsTr("Sheet Pile") : materialsTr("Reinforcement"),
               reinforcement_.get(), Role::Reinforcement);
    // The check keeps a kind outside the table from indexing it. Null cells become empty strings
    // here, so that setCurrentTab can convert the picture name without a test. For a sheet pile
    // wall three tabs are filled from columns 0 to 2.
    if (kind >= 0 && kind <= SheetPileWall)
        for (std::size_t i = 0; i < tabs_.size() && i < 5; ++i)
            tabs_[i].picture = pictures[kind][i] ? pictures[kind][i] : "";
    tabBar = tabWidget->tabBar();

    if (kind == Pipeline)
        groupBoxSoilFootingInterfaceProperties->setTitle(materialsTr("Soil-pipe interface properties"));
    else if (kind == GravityWall || kind == StemWall || kind == ProppedWall || kind == GabionWall ||
             kind == ReinforcedSoilWall)
        groupBoxSoilFootingInterfaceProperties->setTitle(materialsTr("Soil-wall interface properties"));
    // With the existing-material choice hidden, each tab of this wizard either makes its own
    // material or uses the layer above. Hidden rows stay in the round trip: updateMaterialWidgets
    // still fills them and saveData still reads them.
    if (kind == ReinforcedSoilWall) {
        radioButtonUseExistingMaterial->hide();
        comboBoxExistingMaterial->hide();
        stackMatProps->setRowVisible("lineEditMomentFactor", false);
        stackMatProps->setRowVisible("lineEditCompLimit", false);
    }
    if (kind == SheetPileWall) {
        stackMatProps->setRowVisible("lineEditTensileLimit", false);
        stackMatProps->setRowVisible("lineEditCompLimit", false);
    }

    // The signals are connected only after the tabs and lists have been filled. Adding the first
    // tab to a tab widget already changes its current index, and an earlier connection would run
    // currentTabChanged while the page is half built.
    connect(radioButtonUseLayer, &QRadioButton::toggled, this, &WizardMaterialsTab::useLayerSelected);
    connect(radioButtonCreateNewMaterial, &QRadioButton::toggled, this,
            &WizardMaterialsTab::createNewMaterialSelected);
    connect(radioButtonUseExistingMaterial, &QRadioButton::toggled, this,
            &WizardMaterialsTab::useExistingMaterialSelected);
    connect(stackMatProps->drainageBehaviourComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &WizardMaterialsTab::drainageBehaviourChanged);
    connect(tabWidget, &QTabWidget::currentChanged, this, &WizardMaterialsTab::currentTabChanged);
    connect(PushButtonColor, &QPushButton::clicked, this, qOverload<>(&WizardMaterialsTab::showColorsDialog));
    // Picking another name in the list takes the same path as choosing the radio button, so the
    // slot checks for itself that the existing-material choice is on.
    connect(comboBoxExistingMaterial, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &WizardMaterialsTab::useExistingMaterialSelected);
    lineEditFrictionInterBlock->setProperty("parameterName",
                                            materialsTr("Friction angle for inter-block interface"));
    lineEditCrushingStrengthInterBlock->setProperty(
        "parameterName", materialsTr("Crushing strength for inter-block interface"));
    updateUnits();
    // The tab widget already stands on its first tab, so no change signal will come to place the
    // shared frame and fill it; that has to be done directly.
    setCurrentTab(0);
}

// Defaulted here, where the record type is complete, as the unique_ptr members need in order to
// delete it.
WizardMaterialsTab::~WizardMaterialsTab() = default;

// Builds the fields once for all tabs. The frame belongs to no page yet; setCurrentTab puts it
// into one. Everything the tabs do not have in common is later shown, hidden or refilled by
// showTab.
void WizardMaterialsTab::buildForm() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    tabWidget = new ovk::TabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    outer->addWidget(tabWidget);

    layerFrame = new QFrame(this);
    layerFrame->setObjectName(QStringLiteral("layerFrame"));
    layerFrame->setFrameShape(QFrame::NoFrame);
    layerFrame->setMinimumSize(500, 16);
    auto* grid = new QGridLayout(layerFrame);
    vireoImageLabel = pictureLabel(layerFrame, "vireoImageLabel");
    grid->addWidget(vireoImageLabel, 0, 0, 1, 2);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    grid->addLayout(left, 2, 0);
    grid->addLayout(right, 2, 1);

    groupBoxCreateMaterial = new QGroupBox(layerFrame);
    groupBoxCreateMaterial->setObjectName(QStringLiteral("groupBoxCreateMaterial"));
    auto* choice = new QGridLayout(groupBoxCreateMaterial);
    // The three radio buttons have the same parent, which makes them exclude each other without a
    // button group. Moving one to another parent would break that.
    radioButtonCreateNewMaterial = new QRadioButton(groupBoxCreateMaterial);
    radioButtonCreateNewMaterial->setObjectName(QStringLiteral("radioButtonCreateNewMaterial"));
    radioButtonCreateNewMaterial->setChecked(true);
    typeComboBox = new QComboBox(groupBoxCreateMaterial);
    typeComboBox->setObjectName(QStringLiteral("typeComboBox"));
    // The type follows from the role of the tab and not from the user, so this list only displays
    // it and stays disabled; showTab replaces its contents.
    typeComboBox->setEnabled(false);
    radioButtonUseExistingMaterial = new QRadioButton(groupBoxCreateMaterial);
    radioButtonUseExistingMaterial->setObjectName(QStringLiteral("radioButtonUseExistingMaterial"));
    comboBoxExistingMaterial = new QComboBox(groupBoxCreateMaterial);
    comboBoxExistingMaterial->setObjectName(QStringLiteral("comboBoxExistingMaterial"));
    comboBoxExistingMaterial->setEnabled(false);
    radioButtonUseLayer = new QRadioButton(groupBoxCreateMaterial);
    radioButtonUseLayer->setObjectName(QStringLiteral("radioButtonUseLayer"));
    choice->addWidget(radioButtonCreateNewMaterial, 0, 0);
    choice->addWidget(typeComboBox, 0, 2);
    choice->addWidget(radioButtonUseExistingMaterial, 1, 0);
    choice->addWidget(comboBoxExistingMaterial, 1, 2);
    choice->addWidget(radioButtonUseLayer, 2, 0);
    left->addWidget(groupBoxCreateMaterial);

    groupBoxMaterialAttributes = new QGroupBox(layerFrame);
    groupBoxMaterialAttributes->setObjectName(QStringLiteral("groupBoxMaterialAttributes"));
    groupBoxMaterialAttributes->setMinimumWidth(325);
    auto* attributes = new QHBoxLayout(groupBoxMaterialAttributes);
    textLabelSoilName = new QLabel(groupBoxMaterialAttributes);
    lineEditSoilName = new QLineEdit(groupBoxMaterialAttributes);
    lineEditSoilName->setObjectName(QStringLiteral("lineEditSoilName"));
    lineEditSoilName->setMinimumWidth(80);
    PushButtonColor = new QPushButton(groupBoxMaterialAttributes);
    PushButtonColor->setObjectName(QStringLiteral("PushButtonColor"));
    labelMaterialColor = new QLabel(groupBoxMaterialAttributes);
    labelMaterialColor->setObjectName(QStringLiteral("labelMaterialColor"));
    labelMaterialColor->setFixedSize(40, 22);
    labelMaterialColor->setFrameShape(QFrame::Panel);
    labelMaterialColor->setFrameShadow(QFrame::Sunken);
    attributes->addWidget(textLabelSoilName);
    attributes->addWidget(lineEditSoilName, 1);
    attributes->addSpacing(10);
    attributes->addWidget(PushButtonColor);
    attributes->addWidget(labelMaterialColor);
    left->addWidget(groupBoxMaterialAttributes);

    stackMatProps = new MaterialsStackWidget(layerFrame);
    stackMatProps->setObjectName(QStringLiteral("stackMatProps"));
    stackMatProps->labelMohrCoulombAdvanced->hide();
    stackMatProps->frameEngineeredElementApplication->hide();
    // The drainage group sits on the left, under the material's name.
    left->addWidget(stackMatProps->groupBoxMCDrainageBehaviour);

    groupBoxInterBlockInterfaces = new QGroupBox(layerFrame);
    groupBoxInterBlockInterfaces->setObjectName(QStringLiteral("groupBoxInterBlockInterfaces"));
    groupBoxInterBlockInterfaces->setMinimumWidth(325);
    auto* interBlock = new QGridLayout(groupBoxInterBlockInterfaces);
    frictionInterBlockLabel_ = new QLabel(groupBoxInterBlockInterfaces);
    lineEditFrictionInterBlock = pageEditor(groupBoxInterBlockInterfaces, "lineEditFrictionInterBlock");
    crushingLabel_ = new QLabel(groupBoxInterBlockInterfaces);
    crushingLabel_->setTextFormat(Qt::RichText);
    // With its unit it is wider than the group leaves it beside the field at the smallest size.
    crushingLabel_->setWordWrap(true);
    crushingLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEditCrushingStrengthInterBlock =
        pageEditor(groupBoxInterBlockInterfaces, "lineEditCrushingStrengthInterBlock");
    interBlock->addWidget(frictionInterBlockLabel_, 0, 0, Qt::AlignRight);
    interBlock->addWidget(lineEditFrictionInterBlock, 0, 1);
    interBlock->addWidget(crushingLabel_, 1, 0);
    interBlock->addWidget(lineEditCrushingStrengthInterBlock, 1, 1);
    left->addWidget(groupBoxInterBlockInterfaces);
    left->addStretch();

    groupBoxSoilProperties = new QGroupBox(layerFrame);
    groupBoxSoilProperties->setObjectName(QStringLiteral("groupBoxSoilProperties"));
    auto* properties = new QVBoxLayout(groupBoxSoilProperties);
    properties->addWidget(stackMatProps);
    right->addWidget(groupBoxSoilProperties);
    groupBoxSoilFootingInterfaceProperties = new QGroupBox(layerFrame);
    groupBoxSoilFootingInterfaceProperties->setObjectName(
        QStringLiteral("groupBoxSoilFootingInterfaceProperties"));
    auto* interface = new QGridLayout(groupBoxSoilFootingInterfaceProperties);
    frictionFootingLabel_ = new QLabel(groupBoxSoilFootingInterfaceProperties);
    lineEditFriction_Footing = pageEditor(groupBoxSoilFootingInterfaceProperties, "lineEditFriction_Footing");
    adhesionFootingLabel_ = new QLabel(groupBoxSoilFootingInterfaceProperties);
    adhesionFootingLabel_->setTextFormat(Qt::RichText);
    lineEditAdhesion_Footing = pageEditor(groupBoxSoilFootingInterfaceProperties, "lineEditAdhesion_Footing");
    interface->addWidget(frictionFootingLabel_, 0, 0, Qt::AlignRight);
    interface->addWidget(lineEditFriction_Footing, 0, 1);
    interface->addWidget(adhesionFootingLabel_, 1, 0, Qt::AlignRight);
    interface->addWidget(lineEditAdhesion_Footing, 1, 1);
    right->addWidget(groupBoxSoilFootingInterfaceProperties);
    right->addStretch();

    setTabOrder(tabWidget, radioButtonCreateNewMaterial);
    setTabOrder(radioButtonCreateNewMaterial, radioButtonUseExistingMaterial);
    setTabOrder(radioButtonUseExistingMaterial, comboBoxExistingMaterial);
    setTabOrder(comboBoxExistingMaterial, lineEditSoilName);
    setTabOrder(lineEditSoilName, PushButtonColor);

    // What the page's fields accept. An angle of friction of 90 degrees or more is no angle the
    // materials take: it is refused here, not on Finish.
    const double limit = 1000000.0;
    // The rules only describe the ranges. They take effect when validateInput hands the groups
    // holding these fields to acceptFields, before a tab is left. A null editor is passed over.
    const auto rule = [](ovk::NumericEditor* editor, const kfx::ValueRange& range) {
        if (editor)
            editor->setRule({range});
    };
    rule(stackMatProps->editor("lineEditUndrainedShearStrength"), kfx::ValueRange::between(0, limit));
    rule(stackMatProps->editor("lineEditCohesion"), kfx::ValueRange::between(0, limit));
    rule(stackMatProps->editor("lineEditFrictionAngleBackfill"), kfx::ranges::frictionAngle());
    for (const char* weight : {"lineEditDryUnitWeight", "lineEditSaturatedUnitWeight",
                               "lineEditDryUnitWeightRigid", "lineEditSaturatedUnitWeightRigid"})
        rule(stackMatProps->editor(weight), kfx::ValueRange::between(0, 1000));
    // Both interface multipliers share the fraction rule, while the angle between blocks has the
    // same rule as the soil's own angle of friction.
    rule(lineEditFriction_Footing, kfx::ranges::fraction());
    rule(lineEditAdhesion_Footing, kfx::ranges::fraction());
    rule(lineEditFrictionInterBlock, kfx::ranges::frictionAngle());
    rule(lineEditCrushingStrengthInterBlock, kfx::ranges::limit());

    QComboBox* drainage = stackMatProps->drainageBehaviourComboBox;
    // The position in this list is used directly as the drainage code: saveData stores the current
    // index and updateMaterialWidgets selects the stored code. The items must therefore stay in
    // the order of the codes and must not be sorted or filtered.
    drainage->addItems(in2d::MaterialMohrCoulomb::drainageBehaviourTypes());
    drainage->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    typeComboBox->addItems({QStringLiteral("Mohr-Coulomb"), QStringLiteral("Rigid")});
}

// Sets the general texts only. The layer named on the third radio button is put right by showTab,
// and the constructor replaces the interface title for walls and the pipe after this has run.
void WizardMaterialsTab::retranslateUi() {
    setWindowTitle(materialsTr("WizardMaterialsTab"));
    groupBoxCreateMaterial->setTitle(materialsTr("Material"));
    radioButtonCreateNewMaterial->setText(materialsTr("Create new material"));
    radioButtonUseExistingMaterial->setText(materialsTr("Use existing material"));
    comboBoxExistingMaterial->setToolTip(materialsTr("existing material name"));
    radioButtonUseLayer->setText(materialsTr("Use Layer A material"));
    groupBoxMaterialAttributes->setTitle(materialsTr("Material attributes"));
    textLabelSoilName->setText(materialsTr("Name"));
    PushButtonColor->setText(materialsTr("Color"));
    groupBoxInterBlockInterfaces->setTitle(materialsTr("Inter-block interfaces"));
    frictionInterBlockLabel_->setText(materialsTr("Inter-block friction angle, φ (degrees)"));
    crushingLabel_->setText(clearOfRightEdge(materialsTr("Inter-block crushing strength (#P)")));
    groupBoxSoilProperties->setTitle(materialsTr("Material properties"));
    groupBoxSoilFootingInterfaceProperties->setTitle(materialsTr("Soil-footing interface properties"));
    frictionFootingLabel_->setText(materialsTr("Multiplier on tan φ"));
    adhesionFootingLabel_->setText(
        materialsTr("Multiplier on c', c<span style=\"font-size:large; vertical-align:sub;\">u</span>"));
}

void WizardMaterialsTab::updateUnits() {
    lineEditFriction_Footing->setUnit(NoUnit);
    lineEditAdhesion_Footing->setUnit(NoUnit);
    lineEditFrictionInterBlock->setUnit(AngleUnit);
    lineEditCrushingStrengthInterBlock->setUnit(PressureUnit);
    for (QLabel* label :
         {frictionFootingLabel_, adhesionFootingLabel_, frictionInterBlockLabel_, crushingLabel_})
        kfx::Units::updateLabel(label);
    // Runs after the labels have been updated, since each field takes its name from the finished
    // label. The markup is removed on the way: the label "c', c" followed by a lowered "u" becomes
    // the plain text "c', cu", and simplified() folds runs of white space into single blanks.
    for (auto [editor, label] : {std::pair{lineEditFriction_Footing, frictionFootingLabel_},
                                 {lineEditAdhesion_Footing, adhesionFootingLabel_},
                                 {lineEditFrictionInterBlock, frictionInterBlockLabel_},
                                 {lineEditCrushingStrengthInterBlock, crushingLabel_}})
        editor->setFieldName(QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified());
}

// The layers from the top down, one to three of them; A is present for each kind. The pointers are
// borrowed and stay valid as long as this page keeps its records.
std::vector<WizardMaterial*> WizardMaterialsTab::layerMaterials() const {
    std::vector<WizardMaterial*> layers{a_.get()};
    if (b_)
        layers.push_back(b_.get());
    if (c_)
        layers.push_back(c_.get());
    return layers;
}

// Null when current_ points to no tab. The methods that read or change a record test this first
// and then do nothing.
WizardMaterial* WizardMaterialsTab::currentMaterial() const {
    return current_ >= 0 && current_ < static_cast<int>(tabs_.size()) ? tabs_[current_].record : nullptr;
}

// Without a valid tab the answer is Layer, which does not tell that case apart from a real layer.
// Test currentMaterial for null before relying on the role.
WizardMaterialsTab::Role WizardMaterialsTab::currentRole() const {
    return current_ >= 0 && current_ < static_cast<int>(tabs_.size()) ? tabs_[current_].role : Role::Layer;
}

// When the input is refused, the base class is not asked to move, so the tab and its fields stay
// for correction, and the caller receives true.
bool WizardMaterialsTab::nextTab() { return validateInput() ? ovk::WizardTabs::nextTab() : true; }

bool WizardMaterialsTab::previousTab() { return validateInput() ? ovk::WizardTabs::previousTab() : true; }

// Goes back to the first tab without checking or saving the fields shown. The signal is blocked
// because currentTabChanged would do both, and setCurrentTab then refills the frame from the first
// record.
void WizardMaterialsTab::resetData() {
    current_ = 0;
    {
        const QSignalBlocker block(tabWidget);
        tabWidget->setCurrentIndex(0);
    }
    setCurrentTab(0);
}

// The widget has already switched when this runs, while the fields still belong to the old tab. It
// is put back first, so that checking and saving happen with the old page in view. Going from tab
// 0 to tab 2 returns to 0, checks and saves record 0, and then moves to 2. If the check fails, the
// page stays on 0. Signals stay blocked throughout, or both index changes would call this slot
// again.
void WizardMaterialsTab::currentTabChanged(int index) {
    const QSignalBlocker block(tabWidget);
    tabWidget->setCurrentIndex(current_);
    if (!validateInput())
        return;
    saveData();
    tabWidget->setCurrentIndex(index);
    setCurrentTab(index);
}

// Hides the page in any case, and closes the project only when the current form is an lo::Form.
void WizardMaterialsTab::cancel() {
    hide();
    kfx::Application* application = kfx::Application::instance();
    if (auto* form = application ? dynamic_cast<lo::Form*>(application->currentForm()) : nullptr)
        form->closeProject();
}

void WizardMaterialsTab::help() {}

// An index outside the tabs is ignored and leaves everything as it was. The caller must have saved
// the fields if they are to be kept, because showTab overwrites them with the new record.
void WizardMaterialsTab::setCurrentTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()))
        return;
    current_ = index;
    showPicture(vireoImageLabel, QString::fromLatin1(tabs_[index].picture));
    // The sketch gives up a little of its white border when the wizard is at its smallest, so that
    // the fields under it keep the height their text needs.
    if (const QPixmap sketch = vireoImageLabel->pixmap(Qt::ReturnByValue); !sketch.isNull())
        vireoImageLabel->setMinimumHeight(
            std::max(0, static_cast<int>(sketch.height() / sketch.devicePixelRatio()) - sketchGive));
    // Adding the frame to this layout also takes it out of the page it was on. A widget is hidden
    // when its parent changes, hence the show() that follows. The cast holds because addTab gives
    // each page a QVBoxLayout.
    static_cast<QVBoxLayout*>(tabs_[index].page->layout())->addWidget(layerFrame);
    layerFrame->show();
    showTab();
}

// Fits the shared frame to the role of the tab and loads the record's choices. Each role has to
// set the visibility it needs in both directions, since the frame still carries what the previous
// tab left behind.
void WizardMaterialsTab::showTab() {
    WizardMaterial* record = currentMaterial();
    if (!record)
        return;
    // The radio buttons are set to match the record, not to change it. Unblocked, the "create new"
    // slot would replace the record's material with a fresh preset and lose the user's edits on
    // each visit to the tab.
    const QSignalBlocker blockCreate(radioButtonCreateNewMaterial);
    const QSignalBlocker blockExisting(radioButtonUseExistingMaterial);
    const QSignalBlocker blockLayer(radioButtonUseLayer);
    const Role role = currentRole();
    // Only a layer with another layer above it can share a material. On tab 1 the text names layer
    // A, on tab 2 layer B.
    if (role == Role::Layer && current_ > 0) {
        radioButtonUseLayer->setText(
            materialsTr("Use Layer %1 material").arg(tabs_[current_ - 1].record->code));
        radioButtonUseLayer->show();
    } else {
        radioButtonUseLayer->setChecked(false);
        radioButtonUseLayer->hide();
    }
    groupBoxInterBlockInterfaces->hide();
    groupBoxSoilFootingInterfaceProperties->hide();
    stackMatProps->groupBoxMCDrainageBehaviour->hide();
    QStringList existing;
    QStringList types{QStringLiteral("Mohr-Coulomb")};
    if (role == Role::Layer) {
        stackMatProps->groupBoxMCDrainageBehaviour->show();
        // These rows are hidden for a structure, so a layer has to bring them back when the user
        // returns from such a tab.
        for (const char* row :
             {"lineEditCohesion", "lineEditFrictionAngleBackfill", "lineEditSaturatedUnitWeight"})
            stackMatProps->setRowVisible(row, true);
        existing = namesOfType("Mohr-Coulomb");
    } else if (role == Role::Structure) {
        for (const char* row : {"lineEditCohesion", "lineEditFrictionAngleBackfill",
                                "lineEditSaturatedUnitWeight", "lineEditSaturatedUnitWeightRigid"})
            stackMatProps->setRowVisible(row, false);
        groupBoxSoilFootingInterfaceProperties->show();
        if (kind_ == GabionWall || kind_ == ReinforcedSoilWall)
            groupBoxInterBlockInterfaces->show();
        // A structure may take an existing material of either type, but a new one is rigid, as the
        // type list below shows.
        existing = namesOfType("Mohr-Coulomb") + namesOfType("Rigid");
        lineEditAdhesion_Footing->setValue(record->cohesionMultiplier, 2);
        lineEditFriction_Footing->setValue(record->tanPhiMultiplier, 2);
        lineEditFrictionInterBlock->setValue(record->interBlockFrictionAngle, 2);
        lineEditCrushingStrengthInterBlock->setValue(record->interBlockCrushingStrength, 2);
        types = QStringList{QStringLiteral("Rigid")};
    } else {
        existing = namesOfType("Engineered Element (1D)");
        types = QStringList{QStringLiteral("Engineered Element (1D)")};
    }
    // A checked button in an exclusive set ignores setChecked(false) and goes off only when
    // another is checked. For a record that uses an existing material, the first call may change
    // nothing, and the second then switches both. This works because the slots leave one of the
    // three flags set.
    radioButtonCreateNewMaterial->setChecked(record->createNew);
    radioButtonUseExistingMaterial->setChecked(record->useExisting);
    radioButtonUseLayer->setChecked(role == Role::Layer && record->useLayer);
    {
        // Refilling the list changes its index, which would call useExistingMaterialSelected and
        // write the first name of the list into the record.
        const QSignalBlocker blockList(comboBoxExistingMaterial);
        const QSignalBlocker blockTypes(typeComboBox);
        comboBoxExistingMaterial->clear();
        comboBoxExistingMaterial->addItems(existing);
        typeComboBox->clear();
        typeComboBox->addItems(types);
        // Selects the record's name if the project has it. With "Sand" and "Clay" in the list,
        // "Clay" gives 1 and an unknown name gives 0; an empty list gives -1, no selection.
        const int found = existing.indexOf(record->name());
        comboBoxExistingMaterial->setCurrentIndex(found >= 0 ? found : (existing.isEmpty() ? -1 : 0));
    }
    updateMaterialWidgets();
}

// For an existing material the values come from the project's own entry, found by name, because
// the record holds only that name. If the project or the name is missing, the record's own
// definition is shown instead, which may be null.
PhysicalDefinition* WizardMaterialsTab::shownDefinition() const {
    WizardMaterial* record = currentMaterial();
    if (!record)
        return nullptr;
    if (record->useExisting)
        if (eng::Project* project = materialsProject())
            if (PhysicalDefinition* entry = FootingBuilder::findByName(*project, record->name()))
                return entry;
    return record->definition();
}

// Refills the fields from the material in force and enables them by the radio button chosen. It
// reads the buttons and not the record's flags, so the two must agree before the call. What was
// typed but not saved is overwritten.
void WizardMaterialsTab::updateMaterialWidgets() {
    WizardMaterial* record = currentMaterial();
    if (!record)
        return;
    // Tells drainageBehaviourChanged that a change comes from filling the fields and not from the
    // user. Each path below must reach the reset at the end.
    updating_ = true;
    int precision = 2;
    // Only a new material can be edited here. One taken from the project or from the layer above
    // is displayed with its groups disabled, so that it is not changed through this tab.
    auto enableEditing = [this](bool editable, bool listEnabled) {
        groupBoxSoilProperties->setEnabled(editable);
        groupBoxMaterialAttributes->setEnabled(editable);
        stackMatProps->groupBoxMCDrainageBehaviour->setEnabled(editable);
        comboBoxExistingMaterial->setEnabled(listEnabled);
    };
    if (radioButtonUseLayer->isChecked()) {
        enableEditing(false, false);
        precision = 0;
    } else if (radioButtonCreateNewMaterial->isChecked()) {
        enableEditing(true, false);
    } else if (radioButtonUseExistingMaterial->isChecked()) {
        enableEditing(false, true);
        precision = 0;
    }
    PhysicalDefinition* entry = shownDefinition();
    in2d::Material* material = entry ? entry->material() : nullptr;
    lineEditSoilName->setText(material ? material->name() : QString());
    MaterialsStackWidget* stack = stackMatProps;
    if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(material)) {
        stack->editor("lineEditUndrainedShearStrength")->setValue(soil->undrainedCohesion(), precision);
        stack->editor("lineEditCohesion")->setValue(soil->drainedCohesion(), precision);
        stack->editor("lineEditFrictionAngleBackfill")->setValue(soil->drainedPhi(), precision);
        stack->editor("lineEditDryUnitWeight")->setValue(soil->unitWeight(), precision);
        stack->editor("lineEditSaturatedUnitWeight")->setValue(soil->storedSaturatedUnitWeight(), precision);
        const int drainage = soil->drainageBehaviour();
        {
            const QSignalBlocker block(stack->drainageBehaviourComboBox);
            stack->drainageBehaviourComboBox->setCurrentIndex(drainage);
        }
        // Switches a strength row together with its label and shows its value only while the row
        // counts. The last label is the fallback for any other name, so a further row would need a
        // case of its own.
        auto rowOn = [stack](const char* name, bool on) {
            ovk::NumericEditor* editor = stack->editor(name);
            editor->setEnabled(on);
            if (QLabel* label = stack->label(
                    name == QLatin1String("lineEditUndrainedShearStrength") ? "labelUndrainedShearStrength"
                    : name == QLatin1String("lineEditCohesion")             ? "labelCohesion"
                                                                            : "labelFrictionAngle"))
                label->setEnabled(on);
            if (on)
                editor->showValue();
            else
                editor->hideValue();
        };
        showDrainageText(drainage);
        // Code 0 leaves cohesion and friction angle on, code 2 leaves only the undrained strength
        // on, and code 1 keeps all three.
        rowOn("lineEditUndrainedShearStrength", drainage != 0);
        rowOn("lineEditCohesion", drainage != 2);
        rowOn("lineEditFrictionAngleBackfill", drainage != 2);
        stack->stackedWidgetMaterialProperties->setCurrentIndex(MaterialsStackWidget::MohrCoulombPage);
    } else if (auto* element = dynamic_cast<in2d::MaterialSoilNail*>(material)) {
        stack->editor("lineEditSlipFactor")->setValue(element->slipFactor(), precision);
        stack->editor("lineEditSlipFactor2")->setValue(element->slipFactorStressMultiplier(), precision);
        stack->editor("lineEditBearingFactor")->setValue(element->bearingFactor(), precision);
        stack->editor("lineEditBearingFactor2")
            ->setValue(element->bearingFactorStressMultiplier(), precision);
        stack->editor("lineEditMomentFactor")->setValue(element->mp(), precision);
        stack->editor("lineEditTensileLimit")->setValue(element->tensileLimit(), precision);
        stack->editor("lineEditCompLimit")->setValue(element->compLimit(), precision);
        // The type of the material picks the page of the stack, the same distinction saveData
        // makes when it writes the values back. The two chains of casts have to stay in step.
        stack->stackedWidgetMaterialProperties->setCurrentIndex(MaterialsStackWidget::ElementPage);
    } else if (material) {
        stack->editor("lineEditDryUnitWeightRigid")->setValue(material->unitWeight(), precision);
        stack->editor("lineEditSaturatedUnitWeightRigid")
            ->setValue(material->storedSaturatedUnitWeight(), precision);
        stack->stackedWidgetMaterialProperties->setCurrentIndex(MaterialsStackWidget::RigidPage);
    }
    labelMaterialColor->setAutoFillBackground(true);
    QPalette palette = labelMaterialColor->palette();
    palette.setColor(QPalette::Window,
                     entry && entry->color() ? entry->color()->toQColor() : QColor(Qt::white));
    labelMaterialColor->setPalette(palette);
    updating_ = false;
}

// Gives the record a new material of its own, preset for its code and wizard kind. The restore
// call comes first because the preset is applied through record.entry, which it has to fill.
void WizardMaterialsTab::ownEntry(WizardMaterial& record) {
    record.restore(std::make_unique<PhysicalDefinition>(std::make_unique<in2d::Material>()));
    record.entry->setupWizardMaterial(record.code, record.kind);
}

// A toggled signal comes from the button that goes off as well as the one that goes on, so the
// slot acts only when its button is checked. The other two radio slots do the same.
void WizardMaterialsTab::createNewMaterialSelected() {
    WizardMaterial* record = currentMaterial();
    if (!record || !radioButtonCreateNewMaterial->isChecked())
        return;
    // A fresh preset: the earlier edits, and any share of the layer above, are dropped.
    ownEntry(*record);
    record->createNew = true;
    record->useExisting = record->useLayer = false;
    updateMaterialWidgets();
}

// Serves both the radio button and the list of names. Without a project, a name, or an entry of
// that name, the record is left as it is.
void WizardMaterialsTab::useExistingMaterialSelected() {
    WizardMaterial* record = currentMaterial();
    if (!record || !radioButtonUseExistingMaterial->isChecked())
        return;
    eng::Project* project = materialsProject();
    const QString name = comboBoxExistingMaterial->currentText();
    if (!project || name.isEmpty() || !FootingBuilder::findByName(*project, name))
        return;
    // The record names the project's material; it holds nothing of it.
    if (!record->entry)
        ownEntry(*record);
    // The name is written to the record's own entry, made just before if it was missing, so the
    // project's material is not renamed. From then on shownDefinition finds the project's material
    // through this name.
    record->entry->material()->setName(name);
    record->useExisting = true;
    record->createNew = record->useLayer = false;
    updateMaterialWidgets();
}

// Shares the material of the layer above. The first tab has none above it, and the check on
// current_ also keeps the index below from becoming -1.
void WizardMaterialsTab::useLayerSelected() {
    WizardMaterial* record = currentMaterial();
    if (!record || !radioButtonUseLayer->isChecked() || currentRole() != Role::Layer || current_ == 0)
        return;
    record->copyMaterial(*tabs_[current_ - 1].record);
    record->useLayer = true;
    record->createNew = record->useExisting = false;
    updateMaterialWidgets();
}

void WizardMaterialsTab::showColorsDialog() {
    WizardMaterial* record = currentMaterial();
    if (!record || !record->definition())
        return;
    const QColor initial =
        record->definition()->color() ? record->definition()->color()->toQColor() : QColor(Qt::white);
    // The dialog returns an invalid colour when the user cancels, and the record then keeps the
    // one it has.
    const QColor colour = QColorDialog::getColor(initial, this, QString());
    if (!colour.isValid())
        return;
    record->definition()->setColor(std::make_unique<kfx::Color>(kfx::Color::fromQColor(colour)));
    updateMaterialWidgets();
}

// Sets a given colour without a dialog, and only on a layer tab; for the other roles and for an
// invalid colour nothing happens.
void WizardMaterialsTab::showColorsDialog(const QColor& colour) {
    WizardMaterial* record = currentMaterial();
    if (!record || currentRole() != Role::Layer || !colour.isValid() || !record->definition())
        return;
    record->definition()->setColor(std::make_unique<kfx::Color>(kfx::Color::fromQColor(colour)));
    updateMaterialWidgets();
}

// Writes the fields into the current record without checking them, so validateInput should have
// passed first, as it does in currentTabChanged. The choice and the interface values are stored
// whatever the source of the material.
void WizardMaterialsTab::saveData() {
    WizardMaterial* record = currentMaterial();
    if (!record)
        return;
    // Only a material of the record's own is written: a used one belongs to the project or the
    // layer above.
    if (radioButtonCreateNewMaterial->isChecked() && record->entry && record->entry->material()) {
        in2d::Material* material = record->entry->material();
        MaterialsStackWidget* stack = stackMatProps;
        if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(material)) {
            // A strength the drainage leaves out (its row disabled) is written only when it is one.
            const auto strength = [stack](const char* name, auto set) {
                ovk::NumericEditor* editor = stack->editor(name);
                // A refused value in a disabled row leaves the stored strength alone. With code 2,
                // for example, the cohesion row is off, and a value outside its range there is
                // skipped while the rest is saved.
                if (editor->isEnabled() || editor->refusal().isEmpty())
                    set(editor->value());
            };
            strength("lineEditUndrainedShearStrength", [soil](double v) { soil->setUndrainedCohesion(v); });
            strength("lineEditCohesion", [soil](double v) { soil->setDrainedCohesion(v); });
            strength("lineEditFrictionAngleBackfill", [soil](double v) { soil->setDrainedPhi(v); });
            soil->setUnitWeight(stack->editor("lineEditDryUnitWeight")->value());
            soil->setSaturatedUnitWeight(stack->editor("lineEditSaturatedUnitWeight")->value());
            soil->setDrainageBehaviour(stack->drainageBehaviourComboBox->currentIndex());
        } else if (auto* element = dynamic_cast<in2d::MaterialSoilNail*>(material)) {
            element->setSlipFactor(stack->editor("lineEditSlipFactor")->value());
            element->setSlipFactorStressMultiplier(stack->editor("lineEditSlipFactor2")->value());
            element->setBearingFactor(stack->editor("lineEditBearingFactor")->value());
            element->setBearingFactorStressMultiplier(stack->editor("lineEditBearingFactor2")->value());
            element->setMp(stack->editor("lineEditMomentFactor")->value());
            element->setTensileLimit(stack->editor("lineEditTensileLimit")->value());
            element->setCompLimit(stack->editor("lineEditCompLimit")->value());
        } else {
            // The saturated weight of a rigid material has no visible field on a structure tab, so
            // the one weight entered serves for both: 24 is stored as unit weight 24 and as
            // saturated unit weight 24.
            const double weight = stack->editor("lineEditDryUnitWeightRigid")->value();
            material->setUnitWeight(weight);
            material->setSaturatedUnitWeight(weight);
        }
        material->setName(lineEditSoilName->text());
    }
    record->createNew = radioButtonCreateNewMaterial->isChecked();
    record->useExisting = radioButtonUseExistingMaterial->isChecked();
    // The role is checked as well, because the third choice has a meaning for layers only.
    record->useLayer = currentRole() == Role::Layer && radioButtonUseLayer->isChecked();
    // Other roles skip these fields, since they show the values of whichever structure tab was
    // filled last.
    if (currentRole() == Role::Structure) {
        record->tanPhiMultiplier = lineEditFriction_Footing->value();
        record->cohesionMultiplier = lineEditAdhesion_Footing->value();
        record->interBlockFrictionAngle = lineEditFrictionInterBlock->value();
        record->interBlockCrushingStrength = lineEditCrushingStrengthInterBlock->value();
    }
}

// Looks for the name in the records of the other tabs; the current one is left out, or each record
// would clash with itself.
bool WizardMaterialsTab::nameInUse(const QString& name) const {
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (i == current_)
            continue;
        const Tab& tab = tabs_[i];
        // A layer that shares or uses a material bears its name rightly. If B uses the material of
        // A, both have the same name, and without this test A could not be left. The names of
        // structure and reinforcement count even when they use an existing material.
        if (tab.role == Role::Layer && !tab.record->createNew)
            continue;
        if (tab.record->name() == name)
            return true;
    }
    return false;
}

// Checks the tab in three steps and stops at the first refusal: the interface fields in view, the
// material's fields, then its name. Visibility is asked relative to the frame, so the answer does
// not depend on whether the page itself is on screen.
bool WizardMaterialsTab::validateInput() {
    // The interface values belong to the record whatever its material; the material's own only
    // when the record makes it.
    for (QGroupBox* group : {groupBoxSoilFootingInterfaceProperties, groupBoxInterBlockInterfaces})
        if (group->isVisibleTo(layerFrame) && !ovk::acceptFields(group))
            return false;
    // An existing or shared material is not entered here, and its name is bound to be in use
    // already, so neither its fields nor its name are checked.
    if (!radioButtonCreateNewMaterial->isChecked())
        return true;
    if (!ovk::acceptFields(groupBoxSoilProperties))
        return false;
    const QString name = lineEditSoilName->text();
    // Any entry of the project counts: materials and water regimes share one list, and the
    // builders find a record's material in it by name.
    bool inProject = false;
    if (eng::Project* project = materialsProject())
        for (eng::PhysicalDefinition* entry : project->defaultPhysicalDefinitions().elements())
            inProject = inProject || (entry && entry->name() == name);
    // Both the project and the other tabs are searched, because the names on the other tabs may
    // not be in the project yet. A clash is reported when there is an application to show it, and
    // refused in either case.
    if (inProject || nameInUse(name)) {
        if (kfx::Application* app = kfx::Application::instance())
            app->messageBox(materialsTr(nameInUseText), kfx::WarningMessage, kfx::OkButton);
        return false;
    }
    return true;
}

// The new code goes into the material before the fields are refilled, because
// updateMaterialWidgets reads it back from there and would otherwise return the list to the old
// entry. Only a material of the record's own is written.
void WizardMaterialsTab::drainageBehaviourChanged(int index) {
    WizardMaterial* record = currentMaterial();
    if (updating_ || !record)
        return;
    if (record->entry && radioButtonCreateNewMaterial->isChecked())
        if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(record->entry->material()))
            soil->setDrainageBehaviour(stackMatProps->drainageBehaviourComboBox->currentIndex());
    updateMaterialWidgets();
    showDrainageText(index);
}

// Code 0 passes drained twice, 1 drained and undrained, 2 undrained twice. Any other code, such as
// the -1 of an empty list, leaves the text unchanged.
void WizardMaterialsTab::showDrainageText(int code) {
    const QString drained = materialsTr("drained"), undrained = materialsTr("undrained");
    if (code == 0)
        stackMatProps->drainageBehaviourLabel->setText(
            CreateNewMaterialDialog::drainageText(drained, drained));
    else if (code == 1)
        stackMatProps->drainageBehaviourLabel->setText(
            CreateNewMaterialDialog::drainageText(drained, undrained));
    else if (code == 2)
        stackMatProps->drainageBehaviourLabel->setText(
            CreateNewMaterialDialog::drainageText(undrained, undrained));
}

// Gives each record that is to make its material but has only a definition, and no entry of its
// own, a copy to hold. Without an entry saveData would skip the material and the user's edits
// would not be stored.
void WizardMaterialsTab::renewHandedMaterials() {
    for (WizardMaterial* record : {a_.get(), b_.get(), c_.get(), structure_.get(), reinforcement_.get()})
        if (record && !record->entry && record->createNew && record->definition())
            record->restore(copyOfEntry(*record->definition()));
    // Shares of the layer above follow it to its new material.
    for (std::size_t i = 1; i < tabs_.size(); ++i)
        if (tabs_[i].role == Role::Layer && tabs_[i].record->useLayer)
            tabs_[i].record->copyMaterial(*tabs_[i - 1].record);
    // The fields may still show a definition that has just been replaced, so they are filled again
    // from the current record.
    showTab();
}

} // namespace vireo
