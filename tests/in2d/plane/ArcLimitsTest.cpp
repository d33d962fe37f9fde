// The largest arc angles on each side of a chord, worked by hand. Chord A = (0, 0) → B = (2, 0)
// unless stated: its right side is below (y < 0), its left side above. A circle through A and B
// has its centre at (1, k) and radius √(1 + k²); the arc on one side subtends 2·asin(1/R) when
// the centre lies on the other side (a minor arc) and 2π minus that when it lies on the same side.
#include "in2d/ArcLimits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using in2d::ArcLimits;
using in2d::BoundarySegment;

geometry::Point at(double x, double y) { return geometry::Point(x, y, 0); }
BoundarySegment segment(double x1, double y1, double x2, double y2) { return {at(x1, y1), at(x2, y2)}; }

TEST(ArcLimitsTest, EachSideIsLimitedByTheFirstArcThatReachesABoundary) {
    const double pi = M_PI;
    const double minorHalf = 2 * std::asin(0.8); // R = 1.25: k = ∓0.75
    const auto above = [](const geometry::Point& p) { return p.y() > 0; };
    const auto below = [](const geometry::Point& p) { return p.y() < 0; };
    const auto everywhere = [](const geometry::Point&) { return true; };
    const struct {
        const char* name;
        geometry::Point a, b;
        std::vector<BoundarySegment> segments;
        ArcLimits::Inside inside;
        double left, right;
    } cases[] = {
        // Parallel at depth 1 = L/2: the half circle on the chord (centre on the chord) touches it.
        {"parallel at half the chord",
         at(0, 0),
         at(2, 0),
         {segment(-10, -1, 10, -1), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         pi},
        // Depth 0.5: (1 − k)… the touching circle has k = 0.75 above the chord, R = 1.25.
        {"nearer parallel: minor arc",
         at(0, 0),
         at(2, 0),
         {segment(-10, -0.5, 10, -0.5), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         minorHalf},
        // Depth 2: k = −0.75, the centre below the chord on the limited side.
        {"farther parallel: major arc",
         at(0, 0),
         at(2, 0),
         {segment(-10, -2, 10, -2), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         2 * pi - minorHalf},
        // The same boundary seen from the chord run backwards is on its left.
        {"reversed chord swaps the sides",
         at(2, 0),
         at(0, 0),
         {segment(-10, -2, 10, -2), segment(-10, 1, 10, 1)},
         everywhere,
         2 * pi - minorHalf,
         pi},
        // From the chord's end at right angles: the half circle is tangent to it at A.
        {"perpendicular from a shared end",
         at(0, 0),
         at(2, 0),
         {segment(0, 0, 0, -3), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         pi},
        // From A at −45°: the circle tangent there has its centre (1, 1), R = √2, on the other side.
        {"oblique from a shared end",
         at(0, 0),
         at(2, 0),
         {segment(0, 0, 3, -3), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         pi / 2},
        // x = 1 below the chord: no circle through A and B touches that line; the one through
        // the near end (1, −1) is the half circle and comes first, the one through (1, −3) later.
        {"segment clear of any touching circle",
         at(0, 0),
         at(2, 0),
         {segment(1, -1, 1, -3), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         pi},
        // x = 3 crosses the chord's line beyond B. Above, the circle k = √3, R = 2 touches it;
        // below, the arcs first reach its end (3, −1), on the circle k = −2, R = √5, before the
        // far parallel line y = −10 (k = 4.95) could stop them.
        {"segment across the chord's line beyond its end",
         at(0, 0),
         at(2, 0),
         {segment(3, -1, 3, 2), segment(-10, -10, 10, -10)},
         everywhere,
         5 * pi / 3,
         2 * pi - 2 * std::asin(1 / std::sqrt(5.0))},
        // The chord is the zone's edge: nothing may bulge out of the zone.
        {"chord along the edge",
         at(0, 0),
         at(2, 0),
         {segment(0, 0, 2, 0), segment(-10, 1, 10, 1)},
         above,
         pi,
         0.0},
        {"chord along the other edge",
         at(0, 0),
         at(2, 0),
         {segment(-10, -1, 10, -1), segment(2, 0, 0, 0)},
         below,
         0.0,
         pi},
        {"chord on part of a longer edge",
         at(0, 0),
         at(2, 0),
         {segment(-1, 0, 5, 0), segment(-10, 1, 10, 1)},
         above,
         pi,
         0.0},
        // Collinear, running away from the shared end: the two only touch at A.
        {"collinear edge beyond the chord's end",
         at(0, 0),
         at(2, 0),
         {segment(0, 0, -3, 0), segment(-10, -1, 10, -1), segment(-10, 1, 10, 1)},
         above,
         pi,
         pi},
        // A boundary that reaches the chord between its ends blocks its own side at once.
        {"boundary ending on the chord",
         at(0, 0),
         at(2, 0),
         {segment(1, 0, 1, -2), segment(-10, 1, 10, 1)},
         everywhere,
         pi,
         0.0},
        {"boundary crossing the chord",
         at(0, 0),
         at(2, 0),
         {segment(1, 1, 1, -1), segment(-10, 2, 10, 2)},
         everywhere,
         0.0,
         0.0},
        // Sides that nothing limits are not trusted.
        {"no boundary", at(0, 0), at(2, 0), {}, everywhere, 0.0, 0.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ArcLimits limits(row.a, row.b, row.inside);
        limits.limitPsiByBoundaries(row.segments);
        EXPECT_NEAR(limits.maxPsiLeft, row.left, 1e-9);
        EXPECT_NEAR(limits.maxPsiRight, row.right, 1e-9);
    }
}

TEST(ArcLimitsTest, AnUnlimitedSideIsReportedAndClosed) {
    const struct {
        std::vector<BoundarySegment> segments;
        const char* line;
    } cases[] = {
        {{segment(-10, -1, 10, -1)}, "The max PSI on left for the slip line (0,0)-(2,0) was reset to 0"},
        {{segment(-10, 1, 10, 1)}, "The max PSI on right for the slip line (0,0)-(2,0) was reset to 0"},
        {{}, "The max PSI on both sides for the slip line (0,0)-(2,0) was reset to 0"},
        {{segment(-10, 1, 10, 1), segment(-10, -1, 10, -1)}, nullptr},
    };
    for (const auto& row : cases) {
        ArcLimits limits(at(0, 0), at(2, 0), nullptr);
        limits.limitPsiByBoundaries(row.segments);
        if (row.line)
            EXPECT_EQ(limits.log, QStringList{QString::fromLatin1(row.line)});
        else
            EXPECT_TRUE(limits.log.isEmpty());
    }
}

} // namespace
