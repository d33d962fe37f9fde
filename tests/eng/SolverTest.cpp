/*
 * Drives a scripted solve loop through eng::Solver::start() and checks what a run leaves behind:
 * state, passes, message boxes, the project's lock and the shared scale flag. ScriptedSolver
 * supplies run(), so a test decides how many passes are recorded and whether the run ends
 * normally, with a standard exception or with a thrown int. The fixture installs an application
 * that notes the exit code instead of ending the process. Other tests cover the stop flag, the
 * lookup of passes by number and the table a Solution writes through a Feedback.
 */
#include "EngFixture.h"

#include "eng/Project.h"
#include "eng/Services.h"
#include "eng/Solver.h"
#include "kfxcore/Feedback.h"
#include "kfxcore/String.h"

#include <QLocale>

#include <stdexcept>

namespace {

/// A solve loop that records one pass per value and can fail.
class ScriptedSolver : public eng::Solver {
public:
    // One pass per entry, with the entry as its upper bound; left empty, run() makes no pass and
    // the final-solve flag stays false.
    std::vector<double> values;
    int failure = 0; // 1 a standard exception, 2 anything else
    // Not owned; the stop flag test starts a run with the null default.
    eng::Project* project = nullptr;
    eng::Project* solvedProject() const override { return project; }

protected:
    // Throws only after all passes are stored, so a failed run keeps its passes and its
    // final-solve flag. Nothing is caught here: the state Failed has to come from start().
    void run() override {
        newSolution();
        setState(Ready);
        emit started();
        setState(Built);
        setFinalSolve(false);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Pass numbers start at 1: values {3.5, 3.25} give passes 1 and 2, and i + 1 == 2
            // marks the second as the final solve.
            eng::Iteration* pass = solution()->addIteration(static_cast<int>(i + 1));
            pass->setUpperBound(values[i]);
            pass->setStatus(1);
            if (i + 1 == values.size())
                setFinalSolve(true);
        }
        if (failure == 1)
            throw std::runtime_error("The problem could not be solved.");
        if (failure == 2)
            throw 42;
        setState(Finished);
    }
};

/// An application whose crash handler records the end it would give the process.
class EndRecordingApplication : public eng::Application {
public:
    // Returns to its caller, so the test goes on after the crash handler has run.
    void endProcess(int code) override { endedWith = code; }
    int endedWith = -1;
};

class SolverTest : public engtest::EngTest {
protected:
    void SetUp() override {
        EngTest::SetUp();
        // Releases the application of the base class before the next one is constructed, so that
        // two are not alive at once.
        app.reset();
        auto* recording = new EndRecordingApplication();
        ending = recording;
        app.reset(recording);
        project = new eng::Project();
        app->setProject(project);
    }
    // Second pointer to the application that app holds, kept to read endedWith.
    EndRecordingApplication* ending = nullptr;
};

TEST_F(SolverTest, StatesOfARun) {
    // The crash handler's "close" would end the test process: the application records it.
    struct Case {
        int failure;
        int state;
        int boxes;
    };
    // Both kinds of failure show one box, but only the standard exception carries a text to
    // compare.
    for (const Case c : {Case{0, eng::Solver::Finished, 0}, Case{1, eng::Solver::Failed, 1},
                         Case{2, eng::Solver::Failed, 1}}) {
        SCOPED_TRACE(c.failure);
        // The recorder outlives the turn; without this the box counts would add up over the cases.
        recorder.boxes.clear();
        ScriptedSolver solver;
        solver.project = project;
        EXPECT_EQ(solver.state(), eng::Solver::Ready);
        EXPECT_FALSE(solver.isFinalSolve());
        solver.values = {3.5, 3.25};
        solver.failure = c.failure;
        project->setLocked(true);
        // The exchange returns the previous value, so this pair of calls reads the flag and puts
        // it back.
        const bool sharedBefore = eng::services::exchangePerCaseDeformationScale(true);
        eng::services::exchangePerCaseDeformationScale(sharedBefore);
        solver.start();
        EXPECT_EQ(solver.state(), c.state);
        EXPECT_EQ(recorder.boxes.size(), c.boxes);
        // Holds after a failure too, because run() raises the flag at the last pass, before it
        // throws.
        EXPECT_TRUE(solver.isFinalSolve());
        EXPECT_EQ(solver.solution()->numberOfIterations(), 2);
        EXPECT_EQ(eng::services::exchangePerCaseDeformationScale(sharedBefore), sharedBefore)
            << "the load cases' scale flag is restored whatever the run did";
        EXPECT_EQ(project->isLocked(), c.failure == 0) << "a failed run unlocks the project";
        if (c.failure == 1) {
            EXPECT_EQ(recorder.boxes[0], "The problem could not be solved.");
        }
    }
    EXPECT_EQ(project->solverIfMade(), nullptr) << "the project made no solver of its own";
    EXPECT_NE(ending->endedWith, -1) << "a failure of no standard type reaches the crash handler";
}

TEST_F(SolverTest, StopFlagLastsUntilTheNextStart) {
    ScriptedSolver solver;
    // Raised after the first solver exists, so that only the construction of the second can clear
    // it.
    kfx::Application::setStopRequested(true);
    ScriptedSolver second;
    EXPECT_FALSE(kfx::Application::isStopRequested()) << "a new solver clears the stop request";
    solver.stop();
    EXPECT_TRUE(solver.isStopped());
    solver.start();
    EXPECT_FALSE(solver.isStopped());
}

TEST_F(SolverTest, IterationLookup) {
    eng::Solution solution;
    EXPECT_EQ(solution.currentIteration(), nullptr);
    for (int n : {1, 2, 3})
        solution.addIteration(n);
    EXPECT_EQ(solution.iteration(2), solution.iteration(2));
    ASSERT_NE(solution.iteration(2), nullptr);
    EXPECT_EQ(solution.iteration(2)->number(), 2);
    // Lookup goes by pass number; zero, negative and past-the-end numbers give null rather than an
    // exception.
    for (int missing : {0, -3, 4})
        EXPECT_EQ(solution.iteration(missing), nullptr) << missing;
    EXPECT_EQ(solution.currentIteration()->number(), 3);
    EXPECT_EQ(solution.result(), -1e30);
}

TEST_F(SolverTest, IterationTable) {
    struct Output : kfx::Feedback {
        void pushInfo(const QString& text) override { lines << text; }
        void showStatusMessage(const QString& text, int ms) override {
            status << text;
            EXPECT_EQ(ms, 3000);
        }
        QStringList lines;
        QStringList status;
    } output;
    // References, so they show the lines that later updateOutput() calls add.
    const QStringList& lines = output.lines;
    const QStringList& status = output.status;
    ScriptedSolver solver;
    eng::Solution* solution = solver.newSolution();
    EXPECT_EQ(solver.solution(), solution);

    solution->updateOutput(output);
    EXPECT_TRUE(lines.isEmpty()) << "nothing is written before the first pass";
    EXPECT_TRUE(status.isEmpty());

    // Number 7 for the first pass keeps number and position apart in the first column; four
    // significant digits turn -1.23456789 into -1.235.
    solution->addIteration(7)->setUpperBound(-1.23456789);
    solution->updateOutput(output);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Iter\tUpper\tTotal Vol\tAdd Connect\tCons\tVar\tBeta\tTime:\tSort/Solve/Display");
    const QStringList cells = lines[1].split('\t');
    ASSERT_EQ(cells.size(), 9);
    EXPECT_EQ(cells[0], "1") << "the number of passes, not the pass's own number";
    EXPECT_EQ(cells[1], "-1.235") << "four digits, and the value's sign as the solve loop stored it";
    // The five columns from Total Vol to Beta, which this pass has not set. The time in column 7
    // varies and is left unchecked.
    EXPECT_EQ(cells.mid(2, 5), (QStringList{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(cells[8], "0/0/0");
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0], "The answer = -1.235");
    EXPECT_FALSE(solution->currentIteration()->endTime().isNull());

    solution->addIteration(8)->setUpperBound(2.5);
    solution->updateOutput(output);
    ASSERT_EQ(lines.size(), 3) << "the header is written once";
    EXPECT_TRUE(lines[2].startsWith("2\t2.5\t"));

    // The user reads the table: its numbers are in the default locale's form.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    solution->addIteration(9)->setUpperBound(2.25);
    solution->updateOutput(output);
    // The default locale is process-wide; it is put back before the next ASSERT, which could leave
    // the test early.
    QLocale::setDefault(before);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].startsWith("3\t2,25\t")) << lines[3].toStdString();
    EXPECT_EQ(status.back(), "The answer = 2,25");

    // The shared number formatting is left as it was.
    EXPECT_EQ(kfx::String(1.23456789).toQString(), "1.23457");

    solution->setResult(-4.5);
    EXPECT_EQ(solution->result(), -4.5);
    // Replaces the solver's solution, so the pointer from the first newSolution() is not used from
    // here on.
    solver.newSolution();
    EXPECT_EQ(solver.solution()->numberOfIterations(), 0);
}

} // namespace
