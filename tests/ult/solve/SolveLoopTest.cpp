#include "SolveFixture.h"

#include "kfx/app/Application.h"
#include "ult/FOSFinder.h"

#include <QDateTime>
#include <QLocale>

namespace {

using solvetest::Candidate;
using solvetest::SolveTest;

TEST_F(SolveTest, PassesAddTheMostViolatedCandidatesUntilNothingIsViolated) {
    solve();
    EXPECT_TRUE(solver->hasAnswer());
    EXPECT_EQ(solver->state(), eng::Solver::Finished);
    EXPECT_TRUE(project->isLocked());
    EXPECT_NEAR(answer(), 1.5, 1e-7);
    EXPECT_EQ(project->activeLoadCaseNumber(), 1);
    // The best candidate was not among the first columns: passes brought it in.
    EXPECT_TRUE(zone->isColumn(zone->candidates.size() - 7));
    EXPECT_GT(solver->solution()->numberOfIterations(), 1);
    EXPECT_LT(solver->solution()->numberOfIterations(), 40);
    const eng::Iteration* last = solver->solution()->iteration(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->status(), mpl::Optimal);
    EXPECT_TRUE(recorder.logged("Adequacy factor on applied load(s) is 1.5"));
    EXPECT_EQ(project->loadCase(1)->solvedStatus(), mpl::Optimal);
    EXPECT_NEAR(project->loadCase(1)->solvedValue(), 1.5, 1e-7);
}

// The answer keeps its sign through every step: the loop stores the positive adequacy factor, the
// application's solve answers it as the result's factor, with each scenario's outcome, and the
// solution file writes it as it is.
TEST_F(SolveTest, TheAnswerKeepsItsSignFromTheLoopToTheSolutionFile) {
    QString text;
    const kfx::SolveResult result = app->solveProject(&text);
    EXPECT_EQ(result.call, kfx::SolveCallStatus::Completed);
    EXPECT_TRUE(result.hasAnswer());
    EXPECT_NEAR(answer(), 1.5, 1e-7);
    EXPECT_NEAR(result.adequacyFactor, 1.5, 1e-7);
    EXPECT_EQ(result.criticalScenario, 1);
    ASSERT_EQ(result.scenarios.size(), 1u);
    EXPECT_EQ(result.scenarios[0].status, kfx::ScenarioStatus::Solved);
    EXPECT_TRUE(result.scenarios[0].optimal);
    EXPECT_EQ(result.scenarios[0].adequacyFactor, result.adequacyFactor);
    const QDateTime time(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(kfx::Application::solutionLine(time, result.adequacyFactor, "f.vireo", false, {""}),
              "03:04:05 02/01,1.50000,f.vireo,\n");
}

// A solve reads its options once, when it starts: a pass limit changed while it is being built
// (the first events it processes) is the next solve's.
TEST_F(SolveTest, ARunKeepsTheOptionsItStartedWith) {
    ult::Settings::instance()->setMaxIterations(150.0);
    view.hook = [](int calls) {
        if (calls == 1)
            ult::Settings::instance()->setMaxIterations(1.0);
    };
    solve();
    view.hook = nullptr;
    EXPECT_TRUE(solver->hasAnswer()) << "the pass limit of 1 reached this run";
    EXPECT_NEAR(answer(), 1.5, 1e-7);
    EXPECT_EQ(solver->runSettings().maxIterations, 150.0);
    solve();
    EXPECT_FALSE(solver->hasAnswer());
    EXPECT_EQ(solver->runSettings().maxIterations, 1.0);
}

/// Keeps what a plain feedback (the command line's kind) is given, and stops when asked to.
class PlainFeedback : public kfx::Feedback {
public:
    void pushInfo(const QString& text) override { lines << text; }
    void startTable(const QStringList& titles) override { rows = {titles}; }
    void addTableRow(const QStringList& cells) override { rows << cells; }
    void keepAlive() override {
        if (stopAt > 0 && ++calls == stopAt)
            cancel();
    }
    QStringList lines;
    QList<QStringList> rows;
    int stopAt = 0;
    int calls = 0;
};

// The application's solve reports to, and stops on, the feedback its caller gives, whatever kind
// it is; the solver's own feedback is its again afterwards, and nothing reached the application.
TEST_F(SolveTest, TheApplicationSolveRunsOnTheFeedbackGiven) {
    struct Case {
        const char* name;
        int stopAt;
        bool solved;
        kfx::SolveCallStatus call;
        kfx::ScenarioStatus scenario;
    };
    for (const Case& c :
         {Case{"to its end", 0, true, kfx::SolveCallStatus::Completed, kfx::ScenarioStatus::Solved},
          Case{"stopped", 3, false, kfx::SolveCallStatus::Stopped, kfx::ScenarioStatus::Stopped}}) {
        SCOPED_TRACE(c.name);
        recorder.lines.clear();
        recorder.rows.clear();
        PlainFeedback given;
        given.stopAt = c.stopAt;
        QString text;
        const kfx::SolveResult result = app->solveProject(&text, &given);
        EXPECT_EQ(result.hasAnswer(), c.solved);
        EXPECT_EQ(result.call, c.call);
        ASSERT_EQ(result.scenarios.size(), 1u);
        EXPECT_EQ(result.scenarios[0].status, c.scenario);
        EXPECT_EQ(result.adequacyFactor > 0.0, c.solved);
        EXPECT_EQ(given.lines.join('\n').contains("Adequacy factor on applied load(s) is 1.5"), c.solved);
        ASSERT_FALSE(given.rows.isEmpty());
        EXPECT_EQ(given.rows.first().value(0), "Scenario");
        EXPECT_TRUE(recorder.lines.isEmpty() && recorder.rows.isEmpty());
        EXPECT_EQ(solver->givenFeedback(), &view);
        ASSERT_NE(project->solveRun(), nullptr);
        EXPECT_EQ(&project->solveRun()->feedback(), &view);
    }
}

// "Finished solving." showed in the status bar alone once the solve reported through its
// feedback; the log file, the command line's included, had it before.
TEST_F(SolveTest, FinishedSolvingReachesTheLogFile) {
    solve();
    EXPECT_TRUE(view.logFileLines.contains("Finished solving.")) << view.logFileLines.join('|').toStdString();
    QString text;
    ASSERT_TRUE(app->solveProject(&text, nullptr).hasAnswer());
    EXPECT_TRUE(app->outputText().contains("\nFinished solving.\n")) << app->outputText().toStdString();
}

TEST_F(SolveTest, TheCriticalLoadCaseIsTheOneWithTheSmallestFactor) {
    project->setLoadCaseCount(3);
    // Load case 2 carries twice the load, load case 3 as much as load case 1.
    zone->loadMultipliers = {1.0, 2.0, 1.0};
    solve();
    ASSERT_TRUE(solver->hasAnswer());
    EXPECT_NEAR(answer(), 0.75, 1e-7);
    EXPECT_EQ(project->activeLoadCaseNumber(), 2);
    EXPECT_NEAR(project->loadCase(1)->solvedValue(), 1.5, 1e-7);
    EXPECT_NEAR(project->loadCase(3)->solvedValue(), 1.5, 1e-7);
    EXPECT_TRUE(recorder.logged("Minimum adequacy factor on applied load(s) is 0.75 (Scenario 2)"));
    // The solver's result says the same: each scenario's factor, the critical one and its factor.
    const kfx::SolveResult& result = solver->result();
    EXPECT_EQ(result.criticalScenario, 2);
    EXPECT_EQ(result.adequacyFactor, answer());
    ASSERT_EQ(result.scenarios.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(result.scenarios[k - 1].status, kfx::ScenarioStatus::Solved) << k;
        EXPECT_EQ(result.scenarios[k - 1].adequacyFactor, project->loadCase(k)->solvedValue()) << k;
    }
}

TEST_F(SolveTest, EqualFactorsMakeTheLowerNumberedLoadCaseCritical) {
    project->setLoadCaseCount(2);
    solve();
    EXPECT_EQ(project->activeLoadCaseNumber(), 1);
    EXPECT_EQ(solver->result().criticalScenario, 1);
}

// The first pass of this LP brings in the best candidate and the second converges. A stop during
// a pass ends it at once, also the last pass of load case 1; a stop during load case 2 leaves load
// case 1 as it converged.
TEST_F(SolveTest, AStopEndsTheLoadCaseAndSkipsTheRestAndUnlocks) {
    struct Case {
        int stopAtRecords;
        int firstStatus;
        bool secondSolved;
    };
    const Case cases[] = {{1, mpl::Stopped, false}, {2, mpl::Stopped, false}, {3, mpl::Optimal, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAtRecords);
        project->setLoadCaseCount(2);
        bool stopped = false;
        // The caller clears its feedback's stop before each solve, as the window does.
        view.resetCanceled();
        view.beeps = 0;
        view.hook = [&](int) {
            if (!stopped && solver->solution() &&
                solver->solution()->numberOfIterations() >= c.stopAtRecords) {
                stopped = true;
                view.cancel();
                solver->stop();
            }
        };
        solve();
        EXPECT_FALSE(solver->hasAnswer());
        EXPECT_FALSE(project->isLocked());
        EXPECT_EQ(view.beeps, 1);
        // The loop's one line: the batch solve's line of a stop is not the loop's.
        EXPECT_TRUE(recorder.logged("\n Solver was terminated."));
        EXPECT_FALSE(recorder.logged("Solving was terminated by the user"));
        const eng::Iteration* first = solver->solution()->iteration(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->status(), c.firstStatus);
        const eng::Iteration* second = solver->solution()->iteration(2);
        EXPECT_EQ(second != nullptr, c.secondSolved);
        if (second) {
            EXPECT_EQ(second->status(), mpl::Stopped);
        }
    }
}

// A line logged while the output table was open (the back end's line of a stop, the loop's line
// of a settled optimum) ended the pane's table, and the rows after it were plain lines: a stopped
// solve showed "1, set, terminated" where a solved one shows a row of the table. The lines follow
// the table now, in their order.
TEST_F(SolveTest, LinesLoggedDuringThePassesFollowTheOutputTable) {
    struct Case {
        const char* name;
        bool perPass;
        int stopAtCall; ///< the call of keepAlive after the first pass's record that stops; 0: none
        bool settles;
        const char* line;
    };
    const Case cases[] = {
        {"a row per scenario, stop before the next program", false, 5, false, "The user stopped the solve"},
        {"a row per pass, stop before the next program", true, 5, false, "The user stopped the solve"},
        {"a row per scenario, stop between the steps of a pass", false, 1, false, "Solver was terminated."},
        {"a row per pass, stop between the steps of a pass", true, 1, false, "Solver was terminated."},
        {"a settled optimum", false, 0, true, "has not changed for 4 passes"},
        {"a settled optimum, a row per pass", true, 0, true, "has not changed for 4 passes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ult::Settings::instance()->setDisplayIterationInformation(c.perPass);
        zone->candidates = solvetest::standardCandidates();
        zone->tiesJudgedViolated = c.settles;
        recorder.lines.clear();
        recorder.plainRows.clear();
        view.resetCanceled();
        int after = 0;
        view.hook = [&](int) {
            if (c.stopAtCall > 0 && solver->solution() && solver->solution()->numberOfIterations() >= 1 &&
                ++after == c.stopAtCall) {
                view.cancel();
                solver->stop();
            }
        };
        solve();
        view.hook = nullptr;
        view.resetCanceled();
        EXPECT_TRUE(recorder.plainRows.isEmpty()) << recorder.plainRows.join('|').toStdString();
        EXPECT_TRUE(recorder.logged(c.line)) << recorder.lines.join('|').toStdString();
        if (c.stopAtCall > 0) {
            EXPECT_FALSE(solver->hasAnswer());
            if (c.perPass)
                continue;
            const QString last = recorder.rows.last().join('|');
            EXPECT_TRUE(last.contains("terminated")) << last.toStdString();
        } else {
            EXPECT_TRUE(solver->hasAnswer());
        }
    }
    // The other tests take the default, a row per scenario.
    ult::Settings::instance()->setDisplayIterationInformation(false);
}

TEST_F(SolveTest, AFailedBuildIsReportedAndUnlocksTheProject) {
    zone->fillSucceeds = false;
    solve();
    EXPECT_EQ(solver->state(), eng::Solver::BuildFailed);
    EXPECT_FALSE(project->isLocked());
    EXPECT_FALSE(solver->hasAnswer());
    EXPECT_TRUE(recorder.logged("The problem could not be built"));
    QString text;
    const kfx::SolveResult result = app->solveProject(&text);
    EXPECT_FALSE(result.hasAnswer());
    EXPECT_EQ(result.call, kfx::SolveCallStatus::Failed);
}

TEST_F(SolveTest, ASecondStartWhileRunningIsRefused) {
    int starts = 0;
    view.hook = [&](int) {
        if (starts++ == 3)
            solver->start();
    };
    solve();
    EXPECT_TRUE(recorder.logged("A solve is already running"));
    EXPECT_TRUE(solver->hasAnswer());
    EXPECT_NEAR(answer(), 1.5, 1e-7);
}

// With fewer connections than the reciprocal of the member ratio the members per pass were 0:
// violators were never added and the passes ran to the limit.
TEST_F(SolveTest, AtLeastOneMemberIsAddedPerPass) {
    zone->initial = 4; // 4 x 0.2 < 1
    solve();
    ASSERT_TRUE(solver->hasAnswer());
    EXPECT_NEAR(answer(), 1.5, 1e-7);
    EXPECT_EQ(solver->solution()->iteration(1)->status(), mpl::Optimal);
}

TEST_F(SolveTest, ThePassLimitEndsTheLoadCaseAsTerminated) {
    ult::Settings::instance()->setMaxIterations(1.0);
    zone->initial = 1;
    project->setLoadCaseCount(2);
    solve();
    EXPECT_EQ(solver->solution()->iteration(1)->status(), mpl::Stopped);
    EXPECT_EQ(solver->solution()->iteration(2), nullptr);
    EXPECT_FALSE(solver->hasAnswer());
    EXPECT_TRUE(recorder.logged("could not be computed"));
}

// Every pass past the optimum judges one more candidate violated that cannot lower it. The passes
// ran to the limit and the solve ended without an answer; now the loop stops adding after four
// passes that leave the optimum where it was, and answers it.
TEST_F(SolveTest, AnOptimumThatNoLongerMovesEndsTheSolveWithItsAnswer) {
    zone->tiesJudgedViolated = true;
    solve();
    ASSERT_TRUE(solver->hasAnswer()) << recorder.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(answer(), 1.5, 1e-7);
    EXPECT_EQ(solver->solution()->iteration(1)->status(), mpl::Optimal);
    EXPECT_LT(solver->solution()->numberOfIterations(), 20);
    EXPECT_TRUE(recorder.logged("has not changed for 4 passes"));
}

// The same settled optimum in a factor-on-strength search is a finished step: the search takes
// its step from it and goes on to the next factor. The stop ended the whole search at its first
// settled step, "without a result".
TEST_F(SolveTest, ASearchStepWhoseOptimumSettledLetsTheSearchGoOn) {
    zone->tiesJudgedViolated = true;
    project->setSolveType(ult::Project::FactorStrengths);
    solve();
    ASSERT_TRUE(solver->hasAnswer()) << recorder.lines.join(QLatin1Char('\n')).toStdString();
    // The load factor at factor F is 1.5 / F: the target 1 is met at F = 1.5, within 1 %.
    EXPECT_NEAR(answer(), 1.5, 1.5 * 0.011);
    EXPECT_EQ(solver->solution()->iteration(1)->status(), mpl::Optimal);
    EXPECT_TRUE(recorder.logged("has not changed for 4 passes"));
}

// A negative optimum (-104.04: the loads the factor leaves alone do more work in the mechanism
// than it dissipates, so the model fails before any factored load is added) is the LP's answer,
// but no adequacy factor: it is reported unstable, and nothing keeps or shows the number.
TEST_F(SolveTest, SolvedValuesOutsideThePlausibleRangeBecomeUnstableOrLocked) {
    struct Case {
        double cost;
        int status;
    };
    const Case cases[] = {{-104.04, mpl::Unbounded}, {0.0, mpl::Unbounded}, {0.9e-6, mpl::Unbounded},
                          {2e-6, mpl::Optimal},      {5e8, mpl::Optimal},   {1.1e9, mpl::Infeasible}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        zone->candidates = {{c.cost, 1.0}};
        zone->initial = 1;
        recorder.lines.clear();
        solve();
        ASSERT_NE(solver->solution()->iteration(1), nullptr);
        EXPECT_EQ(solver->solution()->iteration(1)->status(), c.status);
        EXPECT_EQ(solver->hasAnswer(), c.status == mpl::Optimal);
        if (c.status == mpl::Optimal)
            continue;
        EXPECT_EQ(answer(), 0.0);
        EXPECT_EQ(project->loadCase(1)->solvedValue(), 0.0);
        EXPECT_EQ(project->loadCase(1)->solvedStatus(), c.status);
        EXPECT_TRUE(recorder.logged("Adequacy factor on applied load(s) could not be computed"));
        // Neither the log nor a row of the output table shows the number.
        EXPECT_FALSE(recorder.logged("-104"));
        for (const QStringList& row : recorder.rows)
            EXPECT_FALSE(row.join('|').contains("-104")) << row.join('|').toStdString();
    }
}

// When no load case converges the project must not keep the answer of an earlier solve, and the
// command line must not report one.
TEST_F(SolveTest, NoConvergedLoadCaseLeavesNoAnswer) {
    solve();
    ASSERT_NEAR(answer(), 1.5, 1e-7);
    for (Candidate& c : zone->candidates)
        c.w = 0.0; // the normalisation cannot be met: locked
    QString text;
    const kfx::SolveResult result = app->solveProject(&text);
    EXPECT_EQ(result.call, kfx::SolveCallStatus::Completed) << "the solve ran; it found no factor";
    EXPECT_FALSE(result.hasAnswer());
    EXPECT_EQ(result.adequacyFactor, 0.0);
    EXPECT_EQ(result.criticalScenario, 0);
    ASSERT_EQ(result.scenarios.size(), 1u);
    EXPECT_EQ(result.scenarios[0].status, kfx::ScenarioStatus::NoFactor);
    EXPECT_FALSE(solver->hasAnswer());
    EXPECT_EQ(answer(), 0.0);
    EXPECT_EQ(project->activeLoadCaseNumber(), -1);
    EXPECT_FALSE(project->isLocked());
    EXPECT_TRUE(recorder.logged("Adequacy factor on applied load(s) could not be computed"));
}

TEST_F(SolveTest, FactorOnStrengthFindsTheFactorThatCarriesTheTarget) {
    project->setSolveType(ult::Project::FactorStrengths);
    solve();
    ASSERT_TRUE(solver->hasAnswer());
    // The load factor at factor F is 1.5 / F: the target 1 is met at F = 1.5, within 1%.
    EXPECT_NEAR(answer(), 1.5, 1.5 * 0.011);
    const eng::Iteration* last = solver->solution()->iteration(1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->searchStep().found);
    EXPECT_EQ(last->strengthFactor(), answer());
    EXPECT_TRUE(recorder.logged("Adequacy factor on material strength(s) is"));
}

// Locked at every factor: the search ends with its verdict and no factor, and nothing is recorded
// as converged.
TEST_F(SolveTest, FactorOnStrengthLockedEverywhereGivesNoAnswer) {
    project->setSolveType(ult::Project::FactorStrengths);
    for (Candidate& c : zone->candidates)
        c.w = 0.0;
    solve();
    EXPECT_FALSE(solver->hasAnswer());
    const eng::Iteration* last = solver->solution()->iteration(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->searchStep().status, FOSFinder::LockedAtAnyFactor);
    EXPECT_FALSE(last->searchStep().found);
    EXPECT_EQ(last->strengthFactor(), 0.0);
    EXPECT_FALSE(project->isLocked());
}

// The search of each load case replaces a negative target by 1.0 and tells the user so, as
// information: the solve goes on to the factor that carries the load at the target 1.0.
TEST_F(SolveTest, ANegativeTargetIsToldAsInformationAndTheSolveGoesOn) {
    project->setSolveType(ult::Project::FactorStrengths);
    project->setLoadCaseCount(2);
    const double negative = -1.0;
    project->setTargetLoadFactor(&negative);
    solve();
    ASSERT_TRUE(solver->hasAnswer());
    EXPECT_NEAR(answer(), 1.5, 1.5 * 0.011);
    const QString told =
        "<p>Negative target load factor specified.</p><p>A value of 1.0 will be used for this solve.</p>";
    EXPECT_EQ(view.informed, QStringList({told, told})) << "once per load case";
    EXPECT_TRUE(view.warned.isEmpty()) << view.warned.join('|').toStdString();
}

// In factor-on-strength mode a load case ends with a row of its own after its passes: the pass
// number that would have come next, the target load factor the factor found carries, and the
// factor itself.
TEST_F(SolveTest, AFactorOnStrengthLoadCaseEndsWithTheRowOfTheFactorFound) {
    project->setSolveType(ult::Project::FactorStrengths);
    ult::Settings::instance()->setDisplayIterationInformation(true);
    solve();
    ASSERT_TRUE(solver->hasAnswer());
    const int records = solver->solution()->numberOfIterations();
    ASSERT_EQ(recorder.rows.size(), records + 1) << "the titles, a row per pass and the end's";
    const QStringList& last = recorder.rows.last();
    ASSERT_GE(last.size(), 7);
    EXPECT_EQ(last[2], QString::number(records)) << "the passes were 1 to " << records - 1;
    EXPECT_EQ(recorder.rows[records - 1][2], QString::number(records - 1));
    EXPECT_EQ(last[5], "1") << "the target load factor";
    const eng::Iteration* end = solver->solution()->iteration(1);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->strengthFactor(), answer());
    EXPECT_EQ(end->upperBound(), 1.0);
    EXPECT_EQ(end->status(), mpl::Optimal);
    EXPECT_TRUE(last[6].startsWith(QLocale().toString(answer(), 'G', 4))) << last[6].toStdString();
    ult::Settings::instance()->setDisplayIterationInformation(false);
}

// A load case without a factor said "0" (or the factor the search was trying) in its result row,
// which reads as "collapse now". The row, and what the report reads of the load case, say why.
TEST_F(SolveTest, AResultRowWithoutAFactorSaysWhyInsteadOfANumber) {
    enum class Ending { Stop, PassLimit, Locked };
    struct Case {
        const char* name;
        ult::Project::SolveType type;
        Ending ending;
        const char* word;
        const char* target;
    };
    const Case cases[] = {
        {"strength, stopped", ult::Project::FactorStrengths, Ending::Stop, "terminated", "Terminated"},
        {"strength, pass limit", ult::Project::FactorStrengths, Ending::PassLimit, "terminated",
         "Terminated"},
        {"strength, locked", ult::Project::FactorStrengths, Ending::Locked, "locked", "Locked"},
        {"loads, stopped", ult::Project::FactorLoads, Ending::Stop, "terminated", "Terminated"},
        {"loads, pass limit", ult::Project::FactorLoads, Ending::PassLimit, "terminated", "Terminated"},
        {"loads, locked", ult::Project::FactorLoads, Ending::Locked, "locked", "Locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->setSolveType(c.type);
        zone->candidates = solvetest::standardCandidates();
        zone->initial = 5;
        ult::Settings::instance()->setMaxIterations(150.0);
        view.resetCanceled();
        view.hook = nullptr;
        if (c.ending == Ending::PassLimit) {
            ult::Settings::instance()->setMaxIterations(1.0);
            zone->initial = 1;
        } else if (c.ending == Ending::Locked) {
            for (Candidate& candidate : zone->candidates)
                candidate.w = 0.0;
        } else {
            view.hook = [&](int) {
                if (solver->solution() && solver->solution()->numberOfIterations() >= 1) {
                    view.cancel();
                    solver->stop();
                }
            };
        }
        solve();
        view.hook = nullptr;
        view.resetCanceled();
        EXPECT_FALSE(solver->hasAnswer());
        ASSERT_EQ(recorder.rows.size(), 2) << "the header and the load case's row";
        const QString linked =
            QStringLiteral("<a href=\"sec:analysisNoSolution%1\">%2</a>").arg(c.target, c.word);
        EXPECT_TRUE(recorder.rows[1][2].startsWith(linked)) << recorder.rows[1][2].toStdString();
        if (c.ending != Ending::Stop) {
            // A stopped solve ends without a summary; the others tell the report why.
            const ult::LoadCase* lc = project->loadCase(1);
            ASSERT_NE(lc, nullptr);
            EXPECT_EQ(lc->noResultText(), c.word);
            EXPECT_EQ(lc->solvedValue(), 0.0);
        }
    }
    // A load case that has its factor has no such text.
    zone->candidates = solvetest::standardCandidates();
    zone->initial = 5;
    ult::Settings::instance()->setMaxIterations(150.0);
    project->setSolveType(ult::Project::FactorLoads);
    solve();
    ASSERT_TRUE(solver->hasAnswer());
    EXPECT_EQ(recorder.rows[1][2], "1.5");
    EXPECT_TRUE(project->loadCase(1)->noResultText().isEmpty());
    EXPECT_NEAR(project->loadCase(1)->solvedValue(), 1.5, 1e-7);
}

TEST_F(SolveTest, EveryPassOfTheQuietTableIsOneRowPerLoadCase) {
    project->setLoadCaseCount(2);
    solve();
    // Header row then one result row per load case.
    ASSERT_EQ(recorder.rows.size(), 3);
    EXPECT_EQ(recorder.rows[0], (QStringList{"Scenario", "Partial factors", "Adequacy on load"}));
    EXPECT_EQ(recorder.rows[1][0], "1");
    EXPECT_EQ(recorder.rows[1][2], "1.5");
}

TEST_F(SolveTest, TheFullTableHasARowPerPass) {
    ult::Settings::instance()->setDisplayIterationInformation(true);
    solve();
    const int passes = solver->solution()->numberOfIterations();
    ASSERT_EQ(recorder.rows.size(), passes + 1);
    EXPECT_EQ(recorder.rows[0].size(), 10);
    EXPECT_EQ(recorder.rows[1][2], "1");
    EXPECT_EQ(recorder.rows.last()[5], "1.5");
}

} // namespace

namespace {

/// Keeps the threshold of every violation update.
class ThresholdZone : public solvetest::LpZone {
public:
    std::vector<double> seen;
    void updateViolationList() override {
        seen.push_back(run()->threshold());
        solvetest::LpZone::updateViolationList();
    }
};

// Pass 1 starts at 0.85 of the largest violation found and falls by 0.85 within the pass until a
// pass's worth of violators is found (ten connections at the ratio 0.2: two); a pass that finds
// nothing drops to 0.85 of the violation left, never below 1.000001. A largest violation of 1.1
// starts at that floor.
TEST_F(SolveTest, TheThresholdFollowsTheLargestViolationAndFallsUntilAPassHasItsMembers) {
    constexpr double floor = 1.000001;
    const struct {
        const char* what;
        std::vector<Candidate> outside; ///< candidates besides ten columns of dissipation 3
        std::vector<double> thresholds;
    } cases[] = {
        // Violations 2 and 1.5 at the optimum 3.
        {"two candidates",
         {{1.5, 1.0}, {2.0, 1.0}},
         {0.85 * 2.0, 0.85 * 0.85 * 2.0, 0.85 * 0.85 * 0.85 * 2.0, floor}},
        // Violation 1.1: the start is the floor, where it stays.
        {"a violation of 1.1", {{3.0 / 1.1, 1.0}}, {floor, floor}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A project of its own, with this zone alone.
        solver->setFeedback(nullptr);
        project = new ult::Project(4);
        app->setProject(project);
        solver = &project->solver();
        solver->setFeedback(&view);
        ult::Settings::instance()->setMemberAddRatio(0.2);
        auto* recording = new ThresholdZone();
        recording->candidates.assign(10, Candidate{3.0, 1.0});
        recording->candidates.insert(recording->candidates.end(), c.outside.begin(), c.outside.end());
        recording->initial = 10;
        project->parts.add(recording);
        solve();
        ASSERT_TRUE(solver->hasAnswer());
        EXPECT_NEAR(answer(), c.outside.front().c, 1e-9);
        ASSERT_EQ(recording->seen.size(), c.thresholds.size());
        for (std::size_t k = 0; k < c.thresholds.size(); ++k)
            EXPECT_NEAR(recording->seen[k], c.thresholds[k], 1e-9) << "update " << k + 1;
    }
}

/// A project of a layer that asks for a filter pass once refinement has nothing more to add.
class FilteringProject : public ult::Project {
public:
    FilteringProject() : ult::Project(4) {}
    bool wantsFilterPass() const override { return true; }
};

/// A zone whose filter acts once, on the first filter pass.
class FilteringZone : public solvetest::LpZone {
public:
    int filters = 0;
    void applyFilter() override {
        if (++filters == 1)
            run()->search().filterChanged = true;
    }
};

// After the last pass that added members comes a filter pass. One whose project adds no members
// after a filter is solved and written ("3 (filter)"), but gets no statistics cells and ends the
// passes; one that adds members writes its statistics.
TEST_F(SolveTest, AFilterPassEndsThePassesAndWritesStatisticsOnlyWhenItAddsMembers) {
    for (const bool adds : {false, true}) {
        SCOPED_TRACE(adds);
        solver->setFeedback(nullptr);
        auto* filtering = new FilteringProject();
        app->setProject(filtering);
        project = filtering;
        solver = &project->solver();
        solver->setFeedback(&view);
        auto* filteringZone = new FilteringZone();
        filteringZone->candidates = solvetest::standardCandidates();
        project->parts.add(filteringZone);
        project->setFilterPassAddsMembers(adds);
        ult::Settings::instance()->setDisplayIterationInformation(true);
        ult::Settings::instance()->setMaxIterations(12.0);
        recorder.rows.clear();
        solve();
        ASSERT_TRUE(solver->hasAnswer());
        EXPECT_NEAR(answer(), 1.5, 1e-7);
        EXPECT_GE(filteringZone->filters, 1);
        int filterRows = 0;
        for (int r = 1; r < recorder.rows.size(); ++r) {
            const QStringList& row = recorder.rows[r];
            if (!row.value(2).endsWith(" (filter)"))
                continue;
            ++filterRows;
            EXPECT_EQ(row.size(), adds ? 10 : 6) << row.join('|').toStdString();
        }
        EXPECT_EQ(filterRows, 1);
        EXPECT_TRUE(recorder.rows.last().value(2).endsWith(" (filter)")) << "the filter pass is the last";
        EXPECT_EQ(filteringZone->filters, 1);
    }
    ult::Settings::instance()->setDisplayIterationInformation(false);
}

// With N geometry-evolution iterations load case 1 is solved N + 1 times, load case 2 once as
// the final geometry.
TEST_F(SolveTest, EvolutionIterationsSolveTheFirstLoadCaseAgain) {
    project->setLoadCaseCount(2);
    project->setEvolvingIterationNo(2);
    solve();
    QStringList firstCells;
    for (const QStringList& row : recorder.rows)
        firstCells << row.value(0);
    EXPECT_EQ(firstCells,
              (QStringList{"Scenario", "Solving evolving geometry, iteration 1", "1",
                           "Solving evolving geometry, iteration 2", "1", "Solving final geometry again", "1",
                           "Solving final geometry again", "2"}));
    EXPECT_EQ(solver->evolvingIteration(), 4u);
    EXPECT_TRUE(solver->hasAnswer());
}

} // namespace
