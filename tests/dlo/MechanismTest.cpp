#include "DloFixture.h"

#include "kfx/shapes/Point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dlotest::DloTest;

const kfx::Transformation none(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

/// Three nodes A (0, 0), B (1, 0), C (0, 1) and the contacts AB, BC, CA through them; AB carries
/// the given transformations.
class TriangleTest : public DloTest {
protected:
    std::unique_ptr<dlo::LineContactList> build(const kfx::Transformation& first,
                                                const kfx::Transformation& second) {
        std::vector<std::unique_ptr<dlo::LineContact>> contacts;
        contacts.push_back(std::make_unique<dlo::LineContact>(&a, &b, first, second, none, nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&b, &c, none, none, none, nullptr));
        contacts.push_back(std::make_unique<dlo::LineContact>(&c, &a, none, none, none, nullptr));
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

// The pairs are ordered by angle around each point; the walk from A along AB gives the
// anticlockwise face A, B, C, the next walk the clockwise outline A, C, B; the sides of each
// piece follow from where it was first met.
TEST_F(TriangleTest, ThreeContactsMakeOneFaceAndItsOutline) {
    auto list = build(none, none);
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

// Drawn at display scale 1 and factor 1 the triangle turns by -0.04 about (0.5, 0) and then shifts
// by (-0.13, -0.03); drawing again replaces the deformation and factor 0 brings it back.
TEST_F(TriangleTest, TheDeformedViewMovesTheSolidInTheContactFrame) {
    auto list = build(kfx::Transformation(0.1, 0.02, 0.0, 0.0, 0.0, 0.05),
                      kfx::Transformation(0.03, 0.01, 0.0, 0.0, 0.0, -0.01));
    dlo::Solid* t = moving(*list);
    ASSERT_NE(t, nullptr);
    const double r = -0.04;
    const auto turned = [r](double x, double y) {
        const double dx = x - 0.5, dy = y;
        return std::pair<double, double>{0.5 + dx * std::cos(r) - dy * std::sin(r) - 0.13,
                                         dx * std::sin(r) + dy * std::cos(r) - 0.03};
    };
    const double corners[3][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
    for (int call = 0; call < 2; ++call) {
        list->deform(1.0, 1.0);
        for (int i = 0; i < 3; ++i) {
            const auto [x, y] = turned(corners[i][0], corners[i][1]);
            EXPECT_NEAR(t->point(i)->x(), x, 1e-9) << "call " << call << " vertex " << i;
            EXPECT_NEAR(t->point(i)->y(), y, 1e-9) << "call " << call << " vertex " << i;
        }
    }
    list->deform(0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        expectAt(t->point(i), corners[i][0], corners[i][1]);
    EXPECT_TRUE(t->isDisplacementFound());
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

// Contacts that cross in an X leave four dangling pieces: all are pruned (the pruning ends) and
// no face is walked.
TEST_F(DloTest, DanglingPiecesArePrunedAndMakeNoFace) {
    geometry::Point p(0.0, 0.0, 0.0), q(2.0, 2.0, 0.0), r(0.0, 2.0, 0.0), s(2.0, 0.0, 0.0);
    std::vector<std::unique_ptr<dlo::LineContact>> contacts;
    contacts.push_back(std::make_unique<dlo::LineContact>(&p, &q, none, none, none, nullptr));
    contacts.push_back(std::make_unique<dlo::LineContact>(&r, &s, none, none, none, nullptr));
    dlo::LineContactList list(std::move(contacts));
    EXPECT_EQ(list.crossingPoints().size(), 1u);
    EXPECT_EQ(list.segments().size(), 4u);
    EXPECT_TRUE(list.points().empty());
    list.findPolygonAntiClockWise(nullptr, loadCase->solids());
    EXPECT_TRUE(list.polygons().empty());
    list.propagateDisplacements(loadCase);
    EXPECT_EQ(loadCase->largestDisplacement(), 0.0);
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
