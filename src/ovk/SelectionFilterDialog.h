#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QListWidget;

namespace ovk {

/// Chooses which kinds of model object can be selected: one box per entry of the selection's
/// type list and "Select all"; written back to the selection on OK.
class SelectionFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectionFilterDialog(QWidget* parent);
    QCheckBox* selectAllBox() const { return selectAll_; }
    const std::vector<QCheckBox*>& typeCheckBoxes() const { return typeCheckBoxes_; }

public slots:
    void ok();
    void cancel();
    void selectAllToggled();

private:
    QListWidget* list_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    std::vector<QCheckBox*> typeCheckBoxes_;
    std::vector<bool> openingStates_;
    std::vector<bool> savedStates_;
};

} // namespace ovk
