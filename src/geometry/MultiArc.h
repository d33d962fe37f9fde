#pragma once

#include "geometry/Curve.h"
#include "geometry/PolyLine.h"

#include <vector>

namespace geometry {

class SingleArc;

/// A tangent-continuous chain of circular arcs through an ordered list of points, its tangent
/// prescribed at one vertex, the crown. A vertex reached straight along the running tangent is
/// joined by a straight segment (still tangent-continuous); the operations that need arcs throw
/// for such a chain.
class MultiArc : public Curve, public PolyLine {
public:
    MultiArc();
    /// Builds the chain on copies of the points with the tangent at points[crownIndex].
    MultiArc(const std::vector<Point>& points, const Vector& tangent, const unsigned& crownIndex);
    /// Copies vertices, segments, crown index and crown tangent; the mid point is a copy of the
    /// other's first point.
    MultiArc(const MultiArc& other);
    /// As the copy; null throws "Null input PolyLine".
    explicit MultiArc(const MultiArc* other);
    MultiArc& operator=(const MultiArc& other);
    ~MultiArc() override;

    // Curve
    Point* firstPoint() override { return first_; }
    const Point* firstPoint() const override { return first_; }
    Point* lastPoint() override { return second_; }
    const Point* lastPoint() const override { return second_; }
    Point* midPoint() override;
    using Curve::midPoint;
    using PolyLine::translate;
    void translate(const Vector& v) override { PolyLine::translate(v); }
    /// Takes the values of another valid chain; other kinds of line are ignored.
    void assign(const Line& other) override;
    void divideWithParameters(const unsigned& n, ParameterPoints& pairs) const override;
    /// A copy with every vertex moved radially by d, each arc keeping centre and sweep.
    MultiArc* offset(const double& d) const override;
    /// Rescales the vertices from the first point to the given span and rise and rebuilds the
    /// chain; throws for a chain of zero span or zero rise.
    void setSpanAndRise(const double& span, const double& rise, const bool& fromFirst) override;
    Vector startDirection() const override { return PolyLine::startDirection(); }
    Vector endDirection() const override { return PolyLine::endDirection(); }
    double chordLength() const override;
    double length() const override { return PolyLine::length(); }
    /// Height of the crown above the mean height of the ends.
    double rise() const override;
    std::vector<double> pointsAt(const std::vector<double>& a, const std::vector<double>& b,
                                 std::vector<Point*>& points) const override;

    // Own operations
    /// Keeps the direction anchor → end at least 2° from horizontal when it comes within 0.5°.
    virtual void limitEndAngle(const bool& atStart, const Point& anchor, Point& end) const;
    /// Rebuilds the chain on the given points (adopted): crown at the highest vertex (the later
    /// one among equals), tangent along +x.
    virtual void setPoints(const std::vector<Point*>& points);
    virtual unsigned numberOfPoints() const { return static_cast<unsigned>(points_.size()); }
    /// n points at equal length fractions, moved radially by d.
    virtual void offsetPoints(const unsigned& n, std::vector<Point>& list, const double& d) const;
    /// n points of the chain offset by d, with their length fractions on the offset chain.
    virtual void divideOffset(const unsigned& n, ParameterPoints& pairs, const double& d) const;
    /// Where the radial lines of n division points meet other, appended with their length
    /// fractions on other; answers the number of pairs.
    virtual unsigned projectDivision(const unsigned& n, ParameterPoints& pairs, const MultiArc& other) const;
    using PolyLine::divideIntoPoints;
    /// New points at the merged parameters of n uniform divisions and of divideOffset(m, d).
    virtual void divideIntoPoints(std::vector<Point*>& points, const unsigned& n, const unsigned& m,
                                  const double& d) const;
    using PolyLine::split;
    virtual bool split(const Point& p, MultiArc* before, MultiArc* after) const;
    virtual bool firstRadialIntersection(const MultiArc& other, Point& out, double& t) const;
    virtual bool lastRadialIntersection(const MultiArc& other, Point& out, double& t) const;

    /// Arc segment i ("Line number invalid" out of range); null for a straight segment.
    SingleArc* arcAt(const unsigned& i) const;
    unsigned numberOfArcs() const { return static_cast<unsigned>(lines_.size()); }
    unsigned crownIndex() const { return crownIndex_; }
    Vector crownTangent() const { return crownTangent_; }

    bool isArc() const override { return true; }

private:
    /// Builds the segments over the vertices now in points_.
    void build(const Vector& tangent, unsigned crownIndex);
    /// Arc segment i, throwing for a straight one.
    SingleArc& requireArc(unsigned i) const;
    void requireValidChain(const char* message) const;

    unsigned crownIndex_ = 0;
    Vector crownTangent_;
};

} // namespace geometry
