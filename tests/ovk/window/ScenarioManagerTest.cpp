// The scenario page and its set dialogs: the built-in sets, the selector's commands, editing a
// factor (a locked set only through a copy), multiple scenarios, set files and the manage and
// rename dialogs.

#include "WidgetTestSupport.h"

#include "eng/FactorSetFile.h"
#include "eng/Load.h"
#include "eng/Project.h"
#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "ovk/DataSetDialogs.h"
#include "ovk/ScenarioManager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList repeatedTexts(int n, const QString& text) {
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << text;
    return texts;
}

class ScenarioManagerTest : public ::testing::Test {
protected:
    // The order matters: the application exists before the messenger is installed, and resetData
    // fills the list of sets before buildScenarioCombos makes the selectors that show them. After
    // this the page has one scenario column, number 1, since column 0 holds the factor names.
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        kfx::Application::setMessenger(&messages);
        page.resetData();
        page.buildScenarioCombos(1, false);
    }
    // The messenger is a member of the fixture handed over by address, so the application must let
    // go of it before the fixture is destroyed.
    void TearDown() override {
        kfx::Application::setMessenger(nullptr);
        app.reset();
    }
    QStringList selectorTexts() const { return page.selectorModel()->stringList(); }
    /// The nine factor cells of a column.
    QStringList column(int c) const {
        QStringList texts;
        for (int f = 0; f < 9; ++f)
            texts << page.factorItem(f)->text(c);
        return texts;
    }
    // Picks by text as a user would, so a command such as "<New...>" runs inside setCurrentIndex
    // and any dialog it opens is over when this returns. A text that is not in the list gives
    // index -1, which empties the selector instead of failing.
    void choose(int c, const QString& text) {
        QComboBox* combo = page.selector(c);
        // A failed ASSERT leaves only this helper; the calling test runs on with its selector
        // unchanged.
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(text));
    }
    /// Commits a text into factor f of column c through the column's delegate, as the tree does;
    /// false when the delegate gives no editor.
    bool commit(int c, int f, const QString& text) {
        // Factors are numbered 0 to 8 through three groups of three: factor 8 is row 8 % 3 = 2 of
        // group 8 / 3 = 2, and factor 4 is row 1 of group 1.
        const QModelIndex index = page.form().treeWidget->model()->index(f % 3, c, groupIndex(f));
        QStyleOptionViewItem option;
        // The editor belongs to this pointer although it is created with the tree as parent;
        // deleting a child widget also takes it off its parent, so it is not deleted twice.
        std::unique_ptr<QWidget> editor(
            page.columnDelegate(c)->createEditor(page.form().treeWidget, option, index));
        // qobject_cast gives null for a null pointer too, so a refused edit and an editor of
        // another type both end as false.
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        if (!line)
            return false;
        // setText does not consult a validator, so an out-of-range text reaches setModelData and
        // the limits applied there are what gets tested.
        line->setText(text);
        page.columnDelegate(c)->setModelData(line, page.form().treeWidget->model(), index);
        return true;
    }
    // The tree has a top item at row 0 whose children are the groups, and the factors lie one
    // level further down. Only column 0 of an item serves as parent here; the scenario column is
    // chosen by the caller.
    QModelIndex groupIndex(int f) const {
        QAbstractItemModel* model = page.form().treeWidget->model();
        return model->index(f / 3, 0, model->index(0, 0));
    }
    // Looks the set up afresh by exact name, so a test sees the stored values and not the texts of
    // the cells. An unknown name throws, which GoogleTest reports as a failure of the running
    // test.
    const ovk::DataSet& set(const QString& name) const {
        for (const auto& s : page.sets())
            if (s->name == name)
                return *s;
        throw std::runtime_error("no such set");
    }

    std::unique_ptr<kfx::Application> app;
    ovktest::RecordingMessenger messages;
    ovk::ScenarioManager page;
};

TEST_F(ScenarioManagerTest, TheSelectorListsTheBuiltInSetsThenTheCommands) {
    EXPECT_EQ(selectorTexts(), (QStringList{"<None>", "Unity", "EC7 DA1/1", "EC7 DA1/2", "User", "<New...>",
                                            "<Delete...>", "{Export...}", "{Import...}", "{Manage...}"}));
    EXPECT_EQ(page.form().treeWidget->headerItem()->text(1), "Scenario 1");
    choose(1, "EC7 DA1/1");
    EXPECT_EQ(column(1), (QStringList{"1.35", "1.5", "1", "1", "0", "0", "1", "1", "1"}));
    // Column sets are positions in page.sets(), where "<None>" takes position 0: Unity is 1, EC7
    // DA1/1 is 2, EC7 DA1/2 is 3 and User is 4.
    EXPECT_EQ(page.columnSets(), QList<int>{2});
    choose(1, "<None>");
    EXPECT_EQ(column(1), repeatedTexts(9, "-"));

    ovk::ScenarioManager withoutUser;
    // The flag has to be set before resetData, which is the call that builds the list from it.
    withoutUser.includeUserSet = false;
    withoutUser.resetData();
    EXPECT_FALSE(withoutUser.selectorModel()->stringList().contains("User"));
}

// The material factors read "tan" followed by a Latin o with stroke, and "c_u" raw, where an
// engineer reads tan φ′ and cᵤ; a new translation of the page put the form's spellings back.
TEST_F(ScenarioManagerTest, RegressionTheMaterialFactorsReadInTheirSymbols) {
    // The untranslated pass comes first because retranslateUi changes the shared page; the second
    // pass then checks that the symbols survive it.
    for (const bool retranslated : {false, true}) {
        SCOPED_TRACE(retranslated ? "after a new translation" : "as built");
        if (retranslated)
            page.retranslateUi();
        const QTreeWidgetItem* materials = page.form().treeWidget->topLevelItem(0)->child(2);
        EXPECT_EQ(materials->text(0), "Material*");
        EXPECT_EQ(materials->child(0)->text(0), "c'");
        EXPECT_EQ(materials->child(1)->text(0), QString::fromUtf8("tan \u03C6\u2032"));
        EXPECT_EQ(materials->child(2)->text(0), QString::fromUtf8("c\u1D64"));
    }
}

TEST_F(ScenarioManagerTest, AFactorOfAnEditableSetIsStoredClampedToItsRange) {
    choose(1, "User");
    // One value inside the range, one above it and one on its lower edge: 150 is cut to 100, while
    // 0 is stored as it is.
    const struct {
        int factor;
        const char* typed;
        double stored;
    } cases[] = {{0, "1.35", 1.35}, {8, "150", 100.0}, {4, "0", 0.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(commit(1, c.factor, c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ(set("User").factors[static_cast<std::size_t>(c.factor)], c.stored) << c.typed;
    }
    // The cell is written back from the stored value, so it reads 100 and not the typed 150.
    EXPECT_EQ(page.factorItem(8)->text(1), "100");
}

TEST_F(ScenarioManagerTest, EditingABuiltInSetOffersACopyOfIt) {
    choose(1, "EC7 DA1/1");
    QString title, proposed, copyFrom;
    // The answer has to be in place before the edit, because a modal dialog blocks its caller
    // until it is closed. The lambda runs while the dialog is open and copies out what it shows,
    // as the dialog may be gone by the time the checks run.
    auto answered = ovktest::answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::NewDataSetDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        proposed = dialog->name();
        copyFrom = dialog->copyFromList()->currentText();
        dialog->nameEditor()->setText("Site");
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    // False means the delegate gave no editor: a locked set refuses the edit at once, and the
    // offer of a copy follows from the event loop.
    EXPECT_FALSE(commit(1, 0, "2"));
    QApplication::processEvents(); // the copy is offered once the edit has ended
    EXPECT_TRUE(*answered);
    EXPECT_EQ(title, "Create New Partial Factor Set");
    EXPECT_EQ(proposed, "New 1");
    EXPECT_EQ(copyFrom, "EC7 DA1/1");
    EXPECT_EQ(page.selector(1)->currentText(), "Site");
    EXPECT_FALSE(set("Site").locked);
    EXPECT_TRUE(set("Site").holdsEqualValues(set("EC7 DA1/1")));
    // A new set goes after the existing sets and directly before the first command.
    EXPECT_EQ(selectorTexts().indexOf("Site"), selectorTexts().indexOf("<New...>") - 1);
    // The same edit now succeeds because column 1 shows the unlocked copy. The built-in set keeps
    // 1.35, so the copy has values of its own.
    EXPECT_TRUE(commit(1, 0, "2"));
    EXPECT_DOUBLE_EQ(set("Site").factors[0], 2.0);
    EXPECT_DOUBLE_EQ(set("EC7 DA1/1").factors[0], 1.35);
}

TEST_F(ScenarioManagerTest, ANewSetRefusesATakenNameAndCancelRestoresTheSelector) {
    choose(1, "EC7 DA1/2");
    QStringList namesTried;
    QString copyFrom;
    auto answered = ovktest::answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::NewDataSetDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        copyFrom = dialog->copyFromList()->currentText();
        for (const char* name : {"Unity", "EC7 DA1/1"}) {
            dialog->nameEditor()->setText(name);
            dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
            // Records "1" while the dialog is still visible after OK, so each refused name adds
            // one "1" to the list.
            namesTried << QString::number(dialog->isVisible());
        }
        dialog->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    choose(1, "<New...>");
    EXPECT_TRUE(*answered);
    // Started from the command, the dialog proposes Unity as the source and not the set the column
    // showed; only an edit of a locked set proposes that set.
    EXPECT_EQ(copyFrom, "Unity");
    EXPECT_EQ(namesTried, (QStringList{"1", "1"})); // the dialog stayed open
    EXPECT_EQ(messages.boxes,
              repeatedTexts(2, "Another data set with the same name has been detected, please rename."));
    EXPECT_EQ(page.selector(1)->currentText(), "EC7 DA1/2");
    // The four built-in sets and "<None>", so nothing was added.
    EXPECT_EQ(page.sets().size(), 5u);
}

// A link row names a zone and one of its loads, or the zone's self weight: the zone, or its loads of
// that name that carry a force (as their zone selects them), are selected; other rows select
// nothing.
// Only a name another set bears is refused: an empty name is a name.
TEST_F(ScenarioManagerTest, ANewSetMayHaveAnEmptyName) {
    auto answered = ovktest::answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::NewDataSetDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->nameEditor()->setText("");
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    choose(1, "<New...>");
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join("\n").toStdString();
    ASSERT_EQ(page.sets().size(), 6u);
    // New sets are appended, so the last one is the new one. Qt compares a null and an empty
    // string as equal, so this holds for either.
    EXPECT_EQ(page.sets().back()->name, QString());
    EXPECT_FALSE(page.sets().back()->locked);
}

TEST_F(ScenarioManagerTest, ALinkRowSelectsTheNamedZoneOrItsLoadsThatCarryAForce) {
    auto* project = new eng::Project();
    app->setProject(project);
    kfx::shownProject().follow(project);
    auto* wall = new eng::Zone();
    project->parts.add(wall);
    wall->setName("Wall");
    // Apart from its name this load differs from the one called "Empty" only in the -10, which is
    // what gives it a force.
    auto* surcharge = new eng::AttachedLoad(wall, 0, -10, 0, 0, 0, 0, kfx::BaseLoad::Live);
    surcharge->setName("Surcharge");
    wall->load(surcharge);
    auto* empty = new eng::AttachedLoad(wall, 0, 0, 0, 0, 0, 0, kfx::BaseLoad::Live);
    empty->setName("Empty");
    wall->load(empty);
    // Builds a loose row as a link row looks, clicks it and returns the resulting selection. The
    // underline is the mark of a link row, so the same text without it is plain text.
    const auto pick = [this](const QString& text, bool underlined) {
        QTreeWidgetItem row(QStringList{text});
        QFont font = row.font(0);
        font.setUnderline(underlined);
        row.setFont(0, font);
        page.pickMode(&row, 0);
        return kfx::shownSelection().objects();
    };
    EXPECT_EQ(pick("Wall-selfweight", true), std::vector<kfx::Object*>{wall});
    // A load is selected through its zone; a load without a force is not.
    EXPECT_EQ(pick("Wall-Surcharge", true), std::vector<kfx::Object*>{wall});
    // The wall was still selected from the pick before, so an empty result shows that a link row
    // replaces the selection even when it finds nothing to select.
    EXPECT_TRUE(pick("Wall-Empty", true).empty());
    // A zone's name alone is no link: the row needs the part after the dash.
    EXPECT_TRUE(pick("Wall", true).empty());
    EXPECT_TRUE(pick("Cliff-selfweight", true).empty());
    kfx::shownSelection().select(wall);
    EXPECT_EQ(pick("Wall-Surcharge", false), std::vector<kfx::Object*>{wall}) << "no link row: nothing";
    // The shown selection is reached through a free function and is no part of the fixture, so it
    // is emptied here to keep no pointer to this test's zone.
    kfx::shownSelection().clear();
}

TEST_F(ScenarioManagerTest, MultipleScenariosKeepATrailingNoneColumn) {
    page.form().multipleScenariosRadioButton->setChecked(true);
    QTreeWidget* tree = page.form().treeWidget;
    // Three columns are the factor names, scenario 1 and the trailing "<None>". Each set chosen in
    // the trailing column adds a new one behind it.
    ASSERT_EQ(tree->columnCount(), 3);
    EXPECT_EQ(page.selector(2)->currentText(), "<None>");
    choose(2, "EC7 DA1/1");
    ASSERT_EQ(tree->columnCount(), 4);
    EXPECT_EQ(page.selector(3)->currentText(), "<None>");
    choose(3, "EC7 DA1/2");
    ASSERT_EQ(tree->columnCount(), 5);
    choose(3, "<None>"); // the last but one with three scenario columns: the trailing one goes
    EXPECT_EQ(tree->columnCount(), 4);
    // Column 1 was never chosen here, so its 1 is Unity, the set a fresh page starts with.
    EXPECT_EQ(page.columnSets(), (QList<int>{1, 2, 0}));

    // Deleting the first column moves the others left.
    choose(1, "<Delete...>");
    EXPECT_EQ(page.selectedSetNames(), (QStringList{"EC7 DA1/1", "<None>"}));
    EXPECT_EQ(page.columnSets(), (QList<int>{2, 0}));

    // Going back to a single scenario keeps the first column, here EC7 DA1/1 after the deletion,
    // and drops the rest.
    page.form().singleScenarioRadioButton->setChecked(true);
    EXPECT_EQ(tree->columnCount(), 2);
    EXPECT_EQ(page.columnSets(), QList<int>{2});
}

TEST_F(ScenarioManagerTest, EditingASharedUserSetAsksOnceAndNoEditsItEverywhere) {
    page.form().multipleScenariosRadioButton->setChecked(true);
    choose(1, "User");
    choose(2, "User");
    messages.answer = kfx::NoButtonAnswer;
    // Commit succeeds because the answer No lets the edit go on in the shared set. With Yes
    // further down no editor is given at all, so the question is asked when the editor is
    // requested and not when the value is stored.
    ASSERT_TRUE(commit(1, 1, "1.7"));
    EXPECT_EQ(messages.boxes,
              QStringList{"The partial factors you are editing are used in at least one other "
                          "scenario. Do you want to create and edit a new partial factor set?"});
    EXPECT_DOUBLE_EQ(set("User").factors[1], 1.7);
    // Column 2 shows the same set, so its cell must follow an edit made in column 1.
    EXPECT_EQ(page.factorItem(1)->text(2), "1.7");

    // Yes: the column's set becomes locked for the edit, which offers a copy instead.
    messages.answer = kfx::YesButton;
    auto answered = ovktest::answerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(commit(1, 1, "1.9"));
    QApplication::processEvents();
    EXPECT_TRUE(*answered);
    // Rejecting the copy drops the edit: the set keeps 1.7 from the first answer, and the column
    // stays on User.
    EXPECT_DOUBLE_EQ(set("User").factors[1], 1.7);
    EXPECT_EQ(page.selector(1)->currentText(), "User");
}

// Adds a temporary folder, removed with the fixture, so that files of one test are not seen by
// another.
class ScenarioFileTest : public ScenarioManagerTest {
protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    // Saves through the program's own file code, so these files are well formed and a failing
    // import is not the fault of the test data.
    void write(const char* name, const std::vector<eng::FactorSet>& sets) const {
        QString problem;
        ASSERT_TRUE(eng::factorSetFile::save(path(name), sets, problem));
    }
    QTemporaryDir folder;
};

TEST_F(ScenarioFileTest, ImportAddsOnlyWhatIsNewUnderAFreeName) {
    ASSERT_TRUE(page.exportSetsTo(path("all.csv")));
    // The return value says that the file could be read, not that anything was added: every set in
    // it equals one already present, so the import is true and the message reports none.
    ASSERT_TRUE(page.importSetsFrom(path("all.csv")));
    // takeLast removes the message, so the next check cannot pass on an old one.
    EXPECT_EQ(messages.boxes.takeLast(), "No dataset was imported.");

    // Both names are taken but the values differ, with 2 for 1.35 and 3 for 1 in the first factor,
    // so both sets count as new and are added under another name.
    write("changed.csv",
          {{"EC7 DA1/1", {2, 1.5, 1, 1, 0, 0, 1, 1, 1}}, {"User", {3, 1, 1, 1, 1, 1, 1, 1, 1}}});
    ASSERT_TRUE(page.importSetsFrom(path("changed.csv")));
    EXPECT_EQ(messages.boxes.takeLast(),
              "2 datasets were successfully imported. You may now access them from the dropdown list.");
    QStringList names = selectorTexts();
    // Positions 0 to 4 are "<None>" and the four built-in sets, so the imported ones start at 5.
    EXPECT_EQ(names.mid(5, 3), (QStringList{"EC7 DA1/1_modified1", "User_modified1", "<New...>"}));
    EXPECT_DOUBLE_EQ(set("User").factors[0], 1.0);
    EXPECT_DOUBLE_EQ(set("EC7 DA1/1_modified1").factors[0], 2.0);
    // The copy of a locked set's name does not bring its lock.
    EXPECT_FALSE(set("EC7 DA1/1_modified1").locked);

    // The sets are now matched by the "_modified1" copies, whose values they equal, so a repeated
    // import does not pile up duplicates.
    ASSERT_TRUE(page.importSetsFrom(path("changed.csv")));
    EXPECT_EQ(messages.boxes.takeLast(), "No dataset was imported.");
    // The value 4 matches neither the built-in 1.35 nor the 2 of "_modified1", so the next free
    // number, 2, is used.
    write("third.csv", {{"EC7 DA1/1", {4, 1.5, 1, 1, 0, 0, 1, 1, 1}}});
    ASSERT_TRUE(page.importSetsFrom(path("third.csv")));
    EXPECT_EQ(messages.boxes.takeLast(),
              "One dataset was successfully imported. You may now access it from the dropdown list.");
    EXPECT_TRUE(selectorTexts().contains("EC7 DA1/1_modified2"));
}

TEST_F(ScenarioFileTest, AMalformedFileImportsNothingAndSaysWhy) {
    QFile file(path("bad.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc\n");
    // Closing flushes the text to disk before the page opens the same file.
    file.close();
    EXPECT_FALSE(page.importSetsFrom(path("bad.csv")));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].contains("No dataset was imported.")) << messages.boxes[0].toStdString();
    EXPECT_EQ(page.sets().size(), 5u);
    // A failed export returns false and adds a message of its own, the second one here.
    EXPECT_FALSE(page.exportSetsTo(path("no/such/folder/x.csv")));
    EXPECT_EQ(messages.boxes.size(), 2);
}

TEST_F(ScenarioFileTest, ManageDeletesAndRenamesTheChosenUserSetsOnly) {
    // None of these names is taken as a whole, so they come in unchanged; "EC7" is free although
    // "EC7 DA1/1" exists.
    write("mine.csv", {{"EC7", {2, 1, 1, 1, 1, 1, 1, 1, 1}},
                       {"A", {3, 1, 1, 1, 1, 1, 1, 1, 1}},
                       {"B", {4, 1, 1, 1, 1, 1, 1, 1, 1}},
                       {"C", {5, 1, 1, 1, 1, 1, 1, 1, 1}}});
    ASSERT_TRUE(page.importSetsFrom(path("mine.csv")));
    page.form().multipleScenariosRadioButton->setChecked(true);
    choose(1, "C");
    choose(2, "EC7 DA1/1");
    auto answered = ovktest::answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::ManageDataSetDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        QListWidget* list = dialog->listWidget();
        // User, EC7, A, B, C: delete A and B, rename EC7.
        list->item(2)->setSelected(true);
        list->item(3)->setSelected(true);
        dialog->deleteSet();
        list->item(1)->setText("Site");
        dialog->applyChanges();
    });
    choose(1, "{Manage...}");
    EXPECT_TRUE(*answered);
    EXPECT_EQ(selectorTexts(),
              (QStringList{"<None>", "Unity", "EC7 DA1/1", "EC7 DA1/2", "User", "Site", "C", "<New...>",
                           "<Delete...>", "{Export...}", "{Import...}", "{Manage...}"}));
    // The rename of "EC7" leaves "EC7 DA1/1" alone, and column 1 is back on its set after the
    // command.
    EXPECT_EQ(page.selectedSetNames(), (QStringList{"C", "EC7 DA1/1", "<None>"}));
    // C stood at position 8, after "<None>", the four built-in sets, EC7, A and B. With A and B
    // gone it is at 6, so the column has to be moved along or it would point past its set.
    EXPECT_EQ(page.columnSets(), (QList<int>{6, 2, 0}));
    EXPECT_DOUBLE_EQ(set("C").factors[0], 5.0);
}

TEST(DataSetDialogs, NewProposesTheFirstFreeNumber) {
    ovk::NewDataSetDialog dialog({"Unity", "New 1", "New 2"}, nullptr, "New");
    EXPECT_EQ(dialog.name(), "New 3");
    // Names are compared with regard to case, and the result is the position in the list passed
    // in, so "New 2" is 2.
    EXPECT_EQ(dialog.findName("new 1"), -1);
    EXPECT_EQ(dialog.findName("New 2"), 2);
}

TEST(DataSetDialogs, DeleteKeepsSetsInUseAndNamesThem) {
    ovktest::RecordingMessenger messages;
    kfx::Application app;
    kfx::Application::setMessenger(&messages);
    // A and C are passed as the names in use and D separately, yet D is refused like them; only B
    // is free.
    ovk::ManageDataSetDialog dialog(nullptr, {"A", "B", "C", "D"}, {"A", "C"}, "D");
    for (int row : {0, 1, 2, 3})
        dialog.listWidget()->item(row)->setSelected(true);
    dialog.deleteSet();
    EXPECT_EQ(
        messages.boxes,
        QStringList{
            "The selected partial factor sets 'A', 'C', 'D' are currently in use and cannot be deleted!"});
    // A deleted set's row is hidden and stays in the list, so the rows after it keep their
    // numbers.
    EXPECT_TRUE(dialog.listWidget()->item(1)->isHidden());
    EXPECT_FALSE(dialog.listWidget()->item(0)->isHidden());
    // The earlier selection has to go first, or C and D would be named again and the singular
    // message would not appear.
    dialog.listWidget()->clearSelection();
    dialog.listWidget()->item(0)->setSelected(true);
    dialog.deleteSet();
    EXPECT_EQ(messages.boxes.last(),
              "The selected partial factor set 'A' is currently in use and cannot be deleted!");
    dialog.listWidget()->setCurrentItem(nullptr);
    dialog.renameSet(); // no current row: nothing
    // The messenger is a local of this test and must be released before it goes out of scope.
    kfx::Application::setMessenger(nullptr);
}

TEST(DataSetDialogs, RenameRefusesAnEmptyOrTakenName) {
    ovktest::RecordingMessenger messages;
    kfx::Application app;
    kfx::Application::setMessenger(&messages);
    ovk::RenameDataSetDialog dialog(nullptr, "Mine", {"Unity", "Other"});
    // Shown without exec, so the dialog does not block and applyChanges can be called directly.
    dialog.show();
    for (const char* name : {"", "Other", "Unity"}) {
        dialog.nameEditor()->setText(name);
        dialog.applyChanges();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << name;
    }
    // One message for each refused name. Unlike the dialog for a new set, this one refuses an
    // empty name too.
    EXPECT_EQ(messages.boxes.size(), 3);
    dialog.nameEditor()->setText("Better");
    dialog.applyChanges();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    kfx::Application::setMessenger(nullptr);
}

} // namespace
