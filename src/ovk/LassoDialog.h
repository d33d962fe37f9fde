#pragma once

#include <QDialog>

class QCheckBox;

namespace ovk {

/// The non-modal help window on lasso selection, with its "Don't Show this again." box.
class LassoDialog : public QDialog {
    Q_OBJECT
public:
    explicit LassoDialog(QWidget* parent);
    QCheckBox* checkBox() const { return checkBox_; }

public slots:
    /// Hides the dialog and stores whether it is shown again.
    void applySettings();

private:
    QCheckBox* checkBox_ = nullptr;
};

} // namespace ovk
