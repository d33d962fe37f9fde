#pragma once

#include "common/XmlTrees.h"
#include "eng/DesignFactors.h"
#include "eng/Load.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "ult/Application.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveRun.h"

#include <QDomDocument>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace ulttest {

/// Swallows message boxes and log lines.
class QuietMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString&) override {}
    QStringList boxes;
};

/// An ultimate-limit application with a new ultimate-limit project open, the layer's settings as
/// a new process has them, and an empty settings store.
class UltTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&messenger);
        kfx::Settings::qSettings().clear();
        ult::Settings::resetLayerSettings();
        app = std::make_unique<ult::Application>();
        // The application's end asks any running solve to stop; a new one starts unstopped.
        kfx::Application::setStopRequested(false);
        project = new ult::Project(4);
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
    }

    /// Writes the object as the root element of a new document.
    static QDomDocument write(kfx::Object& object) { return vireo_test::writeTree(object); }
    /// A new object of the root element's class, read with the passes of a project open.
    template <class T> static std::unique_ptr<T> read(const QDomDocument& document) {
        return std::unique_ptr<T>(vireo_test::readTree<T>(document));
    }

    /// The project's solve run, made when it has none.
    ult::SolveRun& run() {
        if (!project->solveRun())
            project->resetMatrix();
        return *project->solveRun();
    }
    /// The program of that run.
    ult::Matrix& matrix() { return run().matrix(); }

    QuietMessenger messenger;
    std::unique_ptr<ult::Application> app;
    ult::Project* project = nullptr;
};

} // namespace ulttest
