#include "mpl/clp/WarmInterior.h"

#include "mpl/clp/CheckedSolve.h"
#include "mpl/support/RandomLp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace mpl::detail {
namespace {

/// The first `columns` columns of lp, with all its rows.
void load(ClpSimplex& model, const test::LpData& lp, int columns) {
    const int rows = static_cast<int>(lp.rhs.size());
    std::vector<CoinBigIndex> start{0};
    std::vector<int> index;
    std::vector<double> value, lower, upper, cost;
    for (int j = 0; j < columns; ++j) {
        const test::LpData::Column& c = lp.columns[j];
        for (const auto& [row, v] : c.entries) {
            index.push_back(row);
            value.push_back(v);
        }
        start.push_back(static_cast<CoinBigIndex>(index.size()));
        lower.push_back(c.lower);
        upper.push_back(c.upper >= 1e30 ? COIN_DBL_MAX : c.upper);
        cost.push_back(c.cost);
    }
    std::vector<double> rowLower(rows), rowUpper(rows);
    for (int i = 0; i < rows; ++i) {
        rowLower[i] = lp.type[i] == 'L' ? -COIN_DBL_MAX : lp.rhs[i];
        rowUpper[i] = lp.type[i] == 'G' ? COIN_DBL_MAX : lp.rhs[i];
    }
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(columns, rows, start.data(), index.data(), value.data(), lower.data(), upper.data(),
                      cost.data(), rowLower.data(), rowUpper.data());
}

double simplexOptimum(const ClpSimplex& program) {
    ClpSimplex copy(program);
    copy.messageHandler()->setLogLevel(0);
    copy.dual();
    EXPECT_EQ(copy.status(), 0);
    return copy.objectiveValue();
}

void expectOptimum(const InteriorOutcome& out, double optimum, const char* what) {
    EXPECT_EQ(out.end, InteriorEnd::Optimal) << what;
    EXPECT_NEAR(out.primalObjective, optimum, 1e-7 * (1.0 + std::fabs(optimum))) << what;
    EXPECT_NEAR(out.dualObjective, optimum, 1e-7 * (1.0 + std::fabs(optimum))) << what;
}

// Every kind of column and row the method takes: a free column (the load factor of a layout), a
// column with an upper bound, an equality, a one-sided and a ranged row, minimised and maximised.
// Maximise lambda = x1 + x2 with x1 + 2 x2 <= 4, x1 <= 3 and 1 <= x1 - x2 <= 10: x1 = 3, x2 = 0.5,
// lambda = 3.5, and the duals are those of the two rows that hold.
TEST(WarmInterior, ReachesTheOptimumOfASmallProgramWithEveryKindOfColumnAndRow) {
    for (const double sense : {1.0, -1.0}) {
        ClpSimplex model;
        model.messageHandler()->setLogLevel(0);
        // Columns: lambda (free), x1 in [0, 3], x2 >= 0.
        const CoinBigIndex start[] = {0, 1, 4, 7};
        const int index[] = {0, 0, 1, 2, 0, 1, 2};
        const double value[] = {1.0, -1.0, 1.0, 1.0, -1.0, 2.0, -1.0};
        const double lower[] = {-COIN_DBL_MAX, 0.0, 0.0};
        const double upper[] = {COIN_DBL_MAX, 3.0, COIN_DBL_MAX};
        const double cost[] = {-sense, 0.0, 0.0};
        const double rowLower[] = {0.0, -COIN_DBL_MAX, 1.0};
        const double rowUpper[] = {0.0, 4.0, 10.0};
        model.loadProblem(3, 3, start, index, value, lower, upper, cost, rowLower, rowUpper);
        model.setOptimizationDirection(sense);
        SupernodalLdl::Team team(1);
        const InteriorOutcome out = solveInterior(model, {}, {}, team);
        SCOPED_TRACE(sense);
        EXPECT_EQ(out.end, InteriorEnd::Optimal);
        EXPECT_NEAR(out.primalObjective, -3.5 * sense, 1e-7);
        EXPECT_NEAR(model.getColSolution()[0], 3.5, 1e-6);
        EXPECT_NEAR(model.getColSolution()[1], 3.0, 1e-6);
        EXPECT_NEAR(model.getColSolution()[2], 0.5, 1e-6);
        // The point left in the model is priced as CLP prices its own, c - A'y in the model's sense.
        EXPECT_NEAR(model.getRowPrice()[1], -0.5 * sense, 1e-6);
        EXPECT_NEAR(model.getReducedCost()[1], -0.5 * sense, 1e-6);
        EXPECT_TRUE(checkSolution(model).ok) << checkSolution(model).reason;
    }
}

// Random feasible and bounded programs (one-sided and equality rows, columns bounded on one or
// both sides), each solved first without its last few columns (as a late pass of a layout adds a
// few members) keeping an iterate, then whole, cold and warm from that iterate: each reaches the
// simplex's optimum, and the start lies inside every bound with the kept columns where the kept
// iterate had them; the appended columns are random ones that move the optimum, or dearer copies
// of columns already there (the new candidates a pass adds mostly stay at zero).
TEST(WarmInterior, StartsWarmFromTheKeptIterateOfTheProgramBeforeColumnsWereAppended) {
    struct Case {
        int rows, columns, perColumn, appended;
        bool dearerCopies;
        unsigned seed;
        int threads;
        int correctors; ///< centrality correctors of the second program's runs
    };
    for (const Case c : {Case{30, 90, 4, 2, false, 1, 1, 0}, Case{60, 240, 5, 6, false, 2, 3, 0},
                         Case{120, 400, 4, 10, true, 3, 1, 0}, Case{200, 900, 6, 12, true, 4, 3, 0},
                         Case{60, 240, 5, 6, false, 2, 3, 2}, Case{200, 900, 6, 12, true, 4, 3, 4}}) {
        SCOPED_TRACE(c.seed);
        const int leading = c.columns - c.appended;
        test::LpData lp = test::randomLp(c.rows, c.columns, c.perColumn, c.seed, leading / 2);
        if (c.dearerCopies)
            for (int j = leading; j < c.columns; ++j) {
                lp.columns[j] = lp.columns[j - leading];
                lp.columns[j].cost += 0.5 + std::fabs(lp.columns[j].cost);
            }
        ClpSimplex first, second;
        load(first, lp, leading);
        load(second, lp, c.columns);
        const double firstOptimum = simplexOptimum(first);
        const double secondOptimum = simplexOptimum(second);
        SupernodalLdl::Team team(c.threads);
        InteriorSettings keeping;
        keeping.keepGap = 1e-3;
        const InteriorOutcome earlier = solveInterior(first, keeping, {}, team);
        expectOptimum(earlier, firstOptimum, "first, cold");
        ASSERT_GE(earlier.keptAt, 0);
        EXPECT_LT(earlier.keptAt, earlier.iterations);

        InteriorSettings correcting;
        correcting.centralityCorrectors = c.correctors;
        ClpSimplex coldModel(second);
        const InteriorOutcome cold = solveInterior(coldModel, correcting, {}, team);
        expectOptimum(cold, secondOptimum, "second, cold");

        std::vector<int> earlierColumn(c.columns, -1), earlierRow(c.rows);
        std::iota(earlierColumn.begin(), earlierColumn.begin() + leading, 0);
        std::iota(earlierRow.begin(), earlierRow.end(), 0);
        const PrimalDualPoint start = warmPoint(second, earlier.kept, earlierColumn, earlierRow);
        for (int j = 0; j < c.columns; ++j) {
            EXPECT_GT(start.x[j], second.getColLower()[j]) << j;
            if (finiteBound(second.getColUpper()[j])) {
                EXPECT_LT(start.x[j], second.getColUpper()[j]) << j;
            }
            if (j < leading) {
                EXPECT_EQ(start.x[j], earlier.kept.x[j]) << j;
            }
        }
        ClpSimplex warmModel(second);
        const InteriorOutcome warm = solveInterior(warmModel, correcting, start, team);
        expectOptimum(warm, secondOptimum, "second, warm");
    }
}

// A pass solve keeps its iterates with the whole program's columns and rows of its program: the
// next program starts warm from the one kept near the optimum where few of its columns are new
// (here 2 of 120, given in another order than before), from the one kept early where many are
// (40 of 120), and each ends on the simplex's optimum with an optimal status and its objective in
// the model.
TEST(WarmInterior, APassStartsFromTheNearIterateWhereFewOfItsColumnsAreNewElseFromTheLooseOne) {
    const test::LpData lp = test::randomLp(40, 120, 4, 7, 40);
    struct Case {
        int earlierColumns;
        bool fromLoose;
    };
    for (const Case c : {Case{118, false}, Case{80, true}}) {
        SCOPED_TRACE(c.earlierColumns);
        KeptInterior kept;
        ClpSimplex first;
        load(first, lp, c.earlierColumns);
        kept.nextColumn.resize(c.earlierColumns);
        std::iota(kept.nextColumn.begin(), kept.nextColumn.end(), 0);
        kept.nextRow.resize(40);
        std::iota(kept.nextRow.begin(), kept.nextRow.end(), 0);
        kept.nextWholeColumns = c.earlierColumns;
        ASSERT_TRUE(solveOwnInterior(first, kept));
        EXPECT_FALSE(kept.warm);
        ASSERT_FALSE(kept.point.empty());
        ASSERT_FALSE(kept.loosePoint.empty());
        EXPECT_GT(kept.loosePoint.mu, kept.point.mu) << "the loose iterate is the earlier one";
        EXPECT_EQ(kept.column, kept.nextColumn);

        // The next program holds the columns in reverse order, the new ones among them.
        test::LpData reversed = lp;
        std::reverse(reversed.columns.begin(), reversed.columns.end());
        ClpSimplex second;
        load(second, reversed, 120);
        kept.nextColumn.resize(120);
        for (int j = 0; j < 120; ++j)
            kept.nextColumn[j] = 119 - j;
        kept.nextWholeColumns = 120;
        ASSERT_TRUE(solveOwnInterior(second, kept));
        EXPECT_TRUE(kept.warm);
        EXPECT_EQ(kept.fromLoose, c.fromLoose);
        EXPECT_EQ(second.status(), 0);
        const double optimum = simplexOptimum(second);
        EXPECT_NEAR(second.objectiveValue(), optimum, 1e-7 * (1.0 + std::fabs(optimum)));
    }
}

// Passes of 100, 101 and 120 of a program's columns, in its own numbering: the second starts
// from the near iterate and never passes the loose gap, so the loose iterate it hands on is the
// first pass's, extended to its columns; the third, with many new columns, starts from that and
// not from one near the second's optimum (from which a layout's pass crawled for 200 iterations).
TEST(WarmInterior, APassFromTheNearIterateHandsOnTheLooseOneExtendedToItsColumns) {
    const test::LpData lp = test::randomLp(40, 120, 4, 11, 40);
    KeptInterior kept;
    double firstLooseMu = 0.0;
    for (const int columns : {100, 101, 120}) {
        SCOPED_TRACE(columns);
        ClpSimplex model;
        load(model, lp, columns);
        kept.nextColumn.resize(columns);
        std::iota(kept.nextColumn.begin(), kept.nextColumn.end(), 0);
        kept.nextRow.resize(40);
        std::iota(kept.nextRow.begin(), kept.nextRow.end(), 0);
        kept.nextWholeColumns = columns;
        ASSERT_TRUE(solveOwnInterior(model, kept));
        const double optimum = simplexOptimum(model);
        EXPECT_NEAR(model.objectiveValue(), optimum, 1e-7 * (1.0 + std::fabs(optimum)));
        ASSERT_FALSE(kept.loosePoint.empty());
        EXPECT_EQ(static_cast<int>(kept.loosePoint.x.size()), columns);
        EXPECT_GT(kept.loosePoint.mu, 10.0 * kept.point.mu) << "the loose iterate lies near the optimum";
        if (columns == 100)
            firstLooseMu = kept.loosePoint.mu;
        if (columns == 101) {
            EXPECT_TRUE(kept.warm);
            EXPECT_FALSE(kept.fromLoose);
            EXPECT_EQ(kept.loosePoint.mu, firstLooseMu);
        }
        if (columns == 120) {
            EXPECT_TRUE(kept.fromLoose);
        }
    }
}

/// A degenerate program in the shape of a layout's: equality rows A x = b, columns bounded below
/// by 0 but for `free` free ones, b made by a point on only `support` columns (fewer than the
/// rows, so more rows hold at the optimum than columns lie off their bounds), and the last
/// `dependent` rows combinations of two others by factors that rounding leaves nearly, not
/// exactly, dependent. Costs c = A'y + z with z >= 0 and zero on the point's columns and the free
/// ones: the point is optimal.
void loadDegenerate(ClpSimplex& model, int rows, int columns, int support, int dependent, int free,
                    unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int independent = rows - dependent;
    std::vector<std::pair<int, int>> combined(dependent);
    for (auto& [a, b] : combined) {
        a = static_cast<int>(unit(rng) * independent) % independent;
        b = static_cast<int>(unit(rng) * independent) % independent;
    }
    std::vector<CoinBigIndex> start{0};
    std::vector<int> index;
    std::vector<double> value, rhs(rows, 0.0), lower(columns, 0.0), upper(columns, COIN_DBL_MAX),
        cost(columns, 0.0), y(rows);
    for (double& v : y)
        v = 2.0 * unit(rng) - 1.0;
    for (int j = 0; j < columns; ++j) {
        std::vector<double> column(rows, 0.0);
        for (int k = 0; k < 3; ++k)
            column[static_cast<int>(unit(rng) * independent) % independent] += 2.0 * unit(rng) - 1.0;
        for (int d = 0; d < dependent; ++d)
            column[independent + d] = column[combined[d].first] / 3.0 + 0.7 * column[combined[d].second];
        const double x = j < support ? unit(rng) : 0.0;
        const bool isFree = j >= columns - free;
        double reduced = j < support || isFree ? 0.0 : unit(rng);
        for (int i = 0; i < rows; ++i)
            if (column[i] != 0.0) {
                index.push_back(i);
                value.push_back(column[i]);
                rhs[i] += column[i] * x;
                reduced += column[i] * y[i];
            }
        start.push_back(static_cast<CoinBigIndex>(index.size()));
        cost[j] = reduced;
        if (isFree)
            lower[j] = -COIN_DBL_MAX;
    }
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(columns, rows, start.data(), index.data(), value.data(), lower.data(), upper.data(),
                      cost.data(), rhs.data(), rhs.data());
}

/// A degenerate program's shape (loadDegenerate's arguments).
struct Degenerate {
    int rows, columns, support, dependent, free;
    unsigned seed;
    void load(ClpSimplex& model) const {
        loadDegenerate(model, rows, columns, support, dependent, free, seed);
    }
};

/// The tolerances the degenerate programs are solved to, with the centrality correctors given.
InteriorSettings tightSettings(int correctors) {
    InteriorSettings settings;
    settings.centralityCorrectors = correctors;
    settings.primalTolerance = settings.dualTolerance = 1e-9;
    settings.gapTolerance = 1e-10;
    return settings;
}

// Near the optimum of such a program the rows left dependent have pivots of about the dual
// regularisation: with one too small beside the rounding of the largest diagonal (1e-9, with a
// primal regularisation of 1e-10), the factorisation dropped them as they came (50 to 100
// here, 3,000 of 11,935 rows on a late pass of the weightless footing at 3,500 nodes), the
// directions left those rows out, and each of these programs, like that footing, stopped short
// after 10 to 12 iterations with no step that could be taken.
TEST(WarmInterior, ConvergesOnADegenerateProgramWithFreeColumnsAndNearlyDependentRows) {
    for (const Degenerate c : {Degenerate{300, 900, 75, 30, 15, 3}, Degenerate{400, 1200, 100, 40, 20, 4},
                               Degenerate{600, 1800, 150, 60, 30, 1}})
        for (const int correctors : {0, passCentralityCorrectors}) {
            SCOPED_TRACE(c.rows);
            SCOPED_TRACE(correctors);
            ClpSimplex model;
            c.load(model);
            InteriorSettings settings = tightSettings(correctors);
            int dropped = 0;
            settings.watch = [&](const InteriorIteration& i) { dropped = std::max(dropped, i.dropped); };
            SupernodalLdl::Team team(2);
            const InteriorOutcome out = solveInterior(model, settings, {}, team);
            EXPECT_EQ(out.end, InteriorEnd::Optimal);
            EXPECT_EQ(dropped, 0) << "pivots of the nearly dependent rows were dropped";
            EXPECT_NEAR(out.primalObjective, out.dualObjective,
                        1e-9 * (1.0 + std::fabs(out.primalObjective)));
            const SolutionCheck check = checkSolution(model);
            EXPECT_TRUE(check.ok) << check.reason;
        }
}

// A run's threads share the products with the matrix, the factorisation and the solves with it;
// each entry is summed in one order whichever thread sums it, so one thread and four take the
// same steps to the bit and end at the same point (programs of several slices of columns, with a
// factor both of independent subtrees and of separators shared by the threads).
TEST(WarmInterior, TakesTheSameStepsToTheBitOnOneThreadAndOnFour) {
    for (const Degenerate c :
         {Degenerate{600, 1800, 150, 60, 30, 1}, Degenerate{500, 5000, 120, 40, 20, 2}}) {
        SCOPED_TRACE(c.columns);
        struct Run {
            std::vector<double> mu, gap, x, y, reduced;
            int iterations = 0;
        };
        const auto run = [&](int threads) {
            ClpSimplex model;
            c.load(model);
            InteriorSettings settings = tightSettings(passCentralityCorrectors);
            Run r;
            settings.watch = [&](const InteriorIteration& i) {
                r.mu.push_back(i.mu);
                r.gap.push_back(i.gap);
            };
            SupernodalLdl::Team team(threads);
            const InteriorOutcome out = solveInterior(model, settings, {}, team);
            EXPECT_EQ(out.end, InteriorEnd::Optimal);
            r.iterations = out.iterations;
            r.x.assign(model.getColSolution(), model.getColSolution() + c.columns);
            r.y.assign(model.getRowPrice(), model.getRowPrice() + c.rows);
            r.reduced.assign(model.getReducedCost(), model.getReducedCost() + c.columns);
            return r;
        };
        const Run one = run(1);
        const Run four = run(4);
        EXPECT_EQ(one.iterations, four.iterations);
        EXPECT_TRUE(one.mu == four.mu);
        EXPECT_TRUE(one.gap == four.gap);
        EXPECT_TRUE(one.x == four.x);
        EXPECT_TRUE(one.y == four.y);
        EXPECT_TRUE(one.reduced == four.reduced);
    }
}

TEST(WarmInterior, OnlyAPassThatAppendsFewColumnsToTheLastOneCountsAsAddingFew) {
    // Whole-program columns of the successive passes of one problem, and whether each appends few.
    struct Step {
        int wholeColumns;
        bool few;
    };
    KeptInterior kept;
    for (const Step s : {Step{1000, false}, Step{1010, true}, Step{1250, false}, Step{1250, true},
                         Step{1275, true}, Step{1200, false}, Step{1300, false}}) {
        SCOPED_TRACE(s.wholeColumns);
        kept.notePass(s.wholeColumns);
        EXPECT_EQ(kept.fewNewColumns, s.few);
    }
    kept = {};
    kept.notePass(1300);
    EXPECT_FALSE(kept.fewNewColumns);
}

TEST(WarmInterior, AProblemOnWhichItEndsShortGivesItUpUntilItsKeptIterateIsCleared) {
    // x1 + x2 = -1 with both columns bounded below by 0: no point meets it.
    ClpSimplex infeasible;
    const CoinBigIndex start[] = {0, 1, 2};
    const int index[] = {0, 0};
    const double value[] = {1.0, 1.0}, lower[] = {0.0, 0.0}, upper[] = {COIN_DBL_MAX, COIN_DBL_MAX},
                 cost[] = {1.0, 1.0}, rowBound[] = {-1.0};
    infeasible.loadProblem(2, 1, start, index, value, lower, upper, cost, rowBound, rowBound);
    infeasible.messageHandler()->setLogLevel(0);
    KeptInterior kept;
    EXPECT_FALSE(solveOwnInterior(infeasible, kept));
    EXPECT_TRUE(kept.gaveUp);
    EXPECT_TRUE(kept.point.empty());
    kept.clear();
    EXPECT_TRUE(kept.gaveUp) << "a cleared iterate does not forget that the problem gave the method up";
    kept = {};
    EXPECT_FALSE(kept.gaveUp);
}

} // namespace
} // namespace mpl::detail
