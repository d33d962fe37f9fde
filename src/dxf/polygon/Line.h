#pragma once

// The records of the polygon assembly, which turns the loose straight segments of a drawing into
// the closed polygons they enclose. Everything works in drawing units with fixed absolute
// tolerances; lists are taken and returned by value, and nothing throws or reports.

#include <cstdint>
#include <vector>

namespace polygon {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

/// |a − b| < 1e-9.
bool same(double a, double b);
/// |a − b| < 1e-4: near-vertical and near-horizontal snapping, lying on a line.
bool close(double a, double b);
/// Both coordinates within 1e-9.
bool samePoint(const Point& p, const Point& q);
/// Both coordinates within 1e-3: nearly coincident ends.
bool nearPoint(const Point& p, const Point& q);
/// a − b > 1e-11.
bool exceeds(double a, double b);
/// a − b < −1e-11.
bool liesBelow(double a, double b);
/// p lies right of q, or at the same x above it.
bool greater(const Point& p, const Point& q);
double distance(const Point& p, const Point& q);
/// Direction angle of p seen from origin by its cosine, 0 to π.
double cosineAngle(const Point& p, const Point& origin);
/// Direction angle of p seen from origin by its sine, −π/2 to π/2.
double sineAngle(const Point& p, const Point& origin);

struct Neighbour;

/// A straight segment. Built from two points it snaps to vertical when the x of its ends are
/// within 1e-4 (both x set to their mean) and otherwise to horizontal when the y are; the ends
/// are never swapped.
class Line {
public:
    Line() = default;
    Line(const Point& a, const Point& b);

    /// The line rebuilt from its ends, alone in a list.
    std::vector<Line> asList() const;

    bool isVertical() const { return vertical == 1.0; }
    /// Ends by increasing x; a vertical line upper end first.
    void normalizeOrder();
    /// Same ends in stored order.
    bool isSameAs(const Line& m) const;
    /// Whether the list holds this line, ends compared in normalized order.
    bool isIn(const std::vector<Line>& list) const;
    /// Erases the first entry with the same ends in stored order.
    void removeFrom(std::vector<Line>& list) const;
    Point otherEnd(const Point& p) const;
    /// p near an end, or strictly inside the x span (y span of a vertical line); expects
    /// normalized order.
    bool spanContains(const Point& p) const;
    /// The line's height at x minus y; x − p1.x for a vertical line.
    double offset(double x, double y) const;
    /// Where the infinite lines meet; parallel lines do not meet (see crosses).
    Point intersectionPoint(const Line& m) const;
    /// Whether the two lines meet at a single point that intersectionPoint can give.
    bool crosses(const Line& m) const;
    /// The segments touch or cross (collinear segments count).
    bool intersects(Line m) const;
    /// Higher than m just left of x; a vertical line lies above everything.
    bool liesAbove(const Line& m, double x) const;
    /// The nearest status line above (below) the event point, skipping this line and skip.
    Neighbour findAbove(std::vector<Line> status, const Point& p, Line skip) const;
    Neighbour findBelow(std::vector<Line> status, const Point& p, Line skip) const;

    Point p1;
    Point p2;
    /// (p2.y − p1.y) / (p2.x − p1.x); 0 for a vertical line.
    double slope = 0.0;
    /// 1 when built vertical, else 0.
    double vertical = 0.0;

private:
    double heightAt(double x) const;
};

/// An event of the sweep: an end of a line (kind 1 first, 2 second) or a crossing (kind 0) with
/// the lines through it; only the first lineCount lines count.
struct Node {
    Point point;
    std::vector<Line> lines;
    std::int32_t lineCount = 0;
    std::int32_t kind = 0;

    /// Whether the list holds a crossing at this point with every line of this one.
    bool isIn(const std::vector<Node>& list) const;
};

/// Collinear overlapping lines merged, nearly coincident ends of other lines joined.
std::vector<Line> cleanLines(std::vector<Line> lines);
/// The cleaned lines, each lengthened a little past both ends, as two end events each (those of
/// the last line first).
std::vector<Node> endpointNodes(std::vector<Line> lines);

} // namespace polygon
