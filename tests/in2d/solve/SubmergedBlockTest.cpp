// A block sliding on a frictional interface under a water table: it slides at the friction of its
// buoyant weight, (γsat − γw)·A·tan φ, wherever the water line lies above it, since the water's
// weight on its top and the pressure below it balance. Above the water line it slides at its
// full weight.

#include "PlaneModel.h"
#include "in2d/WaterPressureTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SubmergedBlock, SlidesAtTheFrictionOfItsBuoyantWeight) {
    constexpr double gammaW = 9.81;
    constexpr double saturated = 20.0;
    const double tan30 = std::tan(M_PI / 6);
    const struct {
        const char* name;
        double level;
        double weight; // the unit weight the friction takes
    } cases[] = {
        {"water level with the block's top", 1.0, saturated - gammaW},
        {"water a metre above the block", 2.0, saturated - gammaW},
        {"water below the model", -9.0, saturated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        planemodel::firstScenario(project);
        planemodel::Builder builder(project);
        // A strong block 4 by 1 on a strong weightless base held below and at its ends; the
        // interface between them has φ 30° and no cohesion; the block's left face is pushed.
        in2d::PhysicalDefinition* block = builder.mohrCoulomb(QStringLiteral("Block"), 1000.0, 0.0, saturated,
                                                              in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::PhysicalDefinition* base = builder.mohrCoulomb(QStringLiteral("Base"), 1000.0, 0.0, 0.0,
                                                             in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::PhysicalDefinition* interface = builder.mohrCoulomb(QStringLiteral("Interface"), 0.0, 30.0, 0.0,
                                                                  in2d::MaterialMohrCoulomb::AlwaysDrained);
        ASSERT_TRUE(builder.solid({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, block));
        ASSERT_TRUE(builder.solid({{0, -1}, {4, -1}, {4, 0}, {0, 0}}, base));
        ASSERT_TRUE(builder.support(0, -1, 4, -1, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.support(0, -1, 0, 0, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.support(4, -1, 4, 0, eng::Zone::FixedSupport));
        builder.boundary(0, 0, 4, 0)->addPhysicalDefinition(interface);
        ASSERT_TRUE(builder.pressure(0, 0, 0, 1, 1.0, true));
        auto* table = new in2d::WaterPressureTable();
        table->setCoordinates({{-1, c.level}, {5, c.level}});
        project.setWaterTable(table);
        project.setWaterTableActive(true);

        const planemodel::SolveResult r = planemodel::solve(project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double expected = c.weight * 4.0 * tan30;
        EXPECT_GE(r.factor, expected * (1 - 1e-6));
        EXPECT_NEAR(r.factor, expected, 1e-4 * expected);
    }
}

} // namespace
