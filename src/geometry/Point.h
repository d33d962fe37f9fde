#pragma once

#include "geometry/Shape.h"
#include "geometry/Vector.h"

#include <QString>

#include <iosfwd>
#include <memory>
#include <vector>

namespace kfx {
class DiscontinuitySolidPair;
}

namespace geometry {

class Line;

/// A three-dimensional point value (the plane model works at z = 0). Coordinates are read
/// through the virtual getters so that subclasses keeping them elsewhere stay consistent;
/// `changed` runs after every setter and move except `transform` and `randomShift`.
class Point : public Shape {
public:
    using LinkList = std::vector<kfx::DiscontinuitySolidPair*>;

    /// Decimals to which setters and transforms round the coordinates they store; 0 = off.
    static inline int roundingDigits = 0;

    constexpr Point() noexcept = default;
    constexpr Point(const double& x, const double& y, const double& z) noexcept : x_(x), y_(y), z_(z) {}
    /// Copies the coordinates and, when the source has links, a list with the same records.
    Point(const Point& other);
    /// As the copy; a null pointer throws " NULL Input Point".
    explicit Point(const Point* other);
    /// Copies coordinates and link list (none when the source has none); no `changed`.
    Point& operator=(const Point& other);
    ~Point() override;

    virtual void setX(const double& v);
    virtual double x() const { return x_; }
    virtual void setY(const double& v);
    virtual double y() const { return y_; }
    virtual void setZ(const double& v);
    virtual double z() const { return z_; }
    /// Scaling about a centre; a factor of exactly 0 throws "factor is Zero".
    virtual void scale(const Point* centre, const double* factor);
    virtual void scale(const Point& centre, const double& factor);
    /// Rotation about the axis through a and b.
    virtual void rotate(const double& angle, const Point& a, const Point& b);
    /// Rotation about the axis (ax, ay, az) through the coordinate origin.
    virtual void rotate(const double& angle, const double& ax, const double& ay, const double& az);
    virtual void rotate(const Line* axis, const double& angle);
    /// Rotation about the line from its first to its second end point.
    virtual void rotate(const Line& axis, const double& angle);
    virtual void rotate(const Point* centre, const Vector* axis, const double& angle);
    /// Rotation about an axis through a centre (vector rotation); the link list is dropped.
    virtual void rotate(const Point& centre, const Vector& axis, const double& angle);
    /// As the rotation about a centre, but only z changes.
    virtual void rotateZOnly(const Point& centre, const Vector& axis, const double& angle);
    virtual void translate(const Vector* v);
    virtual void translate(const Vector& v);
    /// Moves the point by distance to the right of direction in the xy plane (left when negative).
    virtual void offset(const Vector& direction, const double& distance);
    virtual void setXYZ(const double& x, const double& y, const double& z);

    /// 1 off the line through a and b, 2 strictly between, 6 at an end, 8 on the line outside.
    virtual int positionOnSegment(const Point& a, const Point& b) const;
    /// 1 when x, y and z are each tolerantly equal, otherwise 2.
    virtual int coincides(const Point& p) const;
    virtual int coincides(const double& x, const double& y, const double& z) const;
    /// 8 when the segment from this point to e meets the segment b–c, otherwise 16.
    virtual int segmentsIntersect(const Point& e, const Point& b, const Point& c) const;
    /// In the axis-aligned box of a and b, each axis product not below −tolerance.
    virtual bool isInBox(const Point& a, const Point& b) const;
    virtual bool isInBox(const double& ax, const double& ay, const double& az, const double& bx,
                         const double& by, const double& bz) const;
    /// In the angle swept counterclockwise from line 1 (p1, dir1) to line 2 (p2, dir2), or between
    /// two parallel lines of the same direction.
    virtual bool isInSector(const Vector& dir1, const Point& p1, const Vector& dir2, const Point& p2) const;
    /// As isInBox with the tolerance squared.
    virtual bool isBetween(const Point& a, const Point& b) const;
    virtual bool isBetween(const double& ax, const double& ay, const double& az, const double& bx,
                           const double& by, const double& bz) const;
    /// On the perpendicular to a–b through a or through b; signed distances in da, db.
    virtual bool isOnEndPerpendicular(const Point& a, const Point& b, double& da, double& db) const;
    /// On the closed segment a–b (z ignored when ignoreZ). Throws code 10001 for a degenerate
    /// segment that the end tests do not decide.
    virtual bool isOnSegment(const Point& a, const Point& b, const bool& ignoreZ) const;
    virtual bool isOnSegment(const double& ax, const double& ay, const double& az, const double& bx,
                             const double& by, const double& bz, const bool& ignoreZ) const;
    /// 8 when this point and q both lie on the ray centre→ref, 4 when one does, 2 when ref lies
    /// angularly between them, 1 otherwise.
    virtual int angularPosition(const Point& q, const Point& centre, const Point& ref) const;
    /// Translate, scale (each factor when not 1) and rotate about x, y, z; no `changed`.
    virtual void transform(const double& dx, const double& dy, const double& dz, const double& sx,
                           const double& sy, const double& sz, const double& rx, const double& ry,
                           const double& rz);
    /// Random displacement of at most radius (z only when it is not 0), drawn from the shared
    /// fixed-seed generator; returns the last coordinate written.
    virtual double randomShift(const double& radius);
    /// 0 right of the direction through origin, 1 left, 2 on it.
    virtual int side(const Vector& direction, const Point& origin) const;
    /// Hook run after a coordinate change; empty here.
    virtual void changed() {}
    /// Tie-breaker of operator< for points at identical coordinates; 0 for plain points.
    virtual long long sortKey() const { return 0; }

    /// Copies the other point's coordinates (no rounding); keeps the link list.
    void setPoint(const Point& p);

    Point operator+(const Point& o) const;
    Point operator+(const Vector& v) const;
    Point operator-(const Vector& v) const;
    /// The vector from o to this point.
    Vector operator-(const Point& o) const;
    Point operator*(double f) const;
    /// Throws "Divide By Zero" for a divisor of exactly 0.
    Point operator/(double d) const;
    Point& operator+=(const Vector& v);
    /// Each coordinate tolerantly equal.
    bool operator==(const Point& o) const;
    bool operator!=(const Point& o) const { return !(*this == o); }
    /// Each coordinate equal within the absolute tolerance given (operator== uses kfx::tolerance).
    bool equals(const Point& o, double within) const;
    /// Strict order: x, y, z exactly, then sortKey.
    bool operator<(const Point& o) const;

    /// Text key of the position (coordinates snapped to the tolerance, exponent form, six decimals).
    QString hashKey() const;
    /// Every coordinate strictly inside (−1e30, 1e30).
    bool isDefined() const;

    /// The link list, created empty on first request. The point owns the list, not the records.
    LinkList& links();
    const LinkList* linkList() const { return links_.get(); }
    /// Orders the records by their angle key, ascending, by exchanging their contents.
    void sortLinks();

    double distance(const Point& p) const;
    double distanceTo(const double& x, const double& y, const double& z) const;
    /// Distance to the infinite line through a and b (to a when they coincide); −1e30 when undefined.
    double distanceToLine(const double& ax, const double& ay, const double& az, const double& bx,
                          const double& by, const double& bz) const;
    double distanceToLine(const Point& a, const Point& b) const;
    /// As above for the line's end points; −1.0 when the line lacks one.
    double distanceToLine(const Line* line) const;
    static double distanceToInfiniteLine(const double& px, const double& py, const double& pz,
                                         const double& ax, const double& ay, const double& az,
                                         const double& bx, const double& by, const double& bz);
    /// Positive on the side the normal (a − c) × (b − c) points to.
    double signedDistanceToPlane(const Point& a, const Point& b, const Point& c) const;
    static double signedDistanceToPlane(const double& px, const double& py, const double& pz,
                                        const double& ax, const double& ay, const double& az,
                                        const double& bx, const double& by, const double& bz,
                                        const double& cx, const double& cy, const double& cz);
    /// Cosine of the angle at vertex v between the directions to a and to b.
    static double cosAngle(const double& vx, const double& vy, const double& vz, const double& ax,
                           const double& ay, const double& az, const double& bx, const double& by,
                           const double& bz);
    /// Angle in [0, π] at this point between the directions to a and b; 1e30 when this point
    /// coincides with either.
    double angleBetween(const double& ax, const double& ay, const double& az, const double& bx,
                        const double& by, const double& bz) const;
    double angleBetween(const Point& a, const Point& b) const;

    /// Writes into out.x, out.y the apex of the triangle on base p1 p2 with interior angles alpha
    /// at p1 and beta at p2 (radians); right of p1→p2, left when flip.
    static void alignOnTriangle(Point& out, const Point& p1, const double& alpha, const Point& p2,
                                const double& beta, const bool& flip);
    /// Sets out on the perpendicular to p1 p2 at p1 (when d1 ≠ 0) or at p2; right of p1→p2, left
    /// when flip.
    static void alignOnPerpendicular(Point& out, const Point& p1, const double& d1, const Point& p2,
                                     const double& d2, const bool& flip);
    /// This point moved by distance along the normal of the plane through it, q and r.
    Point normalOffset(const double& distance, const Point& q, const Point& r) const;

    /// Restarts the shared generator of randomShift at a seed (runs are reproducible without it).
    static void seedRandomShift(unsigned seed);

private:
    void store(double x, double y, double z);

    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
    std::unique_ptr<LinkList> links_;
};

Point operator*(double f, const Point& p);
std::ostream& operator<<(std::ostream& os, const Point& p);

/// (a + b) × 0.5, a new point without links.
Point midPoint(const Point& a, const Point& b);
/// Each coordinate within tol (inclusive, absolute).
bool isNear(const Point& a, const Point& b, double tol);
/// True when the closed polygon runs counterclockwise in the xy plane; false when empty.
bool isAntiClockwise(const std::vector<Point*>& points);
/// Reverses the list in place when it runs counterclockwise.
void makeClockwise(std::vector<Point*>& points);
/// True when all points lie in one plane (within the tolerance).
bool isPlanar(const std::vector<Point*>& points);

extern const Point origin;

} // namespace geometry
