#pragma once

#include "geometry/Line.h"

#include <vector>

namespace geometry {

class SingleArc;

/// An open chain of straight and circular segments through an ordered list of vertices. The
/// polyline owns its vertices and segments; segment i refers to vertices i and i + 1. Its
/// parameter is the fraction of the total length from the first vertex.
class PolyLine : public Line {
public:
    PolyLine();
    /// A copy of every point in order, joined by straight segments.
    explicit PolyLine(const std::vector<Point>& points);
    /// Copies of the vertices and segments; an invalid source gives an empty polyline.
    PolyLine(const PolyLine& other);
    /// As the copy; null throws "Null input PolyLine".
    explicit PolyLine(const PolyLine* other);
    /// Takes the values of a valid polyline, reusing this one's leading vertex objects.
    PolyLine& operator=(const PolyLine& other);
    ~PolyLine() override;

    bool isPolyLine() const override { return true; }
    /// At least two points (cached once true); always true while validation is off.
    bool isDefined() const override;
    double length() const override;
    Point pointAt(const double& t) const override;
    std::vector<Point> vertices() const override;
    /// Upward ray test against the chords of a polyline running left to right.
    double isAbove(const Point& p, bool& covered, bool& atEnd) const override;
    Vector startDirection() const override;
    Vector endDirection() const override;
    /// The part between two length fractions: a single segment's own part, or a new polyline.
    Line* subLine(const double& t1, const double& t2) const override;
    using Line::scale;
    void scale(const Point& centre, const double& factor) override;
    using Line::rotate;
    void rotate(const Point& centre, const Vector& axis, const double& angle) override;
    using Line::translate;
    void translate(const Vector& v) override;
    /// Length fraction of a point lying on one of the segments.
    bool parameterOf(const Point& p, double& t) const override;

    /// No vertex lies clearly left of its predecessor.
    virtual bool isMonotonic() const;
    /// Last x minus first x.
    virtual double span() const;
    /// Segment i ("Line number invalid" when out of range).
    virtual Line* line(const unsigned& i);
    virtual const Line* line(const unsigned& i) const;
    virtual void addPoint(const Point* p);
    /// Appends a copy of p joined by a straight segment.
    virtual void addPoint(const Point& p);
    virtual void appendTangentArc(const Point* p);
    /// Appends an arc to a copy of p that leaves the last vertex along the last segment's end
    /// direction.
    virtual void appendTangentArc(const Point& p);
    virtual void appendArc(const Point* centre, const double& angle, Point* planePoint);
    /// Appends an arc from the last vertex about centre by angle, in the plane of planePoint.
    virtual void appendArc(const Point& centre, const double& angle, Point* planePoint);
    /// Removes segment index; an inner segment also loses vertex index + 1 (joinForward) or
    /// vertex index, its neighbour closing the gap.
    virtual void removeLine(const unsigned& index, const bool& joinForward);
    /// Splits at a point on the polyline into before (first vertex to p) and after (p to last).
    virtual bool split(const Point& p, PolyLine& before, PolyLine& after) const;
    /// Keeps only the first vertex.
    virtual void clearToFirstPoint();
    /// Segment holding length fraction t, and the local parameter within it.
    virtual unsigned segmentAt(const double& t, double& localT) const;
    /// The first segment whose second vertex lies right of x (the last one for x at or beyond
    /// the end); dx is x minus that segment's first x.
    virtual unsigned segmentAtX(const double& x, double& dx) const;

    /// Signed area between the vertex chain and y = 0 (positive above the axis running in +x).
    double areaBelow() const;
    /// The vertex pointers (owned by the polyline).
    std::vector<Point*> pointList() const { return points_; }
    std::size_t numberOfSegments() const { return lines_.size(); }

protected:
    /// Makes the Line part's ends the first and last vertex (never owned by the Line part).
    void syncEnds();
    /// Deletes every segment and vertex.
    void clearAll();
    /// A new segment of source's kind over two vertices (an arc takes source's data).
    static Line* segmentLike(const Line& source, Point* a, Point* b);
    /// Applies op to each segment, every vertex moving once; op moves a segment and its ends.
    template <class Op> void transformSegments(Op op);

    std::vector<Point*> points_;
    std::vector<Line*> lines_;
};

} // namespace geometry
