#include "mpl/clp/ReducedSolve.h"
#include "mpl/WorkTeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace mpl::detail {
namespace {

const double inf = COIN_DBL_MAX;

/// The columns of a miniature program, appended one at a time (no upper bounds), then loaded with
/// its rows' bounds.
struct ColumnList {
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> rows;
    std::vector<double> values, lower, upper, cost;
    void add(std::initializer_list<std::pair<int, double>> elements, double lowerBound, double price) {
        for (const auto& [row, value] : elements) {
            rows.push_back(row);
            values.push_back(value);
        }
        starts.push_back(static_cast<CoinBigIndex>(rows.size()));
        lower.push_back(lowerBound);
        upper.push_back(inf);
        cost.push_back(price);
    }
    void loadInto(ClpSimplex& model, const std::vector<double>& rowLower,
                  const std::vector<double>& rowUpper) const {
        model.loadProblem(static_cast<int>(cost.size()), static_cast<int>(rowLower.size()), starts.data(),
                          rows.data(), values.data(), lower.data(), upper.data(), cost.data(),
                          rowLower.data(), rowUpper.data());
    }
};

/// A slip-line in miniature. Columns p1, p2 >= 0 (plastic multipliers), v free (the jump), w free
/// with cost 1 (the work). Rows:
///   0  −v + p1 − p2     = 0   defines v
///   1  −w + 2 p1 + 3 p2 = 0   defines w (the work equation)
///   2   v               = 1   the normalisation
/// min w: p1 = 1, p2 = 0, v = 1, w = 2. By hand, the duals: w's zero reduced cost gives y1 = −1,
/// v's gives −y0 + y2 = 0, p1's (basic) gives y0 + 2 y1 = 0, so y0 = y2 = 2; p2's reduced cost is
/// −(−y0 + 3 y1) = 5.
void loadSlipLine(ClpSimplex& model) {
    const CoinBigIndex starts[] = {0, 2, 4, 6, 7};
    const int rows[] = {0, 1, 0, 1, 0, 2, 1};
    const double values[] = {1.0, 2.0, -1.0, 3.0, -1.0, 1.0, -1.0};
    const double colLower[] = {0.0, 0.0, -inf, -inf};
    const double colUpper[] = {inf, inf, inf, inf};
    const double cost[] = {0.0, 0.0, 0.0, 1.0};
    const double rowLower[] = {0.0, 0.0, 1.0};
    const double rowUpper[] = {0.0, 0.0, 1.0};
    model.loadProblem(4, 3, starts, rows, values, colLower, colUpper, cost, rowLower, rowUpper);
    model.messageHandler()->setLogLevel(0);
}

/// The model holds the values x, reduced costs d and row duals y worked by hand, and a basis of
/// the whole program that is optimal as it stands: the primal simplex starts and ends there, at
/// the objective 2 of both miniatures.
void expectRestored(ClpSimplex& model, const std::vector<double>& x, const std::vector<double>& d,
                    const std::vector<double>& y) {
    for (std::size_t j = 0; j < x.size(); ++j) {
        EXPECT_NEAR(model.getColSolution()[j], x[j], 1e-12) << "column " << j;
        EXPECT_NEAR(model.getReducedCost()[j], d[j], 1e-12) << "column " << j;
    }
    for (std::size_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR(model.getRowPrice()[i], y[i], 1e-12) << "row " << i;
    model.primal(0, 0);
    EXPECT_EQ(model.status(), 0);
    EXPECT_EQ(model.numberIterations(), 0);
    EXPECT_NEAR(model.objectiveValue(), 2.0, 1e-12);
}

TEST(ReducedSolve, TheDefinedColumnsGoAndTheirValuesAndDualsComeBack) {
    ClpSimplex model;
    loadSlipLine(model);
    const Elimination e = findElimination(model);
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.definingRow, (std::vector<int>{-1, -1, 0, 1}));
    EXPECT_EQ(e.definedColumn, (std::vector<int>{2, 3, -1}));

    ReducedProgram reduced;
    buildReduced(model, e, reduced);
    // What is left: p1 − p2 = 1, min 2 p1 + 3 p2.
    ASSERT_EQ(reduced.model.getNumRows(), 1);
    ASSERT_EQ(reduced.model.getNumCols(), 2);
    EXPECT_DOUBLE_EQ(reduced.model.getObjCoefficients()[0], 2.0);
    EXPECT_DOUBLE_EQ(reduced.model.getObjCoefficients()[1], 3.0);

    const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
    ASSERT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_FALSE(out.recovered);
    EXPECT_NEAR(model.objectiveValue(), 2.0, 1e-12);
    expectRestored(model, {1.0, 0.0, 1.0, 2.0}, {0.0, 5.0, 0.0, 0.0}, {2.0, -1.0, 2.0});
}

// A row without bounds (another problem's work row in a program of several, or a row taken out)
// constrains nothing: it is left out of the reduced program and comes back with a dual of 0 and
// its slack basic, its activity recomputed. Where a basis holds its slack nonbasic it stays, so
// that the basis read on the reduced program keeps its count.
TEST(ReducedSolve, ARowWithoutBoundsIsLeftOutUnlessABasisHasItsSlackNonbasic) {
    const auto withFreeRow = [](ClpSimplex& model) {
        loadSlipLine(model);
        const int columns[] = {0, 1, 2};
        const double elements[] = {1.0, 1.0, 1.0};
        model.addRow(3, columns, elements, -inf, inf);
    };
    ClpSimplex model;
    withFreeRow(model);
    const Elimination e = findElimination(model);
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.leftOutCount, 1);
    EXPECT_EQ(e.leftOut, (std::vector<char>{0, 0, 0, 1}));
    ReducedProgram reduced;
    buildReduced(model, e, reduced);
    EXPECT_EQ(reduced.model.getNumRows(), 1);
    EXPECT_EQ(reduced.row, (std::vector<int>{2}));

    const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
    ASSERT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_FALSE(out.recovered);
    EXPECT_EQ(model.getRowStatus(3), ClpSimplex::basic);
    EXPECT_NEAR(model.getRowActivity()[3], 2.0, 1e-12); // p1 + p2 + v
    expectRestored(model, {1.0, 0.0, 1.0, 2.0}, {0.0, 5.0, 0.0, 0.0}, {2.0, -1.0, 2.0, 0.0});

    ClpSimplex held;
    withFreeRow(held);
    held.createStatus();
    held.setRowStatus(3, ClpSimplex::superBasic);
    EXPECT_FALSE(leftOutAsFree(held, 3));
    const Elimination kept = findElimination(held);
    EXPECT_EQ(kept.leftOutCount, 0);
    ReducedProgram withRow;
    buildReduced(held, kept, withRow);
    EXPECT_EQ(withRow.model.getNumRows(), 2);
}

/// The miniature with the normalisation moved one step on: u free with v − u = 0 and u = 1 in
/// place of v = 1, the row that holds both first. Columns p1, p2, v, w, u; rows:
///   0   v − u           = 0   holds two free columns; once v has gone, defines u
///   1  −w + 2 p1 + 3 p2 = 0   defines w
///   2  −v + p1 − p2     = 0   defines v
///   3   u               = 1
/// min w: p1 = 1, p2 = 0, v = u = 1, w = 2. By hand, the duals: w's zero reduced cost gives
/// y1 = −1, u's −y0 + y3 = 0, v's y0 − y2 = 0, p1's (basic) 2 y1 + y2 = 0, so y0 = y2 = y3 = 2;
/// p2's reduced cost is −(3 y1 − y2) = 5.
void loadChain(ClpSimplex& model) {
    const CoinBigIndex starts[] = {0, 2, 4, 6, 7, 9};
    const int rows[] = {1, 2, 1, 2, 0, 2, 1, 0, 3};
    const double values[] = {2.0, 1.0, 3.0, -1.0, 1.0, -1.0, -1.0, -1.0, 1.0};
    const double colLower[] = {0.0, 0.0, -inf, -inf, -inf};
    const double colUpper[] = {inf, inf, inf, inf, inf};
    const double cost[] = {0.0, 0.0, 0.0, 1.0, 0.0};
    const double rowLower[] = {0.0, 0.0, 0.0, 1.0};
    const double rowUpper[] = {0.0, 0.0, 0.0, 1.0};
    model.loadProblem(5, 4, starts, rows, values, colLower, colUpper, cost, rowLower, rowUpper);
    model.messageHandler()->setLogLevel(0);
}

TEST(ReducedSolve, ChainedARowLeftWithOneFreeColumnDefinesItAndEverythingComesBack) {
    ClpSimplex model;
    loadChain(model);
    EXPECT_EQ(findElimination(model).count, 2);
    const Elimination chained = findElimination(model, true);
    EXPECT_EQ(chained.count, 3);
    EXPECT_EQ(chained.definingRow, (std::vector<int>{-1, -1, 2, 1, 0}));
    // Each value and dual comes back from its row in this order (values) or the reverse (duals),
    // not in the rows' own.
    EXPECT_EQ(chained.order, (std::vector<int>{1, 2, 0}));

    // What is left: p1 − p2 = 1, min 2 p1 + 3 p2, fewer elements than the plain elimination's
    // p1 − p2 − u = 0, u = 1.
    const ChosenElimination chosen = chooseElimination(model);
    EXPECT_EQ(chosen.elimination.count, 3);
    ASSERT_EQ(chosen.reduced->model.getNumRows(), 1);
    ASSERT_EQ(chosen.reduced->model.getNumCols(), 2);
    EXPECT_DOUBLE_EQ(chosen.reduced->model.getObjCoefficients()[0], 2.0);
    EXPECT_DOUBLE_EQ(chosen.reduced->model.getObjCoefficients()[1], 3.0);

    // A problem's later solves keep its first solve's kind; a solve that may not chain takes the
    // plain one.
    EXPECT_FALSE(chooseElimination(model, true, SolveOptions::Reduction::Plain).elimination.chained);
    EXPECT_TRUE(chooseElimination(model, true, SolveOptions::Reduction::Chained).elimination.chained);
    EXPECT_FALSE(chooseElimination(model, false, SolveOptions::Reduction::Chained).elimination.chained);
    // A barrier point taken as it stands comes back through the chains only from a program of
    // many columns per row (a frictional layout's); this one's plain program has 1.5, whatever
    // kind the problem's first solve chose.
    SolveOptions pointOnly;
    pointOnly.algorithm = Algorithm::Interior;
    pointOnly.crossover = false;
    for (const auto reduction : {SolveOptions::Reduction::Choose, SolveOptions::Reduction::Chained})
        EXPECT_FALSE(chooseElimination(model, true, reduction, &pointOnly).elimination.chained);

    const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
    ASSERT_EQ(out.status, ClpStatus::Optimal);
    EXPECT_TRUE(out.verified);
    EXPECT_FALSE(out.recovered);
    EXPECT_TRUE(out.chained);
    expectRestored(model, {1.0, 0.0, 1.0, 2.0, 1.0}, {0.0, 5.0, 0.0, 0.0, 0.0}, {2.0, -1.0, 2.0, 2.0});
}

// A chain of n free columns v_0 .. v_{n-1}, each of cost 1, defined one after the other:
//   row n − 1        v_{n−1} − p              = 0   (found first)
//   row k (k < n−1)  v_k − v_{k+1} [− s if k = m] = 0 (found after row k + 1)
//   row n            v_0 + q                  >= 1  (stays)
// p's terms pass through every defining row, s's through rows m down to 0, in the order they
// were found, so that both end in row n alone: p + s + q >= 1, at the costs n, m + 1 and q's 2n.
// s enters at the rank n − 1 − m: the chains and entries run through the 64th rank and past it
// (0, 63, 64, 194); a defining row skipped or taken twice shows in the costs and the values.
TEST(ReducedSolve, ALongChainPassesEverySumOnceInTheOrderItsRowsWereFound) {
    struct Case {
        int n;
        int m;
    };
    for (const Case c : {Case{3, 1}, Case{64, 0}, Case{66, 1}, Case{200, 135}, Case{200, 5}}) {
        const int n = c.n;
        // Columns: v_0 .. v_{n-1}, then p, s, q.
        ColumnList columns;
        for (int k = 0; k < n; ++k) {
            if (k == 0)
                columns.add({{0, 1.0}, {n, 1.0}}, -inf, 1.0);
            else
                columns.add({{k - 1, -1.0}, {k, 1.0}}, -inf, 1.0);
        }
        columns.add({{n - 1, -1.0}}, 0.0, 0.0);
        columns.add({{c.m, -1.0}}, 0.0, 0.0);
        columns.add({{n, 1.0}}, 0.0, 2.0 * n);
        std::vector<double> rowLower(n + 1, 0.0), rowUpper(n + 1, 0.0);
        rowLower[n] = 1.0;
        rowUpper[n] = inf;
        ClpSimplex model;
        columns.loadInto(model, rowLower, rowUpper);
        model.messageHandler()->setLogLevel(0);

        const Elimination e = findElimination(model, true);
        ASSERT_EQ(e.count, n) << "n " << n;
        ReducedProgram reduced;
        ReducedColumns kept;
        buildReduced(model, e, reduced, &kept);
        ASSERT_EQ(reduced.row, (std::vector<int>{n})) << "n " << n;
        ASSERT_EQ(reduced.column, (std::vector<int>{n, n + 1, n + 2})) << "n " << n;
        const CoinPackedMatrix& a = *reduced.model.matrix();
        for (int j = 0; j < 3; ++j) {
            ASSERT_EQ(a.getVectorLengths()[j], 1) << "n " << n << " column " << j;
            EXPECT_EQ(a.getIndices()[a.getVectorStarts()[j]], 0) << "n " << n << " column " << j;
            EXPECT_EQ(a.getElements()[a.getVectorStarts()[j]], 1.0) << "n " << n << " column " << j;
        }
        const double* reducedCost = reduced.model.getObjCoefficients();
        EXPECT_EQ(reducedCost[0], n) << "n " << n;
        EXPECT_EQ(reducedCost[1], c.m + 1) << "n " << n;
        EXPECT_EQ(reducedCost[2], 2.0 * n) << "n " << n;
        // p passed every defining row, from the first found (row n − 1) to the last (row 0).
        std::vector<int> passedByP(kept.passed.begin() + kept.passedStart[n],
                                   kept.passed.begin() + kept.passedStart[n + 1]);
        EXPECT_EQ(passedByP, e.order) << "n " << n;

        // Solved, s = 1 is the cheapest, and its value comes back along the chain: v_k = 1 for
        // k <= m, 0 beyond.
        const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
        ASSERT_TRUE(out.optimal()) << "n " << n;
        EXPECT_NEAR(model.objectiveValue(), c.m + 1, 1e-12) << "n " << n;
        EXPECT_NEAR(model.getColSolution()[n + 1], 1.0, 1e-12) << "n " << n;
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(model.getColSolution()[k], k <= c.m ? 1.0 : 0.0, 1e-12) << "n " << n << " v" << k;
    }
}

// Rows that define nothing: each case changes the miniature so that row 0 may not be used.
TEST(ReducedSolve, OnlyAnEqualityRowWithOneFreeColumnAndAFairPivotDefinesIt) {
    struct Case {
        const char* name;
        void (*change)(ClpSimplex&);
        int count;
    };
    const Case cases[] = {
        {"as it is", [](ClpSimplex&) {}, 2},
        {"right-hand side not 0", [](ClpSimplex& m) { m.setRowBounds(0, 0.5, 0.5); }, 1},
        {"an inequality", [](ClpSimplex& m) { m.setRowBounds(0, 0.0, inf); }, 1},
        // p1 free too: row 0 holds two free columns (row 1 still defines w... with p1 free it
        // holds two as well).
        {"two free columns", [](ClpSimplex& m) { m.setColumnBounds(0, -inf, inf); }, 0},
        {"a bounded jump", [](ClpSimplex& m) { m.setColumnBounds(2, -10.0, 10.0); }, 1},
        {"a pivot far below the row's other coefficients",
         [](ClpSimplex& m) { m.modifyCoefficient(0, 2, -1e-4); }, 1},
    };
    for (const Case& c : cases) {
        ClpSimplex model;
        loadSlipLine(model);
        c.change(model);
        EXPECT_EQ(findElimination(model).count, c.count) << c.name;
        // Whatever is left out, the answer is the whole program's.
        ClpSimplex whole;
        loadSlipLine(whole);
        c.change(whole);
        const SolveOutcome full = solveChecked(whole, SolveOptions{});
        const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
        ASSERT_EQ(out.status, full.status) << c.name;
        if (full.status == ClpStatus::Optimal) {
            EXPECT_TRUE(out.verified) << c.name;
            EXPECT_NEAR(model.objectiveValue(), whole.objectiveValue(), 1e-9) << c.name;
        }
    }
}

// An infeasible or unbounded reduced program is settled on the whole program, with its own
// certificate.
TEST(ReducedSolve, VerdictsOtherThanAnOptimumComeFromTheWholeProgram) {
    {
        ClpSimplex model;
        loadSlipLine(model);
        model.setColumnBounds(0, 0.0, 0.5); // p1 <= 0.5 and p2 >= 0: v = 1 cannot be met
        const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
        EXPECT_EQ(out.status, ClpStatus::PrimalInfeasible);
        EXPECT_EQ(model.getNumCols(), 4);
    }
    {
        ClpSimplex model;
        loadSlipLine(model);
        model.setObjectiveCoefficient(3, -1.0); // max w with p1 unbounded
        const SolveOutcome out = solveReducedChecked(model, SolveOptions{});
        EXPECT_EQ(out.status, ClpStatus::DualInfeasible);
    }
}

/// Two slip-lines whose jumps v and u are defined by rows 0 and 1, and a row that ties the jumps
/// together (v = u), whose terms in the whole program are the jumps alone. Columns x1..x4 >= 0
/// of cost 1, v and u free:
///   0  v − 100 x1 + 100 x2 = 0   defines v
///   1  u − 100 x3 + 100 x4 = 0   defines u
///   2  v − u               = 0   stays: 100 (x1 − x2 − x3 + x4) = 0 in the reduced program
///   3  x1 + x2 + x3 + x4  >= 4
/// min x1 + x2 + x3 + x4 = 4, with the duals 0, 0, 0, 1.
void loadTiedJumps(ClpSimplex& model) {
    const CoinBigIndex starts[] = {0, 2, 4, 6, 8, 10, 12};
    const int rows[] = {0, 3, 0, 3, 1, 3, 1, 3, 0, 2, 1, 2};
    const double values[] = {-100.0, 1.0, 100.0, 1.0, -100.0, 1.0, 100.0, 1.0, 1.0, 1.0, 1.0, -1.0};
    const double colLower[] = {0.0, 0.0, 0.0, 0.0, -inf, -inf};
    const double colUpper[] = {inf, inf, inf, inf, inf, inf};
    const double cost[] = {1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
    const double rowLower[] = {0.0, 0.0, 0.0, 4.0};
    const double rowUpper[] = {0.0, 0.0, 0.0, inf};
    model.loadProblem(6, 4, starts, rows, values, colLower, colUpper, cost, rowLower, rowUpper);
    model.messageHandler()->setLogLevel(0);
}

TEST(ReducedSolve, AnInteriorPointOutOnlyOnTheWholeProgramsScaleIsMendedOnTheReducedOne) {
    ClpSimplex model;
    loadTiedJumps(model);
    const Elimination e = findElimination(model);
    ASSERT_EQ(e.count, 2);
    ReducedProgram reduced;
    buildReduced(model, e, reduced);
    ClpSimplex& r = reduced.model;
    ASSERT_EQ(r.getNumRows(), 2);
    ASSERT_EQ(r.getNumCols(), 4);
    // An interior point as a barrier leaves it: row 2 is out by 2e-9 against terms of 100, well
    // within the check there; put back, its terms are the jumps, u = −2e-9 and v = 0.
    r.createStatus();
    const double x[] = {1.0, 1.0, 1.0, 1.0 + 2e-11};
    const double y[] = {0.0, 1.0};
    std::copy(x, x + 4, r.primalColumnSolution());
    std::copy(y, y + 2, r.dualRowSolution());
    std::fill(r.dualColumnSolution(), r.dualColumnSolution() + 4, 0.0);
    r.primalRowSolution()[0] = 100.0 * (x[0] - x[1] - x[2] + x[3]);
    r.primalRowSolution()[1] = x[0] + x[1] + x[2] + x[3];
    ASSERT_TRUE(checkSolution(r).ok) << checkSolution(r).reason;
    restoreSolution(model, e, reduced);
    const SolutionCheck before = checkSolution(model);
    EXPECT_FALSE(before.ok);
    EXPECT_FALSE(before.primalFeasible);

    SolveOutcome out;
    out.status = ClpStatus::Optimal;
    ASSERT_TRUE(restoreMended(model, e, reduced, out));
    EXPECT_TRUE(out.verified);
    const SolutionCheck after = checkSolution(model);
    EXPECT_TRUE(after.ok) << after.reason;
    EXPECT_NEAR(after.primalObjective, 4.0, 1e-9);
    EXPECT_LT(std::fabs(model.getColSolution()[4] - model.getColSolution()[5]), 1e-12);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(model.getColSolution()[j], 1.0, 1e-9) << "column " << j;
}

/// Blocks of the chained miniature (loadChain), block b's columns p1, p2, v, w, u and rows
///   4b      v − u           = 0
///   4b + 1  −w + 2 p1 + 3 p2 = 0
///   4b + 2  −v + p1 − p2     = 0
///   4b + 3  u                = 1
/// and, from block 1 on, p1 also in row 3 (0.5): members appended in a row that was there.
/// The first blocks of a larger program are the whole of a smaller one, as a pass's program
/// extends the last.
void loadChainBlocks(ClpSimplex& model, int blocks) {
    ColumnList columns;
    std::vector<double> rowLower, rowUpper;
    for (int b = 0; b < blocks; ++b) {
        const int r = 4 * b;
        if (b == 0)
            columns.add({{r + 1, 2.0}, {r + 2, 1.0}}, 0.0, 0.0);
        else
            columns.add({{3, 0.5}, {r + 1, 2.0}, {r + 2, 1.0}}, 0.0, 0.0);
        columns.add({{r + 1, 3.0}, {r + 2, -1.0}}, 0.0, 0.0);
        columns.add({{r, 1.0}, {r + 2, -1.0}}, -inf, 0.0);
        columns.add({{r + 1, -1.0}}, -inf, 1.0);
        columns.add({{r, -1.0}, {r + 3, 1.0}}, -inf, 0.0);
        for (const double rhs : {0.0, 0.0, 0.0, 1.0}) {
            rowLower.push_back(rhs);
            rowUpper.push_back(rhs);
        }
    }
    columns.loadInto(model, rowLower, rowUpper);
    model.messageHandler()->setLogLevel(0);
}

/// Whether two reduced programs are the same to the last bit: rows and columns, elements in
/// order, costs and bounds.
void expectSameBits(const ReducedProgram& a, const ReducedProgram& b, const char* step) {
    ASSERT_EQ(a.column, b.column) << step;
    ASSERT_EQ(a.row, b.row) << step;
    const int n = a.model.getNumCols();
    const CoinPackedMatrix& ma = *a.model.matrix();
    const CoinPackedMatrix& mb = *b.model.matrix();
    for (int j = 0; j < n; ++j) {
        ASSERT_EQ(ma.getVectorLengths()[j], mb.getVectorLengths()[j]) << step << " column " << j;
        for (int k = 0; k < ma.getVectorLengths()[j]; ++k) {
            const CoinBigIndex ka = ma.getVectorStarts()[j] + k;
            const CoinBigIndex kb = mb.getVectorStarts()[j] + k;
            EXPECT_EQ(ma.getIndices()[ka], mb.getIndices()[kb]) << step << " column " << j;
            EXPECT_EQ(std::memcmp(&ma.getElements()[ka], &mb.getElements()[kb], sizeof(double)), 0)
                << step << " column " << j;
        }
    }
    EXPECT_EQ(std::memcmp(a.model.getObjCoefficients(), b.model.getObjCoefficients(), n * sizeof(double)), 0)
        << step;
}

/// Whether two builds left the same records for the next one, to the last bit.
void expectSameRecords(const ReducedColumns& a, const ReducedColumns& b, const char* step) {
    const auto sameDoubles = [](const std::vector<double>& x, const std::vector<double>& y) {
        return x.size() == y.size() &&
               (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
    };
    EXPECT_EQ(a.reused, b.reused) << step;
    EXPECT_EQ(a.start, b.start) << step;
    EXPECT_EQ(a.index, b.index) << step;
    EXPECT_TRUE(sameDoubles(a.value, b.value)) << step;
    EXPECT_TRUE(sameDoubles(a.cost, b.cost)) << step;
    EXPECT_EQ(a.reducedStart, b.reducedStart) << step;
    EXPECT_EQ(a.reducedRow, b.reducedRow) << step;
    EXPECT_TRUE(sameDoubles(a.reducedValue, b.reducedValue)) << step;
    EXPECT_TRUE(sameDoubles(a.reducedCost, b.reducedCost)) << step;
    EXPECT_EQ(a.passedStart, b.passedStart) << step;
    EXPECT_EQ(a.passed, b.passed) << step;
    EXPECT_EQ(a.metStart, b.metStart) << step;
    EXPECT_EQ(a.met, b.met) << step;
}

// A pass's reduced program takes over the columns of the last one that cannot have changed, and
// is the one built from scratch to the last bit after every kind of change: members appended,
// an element of a column that was there changed, a defining row's pivot changed, a row that
// stayed left out, a row that defined a column no longer doing so. At 300 times the size a team's
// helpers share the columns worked out anew, the comparison with the last build and the placing
// of the records: the programs and the records for the next build are those of the calling thread
// alone, to the last bit.
TEST(ReducedSolve, ColumnsOfTheLastReducedProgramAreTakenOverOnlyWhereNothingTheyReachedChanged) {
    struct Step {
        const char* name;
        int blocks;
        void (*change)(ClpSimplex&);
        int reused; ///< of the 2 columns per block that stay; -1: some but not all
    };
    const Step steps[] = {
        {"the first", 2, [](ClpSimplex&) {}, 0},
        {"blocks appended", 4, [](ClpSimplex&) {}, 4},
        {"the same again", 4, [](ClpSimplex&) {}, 8},
        {"an element of block 0's p1 changed", 4, [](ClpSimplex& m) { m.modifyCoefficient(1, 0, 2.5); }, -1},
        {"as before the change", 4, [](ClpSimplex&) {}, -1},
        {"block 1's jump defined with another pivot", 4,
         [](ClpSimplex& m) { m.modifyCoefficient(6, 7, -2.0); }, -1},
        {"row 3 without bounds", 4, [](ClpSimplex& m) { m.setRowBounds(3, -inf, inf); }, -1},
        {"block 1's jump no longer defined", 4, [](ClpSimplex& m) { m.setRowBounds(6, 0.5, 0.5); }, -1},
    };
    WorkTeam team(3);
    for (const int scale : {1, 300}) {
        WorkTeam* const helpers = scale > 1 ? &team : nullptr;
        ReducedColumns kept;
        ReducedColumns keptAlone;
        for (const Step& step : steps) {
            ClpSimplex model;
            loadChainBlocks(model, step.blocks * scale);
            step.change(model);
            const Elimination e = findElimination(model, true);
            ReducedProgram fresh;
            buildReduced(model, e, fresh);
            ReducedProgram again;
            buildReduced(model, e, again, &kept, helpers);
            expectSameBits(fresh, again, step.name);
            ReducedProgram shared;
            buildReduced(model, e, shared, nullptr, helpers);
            expectSameBits(fresh, shared, step.name);
            if (helpers) {
                ReducedProgram alone;
                buildReduced(model, e, alone, &keptAlone);
                expectSameRecords(kept, keptAlone, step.name);
            }
            const int stay = again.model.getNumCols();
            if (step.reused >= 0) {
                EXPECT_EQ(kept.reused, step.reused * scale) << step.name;
            } else {
                EXPECT_GT(kept.reused, 0) << step.name;
                EXPECT_LT(kept.reused, stay) << step.name;
            }
        }
    }
}

} // namespace
} // namespace mpl::detail
