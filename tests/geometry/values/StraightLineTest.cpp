/*
 * Exercises line segments through geometry::Line and geometry::StraightLine: end point ownership,
 * validation, transforms, division, intersection, position codes and internal points. Error paths
 * run a callable through thrownMessage and compare the full text, so wording and even a leading
 * space in a message are part of the tested contract. Output arguments are often preloaded with a
 * marker value, which shows whether a call wrote to them or left them alone. The state shared
 * between tests is the validation switch, which a ValidationPause turns off for the current thread
 * until its scope ends.
 */
#include "geometry/StraightLine.h"
#include "ThrownMessage.h"
#include "geometry/Line.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

using geometry::Line;
using geometry::Point;
using geometry::StraightLine;
using geometry::Vector;

namespace {

using valuetest::thrownMessage;

// Compares with an absolute tolerance per coordinate. Passing 0 for tol demands exactly equal
// coordinates, which callers use where a point must be carried over without rounding.
void straightLineTestExpectPoint(const Point& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), z, tol);
}

// The plain line base: a line kind that overrides nothing but the length.
class BareLine : public Line {
public:
    // The constant length makes the class concrete, so the behaviour inherited from Line can be
    // tested without the overrides of StraightLine.
    double length() const override { return 0.0; }
};

TEST(Line, DefinedStateAndValidationFlag) {
    // A default-constructed line has no end points, so it counts as undefined while validation is
    // on.
    BareLine line;
    EXPECT_FALSE(line.isDefined());
    {
        const geometry::ValidationPause off;
        EXPECT_TRUE(line.isDefined());
        StraightLine unchecked(nullptr, nullptr, true);
        EXPECT_FALSE(unchecked.isDefined()) << "a straight line ignores the validation flag";
    }
    // Validation is on again here, so the line becomes defined because both ends are now set, not
    // because the check is skipped.
    line.setFirstPoint(Point(0, 0, 0));
    line.setSecondPoint(Point(1, 0, 0));
    EXPECT_TRUE(line.isDefined());
    // The base pointAt does not interpolate: 0.5 gives the first end rather than (0.5, 0, 0), and
    // 2 gives the second end.
    straightLineTestExpectPoint(line.pointAt(0.5), 0, 0, 0);
    straightLineTestExpectPoint(line.pointAt(2), 1, 0, 0);
}

// A pause belongs to the thread that opened it: a file applied on one thread leaves the lines of
// a solve on another checked, and nested pauses end with the outermost.
TEST(Line, AValidationPauseHoldsOnItsOwnThreadOnly) {
    BareLine line;
    // Starts as true so that the false expected below can only come from the other thread's
    // answer.
    bool elsewhere = true;
    {
        const geometry::ValidationPause outer;
        { const geometry::ValidationPause inner; }
        EXPECT_TRUE(line.isDefined()) << "still paused after the inner pause ended";
        std::thread other([&] { elsewhere = line.isDefined(); });
        // Joining inside the scope makes the other thread query while this one is still paused,
        // and makes its write to elsewhere visible before the value is read.
        other.join();
    }
    EXPECT_FALSE(elsewhere) << "another thread validates while this one is paused";
    EXPECT_FALSE(line.isDefined());
    EXPECT_TRUE(geometry::validationEnabled());
}

TEST(Line, ReferencedPointsOutliveTheLineAndMove) {
    Point a(0, 0, 0), b(1, 0, 0);
    {
        auto* line = new StraightLine(Point(5, 5, 0), Point(6, 6, 0));
        // Setting by pointer makes the line refer to the caller's point in place of the one it was
        // built with. a and b are stack objects, so the line must not delete them.
        line->setFirstPoint(&a);
        line->setSecondPoint(&b);
        EXPECT_TRUE(line->refersToPoints());
        // Setting by value writes through the reference: a itself moves from (0, 0, 0) to (2, 0,
        // 0), and the change survives the line's deletion.
        line->setFirstPoint(Point(2, 0, 0)); // moves the referred point
        delete line;
    }
    straightLineTestExpectPoint(a, 2, 0, 0);
    straightLineTestExpectPoint(b, 1, 0, 0);
    // The cast selects the pointer overload of setFirstPoint, since a bare nullptr does not state
    // which overload is meant.
    EXPECT_EQ(thrownMessage([] { BareLine().setFirstPoint(static_cast<Point*>(nullptr)); }),
              " NULL Input Point");
}

TEST(Line, DivisionCounts) {
    const StraightLine line(Point(0, 0, 0), Point(4, 0, 0));
    std::vector<Point> points;
    // The count is the number of points including both ends, so 2 is the smallest valid value. The
    // overload that fills a vector of pointers refuses 1 with a different text.
    EXPECT_EQ(thrownMessage([&] { line.divideIntoPoints(1u, points); }),
              "number of Points division less than 2");
    line.divideIntoPoints(2u, points);
    ASSERT_EQ(points.size(), 2u);
    straightLineTestExpectPoint(points[1], 4, 0, 0, 0);
    std::vector<Point*> owned;
    EXPECT_EQ(thrownMessage([&] { line.divideIntoPoints(1u, owned); }), "number of division less than 2");
    // Five points on a length of 4 lie 1 apart, so index 3 is at x = 3. The points are allocated
    // for the caller, who must delete them.
    line.divideIntoPoints(5u, owned);
    ASSERT_EQ(owned.size(), 5u);
    straightLineTestExpectPoint(*owned[3], 3, 0, 0);
    for (auto* p : owned)
        delete p;
    std::vector<Line*> lines;
    EXPECT_EQ(thrownMessage([&] { line.divideIntoLines(0u, lines); }),
              "number of Lines division less than 1");
    // Here the count is the number of pieces, so 1 is allowed and 4 pieces of a length of 4 are 1
    // long. The caller deletes these too.
    line.divideIntoLines(4u, lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[2]->length(), 1.0, 1e-15);
    for (auto* l : lines)
        delete l;
}

TEST(Line, ReverseScaleRotateTranslate) {
    StraightLine line(Point(0, 0, 0), Point(2, 0, 0));
    Point* second = line.secondPoint();
    // reverse swaps the ends and returns the new first point, which is the very object that was
    // second. The second call restores the order the following steps rely on.
    EXPECT_EQ(line.reverse(), second);
    line.reverse();
    EXPECT_EQ(thrownMessage([&] { line.scale(geometry::origin, 0.0); }), "factor is Zero");
    // The refused zero factor must leave the ends untouched, hence the exact comparison.
    straightLineTestExpectPoint(*line.secondPoint(), 2, 0, 0, 0);
    // Scaling by 2 about x = 1 sends 0 to 1 + 2 * (0 - 1) = -1 and 2 to 3. The quarter turn about
    // z then takes (3, 0, 0) to (0, 3, 0) and (-1, 0, 0) to (0, -1, 0), which the translation
    // moves to (1, 0, 1).
    line.scale(Point(1, 0, 0), 2.0);
    straightLineTestExpectPoint(*line.firstPoint(), -1, 0, 0);
    line.rotate(geometry::origin, geometry::zAxis, std::numbers::pi / 2);
    straightLineTestExpectPoint(*line.secondPoint(), 0, 3, 0);
    line.translate(Vector(1, 1, 1));
    straightLineTestExpectPoint(*line.firstPoint(), 1, 0, 1);
    StraightLine empty;
    EXPECT_EQ(thrownMessage([&] { empty.translate(Vector(1, 0, 0)); }), "The Line is invalid");
}

TEST(StraightLine, UndefinedLineMessages) {
    StraightLine empty;
    Point foot;
    double t;
    // Two texts are in play: the first four queries answer "Invalid StraightLine", while direction
    // and midPoint answer "The Line is invalid".
    EXPECT_EQ(thrownMessage([&] { (void)empty.length(); }), "Invalid StraightLine");
    EXPECT_EQ(thrownMessage([&] { (void)empty.pointAt(0.5); }), "Invalid StraightLine");
    EXPECT_EQ(thrownMessage([&] { (void)empty.closestPoint(foot, foot); }), "Invalid StraightLine");
    EXPECT_EQ(thrownMessage([&] { (void)empty.parameterOf(foot, t); }), "Invalid StraightLine");
    EXPECT_EQ(thrownMessage([&] { (void)empty.direction(0); }), "The Line is invalid");
    EXPECT_EQ(thrownMessage([&] { (void)empty.midPoint(); }), "The Line is invalid");
    // intersection is the exception among these queries: with an undefined line it returns false
    // instead of throwing.
    EXPECT_FALSE(empty.intersection(StraightLine(Point(0, 0, 0), Point(1, 0, 0)), foot));
    EXPECT_EQ(thrownMessage([] { StraightLine s(static_cast<const StraightLine*>(nullptr)); }),
              " NULL Input StraightLine");
}

TEST(StraightLine, RegressionQueriesOnALineWithoutEndsThrowInsteadOfCrashing) {
    // Lines built by the unchecked referring constructor may lack their ends; every query that
    // reads them refuses with the line's own message.
    const StraightLine empty(nullptr, nullptr, true);
    const StraightLine unit(Point(0, 0, 0), Point(1, 0, 0));
    const Point p(0.5, 1, 0);
    Point out;
    bool covered, atEnd;
    // The list includes calls on a valid line with the empty one as argument, because both
    // operands have to be checked before their ends are read.
    const std::function<void()> queries[] = {
        [&] { (void)empty.vertices(); },
        [&] { (void)empty.isAbove(p, covered, atEnd); },
        [&] { (void)empty.distanceTo(p); },
        [&] { (void)empty.projectPoint(p, out); },
        [&] { (void)empty.relativePosition(unit, out); },
        [&] { (void)unit.relativePosition(empty, out); },
        [&] { (void)empty.relativePosition(Point(0, 0, 0), Point(1, 1, 0)); },
        [&] { (void)empty.pointPosition(p); },
        [&] { (void)empty.isPointBetween(0.5, 0, 0); },
        [&] { (void)empty.isPointOnSegment(0.5, 0, 0); },
        [&] { (void)unit.isParallelTo(empty); },
        [&] { (void)empty.findX(1.0); },
        [&] { (void)empty.findY(1.0); },
    };
    // All queries share one expected text, so the index in the failure message is what identifies
    // the one that differs.
    for (std::size_t i = 0; i < std::size(queries); ++i)
        EXPECT_EQ(thrownMessage(queries[i]), "Invalid StraightLine") << "query " << i;
}

TEST(Line, RegressionMovesOfALineWithoutEndsThrowWhileAFileIsRead) {
    // With validation off a bare line counts as defined without its end points; the moves and
    // the points along it must still refuse rather than read missing points.
    const geometry::ValidationPause off;
    BareLine line;
    ASSERT_TRUE(line.isDefined());
    EXPECT_EQ(thrownMessage([&] { (void)line.pointAt(0.0); }), "The Line is invalid");
    EXPECT_EQ(thrownMessage([&] { line.translate(Vector(1, 0, 0)); }), "The Line is invalid");
    EXPECT_EQ(thrownMessage([&] { line.scale(geometry::origin, 2.0); }), "The Line is invalid");
    EXPECT_EQ(thrownMessage([&] { line.rotate(geometry::origin, geometry::zAxis, 1.0); }),
              "The Line is invalid");
    std::vector<Point> points;
    EXPECT_EQ(thrownMessage([&] { line.divideIntoPoints(3u, points); }), "The Line is invalid");
    // The refusal comes before anything is appended, so the caller's vector stays empty.
    EXPECT_TRUE(points.empty());
}

TEST(StraightLine, Intersections) {
    const StraightLine base(Point(0, 0, 0), Point(2, 0, 0));
    // The marker (9, 9, 9) lies on none of the lines used here, so an unchanged out can be told
    // from a computed one.
    Point out(9, 9, 9);
    EXPECT_TRUE(base.intersection(StraightLine(Point(1, -1, 0), Point(1, 1, 0)), out));
    straightLineTestExpectPoint(out, 1, 0, 0);
    out = Point(9, 9, 9);
    EXPECT_FALSE(base.intersection(StraightLine(Point(0, 1, 0), Point(2, 1, 0)), out));
    straightLineTestExpectPoint(out, 9, 9, 9, 0);
    // intersection treats both operands as infinite lines: the crossing at x = 5 lies beyond the
    // base's end at x = 2 and still counts. intersectsSegment rejects the same pair.
    EXPECT_TRUE(base.intersection(StraightLine(Point(5, -1, 0), Point(5, 1, 0)), out));
    straightLineTestExpectPoint(out, 5, 0, 0);
    EXPECT_FALSE(base.intersectsSegment(StraightLine(Point(5, -1, 0), Point(5, 1, 0)), out));
    EXPECT_TRUE(base.intersectsSegment(StraightLine(Point(1, -1, 0), Point(1, 1, 0)), out));
    // Skew lines in space do not meet.
    EXPECT_FALSE(base.intersection(StraightLine(Point(1, -1, 1), Point(1, 1, 1)), out));
}

TEST(StraightLine, RegressionParallelSegmentDoesNotReadStaleOutPoint) {
    // A parallel segment has no intersection; an out point that happens to lie on this segment
    // must not make the answer true.
    const StraightLine base(Point(0, 0, 0), Point(2, 0, 0));
    Point out(1, 0, 0);
    EXPECT_FALSE(base.intersectsSegment(StraightLine(Point(0, 1, 0), Point(2, 1, 0)), out));
}

TEST(StraightLine, RegressionCollinearLinesSharingTheFirstPointMeetThere) {
    const StraightLine a(Point(1, 1, 0), Point(3, 3, 0));
    Point out;
    // Both lines run along y = x, and parallel lines normally give false. The shared first point
    // is the answer here, returned without rounding.
    EXPECT_TRUE(a.intersection(StraightLine(Point(1, 1, 0), Point(2, 2, 0)), out));
    straightLineTestExpectPoint(out, 1, 1, 0, 0);
}

TEST(StraightLine, RegressionIntersectionOfLinesInAVerticalPlane) {
    // Both lines lie in the plane x = 2, where the x–y and x–z equations are degenerate.
    const StraightLine a(Point(2, 0, 0), Point(2, 2, 2));
    Point out;
    // The lines are (2, 2t, 2t) and (2, 2s, 2 - 2s), which meet at t = s = 0.5, that is (2, 1, 1).
    // Only the y and z equations can settle this.
    ASSERT_TRUE(a.intersection(StraightLine(Point(2, 0, 2), Point(2, 2, 0)), out));
    straightLineTestExpectPoint(out, 2, 1, 1);
}

TEST(StraightLine, IntersectionAgreesWithLongDoubleOnRandomSegments) {
    // The fixed seed repeats the same segments on a given standard library, so a failure can be
    // reproduced.
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const Point a(coord(gen), coord(gen), 0), b(coord(gen), coord(gen), 0);
        const Point c(coord(gen), coord(gen), 0), d(coord(gen), coord(gen), 0);
        using LD = long double;
        // One operand is converted before subtracting so that the difference itself is formed in
        // long double rather than rounded to double first.
        const LD d1x = LD(b.x()) - a.x(), d1y = LD(b.y()) - a.y();
        const LD d2x = LD(d.x()) - c.x(), d2y = LD(d.y()) - c.y();
        const LD wx = LD(c.x()) - a.x(), wy = LD(c.y()) - a.y();
        const LD den = d1x * d2y - d1y * d2x;
        const LD scale = std::sqrt(d1x * d1x + d1y * d1y) * std::sqrt(d2x * d2x + d2y * d2y);
        // den / scale is the sine of the angle between the segments, so pairs closer than about
        // 0.06 degrees are skipped.
        if (std::fabs(den) < 1e-3L * scale)
            continue; // nearly parallel: the answer is ill-conditioned either way
        // From a + t * d1 = c + s * d2, crossing both sides with d2 isolates t and crossing with
        // d1 isolates s, both over the same den.
        const LD t = (wx * d2y - wy * d2x) / den;
        const LD s = (wx * d1y - wy * d1x) / den;
        const LD x = a.x() + t * d1x, y = a.y() + t * d1y;
        Point out;
        const StraightLine ab(a, b), cd(c, d);
        ASSERT_TRUE(ab.intersection(cd, out));
        EXPECT_NEAR(out.x(), double(x), 1e-9);
        EXPECT_NEAR(out.y(), double(y), 1e-9);
        // The segment test agrees wherever the crossing is clearly inside or outside both.
        const LD margin = 1e-6L;
        // Code 8 needs both parameters within 0 to 1, while one parameter out of range is enough
        // for 16. Crossings within the margin of an end could fall either way and are not
        // compared.
        const bool inside = t > margin && t < 1 - margin && s > margin && s < 1 - margin;
        const bool outside = t < -margin || t > 1 + margin || s < -margin || s > 1 + margin;
        Point o2;
        if (inside || outside) {
            EXPECT_EQ(ab.relativePosition(cd, o2), inside ? 8 : 16) << a << b << c << d;
            EXPECT_EQ(a.segmentsIntersect(b, c, d), inside ? 8 : 16);
            ++checked;
        }
    }
    // Guards against the test passing because the filters above skipped nearly all samples.
    EXPECT_GT(checked, 1000);
}

TEST(StraightLine, ParameterClosestPointAndDistances) {
    const StraightLine line(Point(0, 0, 0), Point(2, 0, 0));
    double t = -7;
    // The parameter is 0 at the first end and 1 at the second and is not clamped: x = 3 on a
    // length of 2 gives 1.5. A point off the line gives false and leaves t alone.
    EXPECT_TRUE(line.parameterOf(Point(3, 0, 0), t));
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_TRUE(line.parameterOf(Point(-1, 0, 0), t));
    EXPECT_DOUBLE_EQ(t, -0.5);
    t = -7;
    EXPECT_FALSE(line.parameterOf(Point(1, 1, 0), t));
    EXPECT_EQ(t, -7);
    Point foot;
    // closestPoint returns the distance and writes the foot of the perpendicular.
    EXPECT_DOUBLE_EQ(line.closestPoint(Point(1, 5, 0), foot), 5);
    straightLineTestExpectPoint(foot, 1, 0, 0);
    // The result tells whether the foot falls within the segment: x = 1 does, x = 3 is past the
    // end at 2.
    EXPECT_TRUE(line.projectPoint(Point(1, 5, 0), foot));
    EXPECT_FALSE(line.projectPoint(Point(3, 5, 0), foot));
    // The distance is measured to the infinite line: 3, not the roughly 5.83 from (7, 3, 0) to the
    // nearer end. For the skew pair two lines down it is the gap of 4 in z.
    EXPECT_DOUBLE_EQ(line.distanceTo(Point(7, 3, 0)), 3);
    EXPECT_DOUBLE_EQ(line.distanceTo(Point(0, 3, 0), Point(1, 3, 0)), 3);
    EXPECT_DOUBLE_EQ(line.distanceTo(StraightLine(Point(1, -1, 4), Point(1, 1, 4))), 4);
    straightLineTestExpectPoint(line.midPoint(), 1, 0, 0);
}

TEST(StraightLine, RelativePositionCodes) {
    const StraightLine base(Point(0, 0, 0), Point(2, 0, 0));
    // The codes are 1 for collinear, 2 for parallel, 4 for skew, 8 for a crossing inside both
    // segments and 16 for one outside. The two-point overload differs only in the collinear row,
    // where it gives 3.
    struct {
        Point a, b;
        int code, twoPointCode;
    } cases[] = {
        {{3, 0, 0}, {5, 0, 0}, 1, 3},    {{0, 1, 0}, {2, 1, 0}, 2, 2},  {{1, -1, 0}, {1, 1, 0}, 8, 8},
        {{3, -1, 0}, {3, 1, 0}, 16, 16}, {{1, -1, 1}, {1, 1, 1}, 4, 4},
    };
    for (const auto& c : cases) {
        Point out;
        EXPECT_EQ(base.relativePosition(StraightLine(c.a, c.b), out), c.code) << c.a << c.b;
        EXPECT_EQ(base.relativePosition(c.a, c.b), c.twoPointCode) << c.a << c.b;
    }
}

TEST(StraightLine, FindXYAndDirections) {
    const StraightLine line(Point(0, 0, 0), Point(2, 4, 0));
    EXPECT_DOUBLE_EQ(line.findY(1), 2);
    EXPECT_DOUBLE_EQ(line.findX(2), 1);
    // On a horizontal line no single x belongs to a y, so findX returns 0.0 and reports on
    // standard output instead of throwing. The expected text stops before the line number, so
    // edits to the implementation do not break it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(StraightLine(Point(0, 1, 0), Point(2, 1, 0)).findX(1), 0.0);
    EXPECT_THAT(
        testing::internal::GetCapturedStdout(),
        testing::HasSubstr("kfx::Error: Could not find x value (kfx::StraightLine::findX) in function "
                           "geometry::StraightLine::findX in line "));

    StraightLine s(Point(0, 0, 0), Point(3, 0, 0));
    // Only the direction of the vector matters: the first point and the length of 3 are kept, so
    // (0, 5, 0) puts the second point at (0, 3, 0).
    s.setStartDirection(Vector(0, 5, 0));
    straightLineTestExpectPoint(*s.secondPoint(), 0, 3, 0);
    // The second point stays fixed and the first is placed along the vector from it: (0, 3, 0) + 3
    // * (1, 0, 0) = (3, 3, 0).
    s.setEndDirection(Vector(1, 0, 0));
    straightLineTestExpectPoint(*s.firstPoint(), 3, 3, 0);
}

TEST(StraightLine, IsAbove) {
    const StraightLine line(Point(0, 0, 0), Point(2, 0, 0));
    // The answer is 1 for a point below the segment, 0.5 for one on it and 0 for one above it or
    // outside its x range. covered reports the x range, ends included, and atEnd an x equal to
    // that of an end.
    struct {
        Point p;
        double answer;
        bool covered, atEnd;
    } cases[] = {
        {{1, -1, 0}, 1.0, true, false},
        {{0, 0, 0}, 0.5, true, true},
        {{1, 1, 0}, 0.0, true, false},
        {{3, 0, 0}, 0.0, false, false},
    };
    for (const auto& c : cases) {
        // Both flags start as the opposite of what is expected, so isAbove has to write them in
        // each case.
        bool covered = !c.covered, atEnd = !c.atEnd;
        EXPECT_EQ(line.isAbove(c.p, covered, atEnd), c.answer) << c.p;
        EXPECT_EQ(covered, c.covered);
        EXPECT_EQ(atEnd, c.atEnd);
    }
}

TEST(StraightLine, RegressionIsAboveOnAVerticalSegmentAnswersByItsSpan) {
    const StraightLine wall(Point(1, 2, 0), Point(1, 5, 0));
    bool covered = false, atEnd = false;
    // With a single x the answer depends on the y span 2 to 5: 0 is below it, 3 and 5 are on it
    // and 6 is above. A different x is not covered at all.
    EXPECT_EQ(wall.isAbove(Point(1, 0, 0), covered, atEnd), 1.0);
    EXPECT_TRUE(covered);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(wall.isAbove(Point(1, 3, 0), covered, atEnd), 0.5);
    EXPECT_EQ(wall.isAbove(Point(1, 5, 0), covered, atEnd), 0.5);
    EXPECT_EQ(wall.isAbove(Point(1, 6, 0), covered, atEnd), 0.0);
    EXPECT_EQ(wall.isAbove(Point(2, 0, 0), covered, atEnd), 0.0);
    EXPECT_FALSE(covered);
}

TEST(StraightLine, InternalPoints) {
    StraightLine line(Point(0, 0, 0), Point(10, 0, 0));
    Point end(10, 0, 0), a(7, 0, 0), b(3, 0, 0), c(5, 0, 0), again(3, 0, 0), off(5, 1, 0);
    EXPECT_EQ(line.internalPoints(), nullptr);
    // Three candidates are dropped: end coincides with an end point, again has the same
    // coordinates as b although it is another object, and off does not lie on the line.
    for (Point* p : {&end, &a, &b, &c, &again, &off})
        line.addInternalPoint(p);
    ASSERT_NE(line.internalPoints(), nullptr);
    // The list holds the caller's pointers in insertion order, so the points must outlive their
    // use through the line. Sorting then orders them from the first end: x = 3, 5, 7.
    EXPECT_THAT(*line.internalPoints(), testing::ElementsAre(&a, &b, &c));
    line.sortInternalPoints();
    EXPECT_THAT(*line.internalPoints(), testing::ElementsAre(&b, &c, &a));
}

TEST(StraightLine, CopiesOwnTheirPoints) {
    Point a(0, 0, 0), b(1, 0, 0);
    StraightLine referring(&a, &b);
    // Copying a referring line duplicates the points, so moving the copy's first point leaves a at
    // x = 0.
    StraightLine copy(referring);
    EXPECT_FALSE(copy.refersToPoints());
    copy.firstPoint()->setX(5);
    EXPECT_EQ(a.x(), 0.0);
    StraightLine emptyCopy{StraightLine()};
    EXPECT_EQ(emptyCopy.firstPoint(), nullptr);
    EXPECT_EQ(
        thrownMessage([] { StraightLine s(static_cast<Point*>(nullptr), static_cast<Point*>(nullptr)); }),
        " NULL Input Point");
}

} // namespace
