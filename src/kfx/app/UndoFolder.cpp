#include "kfx/app/UndoFolder.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace kfx {

namespace {
/// The number of a snapshot file ("undo12.vireo" gives 12); -1 for other names.
long long snapshotNumber(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^undo(\\d{1,18})(\\.|$)"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

/// Seconds since 1970 of a file's last change.
qint64 modifiedSeconds(const QFileInfo& file) { return file.lastModified().toSecsSinceEpoch(); }
} // namespace

UndoFolder::UndoFolder(const QString& dataFolder, ApplicationServices* services) : dataFolder_(dataFolder) {
    // Rescued copies of earlier runs stay until a run ends normally: a run that offered them and
    // then ended abnormally has not yet put them anywhere else.
    auto warn = [services](const QString& text) {
        if (services)
            services->messageBox(text, WarningMessage, OkButton, NoButton, OkButton);
    };
    if (dataFolder_.isEmpty()) {
        warn(QStringLiteral("Unable to find a folder for saving undo files. "));
        disableUndoFiles();
        return;
    }
    const QString stamp = QString::number(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()));
    // Another instance started in the same second owns that folder: its snapshots and its
    // recovery file must not be shared or removed by this run. Making the folder is the claim (it
    // fails when the folder exists), so two instances starting together never share one.
    QDir().mkpath(dataFolder_);
    QString folder = QDir(dataFolder_).filePath(QStringLiteral("undo") + stamp);
    for (int n = 2; !QDir().mkdir(folder) && QFileInfo::exists(folder) && n < 10000; ++n)
        folder = QDir(dataFolder_).filePath(QStringLiteral("undo") + stamp + '_' + QString::number(n));
    path_ = toNativePath(folder);
    if (!QDir().mkpath(path_)) {
        warn(QStringLiteral("Unable to create a folder for saving undo files. "));
        disableUndoFiles();
        return;
    }
    // The folder's name is unique only among the folders that exist; a lock held for the whole
    // run tells a later instance that the folder is in use and not work left by a crash.
    lock_ = std::make_unique<QLockFile>(ActionsStack::folderLockPath(path_));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0))
        lock_.reset();
}

UndoFolder::~UndoFolder() {
    removeRescuedCopies();
    // The lock goes first: the folder can be removed only once it is empty.
    lock_.reset();
    if (!path_.isEmpty())
        ActionsStack::removeUndoFiles(path_, true);
}

QString UndoFolder::snapshotFileName(int n) {
    if (path_.isEmpty()) {
        disableUndoFiles();
        return QString();
    }
    QString name = QStringLiteral("%1/undo%2.%3").arg(path_).arg(n).arg(QCoreApplication::applicationName());
    return toNativePath(name);
}

bool UndoFolder::folderInUse(const QString& folder) const {
    if (lock_ && QFileInfo(folder).canonicalFilePath() == QFileInfo(path_).canonicalFilePath())
        return false;
    const QString lockPath = ActionsStack::folderLockPath(folder);
    if (!QFileInfo::exists(lockPath))
        return false;
    // Only a dead owner makes the lock stale, never its age: a run may last for days.
    QLockFile probe(lockPath);
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return true;
    probe.unlock();
    return false;
}

void UndoFolder::removeRescuedCopies() {
    if (!dataFolder_.contains(QLatin1String("Corvane")))
        return;
    const QDir folder(dataFolder_);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.contains(QLatin1String("recover_undo")))
            QFile::remove(folder.filePath(name));
}

void UndoFolder::setWorkOf(const ActionsStack* work) { workOf_ = work; }

bool UndoFolder::isWorkOf(const ActionsStack* history) const { return history && workOf_.data() == history; }

void UndoFolder::forgetWork() {
    workOf_ = nullptr;
    projectFileRecorded_ = false;
    if (path_.isEmpty())
        return;
    const QDir folder(path_);
    QFile::remove(folder.filePath(Project::recoveryFileName()));
    QFile::remove(folder.filePath(ActionsStack::projectFileRecordName()));
}

void UndoFolder::recordProjectFile(const QString& path, const ActionsStack* work) {
    if (path_.isEmpty())
        return;
    if (work && !isWorkOf(work)) {
        // Another project's work now: its file is recorded afresh.
        setWorkOf(work);
        projectFileRecorded_ = false;
    }
    const QFileInfo file(path);
    const QString name = !path.isEmpty() && file.isFile() ? file.absoluteFilePath() : QString();
    if (projectFileRecorded_ && name == recordedProjectFile_)
        return;
    const QString record = QDir(path_).filePath(ActionsStack::projectFileRecordName());
    if (name.isEmpty()) {
        QFile::remove(record);
    } else {
        QSaveFile out(record);
        if (!out.open(QIODevice::WriteOnly) || out.write(name.toUtf8()) < 0 || !out.commit())
            return;
    }
    recordedProjectFile_ = name;
    projectFileRecorded_ = true;
}

bool UndoFolder::rescueFolder(const QString& path, bool& needed) {
    needed = false;
    const QDir folder(path);
    QFileInfoList snapshots;
    QFileInfo recovery;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName() == Project::recoveryFileName())
            recovery = file;
        else if (file.fileName().contains(QLatin1String("undo")))
            snapshots << file;
    }
    if (snapshots.isEmpty() && !recovery.exists())
        return false;
    // The newest snapshot has the largest number: undo10 comes after undo9.
    std::stable_sort(snapshots.begin(), snapshots.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const long long na = snapshotNumber(a.fileName());
        const long long nb = snapshotNumber(b.fileName());
        return na != nb ? na < nb : a.fileName() < b.fileName();
    });
    QFileInfo candidate = recovery;
    if (!snapshots.isEmpty()) {
        const QFileInfo& last = snapshots.last();
        if (!recovery.exists() || modifiedSeconds(recovery) <= modifiedSeconds(last))
            candidate = last;
    }
    qint64 lastSave = 0;
    if (Settings* settings = Settings::instance())
        lastSave = settings->mostRecentSaveTime().toSecsSinceEpoch();
    if (modifiedSeconds(candidate) < lastSave)
        return false;
    needed = true;
    const QString copy = QDir(dataFolder_).filePath(QStringLiteral("recover_") + folder.dirName());
    // An older copy of the same folder is replaced only by a complete new one.
    const QString partial = copy + QStringLiteral(".copying");
    QFile::remove(partial);
    if (!QFile::copy(candidate.filePath(), partial))
        return false;
    QFile::remove(copy);
    if (!QFile::rename(partial, copy)) {
        QFile::remove(partial);
        return false;
    }
    // The name goes with the copy; a copy without one comes back under a fresh name.
    const QString nameCopy = copy + QStringLiteral(".name");
    QFile::remove(nameCopy);
    const QString record = folder.filePath(ActionsStack::projectFileRecordName());
    if (QFileInfo::exists(record))
        (void)QFile::copy(record, nameCopy);
    recoveryCopies_ << copy;
    return true;
}

bool UndoFolder::recoverUndoFiles() {
    if (!rescuePending_)
        return copyMade_;
    rescuePending_ = false;
    if (dataFolder_.isEmpty())
        return copyMade_;
    const QDir dataFolder(dataFolder_);
    const QFileInfoList folders =
        dataFolder.entryInfoList({QStringLiteral("undo*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    const QString own = path_.isEmpty() ? QString() : QFileInfo(path_).canonicalFilePath();
    for (const QFileInfo& folder : folders) {
        const QString path = folder.absoluteFilePath();
        const bool isOwn = !own.isEmpty() && path == own;
        // Another instance is running with this folder: its work is its own, not left behind.
        if (!isOwn && folderInUse(path))
            continue;
        bool needed = false;
        const bool copied = rescueFolder(path, needed);
        copyMade_ = copyMade_ || copied;
        // A folder whose work could not be copied stays for a later run to try again.
        if (!isOwn && (!needed || copied))
            ActionsStack::removeUndoFiles(path, true);
    }
    return copyMade_;
}

} // namespace kfx
