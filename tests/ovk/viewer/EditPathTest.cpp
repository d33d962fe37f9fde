// A model edited by hand in the program's window, as a user edits it: a boundary dragged with the
// mouse, coordinates typed into the Geometry Editor (of a boundary and of a water table's point),
// each an undo step that marks the window modified, is saved and reads back; the view shows its
// supports and loads again after a drag; what cannot be done is said.

#include "common/FileDialogAnswer.h"
#include "common/SolveWait.h"
#include "common/TestSupport.h"
#include "productgui/WindowFixture.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>

#include "eng/Load.h"
#include "eng/Zone.h"
#include "in2d/Material.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "in2d/gui/WaterTableView.h"
#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/ShownProject.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/units/Units.h"
#include "lo/Zone.h"
#include "lo/gui/BoundaryExplorer.h"
#include "lo/gui/DxfImportDlg.h"
#include "lo/gui/MainWidget.h"
#include "lo/gui/ProjectSelectorDialog.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/ConstructionLinesSnapGridTab.h"
#include "ovk/FormViewer.h"
#include "ovk/GeometryEditor.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/MessageDialog.h"
#include "ovk/NumericEditor.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/Output.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/PropertyEditor.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"
#include "ovk/ViewWizardPage.h"
#include "ovk/Viewer.h"
#include "ovk/viewer/WizardSteps.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/gui/CreateNewMaterialDialog.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/MaterialsStackWidget.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "so/ConstructionLine.h"
#include "so/GridOverlay.h"
#include "so/Line.h"
#include "so/Project.h"
#include "ult/LoadCase.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGLWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <typeinfo>

namespace {

/// While `answering` runs, an import's file dialog is given the drawing footing-mm.dxf of the test
/// data and every other dialog is accepted as it comes, after `seen` has looked at it.
void answerImportOfFooting(QTimer& answering, std::function<void(QDialog*)> seen) {
    QObject::connect(&answering, &QTimer::timeout, [seen = std::move(seen)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            vireo::test::typeNameAndAccept(
                files, QFileInfo(vireo::test::dataPath("drawings/footing-mm.dxf")).absoluteFilePath());
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seen(dialog);
            dialog->accept();
        }
    });
    answering.start(10);
}

/// Answers every modal window as it shows (with the handler, or No, or its default) and keeps
/// the texts of the message boxes.
class EditAnswerer {
public:
    EditAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    std::function<bool(QMessageBox*)> handler;
    std::function<void(QFileDialog*)> fileHandler;
    QStringList boxes;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_)
            return;
        // The kind of project and the wizard's pages are the user's own choices: the test makes them.
        if (qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<vireo::Wizard*>(modal))
            return;
        // A file dialog is answered by the handler that expects it.
        if (qobject_cast<QFileDialog*>(modal) && fileHandler) {
            busy_ = true;
            fileHandler(static_cast<QFileDialog*>(modal));
            busy_ = false;
            return;
        }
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
    ovk::GeometryEditor* coordinates() const {
        return dynamic_cast<ovk::GeometryEditor*>(form->geometryEditor());
    }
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
    /// A water table drawn by three clicks and a double click: 0.7 high on the left, 0.6 on the right.
    void drawWaterTable() {
        viewer()->drawWaterTableAction()->trigger();
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0.2, 0.7));
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1.2, 0.7));
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2.3, 0.6));
        QTest::mouseDClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2.3, 0.6));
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
        const kfx::ActionsStack& stack = kfx::shownHistory();
        return stack.undoText(stack.undoCount() - 1).toQString();
    }

    QTemporaryDir folder;
    QString file;
};

// A boundary of the slope dragged by the mouse moved on screen, but the window took no mark
// (the title had no "*", closing asked nothing and the file kept the old position), the view
// showed no supports and loads until something else repainted it, and the Geometry Editor kept
// the old coordinates.
// At the window's first layout a solid's values were cut: "0 materials assign...", "0 water
// regimes as...". The property editor's dock starts wide enough for a zone's longest name and
// value, and both columns show them whole; the model keeps most of the window.
TEST_F(EditPath, ASolidsNamesAndValuesReadWholeAtThePropertyEditorsFirstWidth) {
    start({productguitest::example("simpleGravityWall.vireo")});
    window()->resize(1280, 960);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QTest::qWait(50);
    auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(editor, nullptr);
    eng::Zone* solid = nullptr;
    for (eng::Zone* zone : dynamic_cast<vireo::Project*>(form->project())->zones())
        if (zone->is2D() && !solid)
            solid = zone;
    ASSERT_NE(solid, nullptr);
    form->viewer()->zoomAll();
    viewer()->render();
    auto* area = dynamic_cast<kfx::Polygon*>(solid->firstShape());
    ASSERT_NE(area, nullptr);
    const geometry::Point inside = area->centroid();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(inside.x(), inside.y()));
    QTest::qWait(100);
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    ASSERT_EQ(kfx::shownSelection().objects().front(), solid);

    QTreeView* view = editor->listView();
    ovk::ListModel* rows = editor->model();
    QStringList shown;
    const std::function<void(const QModelIndex&)> check = [&](const QModelIndex& parent) {
        for (int r = 0; r < rows->rowCount(parent); ++r) {
            const QModelIndex name = rows->index(r, 0, parent);
            const QString value = rows->data(name.siblingAtColumn(1), Qt::DisplayRole).toString();
            shown << value;
            EXPECT_GE(view->header()->sectionSize(1), editor->valueWidth(value))
                << rows->item(name)->displayName().toStdString() << ": " << value.toStdString();
            if (view->isExpanded(name))
                check(name);
        }
    };
    check({});
    EXPECT_TRUE(shown.contains("1 material assigned...")) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("0 water regimes assigned...")) << shown.join('|').toStdString();
    const int name = view->fontMetrics().horizontalAdvance("Baseline Nodal Spacing (m)");
    EXPECT_GE(view->header()->sectionSize(0), name) << "the names keep their room";
    EXPECT_LE(view->header()->length(), view->viewport()->width()) << "no scroll bar";
    EXPECT_GT(gl()->width(), window()->width() / 3) << "the model keeps its room";
}

// The footing drawing imported under the anchor, whose plate stands on the drawing's top edge,
// then Undo, Redo and a rectangle drawn beside the model, as a user goes. The import left the
// drawing's vertices and boundaries apart from the plate's (the solve refused two coincident
// points), and the rectangle joined them, reporting a split, a merge and a deleted boundary of
// solids it does not touch. The import joins them itself, and Redo brings the joined model back.
TEST_F(EditPath, ADrawingImportedUnderTheAnchorIsJoinedToItAndARectangleBesideItChangesNothingElse) {
    open("anchor.vireo");
    EditAnswerer answers;
    ovk::Output* output = form->output();
    ASSERT_NE(output, nullptr);
    QTimer answering;
    answerImportOfFooting(answering, [](QDialog*) {});
    form->dxfImportAction->trigger();
    answering.stop();
    QTest::qWait(50);
    ASSERT_NE(vertexAt(4, -2), nullptr) << "the drawing was imported";
    const QString imported = output->plainText();
    EXPECT_TRUE(imported.contains("Vertex has been merged into Vertex V7.")) << imported.toStdString();
    EXPECT_TRUE(imported.contains(QRegularExpression("Boundary has been split into .* by Vertex V6\\.")))
        << imported.toStdString();

    // Undo and Redo put a snapshot of the project in its place: the project is asked for anew.
    const auto validates = [this] {
        try {
            form->project()->geometryManager().validate();
            return true;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return false;
        }
    };
    EXPECT_TRUE(validates());
    form->undoAction->trigger();
    QTest::qWait(50);
    EXPECT_EQ(vertexAt(4, -2), nullptr);
    form->redoAction->trigger();
    QTest::qWait(50);
    ASSERT_NE(vertexAt(4, -2), nullptr);
    EXPECT_TRUE(validates()) << "the model Redo brings back is joined";

    output->clear();
    viewer()->action("Rectangle")->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4.5, 1));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(5.5, 3));
    QTest::qWait(50);
    EXPECT_NE(vertexAt(5.5, 3, 0.1), nullptr) << "the rectangle was drawn";
    EXPECT_TRUE(validates());
    const QString drawn = output->plainText();
    for (const char* edit : {"split", "merged", "deleted"})
        EXPECT_FALSE(drawn.contains(QLatin1String(edit))) << drawn.toStdString();
}

// A construction line drawn, saved and opened again was not drawn: its view, made while the file
// was read, waited for the end of the read to take its ends, and the update after the read did not
// reach the construction lines. Each comes back drawn between its points, finite or not.
TEST_F(EditPath, ConstructionLinesOpenedFromAFileAreDrawnWhereTheyLie) {
    open("anchor.vireo");
    EditAnswerer answers;
    new kfx::ConstructionLine(form->project(), geometry::Point(0, 2, 0), geometry::Point(4, 2, 0), true);
    new kfx::ConstructionLine(form->project(), geometry::Point(1, 0, 0), geometry::Point(1, 6, 0), false);
    form->saveAction->trigger();
    QTest::qWait(100);
    ASSERT_TRUE(form->openProject(file));
    QTest::qWait(100);
    kfx::Part* lines = form->project()->constructionLinesPartIfAny();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->linesContainer()->count(), 2u);
    for (kfx::Shape* shape : lines->linesContainer()->elements()) {
        auto* line = dynamic_cast<kfx::ConstructionLine*>(shape);
        ASSERT_NE(line, nullptr);
        SCOPED_TRACE(line->isInfinitView() ? "infinite" : "finite");
        auto* view = dynamic_cast<so::ConstructionLine*>(line->view());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->coordinates()->point.getNum(), 2) << "the line has its ends in the scene";
        // Both ends lie on the line through the file's points.
        const geometry::Point a = *line->firstPoint(), b = *line->lastPoint();
        for (int i = 0; i < 2; ++i) {
            const SbVec3f p = view->coordinates()->point[i];
            const double cross = (b.x() - a.x()) * (p[1] - a.y()) - (b.y() - a.y()) * (p[0] - a.x());
            EXPECT_NEAR(cross, 0.0, 1e-3 * std::max(1.0, std::fabs(double(p[0])) + std::fabs(double(p[1]))));
        }
    }
}

// The footing drawing holds an XLINE: it became a construction line that the import left hidden
// (the drawing's own construction lines were never shown, and the toggle did not follow when the
// conversion showed those it made). The import shows it, with the toggle checked, and one click on
// the toggle hides it again; the log counts it. Undo and Redo put a snapshot of the project in place, whose
// view started from the stored visibility: Redo brought the line back hidden under a checked toggle.
TEST_F(EditPath, TheDrawingsConstructionLineIsShownByItsImportAndTheToggleFollows) {
    open("anchor.vireo");
    EditAnswerer answers;
    QAction* toggle = form->showConstructionLineAction;
    ASSERT_NE(toggle, nullptr);
    ASSERT_FALSE(toggle->isChecked()) << "hidden until asked for";
    QTimer answering;
    answerImportOfFooting(answering, [](QDialog*) {});
    form->dxfImportAction->trigger();
    answering.stop();
    QTest::qWait(50);
    kfx::Part* lines = form->project()->constructionLinesPartIfAny();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->linesContainer()->count(), 1u) << "the drawing's XLINE";
    // The log counts the drawing's own construction line as well as those the conversion made.
    const QString said = form->output()->plainText();
    EXPECT_TRUE(
        said.contains("0 other line(s) and 1 construction line(s) of the drawing as construction lines."))
        << said.toStdString();
    so::Project* root = so::Project::of(form->project());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->constructionLinesShown());
    EXPECT_TRUE(toggle->isChecked());

    form->undoAction->trigger();
    QTest::qWait(50);
    lines = form->project()->constructionLinesPartIfAny();
    EXPECT_TRUE(!lines || lines->linesContainer()->count() == 0u) << "Undo takes the line away";
    root = so::Project::of(form->project());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->constructionLinesShown(), toggle->isChecked()) << "after Undo";
    form->redoAction->trigger();
    QTest::qWait(50);
    lines = form->project()->constructionLinesPartIfAny();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->linesContainer()->count(), 1u) << "Redo brings the line back";
    auto* line = dynamic_cast<kfx::ConstructionLine*>(lines->linesContainer()->elements().front());
    ASSERT_NE(line, nullptr);
    auto* view = dynamic_cast<so::ConstructionLine*>(line->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->coordinates()->point.getNum(), 2) << "the line has its ends in the scene";
    root = so::Project::of(form->project());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->constructionLinesShown()) << "after Redo, as after the import";
    EXPECT_TRUE(toggle->isChecked());

    QWidget* button = form->view1ToolBar->widgetForAction(toggle);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(root->constructionLinesShown());
}

namespace {

/// Whether the scene draws the node: found from the root through the children that switches let
/// be drawn.
bool drawnUnder(SoNode* scene, SoNode* node) {
    SoSearchAction search;
    search.setNode(node);
    search.apply(scene);
    return search.getPath() != nullptr;
}

std::optional<bool> allOrNone(int drawn, int hidden) {
    if (drawn > 0 && hidden == 0)
        return true;
    if (hidden > 0 && drawn == 0)
        return false;
    return std::nullopt;
}

/// Whether the scene of the window's project draws the group (the supports, the loads, the water
/// boundaries behind their switches).
std::optional<bool> groupDrawn(vireo::Form& form, SoGroup* (so::Project::*group)() const) {
    so::Project* root = so::Project::of(form.project());
    if (!root)
        return std::nullopt;
    return drawnUnder(root->rootGroup(), (root->*group)());
}

/// Whether the scene draws the solids (or the vertices and boundaries): true or false when it
/// draws all of them or none, nothing when it draws some and not others.
std::optional<bool> zonesDrawn(vireo::Form& form, bool solids) {
    so::Project* root = so::Project::of(form.project());
    if (!root)
        return std::nullopt;
    int drawn = 0, hidden = 0;
    for (kfx::Part* part : form.project()->parts.elements()) {
        auto* zone = dynamic_cast<lo::Zone*>(part);
        if (!zone || !zone->isActive() || zone->is2D() != solids || !zone->firstShape())
            continue;
        if (auto* view = dynamic_cast<so::Base*>(zone->firstShape()->view()))
            ++(drawnUnder(root->rootGroup(), view->rootGroup()) ? drawn : hidden);
    }
    return allOrNone(drawn, hidden);
}

std::optional<bool> gridDrawn(vireo::Form& form) {
    ovk::ConstructionGrid* grid = form.productViewer()->constructionGrid();
    if (!grid)
        return std::nullopt;
    return grid->overlay().majorStyle()->style.getValue() != SoDrawStyle::INVISIBLE;
}

/// A view toggle of the window and what the scene draws for it. A file read keeps the vertices
/// and boundaries it carries no shown flag for hidden (the examples' all of them): "Show
/// Boundaries" checked as the project came draws those it drew; turned on, it draws them all.
struct ViewToggle {
    const char* name;
    QAction* lo::Form::*action;
    std::optional<bool> (*drawn)(vireo::Form&);
    bool fileKeepsSomeHidden = false;
};

const ViewToggle viewToggles[] = {
    {"Show Supports", &lo::Form::showSupportsAction,
     [](vireo::Form& f) { return groupDrawn(f, &so::Project::supportsGroup); }},
    {"Show Water Boundaries", &lo::Form::showFlowBoundariesAction,
     [](vireo::Form& f) { return groupDrawn(f, &so::Project::flowGroup); }},
    {"Show Loads", &lo::Form::showLoadsAction,
     [](vireo::Form& f) { return groupDrawn(f, &so::Project::loadsGroup); }},
    {"Show Boundaries", &lo::Form::showBoundariesAction, [](vireo::Form& f) { return zonesDrawn(f, false); },
     true},
    {"Show Solids", &lo::Form::showSolidsAction, [](vireo::Form& f) { return zonesDrawn(f, true); }},
    {"Show Grid", &lo::Form::showGridAction, &gridDrawn},
    {"Show Construction Line", &lo::Form::showConstructionLineAction,
     [](vireo::Form& f) { return groupDrawn(f, &so::Project::constructionLinesGroup); }},
};

} // namespace

// The scene follows each view toggle's check mark, whatever step put the project in place. Undo
// and Redo put a project read from a snapshot in place, whose view started as the snapshot was
// saved: the supports, loads and water boundaries drawn under unchecked toggles, and the solids and
// boundaries as they were when the step was taken, not as the toggle stood since. A file saved
// with the solids hidden opened with them hidden under a checked toggle.
TEST_F(EditPath, TheSceneFollowsEachViewToggleThroughAnEditUndoRedoOpenAndNew) {
    open("anchor.vireo");
    EditAnswerer answers;
    // turnedOn: the test turned the toggle on since the project came.
    const auto agrees = [this](const ViewToggle& toggle, const char* step, bool turnedOn = false) {
        QAction* action = (*form).*toggle.action;
        if (toggle.fileKeepsSomeHidden && action->isChecked() && !turnedOn)
            return;
        EXPECT_EQ(toggle.drawn(*form), std::optional<bool>(action->isChecked()))
            << step << ", the toggle " << (action->isChecked() ? "checked" : "unchecked");
    };
    const auto step = [](QAction* action) {
        action->trigger();
        QTest::qWait(50);
    };
    double y = 0.2;
    for (const ViewToggle& toggle : viewToggles) {
        SCOPED_TRACE(toggle.name);
        QAction* action = (*form).*toggle.action;
        ASSERT_NE(action, nullptr);
        agrees(toggle, "as opened");
        const bool initially = action->isChecked();
        step(action);
        ASSERT_NE(action->isChecked(), initially);
        agrees(toggle, "toggled");
        const int steps = kfx::shownHistory().undoCount();
        // A rectangle beside the model, each toggle's above the last: a step of its own.
        viewer()->action("Rectangle")->trigger();
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4.5, y));
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4.9, y + 0.5));
        QTest::qWait(50);
        y += 0.8;
        ASSERT_EQ(kfx::shownHistory().undoCount(), steps + 1) << "the rectangle was drawn";
        agrees(toggle, "after the edit");
        step(form->undoAction);
        agrees(toggle, "after Undo");
        // Redo's snapshot was saved with the toggle the other way.
        step(action);
        agrees(toggle, "toggled back", initially);
        step(form->redoAction);
        agrees(toggle, "after Redo", initially);
        EXPECT_EQ(action->isChecked(), initially);
    }

    // Saved with every toggle against its start, then opened as it is and opened once the toggles
    // are back: opening sets the toggles it resets and the scene follows them.
    for (const bool backBeforeOpening : {false, true}) {
        SCOPED_TRACE(backBeforeOpening ? "toggled back before opening" : "opened as saved");
        std::vector<bool> initially;
        for (const ViewToggle& toggle : viewToggles) {
            QAction* action = (*form).*toggle.action;
            initially.push_back(action->isChecked());
            step(action);
        }
        form->saveAction->trigger();
        QTest::qWait(100);
        ASSERT_FALSE(window()->isWindowModified());
        if (backBeforeOpening)
            for (const ViewToggle& toggle : viewToggles)
                step((*form).*toggle.action);
        ASSERT_TRUE(form->openProject(file));
        QTest::qWait(100);
        for (const ViewToggle& toggle : viewToggles) {
            SCOPED_TRACE(toggle.name);
            agrees(toggle, "after opening");
        }
        // The next round starts from the toggles as they were.
        for (std::size_t i = 0; i < std::size(viewToggles); ++i)
            if (QAction* action = (*form).*viewToggles[i].action; action->isChecked() != initially[i])
                step(action);
    }

    // File > New with every toggle against its start: the project the wizard builds is drawn as
    // the toggles say.
    for (const ViewToggle& toggle : viewToggles)
        step((*form).*toggle.action);
    form->newAction->trigger();
    QTest::qWait(100);
    vireo::Wizard* wizard = viewertest::wizardAtAnalysisPage(*form, vireo::SimpleFooting);
    ASSERT_NE(wizard, nullptr);
    QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
    ASSERT_TRUE(wizard->built());
    QTest::qWait(100);
    for (const ViewToggle& toggle : viewToggles) {
        SCOPED_TRACE(toggle.name);
        agrees(toggle, "in the new project");
    }
}

TEST_F(EditPath, ADraggedBoundaryIsMarkedShownWithItsSupportsAndLoadsAndSaved) {
    open("constructedSlope.vireo");
    EditAnswerer answers;
    const int loadsBefore = redPixels(shown());
    ASSERT_GT(loadsBefore, 50) << "the load arrows are drawn";
    ASSERT_FALSE(window()->isWindowModified());

    // The right-hand boundary x = 22 picked and dragged 1.5 m to the left.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(22, 8));
    ASSERT_EQ(kfx::shownSelection().size(), 1);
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
    kfx::shownHistory().undo();
    EXPECT_NE(vertexAt(22, 10), nullptr);
    kfx::shownHistory().redo();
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

// A click exactly on a corner of the slope selected the boundary drawn through it (the vertex is
// drawn a pixel wide, or not at all), so the drag from there moved the whole boundary; and after a
// vertex was dragged the property editor kept showing its old coordinates on screen until
// something else repainted it.
TEST_F(EditPath, ACornerClickedSelectsItsVertexWhoseDragMovesItAloneAndIsShownAtOnce) {
    open("constructedSlope.vireo");
    EditAnswerer answers;
    kfx::Point* corner = vertexAt(22, 10);
    ASSERT_NE(corner, nullptr);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(22, 10));
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    auto* picked = dynamic_cast<eng::Zone*>(kfx::shownSelection().objects().front());
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->firstShape(), corner) << "the vertex, not " << picked->name().toStdString();
    auto* properties = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->chooser()->currentText(), "Vertex");
    QTest::qWait(200);

    // Dragged by hand: the window paints between the moves.
    QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(22, 10));
    for (int i = 1; i <= 8; ++i) {
        QMouseEvent move(QEvent::MouseMove, at(22 - i / 8.0, 10 + 0.5 * i / 8.0), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(gl(), &move);
        QTest::qWait(30);
    }
    QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(21, 10.5));
    EXPECT_EQ(vertexAt(22, 10), nullptr);
    EXPECT_NEAR(corner->x(), 21.0, 0.1);
    EXPECT_NEAR(corner->y(), 10.5, 0.1);
    EXPECT_NE(vertexAt(22, 5), nullptr) << "the boundary's other end stays";
    EXPECT_NE(vertexAt(22, 12.5), nullptr) << "the other boundary's end stays";
    EXPECT_EQ(lastUndoText(), "Move");

    // What the screen shows of the property editor is what the editor paints now, with the
    // vertex where it is.
    QWidget* rows = properties->listView()->viewport();
    QTest::qWait(200);
    const QRect area(rows->mapTo(window(), QPoint(0, 0)), rows->size());
    const QImage onScreen =
        window()
            ->screen()
            ->grabWindow(window()->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage painted = rows->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), painted.size());
    EXPECT_TRUE(onScreen == painted) << "the property editor on screen shows the moved vertex";
}

/// What the edit brackets write to standard output while `step` runs.
static QString bracketTrace(const std::function<void()>& step) {
    testing::internal::CaptureStdout();
    step();
    std::fflush(stdout);
    return QString::fromStdString(testing::internal::GetCapturedStdout());
}

// A press on a boundary not selected and quick moves moved nothing, as it should (only what is
// selected is dragged), but left the drag's "Move" step pending, to be cancelled by the next
// drag: the log of a drag that was kept then read "Starting ... Move" and "Cancelling". A kept
// drag now reads as ended; one that moved nothing, or that Esc called off, as cancelled.
TEST_F(EditPath, ADragIsLoggedAsEndedWhenKeptAndAsCancelledWhenNothingMoves) {
    open("constructedSlope.vireo");
    EditAnswerer answers;
    kfx::ActionsStack& undo = kfx::shownHistory();
    const int steps = undo.undoCount();

    // Not selected: nothing moves, nothing is recorded, and the step started is closed.
    QString trace = bracketTrace([&] { drag(22, 8, 20.5, 8); });
    EXPECT_NE(vertexAt(22, 10), nullptr);
    EXPECT_NE(vertexAt(22, 5), nullptr);
    EXPECT_EQ(undo.undoCount(), steps);
    EXPECT_FALSE(window()->isWindowModified());
    EXPECT_TRUE(trace.contains("Starting DefaultAction Move\nCancelling a DefaultAction\n"))
        << trace.toStdString();

    // Selected first, then dragged: kept, one "Move" step, logged as ended.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(22, 8));
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    trace = bracketTrace([&] { drag(22, 8, 20.5, 8); });
    EXPECT_EQ(vertexAt(22, 10), nullptr) << "the boundary moved";
    EXPECT_EQ(undo.undoCount(), steps + 1);
    EXPECT_EQ(lastUndoText(), "Move");
    EXPECT_EQ(trace, "Starting DefaultAction Move\nEnding a DefaultAction\n");
    const kfx::Point* top = nullptr;
    for (double x = 19.5; x < 21.5 && !top; x += 0.001)
        top = vertexAt(x, 10, 0.0006);
    ASSERT_NE(top, nullptr);
    const double movedX = top->x();

    // Dragged away and back to where it started: nothing to record, logged as cancelled.
    trace = bracketTrace([&] {
        QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(movedX, 8));
        for (const double x : {movedX - 1, movedX - 0.5, movedX}) {
            QMouseEvent move(QEvent::MouseMove, at(x, 8), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(gl(), &move);
        }
        QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(movedX, 8));
        QTest::qWait(100);
    });
    EXPECT_EQ(undo.undoCount(), steps + 1);
    EXPECT_NEAR(top->x(), movedX, 1e-9);
    EXPECT_TRUE(trace.endsWith("Cancelling a DefaultAction\n")) << trace.toStdString();

    // Esc during a drag: the boundary goes back, nothing is recorded, logged as cancelled.
    trace = bracketTrace([&] {
        QTest::mousePress(gl(), Qt::LeftButton, Qt::NoModifier, at(movedX, 8));
        for (int i = 1; i <= 4; ++i) {
            QMouseEvent move(QEvent::MouseMove, at(movedX - 0.5 * i, 8), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(gl(), &move);
        }
        ASSERT_LT(top->x(), movedX - 1) << "the drag is under way";
        QTest::keyClick(gl(), Qt::Key_Escape);
        QTest::mouseRelease(gl(), Qt::LeftButton, Qt::NoModifier, at(movedX - 2, 8));
        QTest::qWait(100);
    });
    EXPECT_NEAR(top->x(), movedX, 1e-9) << "Esc puts the boundary back";
    EXPECT_EQ(undo.undoCount(), steps + 1);
    EXPECT_TRUE(trace.contains("Cancelling a DefaultAction\n")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("Ending")) << trace.toStdString();
}

// A press and drag on a corner or a boundary that was not selected moved nothing and said
// nothing, as if the view were stuck: only what is selected is dragged, and the status bar now
// says so. Once picked by a click, the same drag moves it.
TEST_F(EditPath, ADragOnWhatIsNotSelectedSaysToSelectItFirstAndOncePickedMovesIt) {
    open("constructedSlope.vireo");
    EditAnswerer answers;
    kfx::ActionsStack& undo = kfx::shownHistory();
    QStatusBar* status = static_cast<QMainWindow*>(window())->statusBar();
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
    };
    for (const Case& c : {Case{"the corner", 22, 10, 21, 10.5}, Case{"the boundary", 22, 8, 20.5, 8}}) {
        SCOPED_TRACE(c.what);
        form->viewer()->deselectAll();
        kfx::shownSelection().clear();
        status->clearMessage();
        const int steps = undo.undoCount();

        drag(c.x0, c.y0, c.x1, c.y1);
        EXPECT_NE(vertexAt(22, 10), nullptr) << "nothing moved";
        EXPECT_EQ(undo.undoCount(), steps);
        EXPECT_EQ(status->currentMessage(),
                  "Only what is selected can be dragged: click it to select it, then drag.");

        form->viewer()->deselectAll();
        kfx::shownSelection().clear();
        status->clearMessage();
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(c.x0, c.y0));
        ASSERT_EQ(kfx::shownSelection().size(), 1);
        drag(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(vertexAt(22, 10), nullptr) << "picked, it moves";
        EXPECT_EQ(undo.undoCount(), steps + 1);
        EXPECT_EQ(lastUndoText(), "Move");
        EXPECT_TRUE(status->currentMessage().isEmpty()) << status->currentMessage().toStdString();
        undo.undo();
        ASSERT_NE(vertexAt(22, 10), nullptr);
    }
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
    const int steps = kfx::shownHistory().undoCount();
    typeCell(0, 0, QStringLiteral("5"));
    QTest::mouseClick(coordinates()->applyButton(), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_NE(vertexAt(21.5, 10), nullptr);
    EXPECT_EQ(kfx::shownHistory().undoCount(), steps);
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
    kfx::shownHistory().undo();
    QTest::qWait(100);
    EXPECT_NE(vertexAt(22, 10), nullptr);

    // Nothing selected: no rows to apply to an object no longer selected.
    form->viewer()->deselectAll();
    kfx::shownSelection().clear();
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
    drawWaterTable();
    in2d::WaterPressureTable* table = p->waterTable();
    ASSERT_TRUE(table && table->hasPolygon());
    ASSERT_EQ(table->userPointCount(), 3);
    const double bottom = table->bottomLevel();
    table->refreshDisplay();
    p->updateBoundingBox();
    table->refreshDisplay();
    EXPECT_EQ(table->bottomLevel(), bottom) << "the bottom stays where it was";

    // The water line between the first two points picked; its second row typed.
    kfx::shownSelection().clear();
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

// A click inside a water table selected the table instead of the solid beneath, so that neither
// the selection nor "Add Pressure Load" could reach that solid. The region under the water line is
// no pick target: the click reaches the solid, and the water line still picks the table.
TEST_F(EditPath, AClickInsideAWaterTableReachesTheSolidBeneath) {
    open("simpleGravityWall.vireo");
    EditAnswerer answers;
    auto* p = dynamic_cast<vireo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    kfx::Selection& selection = kfx::shownSelection();
    // The solid under (1.7, 0.3) before there is any water.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1.7, 0.3));
    ASSERT_EQ(selection.size(), 1);
    auto* solid = dynamic_cast<eng::Zone*>(selection.objects().front());
    ASSERT_TRUE(solid && solid->is2D());
    form->viewer()->deselectAll();
    selection.clear();

    drawWaterTable();
    in2d::WaterPressureTable* table = p->waterTable();
    ASSERT_TRUE(table && table->hasPolygon());
    ASSERT_TRUE(p->isWaterTableActive());
    viewer()->render();
    QTest::qWait(100);
    form->viewer()->deselectAll();
    selection.clear();

    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1.7, 0.3));
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.objects().front(), solid)
        << "the solid beneath the water, not " << selection.objects().front()->name().toStdString() << " ("
        << typeid(*selection.objects().front()).name() << ")";

    // The water line itself still picks the table's line.
    form->viewer()->deselectAll();
    selection.clear();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0.7, table->userPoints()[0]->y()));
    QTest::qWait(100);
    EXPECT_EQ(coordinates()->tableModel()->rowCount(), 2) << "the water line's two points";
}

// The whole path of a model drawn by hand, as an engineer takes it: no file, a new empty project,
// a rectangle drawn with the mouse (listed in the explorers at once), a soil dragged onto it, base
// and sides fixed, a pressure on part of the top, F5; the answer lies above the hand-worked value
// of the mechanism the layout can contain (a strip load on weightless clay: (2 + pi) cu over the
// loaded width); a dragged vertex marks the title, closing asks, Save writes it and reopening shows
// it; a coordinate typed in the Geometry Editor moves the model; each step undoes and redoes.
class DrawnPath : public EditPath {
protected:
    /// The empty project with the snap to vertices and edges on and a 4 × 2 rectangle drawn from
    /// (0, 2) to (4, 0).
    void startWithSnappedRectangle() {
        startEmpty();
        frame(-2, -2, 6, 4);
        viewer()->setSnapEnabled(true);
        viewer()->setSnapTypes(2 | 4 | 16);
        viewer()->action("Rectangle")->trigger();
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4, 0));
    }
    /// The window with no file, then File > New and the empty project, as a user starts.
    void startEmpty() {
        ASSERT_TRUE(folder.isValid());
        start();
        // The view keeps about 530 pixels between the docks, as the clicks below were laid out for.
        window()->resize(1260, 900);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        form->newAction->trigger();
        QCoreApplication::processEvents();
        vireo::ProjectSelectorDialog* selector = form->projectSelector();
        ASSERT_NE(selector, nullptr);
        if (selector->isVisible()) {
            selector->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::EmptyRow);
            QTest::mouseClick(selector->okPushButton(), Qt::LeftButton);
        }
        ASSERT_NE(project(), nullptr);
    }
    /// The empty project's wizard finished with its start values, its quick tips closed.
    void finishEmptyWizard() {
        ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(wizard->isVisible());
        // The wizard is modal too: only the tips are answered.
        bool answered = false;
        QTimer tips;
        QObject::connect(&tips, &QTimer::timeout, [&answered] {
            auto* dialog = qobject_cast<ovk::MessageDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible() && !answered) {
                answered = true;
                dialog->accept();
            }
        });
        tips.start(10);
        QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
        tips.stop();
        EXPECT_TRUE(answered);
        ASSERT_FALSE(wizard->isVisible());
    }
    /// The view framed on the world box from (x0, y0) to (x1, y1).
    void frame(double x0, double y0, double x1, double y1) {
        auto* facade = dynamic_cast<ovk::Viewer*>(form->viewer());
        ASSERT_NE(facade, nullptr);
        kfx::BoundingBox box(x0, y0, 0, x1, y1, 0);
        facade->zoomSize(&box);
        viewer()->render();
    }
    vireo::Project* project() const { return dynamic_cast<vireo::Project*>(form->project()); }
    std::vector<eng::Zone*> zones(bool (eng::Zone::*kind)() const) const {
        std::vector<eng::Zone*> out;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && (zone->*kind)())
                out.push_back(zone);
        return out;
    }
    /// The boundary whose two ends are (x0, y0) and (x1, y1), either way round, within the
    /// tolerance (a vertex placed by a click on an edge lies where the pixel put it).
    eng::Zone* boundary(double x0, double y0, double x1, double y1, double tolerance = 1e-9) const {
        for (eng::Zone* zone : zones(&eng::Zone::is1D)) {
            auto* line = dynamic_cast<kfx::StraightLine*>(zone->firstShape());
            if (!line || !line->firstPoint() || !line->lastPoint())
                continue;
            const auto near = [tolerance](const kfx::Point* p, double x, double y) {
                return std::fabs(p->x() - x) <= tolerance && std::fabs(p->y() - y) <= tolerance;
            };
            const kfx::Point* a = line->firstPoint();
            const kfx::Point* b = line->lastPoint();
            if ((near(a, x0, y0) && near(b, x1, y1)) || (near(a, x1, y1) && near(b, x0, y0)))
                return zone;
        }
        return nullptr;
    }
    /// The row of the property editor named `name` under `parent`, the editor's rows opened on
    /// the way as a user opens them.
    QModelIndex propertyRow(const QStringList& path) const {
        auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
        ovk::ListModel* rows = editor->model();
        QModelIndex parent;
        for (const QString& name : path) {
            if (parent.isValid()) {
                editor->listView()->expand(parent);
                QCoreApplication::processEvents();
            }
            QModelIndex found;
            for (int r = 0; r < rows->rowCount(parent) && !found.isValid(); ++r)
                if (const QModelIndex i = rows->index(r, 0, parent); rows->item(i)->displayName() == name)
                    found = i;
            if (!found.isValid())
                return {};
            parent = found;
        }
        return parent;
    }
    /// Sets a zone's cell in one of the zone tables as a user picks it there.
    void setCell(lo::BoundaryExplorer* explorer, eng::Zone* zone, const QString& column,
                 const QString& value) {
        explorer->show();
        QApplication::processEvents();
        ovk::TreeModel* model = explorer->treeView()->treeModel();
        int at = -1;
        for (int k = 1; k < model->columnCount(); ++k)
            if (model->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString() == column)
                at = k;
        ASSERT_GE(at, 0) << column.toStdString();
        const QModelIndexList rows = model->objectIndexes(zone);
        ASSERT_FALSE(rows.isEmpty()) << "the table lists " << zone->name().toStdString();
        EXPECT_TRUE(model->setData(rows.front().siblingAtColumn(at), value));
    }
};

// A Fixed support chosen in the property editor for a side of a rectangle drawn by hand was kept
// (and saved) but never hatched: the line was built before it joined the project, so its symbols
// had no scene to hang in. The hatch is drawn, in the scene, outside the solid.
TEST_F(DrawnPath, AFixedSupportChosenInThePropertyEditorIsHatchedOnADrawnRectangle) {
    EditAnswerer answers;
    startEmpty();
    frame(-1, -1, 5, 3);
    ovk::ConstructionGrid& grid = *viewer()->constructionGrid();
    grid.setShowGrid(true);
    grid.setXSpacing(0.5);
    grid.setYSpacing(0.5);
    grid.update();
    viewer()->setSnapEnabled(true);
    viewer()->setSnapTypes(2 | 4 | 16);
    viewer()->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4, 0));
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u) << answers.boxes.join('|').toStdString();
    viewer()->setMode(ovk::Select);
    eng::Zone* base = boundary(0, 0, 4, 0);
    ASSERT_NE(base, nullptr);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 0));
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    ASSERT_EQ(kfx::shownSelection().objects().front(), base);
    QTest::qWait(100);

    // Support Type: a double click on its value, Fixed picked from the list.
    auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
    ASSERT_NE(editor, nullptr);
    const QModelIndex row = propertyRow({"Support Type"});
    ASSERT_TRUE(row.isValid());
    const QModelIndex cell = row.siblingAtColumn(1);
    editor->listView()->scrollTo(cell);
    const QPoint point = editor->listView()->visualRect(cell).center();
    QTest::mouseClick(editor->listView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(editor->listView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::qWait(100);
    auto* choice = qobject_cast<QComboBox*>(editor->delegate()->currentEditor());
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(choice->findText("Fixed"));
    emit choice->activated(choice->currentIndex());
    QTest::qWait(100);
    ASSERT_EQ(base->supportType(), "Fixed");

    auto* view = dynamic_cast<so::Line*>(base->firstShape()->view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hatchDrawn());
    ASSERT_GT(view->supportLines()->coordIndex.getNum(), 0);
    SoSearchAction search;
    search.setNode(view->supportLines());
    search.apply(so::Project::of(project())->rootGroup());
    EXPECT_NE(search.getPath(), nullptr) << "the hatch hangs in the scene";
    float lowest = 0.0f;
    for (int i = 0; i < view->supportCoordinates()->point.getNum(); ++i)
        lowest = std::min(lowest, view->supportCoordinates()->point[i][1]);
    EXPECT_LT(lowest, 0.0f) << "the crosses lie below the base, outside the solid";
}

// A click a few pixels beside the corner of a rectangle just drawn (on the boundary through it,
// outside, or inside the solid, which has no material yet) selected a boundary or nothing: the
// lines are drawn as thin tubes that a ray meets only on their own pixels, and a face with no
// material is not drawn. Such a click is meant for the vertex as much as one exactly on it.
TEST_F(DrawnPath, AClickWithinAFewPixelsOfACornerOfADrawnRectangleSelectsItsVertex) {
    EditAnswerer answers;
    startEmpty();
    frame(-2, -2, 6, 4);
    viewer()->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(3, 0));
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    viewer()->setMode(ovk::Select);
    QTest::qWait(50);
    kfx::Point* corner = nullptr;
    for (eng::Zone* line : zones(&eng::Zone::is1D))
        if (auto* l = dynamic_cast<kfx::StraightLine*>(line->firstShape()))
            for (kfx::Point* p : {l->firstPoint(), l->lastPoint()})
                if (p && std::fabs(p->x() - 3) < 0.05 && std::fabs(p->y() - 2) < 0.05)
                    corner = p;
    ASSERT_NE(corner, nullptr);
    const QPoint exact = at(corner->x(), corner->y());
    const std::array<QPoint, 9> offsets{QPoint(0, 0),  QPoint(1, 0),  QPoint(0, -1),
                                        QPoint(2, 1),  QPoint(-3, 0), QPoint(-3, 3),
                                        QPoint(3, -3), QPoint(-4, 2), QPoint(0, 5)};
    for (const QPoint& offset : offsets) {
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::qWait(30);
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, exact + offset);
        QTest::qWait(30);
        const auto& selected = kfx::shownSelection().objects();
        ASSERT_EQ(selected.size(), 1u) << "offset " << offset.x() << "," << offset.y();
        auto* zone = dynamic_cast<eng::Zone*>(selected.front());
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->firstShape(), corner)
            << "offset " << offset.x() << "," << offset.y() << " selected " << zone->name().toStdString();
    }
}

// After a rectangle was drawn, or Esc called one off, the view went back to selecting but the
// Rectangle button stayed down beside Select, and pressing it again drew nothing: a second solid
// could not be drawn without first choosing another tool.
TEST_F(DrawnPath, TheRectangleButtonComesUpAfterEachShapeAndDrawsTheNextOne) {
    EditAnswerer answers;
    startEmpty();
    frame(-2, -2, 6, 4);
    QAction* rectangle = viewer()->action("Rectangle");
    QAction* select = viewer()->selectAction;
    ASSERT_NE(rectangle, nullptr);
    ASSERT_NE(select, nullptr);
    const auto draw = [&](QPointF from, QPointF to) {
        rectangle->trigger();
        EXPECT_TRUE(rectangle->isChecked());
        EXPECT_FALSE(select->isChecked()) << "one mode at a time";
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(from.x(), from.y()));
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(to.x(), to.y()));
    };
    draw({0, 2}, {2, 0});
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    EXPECT_FALSE(rectangle->isChecked()) << "the button comes up when the shape is drawn";
    EXPECT_TRUE(select->isChecked());
    EXPECT_EQ(kfx::shownSelection().size(), 0) << "the click that ended it selects no corner";

    draw({3, 2}, {4, 0});
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 2u) << "a second press draws a second rectangle";

    // Called off after its first corner: nothing is added and the button comes up.
    rectangle->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(-1, 3.5));
    QTest::keyClick(gl(), Qt::Key_Escape);
    EXPECT_FALSE(rectangle->isChecked());
    EXPECT_TRUE(select->isChecked());
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 2u);
    draw({-1.5, 3.5}, {-0.5, 2.5});
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 3u);

    // A polygon called off after its first corner likewise (this deleted the corner the polygon
    // still held, and the program fell over).
    QAction* polygon = viewer()->action("Polygon");
    ASSERT_NE(polygon, nullptr);
    polygon->trigger();
    ASSERT_TRUE(polygon->isChecked());
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4.5, 3.5));
    QTest::keyClick(gl(), Qt::Key_Escape);
    EXPECT_FALSE(polygon->isChecked());
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 3u);
    EXPECT_EQ(vertexAt(4.5, 3.5, 0.05), nullptr) << "the corner went with the polygon";
}

// The Line tool took a click beside the edges without a word, and a line left after its first end
// (another mode chosen) kept that end in the model as a vertex of its own, outside any undo step.
// A click that places nothing now says why in the status bar, and a line left unfinished takes
// its first end with it.
TEST_F(DrawnPath, ALineToolClickOffTheEdgesSaysWhyAndAnUnfinishedLineLeavesNoVertex) {
    EditAnswerer answers;
    startWithSnappedRectangle();
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    kfx::ActionsStack& undo = kfx::shownHistory();
    QStatusBar* status = static_cast<QMainWindow*>(window())->statusBar();
    QAction* line = viewer()->action("Line");
    const QString offTheEdges = "A line's ends lie on the model's edges: click on an edge or a vertex.";

    // Its first end on the top edge, the second beside the model: the click says why, the line
    // waits for its end, and the Select button leaves it with nothing of it in the model.
    const std::size_t vertices = zones(&eng::Zone::is0D).size();
    const int steps = undo.undoCount();
    line->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    ASSERT_NE(vertexAt(2, 2, 0.05), nullptr) << "the first end is placed on the edge";
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
    EXPECT_EQ(status->currentMessage(), offTheEdges);
    EXPECT_TRUE(line->isChecked()) << "the line still waits for its end";
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    viewer()->selectAction->trigger();
    EXPECT_FALSE(line->isChecked());
    EXPECT_EQ(vertexAt(2, 2, 0.05), nullptr) << "no vertex is left of the unfinished line";
    EXPECT_EQ(zones(&eng::Zone::is0D).size(), vertices);
    EXPECT_EQ(undo.undoCount(), steps);
    EXPECT_TRUE(status->currentMessage().isEmpty());
    // A rectangle left for another tool after its first corner likewise.
    viewer()->action("Rectangle")->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(5, 3));
    ASSERT_NE(vertexAt(5, 3, 0.05), nullptr);
    line->trigger();
    EXPECT_EQ(vertexAt(5, 3, 0.05), nullptr) << "no vertex is left of the unfinished rectangle";
    QTest::keyClick(gl(), Qt::Key_Escape);
    EXPECT_EQ(zones(&eng::Zone::is0D).size(), vertices);

    // A click beside the edges does not end the drawing: the next one on the bottom edge splits.
    line->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
    EXPECT_EQ(status->currentMessage(), offTheEdges);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 0));
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 2u) << answers.boxes.join('|').toStdString();
    EXPECT_EQ(undo.undoCount(), steps + 1);
    EXPECT_EQ(lastUndoText(), "Draw Line");
    EXPECT_TRUE(window()->isWindowModified());

    // With snapping off nothing can be found on the edges, and that is what is said; the Vertex
    // tool, which places its vertex on a line, says so too.
    viewer()->setSnapEnabled(false);
    line->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1, 2));
    EXPECT_EQ(status->currentMessage(),
              "A line's ends are found on the edges by snapping: switch SNAP on (F3).");
    QTest::keyClick(gl(), Qt::Key_Escape);
    viewer()->setSnapEnabled(true);
    viewer()->action("Vertex")->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1, 1));
    EXPECT_EQ(status->currentMessage(), "No vertex was placed: click on a line, or where two lines cross.");
    EXPECT_TRUE(viewer()->selectAction->isChecked());
    EXPECT_EQ(undo.undoCount(), steps + 1);
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 2u);
}

// A soil nail drawn with the Line tool had to cross the whole solid: a line from the face that
// ended where it was clicked inside the soil was refused. It now ends there: the solid is divided
// along the line's direction as far as its far edge, the clicked end is a new vertex, the piece
// from the face to it is a boundary of its own for the nail's material, and the status bar says
// so; one undo step takes it all back. A line with both ends inside the soil says why it cannot.
TEST_F(DrawnPath, ALineDrawnFromTheFaceIntoTheSoilEndsWhereItIsClicked) {
    EditAnswerer answers;
    startWithSnappedRectangle();
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    kfx::ActionsStack& undo = kfx::shownHistory();
    QStatusBar* status = static_cast<QMainWindow*>(window())->statusBar();
    QAction* line = viewer()->action("Line");
    const int steps = undo.undoCount();
    const std::size_t vertices = zones(&eng::Zone::is0D).size();

    // From the left face, sloping down into the soil: carried on, the line meets the right side
    // at (4, 0.5).
    line->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 1.5));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 1));
    EXPECT_TRUE(answers.boxes.isEmpty()) << answers.boxes.join('|').toStdString();
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 2u);
    const kfx::Point* end = vertexAt(2, 1, 0.05);
    ASSERT_NE(end, nullptr) << "the line ends at a vertex where it was clicked";
    const kfx::Point* face = vertexAt(0, 1.5, 0.05);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(boundary(face->x(), face->y(), end->x(), end->y()), nullptr)
        << "the nail's piece is a boundary from the face to the clicked end";
    eng::Zone* beyond = nullptr;
    for (eng::Zone* zone : zones(&eng::Zone::is1D))
        if (auto* l = dynamic_cast<kfx::StraightLine*>(zone->firstShape());
            l && (l->firstPoint() == end || l->lastPoint() == end) && l->firstPoint() != face &&
            l->lastPoint() != face)
            beyond = zone;
    ASSERT_NE(beyond, nullptr) << "the solid is divided beyond the end";
    auto* beyondLine = dynamic_cast<kfx::StraightLine*>(beyond->firstShape());
    const kfx::Point* far =
        beyondLine->firstPoint() == end ? beyondLine->lastPoint() : beyondLine->firstPoint();
    // On the right side and on the line through the two ends, wherever the pixels put them.
    const kfx::Point* corner = vertexAt(4, 0, 0.05);
    ASSERT_NE(corner, nullptr);
    EXPECT_NEAR(far->x(), corner->x(), 1e-9);
    const double slope = (end->y() - face->y()) / (end->x() - face->x());
    EXPECT_NEAR(far->y(), face->y() + slope * (corner->x() - face->x()), 1e-9);
    EXPECT_EQ(zones(&eng::Zone::is0D).size(), vertices + 3) << "the face, the end and the far side";
    EXPECT_EQ(undo.undoCount(), steps + 1);
    EXPECT_EQ(lastUndoText(), "Draw Line");
    EXPECT_TRUE(viewer()->selectAction->isChecked());
    EXPECT_EQ(status->currentMessage(),
              "The line ends where it was placed, at a new vertex: the solid is divided along its "
              "direction as far as the solid's far edge.");

    undo.undo();
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    EXPECT_EQ(vertexAt(2, 1, 0.05), nullptr);
    EXPECT_EQ(zones(&eng::Zone::is0D).size(), vertices);

    // Both ends inside the soil: refused with the reason, nothing of it left in the model.
    line->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1, 1.2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(3, 0.8));
    EXPECT_EQ(viewer()->lastMessage(),
              "Could not split - a line that ends inside a solid starts on that solid's edge: place its "
              "other end on the edge.");
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    EXPECT_EQ(vertexAt(1, 1.2, 0.05), nullptr);
    EXPECT_EQ(vertexAt(3, 0.8, 0.05), nullptr);
    EXPECT_EQ(zones(&eng::Zone::is0D).size(), vertices);
    EXPECT_EQ(undo.undoCount(), steps);
}

// A rectangle dragged out with the button held (press on one corner, release on the other) drew
// nothing and said nothing: it is drawn with two clicks. The release now says that the opposite
// corner is wanted, and the click there draws it; a line dragged out likewise.
TEST_F(DrawnPath, ARectangleDraggedOutSaysItWantsTheOppositeCornerClicked) {
    EditAnswerer answers;
    startEmpty();
    frame(-2, -2, 6, 4);
    viewer()->setSnapEnabled(true);
    viewer()->setSnapTypes(2 | 4 | 16);
    QStatusBar* status = static_cast<QMainWindow*>(window())->statusBar();
    viewer()->action("Rectangle")->trigger();
    drag(0, 2, 3, 0);
    EXPECT_EQ(status->currentMessage(),
              "A rectangle takes two clicks, not a drag: click the opposite corner.");
    EXPECT_TRUE(zones(&eng::Zone::is2D).empty());
    EXPECT_TRUE(viewer()->action("Rectangle")->isChecked());
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(3, 0));
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    EXPECT_NE(boundary(0, 0, 3, 0, 0.05), nullptr) << "the corners are where the drag began and ended";
    EXPECT_NE(boundary(0, 2, 3, 2, 0.05), nullptr);
    EXPECT_TRUE(status->currentMessage().isEmpty()) << "the drawing over, the hint goes";

    viewer()->action("Line")->trigger();
    drag(1.5, 2, 1.5, 0);
    EXPECT_EQ(status->currentMessage(), "A line takes two clicks, not a drag: click where the line ends.");
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(1.5, 0));
    EXPECT_EQ(zones(&eng::Zone::is2D).size(), 2u) << answers.boxes.join('|').toStdString();
}

// A soil nail material dragged onto a boundary of a drawn solid was refused with the pointer on
// the boundary: the drop picked two pixels beside the pointer, on the solid, and a drop beside the
// model was refused without a word. The drop now picks under the pointer, each refusal says why in
// the status bar, and on the boundary the nail is taken.
TEST_F(DrawnPath, AMaterialDropThatIsRefusedSaysWhy) {
    EditAnswerer answers;
    startEmpty();
    frame(-2, -2, 6, 4);
    viewer()->action("Rectangle")->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4, 0));
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    eng::Zone* solid = zones(&eng::Zone::is2D).front();
    eng::Zone* top = boundary(0, 2, 4, 2, 0.05);
    ASSERT_NE(top, nullptr);
    QTest::qWait(100);

    // The nail as the materials list offers it, and what the list puts on a drag of it.
    eng::PhysicalDefinition* nail = nullptr;
    std::unique_ptr<QMimeData> data;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* list = dynamic_cast<ovk::ObjectsViewer*>(widget); list && list->objectsModel() && !data)
            for (int row = 0; row < list->objectsModel()->rowCount() && !data; ++row)
                if (auto* d = dynamic_cast<eng::PhysicalDefinition*>(list->objectsModel()->objectAt(row));
                    d && d->name() == QLatin1String("Soil Nail (Rigid)")) {
                    nail = d;
                    data.reset(list->objectsModel()->mimeData({list->objectsModel()->index(row, 0)}));
                }
    ASSERT_NE(data, nullptr) << "the nail is listed among the materials";
    ASSERT_EQ(lo::MainWidget::draggedDefinitions(*data), std::vector<eng::PhysicalDefinition*>{nail});

    auto* drop = dynamic_cast<lo::MainWidget*>(form->mainWidget());
    ASSERT_NE(drop, nullptr);
    QStatusBar* status = static_cast<QMainWindow*>(window())->statusBar();
    QDragEnterEvent enter(gl()->mapTo(drop, at(-1, 3)), Qt::CopyAction | Qt::MoveAction, data.get(),
                          Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(drop)->event(&enter);
    // Straight to the widget's handlers, as the drag in the window delivers them; then the drop's
    // assignment, since outside a real drag the event has no source list.
    const auto dropAt = [&](double x, double y) {
        QDragMoveEvent move(gl()->mapTo(drop, at(x, y)), Qt::CopyAction | Qt::MoveAction, data.get(),
                            Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(drop)->event(&move);
        status->clearMessage();
        answers.boxes.clear();
        return drop->assignToZoneOf(drop->dropTarget(), lo::MainWidget::draggedDefinitions(*data));
    };

    EXPECT_FALSE(dropAt(-1, 3)) << "nothing under the pointer";
    EXPECT_EQ(status->currentMessage(), "Nothing assigned: drop the material on a boundary or a solid.");
    EXPECT_FALSE(dropAt(2, 1)) << "a solid takes no engineered element";
    EXPECT_EQ(drop->dropTarget(), solid->firstShape());
    EXPECT_EQ(status->currentMessage(),
              "An Engineered Element material can only be applied to a Boundary object.");
    EXPECT_EQ(answers.boxes, QStringList{"An Engineered Element material can only be applied to a Boundary "
                                         "object."});
    EXPECT_EQ(solid->numberOfPhysicalDefinitions(), 0);
    // On the boundary's own pixels the boundary is the target (the pick lay two pixels off the
    // pointer, on the solid), and takes the nail.
    EXPECT_TRUE(dropAt(2, 2)) << answers.boxes.join('|').toStdString();
    EXPECT_EQ(drop->dropTarget(), top->firstShape());
    auto* element = dynamic_cast<in2d::Zone*>(top);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->hasEngineeredElement());
    EXPECT_EQ(lastUndoText(), "Change Object Properties");
}

// PROBLEM SIZE read 22 x 13.17 for a 20 x 12 section with a water table, whose region reaches past
// the model so that a solve's cut crosses every solid, and the region was shaded outside the
// model. The size is the model's, and the shading lies within the model's extent.
TEST_F(EditPath, TheProblemSizeAndTheWaterShadingAreThoseOfTheModel) {
    ASSERT_TRUE(folder.isValid());
    file = folder.filePath("cut.vireo");
    ASSERT_TRUE(QFile::copy(vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo"), file));
    start({file});
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    viewer()->render();
    QTest::qWait(100);
    kfx::BoundingBox model;
    for (kfx::Part* part : form->project()->parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->firstShape())
            model.addBox(zone->firstShape()->boundingBox());
    form->project()->updateBoundingBox();
    ASSERT_GT(form->project()->boundingBox().width(), model.width() + 0.1)
        << "the water region reaches past the model";
    form->editFinished();
    EXPECT_TRUE(form->problemSizeText().endsWith(
        QStringLiteral("x: %1 y: %2")
            .arg(QLocale().toString(model.width(), 'f', 5), QLocale().toString(model.height(), 'f', 5))))
        << form->problemSizeText().toStdString();

    auto* plane = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_TRUE(plane && plane->waterTable());
    auto* view = dynamic_cast<in2d::WaterTableView*>(plane->waterTable()->view());
    ASSERT_TRUE(view && view->content());
    // The region is the first drawing of the table's view; the water line and the markers stay
    // where the user put their points.
    ASSERT_GT(view->content()->getNumChildren(), 0);
    SoSearchAction faces;
    faces.setType(SoFaceSet::getClassTypeId());
    faces.setInterest(SoSearchAction::ALL);
    faces.apply(view->content()->getChild(0));
    ASSERT_GT(faces.getPaths().getLength(), 0);
    for (int i = 0; i < faces.getPaths().getLength(); ++i) {
        const SoPath* path = faces.getPaths()[i];
        auto* group = dynamic_cast<SoGroup*>(path->getNodeFromTail(1));
        ASSERT_TRUE(group);
        for (int c = 0; c < group->getNumChildren(); ++c)
            if (auto* corners = dynamic_cast<SoCoordinate3*>(group->getChild(c)))
                for (int k = 0; k < corners->point.getNum(); ++k) {
                    const SbVec3f p = corners->point[k];
                    EXPECT_GE(p[0], model.minX() - 1e-3);
                    EXPECT_LE(p[0], model.maxX() + 1e-3);
                    EXPECT_GE(p[1], model.minY() - 1e-3);
                }
    }
}

// The region under the water table reaches past the model, and besides the table's shading, clipped
// to the model, the region's own view shaded it again, unclipped: light blue below the model and
// beside it where there is no soil. No pixel of that tint lies outside the model's outline.
TEST_F(EditPath, NoWaterIsShadedOutsideTheModel) {
    ASSERT_TRUE(folder.isValid());
    file = folder.filePath("cut.vireo");
    ASSERT_TRUE(QFile::copy(vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo"), file));
    start({file});
    window()->resize(1100, 800);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    form->viewer()->zoomAll();
    viewer()->render();
    auto* plane = dynamic_cast<in2d::Project*>(form->project());
    ASSERT_TRUE(plane && plane->waterTable() && plane->waterTable()->hasPolygon());
    kfx::BoundingBox model;
    for (kfx::Part* part : form->project()->parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->firstShape())
            model.addBox(zone->firstShape()->boundingBox());
    double lowestWater = model.maxY();
    for (const kfx::Point* p : plane->waterTable()->userPoints())
        if (p)
            lowestWater = std::min(lowestWater, p->y());
    ASSERT_GT(lowestWater, model.minY()) << "the water table stands over the model's base";
    // The region reaches past the model on both sides and below it.
    const kfx::BoundingBox region = plane->waterTable()->polygon()->boundingBox();
    ASSERT_LT(region.minX(), model.minX());
    ASSERT_GT(region.maxX(), model.maxX());
    ASSERT_LT(region.minY(), model.minY());

    const QImage image = shown();
    // The water's tint over the white ground: blue and green well above red.
    const auto tinted = [](QRgb c) { return qBlue(c) > qRed(c) + 20 && qGreen(c) > qRed(c) + 20; };
    // Outside the model, a few pixels clear of its outline: below its base, and beside it below
    // the water line, down to the bottom of the region.
    const QPoint low = at(model.minX(), model.minY());
    const QPoint high = at(model.maxX(), lowestWater);
    const QPoint regionLow = at(region.minX(), region.minY());
    const QPoint regionHigh = at(region.maxX(), region.minY());
    const int margin = 4;
    int outside = 0, drawn = 0, checked = 0;
    for (int y = std::max(0, high.y() + margin); y < std::min(image.height(), regionLow.y() + margin); ++y)
        for (int x = std::max(0, regionLow.x() - margin);
             x < std::min(image.width(), regionHigh.x() + margin); ++x) {
            const bool inModel = x > low.x() - margin && x < high.x() + margin && y < low.y() + margin;
            if (inModel)
                continue;
            ++checked;
            outside += tinted(image.pixel(x, y)) ? 1 : 0;
            // The region's sides and bottom, a line or so wide.
            const bool onOutline = std::abs(y - regionLow.y()) <= 2 || std::abs(x - regionLow.x()) <= 2 ||
                                   std::abs(x - regionHigh.x()) <= 2;
            drawn += onOutline && (image.pixel(x, y) & 0xffffff) != 0xffffff ? 1 : 0;
        }
    ASSERT_GT(checked, 100) << "the region outside the model is in the picture";
    EXPECT_EQ(outside, 0) << "of " << checked << " pixels outside the model";
    // Nor are the region's sides and bottom drawn as lines.
    EXPECT_EQ(drawn, 0) << "of " << checked << " pixels outside the model";
}

// PROBLEM SIZE read 0 x 0 after a solid was drawn: it was brought up to date only when the view
// was rebuilt. It follows the drawing, and its undo, once the edit is over.
TEST_F(DrawnPath, TheProblemSizeFollowsARectangleDrawnByHandAndItsUndo) {
    startEmpty();
    finishEmptyWizard();
    EditAnswerer answers;
    frame(-2, -2, 6, 4);
    const auto sizeText = [](double width, double height) {
        return QStringLiteral("x: %1 y: %2")
            .arg(QLocale().toString(width, 'f', 5), QLocale().toString(height, 'f', 5));
    };
    form->editFinished();
    EXPECT_TRUE(form->problemSizeText().endsWith(sizeText(0, 0))) << form->problemSizeText().toStdString();
    viewer()->action("Rectangle")->trigger();
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(3, 0));
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    QTest::qWait(50);
    project()->updateBoundingBox();
    const kfx::BoundingBox drawn = project()->boundingBox();
    EXPECT_NEAR(drawn.width(), 3.0, 0.05);
    EXPECT_NEAR(drawn.height(), 2.0, 0.05);
    EXPECT_TRUE(form->problemSizeText().startsWith("PROBLEM SIZE m:"))
        << form->problemSizeText().toStdString();
    EXPECT_TRUE(form->problemSizeText().endsWith(sizeText(drawn.width(), drawn.height())))
        << form->problemSizeText().toStdString();
    form->undoAction->trigger();
    QTest::qWait(50);
    ASSERT_TRUE(zones(&eng::Zone::is2D).empty());
    EXPECT_TRUE(form->problemSizeText().endsWith(sizeText(0, 0))) << form->problemSizeText().toStdString();
}

// The cursor readout gave the coordinates without their heading. It reads "CURSOR m:" and then
// the model point under the cursor in the length unit with five decimals, as the mouse moves over
// the model.
TEST_F(DrawnPath, TheCursorReadoutNamesItsUnitBeforeThePointUnderTheCursor) {
    startEmpty();
    finishEmptyWizard();
    frame(-2, -2, 6, 4);
    const auto readout = [](double x, double y) {
        return QStringLiteral("CURSOR m: x: %1 y: %2")
            .arg(QLocale().toString(x, 'f', 5), QLocale().toString(y, 'f', 5));
    };
    form->showCoordinates(1.5, -2.25);
    EXPECT_EQ(form->cursorText(), readout(1.5, -2.25));
    form->showCoordinates(0, 0);
    EXPECT_EQ(form->cursorText(), readout(0, 0));

    QMouseEvent move(QEvent::MouseMove, at(3, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gl(), &move);
    QTest::qWait(50);
    const QString shown = form->cursorText();
    const QRegularExpressionMatch read =
        QRegularExpression(QStringLiteral("^CURSOR m: x: (\\S+) y: (\\S+)$")).match(shown);
    ASSERT_TRUE(read.hasMatch()) << shown.toStdString();
    EXPECT_NEAR(QLocale().toDouble(read.captured(1)), 3.0, 0.05) << shown.toStdString();
    EXPECT_NEAR(QLocale().toDouble(read.captured(2)), 1.0, 0.05) << shown.toStdString();
}

// Undo and Redo as the window offers them, on the toolbar and in the Edit menu, after a drawing
// imported and after a rectangle drawn; Undo and Redo of each reopen a snapshot of the project in
// its place. After Undo of an import, Redo stayed grey although Ctrl+Y redid it; each Undo and
// Redo said "Unlocked." of a project that was never locked; and Redo of an import showed the view
// from before it. The buttons are clicked, as a user clicks them: a grey one does nothing.
TEST_F(DrawnPath, UndoAndRedoStayOfferedWhileThereIsAStepToTakeEitherWay) {
    const struct {
        const char* edit;
        bool imported;
    } cases[] = {
        {"a drawing imported", true},
        {"a rectangle drawn", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        startEmpty();
        finishEmptyWizard();
        frame(-2, -2, 6, 4);
        QToolBar* bar = form->editToolBar;
        ASSERT_NE(bar, nullptr);
        QWidget* undoButton = bar->widgetForAction(form->undoAction);
        QWidget* redoButton = bar->widgetForAction(form->redoAction);
        ASSERT_NE(undoButton, nullptr);
        ASSERT_NE(redoButton, nullptr);
        ASSERT_TRUE(form->editMenu->actions().contains(form->redoAction));
        ASSERT_TRUE(form->editMenu->actions().contains(form->undoAction));
        // What the window offers: each button agrees with its action, which the menu shows too.
        const auto offered = [&](bool undo, bool redo, const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(form->undoAction->isEnabled(), undo);
            EXPECT_EQ(undoButton->isEnabled(), undo);
            EXPECT_EQ(form->redoAction->isEnabled(), redo);
            EXPECT_EQ(redoButton->isEnabled(), redo);
            EXPECT_NE(form->mainWindow->statusBar()->currentMessage().toStdString(), "Unlocked.")
                << "nothing was locked";
        };
        const int before = kfx::shownHistory().undoCount();
        const std::size_t solids = zones(&eng::Zone::is2D).size();
        const auto edited = [&] { return zones(&eng::Zone::is2D).size() > solids; };

        // The file asked for is the drawing; the import's options and the empty project's notes
        // are taken as they come.
        QTimer answering;
        answerImportOfFooting(answering, [](QDialog*) {});
        if (c.imported) {
            form->dxfImportAction->trigger();
        } else {
            viewer()->action("Rectangle")->trigger();
            QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
            QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(3, 0));
        }
        QTest::qWait(50);
        ASSERT_TRUE(edited());
        ASSERT_EQ(kfx::shownHistory().undoCount(), before + 1);
        offered(true, false, "after the edit");
        // Where the camera looks from and how much it takes in (the clipping planes follow the
        // scene when drawn).
        const auto camera = [&] {
            SoCamera* c = viewer()->getCamera();
            return std::pair(c->position.getValue(), c->getViewVolume().getHeight());
        };
        const auto edit = camera();

        QTest::mouseClick(undoButton, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_FALSE(edited());
        EXPECT_EQ(kfx::shownHistory().undoCount(), before);
        EXPECT_EQ(kfx::shownHistory().redoCount(), 1);
        offered(before > 0, true, "after Undo");

        QTest::mouseClick(redoButton, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_TRUE(edited()) << "the Redo button redoes";
        EXPECT_EQ(kfx::shownHistory().undoCount(), before + 1);
        EXPECT_EQ(kfx::shownHistory().redoCount(), 0);
        offered(true, false, "after Redo");
        // Redo shows the model as the edit left it: an import fits the drawing, and Redo of it
        // came back with the camera from before the fit, the drawing partly out of view.
        const auto redone = camera();
        EXPECT_LT((redone.first - edit.first).length(), 1e-4f * edit.second) << "the view after Redo";
        EXPECT_NEAR(redone.second, edit.second, 1e-4f * edit.second) << "the view after Redo";
        TearDown();
    }
}

// Draw Settings turned the grid on and the "Show Grid" button stayed up: the button read the
// stored setting, which the dialog keeps for the run only. A grid whose extents leave part of
// the model out says so when it is shown, and where its extents are set.
TEST_F(DrawnPath, TheGridButtonFollowsDrawSettingsAndAGridMissingTheModelSaysSo) {
    startEmpty();
    QAction* grid = form->showGridAction;
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->isChecked());
    QWidget* button = form->view1ToolBar->widgetForAction(grid);
    ASSERT_NE(button, nullptr);
    // The wizard's drawing page shows the grid from 0 to 5.
    finishEmptyWizard();
    EXPECT_TRUE(viewer()->constructionGrid()->showGrid());
    EXPECT_TRUE(grid->isChecked()) << "the button shows the grid the wizard turned on";
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(grid->isChecked());
    ASSERT_FALSE(viewer()->constructionGrid()->showGrid());

    // Draw > Settings..., Grid ticked, OK.
    const auto answered = productguitest::answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::ViewWizardPage*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* page = qobject_cast<ovk::ConstructionLinesSnapGridTab*>(dialog->page());
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->groupBoxGrid->isChecked());
        page->groupBoxGrid->setChecked(true);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    form->drawSettingsAction->trigger();
    ASSERT_TRUE(*answered);
    EXPECT_TRUE(viewer()->constructionGrid()->showGrid());
    EXPECT_TRUE(grid->isChecked()) << "the button shows the grid that Draw Settings turned on";

    // A solid 8 wide drawn, then the button as a user presses it: off, and on again.
    {
        EditAnswerer answers;
        frame(-2, -2, 10, 6);
        viewer()->action("Rectangle")->trigger();
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 3));
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(8, 0));
        ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    }
    form->mainWindow->statusBar()->clearMessage();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(grid->isChecked());
    EXPECT_TRUE(form->mainWindow->statusBar()->currentMessage().isEmpty()) << "nothing said of a hidden grid";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(grid->isChecked());
    EXPECT_TRUE(viewer()->constructionGrid()->showGrid());
    const QString said = form->mainWindow->statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith("The grid covers x 0 to 5 and y 0 to 5 m, not the whole model"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Draw > Settings...")) << said.toStdString();
}

// Draw Settings cancelled leaves the grid as it was. Leaving an edited spacing or extent field
// once set the grid at once, and ticking the automatic extents switched them, so that a
// cancelled dialog still changed where points snapped to and, at the next rebuild, the grid drawn.
TEST_F(DrawnPath, DrawSettingsCancelledLeaveTheGridAndItsSnappingAsTheyWere) {
    startEmpty();
    finishEmptyWizard();
    ovk::ConstructionGrid& grid = *viewer()->constructionGrid();
    const double spacing = grid.effectiveXSpacing();
    const kfx::BoundingBox extents = grid.extents();
    const bool automatic = grid.autoCalculateExtents();
    ASSERT_FALSE(automatic);
    const auto answered = productguitest::answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::ViewWizardPage*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* page = qobject_cast<ovk::ConstructionLinesSnapGridTab*>(dialog->page());
        ASSERT_NE(page, nullptr);
        for (QLineEdit* field : {page->lineEditXSpacing, page->lineEditExtentXMax}) {
            field->setText(QStringLiteral("3"));
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(field, &out);
        }
        page->checkBoxAutoCalcExtents->setChecked(true);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    form->drawSettingsAction->trigger();
    ASSERT_TRUE(*answered);
    EXPECT_DOUBLE_EQ(grid.effectiveXSpacing(), spacing);
    EXPECT_EQ(grid.autoCalculateExtents(), automatic);
    EXPECT_DOUBLE_EQ(grid.extents().maxX(), extents.maxX());
    EXPECT_DOUBLE_EQ(grid.extents().minX(), extents.minX());
}

// A drawing imported into the new project of a fresh window: the grid shown before it was drawn
// over the store's extents and stayed there after the import, off the model. A new project's grid
// follows the model, as its starting values say, and is drawn anew over it. The empty project's
// wizard sets extents of its own (0 to 5 unless the user ticks the automatic ones): they stay, and
// the status bar says that the grid misses the drawing and where its extents are set.
TEST_F(DrawnPath, ADrawingImportedIntoANewProjectGetsAGridOverIt) {
    for (const bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "empty project's wizard finished" : "the fresh window's project");
        if (wizard) {
            startEmpty();
            finishEmptyWizard();
        } else {
            start();
            window()->resize(1260, 900);
            window()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
            form->showGridAction->trigger();
        }
        ovk::ConstructionGrid& grid = *viewer()->constructionGrid();
        ASSERT_TRUE(grid.showGrid());
        EXPECT_EQ(grid.autoCalculateExtents(), !wizard);
        EXPECT_DOUBLE_EQ(grid.effectiveXSpacing(), 1.0);

        int optionDialogs = 0;
        QTimer answering;
        answerImportOfFooting(answering, [&](QDialog* dialog) {
            optionDialogs += qobject_cast<lo::DxfImportDlg*>(dialog) ? 1 : 0;
        });
        form->mainWindow->statusBar()->clearMessage();
        form->dxfImportAction->trigger();
        answering.stop();
        ASSERT_EQ(optionDialogs, 1);
        ASSERT_FALSE(project()->isEmpty());

        project()->updateBoundingBox();
        const kfx::BoundingBox model = project()->boundingBox();
        ASSERT_TRUE(model.isValid());
        ASSERT_LT(model.minY(), 0.0) << "a drawing reaching out of the empty project's grid (0 to 5)";
        // The lines drawn, not only the extents asked for.
        const SoCoordinate3* majors = grid.overlay().majorCoordinates();
        ASSERT_GT(majors->point.getNum(), 0);
        double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
        for (int i = 0; i < majors->point.getNum(); ++i) {
            const SbVec3f p = majors->point[i];
            minX = std::min(minX, double(p[0]));
            maxX = std::max(maxX, double(p[0]));
            minY = std::min(minY, double(p[1]));
            maxY = std::max(maxY, double(p[1]));
        }
        const QString said = form->mainWindow->statusBar()->currentMessage();
        if (wizard) {
            EXPECT_DOUBLE_EQ(minY, 0.0);
            EXPECT_DOUBLE_EQ(maxY, 5.0);
            EXPECT_TRUE(said.startsWith("The grid covers x 0 to 5 and y 0 to 5 m, not the whole model"))
                << said.toStdString();
        } else {
            EXPECT_LE(minX, model.minX());
            EXPECT_GE(maxX, model.maxX());
            EXPECT_LE(minY, model.minY());
            EXPECT_GE(maxY, model.maxY());
            EXPECT_FALSE(said.startsWith("The grid covers")) << said.toStdString();
        }
        TearDown();
    }
}

TEST_F(DrawnPath, AModelDrawnByHandIsSolvedAboveTheHandValueEditedSavedAndReopened) {
    EditAnswerer answers;
    startEmpty();
    kfx::ActionsStack& undo = kfx::shownHistory();
    ASSERT_TRUE(zones(&eng::Zone::is2D).empty());

    // A rectangle 4 m wide and 2 m deep, drawn from its top left corner to its bottom right one
    // on a grid of 0.5 m.
    frame(-1, -1, 5, 3);
    auto* facade = dynamic_cast<ovk::Viewer*>(form->viewer());
    ovk::ConstructionGrid& grid = *viewer()->constructionGrid();
    grid.setShowGrid(true);
    grid.setXSpacing(0.5);
    grid.setYSpacing(0.5);
    grid.update();
    viewer()->setSnapEnabled(true);
    viewer()->setSnapTypes(2 | 4 | 16);
    const int start = undo.undoCount();
    viewer()->action("Rectangle")->setChecked(true);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(0, 2));
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4, 0));
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u) << answers.boxes.join('|').toStdString();
    eng::Zone* solid = zones(&eng::Zone::is2D).front();
    EXPECT_EQ(undo.undoCount(), start + 1);
    EXPECT_TRUE(window()->isWindowModified());

    // The new solid is listed at once: in the Project Explorer and in the Solids table.
    QTest::qWait(50);
    auto* explorer = dynamic_cast<ovk::ProjectExplorer*>(form->primaryExplorer());
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(explorer->isVisible());
    EXPECT_FALSE(explorer->treeView()->treeModel()->objectIndexes(solid).isEmpty())
        << "the Project Explorer lists the solid drawn";
    form->solidExplorer()->show();
    QTest::qWait(50);
    EXPECT_FALSE(form->solidExplorer()->treeView()->treeModel()->objectIndexes(solid).isEmpty())
        << "the Solids table lists the solid drawn";

    // Two vertices on the top edge mark the loaded width, 1 m in the middle: the Vertex button
    // clicked for each (it stayed down after the first, so the second click put it up).
    for (double x : {1.5, 2.5}) {
        viewer()->action("Vertex")->trigger();
        ASSERT_TRUE(viewer()->action("Vertex")->isChecked());
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(x, 2));
    }
    viewer()->setMode(ovk::Select);
    eng::Zone* loaded = boundary(1.5, 2, 2.5, 2, 0.05);
    ASSERT_NE(loaded, nullptr) << answers.boxes.join('|').toStdString();
    auto* loadedLine = dynamic_cast<kfx::StraightLine*>(loaded->firstShape());
    ASSERT_NE(loadedLine, nullptr);
    const double width = std::fabs(loadedLine->lastPoint()->x() - loadedLine->firstPoint()->x());
    EXPECT_EQ(loadedLine->firstPoint()->y(), 2.0) << "the vertices lie on the top edge";
    EXPECT_EQ(loadedLine->lastPoint()->y(), 2.0);

    // The weightless undrained soil (cu 1 kPa) dragged from the materials onto the solid.
    eng::PhysicalDefinition* soil = nullptr;
    for (eng::PhysicalDefinition* d : project()->defaultPhysicalDefinitions().elements())
        if (d && d->name() == QLatin1String("Weightless Cohesive Soil"))
            soil = d;
    ASSERT_NE(soil, nullptr);
    auto* drop = dynamic_cast<lo::MainWidget*>(form->mainWidget());
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->assignToZoneOf(facade->pickObject(at(2, 1)), {soil}));
    EXPECT_EQ(solid->numberOfPhysicalDefinitions(), 1);

    // Base and sides fixed, in the Boundaries table.
    answers.handler = [](QMessageBox* box) {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return true;
        }
        return false;
    };
    for (const auto& [x0, y0, x1, y1] :
         {std::array{0.0, 0.0, 4.0, 0.0}, std::array{0.0, 0.0, 0.0, 2.0}, std::array{4.0, 0.0, 4.0, 2.0}}) {
        eng::Zone* side = boundary(x0, y0, x1, y1);
        ASSERT_NE(side, nullptr);
        setCell(form->boundaryExplorer(), side, QStringLiteral("Support Type"), QStringLiteral("Fixed"));
        EXPECT_EQ(side->supportType(), "Fixed");
    }
    answers.handler = nullptr;

    // 10 kPa on the loaded width, through the boundary's own Variable load, scaled by the factor.
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    ASSERT_EQ(kfx::shownSelection().objects().front(), loaded);
    QTest::qWait(100);
    // The boundary's Variable load opened under Loading in the property editor, its pressure
    // typed there.
    const QModelIndex pressure =
        propertyRow({"Loading", "Loads", "Variable", kfx::Units::replaceTags(QStringLiteral("Normal (#P)"))});
    ASSERT_TRUE(pressure.isValid()) << "the boundary's load opens on its values in the property editor";
    {
        auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
        const QModelIndex cell = pressure.siblingAtColumn(1);
        editor->listView()->scrollTo(cell);
        editor->listView()->setCurrentIndex(cell);
        editor->listView()->edit(cell);
        QTest::qWait(50);
        QLineEdit* line = nullptr;
        for (QLineEdit* open : editor->listView()->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                line = open;
        ASSERT_NE(line, nullptr) << "the pressure opens for typing";
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("10"));
        QTest::keyClick(line, Qt::Key_Return);
        QTest::qWait(100);
    }
    eng::AttachedLoad* variable = nullptr;
    for (int i = 0; i < loaded->numberOfLoads(); ++i)
        if (loaded->loadAt(static_cast<unsigned>(i))->name() == QLatin1String("Variable"))
            variable = loaded->loadAt(static_cast<unsigned>(i));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->FY(), 10.0) << answers.boxes.join('|').toStdString();
    EXPECT_EQ(loaded->loadingColumnText(), "Variable");

    // F5 at the coarsest density: above the hand-worked value, and said where the answer is shown.
    project()->setRefinement(250);
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_F5);
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    ASSERT_TRUE(project()->isLocked()) << answers.boxes.join('|').toStdString();
    // cu = 1 kPa, 10 kPa applied: the strip carries (2 + pi) cu B, per metre of length.
    const double handValue = (2 + M_PI) * 1.0 * width / (10.0 * width);
    const double answer = project()->answer();
    RecordProperty("drawnStripFactor", QString::number(answer).toStdString());
    EXPECT_GE(answer, handValue * 0.999);
    EXPECT_LE(answer, handValue * 1.25) << "the mechanism found is the strip's";
    EXPECT_TRUE(static_cast<QMainWindow*>(window())->statusBar()->currentMessage().startsWith(
        QStringLiteral("Adequacy factor on applied load(s) is %1.").arg(QString::number(answer, 'g', 4))));

    // Unlocked, a top corner dragged 0.5 m up: the title is marked and closing asks.
    form->unlockAction->trigger();
    QTest::qWait(100);
    ASSERT_FALSE(project()->isLocked());
    form->modified(false);
    project()->setModified(false);
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(4, 2));
    ASSERT_EQ(kfx::shownSelection().size(), 1);
    drag(4, 2, 4, 2.5);
    ASSERT_NE(vertexAt(4, 2.5), nullptr);
    EXPECT_TRUE(window()->isWindowModified());
    EXPECT_TRUE(window()->windowTitle().contains('*') || window()->isWindowModified());
    answers.handler = [](QMessageBox* box) {
        box->button(QMessageBox::Cancel)->click();
        return true;
    };
    EXPECT_FALSE(form->maybeSave()) << "closing asks, and Cancel keeps the window";
    EXPECT_TRUE(answers.boxes.contains("Do you want to save the current file?"));
    answers.handler = nullptr;

    // Undo and redo the drag.
    undo.undo();
    EXPECT_NE(vertexAt(4, 2), nullptr);
    undo.redo();
    EXPECT_NE(vertexAt(4, 2.5), nullptr);

    // Save: a project never saved asks for its name.
    const QString file = folder.filePath(QStringLiteral("drawn.vireo"));
    answers.fileHandler = [file](QFileDialog* dialog) {
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();
    };
    form->saveAction->trigger();
    for (int waited = 0; waited < 5000 && !QFileInfo::exists(file); waited += 50)
        QTest::qWait(50);
    answers.fileHandler = nullptr;
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(window()->isWindowModified());

    // Reopened, the moved vertex is there, and so are the soil, the supports and the load.
    ASSERT_TRUE(form->openProject(file));
    EXPECT_NE(vertexAt(4, 2.5), nullptr) << "the file holds the moved vertex";
    EXPECT_EQ(vertexAt(4, 2), nullptr);
    ASSERT_EQ(zones(&eng::Zone::is2D).size(), 1u);
    EXPECT_EQ(zones(&eng::Zone::is2D).front()->numberOfPhysicalDefinitions(), 1);
    eng::Zone* base = boundary(0, 0, 4, 0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->supportType(), "Fixed");
    ASSERT_NE(boundary(1.5, 2, 2.5, 2, 0.05), nullptr);
    EXPECT_EQ(boundary(1.5, 2, 2.5, 2, 0.05)->loadingColumnText(), "Variable");

    // A coordinate typed into the Geometry Editor moves the corner back down; undo and redo.
    form->viewer()->zoomAll();
    viewer()->render();
    // The corner picked (a click there takes the boundary drawn over it).
    ASSERT_TRUE(kfx::shownSelection().select(vertexAt(4, 2.5)));
    QTest::qWait(100);
    ASSERT_EQ(coordinates()->tableModel()->rowCount(), 1);
    typeCell(0, 1, QStringLiteral("2"));
    QTest::mouseClick(coordinates()->applyButton(), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_NE(vertexAt(4, 2), nullptr) << answers.boxes.join('|').toStdString();
    EXPECT_EQ(lastUndoText(), "Edit Coordinates");
    EXPECT_TRUE(window()->isWindowModified());
    // The project reopened has a history of its own.
    kfx::ActionsStack& reopened = kfx::shownHistory();
    EXPECT_NE(&reopened, &undo);
    reopened.undo();
    EXPECT_NE(vertexAt(4, 2.5), nullptr);
    reopened.redo();
    EXPECT_NE(vertexAt(4, 2), nullptr);
}

} // namespace
