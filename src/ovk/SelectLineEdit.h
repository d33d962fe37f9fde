#pragma once

#include <QLineEdit>

namespace ovk {

/// A line edit that selects its whole text when it takes the focus, also by the click that gives
/// it the focus; later clicks place the cursor as usual.
class SelectLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SelectLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool selectOnPress_ = false;
};

} // namespace ovk
