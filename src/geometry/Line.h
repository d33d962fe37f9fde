#pragma once

#include "geometry/Point.h"
#include "geometry/Shape.h"
#include "geometry/Vector.h"

#include <memory>
#include <vector>

namespace geometry {

/// Whether the lines built and changed on the calling thread check their points: false inside a
/// ValidationPause (while a file's attributes are applied, before every end point is linked).
/// Lines then count as defined without their end points and arcs skip their recomputations.
bool validationEnabled();

/// Suspends validation on the calling thread for the pause's lifetime; pauses nest, and other
/// threads (a solve running meanwhile) go on validating.
class ValidationPause {
public:
    ValidationPause();
    ~ValidationPause();
    ValidationPause(const ValidationPause&) = delete;
    ValidationPause& operator=(const ValidationPause&) = delete;
};

/// Abstract base of every line between two end points. The parameter runs from 0 at the first
/// end point to 1 at the second. A line either owns its end points or refers to points owned
/// elsewhere (`refersToPoints`); a referred point changes when the line moves.
class Line : public Shape {
public:
    Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    /// Deletes the end points the line owns.
    ~Line() override;

    /// Copies the other line's end-point values into this line's end points.
    virtual void assign(const Line& other);
    virtual bool isStraightLine() const { return false; }
    virtual bool isArc() const { return false; }
    virtual bool isReservedKind() const { return false; }
    virtual bool isPolyLine() const { return false; }
    /// Both end points present (cached once true); always true while validation is off.
    virtual bool isDefined() const;
    virtual bool isConstructionLine() const { return false; }
    /// Refers to p (null throws " NULL Input Point"); the line no longer owns its ends.
    virtual void setFirstPoint(Point* p);
    /// Copies p into the first end point (a referred point moves), or into a new owned point.
    virtual void setFirstPoint(const Point& p);
    virtual void setSecondPoint(Point* p);
    virtual void setSecondPoint(const Point& p);
    virtual double length() const = 0;
    /// Unit tangent at parameter t; (0, 0, 1) here.
    virtual Vector direction(const double& t) const;
    /// Point at parameter t; copies of the end points outside (0, 1).
    virtual Point pointAt(const double& t) const;
    virtual std::vector<Point> vertices() const;
    /// Upward ray test: 1.0 when the line passes above p, 0.5 on it, 0.0 otherwise.
    virtual double isAbove(const Point& p, bool& covered, bool& atEnd) const;
    virtual void setStartDirection(const Vector* v);
    virtual void setStartDirection(const Vector& v);
    virtual Vector startDirection() const;
    virtual void setEndDirection(const Vector* v);
    virtual void setEndDirection(const Vector& v);
    virtual Vector endDirection() const;
    /// The part between two parameters as a new line owned by the caller; null here.
    virtual Line* subLine(const double& t1, const double& t2) const;
    /// Appends n points at equal parameter steps (n ≥ 2); the list is not cleared.
    virtual void divideIntoPoints(const unsigned& n, std::vector<Point>& list) const;
    /// As above with new points owned by the caller.
    virtual void divideIntoPoints(const unsigned& n, std::vector<Point*>& list) const;
    /// Appends n sub-lines at equal parameter steps (n ≥ 1), owned by the caller.
    virtual void divideIntoLines(const unsigned& n, std::vector<Line*>& list) const;
    virtual void scale(const Point* centre, const double* factor);
    virtual void scale(const Point& centre, const double& factor);
    virtual void rotate(const Line* axis, const double* angle);
    virtual void rotate(const Line& axis, const double& angle);
    virtual void rotate(const Point* centre, const Vector* axis, const double* angle);
    virtual void rotate(const Point& centre, const Vector& axis, const double& angle);
    virtual void translate(const Vector* v);
    virtual void translate(const Vector& v);
    /// Foot of p in foot; answers the distance. 0.0 and foot untouched here.
    virtual double closestPoint(const Point& p, Point& foot) const;
    /// Parameter of a point on the line; false here.
    virtual bool parameterOf(const Point& p, double& t) const;
    /// Swaps the end points; returns the new first end point.
    virtual Point* reverse();

    Point* firstPoint() const { return first_; }
    Point* secondPoint() const { return second_; }
    bool refersToPoints() const { return refersToPoints_; }

protected:
    /// Replaces an end point by p without deleting a point the line owned (it stays alive,
    /// owned by the line, until the line is destroyed).
    void referFirst(Point* p);
    void referSecond(Point* p);
    /// Installs a new point owned by the line as an end point.
    void adoptFirst(Point* p);
    void adoptSecond(Point* p);
    /// Gives up ownership of both end points without deleting them.
    void releaseEnds();
    /// Keeps a point the line owned alive, owned by the line, until the line is destroyed.
    void retire(Point* p);
    /// Deletes the owned end points and clears both ends.
    void clearEnds();
    void requireDefined(const char* message) const;

    Point* first_ = nullptr;
    Point* second_ = nullptr;
    bool refersToPoints_ = false;
    mutable bool definedCache_ = false;

private:
    bool ownsFirst_ = false;
    bool ownsSecond_ = false;
    std::vector<std::unique_ptr<Point>> retired_;
};

} // namespace geometry
