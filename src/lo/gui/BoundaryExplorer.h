#pragma once

#include "ovk/ProjectExplorer.h"

#include <memory>

namespace eng {
class Zone;
}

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
    void initialize(const std::vector<kfx::Id>& classes, const kfx::Id& root,
                    kfx::ExplorerAttrib* filter) override;
    /// Shows the project's analysis zones of one kind: those for which the zone's test (is0D, is1D
    /// or is2D) holds.
    void initializeForZones(bool (eng::Zone::*kind)() const);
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

private:
    std::unique_ptr<kfx::ExplorerAttrib> zoneFilter_;
};

} // namespace lo
