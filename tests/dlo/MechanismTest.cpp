#include "DloFixture.h"

#include "kfx/shapes/Point.h"
#include "kfxcore/Diagnostic.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using dlotest::DloTest;

const kfx::Transformation mechanismTestNone(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

/// Contacts that carry no transformation, one between each pair of points given.
std::vector<std::unique_ptr<dlo::LineContact>>
restingContacts(std::initializer_list<std::pair<geometry::Point*, geometry::Point*>> ends) {
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    for (auto [from, to] : ends)
        contacts.push_back(std::make_unique<dlo::LineContact>(from, to, mechanismTestNone, mechanismTestNone,
                                                              mechanismTestNone, nullptr));
    return contacts;
}

/// Three nodes A (0, 0), B (1, 0), C (0, 1) and the contacts AB, BC, CA through them; AB carries
/// the given transformations.
class TriangleTest : public DloTest {
protected:
    std::unique_ptr<dlo::LineContactList> build(const kfx::Transformation& first,
                                                const kfx::Transformation& second) {
        std::vector<std::unique_ptr<dlo::LineContact>> contacts;
        contacts.push_back(
            std::make_unique<dlo::LineContact>(&a, &b, first, second, mechanismTestNone, nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, mechanismTestNone, mechanismTestNone,
                                                              mechanismTestNone, nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, mechanismTestNone, mechanismTestNone,
                                                              mechanismTestNone, nullptr));
        auto list = std::make_unique<dlo::LineContactList>(std::move(contacts));
        list->findPolygonAntiClockWise(nullptr, loadCase->solids());
        list->assignSolids();
        list->verifyLineContactSolids();
        list->fixOuterPolygons();
        list->propagateDisplacements(loadCase);
        list->removeCollinearPoints();
        return list;
    }
    static dlo::Solid* moving(const dlo::LineContactList& list) {
        for (kfx::Polygon* p : list.polygons())
            if (p->signedArea() > 0.0)
                return static_cast<dlo::Solid*>(p);
        return nullptr;
    }
    static void expectAt(const kfx::Point* p, double x, double y) {
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->x(), x, 1e-12);
        EXPECT_NEAR(p->y(), y, 1e-12);
    }

    geometry::Point a{0.0, 0.0, 0.0};
    geometry::Point b{1.0, 0.0, 0.0};
    geometry::Point c{0.0, 1.0, 0.0};
};

// A contact that leads nowhere (here from B out to D (2, -1), as a slip-line of a fine layout runs
// on past its last crossing) is pruned with its pairs and parts no solids. The anchor example at
// 10,000 nodes has such a piece; it was reported as "LINE CONTACT MUST CONTAIN TWO SOLIDS".
TEST_F(TriangleTest, RegressionAPieceThatLeadsNowhereIsNoFault) {
    geometry::Point d{2.0, -1.0, 0.0};
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    for (auto [from, to] : {std::pair{&a, &b}, {&b, &c}, {&c, &a}, {&b, &d}})
        contacts.push_back(std::make_unique<dlo::LineContact>(from, to, mechanismTestNone, mechanismTestNone,
                                                              mechanismTestNone, nullptr));
    auto list = std::make_unique<dlo::LineContactList>(std::move(contacts));
    list->findPolygonAntiClockWise(nullptr, loadCase->solids());
    list->assignSolids();
    const int before = kfx::diagnosticCount();
    list->verifyLineContactSolids();
    EXPECT_EQ(kfx::diagnosticCount(), before);
    ASSERT_EQ(list->segments().size(), 4u);
    EXPECT_EQ(list->polygons().size(), 2u) << "the triangle and its outline";
    const auto& dangling = list->segments()[3];
    EXPECT_EQ(dangling->firstSolid, nullptr);
    EXPECT_EQ(dangling->secondSolid, nullptr);
    // A piece of a face that lost a solid is still reported.
    kfx::LineContact& side = *list->segments()[0];
    auto* kept = side.secondSolid;
    side.secondSolid = nullptr;
    list->verifyLineContactSolids();
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    side.secondSolid = kept;
}

// The pairs are ordered by angle around each point; the walk from A along AB gives the
// anticlockwise face A, B, C, the next walk the clockwise outline A, C, B; the sides of each
// piece follow from where it was first met.
TEST_F(TriangleTest, ThreeContactsMakeOneFaceAndItsOutline) {
    auto list = build(mechanismTestNone, mechanismTestNone);
    ASSERT_EQ(list->segments().size(), 3u);
    ASSERT_EQ(list->polygons().size(), 2u);
    kfx::Polygon* inner = list->polygons()[0];
    kfx::Polygon* outer = list->polygons()[1];
    EXPECT_NEAR(inner->signedArea(), 0.5, 1e-12);
    EXPECT_NEAR(outer->signedArea(), -0.5, 1e-12);
    expectAt(inner->point(0), 0.0, 0.0);
    expectAt(inner->point(1), 1.0, 0.0);
    expectAt(inner->point(2), 0.0, 1.0);
    expectAt(outer->point(1), 0.0, 1.0);
    const auto& s = list->segments();
    EXPECT_EQ(s[0]->firstSolid, inner); // AB
    EXPECT_EQ(s[0]->secondSolid, outer);
    EXPECT_EQ(s[1]->firstSolid, inner); // BC
    EXPECT_EQ(s[1]->secondSolid, outer);
    EXPECT_EQ(s[2]->firstSolid, outer); // CA
    EXPECT_EQ(s[2]->secondSolid, inner);
    EXPECT_EQ(static_cast<dlo::Solid*>(inner)->numberOfContacts(), 3);
    EXPECT_EQ(static_cast<dlo::Solid*>(outer)->numberOfContacts(), 3);
    EXPECT_TRUE(static_cast<dlo::Solid*>(outer)->isFixed());
}

// The triangle takes its displacement across AB from the fixed outline: both transformations of
// AB's main line summed, translation x and y exchanged and rotation negated, in the frame at the
// middle of AB whose x axis points out of the triangle.
TEST_F(TriangleTest, TheSolidTakesItsDisplacementAcrossTheFirstLinkingContact) {
    const kfx::Transformation first(0.1, 0.02, 0.0, 0.0, 0.0, 0.05);
    const kfx::Transformation second(0.03, 0.01, 0.0, 0.0, 0.0, -0.01);
    auto list = build(first, second);
    dlo::Solid* t = moving(*list);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isDisplacementFound());
    EXPECT_NEAR(t->displacement().x(), 0.03, 1e-12);
    EXPECT_NEAR(t->displacement().y(), 0.13, 1e-12);
    EXPECT_NEAR(t->displacement().z(), 0.0, 1e-12);
    EXPECT_NEAR(t->displacement().rotationZ(), -0.04, 1e-12);
    expectAt(t->referencePointA(), 0.0, 0.0);
    expectAt(t->referencePointB(), 1.0, 0.0);
    const geometry::Coordinate* frame = list->segments()[0]->coordinate.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->origin().x(), 0.5, 1e-12);
    EXPECT_NEAR(frame->origin().y(), 0.0, 1e-12);
    EXPECT_NEAR(frame->xAxis().x(), 0.0, 1e-12);
    EXPECT_NEAR(frame->xAxis().y(), -1.0, 1e-12);
    EXPECT_NEAR(frame->yAxis().x(), 1.0, 1e-12);
    // d = √0.0178 beats l = 0.5 × 1 × 0.04.
    EXPECT_NEAR(loadCase->largestDisplacement(), std::sqrt(0.0178), 1e-12);
}

/// Whether two frames are the same to the last bit.
bool sameFrame(const geometry::Coordinate& f, const geometry::Coordinate& g) {
    const auto same = [](const geometry::Vector& u, const geometry::Vector& v) {
        return u.x() == v.x() && u.y() == v.y() && u.z() == v.z();
    };
    return same(f.origin() - geometry::Point(0, 0, 0), g.origin() - geometry::Point(0, 0, 0)) &&
           same(f.xAxis(), g.xAxis()) && same(f.yAxis(), g.yAxis()) && same(f.zAxis(), g.zAxis());
}

// Drawn at display scale 1 and factor 1 the triangle's picture turns by -0.04 about (0.5, 0) and
// then shifts by (-0.13, -0.03); its vertices and the frames of the mechanism stay where the solve
// put them, to the last bit. Drawing again replaces the picture; factor 0 draws it in place.
TEST_F(TriangleTest, TheDeformedViewCarriesThePictureInTheContactFrame) {
    auto list = build(kfx::Transformation(0.1, 0.02, 0.0, 0.0, 0.0, 0.05),
                      kfx::Transformation(0.03, 0.01, 0.0, 0.0, 0.0, -0.01));
    dlo::Solid* t = moving(*list);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->coordinateSystem(), nullptr);
    const geometry::Coordinate ownFrame = *t->coordinateSystem();
    const geometry::Coordinate contactFrame = *list->segments()[0]->coordinate;
    const double r = -0.04;
    const auto turned = [r](double x, double y) {
        const double dx = x - 0.5, dy = y;
        return std::pair<double, double>{0.5 + dx * std::cos(r) - dy * std::sin(r) - 0.13,
                                         dx * std::sin(r) + dy * std::cos(r) - 0.03};
    };
    const double corners[3][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
    for (double factor : {1.0, 1.0, 0.25, 1.0}) {
        list->deform(factor, 1.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t->point(i)->x(), corners[i][0]);
            EXPECT_EQ(t->point(i)->y(), corners[i][1]);
            if (factor != 1.0)
                continue;
            const geometry::Point drawn = t->placed(*t->point(i));
            const auto [x, y] = turned(corners[i][0], corners[i][1]);
            EXPECT_NEAR(drawn.x(), x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(drawn.y(), y, 1e-9) << "vertex " << i;
        }
        EXPECT_TRUE(sameFrame(*t->coordinateSystem(), ownFrame));
        EXPECT_TRUE(sameFrame(*list->segments()[0]->coordinate, contactFrame));
    }
    list->deform(0.0, 1.0);
    for (int i = 0; i < 3; ++i) {
        const geometry::Point drawn = t->placed(*t->point(i));
        EXPECT_EQ(drawn.x(), corners[i][0]);
        EXPECT_EQ(drawn.y(), corners[i][1]);
    }
    EXPECT_TRUE(t->isDisplacementFound());
}

// The square (0, 0) - (1, 1) cut by its diagonal BD: the lower triangle takes its displacement from
// the fixed outline across AB, the upper one across BD from the lower one, with no jump across BD.
// Its picture is carried with the lower one's, whatever factor was drawn before.
TEST_F(DloTest, ABlockWithoutAJumpToAMovingNeighbourIsDrawnCarriedWithIt) {
    geometry::Point pa(0.0, 0.0, 0.0), pb(1.0, 0.0, 0.0), pc(1.0, 1.0, 0.0), pd(0.0, 1.0, 0.0);
    const auto contact = [](geometry::Point* p, geometry::Point* q, const kfx::Transformation& t) {
        return std::make_unique<dlo::LineContact>(p, q, t, mechanismTestNone, mechanismTestNone, nullptr);
    };
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    contacts.push_back(contact(&pa, &pb, kfx::Transformation(0.1, 0.02, 0.0, 0.0, 0.0, 0.05)));
    contacts.push_back(contact(&pb, &pd, mechanismTestNone));
    contacts.push_back(contact(&pb, &pc, mechanismTestNone));
    contacts.push_back(contact(&pc, &pd, mechanismTestNone));
    contacts.push_back(contact(&pd, &pa, mechanismTestNone));
    dlo::LineContactList list(std::move(contacts));
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    list.assignSolids();
    list.fixOuterPolygons();
    list.propagateDisplacements(loadCase);
    dlo::Solid* lower = nullptr;
    dlo::Solid* upper = nullptr;
    for (kfx::Polygon* p : list.polygons()) {
        if (p->signedArea() <= 0.0)
            continue;
        auto* s = static_cast<dlo::Solid*>(p);
        (p->isInternal(geometry::Point(0.2, 0.2, 0.0)) ? lower : upper) = s;
    }
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    bool linked = false;
    for (const auto& s : list.segments())
        linked = linked || s->linksMovingSolids;
    ASSERT_TRUE(linked) << "the upper block takes its displacement from the lower one";

    for (double factor : {1.0, 0.5, 2.0}) {
        list.deform(factor, 1.0);
        const geometry::Point moved = lower->placed(pa);
        EXPECT_GT(moved.distance(pa), 0.01) << "the lower block is drawn displaced";
        for (const geometry::Point* p : {&pa, &pb, &pc, &pd}) {
            EXPECT_LT(upper->placed(*p).distance(lower->placed(*p)), 1e-12) << "factor " << factor;
        }
    }
    for (int i = 0; i < upper->numPoints(); ++i)
        EXPECT_TRUE(upper->point(i)->x() == 0.0 || upper->point(i)->x() == 1.0);
}

// A piece whose main line is no discontinuity contact leaves its solid without a displacement
// (and the passes end) instead of marking it found with a stale one.
TEST_F(DloTest, APieceWithoutMainLineGivesNoDisplacement) {
    geometry::Point p(0.0, 0.0, 0.0), q(1.0, 0.0, 0.0), r(0.0, 1.0, 0.0);
    std::vector<std::unique_ptr<kfx::LineContact>> contacts;
    contacts.push_back(std::make_unique<kfx::LineContact>(&p, &q));
    contacts.push_back(std::make_unique<kfx::LineContact>(&q, &r));
    contacts.push_back(std::make_unique<kfx::LineContact>(&r, &p));
    // A derived list over plain contacts: the pieces' main lines are not discontinuity contacts.
    struct PlainList : dlo::LineContactList {
        explicit PlainList(std::vector<std::unique_ptr<kfx::LineContact>> c)
            : dlo::LineContactList(std::vector<std::unique_ptr<dlo::LineContact>>{}), plain(std::move(c)) {}
        std::vector<std::unique_ptr<kfx::LineContact>> plain;
    };
    dlo::Solid fixedSolid, movingSolid;
    fixedSolid.setFixed(true);
    fixedSolid.setDisplacementFound(true);
    for (auto* s : {&movingSolid})
        for (const geometry::Point* v : {&p, &q, &r})
            s->addPoint(*v);
    PlainList list(std::move(contacts));
    kfx::LineContact piece(&p, &q);
    piece.mainLine = list.plain[0].get();
    EXPECT_TRUE(list.findStartPoint(piece, movingSolid));
    EXPECT_FALSE(list.calculateDisplacement(piece, movingSolid, fixedSolid));
    EXPECT_FALSE(movingSolid.isDisplacementFound());
    EXPECT_NEAR(movingSolid.displacement().x(), 0.0, 0.0);
}

// The mechanism's developer diagnostics name their function and fixed line, so that a support log
// points at the same place whatever build printed it (each printed the line of its own source).
TEST_F(DloTest, MechanismDiagnosticsNameTheirFunctionAndLine) {
    geometry::Point p(0.0, 0.0, 0.0), q(1.0, 0.0, 0.0), r(0.0, 1.0, 0.0);
    geometry::Point far1(5.0, 5.0, 0.0), far2(6.0, 5.0, 0.0);
    struct PlainList : dlo::LineContactList {
        PlainList() : dlo::LineContactList(std::vector<std::unique_ptr<dlo::LineContact>>{}) {}
    };
    PlainList list;
    dlo::Solid fixedSolid, movingSolid;
    fixedSolid.setFixed(true);
    for (const geometry::Point* v : {&p, &q, &r})
        movingSolid.addPoint(*v);
    kfx::LineContact away(&far1, &far2);
    kfx::LineContact plainMain(&p, &q);
    kfx::LineContact piece(&p, &q);
    piece.mainLine = &plainMain;
    const struct {
        const char* message;
        const char* function;
        int line;
        std::function<void()> run;
    } cases[] = {
        {"This solid has broken geometry!", "dlo::Solid::add", 138, [&] { movingSolid.add(&away); }},
        {"pointIdentifierStart or pointIdentifierEnd not set!", "dlo::LineContactList::findStartPoint", 266,
         [&] { EXPECT_FALSE(list.findStartPoint(away, movingSolid)); }},
        {"NO MAINLINE CONTACT IS FOUND", "dlo::LineContactList::calculateDisplacement", 319,
         [&] { EXPECT_FALSE(list.calculateDisplacement(piece, movingSolid, fixedSolid)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        testing::internal::CaptureStdout();
        c.run();
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string expected = std::string("kfx::Error: ") + c.message + " in function " + c.function +
                                     " in line " + std::to_string(c.line) + " of file ";
        EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    }
}

// Contacts that cross in an X leave four dangling pieces: all are pruned (the pruning ends) and
// no face is walked.
TEST_F(DloTest, DanglingPiecesArePrunedAndMakeNoFace) {
    geometry::Point p(0.0, 0.0, 0.0), q(2.0, 2.0, 0.0), r(0.0, 2.0, 0.0), s(2.0, 0.0, 0.0);
    dlo::LineContactList list(restingContacts({{&p, &q}, {&r, &s}}));
    EXPECT_EQ(list.crossingPoints().size(), 1u);
    EXPECT_EQ(list.segments().size(), 4u);
    EXPECT_TRUE(list.points().empty());
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    EXPECT_TRUE(list.polygons().empty());
    list.propagateDisplacements(loadCase);
    EXPECT_EQ(loadCase->largestDisplacement(), 0.0);
}

// Which pairs of contacts cross: an X, a T whose stem ends a hair short of the bar (within the
// tolerance, so the bar is cut there), a pair side by side and a pair far apart (neither cut).
TEST_F(DloTest, ContactsAreCutWhereTheyCrossOrMeetWithinTheTolerance) {
    const struct {
        const char* what;
        geometry::Point a, b, c, d;
        std::size_t segments;
    } cases[] = {
        {"an X", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 4},
        {"a T a hair short", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1e-13, 0}, 3},
        {"side by side", {0, 0, 0}, {2, 0, 0}, {0, 1e-3, 0}, {2, 1e-3, 0}, 2},
        {"far apart", {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {1, 5, 0}, 2},
    };
    for (const auto& c : cases) {
        geometry::Point a = c.a, b = c.b, p = c.c, q = c.d;
        dlo::LineContactList list(restingContacts({{&a, &b}, {&p, &q}}));
        EXPECT_EQ(list.segments().size(), c.segments) << c.what;
    }
}

TEST(DloSolid, FacesAreNamedOneWayEverywhere) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "A2"}, {27, "B2"}, {51, "Z2"}, {52, "A3"}};
    for (const auto& c : cases)
        EXPECT_EQ(dlo::Solid::faceName(c.index), QString::fromLatin1(c.name)) << c.index;
}

} // namespace

namespace {

// Pieces that lead to no main-line contact give no displacement: the passes end although the
// triangle never gets one, and the deformed view leaves it in place.
TEST_F(TriangleTest, PassesEndWhenNoSolidCanBeReached) {
    dlo::LineContactList list(restingContacts({{&a, &b}, {&b, &c}, {&c, &a}}));
    for (const auto& s : list.segments())
        s->mainLine = nullptr;
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    list.assignSolids();
    list.fixOuterPolygons();
    list.propagateDisplacements(loadCase);
    dlo::Solid* t = moving(list);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isDisplacementFound());
    EXPECT_EQ(t->coordinateSystem(), nullptr);
    EXPECT_TRUE(list.hasSolidWithoutDisplacement());
    list.deform(1.0, 1.0);
    expectAt(t->point(1), 1.0, 0.0);
    const geometry::Point drawn = t->placed(*t->point(1));
    EXPECT_EQ(drawn.x(), 1.0);
    EXPECT_EQ(drawn.y(), 0.0);
}

// The forces of the whole contact AB (shear 10, normal 20 as y = -20, moment 5) on face A of the
// triangle: θ = 0, so Fx = S and Fy = N; the report lists the faces A, B, C and, with only one
// face loaded, the horizontal and vertical checks fail and their outputs read "unavailable".
TEST_F(TriangleTest, FaceForcesComeFromTheWholeContactsForces) {
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    contacts.push_back(
        std::make_unique<dlo::LineContact>(&a, &b, mechanismTestNone, mechanismTestNone,
                                           kfx::Transformation(10.0, -20.0, 0.0, 0.0, 0.0, 5.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    dlo::LineContactList list(std::move(contacts));
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    list.assignSolids();
    dlo::Solid* t = moving(list);
    ASSERT_NE(t, nullptr);
    const dlo::FaceStress fs = t->faceStresses(0, 1, false);
    EXPECT_NEAR(fs.shear, 10.0, 1e-12);
    EXPECT_NEAR(fs.normal, 20.0, 1e-12);
    EXPECT_NEAR(fs.moment, 5.0, 1e-12);
    EXPECT_NEAR(fs.horizontal, 10.0, 1e-12);
    EXPECT_NEAR(fs.vertical, 20.0, 1e-12);
    ASSERT_EQ(fs.segments.size(), 1u);
    EXPECT_NEAR(fs.segments.begin()->second.normalStress, 20.0, 1e-12);
    const dlo::FaceStress unloaded = t->faceStresses(1, 2, true);
    EXPECT_EQ(unloaded.normal, 0.0);
    EXPECT_EQ(unloaded.segments.size(), 1u);

    const QString csv = t->facesCsv();
    const QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Face, Angle (degrees clockwise from x-axis), Start Point x ("));
    EXPECT_EQ(lines[1], "A, 0, 0, 0, 1, 0, 0.5, 0, 1");
    EXPECT_TRUE(lines[2].startsWith("B, "));
    EXPECT_TRUE(lines[3].startsWith("C, "));
    // The table is a file's text: a decimal comma of the user's locale stays out of it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString germanCsv = t->facesCsv();
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(germanCsv, csv);

    dlo::SolidReportData report;
    t->getReportData(report);
    EXPECT_EQ(report.faceNames, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(report.startPoints[1], "(1, 0)");
    EXPECT_EQ(report.horizontalSum, "unavailable");
    EXPECT_EQ(report.verticalSum, "unavailable");
    EXPECT_EQ(report.horizontalTerms, (QStringList{"unavailable", "unavailable", "unavailable"}));
}

// Forces of a million kN/m on two faces of the triangle, in balance but for a residual: a
// residual of a hundredth is the round-off of forces that size and the block balances; one of a
// hundredth of the forces does not, and the report says "unavailable".
TEST_F(TriangleTest, EquilibriumIsJudgedRelativeToTheSizeOfTheForces) {
    struct Case {
        double residual;
        bool balanced;
    } cases[] = {{0.0, true}, {0.01, true}, {1e4, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.residual);
        std::vector<std::unique_ptr<dlo::LineContact>> contacts;
        contacts.push_back(std::make_unique<dlo::LineContact>(
            &a, &b, mechanismTestNone, mechanismTestNone,
            kfx::Transformation(0.5e6 + k.residual, -1e6, 0.0, 0.0, 0.0, 0.0), nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, mechanismTestNone, mechanismTestNone,
                                                              mechanismTestNone, nullptr));
        contacts.push_back(
            std::make_unique<dlo::LineContact>(&c, &a, mechanismTestNone, mechanismTestNone,
                                               kfx::Transformation(1e6, 0.5e6, 0.0, 0.0, 0.0, 0.0), nullptr));
        dlo::LineContactList list(std::move(contacts));
        list.findPolygonAntiClockWise(nullptr, loadCase->solids());
        list.assignSolids();
        dlo::Solid* t = moving(list);
        ASSERT_NE(t, nullptr);
        dlo::SolidReportData report;
        t->getReportData(report);
        EXPECT_EQ(report.horizontalSum == "unavailable", !k.balanced) << report.horizontalSum.toStdString();
        EXPECT_NE(report.verticalSum, "unavailable");
    }
}

// Two collinear pieces of one contact on one face, cut by a crossing on the far side: each
// carries its share of the whole contact's forces, listed by distance from the face's start.
TEST_F(DloTest, CollinearPiecesShareTheWholeContactsForces) {
    // Square (0,0)-(2,0)-(2,2)-(0,2) with a contact from the middle of the bottom upwards; the
    // bottom is cut at (1, 0).
    geometry::Point p0(0, 0, 0), p1(2, 0, 0), p2(2, 2, 0), p3(0, 2, 0), m(1, 0, 0), top(1, 2, 0);
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    contacts.push_back(std::make_unique<dlo::LineContact>(&p0, &p1, mechanismTestNone, mechanismTestNone,
                                                          kfx::Transformation(4.0, 0.0, 0.0, 0.0, 0.0, 0.0),
                                                          nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&p1, &p2, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&p2, &p3, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&p3, &p0, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&m, &top, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    dlo::LineContactList list(std::move(contacts));
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    list.assignSolids();
    // The outline is the clockwise polygon; its bottom face holds both halves of the bottom.
    dlo::Solid* outline = nullptr;
    for (kfx::Polygon* poly : list.polygons())
        if (poly->signedArea() < 0.0)
            outline = static_cast<dlo::Solid*>(poly);
    ASSERT_NE(outline, nullptr);
    int found = 0;
    for (int i = 0; i < outline->numPoints(); ++i) {
        const int j = (i + 1) % outline->numPoints();
        const dlo::FaceStress fs = outline->faceStresses(i, j, false);
        if (fs.segments.empty() || fs.start.y() != 0.0 || fs.end.y() != 0.0)
            continue;
        ++found;
        EXPECT_NEAR(fs.shear, 2.0, 1e-12); // each half-length piece: half of 4
    }
    EXPECT_EQ(found, 2);
    list.removeCollinearPoints(); // the anticlockwise halves keep their corners only
    for (kfx::Polygon* poly : list.polygons()) {
        if (poly->signedArea() > 0.0) {
            EXPECT_EQ(poly->numPoints(), 4);
        }
    }
}

// A corner where two contacts meet in a straight line is dropped from the solid; the face that
// joins its neighbours carries both contacts' forces, so the report still balances. The square
// (0,0)-(2,0)-(2,2)-(0,2) has its bottom in two contacts (shear 4 and 6) and its top with shear 10
// the other way.
TEST_F(DloTest, AMergedFaceKeepsTheForcesOfTheContactsOnIt) {
    geometry::Point p0(0, 0, 0), m(1, 0, 0), p1(2, 0, 0), p2(2, 2, 0), p3(0, 2, 0);
    const auto shear = [](double s) { return kfx::Transformation(s, 0.0, 0.0, 0.0, 0.0, 0.0); };
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    contacts.push_back(std::make_unique<dlo::LineContact>(&p0, &m, mechanismTestNone, mechanismTestNone,
                                                          shear(4.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&m, &p1, mechanismTestNone, mechanismTestNone,
                                                          shear(6.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&p1, &p2, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&p2, &p3, mechanismTestNone, mechanismTestNone,
                                                          shear(10.0), nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&p3, &p0, mechanismTestNone, mechanismTestNone,
                                                          mechanismTestNone, nullptr));
    dlo::LineContactList list(std::move(contacts));
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    list.assignSolids();
    list.removeCollinearPoints();
    dlo::Solid* square = nullptr;
    for (kfx::Polygon* poly : list.polygons())
        if (poly->signedArea() > 0.0)
            square = static_cast<dlo::Solid*>(poly);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->numPoints(), 4);
    int bottom = -1;
    for (int i = 0; i < 4; ++i)
        if (square->point(i)->y() == 0.0 && square->point((i + 1) % 4)->y() == 0.0)
            bottom = i;
    ASSERT_GE(bottom, 0);
    const dlo::FaceStress fs = square->faceStresses(bottom, (bottom + 1) % 4, false);
    ASSERT_EQ(fs.segments.size(), 2u);
    EXPECT_NEAR(fs.shear, 10.0, 1e-12);
    EXPECT_NEAR(fs.segments.begin()->second.shear, 4.0, 1e-12); // the piece nearer the face's start
    EXPECT_NEAR(fs.horizontal, 10.0, 1e-12);
    dlo::SolidReportData report;
    square->getReportData(report);
    EXPECT_NE(report.horizontalSum, "unavailable");
    EXPECT_NE(report.verticalSum, "unavailable");
}

} // namespace

namespace {

/// The dual values at the corners of a weightless square and the forces across a straight cut
/// that they give, as a solved zone gives them: the force vector is the difference of the values
/// at the cut's ends, shear along and normal across the cut's direction.
struct CrossingValues {
    static kfx::Transformation across(const geometry::Point& from, const geometry::Point& to,
                                      const dlo::EndValues& a, const dlo::EndValues& b) {
        const double l = from.distance(to);
        const double c = (to.x() - from.x()) / l, s = (to.y() - from.y()) / l;
        const double dx = a.x - b.x, dy = a.y - b.y;
        return kfx::Transformation(c * dx + s * dy, s * dx - c * dy, 0.0, 0.0, 0.0, 0.0);
    }
};

/// A diagonal whose end nodes carry the given values.
class CrossingDiagonal : public dlo::Discontinuity {
public:
    CrossingDiagonal(dlo::EndValues start, dlo::EndValues end) : start_(start), end_(end) {}
    bool isActive(bool, bool) const override { return true; }
    bool endValuesAlong(double t, dlo::EndValues& v) const override {
        v.x = start_.x + t * (end_.x - start_.x);
        v.y = start_.y + t * (end_.y - start_.y);
        v.rotation = 0.0;
        return true;
    }
    bool pieceForces(const geometry::Point& from, const geometry::Point& to, const dlo::EndValues& a,
                     const dlo::EndValues& b, kfx::Transformation& forces) const override {
        forces = CrossingValues::across(from, to, a, b);
        return true;
    }

private:
    dlo::EndValues start_, end_;
};

// The square (0,0)-(2,0)-(2,2)-(0,2) cut by both diagonals, as slip-lines that cross between
// their nodes do when they turn about their ends: four triangles meet at the crossing (1, 1),
// where the solve gives no values. Each piece of a diagonal used to carry half of its
// diagonal's forces; with corner values whose two diagonals disagree at their middles (the
// means of values 0 and 2 and of 1 and 3: (3, 1) and (2, 4)), the triangles did not balance and
// the report hid their forces as "unavailable". The crossing now takes the mean of the two,
// (2.5, 2.5): the pieces of each diagonal still add up to its whole forces, and every triangle
// balances.
TEST_F(DloTest, BlocksCutOffByCrossingContactsBalance) {
    geometry::Point p[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const dlo::EndValues values[4] = {{0.0, 0.0, 0.0}, {4.0, 2.0, 0.0}, {6.0, 2.0, 0.0}, {0.0, 6.0, 0.0}};
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        contacts.push_back(std::make_unique<dlo::LineContact>(
            &p[i], &p[j], mechanismTestNone, mechanismTestNone,
            CrossingValues::across(p[i], p[j], values[i], values[j]), nullptr));
    }
    CrossingDiagonal rising(values[0], values[2]), falling(values[1], values[3]);
    contacts.push_back(std::make_unique<dlo::LineContact>(
        &p[0], &p[2], mechanismTestNone, mechanismTestNone,
        CrossingValues::across(p[0], p[2], values[0], values[2]), &rising));
    contacts.push_back(std::make_unique<dlo::LineContact>(
        &p[1], &p[3], mechanismTestNone, mechanismTestNone,
        CrossingValues::across(p[1], p[3], values[1], values[3]), &falling));
    dlo::LineContactList list(std::move(contacts));
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    list.assignSolids();

    // Each diagonal's pieces add up to the whole; the piece from the origin to the crossing
    // carries the difference of the values there: (0, 0) - (2.5, 2.5) along (1, 1)/√2.
    for (const auto* diagonal : {list.contacts()[4].get(), list.contacts()[5].get()}) {
        const auto& whole = static_cast<const dlo::LineContact*>(diagonal)->forces();
        double shear = 0.0, normal = 0.0;
        int pieces = 0;
        for (const auto& piece : list.segments())
            if (piece->mainLine == diagonal) {
                const kfx::Transformation* f = list.pieceForces(piece.get());
                ASSERT_NE(f, nullptr);
                shear += f->x();
                normal += f->y();
                ++pieces;
            }
        EXPECT_EQ(pieces, 2);
        EXPECT_NEAR(shear, whole.x(), 1e-12);
        EXPECT_NEAR(normal, whole.y(), 1e-12);
    }
    for (const auto& piece : list.segments()) {
        if (piece->mainLine == list.contacts()[4].get() && kfx::coincide(*piece->startPoint(), p[0])) {
            EXPECT_NEAR(list.pieceForces(piece.get())->x(), -5.0 / std::sqrt(2.0), 1e-12);
        }
        // A contact that nothing crosses keeps its discontinuity's forces.
        if (piece->mainLine == list.contacts()[0].get()) {
            EXPECT_EQ(list.pieceForces(piece.get()), nullptr);
        }
    }

    int triangles = 0;
    for (kfx::Polygon* polygon : list.polygons()) {
        auto* triangle = static_cast<dlo::Solid*>(polygon);
        if (triangle->signedArea() <= 0.0)
            continue;
        ++triangles;
        dlo::SolidReportData report;
        triangle->getReportData(report);
        EXPECT_EQ(report.horizontalSum, "0") << triangles;
        EXPECT_EQ(report.verticalSum, "0") << triangles;
    }
    EXPECT_EQ(triangles, 4);
}

// A solid of 27 faces: the report names its last face "A2", as the face table does.
TEST_F(DloTest, TheReportNamesFacesAsTheFaceTableDoes) {
    dlo::Solid solid;
    for (int i = 0; i < 27; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * i / 27.0;
        solid.addPoint(geometry::Point(std::cos(angle), std::sin(angle), 0.0));
    }
    dlo::SolidReportData report;
    solid.getReportData(report);
    ASSERT_EQ(report.faceNames.size(), 27);
    EXPECT_EQ(report.faceNames[25], "Z");
    EXPECT_EQ(report.faceNames[26], "A2");
    // A solid without contacts is in equilibrium with nothing on it.
    EXPECT_EQ(report.horizontalSum, report.verticalSum);
    EXPECT_NE(report.horizontalSum, "unavailable");
}

} // namespace
