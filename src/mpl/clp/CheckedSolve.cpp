#include "mpl/clp/CheckedSolve.h"

#include "mpl/clp/EventHandler.h"

#include <ClpDualRowSteepest.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mpl::detail {

namespace {

constexpr double infiniteBound = 1e27; // CLP treats bounds beyond this as infinite
constexpr double primalTolerance = 1e-6;
constexpr double dualTolerance = 1e-6;
constexpr double gapTolerance = 1e-6;

bool finite(double b) { return std::fabs(b) < infiniteBound; }

void fail(SolutionCheck& check, const std::string& why) {
    if (check.reason.empty())
        check.reason = why;
    check.ok = false;
}

} // namespace

SolutionCheck checkSolution(const ClpSimplex& model) {
    SolutionCheck check;
    check.ok = true;
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    const double* x = model.getColSolution();
    const double* y = model.dualRowSolution();
    const double* c = model.getObjCoefficients();
    const double* cl = model.getColLower();
    const double* cu = model.getColUpper();
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    const double sense = model.optimizationDirection();
    const CoinPackedMatrix* a = model.matrix();
    if (nCols == 0 || !x || !y || !a) {
        fail(check, "no solution");
        return check;
    }
    const CoinBigIndex* starts = a->getVectorStarts();
    const int* lengths = a->getVectorLengths();
    const int* index = a->getIndices();
    const double* value = a->getElements();

    std::vector<double> activity(nRows, 0.0);
    std::vector<double> activityScale(nRows, 0.0);
    double primal = 0.0;
    double dual = 0.0;
    for (int j = 0; j < nCols; ++j) {
        const double xj = x[j];
        primal += c[j] * xj;
        double yTerm = 0.0; // magnitude of the terms of c_j - (A'y)_j
        double reduced = sense * c[j];
        for (CoinBigIndex k = starts[j]; k < starts[j] + lengths[j]; ++k) {
            const int i = index[k];
            activity[i] += value[k] * xj;
            activityScale[i] = std::max(activityScale[i], std::fabs(value[k] * xj));
            reduced -= value[k] * y[i];
            yTerm = std::max(yTerm, std::fabs(value[k] * y[i]));
        }
        // Column bounds.
        if (finite(cl[j]) && cl[j] - xj > 0.0) {
            const double v = cl[j] - xj;
            check.columnViolation = std::max(check.columnViolation, v);
            if (v > primalTolerance * (1.0 + std::fabs(cl[j])))
                fail(check, "column below its lower bound");
        }
        if (finite(cu[j]) && xj - cu[j] > 0.0) {
            const double v = xj - cu[j];
            check.columnViolation = std::max(check.columnViolation, v);
            if (v > primalTolerance * (1.0 + std::fabs(cu[j])))
                fail(check, "column above its upper bound");
        }
        // Reduced cost sign against the bound it would price.
        const double tol = dualTolerance * (1.0 + std::fabs(c[j]) + yTerm);
        if (reduced > 0.0) {
            if (finite(cl[j]))
                dual += reduced * cl[j];
            else {
                check.columnDualViolation = std::max(check.columnDualViolation, reduced);
                if (reduced > tol)
                    fail(check, "reduced cost prices an infinite lower bound");
            }
        } else if (reduced < 0.0) {
            if (finite(cu[j]))
                dual += reduced * cu[j];
            else {
                check.columnDualViolation = std::max(check.columnDualViolation, -reduced);
                if (-reduced > tol)
                    fail(check, "reduced cost prices an infinite upper bound");
            }
        }
    }
    double yScale = 0.0;
    for (int i = 0; i < nRows; ++i)
        yScale = std::max(yScale, std::fabs(y[i]));
    for (int i = 0; i < nRows; ++i) {
        const double r = activity[i];
        const double scale = 1.0 + activityScale[i];
        if (finite(rl[i]) && rl[i] - r > 0.0) {
            const double v = rl[i] - r;
            check.rowViolation = std::max(check.rowViolation, v);
            if (v > primalTolerance * (scale + std::fabs(rl[i])))
                fail(check, "row activity below its lower bound");
        }
        if (finite(ru[i]) && r - ru[i] > 0.0) {
            const double v = r - ru[i];
            check.rowViolation = std::max(check.rowViolation, v);
            if (v > primalTolerance * (scale + std::fabs(ru[i])))
                fail(check, "row activity above its upper bound");
        }
        const double yi = sense * y[i];
        const double tol = dualTolerance * (1.0 + yScale);
        if (yi > 0.0) {
            if (finite(rl[i]))
                dual += yi * rl[i];
            else {
                check.rowDualViolation = std::max(check.rowDualViolation, yi);
                if (yi > tol)
                    fail(check, "row dual prices an infinite lower bound");
            }
        } else if (yi < 0.0) {
            if (finite(ru[i]))
                dual += yi * ru[i];
            else {
                check.rowDualViolation = std::max(check.rowDualViolation, -yi);
                if (-yi > tol)
                    fail(check, "row dual prices an infinite upper bound");
            }
        }
    }
    const double offset = model.objectiveOffset();
    check.primalObjective = primal - offset;
    check.dualObjective = sense * dual - offset;
    if (std::fabs(check.primalObjective - check.dualObjective) >
        gapTolerance * (1.0 + std::fabs(check.primalObjective)))
        fail(check, "primal and dual objectives differ");
    return check;
}

namespace {

/// Tightens the model's primal and dual tolerances to at most cleanUpTolerance for its
/// lifetime: a solver that accepted a point within a loose (or scaled) tolerance must not accept
/// it again in the clean-up.
class TightTolerances {
public:
    explicit TightTolerances(ClpSimplex& model)
        : model_(model), primal_(model.primalTolerance()), dual_(model.dualTolerance()) {
        model_.setPrimalTolerance(std::min(primal_, cleanUpTolerance));
        model_.setDualTolerance(std::min(dual_, cleanUpTolerance));
    }
    ~TightTolerances() {
        model_.setPrimalTolerance(primal_);
        model_.setDualTolerance(dual_);
    }
    TightTolerances(const TightTolerances&) = delete;
    TightTolerances& operator=(const TightTolerances&) = delete;

private:
    static constexpr double cleanUpTolerance = 1e-8;
    ClpSimplex& model_;
    double primal_;
    double dual_;
};

int run(ClpSimplex& model, Algorithm algorithm) {
    if (algorithm == Algorithm::Primal)
        return model.primal(0, 0);
    ClpDualRowSteepest steepest(1);
    model.setDualRowPivotAlgorithm(steepest);
    return model.dual(0, 0);
}

} // namespace

SolveOutcome solveChecked(ClpSimplex& model, const SolveOptions& options) {
    SolveOutcome out;
    if (auto* handler = dynamic_cast<EventHandler*>(model.eventHandler()))
        handler->restart();
    model.scaling(options.scaling ? 3 : 0);
    if (options.coldStart)
        model.allSlackBasis(true);
    run(model, options.algorithm);
    out.status = model.status();
    if (out.status == 5)
        return out;
    if (out.status == 0) {
        out.check = checkSolution(model);
        if (out.check.ok) {
            out.verified = true;
            return out;
        }
    } else if ((out.status == 1 || out.status == 2) && options.coldStart && !options.scaling) {
        return out;
    }

    // Clean-up: no scaling, tolerances no looser than the check's own scale, primal algorithm
    // from the last basis (only after an optimum or a stall; an infeasible or unbounded verdict
    // goes straight to the cold confirmation). The caller's tolerances are restored afterwards.
    out.recovered = true;
    const TightTolerances tight(model);
    model.scaling(0);
    if (out.status == 0 || out.status == 3 || out.status == 4) {
        run(model, Algorithm::Primal);
        out.status = model.status();
        if (out.status == 5)
            return out;
        if (out.status == 0) {
            out.check = checkSolution(model);
            if (out.check.ok) {
                out.verified = true;
                return out;
            }
        }
    }
    // Cold, unscaled dual solve.
    model.allSlackBasis(true);
    run(model, Algorithm::Dual);
    out.status = model.status();
    if (out.status == 0) {
        out.check = checkSolution(model);
        out.verified = out.check.ok;
    }
    return out;
}

} // namespace mpl::detail
