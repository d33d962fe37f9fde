#include "mpl/clp/Polish.h"

#include "mpl/clp/CheckedSolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mpl::detail {

namespace {

/// Conjugate-gradient steps at most; the residuals to mend are tiny, a few dozen steps do.
constexpr int polishSteps = 200;
/// Rounds of the alternating projection at most.
constexpr int polishRounds = 8;

double norm2(const std::vector<double>& v) {
    double s = 0.0;
    for (const double x : v)
        s += x * x;
    return s;
}

/// B = A W: the matrix with each column scaled by its weight.
class Weighted {
public:
    Weighted(const ClpSimplex& model, const std::vector<double>& weight)
        : a_(model), weight_(weight), rows_(model.getNumRows()) {}
    /// out = B z
    void times(const std::vector<double>& z, std::vector<double>& out) const {
        std::fill(out.begin(), out.end(), 0.0);
        for (std::size_t j = 0; j < weight_.size(); ++j) {
            const double v = weight_[j] * z[j];
            if (v == 0.0)
                continue;
            for (CoinBigIndex k = a_.begin(static_cast<int>(j)); k < a_.end(static_cast<int>(j)); ++k)
                out[a_.index[k]] += a_.value[k] * v;
        }
    }
    /// out = B' r
    void transposeTimes(const std::vector<double>& r, std::vector<double>& out) const {
        for (std::size_t j = 0; j < weight_.size(); ++j) {
            double s = 0.0;
            if (weight_[j] != 0.0)
                for (CoinBigIndex k = a_.begin(static_cast<int>(j)); k < a_.end(static_cast<int>(j)); ++k)
                    s += a_.value[k] * r[a_.index[k]];
            out[j] = weight_[j] * s;
        }
    }
    int rows() const { return rows_; }

private:
    Columns a_;
    const std::vector<double>& weight_;
    int rows_;
};

/// The least-squares solution z of B z = r by conjugate gradients on the normal equations (CGLS).
std::vector<double> leastSquares(const Weighted& b, const std::vector<double>& r, std::size_t columns) {
    std::vector<double> z(columns, 0.0);
    std::vector<double> residual = r;
    std::vector<double> s(columns);
    std::vector<double> q(b.rows());
    b.transposeTimes(residual, s);
    std::vector<double> p = s;
    double gamma = norm2(s);
    const double start = norm2(residual);
    for (int step = 0; step < polishSteps && gamma > 0.0; ++step) {
        b.times(p, q);
        const double qq = norm2(q);
        if (!(qq > 0.0))
            break;
        const double alpha = gamma / qq;
        for (std::size_t j = 0; j < columns; ++j)
            z[j] += alpha * p[j];
        for (int i = 0; i < b.rows(); ++i)
            residual[i] -= alpha * q[i];
        if (norm2(residual) <= 1e-24 * start)
            break;
        b.transposeTimes(residual, s);
        const double next = norm2(s);
        const double beta = next / gamma;
        gamma = next;
        for (std::size_t j = 0; j < columns; ++j)
            p[j] = s[j] + beta * p[j];
    }
    return z;
}

} // namespace

namespace {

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

bool polishPrimal(ClpSimplex& model) {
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
    std::vector<double> pull(nCols);
    std::vector<double> activity(nRows);
    std::vector<double> lack(nRows);
    std::vector<double> best = value;
    double bestWorst = HUGE_VAL;
    // Alternately the least change that puts the rows within their bounds (rows within them keep
    // their activity) and the values back into theirs: the two sets meet, so the rows' lack
    // shrinks round by round.
    for (int round = 0; round < polishRounds; ++round) {
        std::fill(activity.begin(), activity.end(), 0.0);
        for (int j = 0; j < nCols; ++j)
            for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
                activity[a.index[k]] += a.value[k] * value[j];
        double worst = 0.0;
        for (int i = 0; i < nRows; ++i) {
            lack[i] = 0.0;
            if (finiteBound(rl[i]) && activity[i] < rl[i])
                lack[i] = rl[i] - activity[i];
            else if (finiteBound(ru[i]) && activity[i] > ru[i])
                lack[i] = ru[i] - activity[i];
            else if (rl[i] == ru[i])
                lack[i] = rl[i] - activity[i];
            worst = std::max(worst, std::fabs(lack[i]));
        }
        // A round that does not shrink the lack by a fair part ends the mending: the best point
        // so far stands.
        if (!(worst < 0.9 * bestWorst))
            break;
        best = value;
        bestWorst = worst;
        if (worst == 0.0)
            break;
        std::fill(weight.begin(), weight.end(), 1.0);
        const Weighted pullOf(model, weight);
        pullOf.transposeTimes(lack, pull);
        for (int j = 0; j < nCols; ++j)
            weight[j] = room(value[j], cl[j], cu[j], pull[j]);
        const Weighted b(model, weight);
        const std::vector<double> z = leastSquares(b, lack, nCols);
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

} // namespace mpl::detail
