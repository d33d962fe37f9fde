#pragma once

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"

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

/// Keeps the texts of the boxes the interface would show and answers them: a box with standard
/// buttons with answer (its default button while answer is 0), a box with text buttons with
/// buttonAnswer (the button's number from 0).
class RecordingMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int defaultButton) override {
        boxes << text;
        if (answer != 0)
            return answer;
        return defaultButton != 0 ? defaultButton : buttons;
    }
    int messageBoxWithButtons(const QString&, const QString& text, int, const QStringList&, int,
                              int) override {
        boxes << text;
        return buttonAnswer;
    }
    void log(const QString&) override {}
    QStringList boxes;
    int answer = 0;
    int buttonAnswer = 0;
};

/// An application whose undo snapshots and running-instance lock go to a folder of the test's own.
class SnapshotApplication : public kfx::Application {
public:
    explicit SnapshotApplication(const QString& folder) : folder_(folder) {}
    QString userDataPath() const override { return folder_; }
    QString instanceLockPath() const override { return folder_ + QStringLiteral("/RUNNING.lock"); }

private:
    QString folder_;
};

} // namespace ovktest
