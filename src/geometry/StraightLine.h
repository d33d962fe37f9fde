#pragma once

#include "geometry/Line.h"

#include <memory>
#include <vector>

namespace geometry {

/// The straight segment between two end points; also the infinite line through them, on which
/// intersection, closest point and distances work. Direction d = second − first.
class StraightLine : public Line {
public:
    StraightLine() = default;
    /// Refers to a and b; a null pointer throws " NULL Input Point".
    StraightLine(Point* a, Point* b);
    /// Refers to a and b without any check and without caching validity (flag unused).
    StraightLine(Point* a, Point* b, bool unchecked);
    /// Owns copies of a and b.
    StraightLine(const Point& a, const Point& b);
    /// Owns copies; a null pointer throws " NULL Input Point".
    StraightLine(const Point* a, const Point* b);
    /// Owns a copy of p and the point p + v.
    StraightLine(const Point& p, const Vector& v);
    /// Owns copies of the source's end points when the source is defined; no end points otherwise.
    StraightLine(const StraightLine& other);
    /// As the copy; null throws " NULL Input StraightLine".
    explicit StraightLine(const StraightLine* other);
    StraightLine& operator=(const StraightLine&) = delete;
    ~StraightLine() override;

    bool isStraightLine() const override { return true; }
    /// Both end points present; does not depend on the validation flag.
    bool isDefined() const override;
    double length() const override;
    /// The unit direction (zero for a zero-length line); t is ignored.
    Vector direction(const double& t) const override;
    Point pointAt(const double& t) const override;
    std::vector<Point> vertices() const override;
    /// Upward ray test at p.x: 1.0 when the segment passes above p, 0.5 on it, 0.0 below or not
    /// covering. A vertical segment at p.x answers by the span of its y values.
    double isAbove(const Point& p, bool& covered, bool& atEnd) const override;
    using Line::setEndDirection;
    using Line::setStartDirection;
    /// Moves the second end so that the line leaves the first end along v, keeping its length.
    void setStartDirection(const Vector& v) override;
    /// Moves the first end so that second→first runs along v, keeping the length.
    void setEndDirection(const Vector& v) override;
    Line* subLine(const double& t1, const double& t2) const override;
    using Line::divideIntoPoints;
    void divideIntoPoints(const unsigned& n, std::vector<Point*>& list) const override;
    /// Foot of p on the infinite line; answers the distance.
    double closestPoint(const Point& p, Point& foot) const override;
    /// Parameter of a point on the infinite line (< 0 before the first end, > 1 beyond the second).
    bool parameterOf(const Point& p, double& t) const override;

    virtual Point midPoint() const;
    virtual bool intersectsLine(const Line& other, Point& out) const;
    /// Intersection of the infinite lines; true when it lies within this segment.
    virtual bool intersectsSegment(const Line& other, Point& out) const;
    /// Intersection of the two infinite lines; false when parallel, not coplanar or undefined.
    virtual bool intersection(const StraightLine& other, Point& out) const;
    virtual double distanceTo(const Line& other) const;
    virtual double distanceTo(const Point& a, const Point& b) const;
    /// Distance between this infinite line and the one through a and b (0 when they meet).
    virtual double distanceTo(const double& ax, const double& ay, const double& az, const double& bx,
                              const double& by, const double& bz) const;
    /// Perpendicular distance of a point to the infinite line.
    virtual double distanceTo(const Point& p) const;
    virtual double distanceTo(const double& x, const double& y, const double& z) const;
    /// Foot of p; true when it lies between the end points.
    virtual bool projectPoint(const Point& p, Point& foot) const;
    /// 1 collinear, 2 parallel apart, 4 skew, 8 segments cross, 16 lines cross outside a segment.
    virtual int relativePosition(const StraightLine& other, Point& out) const;
    /// 3 collinear, 2 parallel apart, 4 skew, 8 segments cross, 16 otherwise.
    virtual int relativePosition(const Point& a, const Point& b) const;
    /// Point::positionOnSegment against the end points (1, 2, 6, 8).
    virtual int pointPosition(const Point& p) const;
    virtual int pointPosition(const double& x, const double& y, const double& z) const;
    virtual bool isPointBetween(const Point& p) const;
    virtual bool isPointBetween(const double& x, const double& y, const double& z) const;
    virtual bool isPointOnSegment(const Point& p) const;
    virtual bool isPointOnSegment(const double& x, const double& y, const double& z) const;
    virtual bool isParallelTo(const StraightLine& other) const;
    virtual bool isParallelTo(const Point& a, const Point& b) const;
    virtual bool isParallelTo(const double& ax, const double& ay, const double& az, const double& bx,
                              const double& by, const double& bz) const;
    virtual bool isParallelStrictTo(const Point& a, const Point& b) const;
    virtual bool isParallelStrictTo(const double& ax, const double& ay, const double& az, const double& bx,
                                    const double& by, const double& bz) const;
    /// x of the line at height y; 0.0 with a diagnostic for a horizontal line.
    virtual double findX(const double& y) const;
    /// y of the line at abscissa x; 0.0 with a diagnostic for a vertical line.
    virtual double findY(const double& x) const;

    /// Adds p (not owned) when it lies strictly inside the segment and is not yet listed.
    void addInternalPoint(Point* p);
    bool hasInternalPoint(Point* p) const;
    /// The internal points, or null when none was ever added.
    std::vector<Point*>* internalPoints() const { return internalPoints_.get(); }
    /// Orders the internal points by distance from the first end point.
    void sortInternalPoints();

private:
    Vector d() const { return *second_ - *first_; }

    std::unique_ptr<std::vector<Point*>> internalPoints_;
};

} // namespace geometry
