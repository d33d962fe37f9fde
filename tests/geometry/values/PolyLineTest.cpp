/*
 * Checks PolyLine, a chain of straight segments and arcs, and the upper outline that a Polygon
 * derives from itself. The tests cover position queries, editing, cutting into parts, transforms
 * and the refusals of empty or damaged chains. Parameters run from 0 to 1 by length along the
 * whole chain. Neighbouring segments share the vertex object between them, so the tests check
 * pointer identity after edits as well as coordinates. Parts handed out as raw Line pointers
 * belong to the caller, who must delete them.
 */
#include "geometry/PolyLine.h"
#include "geometry/Polygon.h"
#include "geometry/SingleArc.h"
#include "geometry/StraightLine.h"
#include "kfxcore/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using geometry::Point;
using geometry::PolyLine;
using geometry::Vector;

namespace {

constexpr double polyLineTestPi = std::numbers::pi;

// Returns the message and code of a kfx::Exception, or a placeholder pair if f returns normally.
// Exceptions of other types are not caught here and make the test fail.
template <class F> std::pair<std::string, int> thrown(F&& f) {
    try {
        f();
    } catch (const kfx::Exception& e) {
        return {e.message(), e.code()};
    }
    return {"(nothing thrown)", -2};
}

// Rounding to nine decimals lets the vertices be compared exactly as pairs in spite of tiny
// arithmetic errors. The z coordinate is dropped.
std::vector<std::pair<double, double>> xy(const PolyLine& p) {
    std::vector<std::pair<double, double>> out;
    for (const Point& v : p.vertices())
        out.emplace_back(std::round(v.x() * 1e9) / 1e9, std::round(v.y() * 1e9) / 1e9);
    return out;
}

using XY = std::pair<double, double>;

// Three segments of length 1 along x, so parameter t lies at x = 3t; the expected values of the
// tests that cut this chain follow from that.
PolyLine abcd() { return PolyLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}); }

TEST(PolyLine, IsAboveTable) {
    const PolyLine roof({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    struct {
        Point p;
        // The answer tells whether the polyline is above the point, not the reverse: 1 if it is,
        // 0.5 if the point lies on it, and 0 if it is below the point or does not cover its x.
        double answer;
        bool covered, atEnd;
    } cases[] = {
        {{1, 0.5, 0}, 1.0, true, false}, {{1, 1, 0}, 0.5, true, false}, {{3, 0, 0}, 0.0, false, false},
        {{0, -1, 0}, 1.0, true, true},   {{2, 0, 0}, 0.5, true, true},  {{0.5, 2, 0}, 0.0, true, false},
    };
    for (const auto& c : cases) {
        // Both flags start with the wrong value, so a call that fails to write one of them is
        // noticed.
        bool covered = !c.covered, atEnd = !c.atEnd;
        EXPECT_EQ(roof.isAbove(c.p, covered, atEnd), c.answer) << c.p;
        EXPECT_EQ(covered, c.covered) << c.p;
        EXPECT_EQ(atEnd, c.atEnd) << c.p;
    }
    // A shared vertex decides by the earlier segment.
    const PolyLine step({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {2, 2, 0}});
    bool covered, atEnd;
    // The point lies on the vertical piece at x = 1, which alone would give 0.5. The flat segment
    // before it also reaches x = 1 and comes first; it lies at y = 0, below the point, hence 0.
    EXPECT_EQ(step.isAbove(Point(1, 1, 0), covered, atEnd), 0.0);
    EXPECT_EQ(
        thrown([] {
            bool c, e;
            (void)PolyLine({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}).isAbove(Point(1, 1, 0), c, e);
        }),
        std::make_pair(std::string("Error in polyline above point check. Polyline is not monotonic."), 0));
}

TEST(PolyLine, RegressionIsAboveOnALeadingVerticalSegment) {
    const PolyLine wall({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}});
    bool covered, atEnd;
    // With no earlier segment to decide, the vertical one is judged by its range of y from 0 to 2:
    // a point below it gives 1, one within it 0.5, one above it 0.
    EXPECT_EQ(wall.isAbove(Point(0, -1, 0), covered, atEnd), 1.0);
    EXPECT_EQ(wall.isAbove(Point(0, 1, 0), covered, atEnd), 0.5);
    EXPECT_EQ(wall.isAbove(Point(0, 3, 0), covered, atEnd), 0.0);
    EXPECT_TRUE(covered);
    EXPECT_TRUE(atEnd);
}

TEST(PolyLine, AreaBelowAndMonotonic) {
    EXPECT_DOUBLE_EQ(PolyLine({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}).areaBelow(), 4);
    // The sign follows the direction of travel: left to right counts positive, and the same
    // outline run backwards gives -4.
    EXPECT_DOUBLE_EQ(PolyLine({{4, 0, 0}, {2, 2, 0}, {0, 0, 0}}).areaBelow(), -4);
    EXPECT_EQ(thrown([] { (void)PolyLine({{0, 0, 0}}).areaBelow(); }).second, 1016);
    EXPECT_TRUE(PolyLine({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}).isMonotonic());
    // A step back in x of 5e-7 is within the tolerance and still monotonic; a step back of 1 is
    // not.
    EXPECT_TRUE(PolyLine({{0, 0, 0}, {1, 0, 0}, {1 - 5e-7, 0, 0}, {2, 0, 0}}).isMonotonic());
    EXPECT_FALSE(PolyLine({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}).isMonotonic());
}

TEST(PolyLine, SegmentAtAndPointAt) {
    const PolyLine two({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    const Point mid = two.pointAt(0.5);
    EXPECT_NEAR(mid.x(), 1, 1e-12);
    EXPECT_NEAR(mid.y(), 1, 1e-12);
    double local;
    // The two segments are equally long, so 0.25 of the whole is the middle of the first: index 0,
    // local parameter 0.5.
    EXPECT_EQ(two.segmentAt(0.25, local), 0u);
    EXPECT_NEAR(local, 0.5, 1e-12);
    EXPECT_EQ(two.segmentAt(0.75, local), 1u);
    EXPECT_NEAR(local, 0.5, 1e-12);
    EXPECT_EQ(thrown([] { (void)PolyLine().pointAt(0.5); }).first, "the PolyLine is invalid");
}

TEST(PolyLine, RegressionSegmentAtXPastTheEnd) {
    const PolyLine p({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    double dx = -1;
    EXPECT_EQ(p.segmentAtX(0.5, dx), 0u);
    EXPECT_EQ(dx, 0.5);
    // A shared vertex belongs to the segment that starts there, hence index 1 with offset 0. Past
    // the end the last segment is returned and the offset keeps growing: x = 7 gives 7 - 1 = 6,
    // although that segment is 2 long.
    EXPECT_EQ(p.segmentAtX(1, dx), 1u);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(p.segmentAtX(3, dx), 1u);
    EXPECT_EQ(dx, 2.0);
    EXPECT_EQ(p.segmentAtX(7, dx), 1u);
    EXPECT_EQ(dx, 6.0);
    // An empty polyline also answers index 0, so the result alone does not prove that a segment
    // exists.
    EXPECT_EQ(PolyLine().segmentAtX(1, dx), 0u);
    EXPECT_EQ(dx, 0.0);
}

TEST(PolyLine, RemoveLine) {
    PolyLine p = abcd();
    // The flag says which vertex of the removed segment survives: true keeps its first and drops
    // its second, false the reverse. The neighbour must then be tied to the surviving object
    // itself, which the pointer comparison checks.
    p.removeLine(1, true);
    EXPECT_THAT(xy(p), testing::ElementsAre(XY{0, 0}, XY{1, 0}, XY{3, 0}));
    EXPECT_EQ(p.line(1)->firstPoint(), p.pointList()[1]);
    PolyLine q = abcd();
    q.removeLine(1, false);
    EXPECT_THAT(xy(q), testing::ElementsAre(XY{0, 0}, XY{2, 0}, XY{3, 0}));
    EXPECT_EQ(q.line(0)->secondPoint(), q.pointList()[1]);
    // At the start of the chain the outer vertex goes even though the flag is true, since no
    // segment is left to use it.
    q.removeLine(0, true);
    EXPECT_THAT(xy(q), testing::ElementsAre(XY{2, 0}, XY{3, 0}));
    EXPECT_EQ(q.firstPoint()->x(), 2.0);
    q.removeLine(0, true);
    EXPECT_EQ(q.firstPoint(), nullptr);
    EXPECT_EQ(thrown([&] { q.removeLine(0, true); }).first, "Invalid PolyLine") << "emptied";
    PolyLine single({{0, 0, 0}});
    EXPECT_EQ(thrown([&] { single.removeLine(0, true); }).first, "Line number invalid");
    EXPECT_EQ(thrown([&] { (void)abcd().line(3); }).first, "Line number invalid");
}

TEST(PolyLine, RegressionEmptiedOrEmptyPolylineRefusesInsteadOfCrashing) {
    // Removing the only segment empties the polyline: it then reports invalid.
    PolyLine p({{0, 0, 0}, {1, 0, 0}});
    p.removeLine(0, true);
    EXPECT_FALSE(p.isDefined());
    EXPECT_EQ(thrown([&] { (void)p.pointAt(0.5); }).first, "the PolyLine is invalid");
    EXPECT_EQ(thrown([&] { p.addPoint(Point(2, 0, 0)); }).first, "The Line is invalid");
    // While a file is read an empty polyline counts as defined, but has no vertex to work from.
    std::pair<std::string, int> atHalf, added, tangent;
    {
        // Validation is paused for as long as this object lives, so the calls have to run inside
        // the block. Their results are carried out of it and compared afterwards.
        const geometry::ValidationPause reading;
        atHalf = thrown([] { (void)PolyLine().pointAt(0.5); });
        added = thrown([] { PolyLine().addPoint(Point(2, 0, 0)); });
        tangent = thrown([] { PolyLine().appendTangentArc(Point(2, 0, 0)); });
    }
    EXPECT_EQ(atHalf.first, "the PolyLine is invalid");
    EXPECT_EQ(added.first, "The Line is invalid");
    EXPECT_EQ(tangent.first, "The Line is invalid");
}

TEST(PolyLine, Split) {
    const PolyLine p = abcd();
    PolyLine before, after;
    // The cut point becomes the last vertex of one part and the first of the other, so together
    // the parts cover the whole chain.
    ASSERT_TRUE(p.split(Point(1.5, 0, 0), before, after));
    EXPECT_THAT(xy(before), testing::ElementsAre(XY{0, 0}, XY{1, 0}, XY{1.5, 0}));
    EXPECT_THAT(xy(after), testing::ElementsAre(XY{1.5, 0}, XY{2, 0}, XY{3, 0}));
    EXPECT_FALSE(p.split(Point(1.5, 1, 0), before, after));
}

TEST(PolyLine, RegressionPointOnASegmentExtensionIsNotOnThePolyline) {
    const PolyLine corner({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    double t = -7;
    EXPECT_FALSE(corner.parameterOf(Point(2, 0, 0), t));
    EXPECT_FALSE(corner.parameterOf(Point(1, -3, 0), t));
    // A failed search must leave the output alone. Both points lie on the endless line of a
    // segment but beyond its ends, so neither is on the chain.
    EXPECT_EQ(t, -7);
    EXPECT_TRUE(corner.parameterOf(Point(1, 0.5, 0), t));
    EXPECT_NEAR(t, 0.75, 1e-12);
    PolyLine before, after;
    EXPECT_FALSE(corner.split(Point(2, 0, 0), before, after));
}

TEST(PolyLine, SubLine) {
    const PolyLine p = abcd();
    EXPECT_EQ(thrown([&] { delete p.subLine(0.2, 0.2); }).first, "the two inputs are equal");
    // The parameters may come in either order and the part still runs forwards: 0.1 and 0.5 of
    // length 3 give x from 0.3 to 1.5, with the vertex at 1 kept.
    std::unique_ptr<geometry::Line> part(p.subLine(0.5, 0.1));
    auto* poly = dynamic_cast<PolyLine*>(part.get());
    ASSERT_NE(poly, nullptr);
    EXPECT_THAT(xy(*poly), testing::ElementsAre(XY{0.3, 0}, XY{1, 0}, XY{1.5, 0}));
    // Ends exactly at vertices: no segment of zero length at either end.
    for (const auto& [t1, t2] :
         {std::pair{1.0 / 3, 2.0 / 3}, std::pair{0.0, 2.0 / 3}, std::pair{1.0 / 3, 1.0}}) {
        std::unique_ptr<geometry::Line> cut(p.subLine(t1, t2));
        EXPECT_NEAR(cut->length(), 3 * (t2 - t1), 1e-12);
        const auto* chain = dynamic_cast<const PolyLine*>(cut.get());
        // A cut that lies in one segment comes back as a plain line, for which the cast gives null
        // and the loop is skipped.
        for (unsigned i = 0; chain && i < chain->numberOfSegments(); ++i) {
            EXPECT_GT(chain->line(i)->length(), 1e-9) << t1 << " " << t2 << " segment " << i;
        }
    }
    // Both ends within one segment: that part of the segment.
    std::unique_ptr<geometry::Line> inside(p.subLine(0.1, 0.2));
    ASSERT_TRUE(inside->isStraightLine());
    EXPECT_NEAR(inside->firstPoint()->x(), 0.3, 1e-12);
    EXPECT_NEAR(inside->secondPoint()->x(), 0.6, 1e-12);
}

TEST(PolyLine, RegressionDivideIntoLinesCoversThePolylineOnce) {
    const PolyLine single({{0, 0, 0}, {4, 0, 0}});
    std::vector<geometry::Line*> parts;
    single.divideIntoLines(4, parts);
    double total = 0;
    for (auto* l : parts) {
        total += l->length();
        delete l;
    }
    // The sum of the lengths shows a gap as less than 4 and a part returned twice as more.
    EXPECT_NEAR(total, 4, 1e-12);
}

TEST(PolyLine, ArcsInAChain) {
    PolyLine p({{0, 0, 0}, {1, 0, 0}});
    // The chain arrives at (1, 0) along +x, so the arc to (2, 1) is a quarter circle about (1, 1)
    // with radius 1 and length pi/2.
    p.appendTangentArc(Point(2, 1, 0));
    ASSERT_TRUE(p.line(1)->isArc());
    EXPECT_NEAR(p.length(), 1 + polyLineTestPi / 2, 1e-12);
    const Vector end = p.endDirection();
    EXPECT_NEAR(end.y(), 1, 1e-12);
    Point plane(0, 0, 0);
    // The arc starts at the current end (2, 1). Half a turn about (3, 1) leads to (4, 1), and the
    // extra point serves to fix the plane.
    p.appendArc(Point(3, 1, 0), polyLineTestPi, &plane);
    EXPECT_NEAR(p.secondPoint()->x(), 4, 1e-12);
    EXPECT_NEAR(p.secondPoint()->y(), 1, 1e-12);
    // A single vertex has no segment before it and so no direction to continue.
    EXPECT_EQ(thrown([] {
                  PolyLine({{0, 0, 0}}).appendTangentArc(Point(1, 1, 0));
              }).first,
              "invalid tangent vector ");

    // Copies and sub-lines keep the arcs, trimmed to the part asked for.
    const PolyLine copy(p);
    ASSERT_TRUE(copy.line(1)->isArc());
    EXPECT_NEAR(copy.length(), p.length(), 1e-12);
    const double L = p.length();
    // Dividing by L turns lengths into parameters. The part starts in the middle of the first
    // segment and ends halfway round the quarter arc, so both of its end pieces are trimmed.
    std::unique_ptr<geometry::Line> part(p.subLine(0.5 / L, (1 + polyLineTestPi / 4) / L));
    EXPECT_NEAR(part->length(), 0.5 + polyLineTestPi / 4, 1e-9);
}

TEST(PolyLine, TransformsMoveEachVertexOnce) {
    PolyLine p({{0, 0, 0}, {1, 0, 0}});
    p.appendTangentArc(Point(2, 1, 0));
    p.addPoint(Point(2, 3, 0));
    p.translate(Vector(1, 1, 0));
    // An inner vertex belongs to two segments. Moving it once per segment would put (1, 0) at (3,
    // 2) instead of (2, 1).
    EXPECT_THAT(xy(p), testing::ElementsAre(XY{1, 1}, XY{2, 1}, XY{3, 2}, XY{3, 4}));
    auto* arc = dynamic_cast<geometry::SingleArc*>(p.line(1));
    EXPECT_NEAR(arc->centre()->x(), 2, 1e-12);
    EXPECT_NEAR(arc->centre()->y(), 2, 1e-12);
    p.rotate(Point(1, 1, 0), geometry::zAxis, polyLineTestPi / 2);
    EXPECT_THAT(xy(p), testing::ElementsAre(XY{1, 1}, XY{1, 2}, XY{0, 3}, XY{-2, 3}));
    p.scale(Point(1, 1, 0), 2);
    EXPECT_THAT(xy(p), testing::ElementsAre(XY{1, 1}, XY{1, 3}, XY{-1, 5}, XY{-5, 5}));
    EXPECT_NEAR(arc->radius(), 2, 1e-12);
    EXPECT_EQ(thrown([&] { p.scale(Point(0, 0, 0), 0); }).first, "factor is Zero");
}

TEST(PolyLine, AssignmentReusesVerticesAndClearToFirstPoint) {
    PolyLine p = abcd();
    Point* first = p.pointList()[0];
    p = PolyLine({{5, 5, 0}, {6, 6, 0}});
    // Assignment writes into the vertices already there, so a pointer to the first vertex stays
    // valid and sees the new coordinates.
    EXPECT_EQ(p.pointList()[0], first);
    EXPECT_THAT(xy(p), testing::ElementsAre(XY{5, 5}, XY{6, 6}));
    EXPECT_EQ(thrown([&] { p = PolyLine(); }).first, "Invalid assigning MultiArc");
    p.clearToFirstPoint();
    // With one vertex left, the first and the last point are the same object and there are no
    // segments.
    EXPECT_EQ(p.firstPoint(), p.secondPoint());
    EXPECT_EQ(p.numberOfSegments(), 0u);
    EXPECT_EQ(thrown([] { PolyLine q(static_cast<const PolyLine*>(nullptr)); }).first, "Null input PolyLine");
}

TEST(Polygon, UpperPolyLine) {
    const geometry::Polygon square({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_THAT(xy(square.upperPolyLine()), testing::ElementsAre(XY{0, 1}, XY{1, 1}));
    for (const auto& triangle : {std::vector<Point>{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}},
                                 std::vector<Point>{{1, 1, 0}, {2, 0, 0}, {0, 0, 0}}}) {
        const geometry::Polygon t(triangle);
        // The outline runs from left to right whichever way round the polygon is given and
        // wherever its list starts.
        EXPECT_THAT(xy(t.upperPolyLine()), testing::ElementsAre(XY{0, 0}, XY{1, 1}, XY{2, 0}));
    }
    EXPECT_EQ(thrown([] { (void)geometry::Polygon().upperPolyLine(); }).second, 1016);
    EXPECT_EQ(thrown([] { (void)geometry::Polygon({{1, 1, 0}, {1, 1, 0}}).upperPolyLine(); }).second, 1016);
}

} // namespace
