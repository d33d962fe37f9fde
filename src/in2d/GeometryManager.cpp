#include "in2d/GeometryManager.h"

#include "eng/Zone.h"
#include "geometry/BoundingBox.h"
#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "kfx/model/Region.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
kfx::Polygon* outlineOf(const eng::Zone& zone) { return dynamic_cast<kfx::Polygon*>(zone.firstShape()); }

eng::Zone* zoneOf(kfx::Object* shape) { return shape ? dynamic_cast<eng::Zone*>(shape->parent()) : nullptr; }

/// The resolution of a boundary that ends at the point, other than the line itself; none when no
/// boundary does.
const eng::Zone* boundaryAt(const kfx::Point* point, const kfx::Line* line) {
    if (!point)
        return nullptr;
    for (kfx::Shape* user : point->observers()->elements())
        if (auto* other = dynamic_cast<kfx::Line*>(user); other && other != line)
            if (const eng::Zone* zone = zoneOf(other); zone && zone->is1D() && zone->region())
                return zone;
    return nullptr;
}

/// Turns the manager's reporting off for a scope.
class Quiet {
public:
    explicit Quiet(kfx::GeometryManager& manager) : manager_(manager), was_(manager.isReporting()) {
        manager_.setReporting(false);
    }
    ~Quiet() { manager_.setReporting(was_); }

private:
    kfx::GeometryManager& manager_;
    bool was_;
};

/// Where a solid lies against the water table.
enum class Side { Above, Below, Across };

/// Whether the solid's outline lies wholly on or below the water line, wholly on or above it, or
/// across it, within the tolerance (a length). Along an edge both the edge and the line are
/// straight between the outline's corners and the line's breakpoints, so these points decide; a
/// point beyond the line's ends is above it.
Side sideOf(const kfx::Polygon& outline, const PoreWaterPressureLinear& level, double tolerance) {
    double highest = -1e300;
    double lowest = 1e300;
    const auto take = [&](double x, double y) {
        double height = 0.0;
        const double up = level.heightAbove(x, y, height) ? -height : 1e300;
        highest = std::max(highest, up);
        lowest = std::min(lowest, up);
    };
    const std::vector<kfx::Point*>& corners = outline.points();
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const kfx::Point* a = corners[i];
        const kfx::Point* b = corners[(i + 1) % n];
        take(a->x(), a->y());
        if (a->x() == b->x())
            continue;
        const double low = std::min(a->x(), b->x());
        const double high = std::max(a->x(), b->x());
        for (const PoreWaterPressureLinear::Breakpoint& k : level.breakpoints())
            if (k.x > low && k.x < high)
                take(k.x, a->y() + (k.x - a->x()) * (b->y() - a->y()) / (b->x() - a->x()));
    }
    if (highest <= tolerance)
        return Side::Below;
    if (lowest >= -tolerance)
        return Side::Above;
    return Side::Across;
}
} // namespace

GeometryManager::GeometryManager() = default;
GeometryManager::~GeometryManager() = default;

bool GeometryManager::deleteShape(kfx::Shape* shape) {
    if (const auto* plane = dynamic_cast<const Project*>(project()))
        if (WaterPressureTable* table = plane->waterTable(); table && table->isOwnShape(shape)) {
            // Deleting the table's polygon clears the table.
            if (shape == static_cast<kfx::Shape*>(table->polygon())) {
                table->clear();
                return true;
            }
            return false;
        }
    return lo::GeometryManager::deleteShape(shape);
}

void GeometryManager::collectFacetsOf(kfx::Part* part, std::vector<kfx::Facet*>& out, bool include) {
    if (!include && dynamic_cast<const WaterPressureTable*>(part))
        return;
    lo::GeometryManager::collectFacetsOf(part, out, include);
}

void GeometryManager::splitSolidsAtWaterTable(Project& project) {
    Quiet quiet(*this);
    crossedSolids_.clear();
    addedZones_.clear();
    derivedZones_.clear();
    outlines_.clear();
    lineEnds_.clear();
    counters_ = project.zoneCounters();
    partsOrder_ = project.parts.elements();
    const WaterPressureTable* table = project.waterTable();
    if (!table)
        return;
    // The copy's points are its own: removing it removes them.
    std::unique_ptr<kfx::Polygon, void (*)(kfx::Polygon*)> region(table->distinctPolygon(),
                                                                  [](kfx::Polygon* p) { p->remove(); });
    if (!region)
        return;

    const std::vector<eng::Zone*> before = project.zones();
    std::vector<eng::Zone*> solids;
    kfx::BoundingBox box;
    for (eng::Zone* zone : before)
        if (kfx::Polygon* outline = zone->is2D() && zone->isActive() ? outlineOf(*zone) : nullptr) {
            solids.push_back(zone);
            for (const kfx::Point* p : outline->points())
                box.addPoint(geometry::Point(p->x(), p->y(), 0.0));
            // The cut splits lines that solids share: every outline and line is kept as it is
            // for the undo.
            outlines_.push_back({outline, outline->points(), outline->lines()});
            for (kfx::Line* line : outline->lines())
                if (line)
                    lineEnds_.push_back({line, line->firstPoint(), line->lastPoint()});
        }
    // The water line as a level function of x; where there is none, the solids are left dry.
    std::unique_ptr<PoreWaterPressureLinear> level;
    try {
        level = std::make_unique<PoreWaterPressureLinear>(table->profile(), 1.0);
    } catch (const kfx::Exception&) {
        return;
    }
    // A solid that only touches the water line, along an edge or at a corner, is not cut: the
    // line drawn at a solid's top or bottom is the usual water table, and the cut would tie the
    // region's copies of the line to the solid's own boundaries.
    const double tolerance = 1e-9 * std::hypot(box.width(), box.height());
    for (eng::Zone* solid : solids) {
        kfx::Polygon* outline = outlineOf(*solid);
        switch (sideOf(*outline, *level, tolerance)) {
        case Side::Above:
            break;
        case Side::Below:
            project.setBelowWaterTable(solid, true);
            break;
        case Side::Across:
            splitByCutter(project, solid, *region);
            break;
        }
    }
    // The region's own points and lines were made for the copy alone.
    region.reset();
    for (eng::Zone* zone : project.zones())
        if (std::find(before.begin(), before.end(), zone) == before.end() &&
            std::find(addedZones_.begin(), addedZones_.end(), zone) == addedZones_.end())
            derivedZones_.push_back(zone);
    // The boundaries and vertices of a split solid border its pieces now.
    project.updateAdjacentBodies();
}

bool GeometryManager::splitByCutter(Project& project, eng::Zone* solid, kfx::Polygon& region) {
    kfx::Polygon* outline = outlineOf(*solid);
    std::vector<kfx::Polygon*> inside, outside, regionOwn;
    std::vector<kfx::Polygon::Crossing> crossings;
    // The region is a copy for the cut alone: its outline is not cut, so that no line of it takes
    // the place of a model line it runs along.
    if (!outline->decomposeOverlap(region, inside, outside, regionOwn, crossings, *this, false) ||
        inside.empty()) {
        for (auto* list : {&inside, &outside, &regionOwn})
            for (kfx::Polygon* p : *list)
                delete p;
        return false;
    }
    for (kfx::Polygon* p : regionOwn)
        delete p;
    if (outside.empty()) {
        // Inside the region up to its edge: below the table as it stands. What the cut put into
        // its outline leaves it again at the undo.
        for (kfx::Polygon* p : inside)
            delete p;
        project.setBelowWaterTable(solid, true);
        return false;
    }
    crossedSolids_.push_back(solid);
    const auto adopt = [&](kfx::Polygon* piece, bool below) {
        eng::Zone* zone = project.newZone();
        zone->addShape(piece);
        // A line of the cut is a boundary between the pieces, as a drawn line between two
        // solids is, spaced as the boundary it starts on; a new corner is a vertex.
        for (kfx::Line* line : std::vector<kfx::Line*>(piece->lines())) {
            if (!line || zoneOf(line))
                continue;
            addLine(line);
            eng::Zone* boundary = zoneOf(line);
            if (!boundary || !boundary->region())
                continue;
            const eng::Zone* like = boundaryAt(line->firstPoint(), line);
            if (!like)
                like = boundaryAt(line->lastPoint(), line);
            if (like)
                boundary->region()->setResolution(like->region()->resolution());
        }
        for (kfx::Point* point : std::vector<kfx::Point*>(piece->points()))
            if (point && !zoneOf(point))
                addPoint(point);
        // What else the piece alone holds belongs to its zone.
        kfx::GeometryManager::placeInPart(piece, zone);
        zone->copyFrom(solid);
        project.setSourceZone(zone, solid);
        if (below)
            project.setBelowWaterTable(zone, true);
        addedZones_.push_back(zone);
    };
    for (kfx::Polygon* piece : inside)
        adopt(piece, true);
    for (kfx::Polygon* piece : outside)
        adopt(piece, false);
    solid->deactivate();
    return true;
}

void GeometryManager::undoWaterTableSplit(Project& project) {
    Quiet quiet(*this);
    // The pieces are deleted below: no zone may still list one as a neighbour, since the
    // explorers read the neighbours while the removed shapes are tidied away.
    std::vector<eng::Zone*> neighbours = crossedSolids_;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            neighbours.push_back(zone);
    for (const std::vector<eng::Zone*>* gone : {&addedZones_, &derivedZones_})
        for (eng::Zone* piece : *gone)
            for (eng::Zone* zone : neighbours)
                if (BaseContainer<kfx::Part>* bodies = zone->adjacentBodies();
                    bodies && bodies->contains(piece))
                    bodies->remove(piece);
    // The solution was found on the pieces: the nodes and connections the other zones share with
    // them go with them, so none of it may stay behind.
    if (!addedZones_.empty() || !derivedZones_.empty())
        for (eng::Zone* zone : neighbours)
            zone->clearSolution();
    for (eng::Zone* zone : addedZones_) {
        project.setSourceZone(zone, nullptr);
        project.setBelowWaterTable(zone, false);
        if (project.parts.contains(zone)) {
            project.parts.remove(zone);
            delete zone;
        }
    }
    addedZones_.clear();
    // The lines the cut split reach their old ends again, and the crossing points and the new
    // pieces of lines leave the outlines, so that the outlines hold what they held before.
    restoreDrawnLinesAndOutlines();
    outlines_.clear();
    lineEnds_.clear();
    // Set aside, a split solid's zone is out of the parts but alive; activating puts it back.
    for (eng::Zone* solid : crossedSolids_)
        solid->activate();
    for (eng::Zone* zone : derivedZones_)
        if (project.parts.contains(zone)) {
            project.parts.remove(zone);
            delete zone;
        }
    derivedZones_.clear();
    deleteRemovedObjects();
    project.clearBelowWaterTable();
    project.restoreZoneCounters(counters_);
    // The solids set aside came back at the end of the parts: the parts take their order again,
    // and any made while the split stood follow them.
    std::vector<kfx::Part*> ordered;
    for (kfx::Part* part : partsOrder_)
        if (project.parts.contains(part))
            ordered.push_back(part);
    for (kfx::Part* part : project.parts.elements())
        if (std::find(ordered.begin(), ordered.end(), part) == ordered.end())
            ordered.push_back(part);
    project.parts.clear();
    for (kfx::Part* part : ordered)
        project.parts.add(part);
    partsOrder_.clear();
}

void GeometryManager::insertEngineeredElementPoints(Project& project) {
    Quiet quiet(*this);
    crossedSolids_.clear();
    addedZones_.clear();
    derivedZones_.clear();
    outlines_.clear();
    lineEnds_.clear();
    zoneStates_.clear();
    counters_ = project.zoneCounters();
    partsOrder_ = project.parts.elements();
    std::vector<Zone*> subdivided;
    for (Zone* zone : project.planeZones())
        if (zone->isActive() && zone->subdividesEngineeredElement())
            subdivided.push_back(zone);
    if (subdivided.empty())
        return;
    // The splits change outlines, line ends, supports (a boundary split between two solids is
    // freed) and adjacency well beyond the boundaries split: all of it is kept for the undo.
    const std::vector<eng::Zone*> before = project.zones();
    for (eng::Zone* zone : before) {
        ZoneState state{zone, {}, zone->supportTypeCode()};
        if (BaseContainer<kfx::Part>* bodies = zone->adjacentBodies())
            state.adjacent = bodies->elements();
        zoneStates_.push_back(std::move(state));
        if (kfx::Polygon* outline = zone->is2D() ? outlineOf(*zone) : nullptr)
            outlines_.push_back({outline, outline->points(), outline->lines()});
        else if (auto* line = zone->is1D() ? dynamic_cast<kfx::Line*>(zone->firstShape()) : nullptr)
            lineEnds_.push_back({line, line->firstPoint(), line->lastPoint()});
    }
    for (Zone* zone : subdivided)
        zone->createEngineeredElementPoints(*this, project.globalMultiplier());
    for (eng::Zone* zone : project.zones())
        if (std::find(before.begin(), before.end(), zone) == before.end())
            derivedZones_.push_back(zone);
    project.updateAdjacentBodies();
}

void GeometryManager::removeEngineeredElementPoints(Project& project) {
    Quiet quiet(*this);
    for (Zone* zone : project.planeZones())
        zone->clearEngineeredElementPoints();
    const std::vector<eng::Zone*> all = project.zones();
    // No zone may keep a piece as a neighbour, nor the nodes and connections of a solution
    // found on the pieces.
    for (eng::Zone* piece : derivedZones_)
        for (eng::Zone* zone : all)
            if (BaseContainer<kfx::Part>* bodies = zone->adjacentBodies(); bodies && bodies->contains(piece))
                bodies->remove(piece);
    if (!derivedZones_.empty())
        for (eng::Zone* zone : all)
            zone->clearSolution();
    // The split lines reach their old ends again, and the outlines lose the points and pieces of
    // lines the splits put in.
    restoreDrawnLinesAndOutlines();
    // Newest first: a piece of a line goes before the vertex it starts at, which nothing uses then.
    for (auto it = derivedZones_.rbegin(); it != derivedZones_.rend(); ++it)
        if (project.parts.contains(*it)) {
            project.parts.remove(*it);
            delete *it;
        }
    deleteRemovedObjects();
    for (const ZoneState& state : zoneStates_) {
        if (!project.parts.contains(state.zone))
            continue;
        if (state.zone->supportTypeCode() != state.support)
            state.zone->setSupportTypeCode(state.support);
        if (BaseContainer<kfx::Part>* bodies = state.zone->adjacentBodies()) {
            bodies->clear();
            for (kfx::Part* body : state.adjacent)
                if (project.parts.contains(body))
                    bodies->add(body);
        }
        if (state.zone->is1D())
            state.zone->updateBoundaryLabel();
    }
    if (!derivedZones_.empty() || !zoneStates_.empty()) {
        project.restoreZoneCounters(counters_);
        std::vector<kfx::Part*> ordered;
        for (kfx::Part* part : partsOrder_)
            if (project.parts.contains(part))
                ordered.push_back(part);
        for (kfx::Part* part : project.parts.elements())
            if (std::find(ordered.begin(), ordered.end(), part) == ordered.end())
                ordered.push_back(part);
        project.parts.clear();
        for (kfx::Part* part : ordered)
            project.parts.add(part);
    }
    derivedZones_.clear();
    outlines_.clear();
    lineEnds_.clear();
    zoneStates_.clear();
    partsOrder_.clear();
}

void GeometryManager::restoreDrawnLinesAndOutlines() {
    for (const LineEnds& e : lineEnds_) {
        if (e.line->firstPoint() != e.first)
            e.line->replacePoint(e.line->firstPoint(), e.first);
        if (e.line->lastPoint() != e.last)
            e.line->replacePoint(e.line->lastPoint(), e.last);
    }
    for (const Outline& o : outlines_) {
        for (kfx::Line* line : std::vector<kfx::Line*>(o.polygon->lines()))
            if (std::find(o.lines.begin(), o.lines.end(), line) == o.lines.end())
                o.polygon->removeLine(line);
        for (kfx::Point* p : std::vector<kfx::Point*>(o.polygon->points()))
            if (std::find(o.points.begin(), o.points.end(), p) == o.points.end())
                o.polygon->removePoint(p);
    }
    for (const LineEnds& e : lineEnds_)
        e.line->update();
}

bool GeometryManager::madeZone(const eng::Zone* zone) const {
    for (const std::vector<eng::Zone*>* made : {&addedZones_, &derivedZones_})
        if (std::find(made->begin(), made->end(), zone) != made->end())
            return true;
    return false;
}

bool GeometryManager::drawnEnds(const kfx::Line* line, kfx::Point*& first, kfx::Point*& last) const {
    for (const LineEnds& e : lineEnds_)
        if (e.line == line) {
            first = e.first;
            last = e.last;
            return true;
        }
    return false;
}

bool GeometryManager::drawnOutline(const kfx::Polygon* polygon, std::vector<kfx::Point*>& points,
                                   std::vector<kfx::Line*>& lines) const {
    for (const Outline& o : outlines_)
        if (o.polygon == polygon) {
            points = o.points;
            lines = o.lines;
            return true;
        }
    return false;
}

} // namespace in2d
