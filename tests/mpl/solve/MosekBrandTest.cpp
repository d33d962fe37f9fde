#include "mpl/Matrix.h"
#include "mpl/MosekMatrix.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/task/Task.h"

#include "mpl/support/LogRecorder.h"
#include "mpl/support/RandomLp.h"

#include <CoinMpsIO.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace mpl {
namespace {

constexpr double inf = 1e30;

/// A matrix on brand 2 holding min x s.t. x >= 5.
class MosekBrandTest : public testing::Test {
protected:
    void SetUp() override {
        m.createBackEnd(BrandMosek);
        row = m.addConstraint('G', 5.0);
        x = m.addVariable(0, inf);
        m.addCoefficient(x, m.objectiveRow(), 1.0);
        m.addCoefficient(x, row, 1.0);
    }
    task::Task& task() { return *m.mosekBackEnd()->task(); }
    double solveQuietly() {
        testing::internal::CaptureStdout();
        const double r = m.solve();
        output = testing::internal::GetCapturedStdout();
        return r;
    }

    Matrix m;
    Constraint* row = nullptr;
    Variable* x = nullptr;
    std::string output;
};

// Failed transfers must be recorded, and the next solve must reload rather than append twice.
TEST_F(MosekBrandTest, FailedTransfersAreRecordedAndRecovered) {
    struct Case {
        const char* operation;
        bool afterFirstSolve;
    };
    for (const Case& c : {Case{"reserve", false}, Case{"inputData", false}, Case{"appendColumns", true},
                          Case{"appendRows", true}}) {
        Matrix fresh;
        fresh.createBackEnd(BrandMosek);
        Constraint* r = fresh.addConstraint('G', 5.0);
        Variable* v = fresh.addVariable(0, inf);
        fresh.addCoefficient(v, fresh.objectiveRow(), 1.0);
        fresh.addCoefficient(v, r, 1.0);
        if (c.afterFirstSolve) {
            testing::internal::CaptureStdout();
            EXPECT_NEAR(fresh.solve(), 5.0, 1e-9);
            testing::internal::GetCapturedStdout();
            Constraint* more = fresh.addConstraint('G', 7.0);
            Variable* w = fresh.addVariable(0, inf);
            fresh.addCoefficient(w, fresh.objectiveRow(), 1.0);
            fresh.addCoefficient(w, more, 1.0);
        }
        fresh.mosekBackEnd()->task()->failNext(c.operation, task::Response::OutOfMemory);
        test::LogRecorder log;
        fresh.setFeedback(&log);
        EXPECT_EQ(fresh.solve(), 0.0) << c.operation;
        EXPECT_EQ(fresh.callStatus(), CallStatus::Failed) << c.operation;
        const std::string out = log.text;
        EXPECT_EQ(fresh.status(), SolverError) << c.operation;
        EXPECT_EQ(fresh.backEndError, static_cast<int>(task::Response::OutOfMemory)) << c.operation;
        EXPECT_NE(out.find("failed"), std::string::npos) << c.operation;
        testing::internal::CaptureStdout();
        const double again = fresh.solve();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fresh.status(), Optimal) << c.operation;
        EXPECT_NEAR(again, c.afterFirstSolve ? 12.0 : 5.0, 1e-9) << c.operation;
        EXPECT_EQ(fresh.mosekBackEnd()->task()->numColumns(), fresh.numVariables()) << c.operation;
    }
}

TEST_F(MosekBrandTest, ScaledSolveLogsTheCorrection) {
    std::string log;
    task().setLogCallback([&](const std::string& text) { log += text; });
    m.currentProblem()->setScale(2.0);
    EXPECT_NEAR(solveQuietly(), 10.0, 1e-9);
    EXPECT_NEAR(m.currentProblem()->objective(), -5.0, 1e-9);
    EXPECT_NE(
        log.find("### IMPORTANT: Scale factor to multiply raw MOSEK solution above by =     2.000000 ###"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("i.e. corrected solution =    10.000000 ###"), std::string::npos);
    EXPECT_NE(log.find("Adding variables\n"), std::string::npos);
}

TEST_F(MosekBrandTest, LogFilesAreNamedAfterTheProjectFile) {
    QTemporaryDir dir;
    {
        QFile earlier(dir.filePath("slope.vireo.MOSEK.txt"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("a log of an earlier run\n");
    }
    {
        qputenv("CV_SOLVER_LOG", "1");
        Matrix logged;
        logged.logFileBase = dir.filePath("slope.vireo").toStdString();
        logged.createBackEnd(BrandMosek);
        Constraint* r = logged.addConstraint('G', 5.0);
        Variable* v = logged.addVariable(0, inf);
        logged.addCoefficient(v, logged.objectiveRow(), 1.0);
        logged.addCoefficient(v, r, 1.0);
        testing::internal::CaptureStdout();
        logged.solve();
        logged.solve();
        testing::internal::GetCapturedStdout();
        qunsetenv("CV_SOLVER_LOG");
        EXPECT_TRUE(logged.mosekBackEnd()->logging());
        EXPECT_EQ(logged.mosekBackEnd()->logCount(), 2);
    }
    QFile csv(dir.filePath("slope.vireo.MOSEK.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], "Header data");
    EXPECT_EQ(lines[3], "Iteration, MPL_status, intsolsta, primalobj, dualobj, ratio, ratio2, scaleFactor, "
                        "primalobjScaled, dualobjScaled, pviolcon, pviolvar, dviolcon, dviolvar");
    EXPECT_TRUE(lines[4].startsWith("1, 1, MSK_SOL_STA_OPTIMAL, 5, 5, ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith("2, 1, ")) << lines[5].toStdString();
    QFile text(dir.filePath("slope.vireo.MOSEK.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(text.readAll());
    EXPECT_FALSE(log.contains("earlier run")) << "the text log is begun anew, as the CSV log is";
    EXPECT_EQ(log.count("Adding variables\n"), 1) << log.toStdString();
    EXPECT_EQ(log.count("Solution summary\n"), 2) << log.toStdString();
    EXPECT_EQ(log.count("Optimizer summary\n  optimizer: "), 2) << log.toStdString();
}

// Debug output and the problem-file switch write into the working folder: the program as the
// optimiser gets it, which reads back to the same optimum; debug output also turns the logs on,
// with the text log under its bare name.
TEST(MosekFiles, DebugOutputAndProblemFilesGoToTheWorkingFolder) {
    struct Case {
        const char* name;
        bool debugOutput;
        int writeProblemFiles;
    };
    for (const Case& c : {Case{"debug output", true, 0}, Case{"problem files", false, 1}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        {
            Matrix m;
            m.logFileBase = dir.filePath("wall.vireo").toStdString();
            m.debugOutput = c.debugOutput;
            m.writeProblemFiles = c.writeProblemFiles;
            m.createBackEnd(BrandMosek);
            Constraint* r = m.addConstraint('G', 5.0);
            Variable* v = m.addVariable(0, inf);
            Variable* w = m.addVariable(0, inf);
            m.addCoefficient(v, m.objectiveRow(), 1.0);
            m.addCoefficient(w, m.objectiveRow(), 3.0);
            m.addCoefficient(v, r, 1.0);
            m.addCoefficient(w, r, 2.0);
            testing::internal::CaptureStdout();
            EXPECT_NEAR(m.solve(), 5.0, 1e-9);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(m.mosekBackEnd()->logging(), c.debugOutput);
        }
        ASSERT_TRUE(QDir::setCurrent(previous));
        CoinMpsIO reader;
        reader.messageHandler()->setLogLevel(0);
        ASSERT_EQ(reader.readMps(dir.filePath("LP_mosek.mps").toLocal8Bit().constData(), ""), 0);
        ClpSimplex model;
        model.messageHandler()->setLogLevel(0);
        model.loadProblem(*reader.getMatrixByCol(), reader.getColLower(), reader.getColUpper(),
                          reader.getObjCoefficients(), reader.getRowLower(), reader.getRowUpper());
        model.dual();
        EXPECT_NEAR(model.objectiveValue(), 5.0, 1e-9);
        EXPECT_TRUE(QFile::exists(dir.filePath("LP_mosek.lp")));
        EXPECT_EQ(QFile::exists(dir.filePath("MOSEK.txt")), c.debugOutput);
        EXPECT_EQ(QFile::exists(dir.filePath("wall.vireo.MOSEK.csv")), c.debugOutput);
        EXPECT_FALSE(QFile::exists(dir.filePath("wall.vireo.MOSEK.txt")));
    }
}

/// A feedback that records the failures reported to the user, and whose keep-alive call can be
/// made to throw, as a failing interface would inside the optimiser.
class CrashingFeedback : public test::LogRecorder {
public:
    void reportError(const QString& text, bool fatal) override {
        errors.push_back(text.toStdString());
        fatalErrors += fatal ? 1 : 0;
    }
    void keepAlive() override {
        if (crash)
            throw std::runtime_error("interface failure");
    }
    bool crash = true;
    std::vector<std::string> errors;
    int fatalErrors = 0;
};

// Anything thrown inside the optimiser ends the solve as a solver error, tells the user how to get
// a log, and leaves nothing behind: the next solve gives the program again and solves it.
TEST_F(MosekBrandTest, ACrashInsideTheOptimiserIsReportedAndTheNextSolveRecovers) {
    CrashingFeedback feedback;
    m.setFeedback(&feedback);
    m.currentProblem()->setStatus(Optimal);
    EXPECT_EQ(m.solve(), 0.0);
    EXPECT_EQ(m.status(), SolverError);
    EXPECT_EQ(m.callStatus(), CallStatus::Failed);
    ASSERT_EQ(feedback.errors.size(), 1u);
    EXPECT_EQ(feedback.errors[0], "Solver crashed, to generate a log file please rerun the application with "
                                  "system variable CV_SOLVER_LOG=1");
    EXPECT_EQ(feedback.fatalErrors, 1);
    feedback.crash = false;
    EXPECT_NEAR(m.solve(), 5.0, 1e-9);
    EXPECT_EQ(m.status(), Optimal);
    EXPECT_EQ(feedback.errors.size(), 1u);
    EXPECT_EQ(task().numColumns(), 1);
}

// The log says which optimiser solved each program, as the matrix chose it.
TEST_F(MosekBrandTest, TheOptimizerSummaryNamesTheOptimiser) {
    const struct {
        Optimizer optimizer;
        const char* line;
    } cases[] = {{Optimizer::Dual, "  optimizer: dual simplex"},
                 {Optimizer::Primal, "  optimizer: primal simplex"},
                 {Optimizer::Interior, "  optimizer: interior point"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Matrix fresh;
        fresh.setOptimizer(c.optimizer);
        fresh.createBackEnd(BrandMosek);
        Constraint* r = fresh.addConstraint('G', 5.0);
        Variable* v = fresh.addVariable(0, inf);
        fresh.addCoefficient(v, fresh.objectiveRow(), 1.0);
        fresh.addCoefficient(v, r, 1.0);
        std::string log;
        fresh.mosekBackEnd()->task()->setLogCallback([&](const std::string& text) { log += text; });
        testing::internal::CaptureStdout();
        EXPECT_NEAR(fresh.solve(), 5.0, 1e-9);
        testing::internal::GetCapturedStdout();
        const std::size_t summary = log.find("Optimizer summary\n");
        ASSERT_NE(summary, std::string::npos) << log;
        EXPECT_EQ(log.compare(summary + 18, std::strlen(c.line), c.line), 0) << log;
        EXPECT_NE(log.find("  time: ", summary), std::string::npos) << log;
        EXPECT_LT(log.find("Solution summary\n"), summary) << log;
    }
}

// Each solve writes the program it solves, numbered in order: the second file holds the column
// appended between the two solves.
TEST_F(MosekBrandTest, EachSolveWritesItsProgramWhenAsked) {
    QTemporaryDir dir;
    const std::string prefix = dir.filePath("pass").toStdString();
    qputenv("CV_SOLVER_MPS", QByteArray::fromStdString(prefix));
    EXPECT_NEAR(solveQuietly(), 5.0, 1e-9);
    Variable* y = m.addVariable(0, inf);
    m.addCoefficient(y, m.objectiveRow(), 0.5);
    m.addCoefficient(y, row, 1.0);
    EXPECT_NEAR(solveQuietly(), 2.5, 1e-9);
    qunsetenv("CV_SOLVER_MPS");
    for (const auto& [n, columns, objective] : {std::tuple{1, 1, 5.0}, std::tuple{2, 2, 2.5}}) {
        SCOPED_TRACE(n);
        CoinMpsIO reader;
        reader.messageHandler()->setLogLevel(0);
        ASSERT_EQ(reader.readMps((prefix + "." + std::to_string(n) + ".mps").c_str(), ""), 0);
        EXPECT_EQ(reader.getNumRows(), 1);
        ASSERT_EQ(reader.getNumCols(), columns);
        ClpSimplex model;
        model.messageHandler()->setLogLevel(0);
        model.loadProblem(*reader.getMatrixByCol(), reader.getColLower(), reader.getColUpper(),
                          reader.getObjCoefficients(), reader.getRowLower(), reader.getRowUpper());
        model.dual();
        EXPECT_NEAR(model.objectiveValue(), objective, 1e-9);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(prefix + ".3.mps")));
}

// Solution statuses without a verified optimum are classified by the relative duality gap.
TEST(MosekStatus, SolutionStatusToProblemStatus) {
    struct Case {
        int solutionStatus;
        bool stalled;
        double gap;
        bool infoUnavailable;
        int expected;
    };
    const Case cases[] = {
        {1, false, 0.0, false, Optimal},          {9, false, 0.0, false, Optimal},
        {5, false, 0.0, false, Infeasible},       {6, true, 0.0, false, Unbounded},
        {3, false, 0.005, false, SolverError},    {0, false, 0.005, false, SlowProgress},
        {0, false, 0.5, false, UnknownLargeGap},  {3, true, 0.005, false, SlowProgress},
        {0, true, 0.5, false, UnknownLargeGap},   {2, false, 0.0, true, NoSolutionInfo},
        {0, false, 1e30, false, UnknownLargeGap},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MosekMatrix::problemStatus(c.solutionStatus, c.stalled, c.gap, c.infoUnavailable),
                  c.expected)
            << c.solutionStatus << " " << c.stalled << " " << c.gap;
}

// Regression: a solution status without a verdict was called slow progress (a small gap)
// without the gap ever being computed, and passed on an objective read from a point that broke a
// row by 1e-3. Such a point is no approximate solution: its gap counts as 1e30.
TEST(MosekStatus, UnsettledSolutionsAreJudgedByTheirGapAndTheirPoint) {
    struct Case {
        const char* name;
        double primal, dual, rowViolation, columnViolation;
        int expected; ///< for solution status 0, not stalled
    };
    const Case cases[] = {
        {"point breaking a row", 157.3517075, 157.3517075, 1e-3, 0.0, UnknownLargeGap},
        {"point breaking a bound", 157.3517075, 157.3517075, 0.0, 1.7e-3, UnknownLargeGap},
        {"close objectives", 157.35, 157.0, 0.0, 0.0, SlowProgress},
        {"far objectives", 157.35, 100.0, 0.0, 0.0, UnknownLargeGap},
        {"no objective", 0.0, 0.0, 0.0, 0.0, UnknownLargeGap},
        {"NaN violation", 157.35, 157.35, std::nan(""), 0.0, UnknownLargeGap},
    };
    for (const Case& c : cases) {
        const double gap =
            MosekMatrix::unsettledGap(1.0, c.primal, c.dual, c.rowViolation, c.columnViolation);
        EXPECT_EQ(MosekMatrix::problemStatus(0, false, gap, false), c.expected) << c.name;
    }
}

TEST_F(MosekBrandTest, StatusNamesAndTuningStages) {
    EXPECT_STREQ(MosekMatrix::solutionStatusName(1), "MSK_SOL_STA_OPTIMAL");
    EXPECT_STREQ(MosekMatrix::solutionStatusName(6), "MSK_SOL_STA_DUAL_INFEAS_CER");
    EXPECT_STREQ(MosekMatrix::solutionStatusName(9), "MSK_SOL_STA_INTEGER_OPTIMAL");
    EXPECT_STREQ(MosekMatrix::solutionStatusName(7), "Not Mosek error!");

    // Every stage still solves to the same verified optimum.
    const test::LpData lp = test::randomLp(80, 160, 4, 5, 160);
    std::vector<Constraint*> rows;
    std::vector<Variable*> cols;
    Matrix big;
    big.createBackEnd(BrandMosek);
    test::addToMatrix(big, lp, 0, 80, 0, 160, rows, cols);
    testing::internal::CaptureStdout();
    const double reference = big.solve();
    ASSERT_EQ(big.status(), Optimal);
    task::Task& t = *big.mosekBackEnd()->task();
    for (int stage : {1, 2, 3}) {
        big.tuneSolver(stage);
        EXPECT_NEAR(big.solve(), reference, 1e-7 * (1 + std::fabs(reference))) << stage;
        EXPECT_EQ(big.status(), Optimal) << stage;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(t.setting(task::Setting::Scaling), 0);
    EXPECT_EQ(t.setting(task::Setting::Algorithm), task::AlgorithmDual);
    EXPECT_EQ(t.setting(task::Setting::WarmStart), 0);
    big.tuneSolver(0);
    EXPECT_EQ(t.setting(task::Setting::Scaling), 1);
    EXPECT_EQ(t.setting(task::Setting::Algorithm), task::AlgorithmInterior);
}

TEST(Task, RowBoundSidesAndDualSplit) {
    task::Environment env;
    task::Task t(env);
    ASSERT_EQ(t.appendRows(1), task::Response::Ok);
    ASSERT_EQ(t.appendColumns(1), task::Response::Ok);
    EXPECT_EQ(t.setElement(1, 0, 1.0), task::Response::IndexOutOfRange);
    ASSERT_EQ(t.setElement(0, 0, 1.0), task::Response::Ok);
    ASSERT_EQ(t.setColumnBound(0, task::Bound::Free, 0, 0), task::Response::Ok);
    ASSERT_EQ(t.setObjective({0}, {-1.0}), task::Response::Ok);
    // A free row given an upper side, then a lower side: 1 <= x <= 3.
    ASSERT_EQ(t.changeRowBound(0, false, 3.0), task::Response::Ok);
    ASSERT_EQ(t.changeRowBound(0, true, 1.0), task::Response::Ok);
    ASSERT_EQ(t.optimize(), task::Response::Ok);
    task::SolutionStatus status;
    ASSERT_EQ(t.solutionStatus(task::SolutionKind::Interior, status), task::Response::Ok);
    EXPECT_EQ(status, task::SolutionStatus::Optimal);
    double objective = 0.0;
    t.primalObjective(task::SolutionKind::Basic, objective);
    EXPECT_NEAR(objective, -3.0, 1e-12);
    double lower = -1.0;
    double upper = -1.0;
    ASSERT_EQ(t.rowDuals(task::SolutionKind::Interior, &lower, &upper), task::Response::Ok);
    EXPECT_NEAR(lower, 0.0, 1e-12);
    EXPECT_NEAR(upper, 1.0, 1e-12); // the upper side binds: price -1 = lower - upper
    EXPECT_EQ(t.solutionStatus(task::SolutionKind::Integer, status), task::Response::NoSolution);
    EXPECT_EQ(t.setInteger(0), task::Response::Unsupported);
}

// A problem whose first program was small goes on extending its basis by the primal simplex
// after its programs pass the size at which a cold one goes to the barrier, until they have grown
// far past it. The first program is y_i >= 1 for each of its rows (cost 1 each); the second adds
// x1 + x2 >= 1 in two new columns of cost 1, and where the problem grew far, more rows y_i >= 1.
// The tie between x1 and x2 shows the method: the simplex ends on a vertex (one of them 1), the
// barrier without a crossover at the centre (both 1/2). The optimum is the number of rows.
TEST(Task, AProblemThatStartedSmallKeepsTheSimplexUntilItHasGrownFar) {
    using mpl::detail::SolveOptions;
    constexpr int limit = SolveOptions::largeProgramRows;
    struct Case {
        const char* name;
        int first, grown;
        bool vertex;
    };
    const Case cases[] = {
        {"small start, past the limit", limit - 1, 0, true},
        {"small start, grown far", limit - 1, SolveOptions::smallStartKeepsSimplexRows - limit, false},
        {"large start", limit, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task::Environment env;
        task::Task t(env);
        task::ProblemData data;
        data.rows = data.columns = c.first;
        for (int i = 0; i < c.first; ++i) {
            data.objective.push_back(1.0);
            data.columnStart.push_back(i);
            data.columnEnd.push_back(i + 1);
            data.rowIndex.push_back(i);
            data.value.push_back(1.0);
            data.rowBound.push_back(task::Bound::Lower);
            data.rowLower.push_back(1.0);
            data.rowUpper.push_back(inf);
            data.columnBound.push_back(task::Bound::Lower);
            data.columnLower.push_back(0.0);
            data.columnUpper.push_back(inf);
        }
        ASSERT_EQ(t.inputData(data), task::Response::Ok);
        ASSERT_EQ(t.optimize(), task::Response::Ok);

        const int tie = c.first;
        const int x1 = c.first + c.grown;
        ASSERT_EQ(t.appendRows(c.grown + 1), task::Response::Ok);
        ASSERT_EQ(t.appendColumns(c.grown + 2), task::Response::Ok);
        for (int k = 0; k < c.grown; ++k) {
            const int row = c.first + 1 + k;
            const int column = c.first + k;
            ASSERT_EQ(t.setElement(row, column, 1.0), task::Response::Ok);
            ASSERT_EQ(t.setRowBound(row, task::Bound::Lower, 1.0, inf), task::Response::Ok);
        }
        for (int column = c.first; column < x1 + 2; ++column)
            ASSERT_EQ(t.setColumnBound(column, task::Bound::Lower, 0.0, inf), task::Response::Ok);
        ASSERT_EQ(t.setElement(tie, x1, 1.0), task::Response::Ok);
        ASSERT_EQ(t.setElement(tie, x1 + 1, 1.0), task::Response::Ok);
        ASSERT_EQ(t.setRowBound(tie, task::Bound::Lower, 1.0, inf), task::Response::Ok);
        std::vector<int> columns;
        for (int column = c.first; column < x1 + 2; ++column)
            columns.push_back(column);
        ASSERT_EQ(t.setObjective(columns, std::vector<double>(columns.size(), 1.0)), task::Response::Ok);
        ASSERT_EQ(t.optimize(), task::Response::Ok);

        double objective = 0.0;
        double x[2] = {0.0, 0.0};
        ASSERT_EQ(t.primalObjective(task::SolutionKind::Basic, objective), task::Response::Ok);
        ASSERT_EQ(t.primalValues(task::SolutionKind::Basic, x1, x1 + 2, x), task::Response::Ok);
        EXPECT_NEAR(objective, c.first + c.grown + 1.0, 1e-6);
        EXPECT_NEAR(x[0] + x[1], 1.0, 1e-7);
        EXPECT_NEAR(std::fabs(x[0] - x[1]), c.vertex ? 1.0 : 0.0, 1e-6);
    }
}

/// min x + 2y  s.t.  x + y >= 2,  x <= 1.5 (a row): optimum (1.5, 0.5), value 2.5.
task::ProblemData handProblem() {
    task::ProblemData data;
    data.rows = 2;
    data.columns = 2;
    data.objective = {1.0, 2.0};
    data.columnStart = {0, 2};
    data.columnEnd = {2, 3};
    data.rowIndex = {0, 1, 0};
    data.value = {1.0, 1.0, 1.0};
    data.rowBound = {task::Bound::Lower, task::Bound::Upper};
    data.rowLower = {2.0, -inf};
    data.rowUpper = {inf, 1.5};
    data.columnBound = {task::Bound::Lower, task::Bound::Lower};
    data.columnLower = {0.0, 0.0};
    data.columnUpper = {inf, inf};
    return data;
}

// An exception from inside an optimisation (here from the progress callback, which processes
// interface events) reaches the caller. The solver's model is then not to be trusted, and the
// task keeps no other copy of the program: it holds none until the program is given again.
TEST(Task, AfterAnExceptionDuringTheSolveTheProgramIsGivenAgain) {
    task::Environment env;
    task::Task t(env);
    ASSERT_EQ(t.inputData(handProblem()), task::Response::Ok);
    ASSERT_EQ(t.optimize(), task::Response::Ok);

    int calls = 0;
    t.setProgressCallback([&calls] {
        if (++calls == 2)
            throw std::runtime_error("interface failure");
        return false;
    });
    ASSERT_EQ(t.changeRowBound(0, true, 3.0), task::Response::Ok); // x + y >= 3
    ASSERT_EQ(t.setElement(1, 1, 1.0), task::Response::Ok);        // x + y <= 1.5
    EXPECT_THROW(t.optimize(), std::runtime_error);
    EXPECT_EQ(t.primalValues(task::SolutionKind::Basic, 0, 2, nullptr), task::Response::NoSolution);
    EXPECT_EQ(t.numRows(), 0);
    EXPECT_EQ(t.numColumns(), 0);
    EXPECT_EQ(t.optimize(), task::Response::InvalidArgument);

    t.setProgressCallback(nullptr);
    task::ProblemData again = handProblem();
    again.rowLower[0] = 3.0; // x + y >= 3, x <= 1.5: x = 1.5, y = 1.5
    ASSERT_EQ(t.inputData(again), task::Response::Ok);
    ASSERT_EQ(t.optimize(), task::Response::Ok);
    double objective = 0.0;
    double x[2] = {0.0, 0.0};
    ASSERT_EQ(t.primalObjective(task::SolutionKind::Basic, objective), task::Response::Ok);
    ASSERT_EQ(t.primalValues(task::SolutionKind::Basic, 0, 2, x), task::Response::Ok);
    EXPECT_NEAR(objective, 4.5, 1e-9);
    EXPECT_NEAR(x[0], 1.5, 1e-9);
    EXPECT_NEAR(x[1], 1.5, 1e-9);
}

// The optimiser is a setting of the task; every one ends at the same checked optimum, also
// after changes that leave a basis to start from.
TEST(Task, EveryAlgorithmReachesTheCheckedOptimum) {
    for (int algorithm :
         {task::AlgorithmDual, task::AlgorithmPrimal, task::AlgorithmInterior, task::AlgorithmAutomatic}) {
        task::Environment env;
        task::Task t(env);
        ASSERT_EQ(t.setSetting(task::Setting::Algorithm, algorithm), task::Response::Ok);
        ASSERT_EQ(t.inputData(handProblem()), task::Response::Ok);
        double objective = 0.0;
        ASSERT_EQ(t.optimize(), task::Response::Ok) << algorithm;
        ASSERT_EQ(t.primalObjective(task::SolutionKind::Interior, objective), task::Response::Ok);
        EXPECT_NEAR(objective, 2.5, 1e-9) << algorithm;
        ASSERT_EQ(t.changeRowBound(1, false, 1.0), task::Response::Ok); // x <= 1: x = 1, y = 1
        ASSERT_EQ(t.optimize(), task::Response::Ok) << algorithm;
        ASSERT_EQ(t.primalObjective(task::SolutionKind::Interior, objective), task::Response::Ok);
        EXPECT_NEAR(objective, 3.0, 1e-9) << algorithm;
        task::SolutionStatus status;
        ASSERT_EQ(t.solutionStatus(task::SolutionKind::Interior, status), task::Response::Ok);
        EXPECT_EQ(status, task::SolutionStatus::Optimal) << algorithm;
    }
    task::Environment env;
    task::Task t(env);
    EXPECT_EQ(t.setting(task::Setting::Algorithm), task::AlgorithmInterior);
    EXPECT_EQ(t.setSetting(task::Setting::Algorithm, 4), task::Response::InvalidArgument);
}

/// Many slip-lines in miniature, each its own block of three rows: plastic multipliers p, q >= 0
/// with the same flow-rule and work terms (the optimum may split between them), r >= 0, the free
/// jump v and the free work w (cost 1):
///   −v + f p + f q − r = 0      the flow rule (f scales with the strength, as tan phi does)
///   −w + 2 p + 2 q + 3 r = 0    the work equation
///    v = 1                       the normalisation
/// Each block's optimum is p + q = 1 / f, r = 0: the work 2 / f. Enough blocks that the barrier
/// answers without a crossover.
constexpr int slipLineBlocks = 1700;

task::ProblemData slipLineBlocksProblem() {
    task::ProblemData data;
    data.rows = 3 * slipLineBlocks;
    data.columns = 5 * slipLineBlocks;
    for (int b = 0; b < slipLineBlocks; ++b) {
        const int row = 3 * b;
        // p, q, r, v, w
        const std::vector<std::vector<std::pair<int, double>>> columns = {{{row, 1.0}, {row + 1, 2.0}},
                                                                          {{row, 1.0}, {row + 1, 2.0}},
                                                                          {{row, -1.0}, {row + 1, 3.0}},
                                                                          {{row, -1.0}, {row + 2, 1.0}},
                                                                          {{row + 1, -1.0}}};
        for (std::size_t k = 0; k < columns.size(); ++k) {
            data.columnStart.push_back(static_cast<long>(data.rowIndex.size()));
            for (const auto& [i, a] : columns[k]) {
                data.rowIndex.push_back(i);
                data.value.push_back(a);
            }
            data.columnEnd.push_back(static_cast<long>(data.rowIndex.size()));
            const bool free = k >= 3;
            data.columnBound.push_back(free ? task::Bound::Free : task::Bound::Lower);
            data.columnLower.push_back(free ? -inf : 0.0);
            data.columnUpper.push_back(inf);
            data.objective.push_back(k == 4 ? 1.0 : 0.0);
        }
        for (int i = 0; i < 3; ++i) {
            data.rowBound.push_back(task::Bound::Fixed);
            data.rowLower.push_back(i == 2 ? 1.0 : 0.0);
            data.rowUpper.push_back(i == 2 ? 1.0 : 0.0);
        }
    }
    return data;
}

// The steps of a search over a factor that scales coefficients: the first optimum is the
// barrier's point (no basis), which the task crosses over to a basis of its own program before
// the step's coefficients go in; each step then starts from the basis before it. Every step
// reaches the checked optimum a task that starts afresh reaches.
TEST(Task, StepsThatChangeCoefficientsStartFromTheBasisBeforeThemAndReachTheSameOptimum) {
    task::Environment env;
    task::Task carried(env);
    ASSERT_EQ(carried.inputData(slipLineBlocksProblem()), task::Response::Ok);
    ASSERT_EQ(carried.optimize(), task::Response::Ok);
    double objective = 0.0;
    ASSERT_EQ(carried.primalObjective(task::SolutionKind::Basic, objective), task::Response::Ok);
    EXPECT_NEAR(objective, 2.0 * slipLineBlocks, 1e-6 * slipLineBlocks);
    ASSERT_EQ(carried.setSetting(task::Setting::CarryBasis, 1), task::Response::Ok);
    EXPECT_EQ(carried.setting(task::Setting::CarryBasis), 1);
    for (const double f : {0.5, 0.8, 2.0}) {
        SCOPED_TRACE(f);
        task::Task fresh(env);
        task::ProblemData data = slipLineBlocksProblem();
        for (int b = 0; b < slipLineBlocks; ++b)
            for (int k : {0, 1}) {
                data.value[static_cast<std::size_t>(data.columnStart[5 * b + k])] = f;
                ASSERT_EQ(carried.setElement(3 * b, 5 * b + k, f), task::Response::Ok);
            }
        ASSERT_EQ(fresh.inputData(data), task::Response::Ok);
        ASSERT_EQ(carried.optimize(), task::Response::Ok);
        ASSERT_EQ(fresh.optimize(), task::Response::Ok);
        task::SolutionStatus status;
        ASSERT_EQ(carried.solutionStatus(task::SolutionKind::Basic, status), task::Response::Ok);
        EXPECT_EQ(status, task::SolutionStatus::Optimal);
        double expected = 0.0;
        ASSERT_EQ(carried.primalObjective(task::SolutionKind::Basic, objective), task::Response::Ok);
        ASSERT_EQ(fresh.primalObjective(task::SolutionKind::Basic, expected), task::Response::Ok);
        EXPECT_NEAR(objective, 2.0 / f * slipLineBlocks, 1e-6 * slipLineBlocks);
        EXPECT_NEAR(objective, expected, 1e-7 * expected);
        std::vector<double> x(5 * slipLineBlocks);
        ASSERT_EQ(carried.primalValues(task::SolutionKind::Basic, 0, 5 * slipLineBlocks, x.data()),
                  task::Response::Ok);
        for (int b = 0; b < slipLineBlocks; b += 199) {
            EXPECT_NEAR(x[5 * b] + x[5 * b + 1], 1.0 / f, 1e-7) << "block " << b;
            EXPECT_NEAR(x[5 * b + 2], 0.0, 1e-7) << "block " << b;
            EXPECT_NEAR(x[5 * b + 3], 1.0, 1e-7) << "block " << b;
        }
    }
    EXPECT_EQ(carried.recoveryCount(), 0);
}

} // namespace
} // namespace mpl
