#include "geometry/ProximityLineSegLineSeg.h"

#include "geometry/Line.h"
#include "kfx/core/Exception.h"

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
    const double start[2] = {0.0, 0.0};
    return GeometrySolver::solve(start);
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
