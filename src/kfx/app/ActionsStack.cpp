#include "kfx/app/ActionsStack.h"

#include "kfx/app/Action.h"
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
ActionsStack* theStack = nullptr;
bool undoFiles = true;
bool folderMade = false;
bool rescuePending = true;

void warn(const QString& text) {
    if (Application::exists())
        Application::instance()->messageBox(text, WarningMessage, OkButton, NoButton, OkButton);
}

/// The number of a snapshot file ("undo12.vireo" gives 12); -1 for other names.
long long snapshotNumber(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^undo(\\d{1,18})(\\.|$)"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

/// Seconds since 1970 of a file's last change.
qint64 modifiedSeconds(const QFileInfo& file) { return file.lastModified().toSecsSinceEpoch(); }
} // namespace

ActionsStack& ActionsStack::instance() {
    if (!theStack)
        theStack = new ActionsStack();
    return *theStack;
}

bool ActionsStack::exists() { return theStack != nullptr; }

void ActionsStack::destroy() { delete theStack; }

void ActionsStack::resetProcessState() {
    destroy();
    undoFiles = true;
    folderMade = false;
    rescuePending = true;
    DefaultAction::resetSnapshotCounter();
}

QString ActionsStack::userDataFolder() {
    return Application::exists() ? Application::instance()->userDataPath() : QString();
}

ActionsStack::ActionsStack() {
    // Rescued copies of earlier runs stay until a run ends normally: a run that offered them and
    // then ended abnormally has not yet put them anywhere else.
    dataFolder_ = userDataFolder();
    if (folderMade)
        return;
    folderMade = true;
    const QString& data = dataFolder_;
    if (data.isEmpty()) {
        warn(QStringLiteral("Unable to find a folder for saving undo files. "));
        disableUndoFiles();
        return;
    }
    const QString stamp = QString::number(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()));
    // Another instance started in the same second owns that folder: its snapshots and its
    // recovery file must not be shared or removed by this run. Making the folder is the claim (it
    // fails when the folder exists), so two instances starting together never share one.
    QDir().mkpath(data);
    QString folder = QDir(data).filePath(QStringLiteral("undo") + stamp);
    for (int n = 2; !QDir().mkdir(folder) && QFileInfo::exists(folder) && n < 10000; ++n)
        folder = QDir(data).filePath(QStringLiteral("undo") + stamp + '_' + QString::number(n));
    undoFolder_ = toNativePath(folder);
    if (!QDir().mkpath(undoFolder_)) {
        warn(QStringLiteral("Unable to create a folder for saving undo files. "));
        disableUndoFiles();
        return;
    }
    // The folder's name is unique only among the folders that exist; a lock held for the whole
    // run tells a later instance that the folder is in use and not work left by a crash.
    folderLock_ = std::make_unique<QLockFile>(folderLockPath(undoFolder_));
    folderLock_->setStaleLockTime(0);
    if (!folderLock_->tryLock(0))
        folderLock_.reset();
}

QString ActionsStack::folderLockPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".instance.lock"));
}

bool ActionsStack::folderInUse(const QString& folder) const {
    if (folderLock_ && QFileInfo(folder).canonicalFilePath() == QFileInfo(undoFolder_).canonicalFilePath())
        return false;
    if (!QFileInfo::exists(folderLockPath(folder)))
        return false;
    // Only a dead owner makes the lock stale, never its age: a run may last for days.
    QLockFile probe(folderLockPath(folder));
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return true;
    probe.unlock();
    return false;
}

ActionsStack::~ActionsStack() {
    theStack = nullptr;
    clear();
    removeRescuedCopies();
    // The lock goes first: the folder can be removed only once it is empty.
    folderLock_.reset();
    if (!undoFolder_.isEmpty())
        removeUndoFiles(undoFolder_, true);
}

void ActionsStack::removeRescuedCopies() {
    const QString& data = dataFolder_;
    if (!data.contains(QLatin1String("Corvane")))
        return;
    const QDir folder(data);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.contains(QLatin1String("recover_undo")))
            QFile::remove(folder.filePath(name));
}

// ---- history ----

void ActionsStack::dropRedoTail() {
    while (!actions_.empty() && static_cast<int>(actions_.size()) - 1 != currentIndex_) {
        if (actions_.back().get() == openGroup_)
            openGroup_ = nullptr;
        actions_.pop_back();
    }
}

void ActionsStack::push(Action* action) {
    std::unique_ptr<Action> owned(action);
    dropRedoTail();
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
            if (std::distance(actions_.begin(), at) <= currentIndex_)
                --currentIndex_;
            actions_.erase(at);
        }
        return;
    }
    if (group->size() == 1) {
        group->setText(group->member(0)->text());
        emit changed();
    }
}

void ActionsStack::undo(int steps) {
    if (Application::exists())
        if (Project* project = Application::instance()->project()) {
            bool unlocked = false;
            if (project->askToUnlock(unlocked))
                return;
        }
    for (int i = 0; i < steps; ++i) {
        if (currentIndex_ == -1)
            return;
        actions_[static_cast<std::size_t>(currentIndex_)]->toggle();
        --currentIndex_;
    }
    emit undoFinished();
}

void ActionsStack::redo(int steps) {
    if (Application::exists())
        if (Project* project = Application::instance()->project()) {
            bool unlocked = false;
            if (project->askToUnlock(unlocked))
                return;
        }
    for (int i = 0; i < steps; ++i) {
        if (currentIndex_ == static_cast<int>(actions_.size()) - 1)
            return;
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
    return actions_[actions_.size() - 1 - static_cast<std::size_t>(i)]->text();
}

void ActionsStack::clear() {
    while (!actions_.empty())
        actions_.pop_front();
    currentIndex_ = -1;
    emit changed();
    openGroup_ = nullptr;
    if (!undoFolder_.isEmpty())
        removeUndoFiles(undoFolder_, false);
    projectFileRecorded_ = false;
}

bool ActionsStack::isSnapshotting() { return Project::isSnapshotting(); }
void ActionsStack::setSnapshotting(bool snapshotting) { Project::setSnapshotting(snapshotting); }

bool ActionsStack::undoFilesEnabled() { return undoFiles; }
void ActionsStack::disableUndoFiles() { undoFiles = false; }

QString ActionsStack::snapshotFileName(int n) {
    if (undoFolder_.isEmpty()) {
        disableUndoFiles();
        return QString();
    }
    QString name =
        QStringLiteral("%1/undo%2.%3").arg(undoFolder_).arg(n).arg(QCoreApplication::applicationName());
    return toNativePath(name);
}

// ---- files ----

void ActionsStack::removeUndoFiles(const QString& path, bool removeFolder) {
    if (!path.contains(QLatin1String("undo")))
        return;
    QDir folder(path);
    if (!folder.exists())
        return;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name == Project::recoveryFileName() || name == projectFileRecordName() ||
            name.contains(QLatin1String("undo")))
            QFile::remove(folder.filePath(name));
    if (removeFolder)
        QDir().rmdir(folder.canonicalPath());
}

bool ActionsStack::rescueFolder(const QString& path, bool& needed) {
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
    const QString record = folder.filePath(projectFileRecordName());
    if (QFileInfo::exists(record))
        (void)QFile::copy(record, nameCopy);
    recoveryCopies_ << copy;
    return true;
}

void ActionsStack::recordProjectFile(const QString& path) {
    if (undoFolder_.isEmpty())
        return;
    const QFileInfo file(path);
    const QString name = !path.isEmpty() && file.isFile() ? file.absoluteFilePath() : QString();
    if (projectFileRecorded_ && name == recordedProjectFile_)
        return;
    const QString record = QDir(undoFolder_).filePath(projectFileRecordName());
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

QString ActionsStack::projectFileOfCopy(const QString& copy) {
    if (copy.isEmpty())
        return QString();
    QFile record(copy + QStringLiteral(".name"));
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    const QString name = QString::fromUtf8(record.readAll()).trimmed();
    return !name.isEmpty() && QFileInfo(name).isFile() ? name : QString();
}

bool ActionsStack::recoverUndoFiles() {
    if (!rescuePending)
        return copyMade_;
    rescuePending = false;
    const QString& data = dataFolder_;
    if (data.isEmpty())
        return copyMade_;
    const QDir dataFolder(data);
    const QFileInfoList folders =
        dataFolder.entryInfoList({QStringLiteral("undo*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    const QString own = undoFolder_.isEmpty() ? QString() : QFileInfo(undoFolder_).canonicalFilePath();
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
            removeUndoFiles(path, true);
    }
    return copyMade_;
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
    return at < 0 ? QString() : native.left(at + 1);
}

QString defaultAnimationPath() {
    const QString current = Application::exists() ? Application::instance()->currentFileName() : QString();
    return folderOf(current) + QStringLiteral("MyAnimation.gif");
}

} // namespace kfx
