#include "geometry/Point.h"
#include "geometry/Triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using geometry::Point;

TEST(Orientation, RegressionSmallPolygonFarFromTheOriginKeepsItsSense) {
    // A 1 cm triangle at surveyed coordinates: summed on the raw coordinates the rounding of the
    // products (about 512345 * 6e6) swamped its area and it came out clockwise.
    struct Case {
        double x0, y0, size;
    };
    const Case cases[] = {{0, 0, 1}, {512345, 0, 0.01}, {512345, 6123456, 0.01}, {-3e6, 5e6, 1e-3}};
    for (const Case& c : cases) {
        Point a(c.x0, c.y0, 0), b(c.x0 + c.size, c.y0, 0), d(c.x0, c.y0 + c.size, 0);
        const std::vector<Point*> anticlockwise = {&a, &b, &d}, clockwise = {&a, &d, &b};
        EXPECT_TRUE(geometry::isAntiClockwise(anticlockwise)) << c.x0 << ", " << c.y0;
        EXPECT_FALSE(geometry::isAntiClockwise(clockwise)) << c.x0 << ", " << c.y0;
        std::vector<Point*> made = anticlockwise;
        geometry::makeClockwise(made);
        EXPECT_EQ(made[0], &d) << c.x0 << ", " << c.y0;
    }
}

TEST(Triangle, RegressionNeedleTriangleAreaIsExact) {
    // Heron's formula lost digits on a needle: 2e-5 relative error for this one. Its area is
    // half the base times the height, both exact in binary.
    struct Case {
        Point a, b, c;
        double area;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1000, 0, 0}, {500, 0.0009765625, 0}, 0.48828125},
        {{0, 0, 0}, {1, 0, 0}, {1024, 0.0001220703125, 0}, 0.00006103515625},
        {{512345, 6123456, 7}, {512345 + 256, 6123456, 7}, {512345 + 3, 6123456 + 0.0078125, 7}, 1.0},
        {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, 6.0},
        {{0, 0, 0}, {0, 0, 2}, {0, 3, 0}, 3.0},
    };
    for (const Case& c : cases) {
        Point a = c.a, b = c.b, d = c.c;
        EXPECT_NEAR(geometry::Triangle(&a, &b, &d).area(), c.area, 1e-12 * c.area) << c.area;
        EXPECT_NEAR(geometry::Triangle(&d, &a, &b).area(), c.area, 1e-12 * c.area) << c.area;
    }
}

} // namespace
