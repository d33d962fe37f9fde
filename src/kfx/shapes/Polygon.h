#pragma once

#include "kfx/shapes/Facet.h"

#include <deque>
#include <list>
#include <memory>
#include <vector>

namespace kfx {

class GeometryManager;
class Node;
class StraightLine;

/// The closed plane outline of a solid, built point by point: line i joins point i and point
/// i + 1 and the last line closes the outline back to point 0. It refers to its points and lines;
/// those that no part holds are kept by the polygon and written inside its element.
class Polygon : public Facet {
    KFX_OBJECT(Polygon, Facet)
public:
    /// Directions of a boundary at a crossing with another figure.
    enum Direction { NONE = 0, EN = 1, EX = 2, ENEX = 3, EXEN = 4 };

    /// One entry of a vertex list: a point of the boundary or a crossing.
    struct Vertex {
        Point* point = nullptr;
        int direction = NONE;
        Vertex* partner = nullptr;
        bool isIntersection = false;
        bool available = true;
        /// Sets the direction from where the midpoints to the neighbours lie against the facet.
        void classify(const Facet& other, const Vertex& previous, const Vertex& next);
    };
    using VertexList = std::deque<Vertex*>;
    struct Crossing {
        int edgeOfThis = 0;
        int edgeOfOther = 0;
        Point* point = nullptr;
    };
    struct CommonPoint {
        int indexInThis = 0;
        int indexInOther = 0;
        Point* point = nullptr;
    };

    Polygon();
    explicit Polygon(int prototype);
    ~Polygon() override;
    Polygon* create() const override { return new Polygon(); }

    KFX_SHAPE_XML_OPERATIONS
    /// The update after a file was read goes on to the nested objects, then builds the lines of a
    /// polygon read with points only.
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    // ---- building ----
    /// A new point at the position (kept by the polygon until a part takes it), then as below.
    Point* addPoint(const geometry::Point& position);
    /// Appends the point and, after the first, the line from the previous last point.
    void addPoint(Point* point);
    /// Appends the line from the point at index to the given point: the straight line the two
    /// already share, or a new one kept by the polygon.
    void addLine(Point* point, const int& index);
    /// The closing line, registration with the points and lines, and an update; nothing with
    /// fewer than three points.
    void close();
    void addPointsAndLines(const std::vector<Point*>& points, const std::vector<Line*>& lines);
    /// Builds the lines of a polygon that has points but no lines.
    void rebuildLines();
    /// A polygon is shown unless the file says otherwise.
    bool defaultShown() const override { return true; }
    bool isPickable() const { return pickable_; }
    bool setPickable(bool pickable) {
        pickable_ = pickable;
        return pickable_;
    }
    /// Only derived classes add anything.
    virtual void add();
    /// The points and lines that nothing else holds are kept by the polygon and written with it,
    /// points first, then lines, in list order.
    bool prepareXmlChildren();

    // ---- queries ----
    /// Every point (or end) of a polygon or straight line lies on the boundary or inside; true for
    /// any other shape.
    bool containsShape(const kfx::Shape& shape) const;
    /// Some point i is first and point i + 1 second (the same objects).
    bool hasDirectedEdge(const Point* first, const Point* second) const;
    void commonPoints(const Polygon& other, std::vector<CommonPoint>& out) const;
    /// Appends the node markers of this polygon, in order, that are not yet taken for the current
    /// load case and that lie inside the solid once projected onto its plane, and marks them
    /// taken. The solid needs three points; a solid whose points lie on one line tests each node
    /// at its own position.
    void collectNodesInSolid(Facet& solid, std::vector<MarkerLink>& nodes) const;
    /// The per-line point table: two points per line, the first points of lines 0 to L - 1, then
    /// their second points. An empty table takes it away; false (and nothing kept) for a table
    /// of another size than 2 L.
    bool setLinePoints(std::vector<geometry::Point> table);
    /// The table's first or second point of line i; null without a table, for an index at or
    /// past the number of lines, or once the number of lines no longer fits the table.
    const geometry::Point* firstLinePoint(unsigned int i) const;
    const geometry::Point* secondLinePoint(unsigned int i) const;
    /// Area centroid in the polygon's plane; the mean of the points when the area is zero.
    geometry::Point centroid() const;
    geometry::Point centre() const override { return centroid(); }
    bool is2d() const;
    void setGeometryData(const std::vector<GeometryDataRow*>& rows) override;
    std::vector<GeometryDataRow*> geometryData() override;

    // ---- orientation and vertex lists ----
    double signedArea() const override;
    void edgeIntersections(const Facet& other, std::vector<Crossing>& crossings) const;
    bool buildVertexLists(const Facet& other, VertexList& mine, VertexList& theirs,
                          std::vector<Crossing>& crossings) const;
    static void fillVertexList(const Facet& facet, std::vector<Facet::Crossing>& pairs, VertexList& list);
    static VertexList intersectionVertices(const VertexList& list);
    static bool haveSameOrder(const VertexList& a, const VertexList& b);
    static void reverseVertexList(VertexList& list);
    static void classifyVertices(const Facet& other, VertexList& list);
    static void linkVertexLists(VertexList& a, VertexList& b);
    static void splitTouchingVertices(VertexList& a, VertexList& b);
    static void saveDirections(const VertexList& list, std::list<int>& saved);
    static void restoreDirections(VertexList& list, const std::list<int>& saved);
    static void swapDirections(VertexList& list);
    /// Deletes the records of a list and empties it.
    static void deleteVertices(VertexList& list);

    // ---- tracing ----
    static VertexList::iterator findStartVertex(VertexList& list, int direction);
    /// Walks the list from p until the start vertex or a crossing; a walk that cannot go on answers
    /// list.end() and logs why through the messages given (none: nothing is logged).
    static VertexList::iterator walkVertexList(VertexList& list, VertexList& outline, VertexList::iterator p,
                                               const Vertex* start, ApplicationServices* messages = nullptr);
    static bool traceBoundary(VertexList::iterator start, VertexList& a, VertexList& b, VertexList& outline,
                              ApplicationServices* messages = nullptr);
    /// A new polygon over the outline's points; null (and nothing left behind) for fewer than
    /// three vertices, a repeated position or no area.
    static Polygon* polygonFromVertices(const VertexList& outline);
    static QString tr(const char* source);

    // ---- overlap, decomposition, split, merge ----
    /// 2 when the other lies inside this one, 1 when this one lies inside the other, else 0.
    int containment(const Facet& other) const;
    /// The two share interior. A query: the model is left exactly as it was.
    bool overlaps(const Facet& other) const override;
    /// Cuts the two polygons into their common parts, this one's own parts and the other's own
    /// parts (new polygons owned by the caller). Crossing points are inserted into this outline,
    /// and into the other's unless cutOther is false (a cutter that is not part of the model). The
    /// manager makes the edits, in the project it edits.
    bool decomposeOverlap(Polygon& other, std::vector<Polygon*>& common, std::vector<Polygon*>& mine,
                          std::vector<Polygon*>& theirs, std::vector<Crossing>& crossings,
                          GeometryManager& manager, bool cutOther = true);
    /// The pieces of the polygon on both sides of a line between two model points.
    bool splitByLine(const StraightLine& line, std::vector<Polygon*>& pieces) const;
    /// The polygon that joins this one and the other across their one common edge.
    bool mergeAtCommonEdge(const Polygon& other, Polygon*& merged) const;

    /// The list attributes' element access.
    Line* lineAt(int index) const {
        return index >= 0 && index < numLines() ? lines_[static_cast<std::size_t>(index)] : nullptr;
    }
    /// Appends a point or line read from a list attribute (a key naming nothing adds nothing).
    void setPointAt(Point* point, int index);
    void setLineAt(Line* line, int index);

private:
    /// Empties a list and leaves the observers of what it held.
    void clearPointList();
    void clearLineList();
    /// A copy with the points in the other turning sense when it runs clockwise; otherwise null.
    static std::unique_ptr<Polygon> anticlockwiseView(const Facet& facet);

    kfx::XmlValues polygonValues_;
    std::vector<geometry::Point> linePoints_;
    bool pickable_ = true;
};

/// Takes a polygon that was only ever a temporary out of the model again: it leaves its points
/// and lines and removes itself through its own removal, so shared geometry stays.
void discardPolygon(Polygon* polygon);

} // namespace kfx
