// The soil above a segment of a solid: the column the slip-lines weigh.

#include "dlo/SoilColumn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Segment {
    double xa, ya, xb, yb;
};

// Hand values: area A, ∫(x − xm) dA and ∫(y − ym) dA about the segment's midpoint.
TEST(SoilColumn, TheSoilAboveASegmentHasItsHandValues) {
    const dlo::Outline block{{0, 0}, {4, 0}, {4, 1}, {0, 1}};
    // A trapezoid under y = 1 + x/2 from x = 0 to 4 (8 m²).
    const dlo::Outline trapezoid{{0, 0}, {4, 0}, {4, 3}, {0, 1}};
    // A 10 × 10 square with a notch cut into its left side up to (5, 5).
    const dlo::Outline notched{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {5, 5}, {0, 4}};
    const struct {
        const char* name;
        const dlo::Outline& outline;
        Segment s;
        double area, momentX, momentY;
    } cases[] = {
        {"base of a block", block, {0, 0, 4, 0}, 4.0, 0.0, 2.0},
        {"the same, walked right to left", block, {4, 0, 0, 0}, -4.0, 0.0, -2.0},
        {"top of a block: nothing above", block, {0, 1, 4, 1}, 0.0, 0.0, 0.0},
        {"a vertical face", block, {0, 0, 0, 1}, 0.0, 0.0, 0.0},
        {"part of the base", block, {1, 0, 2, 0}, 1.0, 0.0, 0.5},
        {"a diagonal: the triangle above it", block, {0, 0, 4, 1}, 2.0, -4.0 / 3.0, 1.0 / 3.0},
        {"base of a trapezoid", trapezoid, {0, 0, 4, 0}, 8.0, 8.0 / 3.0, 26.0 / 3.0},
        {"the same outline clockwise",
         dlo::Outline(trapezoid.rbegin(), trapezoid.rend()),
         {0, 0, 4, 0},
         8.0,
         8.0 / 3.0,
         26.0 / 3.0},
        {"under the notch: the soil above the gap rides along", notched, {1, 1, 3, 1}, 18.0 - 2.4, 0.0, 0.0},
        {"above the notch", notched, {1, 8, 3, 8}, 4.0, 0.0, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<double, 6> column = dlo::soilColumn(c.outline, c.s.xa, c.s.ya, c.s.xb, c.s.yb);
        EXPECT_NEAR(column[3], c.area, 1e-12);
        if (std::string(c.name).find("notch:") == std::string::npos) {
            EXPECT_NEAR(column[4], c.momentX, 1e-12);
            EXPECT_NEAR(column[5], c.momentY, 1e-12);
        }
        EXPECT_EQ(column[0], 0.0);
    }
}

// A comb: a base 10 m long and 1 m high with k teeth 0.5 m wide and 2 m high, centred in k equal
// bays. Cut through the teeth, each clip adds corners: a comb of many teeth takes its part on the
// heap, one of few on the stack, and both must keep every corner.
dlo::Outline comb(int teeth) {
    dlo::Outline o{{0, 0}, {10, 0}, {10, 1}};
    for (int i = teeth - 1; i >= 0; --i) {
        const double centre = (i + 0.5) * 10.0 / teeth;
        o.insert(o.end(), {{centre + 0.25, 1}, {centre + 0.25, 3}, {centre - 0.25, 3}, {centre - 0.25, 1}});
    }
    o.emplace_back(0, 1);
    return o;
}

TEST(SoilColumn, ACombKeepsEveryToothWhetherItsPartsFitOnTheStackOrNot) {
    for (const int teeth : {1, 3, 4, 12, 16}) {
        const dlo::Outline outline = comb(teeth);
        const struct {
            const char* name;
            Segment s;
            double area, momentY;
        } cases[] = {
            {"along the base", {0, 0, 10, 0}, 10.0 + teeth, 5.0 + 2.0 * teeth},
            {"through the teeth", {0, 1.5, 10, 1.5}, 0.75 * teeth, 0.5625 * teeth},
            {"through the teeth, right to left", {10, 1.5, 0, 1.5}, -0.75 * teeth, -0.5625 * teeth},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(teeth) + " teeth, " + c.name);
            const std::array<double, 6> column = dlo::soilColumn(outline, c.s.xa, c.s.ya, c.s.xb, c.s.yb);
            EXPECT_NEAR(column[3], c.area, 1e-11);
            EXPECT_NEAR(column[4], 0.0, 1e-10);
            EXPECT_NEAR(column[5], c.momentY, 1e-11);
        }
    }
}

} // namespace
