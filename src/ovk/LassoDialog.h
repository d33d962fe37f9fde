#pragma once

#include <QDialog>

class QCheckBox;

namespace ovk {

class BaseViewer;

/// The non-modal help window on lasso selection, with its "Don't Show this again." box.
class LassoDialog : public QDialog {
    Q_OBJECT
public:
    /// The dialog of a viewer, whose settings keep the "show again" choice.
    LassoDialog(QWidget* parent, const BaseViewer& viewer);
    QCheckBox* checkBox() const { return checkBox_; }

public slots:
    /// Hides the dialog and stores whether it is shown again.
    void applySettings();

protected:
    /// The box shows the stored choice each time the dialog appears: the preferences may have
    /// turned the dialog back on since it was last closed.
    void showEvent(QShowEvent* event) override;

private:
    void readSetting();
    QCheckBox* checkBox_ = nullptr;
    const BaseViewer& viewer_;
};

} // namespace ovk
