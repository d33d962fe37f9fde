// The explorer over parts of a small class: what the tree's cells show, edits as single undo steps
// that report refusals, blocks copied to and pasted from the clipboard, the dock's columns, menu and
// keys, and the objects view under the tree.

#include "WidgetTestSupport.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/ExplorerAttribute.h"
#include "kfx/object/List.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/Registration.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfxcore/Exception.h"
#include "ovk/ListDelegate.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/TreeModel.h"
#include "ovk/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace trtest {

/// A part with two numbers, a text, a flag and a read-only number; a negative depth is refused.
class Layer : public kfx::Part {
    // This also declares describeAttributes, which is defined further down but has no declaration
    // of its own in the class body.
    KFX_OBJECT(Layer, kfx::Part)
public:
    Layer() = default;
    explicit Layer(int prototype) : kfx::Part(prototype) {}
    // Gives a layer with the default values below; nothing is copied from this one.
    Layer* create() const override { return new Layer(); }

    double weight() const { return weight_; }
    void setWeight(double v) { weight_ = v; }
    double depth() const { return depth_; }
    void setDepth(double v) {
        // The check comes before the assignment, so a refused depth leaves the old one in place.
        // The tests use this throw as the example of a setter that refuses a value.
        if (v < 0)
            throw kfx::Exception("A depth cannot be negative");
        depth_ = v;
    }
    QString note() const { return note_; }
    void setNote(QString v) { note_ = std::move(v); }
    bool wet() const { return wet_; }
    void setWet(bool v) { wet_ = v; }
    // It has no setter, so its column is read-only, and its constant 7 is the last cell in the
    // copied details of a layer.
    double fixed() const { return 7.0; }
    double level() const { return level_; }
    void setLevel(double v) { level_ = v; }
    QString tag() const { return tag_; }
    void setTag(QString v) { tag_ = std::move(v); }
    /// The command of the "Tag" column: runs on dry layers only.
    void markTag() { tag_ = QStringLiteral("marked"); }
    // The condition handed to the "Mark" command: the command's button is enabled only while this
    // is true.
    bool isDry() { return !wet_; }
    // A plain reference that the layer does not own. It may be null, in which case the "Below"
    // cell has no value.
    Layer* below = nullptr;
    /// Whether the layer's view shows it selected (in the design view).
    bool viewSelected = false;
    /// Locked as a read-only material is.
    bool isLocked() const override { return locked; }
    // Public so that a test can lock a single layer directly, without locking the project.
    bool locked = false;
    void selectView() override {
        kfx::Part::selectView();
        viewSelected = true;
    }
    void deselectView() override {
        kfx::Part::deselectView();
        viewSelected = false;
    }

private:
    // Several tests rely on these defaults: a depth of 2 shows that a refused or empty cell wrote
    // nothing, and a level of 0 shows that a cancelled change did not go through.
    double weight_ = 1.0;
    double depth_ = 2.0;
    QString note_;
    bool wet_ = false;
    double level_ = 0.0;
    QString tag_ = QStringLiteral("t");
};

KFX_DEFINE_OBJECT(Layer, kfx::Part)

/// A column whose changes the user confirms first.
class GuardedColumn : public kfx::ExplorerAttribute<Layer, double> {
public:
    using kfx::ExplorerAttribute<Layer, double>::ExplorerAttribute;
    // This kind is what makes the model ask in a message box before it writes. The getter, setter
    // and label work as in an ordinary column.
    int columnKind() const override { return ConfirmedColumn; }
};

/// A column naming the layer below.
class BelowColumn : public kfx::ExplorerAttributeReadOnly<Layer, QString> {
public:
    using kfx::ExplorerAttributeReadOnly<Layer, QString>::ExplorerAttributeReadOnly;
    int columnKind() const override { return ReferenceColumn; }
    // A null object or one that is not a Layer fails the cast and gives no reference, the same
    // result as a layer with nothing below it.
    kfx::Object* referencedObject(const kfx::Base* object) const override {
        const auto* layer = dynamic_cast<const Layer*>(object);
        return layer ? layer->below : nullptr;
    }
};

// The last argument of each column is its sort key, and the tree orders the columns by it rather
// than by the order of insertion. The "4_" columns therefore stand to the left of the "5_" ones
// although they are added after them, with Level directly before Tag.
void Layer::describeAttributes(kfx::AttributeSet& lists) {
    lists.explorer.push_back(
        new kfx::ExplorerAttribute<Layer, double>(&Layer::weight, &Layer::setWeight, "Weight", "5_1"));
    lists.explorer.push_back(
        new kfx::ExplorerAttribute<Layer, double>(&Layer::depth, &Layer::setDepth, "Depth", "5_2"));
    lists.explorer.push_back(
        new kfx::ExplorerAttribute<Layer, QString>(&Layer::note, &Layer::setNote, "Note", "5_3"));
    lists.explorer.push_back(
        new kfx::ExplorerAttribute<Layer, bool>(&Layer::wet, &Layer::setWet, "Wet", "5_4"));
    lists.explorer.push_back(
        new kfx::ExplorerAttributeReadOnly<Layer, double>(&Layer::fixed, "Fixed", "5_5"));
    // Before the columns above, so that copied details end as they do without these.
    lists.explorer.push_back(new GuardedColumn(&Layer::level, &Layer::setLevel, "Level", "4_1"));
    auto* tag = new kfx::ExplorerAttribute<Layer, QString>(&Layer::tag, &Layer::setTag, "Tag", "4_2");
    // The command gets a label, the method to run and the condition for running it. With it set,
    // the "Tag" cell opens as a button instead of a text field.
    tag->setObjectFunction(new kfx::ObjectFunction<Layer>("Mark", &Layer::markTag, QString(), &Layer::isDry));
    lists.explorer.push_back(tag);
    // The getter here reads the tag, but the cell shows the name of the object that
    // referencedObject returns.
    lists.explorer.push_back(new BelowColumn(&Layer::tag, "Below", "4_3"));
}

} // namespace trtest

namespace {

// Sets up a project with three layers, L0 to L2, weighing 10, 20 and 30, and a tree view that
// shows them under the project's row. The tests act through the view, its model or its delegate
// and then look at the layers, the undo count and the recorded message boxes. The layer and model
// pointers do not own anything: the project is handed to the application, and the model is reached
// through the view.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const kfx::ClassRegistration rows[] = {{"trtest::Layer", &kfx::makePrototype<trtest::Layer>}};
        // GoogleTest makes a new fixture object for every test, while registered classes outlast
        // it, so a static flag keeps the registration to one time per process.
        static bool registered = false;
        if (!registered) {
            kfx::registerShapeClasses();
            kfx::Part::registerPrototypes();
            kfx::registerClasses(rows);
        }
        registered = true;
        // Set before the application is created, so that whatever it reports from then on is
        // recorded.
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<kfx::Application>();
        project = new kfx::Project();
        app->setProject(project);
        for (int i = 0; i < 3; ++i) {
            auto* layer = new trtest::Layer();
            layer->setName(QStringLiteral("L%1").arg(i));
            layer->setWeight(10.0 * (i + 1));
            layer->below = layer; // no empty cell in a copied row
            // The layer gets its place in the project before it is activated. The tests that add a
            // block or an inner layer keep the same order.
            layer->parent(project);
            layer->activate();
            layers.push_back(layer);
        }
        view = std::make_unique<ovk::TreeView>(nullptr, false);
        view->setContents(project, {trtest::Layer::buildId()}, trtest::Layer::buildId(), nullptr, false,
                          true);
        // Taken after setContents. A test that sets the contents again fetches the model again
        // too, since the earlier pointer need not be the one in use.
        model = view->treeModel();
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        // The view goes first because it shows objects of the project, then the selection, which
        // can point to layers, and only then the application. The messenger is unset last: it is a
        // member of this fixture and is about to be destroyed.
        view.reset();
        kfx::shownSelection().reset();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    // Finds a column by its header, because positions depend on the sort keys and on the columns
    // inherited from the base class. An unknown label records a failure and gives column 0; an
    // ASSERT cannot be used in a function that returns a value.
    int column(const char* label) const {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String(label))
                return c;
        ADD_FAILURE() << "no column " << label;
        return 0;
    }
    // Layers are children of the project's row, so the parent is index (0, 0) and the layer's
    // number is its row there. It uses the current model and must not be called with one that has
    // been replaced.
    QModelIndex cell(int layer, const char* label) const {
        return model->index(layer, column(label), model->index(0, 0));
    }
    // Replaces the selection. The cells are added one at a time with the Select flag, which keeps
    // those already added, so the result may be scattered cells and not just one block.
    void select(std::initializer_list<QModelIndex> cells) {
        view->selectionModel()->clearSelection();
        for (const QModelIndex& c : cells)
            view->selectionModel()->select(c, QItemSelectionModel::Select);
    }
    int steps() const { return kfx::shownHistory().undoCount(); }

    ovktest::RecordingMessenger messages;
    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    std::vector<trtest::Layer*> layers;
    std::unique_ptr<ovk::TreeView> view;
    ovk::TreeModel* model = nullptr;
};

TEST_F(TreeViewTest, TheTreeShowsTheProjectItsPartsAndTheirValues) {
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex projectRow = model->index(0, 0);
    EXPECT_EQ(model->data(projectRow).toString(), project->shownName()) << "the project by its title";
    EXPECT_EQ(project->shownName(), "New Project");
    ASSERT_EQ(model->rowCount(projectRow), 3);
    EXPECT_EQ(model->data(cell(1, "Weight")).toDouble(), 20.0);
    EXPECT_EQ(model->parent(cell(1, "Weight")), projectRow);
    // An object is found by the index of its name cell, column 0 of its row.
    EXPECT_EQ(model->objectIndexes(layers[2]), QModelIndexList{model->index(2, 0, projectRow)});
    // The project row's other cells are neither selectable nor editable.
    EXPECT_EQ(model->flags(model->index(0, column("Weight"))), Qt::ItemIsEnabled);
    EXPECT_TRUE(model->flags(cell(0, "Weight")) & Qt::ItemIsEditable);
    // Columns follow their group keys; a row past the last raises.
    EXPECT_LT(column("Weight"), column("Depth"));
    EXPECT_THROW(model->index(3, 0, projectRow), kfx::Exception);

    // A number as large as 1e30 stands for no value and shows as an empty cell. The paste tests
    // use this to get an empty number.
    layers[0]->setWeight(1e30);
    EXPECT_EQ(model->data(cell(0, "Weight")).toString(), QString());
}

TEST_F(TreeViewTest, AnEditIsOneUndoStepAndARefusalSaysWhy) {
    QSignalSpy changed(model, &ovk::TreeModel::valueChanged);
    // L0 already weighs 10, so writing "10" is not a change: setData returns false, and no undo
    // step is made.
    EXPECT_FALSE(model->setData(cell(0, "Weight"), QStringLiteral("10")));
    EXPECT_EQ(steps(), 0);

    EXPECT_TRUE(model->setData(cell(0, "Weight"), QStringLiteral("1234567.8")));
    EXPECT_EQ(layers[0]->weight(), 1234567.8);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(changed.count(), 1);

    const struct {
        const char* what;
        const char* label;
        const char* value;
        const char* says;
    } refused[] = {
        {"a read-only column", "Fixed", "3", "\"Fixed\" cannot be changed here."},
        {"a word in a number column", "Weight", "abc", "\"abc\" is not a value for \"Weight\"."},
        {"a value the setter throws on", "Depth", "-1", "The value \"-1\" was refused for \"Depth\"."}};
    // Each refusal shows exactly one box with its reason, so the boxes are cleared before every
    // case.
    for (const auto& r : refused) {
        messages.boxes.clear();
        EXPECT_FALSE(model->setData(cell(0, r.label), QString::fromLatin1(r.value))) << r.what;
        EXPECT_EQ(messages.boxes, QStringList{QString::fromLatin1(r.says)}) << r.what;
    }
    EXPECT_EQ(layers[0]->depth(), 2.0);
    // Still the one step and the one signal of the accepted edit: the three refusals added
    // neither, not even the one where the setter was called and threw.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(changed.count(), 1);

    kfx::shownHistory().undo();
    EXPECT_EQ(layers[0]->weight(), 10.0);
}

TEST_F(TreeViewTest, ALockedProjectLeftLockedTakesNoEdit) {
    project->setLocked(true);
    // The call returns a reference, so this assignment sets the option itself. With it on, an edit
    // of the locked project asks first, and the answer below declines.
    kfx::Project::askBeforeUnlocking() = true;
    messages.buttonAnswer = 2; // No
    EXPECT_FALSE(model->setData(cell(0, "Weight"), QStringLiteral("5")));
    QStyleOptionViewItem option;
    // A locked project gives no editor at all, whereas a locked layer in an unlocked project gives
    // one that is read-only.
    EXPECT_EQ(view->treeDelegate()->createEditor(view->viewport(), option, cell(0, "Weight")), nullptr);
    select({cell(0, "Weight")});
    QApplication::clipboard()->setText(QStringLiteral("5\n"));
    view->paste();
    EXPECT_EQ(layers[0]->weight(), 10.0);
    EXPECT_EQ(steps(), 0);
}

TEST_F(TreeViewTest, TheCellEditorsCommitTextsAndFlags) {
    QStyleOptionViewItem option;
    ovk::TreeDelegate* delegate = view->treeDelegate();
    // The viewport is the editor's parent, but the unique_ptr deletes the editor first, and a
    // deleted widget takes itself off its parent's list, so it is not deleted twice.
    std::unique_ptr<QWidget> fixed(delegate->createEditor(view->viewport(), option, cell(0, "Fixed")));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(fixed.get()));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(fixed.get())->isReadOnly());

    std::unique_ptr<QWidget> wet(delegate->createEditor(view->viewport(), option, cell(1, "Wet")));
    auto* combo = qobject_cast<QComboBox*>(wet.get());
    ASSERT_TRUE(combo);
    delegate->setEditorData(combo, cell(1, "Wet"));
    EXPECT_EQ(combo->count(), 2);
    // Index 0 is false and index 1 is true, so choosing index 1 makes the layer wet.
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    delegate->setModelData(combo, model, cell(1, "Wet"));
    EXPECT_TRUE(layers[1]->wet());

    std::unique_ptr<QWidget> weight(delegate->createEditor(view->viewport(), option, cell(1, "Weight")));
    auto* edit = qobject_cast<QLineEdit*>(weight.get());
    ASSERT_TRUE(edit);
    edit->setText(QStringLiteral("123456.78"));
    delegate->setModelData(edit, model, cell(1, "Weight"));
    EXPECT_EQ(layers[1]->weight(), 123456.78);
    // One step for the flag and one for the weight: each commit is undone on its own.
    EXPECT_EQ(steps(), 2);
    // The project row edits its name only.
    EXPECT_EQ(delegate->createEditor(view->viewport(), option, model->index(0, column("Weight"))), nullptr);
}

TEST_F(TreeViewTest, ACommandColumnOffersItsButtonOnLayersItRunsOn) {
    QStyleOptionViewItem option;
    ovk::TreeDelegate* delegate = view->treeDelegate();
    // L1 is made wet so that isDry fails for it; L0 stays dry and is the layer the command may run
    // on.
    layers[1]->setWet(true);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), option, cell(i, "Tag")));
        auto* function = qobject_cast<ovk::ObjectFunctionEditor*>(editor.get());
        ASSERT_TRUE(function);
        delegate->setEditorData(function, cell(i, "Tag"));
        EXPECT_TRUE(function->lineEdit()->isHidden());
        EXPECT_EQ(function->button()->isEnabled(), i == 0);
        // Clicking a disabled button does nothing in Qt, so the same click marks L0 and leaves
        // L1's tag at "t".
        function->button()->click();
        // The button runs the command on the edited row; committing writes nothing.
        delegate->setModelData(function, model, cell(i, "Tag"));
    }
    EXPECT_EQ(layers[0]->tag(), "marked");
    EXPECT_EQ(layers[1]->tag(), "t");
    EXPECT_EQ(layers[2]->tag(), "t");
    // The command changes the tag through markTag and not through an edit of the cell, so there is
    // no undo step.
    EXPECT_EQ(steps(), 0);
}

// A locked object's cells (a read-only material's, a slip-line's) opened for editing and stored
// what was typed or chosen. They open read-only (a flag's choice disabled, a command's button
// too) and store nothing, while the same cells of the layer beside it take their values.
TEST_F(TreeViewTest, ALockedLayersCellsOpenReadOnlyAndStoreNothing) {
    QStyleOptionViewItem option;
    ovk::TreeDelegate* delegate = view->treeDelegate();
    layers[1]->locked = true;
    for (int i : {0, 1}) {
        const bool locked = i == 1;
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        std::unique_ptr<QWidget> wet(delegate->createEditor(view->viewport(), option, cell(i, "Wet")));
        auto* combo = qobject_cast<QComboBox*>(wet.get());
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->isEnabled(), !locked);
        delegate->setEditorData(combo, cell(i, "Wet"));
        // Setting the index from code works on a disabled combo box as well, and so does setText
        // on a read-only line edit. The editor therefore does hold a new value here, and it is the
        // commit that must refuse it for the locked layer.
        combo->setCurrentIndex(1);
        delegate->setModelData(combo, model, cell(i, "Wet"));
        EXPECT_EQ(layers[i]->wet(), !locked);

        std::unique_ptr<QWidget> weight(delegate->createEditor(view->viewport(), option, cell(i, "Weight")));
        auto* edit = qobject_cast<QLineEdit*>(weight.get());
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->isReadOnly(), locked);
        edit->setText(QStringLiteral("55"));
        delegate->setModelData(edit, model, cell(i, "Weight"));
        // 20 is the weight that the fixture gave L1; 55 is what was typed.
        EXPECT_EQ(layers[i]->weight(), locked ? 20.0 : 55.0);

        // The commit above made L0 wet, which would disable the command's button by itself. With
        // both layers dry, the lock is the only difference left.
        layers[i]->setWet(false);
        std::unique_ptr<QWidget> tag(delegate->createEditor(view->viewport(), option, cell(i, "Tag")));
        auto* function = qobject_cast<ovk::ObjectFunctionEditor*>(tag.get());
        ASSERT_TRUE(function);
        EXPECT_EQ(function->button()->isEnabled(), !locked);
    }
    // Both steps come from the unlocked layer, its flag and its weight. The direct setWet calls
    // are not recorded.
    EXPECT_EQ(steps(), 2);
}

TEST_F(TreeViewTest, AReferenceColumnShowsTheNameOfTheObjectItNames) {
    layers[0]->below = layers[1];
    layers[1]->below = nullptr;
    EXPECT_EQ(model->data(cell(0, "Below")).toString(), "L1");
    // Without a layer below, the cell has no value at all, which is different from an empty text.
    EXPECT_FALSE(model->data(cell(1, "Below")).isValid());
}

TEST_F(TreeViewTest, AGuardedColumnChangesOnlyWhenTheUserConfirms) {
    const struct {
        const char* what;
        int answer;
        bool written;
    } answers[] = {{"Cancel", kfx::CancelButton, false}, {"OK", kfx::OkButton, true}};
    // Cancel has to come first: the undo count runs on through the loop, so it is 0 after the
    // refusal and 1 after the confirmed change.
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        messages.boxes.clear();
        messages.answer = a.answer;
        QSignalSpy changed(model, &ovk::TreeModel::valueChanged);
        EXPECT_EQ(model->setData(cell(1, "Level"), QStringLiteral("3")), a.written);
        // The question names the column and, on the next line, the layer that would change.
        EXPECT_EQ(messages.boxes, QStringList{"Level\nL1"});
        EXPECT_EQ(layers[1]->level(), a.written ? 3.0 : 0.0);
        EXPECT_EQ(changed.count(), a.written ? 1 : 0);
        EXPECT_EQ(steps(), a.written ? 1 : 0);
    }
    // Other columns ask nothing.
    messages.boxes.clear();
    EXPECT_TRUE(model->setData(cell(1, "Weight"), QStringLiteral("3")));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(TreeViewTest, APasteIntoAGuardedColumnNamesTheAffectedBlocksAndCancelKeepsThatColumn) {
    // A block beside the layers holds a layer of its own.
    auto* block = new trtest::Layer();
    block->setName(QStringLiteral("Block"));
    block->parent(project);
    block->activate();
    // This layer's parent is the block and not the project, so it appears one level deeper and is
    // not among the project's four rows.
    auto* inner = new trtest::Layer();
    inner->setName(QStringLiteral("Inner"));
    inner->parent(block);
    inner->activate();
    // The contents are set again so that the tree takes in the block and its inner layer, which
    // were added after the fixture filled it.
    view->setContents(project, {trtest::Layer::buildId()}, trtest::Layer::buildId(), nullptr, false, true);
    model = view->treeModel();
    ASSERT_EQ(model->rowCount(model->index(0, 0)), 4);
    const struct {
        const char* what;
        int answer;
        double level;
    } answers[] = {{"Cancel", kfx::CancelButton, 0.0}, {"OK", kfx::OkButton, 5.0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        messages.boxes.clear();
        messages.answer = a.answer;
        // One selected cell is enough as the target: the pasted block spreads from it to the right
        // and downwards, here over Level and Tag of L1 and L2.
        select({cell(1, "Level")});
        // Level, Tag: rows L1 and L2 of the project; the guarded column is asked once.
        QApplication::clipboard()->setText(QStringLiteral("5\tx\n5\ty\n"));
        view->paste();
        EXPECT_EQ(messages.boxes,
                  QStringList{"Level\n\nAffected block(s):\n" + project->name() + ": L1, L2\n"});
        // Cancel drops the guarded column for both rows and leaves the level at 0; OK writes 5 to
        // both.
        EXPECT_EQ(layers[1]->level(), a.level);
        EXPECT_EQ(layers[2]->level(), a.level);
        // The column beside it is pasted either way.
        EXPECT_EQ(layers[1]->tag(), "x");
        EXPECT_EQ(layers[2]->tag(), "y");
    }
    // A layer of a sub-block is named under its block.
    messages.boxes.clear();
    const QModelIndex blockRow = model->index(3, 0, model->index(0, 0));
    // Makes sure that row 3 is the block before its child is used as the target.
    ASSERT_EQ(model->node(blockRow)->object(), block);
    select({model->index(0, column("Level"), blockRow)});
    QApplication::clipboard()->setText(QStringLiteral("7\n"));
    view->paste();
    EXPECT_EQ(messages.boxes, QStringList{"Level\n\nAffected block(s):\nBlock: Inner\n"});
    // The answer is still OK from the last round of the loop, so the 7 is written.
    EXPECT_EQ(inner->level(), 7.0);
}

TEST_F(TreeViewTest, ABlockCopiesAsTabbedRowsWithoutHiddenColumns) {
    select({cell(0, "Weight"), cell(0, "Depth"), cell(0, "Note"), cell(1, "Weight"), cell(1, "Depth"),
            cell(1, "Note")});
    layers[0]->setNote(QStringLiteral("Soil, wet"));
    view->copy();
    // Cells are parted by tabs, and every row ends with a newline. L1 has no note, so its row ends
    // with a tab before the newline, which keeps the column count equal.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10\t2\tSoil, wet\n20\t2\t\n"));

    // The selection is unchanged and still includes the Depth cells; they are left out of the text
    // because their column is hidden, without leaving an empty place.
    view->setColumnHidden(column("Depth"), true);
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10\tSoil, wet\n20\t\n"));
    EXPECT_EQ(view->lastCopiedText(), QApplication::clipboard()->text());

    view->selectionModel()->clearSelection();
    messages.boxes.clear();
    view->copy();
    // An empty selection is refused with the same message as one made of several areas.
    EXPECT_EQ(messages.boxes, QStringList{"Cannot copy data from more than one area."});
}

TEST_F(TreeViewTest, APasteWritesEveryRowAsOneUndoStep) {
    const struct {
        const char* what;
        const char* text;
    } pastes[] = {{"a final newline", "1.5\t2\n3\t4.25\n"}, {"no final newline", "1.5\t2\n3\t4.25"}};
    for (const auto& p : pastes) {
        // The history is cleared so that the count below is the paste's alone. The zeros come from
        // direct setter calls, which add no steps.
        kfx::shownHistory().clear();
        for (auto* layer : layers) {
            layer->setWeight(0);
            layer->setDepth(0);
        }
        select({cell(0, "Weight")});
        QApplication::clipboard()->setText(QString::fromLatin1(p.text));
        view->paste();
        EXPECT_EQ(layers[0]->weight(), 1.5) << p.what;
        EXPECT_EQ(layers[0]->depth(), 2.0) << p.what;
        EXPECT_EQ(layers[1]->weight(), 3.0) << p.what;
        EXPECT_EQ(layers[1]->depth(), 4.25) << p.what;
        // The final newline ends the second row and does not start a third, so L2 keeps its 0.
        EXPECT_EQ(layers[2]->weight(), 0.0) << p.what;
        EXPECT_EQ(steps(), 1) << p.what;
        // A single undo takes back both rows, including the last cell written.
        kfx::shownHistory().undo();
        EXPECT_EQ(layers[1]->depth(), 0.0) << p.what;
    }
    // The rows are split as text, so long numbers come through with all their digits.
    EXPECT_EQ(ovk::TreeView::clipboardRows(QStringLiteral("123456.78\t5432101.25\n")),
              (QList<QStringList>{{"123456.78", "5432101.25"}}));
}

// An empty cell keeps its place in a pasted row. Runs of tabs once counted as one, so the cells
// after an empty one went into the columns before them: a copied row with an empty note wrote
// its flag's text into the note and left the flag as it was.
TEST_F(TreeViewTest, AnEmptyCellKeepsItsPlaceInAPastedRow) {
    layers[0]->setWeight(4.5);
    layers[0]->setDepth(1e30); // no value: an empty cell
    layers[0]->setNote(QString());
    layers[0]->setWet(true);
    layers[1]->setNote(QStringLiteral("clay"));
    select({cell(0, "Weight"), cell(0, "Depth"), cell(0, "Note"), cell(0, "Wet")});
    view->copy();
    // Between 4.5 and true there are two empty cells, Depth and Note, which makes three tabs in a
    // row. Each tab has to count for the paste to put true back into Wet.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("4.5\t\t\ttrue\n"));
    select({cell(1, "Weight")});
    view->paste();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();
    EXPECT_EQ(layers[1]->weight(), 4.5);
    EXPECT_EQ(layers[1]->depth(), 2.0) << "an empty number is no value to write";
    EXPECT_EQ(layers[1]->note(), QString()) << "an empty text is the text copied";
    EXPECT_TRUE(layers[1]->wet());
    EXPECT_EQ(steps(), 1);

    // Text from elsewhere, as a spreadsheet gives it, keeps its empty cells in place too.
    QApplication::clipboard()->setText(QStringLiteral("7\t\tsand\r\n"));
    select({cell(2, "Weight")});
    view->paste();
    EXPECT_EQ(layers[2]->weight(), 7.0);
    EXPECT_EQ(layers[2]->depth(), 2.0);
    // The carriage return of the "\r\n" ending is not part of the last cell.
    EXPECT_EQ(layers[2]->note(), QStringLiteral("sand"));
    // A tab at the start of a row means an empty first cell, so "c" stays in the second column.
    EXPECT_EQ(ovk::TreeView::clipboardRows(QStringLiteral("a\t\tb\n\tc\n")),
              (QList<QStringList>{{"a", "", "b"}, {"", "c"}}));
}

// Copied details hold a cell for every column, hidden ones empty, and go back column by column:
// with a column hidden and an empty note, each value returns to its own column.
TEST_F(TreeViewTest, DetailsWithAnEmptyCellAndAHiddenColumnGoBackToTheirColumns) {
    layers[0]->setWeight(4.5);
    layers[0]->setNote(QString());
    layers[0]->setWet(true);
    layers[1]->setNote(QStringLiteral("clay"));
    view->setColumnHidden(column("Depth"), true);
    // Column 0 is the name cell. Details are copied and pasted for rows whose name cell is
    // selected, not for rows with some other cell selected.
    select({model->index(0, 0, model->index(0, 0))});
    view->copyDetail();
    select({model->index(1, 0, model->index(0, 0))});
    view->pasteDetail();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();
    EXPECT_EQ(layers[1]->weight(), 4.5);
    EXPECT_EQ(layers[1]->note(), QString());
    EXPECT_TRUE(layers[1]->wet());
}

// The first row of each text is good and only the last cell is bad, so L0 keeping 10 and 2 shows
// that a paste is written as a whole or not at all. The second text parses as numbers and is
// refused only by the setter.
TEST_F(TreeViewTest, APasteWithABadCellChangesNothingAndSaysWhy) {
    const struct {
        const char* what;
        const char* text;
        const char* says;
    } bad[] = {{"a word", "5\t6\n7\tabc\n", "Nothing was pasted: \"abc\" is not a value for \"Depth\"."},
               {"a refused value", "5\t6\n7\t-1\n",
                "Nothing was pasted: The value \"-1\" was refused for \"Depth\"."}};
    for (const auto& b : bad) {
        messages.boxes.clear();
        select({cell(0, "Weight")});
        QApplication::clipboard()->setText(QString::fromLatin1(b.text));
        view->paste();
        EXPECT_EQ(messages.boxes, QStringList{QString::fromLatin1(b.says)}) << b.what;
        EXPECT_EQ(layers[0]->weight(), 10.0) << b.what;
        EXPECT_EQ(layers[0]->depth(), 2.0) << b.what;
        EXPECT_EQ(layers[1]->weight(), 20.0) << b.what;
    }
    EXPECT_EQ(steps(), 0);
}

TEST_F(TreeViewTest, PastingOverTheCopiedBlockEndsIt) {
    select({cell(0, "Weight"), cell(1, "Weight")});
    view->copy();
    // The copied block is L0 and L1, and pasting at L1 covers L1 and L2, so the two overlap in L1.
    select({cell(1, "Weight")});
    view->paste();
    EXPECT_EQ(layers[1]->weight(), 10.0);
    // L2 gets the 20 that L1 had when it was copied, not the 10 that the same paste writes into
    // L1.
    EXPECT_EQ(layers[2]->weight(), 20.0);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    // After the overlap the copied block no longer matches its cells, so its corners are invalid
    // and the clipboard is empty.
    EXPECT_FALSE(view->copiedCorners().first().isValid());
}

TEST_F(TreeViewTest, PasteDetailRepeatsTheCopiedRows) {
    layers[0]->setNote(QStringLiteral("a"));
    select({cell(0, "Weight")});
    // Details of rows whose name cells are not selected copy nothing.
    view->copyDetail();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());

    select({model->index(0, 0, model->index(0, 0))});
    view->copyDetail();
    const QString copied = QApplication::clipboard()->text();
    // Weight, Depth, Note, Wet and Fixed in key order. Only the end is compared, because cells of
    // further columns stand before them.
    EXPECT_TRUE(copied.endsWith(QStringLiteral("\t10\t2\ta\tfalse\t7\n"))) << copied.toStdString();

    // A read-only column keeps its value; the others are written.
    QApplication::clipboard()->setText(
        QString(copied).replace(QStringLiteral("\t7\n"), QStringLiteral("\t8\n")));
    // One copied row and two selected ones: the row is repeated for each.
    select({model->index(1, 0, model->index(0, 0)), model->index(2, 0, model->index(0, 0))});
    view->pasteDetail();
    EXPECT_TRUE(messages.boxes.isEmpty()) << "a guarded cell keeping its value asks nothing";
    for (int i : {1, 2}) {
        EXPECT_EQ(layers[i]->weight(), 10.0);
        EXPECT_EQ(layers[i]->note(), "a");
    }

    // A guarded column that would change is asked about once, with the rows it would change;
    // Cancel keeps that column and the others are pasted.
    layers[0]->setLevel(4.0);
    layers[0]->setNote(QStringLiteral("b"));
    select({model->index(0, 0, model->index(0, 0))});
    view->copyDetail();
    // Cancel goes first, while the level of L1 and L2 is still 0; after OK it is 4, the level
    // copied from L0.
    for (int answer : {kfx::CancelButton, kfx::OkButton}) {
        messages.boxes.clear();
        messages.answer = answer;
        select({model->index(1, 0, model->index(0, 0)), model->index(2, 0, model->index(0, 0))});
        view->pasteDetail();
        // The rows keep their own names: details are the columns after the name.
        EXPECT_EQ(messages.boxes,
                  QStringList{"Level\n\nAffected block(s):\n" + project->name() + ": L1, L2\n"})
            << messages.boxes.join('|').toStdString();
        for (int i : {1, 2}) {
            EXPECT_EQ(layers[i]->level(), answer == kfx::OkButton ? 4.0 : 0.0) << answer;
            EXPECT_EQ(layers[i]->note(), "b");
        }
        select({model->index(0, 0, model->index(0, 0))});
        view->copyDetail();
    }
}

TEST_F(TreeViewTest, SelectAllTakesTheLeavesOfOneParent) {
    select({cell(0, "Weight"), cell(2, "Depth")});
    // Both cells lie under the project's row, so they have one parent, even though they differ in
    // row and column.
    EXPECT_TRUE(view->canSelectAll());
    // The project's own row sits a level higher than the layer's cell, so the selection no longer
    // has a single parent.
    select({cell(0, "Weight"), model->index(0, 0)});
    EXPECT_FALSE(view->canSelectAll());
}

// Repeats the setup above with a whole explorer, which has its own tree beside the fixture's view.
// makeExplorer must come before any use of cell or column, since it points the model at the
// explorer's tree.
class ProjectExplorerTest : public TreeViewTest {
protected:
    void TearDown() override {
        // Column choices belong to the class; leave them as found.
        for (kfx::ExplorerAttrib* a : model->columns())
            a->setShownInExplorer(true);
        // The explorer is destroyed after the loop, because the columns may be reached through its
        // model, and before the base tear-down destroys the project that it shows.
        explorer.reset();
        TreeViewTest::TearDown();
    }
    void makeExplorer(int layoutKind, int mode = ovk::ObjectsViewer::DetailsViewer) {
        explorer =
            std::make_unique<ovk::ProjectExplorer>(nullptr, mode, QStringLiteral("Layers"), 0, layoutKind);
        explorer->initialize({trtest::Layer::buildId()}, trtest::Layer::buildId(), nullptr);
        explorer->show();
        // From here on the helpers of the base fixture address the explorer's tree. Whatever a
        // test adds to the project beforehand is part of it.
        model = explorer->treeView()->treeModel();
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // sendEvent delivers the key to the explorer directly and returns once it is handled, so
        // the outcome can be checked at once and does not depend on which widget has the focus.
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(explorer.get(), &press);
    }
    std::unique_ptr<ovk::ProjectExplorer> explorer;
};

TEST_F(ProjectExplorerTest, AnUntickedColumnIsHiddenInEveryExplorerOfTheClass) {
    makeExplorer(ovk::ProjectExplorer::TreeOnly);
    const int depth = column("Depth");
    ASSERT_EQ(explorer->columnActions().size(), model->columnCount() - 1);
    // The name column has no action of its own, so the action for column n is at position n - 1.
    QAction* action = explorer->columnActions()[depth - 1];
    EXPECT_EQ(action->text(), "Depth");
    EXPECT_TRUE(action->isChecked());
    action->setChecked(false);
    // Ticking the action in code is followed by an explicit call, which applies the ticks to the
    // tree.
    explorer->showColumn();
    EXPECT_TRUE(explorer->treeView()->isColumnHidden(depth));

    // This explorer is made after the change and starts with Depth hidden, so the choice is kept
    // with the class's column and not in one tree.
    ovk::ProjectExplorer other(nullptr, 0, QStringLiteral("Other"), 0, ovk::ProjectExplorer::TreeOnly);
    other.initialize({trtest::Layer::buildId()}, trtest::Layer::buildId(), nullptr);
    EXPECT_FALSE(other.columnActions()[depth - 1]->isChecked());
    EXPECT_TRUE(other.treeView()->isColumnHidden(depth));
    // A hidden column is left out of a copied block.
    for (const char* label : {"Weight", "Depth", "Note"})
        explorer->treeView()->selectionModel()->select(cell(0, label), QItemSelectionModel::Select);
    explorer->treeView()->copy();
    // Weight and an empty Note remain: one tab, with no place held for the hidden Depth.
    EXPECT_EQ(QApplication::clipboard()->text(), "10\t\n");
}

TEST_F(ProjectExplorerTest, TheContextMenuAndKeysFollowTheSelectionAndClipboard) {
    makeExplorer(ovk::ProjectExplorer::TreeAndObjects);
    QStringList texts;
    for (QAction* a : explorer->contextMenuActions())
        texts << (a ? a->text() : QStringLiteral("-"));
    EXPECT_EQ(texts, (QStringList{"&Copy Details", "&Paste Details", "&Copy", "&Paste", "-",
                                  "View Icons Mode", "View Details Mode", "View Thumbnails Mode", "-", "View",
                                  "-", "Select &All", "Deselect &All"}));

    ovk::TreeView* tree = explorer->treeView();
    tree->selectionModel()->clearSelection();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(explorer->copyAction()->isEnabled());

    tree->selectionModel()->select(cell(0, "Weight"), QItemSelectionModel::Select);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "10\n");
    explorer->updateContextActions();
    EXPECT_TRUE(explorer->pasteAction()->isEnabled());

    // Escape ends the copy and empties the clipboard, so both paste actions are disabled and the
    // paste key below changes nothing.
    key(Qt::Key_Escape);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    explorer->updateContextActions();
    EXPECT_FALSE(explorer->pasteAction()->isEnabled());
    EXPECT_FALSE(explorer->pasteDetailsAction()->isEnabled());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(steps(), 0);

    tree->selectionModel()->select(model->index(1, 0, model->index(0, 0)), QItemSelectionModel::Select);
    explorer->updateContextActions();
    EXPECT_TRUE(explorer->selectAllAction()->isEnabled());
    // Details can be copied now that a name cell is selected.
    EXPECT_TRUE(explorer->copyDetailsAction()->isEnabled());
}

TEST_F(ProjectExplorerTest, PickingAPartFillsTheObjectsViewInEveryMode) {
    auto* inner = new trtest::Layer();
    inner->setName(QStringLiteral("Inner"));
    // Added before the explorer is made, so that L0 already has this child in the tree and the
    // objects view has something to list.
    inner->parent(layers[0]);
    inner->activate();
    makeExplorer(ovk::ProjectExplorer::TreeAndObjects);
    ovk::ObjectsViewer* objects = explorer->objectsViewer();
    ASSERT_TRUE(objects);
    EXPECT_TRUE(objects->isCurrentViewVisible());

    ovk::TreeView* tree = explorer->treeView();
    const QModelIndex first = model->index(0, 0, model->index(0, 0));
    ASSERT_EQ(model->rowCount(first), 1);
    tree->selectionModel()->select(first, QItemSelectionModel::Select);
    // Passes the tree's selection on to the application's selection; the objects view then lists
    // the children of the picked part and not the part itself.
    tree->selectObjects();
    EXPECT_EQ(kfx::shownSelection().objects(), std::vector<kfx::Object*>{layers[0]});
    EXPECT_TRUE(layers[0]->viewSelected) << "a part picked in the tree is shown selected in the design view";
    ASSERT_EQ(objects->objectsModel()->rowCount(), 1);
    EXPECT_EQ(objects->objectsModel()->objectAt(0), inner);

    for (int mode : {ovk::ObjectsViewer::IconsViewer, ovk::ObjectsViewer::DetailsViewer}) {
        explorer->viewMode(mode);
        EXPECT_EQ(objects->viewType(), mode);
        EXPECT_TRUE(objects->isCurrentViewVisible()) << mode;
        EXPECT_EQ(objects->currentView()->model(), objects->objectsModel()) << mode;
        ASSERT_EQ(objects->objectsModel()->rowCount(), 1) << mode;
        EXPECT_EQ(objects->objectsModel()->objectAt(0), inner) << mode;
    }
    // The objects view shows the application's selection of its class.
    kfx::shownSelection().clear();
    kfx::shownSelection().select(inner);
    // The selection is changed first and announced by update, after which both the objects view
    // and the tree show the inner layer as selected.
    kfx::shownSelection().update();
    EXPECT_EQ(objects->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(tree->selectionModel()->selectedIndexes().size(), 1);

    explorer->setObjectsDragEnabled(true);
    EXPECT_TRUE(objects->iconsView()->dragEnabled());
    // The details view is the current one after the loop, yet dragging is turned on for the icons
    // view alone.
    EXPECT_FALSE(objects->detailsView()->dragEnabled());
}

TEST_F(ProjectExplorerTest, ATreeOnlyExplorerHasNoObjectsViewAndAHiddenOneFollowsNoSelection) {
    makeExplorer(ovk::ProjectExplorer::TreeOnly);
    EXPECT_EQ(explorer->objectsViewer(), nullptr);
    // With no objects view, these two calls have nothing to act on and must simply return.
    explorer->viewMode(ovk::ObjectsViewer::IconsViewer);
    explorer->setObjectsDragEnabled(true);

    explorer->hide();
    // The explorer is hidden, so its tree does not follow this change; it takes over the
    // application's selection when it is shown again.
    kfx::shownSelection().select(layers[1]);
    kfx::shownSelection().update();
    EXPECT_TRUE(explorer->treeView()->selectionModel()->selectedIndexes().isEmpty());
    explorer->show();
    // Fetched again after showing, so that the expected index is built on the model that the tree
    // uses now.
    model = explorer->treeView()->treeModel();
    EXPECT_EQ(explorer->treeView()->selectionModel()->selectedIndexes(),
              QModelIndexList{model->index(1, 0, model->index(0, 0))});
}

TEST_F(ProjectExplorerTest, TheTypeChooserShowsTheChosenClassesAndNothingWhileAListHasNoChoice) {
    makeExplorer(ovk::ProjectExplorer::TreeOnly);
    const int layerColumns = model->columnCount();
    explorer->setTypeChoices({kfx::Part::buildId(), trtest::Layer::buildId()}, {trtest::Layer::buildId()});
    // The explorer shows Layer, which is the second root choice, hence index 1. The other list
    // starts without a choice, although Layer is its only entry.
    EXPECT_EQ(explorer->rootChooser()->currentIndex(), 1);
    EXPECT_EQ(explorer->classChooser()->currentIndex(), -1);

    explorer->rootChooser()->setCurrentIndex(0);
    explorer->setTypes();
    // The root list now says Part, but the class list still has no choice, so setTypes leaves the
    // root class and the columns as they were.
    EXPECT_EQ(explorer->rootClass(), trtest::Layer::buildId());
    EXPECT_EQ(explorer->treeView()->treeModel()->columnCount(), layerColumns);

    explorer->classChooser()->setCurrentIndex(0);
    explorer->setTypes();
    model = explorer->treeView()->treeModel();
    EXPECT_EQ(explorer->rootClass(), kfx::Part::buildId());
    // Both lists have a choice now, so Part becomes the root class. The columns that Layer adds
    // are gone, which leaves fewer than before.
    EXPECT_LT(model->columnCount(), layerColumns);
    // A model without columns would give -1 here, so the expected number of actions is kept from
    // going below 0.
    EXPECT_EQ(explorer->columnActions().size(), std::max(model->columnCount() - 1, 0));
    EXPECT_EQ(explorer->rootChooser()->currentIndex(), 0);
}

} // namespace
