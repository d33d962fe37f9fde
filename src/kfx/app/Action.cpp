#include "kfx/app/Action.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfxcore/Exception.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/shapes/Shape.h"

#include <QCoreApplication>
#include <cstdio>

namespace kfx {

namespace {
int snapshotCounter = 1;

void trace(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Project* currentProject() { return Application::exists() ? Application::instance()->project() : nullptr; }

bool currentProjectLocked() {
    Project* project = currentProject();
    return project && project->isLocked();
}

MainForm* currentForm() { return Application::exists() ? Application::instance()->currentForm() : nullptr; }

/// Raises the snapshot flag for a scope.
struct SnapshotScope {
    SnapshotScope() { ActionsStack::setSnapshotting(true); }
    ~SnapshotScope() { ActionsStack::setSnapshotting(false); }
    SnapshotScope(const SnapshotScope&) = delete;
    SnapshotScope& operator=(const SnapshotScope&) = delete;
};
} // namespace

// ---- ActionTarget ----

ActionTarget::ActionTarget(Object* object) : ref_(object) {
    const Project* shown = currentProject();
    inShownProject_ = shown && object && object->owningProject() == shown;
}

Object* ActionTarget::get() const {
    if (inShownProject_) {
        const Project* shown = currentProject();
        return shown ? shown->objectOfKey(ref_.key()) : nullptr;
    }
    return ref_.get();
}

// ---- Action ----

Action::Action(Object* object) {
    if (object) {
        object_ = ActionTarget(object);
        ActionsStack::instance().push(this);
    }
}

Action::~Action() = default;

String Action::text() const { return done_ ? undoText_ : redoText_; }

void Action::setTexts(const String& undoText, const String& redoText) {
    if (undoText.toQString() == undoText_.toQString() && redoText.toQString() == redoText_.toQString())
        return;
    undoText_ = undoText;
    redoText_ = redoText;
    if (ActionsStack::exists())
        emit ActionsStack::instance().changed();
}

// ---- GroupAction ----

GroupAction::GroupAction(const String& text) : groupText_(text) {}

GroupAction::~GroupAction() = default;

void GroupAction::toggle() {
    if (members_.empty())
        return;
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
    const QString pattern = QCoreApplication::translate("QObject", "%1 from %2 to %3");
    const QString name = attribute_ ? attribute_->displayName().toQString() : QString();
    const QString oldText = oldValue_.toString().toQString();
    const QString newText = newValue_.toString().toQString();
    setTexts(pattern.arg(name, newText, oldText), pattern.arg(name, oldText, newText));
}

void AttribAction::toggle() {
    if (Object* object = object_.get(); object && attribute_)
        attribute_->setValue(object, done_ ? oldValue_ : newValue_, true);
    done_ = !done_;
}

// ---- MoveAction ----

MoveAction::MoveAction(const std::vector<Shape*>& shapes, const Transformation& translation)
    : translation_(translation) {
    for (Shape* shape : shapes)
        shapes_.emplace_back(shape);
    setTexts(String("Move"), String("Move"));
    ActionsStack::instance().push(this);
}

void MoveAction::toggle() {
    if (!shapes_.empty()) {
        const double sign = done_ ? -1.0 : 1.0;
        for (const ActionTarget& named : shapes_)
            if (auto* shape = dynamic_cast<Shape*>(named.get()))
                shape->translate(sign * translation_.x(), sign * translation_.y(), sign * translation_.z());
        if (MainForm* form = currentForm())
            form->updateViewerView();
    }
    done_ = !done_;
}

// ---- DefaultAction ----

int DefaultAction::nextSnapshotNumber() { return snapshotCounter++; }
void DefaultAction::resetSnapshotCounter() { snapshotCounter = 1; }

DefaultAction::DefaultAction(const String& text) {
    RecoveryFile::instance().updateTimer();
    if (!text.toQString().isEmpty())
        setTexts(text, text);
    beforeSnapshot_ = nextSnapshotNumber();
    (void)saveSnapshot(beforeSnapshot_);
    ActionsStack& stack = ActionsStack::instance();
    undoCountAtStart_ = stack.undoCount();
    redoCountAtStart_ = stack.redoCount();
}

void DefaultAction::finish(std::unique_ptr<DefaultAction> action) {
    if (!action)
        return;
    ActionsStack& stack = ActionsStack::instance();
    if (stack.undoCount() != action->undoCountAtStart_ || stack.redoCount() != action->redoCountAtStart_ ||
        !ActionsStack::undoFilesEnabled())
        return;
    action->afterSnapshot_ = nextSnapshotNumber();
    if (saveSnapshot(action->afterSnapshot_))
        stack.push(action.release());
}

bool DefaultAction::saveSnapshot(int n) {
    Project* project = currentProject();
    if ((project && project->isLocked()) || !ActionsStack::undoFilesEnabled())
        return false;
    const QString file = ActionsStack::instance().snapshotFileName(n);
    if (file.isEmpty() || !project)
        return false;
    ActionsStack::instance().recordProjectFile(Application::instance()->currentFileName());
    bool ok = false;
    {
        SnapshotScope scope;
        ok = project->save(file, true);
    }
    if (!ok) {
        Application::instance()->messageBox(
            QStringLiteral("Unable to save an undo file. ") +
                QStringLiteral(
                    "Because of this, you won't be able to undo object creation or splitting actions. "),
            WarningMessage, OkButton, NoButton, OkButton);
        ActionsStack::disableUndoFiles();
    }
    return ok;
}

bool DefaultAction::loadSnapshot(int n) {
    if (!ActionsStack::undoFilesEnabled() || !Application::exists())
        return false;
    const QString file = ActionsStack::instance().snapshotFileName(n);
    if (file.isEmpty())
        return false;
    SnapshotScope scope;
    // The snapshot is read into a fresh project that replaces the current one only once read:
    // a snapshot that cannot be read leaves the model as it is.
    if (!Project::openAsCurrent(file))
        return false;
    if (MainForm* form = currentForm()) {
        form->showProject(Application::instance()->project());
        form->update();
    }
    return true;
}

bool DefaultAction::restoreBefore() { return loadSnapshot(beforeSnapshot_); }

void DefaultAction::toggle() {
    if (!ActionsStack::undoFilesEnabled())
        return;
    const int snapshot = done_ ? beforeSnapshot_ : afterSnapshot_;
    if (snapshot == -1)
        throw Exception("Redo action failed due to invalid file.", 120001);
    if (!loadSnapshot(snapshot))
        throw Exception("Undo action failed: its undo file could not be opened.", 120002);
    if (MainForm* form = currentForm())
        form->updateViewerView();
    done_ = !done_;
}

void DefaultAction::start(std::unique_ptr<DefaultAction>& slot, const String& text) {
    const QByteArray line = "Starting DefaultAction " + text.toQString().toUtf8();
    trace(line.constData());
    if (currentProjectLocked())
        return;
    if (slot) {
        trace("Cancelling a DefaultAction");
        slot.reset();
    }
    slot = std::make_unique<DefaultAction>(text);
}

void DefaultAction::end(std::unique_ptr<DefaultAction>& slot) {
    trace("Ending a DefaultAction");
    if (currentProjectLocked())
        return;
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
    slot->restoreBefore();
    trace("Cancelling a DefaultAction");
    slot.reset();
}

} // namespace kfx
