#pragma once

#include "kfx/object/Id.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QListWidget;

namespace eng {
class PhysicalDefinition;
} // namespace eng

namespace lo {

class Zone;

/// Assigns definitions of one class (materials, water regimes or engineered elements) to the
/// zones being edited: one check box per definition of the project, checked when every zone
/// holds it, unchecked when none does, partly checked otherwise. OK changes every zone as one
/// undoable step.
class EditMaterialDialog : public QDialog {
    Q_OBJECT
public:
    /// The lists edited: 1 Edge 1, 2 Edge 2, 3 the engineered element, anything else the zones'
    /// own lists. List kind 3 is always a single choice, and so are water regimes.
    EditMaterialDialog(QWidget* parent, const std::vector<Zone*>& zones, const kfx::Id& classId, int listKind,
                       bool singleChoice = false, Qt::WindowFlags flags = {});
    ~EditMaterialDialog() override;

    /// The listed definitions, editable ones first, in the order of the boxes.
    const std::vector<eng::PhysicalDefinition*>& definitions() const { return definitions_; }
    QCheckBox* checkBox(int index) const;
    QDialogButtonBox* buttonBox() const { return buttons_; }
    bool isSingleChoice() const { return automaticSingleChoice_ || requestedSingleChoice_; }

    /// Opens the dialog for the zones being edited: the selected analysis zones when the zone is
    /// among them, else the zone alone.
    static void showFor(Zone& zone, const kfx::Id& classId, int listKind);

public slots:
    void applyChanges();
    void cancelChanges();
    void checkBoxClicked(int id);

private:
    void fill();

    std::vector<Zone*> zones_;
    std::vector<Qt::CheckState> initialStates_;
    std::vector<eng::PhysicalDefinition*> definitions_;
    int listKind_ = 0;
    kfx::Id classId_;
    bool automaticSingleChoice_ = false;
    bool requestedSingleChoice_ = false;
    QButtonGroup* group_ = nullptr;
    QListWidget* list_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace lo
