#include "mpl/ClpMatrix.h"
#include "mpl/Matrix.h"
#include "mpl/MosekMatrix.h"
#include "mpl/SemiDefiniteVariable.h"

#include "mpl/support/LogRecorder.h"
#include "mpl/support/LpCheck.h"
#include "mpl/support/RandomLp.h"

#include "kfxcore/Exception.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mpl {
namespace {

using test::checkLp;

constexpr double solveTestInf = 1e30;

const char* brandName(int brand) { return brand == BrandClp ? "Clp" : "Mosek"; }

/// The line a stopped solve leaves in the log: CLP's end-of-solve line, and the task back end's
/// sentence in the user's words (MOSEK itself has none).
const char* stopLine(int brand) {
    return brand == BrandClp ? "mpl::clp solver was terminated"
                             : "The user stopped the solve: the LP solver (MOSEK) ended without an answer.";
}

/// One matrix on the brand under test, reporting to the test's feedback.
class SolveTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        m.createBackEnd(GetParam());
        m.setFeedback(&log);
    }

    Variable* column(double lower, double upper, double cost) {
        Variable* v = m.addVariable(lower, upper);
        m.addCoefficient(v, m.objectiveRow(), cost);
        return v;
    }
    double solveQuietly() {
        testing::internal::CaptureStdout();
        const double r = m.solve();
        testing::internal::GetCapturedStdout();
        return r;
    }
    /// Feasibility, objective and reduced costs recomputed without the solver.
    void expectVerified(Problem* p, double result, double tol = 1e-7) {
        const test::LpReport r = checkLp(m, p);
        EXPECT_LE(r.maxPrimalViolation, tol) << r.firstProblem;
        EXPECT_NEAR(r.objective, result, tol * (1 + std::fabs(result)));
        EXPECT_NEAR(-p->objective(), result, tol * (1 + std::fabs(result)));
        EXPECT_LE(r.maxReducedCostError, tol);
        EXPECT_LE(r.maxDualSignError, tol);
    }

    test::LogRecorder log; ///< the feedback of the matrix's solves
    Matrix m;
};

// min x + 2y  s.t.  x + y >= 2,  x <= 1.5 (a row),  x, y >= 0.
// Optimum x = 1.5, y = 0.5, objective 2.5. Row prices: 2 on the >= row (raising its right-hand
// side by 1 costs 2 through y), -1 on the <= row (raising it saves 1: x replaces y).
TEST_P(SolveTest, DualsHaveTheSignsWorkedOutByHand) {
    Constraint* cover = m.addConstraint('G', 2.0);
    Constraint* cap = m.addConstraint('L', 1.5);
    Variable* x = column(0, solveTestInf, 1.0);
    Variable* y = column(0, solveTestInf, 2.0);
    m.addCoefficient(x, cover, 1.0);
    m.addCoefficient(y, cover, 1.0);
    m.addCoefficient(x, cap, 1.0);
    const double result = m.solve();
    ASSERT_EQ(m.status(), Optimal);
    EXPECT_NEAR(result, 2.5, 1e-9);
    EXPECT_NEAR(m.currentProblem()->objective(), -2.5, 1e-9);
    EXPECT_NEAR(x->value(), 1.5, 1e-9);
    EXPECT_NEAR(y->value(), 0.5, 1e-9);
    EXPECT_NEAR(cover->dual(), 2.0, 1e-9);
    EXPECT_NEAR(cap->dual(), -1.0, 1e-9);
    EXPECT_NEAR(x->reducedCost(), 0.0, 1e-9);
    EXPECT_NEAR(y->reducedCost(), 0.0, 1e-9);
    expectVerified(m.currentProblem(), result);
}

// min -x  s.t.  x + y = 4,  y >= 1 (a bound).  x = 3, objective -3, the equality's price -1
// and y's reduced cost +1 (y sits at its lower bound and would cost 1 per unit).
TEST_P(SolveTest, EqualityPriceAndReducedCostAtABound) {
    Constraint* sum = m.addConstraint('E', 4.0);
    Variable* x = column(0, solveTestInf, -1.0);
    Variable* y = column(1, solveTestInf, 0.0);
    m.addCoefficient(x, sum, 1.0);
    m.addCoefficient(y, sum, 1.0);
    const double result = m.solve();
    ASSERT_EQ(m.status(), Optimal);
    EXPECT_NEAR(result, -3.0, 1e-9);
    EXPECT_NEAR(x->value(), 3.0, 1e-9);
    EXPECT_NEAR(sum->dual(), -1.0, 1e-9);
    EXPECT_NEAR(y->reducedCost(), 1.0, 1e-9);
    expectVerified(m.currentProblem(), result);
}

struct KnownLp {
    const char* name;
    int status;
    double result;
    void (*build)(Matrix&);
};

Variable* col(Matrix& m, double lower, double upper, double cost) {
    Variable* v = m.addVariable(lower, upper);
    m.addCoefficient(v, m.objectiveRow(), cost);
    return v;
}

const KnownLp knownLps[] = {
    {"infeasible", Infeasible, 0.0,
     [](Matrix& m) {
         Constraint* r = m.addConstraint('L', -1.0);
         m.addCoefficient(col(m, 0, solveTestInf, 1.0), r, 1.0);
     }},
    {"unbounded", Unbounded, 1e30,
     [](Matrix& m) {
         Constraint* r = m.addConstraint('G', 1.0);
         m.addCoefficient(col(m, 0, solveTestInf, -1.0), r, 1.0);
     }},
    // Three rows meet at the optimum (1/3, 1/3): a degenerate vertex.
    {"degenerate", Optimal, 2.0 / 3.0,
     [](Matrix& m) {
         Constraint* a = m.addConstraint('G', 1.0);
         Constraint* b = m.addConstraint('G', 1.0);
         Constraint* c = m.addConstraint('G', 2.0 / 3.0);
         Variable* x = col(m, 0, solveTestInf, 1.0);
         Variable* y = col(m, 0, solveTestInf, 1.0);
         m.addCoefficient(x, a, 2.0);
         m.addCoefficient(y, a, 1.0);
         m.addCoefficient(x, b, 1.0);
         m.addCoefficient(y, b, 2.0);
         m.addCoefficient(x, c, 1.0);
         m.addCoefficient(y, c, 1.0);
     }},
    // A free column and a ranged one: min x - y, x >= -2 via a row, -3 <= y <= 5.
    {"free column", Optimal, -7.0,
     [](Matrix& m) {
         Constraint* r = m.addConstraint('G', -2.0);
         Variable* x = col(m, -solveTestInf, solveTestInf, 1.0);
         col(m, -3, 5, -1.0);
         m.addCoefficient(x, r, 1.0);
     }},
    // A column whose only coefficient is in the objective row.
    {"objective only", Optimal, -2.0, [](Matrix& m) { col(m, 0, 2, -1.0); }},
};

TEST_P(SolveTest, KnownOutcomes) {
    for (const KnownLp& lp : knownLps) {
        Matrix fresh;
        fresh.createBackEnd(GetParam());
        lp.build(fresh);
        testing::internal::CaptureStdout();
        const double result = fresh.solve();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fresh.status(), lp.status) << lp.name;
        EXPECT_NEAR(result, lp.result, 1e-9) << lp.name;
        if (lp.status == Optimal) {
            const test::LpReport r = checkLp(fresh, fresh.currentProblem());
            EXPECT_LE(r.maxPrimalViolation, 1e-9) << lp.name;
            EXPECT_NEAR(r.objective, lp.result, 1e-9) << lp.name;
            EXPECT_LE(r.maxDualSignError, 1e-9) << lp.name;
        }
    }
}

// An infeasible or unbounded verdict carries a certificate, not a solution: the values and
// duals of the last optimum stay, and both brands answer alike.
TEST_P(SolveTest, InfeasibleOrUnboundedKeepsTheLastSolution) {
    Constraint* r = m.addConstraint('G', 2.0);
    Constraint* cap = m.addConstraint('L', 5.0);
    Variable* x = column(0, solveTestInf, 1.0);
    m.addCoefficient(x, r, 1.0);
    m.addCoefficient(x, cap, 1.0);
    EXPECT_NEAR(solveQuietly(), 2.0, 1e-9);
    ASSERT_EQ(m.status(), Optimal);

    m.changeRhs(cap, 1.0); // x >= 2 and x <= 1
    EXPECT_EQ(solveQuietly(), 0.0);
    EXPECT_EQ(m.status(), Infeasible);
    EXPECT_NEAR(x->value(), 2.0, 1e-9);
    EXPECT_NEAR(r->dual(), 1.0, 1e-9);

    m.changeRhs(cap, solveTestInf); // no cap, and x now pays -1 per unit
    m.setCoefficient(x, m.objectiveRow(), -1.0);
    EXPECT_EQ(solveQuietly(), 1e30);
    EXPECT_EQ(m.status(), Unbounded);
    EXPECT_NEAR(x->value(), 2.0, 1e-9);
    EXPECT_NEAR(r->dual(), 1.0, 1e-9);

    m.setCoefficient(x, m.objectiveRow(), 1.0);
    EXPECT_NEAR(solveQuietly(), 2.0, 1e-9);
    EXPECT_EQ(m.status(), Optimal);
}

// Only linear programs are solved; an integer problem or a semidefinite column would otherwise
// be solved as a relaxation and called optimal. A removed semidefinite column is no obstacle.
TEST_P(SolveTest, RefusesIntegerAndSemidefiniteInput) {
    Constraint* r = m.addConstraint('G', 5.0);
    m.addCoefficient(column(0, solveTestInf, 1.0), r, 1.0);
    m.currentProblem()->setStatus(Optimal);
    m.integerProblem = 1;
    // Regression: messages went to standard output with printf; they belong in the log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(m.solve(), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(log.has("Integer problems are not supported")) << log.text;
    EXPECT_EQ(m.status(), SolverError);
    m.integerProblem = 0;

    auto* sdp = new SemiDefiniteVariable(2, 0);
    m.appendVariable(sdp);
    m.currentProblem()->setStatus(Optimal);
    EXPECT_EQ(m.solve(), 0.0);
    EXPECT_TRUE(log.has("Semidefinite columns are not supported")) << log.text;
    EXPECT_EQ(m.status(), SolverError);

    m.removeVariable(sdp);
    EXPECT_NEAR(solveQuietly(), 5.0, 1e-9);
    EXPECT_EQ(m.status(), Optimal);
}

// Regression: bounds set on a column the back end already held never reached it, and the next
// solve reported the old optimum. min -x with x <= 10 (a row) and 0 <= x <= 5 gives -5; an upper
// bound of 2 must give -2, and no upper bound at all -10. The same for a lower bound: min x with
// x >= -10 (a row) and 0 <= x <= 5 gives 0, then 1.5, then -10.
TEST_P(SolveTest, RegressionBoundChangesAfterASolveReachTheSolver) {
    struct Case {
        const char* name;
        double cost;
        char type;
        double rhs;
        bool upperSide;
        double steps[3];    ///< the bound set before each further solve
        double expected[4]; ///< the optimum before any change and after each
    };
    const Case cases[] = {
        {"upper", -1.0, 'L', 10.0, true, {2.0, infinity, 5.0}, {-5.0, -2.0, -10.0, -5.0}},
        {"lower", 1.0, 'G', -10.0, false, {1.5, -infinity, 0.0}, {0.0, 1.5, -10.0, 0.0}},
    };
    for (const Case& c : cases) {
        Matrix fresh;
        fresh.createBackEnd(GetParam());
        Constraint* row = fresh.addConstraint(c.type, c.rhs);
        Variable* x = col(fresh, 0.0, 5.0, c.cost);
        fresh.addCoefficient(x, row, 1.0);
        testing::internal::CaptureStdout();
        for (int k = 0; k < 4; ++k) {
            if (k > 0 && c.upperSide)
                x->setUpper(c.steps[k - 1]);
            else if (k > 0)
                x->setLower(c.steps[k - 1]);
            EXPECT_NEAR(fresh.solve(), c.expected[k], 1e-9) << c.name << " step " << k;
            EXPECT_EQ(fresh.status(), Optimal) << c.name << " step " << k;
            EXPECT_NEAR(x->value(), c.cost * c.expected[k], 1e-9) << c.name << " step " << k;
        }
        testing::internal::GetCapturedStdout();
    }
}

TEST_P(SolveTest, NoColumnsIsAnErrorNotAStaleOptimum) {
    m.addConstraint('G', 0.0);
    m.currentProblem()->setStatus(Optimal);
    EXPECT_EQ(solveQuietly(), 0.0);
    EXPECT_EQ(m.status(), SolverError);
}

// A NaN or absurd number in the program (a factor callback at a singular angle, say) used to
// come back as a verdict: CLP called a NaN row infeasible (the analysis reads that as no
// mechanism at all), took a NaN right-hand side for no bound and answered "optimal", and stopped
// the process on an objective coefficient from 1e25. Such a program is refused with a solver
// error, on the first load and after it (in a column the back end holds, a new one, or a new row),
// as often as it is solved while spoilt, and solves again once the value is mended.
TEST_P(SolveTest, ProgramsWithGarbageValuesAreRefused) {
    struct Case {
        const char* name;
        void (*spoil)(Matrix&, Variable*, Constraint*, Factors&);
        void (*mend)(Matrix&, Variable*, Constraint*, Factors&);
    };
    const Case cases[] = {
        {"NaN coefficient",
         [](Matrix& m, Variable* x, Constraint* r, Factors&) { m.setCoefficient(x, r, std::nan("")); },
         [](Matrix& m, Variable* x, Constraint* r, Factors&) { m.setCoefficient(x, r, 1.0); }},
        {"NaN right-hand side",
         [](Matrix& m, Variable*, Constraint* r, Factors&) { m.changeRhs(r, std::nan("")); },
         [](Matrix& m, Variable*, Constraint* r, Factors&) { m.changeRhs(r, 1.0); }},
        {"NaN cost",
         [](Matrix& m, Variable* x, Constraint*, Factors&) {
             m.setCoefficient(x, m.objectiveRow(), std::nan(""));
         },
         [](Matrix& m, Variable* x, Constraint*, Factors&) { m.setCoefficient(x, m.objectiveRow(), 2.0); }},
        {"huge cost",
         [](Matrix& m, Variable* x, Constraint*, Factors&) { m.setCoefficient(x, m.objectiveRow(), 1e26); },
         [](Matrix& m, Variable* x, Constraint*, Factors&) { m.setCoefficient(x, m.objectiveRow(), 2.0); }},
        {"NaN bound", [](Matrix&, Variable* x, Constraint*, Factors&) { x->setUpper(std::nan("")); },
         [](Matrix&, Variable* x, Constraint*, Factors&) { x->setUpper(10.0); }},
        {"NaN factor", [](Matrix&, Variable*, Constraint*, Factors& f) { f.setFactor1(std::nan("")); },
         [](Matrix&, Variable*, Constraint*, Factors& f) { f.setFactor1(1.0); }},
        {"NaN coefficient in a new row",
         [](Matrix& m, Variable* x, Constraint*, Factors&) {
             m.addCoefficient(x, m.addConstraint('G', 0.0), std::nan(""));
         },
         [](Matrix& m, Variable* x, Constraint*, Factors&) {
             m.setCoefficient(x, m.constraints().back(), 0.0);
         }},
        {"huge coefficient of a new column",
         [](Matrix& m, Variable*, Constraint* r, Factors&) {
             m.addCoefficient(m.addVariable(0, 10), r, 1e21);
         },
         [](Matrix& m, Variable*, Constraint* r, Factors&) {
             m.setCoefficient(m.variables().back(), r, 0.0);
         }},
        {"row scaled by NaN",
         [](Matrix& m, Variable*, Constraint* r, Factors&) { m.scaleRowCoefficients(r, std::nan("")); },
         [](Matrix& m, Variable* x, Constraint* r, Factors&) { m.setCoefficient(x, r, 1.0); }},
    };
    for (const Case& c : cases) {
        for (bool firstLoad : {true, false}) {
            Matrix fresh;
            fresh.createBackEnd(GetParam());
            fresh.setFeedback(&log);
            Factors factors;
            Constraint* r = fresh.addConstraint('G', 1.0);
            Variable* x = fresh.addVariable(0, 10);
            fresh.addCoefficient(x, fresh.objectiveRow(), 2.0);
            fresh.addCoefficient(x, r, 1.0, &factors);
            testing::internal::CaptureStdout();
            if (!firstLoad) {
                EXPECT_NEAR(fresh.solve(), 2.0, 1e-9) << c.name;
                ASSERT_EQ(fresh.status(), Optimal) << c.name;
            }
            c.spoil(fresh, x, r, factors);
            for (int again = 0; again < 2; ++again) {
                log.text.clear();
                EXPECT_EQ(fresh.solve(), 0.0) << c.name << firstLoad << again;
                EXPECT_EQ(fresh.status(), SolverError) << c.name << firstLoad << again;
                EXPECT_NE(log.text.find("not a"), std::string::npos) << c.name << firstLoad << again;
            }
            testing::internal::GetCapturedStdout();
            c.mend(fresh, x, r, factors);
            testing::internal::CaptureStdout();
            EXPECT_NEAR(fresh.solve(), 2.0, 1e-9) << c.name << firstLoad;
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(fresh.status(), Optimal) << c.name << firstLoad;
            EXPECT_NEAR(x->value(), 1.0, 1e-9) << c.name << firstLoad;
        }
    }
}

TEST_P(SolveTest, ScaleMultipliesTheResultAndDividesTheStoredValues) {
    Constraint* r = m.addConstraint('G', 3.0);
    Variable* x = column(0, solveTestInf, 1.0);
    m.addCoefficient(x, r, 1.0);
    m.currentProblem()->setScale(2.0);
    EXPECT_NEAR(solveQuietly(), 6.0, 1e-9);
    EXPECT_NEAR(m.currentProblem()->objective(), -3.0, 1e-9);
    EXPECT_NEAR(x->value(), 3.0, 1e-9);
    EXPECT_NEAR(x->properties(m.currentProblem())->value, 1.5, 1e-9);
}

// The analysis refines by adding rows and columns between solves; the incremental result must be
// the result of loading the whole program at once.
TEST_P(SolveTest, IncrementalSolveEqualsFreshSolve) {
    const test::LpData lp = test::randomLp(120, 300, 4, 7, 150);
    std::vector<Constraint*> rows;
    std::vector<Variable*> cols;
    test::addToMatrix(m, lp, 0, 80, 0, 150, rows, cols);
    solveQuietly();
    ASSERT_EQ(m.status(), Optimal);
    expectVerified(m.currentProblem(), -m.currentProblem()->objective());
    // Columns only (the warm path), then rows and columns together.
    test::addToMatrix(m, lp, 80, 80, 150, 220, rows, cols);
    const double second = solveQuietly();
    ASSERT_EQ(m.status(), Optimal);
    expectVerified(m.currentProblem(), second);
    test::addToMatrix(m, lp, 80, 120, 220, 300, rows, cols);
    const double incremental = solveQuietly();
    ASSERT_EQ(m.status(), Optimal);
    expectVerified(m.currentProblem(), incremental);

    for (int brand : {BrandClp, BrandMosek}) {
        Matrix fresh;
        fresh.createBackEnd(brand);
        std::vector<Constraint*> r2;
        std::vector<Variable*> c2;
        test::addToMatrix(fresh, lp, 0, 120, 0, 300, r2, c2);
        testing::internal::CaptureStdout();
        const double once = fresh.solve();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(fresh.status(), Optimal) << brandName(brand);
        EXPECT_NEAR(incremental, once, 1e-7 * (1 + std::fabs(once))) << brandName(brand);
    }
}

TEST_P(SolveTest, RowsOnlyAddedAfterASolve) {
    Constraint* a = m.addConstraint('L', 4.0);
    Variable* x = column(0, solveTestInf, -1.0);
    Variable* y = column(0, solveTestInf, -1.0);
    m.addCoefficient(x, a, 1.0);
    m.addCoefficient(y, a, 1.0);
    EXPECT_NEAR(solveQuietly(), -4.0, 1e-9);
    Constraint* b = m.addConstraint('L', 1.0);
    m.addCoefficient(x, b, 1.0);
    Constraint* c = m.addConstraint('L', 2.0);
    m.addCoefficient(y, c, 1.0);
    EXPECT_NEAR(solveQuietly(), -3.0, 1e-9);
    EXPECT_EQ(m.status(), Optimal);
    expectVerified(m.currentProblem(), -3.0);
}

TEST_P(SolveTest, RightHandSideChangeReachesTheSolver) {
    Constraint* r = m.addConstraint('G', 2.0);
    Constraint* e = m.addConstraint('E', 1.0);
    Variable* x = column(0, solveTestInf, 1.0);
    Variable* y = column(0, solveTestInf, 3.0);
    m.addCoefficient(x, r, 1.0);
    m.addCoefficient(y, r, 1.0);
    m.addCoefficient(y, e, 1.0);
    EXPECT_NEAR(solveQuietly(), 1.0 + 3.0, 1e-9);
    m.changeRhs(r, 5.0);
    m.changeRhs(e, 2.0);
    EXPECT_NEAR(solveQuietly(), 3.0 + 6.0, 1e-9);
    EXPECT_EQ(r->status(), 0);
    expectVerified(m.currentProblem(), 9.0);
}

TEST_P(SolveTest, RemovedRowsAndColumnsKeepTheOtherIndexes) {
    Constraint* keep = m.addConstraint('G', 1.0);
    Constraint* drop = m.addConstraint('G', 10.0);
    Variable* cheap = column(0, solveTestInf, 1.0);
    Variable* gone = column(0, solveTestInf, 0.5);
    Variable* dear = column(0, solveTestInf, 2.0);
    m.addCoefficient(cheap, keep, 1.0);
    m.addCoefficient(cheap, drop, 1.0);
    m.addCoefficient(gone, keep, 1.0);
    m.addCoefficient(dear, keep, 1.0);
    EXPECT_NEAR(solveQuietly(), 10.0, 1e-9);
    m.removeConstraint(drop);
    m.removeVariable(gone);
    EXPECT_NEAR(solveQuietly(), 1.0, 1e-9);
    EXPECT_EQ(m.constraints()[1], nullptr);
    EXPECT_EQ(m.variables()[1], nullptr);
    // The next row and column take the following indexes.
    Constraint* more = m.addConstraint('G', 3.0);
    EXPECT_EQ(more->number(), 2);
    Variable* extra = column(0, solveTestInf, 0.1);
    m.addCoefficient(extra, more, 1.0);
    m.addCoefficient(dear, more, 1.0);
    EXPECT_NEAR(solveQuietly(), 1.0 + 0.3, 1e-9);
    expectVerified(m.currentProblem(), 1.3);
}

// The matrix makes its own columns, rows and the coefficients of columns it holds in storage of
// its own, and takes columns and rows made elsewhere: a column given terms before the matrix took
// it has both kinds. Each must solve, keep its own record in each problem, and go the way it came
// when removed, at a reset and with the matrix (a wrong way aborts the free or the sanitizer).
TEST_P(SolveTest, ColumnsAndRowsMadeOutsideTheMatrixSolveAndGoAsTheyCame) {
    Constraint* made = m.addConstraint('G', 1.0);
    Constraint* given = m.appendConstraint(new Constraint('G', 2.0, 0));
    Constraint* spare = m.appendConstraint(new Constraint('G', 4.0, 0));
    Variable* x = column(0, solveTestInf, 1.0);
    auto* outside = new Variable(0.0, solveTestInf);
    outside->addCoefficient(given, 1.0);
    outside->addCoefficient(spare, 1.0);
    m.appendVariable(outside);
    m.addCoefficient(outside, made, 1.0);
    m.addCoefficient(outside, m.objectiveRow(), 3.0);
    m.addCoefficient(x, made, 1.0);
    EXPECT_NEAR(solveQuietly(), 12.0, 1e-9); // outside = 4 for the spare row
    m.removeConstraint(spare);
    EXPECT_NEAR(solveQuietly(), 6.0, 1e-9);
    EXPECT_EQ(m.constraints()[2], nullptr);
    EXPECT_NEAR(outside->value(), 2.0, 1e-9);
    EXPECT_NEAR(given->dual(), 3.0, 1e-9);

    auto* dropped = new Variable(0.0, solveTestInf);
    dropped->addCoefficient(given, 1.0);
    m.appendVariable(dropped);
    m.addCoefficient(dropped, m.objectiveRow(), 0.25);
    EXPECT_NEAR(solveQuietly(), 0.5 + 1.0, 1e-9); // given met by the cheaper column, made by x
    m.removeVariable(dropped);
    EXPECT_NEAR(solveQuietly(), 6.0, 1e-9);
    EXPECT_EQ(m.variables()[2], nullptr);
    expectVerified(m.currentProblem(), 6.0);

    // A second problem's records are the columns' and rows' own, apart from the first's.
    Problem* first = m.currentProblem();
    Problem* second = m.addProblem();
    for (Variable* v : {x, outside}) {
        v->setValue(7.0, second);
        EXPECT_EQ(v->value(second), 7.0);
        EXPECT_NE(v->properties(second), v->properties(first));
    }
    given->setDual(5.0, second);
    EXPECT_EQ(given->dual(second), 5.0);
    EXPECT_NEAR(given->dual(first), 3.0, 1e-9);
    EXPECT_NEAR(outside->value(first), 2.0, 1e-9);
    m.reset();
    EXPECT_EQ(m.numVariables(), 0);
}

// Scaling coefficients after the back end holds them (the analysis scales the load-factor
// column before solving) must change the program the solver sees.
TEST_P(SolveTest, ScaledCoefficientsReachALoadedBackEnd) {
    Constraint* r = m.addConstraint('G', 4.0);
    Variable* x = column(0, solveTestInf, 1.0);
    m.addCoefficient(x, r, 1.0);
    EXPECT_NEAR(solveQuietly(), 4.0, 1e-9);
    m.scaleVariableCoefficients(x, 2.0); // 2x >= 4 and cost 2x
    EXPECT_NEAR(solveQuietly(), 4.0, 1e-9);
    EXPECT_NEAR(x->value(), 2.0, 1e-9);
    m.scaleRowCoefficients(r, 4.0); // 8x >= 4
    EXPECT_NEAR(solveQuietly(), 1.0, 1e-9);
    expectVerified(m.currentProblem(), 1.0);
}

// Two load cases share rows and columns: P1 maximises x + y under x + y <= 4, x <= 3.
// P2 doubles x's coefficient in the shared row through a factor, adds y <= 1 (a row active in
// P2 only) and brings in z (cost -0.8), which P1 does not have: y = 1, z = 3, objective -3.4.
TEST_P(SolveTest, TwoProblemsWithActivityAndFactors) {
    Problem* p1 = m.firstProblem();
    Problem* p2 = m.addProblem();
    ProblemFactors factors;
    factors.add(p1, 1.0);
    factors.add(p2, 2.0);
    Constraint* shared = m.addConstraint('L', 4.0);
    Constraint* onlyP2 = m.addConstraint('L', 1.0, 0, false);
    onlyP2->activate(p2);
    Variable* x = column(0, 3, -1.0);
    Variable* y = column(0, solveTestInf, -1.0);
    Variable* z = column(0, 10, -0.8);
    z->deactivate(p1);
    m.addCoefficient(x, shared, 1.0, &factors);
    m.addCoefficient(y, shared, 1.0);
    m.addCoefficient(z, shared, 1.0);
    m.addCoefficient(y, onlyP2, 1.0);

    const double expected[] = {-4.0, -3.4, -4.0, -3.4};
    Problem* order[] = {p1, p2, p1, p2};
    for (int k = 0; k < 4; ++k) {
        m.setCurrentProblem(order[k]);
        const double result = solveQuietly();
        ASSERT_EQ(m.status(order[k]), Optimal) << k;
        EXPECT_NEAR(result, expected[k], 1e-9) << k;
        expectVerified(order[k], result);
    }
    EXPECT_EQ(z->value(p1), 0.0);
    EXPECT_NEAR(z->value(p2), 3.0, 1e-9);
    EXPECT_NEAR(y->value(p2), 1.0, 1e-9);
    EXPECT_EQ(onlyP2->dual(p1), 0.0);

    // A right-hand-side change of the partial row must not make it active in P1.
    m.changeRhs(onlyP2, 0.5);
    m.setCurrentProblem(p1);
    EXPECT_NEAR(solveQuietly(), -4.0, 1e-9);
    m.setCurrentProblem(p2);
    EXPECT_NEAR(solveQuietly(), -0.5 - 0.8 * 3.5, 1e-9);
}

// Both brands solve with each optimiser, the interior point by CLP's barrier: every answer is the
// checked optimum, through appended rows and columns, a right-hand-side change and a bound
// change, and infeasible and unbounded programs keep their verdicts.
TEST_P(SolveTest, EveryOptimiserReachesTheCheckedOptimum) {
    const test::LpData lp = test::randomLp(80, 200, 4, 31, 150);
    std::vector<double> reference;
    for (Optimizer o : {Optimizer::Default, Optimizer::Dual, Optimizer::Primal, Optimizer::Interior,
                        Optimizer::Automatic}) {
        const std::string name = std::to_string(static_cast<int>(o));
        Matrix fresh;
        fresh.createBackEnd(GetParam());
        fresh.setOptimizer(o);
        std::vector<Constraint*> rows;
        std::vector<Variable*> cols;
        std::vector<double> results;
        auto solveAndCheck = [&](const char* step) {
            testing::internal::CaptureStdout();
            results.push_back(fresh.solve());
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(fresh.status(), Optimal) << name << step;
            const test::LpReport r = checkLp(fresh, fresh.currentProblem());
            EXPECT_LE(r.maxPrimalViolation, 1e-9) << name << step << r.firstProblem;
            EXPECT_NEAR(r.objective, results.back(), 1e-7 * (1 + std::fabs(results.back()))) << name << step;
            EXPECT_LE(r.maxReducedCostError, 1e-7) << name << step;
            EXPECT_LE(r.maxDualSignError, 1e-7) << name << step;
        };
        test::addToMatrix(fresh, lp, 0, 60, 0, 120, rows, cols);
        solveAndCheck(" first");
        test::addToMatrix(fresh, lp, 60, 80, 120, 200, rows, cols);
        solveAndCheck(" appended");
        for (int i = 0; i < 80; ++i)
            if (lp.type[i] == 'G') {
                fresh.changeRhs(rows[i], lp.rhs[i] - 0.5);
                break;
            }
        cols[170]->setUpper(0.0); // the known feasible point has it at 0
        solveAndCheck(" changed");
        if (reference.empty())
            reference = results;
        for (std::size_t k = 0; k < results.size(); ++k)
            EXPECT_NEAR(results[k], reference[k], 1e-7 * (1 + std::fabs(reference[k]))) << name << " " << k;

        for (const KnownLp& known : knownLps) {
            Matrix small;
            small.createBackEnd(GetParam());
            small.setOptimizer(o);
            known.build(small);
            testing::internal::CaptureStdout();
            EXPECT_NEAR(small.solve(), known.result, 1e-9) << name << known.name;
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(small.status(), known.status) << name << known.name;
        }
    }
}

TEST_P(SolveTest, BothBrandsAgreeOnRandomPrograms) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const test::LpData lp = test::randomLp(60, 120, 3, seed, 120);
        double results[2];
        int k = 0;
        for (int brand : {BrandClp, BrandMosek}) {
            Matrix fresh;
            fresh.createBackEnd(brand);
            std::vector<Constraint*> rows;
            std::vector<Variable*> cols;
            test::addToMatrix(fresh, lp, 0, 60, 0, 120, rows, cols);
            testing::internal::CaptureStdout();
            results[k] = fresh.solve();
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(fresh.status(), Optimal) << seed << brandName(brand);
            const test::LpReport r = checkLp(fresh, fresh.currentProblem());
            EXPECT_LE(r.maxPrimalViolation, 1e-7) << seed << r.firstProblem;
            EXPECT_NEAR(r.objective, results[k], 1e-7 * (1 + std::fabs(results[k])));
            EXPECT_LE(r.maxReducedCostError, 1e-7);
            EXPECT_LE(r.maxDualSignError, 1e-7);
            ++k;
        }
        EXPECT_NEAR(results[0], results[1], 1e-7 * (1 + std::fabs(results[0]))) << seed;
    }
}

TEST_P(SolveTest, StopRequestedBeforeTheSolve) {
    Constraint* r = m.addConstraint('G', 1.0);
    m.addCoefficient(column(0, solveTestInf, 1.0), r, 1.0);
    log.cancel();
    EXPECT_EQ(m.solve(), 0.0);
    EXPECT_TRUE(log.has(stopLine(GetParam()))) << log.text;
    EXPECT_EQ(m.status(), Stopped);
    EXPECT_EQ(m.callStatus(), CallStatus::Stopped);
}

// The same sequence of building, removing and re-solving gives bit-identical answers.
TEST_P(SolveTest, SameInputGivesTheSameAnswer) {
    auto run = [&](std::vector<double>& values, std::vector<double>& duals) {
        Matrix fresh;
        fresh.createBackEnd(GetParam());
        const test::LpData lp = test::randomLp(60, 140, 4, 21, 100);
        std::vector<Constraint*> rows;
        std::vector<Variable*> cols;
        test::addToMatrix(fresh, lp, 0, 40, 0, 100, rows, cols);
        testing::internal::CaptureStdout();
        fresh.solve();
        fresh.removeVariable(cols[3]);
        fresh.removeConstraint(rows[5]);
        test::addToMatrix(fresh, lp, 40, 60, 100, 140, rows, cols);
        values.push_back(fresh.solve());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fresh.status(), Optimal);
        for (Variable* v : fresh.variables())
            values.push_back(v ? v->value() : -1.0);
        for (Constraint* c : fresh.constraints())
            duals.push_back(c ? c->dual() : -1.0);
    };
    std::vector<double> values1, duals1, values2, duals2;
    run(values1, duals1);
    run(values2, duals2);
    EXPECT_EQ(values1, values2);
    EXPECT_EQ(duals1, duals2);
}

// The stop arrives through the interface events the feedback processes during the solve.
TEST_P(SolveTest, StopRequestedDuringTheSolve) {
    const test::LpData lp = test::randomLp(200, 400, 4, 11, 400);
    std::vector<Constraint*> rows;
    std::vector<Variable*> cols;
    test::addToMatrix(m, lp, 0, 200, 0, 400, rows, cols);
    bool reentryRefused = false;
    bool resetRefused = false;
    QTimer::singleShot(0, [&] {
        try {
            m.solve();
        } catch (const kfx::Exception&) {
            reentryRefused = true;
        }
        try {
            m.reset();
        } catch (const kfx::Exception&) {
            resetRefused = true;
        }
        log.cancel();
    });
    EXPECT_EQ(m.solve(), 0.0);
    const std::string out = log.text;
    EXPECT_EQ(m.status(), Stopped);
    EXPECT_TRUE(reentryRefused);
    EXPECT_TRUE(resetRefused);
    EXPECT_FALSE(m.isSolving());
    EXPECT_NE(out.find(stopLine(GetParam())), std::string::npos) << out;
    // After the user lets go, the same matrix solves.
    log.resetCanceled();
    solveQuietly();
    EXPECT_EQ(m.status(), Optimal);
    expectVerified(m.currentProblem(), -m.currentProblem()->objective());
}

TEST_P(SolveTest, BrandChangeReloadsEverything) {
    Constraint* r = m.addConstraint('G', 2.0);
    Variable* x = column(0, solveTestInf, 1.0);
    m.addCoefficient(x, r, 1.0);
    Variable* removed = column(0, solveTestInf, 0.1);
    m.addCoefficient(removed, r, 1.0);
    EXPECT_NEAR(solveQuietly(), 0.2, 1e-9);
    m.removeVariable(removed);
    EXPECT_NEAR(solveQuietly(), 2.0, 1e-9);
    m.deleteBackEnd();
    m.createBackEnd(GetParam() == BrandClp ? BrandMosek : BrandClp);
    EXPECT_NEAR(solveQuietly(), 2.0, 1e-9); // the removed slot loads as an empty column
    expectVerified(m.currentProblem(), 2.0);
}

// Regression: each back end's constructor rewrote the value meaning "no bound" (the largest
// double for CLP, 1e30 otherwise), so the bounds of a live matrix changed meaning when another
// back end was built. Two brands alive at once, each built before and after the other: bounds at
// mpl::infinity and at the largest double mean no bound in both.
TEST(TwoBrands, NoBoundKeepsItsMeaningWhateverOtherBackEndsExist) {
    const double noBound = infinity;
    Matrix first;
    first.createBackEnd(BrandClp);
    Matrix second;
    second.createBackEnd(BrandMosek);
    Matrix third;
    third.createBackEnd(BrandClp);
    EXPECT_EQ(infinity, noBound);
    EXPECT_TRUE(isInfiniteBound(noBound));
    EXPECT_TRUE(isInfiniteBound(-std::numeric_limits<double>::max()));
    EXPECT_FALSE(isInfiniteBound(1e29));
    for (Matrix* m : {&first, &second, &third}) {
        const char* name = brandName(m->brand());
        // min -x - y + z  s.t.  x + y <= 10,  z >= -3 (rows); x, y, z without the bounds that
        // would cut the rows short.
        Constraint* cap = m->addConstraint('L', 10.0);
        Constraint* floor = m->addConstraint('G', -3.0);
        Variable* x = col(*m, 0.0, infinity, -1.0);
        Variable* y = col(*m, 0.0, std::numeric_limits<double>::max(), -1.0);
        Variable* z = col(*m, -infinity, infinity, 1.0);
        m->addCoefficient(x, cap, 1.0);
        m->addCoefficient(y, cap, 1.0);
        m->addCoefficient(z, floor, 1.0);
        testing::internal::CaptureStdout();
        EXPECT_NEAR(m->solve(), -13.0, 1e-9) << name;
        EXPECT_EQ(m->status(), Optimal) << name;
        EXPECT_EQ(x->upper(), infinity) << name;
        // A column that nothing stops: unbounded, not an optimum at some huge bound.
        col(*m, 0.0, infinity, -1.0);
        EXPECT_EQ(m->solve(), 1e30) << name;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(m->status(), Unbounded) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Brands, SolveTest, testing::Values(BrandClp, BrandMosek),
                         [](const testing::TestParamInfo<int>& info) { return brandName(info.param); });

} // namespace
} // namespace mpl
