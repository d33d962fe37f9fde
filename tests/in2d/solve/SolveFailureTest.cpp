// A solve without an answer says why, in plain words: the log carries a "Reason: " line after the
// summary (in execute mode the log is the console, and the report copies the log), and the solver
// keeps the reason for the report's result section.

#include "SlopeModels.h"
#include "ult/FOSFinder.h"

#include <gtest/gtest.h>

TEST(SolveFailure, TheLogAndTheSolverGiveAPlainReason) {
    struct Case {
        const char* name;
        bool strength;
        int passLimit;
        const char* reason;
    };
    const Case cases[] = {
        {"pass limit, factor on load", false, 2, "reached its limit of 2 passes"},
        {"pass limit, factor on strength", true, 2, "reached its limit of 2 passes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        ASSERT_TRUE(slopemodels::build(*session.project, slopemodels::VerticalCut{}));
        if (c.strength)
            session.project->setSolveType(ult::Project::FactorStrengths);
        in2d::Project* project = session.project;
        ult::Settings::instance()->setMaxIterations(c.passLimit);
        const planemodel::SolveResult r = planemodel::solve(*project, 250);
        EXPECT_FALSE(r.answered);
        const QString reason = project->solver().failureReason();
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QLatin1Char('<'))) << "no markup: " << reason.toStdString();
        const QStringList reasonLines = session.messenger.lines.filter(QStringLiteral("Reason: "));
        ASSERT_EQ(reasonLines.size(), 1) << session.messenger.transcript();
        EXPECT_TRUE(reasonLines[0].contains(reason));
    }
}

// Every status a load case can end on has its own plain sentence; an answered one has none.
TEST(SolveFailure, EachFailedStatusHasItsOwnSentence) {
    planemodel::Session session;
    ult::Solver* solver = &session.project->solver();
    struct Case {
        int status;
        int search;
        bool strength;
        bool stop;
        const char* words;
    };
    const Case cases[] = {
        {mpl::Infeasible, 0, false, false, "locked"},
        {mpl::Unbounded, 0, false, false, "unstable"},
        {mpl::SlowProgress, 0, false, false, "too little progress"},
        {mpl::NoSolutionInfo, 0, false, false, "memory"},
        {mpl::Stopped, 0, false, true, "was stopped"},
        {mpl::Stopped, 0, true, false, "limit of"},
        {mpl::Optimal, FOSFinder::LockedAtAnyFactor, true, false, "locked"},
        {mpl::Optimal, FOSFinder::UnstableAtAnyFactor, true, false, "unstable"},
        {mpl::Optimal, FOSFinder::NotConverged, true, false, "did not converge"},
        {mpl::Optimal, FOSFinder::RepeatedlyUndetermined, true, false, "repeatedly"},
    };
    for (const Case& c : cases) {
        const QString text = solver->failureReasonText(c.status, c.search, c.strength, c.stop);
        EXPECT_TRUE(text.contains(QLatin1String(c.words))) << c.status << " " << text.toStdString();
    }
    EXPECT_TRUE(solver->failureReasonText(mpl::Optimal, 0, false, false).isEmpty());
}
