/*
 * Checks SingleArc, a circular arc in space held as end points, centre, normal and swept angle.
 * The tests go through its constructions and validation, then its changes, divisions and copies,
 * and its intersections with lines and other arcs. Invalid input is met in two ways: some
 * constructors leave an object that reports itself undefined, while others, like the setters,
 * throw. Several queries work on the full circle and not just on the arc, so callers have to look
 * at the parameter. Many tests start from the same upper unit half circle, whose expected points
 * can be read off directly.
 */
#include "geometry/SingleArc.h"
#include "ThrownMessage.h"
#include "geometry/Line.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using geometry::Point;
using geometry::SingleArc;
using geometry::StraightLine;
using geometry::Vector;

namespace {

constexpr double singleArcTestPi = std::numbers::pi;

using valuetest::thrownMessage;

// A failed check is reported at the lines in here and not at the caller, so the printed point is
// the main clue to which call failed.
void expectPoint(const Point& p, double x, double y, double z = 0.0, double tol = 1e-12) {
    EXPECT_NEAR(p.x(), x, tol) << p;
    EXPECT_NEAR(p.y(), y, tol) << p;
    EXPECT_NEAR(p.z(), z, tol) << p;
}

void expectPoint(const Vector& v, double x, double y, double z = 0.0, double tol = 1e-12) {
    expectPoint(Point(v.x(), v.y(), v.z()), x, y, z, tol);
}

// The upper half of the unit circle, counterclockwise from (1, 0) to (−1, 0).
SingleArc upperHalf() { return SingleArc(Point(1, 0, 0), Point(-1, 0, 0), Point(0, 1, 0)); }

// The constructor takes the first point, the last point and then one in between. That third point
// selects which of the two possible arcs is meant, and with it the direction of the normal.
TEST(SingleArc, ThroughThreePoints) {
    const SingleArc arc = upperHalf();
    ASSERT_TRUE(arc.isDefined());
    expectPoint(*arc.centre(), 0, 0);
    EXPECT_NEAR(arc.angle(), singleArcTestPi, 1e-12);
    expectPoint(arc.normal(), 0, 0, 1);
    EXPECT_NEAR(arc.length(), singleArcTestPi, 1e-12);
    expectPoint(arc.pointAt(0.5), 0, 1);
    // The same ends through the lower point run clockwise about +z.
    const SingleArc lower(Point(1, 0, 0), Point(-1, 0, 0), Point(0, -1, 0));
    expectPoint(lower.normal(), 0, 0, -1);
    expectPoint(lower.pointAt(0.5), 0, -1);
    // Three quarters of a circle.
    const SingleArc big(Point(1, 0, 0), Point(0, -1, 0), Point(-1, 0, 0));
    EXPECT_NEAR(big.angle(), 1.5 * singleArcTestPi, 1e-12);
}

TEST(SingleArc, CollinearPointsGiveAnInvalidArc) {
    const SingleArc arc(Point(0, 0, 0), Point(2, 0, 0), Point(1, 0, 0));
    // Built from values, an arc through collinear points exists but is undefined and throws once
    // it is used. The form that takes pointers, and setThroughPoints, throw at once.
    EXPECT_FALSE(arc.isDefined());
    EXPECT_EQ(thrownMessage([&] { (void)arc.length(); }), "the SingleArc is invalid");
    EXPECT_EQ(thrownMessage([&] { (void)arc.pointAt(0.5); }), "the SingleArc is invalid");
    const Point a(0, 0, 0), b(2, 0, 0), c(1, 0, 0);
    EXPECT_EQ(thrownMessage([&] { SingleArc s(&a, &b, &c); }), "Invalid assigning arc");
    SingleArc valid = upperHalf();
    EXPECT_EQ(thrownMessage([&] { valid.setThroughPoints(a, b, c); }), "Invalid assigning arc");
    // The refused call must not have touched the arc: its last point is still the old one.
    expectPoint(*valid.lastPoint(), -1, 0);
}

TEST(SingleArc, TangentConstructions) {
    // Leaving (0, 0) along +x and ending at (1, 1): a quarter circle about (0, 1).
    const SingleArc start(Point(0, 0, 0), Vector(1, 0, 0), Point(1, 1, 0));
    expectPoint(*start.centre(), 0, 1);
    EXPECT_NEAR(start.angle(), singleArcTestPi / 2, 1e-12);
    expectPoint(start.startDirection(), 1, 0, 0);
    expectPoint(start.endDirection(), 0, 1, 0);
    // Arriving at (1, 1) along +y: the same arc.
    const SingleArc end(Point(0, 0, 0), Point(1, 1, 0), Vector(0, 1, 0));
    expectPoint(*end.centre(), 0, 1);
    EXPECT_NEAR(end.angle(), singleArcTestPi / 2, 1e-12);
    expectPoint(end.normal(), 0, 0, 1);

    // The end lies straight ahead on the tangent, where no circle of finite radius leads.
    EXPECT_EQ(thrownMessage([] { SingleArc s(Point(0, 0, 0), Vector(1, 0, 0), Point(2, 0, 0)); }),
              "invalid tangent vector ");
    Point p(0, 0, 0), q(0, 0, 0);
    // p and q are two objects with equal coordinates, which fails as a tangent problem. Passing
    // the same object twice is reported by a message of its own.
    EXPECT_EQ(thrownMessage([&] { SingleArc s(&p, Vector(1, 0, 0), &q); }), "invalid tangent vector ");
    EXPECT_EQ(thrownMessage([&] { SingleArc s(&p, Vector(1, 0, 0), &p); }), "last and first are equal ");
    EXPECT_EQ(thrownMessage([&] { SingleArc s(nullptr, Vector(1, 0, 0), &p); }),
              "null input Point or tangent");
}

TEST(SingleArc, CentreAndAngleConstruction) {
    const SingleArc arc(Point(2, 0, 0), Point(0, 0, 0), singleArcTestPi / 2, Point(0, 1, 0));
    expectPoint(*arc.lastPoint(), 0, 2);
    EXPECT_NEAR(arc.radius(), 2, 1e-15);
    // The plane point lies on the line through centre and first point, so the three do not fix a
    // plane to turn in.
    EXPECT_EQ(thrownMessage([] { SingleArc s(Point(2, 0, 0), Point(0, 0, 0), 1.0, Point(4, 0, 0)); }),
              "plan point or center Point incorrect");
}

TEST(SingleArc, ValidationToleratesRadiusMismatchUpToAGivenBound) {
    {
        // The centre is 1 from the first point and 1.05 from the last. That mismatch is tolerated,
        // whereas 1.2 in the next block makes the arc undefined. The points are created for the
        // arc, and the test does not delete them.
        SingleArc arc(new Point(1, 0, 0), new Point(0, 1.05, 0), Point(0, 0, 0));
        EXPECT_TRUE(arc.isDefined());
        expectPoint(arc.normal(), 0, 0, 1);
        EXPECT_NEAR(arc.angle(), singleArcTestPi / 2, 1e-12);
    }
    {
        SingleArc arc(new Point(1, 0, 0), new Point(0, 1.2, 0), Point(0, 0, 0));
        EXPECT_FALSE(arc.isDefined());
    }
    {
        SingleArc arc(new Point(1, 0, 0), new Point(1, 0, 0), Point(0, 0, 0));
        // Coinciding ends are valid and mean an arc of angle and length 0, not a full circle.
        EXPECT_TRUE(arc.isDefined());
        EXPECT_EQ(arc.angle(), 0.0);
        EXPECT_EQ(arc.length(), 0.0);
    }
    {
        // A half circle without a stored sense validates counterclockwise.
        SingleArc arc(new Point(1, 0, 0), new Point(-1, 0, 0), Point(0, 0, 0));
        EXPECT_TRUE(arc.isDefined());
        expectPoint(arc.pointAt(0.5), 0, 1);
    }
}

TEST(SingleArc, SetAngleDuringFileReadingLeavesTheLastPoint) {
    SingleArc arc = upperHalf();
    {
        const geometry::ValidationPause off;
        // While validation is paused the angle is merely stored, so that values can be read one at
        // a time. The call after the block passes the same angle again and must still move the
        // last point, so an unchanged angle is no reason to return early.
        arc.setAngle(singleArcTestPi / 2);
        expectPoint(*arc.lastPoint(), -1, 0);
    }
    arc.setAngle(singleArcTestPi / 2);
    expectPoint(*arc.lastPoint(), 0, 1);
}

TEST(SingleArc, EndPointSettersRevalidate) {
    SingleArc arc = upperHalf();
    arc.setSecondPoint(Point(0, -1, 0));
    // The centre and the sense of rotation stay, so going counterclockwise from (1, 0) to (0, -1)
    // takes 270 degrees. A new end at distance 3 does not fit the radius of 1 and is refused.
    EXPECT_NEAR(arc.angle(), 1.5 * singleArcTestPi, 1e-12);
    EXPECT_EQ(thrownMessage([&] { arc.setSecondPoint(Point(0, -3, 0)); }),
              "incorrect value of last point, arc is not valid");
    EXPECT_EQ(thrownMessage([&] { arc.setFirstPoint(Point(5, 0, 0)); }),
              "incorrect value of first point arc, is not valid");
}

TEST(SingleArc, PointsAndDivisions) {
    const SingleArc arc = upperHalf();
    // Parameters outside 0 to 1 are held at the ends, and the values there are exact.
    for (double t : {-1.0, 0.0}) {
        const Point p = arc.pointAt(t);
        EXPECT_EQ(p.x(), 1.0);
        EXPECT_EQ(p.y(), 0.0);
    }
    for (double t : {1.0, 2.0})
        EXPECT_EQ(arc.pointAt(t).x(), -1.0);

    geometry::ParameterPoints pairs;
    EXPECT_EQ(thrownMessage([&] { arc.divideWithParameters(1, pairs); }), "number of division less than 2");
    arc.divideWithParameters(2, pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, 0.0);
    EXPECT_EQ(pairs[1].first, 1.0);
    expectPoint(*pairs[1].second, -1, 0);
    arc.divideWithParameters(3, pairs);
    // The call appends to the two pairs already there: the new ones for 0, 0.5 and 1 take the
    // indices 2 to 4, so index 3 is the middle.
    expectPoint(*pairs[3].second, 0, 1);
    for (auto& p : pairs)
        delete p.second;

    std::vector<Point*> points;
    // Both parameter lists are merged in order, and values closer than the tolerance are kept
    // once: 0.5, 0.5 and 0.5000005 leave a single 0.5. The points match the returned parameters by
    // index and belong to the caller.
    const auto kept = arc.pointsAt({0, 0.5}, {0.5, 1, 0.5 + 5e-7}, points);
    EXPECT_THAT(kept, testing::ElementsAre(0.0, 0.5, 1.0));
    ASSERT_EQ(points.size(), 3u);
    expectPoint(*points[1], 0, 1);
    for (auto* p : points)
        delete p;
}

TEST(SingleArc, RegressionDivideIntoPointsWithACountOfOne) {
    const SingleArc arc = upperHalf();
    std::vector<Point*> points;
    // An even spacing of 1 / (count - 1) has no value for a count of 1, which therefore has to
    // stand for the first point alone. It coincides with the 0 of the other division, so three
    // points remain.
    arc.divideIntoPoints(3, 1, points); // 0, 0.5, 1 and the single first point
    ASSERT_EQ(points.size(), 3u);
    for (auto* p : points) {
        EXPECT_TRUE(p->isDefined());
        EXPECT_FALSE(std::isnan(p->x()));
        delete p;
    }
    // The points were deleted in the loop, so the old pointers must go before the vector is filled
    // again.
    points.clear();
    arc.divideIntoPoints(1, 0, points);
    ASSERT_EQ(points.size(), 1u);
    expectPoint(*points[0], 1, 0);
    delete points[0];
}

TEST(SingleArc, SubLineComplementAndSpanAndRise) {
    SingleArc arc = upperHalf();
    std::unique_ptr<geometry::Line> a(arc.subLine(0.7, 0.2)), b(arc.subLine(0.2, 0.7));
    auto* sa = dynamic_cast<SingleArc*>(a.get());
    ASSERT_NE(sa, nullptr);
    // The order of the two parameters does not matter; either way the part runs in the direction
    // of the arc.
    EXPECT_TRUE(sa->isEqual(*dynamic_cast<SingleArc*>(b.get())));
    EXPECT_NEAR(sa->angle(), 0.5 * singleArcTestPi, 1e-12);
    // Both values are held at 1 first and only then compared, which makes 1.5 and 2 equal.
    EXPECT_EQ(thrownMessage([&] { delete arc.subLine(1.5, 2); }), "the tow inputs are equal");

    const SingleArc original = arc;
    // Takes the rest of the circle between the same two ends. From the upper half that is the
    // lower one, again with angle pi, and a second call restores the arc.
    arc.complement();
    EXPECT_NEAR(arc.angle(), singleArcTestPi, 1e-12);
    expectPoint(arc.pointAt(0.5), 0, -1);
    arc.complement();
    EXPECT_TRUE(arc.isEqual(original));

    EXPECT_EQ(thrownMessage([&] { arc.setSpanAndRise(4, 0, true); }), "Invalid assigning arc");
    EXPECT_TRUE(arc.isEqual(original));
    arc.setSpanAndRise(4, 2, true);
    expectPoint(*arc.lastPoint(), 5, 0);
    EXPECT_NEAR(arc.rise(), 2, 1e-12);
    // With span 4 and rise 2 the radius is 4 * 4 / (8 * 2) + 2 / 2 = 2. The first point stays at
    // (1, 0), so the last lands at (5, 0).
    EXPECT_NEAR(arc.radius(), 2, 1e-12);
}

TEST(SingleArc, MoveFirstPointKeepsSweep) {
    SingleArc arc(Point(1, 0, 0), Point(0, 1, 0), Point(std::sqrt(0.5), std::sqrt(0.5), 0));
    arc.moveFirstPoint(Point(2, 0, 0));
    // The centre and the sweep of 90 degrees are kept while the radius follows the moved point, so
    // the other end moves along to (0, 2). At the centre there is no direction to measure from,
    // hence the refusals.
    expectPoint(*arc.lastPoint(), 0, 2);
    EXPECT_NEAR(arc.angle(), singleArcTestPi / 2, 1e-12);
    EXPECT_EQ(thrownMessage([&] { arc.moveFirstPoint(Point(0, 0, 0)); }), "first Point equals the center");
    arc.moveLastPoint(Point(0, 3, 0));
    expectPoint(*arc.firstPoint(), 3, 0);
    EXPECT_EQ(thrownMessage([&] { arc.moveLastPoint(Point(0, 0, 0)); }), "last Point equals the center");
}

TEST(SingleArc, Transforms) {
    SingleArc arc = upperHalf();
    arc.translate(Vector(1, 2, 0));
    expectPoint(*arc.centre(), 1, 2);
    expectPoint(*arc.firstPoint(), 2, 2);
    arc.rotate(Point(1, 2, 0), geometry::zAxis, singleArcTestPi / 2);
    expectPoint(*arc.firstPoint(), 1, 3);
    expectPoint(arc.pointAt(0.5), 0, 2);
    arc.scale(Point(1, 2, 0), 2.0);
    EXPECT_NEAR(arc.radius(), 2, 1e-12);
    expectPoint(arc.pointAt(0.5), -1, 2);
    EXPECT_EQ(thrownMessage([&] { arc.scale(Point(0, 0, 0), 0.0); }), "factor is Zero");
}

TEST(SingleArc, ClosestPointAndParameter) {
    const SingleArc arc = upperHalf();
    Point foot;
    EXPECT_NEAR(arc.closestPoint(Point(0, 3, 0), foot), 2, 1e-15);
    expectPoint(foot, 0, 1);
    // All points of the arc are equally near to its centre, so the distance is the radius and the
    // choice of foot is left unchecked.
    EXPECT_NEAR(arc.closestPoint(Point(0, 0, 0), foot), 1, 1e-15);
    double t = -1;
    EXPECT_TRUE(arc.parameterOf(Point(0, 1, 0), t));
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_TRUE(arc.parameterOf(Point(0, -1, 0), t));
    // The answer covers the whole circle: (0, -1) is 270 degrees from the start of an arc of 180,
    // so t is 1.5. A result of true therefore does not mean the point is on the arc; t has to be
    // checked against 0 to 1.
    EXPECT_NEAR(t, 1.5, 1e-12);
    EXPECT_FALSE(arc.parameterOf(Point(0, 2, 0), t));
    SingleArc point(new Point(1, 0, 0), new Point(1, 0, 0), Point(0, 0, 0));
    // An arc without extent has no angle to divide by. Its one point gets parameter 0, and any
    // other point is refused.
    EXPECT_TRUE(point.parameterOf(Point(1, 0, 0), t));
    EXPECT_EQ(t, 0.0);
    EXPECT_FALSE(point.parameterOf(Point(0, 1, 0), t));
}

TEST(SingleArc, IntersectArcCases) {
    const auto circle = [](double cx, double cy, double r, bool ccw = true) {
        return SingleArc(Point(cx + r, cy, 0), Point(cx - r, cy, 0), Point(cx, cy + (ccw ? r : -r), 0));
    };
    struct {
        SingleArc a, b;
        // Up to 2 this is the number of common points of the two full circles, with 3 for the same
        // circle and -1, checked last, for different planes. For circles around 0 and 1 the lower
        // crossing at (0.5, -0.866) counts although it is not on the upper half.
        int answer;
        int situation; // -9: untouched
    } cases[] = {
        {circle(0, 0, 1), circle(2, 0, 1), 1, -9},        // touching outside
        {circle(0, 0, 1), circle(3, 0, 1), 0, -9},        // apart
        {circle(0, 0, 3), circle(0.5, 0, 1), 0, 1},       // inside
        {circle(0, 0, 2), circle(1, 0, 1), 1, -9},        // touching inside
        {circle(0, 0, 1), circle(1, 0, 1), 2, -9},        // crossing
        {circle(0, 0, 1), circle(1, 0, 1, false), 2, -9}, // crossing, opposite senses
        {circle(0, 0, 1), circle(0, 0, 1), 3, 3},
    };
    for (auto& c : cases) {
        // The start value shows whether the call wrote a situation at all; for touching, crossing
        // or separate circles it must stay as it was.
        char situation = -9;
        Point p1(99, 99, 0), p2(99, 99, 0);
        EXPECT_EQ(c.a.intersectArc(c.b, situation, p1, p2), c.answer);
        EXPECT_EQ(situation, c.situation);
        if (c.answer >= 1 && c.answer <= 2) {
            EXPECT_NEAR(p1.distance(*c.a.centre()), c.a.radius(), 1e-12);
            EXPECT_NEAR(p1.distance(*c.b.centre()), c.b.radius(), 1e-12);
        }
        if (c.answer == 2) {
            EXPECT_NEAR(p2.distance(*c.a.centre()), c.a.radius(), 1e-12);
            EXPECT_NEAR(p2.distance(*c.b.centre()), c.b.radius(), 1e-12);
            EXPECT_GT(p1.distance(p2), 0.1);
        }
    }
    const SingleArc tilted(Point(1, 0, 0), Point(-1, 0, 0), Point(0, 0, 1));
    char situation = -9;
    Point p1, p2;
    EXPECT_EQ(circle(0, 0, 1).intersectArc(tilted, situation, p1, p2), -1);
    EXPECT_EQ(situation, 0);
}

TEST(SingleArc, IntersectLineCases) {
    const SingleArc arc = upperHalf();
    Point p1, p2;
    EXPECT_EQ(arc.intersectLine(StraightLine(Point(-5, 0.5, 0), Point(5, 0.5, 0)), p1, p2), 2);
    // At y = 0.5 the half chord is sqrt(1 - 0.25). The crossings come in the direction of the
    // line, the one nearer to its first point first.
    expectPoint(p1, -std::sqrt(0.75), 0.5);
    expectPoint(p2, std::sqrt(0.75), 0.5);
    EXPECT_EQ(arc.intersectLine(StraightLine(Point(-5, 1, 0), Point(5, 1, 0)), p1, p2), 1);
    expectPoint(p1, 0, 1);
    EXPECT_EQ(arc.intersectLine(StraightLine(Point(-5, 2, 0), Point(5, 2, 0)), p1, p2), 0);
    // The line through the centre also meets the circle at about (-0.707, -0.707), which is off
    // the upper half, and that crossing is counted as well.
    EXPECT_EQ(arc.intersectLine(StraightLine(Point(-5, -5, 0), Point(5, 5, 0)), p1, p2), 2);
    EXPECT_NEAR(p1.distance(Point(0, 0, 0)), 1, 1e-12);
}

TEST(SingleArc, RegressionLineCrossingThePlaneMeetsTheCircleWhereItCrosses) {
    // A line through (1, 0, 0) that is not parallel to the arc's plane meets the circle there,
    // although the foot of the centre on it lies elsewhere.
    const SingleArc arc = upperHalf();
    Point p1, p2;
    ASSERT_EQ(arc.intersectLine(StraightLine(Point(0, 0, -1), Point(2, 0, 1)), p1, p2), 1);
    expectPoint(p1, 1, 0);
    ASSERT_EQ(arc.intersectLine(StraightLine(Point(0, 1, -1), Point(0, 1, 1)), p1, p2), 1);
    expectPoint(p1, 0, 1);
    // This line passes the plane at (0.5, 0.5, 0), which is 0.707 from the centre: inside the
    // circle but not on it.
    EXPECT_EQ(arc.intersectLine(StraightLine(Point(0, 0, -1), Point(1, 1, 1)), p1, p2), 0);
    EXPECT_EQ(thrownMessage([&] { (void)arc.intersectLine(StraightLine(nullptr, nullptr, true), p1, p2); }),
              "Invalid StraightLine");
}

TEST(SingleArc, RegressionArcWithoutPointsThrowsWhileAFileIsRead) {
    // While a file is read every arc counts as valid; operations on one that has no points yet
    // refuse instead of reading missing points.
    const geometry::ValidationPause off;
    // With validation paused for the whole test, isDefined() answers true even for an arc without
    // points. The methods must look for the points themselves before using them.
    SingleArc empty;
    ASSERT_TRUE(empty.isDefined());
    EXPECT_EQ(thrownMessage([&] { (void)empty.pointAt(0.5); }), "the SingleArc is invalid");
    EXPECT_EQ(thrownMessage([&] { empty.translate(Vector(1, 0, 0)); }), "the SingleArc is invalid");
    EXPECT_EQ(thrownMessage([&] { delete empty.offset(1.0); }), "the SingleArc is invalid");
    // Stored values are still taken and given back, in any order.
    empty.setAngle(1.5);
    EXPECT_EQ(empty.angle(), 1.5);
}

TEST(SingleArc, RegressionIntersectLineStartingAtCentreOrFoot) {
    const SingleArc arc = upperHalf();
    Point p1, p2;
    // A line that starts at the centre.
    ASSERT_EQ(arc.intersectLine(StraightLine(Point(0, 0, 0), Point(0, 3, 0)), p1, p2), 2);
    // The foot of the centre is the line's own first point here, so the direction has to come from
    // the line and not from the vector between the two.
    EXPECT_NEAR(std::fabs(p1.y()), 1, 1e-12);
    EXPECT_NEAR(p1.y(), -p2.y(), 1e-12);
    // A line that starts at the foot of the centre.
    ASSERT_EQ(arc.intersectLine(StraightLine(Point(0, 0.5, 0), Point(3, 0.5, 0)), p1, p2), 2);
    EXPECT_NEAR(p1.distance(p2), 2 * std::sqrt(0.75), 1e-12);
}

TEST(SingleArc, RegressionLineCrossingsOfAMillimetreArcAreExact) {
    // A line's crossings with a small arc were taken for those of a line through the centre
    // whenever the cross product of the ends' radius vectors fell below the absolute tolerance,
    // as it always does at a radius of a millimetre: the points were off by up to 14 % of the
    // radius. Each crossing must lie on the circle and on the line to 1e-9 of the radius,
    // at any radius, near the origin or at surveyed coordinates.
    struct Arc {
        double radius, cx, cy;
    };
    for (const Arc c :
         {Arc{1e-3, 0, 0}, Arc{1.2e-3, 0.3, -0.7}, Arc{1e-3, 1000, 500}, Arc{1.0, 0, 0}, Arc{1e3, -20, 40}}) {
        const double r = c.radius;
        const Point centre(c.cx, c.cy, 0);
        const SingleArc arc(Point(c.cx + r, c.cy, 0), Point(c.cx - r, c.cy, 0), Point(c.cx, c.cy + r, 0));
        for (int k = 0; k < 24; ++k) {
            // Lines at many directions and distances from the centre, through it included.
            const double direction = 0.37 + k * singleArcTestPi / 12;
            // The distances run from 0 to 5/6 of the radius. No line is tangent, and the half
            // chord is at least about 0.55 r, so two distinct crossings must come out.
            const double offset = r * (k % 6) / 6.0;
            const Vector along(std::cos(direction), std::sin(direction), 0);
            const Vector across(-along.y(), along.x(), 0);
            const Point foot = centre + across * offset;
            // The segment reaches 3 r back and 2 r forward from the foot and so spans both
            // crossings. The unequal lengths keep the foot from being its midpoint.
            const StraightLine line(foot - along * (3 * r), foot + along * (2 * r));
            SCOPED_TRACE(testing::Message() << "radius " << r << ", line " << k);
            Point p1, p2;
            ASSERT_EQ(arc.intersectLine(line, p1, p2), 2);
            for (const Point& p : {p1, p2}) {
                // The bound grows with the radius: for a radius of 0.001 it is 1e-12, far tighter
                // than a fixed length tolerance would be.
                EXPECT_NEAR(p.distance(centre), r, 1e-9 * r) << p;
                EXPECT_NEAR((p - foot).dot(across), 0.0, 1e-9 * r) << p;
            }
            EXPECT_NEAR(p1.distance(p2), 2 * std::sqrt(r * r - offset * offset), 1e-9 * r);
            EXPECT_LT((p1 - foot).dot(along), (p2 - foot).dot(along)) << "p1 on the side of the first point";
        }
        // A line beside the arc's plane misses it; one crossing the plane on the circle meets it.
        Point p1, p2;
        // The line runs parallel to the plane at 1e-5 of the radius, which is just 1e-8 for the
        // smallest arcs. It must still count as a miss, so this decision has to scale with the
        // radius too.
        EXPECT_EQ(arc.intersectLine(
                      StraightLine(centre + Vector(-2 * r, 0, 1e-5 * r), centre + Vector(2 * r, 0, 1e-5 * r)),
                      p1, p2),
                  0);
        ASSERT_EQ(
            arc.intersectLine(StraightLine(centre + Vector(0, r, -r), centre + Vector(0, r, r)), p1, p2), 1);
        EXPECT_NEAR(p1.distance(centre + Vector(0, r, 0)), 0.0, 1e-9 * r);
    }
}

TEST(SingleArc, RadialIntersections) {
    // Two concentric arcs: the radial line through the inner arc's first point meets the outer
    // arc at its first point.
    const SingleArc inner = upperHalf();
    const SingleArc outer(Point(2, 0, 0), Point(-2, 0, 0), Point(0, 2, 0));
    Point out;
    double t = -1;
    ASSERT_TRUE(inner.firstRadialIntersection(outer, out, t));
    expectPoint(out, 2, 0);
    EXPECT_NEAR(t, 0, 1e-12);
    ASSERT_TRUE(inner.lastRadialIntersection(outer, out, t));
    expectPoint(out, -2, 0);
    // The radial line through the inner arc's last point hits the outer arc at its end, so t is 1
    // there and 0 at the start.
    EXPECT_NEAR(t, 1, 1e-12);
}

TEST(SingleArc, OffsetAndCopies) {
    const SingleArc arc = upperHalf();
    std::unique_ptr<SingleArc> off(arc.offset(1.0));
    // A positive distance enlarges the radius, here from 1 to 2, and leaves the centre and the
    // angle alone.
    EXPECT_NEAR(off->radius(), 2, 1e-12);
    expectPoint(*off->centre(), 0, 0);
    EXPECT_NEAR(off->angle(), singleArcTestPi, 1e-12);

    const SingleArc copy(&arc);
    EXPECT_TRUE(copy.isEqual(arc));
    // The copy has end points of its own, so moving one arc cannot shift the other.
    EXPECT_NE(copy.firstPoint(), arc.firstPoint());
    EXPECT_EQ(thrownMessage([] { SingleArc s(static_cast<const SingleArc*>(nullptr)); }),
              " NULL Input SingleArc");

    const SingleArc invalid(Point(0, 0, 0), Point(2, 0, 0), Point(1, 0, 0));
    SingleArc target = upperHalf();
    EXPECT_EQ(thrownMessage([&] { target = invalid; }), "Invalid assigning arc");
}

TEST(SingleArc, ReferringFormsMoveTheirPoints) {
    Point a(1, 0, 0), b(-1, 0, 0), m(0, 1, 0);
    {
        // Built from pointers, the arc works on the caller's points, which must outlive it.
        // translate() moves a and b themselves, and they stay usable after the arc has gone.
        SingleArc arc(&a, &b, &m);
        ASSERT_TRUE(arc.isDefined());
        EXPECT_TRUE(arc.refersToPoints());
        arc.translate(Vector(0, 1, 0));
    }
    expectPoint(a, 1, 1);
    expectPoint(b, -1, 1);
}

} // namespace
