#include "mpl/clp/ReducedSolve.h"

#include "mpl/WorkTeam.h"
#include "mpl/clp/Barrier.h"
#include "mpl/clp/Polish.h"
#include "mpl/clp/SiftedSolve.h"
#include "mpl/clp/WarmInterior.h"

#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace mpl::detail {

namespace {

/// A sparse accumulator over the reduced rows: sums the terms of one column and drops the sums
/// that cancel to rounding noise.
class Accumulator {
public:
    explicit Accumulator(int rows) : sum_(rows, 0.0), size_(rows, 0.0) {}
    void add(int row, double term) {
        if (size_[row] == 0.0)
            touched_.push_back(row);
        sum_[row] += term;
        size_[row] = std::max(size_[row], std::fabs(term));
    }
    /// Appends the column's elements in row order and clears the accumulator.
    void flush(std::vector<int>& index, std::vector<double>& value) {
        std::sort(touched_.begin(), touched_.end());
        for (int row : touched_) {
            if (std::fabs(sum_[row]) > 1e-13 * size_[row]) {
                index.push_back(row);
                value.push_back(sum_[row]);
            }
            sum_[row] = 0.0;
            size_[row] = 0.0;
        }
        touched_.clear();
    }

private:
    std::vector<double> sum_;
    std::vector<double> size_;
    std::vector<int> touched_;
};

} // namespace

bool leftOutAsFree(const ClpSimplex& model, int i) {
    if (!(model.getRowLower()[i] <= -1e30 && model.getRowUpper()[i] >= 1e30))
        return false;
    return !model.statusExists() || model.getRowStatus(i) == ClpSimplex::basic;
}

Elimination findElimination(const ClpSimplex& model, bool chained) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    Elimination e;
    e.chained = chained;
    e.definingRow.assign(nCols, -1);
    e.definedColumn.assign(nRows, -1);
    e.pivot.assign(nRows, 0.0);
    e.leftOut.assign(nRows, 0);
    if (!model.matrix() || nRows == 0 || nCols == 0)
        return e;
    for (int i = 0; i < nRows; ++i)
        if (leftOutAsFree(model, i)) {
            e.leftOut[i] = 1;
            ++e.leftOutCount;
        }
    const Columns a(model);
    // Per row: how many free columns it holds that no row has defined yet, and the exclusive or
    // of their indices (the column itself when one is left).
    std::vector<int> freeCount(nRows, 0);
    std::vector<int> freeColumns(nRows, 0);
    std::vector<double> largest(nRows, 0.0);
    std::vector<char> free(nCols, 0);
    for (int j = 0; j < nCols; ++j) {
        free[j] = isFree(model, j);
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
            const int i = a.index[k];
            const double v = a.value[k];
            if (v == 0.0)
                continue;
            largest[i] = std::max(largest[i], std::fabs(v));
            if (free[j]) {
                // A column met twice in one row (never in a well-formed matrix) counts twice and
                // keeps the row out.
                ++freeCount[i];
                freeColumns[i] ^= j;
            }
        }
    }
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    std::vector<int> queue;
    for (int i = 0; i < nRows; ++i)
        if (freeCount[i] == 1 && rl[i] == 0.0 && ru[i] == 0.0)
            queue.push_back(i);
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int i = queue[next];
        if (freeCount[i] != 1)
            continue; // its column went with an earlier row
        const int j = freeColumns[i];
        double pivot = 0.0;
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
            if (a.index[k] == i)
                pivot += a.value[k];
        if (std::fabs(pivot) < 1e-3 * largest[i])
            continue;
        e.definingRow[j] = i;
        e.definedColumn[i] = j;
        e.pivot[i] = pivot;
        e.order.push_back(i);
        ++e.count;
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
            const int q = a.index[k];
            if (a.value[k] == 0.0)
                continue;
            --freeCount[q];
            freeColumns[q] ^= j;
            if (chained && q != i && freeCount[q] == 1 && rl[q] == 0.0 && ru[q] == 0.0)
                queue.push_back(q);
        }
    }
    return e;
}

namespace {

/// The terms that a column's coefficients in defining rows pass on: each such row's sum, taken
/// in the order the rows were found, moves onto the column it defines and from there onto that
/// column's other rows (kept ones, or defining rows found later).
///
/// A column's terms pass through about 90 defining rows on a Coarse footing, each visit reading
/// the defined column's elements: what a visit needs (the pivot, the defined column's cost and
/// its other elements, each with the rank of its defining row or the kept row it falls in) is laid
/// out once per build in the order of the ranks (Layout, read by every worker), and the sums are
/// held by rank, each worker its own.
class Substitution {
public:
    class Layout {
    public:
        Layout(const ClpSimplex& model, const Elimination& e) : e_(e) {
            const int nRows = model.getNumRows();
            const Columns a(model);
            const double* c = model.getObjCoefficients();
            const std::size_t n = e.order.size();
            rank_.assign(nRows, -1);
            for (std::size_t r = 0; r < n; ++r)
                rank_[e.order[r]] = static_cast<int>(r);
            pivot_.resize(n);
            cost_.resize(n);
            first_.resize(n + 1);
            first_[0] = 0;
            for (std::size_t r = 0; r < n; ++r) {
                const int i = e.order[r];
                const int v = e.definedColumn[i];
                pivot_[r] = e.pivot[i];
                cost_[r] = c[v];
                for (CoinBigIndex q = a.begin(v); q < a.end(v); ++q) {
                    const int row = a.index[q];
                    if (row == i || a.value[q] == 0.0)
                        continue;
                    // A later defining row by its rank, a row that stays as -1 - row.
                    target_.push_back(rank_[row] >= 0 ? rank_[row] : -1 - row);
                    coefficient_.push_back(a.value[q]);
                }
                first_[r + 1] = target_.size();
            }
        }
        /// The rank of row i among the defining rows; -1 for a row that stays.
        int rankOf(int i) const { return rank_[i]; }
        std::size_t ranks() const { return pivot_.size(); }

    private:
        friend class Substitution;
        const Elimination& e_;
        std::vector<int> rank_;
        /// Per rank: the pivot, the defined column's cost and where its other elements begin.
        std::vector<double> pivot_;
        std::vector<double> cost_;
        std::vector<std::size_t> first_;
        std::vector<int> target_;
        std::vector<double> coefficient_;
    };

    explicit Substitution(const Layout& layout) : layout_(layout) {
        const std::size_t n = layout.ranks();
        sum_.assign(n, 0.0);
        size_.assign(n, 0.0);
        pending_.assign((n + 63) / 64, 0);
        next_ = pending_.size();
    }
    /// Adds a term in the defining row of rank r.
    void add(int r, double term) {
        const auto k = static_cast<std::size_t>(r);
        pending_[k / 64] |= std::uint64_t{1} << (k % 64);
        next_ = std::min(next_, k / 64);
        sum_[k] += term;
        size_[k] = std::max(size_[k], std::fabs(term));
    }
    /// Passes every pending sum on; keep(row, term) takes the terms in rows that stay. Returns
    /// the cost passed on.
    /// passed, when given, receives each defining row whose sum was taken, in that order.
    template <class Keep> double passOn(Keep&& keep, std::vector<int>* passed = nullptr) {
        const Layout& l = layout_;
        double cost = 0.0;
        for (int rank; (rank = takeLowest()) >= 0;) {
            const auto r = static_cast<std::size_t>(rank);
            if (passed)
                passed->push_back(l.e_.order[r]);
            const double total = sum_[r];
            const double size = size_[r];
            sum_[r] = 0.0;
            size_[r] = 0.0;
            if (std::fabs(total) <= 1e-13 * size)
                continue;
            // Row i defines v = −Σ a_ij x_j / pivot: v's coefficients move onto the column.
            const double share = -total / l.pivot_[r];
            cost += share * l.cost_[r];
            for (std::size_t q = l.first_[r]; q < l.first_[r + 1]; ++q) {
                const int target = l.target_[q];
                if (target >= 0)
                    add(target, share * l.coefficient_[q]);
                else
                    keep(-1 - target, share * l.coefficient_[q]);
            }
        }
        return cost;
    }

private:
    /// The lowest rank with a sum, taken off the pending set; -1 when there is none.
    int takeLowest() {
        for (; next_ < pending_.size(); ++next_)
            if (const std::uint64_t word = pending_[next_]) {
                const int bit = std::countr_zero(word);
                pending_[next_] = word & (word - 1);
                return static_cast<int>(next_ * 64) + bit;
            }
        return -1;
    }

    const Layout& layout_;
    std::vector<double> sum_;
    std::vector<double> size_;
    /// The ranks with a sum, one bit each, and the first word that can hold one. A sum passed
    /// on from a row reaches only rows found after it, so the ranks are taken in increasing order
    /// without a heap.
    std::vector<std::uint64_t> pending_;
    std::size_t next_ = 0;
};

} // namespace

namespace {

/// Whether two runs of doubles hold the same bits.
bool sameBits(const double* a, const double* b, std::size_t n) {
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

/// The workers a loop over `items` takes on the team, with at least `perWorker` items each (the
/// calling thread alone without a team): with fewer, the wake of a helper costs about what its
/// share saves.
int workersFor(const WorkTeam* team, int items, int perWorker) {
    return team ? std::clamp(items / perWorker, 1, team->workers()) : 1;
}

/// Which columns of the last build (k) hold for the model and elimination given: per model
/// column, 1 when its reduced column can be taken over as it stands (ReducedColumns).
std::vector<char> stillHolding(const ReducedColumns& k, const ClpSimplex& model, const Elimination& e,
                               WorkTeam* team) {
    std::vector<char> holds(model.getNumCols(), 0);
    if (k.columns == 0 || k.chained != e.chained || model.getNumRows() < k.rows ||
        model.getNumCols() < k.columns)
        return holds;
    const Columns a(model);
    const double* c = model.getObjCoefficients();
    // The columns are compared, and later judged, in runs shared among the team's workers.
    constexpr int run = 512;
    const int workers = workersFor(team, k.columns, 2 * run);
    std::vector<char> same(k.columns, 0);
    forChunks(team, k.columns, run, workers, [&](int, int begin, int end) {
        for (int j = begin; j < end; ++j) {
            const CoinBigIndex first = k.start[j];
            const auto n = static_cast<std::size_t>(k.start[j + 1] - first);
            same[j] = static_cast<std::size_t>(a.lengths[j]) == n && sameBits(c + j, k.cost.data() + j, 1) &&
                      std::equal(a.index + a.begin(j), a.index + a.end(j), k.index.begin() + first) &&
                      sameBits(a.value + a.begin(j), k.value.data() + first, n);
        }
    });
    // A row holds when it is eliminated, pivoted and left out as it was, and the column it
    // defines is as it was.
    std::vector<char> rowHolds(k.rows, 0);
    for (int i = 0; i < k.rows; ++i) {
        const int v = e.definedColumn[i];
        rowHolds[i] = v == k.definedColumn[i] && e.leftOut[i] == k.leftOut[i] &&
                      sameBits(&e.pivot[i], &k.pivot[i], 1) && (v < 0 || same[v]);
    }
    // Per row: its rank among the defining rows when it holds, -2 when it does not (a row a sum
    // passed through was a defining row, so one that holds has a rank).
    std::vector<int> heldRank(k.rows, -2);
    for (std::size_t r = 0; r < e.order.size(); ++r)
        if (const int i = e.order[r]; i < k.rows && rowHolds[i])
            heldRank[i] = static_cast<int>(r);
    forChunks(team, k.columns, run, workers, [&](int, int begin, int end) {
        for (int j = begin; j < end; ++j) {
            // A column defined then had no reduced column.
            if (!same[j] || e.definingRow[j] >= 0 || k.definingRow[j] >= 0)
                continue;
            bool ok = true;
            // The sums went on in the order their rows were found, which must stand among them.
            int last = -1;
            for (CoinBigIndex q = k.passedStart[j]; ok && q < k.passedStart[j + 1]; ++q) {
                const int rank = heldRank[k.passed[q]];
                ok = rank > last;
                last = rank;
            }
            for (CoinBigIndex q = k.metStart[j]; ok && q < k.metStart[j + 1]; ++q)
                ok = rowHolds[k.met[q]];
            holds[j] = ok;
        }
    });
    return holds;
}

/// What a run of the columns worked out anew yields, column after column: each one's elements
/// over the reduced rows, its cost and, for the next build, the defining rows it passed sums
/// through and the rows it met (ReducedColumns).
struct ColumnShare {
    /// The columns of a run.
    static constexpr int columns = 64;
    std::vector<int> index;
    std::vector<double> value;
    std::vector<std::size_t> end;
    std::vector<double> cost;
    std::vector<int> passed;
    std::vector<std::size_t> passedEnd;
    std::vector<int> met;
    std::vector<std::size_t> metEnd;
    /// Where column k of the run begins in a list with these ends.
    static std::size_t begin(const std::vector<std::size_t>& ends, std::size_t k) {
        return k == 0 ? 0 : ends[k - 1];
    }
    /// Column k's length in a list with these ends.
    static CoinBigIndex length(const std::vector<std::size_t>& ends, std::size_t k) {
        return static_cast<CoinBigIndex>(ends[k] - begin(ends, k));
    }
};

/// Columns worked out anew per worker of the team at least.
constexpr int workedColumnsPerWorker = 128;

/// Works out the reduced columns `worked` (positions in reduced.column) in runs of
/// ColumnShare::columns, on the team's helpers too when there are enough of them. Each column is
/// worked alone from the same data, in the same order of terms, whichever worker takes it.
std::vector<ColumnShare> workColumns(const ClpSimplex& model, const Substitution::Layout& layout,
                                     const ReducedProgram& reduced, const std::vector<int>& reducedRow,
                                     const std::vector<int>& worked, bool record, WorkTeam* team) {
    const int n = static_cast<int>(worked.size());
    const int runs = (n + ColumnShare::columns - 1) / ColumnShare::columns;
    std::vector<ColumnShare> shares(static_cast<std::size_t>(runs));
    const int workers = workersFor(team, n, workedColumnsPerWorker);
    const Columns a(model);
    const double* c = model.getObjCoefficients();
    const int rows = static_cast<int>(reduced.row.size());
    const int nRows = model.getNumRows();
    const double elementsPerColumn =
        static_cast<double>(model.getNumElements()) / std::max(1, model.getNumCols());
    // Per worker: the sums by rank and by reduced row, and the column that last met each row.
    struct Scratch {
        Scratch(const Substitution::Layout& layout, int rows, int metRows)
            : substitution(layout), column(rows), metBy(metRows, -1) {}
        Substitution substitution;
        Accumulator column;
        std::vector<int> metBy;
    };
    std::vector<std::unique_ptr<Scratch>> scratch(static_cast<std::size_t>(workers));
    forChunks(team, n, ColumnShare::columns, workers, [&](int worker, int begin, int end) {
        std::unique_ptr<Scratch>& own = scratch[static_cast<std::size_t>(worker)];
        if (!own)
            own = std::make_unique<Scratch>(layout, rows, record ? nRows : 0);
        Scratch& s = *own;
        ColumnShare& out = shares[static_cast<std::size_t>(begin / ColumnShare::columns)];
        const auto count = static_cast<std::size_t>(end - begin);
        out.end.reserve(count);
        out.cost.reserve(count);
        out.index.reserve(static_cast<std::size_t>(elementsPerColumn * static_cast<double>(count) * 1.5) +
                          16);
        out.value.reserve(out.index.capacity());
        if (record) {
            out.passedEnd.reserve(count);
            out.metEnd.reserve(count);
        }
        int current = -1;
        // A term in a row left out as free goes with it.
        const auto keep = [&](int i, double term) {
            if (record && s.metBy[i] != current) {
                s.metBy[i] = current;
                out.met.push_back(i);
            }
            if (reducedRow[i] >= 0)
                s.column.add(reducedRow[i], term);
        };
        for (int q = begin; q < end; ++q) {
            const int j = reduced.column[worked[q]];
            current = j;
            for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
                const int i = a.index[k];
                const double aij = a.value[k];
                if (aij == 0.0)
                    continue;
                if (const int rank = layout.rankOf(i); rank >= 0)
                    s.substitution.add(rank, aij);
                else
                    keep(i, aij);
            }
            out.cost.push_back(c[j] + s.substitution.passOn(keep, record ? &out.passed : nullptr));
            s.column.flush(out.index, out.value);
            out.end.push_back(out.index.size());
            if (record) {
                out.passedEnd.push_back(out.passed.size());
                out.metEnd.push_back(out.met.size());
            }
        }
    });
    return shares;
}

} // namespace

void buildReduced(const ClpSimplex& model, const Elimination& e, ReducedProgram& reduced,
                  ReducedColumns* kept, WorkTeam* team) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    const Columns a(model);
    std::vector<int> reducedRow(nRows, -1);
    reduced.row.clear();
    reduced.column.clear();
    reduced.row.reserve(nRows);
    reduced.column.reserve(nCols);
    for (int i = 0; i < nRows; ++i)
        if (e.definedColumn[i] < 0 && !e.leftOut[i]) {
            reducedRow[i] = static_cast<int>(reduced.row.size());
            reduced.row.push_back(i);
        }
    for (int j = 0; j < nCols; ++j)
        if (e.definingRow[j] < 0)
            reduced.column.push_back(j);
    const int rows = static_cast<int>(reduced.row.size());
    const int cols = static_cast<int>(reduced.column.size());

    const double* c = model.getObjCoefficients();
    std::vector<double> lower(cols), upper(cols), objective(cols);
    const Substitution::Layout layout(model, e);
    // What this build keeps for the next one, and which columns of the last it takes over.
    const std::vector<char> holds = kept ? stillHolding(*kept, model, e, team) : std::vector<char>();
    std::vector<int> worked;
    worked.reserve(cols);
    for (int jr = 0; jr < cols; ++jr)
        if (!kept || !holds[reduced.column[jr]])
            worked.push_back(jr);
    const std::vector<ColumnShare> shares =
        workColumns(model, layout, reduced, reducedRow, worked, kept != nullptr, team);
    // Where each column's records go: the reduced program's columns in their order and, with
    // kept, every model column's (empty ones for defined columns), counted first and then filled
    // in place, shared among the team's workers like the columns themselves.
    ReducedColumns next;
    next.chained = e.chained;
    std::vector<int> ordinal(cols, -1);
    std::vector<CoinBigIndex> starts(cols + 1, 0);
    if (kept) {
        next.reducedStart.assign(nCols + 1, 0);
        next.reducedCost.assign(nCols, 0.0);
        next.passedStart.assign(nCols + 1, 0);
        next.metStart.assign(nCols + 1, 0);
    }
    for (int jr = 0, w = 0; jr < cols; ++jr) {
        const int j = reduced.column[jr];
        CoinBigIndex length = 0, passedLength = 0, metLength = 0;
        if (kept && holds[j]) {
            length = kept->reducedStart[j + 1] - kept->reducedStart[j];
            passedLength = kept->passedStart[j + 1] - kept->passedStart[j];
            metLength = kept->metStart[j + 1] - kept->metStart[j];
            ++next.reused;
        } else {
            ordinal[jr] = w;
            const ColumnShare& share = shares[w / ColumnShare::columns];
            const std::size_t k = w % ColumnShare::columns;
            ++w;
            length = ColumnShare::length(share.end, k);
            if (kept) {
                passedLength = ColumnShare::length(share.passedEnd, k);
                metLength = ColumnShare::length(share.metEnd, k);
            }
        }
        starts[jr + 1] = starts[jr] + length;
        if (kept) {
            next.reducedStart[j + 1] = length;
            next.passedStart[j + 1] = passedLength;
            next.metStart[j + 1] = metLength;
        }
    }
    if (kept)
        for (int j = 0; j < nCols; ++j) {
            next.reducedStart[j + 1] += next.reducedStart[j];
            next.passedStart[j + 1] += next.passedStart[j];
            next.metStart[j + 1] += next.metStart[j];
        }
    std::vector<int> index(static_cast<std::size_t>(starts[cols]));
    std::vector<double> value(index.size());
    if (kept) {
        next.reducedRow.resize(static_cast<std::size_t>(next.reducedStart[nCols]));
        next.reducedValue.resize(next.reducedRow.size());
        next.passed.resize(static_cast<std::size_t>(next.passedStart[nCols]));
        next.met.resize(static_cast<std::size_t>(next.metStart[nCols]));
    }
    constexpr int placedChunk = 256;
    forChunks(team, cols, placedChunk, workersFor(team, cols, 2 * placedChunk), [&](int, int begin, int end) {
        for (int jr = begin; jr < end; ++jr) {
            const int j = reduced.column[jr];
            const auto to = static_cast<std::size_t>(starts[jr]);
            const auto length = static_cast<std::size_t>(starts[jr + 1] - starts[jr]);
            double cost = 0.0;
            if (ordinal[jr] < 0) {
                const auto from = static_cast<std::size_t>(kept->reducedStart[j]);
                for (std::size_t t = 0; t < length; ++t) {
                    index[to + t] = reducedRow[kept->reducedRow[from + t]];
                    value[to + t] = kept->reducedValue[from + t];
                }
                cost = kept->reducedCost[j];
                std::copy(kept->passed.begin() + kept->passedStart[j],
                          kept->passed.begin() + kept->passedStart[j + 1],
                          next.passed.begin() + next.passedStart[j]);
                std::copy(kept->met.begin() + kept->metStart[j], kept->met.begin() + kept->metStart[j + 1],
                          next.met.begin() + next.metStart[j]);
            } else {
                const int w = ordinal[jr];
                const ColumnShare& share = shares[w / ColumnShare::columns];
                const std::size_t k = w % ColumnShare::columns;
                const std::size_t from = ColumnShare::begin(share.end, k);
                std::copy_n(share.index.begin() + from, length, index.begin() + to);
                std::copy_n(share.value.begin() + from, length, value.begin() + to);
                cost = share.cost[k];
                if (kept) {
                    const std::size_t passedFrom = ColumnShare::begin(share.passedEnd, k);
                    const std::size_t metFrom = ColumnShare::begin(share.metEnd, k);
                    std::copy(share.passed.begin() + passedFrom, share.passed.begin() + share.passedEnd[k],
                              next.passed.begin() + next.passedStart[j]);
                    std::copy(share.met.begin() + metFrom, share.met.begin() + share.metEnd[k],
                              next.met.begin() + next.metStart[j]);
                }
            }
            if (kept) {
                const auto record = static_cast<std::size_t>(next.reducedStart[j]);
                for (std::size_t t = 0; t < length; ++t) {
                    next.reducedRow[record + t] = reduced.row[index[to + t]];
                    next.reducedValue[record + t] = value[to + t];
                }
                next.reducedCost[j] = cost;
            }
            lower[jr] = model.getColLower()[j];
            upper[jr] = model.getColUpper()[j];
            objective[jr] = cost;
        }
    });
    if (kept) {
        next.start.resize(static_cast<std::size_t>(nCols) + 1);
        for (int j = 0; j < nCols; ++j)
            next.start[j + 1] = next.start[j] + a.lengths[j];
        next.index.resize(static_cast<std::size_t>(next.start[nCols]));
        next.value.resize(next.index.size());
        forChunks(
            team, nCols, placedChunk, workersFor(team, nCols, 2 * placedChunk), [&](int, int begin, int end) {
                for (int j = begin; j < end; ++j) {
                    std::copy(a.index + a.begin(j), a.index + a.end(j), next.index.begin() + next.start[j]);
                    std::copy(a.value + a.begin(j), a.value + a.end(j), next.value.begin() + next.start[j]);
                }
            });
        next.cost.assign(c, c + nCols);
        next.rows = nRows;
        next.columns = nCols;
        next.definedColumn = e.definedColumn;
        next.definingRow = e.definingRow;
        next.pivot = e.pivot;
        next.leftOut = e.leftOut;
        *kept = std::move(next);
    }
    std::vector<double> rowLower(rows), rowUpper(rows);
    for (int ir = 0; ir < rows; ++ir) {
        rowLower[ir] = model.getRowLower()[reduced.row[ir]];
        rowUpper[ir] = model.getRowUpper()[reduced.row[ir]];
    }

    ClpSimplex& r = reduced.model;
    r.messageHandler()->setLogLevel(0);
    r.loadProblem(cols, rows, starts.data(), index.data(), value.data(), lower.data(), upper.data(),
                  objective.data(), rowLower.data(), rowUpper.data());
    r.setOptimizationDirection(model.optimizationDirection());
    r.setObjectiveOffset(model.objectiveOffset());
    r.setPrimalTolerance(model.primalTolerance());
    r.setDualTolerance(model.dualTolerance());
    r.setFactorizationFrequency(rows / 50 + 100);
    if (ClpEventHandler* handler = model.eventHandler())
        r.passInEventHandler(handler);
    if (model.statusExists()) {
        // The model's basis, read on what stays: an eliminated column was basic with its row's
        // slack at its bound, so the count of basic variables comes out right.
        r.createStatus();
        double* x = r.primalColumnSolution();
        for (int jr = 0; jr < cols; ++jr) {
            const int j = reduced.column[jr];
            r.setColumnStatus(jr, model.getColumnStatus(j));
            x[jr] = model.getColSolution()[j];
        }
        for (int ir = 0; ir < rows; ++ir)
            r.setRowStatus(ir, model.getRowStatus(reduced.row[ir]));
    }
}

void restoreSolution(ClpSimplex& model, const Elimination& e, const ReducedProgram& reduced) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    const Columns a(model);
    const ClpSimplex& r = reduced.model;
    const double* c = model.getObjCoefficients();
    double* x = model.primalColumnSolution();
    double* y = model.dualRowSolution();
    double* reducedCost = model.dualColumnSolution();
    double* activity = model.primalRowSolution();
    if (!model.statusExists())
        model.createStatus();

    // Values: those that stay, then each eliminated column from its row (right-hand side 0).
    std::vector<double> rowSum(nRows, 0.0);
    for (std::size_t jr = 0; jr < reduced.column.size(); ++jr) {
        const int j = reduced.column[jr];
        x[j] = r.getColSolution()[jr];
        model.setColumnStatus(j, r.getColumnStatus(static_cast<int>(jr)));
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
            if (e.definedColumn[a.index[k]] >= 0)
                rowSum[a.index[k]] += a.value[k] * x[j];
    }
    // In the order the rows were found: a defined column's value enters the sums of the later
    // rows that hold it.
    for (const int i : e.order) {
        const int v = e.definedColumn[i];
        x[v] = -rowSum[i] / e.pivot[i];
        model.setColumnStatus(v, ClpSimplex::basic);
        model.setRowStatus(i, ClpSimplex::atLowerBound);
        for (CoinBigIndex k = a.begin(v); k < a.end(v); ++k)
            if (a.index[k] != i && e.definedColumn[a.index[k]] >= 0)
                rowSum[a.index[k]] += a.value[k] * x[v];
    }

    // Duals: those of the rows that stay, 0 for a row left out as free (its slack basic); an
    // eliminated row's from the zero reduced cost of the free column it defined, whose other rows
    // stay, were left out or were found later (so, in reverse order, have their duals already).
    for (int i = 0; i < nRows; ++i)
        if (e.leftOut[i]) {
            y[i] = 0.0;
            model.setRowStatus(i, ClpSimplex::basic);
        }
    for (std::size_t ir = 0; ir < reduced.row.size(); ++ir) {
        const int i = reduced.row[ir];
        y[i] = r.getRowPrice()[ir];
        model.setRowStatus(i, r.getRowStatus(static_cast<int>(ir)));
    }
    for (auto found = e.order.rbegin(); found != e.order.rend(); ++found) {
        const int i = *found;
        const int v = e.definedColumn[i];
        double rest = c[v];
        for (CoinBigIndex k = a.begin(v); k < a.end(v); ++k)
            if (a.index[k] != i)
                rest -= a.value[k] * y[a.index[k]];
        y[i] = rest / e.pivot[i];
    }

    // Reduced costs and row activities from the model's own data.
    std::fill(activity, activity + nRows, 0.0);
    for (int j = 0; j < nCols; ++j) {
        double d = c[j]; // CLP keeps c - A'y in the program's own sense
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
            d -= a.value[k] * y[a.index[k]];
            activity[a.index[k]] += a.value[k] * x[j];
        }
        reducedCost[j] = d;
    }
    model.setObjectiveValue(r.objectiveValue());
    model.setProblemStatus(0);
    model.setSecondaryStatus(r.secondaryStatus());
    model.setNumberIterations(r.numberIterations());
}

bool crossOverToBasis(ClpSimplex& model) {
    if (model.getNumCols() == 0 || !model.primalColumnSolution() || !model.dualColumnSolution())
        return false;
    const Elimination e = findElimination(model);
    if (!e.leavesOut()) {
        crossOver(model);
    } else {
        ReducedProgram reduced;
        buildReduced(model, e, reduced);
        // The point, whatever status array the model has: the crossover sorts the columns by
        // their distance from their bounds and, among those, their reduced costs.
        ClpSimplex& r = reduced.model;
        r.scaling(0);
        for (std::size_t jr = 0; jr < reduced.column.size(); ++jr) {
            r.primalColumnSolution()[jr] = model.getColSolution()[reduced.column[jr]];
            r.dualColumnSolution()[jr] = model.getReducedCost()[reduced.column[jr]];
        }
        crossOver(r);
        if (statusOf(r) != ClpStatus::Optimal)
            return false;
        restoreSolution(model, e, reduced);
    }
    return statusOf(model) == ClpStatus::Optimal;
}

namespace {

/// The terms of the normal equations A D A' that a barrier factorises, before fill: a column of
/// n elements gives n² of them. Chaining can leave fewer rows and elements but longer columns:
/// on the constructed slope at 250 nodes, 1,283 rows of 29,471 elements against 1,586 of 30,024
/// gave 996,000 such terms against 220,000, and the first pass took 1.9 s against 0.3 s.
double normalTerms(const ClpSimplex& program) {
    const int* lengths = program.matrix()->getVectorLengths();
    double terms = 0.0;
    for (int j = 0; j < program.getNumCols(); ++j)
        terms += static_cast<double>(lengths[j]) * lengths[j];
    return terms;
}

} // namespace

ChosenElimination chooseElimination(const ClpSimplex& model, bool chainable,
                                    SolveOptions::Reduction reduction, const SolveOptions* pointOnly,
                                    ReducedColumns* kept, WorkTeam* team) {
    using Reduction = SolveOptions::Reduction;
    ReducedColumns* keptChained = reduction != Reduction::Plain ? kept : nullptr;
    if (chainable && reduction == Reduction::Chained && !pointOnly) {
        ChosenElimination chained{findElimination(model, true), std::make_unique<ReducedProgram>()};
        if (chained.elimination.leavesOut())
            buildReduced(model, chained.elimination, *chained.reduced, keptChained, team);
        return chained;
    }
    ChosenElimination plain{findElimination(model), std::make_unique<ReducedProgram>()};
    if (!plain.elimination.leavesOut())
        return plain;
    buildReduced(model, plain.elimination, *plain.reduced, nullptr, team);
    if (!chainable || reduction == Reduction::Plain)
        return plain;
    const ClpSimplex& program = plain.reduced->model;
    const int rows = program.getNumRows();
    if (pointOnly ? rows >= ChainedInteriorPoint::maximumRows ||
                        program.getNumCols() < ChainedInteriorPoint::minimumColumnsPerRow * rows ||
                        worthSifting(program, *pointOnly)
                  : rows >= SolveOptions::largeProgramRows)
        return plain;
    ChosenElimination chained{findElimination(model, true), std::make_unique<ReducedProgram>()};
    if (chained.elimination.count == plain.elimination.count)
        return plain;
    buildReduced(model, chained.elimination, *chained.reduced, keptChained, team);
    if (normalTerms(chained.reduced->model) < normalTerms(program))
        return chained;
    // The problem goes on plain: what the chained build kept serves nothing.
    if (keptChained)
        *keptChained = ReducedColumns();
    return plain;
}

bool restoreMended(ClpSimplex& model, const Elimination& e, ReducedProgram& reduced, SolveOutcome& out) {
    ClpSimplex& r = reduced.model;
    const std::vector<double> x(r.getColSolution(), r.getColSolution() + r.getNumCols());
    const std::vector<double> activity(r.getRowActivity(), r.getRowActivity() + r.getNumRows());
    const std::vector<double> y(r.getRowPrice(), r.getRowPrice() + r.getNumRows());
    const std::vector<double> d(r.getReducedCost(), r.getReducedCost() + r.getNumCols());
    if (projectPrimal(r) && (checkSolution(r).ok || (polishDual(r) && checkSolution(r).ok))) {
        restoreSolution(model, e, reduced);
        const SolutionCheck check = checkSolution(model);
        if (check.ok) {
            out.check = check;
            out.verified = true;
            return true;
        }
    }
    std::copy(x.begin(), x.end(), r.primalColumnSolution());
    std::copy(activity.begin(), activity.end(), r.primalRowSolution());
    std::copy(y.begin(), y.end(), r.dualRowSolution());
    std::copy(d.begin(), d.end(), r.dualColumnSolution());
    restoreSolution(model, e, reduced);
    return false;
}

SolveOutcome solveReducedChecked(ClpSimplex& model, const SolveOptions& options, ReducedColumns* kept) {
    if (options.keptInterior)
        options.keptInterior->notePass(model.getNumCols());
    if (!model.primalColumnSolution() || !model.dualRowSolution() || !model.dualColumnSolution() ||
        !model.primalRowSolution())
        return solveChecked(model, options);
    // The reduced program is solved unscaled: its coefficients are the model's own, and scaled
    // optima of these programs nearly always failed the check and needed the unscaled clean-up
    // (a Medium footing: 10 s of simplex scaled against 3 s unscaled).
    SolveOptions inner = options;
    inner.scaling = false;
    if (options.keptInterior) {
        options.keptInterior->nextColumn.clear();
        options.keptInterior->nextRow.clear();
    }
    const bool pointOnly = options.algorithm == Algorithm::Interior && !options.crossover;
    const ChosenElimination chosen =
        chooseElimination(model, true, options.reduction, pointOnly ? &inner : nullptr, kept, options.team);
    if (!chosen.elimination.leavesOut())
        return solveChecked(model, options);
    const Elimination& e = chosen.elimination;
    ReducedProgram& reduced = *chosen.reduced;
    if (stopAsked(model)) {
        model.setProblemStatus(5);
        SolveOutcome out;
        out.status = ClpStatus::StoppedByEvent;
        return out;
    }
    // A chained program has more columns per row than the plain one and often qualifies for
    // sifting where the plain one does not; sifting from scratch ignores how near each pass is
    // to the one before, and on the later passes of the surcharge footing (phi 30 degrees, 1,018
    // nodes, 2,781 rows, 31,752 columns) it took 13.7 s a pass where the barrier took 0.7 s.
    // A layout that may hold no mechanism keeps it: at friction angles of 80 to 89.999 degrees
    // sifting settled the locked first pass in 0.2 to 0.4 s, where the barrier stalled and the
    // dual simplex after it took 0.7 to 1.6 s.
    if (options.keptInterior) {
        options.keptInterior->nextColumn = reduced.column;
        options.keptInterior->nextRow = reduced.row;
        options.keptInterior->nextWholeColumns = model.getNumCols();
    }
    const bool sifted = !(e.chained && pointOnly) || options.barrierStallIterations > 0;
    SolveOutcome out = sifted ? solveChecked(reduced.model, inner) : solveWhole(reduced.model, inner);
    out.chained = e.chained;
    if (out.status == ClpStatus::StoppedByEvent) {
        model.setProblemStatus(5);
        return out;
    }
    // Every simplex on the reduced program ran to its iteration limit: the whole program, larger
    // and as degenerate, would only run to its own, for longer. The program stays unsettled.
    if (out.status == ClpStatus::StoppedOnLimit) {
        model.setProblemStatus(3);
        return out;
    }
    SolveOptions whole = options;
    // The whole program settles what the reduced one left open as it did before the interior
    // point of our own.
    whole.keptInterior = nullptr;
    if (out.optimal()) {
        restoreSolution(model, e, reduced);
        out.check = checkSolution(model);
        out.verified = out.check.ok;
        if (out.verified)
            return out;
        if (!out.basic && !out.check.primalFeasible && restoreMended(model, e, reduced, out))
            return out;
        // An interior point restored has no basis: it is mended or crossed over on the whole
        // program.
        if (!out.basic) {
            SolveOutcome finished = finishInteriorPoint(model, out, options);
            finished.barrierGaveUp = out.barrierGaveUp;
            finished.chained = e.chained;
            return finished;
        }
        // The restored basis is an optimum up to rounding: polish it on the whole program.
        whole.algorithm = Algorithm::Primal;
        whole.coldStart = false;
    } else if (out.status == ClpStatus::PrimalInfeasible || out.status == ClpStatus::DualInfeasible) {
        // A simplex's verdict on the reduced program holds for the whole one, which the dual
        // simplex from scratch settles with its own certificate; the barrier on an unbounded
        // program runs off, and the crossover from its point can take minutes.
        whole.algorithm = Algorithm::Dual;
        whole.coldStart = true;
        whole.scaling = false;
    }
    // An infeasible or unbounded verdict, or a restored answer that fails on the whole program:
    // the whole program settles it, with its own certificates.
    SolveOutcome full = solveChecked(model, whole);
    full.recovered = true;
    full.barrierGaveUp = full.barrierGaveUp || out.barrierGaveUp;
    full.chained = e.chained;
    full.siftedCostless = full.siftedCostless || out.siftedCostless;
    return full;
}

} // namespace mpl::detail
