#pragma once

#include "geometry/StraightLine.h"
#include "kfx/shapes/ConcaveHandler.h"
#include "kfx/shapes/Shape.h"

#include <QString>

#include <functional>

#include <utility>
#include <vector>

namespace kfx {

class Line;
class Point;
class StraightLine;

/// The plane face of the model: an ordered list of corner points and an ordered list of boundary
/// lines, neither owned. Edge i runs from point i to point i + 1 and the last edge closes back to
/// point 0; line i of a closed facet is edge i. The facet observes each of its points and lines,
/// so a shared point or line survives the removal of one of its users. The view thickness is kept
/// in the model.
class Facet : public kfx::Shape {
    KFX_OBJECT(Facet, kfx::Shape)
public:
    /// A point of the boundary with the index of the edge it lies on.
    using Crossing = std::pair<Point*, int>;

    /// Leaves the observer lists of its points and lines; deletes the points and lines it holds
    /// for writing when nothing else uses them.
    ~Facet() override;
    /// Every facet is of a form (a polygon, a quadrilateral, ...): none is made by class name.
    Facet* create() const override { return nullptr; }

    /// Refused while held or observed. Otherwise the facet leaves its parent and its points' and
    /// lines' observer lists, asks each of them to go (a shared one stays) and is deleted.
    void remove() override;
    KFX_SHAPE_XML_OPERATIONS
    void addObserver() override;
    void eraseObserver() override { detachFromPointsAndLines(); }

    bool is2D() const override { return true; }
    int numPoints() const override { return static_cast<int>(points_.size()); }
    std::vector<Point*> definingPoints() const override;
    BoundingBox boundingBox() const override;
    void forgetShape(kfx::Shape* gone) override;

    // ---- lists ----
    /// Appends without observing (the caller calls addObserver once the lists are complete).
    void appendPoint(Point* point) { points_.push_back(point); }
    void appendLine(Line* line) { lines_.push_back(line); }
    /// Appends and observes.
    void addPoint(Point* point);
    void addLine(Line* line);
    const std::vector<Point*>& points() const { return points_; }
    const std::vector<Line*>& lines() const { return lines_; }
    /// The point of an index; an index past the end gives point 0 (null when there is none).
    virtual Point* point(int index) const;
    int pointIndex(const Point* point) const;
    virtual int numLines() const { return static_cast<int>(lines_.size()); }
    /// Line i; null without points. An index at or past the number of points gives line 0, one
    /// between the two counts (an open outline) gives null.
    virtual Line* line(int index) const;
    int lineIndex(const Line* line) const;
    /// The index after or before i in cyclic order; -1 for an index outside the point list.
    int nextPointIndex(int i) const;
    int previousPointIndex(int i) const;
    /// Leaves the line's observers and takes its first entry out of the line list (a diagnostic
    /// when it is not listed). The line itself stays.
    virtual void removeLine(Line* line);
    virtual void removePoint(Point* point);
    /// Observes the point or line and inserts it before index (index = size appends).
    void insertPoint(Point* point, int index);
    void insertLine(Line* line, int index);
    /// After line was split at the point (line now ends there, newLine runs on), the point follows
    /// line's place in the point list and newLine takes the place that keeps line i as edge i.
    virtual void splitLine(Line* line, Point* at, Line* newLine);
    void replaceLine(Line* old, Line* replacement);
    /// Removes a point with a line that touched it; when the point is the first one and the line
    /// the closing one, the point list turns so that point i stays the first point of line i.
    void removePointAndLine(Point* point, Line* line);
    void replacePoint(Point* old, Point* replacement) override;
    /// True when the two lists have one size and line 0 joins points 0 and 1.
    bool firstLineJoinsFirstPoints() const;
    /// Turns the point list by one place when that makes line 0 join points 0 and 1.
    bool alignPointsWithLines();
    /// Leaves the observer list of every point and line; the lists stay.
    virtual void detachFromPointsAndLines();

    bool isInsideOutAllowed() const { return insideOutAllowed_; }
    void setInsideOutAllowed(const bool& allowed) { insideOutAllowed_ = allowed; }
    QString hoverText() const { return hoverText_; }
    void setHoverText(const QString& text) { hoverText_ = text; }

    // ---- geometry queries ----
    /// Signed area of the outline in its plane; negative when it runs clockwise.
    virtual double signedArea() const;
    bool isAntiClockwise() const;
    bool isInXYPlane() const;
    /// Unit normal of the plane (zero for a degenerate facet).
    geometry::Vector normal() const;
    /// Strictly inside (winding angle in the xy plane); never on a vertex or an edge, never at
    /// another height than the first point.
    bool contains(const geometry::Point& p) const;
    bool isInternal(const geometry::Point& p) override { return contains(p); }
    /// The first edge whose line holds p with 0 <= t < 1; out arguments unchanged when none.
    bool edgeAt(const geometry::Point& p, int& edgeIndex, double& t) const;
    bool isOnBoundary(const geometry::Point& p) const;
    /// The first edge (i, j) whose segment holds p.
    bool findEdge(const geometry::Point& p, int& i, int& j) const;
    /// The straight stretch of the boundary (vertex first to vertex last) that holds a and b.
    bool straightRun(const geometry::Point& a, const geometry::Point& b, int& first, int& last) const;
    int longestEdgeIndex() const;
    /// Appends the edges of non-zero length, in order, as segments owning copies of their ends.
    virtual void edges(std::vector<geometry::StraightLine>& out) const;
    /// No two edges cross and the area is not zero (either orientation).
    bool isValid() const;
    /// 1 when the segment crosses fewer than two edges inside both, else 2.
    int segmentCrossings(const geometry::Point& p1, const geometry::Point& p2) const;
    int crossSegment(const geometry::Point& a, const geometry::Point& b) override {
        return segmentCrossings(a, b);
    }
    /// The first straight boundary line that the segment crosses inside both.
    bool segmentIntersection(const geometry::Point& p1, const geometry::Point& p2,
                             geometry::Point& out) const;
    /// The outline moved inwards so that every edge lies d from its line (either orientation).
    std::vector<geometry::Point>& offsetOutline(std::vector<geometry::Point>& out, double d) const;

    // ---- internal points ----
    /// Splits the outline into convex parts with a new handler, which replaces the last one. The
    /// handler's failures reach the caller; codes 1002 and 1003 name the facet.
    const std::vector<ConcaveHandler::Part>& splitConcave(const std::vector<geometry::Point>& outline);
    /// Splits the facet's own outline.
    void splitConcave();
    /// Whether a straight connection between the two nodes stays inside the facet, from the
    /// nodes' memberships of its concave parts (the handler of the last split judges them). Only
    /// split facets are asked; one never split answers true.
    bool connectsInside(const Node& a, const Node& b) const {
        return concaveHandler_ ? concaveHandler_->connectionInside(a, b) : true;
    }
    /// The handler of the last split; null when the facet was never split.
    ConcaveHandler* getConcaveHandler() const { return concaveHandler_.get(); }
    /// Nodes at the internal points of the split outline; nothing when the facet was never split.
    void createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag) override;
    /// The facet's internal points, then those of its points and of its lines.
    void createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) override;
    double fillPointsNumber(const geometry::Vector& spacing) override;
    /// Grid points at the spacing strictly inside, with their diagonal neighbours 0.618 of a step
    /// away inside too. The grid's border lines are never used.
    bool createGridPoints(std::vector<geometry::Point>& out, const geometry::Vector& spacing) const;

    // ---- intersections ----
    /// Sets line to the stretch where an edge of this facet lies along an edge of the other
    /// (lines a and b, 1-based, or every pair when both are 0). The line's ends are replaced.
    bool commonSegment(const Facet& other, Line& line, int a = 0, int b = 0) const;
    /// The facets share interior.
    virtual bool overlaps(const Facet& other) const;
    /// Crossings of the unbounded line through the model line's ends with the edges, reusing the
    /// facet's vertices and the line's own ends; other crossings are new points owned by the caller.
    std::vector<Crossing> intersections(const Line& line) const;
    /// As above for the line through two model points.
    std::vector<Crossing> crossingsOfLine(Point* s, Point* e) const;
    /// As above for a plain line; every point in the answer is new and owned by the caller.
    std::vector<Crossing> intersections(const geometry::StraightLine& line) const;
    std::vector<int> collinearEdges(const geometry::StraightLine& line) const;
    /// Appends the parts of the unbounded line inside the facet; false when it meets no edge.
    bool clip(const geometry::StraightLine& line, std::vector<geometry::StraightLine>& out) const;

    // ---- edits ----
    /// Replaces the displacement last applied to the facet by t: the last one is undone (its
    /// translation, then its rotations about the centre), t's rotations about the centre and then
    /// its translation are applied, and the point positions follow.
    void updatePositionPoints(const Transformation& t) override;
    /// Moves every point d to the right of the direction.
    void offsetPoints(const geometry::Vector& direction, double d);
    /// Moves a boundary point d into the facet along the bisector of its edge's first vertex.
    bool moveInside(geometry::Point& p, double d) const;

    /// The thickness of the facet's view (m) and its factor.
    double thickness() const { return thickness_; }
    void setThickness(const double& thickness);
    double thicknessFactor() const { return thicknessFactor_; }
    void setThicknessFactor(const double& factor);
    virtual double defaultThickness() const { return 2500.0; }
    virtual double defaultThicknessFactor() const { return 1.0; }
    bool ofPoints() const { return ofPoints_; }
    void setOfPoints(const bool& flag) { ofPoints_ = flag; }
    virtual bool defaultOfPoints() const { return true; }
    /// The "Points" rows of the property editor.
    int pointCount() const { return numPoints(); }
    Point* pointAt(int index) const { return point(index); }

    /// Keeps a point or line that nothing holds, to write it with the facet and delete it with the
    /// facet when nothing else uses it; nothing for one that has a holder.
    void holdGeometry(Object* object);
    /// Holds every corner and side that nothing else holds, so they are written with the facet.
    void holdOutline();

protected:
    /// A facet is only ever the facet part of a form.
    Facet();
    explicit Facet(int prototype);

    /// Where a crossing of a line with an edge lies: on the edge's first vertex, at the line's
    /// start or end, or elsewhere inside the edge.
    enum class CrossingAt { Vertex, Start, End, Inside };
    /// Gives the point of a crossing at a position; the vertex is the edge's first vertex.
    using CrossingMaker = std::function<Point*(CrossingAt where, const geometry::Point& at, Point* vertex)>;
    /// The crossings of the unbounded line s-e with the edges, in edge order, each point made by
    /// make. Edges along the line give their first vertex when it lies on the line and the line's
    /// start when that lies inside the edge.
    std::vector<Crossing> walkCrossings(const geometry::Point& s, const geometry::Point& e,
                                        const CrossingMaker& make) const;

    /// On the way out, once detached: empties the lists, deletes the points and lines held for
    /// writing that nothing uses any more (lines first), and lets go of those another holder took.
    void releaseHeldGeometry();

    std::vector<Point*> points_;
    std::vector<Line*> lines_;

private:
    kfx::XmlValues facetValues_;
    std::unique_ptr<ConcaveHandler> concaveHandler_;
    double thickness_ = 2500.0;
    double thicknessFactor_ = 1.0;
    bool ofPoints_ = true;
    bool insideOutAllowed_ = false;
    QString hoverText_;
};

} // namespace kfx
