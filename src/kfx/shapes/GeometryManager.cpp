/*
 * Finds a model point by its position and splits a line at a point, then settles who keeps the
 * pieces. Callers reach the manager through instance, which gives the installed one or else a
 * plain base one. The search walks the project's parts and their sub-parts. The split leaves the
 * geometry to the line itself and then gives the new line and the point to the holder of the old
 * line.
 */
#include "kfx/shapes/GeometryManager.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

#include <functional>

namespace kfx {

namespace {
std::unique_ptr<GeometryManager>& installed() {
    static std::unique_ptr<GeometryManager> manager;
    return manager;
}

// Depth first: a part's own points are tried before its sub-parts, and the first match ends the
// search. The excluded point is told by address, so another point at the same place is still
// found.
Point* findIn(Part* part, const geometry::Point& at, const Point* excluded) {
    if (!part)
        return nullptr;
    if (Container<Shape>* points = part->pointsContainer())
        for (Shape* s : points->elements())
            if (auto* p = dynamic_cast<Point*>(s); p && p != excluded && *p == at)
                return p;
    if (Container<Part>* parts = part->partsContainer())
        for (Part* sub : parts->elements())
            if (Point* p = findIn(sub, at, excluded))
                return p;
    return nullptr;
}
} // namespace

GeometryManager& GeometryManager::instance() {
    static GeometryManager base;
    return installed() ? *installed() : base;
}

// Installing null brings the base manager back, because instance tests the slot on each call. The
// caller owns the returned manager, so dropping the result deletes it.
std::unique_ptr<GeometryManager> GeometryManager::install(std::unique_ptr<GeometryManager> manager) {
    std::unique_ptr<GeometryManager> previous = std::move(installed());
    installed() = std::move(manager);
    return previous;
}

void GeometryManager::addObject(Object* object) { (void)object; }

Point* GeometryManager::findPointAt(double x, double y, double z, const Point* excluded) {
    if (!Application::exists() || !Application::instance()->project())
        return nullptr;
    const geometry::Point at(x, y, z);
    for (Part* part : Application::instance()->project()->parts.elements())
        if (Point* p = findIn(part, at, excluded))
            return p;
    return nullptr;
}

bool GeometryManager::splitLineAt(StraightLine* line, Point* at) {
    if (!line || !at)
        return false;
    StraightLine* newLine = nullptr;
    kfx::Shape* lastNeighbour = nullptr;
    kfx::Shape* firstNeighbour = nullptr;
    if (!line->splitAt(at, newLine, lastNeighbour, firstNeighbour))
        return false;
    // The part takes the new line in any case, but the point only when it has no parent: one that
    // already belongs somewhere stays there.
    if (auto* part = dynamic_cast<Part*>(line->parent())) {
        part->addShape(newLine);
        if (!at->parent())
            part->addShape(at);
    } else if (auto* holder = dynamic_cast<Facet*>(line->parent())) {
        // The line belongs to a facet that writes it: the new line and point join it there.
        holder->holdGeometry(newLine);
        holder->holdGeometry(at);
    } else {
        // Nothing holds the line: the first facet built on the new line keeps what was made.
        for (kfx::Shape* s : newLine->observers()->elements())
            if (auto* facet = dynamic_cast<Facet*>(s)) {
                facet->holdGeometry(newLine);
                facet->holdGeometry(at);
                break;
            }
    }
    line->update();
    newLine->update();
    return true;
}

} // namespace kfx
