// The property editor over objects of two small classes: the properties they share, "Varies",
// one undo step per edit over every object, the unlock question, the class chooser's names and
// the cell editors' commits.

#include "WidgetTestSupport.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Registration.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Exception.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/NumericEditor.h"
#include "ovk/PropertyEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace petest {

/// The values both test classes keep.
class Values {
public:
    double weight() const { return weight_; }
    /// A weight below zero is refused, as a unit weight is: the old one stays.
    void setWeight(double v) {
        if (v >= 0.0)
            weight_ = v;
    }
    QString tag() const { return tag_; }
    void setTag(QString v) { tag_ = std::move(v); }
    int kind() const { return kind_; }
    void setKind(int v) { kind_ = v; }
    bool flag() const { return flag_; }
    void setFlag(bool v) { flag_ = v; }

private:
    double weight_ = 1.0;
    QString tag_;
    int kind_ = 0;
    bool flag_ = false;
};

/// A model class with a number, a text, a choice and a flag.
class Body : public kfx::Object, public Values {
    KFX_OBJECT(Body, kfx::Object)
public:
    Body() = default;
    explicit Body(int prototype) : kfx::Object(prototype) {}
    Body* create() const override { return new Body(); }
    /// Locked as a read-only material is.
    bool isLocked() const override { return locked; }
    bool locked = false;
};

/// A second class sharing "Weight", "Tag" and "Kind", whose "Flag" says something else.
class Box : public kfx::Object, public Values {
    KFX_OBJECT(Box, kfx::Object)
public:
    Box() = default;
    explicit Box(int prototype) : kfx::Object(prototype) {}
    Box* create() const override { return new Box(); }
};

/// The descriptors of either class; the flag's description is the class's own.
template <class C> void describeValues(kfx::AttributeSet& lists, const char* flagDescription) {
    lists.pe.push_back(
        new kfx::PEAttribute<C, double>(&C::weight, &C::setWeight, "Weight", "0_1_weight", "The weight"));
    lists.pe.push_back(new kfx::PEAttribute<C, QString>(&C::tag, &C::setTag, "Tag", "0_2_tag", "A tag"));
    lists.pe.push_back(new kfx::PEAttributeEnum<C, int>(&C::kind, &C::setKind, QStringList{"Soft", "Hard"},
                                                        {kfx::Variant(0), kfx::Variant(1)}, "Kind",
                                                        "0_0_kind", "The kind"));
    lists.pe.push_back(
        new kfx::PEAttribute<C, bool>(&C::flag, &C::setFlag, "Flag", "0_3_flag", flagDescription));
}

/// A class with a group of properties: "Shape" holds "Length".
class Pile : public kfx::Object, public Values {
    KFX_OBJECT(Pile, kfx::Object)
public:
    Pile() = default;
    explicit Pile(int prototype) : kfx::Object(prototype) {}
    Pile* create() const override { return new Pile(); }
    /// Refused, as a vertex's coordinate is for any other zone, unless the flag is set.
    double depth() const {
        ++depthReads;
        if (!flag())
            throw kfx::Exception("depth of a pile without flag");
        return 2.5;
    }
    static inline int depthReads = 0;
};

/// A class whose properties have long names, as a zone's do.
class Wall : public kfx::Object, public Values {
    KFX_OBJECT(Wall, kfx::Object)
public:
    Wall() = default;
    explicit Wall(int prototype) : kfx::Object(prototype) {}
    Wall* create() const override { return new Wall(); }
};

/// A class with a group inside a group, as a boundary's Loading holds Loads and each load its
/// values.
class Rig : public kfx::Object, public Values {
    KFX_OBJECT(Rig, kfx::Object)
public:
    Rig() = default;
    explicit Rig(int prototype) : kfx::Object(prototype) {}
    Rig* create() const override { return new Rig(); }
};

KFX_DEFINE_OBJECT(Body, kfx::Object)
KFX_DEFINE_OBJECT(Rig, kfx::Object)
KFX_DEFINE_OBJECT(Box, kfx::Object)
KFX_DEFINE_OBJECT(Pile, kfx::Object)
KFX_DEFINE_OBJECT(Wall, kfx::Object)

void Wall::describeAttributes(kfx::AttributeSet& lists) {
    lists.pe.push_back(new kfx::PEAttribute<Wall, double>(
        &Wall::weight, &Wall::setWeight, "Baseline Nodal Spacing (m)", "0_1_spacing", "Spacing"));
    lists.pe.push_back(new kfx::PEAttribute<Wall, QString>(
        &Wall::tag, &Wall::setTag, "Number of contained objects", "0_2_contained", "Contained"));
}

void Pile::describeAttributes(kfx::AttributeSet& lists) {
    auto* shape = new kfx::PEAttribGroup<Pile>("Shape", "0_5_shape", "The shape");
    shape->add(new kfx::PEAttribute<Pile, double>(&Pile::weight, &Pile::setWeight, "Length", "0_5_1_length",
                                                  "The length"));
    lists.pe.push_back(shape);
    lists.pe.push_back(
        new kfx::PEAttribute<Pile, QString>(&Pile::tag, &Pile::setTag, "Tag", "0_2_tag", "A tag"));
    // Shown only for a pile whose flag is set, as a zone's coordinates are for a vertex only.
    auto* depth = new kfx::PEAttributeReadOnly<Pile, double>(&Pile::depth, "Depth", "0_6_depth", "The depth");
    depth->setDynamic(true);
    depth->filterFunction(&Pile::flag);
    lists.dynamicPE.push_back(depth);
}

void Rig::describeAttributes(kfx::AttributeSet& lists) {
    auto* frame = new kfx::PEAttribGroup<Rig>("Frame", "0_1_frame", "The frame");
    auto* member = new kfx::PEAttribGroup<Rig>("Member", "0_1_1_member", "A member");
    member->add(new kfx::PEAttribute<Rig, double>(&Rig::weight, &Rig::setWeight, "Length", "0_1_1_1_length",
                                                  "The length"));
    member->add(new kfx::PEAttributeEnum<Rig, int>(&Rig::kind, &Rig::setKind, QStringList{"Soft", "Hard"},
                                                   {kfx::Variant(0), kfx::Variant(1)}, "Kind", "0_1_1_2_kind",
                                                   "The kind"));
    frame->add(member);
    frame->add(new kfx::PEAttribute<Rig, bool>(&Rig::flag, &Rig::setFlag, "Flag", "0_1_2_flag", "A flag"));
    lists.pe.push_back(frame);
    lists.pe.push_back(
        new kfx::PEAttribute<Rig, QString>(&Rig::tag, &Rig::setTag, "Tag", "0_9_tag", "A tag"));
}

void Body::describeAttributes(kfx::AttributeSet& lists) { describeValues<Body>(lists, "A flag"); }
void Box::describeAttributes(kfx::AttributeSet& lists) { describeValues<Box>(lists, "A box flag"); }

} // namespace petest

namespace {

class PropertyEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const kfx::ClassRegistration rows[] = {{"petest::Body", &kfx::makePrototype<petest::Body>},
                                                      {"petest::Box", &kfx::makePrototype<petest::Box>},
                                                      {"petest::Pile", &kfx::makePrototype<petest::Pile>},
                                                      {"petest::Wall", &kfx::makePrototype<petest::Wall>},
                                                      {"petest::Rig", &kfx::makePrototype<petest::Rig>}};
        static bool registered = false;
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<kfx::Application>();
        if (!registered)
            kfx::registerClasses(rows);
        registered = true;
        project = new kfx::Project();
        app->setProject(project);
        window = std::make_unique<QMainWindow>();
        editor = new ovk::PropertyEditor(window.get());
        editor->setProject(project);
    }
    void TearDown() override {
        kfx::shownSelection().reset();
        window.reset();
        objects.clear();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    template <class T> T* make(double weight) {
        auto object = std::make_unique<T>();
        object->setWeight(weight);
        T* raw = object.get();
        objects.push_back(std::move(object));
        return raw;
    }
    /// A row over the objects for the descriptor of that label.
    std::unique_ptr<ovk::ListItem> row(const char* label, const std::vector<kfx::Object*>& over) {
        auto root = std::make_unique<ovk::ListItem>(static_cast<ovk::ListModel*>(nullptr));
        for (kfx::PEAttrib* a : ovk::ListModel::commonAttributes(over))
            if (a->displayName().toQString() == QLatin1String(label)) {
                auto* item = new ovk::ListItem(root.get(), a, true);
                item->setObjects(over);
            }
        return root;
    }
    QStringList labels(const std::vector<kfx::Object*>& over) const {
        QStringList out;
        std::vector<kfx::PEAttrib*> list = ovk::ListModel::commonAttributes(over);
        ovk::ListModel::sortByGroupKey(list);
        for (kfx::PEAttrib* a : list)
            out << a->displayName().toQString();
        return out;
    }
    kfx::ActionsStack& stack() const { return kfx::shownHistory(); }
    /// The editor's top-level row of that property, in a column.
    QModelIndex rowNamed(const char* label, int column, const QModelIndex& parent = {}) const {
        ovk::ListModel* model = editor->model();
        for (int r = 0; r < model->rowCount(parent); ++r)
            if (model->item(model->index(r, 0, parent))->displayName() == QLatin1String(label))
                return model->index(r, column, parent);
        return {};
    }

    ovktest::RecordingMessenger messages;
    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    std::unique_ptr<QMainWindow> window;
    ovk::PropertyEditor* editor = nullptr;
    std::vector<std::unique_ptr<kfx::Object>> objects;
};

TEST_F(PropertyEditorTest, ObjectsOfTwoClassesShareOnlyPropertiesOfEqualLabelAndDescription) {
    petest::Body* body = make<petest::Body>(1);
    petest::Box* box = make<petest::Box>(1);
    // Every object also has its identification; its key only where the settings show keys (none
    // here), as the key's own filter says.
    EXPECT_EQ(labels({body}), (QStringList{"ID", "Kind", "Weight", "Tag", "Flag"}));
    EXPECT_EQ(labels({body, box}), (QStringList{"ID", "Kind", "Weight", "Tag"}));
}

TEST_F(PropertyEditorTest, DifferingValuesShowVariesAndAnEditIsOneStepOverTheObjectsThatDiffer) {
    petest::Body* a = make<petest::Body>(1);
    petest::Body* b = make<petest::Body>(1);
    petest::Body* c = make<petest::Body>(2);
    auto root = row("Weight", {a, b, c});
    ovk::ListItem* weight = root->child(0);
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->displayValue().toDisplayString().toQString(), "Varies");
    EXPECT_TRUE(weight->isMixed());

    // A value every object holds makes no step.
    auto same = row("Weight", {a, b});
    EXPECT_FALSE(same->child(0)->setValue(kfx::Variant(1.0)));
    EXPECT_EQ(stack().undoCount(), 0);

    // Two of the three differ from 2: one step of two changes, undone together.
    EXPECT_TRUE(weight->setValue(kfx::Variant(2.0)));
    EXPECT_EQ(stack().undoCount(), 1);
    EXPECT_DOUBLE_EQ(a->weight(), 2.0);
    EXPECT_DOUBLE_EQ(b->weight(), 2.0);
    EXPECT_EQ(weight->displayValue().toDisplayString().toQString(), "2");
    stack().undo();
    EXPECT_DOUBLE_EQ(a->weight(), 1.0);
    EXPECT_DOUBLE_EQ(b->weight(), 1.0);
    EXPECT_DOUBLE_EQ(c->weight(), 2.0);
}

TEST_F(PropertyEditorTest, ASolvedProjectIsAskedOnceAndARefusalWritesNothing) {
    petest::Body* a = make<petest::Body>(1);
    petest::Body* b = make<petest::Body>(3);
    auto root = row("Weight", {a, b});
    ovk::ListItem* weight = root->child(0);
    project->setLocked(true);
    kfx::Project::askBeforeUnlocking() = true;
    messages.buttonAnswer = 2; // No
    EXPECT_FALSE(weight->setValue(kfx::Variant(5.0)));
    EXPECT_EQ(messages.boxes, QStringList{"This project is locked, do you want to unlock it?"});
    EXPECT_DOUBLE_EQ(a->weight(), 1.0);
    EXPECT_EQ(stack().undoCount(), 0);
    // The same value again neither asks nor writes.
    EXPECT_FALSE(weight->setValue(kfx::Variant(5.0)));
    EXPECT_EQ(messages.boxes.size(), 1);

    messages.buttonAnswer = 0; // Yes
    EXPECT_TRUE(weight->setValue(kfx::Variant(6.0)));
    EXPECT_FALSE(project->isLocked());
    EXPECT_DOUBLE_EQ(a->weight(), 6.0);
    EXPECT_EQ(stack().undoCount(), 1);
}

TEST_F(PropertyEditorTest, TheChooserNamesTheSelectedClassesAndTheListFollows) {
    const struct {
        const char* name;
        const char* plural;
    } names[] = {{"Vertex", "Vertices"}, {"Box", "Boxes"}, {"Body", "Bodies"}, {"Line", "Lines"}};
    for (const auto& n : names)
        EXPECT_EQ(ovk::PropertyEditor::plural(n.name), n.plural);

    window->show();
    editor->show();
    EXPECT_EQ(editor->chooser()->itemText(0), "Project");
    petest::Body* a = make<petest::Body>(1);
    petest::Body* b = make<petest::Body>(2);
    petest::Box* c = make<petest::Box>(2);
    kfx::Selection& selection = kfx::shownSelection();
    selection.select(a);
    selection.select(b);
    selection.select(c);
    editor->update();
    QStringList items;
    for (int i = 0; i < editor->chooser()->count(); ++i)
        items << editor->chooser()->itemText(i);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], "All (3)");
    EXPECT_TRUE(items[1].endsWith(" (2)")) << items[1].toStdString();
    EXPECT_FALSE(rowNamed("Flag", 0).isValid()); // the classes' flags are not the same property
    EXPECT_TRUE(rowNamed("Weight", 0).isValid());
    editor->chooser()->setCurrentIndex(1);
    EXPECT_EQ(editor->shownObjects()->size(), 2u);
    EXPECT_TRUE(rowNamed("Flag", 0).isValid());
    EXPECT_EQ(editor->model()->data(rowNamed("Weight", 1), Qt::DisplayRole).toString(), "Varies");
    EXPECT_EQ(editor->model()->data(rowNamed("Weight", 0), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(editor->model()->data(rowNamed("Kind", 1), Qt::DisplayRole).toString(), "Soft");
}

TEST_F(PropertyEditorTest, OneOfSeveralObjectsOfAClassIsShownAloneAndNamedInTheChooser) {
    window->show();
    editor->show();
    petest::Body* a = make<petest::Body>(1);
    petest::Body* b = make<petest::Body>(2);
    petest::Box* c = make<petest::Box>(2);
    kfx::Selection& selection = kfx::shownSelection();
    // With one object of the class chosen there is nothing to step through.
    selection.select(c);
    editor->update();
    editor->chooseObjectOfType();
    EXPECT_EQ(editor->objectCount(), 0);
    EXPECT_EQ(editor->shownObjects()->size(), 1u);

    selection.select(a);
    selection.select(b);
    editor->update();
    editor->chooser()->setCurrentIndex(2);
    const QString classEntry = editor->chooser()->currentText();
    ASSERT_TRUE(classEntry.endsWith(" (2)")) << classEntry.toStdString();
    EXPECT_EQ(editor->objectIndex(), 0);
    EXPECT_EQ(editor->model()->data(rowNamed("Weight", 1), Qt::DisplayRole).toString(), "Varies");

    editor->chooseObjectOfType();
    ASSERT_EQ(editor->shownObjects()->size(), 1u);
    EXPECT_EQ(editor->shownObjects()->front(), a);
    EXPECT_EQ(editor->chooser()->currentText(), a->shownName() + " (1/2)");
    EXPECT_EQ(editor->model()->data(rowNamed("Weight", 1), Qt::DisplayRole).toString(), "1");

    // Another choice gives the entry its own text back.
    editor->chooser()->setCurrentIndex(0);
    EXPECT_EQ(editor->chooser()->itemText(2), classEntry);
    EXPECT_EQ(editor->shownObjects()->size(), 3u);
}

// After an edit the list jumped, so the next double click landed on another row (an Fy typed
// into "Number of contained objects"): the rows were built again with only the first level of
// groups open, and the list shrank under the user. Built again for the same objects, the groups
// open at every depth stay open and the list stays where it was scrolled.
TEST_F(PropertyEditorTest, RegressionAnEditKeepsTheOpenGroupsAndTheListWhereItWasScrolled) {
    window->resize(900, 600);
    window->addDockWidget(Qt::RightDockWidgetArea, editor);
    window->show();
    petest::Rig* rig = make<petest::Rig>(1);
    kfx::shownSelection().select(rig);
    editor->update();
    auto* view = editor->listView();
    const QModelIndex frame = rowNamed("Frame", 0);
    ASSERT_TRUE(frame.isValid());
    view->expand(frame);
    QCoreApplication::processEvents();
    const QModelIndex member = rowNamed("Member", 0, frame);
    ASSERT_TRUE(member.isValid());
    view->expand(member);
    QCoreApplication::processEvents();
    editor->resize(300, 500);
    view->setFixedHeight(3 * view->sizeHintForRow(0) + view->header()->height());
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows do not all show";
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    const QModelIndex tag = rowNamed("Tag", 1);
    ASSERT_TRUE(tag.isValid());
    const QRect cell = view->visualRect(tag);
    ASSERT_TRUE(view->viewport()->rect().contains(cell.center())) << "the Tag row shows";

    // Typed as a user types: a double click on the value, the text, Return; the window then
    // builds the rows again.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    auto* line = qobject_cast<QLineEdit*>(editor->delegate()->currentEditor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "east");
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig->tag(), "east");
    editor->update();
    QCoreApplication::processEvents();
    const QModelIndex memberAgain = rowNamed("Member", 0, rowNamed("Frame", 0));
    ASSERT_TRUE(memberAgain.isValid());
    EXPECT_TRUE(view->isExpanded(memberAgain)) << "the group inside a group stays open";
    EXPECT_EQ(bar->value(), scrolled);
    const QModelIndex under = view->indexAt(cell.center());
    ASSERT_TRUE(under.isValid());
    EXPECT_EQ(editor->model()->item(under.siblingAtColumn(0))->displayName(), "Tag")
        << "the next double click lands on the row edited";
}

// At the dock's first width the name column was 135 pixels whatever the names: "Baseline Nodal
// Spac", "Number of containe". It is as wide as the widest name shown, leaving the values room,
// and a name or value still cut reads in full in its tool tip.
TEST_F(PropertyEditorTest, RegressionLongPropertyNamesAreNotCutAtTheDocksWidth) {
    window->resize(900, 600);
    window->addDockWidget(Qt::RightDockWidgetArea, editor);
    window->show();
    editor->resize(260, 500);
    petest::Wall* wall = make<petest::Wall>(0.5);
    wall->setTag("1 material assigned to the wall");
    kfx::shownSelection().select(wall);
    editor->update();
    QCoreApplication::processEvents();
    auto* view = editor->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
    const QModelIndex spacing = rowNamed("Baseline Nodal Spacing (m)", 0);
    ASSERT_TRUE(spacing.isValid());
    const int needed = view->fontMetrics().horizontalAdvance("Baseline Nodal Spacing (m)");
    EXPECT_GE(view->header()->sectionSize(0), needed) << "the widest name fits";
    EXPECT_LT(view->header()->sectionSize(0), view->viewport()->width()) << "the values keep room";
    EXPECT_LE(view->header()->length(), view->viewport()->width())
        << view->header()->sectionSize(0) << " + " << view->header()->sectionSize(1) << " in "
        << view->viewport()->width() << ": no scroll bar";
    EXPECT_EQ(editor->model()->data(spacing, Qt::ToolTipRole).toString(), "Baseline Nodal Spacing (m)");
    EXPECT_EQ(editor->model()->data(rowNamed("Number of contained objects", 1), Qt::ToolTipRole).toString(),
              "1 material assigned to the wall");
    // A short list keeps the column's first width.
    kfx::shownSelection().reset();
    petest::Body* body = make<petest::Body>(1);
    kfx::shownSelection().select(body);
    editor->update();
    EXPECT_EQ(view->header()->sectionSize(0), 135);
}

// The dock asks for 250 by 800 whatever its font; the width at which a zone's longest name and
// value read whole, which the window gives the dock at its first show, grows with the font.
TEST_F(PropertyEditorTest, TheDockAsksFor250By800AndItsReadableWidthFollowsTheFont) {
    int previous = 0;
    for (const int points : {8, 24}) {
        SCOPED_TRACE(points);
        QFont font = editor->font();
        font.setPointSize(points);
        editor->setFont(font);
        EXPECT_EQ(editor->sizeHint(), QSize(250, 800));
        const int readable = editor->readableWidth();
        EXPECT_GE(readable, 250);
        EXPECT_GT(readable, previous);
        previous = readable;
    }
    EXPECT_GT(previous, 250) << "a large font needs more than the hint";
}

TEST_F(PropertyEditorTest, FindingAPropertyOpensTheGroupsOnTheWayAndAGroupRowShowsItsMark) {
    window->resize(400, 600);
    window->show();
    editor->show();
    petest::Pile* pile = make<petest::Pile>(3);
    kfx::shownSelection().select(pile);
    editor->update();
    ASSERT_TRUE(rowNamed("Shape", 0).isValid());
    EXPECT_FALSE(editor->listView()->isExpanded(rowNamed("Shape", 0)));
    EXPECT_FALSE(editor->findProperty("Nothing").isValid());

    const QModelIndex length = editor->findProperty("Length");
    ASSERT_TRUE(length.isValid());
    EXPECT_EQ(editor->model()->item(length)->displayName(), "Length");
    EXPECT_EQ(length.parent(), rowNamed("Shape", 0));
    EXPECT_TRUE(editor->listView()->isExpanded(rowNamed("Shape", 0)));

    // The mark tells open from closed, and points into the row from either edge.
    const QImage open = ovk::ListDelegate::groupRowIcon(true, false, true).toImage();
    const QImage closed = ovk::ListDelegate::groupRowIcon(false, false, true).toImage();
    EXPECT_NE(open, closed);
    EXPECT_NE(closed, ovk::ListDelegate::groupRowIcon(false, false, false).toImage());
    EXPECT_NE(closed, ovk::ListDelegate::groupRowIcon(false, true, true).toImage());

    // Drawn in the group row's last 18 pixels of the name column, and in no other row's.
    const QImage shown = editor->listView()->viewport()->grab().toImage();
    const auto darkInStrip = [&shown](const QRect& cell) {
        for (int x = cell.right() - 17; x < cell.right() - 1; ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                if (shown.rect().contains(x, y) && qGray(shown.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkInStrip(editor->listView()->visualRect(rowNamed("Shape", 0))));
    EXPECT_FALSE(darkInStrip(editor->listView()->visualRect(rowNamed("Tag", 0))));
}

// Keys typed on a row that takes no typing (a read-only value) stay there: the list does not jump to
// another row whose value begins with them and open that row's editor, where the next key would
// replace its value (a solid's spacing of 10 became 0 that way, and the solve then failed).
TEST_F(PropertyEditorTest, RegressionKeysTypedOnARowThatTakesNoTypingChangeNoOtherRow) {
    window->resize(400, 600);
    window->show();
    editor->show();
    petest::Pile* pile = make<petest::Pile>(10);
    pile->setFlag(true);
    kfx::shownSelection().select(pile);
    editor->update();
    ASSERT_TRUE(editor->findProperty("Length").isValid()); // its group open, its value "10" shown
    const QModelIndex depth = rowNamed("Depth", 1);
    ASSERT_TRUE(depth.isValid());
    ovk::ListView* list = editor->listView();
    list->setFocus();
    list->setCurrentIndex(depth);
    QCoreApplication::processEvents();
    const auto focused = [list] { return QApplication::focusWidget() ? QApplication::focusWidget() : list; };
    // Each key goes where the keyboard focus is when it is pressed, as a user's do.
    for (const char key : {'1', '0'}) {
        QTest::keyClick(focused(), key);
        QCoreApplication::processEvents();
    }
    QTest::keyClick(focused(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(pile->weight(), 10.0) << "the length took what was typed on the depth";
    EXPECT_EQ(list->currentIndex().row(), depth.row());
    EXPECT_EQ(list->currentIndex().parent(), depth.parent());
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join(QLatin1Char('|')).toStdString();
}

// A property that a class shows for some of its objects only is neither listed nor read for the
// others: no row, no failed read reported.
TEST_F(PropertyEditorTest, APropertyFilteredOutIsNeitherListedNorRead) {
    petest::Pile::depthReads = 0;
    petest::Pile* plain = make<petest::Pile>(3);
    petest::Pile* flagged = make<petest::Pile>(3);
    flagged->setFlag(true);
    EXPECT_FALSE(labels({plain}).contains("Depth"));
    EXPECT_TRUE(labels({flagged}).contains("Depth"));
    EXPECT_FALSE(labels({plain, flagged}).contains("Depth"));

    window->show();
    editor->show();
    kfx::shownSelection().select(plain);
    editor->update();
    for (int r = 0; r < editor->model()->rowCount(); ++r)
        editor->model()->data(editor->model()->index(r, 1), Qt::DisplayRole);
    EXPECT_FALSE(rowNamed("Depth", 0).isValid());
    EXPECT_EQ(petest::Pile::depthReads, 0);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join(QLatin1Char('|')).toStdString();
}

TEST_F(PropertyEditorTest, CellEditorsStoreTheTypedNumberAndAChoiceOnlyOnCommit) {
    petest::Body* a = make<petest::Body>(1);
    petest::Body* b = make<petest::Body>(1);
    editor->show();
    kfx::shownSelection().select(a);
    kfx::shownSelection().select(b);
    editor->update();
    ovk::ListModel* model = editor->model();
    ovk::ListDelegate* delegate = editor->delegate();
    QStyleOptionViewItem option;

    // A number with more than six significant digits is stored as typed.
    const QModelIndex weight = rowNamed("Weight", 1);
    ASSERT_TRUE(weight.isValid());
    std::unique_ptr<QWidget> numberEditor(
        delegate->createEditor(editor->listView()->viewport(), option, weight));
    auto* numeric = qobject_cast<ovk::NumericEditor*>(numberEditor.get());
    ASSERT_NE(numeric, nullptr);
    delegate->setEditorData(numeric, weight);
    numeric->editor()->setText(QLocale().toString(1234567.8, 'g', 10));
    delegate->setModelData(numeric, model, weight);
    EXPECT_DOUBLE_EQ(a->weight(), 1234567.8);
    EXPECT_DOUBLE_EQ(b->weight(), 1234567.8);
    EXPECT_EQ(stack().undoCount(), 1);
    // Committing the field as it was filled writes nothing.
    delegate->setEditorData(numeric, weight);
    delegate->setModelData(numeric, model, weight);
    EXPECT_EQ(stack().undoCount(), 1);

    // Picking a choice writes nothing until the commit, which asks a locked project first.
    project->setLocked(true);
    kfx::Project::askBeforeUnlocking() = true;
    const QModelIndex kind = rowNamed("Kind", 1);
    std::unique_ptr<QWidget> choiceEditor(
        delegate->createEditor(editor->listView()->viewport(), option, kind));
    auto* combo = qobject_cast<QComboBox*>(choiceEditor.get());
    ASSERT_NE(combo, nullptr);
    delegate->setEditorData(combo, kind);
    EXPECT_EQ(combo->currentText(), "Soft");
    combo->setCurrentIndex(combo->findText("Hard"));
    EXPECT_EQ(a->kind(), 0);
    EXPECT_TRUE(messages.boxes.isEmpty());
    delegate->setModelData(combo, model, kind);
    EXPECT_EQ(messages.boxes, QStringList{"This project is locked, do you want to unlock it?"});
    EXPECT_EQ(a->kind(), 1);
    EXPECT_EQ(b->kind(), 1);
    EXPECT_EQ(stack().undoCount(), 2);
    stack().undo();
    EXPECT_EQ(a->kind(), 0);
    EXPECT_EQ(b->kind(), 0);
}

// A choice made in a cell was stored only when the cell lost the focus, so the rows that follow
// from it (a nodal density's target number) showed the old values meanwhile. The choice is stored
// once, as one step, when made; leaving the cell afterwards stores nothing more.
TEST_F(PropertyEditorTest, RegressionAChoiceIsStoredWhenMadeNotWhenTheCellIsLeft) {
    petest::Body* a = make<petest::Body>(1);
    window->setCentralWidget(new QWidget());
    window->show();
    kfx::shownSelection().select(a);
    editor->update();
    const QModelIndex kind = rowNamed("Kind", 1);
    ASSERT_TRUE(kind.isValid());
    editor->listView()->setCurrentIndex(kind);
    editor->listView()->edit(kind);
    auto* combo = qobject_cast<QComboBox*>(editor->delegate()->currentEditor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->currentText(), "Soft");
    // As the list does when the user picks an item.
    combo->setCurrentIndex(combo->findText("Hard"));
    emit combo->activated(combo->currentIndex());
    QCoreApplication::processEvents();
    EXPECT_EQ(a->kind(), 1);
    EXPECT_EQ(stack().undoCount(), 1);
    editor->delegate()->commitCurrentEditor();
    QCoreApplication::processEvents();
    EXPECT_EQ(stack().undoCount(), 1) << "leaving the cell stores the choice again";
    stack().undo();
    EXPECT_EQ(a->kind(), 0);
}

// A word or a value the object refuses, typed into a number field, vanished without a word: the
// user is told why, once the field has closed, and nothing is recorded.
TEST_F(PropertyEditorTest, ATypedWordOrARefusedNumberIsExplained) {
    petest::Body* a = make<petest::Body>(3);
    editor->show();
    kfx::shownSelection().select(a);
    editor->update();
    ovk::ListDelegate* delegate = editor->delegate();
    const QModelIndex weight = rowNamed("Weight", 1);
    ASSERT_TRUE(weight.isValid());
    QStyleOptionViewItem option;
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"abc", "\"abc\" is not a number: Weight keeps its value."},
        {"-5", "Weight cannot be -5: the value was refused and Weight is 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.boxes.clear();
        std::unique_ptr<QWidget> field(
            delegate->createEditor(editor->listView()->viewport(), option, weight));
        auto* numeric = qobject_cast<ovk::NumericEditor*>(field.get());
        ASSERT_NE(numeric, nullptr);
        delegate->setEditorData(numeric, weight);
        numeric->editor()->setText(QString::fromLatin1(c.typed));
        delegate->setModelData(numeric, editor->model(), weight);
        field.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.boxes, QStringList{QString::fromLatin1(c.said)});
        EXPECT_DOUBLE_EQ(a->weight(), 3.0);
        EXPECT_EQ(stack().undoCount(), 0);
    }
}

// A locked object (a read-only material, a slip-line) opened its rows for editing and stored what
// was typed or chosen. Its rows open read-only and store nothing, while the same rows of an
// unlocked object take every value; with nothing selected, a solved project's own rows are
// locked likewise, and open again once it is unlocked.
TEST_F(PropertyEditorTest, ALockedObjectsRowsStoreNothingAndAnUnlockedOnesTakeTheirValues) {
    editor->show();
    ovk::ListDelegate* delegate = editor->delegate();
    QStyleOptionViewItem option;
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        petest::Body* body = make<petest::Body>(1);
        body->locked = locked;
        kfx::shownSelection().clear();
        kfx::shownSelection().select(body);
        editor->update();
        const struct {
            const char* label;
            const char* typed; // into a line edit
            int chosen;        // in a choice
        } cells[] = {{"Weight", "7", -1}, {"Tag", "new", -1}, {"Kind", "Hard", 1}, {"Flag", "True", 1}};
        for (const auto& c : cells) {
            SCOPED_TRACE(c.label);
            const QModelIndex cell = rowNamed(c.label, 1);
            ASSERT_TRUE(cell.isValid());
            EXPECT_EQ(editor->model()->item(cell)->isLocked(), locked);
            std::unique_ptr<QWidget> field(
                delegate->createEditor(editor->listView()->viewport(), option, cell));
            ASSERT_NE(field, nullptr);
            delegate->setEditorData(field.get(), cell);
            auto* line = qobject_cast<QLineEdit*>(field.get());
            if (auto* numeric = qobject_cast<ovk::NumericEditor*>(field.get()))
                line = numeric->editor();
            if (auto* combo = qobject_cast<QComboBox*>(field.get())) {
                EXPECT_FALSE(locked) << "a locked choice opens as a read-only line";
                combo->setCurrentIndex(c.chosen);
            } else {
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->isReadOnly(), locked);
                line->setText(QString::fromLatin1(c.typed));
            }
            delegate->setModelData(field.get(), editor->model(), cell);
            field.reset();
            QCoreApplication::processEvents();
        }
        EXPECT_DOUBLE_EQ(body->weight(), locked ? 1.0 : 7.0);
        EXPECT_EQ(body->tag(), locked ? QString() : QStringLiteral("new"));
        EXPECT_EQ(body->kind(), locked ? 0 : 1);
        EXPECT_EQ(body->flag(), !locked);
    }
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();

    kfx::shownSelection().clear();
    for (const bool solved : {true, false}) {
        SCOPED_TRACE(solved ? "solved" : "unlocked");
        project->setLocked(solved);
        editor->update();
        ovk::ListModel* model = editor->model();
        int lockedRows = 0;
        for (int r = 0; r < model->rowCount({}); ++r) {
            const ovk::ListItem* row = model->item(model->index(r, 0));
            EXPECT_EQ(row->isLocked(), solved && !row->attribute()->editorFlag(0))
                << row->displayName().toStdString();
            lockedRows += row->isLocked() ? 1 : 0;
        }
        EXPECT_EQ(lockedRows > 0, solved);
    }
}

TEST(ListDelegateColours, AColourTextFillsWithItsPartsAndAlphaDefaultsToOpaque) {
    EXPECT_EQ(ovk::ListDelegate::colourOfText("0, 255, 0, 255"), QColor(0, 255, 0, 255));
    EXPECT_EQ(ovk::ListDelegate::colourOfText("10,20,30"), QColor(10, 20, 30, 255));
    EXPECT_EQ(ovk::ListDelegate::colourOfText("10"), QColor(10, 0, 0, 255));
}

} // namespace
