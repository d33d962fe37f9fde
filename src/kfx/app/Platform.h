#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace kfx {

/// Tells whether another instance of the program runs: a lock file held for the life of the
/// process. A lock left behind by a process that no longer runs is taken over.
class InstanceLock {
public:
    /// The lock file of the running-instance check in the per-user folder of the organisation.
    static QString defaultPath();
    explicit InstanceLock(const QString& path = defaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// True when the lock was taken; false when a live process holds it (or it cannot be made).
    bool isHeld() const { return held_; }
    /// Another instance holds the lock.
    bool otherInstanceRunning() const { return !held_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

/// The per-user folder for application data: the standard per-user data location, or the
/// per-user temporary location when that is empty or lies at the file-system root (no home).
QString perUserDataFolder();
/// The rule behind perUserDataFolder: the candidate unless it is empty or the root or the home
/// folder is unknown; else the fallback.
QString chooseDataFolder(const QString& candidate, const QString& home, const QString& fallback);

/// The shared libraries loaded into the process (full paths), read from the process itself.
QStringList loadedModules();
/// One line per module name: the name, a tab and the full path of the loaded library whose file
/// name starts with the name followed by ".so", or "Not loaded."; each with a line break. Nothing
/// is loaded.
QString moduleReport(const QStringList& names);
/// The libraries the diagnostic option lists.
QStringList diagnosticModuleNames();

} // namespace kfx
