#pragma once

#include "kfxcore/String.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QLockFile;

namespace kfx {

class Action;
class GroupAction;

/// The one undo history of the application: undoable actions, oldest first, with a position that
/// separates what can be undone from what can be redone, and grouping of several actions into one
/// step. It also owns this run's folder of undo snapshots (where the auto-save writes
/// "recovery.bak"), removes it at the end of a normal run and rescues the newest work of a run
/// that ended abnormally. Interface thread only.
class ActionsStack : public QObject {
    Q_OBJECT

public:
    /// The history, made on first use (making the undo folder of the run).
    static ActionsStack& instance();
    static bool exists();
    /// Deletes the history at the end of a run: the snapshot files, "recovery.bak", the undo
    /// folder and the rescued copies of earlier runs are removed.
    static void destroy();
    /// Destroys the history and sets every process-wide value of the undo history back to its
    /// start (tests).
    static void resetProcessState();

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

    /// Raised while an undo snapshot is written or reopened: opening, saving and the project's
    /// construction and destruction then skip their logs and the history is not cleared.
    static bool isSnapshotting();
    static void setSnapshotting(bool snapshotting);

    /// This run's folder of snapshot files; empty when none could be found.
    QString undoFolder() const { return undoFolder_; }
    /// The file of snapshot n ("undo<n>.<application name>" in the undo folder); empty (and
    /// snapshots switched off) when there is no undo folder.
    QString snapshotFileName(int n);

    /// Rescues the newest work left by runs that ended abnormally, once per run: every stale
    /// undo folder (one whose run holds no lock on it: another instance still running keeps its
    /// own) whose newest file (snapshot or "recovery.bak") is newer than the last save is
    /// copied to the user data folder as "recover_" + the folder's name. Answers whether any copy
    /// exists. A stale folder is removed only when nothing in it needed rescuing or its copy was
    /// made.
    bool recoverUndoFiles();
    /// The paths of the copies the rescue made (each exists), in the order made.
    QStringList recoveryCopies() const { return recoveryCopies_; }

    /// Records in the undo folder the file the work in it belongs to (the project's own file,
    /// which the snapshots and "recovery.bak" do not name), so that rescued work comes back under
    /// it. Only a file that exists is recorded; anything else (a project never saved) records
    /// none. Written only when the name changed.
    void recordProjectFile(const QString& path);
    /// The file recorded for the work of a rescued copy ("" when none was recorded, or when the
    /// file no longer exists).
    static QString projectFileOfCopy(const QString& copy);
    /// "recovery.name": the file in an undo folder that names the project's file.
    static QString projectFileRecordName() { return QStringLiteral("recovery.name"); }

    /// Whether snapshot files are written and read; off for the rest of the run once switched off.
    static bool undoFilesEnabled();
    static void disableUndoFiles();

    /// Deletes "recovery.bak" and every file whose name holds "undo" in a folder whose path holds
    /// "undo"; with removeFolder the folder too, when nothing else is left in it.
    static void removeUndoFiles(const QString& path, bool removeFolder);

    /// The folder where undo folders and rescued copies live: the application's user data
    /// folder, empty without an application.
    static QString userDataFolder();
    /// The lock a run holds on its undo folder while it runs (a hidden file in the folder).
    static QString folderLockPath(const QString& folder);
    /// Whether a running program other than this history holds the lock on the undo folder.
    bool folderInUse(const QString& folder) const;

public slots:
    /// Forgets the whole history and deletes the snapshot files (the folder stays).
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
    ActionsStack();
    ~ActionsStack() override;
    void dropRedoTail();
    bool rescueFolder(const QString& path, bool& needed);
    void removeRescuedCopies();

    std::deque<std::unique_ptr<Action>> actions_;
    int currentIndex_ = -1;
    GroupAction* openGroup_ = nullptr;
    /// The user data folder, read once when the history is made.
    QString dataFolder_;
    QString undoFolder_;
    /// Held for as long as the history owns the undo folder: other instances leave it alone.
    std::unique_ptr<QLockFile> folderLock_;
    bool copyMade_ = false;
    QStringList recoveryCopies_;
    /// What recordProjectFile last wrote (or removed, as "").
    QString recordedProjectFile_;
    bool projectFileRecorded_ = false;
};

/// Replaces every "/" by the platform's separator (this platform keeps "/").
QString& toNativePath(QString& path);
/// The path up to and with its last separator; empty for a bare file name.
QString folderOf(const QString& path);
/// The folder of the main form's current file followed by "MyAnimation.gif".
QString defaultAnimationPath();

} // namespace kfx
