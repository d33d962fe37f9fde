#include "cg/CTMesh.h"

#include "geometry/NMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace cg {

namespace {

double turnAngle(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

/// Circumradius of the triangle of side lengths a, b, c; the largest finite double when it is
/// not a number (degenerate triangle).
double circumradius(double a, double b, double c) {
    const double r = a * b * c / std::sqrt((b + c - a) * (a + b + c) * (a + c - b) * (a + b - c));
    return std::isnan(r) ? std::numeric_limits<double>::max() : r;
}

} // namespace

CTVertex::CTVertex(double x, double y, bool boundary, int index)
    : geometry::Point(x, y, 0.0), boundary_(boundary), index_(index) {}

CTVertex::~CTVertex() = default;

CTEdge::CTEdge(CTVertex* from, CTVertex* to) : from_(from), to_(to) {}

CTEdge::~CTEdge() = default;

double CTEdge::length() const { return std::hypot(to_->x() - from_->x(), to_->y() - from_->y()); }

geometry::Vector CTEdge::unitDirection() const {
    const double l = length();
    return {(to_->x() - from_->x()) / l, (to_->y() - from_->y()) / l, 0.0};
}

geometry::Point CTEdge::pointAt(double t) const {
    return {to_->x() * t + from_->x() * (1.0 - t), to_->y() * t + from_->y() * (1.0 - t), 0.0};
}

bool CTEdge::intersects(const CTEdge& other) const {
    if (from_ == other.from_ || from_ == other.to_ || to_ == other.from_ || to_ == other.to_)
        return false;
    const geometry::Vector u1 = unitDirection(), u2 = other.unitDirection();
    if (std::fabs(u1.x() * u2.x() + u1.y() * u2.y()) > 0.999999999)
        return false;
    const double d1x = to_->x() - from_->x(), d1y = to_->y() - from_->y();
    const double d2x = other.to_->x() - other.from_->x(), d2y = other.to_->y() - other.from_->y();
    const double cax = other.from_->x() - from_->x(), cay = other.from_->y() - from_->y();
    geometry::NMatrix a(2, 2), work(2, 3);
    a.row(0)[0] = d1x * d1x + d1y * d1y;
    a.row(0)[1] = -(d1x * d2x + d1y * d2y);
    a.row(1)[0] = -(d2x * d1x + d2y * d1y);
    a.row(1)[1] = d2x * d2x + d2y * d2y;
    const double b[2] = {d1x * cax + d1y * cay, -(d2x * cax + d2y * cay)};
    double st[2] = {0.0, 0.0};
    geometry::solveLinearSystem(st, work.table(), a.table(), b, 2, 1e-12);
    if (geometry::isNotANumber(st[0]) || geometry::isNotANumber(st[1]))
        return false;
    return st[0] >= 0.0 && st[0] <= 1.0 && st[1] >= 0.0 && st[1] <= 1.0;
}

CTFace::CTFace(CTEdge* edge, int id) : edge_(edge), id_(id) {}

CTFace::~CTFace() = default;

std::vector<CTEdge*> CTFace::edges() const {
    // At most size_ steps: a walk that does not come back to its start stops there.
    std::vector<CTEdge*> result;
    CTEdge* e = edge_;
    for (int i = 0; e && i < size_; ++i) {
        result.push_back(e);
        e = e->next();
        if (e == edge_)
            break;
    }
    return result;
}

bool CTFace::contains(const geometry::Point& p) const { return CTMesh::isInside(p, edges()); }

bool CTFace::isValidDiagonal(const CTEdge& diagonal) const {
    const std::vector<CTEdge*> cycle = edges();
    if (!CTMesh::isInside(diagonal.pointAt(0.5), cycle))
        return false;
    return std::none_of(cycle.begin(), cycle.end(), [&](const CTEdge* e) { return diagonal.intersects(*e); });
}

CTMesh::CTMesh() = default;

CTMesh::~CTMesh() = default;

bool CTMesh::isInside(const geometry::Point& p, const std::vector<CTEdge*>& edges) {
    double sum = 0.0;
    for (const CTEdge* e : edges) {
        double ux = p.x() - e->from()->x(), uy = p.y() - e->from()->y();
        double vx = p.x() - e->to()->x(), vy = p.y() - e->to()->y();
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        ux /= lu;
        uy /= lu;
        vx /= lv;
        vy /= lv;
        sum += turnAngle(ux, uy, vx, vy);
    }
    return std::fabs(sum) > 0.1;
}

CTVertex* CTMesh::newVertex(double x, double y, bool boundary) {
    vertices_.push_back(std::make_unique<CTVertex>(x, y, boundary, vertexCounter_++));
    return vertices_.back().get();
}

void CTMesh::addBoundaryPoint(double x, double y) {
    if (!vertices_.empty() && *vertices_.back() == geometry::Point(x, y, 0.0))
        return;
    boundaryVertices_.push_back(newVertex(x, y, true));
}

void CTMesh::mesh(double h) {
    buildSides();
    addInteriorPoints(h);
    connectVertices(2.0 * h);
    // Every pass cuts each face of more than three sides once. A triangulation of V vertices
    // has fewer than 3 V edges, so more passes than that mean the faces no longer shrink.
    const int maxPasses = 3 * numVertices() + 10;
    for (int pass = 0; pass < maxPasses; ++pass) {
        linkHalfEdges();
        buildFaces();
        if (faces_.empty())
            return;
        bool cut = false;
        const std::size_t count = faces_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (faces_[i]->edgeCount() > 3)
                cut = splitFace(faces_[i].get()) || cut;
        if (!cut)
            return;
    }
    linkHalfEdges();
    buildFaces();
}

void CTMesh::buildSides() {
    const std::size_t m = boundaryVertices_.size();
    for (std::size_t i = 0; i < m; ++i)
        sides_.push_back(std::make_unique<CTEdge>(boundaryVertices_[i], boundaryVertices_[(i + 1) % m]));
}

void CTMesh::addInteriorPoints(double h) {
    double xmin = std::numeric_limits<double>::max(), ymin = xmin;
    double xmax = -xmin, ymax = -xmin;
    for (const auto& v : vertices_) {
        xmin = std::min(xmin, v->x());
        xmax = std::max(xmax, v->x());
        ymin = std::min(ymin, v->y());
        ymax = std::max(ymax, v->y());
    }
    const double w = xmax - xmin, ht = ymax - ymin;
    auto divisions = [h](double extent) {
        int k = static_cast<int>((extent + 1.5 * h) / h);
        return k < 3 ? 2 : k - 1;
    };
    const int kx = divisions(w);
    const double gx = w / kx;
    for (const auto& side : sides_)
        cutSide(side.get(), h);
    const int ky = divisions(ht);
    const double gy = ht / ky;

    std::vector<CTEdge*> sides;
    for (const auto& side : sides_)
        sides.push_back(side.get());
    for (int i = 1; i < kx; ++i)
        for (int j = 1; j < ky; ++j) {
            const double px = xmin + i * gx, py = ymin + j * gy;
            const geometry::Point probes[5] = {{px, py, 0.0},
                                               {px + gx / 2, py, 0.0},
                                               {px, py + gy / 2, 0.0},
                                               {px - gx / 2, py, 0.0},
                                               {px, py - gy / 2, 0.0}};
            if (std::all_of(std::begin(probes), std::end(probes),
                            [&sides](const geometry::Point& q) { return isInside(q, sides); }))
                newVertex(px, py, false);
        }
}

void CTMesh::cutSide(CTEdge* side, double h) {
    const double length = side->length();
    const int n = std::max(static_cast<int>((length + 1.5 * h) / h), 2);
    CTVertex* previous = side->from();
    for (int k = 1; k <= n - 2; ++k) {
        const geometry::Point p = side->pointAt(static_cast<double>(k) / (n - 1));
        CTVertex* v = newVertex(p.x(), p.y(), true);
        cutVertices_.push_back(v);
        sidePieces_.push_back(std::make_unique<CTEdge>(previous, v));
        pieceEnds_.emplace(previous->index(), v->index());
        previous = v;
    }
    sidePieces_.push_back(std::make_unique<CTEdge>(previous, side->to()));
    pieceEnds_.emplace(previous->index(), side->to()->index());
}

void CTMesh::connectVertices(double d) {
    const std::size_t n = vertices_.size();
    if (n == 0)
        return;

    // A pair's tests reach only vertices close to its first vertex: its partner lies within d and
    // the vertices that could spoil the circle on the pair lie within 1.00001 d. A grid of cells a
    // little larger than d therefore lets each vertex look at its own cell and the eight around it,
    // which keeps the work near linear. The pairs are still taken in vertex order, so the edges
    // are made exactly as a scan of all pairs makes them.
    double xmin = std::numeric_limits<double>::max(), ymin = xmin;
    for (const auto& v : vertices_) {
        xmin = std::min(xmin, v->x());
        ymin = std::min(ymin, v->y());
    }
    const double cell = 1.001 * d;
    const bool gridded = cell > 0.0 && std::isfinite(cell);
    constexpr double maxCell = 2147483647.0;
    auto cellOf = [&](double value, double low) -> std::int64_t {
        if (!gridded)
            return 0;
        return static_cast<std::int64_t>(std::clamp(std::floor((value - low) / cell), 0.0, maxCell));
    };
    auto key = [](std::int64_t cx, std::int64_t cy) { return (cx << 32) | cy; };
    std::vector<std::int64_t> cellX(n), cellY(n);
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid;
    for (std::size_t i = 0; i < n; ++i) {
        cellX[i] = cellOf(vertices_[i]->x(), xmin);
        cellY[i] = cellOf(vertices_[i]->y(), ymin);
        grid[key(cellX[i], cellY[i])].push_back(i);
    }
    // Side pieces are shorter than a cell; each is listed in every cell its box touches, so that a
    // trial edge, which lies in the block around its first vertex, meets every piece it could
    // cross there.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> pieceGrid;
    const double margin = 1e-9 * (gridded ? cell : 0.0);
    for (std::size_t p = 0; p < sidePieces_.size(); ++p) {
        const CTEdge& piece = *sidePieces_[p];
        const double x0 = std::min(piece.from()->x(), piece.to()->x()) - margin;
        const double x1 = std::max(piece.from()->x(), piece.to()->x()) + margin;
        const double y0 = std::min(piece.from()->y(), piece.to()->y()) - margin;
        const double y1 = std::max(piece.from()->y(), piece.to()->y()) + margin;
        for (std::int64_t cx = cellOf(x0, xmin); cx <= cellOf(x1, xmin); ++cx)
            for (std::int64_t cy = cellOf(y0, ymin); cy <= cellOf(y1, ymin); ++cy)
                pieceGrid[key(cx, cy)].push_back(p);
    }
    std::vector<std::vector<std::size_t>> piecePartners(n);
    for (const auto& [from, to] : pieceEnds_) {
        piecePartners[static_cast<std::size_t>(from)].push_back(static_cast<std::size_t>(to));
        piecePartners[static_cast<std::size_t>(to)].push_back(static_cast<std::size_t>(from));
    }

    std::vector<std::size_t> near, nearPieces, candidates;
    for (std::size_t i = 0; i < n; ++i) {
        near.clear();
        nearPieces.clear();
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const std::int64_t k = key(cellX[i] + dx, cellY[i] + dy);
                if (const auto found = grid.find(k); found != grid.end())
                    near.insert(near.end(), found->second.begin(), found->second.end());
                if (const auto found = pieceGrid.find(k); found != pieceGrid.end())
                    nearPieces.insert(nearPieces.end(), found->second.begin(), found->second.end());
            }
        std::sort(nearPieces.begin(), nearPieces.end());
        nearPieces.erase(std::unique(nearPieces.begin(), nearPieces.end()), nearPieces.end());
        candidates.clear();
        for (std::size_t j : near)
            if (j > i)
                candidates.push_back(j);
        for (std::size_t j : piecePartners[i])
            if (j > i)
                candidates.push_back(j);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

        CTVertex* vi = vertices_[i].get();
        for (std::size_t j : candidates) {
            CTVertex* vj = vertices_[j].get();
            if (vi->isBoundary() && vj->isBoundary()) {
                // Boundary vertices are joined only along the pieces of the sides, in the facet's
                // direction, so that the mesh has no outer face.
                if (pieceEnds_.count({vi->index(), vj->index()}))
                    halfEdges_.push_back(std::make_unique<CTEdge>(vi, vj));
                else if (pieceEnds_.count({vj->index(), vi->index()}))
                    halfEdges_.push_back(std::make_unique<CTEdge>(vj, vi));
                else
                    continue;
                joined_.emplace(vi->index(), vj->index());
                continue;
            }
            const double a = vi->distance(*vj);
            // Two vertices at one place (an interior grid point on a slit of zero width) have no
            // direction between them to join along.
            if (a > d || *vi == *vj)
                continue;
            const double mx = (vi->x() + vj->x()) / 2, my = (vi->y() + vj->y()) / 2;
            const double reach = 0.5 * 1.00001 * a;
            const bool empty = std::none_of(near.begin(), near.end(), [&](std::size_t k) {
                return k != i && k != j && std::hypot(vertices_[k]->x() - mx, vertices_[k]->y() - my) < reach;
            });
            if (!empty)
                continue;
            const CTEdge trial(vi, vj);
            const bool crosses = std::any_of(nearPieces.begin(), nearPieces.end(), [&](std::size_t p) {
                return trial.intersects(*sidePieces_[p]);
            });
            if (!crosses)
                addEdgePair(vi, vj);
        }
    }
}

void CTMesh::addEdgePair(CTVertex* p, CTVertex* q) {
    auto forward = std::make_unique<CTEdge>(p, q);
    auto backward = std::make_unique<CTEdge>(q, p);
    forward->twin_ = backward.get();
    backward->twin_ = forward.get();
    backward->primary_ = 0;
    joined_.emplace(std::min(p->index(), q->index()), std::max(p->index(), q->index()));
    halfEdges_.push_back(std::move(forward));
    halfEdges_.push_back(std::move(backward));
}

void CTMesh::linkHalfEdges() {
    for (auto& v : vertices_)
        v->outgoing_.clear();
    for (auto& e : halfEdges_) {
        e->from_->outgoing_.push_back(e.get());
        e->next_ = nullptr;
        e->previous_ = nullptr;
    }
    for (auto& e : halfEdges_) {
        const CTVertex* q = e->to_;
        const geometry::Vector de = e->unitDirection();
        CTEdge* best = nullptr;
        double bestAngle = -1000000.0;
        for (CTEdge* s : q->outgoing_) {
            if (s == e->twin_)
                continue;
            const geometry::Vector ds = s->unitDirection();
            const double angle = turnAngle(de.x(), de.y(), ds.x(), ds.y());
            // The sharpest left turn keeps the face on the left of its half-edges.
            if (angle > bestAngle) {
                bestAngle = angle;
                best = s;
            }
        }
        if (!best && !q->outgoing_.empty())
            best = q->outgoing_.front();
        e->next_ = best;
        if (best)
            best->previous_ = e.get();
    }
}

void CTMesh::buildFaces() {
    faceCounter_ = 0;
    faces_.clear();
    for (auto& e : halfEdges_)
        e->face_ = nullptr;
    for (auto& e : halfEdges_) {
        if (e->face_)
            continue;
        auto face = std::make_unique<CTFace>(e.get(), faceCounter_++);
        // The walk stops where it meets a half-edge that already has a face, so that a broken
        // cycle cannot run forever.
        CTEdge* walk = e.get();
        while (walk && !walk->face_) {
            walk->face_ = face.get();
            ++face->size_;
            walk = walk->next_;
        }
        faces_.push_back(std::move(face));
    }
}

bool CTMesh::isJoined(const CTVertex* a, const CTVertex* b) const {
    return joined_.count({std::min(a->index(), b->index()), std::max(a->index(), b->index())}) > 0;
}

bool CTMesh::splitFace(CTFace* face) {
    const std::vector<CTEdge*> cycle = face->edges();
    const std::size_t n = cycle.size();
    // A walk that does not close (a broken face of a degenerate facet) has no ears to cut.
    if (n < 4 || cycle.back()->next() != cycle.front())
        return false;
    // A diagonal that joins a vertex to itself or to one at the same place, or doubles an edge
    // the two vertices already have, cannot make the face smaller.
    auto joinable = [this](const CTVertex* a, const CTVertex* c) {
        return a != c && !(*a == *c) && !isJoined(a, c);
    };
    std::size_t chosen = 0;
    double smallest = 10000.0;
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
        CTVertex* a = cycle[i]->from();
        CTVertex* b = cycle[(i + 1) % n]->from();
        CTVertex* c = cycle[(i + 2) % n]->from();
        if (!joinable(a, c))
            continue;
        const CTEdge diagonal(a, c);
        if (!face->isValidDiagonal(diagonal))
            continue;
        const double r = circumradius(a->distance(*b), b->distance(*c), c->distance(*a));
        if (r < smallest) {
            smallest = r;
            chosen = i;
            found = true;
        }
    }
    // Without a valid ear the first diagonal is forced, unless it cannot help.
    if (!found && !joinable(cycle[0]->from(), cycle[2]->from()))
        return false;
    addEdgePair(cycle[chosen]->from(), cycle[(chosen + 2) % n]->from());
    return true;
}

} // namespace cg
