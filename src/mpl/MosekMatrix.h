#pragma once

#include <memory>
#include <string>

namespace mpl {

class Matrix;
namespace task {
class Environment;
class Task;
} // namespace task

/// The back end of brand 2: one solver environment and one task for its life. The first solve
/// describes the whole program in one call; later solves append new rows and columns and send
/// only what changed. Semidefinite columns and integer problems are refused (SolverError).
/// Optional log files are named after the project file (".MOSEK.txt", ".MOSEK.csv").
class MosekMatrix {
public:
    /// Sets the matrix's optimiser text; applies tuning stage 0.
    explicit MosekMatrix(Matrix* matrix);
    virtual ~MosekMatrix();
    MosekMatrix(const MosekMatrix&) = delete;
    MosekMatrix& operator=(const MosekMatrix&) = delete;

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

    /// Solves the matrix's current problem; returns the primal objective of the solution read,
    /// or 0 when none was read.
    double solve();

    /// Copied from the matrix before every solve: log files and problem files.
    bool debugOutput = false;
    bool logging() const { return logging_; }
    const std::string& csvFileName() const { return csvFileName_; }
    int logCount() const { return logCount_; }
    /// Solves whose first answer failed its check and needed a recovery.
    int recoveryCount() const;
    /// The task, for inspection by tests.
    task::Task* task() const { return task_.get(); }

private:
    int refuse(const char* what, int line);
    void openLogs();
    void writeCsvLine(int status, int solutionStatus, double p, double d, double g, double g2, double scale,
                      double rowViolation, double columnViolation, double rowDual, double columnDual);

    std::unique_ptr<task::Environment> env_;
    std::unique_ptr<task::Task> task_;
    Matrix* matrix_;
    bool logsDecided_ = false;
    bool logging_ = false;
    std::string csvFileName_;
    int logCount_ = 0;
};

} // namespace mpl
