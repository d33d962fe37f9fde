// The material list and explorer: editable materials before library ones, grid positions in
// rows of six, a zone's list that changes the zone, and the explorer's commands: refused and
// undoable deletion, duplication, and the material file written and read back with every
// failure reported.

#include "DialogFixture.h"

#include "in2d/gui/MaterialExplorer.h"
#include "lo/PhysicalDefinition.h"
#include "lo/gui/PhysicalDefinitionViewer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>

namespace {

/// The explorer with the file it is told to use in place of the file dialog.
class FileExplorer : public in2d::MaterialExplorer {
public:
    FileExplorer() : in2d::MaterialExplorer(nullptr, ovk::ObjectsViewer::IconsViewer, "Materials", 1) {}
    QString file;

protected:
    // Both arguments and the caller are ignored: whatever a test last put in `file` serves the
    // next export and the next import, so no modal dialog blocks the run.
    QString chooseFile(const QString&, bool, const QString&) override { return file; }
};

// Fixture around the project that PlaneDialogTest supplies. Its helpers make library materials,
// select rows by name and read the project's list back, so a test can compare what the explorer
// shows with what the project holds.
class MaterialExplorerTest : public dialogtest::PlaneDialogTest {
protected:
    // Read-only is the one difference from a plain soil(); the list's order and the deletion check
    // both go by that flag.
    static in2d::PhysicalDefinition* library(const QString& name) {
        in2d::PhysicalDefinition* d = soil(name);
        d->setReadOnly(true);
        return d;
    }
    /// The project's own materials (the water regimes left out).
    static QStringList names(lo::PhysicalDefinitionModel& model) {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.objectAt(row)->name();
        return out;
    }
    // Selects the rows whose names are in the given list. A name that matches no row is passed
    // over silently, and a failed ASSERT leaves this helper but not the calling test.
    static void select(FileExplorer& explorer, const QStringList& which) {
        ovk::ObjectsModel* model = explorer.objectsViewer()->objectsModel();
        QItemSelectionModel* selection = explorer.objectsViewer()->selectionModel();
        ASSERT_TRUE(model && selection);
        // Without this a second call in the same test would add to the earlier selection, for
        // example Library would stay selected when Mine is deleted.
        selection->clear();
        for (int row = 0; row < model->rowCount(); ++row)
            if (which.contains(model->objectAt(row)->name()))
                selection->select(model->index(row, 0), QItemSelectionModel::Select);
    }
    // Reads the project rather than a model, so it shows whether a command really changed the
    // project. The order is that of the project's list, and water entries are skipped.
    static QStringList materialNames() {
        QStringList out;
        for (eng::PhysicalDefinition* d : project()->defaultPhysicalDefinitions().elements())
            if (!d->isWater())
                out << d->name();
        return out;
    }
    // Builds an explorer over the project's materials. The fixture keeps ownership, and a second
    // call in one test destroys the first explorer, so the earlier pointer must not be used after
    // it.
    FileExplorer* explorer() {
        explorer_ = std::make_unique<FileExplorer>();
        explorer_->initialize({in2d::PhysicalDefinition::buildId()}, in2d::PhysicalDefinition::buildId(), nullptr);
        explorer_->update();
        return explorer_.get();
    }
    std::unique_ptr<FileExplorer> explorer_;
};

// Library and editable materials are created alternately, so B, D, A, C shows two things: the
// editable ones move to the front, and within each group the order of creation stays.
TEST_F(MaterialExplorerTest, EditableMaterialsComeFirstInRowsOfSix) {
    library("A");
    soil("B");
    library("C");
    soil("D");
    lo::PhysicalDefinitionModel model;
    model.setContainer(project(), {}, in2d::PhysicalDefinition::buildId(), ovk::ObjectsModel::IconsView);
    model.fill();
    EXPECT_EQ(names(model), (QStringList{"B", "D", "A", "C"}));
    // Three more editable materials make seven, one more than a row of six holds.
    for (const char* more : {"E", "F", "G"})
        soil(more);
    // A second fill() has to replace the four rows of the first; appending would give 11 rows
    // instead of 7.
    model.fill();
    ASSERT_EQ(model.rowCount(), 7);
    // The grid position is served as a point under the first role after Qt::UserRole, with the
    // column in x and the line in y.
    const auto position = [&model](int row) { return model.data(model.index(row, 0), Qt::UserRole + 1).toPoint(); };
    EXPECT_EQ(position(5), QPoint(5, 0));
    EXPECT_EQ(position(6), QPoint(1, 1));

    lo::PhysicalDefinitionModel elsewhere;
    // A material is neither a project nor a zone. setContainer() accepts it, and the mistake
    // surfaces as an exception when the definitions are asked for, not as an empty list.
    elsewhere.setContainer(project()->defaultPhysicalDefinitions().at(0), {}, kfx::Id::any(), 1);
    EXPECT_THROW(elsewhere.definitions(kfx::Id::any()), kfx::Exception);
}

TEST_F(MaterialExplorerTest, AZonesListGivesTheZoneExactlyItsItems) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::PhysicalDefinition* clay = soil("Clay");
    in2d::PhysicalDefinition* sand = soil("Sand");
    solid->addPhysicalDefinition(clay);
    solid->addPhysicalDefinition(sand);
    lo::PhysicalDefinitionModel model;
    model.setContainer(solid, {}, in2d::PhysicalDefinition::buildId(), ovk::ObjectsModel::IconsView);
    model.fill();
    EXPECT_EQ(names(model), (QStringList{"Clay", "Sand"}));
    // With a zone as container, removing rows takes the materials off the zone. They stay in the
    // project, as the last check of this test shows.
    model.removeRows(0, 2);
    EXPECT_TRUE(solid->materials().empty());

    // The project's list changes only the list.
    lo::PhysicalDefinitionModel all;
    all.setContainer(project(), {}, in2d::PhysicalDefinition::buildId(), ovk::ObjectsModel::IconsView);
    all.fill();
    all.removeRows(0, 1);
    EXPECT_EQ(materialNames(), (QStringList{"Clay", "Sand"}));
}

TEST_F(MaterialExplorerTest, LibraryMaterialsCannotBeDeletedOthersGoInOneUndoStep) {
    library("Library");
    soil("Mine");
    soil("Other");
    FileExplorer* list = explorer();
    // One library material in the selection refuses the whole command, so Mine survives although
    // it could be deleted on its own.
    select(*list, {"Library", "Mine"});
    EXPECT_FALSE(list->menuActions().contains(list->removeAction()));
    // The menu no longer offers the action, but the command can still be called directly, so it
    // has to check for itself and report the refusal.
    list->removePhysicalDefinition();
    EXPECT_EQ(messages.boxes, QStringList{"Cannot remove default materials."});
    EXPECT_EQ(materialNames(), (QStringList{"Library", "Mine", "Other"}));

    messages.boxes.clear();
    // Queued answer to the confirmation that the next deletion asks for.
    messages.answers = {kfx::YesButton};
    // The count before the command doubles as the index of the step it adds, which is how the
    // step's text is read below.
    const int before = undo().undoCount();
    select(*list, {"Mine"});
    EXPECT_TRUE(list->menuActions().contains(list->removeAction()));
    list->removePhysicalDefinition();
    EXPECT_EQ(messages.boxes, QStringList{"Are you sure you want to delete the material: Mine"});
    EXPECT_EQ(materialNames(), (QStringList{"Library", "Other"}));
    ASSERT_EQ(undo().undoCount(), before + 1);
    EXPECT_EQ(undo().undoText(before).toQString(), "Delete material");

    // Duplicating is allowed for a library material. The copy goes to the end of the list and is
    // editable, so the read-only flag must not be carried over.
    select(*list, {"Library"});
    list->duplicatePhysicalDefinition();
    EXPECT_EQ(materialNames(), (QStringList{"Library", "Other", "Copy of Library"}));
    auto* copy = dynamic_cast<lo::PhysicalDefinition*>(project()->defaultPhysicalDefinitions().elements().back());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isReadOnly());
}

TEST_F(MaterialExplorerTest, AFileReadBackIntoItsProjectImportsNothingAndFailuresAreReported) {
    soil("Clay", 5, 25);
    FileExplorer* list = explorer();
    list->file = QDir(folder.path()).filePath("materials.csv");
    list->exportObjects();
    ASSERT_TRUE(QFile::exists(list->file));
    EXPECT_TRUE(messages.boxes.isEmpty());

    const int before = undo().undoCount();
    // The file holds the same Clay as the project, so nothing is brought in: the user is told 0,
    // and no empty undo step is left behind.
    list->importObjects();
    EXPECT_EQ(messages.boxes.last(), "0 material(s) imported from file materials.csv into the Materials Explorer.");
    EXPECT_EQ(undo().undoCount(), before);

    // A file with a changed value comes in under a new name, as one undo step.
    QFile file(list->file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The newline and the comma tie the match to the first field of a line, so the same letters
    // elsewhere in the file stay as they are.
    text.replace("\nClay,", "\nSilt,");
    list->file = QDir(folder.path()).filePath("silt.csv");
    QFile silt(list->file);
    ASSERT_TRUE(silt.open(QIODevice::WriteOnly));
    silt.write(text.toUtf8());
    // Closing writes out the buffered text; the import opens the file by its path and would
    // otherwise find it incomplete.
    silt.close();
    list->importObjects();
    EXPECT_EQ(messages.boxes.last(), "1 material(s) imported from file silt.csv into the Materials Explorer.");
    EXPECT_EQ(materialNames(), (QStringList{"Clay", "Silt"}));
    // Still measured from the count taken before the first import, so this also confirms that the
    // import of 0 materials added no step.
    ASSERT_EQ(undo().undoCount(), before + 1);
    EXPECT_EQ(undo().undoText(before).toQString(), "Import materials");

    // Files that cannot be read or written are reported.
    messages.boxes.clear();
    list->file = QDir(folder.path()).filePath("missing.csv");
    list->importObjects();
    ASSERT_EQ(messages.boxes.size(), 1);
    // Just the opening of the message is compared, which leaves its ending free to vary.
    EXPECT_TRUE(messages.boxes[0].startsWith("No materials were imported: the file missing.csv could not be read"));
    // The folder in this path is never created, so opening the file for writing fails. The message
    // names out.csv without its folder.
    list->file = QDir(folder.path()).filePath("no folder/out.csv");
    list->exportObjects();
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_TRUE(messages.boxes[1].startsWith("The materials could not be exported: the file out.csv could not be written"));
}

} // namespace
