#include "dxf/polygon/Graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace polygon {

namespace {

constexpr double fullTurn = 6.2831853;
constexpr double halfTurn = 3.14159265;
constexpr double tiny = 1e-26;

/// An edge between two crossing points of one line, the higher-ranked point first. The ends stay
/// exactly the vertex points: the snapping of the construction rule would move the ends of a very
/// short piece of a sloping line off its vertices.
Line edge(const Point& from, const Point& to) {
    Line e(from, to);
    e.p1 = from;
    e.p2 = to;
    return e;
}

/// Whether the list holds the edge, ends compared in normalized order.
bool holds(const std::vector<Line>& list, Line e) {
    e.normalizeOrder();
    return std::any_of(list.begin(), list.end(), [&e](Line other) {
        other.normalizeOrder();
        return samePoint(e.p1, other.p1) && samePoint(e.p2, other.p2);
    });
}

/// Whether the crossing point lies on the line, within its span.
bool onLine(const Line& q, const Point& p) {
    if (!same(q.offset(p.x, p.y), 0.0))
        return false;
    const bool inVerticalSpan =
        close(q.p1.x, p.x) && close(q.p2.x, p.x) && exceeds(q.p1.y, p.y) && liesBelow(q.p2.y, p.y);
    const bool atEnd = nearPoint(p, q.p1) || nearPoint(p, q.p2);
    const bool inSpan = liesBelow(q.p1.x, p.x) && exceeds(q.p2.x, p.x);
    return inVerticalSpan || atEnd || inSpan;
}

} // namespace

void Vertex::removeLine(const Line& line) {
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&line](const Line& e) { return e.isSameAs(line); });
    if (found != lines.end())
        lines.erase(found);
}

Corner::Corner(const Point& at, const Line& in, const Line& out)
    : point(at), incoming(in), outgoing(out), angle(turnAngle(in, out)) {}

double Corner::turnAngle(Line incoming, Line outgoing) {
    incoming.normalizeOrder();
    outgoing.normalizeOrder();
    // Without a common end the edges make no corner.
    bool common = false;
    Point a, b, c;
    const auto take = [&](bool match, const Point& far1, const Point& far2, const Point& at) {
        if (!match)
            return;
        common = true;
        a = far1;
        b = far2;
        c = at;
    };
    take(samePoint(incoming.p1, outgoing.p1), incoming.p2, outgoing.p2, incoming.p1);
    take(samePoint(incoming.p1, outgoing.p2), incoming.p2, outgoing.p1, incoming.p1);
    take(samePoint(incoming.p2, outgoing.p1), incoming.p1, outgoing.p2, incoming.p2);
    take(samePoint(incoming.p2, outgoing.p2), incoming.p1, outgoing.p1, incoming.p2);
    if (!common)
        return 0.0;
    const auto direction = [&c](const Point& p) {
        double angle = cosineAngle(p, c);
        const double sine = sineAngle(p, c);
        if (sine < -tiny && !same(sine, 0.0))
            angle = fullTurn - angle;
        return angle;
    };
    const double from = direction(a);
    const double to = direction(b);
    return from - to > tiny ? to + fullTurn - from : to - from;
}

double angleSum(const Corners& corners) {
    double sum = 0.0;
    for (const Corner& c : corners)
        sum += c.angle;
    return sum;
}

bool vertexGreater(const Vertex& a, const Vertex& b) {
    if (samePoint(a.point, b.point))
        return false;
    if (liesBelow(a.point.x, b.point.x))
        return false;
    if (liesBelow(a.point.y, b.point.y) && same(a.point.x, b.point.x))
        return false;
    return true;
}

// ---- building ----

Graph Graph::build(std::vector<Node> crossings) {
    std::vector<Line> distinct;
    for (const Node& n : crossings)
        for (std::int32_t k = 0; k < n.lineCount && k < static_cast<std::int32_t>(n.lines.size()); ++k) {
            const Line& l = n.lines[static_cast<std::size_t>(k)];
            if (!l.isIn(distinct))
                distinct.push_back(l);
        }

    Graph graph;
    for (const Line& q : distinct) {
        std::vector<Point> points;
        for (const Node& n : crossings)
            if (onLine(q, n.point))
                points.push_back(n.point);
        std::stable_sort(points.begin(), points.end(), greater);
        // A crossing met twice gives no edge of no length.
        points.erase(std::unique(points.begin(), points.end(), samePoint), points.end());
        if (points.size() < 2)
            continue;
        const std::size_t k = points.size();
        for (std::size_t i = 0; i < k; ++i) {
            Vertex v{points[i], {}};
            if (i > 0)
                v.addLine(edge(points[i - 1], points[i]));
            if (i + 1 < k)
                v.addLine(edge(points[i], points[i + 1]));
            graph.vertices.push_back(std::move(v));
        }
    }
    graph.mergeVertices();
    graph.pruneDangling();
    return graph;
}

void Graph::mergeVertices() {
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t j = i + 1; j < vertices.size();) {
            if (!samePoint(vertices[j].point, vertices[i].point)) {
                ++j;
                continue;
            }
            std::vector<Line>& taken = vertices[j].lines;
            for (auto e = taken.rbegin(); e != taken.rend(); ++e)
                if (!holds(vertices[i].lines, *e))
                    vertices[i].addLine(*e);
            vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(j));
        }
}

void Graph::pruneDangling() {
    for (std::size_t i = 0; i < vertices.size();) {
        Vertex& v = vertices[i];
        if (v.lines.size() > 1) {
            ++i;
            continue;
        }
        if (v.lines.size() == 1) {
            const Line e = v.lines.front();
            const int other = findVertexIndex(e.otherEnd(v.point));
            if (other >= 0)
                vertices[static_cast<std::size_t>(other)].removeLine(e);
        }
        vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
    }
}

int Graph::findVertexIndex(const Point& p) const {
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (samePoint(vertices[i].point, p))
            return static_cast<int>(i);
    return -1;
}

Vertex Graph::findVertex(const Point& p) const {
    for (auto v = vertices.rbegin(); v != vertices.rend(); ++v)
        if (samePoint(v->point, p))
            return *v;
    return Vertex{p, {}};
}

void Graph::removeVertex(const Vertex& v) {
    const int at = findVertexIndex(v.point);
    if (at >= 0)
        vertices.erase(vertices.begin() + at);
    for (const Line& e : v.lines) {
        const Point other = e.otherEnd(v.point);
        for (Vertex& u : vertices)
            if (!u.lines.empty() && samePoint(u.point, other))
                u.removeLine(e);
    }
}

// ---- tracing ----

namespace {
/// The direction angles of the edges at v, measured as turns from the +x axis.
double directionAt(const Vertex& v, const Line& e) {
    const Line east(v.point, Point{v.point.x + 20.0, v.point.y});
    return Corner::turnAngle(east, e);
}
} // namespace

std::optional<Line> Graph::nextEdgeCounterClockwise(const Vertex& v, const Line& q) const {
    const double l = directionAt(v, q);
    std::optional<Line> answer;
    double least = 100.0;
    for (const Line& e : v.lines) {
        const double w = directionAt(v, e);
        if (exceeds(w, l) && liesBelow(w, least)) {
            least = w;
            answer = e;
        }
    }
    if (answer)
        return answer;
    least = 100.0;
    for (const Line& e : v.lines) {
        const double w = directionAt(v, e);
        if (!close(w, l) && liesBelow(w, least)) {
            least = w;
            answer = e;
        }
    }
    return answer;
}

std::optional<Line> Graph::nextEdgeClockwise(const Vertex& v, const Line& q) const {
    const double l = directionAt(v, q);
    std::optional<Line> answer;
    double most = -100.0;
    for (const Line& e : v.lines) {
        const double w = directionAt(v, e);
        if (liesBelow(w, l) && exceeds(w, most)) {
            most = w;
            answer = e;
        }
    }
    if (answer)
        return answer;
    most = -100.0;
    for (const Line& e : v.lines) {
        const double w = directionAt(v, e);
        if (!close(w, l) && exceeds(w, most)) {
            most = w;
            answer = e;
        }
    }
    return answer;
}

std::vector<Corners> Graph::closedPolygons() {
    std::vector<Corners> result;
    while (!vertices.empty()) {
        std::stable_sort(vertices.begin(), vertices.end(), vertexGreater);
        const Vertex start = vertices.back();
        // Every edge is walked at most once in each direction: a longer walk runs in circles.
        std::size_t darts = 0;
        for (const Vertex& v : vertices)
            darts += v.lines.size();
        // The edges that leave the start on a face already walked: a face that passes the start
        // twice (an outline inside it touches it there) leaves it by two edges, and is one face.
        std::vector<Line> walked;
        for (const Line& first : start.lines) {
            if (std::any_of(walked.begin(), walked.end(),
                            [&first](const Line& e) { return e.isSameAs(first); }))
                continue;
            const std::optional<Line> closing = nextEdgeClockwise(start, first);
            if (!closing)
                continue;
            Corners corners{Corner(start.point, *closing, first)};
            Line current = first;
            Vertex at = findVertex(first.otherEnd(start.point));
            // The walk closes where it would leave the start again by its first edge; passing the
            // start on the way (by another edge) is a corner like any other.
            bool closed = false;
            for (std::size_t i = 1; i <= darts; ++i) {
                const std::optional<Line> next = nextEdgeCounterClockwise(at, current);
                if (!next)
                    break;
                if (samePoint(at.point, start.point) && next->isSameAs(first)) {
                    closed = true;
                    break;
                }
                corners.emplace_back(at.point, current, *next);
                current = *next;
                at = findVertex(current.otherEnd(at.point));
            }
            // Only a walk that came back to its start bounds a face: one that ran into a missing
            // vertex or an edge without a next one may still sum to the angles of a polygon.
            if (!closed)
                continue;
            for (const Corner& c : corners)
                if (samePoint(c.point, start.point))
                    walked.push_back(c.outgoing);
            const std::size_t k = corners.size();
            if (k > 2 && close(angleSum(corners), static_cast<double>(k - 2) * halfTurn))
                result.push_back(std::move(corners));
        }
        removeVertex(start);
        pruneDangling();
    }
    return result;
}

} // namespace polygon
