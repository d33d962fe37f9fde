#pragma once

#include "geometry/Point.h"
#include "geometry/Shape.h"

#include <cstddef>
#include <vector>

namespace geometry {

class PolyLine;

/// A closed polygon of owned vertex copies; the last vertex connects to the first.
class Polygon : public Shape {
public:
    Polygon() = default;
    /// A copy of every point, in order.
    explicit Polygon(const std::vector<Point>& points);
    Polygon(const Polygon&) = delete;
    Polygon& operator=(const Polygon&) = delete;
    /// Deletes every vertex.
    ~Polygon() override;

    /// Appends a copy of the point.
    virtual void addPoint(const Point& p);
    virtual std::size_t size() const { return points_.size(); }
    virtual const std::vector<Point*>& points() const { return points_; }

    /// The chain of vertices from the leftmost to the rightmost vertex that lies on top, as a
    /// new polyline of copies. Throws code 1016 when the polygon has no extent in x to bound.
    PolyLine upperPolyLine() const;

private:
    std::vector<Point*> points_;
};

} // namespace geometry
