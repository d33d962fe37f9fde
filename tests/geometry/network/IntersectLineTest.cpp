/*
 * Checks the lines from which a network is built, and the solver for the nearest points of two
 * segments. The line tests cover the order of the ends, layer keywords, meeting points, merging of
 * overlaps and scaling. Several results depend on which line is the receiver, so pairs are often
 * tried both ways round. The solver tests read the two positions along the segments, the distance
 * and the active bounds after a successful solve.
 */
#include "geometry/IntersectLine.h"
#include "geometry/ProximityLineSegLineSeg.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using geometry::IntersectLine;
using geometry::Point;

// The comparison allows four units in the last place, so it still tells 2.0000005 from 2, although
// the ordering treats these heights as equal.
void expectEnds(const IntersectLine& l, double x1, double y1, double x2, double y2) {
    EXPECT_DOUBLE_EQ(l.firstPoint()->x(), x1);
    EXPECT_DOUBLE_EQ(l.firstPoint()->y(), y1);
    EXPECT_DOUBLE_EQ(l.secondPoint()->x(), x2);
    EXPECT_DOUBLE_EQ(l.secondPoint()->y(), y2);
}

TEST(IntersectLine, OrdersItsEndsLowerFirstThenLeft) {
    expectEnds(IntersectLine(Point(5, 2, 0), Point(1, 2, 0)), 1, 2, 5, 2);
    expectEnds(IntersectLine(Point(0, 3, 0), Point(0, 1, 0)), 0, 1, 0, 3);
    // Heights within the tolerance count as equal: ordered by x.
    expectEnds(IntersectLine(Point(4, 2.0000005, 0), Point(1, 2, 0)), 1, 2, 4, 2.0000005);
    const IntersectLine l(Point(0, 0, 0), Point(1, 1, 0));
    EXPECT_TRUE(l.isIntersectEnabled());
    EXPECT_EQ(l.kind(), 2);
}

TEST(IntersectLine, LayerKeywordsClearTheirFlags) {
    struct Case {
        const char* layer;
        QStringList keywords;
        bool intersect;
        bool twoD;
    };
    // The layer is split at double underscores. The upper-case control words drop out of the
    // keyword list, whereas the lower-case one clears the flag and yet stays in the list.
    const Case cases[] = {
        {"A__NO_INTERSECT__DISABLE_2D", {"A"}, false, false},
        {"B__no_intersect", {"B", "no_intersect"}, false, true},
        {"", {""}, true, true},
        {"Soil", {"Soil"}, true, true},
    };
    for (const auto& c : cases) {
        IntersectLine l(Point(0, 0, 0), Point(1, 0, 0));
        l.setLayer(QString::fromUtf8(c.layer));
        EXPECT_EQ(l.layer(), QString::fromUtf8(c.layer));
        EXPECT_EQ(l.keywords(), c.keywords) << c.layer;
        EXPECT_EQ(l.isIntersectEnabled(), c.intersect) << c.layer;
        EXPECT_EQ(l.is2dEnabled(), c.twoD) << c.layer;
    }
}

TEST(IntersectLine, IntersectionPrefersEndsOfCollinearLines) {
    const IntersectLine a(Point(0, 0, 0), Point(2, 0, 0)), b(Point(1, 0, 0), Point(3, 0, 0));
    Point out;
    // The receiver's own ends take precedence: a's end at 2 lies on b, which spans 1 to 3, while
    // in the reverse call b's end at 1 lies on a.
    ASSERT_TRUE(a.intersectionWith(b, out));
    EXPECT_DOUBLE_EQ(out.x(), 2.0);
    ASSERT_TRUE(b.intersectionWith(a, out));
    EXPECT_DOUBLE_EQ(out.x(), 1.0);

    const IntersectLine apart(Point(0, 1, 0), Point(2, 1, 0));
    EXPECT_FALSE(a.intersectionWith(apart, out));

    const IntersectLine crossing(Point(5, -1, 0), Point(5, 1, 0));
    ASSERT_TRUE(a.intersectionWith(crossing, out));
    EXPECT_DOUBLE_EQ(out.x(), 5.0); // the infinite lines meet outside this segment
}

TEST(IntersectLine, RegressionCollinearContainmentMeetsInEitherOrder) {
    // With the longer segment first, neither of its ends lies on the shorter one, and the pair
    // was reported as not meeting at all.
    struct Case {
        const char* name;
        Point a1, a2, b1, b2;
        double x, y;
    };
    const Case cases[] = {
        {"inside, horizontal", {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, 0},
        {"inside, slanted", {0, 0, 0}, {4, 4, 0}, {1, 1, 0}, {3, 3, 0}, 1, 1},
        {"sharing the first end", {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IntersectLine longer(c.a1, c.a2), shorter(c.b1, c.b2);
        Point out;
        // Both orders must give the first end of the contained line, here x = 1 in the first case,
        // unlike the partial overlap, where each order gives a different point.
        ASSERT_TRUE(longer.intersectionWith(shorter, out));
        EXPECT_DOUBLE_EQ(out.x(), c.x);
        EXPECT_DOUBLE_EQ(out.y(), c.y);
        ASSERT_TRUE(shorter.intersectionWith(longer, out));
        EXPECT_DOUBLE_EQ(out.x(), c.x);
        EXPECT_DOUBLE_EQ(out.y(), c.y);
    }
    // Collinear but apart still do not meet.
    const IntersectLine a(Point(0, 0, 0), Point(1, 0, 0)), b(Point(2, 0, 0), Point(3, 0, 0));
    Point out;
    EXPECT_FALSE(a.intersectionWith(b, out));
    EXPECT_FALSE(b.intersectionWith(a, out));
}

TEST(IntersectLine, AbsorbsCollinearOverlaps) {
    {
        IntersectLine kept(Point(0, 0, 0), Point(2, 0, 0));
        // False means that the other line is still needed. The kept line is cut back from 0..2 to
        // 0..1, and together with the other's 1..3 they cover the same stretch without
        // overlapping.
        EXPECT_FALSE(kept.absorb(IntersectLine(Point(1, 0, 0), Point(3, 0, 0))));
        expectEnds(kept, 0, 0, 1, 0);
    }
    {
        IntersectLine kept(Point(0, 0, 0), Point(2, 0, 0));
        // True means that the argument adds nothing more and can be dropped, here because 0.5..1.5
        // lies within 0..2.
        EXPECT_TRUE(kept.absorb(IntersectLine(Point(0.5, 0, 0), Point(1.5, 0, 0))));
        expectEnds(kept, 0, 0, 2, 0);
        EXPECT_TRUE(kept.absorb(IntersectLine(Point(2, 0, 0), Point(0, 0, 0))));
    }
    {
        IntersectLine kept(Point(1, 0, 0), Point(2, 0, 0));
        kept.setLayer("Old__DISABLE_2D");
        IntersectLine wider(Point(0, 0, 0), Point(3, 0, 0));
        wider.setLayer("New");
        EXPECT_TRUE(kept.absorb(wider));
        expectEnds(kept, 0, 0, 3, 0);
        EXPECT_EQ(kept.layer(), QString("New"));
        // The kept line takes over the wider line's ends and layer, but its own cleared 2D flag
        // survives, although the new layer name has no such keyword.
        EXPECT_FALSE(kept.is2dEnabled());
    }
    {
        IntersectLine kept(Point(0, 0, 0), Point(2, 0, 0));
        // Neither a parallel line at another height nor a crossing one is a collinear overlap, so
        // the kept line must stay as it was.
        EXPECT_FALSE(kept.absorb(IntersectLine(Point(0, 1, 0), Point(2, 1, 0))));
        EXPECT_FALSE(kept.absorb(IntersectLine(Point(1, -1, 0), Point(1, 1, 0))));
        expectEnds(kept, 0, 0, 2, 0);
    }
}

TEST(IntersectLine, TranslatesAndScalesOrRefusesWithoutMoving) {
    IntersectLine l(Point(10, 5, 0), Point(20, 5, 0));
    // The shift comes before the scaling: (20 - 10) * 0.001 = 0.01. Scaling first would give 0.02
    // - 10.
    l.translateAndScale(-10, -5, 0.001);
    EXPECT_EQ(l.firstPoint()->x(), 0.0);
    EXPECT_EQ(l.firstPoint()->y(), 0.0);
    EXPECT_NEAR(l.secondPoint()->x(), 0.01, 1e-15);
    EXPECT_EQ(l.secondPoint()->y(), 0.0);

    IntersectLine m(Point(10, 5, 0), Point(20, 5, 0));
    try {
        m.translateAndScale(-10, -5, 0.0);
        FAIL() << "a zero factor must be refused";
    } catch (const kfx::Exception& e) {
        EXPECT_STREQ(e.message(), "factor is Zero");
    }
    // The factor must be checked before the shift is applied, or the ends would already be at (0,
    // 0) and (10, 0) when the exception leaves.
    expectEnds(m, 10, 5, 20, 5);

    geometry::PointShape p(1, 2, 3);
    // Unlike a line, a point accepts a zero factor, and x becomes (1 + 1) * 0 = 0.
    p.translateAndScale(1, 1, 0.0);
    EXPECT_EQ(p.x(), 0.0);
    EXPECT_FALSE(p.isIntersectEnabled());
    EXPECT_TRUE(p.boundingBox().isValid());
}

TEST(ProximityLineSegLineSeg, FindsNearestPointsOfClosedSegments) {
    struct Case {
        const char* name;
        Point a1, a2, b1, b2;
        // The values s and t are fractions along the first and second segment, from 0 at the first
        // end to 1 at the second. A value of -1 marks a case with many equally near pairs, where
        // just the distance is checked.
        double s, t, distance;
    };
    const Case cases[] = {
        {"skew crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, 0.5, 0.5, 1.0},
        {"beyond the first end", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, -1, 0}, 1.0, 0.5, 1.0},
        {"corner to corner", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 3, 0}, 1.0, 0.0, std::sqrt(2.0)},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, -1.0, -1.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geometry::ProximityLineSegLineSeg solver;
        const geometry::StraightLine a(c.a1, c.a2), b(c.b1, c.b2);
        ASSERT_TRUE(solver.solve(a, b));
        if (c.s >= 0.0) {
            EXPECT_NEAR(solver.solution()[0], c.s, 1e-9);
            EXPECT_NEAR(solver.solution()[1], c.t, 1e-9);
        }
        EXPECT_NEAR(solver.distance(), c.distance, 1e-6);
    }
    geometry::ProximityLineSegLineSeg solver;
    const geometry::StraightLine a(Point(0, 0, 0), Point(1, 0, 0));
    const geometry::StraightLine empty;
    // A default-constructed line has no usable ends, and the solver reports this by throwing, not
    // by returning false.
    EXPECT_THROW(solver.solve(a, empty), kfx::Exception);
}

} // namespace

namespace {

TEST(ProximityLineSegLineSeg, KeepsTheBoundThatStopsTheSegment) {
    // The free optimum s = 2 violates 1 - s >= 0; that bound becomes active and its multiplier
    // entry (-1) is not positive, so it stays.
    geometry::ProximityLineSegLineSeg solver;
    const geometry::StraightLine a(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    const geometry::StraightLine b(geometry::Point(2, 1, 0), geometry::Point(2, -1, 0));
    ASSERT_TRUE(solver.solve(a, b));
    EXPECT_EQ(solver.activeCount(), 1);
    EXPECT_TRUE(solver.isActive(1));
    EXPECT_NEAR(solver.solution()[0], 1.0, 1e-12);
    EXPECT_NEAR(solver.solution()[1], 0.5, 1e-12);
    // At s = 1 and t = 0.5 the nearest points are (1, 0, 0) and (2, 0, 0). The slope of half the
    // squared distance along s is then 1 - 2 = -1, which is the entry stored after s and t.
    EXPECT_NEAR(solver.solution()[2], -1.0, 1e-12);
    EXPECT_NEAR(solver.distance(), 1.0, 1e-12);
}

} // namespace
