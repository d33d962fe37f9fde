// A rigid block pushed along a frictional base: it slides when the push reaches (W − uL)·tan φ + cL,
// W the block's weight, L its length on the base and u the pore pressure along it. The water
// lowers the normal force the friction acts on, so water must lower the answer, never raise it.

#include "PlaneModel.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"

#include <gtest/gtest.h>

namespace {

class SlidingOnWater : public ::testing::Test {
protected:
    void SetUp() override { session = std::make_unique<planemodel::Session>(); }
    void TearDown() override { session.reset(); }
    in2d::Project& project() { return *session->project; }

    /// A block of length 4 and height 1 (γ 20 dry and saturated, strong) on a strong weightless
    /// base fixed below and at its ends; the boundary between them has the interface's c and φ.
    /// The block's left face is pushed by a unit pressure the adequacy factor scales; its top and
    /// right face are free. With water, block and base carry a constant pore pressure u, which
    /// the boundary between them takes from them.
    void build(double c, double phiDegrees, double u) {
        planemodel::Builder builder(project());
        in2d::PhysicalDefinition* block = builder.mohrCoulomb(
            QStringLiteral("Block"), 1000.0, 0.0, unitWeight, in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::PhysicalDefinition* base = builder.mohrCoulomb(QStringLiteral("Base"), 1000.0, 0.0, 0.0,
                                                             in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::PhysicalDefinition* interface = builder.mohrCoulomb(
            QStringLiteral("Interface"), c, phiDegrees, 0.0, in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::Zone* top = builder.solid({{0, 0}, {length, 0}, {length, height}, {0, height}}, block);
        in2d::Zone* bottom = builder.solid({{0, -1}, {length, -1}, {length, 0}, {0, 0}}, base);
        ASSERT_TRUE(top && bottom);
        auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
        regime->setConstantPressure(u);
        regime->setName(QStringLiteral("Pore pressure"));
        auto* water = new in2d::WaterPhysicalDefinition(std::move(regime));
        project().addDefaultPhysicalDefinition(water);
        top->addPhysicalDefinition(water);
        bottom->addPhysicalDefinition(water);
        ASSERT_TRUE(builder.support(0, -1, length, -1, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.support(0, -1, 0, 0, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.support(length, -1, length, 0, eng::Zone::FixedSupport));
        in2d::Zone* between = builder.boundary(0, 0, length, 0);
        ASSERT_NE(between, nullptr);
        between->addPhysicalDefinition(interface);
        ASSERT_TRUE(builder.pressure(0, 0, 0, height, 1.0, true));
    }

    static constexpr double length = 4.0;
    static constexpr double height = 1.0;
    static constexpr double unitWeight = 20.0;
    std::unique_ptr<planemodel::Session> session;
};

// Waits for the interface material of a boundary between two solids to take part in the solve:
// today the block's own strength governs (factors of about 750 to 1000 for these rows).
TEST_F(SlidingOnWater, DISABLED_ThePorePressureLowersTheFrictionalResistance) {
    const double weight = unitWeight * length * height;
    const struct {
        const char* name;
        double c, phi, u;
        bool water;
    } cases[] = {
        {"frictional, dry", 2.0, 30.0, 5.0, false},
        {"frictional, pore pressure 5", 2.0, 30.0, 5.0, true},
        {"frictional, pore pressure 12", 0.5, 25.0, 12.0, true},
        {"cohesive only: water changes nothing", 6.0, 0.0, 5.0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        build(row.c, row.phi, row.u);
        project().setWaterTableActive(row.water);
        const double u = row.water ? row.u : 0.0;
        const double expected = (weight - u * length) * std::tan(row.phi * M_PI / 180) + row.c * length;
        const planemodel::SolveResult r = planemodel::solve(project(), QStringLiteral("Coarse"));
        ASSERT_TRUE(r.answered) << session->messenger.transcript();
        EXPECT_NEAR(r.factor, expected, 1e-3 * expected) << session->messenger.transcript();
    }
}

} // namespace
