#pragma once

#include "geometry/Matrix.h"
#include "geometry/Point.h"
#include "geometry/Transformation.h"
#include "geometry/Vector.h"

namespace geometry {

/// A Cartesian coordinate system in space: an origin and three axis vectors, all in global
/// coordinates. The default system is the global one. Angles are in radians.
class Coordinate {
public:
    /// The global system.
    Coordinate();
    /// x along d, y in the plane of d and v on the side of v, z = x × y; all normalised. Parallel
    /// or zero vectors leave y and z zero (a degenerate system).
    Coordinate(const Vector& d, const Vector& v, const Point& origin);
    virtual ~Coordinate();
    Coordinate(const Coordinate&) = default;
    Coordinate& operator=(const Coordinate&) = default;

    Point origin() const { return origin_; }
    Vector xAxis() const { return xAxis_; }
    Vector yAxis() const { return yAxis_; }
    Vector zAxis() const { return zAxis_; }
    void setOrigin(const Point& p) { origin_ = p; }
    /// Stores the three vectors normalised; they are not made orthogonal.
    void setAxes(const Vector& x, const Vector& y, const Vector& z);

    /// Moves the origin by the vector, unless every component is within the tolerance of 0.
    void translate(const Vector& v);
    /// Moves the origin sideways, to the right of the direction in the xy plane.
    void offsetOrigin(const Vector& direction, const double& distance);
    /// Rotates the axes about the axis vector and the origin about the line through centre along
    /// it; an angle within the tolerance of 0 changes nothing.
    void rotate(const Point& centre, const Vector& axis, const double& angle);

    /// The matrix that turns components along other's axes into components along this system's.
    Matrix rotationMatrix(const Coordinate& other) const;
    /// The components along this system's axes of a vector given along other's.
    Vector transformVector(const Vector& v, const Coordinate& other) const;
    /// The coordinates in this system of a point given in other's coordinates.
    Point transformPoint(const Point& p, const Coordinate& other) const;
    /// The displacement that takes other onto this system: the translation this origin − other's
    /// origin and the signed rotations about this system's x, then y, then z axis that turn
    /// other's axes onto these (x and z angles in (−π, π], y angle in [−π/2, π/2]).
    kfx::Transformation transformationTo(const Coordinate& other) const;

    /// True when the axes are the global unit vectors and the origin is the zero point (tolerant).
    bool isGlobal() const;

private:
    Vector xAxis_;
    Vector yAxis_;
    Vector zAxis_;
    Point origin_;
};

} // namespace geometry
