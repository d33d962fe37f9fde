#pragma once

#include "geometry/Point.h"
#include "geometry/Shape.h"

namespace geometry {

/// A triangle over three points that belong to its owner (the model triangle sets them).
class Triangle : public Shape {
public:
    Triangle() = default;
    Triangle(Point* first, Point* second, Point* third);
    ~Triangle() override;

    void setCorners(Point* first, Point* second, Point* third);
    Point* first() const { return first_; }
    Point* second() const { return second_; }
    Point* third() const { return third_; }

    /// The mean of the three corners. A missing corner throws " NULL Input Point".
    virtual Point centroid() const;
    /// Area from the cross product of two sides; 0 for collinear corners. A missing corner throws
    /// " NULL Input Point".
    virtual double area() const;
    /// Signed distance of q from the triangle's plane, positive on the side the normal
    /// (p1 − p3) × (p2 − p3) points to (above the plane for corners anticlockwise seen from +z);
    /// 0 for collinear corners, whose plane is undefined.
    virtual double signedDistance(const Point& q) const;
    virtual bool isDefined() const { return defined_; }

private:
    void requireCorners() const;

    Point* first_ = nullptr;
    Point* second_ = nullptr;
    Point* third_ = nullptr;
    bool defined_ = true;
};

} // namespace geometry
