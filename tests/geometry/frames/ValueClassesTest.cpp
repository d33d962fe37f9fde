/*
 * Checks the geometric answers of triangles and of construction lines, including inputs that have
 * no proper answer. Both are built from the addresses of points declared in the test, so those
 * points must outlive them. Results come back as return values or through an output point that is
 * read after the call.
 */
#include "geometry/ConstructionLine.h"
#include "geometry/StraightLine.h"
#include "geometry/Triangle.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

namespace {

using geometry::ConstructionLine;
using geometry::Point;
using geometry::StraightLine;
using geometry::Triangle;

TEST(Triangle, AreaCentroidAndSignedDistance) {
    Point a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    Triangle t(&a, &b, &c);
    EXPECT_DOUBLE_EQ(t.area(), 0.5);
    const Point g = t.centroid();
    EXPECT_DOUBLE_EQ(g.x(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(g.y(), 1.0 / 3.0);
    // The point lies outside the triangle's outline, so the distance is to the plane. The corners
    // run anticlockwise seen from +z, which makes that side positive; swapping two of them flips
    // the sign.
    EXPECT_DOUBLE_EQ(t.signedDistance(Point(5, 5, 2)), 2.0);
    Triangle reversed(&a, &c, &b);
    EXPECT_DOUBLE_EQ(reversed.signedDistance(Point(5, 5, 2)), -2.0);

    Point p(0, 0, 0), q(3, 0, 0), r(0, 4, 0);
    EXPECT_DOUBLE_EQ(Triangle(&p, &q, &r).area(), 6.0);
}

TEST(Triangle, DegenerateCornersGiveDefinedAnswers) {
    Point a(0, 0, 0), b(0.1, 0.1, 0), c(0.3, 0.3, 0);
    Triangle collinear(&a, &b, &c);
    EXPECT_EQ(collinear.area(), 0.0);
    // Collinear corners have no normal to measure along, and the answer is then exactly 0.
    EXPECT_EQ(collinear.signedDistance(Point(1, 2, 3)), 0.0);
    Triangle empty;
    EXPECT_THROW(empty.area(), kfx::Exception);
    EXPECT_THROW(empty.centroid(), kfx::Exception);
}

TEST(ConstructionLine, MeetsOtherLinesByTheirOwnRules) {
    Point a(0, 0, 0), b(1, 1, 0), c(0, 1, 0), d(1, 0, 0);
    ConstructionLine diagonal(&a, &b), antidiagonal(&c, &d);
    Point out;
    ASSERT_TRUE(diagonal.intersectWith(antidiagonal, out));
    EXPECT_NEAR(out.x(), 0.5, 1e-12);
    EXPECT_NEAR(out.y(), 0.5, 1e-12);

    Point e(5, 1, 0), f(6, 1, 0);
    ConstructionLine xAxis(&a, &d), parallel(&e, &f);
    EXPECT_FALSE(xAxis.intersectWith(parallel, out));

    // A straight segment requires the crossing to lie on itself.
    const StraightLine through(Point(2, -1, 0), Point(2, 1, 0));
    // The crossing (2, 0) lies beyond d at x = 1, which is accepted because the construction line
    // does not end at its points.
    ASSERT_TRUE(xAxis.intersectWith(through, out));
    EXPECT_NEAR(out.x(), 2.0, 1e-12);
    EXPECT_NEAR(out.y(), 0.0, 1e-12);
    const StraightLine shortOfIt(Point(2, -1, 0), Point(2, -0.5, 0));
    EXPECT_FALSE(xAxis.intersectWith(shortOfIt, out));
}

TEST(ConstructionLine, IsUnboundedForDistancesAndLength) {
    Point a(0, 0, 0), b(1, 0, 0);
    ConstructionLine line(&a, &b);
    Point foot;
    EXPECT_DOUBLE_EQ(line.distanceTo(Point(3, 4, 0), foot), 4.0);
    EXPECT_DOUBLE_EQ(foot.x(), 3.0);
    EXPECT_DOUBLE_EQ(foot.y(), 0.0);
    // The length is a fixed value that does not depend on the points, which are 1 apart here.
    EXPECT_EQ(line.length(), 1e30);
    line.projectPoint(Point(-2, 7, 0), foot);
    EXPECT_DOUBLE_EQ(foot.x(), -2.0);
    // Destroying the line leaves its points to their owner.
    { ConstructionLine temporary(&a, &b); }
    EXPECT_EQ(a.x(), 0.0);
}

} // namespace
