#include "SolveFixture.h"

#include "ult/ProjectSignals.h"

#include <cmath>

namespace {

using solvetest::SolveTest;

/// Two load cases, the second with twice the load, built as a solve builds them; the batch solve
/// then solves the first columns only: load case 1 gives the least cost among them, c0.
class BatchSolveTest : public SolveTest {
protected:
    void SetUp() override {
        SolveTest::SetUp();
        project->setLoadCaseCount(2);
        zone->loadMultipliers = {1.0, 2.0};
    }
    void build() {
        project->resetMatrix();
        for (ult::LoadCase* l : project->loadCases().elements())
            l->attachProblem(*project->matrix());
        ASSERT_TRUE(project->buildProblem());
    }
    double leastInitialCost() const {
        double c = 1e30;
        for (std::size_t k = 0; k < zone->initial; ++k)
            c = std::min(c, zone->candidates[k].c);
        return c;
    }
};

TEST_F(BatchSolveTest, ThePlainModeGivesTheSmallestFactorAndItsLoadCase) {
    build();
    int best = 0;
    const double value = project->solveLoadCases(0, &best);
    EXPECT_NEAR(value, leastInitialCost() / 2.0, 1e-7);
    EXPECT_EQ(best, 2);
    EXPECT_NEAR(solver->solution()->result(), value, 1e-12);
    // Header and one row per load case: number, name, vehicles, positions, width, solution.
    ASSERT_EQ(recorder.rows.size(), 3);
    EXPECT_EQ(recorder.rows[0].size(), 6);
    EXPECT_EQ(recorder.rows[2][0], "2");
    EXPECT_EQ(recorder.rows[2][1], "Scenario 2");
}

// The batch read the answer precision and the table's kind afresh for each row: settings changed
// while it ran (here once its first row is written) changed its later rows. It reads them when it
// starts.
TEST_F(BatchSolveTest, SettingsChangedWhileTheBatchRunsLeaveItsRowsAsItStarted) {
    build();
    ult::Settings* settings = project->settings();
    settings->setSolveAnswerPrecision(1);
    view.hook = [settings](int) {
        settings->setSolveAnswerPrecision(8);
        settings->setDisplayIterationInformation(true);
    };
    const double value = project->solveLoadCases(0, nullptr);
    view.hook = nullptr;
    ASSERT_NE(QString::number(value, 'G', 1), QString::number(value, 'G', 8))
        << "the two precisions tell the answer apart";
    ASSERT_EQ(recorder.rows.size(), 3);
    for (int r = 1; r < 3; ++r)
        EXPECT_EQ(recorder.rows[r].size(), 6) << "a row of the plain table, as the header: " << r;
    EXPECT_EQ(recorder.rows[2][5], QString::number(value, 'G', 1));
}

// The batch's table reached the output pane and the console only: the log file lost its header
// and a line per load case when the solve began to report through its feedback.
TEST_F(BatchSolveTest, TheHeaderAndEachRowReachTheLogFile) {
    build();
    const double value = project->solveLoadCases(0, nullptr);
    const QStringList& lines = view.logFileLines;
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith("\nLoadcase    Solution\n===")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("1") && lines[1].contains("Scenario 1")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2") && lines[2].contains("Scenario 2")) << lines[2].toStdString();
    EXPECT_TRUE(lines[1].contains(project->statusText(value)) ||
                lines[2].contains(project->statusText(value)));
}

// Results were paired with load cases by position in the matrix's problems: once the first load
// case was deleted, the first problem's result went to the load case that took its place.
TEST_F(BatchSolveTest, EachLoadCaseIsSolvedOnItsOwnProblem) {
    build();
    ult::LoadCase* first = project->loadCase(1);
    project->loadCases().remove(first);
    delete first;
    int best = 0;
    const double value = project->solveLoadCases(0, &best);
    EXPECT_NEAR(value, leastInitialCost() / 2.0, 1e-7);
    EXPECT_EQ(best, 1);
    ASSERT_EQ(recorder.rows.size(), 2);
    EXPECT_EQ(recorder.rows[1][1], "Scenario 2");
    EXPECT_EQ(recorder.rows[1][5], ult::Settings::instance()->answerText(value));
}

// An unstable load case became the answer 0.0 while the best load case kept another number.
TEST_F(BatchSolveTest, AnUnstableAnswerCarriesItsOwnLoadCase) {
    // A column that lowers the cost of load case 2 without limit.
    zone->candidates.insert(zone->candidates.begin(), {-1.0, 0.0, 1});
    build();
    int best = 0;
    const double value = project->solveLoadCases(1, &best);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(best, 2);
    EXPECT_EQ(project->loadCase(2)->resultText(), "(unstable)");
}

// A stop stored the answer 0.0, so that a stopped batch looked like a result.
TEST_F(BatchSolveTest, AStopLeavesNoAnswer) {
    build();
    bool asked = false;
    view.hook = [&](int) {
        // After the first result row.
        if (!asked && recorder.rows.size() >= 2) {
            asked = true;
            view.cancel();
        }
    };
    const double before = solver->solution()->result();
    int best = 0;
    const double value = project->solveLoadCases(0, &best);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(solver->solution()->result(), before);
    EXPECT_TRUE(recorder.logged("Solving was terminated by the user"));
    EXPECT_FALSE(view.isCanceled()) << "the batch took the stop as its own";
}

TEST_F(BatchSolveTest, TheSlotsAreReachedByName) {
    build();
    double value = 0.0;
    ASSERT_TRUE(QMetaObject::invokeMethod(&project->batchSignals(), "solve_LP", Qt::DirectConnection,
                                          Q_RETURN_ARG(double, value), Q_ARG(int, 0)));
    EXPECT_NEAR(value, leastInitialCost() / 2.0, 1e-7);
}

TEST_F(BatchSolveTest, StatusTextOfAResult) {
    build();
    project->solveLoadCases(0, nullptr);
    EXPECT_EQ(project->statusText(-1e30), "(unknown)");
    EXPECT_EQ(project->resultName(), "Adequacy Factor");
}

} // namespace
