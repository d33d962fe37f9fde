#include "geometry/ProximityLineSegLineSeg.h"
#include "geometry/StraightLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using geometry::Point;
using Real = long double;

struct P3 {
    Real x, y, z;
};
P3 operator-(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(const P3& a, Real f) { return {a.x * f, a.y * f, a.z * f}; }
Real dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Real norm(const P3& a) { return std::sqrt(dot(a, a)); }

/// The distance from p to the closed segment a b.
Real pointToSegment(const P3& p, const P3& a, const P3& b) {
    const P3 d = b - a;
    const Real dd = dot(d, d);
    const Real t = dd > 0 ? std::clamp(dot(p - a, d) / dd, Real(0), Real(1)) : Real(0);
    return norm(p - (a + d * t));
}

/// The distance between two closed segments, directly: the nearest points are either the
/// interior pair of the infinite lines (when it falls within both segments) or involve an end.
Real segmentDistance(const P3& a1, const P3& a2, const P3& b1, const P3& b2) {
    Real best = std::min({pointToSegment(a1, b1, b2), pointToSegment(a2, b1, b2), pointToSegment(b1, a1, a2),
                          pointToSegment(b2, a1, a2)});
    const P3 u = a2 - a1, v = b2 - b1, w = a1 - b1;
    const Real a = dot(u, u), b = dot(u, v), c = dot(v, v), d = dot(u, w), e = dot(v, w);
    const Real den = a * c - b * b;
    if (den > 1e-18L * a * c) {
        const Real s = (b * e - c * d) / den, t = (a * e - b * d) / den;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1)
            best = std::min(best, norm((a1 + u * s) - (b1 + v * t)));
    }
    return best;
}

Point toPoint(const P3& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

struct Shape {
    const char* name;
    P3 a1, a2, b1, b2;
};

// Pairs of segments of length about 1, scaled by the table's lengths below.
const Shape shapes[] = {
    {"skew crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}},
    {"beyond the first end", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, -1, 0}},
    {"corner to corner", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 3, 0}},
    {"corner to corner, a thousandth apart", {0, 0, 0}, {1, 0, 0}, {1.001, 0.001, 0}, {1.001, 1.001, 0}},
    {"end on the other's interior", {0, 0, 0}, {1, 0, 0}, {0.5, 0.002, 0}, {0.5, 1, 0}},
    {"nearly parallel", {0, 0, 0}, {1, 0, 0}, {0.3, 0.01, 0}, {1.3, 0.0101, 0}},
    {"collinear apart", {0, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, {2.5, 0, 0}},
    {"skew, nearest in both interiors", {0, 0, 0}, {1, 1, 0}, {0, 1, 0.3}, {1, 0, 0.3}},
};

TEST(ProximityLineSegLineSeg, RegressionDistanceHoldsFromATenthOfAMillimetreToTenKilometres) {
    // The pivot floor was tied to the largest matrix entry and the multiplier tolerance was
    // absolute: segments 1000 long failed, and below 1e-3 the answers were off by up to 14%.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Shape> all(std::begin(shapes), std::end(shapes));
    for (int i = 0; i < 12; ++i) {
        auto p = [&] { return P3{unit(random), unit(random), 0.3L * unit(random)}; };
        all.push_back({"random", p(), p(), p(), p()});
    }
    for (const double length : {1e-4, 1e-3, 1e-2, 1e-1, 1.0, 1e1, 1e2, 1e3, 1e4}) {
        for (const Shape& s : all) {
            SCOPED_TRACE(std::string(s.name) + " at length " + std::to_string(length));
            const P3 a1 = s.a1 * length, a2 = s.a2 * length, b1 = s.b1 * length, b2 = s.b2 * length;
            const geometry::StraightLine a(toPoint(a1), toPoint(a2)), b(toPoint(b1), toPoint(b2));
            geometry::ProximityLineSegLineSeg solver;
            ASSERT_TRUE(solver.solve(a, b));
            const double expected = static_cast<double>(segmentDistance(a1, a2, b1, b2));
            EXPECT_NEAR(solver.distance(), expected, 1e-9 * (length + expected));
            for (int k = 0; k < 2; ++k) {
                EXPECT_GE(solver.solution()[k], -1e-9);
                EXPECT_LE(solver.solution()[k], 1.0 + 1e-9);
            }
        }
    }
}

TEST(ProximityLineSegLineSeg, RegressionKilometreSegmentsCornerToCorner) {
    // The reported case: the answer was 1001 instead of the square root of 2.
    geometry::ProximityLineSegLineSeg solver;
    const geometry::StraightLine a(Point(0, 0, 0), Point(1000, 0, 0));
    const geometry::StraightLine b(Point(1001, 1, 0), Point(1001, 1001, 0));
    ASSERT_TRUE(solver.solve(a, b));
    EXPECT_NEAR(solver.distance(), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(solver.solution()[0], 1.0, 1e-12);
    EXPECT_NEAR(solver.solution()[1], 0.0, 1e-12);
}

TEST(ProximityLineSegLineSeg, SegmentsOfVeryDifferentLengths) {
    // A ten-kilometre segment and a tenth-of-a-millimetre one, in either order.
    const Point a1(0, 0, 0), a2(1e4, 0, 0), b1(5000.00005, 1e-3, 0), b2(5000.00005, 1.1e-3, 0);
    for (const bool swap : {false, true}) {
        const geometry::StraightLine longer(a1, a2), shorter(b1, b2);
        geometry::ProximityLineSegLineSeg solver;
        ASSERT_TRUE(swap ? solver.solve(shorter, longer) : solver.solve(longer, shorter));
        EXPECT_NEAR(solver.distance(), 1e-3, 1e-9) << (swap ? "short first" : "long first");
    }
}

TEST(ProximityLineSegLineSeg, RegressionCrossingSegmentsAreNoDistanceApart) {
    // Below an angle of about 1e-6 the solver's step was regularised, and two segments that cross
    // came out about 1e-8 of their length apart (1.1e-5 at a length of 1000). Crossing segments of
    // a plane are 0 apart at any angle and length; segments at the same small angles in two
    // parallel planes are as far apart as the planes.
    for (const double length : {1e-3, 1.0, 1e3}) {
        for (const double degrees : {90.0, 10.0, 0.01, 1e-4, 1e-5, 1e-6, 1e-7}) {
            SCOPED_TRACE(testing::Message() << "length " << length << ", angle " << degrees);
            const double a = degrees * std::numbers::pi / 180.0;
            const double x = 0.3 * length, y = -0.2 * length; // the crossing
            const double dx = std::cos(a) * length / 2, dy = std::sin(a) * length / 2;
            for (const double gap : {0.0, 1e-3 * length}) {
                const geometry::StraightLine first(Point(x - 0.7 * length, y, 0),
                                                   Point(x + 0.3 * length, y, 0));
                const geometry::StraightLine second(Point(x - dx, y - dy, gap), Point(x + dx, y + dy, gap));
                geometry::ProximityLineSegLineSeg solver;
                ASSERT_TRUE(solver.solve(first, second));
                if (gap == 0.0)
                    EXPECT_EQ(solver.distance(), 0.0);
                else
                    EXPECT_NEAR(solver.distance(), gap, 1e-12 * length);
                // Where along the lines the nearest points lie is known to about 1e-16 / sin(a).
                const double along = std::max(1e-12, 1e-15 / std::sin(a));
                EXPECT_NEAR(solver.solution()[0], 0.7, along);
                EXPECT_NEAR(solver.solution()[1], 0.5, along);
            }
        }
    }
}

} // namespace
