#include "mpl/clp/SiftedSolve.h"

#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mpl::detail {

namespace {

/// The working program: every row of the model, the first members, one artificial column per row
/// whose bounds exclude 0, then the columns taken in since, in the order they came.
class Working {
public:
    explicit Working(const ClpSimplex& model) : model_(model), a_(model), member_(model.getNumCols(), 0) {
        program.messageHandler()->setLogLevel(0);
        program.setPrimalTolerance(model.primalTolerance());
        program.setDualTolerance(model.dualTolerance());
        program.setFactorizationFrequency(model.getNumRows() / 50 + 100);
        if (ClpEventHandler* handler = model.eventHandler())
            program.passInEventHandler(handler);
    }

    const std::vector<char>& member() const { return member_; }
    bool hasArtificials() const { return artificials_ > 0; }

    /// The first members: the free columns, and enough others that every row is met by two.
    void seed() {
        const int nRows = model_.getNumRows();
        const int nCols = model_.getNumCols();
        std::vector<int> met(nRows, 0);
        std::vector<int> first;
        auto take = [&](int j) {
            member_[j] = 1;
            first.push_back(j);
            for (CoinBigIndex k = a_.begin(j); k < a_.end(j); ++k)
                ++met[a_.index[k]];
        };
        for (int j = 0; j < nCols; ++j)
            if (isFree(model_, j))
                take(j);
        for (int j = 0; j < nCols; ++j) {
            if (member_[j] || model_.getColUpper()[j] <= 0.0)
                continue;
            bool wanted = false;
            for (CoinBigIndex k = a_.begin(j); k < a_.end(j) && !wanted; ++k)
                wanted = a_.value[k] != 0.0 && met[a_.index[k]] < 2;
            if (wanted)
                take(j);
        }
        std::sort(first.begin(), first.end());
        load(first);
    }

    /// The first members of a solve from the model's basis: its basic columns, and every column
    /// that is free, not bounded below by 0 or away from 0, with the model's statuses and values
    /// and its rows' statuses; the artificials stand nonbasic at 0.
    void seedFromBasis() {
        const int nCols = model_.getNumCols();
        const double* x = model_.getColSolution();
        std::vector<int> first;
        for (int j = 0; j < nCols; ++j)
            if (model_.getColumnStatus(j) == ClpSimplex::basic || isFree(model_, j) ||
                model_.getColLower()[j] != 0.0 || x[j] != 0.0) {
                member_[j] = 1;
                first.push_back(j);
            }
        load(first);
        program.createStatus();
        double* w = program.primalColumnSolution();
        for (int c = 0; c < program.getNumCols(); ++c) {
            if (const int j = order_[c]; j >= 0) {
                program.setColumnStatus(c, model_.getColumnStatus(j));
                w[c] = x[j];
            } else {
                placeNewColumn(program, c);
            }
        }
        for (int i = 0; i < model_.getNumRows(); ++i)
            program.setRowStatus(i, model_.getRowStatus(i));
    }
    /// Takes the columns in, nonbasic at 0 so that the last basis stays a basis.
    void takeIn(const std::vector<int>& columns) {
        std::vector<CoinBigIndex> starts{0};
        std::vector<int> index;
        std::vector<double> value;
        std::vector<double> lower, upper, cost;
        gather(columns, starts, index, value, lower, upper, cost);
        const int before = program.getNumCols();
        program.addColumns(static_cast<int>(columns.size()), lower.data(), upper.data(), cost.data(),
                           starts.data(), index.data(), value.data());
        for (int j : columns) {
            member_[j] = 1;
            order_.push_back(j);
        }
        for (int c = before; c < program.getNumCols(); ++c)
            placeNewColumn(program, c);
    }

    /// Model column of a working column, or -1 - row for the artificial of that row.
    int modelColumn(int w) const { return order_[w]; }

    /// Costs of the first phase (the artificials' sum, minimised) or the model's own, in its
    /// sense; the artificials are then held at 0.
    void useCosts(bool phaseOne) {
        phaseOne_ = phaseOne;
        const double* c = model_.getObjCoefficients();
        program.setOptimizationDirection(phaseOne ? 1.0 : model_.optimizationDirection());
        for (int w = 0; w < program.getNumCols(); ++w) {
            const int j = order_[w];
            program.setObjectiveCoefficient(w, j < 0 ? (phaseOne ? 1.0 : 0.0) : (phaseOne ? 0.0 : c[j]));
            if (j < 0 && !phaseOne)
                program.setColumnUpper(w, 0.0);
        }
    }

    /// Sum of the artificials' values.
    double artificialSum() const {
        double sum = 0.0;
        for (int w = 0; w < program.getNumCols(); ++w)
            if (order_[w] < 0)
                sum += std::fabs(program.getColSolution()[w]);
        return sum;
    }

    ClpSimplex program;

private:
    void gather(const std::vector<int>& columns, std::vector<CoinBigIndex>& starts, std::vector<int>& index,
                std::vector<double>& value, std::vector<double>& lower, std::vector<double>& upper,
                std::vector<double>& cost) const {
        for (int j : columns) {
            for (CoinBigIndex k = a_.begin(j); k < a_.end(j); ++k)
                if (a_.value[k] != 0.0) {
                    index.push_back(a_.index[k]);
                    value.push_back(a_.value[k]);
                }
            starts.push_back(static_cast<CoinBigIndex>(index.size()));
            lower.push_back(model_.getColLower()[j]);
            upper.push_back(model_.getColUpper()[j]);
            cost.push_back(phaseOne_ ? 0.0 : model_.getObjCoefficients()[j]);
        }
    }

    void load(const std::vector<int>& first) {
        const int nRows = model_.getNumRows();
        std::vector<CoinBigIndex> starts{0};
        std::vector<int> index;
        std::vector<double> value;
        std::vector<double> lower, upper, cost;
        gather(first, starts, index, value, lower, upper, cost);
        order_ = first;
        const double* rl = model_.getRowLower();
        const double* ru = model_.getRowUpper();
        for (int i = 0; i < nRows; ++i) {
            if (rl[i] <= 0.0 && ru[i] >= 0.0)
                continue;
            index.push_back(i);
            value.push_back(rl[i] > 0.0 ? 1.0 : -1.0);
            starts.push_back(static_cast<CoinBigIndex>(index.size()));
            lower.push_back(0.0);
            upper.push_back(COIN_DBL_MAX);
            cost.push_back(0.0);
            ++artificials_;
            order_.push_back(-1 - i);
        }
        program.loadProblem(static_cast<int>(starts.size()) - 1, nRows, starts.data(), index.data(),
                            value.data(), lower.data(), upper.data(), cost.data(), rl, ru);
    }

    const ClpSimplex& model_;
    Columns a_;
    std::vector<char> member_;
    std::vector<int> order_; ///< model column of each working column, -1 - row for an artificial
    int artificials_ = 0;
    bool phaseOne_ = true;
};

/// Puts the working optimum on the model: members' values and statuses, the others at 0 and
/// nonbasic, and each row's status (a basic artificial stands for its row's slack).
void putBack(ClpSimplex& model, const Working& work) {
    const ClpSimplex& w = work.program;
    const int nCols = model.getNumCols();
    const int nRows = model.getNumRows();
    if (!model.statusExists())
        model.createStatus();
    double* x = model.primalColumnSolution();
    for (int j = 0; j < nCols; ++j) {
        x[j] = 0.0;
        model.setColumnStatus(j, model.getColLower()[j] > -infiniteBound ? ClpSimplex::atLowerBound
                                                                         : ClpSimplex::isFree);
    }
    for (int i = 0; i < nRows; ++i) {
        model.setRowStatus(i, w.getRowStatus(i));
        model.primalRowSolution()[i] = w.getRowActivity()[i];
        model.dualRowSolution()[i] = w.getRowPrice()[i];
    }
    for (int c = 0; c < w.getNumCols(); ++c) {
        const int j = work.modelColumn(c);
        if (j >= 0) {
            x[j] = w.getColSolution()[c];
            model.setColumnStatus(j, w.getColumnStatus(c));
        } else if (w.getColumnStatus(c) == ClpSimplex::basic) {
            model.setRowStatus(-1 - j, ClpSimplex::basic);
        }
    }
}

} // namespace

ClpStatus primalFromBasis(ClpSimplex& model, const SolveOptions& options) {
    Working work(model);
    work.seedFromBasis();
    work.useCosts(false);
    work.program.scaling(options.scaling ? 3 : 0);
    limitSimplex(work.program, options.simplexIterations);
    // Columns priced out by less than the solver's own dual tolerance would not enter its basis.
    const double tolerance = std::max(1e-9, model.dualTolerance());
    const int limit = std::max(1000, Sifting::intakePerRow * model.getNumRows());
    bool settled = false;
    for (int round = 0; round < Sifting::maximumRounds; ++round) {
        work.program.primal(0, 0);
        const ClpStatus status = statusOf(work.program);
        if (status == ClpStatus::StoppedByEvent) {
            model.setProblemStatus(5);
            return status;
        }
        // A working program that cannot meet the rows appended since the basis with its columns
        // prices the columns left out on the duals it ended with, which weigh how far each row is
        // out: those that bring the rows in are taken in.
        const bool infeasible = status == ClpStatus::PrimalInfeasible && options.rowsAppended;
        if (status != ClpStatus::Optimal && !infeasible)
            break;
        const std::vector<int> in = priceOut(model, infeasible ? nullptr : model.getObjCoefficients(),
                                             work.program.optimizationDirection(), work.program.getRowPrice(),
                                             work.member(), limit, tolerance);
        if (in.empty()) {
            settled = !infeasible;
            break;
        }
        work.takeIn(in);
    }
    if (settled)
        putBack(model, work);
    // From the last basis (or the working optimum) the primal simplex on every column takes at
    // most about as many steps as the program has rows and columns (57,000 on a 2:1 slope of
    // 67,500), or it is lost in degenerate ones: near the critical factor of a sand slope (30,428)
    // it ran to the checked solve's full limit, 300,000 iterations, before the clean-up settled
    // the program. It stops at the program's size, and the clean-up takes over.
    const int iterations = model.maximumIterations();
    const long long size = static_cast<long long>(model.getNumRows()) + model.getNumCols();
    model.setMaximumIterations(
        static_cast<int>(std::min<long long>(iterations, std::max<long long>(50000, size))));
    model.primal(0, 0);
    model.setMaximumIterations(iterations);
    return statusOf(model);
}

bool worthWarmSifting(const ClpSimplex& model, const SolveOptions& options) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    if (options.algorithm != Algorithm::Primal || options.coldStart || !model.statusExists() ||
        !model.matrix() || nRows < WarmSifting::minimumRows ||
        nCols < WarmSifting::minimumColumnsPerRow * nRows)
        return false;
    // A basis some solve left: an all-slack one is a cold start.
    bool basic = false;
    for (int j = 0; j < nCols && !basic; ++j)
        basic = model.getColumnStatus(j) == ClpSimplex::basic;
    return basic;
}

bool worthSifting(const ClpSimplex& model, const SolveOptions& options) {
    const int nRows = model.getNumRows();
    const int nCols = model.getNumCols();
    const bool cold = options.coldStart || options.algorithm == Algorithm::Interior;
    if (!cold || nRows == 0 || !model.matrix() || nCols < Sifting::minimumColumns ||
        nCols < Sifting::costlessRatio * nRows)
        return false;
    const double* cost = model.getObjCoefficients();
    int bounded = 0;
    int costless = 0;
    for (int j = 0; j < nCols; ++j) {
        if (isFree(model, j))
            continue;
        if (model.getColLower()[j] != 0.0)
            return false;
        ++bounded;
        costless += cost[j] == 0.0 ? 1 : 0;
    }
    return nCols >= Sifting::minimumRatio * nRows ||
           (options.firstSolve && options.noMechanismColumn && bounded > 0 &&
            static_cast<double>(costless) >= Sifting::costlessShare * static_cast<double>(bounded));
}

std::vector<int> priceOut(const ClpSimplex& model, const double* cost, double sense, const double* y,
                          const std::vector<char>& member, int limit, double tolerance) {
    const Columns a(model);
    const int nCols = model.getNumCols();
    std::vector<std::pair<double, int>> found;
    for (int j = 0; j < nCols; ++j) {
        if (member[j] || model.getColUpper()[j] <= 0.0)
            continue;
        // CLP's duals are in the program's sense: c - A'y, turned for a maximisation, is what a
        // column at 0 gains per unit.
        double d = cost ? cost[j] : 0.0;
        double size = std::fabs(d);
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
            const double t = a.value[k] * y[a.index[k]];
            d -= t;
            size += std::fabs(t);
        }
        d *= sense;
        if (d < -tolerance * (1.0 + size))
            found.emplace_back(d, j);
    }
    if (static_cast<int>(found.size()) > limit) {
        std::nth_element(found.begin(), found.begin() + limit, found.end());
        found.resize(limit);
    }
    std::vector<int> columns;
    columns.reserve(found.size());
    for (const auto& f : found)
        columns.push_back(f.second);
    std::sort(columns.begin(), columns.end());
    return columns;
}

SolveOutcome solveSifted(ClpSimplex& model, const SolveOptions& options) {
    Working work(model);
    work.seed();
    bool phaseOne = work.hasArtificials();
    work.useCosts(phaseOne);
    const int limit = std::max(1000, Sifting::intakePerRow * model.getNumRows());
    double rhsScale = 1.0;
    for (int i = 0; i < model.getNumRows(); ++i)
        for (const double b : {model.getRowLower()[i], model.getRowUpper()[i]})
            if (std::fabs(b) < infiniteBound)
                rhsScale = std::max(rhsScale, std::fabs(b));

    SolveOptions next = options;
    next.algorithm = Algorithm::Dual;
    next.coldStart = true;
    bool settled = false;
    for (int round = 0; round < Sifting::maximumRounds; ++round) {
        const SolveOutcome out = solveWhole(work.program, next);
        if (out.status == ClpStatus::StoppedByEvent) {
            model.setProblemStatus(5);
            return out;
        }
        if (!out.optimal())
            break;
        // From here on each solve starts from the last optimum, which stays primal feasible.
        next.algorithm = Algorithm::Primal;
        next.coldStart = false;
        const double* y = work.program.getRowPrice();
        if (phaseOne && work.artificialSum() <= 1e-9 * rhsScale) {
            phaseOne = false;
            work.useCosts(false);
            continue;
        }
        const std::vector<int> in = priceOut(model, phaseOne ? nullptr : model.getObjCoefficients(),
                                             work.program.optimizationDirection(), y, work.member(), limit);
        if (in.empty()) {
            // No column left out prices out: the working optimum is the program's, unless the
            // first phase is still on (the program looks infeasible, which the whole settles).
            settled = !phaseOne;
            break;
        }
        work.takeIn(in);
    }
    if (!settled)
        return solveWhole(model, options);
    putBack(model, work);
    SolveOptions confirmOn = options;
    confirmOn.algorithm = Algorithm::Primal;
    confirmOn.coldStart = false;
    SolveOutcome out = solveWhole(model, confirmOn);
    out.siftedCostless = model.getNumCols() < Sifting::minimumRatio * model.getNumRows();
    return out;
}

} // namespace mpl::detail
