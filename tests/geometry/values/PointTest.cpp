/*
 * Exercises geometry::Point as a value type, as a carrier of link records and as the subject of
 * geometric queries, then checks the free functions on lists of point pointers. Each test builds
 * small points whose answer can be worked out by hand, and compares either exactly or within a
 * stated bound. Many queries answer with integer codes, and the tables of cases pin what each code
 * stands for. Two pieces of static state are shared by all points, the rounding digits and the
 * random generator, so a test that sets the digits must put them back and a test that needs
 * repeatable shifts must seed first.
 */
#include "geometry/Point.h"
#include "ThrownMessage.h"
#include "geometry/DiscontinuitySolidPair.h"
#include "geometry/Line.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

using geometry::Point;
using geometry::Vector;

namespace {

constexpr double pointTestPi = std::numbers::pi;

// Uses nothing but x(), y() and z(), so it takes a Point or a Vector alike. The argument p is
// evaluated three times, so it must have no side effects. A tolerance of 0 demands exact equality,
// which suits results made of small whole numbers. The do/while wrapper lets the macro stand as
// one statement, for example under an if without braces.
#define EXPECT_POINT_NEAR(p, ex, ey, ez, tol)                                                                \
    do {                                                                                                     \
        EXPECT_NEAR((p).x(), ex, tol);                                                                       \
        EXPECT_NEAR((p).y(), ey, tol);                                                                       \
        EXPECT_NEAR((p).z(), ez, tol);                                                                       \
    } while (0)

using valuetest::thrownMessage;

// A point that counts its change notifications.
class CountingPoint : public Point {
public:
    using Point::Point;
    // Reached through virtual dispatch when Point's own methods report a change, so the counter
    // measures what the base class announces.
    void changed() override { ++changes; }
    int changes = 0;
};

TEST(Point, CopiesShareLinkRecordsButNotTheList) {
    kfx::DiscontinuitySolidPair r1(nullptr, 1.0), r2(nullptr, 2.0);
    auto* a = new Point(1, 2, 3);
    a->links().push_back(&r1);
    Point b(*a);
    ASSERT_NE(b.linkList(), nullptr);
    EXPECT_NE(b.linkList(), a->linkList());
    b.links().push_back(&r2);
    EXPECT_EQ(a->links().size(), 1u);
    // The records are locals of this test and do not belong to the point. Deleting a may free its
    // list but must leave r1 readable through b, which holds a list of its own with the same
    // pointers.
    delete a; // the records live on
    EXPECT_EQ(b.links()[0]->angleKey(), 1.0);
    Point c(0, 0, 0);
    c = b;
    EXPECT_EQ(c.links().size(), 2u);
    // Assigning a point without links takes the list away altogether: linkList() becomes null, not
    // a pointer to an empty list. Code that calls linkList() therefore has to expect null.
    c = Point(5, 5, 5);
    EXPECT_EQ(c.linkList(), nullptr);
}

TEST(Point, SortLinksOrdersByAngleKeyAlsoWithEqualKeys) {
    // Keys 1, 2, 1: an equal key before the current position must not be pulled back.
    kfx::DiscontinuitySolidPair r[4] = {{nullptr, 1.0}, {nullptr, 2.0}, {nullptr, 1.0}, {nullptr, 0.5}};
    Point p;
    for (auto& rec : r)
        p.links().push_back(&rec);
    p.sortLinks();
    std::vector<double> keys;
    for (auto* rec : p.links())
        keys.push_back(rec->angleKey());
    EXPECT_THAT(keys, testing::ElementsAre(0.5, 1.0, 1.0, 2.0));
    // Sorting exchanges the contents of the records and leaves the pointers in the list alone.
    // Slot 0 still points to r[0], whose key was 1 and is now 0.5, so whoever else holds a pointer
    // to a record sees different contents after the sort.
    EXPECT_EQ(p.links()[0], &r[0]) << "records stay in place, their contents move";
}

TEST(Point, ArithmeticAndDivisionByZero) {
    const Point p(1, 2, 3);
    // A divisor far below any length tolerance is still accepted; the exception is for zero. The
    // bound 1e286 looks huge but is 1e-14 of the expected 1e300.
    EXPECT_POINT_NEAR(p / 1e-300, 1e300, 2e300, 3e300, 1e286);
    EXPECT_EQ(thrownMessage([&] { (void)(p / 0.0); }), "Divide By Zero");
    const Vector v = Point(4, 6, 3) - p;
    EXPECT_POINT_NEAR(v, 3, 4, 0, 0);
    EXPECT_POINT_NEAR(2.0 * p, 2, 4, 6, 0);
    // The cast selects the constructor that takes a pointer. The blank at the start of the message
    // is part of the text and is compared too.
    EXPECT_EQ(thrownMessage([] { Point q(static_cast<const Point*>(nullptr)); }), " NULL Input Point");
}

TEST(Point, EqualityIsTolerantOrderIsExactAndDeterministic) {
    // The tolerance of == lies between the two gaps tried, 5e-7 and 2e-6.
    EXPECT_TRUE(Point(1, 2, 3) == Point(1 + 5e-7, 2, 3));
    EXPECT_FALSE(Point(1, 2, 3) == Point(1 + 2e-6, 2, 3));
    EXPECT_TRUE(Point(1, 2, 3) < Point(1, 2, 4));
    EXPECT_TRUE(Point(1, 2, 9) < Point(1, 3, 0));
    // A gap of 1e-7 is equal for == yet still ordered by <. Sets and maps keyed by points
    // therefore keep apart points that == would call the same.
    EXPECT_TRUE(Point(1.0, 0, 0) < Point(1.0000001, 0, 0));
    // Identical coordinates are equivalent, never ordered by address.
    const Point a(1, 1, 1), b(1, 1, 1);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    std::set<Point> s{a, b};
    EXPECT_EQ(s.size(), 1u);
}

TEST(Point, OutputAndHashKey) {
    std::ostringstream os;
    os << Point(1, 2.5, -3);
    EXPECT_EQ(os.str(), "( 1 ,2.5 ,-3 )\n");
    // The key is the three coordinates in exponent form with six decimals, joined without a
    // separator. 1.0000001 prints like 1.0 and shares its key, while 1.000001 differs in the last
    // decimal.
    EXPECT_EQ(Point(1, 0, 0).hashKey(), "1.000000e+000.000000e+000.000000e+00");
    // Plain exponent form would keep 4e-7 and -3e-7 apart, sign included. Equal keys require such
    // tiny values to be brought to a common zero before they are printed.
    EXPECT_EQ(Point(4e-7, 0, 0).hashKey(), Point(-3e-7, 0, 0).hashKey());
    EXPECT_NE(Point(1.0, 0, 0).hashKey(), Point(1.000001, 0, 0).hashKey());
    EXPECT_EQ(Point(1.0, 0, 0).hashKey(), Point(1.0000001, 0, 0).hashKey());
    // A coordinate of magnitude 1e30, of either sign, marks the point as undefined; 9.99e29 is
    // still an ordinary value.
    EXPECT_FALSE(Point(1e30, 0, 0).isDefined());
    EXPECT_FALSE(Point(0, -1e30, 0).isDefined());
    EXPECT_TRUE(Point(9.99e29, 0, 0).isDefined());
}

TEST(Point, Transforms) {
    Point p(1, 0, 0);
    p.rotate(pointTestPi / 2, 0, 0, 1);
    EXPECT_POINT_NEAR(p, 0, 1, 0, 1e-15);

    Point q1(3, 1, 0), q2(3, 1, 0);
    q1.rotate(0.7, Point(1, 1, 0), Point(1, 1, 10));
    q2.rotate(0.7, Point(1, 1, 0), Point(1, 1, 1));
    // The two axes have the same direction but lengths 10 and 1. Exact equality means the length
    // of the axis must drop out before it can influence the rotation.
    EXPECT_EQ(q1.x(), q2.x());
    EXPECT_EQ(q1.y(), q2.y());

    Point s(1, 1, 0);
    EXPECT_NO_THROW(s.scale(geometry::origin, 1e-9));
    EXPECT_EQ(thrownMessage([&] { s.scale(geometry::origin, 0.0); }), "factor is Zero");

    Point t(1, 1, 1);
    // The middle three arguments are factors per axis: with 1, 2, 1 the point (1, 1, 1) becomes
    // (1, 2, 1). The later call with 1e-7 as seventh argument is compared at tolerance 0, so a
    // value that small must not move the point at all.
    t.transform(0, 0, 0, 1, 2, 1, 0, 0, 0);
    EXPECT_POINT_NEAR(t, 1, 2, 1, 0);
    t.transform(0, 0, 0, 1, 1, 1, 1e-7, 0, 0);
    EXPECT_POINT_NEAR(t, 1, 2, 1, 0);

    Point o(0, 0, 0);
    o.offset(Vector(1, 0, 0), 2);
    // A positive distance goes to the right of the direction as seen from +z: along +x, 2 leads to
    // y = -2.
    EXPECT_POINT_NEAR(o, 0, -2, 0, 1e-15);

    Point z(1, 0, 0);
    z.rotateZOnly(geometry::origin, Vector(0, 1, 0), pointTestPi / 2);
    // A full quarter turn about +y would take (1, 0, 0) to (0, 0, -1). Here just z receives its
    // new value and x stays 1.
    EXPECT_POINT_NEAR(z, 1, 0, -1, 1e-15);

    CountingPoint c(0, 0, 0);
    c.setX(1);
    c.translate(Vector(1, 1, 1));
    c.transform(1, 1, 1, 1, 1, 1, 0, 0, 0);
    c += Vector(1, 0, 0);
    // Four modifying calls produce two notifications, so some of them stay silent. The test fixes
    // the total, not which calls notify.
    EXPECT_EQ(c.changes, 2);
}

TEST(Point, RoundingDigitsApplyToSettersAndTransforms) {
    Point::roundingDigits = 2;
    Point p;
    p.setXYZ(1.2345, -1.2345, 0.005);
    // The setting is static and would leak into later tests, so it goes back to 0 before the
    // checks. With 0 no rounding is applied, which the tests with offsets such as 5e-7 depend on.
    Point::roundingDigits = 0;
    EXPECT_POINT_NEAR(p, 1.23, -1.23, 0.01, 1e-12);
}

TEST(Point, RandomShiftIsReproducibleAndKeepsZeroZ) {
    Point::seedRandomShift(7);
    Point a(1, 1, 0);
    a.randomShift(0.5);
    // Seeding again with the same number restarts the shared sequence, so b draws the same shifts
    // as a and the coordinates match exactly.
    Point::seedRandomShift(7);
    Point b(1, 1, 0);
    b.randomShift(0.5);
    EXPECT_EQ(a.x(), b.x());
    EXPECT_EQ(a.y(), b.y());
    EXPECT_EQ(a.z(), 0.0);
    for (int i = 0; i < 100; ++i) {
        Point c(0, 0, 0);
        c.randomShift(0.5);
        EXPECT_EQ(c.z(), 0.0);
        // The bound is the corner of a square: a shift of up to 0.5 in x and in y gives at most
        // sqrt(0.25 + 0.25), about 0.707. A z of zero has to stay exactly zero.
        EXPECT_LE(std::hypot(c.x(), c.y()), 0.5 * std::sqrt(2.0) + 1e-12);
    }
}

TEST(Point, PositionOnSegmentCodes) {
    const Point a(0, 0, 0), b(10, 0, 0);
    struct {
        Point p;
        // Code 2 is inside the segment, 6 at one of its ends, 8 on its line but beyond an end, and
        // 1 off the line. A sideways gap of 5e-7 still counts as on the line, 2e-6 does not.
        int code;
    } cases[] = {{{5, 0, 0}, 2},     {{0, 0, 0}, 6}, {{10, 0, 0}, 6},   {{12, 0, 0}, 8},
                 {{-1e-3, 0, 0}, 8}, {{5, 1, 0}, 1}, {{5, 5e-7, 0}, 2}, {{5, 2e-6, 0}, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.p.positionOnSegment(a, b), c.code) << c.p;
    EXPECT_EQ(Point(1, 1, 0).positionOnSegment(Point(1, 1, 0), Point(1, 1, 0)), 6);
}

TEST(Point, CoincidesAtTheTolerance) {
    // The answer is a code, 1 for yes and 2 for no. Both convert to true, so it must be compared
    // and not used as a condition.
    EXPECT_EQ(Point(1, 1, 0).coincides(Point(1 + 5e-7, 1, 0)), 1);
    EXPECT_EQ(Point(1, 1, 0).coincides(Point(1 + 2e-6, 1, 0)), 2);
}

TEST(Point, SegmentsIntersectCodes) {
    struct {
        Point s, e, b, c;
        // 8 means the segments meet and 16 that they do not. In the second case the lines cross at
        // (5, 5), but the other segment already ends at (4, 6).
        int code;
    } cases[] = {
        {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, 8},
        {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {4, 6, 0}, 16},
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, 8},  // touching at an end
        {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, 16},  // parallel apart
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, 8},   // collinear overlapping
        {{0, 0, 0}, {10, 0, 0}, {11, 0, 0}, {15, 0, 0}, 16}, // collinear apart
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.s.segmentsIntersect(c.e, c.b, c.c), c.code) << c.s << c.e << c.b << c.c;
}

TEST(Point, BoxAndBetweenAtTheTolerance) {
    const Point a(0, 0, 0), b(10, 10, 0);
    EXPECT_TRUE(Point(10, 5, 0).isInBox(a, b));
    EXPECT_FALSE(Point(10 + 1e-5, 5, 0).isInBox(a, b));
    EXPECT_TRUE(Point(10 + 1e-8, 5, 0).isInBox(a, b));
    // isBetween judges a product of differences, so its slack depends on the size of the box. Here
    // 10 times -1e-8 gives -1e-7 and is refused; an excess of 1e-14 gives about -1e-13 and passes.
    // isInBox accepts the excess of 1e-8.
    EXPECT_FALSE(Point(10 + 1e-8, 5, 0).isBetween(a, b)) << "product -1e-7 is below -tolerance squared";
    EXPECT_TRUE(Point(10 + 1e-14, 5, 0).isBetween(a, b));
}

TEST(Point, AnglesAndDistances) {
    EXPECT_NEAR(geometry::origin.angleBetween(Point(1, 0, 0), Point(0, 2, 0)), pointTestPi / 2, 1e-15);
    // An arm of zero length has no direction, and the answer is the marker 1e30 instead of an
    // exception. Callers have to test for it before using the angle.
    EXPECT_EQ(geometry::origin.angleBetween(Point(1, 0, 0), Point(0, 0, 0)), 1e30);
    EXPECT_EQ(geometry::origin.angleBetween(Point(1, 0, 0), Point(2, 0, 0)), 0.0);
    // Two equal points define no line, so the distance to that point is returned: from (3, 4) to
    // (1, 0) it is hypot(2, 4). The empty StraightLine below is answered with -1, which no real
    // distance can be.
    EXPECT_NEAR(Point(3, 4, 0).distanceToLine(Point(1, 0, 0), Point(1, 0, 0)), std::hypot(2, 4), 1e-15);
    EXPECT_NEAR(Point(3, 4, 0).distanceToLine(Point(0, 0, 0), Point(1, 0, 0)), 4, 1e-15);
    geometry::StraightLine empty;
    EXPECT_EQ(Point(3, 4, 0).distanceToLine(&empty), -1.0);
    EXPECT_NEAR(Point(0, 0, 2).signedDistanceToPlane(Point(1, 0, 0), Point(0, 1, 0), Point(0, 0, 0)), 2,
                1e-15);
}

TEST(Point, SideOfADirection) {
    const Vector d(1, 0, 0);
    // Looking along the direction, 0 is the right side, 1 the left side and 2 the line itself.
    EXPECT_EQ(Point(0, -1, 0).side(d, geometry::origin), 0);
    EXPECT_EQ(Point(0, 1, 0).side(d, geometry::origin), 1);
    EXPECT_EQ(Point(5, 0, 0).side(d, geometry::origin), 2);
}

TEST(Point, IsOnSegment) {
    const Point a(0, 0, 0), b(10, 5, 0);
    EXPECT_TRUE(Point(2, 1, 0).isOnSegment(a, b, false));
    EXPECT_TRUE(Point(0, 0, 0).isOnSegment(a, b, false));
    EXPECT_FALSE(Point(12, 6, 0).isOnSegment(a, b, false));
    EXPECT_FALSE(Point(2, 1, 1).isOnSegment(a, b, false));
    EXPECT_TRUE(Point(2, 1, 1).isOnSegment(a, b, true));
    EXPECT_FALSE(Point(1, 1, 0).isOnSegment(Point(0, 0, 0), Point(0, 0, 0), false));
    // Ends distinct only in z while z is ignored: a degenerate segment in the plane.
    EXPECT_FALSE(Point(5, 5, 0).isOnSegment(Point(0, 0, 0), Point(0, 0, 1), true));
}

TEST(Point, IsInSector) {
    const Point p1(0, 0, 0);
    // Sector from +x counterclockwise to +y around the origin.
    EXPECT_TRUE(Point(1, 1, 0).isInSector(Vector(1, 0, 0), p1, Vector(0, 1, 0), p1));
    EXPECT_FALSE(Point(-1, -1, 0).isInSector(Vector(1, 0, 0), p1, Vector(0, 1, 0), p1));
    EXPECT_TRUE(Point(0, 0, 0).isInSector(Vector(1, 0, 0), p1, Vector(0, 1, 0), p1));
    // Parallel lines of the same direction: between them or not; opposite directions: never.
    EXPECT_TRUE(Point(5, 1, 0).isInSector(Vector(1, 0, 0), Point(0, 0, 0), Vector(1, 0, 0), Point(0, 2, 0)));
    EXPECT_FALSE(Point(5, 3, 0).isInSector(Vector(1, 0, 0), Point(0, 0, 0), Vector(1, 0, 0), Point(0, 2, 0)));
    EXPECT_FALSE(
        Point(5, 1, 0).isInSector(Vector(1, 0, 0), Point(0, 0, 0), Vector(-1, 0, 0), Point(0, 2, 0)));
    EXPECT_EQ(thrownMessage([] {
                  (void)Point(1, 1, 0).isInSector(Vector(0, 0, 0), Point(0, 0, 0), Vector(1, 0, 0),
                                                  Point(0, 2, 0));
              }),
              "Undefined angle (zero vector)");
}

TEST(Point, OnEndPerpendicularAndAngularPosition) {
    double da, db;
    EXPECT_TRUE(Point(0, 3, 0).isOnEndPerpendicular(Point(0, 0, 0), Point(10, 0, 0), da, db));
    EXPECT_EQ(da, 3.0);
    EXPECT_EQ(db, 0.0);
    EXPECT_TRUE(Point(10, 3, 0).isOnEndPerpendicular(Point(0, 0, 0), Point(10, 0, 0), da, db));
    // The distance at the second end carries the opposite sign although the point lies on the same
    // side of the segment: +3 at the first end, -3 at the second.
    EXPECT_EQ(db, -3.0);
    EXPECT_FALSE(Point(5, 3, 0).isOnEndPerpendicular(Point(0, 0, 0), Point(10, 0, 0), da, db));

    const Point c(0, 0, 0), ref(1, 0, 0);
    // Measured from the ray towards ref, equal directions give 8 whatever the radii. A point on
    // the reference ray itself against one at 90 degrees gives 4, 45 against 315 degrees gives 2,
    // and 45 against 90 degrees gives 1.
    EXPECT_EQ(Point(2, 0, 0).angularPosition(Point(3, 0, 0), c, ref), 8);
    EXPECT_EQ(Point(2, 0, 0).angularPosition(Point(0, 3, 0), c, ref), 4);
    EXPECT_EQ(Point(1, 1, 0).angularPosition(Point(1, -1, 0), c, ref), 2);
    EXPECT_EQ(Point(1, 1, 0).angularPosition(Point(0, 1, 0), c, ref), 1);
}

TEST(Point, Placement) {
    Point out(0, 0, 7);
    Point::alignOnTriangle(out, Point(0, 0, 0), pointTestPi / 4, Point(2, 0, 0), pointTestPi / 4, false);
    // Base angles of 45 degrees over a base of length 2 put the apex 1 away from its middle. The
    // flag picks the side, false the right and true the left of the direction from first to second
    // base point, and the z of 7 is kept.
    EXPECT_POINT_NEAR(out, 1, -1, 7, 1e-12);
    Point::alignOnTriangle(out, Point(0, 0, 0), pointTestPi / 4, Point(2, 0, 0), pointTestPi / 4, true);
    EXPECT_POINT_NEAR(out, 1, 1, 7, 1e-12);
    EXPECT_EQ(
        thrownMessage([&] { Point::alignOnTriangle(out, Point(1, 1, 0), 0.5, Point(1, 1, 0), 0.5, false); }),
        "Divide By Zero");

    Point q;
    Point::alignOnPerpendicular(q, Point(0, 0, 0), 2, Point(10, 0, 0), 0, false);
    EXPECT_POINT_NEAR(q, 0, -2, 0, 1e-12);
    Point::alignOnPerpendicular(q, Point(0, 0, 0), 0, Point(10, 0, 0), 3, true);
    EXPECT_POINT_NEAR(q, 10, 3, 0, 1e-12);

    EXPECT_POINT_NEAR(Point(0, 0, 0).normalOffset(2, Point(1, 0, 0), Point(0, 1, 0)), 0, 0, 2, 1e-15);
    // Three points on one line have no normal, so the point comes back unmoved.
    EXPECT_POINT_NEAR(Point(0, 0, 0).normalOffset(2, Point(1, 0, 0), Point(2, 0, 0)), 0, 0, 0, 0);
}

TEST(PointLists, OrientationAndPlanarity) {
    Point a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    std::vector<Point*> ccw{&a, &b, &c, &d};
    std::vector<Point*> cw{&d, &c, &b, &a};
    EXPECT_TRUE(geometry::isAntiClockwise(ccw));
    EXPECT_FALSE(geometry::isAntiClockwise(cw));
    EXPECT_FALSE(geometry::isAntiClockwise({}));
    geometry::makeClockwise(ccw);
    // The pointers in the vector are reversed and the points stay where they are. A list that is
    // already clockwise is left as it is.
    EXPECT_EQ(ccw, cw);
    geometry::makeClockwise(cw);
    EXPECT_EQ(cw.front(), &d);

    EXPECT_TRUE(geometry::isPlanar({&a, &b, &c, &d}));
    Point lifted(0, 1, 1);
    EXPECT_FALSE(geometry::isPlanar({&a, &b, &c, &lifted}));
    EXPECT_TRUE(geometry::isPlanar({&a, &b, &lifted}));
    // Nearness is tested per axis with the limit included: the distance here is about 0.173, yet
    // each coordinate differs by no more than 0.1.
    EXPECT_TRUE(geometry::isNear(Point(0, 0, 0), Point(0.1, -0.1, 0.1), 0.1));
    EXPECT_FALSE(geometry::isNear(Point(0, 0, 0), Point(0.1, -0.1, 0.11), 0.1));
}

} // namespace
