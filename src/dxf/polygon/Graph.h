#pragma once

#include "dxf/polygon/Line.h"

#include <optional>
#include <vector>

namespace polygon {

/// A crossing point of the planar graph with the edges that meet there.
struct Vertex {
    Point point;
    std::vector<Line> lines;

    void addLine(const Line& line) { lines.push_back(line); }
    /// Erases the first edge with the same ends in stored order.
    void removeLine(const Line& line);
};

/// One corner of a traced polygon: the edge arriving there, the edge leaving it and the
/// counter-clockwise turn from the arriving edge's far end to the leaving edge's far end.
struct Corner {
    Corner() = default;
    Corner(const Point& at, const Line& in, const Line& out);

    /// The angle at the common end of the two edges from the direction back along incoming to
    /// the direction along outgoing, counter-clockwise, 0 to 6.2831853.
    static double turnAngle(Line incoming, Line outgoing);

    Point point;
    Line incoming;
    Line outgoing;
    double angle = 0.0;
};

using Corners = std::vector<Corner>;

/// The sum of the corners' turn angles.
double angleSum(const Corners& corners);
/// Vertex order of the tracing: decreasing x, at one x decreasing y.
bool vertexGreater(const Vertex& a, const Vertex& b);

/// The planar graph of the crossings: every line cut at its crossing points into edges, the
/// crossing points its vertices, chains that end nowhere pruned.
class Graph {
public:
    static Graph build(std::vector<Node> crossings);

    /// The bounded faces, each walked clockwise from its leftmost, lowest vertex and found once;
    /// a face pinched at a vertex (an outline inside it touching it there) lists that vertex
    /// twice, and a walk that does not come back to where it started gives none. Empties the
    /// graph.
    std::vector<Corners> closedPolygons();

    int findVertexIndex(const Point& p) const;
    /// A copy of the vertex at p (searching from the last); a vertex without lines when none.
    Vertex findVertex(const Point& p) const;
    void removeVertex(const Vertex& v);
    void mergeVertices();
    void pruneDangling();
    /// The next edge at v turning clockwise (counter-clockwise) from q; none when every other
    /// edge leaves along q.
    std::optional<Line> nextEdgeClockwise(const Vertex& v, const Line& q) const;
    std::optional<Line> nextEdgeCounterClockwise(const Vertex& v, const Line& q) const;

    std::vector<Vertex> vertices;
};

} // namespace polygon
