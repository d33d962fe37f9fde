/*
 * Checks arcs and chains of arcs against numbers worked out by hand: circle geometry, point
 * indexing, offset copies, and a write to a QDomDocument followed by a read into a new object.
 * CurveLineTest builds the same three-point arc for most of its cases, while the polyline cases
 * put their lines together themselves. Much of what is pinned concerns identity rather than
 * position: neighbouring lines share a point object, and several checks compare pointers, so equal
 * coordinates would not satisfy them.
 */
#include "ShapeFixture.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/StraightLine.h"

#include <cmath>
#include <numbers>

namespace {

using shapetest::ShapeTest;
constexpr double pi = std::numbers::pi;

/// The curve line through (0, 0), (1, 1) and (2, 0).
class CurveLineTest : public ShapeTest {
protected:
    // The caller owns the returned line. The middle point is not on the arc: it is where the
    // tangents at the two ends meet. From (0, 0) with slope 1 and from (2, 0) with slope -1 they
    // cross at (1, 1), while the arc itself peaks at y = 0.414.
    kfx::CurveLine* make() {
        return new kfx::CurveLine(new kfx::Point(0, 0, 0), new kfx::Point(1, 1, 0), new kfx::Point(2, 0, 0));
    }
};

TEST_F(CurveLineTest, ThreePointCurveLineAnswersItsCircle) {
    std::unique_ptr<kfx::CurveLine> c(make());
    EXPECT_EQ(c->numPoints(), 3);
    EXPECT_EQ(c->numIntervals(), 2);
    EXPECT_TRUE(c->isDefined());
    // This is the straight distance between the end points; geometryLength() below follows the
    // arc, radius 1.414214 times angle 1.570796 = 2.221441.
    EXPECT_DOUBLE_EQ(c->length(), 2.0);
    const geometry::Point centre = c->centre();
    EXPECT_NEAR(centre.x(), 1.0, 1e-12);
    EXPECT_NEAR(centre.y(), -1.0, 1e-12);
    EXPECT_NEAR(c->radius(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(c->theta(), pi / 2, 1e-12);
    EXPECT_NEAR(c->geometryLength(), 2.221441, 1e-6);
    EXPECT_EQ(c->tangent(0).x(), 1.0);
    EXPECT_EQ(c->tangent(2).x(), -1.0);
    // 1e30 stands for "no value" here, as it does for the centre and radius of a chord.
    EXPECT_EQ(c->tangent(1).x(), 1e30);
    EXPECT_NEAR(c->findY(1), std::sqrt(2.0) - 1, 1e-12);
    EXPECT_NEAR(c->findX(0), 0.0, 1e-12);
    // Both probes lie on the full circle, centre (1, -1) and radius √2. The top one is within the
    // arc and gives 2; the bottom one is on the part the arc leaves out and gives 1.
    EXPECT_EQ(c->classifyPoint(1, std::sqrt(2.0) - 1, 0), 2);
    EXPECT_EQ(c->classifyPoint(1, -1 - std::sqrt(2.0), 0), 1);
    const kfx::BoundingBox box = c->boundingBox();
    // The box reaches up to the middle point at y = 1, not just to the arc's top at 0.414.
    EXPECT_EQ(box.maxY(), 1.0);
    // An index past the end yields the first point, not null.
    EXPECT_EQ(c->point(5), c->firstPoint());

    // The property editor's "The length" is the length along the arc; it showed the angle the
    // arc turns through (1.570796 here).
    kfx::PEAttributes rows;
    c->peAttributesFor(rows);
    const kfx::PEAttrib* length = rows.find("The length");
    ASSERT_NE(length, nullptr);
    EXPECT_NEAR(length->value(c.get()).toDouble(), pi / 2 * std::sqrt(2.0), 1e-9);
    // The row found through one line reads whichever line it is handed. A chord has no arc, so the
    // row must give the straight 3-4-5 distance, where geometryLength() would answer 1e30.
    kfx::CurveLine chord(new kfx::Point(0, 0, 0), new kfx::Point(3, 4, 0), nullptr);
    EXPECT_NEAR(length->value(&chord).toDouble(), 5.0, 1e-12);
}

// isDefined answered whether the point list was missing: false for every curve line.
TEST_F(CurveLineTest, TwoPointCurveLineIsAChord) {
    kfx::CurveLine c(new kfx::Point(0, 0, 0), new kfx::Point(3, 4, 0), nullptr);
    EXPECT_TRUE(c.isDefined());
    EXPECT_EQ(c.numIntervals(), 1);
    EXPECT_EQ(c.centre().x(), 1e30);
    EXPECT_EQ(c.radius(), 1e30);
    EXPECT_EQ(c.geometryLength(), 1e30);
    EXPECT_DOUBLE_EQ(c.length(), 5.0);
    EXPECT_EQ(c.classifyPoint(1, 1, 0), 0);
    kfx::CurveLine empty;
    EXPECT_FALSE(empty.isDefined());
}

// A three-point curve line came back from a file with only its ends: a chord.
TEST_F(CurveLineTest, ThreePointCurveLineRoundTripKeepsItsOrder) {
    std::unique_ptr<kfx::CurveLine> c(make());
    c->setDefaultColorText("4, 5, 6, 7");
    const QDomDocument doc = write(*c);
    std::unique_ptr<kfx::CurveLine> back(read<kfx::CurveLine>(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numIntervals(), 2);
    EXPECT_EQ(back->point(1)->y(), 1.0);
    EXPECT_NEAR(back->radius(), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(back->defaultColorValue(), "4, 5, 6, 7");
    // Exactly one observer: reading must register the line with its point, and only once.
    EXPECT_EQ(back->point(1)->observers()->count(), 1u);
}

// The offset copy's points were held by an unregistered container and not saved.
TEST_F(CurveLineTest, OffsetCopyIsSavedWithItsPoints) {
    std::unique_ptr<kfx::CurveLine> c(make());
    kfx::CurveLine copy;
    ASSERT_TRUE(c->copyInto(&copy, 1.0));
    // The offset adds 1 to the radius about the same centre. The first end lies from (1, -1) along
    // (-1, 1)/√2, so each coordinate moves by (√2 + 1)/√2 = k, giving (-0.707107, 0.707107).
    const double k = 1 + 1 / std::sqrt(2.0); // 1.707107
    EXPECT_NEAR(copy.firstPoint()->x(), 1 - k, 1e-6);
    EXPECT_NEAR(copy.firstPoint()->y(), -1 + k, 1e-6);
    EXPECT_NEAR(copy.lastPoint()->x(), 1 + k, 1e-6);
    EXPECT_NEAR(copy.point(1)->x(), 1.5, 1e-6);
    EXPECT_NEAR(copy.point(1)->y(), 1.914214, 1e-6);
    std::unique_ptr<kfx::CurveLine> back(read<kfx::CurveLine>(write(copy)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->numPoints(), 3);
    EXPECT_NEAR(back->point(1)->y(), 1.914214, 1e-6);
}

TEST_F(CurveLineTest, PointListEditsAndSameCurve) {
    std::unique_ptr<kfx::CurveLine> c(make());
    // Built from the very same point objects in opposite order, so direction does not matter to
    // sameCurve(). The second make() has equal coordinates but points of its own, and that is not
    // the same curve.
    kfx::CurveLine reverse(c->point(2), c->point(1), c->point(0));
    EXPECT_TRUE(c->sameCurve(&reverse));
    std::unique_ptr<kfx::CurveLine> copies(make());
    EXPECT_FALSE(c->sameCurve(copies.get()));
    kfx::Point p(9, 9, 0), q(8, 8, 0), r(7, 7, 0);
    kfx::CurveLine edited;
    edited.setFirstPoint(&p);
    edited.setLastPoint(&q);
    EXPECT_EQ(edited.pointList(), (std::vector<kfx::Point*>{&p, &q}));
    // Setting the ends puts them in pointList() but leaves the points() container empty.
    EXPECT_EQ(edited.points()->count(), 0u);
    // The index names the point to insert after: 0 places r at index 1, between p and q.
    edited.insertPoint(&r, 0);
    EXPECT_EQ(edited.point(1), &r);
    EXPECT_TRUE(r.observers()->contains(&edited));
    edited.eraseObserver();
}

TEST_F(ShapeTest, NewPolyLineAnswersNeutralValues) {
    kfx::PolyLine poly;
    EXPECT_EQ(poly.numLines(), 0);
    EXPECT_EQ(poly.numPoints(), 0);
    // Intervals are one less than the end points counted line by line, so no lines gives 0 - 1 =
    // -1 and two chords give 4 - 1 = 3.
    EXPECT_EQ(poly.numIntervals(), -1);
    EXPECT_EQ(poly.firstPoint(), nullptr);
    EXPECT_EQ(poly.line(1), nullptr);
    EXPECT_EQ(poly.point(0), nullptr);
    EXPECT_FALSE(poly.isDefined());
    EXPECT_TRUE(poly.boundingBox().isEmpty());
    EXPECT_EQ(poly.centre().x(), 1e30);
    EXPECT_EQ(poly.segmentRelation(&poly, 0, 0, 1, 1, 1), 64);
    EXPECT_EQ(poly.crossesPolyLine(&poly), 4);
}

TEST_F(ShapeTest, PolyLineIndexesItsLinesAndPoints) {
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(1, 0, 0);
    auto* c = new kfx::Point(2, 0, 0);
    auto* l1 = new kfx::CurveLine(a, b, nullptr);
    auto* l2 = new kfx::CurveLine(b, c, nullptr);
    kfx::PolyLine poly;
    poly.appendLine(l1);
    poly.appendLine(l2);
    // Appending a line lists only its last point, so a is absent here; prepending lists the new
    // line's first point at the front.
    EXPECT_EQ(poly.pointList(), (std::vector<kfx::Point*>{b, c}));
    EXPECT_EQ(poly.numPoints(), 2);
    EXPECT_EQ(poly.numIntervals(), 3);
    // point(i) walks both ends of every line, so the junction b appears twice, and index 4, past
    // the end, returns to a.
    const kfx::Point* expected[] = {a, b, b, c, a};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(poly.point(i), expected[i]) << i;
    // Lines are numbered from 1; 0 and anything past the last give null.
    EXPECT_EQ(poly.line(0), nullptr);
    EXPECT_EQ(poly.line(2), l2);
    EXPECT_EQ(poly.line(3), nullptr);
    auto* l0 = new kfx::CurveLine(new kfx::Point(-1, 0, 0), a, nullptr);
    poly.prependLine(l0);
    EXPECT_EQ(poly.firstPoint(), l0->firstPoint());
    EXPECT_EQ(poly.pointList().front(), l0->firstPoint());
    // With 0.0 as the last argument the middle point falls halfway between the ends, at (1, 0).
    kfx::CurveLine* arc = poly.appendCurveLine(new kfx::Point(0, 0, 0), new kfx::Point(2, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(arc->point(1)->x(), 1.0);
    EXPECT_DOUBLE_EQ(arc->point(1)->y(), 0.0);
    // The first point still comes from the first line, so this call does not change the answer.
    poly.setFirstPoint(c);
    EXPECT_EQ(poly.firstPoint(), l0->firstPoint());
}

// A transform of a polyline moved a point shared by two of its lines once per line.
TEST_F(ShapeTest, PolyLineMovesASharedPointOnce) {
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(1, 0, 0);
    auto* c = new kfx::Point(2, 0, 0);
    kfx::PolyLine poly;
    poly.appendLine(new kfx::CurveLine(a, b, nullptr));
    poly.appendLine(new kfx::CurveLine(b, c, nullptr));
    poly.translate(1.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(a->x(), 1.0);
    // Being the end of one line and the start of the next, b would land on 3 if each line moved
    // it.
    EXPECT_DOUBLE_EQ(b->x(), 2.0);
    EXPECT_DOUBLE_EQ(c->x(), 3.0);
}

TEST_F(ShapeTest, PolyLineRoundTripKeepsItsChain) {
    kfx::PolyLine poly;
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(2, 0, 0);
    poly.appendLine(new kfx::CurveLine(a, new kfx::Point(1, 1, 0), b));
    poly.appendLine(new kfx::CurveLine(b, new kfx::Point(3, -1, 0), new kfx::Point(4, 0, 0)));
    kfx::PolyLine offset;
    ASSERT_TRUE(poly.copyInto(&offset, 0.5));
    EXPECT_EQ(offset.numLines(), 2);
    for (kfx::PolyLine* p : {&poly, &offset}) {
        const QDomDocument doc = write(*p);
        std::unique_ptr<kfx::PolyLine> back(read<kfx::PolyLine>(doc));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->numLines(), 2);
        EXPECT_TRUE(back->keyList()->duplicateReport().isEmpty());
        EXPECT_EQ(back->line(1)->numIntervals(), 2);
        EXPECT_NEAR(back->line(1)->point(1)->x(), p->line(1)->point(1)->x(), 1e-12);
        EXPECT_NEAR(back->lastPoint()->x(), p->lastPoint()->x(), 1e-12);
        // The lines share their junction point again.
        if (p == &poly) {
            // Pointer equality, checked for the original chain only; the offset copy is compared
            // by coordinates.
            EXPECT_EQ(back->line(1)->lastPoint(), back->line(2)->firstPoint());
        }
    }
}

} // namespace
