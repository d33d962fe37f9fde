#pragma once

#include "kfx/app/Settings.h"
#include "product/ModelBuilderFixture.h"
#include "product/gui/Wizard.h"

#include <memory>

namespace wizardtest {

/// A product project open in an application, as the model builders' tests have it, with the
/// wizards' quick tips off.
class WizardTest : public producttest::BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        if (kfx::Settings* settings = kfx::Settings::instance())
            settings->setShowTip(false);
    }
    void TearDown() override {
        wizard.reset();
        BuilderTest::TearDown();
    }

    vireo::Wizard& open(int kind) {
        wizard.reset(vireo::createWizard(kind));
        return *wizard;
    }
    int parts() const { return project->parts.count(); }
    int materials() const { return project->defaultPhysicalDefinitions().count(); }

    std::unique_ptr<vireo::Wizard> wizard;
};

} // namespace wizardtest
