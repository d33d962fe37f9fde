#pragma once

#include "geometry/Point.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <vector>

namespace in2d {

/// A straight boundary stretch from u to v.
struct BoundarySegment {
    geometry::Point u;
    geometry::Point v;
};

/// The largest angle of a circular arc through the chord ends A and B on each side of the chord
/// (sides taken relative to the direction A→B) such that the arc stays clear of the boundary
/// segments of its zone. An arc that bulges to the right with the angle ψ sweeps the region
/// between the chord and the arc; the arcs of one side are nested, so the first arc of the side
/// that touches a segment gives the side's maximum.
///
/// The scan starts both maxima at 2π (no limit found yet) and only ever lowers them. A side that
/// no segment limits is set to 0 at the end and reported in the log lines, so an arc never bulges
/// into a region that was not checked.
class ArcLimits {
public:
    using Inside = std::function<bool(const geometry::Point&)>;

    /// inside: whether a point lies strictly inside the zone's polygon.
    ArcLimits(const geometry::Point& a, const geometry::Point& b, Inside inside);

    /// Every segment in order, then the reset of the sides still unlimited.
    void limitPsiByBoundaries(const std::vector<BoundarySegment>& segments);
    /// The circles through A and B that touch the segment, or failing those the circles through
    /// A, B and each end of the segment.
    void limitPsiBySegment(const geometry::Point& u, const geometry::Point& v);
    /// Lowers the maxima of the sides that a circle through A and B with the given centre
    /// limits; touching: the point where it meets the segment (null when unknown).
    void limitPsiByCircle(const geometry::Point& centre, const geometry::Point* touching,
                          const geometry::Point& u, const geometry::Point& v);
    /// For a chord along the zone's edge: the side outside the zone gets 0.
    void calcMinRadiusOnBoundary();

    double maxPsiLeft = 2 * M_PI;
    double maxPsiRight = 2 * M_PI;
    /// Lines for the application's log, in the order they arose.
    QStringList log;

private:
    /// 0 right of A→B, 1 left, 2 on the line.
    int side(const geometry::Point& p) const;
    void lower(int whichSide, double value);

    geometry::Point a_;
    geometry::Point b_;
    double length_ = 0.0;
    double c_ = 1.0;
    double s_ = 0.0;
    Inside inside_;
};

} // namespace in2d
