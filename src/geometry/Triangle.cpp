#include "geometry/Triangle.h"

#include "kfxcore/Exception.h"

#include <cmath>

namespace geometry {

Triangle::Triangle(Point* first, Point* second, Point* third)
    : first_(first), second_(second), third_(third) {}

Triangle::~Triangle() = default;

void Triangle::setCorners(Point* first, Point* second, Point* third) {
    first_ = first;
    second_ = second;
    third_ = third;
}

void Triangle::requireCorners() const {
    if (!first_ || !second_ || !third_)
        throw kfx::Exception(" NULL Input Point");
}

Point Triangle::centroid() const {
    requireCorners();
    return {(first_->x() + second_->x() + third_->x()) / 3.0,
            (first_->y() + second_->y() + third_->y()) / 3.0,
            (first_->z() + second_->z() + third_->z()) / 3.0};
}

double Triangle::area() const {
    requireCorners();
    // Half the length of the cross product of two sides: exact to rounding also for needle
    // triangles, where the half-perimeter formula loses most of its digits.
    return 0.5 * (*second_ - *first_).crossProduct(*third_ - *first_).length();
}

double Triangle::signedDistance(const Point& q) const {
    requireCorners();
    const Vector n = (*first_ - *third_).crossProduct(*second_ - *third_);
    const double length = n.length();
    if (length == 0.0)
        return 0.0;
    return (n.dot(q - Point(0.0, 0.0, 0.0)) - n.dot(*third_ - Point(0.0, 0.0, 0.0))) / length;
}

} // namespace geometry
