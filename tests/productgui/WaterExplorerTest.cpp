// The water regime explorer with a product project: its list, and the CSV exchange through files
// (an import is one undo step; a file that cannot be opened, a malformed file or an unwritable
// target is reported and changes nothing).

#include "DialogFixture.h"

#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfxcore/Color.h"
#include "ovk/ObjectsModel.h"
#include "product/gui/WaterExplorer.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLocale>
#include <QTextStream>

namespace {

class WaterExplorerTest : public productguitest::ProductDialogTest {
protected:
    // The default locale is shared by the whole process. Resetting it here, and not at the end of
    // the test that changes it, also covers a test that stops early at a failed assertion.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        ProductDialogTest::TearDown();
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // The temporary stream flushes as it is destroyed at the end of its statement, before the file
    // closes. A failed open ends only this helper, not the test that called it.
    void write(const QString& file, const QString& text) const {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&out) << text;
    }
    void addPressure(const QString& name, double kPa) {
        auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
        regime->setName(name);
        regime->setConstantPressure(kPa);
        auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
        // This colour is the 10_20_30 that the export test looks for in the file.
        entry->setColor(std::make_unique<kfx::Color>(10, 20, 30, 255));
        project->addDefaultPhysicalDefinition(entry);
    }
    // Updates the explorer first, so that regimes added or imported since the last call are in the
    // list. The names come in row order; without a model the list is empty.
    static QStringList listed(vireo::WaterExplorer& explorer) {
        explorer.update();
        QStringList names;
        ovk::ObjectsModel* model = explorer.objectsViewer()->objectsModel();
        for (int row = 0; model && row < model->rowCount(); ++row)
            names << model->objectAt(row)->name();
        return names;
    }
    // Gives -1 both when no regime has this name and when the regime is of another kind. The tests
    // use pressures of 0 or more, so a negative result can stand for an absent regime.
    static double pressureOf(const QString& name) {
        auto* entry = in2d::WaterPhysicalDefinition::findByName(*current(), name);
        auto* regime =
            entry ? dynamic_cast<in2d::WaterObjectConstantPressure*>(entry->waterObject()) : nullptr;
        return regime ? regime->constantPressure() : -1.0;
    }
};

TEST_F(WaterExplorerTest, ListsTheRegimesOnly) {
    addPressure("Artesian", 12.5);
    vireo::WaterExplorer explorer;
    // The user's regimes first, then the library's, as the material list shows them.
    EXPECT_EQ(listed(explorer), (QStringList{"Artesian", "Zero Pore Pressure", "Aquiclude"}));
}

// Duplicate on a regime made a nameless "Dry" regime (the copy of the base definition, which
// knows only materials), saved with the project.
TEST_F(WaterExplorerTest, RegressionDuplicateOfARegimeIsACopyOfItsKindAndValues) {
    addPressure("Artesian", 12.5);
    vireo::WaterExplorer explorer;
    // The cases run in order on one project: Artesian is duplicated twice, and the second copy is
    // numbered because the first already has the plain name.
    const struct {
        const char* source;
        const char* copy;
        const char* kind;
    } cases[] = {{"Zero Pore Pressure", "Copy of Zero Pore Pressure", "Constant Pressure"},
                 {"Aquiclude", "Copy of Aquiclude", "Aquiclude"},
                 {"Artesian", "Copy of Artesian", "Constant Pressure"},
                 {"Artesian", "Copy (2) of Artesian", "Constant Pressure"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        // Called for its update alone: the rows must include the copies made in earlier passes
        // before one is picked.
        listed(explorer);
        ovk::ObjectsModel* model = explorer.objectsViewer()->objectsModel();
        QItemSelectionModel* selection = explorer.objectsViewer()->selectionModel();
        ASSERT_TRUE(model && selection);
        // Without this the regime selected in the previous pass could be duplicated again with the
        // new one.
        selection->clear();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->objectAt(row)->name() == QLatin1String(c.source))
                selection->select(model->index(row, 0), QItemSelectionModel::Select);
        explorer.duplicateAction()->trigger();
        const auto* source = in2d::WaterPhysicalDefinition::findByName(*current(), c.source);
        const auto* copy = in2d::WaterPhysicalDefinition::findByName(*current(), c.copy);
        ASSERT_TRUE(source && copy) << listed(explorer).join(", ").toStdString();
        EXPECT_EQ(copy->waterTypeText(), c.kind);
        EXPECT_FALSE(copy->isReadOnly()) << "a duplicate is the user's to edit";
        ASSERT_TRUE(source->color() && copy->color());
        EXPECT_EQ(copy->color()->red(), source->color()->red());
        EXPECT_EQ(copy->color()->green(), source->color()->green());
        // For Aquiclude both sides are -1, as it is no constant pressure; its kind is checked by
        // the type text above.
        EXPECT_EQ(pressureOf(c.copy), pressureOf(c.source));
        EXPECT_TRUE(listed(explorer).contains(c.copy));
    }
    for (const QString& name : listed(explorer))
        EXPECT_FALSE(name.isEmpty()) << "no nameless regime";
}

TEST_F(WaterExplorerTest, AnExportReadsBackInTheCLocaleAsOneUndoStepAndASecondImportAddsNothing) {
    // A decimal comma in the user's locale must not reach the file.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    addPressure("Artesian", 12.5);
    vireo::WaterExplorer explorer;
    const QString file = path("regimes.csv");
    ASSERT_TRUE(explorer.exportFile(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(written.readAll());
    // Under the German default locale the number would be 12,5, and its comma would split the
    // value into two CSV fields.
    EXPECT_TRUE(text.contains("Artesian,Constant Pressure,10_20_30,12.5")) << text.toStdString();

    // Run by hand to get a project without Artesian, so the import has something to add. The
    // exported file outlives the change, and the default locale is back to C for the import.
    TearDown();
    SetUp();
    vireo::WaterExplorer fresh;
    EXPECT_EQ(fresh.importFile(file), 1); // the two default regimes are present already
    EXPECT_DOUBLE_EQ(pressureOf("Artesian"), 12.5);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(lastUndoText(), "Import water regimes");
    EXPECT_EQ(messages.boxes.last(),
              "1 water regime(s) imported from file regimes.csv into the Water Regimes Explorer.");
    EXPECT_TRUE(listed(fresh).contains("Artesian"));

    // Now that Artesian is present, the same file adds nothing, and an import that adds nothing
    // must not leave an empty undo step.
    EXPECT_EQ(fresh.importFile(file), 0);
    EXPECT_EQ(undoSteps(), 1);
    // The one step takes the imported regime out again, so the lookup falls back to -1.
    kfx::shownHistory().undo();
    EXPECT_LT(pressureOf("Artesian"), 0.0);
}

TEST_F(WaterExplorerTest, AFileThatCannotBeReadOrWrittenIsReportedAndChangesNothing) {
    const unsigned before = project->defaultPhysicalDefinitions().count();
    // In the second case the valid row Good comes before the bad one and must still not be
    // imported: a file is taken whole or not at all. The third has a banner but no line of column
    // names after it.
    const struct {
        const char* text; // null: no file at all
        const char* reason;
    } cases[] = {
        {nullptr, "could not be read"},
        {"banner\nName,Type,Color,Pressure\nGood,Constant Pressure,1_2_3,5\nOdd,Quicksand,1_2_3,5\n",
         "unknown water regime type \"Quicksand\""},
        {"banner\nGood,Constant Pressure,1_2_3,5\n", "without a header line"},
    };
    vireo::WaterExplorer explorer;
    for (const auto& c : cases) {
        messages.boxes.clear();
        const QString file = path("import.csv");
        // A file left from an earlier pass would defeat the case that needs none.
        QFile::remove(file);
        if (c.text)
            write(file, QString::fromLatin1(c.text));
        EXPECT_EQ(explorer.importFile(file), 0) << c.reason;
        ASSERT_EQ(messages.boxes.size(), 1) << c.reason;
        EXPECT_TRUE(messages.boxes.last().contains(c.reason)) << messages.boxes.last().toStdString();
        EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before) << c.reason;
        EXPECT_LT(pressureOf("Good"), 0.0);
        EXPECT_EQ(undoSteps(), 0);
    }

    // An export into a folder that does not exist says so.
    messages.boxes.clear();
    // The export does not create the missing folder; it fails with one message.
    EXPECT_FALSE(explorer.exportFile(path("missing/regimes.csv")));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes.last().contains("could not be written"));
}

TEST_F(WaterExplorerTest, AFailedExportLeavesTheFileThatWasThere) {
    const QString file = path("kept.csv");
    write(file, "what was there\n");
    QFile(file).setPermissions(QFileDevice::ReadOwner);
    // The folder is closed to writing as well, because a read-only file can still be replaced by
    // renaming another over it where its folder is writable. The execute right stays, since
    // without it the file could not be reached.
    QFile(folder.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    vireo::WaterExplorer explorer;
    const bool written = explorer.exportFile(file);
    // Given back before any check can leave the test, so that the folder can be cleaned up
    // whatever the outcome.
    QFile(folder.path())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (written)
        GTEST_SKIP() << "the folder stays writable for this user (running as root)";
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly | QIODevice::Text));
    // The old content must be whole: a failed export may neither empty the file nor leave part of
    // the new text in it.
    EXPECT_EQ(kept.readAll(), "what was there\n");
}

} // namespace
