// A boundary's normal stress presses on the soil when positive, whichever way the boundary was
// drawn: the solve reads it in the boundary's frame turned towards its solid, as the arrows do.

#include "PlaneModel.h"
#include "kfx/shapes/StraightLine.h"

#include <gtest/gtest.h>

namespace {

/// A strip of half width 1 on a frictional soil with weight (c' 1 kPa, phi' 30 degrees, 18 kN/m3),
/// as a half model, its load scaled by the adequacy factor. Drawn anticlockwise, the top runs from
/// right to left; clockwise, from left to right.
struct Strip {
    double factor = 0.0;
    bool drawnLeftToRight = false;
};

Strip solveStrip(bool clockwise, double normal) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* soil = builder.mohrCoulomb(QStringLiteral("Soil"), 1.0, 30.0, 18.0);
    planemodel::Outline outline{{0, -2}, {4, -2}, {4, 0}, {1, 0}, {0, 0}};
    if (clockwise)
        outline = {{0, 0}, {1, 0}, {4, 0}, {4, -2}, {0, -2}};
    builder.solid(outline, soil);
    builder.support(0, -2, 0, 0, eng::Zone::SymmetrySupport);
    builder.support(0, -2, 4, -2, eng::Zone::FixedSupport);
    builder.support(4, -2, 4, 0, eng::Zone::FixedSupport);
    Strip strip;
    in2d::Zone* top = builder.boundary(0, 0, 1, 0);
    const auto* line = top ? dynamic_cast<const kfx::StraightLine*>(top->firstShape()) : nullptr;
    if (!line || !line->firstPoint() || !line->lastPoint()) {
        ADD_FAILURE() << "no strip boundary";
        return strip;
    }
    strip.drawnLeftToRight = line->firstPoint()->x() < line->lastPoint()->x();
    top->setLoadComponent(true, planemodel::Builder::variableLoad, planemodel::Builder::normalComponent,
                          normal);
    top->setLoadingDirection(eng::Zone::Unfavourable);
    const planemodel::SolveResult r = planemodel::solve(project, QStringLiteral("Coarse"));
    EXPECT_TRUE(r.answered) << session.messenger.transcript();
    strip.factor = r.factor;
    return strip;
}

TEST(BoundaryLoadSense, ANormalStressActsTheSameOnABoundaryDrawnEitherWay) {
    // A downward surcharge (positive: pressing on the soil) is carried by the soil's bearing; the
    // same stress pulling the strip off the soil finds only the little cohesion there is.
    const Strip pressingRightToLeft = solveStrip(false, 10.0);
    const Strip pressingLeftToRight = solveStrip(true, 10.0);
    const Strip pullingRightToLeft = solveStrip(false, -10.0);
    const Strip pullingLeftToRight = solveStrip(true, -10.0);
    ASSERT_FALSE(pressingRightToLeft.drawnLeftToRight);
    ASSERT_TRUE(pressingLeftToRight.drawnLeftToRight);

    EXPECT_NEAR(pressingLeftToRight.factor, pressingRightToLeft.factor, 1e-6 * pressingRightToLeft.factor);
    EXPECT_NEAR(pullingLeftToRight.factor, pullingRightToLeft.factor, 1e-6 * pullingRightToLeft.factor);
    EXPECT_GT(pressingRightToLeft.factor, 5.0) << "a bearing failure under the surcharge";
    EXPECT_LT(pullingRightToLeft.factor, 1.0) << "pulled off the soil";
}

} // namespace
