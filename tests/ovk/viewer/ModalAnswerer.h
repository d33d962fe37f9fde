#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace viewertest {

/// Answers each modal window as it shows: with the handler when it takes it, else a message box
/// by its Yes or OK button, a file dialog by cancelling it and any other dialog by accepting it
/// (the diagnostics before a solve go on with it). Keeps the message texts.
class ModalAnswerer {
public:
    ModalAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(30);
    }
    std::function<bool(QWidget*)> handler;
    QStringList texts;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_)
            return;
        busy_ = true;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box)
            texts << box->text();
        if (!handler || !handler(modal)) {
            if (box) {
                QAbstractButton* button = box->button(QMessageBox::Yes);
                if (!button)
                    button = box->button(QMessageBox::Ok);
                if (button)
                    button->click();
                else
                    box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                if (qobject_cast<QFileDialog*>(modal))
                    dialog->reject();
                else
                    dialog->accept();
            }
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

} // namespace viewertest
