#include "DloFixture.h"

#include "dlo/ProjectOperations.h"
#include "mpl/Coefficient.h"

#include <gtest/gtest.h>

namespace {

using dlotest::DloTest;

// The row's coefficients 2, -4 and 6 have the mean absolute value 4: the first rescaling brings
// them to 0.5, -1 and 1.5 with the right-hand side 100 and the problem scale 1 / (4 × 100); the
// second finds the mean 1, keeps them and only changes the right-hand side and the scale.
TEST_F(DloTest, TheNormalisationRowIsRescaledToAMeanOfOne) {
    mpl::Constraint* row = matrix->addConstraint('E', 1.0, 0, true);
    matrix->setNormalisationRow(row);
    std::vector<mpl::Variable*> columns;
    for (double value : {2.0, -4.0, 6.0}) {
        columns.push_back(matrix->addVariable(-1e30, 1e30, 0, true));
        matrix->addCoefficient(columns.back(), row, value);
    }
    const struct {
        int attempt;
        double rhs;
        double scale;
    } steps[] = {{0, 100.0, 0.0025}, {1, 10.0, 0.025}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.attempt);
        ASSERT_TRUE(dlo::scaleNormalisationRow(*project, step.attempt));
        EXPECT_NEAR(columns[0]->coefficient(row)->value(), 0.5, 1e-12);
        EXPECT_NEAR(columns[1]->coefficient(row)->value(), -1.0, 1e-12);
        EXPECT_NEAR(columns[2]->coefficient(row)->value(), 1.5, 1e-12);
        EXPECT_EQ(row->rhs(), step.rhs);
        EXPECT_NEAR(loadCase->problem()->scale(), step.scale, 1e-15);
        EXPECT_NEAR(matrix->normalisationCoefficient(), 0.25, 1e-15);
    }
    const double targets[] = {100.0, 10.0, 1000.0, 1.0, 0.1, 100.0};
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_EQ(dlo::normalisationTarget(attempt), targets[attempt]);
}

// A row without coefficients has no mean: the rescaling reports failure and changes nothing, so
// no scale becomes NaN.
TEST_F(DloTest, ARowWithoutCoefficientsIsNotRescaled) {
    EXPECT_FALSE(dlo::scaleNormalisationRow(*project, 0)); // no row at all
    mpl::Constraint* row = matrix->addConstraint('E', 1.0, 0, true);
    matrix->setNormalisationRow(row);
    EXPECT_FALSE(dlo::scaleNormalisationRow(*project, 0));
    EXPECT_EQ(row->rhs(), 1.0);
    EXPECT_EQ(loadCase->problem()->scale(), 1.0);
    EXPECT_EQ(matrix->normalisationCoefficient(), 1.0);
}

} // namespace
