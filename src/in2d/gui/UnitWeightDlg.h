#pragma once

#include <QDialog>

class QRadioButton;

namespace in2d {

/// Asks once how a zone holding materials of different unit weights gets its one unit weight:
/// the maximum, the mean or the minimum. OK stores the choice in "unitWeightCalculationType".
class UnitWeightDlg : public QDialog {
    Q_OBJECT
public:
    explicit UnitWeightDlg(QWidget* parent = nullptr);
    ~UnitWeightDlg() override;

    /// Checks the button of the stored choice (the maximum for anything but mean or minimum).
    virtual void readSettings();
    /// Whether the dialog was closed by OK.
    bool isAccepted() const { return accepted_; }

    QRadioButton* maxButton() const { return max_; }
    QRadioButton* meanButton() const { return mean_; }
    QRadioButton* minButton() const { return min_; }

public slots:
    void onOK();
    void onCancel();

private:
    bool accepted_ = false;
    QRadioButton* max_ = nullptr;
    QRadioButton* mean_ = nullptr;
    QRadioButton* min_ = nullptr;
};

/// Asks the unit-weight question over the parent (the wait cursor lifted meanwhile): the stored
/// choice after OK, 0 when the dialog was closed otherwise.
int askUnitWeightCalculation(QWidget* parent);

} // namespace in2d
