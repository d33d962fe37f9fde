#include "kfx/app/RecentFiles.h"

#include "kfx/app/Settings.h"

#include <QDir>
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
        const QString path = QDir::toNativeSeparators(entry);
        if (!result.contains(path))
            result.append(path);
    }
    return result;
}

int RecentFiles::shownCount() const { return std::min(count(), menuCount); }

void RecentFiles::addFile(const QString& path) {
    QStringList list = files();
    const QString native = QDir::toNativeSeparators(path);
    list.removeAll(native);
    list.prepend(native);
    store(list);
}

void RecentFiles::removeFile(const QString& path) {
    QStringList list = files();
    list.removeAll(QDir::toNativeSeparators(path));
    store(list);
}

void RecentFiles::clear() { store({}); }

void RecentFiles::store(QStringList files) {
    Settings plain;
    plain.setPhysicalRecentFiles(files);
}

} // namespace kfx
