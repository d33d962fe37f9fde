#pragma once

#include <QString>
#include <QStringList>

namespace eng {
class Project;
}

namespace lo {

/// The material table file of the physical definition explorer, as every kind of material writes
/// and reads its own rows: a version line, the rows of the project's definitions in list order
/// (a header line before each change of material class), then the grids they name. An explorer
/// of a layer with its own table replaces it.
class PhysicalDefinitionTable {
public:
    /// The note that follows the version text on the first line.
    static QString firstLineNote();
    /// The file's text; the grids the rows name are renumbered from 1 for the file.
    static QString exportText(eng::Project& project, const QString& versionText);

    struct Result {
        /// Definitions really added (a row naming a definition present with its values adds none).
        int added = 0;
        /// One text per refused line; when there is any, nothing was imported.
        QStringList problems;
    };
    /// Reads a file's text into new definitions of the project. Rows whose Type names no material
    /// class, rows under no Type column and the grid section are passed over; a row that does not
    /// fit its header or holds a value its material refuses is reported, and then the project is
    /// left as it was. Grids are not read: a material that named one is imported without it.
    static Result importText(const QString& text, eng::Project& project);
};

} // namespace lo
