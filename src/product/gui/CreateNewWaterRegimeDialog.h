#pragma once

#include "product/gui/PageFields.h"

#include <QColor>
#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kfx {
class GridValues;
}

namespace vireo {

/// "Create New Water Regime": a kind (constant potential, constant pressure, interpolated grid,
/// aquiclude, unsaturated), a name, a colour and the kind's values; OK adds one water regime
/// entry to the current project as one undo step. A grid set here joins the project only with
/// the regime that OK builds.
class CreateNewWaterRegimeDialog : public QDialog {
    Q_OBJECT
public:
    /// Kinds in the order of the type box; also the page of the stacked widget.
    enum Kind : int {
        ConstantPotential = 0,
        ConstantPressure = 1,
        InterpolatedGrid = 2,
        Aquiclude = 3,
        Unsaturated = 4
    };

    explicit CreateNewWaterRegimeDialog(QWidget* parent = nullptr);
    ~CreateNewWaterRegimeDialog() override;

    QColor color() const { return color_; }
    /// The grid "Set Grid" accepted, or null.
    kfx::GridValues* grid() const { return grid_; }
    ovk::NumericEditor* editor(const char* name) const { return fields_.editor(name); }

    QComboBox* typeComboBox = nullptr;
    QLineEdit* lineEditWaterName = nullptr;
    QPushButton* PushButtonColor = nullptr;
    QLabel* colorLabel = nullptr;
    QStackedWidget* stackedWidgetMaterialProperties = nullptr;
    QPushButton* pushButtonGridInterpolation = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonCancel = nullptr;

public slots:
    void cancel();
    /// Builds the regime and adds it; a name in use or a grid kind without a grid is refused
    /// with a message and the dialog stays as it was.
    void ok();
    void showColorsDialog();
    void typeChanged(int index);
    /// Opens the grid dialog on the dialog's grid (a new one the first time).
    void editGrid();

private:
    void buildForm();

    PageFields fields_;
    QColor color_{215, 253, 253, 255};
    /// The grid made here, until OK hands it to the project.
    std::unique_ptr<kfx::GridValues> ownGrid_;
    kfx::GridValues* grid_ = nullptr;
};

} // namespace vireo
