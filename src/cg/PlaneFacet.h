#pragma once

#include "geometry/Point.h"

#include <vector>

namespace cg {

/// A plane facet as the triangulation and the meshing read it: its boundary points in list order
/// and its inside test. The model's facets answer through an adapter in the shape layer, which
/// lies above this library.
class PlaneFacet {
public:
    virtual ~PlaneFacet();

    /// Number of boundary points.
    virtual int numPoints() const = 0;
    /// Boundary point i (0 <= i < numPoints()).
    virtual geometry::Point point(int i) const = 0;
    /// True when the point lies strictly inside: not at another z than the first point, not on a
    /// boundary point or side, and the signed angles seen from it across the sides do not sum to 0.
    virtual bool containsPoint(const geometry::Point& p) const;
    /// True when the boundary points run anticlockwise seen from +z (positive signed area).
    virtual bool isAntiClockwise() const;
};

/// A plane facet over its own list of points.
class PolygonFacet : public PlaneFacet {
public:
    PolygonFacet() = default;
    explicit PolygonFacet(std::vector<geometry::Point> points);
    /// Points from (x, y) pairs at z = 0.
    static PolygonFacet fromXY(const std::vector<std::pair<double, double>>& xy);

    int numPoints() const override { return static_cast<int>(points_.size()); }
    geometry::Point point(int i) const override { return points_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<geometry::Point> points_;
};

} // namespace cg
