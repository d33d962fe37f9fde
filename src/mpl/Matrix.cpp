/*
 * Holds a linear program as lists of columns, rows and problems, and hands it to a replaceable
 * back end to be solved. Edits only mark what changed or is to be removed; the back end picks the
 * marks up at its next solve, and dropRemoved then destroys the marked objects. Rows and columns
 * made here live in block storage, which is released only after their destructors have run.
 * runSolver checks the numbers, calls the back end and stores the result in the current problem,
 * while a flag keeps the back end from being replaced or the program from being reset.
 */
#include "mpl/Matrix.h"

#include "mpl/ClpMatrix.h"
#include "mpl/Log.h"
#include "mpl/MosekMatrix.h"

#include "kfxcore/Exception.h"
#include "kfxcore/Feedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <unordered_set>

namespace mpl {

namespace {
/// Clears the matrix's solving flag on every exit from a solve.
class SolvingScope {
public:
    // Sets the flag without looking at its old value, so scopes must not nest: the inner one would
    // clear the flag while the outer solve still runs. runSolver tests the flag before it makes
    // one.
    explicit SolvingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~SolvingScope() { flag_ = false; }
    SolvingScope(const SolvingScope&) = delete;
    SolvingScope& operator=(const SolvingScope&) = delete;

private:
    bool& flag_;
};
} // namespace

// Hands out the next aligned piece of the current block. The memory is raw: callers construct in
// it and must run destructors themselves, and single pieces are never given back.
void* BlockStorage::allocate(std::size_t bytes, std::size_t alignment) {
    // Blocks past malloc's mapping threshold go back to the system as soon as they are released.
    constexpr std::size_t blockBytes = std::size_t{1} << 18;
    // Bytes to the next multiple of the alignment: for an address that leaves 5 when divided by 8,
    // (8 - 5) % 8 = 3; for one already aligned, (8 - 0) % 8 = 0.
    const std::size_t skip = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    if (!next_ || left_ < bytes + skip) {
        // A request above 262144 bytes gets a block of its own size. What was left of the previous
        // block is not used again, but the block stays in the list because objects in it are
        // alive.
        const std::size_t size = std::max(blockBytes, bytes);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
        return allocate(bytes, alignment);
    }
    void* at = next_ + skip;
    next_ += skip + bytes;
    left_ -= skip + bytes;
    return at;
}

// Frees the memory without running destructors, so every object in the blocks must have been
// destroyed before. The blocks can be filled again afterwards.
void BlockStorage::release() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
}

Matrix::Matrix() : ownFeedback_(std::make_unique<kfx::Feedback>()) {
    // The problem has to exist before the objective row, since addAllProblems gives the row
    // entries only for the problems already listed.
    Problem* first = Matrix::addProblem();
    currentProblem_ = first;
    // The objective row is kept outside constraints_, so it takes no row number and deleteProgram
    // deletes it separately.
    objectiveRow_ = new Constraint(true);
    objectiveRow_->matrix_ = this;
    objectiveRow_->addAllProblems();
    objectiveRow_->setType('N');
    objectiveRow_->setRhs(0.0);
    passNumber = 0;
}

Matrix::~Matrix() {
    // A matrix must not be destroyed from inside its own solve; the owners check isSolving().
    solving_ = false;
    // Not reset(), which makes a fresh back end only for it to go here.
    deleteProgram();
    deleteBackEnd();
}

void Matrix::guardNotSolving(const char* what) const {
    if (solving_)
        throw kfx::Exception(what);
}

// Empties the program and replaces the back end with a fresh one of the same brand. The brand is
// noted first because deleteBackEnd sets it to NoBrand, which createBackEnd in turn requires.
void Matrix::reset() {
    guardNotSolving("The linear program cannot be reset while it is being solved");
    deleteProgram();
    const int noted = brand_;
    deleteBackEnd();
    createBackEnd(noted);
}

// Leaves the matrix without problems, current problem and objective row; until there is a current
// problem again, runSolver returns 0 without solving. Row numbers start from 0 again.
void Matrix::deleteProgram() {
    variablesRemoved_ = false;
    constraintsRemoved_ = false;
    rhsChanged_ = false;
    nextRowNumber_ = 0;
    for (Variable* v : variables_)
        destroy(v);
    variables_.clear();
    for (Constraint* c : constraints_)
        destroy(c);
    constraints_.clear();
    for (Problem* p : problems_)
        delete p;
    problems_.clear();
    currentProblem_ = nullptr;
    delete objectiveRow_;
    objectiveRow_ = nullptr;
    // Last, because destroy runs destructors on objects that lie in these blocks.
    storage_.release();
    coefficientStorage_.release();
}

// Rows and columns already in the program get an entry for the new problem; the current problem
// does not change.
Problem* Matrix::addProblem() {
    auto* p = new Problem;
    problems_.push_back(p);
    for (Variable* v : variables_)
        if (v)
            v->addProblem(p);
    for (Constraint* c : constraints_)
        if (c)
            c->addProblem(p);
    return p;
}

Constraint* Matrix::resetObjective() {
    objectiveRow_->setType('N');
    objectiveRow_->setRhs(0.0);
    return objectiveRow_;
}

Variable* Matrix::addVariable(double lower, double upper, const int& flags, const char& defaultActive) {
    auto* column = new (storage_.allocate(sizeof(Variable), alignof(Variable)))
        Variable(lower, upper, flags, defaultActive);
    column->inStorage_ = true;
    return appendVariable(column);
}

Variable* Matrix::appendVariable(Variable* column) {
    column->matrix_ = this;
    // A column that arrives with properties of its own keeps just those, and one flagged
    // VariableNoProblems gets none.
    if (!(column->flags() & VariableNoProblems) && column->allProperties().empty())
        column->addAllProblems();
    variables_.push_back(column);
    return column;
}

Constraint* Matrix::addConstraint(char type, double rhs, const int& status, const char& defaultActive) {
    auto* row = new (storage_.allocate(sizeof(Constraint), alignof(Constraint)))
        Constraint(type, rhs, 0, status, defaultActive);
    row->inStorage_ = true;
    return appendConstraint(row);
}

// Storage objects get only their destructor, as their memory belongs to a block; objects that were
// appended from outside were made with new and are deleted.
template <typename T> void Matrix::destroy(T* object) {
    if (!object)
        return;
    if (object->inStorage_)
        object->~T();
    else
        delete object;
}

Constraint* Matrix::appendConstraint(Constraint* row) {
    row->setNumber(nextRowNumber_++);
    row->matrix_ = this;
    if (row->entries().empty())
        row->addAllProblems();
    constraints_.push_back(row);
    return row;
}

Coefficient* Matrix::addCoefficient(Variable* column, Constraint* row, double value, Factors* factors,
                                    double scalar) {
    return column->addCoefficient(row, value, factors, scalar);
}

Coefficient* Matrix::setCoefficient(Variable* column, Constraint* row, double value) {
    return column->setCoefficient(row, value);
}

// Both marks are needed: the matrix flag says that some right-hand side changed, the status bit
// says which row.
void Matrix::changeRhs(Constraint* row, double value) {
    row->setRhs(value);
    row->setStatus(row->status() | ConstraintRhsChanged);
    rhsChanged_ = true;
}

// Only marks the row. It stays in the list, and coefficients keep pointing to it, until
// dropRemoved runs.
void Matrix::removeConstraint(Constraint* row) {
    if (!row)
        return;
    row->setStatus(row->status() | ConstraintRemoved);
    constraintsRemoved_ = true;
}

void Matrix::removeVariable(Variable* column) {
    if (!column)
        return;
    column->setFlags(column->flags() | VariableRemoved);
    variablesRemoved_ = true;
}

// Destroys the marked columns and rows after telling the back end their indices through the
// callbacks. Emptied slots stay as null, so later indices do not shift: with row 1 of three
// removed, the list is row 0, null, row 2. Code that walks the lists must therefore skip nulls.
void Matrix::dropRemoved(const std::function<void(int)>& fixColumn, const std::function<void(int)>& freeRow) {
    const int nCols = numVariables();
    const int nRows = numConstraints();
    if (variablesRemoved_) {
        for (int k = 0; k < nCols; ++k) {
            Variable* v = variables_[k];
            if (v && (v->flags() & VariableRemoved)) {
                // The callback runs while the column still exists, so it can still read the column
                // at index k.
                fixColumn(k);
                destroy(v);
                variables_[k] = nullptr;
            }
        }
    }
    if (constraintsRemoved_) {
        // Collecting the rows first lets one walk over the coefficients detach them all, instead
        // of one walk for each removed row.
        std::unordered_set<const Constraint*> gone;
        for (int k = 0; k < nRows; ++k) {
            Constraint* row = constraints_[k];
            if (row && (row->status() & ConstraintRemoved)) {
                freeRow(k);
                gone.insert(row);
            }
        }
        // Coefficients must let go of the rows before these are destroyed in the next loop, or
        // they would keep dangling pointers.
        for (Variable* v : variables_)
            if (v)
                for (Coefficient* c : v->coefficients())
                    if (c->row() && gone.count(c->row()))
                        c->clearRow();
        for (int k = 0; k < nRows; ++k) {
            // Null slots from earlier removals are never in the set, so they are passed over.
            if (gone.count(constraints_[k])) {
                destroy(constraints_[k]);
                constraints_[k] = nullptr;
            }
        }
    }
    variablesRemoved_ = false;
    constraintsRemoved_ = false;
}

// A row has no list of its coefficients, so each call walks all columns. Scaling through the
// coefficient marks it as changed for the back end.
void Matrix::scaleRowCoefficients(Constraint* row, double factor) {
    for (Variable* v : variables_) {
        if (!v)
            continue;
        for (Coefficient* c : v->coefficients())
            if (c->row() == row)
                c->scale(factor);
    }
}

void Matrix::scaleVariableCoefficients(Variable* column, double factor) {
    for (Coefficient* c : column->coefficients())
        c->scale(factor);
}

// Mean magnitude of the non-zero entries in a row, using effective values: 3, -5 and 0 give (3 +
// 5) / 2 = 4. A row without non-zero entries gives NaN, which callers must test for.
double Matrix::averageCoefficientInRow(const Constraint* row) const {
    double sum = 0.0;
    int count = 0;
    {
        for (const Variable* v : variables_) {
            if (!v)
                continue;
            for (const Coefficient* c : v->coefficients()) {
                if (c->row() != row)
                    continue;
                const double x = c->currentValue();
                if (x != 0.0) {
                    sum += std::fabs(x);
                    ++count;
                }
            }
        }
    }
    return count ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

double Matrix::averageCoefficientOfVariable(const Variable* column) const {
    return column->averageCoefficient();
}

int Matrix::status(Problem* problem) const {
    if (!problem)
        problem = currentProblem_;
    return problem ? problem->status() : NotSolved;
}

// Does nothing when a brand is already set; changing it takes deleteBackEnd first. The brand is
// recorded even if makeBackEnd yields no object.
void Matrix::createBackEnd(int brand) {
    guardNotSolving("The solver cannot be changed while it is solving");
    if (brand_ != NoBrand)
        return;
    brand_ = brand;
    backEnd_ = makeBackEnd(brand, *this);
    // The matrix remembers these settings itself, so they can be made before a back end exists and
    // are passed on again to each new one.
    if (backEnd_ && barrierStallWatch_)
        backEnd_->setBarrierStallWatch(true);
    if (backEnd_ && noMechanismColumn_)
        backEnd_->setNoMechanismColumn(true);
    if (backEnd_ && workTeam_)
        backEnd_->setWorkTeam(workTeam_);
}

void Matrix::deleteBackEnd() {
    guardNotSolving("The solver cannot be changed while it is solving");
    backEnd_.reset();
    brand_ = NoBrand;
    // With both counts at 0, invalidValue checks every coefficient again for the next back end,
    // which holds nothing yet.
    loadedRows_ = 0;
    loadedColumns_ = 0;
}

ClpMatrix* Matrix::clpBackEnd() const { return dynamic_cast<ClpMatrix*>(backEnd_.get()); }

MosekMatrix* Matrix::mosekBackEnd() const { return dynamic_cast<MosekMatrix*>(backEnd_.get()); }

kfx::Feedback& Matrix::feedback() const { return feedback_ ? *feedback_ : *ownFeedback_; }

void Matrix::tuneSolver(int stage) {
    if (backEnd_)
        backEnd_->tune(stage);
}

void Matrix::carryBasis() {
    if (backEnd_)
        backEnd_->carryBasis();
}

void Matrix::setBarrierStallWatch(bool on) {
    barrierStallWatch_ = on;
    if (backEnd_)
        backEnd_->setBarrierStallWatch(on);
}

void Matrix::setNoMechanismColumn(bool on) {
    noMechanismColumn_ = on;
    if (backEnd_)
        backEnd_->setNoMechanismColumn(on);
}

void Matrix::setWorkTeam(WorkTeam* team) {
    workTeam_ = team;
    if (backEnd_)
        backEnd_->setWorkTeam(team);
}

// The current problem is marked as failed for every brand, but the message goes out only for
// BrandXpress.
void Matrix::reportSolverProblem(const char* routine, int line, int code) {
    if (currentProblem_)
        currentProblem_->setStatus(SolverError);
    if (brand_ != BrandXpress)
        return;
    feedback().reportError(QString("Solver problem detected! (routine:%1 line:%2 error code:%3)")
                               .arg(QString::fromUtf8(routine))
                               .arg(line)
                               .arg(code));
}

// Returns a text for the first unusable number found, or an empty string when the program may go
// to the solver. Right-hand sides and bounds are refused only for NaN, so infinite ones pass;
// coefficients must also be below the limit in magnitude.
std::string Matrix::invalidValue() const {
    // Beyond this a coefficient means nothing in a program of this system, and CLP stops the
    // process on objective coefficients from 1e25.
    constexpr double largestCoefficient = 1e20;
    auto text = [](const char* what, int index) { return std::string(what) + " " + std::to_string(index); };
    for (std::size_t k = 0; k < constraints_.size(); ++k)
        if (const Constraint* row = constraints_[k]; row && std::isnan(row->rhs()))
            return text("The right-hand side is not a number in row", static_cast<int>(k));
    const auto unusable = [&](const Coefficient* c) {
        // The negated comparison also catches NaN, for which every comparison is false. Infinity
        // and exactly 1e20 are refused too; coefficients detached from their row are ignored.
        return c->row() && !(std::fabs(c->value()) < largestCoefficient);
    };
    const auto unusableText = [&](const Coefficient* c, std::size_t j) {
        return text(c->row() == objectiveRow_ ? "The objective coefficient is not a usable number in column"
                                              : "A coefficient is not a usable number in column",
                    static_cast<int>(j));
    };
    // A column the back end holds passed this check before it went, and a back end is sent only
    // what changed since (the marks below): only that is checked again, with the factored
    // coefficients, whose values follow the problem and are sent for each solve. Walking every
    // coefficient took about 1.4 ms of a Coarse footing's 10 ms pass outside the simplex.
    const bool held = loadedRows_ > 0 || loadedColumns_ > 0;
    for (std::size_t j = 0; j < variables_.size(); ++j) {
        const Variable* v = variables_[j];
        if (!v)
            continue;
        if (std::isnan(v->lower()) || std::isnan(v->upper()))
            return text("A bound is not a number in column", static_cast<int>(j));
        const std::vector<Coefficient*>& coefficients = v->coefficients();
        if (!held || static_cast<int>(j) >= loadedColumns_) {
            for (const Coefficient* c : coefficients)
                if (unusable(c))
                    return unusableText(c, j);
            continue;
        }
        // New coefficients stand at the end of the list: with 10 coefficients of which 3 are new,
        // the loop starts at 7. The min keeps the unsigned subtraction from wrapping if the count
        // exceeds the size.
        for (std::size_t k =
                 coefficients.size() - std::min<std::size_t>(v->newCoefficientCount(), coefficients.size());
             k < coefficients.size(); ++k)
            if (unusable(coefficients[k]))
                return unusableText(coefficients[k], j);
        for (const Coefficient* c : v->changedCoefficients())
            if (unusable(c))
                return unusableText(c, j);
        if (v->flags() & VariableFactored)
            for (const Coefficient* c : coefficients)
                if (c->isFactored() && unusable(c))
                    return unusableText(c, j);
    }
    return {};
}

// runSolver uses neither argument, so the 2 and the pointer have no effect.
double Matrix::solve(void* reserved) { return runSolver(2, reserved); }

double Matrix::runSolver(int, void*) {
    if (solving_)
        throw kfx::Exception("A solve is already running");
    Problem* problem = currentProblem_;
    // Returns before anything is touched: solveState and the call status keep the values of the
    // previous solve.
    if (!problem)
        return 0.0;
    // From here on the flag is cleared on every way out, also when the back end throws; solveState
    // then stays at 1.
    SolvingScope scope(solving_);
    solveState = 1;
    SolveResult result;
    result.call = CallStatus::Unavailable;
    if (backEnd_ && backEnd_->hasSolver()) {
        // Garbage in the program would come back as a verdict (CLP calls a NaN row infeasible
        // and a NaN bound free) or stop the process inside CLP: refuse it before a solver sees
        // it. Nothing reaches the back end, which sends the pending changes at the next solve.
        if (const std::string invalid = invalidValue(); !invalid.empty()) {
            logLine(feedback(), "mpl " + invalid);
            problem->setStatus(SolverError);
            result.call = CallStatus::Refused;
        } else {
            result = backEnd_->solve(feedback());
        }
    } else if (backEnd_) {
        result = backEnd_->solve(feedback());
    }
    // Without a solver the problem keeps its status; the call status says that nothing solved it.
    callStatus_ = result.call;
    // The problem stores the objective with its sign reversed and unscaled, while the caller gets
    // it scaled with its sign kept: an objective of 12 with scale 0.5 is stored as -12 and
    // returned as 6.
    problem->setObjective(-result.objective);
    const double scaled = result.objective * problem->scale();
    if (!holdSolveState)
        solveState = 2;
    return scaled;
}

} // namespace mpl
