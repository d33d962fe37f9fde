#pragma once

#include "common/SceneThreadWatch.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"
#include "product/Application.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/Form.h"
#include "so/ViewSettings.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace productguitest {

/// Answers the next modal window (a dialog, a message box) once it is shown; the flag tells
/// whether it was answered. The timer ends when the flag is set from outside too.
inline std::shared_ptr<bool> answerNextModal(std::function<void(QWidget*)> action) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, done] {
        if (*done) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        *done = true;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(10);
    return done;
}

inline QString example(const char* name) { return QStringLiteral(VIREO_EXAMPLES "/") + name; }

/// The product's application started as the program starts it, with the arguments given after
/// the program's name, and its window made by the program's start-up function; settings empty.
class Window : public ::testing::Test {
protected:
    /// `beforeWindow` runs once the application exists and before its window is made (what an
    /// earlier run left behind).
    void start(const QStringList& arguments = {}, const std::function<void()>& beforeWindow = {}) {
        checkSceneWatch();
        kfx::Settings::resetStore();
        kfx::Settings::qSettings().clear();
        // What an earlier window chose for its run (the grid shown, for one) is no start's.
        so::ViewSettings::resetRun();
        ult::Settings::resetLayerSettings();
        ult::Project::resetProcessState();
        kfx::ActionsStack::resetProcessState();
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"} + arguments);
        if (beforeWindow)
            beforeWindow();
        form = vireo::openWindow(*app);
        ASSERT_NE(form, nullptr);
        // A solve runs on a worker thread while the window draws: every case checks that the
        // scene it shows is changed from the window's thread only.
        if (vireo::DesignViewer* viewer = form->productViewer())
            sceneWatch =
                std::make_unique<vireotest::SceneThreadWatch>(viewer->getSceneManager()->getSceneGraph());
    }
    void TearDown() override {
        checkSceneWatch();
        form.reset();
        kfx::shownSelection().reset();
        app.reset();
        kfx::Settings::qSettings().clear();
    }
    QWidget* window() const { return form->mainWindow; }
    /// Fails the case when the window's scene was changed from another thread, and ends the watch.
    void checkSceneWatch() {
        if (!sceneWatch)
            return;
        EXPECT_EQ(sceneWatch->foreignChanges(), 0)
            << "the scene was changed from a thread other than the window's, first by\n"
            << sceneWatch->firstForeignStack().toStdString();
        sceneWatch.reset();
    }

    std::unique_ptr<vireo::Application> app;
    std::unique_ptr<vireo::Form> form;
    std::unique_ptr<vireotest::SceneThreadWatch> sceneWatch;
};

} // namespace productguitest
