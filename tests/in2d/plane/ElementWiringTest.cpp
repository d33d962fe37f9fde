// An engineered element on the real plane zones: the boundary (4,2)-(0,2) between a lower solid
// (0,0)-(4,2) and an upper solid (0,2)-(4,4), both drawn anticlockwise, carries a nail. The
// zones make the element, the joints at its ends and the interface terms of its slip-line
// (2,2)-(4,2) as a solve does; the coefficients below are worked by hand.
#include "PlaneFixture.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/SlipLineLinked.h"
#include "in2d/SolveContext.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfxcore/Exception.h"
#include "lo/PotentialConnection.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/UltFixture.h"

namespace {

using planetest::at;

/// Rotations on, one load case whose problem has its own work row.
class RotatingContext : public planetest::Context {
public:
    RotatingContext() { rotation = 2; }
    mpl::Matrix* matrix() const override { return program; }
    std::vector<in2d::LoadCaseStrength> loadCases() const override {
        in2d::LoadCaseStrength c;
        c.problem = problem;
        return {c};
    }
    mpl::Constraint* workEquation(const mpl::Problem* p) const override {
        return p == problem ? work : nullptr;
    }
    mpl::Matrix* program = nullptr;
    mpl::Problem* problem = nullptr;
    mpl::Constraint* work = nullptr;
};

class ElementWiringTest : public ulttest::UltTest, protected planetest::Nodes {
protected:
    void SetUp() override {
        ulttest::UltTest::SetUp();
        project = new planetest::ContextProject(context);
        app->setProject(project);
        matrix = &run().matrix();
        context.program = matrix;
        context.problem = matrix->addProblem();
        matrix->setCurrentProblem(context.problem);
        context.work = matrix->addConstraint('E', 1.0);
        builder = std::make_unique<eng::ZoneBuilder>(project);
        lower = solid({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
        upper = solid({{0, 2}, {4, 2}, {4, 4}, {0, 4}});
        line = planetest::boundaryBetween(*builder, 0, 2, 4, 2);
        right = dynamic_cast<in2d::Zone*>(builder->vertexZone(geometry::Point(4, 2, 0)));
        left = dynamic_cast<in2d::Zone*>(builder->vertexZone(geometry::Point(0, 2, 0)));
        ASSERT_TRUE(lower && upper && line && right && left);
        project->updateAdjacentBodies();

        for (in2d::Zone* z : {lower, upper}) {
            auto material = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 30.0);
            material->setDryUnitWeight(18.0);
            auto* sand = new in2d::PhysicalDefinition(std::move(material));
            sand->setName("Sand");
            project->addDefaultPhysicalDefinition(sand);
            z->addPhysicalDefinition(sand);
        }
        auto made = std::make_unique<in2d::MaterialSoilNail>();
        nail = made.get();
        auto* entry = new in2d::PhysicalDefinition(std::move(made));
        entry->setName("Nail");
        project->addDefaultPhysicalDefinition(entry);
        line->addPhysicalDefinition(entry);
        line->setSupportTypeCode(4); // an ordinary boundary
    }
    void TearDown() override {
        for (eng::Zone* z : {lower, upper, line, left, right})
            if (z)
                z->clearSolution();
        builder.reset();
        ulttest::UltTest::TearDown();
    }
    in2d::Zone* solid(const std::vector<std::pair<double, double>>& corners) {
        return planetest::drawSolid(*builder, corners);
    }
    /// Every zone's preparation, as the build runs it before any zone is filled.
    void prepare() {
        for (in2d::Zone* z : {lower, upper, line, left, right})
            z->prepareSolve(run());
    }
    /// A solid's copy of a node of the boundary: on the boundary's point, with a twin point of
    /// the solid, so that the solid's slip-lines along the boundary carry its motion.
    in2d::Node* sharedNodeAt(in2d::Zone& zone, double x, double y) {
        ult::CalculationPoint* home =
            line->addExtraCalculationPoint(std::make_unique<ult::CalculationPoint>(x, y, 0.0, 0u));
        home->parent(line);
        ult::CalculationPoint* twin =
            zone.addExtraCalculationPoint(std::make_unique<ult::CalculationPoint>(x, y, 0.0, 0u));
        twin->parent(&zone);
        shared.push_back(std::make_unique<in2d::Node>(home));
        in2d::Node* node = shared.back().get();
        node->setX(x);
        node->setY(y);
        node->setTwinPoint(twin);
        zone.addNode(node);
        return node;
    }
    /// The slip-line (2,2)-(4,2) of each zone: a linked pair on the boundary.
    void connect() {
        in2d::Node* p = nodeAt(*line, 2, 2);
        in2d::Node* q = nodeAt(*line, 4, 2);
        lo::PotentialConnection candidate(p, q);
        owner =
            dynamic_cast<in2d::SlipLineLinked*>(line->appendConnection(line->createConnection(candidate)));
        below = dynamic_cast<in2d::SlipLine*>(lower->appendConnection(
            lower->createConnection(sharedNodeAt(*lower, 2, 2), sharedNodeAt(*lower, 4, 2))));
        above = dynamic_cast<in2d::SlipLine*>(upper->appendConnection(
            upper->createConnection(sharedNodeAt(*upper, 2, 2), sharedNodeAt(*upper, 4, 2))));
        ASSERT_TRUE(owner && owner->partner() && below && above);
        ASSERT_TRUE(below->frameVariable(1) && above->frameVariable(1));
    }

    RotatingContext context;
    ult::Matrix* matrix = nullptr;
    std::unique_ptr<eng::ZoneBuilder> builder;
    in2d::Zone* lower = nullptr;
    in2d::Zone* upper = nullptr;
    in2d::Zone* line = nullptr;
    in2d::Zone* right = nullptr;
    in2d::Zone* left = nullptr;
    in2d::MaterialSoilNail* nail = nullptr;
    in2d::SlipLineLinked* owner = nullptr;
    in2d::SlipLine* below = nullptr;
    in2d::SlipLine* above = nullptr;
    std::vector<std::unique_ptr<in2d::Node>> shared;
};

TEST_F(ElementWiringTest, TheBoundaryTiesItsSlipLineToBothSolidsThroughTheElement) {
    nail->setSlipFactor(10);
    nail->setBearingFactor(4);
    prepare();
    in2d::ZoneSoilNail* element = line->zoneSoilNail();
    ASSERT_TRUE(element);
    EXPECT_EQ(element->startPoint(), geometry::Point(4, 2, 0)) << "the hand values take this direction";
    EXPECT_EQ(lower->zoneSoilNail(), nullptr);
    connect();
    // The solid below lies on the right of (2,2)-(4,2), the one above on its left.
    EXPECT_TRUE(below->boundarySense());
    EXPECT_FALSE(above->boundarySense());
    EXPECT_FALSE(owner->boundarySense()) << "not a solid's slip-line";

    const std::size_t rows = matrix->constraints().size();
    const std::size_t columns = matrix->variables().size();
    line->completeConnections();
    const auto& r = matrix->constraints();
    const auto& v = matrix->variables();
    ASSERT_EQ(r.size() - rows, 6u);
    ASSERT_EQ(v.size() - columns, 12u);
    // The first side is the solid on the right of the line (4,2)-(0,2), the one above, against
    // the partner; the second the one below, against the element's own slip-line. Each side holds
    // its solid's motion along the boundary (its twin jumps), not the solid's jumps there. The
    // segment's midpoint (3,2) lies 1 to the right of the element's centre (2,2).
    struct Side {
        const char* name;
        in2d::SlipLine* solid;
        in2d::SlipLine* own;
        double sense;
        std::size_t first;
    } sides[] = {{"above", above, owner->partner(), -1.0, rows}, {"below", below, owner, 1.0, rows + 3}};
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        const mpl::Constraint* axial = r[s.first];
        const mpl::Constraint* normal = r[s.first + 1];
        const mpl::Constraint* turn = r[s.first + 2];
        EXPECT_EQ(at(s.solid->frameVariable(1), axial), s.sense);
        EXPECT_EQ(at(s.solid->frameVariable(2), normal), s.sense);
        EXPECT_EQ(at(s.solid->frameVariable(32), turn), s.solid->frameVariable(32) ? s.sense : 0.0);
        EXPECT_EQ(at(s.own->variable(1), axial), -s.sense);
        EXPECT_EQ(at(s.own->variable(2), normal), -s.sense);
        EXPECT_EQ(at(s.own->variable(32), turn), s.own->variable(32) ? -s.sense : 0.0);
        for (int code : {1, 2, 32})
            for (const mpl::Constraint* row : {axial, normal, turn})
                EXPECT_EQ(at(s.solid->variable(code), row), 0.0) << code;
        EXPECT_EQ(at(element->displacementX(), axial), 1.0);
        EXPECT_EQ(at(element->rotation(), axial), 0.0);
        EXPECT_EQ(at(element->displacementY(), normal), 1.0);
        EXPECT_EQ(at(element->rotation(), normal), -1.0);
        EXPECT_EQ(at(element->rotation(), turn), -1.0);
    }
    // Slacks in order per side: pull-out ±10 (10 × 2/2), lateral ±4 (4 × 2/2), turning ±2 (2/4 × 4).
    const double costs[] = {10, 10, 4, 4, 2, 2, 10, 10, 4, 4, 2, 2};
    for (std::size_t k = 0; k < 12; ++k)
        EXPECT_EQ(at(v[columns + k], context.work), costs[k]) << k;
    EXPECT_EQ(element->workingSlipResistance(), 10.0);
}

TEST_F(ElementWiringTest, TheVerticesJoinTheElementsEndsAndTheirDualsGiveItsEndForces) {
    nail->setTensileLimit(100);
    prepare();
    in2d::ZoneSoilNail* element = line->zoneSoilNail();
    ASSERT_TRUE(element);
    const std::size_t rows = matrix->constraints().size();
    for (in2d::Zone* z : {lower, line, right})
        z->assembleElementJoint();
    EXPECT_EQ(lower->jointX(), nullptr);
    EXPECT_EQ(line->jointX(), nullptr) << "only vertices make joints";
    ASSERT_TRUE(right->jointX() && right->jointY());
    // At (4,2), the element's start, 2 to the right of its centre: a rigid rotation link, then
    // x: −uE + uJ and y: −vE + 2ωE + vJ; the tension variable pulls along (1, 0) at a cost of 100.
    const auto& r = matrix->constraints();
    ASSERT_EQ(r.size() - rows, 3u);
    const mpl::Constraint* link = r[rows];
    const mpl::Constraint* x = r[rows + 1];
    const mpl::Constraint* y = r[rows + 2];
    EXPECT_EQ(at(element->rotation(), link), 1.0);
    EXPECT_EQ(at(element->displacementX(), x), -1.0);
    EXPECT_EQ(at(right->jointX(), x), 1.0);
    EXPECT_EQ(at(element->rotation(), x), 0.0);
    EXPECT_EQ(at(element->displacementY(), y), -1.0);
    EXPECT_EQ(at(element->rotation(), y), 2.0);
    EXPECT_EQ(at(right->jointY(), y), 1.0);
    mpl::Variable* tension = matrix->variables().back();
    EXPECT_EQ(at(tension, x), 1.0);
    EXPECT_EQ(at(tension, y), 0.0);
    EXPECT_EQ(at(tension, context.work), 100.0);

    // The joint's rows are the element's start rows; the element runs along (−1, 0), so a dual
    // of 30 in x gives the axial force −(30 × −1) and the shear 30 × 0 − 0 × −1 at the start.
    const_cast<mpl::Constraint*>(x)->setDual(30.0, context.problem);
    const in2d::ZoneSoilNail::EndForces f = element->endForces(0);
    EXPECT_DOUBLE_EQ(f.axialStart, 30.0);
    EXPECT_DOUBLE_EQ(f.shearStart, 0.0);
    EXPECT_EQ(f.axialEnd, 0.0) << "no joint assembled at (0,2)";
    QString out[2];
    element->exportForceRows(out, geometry::Point(4, 2, 0));
    EXPECT_TRUE(out[0].startsWith("4, 2, Nail, ")) << out[0].toStdString();

    // The deformed line follows the joint at (4,2); no joint was made at (0,2).
    right->jointX()->setValue(0.5);
    right->jointY()->setValue(-0.25);
    const auto [from, to] = element->deformedEnds(-2.0);
    EXPECT_EQ(from, geometry::Point(3, 2.5, 0));
    EXPECT_EQ(to, geometry::Point(0, 2, 0));

    // Clearing the solution releases the element and the joint; a boundary without the nail
    // makes no element at the next preparation.
    line->clearSolution();
    right->clearSolution();
    EXPECT_EQ(line->zoneSoilNail(), nullptr);
    EXPECT_EQ(right->jointX(), nullptr);
    line->clearPhysicalDefinitions(static_cast<eng::PhysicalDefinition*>(nullptr));
    line->prepareSolve(run());
    EXPECT_EQ(line->zoneSoilNail(), nullptr);
}

TEST_F(ElementWiringTest, StressDependentResistanceReadsTheOverburdenAtTheMidpoint) {
    nail->setSlipFactor(5);
    nail->setSlipFactorStressMultiplier(0.5);
    upper->computeUnitWeights(false);
    prepare();
    connect();
    line->completeConnections();
    in2d::ZoneSoilNail* element = line->zoneSoilNail();
    ASSERT_TRUE(element && element->isStressDependent());
    // 2 m of soil at 18 kN/m³ above the boundary, no water.
    EXPECT_DOUBLE_EQ(element->totalVerticalStress(), 36.0);
    EXPECT_DOUBLE_EQ(element->effectiveVerticalStress(), 36.0);
    EXPECT_DOUBLE_EQ(element->workingSlipResistance(), 5 + 0.5 * 36);
    double total = 0, pore = 0, effective = 0;
    try {
        upper->midPointStresses(total, pore, effective);
        FAIL() << "a solid has no midpoint";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 7009);
    }
}

} // namespace
