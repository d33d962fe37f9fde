// A model edited by hand in the program's window, as a user edits it: a boundary dragged with the
// mouse, coordinates typed into the Geometry Editor (of a boundary and of a water table's point),
// each an undo step that marks the window modified, is saved and reads back; the view shows its
// supports and loads again after a drag; what cannot be done is said.

#include "productgui/WindowFixture.h"

#include "eng/Load.h"
#include "eng/Zone.h"
#include "in2d/Material.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "ovk/FormViewer.h"
#include "lo/gui/MainWidget.h"
#include "ovk/GeometryEditor.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/NumericEditor.h"
#include "ovk/PropertyEditor.h"
#include "ovk/Viewer.h"
#include "product/Project.h"
#include "product/PhysicalDefinition.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/MaterialsStackWidget.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "ult/LoadCase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGLWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

/// Answers every modal window as it shows (with the handler, or No, or its default) and keeps
/// the texts of the message boxes.
class EditAnswerer {
public:
    EditAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    std::function<bool(QMessageBox*)> handler;
    QStringList boxes;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_)
            return;
        busy_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            if (!handler || !handler(box)) {
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->accept();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    boxes << label->text();
            dialog->accept();
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

class EditPath : public productguitest::Window {
protected:
    /// The window on an example copied into a folder of the test's own.
    void open(const char* name) {
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(productguitest::example(name), file));
        start({file});
        window()->resize(1100, 800);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        form->viewer()->zoomAll();
        viewer()->render();
        QTest::qWait(200);
    }
    vireo::DesignViewer* viewer() const { return form->productViewer(); }
    QWidget* gl() const { return viewer()->getGLWidget(); }
    ovk::GeometryEditor* coordinates() const { return dynamic_cast<ovk::GeometryEditor*>(form->geometryEditor()); }
    QPoint at(double x, double y) const {
        SbVec3f screen;
        viewer()->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0),
                                               screen);
        const SbVec2s size = viewer()->getViewportRegion().getViewportSizePixels();
        const double r = gl()->devicePixelRatioF();
        return QPoint(static_cast<int>(screen[0] * size[0] / r),
                      static_cast<int>((1 - screen[1]) * size[1] / r));
    }
    /// A press, moves in eight steps and a release, as a hand drags.
    void drag(double x0, double y0, double x1, double y1) {
        QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(x0, y0));
        for (int i = 1; i <= 8; ++i) {
            QMouseEvent move(QEvent::MouseMove, at(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(gl(), &move);
        }
        QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(x1, y1));
        QTest::qWait(100);
    }
    /// The model's vertex at (x, y) within the tolerance, or null.
    static kfx::Point* vertexAt(double x, double y, double tolerance = 1e-9) {
        for (kfx::Part* part : kfx::Application::instance()->project()->parts.elements())
            for (kfx::Shape* shape : part->pointsContainer()->elements())
                if (auto* p = dynamic_cast<kfx::Point*>(shape);
                    p && std::fabs(p->x() - x) <= tolerance && std::fabs(p->y() - y) <= tolerance)
                    return p;
        return nullptr;
    }
    /// What the view shows once the events are processed, without drawing it for the test.
    QImage shown() {
        QTest::qWait(300);
        return static_cast<QGLWidget*>(gl())->grabFrameBuffer();
    }
    static int redPixels(const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        return red;
    }
    /// Types into a cell of the Geometry Editor as a user does: the cell opened, its text
    /// replaced, Return.
    void typeCell(int row, int column, const QString& text) {
        ovk::GeometryEditorTableView* view = coordinates()->tableView();
        const QModelIndex index = view->model()->index(row, column);
        // A message box answered a moment ago may leave the window inactive for a while.
        window()->activateWindow();
        (void)QTest::qWaitForWindowActive(window());
        view->setCurrentIndex(index);
        view->edit(index);
        QTest::qWait(50);
        QLineEdit* line = nullptr;
        for (QLineEdit* open : view->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                line = open;
        ASSERT_NE(line, nullptr) << "the cell opens for typing";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QTest::qWait(50);
    }
    QString cellText(int row, int column) const {
        return coordinates()->tableModel()->data(coordinates()->tableModel()->index(row, column)).toString();
    }
    QString lastUndoText() const {
        const kfx::ActionsStack& stack = kfx::ActionsStack::instance();
        return stack.undoText(stack.undoCount() - 1).toQString();
    }

    QTemporaryDir folder;
    QString file;
};

// A boundary of the slope dragged by the mouse moved on screen, but the window took no mark
// (the title had no "*", closing asked nothing and the file kept the old position), the view
// showed no supports and loads until something else repainted it, and the Geometry Editor kept
// the old coordinates.
TEST_F(EditPath, ADraggedBoundaryIsMarkedShownWithItsSupportsAndLoadsAndSaved) {
    open("constructedSlope.vireo");
    EditAnswerer answers;
    const int loadsBefore = redPixels(shown());
    ASSERT_GT(loadsBefore, 50) << "the load arrows are drawn";
    ASSERT_FALSE(window()->isWindowModified());

    // The right-hand boundary x = 22 picked and dragged 1.5 m to the left.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(22, 8));
    ASSERT_EQ(kfx::Selection::instance().size(), 1);
    ASSERT_EQ(coordinates()->tableModel()->rowCount(), 2);
    drag(22, 8, 20.5, 8);
    ASSERT_EQ(vertexAt(22, 10), nullptr) << "the boundary moved";
    kfx::Point* top = nullptr;
    for (double x = 19.5; x < 21.5 && !top; x += 0.001)
        top = vertexAt(x, 10, 0.0006);
    ASSERT_NE(top, nullptr);
    const double movedX = top->x();

    EXPECT_TRUE(window()->isWindowModified()) << "the title shows the mark";
    EXPECT_TRUE(form->project()->isModified());
    EXPECT_EQ(lastUndoText(), "Move");
    EXPECT_GT(redPixels(shown()), loadsBefore * 8 / 10) << "the loads are drawn again after the drag";
    EXPECT_DOUBLE_EQ(coordinates()->tableModel()->data(coordinates()->tableModel()->index(0, 0)).toDouble(),
                     movedX)
        << "the Geometry Editor shows where the boundary is now";

    // Undo and redo the drag; closing asks.
    kfx::ActionsStack::instance().undo();
    EXPECT_NE(vertexAt(22, 10), nullptr);
    kfx::ActionsStack::instance().redo();
    EXPECT_NE(vertexAt(movedX, 10), nullptr);
    answers.handler = [](QMessageBox* box) {
        box->button(QMessageBox::Cancel)->click();
        return true;
    };
    EXPECT_FALSE(form->maybeSave());
    EXPECT_TRUE(answers.boxes.contains("Do you want to save the current file?"));
    answers.handler = nullptr;

    // Saved with the form's Save, the file holds the moved boundary.
    form->saveAction->trigger();
    QTest::qWait(100);
    EXPECT_FALSE(window()->isWindowModified());
    ASSERT_TRUE(form->openProject(file));
    EXPECT_NE(vertexAt(movedX, 10), nullptr) << "the file holds the moved vertex";
    EXPECT_EQ(vertexAt(22, 10), nullptr);
}

// Every coordinate typed into the Geometry Editor was dropped without a word: the undo snapshot
// written before the edit announced the selection again, and the editor reloaded its rows from
// the model before applying them. A value that cannot be applied now says why.
TEST_F(EditPath, ACoordinateTypedIntoTheGeometryEditorMovesTheModelAndARefusedOneSaysWhy) {
    open("constructedSlope.vireo");
    EditAnswerer answers;
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(22, 8));
    ASSERT_EQ(coordinates()->tableModel()->rowCount(), 2);
    EXPECT_EQ(cellText(0, 0), "22");
    EXPECT_EQ(cellText(0, 1), "10");

    typeCell(0, 0, QStringLiteral("21.5"));
    EXPECT_TRUE(coordinates()->applyButton()->isEnabled());
    QTest::mouseClick(coordinates()->applyButton(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_NE(vertexAt(21.5, 10), nullptr) << answers.boxes.join('|').toStdString();
    EXPECT_EQ(vertexAt(22, 10), nullptr);
    EXPECT_EQ(lastUndoText(), "Edit Coordinates");
    EXPECT_TRUE(window()->isWindowModified());
    EXPECT_EQ(cellText(0, 0), "21.5");
    EXPECT_TRUE(answers.boxes.isEmpty()) << answers.boxes.join('|').toStdString();

    // Through the wall: the solids would overlap, the point stays and the user is told.
    const int steps = kfx::ActionsStack::instance().undoCount();
    typeCell(0, 0, QStringLiteral("5"));
    QTest::mouseClick(coordinates()->applyButton(), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_NE(vertexAt(21.5, 10), nullptr);
    EXPECT_EQ(kfx::ActionsStack::instance().undoCount(), steps);
    EXPECT_EQ(answers.boxes,
              QStringList{"The coordinates were not applied: the shape would become invalid (edges crossing, "
                          "solids overlapping or a water line doubling back)."});

    // A word is no coordinate.
    answers.boxes.clear();
    typeCell(0, 1, QStringLiteral("ten"));
    QTest::qWait(100);
    EXPECT_EQ(answers.boxes, QStringList{"\"ten\" is not a coordinate: the cell keeps its value."});
    EXPECT_EQ(cellText(0, 1), "10");

    // Undo brings the boundary back, and the editor shows it.
    kfx::ActionsStack::instance().undo();
    QTest::qWait(100);
    EXPECT_NE(vertexAt(22, 10), nullptr);

    // Nothing selected: no rows to apply to an object no longer selected.
    form->viewer()->deselectAll();
    kfx::Selection::instance().clear();
    QTest::qWait(50);
    EXPECT_EQ(coordinates()->tableModel()->rowCount(), 0);
    EXPECT_FALSE(coordinates()->applyButton()->isEnabled());
}

// A water-table point typed in the Geometry Editor was lost (y 0.6 applied, nothing moved, the
// old 0.7075574994 shown again), and the table's bottom drifted lower at every refresh
// (-0.1490196799, then -0.1490196818): its depth followed the project's extent, which holds the
// table's own polygon.
TEST_F(EditPath, AWaterTablePointTypedInTheGeometryEditorMovesAndTheBottomStaysPut) {
    open("simpleGravityWall.vireo");
    EditAnswerer answers;
    auto* p = dynamic_cast<vireo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    // A water table by three clicks and a double click: 0.7 high on the left, 0.6 on the right.
    viewer()->drawWaterTableAction()->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0.2, 0.7));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1.2, 0.7));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2.3, 0.6));
    QTest::mouseDClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2.3, 0.6));
    in2d::WaterPressureTable* table = p->waterTable();
    ASSERT_TRUE(table && table->hasPolygon());
    ASSERT_EQ(table->userPointCount(), 3);
    const double bottom = table->bottomLevel();
    table->refreshDisplay();
    p->updateBoundingBox();
    table->refreshDisplay();
    EXPECT_EQ(table->bottomLevel(), bottom) << "the bottom stays where it was";

    // The water line between the first two points picked; its second row typed.
    kfx::Selection::instance().clear();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0.7, table->userPoints()[0]->y()));
    QTest::qWait(100);
    ASSERT_EQ(coordinates()->tableModel()->rowCount(), 2) << "the water line's two points";
    const double firstY = table->userPoints()[0]->y();
    const double secondX = table->userPoints()[1]->x();
    typeCell(1, 1, QStringLiteral("0.6"));
    QTest::mouseClick(coordinates()->applyButton(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(answers.boxes.isEmpty()) << answers.boxes.join('|').toStdString();
    ASSERT_EQ(table->userPointCount(), 3);
    EXPECT_EQ(table->userPoints()[1]->x(), secondX);
    EXPECT_EQ(table->userPoints()[1]->y(), 0.6) << "the typed point moved";
    EXPECT_EQ(table->userPoints()[0]->y(), firstY);
    EXPECT_EQ(lastUndoText(), "Edit Coordinates");
    EXPECT_EQ(table->bottomLevel(), bottom);
    // The water line the analysis reads runs through the typed point.
    bool through = false;
    for (const geometry::Point& q : table->profile())
        through = through || (q.x() == secondX && q.y() == 0.6);
    EXPECT_TRUE(through);

    // Past its neighbour the water line would fold back: refused, and said.
    typeCell(1, 0, QStringLiteral("0.1"));
    QTest::mouseClick(coordinates()->applyButton(), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_EQ(table->userPoints()[1]->x(), secondX);
    EXPECT_EQ(answers.boxes,
              QStringList{"The coordinates were not applied: the shape would become invalid (edges crossing, "
                          "solids overlapping or a water line doubling back)."});
}

} // namespace
