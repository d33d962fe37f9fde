#include "mpl/clp/CheckedSolve.h"

#include "mpl/clp/Barrier.h"
#include "mpl/clp/EventHandler.h"
#include "mpl/clp/Polish.h"
#include "mpl/clp/SiftedSolve.h"
#include "mpl/clp/WarmInterior.h"

#include <ClpDualRowSteepest.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace mpl::detail {

namespace {

// A point outside its bounds can have an objective below the true optimum, which for this
// application is an answer on the unsafe side: bounds and rows are held to 1e-9 (relative to the
// magnitudes involved), and the primal objective must meet the dual one to 1e-7.
constexpr double primalTolerance = 1e-9;
constexpr double dualTolerance = checkDualTolerance;
constexpr double gapTolerance = 1e-7;
/// Iterations the interior point of our own gets after a large program's barrier point, mended,
/// and the barrier run again have given no checked optimum, before the crossover.
constexpr int ownInteriorAgainIterations = 150;
/// An interior point's column this near the bound its price points to is put on it by the exact
/// mend: as near as the check lets a row be out.
constexpr double settleDistance = primalTolerance;

void fail(SolutionCheck& check, const std::string& why) {
    if (check.reason.empty())
        check.reason = why;
    check.ok = false;
}

/// Records by how much a primal value lies outside its finite bounds in worst; a distance beyond
/// the primal tolerance (relative to scale and the bound) fails the check.
void checkBounds(SolutionCheck& check, double& worst, double value, double lower, double upper, double scale,
                 const char* what) {
    if (finiteBound(lower) && lower - value > 0.0) {
        const double v = lower - value;
        worst = std::max(worst, v);
        if (v > primalTolerance * (scale + std::fabs(lower))) {
            fail(check, std::string(what) + " below its lower bound");
            check.primalFeasible = false;
        }
    }
    if (finiteBound(upper) && value - upper > 0.0) {
        const double v = value - upper;
        worst = std::max(worst, v);
        if (v > primalTolerance * (scale + std::fabs(upper))) {
            fail(check, std::string(what) + " above its upper bound");
            check.primalFeasible = false;
        }
    }
}

/// Adds to dual the bound a dual value prices: the lower bound when positive, the upper when
/// negative. Pricing an infinite bound is recorded in worst and fails the check beyond tol.
void priceBound(SolutionCheck& check, double& dual, double& worst, double price, double lower, double upper,
                double tol, const char* what) {
    if (price > 0.0) {
        if (finiteBound(lower))
            dual += price * lower;
        else {
            worst = std::max(worst, price);
            if (price > tol)
                fail(check, std::string(what) + " prices an infinite lower bound");
        }
    } else if (price < 0.0) {
        if (finiteBound(upper))
            dual += price * upper;
        else {
            worst = std::max(worst, -price);
            if (-price > tol)
                fail(check, std::string(what) + " prices an infinite upper bound");
        }
    }
}

} // namespace

int simplexIterationLimit(const ClpSimplex& model) {
    const long long size = static_cast<long long>(model.getNumRows()) + model.getNumCols();
    return static_cast<int>(std::min<long long>(100000000, std::max<long long>(50000, 10 * size)));
}

void limitSimplex(ClpSimplex& model, int iterations) {
    model.setMaximumIterations(iterations >= 0 ? iterations : simplexIterationLimit(model));
}

ClpStatus statusOf(const ClpSimplex& model) {
    const int status = model.status();
    return status >= -1 && status <= 5 ? static_cast<ClpStatus>(status) : ClpStatus::Errors;
}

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
        check.primalFeasible = false;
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
        // CLP reports duals in the program's own sense: c - A'y is the reduced cost of a
        // maximisation too, whose signs then mean the opposite of a minimisation's.
        double reduced = c[j];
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
        priceBound(check, dual, check.columnDualViolation, sense * reduced, cl[j], cu[j], tol,
                   "reduced cost");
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
    if (!finiteSolution) {
        check.primalFeasible = false;
        fail(check, "solution values are not finite");
    }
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
    static constexpr double cleanUpTolerance = 1e-9;
    ClpSimplex& model_;
    double primal_;
    double dual_;
};

int runDual(ClpSimplex& model) {
    ClpDualRowSteepest steepest(1);
    model.setDualRowPivotAlgorithm(steepest);
    return model.dual(0, 0);
}

/// The model's basis and column values, to start the simplex from again when a barrier run gives
/// up (the barrier leaves its own point in the values). Only a basis that some solve left counts:
/// an all-slack one is no better than starting cold.
class SavedBasis {
public:
    explicit SavedBasis(const ClpSimplex& model) {
        if (!model.statusExists())
            return;
        const int cols = model.getNumCols();
        for (int j = 0; j < cols && !kept_; ++j)
            kept_ = model.getColumnStatus(j) == ClpSimplex::basic;
        if (!kept_)
            return;
        const unsigned char* status = model.statusArray();
        status_.assign(status, status + cols + model.getNumRows());
        values_.assign(model.getColSolution(), model.getColSolution() + cols);
    }
    bool kept() const { return kept_; }
    void restore(ClpSimplex& model) const {
        std::copy(status_.begin(), status_.end(), model.statusArray());
        std::copy(values_.begin(), values_.end(), model.primalColumnSolution());
    }

private:
    bool kept_ = false;
    std::vector<unsigned char> status_;
    std::vector<double> values_;
};

/// A copy of the point a model holds (a barrier's, or an earlier pass's): column values, row
/// activities, row duals and reduced costs.
class InteriorPoint {
public:
    explicit InteriorPoint(const ClpSimplex& model)
        : columns_(model.getColSolution(), model.getColSolution() + model.getNumCols()),
          rows_(model.getRowActivity(), model.getRowActivity() + model.getNumRows()),
          duals_(model.getRowPrice(), model.getRowPrice() + model.getNumRows()),
          reduced_(model.getReducedCost(), model.getReducedCost() + model.getNumCols()) {}
    void restore(ClpSimplex& model) const {
        std::copy(columns_.begin(), columns_.end(), model.primalColumnSolution());
        std::copy(rows_.begin(), rows_.end(), model.primalRowSolution());
        std::copy(duals_.begin(), duals_.end(), model.dualRowSolution());
        std::copy(reduced_.begin(), reduced_.end(), model.dualColumnSolution());
    }

private:
    std::vector<double> columns_;
    std::vector<double> rows_;
    std::vector<double> duals_;
    std::vector<double> reduced_;
};

/// The largest magnitude of the model's values of its free columns (those with neither bound);
/// below zero when it has none.
double largestFreeValue(const ClpSimplex& model) {
    const double* x = model.getColSolution();
    double largest = -1.0;
    for (int j = 0; j < model.getNumCols(); ++j)
        if (isFree(model, j))
            largest = std::max(largest, std::isfinite(x[j]) ? std::fabs(x[j]) : HUGE_VAL);
    return largest;
}

// With the other mends of a barrier's point, further down.
bool mendInteriorPoint(ClpSimplex& model, SolveOutcome& out, std::optional<InteriorPoint>* quickPoint, bool exact);

/// Whether the point of a barrier that stopped short of its own optimum, with its objectives
/// within 1e-6 of each other, passes the check as it is or mended (the exact mend too): it is
/// then an optimum all the same, and the model says so. On the last pass of the Prandtl footing
/// at 10,000 nodes (32,641 reduced rows) CLP's barrier stopped after 35 iterations with its
/// objectives 5e-8 apart and 10 rows of terms near 1e-8 outside by up to 7e-9; the exact mend
/// brought that point through the check in 8 s, where the primal simplex from the last basis took
/// 13 minutes. Points further off are left alone: the mends cost more than they save there (the
/// heavy smooth footing at 231 nodes took 3.0 s instead of 1.2 s).
bool unfinishedPointStands(ClpSimplex& model) {
    const SolutionCheck point = checkSolution(model);
    if (!(std::fabs(point.primalObjective - point.dualObjective) <=
          1e-6 * (1.0 + std::fabs(point.primalObjective))))
        return false;
    SolveOutcome probe;
    if (!mendInteriorPoint(model, probe, nullptr, true))
        return false;
    model.setProblemStatus(0);
    return true;
}

/// The barrier; on a program with free columns, when it ends short or its point has free columns
/// run off (beyond freeColumnRunOff), once more with its normal equations regularised
/// (Barrier.h). regularised (when given) tells which run the model's point is from. The free
/// columns of a layout's program can leave the equations so near to singular that the plain
/// barrier never ends: on the first pass of the constructed slope at 2,000 nodes (9,302 rows, 3,694 free
/// columns) it stopped after 1,000 iterations with a gap of 8%, where the regularised run
/// converged in 39 iterations; the dual simplex that followed from scratch took two minutes. Or
/// it ends "optimal" with some of them past 1e16: on the first pass of the heavy smooth footing
/// at 953 nodes (3,597 rows) no mend brought that point through the check, and the pass took
/// 28.6 s with the crossover from it, 7.3 s with the regularised run. A program the plain barrier
/// solves is solved as before. With takeMendedPoint, a plain run that ends unfinished near its
/// optimum ends there when its point stands (unfinishedPointStands). A regularised run that ends
/// "optimal" with free columns still run off ends Diverged.
BarrierEnd runBarrierOrRegularised(ClpSimplex& model, int maximumIterations, int stallIterations,
                                   bool* regularised = nullptr, bool takeMendedPoint = false) {
    if (regularised)
        *regularised = false;
    const BarrierEnd end = runBarrier(model, maximumIterations, FillOrdering::Automatic, {}, 0.0, stallIterations);
    if (end == BarrierEnd::Unfinished && takeMendedPoint && unfinishedPointStands(model))
        return BarrierEnd::Converged;
    const bool shortOfOptimum = end == BarrierEnd::Unfinished || end == BarrierEnd::Diverged;
    if (!shortOfOptimum && end != BarrierEnd::Converged)
        return end;
    const double largestFree = largestFreeValue(model);
    if (largestFree < 0.0 || !(shortOfOptimum || largestFree > freeColumnRunOff))
        return end;
    if (regularised)
        *regularised = true;
    const BarrierEnd again = runBarrier(model, maximumIterations, FillOrdering::Automatic, {},
                                        freeColumnRegularisation, stallIterations);
    // An "optimum" whose free columns ran off in the regularised run too is no optimum: the
    // program is unbounded, or the barrier cannot tell. A crossover from such a point ground on
    // for minutes (the unbounded first pass of a scenario whose undrained strength is divided by
    // 20, 3,110 rows: free columns at 1e19, the crossover's primal simplex still refactorising
    // after 15 minutes), where the dual simplex from scratch said "unbounded" in 3 s.
    if (again == BarrierEnd::Converged && largestFreeValue(model) > freeColumnRunOff)
        return BarrierEnd::Diverged;
    return again;
}

/// What one run of an algorithm left in the model.
struct RunEnd {
    ClpStatus status = ClpStatus::Unsolved;
    /// The values are the barrier's point, without a basis.
    bool interiorPoint = false;
    /// The barrier ended without an optimum and a simplex finished in its place.
    bool barrierGaveUp = false;
    /// The barrier's point is from its regularised run.
    bool regularised = false;
};

/// The barrier, then the crossover when asked. A barrier without an optimum says nothing about
/// the program: the primal simplex goes on from the basis the model had before it (any basis
/// will do for the primal algorithm, and the last pass's optimum, extended by columns at their
/// bounds, is still feasible); without one, the point the model held before the barrier is
/// crossed over to a basis when it meets the rows and bounds (the last pass's interior point,
/// extended likewise), else the dual simplex decides from scratch. With a basis to go back to the
/// barrier gets the options' budget of iterations (and so does its regularised run on a program
/// with free columns).
RunEnd runInterior(ClpSimplex& model, const SolveOptions& options) {
    RunEnd end;
    if (options.keptInterior && !options.keptInterior->gaveUp && options.barrierStallIterations == 0 &&
        model.getNumRows() >= ownInteriorRows && solveOwnInterior(model, *options.keptInterior)) {
        if (options.crossover)
            crossOver(model);
        else
            end.interiorPoint = true;
        end.status = statusOf(model);
        return end;
    }
    const SavedBasis saved(model);
    // On a 2:1 slope at 2,000 nodes (7,259 rows) the barrier ran off on the third pass: the
    // crossover from the second pass's point took 20 s, the dual simplex from scratch 250 s.
    std::optional<InteriorPoint> start;
    if (!saved.kept() && checkSolution(model).primalFeasible)
        start.emplace(model);
    switch (runBarrierOrRegularised(model, saved.kept() ? options.barrierBudget : 0, options.barrierStallIterations,
                                    &end.regularised, true)) {
    case BarrierEnd::Converged:
        if (options.crossover)
            crossOver(model);
        else
            end.interiorPoint = true;
        break;
    case BarrierEnd::Stopped:
        model.setProblemStatus(5);
        break;
    case BarrierEnd::Diverged:
    case BarrierEnd::Unfinished:
        end.barrierGaveUp = true;
        end.regularised = false;
        if (saved.kept()) {
            saved.restore(model);
            model.primal(0, 0);
        } else if (start) {
            start->restore(model);
            crossOver(model);
        } else {
            model.allSlackBasis(true);
            runDual(model);
        }
        break;
    }
    end.status = statusOf(model);
    return end;
}

/// Runs a simplex algorithm and answers CLP's status of the model.
ClpStatus run(ClpSimplex& model, Algorithm algorithm) {
    if (algorithm == Algorithm::Primal)
        model.primal(0, 0);
    else
        runDual(model);
    return statusOf(model);
}

/// Checks the optimum the solver reports and records the verdict; true when it stands.
bool confirm(const ClpSimplex& model, SolveOutcome& out) {
    out.check = checkSolution(model);
    out.verified = out.check.ok;
    return out.verified;
}

} // namespace

bool provesInfeasible(const ClpSimplex& model, const double* ray) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    const CoinPackedMatrix* a = model.matrix();
    if (!ray || !a || nRows == 0)
        return false;
    double yMax = 0.0;
    for (int i = 0; i < nRows; ++i) {
        if (!std::isfinite(ray[i]))
            return false;
        yMax = std::max(yMax, std::fabs(ray[i]));
    }
    if (yMax == 0.0)
        return false;
    const double* cl = model.getColLower();
    const double* cu = model.getColUpper();
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    const CoinBigIndex* starts = a->getVectorStarts();
    const int* lengths = a->getVectorLengths();
    const int* index = a->getIndices();
    const double* value = a->getElements();
    // For every point, y'(Ax) lies between the least y'r over the row bounds and the largest
    // (A'y)'x over the column bounds; a least value above the largest proves that there is none.
    // The ray's sign convention is the solver's: both signs are tried.
    for (const double sign : {1.0, -1.0}) {
        bool bounded = true;
        double rowLeast = 0.0;
        double magnitude = 0.0;
        for (int i = 0; i < nRows && bounded; ++i) {
            const double y = sign * ray[i];
            if (std::fabs(y) <= 1e-12 * yMax)
                continue;
            const double bound = y > 0.0 ? rl[i] : ru[i];
            bounded = finiteBound(bound);
            rowLeast += y * bound;
            magnitude += std::fabs(y * bound);
        }
        double columnLargest = 0.0;
        for (int j = 0; j < nCols && bounded; ++j) {
            double z = 0.0;
            double size = 0.0;
            for (CoinBigIndex k = starts[j]; k < starts[j] + lengths[j]; ++k) {
                z += sign * value[k] * ray[index[k]];
                size += std::fabs(value[k] * ray[index[k]]);
            }
            if (std::fabs(z) <= 1e-11 * size + 1e-14 * yMax)
                continue;
            const double bound = z > 0.0 ? cu[j] : cl[j];
            bounded = finiteBound(bound);
            columnLargest += z * bound;
            magnitude += std::fabs(z * bound);
        }
        if (bounded && rowLeast - columnLargest > 1e-9 * (yMax + magnitude))
            return true;
    }
    return false;
}

bool provesUnbounded(const ClpSimplex& model, const double* ray) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    const CoinPackedMatrix* a = model.matrix();
    if (!ray || !a || nCols == 0)
        return false;
    double dMax = 0.0;
    for (int j = 0; j < nCols; ++j) {
        if (!std::isfinite(ray[j]))
            return false;
        dMax = std::max(dMax, std::fabs(ray[j]));
    }
    if (dMax == 0.0)
        return false;
    const double* c = model.getObjCoefficients();
    const double* cl = model.getColLower();
    const double* cu = model.getColUpper();
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    const Columns columns(model);
    const double sense = model.optimizationDirection();
    // The direction must keep every bound and row it moves against open, and lower the objective
    // (in the program's sense) by more than rounding. The solver's sign convention: both signs are
    // tried.
    for (const double sign : {1.0, -1.0}) {
        bool open = true;
        double gain = 0.0;
        double size = 0.0;
        std::vector<double> rowMove(nRows, 0.0);
        std::vector<double> rowSize(nRows, 0.0);
        for (int j = 0; j < nCols && open; ++j) {
            const double d = sign * ray[j];
            if (std::fabs(d) <= 1e-12 * dMax)
                continue;
            open = d > 0.0 ? !finiteBound(cu[j]) : !finiteBound(cl[j]);
            gain += sense * c[j] * d;
            size += std::fabs(c[j] * d);
            for (CoinBigIndex k = columns.begin(j); k < columns.end(j); ++k) {
                rowMove[columns.index[k]] += columns.value[k] * d;
                rowSize[columns.index[k]] += std::fabs(columns.value[k] * d);
            }
        }
        for (int i = 0; i < nRows && open; ++i) {
            if (std::fabs(rowMove[i]) <= 1e-11 * rowSize[i] + 1e-14 * dMax)
                continue;
            open = rowMove[i] > 0.0 ? !finiteBound(ru[i]) : !finiteBound(rl[i]);
        }
        if (open && gain < -1e-9 * (size + dMax))
            return true;
    }
    return false;
}

namespace {

/// The ray CLP left for an infeasible verdict proves it.
bool rayProvesInfeasible(ClpSimplex& model) {
    double* ray = model.infeasibilityRay();
    const bool proven = provesInfeasible(model, ray);
    delete[] ray;
    return proven;
}

/// The ray CLP left for an unbounded verdict proves that the objective falls without end along
/// it from any feasible point.
bool rayProvesUnbounded(ClpSimplex& model) {
    double* ray = model.unboundedRay();
    const bool proven = provesUnbounded(model, ray);
    delete[] ray;
    return proven;
}

/// Looks for a point meeting the model's rows and bounds on a fresh copy that shares nothing
/// with the model's state (no basis, no scaling, no objective), by the primal algorithm.
/// Answers CLP's status for the copy; a reported feasible point that fails the check gives Errors.
ClpStatus phaseOne(const ClpSimplex& model, ClpSimplex& fresh) {
    const std::vector<double> zero(model.getNumCols(), 0.0);
    fresh.loadProblem(*model.matrix(), model.getColLower(), model.getColUpper(), zero.data(),
                      model.getRowLower(), model.getRowUpper());
    fresh.messageHandler()->setLogLevel(0);
    limitSimplex(fresh);
    if (ClpEventHandler* handler = model.eventHandler())
        fresh.passInEventHandler(handler);
    fresh.scaling(0);
    fresh.setPrimalTolerance(1e-9);
    fresh.setDualTolerance(1e-9);
    fresh.primal(0);
    const ClpStatus status = statusOf(fresh);
    if (status == ClpStatus::Optimal && !checkSolution(fresh).primalFeasible)
        return ClpStatus::Errors;
    return status;
}

} // namespace

void settleInfeasible(ClpSimplex& model, SolveOutcome& out) {
    out.verified = false;
    if (rayProvesInfeasible(model)) {
        out.status = ClpStatus::PrimalInfeasible;
        return;
    }
    out.recovered = true;
    ClpSimplex fresh;
    const ClpStatus found = phaseOne(model, fresh);
    if (found == ClpStatus::PrimalInfeasible || found == ClpStatus::StoppedByEvent) {
        out.status = found;
        return;
    }
    if (found == ClpStatus::Optimal) {
        // The verdict was wrong: start the model from the feasible point and its basis.
        if (!model.statusArray())
            model.createStatus();
        const int nCols = model.getNumCols();
        const int nRows = model.getNumRows();
        for (int j = 0; j < nCols; ++j) {
            model.setColumnStatus(j, fresh.getColumnStatus(j));
            model.primalColumnSolution()[j] = fresh.getColSolution()[j];
        }
        for (int i = 0; i < nRows; ++i) {
            model.setRowStatus(i, fresh.getRowStatus(i));
            model.primalRowSolution()[i] = fresh.getRowActivity()[i];
        }
        const TightTolerances tight(model);
        model.scaling(0);
        out.status = run(model, Algorithm::Primal);
        if (out.status == ClpStatus::StoppedByEvent ||
            (out.status == ClpStatus::Optimal && confirm(model, out)))
            return;
        // A checked feasible point and a ray along which the objective falls without end: the
        // program is unbounded.
        if (out.status == ClpStatus::DualInfeasible && rayProvesUnbounded(model))
            return;
    }
    out.status = ClpStatus::Unknown;
}

namespace {

/// What a solve that did not end in a checked verdict gets: no scaling, tolerances no looser than
/// the check's own scale, the primal algorithm from the last basis (only after an optimum or a
/// stall; an unbounded verdict goes straight to the cold confirmation), then a cold, unscaled dual
/// solve. The caller's tolerances are restored afterwards.
SolveOutcome cleanUp(ClpSimplex& model, SolveOutcome out) {
    out.recovered = true;
    const TightTolerances tight(model);
    model.scaling(0);
    if (out.status == ClpStatus::Optimal || out.status == ClpStatus::StoppedOnLimit ||
        out.status == ClpStatus::Errors) {
        // From the basis a solve just ended on, the primal simplex needs few steps, or it is
        // lost in degenerate ones: near the critical factor of a sand slope (2,948 reduced rows,
        // 27,480 columns) it ran to its full limit of 300,000 iterations (15 to 30 s) where the dual
        // simplex from scratch then settled the program in seconds. It gets the program's size.
        const int limit = model.maximumIterations();
        const long long size = static_cast<long long>(model.getNumRows()) + model.getNumCols();
        model.setMaximumIterations(
            static_cast<int>(std::min<long long>(limit, std::max<long long>(50000, size))));
        out.status = run(model, Algorithm::Primal);
        model.setMaximumIterations(limit);
        if (out.status == ClpStatus::StoppedByEvent)
            return out;
        if (out.status == ClpStatus::Optimal && confirm(model, out))
            return out;
        if (out.status == ClpStatus::PrimalInfeasible) {
            settleInfeasible(model, out);
            return out;
        }
    }
    model.allSlackBasis(true);
    out.status = run(model, Algorithm::Dual);
    if (out.status == ClpStatus::Optimal)
        confirm(model, out);
    else if (out.status == ClpStatus::PrimalInfeasible)
        settleInfeasible(model, out);
    return out;
}

} // namespace

namespace {

/// Whether the exact mend (projectPrimal) takes the interior point `from` through the check, its
/// duals mended as needed: rows of tiny terms that the conjugate gradients cannot reach, and the
/// complementarity of the many columns the barrier leaves a hair's breadth from their bounds. It is
/// tried first with those columns put on the bounds their prices point to, then with every column
/// where it is (when the rows need some of them).
bool mendExactly(ClpSimplex& model, SolveOutcome& out, const InteriorPoint& from) {
    for (const double settle : {settleDistance, 0.0}) {
        from.restore(model);
        if (stopAsked(model))
            return false;
        if (projectPrimal(model, settle) &&
            (confirm(model, out) || (polishDual(model) && confirm(model, out))))
            return true;
    }
    return false;
}

/// Whether the barrier's point the model holds passes the check as it is or mended: a point a
/// little outside its rows or bounds is mended first, then thoroughly from the barrier's point
/// with its duals where they price a few columns the wrong way (CLP's barrier stops watching the
/// columns it fixed), and last, when exact, by the exact mend. quickPoint, when given, receives
/// the point the quick mend left whenever the answer is false.
bool mendInteriorPoint(ClpSimplex& model, SolveOutcome& out, std::optional<InteriorPoint>* quickPoint,
                       bool exact) {
    if (confirm(model, out))
        return true;
    const InteriorPoint barrierPoint(model);
    const bool feasible = out.check.primalFeasible;
    if (!feasible && polishPrimal(model) && confirm(model, out))
        return true;
    if (quickPoint)
        quickPoint->emplace(model);
    barrierPoint.restore(model);
    if ((feasible || (polishPrimal(model, PrimalMend::Thorough) && checkSolution(model).primalFeasible)) &&
        polishDual(model) && confirm(model, out))
        return true;
    return exact && mendExactly(model, out, barrierPoint);
}

/// Whether the interior point of our own, run cold on the model to tight tolerances, reaches a
/// point that passes the check as it is or mended (the exact mend too); the model then holds that
/// point (no basis), otherwise the run's last values, of no use. On the fifth pass of the
/// weightless footing at 10,000 nodes (32,641 rows, 157,065 columns) CLP's barrier took 71
/// iterations and left 222 rows of tiny terms outside by up to 7.6e-9; the exact mend brought
/// them in at a primal objective 1.5e-7 (relative) above the dual one, the barrier run again
/// stopped short in both its runs, and with the crossover after it the pass took 1,063 s of a
/// whole solve of 27 min 21 s (on 3 cores). Ours, cold, reached a point that passes as it
/// stands in about 70 iterations: the pass took 104 s, the whole solve 9 min 45 s, to a factor
/// 1.3e-9 (relative) below the one before, and the passes after it went as before, by CLP's
/// barrier and then by ours warm.
bool ownInteriorPointStands(ClpSimplex& model, SolveOutcome& out) {
    InteriorSettings settings;
    // As the passes that go by it are solved (solveOwnInterior).
    settings.primalTolerance = 1e-9;
    settings.dualTolerance = 1e-9;
    // A tenth of the gap the check allows, so that the point's objectives pass it with room.
    settings.gapTolerance = 0.1 * gapTolerance;
    settings.maximumIterations = ownInteriorAgainIterations;
    SupernodalLdl::Team team(coresAvailable());
    if (solveInterior(model, settings, {}, team).end == InteriorEnd::Failed)
        return false;
    model.computeObjectiveValue();
    model.setProblemStatus(0);
    return mendInteriorPoint(model, out, nullptr, true);
}

} // namespace

SolveOutcome finishInteriorPoint(ClpSimplex& model, SolveOutcome out, const SolveOptions& options) {
    out.basic = false;
    // The crossover is the last resort: on these programs it can take many times the barrier's
    // own time.
    std::optional<InteriorPoint> quickPoint;
    // A large program gets the barrier again before the exact mend: the barrier's own point, where
    // it passes, keeps the duals of the tighter solve, from which the later passes of an adaptive
    // solve choose their members.
    const bool again = model.getNumRows() >= options.barrierAgainRows;
    std::optional<InteriorPoint> firstPoint;
    if (again)
        firstPoint.emplace(model);
    if (mendInteriorPoint(model, out, &quickPoint, !again))
        return out;
    const auto stopped = [&] {
        if (!stopAsked(model))
            return false;
        model.setProblemStatus(5);
        out.status = ClpStatus::StoppedByEvent;
        out.verified = false;
        return true;
    };
    if (stopped())
        return out;
    if (again) {
        out.recovered = true;
        BarrierEnd end;
        {
            const TightTolerances tight(model);
            end = runBarrierOrRegularised(model, options.barrierBudget, options.barrierStallIterations);
        }
        if (end == BarrierEnd::Stopped) {
            model.setProblemStatus(5);
            out.status = ClpStatus::StoppedByEvent;
            out.verified = false;
            return out;
        }
        if (end == BarrierEnd::Converged && mendInteriorPoint(model, out, nullptr, true))
            return out;
        if (stopped())
            return out;
        if (mendExactly(model, out, *firstPoint))
            return out;
        if (stopped())
            return out;
        if (ownInteriorPointStands(model, out))
            return out;
        if (stopped())
            return out;
    }
    out.basic = true;
    out.recovered = true;
    out.barrierGaveUp = model.getNumRows() < (out.regularised ? options.regularisedKeepsBarrierRows
                                                              : options.crossoverKeepsBarrierRows);
    // The crossover starts where the quick mend left the first point's values: from the thorough
    // mend's point it took minutes where it takes seconds from there.
    // A large program completes the crossover's basis with the columns its point prices nearest
    // to zero (Barrier.h); smaller ones, whose crossovers take seconds, keep the slacks.
    quickPoint->restore(model);
    crossOver(model, model.getNumRows() >= options.barrierAgainRows ? BasisCompletion::PricedColumns
                                                                    : BasisCompletion::Slacks);
    out.status = statusOf(model);
    if (out.status == ClpStatus::Optimal && confirm(model, out))
        return out;
    if (out.status == ClpStatus::StoppedByEvent)
        return out;
    return cleanUp(model, out);
}

SolveOutcome solveChecked(ClpSimplex& model, const SolveOptions& options) {
    return worthSifting(model, options) ? solveSifted(model, options) : solveWhole(model, options);
}

SolveOutcome solveWhole(ClpSimplex& model, const SolveOptions& options) {
    SolveOutcome out;
    limitSimplex(model, options.simplexIterations);
    if (auto* handler = dynamic_cast<EventHandler*>(model.eventHandler()))
        handler->restart();
    // Keep the ray of an infeasible verdict, which proves it.
    model.setSpecialOptions(model.specialOptions() | 32);
    model.scaling(options.scaling ? 3 : 0);
    if (options.coldStart)
        model.allSlackBasis(true);
    if (options.algorithm == Algorithm::Interior) {
        const RunEnd end = runInterior(model, options);
        out.status = end.status;
        out.barrierGaveUp = end.barrierGaveUp;
        out.regularised = end.regularised;
        if (end.interiorPoint && out.status == ClpStatus::Optimal)
            return finishInteriorPoint(model, out, options);
    } else if (worthWarmSifting(model, options)) {
        out.status = primalFromBasis(model, options);
    } else {
        out.status = run(model, options.algorithm);
    }
    switch (out.status) {
    case ClpStatus::StoppedByEvent:
        return out;
    case ClpStatus::Optimal:
        if (confirm(model, out))
            return out;
        break;
    case ClpStatus::PrimalInfeasible:
        settleInfeasible(model, out);
        return out;
    case ClpStatus::DualInfeasible:
        if (options.coldStart && !options.scaling)
            return out;
        break;
    default:
        break;
    }
    return cleanUp(model, out);
}

SolveOptions chooseOptions(Choice choice, bool warmBasis, bool columnsAdded, bool rowsAdded, bool scaling,
                           int rows, bool barrierGaveUp, bool smallStart) {
    SolveOptions options;
    options.scaling = scaling;
    if (choice == Choice::Automatic)
        choice = !warmBasis || columnsAdded ? Choice::Interior : Choice::Dual;
    const bool simplexHolds =
        barrierGaveUp || (smallStart && rows < SolveOptions::smallStartKeepsSimplexRows);
    switch (choice) {
    case Choice::Interior:
        if (rows >= SolveOptions::largeProgramRows && !(warmBasis && !columnsAdded && !rowsAdded) &&
            !(warmBasis && simplexHolds)) {
            // A large program by the barrier, its point taken as it stands when it passes the
            // check: on the growing programs of an adaptive solve the primal simplex from the last
            // basis stalls on degenerate steps (most of a fine solve's time), and the barrier's
            // central duals also take fewer passes to settle.
            options.algorithm = Algorithm::Interior;
            options.crossover = false;
        } else {
            // A small program, one with nothing appended to a usable basis, one on which the
            // barrier gave up in an earlier pass (it will on the next ones too, and each time the
            // simplex has to finish), or one of a problem that started small and has not grown
            // far past the limit: from the optimum of the last solve, extended by the columns
            // and rows added since, the primal algorithm reaches the new optimum in far fewer
            // steps than a barrier from scratch, and it ends on a vertex.
            options.algorithm = warmBasis ? Algorithm::Primal : Algorithm::Interior;
        }
        break;
    case Choice::Primal:
        options.algorithm = Algorithm::Primal;
        options.coldStart = !warmBasis;
        break;
    default:
        if (!warmBasis)
            options.coldStart = true;
        else if (columnsAdded && !rowsAdded)
            options.algorithm = Algorithm::Primal; // the old basis stays primal feasible
        else if (columnsAdded)
            options.coldStart = true;
        break;
    }
    return options;
}

void placeNewColumn(ClpSimplex& model, int column) {
    if (!model.statusArray())
        return;
    const double lower = model.getColLower()[column];
    const double upper = model.getColUpper()[column];
    double* x = model.primalColumnSolution();
    if (lower > -infiniteBound) {
        model.setColumnStatus(column, ClpSimplex::atLowerBound);
        x[column] = lower;
    } else if (upper < infiniteBound) {
        model.setColumnStatus(column, ClpSimplex::atUpperBound);
        x[column] = upper;
    } else {
        model.setColumnStatus(column, ClpSimplex::isFree);
        x[column] = 0.0;
    }
}

} // namespace mpl::detail
