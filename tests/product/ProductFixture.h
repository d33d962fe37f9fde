#pragma once

#include "eng/Application.h"
#include "eng/Project.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "product/Registration.h"

#include <gtest/gtest.h>

#include <memory>

namespace producttest {

/// Keeps what the model would show a user.
class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString& line) override { lines << line; }
    QStringList boxes;
    QStringList lines;
};

/// An engineering application with a project open; no view layer.
class ProductTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::registerProductClasses();
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new eng::Project();
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    /// Whether this program has the named material class.
    static bool hasClass(const char* className) {
        return kfx::Prototype::instance().prototype(QString::fromUtf8(className)) != nullptr;
    }

    Recorder recorder;
    std::unique_ptr<eng::Application> app;
    eng::Project* project = nullptr;
};

} // namespace producttest
