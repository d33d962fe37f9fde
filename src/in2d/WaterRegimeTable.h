#pragma once

#include <QString>
#include <QStringList>

namespace eng {
class Project;
}

namespace in2d {

/// The water-regime file that the water explorer exports and imports: a first line, blocks of
/// rows of one regime kind each opened by its header line, then the grids of the
/// interpolated-grid regimes (first field "Function Key"). Every kind reads back what it writes.
class WaterRegimeTable {
public:
    /// The file's text: every water regime entry of the project in list order, a header line
    /// before each change of kind, then the grids the rows refer to, numbered from 1.
    static QString exportText(eng::Project& project, const QString& versionText);

    struct Result {
        /// Regimes really added (rows naming a regime already present add none).
        int added = 0;
        /// One text per refused line; when there is any, nothing was imported.
        QStringList problems;
        /// One text per line skipped while the rest was read: "Unsaturated" rows of files
        /// written elsewhere, which this reader does not take.
        QStringList skipped;
    };
    /// Reads a file's text into new regime entries and grids of the project. Every row is read
    /// before anything stays: a malformed row, an unknown kind, a value out of range or a grid
    /// number the file does not hold is reported and leaves the project as it was.
    static Result importText(const QString& text, eng::Project& project);
};

} // namespace in2d
