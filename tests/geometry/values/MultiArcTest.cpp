/*
 * Checks a chain of circular arcs through given points, determined by the tangent at one of them,
 * the crown; the neighbouring arcs continue that tangent towards both ends. Most tests use points
 * of a single circle, so that radius, centre and length are known beforehand. From such chains
 * they derive offsets, divisions, rescaled shapes, copies and split parts. Ownership matters
 * throughout: setPoints() adopts the points it accepts, while offset chains and points handed out
 * by the division calls belong to the caller.
 */
#include "geometry/MultiArc.h"
#include "ThrownMessage.h"
#include "geometry/SingleArc.h"
#include "kfxcore/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using geometry::MultiArc;
using geometry::Point;
using geometry::Vector;

namespace {

constexpr double pi = std::numbers::pi;

using valuetest::thrownMessage;

// The angle is in degrees, counterclockwise from the positive x axis.
Point onCircle(double r, double degrees) {
    const double a = degrees * pi / 180;
    return {r * std::cos(a), r * std::sin(a), 0};
}

// Five points of the upper half of a circle of radius 2, crown at the top with a horizontal
// tangent pointing left (the counterclockwise direction of travel).
MultiArc semicircle() {
    // Four arcs of 45° running from (2, 0) to (-2, 0): length 2π, rise 2 and chord 4, figures the
    // tests below rely on.
    return MultiArc({onCircle(2, 0), onCircle(2, 45), onCircle(2, 90), onCircle(2, 135), onCircle(2, 180)},
                    Vector(-1, 0, 0), 2);
}

TEST(MultiArc, PointsOfOneCircleGiveArcsOfThatCircle) {
    // The tangent at 60° of a counterclockwise unit circle is (−sin 60°, cos 60°).
    const MultiArc exact({onCircle(1, 0), onCircle(1, 60), onCircle(1, 120)},
                         Vector(-std::sin(pi / 3), std::cos(pi / 3), 0), 1);
    ASSERT_EQ(exact.numberOfArcs(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        const geometry::SingleArc* arc = exact.arcAt(i);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->centre()->x(), 0, 1e-9);
        EXPECT_NEAR(arc->centre()->y(), 0, 1e-9);
        EXPECT_NEAR(arc->radius(), 1, 1e-9);
    }
    // Two sweeps of 60° on the unit circle add up to 2π/3.
    EXPECT_NEAR(exact.length(), 2 * pi / 3, 1e-9);
}

TEST(MultiArc, CrownAtEitherEndAndBadInput) {
    const std::vector<Point> pts{onCircle(2, 0), onCircle(2, 90), onCircle(2, 180)};
    // With the crown at an end the tangent is carried in one direction only, forwards from index 0
    // or backwards from index 2. Both vectors are tangents of the same counterclockwise travel,
    // (0, 1) at the right end and (0, -1) at the left, so both chains must be the same half
    // circle.
    const MultiArc forward(pts, Vector(0, 1, 0), 0);
    const MultiArc backward(pts, Vector(0, -1, 0), 2);
    for (const MultiArc* chain : {&forward, &backward}) {
        ASSERT_EQ(chain->numberOfArcs(), 2u);
        EXPECT_NEAR(chain->arcAt(1)->radius(), 2, 1e-9);
        EXPECT_NEAR(chain->length(), 2 * pi, 1e-9);
    }
    EXPECT_EQ(thrownMessage([] { MultiArc m({Point(0, 0, 0)}, Vector(1, 0, 0), 0); }),
              "Number of Points less than 2");
    // Point indices run from 0 to 2 here and arc indices from 0 to 1; the first value past either
    // range throws.
    EXPECT_EQ(thrownMessage([&] { MultiArc m(pts, Vector(1, 0, 0), 3); }), "invalid point index ");
    EXPECT_EQ(thrownMessage([&] { (void)forward.arcAt(2); }), "Line number invalid");
    // The cast selects the constructor that takes a pointer.
    EXPECT_EQ(thrownMessage([] { MultiArc m(static_cast<const MultiArc*>(nullptr)); }),
              "Null input PolyLine");
}

TEST(MultiArc, StraightContinuationIsAStraightSegment) {
    const MultiArc chain({Point(0, 0, 0), Point(1, 0, 0), Point(2, 1, 0)}, Vector(1, 0, 0), 0);
    ASSERT_EQ(chain.numberOfArcs(), 2u);
    // A null arc marks a straight piece, so test arcAt() before using its result. The piece still
    // passes its direction on: the next arc starts along (1, 0).
    EXPECT_EQ(chain.arcAt(0), nullptr);
    ASSERT_NE(chain.arcAt(1), nullptr);
    EXPECT_NEAR(chain.arcAt(1)->startDirection().x(), 1, 1e-12);
    // The chain cannot be offset while it has a straight piece. The delete only matters if the
    // call returns instead of throwing.
    EXPECT_THAT(thrownMessage([&] { delete chain.offset(1.0); }), testing::HasSubstr("straight segment"));
}

TEST(MultiArc, RiseAndSpanAndRise) {
    MultiArc chain = semicircle();
    EXPECT_NEAR(chain.rise(), 2, 1e-12);
    EXPECT_NEAR(chain.chordLength(), 4, 1e-12);
    // The current span and rise leave the vertices where they are.
    const auto before = chain.vertices();
    // The span is signed: the chain runs from x = 2 to x = -2, so its current span is -4, and a
    // positive value would turn it round.
    chain.setSpanAndRise(-4, 2, true);
    const auto after = chain.vertices();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x(), before[i].x(), 1e-12);
        EXPECT_NEAR(after[i].y(), before[i].y(), 1e-12);
    }
    chain.setSpanAndRise(-8, 1, true);
    // The first point stays in place: 2 - 8 = -6.
    EXPECT_NEAR(chain.lastPoint()->x(), -6, 1e-12);
    EXPECT_NEAR(chain.rise(), 1, 1e-12);
    EXPECT_EQ(chain.numberOfArcs(), 4u);
}

TEST(MultiArc, RegressionSpanAndRiseOfAFlatChainThrows) {
    MultiArc flat({Point(0, 0, 0), Point(1, 1, 0), Point(2, 0, 0)}, Vector(1, 0, 0), 1);
    flat.setSpanAndRise(4, 2, true);
    EXPECT_NEAR(flat.rise(), 2, 1e-12);
    // A chain whose crown is level with its ends has no rise to scale.
    MultiArc level({Point(0, 0, 0), Point(1, 1, 0), Point(2, 0, 0)}, Vector(1, 0, 0), 0);
    const auto before = level.vertices();
    // The crown is the first point, at the height of the ends, so the rise is 0 and no factor can
    // turn it into 2. The exception comes before the vertex checked below has moved.
    EXPECT_THAT(thrownMessage([&] { level.setSpanAndRise(4, 2, true); }),
                testing::HasSubstr("zero span or zero rise"));
    EXPECT_EQ(level.vertices()[1].y(), before[1].y());
}

TEST(MultiArc, LimitEndAngle) {
    const MultiArc chain = semicircle();
    Point end(std::cos(0.1 * pi / 180), std::sin(0.1 * pi / 180), 0);
    // The end point is turned about the given base point, in place: 0.1° above the horizontal
    // becomes 2°, while the steeper 10° further down is left alone.
    chain.limitEndAngle(false, geometry::origin, end);
    EXPECT_NEAR(std::atan2(end.y(), end.x()), 2 * pi / 180, 1e-12);
    Point steep(std::cos(10 * pi / 180), std::sin(10 * pi / 180), 0);
    const Point copy = steep;
    chain.limitEndAngle(false, geometry::origin, steep);
    EXPECT_NEAR(steep.x(), copy.x(), 1e-15);
    EXPECT_NEAR(steep.y(), copy.y(), 1e-15);
}

TEST(MultiArc, RegressionLimitEndAngleAtTheStartMirrorsTheEnd) {
    // At the start the direction is measured clockwise from −x: within 0.5° above the spring
    // line it is turned to 2° above; any other direction (steeper, below, or pointing inwards
    // as an intrados offset does) keeps its place.
    const MultiArc chain = semicircle();
    const auto limited = [&](double degrees) {
        // Each direction is tried at distance 1 from the origin and read back as an angle, so only
        // the turning is compared.
        Point end(std::cos(degrees * pi / 180), std::sin(degrees * pi / 180), 0);
        chain.limitEndAngle(true, geometry::origin, end);
        return std::atan2(end.y(), end.x()) * 180 / pi;
    };
    // 179.9° is 0.1° above the spring line on the left, within the 0.5° limit, so it becomes 180 -
    // 2 = 178. At 135° the direction is 45° above and stays.
    EXPECT_NEAR(limited(179.9), 178, 1e-9);
    EXPECT_NEAR(limited(180), 178, 1e-9);
    EXPECT_NEAR(limited(135), 135, 1e-9);
    EXPECT_NEAR(limited(-170), -170, 1e-9);
    EXPECT_NEAR(limited(0), 0, 1e-9);
    EXPECT_NEAR(limited(0.1), 0.1, 1e-9);
    // No offset: nothing to limit (the direction of a zero vector is undefined).
    Point same(1, 2, 0);
    chain.limitEndAngle(false, Point(1, 2, 0), same);
    EXPECT_EQ(same.x(), 1.0);
    EXPECT_EQ(same.y(), 2.0);
}

TEST(MultiArc, RegressionSetPointsRefusesNullAndRepeatedPoints) {
    MultiArc chain({Point(0, 0, 0), Point(1, 1, 0), Point(2, 0, 0)}, Vector(1, 0, 0), 1);
    // A refused call adopts nothing, so these points stay the test's own.
    Point a(3, 0, 0), b(4, 1, 0);
    EXPECT_EQ(thrownMessage([&] { chain.setPoints({&a, nullptr}); }), " NULL Input Point");
    // An adopted point must have one place in the chain only, or one object would be owned twice.
    EXPECT_EQ(thrownMessage([&] { chain.setPoints({&a, &b, &a}); }), "The same point is given twice");
    EXPECT_EQ(chain.numberOfPoints(), 3u) << "a refused call leaves the chain as it was";
    // Still the half circle of radius 1, so the arcs survived the refused calls as well as the
    // points.
    EXPECT_NEAR(chain.length(), pi, 1e-9);
}

TEST(MultiArc, OffsetKeepsCentresAndSweeps) {
    const MultiArc chain = semicircle();
    // The offset is a new chain that the caller must delete. A positive distance goes outwards
    // here, from radius 2 to 3, and with the sweep unchanged the length grows from 2π to 3π.
    std::unique_ptr<MultiArc> outer(chain.offset(1.0));
    for (unsigned i = 0; i < outer->numberOfArcs(); ++i) {
        EXPECT_NEAR(outer->arcAt(i)->radius(), 3, 1e-9);
        EXPECT_NEAR(outer->arcAt(i)->centre()->x(), 0, 1e-9);
    }
    EXPECT_NEAR(outer->length(), 3 * pi, 1e-9);
    EXPECT_NEAR(chain.length(), 2 * pi, 1e-9) << "the original is unchanged";
}

TEST(MultiArc, OffsetPointsAndDivisions) {
    const MultiArc chain = semicircle();
    {
        // An arch whose ends turn under: their outward offsets lie below the ends and are moved
        // to y = 5.
        const MultiArc under(
            {onCircle(2, -30), onCircle(2, 45), onCircle(2, 90), onCircle(2, 135), onCircle(2, 210)},
            Vector(-1, 0, 0), 2);
        std::vector<Point> list;
        under.offsetPoints(3, list, 1.0);
        // Three points means both ends and the middle. The ends at -30° and 210° have offsets at
        // height 3 * sin(-30°) = -1.5, while the crown's offset at y = 3 is kept.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].y(), 5.0);
        EXPECT_NEAR(list[1].y(), 3, 1e-9);
        EXPECT_EQ(list[2].y(), 5.0);
        list.clear();
        chain.offsetPoints(5, list, 1.0);
        EXPECT_NEAR(list[1].distance(geometry::origin), 3, 1e-9);
    }

    geometry::ParameterPoints pairs;
    chain.divideOffset(5, pairs, 1.0);
    ASSERT_EQ(pairs.size(), 5u);
    // Five points divide the parameter into steps of 0.25, so the third is the crown at 0.5,
    // offset to (0, 3).
    EXPECT_NEAR(pairs[2].first, 0.5, 1e-9);
    EXPECT_NEAR(pairs[2].second->y(), 3, 1e-9);
    EXPECT_EQ(pairs.back().first, 1.0);
    for (auto& p : pairs)
        delete p.second;

    std::vector<Point*> points;
    // Three points give 0, 0.5 and 1, five give the quarter steps; shared parameters appear once.
    chain.divideIntoPoints(points, 3, 5, 1.0);
    EXPECT_EQ(points.size(), 5u) << "0, 0.25, 0.5, 0.75 and 1 merged";
    for (auto* p : points) {
        // These points lie on the chain itself, at radius 2, not on an offset of it.
        EXPECT_NEAR(p->distance(geometry::origin), 2, 1e-9);
        delete p;
    }
}

TEST(MultiArc, ProjectDivisionAndRadialIntersections) {
    const MultiArc inner = semicircle();
    std::unique_ptr<MultiArc> outer(inner.offset(1.0));
    geometry::ParameterPoints pairs;
    // The list is seeded with the point for parameter 0. The call adds the other four of the five
    // and returns the number added, not the size of the list.
    pairs.emplace_back(0.0, new Point(*outer->firstPoint()));
    EXPECT_EQ(inner.projectDivision(5, pairs, *outer), 4u);
    EXPECT_NEAR(pairs[2].first, 0.5, 1e-9);
    EXPECT_NEAR(pairs[2].second->y(), 3, 1e-9);
    for (auto& p : pairs)
        delete p.second;

    Point out;
    double t = -1;
    // The radius through the first inner point (2, 0) meets the outer chain at (3, 0), its start,
    // so t is 0; the last one meets it at (-3, 0), where t is 1.
    ASSERT_TRUE(inner.firstRadialIntersection(*outer, out, t));
    EXPECT_NEAR(out.x(), 3, 1e-9);
    EXPECT_NEAR(t, 0, 1e-9);
    ASSERT_TRUE(inner.lastRadialIntersection(*outer, out, t));
    EXPECT_NEAR(out.x(), -3, 1e-9);
    EXPECT_NEAR(t, 1, 1e-9);
}

TEST(MultiArc, SetPointsCopiesAndSplit) {
    MultiArc chain;
    // The chain takes over these points, so the test does not delete them. No crown or tangent is
    // given: the highest point, index 1, becomes the crown, and radius 1 about y = 0 means its
    // tangent is horizontal.
    chain.setPoints({new Point(0, 0, 0), new Point(1, 1, 0), new Point(2, 0, 0)});
    EXPECT_EQ(chain.crownIndex(), 1u);
    EXPECT_NEAR(chain.arcAt(0)->radius(), 1, 1e-9);
    EXPECT_NEAR(chain.arcAt(0)->centre()->y(), 0, 1e-9);

    const MultiArc copy(chain);
    EXPECT_EQ(copy.numberOfPoints(), 3u);
    // A copy has point objects of its own, so either chain can be changed or destroyed without the
    // other.
    EXPECT_NE(copy.firstPoint(), chain.firstPoint());
    EXPECT_NEAR(copy.rise(), 1, 1e-12);
    MultiArc assigned;
    assigned.assign(chain);
    EXPECT_NEAR(assigned.length(), pi, 1e-9);
    EXPECT_NEAR(assigned.midPoint()->y(), 1, 1e-9);

    MultiArc before, after;
    // The point lies inside the first arc, 45° from the start on the circle about (1, 0), so that
    // arc itself is cut: π/4 goes to the first part and 3π/4 to the second.
    ASSERT_TRUE(chain.split(Point(1 - std::sqrt(0.5), std::sqrt(0.5), 0), &before, &after));
    EXPECT_NEAR(before.length(), pi / 4, 1e-9);
    EXPECT_NEAR(after.length(), 3 * pi / 4, 1e-9);
}

} // namespace
