#pragma once

#include "geometry/ProximitySolver.h"

namespace geometry {

class Line;

/// The shortest distance between two closed straight segments: parameters s and t along the
/// first and second segment, each kept in [0, 1].
class ProximityLineSegLineSeg : public ProximitySolver {
public:
    ProximityLineSegLineSeg();
    ~ProximityLineSegLineSeg() override;

    using GeometrySolver::solve;
    /// Finds the nearest points of the two segments (their end points only are read); true when
    /// the solver converged. distance() then gives the shortest distance. A line without an end
    /// point throws " NULL Input Point".
    bool solve(const Line& a, const Line& b);
    /// 0 exactly for two segments of one plane that cross or touch.
    double distance() const override;

    /// 0: s, 1: 1 - s, 2: t, 3: 1 - t; any other index 0.
    double constraint(int i, const double* parameters) override;
    void constraintGradients(double** rows) override;

private:
    bool solveInterior();

    /// The last solve found the segments in one plane, meeting.
    bool meet_ = false;
};

} // namespace geometry
