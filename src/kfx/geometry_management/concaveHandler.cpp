/*
 * Turns an outline into a clockwise loop of linked vertices, cuts its notches off as convex parts
 * and, in separate steps, divides the solid by vertical cuts. Each vertex has two sets of links:
 * cutting a notch shortens the work links, while the bound links keep the whole outline. decompose
 * repeats notchPass until no reflex vertex is left on the working loop or the pass limit is
 * reached, with cursor_ carrying the position between passes. The subzones are built from the
 * bound links and need initialiseSubzones, splitSubzones and buildSubzoneTree in that order;
 * subzoneNodes_ owns their nodes.
 */
#include "kfx/geometry_management/concaveHandler.h"

#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kfx {

namespace {
constexpr double pi = std::numbers::pi;


double heading(const geometry::Point& from, const geometry::Point& to) {
    return std::atan2(to.y() - from.y(), to.x() - from.x());
}

/// The angle concaveHandlerAt c turning clockwise from the ray towards a to the ray towards b, in [0, 2π).
double clockwiseAngle(const geometry::Point& a, const geometry::Point& c, const geometry::Point& b) {
    // Turning from heading π/2 to heading 0 gives π/2; the other way round gives -π/2, which is
    // wrapped to 3π/2.
    double angle = heading(c, a) - heading(c, b);
    while (angle < 0.0)
        angle += 2 * pi;
    while (angle >= 2 * pi)
        angle -= 2 * pi;
    return angle;
}

geometry::Point concaveHandlerAt(const geometry::Point& p) { return geometry::Point(p.x(), p.y(), p.z()); }

} // namespace

/// The height of the loop edge a→b concaveHandlerAt x, as the subzone cuts see it; false when the edge does
/// not count concaveHandlerAt x.
bool concaveHandler::edgeHeightAt(const geometry::Point& a, const geometry::Point& b, double x, double y,
                                  double& height) {
    if ((x - a.x()) * (x - b.x()) > 0.0)
        return false;
    // A sloping edge counts its start but not its end, so it and its successor do not both report
    // the vertex they share. An exactly vertical edge answers with its start.
    if (a.x() == b.x() || x == a.x()) {
        height = a.y();
        return true;
    }
    if (x == b.x())
        return false; // the next edge counts that point
    // Reached only when the ends differ slightly in x, where the interpolation below would divide
    // by a tiny number. For ends at heights 1 and 5, y = 3 gives 3 and y = 7 gives the nearer end,
    // 5.
    if (equal(a.x(), b.x())) {
        const double low = std::min(a.y(), b.y());
        const double high = std::max(a.y(), b.y());
        if (y >= low && y <= high)
            height = y;
        else
            height = std::fabs(y - a.y()) < std::fabs(y - b.y()) ? a.y() : b.y();
        return true;
    }
    height = a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
    return true;
}

concaveHandler::concaveHandler(const std::vector<geometry::Point>& points) {
    if (points.empty())
        throw Exception("Concave polygon has less than three distinct points.", TooFewPoints);
    xmin_ = xmax_ = points.front().x();
    ymin_ = ymax_ = points.front().y();
    // Consecutive duplicates, and a last point equal to the first, are dropped.
    vertices_.reserve(points.size());
    const geometry::Point* previous = &points.back();
    for (const geometry::Point& p : points) {
        if (!equal(p.x(), previous->x()) || !equal(p.y(), previous->y())) {
            Vertex v;
            v.point = concaveHandlerAt(p);
            vertices_.push_back(v);
            xmin_ = std::min(xmin_, p.x());
            xmax_ = std::max(xmax_, p.x());
            ymin_ = std::min(ymin_, p.y());
            ymax_ = std::max(ymax_, p.y());
        }
        previous = &p;
    }
    if (vertices_.size() < 3)
        throw Exception("Concave polygon has less than three distinct points.", TooFewPoints);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (equal(points[i].x(), points[j].x()) &&
                equal(points[i].y(), points[j].y()))
                throw Exception(
                    "Concave solid has almost coincident points which will cause numerical tolerance "
                    "problems.",
                    AlmostCoincidentPoints);

    // The vertices never move from here on: the loops are links between them.
    const std::size_t n = vertices_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vertex& v = vertices_[i];
        v.workNext = v.boundNext = &vertices_[(i + 1) % n];
        v.workPrev = v.boundPrev = &vertices_[(i + n - 1) % n];
    }
    start_ = &vertices_.front();

    // The turns of a simple clockwise loop add up to 2π, as in a square with four turns of π/2. A
    // counter-clockwise loop gives -2π and is reversed by exchanging next and previous in both
    // sets of links.
    double sum = 0.0;
    for (const Vertex& v : vertices_)
        sum += turningAngle(v.workPrev->point, v.point, v.workNext->point);
    if (std::fabs(sum - 2 * pi) >= 1e-5)
        for (Vertex& v : vertices_) {
            std::swap(v.workPrev, v.workNext);
            std::swap(v.boundPrev, v.boundNext);
        }

    // These flags depend on the direction of travel, so they must follow the reversal. They
    // describe the full outline and are not updated when notches are cut, unlike isReflex(), which
    // reads the current work links.
    for (Vertex& v : vertices_) {
        const double x = v.point.x();
        const double xp = v.workPrev->point.x();
        const double xn = v.workNext->point.x();
        v.xTurn = (xn - x) * (x - xp) <= 0.0;
        v.rightTurnBack = greaterOrEqual(x, xp) && less(xn, x);
        v.leftTurnBack = less(x, xp) && greaterOrEqual(xn, x);
        v.reflex = isReflex(&v);
    }

    const double t = tolerance;
    const double diagonal = std::hypot(xmax_ - xmin_, ymax_ - ymin_);
    // The point tolerance is capped by the outline's size: a diagonal of 5 limits it to 0.0005.
    // The coarse tolerance does not fall below 0.01.
    pointTolerance_ = std::min(2 * t, diagonal / 10000.0);
    coarseTolerance_ = std::max(10 * pointTolerance_, 0.01);
}

concaveHandler::~concaveHandler() { clearSubzones(); }

void concaveHandler::install() {
    if (!ConcaveHandler::factory())
        ConcaveHandler::factory() = [](const std::vector<geometry::Point>& outline) {
            return std::unique_ptr<ConcaveHandler>(new concaveHandler(outline));
        };
}

double concaveHandler::turningAngle(const geometry::Point& prev, const geometry::Point& vertex,
                                    const geometry::Point& next) {
    // In (−π, π]: a point that runs straight back turns by π, a convex turn, so an outline that
    // folds back on itself has no reflex vertex.
    double angle = heading(prev, vertex) - heading(vertex, next);
    // Two headings differ by at most 2π, so one correction is enough. Heading 3π/4 followed by
    // -3π/4 gives 3π/2, which becomes -π/2, a left turn.
    if (angle <= -pi)
        angle += 2 * pi;
    if (angle > pi)
        angle -= 2 * pi;
    return angle;
}

double concaveHandler::angleAt(const Vertex* v) const {
    return turningAngle(v->workPrev->point, v->point, v->workNext->point);
}

// Dividing by 100 makes any margin that less() applies around zero a hundred times wider for the
// angle, so an almost straight vertex need not count as reflex.
bool concaveHandler::isReflex(const Vertex* v) const { return less(angleAt(v) / 100.0, 0.0); }

bool concaveHandler::anyReflex() const {
    const Vertex* v = start_;
    do {
        if (isReflex(v))
            return true;
        v = v->workNext;
    } while (v != start_);
    return false;
}

// Sums the cross products of neighbouring points; the absolute value makes the result independent
// of direction. (0,0), (0,2), (2,0) sum to -4 and give 2. The step limit ends the walk if the work
// links do not lead to the last vertex.
double concaveHandler::loopArea(const Vertex* from, const Vertex* to) const {
    double twice = 0.0;
    const Vertex* v = from;
    std::size_t steps = vertices_.size() + 1;
    while (v != to && steps-- > 0) {
        const Vertex* w = v->workNext;
        twice += v->point.x() * w->point.y() - w->point.x() * v->point.y();
        v = w;
    }
    twice += to->point.x() * from->point.y() - from->point.x() * to->point.y();
    return std::fabs(twice) / 2.0;
}

// ---- decomposition ----

const concaveHandler::ConcaveParts& concaveHandler::decompose(double* area) {
    if (parts_) {
        if (area)
            *area = area_;
        return *parts_;
    }
    parts_ = std::make_unique<ConcaveParts>();
    cursor_ = start_;
    // Moves off a run of left turns, so that the first pass meets such a run at its beginning.
    for (std::size_t k = 0; k < vertices_.size() && angleAt(cursor_) < 0.0; ++k)
        cursor_ = cursor_->workNext;
    int passes = 0;
    while (passes < maxPasses && anyReflex()) {
        notchPass();
        ++passes;
    }
    // cutConcavePart has already subtracted each notch, so area_ is zero or negative until here:
    // one notch of 3 and a convex rest of 16 give -3 + 16 = 13.
    area_ += loopArea(start_, start_->workPrev);
    if (area)
        *area = area_;
    Vertex* v = start_;
    do {
        v->done = true;
        v = v->workNext;
    } while (v != start_);
    if (passes >= maxPasses)
        throw Exception("Maximum number of concave parts in solid exceeded.", TooManyConcaveParts);
    return *parts_;
}

const concaveHandler::ConcaveParts& concaveHandler::concaveParts() { return decompose(nullptr); }

// Tries one notch: q is the vertex before the next reflex one, and out is where the chain stops. A
// rectangular notch has two left turns of π/2; their sum -π is still allowed, so the chain is q,
// both reflex vertices and out.
void concaveHandler::notchPass() {
    for (std::size_t k = 0; k < vertices_.size() && !isReflex(cursor_); ++k)
        cursor_ = cursor_->workNext;
    Vertex* q = cursor_->workPrev;
    cursor_ = q;
    // The chain from q turns left by concaveHandlerAt most π and runs concaveHandlerAt most 31 edges: the
    // region between the chain and the chord back to q is convex and lies outside the solid.
    int i = 1;
    double sum = 0.0;
    while (true) {
        cursor_ = cursor_->workNext;
        const double a = angleAt(cursor_);
        if (!isReflex(cursor_))
            break;
        sum += a;
        if (!greaterOrEqual(sum, -pi))
            break;
        // The chain stops at its 31st reflex vertex. With the chord the part then has 32 edges,
        // and the side flags spend one bit on each edge.
        if (!(++i < 32))
            break;
    }
    Vertex* out = cursor_;
    if (out != q && q->workNext != out && canCut(q, out)) {
        cutConcavePart(q, out);
        cursor_ = q;
        // The cut changes the turn at q, which may now be reflex itself. Going back to a vertex
        // that is not reflex lets the next pass take the whole run from its start.
        for (std::size_t k = 0; k < vertices_.size() && isReflex(cursor_); ++k)
            cursor_ = cursor_->workPrev;
    } else {
        // Steps past the first reflex vertex, so the next pass tries a different chain instead of
        // repeating the one that failed.
        cursor_ = q->workNext->workNext;
    }
}

// A notch may be cut when no outline vertex outside the chain lies in the region or on its edges.
// Vertices already cut off by earlier notches are tested too, because the loop runs over vertices_
// and not over the work links.
bool concaveHandler::canCut(Vertex* q, Vertex* out) const {
    std::vector<const Vertex*> chain;
    for (const Vertex* v = q;; v = v->workNext) {
        chain.push_back(v);
        if (v == out || chain.size() > vertices_.size())
            break;
    }
    for (const Vertex& v : vertices_) {
        if (std::find(chain.begin(), chain.end(), &v) != chain.end())
            continue;
        const geometry::Point& p = v.point;
        bool onEdge = p.isOnSegment(out->point, q->point, false);
        for (std::size_t k = 0; !onEdge && k + 1 < chain.size(); ++k)
            onEdge = p.isOnSegment(chain[k]->point, chain[k + 1]->point, false);
        if (onEdge)
            return false;
        // In a convex region a point is inside when, at each corner, it lies within the corner's
        // angle. With q = (1,1), its successor (1,0) and out = (2,1) the corner spans π/2:
        // (1.5,0.5) lies at π/4 and passes, (0,1) lies at π and fails.
        bool inside = !greater(clockwiseAngle(out->point, q->point, p),
                               clockwiseAngle(out->point, q->point, q->workNext->point));
        for (std::size_t k = 1; inside && k + 1 < chain.size(); ++k) {
            const Vertex* r = chain[k];
            inside = !greater(clockwiseAngle(r->workPrev->point, r->point, p),
                              clockwiseAngle(r->workPrev->point, r->point, r->workNext->point));
        }
        if (inside)
            inside = !greater(clockwiseAngle(out->workPrev->point, out->point, p),
                              clockwiseAngle(out->workPrev->point, out->point, q->point));
        if (inside)
            return false;
    }
    return true;
}

void concaveHandler::cutConcavePart(Vertex* q, Vertex* out) {
    const int number = partCount_++;
    std::vector<Edge> edges;
    std::vector<Vertex*> chain;
    for (Vertex* v = q;; v = v->workNext) {
        chain.push_back(v);
        if (v == out)
            break;
        Edge e;
        e.start = v->point;
        e.startVertex = v;
        e.end = v->workNext->point;
        e.endVertex = v->workNext;
        // Where the two links differ, the edge is the chord of an earlier cut and not a piece of
        // the outline.
        e.onBoundary = v->boundNext == v->workNext;
        edges.push_back(e);
    }
    Edge chord;
    chord.start = out->point;
    chord.startVertex = out;
    chord.end = q->point;
    chord.endVertex = q;
    edges.push_back(chord);

    // Corner k lies concaveHandlerAt the end of edge k; the last one, concaveHandlerAt q, joins the chord and
    // edge 0.
    const auto corner = [](const Vertex* c, const Vertex* neighbour, const Vertex* along) {
        Corner k;
        k.x = c->point.x();
        k.y = c->point.y();
        // The line goes through the preceding neighbour, or through the following one if the first
        // has the same x. Corner (2,3) with neighbour (0,2) gives slope 0.5 and intercept 2. If
        // both share its x, adjacentX equals x and the line is not finite.
        const Vertex* used = neighbour;
        if (equal(used->point.x(), k.x))
            used = along;
        if (equal(used->point.x(), k.x)) {
            k.adjacentX = k.x;
            k.slope = std::numeric_limits<double>::infinity();
            k.intercept = std::numeric_limits<double>::infinity();
            return k;
        }
        k.adjacentX = used->point.x();
        k.slope = (used->point.y() - k.y) / (used->point.x() - k.x);
        k.intercept = k.y - k.slope * k.x;
        return k;
    };
    std::vector<Corner> corners;
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const Vertex* c = chain[k];
        // The part continues from out along the chord, so the neighbour there is q; the work link
        // of out leads away from the part.
        const Vertex* along = c == out ? q : c->workNext;
        corners.push_back(corner(c, c->workPrev, along));
    }
    corners.push_back(corner(q, out, q->workNext));

    partEdges_.emplace_back(number, std::move(edges));
    parts_->emplace_back(number, std::move(corners));
    // Must come before the relinking below: once q points straight to out, the walk would see a
    // single edge and an area of zero.
    area_ -= loopArea(q, out);
    q->workNext = out;
    out->workPrev = q;
    // The old start may lie on the chain just removed, and anyReflex and decompose would then
    // never return to it. q stays on the working loop.
    start_ = q;
}

// ---- subzones ----

void concaveHandler::clearSubzones() {
    // Nodes are freed from this list and not along the loops, which are split and relinked. The
    // vertices' pointers to them are cleared as well, so that none is left dangling.
    for (SubzoneNode* n : subzoneNodes_)
        delete n;
    subzoneNodes_.clear();
    subzones_.clear();
    for (Vertex& v : vertices_)
        v.subzoneNode = nullptr;
}

void concaveHandler::initialiseSubzones() {
    clearSubzones();
    Vertex* first = &vertices_.front();
    SubzoneNode* previous = nullptr;
    SubzoneNode* head = nullptr;
    Vertex* v = first;
    do {
        auto* node = new SubzoneNode();
        subzoneNodes_.push_back(node);
        node->point = v->point;
        node->vertex = v;
        v->subzoneNode = node;
        // The reflex flag of the outline is used here, so the cuts do not depend on whether
        // decompose has already shortened the work links.
        node->xTurn = v->reflex && v->xTurn;
        node->cutRight = v->reflex && v->rightTurnBack;
        node->cutLeft = v->reflex && v->leftTurnBack;
        if (previous) {
            previous->next = previous->alternativeNext = node;
            node->prev = previous;
        } else {
            head = node;
        }
        previous = node;
        v = v->boundNext;
    } while (v != first);
    previous->next = previous->alternativeNext = head;
    head->prev = previous;
    Subzone zone;
    zone.loop = head;
    subzones_.push_back(zone);
}

bool concaveHandler::splitAt(int index, SubzoneNode* q) {
    // The lowest boundary strictly above q on the edges of its own loop, other than q's two.
    SubzoneNode* upper = nullptr;
    double top = 0.0;
    bool hitStart = false;
    const double x = q->point.x();
    const double y = q->point.y();
    SubzoneNode* n = q->next;
    for (std::size_t steps = 0; n != q->prev && steps <= subzoneNodes_.size(); ++steps, n = n->next) {
        double h = 0.0;
        if (!edgeHeightAt(n->point, n->next->point, x, y, h))
            continue;
        if (!greater(h, y) || !(h < ymax_ + 1.0))
            continue;
        if (!upper || h < top) {
            upper = n;
            top = h;
            hitStart = n->point.x() == x;
        }
    }
    if (!upper)
        throw Exception("Missing boundary in concave area splitting algorithm.", MissingBoundary);

    // Cleared before the copy is made, so neither q nor r asks for a cut again; otherwise
    // splitSubzones would keep splitting at the same place.
    q->cutRight = q->cutLeft = false;
    auto* r = new SubzoneNode(*q);
    subzoneNodes_.push_back(r);
    r->vertex = q->vertex;
    SubzoneNode* topNode = upper;
    // A cut that passes exactly through the start of the upper edge uses that node as its top.
    // Otherwise a new node is made and spliced into the edge below.
    if (!hitStart) {
        topNode = new SubzoneNode();
        subzoneNodes_.push_back(topNode);
        topNode->point = geometry::Point(x, top, 0.0);
    }
    auto* topCopy = new SubzoneNode(*topNode);
    subzoneNodes_.push_back(topCopy);
    topCopy->twin = nullptr;
    // An existing top node may still be waiting for its own cut. That request stays with the
    // original, so it is carried out once.
    topCopy->cutRight = topCopy->cutLeft = false;

    // For a loop q a b c d whose upper edge is b→c, the result is q a b t in the old subzone and r
    // t' c d in the new one, t and t' being the top node and its copy. Both pointers are saved
    // first because the relinking overwrites their sources.
    SubzoneNode* oldPrev = q->prev;
    SubzoneNode* upperEnd = upper->next;
    // Subzone index: q, its old successors up to the upper edge's start, the top node, back to q.
    if (!hitStart) {
        upper->next = topNode;
        upper->alternativeNext = topCopy;
        topNode->prev = upper;
    }
    topNode->next = topNode->alternativeNext = q;
    q->prev = topNode;
    // The new subzone: r, the top copy, the upper edge's end onwards, back to r.
    r->next = r->alternativeNext = topCopy;
    topCopy->prev = r;
    topCopy->next = topCopy->alternativeNext = upperEnd;
    upperEnd->prev = topCopy;
    oldPrev->next = oldPrev->alternativeNext = r;
    r->prev = oldPrev;
    q->twin = r;
    r->twin = q;
    q->twinSide = true;
    r->twinSide = false;
    subzones_[static_cast<std::size_t>(index)].loop = q;
    Subzone zone;
    zone.loop = r;
    subzones_.push_back(zone);
    return true;
}

void concaveHandler::splitSubzones() {
    const std::size_t limit = 4 * vertices_.size() + 16;
    for (std::size_t pass = 0; pass < limit; ++pass) {
        bool split = false;
        for (std::size_t i = 0; i < subzones_.size(); ++i) {
            bool again = true;
            while (again) {
                again = false;
                // Read again after each split, because splitAt replaces this loop and may move the
                // elements of subzones_. Subzones appended meanwhile are still reached in the same
                // pass, as the loop above tests the current size.
                SubzoneNode* head = subzones_[i].loop;
                SubzoneNode* n = head;
                std::size_t steps = 0;
                do {
                    if (n->cutRight || n->cutLeft) {
                        splitAt(static_cast<int>(i), n);
                        split = again = true;
                        break;
                    }
                    n = n->next;
                } while (n != head && ++steps <= subzoneNodes_.size());
            }
        }
        if (!split)
            return;
    }
}

void concaveHandler::buildSubzoneTree() {
    for (std::size_t i = 0; i < subzones_.size(); ++i) {
        Subzone& zone = subzones_[i];
        zone.visited = false;
        zone.handlerIndex = -1;
        SubzoneNode* n = zone.loop;
        std::size_t steps = 0;
        do {
            // Every node must know its subzone before the walk below, which finds neighbours
            // through the subzone of a node's twin.
            n->subzone = static_cast<int>(i);
            n = n->next;
        } while (n && n != zone.loop && ++steps <= subzoneNodes_.size());
    }
    if (subzones_.empty())
        return;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int d = stack.back();
        stack.pop_back();
        Subzone& zone = subzones_[static_cast<std::size_t>(d)];
        // A subzone can be pushed by several neighbours before its turn comes. The latest push
        // sets the parent and is also popped first, so the older entries are skipped here.
        if (zone.visited)
            continue;
        SubzoneNode* n = zone.loop;
        std::size_t steps = 0;
        do {
            if (n->twin) {
                const int k = n->twin->subzone;
                if (k >= 0 && k != d && !subzones_[static_cast<std::size_t>(k)].visited) {
                    Subzone& child = subzones_[static_cast<std::size_t>(k)];
                    child.parent = d;
                    child.attachX = n->point.x();
                    // The opposite of this node's side is the side of its twin, the node that
                    // belongs to the child.
                    child.attachSide = !n->twinSide;
                    stack.push_back(k);
                }
            }
            n = n->next;
        } while (n && n != zone.loop && ++steps <= subzoneNodes_.size());
        zone.visited = true;
    }
}

// ---- the facets' view ----

const std::vector<ConcaveHandler::Part>& concaveHandler::split() {
    decompose(nullptr);
    // decompose does its work once, so the converted corners are built on the first call and kept;
    // without concave parts both lists are empty and nothing is built.
    if (corners_.size() != parts_->size()) {
        corners_.clear();
        for (const PartCorners& part : *parts_) {
            Part corners;
            for (const Corner& c : part.second)
                corners.emplace_back(c.x, c.y, 0.0);
            corners_.push_back(std::move(corners));
        }
    }
    return corners_;
}

const std::vector<ConcaveHandler::Part>& concaveHandler::parts() { return split(); }

} // namespace kfx
