#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace ovk {

/// Fixes or frees the translations of the supports of the selected zones, direction by
/// direction. A box that opens partially checked (the zones differ) leaves each zone as it was
/// unless the user sets it; the hidden Z box changes nothing; OK is one undoable step.
class SupportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupportDialog(QWidget* parent = nullptr);

    QCheckBox* xCheckBox() const { return x_; }
    QCheckBox* yCheckBox() const { return y_; }
    QCheckBox* zCheckBox() const { return z_; }
    QCheckBox* showZCheckBox() const { return showZ_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void showBoundries(bool on);
    void showZ(bool on);
    void ok();
    void cancel();

private:
    void readSelection();

    QCheckBox* x_ = nullptr;
    QCheckBox* y_ = nullptr;
    QCheckBox* z_ = nullptr;
    QCheckBox* showZ_ = nullptr;
    QCheckBox* showLimits_ = nullptr;
    QFrame* limits_ = nullptr;
    QLineEdit* zMin_ = nullptr;
    QLineEdit* zMax_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace ovk
