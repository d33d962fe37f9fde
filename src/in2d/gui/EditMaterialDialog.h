#pragma once

#include "lo/Zone.h"

#include <QDialog>
#include <vector>

class QListWidget;

namespace eng {
class PhysicalDefinition;
}

namespace in2d {

class Zone;

/// The material dialog of a plane zone: the project's entries of the asked class, one check box
/// each, ticked where the zone's list of the asked kind holds the entry. An entry the zone's
/// assignment check refuses (code 2) cannot be ticked. OK adds the newly ticked entries to the
/// list and removes the cleared ones.
class EditMaterialDialog : public QDialog {
public:
    EditMaterialDialog(Zone& zone, const lo::Zone::MaterialDialogRequest& request, QWidget* parent = nullptr);

    /// The check boxes, in the order of the project's list.
    QListWidget* list() const { return list_; }
    /// The entry of row i.
    eng::PhysicalDefinition* entryAt(int row) const { return entries_.at(static_cast<std::size_t>(row)); }
    /// Applies the ticks to the zone (what OK does).
    void apply();

private:
    Zone& zone_;
    lo::Zone::MaterialDialogRequest request_;
    QListWidget* list_ = nullptr;
    std::vector<eng::PhysicalDefinition*> entries_;
    std::vector<bool> ticked_;
};

/// Installs the dialog as the zones' material dialog (modal, on the active window).
void registerEditMaterialDialog();

} // namespace in2d
