// A slope with a water table at its toe, built through the model classes, saved, opened and
// solved for its factor on strength, against the same slope dry with the buoyant unit weight
// below the toe. Hydrostatic pore pressure and buoyant weight do the same work on every
// mechanism, so for one node layout (one scale factor of the nodal spacing) the two factors
// agree, whether the slope is drawn as two solids split at the toe or as one solid that the solve
// splits at the water table.

#include "SavedModel.h"
#include "in2d/WaterPressureTable.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <gtest/gtest.h>

namespace {

enum class Drawing { DryBuoyant, WetTwoSolids, WetOneSolid };

const char* nameOf(Drawing d) {
    switch (d) {
    case Drawing::DryBuoyant:
        return "dry, buoyant below the toe";
    case Drawing::WetTwoSolids:
        return "wet, two solids";
    case Drawing::WetOneSolid:
        return "wet, one solid";
    }
    return "";
}

/// A Mohr-Coulomb soil with c′ 12 kPa and φ′ 15°, drained, of the unit weights given.
in2d::PhysicalDefinition* slopeSoil(planemodel::Builder& builder, const QString& name, double dry,
                                    double saturated) {
    in2d::PhysicalDefinition* entry =
        builder.mohrCoulomb(name, 12.0, 15.0, dry, in2d::MaterialMohrCoulomb::AlwaysDrained);
    entry->material()->setSaturatedUnitWeight(saturated);
    return entry;
}

/// A 2:1 slope 10 m high on a 10 m deep foundation: toe at x 10, crest at x 30, the model from x
/// 0 to 50, fixed at its base and sides. Wet, the water table is level with the toe and the soil
/// weighs 18 dry and 20 saturated; dry, the foundation weighs 20 − 9.81. Factor on strength with
/// the weight as the adequacy load.
void buildSlope(in2d::Project& project, Drawing drawing) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    const bool wet = drawing != Drawing::DryBuoyant;
    if (drawing == Drawing::WetOneSolid) {
        in2d::PhysicalDefinition* ground = slopeSoil(builder, "Soil", 18.0, 20.0);
        builder.solid({{0, -10}, {50, -10}, {50, 10}, {30, 10}, {10, 0}, {0, 0}}, ground);
        builder.support(50, -10, 50, 10, eng::Zone::FixedSupport);
    } else {
        in2d::PhysicalDefinition* upper = slopeSoil(builder, "Soil", 18.0, wet ? 20.0 : 18.0);
        in2d::PhysicalDefinition* lower =
            wet ? upper : slopeSoil(builder, "Buoyant", 20.0 - 9.81, 20.0 - 9.81);
        builder.solid({{0, -10}, {50, -10}, {50, 0}, {10, 0}, {0, 0}}, lower);
        builder.solid({{10, 0}, {50, 0}, {50, 10}, {30, 10}}, upper);
        builder.support(50, -10, 50, 0, eng::Zone::FixedSupport);
        builder.support(50, 0, 50, 10, eng::Zone::FixedSupport);
    }
    builder.support(0, -10, 50, -10, eng::Zone::FixedSupport);
    builder.support(0, -10, 0, 0, eng::Zone::FixedSupport);
    if (wet) {
        auto* table = new in2d::WaterPressureTable();
        table->setCoordinates({{-5, 0}, {55, 0}});
        project.setWaterTable(table);
    }
    project.setWaterTableActive(wet);
    project.setSolveType(1);
    const bool automatic = true;
    project.setUseSystemAdequacyForFOS(&automatic);
    const double target = 1.0;
    project.setTargetLoadFactor(&target);
}

const QString disconnected =
    QStringLiteral("One or more disconnected solids identified - unexpected results may be encountered.");

TEST(SlopeWater, AWaterTableAtTheToeGivesTheFactorOfTheBuoyantSlope) {
    vireo::registerProductClasses();
    for (const int nodes : {50, 100}) {
        planemodel::SolveResult dry;
        double scale = 1.0;
        for (const Drawing drawing : {Drawing::DryBuoyant, Drawing::WetTwoSolids, Drawing::WetOneSolid}) {
            SCOPED_TRACE(std::string(nameOf(drawing)) + ", " + std::to_string(nodes) + " nodes");
            planemodel::Session session(new vireo::Project());
            buildSlope(*session.project, drawing);
            ASSERT_TRUE(planemodel::saveAndReopen(session));
            ASSERT_EQ(session.project->isWaterTableActive(), drawing != Drawing::DryBuoyant);

            // The dry slope sets the scale factor for the target; the wet drawings take that one.
            if (drawing == Drawing::DryBuoyant)
                session.project->setTargetNumberOfNodes(nodes);
            else
                session.project->setScaleFactor(scale);
            const planemodel::SolveResult r = planemodel::solve(*session.project);
            ASSERT_TRUE(r.answered) << session.messenger.transcript();
            EXPECT_FALSE(session.messenger.boxes.contains(disconnected)) << session.messenger.transcript();
            if (drawing == Drawing::DryBuoyant) {
                dry = r;
                scale = session.project->globalMultiplier();
                // About 1.25 to 1.36 over these densities: well above 1, well below 2.
                EXPECT_GT(r.factor, 1.1);
                EXPECT_LT(r.factor, 1.5);
                continue;
            }
            EXPECT_EQ(r.nodes, dry.nodes) << "the same node layout";
            EXPECT_NEAR(r.factor, dry.factor, 0.005 * dry.factor);
        }
    }
}

} // namespace
