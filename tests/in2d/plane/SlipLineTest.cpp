// One slip-line in each kind of plane zone, made by the zone's factories and attached as the
// solve does. Coefficients of the slip-line (0,1)-(0,4) on the solid's left edge: c = 0, s = 1.
#include "PlaneFixture.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/SlipLineLinked.h"
#include "in2d/SolveContext.h"
#include "in2d/Zone.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/units/Units.h"
#include "lo/PotentialConnection.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "mpl/Variable.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/UltFixture.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {

using planetest::at;
using planetest::Context;

/// A material entry that records the slip-lines asking it for terms and asks for the kinds given.
class Recording : public in2d::PhysicalDefinition {
public:
    explicit Recording(const char* name, bool element = false) : element_(element) { setName(name); }
    bool isSoilNail() const override { return element_; }
    int variableTypes(eng::Zone*, bool) const override { return 3; }
    void buildLP(lo::Connection& connection) override { asked.push_back(&connection); }
    std::vector<eng::Connection*> asked;

private:
    bool element_;
};

class SlipLineTest : public ulttest::UltTest, protected planetest::Nodes {
protected:
    void SetUp() override {
        ulttest::UltTest::SetUp();
        project = new planetest::ContextProject(context);
        app->setProject(project);
        matrix = &run().matrix();
        matrix->setCurrentProblem(matrix->addProblem());
        builder = std::make_unique<eng::ZoneBuilder>(project);
        solid = planetest::drawSolid(*builder, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
        side = planetest::boundaryBetween(*builder, 0, 0, 0, 5);
        ASSERT_TRUE(solid && side);
    }
    void TearDown() override {
        builder.reset();
        ulttest::UltTest::TearDown();
    }
    static int mask(const lo::Connection& c) {
        int m = 0;
        for (int code : {1, 2, 32})
            if (c.variable(code))
                m |= code;
        return m;
    }

    /// The entry on the solid and on its side, both prepared for a solve in the current context.
    void prepareBoth(in2d::PhysicalDefinition& entry) {
        solid->addPhysicalDefinition(&entry);
        side->addPhysicalDefinition(&entry);
        solid->prepareSolve(run());
        side->prepareSolve(run());
    }

    /// What the zones read of the analysis: the project's runs carry it.
    planetest::Context context;
    ult::Matrix* matrix = nullptr;
    std::unique_ptr<eng::ZoneBuilder> builder;
    in2d::Zone* solid = nullptr;
    in2d::Zone* side = nullptr;
};

TEST_F(SlipLineTest, VariablesRowsAndTermsOfEachZoneKind) {
    Recording sand("Sand");
    const struct {
        const char* name;
        int support; // -1: the solid
        int rotation;
        int kinds;
        bool rows;
        bool materials;
    } cases[] = {
        {"free boundary", 0, 0, 3, false, false},
        {"free boundary with rotations", 0, 1, 35, false, false},
        {"symmetry boundary", 1, 2, 1, false, false},
        {"simple support", 3, 2, 0, false, true},
        {"ordinary zone", -1, 0, 3, true, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        context.rotation = row.rotation;
        in2d::Zone& zone = row.support < 0 ? *solid : *side;
        if (row.support >= 0)
            zone.setSupportTypeCode(row.support);
        if (zone.entries().empty())
            zone.addPhysicalDefinition(&sand);
        sand.asked.clear();
        zone.prepareSolve(run());
        in2d::Node* a = nodeAt(zone, 0, 1);
        in2d::Node* b = nodeAt(zone, 0, 4);
        lo::Connection* line = zone.appendConnection(zone.createConnection(a, b));
        ASSERT_TRUE(dynamic_cast<in2d::SlipLine*>(line));
        EXPECT_EQ(mask(*line), row.kinds);
        EXPECT_EQ(line->constraint(1) != nullptr, row.rows && row.kinds & 1);
        // Compatibility at both ends: shear along (0, 1), normal along (−1, 0).
        const ult::CalculationPoint* p = a->calculationPoint();
        const ult::CalculationPoint* q = b->calculationPoint();
        EXPECT_EQ(at(line->variable(1), p->constraint(2)), row.kinds & 1 ? 1.0 : 0.0);
        EXPECT_EQ(at(line->variable(1), q->constraint(2)), row.kinds & 1 ? -1.0 : 0.0);
        EXPECT_EQ(at(line->variable(2), p->constraint(1)), row.kinds & 2 ? -1.0 : 0.0);
        EXPECT_EQ(at(line->variable(32), p->constraint(1)), row.kinds & 32 ? 1.5 : 0.0);
        EXPECT_EQ(at(line->variable(32), q->constraint(4)), row.kinds & 32 ? -1.0 : 0.0);
        // No material terms on free and symmetry boundaries.
        EXPECT_EQ(sand.asked.size(), row.materials ? 1u : 0u);
    }
    solid->removePhysicalDefinition(&sand);
    side->removePhysicalDefinition(&sand);
}

TEST_F(SlipLineTest, ALinkedPairSplitsTheEntriesAtTheElement) {
    // Boundary list [a, | element |, b]: the owner dissipates with a, its partner with b. On the
    // edge of a single solid with different sides both take every side.
    geometry::Polygon right;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{10, 0}, {20, 0}, {20, 5}, {10, 5}})
        right.addPoint(geometry::Point(x, y, 0));
    builder->createSolidZones(right);
    auto* internal = dynamic_cast<in2d::Zone*>(
        builder->zoneContainingLine(geometry::Point(10, 0, 0), geometry::Point(10, 5, 0)));
    ASSERT_TRUE(internal);
    project->updateAdjacentBodies();
    for (in2d::Zone* zone : {internal, side}) {
        const bool split = zone == internal;
        SCOPED_TRACE(split ? "between two solids" : "on the edge of one solid");
        Recording a("A"), b("B"), nail("Nail", true);
        zone->addPhysicalDefinition(&a);
        zone->addPhysicalDefinition(&nail); // [a, |, nail, |, a]
        zone->removeLastOccurrence(&a);
        zone->insertAfterLastSpacer(&b);
        ASSERT_EQ(zone->entries().size(), 5u);
        zone->setSupportTypeCode(4); // fixed: an ordinary boundary
        zone->prepareSolve(run());
        ASSERT_TRUE(zone->hasZoneSoilNail());
        const double x = split ? 10 : 0;
        in2d::Node* p = nodeAt(*zone, x, 1);
        in2d::Node* q = nodeAt(*zone, x, 4);
        lo::PotentialConnection candidate(p, q);
        auto* owner =
            dynamic_cast<in2d::SlipLineLinked*>(zone->appendConnection(zone->createConnection(candidate)));
        ASSERT_TRUE(owner && owner->partner());
        EXPECT_EQ(candidate.startNode(), nullptr);
        const std::vector<eng::Connection*> both = {owner->partner(), owner};
        EXPECT_EQ(a.asked, split ? std::vector<eng::Connection*>({owner}) : both);
        EXPECT_EQ(b.asked, split ? std::vector<eng::Connection*>({owner->partner()}) : both);
        EXPECT_TRUE(nail.asked.empty());
        // Both write the same compatibility terms at the same points: jumps in series.
        const ult::CalculationPoint* start = p->calculationPoint();
        EXPECT_EQ(at(owner->variable(1), start->constraint(2)), 1.0);
        EXPECT_EQ(at(owner->partner()->variable(1), start->constraint(2)), 1.0);
        zone->clearPhysicalDefinitions(static_cast<eng::PhysicalDefinition*>(nullptr));
    }
}

TEST_F(SlipLineTest, ArcsBendOnlyAsFarAsTheZonesBoundariesAllow) {
    // The solid (0,0)-(10,5). Inside, the chord (2,1)→(4,1) (L = 2, centres at (3, 1 + k)) is
    // limited below by the bottom edge at depth 1, where the half circle touches, and above by
    // the top at height 4, touched by the circle of k = 1.875, R = 2.125, on the same side: a
    // major arc. The chord (2,0)→(4,0) lies on the bottom edge: it may not bulge below; above,
    // the top at 5 gives k = 2.4, R = 2.6. A boundary slip-line never bends.
    project->updateAdjacentBodies();
    Recording sand("Sand");
    context.rotation = 2;
    prepareBoth(sand);
    const struct {
        const char* name;
        in2d::Zone* zone;
        double x1, y1, x2, y2;
        double left, right;
    } cases[] = {
        {"inside the solid", solid, 2, 1, 4, 1, 2 * M_PI - 2 * std::asin(1 / 2.125), M_PI},
        {"along the solid's bottom edge", solid, 2, 0, 4, 0, 2 * M_PI - 2 * std::asin(1 / 2.6), 0.0},
        {"on a boundary", side, 0, 1, 0, 4, 0.0, 0.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto* line = dynamic_cast<in2d::SlipLine*>(row.zone->appendConnection(row.zone->createConnection(
            nodeAt(*row.zone, row.x1, row.y1), nodeAt(*row.zone, row.x2, row.y2))));
        ASSERT_TRUE(line);
        double left = -1, right = -1, lower = 0, upper = 0;
        line->maxPsi(left, right);
        EXPECT_NEAR(left, row.left, 1e-9);
        EXPECT_NEAR(right, row.right, 1e-9);
        line->psiLimits(lower, upper);
        EXPECT_NEAR(lower, std::max(-M_PI, -row.left), 1e-9);
        EXPECT_NEAR(upper, std::min(M_PI, row.right), 1e-9);
    }
    solid->removePhysicalDefinition(&sand);
    side->removePhysicalDefinition(&sand);
}

TEST_F(SlipLineTest, TheEditorShowsTheRotationOnlyWhereThereIsOne) {
    // A free boundary has a rotation variable with rotations on (kinds 35) and none without (3).
    const kfx::PEAttributes& rows = in2d::SlipLine::staticPEAttributes();
    const kfx::PEAttributes& dynamicRows = in2d::SlipLine::createAttributeLists().dynamicPE;
    // Sorted by their keys; the normal force and stress show compression positive.
    QStringList keys;
    for (kfx::PEAttrib* row : rows)
        keys << row->group().toQString() + (row->factor() < 0 ? "-" : "");
    EXPECT_EQ(keys, QStringList({"A1", "A2", "A4-", "A5", "A6-", "A7"}));
    ASSERT_EQ(dynamicRows.size(), 1u);
    EXPECT_EQ(dynamicRows.front()->group().toQString(), "A3");
    side->setSupportTypeCode(0);
    for (int rotation : {0, 1}) {
        context.rotation = rotation;
        side->prepareSolve(run());
        lo::Connection* line =
            side->appendConnection(side->createConnection(nodeAt(*side, 0, 1), nodeAt(*side, 0, 4)));
        EXPECT_EQ(dynamicRows.front()->isAvailable(line), rotation == 1) << rotation;
    }
}

TEST_F(SlipLineTest, TheEditorShowsTheEndsAndTheLengthOfASlipLineFirst) {
    side->prepareSolve(run());
    in2d::Node* a = nodeAt(*side, 0, 1);
    in2d::Node* b = nodeAt(*side, 0, 4);
    lo::Connection* line = side->appendConnection(side->createConnection(a, b));
    ASSERT_NE(line, nullptr);
    kfx::PEAttributes listed;
    line->peAttributesFor(listed);
    std::vector<kfx::PEAttrib*> rows;
    bool reached = false;
    for (kfx::PEAttrib* row : listed) {
        reached = reached || row->displayName().toQString() == "Start Node";
        if (reached)
            rows.push_back(row);
    }
    // The member's rows, in this order, come before the slip-line's own.
    ASSERT_GE(rows.size(), 4u);
    const struct {
        const char* name;
        const char* key;
    } first[] = {{"Start Node", "A00"}, {"End Node", "A01"}, {"Length (#L)", "A02"}};
    for (std::size_t i = 0; i < std::size(first); ++i) {
        EXPECT_EQ(rows[i]->displayName().toQString(), kfx::Units::replaceTags(first[i].name)) << i;
        EXPECT_EQ(rows[i]->group().toQString(), QString(first[i].key)) << i;
        EXPECT_TRUE(rows[i]->isReadOnly()) << i;
    }
    EXPECT_EQ(rows[3]->group().toQString(), QString("A1"));
    EXPECT_EQ(rows[0]->value(line).toPointer(), static_cast<const kfx::Base*>(a));
    EXPECT_EQ(rows[1]->value(line).toPointer(), static_cast<const kfx::Base*>(b));
    EXPECT_EQ(rows[2]->description().toQString(), "Straight-line distance between Start Node and End Node.");
    EXPECT_DOUBLE_EQ(line->length(), 3.0);
    // A node shows the calculation point it stands on.
    kfx::PEAttributes nodeListed;
    a->peAttributesFor(nodeListed);
    const std::vector<kfx::PEAttrib*> nodeRows(nodeListed.begin(), nodeListed.end());
    ASSERT_FALSE(nodeRows.empty());
    EXPECT_EQ(nodeRows.back()->displayName().toQString(), "Calculation Point");
    EXPECT_EQ(nodeRows.back()->value(a).toPointer(), static_cast<const kfx::Base*>(a->calculationPoint()));
}

/// A slip-line that shows its sense along the solid's edge.
class EdgeProbe : public in2d::SlipLine {
public:
    using in2d::SlipLine::isReversed;
    using in2d::SlipLine::SlipLine;
};

TEST_F(SlipLineTest, ASlipLineOnTheEdgeIsReversedWhenItRunsClockwiseAroundTheSolid) {
    // The solid (0,0)-(10,5): anticlockwise, its edges run right along the bottom and down the
    // left side. Only slip-lines whose two nodes share the edge's zone through twin points count.
    in2d::Zone* bottom = dynamic_cast<in2d::Zone*>(
        builder->zoneContainingLine(geometry::Point(0, 0, 0), geometry::Point(10, 0, 0)));
    ASSERT_TRUE(bottom);
    project->updateAdjacentBodies();
    solid->prepareSolve(run());
    std::vector<std::unique_ptr<ult::CalculationPoint>> twins;
    const struct {
        const char* name;
        in2d::Zone* on;
        double x1, y1, x2, y2;
        bool twin;
        bool reversed;
    } cases[] = {
        {"up the left side", side, 0, 1, 0, 4, true, true},
        {"down the left side", side, 0, 4, 0, 1, true, false},
        {"along the bottom", bottom, 2, 0, 4, 0, true, false},
        {"back along the bottom", bottom, 4, 0, 2, 0, true, true},
        {"nodes without a shared zone", bottom, 4, 0, 2, 0, false, false},
        {"inside the solid", solid, 2, 1, 4, 1, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        in2d::Node* a = nodeAt(*row.on, row.x1, row.y1);
        in2d::Node* b = nodeAt(*row.on, row.x2, row.y2);
        if (row.twin)
            for (in2d::Node* n : {a, b}) {
                twins.push_back(std::make_unique<ult::CalculationPoint>(n->x(), n->y(), 0.0, 0u));
                n->setTwinPoint(twins.back().get());
            }
        auto* line = static_cast<EdgeProbe*>(solid->appendConnection(new EdgeProbe(a, b), false));
        EXPECT_EQ(line->isReversed(), row.reversed);
    }
}

/// The calls a slip-line makes to draw itself.
class RecordingWriter : public kfx::FileWriter {
public:
    struct Call {
        const char* kind;
        geometry::Point p1, p2;
        double angle, value, scale;
    };
    RecordingWriter() : kfx::FileWriter(QString()) {}
    void drawLine(const geometry::Point& p1, const geometry::Point& p2, double value, double scale) override {
        calls.push_back({"line", p1, p2, 0.0, value, scale});
    }
    void drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                 double scale) override {
        calls.push_back({"arc", p1, p2, angle, value, scale});
    }
    std::vector<Call> calls;
};

/// A slip-line whose display tests are given: shown (boundary slip-lines included) and moving.
class Shown : public in2d::SlipLine {
public:
    Shown(lo::Node* a, lo::Node* b, bool shown, bool moving)
        : in2d::SlipLine(a, b), shown_(shown), moving_(moving) {}
    bool isActive(bool allowTwin, bool) const override { return allowTwin ? shown_ : moving_; }

private:
    bool shown_, moving_;
};

/// An entry whose slip-lines may also rotate.
class Rotating : public Recording {
public:
    using Recording::Recording;
    int variableTypes(eng::Zone*, bool) const override { return 35; }
};

TEST_F(SlipLineTest, ASolvedSlipLineDrawsItselfAsAnArcOrALine) {
    Rotating sand("Sand");
    context.rotation = 2;
    prepareBoth(sand);
    const struct {
        const char* name;
        in2d::Zone* zone;
        double rotation, shear;
        bool shown, moving;
        const char* kind; // null: nothing drawn
        double value;
        double scale = 1.0;
    } cases[] = {
        {"a moving curved slip-line", solid, 1e-3, 0.5, true, true, "arc", 1.0},
        {"a curved one that does not move", solid, 1e-3, 0.5, true, false, "arc", 0.0},
        {"turning the other way", solid, -2e-4, 0.5, true, true, "arc", 1.0},
        {"a rotation below 1e-4", solid, 1e-5, 0.5, true, true, "line", 0.5},
        // The free, unloaded surface is the model's edge, drawn with the model.
        {"on a free boundary", side, 1e-3, -0.25, true, true, "line", 0.0, 0.0},
        {"not shown", solid, 1e-3, 0.5, false, false, nullptr, 0.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const bool inSolid = row.zone == solid;
        in2d::Node* a = inSolid ? nodeAt(*row.zone, 2, 1) : nodeAt(*row.zone, 0, 1);
        in2d::Node* b = inSolid ? nodeAt(*row.zone, 4, 1) : nodeAt(*row.zone, 0, 4);
        auto* line = static_cast<Shown*>(row.zone->appendConnection(new Shown(a, b, row.shown, row.moving)));
        ASSERT_NE(line->variable(1), nullptr);
        line->variable(1)->setValue(row.shear);
        if (line->variable(32))
            line->variable(32)->setValue(row.rotation);
        if (inSolid) {
            ASSERT_TRUE(line->hasRotationVariable());
        }
        RecordingWriter writer;
        line->plot(writer);
        if (!row.kind) {
            EXPECT_TRUE(writer.calls.empty());
            continue;
        }
        ASSERT_EQ(writer.calls.size(), 1u);
        const RecordingWriter::Call& call = writer.calls[0];
        EXPECT_STREQ(call.kind, row.kind);
        EXPECT_EQ(call.p1, geometry::Point(a->x(), a->y(), 0));
        EXPECT_EQ(call.p2, geometry::Point(b->x(), b->y(), 0));
        EXPECT_EQ(call.value, row.value);
        EXPECT_EQ(call.scale, row.scale);
        // tan(ψ/2) = θL / 2δ, positive with the centre left of the chord from the first node.
        if (std::string(row.kind) == "arc") {
            EXPECT_NEAR(call.angle, 2 * std::atan(row.rotation * 2.0 / (2 * row.shear)), 1e-12);
        }
    }
    solid->removePhysicalDefinition(&sand);
    side->removePhysicalDefinition(&sand);
}

// Regression: a slip-line shown in the solution that neither slipped nor rotated (a boundary's
// twin, say) wrote "Psi: -nan" and "Radius: -nan" into the LP-variable export.
TEST_F(SlipLineTest, TheLPVariableRecordGivesEveryArcANumber) {
    Rotating sand("Sand");
    context.rotation = 2;
    prepareBoth(sand);
    const double pi = M_PI;
    const double inf = HUGE_VAL;
    // The slip-line (2,1)-(4,1): L = 2.
    const struct {
        const char* name;
        double shear, rotation;
        double psi, radius;
    } cases[] = {
        {"still", 0.0, 0.0, 0.0, 0.0},
        {"straight slip", 0.5, 0.0, 0.0, inf},
        {"straight slip backwards", -0.5, 0.0, 0.0, -inf},
        {"turning about its middle", 0.0, 0.2, pi, 1.0},
        {"slip and turn", 0.1, 0.1, 2 * std::asin(1 / std::sqrt(2.0)), std::sqrt(2.0)},
        {"slip against the turn", 0.1, -0.1, -2 * std::asin(1 / std::sqrt(2.0)), -std::sqrt(2.0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const in2d::SlipLine::RecordArc arc = in2d::SlipLine::recordArc(2.0, row.shear, row.rotation);
        EXPECT_NEAR(arc.psi, row.psi, 1e-12);
        if (std::isinf(row.radius)) {
            EXPECT_EQ(arc.radius, row.radius);
        } else {
            EXPECT_NEAR(arc.radius, row.radius, 1e-12);
        }

        in2d::Node* a = nodeAt(*solid, 2, 1);
        in2d::Node* b = nodeAt(*solid, 4, 1);
        auto* line = static_cast<Shown*>(solid->appendConnection(new Shown(a, b, true, false)));
        ASSERT_TRUE(line->hasRotationVariable());
        line->variable(1)->setValue(row.shear);
        line->variable(32)->setValue(row.rotation);
        std::ostringstream out;
        line->exportLPVariables(out);
        const std::string record = out.str();
        EXPECT_EQ(record.find("nan"), std::string::npos) << record;
        std::ostringstream expected;
        expected << "Psi: " << arc.psi << "\nRadius: " << arc.radius << "\n";
        EXPECT_NE(record.find(expected.str()), std::string::npos) << record;
    }
    solid->removePhysicalDefinition(&sand);
    side->removePhysicalDefinition(&sand);
}

} // namespace

namespace {

TEST(SlipLineArcTest, ArcAngleFromRotationAndShear) {
    const double pi = M_PI;
    const struct {
        double theta, shear, lower, upper, psi;
    } cases[] = {
        {0.0, 0.5, -pi, pi, 0.0},                  // no rotation: straight
        {0.1, 0.5, -pi, pi, 2 * std::atan(0.5)},   // tan(ψ/2) = θL / 2δ
        {-0.1, 0.5, -pi, pi, -2 * std::atan(0.5)}, //
        {1.0, 1e-6, -pi, pi, pi},                  // shear negligible: a half circle
        {1.0, 1e-6, -pi, 0.5, -pi},                // beyond the right-hand limit: the other side
        {1.0, -1e-6, -pi, pi, -pi},                //
        {1.0, -1e-6, -0.5, pi, pi},                // beyond the left-hand limit
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.theta << " " << row.shear);
        EXPECT_NEAR(in2d::SlipLine::arcAngle(row.theta, row.shear, 5.0, row.lower, row.upper), row.psi,
                    1e-12);
    }
}

} // namespace
