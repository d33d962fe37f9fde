#include "mpl/clp/WarmInterior.h"

#include "mpl/clp/Barrier.h"
#include "mpl/clp/CheckedSolve.h"

#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mpl::detail {

namespace {

/// Rows of the normal equations that one thread forms at a time.
constexpr int assemblyRows = 128;
/// Rows (or columns) of a product with the matrix that one thread takes at a time.
constexpr int productSlice = 1024;

/// A fraction of the longest step to the boundary that a step takes.
constexpr double stepFraction = 0.995;

/// A centrality corrector aims at a step this much longer than the direction it corrects allows.
constexpr double centralityStepGain = 0.1;
/// The band of complementarity products a corrector brings the trial point's into: from this
/// times the target up to the target divided by it.
constexpr double centralityBand = 0.1;
/// A corrected direction is kept when its primal and dual steps together are longer by this share.
constexpr double centralityAcceptance = 0.01;

/// An iterate past this has run off (the values of a layout's program are of order one to
/// thousands).
constexpr double runOffLimit = 1e30;

/// The program as the method sees it: variables are the columns, then a slack for each row that
/// is not an equality (its column -e_i, its bounds the row's), and the rows are A v = b with b the
/// equality rows' right-hand side and 0 for the others.
class Program {
public:
    Program(const ClpSimplex& model, SupernodalLdl::Team& team) : team_(team) {
        m_ = model.getNumRows();
        nc_ = model.getNumCols();
        const double sense = model.optimizationDirection();
        const Columns a(model);
        byRow_.reverseOrderedCopyOf(*model.matrix());
        columnStart_.assign(nc_ + 1, 0);
        for (int j = 0; j < nc_; ++j) {
            for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
                index_.push_back(a.index[k]);
                value_.push_back(a.value[k]);
            }
            columnStart_[j + 1] = static_cast<std::int64_t>(index_.size());
        }
        slackOf_.assign(m_, -1);
        b_.assign(m_, 0.0);
        for (int i = 0; i < m_; ++i) {
            const double rl = model.getRowLower()[i];
            const double ru = model.getRowUpper()[i];
            if (rl == ru)
                b_[i] = rl;
            else {
                slackOf_[i] = static_cast<int>(slackRow_.size());
                slackRow_.push_back(i);
            }
        }
        n_ = nc_ + static_cast<int>(slackRow_.size());
        c_.assign(n_, 0.0);
        lower_.assign(n_, -HUGE_VAL);
        upper_.assign(n_, HUGE_VAL);
        for (int j = 0; j < nc_; ++j) {
            c_[j] = sense * model.getObjCoefficients()[j];
            if (finiteBound(model.getColLower()[j]))
                lower_[j] = model.getColLower()[j];
            if (finiteBound(model.getColUpper()[j]))
                upper_[j] = model.getColUpper()[j];
        }
        for (std::size_t k = 0; k < slackRow_.size(); ++k) {
            const int i = slackRow_[k];
            if (finiteBound(model.getRowLower()[i]))
                lower_[nc_ + k] = model.getRowLower()[i];
            if (finiteBound(model.getRowUpper()[i]))
                upper_[nc_ + k] = model.getRowUpper()[i];
        }
        bounds_ = 0;
        for (int j = 0; j < n_; ++j)
            bounds_ += hasLower(j) + hasUpper(j);
        buildPattern();
    }

    int dropped = 0; ///< pivots the last factorisation left out

    int rows() const { return m_; }
    int columns() const { return nc_; }
    int variables() const { return n_; }
    int bounds() const { return bounds_; }
    bool hasLower(int j) const { return lower_[j] > -HUGE_VAL; }
    bool hasUpper(int j) const { return upper_[j] < HUGE_VAL; }
    double lower(int j) const { return lower_[j]; }
    double upper(int j) const { return upper_[j]; }
    double cost(int j) const { return c_[j]; }
    double rhs(int i) const { return b_[i]; }
    int slackOf(int row) const { return slackOf_[row]; }
    int slackRow(int k) const { return slackRow_[k]; }
    const std::vector<double>& costs() const { return c_; }
    const std::vector<double>& rhs() const { return b_; }

    /// out = A v (rows), row by row on the team's threads: each row takes its terms in the order
    /// of the columns, a column of value 0 left out, and its slack last.
    void times(const std::vector<double>& v, std::vector<double>& out) const {
        out.resize(m_);
        const CoinBigIndex* rowStart = byRow_.getVectorStarts();
        const int* rowLength = byRow_.getVectorLengths();
        const int* column = byRow_.getIndices();
        const double* element = byRow_.getElements();
        team_.run((m_ + productSlice - 1) / productSlice, [&](int slice, int) {
            const int last = std::min(m_, (slice + 1) * productSlice);
            for (int i = slice * productSlice; i < last; ++i) {
                double sum = 0.0;
                for (CoinBigIndex k = rowStart[i]; k < rowStart[i] + rowLength[i]; ++k) {
                    const double vj = v[column[k]];
                    if (vj != 0.0)
                        sum += element[k] * vj;
                }
                if (slackOf_[i] >= 0)
                    sum -= v[nc_ + slackOf_[i]];
                out[i] = sum;
            }
        });
    }

    /// out = A' y (variables), column by column on the team's threads.
    void transposeTimes(const std::vector<double>& y, std::vector<double>& out) const {
        out.resize(n_);
        team_.run((nc_ + productSlice - 1) / productSlice, [&](int slice, int) {
            const int last = std::min(nc_, (slice + 1) * productSlice);
            for (int j = slice * productSlice; j < last; ++j) {
                double sum = 0.0;
                for (std::int64_t k = columnStart_[j]; k < columnStart_[j + 1]; ++k)
                    sum += value_[k] * y[index_[k]];
                out[j] = sum;
            }
        });
        for (std::size_t k = 0; k < slackRow_.size(); ++k)
            out[nc_ + k] = -y[slackRow_[k]];
    }

    /// Forms A diag(theta) A' + delta I and factorises it. False when the factorisation left out
    /// every pivot.
    bool factorize(const std::vector<double>& theta, double delta, SupernodalLdl::Team& team) {
        const CoinBigIndex* rowStart = byRow_.getVectorStarts();
        const int* rowLength = byRow_.getVectorLengths();
        const int* column = byRow_.getIndices();
        const double* elementByRow = byRow_.getElements();
        const int slices = (m_ + assemblyRows - 1) / assemblyRows;
        sliceLargest_.assign(slices, 0.0);
        works_.resize(team.size());
        for (std::vector<double>& work : works_)
            work.assign(m_, 0.0);
        team.run(slices, [&](int slice, int thread) {
            double* work = works_[thread].data();
            double largest = 0.0;
            const int last = std::min(m_, (slice + 1) * assemblyRows);
            for (int i = slice * assemblyRows; i < last; ++i) {
                work[i] = delta;
                if (slackOf_[i] >= 0)
                    work[i] += theta[nc_ + slackOf_[i]];
                for (CoinBigIndex k = rowStart[i]; k < rowStart[i] + rowLength[i]; ++k) {
                    const int j = column[k];
                    const double multiplier = theta[j] * elementByRow[k];
                    for (std::int64_t e = columnStart_[j]; e < columnStart_[j + 1]; ++e) {
                        const int r = index_[e];
                        if (r >= i)
                            work[r] += value_[e] * multiplier;
                    }
                }
                diagonal_[i] = work[i];
                largest = std::max(largest, std::fabs(work[i]));
                work[i] = 0.0;
                for (std::int64_t e = patternStart_[i]; e < patternStart_[i + 1]; ++e) {
                    const int r = patternRow_[e];
                    offDiagonal_[e] = work[r];
                    work[r] = 0.0;
                }
            }
            sliceLargest_[slice] = largest;
        });
        double largest = 1e-300;
        for (const double l : sliceLargest_)
            largest = std::max(largest, l);
        const SupernodalLdl::Pivots pivots =
            ldl_.factorize(diagonal_.data(), offDiagonal_.data(), largest * 1e-20, dropped_.data(), team);
        dropped = pivots.dropped;
        return pivots.dropped < m_;
    }

    /// Solves the factorised normal equations in place on the team's threads, with one step of
    /// iterative refinement (theta and delta as factorised).
    void solve(std::vector<double>& region, const std::vector<double>& theta, double delta) const {
        const std::vector<double> rhs = region;
        ldl_.solve(region.data(), team_);
        std::vector<double> t;
        transposeTimes(region, t);
        for (int j = 0; j < n_; ++j)
            t[j] *= theta[j];
        std::vector<double> residual;
        times(t, residual);
        for (int i = 0; i < m_; ++i)
            residual[i] = dropped_[i] ? 0.0 : rhs[i] - residual[i] - delta * region[i];
        ldl_.solve(residual.data(), team_);
        for (int i = 0; i < m_; ++i)
            region[i] += residual[i];
    }

private:
    /// For each row, the later rows that share a column with it; ordered by nested dissection and
    /// analysed.
    void buildPattern() {
        const CoinBigIndex* rowStart = byRow_.getVectorStarts();
        const int* rowLength = byRow_.getVectorLengths();
        const int* column = byRow_.getIndices();
        patternStart_.assign(m_ + 1, 0);
        std::vector<int> mark(m_, -1);
        for (int i = 0; i < m_; ++i) {
            for (CoinBigIndex k = rowStart[i]; k < rowStart[i] + rowLength[i]; ++k) {
                const int j = column[k];
                for (std::int64_t e = columnStart_[j]; e < columnStart_[j + 1]; ++e) {
                    const int r = index_[e];
                    if (r > i && mark[r] != i) {
                        mark[r] = i;
                        patternRow_.push_back(r);
                    }
                }
            }
            patternStart_[i + 1] = static_cast<std::int64_t>(patternRow_.size());
        }
        std::vector<int> order = nestedDissectionOrder(m_, patternStart_, patternRow_);
        if (order.empty()) {
            order.resize(m_);
            for (int i = 0; i < m_; ++i)
                order[i] = i;
        }
        ldl_.analyse(m_, patternStart_, patternRow_, order);
        diagonal_.assign(m_, 0.0);
        offDiagonal_.assign(patternRow_.size(), 0.0);
        dropped_.assign(m_, 0);
    }

    SupernodalLdl::Team& team_;
    int m_ = 0, nc_ = 0, n_ = 0, bounds_ = 0;
    CoinPackedMatrix byRow_;
    std::vector<std::int64_t> columnStart_;
    std::vector<int> index_;
    std::vector<double> value_;
    std::vector<int> slackOf_, slackRow_;
    std::vector<double> b_, c_, lower_, upper_;
    std::vector<std::int64_t> patternStart_;
    std::vector<int> patternRow_;
    SupernodalLdl ldl_;
    std::vector<double> diagonal_, offDiagonal_, sliceLargest_;
    std::vector<char> dropped_;
    std::vector<std::vector<double>> works_;
};

double maxNorm(const std::vector<double>& v) {
    double m = 0.0;
    for (const double x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

/// The method's own iterate, by variables (columns, then slacks).
struct Iterate {
    std::vector<double> v, zl, zu, y;
};

/// Mehrotra's starting point: the least-norm solution of A v = b and the least-squares duals,
/// shifted inside the bounds and then towards the centre.
Iterate coldStart(Program& p, double floor, SupernodalLdl::Team& team) {
    const int n = p.variables();
    const int m = p.rows();
    const std::vector<double> unit(n, 1.0);
    const double delta = 1e-8;
    Iterate it;
    it.v.assign(n, 0.0);
    it.zl.assign(n, 0.0);
    it.zu.assign(n, 0.0);
    it.y.assign(m, 0.0);
    if (!p.factorize(unit, delta, team))
        return it;
    std::vector<double> w = p.rhs();
    p.solve(w, unit, delta);
    p.transposeTimes(w, it.v);
    std::vector<double> ac;
    p.times(p.costs(), ac);
    p.solve(ac, unit, delta);
    it.y = ac;
    std::vector<double> z;
    p.transposeTimes(it.y, z);
    for (int j = 0; j < n; ++j)
        z[j] = p.cost(j) - z[j];
    // Distances to the bounds and the bound duals, before the shifts.
    std::vector<double> wl(n, 0.0), wu(n, 0.0);
    double least = HUGE_VAL, leastDual = HUGE_VAL;
    for (int j = 0; j < n; ++j) {
        if (p.hasLower(j)) {
            wl[j] = it.v[j] - p.lower(j);
            it.zl[j] = p.hasUpper(j) ? std::max(z[j], 0.0) : z[j];
            least = std::min(least, wl[j]);
            leastDual = std::min(leastDual, it.zl[j]);
        }
        if (p.hasUpper(j)) {
            wu[j] = p.upper(j) - it.v[j];
            it.zu[j] = p.hasLower(j) ? std::max(-z[j], 0.0) : -z[j];
            least = std::min(least, wu[j]);
            leastDual = std::min(leastDual, it.zu[j]);
        }
    }
    if (least == HUGE_VAL)
        return it;
    const double shift = std::max(0.0, -1.5 * least);
    const double dualShift = std::max(0.0, -1.5 * leastDual);
    double product = 0.0, sumW = 0.0, sumZ = 0.0;
    for (int j = 0; j < n; ++j) {
        if (p.hasLower(j)) {
            wl[j] += shift;
            it.zl[j] += dualShift;
            product += wl[j] * it.zl[j];
            sumW += wl[j];
            sumZ += it.zl[j];
        }
        if (p.hasUpper(j)) {
            wu[j] += shift;
            it.zu[j] += dualShift;
            product += wu[j] * it.zu[j];
            sumW += wu[j];
            sumZ += it.zu[j];
        }
    }
    // A program whose right-hand side and costs make the shifts vanish (b = 0 and A'y = c) still
    // needs a point inside: order one, the scale of a layout's values.
    const double shift2 = sumZ > 0.0 && product > 0.0 ? 0.5 * product / sumZ : 1.0;
    const double dualShift2 = sumW > 0.0 && product > 0.0 ? 0.5 * product / sumW : 1.0;
    for (int j = 0; j < n; ++j) {
        const bool lo = p.hasLower(j);
        const bool up = p.hasUpper(j);
        if (lo)
            it.zl[j] = std::max(it.zl[j] + dualShift2, floor);
        if (up)
            it.zu[j] = std::max(it.zu[j] + dualShift2, floor);
        if (lo && up) {
            const double range = p.upper(j) - p.lower(j);
            const double margin = std::min(std::max(shift + shift2, floor), 0.5 * range);
            it.v[j] = std::clamp(it.v[j], p.lower(j) + margin, p.upper(j) - margin);
        } else if (lo) {
            it.v[j] = p.lower(j) + std::max(wl[j] + shift2, floor);
        } else if (up) {
            it.v[j] = p.upper(j) - std::max(wu[j] + shift2, floor);
        }
    }
    return it;
}

/// The longest step in [0, 1] along d that keeps w + alpha d positive.
double longestStep(const std::vector<double>& w, const std::vector<double>& d, const std::vector<char>& has,
                   double sign = 1.0) {
    double alpha = 1.0;
    for (std::size_t j = 0; j < w.size(); ++j)
        if (has[j] && sign * d[j] < 0.0)
            alpha = std::min(alpha, -w[j] / (sign * d[j]));
    return alpha;
}

/// Marks the point the model holds as CLP marks its barrier's optimum: the objective of its
/// values and an optimal status (no basis).
bool finishOwnPoint(ClpSimplex& model) {
    model.computeObjectiveValue();
    model.setProblemStatus(0);
    return true;
}

} // namespace

InteriorOutcome solveInterior(ClpSimplex& model, const InteriorSettings& settings,
                              const PrimalDualPoint& start, SupernodalLdl::Team& team) {
    InteriorOutcome out;
    Program p(model, team);
    const int n = p.variables();
    const int m = p.rows();
    const int nc = p.columns();
    std::vector<char> hasL(n), hasU(n);
    for (int j = 0; j < n; ++j) {
        hasL[j] = p.hasLower(j);
        hasU[j] = p.hasUpper(j);
    }
    Iterate it;
    if (!start.empty() && static_cast<int>(start.x.size()) == nc && static_cast<int>(start.y.size()) == m) {
        it.v.assign(n, 0.0);
        it.zl.assign(n, 0.0);
        it.zu.assign(n, 0.0);
        for (int j = 0; j < nc; ++j) {
            it.v[j] = start.x[j];
            it.zl[j] = hasL[j] ? start.zl[j] : 0.0;
            it.zu[j] = hasU[j] ? start.zu[j] : 0.0;
        }
        for (int i = 0; i < m; ++i) {
            const int k = p.slackOf(i);
            if (k < 0)
                continue;
            it.v[nc + k] = start.s[i];
            it.zl[nc + k] = hasL[nc + k] ? start.sl[i] : 0.0;
            it.zu[nc + k] = hasU[nc + k] ? start.su[i] : 0.0;
        }
        it.y = start.y;
    } else {
        it = coldStart(p, settings.startFloor, team);
    }

    const double bNorm = maxNorm(p.rhs());
    const double cNorm = maxNorm(p.costs());
    const int bounds = std::max(1, p.bounds());
    std::vector<double> rp, rd, aty, theta(n), g(n), rhs(m), dv(n), dy(m), dzl(n), dzu(n), wl(n), wu(n);
    std::vector<double> rl(n), ru(n), dvAff(n), dzlAff(n), dzuAff(n);
    std::vector<double> dvC(n), dyC(m), dzlC(n), dzuC(n);
    std::vector<double> av;
    const auto objectives = [&](double& primal, double& dual) {
        primal = 0.0;
        dual = 0.0;
        for (int j = 0; j < n; ++j) {
            primal += p.cost(j) * it.v[j];
            if (hasL[j])
                dual += p.lower(j) * it.zl[j];
            if (hasU[j])
                dual -= p.upper(j) * it.zu[j];
        }
        for (int i = 0; i < m; ++i)
            dual += p.rhs(i) * it.y[i];
    };

    // Solves for the direction of complementarity targets rl, ru (the factorisation holds theta).
    const auto direction = [&](std::vector<double>& outV, std::vector<double>& outY,
                               std::vector<double>& outZl, std::vector<double>& outZu) {
        for (int j = 0; j < n; ++j) {
            double gj = rd[j];
            if (hasL[j])
                gj -= rl[j] / wl[j];
            if (hasU[j])
                gj += ru[j] / wu[j];
            g[j] = gj * theta[j];
        }
        p.times(g, rhs);
        for (int i = 0; i < m; ++i)
            rhs[i] += rp[i];
        outY = rhs;
        p.solve(outY, theta, settings.dualRegularisation);
        p.transposeTimes(outY, outV);
        for (int j = 0; j < n; ++j) {
            outV[j] = theta[j] * outV[j] - g[j];
            outZl[j] = hasL[j] ? (rl[j] - it.zl[j] * outV[j]) / wl[j] : 0.0;
            outZu[j] = hasU[j] ? (ru[j] + it.zu[j] * outV[j]) / wu[j] : 0.0;
        }
    };
    const auto steps = [&](const std::vector<double>& v, const std::vector<double>& zlD,
                           const std::vector<double>& zuD, double& alphaP, double& alphaD) {
        alphaP = std::min(longestStep(wl, v, hasL), longestStep(wu, v, hasU, -1.0));
        alphaD = std::min(longestStep(it.zl, zlD, hasL), longestStep(it.zu, zuD, hasU));
    };

    double lastP = 0.0, lastD = 0.0;
    for (int iteration = 0;; ++iteration) {
        for (int j = 0; j < n; ++j) {
            wl[j] = hasL[j] ? it.v[j] - p.lower(j) : 0.0;
            wu[j] = hasU[j] ? p.upper(j) - it.v[j] : 0.0;
        }
        p.times(it.v, av);
        rp.resize(m);
        for (int i = 0; i < m; ++i)
            rp[i] = p.rhs(i) - av[i];
        p.transposeTimes(it.y, aty);
        rd.resize(n);
        double complementarity = 0.0;
        for (int j = 0; j < n; ++j) {
            rd[j] = p.cost(j) - aty[j] - it.zl[j] + it.zu[j];
            if (hasL[j])
                complementarity += wl[j] * it.zl[j];
            if (hasU[j])
                complementarity += wu[j] * it.zu[j];
        }
        const double mu = complementarity / bounds;
        double primal = 0.0, dual = 0.0;
        objectives(primal, dual);
        out.iterations = iteration;
        out.primalInfeasibility = maxNorm(rp) / (1.0 + bNorm);
        out.dualInfeasibility = maxNorm(rd) / (1.0 + cNorm);
        out.gap = std::fabs(primal - dual) / (1.0 + std::fabs(primal));
        out.primalObjective = primal;
        out.dualObjective = dual;
        if (settings.watch)
            settings.watch({iteration, out.primalInfeasibility, out.dualInfeasibility, out.gap, mu, lastP,
                            lastD, p.dropped});
        if (!(std::isfinite(mu) && maxNorm(it.v) < runOffLimit && maxNorm(it.y) < runOffLimit)) {
            out.end = InteriorEnd::Failed;
            break;
        }
        const auto keep = [&](PrimalDualPoint& k) {
            k.x.assign(it.v.begin(), it.v.begin() + nc);
            k.zl.assign(it.zl.begin(), it.zl.begin() + nc);
            k.zu.assign(it.zu.begin(), it.zu.begin() + nc);
            k.s.assign(m, 0.0);
            k.sl.assign(m, 0.0);
            k.su.assign(m, 0.0);
            for (int i = 0; i < m; ++i)
                if (const int s = p.slackOf(i); s >= 0) {
                    k.s[i] = it.v[nc + s];
                    k.sl[i] = it.zl[nc + s];
                    k.su[i] = it.zu[nc + s];
                } else {
                    k.s[i] = av[i];
                }
            k.y = it.y;
            k.mu = mu;
        };
        if (settings.keepGap > 0.0 && out.keptAt < 0 && out.gap <= settings.keepGap &&
            out.primalInfeasibility <= settings.keepGap && out.dualInfeasibility <= settings.keepGap) {
            out.keptAt = iteration;
            keep(out.kept);
        }
        if (settings.looseKeepGap > 0.0 && out.keptLooseAt < 0 && out.gap <= settings.looseKeepGap &&
            out.primalInfeasibility <= settings.looseKeepGap && out.dualInfeasibility <= settings.looseKeepGap) {
            out.keptLooseAt = iteration;
            keep(out.keptLoose);
        }
        if (out.primalInfeasibility <= settings.primalTolerance &&
            out.dualInfeasibility <= settings.dualTolerance && out.gap <= settings.gapTolerance) {
            out.end = InteriorEnd::Optimal;
            break;
        }
        if (iteration >= settings.maximumIterations) {
            out.end = InteriorEnd::Unfinished;
            break;
        }
        if (stopAsked(model)) {
            out.end = InteriorEnd::Unfinished;
            break;
        }
        for (int j = 0; j < n; ++j) {
            double inverse = hasL[j] || hasU[j] ? settings.primalRegularisation : 0.0;
            if (hasL[j])
                inverse += it.zl[j] / wl[j];
            if (hasU[j])
                inverse += it.zu[j] / wu[j];
            if (!hasL[j] && !hasU[j])
                inverse = settings.freeRegularisation;
            theta[j] = 1.0 / inverse;
        }
        if (!p.factorize(theta, settings.dualRegularisation, team)) {
            out.end = InteriorEnd::Unfinished;
            break;
        }
        // Predictor: the affine direction.
        for (int j = 0; j < n; ++j) {
            rl[j] = hasL[j] ? -wl[j] * it.zl[j] : 0.0;
            ru[j] = hasU[j] ? -wu[j] * it.zu[j] : 0.0;
        }
        direction(dvAff, dy, dzlAff, dzuAff);
        double alphaP = 0.0, alphaD = 0.0;
        steps(dvAff, dzlAff, dzuAff, alphaP, alphaD);
        double affine = 0.0;
        for (int j = 0; j < n; ++j) {
            if (hasL[j])
                affine += (wl[j] + alphaP * dvAff[j]) * (it.zl[j] + alphaD * dzlAff[j]);
            if (hasU[j])
                affine += (wu[j] - alphaP * dvAff[j]) * (it.zu[j] + alphaD * dzuAff[j]);
        }
        const double muAffine = affine / bounds;
        const double sigma = std::pow(std::clamp(muAffine / mu, 0.0, 1.0), 3);
        // Corrector: centred on sigma mu, with the second-order term of the affine step.
        for (int j = 0; j < n; ++j) {
            rl[j] = hasL[j] ? sigma * mu - wl[j] * it.zl[j] - dvAff[j] * dzlAff[j] : 0.0;
            ru[j] = hasU[j] ? sigma * mu - wu[j] * it.zu[j] + dvAff[j] * dzuAff[j] : 0.0;
        }
        direction(dv, dy, dzl, dzu);
        double correctedP = 0.0, correctedD = 0.0;
        steps(dv, dzl, dzu, correctedP, correctedD);
        // The second-order term can turn the direction into the boundary where the affine step
        // went far: then the centred direction without it.
        if (std::min(correctedP, correctedD) < 0.1 * std::min(alphaP, alphaD)) {
            for (int j = 0; j < n; ++j) {
                rl[j] = hasL[j] ? std::max(sigma, 0.1) * mu - wl[j] * it.zl[j] : 0.0;
                ru[j] = hasU[j] ? std::max(sigma, 0.1) * mu - wu[j] * it.zu[j] : 0.0;
            }
            direction(dv, dy, dzl, dzu);
            steps(dv, dzl, dzu, correctedP, correctedD);
        }
        // Centrality correctors: each asks the products that a longer step would leave far from
        // the target to come back into a band about it, and is kept while it lengthens the step.
        const double target = std::max(sigma, 0.1) * mu;
        for (int k = 0; k < settings.centralityCorrectors && std::min(correctedP, correctedD) < 1.0; ++k) {
            const double trialP = std::min(1.0, correctedP + centralityStepGain);
            const double trialD = std::min(1.0, correctedD + centralityStepGain);
            const auto correction = [&](double w, double z) {
                const double product = w * z;
                if (product < centralityBand * target)
                    return centralityBand * target - product;
                if (product > target / centralityBand)
                    return std::max(target / centralityBand - product, -target / centralityBand);
                return 0.0;
            };
            for (int j = 0; j < n; ++j) {
                if (hasL[j])
                    rl[j] += correction(wl[j] + trialP * dv[j], it.zl[j] + trialD * dzl[j]);
                if (hasU[j])
                    ru[j] += correction(wu[j] - trialP * dv[j], it.zu[j] + trialD * dzu[j]);
            }
            direction(dvC, dyC, dzlC, dzuC);
            double p2 = 0.0, d2 = 0.0;
            steps(dvC, dzlC, dzuC, p2, d2);
            if (!(p2 + d2 >= (1.0 + centralityAcceptance) * (correctedP + correctedD) &&
                  std::min(p2, d2) >= std::min(correctedP, correctedD)))
                break;
            dv.swap(dvC);
            dy.swap(dyC);
            dzl.swap(dzlC);
            dzu.swap(dzuC);
            correctedP = p2;
            correctedD = d2;
        }
        alphaP = correctedP;
        alphaD = correctedD;
        alphaP = std::min(1.0, stepFraction * alphaP);
        alphaD = std::min(1.0, stepFraction * alphaD);
        if (!(alphaP > 1e-12 || alphaD > 1e-12)) {
            out.end = InteriorEnd::Unfinished;
            break;
        }
        lastP = alphaP;
        lastD = alphaD;
        for (int j = 0; j < n; ++j) {
            it.v[j] += alphaP * dv[j];
            it.zl[j] += alphaD * dzl[j];
            it.zu[j] += alphaD * dzu[j];
        }
        for (int i = 0; i < m; ++i)
            it.y[i] += alphaD * dy[i];
    }

    // The end point in the model, in its own sense.
    const double sense = model.optimizationDirection();
    double* x = model.primalColumnSolution();
    double* activity = model.primalRowSolution();
    double* y = model.dualRowSolution();
    double* reducedCost = model.dualColumnSolution();
    std::vector<double> columnsOnly(it.v);
    std::fill(columnsOnly.begin() + nc, columnsOnly.end(), 0.0);
    p.times(columnsOnly, av);
    p.transposeTimes(it.y, aty);
    for (int j = 0; j < nc; ++j) {
        x[j] = it.v[j];
        reducedCost[j] = sense * (p.cost(j) - aty[j]);
    }
    for (int i = 0; i < m; ++i) {
        activity[i] = av[i];
        y[i] = sense * it.y[i];
    }
    out.primalObjective *= sense;
    out.dualObjective *= sense;
    return out;
}

PrimalDualPoint warmPoint(const ClpSimplex& later, const PrimalDualPoint& earlier,
                          const std::vector<int>& earlierColumn, const std::vector<int>& earlierRow) {
    const int m = later.getNumRows();
    const int nc = later.getNumCols();
    const double sense = later.optimizationDirection();
    const double mu = std::max(earlier.mu, 1e-12);
    const double newValue = std::sqrt(mu);
    PrimalDualPoint p;
    p.mu = mu;
    p.y.assign(m, 0.0);
    p.s.assign(m, 0.0);
    p.sl.assign(m, 0.0);
    p.su.assign(m, 0.0);
    for (int i = 0; i < m; ++i) {
        const int e = earlierRow[i];
        const double rl = later.getRowLower()[i];
        const double ru = later.getRowUpper()[i];
        if (e >= 0) {
            p.y[i] = earlier.y[e];
            p.s[i] = earlier.s[e];
            p.sl[i] = earlier.sl[e];
            p.su[i] = earlier.su[e];
        }
        if (rl == ru)
            continue;
        // A slack inside its bounds, with duals of them on the centre where it had none.
        const bool lo = finiteBound(rl);
        const bool up = finiteBound(ru);
        const double margin = lo && up ? std::min(newValue, 0.5 * (ru - rl)) : newValue;
        if (lo && !(p.s[i] - rl >= margin * 1e-3))
            p.s[i] = rl + margin;
        if (up && !(ru - p.s[i] >= margin * 1e-3))
            p.s[i] = ru - margin;
        if (lo && !(p.sl[i] > 0.0))
            p.sl[i] = mu / (p.s[i] - rl);
        if (up && !(p.su[i] > 0.0))
            p.su[i] = mu / (ru - p.s[i]);
        if (!lo)
            p.sl[i] = 0.0;
        if (!up)
            p.su[i] = 0.0;
    }
    p.x.assign(nc, 0.0);
    p.zl.assign(nc, 0.0);
    p.zu.assign(nc, 0.0);
    const Columns a(later);
    for (int j = 0; j < nc; ++j) {
        const double l = later.getColLower()[j];
        const double u = later.getColUpper()[j];
        const bool lo = finiteBound(l);
        const bool up = finiteBound(u);
        const int e = earlierColumn[j];
        if (e >= 0) {
            p.x[j] = earlier.x[e];
            p.zl[j] = lo ? earlier.zl[e] : 0.0;
            p.zu[j] = up ? earlier.zu[e] : 0.0;
            if ((!lo || p.x[j] > l) && (!up || p.x[j] < u) && (!lo || p.zl[j] > 0.0) &&
                (!up || p.zu[j] > 0.0))
                continue;
        }
        // A new column: the reduced cost the earlier duals give it.
        double reduced = sense * later.getObjCoefficients()[j];
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k)
            reduced -= a.value[k] * p.y[a.index[k]];
        if (lo && up) {
            // Near the bound the reduced cost prices, its dual that reduced cost (no nearer than
            // half the range).
            const double z = std::max(std::fabs(reduced), mu / newValue);
            const double distance = std::min(mu / z, 0.5 * (u - l));
            p.x[j] = reduced >= 0.0 ? l + distance : u - distance;
            p.zl[j] = reduced >= 0.0 ? z : mu / (p.x[j] - l);
            p.zu[j] = reduced >= 0.0 ? mu / (u - p.x[j]) : z;
        } else if (lo) {
            const double z = reduced > mu / newValue ? reduced : mu / newValue;
            p.zl[j] = z;
            p.x[j] = l + mu / z;
        } else if (up) {
            const double z = -reduced > mu / newValue ? -reduced : mu / newValue;
            p.zu[j] = z;
            p.x[j] = u - mu / z;
        } else {
            p.x[j] = 0.0;
        }
    }
    return p;
}

bool solveOwnInterior(ClpSimplex& program, KeptInterior& kept) {
    const int nc = program.getNumCols();
    const int m = program.getNumRows();
    const bool mapped = !kept.nextColumn.empty() && static_cast<int>(kept.nextColumn.size()) == nc &&
                        static_cast<int>(kept.nextRow.size()) == m;
    std::vector<int> earlierColumn, earlierRow;
    int fresh = nc;
    if (mapped && !kept.point.empty() && kept.nextWholeColumns >= kept.wholeColumns) {
        std::vector<int> byWhole(static_cast<std::size_t>(kept.wholeColumns), -1);
        for (std::size_t k = 0; k < kept.column.size(); ++k)
            if (kept.column[k] < kept.wholeColumns)
                byWhole[kept.column[k]] = static_cast<int>(k);
        earlierColumn.assign(nc, -1);
        fresh = 0;
        for (int j = 0; j < nc; ++j) {
            const int whole = kept.nextColumn[j];
            earlierColumn[j] = whole < kept.wholeColumns ? byWhole[whole] : -1;
            fresh += earlierColumn[j] < 0;
        }
        int largestRow = -1;
        for (const int i : kept.row)
            largestRow = std::max(largestRow, i);
        std::vector<int> rowByWhole(static_cast<std::size_t>(largestRow + 1), -1);
        for (std::size_t k = 0; k < kept.row.size(); ++k)
            rowByWhole[kept.row[k]] = static_cast<int>(k);
        earlierRow.assign(m, -1);
        for (int i = 0; i < m; ++i) {
            const int whole = kept.nextRow[i];
            earlierRow[i] = whole <= largestRow ? rowByWhole[whole] : -1;
        }
    }
    // Few new columns start from the iterate kept near the optimum; many from the one kept early,
    // which is well inside its bounds and leaves the new columns room to enter.
    const bool few = fresh <= warmNewColumnShare * nc;
    const PrimalDualPoint& from = few ? kept.point : kept.loosePoint;
    const bool warm = !earlierColumn.empty() && !from.empty();
    PrimalDualPoint start;
    if (warm)
        start = warmPoint(program, from, earlierColumn, earlierRow);
    InteriorSettings settings;
    // A little tighter than CLP's barrier is run with (1e-8): the point's objective then agrees
    // with that of CLP's to about 1e-10 relative.
    settings.primalTolerance = 1e-9;
    settings.dualTolerance = 1e-9;
    settings.gapTolerance = 1e-10;
    settings.keepGap = keptIterateGap;
    settings.looseKeepGap = looseKeptIterateGap;
    settings.centralityCorrectors = passCentralityCorrectors;
    SupernodalLdl::Team team(coresAvailable());
    InteriorOutcome out = solveInterior(program, settings, start, team);
    kept.iterations = out.iterations;
    kept.ran = true;
    kept.warm = warm;
    kept.fromLoose = warm && !few;
    kept.gaveUp = kept.gaveUp || out.end != InteriorEnd::Optimal;
    if (out.end != InteriorEnd::Optimal || out.keptAt < 0) {
        kept.clear();
        return out.end == InteriorEnd::Optimal && finishOwnPoint(program);
    }
    // A run from the near iterate starts inside the loose gap and passes no loose iterate: the one
    // kept before, extended to this program's columns, stands for it (a start near the optimum
    // for many new columns crawls: on the third pass of the anchor at 10,000 nodes it ended after
    // 200 iterations short of it).
    if (warm && few)
        kept.loosePoint = kept.loosePoint.empty() ? PrimalDualPoint{}
                                                  : warmPoint(program, kept.loosePoint, earlierColumn, earlierRow);
    else
        kept.loosePoint = out.keptLooseAt >= 0 ? std::move(out.keptLoose) : PrimalDualPoint{};
    kept.point = std::move(out.kept);
    if (mapped) {
        kept.column = kept.nextColumn;
        kept.row = kept.nextRow;
        kept.wholeColumns = kept.nextWholeColumns;
    } else {
        kept.clear();
    }
    return finishOwnPoint(program);
}

} // namespace mpl::detail
