// The number of threads of the violation search never changes a solve: the same factor to the
// last bit, the same members and the same pass lines.

#include "PlaneModel.h"
#include "ult/Settings.h"

#include <gtest/gtest.h>

namespace {

/// What a whole solve shows of itself: its answer and size, and a line per pass without its
/// seconds.
struct Trace {
    planemodel::SolveResult result;
    QList<QStringList> passRows;
};

/// Solves at the Coarse density, or at about the nodes given.
Trace solveWithThreads(const planemodel::Footing& footing, int nodes, int threads) {
    planemodel::Session session;
    // A row per pass, with the pass's violation and what it added.
    ult::Settings::instance()->setDisplayIterationInformation(true);
    session.project->setSearchThreads(threads);
    // Small lists split too, so that a Coarse layout's search runs on every thread it is given.
    session.project->setCandidatesPerSearchThread(threads > 1 ? 200 : 1000000);
    planemodel::buildFooting(*session.project, footing);
    Trace trace;
    trace.result = nodes > 0 ? planemodel::solve(*session.project, nodes)
                             : planemodel::solve(*session.project, QStringLiteral("Coarse"));
    EXPECT_TRUE(trace.result.answered) << session.messenger.transcript();
    for (QStringList row : session.messenger.rows) {
        // The last cell of a pass row is its seconds.
        if (row.size() > 2)
            row.removeLast();
        trace.passRows << row;
    }
    return trace;
}

struct ThreadCase {
    const char* name;
    planemodel::Footing footing;
    int nodes; ///< 0: Coarse
};

planemodel::Footing heavySand() {
    planemodel::Footing footing;
    footing.cohesion = 0.0;
    footing.phiDegrees = 30.0;
    footing.unitWeight = 1.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    return footing;
}

class SearchThreads : public testing::TestWithParam<ThreadCase> {};

TEST_P(SearchThreads, GiveTheSameSolveAsOneThread) {
    const Trace one = solveWithThreads(GetParam().footing, GetParam().nodes, 1);
    ASSERT_TRUE(one.result.answered);
    ASSERT_GE(one.passRows.size(), 3) << "a solve of several passes";
    for (int threads : {2, 5}) {
        SCOPED_TRACE(threads);
        const Trace many = solveWithThreads(GetParam().footing, GetParam().nodes, threads);
        EXPECT_EQ(many.result.factor, one.result.factor);
        EXPECT_EQ(many.result.members, one.result.members);
        EXPECT_EQ(many.result.candidates, one.result.candidates);
        EXPECT_EQ(many.result.records, one.result.records);
        EXPECT_EQ(many.passRows, one.passRows);
    }
}

INSTANTIATE_TEST_SUITE_P(Footings, SearchThreads,
                         testing::Values(ThreadCase{"WeightlessClay", planemodel::Footing{}, 0},
                                         ThreadCase{"HeavySand", heavySand(), 120}),
                         [](const testing::TestParamInfo<ThreadCase>& info) { return info.param.name; });

} // namespace
