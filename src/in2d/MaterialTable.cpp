/*
 * Writes a project's materials as comma-separated text and reads such text back into new entries.
 * Export walks the project's default definitions in list order, lets each material write its own
 * rows, and then appends the grids. Import goes through the records once, with the latest header
 * line as its state: a material made from its prototype reads each row, and the grid section is
 * set aside until the rows are done. Refused rows are collected as problems rather than thrown,
 * and a single problem takes out again the entries added since the start. Grid keys are turned
 * into grid objects last, because the grids stand after the rows that name them.
 */
#include "in2d/MaterialTable.h"

#include "in2d/MaterialSoilNail.h"

#include "eng/Project.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ProvisionalParent.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>

namespace in2d {

namespace {
QString materialTableTr(const char* text) { return QCoreApplication::translate("in2d::MaterialTable", text); }

} // namespace

namespace csv {

// Digits beyond the sixth are rounded away: 1234567 is written as "1.23457e+06" and reads back as
// 1234570.
QString number(double value) { return QString::asprintf("%g", value); }

double toNumber(const QString& text, const QString& column) {
    bool ok = false;
    // Blanks around the number are accepted, so " 12 " gives 12, but empty text and a decimal
    // comma such as "1,5" leave ok false and are refused below.
    const double value = text.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers, but no property of a material takes them.
    if (!ok || !std::isfinite(value))
        throw kfx::Exception(QString("The column \"%1\" does not hold a finite number: \"%2\".")
                                 .arg(column, text)
                                 .toUtf8()
                                 .constData());
    return value;
}

QString colorText(const kfx::Color* color) {
    if (!color)
        return QStringLiteral("0_0_0");
    return QStringLiteral("%1_%2_%3").arg(color->red()).arg(color->green()).arg(color->blue());
}

kfx::Color toColor(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('_'));
    int rgb[3] = {0, 0, 0};
    bool ok = parts.size() == 3;
    // Stops at the first bad part, and is not entered unless there are exactly three, so
    // parts.at(i) stays in range. "255_128_0" passes; "255_128" fails on the count and "256_0_0"
    // on the range.
    for (int i = 0; ok && i < 3; ++i) {
        rgb[i] = parts.at(i).toInt(&ok);
        ok = ok && rgb[i] >= 0 && rgb[i] <= 255;
    }
    if (!ok)
        throw kfx::Exception(QString("The colour \"%1\" is not three numbers 0 to 255 joined by \"_\".")
                                 .arg(text)
                                 .toUtf8()
                                 .constData());
    return kfx::Color(rgb[0], rgb[1], rgb[2], 255);
}

// The first matching heading wins when two are alike. Apart from letter case the texts must agree
// exactly, blanks included, and a heading with no field at its position counts as absent.
std::optional<QString> Row::text(const char* column) const {
    const QString wanted = QString::fromUtf8(column).toLower();
    for (int i = 0; i < header_.size() && i < fields_.size(); ++i)
        if (header_.at(i).toLower() == wanted)
            return fields_.at(i);
    return std::nullopt;
}

// The fallback stands in for a missing column only. A column that is there with an empty field
// goes to toNumber and throws.
double Row::number(const char* column, double fallback) const {
    const std::optional<QString> value = text(column);
    return value ? toNumber(*value, QString::fromUtf8(column)) : fallback;
}

} // namespace csv

namespace csv {

QString exportTable(eng::Project& project, const QString& versionText,
                    const std::function<QStringList(kfx::KeyReorder&)>& rows) {
    QStringList lines;
    lines << versionText +
                 QStringLiteral(
                     " **If editing this file by hand note that all units are metric. And all grids are "
                     "at the end of the file. ** ");
    kfx::KeyReorder numbering;
    // Must run before the grid export: the rows number the grids they name, and exportCsv is then
    // handed that same numbering, so keys in rows and grids agree.
    lines << rows(numbering);
    lines << kfx::GridValues::exportCsv(project, &numbering);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Turns the reader's exception into an entry in problems. As rows is assigned from the finished
// result, it keeps its former content when the reader throws.
bool readRecords(const QString& text, std::vector<QStringList>& rows, QStringList& problems) {
    try {
        rows = records(text);
        return true;
    } catch (const kfx::Exception& e) {
        problems << QString::fromUtf8(e.message());
        return false;
    }
}

void removeEntriesAfter(eng::Project& project, unsigned int count) {
    auto& list = project.defaultPhysicalDefinitions();
    // Relies on new entries standing at the end of the list. Each is unlinked before it is
    // deleted, so the list never holds a pointer to a released entry; a list no longer than count
    // is left alone.
    while (list.count() > count) {
        eng::PhysicalDefinition* added = list.at(list.count() - 1);
        list.remove(added);
        delete added;
    }
}

} // namespace csv

QString MaterialTable::exportText(eng::Project& project, const QString& versionText) {
    return csv::exportTable(project, versionText, [&project](kfx::KeyReorder& numbering) {
        QStringList lines;
        const Material* previous = nullptr;
        auto& list = project.defaultPhysicalDefinitions();
        for (unsigned int i = 0; i < list.count(); ++i) {
            const auto* entry = dynamic_cast<PhysicalDefinition*>(list.at(i));
            const Material* material = entry ? entry->material() : nullptr;
            // Skipped entries leave previous as it was, so one standing between two materials of
            // the same kind does not cause a second header.
            if (!material)
                continue;
            // Kinds in the order A, A, B, A get a header before the first, third and fourth row,
            // since only the neighbour before is compared.
            const bool header = !previous || previous->classId() != material->classId() ||
                                previous->isDerived() != material->isDerived();
            lines << material->exportCsvRows(header, numbering);
            previous = material;
        }
        return lines;
    });
}

MaterialTable::Result MaterialTable::importText(const QString& text, eng::Project& project) {
    Result result;
    std::vector<QStringList> rows;
    if (!csv::readRecords(text, rows, result.problems))
        return result;
    // Taken before any row is read, as the mark to which a failed import cuts the list back.
    const unsigned int countBefore = project.defaultPhysicalDefinitions().count();
    // Applies until a header line is met, so a row without one needs exactly these thirteen
    // fields. The names are in lower case, like those taken from header lines.
    QStringList header = (QStringList{"name", "type", "dry unit weight", "saturated unit weight", "color",
                                      "c", "c_u", "datum c_u elevation ", "c_u gradient", "drained phi",
                                      "undrained phi", "drainage behaviour", "function key"});
    // Stays -1 until a header line names a type column; rows read meanwhile are taken as
    // Mohr-Coulomb.
    int typeColumn = -1;
    // Tables written by version 1 exchanged the pull-out and lateral columns of engineered
    // elements: their rows are read under each other's headings. The flags are this import's.
    const bool readingVersionOneTable = !rows.empty() && rows.front().front().startsWith(QLatin1String("1."));
    bool reversedHeadingsNotice = false;
    // Works on a copy, so header keeps the names as written. The else keeps a column just renamed
    // from being renamed back: 10 under "pullout resistance" and 40 under "lateral resistance" are
    // read as lateral 10 and pull-out 40.
    const auto versionOneHeader = [](QStringList columns) {
        for (QString& column : columns)
            if (column == QLatin1String("pullout resistance"))
                column = QStringLiteral("lateral resistance");
            else if (column == QLatin1String("lateral resistance"))
                column = QStringLiteral("pullout resistance");
        return columns;
    };
    std::vector<QStringList> gridSection;
    // The pointers belong to entries of the project. They are used only after the failure branch
    // has returned, so never once a rollback has deleted their materials.
    std::vector<std::pair<MaterialMohrCoulomb*, int>> pendingGrids;
    for (std::size_t line = 1; line < rows.size(); ++line) {
        const QStringList& fields = rows[line];
        const QString where = materialTableTr("Line %1: ").arg(line + 1);
        // A filled gridSection doubles as the flag that the grids have begun: every later record
        // goes there, even one that starts with "name". This test therefore comes before the
        // header test.
        if (!gridSection.empty() || fields.front() == QLatin1String("Function Key")) {
            gridSection.push_back(fields);
            continue;
        }
        if (fields.front().compare(QLatin1String("name"), Qt::CaseInsensitive) == 0) {
            header.clear();
            for (const QString& f : fields)
                header << f.toLower();
            typeColumn = static_cast<int>(header.indexOf(QStringLiteral("type")));
            continue;
        }
        // A second line that is no header is a Mohr-Coulomb row of the first tables, which had
        // no header line, or else a line of their own under the version: it is read only when it
        // names the Mohr-Coulomb kind.
        if (line == 1 && !fields.contains(QStringLiteral("Mohr-Coulomb"), Qt::CaseInsensitive))
            continue;
        // Values are found by position, so a row that is one field short or long could put numbers
        // under the wrong headings.
        if (fields.size() != header.size()) {
            result.problems << where + materialTableTr("%1 fields where the header has %2.")
                                           .arg(fields.size())
                                           .arg(header.size());
            continue;
        }
        const QString typeText = typeColumn >= 0 ? fields.at(typeColumn) : QStringLiteral("Mohr-Coulomb");
        const QString className = PhysicalDefinition::materialClassName(typeText);
        if (className == QLatin1String("in2d::MaterialDeBuhan")) {
            result.problems << where + materialTableTr("masonry materials have no row format.");
            continue;
        }
        // Made owns the material until an entry takes it; each early continue and each exception
        // before the release deletes it.
        std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(className));
        auto* material = dynamic_cast<Material*>(made.get());
        if (!material) {
            result.problems << where + materialTableTr("unknown material type \"%1\".").arg(typeText);
            continue;
        }
        // The row is read for the project imported into: its names, grids and parents are that
        // project's, until the entry made of it takes the material in.
        kfx::setProvisionalParent(*material, &project);
        try {
            QStringList columns = header;
            if (readingVersionOneTable && dynamic_cast<MaterialSoilNail*>(material)) {
                columns = versionOneHeader(header);
                const csv::Row row(fields, header);
                // Equal values read the same either way round, so only a differing pair calls for
                // the notice. A missing column counts as 0, and a bad number throws into the
                // handler below.
                if (row.number("Pullout Resistance", 0.0) != row.number("Lateral Resistance", 0.0))
                    reversedHeadingsNotice = true;
            }
            // Zero means that no entry was made, and the material is deleted with made. Any other
            // outcome means a new entry holds it, and a negative one that a Mohr-Coulomb row still
            // waits for its grid.
            const int outcome = material->importCsvRow(fields, columns);
            if (outcome != 0) {
                made.release(); // the new entry owns it
                // A value the project file would refuse is refused here: it would be saved, and
                // the file would not open again.
                if (const QString fault = kfx::XmlAttrib::rangeFault(material); !fault.isEmpty())
                    result.problems << where + fault + QLatin1Char('.');
                // Counts the entry even when a range fault was just reported; that problem later
                // removes the entry and sets the count back to 0.
                ++result.added;
                if (outcome < 0)
                    if (auto* soil = dynamic_cast<MaterialMohrCoulomb*>(material))
                        pendingGrids.emplace_back(soil, soil->pendingFunctionKey().value_or(0));
            }
        } catch (const kfx::Exception& e) {
            // The loop goes on after a refused row, so one import reports all the bad rows it
            // meets.
            result.problems << where + QString::fromUtf8(e.message());
        }
    }
    // The rollback below takes out entries, not grids, so grids are read only once every row has
    // been accepted.
    if (result.problems.isEmpty() && !gridSection.empty()) {
        try {
            kfx::GridValues::readCsvRows(project, gridSection);
        } catch (const kfx::Exception& e) {
            result.problems << QString::fromUtf8(e.message());
        }
    }
    // Set before the failure check, so a refused import can carry the notice too.
    if (reversedHeadingsNotice)
        result.notice = MaterialSoilNail::reversedHeadingsText();
    if (!result.problems.isEmpty()) {
        csv::removeEntriesAfter(project, countBefore);
        result.added = 0;
        return result;
    }
    // Compares each waiting key with every grid of the project; a key that no grid carries makes
    // no call.
    for (const auto& [soil, key] : pendingGrids)
        for (unsigned int i = 0; i < project.spatialValues.count(); ++i)
            if (auto* grid = dynamic_cast<kfx::GridValues*>(project.spatialValues.at(i)))
                if (grid->functionKey() == key)
                    soil->setSpatialValues(grid);
    return result;
}

} // namespace in2d
