/*
 * Answers distance, projection and crossing queries by building a temporary StraightLine from the
 * two referenced points on each call, so a moved point counts at once. Both points must therefore
 * outlive this object.
 */
#include "geometry/ConstructionLine.h"

#include "geometry/StraightLine.h"

namespace geometry {

ConstructionLine::ConstructionLine(Point* first, Point* second) {
    referFirst(first);
    referSecond(second);
    refersToPoints_ = true;
    definedCache_ = true;
}

ConstructionLine::~ConstructionLine() = default;

double ConstructionLine::length() const { return 1e30; }

double ConstructionLine::distanceTo(const Point& p, Point& foot) const {
    const StraightLine line(first_, second_);
    return line.closestPoint(p, foot);
}

void ConstructionLine::projectPoint(const Point& p, Point& foot) const {
    const StraightLine line(first_, second_);
    line.projectPoint(p, foot);
}

bool ConstructionLine::intersection(const Line& line, Point& result) const {
    const StraightLine self(first_, second_);
    const StraightLine other(static_cast<const Point*>(line.firstPoint()),
                             static_cast<const Point*>(line.secondPoint()));
    return self.intersection(other, result);
}

bool ConstructionLine::intersectsLine(const Line& line, Point& result) const {
    return intersection(line, result);
}

bool ConstructionLine::intersectWith(const Line& line, Point& result) const {
    // The other line's type decides the rule, so the call is turned round with this line as the
    // argument. Any other kind of line gives false and leaves result unwritten.
    if (const auto* c = dynamic_cast<const ConstructionLine*>(&line))
        return c->intersectSegmentWith(*this, result);
    if (const auto* s = dynamic_cast<const StraightLine*>(&line))
        return s->intersectsLine(*this, result);
    return false;
}

bool ConstructionLine::intersectSegmentWith(const Line& line, Point& result) const {
    // Ends the dispatch between two construction lines: intersectsLine goes on to intersection,
    // which does not dispatch again.
    if (const auto* c = dynamic_cast<const ConstructionLine*>(&line))
        return c->intersectsLine(*this, result);
    if (const auto* s = dynamic_cast<const StraightLine*>(&line))
        return s->intersectsSegment(*this, result);
    return false;
}

} // namespace geometry
