#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace vireo::test {

/// Puts the name into the file dialog's name box, as a user types it, and presses OK.
///
/// QFileDialog::selectFile leaves the name box alone while the box has the keyboard focus, and
/// the box takes the focus when the dialog's window becomes active. Whether that activation had
/// arrived when a test answered depended on how busy the machine was: where it had, the box
/// stayed empty, OK took the folder for the answer and opened it, and the dialog stayed up.
/// A file the dialog showed selected (the proposed name of a save) gives way to the typed name,
/// as it does when the user types into the box that has the focus.
/// Returns whether the dialog closed.
inline bool typeNameAndAccept(QFileDialog* dialog, const QString& name) {
    if (!dialog)
        return false;
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box)
        return false;
    if (auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        if (files->selectionModel())
            files->selectionModel()->clearSelection();
    box->setText(name);
    static_cast<QDialog*>(dialog)->accept();
    return !dialog->isVisible();
}

/// Chooses the entry of the dialog's file-type box whose text starts with `type` with the keys a
/// user presses (Home, then Down), so that the dialog hears of the choice as from the user; false
/// when there is none.
inline bool chooseFileType(QFileDialog* dialog, const QString& type) {
    auto* box = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
    if (!box)
        return false;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(type)) {
            QTest::keyClick(box, Qt::Key_Home);
            for (int step = 0; step < i; ++step)
                QTest::keyClick(box, Qt::Key_Down);
            return box->currentIndex() == i;
        }
    return false;
}

/// Chooses the file type, types the name and presses OK.
inline bool chooseTypeAndName(QFileDialog* dialog, const QString& type, const QString& name) {
    return chooseFileType(dialog, type) && typeNameAndAccept(dialog, name);
}

} // namespace vireo::test
