#pragma once

#include "ovk/ProjectExplorer.h"

namespace lo {

/// The explorer dock of the analysis form's vertices, boundaries or solids: a tree of the project's
/// zones of one kind with a short context menu.
class BoundaryExplorer : public ovk::ProjectExplorer {
    Q_OBJECT
public:
    BoundaryExplorer(QWidget* parent, int typeCode, const QString& title, int displayOption,
                     int layoutKind = TreeOnly);
    ~BoundaryExplorer() override;

    QSize sizeHint() const override { return {200, 100}; }
    /// Shows the zones of the classes; the hook runs first.
    void initialize(const std::vector<kfx::Id>& classes, const kfx::Id& root, kfx::ExplorerAttrib* filter) override;
    void update() override;
    /// The context menu's actions in order, null for a separator.
    QList<QAction*> shortMenuActions() const;

protected:
    /// Runs before the explorer is filled or updated; nothing here.
    virtual void refreshHook(const std::vector<kfx::Id>& classes, const kfx::Id& root) {
        (void)classes;
        (void)root;
    }
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace lo
