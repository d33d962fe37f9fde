// Nodes in concave solids: the grid of nodes inside a solid with the side flags that tell on
// which side of each concave part's edges a node lies, and the connection test built on them.

#include "kfx/geometry_management/concaveHandler.h"
#include "kfx/object/Node.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace kfx {

// Share of the leftover width and height placed before the first column and row, common to all
// solids; 0.5 centres the grid. With width 10, three steps of 3 leave 1, so the columns stand at
// 0.5, 3.5, 6.5 and 9.5 from xmin_.
double concaveHandler::gridCentreFactor = 0.5;

namespace {

/// A crossing of a boundary or of an edge line with the vertical line of a column.
struct ScanEvent {
    enum Kind { OffsetBoundary = 0, Boundary = 1, EdgeLine = 2 };
    int kind = OffsetBoundary;
    int increment = 0;
    // Index of the loop point the column passes through, or -1 for a crossing within an edge. It
    // lets addCrossings recognise two edges that meet at the same point.
    int vertexHit = -1;
    const AreaHandler* handler = nullptr;
    std::size_t part = 0;
    int edge = 0;
};
using Events = std::multimap<double, ScanEvent>;

/// The crossings of a closed loop with the vertical line at x: +1 where it runs towards −x (the
/// bottom of a clockwise loop), −1 where it runs towards +x, 0 where it only touches. handlers,
/// when given, names the area functions of the edge from each point to the next.
void addCrossings(const std::vector<geometry::Point>& outline, double x, Events& events, int kind,
                  const std::vector<const AreaHandler*>* handlers) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const geometry::Point& a = outline[i];
        const geometry::Point& b = outline[j];
        // The product is positive only when x lies strictly to one side of both ends, so a column
        // through a point meets both of its edges. Vertical edges are skipped, as their neighbours
        // supply the crossings at their ends.
        if ((x - b.x()) * (x - a.x()) > 0.0 || a.x() == b.x())
            continue;
        const double y = a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
        ScanEvent e;
        e.kind = kind;
        e.increment = b.x() > a.x() ? -1 : 1;
        e.vertexHit = x == a.x() ? static_cast<int>(i) : (x == b.x() ? static_cast<int>(j) : -1);
        e.handler = handlers ? (*handlers)[i] : nullptr;
        bool merged = false;
        const auto range = events.equal_range(y);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.kind == e.kind && e.vertexHit >= 0 && it->second.vertexHit == e.vertexHit) {
                // Two edges meeting on the column become one event. If both run the same way the
                // single crossing stands; if one arrives and the other turns back, -1 and +1
                // become 0, a touch. The merged event keeps the handler of the edge met first.
                if (it->second.increment != e.increment)
                    it->second.increment = 0;
                merged = true;
                break;
            }
        if (!merged)
            events.emplace(y, e);
    }
}
} // namespace

// One entry per concave part, in the order of partEdges_, with its edge count in front and all
// bits clear. The bit positions set later are the edge indices within that part.
std::vector<concaveHandler::SideFlags> concaveHandler::emptyFlags() const {
    std::vector<SideFlags> flags;
    for (const PartEdges& part : partEdges_)
        flags.push_back({static_cast<int>(part.second.size()), 0, 0, 0});
    return flags;
}

// Corner bit i is set when the node is outside edge i - 1, with edge 0 following the last. With 4
// edges and outside bits 1001, the shift gives 0010 and the wrapped top bit 0001, together 0011.
// The outside bits must be final before this is called.
void concaveHandler::setCornerBits(std::vector<SideFlags>& flags) {
    for (SideFlags& f : flags) {
        const int count = f[EdgeCount];
        if (count <= 0) {
            f[CornerBits] = 0;
            continue;
        }
        // Shifting a 32-bit value by 32 is undefined, so a part with 32 edges or more takes the
        // full mask directly.
        const unsigned mask = count >= 32 ? 0xffffffffu : ((1u << count) - 1u);
        const auto outside = static_cast<unsigned>(f[OutsideBits]) & mask;
        const unsigned turned = ((outside << 1) | (outside >> (count - 1))) & mask;
        f[CornerBits] = static_cast<int>(turned);
    }
}

// Lays the grid column by column. For each x it sorts by height the crossings with the moved
// boundary, the outline and the edge lines, then climbs through them, keeping the state that a
// node at the present height should receive. Nodes are appended to out, which is not cleared.
void concaveHandler::gridNodes(double dx, double dy, std::vector<GridNode>& out) {
    // Written as negated comparisons so that a NaN spacing is refused too.
    if (!(dx > 0.0) || !(dy > 0.0) || !std::isfinite(dx) || !std::isfinite(dy))
        throw Exception("The node spacing of a solid must be greater than zero.");
    decompose(nullptr);
    // Nodes keep a tenth of the cell's diagonal away from the outline. For spacings 3 and 4 the
    // diagonal is 5, the offset 0.5 and the margin 1.001, a little over two offsets. A height of
    // 10 then holds floor(8.999 / 4) = 2 steps, so the rows stand at 1, 5 and 9 above ymin_.
    const double c = std::sqrt(dx * dx + dy * dy);
    const double offset = c / 10.0;
    const double margin = offset * 2.002;
    const double rows = std::floor(std::max(ymax_ - ymin_ - margin, 0.0) / dy);
    const double columns = std::floor(std::max(xmax_ - xmin_ - margin, 0.0) / dx);
    const double m = gridCentreFactor;

    // The boundary moved inwards: each edge by the offset to its right, which is inside for the
    // clockwise loop; consecutive moved edges are joined straight.
    std::vector<geometry::Point> inner;
    const Vertex* first = &vertices_.front();
    const Vertex* v = first;
    do {
        const Vertex* w = v->boundNext;
        const double ex = w->point.x() - v->point.x();
        const double ey = w->point.y() - v->point.y();
        const double length = std::hypot(ex, ey);
        // An edge of no length has no direction to move along, and dividing by its length would
        // spoil the points.
        if (length > 0.0) {
            const double nx = ey / length * offset;
            const double ny = -ex / length * offset;
            inner.emplace_back(v->point.x() + nx, v->point.y() + ny, 0.0);
            inner.emplace_back(w->point.x() + nx, w->point.y() + ny, 0.0);
        }
        v = w;
    } while (v != first);
    std::vector<geometry::Point> kept;
    // Points equal to their predecessor are dropped. The first is compared with the last of the
    // list, because the loop is closed.
    for (const geometry::Point& p : inner) {
        const geometry::Point& last = kept.empty() ? inner.back() : kept.back();
        if (!(equal(p.x(), last.x()) && equal(p.y(), last.y())))
            kept.push_back(p);
    }

    // The outline with the area functions of each edge, in the order of the vertex list.
    std::vector<geometry::Point> outline;
    std::vector<const AreaHandler*> edgeHandlers;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& a = vertices_[i];
        const Vertex& b = vertices_[(i + 1) % vertices_.size()];
        outline.push_back(a.point);
        // Area functions belong to the vertex from which the edge leaves along boundNext. The list
        // may run against that direction, and then the edge's functions are held by b.
        if (a.boundNext == &b)
            edgeHandlers.push_back(a.areaHandler);
        else if (a.boundPrev == &b)
            edgeHandlers.push_back(b.areaHandler);
        else
            throw Exception("Error in computing area within solid.", NotAdjacent);
    }

    const double y0 = (ymax_ - ymin_ - dy * rows) * m;
    const double band = 0.05 * dy;
    // Stopping a twentieth of a step short of xmax_ keeps rounding in x from adding a column on
    // the right-hand end; band does the same for the top row.
    for (double x = xmin_ + (xmax_ - xmin_ - dx * columns) * m; x < xmax_ - 0.05 * dx; x += dx) {
        Events events;
        addCrossings(kept, x, events, ScanEvent::OffsetBoundary, nullptr);
        addCrossings(outline, x, events, ScanEvent::Boundary, &edgeHandlers);
        // The lines of the concave parts' edges: the flags far below the column, and where the
        // column crosses each line.
        std::vector<SideFlags> scratch = emptyFlags();
        for (std::size_t k = 0; k < partEdges_.size(); ++k) {
            const std::vector<Edge>& edges = partEdges_[k].second;
            for (std::size_t i = 0; i < edges.size(); ++i) {
                const double x1 = edges[i].start.x(), y1 = edges[i].start.y();
                const double x2 = edges[i].end.x(), y2 = edges[i].end.y();
                // A vertical line is never crossed by the column, so its event is put above the
                // highest row, where it can no longer change the flags of a node.
                double y = ymax_ + 1.0;
                bool below = false;
                // Outside is the right of an edge's direction. Far below an edge that runs towards
                // +x is on its right, so the bit starts set and is flipped at the crossing. For a
                // vertical edge the side depends on x alone, and a column on the line counts as
                // inner.
                if (x1 != x2) {
                    y = y1 + (x - x1) / (x2 - x1) * (y2 - y1);
                    below = x2 > x1;
                } else {
                    below = (y2 > y1 && greater(x, x1)) || (y2 <= y1 && less(x, x1));
                }
                if (below)
                    scratch[k][OutsideBits] |= 1 << i;
                ScanEvent e;
                e.kind = ScanEvent::EdgeLine;
                e.part = k;
                e.edge = static_cast<int>(i);
                events.emplace(y, e);
            }
        }
        // scratch holds the true side of each line for the crossings passed so far. working is the
        // copy for the node being placed, where a line through the node is forced to its inner
        // side; that must not carry over to the next row.
        std::vector<SideFlags> working = scratch;
        std::array<double, 3> area{};
        std::vector<LoadMoments> loads;
        int counter = 0;
        bool inside = false;
        double y = ymin_ + y0 - dy;
        if (!less(y, ymax_ - band))
            continue;
        // counter is the depth inside the moved boundary, and nodes are placed only while it is at
        // least 1. It can go beyond 1 where the moved loop overlaps itself.
        const auto take = [&](const std::pair<const double, ScanEvent>& event) {
            const ScanEvent& e = event.second;
            if (e.kind == ScanEvent::OffsetBoundary) {
                counter += e.increment;
                // Every crossing that leaves the scan inside, a touch included, takes the column
                // on from the first grid height above it.
                if (counter >= 1) {
                    // With ymin_ = 0, y0 = 1 and dy = 4, entering at 0.5 gives floor(-0.125) + 1 =
                    // 0, hence y = 1. Entering at 5 gives 1 + 1 = 2, hence y = 9: a row on the
                    // moved boundary itself is passed over, and the 1e-4 extends this to a row a
                    // hair above it.
                    y = ymin_ + y0 + (std::floor((event.first - ymin_ - y0) / dy + 1e-4) + 1.0) * dy;
                    inside = true;
                } else {
                    inside = false;
                }
            } else if (e.kind == ScanEvent::Boundary) {
                // The values of the latest outline crossing stay in force until the next one, so a
                // node carries those of the nearest outline edge at or below it.
                handlerValues(e.handler, x, area, loads);
            } else if (e.kind == ScanEvent::EdgeLine) {
                scratch[e.part][OutsideBits] ^= 1 << e.edge;
                working[e.part][OutsideBits] ^= 1 << e.edge;
                // A node on the line counts as on its inner side.
                if (equal(y, event.first))
                    working[e.part][OutsideBits] &= ~(1 << e.edge);
            }
        };
        auto next = events.begin();
        while (next != events.end() && less(y, ymax_ - band)) {
            // Outside, events are taken one at a time until one enters the moved boundary and sets
            // y. No row is laid in between.
            if (!inside) {
                take(*next);
                ++next;
                continue;
            }
            working = scratch;
            // Events up to and including the node's height come first. One of them may leave the
            // boundary, in which case no node is made, or may set y anew, which is why the
            // condition reads y again each time.
            while (next != events.end() && lessOrEqual(next->first, y)) {
                take(*next);
                ++next;
            }
            if (!inside)
                continue;
            GridNode node;
            node.at = geometry::Point(x, y, 0.0);
            node.flags = working;
            setCornerBits(node.flags);
            node.area = area;
            node.loads = loads;
            out.push_back(std::move(node));
            y += dy;
        }
    }
}

// Keeps the positions and side flags of the grid and drops the areas and loads. Results are added
// behind whatever out already holds.
void concaveHandler::gridPoints(double dx, double dy,
                                std::vector<std::pair<geometry::Point, std::vector<SideFlags>>>& out) {
    std::vector<GridNode> grid;
    gridNodes(dx, dy, grid);
    for (GridNode& g : grid)
        out.emplace_back(g.at, std::move(g.flags));
}

void concaveHandler::createInternalNodes(NodeList& nodes, double dx, double dy, bool flag) {
    std::vector<GridNode> grid;
    gridNodes(dx, dy, grid);
    // Grid points for which addNode returns null are passed over. The three values are the area,
    // its x moment and its y moment, in the order of AreaHandler::areaAt.
    for (const GridNode& g : grid)
        if (Node* node = nodes.addNode(g.at, flag)) {
            node->setRecords(g.flags);
            node->setValue0(g.area[0]);
            node->setValue1(g.area[1]);
            node->setValue2(g.area[2]);
            node->setSegments(g.loads);
        }
}

// Runs the full scan of gridNodes although only positions are wanted, so it throws in the same
// cases. The points are appended to out.
void concaveHandler::internalPoints(std::vector<geometry::Point>& out, double dx, double dy) {
    std::vector<GridNode> grid;
    gridNodes(dx, dy, grid);
    for (const GridNode& g : grid)
        out.push_back(g.at);
}

// A missing handler is allowed until integrate has finished, and gives zeros and no loads. After
// that, each edge should have one, so its absence is an error.
void concaveHandler::handlerValues(const AreaHandler* handler, double x, std::array<double, 3>& area,
                                   std::vector<LoadMoments>& loads) const {
    if (!handler) {
        if (integrated_)
            throw Exception("Error in computing zone area. Incorrect self weight.", IncorrectSelfWeight);
        area = {};
        loads.clear();
        return;
    }
    area = handler->areaAt(x);
    loads = handler->loadMomentsAt(x);
}

// Only exactly equal coordinates match. A vertex merely within tolerance is reported on standard
// output, and the result is still null, so the callers treat the point as no vertex.
const concaveHandler::Vertex* concaveHandler::vertexAt(double x, double y) const {
    for (const Vertex& v : vertices_)
        if (v.point.x() == x && v.point.y() == y)
            return &v;
    for (const Vertex& v : vertices_)
        if (equal(v.point.x(), x) && equal(v.point.y(), y)) {
            std::printf("Nodes too close! This might indicate that evolved geometry caused points to get too "
                        "close\n");
            std::fflush(stdout);
            break;
        }
    return nullptr;
}

// Flags a node that sits on an outline vertex and fills in the area and load values there. Any
// other node is left untouched and gives false.
bool concaveHandler::flagNode(Node& node) {
    decompose(nullptr);
    const Vertex* vertex = vertexAt(node.x(), node.y());
    if (!vertex)
        return false;
    std::vector<SideFlags> flags = emptyFlags();
    for (std::size_t k = 0; k < partEdges_.size(); ++k) {
        const std::vector<Edge>& edges = partEdges_[k].second;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            if (e.startVertex == vertex || e.endVertex == vertex) {
                // The vertex lies on both edges that meet in it, and these are set as outside
                // without measuring. In a part of 4 edges, a vertex between edges 1 and 2 gets
                // 0110. The exception is a closing edge off the boundary, which sets its chord bit
                // alone.
                const bool chord = i + 1 == edges.size() && !e.onBoundary;
                if (!chord)
                    flags[k][OutsideBits] |= 1 << i;
                if (!e.onBoundary)
                    flags[k][ChordBits] |= 1 << i;
                continue;
            }
            const double x1 = e.start.x(), y1 = e.start.y(), x2 = e.end.x(), y2 = e.end.y();
            if (x1 == x2 && y1 == y2)
                throw Exception("Coincident point found in concave polygon.", CoincidentPoint);
            // Positive on the right of the edge's direction.
            const double side = (vertex->point.x() - x1) * (y2 - y1) - (vertex->point.y() - y1) * (x2 - x1);
            if (greater(side, 0.0))
                flags[k][OutsideBits] |= 1 << i;
        }
    }
    setCornerBits(flags);
    std::array<double, 3> area{};
    std::vector<LoadMoments> loads;
    handlerValues(vertex->areaHandler, node.x(), area, loads);
    node.setRecords(flags);
    node.setValue0(area[0]);
    node.setValue1(area[1]);
    node.setValue2(area[2]);
    node.setSegments(std::move(loads));
    return true;
}

// Flags the nodes laid along one outline edge. It gives false, with no node changed, unless a and
// b are vertices joined by an outline edge; their order does not matter.
bool concaveHandler::flagSegmentNodes(const Node& a, const Node& b, const std::vector<Node*>& nodes) {
    decompose(nullptr);
    const Vertex* va = vertexAt(a.x(), a.y());
    const Vertex* vb = vertexAt(b.x(), b.y());
    if (!va || !vb)
        return false;
    if (va->boundNext != vb && va->boundPrev != vb)
        return false;
    // The edge's functions are held by whichever end comes first along boundNext.
    const AreaHandler* handler = va->boundNext == vb ? va->areaHandler : vb->areaHandler;
    if (va == vb)
        return true;
    const double ax = va->point.x(), ay = va->point.y();
    const double sx = vb->point.x() - ax, sy = vb->point.y() - ay;
    const double length = std::hypot(sx, sy);
    if (!(length > 0.0))
        throw Exception("Zero length line found in intercept determination.", ZeroLengthLine);
    for (Node* node : nodes) {
        if (!node)
            continue;
        // Nodes lie on the segment; one beyond its end (with a tenth to spare) was not laid on it.
        const double along = ((node->x() - ax) * sx + (node->y() - ay) * sy) / length;
        // On a segment of length 10, a node projected at 10.5 passes and one at 11.5 throws. Nodes
        // earlier in the list keep the flags already written to them.
        if (along > 1.1 * length)
            throw Exception("Not all allocated nodes have been flagged.", NodesNotFlagged);
        std::vector<SideFlags> flags = emptyFlags();
        for (std::size_t k = 0; k < partEdges_.size(); ++k) {
            const std::vector<Edge>& edges = partEdges_[k].second;
            for (std::size_t i = 0; i < edges.size(); ++i) {
                const Edge& e = edges[i];
                const bool same =
                    (e.startVertex == va && e.endVertex == vb) || (e.startVertex == vb && e.endVertex == va);
                if (same) {
                    // The segment is the edge itself: its nodes are on the solid's side.
                    flags[k][OutsideBits] |= 1 << i;
                    if (!e.onBoundary)
                        flags[k][ChordBits] |= 1 << i;
                    continue;
                }
                const double x1 = e.start.x(), y1 = e.start.y(), x2 = e.end.x(), y2 = e.end.y();
                const double ex = x2 - x1, ey = y2 - y1;
                const double el = std::hypot(ex, ey);
                if (!(el > 0.0))
                    throw Exception("Coincident point found in concave polygon.", CoincidentPoint);
                // Distance of the node from the edge's line, positive on its right (outside).
                const double side = ((node->x() - x1) * ey - (node->y() - y1) * ex) / el;
                if (greater(side, 0.0))
                    flags[k][OutsideBits] |= 1 << i;
            }
        }
        setCornerBits(flags);
        std::array<double, 3> area{};
        std::vector<LoadMoments> loads;
        handlerValues(handler, node->x(), area, loads);
        node->setRecords(flags);
        node->setValue0(area[0]);
        node->setValue1(area[1]);
        node->setValue2(area[2]);
        node->setSegments(std::move(loads));
    }
    return true;
}

// Tells whether the line from a to b passes a part's corner on the free side. bits must name
// exactly one corner, unless there are no parts at all.
bool concaveHandler::cornerTest(int bits, const Node& a, const Node& b, std::size_t part,
                                const ConcaveParts& parts) {
    if (parts.empty())
        return true;
    if (bits == 0)
        throw Exception("No corner found in concave solid.", NoCorner);
    // Clearing the lowest set bit leaves something only if there were more: 6 & 5 = 4, but 4 & 3 =
    // 0.
    if ((bits & (bits - 1)) != 0)
        throw Exception("More than one corner found for checking in concave solid.", MoreThanOneCorner);
    if (part >= parts.size())
        return true;
    const std::vector<Corner>& corners = parts[part].second;
    int k = 0;
    while (((bits >> k) & 1) == 0)
        ++k;
    // Bit k stands for corner k - 1, and bit 0 for the last one: of 4 corners, bit 2 gives index 1
    // and bit 0 gives index 3. With no corners the subtraction wraps to a huge index, which the
    // next test catches.
    const std::size_t index = static_cast<std::size_t>(k != 0 ? k : static_cast<int>(corners.size())) - 1;
    if (index >= corners.size())
        return true;
    const Corner& c = corners[index];
    const auto at = [&c](const Node& n) { return equal(n.x(), c.x) && equal(n.y(), c.y); };
    if (at(a) || at(b))
        return true;
    // The x where the connection meets the corner's own line; a vertical connection has it at
    // a.x(). For a = (0, 0), b = (4, 4) and a corner line of slope -1 and intercept 2, it is (0 -
    // 2) / (-1 - 1) = 1. A parallel connection has no such point and fails.
    double xc = a.x();
    if (a.x() != b.x()) {
        const double s = (b.y() - a.y()) / (b.x() - a.x());
        if (equal(s, c.slope))
            return false;
        xc = ((a.y() * b.x() - b.y() * a.x()) / (b.x() - a.x()) - c.intercept) / (c.slope - s);
    }
    // The meeting point has to lie past the corner, on the side away from adjacentX. With the
    // corner at x = 0.5 and adjacentX = 0, a meeting point at 1 passes. The small margin makes a
    // line through the corner itself fail.
    return c.adjacentX < c.x ? xc > c.x + 1e-6 : xc < c.x - 1e-6;
}

// The connection must get clear of each part in turn, and the first part that blocks it decides.
// Both nodes need their records set beforehand, as the pointers are used unchecked; with no parts
// the answer is true.
bool concaveHandler::isConnectionInside(const Node& a, const Node& b, const ConcaveParts& parts) {
    const std::vector<Node::Record>& fa = *a.records();
    const std::vector<Node::Record>& fb = *b.records();
    const std::size_t n = std::min(fa.size(), fb.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int aOut = fa[i][OutsideBits], bOut = fb[i][OutsideBits];
        const int aCorner = fa[i][CornerBits], bCorner = fb[i][CornerBits];
        // A common edge line keeps the connection off the part.
        if ((aOut & bOut) != 0)
            continue;
        // With no common edge, the two nodes may still lie outside neighbouring edges, and the
        // connection then has to round the corner between them. If a is outside edge 1 and b
        // outside edge 2, a's corner bits and b's outside bits share 0100, which names that
        // corner. Both directions are tried; no shared bit means the part is in the way.
        if ((aOut & bCorner) != 0 && cornerTest(aOut & bCorner, a, b, i, parts))
            continue;
        if ((bOut & aCorner) == 0)
            return false;
        if (!cornerTest(aCorner & bOut, a, b, i, parts))
            return false;
    }
    return true;
}

} // namespace kfx

namespace kfx {

// Exceptions do not leave this call: the first is stored and the connection counts as blocked. As
// false can mean either, callers need takeConnectionFailure to tell the two apart.
bool concaveHandler::connectionInside(const Node& a, const Node& b) {
    try {
        return isConnectionInside(a, b, concaveParts());
    } catch (const Exception& e) {
        // Later failures do not replace the first, which stays until it is taken.
        if (!connectionFailure_)
            connectionFailure_ = e;
        return false;
    } catch (const std::exception& e) {
        if (!connectionFailure_)
            connectionFailure_ = Exception(e.what(), 0);
        return false;
    }
}

// Hands over the stored failure and leaves the member empty, so that the next failure can be
// recorded. The result is empty if nothing went wrong since the last call.
std::optional<Exception> concaveHandler::takeConnectionFailure() {
    std::optional<Exception> failure;
    failure.swap(connectionFailure_);
    return failure;
}

} // namespace kfx
