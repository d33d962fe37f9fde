/*
 * Turns a plane facet's outline into a triangular mesh of a given element size and traces contour
 * lines of vertex values over it. The outline is put in anticlockwise order, screened for
 * degenerate or oversized input, and handed to a CTMesh, which does the meshing. The vertex, face
 * and contour queries read that stored mesh, so they need a successful mesh call first.
 */
#include "cg/CTDelaunay.h"

#include "cg/ContourLine.h"
#include "cg/PlaneFacet.h"
#include "geometry/NMatrix.h"
#include "kfxcore/Compare.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace cg {

CTDelaunay::CTDelaunay() = default;

CTDelaunay::~CTDelaunay() = default;

bool CTDelaunay::mesh(const PlaneFacet& facet, double h) {
    // Replaced before any check, so a refused call does not leave the previous facet's mesh
    // behind.
    mesh_ = std::make_unique<CTMesh>();
    const int n = facet.numPoints();
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(h > 0.0) || !std::isfinite(h) || n < 3)
        return false;

    std::vector<geometry::Point> points;
    points.reserve(static_cast<std::size_t>(n));
    const bool anticlockwise = facet.isAntiClockwise();
    for (int k = 0; k < n; ++k)
        points.push_back(facet.point(anticlockwise ? k : n - 1 - k));
    // A closing point equal to the first would make a side of zero length, whose direction is
    // undefined: it is dropped like any consecutive repeat.
    while (points.size() > 1 && points.back() == points.front())
        points.pop_back();

    double xmin = std::numeric_limits<double>::max(), ymin = xmin, xmax = -xmin, ymax = -xmin;
    double twiceArea = 0.0, perimeter = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const geometry::Point& a = points[k];
        const geometry::Point& b = points[(k + 1) % points.size()];
        xmin = std::min(xmin, a.x());
        xmax = std::max(xmax, a.x());
        ymin = std::min(ymin, a.y());
        ymax = std::max(ymax, a.y());
        // Shoelace sum taken relative to the first point, which limits cancellation when the facet
        // lies far from the origin.
        twiceArea += (a.x() - points[0].x()) * (b.y() - points[0].y()) -
                     (a.y() - points[0].y()) * (b.x() - points[0].x());
        perimeter += a.distance(b);
    }
    if (!std::isfinite(twiceArea) || kfx::equal(0.5 * twiceArea, 0.0))
        return false;
    // Rough count of the vertices the element size asks for: side cuts and the interior grid.
    const double estimate = perimeter / h + ((xmax - xmin) / h + 2.0) * ((ymax - ymin) / h + 2.0);
    // A unit square with h = 0.1 gives 40 + 12 * 12 = 184. The negated test also refuses a NaN
    // estimate.
    if (!(estimate < maxVertices))
        return false;

    for (const geometry::Point& p : points)
        mesh_->addBoundaryPoint(p.x(), p.y());
    if (mesh_->numBoundaryVertices() < 3) {
        // Some points have already been added, so a new mesh discards them.
        mesh_ = std::make_unique<CTMesh>();
        return false;
    }
    mesh_->mesh(h);
    return true;
}

int CTDelaunay::numVertices() const { return mesh_ ? mesh_->numVertices() : 0; }

const CTMesh& CTDelaunay::requireMesh() const {
    if (!mesh_)
        throw std::out_of_range("No mesh has been made yet.");
    return *mesh_;
}

geometry::Point CTDelaunay::vertex(int i) const {
    const CTVertex& v = requireMesh().vertex(i);
    return {v.x(), v.y(), 0.0};
}

int CTDelaunay::numFaces() const { return mesh_ ? mesh_->numFaces() : 0; }

void CTDelaunay::faceVertices(int i, std::vector<int>& indices) const {
    indices.clear();
    for (const CTEdge* e : requireMesh().face(i).edges())
        indices.push_back(e->from()->index());
}

void CTDelaunay::contour(ContourLine& line, double level, const double* values) const {
    line.clear();
    line.setLevel(level);
    // Having no mesh gives an empty line, not an exception, and this is tested before the null
    // check on the values.
    if (!mesh_ || mesh_->numVertices() == 0)
        return;
    if (!values)
        throw std::invalid_argument("The contour needs one value per mesh vertex.");
    std::vector<geometry::Point> crossings;
    for (int f = 0; f < mesh_->numFaces(); ++f) {
        crossings.clear();
        for (const CTEdge* e : mesh_->face(f).edges()) {
            const CTVertex* a = e->from();
            const CTVertex* b = e->to();
            const double fa = values[a->index()], fb = values[b->index()];
            // With fa = 2, fb = 6 and level 3, c is 0.25, a quarter of the way from a to b. Equal
            // end values give NaN or an infinity, and both are rejected below.
            const double c = (level - fa) / (fb - fa);
            if (!geometry::isNotANumber(c) && c >= -1e-6 && c <= 1.000001)
                crossings.emplace_back(b->x() * c + a->x() * (1.0 - c), b->y() * c + a->y() * (1.0 - c), 0.0);
        }
        // A level passing through a corner can be found on both edges meeting there, so three
        // crossings are possible and every pair is joined.
        for (std::size_t i = 0; i < crossings.size(); ++i)
            for (std::size_t j = i + 1; j < crossings.size(); ++j)
                line.addSegment(crossings[i], crossings[j]);
    }
}

void CTDelaunay::contour(ContourLine& line, double level, const std::vector<double>& values) const {
    // Checked before the line is cleared, so a short vector leaves the line as it was.
    if (values.size() < static_cast<std::size_t>(numVertices()))
        throw std::invalid_argument("The contour needs one value per mesh vertex.");
    contour(line, level, values.data());
}

} // namespace cg
