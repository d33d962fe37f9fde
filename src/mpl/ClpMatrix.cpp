#include "mpl/ClpMatrix.h"

#include "mpl/Log.h"
#include "mpl/Matrix.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/EventHandler.h"
#include "mpl/clp/ReducedSolve.h"
#include "mpl/clp/WarmInterior.h"

#include "kfxcore/Feedback.h"

#include <ClpSimplex.hpp>
#include <CoinError.hpp>

#include <cfloat>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace mpl {

namespace {

/// CLP's own "no bound".
constexpr double clpInfinity = std::numeric_limits<double>::max();

/// A bound as CLP takes it: every bound that means no bound becomes CLP's own.
double toClp(double bound) {
    if (bound >= infinity)
        return clpInfinity;
    if (bound <= -infinity)
        return -clpInfinity;
    return bound;
}

void rowBounds(const Constraint* row, double& lower, double& upper) {
    const double inf = clpInfinity;
    switch (row->type()) {
    case 'G':
        lower = toClp(row->rhs());
        upper = inf;
        break;
    case 'L':
        lower = -inf;
        upper = toClp(row->rhs());
        break;
    case 'E':
        lower = upper = toClp(row->rhs());
        break;
    default: // not a constraint: leave the row free
        lower = -inf;
        upper = inf;
        break;
    }
}

/// Bounds of a column in the current problem: a partial column inactive in it is fixed at 0.
/// The column's bounds now reach the model: its change mark is cleared.
void columnBounds(Variable* v, Problem* problem, double& lower, double& upper) {
    if (v->kind() == 1) {
        v->setLower(0.0);
        v->setUpper(1.0);
    }
    v->clearBoundsChanged();
    if ((v->flags() & VariablePartial) && !v->isActive(problem)) {
        lower = upper = 0.0;
        return;
    }
    lower = toClp(v->lower());
    upper = toClp(v->upper());
}

/// Column-wise arrays of columns [first, last) of the matrix, without zero elements. A null slot
/// (a column removed before it was ever loaded) becomes an empty column fixed at 0 so that later
/// indexes do not move. Each column's new and changed records are cleared.
struct ColumnBlock {
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> rows;
    std::vector<double> values;
    std::vector<double> lower, upper, objective;

    ColumnBlock(const std::vector<Variable*>& columns, int first, int last, Problem* problem) {
        for (int j = first; j < last; ++j) {
            Variable* v = columns[j];
            double l = 0.0;
            double u = 0.0;
            double cost = 0.0;
            if (v) {
                for (Coefficient* c : v->coefficients()) {
                    const Constraint* row = c->row();
                    if (!row)
                        continue;
                    if (row->type() == 'N') {
                        cost = c->value();
                    } else if (c->value() != 0.0) {
                        rows.push_back(row->number());
                        values.push_back(c->value());
                    }
                }
                columnBounds(v, problem, l, u);
                v->setNewCoefficientCount(0);
                v->clearChangedCoefficients();
            }
            starts.push_back(static_cast<CoinBigIndex>(rows.size()));
            lower.push_back(l);
            upper.push_back(u);
            objective.push_back(cost);
        }
    }
    int count() const { return static_cast<int>(lower.size()); }
};

void sendCoefficient(ClpSimplex& model, int column, const Coefficient* c) {
    const Constraint* row = c->row();
    if (!row)
        return;
    if (row->type() == 'N')
        model.setObjectiveCoefficient(column, c->value());
    else
        model.modifyCoefficient(row->number(), column, c->value(), false);
}

} // namespace

struct ClpMatrix::Impl {
    /// What the transfer to the model added.
    struct Changes {
        bool firstLoad = false;
        bool columnsAdded = false;
        bool rowsAdded = false;
    };

    explicit Impl(Matrix& matrix) : m(matrix) { create(); }

    void create() {
        model = std::make_unique<ClpSimplex>();
        model->messageHandler()->setLogLevel(0);
        const EventHandler handler(model.get());
        model->passInEventHandler(&handler);
        lastProblem = nullptr;
        lastOptimal = false;
        lastInteriorPoint = false;
        barrierGaveUp = false;
        keptInterior = {};
    }
    /// With the basis carried, the interior point the last solve of the problem ended on is
    /// crossed over to a basis of its own program before this solve's changes reach the model.
    void crossOverLastPoint(const Problem* problem) {
        if (std::exchange(lastInteriorPoint, false) && carry && problem == lastProblem)
            lastOptimal = detail::crossOverToBasis(*model);
    }
    /// After a failure the model may be half updated: the next solve loads the whole program
    /// into a new one.
    void restart() {
        create();
        m.loadedRows_ = 0;
        m.loadedColumns_ = 0;
    }
    /// The model's own copy of the event handler.
    EventHandler* eventHandler() const { return dynamic_cast<EventHandler*>(model->eventHandler()); }

    const char* refusal() const;
    Changes transfer(Problem* problem);
    void loadWhole(Problem* problem);
    void appendRows(int first);
    void appendColumns(int first, Problem* problem);
    void sendColumnChanges(int loadedColumns, Problem* problem);
    void sendRemovals();
    void sendRightHandSides(int loadedRows);
    void sendProblemData(Problem* problem);
    detail::SolveOptions options(const Changes& changes, const Problem* problem) const;
    SolveResult readBack(const detail::SolveOutcome& outcome, Problem* problem, kfx::Feedback& feedback);
    void readSolution(Problem* problem);

    Matrix& m;
    std::unique_ptr<ClpSimplex> model;
    Problem* lastProblem = nullptr;
    bool lastOptimal = false;
    /// The last solve ended on a checked interior point, which the model still holds.
    bool lastInteriorPoint = false;
    /// Later solves start from a basis of the optimum before them (carryBasis).
    bool carry = false;
    /// A barrier that stands still is stopped short (setBarrierStallWatch).
    bool stallWatch = false;
    /// Threads that help the solves (setWorkTeam); not owned.
    WorkTeam* team = nullptr;
    /// The barrier gave up on a program of lastProblem: its later passes go by the simplex.
    bool barrierGaveUp = false;
    /// The elimination the first solve of lastProblem chose, kept for its later solves.
    detail::SolveOptions::Reduction reduction = detail::SolveOptions::Reduction::Choose;
    /// The interior point's iterate the last solve of lastProblem kept, for the next one to start
    /// from.
    detail::KeptInterior keptInterior;
    int recoveries = 0;
};

// This back end solves linear programs only: anything else would be solved as its linear
// relaxation and reported as optimal.
const char* ClpMatrix::Impl::refusal() const {
    if (m.integerProblem == 1)
        return "Integer problems are not supported by this solver";
    for (const Variable* v : m.variables_)
        if (v && (v->kind() & 4) && !(v->flags() & VariableRemoved))
            return "Semidefinite columns are not supported by this solver";
    return nullptr;
}

ClpMatrix::Impl::Changes ClpMatrix::Impl::transfer(Problem* problem) {
    const int nCols = m.numVariables();
    const int nRows = m.numConstraints();
    const int loadedRows = m.loadedRows_;
    const int loadedColumns = m.loadedColumns_;
    model->setFactorizationFrequency(nRows / 50 + 100);
    model->setPrimalTolerance(1e-8);
    model->setDualTolerance(1e-8);
    Changes changes;
    changes.firstLoad = loadedRows == 0 && loadedColumns == 0;
    if (changes.firstLoad) {
        loadWhole(problem);
        changes.columnsAdded = nCols > 0;
        changes.rowsAdded = nRows > 0;
    } else {
        changes.rowsAdded = loadedRows < nRows;
        if (changes.rowsAdded)
            appendRows(loadedRows);
        changes.columnsAdded = loadedColumns < nCols;
        if (changes.columnsAdded)
            appendColumns(loadedColumns, problem);
        sendColumnChanges(loadedColumns, problem);
    }
    sendRemovals();
    sendRightHandSides(loadedRows);
    sendProblemData(problem);
    m.loadedRows_ = nRows;
    m.loadedColumns_ = nCols;
    return changes;
}

void ClpMatrix::Impl::loadWhole(Problem* problem) {
    const int nRows = m.numConstraints();
    model->scaling(0);
    std::vector<double> rowLower(nRows, -clpInfinity);
    std::vector<double> rowUpper(nRows, clpInfinity);
    for (int k = 0; k < nRows; ++k) {
        if (Constraint* row = m.constraints_[k]) {
            rowBounds(row, rowLower[k], rowUpper[k]);
            row->setStatus(row->status() & ~ConstraintRhsChanged);
        }
    }
    const ColumnBlock block(m.variables_, 0, m.numVariables(), problem);
    model->loadProblem(block.count(), nRows, block.starts.data(), block.rows.data(), block.values.data(),
                       block.lower.data(), block.upper.data(), block.objective.data(), rowLower.data(),
                       rowUpper.data());
    m.rhsChanged_ = false;
}

/// Rows first..: empty, with their bounds, basic in a model that has a basis.
void ClpMatrix::Impl::appendRows(int first) {
    const int nRows = m.numConstraints();
    const int count = nRows - first;
    std::vector<double> lower(count, -clpInfinity);
    std::vector<double> upper(count, clpInfinity);
    std::vector<CoinBigIndex> starts(count + 1, 0);
    for (int k = first; k < nRows; ++k) {
        if (Constraint* row = m.constraints_[k]) {
            rowBounds(row, lower[k - first], upper[k - first]);
            row->setStatus(row->status() & ~ConstraintRhsChanged);
        }
    }
    model->addRows(count, lower.data(), upper.data(), starts.data(), nullptr, nullptr);
    if (model->statusArray())
        for (int k = first; k < nRows; ++k)
            model->setRowStatus(k, ClpSimplex::basic);
}

/// Columns first.. with their elements (in the old rows and the appended ones), each given a
/// warm-start status.
void ClpMatrix::Impl::appendColumns(int first, Problem* problem) {
    const int nCols = m.numVariables();
    const ColumnBlock block(m.variables_, first, nCols, problem);
    model->addColumns(block.count(), block.lower.data(), block.upper.data(), block.objective.data(),
                      block.starts.data(), block.rows.data(), block.values.data());
    for (int j = first; j < nCols; ++j)
        detail::placeNewColumn(*model, j);
}

/// Changed bounds, new and changed coefficients of the columns the model held already.
void ClpMatrix::Impl::sendColumnChanges(int loadedColumns, Problem* problem) {
    for (int j = 0; j < loadedColumns; ++j) {
        Variable* v = m.variables_[j];
        if (!v)
            continue;
        if (v->boundsChanged()) {
            double lower = 0.0;
            double upper = 0.0;
            columnBounds(v, problem, lower, upper);
            model->setColumnBounds(j, lower, upper);
        }
        const int fresh = v->newCoefficientCount();
        if (fresh > 0) {
            const auto& coefficients = v->coefficients();
            for (std::size_t k = coefficients.size() - fresh; k < coefficients.size(); ++k)
                sendCoefficient(*model, j, coefficients[k]);
            v->setNewCoefficientCount(0);
        }
        for (const Coefficient* c : v->changedCoefficients())
            sendCoefficient(*model, j, c);
        v->clearChangedCoefficients();
    }
}

/// Removals keep their index: a removed column is fixed at 0, a removed row made free.
void ClpMatrix::Impl::sendRemovals() {
    ClpSimplex& target = *model;
    m.dropRemoved([&target](int k) { target.setColumnBounds(k, 0.0, 0.0); },
                  [&target](int k) { target.setRowBounds(k, -clpInfinity, clpInfinity); });
}

/// Right-hand sides changed since the last solve, of the rows loaded before it.
void ClpMatrix::Impl::sendRightHandSides(int loadedRows) {
    if (!m.rhsChanged_)
        return;
    for (int k = 0; k < loadedRows; ++k) {
        Constraint* row = m.constraints_[k];
        if (row && (row->status() & ConstraintRhsChanged)) {
            double lower = 0.0;
            double upper = 0.0;
            rowBounds(row, lower, upper);
            if (row->type() == 'G' || row->type() == 'L' || row->type() == 'E')
                model->setRowBounds(k, lower, upper);
            row->setStatus(row->status() & ~ConstraintRhsChanged);
        }
    }
    m.rhsChanged_ = false;
}

/// Per-problem activity and factored values, for the problem being solved.
void ClpMatrix::Impl::sendProblemData(Problem* problem) {
    const int nCols = m.numVariables();
    for (int j = 0; j < nCols; ++j) {
        Variable* v = m.variables_[j];
        if (!v)
            continue;
        if (v->flags() & VariablePartial) {
            double lower = 0.0;
            double upper = 0.0;
            columnBounds(v, problem, lower, upper);
            model->setColumnBounds(j, lower, upper);
        }
        if (v->flags() & VariableFactored)
            for (const Coefficient* c : v->coefficients())
                if (c->isFactored())
                    sendCoefficient(*model, j, c);
    }
    for (int k = 0; k < m.numConstraints(); ++k) {
        Constraint* row = m.constraints_[k];
        if (!row || !(row->status() & ConstraintPartial))
            continue;
        double lower = -clpInfinity;
        double upper = clpInfinity;
        if (row->isActive(problem))
            rowBounds(row, lower, upper);
        model->setRowBounds(k, lower, upper);
    }
}

/// The matrix's optimiser choice, with the last basis worth starting from when it is an optimum
/// of the same problem.
detail::SolveOptions ClpMatrix::Impl::options(const Changes& changes, const Problem* problem) const {
    const bool warm = !changes.firstLoad && problem == lastProblem && lastOptimal;
    detail::Choice choice = detail::Choice::Dual;
    switch (m.optimizer()) {
    case Optimizer::Primal:
        choice = detail::Choice::Primal;
        break;
    case Optimizer::Interior:
        choice = detail::Choice::Interior;
        break;
    case Optimizer::Automatic:
        choice = detail::Choice::Automatic;
        break;
    default:
        break;
    }
    detail::SolveOptions options =
        detail::chooseOptions(choice, warm, changes.columnsAdded, changes.rowsAdded, false,
                              model->getNumRows(), (barrierGaveUp && problem == lastProblem) || carry);
    options.reduction = problem == lastProblem ? reduction : detail::SolveOptions::Reduction::Choose;
    if (stallWatch)
        options.barrierStallIterations = detail::SolveOptions::stallIterations;
    options.team = team;
    return options;
}

SolveResult ClpMatrix::Impl::readBack(const detail::SolveOutcome& outcome, Problem* problem,
                                      kfx::Feedback& feedback) {
    using detail::ClpStatus;
    lastProblem = problem;
    lastOptimal = false;
    lastInteriorPoint = false;
    const auto failed = [&](const std::string& why) {
        problem->setStatus(SolverError);
        logLine(feedback, "mpl::clp " + why);
        return SolveResult{CallStatus::Failed, 0.0};
    };
    switch (outcome.status) {
    case ClpStatus::Optimal:
        if (!outcome.verified)
            return failed("The solution failed its check: " + outcome.check.reason);
        problem->setStatus(Optimal);
        readSolution(problem);
        lastOptimal = outcome.basic;
        lastInteriorPoint = !outcome.basic;
        // An interior point's objective as the check recomputed it from its values.
        return {CallStatus::Ok, outcome.basic ? model->objectiveValue() : outcome.check.primalObjective};
    case ClpStatus::PrimalInfeasible:
        problem->setStatus(Infeasible);
        return {CallStatus::Ok, 0.0};
    case ClpStatus::DualInfeasible:
        problem->setStatus(Unbounded);
        return {CallStatus::Ok, 1e30};
    case ClpStatus::StoppedOnLimit:
        return failed("Iteration Limit Reached");
    case ClpStatus::Errors:
        return failed("Is Abandoned");
    case ClpStatus::StoppedByEvent:
        problem->setStatus(Stopped);
        logLine(feedback, "mpl::clp solver was terminated\n");
        return {CallStatus::Stopped, 0.0};
    case ClpStatus::Unknown:
        // An infeasible verdict that neither its proof nor a solve from scratch bears out, and no
        // checked optimum: no answer, and no objective.
        problem->setStatus(UnknownLargeGap);
        logLine(feedback, "mpl::clp The solver's verdicts disagree: the status is unknown");
        return {CallStatus::Ok, 0.0};
    case ClpStatus::Unsolved:
        break;
    }
    return failed("Unknown error!");
}

void ClpMatrix::Impl::readSolution(Problem* problem) {
    const double* x = model->getColSolution();
    const double* rc = model->getReducedCost();
    const double* y = model->getRowPrice();
    for (int k = 0; k < m.numVariables(); ++k) {
        if (Variable* v = m.variables_[k])
            v->setSolution(x[k], rc[k], problem);
    }
    for (int k = 0; k < m.numConstraints(); ++k)
        if (Constraint* row = m.constraints_[k])
            row->setDual(y[k], problem);
}

namespace {
/// Gives the model's event handler the feedback of one solve, and takes it away after.
class FeedbackScope {
public:
    FeedbackScope(EventHandler* handler, kfx::Feedback& feedback) : handler_(handler) {
        if (handler_)
            handler_->setFeedback(&feedback);
    }
    ~FeedbackScope() {
        if (handler_)
            handler_->setFeedback(nullptr);
    }
    FeedbackScope(const FeedbackScope&) = delete;
    FeedbackScope& operator=(const FeedbackScope&) = delete;

private:
    EventHandler* handler_;
};
} // namespace

ClpMatrix::ClpMatrix(Matrix* matrix) : d_(std::make_unique<Impl>(*matrix)) {
    matrix->optimiserText = "Using CLP Optimiser \n";
}

ClpMatrix::~ClpMatrix() = default;

int ClpMatrix::brand() const { return BrandClp; }

int ClpMatrix::recoveryCount() const { return d_->recoveries; }

void ClpMatrix::carryBasis() { d_->carry = true; }

void ClpMatrix::setBarrierStallWatch(bool on) { d_->stallWatch = on; }

void ClpMatrix::setWorkTeam(WorkTeam* team) { d_->team = team; }

SolveResult ClpMatrix::solve(kfx::Feedback& feedback) {
    Problem* problem = d_->m.currentProblem();
    if (!problem)
        return {};
    if (feedback.isCanceled()) {
        problem->setStatus(Stopped);
        logLine(feedback, "mpl::clp solver was terminated\n");
        return {CallStatus::Stopped, 0.0};
    }
    if (const char* refused = d_->refusal()) {
        problem->setStatus(SolverError);
        logLine(feedback, std::string("mpl::clp ") + refused);
        return {CallStatus::Refused, 0.0};
    }
    try {
        d_->crossOverLastPoint(problem);
        const Impl::Changes changes = d_->transfer(problem);
        if (d_->model->getNumCols() == 0) {
            problem->setStatus(SolverError);
            logLine(feedback, "mpl::clp The problem has no columns");
            return {CallStatus::Refused, 0.0};
        }
        const FeedbackScope scope(d_->eventHandler(), feedback);
        detail::SolveOptions options = d_->options(changes, problem);
        if (problem != d_->lastProblem)
            d_->keptInterior = {};
        options.keptInterior = &d_->keptInterior;
        const detail::SolveOutcome outcome = detail::solveReducedChecked(*d_->model, options);
        if (outcome.recovered)
            ++d_->recoveries;
        if (options.reduction == detail::SolveOptions::Reduction::Choose)
            d_->reduction = outcome.reduction();
        d_->barrierGaveUp = (d_->barrierGaveUp && problem == d_->lastProblem) || outcome.barrierGaveUp;
        return d_->readBack(outcome, problem, feedback);
    } catch (const CoinError& e) {
        logLine(feedback, "mpl::clp " + e.message() + " in " + e.methodName());
    } catch (const std::exception& e) {
        logLine(feedback, std::string("mpl::clp ") + e.what());
    } catch (...) {
        // Not a failure of the solver: the caller gets it, with a model that is loaded afresh.
        problem->setStatus(SolverError);
        d_->restart();
        throw;
    }
    problem->setStatus(SolverError);
    d_->restart();
    return {CallStatus::Failed, 0.0};
}

} // namespace mpl
