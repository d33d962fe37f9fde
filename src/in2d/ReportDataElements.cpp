// The engineered elements' results in the report: the end forces of every element (each piece of a
// boundary subdivided at nodes) for the report scenario, and the largest of each kind per material.

#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/ReportData.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "lo/Scenario.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"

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
} // namespace

void ReportData::writeEngineeredElementResults() {
    const int number = reportScenarioNumber();
    if (number < 1)
        return;
    struct Entry {
        const Zone* zone;
        const ZoneSoilNail* element;
    };
    std::vector<Entry> entries;
    for (Zone* zone : plane().planeZones())
        if (const ZoneSoilNail* element = zone ? zone->zoneSoilNail() : nullptr)
            entries.push_back({zone, element});
    if (entries.empty())
        return;
    // The pieces of one material in the order they follow one another along the first one's
    // direction (a sheet pile from its head to its toe), materials in the order first met.
    std::vector<const PhysicalDefinition*> materials;
    for (const Entry& entry : entries)
        if (std::find(materials.begin(), materials.end(), entry.zone->soilNailMaterial()) == materials.end())
            materials.push_back(entry.zone->soilNailMaterial());
    std::vector<Entry> ordered;
    for (const PhysicalDefinition* material : materials) {
        std::vector<Entry> group;
        for (const Entry& entry : entries)
            if (entry.zone->soilNailMaterial() == material)
                group.push_back(entry);
        const geometry::Point a = group.front().element->startPoint(), b = group.front().element->endPoint();
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const auto along = [&](const Entry& e) {
            const geometry::Point c = e.element->centre();
            return (c.x() - a.x()) * dx + (c.y() - a.y()) * dy;
        };
        std::stable_sort(group.begin(), group.end(),
                         [&](const Entry& l, const Entry& r) { return along(l) < along(r); });
        ordered.insert(ordered.end(), group.begin(), group.end());
    }
    entries = std::move(ordered);
    const int index = number - 1;
    const lo::Scenario* scenario = reportScenario();

    write(tr("Engineered Element Results"), sectionHeadingStyle);
    write(unitText("(%1; axial and shear forces in #F_L, moments in #BM_L, coordinates in #L; forces at the "
                   "start and at the end of each element, tension positive)")
              .arg(scenario ? scenario->name() : QString(), 0, QLatin1Char(' ')),
          unitNoteStyle);
    generator()->addLineBreak();

    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    setWidths(*table, {1, 1, 1, 1, 1, 1, 1});
    addTextRow(*table,
               {tr("Boundary ID"), tr("Material"), tr("Start Point (x, y)"), tr("End Point (x, y)"),
                tr("Axial Force (start / end)"), tr("Shear Force (start / end)"), tr("Moment (start / end)")},
               kfx::HeaderRow);
    const auto point = [](const geometry::Point& p) {
        return QStringLiteral("(%1, %2)").arg(quantity(p.x(), Length), quantity(p.y(), Length));
    };
    const auto pair = [](double a, double b, int unit) {
        return quantity(a, unit) + QStringLiteral(" / ") + quantity(b, unit);
    };
    const QString unavailable = QCoreApplication::translate("in2d::ZoneSoilNail", "Unavailable");
    std::vector<MaterialPeaks> peaks;
    for (const Entry& entry : entries) {
        const ZoneSoilNail::EndForces f = entry.element->endForces(index);
        const geometry::Point start = entry.element->startPoint(), end = entry.element->endPoint();
        const PhysicalDefinition* material = entry.zone->soilNailMaterial();
        const QString moment = (f.momentStartKnown ? quantity(f.momentStart, MomentPerLength) : unavailable) +
                               QStringLiteral(" / ") +
                               (f.momentEndKnown ? quantity(f.momentEnd, MomentPerLength) : unavailable);
        addTextRow(*table,
                   {entry.zone->idString().toQString(), material ? material->name() : QStringLiteral("-"),
                    point(start), point(end), pair(f.axialStart, f.axialEnd, ForcePerLength),
                    pair(f.shearStart, f.shearEnd, ForcePerLength), moment},
                   kfx::OrdinaryRow);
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
    generator()->addTable(table.get());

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
        const auto cell = [&point](const Largest& l, int unit, const QString& none) {
            return l.found ? quantity(l.value, unit) + QStringLiteral(" ") + point(l.at) : none;
        };
        addTextRow(*largest,
                   {p.material ? p.material->name() : QStringLiteral("-"),
                    cell(p.axial, ForcePerLength, QStringLiteral("-")),
                    cell(p.shear, ForcePerLength, QStringLiteral("-")),
                    cell(p.moment, MomentPerLength, unavailable)},
                   kfx::OrdinaryRow);
    }
    generator()->addTable(largest.get());
    generator()->addLineBreak();
}

} // namespace in2d
