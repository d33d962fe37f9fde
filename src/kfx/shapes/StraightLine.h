#pragma once

#include "kfx/shapes/Line.h"

namespace kfx {

class Facet;

/// The straight segment between two model points: the edge of facets and the boundary element
/// of the model. A line refers to points that other shapes may share; only the points it made
/// itself belong to it (written inside its element, deleted with it unless still in use).
class StraightLine : public Line {
    KFX_OBJECT(StraightLine, Line)
public:
    /// Outside a file read: a line between two new points at the origin, which it owns.
    StraightLine();
    /// A line between two new points at the given positions, which it owns. Made for a project
    /// (see Object::madeFor) before its points are: made for one that draws no views, neither the
    /// line nor its points make a view until a shown project holds them.
    StraightLine(const geometry::Point& a, const geometry::Point& b,
                 const ProjectContext* madeForProject = nullptr);
    /// A line between two existing points (shared, never deleted by the line).
    StraightLine(Point* a, Point* b);
    explicit StraightLine(int prototype);
    ~StraightLine() override;
    StraightLine* create() const override { return new StraightLine(); }

    /// Refused while held or observed; otherwise leaves its parent and its points (which go
    /// when nothing else uses them) and is deleted.
    void remove() override;
    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    BoundingBox boundingBox() const override;
    geometry::Point centre() const override;
    int numPoints() const override { return 2; }
    /// 3 collinear, 2 parallel apart, 4 skew, else the crossing code of the segments (8, 16).
    int classifySegment(const geometry::Point& p, const geometry::Point& q) override;
    using kfx::Shape::classifyPoint;
    /// 1 off the line, 2 between the ends, 6 at an end, 8 on the line beyond an end.
    int classifyPoint(const double& x, const double& y, const double& z) override;
    bool isInternal(const geometry::Point& p) override;
    double fillPointsNumber(const geometry::Vector& spacing) override;
    void createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag) override;
    /// Where createInternalPoints places the nodes inside the line at the spacing, first to last;
    /// none for a spacing that is not a positive finite length.
    std::vector<geometry::Point> internalPointPositions(const geometry::Vector& spacing) const;
    void createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) override;
    QString defaultColorText() const override { return QStringLiteral("51, 77, 51, 255"); }
    QString defaultSelectColorText() const override { return QStringLiteral("153, 25, 25, 255"); }
    QString defaultEdgeColorText() const override { return QStringLiteral("204, 204, 204, 255"); }
    /// Puts the replacement in the old point's place and moves the registration with it.
    void replacePoint(Point* old, Point* replacement) override;
    bool samplePoints(std::vector<geometry::Point>& out, const geometry::Vector& spacing) override;
    void setGeometryData(const std::vector<GeometryDataRow*>& rows) override;
    std::vector<GeometryDataRow*> geometryData() override;

    int check(const Line* other, geometry::Point& out) override;
    /// Intersection code against the segment p–q: 1 collinear, 2 parallel apart, 4 skew, 8 the
    /// segments cross (out the crossing), 16 the lines cross outside a segment.
    virtual int check(const geometry::Point& p, const geometry::Point& q, geometry::Point& out);
    bool copyInto(Line* other) override;
    int numIntervals() const override { return 1; }
    /// Fills an end only while it is missing; registers with the point outside a file read.
    void setFirstPoint(Point* point) override;
    void setLastPoint(Point* point) override;
    double length() const override;
    geometry::Vector tangent(const int& end) const override;
    double findX(const double& y) const override;
    double findY(const double& x) const override;
    double findZ(const double& x) const override;
    double cosX(const geometry::Point* end) const override;
    double cosY(const geometry::Point* end) const override;
    double cosZ(const geometry::Point* end) const override;
    using Line::distance;
    double distance(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                    const double& z2) const override;
    double distance(const geometry::Point& p) const override { return distance(p.x(), p.y(), p.z()); }
    double distance(const double& x, const double& y, const double& z) const override;
    using Line::parallel;
    bool parallel(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                  const double& z2) const override;
    bool overlap(const Line* other) const override;

    virtual bool equals(const Line* other) const;
    virtual bool differs(const Line* other) const;
    virtual bool joins(Point* a, Point* b) const;
    /// Forgets both ends without touching any observers.
    virtual void clearPoints();
    double deltaX() const { return lastX() - firstX(); }
    double deltaY() const { return lastY() - firstY(); }
    double deltaZ() const { return lastZ() - firstZ(); }
    /// y at x; position 16 when x lies outside the span of the ends, else 8; for a vertical line
    /// the mid y with position 1 (x on the line) or 2.
    virtual double findYPosition(const double& x, int& position) const;
    virtual bool perpendicular(const double& x1, const double& y1, const double& z1, const double& x2,
                               const double& y2, const double& z2) const;
    virtual bool containsPoint(const geometry::Point& p) const;
    virtual bool containsPoint(const double& x, const double& y, const double& z) const;
    /// Cuts the line down to its overlap with the segment p–q, both on the line: the line then
    /// runs between p and q when both lie on it, keeps its ends (swapped) when it lies within
    /// p–q, and otherwise runs from the inner one of p and q to its end inside p–q, in its own
    /// direction. False, and nothing changes, when p or q is off the line or the two segments
    /// at most touch. The line moves its registration to its new ends.
    virtual bool restrictToOverlap(Point* p, Point* q);
    int marker() const { return marker_; }
    void setMarker(int marker) { marker_ = marker; }

    /// The first straight line among a's observers that b's observers hold too; null if none.
    static StraightLine* commonLine(kfx::Shape* a, kfx::Shape* b);
    /// The ends in the point order of the facet that holds the line, with that facet's sense.
    void orientedPoints(Point*& first, Point*& last, bool& clockwise) const;
    /// The unit normal of a→b: to the left when side is true, to the right otherwise.
    static geometry::Vector normal(const Point* a, const Point* b, const bool& side);
    /// The direction from the last to the first point, in [0, 2π).
    double angle() const;
    /// Splits the line at a point on it: this line ends at the point and newLine runs on to the
    /// former last point; the facets are told. False when the point is off the segment.
    bool splitAt(Point* at, StraightLine*& newLine, kfx::Shape*& lastNeighbour, kfx::Shape*& firstNeighbour);

    /// Appends to out, and marks taken for the current load case, each marker of this line not
    /// yet taken whose foot on the segment p–q lies between p and q. The line keeps owning them.
    void takeMarkersOnSegment(const geometry::Point& p, const geometry::Point& q,
                              std::vector<MarkerLink>& out);

private:
    kfx::XmlValues straightValues_;
    int marker_ = 0;
};

} // namespace kfx
