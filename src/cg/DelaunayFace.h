#pragma once

#include "geometry/Point.h"

namespace cg {

class DelaunayTriangulation;

/// A triangle of the triangulation: three node indices anticlockwise, with the centre and radius
/// of its circumscribed circle.
class DelaunayFace {
public:
    DelaunayFace(int n0, int n1, int n2, const geometry::Point& centre, double radius);
    DelaunayFace(const DelaunayFace&) = default;
    DelaunayFace& operator=(const DelaunayFace&) = default;
    virtual ~DelaunayFace();

    int node(int i) const { return i == 0 ? node0_ : (i == 1 ? node1_ : node2_); }
    const geometry::Point& centre() const { return centre_; }
    double radius() const { return radius_; }

    /// The value at the point of the linear function that takes f0, f1, f2 at nodes 0, 1, 2
    /// (barycentric interpolation).
    virtual double interpolate(const DelaunayTriangulation& triangulation, const geometry::Point& p,
                               double f0, double f1, double f2) const;

    /// Same indices in order, tolerantly equal centres and exactly equal radii.
    bool operator==(const DelaunayFace& other) const;
    bool operator!=(const DelaunayFace& other) const { return !(*this == other); }

private:
    int node0_;
    int node1_;
    int node2_;
    geometry::Point centre_;
    double radius_;
};

} // namespace cg
