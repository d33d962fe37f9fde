#include "mpl/clp/Polish.h"

#include "mpl/clp/Barrier.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/SupernodalLdl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace mpl::detail {

namespace {

/// Conjugate-gradient steps at most of a quick mend; the residuals to mend are tiny, a few dozen
/// steps do.
constexpr int polishSteps = 200;
/// Conjugate-gradient steps at most of a thorough mend.
constexpr int thoroughPolishSteps = 1000;
/// Rounds of the alternating projection at most.
constexpr int polishRounds = 8;
/// Rounds in a row without a better point after which a thorough mend ends. A round whose step
/// puts many columns on their bounds can leave the rows further out than before, and the next
/// round, in which those columns stay put, then brings them in: on the large programs of a fine
/// adaptive solve the best point came every second round.
constexpr int thoroughIdleRounds = 2;

double norm2(const std::vector<double>& v) {
    double s = 0.0;
    for (const double x : v)
        s += x * x;
    return s;
}

/// B = A W, the matrix with each column scaled by its weight, kept as the columns whose weight is
/// not zero (the others add nothing to B z and have B' r zero), copied together in their order so
/// that the conjugate gradients' products run over them alone; and once more by row, so that a
/// row of B z is summed in one go, its terms in the order of the columns.
class Weighted {
public:
    Weighted(const Columns& a, const std::vector<double>& weight, int rows) : rows_(rows) {
        std::size_t entries = 0;
        for (std::size_t j = 0; j < weight.size(); ++j)
            if (weight[j] != 0.0) {
                column_.push_back(static_cast<int>(j));
                entries += static_cast<std::size_t>(a.lengths[j]);
            }
        weight_.reserve(column_.size());
        start_.reserve(column_.size() + 1);
        index_.reserve(entries);
        value_.reserve(entries);
        start_.push_back(0);
        for (const int j : column_) {
            weight_.push_back(weight[static_cast<std::size_t>(j)]);
            index_.insert(index_.end(), a.index + a.begin(j), a.index + a.end(j));
            value_.insert(value_.end(), a.value + a.begin(j), a.value + a.end(j));
            start_.push_back(index_.size());
        }
        // The same entries by row, each row's in the order of the columns.
        rowStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
        for (const int i : index_)
            ++rowStart_[static_cast<std::size_t>(i) + 1];
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i)
            rowStart_[i + 1] += rowStart_[i];
        std::vector<std::size_t> next(rowStart_.begin(), rowStart_.end() - 1);
        rowColumn_.resize(index_.size());
        rowValue_.resize(index_.size());
        for (std::size_t t = 0; t < column_.size(); ++t)
            for (std::size_t k = start_[t]; k < start_[t + 1]; ++k) {
                const std::size_t at = next[static_cast<std::size_t>(index_[k])]++;
                rowColumn_[at] = static_cast<int>(t);
                rowValue_[at] = value_[k];
            }
    }
    /// The columns kept, in the order of the model's.
    const std::vector<int>& columns() const { return column_; }
    std::size_t size() const { return column_.size(); }
    double weight(std::size_t t) const { return weight_[t]; }
    int rows() const { return rows_; }
    /// Row i of A v, v on the kept columns: its terms added in the order of the columns.
    double rowTimes(std::size_t i, const std::vector<double>& v) const {
        double s = 0.0;
        for (std::size_t k = rowStart_[i]; k < rowStart_[i + 1]; ++k)
            s += rowValue_[k] * v[static_cast<std::size_t>(rowColumn_[k])];
        return s;
    }
    /// out[t] = the kept column t of B' r
    double transposeTimes(std::size_t t, const std::vector<double>& r) const {
        double s = 0.0;
        for (std::size_t k = start_[t]; k < start_[t + 1]; ++k)
            s += value_[k] * r[static_cast<std::size_t>(index_[k])];
        return weight_[t] * s;
    }

private:
    std::vector<int> column_;
    std::vector<double> weight_;
    std::vector<std::size_t> start_;
    std::vector<int> index_;
    std::vector<double> value_;
    std::vector<std::size_t> rowStart_;
    std::vector<int> rowColumn_;
    std::vector<double> rowValue_;
    int rows_;
};

/// The least-squares solution z of B z = r by conjugate gradients on the normal equations (CGLS),
/// in at most steps steps, on the kept columns of B (z is zero on the others). The passes are
/// merged: over the columns, the step of z with the product B' r that follows it, and the next
/// search direction with its weighting; over the rows, the product B p with the sum of its squares,
/// and the step of the residual with the sum of its squares. Each value is found by the same
/// operations in the same order as in separate passes, so the mended point does not depend on it.
void weightedLeastSquares(const Weighted& b, const std::vector<double>& r, int steps,
                          std::vector<double>& z) {
    const std::size_t n = b.size();
    const std::size_t rows = static_cast<std::size_t>(b.rows());
    std::vector<double> zt(n, 0.0);
    std::vector<double> residual = r;
    std::vector<double> s(n);
    std::vector<double> q(rows);
    std::vector<double> v(n);
    for (std::size_t t = 0; t < n; ++t)
        s[t] = b.transposeTimes(t, residual);
    std::vector<double> p = s;
    double gamma = norm2(s);
    const double start = norm2(residual);
    // q = B p (v = W p) and qq its squared norm.
    double qq = 0.0;
    const auto product = [&] {
        qq = 0.0;
        for (std::size_t i = 0; i < rows; ++i) {
            q[i] = b.rowTimes(i, v);
            qq += q[i] * q[i];
        }
    };
    if (steps > 0 && gamma > 0.0) {
        for (std::size_t t = 0; t < n; ++t)
            v[t] = b.weight(t) * p[t];
        product();
    }
    for (int step = 0; step < steps && gamma > 0.0; ++step) {
        if (!(qq > 0.0))
            break;
        const double alpha = gamma / qq;
        double left = 0.0;
        for (std::size_t i = 0; i < rows; ++i) {
            residual[i] -= alpha * q[i];
            left += residual[i] * residual[i];
        }
        if (left <= 1e-24 * start) {
            for (std::size_t t = 0; t < n; ++t)
                zt[t] += alpha * p[t];
            break;
        }
        double next = 0.0;
        for (std::size_t t = 0; t < n; ++t) {
            zt[t] += alpha * p[t];
            s[t] = b.transposeTimes(t, residual);
            next += s[t] * s[t];
        }
        const double beta = next / gamma;
        gamma = next;
        if (step + 1 < steps && gamma > 0.0) {
            for (std::size_t t = 0; t < n; ++t) {
                p[t] = s[t] + beta * p[t];
                v[t] = b.weight(t) * p[t];
            }
            product();
        }
    }
    std::fill(z.begin(), z.end(), 0.0);
    const std::vector<int>& column = b.columns();
    for (std::size_t t = 0; t < n; ++t)
        z[static_cast<std::size_t>(column[t])] = zt[t];
}

} // namespace

namespace {

/// The rows' activities for the column values, and the largest magnitude of a term in each row.
void rowActivities(const Columns& a, const std::vector<double>& value, std::vector<double>& activity,
                   std::vector<double>& activityScale) {
    std::fill(activity.begin(), activity.end(), 0.0);
    std::fill(activityScale.begin(), activityScale.end(), 0.0);
    for (std::size_t j = 0; j < value.size(); ++j)
        for (CoinBigIndex k = a.begin(static_cast<int>(j)); k < a.end(static_cast<int>(j)); ++k) {
            activity[a.index[k]] += a.value[k] * value[j];
            activityScale[a.index[k]] = std::max(activityScale[a.index[k]], std::fabs(a.value[k] * value[j]));
        }
}

/// Moves every value into its bounds.
void clampToBounds(std::vector<double>& value, const double* lower, const double* upper) {
    for (std::size_t j = 0; j < value.size(); ++j) {
        if (finiteBound(lower[j]) && value[j] < lower[j])
            value[j] = lower[j];
        if (finiteBound(upper[j]) && value[j] > upper[j])
            value[j] = upper[j];
    }
}

/// How far a column may move in one round: about its distance to its nearest bound; a column on a
/// bound only when the rows' lack pulls it away from it (pull: its first-order share of the
/// mend); a fixed column stays.
double room(double value, double lower, double upper, double pull) {
    if (lower == upper)
        return 0.0;
    const bool atLower = finiteBound(lower) && value <= lower;
    const bool atUpper = finiteBound(upper) && value >= upper;
    if ((atLower && pull <= 0.0) || (atUpper && pull >= 0.0))
        return 0.0;
    double r = 1.0 + std::fabs(value);
    if (finiteBound(lower) && !atLower)
        r = std::min(r, value - lower);
    if (finiteBound(upper) && !atUpper)
        r = std::min(r, upper - value);
    return r;
}

} // namespace

bool polishPrimal(ClpSimplex& model, PrimalMend mend) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    if (nRows == 0 || nCols == 0 || !model.matrix())
        return false;
    double* x = model.primalColumnSolution();
    const double* cl = model.getColLower();
    const double* cu = model.getColUpper();
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    const Columns a(model);
    std::vector<double> value(x, x + nCols);
    clampToBounds(value, cl, cu);
    std::vector<double> weight(nCols);
    std::vector<double> z(nCols);
    std::vector<double> activity(nRows);
    std::vector<double> activityScale(nRows);
    std::vector<double> lack(nRows);
    std::vector<double> best = value;
    double bestWorst = HUGE_VAL;
    const int idleLimit = mend == PrimalMend::Thorough ? thoroughIdleRounds : 1;
    int idle = 0;
    // Alternately the least change that puts the rows within their bounds (rows within them keep
    // their activity) and the values back into theirs: the two sets meet, so the rows' lack
    // shrinks round by round.
    for (int round = 0; round < polishRounds; ++round) {
        // A stop leaves the values as they were: nothing was mended.
        if (stopAsked(model))
            return false;
        rowActivities(a, value, activity, activityScale);
        // A thorough mend measures the lack of each row as the check does: against the
        // magnitude of the row's terms; a quick one as it stands.
        double worst = 0.0;
        for (int i = 0; i < nRows; ++i) {
            lack[i] = 0.0;
            if (finiteBound(rl[i]) && activity[i] < rl[i])
                lack[i] = rl[i] - activity[i];
            else if (finiteBound(ru[i]) && activity[i] > ru[i])
                lack[i] = ru[i] - activity[i];
            else if (rl[i] == ru[i])
                lack[i] = rl[i] - activity[i];
            worst =
                std::max(worst, mend == PrimalMend::Thorough ? std::fabs(lack[i]) / (1.0 + activityScale[i])
                                                             : std::fabs(lack[i]));
        }
        // Rounds that do not shrink the lack by a fair part end the mending (a quick mend after
        // the first, a thorough one after a few in a row): the best point so far stands.
        if (worst < 0.9 * bestWorst) {
            best = value;
            bestWorst = worst;
            idle = 0;
            if (worst == 0.0)
                break;
        } else if (++idle >= idleLimit) {
            break;
        }
        // The last round's step would never be measured.
        if (round + 1 == polishRounds)
            break;
        for (int j = 0; j < nCols; ++j) {
            double pull = 0.0;
            for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
                pull += a.value[k] * lack[a.index[k]];
            weight[j] = room(value[j], cl[j], cu[j], pull);
        }
        const Weighted b(a, weight, nRows);
        weightedLeastSquares(b, lack, mend == PrimalMend::Thorough ? thoroughPolishSteps : polishSteps, z);
        for (int j = 0; j < nCols; ++j)
            value[j] += weight[j] * z[j];
        clampToBounds(value, cl, cu);
        for (const double v : value)
            if (!std::isfinite(v))
                return false;
    }
    if (std::equal(best.begin(), best.end(), x))
        return false;
    std::copy(best.begin(), best.end(), x);
    double* rowActivity = model.primalRowSolution();
    std::fill(rowActivity, rowActivity + nRows, 0.0);
    for (int j = 0; j < nCols; ++j)
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
            rowActivity[a.index[k]] += a.value[k] * x[j];
    return true;
}

namespace {

/// Rounds of the dual mend at most: each takes in the columns the last one priced wrongly.
constexpr int dualPolishRounds = 12;
/// A reduced cost is mended to within this, relative to its terms: a tenth of what the solution
/// check allows, so that rounding cannot tip its verdict.
constexpr double dualMendTolerance = 0.1 * checkDualTolerance;
/// Conjugate-gradient steps of one round of the dual mend at most.
constexpr int dualPolishSteps = 1000;

/// The reduced costs c - A'y.
void reducedCosts(const ClpSimplex& model, const Columns& a, const std::vector<double>& y,
                  std::vector<double>& d) {
    const double* c = model.getObjCoefficients();
    for (int j = 0; j < model.getNumCols(); ++j) {
        double r = c[j];
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
            r -= a.value[k] * y[a.index[k]];
        d[j] = r;
    }
}

/// Whether a column's price (its reduced cost in the program's sense) is one its bounds allow,
/// within tol: a positive price needs a finite lower bound, a negative one a finite upper bound.
bool pricedRightly(double price, double lower, double upper, double tol) {
    return !((price > tol && !finiteBound(lower)) || (price < -tol && !finiteBound(upper)));
}

/// A' restricted to some columns and rows: u (a change of the row duals, zero on the rows that
/// stay) to the change A'u of the reduced costs of the taken columns. Kept as the taken columns
/// alone, each with its entries in the rows that may change, copied together in their order.
class TakenTranspose {
public:
    TakenTranspose(const Columns& a, const std::vector<char>& rowFree, const std::vector<char>& take) {
        start_.push_back(0);
        for (std::size_t j = 0; j < take.size(); ++j) {
            if (!take[j])
                continue;
            column_.push_back(static_cast<int>(j));
            for (CoinBigIndex k = a.begin(static_cast<int>(j)); k < a.end(static_cast<int>(j)); ++k)
                if (rowFree[a.index[k]]) {
                    index_.push_back(a.index[k]);
                    value_.push_back(a.value[k]);
                }
            start_.push_back(index_.size());
        }
    }
    /// The taken columns, in the order of the model's.
    const std::vector<int>& columns() const { return column_; }
    std::size_t size() const { return column_.size(); }
    /// The taken column t of A'u
    double times(std::size_t t, const std::vector<double>& u) const {
        double s = 0.0;
        for (std::size_t k = start_[t]; k < start_[t + 1]; ++k)
            s += value_[k] * u[static_cast<std::size_t>(index_[k])];
        return s;
    }
    /// out += the taken column t of A times v on the rows that may change (nothing when v is zero)
    void scatter(std::size_t t, double v, std::vector<double>& out) const {
        if (v == 0.0)
            return;
        for (std::size_t k = start_[t]; k < start_[t + 1]; ++k)
            out[static_cast<std::size_t>(index_[k])] += value_[k] * v;
    }

private:
    std::vector<int> column_;
    std::vector<std::size_t> start_;
    std::vector<int> index_;
    std::vector<double> value_;
};

/// The least-norm u (of size rows) with A'u = target on the taken columns, by conjugate gradients
/// on the normal equations (CGLS), in at most steps steps; target is zero on the other columns.
/// The passes over the taken columns are merged: the product A'p with the sum of its squares, and
/// the step of the residual with the sum of its squares and the product A r; each value is found
/// by the same operations in the same order as in separate passes.
std::vector<double> takenLeastSquares(const TakenTranspose& b, const std::vector<double>& target,
                                      std::size_t rows, int steps) {
    const std::size_t n = b.size();
    const std::vector<int>& column = b.columns();
    std::vector<double> u(rows, 0.0);
    std::vector<double> residual(n);
    for (std::size_t t = 0; t < n; ++t)
        residual[t] = target[static_cast<std::size_t>(column[t])];
    std::vector<double> s(rows, 0.0);
    std::vector<double> q(n);
    for (std::size_t t = 0; t < n; ++t)
        b.scatter(t, residual[t], s);
    std::vector<double> p = s;
    double gamma = norm2(s);
    const double start = norm2(residual);
    for (int step = 0; step < steps && gamma > 0.0; ++step) {
        double qq = 0.0;
        for (std::size_t t = 0; t < n; ++t) {
            q[t] = b.times(t, p);
            qq += q[t] * q[t];
        }
        if (!(qq > 0.0))
            break;
        const double alpha = gamma / qq;
        for (std::size_t i = 0; i < rows; ++i)
            u[i] += alpha * p[i];
        double left = 0.0;
        std::fill(s.begin(), s.end(), 0.0);
        for (std::size_t t = 0; t < n; ++t) {
            residual[t] -= alpha * q[t];
            left += residual[t] * residual[t];
            b.scatter(t, residual[t], s);
        }
        if (left <= 1e-24 * start)
            break;
        const double next = norm2(s);
        const double beta = next / gamma;
        gamma = next;
        for (std::size_t i = 0; i < rows; ++i)
            p[i] = s[i] + beta * p[i];
    }
    return u;
}

} // namespace

bool polishDual(ClpSimplex& model) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    if (nRows == 0 || nCols == 0 || !model.matrix() || !model.dualRowSolution())
        return false;
    const double* x = model.getColSolution();
    const double* cl = model.getColLower();
    const double* cu = model.getColUpper();
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    const double* c = model.getObjCoefficients();
    const double sense = model.optimizationDirection();
    const Columns a(model);
    std::vector<double> y(model.dualRowSolution(), model.dualRowSolution() + nRows);
    std::vector<char> rowFree(nRows);
    for (int i = 0; i < nRows; ++i)
        rowFree[i] = rl[i] == ru[i];
    // The columns whose reduced cost must be zero: free ones, and those away from their bounds
    // (a reduced cost there would open a gap between the objectives).
    double xScale = 0.0;
    for (int j = 0; j < nCols; ++j)
        xScale = std::max(xScale, std::fabs(x[j]));
    const double away = 1e-7 * (1.0 + xScale);
    std::vector<char> take(nCols);
    for (int j = 0; j < nCols; ++j)
        take[j] =
            (!finiteBound(cl[j]) || x[j] - cl[j] > away) && (!finiteBound(cu[j]) || cu[j] - x[j] > away);
    std::vector<double> d(nCols);
    std::vector<double> target(nCols);
    reducedCosts(model, a, y, d);
    bool mended = false;
    bool withinCheck = false;
    for (int round = 0; round < dualPolishRounds && !mended; ++round) {
        if (stopAsked(model))
            return false;
        // The least-norm change of the duals that zeroes the taken columns' reduced costs.
        for (int j = 0; j < nCols; ++j)
            target[j] = take[j] ? d[j] : 0.0;
        const std::vector<double> u = takenLeastSquares(TakenTranspose(a, rowFree, take), target,
                                                        static_cast<std::size_t>(nRows), dualPolishSteps);
        for (int i = 0; i < nRows; ++i)
            y[i] += u[i];
        for (const double v : y)
            if (!std::isfinite(v))
                return false;
        reducedCosts(model, a, y, d);
        // The columns priced wrongly now join the taken ones: the next change brings them to 0.
        // A column priced the wrong way by less than the tolerance joins too: left out, the
        // next change can push it beyond, and on a fine adaptive solve the rounds then took in
        // one such column after another and ran out before the last.
        mended = true;
        withinCheck = true;
        for (int j = 0; j < nCols; ++j) {
            const double price = sense * d[j];
            if (pricedRightly(price, cl[j], cu[j], 0.0))
                continue;
            take[j] = 1;
            double yTerm = 0.0;
            for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
                yTerm = std::max(yTerm, std::fabs(a.value[k] * y[a.index[k]]));
            const double scale = 1.0 + std::fabs(c[j]) + yTerm;
            if (!pricedRightly(price, cl[j], cu[j], dualMendTolerance * scale))
                mended = false;
            if (!pricedRightly(price, cl[j], cu[j], checkDualTolerance * scale))
                withinCheck = false;
        }
    }
    // Rounds that run out short of the mend's own tolerance (a column the change of the equality
    // rows' duals cannot reach, or one the conjugate gradients do not bring all the way) still
    // leave duals that the check may accept: they are the mend's answer when every column is
    // priced rightly within the check's tolerance, and the check decides.
    if (!withinCheck)
        return false;
    std::copy(y.begin(), y.end(), model.dualRowSolution());
    std::copy(d.begin(), d.end(), model.dualColumnSolution());
    return true;
}

} // namespace mpl::detail

namespace mpl::detail {

namespace {

/// A pivot of the scaled normal equations (unit diagonal) below this is left out: its row is a
/// combination of others, or its columns hardly move.
constexpr double projectionDropValue = 1e-12;
/// Added to the unit diagonal of the scaled normal equations, so that a direction the columns
/// can hardly move in does not take a huge multiplier for a lack not quite in their span (which
/// would move the columns by far more than the lack); the refinements recover the rest.
constexpr double projectionRegularisation = 1e-11;
/// Steps of iterative refinement after each projection's first solve.
constexpr int projectionRefinements = 4;
/// Rounds of the exact mend at most: a round whose change would take columns past their bounds
/// puts them on the bounds, and the next round takes up what that leaves.
constexpr int projectionRounds = 12;
/// Rounds in a row without a better point after which the exact mend ends.
constexpr int projectionIdleRounds = 2;
/// The exact mend ends when no row is out by more than this, relative to its terms.
constexpr double projectionTarget = 1e-14;
/// A column's weight in the exact mend is at most this many times the largest lack of a row.
constexpr double projectionCapFactor = 1e3;

/// The least change dx of the columns, in the metric of their weights (the sum of (dx_j / w_j)^2),
/// that changes the rows' activities by lack: dx = W^2 A' u with (A W^2 A') u = lack. The normal
/// equations are scaled to a unit diagonal, so that a row whose columns all have tiny weights
/// counts as much as the others, and factorised by SupernodalLdl in a nested-dissection order,
/// the pattern (that of the columns that may move at all) analysed once.
class Projection {
public:
    Projection(const Columns& a, int rows, const std::vector<char>& movable) : rows_(rows) {
        const int cols = static_cast<int>(movable.size());
        rowStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
        for (int j = 0; j < cols; ++j)
            if (movable[j])
                for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
                    ++rowStart_[static_cast<std::size_t>(a.index[k]) + 1];
        for (int i = 0; i < rows; ++i)
            rowStart_[i + 1] += rowStart_[i];
        rowColumn_.resize(rowStart_[rows]);
        rowValue_.resize(rowStart_[rows]);
        std::vector<std::size_t> next(rowStart_.begin(), rowStart_.end() - 1);
        for (int j = 0; j < cols; ++j)
            if (movable[j])
                for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
                    const std::size_t at = next[static_cast<std::size_t>(a.index[k])]++;
                    rowColumn_[at] = j;
                    rowValue_[at] = a.value[k];
                }
        // For each row, the rows after it that share a movable column with it.
        std::vector<int> mark(static_cast<std::size_t>(rows), -1);
        patternStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
        std::vector<int> found;
        for (int i = 0; i < rows; ++i) {
            found.clear();
            for (std::size_t k = rowStart_[i]; k < rowStart_[i + 1]; ++k) {
                const int j = rowColumn_[k];
                for (CoinBigIndex e = a.begin(j); e < a.end(j); ++e) {
                    const int r = a.index[e];
                    if (r > i && mark[r] != i) {
                        mark[r] = i;
                        found.push_back(r);
                    }
                }
            }
            std::sort(found.begin(), found.end());
            patternRow_.insert(patternRow_.end(), found.begin(), found.end());
            patternStart_[i + 1] = static_cast<std::int64_t>(patternRow_.size());
        }
        std::vector<int> order = nestedDissectionOrder(rows, patternStart_, patternRow_);
        if (order.empty()) {
            order.resize(static_cast<std::size_t>(rows));
            for (int i = 0; i < rows; ++i)
                order[i] = i;
        }
        ldl_.analyse(rows, patternStart_, patternRow_, order);
    }

    /// The change dx of the columns for these weights (zero on the columns not movable) and lack;
    /// false when the factorisation gives nothing usable or the change is not finite.
    bool step(const Columns& a, const std::vector<double>& weight, const std::vector<double>& lack,
              std::vector<double>& dx) {
        const int rows = rows_;
        std::vector<double> scale(static_cast<std::size_t>(rows), 0.0);
        for (int i = 0; i < rows; ++i) {
            double diagonal = 0.0;
            for (std::size_t k = rowStart_[i]; k < rowStart_[i + 1]; ++k) {
                const double w = weight[static_cast<std::size_t>(rowColumn_[k])];
                diagonal += rowValue_[k] * rowValue_[k] * w * w;
            }
            if (diagonal > 0.0 && std::isfinite(diagonal))
                scale[i] = 1.0 / std::sqrt(diagonal);
        }
        // The off-diagonal terms row by row, gathered in a dense work row.
        std::vector<double> offDiagonal(patternRow_.size(), 0.0);
        std::vector<double> work(static_cast<std::size_t>(rows), 0.0);
        for (int i = 0; i < rows; ++i) {
            if (scale[i] == 0.0)
                continue;
            for (std::size_t k = rowStart_[i]; k < rowStart_[i + 1]; ++k) {
                const int j = rowColumn_[k];
                const double m =
                    weight[static_cast<std::size_t>(j)] * weight[static_cast<std::size_t>(j)] * rowValue_[k];
                if (m == 0.0)
                    continue;
                for (CoinBigIndex e = a.begin(j); e < a.end(j); ++e)
                    if (a.index[e] > i)
                        work[static_cast<std::size_t>(a.index[e])] += a.value[e] * m;
            }
            for (std::int64_t p = patternStart_[i]; p < patternStart_[i + 1]; ++p) {
                const int r = patternRow_[p];
                offDiagonal[p] = work[r] * scale[i] * scale[r];
                work[r] = 0.0;
            }
        }
        const std::vector<double> diagonal(static_cast<std::size_t>(rows), 1.0 + projectionRegularisation);
        std::vector<char> dropped(static_cast<std::size_t>(rows), 0);
        const SupernodalLdl::Pivots pivots =
            ldl_.factorize(diagonal.data(), offDiagonal.data(), projectionDropValue, dropped.data(), team_);
        if (!(pivots.largest > 0.0))
            return false;
        // The first solve, then refinements on what its change left of the lack.
        std::fill(dx.begin(), dx.end(), 0.0);
        std::vector<double> left = lack;
        std::vector<double> region(static_cast<std::size_t>(rows));
        for (int pass = 0; pass <= projectionRefinements; ++pass) {
            for (int i = 0; i < rows; ++i)
                region[i] = scale[i] * left[i];
            ldl_.solve(region.data());
            for (int i = 0; i < rows; ++i) {
                const double u = region[i] * scale[i];
                for (std::size_t k = rowStart_[i]; k < rowStart_[i + 1]; ++k) {
                    const auto j = static_cast<std::size_t>(rowColumn_[k]);
                    dx[j] += weight[j] * weight[j] * rowValue_[k] * u;
                }
            }
            if (pass == projectionRefinements)
                break;
            for (int i = 0; i < rows; ++i) {
                double moved = 0.0;
                for (std::size_t k = rowStart_[i]; k < rowStart_[i + 1]; ++k)
                    moved += rowValue_[k] * dx[static_cast<std::size_t>(rowColumn_[k])];
                left[i] = lack[i] - moved;
            }
        }
        for (const double v : dx)
            if (!std::isfinite(v))
                return false;
        return true;
    }

private:
    int rows_;
    std::vector<std::size_t> rowStart_;
    std::vector<int> rowColumn_;
    std::vector<double> rowValue_;
    std::vector<std::int64_t> patternStart_;
    std::vector<int> patternRow_;
    SupernodalLdl ldl_;
    /// The threads of every round's factorisation.
    SupernodalLdl::Team team_{coresAvailable()};
};

} // namespace

bool projectPrimal(ClpSimplex& model, double settle) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    if (nRows == 0 || nCols == 0 || !model.matrix())
        return false;
    const double* x = model.getColSolution();
    const double* cl = model.getColLower();
    const double* cu = model.getColUpper();
    const double* rl = model.getRowLower();
    const double* ru = model.getRowUpper();
    const Columns a(model);
    std::vector<double> value(x, x + nCols);
    clampToBounds(value, cl, cu);
    std::vector<char> movable(nCols);
    for (int j = 0; j < nCols; ++j)
        movable[j] = cl[j] != cu[j];
    // A column put on its bound may still leave it by as much as it was off it (its reach) when
    // the rows need it, as on a 10,000-node footing, whose rows the columns left free could not
    // meet on their own.
    std::vector<double> reach(nCols, 0.0);
    if (settle > 0.0) {
        // The columns next to the bound their price points to go onto it.
        std::vector<double> d(nCols);
        const std::vector<double> y(model.dualRowSolution(), model.dualRowSolution() + nRows);
        reducedCosts(model, a, y, d);
        const double sense = model.optimizationDirection();
        for (int j = 0; j < nCols; ++j) {
            if (!movable[j])
                continue;
            const double price = sense * d[j];
            if (price > 0.0 && finiteBound(cl[j]) && value[j] - cl[j] <= settle) {
                reach[j] = value[j] - cl[j];
                value[j] = cl[j];
                movable[j] = reach[j] > 0.0;
            } else if (price < 0.0 && finiteBound(cu[j]) && cu[j] - value[j] <= settle) {
                reach[j] = cu[j] - value[j];
                value[j] = cu[j];
                movable[j] = reach[j] > 0.0;
            }
        }
    }
    std::vector<double> activity(nRows);
    std::vector<double> activityScale(nRows);
    std::vector<double> lack(nRows);
    // The rows' lack, and the largest relative to the magnitude of each row's terms and bound (as
    // the check measures it).
    const auto measure = [&] {
        rowActivities(a, value, activity, activityScale);
        double worst = 0.0;
        for (int i = 0; i < nRows; ++i) {
            lack[i] = 0.0;
            double bound = 0.0;
            if (finiteBound(rl[i]) && activity[i] < rl[i])
                bound = rl[i];
            else if ((finiteBound(ru[i]) && activity[i] > ru[i]) || rl[i] == ru[i])
                bound = ru[i];
            else
                continue;
            lack[i] = bound - activity[i];
            worst = std::max(worst, std::fabs(lack[i]) / (1.0 + activityScale[i] + std::fabs(bound)));
        }
        return worst;
    };
    double worst = measure();
    std::vector<double> best = value;
    double bestWorst = worst;
    std::optional<Projection> projection;
    std::vector<double> weight(nCols, 0.0);
    std::vector<double> dx(nCols);
    int idle = 0;
    double lastWorst = worst;
    for (int round = 0; round < projectionRounds && bestWorst > projectionTarget; ++round) {
        if (stopAsked(model))
            return false;
        if (!projection)
            projection.emplace(a, nRows, movable);
        // Each column's weight is its distance to its nearest bound, capped at a multiple of the
        // largest lack: the few columns far from their bounds would otherwise dominate the rows
        // they share with columns a hair's breadth from theirs, and the normal equations lose
        // the directions only the latter can mend (on a Very Fine footing, pairs of rows off by
        // 1.6e-9 in opposite senses stayed so, whatever the refinement).
        double largestLack = 0.0;
        for (const double l : lack)
            largestLack = std::max(largestLack, std::fabs(l));
        const double cap = projectionCapFactor * largestLack;
        for (int j = 0; j < nCols; ++j) {
            if (!movable[j]) {
                weight[j] = 0.0;
                continue;
            }
            double r = cap;
            if (finiteBound(cl[j]))
                r = std::min(r, value[j] - cl[j]);
            if (finiteBound(cu[j]))
                r = std::min(r, cu[j] - value[j]);
            weight[j] = std::max(r, reach[j]);
        }
        if (!projection->step(a, weight, lack, dx))
            break;
        // A column the change would take past a bound stays on it from now on; the next round
        // makes up for it.
        for (int j = 0; j < nCols; ++j) {
            if (!movable[j] || dx[j] == 0.0)
                continue;
            const double v = value[j] + dx[j];
            if (finiteBound(cl[j]) && v <= cl[j]) {
                value[j] = cl[j];
                movable[j] = 0;
            } else if (finiteBound(cu[j]) && v >= cu[j]) {
                value[j] = cu[j];
                movable[j] = 0;
            } else {
                value[j] = v;
            }
        }
        bool finite = true;
        for (const double v : value)
            finite = finite && std::isfinite(v);
        if (!finite)
            break;
        worst = measure();
        // A round that clamps many columns can leave the rows further out than the start; the
        // rounds go on while each shrinks the lack of the last.
        if (worst < bestWorst) {
            best = value;
            bestWorst = worst;
        }
        if (worst < 0.9 * lastWorst)
            idle = 0;
        else if (++idle >= projectionIdleRounds)
            break;
        lastWorst = worst;
    }
    if (std::equal(best.begin(), best.end(), x))
        return false;
    std::copy(best.begin(), best.end(), model.primalColumnSolution());
    double* rowActivity = model.primalRowSolution();
    std::fill(rowActivity, rowActivity + nRows, 0.0);
    for (int j = 0; j < nCols; ++j)
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
            rowActivity[a.index[k]] += a.value[k] * best[j];
    return true;
}

} // namespace mpl::detail
