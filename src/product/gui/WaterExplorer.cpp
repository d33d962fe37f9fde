#include "product/gui/WaterExplorer.h"

#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterRegimeTable.h"
#include "kfx/app/Application.h"
#include "ovk/ObjectsViewer.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"

#include <QCoreApplication>

namespace vireo {

namespace {

QString waterExplorerTr(const char* text) {
    return QCoreApplication::translate("vireo::WaterExplorer", text);
}

} // namespace

WaterExplorer::WaterExplorer(QWidget* parent, int listOption, const QString& title, int spare, int layoutKind)
    : lo::PhysicalDefinitionExplorer(parent, listOption, title, spare, layoutKind) {
    setObjectName(QStringLiteral("WaterExplorer"));
    singular_ = itemWord();
    plural_ = itemsWord();
    setMinimumWidth(180);
    initialize({in2d::WaterPhysicalDefinition::buildId()}, in2d::WaterPhysicalDefinition::buildId(), nullptr);
    resetUi();
}

WaterExplorer::~WaterExplorer() = default;

QString WaterExplorer::itemWord() { return waterExplorerTr("water regime"); }

QString WaterExplorer::itemsWord() { return waterExplorerTr("water regimes"); }

QString WaterExplorer::itemsTitle() { return waterExplorerTr("Water Regimes"); }

QString WaterExplorer::writeObjects(eng::Project& project) {
    return in2d::WaterRegimeTable::exportText(project, kfx::Application::versionText());
}

lo::PhysicalDefinitionExplorer::ReadResult WaterExplorer::readObjects(const QString& text,
                                                                      eng::Project& project) {
    const in2d::WaterRegimeTable::Result read = in2d::WaterRegimeTable::importText(text, project);
    ReadResult result;
    result.count = read.problems.isEmpty() ? read.added : 0;
    result.problems = read.problems;
    if (read.problems.isEmpty() && !read.skipped.isEmpty())
        result.notice = waterExplorerTr("These rows were skipped:\n%1").arg(read.skipped.join(QLatin1Char('\n')));
    return result;
}

void WaterExplorer::newPhysicalDefinition() {
    CreateNewWaterRegimeDialog dialog(kfx::Application::exists() ? parentWidget() : nullptr);
    dialog.exec();
    update();
}

} // namespace vireo
