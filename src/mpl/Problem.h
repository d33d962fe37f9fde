#pragma once

namespace mpl {

/// Codes of Problem::status, set by the matrix and its back ends.
enum SolveStatus : int {
    NotSolved = 0,
    Optimal = 1,
    Unbounded = 2,     ///< proven dual infeasible: the objective decreases without limit
    Infeasible = 4,    ///< proven primal infeasible
    SolverError = 8,   ///< any back-end failure, refused input, or a solution that failed its checks
    Stopped = 16,      ///< stopped on the user's request
    SlowProgress = 32, ///< no verified optimum, relative duality gap below 0.01
    NoSolutionInfo = 64,
    UnknownLargeGap = 256 ///< no verified optimum, relative duality gap of 0.01 or more
};

/// One linear program of the matrix (one per load case). All problems share the matrix's rows and
/// columns; they differ in per-problem activity, factored coefficient values and results.
class Problem {
public:
    Problem() = default;
    virtual ~Problem() = default;

    /// Minus the objective value of the last solve (not multiplied by the scale's inverse).
    double objective() const { return objective_; }
    void setObjective(double value) { objective_ = value; }
    /// One of SolveStatus; 0 until solved.
    int status() const { return status_; }
    void setStatus(int value) { status_ = value; }
    /// Column values are stored divided by the scale and returned multiplied by it; the solve
    /// result is multiplied by it.
    double scale() const { return scale_; }
    void setScale(double value) { scale_ = value; }

private:
    double objective_ = 0.0;
    int status_ = NotSolved;
    double scale_ = 1.0;
};

/// A value record kept for compatibility; nothing creates or reads one.
struct SubMatrix {
    virtual ~SubMatrix() = default;
    const void* source = nullptr;
    int first = 0;
    int count = 0;
    bool flag = false;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

} // namespace mpl
