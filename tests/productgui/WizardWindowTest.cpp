// The wizards in the window: an open wizard keeps the window from being edited under it, the
// scenarios it set up have their tabs when it finishes, and its quick tips open once.

#include "WindowFixture.h"

#include "ovk/MessageDialog.h"
#include "ovk/NLSlider.h"
#include "ovk/ScenarioTabs.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/ScenarioManager.h"
#include "product/gui/Wizard.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>

namespace {

using productguitest::Window;

vireo::Wizard* openWizard(vireo::Form& form, int kind) {
    form.viewWizard(kind, false);
    return form.currentWizard();
}

TEST_F(Window, AnOpenWizardIsModalSoNothingBehindItIsEditedMeanwhile) {
    start();
    kfx::Settings::instance()->setShowTip(false);
    for (int kind : {vireo::GravityWall, vireo::SheetPileWall, vireo::Slope}) {
        SCOPED_TRACE(kind);
        vireo::Wizard* wizard = openWizard(*form, kind);
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(wizard->isVisible());
        EXPECT_TRUE(wizard->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), wizard) << "the window behind takes no input";
        wizard->cancel();
        EXPECT_NE(QApplication::activeModalWidget(), wizard);
        if (form->projectSelector())
            form->projectSelector()->hide();
    }
}

// The gravity wall's wizard with two design scenarios: the window shows their tabs once the wizard
// has finished, without the scenario manager being opened.
TEST_F(Window, ScenariosSetUpInTheGravityWallWizardHaveTheirTabsOnFinish) {
    start();
    kfx::Settings::instance()->setShowTip(false);
    vireo::Wizard* wizard = openWizard(*form, vireo::GravityWall);
    ASSERT_NE(wizard, nullptr);
    wizard->listGlobalOptions->setCurrentRow(vireo::Wizard::ScenariosPage);
    auto* page = dynamic_cast<vireo::ScenarioManager*>(wizard->page(vireo::Wizard::ScenariosPage));
    ASSERT_NE(page, nullptr);
    page->form().multipleScenariosRadioButton->setChecked(true);
    for (const auto& [column, set] : {std::pair{1, "EC7 DA1/1"}, std::pair{2, "EC7 DA1/2"}}) {
        QComboBox* combo = page->selector(column);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(set));
    }
    ASSERT_NE(form->scenarioTabs(), nullptr);
    EXPECT_EQ(form->scenarioTabs()->count(), 0);
    wizard->finish();
    ASSERT_TRUE(wizard->built());
    ASSERT_EQ(form->scenarioTabs()->count(), 2);
    EXPECT_EQ(form->scenarioTabs()->tabText(0), "Scenario 1");
    EXPECT_EQ(form->scenarioTabs()->tabText(1), "Scenario 2");
    EXPECT_EQ(form->loadCaseSpin()->maximum(), 2);
}

// The tips are the same after every wizard: with the preference on, the first Finish of the
// window's session opens them, the later ones do not.
TEST_F(Window, QuickTipsOpenAfterTheFirstWizardsFinishOfTheSessionOnly) {
    start();
    kfx::Settings::instance()->setShowTip(true);
    const auto tips = [this] { return window()->findChildren<ovk::MessageDialog*>().size(); };
    const int before = tips();
    // Two kinds whose materials have names of their own, built into the one project.
    bool first = true;
    for (int kind : {vireo::GravityWall, vireo::SimpleFooting}) {
        SCOPED_TRACE(kind);
        vireo::Wizard* wizard = openWizard(*form, kind);
        ASSERT_NE(wizard, nullptr);
        const auto answered = productguitest::answerNextModal([](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), "Quick Tips");
            static_cast<QDialog*>(modal)->accept();
        });
        wizard->finish();
        ASSERT_TRUE(wizard->built());
        EXPECT_EQ(*answered, first);
        *answered = true;
        EXPECT_EQ(tips(), before + 1);
        first = false;
    }
    EXPECT_TRUE(kfx::Settings::instance()->showTip()) << "the preference is the user's";
}

} // namespace
