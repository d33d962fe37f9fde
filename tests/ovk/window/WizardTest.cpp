// The wizard frame: page tabs, the page host and the wizard's page changes, cancel and tips.

#include "WidgetTestSupport.h"

#include "kfx/app/Settings.h"
#include "ovk/MessageDialog.h"
#include "ovk/ViewWizardPage.h"
#include "ovk/Wizard.h"
#include "ovk/WizardTabs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

/// A page with the given tabs that counts the protocol calls and validates when told to.
class CountingPage : public ovk::WizardTabs {
public:
    explicit CountingPage(const QStringList& tabs) {
        auto* layout = new QVBoxLayout(this);
        widget = new ovk::TabWidget(this);
        for (const QString& tab : tabs)
            widget->addTab(new QWidget(), tab);
        layout->addWidget(widget);
        // The bar is inherited from WizardTabs, and the stepping calls such as nextTab act on it,
        // so it is set here before a test can step.
        tabBar = widget->tabBar();
    }
    void retranslateUi() override {}
    void applyData() override { ++applied; }
    void loadData() override { ++loaded; }
    void saveData() override { ++saved; }
    // Counts the call before it answers, so a refused validation counts too and a test can see
    // whether one click validates twice.
    bool validateInput() override {
        ++validated;
        return valid;
    }
    ovk::TabWidget* widget = nullptr;
    bool valid = true;
    int applied = 0, loaded = 0, saved = 0, validated = 0;
};

// The pages have three, one and two tabs, so one wizard covers a page with a creation tab, a page
// that a single click leaves, and a last page with several tabs.
class ThreePageWizard : public ovk::Wizard {
public:
    ThreePageWizard() {
        for (const QStringList& tabs :
             {QStringList{"A", "B", "New..."}, QStringList{"C"}, QStringList{"D", "E"}}) {
            auto* page = new CountingPage(tabs);
            pageList.push_back(page);
            insertPage(page);
        }
        // Comes after the loop because createPageItems counts the inserted pages. Virtual calls
        // made from this constructor reach this class's overrides, which they would not do from
        // the base constructor.
        initialize();
    }
    void createPageItems() override {
        // One row for each page, in page order, so a row number equals its page index and can be
        // compared with currentPage().
        for (std::size_t i = 0; i < pages().size(); ++i)
            listGlobalOptions->addItem(QString::number(i));
    }
    std::vector<CountingPage*> pageList;
};

TEST(WizardTabs, SteppingSkipsTheCreationTab) {
    CountingPage page({"A", "B", "New..."});
    page.tabBar->setCurrentIndex(1);
    // From B at index 1 the next tab would be New... at index 2, so the step is refused and the
    // index stays.
    EXPECT_FALSE(page.nextTab());
    EXPECT_EQ(page.tabBar->currentIndex(), 1);
    page.showLastTab();
    EXPECT_EQ(page.tabBar->currentIndex(), 1);
    EXPECT_TRUE(page.previousTab());
    EXPECT_FALSE(page.previousTab());
    // The bar stands on A again. Stepping to a disabled B must both move there and enable it.
    page.tabBar->setTabEnabled(1, false);
    EXPECT_TRUE(page.nextTab());
    EXPECT_TRUE(page.tabBar->isTabEnabled(1));

    // With nothing before the creation tab, the last tab falls back to index 0 instead of -1.
    CountingPage only({"New..."});
    only.showLastTab();
    EXPECT_EQ(only.tabBar->currentIndex(), 0);
}

TEST(WizardTabs, PageHostAppliesOnlyAValidPage) {
    auto* page = new CountingPage({"A"});
    ovk::ViewWizardPage host(page);
    EXPECT_EQ(page->loaded, 1);
    host.show();
    page->valid = false;
    // A refused Ok neither applies nor closes, so the user can correct the input in the same
    // dialog.
    host.buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page->applied, 0);
    EXPECT_TRUE(host.isVisible());
    host.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(page->applied, 0);
    EXPECT_FALSE(host.isVisible());
    // The same host is shown again after Cancel, so the earlier refusal and cancel must leave
    // nothing behind that blocks this Ok.
    host.show();
    page->valid = true;
    host.buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page->applied, 1);
    EXPECT_EQ(host.result(), QDialog::Accepted);
}

TEST(Wizard, NextStepsTabsThenPagesAndAFailingPageKeepsTheWizard) {
    ThreePageWizard wizard;
    wizard.show();
    CountingPage* first = wizard.pageList[0];
    EXPECT_EQ(wizard.currentPage(), 0);
    EXPECT_FALSE(wizard.buttonBack->isEnabled());
    EXPECT_TRUE(wizard.buttonOk->isHidden());

    wizard.buttonNext->click();
    EXPECT_EQ(first->tabBar->currentIndex(), 1) << "the tab bar moves first";
    EXPECT_EQ(wizard.currentPage(), 0);

    first->valid = false;
    // B is the last tab before New..., so this click asks for page 1. Validation fails, and the
    // list row has to return to 0 along with the page.
    wizard.buttonNext->click();
    EXPECT_EQ(wizard.currentPage(), 0) << "a page that does not validate is not left";
    EXPECT_EQ(wizard.listGlobalOptions->currentRow(), 0);
    EXPECT_EQ(first->saved, 0);
    // One call in total also shows that the earlier step from A to B did not validate.
    EXPECT_EQ(first->validated, 1) << "the revert runs no second page change";

    first->valid = true;
    wizard.buttonNext->click();
    EXPECT_EQ(wizard.currentPage(), 1);
    EXPECT_EQ(first->saved, 1);
    EXPECT_TRUE(wizard.buttonBack->isEnabled());
    // Page 1 has a single tab, so one click moves straight on to page 2.
    wizard.buttonNext->click();
    EXPECT_EQ(wizard.currentPage(), 2);
    // Next is off as soon as the last page is reached, although that page has two tabs.
    EXPECT_FALSE(wizard.buttonNext->isEnabled());
    EXPECT_TRUE(wizard.buttonFinish->isEnabled());

    // Two clicks lead from page 2 over page 1 to page 0, which opens at its last ordinary tab, not
    // at its first.
    wizard.buttonBack->click();
    wizard.buttonBack->click();
    EXPECT_EQ(wizard.currentPage(), 0);
    EXPECT_EQ(first->tabBar->currentIndex(), 1) << "back arrives at the tab before New...";
    EXPECT_FALSE(wizard.buttonBack->isEnabled());
}

TEST(Wizard, EscapeCloseAndCancelEmitCancelledOnce) {
    ThreePageWizard wizard;
    QSignalSpy cancelled(&wizard, &ovk::Wizard::cancelled);
    wizard.show();
    // Each way out must raise the count by exactly one. A button or key that emits and then closes
    // the window could otherwise be counted twice, once for itself and once for the close.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(wizard.isVisible());
    wizard.show();
    wizard.close();
    EXPECT_EQ(cancelled.count(), 2);
    wizard.show();
    wizard.buttonCancel->click();
    EXPECT_EQ(cancelled.count(), 3);
    EXPECT_FALSE(wizard.isVisible());
}

TEST(Wizard, SinglePageShowsOkAndAppliesTheValidPage) {
    ThreePageWizard wizard;
    // Index 1 is the page with tab C. Ok stands in for the page navigation here and applies that
    // page.
    wizard.showSinglePage(1);
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), "Project Details");
    EXPECT_FALSE(wizard.buttonOk->isHidden());
    EXPECT_TRUE(wizard.buttonNext->isHidden());
    EXPECT_TRUE(wizard.listGlobalOptions->isHidden());
    wizard.buttonOk->click();
    EXPECT_EQ(wizard.pageList[1]->applied, 1);
    EXPECT_FALSE(wizard.isVisible());
}

TEST(Wizard, TipsFollowTheirPreference) {
    // Starts from an empty store, so a choice left by another test cannot suppress the dialog. The
    // settings object is shared and holds its own value, hence the explicit reload below.
    kfx::Settings::resetStore();
    kfx::Settings::qSettings().clear();
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_NE(settings, nullptr);
    settings->loadShowTip();
    ThreePageWizard wizard;
    // Set up before showTipDialog, because the answer has to be given while the modal dialog is
    // open. The returned flag tells afterwards whether a dialog came at all.
    auto shown = ovktest::answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::MessageDialog*>(modal);
        // A failed assertion leaves only this lambda, not the test around it.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Quick Tips");
        EXPECT_TRUE(dialog->text().contains("sec:scenarioManager"));
        // Ticked before the button is clicked, since the click ends the dialog. The tick is what
        // turns the stored showTip to false.
        dialog->checkBox->setChecked(true);
        dialog->button1->click();
    });
    wizard.showTipDialog();
    EXPECT_TRUE(*shown);
    EXPECT_FALSE(kfx::Settings::qSettings().value("/defaultOptions/showTip").toBool());
    settings->loadShowTip();
    EXPECT_FALSE(settings->showTip());
    // Switched off: no dialog.
    wizard.showTipDialog();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The settings object outlives this test, so the tip is switched on again. Clearing comes last
    // and also removes whatever the setter stored.
    settings->setShowTip(true);
    kfx::Settings::qSettings().clear();
}

} // namespace
