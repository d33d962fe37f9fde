/*
 * Gives each test its own application and project on top of process-wide state: class
 * registration, messenger, settings store and XML read logs. Set-up resets that state before the
 * test body runs, and tear-down destroys the application first, then detaches the messenger and
 * empties the store.
 */
#pragma once

#include "common/XmlTrees.h"
#include "eng/EngFixture.h"
#include "kfx/app/Settings.h"
#include "kfx/model/BaseRegion.h"
#include "kfx/object/List.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "lo/Project.h"
#include "lo/Registration.h"
#include "lo/Settings.h"
#include "lo/Zone.h"
#include "ult/Application.h"
#include "ult/Matrix.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace lotest {

/// An ultimate-limit application with a new layout-optimisation project open, an empty settings
/// store and the layer's settings unread.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        lo::registerLayoutClasses();
        kfx::Application::setMessenger(&recorder);
        kfx::Settings::qSettings().clear();
        // The store is emptied first, so a later read of the layer settings finds no values left
        // by an earlier test.
        ult::Settings::resetLayerSettings();
        lo::Settings::resetLayerSettings();
        app = std::make_unique<ult::Application>();
        kfx::Application::setStopRequested(false);
        project = new lo::Project(4);
        app->setProject(project);
        // These records are static; clearing them last leaves only what the test body itself adds.
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override {
        // Goes before the messenger is detached, so messages sent during destruction still reach
        // the recorder.
        app.reset();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
        lo::Settings::resetLayerSettings();
    }

    static QDomDocument write(kfx::Object& object) { return vireo_test::writeTree(object); }
    template <class T> static std::unique_ptr<T> read(const QDomDocument& document) {
        return std::unique_ptr<T>(vireo_test::readTree<T>(document));
    }

    engtest::Recorder recorder;
    std::unique_ptr<ult::Application> app;
    // Not deleted here after being handed to the application; tests must not use it once the
    // application is reset.
    lo::Project* project = nullptr;
};

} // namespace lotest
