#pragma once

#include "kfxcore/String.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <set>

namespace kfx {

class Action;
class GroupAction;
class Project;
class UndoFolder;

/// The undo history of one project: undoable actions, oldest first, with a position that
/// separates what can be undone from what can be redone, and grouping of several actions into one
/// step. The project owns it; when an undo snapshot is reopened in the project's place, the
/// history moves on to the project read. Its snapshot files live in the undo folder of the
/// application that holds the project (UndoFolder); it names and deletes only its own. Interface
/// thread only.
class ActionsStack : public QObject {
    Q_OBJECT

public:
    /// An empty history of the project (none: a history that belongs to no project, whose
    /// snapshots are off).
    explicit ActionsStack(Project* project = nullptr);
    /// Forgets the actions; the snapshot files were deleted by clear, or go with the undo folder.
    ~ActionsStack() override;

    /// The project whose history this is; null for none.
    Project* project() const { return project_; }
    /// The history moved on to another project (an undo snapshot reopened in its project's place).
    void setProject(Project* project) { project_ = project; }

    /// Takes an action that is already done. Actions push themselves from their constructors.
    void push(Action* action);
    /// Brackets pushes that undo and redo as one step.
    void openGroup(const String& text);
    void closeGroup();

    int undoCount() const { return currentIndex_ + 1; }
    int redoCount() const { return static_cast<int>(actions_.size()) - (currentIndex_ + 1); }
    /// Text of undo step i, from the oldest (0) to undoCount() - 1 (the next to undo); -1 gives
    /// "Undo".
    String undoText(int i) const;
    /// Text of redo step i, from the newest action (0) to redoCount() - 1 (the next to redo); -1
    /// gives "Redo".
    String redoText(int i) const;

    /// Raised while this history writes or reopens an undo snapshot: its project's opening,
    /// saving and destruction then skip their logs, and the window takes no edit from it.
    bool isSnapshotting() const { return snapshotting_; }
    void setSnapshotting(bool snapshotting) { snapshotting_ = snapshotting; }

    /// The run's undo folder this history keeps its snapshots in; null when its project is held
    /// by no application.
    UndoFolder* folder() const;
    /// The run's folder of snapshot files; empty when there is none.
    QString undoFolder() const;
    /// The file of snapshot n ("undo<n>.<application name>" in the undo folder), from then on one
    /// of this history's files; empty (and snapshots switched off) when there is no undo folder.
    QString snapshotFileName(int n);
    /// The next snapshot number of the run.
    int nextSnapshotNumber();
    /// Whether snapshot files are written and read (off without an undo folder, and for the rest
    /// of the run once switched off).
    bool undoFilesEnabled() const;
    void disableUndoFiles();
    /// Records the file of this history's project as the one the work in the undo folder belongs
    /// to (UndoFolder::recordProjectFile).
    void recordProjectFile(const QString& path);

    /// Deletes "recovery.bak" and every file whose name holds "undo" in a folder whose path holds
    /// "undo"; with removeFolder the folder too, when nothing else is left in it.
    static void removeUndoFiles(const QString& path, bool removeFolder);
    /// The file recorded for the work of a rescued copy ("" when none was recorded, or when the
    /// file no longer exists).
    static QString projectFileOfCopy(const QString& copy);
    /// "recovery.name": the file in an undo folder that names the project's file.
    static QString projectFileRecordName() { return QStringLiteral("recovery.name"); }
    /// The lock a run holds on its undo folder while it runs (a hidden file in the folder).
    static QString folderLockPath(const QString& folder);

public slots:
    /// Forgets the whole history and deletes its snapshot files, and the recovery file when that
    /// holds this history's work (the folder stays).
    void clear();
    /// Undoes (redoes) up to steps actions; a locked project is asked to unlock first.
    void undo(int steps);
    void undo() { undo(1); }
    void redo(int steps);
    void redo() { redo(1); }

signals:
    void changed();
    /// An action was taken into the history (on its own or into the open group): the model was
    /// edited.
    void pushed();
    void undoFinished();
    void redoFinished();

private:
    UndoFolder* folderIfMade() const;
    void dropRedoTail();
    /// Whether the history's project may change: a locked one is asked to unlock.
    bool unlocked() const;

    Project* project_ = nullptr;
    std::deque<std::unique_ptr<Action>> actions_;
    int currentIndex_ = -1;
    GroupAction* openGroup_ = nullptr;
    bool snapshotting_ = false;
    /// The snapshot numbers this history named: clear deletes these files alone.
    std::set<int> snapshots_;
};

/// Replaces every "/" by the platform's separator (this platform keeps "/").
QString& toNativePath(QString& path);
/// The path up to and with its last separator; empty for a bare file name.
QString folderOf(const QString& path);
/// The folder of the main form's current file followed by "MyAnimation.gif".
QString defaultAnimationPath();

} // namespace kfx
