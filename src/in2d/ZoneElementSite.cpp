/*
 * Answers an engineered element's questions about the zone it sits in, and passes a few display
 * settings back to that zone. Nothing is stored between calls: geometry, materials and connections
 * are read afresh from the zone, and neighbouring data comes from walking the parts of its solved
 * project. Where a line, project or material is absent, the queries fall back to an empty list, a
 * null pointer or a default value instead of throwing. The pointers handed out still belong to the
 * zones and materials they came from.
 */
#include "in2d/ZoneElementSite.h"

#include "eng/Project.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/SlipLine.h"
#include "in2d/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Connection.h"
#include "mpl/Variable.h"
#include "ult/Project.h"

namespace in2d {

namespace {
// Returns a line only when both end points exist, so callers may dereference them after a single
// null test.
const kfx::Line* lineOf(const Zone& zone) {
    const auto* line = dynamic_cast<const kfx::Line*>(zone.firstShape());
    return line && line->firstPoint() && line->lastPoint() ? line : nullptr;
}

// A null entry is allowed, since dynamic_cast of a null pointer gives null.
const MaterialSoilNail* elementMaterial(const eng::PhysicalDefinition* entry) {
    const auto* plane = dynamic_cast<const PhysicalDefinition*>(entry);
    return plane ? dynamic_cast<const MaterialSoilNail*>(plane->material()) : nullptr;
}

/// The parts of the project the element's zone is solved in.
std::vector<kfx::Part*> projectParts(const Zone& zone) {
    const ult::Project* project = zone.solvedProject();
    return project ? project->parts.elements() : std::vector<kfx::Part*>();
}

// Appends without clearing the output, which lets solidConnections gather several zones into one
// list. Connections of other kinds are passed over.
void appendSlipLines(const lo::Zone& zone, std::vector<MaterialSlipLine*>& out) {
    for (const auto& c : zone.connections())
        if (auto* line = dynamic_cast<MaterialSlipLine*>(c.get()))
            out.push_back(line);
}
} // namespace

geometry::Point ZoneElementSite::startPoint() const {
    const kfx::Line* line = lineOf(zone_);
    return line ? geometry::Point(*line->firstPoint()) : geometry::Point();
}

geometry::Point ZoneElementSite::endPoint() const {
    const kfx::Line* line = lineOf(zone_);
    return line ? geometry::Point(*line->lastPoint()) : geometry::Point();
}

bool ZoneElementSite::isStraight() const {
    return zone_.is1D() && dynamic_cast<const kfx::StraightLine*>(zone_.firstShape());
}

std::vector<MaterialSlipLine*> ZoneElementSite::connections() const {
    std::vector<MaterialSlipLine*> lines;
    appendSlipLines(zone_, lines);
    return lines;
}

MaterialSoilNail* ZoneElementSite::soilNailMaterial() const {
    const PhysicalDefinition* entry = zone_.soilNailMaterial();
    return entry ? dynamic_cast<MaterialSoilNail*>(entry->material()) : nullptr;
}

// One non-zero multiplier on any entry is enough; entries without a soil nail material are
// ignored.
bool ZoneElementSite::hasStressMultipliers() const {
    for (const eng::PhysicalDefinition* entry : zone_.entries())
        if (const MaterialSoilNail* m = elementMaterial(entry))
            if (m->slipFactorStressMultiplier() != 0.0 || m->bearingFactorStressMultiplier() != 0.0)
                return true;
    return false;
}

void ZoneElementSite::midPointStresses(double& total, double& pore, double& effective) const {
    zone_.midPointStresses(total, pore, effective);
}

// Covers all solids of the project, not just those touching the element. Repeats are not removed.
std::vector<MaterialSlipLine*> ZoneElementSite::solidConnections() const {
    std::vector<MaterialSlipLine*> lines;
    for (kfx::Part* part : projectParts(zone_))
        if (auto* zone = dynamic_cast<const lo::Zone*>(part); zone && zone->is2D())
            appendSlipLines(*zone, lines);
    return lines;
}

// Mind the order: the zone fills in left then right, but the pair holds right first and left
// second. A side that is not filled in stays null.
std::pair<const eng::Zone*, const eng::Zone*> ZoneElementSite::adjacentSolids() const {
    Zone* left = nullptr;
    Zone* right = nullptr;
    zone_.adjacentSolidsOfEngineeredElement(left, right);
    return {right, left};
}

// A null entry gives an empty name instead of being skipped, so positions here match those in the
// zone's entries.
std::vector<QString> ZoneElementSite::materialEntryNames() const {
    std::vector<QString> names;
    for (const eng::PhysicalDefinition* entry : zone_.entries())
        names.push_back(entry ? entry->name() : QString());
    return names;
}

int ZoneElementSite::soilNailEntryIndex() const {
    // Stays -1 unless the zone supplies an index, so test for a negative result before using it.
    int index = -1;
    zone_.hasEngineeredElement(index);
    return index;
}

// Looks for the vertex zone at the chosen end and returns the values of its two joint variables.
// The first match wins. With no line or no matching vertex the result is (0, 0), which cannot be
// told from a joint that did not move.
std::pair<double, double> ZoneElementSite::jointDisplacement(bool atEnd) const {
    const kfx::Line* line = lineOf(zone_);
    if (!line)
        return {0.0, 0.0};
    const kfx::Point* end = atEnd ? line->lastPoint() : line->firstPoint();
    for (kfx::Part* part : projectParts(zone_)) {
        const auto* vertex = dynamic_cast<const Zone*>(part);
        if (!vertex || !vertex->is0D() || !vertex->jointX() || !vertex->jointY())
            continue;
        const auto* at = dynamic_cast<const geometry::Point*>(vertex->firstShape());
        // Either the same point object or equal coordinates will do, since the vertex may hold its
        // own point.
        if (at && (at == end || *at == *end))
            return {vertex->jointX()->value(), vertex->jointY()->value()};
    }
    return {0.0, 0.0};
}

// ---- the display's side ----

int ZoneElementSite::diagramType(bool onClick) const {
    return onClick ? zone_.diagramAfterClick() : zone_.diagramAfterSolve();
}

void ZoneElementSite::setShownDiagramType(int type) { zone_.setDiagram(type); }

ElementDiagramMaxima ZoneElementSite::diagramMaxima() const {
    const auto* plane = zone_.owningProjectAs<Project>();
    return plane ? plane->elementDiagramMaxima() : ElementDiagramMaxima();
}

std::vector<kfx::Color*> ZoneElementSite::lineColours() const {
    const auto* line = dynamic_cast<const kfx::Shape*>(zone_.firstShape());
    if (!line || line->numColors(0) == 0)
        return {};
    return std::vector<kfx::Color*>(line->colorsBegin(0), line->colorsEnd(0));
}

// An element without a soil nail material counts as allowing failure between vertices.
bool ZoneElementSite::failureBetweenVertices() const {
    const MaterialSoilNail* material = soilNailMaterial();
    return !material || material->isFailureBetweenVertices();
}

const SolveContext& ZoneElementSite::solveContext() const { return zone_.solveContext(); }

kfx::ProjectContext* ZoneElementSite::project() const { return zone_.owningProject(); }

// Elements match when they share the same material object; equal values in two separate materials
// do not count. The element's own zone is not left out, so it is listed too if it is among the
// project's parts.
std::vector<ZoneSoilNail*> ZoneElementSite::sameMaterialElements() const {
    const MaterialSoilNail* material = soilNailMaterial();
    std::vector<ZoneSoilNail*> out;
    if (!material)
        return out;
    for (kfx::Part* part : projectParts(zone_)) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone || !zone->zoneSoilNail())
            continue;
        const PhysicalDefinition* entry = zone->soilNailMaterial();
        if (entry && entry->material() == material)
            out.push_back(zone->zoneSoilNail());
    }
    return out;
}

} // namespace in2d
