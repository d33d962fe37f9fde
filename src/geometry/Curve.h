#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"

#include <memory>
#include <utility>
#include <vector>

namespace geometry {

class Line;

/// Pairs of (parameter, new point owned by the caller), as produced by curve divisions.
using ParameterPoints = std::vector<std::pair<double, Point*>>;

/// The interface shared by single arcs and chains of arcs. Holds the curve's mid point, a point
/// on the curve between its ends.
class Curve {
public:
    /// Starts with a new mid point at the origin, owned by the curve.
    Curve();
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;
    /// Releases the mid point when the curve owns it.
    virtual ~Curve();

    virtual Point* firstPoint() = 0;
    virtual const Point* firstPoint() const = 0;
    virtual Point* lastPoint() = 0;
    virtual const Point* lastPoint() const = 0;
    /// Stores the pointer as mid point (not owned).
    virtual void setMidPoint(Point* p);
    /// Refreshes the mid point to the point at parameter 0.5 and returns it.
    virtual Point* midPoint() = 0;
    virtual const Point* midPoint() const { return midPoint_; }
    virtual void translate(const Vector& v) = 0;
    virtual void assign(const Line& other) = 0;
    /// Appends n pairs (parameter, new point) at equal steps from 0 to 1.
    virtual void divideWithParameters(const unsigned& n, ParameterPoints& pairs) const = 0;
    /// A new curve offset by d (radially for arcs), owned by the caller.
    virtual Curve* offset(const double& d) const = 0;
    virtual void setSpanAndRise(const double& span, const double& rise, const bool& fromFirst) = 0;
    virtual Vector startDirection() const = 0;
    virtual Vector endDirection() const = 0;
    /// Distance between the end points; 0 when either is missing.
    virtual double chordLength() const = 0;
    virtual double length() const = 0;
    virtual double rise() const = 0;
    /// Points (new, owned by the caller) at the merged, sorted parameters of a and b, parameters
    /// within the tolerance of their predecessor dropped; answers the parameters used.
    virtual std::vector<double> pointsAt(const std::vector<double>& a, const std::vector<double>& b,
                                         std::vector<Point*>& points) const = 0;

protected:
    /// Installs a mid point owned by the curve (a previous owned one stays alive until the
    /// curve is destroyed).
    void adoptMidPoint(Point* p);
    /// The mid point, created at the origin when missing.
    Point& ensureMidPoint();
    /// The parameters of a and b merged and sorted, each one within the tolerance of its
    /// predecessor dropped (the parameters pointsAt uses).
    static std::vector<double> mergeParameters(const std::vector<double>& a, const std::vector<double>& b);

    Point* midPoint_ = nullptr;

private:
    bool ownsMidPoint_ = false;
    std::vector<std::unique_ptr<Point>> retired_;
};

} // namespace geometry
