// A boundary's normal stress presses on the soil when positive, and its shear acts clockwise
// around the soil (to the right along the top of the ground), whichever way the boundary was
// drawn: the solve reads both in the boundary's frame turned towards its solid, as the arrows do.

#include "PlaneModel.h"
#include "kfx/shapes/StraightLine.h"

#include <gtest/gtest.h>

namespace {

constexpr int shearComponent = 0;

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

/// A crest footing at the edge of a slope that falls to the right: the top of the ground runs
/// from (0, 0) to (4, 0), the face down to (6, -2), then level to (10, -2), on soil down to -5.
/// The footing (2.5, 0) to (4, 0) presses on the soil with 50 kPa, which the adequacy factor
/// leaves alone, and carries a shear that it scales.
Strip solveCrestShear(bool clockwise, double shear) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* soil = builder.mohrCoulomb(QStringLiteral("Soil"), 5.0, 30.0, 18.0);
    planemodel::Outline outline{{0, -5}, {10, -5}, {10, -2}, {6, -2}, {4, 0}, {2.5, 0}, {0, 0}};
    if (clockwise)
        outline = {{0, -5}, {0, 0}, {2.5, 0}, {4, 0}, {6, -2}, {10, -2}, {10, -5}};
    builder.solid(outline, soil);
    builder.support(0, -5, 10, -5, eng::Zone::FixedSupport);
    builder.support(0, -5, 0, 0, eng::Zone::FixedSupport);
    builder.support(10, -5, 10, -2, eng::Zone::FixedSupport);
    Strip strip;
    in2d::Zone* footing = builder.boundary(2.5, 0, 4, 0);
    const auto* line = footing ? dynamic_cast<const kfx::StraightLine*>(footing->firstShape()) : nullptr;
    if (!line || !line->firstPoint() || !line->lastPoint()) {
        ADD_FAILURE() << "no footing boundary";
        return strip;
    }
    strip.drawnLeftToRight = line->firstPoint()->x() < line->lastPoint()->x();
    footing->setLoadComponent(false, planemodel::Builder::permanentLoad, planemodel::Builder::normalComponent,
                              50.0);
    footing->setLoadComponent(true, planemodel::Builder::variableLoad, shearComponent, shear);
    footing->setLoadingDirection(eng::Zone::Unfavourable);
    const planemodel::SolveResult r = planemodel::solve(project, QStringLiteral("Coarse"));
    EXPECT_TRUE(r.answered) << session.messenger.transcript();
    strip.factor = r.factor;
    return strip;
}

TEST(BoundaryLoadSense, APositiveShearActsToTheRightAlongTheTopOfTheGroundWhicheverWayItWasDrawn) {
    // Pushed towards the slope, the crest slides down its face; pushed into the hill, the soil
    // behind resists passively and takes a larger shear.
    const Strip rightRightToLeft = solveCrestShear(false, 10.0);
    const Strip rightLeftToRight = solveCrestShear(true, 10.0);
    const Strip leftRightToLeft = solveCrestShear(false, -10.0);
    const Strip leftLeftToRight = solveCrestShear(true, -10.0);
    ASSERT_FALSE(rightRightToLeft.drawnLeftToRight);
    ASSERT_TRUE(rightLeftToRight.drawnLeftToRight);

    EXPECT_NEAR(rightLeftToRight.factor, rightRightToLeft.factor, 1e-6 * rightRightToLeft.factor);
    EXPECT_NEAR(leftLeftToRight.factor, leftRightToLeft.factor, 1e-6 * leftRightToLeft.factor);
    EXPECT_LT(rightRightToLeft.factor, 0.8 * leftRightToLeft.factor)
        << "towards the slope " << rightRightToLeft.factor << ", into the hill " << leftRightToLeft.factor;
}

} // namespace
