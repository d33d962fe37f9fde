#include "product/gui/WaterExplorer.h"

#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterRegimeTable.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/core/Color.h"
#include "ovk/FileDialog.h"
#include "product/Project.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"

#include "kfx/app/Project.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QTextStream>

namespace vireo {

namespace {

QString waterExplorerTr(const char* text) {
    return QCoreApplication::translate("vireo::WaterExplorer", text);
}

void waterExplorerBox(const QString& text, int kind) {
    if (kfx::Application::exists())
        kfx::Application::instance()->messageBox(text, kind);
}

const char* const waterCsvFilter = QT_TRANSLATE_NOOP("vireo::WaterExplorer", "CSV - Comma delimited (*.csv)");

} // namespace

WaterExplorer::WaterExplorer(QWidget* parent) : QDockWidget(waterExplorerTr("Water Regimes"), parent) {
    setObjectName(QStringLiteral("WaterExplorer"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("waterRegimeList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWidget(list_);
    new_ = new QAction(waterExplorerTr("New %1...").arg(itemWord()), this);
    import_ = new QAction(waterExplorerTr("Import %1...").arg(itemsWord()), this);
    export_ = new QAction(waterExplorerTr("Export %1...").arg(itemsWord()), this);
    connect(new_, &QAction::triggered, this, &WaterExplorer::newPhysicalDefinition);
    connect(import_, &QAction::triggered, this, &WaterExplorer::importObjects);
    connect(export_, &QAction::triggered, this, &WaterExplorer::exportObjects);
}

WaterExplorer::~WaterExplorer() = default;

QString WaterExplorer::itemWord() { return waterExplorerTr("water regime"); }

QString WaterExplorer::itemsWord() { return waterExplorerTr("water regimes"); }

void WaterExplorer::refresh() {
    list_->clear();
    vireo::Project* project = vireo::Project::instance();
    if (!project)
        return;
    for (eng::PhysicalDefinition* definition : project->defaultPhysicalDefinitions().elements()) {
        auto* entry = dynamic_cast<in2d::WaterPhysicalDefinition*>(definition);
        if (!entry || !entry->waterObject())
            continue;
        QPixmap swatch(16, 16);
        swatch.fill(entry->color() ? entry->color()->toQColor() : QColor(Qt::white));
        auto* item = new QListWidgetItem(QIcon(swatch), entry->name(), list_);
        item->setToolTip(entry->waterTypeText());
        item->setSelected(entry->isSelected());
    }
}

void WaterExplorer::newPhysicalDefinition() {
    CreateNewWaterRegimeDialog dialog(kfx::Application::exists() ? parentWidget() : nullptr);
    dialog.exec();
    refresh();
}

int WaterExplorer::importFile(const QString& path) {
    vireo::Project* project = vireo::Project::instance();
    if (!project)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        waterExplorerBox(waterExplorerTr("The file %1 could not be opened: %2").arg(path, file.errorString()),
                         kfx::CriticalMessage);
        return 0;
    }
    QTextStream stream(&file);
    const QString text = stream.readAll();
    file.close();

    bool unlocked = false;
    if (project->isLocked() && project->askToUnlock(unlocked))
        return 0;
    std::unique_ptr<kfx::DefaultAction> pending;
    kfx::DefaultAction::start(pending, kfx::String(waterExplorerTr("Import %1s").arg(itemWord())));
    const in2d::WaterRegimeTable::Result result = in2d::WaterRegimeTable::importText(text, *project);
    if (!result.problems.isEmpty() || result.added < 1) {
        kfx::DefaultAction::cancel(pending);
    } else {
        project->setModified(true);
        if (kfx::MainForm* form = kfx::Application::instance()->currentForm())
            form->updateMainExplorers();
        kfx::DefaultAction::end(pending);
    }
    refresh();
    if (!result.problems.isEmpty()) {
        waterExplorerBox(waterExplorerTr("The file %1 was not imported, and the project is unchanged:\n%2")
                             .arg(path, result.problems.join(QLatin1Char('\n'))),
                         kfx::CriticalMessage);
        return 0;
    }
    waterExplorerBox(waterExplorerTr("%1 %2(s) imported from file %3 into the %4 Explorer.")
                         .arg(result.added)
                         .arg(itemWord(), QFileInfo(path).fileName(), waterExplorerTr("Water Regimes")),
                     kfx::InformationMessage);
    return result.added;
}

bool WaterExplorer::exportFile(const QString& path) {
    vireo::Project* project = vireo::Project::instance();
    if (!project)
        return false;
    const QString text = in2d::WaterRegimeTable::exportText(*project, kfx::Application::versionText());
    QString error;
    if (kfx::Project::writeFileAtomically(path, text.toUtf8(), &error))
        return true;
    waterExplorerBox(waterExplorerTr("The file %1 could not be written: %2").arg(path, error),
                     kfx::CriticalMessage);
    return false;
}

void WaterExplorer::importObjects() {
    ovk::FileDialog dialog(nullptr, waterExplorerTr("Import"), waterExplorerTr(waterCsvFilter));
    const QString path = dialog.getOpenFileName();
    if (!path.isEmpty())
        importFile(path);
}

void WaterExplorer::exportObjects() {
    ovk::FileDialog dialog(nullptr, waterExplorerTr("Export"), waterExplorerTr(waterCsvFilter));
    const QString path = dialog.getSaveFileName();
    if (!path.isEmpty())
        exportFile(path);
}

void WaterExplorer::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(new_);
    menu.addSeparator();
    menu.addAction(import_);
    menu.addAction(export_);
    menu.exec(event->globalPos());
}

} // namespace vireo
