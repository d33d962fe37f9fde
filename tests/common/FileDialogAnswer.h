#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace vireo::test {

/// Puts the name into the file dialog's name box, as a user types it, and presses OK.
///
/// QFileDialog::selectFile leaves the name box alone while the box has the keyboard focus, and
/// the box takes the focus when the dialog's window becomes active. Whether that activation had
/// arrived when a test answered depended on how busy the machine was: where it had, the box
/// stayed empty, OK took the folder for the answer and opened it, and the dialog stayed up.
/// Returns whether the dialog closed.
inline bool typeNameAndAccept(QFileDialog* dialog, const QString& name) {
    if (!dialog)
        return false;
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box)
        return false;
    box->setText(name);
    static_cast<QDialog*>(dialog)->accept();
    return !dialog->isVisible();
}

} // namespace vireo::test
