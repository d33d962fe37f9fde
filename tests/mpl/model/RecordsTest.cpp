/*
 * Exercises the in-memory model of a linear program and the back ends that solve it. A Matrix
 * holds problems, columns (Variable), rows (Constraint) and the coefficients joining them, and
 * most per-problem values are read and written through the matrix's current problem. Changes made
 * after a coefficient exists are noted on its column so that a back end can pick them up. The
 * later tests create back ends by brand and check what solve() and reset() leave behind when no
 * solver can run or no problem is left.
 */
#include "mpl/ClpMatrix.h"
#include "mpl/Matrix.h"
#include "mpl/MosekMatrix.h"
#include "mpl/SemiDefiniteVariable.h"
#include "mpl/StubMatrices.h"

#include "kfxcore/Exception.h"
#include "kfxcore/Feedback.h"

#include "mpl/support/LogRecorder.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace mpl {
namespace {

// Records that own pointers must not be copied member-wise (two owners, double deletes).
static_assert(!std::is_copy_constructible_v<Matrix> && !std::is_copy_assignable_v<Matrix>);
static_assert(!std::is_copy_constructible_v<Variable> && !std::is_copy_assignable_v<Variable>);
static_assert(!std::is_copy_constructible_v<Constraint> && !std::is_copy_assignable_v<Constraint>);
static_assert(!std::is_copy_constructible_v<Coefficient> && !std::is_copy_assignable_v<Coefficient>);
// For the factors, and for the two back ends below, these lines pin copy construction but not copy
// assignment.
static_assert(!std::is_copy_constructible_v<ProblemFactors>);
static_assert(!std::is_copy_constructible_v<ClpMatrix> && !std::is_copy_constructible_v<MosekMatrix>);

// A row or column that no matrix holds has no current problem to look its value up in. Reads must
// then answer 0, activity must answer false and the record lookup must answer null, even when the
// problem asked about is itself null.
TEST(RecordsWithoutMatrix, HaveNoPerProblemRecords) {
    Variable v(0.0, 1.0);
    Constraint c('G', 1.0, 0);
    EXPECT_EQ(v.value(), 0.0);
    EXPECT_FALSE(v.isActive(nullptr));
    EXPECT_EQ(c.dual(), 0.0);
    EXPECT_FALSE(c.isActive(nullptr));
    EXPECT_EQ(v.properties(nullptr), nullptr);
}

// A new matrix is usable at once: its one problem is both the first and the current one. The
// objective is a row of type 'N' that numConstraints() leaves out, so the first constraint added
// still gets number 0.
TEST(Matrix, NewMatrixHasOneCurrentProblemAndAnUncountedObjectiveRow) {
    Matrix m;
    ASSERT_EQ(m.problems().size(), 1u);
    EXPECT_EQ(m.currentProblem(), m.firstProblem());
    ASSERT_NE(m.objectiveRow(), nullptr);
    EXPECT_EQ(m.objectiveRow()->type(), 'N');
    EXPECT_EQ(m.numConstraints(), 0);
    EXPECT_EQ(m.algorithm(), 4);
    EXPECT_EQ(m.brand(), NoBrand);
}

// Rows and columns once found their problems through the last matrix built: a second matrix
// changed which problem the first one's values were read in, and the records a column got.
TEST(Matrix, TwoMatricesAliveKeepTheirOwnProblemsAndCurrentProblem) {
    Matrix first;
    // Added before any row or column, so x and row below each get two records, against one each
    // for y and standing in the other matrix.
    Problem* firstSecond = first.addProblem();
    first.setCurrentProblem(firstSecond);
    Matrix second;
    Variable* x = first.addVariable(0.0, 1.0);
    Constraint* row = first.addConstraint('G', 1.0);
    Variable* y = second.addVariable(0.0, 1.0);
    // The row is handed over by raw pointer; after appendConstraint the test no longer deletes it.
    auto* standing = new Constraint('E', 0.0, 0);
    EXPECT_TRUE(standing->entries().empty()) << "no matrix holds the row yet";
    second.appendConstraint(standing);

    EXPECT_EQ(x->matrix(), &first);
    EXPECT_EQ(row->matrix(), &first);
    EXPECT_EQ(y->matrix(), &second);
    EXPECT_EQ(x->allProperties().size(), 2u);
    EXPECT_EQ(row->entries().size(), 2u);
    EXPECT_EQ(y->allProperties().size(), 1u);
    EXPECT_EQ(standing->entries().size(), 1u);

    x->setValue(3.0);
    row->setDual(4.0);
    EXPECT_EQ(x->properties(firstSecond)->value, 3.0) << "stored in the current problem of its own matrix";
    // The first problem's record still holds 0, which shows that the write reached one record and
    // was not spread over both.
    EXPECT_EQ(x->properties(first.firstProblem())->value, 0.0);
    EXPECT_EQ(row->dual(firstSecond), 4.0);

    // A factored coefficient takes the factor of its own matrix's current problem.
    ProblemFactors factors;
    factors.add(first.firstProblem(), 2.0);
    factors.add(firstSecond, 5.0);
    // The factor is looked up when the value is read, not when the coefficient is added: 1.0
    // stored times 5.0 gives 5 while the second problem is current, and the same coefficient reads
    // 2 once the first problem is made current.
    Coefficient* c = first.addCoefficient(x, row, 1.0, &factors, 1.0);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->value(), 5.0);
    first.setCurrentProblem(first.firstProblem());
    EXPECT_DOUBLE_EQ(c->value(), 2.0);
}

TEST(Matrix, RowsAreNumberedInOrderOfAddition) {
    Matrix m;
    EXPECT_EQ(m.addConstraint('G', 1.0)->number(), 0);
    EXPECT_EQ(m.addConstraint('L', 2.0)->number(), 1);
    // The number given to the constructor, 77, is replaced by the row's position on appending,
    // here 2 after rows 0 and 1.
    EXPECT_EQ(m.appendConstraint(new Constraint('E', 0.0, 77))->number(), 2);
}

// A non-null return means that a new coefficient was created. Null is not a failure: the amount
// went into an existing coefficient, or it was zero and nothing was done. Here 2.5 is created and
// -1.0 is added to it, which leaves 1.5.
TEST(Coefficients, AddingAccumulatesIntoOneCoefficient) {
    Matrix m;
    Constraint* row = m.addConstraint('G', 1.0);
    Variable* v = m.addVariable(0.0, 1e30);
    EXPECT_NE(m.addCoefficient(v, row, 2.5), nullptr);
    EXPECT_EQ(m.addCoefficient(v, row, -1.0), nullptr);
    ASSERT_EQ(v->numCoefficients(), 1);
    EXPECT_DOUBLE_EQ(v->coefficients()[0]->value(), 1.5);
    // Creation is counted as new and the later addition as a change, so each count stands at 1
    // after the two calls.
    EXPECT_EQ(v->newCoefficientCount(), 1);
    EXPECT_EQ(v->numChangedCoefficients(), 1);
    // Zero adds nothing and records nothing.
    EXPECT_EQ(m.addCoefficient(v, row, 0.0), nullptr);
    EXPECT_EQ(v->numChangedCoefficients(), 1);
    // Setting 0 is a real value.
    Constraint* other = m.addConstraint('L', 1.0);
    // Setting differs from adding: a zero that is set creates an entry in the column, where a zero
    // that is added does not.
    EXPECT_NE(m.setCoefficient(v, other, 0.0), nullptr);
    EXPECT_EQ(v->numCoefficients(), 2);
    EXPECT_EQ(m.setCoefficient(v, row, 4.0), nullptr);
    EXPECT_DOUBLE_EQ(v->coefficients()[0]->value(), 4.0);
    // The count goes from 1 to 2 through the overwrite with 4.0; creating the entry in the other
    // row added no change.
    EXPECT_EQ(v->numChangedCoefficients(), 2);
}

// The pattern-only mode belongs to one matrix: nested resetters give back the state before
// them, and another matrix (another solve's) keeps its values meanwhile.
TEST(Coefficients, ResetterBuildsThePatternOfItsMatrixOnly) {
    Matrix m, other;
    Constraint* row = m.addConstraint('G', 1.0);
    Variable* v = m.addVariable(0.0, 1.0);
    Constraint* otherRow = other.addConstraint('G', 1.0);
    Variable* w = other.addVariable(0.0, 1.0);
    {
        // While the resetter lives, coefficients added to m get their place in the column but the
        // value 0. The state returns when it goes out of scope, hence the inner blocks.
        CoefficientResetter pattern(&m);
        { CoefficientResetter inner(&m); }
        EXPECT_FALSE(m.coefficientValuesEnabled()) << "the inner resetter ends inside the outer one";
        ASSERT_NE(m.addCoefficient(v, row, 3.0), nullptr);
        EXPECT_EQ(v->coefficients()[0]->value(), 0.0);
        ASSERT_NE(other.addCoefficient(w, otherRow, 5.0), nullptr);
        EXPECT_EQ(w->coefficients()[0]->value(), 5.0);
        // A null matrix is accepted, so a caller without one needs no branch.
        CoefficientResetter none(nullptr);
    }
    EXPECT_TRUE(m.coefficientValuesEnabled());
    // The entry from the pattern already exists, so this call adds to it: 0 + 3 = 3. It is the
    // first recorded change, since the addition in pattern mode created the entry.
    m.addCoefficient(v, row, 3.0);
    EXPECT_EQ(v->coefficients()[0]->value(), 3.0);
    EXPECT_EQ(v->numChangedCoefficients(), 1);
}

TEST(Coefficients, ScalingRecordsTheChangeForTheBackEnd) {
    Matrix m;
    Constraint* row = m.addConstraint('G', 1.0);
    Variable* v = m.addVariable(0.0, 1.0);
    m.addCoefficient(v, row, 3.0);
    v->setNewCoefficientCount(0); // as after a transfer
    // With the count of new coefficients at 0, the new value 3 * 2 = 6 can reach a back end only
    // if the column lists the coefficient as changed.
    m.scaleVariableCoefficients(v, 2.0);
    EXPECT_EQ(v->coefficients()[0]->value(), 6.0);
    ASSERT_EQ(v->numChangedCoefficients(), 1);
    EXPECT_EQ(v->changedCoefficients()[0], v->coefficients()[0]);
    // Scaling by row reaches the same coefficient, 6 * 0.5 = 3. The column has just this one, so
    // the count of 2 means that a coefficient may stand in the changed list more than once.
    m.scaleRowCoefficients(row, 0.5);
    EXPECT_EQ(v->coefficients()[0]->value(), 3.0);
    EXPECT_EQ(v->numChangedCoefficients(), 2);
}

// The second addition passes no factors, yet the coefficient keeps those it has. The amount joins
// the stored value, 3 + 1 = 4, and the factor applies on reading, 4 * 2 = 8; added to the factored
// value it would give 7.
TEST(Coefficients, AddingToAFactoredCoefficientAddsToItsStoredValue) {
    Matrix m;
    Constraint* row = m.addConstraint('G', 1.0);
    Variable* v = m.addVariable(0.0, 1.0);
    Factors f;
    f.setFactor1(2.0);
    m.addCoefficient(v, row, 3.0, &f);
    EXPECT_TRUE(v->flags() & VariableFactored);
    m.addCoefficient(v, row, 1.0);
    EXPECT_DOUBLE_EQ(v->coefficients()[0]->storedValue(), 4.0);
    EXPECT_DOUBLE_EQ(v->coefficients()[0]->value(), 8.0);
}

TEST(Factors, PlainAndPerProblem) {
    Matrix m;
    Problem* p = m.firstProblem();
    Problem* q = m.addProblem();
    Factors plain;
    plain.setFactor1(0.5);
    FactoredCoefficient fc(&plain, 0.0);
    fc.set(nullptr, 4.0);
    EXPECT_DOUBLE_EQ(fc.value(), 2.0);

    ProblemFactors pf;
    // The common factor multiplies the one registered for a problem: 1.5 * 2.0 = 3 for q and 1.5 *
    // 0 = 0 for p. allZero() looks past the common 1.5 and turns false as soon as one problem has
    // a non-zero factor.
    pf.setFactor1(1.5);
    pf.add(p, 0.0);
    EXPECT_TRUE(pf.allZero());
    pf.add(q, 2.0);
    EXPECT_FALSE(pf.allZero());
    EXPECT_DOUBLE_EQ(pf.factor(q), 3.0);
    EXPECT_DOUBLE_EQ(pf.factor(p), 0.0);
    // An unregistered problem is reported on standard output and answered with a plain 1.0, not
    // with the common 1.5 and not by an exception. Capturing must start before the call, and the
    // expected text stops before the line number so that it does not depend on where the message
    // is raised.
    testing::internal::CaptureStdout();
    Problem stranger;
    EXPECT_DOUBLE_EQ(pf.factor(&stranger), 1.0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "kfx::Error: Could not find factor in ProblemFactors (problem passed to function not "
                  "recognised) in function mpl::ProblemFactors::factor in line "),
              std::string::npos);

    // A callback receives factor1*c1, factor2*c2, factor3*c3, c4..c6 and the scalar.
    ProblemFactors cb;
    // Only the second factor is set, so the callback's second argument arrives as 10 * 2 = 20 and
    // the others unchanged; the sum is 1 + 20 + 3 + 4 + 5 + 6 + 100 = 139.
    cb.setFactor2(10.0);
    cb.addFunction(
        p,
        [](double* a, double* b, double* c, double* d, double* e, double* f, double* extra) {
            return *a + *b + *c + *d + *e + *f + *extra;
        },
        1, 2, 3, 4, 5, 6);
    // The problem is the current one of the matrix that holds the coefficient's column.
    Variable* column = m.addVariable(0.0, 1.0);
    Coefficient* byCallback = m.addCoefficient(column, m.addConstraint('E', 0.0), 1.0, &cb, 100.0);
    ASSERT_NE(byCallback, nullptr);
    // The callback is registered for p alone, so p has to be current when the value is read.
    m.setCurrentProblem(p);
    EXPECT_DOUBLE_EQ(byCallback->value(), 1 + 20 + 3 + 4 + 5 + 6 + 100);
}

TEST(Variables, ScaleAndActivity) {
    Matrix m;
    Problem* p = m.firstProblem();
    // The record stores the value divided by the problem's scale, 10 / 4 = 2.5, and value()
    // multiplies it back. Code that reads the record directly therefore sees the scaled number.
    p->setScale(4.0);
    Variable* v = m.addVariable(0.0, 1.0);
    v->setValue(10.0);
    EXPECT_DOUBLE_EQ(v->properties(p)->value, 2.5);
    EXPECT_DOUBLE_EQ(v->value(), 10.0);

    // A column created with this flag starts without records and reads as 0 until addAllProblems()
    // gives it one for each problem of the matrix.
    Variable* later = m.addVariable(0.0, 1.0, VariableNoProblems);
    EXPECT_EQ(later->allProperties().size(), 0u);
    EXPECT_EQ(later->value(), 0.0);
    later->addAllProblems();
    EXPECT_EQ(later->allProperties().size(), 1u);

    // A problem added after the column exists still finds it active. Deactivating it there also
    // sets the partial flag on the column.
    Problem* q = m.addProblem();
    EXPECT_TRUE(v->isActive(q));
    v->deactivate(q);
    EXPECT_FALSE(v->isActive(q));
    EXPECT_TRUE(v->flags() & VariablePartial);

    // The final false creates the row active in no problem and marks it partial; activate(q) then
    // switches it on for q and leaves p off.
    Constraint* row = m.addConstraint('L', 1.0, 0, false);
    EXPECT_TRUE(row->status() & ConstraintPartial);
    EXPECT_FALSE(row->isActive(q));
    row->activate(q);
    EXPECT_TRUE(row->isActive(q));
    EXPECT_FALSE(row->isActive(p));
}

TEST(Matrix, ChangingTheRightHandSideKeepsThePerProblemBit) {
    Matrix m;
    Constraint* row = m.addConstraint('L', 1.0, 0, false);
    ASSERT_EQ(row->status(), ConstraintPartial);
    m.changeRhs(row, 3.0);
    EXPECT_EQ(row->rhs(), 3.0);
    // The status is a set of bits, so the change of the right-hand side has to be added to it.
    // Plain assignment would drop the partial bit that was there before.
    EXPECT_EQ(row->status(), ConstraintPartial | ConstraintRhsChanged);
    EXPECT_TRUE(m.rhsChanged());
}

TEST(Matrix, RemovingNullChangesNothing) {
    Matrix m;
    m.removeVariable(nullptr);
    m.removeConstraint(nullptr);
    EXPECT_FALSE(m.variablesRemoved());
    EXPECT_FALSE(m.constraintsRemoved());
    Variable* v = m.addVariable(0, 1);
    // Removal marks the column and raises the matrix's flag but does not free it at once: v is
    // still read on the next line.
    m.removeVariable(v);
    EXPECT_TRUE(v->flags() & VariableRemoved);
    EXPECT_TRUE(m.variablesRemoved());
}

TEST(Matrix, AveragesOfCoefficients) {
    Matrix m;
    Constraint* row = m.addConstraint('G', 1.0);
    Constraint* empty = m.addConstraint('G', 1.0);
    Variable* a = m.addVariable(0, 1);
    Variable* b = m.addVariable(0, 1);
    m.addCoefficient(a, row, -2.0);
    m.addCoefficient(b, row, 4.0);
    m.addCoefficient(b, m.objectiveRow(), 1.0);
    // Averages use magnitudes: (2 + 4) / 2 = 3, where a signed mean would give 1.
    EXPECT_DOUBLE_EQ(m.averageCoefficientInRow(row), 3.0);
    // A row without coefficients averages to NaN while a column without any gives 0, so callers of
    // the row average must test for NaN; it compares false with every bound.
    EXPECT_TRUE(std::isnan(m.averageCoefficientInRow(empty)));
    // The objective row counts for a column's average: (4 + 1) / 2 = 2.5.
    EXPECT_DOUBLE_EQ(m.averageCoefficientOfVariable(b), 2.5);
    EXPECT_DOUBLE_EQ(m.averageCoefficientOfVariable(m.addVariable(0, 1)), 0.0);
}

TEST(BackEnds, BrandIsKeptUntilDeleted) {
    Matrix m;
    m.createBackEnd(BrandClp);
    EXPECT_EQ(m.brand(), BrandClp);
    EXPECT_EQ(m.optimiserText, "Using CLP Optimiser \n");
    // Asking for another brand while a back end exists has no effect; deleteBackEnd() must come
    // first.
    m.createBackEnd(BrandMosek);
    EXPECT_EQ(m.brand(), BrandClp);
    m.deleteBackEnd();
    EXPECT_EQ(m.brand(), NoBrand);
    m.createBackEnd(BrandMosek);
    EXPECT_EQ(m.brand(), BrandMosek);
    EXPECT_EQ(infinity, 1e30);
    // rfind with position 0 tests for a prefix, so the version number that follows is left open.
    EXPECT_EQ(m.optimiserText.rfind("Using Mosek Optimiser API version ", 0), 0u);
    m.tuneSolver(1); // accepted by brand 2
    m.deleteBackEnd();
    m.createBackEnd(BrandPcx);
    EXPECT_EQ(m.optimiserText, "Using PCX Optimiser \n");
}

// A solve without a solving back end answers 0, writes minus 0 as the objective and leaves the
// problem's status as it was; the call status tells that no solver ran.
TEST(BackEnds, SolveWithoutASolverKeepsTheStatusAndSaysUnavailable) {
    struct Case {
        int brand;
        const char* output;
    };
    const Case cases[] = {
        {NoBrand, ""},
        {BrandGurobi, ""},
        {42, ""},
        {BrandGlpk, "\a --- SOLVER_GLPK was not defined, please define it and qmake again... --- \n"},
        {BrandXpress, "\a --- SOLVER_XPRESS was not defined, please define it and qmake again... --- \n"},
        {BrandPcx, "\a --- SOLVER_PCX was not defined, please define it and qmake again... --- \n"},
        {BrandGipals, "\a --- SOLVER_GIPALS was not defined, please define it and qmake again... --- \n"}};
    test::LogRecorder log;
    for (const Case& c : cases) {
        // Two starting statuses are needed: with one alone, a solve that wrote that same status
        // would go unnoticed.
        for (const int before : {static_cast<int>(NotSolved), static_cast<int>(Optimal)}) {
            Matrix m;
            m.setFeedback(&log);
            m.addVariable(0, 1);
            if (c.brand != NoBrand)
                m.createBackEnd(c.brand);
            m.currentProblem()->setStatus(before);
            // A non-zero start makes it visible that the solve overwrites the objective.
            m.currentProblem()->setObjective(5.0);
            // The recorder is shared by all cases and creating a back end may write to it, so it
            // is emptied just before the solve.
            log.text.clear();
            EXPECT_EQ(m.solve(), 0.0) << c.brand;
            EXPECT_EQ(log.text, c.output) << c.brand;
            EXPECT_EQ(m.status(), before) << c.brand;
            EXPECT_EQ(m.callStatus(), CallStatus::Unavailable) << c.brand;
            EXPECT_EQ(m.currentProblem()->objective(), 0.0) << c.brand;
            // Minus zero compares equal to zero, so the sign needs a check of its own.
            EXPECT_TRUE(std::signbit(m.currentProblem()->objective())) << c.brand;
            EXPECT_EQ(m.solveState, 2);
        }
    }
}

// Each brand whose solver is left out has its own back-end class.
TEST(BackEnds, EachStubBrandHasItsNamedClass) {
    Matrix m;
    // The back end returned is a temporary that lives to the end of the statement, long enough for
    // the cast. The cast gives null for an object of another class.
    EXPECT_NE(dynamic_cast<XpressMatrix*>(makeBackEnd(BrandXpress, m).get()), nullptr);
    EXPECT_NE(dynamic_cast<GlpkMatrix*>(makeBackEnd(BrandGlpk, m).get()), nullptr);
    EXPECT_NE(dynamic_cast<PcxMatrix*>(makeBackEnd(BrandPcx, m).get()), nullptr);
    EXPECT_NE(dynamic_cast<GipalsMatrix*>(makeBackEnd(BrandGipals, m).get()), nullptr);
    EXPECT_NE(dynamic_cast<GurobiMatrix*>(makeBackEnd(BrandGurobi, m).get()), nullptr);
    for (int brand : {BrandXpress, BrandGlpk, BrandPcx, BrandGipals, BrandGurobi}) {
        const auto backEnd = makeBackEnd(brand, m);
        EXPECT_EQ(backEnd->brand(), brand);
        EXPECT_FALSE(backEnd->hasSolver()) << brand;
    }
}

// Every brand takes the error status; only brand 1 also tells the user.
TEST(BackEnds, ReportSolverProblemSetsTheErrorStatus) {
    struct ErrorRecorder : kfx::Feedback {
        void reportError(const QString& text, bool) override { errors << text; }
        QStringList errors;
    };
    for (int brand : {BrandClp, BrandMosek, BrandGlpk, BrandXpress}) {
        SCOPED_TRACE(brand);
        Matrix m;
        ErrorRecorder feedback;
        m.setFeedback(&feedback);
        m.addVariable(0, 1);
        // Set before the back end is created, so that any text written by its creation would
        // replace it.
        m.optimiserText = "before";
        m.createBackEnd(brand);
        if (brand == BrandGlpk || brand == BrandXpress) {
            EXPECT_EQ(m.optimiserText, "before"); // the stubs of brands 1 and 3 leave it
        }
        // Starts from Optimal so that the change to SolverError cannot be mistaken for the status
        // already there.
        m.currentProblem()->setStatus(Optimal);
        m.reportSolverProblem("routine", 12, 3);
        EXPECT_EQ(m.status(), SolverError);
        if (brand == BrandXpress) {
            EXPECT_EQ(feedback.errors,
                      QStringList{"Solver problem detected! (routine:routine line:12 error code:3)"});
        } else {
            EXPECT_TRUE(feedback.errors.isEmpty());
        }
    }
}

TEST(Matrix, ResetLeavesNoProblemAndKeepsTheBrand) {
    Matrix m;
    m.createBackEnd(BrandClp);
    m.addVariable(0, 1);
    m.addConstraint('G', 0.0);
    // The state after a reset is not that of a new matrix: there is no current problem and no
    // objective row, so both pointers must be tested before use. The back end stays, which is why
    // the brand is still known.
    m.reset();
    EXPECT_EQ(m.numVariables(), 0);
    EXPECT_EQ(m.numConstraints(), 0);
    EXPECT_EQ(m.currentProblem(), nullptr);
    EXPECT_EQ(m.objectiveRow(), nullptr);
    EXPECT_EQ(m.brand(), BrandClp);
    EXPECT_EQ(m.solve(), 0.0); // no problem: nothing to solve, nothing to crash on
}

TEST(SemiDefinite, PackedValuesAndMatrixEntries) {
    Matrix m;
    auto* s = new SemiDefiniteVariable(3, 0);
    m.appendVariable(s);
    EXPECT_EQ(s->kind() & 4, 4);
    // A symmetric matrix of order 3 has 3 * 4 / 2 = 6 entries on and below the diagonal, and the
    // packed array lists them column by column.
    EXPECT_EQ(s->numEntries(), 6);
    const double packed[6] = {1, 2, 0, 4, 5, 6}; // (0,0) (1,0) (2,0) (1,1) (2,1) (2,2)
    s->setValues(packed);
    auto* record = dynamic_cast<SemiDefiniteVariable::Properties*>(s->properties(m.currentProblem()));
    ASSERT_NE(record, nullptr);
    // The zero at (2,0) is not stored, which leaves 5 of the 6 entries. The key is row * 3 +
    // column, so (1,0) is found under 3 and (2,2) under 8.
    EXPECT_EQ(record->primal.size(), 5u);
    EXPECT_EQ(record->primal.at(1 * 3 + 0), 2.0);
    EXPECT_EQ(record->primal.at(2 * 3 + 2), 6.0);

    MatrixCoefficient mc(3);
    mc.setEntry(0, 2, 7.0); // stored as (2, 0)
    mc.setEntry(1, 1, 8.0);
    // entries() is given no length, so the caller must provide room for every entry set, here two.
    int rows[2], cols[2];
    double values[2];
    // Entries come out by position and not in the order they were set: (1,1) precedes (2,0),
    // although (2,0) was set first, through its mirror image (0,2).
    mc.entries(rows, cols, values);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(cols[0], 1);
    EXPECT_EQ(rows[1], 2);
    EXPECT_EQ(cols[1], 0);
    EXPECT_EQ(values[1], 7.0);
}

} // namespace
} // namespace mpl
