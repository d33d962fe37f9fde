#pragma once

#include "eng/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"
#include "kfx/part/Container.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "product/gui/Wizard.h"

#include <gtest/gtest.h>

#include <memory>

namespace wizardtest {

/// Answers every box with its buttons and keeps its text.
class BoxRecorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    QStringList boxes;
};

/// A product project open in an application, the wizards' quick tips off.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::registerProductClasses();
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new vireo::Project();
        app->setProject(project);
        if (kfx::Settings* settings = kfx::Settings::instance())
            settings->setShowTip(false);
    }
    void TearDown() override {
        wizard.reset();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    vireo::Wizard& open(int kind) {
        wizard.reset(vireo::createWizard(kind));
        return *wizard;
    }
    int parts() const { return project->parts.count(); }
    int materials() const { return project->defaultPhysicalDefinitions().count(); }

    BoxRecorder recorder;
    std::unique_ptr<eng::Application> app;
    vireo::Project* project = nullptr;
    std::unique_ptr<vireo::Wizard> wizard;
};

} // namespace wizardtest
