/*
 * Supplies a GeometrySolver with the distance problem between two shapes, each an origin plus a
 * weighted sum of directions. The parameters of the first shape come before those of the second in
 * one array, and signs_ carries the minus sign that the second shape has in the separation.
 */
#include "geometry/ProximitySolver.h"

#include <algorithm>

namespace geometry {

namespace {
std::size_t proximitySolverAt(int i) { return static_cast<std::size_t>(i); }
} // namespace

// Negative counts are treated as zero.
ProximitySolver::ProximitySolver(int firstCount, int secondCount, int constraints)
    : GeometrySolver(std::max(firstCount, 0) + std::max(secondCount, 0), constraints, 0),
      firstCount_(std::max(firstCount, 0)), secondCount_(std::max(secondCount, 0)),
      directions_(proximitySolverAt(firstCount_ + secondCount_)), firstOrigin_(0.0, 0.0, 0.0),
      secondOrigin_(0.0, 0.0, 0.0), signs_(proximitySolverAt(firstCount_ + secondCount_), 1) {
    for (int i = firstCount_; i < firstCount_ + secondCount_; ++i)
        signs_[proximitySolverAt(i)] = -1;
}

ProximitySolver::~ProximitySolver() = default;

Point ProximitySolver::pointOnFirst(const double* parameters) const {
    Point p = firstOrigin_;
    for (int i = 0; i < firstCount_; ++i)
        p += directions_[proximitySolverAt(i)] * parameters[i];
    return p;
}

Point ProximitySolver::pointOnSecond(const double* parameters) const {
    Point p = secondOrigin_;
    for (int i = firstCount_; i < firstCount_ + secondCount_; ++i)
        p += directions_[proximitySolverAt(i)] * parameters[i];
    return p;
}

Vector ProximitySolver::separation(const double* parameters) const {
    return pointOnFirst(parameters) - pointOnSecond(parameters);
}

double ProximitySolver::distance() const {
    return (pointOnSecond(solution()) - pointOnFirst(solution())).length();
}

// The slope of half the squared separation: the derivative of e by parameter i is the signed
// direction, dotted here with e.
void ProximitySolver::gradient(double* output, const double* parameters) {
    const Vector e = separation(parameters);
    for (int i = 0; i < variableCount(); ++i)
        output[i] = signs_[proximitySolverAt(i)] * directions_[proximitySolverAt(i)].dot(e);
}

// Independent of the parameters, since the separation is linear in them. For one direction each, u
// and v, the rows are (u.u, -u.v) and (-u.v, v.v).
void ProximitySolver::hessian(double** rows) {
    for (int i = 0; i < variableCount(); ++i)
        for (int j = 0; j < variableCount(); ++j)
            rows[i][j] = signs_[proximitySolverAt(i)] * signs_[proximitySolverAt(j)] *
                         directions_[proximitySolverAt(i)].dot(directions_[proximitySolverAt(j)]);
}

void ProximitySolver::constraintGradients(double** rows) {
    double* x = solutionData();
    for (int i = 0; i < constraintCount(); ++i) {
        const double c0 = constraint(i, x);
        for (int j = 0; j < variableCount(); ++j) {
            const double saved = x[j];
            x[j] += 1.0;
            rows[i][j] = constraint(i, x) - c0;
            // x is the solver's own solution array, so the saved value is put back instead of
            // subtracting the step, which could round.
            x[j] = saved;
        }
    }
}

} // namespace geometry
