#pragma once

#include "eng/CsvFields.h"
#include "kfx/object/List.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace eng {
class Project;
}
namespace kfx {
class Color;
}

namespace in2d {

class PhysicalDefinition;

/// Fields of the material table file: comma-separated, a field holding a comma, a double quote or
/// a line break written between double quotes with its quotes doubled, as CSV does.
namespace csv {
using eng::csv::joinFields;
using eng::csv::records;
/// Six significant digits as printf's %g writes them, in the C locale (1e30 is "1e+30").
QString number(double value);
/// A number in the C locale; throws kfx::Exception naming the column for any other text.
double toNumber(const QString& text, const QString& column);
/// "r_g_b" of a colour; "0_0_0" without one.
QString colorText(const kfx::Color* color);
/// Three integers 0 to 255 joined by "_"; throws kfx::Exception for anything else.
kfx::Color toColor(const QString& text);

/// The values of one row, found by the position of their header field (letter case ignored).
class Row {
public:
    Row(const QStringList& fields, const QStringList& header) : fields_(fields), header_(header) {}
    /// The field under the header text, nothing when the header has no such column.
    std::optional<QString> text(const char* column) const;
    /// The number under the header text, or the fallback when the column is absent.
    double number(const char* column, double fallback) const;
    bool hasField(const QString& value) const { return fields_.contains(value); }

private:
    QStringList fields_;
    QStringList header_;
};
/// The text of an exported table: the version line with the note on units and grids, the lines
/// that rows writes (the grids they name numbered from 1 as they are met, by the export's own
/// numbering), then those grids.
QString exportTable(eng::Project& project, const QString& versionText,
                    const std::function<QStringList(kfx::KeyReorder&)>& rows);
/// The records of a table's text; false, with the reader's message added to problems, when the
/// text is malformed.
bool readRecords(const QString& text, std::vector<QStringList>& rows, QStringList& problems);
/// Takes out again, and deletes, the entries after the first count of the project's list: an
/// import that failed leaves nothing partial.
void removeEntriesAfter(eng::Project& project, unsigned int count);
} // namespace csv

/// The material table file that the material explorer exports and imports: a version line, blocks
/// of rows of one kind each opened by its header line, then the grid section (its first field
/// "Function Key").
class MaterialTable {
public:
    /// The file's text: every material entry of the project in list order, a header line before
    /// each change of kind (or of derived state), then the project's grids.
    static QString exportText(eng::Project& project, const QString& versionText);

    struct Result {
        /// Entries really added (rows that named a material already present add none).
        int added = 0;
        /// One text per refused line; when there is any, nothing was imported.
        QStringList problems;
        /// A notice to show once (the exchanged engineered-element columns of version 1 tables).
        QString notice;
    };
    /// Reads a file's text into new entries and grids of the project. The file is outside input:
    /// every row is read before anything stays, and a malformed row, an unknown kind or a masonry
    /// row (which has no row format) is reported and leaves the project as it was.
    static Result importText(const QString& text, eng::Project& project);
};

} // namespace in2d
