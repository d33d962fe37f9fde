/*
 * Finds crossings by moving from left to right through a sorted queue of events. An event of kind
 * 1 enters its line into status, one of kind 2 takes it out, and a crossing is recorded in
 * processed. The handlers look up the neighbours above and below the event with findAbove and
 * findBelow and pass pairs that intersect to join, which feeds new crossings back into the queue.
 * These must be merged in order before the next event is taken. Finally mergeCrossings unites the
 * processed nodes that share a point.
 */
#include "dxf/polygon/Crossings.h"

#include <algorithm>
#include <utility>

namespace polygon {

namespace {

// Starting bounds of the neighbour searches: a line lower than farBelow cannot become a lower
// neighbour, nor one higher than farAbove an upper one.
constexpr double farBelow = -1e9;
constexpr double farAbove = 1e9;
/// The neighbours' heights are read just left of the event.
constexpr double justLeft = 1e-9;

void sortEvents(std::vector<Node>& nodes) {
    // A stable merge sort stays within the list even where the tolerant order is not transitive.
    std::stable_sort(nodes.begin(), nodes.end(), eventLess);
}

/// The sweep's working lists.
struct Sweep {
    std::vector<Node> queue;
    // Lines entered and not yet left, in order of entry rather than height, so a neighbour search
    // has to go through the whole list.
    std::vector<Line> status;
    std::vector<Node> processed;

    /// A crossing of a and b joins the queue unless it was processed already. Parallel lines
    /// have no crossing.
    void join(const Line& a, const Line& b) {
        // crosses() takes no account of where the lines end, so callers test intersects() first.
        if (!a.crosses(b))
            return;
        Node crossing{a.intersectionPoint(b), {a, b}, 2, 0};
        // The queue itself is not searched, so one crossing can wait there twice; mergeCrossings
        // unites such duplicates.
        if (!crossing.isIn(processed))
            queue.push_back(std::move(crossing));
    }

    void firstEnd(const Line& g, const Point& p) {
        status.push_back(g);
        if (status.size() <= 1)
            return;
        const Neighbour above = g.findAbove(status, p, g);
        if (above.found) {
            const Line a(above.first, above.second);
            if (g.intersects(a))
                join(g, a);
        }
        const Neighbour below = g.findBelow(status, p, g);
        if (below.found) {
            const Line b(below.first, below.second);
            if (g.intersects(b))
                join(g, b);
        }
    }

    void secondEnd(const Line& g, const Point& p) {
        g.removeFrom(status);
        if (status.empty())
            return;
        const Neighbour above = g.findAbove(status, p, g);
        const Neighbour below = g.findBelow(status, p, g);
        // A search that finds nothing returns the ends of g, so a or b is then g itself. When both
        // find nothing, isSameAs keeps g from being paired with itself.
        const Line a(above.first, above.second);
        const Line b(below.first, below.second);
        if (!a.isSameAs(b) && a.intersects(b))
            join(a, b);
        if (above.found && a.intersects(g))
            join(a, g);
        if (below.found && b.intersects(g))
            join(b, g);
    }

    void crossing(const Node& e, const Point& p) {
        processed.push_back(e);
        if (e.lines.size() < 2)
            return;
        Line s0 = e.lines[0];
        Line s1 = e.lines[1];
        // At the event both lines have the same height; liesAbove compares them one unit further
        // left, and s0 becomes the line that is higher there.
        if (!s0.liesAbove(s1, p.x))
            std::swap(s0, s1);
        if (status.size() <= 2)
            return;
        const Neighbour above = s0.findAbove(status, p, s1);
        const Neighbour below = s1.findBelow(status, p, s0);
        const Line a(above.first, above.second);
        const Line b(below.first, below.second);
        if (!a.isSameAs(b) && a.intersects(b))
            join(a, b);
        if (above.found && s0.intersects(a))
            join(a, s0);
        if (below.found && s1.intersects(b))
            join(b, s1);
    }
};

} // namespace

bool eventLess(const Node& a, const Node& b) {
    // Events at one point are equivalent whatever their kind, so the stable sorts leave them in
    // the order they arrived.
    if (samePoint(a.point, b.point))
        return false;
    if (exceeds(a.point.x, b.point.x))
        return false;
    if (same(a.point.x, b.point.x)) {
        if (a.kind == b.kind)
            return exceeds(a.point.y, b.point.y);
        // First ends go ahead so that a line starting where another ends enters status before the
        // other leaves, and the two can still be paired.
        if (b.kind == 1)
            return false;
        if (a.kind == 1)
            return true;
        return a.kind != 2;
    }
    return true;
}

// A node counts as present only if one entry at its point holds all its lines. With A and B
// processed at a point, a crossing of A and C there is still new.
bool Node::isIn(const std::vector<Node>& list) const {
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        if (!samePoint(entry->point, point))
            continue;
        bool all = true;
        for (std::int32_t i = 0; i < lineCount && i < static_cast<std::int32_t>(lines.size()); ++i)
            all = all && lines[static_cast<std::size_t>(i)].isIn(entry->lines);
        if (all)
            return true;
    }
    return false;
}

// The list is taken by value because its entries are normalized in place. The candidate points
// into that copy, so its ends are copied out on return.
Neighbour Line::findBelow(std::vector<Line> status, const Point& p, Line skip) const {
    const Line t(p1, p2);
    double bound = farBelow;
    const Line* candidate = nullptr;
    for (auto entry = status.rbegin(); entry != status.rend(); ++entry) {
        Line& e = *entry;
        e.normalizeOrder();
        if (e.isSameAs(skip) || e.isSameAs(t))
            continue;
        if (!e.isVertical()) {
            const double y = e.heightAt(p.x - justLeft);
            // The highest line below p wins: heights 7, 1 and 4, met in turn with p.y at 5, move
            // the bound to 1 and then to 4, while 7 fails against p.y.
            if (exceeds(y, bound) && liesBelow(y, p.y)) {
                bound = y;
                candidate = &e;
            }
        } else if (exceeds(e.p1.y, bound) && liesBelow(e.p1.y, p.y) && same(p1.x, p.x)) {
            bound = e.p2.y;
            candidate = &e;
        }
    }
    if (candidate)
        return {1, candidate->p1, candidate->p2};
    return {0, t.p1, t.p2};
}

Neighbour Line::findAbove(std::vector<Line> status, const Point& p, Line skip) const {
    const Line t(p1, p2);
    double bound = farAbove;
    const Line* candidate = nullptr;
    const Line* verticalCandidate = nullptr;
    for (auto entry = status.rbegin(); entry != status.rend(); ++entry) {
        Line& e = *entry;
        e.normalizeOrder();
        if (e.isSameAs(skip) || e.isSameAs(t))
            continue;
        if (!e.isVertical()) {
            const double y = e.heightAt(p.x - justLeft);
            if (exceeds(bound, y) && exceeds(y, p.y)) {
                bound = y;
                candidate = &e;
            }
        } else if (exceeds(bound, e.p1.y) && exceeds(e.p1.y, p.y) && same(p1.x, p.x)) {
            bound = e.p1.y;
            verticalCandidate = &e;
        }
    }
    if (candidate)
        return {1, candidate->p1, candidate->p2};
    // A vertical line is returned with found 0: tests that require found pass over it, but the
    // test between a and b still uses its ends.
    if (verticalCandidate)
        return {0, verticalCandidate->p1, verticalCandidate->p2};
    return {0, t.p1, t.p2};
}

std::vector<Node> crossingNodes(std::vector<Node> endpoints) {
    Sweep sweep;
    sweep.queue = std::move(endpoints);
    sortEvents(sweep.queue);
    // Every crossing of n lines is processed at most a few times; the limit only guards against
    // a queue that tolerances keep feeding.
    const std::size_t lines = sweep.queue.size();
    // The count is of end events, two per line from endpointNodes: 4 lines give 8 events and a
    // limit of 8 * 72 + 1000 = 1576. At the limit the crossings processed so far are still
    // returned.
    const std::size_t limit = 8 * (lines * lines + lines) + 1000;
    for (std::size_t events = 0; !sweep.queue.empty() && events < limit; ++events) {
        // This must be a copy: the handlers append to the queue, which can move its storage, and
        // e.lines is still in use then.
        const Node e = sweep.queue.front();
        const Point p = e.point;
        const std::size_t waiting = sweep.queue.size();
        if (e.kind == 1 && !e.lines.empty())
            sweep.firstEnd(e.lines.back(), p);
        else if (e.kind == 2 && !e.lines.empty())
            sweep.secondEnd(e.lines.back(), p);
        else if (e.kind != 1 && e.kind != 2)
            sweep.crossing(e, p);
        // The rest of the queue is in order: sort the new crossings and merge them in.
        auto added = sweep.queue.begin() + static_cast<std::ptrdiff_t>(waiting);
        std::stable_sort(added, sweep.queue.end(), eventLess);
        sweep.queue.erase(sweep.queue.begin());
        // Erasing the front shifts the new events down by one: with 5 waiting and 2 added they
        // move from indices 5 and 6 to 4 and 5.
        added = sweep.queue.begin() + static_cast<std::ptrdiff_t>(waiting - 1);
        std::inplace_merge(sweep.queue.begin(), added, sweep.queue.end(), eventLess);
    }
    return mergeCrossings(std::move(sweep.processed));
}

std::vector<Node> mergeCrossings(std::vector<Node> crossings) {
    if (crossings.empty())
        return crossings;
    sortEvents(crossings);
    // The index stays put after a merge, so a third node at the same point is compared with the
    // united one as well.
    for (std::size_t i = 0; i + 1 < crossings.size();) {
        Node& here = crossings[i];
        const Node& next = crossings[i + 1];
        if (!samePoint(here.point, next.point)) {
            ++i;
            continue;
        }
        for (std::int32_t k = 0; k < next.lineCount && k < static_cast<std::int32_t>(next.lines.size());
             ++k) {
            const Line& l = next.lines[static_cast<std::size_t>(k)];
            // Lines and lineCount grow together: A, B and A, C at one point become A, B, C with a
            // count of 3.
            if (!l.isIn(here.lines)) {
                here.lines.push_back(l);
                ++here.lineCount;
            }
        }
        crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    return crossings;
}

} // namespace polygon
