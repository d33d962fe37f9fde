#pragma once

#include "geometry/NMatrix.h"

#include <vector>

namespace geometry {

/// Active-set solver for a quadratic objective of n variables under m linear constraints: the
/// first k constraints are equalities (value 0), the others hold while their value is >= 0.
/// All work storage is allocated by the constructor; a solver must not be shared between
/// concurrent solves. At most n constraints can be active at once, so k <= n.
class GeometrySolver {
public:
    GeometrySolver(int variables, int constraints, int equalities);
    virtual ~GeometrySolver();
    GeometrySolver(const GeometrySolver&) = delete;
    GeometrySolver& operator=(const GeometrySolver&) = delete;

    /// Runs the active-set iteration from the start point (n doubles). True when it converged
    /// within 20 iterations; the variables are then the first n entries of solution(). False
    /// also when n constraints are active and the point still violates another one.
    bool solve(const double* start);

    /// The n variables followed by one multiplier per active constraint.
    const double* solution() const { return solution_.data(); }
    int variableCount() const { return n_; }
    int constraintCount() const { return m_; }
    int equalityCount() const { return k_; }
    int activeCount() const { return activeCount_; }
    /// Whether constraint i is active after the last solve.
    bool isActive(int i) const { return active_[static_cast<std::size_t>(i)] != 0; }

    double feasibilityTolerance() const { return feasibilityTolerance_; }
    void setFeasibilityTolerance(double t) { feasibilityTolerance_ = t; }
    double multiplierTolerance() const { return multiplierTolerance_; }
    void setMultiplierTolerance(double t) { multiplierTolerance_ = t; }

    /// Half the gradient of the objective at the point, into output (n doubles).
    virtual void gradient(double* output, const double* point) = 0;
    /// Half the Hessian of the objective into the rows of an n x n matrix.
    virtual void hessian(double** rows) = 0;
    /// The value of constraint i at the point (an inequality holds when >= 0, an equality when 0).
    virtual double constraint(int i, const double* point) = 0;
    /// The gradient of each constraint into the rows of an m x n matrix.
    virtual void constraintGradients(double** rows) = 0;

protected:
    /// The solution array, writable for subclasses that evaluate at it.
    double* solutionData() { return solution_.data(); }
    /// Takes the point (n doubles) as the solution, with only the equalities active: for a
    /// subclass that found the unconstrained optimum itself and knows it meets every inequality.
    void acceptSolution(const double* point) { initialise(point); }

private:
    void initialise(const double* start);
    void rebuildActiveList();
    enum class Progress { Continue, Converged, Failed };
    void scaleProblem();
    bool solveStep();
    Progress updateActiveSet();

    int n_;
    int m_;
    int k_;
    double feasibilityTolerance_ = 1e-6;
    double multiplierTolerance_ = 1e-6;
    int activeCount_ = 0;
    std::vector<char> active_;
    std::vector<int> activeList_;
    std::vector<double> solution_;
    std::vector<double> trial_;
    std::vector<double> step_;
    std::vector<double> gradient_;
    std::vector<double> rhs_;
    std::vector<double> zero_;
    std::vector<double> variableScale_;
    std::vector<double> constraintScale_;
    double objectiveScale_ = 1.0;
    NMatrix h_;
    NMatrix kkt_;
    NMatrix j_;
    NMatrix work_;
};

} // namespace geometry
