// A heavy footing's convergence, drawn through the plane model's classes and solved by the normal
// solve loop. (The slopes' factor-on-strength searches are solved from their saved files with the
// product's project, in the product's tests.)

#include "SlopeModels.h"

#include <gtest/gtest.h>

namespace {

// Node targets a sanitizer build can afford; the benchmark solves the same model at Fine.
constexpr int heavyFootingCoarse = 100;
constexpr int heavyFootingMedium = 250;

template <typename Model>
planemodel::SolveResult solveModel(planemodel::Session& session, const Model& model, int nodes) {
    if (!slopemodels::build(*session.project, model))
        return {};
    return planemodel::solve(*session.project, nodes);
}

} // namespace

// A smooth rigid footing on heavy sand: N_gamma falls towards the exact 7.653 as the layout is
// refined and never lies below it.
TEST(Slope, TheHeavyFootingConvergesFromAbove) {
    const slopemodels::RigidFooting footing;
    const double exact = slopemodels::smoothNGamma(footing.phiDegrees);
    double previous = 0.0;
    for (const int nodes : {heavyFootingCoarse, heavyFootingMedium}) {
        SCOPED_TRACE(nodes);
        planemodel::Session session;
        const planemodel::SolveResult r = solveModel(session, footing, nodes);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double nGamma = footing.bearingFactor(r.factor);
        EXPECT_GE(nGamma, exact * (1.0 - 1e-3));
        if (previous > 0.0) {
            EXPECT_LT(nGamma, previous);
        }
        previous = nGamma;
    }
}
