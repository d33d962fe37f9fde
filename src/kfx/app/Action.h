#pragma once

#include "geometry/Transformation.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/object/List.h"
#include "kfx/object/Variant.h"
#include "kfxcore/String.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace kfx {

class InterfaceAttrib;
class Object;
class Shape;

/// An object an action changes. One that sat in a project is found by its key in the project of
/// that project's history when the action is toggled: an undo snapshot reopened in the project's
/// place takes the history over and holds the object under the same key. Any other is followed
/// by a reference, null once it went.
class ActionTarget {
public:
    ActionTarget() = default;
    explicit ActionTarget(Object* object);
    Object* get() const;
    int key() const { return ref_.key(); }

private:
    ObjectRef ref_;
    QPointer<ActionsStack> history_;
    bool inProject_ = false;
};

/// One undoable step of the undo history. An action is made after its change, so it starts done;
/// toggling undoes a done action and redoes an undone one.
class Action {
public:
    /// With an object, its key (in its project's key list) is recorded and the action pushes itself
    /// on the history of the object's project at once (the history owns it then; an object in no
    /// project records in the shown project's); without one nothing is pushed.
    explicit Action(Object* object = nullptr);
    virtual ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    /// The undo text while done, the redo text while undone.
    virtual String text() const;
    /// Replaces both texts when either differs, telling the history.
    virtual void setTexts(const String& undoText, const String& redoText);
    virtual void prepare() {}
    /// Undoes a done action, redoes an undone one.
    virtual void toggle() = 0;

    bool isDone() const { return done_; }
    int objectKey() const { return object_.key(); }
    /// The history the action records in (set when it is pushed); null once that went.
    ActionsStack* history() const { return history_; }
    void setHistory(ActionsStack* history) { history_ = history; }

    /// The history an action on the object records in: its project's, or the shown project's for
    /// an object in no project.
    static ActionsStack& historyOf(const Object* object);

protected:
    QPointer<ActionsStack> history_;
    ActionTarget object_;
    bool done_ = true;
    String undoText_;
    String redoText_;
};

/// Several actions that undo and redo as one step.
class GroupAction : public Action {
public:
    explicit GroupAction(const String& text);
    ~GroupAction() override;
    String text() const override { return groupText_; }
    /// Undoes the members last to first, redoes them first to last; an empty group does nothing.
    void toggle() override;

    void add(Action* member) { members_.emplace_back(member); }
    int size() const { return static_cast<int>(members_.size()); }
    Action* member(int i) const { return members_.at(static_cast<std::size_t>(i)).get(); }
    void setText(const String& text) { groupText_ = text; }

private:
    std::vector<std::unique_ptr<Action>> members_;
    String groupText_;
};

/// The change of one attribute of one object from an old value to a new one. Made after the new
/// value was set; pushes itself.
class AttribAction : public Action {
public:
    AttribAction(Object* object, InterfaceAttrib* attribute, const Variant& oldValue,
                 const Variant& newValue);
    /// Sets the old value when done, the new one when undone; nothing when the object is gone.
    void toggle() override;

private:
    InterfaceAttrib* attribute_;
    Variant oldValue_;
    Variant newValue_;
};

/// A translation of shapes by one vector, made after they were moved; pushes itself.
class MoveAction : public Action {
public:
    MoveAction(const std::vector<Shape*>& shapes, const Transformation& translation);
    /// Moves the shapes back when done, forward when undone; shapes that are gone are passed over.
    void toggle() override;

private:
    std::vector<ActionTarget> shapes_;
    Transformation translation_;
};

/// Any other edit, kept as two compressed project snapshots taken before and after it; undo and
/// redo reopen the matching snapshot as the current project. Made pending by start before the
/// edit and pushed by end once the edit is complete.
class DefaultAction : public Action {
public:
    /// Takes the before-snapshot of the shown project, whose history it will record in, and restarts
    /// the auto-save timer.
    explicit DefaultAction(const String& text);
    /// Reopens the before-snapshot when done, the after-snapshot when undone. Throws
    /// kfx::Exception when that snapshot is missing or cannot be opened (the model is unchanged).
    void toggle() override;

    /// Takes the after-snapshot and pushes the action, or discards it when the history changed
    /// meanwhile, snapshots are off or the snapshot could not be written.
    static void finish(std::unique_ptr<DefaultAction> action);
    /// Writes the history's project to snapshot n; false for a locked project, with snapshots off
    /// or when writing failed (which switches snapshots off with a warning).
    static bool saveSnapshot(ActionsStack& history, int n);
    /// Reopens snapshot n in place of the history's project, which must be the current one; the
    /// project is replaced only once the snapshot was read, and the project read takes the
    /// history over. False when snapshots are off or the file could not be read.
    static bool loadSnapshot(ActionsStack& history, int n);
    /// Reopens the before-snapshot.
    bool restoreBefore();

    int beforeSnapshot() const { return beforeSnapshot_; }
    int afterSnapshot() const { return afterSnapshot_; }

    /// Operations on a caller's pending slot.
    /// Before an edit: replaces what the slot holds by a new pending action (not on a locked
    /// project).
    static void start(std::unique_ptr<DefaultAction>& slot, const String& text);
    /// The edit is complete: the pending action is finished (not on a locked project).
    static void end(std::unique_ptr<DefaultAction>& slot);
    /// The edit is complete and an undo step of its own recorded it (a move): the pending
    /// snapshot is dropped unpushed, and the bracket is traced as ended, not cancelled.
    static void endRecorded(std::unique_ptr<DefaultAction>& slot);
    /// The edit was abandoned without change.
    static void cancel(std::unique_ptr<DefaultAction>& slot);
    /// The edit was abandoned: the model goes back to the before-snapshot.
    static void revert(std::unique_ptr<DefaultAction>& slot);

private:
    int undoCountAtStart_ = 0;
    int redoCountAtStart_ = 0;
    int beforeSnapshot_ = -1;
    int afterSnapshot_ = -1;
};

} // namespace kfx
