#pragma once

#include <memory>

namespace kfx {
class Feedback;
}

namespace mpl {

class Matrix;
class WorkTeam;

/// How a call to a back end went, kept apart from the status of the problem it solved (which says
/// what the solver found: optimal, infeasible, unbounded, ...). A call can succeed and find the
/// problem infeasible; it can also fail before any solver had a say.
enum class CallStatus : int {
    Ok = 0,         ///< the solver ran and the problem's status says what it found
    Refused = 1,    ///< input no solver of this application takes: nothing was solved
    Failed = 2,     ///< the back end or its solver failed; the problem's status is SolverError
    Stopped = 3,    ///< the feedback asked the solve to stop
    Unavailable = 4 ///< the brand's solver is not part of this application
};

/// Name of a call status, for logs and test output.
const char* callStatusName(CallStatus status);

/// Result of one solve by a back end.
struct SolveResult {
    CallStatus call = CallStatus::Ok;
    /// The objective of a checked optimum, 1e30 for an unbounded problem, 0 otherwise.
    double objective = 0.0;
};

/// The link between a matrix and the solver of one brand. Each solve hands over what changed in the
/// matrix since the last solve (or the whole program), solves the matrix's current problem, sets
/// the problem's status and, for a checked optimum, reads its values, reduced costs and duals back
/// into the matrix. Messages and the stop request travel through the feedback of the call.
class BackEnd {
public:
    BackEnd() = default;
    virtual ~BackEnd() = default;
    BackEnd(const BackEnd&) = delete;
    BackEnd& operator=(const BackEnd&) = delete;

    /// The brand code (Brand) of this back end.
    virtual int brand() const = 0;
    /// Solves the matrix's current problem.
    virtual SolveResult solve(kfx::Feedback& feedback) = 0;
    /// Whether a solver stands behind this back end (the brands of solvers not part of this
    /// application answer false and solve nothing).
    virtual bool hasSolver() const { return true; }
    /// Solves whose first answer failed its check and needed a recovery.
    virtual int recoveryCount() const { return 0; }
    /// Passes a tuning stage to the solver; brands without stages ignore it.
    virtual void tune(int stage) { (void)stage; }
    /// The programs from the next solve on are near relatives of the last one (coefficients
    /// changed, columns and rows appended): each is started from a basis of the optimum before
    /// it, an interior point being crossed over to one first. Brands that keep no basis ignore it.
    virtual void carryBasis() {}
    /// On: a barrier whose complementarity gap stands still for a while is stopped short and a
    /// simplex finishes the program (for layouts that may hold no mechanism, whose programs can
    /// leave the barrier standing for its whole budget). Brands without a barrier ignore it.
    virtual void setBarrierStallWatch(bool on) { (void)on; }
    /// On: the program holds a column on which a layout without a mechanism rests (its first
    /// program then often rests on it alone). Brands that choose no method by it ignore it.
    virtual void setNoMechanismColumn(bool on) { (void)on; }
    /// Threads that may help the solves (Matrix::setWorkTeam); brands that share no work ignore it.
    virtual void setWorkTeam(WorkTeam* team) { (void)team; }
};

/// Makes the back end of a brand (Brand) for a matrix, which it sets the optimiser text of; null
/// for NoBrand and for codes that name no brand.
std::unique_ptr<BackEnd> makeBackEnd(int brand, Matrix& matrix);

} // namespace mpl
