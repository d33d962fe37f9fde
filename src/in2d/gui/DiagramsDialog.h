#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace ult {
class Material;
} // namespace ult

namespace in2d {

/// Chooses the post-solve diagram a material shows along the edges that use it: one choice for
/// when a solid is clicked and one for when the solve finishes (bit 1 normal, 2 shear, 4 moment).
class DiagramsDialog : public QDialog {
    Q_OBJECT
public:
    /// Edits the material (not owned); the parent is the main window.
    explicit DiagramsDialog(ult::Material& material, QWidget* parent = nullptr);
    ~DiagramsDialog() override;

    /// The buttons of a column (0 after click, 1 after solve) in the order normal, shear, moment,
    /// none.
    QRadioButton* button(int column, int row) const { return buttons_[column][row]; }
    QLabel* rowLabel(int row) const { return labels_[row]; }

public slots:
    void cancel();
    void ok();

private:
    ult::Material& material_;
    QRadioButton* buttons_[2][4] = {};
    QLabel* labels_[4] = {};
};

} // namespace in2d
