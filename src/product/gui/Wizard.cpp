#include "product/gui/Wizard.h"
#include "in2d/WaterPressureTable.h"
#include "product/gui/DesignViewer.h"

#include "kfx/app/Application.h"
#include "kfxcore/Exception.h"
#include "lo/gui/WizardProjectDetails.h"
#include "ovk/FieldCheck.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"
#include "ovk/WizardTabs.h"
#include "product/FootingBuilder.h"
#include "product/GabionWallBuilder.h"
#include "product/Project.h"
#include "product/ReinforcedSoilWallBuilder.h"
#include "product/gui/GeometryPages.h"
#include "product/gui/ScenarioPage.h"
#include "product/gui/WizardAnalysisTab.h"
#include "product/gui/WizardLoadTab.h"
#include "product/gui/WizardMaterialsTab.h"
#include "product/gui/Wizards.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

#include <exception>
#include <vector>

namespace vireo {

namespace {
QString wizardText(const char* text) { return QCoreApplication::translate("vireo::Wizard", text); }

void reportBuildFailure(const QString& text) {
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(text, kfx::CriticalMessage, kfx::OkButton);
}
} // namespace

QString projectKindTitle(int kind) {
    static const char* const titles[] = {"Vertically Loaded Footing Project",
                                         "Laterally Loaded Footing Project",
                                         "Simple Footing Project",
                                         "Gravity Wall Project",
                                         "Stem Wall Project",
                                         "Pipeline Project",
                                         "Propped Wall Project",
                                         "Slope Stability Project",
                                         "Gabion Wall Project",
                                         "Reinforced Soil Wall Project",
                                         "Sheet Pile Wall Project"};
    if (kind < 0 || kind > SheetPileWall)
        return {};
    return wizardText(titles[kind]);
}

Wizard::Wizard(int kind, QWidget* parent) : ovk::Wizard(parent), kind_(kind) {
    // Nothing behind an open wizard is edited meanwhile: the model it builds goes into the
    // project as the wizard found it.
    setModal(true);
}

void Wizard::setUpPages(ovk::WizardTabs* geometry, ovk::WizardTabs* scenarios) {
    insertPage(new lo::WizardProjectDetails());
    insertPage(geometry);
    insertPage(new WizardMaterialsTab(kind_));
    insertPage(new WizardLoadTab(kind_));
    insertPage(scenarios);
    insertPage(new WizardAnalysisTab(kind_));
    initialize();
    setWindowTitle(projectKindTitle(kind_));
    connect(buttonFinish, &QPushButton::clicked, this, &Wizard::finish);
}

void Wizard::createPageItems() {
    static const char* const captions[pageCount] = {"Project", "Geometry",  "Materials",
                                                    "Loads",   "Scenarios", "Analysis"};
    listGlobalOptions->clear();
    for (int i = 0; i < pageCount; ++i) {
        auto* item = new QListWidgetItem(wizardText(captions[i]), listGlobalOptions);
        // Every item has its picture from the start, so that the list lays its rows out once:
        // an icon given later to one row (the highlighted page) would overlap the rows below.
        if (i < iconPairs.size())
            item->setIcon(QIcon(ovk::wizardPagePicture(iconPairs[i].first, iconWidth, iconHeight)));
    }
}

void Wizard::showFirstPage() {
    ovk::Wizard::showFirstPage();
    for (ovk::WizardTabs* p : pages())
        p->resetData();
}

ovk::WizardTabs* Wizard::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages().size()) ? pages()[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

WizardMaterialsTab* Wizard::materialsTab() const {
    return static_cast<WizardMaterialsTab*>(page(MaterialsPage));
}
WizardLoadTab* Wizard::loadTab() const { return static_cast<WizardLoadTab*>(page(LoadsPage)); }
WizardAnalysisTab* Wizard::analysisTab() const { return static_cast<WizardAnalysisTab*>(page(AnalysisPage)); }

QString Wizard::helpTopic() const {
    const ovk::WizardTabs* current = page(currentPage());
    const QString key = current ? current->helpSection() : QString();
    return key.isEmpty() ? QStringLiteral("sec:wizards") : key;
}

void Wizard::help() {
    if (ovk::Form* form = ovk::Form::current())
        form->showHelpTopic(helpTopic());
}

void Wizard::applyAnalysisSettings(Project& project) {
    WizardAnalysisTab* analysis = analysisTab();
    project.setTargetNumberOfNodes(analysis->targetNumberOfNodes);
    project.setSolveType(analysis->analysisType);
}

bool Wizard::acceptPages() {
    // The current page first, as the user sees it; then the fields of every other, since each
    // page stores what it shows. A page that refuses is shown with its message.
    const int current = currentPage();
    std::vector<int> order{current};
    for (int index = 0; index < static_cast<int>(pages().size()); ++index)
        if (index != current)
            order.push_back(index);
    for (int index : order) {
        ovk::WizardTabs* p = page(index);
        // The page the user is on checks all it checks when it is left; the others were left
        // checked, and their fields are checked again for what may have been kept or set since.
        if (!p || (index == current ? p->validateInput() : ovk::acceptFields(p)))
            continue;
        // The page that refused is shown (leaving the current one, which has accepted).
        if (index != current)
            listGlobalOptions->setCurrentRow(index);
        return false;
    }
    return true;
}

void Wizard::finish() {
    built_ = false;
    if (!acceptPages())
        return;
    kfx::Application* app = kfx::Application::instance();
    auto* project = app ? dynamic_cast<Project*>(app->project()) : nullptr;
    if (!project) {
        reportBuildFailure(wizardText("There is no project to build the model into."));
        return;
    }
    // Nothing of a build that fails ends the session: its message is shown and the wizard stays
    // open with what was typed.
    try {
        // The pages of records store their values; the pages that write into the project itself
        // (details and scenarios) wait for the build, so that a refused build changes nothing.
        for (int index : {GeometryPage, MaterialsPage, LoadsPage, AnalysisPage})
            page(index)->applyData();
        buildModel(*project);
    } catch (const kfx::Exception& e) {
        reportBuildFailure(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        reportBuildFailure(wizardText("The model could not be built: %1").arg(QString::fromUtf8(e.what())));
        return;
    } catch (...) {
        reportBuildFailure(wizardText("The model could not be built."));
        return;
    }
    try {
        // The analysis settings go with the model that was built, for every kind.
        applyAnalysisSettings(*project);
        page(ProjectPage)->applyData();
        page(ScenariosPage)->applyData();
        materialsTab()->renewHandedMaterials();
    } catch (const std::exception& e) {
        reportBuildFailure(
            wizardText("The model was built, but the wizard's settings could not all be applied: %1")
                .arg(QString::fromUtf8(e.what())));
    } catch (...) {
        reportBuildFailure(
            wizardText("The model was built, but the wizard's settings could not all be applied."));
    }
    built_ = true;
    try {
        ovk::Wizard::finish();
    } catch (const std::exception& e) {
        // The model is built; only its showing failed. The wizard closes as after any Finish.
        reportBuildFailure(wizardText("The model was built, but it could not be shown: %1")
                               .arg(QString::fromUtf8(e.what())));
        hide();
    }
}

// ---- the five wizards ----

FootingWizard::FootingWizard(const int& kind, QWidget* parent) : Wizard(kind, parent) {
    geometry_ = new FootingWizardGeometryTab(kind);
    setWindowTitle(projectKindTitle(kind));
    setUpPages(geometry_, createScenarioPage(this));
    loadTab()->setGeometryTab(geometry_);
}

void FootingWizard::buildModel(Project& project) {
    std::vector<WizardMaterial*> layers = materialsTab()->layerMaterials();
    WizardMaterial* footing = materialsTab()->footingMaterial();
    if (kind_ == SimpleFooting)
        FootingBuilder::buildSimpleFooting(project, layers, *footing, geometry_->parameters(),
                                           loadTab()->loadRecord());
    else
        FootingBuilder::buildFooting(project, kind_, layers, *footing, geometry_->parameters(),
                                     loadTab()->loadRecord());
}

namespace {
ovk::WizardTabs* wallGeometryPage(int kind) {
    switch (kind) {
    case GabionWall:
        return new GabionWallWizardGeometryTab(kind);
    case ReinforcedSoilWall:
        return new ReinforcedSoilWallWizardGeometryTab(kind);
    case SheetPileWall:
        return new SheetPileWallWizardGeometryTab(kind);
    default:
        return new WallWizardGeometryTab(kind);
    }
}
} // namespace

WallWizards::WallWizards(const int& kind, QWidget* parent) : Wizard(kind, parent) {
    geometry_ = wallGeometryPage(kind);
    setUpPages(geometry_, createScenarioPage(this));
}

void WallWizards::buildModel(Project& project) {
    std::vector<WizardMaterial*> layers = materialsTab()->layerMaterials();
    WizardMaterialsTab* materials = materialsTab();
    const WizardLoadData& loads = loadTab()->loadRecord();
    const bool optimize = analysisTab()->optimizeNodalLayout;
    switch (kind_) {
    case GabionWall:
        GabionWallBuilder::buildGabionWall(project, layers, *materials->footingMaterial(),
                                           static_cast<GabionWallWizardGeometryTab*>(geometry_)->gabionData(),
                                           loads, optimize);
        break;
    case ReinforcedSoilWall:
        ReinforcedSoilWallBuilder::buildReinforcedSoilWall(
            project, layers, *materials->footingMaterial(), *materials->reinforcementMaterial(),
            static_cast<ReinforcedSoilWallWizardGeometryTab*>(geometry_)->wallData(), loads);
        break;
    case SheetPileWall:
        FootingBuilder::buildSheetPileWall(
            project, layers, *materials->reinforcementMaterial(),
            static_cast<SheetPileWallWizardGeometryTab*>(geometry_)->wallData(), loads);
        break;
    default:
        FootingBuilder::buildWall(project, kind_, layers, *materials->footingMaterial(),
                                  static_cast<WallWizardGeometryTab*>(geometry_)->wallData(), loads,
                                  optimize);
        break;
    }
}

PipeWizard::PipeWizard(const int& kind, QWidget* parent) : Wizard(kind, parent) {
    geometry_ = new PipeWizardGeometryTab(kind);
    setUpPages(geometry_, createScenarioPage(this));
    connect(geometry_, &PipeWizardGeometryTab::symmetricalHalfSpaceChecked, loadTab(),
            &WizardLoadTab::enableHorizontalLoad);
    // The pages were reset before the link existed: the loads follow the geometry's box now.
    loadTab()->enableHorizontalLoad(geometry_->pipeData().symmetricalHalfSpace);
}

void PipeWizard::buildModel(Project& project) {
    std::vector<WizardMaterial*> layers = materialsTab()->layerMaterials();
    FootingBuilder::buildPipe(project, kind_, layers, *materialsTab()->footingMaterial(),
                              geometry_->pipeData(), loadTab()->loadRecord());
}

ProppedWallWizard::ProppedWallWizard(const int& kind, QWidget* parent) : Wizard(kind, parent) {
    geometry_ = new ProppedWallWizardGeometryTab(kind);
    setUpPages(geometry_, createScenarioPage(this));
}

void ProppedWallWizard::buildModel(Project& project) {
    std::vector<WizardMaterial*> layers = materialsTab()->layerMaterials();
    FootingBuilder::buildProppedWall(project, layers, *materialsTab()->footingMaterial(),
                                     geometry_->wallData(), loadTab()->loadRecord());
}

SlopeWizard::SlopeWizard(const int& kind, QWidget* parent) : Wizard(kind, parent) {
    geometry_ = new SlopeWizardGeometryTab(kind);
    setUpPages(geometry_, createScenarioPage(this));
}

void SlopeWizard::buildModel(Project& project) {
    std::vector<WizardMaterial*> layers = materialsTab()->layerMaterials();
    FootingBuilder::buildSlope(project, kind_, layers, geometry_->geometryData(), loadTab()->loadRecord());
    // The viewer offers to clear the water table exactly when the slope was built with one.
    in2d::WaterPressureTable* table = project.waterTable();
    if (auto* viewer = dynamic_cast<DesignViewer*>(ovk::BaseDesignViewer::instance()))
        viewer->setWaterTableDrawn(table && table->hasPolygon());
}

Wizard* createWizard(int kind, QWidget* parent) {
    switch (kind) {
    case VerticallyLoadedFooting:
    case LaterallyLoadedFooting:
    case SimpleFooting:
        return new FootingWizard(kind, parent);
    case GravityWall:
    case StemWall:
    case GabionWall:
    case ReinforcedSoilWall:
    case SheetPileWall:
        return new WallWizards(kind, parent);
    case Pipeline:
        return new PipeWizard(kind, parent);
    case ProppedWall:
        return new ProppedWallWizard(kind, parent);
    case Slope:
        return new SlopeWizard(kind, parent);
    default:
        return nullptr;
    }
}

} // namespace vireo
