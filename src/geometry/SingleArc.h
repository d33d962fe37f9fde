#pragma once

#include "geometry/Curve.h"
#include "geometry/Line.h"

#include <memory>
#include <vector>

namespace geometry {

class StraightLine;

/// A circular arc: it runs counterclockwise about its unit normal from the first to the last
/// point, sweeping `angle` (radians, [0, 2π)). The parameter t is the fraction of the sweep.
/// The arc owns its centre; it owns its end points unless it refers to them.
class SingleArc : public Curve, public Line {
public:
    /// No points; normal +z, angle 0.
    SingleArc();
    /// Adopts the two end points and copies the centre; nothing is computed.
    SingleArc(Point* first, Point* last, const Point& centre);
    /// Copies; an arc from first through `through` to last. Collinear points give an invalid arc
    /// without points.
    SingleArc(const Point& first, const Point& last, const Point& through);
    /// As above from pointers (null throws " NULL Input Point"); collinear points throw
    /// "Invalid assigning arc".
    SingleArc(const Point* first, const Point* last, const Point* through);
    /// Refers to all three points (the through point becomes the mid point); collinear points
    /// leave the arc invalid.
    SingleArc(Point* first, Point* last, Point* through);
    /// Copies; the arc leaves first along startTangent and ends at last.
    SingleArc(const Point& first, const Vector& startTangent, const Point& last);
    /// As above, referring to the two points.
    SingleArc(Point* first, const Vector& startTangent, Point* last);
    /// Copies; the arc arrives at last travelling along endTangent.
    SingleArc(const Point& first, const Point& last, const Vector& endTangent);
    /// As above, referring to the two points.
    SingleArc(Point* first, Point* last, const Vector& endTangent);
    /// Copies first and centre; sweeps `angle` about the centre in the plane through planePoint.
    SingleArc(const Point& first, const Point& centre, const double& angle, const Point& planePoint);
    /// As above, referring to the first point.
    SingleArc(Point* first, const Point& centre, const double& angle, const Point& planePoint);
    /// Deep copy (end points, centre, mid point, normal, radius vector, angle).
    SingleArc(const SingleArc& other);
    /// As the copy; null throws " NULL Input SingleArc".
    explicit SingleArc(const SingleArc* other);
    /// Copies the values of a valid arc into this one; "Invalid assigning arc" otherwise.
    SingleArc& operator=(const SingleArc& other);
    ~SingleArc() override;

    /// A new arc over two existing points (referred to) taking every other datum of source.
    static SingleArc* over(Point* first, Point* last, const SingleArc& source);

    // Curve
    Point* firstPoint() override { return first_; }
    const Point* firstPoint() const override { return first_; }
    Point* lastPoint() override { return second_; }
    const Point* lastPoint() const override { return second_; }
    Point* midPoint() override;
    using Curve::midPoint;
    using Line::translate;
    void translate(const Vector& v) override;
    void assign(const Line& other) override;
    void divideWithParameters(const unsigned& n, ParameterPoints& pairs) const override;
    /// A new arc with both ends moved radially to radius + d and this arc's end tangent.
    SingleArc* offset(const double& d) const override;
    /// Rebuilds the arc through F, F + span x̂ and F + (span / 2) x̂ + rise ŷ (F the first point,
    /// or the same measured back from the last point).
    void setSpanAndRise(const double& span, const double& rise, const bool& fromFirst) override;
    Vector startDirection() const override;
    Vector endDirection() const override;
    double chordLength() const override;
    double length() const override;
    /// Distance from the point at t = 0.5 to the middle of the chord.
    double rise() const override;
    std::vector<double> pointsAt(const std::vector<double>& a, const std::vector<double>& b,
                                 std::vector<Point*>& points) const override;

    // Own operations
    /// Moves both ends radially to distance r from the centre ("radius is zero" for exactly 0).
    virtual void setRadius(const double& r);
    virtual double radius() const;
    /// Sets the sweep; with validation on, the last point follows.
    virtual void setAngle(const double& a);
    virtual double angle() const;
    virtual Vector normal() const;
    virtual Vector radiusVector() const;
    void setNormal(const Vector& n) { normal_ = n; }
    void setRadiusVector(const Vector& r) { radiusVector_ = r; }
    /// The centre; computed from the mid point when missing; null when neither exists.
    Point* centre();
    const Point* centre() const;
    /// Adopts the point as centre.
    virtual void setCentre(Point* c);
    /// Copies the point into the centre (null throws " NULL Input Point").
    virtual void setCentre(const Point* c);
    virtual void setCentre(const Point& c);
    /// Moves the first point keeping centre, sweep and sense; the radius becomes that of P.
    virtual void moveFirstPoint(const Point& p);
    virtual void moveLastPoint(const Point& p);
    using Line::divideIntoPoints;
    /// Appends new points at the merged parameters i / (n − 1) and j / (m − 1); a count of 0
    /// contributes nothing and a count of 1 the first point.
    virtual void divideIntoPoints(const unsigned& n, const unsigned& m, std::vector<Point*>& points) const;
    /// The rest of the circle: the normal and the sweep change, the end points stay.
    virtual void complement();
    /// Refers to last, first (note the order), through and centre (adopted, or created).
    virtual void setPoints(Point* last, Point* first, Point* through, Point* centre = nullptr);
    /// By copy, the second argument becoming the first point.
    virtual void setPoints(const Point& last, const Point& first, const Point& through);
    virtual void setThroughPoints(const Point& first, const Point& last, const Point& through);
    /// Intersections of the two full circles: −1 (situation 0) for non-coplanar normals, 3 for the
    /// same circle, 0 (situation 1 when one lies inside the other), 1 touching or 2 crossing.
    virtual int intersectArc(const SingleArc& other, char& situation, Point& p1, Point& p2) const;
    /// Intersections of the full circle with the infinite line: 0, 1 or 2.
    virtual int intersectLine(const StraightLine& line, Point& p1, Point& p2) const;
    /// Where the radial line through this arc's first point meets other; t on other.
    virtual bool firstRadialIntersection(const SingleArc& other, Point& out, double& t) const;
    virtual bool lastRadialIntersection(const SingleArc& other, Point& out, double& t) const;
    bool isEqual(const SingleArc& other) const;

    // Line
    bool isArc() const override { return true; }
    bool isDefined() const override;
    void setFirstPoint(Point* p) override;
    void setFirstPoint(const Point& p) override;
    void setSecondPoint(Point* p) override;
    void setSecondPoint(const Point& p) override;
    Vector direction(const double& t) const override;
    Point pointAt(const double& t) const override;
    using Line::setEndDirection;
    using Line::setStartDirection;
    void setStartDirection(const Vector& v) override;
    void setEndDirection(const Vector& v) override;
    Line* subLine(const double& t1, const double& t2) const override;
    using Line::scale;
    void scale(const Point& centre, const double& factor) override;
    using Line::rotate;
    void rotate(const Point& centre, const Vector& axis, const double& angle) override;
    /// Foot on the full circle; answers the distance to the circle.
    double closestPoint(const Point& p, Point& foot) const override;
    /// Sweep fraction of a point on the circle (may exceed 1 outside the arc).
    bool parameterOf(const Point& p, double& t) const override;

private:
    void requireValid() const;
    /// As requireValid, and the end points and the centre must exist.
    void requirePoints() const;
    /// Normal, centre, radius vector and angle of the arc first → last through `through`; false
    /// (nothing changed) for collinear points.
    bool buildFromThreePoints(const Point& first, const Point& last, const Point& through);
    /// Centre from the two tangent construction; throws for a tangent parallel to the chord.
    void buildFromStartTangent(const Vector& tangent, const char* parallelMessage);
    /// Centre from first, last and the mid point (perpendicular bisectors).
    bool centreFromMidPoint() const;
    void updateRadiusAndAngle() const;
    void copyValues(const SingleArc& other);
    /// Copies the values of the end points, centre and mid point that other has.
    void copyPoints(const SingleArc& other);
    Point& ensureCentre() const;
    void revalidate(const char* message);

    mutable std::unique_ptr<Point> centre_;
    mutable Vector normal_;
    mutable Vector radiusVector_;
    mutable double angle_ = 0.0;
};

} // namespace geometry
