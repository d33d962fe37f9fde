/*
 * Keeps a drawn segment in a fixed end order and tests, merges and cuts it against others.
 * intersectionWith finds a meeting point, but its general case does not check that the point lies
 * on either segment. splitAt cuts the line at a node and hands the old start node to the new
 * piece.
 */
#include "geometry/IntersectLine.h"

#include "geometry/IntersectPoint.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <cmath>

namespace geometry {

namespace {

/// True when a should come after b: higher, or at the same height and further right.
bool comesAfter(const Point& a, const Point& b) {
    const double tol = kfx::tolerance;
    if (a.y() - tol > b.y())
        return true;
    return std::fabs(a.y() - b.y()) <= tol && a.x() - tol > b.x();
}

} // namespace

IntersectLine::IntersectLine(const Point& a, const Point& b) : IntersectShape(2) {
    // Ends (5, 0) and (2, 0) are swapped; ends that coincide within the tolerance keep the given
    // order.
    const bool swap = comesAfter(a, b);
    setFirstPoint(swap ? b : a);
    setSecondPoint(swap ? a : b);
    intersect_ = true;
}

IntersectLine::~IntersectLine() = default;

kfx::BoundingBox IntersectLine::boundingBox() const {
    kfx::BoundingBox box;
    if (firstPoint())
        box.addPoint(*firstPoint());
    if (secondPoint())
        box.addPoint(*secondPoint());
    return box;
}

void IntersectLine::translateAndScale(double dx, double dy, double factor) {
    // Both failures are found before the line moves, so a refused call changes nothing.
    if (factor == 0.0)
        throw kfx::Exception("factor is Zero");
    if (!isDefined())
        throw kfx::Exception("The Line is invalid");
    // The shift comes first and is therefore scaled too: x = 3 with dx = 1 and factor 2 becomes 8.
    translate(Vector(dx, dy, 0.0));
    const Point origin(0.0, 0.0, 0.0);
    scale(origin, factor);
    for (Point* end : {firstPoint(), secondPoint()})
        if (*end == origin)
            end->setXYZ(0.0, 0.0, 0.0);
}

bool IntersectLine::isSameSegment(const IntersectLine& other) const {
    const Point& a = *firstPoint();
    const Point& b = *secondPoint();
    const Point& c = *other.firstPoint();
    const Point& d = *other.secondPoint();
    return (a == c && b == d) || (a == d && b == c);
}

bool IntersectLine::onSegment(const Point& p) const {
    const double tol = kfx::tolerance;
    double t = 0.0;
    // t runs from 0 at the first end to 1 at the second, so the slack is a fraction of the length,
    // not a distance.
    return parameterOf(p, t) && t >= -tol && t <= 1.0 + tol;
}

bool IntersectLine::intersectionWith(const IntersectLine& other, Point& out) const {
    if (isParallelTo(other)) {
        const double tol = kfx::tolerance;
        double t = 0.0;
        if (other.parameterOf(*firstPoint(), t) && t >= -tol && t <= 1.0 + tol) {
            out = *firstPoint();
            return true;
        }
        if (other.parameterOf(*secondPoint(), t)) {
            if (t >= -tol && t <= 1.0 + tol) {
                out = *secondPoint();
                return true;
            }
            // Neither end of this line lies on the other, yet the other may lie within this one:
            // then its first end (else its second) is where they meet, as in the opposite order.
            for (const Point* end : {other.firstPoint(), other.secondPoint()})
                if (parameterOf(*end, t) && t >= -tol && t <= 1.0 + tol) {
                    out = *end;
                    return true;
                }
            // Collinear with a gap between them, such as 0 to 2 and 5 to 7 on one axis.
            return false;
        }
    }
    // Parallel lines also get here when the second end is not on the other's infinite line.
    return intersection(other, out);
}

bool IntersectLine::absorb(const IntersectLine& other) {
    if (isSameSegment(other))
        return true;
    if (!isParallelTo(other))
        return false;
    const Point a = *other.firstPoint();
    const Point b = *other.secondPoint();
    const bool inA = onSegment(a);
    const bool inB = onSegment(b);
    if (inA && inB)
        return true;
    if (inA) {
        setSecondPoint(a);
        return false;
    }
    if (inB) {
        setFirstPoint(b);
        return false;
    }
    // Reached only when neither end of the other lies on this line: 2 to 8 inside 0 to 10 grows to
    // 0 to 10.
    if (other.onSegment(*firstPoint()) && other.onSegment(*secondPoint())) {
        setFirstPoint(a);
        setSecondPoint(b);
        layer_ = other.layer_;
        return true;
    }
    return false;
}

IntersectLine* IntersectLine::splitAt(IntersectPoint* node) {
    // Built before the first end moves, because it takes the old position; it also needs
    // startNode_ before that is overwritten below.
    auto* part = new IntersectLine(*firstPoint(), *node);
    part->setStartNode(startNode_);
    part->setEndNode(node);
    // The old start node must now refer to the new piece, since this line no longer reaches it.
    if (startNode_)
        startNode_->replaceLine(part, this);
    firstPoint()->setX(node->x());
    firstPoint()->setY(node->y());
    startNode_ = node;
    part->setLayer(layer_);
    return part;
}

} // namespace geometry
