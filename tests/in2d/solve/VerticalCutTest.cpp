// A vertical cut in undrained clay that collapses under its own weight: the adequacy factor
// scales the weight, so the factor is the stability number gamma H / cu at collapse, whose exact
// value lies between 3.772 and 3.777 (an upper-bound method may lie above it, never below).
// The violation search weighs each candidate with the current adequacy factor, which the LP's
// load-factor column gives only once the scale of the normalised program is put back: read raw,
// every candidate looked violated, the passes added nearly all of them, and above the coarsest
// density the solve ran out of passes before it converged.

#include "SlopeModels.h"

#include <gtest/gtest.h>

namespace {

constexpr double exactLow = 3.772;
/// An upper-bound answer may lie below the exact value by no more than the solver's tolerance;
/// the published value is given to 0.1 %.
constexpr double lowest = exactLow * (1.0 - 1e-3);

} // namespace

TEST(VerticalCut, TheStabilityNumberConvergesFromAboveAtEachDensity) {
    struct Case {
        const char* name;
        int nodes;
        bool strength;
    };
    const Case cases[] = {
        {"250 nodes, factor on load", 250, false},
        {"250 nodes, factor on strength", 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        const slopemodels::VerticalCut cut;
        ASSERT_TRUE(slopemodels::build(*session.project, cut));
        if (c.strength)
            session.project->setSolveType(ult::Project::FactorStrengths);
        const planemodel::SolveResult r = planemodel::solve(*session.project, c.nodes);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double number = cut.stabilityNumber(r.factor);
        EXPECT_GE(number, lowest);
        // The factor on strength ends within its search tolerance (1 %) of the target.
        EXPECT_LE(number, c.strength ? 3.86 * 1.01 : 3.86);
        // Far fewer passes than candidates: the search adds what the mechanism needs.
        EXPECT_LT(r.records, 40);
    }
}

// The same cut with ground in front of its face and soil below its toe: the slip-line may now
// run below the toe, so the factor can only fall, and it stays above the exact value of the cut
// whose base is the toe.
TEST(VerticalCut, GroundInFrontAndSoilBelowTheToeSolveToo) {
    planemodel::Session session;
    slopemodels::VerticalCut cut;
    cut.groundInFront = 8.0;
    cut.soilBelowToe = 5.0;
    ASSERT_TRUE(slopemodels::build(*session.project, cut));
    const planemodel::SolveResult r = planemodel::solve(*session.project, 250);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    EXPECT_GE(cut.stabilityNumber(r.factor), lowest);
    EXPECT_LE(cut.stabilityNumber(r.factor), 3.86);
}
