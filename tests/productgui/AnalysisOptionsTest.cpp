// The analysis options dialog over a product project: the defaults of a project without the
// options, the standard view on every opening, Reset without OK, and what OK writes.

#include "ovk/AnalysisOptions.h"
#include "eng/Application.h"
#include "kfx/app/Messenger.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AnalysisOptionsTest : public ::testing::Test {
protected:
    // The classes are registered before the project is made, and the application must hold the
    // project before a test opens the dialog.
    void SetUp() override {
        vireo::registerProductClasses();
        app = std::make_unique<eng::Application>();
        project = new vireo::Project();
        app->setProject(project);
    }
    std::unique_ptr<eng::Application> app;
    vireo::Project* project = nullptr;
    // Built with the fixture, so before SetUp has made a project; the tests therefore call
    // showOptions() to load the values. Declared last, it is destroyed before the application.
    ovk::AnalysisOptions dialog;
};

TEST_F(AnalysisOptionsTest, OpensOnTheStandardViewWithTheProjectsOptions) {
    dialog.showOptions();
    EXPECT_EQ(dialog.toleranceEditor()->text(), "1");
    EXPECT_EQ(dialog.targetFactorEditor()->text(), "1");
    EXPECT_EQ(dialog.artificialCohesionEditor()->text(), "0.1");
    EXPECT_TRUE(dialog.adequacyBox()->isChecked());
    EXPECT_EQ(dialog.pages()->currentIndex(), 1);
    EXPECT_EQ(dialog.advancedButton()->text(), "Advanced...");

    // Page 0 is the advanced view and page 1 the standard one; the button names the view it would
    // switch to, not the one shown.
    dialog.toggleAdvanced();
    EXPECT_EQ(dialog.pages()->currentIndex(), 0);
    EXPECT_EQ(dialog.advancedButton()->text(), "Standard...");
    // Hidden while the advanced view is open, to show that the next opening does not remember it.
    dialog.hide();
    dialog.showOptions();
    EXPECT_EQ(dialog.pages()->currentIndex(), 1);
    dialog.hide();
}

TEST_F(AnalysisOptionsTest, OkWritesWhatWasTypedAndResetAloneChangesNothing) {
    // Each value differs from what a new project shows in the test above, so a Reset that reached
    // the project would be noticed.
    const double tolerance = 5, target = 2, cohesion = 0.5;
    const bool adequacy = false;
    project->setFactorStrengthTolerance(&tolerance);
    project->setTargetLoadFactor(&target);
    project->setArtificialCohesion(&cohesion);
    project->setUseSystemAdequacyForFOS(&adequacy);
    dialog.showOptions();
    dialog.findChild<QPushButton*>("resetButton")->click();
    // Reset changes the editor's text, but Cancel then leaves the project's 5 in place.
    EXPECT_EQ(dialog.toleranceEditor()->text(), "1.0");
    dialog.findChild<QPushButton*>("cancelButton")->click();
    EXPECT_DOUBLE_EQ(project->factorStrengthTolerance(), 5.0);
    EXPECT_FALSE(project->useSystemAdequacyForFOS());

    dialog.showOptions();
    dialog.toleranceEditor()->clear();
    dialog.targetFactorEditor()->clear();
    // The editor drops the minus and the third decimal as they are typed, which leaves 1.25.
    QTest::keyClicks(dialog.targetFactorEditor(), "-1.255"); // no sign, two decimals
    dialog.artificialCohesionEditor()->setText("5");         // OK does not check the range
    dialog.adequacyBox()->setChecked(true);
    dialog.findChild<QPushButton*>("okButton")->click();
    // The cleared editor is written as 0, not as the old 5.
    EXPECT_DOUBLE_EQ(project->factorStrengthTolerance(), 0.0);
    EXPECT_DOUBLE_EQ(project->targetLoadFactor(), 1.25);
    EXPECT_DOUBLE_EQ(project->artificialCohesion(), 5.0);
    EXPECT_TRUE(project->useSystemAdequacyForFOS());
}

} // namespace
