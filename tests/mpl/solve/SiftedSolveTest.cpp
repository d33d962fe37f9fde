#include "mpl/clp/SiftedSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace mpl::detail {
namespace {

const double siftedSolveTestInf = COIN_DBL_MAX;

/// A covering program with many more columns than rows, shaped like a layout's: rows 0..m-1 ask
/// Σ a_ij x_j >= b_i of nonnegative columns with a cost each, and the last column is a free
/// "work" w defined by the last row, w − Σ w_j x_j = 0, with a cost of its own.
struct Covering {
    int rows = 12;
    int columns = 6000;
    bool maximise = false;     ///< the same program with its costs negated, maximised
    bool negatedRow = false;   ///< row 0 written as −Σ a x <= −b (its bounds exclude 0 from above)
    bool upperBounds = false;  ///< every third column at most 0.05
    bool uncoveredRow = false; ///< row 1 met by no column and asking 1: infeasible
    bool falling = false;      ///< one column costs −1 and only helps rows: unbounded
    bool packing = false;      ///< rows ask Σ a x <= b and the costs pay: 0 meets every row, no first phase
};

void load(ClpSimplex& model, const Covering& p) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, p.rows - 1);
    std::uniform_int_distribution<int> size(1, 50);
    const int work = p.columns - 1;
    const int workRow = p.rows;
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> index;
    std::vector<double> value;
    std::vector<double> lower(p.columns, 0.0), upper(p.columns, siftedSolveTestInf), cost(p.columns);
    const double sign = p.maximise ? -1.0 : 1.0;
    for (int j = 0; j < work; ++j) {
        int first = pick(random);
        int second = pick(random);
        if (p.uncoveredRow) {
            first = first == 1 ? 2 : first;
            second = second == 1 ? 2 : second;
        }
        const double a = size(random) / 10.0;
        const double b = size(random) / 10.0;
        if (first == second) {
            index.push_back(first);
            value.push_back(a);
        } else {
            index.push_back(std::min(first, second));
            value.push_back(a);
            index.push_back(std::max(first, second));
            value.push_back(b);
        }
        if (p.negatedRow && index[starts.back()] == 0)
            value[starts.back()] = -value[starts.back()];
        index.push_back(workRow);
        value.push_back(-size(random) / 25.0);
        starts.push_back(static_cast<CoinBigIndex>(index.size()));
        cost[j] = sign * size(random) / (p.packing ? -20.0 : 20.0);
        if (p.upperBounds && j % 3 == 0)
            upper[j] = 0.05;
    }
    if (p.falling)
        cost[work / 2] = -sign;
    index.push_back(workRow);
    value.push_back(1.0);
    starts.push_back(static_cast<CoinBigIndex>(index.size()));
    lower[work] = -siftedSolveTestInf;
    cost[work] = sign * 0.5;

    std::vector<double> rowLower(p.rows + 1, 1.0), rowUpper(p.rows + 1, siftedSolveTestInf);
    rowLower[workRow] = rowUpper[workRow] = 0.0;
    if (p.negatedRow) {
        rowLower[0] = -siftedSolveTestInf;
        rowUpper[0] = -1.0;
    }
    if (p.packing)
        for (int i = 0; i < p.rows; ++i) {
            rowLower[i] = -siftedSolveTestInf;
            rowUpper[i] = 1.0;
        }
    model.loadProblem(p.columns, p.rows + 1, starts.data(), index.data(), value.data(), lower.data(),
                      upper.data(), cost.data(), rowLower.data(), rowUpper.data());
    model.setOptimizationDirection(sign);
    model.messageHandler()->setLogLevel(0);
}

SolveOptions cold() {
    SolveOptions options;
    options.algorithm = Algorithm::Interior;
    return options;
}

// Sifting reaches the optimum a solve of the whole program reaches, and leaves the whole program
// an optimal basis of its own.
TEST(Sifting, ReachesTheOptimumOfTheWholeProgram) {
    struct Case {
        const char* name;
        Covering program;
    };
    const Case cases[] = {
        {"covering rows", {}},
        {"maximised", {.maximise = true}},
        {"a row bounded above below 0", {.negatedRow = true}},
        {"upper bounds", {.upperBounds = true}},
        {"rows that 0 meets", {.packing = true}},
        {"scaled", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex sifted;
        load(sifted, c.program);
        SolveOptions options = cold();
        options.scaling = std::string(c.name) == "scaled";
        ASSERT_TRUE(worthSifting(sifted, options));
        const SolveOutcome out = solveChecked(sifted, options);
        ASSERT_EQ(out.status, ClpStatus::Optimal);
        EXPECT_TRUE(out.verified);

        ClpSimplex whole;
        load(whole, c.program);
        const SolveOutcome reference = solveWhole(whole, options);
        ASSERT_EQ(reference.status, ClpStatus::Optimal);
        EXPECT_TRUE(reference.verified) << reference.check.reason;
        EXPECT_NEAR(sifted.objectiveValue(), whole.objectiveValue(),
                    1e-9 * std::fabs(whole.objectiveValue()));

        sifted.primal(0, 0);
        EXPECT_EQ(sifted.status(), 0);
        EXPECT_EQ(sifted.numberIterations(), 0);
    }
}

// What sifting cannot settle, the whole program does: its verdicts stand as a solve of the whole
// program gives them.
TEST(Sifting, VerdictsOtherThanAnOptimumComeFromTheWholeProgram) {
    {
        SCOPED_TRACE("a row no column meets");
        ClpSimplex model;
        load(model, {.uncoveredRow = true});
        ASSERT_TRUE(worthSifting(model, cold()));
        EXPECT_EQ(solveChecked(model, cold()).status, ClpStatus::PrimalInfeasible);
    }
    {
        SCOPED_TRACE("a column that pays for growing");
        ClpSimplex model;
        load(model, {.falling = true});
        ASSERT_TRUE(worthSifting(model, cold()));
        EXPECT_EQ(solveChecked(model, cold()).status, ClpStatus::DualInfeasible);
    }
}

TEST(Sifting, OnlyAColdSolveOfManyColumnsPerRowAllAtZeroQualifies) {
    ClpSimplex model;
    load(model, {});
    EXPECT_TRUE(worthSifting(model, cold()));
    SolveOptions dualCold;
    dualCold.coldStart = true;
    EXPECT_TRUE(worthSifting(model, dualCold));
    EXPECT_FALSE(worthSifting(model, SolveOptions{})) << "a warm start keeps its basis";

    ClpSimplex few;
    load(few, {.rows = 700});
    EXPECT_FALSE(worthSifting(few, cold())) << "8.6 columns per row";

    ClpSimplex raised;
    load(raised, {});
    raised.setColumnLower(3, 0.5);
    EXPECT_FALSE(worthSifting(raised, cold())) << "a column left out could not stand at 0";
}

SolveOptions warm() {
    SolveOptions options;
    options.algorithm = Algorithm::Primal;
    return options;
}

/// The changes a later pass brings to a program solved before it.
enum class Change { Costs, Coefficients, Columns, FewColumns, FallingCost };

/// Solves the covering program, then changes it as a later pass would, keeping the basis: the
/// basic columns' costs ten times higher (a step of a factor on strength moves the costs under
/// the basis), their first coefficients a tenth (the basis then misses its rows), the last 2,000
/// columns appended only now at a fiftieth of their cost (at 0, nonbasic), or only the last three
/// so (a late pass), or those costs raised and one column made to pay a little for growing (a
/// minimisation).
void loadChanged(ClpSimplex& model, const Covering& p, Change change) {
    load(model, p);
    const int appended = change == Change::Columns ? 2000 : change == Change::FewColumns ? 3 : 0;
    const int work = p.columns - 1;
    if (appended > 0) {
        for (int j = work - appended; j < work; ++j)
            model.setObjectiveCoefficient(j, 0.02 * model.getObjCoefficients()[j]);
        // The program without the columns appended later; the free work column stays last.
        std::vector<int> kept;
        for (int j = 0; j < work - appended; ++j)
            kept.push_back(j);
        kept.push_back(work);
        std::vector<int> rows(p.rows + 1);
        for (int i = 0; i <= p.rows; ++i)
            rows[i] = i;
        ClpSimplex part(&model, p.rows + 1, rows.data(), static_cast<int>(kept.size()), kept.data());
        part.messageHandler()->setLogLevel(0);
        ASSERT_TRUE(solveWhole(part, cold()).optimal());
        // Statuses onto the whole program, the appended columns nonbasic at 0.
        model.createStatus();
        for (int i = 0; i <= p.rows; ++i)
            model.setRowStatus(i, part.getRowStatus(i));
        for (std::size_t k = 0; k < kept.size(); ++k) {
            model.setColumnStatus(kept[k], part.getColumnStatus(static_cast<int>(k)));
            model.primalColumnSolution()[kept[k]] = part.getColSolution()[k];
        }
        for (int j = work - appended; j < work; ++j)
            placeNewColumn(model, j);
        return;
    }
    ASSERT_TRUE(solveWhole(model, cold()).optimal());
    for (int j = 0; j < work; ++j) {
        if (model.getColumnStatus(j) != ClpSimplex::basic)
            continue;
        if (change == Change::Costs || change == Change::FallingCost)
            model.setObjectiveCoefficient(j, 10.0 * model.getObjCoefficients()[j]);
        if (change == Change::Coefficients) {
            const CoinBigIndex first = model.matrix()->getVectorStarts()[j];
            model.modifyCoefficient(model.matrix()->getIndices()[first], j,
                                    model.matrix()->getElements()[first] / 10.0);
        }
    }
    if (change == Change::FallingCost) {
        // The column's work w_j (its coefficient in the work row is -w_j) costs 0.5 w_j: a cost of
        // -0.5 w_j - 0.001 makes its every unit gain 0.001, without end.
        const int j = work / 2;
        const CoinBigIndex last =
            model.matrix()->getVectorStarts()[j] + model.matrix()->getVectorLengths()[j] - 1;
        ASSERT_EQ(model.matrix()->getIndices()[last], p.rows);
        model.setObjectiveCoefficient(j, 0.5 * model.matrix()->getElements()[last] - 1e-3);
    }
}

// A program changed under its basis is solved from that basis by sifting to the optimum a solve of
// the whole changed program from scratch reaches, whether the primal simplex on every column would
// take more steps than the program has rows or a few: the working optimum put back is an optimal
// basis of the whole program, on which the last primal run takes no step. A change that makes the
// program unbounded is settled on the whole program.
TEST(Sifting, FromTheLastBasisReachesTheOptimumOfTheWholeChangedProgram) {
    struct Case {
        const char* name;
        Covering program;
        Change change;
        ClpStatus status = ClpStatus::Optimal;
        bool longRun = true; ///< the primal simplex on every column takes more steps than rows
    };
    const Case cases[] = {
        {"costs raised under the basis", {}, Change::Costs},
        {"costs raised under the basis, maximised", {.maximise = true}, Change::Costs},
        {"coefficients cut under the basis", {}, Change::Coefficients},
        {"coefficients cut, a row bounded above below 0", {.negatedRow = true}, Change::Coefficients},
        {"cheap columns appended", {.upperBounds = true}, Change::Columns},
        {"three cheap columns appended", {}, Change::FewColumns, ClpStatus::Optimal, false},
        {"a column that pays for growing", {}, Change::FallingCost, ClpStatus::DualInfeasible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex plain;
        loadChanged(plain, c.program, c.change);
        plain.primal(0, 0);
        if (c.longRun)
            EXPECT_GT(plain.numberIterations(), plain.getNumRows())
                << "the primal simplex ends within the rows";
        else
            EXPECT_LE(plain.numberIterations(), plain.getNumRows()) << "the primal simplex runs long";

        ClpSimplex sifted;
        loadChanged(sifted, c.program, c.change);
        ASSERT_EQ(primalFromBasis(sifted, warm()), c.status);
        if (c.status != ClpStatus::Optimal)
            continue;
        EXPECT_EQ(sifted.numberIterations(), 0);
        const SolutionCheck check = checkSolution(sifted);
        EXPECT_TRUE(check.ok) << check.reason;

        ClpSimplex whole;
        loadChanged(whole, c.program, c.change);
        const SolveOutcome reference = solveWhole(whole, cold());
        ASSERT_TRUE(reference.optimal()) << reference.check.reason;
        EXPECT_NEAR(check.primalObjective, reference.check.primalObjective,
                    1e-9 * std::fabs(reference.check.primalObjective));
    }
}

// Sifting from a basis is for the primal simplex from a basis some solve left, on a program of a
// thousand rows or more with several columns per row.
TEST(Sifting, OnlyAWarmPrimalSolveOfALargeProgramOfManyColumnsPerRowSiftsFromItsBasis) {
    constexpr int rows = WarmSifting::minimumRows;
    ClpSimplex model;
    load(model, {.rows = rows, .columns = WarmSifting::minimumColumnsPerRow * (rows + 1)});
    EXPECT_FALSE(worthWarmSifting(model, warm())) << "no basis";
    model.createStatus();
    EXPECT_FALSE(worthWarmSifting(model, warm())) << "an all-slack basis is a cold start";
    model.setColumnStatus(0, ClpSimplex::basic);
    model.setRowStatus(0, ClpSimplex::atLowerBound);
    EXPECT_TRUE(worthWarmSifting(model, warm()));
    SolveOptions coldPrimal = warm();
    coldPrimal.coldStart = true;
    EXPECT_FALSE(worthWarmSifting(model, coldPrimal));
    SolveOptions dual;
    EXPECT_FALSE(worthWarmSifting(model, dual)) << "the dual simplex keeps the whole program";
    EXPECT_FALSE(worthWarmSifting(model, cold()));

    ClpSimplex small;
    load(small, {.rows = rows - 2, .columns = 10 * rows});
    small.createStatus();
    small.setColumnStatus(0, ClpSimplex::basic);
    EXPECT_FALSE(worthWarmSifting(small, warm())) << "too few rows";

    ClpSimplex few;
    load(few, {.rows = rows, .columns = WarmSifting::minimumColumnsPerRow * rows - 1});
    few.createStatus();
    few.setColumnStatus(0, ClpSimplex::basic);
    EXPECT_FALSE(worthWarmSifting(few, warm())) << "too few columns per row";
}

// The first program of a problem that holds a "no mechanism" column and whose bounded columns
// nearly all cost nothing (a cohesionless layout: its costs are the work of its weight, on the free
// columns) goes by sifting from five columns per row, to the optimum of the whole program; the
// barrier found no path on such programs (the first pass of a gravity wall in sand: 19 s against
// 0.8 s). With costs, without the column or on a later program it takes ten columns per row.
TEST(Sifting, AFirstNearlyCostlessProgramWithANoMechanismColumnSiftsFromFiveColumnsPerRow) {
    const auto costless = [](ClpSimplex& model, int rows) {
        load(model, {.rows = rows});
        for (int j = 0; j < model.getNumCols(); ++j)
            if (!isFree(model, j))
                model.setObjectiveCoefficient(j, 0.0);
        // The "no mechanism" column alone keeps a cost.
        model.setObjectiveCoefficient(0, 1000.0);
    };
    SolveOptions first = cold();
    first.firstSolve = true;
    first.noMechanismColumn = true;
    struct Case {
        const char* name;
        int rows;
        bool costs;
        bool firstSolve;
        bool noMechanismColumn;
        bool sifts;
    };
    const Case cases[] = {
        {"8.6 columns per row, costless, first, with the column", 700, false, true, true, true},
        {"with costs", 700, true, true, true, false},
        {"a later program", 700, false, false, true, false},
        {"without the column", 700, false, true, false, false},
        {"4.6 columns per row", 1300, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        if (c.costs)
            load(model, {.rows = c.rows});
        else
            costless(model, c.rows);
        SolveOptions options = first;
        options.firstSolve = c.firstSolve;
        options.noMechanismColumn = c.noMechanismColumn;
        EXPECT_EQ(worthSifting(model, options), c.sifts);
    }

    ClpSimplex sifted;
    costless(sifted, 700);
    const SolveOutcome out = solveChecked(sifted, first);
    ASSERT_TRUE(out.optimal()) << out.check.reason;
    EXPECT_TRUE(out.siftedCostless);
    ClpSimplex whole;
    costless(whole, 700);
    const SolveOutcome reference = solveWhole(whole, first);
    ASSERT_TRUE(reference.optimal()) << reference.check.reason;
    EXPECT_FALSE(reference.siftedCostless);
    EXPECT_NEAR(out.check.primalObjective, reference.check.primalObjective,
                1e-9 * std::fabs(reference.check.primalObjective));
}

// A row appended since the basis that the basis's columns cannot meet leaves the working program
// infeasible: the columns that price out on its duals come in and sifting settles the program, on
// which the primal simplex on every column then takes no step. Before, the working program's
// infeasibility sent the solve to the primal simplex on every column from the model's basis (the
// seventh pass of a weightless half footing at 499 nodes: 6,843 iterations and 2 s, its
// neighbours 0.03 to 0.1 s). Without rows appended the working program's infeasibility still
// leaves the program to that simplex.
TEST(Sifting, FromTheLastBasisARowAppendedThatItsColumnsCannotMeetIsMetBySifting) {
    const auto appended = [](ClpSimplex& model) {
        load(model, {});
        ASSERT_TRUE(solveWhole(model, cold()).optimal());
        std::vector<int> columns;
        for (int j = 0; j < model.getNumCols() - 1 && columns.size() < 300; ++j)
            if (model.getColumnStatus(j) != ClpSimplex::basic && model.getColSolution()[j] == 0.0)
                columns.push_back(j);
        const std::vector<double> ones(columns.size(), 1.0);
        model.addRow(static_cast<int>(columns.size()), columns.data(), ones.data(), 1.0, siftedSolveTestInf);
        ASSERT_EQ(model.getRowStatus(model.getNumRows() - 1), ClpSimplex::basic);
    };
    ClpSimplex whole;
    appended(whole);
    whole.allSlackBasis(true);
    const SolveOutcome reference = solveWhole(whole, cold());
    ASSERT_TRUE(reference.optimal()) << reference.check.reason;

    for (const bool rowsAppended : {true, false}) {
        SCOPED_TRACE(rowsAppended ? "rows appended" : "rows not said to be appended");
        ClpSimplex model;
        appended(model);
        SolveOptions options = warm();
        options.rowsAppended = rowsAppended;
        ASSERT_EQ(primalFromBasis(model, options), ClpStatus::Optimal);
        if (rowsAppended)
            EXPECT_EQ(model.numberIterations(), 0) << "sifting did not settle the program";
        else
            EXPECT_GT(model.numberIterations(), 0);
        const SolutionCheck check = checkSolution(model);
        EXPECT_TRUE(check.ok) << check.reason;
        EXPECT_NEAR(check.primalObjective, reference.check.primalObjective,
                    1e-9 * std::fabs(reference.check.primalObjective));
    }
}

// Every simplex of a checked solve stops at the options' iteration limit (by default ten times the
// program's size, at least 50,000): a program it cannot settle within the limit ends unsettled on
// every path, never as an optimum. On a sand slope near its critical factor on strength the
// clean-up's primal simplex ran on for hours. The same programs settle within the default limit.
TEST(Sifting, ASimplexAtItsIterationLimitLeavesTheProgramUnsettledOnEveryPath) {
    struct Case {
        const char* name;
        SolveOptions options;
        bool changed; ///< from the basis of the program's optimum, its basic columns' costs raised
    };
    SolveOptions dualCold;
    dualCold.coldStart = true;
    SolveOptions primalCold = warm();
    primalCold.coldStart = true;
    const Case cases[] = {
        {"the dual simplex from scratch, by sifting", dualCold, false},
        {"the primal simplex from scratch, by sifting", primalCold, false},
        {"the primal simplex from the last basis", warm(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int limit : {5, -1}) {
            SCOPED_TRACE(limit);
            ClpSimplex model;
            if (c.changed)
                loadChanged(model, {}, Change::Costs);
            else
                load(model, {});
            SolveOptions options = c.options;
            options.simplexIterations = limit;
            const SolveOutcome out = solveChecked(model, options);
            if (limit >= 0) {
                EXPECT_EQ(out.status, ClpStatus::StoppedOnLimit);
                EXPECT_FALSE(out.optimal());
            } else {
                EXPECT_TRUE(out.optimal()) << out.check.reason;
            }
        }
    }
    ClpSimplex model;
    load(model, {});
    EXPECT_EQ(simplexIterationLimit(model), 60130);
}

// Reduced costs by hand: columns (1, 1), (2, 0), (0, 1), (1, −1) with costs 1, 1, 3, 0, priced
// under y = (1, 2): 1 − 3 = −2, 1 − 2 = −1, 3 − 2 = 1, 0 + 1 = 1. A member is never offered.
TEST(Sifting, PricingOffersTheMostAttractiveColumnsLeftOut) {
    const CoinBigIndex starts[] = {0, 2, 3, 4, 6};
    const int rows[] = {0, 1, 0, 1, 0, 1};
    const double values[] = {1.0, 1.0, 2.0, 1.0, 1.0, -1.0};
    const double lower[] = {0.0, 0.0, 0.0, 0.0};
    const double upper[] = {siftedSolveTestInf, siftedSolveTestInf, siftedSolveTestInf, siftedSolveTestInf};
    const double cost[] = {1.0, 1.0, 3.0, 0.0};
    const double rowBound[] = {0.0, 0.0};
    ClpSimplex model;
    model.loadProblem(4, 2, starts, rows, values, lower, upper, cost, rowBound, rowBound);
    const double y[] = {1.0, 2.0};
    const std::vector<char> none(4, 0);
    EXPECT_EQ(priceOut(model, cost, 1.0, y, none, 10), (std::vector<int>{0, 1}));
    EXPECT_EQ(priceOut(model, cost, 1.0, y, none, 1), (std::vector<int>{0}));
    EXPECT_EQ(priceOut(model, cost, 1.0, y, {1, 0, 0, 0}, 10), (std::vector<int>{1}));
    // With no costs (the first phase) only A'y counts: −3, −2, −2, +1.
    EXPECT_EQ(priceOut(model, nullptr, 1.0, y, none, 10), (std::vector<int>{0, 1, 2}));
    // Maximised (duals in the program's sense), a column gains where c − A'y is positive: 3 − 2
    // and 0 + 1.
    EXPECT_EQ(priceOut(model, cost, -1.0, y, none, 10), (std::vector<int>{2, 3}));
}

} // namespace
} // namespace mpl::detail
