/*
 * Writes the water sections of a report: the water table's vertices, the ru coefficient and the
 * water regimes found in the zones of the plane model. Each section writes its heading, fills a
 * table row by row and hands it to the generator. writeWaterRegimes walks the zones once, sorts
 * their entries by the class of the water object into five lists and passes the non-empty ones on.
 * Four of the lists go through writeRegimeTable with a callback that supplies the values; the
 * grids build a wider table themselves, which the tables of grid values follow.
 */
#include "in2d/Project.h"
#include "in2d/ReportData.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPotential.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterObjectUnsaturated.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "kfx/model/GridValues.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"
#include "kfx/shapes/Point.h"
#include "kfx/units/Units.h"
#include "kfxcore/String.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace in2d {

using kfx::ReportTable;
using kfx::ReportTableCell;
using kfx::ReportTableRow;
using kfx::ReportTextPart;

namespace {
// Null covers two cases, a definition that is not a water definition and a water definition
// without an object, so callers test one pointer for both.
const WaterObject* regimeOf(const eng::PhysicalDefinition& entry) {
    const auto* water = dynamic_cast<const WaterPhysicalDefinition*>(&entry);
    return water ? water->waterObject() : nullptr;
}

// dynamic_cast passes a null pointer through, so the null from regimeOf needs no test here. An
// object of a class derived from Regime matches as well.
template <class Regime> const Regime* regimeAs(const eng::PhysicalDefinition& entry) {
    return dynamic_cast<const Regime*>(regimeOf(entry));
}
} // namespace

void ReportData::writeWaterTable() {
    write(tr("Water Table"), sectionHeadingStyle);
    write(unitText("(all distances in #L)"), unitNoteStyle);
    generator()->addLineBreak();
    std::unique_ptr<ReportTable> table = newTable();
    // The heading and the unit note are already written at this point, so without a table the
    // section consists of those alone.
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    // The 2 and 4 recur in the row of values and add up to the 6 given to setEqualWidths, so the
    // two rows and that call have to change together.
    addCell(*header, tr("Water Table Status"), 2);
    addCell(*header, tr("Vertices (x, y)"), 4);
    QStringList points;
    if (const WaterPressureTable* water = plane().waterTable())
        for (const kfx::Point* point : water->userPoints())
            if (point)
                points << QStringLiteral(" (") + quantity(point->x(), Length) + kfx::listSeparator() +
                              QLatin1Char(' ') + quantity(point->y(), Length) + QLatin1Char(')');
    // Reached with no points when there is no water table, when it has no user points or when they
    // are all null. The row is written in each case, so the status is reported even without
    // vertices.
    if (points.isEmpty())
        points << tr("(No water table points defined)");
    ReportTableRow* values = addRow(*table, kfx::OrdinaryRow);
    addCell(*values, plane().waterActiveText(), 2);
    addCell(*values, points, 4);
    setEqualWidths(*table, 6);
    // The generator gets a plain pointer while the unique_ptr keeps the table, which is destroyed
    // when this method returns.
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

void ReportData::writeRuCoefficient() {
    // When the coefficient is off the whole section is left out, heading included, unlike the
    // water table section, which reports its absence.
    if (!plane().useRuCoefficient())
        return;
    const QString ru = QStringLiteral("ru");
    write(QStringLiteral("%1 Coefficient").arg(ru), sectionHeadingStyle);
    write(unitText("(unit weight (weight density) in #F_V)"), unitNoteStyle);
    generator()->addLineBreak();
    write(unitText("The ru Reference Surface is defined by the water table."), unitNoteStyle);
    generator()->addLineBreak();
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    addTextRow(
        *table,
        {tr("Use %1 Coefficient").arg(ru), tr("Average Fill Unit Weight "), tr("%1 Coefficient").arg(ru)},
        kfx::HeaderRow);
    // "Enabled" can be a fixed text because the method has already returned when the coefficient
    // is not in use. The three texts match the header's by position.
    addTextRow(
        *table,
        {tr("Enabled"), quantity(plane().ruAverageUnitWeight(), UnitWeight), quantity(plane().ru(), -1)},
        kfx::OrdinaryRow);
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

// The regimes' potentials, heights and pressures, and the positions and values of their grids, are
// shown in the units the notes name, the user's: they were shown as stored (m, kPa) under notes
// that named feet and pounds.
void ReportData::writeWaterRegimes() {
    write(tr("Water Regimes"), sectionHeadingStyle);
    write(unitText("(potentials in #L, pressures in #P)"), unitNoteStyle);
    generator()->addLineBreak();
    // The lists borrow the zones' pointers. They are filled completely before any table is
    // written, since entries of one regime may be spread over several zones.
    std::vector<eng::PhysicalDefinition*> potential, pressure, unsaturated, grid, aquiclude;
    for (kfx::Part* part : plane().parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone || !zone->physicalDefinitions())
            continue;
        for (eng::PhysicalDefinition* entry : zone->physicalDefinitions()->elements()) {
            if (!entry)
                continue;
            // The first match wins, so an entry goes into one list at most. An entry with no water
            // object, or with one of another class, goes into none and does not appear in this
            // section.
            if (regimeAs<WaterObjectConstantPotential>(*entry))
                appendOnce(potential, entry);
            else if (regimeAs<WaterObjectConstantPressure>(*entry))
                appendOnce(pressure, entry);
            else if (regimeAs<WaterObjectUnsaturated>(*entry))
                appendOnce(unsaturated, entry);
            else if (regimeAs<WaterObjectSpatialFunction>(*entry))
                appendOnce(grid, entry);
            else if (regimeAs<WaterObjectAquiclude>(*entry))
                appendOnce(aquiclude, entry);
        }
    }
    // The tables follow this order, not the order of the tests above: unsaturated regimes come
    // before constant pressures.
    if (!potential.empty())
        writeConstantPotentialRegimes(potential);
    if (!unsaturated.empty())
        writeUnsaturatedRegimes(unsaturated);
    if (!pressure.empty())
        writeConstantPressureRegimes(pressure);
    if (!grid.empty())
        writeInterpolatedGridRegimes(grid);
    if (!aquiclude.empty())
        writeAquicludes(aquiclude);
    if (potential.empty() && unsaturated.empty() && pressure.empty() && grid.empty() && aquiclude.empty())
        write(tr("(No water regime defined)"), unitNoteStyle);
}

// The callback appends an entry's texts in the order of the columns argument and returns false to
// leave the entry out. Nothing compares the number of texts with the number of columns, so each
// caller keeps the two equal.
void ReportData::writeRegimeTable(
    const QString& heading, const QStringList& columns, const std::vector<eng::PhysicalDefinition*>& entries,
    const std::function<bool(const eng::PhysicalDefinition&, QStringList&)>& values) {
    write(heading, sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    // Key and Name come first in every regime table; the constant pressure table, for example,
    // gets Key, Name and Pressure.
    addTextRow(*table, QStringList{tr("Key"), tr("Name")} + columns, kfx::HeaderRow);
    for (eng::PhysicalDefinition* entry : entries) {
        QStringList texts;
        // Asked before the row is added, so a skipped entry leaves no empty row. The list of texts
        // is new for each entry, so nothing is carried over from the one before.
        if (!values(*entry, texts))
            continue;
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name());
        for (const QString& text : texts)
            addCell(*row, text);
    }
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

void ReportData::writeConstantPotentialRegimes(const std::vector<eng::PhysicalDefinition*>& entries) {
    // The lambda captures nothing, so it can use only static or free functions; making quantity or
    // number depend on the report object would need a capture here and in the two methods below.
    writeRegimeTable(tr("Constant Potential Regime(s)"), {tr("Potential"), tr("Factor on Unit Weight")},
                     entries, [](const eng::PhysicalDefinition& entry, QStringList& texts) {
                         // The list already holds entries of this regime when it comes from
                         // writeWaterRegimes; the test keeps any other entry from being
                         // dereferenced as one.
                         const auto* regime = regimeAs<WaterObjectConstantPotential>(entry);
                         if (regime)
                             texts << quantity(regime->potential(), Length) << number(regime->gammaWFactor());
                         return regime != nullptr;
                     });
}

void ReportData::writeConstantPressureRegimes(const std::vector<eng::PhysicalDefinition*>& entries) {
    writeRegimeTable(tr("Constant Pressure Regime(s)"), {tr("Pressure")}, entries,
                     [](const eng::PhysicalDefinition& entry, QStringList& texts) {
                         const auto* regime = regimeAs<WaterObjectConstantPressure>(entry);
                         if (regime)
                             texts << quantity(regime->constantPressure(), Pressure);
                         return regime != nullptr;
                     });
}

void ReportData::writeUnsaturatedRegimes(const std::vector<eng::PhysicalDefinition*>& entries) {
    writeRegimeTable(tr("Unsaturated Regime(s)"),
                     {tr("Water Table Height"), tr("Factor on Unit Weight"), tr("a Factor")}, entries,
                     [](const eng::PhysicalDefinition& entry, QStringList& texts) {
                         const auto* regime = regimeAs<WaterObjectUnsaturated>(entry);
                         if (regime)
                             texts << quantity(regime->waterTableHeight(), Length)
                                   << number(regime->gammaWFactor()) << number(regime->aFactor());
                         return regime != nullptr;
                     });
}

void ReportData::writeAquicludes(const std::vector<eng::PhysicalDefinition*>& entries) {
    // An aquiclude has no values to show, so the extra columns are empty and the callback only
    // confirms the class, leaving the list of texts alone.
    writeRegimeTable(tr("Aquiclude(s)"), {}, entries, [](const eng::PhysicalDefinition& entry, QStringList&) {
        return regimeAs<WaterObjectAquiclude>(entry) != nullptr;
    });
}

// Does not use writeRegimeTable, because three things differ: header cells with a subscript, a row
// of dashes for a missing grid, and grids collected on the way for the tables that follow.
void ReportData::writeInterpolatedGridRegimes(const std::vector<eng::PhysicalDefinition*>& entries) {
    write(tr("Interpolated Grid(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("Key"));
    addCell(*header, tr("Name"));
    for (const char* axis : {"Origin (Top Left) x", "Origin (Top Left) y"}) {
        // The cell starts empty and gets its text in three parts, since only the O is a subscript.
        // The unit tag is replaced separately, as the parts are not passed through unitText.
        addParts(addCell(*header, QString()),
                 {{tr(axis), ReportTextPart::TextFont, ReportTextPart::OnLine},
                  {QStringLiteral("O "), ReportTextPart::TextFont, ReportTextPart::Subscript},
                  {kfx::Units::replaceTags(tr("(#L)")), ReportTextPart::TextFont, ReportTextPart::OnLine}});
    }
    addCell(*header, kfx::Units::replaceTags(tr("Spacing dx (#L)")));
    addCell(*header, kfx::Units::replaceTags(tr("Spacing dy (#L)")));
    addCell(*header, tr("No. of x-divisions"));
    addCell(*header, tr("No. of y-divisions"));
    const QLocale locale;
    TitledGrids grids;
    for (eng::PhysicalDefinition* entry : entries) {
        const auto* regime = regimeAs<WaterObjectSpatialFunction>(*entry);
        if (!regime)
            continue;
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name());
        // Null both when the regime has no spatial values and when they are of a class other than
        // a grid. The six dashes then stand for the columns after Key and Name, so a new column
        // changes that count too.
        const auto* grid = dynamic_cast<const kfx::GridValues*>(regime->spatialValues());
        if (!grid) {
            // A regime without its grid shows dashes and adds no table of values.
            for (int i = 0; i < 6; ++i)
                addCell(*row, QStringLiteral("-"));
            continue;
        }
        // The order is that of the header: origin x, origin y, dx, dy.
        for (const double value : {grid->xOrigin(), grid->yOrigin(), grid->dx(), grid->dy()})
            addCell(*row, quantity(value, Length));
        // The divisions are counts, so they are formatted by the locale alone and get no unit
        // conversion.
        addCell(*row, locale.toString(grid->nx()));
        addCell(*row, locale.toString(grid->ny()));
        addGridTitle(grids, grid, entry->name());
    }
    // One entry for each of the eight header cells; the 2 belongs to Name.
    setWidths(*table, {1, 2, 1, 1, 1, 1, 1, 1});
    generator()->addTable(table.get());
    // If no regime has a grid, the list is empty and neither the heading nor the unit note
    // appears. The values are pressures, while the positions x and y are lengths.
    if (!grids.empty()) {
        write(tr("Grid(s)"), sectionHeadingStyle);
        write(unitText("Units: #P (x/y in #L)"), unitNoteStyle);
        writeGridTables(grids, Pressure);
    }
    generator()->addLineBreak();
}

} // namespace in2d
