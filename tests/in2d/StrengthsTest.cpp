/*
 * Checks how a Mohr-Coulomb material turns its properties, the partial factors of a scenario and
 * the strength factor of the solve into strengths. The fixture tests share one path: create a
 * soil, describe the scenarios in a Solve, join the two, call setupProblemFactors and then read
 * one value per scenario. A changed input shows up after the next call of setupProblemFactors, so
 * the tests join and prepare again before they read again.
 */
#include "MaterialFixture.h"

namespace {

using in2d::MaterialMohrCoulomb;
using in2dtest::MaterialTest;
using in2dtest::Solve;

TEST(StrengthScaling, FollowsTheStrengthFactorByItsScaling) {
    // Above 1 the scaling s acts on the excess of b: 2 at 0.5 gives 1 + 0.5 · 1 = 1.5. Below 1 it
    // acts on the reciprocal: 0.5 at 0.5 gives 1 / (1 + 0.5 · 1) = 1 / 1.5. A scaling of 0 leaves
    // the strength unfactored.
    struct Case {
        double b, s, expected;
    } cases[] = {{0.5, 1.0, 0.5}, {2.0, 0.5, 1.5},       {0.5, 0.0, 1.0},
                 {1.0, 0.3, 1.0}, {0.5, 0.5, 1.0 / 1.5}, {2.0, 1.0, 2.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MaterialMohrCoulomb::strengthScaling(c.b, c.s), c.expected) << c.b << " " << c.s;
}

TEST_F(MaterialTest, StrengthsPerScenarioDrainageAndFactorMode) {
    // c′ 10, φ′ 30°, cu 40, φu 5°, cu gradient 2; partial factors 1.25 (c′), 1.4 (cu), 1.2 (tan φ).
    auto* entry = soil("Clay", 10.0, 30.0);
    MaterialMohrCoulomb& m = mc(entry);
    m.setUndrainedCohesion(40.0);
    m.setUndrainedPhi(5.0);
    m.setCohesionGradient(2.0);
    const double tan30 = std::tan(M_PI / 6), tan5 = std::tan(5 * M_PI / 180);
    // Drainage 1 follows the scenario, 2 takes the undrained set and 0 the drained set, whose
    // gradient is 0. In the strength factor rows tan φ holds the factor 0.5, while the cohesion
    // stays at its built value and leaves the 0.5 to cohesionFactors.
    struct Case {
        bool longTerm;
        int drainage;
        int solveType;
        double strengthFactor;
        double cohesion, gradient, tanPhi;
    } cases[] = {
        {true, 1, 0, 1.0, 10 / 1.25, 0.0, tan30 / 1.2},
        {false, 1, 0, 1.0, 40 / 1.4, 2 / 1.4, tan5 / 1.2},
        {true, 2, 0, 1.0, 40 / 1.4, 2 / 1.4, tan5 / 1.2},
        {false, 0, 0, 1.0, 10 / 1.25, 0.0, tan30 / 1.2},
        {true, 0, 1, 0.5, 10 / 1.25, 0.0, tan30 / 1.2 * 0.5},
        {false, 2, 1, 0.5, 40 / 1.4, 2 / 1.4, tan5 / 1.2 * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "long term " << c.longTerm << " drainage " << c.drainage << " type " << c.solveType);
        Solve solve(0);
        in2d::LoadCaseStrength& lc = solve.addLoadCase(c.longTerm);
        lc.partialFactorCohesion = 1.25;
        lc.partialFactorUndrainedCohesion = 1.4;
        lc.partialFactorTanPhi = 1.2;
        solve.type = c.solveType;
        m.setDrainageBehaviour(c.drainage);
        solve.join(m).setupProblemFactors(); // first preparation at strength factor 1
        solve.factor = c.strengthFactor;
        solve.iterations = 2;
        solve.join(m).setupProblemFactors();
        EXPECT_DOUBLE_EQ(m.cohesions()[0], c.cohesion);
        EXPECT_DOUBLE_EQ(m.cohesionGradients()[0], c.gradient);
        EXPECT_DOUBLE_EQ(m.tanPhis()[0], c.tanPhi);
        // The friction coefficients follow the strength factor through the factor objects.
        EXPECT_DOUBLE_EQ(m.tanPhiFactors()->factor(solve.problem(0)), c.tanPhi);
        EXPECT_DOUBLE_EQ(m.cohesionFactors()->factor1(), c.strengthFactor);
        // Cohesion and friction are both scaled by the same factor, so their ratio stays at 0.5 /
        // 0.5 = 1.
        EXPECT_DOUBLE_EQ(m.cohesionOverFrictionFactors()->factor1(), 1.0);
    }
}

TEST_F(MaterialTest, ArtificialCohesionFloorsTheCohesionOfAStrengthFactorSolve) {
    auto* entry = soil("Sand", 0.0, 35.0);
    // Type 1 lifts the zero cohesion to 0.1 in both scenarios; type 0 must leave it at 0.
    for (int type : {0, 1}) {
        Solve solve(2);
        solve.type = type;
        solve.artificial = 0.1;
        solve.join(mc(entry)).setupProblemFactors();
        for (double c : mc(entry).cohesions())
            EXPECT_DOUBLE_EQ(c, type == 1 ? 0.1 : 0.0);
        EXPECT_TRUE(mc(entry).isFrictional());
    }
}

TEST_F(MaterialTest, ADerivedMaterialTakesItsSourceStrengthsTimesItsMultipliers) {
    auto* parent = soil("Parent", 5.0, 0.0);
    mc(parent).setUndrainedCohesion(150.0);
    // The angle is chosen for tan φ = 0.8, so the child gets 0.8 · 0.75 = 0.6. The cohesion
    // multiplier acts on both cohesions: 5 · 0.5 = 2.5 and 150 · 0.5 = 75.
    mc(parent).setDrainedPhi(std::atan(0.8) * 180 / M_PI);
    auto* child = new in2d::PhysicalDefinition(*parent);
    child->setName("Child");
    project->addDefaultPhysicalDefinition(child);
    mc(child).setCohesionMultiplier(0.5);
    mc(child).setTanPhiMultiplier(0.75);
    Solve solve(1);
    solve.join(mc(child)).setupProblemFactors();
    EXPECT_DOUBLE_EQ(mc(child).cohesions()[0], 2.5);
    EXPECT_DOUBLE_EQ(mc(child).tanPhis()[0], 0.6);
    EXPECT_DOUBLE_EQ(mc(child).cu(), 75.0);
}

TEST_F(MaterialTest, LoadCasesAddedAfterARunAreSizedAndFactoredAtTheNextBuild) {
    auto* entry = soil("Clay", 20.0, 10.0);
    MaterialMohrCoulomb& m = mc(entry);
    Solve solve(1);
    solve.join(m).setupProblemFactors();
    mpl::ProblemFactors* friction = m.tanPhiFactors();
    // The node preview builds outside a run: the log of the last run has iterations.
    solve.iterations = 5;
    solve.addLoadCase(false);
    solve.addLoadCase(true);
    solve.join(m).setupProblemFactors();
    ASSERT_EQ(m.cohesions().size(), 3u);
    EXPECT_EQ(m.tanPhiFactors(), friction) << "coefficients of the earlier program keep a live factor object";
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(m.tanPhiFactors()->factor(solve.problem(i)), std::tan(10 * M_PI / 180)) << i;
    EXPECT_DOUBLE_EQ(m.cohesions()[1], 20.0);
}

} // namespace
