/*
 * Answers questions about the running process and its surroundings: whether another instance holds
 * the lock file, which folder takes per-user data, and which shared libraries are loaded. The
 * lock's default path builds on the per-user folder, and the module report on the library list.
 */
#include "kfx/app/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <link.h>

namespace kfx {

QString InstanceLock::defaultPath() {
    QDir folder(perUserDataFolder());
    // The lock file can only be created in a folder that exists.
    folder.mkpath(QStringLiteral("Corvane"));
    return folder.filePath(QStringLiteral("Corvane/Corvane_Software_RUNNING.lock"));
}

InstanceLock::InstanceLock(const QString& path) : lock_(std::make_unique<QLockFile>(path)) {
    // Only a dead owner makes a lock stale, never its age: the lock is held for the whole run.
    lock_->setStaleLockTime(0);
    // A timeout of 0 makes one attempt without waiting, so a held lock does not delay the start.
    held_ = lock_->tryLock(0);
}

// Defined here because the header only declares QLockFile, and deleting it needs the full type;
// its destruction releases a lock that was taken.
InstanceLock::~InstanceLock() = default;

QString chooseDataFolder(const QString& candidate, const QString& home, const QString& fallback) {
    const auto isRoot = [](const QString& path) {
        // Cleaning the path first catches other spellings of the root, such as "/home/..".
        return path.isEmpty() || QDir::cleanPath(path) == QDir::rootPath();
    };
    if (isRoot(home) || isRoot(candidate) || !QDir::isAbsolutePath(candidate))
        return fallback;
    return candidate;
}

QString perUserDataFolder() {
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return chooseDataFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            QDir::homePath(), temp.isEmpty() ? QDir::tempPath() : temp);
}

namespace {
int collect(dl_phdr_info* info, size_t, void* data) {
    // The main program is normally listed with an empty name and is skipped.
    if (info->dlpi_name && info->dlpi_name[0] != '\0')
        static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
    // Any other value would end the iteration early.
    return 0;
}
} // namespace

QStringList loadedModules() {
    QStringList modules;
    dl_iterate_phdr(&collect, &modules);
    return modules;
}

// The ".so" in the prefix keeps similar names apart: "libz" matches "libz.so.1" but not
// "libzstd.so.1". The first match wins.
QString moduleReport(const QStringList& names) {
    const QStringList modules = loadedModules();
    QString report;
    for (const QString& name : names) {
        QString path;
        for (const QString& module : modules)
            if (QFileInfo(module).fileName().startsWith(name + QStringLiteral(".so"))) {
                path = module;
                break;
            }
        report += name + '\t' + (path.isEmpty() ? QStringLiteral("Not loaded.") : path) + '\n';
    }
    return report;
}

QStringList diagnosticModuleNames() {
    return {"libQt5Core",    "libQt5Xml", "libQt5Gui",    "libQt5Widgets", "libQt5OpenGL",
            "libQt5Network", "libClp",    "libCoinUtils", "libqhull_r",    "libz",
            "libCoin",       "libSoQt",   "libgomp",      "libstdc++"};
}

} // namespace kfx
