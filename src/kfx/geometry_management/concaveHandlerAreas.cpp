// Areas and loads in concave solids: the area functions of every subzone, continued across the
// vertical cuts and along the outline, and the queries the analysis makes of them.

#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/concaveHandler.h"

namespace kfx {

namespace {
/// The points of a subzone's loop from its head.
std::vector<geometry::Point> loopPoints(const concaveHandler::SubzoneNode* head, std::size_t limit) {
    // The walk ends at a null next, back at the head, or once limit + 1 points are held, so a
    // chain that never returns to its head cannot run on forever. The head itself must not be
    // null.
    std::vector<geometry::Point> points;
    const concaveHandler::SubzoneNode* n = head;
    do {
        points.push_back(n->point);
        n = n->next;
    } while (n && n != head && points.size() <= limit);
    return points;
}
} // namespace

// Appends a handler and notes its position in the subzone, so handlers_ may only grow until
// integrate clears it together with the subzones' indices. The loads are built from the same loop
// points as the polygon, and null functions add nothing.
AreaHandler* concaveHandler::createSubzoneHandler(int subzone) {
    Subzone& zone = subzones_[static_cast<std::size_t>(subzone)];
    handlers_.push_back(std::make_unique<AreaHandler>());
    AreaHandler* handler = handlers_.back().get();
    zone.handlerIndex = static_cast<int>(handlers_.size()) - 1;
    const std::vector<geometry::Point> points = loopPoints(zone.loop, subzoneNodes_.size());
    for (const ZoneLoadingFunction* f : zoneFunctions_)
        if (f)
            handler->addLoad(f->createForPolygon(points));
    handler->setPolygon(points);
    handler->check();
    return handler;
}

// Rebuilds everything from the decomposition. integrated_ goes up only at the very end: if a step
// throws, it stays false, and handlerValues then answers an edge without a handler with zeros
// instead of an exception.
void concaveHandler::integrate(const std::vector<ZoneLoadingFunction*>& functions) {
    decompose(nullptr);
    integrated_ = false;
    zoneFunctions_ = functions;
    // The vertices point into handlers_ without owning, so their pointers are dropped before the
    // handlers are destroyed.
    for (Vertex& v : vertices_) {
        v.subzone = -1;
        v.areaHandler = nullptr;
    }
    handlers_.clear();
    initialiseSubzones();
    splitSubzones();
    buildSubzoneTree();

    // Parent before child, so that each child's integrals continue its parent's at their cut.
    createSubzoneHandler(0);
    // Depth-first walk from subzone 0, which gets no value from a neighbour and so fixes the base
    // of the integrals. A child already given a handler is passed over, so none is created or
    // shifted twice.
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int d = stack.back();
        stack.pop_back();
        // This reference outlives the push_back inside createSubzoneHandler: growing handlers_
        // moves the owning pointers, not the handlers they own.
        const AreaHandler& parent =
            *handlers_[static_cast<std::size_t>(subzones_[static_cast<std::size_t>(d)].handlerIndex)];
        for (std::size_t k = 1; k < subzones_.size(); ++k) {
            if (subzones_[k].parent != d || subzones_[k].handlerIndex >= 0)
                continue;
            AreaHandler* child = createSubzoneHandler(static_cast<int>(k));
            const double x = subzones_[k].attachX;
            child->setAreaAt(x, parent.areaAt(x));
            child->setLoadMomentsAt(x, parent.loadMomentsAt(x));
            stack.push_back(static_cast<int>(k));
        }
    }

    // Each whole piece of the outline takes the area functions of its subzone.
    for (SubzoneNode* n : subzoneNodes_) {
        // A piece is whole when the next node in the loop carries the next outline vertex. Where a
        // cut has put another node in between, the vertex keeps subzone -1, which is how
        // upperBoundaryPass finds the edges left to it.
        Vertex* v = n->vertex;
        if (!v || !n->next || n->next->vertex != v->boundNext || n->subzone < 0)
            continue;
        const int index = subzones_[static_cast<std::size_t>(n->subzone)].handlerIndex;
        if (index < 0)
            continue;
        v->subzone = n->subzone;
        v->areaHandler = handlers_[static_cast<std::size_t>(index)].get();
    }
    upperBoundaryPass();
    integrated_ = true;
}

// Goes once round the outline and gives a handler to each edge that integrate left without one. It
// must run after the subzone handlers exist, since at least one of them is needed to start from.
void concaveHandler::upperBoundaryPass() {
    Vertex* first = nullptr;
    for (Vertex& v : vertices_)
        if (v.areaHandler) {
            first = &v;
            break;
        }
    if (!first)
        throw Exception("Error in computing area on upper boundary of solid.", NoUpperBoundaryHandler);
    AreaHandler* previous = first->areaHandler;
    previous->check();
    // Outline edges cut by a subzone split integrate their own line, continued from the edge
    // before them.
    Vertex* c = first->boundNext;
    // The walk starts after first and closes on first itself, so previous is complete whenever the
    // next edge reads from it. first already has a subzone and is therefore never replaced, only
    // checked.
    for (;;) {
        if (c->subzone < 0) {
            handlers_.push_back(std::make_unique<AreaHandler>());
            AreaHandler* h = handlers_.back().get();
            c->areaHandler = h;
            const std::vector<geometry::Point> line{c->point, c->boundNext->point};
            h->own().assignLine(line, false);
            h->own().rebuild(line);
            h->clearLoads();
            for (const ZoneLoadingFunction* f : zoneFunctions_)
                if (f)
                    h->addLoad(f->createForLine(line));
            // The edge begins at the point where the one before it ends, so taking both sets of
            // values at that x makes the functions run on without a jump.
            const double x = c->point.x();
            h->setAreaAt(x, previous->areaAt(x));
            h->setLoadMomentsAt(x, previous->loadMomentsAt(x));
            h->check();
        }
        previous = c->areaHandler;
        previous->check();
        if (c == first)
            break;
        c = c->boundNext;
    }
}

// Takes the lowest and highest edge of each loop at x and accepts y between them, so a subzone
// must fill one unbroken height range at any x. With edges at 2 and 5, y = 3 gives (-2)(1) = -2
// and is accepted, while y = 6 gives (1)(4) = 4 and is not. On a shared cut the lower index wins.
// A point in no subzone throws.
int concaveHandler::subzoneAt(double x, double y) const {
    for (std::size_t i = 0; i < subzones_.size(); ++i) {
        const SubzoneNode* head = subzones_[i].loop;
        const SubzoneNode* n = head;
        int hits = 0;
        double lo = 0.0, hi = 0.0;
        std::size_t steps = 0;
        do {
            double h = 0.0;
            if (n->next && edgeHeightAt(n->point, n->next->point, x, y, h)) {
                lo = hits == 0 ? h : std::min(lo, h);
                hi = hits == 0 ? h : std::max(hi, h);
                ++hits;
            }
            n = n->next;
        } while (n && n != head && ++steps <= subzoneNodes_.size());
        // A single hit means that the vertical touches the loop at one height, so y has to equal
        // that height.
        if ((hits >= 2 && lessOrEqual((y - hi) * (y - lo), 0.0)) || (hits == 1 && equal(y, hi)))
            return static_cast<int>(i);
    }
    throw Exception("Out of bounds x-coordinate when computing area in concave solid.", OutOfBounds);
}

// The result has no entries when the subzone has no handler. A point outside all subzones throws
// from subzoneAt.
std::vector<LoadMoments> concaveHandler::loadMomentsAt(double x, double y) const {
    const int k = subzoneAt(x, y);
    const int index = subzones_[static_cast<std::size_t>(k)].handlerIndex;
    if (index < 0)
        return {};
    return handlers_[static_cast<std::size_t>(index)]->loadMomentsAt(x);
}

// The subzone is looked up before the outputs are zeroed, so when that throws, the caller's values
// are unchanged. A subzone without a handler yields three zeros.
void concaveHandler::areaAt(double x, double y, double& area, double& xMoment, double& yMoment) const {
    const int k = subzoneAt(x, y);
    const int index = subzones_[static_cast<std::size_t>(k)].handlerIndex;
    area = xMoment = yMoment = 0.0;
    if (index < 0)
        return;
    const std::array<double, 3> v = handlers_[static_cast<std::size_t>(index)]->areaAt(x);
    area = v[0];
    xMoment = v[1];
    yMoment = v[2];
}

std::vector<LoadMoments> concaveHandler::loadsBetween(const geometry::Point& a,
                                                      const std::vector<LoadMoments>& atA,
                                                      const geometry::Point& b,
                                                      const std::vector<LoadMoments>& atB) const {
    // Entries are paired by position: the k-th of each vector belongs to the k-th zone function,
    // and the result keeps that order. Both vectors must therefore come from the functions last
    // given to integrate.
    if (atA.size() != zoneFunctions_.size() || atB.size() != zoneFunctions_.size())
        throw Exception("Mismatched loading function vectors when computing loads in concave solid.", 0);
    std::vector<LoadMoments> out;
    out.reserve(zoneFunctions_.size());
    for (std::size_t k = 0; k < zoneFunctions_.size(); ++k)
        out.push_back(zoneFunctions_[k]->valueBetween(a, atA[k], b, atB[k]));
    return out;
}

} // namespace kfx
