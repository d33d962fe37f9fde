/*
 * Checks the geometry calculations against values that can be worked out by hand: quadratic roots,
 * linear distributions, loops and orderings of points, bisection, and circles through points or
 * touching lines. Results come back through reference arguments, while the return value tells
 * whether, or how many of, them hold an answer. Several tests therefore preset the outputs, to see
 * what a call writes when it finds nothing.
 */
#include "geometry/Calculations.h"
#include "geometry/Matrix.h"
#include "kfxcore/Compare.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace calc = geometry::Calculations;
using geometry::Point;

namespace {

// The code decides how the four outputs read. Code 2 gives two real roots in ascending order, a
// double root being given twice, and code 1 a single root in r1. Code 4 gives a complex pair as
// real part, negative and positive imaginary part: 1, 2, 5 yields -1, -2, 2. There r4 is 16, the
// size of 4 - 20, but it is 0 in the complex cases with b = 0. Code 0 means all coefficients are
// zero, and -1 that there is no solution.
TEST(Calculations, QuadraticSolverCodes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double a, b, c;
        int code;
        double r1, r2, r3, r4;
    } cases[] = {
        {1, -3, 2, 2, 1, 2, 0, 0}, {1, 2, 1, 2, -1, -1, 0, 0},  {0, 2, -4, 1, 2, 0, 0, 0},
        {1, 0, 1, 4, 0, -1, 1, 0}, {1, 2, 5, 4, -1, -2, 2, 16}, {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 3, -1, 0, 0, 0, 0}, {2, 0, 0, 1, 0, 0, 0, 0},    {2, -4, 0, 2, 0, 2, 0, 0},
        {2, 4, 0, 2, -2, 0, 0, 0}, {1, 0, -4, 2, -2, 2, 0, 0},  {-1, 0, -4, 4, 0, -2, 2, 0},
        {0, 3, 0, 1, 0, 0, 0, 0},  {nan, 1, 1, -1, 0, 0, 0, 0}, {1e-3, 1e3, 1, 2, -1e6 + 1e-3, -1e-3, 0, 0},
    };
    std::string out;
    for (const auto& c : cases) {
        // The preset 9 is no expected result, so an output left unwritten shows up, also for codes
        // 0 and -1, where all four must become 0.
        double r1 = 9, r2 = 9, r3 = 9, r4 = 9;
        testing::internal::CaptureStdout();
        const int code = calc::solveQuadraticEquation(c.a, c.b, c.c, r1, r2, r3, r4);
        // The text is gathered over all cases, because the messages looked for below come from
        // different ones.
        out += testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << c.a << " " << c.b << " " << c.c;
        // The tolerance is relative for large roots and absolute below 1: a root near -1e6 may be
        // off by about 1e-3.
        EXPECT_NEAR(r1, c.r1, 1e-9 * std::max(1.0, std::fabs(c.r1)));
        EXPECT_NEAR(r2, c.r2, 1e-9 * std::max(1.0, std::fabs(c.r2)));
        EXPECT_EQ(r3, c.r3);
        EXPECT_EQ(r4, c.r4);
    }
    EXPECT_THAT(
        out, testing::HasSubstr("kfx::Error: solveQuadraticEquation: Solution undefined: all parameters "
                                "zero. in function geometry::Calculations::solveQuadraticEquation in line "));
    EXPECT_THAT(out, testing::HasSubstr("Cannot solve this: a = 0, b = 0, c ( = 3) != 0"));
    EXPECT_THAT(out, testing::HasSubstr("Failed to solve quadratic equation."));
}

TEST(Calculations, SmallRootIsFreeOfCancellation) {
    // x² − 1e8 x + 1 = 0: the small root 1e-8 is lost by the textbook formula.
    double r1, r2, r3, r4;
    ASSERT_EQ(calc::solveQuadraticEquation(1, -1e8, 1, r1, r2, r3, r4), 2);
    // The roots multiply to c / a = 1, so the small one is 1 / 1e8. Subtracting two numbers near
    // 1e8 leaves errors of about 1e-8, as large as the root itself; the tolerance asks for 14
    // correct digits.
    EXPECT_NEAR(r1, 1e-8, 1e-22);
    EXPECT_NEAR(r2, 1e8, 1e-6);
}

TEST(Calculations, LinearDistributions) {
    EXPECT_DOUBLE_EQ(calc::linearResultant(2, 1, 2), 4);
    EXPECT_DOUBLE_EQ(calc::linearMoment(0, 2, 1, 2), 14.0 / 3);
    EXPECT_DOUBLE_EQ(calc::linearBaseMoment(123, 2, 1, 2), 13.0 / 3);
    // A balance is what remains of the first argument after the distribution's share: 5 less the
    // resultant 4 of the same 2, 1, 2. The moment balances take off a further term.
    EXPECT_DOUBLE_EQ(calc::resultantBalance(5, 2, 1, 2), 1);
    EXPECT_DOUBLE_EQ(calc::momentBalance(10, 0, 2, 1, 2, 1), 10 - 14.0 / 3 - 1);
    EXPECT_DOUBLE_EQ(calc::baseMomentBalance(10, 0, 2, 1, 2, 1), 10 - 13.0 / 3 - 2);
    EXPECT_DOUBLE_EQ(calc::linearCombination(1, 2, 3, 4, 5), 11);
}

TEST(Calculations, TurningAnglesAndLoops) {
    // Going up and then right is a clockwise turn, and it counts as positive.
    EXPECT_NEAR(calc::turnAngle(Point(0, 0, 0), Point(0, 1, 0), Point(1, 1, 0)), std::numbers::pi / 2, 1e-15);
    std::vector<Point> cw{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    EXPECT_TRUE(calc::isClockwiseLoop(cw));
    std::vector<Point> ccw(cw.rbegin(), cw.rend());
    EXPECT_FALSE(calc::isClockwiseLoop(ccw));
}

TEST(Calculations, SortPointsKeepsEveryPoint) {
    std::vector<Point> points{{10, 1, 0}, {20, 3, 0}, {30, 2, 0}, {40, 3, 0}};
    // Key 2 sorts by y here and false means descending: 3, 3, 2, 1. The two points with y = 3 show
    // that the sort is stable.
    calc::sortPoints(points, 2, false);
    std::vector<double> xs;
    for (const auto& p : points)
        xs.push_back(p.x());
    EXPECT_THAT(xs, testing::ElementsAre(20, 40, 30, 10)) << "equal keys keep their order";
    calc::sortPoints(points, 0, true);
    EXPECT_EQ(points.front().x(), 10);
}

TEST(Calculations, SameCycle) {
    const Point A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0);
    const std::vector<const Point*> abcd{&A, &B, &C, &D};
    // The starting point and the direction of travel do not matter, only who neighbours whom. A,
    // C, B, D has the same points but joins A to C, a diagonal of the square.
    EXPECT_TRUE(calc::sameCycle(abcd, {&C, &D, &A, &B}));
    EXPECT_TRUE(calc::sameCycle(abcd, {&C, &B, &A, &D}));
    EXPECT_FALSE(calc::sameCycle(abcd, {&A, &C, &B, &D}));
    EXPECT_FALSE(calc::sameCycle(abcd, {&A, &B, &C}));
}

TEST(Calculations, NormalFormExprelAndBisection) {
    double nx, ny, c;
    // The line y = 1 satisfies nx * x + ny * y = c with normal (0, -1) and c = -1; the normal
    // points to the right of the direction from first to second point.
    EXPECT_TRUE(calc::lineNormalForm(0, 1, 2, 1, nx, ny, c));
    EXPECT_DOUBLE_EQ(nx, 0);
    EXPECT_DOUBLE_EQ(ny, -1);
    EXPECT_DOUBLE_EQ(c, -1);
    EXPECT_FALSE(calc::lineNormalForm(1, 1, 1, 1, nx, ny, c));
    EXPECT_EQ(nx, 0.0);

    // Both functions divide by a power of their argument, so 0 needs the limits: 1 for (e^x - 1) /
    // x and -1/2 for (e^x (1 - x) - 1) / x².
    EXPECT_EQ(calc::exprel(0), 1.0);
    EXPECT_EQ(calc::exprel2(0), -0.5);
    EXPECT_NEAR(calc::exprel(1), std::exp(1.0) - 1, 1e-15);
    // The expected value is itself a difference of nearly equal numbers, hence the wider
    // tolerance.
    EXPECT_NEAR(calc::exprel2(1e-3), (std::exp(1e-3) * (1 - 1e-3) - 1) / 1e-6, 1e-6);

    const auto f = [](double x, double, double, double) { return x - 0.3; };
    double root = -1;
    EXPECT_TRUE(calc::bisectRoot(0, 1, 1e-9, f, root, 0, 0, 0));
    // The result is the lower end of the final bracket, so it never passes the root. Thirty
    // halvings of a unit interval reach 9.3e-10, below the requested 1e-9.
    EXPECT_LE(root, 0.3);
    EXPECT_GT(root, 0.3 - 1e-9);
    // From 0.5 to 1 the function runs from 0.2 to 0.7 without a change of sign, so there is
    // nothing to bracket and the root is reset to 0.
    EXPECT_FALSE(calc::bisectRoot(0.5, 1, 1e-9, f, root, 0, 0, 0));
    EXPECT_EQ(root, 0.0);
    EXPECT_FALSE(calc::bisectRoot(0, 1, 1e-30, f, root, 0, 0, 0)) << "40 halvings cannot reach 1e-30";
}

TEST(Circles, CircleThroughThreePoints) {
    Point centre;
    ASSERT_TRUE(calc::circleCentre(Point(1, 0, 0), Point(-1, 0, 0), Point(0, 1, 0), centre));
    EXPECT_NEAR(centre.x(), 0, 1e-12);
    EXPECT_NEAR(centre.y(), 0, 1e-12);
    ASSERT_TRUE(calc::circleCentre(Point(3, 2, 0), Point(1, 4, 0), Point(-1, 2, 0), centre));
    EXPECT_NEAR(centre.x(), 1, 1e-12);
    EXPECT_NEAR(centre.y(), 2, 1e-12);
    EXPECT_FALSE(calc::circleCentre(Point(0, 0, 0), Point(1, 1, 0), Point(2, 2, 0), centre));
}

TEST(Circles, TangentCircleCentreAndFoot) {
    Point centre;
    // The centre lies on the normal at the touching point, at (0, h). Equal distances give h² = 4
    // + (2 - h)², so h = 2. A second point on the tangent itself, as below, admits no such circle.
    ASSERT_TRUE(calc::tangentCircleCentre(Point(0, 0, 0), geometry::Vector(1, 0, 0), Point(2, 2, 0), centre));
    EXPECT_NEAR(centre.x(), 0, 1e-12);
    EXPECT_NEAR(centre.y(), 2, 1e-12);
    EXPECT_FALSE(
        calc::tangentCircleCentre(Point(0, 0, 0), geometry::Vector(1, 0, 0), Point(2, 0, 0), centre));

    Point foot;
    calc::footOnLine(Point(0, 0, 0), Point(10, 0, 0), Point(3, 4, 0), foot);
    EXPECT_NEAR(foot.x(), 3, 1e-12);
    calc::footOnLine(Point(0, 0, 0), Point(10, 0, 0), Point(0, 4, 0), foot);
    // The foot would be the line's first point, and it comes back undefined; test isDefined()
    // before using a foot.
    EXPECT_FALSE(foot.isDefined());
}

// Checks that both nodes and the touching point are equally far from the centre. That alone does
// not prove tangency.
void expectTouching(const Point& c, const Point& t, const Point& p0, const Point& p1) {
    const double r = c.distance(p0);
    EXPECT_NEAR(c.distance(p1), r, 1e-9);
    EXPECT_NEAR(c.distance(t), r, 1e-9);
}

TEST(Circles, TangentCirclesCases) {
    Point c1, t1, c2, t2;
    const Point a(-5, 0, 0), b(5, 0, 0);
    // Horizontal chord over a horizontal segment: one circle.
    ASSERT_EQ(calc::tangentCircles(Point(0, 1, 0), Point(2, 1, 0), a, b, c1, t1, c2, t2), 1);
    EXPECT_NEAR(c1.x(), 1, 1e-12);
    EXPECT_NEAR(c1.y(), 1, 1e-12);
    EXPECT_NEAR(t1.x(), 1, 1e-12);
    EXPECT_NEAR(t1.y(), 0, 1e-12);
    // A node on the boundary: the circle touches there.
    ASSERT_EQ(calc::tangentCircles(Point(1, 0, 0), Point(3, 2, 0), a, b, c1, t1, c2, t2), 1);
    EXPECT_NEAR(t1.x(), 1, 0);
    // The centre stands above the node, at (1, r); r² = 4 + (2 - r)² gives r = 2.
    expectTouching(c1, t1, Point(1, 0, 0), Point(3, 2, 0));
    // A chord much longer than the segment: through the segment's middle.
    ASSERT_EQ(calc::tangentCircles(Point(-1e4, 5, 0), Point(1e4, 7, 0), Point(0, 0, 0), Point(1, 0, 0), c1,
                                   t1, c2, t2),
              1);
    EXPECT_NEAR(t1.x(), 0.5, 0);
    expectTouching(c1, t1, Point(-1e4, 5, 0), Point(1e4, 7, 0));
    // A general chord: two circles, both touching the line.
    ASSERT_EQ(calc::tangentCircles(Point(0, 1, 0), Point(3, 2, 0), a, b, c1, t1, c2, t2), 2);
    expectTouching(c1, t1, Point(0, 1, 0), Point(3, 2, 0));
    expectTouching(c2, t2, Point(0, 1, 0), Point(3, 2, 0));
    // Tangency to y = 0: the radius equals the centre's height, so the circle reaches the line
    // without crossing it.
    EXPECT_NEAR(c1.y(), c1.distance(t1), 1e-9);
}

TEST(Circles, RegressionVerticalChordGivesTwoCircles) {
    // Through (0, 1) and (0, 3) touching y = 0: centres (±√3, 2). Both centres have the same
    // height, which must not merge them into one circle.
    Point c1, t1, c2, t2;
    ASSERT_EQ(calc::tangentCircles(Point(0, 1, 0), Point(0, 3, 0), Point(-10, 0, 0), Point(10, 0, 0), c1, t1,
                                   c2, t2),
              2);
    // Which of the two circles comes first is left open; only their mirror symmetry is required.
    EXPECT_NEAR(std::fabs(c1.x()), std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(c1.x(), -c2.x(), 1e-9);
    EXPECT_NEAR(c1.y(), 2, 1e-9);
    expectTouching(c1, t1, Point(0, 1, 0), Point(0, 3, 0));
    expectTouching(c2, t2, Point(0, 1, 0), Point(0, 3, 0));
}

TEST(Circles, RegressionDegenerateNodesAndSegmentGiveNoCircle) {
    // Coinciding nodes over a zero-length segment make the quadratic vanish (A = B = 0).
    Point c1(7, 7, 0), t1, c2, t2;
    EXPECT_EQ(
        calc::tangentCircles(Point(0, 1, 0), Point(0, 1, 0), Point(5, 0, 0), Point(5, 0, 0), c1, t1, c2, t2),
        0);
    // A count of 0 leaves the outputs as they were, so the preset 7 survives and must not be taken
    // for a centre.
    EXPECT_EQ(c1.x(), 7.0);
}

TEST(Circles, TangentCirclesOnSegment) {
    Point c1, t1, c2, t2;
    // The two circles touch y = 0 near x = ±√3 · ... outside a short segment far to the right.
    const Point p0(0, 1, 0), p1(0, 3, 0);
    // The segment stands for its whole line here: both circles count although they touch near x =
    // ±1.73, far from 40 to 41. The on-segment variant below drops them.
    EXPECT_EQ(calc::tangentCircles(p0, p1, Point(40, 0, 0), Point(41, 0, 0), c1, t1, c2, t2), 2);
    EXPECT_EQ(calc::tangentCirclesOnSegment(p0, p1, Point(40, 0, 0), Point(41, 0, 0), c1, t1, c2, t2), 0);
    // Only the left circle touches a segment on the negative side: it comes first.
    ASSERT_EQ(calc::tangentCirclesOnSegment(p0, p1, Point(-10, 0, 0), Point(-1, 0, 0), c1, t1, c2, t2), 1);
    // Of the touching points ±1.73 only -1.73 lies between -10 and -1, and its circle is moved
    // into the first pair of outputs whichever place it had before.
    EXPECT_NEAR(t1.x(), -std::sqrt(3.0), 1e-9);
    ASSERT_EQ(calc::tangentCirclesOnSegment(p0, p1, Point(-10, 0, 0), Point(10, 0, 0), c1, t1, c2, t2), 2);
}

} // namespace
