/*
 * Decides whether partner zones lie inside a closed outline of zones. partnersInside turns the
 * outline zones into points, and strictlyInside sums the signed angles its edges span at each
 * partner; the first partner that fails settles the answer.
 */
#include "eng/ChainBuilder.h"

#include "eng/Zone.h"
#include "kfxcore/Compare.h"
#include "kfx/shapes/Point.h"

#include <cmath>

namespace eng::chain {

namespace {
const geometry::Point* positionOf(const Zone* zone) {
    return zone ? dynamic_cast<const kfx::Point*>(zone->firstShape()) : nullptr;
}

/// Strictly inside the closed outline: not on a vertex or an edge, in the outline's plane, and
/// with a winding angle that is not zero.
bool strictlyInside(const std::vector<geometry::Point>& outline, const geometry::Point& p) {
    if (outline.empty() || !kfx::equal(p.z(), outline.front().z()))
        return false;
    constexpr double pi = 3.14159265358979323846;
    double sum = 0.0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const geometry::Point& a = outline[i];
        const geometry::Point& b = outline[(i + 1) % n];
        if (a == p)
            return false;
        const double ax = a.x() - p.x(), ay = a.y() - p.y();
        const double bx = b.x() - p.x(), by = b.y() - p.y();
        // Signed angle at p from a to b. At the centre of a square the four edges give π/2 each,
        // 2π in all (negative if clockwise); from outside they cancel to 0.
        const double angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        // A half turn puts a and b on opposite sides of p, so p is on the edge.
        if (kfx::equal(std::fabs(angle), pi))
            return false;
        sum += angle;
    }
    return !kfx::equal(sum, 0.0);
}
} // namespace

bool partnersInside(const std::vector<const Zone*>& outline, const std::vector<const Zone*>& partners) {
    std::vector<geometry::Point> points;
    for (const Zone* zone : outline)
        if (const geometry::Point* p = positionOf(zone))
            points.emplace_back(p->x(), p->y(), p->z());
    // Without partners the answer is true, even for an empty outline.
    for (const Zone* partner : partners) {
        const geometry::Point* p = positionOf(partner);
        if (!p || !strictlyInside(points, *p))
            return false;
    }
    return true;
}

} // namespace eng::chain
