// End-to-end solves of plane footings against closed-form answers. The layout is an upper-bound
// method: an answer may lie above the exact value by the discretisation error, never below it by
// more than the solver's tolerance.

#include "PlaneModel.h"

#include <gtest/gtest.h>

namespace {

constexpr double twoPlusPi = 2.0 + M_PI;
/// How far below the exact value an answer may lie: the LP's tolerance.
constexpr double belowTolerance = 1e-4;

class FootingSolve : public ::testing::Test {
protected:
    void SetUp() override { session = std::make_unique<planemodel::Session>(); }
    void TearDown() override { session.reset(); }
    in2d::Project& project() { return *session->project; }

    std::unique_ptr<planemodel::Session> session;
};

// The first LP of the adaptive solve holds only the short members: already a mechanism of the
// footing, so an upper bound on 2 + pi, and within a tenth of it. Its load enters through the
// footing's variable load, which the adequacy factor scales.
TEST_F(FootingSolve, TheFirstPassOfTheUndrainedFootingIsAnUpperBound) {
    planemodel::buildFooting(project(), planemodel::Footing{});
    const planemodel::SolveResult r = planemodel::solveFirstPass(project(), QStringLiteral("Coarse"));
    ASSERT_TRUE(r.answered) << r.status << "\n" << session->messenger.transcript();
    EXPECT_GE(r.factor, twoPlusPi - belowTolerance);
    EXPECT_LE(r.factor, 1.1 * twoPlusPi);
    EXPECT_GT(r.nodes, 200);
}

} // namespace
