/*
 * Lists water regimes in a dock, writes and reads them as table text, and makes new ones through a
 * dialog. The table work is handed to in2d::WaterRegimeTable, and readObjects turns its outcome
 * into the base explorer's result. Double clicks come in through an event filter on the three list
 * views, which passes the clicked entry to editRegimeGrid and leaves the event to the base class
 * when that declines.
 */
#include "product/gui/WaterExplorer.h"

#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterRegimeTable.h"
#include "kfx/app/Application.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace vireo {

namespace {

// Translations are looked up under this context string, so changing it would lose them.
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
    // Qt delivers an item view's mouse events to its viewport, so the filter goes there and not on
    // the view.
    if (ovk::ObjectsViewer* objects = objectsViewer())
        for (ovk::ObjectsListView* view :
             {objects->detailsView(), objects->iconsView(), objects->thumbnailsView()})
            view->viewport()->installEventFilter(this);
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
    // Any problem makes the count 0, whatever the table reports as added. Skipped rows alone do
    // not: 5 added and 2 skipped give a count of 5 and a notice naming the 2.
    result.count = read.problems.isEmpty() ? read.added : 0;
    result.problems = read.problems;
    if (read.problems.isEmpty() && !read.skipped.isEmpty())
        result.notice =
            waterExplorerTr("These rows were skipped:\n%1").arg(read.skipped.join(QLatin1Char('\n')));
    return result;
}

bool WaterExplorer::editRegimeGrid(kfx::Object* entry) {
    // A null entry passes through both casts as null and ends in false.
    auto* water = dynamic_cast<in2d::WaterPhysicalDefinition*>(entry);
    auto* regime = water ? dynamic_cast<in2d::WaterObjectSpatialFunction*>(water->waterObject()) : nullptr;
    if (!regime)
        return false;
    regime->editGrid();
    update();
    return true;
}

bool WaterExplorer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && objectsViewer()) {
        const auto* click = static_cast<QMouseEvent*>(event);
        for (ovk::ObjectsListView* view : {objectsViewer()->detailsView(), objectsViewer()->iconsView(),
                                           objectsViewer()->thumbnailsView()}) {
            if (watched != view->viewport() || click->button() != Qt::LeftButton)
                continue;
            auto* model = dynamic_cast<ovk::ObjectsModel*>(view->model());
            const QModelIndex index = view->indexAt(click->pos());
            // Returning true swallows the double click, so the view does not act on it as well;
            // any other entry, or empty space, falls through to the base filter.
            if (model && index.isValid() && editRegimeGrid(model->objectAt(index)))
                return true;
        }
    }
    return lo::PhysicalDefinitionExplorer::eventFilter(watched, event);
}

void WaterExplorer::newPhysicalDefinition() {
    CreateNewWaterRegimeDialog dialog(kfx::Application::exists() ? parentWidget() : nullptr);
    dialog.exec();
    // The list is refreshed whatever the dialog returned.
    update();
}

} // namespace vireo
