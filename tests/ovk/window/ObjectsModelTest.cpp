// The explorer's objects list: grid positions, the drag payload that names objects by key and
// process, and drops that add each object once and nothing from elsewhere.

#include "ovk/ObjectsModel.h"
#include "WidgetTestSupport.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/object/List.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ShapeClasses.h"
#include "ovk/ObjectsViewer.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFontMetrics>
#include <QMimeData>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the objects model, and later a list view on top of it, over a project with seven active
// parts. A source model is given its container and object and then filled, which yields one row
// per part in the order of creation, so row i can be checked against parts[i]. Dragging goes from
// mimeData() of one model to dropMimeData() of another. Message boxes land in the recording
// messenger, where their texts are compared.
class ObjectsModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kfx::registerShapeClasses();
        kfx::Part::registerPrototypes();
    }
    void SetUp() override {
        // The messenger is in place before the application is created and is taken away only after
        // the application is gone.
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<kfx::Application>();
        project = new kfx::Project();
        app->setProject(project);
        for (int i = 0; i < 7; ++i) {
            auto* part = new kfx::Part();
            part->parent(project);
            part->activate();
            parts.push_back(part);
        }
    }
    void TearDown() override {
        // Reset while the application and its parts still exist, because tests leave parts
        // selected.
        kfx::shownSelection().reset();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    /// A payload of one record naming an object by key and process.
    static std::unique_ptr<QMimeData> payload(qint32 key, qint64 process) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // The order and the integer widths are the format: QDataStream writes no type tags for
        // these numbers, so a key written as 64 bits would shift everything read after it.
        stream << QPixmap() << QPoint(1, 1) << key << process;
        auto mime = std::make_unique<QMimeData>();
        mime->setData(ovk::ObjectsModel::mimeType(), bytes);
        return mime;
    }

    ovktest::RecordingMessenger messages;
    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    std::vector<kfx::Part*> parts;
};

TEST_F(ObjectsModelTest, RowsTakeGridPositionsInRowsOfSix) {
    ovk::ObjectsModel model;
    model.setContainer(project, {}, kfx::Part::buildId(), ovk::ObjectsModel::IconsView);
    model.setObject(project);
    model.fill();
    ASSERT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.data(model.index(0), Qt::UserRole + 1).toPoint(), QPoint(0, 0));
    EXPECT_EQ(model.data(model.index(5), Qt::UserRole + 1).toPoint(), QPoint(5, 0));
    // Row 5 ends the first line at (5, 0), and row 6 continues at (1, 1), with x counted from 1
    // there.
    EXPECT_EQ(model.data(model.index(6), Qt::UserRole + 1).toPoint(), QPoint(1, 1));
    EXPECT_EQ(model.objectAt(6), parts[6]);
}

TEST_F(ObjectsModelTest, ADropAddsEachObjectOfThisProgramOnce) {
    ovk::ObjectsModel source;
    source.setContainer(project, {}, kfx::Part::buildId(), ovk::ObjectsModel::IconsView);
    source.setObject(project);
    source.fill();
    // The caller owns what mimeData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> dragged(source.mimeData({source.index(2)}));

    ovk::ObjectsModel target;
    target.setCopyDropsAllowed(true);
    // The target was never filled, so its rows come from drops alone. The second, duplicate drop
    // also returns true; only the row count and the message tell the two apart.
    EXPECT_TRUE(target.dropMimeData(dragged.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_TRUE(target.dropMimeData(dragged.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    ASSERT_EQ(target.rowCount(), 1);
    EXPECT_EQ(target.objectAt(0), parts[2]);
    EXPECT_EQ(messages.boxes, QStringList{"Object already exists."});

    const qint64 here = QCoreApplication::applicationPid();
    // The first record pairs a real key with a wrong process number, so it fails on the process
    // alone; the other two have the right process and a key that names no part.
    const struct {
        const char* what;
        qint32 key;
        qint64 process;
    } foreign[] = {{"another process", parts[3]->key(), here + 1},
                   {"a made-up key", 999999, here},
                   {"no object", 0, here}};
    for (const auto& f : foreign) {
        EXPECT_TRUE(
            target.dropMimeData(payload(f.key, f.process).get(), Qt::CopyAction, -1, 0, QModelIndex()))
            << f.what;
        EXPECT_EQ(target.rowCount(), 1) << f.what;
    }
    // The payload is one a copy accepts, so the refusal is due to the move action.
    EXPECT_TRUE(target.dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    EXPECT_EQ(messages.boxes.last(), "Unable to move data.");
    EXPECT_EQ(target.rowCount(), 1);
}

TEST_F(ObjectsModelTest, ALockedProjectThatStaysLockedDragsNothing) {
    ovk::ObjectsModel source;
    source.setContainer(project, {}, kfx::Part::buildId(), ovk::ObjectsModel::IconsView);
    source.setObject(project);
    source.fill();
    project->setLocked(true);
    kfx::Project::askBeforeUnlocking() = true;
    messages.buttonAnswer = 2; // No
    std::unique_ptr<QMimeData> dragged(source.mimeData({source.index(0)}));
    // A payload object still comes back, but it carries nothing under the model's type.
    EXPECT_TRUE(dragged->data(ovk::ObjectsModel::mimeType()).isEmpty());
}

} // namespace

namespace {

/// An objects list that can be made to hold fewer rows than its views picked.
class ShrinkingObjectsModel : public ovk::ObjectsModel {
public:
    // A negative count passes the real one through; with rows at 2 the model reports two rows
    // while its seven objects stay stored.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return rows >= 0 ? rows : ovk::ObjectsModel::rowCount(parent);
    }
    int rows = -1;
};

TEST_F(ObjectsModelTest, APickTheGridNoLongerHoldsEndsTheWalkAndSaysSo) {
    const struct {
        int type;
        const char* says;
    } views[] = {{ovk::ObjectsViewer::IconsViewer, "can't select multi select"},
                 {ovk::ObjectsViewer::ThumbnailsViewer, "Cannot select 'multi select"},
                 {ovk::ObjectsViewer::DetailsViewer, nullptr}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.type);
        ShrinkingObjectsModel model;
        model.setContainer(project, {}, kfx::Part::buildId(), v.type);
        model.setObject(project);
        model.fill();
        ovk::ObjectsListView view(v.type, nullptr);
        view.setModel(&model);
        // The pick that falls out of range stands in the middle. With 2 rows left, row 1 is still
        // valid, so finding parts[1] unselected shows that the walk stopped at row 3 and did not
        // merely skip it.
        for (int row : {0, 3, 1})
            view.selectionModel()->select(model.index(row), QItemSelectionModel::Select);
        // Shrunk only after picking, so that the indexes were valid when selected.
        model.rows = 2;
        messages.boxes.clear();
        view.selectObjects();
        kfx::Selection& selection = kfx::shownSelection();
        EXPECT_TRUE(selection.contains(parts[0]));
        // The details view has no message to expect and takes all three picks, row 3 included.
        EXPECT_EQ(selection.contains(parts[3]), v.says == nullptr);
        EXPECT_EQ(selection.contains(parts[1]), v.says == nullptr);
        EXPECT_EQ(messages.boxes, v.says ? QStringList{v.says} : QStringList());
        view.setModel(nullptr);
        // The selection is shared by the passes, so it is emptied before the next view type.
        selection.clear();
    }
}

// The icons of the materials dock kept a 60-pixel cell whatever the names, so a long word ran
// over both edges ("Veightles:" for "Weightless") and a long name lost its last line. The cell
// widens to the longest word and deepens to the most lines a name wraps to.
TEST_F(ObjectsModelTest, RegressionIconNamesFitTheirCell) {
    parts[0]->setName("Weightless cohesive soil");
    parts[1]->setName("Footing Soil-Footing Interface (Rigid)");
    ovk::ObjectsModel model;
    model.setContainer(project, {}, kfx::Part::buildId(), ovk::ObjectsViewer::IconsViewer);
    model.setObject(project);
    model.fill();
    ovk::ObjectsListView view(ovk::ObjectsViewer::IconsViewer, nullptr);
    view.setModel(&model);
    const QFontMetrics metrics(view.font());
    const QSize cell = view.gridSize();
    EXPECT_GT(cell.width(), metrics.horizontalAdvance("Soil-Footing"));
    EXPECT_GT(cell.width(), metrics.horizontalAdvance("Weightless"));
    // Measures the name wrapped at 6 pixels less than the cell's width; the height of 10000 is
    // just room enough for any number of lines.
    const QRect text =
        metrics.boundingRect(QRect(0, 0, cell.width() - 6, 10000), Qt::AlignHCenter | Qt::TextWordWrap,
                             "Footing Soil-Footing Interface (Rigid)");
    EXPECT_GE(cell.height(), view.iconSize().height() + text.height()) << "every line of the longest name";
    // Short names keep the first cell.
    ovk::ObjectsModel few;
    // All seven are renamed, since a single long name would keep the cell large.
    for (kfx::Part* part : parts)
        part->setName("Clay");
    few.setContainer(project, {}, kfx::Part::buildId(), ovk::ObjectsViewer::IconsViewer);
    few.setObject(project);
    few.fill();
    // The same view takes the second model, so the cell must also shrink back and not only grow.
    view.setModel(&few);
    EXPECT_EQ(view.gridSize(), QSize(60, 100));
    // This model is declared after the view and so destroyed before it; the view lets go of it
    // first.
    view.setModel(nullptr);
}

} // namespace
