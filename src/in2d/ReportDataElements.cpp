// The engineered elements' results in the report: the end forces of every element (each piece of a
// boundary subdivided at nodes) for the report scenario, and the largest of each kind per material.

#include "in2d/ElementRuns.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/ReportData.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"
#include "kfx/shapes/Shape.h"
#include "lo/Scenario.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

namespace in2d {

using kfx::ReportTable;
using kfx::ReportTableRow;

namespace {
/// The largest magnitude of a kind over one material's elements and where it acts.
struct Largest {
    double value = 0.0;
    geometry::Point at;
    bool found = false;
    void take(double candidate, const geometry::Point& where) {
        if (!found || std::fabs(candidate) > std::fabs(value)) {
            value = candidate;
            at = where;
            found = true;
        }
    }
};

struct MaterialPeaks {
    const PhysicalDefinition* material = nullptr;
    Largest axial, shear, moment;
};

constexpr double unlimitedStrength = 1e30;

struct Entry {
    const Zone* zone;
    const ZoneSoilNail* element;
};

/// What the report says of one element made of pieces joined end to end.
struct ElementRunForces {
    geometry::Point start, end;
    Largest axial;
    /// The largest tension (0 when the element carries none) and the smallest rupture strength of
    /// its pieces.
    double tension = 0.0;
    double rupture = unlimitedStrength;
};

/// The run's outer ends (the first piece's end away from the second, the last piece's end away
/// from the one before), its largest axial force and its largest tension in the load case.
ElementRunForces runForces(const std::vector<Entry>& run, int loadCase) {
    ElementRunForces out;
    const auto distance = [](const geometry::Point& a, const geometry::Point& b) {
        return std::hypot(a.x() - b.x(), a.y() - b.y());
    };
    const ZoneSoilNail& first = *run.front().element;
    const ZoneSoilNail& last = *run.back().element;
    out.start = first.startPoint();
    out.end = last.endPoint();
    if (run.size() > 1) {
        const geometry::Point after = run[1].element->centre();
        const geometry::Point before = run[run.size() - 2].element->centre();
        if (distance(first.endPoint(), after) > distance(first.startPoint(), after))
            out.start = first.endPoint();
        if (distance(last.startPoint(), before) > distance(last.endPoint(), before))
            out.end = last.startPoint();
    }
    for (const Entry& entry : run) {
        const ZoneSoilNail::EndForces f = entry.element->endForces(loadCase);
        out.axial.take(f.axialStart, entry.element->startPoint());
        out.axial.take(f.axialEnd, entry.element->endPoint());
        out.tension = std::max({out.tension, f.axialStart, f.axialEnd});
        out.rupture = std::min(out.rupture, entry.element->tensileLimit());
    }
    return out;
}
} // namespace

void ReportData::writeEngineeredElementResults() {
    const int number = reportScenarioNumber();
    if (number < 1)
        return;
    std::vector<Entry> entries;
    for (Zone* zone : plane().planeZones())
        if (const ZoneSoilNail* element = zone ? zone->zoneSoilNail() : nullptr)
            entries.push_back({zone, element});
    if (entries.empty())
        return;
    // The pieces of one material run by run (the pieces of one nail, layer or pile joined end to
    // end, each run along its first piece's direction: a sheet pile from its head to its toe),
    // materials in the order first met.
    std::vector<const PhysicalDefinition*> materials;
    for (const Entry& entry : entries)
        if (std::find(materials.begin(), materials.end(), entry.zone->soilNailMaterial()) == materials.end())
            materials.push_back(entry.zone->soilNailMaterial());
    const double tolerance = 1e-6 * std::max(1.0, kfx::Shape::characteristicLength(&plane()));
    std::vector<std::vector<Entry>> runs;
    for (const PhysicalDefinition* material : materials) {
        std::vector<const ZoneSoilNail*> group;
        for (const Entry& entry : entries)
            if (entry.zone->soilNailMaterial() == material)
                group.push_back(entry.element);
        for (const std::vector<const ZoneSoilNail*>& run : elementRuns(group, tolerance)) {
            std::vector<Entry> pieces;
            for (const ZoneSoilNail* element : run)
                for (const Entry& entry : entries)
                    if (entry.element == element)
                        pieces.push_back(entry);
            runs.push_back(std::move(pieces));
        }
    }
    const int index = number - 1;
    const lo::Scenario* scenario = reportScenario();

    write(tr("Engineered Element Results"), sectionHeadingStyle);
    write(unitText("(%1; axial and shear forces in #F_L, moments in #BM_L, coordinates in #L; forces at the "
                   "start and at the end of each element, tension positive)")
              .arg(scenario ? scenario->name() : QString(), 0, QLatin1Char(' ')),
          unitNoteStyle);
    generator()->addLineBreak();

    const auto point = [](const geometry::Point& p) {
        return QStringLiteral("(%1, %2)").arg(quantity(p.x(), Length), quantity(p.y(), Length));
    };
    // Each table under a title of its own, apart from the one before: back to back, the three
    // read as one, and a reader could not tell where one ended.
    // One row per element (a nail, a reinforcement layer, a pile: its pieces joined end to end):
    // its largest axial force and how much of its rupture strength that tension takes, so that
    // which elements carry the load reads at a glance.
    {
        write(tr("Elements"), subHeadingStyle);
        std::unique_ptr<ReportTable> elements = newTable();
        if (!elements)
            return;
        setWidths(*elements, {1, 1, 1, 1, 1, 1, 1});
        addTextRow(*elements,
                   {tr("Element"), tr("Material"), tr("Start Point (x, y)"), tr("End Point (x, y)"),
                    tr("Largest Axial Force (at x, y)"), tr("Rupture Strength, R"),
                    tr("Largest Tension / R")},
                   kfx::HeaderRow);
        for (const std::vector<Entry>& run : runs) {
            const ElementRunForces forces = runForces(run, index);
            const PhysicalDefinition* material = run.front().zone->soilNailMaterial();
            const QString name = run.size() == 1 ? run.front().zone->idString().toQString()
                                                 : tr("%1 to %2")
                                                       .arg(run.front().zone->idString().toQString(),
                                                            run.back().zone->idString().toQString());
            const bool limited = forces.rupture < unlimitedStrength;
            addTextRow(
                *elements,
                {name, material ? material->name() : QStringLiteral("-"), point(forces.start),
                 point(forces.end),
                 quantity(forces.axial.value, ForcePerLength) + QStringLiteral(" ") + point(forces.axial.at),
                 limited ? quantity(forces.rupture, ForcePerLength) : QStringLiteral("-"),
                 limited && forces.rupture > 0.0
                     ? QString::number(std::round(100.0 * std::max(0.0, forces.tension) / forces.rupture)) +
                           QStringLiteral("%")
                     : QStringLiteral("-")},
                kfx::OrdinaryRow);
        }
        generator()->addTable(elements.get());
        generator()->addNewLine();
    }

    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    setWidths(*table, {1, 1, 1, 1, 1, 1, 1});
    addTextRow(*table,
               {tr("Boundary ID"), tr("Material"), tr("Start Point (x, y)"), tr("End Point (x, y)"),
                tr("Axial Force (start / end)"), tr("Shear Force (start / end)"), tr("Moment (start / end)")},
               kfx::HeaderRow);
    // The largest of each kind over the table: what is a billionth of it is round-off and reads 0
    // (a nail's shear of 1e-14 kN/m beside an axial force of 80).
    double axialLargest = 0.0, shearLargest = 0.0, momentLargest = 0.0;
    for (const std::vector<Entry>& run : runs)
        for (const Entry& entry : run) {
            const ZoneSoilNail::EndForces f = entry.element->endForces(index);
            axialLargest = std::max({axialLargest, std::fabs(f.axialStart), std::fabs(f.axialEnd)});
            shearLargest = std::max({shearLargest, std::fabs(f.shearStart), std::fabs(f.shearEnd)});
            if (f.momentStartKnown)
                momentLargest = std::max(momentLargest, std::fabs(f.momentStart));
            if (f.momentEndKnown)
                momentLargest = std::max(momentLargest, std::fabs(f.momentEnd));
        }
    // Axial and shear forces are of one kind: a shear that is a billionth of the axial forces is
    // round-off too.
    const double forceLargest = std::max(axialLargest, shearLargest);
    const auto value = [](double v, double largest, int unit) {
        return quantity(reportedValue(v, largest), unit);
    };
    // The start and the end value each on a line of its own: a narrow column broke a pair such as
    // "-0.0996573 / -0.199315" after the minus sign of the second, which then read as positive.
    const auto pair = [](const QString& start, const QString& end) {
        return QStringList{start + QStringLiteral(" /"), end};
    };
    const QString unavailable = QCoreApplication::translate("in2d::ZoneSoilNail", "Unavailable");
    std::vector<MaterialPeaks> peaks;
    for (const std::vector<Entry>& run : runs)
        for (const Entry& entry : run) {
            const ZoneSoilNail::EndForces f = entry.element->endForces(index);
            const geometry::Point start = entry.element->startPoint(), end = entry.element->endPoint();
            const PhysicalDefinition* material = entry.zone->soilNailMaterial();
            ReportTableRow* row = addRow(*table, kfx::OrdinaryRow);
            for (const QString& text :
                 {entry.zone->idString().toQString(), material ? material->name() : QStringLiteral("-"),
                  point(start), point(end)})
                addCell(*row, text);
            addCell(*row, pair(value(f.axialStart, forceLargest, ForcePerLength),
                               value(f.axialEnd, forceLargest, ForcePerLength)));
            addCell(*row, pair(value(f.shearStart, forceLargest, ForcePerLength),
                               value(f.shearEnd, forceLargest, ForcePerLength)));
            addCell(
                *row,
                pair(f.momentStartKnown ? value(f.momentStart, momentLargest, MomentPerLength) : unavailable,
                     f.momentEndKnown ? value(f.momentEnd, momentLargest, MomentPerLength) : unavailable));
            auto it = std::find_if(peaks.begin(), peaks.end(),
                                   [material](const MaterialPeaks& p) { return p.material == material; });
            if (it == peaks.end()) {
                peaks.push_back({material, {}, {}, {}});
                it = peaks.end() - 1;
            }
            it->axial.take(f.axialStart, start);
            it->axial.take(f.axialEnd, end);
            it->shear.take(f.shearStart, start);
            it->shear.take(f.shearEnd, end);
            if (f.momentStartKnown)
                it->moment.take(f.momentStart, start);
            if (f.momentEndKnown)
                it->moment.take(f.momentEnd, end);
        }
    write(tr("End Forces by Boundary"), subHeadingStyle);
    generator()->addTable(table.get());
    generator()->addNewLine();

    // The largest of each kind, where it acts: what a check of the element reads first.
    std::unique_ptr<ReportTable> largest = newTable();
    if (!largest)
        return;
    setWidths(*largest, {1, 1, 1, 1});
    addTextRow(*largest,
               {tr("Material"), tr("Largest Axial Force (at x, y)"), tr("Largest Shear Force (at x, y)"),
                tr("Largest Moment (at x, y)")},
               kfx::HeaderRow);
    for (const MaterialPeaks& p : peaks) {
        const auto cell = [&point, &value](const Largest& l, double reference, int unit,
                                           const QString& none) {
            return l.found ? value(l.value, reference, unit) + QStringLiteral(" ") + point(l.at) : none;
        };
        addTextRow(*largest,
                   {p.material ? p.material->name() : QStringLiteral("-"),
                    cell(p.axial, forceLargest, ForcePerLength, QStringLiteral("-")),
                    cell(p.shear, forceLargest, ForcePerLength, QStringLiteral("-")),
                    cell(p.moment, momentLargest, MomentPerLength, unavailable)},
                   kfx::OrdinaryRow);
    }
    write(tr("Largest Forces by Material"), subHeadingStyle);
    generator()->addTable(largest.get());
    generator()->addLineBreak();
}

} // namespace in2d
