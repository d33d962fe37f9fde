#include "mpl/clp/Barrier.h"

#include <ClpCholeskyBase.hpp>
#include <ClpEventHandler.hpp>
#include <ClpInterior.hpp>
#include <ClpMessage.hpp>
#include <CoinHelperFunctions.hpp>
#include <CoinMessageHandler.hpp>

#include <metis.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mpl::detail {

namespace {

/// CLP stops the process when an iterate passes this; the watch acts well before.
constexpr double clpAbortLimit = 1e40;
/// A primal value past this at the end of a step would reach CLP's limit in the same step.
constexpr double lastPrimalLimit = 1e39;

/// Seed of CLP's random numbers for each barrier run.
constexpr int barrierSeed = 1234567;

/// Thrown from inside CLP's barrier to leave it before its own check ends the process.
struct Unwind {};
/// Thrown from inside CLP's barrier when a stop is asked between its own iteration checks.
struct Stop {};

/// The barrier with its iterates in view (CLP keeps them protected).
class WatchedInterior : public ClpInterior {
public:
    /// Largest magnitude of the primal iterate (columns and row activities); NaN counts as
    /// infinite.
    double largestPrimal() const { return largest(solution_, numberRows_ + numberColumns_); }
    double largestDual() const { return largest(dual_, numberRows_); }
    /// Holds every dual within the limit.
    void holdDuals(double limit) {
        for (int i = 0; i < numberRows_; ++i)
            if (!(std::fabs(dual_[i]) <= limit))
                dual_[i] = std::isnan(dual_[i]) ? 0.0 : std::copysign(limit, dual_[i]);
    }

private:
    static double largest(const double* values, int count) {
        double m = 0.0;
        if (!values)
            return m;
        for (int k = 0; k < count; ++k) {
            const double v = std::fabs(values[k]);
            if (!(v <= m))
                m = std::isnan(v) ? HUGE_VAL : v;
        }
        return m;
    }
};

/// Seed of METIS's random choices in the nested dissection: the same program is ordered the same
/// way on every run.
constexpr int orderingSeed = 20240611;

/// CLP's Cholesky factorisation, except that a failed factorisation (after which CLP would end the
/// process) leaves the barrier, and that the rows can be ordered by nested dissection.
class GuardedCholesky : public ClpCholeskyBase {
public:
    explicit GuardedCholesky(bool nestedDissection) : nestedDissection_(nestedDissection) {}

    // CLP's own order() forms the pattern of A A' (preOrder) and orders it by minimum local fill;
    // the same pattern goes to METIS instead. What symbolic() needs afterwards is what CLP's
    // ordering leaves: the permutation both ways, sizeFactor_ as the pattern's size, the dropped
    // rows cleared and the pattern itself released.
    int order(ClpInterior* model) override {
        if (!nestedDissection_ || doKKT_ || model->numberRows() <= 6)
            return ClpCholeskyBase::order(model);
        model_ = model;
        if (preOrder(false, true, false) != 0)
            return -1;
        numberRowsDropped_ = 0;
        std::fill(rowsDropped_, rowsDropped_ + numberRows_, 0);
        const bool ordered = orderByNestedDissection();
        delete[] choleskyRow_;
        choleskyRow_ = nullptr;
        delete[] choleskyStart_;
        choleskyStart_ = nullptr;
        if (ordered)
            return 0;
        // METIS gave no ordering: CLP's own, from the start.
        delete[] rowsDropped_;
        rowsDropped_ = nullptr;
        return ClpCholeskyBase::order(model);
    }

    // A large program's factorisations take most of each iteration: a stop is heard before each
    // of them and before the first one's analysis, as well as at CLP's own check per iteration.
    int symbolic() override {
        if (model_ && stopAsked(*model_))
            throw Stop{};
        return ClpCholeskyBase::symbolic();
    }
    int factorize(const CoinWorkDouble* diagonal, int* rowsDropped) override {
        if (model_ && stopAsked(*model_))
            throw Stop{};
        const int dropped = ClpCholeskyBase::factorize(diagonal, rowsDropped);
        if (status_ != 0)
            throw Unwind{};
        return dropped;
    }
    ClpCholeskyBase* clone() const override { return new GuardedCholesky(*this); }

private:
    /// Orders the pattern preOrder left (the upper triangle of A A' by rows, each row's diagonal
    /// first) by METIS's nested dissection into permute_ (new position to row) and
    /// permuteInverse_. False when METIS fails.
    bool orderByNestedDissection() {
        const int n = numberRows_;
        std::vector<idx_t> start(n + 1, 0);
        for (int i = 0; i < n; ++i)
            for (CoinBigIndex k = choleskyStart_[i] + 1; k < choleskyStart_[i + 1]; ++k) {
                ++start[i + 1];
                ++start[choleskyRow_[k] + 1];
            }
        for (int i = 0; i < n; ++i)
            start[i + 1] += start[i];
        std::vector<idx_t> adjacent(std::max<idx_t>(start[n], 1));
        std::vector<idx_t> next(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i)
            for (CoinBigIndex k = choleskyStart_[i] + 1; k < choleskyStart_[i + 1]; ++k) {
                const int j = choleskyRow_[k];
                adjacent[next[i]++] = j;
                adjacent[next[j]++] = i;
            }
        idx_t options[METIS_NOPTIONS];
        METIS_SetDefaultOptions(options);
        options[METIS_OPTION_NUMBERING] = 0;
        options[METIS_OPTION_SEED] = orderingSeed;
        idx_t vertices = n;
        std::vector<idx_t> perm(n);
        std::vector<idx_t> iperm(n);
        if (METIS_NodeND(&vertices, start.data(), adjacent.data(), nullptr, options, perm.data(),
                         iperm.data()) != METIS_OK)
            return false;
        delete[] permute_;
        delete[] permuteInverse_;
        permute_ = new int[n];
        permuteInverse_ = new int[n];
        // METIS: row i of the ordered matrix is row perm[i] of the original, as permute_ is.
        std::copy(perm.begin(), perm.end(), permute_);
        std::copy(iperm.begin(), iperm.end(), permuteInverse_);
        return true;
    }

    bool nestedDissection_;
};

/// Receives the barrier's messages (and prints none) to look at its iterates: at the head of each
/// iteration, and once more within each step after the new point is made and before CLP checks
/// it.
class Watchdog : public CoinMessageHandler {
public:
    explicit Watchdog(WatchedInterior& barrier) : barrier_(barrier) {
        const ClpMessage messages;
        iteration_ = messages.message_[CLP_BARRIER_ITERATION]->externalNumber();
        diagonal_ = messages.message_[CLP_BARRIER_DIAGONAL]->externalNumber();
        // CLP's own printing stays off; its messages up to detail 3 reach print().
        setLogLevel(0);
        setLogLevel(0, 0);
        setLogLevel(messages.getClass(), 3);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool diverged() const { return diverged_; }

    int print() override {
        if (source_ != "Clp")
            return 0;
        const int number = currentMessage_.externalNumber();
        if (number == iteration_) {
            if (!(barrier_.largestPrimal() < barrierIterateLimit &&
                  barrier_.largestDual() < barrierIterateLimit))
                stop();
        } else if (number == diagonal_) {
            if (!(barrier_.largestPrimal() < lastPrimalLimit)) {
                diverged_ = true;
                throw Unwind{};
            }
            if (!(barrier_.largestDual() < barrierIterateLimit)) {
                barrier_.holdDuals(barrierIterateLimit);
                stop();
            }
        }
        return 0;
    }

private:
    /// The barrier leaves its loop at the next iteration's limit test.
    void stop() {
        diverged_ = true;
        barrier_.setMaximumIterations(0);
    }

    WatchedInterior& barrier_;
    int iteration_ = -1;
    int diagonal_ = -1;
    bool diverged_ = false;
};

static_assert(barrierIterateLimit < lastPrimalLimit && lastPrimalLimit < clpAbortLimit);

} // namespace

bool stopAsked(const ClpModel& model) {
    ClpEventHandler* handler = model.eventHandler();
    return handler && handler->event(ClpEventHandler::endOfIteration) == 5;
}

BarrierEnd runBarrier(ClpSimplex& model, int maximumIterations, FillOrdering ordering) {
    if (model.getNumRows() == 0 || model.getNumCols() == 0)
        return BarrierEnd::Unfinished;
    // The barrier's starting point has a random part: the same program starts the same way.
    CoinSeedRandom(barrierSeed);
    WatchedInterior barrier;
    barrier.borrowModel(model);
    Watchdog watchdog(barrier);
    barrier.passInMessageHandler(&watchdog);
    // The barrier asks a copy of the model's event handler at every iteration whether to stop;
    // that copy belongs to no simplex model.
    if (ClpEventHandler* handler = barrier.eventHandler())
        handler->setSimplex(nullptr);
    const bool nestedDissection =
        ordering == FillOrdering::NestedDissection ||
        (ordering == FillOrdering::Automatic && model.getNumRows() >= nestedDissectionRows);
    barrier.setCholesky(new GuardedCholesky(nestedDissection));
    barrier.scaling(0);
    if (maximumIterations > 0)
        barrier.setMaximumBarrierIterations(maximumIterations);
    else if (barrier.numberRows() + barrier.numberColumns() > 10000)
        barrier.setMaximumBarrierIterations(1000);
    bool unwound = false;
    bool stopped = false;
    try {
        barrier.primalDual();
    } catch (const Unwind&) {
        unwound = true;
    } catch (const Stop&) {
        stopped = true;
    }
    const int status = barrier.status();
    barrier.returnModel(model);
    if (stopped)
        return BarrierEnd::Stopped;
    if (unwound || watchdog.diverged())
        return BarrierEnd::Diverged;
    if (status == 5)
        return BarrierEnd::Stopped;
    return status == 0 ? BarrierEnd::Converged : BarrierEnd::Unfinished;
}

int crossOver(ClpSimplex& model) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    model.createStatus();
    const double* lower = model.getColLower();
    const double* upper = model.getColUpper();
    const double* dj = model.dualColumnSolution();
    double* x = model.primalColumnSolution();
    const double tolerance = model.primalTolerance();
    for (int i = 0; i < nRows; ++i)
        model.setRowStatus(i, ClpSimplex::superBasic);
    // The columns well inside their bounds are the basis candidates, those with a reduced cost
    // near zero first.
    std::vector<std::pair<double, int>> inside;
    for (int j = 0; j < nCols; ++j) {
        const double distance = std::min(upper[j] - x[j], x[j] - lower[j]);
        if (distance > 10.0 * tolerance) {
            inside.emplace_back(-(std::fabs(dj[j]) < 1e-5 ? 100.0 : 1.0) * distance, j);
            model.setColumnStatus(j, ClpSimplex::superBasic);
        } else if (distance > tolerance) {
            model.setColumnStatus(j, ClpSimplex::superBasic);
        } else if (x[j] <= lower[j] + tolerance) {
            model.setColumnStatus(j, ClpSimplex::atLowerBound);
            x[j] = lower[j];
        } else {
            model.setColumnStatus(j, ClpSimplex::atUpperBound);
            x[j] = upper[j];
        }
    }
    std::stable_sort(inside.begin(), inside.end());
    const int basic = std::min(nRows, static_cast<int>(inside.size()));
    for (int k = 0; k < basic; ++k)
        model.setColumnStatus(inside[k].second, ClpSimplex::basic);
    const int perturbation = model.perturbation();
    model.setPerturbation(100);
    // A values pass with the objective made small pushes the superbasic columns to bounds or into
    // the basis while staying near the point; the primal simplex then finishes.
    const double objectiveScale = model.objectiveScale();
    model.setObjectiveScale(1e-3);
    model.primal(2);
    model.setObjectiveScale(objectiveScale);
    if (model.status() != 5)
        model.primal(1);
    model.setPerturbation(perturbation);
    return model.status();
}

} // namespace mpl::detail
