#include "geometry/Coordinate.h"

#include "kfxcore/Compare.h"

#include <cmath>

namespace geometry {

namespace {

/// Right-handed rotation of v about the unit axis u by the angle (Rodrigues), valid for every
/// angle including a half turn.
Vector rotated(const Vector& v, const Vector& u, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + u.crossProduct(v) * s + u * (u.dot(v) * (1.0 - c));
}

/// Rows are the system's axes: turns global components into local ones.
Matrix axesAsRows(const Vector& x, const Vector& y, const Vector& z) {
    return {x.x(), x.y(), x.z(), y.x(), y.y(), y.z(), z.x(), z.y(), z.z()};
}

/// Columns are the system's axes: turns local components into global ones.
Matrix axesAsColumns(const Vector& x, const Vector& y, const Vector& z) {
    return {x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()};
}

} // namespace

Coordinate::Coordinate()
    : xAxis_(1.0, 0.0, 0.0), yAxis_(0.0, 1.0, 0.0), zAxis_(0.0, 0.0, 1.0), origin_(0.0, 0.0, 0.0) {}

Coordinate::Coordinate(const Vector& d, const Vector& v, const Point& origin)
    : xAxis_(d), yAxis_(), zAxis_(d.crossProduct(v)), origin_(origin) {
    yAxis_ = zAxis_.crossProduct(xAxis_);
    xAxis_.normalize();
    yAxis_.normalize();
    zAxis_.normalize();
}

Coordinate::~Coordinate() = default;

void Coordinate::setAxes(const Vector& x, const Vector& y, const Vector& z) {
    xAxis_ = x;
    yAxis_ = y;
    zAxis_ = z;
    xAxis_.normalize();
    yAxis_.normalize();
    zAxis_.normalize();
}

void Coordinate::translate(const Vector& v) {
    if (!kfx::notEqual(v.x(), 0.0) && !kfx::notEqual(v.y(), 0.0) && !kfx::notEqual(v.z(), 0.0))
        return;
    origin_.transform(v.x(), v.y(), v.z(), 1.0, 1.0, 1.0, 0.0, 0.0, 0.0);
}

void Coordinate::offsetOrigin(const Vector& direction, const double& distance) {
    origin_.offset(direction, distance);
}

void Coordinate::rotate(const Point& centre, const Vector& axis, const double& angle) {
    if (kfx::equal(angle, 0.0))
        return;
    xAxis_.rotate(axis, angle);
    yAxis_.rotate(axis, angle);
    zAxis_.rotate(axis, angle);
    origin_.rotate(centre, axis, angle);
}

bool Coordinate::isGlobal() const {
    return xAxis_ == Vector(1.0, 0.0, 0.0) && yAxis_ == Vector(0.0, 1.0, 0.0) &&
           zAxis_ == Vector(0.0, 0.0, 1.0) && origin_ == Point(0.0, 0.0, 0.0);
}

Matrix Coordinate::rotationMatrix(const Coordinate& other) const {
    if (other.isGlobal())
        return axesAsRows(xAxis_, yAxis_, zAxis_);
    if (isGlobal())
        return axesAsColumns(other.xAxis_, other.yAxis_, other.zAxis_);
    return axesAsRows(xAxis_, yAxis_, zAxis_) * axesAsColumns(other.xAxis_, other.yAxis_, other.zAxis_);
}

Vector Coordinate::transformVector(const Vector& v, const Coordinate& other) const {
    return rotationMatrix(other) * v;
}

Point Coordinate::transformPoint(const Point& p, const Coordinate& other) const {
    // The point in global coordinates, measured from this origin, then along these axes.
    const Vector local = p - Point(0.0, 0.0, 0.0);
    const Vector global = axesAsColumns(other.xAxis_, other.yAxis_, other.zAxis_) * local;
    const Vector w = global + (other.origin_ - origin_);
    const Vector r = axesAsRows(xAxis_, yAxis_, zAxis_) * w;
    return {r.x(), r.y(), r.z()};
}

kfx::Transformation Coordinate::transformationTo(const Coordinate& other) const {
    const Vector t = origin_ - other.origin_;
    Vector X = other.xAxis_, Z = other.zAxis_;
    Vector x = xAxis_, y = yAxis_, z = zAxis_;
    for (Vector* v : {&X, &Z, &x, &y, &z})
        v->normalize();
    // Signed components: the rotation keeps its sense, and the two-argument arctangent its
    // quadrant, so the transformation from a to b is the inverse of the one from b to a.
    const double ax = std::atan2(Z.dot(y), Z.dot(z));
    Z = rotated(Z, x, ax);
    const double ay = -std::atan2(Z.dot(x), Z.dot(z));
    X = rotated(rotated(X, x, ax), y, ay);
    const double az = -std::atan2(X.dot(y), X.dot(x));
    return {t.x(), t.y(), t.z(), ax, ay, az};
}

} // namespace geometry
