#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mpl {
class WorkTeam;
}

namespace mpl::task {

/// Answer of every task call.
enum class Response : int {
    Ok = 0,
    Stalled = 1,     ///< the optimisation ended without a verified optimum; a solution can be read
    Interrupted = 2, ///< the progress callback asked to stop
    InvalidArgument = 3,
    IndexOutOfRange = 4,
    Unsupported = 5, ///< input this task cannot solve (semidefinite or integer columns)
    NoSolution = 6,  ///< no solution information is available
    OutOfMemory = 7,
    SolverFailure = 8,
    FileError = 9
};

/// Kind of bound of a row or column.
enum class Bound : int { Lower = 0, Upper = 1, Fixed = 2, Free = 3, Ranged = 4 };

/// Which solution to read. The task computes basic solutions; the interior one is the same.
enum class SolutionKind : int { Interior = 0, Basic = 1, Integer = 2 };

/// Status of a solution after an optimisation.
enum class SolutionStatus : int {
    Unknown = 0,
    Optimal = 1,
    PrimalFeasible = 2,
    DualFeasible = 3,
    PrimalAndDualFeasible = 4,
    PrimalInfeasibleCertificate = 5,
    DualInfeasibleCertificate = 6,
    IntegerOptimal = 9
};

/// Settings that change how the task solves.
enum class Setting : int {
    Algorithm, ///< AlgorithmInterior (default), AlgorithmDual, AlgorithmPrimal or AlgorithmAutomatic
    Scaling,   ///< 1 (default): scale the problem; 0: solve it unscaled
    WarmStart, ///< 1 (default): start from the last basis when the problem allows; 0: cold start
    Presolve,  ///< 1 (default): leave out the free columns that equality rows define; 0: solve whole
    /// 1: the programs that follow are near relatives of the last one (its coefficients changed,
    /// columns and rows appended): each starts from a basis of the optimum before it, an interior
    /// point crossed over to one first, and a large one goes on by the simplex method from there
    /// too. 0 (default): an interior point leaves no basis to start from.
    CarryBasis,
    /// 1: a barrier whose complementarity gap has not halved over SolveOptions::stallIterations
    /// iterations is stopped short and a simplex finishes the program. 0 (default): the barrier
    /// runs to its iteration limit.
    BarrierStallWatch,
    /// 1: the program holds a column that meets its normalisation alone at a fixed cost, on which
    /// a layout without a mechanism rests; a first program of nearly costless columns then goes by
    /// sifting (SiftedSolve.h). 0 (default): no such column.
    NoMechanismColumn
};
/// Dual simplex, from the last basis where the program allows.
constexpr int AlgorithmDual = 0;
/// Primal simplex, from the last basis where the program allows.
constexpr int AlgorithmPrimal = 1;
/// Interior point (barrier) with a crossover to a basis and a clean-up by the simplex method.
constexpr int AlgorithmInterior = 2;
/// Interior point without a usable basis or after columns were added; dual simplex from the
/// last basis otherwise.
constexpr int AlgorithmAutomatic = 3;

/// Quality figures of a solution, all computed from the problem data.
struct SolutionInfo {
    double primalObjective = 0.0;
    double dualObjective = 0.0;
    double rowPrimalViolation = 0.0;
    double columnPrimalViolation = 0.0;
    double rowDualViolation = 0.0;
    double columnDualViolation = 0.0;
};

/// A whole linear program in column-wise form, for Task::inputData.
struct ProblemData {
    int rows = 0;
    int columns = 0;
    std::vector<double> objective; ///< one per column
    std::vector<long> columnStart; ///< per column, into rowIndex and value
    std::vector<long> columnEnd;   ///< per column
    std::vector<int> rowIndex;
    std::vector<double> value;
    std::vector<Bound> rowBound;
    std::vector<double> rowLower, rowUpper;
    std::vector<Bound> columnBound;
    std::vector<double> columnLower, columnUpper;
};

/// The solver environment: version and shared settings.
class Environment {
public:
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    /// Version of the simplex code the task solves with.
    void version(int& major, int& minor, int& revision) const;
};

/// A linear program being built and solved: minimise c'x subject to row and column bounds.
/// Rows and columns are appended; elements, bounds and objective coefficients can be changed at
/// any time; the next optimisation starts from the previous basis where it can. Bounds beyond
/// 1e30 in magnitude, and bounds the bound kind leaves open, are infinite. The solver's model
/// is the only store of the elements: elements given since the last optimisation wait only
/// until the next one.
class Task {
public:
    explicit Task(Environment& environment);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /// Reserves room for rows, columns and elements; never shrinks.
    Response reserve(int rows, int columns, long elements);
    /// Replaces the whole problem.
    Response inputData(const ProblemData& data);
    /// Appends empty columns fixed at 0 and empty free rows.
    Response appendColumns(int count);
    Response appendRows(int count);

    Response setColumnBound(int column, Bound bound, double lower, double upper);
    Response setColumnBounds(const std::vector<int>& columns, const std::vector<Bound>& bounds,
                             const std::vector<double>& lower, const std::vector<double>& upper);
    Response setRowBound(int row, Bound bound, double lower, double upper);
    Response setRowBounds(const std::vector<int>& rows, const std::vector<Bound>& bounds,
                          const std::vector<double>& lower, const std::vector<double>& upper);
    /// Makes one side of a row's bounds finite with the given value, keeping the other side.
    Response changeRowBound(int row, bool lowerSide, double value);
    /// Sets elements (row, column) = value, replacing earlier values.
    Response setElement(int row, int column, double value);
    Response setElements(const std::vector<int>& rows, const std::vector<int>& columns,
                         const std::vector<double>& values);
    Response setObjective(const std::vector<int>& columns, const std::vector<double>& values);
    /// Declares columns integer: not supported, answers Unsupported.
    Response setInteger(int column);

    Response setSetting(Setting setting, int value);
    int setting(Setting setting) const;

    /// Solves. Ok when a solution status is available, Stalled when no verified optimum was
    /// reached, Interrupted when the progress callback asked to stop, SolverFailure or
    /// OutOfMemory when the solver failed. An exception from the progress callback reaches the
    /// caller. After an exception or a failure inside the solver the task holds no program
    /// (no rows, no columns): the caller gives it again.
    Response optimize();
    Response solutionStatus(SolutionKind kind, SolutionStatus& status) const;
    Response primalObjective(SolutionKind kind, double& value) const;
    Response solutionInfo(SolutionKind kind, SolutionInfo& info) const;
    /// Column values [first, last).
    Response primalValues(SolutionKind kind, int first, int last, double* values) const;
    /// Duals of the row lower and upper bounds (both non-negative; the row price is lower - upper).
    Response rowDuals(SolutionKind kind, double* lower, double* upper) const;
    /// Duals of the column lower and upper bounds (the reduced cost is lower - upper).
    Response columnDuals(SolutionKind kind, double* lower, double* upper) const;

    int numRows() const;
    int numColumns() const;

    /// Threads that help the optimisations with the work they can share (the reduced program's
    /// columns); not owned, and given again as null before the team ends. None: all of it on the
    /// calling thread. The answers are the same either way, to the last bit.
    void setWorkTeam(WorkTeam* team);

    /// Called during an optimisation; answering true stops it.
    void setProgressCallback(std::function<bool()> callback);
    /// Log lines go to this file (empty name: none), appended to what it holds or, without
    /// append, to the file begun anew; and to the log callback.
    Response setLogFile(const std::string& path, bool append = true);
    void setLogCallback(std::function<void(const std::string&)> callback);
    void log(const std::string& text);
    /// Writes a summary of the last optimisation to the log.
    void solutionSummary();
    /// Writes to the log how the last optimisation solved: the optimiser, its start and scaling,
    /// the reduction of the program, any recovery, and the time it took.
    void optimizerSummary();
    /// Writes the problem as free-format MPS (".mps") or LP (".lp") by the file's suffix, every
    /// number in a form that reads back to the same double.
    Response writeProblem(const std::string& path);
    /// Optimisations whose first answer failed its check and needed a recovery.
    int recoveryCount() const;

    /// Makes the next call of an operation ("reserve", "inputData", "appendColumns",
    /// "appendRows") answer the response without doing anything; for tests of failure paths.
    void failNext(const std::string& operation, Response response);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace mpl::task
