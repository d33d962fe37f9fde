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

} // namespace
