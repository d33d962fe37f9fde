#pragma once

#include <QString>
#include <QStringList>

namespace kfx {

/// The list of recently opened and saved project files, most recent first. It lives only in the
/// settings store ("physicalRecentFiles"): every operation reads it afresh and writes it back, so
/// every window and dialog sees one list. The object holds nothing; any instance serves.
class RecentFiles {
public:
    /// The entries shown in the File menu at most.
    static constexpr int menuCount = 5;

    /// The stored list cleaned: each entry by its full path (canonicalPath), no null entries, no
    /// repeats (the first kept).
    QStringList files() const;
    int count() const { return static_cast<int>(files().size()); }
    /// The number of entries the File menu shows: count, at most menuCount.
    int shownCount() const;
    /// Puts the path first (removing it from further down) and stores the list, at most 20.
    void addFile(const QString& path);
    /// Removes every entry equal to the path and stores the list.
    void removeFile(const QString& path);
    /// Stores an empty list.
    void clear();

    /// One name for one file: the full path with links resolved where the file is there, else
    /// the full path cleaned of "." and ".."; native separators. A relative name is taken from
    /// the working folder. Empty for an empty name.
    static QString canonicalPath(const QString& path);

private:
    static void store(QStringList files);
};

} // namespace kfx
