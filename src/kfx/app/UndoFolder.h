#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace kfx {

class ActionsStack;
class ApplicationServices;

/// This run's folder of undo snapshots, where the auto-save also writes "recovery.bak", with the
/// lock that tells other instances it is in use; and the rescue of the work that runs which ended
/// abnormally left in theirs. One per run, owned by the application: every project's history
/// names its snapshots here, from one counter, so that no two histories share a file. Interface
/// thread only.
class UndoFolder {
public:
    /// Makes the folder "undo<seconds since 1970>" in the user data folder. Without a user data
    /// folder, or when the folder cannot be made, a warning goes through the services (when
    /// given) and snapshot files are off for the run.
    UndoFolder(const QString& dataFolder, ApplicationServices* services);
    /// A normal end of the run: the snapshot files, "recovery.bak", the folder and the rescued
    /// copies of earlier runs are removed.
    ~UndoFolder();
    UndoFolder(const UndoFolder&) = delete;
    UndoFolder& operator=(const UndoFolder&) = delete;

    /// The folder; empty when none could be found.
    QString path() const { return path_; }
    /// The user data folder the run was given, where rescued copies go.
    QString dataFolder() const { return dataFolder_; }
    /// The file of snapshot n ("undo<n>.<application name>" in the folder); empty (and snapshot
    /// files switched off) when there is no folder.
    QString snapshotFileName(int n);
    /// The next snapshot number of the run (from 1; never handed out twice in a run).
    int nextSnapshotNumber() { return nextSnapshot_++; }

    /// Whether snapshot files are written and read; off for the rest of the run once switched off.
    bool undoFilesEnabled() const { return undoFiles_; }
    void disableUndoFiles() { undoFiles_ = false; }

    /// Records in the folder the file the shown work belongs to (the project's own file, which the
    /// snapshots and "recovery.bak" do not name), so that rescued work comes back under it. Only
    /// a file that exists is recorded; anything else (a project never saved) records none.
    /// Written only when the name changed. The history given is the one whose project that work
    /// is: clearing it forgets the work (workOf).
    void recordProjectFile(const QString& path, const ActionsStack* work);
    /// The history whose project "recovery.bak" and the recorded file were last written for.
    void setWorkOf(const ActionsStack* work);
    bool isWorkOf(const ActionsStack* history) const;
    /// Deletes "recovery.bak" and the recorded project file: the work they kept was closed.
    void forgetWork();

    /// Rescues the newest work left by runs that ended abnormally, once per run: every stale
    /// undo folder (one whose run holds no lock on it: another instance still running keeps its
    /// own) whose newest file (snapshot or "recovery.bak") is newer than the last save is
    /// copied to the user data folder as "recover_" + the folder's name. Answers whether any copy
    /// exists. A stale folder is removed only when nothing in it needed rescuing or its copy was
    /// made.
    bool recoverUndoFiles();
    /// The paths of the copies the rescue made (each exists), in the order made.
    QStringList recoveryCopies() const { return recoveryCopies_; }
    /// Whether a running program other than this run holds the lock on an undo folder.
    bool folderInUse(const QString& folder) const;

private:
    bool rescueFolder(const QString& path, bool& needed);
    void removeRescuedCopies();

    QString dataFolder_;
    QString path_;
    /// Held for as long as the run owns the folder: other instances leave it alone.
    std::unique_ptr<QLockFile> lock_;
    bool undoFiles_ = true;
    int nextSnapshot_ = 1;
    bool rescuePending_ = true;
    bool copyMade_ = false;
    QStringList recoveryCopies_;
    /// What recordProjectFile last wrote (or removed, as "").
    QString recordedProjectFile_;
    bool projectFileRecorded_ = false;
    QPointer<const ActionsStack> workOf_;
};

} // namespace kfx
