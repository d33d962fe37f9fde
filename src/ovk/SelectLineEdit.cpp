/*
 * Taking the focus raises a flag that the next mouse press uses up, reselecting after QLineEdit's
 * own handling drops the selection.
 */
#include "ovk/SelectLineEdit.h"

namespace ovk {

void SelectLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
    selectOnPress_ = true;
}

void SelectLineEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnPress_) {
        selectAll();
        selectOnPress_ = false;
    }
}

} // namespace ovk
