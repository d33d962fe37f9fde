#pragma once

#include "geometry/Line.h"

namespace geometry {

/// An unbounded line through two points that belong to somebody else: the design viewer's helper
/// for perpendicular feet and crossings of the lines it is built on.
class ConstructionLine : public Line {
public:
    /// Refers to both points without owning them.
    ConstructionLine(Point* first, Point* second);
    ~ConstructionLine() override;

    bool isConstructionLine() const override { return true; }
    /// 1e30: the line is unbounded.
    double length() const override;
    /// Distance from p to the infinite line, with the foot of the perpendicular in foot.
    virtual double distanceTo(const Point& p, Point& foot) const;
    /// Intersection with another line, answered by that line's own rules: a straight line requires
    /// the point to lie on its segment, a construction line accepts any crossing.
    virtual bool intersectWith(const Line& line, Point& result) const;
    /// As intersectWith, from the other line's side of the double dispatch.
    virtual bool intersectSegmentWith(const Line& line, Point& result) const;
    /// Forwards to intersection.
    virtual bool intersectsLine(const Line& line, Point& result) const;
    /// Where this infinite line meets the infinite line through the other line's end points;
    /// false when they do not meet. A missing end point throws " NULL Input Point".
    virtual bool intersection(const Line& line, Point& result) const;
    /// The foot of the perpendicular from p.
    virtual void projectPoint(const Point& p, Point& foot) const;
};

} // namespace geometry
