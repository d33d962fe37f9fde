#include "mpl/clp/Barrier.h"

#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/SupernodalLdl.h"

#include <ClpCholeskyBase.hpp>
#include <ClpEventHandler.hpp>
#include <ClpInterior.hpp>
#include <ClpMatrixBase.hpp>
#include <ClpMessage.hpp>
#include <CoinHelperFunctions.hpp>
#include <CoinMessageHandler.hpp>

#include <metis.h>
#include <sched.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <thread>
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

/// Rows of the normal equations that one thread forms at a time.
constexpr int assemblyRows = 128;

/// CLP's Cholesky factorisation, except that a failed factorisation (after which CLP would end the
/// process) leaves the barrier, that the rows can be ordered by nested dissection, and that large
/// programs can be factorised by the supernodal factorisation on several threads.
class GuardedCholesky : public ClpCholeskyBase {
public:
    /// team: the threads of the supernodal factorisations, kept by the barrier's run.
    GuardedCholesky(bool nestedDissection, const BarrierFactorisation& factorisation,
                    SupernodalLdl::Team& team)
        : nestedDissection_(nestedDissection), factorisation_(factorisation), team_(&team) {}

    using ClpCholeskyBase::solve;

    // CLP's own order() forms the pattern of A A' (preOrder) and orders it by minimum local fill;
    // the same pattern goes to METIS instead. What symbolic() needs afterwards is what CLP's
    // ordering leaves: the permutation both ways, sizeFactor_ as the pattern's size, the dropped
    // rows cleared and the pattern itself released. The supernodal factorisation keeps the
    // pattern for its own analysis.
    int order(ClpInterior* model) override {
        const int rows = model->numberRows();
        const bool dense =
            rows >= factorisation_.denseRows &&
            static_cast<double>(model->numberColumns()) >= denseColumnsPerRow * static_cast<double>(rows);
        supernodal_ = !doKKT_ && rows > 6 && (rows >= factorisation_.supernodalRows || dense);
        if (!(nestedDissection_ || supernodal_) || doKKT_ || model->numberRows() <= 6)
            return ClpCholeskyBase::order(model);
        model_ = model;
        if (preOrder(false, true, false) != 0)
            return -1;
        numberRowsDropped_ = 0;
        std::fill(rowsDropped_, rowsDropped_ + numberRows_, 0);
        keepPattern();
        const bool ordered = orderByNestedDissection();
        if (!(ordered && supernodal_)) {
            std::vector<std::int64_t>().swap(patternStart_);
            std::vector<int>().swap(patternRow_);
        }
        delete[] choleskyRow_;
        choleskyRow_ = nullptr;
        delete[] choleskyStart_;
        choleskyStart_ = nullptr;
        if (ordered)
            return 0;
        // METIS gave no ordering: CLP's own, from the start.
        supernodal_ = false;
        delete[] rowsDropped_;
        rowsDropped_ = nullptr;
        return ClpCholeskyBase::order(model);
    }

    // A large program's factorisations take most of each iteration: a stop is heard before each
    // of them and before the first one's analysis, as well as at CLP's own check per iteration.
    int symbolic() override {
        if (model_ && stopAsked(*model_))
            throw Stop{};
        if (!supernodal_)
            return ClpCholeskyBase::symbolic();
        ldl_.analyse(numberRows_, patternStart_, patternRow_,
                     std::vector<int>(permute_, permute_ + numberRows_));
        offDiagonal_.assign(patternRow_.size(), 0.0);
        diagonalTerms_.assign(numberRows_, 0.0);
        leftOut_.assign(numberRows_, 0);
        sizeFactor_ = static_cast<int>(std::min<std::int64_t>(ldl_.factorEntries(), INT_MAX));
        return 0;
    }

    int factorize(const CoinWorkDouble* diagonal, int* rowsDropped) override {
        if (model_ && stopAsked(*model_))
            throw Stop{};
        if (supernodal_)
            return factorizeSupernodal(diagonal, rowsDropped);
        const int dropped = ClpCholeskyBase::factorize(diagonal, rowsDropped);
        if (status_ != 0)
            throw Unwind{};
        return dropped;
    }

    void solve(CoinWorkDouble* region) override {
        if (!supernodal_) {
            ClpCholeskyBase::solve(region);
            return;
        }
        solveRegion_.assign(region, region + numberRows_);
        if (numberRows_ >= parallelSolveRows)
            ldl_.solve(solveRegion_.data(), *team_);
        else
            ldl_.solve(solveRegion_.data());
        std::copy(solveRegion_.begin(), solveRegion_.end(), region);
    }

    ClpCholeskyBase* clone() const override { return new GuardedCholesky(*this); }

private:
    /// Orders the pattern keepPattern kept (the upper triangle of A A' by rows) by METIS's nested
    /// dissection into permute_ (new position to row) and permuteInverse_. False when METIS fails.
    bool orderByNestedDissection() {
        const int n = numberRows_;
        const std::vector<int> perm = nestedDissectionOrder(n, patternStart_, patternRow_);
        if (perm.empty())
            return false;
        delete[] permute_;
        delete[] permuteInverse_;
        permute_ = new int[n];
        permuteInverse_ = new int[n];
        // Row i of the ordered matrix is row perm[i] of the original, as permute_ is.
        for (int i = 0; i < n; ++i) {
            permute_[i] = perm[i];
            permuteInverse_[perm[i]] = i;
        }
        return true;
    }

    /// Keeps the pattern preOrder left without the diagonal: for each row, the rows after it
    /// that share a column with it.
    void keepPattern() {
        patternStart_.assign(numberRows_ + 1, 0);
        patternRow_.clear();
        for (int i = 0; i < numberRows_; ++i) {
            patternRow_.insert(patternRow_.end(), choleskyRow_ + choleskyStart_[i] + 1,
                               choleskyRow_ + choleskyStart_[i + 1]);
            patternStart_[i + 1] = static_cast<std::int64_t>(patternRow_.size());
        }
    }

    /// The supernodal factorisation, with CLP's handling of the equations around it: A D A' is
    /// formed with the slacks' diagonal, the barrier's delta squared and its perturbation on the
    /// diagonal; a row of no terms gets a unit diagonal; a row whose diagonal is tiny against the
    /// largest term is counted as dropped (and still factorised, as CLP's own does); a pivot below
    /// CLP's drop value is left out. The rows left out are listed in rowsDropped and the answer is
    /// what CLP's own factorisation answers.
    int factorizeSupernodal(const CoinWorkDouble* diagonal, int* rowsDropped) {
        const ClpMatrixBase* matrix = model_->clpMatrix();
        const CoinBigIndex* columnStart = matrix->getVectorStarts();
        const int* columnLength = matrix->getVectorLengths();
        const int* row = matrix->getIndices();
        const double* element = matrix->getElements();
        const CoinBigIndex* rowStart = rowCopy_->getVectorStarts();
        const int* rowLength = rowCopy_->getVectorLengths();
        const int* column = rowCopy_->getIndices();
        const double* elementByRow = rowCopy_->getElements();
        const CoinWorkDouble* diagonalSlack = diagonal + matrix->getNumCols();
        CoinWorkDouble perturbation = model_->diagonalPerturbation() * model_->diagonalNorm();
        if (perturbation > 1.0)
            perturbation = 1.0;
        CoinWorkDouble delta2 = model_->delta();
        delta2 *= delta2;
        const int n = numberRows_;
        // A row of no terms is in no other row's terms.
        for (int i = 0; i < n; ++i)
            if (!rowLength[i])
                rowsDropped_[i] = 1;
        // Each row's terms depend on that row alone: the team forms them in slices of rows, each
        // thread summing in a work row of its own, every term by the same operations in the same
        // order as one thread would; the largest term of each slice is kept apart, and the
        // largest of those is the same whatever the order.
        const int slices = (n + assemblyRows - 1) / assemblyRows;
        sliceLargest_.assign(slices, 1e-20);
        works_.resize(team_->size());
        for (std::vector<CoinWorkDouble>& work : works_)
            work.assign(n, 0.0);
        team_->run(slices, [&](int slice, int thread) {
            CoinWorkDouble* work = works_[thread].data();
            double largest = 1e-20;
            const int last = std::min(n, (slice + 1) * assemblyRows);
            for (int i = slice * assemblyRows; i < last; ++i) {
                const std::int64_t begin = patternStart_[i];
                const std::int64_t end = patternStart_[i + 1];
                if (rowsDropped_[i]) {
                    diagonalTerms_[i] = 1.0;
                    std::fill(offDiagonal_.begin() + begin, offDiagonal_.begin() + end, 0.0);
                    continue;
                }
                work[i] = diagonalSlack[i] + delta2;
                for (CoinBigIndex k = rowStart[i]; k < rowStart[i] + rowLength[i]; ++k) {
                    const int j = column[k];
                    const CoinWorkDouble multiplier = diagonal[j] * elementByRow[k];
                    for (CoinBigIndex e = columnStart[j]; e < columnStart[j] + columnLength[j]; ++e) {
                        const int r = row[e];
                        if (r >= i && !rowsDropped_[r])
                            work[r] += element[e] * multiplier;
                    }
                }
                diagonalTerms_[i] = work[i];
                largest = std::max(largest, std::fabs(diagonalTerms_[i]));
                work[i] = 0.0;
                for (std::int64_t e = begin; e < end; ++e) {
                    const int r = patternRow_[e];
                    offDiagonal_[e] = work[r];
                    largest = std::max(largest, std::fabs(offDiagonal_[e]));
                    work[r] = 0.0;
                }
            }
            sliceLargest_[slice] = largest;
        });
        double largest = 1e-20;
        for (const double l : sliceLargest_)
            largest = std::max(largest, l);
        // CLP's thresholds: a diagonal at or below largest * 1e-20 is counted as dropped, and a
        // pivot below the drop value is left out.
        largest *= 1e-20;
        const double dropValue = std::max(1e-20, std::min(largest, CHOL_SMALL_VALUE));
        int newDropped = 0;
        for (int i = 0; i < n; ++i) {
            rowsDropped[i] = rowsDropped_[i];
            if (rowsDropped_[i])
                continue;
            if (!(diagonalTerms_[i] > largest)) {
                rowsDropped[i] = 2;
                ++newDropped;
            }
            diagonalTerms_[i] += perturbation;
        }
        const SupernodalLdl::Pivots pivots =
            ldl_.factorize(diagonalTerms_.data(), offDiagonal_.data(), dropValue, leftOut_.data(), *team_);
        for (int i = 0; i < n; ++i)
            if (leftOut_[i])
                rowsDropped[i] = 2;
        newDropped += pivots.dropped;
        choleskyCondition_ = pivots.dropped == n ? 0.0 : pivots.largest / pivots.smallest;
        // As CLP's own: while the barrier is young (always, under our iteration limits) each
        // factorisation starts afresh, the rows left out this time listed and none kept out.
        if (model_->numberIterations() < 2000) {
            if (newDropped || numberRowsDropped_) {
                newDropped = 0;
                for (int i = 0; i < n; ++i) {
                    const int dropped = rowsDropped[i];
                    rowsDropped_[i] = 0;
                    if (dropped == 2)
                        rowsDropped[newDropped++] = i;
                }
                numberRowsDropped_ = newDropped;
                newDropped = -(2 + newDropped);
            }
        } else if (newDropped) {
            newDropped = 0;
            for (int i = 0; i < n; ++i) {
                const int dropped = rowsDropped[i];
                rowsDropped_[i] = static_cast<char>(dropped);
                if (dropped == 2) {
                    rowsDropped[newDropped++] = i;
                    rowsDropped_[i] = 1;
                }
            }
            numberRowsDropped_ += newDropped;
        }
        status_ = 0;
        return newDropped;
    }

    bool nestedDissection_;
    BarrierFactorisation factorisation_;
    SupernodalLdl::Team* team_;
    bool supernodal_ = false;
    SupernodalLdl ldl_;
    std::vector<std::int64_t> patternStart_;
    std::vector<int> patternRow_;
    std::vector<double> offDiagonal_;
    std::vector<double> diagonalTerms_;
    std::vector<char> leftOut_;
    std::vector<std::vector<CoinWorkDouble>> works_; ///< a work row for each thread of the team
    std::vector<double> sliceLargest_;
    std::vector<double> solveRegion_;
};

/// Receives the barrier's messages (and prints none) to look at its iterates: at the head of each
/// iteration, and once more within each step after the new point is made and before CLP checks
/// it.
class Watchdog : public CoinMessageHandler {
public:
    Watchdog(WatchedInterior& barrier, int stallIterations)
        : barrier_(barrier), stallIterations_(stallIterations) {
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
    /// The run was stopped for want of progress (its gap did not halve in stallIterations_).
    bool stalled() const { return stalled_; }

    int print() override {
        if (source_ != "Clp")
            return 0;
        const int number = currentMessage_.externalNumber();
        if (number == iteration_) {
            if (!(barrier_.largestPrimal() < barrierIterateLimit &&
                  barrier_.largestDual() < barrierIterateLimit))
                stop();
            else
                watchProgress();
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

    /// Keeps the least gap seen by each iteration, and ends the run (unfinished, not diverged)
    /// when the least gap is not half what it was stallIterations_ iterations before and the gap
    /// stands near it (never when stallIterations_ is 0).
    void watchProgress() {
        const double gap = static_cast<double>(barrier_.complementarityGap());
        double least = leastGaps_.empty() ? HUGE_VAL : leastGaps_.back();
        if (std::isfinite(gap) && gap >= 0.0)
            least = std::min(least, gap);
        leastGaps_.push_back(least);
        const std::size_t n = leastGaps_.size();
        // A gap that grows is left to the watch on the iterates: such runs end diverged.
        if (stallIterations_ > 0 && n > static_cast<std::size_t>(stallIterations_) && gap <= 2.0 * least &&
            !(least < 0.5 * leastGaps_[n - 1 - stallIterations_])) {
            stalled_ = true;
            barrier_.setMaximumIterations(0);
        }
    }

    WatchedInterior& barrier_;
    int stallIterations_ = 0;
    int iteration_ = -1;
    int diagonal_ = -1;
    bool diverged_ = false;
    bool stalled_ = false;
    std::vector<double> leastGaps_;
};

static_assert(barrierIterateLimit < lastPrimalLimit && lastPrimalLimit < clpAbortLimit);

} // namespace

int coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::vector<int> nestedDissectionOrder(int n, const std::vector<std::int64_t>& patternStart,
                                       const std::vector<int>& patternRow) {
    if (n <= 0)
        return {};
    std::vector<idx_t> start(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        for (std::int64_t k = patternStart[i]; k < patternStart[i + 1]; ++k) {
            ++start[i + 1];
            ++start[patternRow[k] + 1];
        }
    for (int i = 0; i < n; ++i)
        start[i + 1] += start[i];
    std::vector<idx_t> adjacent(std::max<idx_t>(start[n], 1));
    std::vector<idx_t> next(start.begin(), start.end() - 1);
    for (int i = 0; i < n; ++i)
        for (std::int64_t k = patternStart[i]; k < patternStart[i + 1]; ++k) {
            const int j = patternRow[k];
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
    if (METIS_NodeND(&vertices, start.data(), adjacent.data(), nullptr, options, perm.data(), iperm.data()) !=
        METIS_OK)
        return {};
    return std::vector<int>(perm.begin(), perm.end());
}

bool stopAsked(const ClpModel& model) {
    ClpEventHandler* handler = model.eventHandler();
    return handler && handler->event(ClpEventHandler::endOfIteration) == 5;
}

BarrierEnd runBarrier(ClpSimplex& model, int maximumIterations, FillOrdering ordering,
                      const BarrierFactorisation& factorisation, double regularisation, int stallIterations) {
    if (model.getNumRows() == 0 || model.getNumCols() == 0)
        return BarrierEnd::Unfinished;
    // The barrier's starting point has a random part: the same program starts the same way.
    CoinSeedRandom(barrierSeed);
    // One team of threads for all the run's factorisations (it outlives the barrier, which owns
    // the factorisation): starting and joining threads for each of them took 1.5-2% of a Fine
    // footing's processor time on 4 to 8 cores, and more on more cores.
    SupernodalLdl::Team team(factorisation.threads > 0 ? factorisation.threads : coresAvailable());
    WatchedInterior barrier;
    barrier.borrowModel(model);
    Watchdog watchdog(barrier, stallIterations);
    barrier.passInMessageHandler(&watchdog);
    // The barrier asks a copy of the model's event handler at every iteration whether to stop;
    // that copy belongs to no simplex model.
    if (ClpEventHandler* handler = barrier.eventHandler())
        handler->setSimplex(nullptr);
    const bool nestedDissection =
        ordering == FillOrdering::NestedDissection ||
        (ordering == FillOrdering::Automatic && model.getNumRows() >= nestedDissectionRows);
    barrier.setCholesky(new GuardedCholesky(nestedDissection, factorisation, team));
    barrier.scaling(0);
    if (regularisation > 0.0) {
        barrier.setGamma(regularisation);
        barrier.setDelta(regularisation);
    }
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

int crossOver(ClpSimplex& model, BasisCompletion completion) {
    limitSimplex(model);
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
    if (completion == BasisCompletion::PricedColumns && static_cast<int>(inside.size()) < nRows) {
        // CLP's factorisation puts a slack back for each column that leaves the basis singular.
        std::vector<std::pair<double, int>> priced;
        for (int j = 0; j < nCols; ++j) {
            const ClpSimplex::Status status = model.getColumnStatus(j);
            if (status == ClpSimplex::atLowerBound || status == ClpSimplex::atUpperBound)
                priced.emplace_back(std::fabs(dj[j]), j);
        }
        std::stable_sort(priced.begin(), priced.end());
        for (const auto& [price, j] : priced)
            inside.emplace_back(0.0, j);
    }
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
