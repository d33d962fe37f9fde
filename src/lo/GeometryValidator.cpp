/*
 * Checks a model in stages, where -1 stands for a pass and another value is the code of the first
 * stage that failed. The base checks run first, then the test that shapes have zones, then the
 * adjacency of points and lines; a later stage runs only when the earlier ones passed. The
 * adjacency tests start from the observers of a shape and compare the zones of both.
 */
#include "lo/GeometryValidator.h"

#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "lo/GeometryManager.h"
#include "lo/Zone.h"

namespace lo {

namespace {
Zone* zoneOf(const kfx::Shape* shape) {
    return shape ? dynamic_cast<Zone*>(const_cast<kfx::Shape*>(shape)->parent()) : nullptr;
}

/// Every shape that uses the shape has its active zone among the adjacent bodies of the shape's zone.
bool adjacencyHolds(kfx::Shape* shape) {
    Zone* own = zoneOf(shape);
    bool ok = true;
    for (kfx::Shape* user : shape->observers()->elements()) {
        Zone* other = zoneOf(user);
        // Users outside a zone, in an inactive zone or in the shape's own zone put no demand on
        // adjacency.
        if (!other || !other->isActive() || other == own)
            continue;
        // The list asked is that of the shape's own zone, so a shape without a zone fails as soon
        // as an active zone uses it.
        if (!own || !own->adjacentBodies() || !own->adjacentBodies()->contains(other))
            ok = false;
    }
    return ok;
}
} // namespace

QString GeometryValidator::message(int code, bool& warning) {
    switch (code) {
    case MissingZone:
        return QStringLiteral("missing zone");
    case WrongAdjacency:
        return QStringLiteral("wrong adjacency of zones");
    default:
        return kfx::GeometryValidator::message(code, warning);
    }
}

int GeometryValidator::validateWithZones(GeometryManager& manager) {
    const int code = validate(manager);
    if (code != -1)
        return code;
    return checkZones(manager) ? -1 : MissingZone;
}

int GeometryValidator::validateAll(GeometryManager& manager) {
    const int code = validateWithZones(manager);
    if (code != -1)
        return code;
    return checkVertexAdjacency(manager) && checkBoundaryAdjacency(manager) ? -1 : WrongAdjacency;
}

bool GeometryValidator::checkZones(GeometryManager& manager) {
    bool ok = true;
    std::vector<kfx::Point*> points;
    manager.collectPoints(points);
    std::vector<kfx::Line*> lines;
    manager.collectLines(lines);
    std::vector<kfx::Facet*> facets;
    manager.collectFacets(facets, true);
    // The three kinds go into one list so that one test covers them; a shape outside a zone fails
    // only if the manager says it needs one.
    std::vector<kfx::Shape*> shapes(points.begin(), points.end());
    shapes.insert(shapes.end(), lines.begin(), lines.end());
    shapes.insert(shapes.end(), facets.begin(), facets.end());
    for (kfx::Shape* shape : shapes)
        if (!zoneOf(shape) && manager.needsZone(shape))
            ok = false;
    return ok;
}

bool GeometryValidator::checkVertexAdjacency(GeometryManager& manager) {
    std::vector<kfx::Point*> points;
    manager.collectPoints(points);
    bool ok = true;
    for (kfx::Point* point : points)
        ok = adjacencyHolds(point) && ok;
    return ok;
}

bool GeometryValidator::checkBoundaryAdjacency(GeometryManager& manager) {
    std::vector<kfx::Line*> lines;
    manager.collectLines(lines);
    bool ok = true;
    for (kfx::Line* line : lines)
        ok = adjacencyHolds(line) && ok;
    return ok;
}

} // namespace lo
