#pragma once

#include "mpl/BackEnd.h"

#include <memory>
#include <optional>
#include <string>

namespace mpl {

class Matrix;
class Problem;
namespace task {
class Environment;
class Task;
enum class Response : int;
} // namespace task

/// The back end of brand 2: one solver environment and one task for its life. The first solve
/// describes the whole program in one call; later solves append new rows and columns and send
/// only what changed. Semidefinite columns and integer problems are refused (SolverError).
/// Optional log files are named after the matrix's logFileBase (".MOSEK.txt", ".MOSEK.csv").
class MosekMatrix : public BackEnd {
public:
    /// Sets the matrix's optimiser text; applies tuning stage 0.
    explicit MosekMatrix(Matrix* matrix);
    ~MosekMatrix() override;

    int brand() const override;
    void tune(int stage) override { setParameters(stage); }
    void carryBasis() override;
    void setBarrierStallWatch(bool on) override;
    void setNoMechanismColumn(bool on) override;
    void setWorkTeam(WorkTeam* team) override;

    /// Tuning stages: 0 defaults (scaled interior point with a crossover and a clean-up), 1 no
    /// scaling, 2 primal simplex, 3 cold unscaled dual simplex. Stages build on each other; other
    /// values change nothing. A matrix optimiser other than Optimizer::Default overrides the
    /// algorithm at each solve.
    void setParameters(int stage);
    /// Name of a solution status of the task.
    static const char* solutionStatusName(int status);
    /// The problem status (SolveStatus) for a solution status of the task: 1 and 9 optimal,
    /// 5 infeasible, 6 unbounded; any other by the relative duality gap: 64 when the solution
    /// information was unavailable, else 32 when stalled with a gap below 0.01, else 8 for a
    /// known status, else 32 below 0.01 and 256 from 0.01.
    static int problemStatus(int solutionStatus, bool stalled, double gap, bool infoUnavailable);
    /// The relative duality gap that judges a solution without a settled status: 1e30 when the
    /// scaled primal objective is below 1e-6, or when the point breaks a row or a bound by more
    /// than 1e-6 (it is then no approximate solution); else |(primal - dual) / primal|.
    static double unsettledGap(double scale, double primal, double dual, double rowViolation,
                               double columnViolation);

    /// Solves the matrix's current problem; the objective is the primal objective of the solution
    /// read, or 0 when none was read.
    SolveResult solve(kfx::Feedback& feedback) override;

    /// Copied from the matrix before every solve: log files and problem files.
    bool debugOutput = false;
    bool logging() const { return logging_; }
    const std::string& csvFileName() const { return csvFileName_; }
    int logCount() const { return logCount_; }
    /// Solves whose first answer failed its check and needed a recovery.
    int recoveryCount() const override;
    /// The task, for inspection by tests.
    task::Task* task() const { return task_.get(); }

private:
    SolveResult refuse(const char* what, int code, kfx::Feedback& feedback);
    /// The refusal of a program no solver of this brand takes (integer or semidefinite columns).
    std::optional<SolveResult> refuseUnsupported(kfx::Feedback& feedback);
    /// Runs the task's optimiser, polling the feedback for a stop; false when the solver threw
    /// (the task is then reloaded by the next solve).
    bool optimizeWatched(kfx::Feedback& feedback, task::Response& response);
    /// The problem's status and the call status from the optimiser's response, with the solution
    /// read back when there is one.
    SolveResult readOutcome(Problem* problem, task::Response& response, kfx::Feedback& feedback);
    /// A failed transfer leaves the task out of step with the matrix: the next solve reloads all.
    SolveResult transferFailed(task::Response response, const char* what, kfx::Feedback& feedback);
    /// Hands the task the whole program (first solve), or what was appended and changed since.
    /// Answers the first failed response and the step it failed in.
    task::Response transfer(Problem* problem, const char*& failedStep);
    task::Response loadWhole();
    task::Response appendNew();
    task::Response sendColumnChanges();
    task::Response sendRemovalsAndRightHandSides();
    task::Response sendProblemData(Problem* problem);
    /// The matrix's optimiser choice, when it makes one, overrides the tuning stage's algorithm.
    void chooseAlgorithm();
    /// Reads the solution status, and for a checked optimum the values and duals, into the
    /// problem; answers the objective (1e30 unbounded, 0 without an optimum).
    double readSolution(Problem* problem, bool stalled, task::Response& response);
    void readValuesAndDuals(Problem* problem, task::Response& response);
    void logScaleCorrection(const Problem* problem, double primal);
    void openLogs();
    /// With CV_SOLVER_MPS set, writes the program of this solve as an MPS file named after it.
    void writePassProgram();
    void writeCsvLine(int status, int solutionStatus, double p, double d, double g, double g2, double scale,
                      double rowViolation, double columnViolation, double rowDual, double columnDual);

    std::unique_ptr<task::Environment> env_;
    std::unique_ptr<task::Task> task_;
    Matrix* matrix_;
    bool logsDecided_ = false;
    bool logging_ = false;
    std::string csvFileName_;
    int logCount_ = 0;
    bool passProgramsDecided_ = false;
    std::string passProgramPrefix_;
    int passPrograms_ = 0;
};

} // namespace mpl
