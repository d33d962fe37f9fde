#pragma once

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ovktest {

/// Answers the next modal window (a dialog, a message box) once it is shown: the action gets the
/// window and closes it. A timer polls the event loop, so a window opened by exec() is reached.
/// Returns a flag that tells whether the action ran.
inline std::shared_ptr<bool> answerNextModal(std::function<void(QWidget*)> action) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, done] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || *done)
            return;
        *done = true;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(10);
    return done;
}

} // namespace ovktest
