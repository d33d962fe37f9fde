#include "cg/DelaunayTriangulation.h"

#include "cg/Node.h"
#include "cg/PlaneFacet.h"
#include "geometry/NMatrix.h"
#include "kfxcore/Compare.h"

extern "C" {
#include <libqhull_r/libqhull_r.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace cg {

namespace {

/// A FILE that collects everything written to it in memory, so that qhull never writes to the
/// console; the text is kept for the error message.
class MemoryFile {
public:
    MemoryFile() { file_ = open_memstream(&buffer_, &size_); }
    ~MemoryFile() {
        if (file_)
            std::fclose(file_);
        std::free(buffer_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    FILE* file() const { return file_; }
    QString text() {
        if (!file_)
            return {};
        std::fflush(file_);
        return QString::fromLocal8Bit(buffer_, static_cast<int>(size_)).trimmed();
    }

private:
    FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

/// The distance from c to the line through a and b, or from c to a when a and b coincide.
double distanceFromLine(const double* a, const double* b, const double* c) {
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len == 0.0)
        return std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double cx = d[1] * w[2] - d[2] * w[1];
    const double cy = d[2] * w[0] - d[0] * w[2];
    const double cz = d[0] * w[1] - d[1] * w[0];
    return std::sqrt(cx * cx + cy * cy + cz * cz) / len;
}

/// Whether the lifted points (three doubles each) lie in one plane within the tolerance:
/// fewer than four points, no point off the line through the first two, or every point in the
/// plane through the first two and the first point off their line.
bool liftedCoplanar(const std::vector<double>& lifted, int n) {
    if (n < 4)
        return true;
    const double* a = &lifted[0];
    const double* b = &lifted[3];
    int third = -1;
    for (int i = 2; i < n; ++i)
        if (kfx::notEqual(distanceFromLine(a, b, &lifted[3 * static_cast<std::size_t>(i)]), 0.0)) {
            third = i;
            break;
        }
    if (third < 0)
        return true;
    const double* c = &lifted[3 * static_cast<std::size_t>(third)];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
    for (double& x : nrm)
        x /= len;
    for (int i = 2; i < n; ++i) {
        const double* p = &lifted[3 * static_cast<std::size_t>(i)];
        const double dist = (p[0] - a[0]) * nrm[0] + (p[1] - a[1]) * nrm[1] + (p[2] - a[2]) * nrm[2];
        if (kfx::notEqual(dist, 0.0))
            return false;
    }
    return true;
}

} // namespace

DelaunayTriangulation::DelaunayTriangulation() = default;

DelaunayTriangulation::~DelaunayTriangulation() = default;

void DelaunayTriangulation::addNode(Node* node) {
    if (!node)
        throw std::invalid_argument("A triangulation node must not be null.");
    nodes_.push_back(node);
}

void DelaunayTriangulation::reserve(int n) { nodes_.reserve(static_cast<std::size_t>(std::max(n, 0))); }

double DelaunayTriangulation::x(int i) const { return nodes_.at(static_cast<std::size_t>(i))->point().x(); }

double DelaunayTriangulation::y(int i) const { return nodes_.at(static_cast<std::size_t>(i))->point().y(); }

bool DelaunayTriangulation::triangulate(const std::vector<const PlaneFacet*>& shapes, bool filter) {
    const bool ok = compute();
    if (filter)
        removeFacesOutside(shapes);
    return ok;
}

bool DelaunayTriangulation::allCollinear() const {
    const int n = numNodes();
    if (n < 3)
        return true;
    const double a[3] = {x(0), y(0), 0.0};
    int second = -1;
    for (int i = 1; i < n && second < 0; ++i) {
        const double p[3] = {x(i), y(i), 0.0};
        if (kfx::notEqual(distanceFromLine(a, a, p), 0.0))
            second = i;
    }
    if (second < 0)
        return true;
    const double b[3] = {x(second), y(second), 0.0};
    for (int i = 1; i < n; ++i) {
        const double p[3] = {x(i), y(i), 0.0};
        if (kfx::notEqual(distanceFromLine(a, b, p), 0.0))
            return false;
    }
    return true;
}

bool DelaunayTriangulation::compute() {
    faces_.clear();
    errorText_.clear();
    const int n = numNodes();
    double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(x(i)) || !std::isfinite(y(i))) {
            errorText_ = QStringLiteral("Node %1 has a coordinate that is not a finite number.").arg(i);
            return false;
        }
        xmin = std::min(xmin, x(i));
        xmax = std::max(xmax, x(i));
        ymin = std::min(ymin, y(i));
        ymax = std::max(ymax, y(i));
    }
    // The lifted heights below reach the squared half diagonal of the box; they must stay finite.
    const double halfWidth = 0.5 * (xmax - xmin), halfHeight = 0.5 * (ymax - ymin);
    if (n > 0 && !std::isfinite(3.0 * (halfWidth * halfWidth + halfHeight * halfHeight) + 1.0)) {
        errorText_ = QStringLiteral("The nodes lie too far apart to be triangulated.");
        return false;
    }
    // No hull can be built over nodes on one line; their triangulation is empty.
    if (allCollinear())
        return true;

    // The nodes are lifted about the middle of their box: the lower hull, and so the faces, do not
    // change with a shift of all nodes, but far from the origin (surveyed coordinates) the squares
    // would swamp the differences between neighbouring nodes.
    const double midX = 0.5 * (xmin + xmax), midY = 0.5 * (ymin + ymax);
    std::vector<double> lifted(3 * static_cast<std::size_t>(n) + 3);
    double maxZ = -HUGE_VAL, minZ = HUGE_VAL, cx = 0.0, cy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double px = x(i) - midX, py = y(i) - midY;
        const std::size_t k = 3 * static_cast<std::size_t>(i);
        lifted[k] = px;
        lifted[k + 1] = py;
        lifted[k + 2] = px * px + py * py;
        maxZ = std::max(maxZ, lifted[k + 2]);
        minZ = std::min(minZ, lifted[k + 2]);
        cx += px / n;
        cy += py / n;
    }
    // The heights are scaled to the range of x and y (what qhull's option Qbb does): the lower
    // facets stay the same, but nodes far apart no longer give heights that swamp the
    // differences between neighbouring nodes.
    double span = 0.0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = 3 * static_cast<std::size_t>(i);
        span = std::max({span, std::fabs(lifted[k]), std::fabs(lifted[k + 1])});
    }
    if (maxZ > minZ && span > 0.0) {
        const double factor = span / (maxZ - minZ);
        for (int i = 0; i < n; ++i) {
            double& z = lifted[3 * static_cast<std::size_t>(i) + 2];
            z = (z - minZ) * factor;
        }
        maxZ = span;
        minZ = 0.0;
    }
    int count = n;
    if (liftedCoplanar(lifted, n)) {
        lifted[2] += 1e-12;
        // Cocircular nodes (and three nodes) lift into one plane, which has no volume. A point
        // above the centroid, higher than every lifted node, gives the hull volume without
        // changing its lower side: every lower facet's plane passes below it.
        const std::size_t k = 3 * static_cast<std::size_t>(n);
        lifted[k] = cx;
        lifted[k + 1] = cy;
        lifted[k + 2] = maxZ + (maxZ - minZ) + 1.0;
        count = n + 1;
    }

    MemoryFile out, err;
    if (!out.file() || !err.file()) {
        errorText_ = QStringLiteral("Could not open the triangulation's message stream.");
        return false;
    }
    auto qhState = std::make_unique<qhT>();
    qhT* qh = qhState.get();
    qh_zero(qh, err.file());
    // The full check of the result (Tcv) tests every point against every facet, which grows with
    // the square of the node count: a debug build runs it, a release build does not.
#ifdef NDEBUG
    char options[] = "qhull s ";
#else
    char options[] = "qhull s Tcv ";
#endif
    // qh_new_qhull keeps qhull's error exit inside itself and answers its exit code: no long
    // jump crosses this frame.
    const int exitCode = qh_new_qhull(qh, 3, count, lifted.data(), False, options, out.file(), err.file());

    bool ok = exitCode == 0;
    if (ok) {
        std::vector<std::vector<int>> lower;
        std::size_t triangles = 0;
        facetT* facet;
        vertexT *vertex, **vertexp;
        FORALLfacets {
            if (!(facet->normal && facet->normal[2] < 0.0))
                continue;
            std::vector<int> ids;
            bool apex = false;
            FOREACHvertex_(facet->vertices) {
                const int id = qh_pointid(qh, vertex->point);
                if (id >= n)
                    apex = true;
                ids.push_back(id);
            }
            if (apex)
                continue;
            if (ids.size() >= 3)
                triangles += ids.size() - 2;
            lower.push_back(std::move(ids));
        }
        faces_.reserve(triangles);
        for (const auto& ids : lower)
            addFacet(static_cast<int>(ids.size()), ids.data());
    } else {
        errorText_ = err.text();
        if (errorText_.isEmpty())
            errorText_ = QStringLiteral("The convex hull could not be computed (code %1).").arg(exitCode);
    }

    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return ok;
}

void DelaunayTriangulation::addFacet(int count, const int* indices) {
    if (count < 3)
        return;
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < count; ++i) {
        cx += x(indices[i]) / count;
        cy += y(indices[i]) / count;
    }
    std::vector<std::pair<double, int>> sorted;
    sorted.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        sorted.emplace_back(std::atan2(y(indices[i]) - cy, x(indices[i]) - cx), indices[i]);
    // Equal angles are ordered by node index, so the fan never depends on the hull's order.
    std::sort(sorted.begin(), sorted.end());
    for (int k = 1; k + 1 < count; ++k)
        addTriangle(sorted[0].second, sorted[static_cast<std::size_t>(k)].second,
                    sorted[static_cast<std::size_t>(k + 1)].second);
}

void DelaunayTriangulation::addTriangle(int i0, int i1, int i2) {
    const double x0 = x(i0), y0 = y(i0), x1 = x(i1), y1 = y(i1), x2 = x(i2), y2 = y(i2);
    const double d = (y1 - y2) * (x0 - x1) - (x2 - x1) * (y1 - y0);
    double cx = 0.0, cy = 0.0, r2 = -1.0;
    if (d != 0.0) {
        const double hx = (x1 + x2) / 2.0, hy = (y1 + y2) / 2.0;
        const double t = ((hy - (y0 + y1) / 2.0) * (y1 - y0) - (hx - (x0 + x1) / 2.0) * (x0 - x1)) / d;
        cx = t * (y1 - y2) + hx;
        cy = t * (x2 - x1) + hy;
        r2 = (x0 - cx) * (x0 - cx) + (y0 - cy) * (y0 - cy);
    }
    const double radius = std::sqrt(r2);
    if (!(radius < 1000000.0))
        return;
    const double s = (y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0);
    const geometry::Point centre(cx, cy, 0.0);
    if (s > 0.0)
        faces_.emplace_back(i0, i1, i2, centre, radius);
    else if (s < 0.0)
        faces_.emplace_back(i2, i1, i0, centre, radius);
}

void DelaunayTriangulation::removeFacesOutside(const std::vector<const PlaneFacet*>& shapes) {
    std::vector<DelaunayFace> kept;
    kept.reserve(faces_.size());
    for (const DelaunayFace& face : faces_) {
        const geometry::Point c((x(face.node(0)) + x(face.node(1)) + x(face.node(2))) / 3.0,
                                (y(face.node(0)) + y(face.node(1)) + y(face.node(2))) / 3.0, 0.0);
        const bool inside = std::any_of(shapes.begin(), shapes.end(),
                                        [&c](const PlaneFacet* f) { return f && f->containsPoint(c); });
        if (inside)
            kept.push_back(face);
    }
    faces_.swap(kept);
}

} // namespace cg
