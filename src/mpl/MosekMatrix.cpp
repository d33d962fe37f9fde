/*
 * Solves the current problem of a Matrix through a task object that keeps its own copy of the
 * program between solves. Each solve first brings that copy up to date, in full when nothing is
 * loaded and otherwise from the marks on columns and rows, then runs the optimiser and turns its
 * answer into a problem status, an objective, values and duals. The matrix's loaded row and column
 * counts decide between the two ways. Marks are cleared as data is gathered, so a failed transfer
 * must zero both counts, which makes the next solve load everything again.
 */
#include "mpl/MosekMatrix.h"

#include "mpl/Log.h"
#include "mpl/Matrix.h"
#include "mpl/clp/FeedbackPoller.h"
#include "mpl/task/Task.h"

#include "kfxcore/Feedback.h"

#include <QFile>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace mpl {

using task::Bound;
using task::Response;

namespace {

// The same number as infinity in Matrix.h, so a bound the matrix treats as absent is absent for
// the task too.
constexpr double taskInfinity = 1e30;
/// Largest row or bound violation of a point without a settled status that still counts as an
/// approximate solution.
constexpr double unsettledViolation = 1e-6;

// Turns a row into the bound key and the two limits the task takes. With right-hand side 5, 'G'
// gives 5 to 1e30, 'L' gives -1e30 to 5 and 'E' gives 5 to 5. A null slot or an 'N' row becomes
// free, so it constrains nothing but keeps its index.
void rowKey(const Constraint* row, Bound& key, double& lower, double& upper) {
    switch (row ? row->type() : 0) {
    case 'G':
        key = Bound::Lower;
        lower = row->rhs();
        upper = taskInfinity;
        break;
    case 'L':
        key = Bound::Upper;
        lower = -taskInfinity;
        upper = row->rhs();
        break;
    case 'E':
        key = Bound::Fixed;
        lower = upper = row->rhs();
        break;
    default: // a removed slot or a row without a constraint type
        key = Bound::Free;
        lower = -taskInfinity;
        upper = taskInfinity;
        break;
    }
}

// Gives a column's bound key and limits, and also changes the column: its bounds-changed mark is
// cleared, so the caller must send the result or force a full load. A null slot is fixed at 0,
// which keeps the indexes of the columns behind it.
void columnKey(Variable* v, Bound& key, double& lower, double& upper) {
    if (!v) {
        key = Bound::Fixed;
        lower = upper = 0.0;
        return;
    }
    // Columns of kind 1 have their own bounds overwritten with 0 and 1, whatever was set before.
    if (v->kind() == 1) {
        v->setLower(0.0);
        v->setUpper(1.0);
    }
    // Cleared after the two setters above, so that no mark they may leave outlives this call.
    v->clearBoundsChanged();
    const double l = v->lower();
    const double u = v->upper();
    // The comparisons take in everything beyond 1e30 as well, so an upper bound of 1e300 counts as
    // none. Lower -1e30 with upper 5 ends as Upper, 0 with 1e30 as Lower. Two finite bounds are
    // sent as Ranged even when they are equal.
    if (l <= -taskInfinity && u >= taskInfinity) {
        key = Bound::Free;
        lower = -taskInfinity;
        upper = taskInfinity;
    } else if (l <= -taskInfinity) {
        key = Bound::Upper;
        lower = -taskInfinity;
        upper = u;
    } else if (u >= taskInfinity) {
        key = Bound::Lower;
        lower = l;
        upper = taskInfinity;
    } else {
        key = Bound::Ranged;
        lower = l;
        upper = u;
    }
}

/// Elements and objective entries gathered for one transfer.
struct Transfer {
    // Parallel lists: entry i of rows, columns and values together is one matrix element.
    std::vector<int> rows, columns;
    std::vector<double> values;
    std::vector<int> objectiveColumns;
    std::vector<double> objectiveValues;

    // Sorts a coefficient by its row: an 'N' row feeds the objective, another row the elements,
    // and a coefficient without a row is dropped. Zeros are kept, because a coefficient changed to
    // 0 has to replace the value the task still holds.
    void add(int column, const Coefficient* c) {
        const Constraint* row = c->row();
        if (!row)
            return;
        if (row->type() == 'N') {
            objectiveColumns.push_back(column);
            objectiveValues.push_back(c->value());
        } else {
            // The row's number serves as the task's row index, while bounds are sent by slot in
            // the matrix's list. The two must agree, or elements and bounds land on different
            // rows.
            rows.push_back(row->number());
            columns.push_back(column);
            values.push_back(c->value());
        }
    }
    Response send(task::Task& t) const {
        Response r = t.setElements(rows, columns, values);
        if (r != Response::Ok)
            return r;
        return t.setObjective(objectiveColumns, objectiveValues);
    }
};

/// Bounds of several rows or columns, gathered for one call of the task.
struct BoundList {
    // Four parallel lists, grown together by add() alone. loadWhole() moves out the keys and
    // limits without the index, so there every slot has to be added in order, null ones included.
    std::vector<int> index;
    std::vector<Bound> keys;
    std::vector<double> lower, upper;

    void addColumn(int j, Variable* v) {
        Bound key;
        double l = 0.0;
        double u = 0.0;
        columnKey(v, key, l, u);
        add(j, key, l, u);
    }
    /// The row's right-hand side reaches the task with it: its change mark is cleared.
    void addRow(int k, Constraint* row) {
        Bound key;
        double l = 0.0;
        double u = 0.0;
        rowKey(row, key, l, u);
        if (row)
            row->setStatus(row->status() & ~ConstraintRhsChanged);
        add(k, key, l, u);
    }
    Response sendColumns(task::Task& t) const { return t.setColumnBounds(index, keys, lower, upper); }
    Response sendRows(task::Task& t) const { return t.setRowBounds(index, keys, lower, upper); }

private:
    void add(int k, Bound key, double l, double u) {
        index.push_back(k);
        keys.push_back(key);
        lower.push_back(l);
        upper.push_back(u);
    }
};

/// The response of a run of task calls: the first that failed decides.
struct FirstFailure {
    // Later calls still run after a failure, but their responses no longer count: Ok, then failure
    // A, then failure B leaves A.
    Response response = Response::Ok;
    void keep(Response r) {
        if (response == Response::Ok)
            response = r;
    }
};

QString number(double v, int digits) { return QString::number(v, 'g', digits); }

} // namespace

// Builds the environment before the task, which is constructed on it, and writes the version text
// into the matrix: major 1, minor 2 and revision 3 read as 1.2.0.3. Nothing is loaded here; that
// waits for the first solve.
MosekMatrix::MosekMatrix(Matrix* matrix) : matrix_(matrix) {
    env_ = std::make_unique<task::Environment>();
    task_ = std::make_unique<task::Task>(*env_);
    int major = 0;
    int minor = 0;
    int revision = 0;
    env_->version(major, minor, revision);
    matrix_->optimiserText = "Using Mosek Optimiser API version " + std::to_string(major) + "." +
                             std::to_string(minor) + ".0." + std::to_string(revision) + "\n";
    setParameters(0);
}

// Defined here, where Task.h is included, because destroying objects held by unique_ptr needs
// their complete types.
MosekMatrix::~MosekMatrix() = default;

int MosekMatrix::brand() const { return BrandMosek; }

int MosekMatrix::recoveryCount() const { return task_->recoveryCount(); }

// Each stage sets just the settings it names and leaves the others, so stages add up: stage 1
// followed by stage 2 gives the primal algorithm with scaling still off. Stage 0 sets all three,
// and an unknown stage changes nothing.
void MosekMatrix::setParameters(int stage) {
    using task::Setting;
    switch (stage) {
    case 0:
        task_->setSetting(Setting::WarmStart, 1);
        task_->setSetting(Setting::Scaling, 1);
        task_->setSetting(Setting::Algorithm, task::AlgorithmInterior);
        break;
    case 1:
        task_->setSetting(Setting::WarmStart, 1);
        task_->setSetting(Setting::Scaling, 0);
        break;
    case 2:
        task_->setSetting(Setting::WarmStart, 1);
        task_->setSetting(Setting::Algorithm, task::AlgorithmPrimal);
        break;
    case 3:
        task_->setSetting(Setting::WarmStart, 0);
        task_->setSetting(Setting::Scaling, 0);
        task_->setSetting(Setting::Algorithm, task::AlgorithmDual);
        break;
    default:
        break;
    }
}

// Only switches the setting on; nothing in this class switches it off again.
void MosekMatrix::carryBasis() { task_->setSetting(task::Setting::CarryBasis, 1); }

void MosekMatrix::setBarrierStallWatch(bool on) {
    task_->setSetting(task::Setting::BarrierStallWatch, on ? 1 : 0);
}

void MosekMatrix::setNoMechanismColumn(bool on) {
    task_->setSetting(task::Setting::NoMechanismColumn, on ? 1 : 0);
}

void MosekMatrix::setWorkTeam(WorkTeam* team) { task_->setWorkTeam(team); }

// Text for the CSV log only. Numbers without a case, 7 and 8 among them, get the default text.
const char* MosekMatrix::solutionStatusName(int status) {
    switch (status) {
    case 0:
        return "MSK_SOL_STA_UNKNOWN";
    case 1:
        return "MSK_SOL_STA_OPTIMAL";
    case 2:
        return "MSK_SOL_STA_PRIM_FEAS";
    case 3:
        return "MSK_SOL_STA_DUAL_FEAS";
    case 4:
        return "MSK_SOL_STA_PRIM_AND_DUAL_FEAS";
    case 5:
        return "MSK_SOL_STA_PRIM_INFEAS_CER";
    case 6:
        return "MSK_SOL_STA_DUAL_INFEAS_CER";
    case 9:
        return "MSK_SOL_STA_INTEGER_OPTIMAL";
    default:
        return "Not Mosek error!";
    }
}

// Maps the task's solution status to a problem status. The settled codes 1, 9, 5 and 6 decide
// alone; for the others the gap and the stall flag count. Status 0 with gap 0.005 gives
// SlowProgress and with 0.02 UnknownLargeGap. Status 2 gives SlowProgress only when the run
// stalled with a gap under 0.01, otherwise SolverError.
int MosekMatrix::problemStatus(int solutionStatus, bool stalled, double gap, bool infoUnavailable) {
    switch (solutionStatus) {
    case 1:
    case 9:
        return Optimal;
    case 5:
        return Infeasible;
    case 6:
        return Unbounded;
    default:
        break;
    }
    // Tested before the gap, which means nothing when no solution information could be read.
    if (infoUnavailable)
        return NoSolutionInfo;
    if (stalled && gap < 0.01)
        return SlowProgress;
    if (solutionStatus != 0)
        return SolverError;
    return gap < 0.01 ? SlowProgress : UnknownLargeGap;
}

// Relative distance between the two objectives of an unsettled point, with 1e30 standing for a gap
// too large to accept. Primal 100 and dual 99.5 at scale 1 give 0.005, which problemStatus() takes
// as close enough. The violation test is written as a negated "within the limit", so a NaN
// violation is turned down as well.
double MosekMatrix::unsettledGap(double scale, double primal, double dual, double rowViolation,
                                 double columnViolation) {
    // A point that breaks its rows or bounds is no approximate solution, whatever the gap
    // between its objectives.
    if (!(rowViolation <= unsettledViolation && columnViolation <= unsettledViolation))
        return 1e30;
    // A scaled objective below 1e-6, negative ones included, has no usable relative gap; the test
    // also keeps a primal of 0 out of the division.
    return scale * primal < 1e-6 ? 1e30 : std::fabs((primal - dual) / primal);
}

// Ends a solve before anything is transferred. The loaded counts and the change marks stay as they
// are, so a later solve can go on from the program the task already holds. Needs a current
// problem, which solve() has checked.
SolveResult MosekMatrix::refuse(const char* what, int code, kfx::Feedback& feedback) {
    matrix_->currentProblem()->setStatus(SolverError);
    matrix_->backEndError = code;
    logLine(feedback, std::string("mpl::mosek ") + what);
    task_->log(std::string(what) + "\n");
    return {CallStatus::Refused, 0.0};
}

// The change marks may be cleared already although the task never took the data. Zeroing both
// counts makes transfer() choose loadWhole() next time, which reads the program itself and not the
// marks.
SolveResult MosekMatrix::transferFailed(Response response, const char* what, kfx::Feedback& feedback) {
    matrix_->loadedRows_ = 0;
    matrix_->loadedColumns_ = 0;
    matrix_->currentProblem()->setStatus(SolverError);
    matrix_->backEndError = static_cast<int>(response);
    logLine(feedback, std::string("mpl::mosek ") + what + " failed (response " +
                          std::to_string(static_cast<int>(response)) + ")");
    return {CallStatus::Failed, 0.0};
}

void MosekMatrix::openLogs() {
    // Decided once per back end: a reload after a failed transfer keeps the logs as they are.
    if (logsDecided_)
        return;
    // Set before the decision is made, so a first load without logging also settles it: turning
    // debugOutput on later does not start these logs.
    logsDecided_ = true;
    logging_ = false;
    const QByteArray env = qgetenv("CV_SOLVER_LOG");
    bool parsed = false;
    // The parsed flag separates a real number from unset or non-numeric text. A value of 1 with
    // blanks around it still counts, while 0 or "yes" does not.
    const bool requested = env.trimmed().toInt(&parsed) == 1 && parsed;
    if (!requested && !debugOutput)
        return;
    const QString base = QString::fromStdString(matrix_->logFileBase);
    const QString textName = base + ".MOSEK.txt";
    csvFileName_ = (base + ".MOSEK.csv").toStdString();
    // Set whether or not the CSV file can be opened below; writeCsvLine() opens the file itself
    // for every line.
    logging_ = true;
    logCount_ = 0;
    QFile csv(QString::fromStdString(csvFileName_));
    if (csv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&csv);
        out << "Header data\n\n"
            << QString::fromStdString(csvFileName_) << "\n"
            << "Iteration, MPL_status, intsolsta, primalobj, dualobj, ratio, ratio2, scaleFactor, "
               "primalobjScaled, dualobjScaled, pviolcon, pviolvar, dviolcon, dviolvar\n";
    }
    // Begun anew, as the CSV log is: both describe the solves of this back end.
    task_->setLogFile(debugOutput ? std::string("MOSEK.txt") : textName.toLatin1().toStdString(), false);
}

void MosekMatrix::writePassProgram() {
    // Decided once per back end, as the logs are: CV_SOLVER_MPS names the files' prefix, and each
    // solve writes <prefix>.<solve number>.mps, the program as the optimiser gets it (to replay one
    // pass of a long solve on its own).
    if (!passProgramsDecided_) {
        passProgramsDecided_ = true;
        passProgramPrefix_ = qEnvironmentVariable("CV_SOLVER_MPS").trimmed().toStdString();
    }
    if (passProgramPrefix_.empty())
        return;
    // Counts the solves that get as far as this call, so a refused solve or a failed transfer
    // leaves no gap in the file numbers.
    ++passPrograms_;
    task_->writeProblem(passProgramPrefix_ + "." + std::to_string(passPrograms_) + ".mps");
}

// Appends one line for a solve. The order of the values must match the header written by
// openLogs(), 14 columns in both.
void MosekMatrix::writeCsvLine(int status, int solutionStatus, double p, double d, double g, double g2,
                               double scale, double rowViolation, double columnViolation, double rowDual,
                               double columnDual) {
    QFile csv(QString::fromStdString(csvFileName_));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&csv);
    // Each arg call fills the lowest markers still open: the first three take %1 to %3, the
    // seven-text call %4 to %10 and the last %11 to %14. Moving a call or a text shifts values
    // into other columns.
    out << QString("%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14")
               .arg(logCount_)
               .arg(status)
               .arg(solutionStatusName(solutionStatus))
               .arg(number(p, 12), number(d, 12), number(g, 6), number(g2, 6), number(scale, 12),
                    number(scale * p, 12), number(scale * d, 12))
               .arg(number(rowViolation, 6), number(columnViolation, 6), number(rowDual, 6),
                    number(columnDual, 6))
        << "\n";
}

// Runs one solve: stop request, unsupported content, transfer, optimiser, outcome. The checks for
// a stop and for unsupported content come before the transfer, so those exits leave the change
// marks untouched. Without a current problem it returns a default result and sets no status.
SolveResult MosekMatrix::solve(kfx::Feedback& feedback) {
    Matrix& m = *matrix_;
    Problem* problem = m.currentProblem();
    if (!problem)
        return {};
    // Copied before the transfer, because openLogs() reads it during the first load.
    debugOutput = m.debugOutput;
    if (feedback.isCanceled()) {
        problem->setStatus(Stopped);
        logLine(feedback, "The user stopped the solve: the LP solver (MOSEK) ended without an answer.");
        return {CallStatus::Stopped, 0.0};
    }
    // Must precede the transfer, which clears marks and deletes removed columns and rows.
    if (std::optional<SolveResult> refused = refuseUnsupported(feedback))
        return *refused;
    const char* failedStep = nullptr;
    if (const Response r = transfer(problem, failedStep); r != Response::Ok)
        return transferFailed(r, failedStep, feedback);
    if (m.numVariables() == 0) {
        problem->setStatus(SolverError);
        logLine(feedback, "mpl::mosek The problem has no columns");
        return {CallStatus::Refused, 0.0};
    }
    // Written after the transfer, so the files show the program with the activity and factored
    // values of the current problem.
    if (debugOutput || m.writeProblemFiles == 1) {
        task_->writeProblem("LP_mosek.mps");
        task_->writeProblem("LP_mosek.lp");
    }
    writePassProgram();
    chooseAlgorithm();
    Response response = Response::Ok;
    if (!optimizeWatched(feedback, response)) {
        problem->setStatus(SolverError);
        return {CallStatus::Failed, 0.0};
    }
    // readOutcome() may replace the response with that of reading the solution, so the error code
    // is stored after it. A stalled run whose solution reads well therefore leaves the code for
    // Ok.
    const SolveResult result = readOutcome(problem, response, feedback);
    m.backEndError = static_cast<int>(response);
    logScaleCorrection(problem, result.objective);
    return result;
}

std::optional<SolveResult> MosekMatrix::refuseUnsupported(kfx::Feedback& feedback) {
    const Matrix& m = *matrix_;
    if (m.integerProblem == 1)
        return refuse("Integer problems are not supported by this solver",
                      static_cast<int>(Response::Unsupported), feedback);
    // Columns marked for removal are passed over, since the coming transfer drops them; slots
    // already removed are null.
    for (const Variable* v : m.variables_)
        if (v && (v->kind() & 4) && !(v->flags() & VariableRemoved))
            return refuse("Semidefinite columns are not supported by this solver",
                          static_cast<int>(Response::Unsupported), feedback);
    return std::nullopt;
}

// Runs the optimiser with the feedback polled through a callback. Returns false when an exception
// came out of the task; response then tells nothing.
bool MosekMatrix::optimizeWatched(kfx::Feedback& feedback, Response& response) {
    task::Task& t = *task_;
    detail::FeedbackPoller poller(&feedback);
    // The callback refers to the local poller, so it has to be taken off the task on both ways
    // out, before the poller is destroyed.
    t.setProgressCallback([&poller] { return poller.poll(); });
    try {
        response = t.optimize();
        t.solutionSummary();
        t.optimizerSummary();
    } catch (...) {
        t.setProgressCallback(nullptr);
        // The task forgot the program: the next solve loads it again.
        matrix_->loadedRows_ = 0;
        matrix_->loadedColumns_ = 0;
        feedback.reportError(
            "Solver crashed, to generate a log file please rerun the application with system "
            "variable CV_SOLVER_LOG=1",
            true);
        return false;
    }
    t.setProgressCallback(nullptr);
    return true;
}

// Sorts the response of the run. Ok and Stalled both go on to read a solution, as a stalled run
// may still hold a usable point. An interrupted run keeps the loaded counts, so the next solve
// only sends changes.
SolveResult MosekMatrix::readOutcome(Problem* problem, Response& response, kfx::Feedback& feedback) {
    SolveResult result;
    if (response == Response::Interrupted) {
        problem->setStatus(Stopped);
        logLine(feedback, "The user stopped the solve: the LP solver (MOSEK) ended without an answer.");
        result.call = CallStatus::Stopped;
    } else if (response != Response::Ok && response != Response::Stalled) {
        problem->setStatus(SolverError);
        // After a failure inside the solver the task may hold no program: load it again.
        matrix_->loadedRows_ = 0;
        matrix_->loadedColumns_ = 0;
        result.call = CallStatus::Failed;
    } else {
        // The stalled flag is passed as its own value because readSolution() overwrites response
        // with its first task call.
        result.objective = readSolution(problem, response == Response::Stalled, response);
        if (problem->status() == SolverError)
            result.call = CallStatus::Failed;
    }
    return result;
}

// Brings the task's copy up to date. On failure failedStep names the step for the message, and the
// caller must discard the loaded state through transferFailed().
Response MosekMatrix::transfer(Problem* problem, const char*& failedStep) {
    Matrix& m = *matrix_;
    const bool firstLoad = m.loadedRows_ == 0 && m.loadedColumns_ == 0;
    if (firstLoad) {
        if (const Response r = loadWhole(); r != Response::Ok) {
            failedStep = "Loading the problem";
            return r;
        }
    } else {
        // New rows go in before the changes are sent, because columns loaded earlier may have
        // gained coefficients in those rows.
        if (const Response r = appendNew(); r != Response::Ok) {
            failedStep = "Appending new rows and columns";
            return r;
        }
        if (const Response r = sendColumnChanges(); r != Response::Ok) {
            failedStep = "Sending changed coefficients and bounds";
            return r;
        }
    }
    // Updated only now: sendColumnChanges() stops at the old column count, since appendNew() has
    // already sent the columns beyond it.
    m.loadedRows_ = m.numConstraints();
    m.loadedColumns_ = m.numVariables();
    if (const Response r = sendRemovalsAndRightHandSides(); r != Response::Ok) {
        failedStep = "Sending removals and right-hand sides";
        return r;
    }
    // Comes last because the earlier steps send bounds without regard to activity. A right-hand
    // side changed on an inactive row, for instance, has just been sent and must give way to a
    // free row here.
    if (const Response r = sendProblemData(problem); r != Response::Ok) {
        failedStep = "Sending the data of the current problem";
        return r;
    }
    return Response::Ok;
}

/// The whole program in one call, after the room for it is reserved.
Response MosekMatrix::loadWhole() {
    Matrix& m = *matrix_;
    task::Task& t = *task_;
    const int nRows = m.numConstraints();
    const int nCols = m.numVariables();
    openLogs();
    task::ProblemData data;
    data.rows = nRows;
    data.columns = nCols;
    BoundList rows;
    for (int k = 0; k < nRows; ++k)
        rows.addRow(k, m.constraints_[k]);
    // addRow() has put every right-hand side into the data and cleared the rows' marks, so nothing
    // is left for the later walk over changed rows.
    m.rhsChanged_ = false;
    data.rowBound = std::move(rows.keys);
    data.rowLower = std::move(rows.lower);
    data.rowUpper = std::move(rows.upper);
    t.log("Adding variables\n");
    // Upper limit for the element count: it includes objective entries and zeros, which the second
    // walk does not store as elements.
    long estimate = 0;
    BoundList columns;
    for (int j = 0; j < nCols; ++j) {
        Variable* v = m.variables_[j];
        columns.addColumn(j, v);
        if (v)
            estimate += v->numCoefficients();
    }
    data.columnBound = std::move(columns.keys);
    data.columnLower = std::move(columns.lower);
    data.columnUpper = std::move(columns.upper);
    t.log("Adding coefficients\n");
    data.objective.assign(nCols, 0.0);
    data.columnStart.resize(nCols);
    data.columnEnd.resize(nCols);
    data.rowIndex.reserve(estimate);
    data.value.reserve(estimate);
    for (int j = 0; j < nCols; ++j) {
        // Start and end delimit the column's elements, the end not included. Two columns with 2
        // and 3 stored elements get 0 to 2 and 2 to 5; a null column gets an empty range.
        data.columnStart[j] = static_cast<long>(data.rowIndex.size());
        if (Variable* v = m.variables_[j]) {
            for (const Coefficient* c : v->coefficients()) {
                const Constraint* row = c->row();
                if (!row)
                    continue;
                if (row->type() == 'N') {
                    data.objective[j] = c->value();
                } else if (c->value() != 0.0) {
                    // Zeros are left out here, as a fresh load has no older value to replace.
                    data.rowIndex.push_back(row->number());
                    data.value.push_back(c->value());
                }
            }
            // These coefficients are in the data already; left standing, the counts would have the
            // next solve send them again.
            v->setNewCoefficientCount(0);
            v->clearChangedCoefficients();
        }
        data.columnEnd[j] = static_cast<long>(data.rowIndex.size());
    }
    // Asks for more than the program needs now, twice the rows and four times the columns, which
    // leaves room for later appends.
    if (const Response r = t.reserve(2 * nRows, 4 * nCols, 5 * estimate); r != Response::Ok)
        return r;
    return t.inputData(data);
}

/// The rows and columns appended since the last solve, with their bounds and elements.
Response MosekMatrix::appendNew() {
    Matrix& m = *matrix_;
    task::Task& t = *task_;
    const int nRows = m.numConstraints();
    const int nCols = m.numVariables();
    const int loadedRows = m.loadedRows_;
    const int loadedCols = m.loadedColumns_;
    if (loadedRows == nRows && loadedCols == nCols)
        return Response::Ok;
    // Columns and rows must exist in the task before bounds or elements name them. With 10 columns
    // loaded and 13 in the list, 3 are appended and then addressed as 10 to 12.
    if (const Response r = t.appendColumns(nCols - loadedCols); r != Response::Ok)
        return r;
    if (const Response r = t.appendRows(nRows - loadedRows); r != Response::Ok)
        return r;
    BoundList columns;
    for (int j = loadedCols; j < nCols; ++j)
        columns.addColumn(j, m.variables_[j]);
    if (const Response r = columns.sendColumns(t); r != Response::Ok)
        return r;
    BoundList rows;
    for (int k = loadedRows; k < nRows; ++k)
        rows.addRow(k, m.constraints_[k]);
    if (const Response r = rows.sendRows(t); r != Response::Ok)
        return r;
    Transfer fresh;
    for (int j = loadedCols; j < nCols; ++j) {
        Variable* v = m.variables_[j];
        if (!v)
            continue;
        for (const Coefficient* c : v->coefficients())
            fresh.add(j, c);
        v->setNewCoefficientCount(0);
        v->clearChangedCoefficients();
    }
    return fresh.send(t);
}

/// New and changed coefficients and changed bounds of the columns the task held already.
Response MosekMatrix::sendColumnChanges() {
    Matrix& m = *matrix_;
    Transfer changes;
    BoundList changed;
    for (int j = 0; j < m.loadedColumns_; ++j) {
        Variable* v = m.variables_[j];
        if (!v)
            continue;
        if (v->boundsChanged())
            changed.addColumn(j, v);
        const auto& coefficients = v->coefficients();
        const int count = v->newCoefficientCount();
        // New coefficients sit at the end of the column's list: with 7 coefficients and 2 new
        // ones, indexes 5 and 6 are sent. One that is also marked as changed is listed twice, with
        // the same current value.
        for (std::size_t k = coefficients.size() - count; k < coefficients.size(); ++k)
            changes.add(j, coefficients[k]);
        for (const Coefficient* c : v->changedCoefficients())
            changes.add(j, c);
        v->setNewCoefficientCount(0);
        v->clearChangedCoefficients();
    }
    if (const Response r = changes.send(*task_); r != Response::Ok)
        return r;
    return changed.sendColumns(*task_);
}

/// Removals keep their index: a removed column is fixed at 0, a removed row made free. Then the
/// right-hand sides changed since the last solve.
Response MosekMatrix::sendRemovalsAndRightHandSides() {
    Matrix& m = *matrix_;
    task::Task& t = *task_;
    FirstFailure first;
    const auto keep = [&first](Response r) { first.keep(r); };
    // A failure is kept, not acted on at once, so the removals run to their end. The slots are
    // null afterwards, and a full load following a failure fixes or frees them in the same way.
    m.dropRemoved([&](int k) { keep(t.setColumnBound(k, Bound::Fixed, 0.0, 0.0)); },
                  [&](int k) { keep(t.setRowBound(k, Bound::Free, 0.0, 0.0)); });
    if (m.rhsChanged_) {
        for (int k = 0; k < m.numConstraints(); ++k) {
            Constraint* row = m.constraints_[k];
            if (!row || !(row->status() & ConstraintRhsChanged))
                continue;
            // 'G' has only its lower side at the right-hand side and 'L' only its upper. An 'E'
            // row needs both calls: going from 5 to 7 has to move both sides, or the row would no
            // longer be an equality.
            if (row->type() == 'G' || row->type() == 'E')
                keep(t.changeRowBound(k, true, row->rhs()));
            if (row->type() == 'L' || row->type() == 'E')
                keep(t.changeRowBound(k, false, row->rhs()));
            row->setStatus(row->status() & ~ConstraintRhsChanged);
        }
        m.rhsChanged_ = false;
    }
    return first.response;
}

/// Per-problem activity and factored values, for the problem being solved.
Response MosekMatrix::sendProblemData(Problem* problem) {
    Matrix& m = *matrix_;
    task::Task& t = *task_;
    FirstFailure first;
    const auto keep = [&first](Response r) { first.keep(r); };
    Transfer factored;
    for (int j = 0; j < m.numVariables(); ++j) {
        Variable* v = m.variables_[j];
        if (!v)
            continue;
        // Sent at every solve, because the task still holds the bounds of whichever problem was
        // solved before. An inactive column is fixed at 0, and an active one gets its own bounds
        // back.
        if (v->flags() & VariablePartial) {
            if (v->isActive(problem)) {
                Bound key;
                double l = 0.0;
                double u = 0.0;
                columnKey(v, key, l, u);
                keep(t.setColumnBound(j, key, l, u));
            } else {
                keep(t.setColumnBound(j, Bound::Fixed, 0.0, 0.0));
            }
        }
        // Factored coefficients are sent whether marked as changed or not.
        if (v->flags() & VariableFactored)
            for (const Coefficient* c : v->coefficients())
                if (c->isFactored())
                    factored.add(j, c);
    }
    keep(factored.send(t));
    for (int k = 0; k < m.numConstraints(); ++k) {
        Constraint* row = m.constraints_[k];
        if (!row || !(row->status() & ConstraintPartial))
            continue;
        // Starts out free, which is what an inactive row is sent as; only an active one takes its
        // type and right-hand side.
        Bound key = Bound::Free;
        double l = -taskInfinity;
        double u = taskInfinity;
        if (row->isActive(problem))
            rowKey(row, key, l, u);
        keep(t.setRowBound(k, key, l, u));
    }
    return first.response;
}

void MosekMatrix::chooseAlgorithm() {
    task::Task& t = *task_;
    switch (matrix_->optimizer()) {
    case Optimizer::Dual:
        t.setSetting(task::Setting::Algorithm, task::AlgorithmDual);
        break;
    case Optimizer::Primal:
        t.setSetting(task::Setting::Algorithm, task::AlgorithmPrimal);
        break;
    case Optimizer::Interior:
        t.setSetting(task::Setting::Algorithm, task::AlgorithmInterior);
        break;
    case Optimizer::Automatic:
        t.setSetting(task::Setting::Algorithm, task::AlgorithmAutomatic);
        break;
    // Leaves the algorithm setting the task already has.
    case Optimizer::Default:
        break;
    }
}

// Reads status and objective, sets the problem's status and, for an optimum only, stores values
// and duals. The returned objective is not yet multiplied by the problem's scale. response ends as
// that of the last deciding read.
double MosekMatrix::readSolution(Problem* problem, bool stalled, Response& response) {
    Matrix& m = *matrix_;
    task::Task& t = *task_;
    // Algorithm 5 reads the basic solution, any other value, the matrix's initial 4 included, the
    // interior one.
    const task::SolutionKind s =
        m.algorithm() == 5 ? task::SolutionKind::Basic : task::SolutionKind::Interior;
    task::SolutionStatus status = task::SolutionStatus::Unknown;
    double primal = 0.0;
    response = t.solutionStatus(s, status);
    if (response == Response::Ok)
        response = t.primalObjective(s, primal);
    if (response != Response::Ok) {
        m.reportSolverProblem("Error outputting Mosek data! ", 1700, static_cast<int>(response));
        problem->setStatus(response == Response::NoSolution ? NoSolutionInfo : SolverError);
        return 0.0;
    }
    task::SolutionInfo info;
    const int code = static_cast<int>(status);
    double g = 0.0;
    bool infoUnavailable = false;
    // Optimal, integer optimal and the two infeasibility certificates stand without a gap; g then
    // stays 0, also in the CSV log.
    const bool settled = code == 1 || code == 9 || code == 5 || code == 6;
    if (!settled) {
        // Every other status is judged by its duality gap.
        const Response r = t.solutionInfo(s, info);
        if (r != Response::Ok)
            m.reportSolverProblem("Error getting Mosek solution info! ", 1725, static_cast<int>(r));
        infoUnavailable = r == Response::NoSolution;
        g = unsettledGap(problem->scale(), info.primalObjective, info.dualObjective, info.rowPrimalViolation,
                         info.columnPrimalViolation);
    }
    problem->setStatus(problemStatus(code, stalled, g, infoUnavailable));
    // Same results as the CLP brand: only a checked optimum has an objective and values; 1e30 for
    // an unbounded problem; otherwise 0, with the values and duals of the last optimum kept (a
    // certificate or an unchecked point is not a solution).
    if (problem->status() == Unbounded)
        primal = 1e30;
    else if (problem->status() != Optimal)
        primal = 0.0;
    if (logging_) {
        // Read again for the log, since a settled status has skipped the earlier call. The second
        // ratio, g2, keeps its sign and ignores the violations, unlike g.
        t.solutionInfo(s, info);
        const double p = info.primalObjective;
        const double d = info.dualObjective;
        const double g2 = problem->scale() * p < 1e-6 ? 1e30 : (p - d) / p;
        ++logCount_;
        writeCsvLine(problem->status(), code, p, d, g, g2, problem->scale(), info.rowPrimalViolation,
                     info.columnPrimalViolation, info.rowDualViolation, info.columnDualViolation);
    }
    if (problem->status() == Optimal)
        readValuesAndDuals(problem, response);
    if (response != Response::Ok)
        m.reportSolverProblem("Error outputting Mosek data! ", 1818, static_cast<int>(response));
    return primal;
}

/// Values, then duals: row price = lower-bound dual - upper-bound dual. The values and reduced
/// costs go into each column's record in one walk over the columns (a column and its record lie
/// apart in memory): the two walks took 2% of a Coarse footing's solve.
void MosekMatrix::readValuesAndDuals(Problem* problem, Response& response) {
    Matrix& m = *matrix_;
    task::Task& t = *task_;
    const int nRows = m.numConstraints();
    const int nCols = m.numVariables();
    const task::SolutionKind s =
        m.algorithm() == 5 ? task::SolutionKind::Basic : task::SolutionKind::Interior;
    std::vector<double> values(nCols);
    response = t.primalValues(s, 0, nCols, values.data());
    if (response != Response::Ok)
        return;
    // Used when the duals cannot be read: the values are still stored, without reduced costs, and
    // the failed response goes back to readSolution(), which reports it.
    const auto setValues = [&] {
        for (int j = 0; j < nCols; ++j)
            if (Variable* v = m.variables_[j])
                v->setValue(values[j], problem);
    };
    // Sized by slots, so removed rows take up entries that are read but never stored. A row with
    // lower dual 0 and upper dual 3 gets the price -3.
    std::vector<double> lower(nRows), upper(nRows);
    response = t.rowDuals(task::SolutionKind::Interior, lower.data(), upper.data());
    if (response != Response::Ok) {
        setValues();
        return;
    }
    for (int k = 0; k < nRows; ++k)
        if (Constraint* row = m.constraints_[k])
            row->setDual(lower[k] - upper[k], problem);
    // The same two buffers now serve the columns, so the row duals must have been stored before
    // this point.
    lower.assign(nCols, 0.0);
    upper.assign(nCols, 0.0);
    response = t.columnDuals(task::SolutionKind::Interior, lower.data(), upper.data());
    if (response != Response::Ok) {
        setValues();
        return;
    }
    for (int j = 0; j < nCols; ++j)
        if (Variable* v = m.variables_[j])
            v->setSolution(values[j], lower[j] - upper[j], problem);
}

// Adds to the task's log the objective after scaling, as the solver's own output shows the raw
// one: scale 0.5 and objective 8 give a corrected 4. Nothing is written at a scale of exactly 1.
void MosekMatrix::logScaleCorrection(const Problem* problem, double primal) {
    if (problem->scale() == 1.0)
        return;
    char text[400];
    // snprintf cuts the text at the buffer's size, so a huge number printed in full digits
    // shortens the message and does not overrun it.
    std::snprintf(text, sizeof text,
                  "\n### IMPORTANT: Scale factor to multiply raw MOSEK solution above by = %12f ###        "
                  "                     \n###                                         i.e. corrected "
                  "solution = %12f ###\n\n\n",
                  problem->scale(), problem->scale() * primal);
    task_->log(text);
}

} // namespace mpl
