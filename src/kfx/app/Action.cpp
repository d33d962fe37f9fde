/*
 * Undo steps that reverse a change by toggling: attribute changes and moves keep their own data,
 * other edits keep two saved project files. The history owns a pushed step and calls its toggle
 * both to undo and to redo; done_ tells the step which way to go. A file-based step is pending in
 * a caller's slot between start and end, and only reaches the history if its second file was
 * written. Reopening a file replaces the project, so steps reach project, window and objects
 * through the history instead of keeping a project pointer.
 */
#include "kfx/app/Action.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <cstdio>

namespace kfx {

namespace {
void trace(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so the line is out even if the process dies in the edit that follows.
    std::fflush(stdout);
}

/// The application that holds the history's project; null for none.
Application* applicationOf(const ActionsStack& history) {
    return history.project() ? history.project()->application() : nullptr;
}

/// The window of the application that holds the history's project, while it shows that project.
MainForm* formShowing(const ActionsStack& history) {
    Application* application = applicationOf(history);
    // Null when the application holds another project, so a step toggled in a project not on show
    // leaves the window alone.
    return application && application->project() == history.project() ? application->currentForm() : nullptr;
}

/// The project the window shows, whose edits the snapshot actions bracket.
Project* shownProjectOfWindow() { return shownProject().history().project(); }

bool shownProjectLocked() {
    const Project* project = shownProjectOfWindow();
    return project && project->isLocked();
}

/// Raises the history's snapshot flag for a scope.
class SnapshotScope {
public:
    // The earlier flag is kept and put back, so a scope opened inside another does not end the
    // outer one's, and leaving by an exception restores it too.
    explicit SnapshotScope(ActionsStack& history) : history_(history), before_(history.isSnapshotting()) {
        history_.setSnapshotting(true);
    }
    ~SnapshotScope() { history_.setSnapshotting(before_); }
    SnapshotScope(const SnapshotScope&) = delete;
    SnapshotScope& operator=(const SnapshotScope&) = delete;

private:
    ActionsStack& history_;
    bool before_;
};
} // namespace

// ---- ActionTarget ----

ActionTarget::ActionTarget(Object* object) : ref_(object) {
    if (auto* project = object ? object->owningProjectAs<Project>() : nullptr) {
        history_ = &project->history();
        inProject_ = true;
    }
}

Object* ActionTarget::get() const {
    // The key decides here, never the reference: after a snapshot was reopened the model consists
    // of new objects. If the history is gone the answer is null, even if the reference still leads
    // somewhere.
    if (inProject_) {
        const Project* project = history_ ? history_->project() : nullptr;
        return project ? project->objectOfKey(ref_.key()) : nullptr;
    }
    return ref_.get();
}

// ---- Action ----

ActionsStack& Action::historyOf(const Object* object) {
    if (auto* project = object ? object->owningProjectAs<Project>() : nullptr)
        return project->history();
    return shownProject().history();
}

Action::Action(Object* object) {
    if (object) {
        object_ = ActionTarget(object);
        // The history takes ownership here, so the action must come from new and the caller must
        // not delete it. The derived constructor has not run its body yet, so a listener to the
        // history's signals still finds empty texts.
        historyOf(object).push(this);
    }
}

Action::~Action() = default;

String Action::text() const { return done_ ? undoText_ : redoText_; }

void Action::setTexts(const String& undoText, const String& redoText) {
    if (undoText.toQString() == undoText_.toQString() && redoText.toQString() == redoText_.toQString())
        return;
    undoText_ = undoText;
    redoText_ = redoText;
    // An action that pushed itself in the base constructor gets its texts only afterwards; this
    // second signal lets listeners pick them up. Before a push there is no history and the texts
    // are just stored.
    if (history_)
        emit history_->changed();
}

// ---- GroupAction ----

GroupAction::GroupAction(const String& text) : groupText_(text) {}

GroupAction::~GroupAction() = default;

void GroupAction::toggle() {
    if (members_.empty())
        return;
    // A later member may build on what an earlier one left, so members A, B, C are undone as C, B,
    // A and redone as A, B, C.
    if (done_)
        for (auto m = members_.rbegin(); m != members_.rend(); ++m)
            (*m)->toggle();
    else
        for (auto& m : members_)
            m->toggle();
    done_ = !done_;
}

// ---- AttribAction ----

AttribAction::AttribAction(Object* object, InterfaceAttrib* attribute, const Variant& oldValue,
                           const Variant& newValue)
    : Action(object), attribute_(attribute), oldValue_(oldValue), newValue_(newValue) {
    // A change from 2 to 5 reads "from 5 to 2" as undo text and "from 2 to 5" as redo text. The
    // three-argument arg fills all places in one pass, so a value that contains "%1" itself is not
    // replaced again.
    const QString pattern = QCoreApplication::translate("QObject", "%1 from %2 to %3");
    const QString name = attribute_ ? attribute_->displayName().toQString() : QString();
    const QString oldText = oldValue_.toString().toQString();
    const QString newText = newValue_.toString().toQString();
    setTexts(pattern.arg(name, newText, oldText), pattern.arg(name, oldText, newText));
}

void AttribAction::toggle() {
    if (Object* object = object_.get(); object && attribute_)
        attribute_->setValue(object, done_ ? oldValue_ : newValue_, true);
    // Flips even when the object is gone, so the flag keeps matching the position in the history,
    // which moves past this step either way.
    done_ = !done_;
}

// ---- MoveAction ----

MoveAction::MoveAction(const std::vector<Shape*>& shapes, const Transformation& translation)
    : translation_(translation) {
    // The base class got no object and pushed nothing. The first shape found in a project picks
    // the history; if none is in one, historyOf(nullptr) gives the shown project's.
    const Object* inProject = nullptr;
    for (Shape* shape : shapes) {
        shapes_.emplace_back(shape);
        if (!inProject && shape && shape->owningProject())
            inProject = shape;
    }
    ActionsStack& history = historyOf(inProject);
    history_ = &history;
    setTexts(String("Move"), String("Move"));
    // Pushed last, with targets and texts in place, so listeners meet a complete step.
    history.push(this);
}

void MoveAction::toggle() {
    if (!shapes_.empty()) {
        // A move by (3, 0, 0) is undone by translating (-3, 0, 0) and redone by (3, 0, 0).
        const double sign = done_ ? -1.0 : 1.0;
        for (const ActionTarget& named : shapes_)
            if (auto* shape = dynamic_cast<Shape*>(named.get()))
                shape->translate(sign * translation_.x(), sign * translation_.y(), sign * translation_.z());
        if (MainForm* form = history_ ? formShowing(*history_) : nullptr)
            form->updateViewerView();
    }
    done_ = !done_;
}

// ---- DefaultAction ----

DefaultAction::DefaultAction(const String& text) {
    ActionsStack& history = shownProject().history();
    history_ = &history;
    if (Application* application = applicationOf(history))
        application->recoveryFile().updateTimer();
    if (!text.toQString().isEmpty())
        setTexts(text, text);
    // The result can be ignored: a failed write turns undo files off, and finish then discards the
    // action.
    beforeSnapshot_ = history.nextSnapshotNumber();
    (void)saveSnapshot(history, beforeSnapshot_);
    undoCountAtStart_ = history.undoCount();
    redoCountAtStart_ = history.redoCount();
}

void DefaultAction::finish(std::unique_ptr<DefaultAction> action) {
    if (!action || !action->history_)
        return;
    ActionsStack& history = *action->history_;
    // A step recorded or undone since the start changes these counts. The before-file would then
    // no longer be the state directly ahead of this action, so it is destroyed on return instead
    // of pushed.
    if (history.undoCount() != action->undoCountAtStart_ ||
        history.redoCount() != action->redoCountAtStart_ || !history.undoFilesEnabled())
        return;
    action->afterSnapshot_ = history.nextSnapshotNumber();
    if (saveSnapshot(history, action->afterSnapshot_))
        history.push(action.release());
}

bool DefaultAction::saveSnapshot(ActionsStack& history, int n) {
    Project* project = history.project();
    if ((project && project->isLocked()) || !history.undoFilesEnabled())
        return false;
    // Asking for the name also notes the number in the history, whose clear deletes the file
    // later.
    const QString file = history.snapshotFileName(n);
    if (file.isEmpty() || !project)
        return false;
    Application* application = applicationOf(history);
    // The undo folder names the file of the work the window shows.
    if (application && application->project() == project)
        history.recordProjectFile(application->currentFileName());
    bool ok = false;
    {
        SnapshotScope scope(history);
        ok = project->save(file, true);
    }
    // With undo files off, later calls return at the top, so the user is warned once and not at
    // each edit.
    if (!ok) {
        if (application)
            application->messageBox(
                QStringLiteral("Unable to save an undo file. ") +
                    QStringLiteral(
                        "Because of this, you won't be able to undo object creation or splitting actions. "),
                WarningMessage, OkButton, NoButton, OkButton);
        history.disableUndoFiles();
    }
    return ok;
}

bool DefaultAction::loadSnapshot(ActionsStack& history, int n) {
    if (!history.undoFilesEnabled() || !applicationOf(history))
        return false;
    const QString file = history.snapshotFileName(n);
    if (file.isEmpty())
        return false;
    // The scope may hold the history across the swap of projects, because the project read from
    // the file takes over this same history.
    SnapshotScope scope(history);
    // The snapshot is read into a fresh project that replaces the history's only once read: a
    // snapshot that cannot be read leaves the model as it is.
    if (!Project::openAsCurrent(*applicationOf(history), file, &history))
        return false;
    // Looked up after the swap, when history.project() is the project just read. Project and
    // object pointers taken before the call belong to the replaced model and must not be used on.
    if (MainForm* form = formShowing(history)) {
        form->showProject(history.project());
        form->update();
    }
    return true;
}

bool DefaultAction::restoreBefore() { return history_ && loadSnapshot(*history_, beforeSnapshot_); }

void DefaultAction::toggle() {
    if (!history_ || !history_->undoFilesEnabled())
        return;
    // With files 6 before and 7 after the edit, undo opens 6 and redo opens 7. A number of -1
    // means that no file was ever assigned.
    const int snapshot = done_ ? beforeSnapshot_ : afterSnapshot_;
    if (snapshot == -1)
        throw Exception("Redo action failed due to invalid file.", 120001);
    ActionsStack& history = *history_;
    // Throwing ahead of the flip below leaves the step in its old state, and undo and redo in the
    // history keep their position to match.
    if (!loadSnapshot(history, snapshot))
        throw Exception("Undo action failed: its undo file could not be opened.", 120002);
    if (MainForm* form = formShowing(history))
        form->updateViewerView();
    done_ = !done_;
}

void DefaultAction::start(std::unique_ptr<DefaultAction>& slot, const String& text) {
    const QByteArray line = "Starting DefaultAction " + text.toQString().toUtf8();
    trace(line.constData());
    if (shownProjectLocked())
        return;
    // A pending action left over from an earlier edit is only dropped; the model is not taken
    // back.
    if (slot) {
        trace("Cancelling a DefaultAction");
        slot.reset();
    }
    slot = std::make_unique<DefaultAction>(text);
}

void DefaultAction::end(std::unique_ptr<DefaultAction>& slot) {
    trace("Ending a DefaultAction");
    if (shownProjectLocked())
        return;
    // The move empties the slot whether the action is pushed or discarded, so a second end finds
    // nothing to finish.
    finish(std::move(slot));
    slot.reset();
}

void DefaultAction::endRecorded(std::unique_ptr<DefaultAction>& slot) {
    trace("Ending a DefaultAction");
    slot.reset();
}

void DefaultAction::cancel(std::unique_ptr<DefaultAction>& slot) {
    trace("Cancelling a DefaultAction");
    slot.reset();
}

void DefaultAction::revert(std::unique_ptr<DefaultAction>& slot) {
    trace("Reverting a DefaultAction");
    if (!slot)
        return;
    // Runs before the slot is emptied, as the pending action holds the number of the file to
    // reopen. Callers must fetch their objects anew afterwards.
    slot->restoreBefore();
    trace("Cancelling a DefaultAction");
    slot.reset();
}

} // namespace kfx
