#pragma once

namespace geometry {

class Point;
class Line;
class Matrix;

/// A free vector of three components. Equality and the zero test are tolerant (kfx::tolerance).
class Vector {
public:
    constexpr Vector() noexcept = default;
    constexpr Vector(const double& x, const double& y, const double& z) noexcept : x_(x), y_(y), z_(z) {}
    constexpr Vector(const Vector&) noexcept = default;
    Vector& operator=(const Vector&) = default;
    /// to − from.
    Vector(const Point& from, const Point& to);
    /// to − from; a null point throws " NULL Input Point".
    Vector(const Point* from, const Point* to);
    /// The line's first end point minus its second: points from the second end to the first.
    explicit Vector(const Line& line);
    virtual ~Vector();

    /// Projection of this vector onto the direction of onto; zero when either is zero.
    virtual Vector projection(const Vector* onto) const;
    virtual Vector projection(const Vector& onto) const;
    virtual double absCosX() const;
    virtual double absCosY() const;
    virtual double absCosZ() const;
    /// Parallel when the squared sine of the angle is within the tolerance (zero vectors are
    /// parallel to everything).
    virtual bool isParallel(const Vector* other) const;
    virtual bool isParallel(const Vector& other) const;
    /// Parallel when the sine of the angle itself is within the tolerance.
    virtual bool isParallelStrict(const Vector* other) const;
    virtual bool isParallelStrict(const Vector& other) const;
    /// Perpendicular when the cosine is within the tolerance; throws for a zero vector.
    virtual bool isPerpendicular(const Vector* other) const;
    virtual bool isPerpendicular(const Vector& other) const;
    /// Rotates in place, right-handed, about the axis by the angle (radians).
    virtual void rotate(const Vector* axis, const double& angle);
    virtual void rotate(const Vector& axis, const double& angle);
    /// Scales (s1 scales y, s2 scales x, s3 scales z) and rotates about x, y and z in turn; the
    /// translation arguments are ignored, a vector does not move.
    virtual void transform(const double& dx, const double& dy, const double& dz, const double& s1,
                           const double& s2, const double& s3, const double& rx, const double& ry,
                           const double& rz);

    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    void setX(const double& v) { x_ = v; }
    void setY(const double& v) { y_ = v; }
    void setZ(const double& v) { z_ = v; }
    /// Component 0, 1 or 2 (no range check).
    double operator[](const int& i) const { return i == 0 ? x_ : (i == 1 ? y_ : z_); }

    Vector operator+(const Vector& o) const { return {x_ + o.x_, y_ + o.y_, z_ + o.z_}; }
    Vector operator-(const Vector& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_}; }
    Vector operator-() const { return *this * -1.0; }
    Vector operator*(double f) const { return {x_ * f, y_ * f, z_ * f}; }
    /// Throws "Divide By Zero" for a divisor of exactly 0.
    Vector operator/(double d) const;
    /// The point displaced by this vector (a new point without links).
    Point operator+(const Point& p) const;
    Vector& operator*=(double f);
    Vector& operator+=(const Vector& o);
    Vector& operator/=(double d);
    double dot(const Vector& o) const { return x_ * o.x_ + y_ * o.y_ + z_ * o.z_; }
    double dotProduct(const Vector& o) const { return dot(o); }
    double operator*(const Vector& o) const { return dot(o); }
    Vector crossProduct(const Vector& o) const;
    void crossInPlace(const Vector& o) { *this = crossProduct(o); }
    /// Every component tolerantly equal.
    bool operator==(const Vector& o) const;
    bool operator!=(const Vector& o) const { return !(*this == o); }
    /// True when every component is within the tolerance of 0.
    bool isZero() const;
    /// v becomes m v; a null v throws " NULL Input Vector".
    static void applyMatrix(Vector* v, const Matrix& m);

    double length() const;
    /// Divides by the length when it is positive; a zero vector is left alone.
    void normalize();
    /// The vector divided by its length, without a zero check.
    Vector unit() const;
    /// Rescales to length L; a vector of exactly zero length is left alone.
    void setLength(const double& L);
    /// Rounds the components to a number of decimals; returns the rounded z.
    double round(const int& digits);
    /// Sine of the angle to other; 0 when either is zero.
    double sinAngle(const Vector& other) const;
    /// Cosine of the angle to other; throws "Undefined angle (zero vector)" for a zero vector.
    double cosAngle(const Vector& other) const;
    /// Counterclockwise angle in [0, 2π) from this vector to other, seen from the tip of the
    /// plane normal.
    double angle(const Vector& other, const Vector& planeNormal) const;
    /// The right-handed rotation about this vector as axis by the angle (radians).
    Matrix rotationMatrix(const double& angle) const;

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
};

Vector operator*(double f, const Vector& v);

extern const Vector xAxis;
extern const Vector yAxis;
extern const Vector zAxis;
extern const Vector zeroVector;

} // namespace geometry
