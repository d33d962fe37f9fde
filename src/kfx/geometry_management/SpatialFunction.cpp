/*
 * Evaluates scalar fields over the plane and integrates them in closed form along straight
 * segments. The integrators give a resultant and its first moment about the segment's midpoint,
 * working from the field's behaviour along the segment's direction. The field split at a level has
 * no formula of its own: it hands whole or cut segments to two other fields and joins their
 * results. Value ranges of non-constant fields come from sampling instead, by meshing the shape
 * and reading the field at the vertices.
 */
#include "kfx/geometry_management/SpatialFunction.h"

#include "cg/CTDelaunay.h"
#include "cg/PlaneFacet.h"
#include "geometry/Calculations.h"
#include "kfxcore/Compare.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {

/// The outline of a shape as the mesher reads it: the points of a facet, or the defining points
/// of another shape.
cg::PolygonFacet outlineOf(const Shape& shape) {
    // Null points are skipped and z is flattened to 0, so a shape without usable points gives an
    // empty outline.
    std::vector<geometry::Point> points;
    if (const auto* facet = dynamic_cast<const Facet*>(&shape)) {
        for (const Point* p : facet->points())
            if (p)
                points.emplace_back(p->x(), p->y(), 0.0);
    } else {
        for (const Point* p : shape.definingPoints())
            if (p)
                points.emplace_back(p->x(), p->y(), 0.0);
    }
    return cg::PolygonFacet(std::move(points));
}

double length(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

} // namespace

// ---- base ----

void SpatialFunctionBase::valueRange(double& min, double& max, Shape* shape, cg::CTDelaunay* mesh) const {
    min = 1e30;
    max = -1e30;
    // Declared outside the branch so that a temporary mesher outlives the vertex loop below.
    std::unique_ptr<cg::CTDelaunay> temporary;
    if (!mesh) {
        temporary = std::make_unique<cg::CTDelaunay>();
        mesh = temporary.get();
    }
    if (shape) {
        const BoundingBox box = shape->boundingBox();
        const double side = box.isEmpty() ? 0.0 : std::max(box.width(), box.height());
        // A box of 20 by 5 with resolution 0 gives elements of 0.2; a resolution of 0.5 would win
        // over that.
        const double h = std::max(resolution_, side / 100.0);
        mesh->mesh(outlineOf(*shape), h);
    } else {
        mesh->mesh(cg::PolygonFacet(), 1.0);
    }
    const int n = mesh->numVertices();
    for (int i = 0; i < n; ++i) {
        // The factor is applied before comparing, so a negative factor still leaves min at or
        // below max.
        const double v = value(mesh->vertex(i)) * factor_;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    if (equal(min, 0.0))
        min = 0.0;
    if (equal(max, 0.0))
        max = 0.0;
}

void SpatialFunctionConstant::valueRange(double& min, double& max, Shape*, cg::CTDelaunay*) const {
    min = value_;
    max = value_;
}

// ---- general function ----

SpatialFunction::SpatialFunction() = default;
SpatialFunction::~SpatialFunction() = default;

// The domain is released through the polygon's own remove() instead of delete. The body stands
// here because it needs the complete Polygon type, which the header only forward-declares.
void SpatialFunction::Remover::operator()(Polygon* polygon) const {
    if (polygon)
        polygon->remove();
}

double SpatialFunction::value(double, double, double) const { return 0.0; }

// Zero and success agree with the base value of 0. A kind that overrides value must override this
// too, or its integral stays 0 without any sign of failure.
bool SpatialFunction::integrateAlongLine(double& resultant, double& moment, double, double, double, double,
                                         double, double) const {
    resultant = 0.0;
    moment = 0.0;
    return true;
}

bool SpatialFunction::covers(Shape* shape) const {
    if (!domain_ || !shape)
        return true;
    return domain_->containsShape(*shape);
}

void SpatialFunction::setDomain(double xMin, double yMin, double xMax, double yMax) {
    // The rectangle is completed before it replaces domain_, so an exception on the way leaves the
    // old domain in place. The final move removes that old polygon.
    std::unique_ptr<Polygon, Remover> rectangle(new Polygon());
    rectangle->addPoint(geometry::Point(xMin, yMin, 0.0));
    rectangle->addPoint(geometry::Point(xMax, yMin, 0.0));
    rectangle->addPoint(geometry::Point(xMax, yMax, 0.0));
    rectangle->addPoint(geometry::Point(xMin, yMax, 0.0));
    rectangle->close();
    domain_ = std::move(rectangle);
}

// ---- quadratic ----

double SpatialFunctionQuadratic::value(double x, double y, double) const {
    return a_ * x * x + b_ * y * y + c_ * x * y + d_ * x + e_ * y + g_;
}

bool SpatialFunctionQuadratic::integrateAlongLine(double& resultant, double& moment, double x1, double y1,
                                                  double, double x2, double y2, double) const {
    resultant = 0.0;
    moment = 0.0;
    const double L = length(x1, y1, x2, y2);
    // The direction cosines below divide by L.
    if (L == 0.0)
        return true;
    // Along the segment f(s) = P + Q·s + U·s².
    const double cx = (x2 - x1) / L;
    const double cy = (y2 - y1) / L;
    // U collects the second-order terms along the direction, Q is the slope of f at the start and
    // P its value there. For f = x from (0,0) to (2,0): U = 0, Q = 1, P = 0, so the resultant is 2
    // and the moment 8/3 − 2 = 2/3.
    const double U = a_ * cx * cx + b_ * cy * cy + c_ * cx * cy;
    const double Q = 2 * a_ * x1 * cx + 2 * b_ * y1 * cy + c_ * (x1 * cy + y1 * cx) + d_ * cx + e_ * cy;
    const double P = value(x1, y1, 0.0);
    resultant = ((U / 3 * L + Q / 2) * L + P) * L;
    // The bracket integrates s·f from the start; subtracting resultant·L/2 moves the moment to the
    // midpoint.
    moment = (((U / 4 * L + Q / 3) * L + P / 2) * L - resultant / 2) * L;
    return true;
}

// ---- linear in y ----

double SpatialFunctionYLinear::value(double, double y, double) const { return a_ * y + b_; }

bool SpatialFunctionYLinear::integrateAlongLine(double& resultant, double& moment, double x1, double y1,
                                                double, double x2, double y2, double) const {
    const double L = length(x1, y1, x2, y2);
    const double dy = y2 - y1;
    // e0 is the value at the start and a·dy the change over the whole length. Nothing divides by
    // L, so a zero-length segment yields 0 and 0 without a branch. For f = y from y = 0 up to 2,
    // the resultant is 2 and the moment 2/3.
    const double e0 = a_ * y1 + b_;
    resultant = (a_ * dy / 2 + e0) * L;
    moment = ((e0 / 2 + a_ * dy / 3) * L - resultant / 2) * L;
    return true;
}

// ---- unsaturated ----

void SpatialFunctionUnsaturated::set(double hw, double hc, double Sr, double aFactor, double gammaW) {
    // yc_, oneMinusSr_ and k_ are derived here and used by both value and integrateAlongLine, so
    // the inputs must change together through this method.
    hw_ = hw;
    yc_ = hw + hc;
    Sr_ = Sr;
    oneMinusSr_ = 1.0 - Sr;
    aFactor_ = aFactor;
    gammaW_ = gammaW;
    k_ = -aFactor * gammaW;
}

double SpatialFunctionUnsaturated::value(double, double y, double) const {
    return -gammaW_ * (y - hw_) * (Sr_ + oneMinusSr_ * std::exp(k_ * (y - yc_)));
}

bool SpatialFunctionUnsaturated::integrateAlongLine(double& resultant, double& moment, double x1, double y1,
                                                    double, double x2, double y2, double) const {
    resultant = 0.0;
    moment = 0.0;
    const double L = length(x1, y1, x2, y2);
    if (L == 0.0)
        return true;
    // With h measured from the start up to hw, y − hw along the segment is cy·s − h. For hw = 0,
    // γw = 10 and a vertical segment from y = 0 to 2, u is 20, and the fully saturated resultant
    // −20.
    const double h = hw_ - y1;
    const double cy = (y2 - y1) / L;
    // Hydrostatic part: −γw ∫ (y − hw) ds and its moment.
    const double u = (cy * L / 2 - h) * L * gammaW_;
    const double uMoment = ((cy * L / 3 - h / 2) * L * gammaW_ - u / 2) * L;
    if (k_ == 0.0) {
        // No decay: the saturation is 1 everywhere.
        resultant = -u;
        moment = -uMoment;
        return true;
    }
    const double m = k_ * cy * L;
    // r is the exponential at the start and em its growth over the segment, so r·em is the
    // exponential at the end. The formulas for t and its moment divide by k, which is why k = 0
    // has already returned.
    const double r = std::exp(k_ * (y1 - yc_));
    const double em = std::exp(m);
    const double t = r * L * gammaW_ * (em - geometry::Calculations::exprel(m) * (k_ * h + 1)) / k_;
    resultant = -(Sr_ * u + oneMinusSr_ * t);
    moment = -(uMoment * Sr_ +
               ((em / k_ + geometry::Calculations::exprel2(m) * (2 / k_ + h)) * r * L * gammaW_ - t / 2) * L *
                   oneMinusSr_);
    return true;
}

// ---- two fields split at a level ----

double SpatialFunctionBiVertical::value(double x, double y, double z) const {
    const SpatialFunction* field = y < ys_ ? lower_ : upper_;
    return field ? field->value(x, y, z) : 0.0;
}

bool SpatialFunctionBiVertical::integrateAlongLine(double& resultant, double& moment, double x1, double y1,
                                                   double z1, double x2, double y2, double z2) const {
    resultant = 0.0;
    moment = 0.0;
    const auto integrate = [&](const SpatialFunction* field, double& r, double& m, double ax, double ay,
                               double az, double bx, double by, double bz) {
        // Zeroed first, so a missing field contributes 0 while the call reports false.
        r = 0.0;
        m = 0.0;
        return field && field->integrateAlongLine(r, m, ax, ay, az, bx, by, bz);
    };
    // This test comes first, so a segment lying exactly at ys goes to the lower field, although
    // value takes the upper one there. Past both tests, the ends lie strictly on opposite sides of
    // ys.
    if (ys_ >= y1 && ys_ >= y2)
        return integrate(lower_, resultant, moment, x1, y1, z1, x2, y2, z2);
    if (y1 >= ys_ && y2 >= ys_)
        return integrate(upper_, resultant, moment, x1, y1, z1, x2, y2, z2);

    // When the ends' levels are equal within the tolerance, the cut stays at the start: the first
    // piece has no length and the second field takes the whole segment.
    double cx = x1, cyy = y1, cz = z1;
    if (!equal(y2, y1)) {
        const double t = (ys_ - y1) / (y2 - y1);
        cx = x1 + t * (x2 - x1);
        // Set to the level itself, not interpolated, so rounding cannot push either piece across
        // ys.
        cyy = ys_;
        cz = z1 + t * (z2 - z1);
    }
    const double La = std::sqrt((cx - x1) * (cx - x1) + (cyy - y1) * (cyy - y1) + (cz - z1) * (cz - z1));
    const double Lb = std::sqrt((x2 - cx) * (x2 - cx) + (y2 - cyy) * (y2 - cyy) + (z2 - cz) * (z2 - cz));
    const bool startsAbove = y1 >= ys_;
    const SpatialFunction* first = startsAbove ? upper_ : lower_;
    const SpatialFunction* second = startsAbove ? lower_ : upper_;
    double R1 = 0.0, M1 = 0.0, R2 = 0.0, M2 = 0.0;
    // Both pieces are integrated before the flags are combined, so if one fails the outputs still
    // include the other's part.
    const bool ok1 = integrate(first, R1, M1, x1, y1, z1, cx, cyy, cz);
    const bool ok2 = integrate(second, R2, M2, cx, cyy, cz, x2, y2, z2);
    resultant = R1 + R2;
    // Each piece's moment is about its own midpoint, which lies Lb/2 before or La/2 after the
    // midpoint of the whole. With constant values 1 below and 3 above, ys = 1 and a vertical
    // segment from y = 0 to 4: La = 1, Lb = 3, R1 = 1, R2 = 9, and the moment is −1.5 + 4.5 = 3.
    moment = M1 - Lb * R1 / 2 + M2 + La * R2 / 2;
    return ok1 && ok2;
}

} // namespace kfx
