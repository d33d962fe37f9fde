#include "MaterialFixture.h"

namespace {

using in2d::MaterialMohrCoulomb;
using in2dtest::Line;
using in2dtest::MaterialTest;
using in2dtest::Solve;

/// The terms of a frictional multiplier (tan φ = a). Of a steep material (above 60 degrees) or in a
/// factor-on-strength search it is a unit of the jump it makes, at φ to its line: its shear term is
/// cos φ, its normal term sin φ and its dissipation that of a unit of shear times cos φ. Otherwise
/// it is a unit of shear: shear 1, normal tan φ, dissipation that of the unit of shear.
struct Jump {
    double shear;
    double normal;
    Jump(double a, bool units)
        : shear(units ? 1.0 / std::hypot(1.0, a) : 1.0), normal(units ? a / std::hypot(1.0, a) : a) {}
};

class TermsTest : public MaterialTest {
protected:
    /// A material prepared for the solve.
    MaterialMohrCoulomb& prepared(double c, double phi, Solve& solve) {
        auto* entry = soil(QString("Soil %1").arg(++count_), c, phi);
        solve.join(mc(entry)).setupProblemFactors();
        return mc(entry);
    }
    int count_ = 0;
};

TEST_F(TermsTest, StraightMultipliersOfCohesiveAndFrictionalSoil) {
    Solve solve(2);
    solve.cases[1].partialFactorCohesion = 2.0;
    solve.cases[1].partialFactorTanPhi = 1.25;
    for (double phi : {0.0, 30.0}) {
        SCOPED_TRACE(phi);
        MaterialMohrCoulomb& m = prepared(10.0, phi, solve);
        EXPECT_EQ(m.variableTypes(nullptr, false), phi == 0 ? 1 : 3);
        EXPECT_EQ(m.adjacentDistanceMultiplier(), phi == 0 ? 1.0 : 2.0);
        Line line(solve.lp(), 0, 0, 3, 4, m.variableTypes(nullptr, false));
        m.buildLP(&line);
        ASSERT_EQ(line.multipliers.size(), 2u);
        mpl::Variable* p1 = line.multipliers[0];
        mpl::Variable* p2 = line.multipliers[1];
        const double tan30 = std::tan(M_PI / 6);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const Jump jump(phi == 0 ? 0.0 : tan30 / (i == 0 ? 1.0 : 1.25), false);
            EXPECT_NEAR(solve.value(p1, line.constraint(in2d::Shear), i), jump.shear, 1e-12);
            EXPECT_NEAR(solve.value(p2, line.constraint(in2d::Shear), i), -jump.shear, 1e-12);
            EXPECT_NEAR(solve.value(p1, line.constraint(in2d::Normal), i), jump.normal, 1e-12);
            EXPECT_NEAR(solve.value(p2, line.constraint(in2d::Normal), i), jump.normal, 1e-12);
            const double dissipation = 10.0 / (i == 0 ? 1.0 : 2.0) * 5.0 * jump.shear;
            EXPECT_NEAR(solve.value(p1, solve.work(i), i), dissipation, 1e-12 * dissipation);
            EXPECT_NEAR(solve.value(p2, solve.work(i), i), dissipation, 1e-12 * dissipation);
        }
    }
}

TEST_F(TermsTest, UndrainedStrengthGrowsWithDepthBelowTheDatum) {
    Solve solve(0);
    solve.addLoadCase(false);
    auto* entry = soil("Clay", 20.0, 0.0);
    mc(entry).setCohesionGradient(3.0);
    mc(entry).setDatumDepthForCohesion(10.0);
    solve.join(mc(entry)).setupProblemFactors();
    Line line(solve.lp(), 0, 2, 0, 6, 1); // midpoint at y = 4: 6 below the datum
    mc(entry).buildLP(&line);
    EXPECT_DOUBLE_EQ(solve.value(line.multipliers[0], solve.work(0), 0), (20.0 + 6 * 3.0) * 4.0);
}

TEST_F(TermsTest, RotationModeTrueAddsFourArcsWithTheirFlowRule) {
    Solve solve(1);
    solve.rotation = 2;
    struct Case {
        double phi, negative, positive, theta1, theta2;
    } cases[] = {{0.0, M_PI, M_PI, 0.0, M_PI},
                 {0.0, 0.5, 0.3, -0.5, 0.3},
                 {25.0, M_PI, 0.4, 0.4 - M_PI, 0.4},
                 {25.0, 1.0, M_PI, -1.0, M_PI - 1.0},
                 {60.0, 1.0, M_PI, -1.0, M_PI - 1.0},
                 {70.0, 1.0, M_PI, -1.0, M_PI - 1.0},
                 {75.0, M_PI, 0.4, 0.4 - M_PI, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phi << " " << c.negative << " " << c.positive);
        MaterialMohrCoulomb& m = prepared(8.0, c.phi, solve);
        EXPECT_EQ(m.variableTypes(nullptr, false), 35);
        Line line(solve.lp(), 0, 0, 2, 0, 35);
        line.limits = {c.negative, c.positive};
        const std::size_t before = solve.lp().variables().size();
        m.buildLP(&line);
        const auto& all = solve.lp().variables();
        ASSERT_EQ(all.size() - before, 4u);
        const double a = std::tan(c.phi * M_PI / 180);
        const Jump jump(a, c.phi > 60.0);
        EXPECT_EQ(m.jumpUnits(), c.phi > 60.0);
        const double thetas[4] = {c.theta1, c.theta1, c.theta2, c.theta2};
        for (int k = 0; k < 4; ++k) {
            mpl::Variable* v = all[before + k];
            const double sigma = k % 2 == 0 ? 1.0 : -1.0;
            EXPECT_NEAR(solve.value(v, line.constraint(in2d::Shear), 0),
                        sigma * MaterialMohrCoulomb::arcShearFactor(a, thetas[k]) * jump.shear, 1e-12);
            EXPECT_NEAR(solve.value(v, line.constraint(in2d::Rotation), 0),
                        sigma * MaterialMohrCoulomb::arcRotationFactor(a, thetas[k]) / 2.0 * jump.shear,
                        1e-12);
            EXPECT_NEAR(solve.value(v, line.constraint(in2d::Normal), 0), jump.normal, 1e-12);
            EXPECT_NEAR(solve.value(v, solve.work(0), 0), 16.0 * jump.shear, 1e-12);
        }
        if (c.phi == 0 && c.positive == M_PI) {
            EXPECT_NEAR(solve.value(all[before + 2], line.constraint(in2d::Rotation), 0), 4 / (M_PI * 2),
                        1e-12);
            EXPECT_NEAR(solve.value(all[before + 2], line.constraint(in2d::Shear), 0), 0.0, 1e-12);
        }
    }
    MaterialMohrCoulomb& m = prepared(8.0, 0.0, solve);
    Line line(solve.lp(), 0, 0, 2, 0, 35);
    EXPECT_THROW(m.addArcMultiplier(&line, 3.2, 1.0), kfx::Exception);
    EXPECT_EQ(m.addArcMultiplier(nullptr, 1.0, 1.0), nullptr);
}

TEST_F(TermsTest, FastRotationsBendOnlyLinesShorterThanTheLimit) {
    Solve solve(1);
    solve.rotation = 3;
    MaterialMohrCoulomb& m = prepared(8.0, 0.0, solve);
    for (double length : {10.0, 50000.0}) {
        Line line(solve.lp(), 0, 0, length, 0, 35);
        const std::size_t before = solve.lp().variables().size();
        m.buildLP(&line);
        ASSERT_EQ(solve.lp().variables().size() - before, 4u);
        const double expected =
            length < 45807.53109686255 ? 4 * std::pow(std::sin(M_PI / 360), 2) / (M_PI / 180) : 0;
        EXPECT_NEAR(
            std::fabs(solve.value(solve.lp().variables()[before + 2], line.constraint(in2d::Rotation), 0)) *
                length,
            expected, 1e-12)
            << length;
    }
}

TEST_F(TermsTest, InAStrengthFactorSolveEveryCohesiveWorkTermFollowsTheFactor) {
    // Straight, curved and boundary-rotation terms alike: at factor 1 their built values, at
    // strength factor b the cohesion scaled by b (and the boundary term by b over the friction's b).
    Solve solve(1);
    solve.rotation = 2;
    solve.type = 1; // a factor-on-strength search: its multipliers are units of jump at any angle
    MaterialMohrCoulomb& m = prepared(10.0, 30.0, solve);
    EXPECT_TRUE(m.jumpUnits());
    Line solid(solve.lp(), 0, 0, 4, 0, 35);
    Line boundary(solve.lp(), 0, 0, 4, 0, 35, 2);
    m.buildLP(&solid);
    const std::size_t firstBoundary = solve.lp().variables().size();
    m.buildLP(&boundary);
    const auto& all = solve.lp().variables();
    mpl::Variable* arc = all[0];
    mpl::Variable* straight = boundary.multipliers[0];
    mpl::Variable* opening = all.back();
    const double tan30 = std::tan(M_PI / 6);
    const double cos30 = std::cos(M_PI / 6);
    EXPECT_NEAR(solve.value(arc, solve.work(0), 0), 40.0 * cos30, 1e-12);
    EXPECT_NEAR(solve.value(straight, solve.work(0), 0), 40.0 * cos30, 1e-12);
    EXPECT_NEAR(solve.value(opening, solve.work(0), 0), 10.0 / tan30 * 8.0, 1e-9);
    EXPECT_EQ(solve.value(opening, boundary.constraint(in2d::Normal), 0), 2.0);
    EXPECT_GT(all.size(), firstBoundary);

    m.setFosScalingPhi(0.0); // friction not factored: the boundary term scales with b alone
    solve.factor = 0.5;
    solve.iterations = 1;
    solve.join(m).setupProblemFactors();
    EXPECT_NEAR(solve.value(arc, solve.work(0), 0), 20.0 * cos30, 1e-12);
    EXPECT_NEAR(solve.value(straight, solve.work(0), 0), 20.0 * cos30, 1e-12);
    EXPECT_NEAR(solve.value(opening, solve.work(0), 0), 5.0 / tan30 * 8.0, 1e-9);
    EXPECT_NEAR(solve.value(arc, solid.constraint(in2d::Normal), 0), 0.5, 1e-12);

    // With the friction factored too, the jump turns with the factored angle (tan φ times 0.5 here).
    m.setFosScalingPhi(1.0);
    solve.join(m).setupProblemFactors();
    const Jump factored(tan30 * 0.5, true);
    EXPECT_NEAR(solve.value(arc, solid.constraint(in2d::Normal), 0), factored.normal, 1e-12);
    EXPECT_NEAR(solve.value(straight, solve.work(0), 0), 20.0 * factored.shear, 1e-12);
}

TEST_F(TermsTest, ABoundaryWithoutFrictionInOneProblemHasNoRotationThere) {
    Solve solve(2);
    solve.cases[1].longTerm = false;
    auto* entry = soil("Clay", 10.0, 20.0);
    mc(entry).setUndrainedPhi(0.0);
    solve.join(mc(entry)).setupProblemFactors();
    Line boundary(solve.lp(), 0, 0, 4, 0, 35, 2);
    mc(entry).buildLP(&boundary);
    mpl::Variable* b1 = solve.lp().variables()[solve.lp().variables().size() - 2];
    mpl::Variable* b2 = solve.lp().variables().back();
    for (mpl::Variable* b : {b1, b2}) {
        EXPECT_TRUE(b->isActive(solve.problem(0)));
        EXPECT_FALSE(b->isActive(solve.problem(1)));
    }
}

} // namespace

namespace {

TEST_F(TermsTest, ChangedStraightTermsDilateByTheFrictionAngle) {
    // A straight line whose normal coefficient were 1 would open at 45° while paying only c·L.
    for (const bool strength : {false, true}) {
        SCOPED_TRACE(strength);
        Solve solve(1);
        solve.type = strength ? 1 : 0;
        MaterialMohrCoulomb& m = prepared(10.0, 20.0, solve);
        Line line(solve.lp(), 0, 0, 2, 0, 3);
        m.changeLP(&line);
        ASSERT_EQ(line.multipliers.size(), 2u);
        const Jump jump(std::tan(20 * M_PI / 180), strength);
        EXPECT_NEAR(solve.value(line.multipliers[0], line.constraint(in2d::Normal), 0), jump.normal, 1e-12);
        EXPECT_NEAR(solve.value(line.multipliers[1], line.constraint(in2d::Shear), 0), -jump.shear, 1e-12);
        EXPECT_NEAR(solve.value(line.multipliers[1], solve.work(0), 0), 20.0 * jump.shear, 1e-12);
    }
}

TEST_F(TermsTest, NearNinetyDegreesEveryTermStaysOfOrderOne) {
    // Written with tan φ, a line at 89.999 degrees had a normal term of 57,296 beside a shear term
    // of 1, and the first pass of the anchor example spent minutes in the simplex. The flow rule is
    // the same: the jump leaves the line at φ and dissipates c·L per unit of shear.
    Solve solve(1);
    solve.rotation = 2;
    for (double phi : {89.0, 89.999}) {
        SCOPED_TRACE(phi);
        MaterialMohrCoulomb& m = prepared(10.0, phi, solve);
        const double a = std::tan(phi * M_PI / 180);
        Line line(solve.lp(), 0, 0, 2, 0, 35);
        const std::size_t before = solve.lp().variables().size();
        m.buildLP(&line);
        const auto& all = solve.lp().variables();
        ASSERT_EQ(all.size() - before, 4u);
        for (std::size_t k = before; k < all.size(); ++k) {
            const double shear = solve.value(all[k], line.constraint(in2d::Shear), 0);
            const double normal = solve.value(all[k], line.constraint(in2d::Normal), 0);
            const double rotation = solve.value(all[k], line.constraint(in2d::Rotation), 0);
            EXPECT_LE(std::fabs(shear), 1.0);
            EXPECT_LE(std::fabs(rotation) * 2.0, 2.0);
            EXPECT_NEAR(normal, 1.0, 1e-3);
            EXPECT_NEAR(solve.value(all[k], solve.work(0), 0), 20.0 / std::hypot(1.0, a), 1e-12);
        }
        Line straight(solve.lp(), 0, 0, 2, 0, 3);
        m.changeLP(&straight);
        ASSERT_EQ(straight.multipliers.size(), 2u);
        const double shear = solve.value(straight.multipliers[0], straight.constraint(in2d::Shear), 0);
        const double normal = solve.value(straight.multipliers[0], straight.constraint(in2d::Normal), 0);
        EXPECT_NEAR(normal / shear, a, 1e-9 * a);
        EXPECT_NEAR(std::hypot(shear, normal), 1.0, 1e-12);
        EXPECT_NEAR(solve.value(straight.multipliers[0], solve.work(0), 0) / shear, 20.0, 1e-9);
    }
}

} // namespace
