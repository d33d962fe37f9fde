#include "MaterialFixture.h"
#include "common/XmlTrees.h"

#include "in2d/ElementRuns.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/object/InterfaceAttrib.h"
#include "mpl/Constraint.h"

namespace {

using in2d::MaterialSoilNail;
using in2d::ZoneSoilNail;
using in2dtest::MaterialTest;
using in2dtest::Solve;

/// A slip-line with its own free variable in each of its rows, free variables for its solid's
/// motion against the fixed frame, a zone and, for the element's slip-lines, a partner.
class Segment : public in2dtest::Line {
public:
    Segment(mpl::Matrix& matrix, double x1, double y1, double x2, double y2, const eng::Zone* zone)
        : Line(matrix, x1, y1, x2, y2, 3) {
        zone_ = const_cast<eng::Zone*>(zone);
        for (int code : {in2d::Shear, in2d::Normal}) {
            own[code] = matrix.addVariable(-mpl::infinity, mpl::infinity);
            matrix.addCoefficient(own[code], constraint(code), 1.0);
            frame[code] = matrix.addVariable(-mpl::infinity, mpl::infinity);
        }
    }
    mpl::Variable* componentVariable(int code) const override {
        auto found = own.find(code);
        return found == own.end() ? nullptr : found->second;
    }
    mpl::Variable* frameVariable(int code) const override {
        auto found = frame.find(code);
        return found == frame.end() ? nullptr : found->second;
    }
    bool boundarySense() const override { return sense; }
    in2d::MaterialSlipLine* partner() const override { return linked; }

    std::map<int, mpl::Variable*> own, frame;
    bool sense = true;
    in2d::MaterialSlipLine* linked = nullptr;
};

const eng::Zone* zoneNumber(int n) {
    return reinterpret_cast<const eng::Zone*>(static_cast<std::uintptr_t>(0x100 * n));
}

/// A boundary from a to b with an engineered element, between two solids (zones 1 and 2).
class Site : public in2d::ElementSite {
public:
    geometry::Point startPoint() const override { return a; }
    geometry::Point endPoint() const override { return b; }
    std::vector<in2d::MaterialSlipLine*> connections() const override { return segments; }
    MaterialSoilNail* soilNailMaterial() const override { return material; }
    bool hasStressMultipliers() const override {
        return material && (material->slipFactorStressMultiplier() != 0 ||
                            material->bearingFactorStressMultiplier() != 0);
    }
    void midPointStresses(double& total, double& pore, double& effective) const override {
        total = 50;
        pore = 20;
        effective = 30;
    }
    std::vector<in2d::MaterialSlipLine*> solidConnections() const override { return solids; }
    std::pair<const eng::Zone*, const eng::Zone*> adjacentSolids() const override { return sides; }
    std::vector<QString> materialEntryNames() const override { return {"Soil", "Nail"}; }
    int soilNailEntryIndex() const override { return entryIndex; }
    const in2d::SolveContext& solveContext() const override {
        return context ? *context : in2d::SolveContext::neutral();
    }

    /// The solve the element reads, kept by the test; none by default.
    const in2d::SolveContext* context = nullptr;
    geometry::Point a, b;
    std::vector<in2d::MaterialSlipLine*> segments, solids;
    MaterialSoilNail* material = nullptr;
    std::pair<const eng::Zone*, const eng::Zone*> sides{zoneNumber(1), zoneNumber(2)};
    int entryIndex = 1;
};

TEST_F(MaterialTest, EngineeredElementFactorsAndPartialFactorsPerLoadCase) {
    MaterialSoilNail nail;
    EXPECT_EQ(nail.slipFactor(), 0.0);
    EXPECT_EQ(nail.tensileLimit(), 1e30);
    EXPECT_EQ(nail.compLimit(), 1e30);
    EXPECT_EQ(nail.mp(), 1e30);
    EXPECT_FALSE(nail.isFailureBetweenVertices());
    EXPECT_EQ(nail.variableTypes(nullptr, false), 3);
    EXPECT_EQ(nail.stressComponentName(1, false), "Tension");
    EXPECT_EQ(nail.stressComponentName(2, true), "Shear Force");
    EXPECT_EQ(nail.stressComponentName(8, true), "Unknown type");
    EXPECT_EQ(static_cast<const ult::Material&>(nail).postSolveDisplayGroupName(),
              "Post-Solve Display (Engineered Elements)");

    struct Case {
        double b, s, expected;
    } cases[] = {{1.0, 0.7, 1.0}, {2.0, 0.5, 1.5}, {0.5, 1.0, 0.5}, {0.5, 0.5, 1 / 1.5}, {3.0, 0.0, 1.0}};
    for (const Case& c : cases) {
        Solve solve(1);
        solve.factor = c.b;
        nail.setFosScalingSlip(c.s);
        nail.setFosScalingBearing(c.s);
        nail.setFosScalingTensileLimit(c.s);
        nail.setFosScalingCompressiveLimit(c.s);
        solve.join(nail).setupProblemFactors();
        for (mpl::Factors* f :
             {nail.slipFactors(), nail.bearingFactors(), nail.tensileLimitFactors(), nail.compLimitFactors()})
            EXPECT_NEAR(f->factor1(), c.expected, 1e-12) << c.b << " " << c.s;
    }

    Solve solve(2);
    solve.cases[1].partialFactorCohesion = 1.25;
    solve.cases[1].partialFactorTanPhi = 1.5;
    nail.setSlipFactor(10);
    nail.setSlipFactorStressMultiplier(3);
    nail.setBearingFactor(20);
    nail.setBearingFactorStressMultiplier(6);
    solve.join(nail).setupProblemFactors();
    EXPECT_EQ(nail.slipFactorOf(1), 10.0) << "partial factors are off";
    nail.setApplyPartialFactors(true);
    solve.join(nail).setupProblemFactors();
    EXPECT_EQ(nail.slipFactorOf(0), 10.0);
    EXPECT_EQ(nail.slipFactorOf(1), 8.0);
    EXPECT_EQ(nail.bearingFactorOf(1), 16.0);
    EXPECT_EQ(nail.slipStressOf(1), 2.0);
    EXPECT_EQ(nail.bearingStressOf(1), 4.0);
}

// An element along y = 0 from (0, 0) to (4, 0) between a solid above (zone 1) and one below
// (zone 2); one segment of length 2 from (2, 0) to (4, 0).
class ElementTest : public MaterialTest {
protected:
    void build(Solve& solve) {
        site.a = geometry::Point(0, 0, 0);
        site.b = geometry::Point(4, 0, 0);
        site.material = &nail;
        site.context = &solve;
        own = std::make_unique<Segment>(solve.lp(), 2, 0, 4, 0, zoneNumber(3));
        linked = std::make_unique<Segment>(solve.lp(), 2, 0, 4, 0, zoneNumber(3));
        own->linked = linked.get();
        above = std::make_unique<Segment>(solve.lp(), 2, 0, 4, 0, zoneNumber(1));
        below = std::make_unique<Segment>(solve.lp(), 2, 0, 4, 0, zoneNumber(2));
        site.segments = {own.get()};
        element = std::make_unique<ZoneSoilNail>(&site);
    }
    MaterialSoilNail nail;
    Site site;
    std::unique_ptr<Segment> own, linked, above, below;
    std::unique_ptr<ZoneSoilNail> element;
};

TEST_F(ElementTest, EachSideOfASegmentTiesTheSolidsJumpToTheElementsMotion) {
    Solve solve(2);
    solve.rotation = 2;
    build(solve);
    nail.setSlipFactor(10);
    nail.setBearingFactor(4);
    solve.join(nail).setupProblemFactors();
    site.solids = {below.get(), above.get()}; // the first match lies in the second solid
    const std::size_t rows = solve.lp().constraints().size();
    const std::size_t columns = solve.lp().variables().size();
    element->setUpElement();
    const auto& r = solve.lp().constraints();
    const auto& v = solve.lp().variables();
    ASSERT_EQ(r.size() - rows, 6u) << "axial, normal and rotation rows on each side";
    ASSERT_EQ(v.size() - columns, 12u) << "two pull-out and four lateral slacks on each side";
    const mpl::Constraint* axial1 = r[rows];
    const mpl::Constraint* normal1 = r[rows + 1];
    const mpl::Constraint* turn1 = r[rows + 2];
    const mpl::Constraint* axial2 = r[rows + 3];
    // Side 1 is the solid above, against the element's partner; side 2 the solid below, against
    // the element's own slip-line. Each side holds its solid's motion against the fixed frame,
    // not its jump along the boundary, which moves with the solid.
    EXPECT_EQ(solve.value(above->frameVariable(in2d::Shear), axial1, 0), 1.0);
    EXPECT_EQ(solve.value(above->componentVariable(in2d::Shear), axial1, 0), 0.0);
    EXPECT_EQ(solve.value(linked->componentVariable(in2d::Shear), axial1, 0), -1.0);
    EXPECT_EQ(solve.value(below->frameVariable(in2d::Shear), axial2, 0), 1.0);
    EXPECT_EQ(solve.value(own->componentVariable(in2d::Shear), axial2, 0), -1.0);
    // Motion of the element's centre (2, 0) seen from the segment's midpoint (3, 0).
    EXPECT_EQ(solve.value(element->displacementX(), axial1, 0), 1.0);
    EXPECT_EQ(solve.value(element->rotation(), axial1, 0), 0.0) << "the segment lies on the element";
    EXPECT_EQ(solve.value(element->displacementY(), normal1, 0), 1.0);
    EXPECT_EQ(solve.value(element->rotation(), normal1, 0), -1.0) << "signed distance from P to R along A";
    EXPECT_EQ(solve.value(element->rotation(), turn1, 0), -1.0);
    // Half the segment's length on each side: 10 · 2/2 on each pull-out slack, 4 on each lateral
    // one and 4 · 2/4 on each rotation slack, in both problems.
    for (int problem = 0; problem < 2; ++problem) {
        EXPECT_EQ(solve.value(v[columns], solve.work(problem), problem), 10.0);
        EXPECT_EQ(solve.value(v[columns + 1], solve.work(problem), problem), 10.0);
        EXPECT_EQ(solve.value(v[columns + 2], solve.work(problem), problem), 4.0);
        EXPECT_EQ(solve.value(v[columns + 5], solve.work(problem), problem), 2.0);
    }
    EXPECT_EQ(element->workingSlipResistance(), 10.0);
    EXPECT_EQ(element->effectiveVerticalStress(), 0.0) << "no stress multiplier";

    // The element's slip-line running against the solid's: slip and opening keep their signs, the
    // relative rotation turns.
    Segment against(solve.lp(), 4, 0, 2, 0, zoneNumber(3));
    Segment beside(solve.lp(), 2, 0, 4, 0, zoneNumber(2));
    for (Segment* line : {&against, &beside}) {
        line->own[in2d::Rotation] = solve.lp().addVariable(-mpl::infinity, mpl::infinity);
        line->frame[in2d::Rotation] = solve.lp().addVariable(-mpl::infinity, mpl::infinity);
    }
    {
        const std::size_t first = solve.lp().constraints().size();
        double s = 0, t = 10, n = 4;
        nail.buildInterfaceSide(*element, &against, &beside, &against, &s, &t, &n);
        const auto& rows = solve.lp().constraints();
        ASSERT_EQ(rows.size() - first, 3u);
        EXPECT_EQ(solve.value(against.componentVariable(in2d::Shear), rows[first], 0), -1.0);
        EXPECT_EQ(solve.value(beside.frameVariable(in2d::Rotation), rows[first + 2], 0), 1.0);
        EXPECT_EQ(solve.value(against.componentVariable(in2d::Rotation), rows[first + 2], 0), 1.0);
    }

    // The same segment with opposite directions, or a second side without a first: refused.
    Segment reversed(solve.lp(), 4, 0, 2, 0, zoneNumber(2));
    const std::size_t before = solve.lp().constraints().size();
    double s = 0, t = 10, n = 4;
    EXPECT_THROW(nail.buildInterfaceLP(*element, own.get(), above.get(), &reversed, &s, &t, &n),
                 kfx::Exception);
    EXPECT_THROW(nail.buildInterfaceLP(*element, own.get(), nullptr, below.get(), &s, &t, &n),
                 kfx::Exception);
    EXPECT_EQ(solve.lp().constraints().size(), before) << "nothing added";
}

TEST_F(ElementTest, RigidResistancesAddNoSlacksAndAMissingSolidIsRefused) {
    Solve solve(1);
    build(solve);
    solve.join(nail).setupProblemFactors();
    struct Case {
        double t, n;
        std::size_t slacks;
    } cases[] = {{1e30, 1e30, 0}, {1e12, 1e30, 2}, {1e30, 1e13, 0}, {5, 5, 6}};
    for (const Case& c : cases) {
        const std::size_t columns = solve.lp().variables().size();
        double s = 0;
        nail.buildInterfaceLP(*element, own.get(), below.get(), nullptr, &s, &c.t, &c.n);
        EXPECT_EQ(solve.lp().variables().size() - columns, c.slacks) << c.t << " " << c.n;
    }
    // A solid slip-line without a frame of its own could only tie the element to a moving solid.
    below->frame.clear();
    const std::size_t rows = solve.lp().constraints().size();
    double s = 0, t = 5, n = 5;
    nail.buildInterfaceLP(*element, own.get(), below.get(), nullptr, &s, &t, &n);
    EXPECT_EQ(solve.lp().constraints().size(), rows) << "no rows against a moving frame";
    EXPECT_EQ(element->rotation()->upper(), 0.0) << "rotations off";
    site.sides = {nullptr, nullptr};
    site.solids = {above.get()};
    try {
        element->setUpElement();
        FAIL() << "no solid beside the element";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 7035);
    }
}

// A solid slip-line along the element that a later pass adds gets the interface rows of its side,
// once; a set-up that finds only the second solid's slip-line builds that side instead of
// refusing the segment.
TEST_F(ElementTest, ASlipLineALaterPassAddsAlongTheElementIsTiedToIt) {
    Solve solve(1);
    build(solve);
    nail.setSlipFactor(10);
    nail.setBearingFactor(4);
    solve.join(nail).setupProblemFactors();
    const auto& r = solve.lp().constraints();
    const std::size_t start = r.size();
    EXPECT_FALSE(element->tieSlipLine(below.get())) << "nothing before the set-up";
    EXPECT_EQ(r.size(), start);

    site.solids = {below.get()}; // only the second solid's slip-line exists at the set-up
    element->setUpElement();
    ASSERT_EQ(r.size() - start, 3u) << "the second side alone";
    EXPECT_EQ(solve.value(below->frameVariable(in2d::Shear), r[start], 0), 1.0);
    EXPECT_EQ(solve.value(own->componentVariable(in2d::Shear), r[start], 0), -1.0);
    using Sides = std::pair<in2d::MaterialSlipLine*, in2d::MaterialSlipLine*>;
    EXPECT_EQ(element->tiedSlipLines(own.get()), Sides(nullptr, below.get()));

    // The pass adds the first solid's slip-line: its side is tied against the partner.
    const std::size_t before = r.size();
    EXPECT_TRUE(element->tieSlipLine(above.get()));
    ASSERT_EQ(r.size() - before, 3u);
    EXPECT_EQ(solve.value(above->frameVariable(in2d::Shear), r[before], 0), 1.0);
    EXPECT_EQ(solve.value(linked->componentVariable(in2d::Shear), r[before], 0), -1.0);
    EXPECT_EQ(solve.value(element->displacementX(), r[before], 0), 1.0);
    EXPECT_EQ(element->tiedSlipLines(own.get()), Sides(above.get(), below.get()));

    // Tied already, a side taken, a slip-line elsewhere or in a third zone: nothing more.
    Segment again(solve.lp(), 4, 0, 2, 0, zoneNumber(1));
    Segment elsewhere(solve.lp(), 0, 0, 2, 0, zoneNumber(2));
    Segment third(solve.lp(), 2, 0, 4, 0, zoneNumber(4));
    const std::size_t after = r.size();
    for (in2d::MaterialSlipLine* line :
         std::vector<in2d::MaterialSlipLine*>{above.get(), below.get(), &again, &elsewhere, &third})
        EXPECT_FALSE(element->tieSlipLine(line));
    EXPECT_EQ(r.size(), after);
}

// Two elements of different materials meet at (4, 3): one from (0, 0), R = 100, Mp = 50; one to
// (4, 8), R = 200, Mp = 1e30. The joint hinges (capacity 50) and may fail in tension at 100 or 200.
TEST_F(MaterialTest, AJointTiesElementEndsAndTheirDualsGiveTheEndForces) {
    Solve solve(1);
    solve.rotation = 2;
    MaterialSoilNail weak, strong;
    weak.setTensileLimit(100);
    weak.setMp(50);
    strong.setTensileLimit(200);
    solve.join(weak).setupProblemFactors();
    solve.join(strong).setupProblemFactors();
    Site first, second;
    first.a = geometry::Point(0, 0, 0);
    first.b = geometry::Point(4, 3, 0);
    first.material = &weak;
    second.a = geometry::Point(4, 3, 0);
    second.b = geometry::Point(4, 8, 0);
    second.material = &strong;
    first.context = second.context = &solve;
    ZoneSoilNail e1(&first), e2(&second);
    const geometry::Point J(4, 3, 0);
    const std::size_t columns = solve.lp().variables().size();
    const in2d::ElementJoint joint = in2d::assembleElementJoint(J, {&e1, &e2});
    ASSERT_NE(joint.rotation, nullptr);
    // Joint x, y, rotation; per element two hinge and two tension variables.
    ASSERT_EQ(solve.lp().variables().size() - columns, 3u + 2 * 4u);
    std::vector<double> tensionCosts;
    for (std::size_t k = columns + 3; k < solve.lp().variables().size(); ++k) {
        const double cost = solve.value(solve.lp().variables()[k], solve.work(0), 0);
        if (cost != 50.0)
            tensionCosts.push_back(cost);
    }
    EXPECT_EQ(tensionCosts, (std::vector<double>{100, 200, 100, 200}));

    // Forces at the end (4, 3) of the first element, direction (0.8, 0.6): the joint's x and y
    // rows carry 10 and −5, its hinge row 7.
    const auto& rows = solve.lp().constraints();
    mpl::Constraint* hinge = nullptr;
    mpl::Constraint* x = nullptr;
    mpl::Constraint* y = nullptr;
    for (mpl::Constraint* row : rows)
        if (row && e1.displacementX()->coefficient(row))
            x = row;
        else if (row && e1.displacementY()->coefficient(row))
            y = row;
        else if (row && e1.rotation()->coefficient(row) && joint.rotation->coefficient(row) && !hinge)
            hinge = row;
    ASSERT_TRUE(x && y && hinge);
    x->setDual(10.0, solve.problem(0));
    y->setDual(-5.0, solve.problem(0));
    hinge->setDual(7.0, solve.problem(0));
    const ZoneSoilNail::EndForces f = e1.endForces();
    EXPECT_DOUBLE_EQ(f.axialEnd, 10 * 0.8 - 5 * 0.6);
    EXPECT_DOUBLE_EQ(f.shearEnd, -5 * 0.8 - 10 * 0.6);
    EXPECT_DOUBLE_EQ(f.momentEnd, -7.0);
    EXPECT_TRUE(f.momentEndKnown);
    EXPECT_EQ(f.axialStart, 0.0) << "no joint at (0, 0)";

    QString out[2];
    e1.exportForceRows(out, J);
    EXPECT_EQ(out[0], "4, 3, Nail, 5, -10, -7\n");
    EXPECT_EQ(out[1], "0, 0, Nail, 0, 0, 0\n");
    first.entryIndex = -1;
    EXPECT_THROW(e1.exportForceRows(out, J), kfx::Exception);
}

// "Subdivide at Nodes?" is the row of the material's "Advanced" group; the group used to stand
// empty above it.
TEST_F(MaterialTest, TheSubdivideRowOfAnEngineeredElementSitsInItsAdvancedGroup) {
    MaterialSoilNail nail;
    kfx::PEAttributes rows;
    nail.peAttributesFor(rows);
    kfx::PEAttrib* advanced = nullptr;
    kfx::PEAttrib* subdivide = nullptr;
    for (kfx::PEAttrib* row : rows) {
        if (row->displayName().toQString() == "Advanced")
            advanced = row;
        if (row->displayName().toQString() == "Subdivide at Nodes?")
            subdivide = row;
    }
    ASSERT_TRUE(advanced && subdivide);
    EXPECT_EQ(subdivide->parentGroup(), advanced);
    ASSERT_EQ(advanced->subAttributes().size(), 1u);
    EXPECT_EQ(advanced->subAttributes().front(), subdivide);
}

TEST_F(MaterialTest, EngineeredElementValuesRoundTripWithTheirDefaultsLeftOut) {
    auto* entry = new in2d::PhysicalDefinition(std::make_unique<MaterialSoilNail>());
    entry->setName("Nail");
    project->addDefaultPhysicalDefinition(entry);
    auto& nail = *dynamic_cast<MaterialSoilNail*>(entry->material());
    nail.setSlipFactor(12.0);
    nail.setMp(40.0);
    QDomDocument document = vireo_test::writeTree(*entry);
    QDomElement element =
        document.documentElement().firstChildElement().firstChildElement("in2d_MaterialSoilNail");
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element.attribute("tensileLimit").toDouble(), 1e30);
    EXPECT_FALSE(element.hasAttribute("fosScalingSlip"));
    EXPECT_FALSE(element.hasAttribute("applyPartialFactors"));
    element.removeAttribute("compLimit");
    element.setAttribute("applyPartialFactors", "true");
    std::unique_ptr<in2d::PhysicalDefinition> read(vireo_test::readTree<in2d::PhysicalDefinition>(document));
    ASSERT_NE(read, nullptr);
    const auto& back = *dynamic_cast<const MaterialSoilNail*>(read->material());
    EXPECT_EQ(back.slipFactor(), 12.0);
    EXPECT_EQ(back.mp(), 40.0);
    EXPECT_EQ(back.compLimit(), 1e30);
    EXPECT_TRUE(back.applyPartialFactors());
    EXPECT_EQ(read->materialTypeText(), "Engineered Element (1D)");

    MaterialSoilNail copy;
    copy.copyValues(nail);
    EXPECT_EQ(copy.slipFactor(), 12.0);
    EXPECT_EQ(copy.mp(), 40.0);
}

// An element from (0, 0) to (10, 0) with axial forces 10 at its start and −5 at its end: read from
// end to start, the positive value is drawn above the line, and the diagram passes through the
// point where the values change sign.
TEST_F(MaterialTest, ElementDiagramsAreDrawnSquareToTheLineToOneScale) {
    Solve solve(1);
    MaterialSoilNail nail;
    Site site;
    site.a = geometry::Point(0, 0, 0);
    site.b = geometry::Point(10, 0, 0);
    site.material = &nail;
    site.context = &solve;
    ZoneSoilNail element(&site);
    mpl::Constraint* rows[4];
    for (auto*& row : rows)
        row = solve.lp().addConstraint('E', 0.0);
    element.setStartRows(rows[0], rows[1], nullptr);
    element.setEndRows(rows[2], rows[3], nullptr);
    rows[0]->setDual(-10.0, solve.problem(0)); // axial at start = −Fsx
    rows[2]->setDual(-5.0, solve.problem(0));  // axial at end = Fex
    in2d::ElementDiagramMaxima maxima;
    maxima.maxShearForce = 99.0; // of a solve before: replaced
    ZoneSoilNail::updateDiagramMaxima(maxima, {&element}, 1);
    EXPECT_EQ(maxima.maxAxialForce, 10.0);
    EXPECT_EQ(maxima.maxShearForce, 0.0);
    EXPECT_EQ(maxima.maxMoment, 0.0);
    const double scale = ZoneSoilNail::diagramScale(maxima, ZoneSoilNail::AxialDiagram, 20.0);
    EXPECT_NEAR(scale, 20 * 0.05 / (10 + 1e-6), 1e-15);
    EXPECT_EQ(ZoneSoilNail::diagramScale(maxima, 3, 20.0), 1.0);

    bool flipped = false;
    const std::vector<geometry::Point> points =
        element.diagramPoints(ZoneSoilNail::AxialDiagram, 0.1, 0, &flipped);
    EXPECT_TRUE(flipped);
    ASSERT_EQ(points.size(), 6u);
    const auto has = [&](double x, double y) {
        return std::count_if(points.begin(), points.end(), [&](const geometry::Point& p) {
            return std::fabs(p.x() - x) < 1e-12 && std::fabs(p.y() - y) < 1e-12;
        });
    };
    EXPECT_EQ(has(0, 1), 1) << "10 drawn 1 above the start";
    EXPECT_EQ(has(10, -0.5), 1) << "−5 drawn 0.5 below the end";
    EXPECT_EQ(has(20.0 / 3, 0), 2) << "the crossing point, twice";
    std::vector<geometry::Point*> order;
    std::vector<geometry::Point> copy = points;
    for (auto& p : copy)
        order.push_back(&p);
    EXPECT_FALSE(geometry::isAntiClockwise(order));

    // Standing upright the element is read from start to end: positive values to the right.
    site.b = geometry::Point(0, 10, 0);
    rows[0]->setDual(0.0, solve.problem(0));
    rows[2]->setDual(0.0, solve.problem(0));
    rows[1]->setDual(-10.0, solve.problem(0)); // axial at start = −Fsy
    rows[3]->setDual(20.0, solve.problem(0));  // axial at end = Fey
    const std::vector<geometry::Point> upright =
        element.diagramPoints(ZoneSoilNail::AxialDiagram, 0.1, 0, &flipped);
    EXPECT_FALSE(flipped);
    ASSERT_EQ(upright.size(), 4u) << "no change of sign";
    EXPECT_TRUE(std::any_of(upright.begin(), upright.end(), [](const geometry::Point& p) {
        return std::fabs(p.x() - 2.0) < 1e-12 && std::fabs(p.y() - 10.0) < 1e-12;
    }));

    const QString label = ZoneSoilNail::diagramLabelText(site.a, site.b, element.endForces(0));
    EXPECT_TRUE(
        label.startsWith("Axial Force: 10 to 20 (kN/m)\nShear Force: 0 to 0 (kN/m)\nMoment: Unavailable to "
                         "Unavailable"))
        << label.toStdString();
    EXPECT_TRUE(label.endsWith("Line Coordinates: (0, 0) to (0, 10) (m)")) << label.toStdString();
    int rgb[3];
    ASSERT_TRUE(ZoneSoilNail::diagramColour(ZoneSoilNail::ShearDiagram, rgb));
    EXPECT_EQ(rgb[2], 200);
    EXPECT_FALSE(ZoneSoilNail::diagramColour(0, rgb));
}

TEST_F(MaterialTest, AnElementMadeByNameHasNoMotionOutsideASolveAndIsNotStressDependent) {
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create("in2d::ZoneSoilNail"));
    auto* element = dynamic_cast<ZoneSoilNail*>(made.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->displacementX(), nullptr);
    EXPECT_FALSE(element->isStressDependent());
    element->setUpElement(); // no zone: nothing to do

    Solve solve(1);
    solve.rotation = 1;
    MaterialSoilNail nail;
    nail.setSlipFactorStressMultiplier(0.5);
    nail.setSlipFactor(2.0);
    Site site;
    site.a = geometry::Point(0, 0, 0);
    site.b = geometry::Point(2, 0, 0);
    site.material = &nail;
    Segment segment(solve.lp(), 0, 0, 2, 0, zoneNumber(3));
    Segment solid(solve.lp(), 0, 0, 2, 0, zoneNumber(1));
    site.segments = {&segment};
    site.solids = {&solid};
    site.sides = {zoneNumber(1), nullptr};
    site.context = &solve;
    solve.join(nail);
    ZoneSoilNail stressed(&site);
    ASSERT_NE(stressed.rotation(), nullptr);
    EXPECT_EQ(stressed.rotation()->lower(), -1e30) << "rotations on";
    EXPECT_TRUE(stressed.isStressDependent());
    stressed.setUpElement();
    EXPECT_EQ(stressed.effectiveVerticalStress(), 30.0);
    EXPECT_EQ(stressed.poreWaterPressure(), 20.0);
    EXPECT_EQ(stressed.workingSlipResistance(), 2.0 + 0.5 * 30.0);
}

} // namespace

TEST_F(MaterialTest, TheLineOfAnElementThatSoilCannotFlowPastIsDrawnWithTheAlternativeWidth) {
    MaterialSoilNail nail;
    Site site;
    site.material = &nail;
    ZoneSoilNail element(&site);
    const struct {
        bool flag;
        double nc;
        double width;
    } cases[] = {{true, 1e12, 5.0}, {true, 1e30, 5.0}, {true, 0.99e12, 1.0}, {false, 1e30, 1.0}};
    for (const auto& c : cases) {
        nail.setBearingFactor(c.nc);
        EXPECT_EQ(element.displayThickness(c.flag, 1.0, 5.0), c.width) << c.flag << " " << c.nc;
    }
}

// The results table of the elements gives the solve's round-off as 0: a nail's shear of 1e-14 kN/m
// beside axial forces of 80 once read "5.86198e-14 / 6.03961e-14".
TEST(ElementResults, RoundOffOfTheSolveReadsZeroAndEverythingElseAsSolved) {
    const struct {
        double value, largest, reported;
    } cases[] = {
        {5.86198e-14, 99.93, 0.0}, {-2.22045e-16, 1.43, 0.0}, {-0.476161, 99.93, -0.476161},
        {1e-6, 99.93, 1e-6},       {80.0, 80.0, 80.0},          {1e-14, 0.0, 1e-14},
        {0.0, 0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(in2d::reportedValue(c.value, c.largest), c.reported) << c.value << " beside " << c.largest;
}
