/*
 * Checks arcs, chains of arcs and their base line interface against results worked out by hand.
 * Arcs are built from a first, last and middle point, then asked for geometry, boxes, offsets and
 * diagnostics. The chains are built from a list of points and split at the highest one. Round-trip
 * tests send a shape through the fixture's write() and read(), then compare geometry, point
 * identity and observer counts. Tests with a part show how ownership shifts: the points then sit
 * in the part's containers, and the arc refers to them.
 */
#include "ShapeFixture.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using shapetest::ShapeTest;
constexpr double curveTestPi = std::numbers::pi;

TEST_F(ShapeTest, HalfCircleThroughThreePoints) {
    // The arguments are first, last and middle. The ends alone fit two half circles; the middle at
    // (0, 1) picks the upper one, which runs anticlockwise and so gives the plane vector +z.
    kfx::SingleArc arc(geometry::Point(1, 0, 0), geometry::Point(-1, 0, 0), geometry::Point(0, 1, 0));
    EXPECT_EQ(arc.planVectorText(), "0,0,1");
    EXPECT_EQ(arc.centreText(), "0,0,0");
    EXPECT_DOUBLE_EQ(arc.radius(), 1.0);
    EXPECT_DOUBLE_EQ(arc.angle(), curveTestPi);
    EXPECT_DOUBLE_EQ(arc.chordLength(), 2.0);
    EXPECT_NEAR(arc.rise(), 1.0, 1e-12);
    // length() answers the straight chord, 2, the same as chordLength(); geometryLength() follows
    // the curve, radius 1 times angle pi.
    EXPECT_DOUBLE_EQ(arc.length(), 2.0);
    EXPECT_NEAR(arc.geometryLength(), curveTestPi, 1e-12);
    // The box bounds the arc: the crown at (0, 1) is in it, the centre below the chord adds nothing.
    const kfx::BoundingBox box = arc.boundingBox();
    EXPECT_DOUBLE_EQ(box.minX(), -1);
    EXPECT_DOUBLE_EQ(box.maxX(), 1);
    EXPECT_DOUBLE_EQ(box.minY(), 0);
    EXPECT_NEAR(box.maxY(), 1, 1e-12);
    EXPECT_FALSE(arc.copyInto(&arc));
    // Every arc is registered once with each end point.
    EXPECT_EQ(arc.firstPoint()->observers()->count(), 1u);
}

// An arc's box held its end points and its centre only: the crown of an arc bulging beyond its
// chord lay outside the model's extent, and a shallow arc of a large circle stretched the extent
// down to a centre far outside the model.
TEST_F(ShapeTest, AnArcsBoxHoldsTheArcAndNothingElse) {
    // The middle may be any point between the ends, not just the one halfway: in the first case it
    // sits at 180 degrees of a sweep from 0 to 270.
    struct Case {
        const char* name;
        geometry::Point first, last, middle;
        double minX, maxX, minY, maxY;
    };
    // Cosine and sine of 45 degrees. An arc from 0 to 45 degrees passes no further axis direction,
    // so its end points alone set the box: x from s to 1, y from 0 to s.
    const double s = std::sqrt(0.5);
    // In the shallow case the half chord is 1 and the rise 0.01, so the radius is (1 + 0.0001) /
    // 0.02 = 50.005 and the centre lies near y = -49.995. The expected minY of 0 shows that the
    // centre stays out of the box.
    const Case cases[] = {
        {"three quarters through the left, top and bottom", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, -1, 1, -1, 1},
        {"quarter within one quadrant", {1, 0, 0}, {s, s, 0}, {std::cos(0.4), std::sin(0.4), 0}, s, 1, 0, s},
        {"shallow arc of a large circle", {-1, 0, 0}, {1, 0, 0}, {0, 0.01, 0}, -1, 1, 0, 0.01},
        {"clockwise through the bottom", {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, -1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kfx::SingleArc arc(c.first, c.last, c.middle);
        const kfx::BoundingBox box = arc.boundingBox();
        EXPECT_NEAR(box.minX(), c.minX, 1e-9);
        EXPECT_NEAR(box.maxX(), c.maxX, 1e-9);
        EXPECT_NEAR(box.minY(), c.minY, 1e-9);
        EXPECT_NEAR(box.maxY(), c.maxY, 1e-9);
    }
}

TEST_F(ShapeTest, ArcOfThreeQuartersKeepsItsSense) {
    kfx::SingleArc arc(geometry::Point(1, 0, 0), geometry::Point(0, -1, 0), geometry::Point(-1, 0, 0));
    // From 0 degrees through 180 to 270 the arc sweeps 1.5 pi; the short way between the same ends
    // would be only a quarter.
    EXPECT_NEAR(arc.angle(), 1.5 * curveTestPi, 1e-12);
    // Beyond a half circle the rise exceeds the radius: 1 - cos(135 degrees) = 1 + 0.707.
    EXPECT_NEAR(arc.rise(), 1 + std::sqrt(2.0) / 2, 1e-12);
    // The middle point is not the one passed in at 180 degrees. It is put at half the sweep, 135
    // degrees, hence (-0.707, 0.707).
    kfx::Point* middle = arc.middlePoint();
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->x(), -std::sqrt(2.0) / 2, 1e-12);
    EXPECT_NEAR(middle->y(), std::sqrt(2.0) / 2, 1e-12);
}

TEST_F(ShapeTest, ArcAngleMovesOnlyTheLastPoint) {
    kfx::SingleArc arc(geometry::Point(1, 0, 0), geometry::Point(-1, 0, 0), geometry::Point(0, 1, 0));
    // The last point is turned about the centre, starting from the first: 90 degrees on from (1,
    // 0) is (0, 1).
    arc.setAngle(curveTestPi / 2);
    EXPECT_NEAR(arc.lastPoint()->x(), 0.0, 1e-12);
    EXPECT_NEAR(arc.lastPoint()->y(), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(arc.firstPoint()->x(), 1.0);
    // The counter is compared with its value just before the call, so diagnostics raised earlier
    // do not disturb the check.
    const int before = kfx::diagnosticCount();
    arc.translate(1.0, 0.0, 0.0); // arcs do not move through transform
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    EXPECT_DOUBLE_EQ(arc.firstPoint()->x(), 1.0);
    // The overload taking a vector does move the arc: the first point goes from x = 1 to 2 and the
    // centre from 0 to 1.
    arc.translate(geometry::Vector(1, 0, 0));
    EXPECT_DOUBLE_EQ(arc.firstPoint()->x(), 2.0);
    EXPECT_EQ(arc.centreText(), "1,0,0");
}

// The middle point, centre and plane vector are kept; the arc comes back registered once.
TEST_F(ShapeTest, SingleArcRoundTripKeepsItsMiddlePoint) {
    // Three quarters of a circle make a lost middle point visible: the same two ends would also
    // fit the quarter arc, and the angle check on the arc read back tells them apart.
    kfx::SingleArc arc(geometry::Point(1, 0, 0), geometry::Point(0, -1, 0), geometry::Point(-1, 0, 0));
    arc.setEdgeColorText("3, 3, 3, 255");
    const QDomDocument doc = write(arc);
    const QDomElement e = doc.documentElement();
    EXPECT_EQ(e.tagName(), "kfx_SingleArc");
    // Each class writes its base as the first child element, so the nesting follows the
    // inheritance from arc to curve to line.
    EXPECT_EQ(e.firstChildElement().tagName(), "kfx_Curve");
    EXPECT_EQ(e.firstChildElement().firstChildElement().tagName(), "kfx_Line");
    // The middle point is referred to by its key, which lets the reader find the same point object
    // among those in the document.
    EXPECT_EQ(e.attribute("cMP").toInt(), arc.middlePoint()->key());
    EXPECT_EQ(e.elementsByTagName("kfx_Point").size(), 3);

    std::unique_ptr<kfx::SingleArc> back(read<kfx::SingleArc>(doc));
    ASSERT_TRUE(back);
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    kfx::Point* middle = back->middlePoint();
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->x(), -std::sqrt(2.0) / 2, 1e-12);
    EXPECT_NEAR(back->angle(), 1.5 * curveTestPi, 1e-12);
    EXPECT_EQ(back->centreText(), "0,0,0");
    EXPECT_EQ(back->edgeColorValue(), "3, 3, 3, 255");
    EXPECT_EQ(back->firstPoint()->observers()->count(), 1u);
    EXPECT_EQ(back->lastPoint()->observers()->count(), 1u);
    EXPECT_NE(back->firstPoint(), middle);
}

TEST_F(ShapeTest, ArcOffsetIsConcentric) {
    kfx::SingleArc arc(geometry::Point(1, 0, 0), geometry::Point(-1, 0, 0), geometry::Point(0, 1, 0));
    // offset() returns a new curve that the caller owns. A positive distance enlarges the radius,
    // 1 + 0.5 = 1.5, while the angle stays pi and the source arc is unchanged.
    std::unique_ptr<kfx::Curve> out(arc.offset(0.5));
    auto* shifted = dynamic_cast<kfx::SingleArc*>(out.get());
    ASSERT_NE(shifted, nullptr);
    EXPECT_NEAR(shifted->radius(), 1.5, 1e-12);
    EXPECT_NEAR(shifted->angle(), curveTestPi, 1e-12);
    EXPECT_DOUBLE_EQ(arc.radius(), 1.0);
}

TEST_F(ShapeTest, ADefaultArcIsUndefinedAndQuiet) {
    kfx::SingleArc arc;
    EXPECT_EQ(arc.firstPoint(), nullptr);
    EXPECT_TRUE(arc.boundingBox().isEmpty());
    EXPECT_EQ(arc.chordLength(), 0.0);
}

TEST_F(ShapeTest, QueriesAnArcDoesNotAnswerReportTheirOperationAndAnswerNeutrally) {
    kfx::SingleArc arc;
    kfx::StraightLine other(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    geometry::Point out;
    // Calls go through the base reference, so the kfx::SingleArc name expected in the messages
    // also proves that the arc's own override was reached.
    kfx::Line& line = arc;
    // Each diagnostic names its message and operation; its line number is its own business.
    const char* const notDone = "This function is not implemented yet";
    // Each neutral function runs one query and tells whether its answer is the neutral one. The
    // lambdas capture by reference, so the arc, the other line and the output point have to
    // outlive the table.
    struct Case {
        const char* message;
        const char* function;
        std::function<bool()> neutral;
    } cases[] = {
        {notDone, "kfx::SingleArc::point", [&] { return line.point(0) == nullptr; }},
        {"Not implemented yet", "kfx::SingleArc::theta", [&] { return line.theta() == 0.0; }},
        {notDone, "kfx::SingleArc::tangent", [&] { return line.tangent(1).length() == 0.0; }},
        {notDone, "kfx::SingleArc::findX", [&] { return line.findX(1) == 0.0; }},
        {notDone, "kfx::SingleArc::findY", [&] { return line.findY(1) == 0.0; }},
        {notDone, "kfx::SingleArc::findZ", [&] { return line.findZ(1) == 0.0; }},
        {notDone, "kfx::SingleArc::cosX", [&] { return line.cosX(nullptr) == 0.0; }},
        {notDone, "kfx::SingleArc::cosY", [&] { return line.cosY(nullptr) == 0.0; }},
        {notDone, "kfx::SingleArc::cosZ", [&] { return line.cosZ(nullptr) == 0.0; }},
        {notDone, "kfx::SingleArc::distance", [&] { return line.distance(geometry::Point(1, 1, 1)) == 0.0; }},
        {notDone, "kfx::SingleArc::distance",
         [&] { return line.distance(geometry::Point(0, 0, 0), geometry::Point(1, 1, 1)) == 0.0; }},
        {notDone, "kfx::SingleArc::parallel",
         [&] { return !line.parallel(geometry::Point(0, 0, 0), geometry::Point(1, 1, 1)); }},
        {notDone, "kfx::SingleArc::overlap", [&] { return !line.overlap(&other); }},
        {notDone, "kfx::SingleArc::check", [&] { return line.check(&other, out) == 0; }},
        {notDone, "kfx::SingleArc::findContact", [&] { return !line.findContact(&other, nullptr); }},
        {notDone, "kfx::SingleArc::transform",
         [&] {
             // This operation has no answer to check, so the case reports true and rests on the
             // diagnostic, which names transform although translate was called.
             arc.translate(1.0, 0.0, 0.0);
             return true;
         }},
        {"Could not find x value (kfx::StraightLine::findX)", "kfx::StraightLine::findX",
         [&] { return other.findX(3) == 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Only the query runs under capture. It ends before the expectations, since a failure
        // report of the test framework goes to the same stream and would be swallowed.
        testing::internal::CaptureStdout();
        const bool neutral = c.neutral();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(neutral);
        const std::string expected =
            std::string("kfx::Error: ") + c.message + " in function " + c.function + " in line ";
        EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    }
    // The table's text stops before the line number, so the ending that names the source file is
    // checked here on its own.
    testing::internal::CaptureStdout();
    line.tangent(0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("of file shape/SingleArc\n"), std::string::npos);
}

// Builds a chain of arcs through the given points; the caller owns the result.
kfx::MultiArc* profile(std::initializer_list<geometry::Point> points) {
    auto* m = new kfx::MultiArc();
    std::vector<geometry::Point> values(points);
    std::vector<geometry::Point*> list;
    // Addresses are taken only once the vector is filled, because growing it would move the
    // points. They point into a local and are valid no longer than this function runs.
    for (geometry::Point& p : values)
        list.push_back(&p);
    m->setPoints(list);
    return m;
}

TEST_F(ShapeTest, MultiArcChainsFromTheHighestPoint) {
    std::unique_ptr<kfx::MultiArc> arch(profile({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    EXPECT_EQ(arch->numberOfArcs(), 2u);
    EXPECT_EQ(arch->numPoints(), 3);
    EXPECT_EQ(arch->chain()->crownIndex(), 1u);
    EXPECT_EQ(arch->midPoint(), nullptr);
    EXPECT_EQ(arch->arc(0), nullptr); // not the child of a part
    // With all points at one height there is no crown to split at, so no arcs arise, yet the three
    // points are kept.
    std::unique_ptr<kfx::MultiArc> flat(profile({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(flat->numberOfArcs(), 0u);
    EXPECT_EQ(flat->numPoints(), 3);
}

// Every update made new points and never freed the old ones.
TEST_F(ShapeTest, RebuildingAMultiArcKeepsItsPoints) {
    std::unique_ptr<kfx::MultiArc> arch(profile({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    // Pointers are kept here, not coordinates, so the comparison after three rebuilds shows that
    // the very same point objects are still in use.
    const std::vector<kfx::Point*> before = arch->points()->elements();
    const int objects = registered();
    for (int i = 0; i < 3; ++i)
        arch->rebuild();
    EXPECT_EQ(arch->points()->elements(), before);
    EXPECT_EQ(registered(), objects);
    EXPECT_EQ(arch->startPoint(), before.front());
    EXPECT_EQ(arch->endPoint(), before.back());
}

TEST_F(ShapeTest, MultiArcRoundTripRebuildsTheChain) {
    std::unique_ptr<kfx::MultiArc> arch(profile({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    const QDomDocument doc = write(*arch);
    const QDomElement e = doc.documentElement();
    EXPECT_EQ(e.attribute("Archs"), "2");
    EXPECT_FALSE(e.firstChildElement("points_container").isNull());
    // The copy has to be deep: assigning a QDomDocument shares its nodes, and changing the count
    // would then alter doc as well. With 7 written in place of 2, the chain read back still has
    // two arcs, as it is derived from the points.
    QDomDocument wrong = doc.cloneNode(true).toDocument();
    wrong.documentElement().setAttribute("Archs", "7");
    for (const QDomDocument* d : std::initializer_list<const QDomDocument*>{&doc, &wrong}) {
        std::unique_ptr<kfx::MultiArc> back(read<kfx::MultiArc>(*d));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->numberOfArcs(), 2u);
        ASSERT_EQ(back->points()->count(), 3u);
        EXPECT_EQ(back->points()->at(1)->y(), 1.0);
    }
}

TEST_F(ShapeTest, MultiArcOffsetAndArcsOfAPart) {
    kfx::Part::registerPrototypes();
    kfx::Part part;
    auto* arch = profile({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    part.addShape(arch);
    // The same call gives null for a chain outside a part; as a child of one, the chain can supply
    // its arcs.
    ASSERT_NE(arch->arc(1), nullptr);
    // Asking twice gives the same object, not a second arc.
    EXPECT_EQ(arch->arc(1), arch->arc(1));
    EXPECT_THROW(arch->arc(5), kfx::Exception);
    std::unique_ptr<kfx::Curve> out(arch->offset(0.1));
    auto* shifted = dynamic_cast<kfx::MultiArc*>(out.get());
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(shifted->points()->count(), 3u);
    // The crown moves straight up, from y = 1 to 1.1, and the offset chain keeps the number of
    // points.
    EXPECT_NEAR(shifted->points()->at(1)->y(), 1.1, 1e-9);
    arch->remove();
    EXPECT_EQ(part.linesContainer()->count(), 0u);
}

} // namespace

namespace {

// A drawing import gives an arc the part's points: the arc saves no points of its own.
using PartArcTest = shapetest::ShapeTest;

TEST_F(PartArcTest, ArcOnThePointsOfAPartRoundTrips) {
    kfx::Part::registerPrototypes();
    auto* part = new kfx::Part();
    auto* first = new kfx::Point(2, 0, 0);
    auto* last = new kfx::Point(0, 2, 0);
    auto* middle = new kfx::Point(std::sqrt(2.0), std::sqrt(2.0), 0);
    auto* arc = new kfx::SingleArc();
    for (kfx::Shape* s : std::initializer_list<kfx::Shape*>{first, last, middle, arc})
        part->addShape(s);
    // The order here is last, first, middle, unlike the constructor's. The arc read back confirms
    // it: its first point is the one at (2, 0).
    arc->setPoints(last, first, middle);
    EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
    EXPECT_EQ(arc->childObjects()->size(), 0u);
    const QDomDocument doc = write(*part);
    // Three points in the whole document: the part writes each once and the arc adds no copies.
    EXPECT_EQ(doc.documentElement().elementsByTagName("kfx_Point").size(), 3);
    std::unique_ptr<kfx::Part> back(read<kfx::Part>(doc));
    ASSERT_TRUE(back);
    auto* readArc = dynamic_cast<kfx::SingleArc*>(back->linesContainer()->at(0));
    ASSERT_NE(readArc, nullptr);
    // The containers keep the order of adding, so index 0 is the first point and index 2 the
    // middle. Comparing pointers shows that the arc was joined to the part's own points.
    EXPECT_EQ(readArc->firstPoint(), back->pointsContainer()->at(0));
    EXPECT_EQ(readArc->middlePoint(), back->pointsContainer()->at(2));
    EXPECT_NEAR(readArc->angle(), curveTestPi / 2, 1e-12);
    // The shapes are gathered while the parts still exist, because their containers cannot be
    // asked afterwards. Both parts go first, then the shapes are deleted one by one.
    std::vector<kfx::Shape*> held;
    for (kfx::Part* p : {part, back.get()})
        for (auto* c : {p->linesContainer(), p->pointsContainer()})
            for (kfx::Shape* s : c->elements())
                held.push_back(s);
    back.reset();
    delete part;
    for (kfx::Shape* s : held)
        delete s;
}

} // namespace

namespace {

using EmptyCurveTest = shapetest::ShapeTest;

TEST_F(EmptyCurveTest, CurvesWithoutPointsRoundTripQuietly) {
    kfx::MultiArc empty;
    std::unique_ptr<kfx::MultiArc> back(read<kfx::MultiArc>(write(empty)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfArcs(), 0u);
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    kfx::SingleArc arc(geometry::Point(1, 0, 0), geometry::Point(-1, 0, 0), geometry::Point(0, 1, 0));
    // An arc may start out without points, as a default one does, but passing null as its first
    // point throws.
    EXPECT_THROW(arc.setFirstPoint(nullptr), kfx::Exception);
}

} // namespace
