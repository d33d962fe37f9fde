/*
 * Holds a point in a relation to two reference points that is measured once, at construction, and
 * put back on request after those points have moved. classify() picks one of three relations and
 * stores its numbers. updatePercentagePoint() turns them into coordinates again, then updates the
 * dependent shape and after it the point. A position made through create() sits in a container,
 * which updateAll() walks and which the destructor leaves unless detach() has cut that link
 * before.
 */
#include "kfx/shapes/PointPosition.h"

#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/shapes/Point.h"

#include <QString>

#include <cmath>

namespace kfx {

PointPosition::PointPosition(Point* point, Point* first, Point* second, bool keepY, Shape* shape,
                             Container<PointPosition>* container, bool interpolateZ)
    : point_(point), first_(first), second_(second), keepY_(keepY), shape_(shape), container_(container),
      interpolateZ_(interpolateZ) {
    classify();
}

PointPosition::~PointPosition() {
    if (container_)
        container_->remove(this);
}

PointPosition* PointPosition::create(Container<PointPosition>* container, Point* first, Point* second,
                                     Point* point, Shape* shape, bool keepY, bool active) {
    auto* position = new PointPosition(point, first, second, keepY, shape, container, false);
    if (container)
        container->add(position);
    position->setActive(active);
    return position;
}

void PointPosition::updateAll(Container<PointPosition>* container, Shape* filter) {
    if (!container)
        return;
    // A copy of the list is walked, so a container that changes during an update does not disturb
    // the iteration.
    const std::vector<PointPosition*> positions = container->elements();
    for (PointPosition* p : positions)
        if (p && (!filter || p->shape_ == filter))
            p->updatePercentagePoint(false);
}

// Divides the first coordinate difference that is not zero, trying x, then y, then z, so a
// vertical line still gives a value. With a = (4, 0, 0), b = (0, 0, 0) and p = (1, 0, 0) the
// answer is 1/4; 1 stands for a and 0 for b. Coinciding ends answer 0.
double PointPosition::lineParameter(const Point& a, const Point& b, const Point& p) {
    const double d[3] = {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()};
    const double q[3] = {p.x() - b.x(), p.y() - b.y(), p.z() - b.z()};
    for (int i = 0; i < 3; ++i)
        if (notEqual(d[i], 0.0))
            return q[i] / d[i];
    return 0.0;
}

void PointPosition::interpolate(const Point& a, const Point& b, Point& target, double t) {
    target.setXYZ(b.x() + t * (a.x() - b.x()), b.y() + t * (a.y() - b.y()), b.z() + t * (a.z() - b.z()));
}

void PointPosition::classify() {
    if (!point_ || !first_ || !second_)
        return;
    const Point& A = *first_;
    const Point& B = *second_;
    const Point& P = *point_;
    const bool sameEnds = A == B;
    // On the line through A and B (also beyond an end): follow by the line parameter, so that
    // the point stays on the line when A or B moves.
    const bool onLine = sameEnds ? P == A : equal(P.distanceToLine(A, B), 0.0);
    if (!onLine) {
        const geometry::Vector ab = B - A;
        // This t runs from 0 at A to 1 at B, the opposite way to parameter_. Strictly between the
        // two, the foot of the perpendicular lies inside the segment and base angles describe the
        // point.
        const double t = ab.dot(P - A) / ab.dot(ab);
        if (t <= 0.0 || t >= 1.0) {
            type_ = 2;
            parameter_ = -1.0;
            value1_ = t <= 0.0 ? P.distance(A) : 0.0;
            value2_ = t <= 0.0 ? 0.0 : P.distance(B);
            side_ = P.side(ab, A) == 1;
            // Where the point lies from its end, along A→B and across it: a point beyond the
            // end and off the line is put back there, not on the perpendicular through the end.
            geometry::Vector d = ab;
            d.normalize();
            const geometry::Vector fromEnd = P - (t <= 0.0 ? A : B);
            // For A = (0, 0), B = (4, 0) and P = (6, 3), t is 1.5, along_ is 2 and across_ is 3;
            // the sign that fabs drops is kept in side_.
            along_ = fromEnd.dot(d);
            across_ = std::fabs(fromEnd.x() * d.y() - fromEnd.y() * d.x());
            return;
        }
        value1_ = A.angleBetween(P, B);
        value2_ = B.angleBetween(A, P);
        type_ = 1;
        parameter_ = -1.0;
        side_ = P.side(ab, A) == 1;
        return;
    }
    type_ = 0;
    value1_ = value2_ = 0.0;
    side_ = false;
    parameter_ = lineParameter(A, B, P);
}

void PointPosition::updatePercentagePoint(bool skipFlag) {
    if (!active_)
        return;
    if (first_ && second_ && point_) {
        const Point& A = *first_;
        const Point& B = *second_;
        Point& P = *point_;
        if (type_ == 0) {
            const double t = parameter_;
            const double x = B.x() + (A.x() - B.x()) * t;
            const double y = keepY_ ? P.y() : B.y() + (A.y() - B.y()) * t;
            const double z = interpolateZ_ ? B.z() + (A.z() - B.z()) * t : P.z();
            P.setXYZ(x, y, z);
        } else if (type_ == 1) {
            geometry::Point apex(P.x(), P.y(), P.z());
            geometry::Point::alignOnTriangle(apex, A, value1_, B, value2_, side_);
            P.setXYZ(apex.x(), apex.y(), P.z());
        } else if (type_ == 2) {
            // The point was off the line when measured, so its distance to A is nonzero exactly
            // when it was recorded from A.
            const bool fromA = value1_ != 0.0;
            const Point& end = fromA ? A : B;
            geometry::Vector d = B - A;
            d.normalize();
            // A quarter turn of A→B: counter-clockwise when side is set, clockwise otherwise.
            const geometry::Vector n =
                side_ ? geometry::Vector(-d.y(), d.x(), 0) : geometry::Vector(d.y(), -d.x(), 0);
            P.setXYZ(end.x() + d.x() * along_ + n.x() * across_, end.y() + d.y() * along_ + n.y() * across_,
                     P.z());
        } else {
            diagnostic("Unknown PointPosition type", "kfx::PointPosition::updatePercentagePoint", __LINE__,
                       __FILE__);
        }
        if (shape_)
            shape_->update();
    }
    if (point_ && !(skipFlag && (!first_ || !second_)))
        point_->update();
}

void PointPosition::detach() {
    // With container_ null the destructor no longer calls back into the container that is deleting
    // it.
    first_ = nullptr;
    second_ = nullptr;
    parameter_ = -1.0;
    value1_ = value2_ = 0.0;
    container_ = nullptr;
}

void PointPosition::removeChild(Object* child) {
    // The object deletes itself here, so a caller must not touch it after this call. The null test
    // keeps a null child from matching a null point_.
    if (child && child == static_cast<Object*>(point_))
        delete this;
}

} // namespace kfx
