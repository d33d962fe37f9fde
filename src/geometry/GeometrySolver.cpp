#include "geometry/GeometrySolver.h"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {
constexpr int maxIterations = 20;
constexpr double pivotTolerance = 1e-12;
constexpr double regularisation = 1e-8;

std::size_t at(int i) { return static_cast<std::size_t>(i); }
} // namespace

GeometrySolver::GeometrySolver(int variables, int constraints, int equalities)
    : n_(std::max(variables, 0)), m_(std::max(constraints, 0)), k_(std::clamp(equalities, 0, n_)),
      active_(at(m_), 0), activeList_(at(n_), 0), solution_(at(2 * n_), 0.0), trial_(at(2 * n_), 0.0),
      step_(at(2 * n_), 0.0), gradient_(at(n_), 0.0), rhs_(at(2 * n_), 0.0), zero_(at(n_), 0.0),
      variableScale_(at(n_), 1.0), constraintScale_(at(m_), 1.0), h_(n_, n_), kkt_(2 * n_, 2 * n_),
      j_(m_, n_), work_(2 * n_, 2 * n_ + 1) {
    k_ = std::min(k_, m_);
}

GeometrySolver::~GeometrySolver() = default;

void GeometrySolver::rebuildActiveList() {
    activeCount_ = 0;
    for (int c = 0; c < m_ && activeCount_ < n_; ++c)
        if (active_[at(c)])
            activeList_[at(activeCount_++)] = c;
}

void GeometrySolver::initialise(const double* start) {
    std::fill(solution_.begin(), solution_.end(), 0.0);
    std::copy(start, start + n_, solution_.begin());
    for (int c = 0; c < m_; ++c)
        active_[at(c)] = c < k_ ? 1 : 0;
    rebuildActiveList();
    h_.clear();
    j_.clear();
}

void GeometrySolver::scaleProblem() {
    // Each variable is measured in units that give the Hessian a unit diagonal, the objective is
    // divided by the square of the longest of those units, and each constraint row is normalised.
    // Pivots and multipliers are then of order one whatever the size of the shapes, so that the
    // pivot floor and the multiplier tolerance mean the same for a millimetre and a kilometre.
    double longest = 0.0;
    for (int i = 0; i < n_; ++i) {
        const double d = h_.row(i)[i];
        variableScale_[at(i)] = d > 0.0 && std::isfinite(d) ? std::sqrt(d) : 1.0;
        longest = std::max(longest, variableScale_[at(i)]);
    }
    objectiveScale_ = longest > 0.0 ? longest : 1.0;
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j)
            h_.row(i)[j] /= variableScale_[at(i)] * variableScale_[at(j)];
    for (int c = 0; c < m_; ++c) {
        double norm = 0.0;
        for (int j = 0; j < n_; ++j) {
            j_.row(c)[j] *= objectiveScale_ / variableScale_[at(j)];
            norm += j_.row(c)[j] * j_.row(c)[j];
        }
        norm = std::sqrt(norm);
        constraintScale_[at(c)] = norm > 0.0 && std::isfinite(norm) ? norm : 1.0;
        for (int j = 0; j < n_; ++j)
            j_.row(c)[j] /= constraintScale_[at(c)];
    }
}

bool GeometrySolver::solve(const double* start) {
    initialise(start);
    hessian(h_.table());
    constraintGradients(j_.table());
    scaleProblem();
    for (int iteration = 0;;) {
        if (!solveStep())
            return false;
        const Progress progress = updateActiveSet();
        if (progress != Progress::Continue)
            return progress == Progress::Converged;
        if (++iteration >= maxIterations)
            return false;
    }
}

bool GeometrySolver::solveStep() {
    const int p = n_ + activeCount_;
    kkt_.clear();
    std::fill(solution_.begin(), solution_.begin() + p, 0.0);
    gradient(gradient_.data(), zero_.data());
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j)
            kkt_.row(i)[j] = h_.row(i)[j];
    for (int a = 0; a < activeCount_; ++a) {
        const int c = activeList_[at(a)];
        for (int j = 0; j < n_; ++j) {
            kkt_.row(n_ + a)[j] = j_.row(c)[j];
            kkt_.row(j)[n_ + a] = j_.row(c)[j];
        }
    }
    for (int i = 0; i < n_; ++i)
        rhs_[at(i)] = gradient_[at(i)] / (variableScale_[at(i)] * objectiveScale_);
    for (int a = 0; a < activeCount_; ++a) {
        const int c = activeList_[at(a)];
        rhs_[at(n_ + a)] = constraint(c, zero_.data()) / constraintScale_[at(c)];
    }

    if (!solveLinearSystem(step_.data(), work_.table(), kkt_.table(), rhs_.data(), p, pivotTolerance)) {
        // A singular Hessian (parallel segments): regularise the diagonal and solve once more.
        const double shift = regularisation * maxAbsEntry(kkt_.table(), n_, n_);
        for (int i = 0; i < n_; ++i)
            kkt_.row(i)[i] += shift;
        solveLinearSystem(step_.data(), work_.table(), kkt_.table(), rhs_.data(), p, pivotTolerance);
    }
    // Back to the caller's units: the variables, then each active constraint's multiplier.
    for (int i = 0; i < n_; ++i)
        step_[at(i)] *= objectiveScale_ / variableScale_[at(i)];
    for (int a = 0; a < activeCount_; ++a)
        step_[at(n_ + a)] *= objectiveScale_ * objectiveScale_ / constraintScale_[at(activeList_[at(a)])];
    return p == 0 || !isNotANumber(step_[0]);
}

GeometrySolver::Progress GeometrySolver::updateActiveSet() {
    const int p = n_ + activeCount_;
    for (int i = 0; i < p; ++i)
        trial_[at(i)] = solution_[at(i)] - step_[at(i)];

    int worst = -1;
    double worstValue = 0.0;
    for (int c = k_; c < m_; ++c) {
        if (active_[at(c)])
            continue;
        const double v = constraint(c, trial_.data());
        if (worst < 0 || v < worstValue) {
            worst = c;
            worstValue = v;
        }
    }
    if (worst >= 0 && worstValue < -feasibilityTolerance_) {
        // Every variable is fixed by active constraints and the point is still infeasible: no
        // constraint can be added, so the iteration cannot reach a feasible optimum.
        if (activeCount_ == n_)
            return Progress::Failed;
        active_[at(worst)] = 1;
        rebuildActiveList();
        return Progress::Continue;
    }

    for (int i = 0; i < p; ++i)
        solution_[at(i)] -= step_[at(i)];

    int release = -1;
    double largest = 0.0;
    for (int a = k_; a < activeCount_; ++a) {
        // Compared in the scaled problem's units, where multipliers are of order one.
        const double mu = solution_[at(n_ + a)] * constraintScale_[at(activeList_[at(a)])] /
                          (objectiveScale_ * objectiveScale_);
        if (release < 0 || mu > largest) {
            release = a;
            largest = mu;
        }
    }
    if (release >= 0 && largest > multiplierTolerance_) {
        active_[at(activeList_[at(release)])] = 0;
        rebuildActiveList();
        return Progress::Continue;
    }

    for (int j = 0; j < k_; ++j)
        if (std::fabs(constraint(j, solution_.data())) > feasibilityTolerance_)
            return Progress::Continue;
    return Progress::Converged;
}

} // namespace geometry
