#include "mpl/clp/CheckedSolve.h"

#include "mpl/clp/EventHandler.h"

#include <ClpDualRowSteepest.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <string>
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

/// Records by how much a primal value lies outside its finite bounds in worst; a distance beyond
/// the primal tolerance (relative to scale and the bound) fails the check.
void checkBounds(SolutionCheck& check, double& worst, double value, double lower, double upper, double scale,
                 const char* what) {
    if (finite(lower) && lower - value > 0.0) {
        const double v = lower - value;
        worst = std::max(worst, v);
        if (v > primalTolerance * (scale + std::fabs(lower)))
            fail(check, std::string(what) + " below its lower bound");
    }
    if (finite(upper) && value - upper > 0.0) {
        const double v = value - upper;
        worst = std::max(worst, v);
        if (v > primalTolerance * (scale + std::fabs(upper)))
            fail(check, std::string(what) + " above its upper bound");
    }
}

/// Adds to dual the bound a dual value prices: the lower bound when positive, the upper when
/// negative. Pricing an infinite bound is recorded in worst and fails the check beyond tol.
void priceBound(SolutionCheck& check, double& dual, double& worst, double price, double lower, double upper,
                double tol, const char* what) {
    if (price > 0.0) {
        if (finite(lower))
            dual += price * lower;
        else {
            worst = std::max(worst, price);
            if (price > tol)
                fail(check, std::string(what) + " prices an infinite lower bound");
        }
    } else if (price < 0.0) {
        if (finite(upper))
            dual += price * upper;
        else {
            worst = std::max(worst, -price);
            if (-price > tol)
                fail(check, std::string(what) + " prices an infinite upper bound");
        }
    }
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
        checkBounds(check, check.columnViolation, xj, cl[j], cu[j], 1.0, "column");
        // Reduced cost sign against the bound it would price.
        const double tol = dualTolerance * (1.0 + std::fabs(c[j]) + yTerm);
        priceBound(check, dual, check.columnDualViolation, reduced, cl[j], cu[j], tol, "reduced cost");
    }
    double yScale = 0.0;
    for (int i = 0; i < nRows; ++i)
        yScale = std::max(yScale, std::fabs(y[i]));
    for (int i = 0; i < nRows; ++i) {
        const double r = activity[i];
        const double scale = 1.0 + activityScale[i];
        checkBounds(check, check.rowViolation, r, rl[i], ru[i], scale, "row activity");
        const double tol = dualTolerance * (1.0 + yScale);
        priceBound(check, dual, check.rowDualViolation, sense * y[i], rl[i], ru[i], tol, "row dual");
    }
    const double offset = model.objectiveOffset();
    check.primalObjective = primal - offset;
    check.dualObjective = sense * dual - offset;
    // Every comparison above is false for NaN and an infinite value can hide in an infinite
    // bound or objective: a solution that is not finite throughout is never an optimum.
    // A NaN bound would pass as an infinite one.
    for (int j = 0; j < nCols; ++j)
        if (std::isnan(cl[j]) || std::isnan(cu[j]) || !std::isfinite(c[j]))
            fail(check, "problem data are not numbers");
    for (int i = 0; i < nRows; ++i)
        if (std::isnan(rl[i]) || std::isnan(ru[i]))
            fail(check, "problem data are not numbers");
    bool finiteSolution = std::isfinite(check.primalObjective) && std::isfinite(check.dualObjective);
    for (int j = 0; j < nCols && finiteSolution; ++j)
        finiteSolution = std::isfinite(x[j]);
    for (int i = 0; i < nRows && finiteSolution; ++i)
        finiteSolution = std::isfinite(y[i]) && std::isfinite(activity[i]);
    if (!finiteSolution)
        fail(check, "solution values are not finite");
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

/// Checks the optimum the solver reports and records the verdict; true when it stands.
bool confirm(const ClpSimplex& model, SolveOutcome& out) {
    out.check = checkSolution(model);
    out.verified = out.check.ok;
    return out.verified;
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
        if (confirm(model, out))
            return out;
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
        if (out.status == 0 && confirm(model, out))
            return out;
    }
    // Cold, unscaled dual solve.
    model.allSlackBasis(true);
    run(model, Algorithm::Dual);
    out.status = model.status();
    if (out.status == 0)
        confirm(model, out);
    return out;
}

void placeNewColumn(ClpSimplex& model, int column) {
    if (!model.statusArray())
        return;
    const double lower = model.getColLower()[column];
    const double upper = model.getColUpper()[column];
    double* x = model.primalColumnSolution();
    if (lower > -1e27) {
        model.setColumnStatus(column, ClpSimplex::atLowerBound);
        x[column] = lower;
    } else if (upper < 1e27) {
        model.setColumnStatus(column, ClpSimplex::atUpperBound);
        x[column] = upper;
    } else {
        model.setColumnStatus(column, ClpSimplex::isFree);
        x[column] = 0.0;
    }
}

} // namespace mpl::detail
