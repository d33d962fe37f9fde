#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/Barrier.h"
#include "mpl/clp/Polish.h"

#include <ClpEventHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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
    EXPECT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_FALSE(out.recovered);
    EXPECT_NEAR(out.check.primalObjective, 2.5, 1e-12);
    EXPECT_NEAR(out.check.dualObjective, 2.5, 1e-12);
}

// The same program maximising −x − 2y: CLP gives the duals in the program's own sense (c − A'y
// vanishes on the basic columns: −2 − y0 = 0, −1 − y0 − y1 = 0), and the check reads them so.
TEST(CheckedSolve, AcceptsTheOptimumOfAMaximisation) {
    ClpSimplex model;
    loadHandLp(model);
    model.setObjectiveCoefficient(0, -1.0);
    model.setObjectiveCoefficient(1, -2.0);
    model.setOptimizationDirection(-1.0);
    for (const Choice choice : {Choice::Dual, Choice::Primal, Choice::Interior}) {
        SCOPED_TRACE(static_cast<int>(choice));
        model.allSlackBasis(true);
        const SolveOutcome out = solveChecked(model, chooseOptions(choice, false, false, false, false));
        EXPECT_EQ(out.status, ClpStatus::Optimal);
        EXPECT_TRUE(out.verified) << out.check.reason;
        EXPECT_FALSE(out.recovered);
        EXPECT_NEAR(out.check.primalObjective, -2.5, 1e-9);
        EXPECT_NEAR(out.check.dualObjective, -2.5, 1e-9);
        EXPECT_NEAR(model.getRowPrice()[0], -2.0, 1e-9);
        EXPECT_NEAR(model.getRowPrice()[1], 1.0, 1e-9);
    }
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
        // NaN and infinity slip through every comparison with a bound or a gap.
        {"NaN column value", [](ClpSimplex& m) { m.primalColumnSolution()[1] = std::nan(""); },
         "solution values are not finite"},
        {"infinite column value", [](ClpSimplex& m) { m.primalColumnSolution()[1] = HUGE_VAL; },
         "solution values are not finite"},
        {"NaN row price", [](ClpSimplex& m) { m.dualRowSolution()[1] = std::nan(""); },
         "solution values are not finite"},
        // Regression: the check accepted a non-negative column at -1.7e-7 and a relative gap
        // of 1e-6, so optima a little below the true one passed. For this application a low
        // optimum is an unsafe answer.
        {"column a little below its bound", [](ClpSimplex& m) { m.primalColumnSolution()[1] = -1.7e-7; },
         "column below its lower bound"},
        {"row a little short", [](ClpSimplex& m) { m.primalColumnSolution()[0] = 1.5 - 1e-8; },
         "row activity below its lower bound"},
        {"dual objective a little low", [](ClpSimplex& m) { m.dualRowSolution()[0] = 2.0 - 8e-7; },
         "primal and dual objectives differ"},
        // A NaN bound would otherwise count as no bound.
        {"NaN column bound", [](ClpSimplex& m) { m.setColumnUpper(1, std::nan("")); },
         "problem data are not numbers"},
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

/// min x  s.t.  x >= 1e-4 (a row), x >= 0: the all-slack start misses the row by 1e-4, which a
/// solver with a primal tolerance of 1e-3 accepts as optimal at x = 0.
void loadLooseLp(ClpSimplex& model) {
    const CoinBigIndex starts[] = {0, 1};
    const int rows[] = {0};
    const double values[] = {1.0};
    const double colLower[] = {0.0};
    const double colUpper[] = {COIN_DBL_MAX};
    const double cost[] = {1.0};
    const double rowLower[] = {1e-4};
    const double rowUpper[] = {COIN_DBL_MAX};
    model.loadProblem(1, 1, starts, rows, values, colLower, colUpper, cost, rowLower, rowUpper);
    model.messageHandler()->setLogLevel(0);
    model.setPrimalTolerance(1e-3);
}

// A point the solver accepted within its own tolerance fails the check; the clean-up solves
// again with tight tolerances and passes on the true optimum, not the infeasible one.
TEST(CheckedSolve, CleanUpRecoversFromAnAcceptedInfeasiblePoint) {
    ClpSimplex model;
    loadLooseLp(model);
    const SolveOutcome out = solveChecked(model, SolveOptions{});
    EXPECT_TRUE(out.recovered);
    ASSERT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_NEAR(model.getColSolution()[0], 1e-4, 1e-12);
    EXPECT_NEAR(out.check.primalObjective, 1e-4, 1e-12);
    EXPECT_EQ(model.primalTolerance(), 1e-3); // the caller's setting is restored
}

// Regression: x >= 1.7e-7 (a row) with a primal tolerance of 1e-6 was accepted at x = 0, an
// optimum below the true one. The clean-up solves to 1e-9 and passes on the true optimum.
TEST(CheckedSolve, RegressionASlightlyLowOptimumIsCleanedUp) {
    ClpSimplex model;
    loadLooseLp(model);
    model.setRowLower(0, 1.7e-7);
    model.setPrimalTolerance(1e-6);
    const SolveOutcome out = solveChecked(model, SolveOptions{});
    EXPECT_TRUE(out.recovered);
    ASSERT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_NEAR(model.getColSolution()[0], 1.7e-7, 1e-15);
    EXPECT_LE(out.check.rowViolation, 1e-15);
}

// When the clean-up cannot finish either, the outcome is not a verified optimum.
TEST(CheckedSolve, FailedRecoveryIsNeverReportedAsOptimal) {
    ClpSimplex model;
    loadLooseLp(model);
    SolveOptions options;
    options.simplexIterations = 0;
    const SolveOutcome out = solveChecked(model, options);
    EXPECT_TRUE(out.recovered);
    EXPECT_FALSE(out.optimal());
    EXPECT_FALSE(out.verified);
}

// A ray proves infeasibility when the least y'r over the row bounds exceeds the largest
// (A'y)'x over the column bounds, for y or -y; a ray that leans on a missing bound proves nothing.
TEST(CheckedSolve, InfeasibilityProofsFromRays) {
    struct Case {
        const char* name;
        double rowUpper1; // x <= rowUpper1 (row 1); row 0 is x + y >= 2
        double yUpper;    // upper bound of y
        double ray[2];
        bool proves;
    };
    const Case cases[] = {
        // x + y >= 2 and x <= -1 with x, y in [0, 1]: y' = (1, -1) gives 2 + 1 > 1.
        {"both rows", -1.0, 1.0, {1.0, -1.0}, true},
        {"either sign", -1.0, 1.0, {-1.0, 1.0}, true},
        {"scaled", -1.0, 1.0, {1e-3, -1e-3}, true},
        // Without the bound on y the first row's price leans on an infinite bound.
        {"needs a missing bound", -1.0, COIN_DBL_MAX, {1.0, -1.0}, false},
        // x + y >= 2, x <= 1.5, y <= 1: feasible, so no ray proves anything.
        {"feasible program", 1.5, 1.0, {1.0, -1.0}, false},
        {"zero ray", -1.0, 1.0, {0.0, 0.0}, false},
        {"NaN ray", -1.0, 1.0, {std::nan(""), 1.0}, false},
    };
    for (const Case& c : cases) {
        ClpSimplex model;
        loadHandLp(model);
        model.setRowUpper(1, c.rowUpper1);
        model.setColumnUpper(0, 1.0);
        model.setColumnUpper(1, c.yUpper);
        EXPECT_EQ(provesInfeasible(model, c.ray), c.proves) << c.name;
    }
}

// Regression: an infeasible verdict was re-checked by a cold solve of the same model, which can
// wrongly say optimal, and the program ended as a solver error. A verdict that a phase-one solve
// of a fresh copy refutes is solved on from the feasible point found.
TEST(CheckedSolve, AnInfeasibleVerdictThatAFreshSolveRefutesIsSolvedOn) {
    ClpSimplex model;
    loadHandLp(model); // feasible, optimum 2.5; no ray is left
    SolveOutcome out;
    out.status = ClpStatus::PrimalInfeasible;
    settleInfeasible(model, out);
    ASSERT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_TRUE(out.recovered);
    EXPECT_NEAR(out.check.primalObjective, 2.5, 1e-12);
}

TEST(CheckedSolve, ProvenInfeasibleStaysInfeasibleAfterConfirmation) {
    ClpSimplex model;
    loadHandLp(model);
    model.setRowBounds(1, -COIN_DBL_MAX, -1.0); // x <= -1 with x >= 0
    SolveOptions warm;
    const SolveOutcome out = solveChecked(model, warm);
    EXPECT_EQ(out.status, ClpStatus::PrimalInfeasible);
    EXPECT_FALSE(out.verified);
    EXPECT_FALSE(out.recovered); // proven by its own ray
}

// How each pass is solved, by the optimiser asked for, the state of the last basis and the
// program's size: a large program goes to the barrier without a crossover unless its basis is
// still an optimum as it stands; small ones keep the crossover and the warm primal simplex.
TEST(CheckedSolve, ThePassIsSolvedByTheWayItsSizeAndBasisCallFor) {
    constexpr int large = SolveOptions::largeProgramRows;
    constexpr int grown = SolveOptions::smallStartKeepsSimplexRows;
    struct Case {
        const char* name;
        Choice choice;
        bool warm, columnsAdded, rowsAdded;
        int rows;
        bool barrierGaveUp;
        Algorithm algorithm;
        bool crossover, coldStart;
        bool smallStart = false;
    };
    const Case cases[] = {
        {"interior, small, cold", Choice::Interior, false, false, false, 10, false, Algorithm::Interior, true,
         false},
        {"interior, small, columns added", Choice::Interior, true, true, false, 10, false, Algorithm::Primal,
         true, false},
        {"interior, large, cold", Choice::Interior, false, false, false, large, false, Algorithm::Interior,
         false, false},
        {"interior, large, columns added", Choice::Interior, true, true, false, large, false,
         Algorithm::Interior, false, false},
        {"interior, large, rows added", Choice::Interior, true, false, true, large, false,
         Algorithm::Interior, false, false},
        {"interior, large, nothing added", Choice::Interior, true, false, false, large, false,
         Algorithm::Primal, true, false},
        {"automatic, large, columns added", Choice::Automatic, true, true, false, large, false,
         Algorithm::Interior, false, false},
        {"automatic, large, nothing added", Choice::Automatic, true, false, false, large, false,
         Algorithm::Dual, true, false},
        {"dual, large, columns and rows added", Choice::Dual, true, true, true, large, false, Algorithm::Dual,
         true, true},
        {"dual, large, columns added", Choice::Dual, true, true, false, large, false, Algorithm::Primal, true,
         false},
        {"primal, large, cold", Choice::Primal, false, true, false, large, false, Algorithm::Primal, true,
         true},
        // Once the barrier gave up on a program of the problem, the later passes go on from the
        // last basis; without one the barrier is still the way.
        {"interior, large, columns added, barrier gave up", Choice::Interior, true, true, false, large, true,
         Algorithm::Primal, true, false},
        {"interior, large, cold, barrier gave up", Choice::Interior, false, false, false, large, true,
         Algorithm::Interior, false, false},
        {"automatic, large, columns added, barrier gave up", Choice::Automatic, true, true, false, large,
         true, Algorithm::Primal, true, false},
        // A problem that started small keeps extending its basis by the primal simplex until it
        // has grown far past the limit; without a basis, or once grown, the barrier takes it.
        {"interior, large, columns added, started small", Choice::Interior, true, true, false, large, false,
         Algorithm::Primal, true, false, true},
        {"interior, grown, columns added, started small", Choice::Interior, true, true, false, grown, false,
         Algorithm::Interior, false, false, true},
        {"interior, large, cold, started small", Choice::Interior, false, false, false, large, false,
         Algorithm::Interior, false, false, true},
        {"automatic, just below grown, columns added, started small", Choice::Automatic, true, true, false,
         grown - 1, false, Algorithm::Primal, true, false, true},
    };
    for (const Case& c : cases) {
        const SolveOptions o = chooseOptions(c.choice, c.warm, c.columnsAdded, c.rowsAdded, false, c.rows,
                                             c.barrierGaveUp, c.smallStart);
        EXPECT_EQ(o.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(o.crossover, c.crossover) << c.name;
        EXPECT_EQ(o.coldStart, c.coldStart) << c.name;
    }
}

// A barrier that gives up within its budget (one iteration here) goes on by the primal simplex
// from the basis the model had, and the pass says so; a model without a basis gives the barrier
// its full run. The program is the hand LP with a column z (cost 0.5, in x + y + z >= 2) added to
// its optimum: min x + 2y + 0.5z is 1 at z = 2, with row duals 0.5 and 0.
TEST(CheckedSolve, ABarrierThatGivesUpGoesOnFromTheLastBasis) {
    struct Case {
        const char* name;
        bool basis;
        bool gaveUp;
    };
    const Case cases[] = {{"from the last optimum", true, true}, {"without a basis", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        loadHandLp(model);
        if (c.basis) {
            ASSERT_TRUE(solveChecked(model, SolveOptions{}).optimal());
        }
        const int row = 0;
        const double one = 1.0;
        const CoinBigIndex starts[] = {0, 1};
        const double lower = 0.0;
        const double upper = COIN_DBL_MAX;
        const double cost = 0.5;
        model.addColumns(1, &lower, &upper, &cost, starts, &row, &one);
        placeNewColumn(model, 2);
        SolveOptions options =
            chooseOptions(Choice::Interior, c.basis, true, false, false, SolveOptions::largeProgramRows);
        options.barrierBudget = 1;
        const SolveOutcome out = solveChecked(model, options);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_EQ(out.barrierGaveUp, c.gaveUp);
        EXPECT_EQ(out.basic, c.gaveUp);
        EXPECT_NEAR(out.check.primalObjective, 1.0, 1e-7);
        EXPECT_NEAR(model.getColSolution()[2], 2.0, 1e-6);
        EXPECT_NEAR(model.getRowPrice()[0], 0.5, 1e-6);
        EXPECT_NEAR(model.getRowPrice()[1], 0.0, 1e-6);
        if (c.gaveUp) {
            EXPECT_LE(model.numberIterations(), 2); // one pivot from the old optimum
        }
    }
}

// An interior point taken as it is: the barrier's point passes the check and leaves no basis (so
// that no later solve starts warm from a stale one); the hand-worked optimum and duals.
TEST(CheckedSolve, AnInteriorPointThatPassesTheCheckIsTakenWithoutABasis) {
    ClpSimplex model;
    loadHandLp(model);
    SolveOptions options = chooseOptions(Choice::Interior, false, false, false, false);
    options.crossover = false;
    const SolveOutcome out = solveChecked(model, options);
    ASSERT_TRUE(out.optimal()) << out.check.reason;
    EXPECT_FALSE(out.basic);
    EXPECT_NEAR(out.check.primalObjective, 2.5, 1e-7);
    EXPECT_NEAR(model.getColSolution()[0], 1.5, 1e-7);
    EXPECT_NEAR(model.getRowPrice()[0], 2.0, 1e-6);
    EXPECT_NEAR(model.getRowPrice()[1], -1.0, 1e-6);
}

// The end of an interior solve on points a little outside their rows and bounds: each is mended
// or crossed over to a basis, and what is passed on is the checked optimum, never the point.
TEST(CheckedSolve, AnInteriorPointOutsideItsRowsIsMendedOrCrossedOver) {
    struct Case {
        const char* name;
        double x;
        double y;
    };
    const Case cases[] = {{"row short by 1e-8", 1.5, 0.5 - 1e-8},
                          {"column below its bound", 1.5 + 1e-8, -1e-8},
                          {"far from the optimum and outside", 1.0, 0.9}};
    for (const Case& c : cases) {
        ClpSimplex model;
        loadHandLp(model);
        model.primalColumnSolution()[0] = c.x;
        model.primalColumnSolution()[1] = c.y;
        model.dualRowSolution()[0] = 2.0;
        model.dualRowSolution()[1] = -1.0;
        SolveOutcome start;
        start.status = ClpStatus::Optimal;
        const SolveOutcome out = finishInteriorPoint(model, start);
        ASSERT_TRUE(out.optimal()) << c.name;
        EXPECT_NEAR(out.check.primalObjective, 2.5, 1e-9) << c.name;
        EXPECT_LE(out.check.rowViolation, 1e-12) << c.name;
        EXPECT_LE(out.check.columnViolation, 1e-12) << c.name;
    }
}

// x + y + z = 1 with each in [0, 1] and a point whose row is short, z a little below its bound: the
// mend puts z on its bound and moves the columns with room, the row meets its bound again and
// every value stays within its bounds.
TEST(Polish, TheLeastChangeOfTheColumnsWithRoomMendsARow) {
    const CoinBigIndex starts[] = {0, 1, 2, 3};
    const int rows[] = {0, 0, 0};
    const double values[] = {1.0, 1.0, 1.0};
    const double lower[] = {0.0, 0.0, 0.0};
    const double upper[] = {1.0, 1.0, 1.0};
    const double cost[] = {0.0, 0.0, 0.0};
    const double rowBound[] = {1.0};
    ClpSimplex model;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(3, 1, starts, rows, values, lower, upper, cost, rowBound, rowBound);
    double* x = model.primalColumnSolution();
    x[0] = 0.5;
    x[1] = 0.5 - 2e-8;
    x[2] = -1e-12;
    ASSERT_TRUE(polishPrimal(model));
    EXPECT_NEAR(x[0] + x[1] + x[2], 1.0, 1e-15);
    for (int j = 0; j < 3; ++j) {
        EXPECT_GE(x[j], 0.0) << j;
        EXPECT_LE(x[j], 1.0) << j;
    }
    EXPECT_GE(x[0], 0.5);
    EXPECT_GE(x[1], 0.5 - 2e-8);
    EXPECT_NEAR(model.primalRowSolution()[0], 1.0, 1e-15);
}

// x + y + z = 1 with y = 0.3 and z = 0.5 - 2e-8 in [0, 1] and a first column x = 0.2 that cannot
// move (fixed there, or on its upper bound while the short row pulls it up): x keeps its value to
// the last bit and y and z share the lack of 2e-8 in proportion to the squares of their rooms (their
// distances to the nearest bound, 0.3 and 0.5 - 2e-8): y gains about 2e-8 * 0.09 / 0.34, z the rest.
TEST(Polish, AColumnWithoutRoomStaysAndTheOthersShareTheMendByTheirRoom) {
    const CoinBigIndex starts[] = {0, 1, 2, 3};
    const int rows[] = {0, 0, 0};
    const double values[] = {1.0, 1.0, 1.0};
    const double cost[] = {0.0, 0.0, 0.0};
    const double rowBound[] = {1.0};
    struct Case {
        const char* name;
        double firstLower;
        double firstUpper;
    };
    const Case cases[] = {{"fixed", 0.2, 0.2}, {"on its upper bound", 0.0, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double lower[] = {c.firstLower, 0.0, 0.0};
        const double upper[] = {c.firstUpper, 1.0, 1.0};
        ClpSimplex model;
        model.messageHandler()->setLogLevel(0);
        model.loadProblem(3, 1, starts, rows, values, lower, upper, cost, rowBound, rowBound);
        double* x = model.primalColumnSolution();
        x[0] = 0.2;
        x[1] = 0.3;
        x[2] = 0.5 - 2e-8;
        ASSERT_TRUE(polishPrimal(model));
        EXPECT_EQ(x[0], 0.2);
        const double roomZ = 0.5 - 2e-8;
        const double gainY = 2e-8 * 0.09 / (0.09 + roomZ * roomZ);
        EXPECT_NEAR(x[1] - 0.3, gainY, 1e-15);
        EXPECT_NEAR(x[2] - roomZ, 2e-8 - gainY, 1e-15);
        EXPECT_NEAR(x[0] + x[1] + x[2], 1.0, 1e-15);
        EXPECT_NEAR(model.primalRowSolution()[0], 1.0, 1e-15);
    }
}

// 2a + b + 2c - d = 1 and 2a - c - d = 1 with a, b, c >= 0 and d in [0, 1]: the points that meet
// both rows have b = c = 0 and a = (1 + d) / 2. From a = 1/2 - 2e-8, c = 1.8e-8 the first round's
// step takes c past its bound; put back on it, the rows are hardly nearer (a lack of 2.7e-8
// against 2.9e-8), and the next round, with c staying on its bound, meets them. The quick mend
// ends after the first round and leaves the point as it was; the thorough one goes on and reaches
// a point of the rows within every bound.
TEST(Polish, AThoroughMendGoesOnPastARoundThatHardlyHelps) {
    const CoinBigIndex starts[] = {0, 2, 3, 5, 7};
    const int rows[] = {0, 1, 0, 0, 1, 0, 1};
    const double values[] = {2.0, 2.0, 1.0, 2.0, -1.0, -1.0, -1.0};
    const double lower[] = {0.0, 0.0, 0.0, 0.0};
    const double upper[] = {COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX, 1.0};
    const double cost[] = {0.0, 0.0, 0.0, 0.0};
    const double rowBound[] = {1.0, 1.0};
    struct Case {
        const char* name;
        PrimalMend mend;
        bool mended;
    };
    const Case cases[] = {{"quick", PrimalMend::Quick, false}, {"thorough", PrimalMend::Thorough, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        model.messageHandler()->setLogLevel(0);
        model.loadProblem(4, 2, starts, rows, values, lower, upper, cost, rowBound, rowBound);
        double* x = model.primalColumnSolution();
        x[0] = 0.5 - 2e-8;
        x[1] = 0.0;
        x[2] = 1.8e-8;
        x[3] = 0.0;
        ASSERT_FALSE(checkSolution(model).primalFeasible);
        EXPECT_EQ(polishPrimal(model, c.mend), c.mended);
        EXPECT_EQ(checkSolution(model).primalFeasible, c.mended);
        if (!c.mended)
            continue;
        EXPECT_EQ(x[1], 0.0);
        EXPECT_LE(std::fabs(x[2]), 1e-15);
        EXPECT_NEAR(2.0 * x[0] - x[3], 1.0, 1e-15);
        EXPECT_GE(x[3], 0.0);
        EXPECT_LE(x[3], 1.0);
    }
}

/// min x + 2y  s.t.  x + y - z = 0,  z = 1,  x, y >= 0, z free: optimum x = z = 1, y = 0, value 1,
/// with row duals 1 and 1 (x in the basis: 1 - y0 = 0; z free: y0 - y1 = 0) and y's reduced cost 1.
void loadFreeColumnLp(ClpSimplex& model) {
    const CoinBigIndex starts[] = {0, 1, 2, 4};
    const int rows[] = {0, 0, 0, 1};
    const double values[] = {1.0, 1.0, -1.0, 1.0};
    const double colLower[] = {0.0, 0.0, -COIN_DBL_MAX};
    const double colUpper[] = {COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX};
    const double cost[] = {1.0, 2.0, 0.0};
    const double rowBound[] = {0.0, 1.0};
    model.loadProblem(3, 2, starts, rows, values, colLower, colUpper, cost, rowBound, rowBound);
    model.messageHandler()->setLogLevel(0);
}

// Points with feasible values and duals that price a column at its bound the wrong way, as CLP's
// barrier leaves them when it fixed that column early. At the optimum (x = z = 1) the duals are
// mended to the hand-worked ones (1, 1) and the point passes the check without a crossover; at a
// feasible point that is not an optimum (y = z = 1, value 2) no duals can be mended to prove it,
// and the crossover reaches the optimum with a basis.
TEST(Polish, TheDualsOfAFeasiblePointAreMendedOnlyWhereItIsAnOptimum) {
    struct Case {
        const char* name;
        double x, y;
        bool mended;
    };
    const Case cases[] = {{"at the optimum", 1.0, 0.0, true}, {"away from the optimum", 0.0, 1.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        loadFreeColumnLp(model);
        model.primalColumnSolution()[0] = c.x;
        model.primalColumnSolution()[1] = c.y;
        model.primalColumnSolution()[2] = 1.0;
        // Duals of 2.5 price y (2 - 2.5 < 0, no upper bound) the wrong way and open a gap.
        model.dualRowSolution()[0] = 2.5;
        model.dualRowSolution()[1] = 2.5;
        ASSERT_FALSE(checkSolution(model).ok);
        EXPECT_EQ(polishDual(model) && checkSolution(model).ok, c.mended);
        model.dualRowSolution()[0] = 2.5;
        model.dualRowSolution()[1] = 2.5;
        SolveOutcome start;
        start.status = ClpStatus::Optimal;
        const SolveOutcome out = finishInteriorPoint(model, start);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_EQ(out.basic, !c.mended);
        EXPECT_EQ(out.barrierGaveUp, !c.mended);
        EXPECT_NEAR(out.check.primalObjective, 1.0, 1e-9);
        EXPECT_NEAR(out.check.dualObjective, 1.0, 1e-9);
        EXPECT_NEAR(model.getRowPrice()[0], 1.0, 1e-7);
        EXPECT_NEAR(model.getRowPrice()[1], 1.0, 1e-7);
        EXPECT_NEAR(model.getReducedCost()[1], 1.0, 1e-7);
    }
}

// min 2a + b + c  s.t.  a + b = 1,  c = 1,  a, b >= 0, c free: optimum a = 0, b = c = 1, value 2,
// with row duals 1 and 1 (b away from its bound: 1 - y0 = 0; c free: 1 - y1 = 0) and a's reduced
// cost 2 - 1 = 1. From duals 1.3 and 0.6, b is priced -0.3 (a gap) and the free c 0.4: the mend
// changes each row's dual by its own column's price, past a, which stays on its bound and keeps
// its price, and the duals pass the check.
TEST(Polish, TheDualsAreMendedByThePricesOfTheColumnsAwayFromTheirBounds) {
    const CoinBigIndex starts[] = {0, 1, 2, 3};
    const int rows[] = {0, 0, 1};
    const double values[] = {1.0, 1.0, 1.0};
    const double colLower[] = {0.0, 0.0, -COIN_DBL_MAX};
    const double colUpper[] = {COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX};
    const double cost[] = {2.0, 1.0, 1.0};
    const double rowBound[] = {1.0, 1.0};
    ClpSimplex model;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(3, 2, starts, rows, values, colLower, colUpper, cost, rowBound, rowBound);
    double* x = model.primalColumnSolution();
    x[0] = 0.0;
    x[1] = 1.0;
    x[2] = 1.0;
    model.dualRowSolution()[0] = 1.3;
    model.dualRowSolution()[1] = 0.6;
    ASSERT_FALSE(checkSolution(model).ok);
    ASSERT_TRUE(polishDual(model));
    const SolutionCheck check = checkSolution(model);
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_NEAR(check.dualObjective, 2.0, 1e-12);
    EXPECT_NEAR(model.getRowPrice()[0], 1.0, 1e-12);
    EXPECT_NEAR(model.getRowPrice()[1], 1.0, 1e-12);
    EXPECT_NEAR(model.getReducedCost()[0], 1.0, 1e-12);
    EXPECT_NEAR(model.getReducedCost()[1], 0.0, 1e-12);
    EXPECT_NEAR(model.getReducedCost()[2], 0.0, 1e-12);
}

// min q over a chain: q + p1 = 0, p(k+1) - pk = 0, -pn = 0, with q free and every pk >= 0. Its
// optimum is 0 at the origin, and the duals that prove it have y0 = 1 (q's reduced cost 1 - y0 is
// 0) and every yk - y(k-1) >= 0 (pk's reduced cost); the least change of the duals that also
// zeroes every pk's puts each yk at 1. The barrier left yk = -k 1e-9: each pk priced the wrong way
// by 1e-9, within the tolerance. Mending q alone pushes p1 beyond it, mending p1 then p2, and so
// on: one column a round, the chain longer than the rounds. Taken in at once, every column is
// mended in one round.
TEST(Polish, ColumnsPricedTheWrongWayByLittleAreMendedWithTheRest) {
    constexpr int n = 16;
    std::vector<CoinBigIndex> starts{0, 1};
    std::vector<int> rows{0};
    std::vector<double> values{1.0};
    for (int k = 1; k <= n; ++k) {
        rows.insert(rows.end(), {k - 1, k});
        values.insert(values.end(), {1.0, -1.0});
        starts.push_back(static_cast<CoinBigIndex>(rows.size()));
    }
    std::vector<double> lower(n + 1, 0.0), upper(n + 1, COIN_DBL_MAX), cost(n + 1, 0.0);
    lower[0] = -COIN_DBL_MAX;
    cost[0] = 1.0;
    const std::vector<double> rowBound(n + 1, 0.0);
    ClpSimplex model;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(n + 1, n + 1, starts.data(), rows.data(), values.data(), lower.data(), upper.data(),
                      cost.data(), rowBound.data(), rowBound.data());
    std::fill(model.primalColumnSolution(), model.primalColumnSolution() + n + 1, 0.0);
    for (int k = 0; k <= n; ++k)
        model.dualRowSolution()[k] = -k * 1e-9;
    ASSERT_FALSE(checkSolution(model).ok);
    ASSERT_TRUE(polishDual(model));
    const SolutionCheck check = checkSolution(model);
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_NEAR(check.dualObjective, 0.0, 1e-12);
    for (int k = 0; k <= n; ++k)
        EXPECT_NEAR(model.getRowPrice()[k], 1.0, 1e-12) << k;
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(model.getReducedCost()[k], 0.0, 1e-12) << k;
}

// min a + b  s.t.  a = 1,  b + c >= 0,  a, b, c >= 0: optimum a = 1, b = c = 0, value 1, with row
// duals 1 and 0. The barrier's duals 1.1 and 5e-7 price a the wrong way by 0.1 (and open a gap of
// 0.1), and c by 5e-7: within the check's tolerance (1e-6 of its terms), beyond the mend's. The
// mend changes only the duals of equality rows: it brings a's reduced cost to 0, and c's, whose
// only row is the inequality, stays where it is however many rounds it takes. The duals it leaves
// pass the check, and the point is the answer without a crossover.
TEST(Polish, AColumnTheDualMendCannotReachIsLeftToTheCheck) {
    const CoinBigIndex starts[] = {0, 1, 2, 3};
    const int rows[] = {0, 1, 1};
    const double values[] = {1.0, 1.0, 1.0};
    const double colLower[] = {0.0, 0.0, 0.0};
    const double colUpper[] = {COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX};
    const double cost[] = {1.0, 1.0, 0.0};
    const double rowLower[] = {1.0, 0.0};
    const double rowUpper[] = {1.0, COIN_DBL_MAX};
    ClpSimplex model;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(3, 2, starts, rows, values, colLower, colUpper, cost, rowLower, rowUpper);
    double* x = model.primalColumnSolution();
    x[0] = 1.0;
    x[1] = 0.0;
    x[2] = 0.0;
    model.dualRowSolution()[0] = 1.1;
    model.dualRowSolution()[1] = 5e-7;
    ASSERT_FALSE(checkSolution(model).ok);
    SolveOutcome start;
    start.status = ClpStatus::Optimal;
    const SolveOutcome out = finishInteriorPoint(model, start);
    ASSERT_TRUE(out.optimal()) << out.check.reason;
    EXPECT_FALSE(out.basic);
    EXPECT_FALSE(out.barrierGaveUp);
    EXPECT_NEAR(out.check.primalObjective, 1.0, 1e-12);
    EXPECT_NEAR(out.check.dualObjective, 1.0, 1e-12);
    EXPECT_NEAR(model.getRowPrice()[0], 1.0, 1e-12);
    EXPECT_EQ(model.getRowPrice()[1], 5e-7);
    EXPECT_NEAR(model.getReducedCost()[2], -5e-7, 1e-15);
}

// min a + 1000 b  s.t.  a + b = 1,  s - t = 0,  a, b, s, t >= 0: optimum a = 1, b = 0 (s = t, at no
// cost), value 1, with row duals 1 and 0. The point is a barrier's that fails the check twice over:
// b a hair's breadth (4e-10) from its bound, priced 999, opens a gap of 4e-7 (the check allows
// 2e-7), and the row of tiny terms s - t is out by 5e-9 (the check allows 1e-9). Neither the
// conjugate-gradient mends nor the dual mend touch b's complementarity; the exact mend puts b on
// its bound and meets both rows, and the point passes the check without a basis, at the simplex's
// objective. From b = 0.1, far from its bound, nothing but the crossover reaches the optimum.
void loadNearlyFinishedPoint(ClpSimplex& model, double b) {
    const CoinBigIndex starts[] = {0, 1, 2, 3, 4};
    const int rows[] = {0, 0, 1, 1};
    const double values[] = {1.0, 1.0, 1.0, -1.0};
    const double lower[] = {0.0, 0.0, 0.0, 0.0};
    const double upper[] = {COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX};
    const double cost[] = {1.0, 1000.0, 0.0, 0.0};
    const double rowBound[] = {1.0, 0.0};
    model.loadProblem(4, 2, starts, rows, values, lower, upper, cost, rowBound, rowBound);
    model.messageHandler()->setLogLevel(0);
    double* x = model.primalColumnSolution();
    x[0] = 1.0 - b;
    x[1] = b;
    x[2] = 2e-10;
    x[3] = 2e-10 + 5e-9;
    model.dualRowSolution()[0] = 1.0;
    model.dualRowSolution()[1] = 0.0;
}

TEST(CheckedSolve, TheExactMendFinishesABarrierPointOnlyNearItsOptimum) {
    ClpSimplex simplex;
    loadNearlyFinishedPoint(simplex, 0.0);
    simplex.dual(0);
    ASSERT_EQ(statusOf(simplex), ClpStatus::Optimal);
    struct Case {
        const char* name;
        double b;
        bool basic;
    };
    const Case cases[] = {{"b next to its bound", 4e-10, false}, {"b far from its bound", 0.1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        loadNearlyFinishedPoint(model, c.b);
        const SolutionCheck before = checkSolution(model);
        ASSERT_FALSE(before.ok);
        EXPECT_GT(before.rowViolation, 4e-9);
        SolveOutcome start;
        start.status = ClpStatus::Optimal;
        const SolveOutcome out = finishInteriorPoint(model, start);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_EQ(out.basic, c.basic);
        EXPECT_NEAR(out.check.primalObjective, simplex.objectiveValue(), 1e-12);
        EXPECT_LE(out.check.rowViolation, 1e-15);
        EXPECT_NEAR(model.getColSolution()[1], 0.0, 1e-15);
        EXPECT_NEAR(model.getRowPrice()[0], 1.0, 1e-12);
    }
}

// Two rows that share a column far from its bounds (a = 1) and differ only in columns a hair's
// breadth from theirs (s and t near 1e-10), out by 2e-9 in opposite senses: a + s - t = 1 and
// a - s + t = 1. Weighted by their distances to their bounds, the columns give normal equations
// whose only direction that mends the rows is 1e-17 of the other; with the weights capped near
// the lack, the exact mend meets both rows to rounding, moving only s and t (a stays where it is)
// and keeping every column within its bounds.
TEST(Polish, TheExactMendMeetsRowsThatDifferOnlyInColumnsNextToTheirBounds) {
    const CoinBigIndex starts[] = {0, 2, 4, 6};
    const int rows[] = {0, 1, 0, 1, 0, 1};
    const double values[] = {1.0, 1.0, 1.0, -1.0, -1.0, 1.0};
    const double lower[] = {0.0, 0.0, 0.0};
    const double upper[] = {COIN_DBL_MAX, COIN_DBL_MAX, COIN_DBL_MAX};
    const double cost[] = {1.0, 1.0, 1.0};
    const double rowBound[] = {1.0, 1.0};
    ClpSimplex model;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(3, 2, starts, rows, values, lower, upper, cost, rowBound, rowBound);
    double* x = model.primalColumnSolution();
    x[0] = 1.0;
    x[1] = 1e-10 + 2e-9;
    x[2] = 1e-10;
    ASSERT_GT(checkSolution(model).rowViolation, 1e-9);
    ASSERT_TRUE(projectPrimal(model));
    EXPECT_NEAR(x[0], 1.0, 1e-15);
    EXPECT_GE(x[1], 0.0);
    EXPECT_GE(x[2], 0.0);
    const SolutionCheck check = checkSolution(model);
    EXPECT_LE(check.rowViolation, 1e-15);
    EXPECT_NEAR(x[1], x[2], 1e-15);
    EXPECT_NEAR(model.primalRowSolution()[0], 1.0, 1e-15);
    EXPECT_NEAR(model.primalRowSolution()[1], 1.0, 1e-15);
}

// a + b = 1 with a in [0, 1 - 5e-10] on its upper bound and b = 8e-10, priced 1 (cost 1, row dual 0):
// b is within 1e-9 of the bound its price points to and goes onto it, but a cannot move and the
// row needs b at 5e-10 (1 - a to the last bit); b leaves its bound again, by no more than it was off it, and
// the row is met.
TEST(Polish, AColumnPutOnItsBoundLeavesItAgainWhenTheRowsNeedIt) {
    const CoinBigIndex starts[] = {0, 1, 2};
    const int rows[] = {0, 0};
    const double values[] = {1.0, 1.0};
    const double lower[] = {0.0, 0.0};
    const double upper[] = {1.0 - 5e-10, COIN_DBL_MAX};
    const double cost[] = {0.0, 1.0};
    const double rowBound[] = {1.0};
    ClpSimplex model;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(2, 1, starts, rows, values, lower, upper, cost, rowBound, rowBound);
    double* x = model.primalColumnSolution();
    x[0] = upper[0];
    x[1] = 8e-10;
    model.dualRowSolution()[0] = 0.0;
    ASSERT_TRUE(projectPrimal(model, 1e-9));
    EXPECT_EQ(x[0], upper[0]);
    EXPECT_NEAR(x[1], 1.0 - upper[0], 1e-22);
    EXPECT_NEAR(model.primalRowSolution()[0], 1.0, 2e-16);
    EXPECT_TRUE(checkSolution(model).primalFeasible);
}

// The free-column program's feasible point away from its optimum (y = z = 1, value 2) with duals
// 2.5 that price y the wrong way, as CLP's barrier leaves a point on which it fixed a column too
// early: no mend proves it.
void loadPointNoMendProves(ClpSimplex& model) {
    loadFreeColumnLp(model);
    model.primalColumnSolution()[0] = 0.0;
    model.primalColumnSolution()[1] = 1.0;
    model.primalColumnSolution()[2] = 1.0;
    model.dualRowSolution()[0] = 2.5;
    model.dualRowSolution()[1] = 2.5;
}

// The hand-worked optimum of the free-column program: x = z = 1, y = 0, value 1, row duals 1 and 1.
void expectFreeColumnOptimum(const ClpSimplex& model, const SolveOutcome& out) {
    EXPECT_NEAR(out.check.primalObjective, 1.0, 1e-9);
    EXPECT_NEAR(out.check.dualObjective, 1.0, 1e-9);
    EXPECT_NEAR(model.getColSolution()[0], 1.0, 1e-9);
    EXPECT_NEAR(model.getColSolution()[1], 0.0, 1e-9);
    EXPECT_NEAR(model.getColSolution()[2], 1.0, 1e-9);
    EXPECT_NEAR(model.getRowPrice()[0], 1.0, 1e-7);
    EXPECT_NEAR(model.getRowPrice()[1], 1.0, 1e-7);
}

// A point that only the crossover brings to a checked optimum (the free-column program away from
// its optimum, as above) counts as the barrier giving up on a program with fewer rows than the
// limit, and its next pass goes by the primal simplex from the basis left; on a program at the
// limit the next pass keeps the barrier; a point of the regularised barrier has a limit of its
// own. Either way the answer is the hand-worked optimum, x = z = 1 with row duals 1 and 1, on a
// basis.
TEST(CheckedSolve, ACrossoverLeavesTheBarrierOnlyOnProgramsBelowTheRowLimit) {
    struct Case {
        const char* name;
        int limit;
        int regularisedLimit;
        bool regularised;
        bool gaveUp;
        Algorithm next;
    };
    const Case cases[] = {{"two rows, limit three", 3, 2, false, true, Algorithm::Primal},
                          {"two rows, limit two", 2, 3, false, false, Algorithm::Interior},
                          {"regularised, two rows, limit three", 2, 3, true, true, Algorithm::Primal},
                          {"regularised, two rows, limit two", 3, 2, true, false, Algorithm::Interior}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        loadPointNoMendProves(model);
        SolveOptions options;
        options.crossoverKeepsBarrierRows = c.limit;
        options.regularisedKeepsBarrierRows = c.regularisedLimit;
        SolveOutcome start;
        start.status = ClpStatus::Optimal;
        start.regularised = c.regularised;
        const SolveOutcome out = finishInteriorPoint(model, start, options);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_TRUE(out.basic);
        EXPECT_EQ(out.barrierGaveUp, c.gaveUp);
        expectFreeColumnOptimum(model, out);
        // The next, large pass of the problem, with columns added to the basis this one left.
        const SolveOptions next = chooseOptions(Choice::Interior, true, true, false, false,
                                                SolveOptions::largeProgramRows, out.barrierGaveUp);
        EXPECT_EQ(next.algorithm, c.next);
    }
}

// A point no mend proves (loadPointNoMendProves): on a program at the row limit the barrier runs again, and
// its point, taken by the check without a basis, is the hand-worked optimum x = z = 1, y = 0 with row duals 1
// and 1; below the limit the crossover reaches the same optimum on a basis. The barrier does not give up
// either way (both programs are at the crossover's own limit).
TEST(CheckedSolve, APointNoMendProvesGetsTheBarrierAgainOnProgramsAtTheRowLimit) {
    struct Case {
        const char* name;
        int limit;
        bool basic;
    };
    const Case cases[] = {{"two rows, limit two", 2, false}, {"two rows, limit three", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        loadPointNoMendProves(model);
        SolveOptions options;
        options.barrierAgainRows = c.limit;
        options.crossoverKeepsBarrierRows = 2;
        SolveOutcome start;
        start.status = ClpStatus::Optimal;
        const SolveOutcome out = finishInteriorPoint(model, start, options);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_EQ(out.basic, c.basic);
        EXPECT_TRUE(out.recovered);
        EXPECT_FALSE(out.barrierGaveUp);
        expectFreeColumnOptimum(model, out);
    }
}

// A point no mend proves (loadPointNoMendProves) on a program at the row limit, whose barrier run
// again ends short (a budget of one iteration): the interior point of our own ends it, before the
// crossover, with its checked point and no basis, the hand-worked optimum x = z = 1, y = 0 with row
// duals 1 and 1; a point it reached that failed the check, or none at all, would leave it to the
// crossover and a basis.
TEST(CheckedSolve, APointNoMendProvesWhoseBarrierAgainEndsShortGetsOurInteriorPointBeforeTheCrossover) {
    ClpSimplex model;
    loadPointNoMendProves(model);
    SolveOptions options;
    options.barrierAgainRows = 2;
    options.crossoverKeepsBarrierRows = 2;
    options.barrierBudget = 1;
    SolveOutcome start;
    start.status = ClpStatus::Optimal;
    const SolveOutcome out = finishInteriorPoint(model, start, options);
    ASSERT_TRUE(out.optimal()) << out.check.reason;
    EXPECT_FALSE(out.basic);
    EXPECT_TRUE(out.recovered);
    EXPECT_FALSE(out.barrierGaveUp);
    expectFreeColumnOptimum(model, out);
}

/// Equilibrium of the nodes of a side x side grid, as a layout's nodes are held: each node row
/// balances the flows of the edges at it (a pair of columns per edge, one each way, costing its
/// length) against its load; a unit load enters at one corner and leaves at the far one, and the
/// diagonals tie nodes a step apart.
void loadGridFlow(ClpSimplex& model, int side) {
    const int nodes = side * side;
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> rows;
    std::vector<double> values;
    std::vector<double> cost;
    const auto edge = [&](int a, int b, double length) {
        for (const double sign : {1.0, -1.0}) {
            rows.insert(rows.end(), {a, b});
            values.insert(values.end(), {-sign, sign});
            starts.push_back(static_cast<CoinBigIndex>(rows.size()));
            cost.push_back(length);
        }
    };
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const int n = i * side + j;
            if (j + 1 < side)
                edge(n, n + 1, 1.0);
            if (i + 1 < side)
                edge(n, n + side, 1.0);
            if (i + 1 < side && j + 1 < side)
                edge(n, n + side + 1, std::sqrt(2.0) * (1.0 + 0.01 * ((i * 7 + j * 3) % 5)));
        }
    const int columns = static_cast<int>(cost.size());
    std::vector<double> load(nodes, 0.0);
    load[0] = -1.0;
    load[nodes - 1] = 1.0;
    const std::vector<double> lower(columns, 0.0);
    const std::vector<double> upper(columns, 0.75);
    model.loadProblem(columns, nodes, starts.data(), rows.data(), values.data(), lower.data(), upper.data(),
                      cost.data(), load.data(), load.data());
    model.messageHandler()->setLogLevel(0);
}

// A program built to have an optimum, with free columns and equality rows of which the last three
// are sums of others (as the node rows of a layout depend on each other): 30 rows and 80 columns,
// the first 20 free, every fourth of the others capped at 2; each column has three terms in
// quarters from -2 to 2. The values of a point x0 give the rows' values, and the costs are priced
// by duals y0, exactly on the free columns and on those x0 leaves inside their bounds (so x0 is
// optimal and the program bounded). seed picks the program.
void loadFreeColumnProgram(ClpSimplex& model, unsigned seed) {
    constexpr int nRows = 30;
    constexpr int nCols = 80;
    constexpr int nFree = 20;
    constexpr int dependent = 3;
    std::mt19937 random(seed);
    const auto uniform = [&] { return static_cast<double>(random()) / 2147483648.0 - 1.0; };
    const auto anyRow = [&] { return static_cast<int>(random() % nRows); };
    std::vector<std::vector<double>> a(nRows, std::vector<double>(nCols, 0.0));
    for (int j = 0; j < nCols; ++j)
        for (int k = 0; k < 3; ++k)
            a[anyRow()][j] = std::round(uniform() * 8.0) / 4.0;
    for (int d = 0; d < dependent; ++d) {
        const int first = anyRow() % (nRows - dependent);
        const int second = anyRow() % (nRows - dependent);
        for (int j = 0; j < nCols; ++j)
            a[nRows - 1 - d][j] = a[first][j] + a[second][j];
    }
    std::vector<double> x(nCols), y(nRows), lower(nCols), upper(nCols), cost(nCols), rhs(nRows);
    for (int j = 0; j < nCols; ++j) {
        const bool free = j < nFree;
        lower[j] = free ? -COIN_DBL_MAX : 0.0;
        upper[j] = free || j % 3 != 0 ? COIN_DBL_MAX : 2.0;
        x[j] = free ? uniform() : (random() % 2 ? 0.0 : 0.5 + 0.5 * uniform());
    }
    for (int i = 0; i < nRows; ++i)
        y[i] = random() % 3 == 0 ? 0.0 : uniform();
    for (int j = 0; j < nCols; ++j) {
        double priced = 0.0;
        for (int i = 0; i < nRows; ++i)
            priced += a[i][j] * y[i];
        cost[j] = j >= nFree && x[j] == 0.0 ? priced + std::fabs(uniform()) : priced;
    }
    for (int i = 0; i < nRows; ++i) {
        rhs[i] = 0.0;
        for (int j = 0; j < nCols; ++j)
            rhs[i] += a[i][j] * x[j];
    }
    CoinPackedMatrix matrix(true, 0, 0);
    matrix.setDimensions(nRows, 0);
    for (int j = 0; j < nCols; ++j) {
        std::vector<int> rows;
        std::vector<double> values;
        for (int i = 0; i < nRows; ++i)
            if (a[i][j] != 0.0) {
                rows.push_back(i);
                values.push_back(a[i][j]);
            }
        matrix.appendCol(static_cast<int>(rows.size()), rows.data(), values.data());
    }
    model.loadProblem(matrix, lower.data(), upper.data(), cost.data(), rhs.data(), rhs.data());
    model.messageHandler()->setLogLevel(0);
}

// Free columns can leave the barrier's normal equations so near to singular that CLP's barrier
// stalls short of an optimum (as on the first pass of a fine slope); the same run regularised
// converges. Before, the pass fell to the dual simplex from scratch and the later passes of its
// problem to the primal simplex. These programs (1 in 100 of their kind stall; none of the same
// without free columns) now end on the regularised point, mended to the simplex's optimum without
// a crossover, and the barrier does not count as having given up.
TEST(CheckedSolve, ABarrierThatStallsOnFreeColumnsRunsAgainRegularised) {
    for (const unsigned seed : {64u, 234u, 279u}) {
        SCOPED_TRACE(seed);
        {
            ClpSimplex plain;
            loadFreeColumnProgram(plain, seed);
            ASSERT_EQ(runBarrier(plain, 0), BarrierEnd::Unfinished);
        }
        ClpSimplex simplex;
        loadFreeColumnProgram(simplex, seed);
        simplex.dual();
        ASSERT_TRUE(simplex.isProvenOptimal());

        ClpSimplex model;
        loadFreeColumnProgram(model, seed);
        const SolveOptions options =
            chooseOptions(Choice::Interior, false, false, false, false, SolveOptions::largeProgramRows);
        const SolveOutcome out = solveChecked(model, options);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_TRUE(out.regularised);
        EXPECT_FALSE(out.barrierGaveUp);
        EXPECT_FALSE(out.basic);
        EXPECT_NEAR(out.check.primalObjective, simplex.objectiveValue(),
                    1e-7 * std::max(1.0, std::fabs(simplex.objectiveValue())));
    }
}

// A barrier that runs out of iterations with its objectives already within 1e-6 of each other
// leaves a point that the mends bring through the check: it is taken as it is. Before, the pass
// went on by the primal simplex from the last basis, which on the last pass of a footing at 10,000
// nodes took 13 minutes. The budget is the first at which the barrier stops that near.
TEST(CheckedSolve, ABarrierStoppedNearItsOptimumLeavesAPointThatIsTakenWhenMended) {
    const auto load = [](ClpSimplex& m) { loadGridFlow(m, 12); };
    int budget = 0;
    for (int k = 1; k < 60 && budget == 0; ++k) {
        ClpSimplex probe;
        load(probe);
        if (runBarrier(probe, k) != BarrierEnd::Unfinished)
            break;
        const SolutionCheck point = checkSolution(probe);
        if (std::fabs(point.primalObjective - point.dualObjective) <=
            1e-6 * (1.0 + std::fabs(point.primalObjective)))
            budget = k;
    }
    ASSERT_GT(budget, 0) << "the barrier converged before it came within 1e-6";

    ClpSimplex simplex;
    load(simplex);
    simplex.dual();
    ASSERT_TRUE(simplex.isProvenOptimal());

    ClpSimplex model;
    load(model);
    model.dual(); // a basis to go back to: the barrier then gets the budget
    SolveOptions options;
    options.algorithm = Algorithm::Interior;
    options.crossover = false;
    options.barrierBudget = budget;
    const SolveOutcome out = solveChecked(model, options);
    ASSERT_TRUE(out.optimal()) << out.check.reason;
    EXPECT_FALSE(out.basic) << "the barrier's point, not the simplex's basis";
    EXPECT_FALSE(out.barrierGaveUp);
    EXPECT_NEAR(out.check.primalObjective, simplex.objectiveValue(),
                1e-7 * std::max(1.0, std::fabs(simplex.objectiveValue())));
}

// The barrier's normal equations ordered by nested dissection or by CLP's minimum local fill: each
// ordering reaches the same checked optimum (a unit of flow capped at 0.75 an edge across a grid
// needs a second path), and nested dissection orders the same program the same way on every run,
// to the last bit of the point.
TEST(CheckedSolve, EveryOrderingOfTheNormalEquationsReachesTheSameCheckedOptimum) {
    const auto solve = [](FillOrdering ordering, std::vector<double>* values) {
        ClpSimplex model;
        loadGridFlow(model, 30);
        EXPECT_EQ(runBarrier(model, 0, ordering), BarrierEnd::Converged);
        if (values)
            values->assign(model.getColSolution(), model.getColSolution() + model.getNumCols());
        SolveOutcome start;
        start.status = ClpStatus::Optimal;
        const SolveOutcome out = finishInteriorPoint(model, start);
        EXPECT_TRUE(out.optimal()) << out.check.reason;
        return out.check.primalObjective;
    };
    std::vector<double> first;
    std::vector<double> second;
    const double dissected = solve(FillOrdering::NestedDissection, &first);
    const double localFill = solve(FillOrdering::MinimumLocalFill, nullptr);
    EXPECT_NEAR(dissected, localFill, 1e-7 * std::fabs(localFill));
    // Two paths of 58 steps, 0.75 and 0.25 of the flow, unless a diagonal shortens them.
    EXPECT_GT(localFill, 0.0);
    EXPECT_LE(localFill, 58.0 + 1e-7);
    EXPECT_EQ(solve(FillOrdering::NestedDissection, &second), dissected);
    EXPECT_TRUE(first == second);
}

// The crossover from the barrier's point of the grid flow (900 node rows, far fewer columns inside
// their bounds at the optimum): completing the basis with the node rows' slacks or with the
// columns priced nearest to zero, it reaches a basis of the same checked optimum.
TEST(CheckedSolve, TheCrossoverReachesTheSameCheckedOptimumWhicheverWayItCompletesTheBasis) {
    double objective[2] = {0.0, 0.0};
    for (const BasisCompletion completion : {BasisCompletion::Slacks, BasisCompletion::PricedColumns}) {
        const int k = completion == BasisCompletion::Slacks ? 0 : 1;
        SCOPED_TRACE(k);
        ClpSimplex model;
        loadGridFlow(model, 30);
        ASSERT_EQ(runBarrier(model, 0), BarrierEnd::Converged);
        EXPECT_EQ(crossOver(model, completion), 0);
        const SolutionCheck check = checkSolution(model);
        EXPECT_TRUE(check.ok) << check.reason;
        objective[k] = check.primalObjective;
    }
    EXPECT_GT(objective[0], 0.0);
    EXPECT_NEAR(objective[1], objective[0], 1e-9 * objective[0]);
}

// The supernodal factorisation of the normal equations on several threads in place of CLP's own,
// forced on a program far below the size that takes it by itself: the node rows of the grid sum to
// zero, so the equations are singular and a pivot must be left out as CLP's own leaves it out, and
// a row of no terms (a free row) is left out from the start. It reaches the same checked optimum as
// CLP's own, and the same point to the last bit on 1, 2 and 8 threads.
TEST(CheckedSolve, TheSupernodalFactorisationReachesTheSameCheckedOptimumOnAnyThreads) {
    for (const bool emptyRow : {false, true}) {
        SCOPED_TRACE(emptyRow ? "grid and a row of no terms" : "grid");
        const auto solve = [&](const BarrierFactorisation& factorisation, std::vector<double>* point) {
            SCOPED_TRACE(factorisation.threads);
            ClpSimplex model;
            loadGridFlow(model, 24);
            if (emptyRow)
                model.addRow(0, nullptr, nullptr, 0.0, 0.0);
            EXPECT_EQ(runBarrier(model, 0, FillOrdering::NestedDissection, factorisation),
                      BarrierEnd::Converged);
            if (point) {
                point->assign(model.getColSolution(), model.getColSolution() + model.getNumCols());
                point->insert(point->end(), model.getRowPrice(), model.getRowPrice() + model.getNumRows());
            }
            SolveOutcome start;
            start.status = ClpStatus::Optimal;
            const SolveOutcome out = finishInteriorPoint(model, start);
            EXPECT_TRUE(out.optimal()) << out.check.reason;
            return out.check.primalObjective;
        };
        const double own = solve({1 << 30, 1}, nullptr);
        std::vector<double> one;
        const double supernodal = solve({1, 1}, &one);
        EXPECT_GT(own, 0.0);
        EXPECT_NEAR(supernodal, own, 1e-7 * own);
        for (const int threads : {2, 8}) {
            std::vector<double> point;
            EXPECT_EQ(solve({1, threads}, &point), supernodal);
            EXPECT_TRUE(point == one);
        }
    }
}

/// Asks the solve to stop (answers 5) from its stopAt-th question on, as the feedback's cancel does.
class StopAfter : public ClpEventHandler {
public:
    explicit StopAfter(int stopAt) : stopAt_(stopAt) {}
    int event(Event) override { return ++asked_ >= stopAt_ ? 5 : -1; }
    ClpEventHandler* clone() const override { return new StopAfter(*this); }

private:
    int stopAt_;
    int asked_ = 0;
};

// A stop asked in the middle of a barrier run whose factorisations share one team of four
// threads ends the run Stopped, at whichever question it comes (before the analysis, before a
// factorisation or at an iteration's end), with the team's threads joined; a run on the same
// model afterwards reaches the point of a run never stopped, to the last bit.
TEST(CheckedSolve, AStopEndsABarrierOnTheSupernodalTeamAndTheNextRunIsUnchanged) {
    const BarrierFactorisation supernodal{1, 4};
    const auto pointOf = [](const ClpSimplex& model) {
        std::vector<double> point(model.getColSolution(), model.getColSolution() + model.getNumCols());
        point.insert(point.end(), model.getRowPrice(), model.getRowPrice() + model.getNumRows());
        return point;
    };
    ClpSimplex clean;
    loadGridFlow(clean, 20);
    ASSERT_EQ(runBarrier(clean, 0, FillOrdering::NestedDissection, supernodal), BarrierEnd::Converged);
    const std::vector<double> expected = pointOf(clean);
    for (const int stopAt : {1, 2, 5, 12}) {
        SCOPED_TRACE(stopAt);
        ClpSimplex model;
        loadGridFlow(model, 20);
        StopAfter stop(stopAt);
        model.passInEventHandler(&stop);
        EXPECT_EQ(runBarrier(model, 0, FillOrdering::NestedDissection, supernodal), BarrierEnd::Stopped);
        StopAfter never(1 << 30);
        model.passInEventHandler(&never);
        ASSERT_EQ(runBarrier(model, 0, FillOrdering::NestedDissection, supernodal), BarrierEnd::Converged);
        EXPECT_TRUE(pointOf(model) == expected);
    }
}

} // namespace
} // namespace mpl::detail
