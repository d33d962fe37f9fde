#include "ult/PassStall.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StallPass {
    double objective;
    double strengthFactor;
    bool optimal; ///< false: a pass without a checked optimum
};

// The passes of an adaptive solve, each with whether the loop stops adding members after it (a
// limit of two unmoved passes). Only passes in a row that leave the objective where it was, at one
// factor on strength and each with a checked optimum, stop it; a fall of 1e-7 relative is a move,
// a wobble of an interior point's 1e-9 is not.
TEST(PassStall, StopsOnlyAfterPassesInARowLeaveTheObjectiveWhereItWas) {
    struct Case {
        const char* name;
        std::vector<StallPass> passes;
        std::vector<bool> stops;
    };
    const Case cases[] = {
        {"a falling objective",
         {{5.0, 1, true}, {4.0, 1, true}, {3.5, 1, true}, {3.4, 1, true}},
         {false, false, false, false}},
        {"two unmoved passes",
         {{5.0, 1, true}, {4.0, 1, true}, {4.0, 1, true}, {4.0, 1, true}},
         {false, false, false, true}},
        {"an interior point's wobble",
         {{4.0, 1, true}, {4.0 + 4e-9, 1, true}, {4.0 - 2e-9, 1, true}},
         {false, false, true}},
        {"a small fall restarts the count",
         {{4.0, 1, true}, {4.0, 1, true}, {4.0 * (1 - 1e-7), 1, true}, {4.0 * (1 - 1e-7), 1, true}},
         {false, false, false, false}},
        {"a new factor on strength",
         {{1.0, 1.2, true}, {1.0, 1.2, true}, {1.0, 1.3, true}, {1.0, 1.3, true}},
         {false, false, false, false}},
        {"a pass without an optimum",
         {{4.0, 1, true}, {4.0, 1, true}, {0.0, 1, false}, {4.0, 1, true}, {4.0, 1, true}},
         {false, false, false, false, false}},
        {"a negative objective", {{-2.0, 1, true}, {-2.0, 1, true}, {-2.0, 1, true}}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ult::PassStall stall(2);
        ASSERT_EQ(c.passes.size(), c.stops.size());
        for (std::size_t k = 0; k < c.passes.size(); ++k) {
            const StallPass& pass = c.passes[k];
            bool stops = false;
            if (pass.optimal)
                stops = stall.settled(pass.objective, pass.strengthFactor);
            else
                stall.reset();
            EXPECT_EQ(stops, c.stops[k]) << "pass " << k + 1;
        }
    }
}

} // namespace
