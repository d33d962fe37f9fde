// The plane zone's pore-water-pressure field: what its slip-lines, nodes and boundaries read of
// it, and the saturated weight its water regime asks for.

#include "PlaneFixture.h"
#include "in2d/Node.h"
#include "in2d/PoreWaterPressureAquiclude.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterRegistration.h"
#include "kfxcore/Exception.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/InterfaceAttrib.h"

#include <cmath>
#include <map>

namespace {

class ZoneWaterTest : public planetest::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        in2d::registerWaterClasses();
    }
    /// A node at (x, y) belonging to the zone.
    std::unique_ptr<in2d::Node> node(in2d::Zone* zone, double x, double y) {
        auto made = std::make_unique<in2d::Node>(static_cast<ult::CalculationPoint*>(nullptr));
        made->setX(x);
        made->setY(y);
        made->setHomeZone(zone);
        return made;
    }
    static std::unique_ptr<in2d::PoreWaterPressure> table(std::vector<geometry::Point> points) {
        return std::make_unique<in2d::PoreWaterPressureLinear>(points, 9.81);
    }
};

TEST_F(ZoneWaterTest, TheFieldGivesTheSlipLineResultantAndTheNodeIntegrals) {
    in2d::Zone* solid = rectangle(0, 0, 10, 5);
    auto a = node(solid, 0, 0);
    auto b = node(solid, 10, 0);
    double force = 1.0, moment = 1.0;
    EXPECT_FALSE(solid->poreWaterResultant(*a, *b, force, moment)) << "no field, no water";
    EXPECT_EQ(force, 0.0);
    EXPECT_EQ(moment, 0.0);

    // Table (0,10)-(10,0) over the segment (0,0)-(10,0): F = 9.81 × 50 = 490.5 and about the
    // midpoint M = 9.81 × ∫(x − 5)(10 − x)dx = −817.5; reversed, the same force and −M.
    solid->setPoreWaterPressure(table({{0, 10, 0}, {10, 0, 0}}));
    ASSERT_TRUE(solid->poreWaterResultant(*a, *b, force, moment));
    EXPECT_NEAR(force, 490.5, 1e-9);
    EXPECT_NEAR(moment, -817.5, 1e-9);
    ASSERT_TRUE(solid->poreWaterResultant(*b, *a, force, moment));
    EXPECT_NEAR(force, 490.5, 1e-9);
    EXPECT_NEAR(moment, 817.5, 1e-9);

    // The level integrals at x = 4: ∫(10 − t)dt = 32 and ∫t(10 − t)dt = 80 − 64/3; the fill's
    // hook stores them on the node.
    auto c = node(solid, 4, 1);
    solid->setNodeWaterLevel(c.get());
    EXPECT_NEAR(c->waterTableArea(), 32.0, 1e-12);
    EXPECT_NEAR(c->waterTableMoment(), 80.0 - 64.0 / 3.0, 1e-12);
    EXPECT_EQ(c->zonePorePressureObject(), solid->poreWaterPressure());

    solid->setPoreWaterPressure(nullptr);
    solid->setNodeWaterLevel(c.get());
    EXPECT_EQ(c->waterTableArea(), 0.0);
    EXPECT_EQ(c->zonePorePressureObject(), nullptr);
}

TEST_F(ZoneWaterTest, PorePressureAlongABoundary) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::Zone* base = boundary(0, 0, 4, 0);
    in2d::Zone* side = boundary(0, 0, 0, 2);
    ASSERT_TRUE(base && side);
    EXPECT_EQ(base->porePressure(2.0), 0.0) << "without a field: none";
    for (in2d::Zone* zone : {base, side})
        zone->setPoreWaterPressure(table({{-1, 10, 0}, {5, 10, 0}}));
    const struct {
        in2d::Zone* zone;
        double x;
        double pressure; // NaN: refused with the code
        int code;
    } cases[] = {
        {base, 2.0, 9.81 * 10, 0}, {base, 4.0, 9.81 * 10, 0}, {base, 4.5, NAN, 7010},
        {base, -0.5, NAN, 7010},   {side, 0.0, 9.81 * 9, 0}, // a vertical line: its mid height
        {side, 0.5, NAN, 7010},    {solid, 2.0, NAN, 7008},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        if (std::isnan(c.pressure)) {
            try {
                c.zone->porePressure(c.x);
                ADD_FAILURE() << "not refused";
            } catch (const kfx::Exception& e) {
                EXPECT_EQ(e.code(), c.code);
            }
        } else {
            EXPECT_NEAR(c.zone->porePressure(c.x), c.pressure, 1e-9);
        }
    }
}

// A uniform field gives length × pressure along a slip-line and no moment. Pressure 0 is a dry
// zone's field: it still counts as a field, and gives nothing without the integral being worked
// out; any other pressure, suction included, must be worked out.
TEST_F(ZoneWaterTest, AUniformFieldGivesLengthTimesPressureAndOnlyPressureZeroVanishes) {
    in2d::Zone* solid = rectangle(0, 0, 10, 5);
    auto a = node(solid, 1, 1);
    auto b = node(solid, 7, 9); // 10 m from a
    const struct {
        double pressure;
        bool vanishes;
        double force;
    } cases[] = {{0.0, true, 0.0}, {12.0, false, 120.0}, {-5.0, false, -50.0}, {1e-300, false, 1e-299}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressure);
        solid->setPoreWaterPressure(std::make_unique<in2d::PoreWaterPressureConstantPressure>(c.pressure));
        EXPECT_EQ(solid->poreWaterPressure()->vanishes(), c.vanishes);
        double force = 1.0, moment = 1.0;
        ASSERT_TRUE(solid->poreWaterResultant(*a, *b, force, moment));
        EXPECT_DOUBLE_EQ(force, c.force);
        EXPECT_EQ(moment, 0.0);
    }
    // The kinds that vary over the zone are never taken as vanishing, even where they are 0.
    solid->setPoreWaterPressure(table({{0, 0, 0}, {10, 0, 0}}));
    EXPECT_FALSE(solid->poreWaterPressure()->vanishes());
}

TEST_F(ZoneWaterTest, AnAquicludeBorrowsTheFieldOfItsNodesBoundary) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::Zone* base = boundary(0, 0, 4, 0);
    base->setPoreWaterPressure(std::make_unique<in2d::PoreWaterPressureConstantPressure>(12.0));
    solid->setPoreWaterPressure(std::make_unique<in2d::PoreWaterPressureAquiclude>());
    auto onBase = node(base, 1, 0);
    auto inSolid = node(solid, 1, 0);
    inSolid->onedparent(onBase.get());
    EXPECT_EQ(solid->poreWaterPressure()->porePressureAtNode(inSolid.get()), 12.0);
    auto alone = node(solid, 2, 1);
    EXPECT_EQ(solid->poreWaterPressure()->porePressureAtNode(alone.get()), 0.0);
}

// After the fill a solid compares its pore pressure at each node that has a boundary parent with
// the pressure that the boundary's field gives at the parent node. A boundary that disagrees is
// named once however many of its nodes disagree; one without a field, a node without a parent and
// an aquiclude solid are left out.
TEST_F(ZoneWaterTest, NodePressuresThatDifferFromTheBoundarysAreNamedOnce) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::Zone* base = boundary(0, 0, 4, 0);
    in2d::Zone* side = boundary(0, 0, 0, 2);
    in2d::Zone* top = boundary(0, 2, 4, 2);
    ASSERT_TRUE(base && side && top);
    std::vector<std::unique_ptr<in2d::Node>> parents;
    const auto nodeOn = [&](in2d::Zone* parentZone, double x, double y) {
        parents.push_back(node(parentZone, x, y));
        auto copy = node(parentZone, x, y);
        copy->onedparent(parents.back().get());
        solid->adoptNodeCopy(std::move(copy));
    };
    nodeOn(base, 1, 0);
    nodeOn(base, 3, 0);
    nodeOn(side, 0, 0.5);
    nodeOn(side, 0, 1.5);
    nodeOn(top, 2, 2);
    solid->adoptNodeCopy(node(solid, 2, 1)); // inside: no parent

    const auto water = [](double pressure) -> std::unique_ptr<in2d::PoreWaterPressure> {
        return std::make_unique<in2d::PoreWaterPressureConstantPressure>(pressure);
    };
    const struct {
        const char* name;
        double solid, base, side; // NaN: no field
        bool aquiclude;
        QString expected;
    } cases[] = {
        {"all agree", 10, 10, 10, false, QString()},
        {"the side differs", 10, 10, 12, false, side->link()},
        {"both boundaries differ", 10, 12, 12, false, base->link() + QStringLiteral(", ") + side->link()},
        {"a boundary without a field is skipped", 10, NAN, 12, false, side->link()},
        {"an aquiclude solid is not checked", 10, 12, 12, true, QString()},
        {"a solid without a field is not checked", NAN, 12, 12, false, QString()},
    };
    auto sealed = std::make_unique<in2d::WaterObjectAquiclude>();
    sealed->setName("Sealed");
    auto* aquiclude = new in2d::WaterPhysicalDefinition(std::move(sealed));
    project->addDefaultPhysicalDefinition(aquiclude);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        solid->setPoreWaterPressure(std::isnan(c.solid) ? nullptr : water(c.solid));
        base->setPoreWaterPressure(std::isnan(c.base) ? nullptr : water(c.base));
        side->setPoreWaterPressure(std::isnan(c.side) ? nullptr : water(c.side));
        top->setPoreWaterPressure(water(10));
        solid->clearPhysicalDefinitions(aquiclude);
        if (c.aquiclude)
            solid->addPhysicalDefinition(aquiclude);
        EXPECT_EQ(solid->checkWaterPressuresAtNodes(), c.expected);
        EXPECT_EQ(solid->nodeWaterPressureMismatches(), c.expected);
        EXPECT_EQ(base->checkWaterPressuresAtNodes(), QString()) << "boundaries are not checked";
    }
}

// A solid with one material and a water regime said "2 materials assigned..." and listed the
// regime among its materials: the "Material" list counts and lists the materials only, the
// "Water Regime" list the regime.
TEST_F(ZoneWaterTest, TheMaterialListCountsMaterialsAndNotTheWaterRegime) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::PhysicalDefinition* clay = soil("Clay", 18.0);
    solid->addPhysicalDefinition(clay);
    auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
    regime->setName("Wet");
    auto* wet = new in2d::WaterPhysicalDefinition(std::move(regime));
    project->addDefaultPhysicalDefinition(wet);
    solid->addPhysicalDefinition(wet);
    ASSERT_EQ(solid->numberOfPhysicalDefinitions(), 2) << "the zone's list holds both";

    EXPECT_EQ(solid->materialsText().toQString(), "1 material assigned...");
    EXPECT_EQ(solid->waterRegimesText(), "1 water regime assigned...");
    kfx::PEAttributes rows;
    solid->peAttributesFor(rows);
    std::map<QString, QStringList> listed;
    for (kfx::PEAttrib* row : rows) {
        const QString name = row->displayName().toQString();
        if (name != QLatin1String("Material") && name != QLatin1String("Water Regime"))
            continue;
        EXPECT_EQ(row->value(solid).toDisplayString().toQString(), name == QLatin1String("Material")
                                                                       ? "1 material assigned..."
                                                                       : "1 water regime assigned...");
        kfx::PEAttributes items;
        row->updateSubAttributes(items, solid);
        for (kfx::PEAttrib* item : items)
            listed[name] << item->displayName().toQString();
    }
    EXPECT_EQ(listed["Material"], QStringList{"Clay"});
    EXPECT_EQ(listed["Water Regime"], QStringList{"Wet"});
}

TEST_F(ZoneWaterTest, TheRegimeDecidesTheSaturatedWeightWhenWaterIsOn) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::PhysicalDefinition* clay = soil("Clay", 18.0);
    clay->material()->setSaturatedUnitWeight(21.0);
    solid->addPhysicalDefinition(clay);
    const auto regime = [&](std::unique_ptr<in2d::WaterObject> object) {
        object->setName("Regime");
        auto* entry = new in2d::WaterPhysicalDefinition(std::move(object));
        project->addDefaultPhysicalDefinition(entry);
        return entry;
    };
    in2d::WaterPhysicalDefinition* pressure = regime(std::make_unique<in2d::WaterObjectConstantPressure>());
    in2d::WaterPhysicalDefinition* dry = regime(std::make_unique<in2d::WaterObject>());

    const struct {
        const char* name;
        bool active;
        in2d::WaterPhysicalDefinition* regime;
        bool below;
        double unitWeight;
    } cases[] = {
        {"constant pressure", true, pressure, false, 21.0},
        {"a dry regime over the below-table flag", true, dry, true, 18.0},
        {"no regime, below the table", true, nullptr, true, 21.0},
        {"no regime, above the table", true, nullptr, false, 18.0},
        {"water off", false, pressure, true, 18.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        solid->clearPhysicalDefinitions(pressure);
        if (c.regime)
            solid->addPhysicalDefinition(c.regime);
        solid->setBelowWaterTable(c.below);
        solid->computeUnitWeights(c.active);
        EXPECT_DOUBLE_EQ(solid->unitWeight(), c.unitWeight);
        EXPECT_DOUBLE_EQ(solid->saturatedUnitWeight(), 21.0);
        EXPECT_EQ(solid->firstWaterPhysicalDefinition(), c.regime);
    }
}

} // namespace
