/*
 * Answers whether a plane facet contains a point and which way it turns, using numPoints() and
 * point(i) alone. Both tests treat the boundary as closed, so the last point joins the first
 * without being repeated.
 */
#include "cg/PlaneFacet.h"

#include "kfxcore/Compare.h"

#include <cmath>
#include <utility>

namespace cg {

PlaneFacet::~PlaneFacet() = default;

bool PlaneFacet::containsPoint(const geometry::Point& p) const {
    const int n = numPoints();
    if (n < 3)
        return false;
    if (!kfx::equal(p.z(), point(0).z()))
        return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const geometry::Point a = point(i);
        const geometry::Point b = point((i + 1) % n);
        // At a boundary point atan2 would get two zeros and answer 0, which the straight-angle
        // test below cannot catch.
        if (a == p)
            return false;
        const double ux = a.x() - p.x(), uy = a.y() - p.y();
        const double vx = b.x() - p.x(), vy = b.y() - p.y();
        const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        // A point on a side sees that side under a straight angle.
        if (kfx::equal(std::fabs(turn), M_PI))
            return false;
        sum += turn;
    }
    // From the centre of a square, four anticlockwise sides turn π/2 each and sum to 2π, four
    // clockwise ones to −2π, so either orientation works; from outside the square the turns
    // cancel.
    return kfx::notEqual(sum, 0.0);
}

bool PlaneFacet::isAntiClockwise() const {
    const int n = numPoints();
    if (n < 3)
        return false;
    // Summed about the first point, so that a small facet far from the origin keeps its sign.
    const geometry::Point o = point(0);
    double twiceArea = 0.0;
    for (int i = 1; i + 1 < n; ++i) {
        const geometry::Point a = point(i);
        const geometry::Point b = point(i + 1);
        twiceArea += (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    }
    return 0.5 * twiceArea > 0.0;
}

PolygonFacet::PolygonFacet(std::vector<geometry::Point> points) : points_(std::move(points)) {}

PolygonFacet PolygonFacet::fromXY(const std::vector<std::pair<double, double>>& xy) {
    std::vector<geometry::Point> points;
    points.reserve(xy.size());
    for (const auto& [x, y] : xy)
        points.emplace_back(x, y, 0.0);
    return PolygonFacet(std::move(points));
}

} // namespace cg
