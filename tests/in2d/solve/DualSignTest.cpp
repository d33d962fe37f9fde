// The forces on the slip-lines and the violations of the candidates are read from the duals of
// the LP's rows. Were a sign wrong, the adaptive solve would misjudge which candidates are
// violated: it would stop early on a factor too high, or take in nearly every candidate. On a
// weightless soil without friction (and without seismic load or water) the terms that sign
// multiplies vanish, so the model here has both friction and weight.

#include "PlaneModel.h"

#include <gtest/gtest.h>

namespace {

/// Coarse density: the adaptive solve starts from the short members and adds violated candidates
/// until none is left. The benchmark AboveCoarseChecksBenchmark checks the same at 501 nodes,
/// where the solve makes no filter pass.
constexpr int targetNodes = 250;

/// A strip footing on a frictional (φ = 30°), heavy (γ = 18), drained soil with a little cohesion.
planemodel::Footing sand() {
    planemodel::Footing footing;
    footing.cohesion = 1.0;
    footing.phiDegrees = 30.0;
    footing.unitWeight = 18.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    return footing;
}

/// The footing solved with every candidate in the LP at once or adaptively.
planemodel::SolveResult solveFootingOnSand(bool adaptive, std::string& transcript,
                                           const planemodel::Footing& footing = sand(),
                                           int nodes = targetNodes,
                                           int rotation = in2d::Project::RotationAlongEdges) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, footing);
    session.project->setAdaptiveConnectionAdding(adaptive);
    session.project->setRotationFlag(rotation);
    session.project->setTargetNumberOfNodes(nodes);
    const planemodel::SolveResult r = planemodel::solve(*session.project);
    transcript = session.messenger.transcript();
    return r;
}

// With every candidate in the LP the first LP is the optimum of the whole layout; the adaptive
// solve, led by the duals, must reach the same optimum (its violations are accepted up to
// 1.000001, so the two agree to 1e-5) with a small share of the candidates. With the sign of the
// normal force turned, the capacities of compressed candidates come out negative and the solve
// takes in 99 % of them.
TEST(DualSign, TheAdaptiveSolveReachesTheOptimumOfTheLayoutWithEveryCandidate) {
    std::string log;
    const planemodel::SolveResult every = solveFootingOnSand(false, log);
    ASSERT_TRUE(every.answered) << log;
    EXPECT_EQ(every.status, mpl::Optimal);
    EXPECT_EQ(every.members, every.candidates) << "every candidate is a member";

    const planemodel::SolveResult adaptive = solveFootingOnSand(true, log);
    ASSERT_TRUE(adaptive.answered) << log;
    EXPECT_EQ(adaptive.status, mpl::Optimal);
    EXPECT_EQ(adaptive.nodes, every.nodes);
    EXPECT_NEAR(adaptive.factor, every.factor, 1e-5 * every.factor) << log;
    EXPECT_LT(adaptive.members, every.members / 4)
        << "the adaptive solve takes in only what the optimum needs";
}

// A wider and deeper soil at φ = 35°, at 150 nodes. "Along edges" rotates boundary slip-lines and
// those along a solid's edges; a rotating straight slip-line inside the soil would stand for a
// half-turn arc that no geometry bounds, and with every candidate in the LP such arcs of long
// slip-lines left the soil: 326 against 481.5 for the translating layout (whose every candidate and
// adaptive solves agree), while the adaptive solve, whose force check never sees those arcs,
// stayed at 481.5.
TEST(DualSign, EveryCandidateRotatesOnlyAlongEdges) {
    planemodel::Footing wide = sand();
    wide.width = 8.0;
    wide.depth = 3.0;
    wide.phiDegrees = 35.0;
    std::string log;
    const planemodel::SolveResult translating =
        solveFootingOnSand(false, log, wide, 150, in2d::Project::RotationNone);
    ASSERT_TRUE(translating.answered) << log;
    const planemodel::SolveResult every = solveFootingOnSand(false, log, wide, 150);
    ASSERT_TRUE(every.answered) << log;
    const planemodel::SolveResult adaptive = solveFootingOnSand(true, log, wide, 150);
    ASSERT_TRUE(adaptive.answered) << log;
    EXPECT_NEAR(adaptive.factor, every.factor, 1e-5 * every.factor);
    EXPECT_GT(every.factor, 0.99 * translating.factor);
}

} // namespace
