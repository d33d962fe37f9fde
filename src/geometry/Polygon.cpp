/*
 * Stores a closed ring of vertex copies and extracts its upper boundary. upperPolyLine finds the
 * two extreme vertices, walks the ring both ways between them, and picks the chain with the larger
 * area below it.
 */
#include "geometry/Polygon.h"

#include "geometry/PolyLine.h"
#include "kfxcore/Exception.h"

namespace geometry {

Polygon::Polygon(const std::vector<Point>& points) {
    for (const Point& p : points)
        addPoint(p);
}

Polygon::~Polygon() {
    for (Point* p : points_)
        delete p;
}

void Polygon::addPoint(const Point& p) { points_.push_back(new Point(p)); }

PolyLine Polygon::upperPolyLine() const {
    const std::size_t n = points_.size();
    if (n == 0)
        throw kfx::Exception("Error in computing area below polyline. Upper line has < 2 points.", 1016);
    // Leftmost: smallest x, ties to the larger y; rightmost: largest x, ties to the larger y;
    // the first in the list wins among identical positions.
    std::size_t left = 0, right = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const double x = points_[i]->x(), y = points_[i]->y();
        const double lx = points_[left]->x(), ly = points_[left]->y();
        const double rx = points_[right]->x(), ry = points_[right]->y();
        if (x < lx || (x == lx && y > ly))
            left = i;
        if (x > rx || (x == rx && y > ry))
            right = i;
    }
    std::vector<Point> forward, backward;
    // Both walks include both extremes. If all x are equal, left and right coincide, the chains
    // have one vertex, and areaBelow throws code 1016.
    for (std::size_t i = left;; i = (i + 1) % n) {
        forward.push_back(*points_[i]);
        if (i == right)
            break;
    }
    // Adding n first keeps the unsigned index from wrapping: with n = 4, index 0 steps to 3.
    for (std::size_t i = left;; i = (i + n - 1) % n) {
        backward.push_back(*points_[i]);
        if (i == right)
            break;
    }
    PolyLine f(forward), b(backward);
    // Equal areas give the forward chain.
    return b.areaBelow() > f.areaBelow() ? b : f;
}

} // namespace geometry
