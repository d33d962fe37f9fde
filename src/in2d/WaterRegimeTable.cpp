/*
 * Converts a project's water regime entries to delimited text and reads such text back into
 * entries and grids. Export walks the entry list inside a callback handed to the shared table
 * writer. Import goes through fixed stages: split the text, read the grid block, read the regime
 * rows against those grids, then either undo everything or link the grids. The undo relies on the
 * list counts taken before each kind of object is added, so those counts must stay ahead of the
 * reading steps.
 */
#include "in2d/WaterRegimeTable.h"

#include "eng/Project.h"
#include "in2d/MaterialTable.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfxcore/Exception.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ProvisionalParent.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

namespace in2d {

namespace {
QString waterRegimeTableTr(const char* text) {
    return QCoreApplication::translate("in2d::WaterRegimeTable", text);
}

// Collects the grids from index first to the end, skipping spatial values of other kinds. With
// first set to the count before an import, the result holds just what was appended since, and is
// empty if nothing was.
std::vector<kfx::GridValues*> gridsFrom(eng::Project& project, unsigned int first) {
    std::vector<kfx::GridValues*> grids;
    for (unsigned int i = first; i < project.spatialValues.count(); ++i)
        if (auto* grid = dynamic_cast<kfx::GridValues*>(project.spatialValues.at(i)))
            grids.push_back(grid);
    return grids;
}

// Linear search by function key: the first match wins when a number occurs twice, and null means
// no grid has it.
kfx::GridValues* gridNumbered(const std::vector<kfx::GridValues*>& grids, int number) {
    for (kfx::GridValues* grid : grids)
        if (grid->functionKey() == number)
            return grid;
    return nullptr;
}
} // namespace

QString WaterRegimeTable::exportText(eng::Project& project, const QString& versionText) {
    return csv::exportTable(project, versionText, [&project](kfx::KeyReorder& numbering) {
        QStringList lines;
        const WaterObject* previous = nullptr;
        auto& list = project.defaultPhysicalDefinitions();
        for (unsigned int i = 0; i < list.count(); ++i) {
            const auto* entry = dynamic_cast<WaterPhysicalDefinition*>(list.at(i));
            const WaterObject* regime = entry ? entry->waterObject() : nullptr;
            if (!regime)
                continue;
            // The flag asks for a header on the first regime and on each change of class: kinds A,
            // A, B, A get one before rows 1, 3 and 4. Entries without a regime leave previous
            // untouched. The same numbering object goes to every row, so grid references share one
            // sequence.
            lines << entry->csvRows(!previous || previous->classId() != regime->classId(), numbering);
            previous = regime;
        }
        return lines;
    });
}

WaterRegimeTable::Result WaterRegimeTable::importText(const QString& text, eng::Project& project) {
    Result result;
    std::vector<QStringList> rows;
    if (!csv::readRecords(text, rows, result.problems))
        return result;
    // Stays at rows.size() when there is no grid block, so the regime loop then runs to the end.
    // The search starts at 1 because the first record is neither a header nor a regime.
    std::size_t gridStart = rows.size();
    for (std::size_t line = 1; line < rows.size(); ++line)
        if (rows[line].front() == QLatin1String("Function Key")) {
            gridStart = line;
            break;
        }

    // The grids first, so that a grid regime's row can be compared with the grid it names.
    const unsigned int gridsBefore = project.spatialValues.count();
    if (gridStart < rows.size()) {
        try {
            kfx::GridValues::readCsvRows(project,
                                         std::vector<QStringList>(rows.begin() + gridStart, rows.end()));
        } catch (const kfx::Exception& e) {
            result.problems << QString::fromUtf8(e.message());
            return result;
        }
    }
    // Limited to this import's grids, so a row's number can't match a grid the project already
    // had.
    const std::vector<kfx::GridValues*> fileGrids = gridsFrom(project, gridsBefore);

    const unsigned int entriesBefore = project.defaultPhysicalDefinitions().count();
    QStringList header;
    int typeColumn = -1;
    std::vector<std::pair<WaterObjectSpatialFunction*, kfx::GridValues*>> pending;
    for (std::size_t line = 1; line < gridStart; ++line) {
        const QStringList& fields = rows[line];
        const QString where = waterRegimeTableTr("Line %1: ").arg(line + 1);
        if (fields.front().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            header = fields;
            // Forgets the previous block's column, so rows under a header without "Type" are
            // refused instead of being read with a stale index.
            typeColumn = -1;
            for (int i = 0; i < fields.size(); ++i)
                if (fields.at(i).compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
                    typeColumn = i;
            continue;
        }
        if (typeColumn < 0 || typeColumn >= fields.size()) {
            result.problems << where + waterRegimeTableTr(
                                           "a row without a header line naming its \"Type\" column.");
            continue;
        }
        const QString typeText = fields.at(typeColumn);
        // An "Unsaturated" row names no fields this reader takes (this program writes its own
        // unsaturated rows under their class): it is skipped, and the rest is read.
        if (typeText.trimmed().compare(waterRegimeTableTr("Unsaturated"), Qt::CaseInsensitive) == 0 ||
            typeText.trimmed().compare(QLatin1String("Unsaturated"), Qt::CaseInsensitive) == 0) {
            result.skipped << where + waterRegimeTableTr("the Unsaturated regime \"%1\" was skipped.")
                                          .arg(fields.front());
            continue;
        }
        const QString className = WaterObject::classForKindText(typeText);
        // An unknown kind gives an empty class name and a null object; the cast below turns that,
        // and any object that isn't a WaterObject, into the same error.
        std::unique_ptr<kfx::Object> made(className.isEmpty() ? nullptr
                                                              : kfx::Prototype::instance().create(className));
        auto* regime = dynamic_cast<WaterObject*>(made.get());
        if (!regime) {
            result.problems << where + waterRegimeTableTr("unknown water regime type \"%1\".").arg(typeText);
            continue;
        }
        auto* gridRegime = dynamic_cast<WaterObjectSpatialFunction*>(regime);
        kfx::GridValues* grid = nullptr;
        if (gridRegime && fields.size() > 3) {
            bool numbered = false;
            const int number = fields.at(3).trimmed().toInt(&numbered);
            // A fourth field that isn't a whole number is no error here: the row goes on without a
            // grid.
            if (numbered) {
                grid = gridNumbered(fileGrids, number);
                if (!grid) {
                    result.problems << where + waterRegimeTableTr(
                                                   "the row names grid %1, which the file does not hold.")
                                                   .arg(number);
                    continue;
                }
                gridRegime->setImportedGrid(grid);
            }
        }
        // The row is read for the project imported into, until the entry made of it takes the
        // regime in.
        kfx::setProvisionalParent(*regime, &project);
        try {
            const int outcome = regime->importCsvRow(fields, header);
            // On 0 no entry took the regime, so made destroys it at the end of this pass, as it
            // does after an exception. Ownership is released only once the call has succeeded.
            if (outcome != 0) {
                made.release(); // the new entry owns it
                ++result.added;
                if (gridRegime && grid)
                    pending.emplace_back(gridRegime, grid);
            }
        } catch (const kfx::Exception& e) {
            result.problems << where + QString::fromUtf8(e.message());
        }
    }

    // One refused line discards the good rows too; the loop ran on after each problem so that all
    // are reported together.
    if (!result.problems.isEmpty()) {
        // Nothing partial stays: the entries and grids added by this import are taken out again.
        csv::removeEntriesAfter(project, entriesBefore);
        for (kfx::GridValues* grid : fileGrids)
            grid->remove();
        result.added = 0;
        return result;
    }
    // Linking waits until the whole file is accepted, and must precede the users() test below,
    // which removes unreferenced grids.
    for (const auto& [regime, grid] : pending)
        regime->setGrid(grid);
    // Grids of rows that were present already are not kept.
    for (kfx::GridValues* grid : fileGrids)
        if (grid->users().empty())
            grid->remove();
    return result;
}

} // namespace in2d
