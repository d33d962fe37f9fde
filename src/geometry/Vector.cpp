/*
 * Implements three-component vector arithmetic, angle tests and rotation. Comparisons between
 * vectors go through kfx::equal per component, and isZero, built on them, guards the methods that
 * need a unit vector. The angle tests rest on sinAngle and cosAngle, which normalize both operands
 * so that lengths do not count. Pointer overloads reject null and forward to the reference
 * versions, and rotate multiplies by the matrix its axis builds.
 */
#include "geometry/Vector.h"

#include "geometry/Line.h"
#include "geometry/Matrix.h"
#include "geometry/Point.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geometry {

// constinit guarantees initialization before any dynamic initializer runs, so static objects
// elsewhere can use these constants.
constinit const Vector xAxis{1.0, 0.0, 0.0};
constinit const Vector yAxis{0.0, 1.0, 0.0};
constinit const Vector zAxis{0.0, 0.0, 1.0};
constinit const Vector zeroVector{0.0, 0.0, 0.0};

namespace {
const char* const nullVector = " NULL Input vector";
const char* const zeroAngle = "Undefined angle (zero vector)";
} // namespace

Vector::Vector(const Point& from, const Point& to)
    : x_(to.x() - from.x()), y_(to.y() - from.y()), z_(to.z() - from.z()) {}

Vector::Vector(const Point* from, const Point* to) {
    if (!from || !to)
        throw kfx::Exception(" NULL Input Point");
    *this = Vector(*from, *to);
}

// The result runs from the second point to the first: a line from (0, 0, 0) to (4, 0, 0) gives
// (-4, 0, 0).
Vector::Vector(const Line& line) {
    const Point* a = line.firstPoint();
    const Point* b = line.secondPoint();
    if (!a || !b)
        throw kfx::Exception(" NULL Input Point");
    *this = Vector(*b, *a);
}

Vector::~Vector() = default;

Vector Vector::projection(const Vector* onto) const {
    if (!onto)
        throw kfx::Exception(nullVector);
    return projection(*onto);
}

// The length of onto has no influence: (3, 4, 0) onto (10, 0, 0) gives (3, 0, 0). The zero test
// keeps unit from dividing by zero.
Vector Vector::projection(const Vector& onto) const {
    if (isZero() || onto.isZero())
        return zeroVector;
    const Vector u = onto.unit();
    return u * dot(u);
}

double Vector::absCosX() const { return std::fabs(x_) / length(); }
double Vector::absCosY() const { return std::fabs(y_) / length(); }
double Vector::absCosZ() const { return std::fabs(z_) / length(); }

bool Vector::isParallel(const Vector* other) const {
    if (!other)
        throw kfx::Exception(nullVector);
    return isParallel(*other);
}

// Squaring shrinks a small sine further (0.001 becomes 0.000001), which makes this test more
// lenient than isParallelStrict. A zero vector counts as parallel to everything, whereas
// isPerpendicular throws for one.
bool Vector::isParallel(const Vector& other) const {
    const double s = sinAngle(other);
    return kfx::equal(s * s, 0.0);
}

bool Vector::isParallelStrict(const Vector* other) const {
    if (!other)
        throw kfx::Exception(nullVector);
    return isParallelStrict(*other);
}

bool Vector::isParallelStrict(const Vector& other) const { return kfx::equal(sinAngle(other), 0.0); }

bool Vector::isPerpendicular(const Vector* other) const {
    if (!other)
        throw kfx::Exception(nullVector);
    return isPerpendicular(*other);
}

bool Vector::isPerpendicular(const Vector& other) const { return kfx::equal(cosAngle(other), 0.0); }

void Vector::rotate(const Vector* axis, const double& angle) {
    if (!axis)
        throw kfx::Exception(nullVector);
    rotate(*axis, angle);
}

void Vector::rotate(const Vector& axis, const double& angle) { *this = axis.rotationMatrix(angle) * *this; }

// Scales the components, then rotates about x, y and z in that order; changing the order changes
// the result. The first three arguments are ignored. Separate intermediates are needed because
// both formulas of a rotation read the values from before it.
void Vector::transform(const double&, const double&, const double&, const double& s1, const double& s2,
                       const double& s3, const double& rx, const double& ry, const double& rz) {
    double x = x_ * s2;
    double y = y_ * s1;
    double z = z_ * s3;
    const double y1 = y * std::cos(rx) - z * std::sin(rx);
    const double z1 = z * std::cos(rx) + y * std::sin(rx);
    const double z2 = z1 * std::cos(ry) - x * std::sin(ry);
    const double x1 = x * std::cos(ry) + z1 * std::sin(ry);
    x_ = x1 * std::cos(rz) - y1 * std::sin(rz);
    y_ = x1 * std::sin(rz) + y1 * std::cos(rz);
    z_ = z2;
}

Vector Vector::operator/(double d) const {
    if (d == 0.0)
        throw kfx::Exception("Divide By Zero");
    return *this * (1.0 / d);
}

Point Vector::operator+(const Point& p) const { return Point(p.x() + x_, p.y() + y_, p.z() + z_); }

Vector& Vector::operator*=(double f) {
    x_ *= f;
    y_ *= f;
    z_ *= f;
    return *this;
}

Vector& Vector::operator+=(const Vector& o) {
    x_ += o.x_;
    y_ += o.y_;
    z_ += o.z_;
    return *this;
}

Vector& Vector::operator/=(double d) {
    *this = *this / d;
    return *this;
}

Vector Vector::crossProduct(const Vector& o) const {
    return {y_ * o.z_ - z_ * o.y_, z_ * o.x_ - x_ * o.z_, x_ * o.y_ - y_ * o.x_};
}

bool Vector::operator==(const Vector& o) const {
    return kfx::equal(x_, o.x_) && kfx::equal(y_, o.y_) && kfx::equal(z_, o.z_);
}

bool Vector::isZero() const { return *this == zeroVector; }

void Vector::applyMatrix(Vector* v, const Matrix& m) {
    if (!v)
        throw kfx::Exception(" NULL Input Vector");
    *v = m * *v;
}

double Vector::length() const { return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_); }

void Vector::normalize() {
    const double l = length();
    if (l > 0.0)
        *this = *this * (1.0 / l);
}

// Callers must exclude the zero vector first, as there is no check before the division.
Vector Vector::unit() const {
    const double l = length();
    return {x_ / l, y_ / l, z_ / l};
}

// A negative L reverses the vector, and a zero vector stays zero. (3, 4, 0) with L = 10 becomes
// (6, 8, 0).
void Vector::setLength(const double& L) {
    const double l = length();
    if (l == 0.0)
        return;
    *this = (*this * L) / l;
}

double Vector::round(const int& digits) {
    x_ = kfx::round(x_, digits);
    y_ = kfx::round(y_, digits);
    z_ = kfx::round(z_, digits);
    return z_;
}

// Never negative, so 30 and 150 degrees both give 0.5 and opposite vectors count as parallel.
double Vector::sinAngle(const Vector& other) const {
    if (isZero() || other.isZero())
        return 0.0;
    return unit().crossProduct(other.unit()).length();
}

double Vector::cosAngle(const Vector& other) const {
    if (isZero() || other.isZero())
        throw kfx::Exception(zeroAngle);
    return unit().dot(other.unit());
}

double Vector::angle(const Vector& other, const Vector& planeNormal) const {
    if (isZero() || other.isZero())
        throw kfx::Exception(zeroAngle);
    const Vector a = unit();
    const Vector b = other.unit();
    // Equal and opposite vectors are settled first because their cross product vanishes and could
    // not show a turning sense.
    if (a == b)
        return 0.0;
    if (a == -b)
        return std::numbers::pi;
    Vector m = planeNormal;
    m.normalize();
    Vector c = a.crossProduct(b);
    // Rounding can push the dot product slightly past 1 or -1, where acos would return NaN.
    const double theta = std::acos(std::clamp(a.dot(b), -1.0, 1.0));
    const double s = c.sinAngle(m);
    // The squared sine vanishes whether c points along m or against it; which of the two holds is
    // decided further down.
    if (kfx::notEqual(s * s, 0.0)) {
        const char* text = "The two vectors are not in the plane defined by the plan vector.";
        // Both vectors may still be perpendicular to m, here tested leniently on a tenth of the
        // dot product. Then the unsigned angle, at most pi, is returned with a diagnostic instead
        // of an exception.
        if (kfx::equal(std::fabs(m.dot(a)) * 0.1, 0.0) && kfx::equal(std::fabs(m.dot(b)) * 0.1, 0.0)) {
            kfx::diagnostic(text, "geometry::Vector::angle", 469, "Vector");
            return theta;
        }
        throw kfx::Exception(text);
    }
    c.normalize();
    // c opposite to m means the turn exceeds pi. About z, from x to y gives pi/2, and from y to x
    // gives 2 pi - pi/2 = 3 pi/2.
    if (kfx::notEqual(c.x_, m.x_) || kfx::notEqual(c.y_, m.y_) || kfx::notEqual(c.z_, m.z_))
        return 2.0 * std::numbers::pi - theta;
    return theta;
}

Matrix Vector::rotationMatrix(const double& angle) const {
    if (isZero())
        throw kfx::Exception(zeroAngle);
    const double c = std::cos(angle);
    const Vector u = unit();
    // Near a multiple of pi the sine is only a rounding residue, so the matrix is built without
    // it: the identity for a positive cosine, the half turn for a negative one.
    if (1.0 - std::fabs(c) < 1e-12) {
        if (c > 0)
            return {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The exact half turn about the axis, 2 u uᵀ − I (diag(−1, −1, 1) for the z axis).
        const double ux = u.x_, uy = u.y_, uz = u.z_;
        return {2 * ux * ux - 1, 2 * ux * uy,     2 * ux * uz, //
                2 * ux * uy,     2 * uy * uy - 1, 2 * uy * uz, //
                2 * ux * uz,     2 * uy * uz,     2 * uz * uz - 1};
    }
    const double s = std::sin(angle);
    if (u == zAxis)
        return {c, -s, 0, s, c, 0, 0, 0, 1};
    // General axis-angle form. For the x axis, t + c = 1 and the rows become (1, 0, 0), (0, c, -s)
    // and (0, s, c).
    const double ux = u.x_, uy = u.y_, uz = u.z_, t = 1.0 - c;
    return {ux * ux * t + c,      ux * uy * t - uz * s, ux * uz * t + uy * s, //
            ux * uy * t + uz * s, uy * uy * t + c,      uy * uz * t - ux * s, //
            ux * uz * t - uy * s, uy * uz * t + ux * s, uz * uz * t + c};
}

Vector operator*(double f, const Vector& v) { return v * f; }

} // namespace geometry
