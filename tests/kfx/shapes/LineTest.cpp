/*
 * Tests straight lines and construction lines: their XML form, their hold on shared end points,
 * their geometry and their ties to facets. A line refers to two points and registers itself with
 * them as an observer, so many tests change or delete a line and then look at the observer lists.
 * Written lines name their points by key, and reading turns those keys back into pointers that
 * lines can share. Square supplies a facet with its edges, and ConstructionTest a project with a
 * model box of known size. Points on the stack are declared before the lines that use them, so
 * that those lines are destroyed first.
 */
#include "ShapeFixture.h"

#include "common/PlainFacet.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Diagnostic.h"

#include <cmath>
#include <memory>

namespace {

using shapetest::ShapeTest;

TEST_F(ShapeTest, StraightLineWithItsOwnPointsRoundTrips) {
    kfx::StraightLine line(geometry::Point(1, 2, 0), geometry::Point(4, 6, 0));
    line.setDefaultColorText("9, 8, 7, 6");
    const QDomDocument doc = write(line);
    const QDomElement e = doc.documentElement();
    EXPECT_EQ(e.tagName(), "kfx_StraightLine");
    const QDomElement lineLevel = e.firstChildElement();
    EXPECT_EQ(lineLevel.tagName(), "kfx_Line");
    // The line's own level stores only the key of the point. The two points themselves follow as
    // kfx_Point elements inside the same line element, so the document can be read without a part
    // around it.
    EXPECT_EQ(lineLevel.attribute("fP").toInt(), line.firstPoint()->key());
    EXPECT_EQ(lineLevel.attribute("dCol"), "9, 8, 7, 6");
    EXPECT_EQ(e.elementsByTagName("kfx_Point").size(), 2);

    std::unique_ptr<kfx::StraightLine> back(read<kfx::StraightLine>(doc));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->isDefined());
    EXPECT_EQ(back->firstX(), 1.0);
    EXPECT_EQ(back->lastY(), 6.0);
    // The ends differ by 3 in x and 4 in y, which gives the length 5.
    EXPECT_DOUBLE_EQ(back->length(), 5.0);
    EXPECT_EQ(back->defaultColorValue(), "9, 8, 7, 6");
    // Reading must register the line once with each end. A count of 0 would mean the point does
    // not know its line, and 2 that it was registered twice.
    EXPECT_EQ(back->firstPoint()->observers()->count(), 1u);
    EXPECT_EQ(back->lastPoint()->observers()->count(), 1u);
}

TEST_F(ShapeTest, LinesOfAPartShareTheirPointsAfterReading) {
    kfx::Part::registerPrototypes();
    auto* part = new kfx::Part();
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(3, 0, 0);
    auto* c = new kfx::Point(3, 4, 0);
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type would be deduced. The order matters too: b is added second, so it is
    // expected at index 1 of the points after reading.
    for (kfx::Shape* s : std::initializer_list<kfx::Shape*>{a, b, c, new kfx::StraightLine(a, b),
                                                            new kfx::StraightLine(b, c)})
        part->addShape(s);
    const QDomDocument doc = write(*part);
    std::unique_ptr<kfx::Part> back(read<kfx::Part>(doc));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->linesContainer()->count(), 2u);
    auto* l1 = dynamic_cast<kfx::StraightLine*>(back->linesContainer()->at(0));
    auto* l2 = dynamic_cast<kfx::StraightLine*>(back->linesContainer()->at(1));
    ASSERT_TRUE(l1 && l2);
    // The comparison is of pointers, not coordinates: both lines name b by the same key and must
    // get the same object, which then counts both of them as observers.
    EXPECT_EQ(l1->lastPoint(), l2->firstPoint());
    EXPECT_EQ(back->pointsContainer()->at(1), l1->lastPoint());
    EXPECT_EQ(l1->lastPoint()->observers()->count(), 2u);
    // The shapes are collected before the parts go, because the containers that list them go with
    // the parts. Within each part the lines are put ahead of the points, so they are also deleted
    // ahead of them.
    std::vector<kfx::Shape*> held;
    for (kfx::Part* p : {part, back.get()}) {
        for (kfx::Shape* s : p->linesContainer()->elements())
            held.push_back(s);
        for (kfx::Shape* s : p->pointsContainer()->elements())
            held.push_back(s);
    }
    back.reset();
    delete part; // parts release their points and lines
    for (kfx::Shape* s : held)
        delete s;
}

TEST_F(ShapeTest, AKeyNamingAnObjectOfTheWrongClassIsReportedAndSkipped) {
    QDomDocument doc;
    QDomElement e = doc.createElement("kfx_StraightLine");
    QDomElement lineLevel = doc.createElement("kfx_Line");
    lineLevel.setAttribute("k", "1");
    lineLevel.setAttribute("fP", "2"); // the other line, not a point
    lineLevel.setAttribute("lP", "3");
    e.appendChild(lineLevel);
    // This second line is nested in the first one's element and carries key 2, so the fP above
    // resolves to an object that exists but is no point. Key 3 names a real point, which shows
    // that one bad reference does not stop the other from being resolved.
    QDomElement other = doc.createElement("kfx_StraightLine");
    QDomElement otherLevel = doc.createElement("kfx_Line");
    otherLevel.setAttribute("k", "2");
    other.appendChild(otherLevel);
    QDomElement point = doc.createElement("kfx_Point");
    point.setAttribute("k", "3");
    point.setAttribute("x", "5");
    e.appendChild(other);
    e.appendChild(point);
    doc.appendChild(e);
    std::unique_ptr<kfx::StraightLine> back(read<kfx::StraightLine>(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->firstPoint(), nullptr);
    ASSERT_NE(back->lastPoint(), nullptr);
    EXPECT_EQ(back->lastX(), 5.0);
    EXPECT_FALSE(kfx::XmlAttrib::failures().filter("wrong class").isEmpty());
}

// A straight line deleted the points it referred to, whoever else still used them.
TEST_F(ShapeTest, DestroyingAStraightLineKeepsPointsOthersUse) {
    kfx::Point a(0, 0, 0), b(1, 0, 0), c(2, 0, 0);
    auto* first = new kfx::StraightLine(&a, &b);
    kfx::StraightLine second(&b, &c);
    delete first;
    EXPECT_EQ(b.x(), 1.0);
    // The whole list is compared, so the deleted line must be gone from it and the remaining line
    // must be there exactly once.
    EXPECT_EQ(b.observers()->elements(), (std::vector<kfx::Shape*>{&second}));
    EXPECT_EQ(a.observers()->count(), 0u);
    // A point made by a line and shared meanwhile outlives the line.
    auto* maker = new kfx::StraightLine(geometry::Point(5, 5, 0), geometry::Point(6, 6, 0));
    kfx::Point* shared = maker->lastPoint();
    auto* user = new kfx::StraightLine(shared, &c);
    delete maker;
    EXPECT_EQ(user->firstPoint(), shared);
    EXPECT_EQ(shared->x(), 6.0);
    // The key and the key list are fetched while the point still exists. After remove() the
    // pointer may no longer be used, so the check asks the list whether the key still names
    // anything.
    const int key = shared->key();
    const auto keys = shared->sharedKeyList();
    user->remove(); // nothing but this line used the point: it goes too; c stays
    EXPECT_EQ(keys->object(key), nullptr);
    EXPECT_EQ(c.observers()->elements(), (std::vector<kfx::Shape*>{&second}));
}

TEST_F(ShapeTest, StraightLineIntersectionCodes) {
    kfx::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0));
    // The line runs from 0 to 2 along x. Code 8 is a crossing within it, at x = 1; 16 a crossing
    // of its extension, at x = 3; 2 a parallel segment; 1 a segment on the same axis; 4 a segment
    // that passes at z = 1 without meeting it.
    struct Case {
        geometry::Point p, q;
        int code;
        double x;
    } cases[] = {
        {{1, -1, 0}, {1, 1, 0}, 8, 1}, {{3, -1, 0}, {3, 1, 0}, 16, 3}, {{0, 1, 0}, {2, 1, 0}, 2, 0},
        {{3, 0, 0}, {4, 0, 0}, 1, 0},  {{1, -1, 1}, {1, 1, 1}, 4, 0},
    };
    for (const Case& c : cases) {
        geometry::Point out(0, 0, 0);
        EXPECT_EQ(line.check(c.p, c.q, out), c.code) << c.p.x() << "," << c.p.y();
        // Only codes 8 and 16 come with an intersection point, so the x given for the other cases
        // is a filler that is not compared.
        if (c.code >= 8) {
            EXPECT_DOUBLE_EQ(out.x(), c.x);
            EXPECT_DOUBLE_EQ(out.y(), 0.0);
        }
    }
    // classifySegment has a numbering of its own: the segment on the same axis is 3 here but 1
    // from check(), while parallel and skew segments are 2 and 4 in both. The codes must not be
    // swapped between the two methods.
    EXPECT_EQ(line.classifySegment(geometry::Point(3, 0, 0), geometry::Point(4, 0, 0)), 3);
    EXPECT_EQ(line.classifySegment(geometry::Point(0, 1, 0), geometry::Point(2, 1, 0)), 2);
    EXPECT_EQ(line.classifySegment(geometry::Point(1, -1, 1), geometry::Point(1, 1, 1)), 4);
    // For points the codes are 2 between the ends, 6 on the last end, 8 on the axis beyond it and
    // 1 off the axis.
    EXPECT_EQ(line.classifyPoint(1, 0, 0), 2);
    EXPECT_EQ(line.classifyPoint(2, 0, 0), 6);
    EXPECT_EQ(line.classifyPoint(3, 0, 0), 8);
    EXPECT_EQ(line.classifyPoint(1, 1, 0), 1);
}

TEST_F(ShapeTest, StraightLineSolvesForCoordinates) {
    kfx::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(2, 4, 0));
    EXPECT_DOUBLE_EQ(line.findX(2), 1.0);
    EXPECT_DOUBLE_EQ(line.findY(1), 2.0);
    EXPECT_DOUBLE_EQ(line.findZ(1), 0.0);
    int position = 0;
    // The line is y = 2x for x from 0 to 2. At x = 3 the extension gives 6 with position 16,
    // outside the line; at x = 1 the result is 2 with position 8, inside it.
    EXPECT_DOUBLE_EQ(line.findYPosition(3, position), 6.0);
    EXPECT_EQ(position, 16);
    EXPECT_DOUBLE_EQ(line.findYPosition(1, position), 2.0);
    EXPECT_EQ(position, 8);

    kfx::StraightLine vertical(geometry::Point(1, 0, 0), geometry::Point(1, 5, 0));
    const int before = kfx::diagnosticCount();
    // A vertical line has no single y for an x, so findY answers 0 and reports one diagnostic. The
    // 0 is therefore no usable coordinate.
    EXPECT_EQ(vertical.findY(1), 0.0);
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    // findYPosition answers with the middle of the vertical line, 2.5 for y from 0 to 5, whether
    // or not x lies on it. Only the position tells the two apart: 1 for x on the line, 2 for x
    // beside it.
    EXPECT_DOUBLE_EQ(vertical.findYPosition(1, position), 2.5);
    EXPECT_EQ(position, 1);
    EXPECT_DOUBLE_EQ(vertical.findYPosition(2, position), 2.5);
    EXPECT_EQ(position, 2);

    kfx::StraightLine slope(geometry::Point(0, 0, 0), geometry::Point(3, 4, 0));
    // The cosine is 3 / 5 looking from the first point along the line. From the last point the
    // direction turns round and the sign with it; a null point counts as the first.
    EXPECT_DOUBLE_EQ(slope.cosX(slope.firstPoint()), 0.6);
    EXPECT_DOUBLE_EQ(slope.cosX(slope.lastPoint()), -0.6);
    EXPECT_DOUBLE_EQ(slope.cosX(nullptr), 0.6);
    EXPECT_DOUBLE_EQ(slope.cosY(slope.firstPoint()), 0.8);

    kfx::Point a(0, 0, 0), b(2, 0, 0);
    // The flag picks the side seen when going from a to b: true gives the left, +y here. The
    // result has length 1 although the points are 2 apart.
    const geometry::Vector left = kfx::StraightLine::normal(&a, &b, true);
    const geometry::Vector right = kfx::StraightLine::normal(&a, &b, false);
    EXPECT_DOUBLE_EQ(left.y(), 1.0);
    EXPECT_DOUBLE_EQ(right.y(), -1.0);
}

TEST_F(ShapeTest, StraightLineDivisions) {
    kfx::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(10, 0, 0));
    std::vector<geometry::Point> samples;
    // Spacing 3 does not divide 10 evenly, so the line is cut into three equal parts of 10 / 3 and
    // the two inner division points are returned, without the ends. A spacing longer than the line
    // leaves no inner point.
    line.samplePoints(samples, geometry::Vector(3, 0, 0));
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_DOUBLE_EQ(samples[0].x(), 10.0 / 3);
    samples.clear();
    line.samplePoints(samples, geometry::Vector(30, 0, 0));
    EXPECT_TRUE(samples.empty());
    EXPECT_DOUBLE_EQ(line.fillPointsNumber(geometry::Vector(1, 0, 0)), 9.99);
    // The counts match the length over the spacing, less 0.01, cut to a whole number: 10 gives
    // 9.99 and so 9 nodes, 10.005 gives 9.995 and still 9, 10.05 gives 10.04 and so 10. The small
    // deduction keeps a node from landing on the last end.
    struct Case {
        double length;
        std::size_t nodes;
    } cases[] = {{10, 9}, {10.005, 9}, {10.05, 10}};
    for (const Case& c : cases) {
        kfx::StraightLine l(geometry::Point(0, 0, 0), geometry::Point(c.length, 0, 0));
        kfx::NodeList nodes;
        l.createInternalPoints(nodes, geometry::Vector(1, 0, 0), false);
        EXPECT_EQ(nodes.size(), c.nodes) << c.length;
    }
    // Equality ignores direction: the same two end positions in reverse order still make an equal
    // line.
    kfx::StraightLine reversed(geometry::Point(10, 0, 0), geometry::Point(0, 0, 0));
    EXPECT_TRUE(line.equals(&reversed));
    EXPECT_FALSE(line.differs(&reversed));
}

// A square facet and its four edges.
struct Square {
    explicit Square(bool anticlockwise) {
        const double xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // For the clockwise square the corners are taken in the order 0, 3, 2, 1, that is (0,
            // 0), (0, 1), (1, 1), (1, 0). Both squares thus start at the origin, and lines[i] runs
            // from points[i] to the next corner, with lines[3] closing the ring.
            const int j = anticlockwise ? i : (4 - i) % 4;
            points.push_back(new kfx::Point(xs[j], ys[j], 0));
        }
        for (int i = 0; i < 4; ++i)
            lines.push_back(new kfx::StraightLine(points[i], points[(i + 1) % 4]));
        for (kfx::Point* p : points)
            facet.addPoint(p);
        for (kfx::StraightLine* l : lines)
            facet.addLine(l);
    }
    // The lines are deleted before the points, since they refer to them and are registered with
    // them. The facet is a member and so is destroyed after this body has run.
    ~Square() {
        for (kfx::StraightLine* l : lines)
            delete l;
        for (kfx::Point* p : points)
            delete p;
    }
    std::vector<kfx::Point*> points;
    std::vector<kfx::StraightLine*> lines;
    vireo_test::PlainFacet facet;
};

TEST_F(ShapeTest, RestrictingALineToItsOverlapWithASegment) {
    // The line runs from 0 to 10 along x; p and q are further points on (or off) that axis.
    struct Case {
        // q has no y of its own because it always lies on the axis; only p can leave it.
        double px, py, qx;
        bool restricted;
        double firstX, lastX;
    } cases[] = {
        {2, 0, 5, true, 2, 5},     // both inside: the line runs p–q
        {-5, 0, 15, true, 10, 0},  // the line lies within p–q: its ends, swapped
        {5, 0, 20, true, 5, 10},   // p inside: from p on to the end within p–q
        {20, 0, 5, true, 5, 10},   // q inside, given the other way round: same direction kept
        {-5, 0, 5, true, 0, 5},    // q inside, the first end within p–q
        {10, 0, 20, false, 0, 10}, // the segments only touch
        {12, 0, 20, false, 0, 10}, // apart
        {2, 1, 5, false, 0, 10},   // p off the line
    };
    for (const Case& c : cases) {
        kfx::Point a(0, 0, 0), b(10, 0, 0), p(c.px, c.py, 0), q(c.qx, 0, 0);
        kfx::StraightLine line(&a, &b);
        EXPECT_EQ(line.restrictToOverlap(&p, &q), c.restricted) << c.px << " " << c.qx;
        EXPECT_DOUBLE_EQ(line.firstX(), c.firstX) << c.px << " " << c.qx;
        EXPECT_DOUBLE_EQ(line.lastX(), c.lastX) << c.px << " " << c.qx;
        // The line is registered with exactly its current ends.
        for (kfx::Point* point : {&a, &b, &p, &q}) {
            // After the first case the line runs from 2 to 5, so a and b, at 0 and 10, can no
            // longer be its ends and must have dropped it as an observer.
            const bool isEnd = line.firstPoint() == point || line.lastPoint() == point;
            EXPECT_EQ(point->observers()->contains(&line), isEnd) << c.px << " " << c.qx;
        }
    }
}

TEST_F(ShapeTest, OrientedPointsFollowTheFacet) {
    Square ccw(true);
    kfx::Point *first = nullptr, *last = nullptr;
    // The flag starts with the opposite of the expected answer, so the check below passes only if
    // the call really writes it.
    bool clockwise = true;
    // The edge stored from (0, 1) to (0, 0).
    ccw.lines[3]->orientedPoints(first, last, clockwise);
    EXPECT_EQ(first->y(), 1.0);
    EXPECT_EQ(last->y(), 0.0);
    EXPECT_FALSE(clockwise);

    Square cw(false);
    kfx::StraightLine edge(cw.points[0], cw.points[3]); // (0, 0) to (1, 0), in no facet
    bool untouched = true;
    // The orientation comes from a facet that uses the line. This edge is in none, so the caller's
    // flag stays as it was.
    edge.orientedPoints(first, last, untouched);
    EXPECT_TRUE(untouched);
    cw.lines[3]->orientedPoints(first, last, clockwise);
    EXPECT_EQ(first->x(), 1.0);
    EXPECT_EQ(last->x(), 0.0);
    EXPECT_TRUE(clockwise);
}

TEST_F(ShapeTest, SplittingAnEdgeTellsItsFacet) {
    Square sq(true);
    kfx::Point at(0.5, 0, 0);
    kfx::StraightLine* newLine = nullptr;
    kfx::Shape *lastNeighbour = nullptr, *firstNeighbour = nullptr;
    kfx::Point off(0.5, 0.5, 0);
    // The point (0.5, 0.5) is not on the bottom edge, so the split is refused. The successful
    // split that follows starts from the unchanged edge.
    EXPECT_FALSE(sq.lines[0]->splitAt(&off, newLine, lastNeighbour, firstNeighbour));
    ASSERT_TRUE(sq.lines[0]->splitAt(&at, newLine, lastNeighbour, firstNeighbour));
    // The old line keeps the first half and the new one takes the rest up to points[1]. The facet
    // gains the point between corners 0 and 1 and the new line right after the old, hence index 1
    // for both.
    EXPECT_EQ(sq.lines[0]->lastPoint(), &at);
    EXPECT_EQ(newLine->firstPoint(), &at);
    EXPECT_EQ(sq.facet.numPoints(), 5);
    EXPECT_EQ(sq.facet.pointIndex(&at), 1);
    EXPECT_EQ(sq.facet.lineIndex(newLine), 1);
    EXPECT_TRUE(sq.points[1]->observers()->contains(newLine));
    EXPECT_FALSE(sq.points[1]->observers()->contains(sq.lines[0]));
    // The new line is not in sq.lines, so ~Square would not delete it.
    delete newLine;
}

class ConstructionTest : public ShapeTest {
protected:
    // The tests leave their parts behind, including the one that holds the construction lines, so
    // these are cleared before the base class tears down.
    void TearDown() override {
        deleteParts();
        ShapeTest::TearDown();
    }
    /// A part whose box is x 0..10, y 0..5.
    void model() {
        auto* part = new kfx::Part();
        part->parent(project);
        part->activate();
        part->addShape(new kfx::Point(0, 0, 0));
        part->addShape(new kfx::Point(10, 5, 0));
    }
};

TEST_F(ConstructionTest, LinesSpanTheEnlargedModelBox) {
    auto* empty =
        new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 1, 0), false);
    EXPECT_DOUBLE_EQ(empty->firstX(), -11);
    EXPECT_DOUBLE_EQ(empty->firstY(), -11);
    EXPECT_DOUBLE_EQ(empty->lastX(), 11);
    EXPECT_DOUBLE_EQ(empty->lastY(), 11);
    empty->remove(); // leaves the construction-line part
    model();
    struct Case {
        geometry::Point a, b, first, last;
    } cases[] = {
        {{2, 3, 0}, {5, 3, 0}, {-1, 3, 0}, {11, 3, 0}},
        {{5, 3, 0}, {2, 3, 0}, {-1, 3, 0}, {11, 3, 0}},
        {{4, 1, 0}, {4, 2, 0}, {4, -0.5, 0}, {4, 5.5, 0}},
        {{20, 3, 0}, {21, 3, 0}, {-1, 3, 0}, {22, 3, 0}},
    };
    // The model box is widened on each side by a tenth of its extent: x 0..10 becomes -1..11 and y
    // 0..5 becomes -0.5..5.5. The ends come out in ascending order whichever way the points are
    // given. Points outside the box stretch the line: with 20 and 21 it ends at 22.
    for (const Case& c : cases) {
        auto* line = new kfx::ConstructionLine(project, c.a, c.b, true);
        EXPECT_DOUBLE_EQ(line->firstX(), c.first.x());
        EXPECT_DOUBLE_EQ(line->firstY(), c.first.y());
        EXPECT_DOUBLE_EQ(line->lastX(), c.last.x());
        EXPECT_DOUBLE_EQ(line->lastY(), c.last.y());
        // The line reports an empty box and a length of 1e30 although its drawn ends are finite,
        // so neither value describes what is seen on screen.
        EXPECT_TRUE(line->boundingBox().isEmpty());
        EXPECT_EQ(line->length(), 1e30);
        // The points of a removed line stay in its part, yet the next case still expects ends
        // derived from the 10 by 5 model alone.
        line->remove();
    }
}

TEST_F(ConstructionTest, NumbersComeFromTheCounterAndAreKeptInFiles) {
    // The counter is read first and the numbers are checked relative to it, so lines made earlier
    // do not matter.
    const int base = kfx::ConstructionLine::lineCounter();
    auto* l1 = new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), true);
    auto* l2 = new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), true);
    auto* l3 = new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(0, 1, 0), false);
    EXPECT_EQ(l3->number(), static_cast<unsigned>(base + 3));
    l2->remove();
    // The counter went back down with the deleted line: the new line is numbered 3 again. The
    // number is shown, it identifies nothing.
    auto* l4 = new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), true);
    EXPECT_EQ(l4->number(), static_cast<unsigned>(base + 3));
    EXPECT_EQ(l3->idText().toQString(), QString("Construction Line CL%1").arg(base + 3));
    // The part holds the lines and their points; a line names its points by key.
    kfx::Part* part = kfx::ConstructionLine::constructionLinesPart(*project);
    EXPECT_EQ(part->linesContainer()->count(), 3u);
    // Four lines were made with two points each, which makes 8, while only three lines are left.
    EXPECT_EQ(part->pointsContainer()->count(), 8u); // the removed line's two stay in the part
    EXPECT_TRUE(part->pointsContainer()->contains(l3->firstPoint()));
    EXPECT_TRUE(part->pointsContainer()->contains(l3->lastPoint()));

    l3->setDefaultColorText("1, 1, 1, 255");
    const QDomDocument doc = write(*l3);
    const QDomElement e = doc.documentElement();
    EXPECT_EQ(e.attribute("number").toInt(), base + 3);
    EXPECT_EQ(e.attribute("infinitView"), "false");
    const QDomElement level = e.firstChildElement("kfx_Line");
    EXPECT_EQ(level.attribute("fP").toInt(), l3->firstPoint()->key());
    EXPECT_EQ(level.attribute("lP").toInt(), l3->lastPoint()->key());
    EXPECT_TRUE(e.elementsByTagName("kfx_Point").isEmpty()) << "the points are written with the part";
    l1->remove();
}

// A construction line always draws in its own grey: a colour given to it goes at its update, and
// one that a file stores does not survive the file's opening.
TEST_F(ConstructionTest, ALineKeepsItsOwnGreyWhateverColourItIsGiven) {
    const QString grey = QStringLiteral("200, 200, 200, 255");
    auto* line = new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), true);
    EXPECT_EQ(line->defaultColorValue(), grey);
    line->setDefaultColorText("9, 9, 9, 255");
    EXPECT_EQ(line->defaultColorValue(), grey);

    QDomDocument file = write(*line);
    QDomElement level = file.documentElement().firstChildElement("kfx_Line");
    ASSERT_FALSE(level.isNull());
    EXPECT_FALSE(level.hasAttribute("dCol")) << "its grey is the default, not written";
    // The colour is planted in the XML because the writer leaves it out; this tests reading apart
    // from the setter above.
    level.setAttribute("dCol", "9, 9, 9, 255");
    // The variable hides the fixture's read() from its own initializer onwards, so the call has to
    // go through this.
    std::unique_ptr<kfx::ConstructionLine> read(this->read<kfx::ConstructionLine>(file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->defaultColorValue(), grey);
    // The original line still exists, so the equal number shows that it was taken from the file
    // and not drawn anew from the counter.
    EXPECT_EQ(read->number(), line->number());
    line->remove();
}

} // namespace
