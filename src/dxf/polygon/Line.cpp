/*
 * Provides the tolerant comparisons and line geometry of the crossing search and prepares its
 * input. Heights, offsets and intersection points come from the unbounded line through p1 and p2,
 * so whether a point lies between the ends is a separate test. Code that reads p1 as the left end,
 * or the upper end of a vertical line, depends on normalizeOrder having run. endpointNodes first
 * lets cleanLines merge overlapping lines and join near ends, then lengthens each line and emits
 * its two end events in the form crossingNodes takes.
 */
#include "dxf/polygon/Line.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace polygon {

namespace {
// Equal values and points use identical, axis-parallel and collinear lines snapping, neighbouring
// ends joining, and greater-or-less decisions margin.
constexpr double identical = 1e-9;
constexpr double snapping = 1e-4;
constexpr double joining = 1e-3;
constexpr double margin = 1e-11;
/// How far an end is moved past itself in x (in y for a vertical line).
constexpr double lengthening = 5e-4;
/// The most an end of a sloping line is moved in y.
constexpr double longestRise = 1e-3;
} // namespace

bool same(double a, double b) { return std::fabs(a - b) < identical; }
bool close(double a, double b) { return std::fabs(a - b) < snapping; }
bool samePoint(const Point& p, const Point& q) {
    return std::fabs(p.x - q.x) < identical && std::fabs(p.y - q.y) < identical;
}
bool nearPoint(const Point& p, const Point& q) {
    return std::fabs(p.x - q.x) < joining && std::fabs(p.y - q.y) < joining;
}
// Values within 1e-11 neither exceed nor lie below each other. Values 1e-10 apart do, although
// same() calls them equal.
bool exceeds(double a, double b) { return a - b > margin; }
bool liesBelow(double a, double b) { return a - b < -margin; }

bool greater(const Point& p, const Point& q) {
    if (samePoint(p, q))
        return false;
    if (p.x - q.x < -identical)
        return false;
    if (p.y - q.y < -identical && std::fabs(p.x - q.x) < identical)
        return false;
    return true;
}

double distance(const Point& p, const Point& q) {
    return std::sqrt(std::pow(p.y - q.y, 2) + std::pow(p.x - q.x, 2));
}

// The ratio can leave [−1, 1] by a rounding of the square root.
double cosineAngle(const Point& p, const Point& origin) {
    // The points must be apart, since the ratio divides by their distance. The result, 0 to π,
    // does not tell above from below; the sign of sineAngle does.
    return std::acos(std::clamp((p.x - origin.x) / distance(p, origin), -1.0, 1.0));
}
double sineAngle(const Point& p, const Point& origin) {
    return std::asin(std::clamp((p.y - origin.y) / distance(p, origin), -1.0, 1.0));
}

// ---- line ----

Line::Line(const Point& a, const Point& b) : p1(a), p2(b) {
    // The stored ends can differ from those given: x values 2 and 2.00006 both become 2.00003.
    if (close(p2.x, p1.x)) {
        vertical = 1.0;
        p1.x = p2.x = (p2.x + p1.x) * 0.5;
        return;
    }
    if (close(p2.y, p1.y))
        p1.y = p2.y = (p1.y + p2.y) * 0.5;
    // The x values are at least 1e-4 apart here, so the divisor is not zero.
    slope = (p2.y - p1.y) / (p2.x - p1.x);
}

std::vector<Line> Line::asList() const { return {Line(p1, p2)}; }

// Puts the left end first, or the upper end on a vertical line. The slope is the same either way
// and needs no update.
void Line::normalizeOrder() {
    if (p1.x - p2.x > margin)
        std::swap(p1, p2);
    if (same(p1.x, p2.x) && p1.y - p2.y < -margin)
        std::swap(p1, p2);
}

// Ends are compared in stored order, so a line and its reverse differ here but match in isIn.
bool Line::isSameAs(const Line& m) const { return samePoint(p1, m.p1) && samePoint(p2, m.p2); }

bool Line::isIn(const std::vector<Line>& list) const {
    Line t(p1, p2);
    t.normalizeOrder();
    for (Line e : list) {
        e.normalizeOrder();
        if (samePoint(t.p1, e.p1) && samePoint(t.p2, e.p2))
            return true;
    }
    return false;
}

void Line::removeFrom(std::vector<Line>& list) const {
    const Line t(p1, p2);
    const auto found = std::find_if(list.begin(), list.end(), [&t](const Line& e) {
        return samePoint(e.p1, t.p1) && samePoint(e.p2, t.p2);
    });
    if (found != list.end())
        list.erase(found);
}

// A point that is neither end yields p1.
Point Line::otherEnd(const Point& p) const { return samePoint(p, p1) ? p2 : p1; }

// Expects normalized order and a point already known to be on the line, as only x, or y on a
// vertical line, is checked. Points within 1e-3 of an end count even when just outside.
bool Line::spanContains(const Point& p) const {
    if (nearPoint(p, p1) || nearPoint(p, p2))
        return true;
    if (!isVertical())
        return exceeds(p.x, p1.x) && liesBelow(p.x, p2.x);
    return liesBelow(p.y, p1.y) && exceeds(p.y, p2.y);
}

double Line::heightAt(double x) const { return (p1.y - slope * p1.x) + slope * x; }

// Measured along y, or along x for a vertical line, not perpendicularly. It is positive for a
// point below a sloping line: (2, 1) against y = x gives 1.
double Line::offset(double x, double y) const { return isVertical() ? x - p1.x : heightAt(x) - y; }

Point Line::intersectionPoint(const Line& m) const {
    if (isVertical())
        return {p1.x, m.p1.y - m.slope * m.p1.x + m.slope * p1.x};
    if (m.isVertical())
        return {m.p1.x, p1.y - slope * p1.x + slope * m.p1.x};
    // Parallel lines would divide by zero, so crosses() has to be asked first. For y = x and y = 4
    // - x this gives x = 4 / 2 = 2.
    const double x = (m.p1.y - m.slope * m.p1.x + slope * p1.x - p1.y) / (slope - m.slope);
    return {x, p1.y - slope * p1.x + slope * x};
}

bool Line::crosses(const Line& m) const {
    if (isVertical() || m.isVertical())
        return !(isVertical() && m.isVertical());
    if (slope == m.slope)
        return false;
    const Point p = intersectionPoint(m);
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool Line::intersects(Line m) const {
    Line t(p1, p2);
    t.normalizeOrder();
    m.normalizeOrder();
    if (isVertical() && m.isVertical() && (liesBelow(t.p1.y, m.p2.y) || exceeds(t.p2.y, m.p2.y)))
        return false;
    // Lines are apart when both ends of one lie strictly on the same side of the other. An end on
    // the line counts for neither side, so touching is intersecting.
    const auto apart = [](double a, double b) {
        return (exceeds(a, 0.0) && exceeds(b, 0.0)) || (liesBelow(a, 0.0) && liesBelow(b, 0.0));
    };
    if (apart(offset(m.p2.x, m.p2.y), offset(m.p1.x, m.p1.y)))
        return false;
    if (apart(m.offset(p2.x, p2.y), m.offset(p1.x, p1.y)))
        return false;
    return true;
}

bool Line::liesAbove(const Line& m, double x) const {
    if (isVertical())
        return true;
    if (m.isVertical())
        return false;
    return exceeds(heightAt(x - 1.0), m.heightAt(x - 1.0));
}

// ---- stage 1 ----

std::vector<Line> cleanLines(std::vector<Line> lines) {
    // Written as k + 1 because size() - 1 would wrap around for an empty list.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        lines[k].normalizeOrder();
        for (std::size_t m = k + 1; m < lines.size();) {
            Line& K = lines[k];
            Line& M = lines[m];
            M.normalizeOrder();
            const bool collinear =
                close(0.0, K.offset(M.p1.x, M.p1.y)) && close(0.0, K.offset(M.p2.x, M.p2.y));
            if (collinear) {
                const bool overlapping = M.spanContains(K.p1) || M.spanContains(K.p2) ||
                                         K.spanContains(M.p1) || K.spanContains(M.p2);
                if (!overlapping) {
                    ++m;
                    continue;
                }
                // K grows to cover both: (0,0)-(2,0) and (1,0)-(5,0) become (0,0)-(5,0). M is
                // erased and m stays, as the next line has moved into its place.
                Point s = K.p1;
                Point e = K.p2;
                if (!K.isVertical()) {
                    if (liesBelow(M.p1.x, K.p1.x))
                        s = M.p1;
                    if (exceeds(M.p2.x, K.p2.x))
                        e = M.p2;
                } else {
                    // The upper end comes first here, so p1 takes the greater y and p2 the lesser.
                    if (exceeds(M.p1.y, K.p1.y))
                        s = M.p1;
                    if (liesBelow(M.p2.y, K.p2.y))
                        e = M.p2;
                }
                K = Line(s, e);
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(m));
                continue;
            }
            // At most one pair of ends is joined, at the midpoint of the two.
            const std::pair<Point*, Point*> ends[] = {
                {&K.p1, &M.p1}, {&K.p1, &M.p2}, {&K.p2, &M.p1}, {&K.p2, &M.p2}};
            for (const auto& [a, b] : ends) {
                if (!nearPoint(*a, *b))
                    continue;
                const Point c{(a->x + b->x) * 0.5, (a->y + b->y) * 0.5};
                *a = c;
                *b = c;
                // Rebuilding brings slope and the vertical flag into line with the moved ends.
                K = Line(K.p1, K.p2);
                M = Line(M.p1, M.p2);
                break;
            }
            ++m;
        }
    }
    return lines;
}

std::vector<Node> endpointNodes(std::vector<Line> lines) {
    lines = cleanLines(std::move(lines));
    std::vector<Node> nodes;
    nodes.reserve(2 * lines.size());
    while (!lines.empty()) {
        Line l = lines.back();
        l.normalizeOrder();
        // Each end moves away from the other along the line, so that the line's equation stays:
        // by 5e-4 in x, but by no more than 1e-3 in y, so that a steep line is not stretched far
        // beyond its ends (by 5 at a slope of 10000); a vertical line by 5e-4 in y.
        double dx = 0.0, dy = lengthening;
        if (!l.isVertical()) {
            // Slope 0.5 gives dy 2.5e-4 and dx 5e-4; slope 10 is capped at dy 1e-3 and dx 1e-4. A
            // slope of 0 never reaches the division.
            dy = std::min(std::fabs(l.slope) * lengthening, longestRise);
            dx = dy < longestRise ? lengthening : dy / std::fabs(l.slope);
        }
        l.p1.x -= dx;
        l.p2.x += dx;
        // The higher end moves up and the lower one down. After this branch p1 is still higher, so
        // the second branch cannot undo it.
        if (exceeds(l.p1.y, l.p2.y)) {
            l.p1.y += dy;
            l.p2.y -= dy;
        }
        if (liesBelow(l.p1.y, l.p2.y)) {
            l.p1.y -= dy;
            l.p2.y += dy;
        }
        // Both events carry the same lengthened line, because removeFrom finds the line to take
        // out by its ends.
        nodes.push_back(Node{l.p1, {l}, 1, 1});
        nodes.push_back(Node{l.p2, {l}, 1, 2});
        lines.pop_back();
    }
    return nodes;
}

} // namespace polygon
