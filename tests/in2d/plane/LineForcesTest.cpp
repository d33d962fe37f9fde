// Forces on a candidate slip-line from given duals and dead loads, against hand values. The
// segment runs from (0,0) to (3,4): L = 5, c = 0.6, s = 0.8.
#include "in2d/LineForces.h"

#include <gtest/gtest.h>

namespace {

in2d::LineForceInput segment() {
    in2d::LineForceInput in;
    in.length = 5.0;
    in.c = 0.6;
    in.s = 0.8;
    in.rotationAllowed = true;
    return in;
}

/// γ = 20, column area 2, first moments 0.5 and 0.25, R = 1.35, rotations active (J = 125/12).
in2d::LineForceInput weighted() {
    in2d::LineForceInput in = segment();
    in.unitWeight = 20.0;
    in.columnArea = 2.0;
    in.columnMomentX = 0.5;
    in.columnMomentY = 0.25;
    in.selfWeightFactor = 1.35;
    in.rotationsActive = true;
    return in;
}

struct Forces {
    double shear = 0, normal = 0, moment = 0;
};
Forces forces(const in2d::LineForceInput& in) {
    Forces f;
    in2d::lineForces(in, f.shear, f.normal, f.moment);
    return f;
}

TEST(LineForcesTest, DualsOnly) {
    // Start (10, −5, 2), end (4, 3, −1): differences (6, −8), sums (14, −2).
    in2d::LineForceInput in = segment();
    in.start = {10.0, -5.0, 2.0};
    in.end = {4.0, 3.0, -1.0};
    Forces f = forces(in);
    EXPECT_DOUBLE_EQ(f.shear, 0.6 * 6 + 0.8 * -8);               // −2.8
    EXPECT_DOUBLE_EQ(f.normal, 0.8 * 6 - 0.6 * -8);              // 9.6
    EXPECT_DOUBLE_EQ(f.moment, 2.5 * (0.8 * 14 - 0.6 * -2) + 3); // 34
    in.rotationAllowed = false;
    EXPECT_EQ(forces(in).moment, 0.0);

    // Reversed, without dead loads: shear and normal stay, the moment changes sign.
    in2d::LineForceInput back = in;
    back.rotationAllowed = true;
    std::swap(back.start, back.end);
    back.c = -0.6;
    back.s = -0.8;
    Forces r = forces(back);
    EXPECT_NEAR(r.shear, -2.8, 1e-12);
    EXPECT_NEAR(r.normal, 9.6, 1e-12);
    EXPECT_NEAR(r.moment, -34.0, 1e-12);
}

TEST(LineForcesTest, SelfWeightAndSeismicAccelerations) {
    // Wv = −A·γ·R = −54; X = −γ·R·(Sx + J·s) = −27·(0.5 + 25/3) = −238.5.
    const struct {
        const char* name;
        double kh, kv;
        bool ah, av, aw;
        double lambda;
        double shear, normal, moment;
    } cases[] = {
        {"weight", 0, 0, false, false, false, 1.5, 43.2, -32.4, 238.5},
        // kh 0.1: normal −kh·Wv·s = +4.32, shear −kh·Wv·c = +3.24, moment −γR(Sy − J·c)kh = +16.2
        {"horizontal", 0.1, 0, false, false, false, 1.5, 46.44, -28.08, 254.7},
        // kv 0.2 × λ 1.5: normal +kv·Wv·c = −9.72, shear −kv·Wv·s = +12.96, moment −kv·X = +71.55
        {"vertical scaled", 0.1, 0.2, false, true, false, 1.5, 59.4, -37.8, 326.25},
        // the horizontal term scaled by λ = 0 disappears
        {"horizontal at zero", 0.1, 0, true, false, false, 0.0, 43.2, -32.4, 238.5},
        // weight scaled by the adequacy factor: P = λ = 2
        {"weight scaled", 0, 0, false, false, true, 2.0, 86.4, -64.8, 477.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        in2d::LineForceInput in = weighted();
        in.seismicHorizontal = row.kh;
        in.seismicVertical = row.kv;
        in.seismicHorizontalAdequacy = row.ah;
        in.seismicVerticalAdequacy = row.av;
        in.weightAdequacy = row.aw;
        in.adequacy = row.lambda;
        Forces f = forces(in);
        EXPECT_NEAR(f.shear, row.shear, 1e-9);
        EXPECT_NEAR(f.normal, row.normal, 1e-9);
        EXPECT_NEAR(f.moment, row.moment, 1e-9);
    }
}

TEST(LineForcesTest, NoColumnOutsideSolids) {
    in2d::LineForceInput in = weighted();
    in.zoneDimension = 2; // boundary: no soil column, but the segment's own lever with rotations
    in.rotationsActive = false;
    Forces f = forces(in);
    EXPECT_EQ(f.shear, 0.0);
    EXPECT_EQ(f.normal, 0.0);
    EXPECT_EQ(f.moment, 0.0);
}

TEST(LineForcesTest, PoreWaterEntersTheNormalForceByZoneAndPurpose) {
    // U = 7, P = 1, kv = 0.2: (kv + P)·U = 8.4.
    const struct {
        int dimension;
        bool materialCheck;
        double normal;
    } cases[] = {{3, true, 8.4}, {3, false, 0.0}, {2, false, -8.4}, {2, true, 0.0}, {1, false, 0.0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.dimension << row.materialCheck);
        in2d::LineForceInput in = segment();
        in.zoneDimension = row.dimension;
        in.seismicVertical = 0.2;
        in.hasPoreWater = true;
        in.poreForce = 7.0;
        in.materialCheck = row.materialCheck;
        EXPECT_NEAR(forces(in).normal, row.normal, 1e-12);
    }
}

} // namespace
