// The coordinate table and the geometry editor: block copy and paste, exact numbers, a paste
// with a word refused whole, and Apply moving a line's end as one undo step.

#include "WidgetTestSupport.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/ShownProject.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/model/Region.h"
#include "kfx/object/List.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfx/shapes/StraightLine.h"
#include "ovk/GeometryEditor.h"
#include "ovk/TableView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TableViewClipboard, ABlockCopiesEveryCellFollowedByATabAndPastesLineByLine) {
    QStandardItemModel model(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(r).arg(c)));
    ovk::TableView view;
    view.setModel(&model);
    // Two cells in different rows and columns copy the whole rectangle between them.
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    view.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "00\t01\t\n10\t11\t");

    QApplication::clipboard()->setText("a\tb\nc\td\ne\tf\ng\th");
    view.selectionModel()->clearSelection();
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    view.paste();
    EXPECT_EQ(model.item(1, 1)->text(), "a");
    EXPECT_EQ(model.item(2, 2)->text(), "d");
    EXPECT_EQ(model.rowCount(), 3); // lines beyond the model are ignored
    view.setPasteGrows(true);
    view.paste();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.item(4, 1)->text(), "g");
}

class GeometryEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kfx::registerShapeClasses();
        kfx::Part::registerPrototypes();
    }
    void SetUp() override {
        session = std::make_unique<ovktest::UndoSession>(&messages);
        ASSERT_TRUE(session->isValid());
        kfx::Application* app = session->app();
        auto* part = new kfx::Part();
        part->parent(app->project());
        part->activate();
        start = new kfx::Point(0, 0, 0);
        end = new kfx::Point(2, 1, 0);
        part->addShape(start);
        part->addShape(end);
        line = new kfx::StraightLine(start, end);
        part->addShape(line);
        endKey = end->key();
        editor = std::make_unique<ovk::GeometryEditor>(nullptr);
        editor->createModel();
    }
    void TearDown() override {
        editor.reset();
        session.reset();
    }
    void selectLine() {
        kfx::shownSelection().clear();
        kfx::shownSelection().select(line);
        editor->updateSelection();
    }
    double cell(int row, int column) const {
        return editor->tableModel()->data(editor->tableModel()->index(row, column)).toDouble();
    }
    kfx::Point* endPoint() const {
        return dynamic_cast<kfx::Point*>(session->app()->project()->objectOfKey(endKey));
    }

    ovktest::RecordingMessenger messages;
    std::unique_ptr<ovktest::UndoSession> session;
    kfx::Point* start = nullptr;
    kfx::Point* end = nullptr;
    kfx::StraightLine* line = nullptr;
    int endKey = 0;
    std::unique_ptr<ovk::GeometryEditor> editor;
};

TEST_F(GeometryEditorTest, PastedCoordinatesAreStoredExactlyAndAWordRefusesThePaste) {
    selectLine();
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    ovk::GeometryEditorTableView* view = editor->tableView();
    const struct {
        const char* text;
        bool pasted;
        double x0, y0, x1;
    } cases[] = {
        {"123456.78\t5432101.25", true, 123456.78, 5432101.25, 2},
        {"1\t\t2\n3\t4\n", true, 1, 2, 3}, // a run of tabs is one separator; the empty last line is no row
        {"abc\t1", false, 1, 2, 3},
        {"5\t6\n7\tx", false, 1, 2, 3},
    };
    for (const auto& c : cases) {
        messages.boxes.clear();
        // The paste starts at the selected cell (and clears the selection).
        view->setCurrentIndex(editor->tableModel()->index(0, 0));
        view->selectionModel()->select(editor->tableModel()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(view->pasteText(c.text), c.pasted) << c.text;
        EXPECT_DOUBLE_EQ(cell(0, 0), c.x0) << c.text;
        EXPECT_DOUBLE_EQ(cell(0, 1), c.y0) << c.text;
        EXPECT_DOUBLE_EQ(cell(1, 0), c.x1) << c.text;
        EXPECT_EQ(messages.boxes.size(), c.pasted ? 0 : 1) << c.text;
    }
    // The points move only when applied.
    EXPECT_DOUBLE_EQ(start->x(), 0.0);
    EXPECT_TRUE(editor->applyButton()->isEnabled());

    view->selectAll();
    EXPECT_EQ(view->selectedBlockText(), "1\t2\n3\t4\n");
    view->setColumnHidden(0, true);
    view->selectAll();
    EXPECT_EQ(view->selectedBlockText(), "2\n4\n");
}

// The block starts at the top left of the selection, and an empty field keeps its column.
TEST_F(GeometryEditorTest, APasteStartsAtTheSelectionsTopLeftAndAnEmptyFieldKeepsItsColumn) {
    selectLine();
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    ovk::GeometryEditorTableView* view = editor->tableView();
    view->setCurrentIndex(editor->tableModel()->index(1, 1));
    view->selectionModel()->select(editor->tableModel()->index(1, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(view->pasteText("7\t8\n"));
    EXPECT_DOUBLE_EQ(cell(1, 0), 7.0);
    EXPECT_DOUBLE_EQ(cell(1, 1), 8.0);
    EXPECT_DOUBLE_EQ(cell(0, 0), 0.0);

    view->setCurrentIndex(editor->tableModel()->index(0, 0));
    view->selectionModel()->select(editor->tableModel()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(view->pasteText("\t9\n"));
    EXPECT_DOUBLE_EQ(cell(0, 0), 0.0) << "the empty field leaves x";
    EXPECT_DOUBLE_EQ(cell(0, 1), 9.0) << "and the number goes to y";
}

// Committing a cell without changing its value still counts for Apply when the cell's five-decimal
// text differs from the number's own text (2.50000 and 2.5); the value stays exactly as typed.
TEST_F(GeometryEditorTest, CommittingAnUnchangedCellEnablesApplyWhenItsTextDiffers) {
    selectLine();
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    for (const double x : {2.5, 2.12345}) {
        const QModelIndex at = editor->tableModel()->index(1, 0);
        editor->tableModel()->setData(at, x, Qt::EditRole);
        ASSERT_DOUBLE_EQ(cell(1, 0), x);
        QLineEdit typed;
        editor->tableView()->itemDelegate()->setEditorData(&typed, at);
        EXPECT_EQ(typed.text(), QLocale().toString(x, 'f', 5));
        editor->applyButton()->setEnabled(false);
        editor->tableView()->itemDelegate()->setModelData(&typed, editor->tableModel(), at);
        EXPECT_EQ(editor->applyButton()->isEnabled(), x == 2.5) << x;
        EXPECT_DOUBLE_EQ(cell(1, 0), x);
    }
}

TEST_F(GeometryEditorTest, ApplyingALinesSecondRowMovesItsEndAsOneUndoStep) {
    selectLine();
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(cell(1, 0), 2.0);
    EXPECT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(1, 1), QStringLiteral("3.5")));
    EXPECT_FALSE(editor->tableModel()->setData(editor->tableModel()->index(1, 1), QStringLiteral("abc")));
    EXPECT_TRUE(editor->applyButton()->isEnabled());
    editor->applyData();
    EXPECT_FALSE(editor->applyButton()->isEnabled());
    EXPECT_DOUBLE_EQ(end->y(), 3.5);
    EXPECT_DOUBLE_EQ(start->y(), 0.0);
    kfx::ActionsStack& stack = kfx::shownHistory();
    ASSERT_EQ(stack.undoCount(), 1);
    EXPECT_EQ(stack.undoText(0).toQString(), "Edit Coordinates");
    stack.undo();
    ASSERT_NE(endPoint(), nullptr);
    EXPECT_DOUBLE_EQ(endPoint()->y(), 1.0);
}

// Moving a line's end moved the other line drawn to that point too, without a word: the output
// names every line that moved with the edited points, and none when nothing else shares them.
TEST_F(GeometryEditorTest, RegressionAnEditedEndSharedByAnotherLineNamesTheLineThatMovedWithIt) {
    auto* part = dynamic_cast<kfx::Part*>(line->parent());
    ASSERT_NE(part, nullptr);
    auto* far = new kfx::Point(4, 0, 0);
    part->addShape(far);
    auto* neighbour = new kfx::StraightLine(end, far);
    part->addShape(neighbour);
    const QString said =
        QStringLiteral("The edited points are shared: %1 moved with them.").arg(neighbour->shownName());
    selectLine();
    ASSERT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(0, 1), QStringLiteral("0.5")));
    editor->applyData();
    EXPECT_DOUBLE_EQ(start->y(), 0.5);
    EXPECT_FALSE(session->app()->outputText().contains(said)) << "the start is the line's alone";

    selectLine();
    ASSERT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(1, 1), QStringLiteral("2")));
    editor->applyData();
    EXPECT_DOUBLE_EQ(end->y(), 2.0);
    EXPECT_DOUBLE_EQ(neighbour->definingPoints()[0]->y(), 2.0);
    EXPECT_TRUE(session->app()->outputText().contains(said)) << session->app()->outputText().toStdString();
}

// Typed ends of a construction line are taken to the border of the enlarged model box again, so
// that the line still spans the model: the box x 0..2, y 0..1 widened to the typed ends at x -0.2
// and 2.2, with margins of a tenth of the model's box.
TEST_F(GeometryEditorTest, AConstructionLinesTypedEndsSpanTheModelAgain) {
    auto* construction = new kfx::ConstructionLine(session->app()->project(), geometry::Point(0, 0.5, 0),
                                                   geometry::Point(1, 0.5, 0), true);
    ASSERT_DOUBLE_EQ(construction->firstX(), -0.2);
    ASSERT_DOUBLE_EQ(construction->lastX(), 2.2);
    kfx::shownSelection().clear();
    kfx::shownSelection().select(construction);
    editor->updateSelection();
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    EXPECT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(0, 1), QStringLiteral("0.8")));
    EXPECT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(1, 1), QStringLiteral("0.8")));
    editor->applyData();
    EXPECT_DOUBLE_EQ(construction->firstY(), 0.8);
    EXPECT_DOUBLE_EQ(construction->lastY(), 0.8);
    EXPECT_DOUBLE_EQ(construction->firstX(), -0.4);
    EXPECT_DOUBLE_EQ(construction->lastX(), 2.4);
}

TEST_F(GeometryEditorTest, ACornerMovedIntoAnotherSolidIsRefusedAndEveryPointStays) {
    // Two unit squares apart, made as the viewer makes solids; overlaps are not allowed.
    kfx::GeometryManager& manager = kfx::Application::instance()->project()->geometryManager();
    manager.setOverlapsAllowed(false);
    auto* part = dynamic_cast<kfx::Part*>(line->parent());
    ASSERT_NE(part, nullptr);
    const auto square = [&](double x0) {
        std::vector<kfx::Point*> corners;
        for (auto [x, y] :
             std::vector<std::pair<double, double>>{{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}}) {
            kfx::Point* p = manager.findOrCreatePoint(x, y, 0);
            if (!p->parent())
                part->addShape(p);
            corners.push_back(p);
        }
        kfx::Polygon* polygon = manager.createPolygon(corners);
        kfx::GeometryManager::placeInPart(polygon, part);
        return polygon;
    };
    kfx::Polygon* moved = square(10);
    square(12);
    kfx::shownSelection().clear();
    kfx::shownSelection().select(moved);
    editor->updateSelection();
    ASSERT_EQ(editor->tableModel()->rowCount(), 4);
    EXPECT_DOUBLE_EQ(cell(2, 0), 11.0);
    // The corner (11, 1) into the middle of the other square.
    ASSERT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(2, 0), QStringLiteral("12.5")));
    ASSERT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(2, 1), QStringLiteral("0.5")));
    editor->applyData();
    EXPECT_DOUBLE_EQ(moved->point(2)->x(), 11.0);
    EXPECT_DOUBLE_EQ(moved->point(2)->y(), 1.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(moved->point(i)->y(), i < 2 ? 0.0 : 1.0) << i;
    EXPECT_EQ(kfx::shownHistory().undoCount(), 0);
    manager.setOverlapsAllowed(true);
}

/// A part with a region of its own, as a zone has.
class ZonePart : public kfx::Part {
public:
    ZonePart() : region_(std::make_unique<kfx::Region>(this, QStringLiteral("kfx_Region"))) {}
    ~ZonePart() override { region_->clearShapes(); }
    kfx::Region* region() const override { return region_.get(); }

private:
    std::unique_ptr<kfx::Region> region_;
};

// A zone selected (as a click on its solid selects it) is edited through its first shape; a zone
// without shapes shows no rows.
TEST_F(GeometryEditorTest, AZoneIsEditedThroughItsFirstShape) {
    auto zone = std::make_unique<ZonePart>();
    kfx::shownSelection().clear();
    kfx::shownSelection().select(zone.get());
    editor->updateSelection();
    EXPECT_EQ(editor->editedObject(), zone.get());
    EXPECT_EQ(editor->tableModel()->rowCount(), 0) << "no shape, no rows";

    zone->region()->addShape(line, true);
    editor->updateSelection();
    ASSERT_EQ(editor->editedObject(), zone.get());
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(cell(1, 0), 2.0);
    EXPECT_TRUE(editor->tableModel()->setData(editor->tableModel()->index(1, 1), QStringLiteral("3.5")));
    editor->applyData();
    EXPECT_DOUBLE_EQ(end->y(), 3.5);
    kfx::shownSelection().clear();
}

TEST_F(GeometryEditorTest, NothingToApplyWritesNothingAndADrawnShapeStaysTheEditedObject) {
    kfx::shownSelection().clear();
    editor->updateSelection();
    editor->enableApply();
    editor->applyData();
    EXPECT_FALSE(editor->applyButton()->isEnabled());
    EXPECT_EQ(kfx::shownHistory().undoCount(), 0);

    editor->setShape(line);
    editor->updateSelection(); // nothing is selected while drawing
    EXPECT_EQ(editor->editedObject(), line);
    editor->clear();
    EXPECT_EQ(editor->editedObject(), nullptr);
}

} // namespace
