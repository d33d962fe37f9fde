#pragma once

#include "geometry/GeometrySolver.h"
#include "geometry/Point.h"
#include "geometry/Vector.h"

#include <vector>

namespace geometry {

/// Nearest points of two affine shapes: a point of the first is its origin plus a combination of
/// nA directions, a point of the second its origin plus a combination of nB directions. The
/// objective is the squared distance between the two points. Subclasses set the origins and
/// directions and define the constraints.
class ProximitySolver : public GeometrySolver {
public:
    ProximitySolver(int firstCount, int secondCount, int constraints);
    ~ProximitySolver() override;

    Point pointOnFirst(const double* parameters) const;
    Point pointOnSecond(const double* parameters) const;
    /// pointOnFirst − pointOnSecond.
    Vector separation(const double* parameters) const;
    /// The distance between the two points at the current solution.
    virtual double distance() const;

    void gradient(double* output, const double* parameters) override;
    void hessian(double** rows) override;
    /// Forward differences with a unit step at the solution array (the start point when called
    /// by solve): exact for linear constraints.
    void constraintGradients(double** rows) override;

protected:
    int firstCount_;
    int secondCount_;
    /// The first nA span the first shape, the last nB the second.
    std::vector<Vector> directions_;
    Point firstOrigin_;
    Point secondOrigin_;
    /// +1 for the first nA parameters, -1 for the last nB.
    std::vector<int> signs_;
};

} // namespace geometry
