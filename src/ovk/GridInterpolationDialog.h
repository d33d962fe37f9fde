#pragma once

#include <QDialog>
#include <QItemDelegate>
#include <QSpinBox>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kfx {
class DefaultAction;
class GridValues;
enum class GridKind;
} // namespace kfx

namespace ovk {

class TableWidget;

/// The cell editor of a grid's values: a number of at most three decimals up to 1,000,000 in
/// size, negative only where allowed.
class DoubleDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit DoubleDelegate(bool allowNegative, QObject* parent = nullptr)
        : QItemDelegate(parent), allowNegative_(allowNegative) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    bool allowNegative_;
};

/// A spin box that steps once per press of an arrow or key: every step rebuilds a table.
class SlowSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    void timerEvent(QTimerEvent* event) override;
};

/// Edits a grid of values (origin at the top-left node, spacing, divisions and a value per node):
/// a pore-pressure grid (kind 0, values in the pressure unit) or a grid of strength multipliers
/// that can be switched off (kind 1, with Reset). While it is open a copy of the grid follows the
/// controls and is shown in the design view; the edited grid changes only on OK, as one "Change
/// Grid" undo step, after a locked project was unlocked. Cancel leaves the grid as it was.
class GridInterpolationDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { PressureGrid = 0, StrengthGrid = 1 };

    /// grid is the caller's (a new one, not yet in the project, when isNew) and outlives the dialog.
    GridInterpolationDialog(QWidget* parent, kfx::GridValues* grid, int kind, bool isNew);
    ~GridInterpolationDialog() override;

    /// The legend title of a pore-pressure grid, with the current pressure unit.
    static QString waterPressureTitle();
    /// Runs the dialog of that kind on the grid over the parent (the window's grid dialog of
    /// kfx::Messenger::editGrid): the accepted grid, null when cancelled.
    static kfx::GridValues* edit(QWidget* parent, kfx::GridValues& grid, kfx::GridKind kind, bool isNew);

    kfx::GridValues* grid() const { return grid_; }
    /// The copy shown while the dialog is open.
    const kfx::GridValues* workingCopy() const { return workingCopy_.get(); }

    QGroupBox* checkBoxEnableAll = nullptr;
    QLineEdit* lineEditOriginX = nullptr;
    QLineEdit* lineEditOriginY = nullptr;
    QLineEdit* lineEditDX = nullptr;
    QLineEdit* lineEditDY = nullptr;
    SlowSpinBox* spinBoxXDivs = nullptr;
    SlowSpinBox* spinBoxYDivs = nullptr;
    TableWidget* tableWidgetGrid = nullptr;
    QLabel* labelUnit = nullptr;
    QCheckBox* checkBoxPreview = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    /// Runs the dialog; on OK the caller's pointer receives the edited grid, or null when a new
    /// grid was given up because the project stayed locked. Answers the dialog's result.
    int exec(kfx::GridValues*& grid);
    /// Runs nothing: the dialog is run with the caller's grid pointer only.
    int exec() override { return -1; }
    void accept() override;
    void reject() override;
    void callButtonBox(QAbstractButton* button);
    void adjustNumCols(int n);
    void adjustNumRows(int n);
    void preview();
    void disablePreview() { previewSuspended_ = true; }
    void enablePreview();
    void previewClicked();
    void overrideClicked();

private:
    void buildForm();
    void fill(const kfx::GridValues& source);
    /// Whether the controls hold what target holds.
    bool controlsMatch(const kfx::GridValues& target) const;
    /// Writes the controls into target.
    void writeControls(kfx::GridValues& target) const;
    /// The number a line edit stands for, in base units: the value it was filled with while its
    /// text is unchanged.
    double fieldValue(const QLineEdit* field) const;
    double cellValue(int row, int column) const;
    void refreshPreview();
    int valueQuantity() const;

    kfx::GridValues* grid_;
    bool discard_ = false;
    int kind_;
    bool isNew_;
    std::unique_ptr<kfx::DefaultAction> pendingAction_;
    std::unique_ptr<kfx::GridValues> workingCopy_;
    bool previewSuspended_ = false;
};

} // namespace ovk
