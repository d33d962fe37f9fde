// A footing (half width 1 on a 4 by 2 box of soil, c = 1, weightless) on soil whose angle of
// shearing resistance nears 90 degrees: every slip-line must open at nearly right angles to
// itself, and in the closed box no mechanism is left, so the answer is "locked". The first pass
// of such a layout was an infeasible program, and at 80 or 89 degrees its proof took the simplex
// three to four minutes at Coarse (six times: the pass and its five rescaled repeats); the flow
// rule written with tan phi also put terms of 57,000 beside terms of 1 at 89.999 degrees. Below
// the lock the factors are those the program gave before the change, to seven digits.
// Only such steep angles get the column and the watch that end their solves early.

#include "PlaneModel.h"
#include "ult/Matrix.h"

#include <gtest/gtest.h>

TEST(SteepFriction, NearNinetyDegreesTheFootingIsLockedAtItsFirstPassAndBelowItKeepsItsFactor) {
    struct Case {
        double phi;
        double unitWeight;
        double factor; ///< 0: locked
    };
    const Case cases[] = {
        {30.0, 0.0, 31.77310271},
        {60.0, 1.0, 20205.64586},
        {89.0, 0.0, 0.0},
        {89.999, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phi " << c.phi << ", unit weight " << c.unitWeight);
        planemodel::Session session;
        planemodel::Footing footing;
        footing.phiDegrees = c.phi;
        footing.unitWeight = c.unitWeight;
        planemodel::buildFooting(*session.project, footing);
        const planemodel::SolveResult r = planemodel::solve(*session.project, QStringLiteral("Coarse"));
        // Only a steep angle (above 60 degrees) may leave no mechanism: its solve alone gets the
        // "no mechanism" column and the watch on a barrier that stands still. An ordinary layout
        // keeps the program it solves fastest.
        const bool steep = c.phi > 60.0;
        EXPECT_EQ(session.project->mayHoldNoMechanism(), steep);
        if (ult::Matrix* program = session.project->matrix()) {
            EXPECT_EQ(program->hasNoMechanismColumn(), steep);
            EXPECT_EQ(program->barrierStallWatch(), steep);
        }
        if (c.factor > 0.0) {
            ASSERT_TRUE(r.answered) << session.messenger.transcript();
            EXPECT_EQ(r.status, mpl::Optimal);
            EXPECT_NEAR(r.factor, c.factor, 1e-7 * c.factor);
            continue;
        }
        EXPECT_FALSE(r.answered);
        EXPECT_EQ(r.status, mpl::Infeasible) << session.messenger.transcript();
        // The first pass alone: its optimum on the "no mechanism" column (no infeasible program to
        // prove) is a checked answer, which a rescaled repeat would only find again; no member is
        // ever added.
        EXPECT_EQ(r.records, 1);
        ult::Matrix* program = session.project->matrix();
        ASSERT_NE(program, nullptr);
        ASSERT_EQ(program->problems().size(), 1u);
        EXPECT_TRUE(program->restsOnNoMechanism(program->problems().front()));
        EXPECT_TRUE(session.project->solver().failureReason().contains(QLatin1String("locked")))
            << session.project->solver().failureReason().toStdString();
    }
}
