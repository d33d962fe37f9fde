#pragma once

// A plane-model project for the dialogs: a current in2d project in an application whose
// snapshots go to a folder of the test's own (so that undo works), and the shared messenger that
// records the boxes shown and answers them from a queue.

#include "common/DialogTestSupport.h"
#include "in2d/plane/PlaneFixture.h"

#include "in2d/Project.h"
#include "in2d/WaterRegistration.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"

#include <QSettings>
#include <QTemporaryDir>

namespace dialogtest {

using RecordedBoxes = vireo::test::RecordedBoxes;
using SnapshotFolderApplication = vireo::test::SnapshotFolderApplication;

class PlaneDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        in2d::registerMaterialClasses();
        in2d::registerWaterClasses();
        kfx::Settings::qSettings().clear();
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<SnapshotFolderApplication>(folder.path());
        auto* project = new in2d::Project();
        app->setProject(project);
        builder = std::make_unique<eng::ZoneBuilder>(project);
        lo::Zone::resetProcessState();
    }
    void TearDown() override {
        builder.reset();
        app.reset();
        lo::Zone::resetProcessState();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
    }
    /// The current project (undo replaces it).
    static in2d::Project* project() {
        return dynamic_cast<in2d::Project*>(kfx::Application::instance()->project());
    }
    in2d::Zone* rectangle(double x0, double y0, double x1, double y1) {
        return planetest::drawSolid(*builder, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    in2d::Zone* boundary(double x1, double y1, double x2, double y2) {
        return planetest::boundaryBetween(*builder, x1, y1, x2, y2);
    }
    /// A Mohr-Coulomb entry of the project.
    static in2d::PhysicalDefinition* soil(const QString& name, double c = 10.0, double phi = 30.0) {
        auto* entry = new in2d::PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(c, phi));
        entry->setName(name);
        entry->setColor(std::make_unique<kfx::Color>(120, 90, 60, 255));
        project()->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    static kfx::ActionsStack& undo() { return kfx::shownHistory(); }

    QTemporaryDir folder;
    RecordedBoxes messages;
    std::unique_ptr<SnapshotFolderApplication> app;
    std::unique_ptr<eng::ZoneBuilder> builder;
};

} // namespace dialogtest
