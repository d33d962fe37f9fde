#pragma once

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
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

/// An application with a new project whose edits are undone through snapshots in a folder of
/// its own, and a fresh undo history; all of it goes with the session.
class UndoSession {
public:
    explicit UndoSession(kfx::Messenger* messages) {
        kfx::RecoveryFile::destroy();
        kfx::ActionsStack::resetProcessState();
        kfx::Application::setMessenger(messages);
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        app_ = std::make_unique<SnapshotApplication>(folder_.path());
        app_->setProject(new kfx::Project());
    }
    ~UndoSession() {
        kfx::shownSelection().reset();
        app_.reset();
        kfx::RecoveryFile::destroy();
        kfx::ActionsStack::resetProcessState();
        kfx::Application::setMessenger(nullptr);
        kfx::Application::versionText() = QStringLiteral("0");
    }
    UndoSession(const UndoSession&) = delete;
    UndoSession& operator=(const UndoSession&) = delete;
    SnapshotApplication* app() const { return app_.get(); }
    bool isValid() const { return folder_.isValid(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<SnapshotApplication> app_;
};

} // namespace ovktest
