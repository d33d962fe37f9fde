/*
 * Turns points, edges and outlines into zones, working through one find-or-make scheme. vertexZone
 * and boundaryZone first search the builder's own point and line lists, and only on a miss make a
 * shape, list it and pass it to createZone, which picks the default properties by the shape's
 * kind. The outline and line methods chain these two, corners before edges, because a new boundary
 * zone looks up the vertex zones at its ends to link itself to them. Zones already made are found
 * again geometrically, through zones_, in the order they were added.
 */
#include "eng/ZoneBuilder.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Project.h"
#include "eng/Zone.h"
#include "eng/ZoneProperties.h"
#include "geometry/Line.h"
#include "geometry/Polygon.h"
#include "geometry/StraightLine.h"
#include "kfx/app/Application.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/model/Region.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"

#include <atomic>

namespace eng {

KFX_DEFINE_OBJECT(ZoneBuilder, kfx::Object)

void ZoneBuilder::describeAttributes(kfx::AttributeSet& lists) {
    using Pointer = kfx::PEAttributePointerReadOnly<ZoneBuilder, ZoneProperties>;
    // The getters are registered, so the attribute reaches the builder's own ZoneProperties
    // object. createZone reads these defaults once per zone, so a default definition or resolution
    // replaced later applies to zones made afterwards.
    lists.pe.push_back(Pointer::make(&ZoneBuilder::default0DProperties, "Default 0D Properties..."));
    lists.pe.push_back(Pointer::make(&ZoneBuilder::default1DProperties, "Default 1D Properties..."));
    lists.pe.push_back(Pointer::make(&ZoneBuilder::default2DProperties, "Default 2D Properties..."));
    lists.pe.push_back(Pointer::make(&ZoneBuilder::default3DProperties, "Default 3D Properties..."));
}

ZoneBuilder::ZoneBuilder(Project* project)
    : project_(project), zones_(std::make_unique<BaseContainer<Zone>>(QStringLiteral("Container"))),
      polygons_(std::make_unique<BaseContainer<kfx::Shape>>(QStringLiteral("polygons"))),
      lines_(std::make_unique<BaseContainer<kfx::Shape>>(QStringLiteral("lines"))),
      points_(std::make_unique<BaseContainer<kfx::Shape>>(QStringLiteral("points"))),
      default0D_(std::make_unique<ZoneProperties>()), default1D_(std::make_unique<ZoneProperties>()),
      default2D_(std::make_unique<ZoneProperties>()), default3D_(std::make_unique<ZoneProperties>()) {
    // Only the 1D defaults get a resolution here; the other three keep the one ZoneProperties
    // starts with.
    default1D_->setResolution(geometry::Vector(0.5, 0.0, 0.0));
    default0D_->setPhysicalDefinition(PhysicalDefinition::defaultDefinition0D());
    default1D_->setPhysicalDefinition(PhysicalDefinition::defaultDefinition1D());
    default2D_->setPhysicalDefinition(PhysicalDefinition::defaultDefinition2D());
    default3D_->setPhysicalDefinition(PhysicalDefinition::defaultDefinition3D());
}

// Leaves project_ and all the lists and defaults null, so the building and finding methods must
// not be called on a prototype.
ZoneBuilder::ZoneBuilder(int prototype) : kfx::Object(prototype) {}

// Defined here, where ZoneProperties is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ZoneBuilder::~ZoneBuilder() = default;

// The counter is shared by all builders and advances on every call: the first call returns 1, the
// next 2, even on the same object.
int ZoneBuilder::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

Project* ZoneBuilder::project() const { return project_; }

Zone* ZoneBuilder::createZone(kfx::Shape* shape) {
    Project* owner = project();
    if (!owner)
        throw kfx::Exception("Zones can only be built in an engineering project");
    Zone* zone = owner->newZone();
    zone->addShape(shape, true);
    // Stays null when no branch matches, which marks the shape as unknown. A null shape ends up
    // there too, since the casts yield null and the last test checks the pointer.
    ZoneProperties* properties = nullptr;
    if (dynamic_cast<kfx::Point*>(shape))
        properties = default0D_.get();
    else if (dynamic_cast<kfx::Line*>(shape))
        properties = default1D_.get();
    else if (dynamic_cast<kfx::Facet*>(shape))
        properties = default2D_.get();
    else if (shape && shape->is3D())
        properties = default3D_.get();
    if (!properties) {
        kfx::diagnostic("Unknown zone!", "eng::ZoneBuilder::createZone", __LINE__, "ZoneBuilder");
        // The zone made for the shape would stay in the project without a kind: take it out.
        zone->remove();
        return nullptr;
    }
    if (PhysicalDefinition* definition = properties->physicalDefinition())
        zone->physicalDefinitions()->add(definition);
    if (zone->region())
        zone->region()->setResolution(properties->resolution());
    zone->updateView();
    // Listed only after the kind is known, so a rejected zone can never be found by
    // zoneContaining.
    zones_->add(zone);
    return zone;
}

kfx::Point* ZoneBuilder::findPoint(const geometry::Point& position) const {
    for (kfx::Shape* shape : points_->elements())
        if (auto* point = dynamic_cast<kfx::Point*>(shape); point && *point == position)
            return point;
    return nullptr;
}

kfx::StraightLine* ZoneBuilder::findLine(kfx::Point* a, kfx::Point* b) const {
    for (kfx::Shape* shape : lines_->elements())
        if (auto* line = dynamic_cast<kfx::StraightLine*>(shape); line && line->joins(a, b))
            return line;
    return nullptr;
}

Zone* ZoneBuilder::zoneContaining(const geometry::Shape* shape) const {
    for (Zone* zone : zones_->elements())
        if (zone && zone->contains(shape))
            return zone;
    return nullptr;
}

Zone* ZoneBuilder::zoneContainingLine(const geometry::Point& a, const geometry::Point& b) const {
    const geometry::StraightLine line(a, b);
    return zoneContaining(&line);
}

// The point is matched through points_, but its zone through geometry, so a found point can still
// come with a null zone; callers test for that.
Zone* ZoneBuilder::vertexZone(const geometry::Point& position, kfx::Point** out) {
    Zone* zone = nullptr;
    kfx::Point* point = findPoint(position);
    if (point) {
        zone = zoneContaining(&position);
    } else {
        point = new kfx::Point(position);
        points_->add(point);
        zone = createZone(point);
    }
    if (out)
        *out = point;
    return zone;
}

Zone* ZoneBuilder::boundaryZone(kfx::Point* start, kfx::Point* end, kfx::StraightLine** out) {
    if (!start || !end)
        throw kfx::Exception("A boundary zone needs both end points");
    Zone* zone = nullptr;
    kfx::StraightLine* line = findLine(start, end);
    if (line) {
        zone = zoneContainingLine(*start, *end);
    } else {
        line = new kfx::StraightLine(start, end);
        lines_->add(line);
        zone = createZone(line);
        // Adjacency to the end points is recorded only when the line is new; a reused line was
        // linked when it was made.
        for (kfx::Point* tip : {line->firstPoint(), line->lastPoint()})
            if (Zone* vertex = tip ? zoneContaining(tip) : nullptr)
                vertex->addAdjacentBody(zone);
    }
    if (out)
        *out = line;
    return zone;
}

Zone* ZoneBuilder::createLineZones(const geometry::Line& line) {
    if (!line.firstPoint() || !line.secondPoint())
        return nullptr;
    kfx::Point* first = nullptr;
    kfx::Point* second = nullptr;
    // Both vertex zones must exist before boundaryZone runs, or it would find no zones at the tips
    // to link.
    vertexZone(*line.firstPoint(), &first);
    vertexZone(*line.secondPoint(), &second);
    return boundaryZone(first, second);
}

// Copies the positions and skips null entries. Outline A, B, C, A, A gives A, B, C; the loop stops
// at one corner, so front and back stay valid.
std::vector<geometry::Point> ZoneBuilder::corners(const geometry::Polygon& outline) const {
    std::vector<geometry::Point> corners;
    for (const geometry::Point* p : outline.points())
        if (p)
            corners.push_back(*p);
    // A closing point that repeats the first would make an edge of no length (and a boundary zone
    // whose surface stress divides by that length).
    while (corners.size() > 1 && corners.back() == corners.front())
        corners.pop_back();
    return corners;
}

void ZoneBuilder::createSolidZones(const geometry::Polygon& outline) {
    const std::vector<geometry::Point> positions = corners(outline);
    if (positions.size() < 3)
        return;
    auto* polygon = new kfx::Polygon();
    polygons_->add(polygon);
    // The solid is made first so that corners and edges can list it as they are visited. If it is
    // null they are still built, just without that link.
    Zone* solid = createZone(polygon);
    std::vector<kfx::Point*> points;
    for (const geometry::Point& position : positions) {
        kfx::Point* point = nullptr;
        Zone* vertex = vertexZone(position, &point);
        points.push_back(point);
        if (vertex && solid)
            vertex->addAdjacentBody(solid);
    }
    std::vector<kfx::Line*> lines;
    // Appends one line per call, so lines[i] joins points[i] and points[i + 1], and the last entry
    // closes the outline. An edge shared with an earlier outline returns its existing boundary
    // zone, which then lists both solids.
    const auto edge = [&](kfx::Point* start, kfx::Point* end) {
        kfx::StraightLine* line = nullptr;
        Zone* boundary = boundaryZone(start, end, &line);
        lines.push_back(line);
        if (boundary && solid)
            boundary->addAdjacentBody(solid);
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        edge(points[i], points[i + 1]);
    // Corners A, B, C, D give edges AB, BC, CD and finally AD, passed from first to last corner.
    edge(points.front(), points.back());
    // The polygon receives its geometry only now, when all points and lines are known; during the
    // lookups above it has been given no corners.
    polygon->addPointsAndLines(points, lines);
}

void ZoneBuilder::createBoundaryZones(const geometry::Polygon& outline) {
    const std::vector<geometry::Point> positions = corners(outline);
    if (positions.size() < 3)
        return;
    std::vector<kfx::Point*> points;
    // The returned zone is not needed here; the call ensures that it exists and yields the point
    // for the edges. A later createSolidZones on the same outline can reuse these zones and add
    // its solid to them.
    for (const geometry::Point& position : positions) {
        kfx::Point* point = nullptr;
        vertexZone(position, &point);
        points.push_back(point);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        boundaryZone(points[i], points[i + 1]);
    boundaryZone(points.front(), points.back());
}

// A prototype has no zone list, hence the early return.
void ZoneBuilder::updateViews() {
    if (!zones_)
        return;
    for (Zone* zone : zones_->elements())
        if (zone)
            zone->updateView();
}

} // namespace eng
