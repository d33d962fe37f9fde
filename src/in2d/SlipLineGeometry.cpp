// The slip-line against its zone's outline: how far a curved slip-line may bulge on each side of
// its chord before it would cross a boundary of its zone, and its sense along the zone's edge.

#include "eng/Zone.h"
#include "in2d/ArcLimits.h"
#include "in2d/SlipLine.h"
#include "in2d/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Node.h"
#include "ult/Project.h"
#include "ult/SolveRun.h"

#include <cmath>

namespace in2d {

void SlipLine::computePsiLimits() const {
    if (psiLimitsComputed_)
        return;
    psiLimitsComputed_ = true;
    const lo::Zone* z = zone();
    if (!z)
        return;
    if (z->is1D())
        // A boundary slip-line never curves.
        maxPsiLeft_ = maxPsiRight_ = 0.0;
    else if (z->is2D())
        limitPsiByBoundaries();
}

void SlipLine::limitPsiByBoundaries() const {
    const lo::Zone* z = zone();
    // The boundaries that bound the arc are those of the project the zone is solved in.
    const kfx::Project* project = z ? z->solvedProject() : nullptr;
    if (!z || !startNode() || !endNode()) {
        maxPsiLeft_ = maxPsiRight_ = 0.0;
        return;
    }
    std::vector<BoundarySegment> segments;
    if (project)
        for (kfx::Part* part : project->parts.elements()) {
            const auto* boundary = dynamic_cast<const eng::Zone*>(part);
            if (!boundary || boundary == z || !boundary->is1D())
                continue;
            if (!boundary->isAdjacentBody(z) && !z->isAdjacentBody(boundary))
                continue;
            const auto* line = dynamic_cast<const kfx::StraightLine*>(boundary->firstShape());
            if (!line || !line->firstPoint() || !line->lastPoint())
                continue;
            segments.push_back({geometry::Point(line->firstX(), line->firstY(), 0),
                                geometry::Point(line->lastX(), line->lastY(), 0)});
        }
    const auto* polygon = dynamic_cast<const kfx::Facet*>(z->firstShape());
    // The polygon's containment test compares heights with its first point's.
    const double height =
        polygon && polygon->numPoints() > 0 && polygon->point(0) ? polygon->point(0)->z() : 0.0;
    ArcLimits limits(startPosition(), endPosition(), [polygon, height](const geometry::Point& p) {
        return polygon && polygon->contains(geometry::Point(p.x(), p.y(), height));
    });
    limits.limitPsiByBoundaries(segments);
    maxPsiLeft_ = limits.maxPsiLeft;
    maxPsiRight_ = limits.maxPsiRight;
    // The lines go to the solve the zone is prepared for, else to the log of its project.
    const ult::SolveRun* run = z->run();
    kfx::ApplicationServices* app = run ? nullptr : z->services();
    for (const QString& line : limits.log) {
        if (run)
            run->feedback().pushInfo(line);
        else if (app)
            app->log(line);
    }
}

bool SlipLine::isReversed() const {
    lo::Node* a = startNode();
    lo::Node* b = endNode();
    const lo::Zone* z = zone();
    if (!a || !b || !z || !z->is2D())
        return false;
    const lo::Zone* common = z->commonZone(a, b);
    if (!common || !(common->is1D() || common->is0D()))
        return false;
    // The outline is the facet the zone's side test reads too.
    const auto* polygon = dynamic_cast<const kfx::Facet*>(z->firstShape());
    if (!polygon)
        return false;
    const bool above = z->isSolidAbove();
    const geometry::Point p(a->x(), a->y(), a->z());
    const geometry::Point q(b->x(), b->y(), b->z());
    const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
    if (!(length > 0))
        return false;
    const int n = polygon->numPoints();
    for (int i = 0; i < n; ++i) {
        const kfx::Point* from = polygon->point(i == 0 ? n - 1 : i - 1);
        const kfx::Point* to = polygon->point(i);
        if (!from || !to)
            continue;
        const geometry::Point u(from->x(), from->y(), from->z());
        const geometry::Point v(to->x(), to->y(), to->z());
        const double edge = std::hypot(v.x() - u.x(), v.y() - u.y());
        if (!(edge > 0) || !p.isOnSegment(u, v, false) || !q.isOnSegment(u, v, false))
            continue;
        const double x =
            ((v.x() - u.x()) * (q.x() - p.x()) + (v.y() - u.y()) * (q.y() - p.y())) / (edge * length);
        if ((x < 0 && !above) || (x > 0 && above))
            return true;
    }
    return false;
}

} // namespace in2d
