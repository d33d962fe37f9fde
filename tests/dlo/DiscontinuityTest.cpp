#include "DloFixture.h"

#include "kfx/model/BaseSupport.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfxcore/Diagnostic.h"
#include "mpl/Coefficient.h"
#include "mpl/Problem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

namespace {

using dlotest::DloTest;
using dlotest::TestDiscontinuity;
using dlotest::TestZone;

struct PointRows {
    ult::CalculationPoint* point;
    bool main;  ///< the main block's terms reach the point's rows
    bool twin;  ///< the twin block's terms reach them
    bool first; ///< the point is the first end of the pairings that reach it
};

// A discontinuity from A (1, 2) to B (4, 6): length 5, direction (0.6, 0.8). Both nodes carry
// twin points on the one zone, so the four pairings run: calculation points (main block), twin
// points (twin block), start twin with end point and start point with end twin (main block, at
// the twin end only). Each row then holds exactly the table's coefficient of every variable that
// reaches it, and nothing of the others.
TEST_F(DloTest, CompatibilityCoefficientsFollowTheTableInEveryPairing) {
    TestZone zone;
    zone.prepareSolve(run());
    dlo::Node* a = nodeAt(zone, 1.0, 2.0);
    dlo::Node* b = nodeAt(zone, 4.0, 6.0);
    ult::CalculationPoint* ta = twinFor(zone, *a);
    ult::CalculationPoint* tb = twinFor(zone, *b);
    auto* d = new TestDiscontinuity(a, b);
    zone.appendConnection(d);
    ASSERT_TRUE(d->hasTwinZone());
    EXPECT_EQ(d->pairings, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(d->loadsIn, (std::vector<bool>{true, false, false, false}));

    const double L = 5.0, c = 0.6, s = 0.8;
    // Per kind: x, y and rotation coefficients at the first end, then at the second.
    const struct {
        int kind;
        double first[3];
        double second[3];
    } table[] = {{1, {c, s, 0.0}, {-c, -s, 0.0}},
                 {2, {-s, c, 0.0}, {s, -c, 0.0}},
                 {32, {0.5 * L * s, -0.5 * L * c, 1.0}, {0.5 * L * s, -0.5 * L * c, -1.0}}};
    const PointRows points[] = {{a->calculationPoint(), true, false, true},
                                {ta, true, true, true},
                                {b->calculationPoint(), true, false, false},
                                {tb, true, true, false}};
    const int components[] = {1, 2, 4};
    for (const PointRows& p : points)
        for (const auto& row : table)
            for (int k = 0; k < 3; ++k) {
                const double expected = p.first ? row.first[k] : row.second[k];
                mpl::Constraint* r = p.point->constraint(components[k]);
                ASSERT_NE(r, nullptr);
                EXPECT_NEAR(coefficient(d->variable(row.kind), r), p.main ? expected : 0.0, 1e-12)
                    << "main kind " << row.kind << " component " << components[k];
                EXPECT_NEAR(coefficient(d->twinVariable(row.kind), r), p.twin ? expected : 0.0, 1e-12)
                    << "twin kind " << row.kind << " component " << components[k];
            }
    // The main block has its equality rows (variable plus material terms = 0); the twin block none.
    for (int kind : {1, 2, 32}) {
        ASSERT_NE(d->constraint(kind), nullptr);
        EXPECT_EQ(coefficient(d->variable(kind), d->constraint(kind)), 1.0);
    }
    EXPECT_FALSE(d->twinBlock().rows);
}

// Which pairings run follows the twin points: none gives only the first; one at each end on no
// common zone gives 1, 3 and 4 and never 2.
TEST_F(DloTest, PairingsFollowTheTwinPoints) {
    TestZone zone;
    zone.prepareSolve(run());
    dlo::Node* a = nodeAt(zone, 0.0, 0.0);
    dlo::Node* b = nodeAt(zone, 1.0, 0.0);
    auto* plain = new TestDiscontinuity(a, b);
    zone.appendConnection(plain);
    EXPECT_EQ(plain->pairings, (std::vector<int>{1}));
    EXPECT_FALSE(plain->hasTwinZone());

    // Twin points at both ends, but the end points belong to two zones without a common one.
    TestZone other;
    TestZone third;
    ult::CalculationPoint pc(0.0, 1.0, 0.0, 7u), pe(1.0, 1.0, 0.0, 7u);
    ult::CalculationPoint tc(0.0, 1.0, 0.0, 7u), te(1.0, 1.0, 0.0, 7u);
    pc.parent(&other);
    pe.parent(&third);
    dlo::Node nc(&pc), ne(&pe);
    nc.setTwinPoint(&tc);
    ne.setTwinPoint(&te);
    auto* split = new TestDiscontinuity(&nc, &ne);
    zone.appendConnection(split);
    EXPECT_EQ(split->pairings, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(split->twinBlock().variables);
    zone.clearSolution();
}

// A member answers the zone it is in now: after a change of parent, also one made without
// telling it (a container releasing it), and none when its parent is not a zone. A node of the
// layer below has no twin point.
TEST_F(DloTest, AMemberAnswersTheZoneItIsInNow) {
    TestZone zone;
    TestZone other;
    zone.prepareSolve(run());
    dlo::Node* a = nodeAt(zone, 0.0, 0.0);
    dlo::Node* b = nodeAt(zone, 1.0, 0.0);
    auto* member = new TestDiscontinuity(a, b);
    zone.appendConnection(member);
    EXPECT_EQ(member->zone(), &zone);
    EXPECT_EQ(member->discontinuityZone(), &zone);
    member->clearParent();
    EXPECT_EQ(member->zone(), nullptr);
    EXPECT_EQ(member->discontinuityZone(), nullptr);
    member->parent(&other);
    EXPECT_EQ(member->zone(), &other);
    EXPECT_EQ(member->discontinuityZone(), &other);
    member->clearParent();
    ult::CalculationPoint notAZone(2.0, 0.0, 0.0, 7u);
    member->parent(&notAZone);
    EXPECT_EQ(member->zone(), nullptr);
    EXPECT_EQ(member->discontinuityZone(), nullptr);
    member->clearParent();
    member->parent(&zone);
    EXPECT_EQ(member->discontinuityZone(), &zone);

    ult::CalculationPoint twin(0.0, 0.0, 0.0, 7u);
    a->setTwinPoint(&twin);
    const lo::Node plain(static_cast<ult::CalculationPoint*>(nullptr));
    EXPECT_EQ(dlo::twinPointOf(a), &twin);
    EXPECT_EQ(dlo::twinPointOf(b), nullptr);
    EXPECT_EQ(dlo::twinPointOf(&plain), nullptr);
    EXPECT_EQ(dlo::twinPointOf(nullptr), nullptr);
    a->setTwinPoint(nullptr);
    zone.clearSolution();
}

// On a boundary whose support is Free the jumps are free variables without rows and without a
// twin block, whatever the twin points say.
TEST_F(DloTest, FreeBoundaryMembersHaveVariablesOnly) {
    TestZone zone;
    zone.setSupportTypeCode(0);
    zone.prepareSolve(run());
    dlo::Node* a = nodeAt(zone, 0.0, 0.0);
    dlo::Node* b = nodeAt(zone, 2.0, 0.0);
    twinFor(zone, *a);
    twinFor(zone, *b);
    // Forced free: the frozen flags decide.
    struct FreeZoneProbe : TestDiscontinuity {
        using TestDiscontinuity::TestDiscontinuity;
        bool isOnFreeBoundary() const override { return true; }
    };
    auto* d = new FreeZoneProbe(a, b);
    zone.appendConnection(d);
    EXPECT_NE(d->variable(1), nullptr);
    EXPECT_EQ(d->constraint(1), nullptr);
    EXPECT_FALSE(d->twinBlock().variables);
}

// One normalisation row per build, shared by every zone, with the coefficient as its right-hand
// side.
TEST_F(DloTest, ZonesShareOneNormalisationRow) {
    TestZone first;
    TestZone second;
    first.prepareSolve(run());
    second.prepareSolve(run());
    EXPECT_EQ(matrix->normalisationRow(), nullptr);
    first.createConnections();
    mpl::Constraint* row = matrix->normalisationRow();
    ASSERT_NE(row, nullptr);
    second.createConnections();
    EXPECT_EQ(matrix->normalisationRow(), row);
    EXPECT_EQ(row->rhs(), 1.0);
}

// A loaded zone whose support is neither Free nor Free (Evolving) keeps its loads out of every
// solve alike, and the model keeps the loads (a saved file loses nothing).
TEST_F(DloTest, LoadsOffFreeBoundariesStayOutOfEverySolveAndInTheModel) {
    for (int support : {4, 0, 6}) {
        SCOPED_TRACE(support);
        TestZone zone;
        zone.setSupportTypeCode(support);
        zone.load(new eng::AttachedLoad(10.0, -20.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead));
        const bool free = support != 4;
        EXPECT_EQ(zone.loadIsOnFreeBoundary(), free);
        for (int solve = 0; solve < 2; ++solve) {
            zone.prepareSolve(run());
            EXPECT_EQ(zone.fixedLoad(0).FX(), free ? 10.0 : 0.0);
            EXPECT_EQ(zone.fixedLoad(0).FY(), free ? -20.0 : 0.0);
            EXPECT_EQ(zone.loadAt(0)->FX(), 10.0);
            EXPECT_EQ(zone.loadAt(0)->FY(), -20.0);
        }
    }
}

TEST(DloIntersection, OnlyBetweenDiscontinuities) {
    ult::CalculationPoint p1(0.0, 0.0, 0.0, 0u), p2(2.0, 2.0, 0.0, 0u), p3(0.0, 2.0, 0.0, 0u),
        p4(2.0, 0.0, 0.0, 0u);
    dlo::Node a(&p1), b(&p2), c(&p3), e(&p4);
    TestDiscontinuity d1(&a, &b), d2(&c, &e);
    std::unique_ptr<lo::Intersection> x(d1.intersection(d2));
    auto* own = dynamic_cast<dlo::Intersection*>(x.get());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->crosses);
    EXPECT_NEAR(own->x(), 1.0, 1e-12);
    EXPECT_EQ(own->firstNumber(), 1.0);
    EXPECT_EQ(own->secondNumber(), 2.0);
}

} // namespace

namespace {

// Twin points go on a solid's outline: the copies of its boundaries' nodes, where the solid's
// motion meets its neighbours'. Never on its interior nodes, whose twin blocks would form a free
// mechanism beside the real one, nor on the nodes of a boundary.
TEST_F(DloTest, TwinPointsStandOnTheSolidsOutline) {
    TestZone* solid = rectangle(2.0, 1.0);
    ASSERT_NE(solid, nullptr);
    TestZone* bottom = boundary(0.0, 0.0, 2.0, 0.0);
    ASSERT_NE(bottom, nullptr);
    for (kfx::Part* part : project->parts.elements())
        if (auto* z = dynamic_cast<dlo::Zone*>(part))
            z->prepareSolve(run());
    dlo::Node* inside = nodeAt(*solid, 1.0, 0.5);
    inside->setShared(true);
    dlo::Node* onBoundary = nodeAt(*bottom, 1.0, 0.0);
    onBoundary->setShared(true);
    std::unique_ptr<lo::Node> made(bottom->createNodeCopy(onBoundary, false));
    auto* copy = dynamic_cast<dlo::Node*>(made.get());
    ASSERT_NE(copy, nullptr);
    solid->adoptNodeCopy(std::move(made));
    solid->completeFill();
    bottom->completeFill();
    EXPECT_EQ(inside->twinPoint(), nullptr);
    EXPECT_EQ(onBoundary->twinPoint(), nullptr);
    ASSERT_NE(copy->twinPoint(), nullptr);
    EXPECT_EQ(copy->twinPoint()->x(), 1.0);
    EXPECT_EQ(copy->twinPoint()->y(), 0.0);
    EXPECT_EQ(copy->twinPoint()->parent(), solid);
    EXPECT_EQ(solid->extraCalculationPoints().size(), 1u);
}

// The zone two nodes share through their twin points: the zone itself; the boundary of two
// adjacent zones; the boundary that two vertices both list; none otherwise.
TEST_F(DloTest, CommonTwinZoneOfTwoNodes) {
    TestZone* solid = rectangle(2.0, 1.0);
    TestZone* bottom = boundary(0.0, 0.0, 2.0, 0.0);
    TestZone* left = vertex(0.0, 0.0);
    TestZone* right = vertex(2.0, 0.0);
    TestZone* top = vertex(2.0, 1.0);
    ASSERT_TRUE(solid && bottom && left && right && top);
    const auto nodeOf = [this](dlo::Zone& z, double x, double y) {
        dlo::Node* n = nodeAt(z, x, y);
        twinFor(z, *n);
        return n;
    };
    dlo::Node* s1 = nodeOf(*solid, 0.5, 0.5);
    dlo::Node* s2 = nodeOf(*solid, 1.5, 0.5);
    dlo::Node* b1 = nodeOf(*bottom, 1.0, 0.0);
    dlo::Node* v1 = nodeOf(*left, 0.0, 0.0);
    dlo::Node* v2 = nodeOf(*right, 2.0, 0.0);
    dlo::Node* v3 = nodeOf(*top, 2.0, 1.0);
    dlo::Node* bare = nodeAt(*solid, 1.0, 0.2);
    EXPECT_EQ(solid->commonTwinZone(s1, s2), solid);
    EXPECT_EQ(solid->commonTwinZone(s1, b1), bottom);
    EXPECT_EQ(solid->commonTwinZone(b1, s1), bottom);
    EXPECT_EQ(solid->commonTwinZone(v1, v2), bottom);
    EXPECT_EQ(solid->commonTwinZone(v1, v3), nullptr);
    EXPECT_EQ(solid->commonTwinZone(s1, bare), nullptr);
}

} // namespace

namespace {

// The active discontinuities of a solid zone become the solids of the current load case once;
// a new build of the members lets them be made again.
TEST_F(DloTest, SolidsAreMadeOncePerLoadCaseAndBuild) {
    TestZone* solid = rectangle(2.0, 2.0);
    ASSERT_NE(solid, nullptr);
    solid->prepareSolve(run());
    dlo::Node* a = nodeAt(*solid, 0.0, 0.0);
    dlo::Node* b = nodeAt(*solid, 1.0, 0.0);
    dlo::Node* c = nodeAt(*solid, 0.0, 1.0);
    solid->appendConnection(new TestDiscontinuity(a, b));
    solid->appendConnection(new TestDiscontinuity(b, c));
    solid->appendConnection(new TestDiscontinuity(c, a));
    solid->createSolids();
    EXPECT_TRUE(solid->solidsCreated(0));
    ASSERT_NE(solid->lineContactList(0), nullptr);
    EXPECT_EQ(loadCase->solids()->count(), 2u);
    solid->createSolids();
    EXPECT_EQ(loadCase->solids()->count(), 2u);
    // The node points keep no records of the list once it is built.
    EXPECT_TRUE(a->calculationPoint()->links().empty());

    // A new build: the list of the earlier solve is no longer handed out, and the solids are made
    // again from the members of the new build.
    loadCase->reset();
    solid->createConnections();
    EXPECT_FALSE(solid->solidsCreated(0));
    EXPECT_EQ(solid->lineContactList(0), nullptr);
}

// A solid is drawn deformed only once its load case's solids are built: before that the zone is
// shown as the scale asks and left as it is, without any complaint; with the solids built but
// this zone's list gone (a new build) it stays pickable and says so.
TEST_F(DloTest, OnlyALoadCaseWithItsSolidsBuiltIsDrawnDeformed) {
    TestZone* solid = rectangle(2.0, 2.0);
    ASSERT_NE(solid, nullptr);
    solid->prepareSolve(run());
    dlo::Node* a = nodeAt(*solid, 0.0, 0.0);
    dlo::Node* b = nodeAt(*solid, 1.0, 0.0);
    dlo::Node* c = nodeAt(*solid, 0.0, 1.0);
    solid->appendConnection(new TestDiscontinuity(a, b));
    solid->appendConnection(new TestDiscontinuity(b, c));
    solid->appendConnection(new TestDiscontinuity(c, a));
    auto* polygon = dynamic_cast<kfx::Polygon*>(solid->shapes().front());
    ASSERT_NE(polygon, nullptr);
    loadCase->problem()->setStatus(mpl::Optimal);

    // Not built yet: nothing is drawn, the polygon keeps its state and nothing is reported.
    ASSERT_EQ(loadCase->status(), 0);
    polygon->setPickable(false);
    int reported = kfx::diagnosticCount();
    solid->viewDeformation(1.0);
    EXPECT_FALSE(polygon->isPickable());
    EXPECT_EQ(kfx::diagnosticCount(), reported);
    EXPECT_FALSE(solid->solidsCreated(0));

    // Built: the solids are drawn and picked in place of the polygon.
    ASSERT_EQ(loadCase->updateStatus(), 2);
    ASSERT_NE(solid->lineContactList(0), nullptr);
    polygon->setPickable(true);
    solid->viewDeformation(1.0);
    EXPECT_FALSE(polygon->isPickable());
    EXPECT_EQ(kfx::diagnosticCount(), reported);

    // Built, but this zone's list belongs to an earlier build.
    solid->createConnections();
    ASSERT_EQ(loadCase->status(), 2);
    ASSERT_EQ(solid->lineContactList(0), nullptr);
    reported = kfx::diagnosticCount();
    solid->viewDeformation(1.0);
    EXPECT_TRUE(polygon->isPickable());
    EXPECT_EQ(kfx::diagnosticCount(), reported + 1);
}

} // namespace

namespace {

// The violation search keeps each candidate's soil column from one scan to the next: a kept entry
// gives what the outline gives for its segment as the segment stands, also after an end moved and
// after a new fill changed the outline.
TEST_F(DloTest, KeptSoilColumnsFollowTheirSegmentsAndTheOutline) {
    TestZone* solid = rectangle(4.0, 2.0);
    ASSERT_NE(solid, nullptr);
    solid->completeFill();
    dlo::Node* a = nodeAt(*solid, 0.5, 0.5);
    dlo::Node* b = nodeAt(*solid, 3.0, 1.0);
    dlo::Node* c = nodeAt(*solid, 2.0, 0.2);
    const std::pair<dlo::Node*, dlo::Node*> segments[] = {{a, b}, {b, c}, {c, a}, {b, a}};
    constexpr std::size_t entries = std::size(segments);
    solid->keepListedColumns(entries);
    const auto expectAsWorkedOut = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < entries; ++i) {
            const dlo::ColumnRecord fresh = solid->columnIntegrals(*segments[i].first, *segments[i].second);
            for (int scan = 0; scan < 2; ++scan) {
                const dlo::ColumnRecord kept =
                    solid->listedColumnIntegrals(i, *segments[i].first, *segments[i].second);
                for (std::size_t k = 0; k < fresh.size(); ++k)
                    EXPECT_EQ(kept[k], fresh[k]) << "entry " << i << ", term " << k << ", scan " << scan;
            }
        }
    };
    expectAsWorkedOut("first scans");
    const double area = solid->columnIntegrals(*a, *b)[3];
    ASSERT_NE(area, 0.0);

    b->setY(1.5);
    ASSERT_NE(solid->columnIntegrals(*a, *b)[3], area);
    expectAsWorkedOut("an end moved");

    const std::vector<kfx::Shape*> shapes = solid->shapes();
    auto* polygon = shapes.empty() ? nullptr : dynamic_cast<kfx::Polygon*>(shapes.front());
    ASSERT_NE(polygon, nullptr);
    const double before = solid->columnIntegrals(*a, *b)[3];
    for (kfx::Point* p : polygon->points())
        if (p && p->y() == 2.0)
            p->setY(3.0);
    solid->completeFill();
    ASSERT_NE(solid->columnIntegrals(*a, *b)[3], before) << "the new outline holds more soil";
    expectAsWorkedOut("a new outline");

    // Room for a list of another length drops what was kept; an entry beyond it is worked out.
    solid->keepListedColumns(2);
    expectAsWorkedOut("a shorter list");
}

} // namespace
