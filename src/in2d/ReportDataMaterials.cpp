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

namespace {
constexpr int noQuantity = -1;
constexpr int lengthQuantity = 0;
constexpr int unitWeightQuantity = 4;
constexpr int forcePerLengthQuantity = 7;
constexpr int pressureQuantity = 8;
constexpr int stressQuantity = 9;
constexpr int angleQuantity = 10;
constexpr int momentPerLengthQuantity = 13;

QString unitText(const char* text) {
    return kfx::Units::replaceTags(QCoreApplication::translate("QObject", text));
}

QString formatted(double value, int quantityId) {
    return kfx::Units::formatQuantity(value, quantityId, 1.0, 'g', 6);
}

void addPart(ReportTableCell* cell, const QString& text, int font = ReportTextPart::TextFont,
             int position = ReportTextPart::OnLine) {
    if (cell)
        cell->addTextPart(std::make_unique<ReportTextPart>(text, font, position));
}

void addOnce(std::vector<PhysicalDefinition*>& list, PhysicalDefinition* entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end())
        list.push_back(entry);
}
} // namespace

QString ReportData::unitWeightText(const PhysicalDefinition& entry) {
    const Material* material = entry.material();
    if (!material)
        return QString();
    return formatted(material->dryUnitWeight(), unitWeightQuantity) + QStringLiteral(" (") +
           formatted(material->saturatedUnitWeight(), unitWeightQuantity) + QLatin1Char(')');
}

void ReportData::writeMaterials() {
    write(tr("Materials"), sectionHeadingStyle);
    write(unitText(
              "(unit weights (weight densities) in #F_V, strengths in #P, angles in degrees, datum level in "
              "#L, undrained strength gradient in #P/#L)"),
          unitNoteStyle);
    generator()->addLineBreak();
    std::vector<PhysicalDefinition*> mohrCoulomb, cutoff, rigid, elements;
    for (kfx::Part* part : plane().parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone)
            continue;
        for (auto* container : {zone->physicalDefinitions(), zone->engineeredElements()}) {
            if (!container)
                continue;
            for (eng::PhysicalDefinition* definition : container->elements()) {
                auto* entry = dynamic_cast<PhysicalDefinition*>(definition);
                const Material* material = entry ? entry->material() : nullptr;
                if (!material)
                    continue;
                if (dynamic_cast<const MaterialMohrCoulomb*>(material))
                    addOnce(mohrCoulomb, entry);
                else if (dynamic_cast<const MaterialCutoff*>(material))
                    addOnce(cutoff, entry);
                else if (typeid(*material) == typeid(Material))
                    addOnce(rigid, entry);
                else if (dynamic_cast<const MaterialSoilNail*>(material))
                    addOnce(elements, entry);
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

void ReportData::writeMohrCoulombMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Mohr-Coulomb Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    for (const char* title : {"Key", "Name", "Unit Weight (Saturated Unit Weight)", "Drainage Behaviour"})
        addCell(*header, tr(title));
    ReportTableCell* drainedTitle = addCell(*header, QString());
    addPart(drainedTitle, QStringLiteral("c"));
    addPart(drainedTitle, QStringLiteral("'"));
    addPart(drainedTitle, QStringLiteral(" ("));
    addPart(drainedTitle, QStringLiteral("f"), ReportTextPart::SymbolFont);
    addPart(drainedTitle, QStringLiteral("'"));
    addPart(drainedTitle, QStringLiteral(")"));
    ReportTableCell* undrainedTitle = addCell(*header, QString());
    addPart(undrainedTitle, QStringLiteral("c"));
    addPart(undrainedTitle, QStringLiteral("u"), ReportTextPart::TextFont, ReportTextPart::Subscript);
    addPart(undrainedTitle, QStringLiteral(" (datum) (gradient) (grid)"));

    const lo::Scenario* scenario = reportScenario();
    const auto* planeScenario = dynamic_cast<const Scenario*>(scenario);
    TitledGrids grids;
    for (PhysicalDefinition* entry : entries) {
        const auto* material = dynamic_cast<const MaterialMohrCoulomb*>(entry->material());
        if (!material)
            continue;
        const int drainage = material->drainageBehaviour();
        const bool drained = drainage == 0 || (drainage == 1 && planeScenario && planeScenario->isLongTerm());
        const QString drainedStar = drained ? QStringLiteral("*") : QString();
        const QString undrainedStar = drained ? QString() : QStringLiteral("*");
        const auto* grid = dynamic_cast<const kfx::GridValues*>(material->spatialValues());
        const bool gridUsed = grid && grid->isEnabled();
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name());
        addCell(*row, unitWeightText(*entry));
        addCell(*row, material->drainageBehaviourText());
        addCell(*row,
                formatted(material->cPrime(), stressQuantity) + drainedStar + QStringLiteral(" (") +
                    formatted(std::atan(material->tanPhiPrime()) * 180.0 / std::numbers::pi, angleQuantity) +
                    drainedStar + QLatin1Char(')'));
        // The datum and gradient the analysis uses: a derived material's come from its source.
        addCell(*row, formatted(material->cu(), stressQuantity) + undrainedStar + QStringLiteral(" (") +
                          formatted(material->datumDepthForCohesion(), lengthQuantity) + undrainedStar +
                          QStringLiteral(") (") +
                          formatted(material->cohesionGradient(), unitWeightQuantity) + undrainedStar +
                          QStringLiteral(") (") +
                          (gridUsed ? QStringLiteral("True)") : QStringLiteral("-)")));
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
        writeGridTables(grids);
    }
    generator()->addLineBreak();
}

void ReportData::writeCutoffMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Cutoff Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("Key"));
    addCell(*header, tr("Name"), 2);
    addCell(*header, tr("Unit Weight (Saturated Unit Weight)"));
    for (const char* limit : {"t", "c"}) {
        ReportTableCell* cell = addCell(*header, QString());
        addPart(cell, QStringLiteral("s"), ReportTextPart::SymbolFont);
        addPart(cell, QString::fromLatin1(limit), ReportTextPart::TextFont, ReportTextPart::Subscript);
    }
    for (PhysicalDefinition* entry : entries) {
        const auto* material = dynamic_cast<const MaterialCutoff*>(entry->material());
        if (!material)
            continue;
        ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
        row->addCell(createSwatchCell(*entry));
        addCell(*row, entry->name(), 2);
        addCell(*row, unitWeightText(*entry));
        addCell(*row, formatted(material->limitingTensileStress(), pressureQuantity));
        addCell(*row, formatted(material->limitingCompressiveStress(), pressureQuantity));
    }
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

void ReportData::writeRigidMaterials(const std::vector<PhysicalDefinition*>& entries) {
    write(tr("Rigid Material(s)"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("Key"));
    addCell(*header, tr("Name"), 2);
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
        addCell(*row, formatted(material->slipFactor(), pressureQuantity) + QLatin1Char('(') +
                          formatted(material->slipFactorStressMultiplier(), noQuantity) + QLatin1Char(')'));
        addCell(*row, formatted(material->bearingFactor(), pressureQuantity) + QLatin1Char('(') +
                          formatted(material->bearingFactorStressMultiplier(), noQuantity) +
                          QLatin1Char(')'));
        addCell(*row, formatted(material->mp(), momentPerLengthQuantity));
        addCell(*row, formatted(material->tensileLimit(), forcePerLengthQuantity));
        addCell(*row, formatted(material->compLimit(), forcePerLengthQuantity));
        addCell(*row, material->isFailureBetweenVertices() ? tr("True") : tr("False"));
    }
    setWidths(*table, {1, 2, 1, 1, 1, 1, 1, 1});
    generator()->addTable(table.get());
    generator()->addLineBreak();
}

} // namespace in2d
