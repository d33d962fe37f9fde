/*
 * Checks the dense linear solve, the row-pointer matrix it works on, and the constrained
 * minimiser. The solve reports through its return flag and leaves its eliminated rows in a
 * caller's work table, so the tests read both. The minimiser is driven by small subclasses that
 * supply gradient, Hessian and constraints through virtual calls, with answers short enough to
 * work out by hand.
 */
#include "geometry/GeometrySolver.h"
#include "geometry/NMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using geometry::NMatrix;

struct Solved {
    bool exact;
    std::vector<double> x;
};

Solved solve2(double a00, double a01, double a10, double a11, double b0, double b1) {
    // The work table has one column more than the matrix, 2 by 3 for two unknowns, so elimination
    // can run there and leave the input alone.
    NMatrix a(2, 2), work(2, 3);
    a.row(0)[0] = a00;
    a.row(0)[1] = a01;
    a.row(1)[0] = a10;
    a.row(1)[1] = a11;
    const double b[2] = {b0, b1};
    Solved s{false, std::vector<double>(2, 0.0)};
    s.exact = geometry::solveLinearSystem(s.x.data(), work.table(), a.table(), b, 2, 1e-12);
    // The input must be left as it was.
    EXPECT_EQ(a.row(0)[0], a00);
    EXPECT_EQ(a.row(1)[1], a11);
    return s;
}

TEST(SolveLinearSystem, PivotsRowsAndKeepsTies) {
    // The equations read x1 = 2 and x0 = 3. The zero in the first diagonal place cannot serve as a
    // pivot, so the rows must be exchanged.
    const Solved swapped = solve2(0, 1, 1, 0, 2, 3);
    EXPECT_TRUE(swapped.exact);
    EXPECT_DOUBLE_EQ(swapped.x[0], 3.0);
    EXPECT_DOUBLE_EQ(swapped.x[1], 2.0);

    // Equal magnitudes in column 0: the first row stays the pivot, the answer is exact.
    const Solved tie = solve2(1, 0, -1, 1, 1, 1);
    EXPECT_TRUE(tie.exact);
    EXPECT_DOUBLE_EQ(tie.x[0], 1.0);
    EXPECT_DOUBLE_EQ(tie.x[1], 2.0);
}

TEST(SolveLinearSystem, ReportsReplacedPivotOfSingularMatrix) {
    NMatrix a(2, 2), work(2, 3);
    a.row(0)[0] = 1;
    a.row(0)[1] = 2;
    a.row(1)[0] = 2;
    a.row(1)[1] = 4;
    const double b[2] = {1, 2};
    double x[2] = {0, 0};
    // Elimination with pivot row (2, 4) leaves 2 - 0.5 * 4 = 0 as the last pivot, hence the false
    // result.
    EXPECT_FALSE(geometry::solveLinearSystem(x, work.table(), a.table(), b, 2, 1e-12));
    // The second row became the pivot row and its last pivot was replaced by 4 * 1e-12.
    EXPECT_DOUBLE_EQ(work.row(0)[0], 2.0);
    EXPECT_DOUBLE_EQ(work.row(1)[1], 4e-12);
}

TEST(SolveLinearSystem, ZeroMatrixGivesNaNReportedAsExact) {
    const Solved zero = solve2(0, 0, 0, 0, 1, 1);
    // The flag alone does not prove a usable answer: here it is true while an unknown is NaN.
    EXPECT_TRUE(zero.exact);
    EXPECT_TRUE(geometry::isNotANumber(zero.x[0]) || geometry::isNotANumber(zero.x[1]));
    EXPECT_FALSE(geometry::isNotANumber(1.0));
}

TEST(NMatrix, RowsAreContiguousAndClearable) {
    NMatrix m(3, 2);
    EXPECT_EQ(geometry::maxAbsEntry(m.table(), 3, 2), 0.0);
    m.row(2)[1] = -7;
    // Three rows of two entries in one block: row 2, column 1 is element 2 * 2 + 1 = 5.
    EXPECT_EQ(m.row(0) + 5, &m.row(2)[1]);
    EXPECT_EQ(geometry::maxAbsEntry(m.table(), 3, 2), 7.0);
    EXPECT_EQ(geometry::maxAbsEntry(m.table(), 0, 2), 0.0);
    m.clear();
    EXPECT_EQ(geometry::maxAbsEntry(m.table(), 3, 2), 0.0);
}

// Minimises (x - 3)^2 subject to x <= 1 and x >= 5 together: infeasible once x is fixed.
class InfeasibleBox : public geometry::GeometrySolver {
public:
    InfeasibleBox() : GeometrySolver(1, 2, 0) {}
    // Gradient and Hessian are both half those of the stated function, which leaves the minimiser
    // where it is.
    void gradient(double* out, const double* p) override { out[0] = p[0] - 3.0; }
    void hessian(double** rows) override { rows[0][0] = 1.0; }
    // A constraint holds when its value is at least 0; at the start 0 the second one gives -5.
    double constraint(int i, const double* p) override { return i == 0 ? 1.0 - p[0] : p[0] - 5.0; }
    void constraintGradients(double** rows) override {
        rows[0][0] = -1.0;
        rows[1][0] = 1.0;
    }
};

TEST(GeometrySolver, InfeasibleWithEveryVariableFixedIsAFailure) {
    InfeasibleBox solver;
    const double start[1] = {0.0};
    EXPECT_FALSE(solver.solve(start));
}

// Minimises (x - 2)^2 + (y - 1)^2 on the line x + y = 1 (an equality) with x >= 0.
class OnALine : public geometry::GeometrySolver {
public:
    // Two variables, two constraints, one of them an equality; the equality takes index 0, ahead
    // of the inequality.
    OnALine() : GeometrySolver(2, 2, 1) {}
    void gradient(double* out, const double* p) override {
        out[0] = p[0] - 2.0;
        out[1] = p[1] - 1.0;
    }
    void hessian(double** rows) override {
        // Only nonzero entries are written, so the rows have to arrive zeroed.
        rows[0][0] = 1.0;
        rows[1][1] = 1.0;
    }
    double constraint(int i, const double* p) override { return i == 0 ? p[0] + p[1] - 1.0 : p[0]; }
    void constraintGradients(double** rows) override {
        rows[0][0] = 1.0;
        rows[0][1] = 1.0;
        rows[1][0] = 1.0;
    }
};

TEST(GeometrySolver, HoldsEqualityConstraints) {
    OnALine solver;
    const double start[2] = {0.0, 0.0};
    ASSERT_TRUE(solver.solve(start));
    // The free minimum (2, 1) has a coordinate sum of 3; the nearest point of the line is 1 less
    // in both coordinates, (1, 0), where x >= 0 holds with room to spare.
    EXPECT_NEAR(solver.solution()[0], 1.0, 1e-12);
    EXPECT_NEAR(solver.solution()[1], 0.0, 1e-12);
}

} // namespace
