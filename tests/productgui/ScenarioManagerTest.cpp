// The product's scenario page with a product project: a new project's default scenario, the
// scenarios and sets written and read back, the refusals of validation and deletion, the keys
// in the headers, and the dialog's OK as one undo step.

#include "product/gui/ScenarioManager.h"
#include "DialogFixture.h"
#include "eng/Application.h"
#include "in2d/DesignFactors.h"
#include "in2d/Scenario.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "ult/LoadCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList sameTexts(int n, const QString& text) {
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << text;
    return texts;
}

// Common ground for the page's tests: a column is set through its selector as a user would do it,
// and the result is read from the project, not from the page, so a fault in writing can't hide
// behind what the page shows.
class ProductScenarioTest : public productguitest::ProductDialogTest {
protected:
    void TearDown() override {
        // The flag is static, so it outlives the page and the test. A test that stops between
        // setting it and applying would otherwise leave the next test recording an undo step.
        vireo::ScenarioManager::setRecordUndo(false);
        productguitest::ProductDialogTest::TearDown();
    }
    // Columns count from 1. The ASSERT here leaves only this helper, so the calling test runs on
    // after a missing selector. A text the selector doesn't hold gives index -1 from findText,
    // which clears the selection instead of failing.
    static void choose(vireo::ScenarioManager& page, int column, const QString& text) {
        QComboBox* combo = page.selector(column);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(text));
    }
    /// The current project's scenarios as "name:set:long term".
    static QStringList scenarios() {
        auto* p = dynamic_cast<vireo::Project*>(kfx::Application::instance()->project());
        QStringList out;
        // Load cases count from 1. The test of p in the condition makes a project of another type
        // yield an empty list, not a crash.
        for (int k = 1; p && k <= p->loadCaseCount(); ++k) {
            auto* s = dynamic_cast<in2d::Scenario*>(p->loadCase(static_cast<unsigned>(k)));
            // A scenario without a set is written with "-" in the middle, so it can't be mistaken
            // for one whose set has an empty name.
            out << QStringLiteral("%1:%2:%3")
                       .arg(s->name(), s->designFactors() ? s->designFactors()->name() : QString("-"))
                       .arg(s->isLongTerm() ? 1 : 0);
        }
        return out;
    }
    /// Multiple scenarios showing the sets, then the trailing "<None>" column.
    void threeColumns(vireo::ScenarioManager& page, const QStringList& sets) {
        page.setupPage();
        page.form().multipleScenariosRadioButton->setChecked(true);
        // The sets must be chosen from left to right, since the columns grow with the choices:
        // after two sets the page has three columns, after three sets it has four, the last one
        // always "<None>" and ready for the next scenario.
        for (int c = 1; c <= sets.size(); ++c)
            choose(page, c, sets[c - 1]);
    }
};

TEST_F(ProductScenarioTest, ANewProjectGetsOneShortTermUnityScenarioAndTheBuiltInSets) {
    vireo::ScenarioManager page;
    page.setupPage();
    ASSERT_TRUE(page.validateInput());
    page.applyToProject();
    EXPECT_EQ(scenarios(), QStringList{"Scenario 1:Unity:0"});
    QStringList sets;
    for (int i = 1; i <= project->designFactorsCount(); ++i)
        sets << project->designFactors(static_cast<unsigned>(i))->name();
    EXPECT_EQ(sets, (QStringList{"Unity", "EC7 DA1/1", "EC7 DA1/2", "User"}))
        << "the selector's \"<None>\" is no set of the project";
    // Sets count from 1 in the project, so 3 is "EC7 DA1/2" in the list checked above.
    auto* da12 = dynamic_cast<in2d::DesignFactors*>(project->designFactors(3));
    ASSERT_NE(da12, nullptr);
    EXPECT_DOUBLE_EQ(da12->unfavourableVariable(), 1.3);
    EXPECT_DOUBLE_EQ(da12->favourableVariable(), 0.0);
    EXPECT_DOUBLE_EQ(da12->partialFactorTanPhi(), 1.25);
    EXPECT_DOUBLE_EQ(da12->partialFactorUndrainedCohesion(), 1.4);
    EXPECT_EQ(project->currentLoadCase(), project->loadCase(1));
    QTreeWidgetItem* factors = page.form().treeWidget->topLevelItem(0);
    EXPECT_EQ(factors->child(2)->text(0), "Material*");
    EXPECT_EQ(page.form().treeWidget->topLevelItem(1)->child(0)->text(0), "Long term analysis^");
}

TEST_F(ProductScenarioTest, ScenariosSkipNoneColumnsInTheirCountButNotInTheirNamesAndReadBack) {
    vireo::ScenarioManager page;
    threeColumns(page, {"EC7 DA1/1", "EC7 DA1/1", "EC7 DA1/2"});
    choose(page, 2, "<None>"); // the middle column no longer counts
    page.longTermBox(3)->setChecked(true);
    // Choosing "<None>" in a middle column leaves that column in place, unlike "<Delete...>",
    // which closes the gap.
    EXPECT_EQ(page.selectedSetNames(), (QStringList{"EC7 DA1/1", "<None>", "EC7 DA1/2", "<None>"}));
    ASSERT_TRUE(page.validateInput());
    page.applyToProject();
    // The name comes from the column and the count from the valid columns: columns 1 and 3 give
    // two scenarios, the second still called "Scenario 3" and keeping the long term mark of box 3.
    EXPECT_EQ(scenarios(), (QStringList{"Scenario 1:EC7 DA1/1:0", "Scenario 3:EC7 DA1/2:1"}));

    vireo::ScenarioManager reread;
    reread.loadFromProject();
    EXPECT_TRUE(reread.form().multipleScenariosRadioButton->isChecked());
    // Reading back places scenarios by their order in the project, not by the number in their
    // name, so "Scenario 3" now stands in column 2 and its long term mark is found in box 2.
    EXPECT_EQ(reread.selectedSetNames(), (QStringList{"EC7 DA1/1", "EC7 DA1/2", "<None>"}));
    EXPECT_FALSE(reread.longTermBox(1)->isChecked());
    EXPECT_TRUE(reread.longTermBox(2)->isChecked());
    EXPECT_FALSE(reread.longTermBox(3)->isEnabled());
    // Five is the four built-in sets plus the page's own "<None>", which is never written to the
    // project.
    EXPECT_EQ(reread.sets().size(), 5u); // the project's sets are the built-in ones: none added
}

TEST_F(ProductScenarioTest, AProjectsOwnSetsComeBackAndUserTakesItsValues) {
    vireo::ScenarioManager page;
    page.setupPage();
    // The count creates the sets, which are then fetched by number. These two replace what the
    // project held, so the page has one set to take into "User" and one that clashes with a
    // built-in name.
    project->setDesignFactorsCount(2);
    auto* user = dynamic_cast<in2d::DesignFactors*>(project->designFactors(1));
    user->setName("User");
    user->setUnfavourablePermanent(1.1);
    auto* unity = dynamic_cast<in2d::DesignFactors*>(project->designFactors(2));
    unity->setName("Unity");
    unity->setPartialFactorCohesion(1.6); // other values under a built-in name
    project->setLoadCaseCount(1);
    project->loadCase(1)->setDesignFactors(unity);

    page.loadFromProject();
    // The list starts with "<None>" and the built-in sets in places 0 to 4, "User" being the last
    // of them. Its values are overwritten in place, so the first set really added lands at 5.
    EXPECT_DOUBLE_EQ(page.sets()[4]->factors[0], 1.1);
    // A built-in set keeps its values: the project's "Unity" with a cohesion factor of 1.6 is
    // added beside it under a new name.
    EXPECT_EQ(page.sets()[5]->name, "Unity_modified1");
    EXPECT_EQ(page.selectedSetNames(), QStringList{"Unity"}); // the scenario's set is found by name
}

TEST_F(ProductScenarioTest, ValidationRefusesNoScenarioAnUnknownSetAndAsksAboutTwins) {
    vireo::ScenarioManager page;
    page.setupPage();
    choose(page, 1, "<None>");
    EXPECT_FALSE(page.validateInput());
    EXPECT_EQ(messages.boxes.takeLast(), "Please select at least one valid scenario.");

    threeColumns(page, {"EC7 DA1/1", "EC7 DA1/1"});
    const QString twins = kfx::Application::displayName() +
                          " has detected that two or more scenarios are identical. Do you wish to proceed?";
    // Each row gives the replies in the order they are used. No button counts as a refusal after
    // one question, Yes accepts, and OK is neither, so the question is put again and the Yes that
    // follows ends it: two boxes in all.
    const struct {
        QList<int> answers;
        bool valid;
        int asked;
    } cases[] = {{{kfx::NoButtonAnswer}, false, 1},
                 {{kfx::YesButton}, true, 1},
                 {{kfx::OkButton, kfx::YesButton}, true, 2}};
    for (const auto& c : cases) {
        messages.boxes.clear();
        messages.answers = c.answers;
        EXPECT_EQ(page.validateInput(), c.valid);
        EXPECT_EQ(messages.boxes, sameTexts(c.asked, twins));
    }
    messages.boxes.clear();
    // Twins must match in both set and long term mark. With the mark on column 2 only, the same
    // set "EC7 DA1/1" in both columns makes two different scenarios, and nothing is asked.
    page.longTermBox(2)->setChecked(true);
    EXPECT_TRUE(page.validateInput());
    EXPECT_TRUE(messages.boxes.isEmpty());

    // A set whose material factor is 0 would divide strengths by 0.
    auto zero = std::make_unique<ovk::DataSet>();
    zero->name = "Zero";
    zero->locked = false;
    zero->factors[7] = 0.0;
    // The set is handed over to the page, so zero is null from here on. The test puts it in no
    // column: validation looks at the listed sets, not just the chosen ones.
    page.appendSet(std::move(zero));
    messages.boxes.clear();
    EXPECT_FALSE(page.validateInput());
    EXPECT_EQ(messages.boxes,
              QStringList{"The material factors of the partial factor set 'Zero' must be greater than 0."});

    // A scenario whose set is not in the list is refused rather than written without factors.
    project->setLoadCaseCount(1);
    project->loadCase(1)->setDesignFactors(nullptr);
    page.loadFromProject();
    messages.boxes.clear();
    EXPECT_FALSE(page.validateInput());
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].startsWith("Scenario 1 has no partial factor set"));
}

TEST_F(ProductScenarioTest, DeletingAColumnIsRefusedWhereAScenarioMustStayAndMovesTheOthersLeft) {
    vireo::ScenarioManager page;
    threeColumns(page, {"EC7 DA1/1", "EC7 DA1/2"});
    page.longTermBox(2)->setChecked(true);
    // Deleting is an entry of the column's own selector, so choosing it acts at once. On the
    // trailing column it is refused and the selection stays as it was.
    choose(page, 3, "<Delete...>");
    EXPECT_TRUE(messages.boxes.takeLast().startsWith("<p>The last column in a multiple scenario problem"));
    EXPECT_EQ(page.selectedSetNames(), (QStringList{"EC7 DA1/1", "EC7 DA1/2", "<None>"}));

    // Column 2 moves into the place of column 1 and must bring its long term mark with it, or the
    // mark would stay behind on the wrong scenario.
    choose(page, 1, "<Delete...>");
    EXPECT_EQ(page.selectedSetNames(), (QStringList{"EC7 DA1/2", "<None>"}));
    EXPECT_TRUE(page.longTermBox(1)->isChecked());
    EXPECT_EQ(page.columns().size(), 2u);

    // Only one scenario is left now, so the column isn't taken away: it is emptied to "<None>",
    // and the page keeps its two columns.
    choose(page, 1, "<Delete...>");
    EXPECT_EQ(messages.boxes.takeLast(), "You must set at least one valid scenario");
    EXPECT_EQ(page.selectedSetNames(), (QStringList{"<None>", "<None>"}));
}

TEST_F(ProductScenarioTest, ExistingScenariosShowTheirKeysWhenAsked) {
    kfx::Settings::qSettings().setValue(kfx::Settings::key("showKeys"), true);
    // A key above 999 is written as plain digits, as the command line reads it back: the
    // system locale's group separator made it "64,715". Keys only rise, so objects made and
    // dropped here push the load case's key past 999.
    for (int made = 0; made < 1000 && in2d::DesignFactors().key() < 1000; ++made) {
    }
    // The scenario must be made after the loop above, as it takes its key when it is created.
    project->setLoadCaseCount(1);
    project->setDesignFactorsCount(1);
    project->designFactors(1)->setName("Unity");
    project->loadCase(1)->setDesignFactors(project->designFactors(1));
    vireo::ScenarioManager page;
    page.loadFromProject();
    ASSERT_GT(project->loadCase(1)->key(), 999);
    // QString's arg writes %1 without group separators, so the expected heading holds plain digits
    // in any locale.
    EXPECT_EQ(page.form().treeWidget->headerItem()->text(1),
              QStringLiteral("Scenario 1 (Key: %1)").arg(project->loadCase(1)->key()));
    page.form().multipleScenariosRadioButton->setChecked(true);
    // Column 2 has no scenario in the project yet, hence no key to show.
    EXPECT_EQ(page.form().treeWidget->headerItem()->text(2), "Scenario 2");
}

TEST_F(ProductScenarioTest, OkOfTheDialogIsOneUndoStepRestoringSetsAndScenarios) {
    vireo::ScenarioManager first;
    first.setupPage();
    // Applied with recording off, so the starting state adds nothing to the history and the count
    // of 1 further down belongs to the second page alone.
    first.applyToProject();
    const QStringList before = scenarios();
    ASSERT_EQ(kfx::shownHistory().undoCount(), 0);

    vireo::ScenarioManager page;
    page.loadFromProject();
    threeColumns(page, {"EC7 DA1/1", "EC7 DA1/2"});
    // Set just before the apply it is meant for. Applying clears it again, so each recorded OK has
    // to ask for it anew.
    vireo::ScenarioManager::setRecordUndo(true);
    ASSERT_TRUE(page.validateInput());
    page.applyToProject();
    EXPECT_FALSE(vireo::ScenarioManager::recordUndo());
    EXPECT_EQ(scenarios(), (QStringList{"Scenario 1:EC7 DA1/1:0", "Scenario 2:EC7 DA1/2:0"}));
    ASSERT_EQ(kfx::shownHistory().undoCount(), 1);
    EXPECT_EQ(kfx::shownHistory().undoText(0).toQString(), "Edits in Scenario Manager");

    // A single undo has to take back both new scenarios and return to the one on "Unity".
    kfx::shownHistory().undo();
    EXPECT_EQ(scenarios(), before);
}

TEST_F(ProductScenarioTest, ASolvedProjectIsChangedOnlyOnceUnlocked) {
    kfx::Project::askBeforeUnlocking() = true;
    const struct {
        int answer; // Yes, Yes (do not ask again), No
        QStringList after;
    } cases[] = {{2, {"Scenario 1:Unity:0"}}, {0, {"Scenario 1:EC7 DA1/1:0", "Scenario 2:EC7 DA1/2:0"}}};
    for (const auto& c : cases) {
        vireo::ScenarioManager page;
        page.setupPage();
        // In the second round the project is still locked and the reply still No, so this apply
        // leaves the "Unity" scenario of the first round standing. Any question it raises is
        // dropped by the clear below.
        page.applyToProject();
        project->setLocked(true);
        threeColumns(page, {"EC7 DA1/1", "EC7 DA1/2"});
        messages.boxes.clear();
        messages.buttonAnswer = c.answer;
        page.applyToProject();
        EXPECT_EQ(messages.boxes, QStringList{"This project is locked, do you want to unlock it?"});
        EXPECT_EQ(scenarios(), c.after) << c.answer;
        // After No (2) the lock stays and the scenarios are untouched; after Yes (0) the lock is
        // gone and the two new scenarios are in.
        EXPECT_EQ(project->isLocked(), c.answer == 2);
    }
}

} // namespace
