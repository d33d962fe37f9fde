#pragma once

#include "ovk/MainWidget.h"

#include <vector>

class QMimeData;

namespace eng {
class PhysicalDefinition;
} // namespace eng

namespace kfx {
class Object;
} // namespace kfx

namespace lo {

/// The central widget of the analysis window: materials and water regimes dragged from an
/// explorer's list onto a boundary or solid in the view are assigned to its zone, after the zone
/// was asked and, where it must choose, the user chose to add or replace; one undo step each.
class MainWidget : public ovk::MainWidget {
    Q_OBJECT
public:
    explicit MainWidget(QMainWindow* mainWindow);

    /// The definitions a drag from an explorer's list carries (records of this program only).
    static std::vector<eng::PhysicalDefinition*> draggedDefinitions(const QMimeData& data);
    /// Assigns the definitions to the zone of the target (its parent); false when a zone refused
    /// or the user cancelled (definitions handled before stay assigned).
    bool assignToZoneOf(kfx::Object* target, const std::vector<eng::PhysicalDefinition*>& definitions);
    kfx::Object* dropTarget() const { return target_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void forgetTarget();

    kfx::Object* target_ = nullptr;
};

} // namespace lo
