#include "mpl/ClpMatrix.h"

#include "mpl/Log.h"
#include "mpl/Matrix.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/EventHandler.h"
#include "mpl/clp/ReducedSolve.h"

#include "kfx/app/Application.h"

#include <ClpSimplex.hpp>
#include <CoinError.hpp>

#include <cfloat>
#include <limits>
#include <vector>

namespace mpl {

struct ClpMatrix::Impl {
    std::unique_ptr<ClpSimplex> model;
    std::unique_ptr<EventHandler> eventHandler;
    Problem* lastProblem = nullptr;
    bool lastOptimal = false;
    int recoveries = 0;

    void create() {
        model = std::make_unique<ClpSimplex>();
        model->messageHandler()->setLogLevel(0);
        eventHandler = std::make_unique<EventHandler>(model.get());
        model->passInEventHandler(eventHandler.get());
        lastProblem = nullptr;
        lastOptimal = false;
    }
};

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

/// Column-wise arrays of columns [first, last) of the matrix. A null slot (a column removed
/// before it was ever loaded) becomes an empty column fixed at 0 so that later indexes do not
/// move. Each column's new and changed records are cleared.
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
                    } else {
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

ClpMatrix::ClpMatrix(Matrix* matrix) : d_(std::make_unique<Impl>()), matrix_(matrix) {
    matrix_->optimiserText = "Using CLP Optimiser \n";
    d_->create();
}

ClpMatrix::~ClpMatrix() = default;

int ClpMatrix::recoveryCount() const { return d_->recoveries; }

double ClpMatrix::solve() {
    Matrix& m = *matrix_;
    Problem* problem = m.currentProblem();
    if (!problem)
        return 0.0;
    if (kfx::Application::isStopRequested()) {
        problem->setStatus(Stopped);
        logLine("mpl::clp solver was terminated");
        return 0.0;
    }
    // This back end solves linear programs only: anything else would be solved as its linear
    // relaxation and reported as optimal.
    const char* refused =
        m.integerProblem == 1 ? "Integer problems are not supported by this solver" : nullptr;
    for (const Variable* v : m.variables_)
        if (!refused && v && (v->kind() & 4) && !(v->flags() & VariableRemoved))
            refused = "Semidefinite columns are not supported by this solver";
    if (refused) {
        problem->setStatus(SolverError);
        logLine(std::string("mpl::clp ") + refused);
        return 0.0;
    }
    try {
        ClpSimplex& model = *d_->model;
        const int nCols = m.numVariables();
        const int nRows = m.numConstraints();
        const int loadedRows = m.loadedRows_;
        const int loadedCols = m.loadedColumns_;
        const bool firstLoad = loadedRows == 0 && loadedCols == 0;
        const double inf = clpInfinity;

        model.setFactorizationFrequency(nRows / 50 + 100);
        model.setPrimalTolerance(1e-8);
        model.setDualTolerance(1e-8);

        bool columnsAdded = false;
        bool rowsAdded = false;
        if (firstLoad) {
            model.scaling(0);
            std::vector<double> rowLower(nRows, -inf);
            std::vector<double> rowUpper(nRows, inf);
            for (int k = 0; k < nRows; ++k) {
                if (Constraint* row = m.constraints_[k]) {
                    rowBounds(row, rowLower[k], rowUpper[k]);
                    row->setStatus(row->status() & ~ConstraintRhsChanged);
                }
            }
            const ColumnBlock block(m.variables_, 0, nCols, problem);
            model.loadProblem(block.count(), nRows, block.starts.data(), block.rows.data(),
                              block.values.data(), block.lower.data(), block.upper.data(),
                              block.objective.data(), rowLower.data(), rowUpper.data());
            m.rhsChanged_ = false;
            columnsAdded = nCols > 0;
            rowsAdded = nRows > 0;
        } else {
            if (loadedRows < nRows) {
                const int count = nRows - loadedRows;
                std::vector<double> lower(count, -inf);
                std::vector<double> upper(count, inf);
                std::vector<CoinBigIndex> starts(count + 1, 0);
                for (int k = loadedRows; k < nRows; ++k) {
                    if (Constraint* row = m.constraints_[k]) {
                        rowBounds(row, lower[k - loadedRows], upper[k - loadedRows]);
                        row->setStatus(row->status() & ~ConstraintRhsChanged);
                    }
                }
                model.addRows(count, lower.data(), upper.data(), starts.data(), nullptr, nullptr);
                if (model.statusArray())
                    for (int k = loadedRows; k < nRows; ++k)
                        model.setRowStatus(k, ClpSimplex::basic);
                rowsAdded = true;
            }
            if (loadedCols < nCols) {
                const ColumnBlock block(m.variables_, loadedCols, nCols, problem);
                model.addColumns(block.count(), block.lower.data(), block.upper.data(),
                                 block.objective.data(), block.starts.data(), block.rows.data(),
                                 block.values.data());
                for (int j = loadedCols; j < nCols; ++j)
                    detail::placeNewColumn(model, j);
                columnsAdded = true;
            }
            for (int j = 0; j < loadedCols; ++j) {
                Variable* v = m.variables_[j];
                if (!v)
                    continue;
                if (v->boundsChanged()) {
                    double lower = 0.0;
                    double upper = 0.0;
                    columnBounds(v, problem, lower, upper);
                    model.setColumnBounds(j, lower, upper);
                }
                const int fresh = v->newCoefficientCount();
                if (fresh > 0) {
                    const auto& coefficients = v->coefficients();
                    for (std::size_t k = coefficients.size() - fresh; k < coefficients.size(); ++k)
                        sendCoefficient(model, j, coefficients[k]);
                    v->setNewCoefficientCount(0);
                }
                for (const Coefficient* c : v->changedCoefficients())
                    sendCoefficient(model, j, c);
                v->clearChangedCoefficients();
            }
        }

        // Removals keep their index: a removed column is fixed at 0, a removed row made free.
        m.dropRemoved([&model](int k) { model.setColumnBounds(k, 0.0, 0.0); },
                      [&model, inf](int k) { model.setRowBounds(k, -inf, inf); });

        if (m.rhsChanged_) {
            for (int k = 0; k < loadedRows; ++k) {
                Constraint* row = m.constraints_[k];
                if (row && (row->status() & ConstraintRhsChanged)) {
                    double lower = 0.0;
                    double upper = 0.0;
                    rowBounds(row, lower, upper);
                    if (row->type() == 'G' || row->type() == 'L' || row->type() == 'E')
                        model.setRowBounds(k, lower, upper);
                    row->setStatus(row->status() & ~ConstraintRhsChanged);
                }
            }
            m.rhsChanged_ = false;
        }

        // Per-problem activity and factored values, for the problem being solved.
        for (int j = 0; j < nCols; ++j) {
            Variable* v = m.variables_[j];
            if (!v)
                continue;
            if (v->flags() & VariablePartial) {
                double lower = 0.0;
                double upper = 0.0;
                columnBounds(v, problem, lower, upper);
                model.setColumnBounds(j, lower, upper);
            }
            if (v->flags() & VariableFactored)
                for (const Coefficient* c : v->coefficients())
                    if (dynamic_cast<const FactoredCoefficient*>(c))
                        sendCoefficient(model, j, c);
        }
        for (int k = 0; k < nRows; ++k) {
            Constraint* row = m.constraints_[k];
            if (!row || !(row->status() & ConstraintPartial))
                continue;
            double lower = -inf;
            double upper = inf;
            if (row->isActive(problem))
                rowBounds(row, lower, upper);
            model.setRowBounds(k, lower, upper);
        }

        m.loadedRows_ = nRows;
        m.loadedColumns_ = nCols;

        if (model.getNumCols() == 0) {
            problem->setStatus(SolverError);
            logLine("mpl::clp The problem has no columns");
            return 0.0;
        }

        // The last basis is worth starting from when it is an optimum of the same problem.
        const bool warm = !firstLoad && problem == d_->lastProblem && d_->lastOptimal;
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
        const detail::SolveOptions options =
            detail::chooseOptions(choice, warm, columnsAdded, rowsAdded, false);
        const detail::SolveOutcome outcome = detail::solveReducedChecked(model, options);
        if (outcome.recovered)
            ++d_->recoveries;
        d_->lastProblem = problem;
        d_->lastOptimal = false;

        double result = 0.0;
        switch (outcome.status) {
        case 0:
            if (outcome.verified) {
                problem->setStatus(Optimal);
                result = model.objectiveValue();
                d_->lastOptimal = true;
                const double* x = model.getColSolution();
                const double* rc = model.getReducedCost();
                const double* y = model.getRowPrice();
                for (int k = 0; k < nCols; ++k) {
                    if (Variable* v = m.variables_[k]) {
                        v->setValue(x[k], problem);
                        v->setReducedCost(rc[k], problem);
                    }
                }
                for (int k = 0; k < nRows; ++k)
                    if (Constraint* row = m.constraints_[k])
                        row->setDual(y[k], problem);
            } else {
                problem->setStatus(SolverError);
                logLine("mpl::clp The solution failed its check: " + outcome.check.reason);
            }
            break;
        case 1:
            problem->setStatus(Infeasible);
            break;
        case 2:
            problem->setStatus(Unbounded);
            result = 1e30;
            break;
        case 3:
            problem->setStatus(SolverError);
            logLine("mpl::clp Iteration Limit Reached");
            break;
        case 4:
            problem->setStatus(SolverError);
            logLine("mpl::clp Is Abandoned");
            break;
        case 5:
            problem->setStatus(Stopped);
            logLine("mpl::clp solver was terminated");
            break;
        case detail::SolveOutcome::Unknown:
            // An infeasible verdict that neither its proof nor a solve from scratch bears out,
            // and no checked optimum: no answer, and no objective.
            problem->setStatus(UnknownLargeGap);
            logLine("mpl::clp The solver's verdicts disagree: the status is unknown");
            break;
        default:
            problem->setStatus(SolverError);
            logLine("mpl::clp Unknown error!");
            break;
        }
        return result;
    } catch (const CoinError& e) {
        logLine("mpl::clp " + e.message() + " in " + e.methodName());
    } catch (const std::exception& e) {
        logLine(std::string("mpl::clp ") + e.what());
    } catch (...) {
        // Not a failure of the solver: the caller gets it, with a model that is loaded afresh.
        problem->setStatus(SolverError);
        d_->create();
        m.loadedRows_ = 0;
        m.loadedColumns_ = 0;
        throw;
    }
    // The model may be half updated: start again with a full load at the next solve.
    problem->setStatus(SolverError);
    d_->create();
    m.loadedRows_ = 0;
    m.loadedColumns_ = 0;
    return 0.0;
}

} // namespace mpl
