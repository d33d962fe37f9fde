#pragma once

#include "WidgetTestSupport.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "ovk/FullForm.h"
#include "ovk/StandInViewer.h"
#include "ult/Application.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ovktest {

/// The full form with the stand-in viewer; its solve only locks the copy it solves, as a solve
/// that ended with a solution does.
class TestForm : public ovk::FullForm {
public:
    void runSolve() override {
        ++solves;
        if (realSolve) {
            ovk::FullForm::runSolve();
            return;
        }
        if (kfx::Project* p = solvingCopy(); p && succeed)
            p->setLocked(true);
    }
    ovk::StandInViewer* standIn() { return static_cast<ovk::StandInViewer*>(viewer()); }
    std::atomic<int> solves{0};
    bool succeed = true;
    /// The application's solve in place of the lock alone.
    bool realSolve = false;
};

/// An ultimate-limit project whose DXF drawing the test's writer makes (none: none is available).
class TestProject : public ult::Project {
public:
    using ult::Project::Project;
    void writeDxfDrawing(const QString& fileName) override {
        if (drawingWriter)
            drawingWriter(fileName);
        else
            ult::Project::writeDxfDrawing(fileName);
    }
    std::function<void(const QString&)> drawingWriter;
};

/// An ultimate-limit application with the full form installed and an ultimate-limit project of
/// three load cases open, in an empty settings store.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Settings::resetStore();
        kfx::Settings::qSettings().clear();
        ult::Settings::resetLayerSettings();
        ult::Project::resetProcessState();
        app = std::make_unique<ult::Application>();
        kfx::Application::setStopRequested(false);
        form = new TestForm();
        app->form(form);
        project = new TestProject(4);
        app->setProject(project);
        project->setLoadCaseCount(3);
        const char* names[] = {"A", "B", "C"};
        for (unsigned i = 1; i <= 3; ++i)
            project->loadCase(i)->setName(QString::fromLatin1(names[i - 1]));
        project->loadCase(1)->makeCurrent();
        form->showObject(project);
        form->updateLoadCaseRange();
    }
    void TearDown() override {
        delete form;
        form = nullptr;
        kfx::shownSelection().reset();
        app.reset();
        kfx::Settings::qSettings().clear();
    }

    std::unique_ptr<ult::Application> app;
    TestForm* form = nullptr;
    TestProject* project = nullptr;
};

} // namespace ovktest
