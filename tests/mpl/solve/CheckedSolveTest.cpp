#include "mpl/clp/CheckedSolve.h"

#include <gtest/gtest.h>

#include <vector>

namespace mpl::detail {
namespace {

/// min x + 2y  s.t.  x + y >= 2,  x <= 1.5 (a row),  x, y >= 0: optimum (1.5, 0.5), value 2.5.
void loadHandLp(ClpSimplex& model) {
    const CoinBigIndex starts[] = {0, 2, 3};
    const int rows[] = {0, 1, 0};
    const double values[] = {1.0, 1.0, 1.0};
    const double colLower[] = {0.0, 0.0};
    const double colUpper[] = {COIN_DBL_MAX, COIN_DBL_MAX};
    const double cost[] = {1.0, 2.0};
    const double rowLower[] = {2.0, -COIN_DBL_MAX};
    const double rowUpper[] = {COIN_DBL_MAX, 1.5};
    model.loadProblem(2, 2, starts, rows, values, colLower, colUpper, cost, rowLower, rowUpper);
    model.messageHandler()->setLogLevel(0);
}

TEST(CheckedSolve, AcceptsAnOptimumAndRecomputesBothObjectives) {
    ClpSimplex model;
    loadHandLp(model);
    const SolveOutcome out = solveChecked(model, SolveOptions{});
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.verified);
    EXPECT_FALSE(out.recovered);
    EXPECT_NEAR(out.check.primalObjective, 2.5, 1e-12);
    EXPECT_NEAR(out.check.dualObjective, 2.5, 1e-12);
}

// The faults seen from a scaled dual simplex: non-negative columns slightly negative, and an
// objective that the duals do not support. Each must fail the check with its reason.
TEST(CheckedSolve, RejectsCorruptedSolutions) {
    struct Case {
        const char* name;
        void (*corrupt)(ClpSimplex&);
        const char* reason;
    };
    const Case cases[] = {
        {"negative column", [](ClpSimplex& m) { m.primalColumnSolution()[1] = -7e-6; },
         "column below its lower bound"},
        {"row short of its bound", [](ClpSimplex& m) { m.primalColumnSolution()[0] = 1.4; },
         "row activity below its lower bound"},
        {"wrong row price", [](ClpSimplex& m) { m.dualRowSolution()[0] = 1.9; },
         "primal and dual objectives differ"},
        // A positive price on a <= row: x's reduced cost turns negative with no upper bound.
        {"price on a bound that does not exist", [](ClpSimplex& m) { m.dualRowSolution()[1] = 0.5; },
         "reduced cost prices an infinite upper bound"},
    };
    for (const Case& c : cases) {
        ClpSimplex model;
        loadHandLp(model);
        ASSERT_EQ(model.dual(), 0);
        ASSERT_TRUE(checkSolution(model).ok);
        c.corrupt(model);
        const SolutionCheck check = checkSolution(model);
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_EQ(check.reason, c.reason) << c.name;
    }
}

TEST(CheckedSolve, ProvenInfeasibleStaysInfeasibleAfterConfirmation) {
    ClpSimplex model;
    loadHandLp(model);
    model.setRowBounds(1, -COIN_DBL_MAX, -1.0); // x <= -1 with x >= 0
    SolveOptions warm;
    const SolveOutcome out = solveChecked(model, warm);
    EXPECT_EQ(out.status, 1);
    EXPECT_FALSE(out.verified);
}

} // namespace
} // namespace mpl::detail
