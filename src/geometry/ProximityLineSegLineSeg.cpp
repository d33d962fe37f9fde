#include "geometry/ProximityLineSegLineSeg.h"

#include "geometry/Line.h"
#include "kfxcore/Exception.h"

#include <cmath>

namespace geometry {

ProximityLineSegLineSeg::ProximityLineSegLineSeg() : ProximitySolver(1, 1, 4) {}

ProximityLineSegLineSeg::~ProximityLineSegLineSeg() = default;

bool ProximityLineSegLineSeg::solve(const Line& a, const Line& b) {
    if (!a.firstPoint() || !a.secondPoint() || !b.firstPoint() || !b.secondPoint())
        throw kfx::Exception(" NULL Input Point");
    firstOrigin_ = *a.firstPoint();
    secondOrigin_ = *b.firstPoint();
    directions_[0] = *a.secondPoint() - *a.firstPoint();
    directions_[1] = *b.secondPoint() - *b.firstPoint();
    meet_ = false;
    if (solveInterior())
        return true;
    const double start[2] = {0.0, 0.0};
    return GeometrySolver::solve(start);
}

double ProximityLineSegLineSeg::distance() const { return meet_ ? 0.0 : ProximitySolver::distance(); }

bool ProximityLineSegLineSeg::solveInterior() {
    // When the nearest points of the two infinite lines lie within both segments they are the
    // answer. They come from the cross products of the directions, whose error grows as
    // 1 / sin(a) for segments at an angle a. The solver's step comes from the normal equations,
    // whose pivot is sin(a) squared: below an angle of about 1e-6 it fell under the pivot floor,
    // and the regularised step left crossing segments about 1e-8 of their length apart.
    const Vector& u = directions_[0];
    const Vector& v = directions_[1];
    const Vector n = u.crossProduct(v);
    const double nn = n.dot(n);
    if (!(nn > 0.0) || !std::isfinite(nn))
        return false; // parallel: the nearest pairs lie along the overlap or at an end
    const Vector w = secondOrigin_ - firstOrigin_;
    const double x[2] = {w.crossProduct(v).dot(n) / nn, w.crossProduct(u).dot(n) / nn};
    if (!(x[0] >= 0.0 && x[0] <= 1.0 && x[1] >= 0.0 && x[1] <= 1.0))
        return false;
    acceptSolution(x);
    // In one plane (the second origin's offset from the first has no part along the normal) the
    // lines meet, and here they meet within both segments.
    meet_ = w.dot(n) == 0.0;
    return true;
}

double ProximityLineSegLineSeg::constraint(int i, const double* x) {
    switch (i) {
    case 0:
        return x[0];
    case 1:
        return 1.0 - x[0];
    case 2:
        return x[1];
    case 3:
        return 1.0 - x[1];
    default:
        return 0.0;
    }
}

void ProximityLineSegLineSeg::constraintGradients(double** rows) {
    rows[0][0] = 1.0;
    rows[1][0] = -1.0;
    rows[2][1] = 1.0;
    rows[3][1] = -1.0;
}

} // namespace geometry
