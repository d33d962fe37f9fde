#pragma once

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

/// An ultimate-limit application with a new ultimate-limit project open, the layer's process
/// state and settings as a new process has them, and an empty settings store.
class UltTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&messenger);
        kfx::Settings::qSettings().clear();
        ult::Settings::resetLayerSettings();
        ult::Project::resetProcessState();
        app = std::make_unique<ult::Application>();
        // The application's end asks any running solve to stop; a new one starts unstopped.
        kfx::Application::setStopRequested(false);
        project = new ult::Project(4);
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
        kfx::SearchKey::instance().clear();
        kfx::SearchAttributeList::instance().clear();
    }
    void TearDown() override {
        app.reset();
        ult::Matrix::destroy();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
    }

    static QDomDocument write(kfx::Object& object) {
        QDomDocument document;
        document.appendChild(kfx::Project::writeTree(object, document));
        return document;
    }
    /// A new object of the root element's class, read with the passes of a project open.
    template <class T> static std::unique_ptr<T> read(const QDomDocument& document) {
        const QDomElement root = document.documentElement();
        const QString className = QString(root.tagName()).replace('_', "::");
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
        if (!object)
            return nullptr;
        EXPECT_TRUE(kfx::Project::readTree(*object, root));
        if (auto* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    QuietMessenger messenger;
    std::unique_ptr<ult::Application> app;
    ult::Project* project = nullptr;
};

} // namespace ulttest
