#include "kfx/app/RecentFiles.h"

#include "kfx/app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kfx {

namespace {
// The store is shared by every settings object; a plain one serves when no layer is registered.
QStringList storedRecentFiles() {
    Settings plain;
    return plain.physicalRecentFiles();
}
} // namespace

QStringList RecentFiles::files() const {
    QStringList result;
    for (const QString& entry : storedRecentFiles()) {
        if (entry.isNull())
            continue;
        const QString path = canonicalPath(entry);
        if (!result.contains(path))
            result.append(path);
    }
    return result;
}

int RecentFiles::shownCount() const { return std::min(count(), menuCount); }

void RecentFiles::addFile(const QString& path) {
    QStringList list = files();
    const QString canonical = canonicalPath(path);
    if (canonical.isEmpty())
        return;
    list.removeAll(canonical);
    list.prepend(canonical);
    store(list);
}

void RecentFiles::removeFile(const QString& path) {
    QStringList list = files();
    list.removeAll(canonicalPath(path));
    store(list);
}

void RecentFiles::clear() { store({}); }

QString RecentFiles::canonicalPath(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo file(QDir::fromNativeSeparators(path));
    QString full = file.canonicalFilePath();
    if (full.isEmpty())
        full = QDir::cleanPath(file.absoluteFilePath());
    return QDir::toNativeSeparators(full);
}

void RecentFiles::store(QStringList files) {
    Settings plain;
    plain.setPhysicalRecentFiles(files);
}

} // namespace kfx
