/*
 * Writes the report's materials section: the definitions assigned to the plane's zones are sorted
 * by material class into four lists, and each list that is not empty gets a table of its own.
 * writeMaterials does the sorting and hands each list to one writer, which casts the entries back
 * to their class where it needs that class's properties. The report scenario matters only for the
 * Mohr-Coulomb table, where it decides which strengths are starred as used. Spatial grids met
 * while that table is filled are gathered and written after it.
 */
#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/ReportData.h"
#include "in2d/Scenario.h"
#include "in2d/Zone.h"
#include "kfx/model/GridValues.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"
#include "kfx/units/Units.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace in2d {

using kfx::ReportTable;
using kfx::ReportTableCell;
using kfx::ReportTableRow;
using kfx::ReportTextPart;

// Gives the dry unit weight followed by the saturated one in brackets, so 18 dry and 20 saturated
// read "18 (20)". An entry without a material gives an empty string, which leaves its cell blank.
QString ReportData::unitWeightText(const PhysicalDefinition& entry) {
    const Material* material = entry.material();
    if (!material)
        return QString();
    return quantity(material->dryUnitWeight(), UnitWeight) + QStringLiteral(" (") +
           quantity(material->saturatedUnitWeight(), UnitWeight) + QLatin1Char(')');
}

// Gathers the entries first and writes afterwards, so that the tables come out in a fixed order
// whatever the order of the zones. The heading and the unit note are written even when no material
// is found.
void ReportData::writeMaterials() {
    write(tr("Materials"), sectionHeadingStyle);
    write(unitText(
              "(unit weights (weight densities) in #F_V, strengths in #P, angles in degrees, datum level in "
              "#L, undrained strength gradient in #P/#L)"),
          unitNoteStyle);
    generator()->addLineBreak();
    std::vector<PhysicalDefinition*> mohrCoulomb, cutoff, rigid, elements;
    // The plane's parts can be of other kinds than zones; the cast passes over those.
    for (kfx::Part* part : plane().parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone)
            continue;
        // A zone keeps its ordinary definitions and its engineered elements in two containers,
        // either of which may be null. Both go through the same sorting, so the material's class
        // decides the table, not the container it came from.
        for (auto* container : {zone->physicalDefinitions(), zone->engineeredElements()}) {
            if (!container)
                continue;
            for (eng::PhysicalDefinition* definition : container->elements()) {
                // The containers hand out the eng base type, while the writers need this
                // namespace's own class. An entry that fails the cast gets a null material and is
                // skipped with those that have none.
                auto* entry = dynamic_cast<PhysicalDefinition*>(definition);
                const Material* material = entry ? entry->material() : nullptr;
                if (!material)
                    continue;
                // The rigid test compares the exact type: a dynamic_cast to Material would succeed
                // for every material and take the soil nails tested after it. A class that matches
                // none of the four tests gets no row. One definition can be met through several
                // zones, hence appendOnce instead of a plain append.
                if (dynamic_cast<const MaterialMohrCoulomb*>(material))
                    appendOnce(mohrCoulomb, entry);
                else if (dynamic_cast<const MaterialCutoff*>(material))
                    appendOnce(cutoff, entry);
                else if (typeid(*material) == typeid(Material))
                    appendOnce(rigid, entry);
                else if (dynamic_cast<const MaterialSoilNail*>(material))
                    appendOnce(elements, entry);
            }
        }
    }
    if (!mohrCoulomb.empty())
        writeMohrCoulombMaterials(mohrCoulomb);
    if (!cutoff.empty())
        writeCutoffMaterials(cutoff);
    if (!rigid.empty())
        writeRigidMaterials(rigid);
    if (!elements.empty())
        writeEngineeredElementMaterials(elements);
}

// Each row shows both the drained and the undrained strengths and stars the set that the report
// scenario uses. Without a table the method stops after its heading, and writeMaterials goes on to
// the next kind.
void ReportData::writeMohrCoulombMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Mohr-Coulomb Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    for (const char* title : {"Key", "Name", "Unit Weight (Saturated Unit Weight)", "Drainage Behaviour"})
        addCell(*header, tr(title));
    const int text = ReportTextPart::TextFont, symbol = ReportTextPart::SymbolFont;
    const int onLine = ReportTextPart::OnLine, below = ReportTextPart::Subscript;
    addParts(addCell(*header, QString()), {{QStringLiteral("c"), text, onLine},
                                           {QStringLiteral("'"), text, onLine},
                                           {QStringLiteral(" ("), text, onLine},
                                           {QStringLiteral("f"), symbol, onLine},
                                           {QStringLiteral("'"), text, onLine},
                                           {QStringLiteral(")"), text, onLine}});
    // The brackets name the order of the values in the cells below. The gradient is formatted
    // there as a unit weight, because a stress per length has the same dimension as a weight per
    // volume: 1 kPa/m is 1 kN/m3.
    addParts(addCell(*header, QString()), {{QStringLiteral("c"), text, onLine},
                                           {QStringLiteral("u"), text, below},
                                           {QStringLiteral(" (datum) (gradient) (grid)"), text, onLine}});

    const lo::Scenario* scenario = reportScenario();
    // Only the in2d Scenario is asked whether it is long term. For another kind, or none, the
    // pointer is null and behaviour 1 counts as undrained below.
    const auto* planeScenario = dynamic_cast<const Scenario*>(scenario);
    TitledGrids grids;
    for (PhysicalDefinition* entry : entries) {
        const auto* material = dynamic_cast<const MaterialMohrCoulomb*>(entry->material());
        if (!material)
            continue;
        const int drainage = material->drainageBehaviour();
        // Behaviour 0 is drained in any scenario, and 1 follows the scenario: in a long-term one
        // the stars go to c' and the friction angle, otherwise to cu, its datum and its gradient.
        // Other values count as undrained. Exactly one of the two star strings is filled.
        const bool drained = drainage == 0 || (drainage == 1 && planeScenario && planeScenario->isLongTerm());
        const QString drainedStar = drained ? QStringLiteral("*") : QString();
        const QString undrainedStar = drained ? QString() : QStringLiteral("*");
        const auto* grid = dynamic_cast<const kfx::GridValues*>(material->spatialValues());
        // A grid that is present but switched off counts as no grid. Since this flag implies a
        // grid that is not null, it also guards the pointer passed to addGridTitle.
        const bool gridUsed = grid && grid->isEnabled();
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name());
        addCell(*row, unitWeightText(*entry));
        addCell(*row, material->drainageBehaviourText());
        // A strength the material never uses (the undrained one of an always-drained soil, the
        // drained one of an always-undrained soil) reads "-": its stored value is no property of it.
        const QString unused = QStringLiteral("-");
        // The material holds the tangent of the friction angle, so it is turned back into degrees:
        // a tangent of 0.577 gives 0.5236 rad, shown as 30.
        addCell(*row,
                drainage == MaterialMohrCoulomb::AlwaysUndrained
                    ? unused
                    : quantity(material->cPrime(), Stress) + drainedStar + QStringLiteral(" (") +
                          quantity(std::atan(material->tanPhiPrime()) * 180.0 / std::numbers::pi, Angle) +
                          drainedStar + QLatin1Char(')'));
        // The datum and gradient the analysis uses: a derived material's come from its source.
        addCell(*row, drainage == MaterialMohrCoulomb::AlwaysDrained
                          ? unused + (gridUsed ? QStringLiteral(" (grid: True)") : QString())
                          : quantity(material->cu(), Stress) + undrainedStar + QStringLiteral(" (") +
                                quantity(material->datumDepthForCohesion(), Length) + undrainedStar +
                                QStringLiteral(") (") + quantity(material->cohesionGradient(), UnitWeight) +
                                undrainedStar + QStringLiteral(") (") +
                                (gridUsed ? QStringLiteral("True)") : QStringLiteral("-)")));
        // Only noted here, as the strength table is still being filled; the grids are written once
        // it has gone to the generator.
        if (gridUsed)
            addGridTitle(grids, grid, entry->name());
    }
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    write(tr("*Property used in %1 (described in this report).").arg(scenario ? scenario->name() : QString()),
          blackNoteStyle);
    if (!grids.empty()) {
        write(tr("Grid(s)"), sectionHeadingStyle);
        write(unitText("Units: None (multiplier on cu and c', x/y in #L)"), unitNoteStyle);
        writeGridTables(grids, NoUnit);
    }
    generator()->addLineBreak();
}

// Lists the two limiting stresses of each cutoff material beside its unit weights.
void ReportData::writeCutoffMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Cutoff Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("Key"));
    // The name takes two columns, here and in the rows, so that the cells add up to the six equal
    // widths set below: 1 + 2 + 1 + 1 + 1.
    addCell(*header, tr("Name"), 2);
    addCell(*header, tr("Unit Weight (Saturated Unit Weight)"));
    // The tensile limit comes first and the compressive one second; the rows add their values in
    // the same order.
    for (const char* limit : {"t", "c"})
        addParts(addCell(*header, QString()),
                 {{QStringLiteral("s"), ReportTextPart::SymbolFont, ReportTextPart::OnLine},
                  {QString::fromLatin1(limit), ReportTextPart::TextFont, ReportTextPart::Subscript}});
    for (PhysicalDefinition* entry : entries) {
        const auto* material = dynamic_cast<const MaterialCutoff*>(entry->material());
        if (!material)
            continue;
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name(), 2);
        addCell(*row, unitWeightText(*entry));
        addCell(*row, quantity(material->limitingTensileStress(), Pressure));
        addCell(*row, quantity(material->limitingCompressiveStress(), Pressure));
    }
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

// The entries are used without a cast, since the columns need only what every definition and its
// material offer.
void ReportData::writeRigidMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Rigid Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("Key"));
    addCell(*header, tr("Name"), 2);
    // With just three cells, the wide spans make up the six columns: 1 + 2 + 3.
    addCell(*header, tr("Unit Weight (Saturated Unit Weight)"), 3);
    for (PhysicalDefinition* entry : entries) {
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name(), 2);
        addCell(*row, unitWeightText(*entry), 3);
    }
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

// Writes one row per soil-nail material, with its cells in the order of the eight titles; a new
// column needs a title, a cell and a width.
void ReportData::writeEngineeredElementMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Engineered Element Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    addTextRow(*table,
               {tr("Key"), tr("Name"), tr("Pullout Factors: Tc (Tq)"), tr("Lateral Factors: Nc (Nq)"),
                tr("Mp"), tr("Rupture Strength"), tr("Compression Strength"), tr("Subdivide at Nodes?")},
               kfx::HeaderRow);
    for (PhysicalDefinition* entry : entries) {
        const auto* material = dynamic_cast<const MaterialSoilNail*>(entry->material());
        if (!material)
            continue;
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name());
        // The first number is a pressure and the bracketed one a plain multiplier on stress, so 5
        // with 0.8 reads "5(0.8)". The lateral factors follow the same pattern.
        addCell(*row, quantity(material->slipFactor(), Pressure) + QLatin1Char('(') +
                          quantity(material->slipFactorStressMultiplier(), NoUnit) + QLatin1Char(')'));
        addCell(*row, quantity(material->bearingFactor(), Pressure) + QLatin1Char('(') +
                          quantity(material->bearingFactorStressMultiplier(), NoUnit) + QLatin1Char(')'));
        addCell(*row, quantity(material->mp(), MomentPerLength));
        addCell(*row, quantity(material->tensileLimit(), ForcePerLength));
        addCell(*row, quantity(material->compLimit(), ForcePerLength));
        addCell(*row, material->isFailureBetweenVertices() ? tr("True") : tr("False"));
    }
    // Eight widths for the eight cells of each row, with the name twice as wide as the others.
    setWidths(*table, {1, 2, 1, 1, 1, 1, 1, 1});
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

} // namespace in2d
