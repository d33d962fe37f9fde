/*
 * Checks a polygon's winding sense and its containment test, which must give the same answers
 * whichever way round the corners are listed.
 */
#include "cg/PlaneFacet.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PlaneFacet, ContainsOnlyPointsStrictlyInside) {
    // An L shape, anticlockwise, and the same listed clockwise.
    const auto l = cg::PolygonFacet::fromXY({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    const auto reversed = cg::PolygonFacet::fromXY({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}});
    EXPECT_TRUE(l.isAntiClockwise());
    EXPECT_FALSE(reversed.isAntiClockwise());
    struct Case {
        double x, y, z;
        bool inside;
    };
    // (1.5, 1.5) lies in the notch, inside the bounding box but outside the L. (1.0, 0.5) is
    // inside, straight below the inner corner and in line with the edge x = 1. Points on an edge
    // or corner, or off the plane z = 0, count as outside.
    const Case cases[] = {
        {0.5, 0.5, 0, true},  {1.5, 0.5, 0, true},  {0.5, 1.5, 0, true},  {1.5, 1.5, 0, false},
        {1.0, 0.5, 0, true},  {2.0, 0.5, 0, false}, {1.0, 1.0, 0, false}, {0.0, 0.0, 0, false},
        {0.5, 0.5, 1, false}, {3.0, 3.0, 0, false},
    };
    for (const auto& c : cases) {
        const geometry::Point p(c.x, c.y, c.z);
        EXPECT_EQ(l.containsPoint(p), c.inside) << c.x << ", " << c.y << ", " << c.z;
        EXPECT_EQ(reversed.containsPoint(p), c.inside) << "clockwise: " << c.x << ", " << c.y;
    }
    // Two corners enclose nothing, so even the midpoint between them is outside.
    EXPECT_FALSE(cg::PolygonFacet::fromXY({{0, 0}, {1, 1}}).containsPoint(geometry::Point(0.5, 0.5, 0)));
}

TEST(PlaneFacet, RegressionSmallFacetAtSurveyedCoordinatesKeepsItsSense) {
    // A 1 cm triangle at x = 512345 came out clockwise: the products of raw coordinates swamped
    // its area.
    for (const auto& [x0, y0] :
         {std::pair{0.0, 0.0}, std::pair{512345.0, 0.0}, std::pair{512345.0, 6123456.0}}) {
        // At the farthest origin x0 * y0 is about 3.1e12, where doubles lie about 0.0005 apart,
        // more than twice the triangle's area (0.0001).
        EXPECT_TRUE(cg::PolygonFacet::fromXY({{x0, y0}, {x0 + 0.01, y0}, {x0, y0 + 0.01}}).isAntiClockwise())
            << x0 << ", " << y0;
        EXPECT_FALSE(cg::PolygonFacet::fromXY({{x0, y0}, {x0, y0 + 0.01}, {x0 + 0.01, y0}}).isAntiClockwise())
            << x0 << ", " << y0;
    }
}

} // namespace
