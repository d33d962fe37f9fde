#include "UltFixture.h"

#include "kfxcore/Diagnostic.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "mpl/Problem.h"
#include "mpl/Variable.h"

#include <cmath>
#include <sstream>

namespace {

using ulttest::UltTest;

int coefficientCount(const mpl::Variable* column, const mpl::Constraint* row) {
    int n = 0;
    for (const mpl::Coefficient* c : column->coefficients())
        if (c && c->row() == row)
            ++n;
    return n;
}

struct FormulationCase {
    int formulation;
    bool hasLambda;
    bool hasWorkEquation;
    bool hasUnitVariable;
};

// Every problem of a project's program, the first one made by the base constructor included, gets
// exactly the entries of the project's formulation, and a lookup answers the entry of the problem
// asked for.
void checkFormulation(const FormulationCase& c) {
    auto* project = new ult::Project(c.formulation);
    kfx::Application::instance()->setProject(project);
    project->resetMatrix();
    ult::Matrix* matrix = project->matrix();
    ASSERT_EQ(matrix->formulation(), c.formulation) << "the project's program takes its formulation";
    mpl::Problem* first = matrix->firstProblem();
    mpl::Problem* second = matrix->addProblem();
    ASSERT_NE(first, second);

    const int before = kfx::diagnosticCount();
    for (mpl::Problem* p : {first, second}) {
        mpl::Variable* lambda = matrix->lambda(p);
        mpl::Constraint* work = c.hasWorkEquation ? matrix->workEquation(p) : nullptr;
        EXPECT_EQ(lambda != nullptr, c.hasLambda);
        EXPECT_EQ(matrix->unitVariable(p) != nullptr, c.hasUnitVariable);
        if (lambda) {
            EXPECT_EQ(lambda->lower(), -1e30);
            EXPECT_EQ(lambda->upper(), 1e30);
            EXPECT_TRUE(lambda->isActive(p));
            EXPECT_FALSE(lambda->isActive(p == first ? second : first));
            EXPECT_EQ(coefficientCount(lambda, matrix->objectiveRow()), 1);
            ASSERT_NE(lambda->coefficient(matrix->objectiveRow()), nullptr);
            EXPECT_EQ(lambda->coefficient(matrix->objectiveRow())->value(), 1.0);
        }
        if (work) {
            EXPECT_EQ(work->type(), 'E');
            EXPECT_EQ(work->rhs(), 0.0);
            EXPECT_TRUE(work->isActive(p));
            EXPECT_FALSE(work->isActive(p == first ? second : first));
            ASSERT_NE(lambda->coefficient(work), nullptr);
            EXPECT_EQ(lambda->coefficient(work)->value(), -1.0);
        }
    }
    if (c.hasLambda) {
        EXPECT_NE(matrix->lambda(first), matrix->lambda(second));
        EXPECT_EQ(kfx::diagnosticCount(), before);
    } else {
        EXPECT_GT(kfx::diagnosticCount(), before);
    }
    if (c.hasWorkEquation) {
        EXPECT_NE(matrix->workEquation(first), matrix->workEquation(second));
    }
}

TEST_F(UltTest, EachProblemGetsTheEntriesOfItsFormulation) {
    for (const FormulationCase& c :
         {FormulationCase{4, true, true, false}, FormulationCase{2, true, false, true},
          FormulationCase{0, false, false, false}, FormulationCase{3, false, false, false}}) {
        SCOPED_TRACE(c.formulation);
        checkFormulation(c);
    }
}

// A lookup for a problem without its entry prints the diagnostic under the function, line and file
// it has always named, with the problem's address, and answers null.
TEST_F(UltTest, AFailedLookupPrintsItsDiagnosticAndAnswersNull) {
    struct Case {
        int formulation;
        bool lambda;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {0, true, "kfx::Error: Could not find lambda variable for the problem ",
         " in function ult::Matrix::lambda in line 50 of file .\\Matrix\n"},
        {2, false, "kfx::Error: Could not find eork equation constraint for the problem ",
         " in function ult::Matrix::workEquation in line 90 of file .\\Matrix\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formulation);
        auto* project = new ult::Project(c.formulation);
        kfx::Application::instance()->setProject(project);
        project->resetMatrix();
        ult::Matrix* matrix = project->matrix();
        mpl::Problem* problem = matrix->firstProblem();
        std::ostringstream address;
        address << static_cast<const void*>(problem);
        testing::internal::CaptureStdout();
        const bool found =
            c.lambda ? matrix->lambda(problem) != nullptr : matrix->workEquation(problem) != nullptr;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(found);
        EXPECT_EQ(printed, std::string(c.start) + address.str() + c.end);
    }
}

// Two load cases share the rows and columns of one LP; only the per-problem factor of the load
// work differs. Minimise lambda subject to c_p * z - lambda = 0 (work equation of problem p),
// z - x = 0 (shared), x >= 1: the optimum of each problem is its own factor c_p.
TEST_F(UltTest, TwoLoadCasesSolveOneSharedProgramWithTheirOwnFactors) {
    project->setLoadCaseCount(2);
    ult::LoadCase* first = project->loadCase(1);
    ult::LoadCase* second = project->loadCase(2);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->usesInitialProblem());
    EXPECT_FALSE(second->usesInitialProblem());

    ult::Matrix* matrix = &this->matrix();
    first->attachProblem(*matrix);
    second->attachProblem(*matrix);
    EXPECT_EQ(first->problem(), matrix->firstProblem());
    ASSERT_EQ(matrix->problems().size(), 2u);
    EXPECT_EQ(second->problem(), matrix->problems()[1]);

    mpl::Variable* x = matrix->addVariable(1.0, 1e30);
    mpl::Variable* z = matrix->addVariable(0.0, 1e30);
    mpl::Constraint* shared = matrix->addConstraint('E', 0.0);
    matrix->addCoefficient(z, shared, 1.0);
    matrix->addCoefficient(x, shared, -1.0);
    mpl::ProblemFactors work;
    work.add(first->problem(), 2.0);
    work.add(second->problem(), 3.0);
    for (ult::LoadCase* l : {first, second})
        matrix->addCoefficient(z, matrix->workEquation(l->problem()), 1.0, &work);

    matrix->createBackEnd(ult::Settings::optimizerBrand());
    EXPECT_EQ(matrix->brand(), mpl::BrandMosek);
    const double expected[] = {2.0, 3.0};
    int i = 0;
    for (ult::LoadCase* l : {first, second}) {
        l->makeCurrent();
        EXPECT_EQ(matrix->currentProblem(), l->problem());
        EXPECT_EQ(project->currentLoadCase(), l);
        const double objective = matrix->solve();
        ASSERT_EQ(matrix->status(), mpl::Optimal) << l->name().toStdString();
        EXPECT_NEAR(objective, expected[i], 1e-7);
        // Independent check: the values satisfy the rows and give the same objective.
        const double lambda = matrix->lambda(l->problem())->value(l->problem());
        EXPECT_NEAR(lambda, expected[i], 1e-7);
        EXPECT_NEAR(z->value(l->problem()) - x->value(l->problem()), 0.0, 1e-7);
        EXPECT_NEAR(expected[i] * z->value(l->problem()) - lambda, 0.0, 1e-7);
        EXPECT_GE(x->value(l->problem()), 1.0 - 1e-7);
        EXPECT_NEAR(l->problem()->objective(), -expected[i], 1e-7);
        EXPECT_NEAR(l->adequacyFactor(), -expected[i], 1e-7);
        ++i;
    }
}

// A problem made before the layer sees it (by the base constructor) still gets its entries, and
// a reset or a new program lapses every link an earlier holder kept.
TEST_F(UltTest, ResetAndReplacementLapseEveryEarlierLink) {
    auto matrix = std::make_unique<ult::Matrix>();
    const ult::Matrix::Link before = matrix->link();
    EXPECT_EQ(ult::Matrix::reached(before), matrix.get());
    EXPECT_EQ(ult::Matrix::reached(ult::Matrix::Link()), nullptr);
    matrix->reset();
    EXPECT_EQ(ult::Matrix::reached(before), nullptr);
    const ult::Matrix::Link afterReset = matrix->link();
    EXPECT_EQ(ult::Matrix::reached(afterReset), matrix.get());
    matrix.reset();
    EXPECT_EQ(ult::Matrix::reached(afterReset), nullptr);
    ult::Matrix next;
    EXPECT_EQ(ult::Matrix::reached(afterReset), nullptr);
    EXPECT_NE(next.lambda(next.firstProblem()), nullptr);
}

// The "no mechanism" column. Minimise lambda subject to
// 4 x = 2 (normalisation), d x + w n - lambda = 0 (work), x <= u; the column n meets the
// normalisation row with the row's mean coefficient (4) and stands at factor 1000 when it alone
// meets it (n = 0.5, so w = 2000). The optimum rests on it exactly when the layout has no
// mechanism (u = 0) or only one beyond the factor (d / 2 > 1000), and then stands at 1000.
TEST_F(UltTest, TheNoMechanismColumnCarriesOnlyALayoutWithoutAMechanismBelowItsFactor) {
    struct Case {
        double dissipation;
        double upper;
        bool rests;
        double lambda;
    };
    for (const Case& c : {Case{10.0, 1e30, false, 5.0}, Case{10.0, 0.0, true, 1000.0},
                          Case{4000.0, 1e30, true, 1000.0}, Case{1998.0, 1e30, false, 999.0}}) {
        SCOPED_TRACE(c.dissipation);
        SCOPED_TRACE(c.upper);
        auto program = std::make_unique<ult::Matrix>();
        ult::Matrix* matrix = program.get();
        mpl::Problem* problem = matrix->firstProblem();
        mpl::Variable* x = matrix->addVariable(0.0, c.upper);
        mpl::Constraint* normalisation = matrix->addConstraint('E', 2.0);
        matrix->addCoefficient(x, normalisation, 4.0);
        matrix->addCoefficient(x, matrix->workEquation(problem), c.dissipation);
        EXPECT_FALSE(matrix->restsOnNoMechanism(problem));
        matrix->addNoMechanismColumn(normalisation, 1000.0);
        ASSERT_TRUE(matrix->hasNoMechanismColumn());
        const int columns = matrix->numVariables();
        matrix->addNoMechanismColumn(normalisation, 5.0);
        EXPECT_EQ(matrix->numVariables(), columns);

        matrix->createBackEnd(ult::Settings::optimizerBrand());
        const double objective = matrix->solve();
        ASSERT_EQ(matrix->status(), mpl::Optimal);
        EXPECT_NEAR(objective, c.lambda, 1e-6 * c.lambda);
        EXPECT_EQ(matrix->restsOnNoMechanism(problem), c.rests);
        // Independent check of the values: the rows hold and lambda is the work done.
        const double lambda = matrix->lambda(problem)->value(problem);
        EXPECT_NEAR(lambda, c.lambda, 1e-6 * c.lambda);
        const double xv = x->value(problem);
        const double n = (2.0 - 4.0 * xv) / 4.0;
        EXPECT_GE(n, -1e-9);
        EXPECT_NEAR(c.dissipation * xv + 2000.0 * n, lambda, 1e-6 * c.lambda);

        // A failed solve is solved again with the normalisation row rescaled: the column's full
        // value moves with the row, and a layout resting on it must still be seen to (the value
        // taken when the column was added, 0.5, made one at 5e-8 look like no weight on it).
        matrix->changeRhs(normalisation, 2e-7);
        matrix->solve();
        ASSERT_EQ(matrix->status(), mpl::Optimal);
        EXPECT_EQ(matrix->restsOnNoMechanism(problem), c.rests);
    }
    ult::Matrix& program = matrix();
    program.addNoMechanismColumn(program.addConstraint('E', 1.0), 10.0);
    ASSERT_TRUE(program.hasNoMechanismColumn());
    program.reset();
    EXPECT_FALSE(program.hasNoMechanismColumn());
}

} // namespace
