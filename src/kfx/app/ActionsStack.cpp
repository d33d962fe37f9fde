/*
 * Keeps a project's undo steps in one sequence with a position: steps up to currentIndex_ are
 * done, those behind it are undone, and -1 means none is done. Recording a step first drops the
 * undone ones, then appends or adds to the open group; undo and redo toggle steps while moving the
 * position. The history also hands out snapshot names from the application's undo folder and
 * remembers their numbers, so that clearing it can delete the files. Helpers for undo files and
 * native paths follow at the end.
 */
#include "kfx/app/ActionsStack.h"

#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/UndoFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kfx {

ActionsStack::ActionsStack(Project* project) : project_(project) {}

// The actions go before the history: a group's members are destroyed with it.
ActionsStack::~ActionsStack() { actions_.clear(); }

UndoFolder* ActionsStack::folder() const {
    Application* application = project_ ? project_->application() : nullptr;
    return application ? &application->undoFolder() : nullptr;
}

UndoFolder* ActionsStack::folderIfMade() const {
    Application* application = project_ ? project_->application() : nullptr;
    // Checks first, because undoFolder() would make the folder.
    return application && application->hasUndoFolder() ? &application->undoFolder() : nullptr;
}

QString ActionsStack::folderLockPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".instance.lock"));
}

// ---- history ----

void ActionsStack::dropRedoTail() {
    // With five actions and currentIndex_ 2, actions 4 and 3 go; with -1 all go. The size is cast
    // to int so that it can be compared with -1.
    while (!actions_.empty() && static_cast<int>(actions_.size()) - 1 != currentIndex_) {
        // openGroup_ only points at an action owned by the list, so it is cleared before its group
        // is destroyed.
        if (actions_.back().get() == openGroup_)
            openGroup_ = nullptr;
        actions_.pop_back();
    }
}

void ActionsStack::push(Action* action) {
    std::unique_ptr<Action> owned(action);
    if (!owned)
        return;
    owned->setHistory(this);
    // Must come before the group check: an open group that was undone lies in the tail, so it is
    // closed here and the new action becomes a step of its own.
    dropRedoTail();
    // A group counts as one step however many members it has, so the position stays and changed is
    // not emitted.
    if (openGroup_) {
        openGroup_->add(owned.release());
        emit pushed();
        return;
    }
    actions_.push_back(std::move(owned));
    ++currentIndex_;
    emit changed();
    emit pushed();
}

void ActionsStack::openGroup(const String& text) {
    dropRedoTail();
    auto group = std::make_unique<GroupAction>(text);
    group->setHistory(this);
    openGroup_ = group.get();
    actions_.push_back(std::move(group));
    ++currentIndex_;
    emit changed();
}

void ActionsStack::closeGroup() {
    if (!openGroup_)
        return;
    GroupAction* group = openGroup_;
    openGroup_ = nullptr;
    if (group->size() == 0) {
        const auto at = std::find_if(actions_.begin(), actions_.end(),
                                     [group](const std::unique_ptr<Action>& a) { return a.get() == group; });
        if (at != actions_.end()) {
            // The position moves back only if the group was at or before it. With the empty group
            // at index 2, a position of 2 becomes 1, while 1 stays.
            if (std::distance(actions_.begin(), at) <= currentIndex_)
                --currentIndex_;
            actions_.erase(at);
        }
        return;
    }
    if (group->size() == 1) {
        // A single member needs no group name; the step shows that member's own text.
        group->setText(group->member(0)->text());
        emit changed();
    }
}

bool ActionsStack::unlocked() const {
    if (!project_)
        return true;
    bool unlocked = false;
    // The answer is the return value, where true blocks the undo or redo; the out-parameter is
    // needed for the call only.
    return !project_->askToUnlock(unlocked);
}

void ActionsStack::undo(int steps) {
    if (!unlocked())
        return;
    for (int i = 0; i < steps; ++i) {
        if (currentIndex_ == -1)
            return;
        // Toggled before the position moves, so a step that throws is still the current done one.
        actions_[static_cast<std::size_t>(currentIndex_)]->toggle();
        --currentIndex_;
    }
    emit undoFinished();
}

void ActionsStack::redo(int steps) {
    if (!unlocked())
        return;
    for (int i = 0; i < steps; ++i) {
        if (currentIndex_ == static_cast<int>(actions_.size()) - 1)
            return;
        // Here the position moves first, and the handler takes it back: from 1 to 2, and to 1
        // again if the step throws.
        ++currentIndex_;
        try {
            actions_[static_cast<std::size_t>(currentIndex_)]->toggle();
        } catch (...) {
            // The action stays undone: the position stays before it.
            --currentIndex_;
            throw;
        }
    }
    emit redoFinished();
}

String ActionsStack::undoText(int i) const {
    if (i == -1) {
        static const QString undoWord = QCoreApplication::translate("QObject", "Undo");
        return undoWord;
    }
    if (currentIndex_ < 0)
        return String();
    // Counts from the oldest step. With currentIndex_ 4, an i of 9 falls back to step 4, the next
    // one to undo.
    if (i < 0 || i > currentIndex_)
        i = currentIndex_;
    return actions_[static_cast<std::size_t>(i)]->text();
}

String ActionsStack::redoText(int i) const {
    if (i == -1)
        return QCoreApplication::translate("kfx::ActionsStack", "Redo");
    const int count = redoCount();
    if (count <= 0)
        return String();
    if (i < 0 || i > count - 1)
        i = count - 1;
    // Counts from the end of the list, unlike undoText. With five actions and currentIndex_ 2, i 0
    // is action 4 and i 1 is action 3, the next to redo, which is also what an i out of range
    // gives.
    return actions_[actions_.size() - 1 - static_cast<std::size_t>(i)]->text();
}

void ActionsStack::clear() {
    while (!actions_.empty())
        actions_.pop_front();
    currentIndex_ = -1;
    emit changed();
    openGroup_ = nullptr;
    // A history that named no snapshot makes no folder to delete none from.
    UndoFolder* undo = folderIfMade();
    if (!undo) {
        snapshots_.clear();
        return;
    }
    for (const int n : snapshots_) {
        // Asks the folder directly, since this class's own snapshotFileName inserts into
        // snapshots_, which the loop is walking.
        const QString file = undo->snapshotFileName(n);
        if (!file.isEmpty())
            QFile::remove(file);
    }
    snapshots_.clear();
    // The folder may by now record the work of another history, which must stay.
    if (undo->isWorkOf(this))
        undo->forgetWork();
}

QString ActionsStack::undoFolder() const {
    const UndoFolder* undo = folder();
    return undo ? undo->path() : QString();
}

bool ActionsStack::undoFilesEnabled() const {
    const UndoFolder* undo = folder();
    return undo && undo->undoFilesEnabled();
}

void ActionsStack::disableUndoFiles() {
    if (UndoFolder* undo = folder())
        undo->disableUndoFiles();
}

int ActionsStack::nextSnapshotNumber() {
    UndoFolder* undo = folder();
    // Without an application the number is -1, which DefaultAction::toggle refuses to open.
    return undo ? undo->nextSnapshotNumber() : -1;
}

QString ActionsStack::snapshotFileName(int n) {
    UndoFolder* undo = folder();
    if (!undo)
        return QString();
    const QString name = undo->snapshotFileName(n);
    // Noted before the file exists; clear may then try to remove a file that was never written,
    // which does no harm.
    if (!name.isEmpty())
        snapshots_.insert(n);
    return name;
}

void ActionsStack::recordProjectFile(const QString& path) {
    if (UndoFolder* undo = folder())
        undo->recordProjectFile(path, this);
}

// ---- files ----

void ActionsStack::removeUndoFiles(const QString& path, bool removeFolder) {
    // Guards against emptying an unrelated folder: a path without "undo" in it, in lower case, is
    // left alone.
    if (!path.contains(QLatin1String("undo")))
        return;
    QDir folder(path);
    if (!folder.exists())
        return;
    // Hidden is needed to list dot files on Unix. Files that match none of the names stay.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name == Project::recoveryFileName() || name == projectFileRecordName() ||
            name.contains(QLatin1String("undo")))
            QFile::remove(folder.filePath(name));
    // rmdir removes empty folders only, so one that still holds other files survives.
    if (removeFolder)
        QDir().rmdir(folder.canonicalPath());
}

QString ActionsStack::projectFileOfCopy(const QString& copy) {
    if (copy.isEmpty())
        return QString();
    // The record lies beside the copy: for "a.dat" it is "a.dat.name". Its path counts only while
    // it names an existing file.
    QFile record(copy + QStringLiteral(".name"));
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    const QString name = QString::fromUtf8(record.readAll()).trimmed();
    return !name.isEmpty() && QFileInfo(name).isFile() ? name : QString();
}

// ---- paths ----

QString& toNativePath(QString& path) {
    path = QDir::toNativeSeparators(path);
    return path;
}

QString folderOf(const QString& path) {
    QString native = path;
    toNativePath(native);
    const int at = native.lastIndexOf(QDir::separator());
    // Keeps the closing separator, so a file name can be appended directly: "/work/a.dat" gives
    // "/work/" on Unix, and a bare "a.dat" gives an empty string.
    return at < 0 ? QString() : native.left(at + 1);
}

QString defaultAnimationPath() {
    const QString current = Application::exists() ? Application::instance()->currentFileName() : QString();
    return folderOf(current) + QStringLiteral("MyAnimation.gif");
}

} // namespace kfx
