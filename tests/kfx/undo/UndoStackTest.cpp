/*
 * Checks the order, counts, texts and signals of the undo history, and the actions that undo
 * attribute changes and moves. The history rules are tested with actions that only write into a
 * journal, which is emptied as it is read so that an expectation sees just the latest events.
 * Signal counters watch the same history from outside. The later tests use real points: the model
 * is changed first, and the action made afterwards records that change.
 */
#include "UndoFixture.h"

#include "kfx/object/List.h"

#include <QStringList>

namespace {

using undotest::UndoTest;

/// An action that writes what happens to it into a shared journal.
class Step : public kfx::Action {
public:
    // The journal is held by reference and the destructor writes to it as well, so it must outlive
    // the action. TearDown ends the run before the fixture's members are destroyed.
    Step(QStringList& journal, const QString& name) : journal_(journal), name_(name) {
        undoText_ = kfx::String(name);
        redoText_ = kfx::String(name + " again");
    }
    ~Step() override { journal_ << "drop " + name_; }
    void toggle() override {
        // The state is read before it flips: a done action is being undone. Pushed actions start
        // as done, so the first toggle logs an undo.
        journal_ << (done_ ? "undo " : "redo ") + name_;
        done_ = !done_;
    }

private:
    QStringList& journal_;
    QString name_;
};

/// Counts the three signals of the history.
struct Signals {
    explicit Signals(kfx::ActionsStack& stack) {
        // The context object ties the connections to this counter, so they end with it although
        // the history lives on. The lambdas capture this, so the object must stay where it is.
        QObject::connect(&stack, &kfx::ActionsStack::changed, &context, [this] { ++changed; });
        QObject::connect(&stack, &kfx::ActionsStack::undoFinished, &context, [this] { ++undone; });
        QObject::connect(&stack, &kfx::ActionsStack::redoFinished, &context, [this] { ++redone; });
    }
    QObject context;
    int changed = 0;
    int undone = 0;
    int redone = 0;
};

class UndoStack : public UndoTest {
protected:
    void push(const QString& name) { stack().push(new Step(journal, name)); }
    QStringList take() {
        QStringList taken = journal;
        journal.clear();
        return taken;
    }
    QStringList journal;
};

TEST_F(UndoStack, UndoAndRedoMoveThePositionAndSignalOnlyWhenTheyFinish) {
    Signals seen(stack());
    stack().undo();
    stack().redo();
    EXPECT_EQ(seen.undone + seen.redone, 0) << "nothing to undo or redo emits nothing";

    push("a");
    push("b");
    push("c");
    EXPECT_EQ(seen.changed, 3);
    // The newest goes first. Both steps count as one finished undo, and 3 - 2 leaves one action
    // done.
    stack().undo(2);
    EXPECT_EQ(take(), (QStringList{"undo c", "undo b"}));
    EXPECT_EQ(seen.undone, 1);
    EXPECT_EQ(stack().undoCount(), 1);
    EXPECT_EQ(stack().redoCount(), 2);

    // A new action after two undos destroys the undone ones.
    push("d");
    EXPECT_EQ(take(), (QStringList{"drop c", "drop b"}));
    EXPECT_EQ(stack().undoCount(), 2);
    EXPECT_EQ(stack().redoCount(), 0);

    // Three steps with two done: both are undone and the history stops without its signal.
    stack().undo(3);
    EXPECT_EQ(take(), (QStringList{"undo d", "undo a"}));
    EXPECT_EQ(seen.undone, 1);
    // Only two of the five steps exist, so both run, oldest first, and the signal stays out.
    stack().redo(5);
    EXPECT_EQ(take(), (QStringList{"redo a", "redo d"}));
    EXPECT_EQ(seen.redone, 0);
    stack().redo();
    EXPECT_TRUE(take().isEmpty());
    stack().undo(0);
    EXPECT_EQ(seen.undone, 2) << "no step at all still finishes";
}

TEST_F(UndoStack, GroupsUndoAsOneStepAndTakeTheirOnlyMembersText) {
    Signals seen(stack());
    stack().openGroup(kfx::String("Edit"));
    EXPECT_EQ(seen.changed, 1);
    push("x");
    push("y");
    EXPECT_EQ(seen.changed, 1) << "pushes into an open group are silent";
    stack().closeGroup();
    EXPECT_EQ(stack().undoCount(), 1);
    EXPECT_EQ(stack().undoText(0).toQString(), "Edit");
    stack().undo();
    EXPECT_EQ(take(), (QStringList{"undo y", "undo x"}));
    stack().redo();
    EXPECT_EQ(take(), (QStringList{"redo x", "redo y"}));

    stack().openGroup(kfx::String("One"));
    push("z");
    const int before = seen.changed;
    stack().closeGroup();
    EXPECT_EQ(seen.changed, before + 1);
    // With a single member the group shows that member's text instead of One.
    EXPECT_EQ(stack().undoText(1).toQString(), "z");

    stack().openGroup(kfx::String("Empty"));
    EXPECT_EQ(stack().undoCount(), 3);
    const int opened = seen.changed;
    stack().closeGroup();
    EXPECT_EQ(stack().undoCount(), 2) << "an empty group leaves the history";
    EXPECT_EQ(seen.changed, opened);

    // An empty group that is toggled keeps its state.
    kfx::GroupAction empty(kfx::String("none"));
    empty.toggle();
    EXPECT_TRUE(empty.isDone());
}

TEST_F(UndoStack, TipTextsCountFromTheOldestAndFromTheNewest) {
    EXPECT_EQ(stack().undoText(-1).toQString(), "Undo");
    EXPECT_EQ(stack().redoText(-1).toQString(), "Redo");
    push("a");
    push("b");
    push("c");
    stack().undo(2);
    EXPECT_EQ(stack().undoText(0).toQString(), "a");
    EXPECT_EQ(stack().undoText(7).toQString(), "a") << "past the position reads the next to undo";
    // Redo positions count from the newest: with c and b undone, 0 is c and 1 is b.
    EXPECT_EQ(stack().redoText(stack().redoCount() - 1).toQString(), "b again") << "the next to redo";
    EXPECT_EQ(stack().redoText(0).toQString(), "c again") << "the newest action";
}

TEST_F(UndoStack, ALockedProjectThatStaysLockedIsNeitherUndoneNorRedone) {
    Signals seen(stack());
    push("a");
    project()->setLocked(true);
    // Returned by the question with buttons that undo asks while the project is locked. Of the two
    // answers tried here, 0 unlocks the project and lets the undo run.
    messenger.answer = 2; // No
    stack().undo();
    EXPECT_TRUE(take().isEmpty());
    EXPECT_EQ(seen.undone, 0);
    EXPECT_EQ(stack().undoCount(), 1);
    messenger.answer = 0; // Yes
    stack().undo();
    EXPECT_EQ(take(), QStringList{"undo a"});
    EXPECT_FALSE(project()->isLocked());
}

TEST_F(UndoStack, AttributeChangesUndoAndRedoThroughTheirDescriptor) {
    undotest::PointX x;
    kfx::Part* part = addPart({1});
    auto* point = dynamic_cast<kfx::Point*>(part->pointsContainer()->elements().front());
    ASSERT_NE(point, nullptr);
    point->setX(2);
    auto* change = new kfx::AttribAction(point, &x, kfx::Variant(1.0), kfx::Variant(2.0));
    // The text gives the change the next toggle would make, so it turns round after the undo.
    EXPECT_EQ(change->text().toQString(), "X from 2 to 1");
    stack().undo();
    EXPECT_EQ(point->x(), 1);
    EXPECT_EQ(change->text().toQString(), "X from 1 to 2");
    stack().redo();
    EXPECT_EQ(point->x(), 2);

    // Two changes of one attribute in a group: undo ends at the first value, redo at the last.
    stack().openGroup(kfx::String("Twice"));
    point->setX(3);
    new kfx::AttribAction(point, &x, kfx::Variant(2.0), kfx::Variant(3.0));
    point->setX(4);
    new kfx::AttribAction(point, &x, kfx::Variant(3.0), kfx::Variant(4.0));
    stack().closeGroup();
    // Undone backwards, x goes 4, 3, 2. In the order of the pushes it would end at 3.
    stack().undo();
    EXPECT_EQ(point->x(), 2);
    stack().redo();
    EXPECT_EQ(point->x(), 4);

    // An object that is gone is passed over.
    const int key = point->key();
    const auto keys = point->sharedKeyList();
    // Repeats until no entry is left, so the container holds no pointer to the point once it is
    // deleted.
    while (part->pointsContainer()->remove(point)) {
    }
    point->clearParent();
    delete point;
    ASSERT_EQ(keys->object(key), nullptr);
    // The two entries are the first change and the group; both count as undone though there is no
    // point to set.
    stack().undo(2);
    EXPECT_EQ(stack().undoCount(), 0);
}

// Reading a project beside the shown one gave the project read its file's keys by taking them
// from the shown project: the shown project's objects were given new keys, so that an undo record
// made before the read named an object of the other project, and undo changed that one.
TEST_F(UndoStack, RegressionAnUndoAfterAnotherProjectWasReadChangesTheShownProject) {
    undotest::PointX x;
    kfx::Part* part = addPart({1});
    auto* point = dynamic_cast<kfx::Point*>(part->pointsContainer()->elements().front());
    ASSERT_NE(point, nullptr);
    const QString file = QDir(temporary.path()).filePath(QStringLiteral("beside.vireo"));
    // Saved while x is 1, so the project read from the file differs from the shown one, where x
    // becomes 2.
    ASSERT_TRUE(project()->save(file, false));
    point->setX(2);
    new kfx::AttribAction(point, &x, kfx::Variant(1.0), kfx::Variant(2.0));

    // The shown project's own file, every key of it taken by the shown project.
    auto beside = std::make_unique<kfx::Project>();
    ASSERT_TRUE(beside->open(file));
    ASSERT_EQ(beside->parts.count(), 1u);
    auto* twin = dynamic_cast<kfx::Point*>(beside->parts.at(0)->pointsContainer()->elements().front());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->key(), point->key()) << "each project has its file's keys";

    stack().undo();
    EXPECT_EQ(point->x(), 1);
    EXPECT_EQ(twin->x(), 1) << "the project read beside is not the history's";
    // After the undo both points stand at 1; the redo would show in twin as a 2 if it reached the
    // wrong project.
    stack().redo();
    EXPECT_EQ(point->x(), 2);
    EXPECT_EQ(twin->x(), 1);
}

TEST_F(UndoStack, AMoveUndoesAndRedoesEveryMovedShape) {
    kfx::Part* part = addPart({0, 5});
    std::vector<kfx::Shape*> shapes = part->pointsContainer()->elements();
    ASSERT_EQ(shapes.size(), 2u);
    for (kfx::Shape* shape : shapes)
        shape->translate(1, 0, 0);
    // The shapes are already moved and the action only records it, so its offset must match the
    // translate above. Undo takes 1 and 6 back to 0 and 5.
    auto* move = new kfx::MoveAction(shapes, kfx::Transformation(1, 0, 0, 0, 0, 0));
    EXPECT_EQ(stack().undoCount(), 1);
    EXPECT_EQ(move->text().toQString(), "Move");
    stack().undo();
    EXPECT_EQ(move->text().toQString(), "Move");
    EXPECT_EQ(dynamic_cast<kfx::Point*>(shapes[0])->x(), 0);
    EXPECT_EQ(dynamic_cast<kfx::Point*>(shapes[1])->x(), 5);
    stack().redo();
    EXPECT_EQ(dynamic_cast<kfx::Point*>(shapes[0])->x(), 1);
    EXPECT_EQ(dynamic_cast<kfx::Point*>(shapes[1])->x(), 6);
}

} // namespace
