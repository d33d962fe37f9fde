// Solves of different projects in one process: each solve owns what it builds, so that nothing one
// solve leaves behind changes the answer of the next.

#include "PlaneModel.h"

#include <gtest/gtest.h>

namespace {

/// The footings of the sequence: undrained on weightless clay, and drained on a frictional soil
/// with weight, whose searches and programs differ in every respect.
planemodel::Footing clayFooting() { return planemodel::Footing{}; }

planemodel::Footing sandFooting() {
    planemodel::Footing footing;
    footing.phiDegrees = 25.0;
    footing.unitWeight = 18.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    return footing;
}

/// Builds the footing in a new project of the session's application (the one before goes) and
/// solves it at a small layout.
double solveInNewProject(planemodel::Session& session, const planemodel::Footing& footing) {
    auto* project = new in2d::Project();
    session.app->setProject(project);
    session.project = project;
    planemodel::buildFooting(*project, footing);
    const planemodel::SolveResult r = planemodel::solve(*project, 60);
    EXPECT_TRUE(r.answered) << session.messenger.transcript();
    EXPECT_EQ(r.status, mpl::Optimal);
    EXPECT_NE(project->solveRun(), nullptr) << "the project keeps the run of its last solve";
    return r.factor;
}

// Two different projects solved alternately in one process, with nothing reset between them,
// each give the factor they give alone.
TEST(SolveRuns, ProjectsSolvedOneAfterTheOtherGiveTheirOwnFactors) {
    double clayAlone = 0.0;
    double sandAlone = 0.0;
    {
        planemodel::Session session;
        clayAlone = solveInNewProject(session, clayFooting());
    }
    {
        planemodel::Session session;
        sandAlone = solveInNewProject(session, sandFooting());
    }
    ASSERT_GT(std::fabs(sandAlone - clayAlone), 1e-3 * clayAlone) << "two different answers";

    planemodel::Session session;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NEAR(solveInNewProject(session, clayFooting()), clayAlone, 1e-6 * clayAlone);
        EXPECT_NEAR(solveInNewProject(session, sandFooting()), sandAlone, 1e-6 * sandAlone);
    }
}

} // namespace
