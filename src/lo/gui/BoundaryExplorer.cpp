/*
 * Fills an explorer tree with the project's zones of one kind and gives it a short context menu.
 * initializeForZones builds a filter from a zone test and passes it on to initialize; both
 * initialize and update call refreshHook before the base class does its work, so a subclass can
 * prepare there.
 */
#include "lo/gui/BoundaryExplorer.h"

#include "kfx/object/ExplorerAttribute.h"
#include "lo/Zone.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace lo {

BoundaryExplorer::BoundaryExplorer(QWidget* parent, int typeCode, const QString& title, int displayOption,
                                   int layoutKind)
    : ovk::ProjectExplorer(parent, typeCode, title, displayOption, layoutKind) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The columns of the kind listed: a zone's columns follow its kind, which the class's
    // prototype does not have.
    columnsFromFirstFiltered_ = true;
}

BoundaryExplorer::~BoundaryExplorer() = default;

void BoundaryExplorer::initialize(const std::vector<kfx::Id>& classes, const kfx::Id& root,
                                  kfx::ExplorerAttrib* filter) {
    refreshHook(classes, root);
    ovk::ProjectExplorer::initialize(classes, root, filter);
}

void BoundaryExplorer::initializeForZones(bool (eng::Zone::*kind)() const) {
    // The base is handed a raw pointer, so the filter lives in a member and outlasts this call.
    zoneFilter_ =
        std::make_unique<kfx::ExplorerAttributeFilter<lo::Zone>>(kind, kfx::String(), kfx::String());
    initialize({lo::Zone::buildId()}, lo::Zone::buildId(), zoneFilter_.get());
}

void BoundaryExplorer::update() {
    refreshHook(classes_, root_);
    ovk::ProjectExplorer::update();
}

QList<QAction*> BoundaryExplorer::shortMenuActions() const {
    return {copyDetailsAction(), pasteDetailsAction(), copyAction(), pasteAction(), nullptr, nullptr,
            selectAllAction(),   deselectAllAction()};
}

void BoundaryExplorer::contextMenuEvent(QContextMenuEvent* event) {
    if (!copyAction())
        return;
    updateContextActions();
    QMenu menu(this);
    // QMenu::addAction does not take ownership, so the explorer's actions outlive this stack menu.
    // The two nulls in a row add two separators, which QMenu shows as one by default.
    for (QAction* action : shortMenuActions())
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    menu.exec(event->globalPos());
}

} // namespace lo
