#pragma once

#include "mpl/BackEnd.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "mpl/Problem.h"
#include "mpl/Variable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kfx {
class Feedback;
}

namespace mpl {

class ClpMatrix;
class MosekMatrix;
class WorkTeam;
class Matrix;

/// Solver brands of the back ends.
enum Brand : int {
    NoBrand = 0,
    BrandXpress = 1,
    BrandMosek = 2,
    BrandGlpk = 3,
    BrandPcx = 4,
    BrandClp = 5,
    BrandGipals = 6,
    BrandGurobi = 7
};

/// The optimiser a back end solves with. Default is the brand's own choice: the dual simplex
/// for brand 5, and for brand 2 its task's setting (interior point, unless a tuning stage
/// changed it). Automatic takes the interior point when no basis of an earlier optimum can be
/// used or columns were added, and the dual simplex from that basis otherwise. Every choice ends
/// with a checked optimum or a non-optimal status.
enum class Optimizer : int { Default = 0, Dual = 1, Primal = 2, Interior = 3, Automatic = 4 };

/// Bound value meaning "no bound". Every bound at or beyond it (the largest double included) means
/// no bound, in every brand; no back end changes it, so a matrix's bounds keep their meaning
/// whatever other back ends exist.
inline constexpr double infinity = 1e30;
/// Whether a bound means "no bound".
inline bool isInfiniteBound(double bound) { return bound >= infinity || bound <= -infinity; }

/// Memory for many small objects that go together: taken block by block and given back all at
/// once by release(). What is placed in it is destroyed by its owner in place, never deleted.
class BlockStorage {
public:
    BlockStorage() = default;
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;

    /// Room for bytes at the alignment (at most that of std::max_align_t).
    void* allocate(std::size_t bytes, std::size_t alignment);
    /// Gives back every block; nothing placed in them may be used afterwards.
    void release();

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

/// The whole linear program of an analysis: columns, rows, an objective row and one problem per
/// load case, with the back end of one solver brand, which the owner chooses (createBackEnd).
/// Minimises the objective of the current problem. Messages and the stop request of a solve travel
/// through the feedback the owner gives (setFeedback). Not copyable.
class Matrix {
public:
    Matrix();
    virtual ~Matrix();
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    /// Deletes every column, row, problem and the objective row and makes a fresh back end of the
    /// same brand. Throws kfx::Exception while a solve is running.
    virtual void reset();
    /// Creates a problem and gives every column and row its record for it; the current problem
    /// does not change.
    virtual Problem* addProblem();
    /// Resets the objective row to type 'N', right-hand side 0 (its coefficients stay).
    virtual Constraint* resetObjective();

    Variable* addVariable(double lower, double upper, const int& flags = 0, const char& defaultActive = true);
    /// Appends an existing column and takes ownership.
    Variable* appendVariable(Variable* column);
    Constraint* addConstraint(char type, double rhs, const int& status = 0, const char& defaultActive = true);
    /// Numbers an existing row, appends it and takes ownership.
    Constraint* appendConstraint(Constraint* row);
    Coefficient* addCoefficient(Variable* column, Constraint* row, double value, Factors* factors = nullptr,
                                double scalar = 0.0);
    Coefficient* setCoefficient(Variable* column, Constraint* row, double value);

    /// Sets the right-hand side and marks the row and the matrix; other status bits are kept.
    void changeRhs(Constraint* row, double value);
    /// Marks the row for removal at the back end's next solve (null: nothing).
    void removeConstraint(Constraint* row);
    /// Marks the column for removal at the back end's next solve (null: nothing).
    void removeVariable(Variable* column);
    /// Multiplies every coefficient in the row; the changes reach a loaded back end.
    void scaleRowCoefficients(Constraint* row, double factor);
    /// Multiplies every coefficient of the column; the changes reach a loaded back end.
    void scaleVariableCoefficients(Variable* column, double factor);
    /// The same as scaleVariableCoefficients.
    void setVariableCoefficients(Variable* column, double factor) {
        scaleVariableCoefficients(column, factor);
    }
    /// Mean absolute value of the non-zero coefficients in the row; NaN when there are none.
    double averageCoefficientInRow(const Constraint* row) const;
    double averageCoefficientOfVariable(const Variable* column) const;

    /// List sizes, removed slots included.
    int numVariables() const { return static_cast<int>(variables_.size()); }
    int numConstraints() const { return static_cast<int>(constraints_.size()); }
    /// Columns and rows in order of addition; a removed one's slot is null.
    const std::vector<Variable*>& variables() const { return variables_; }
    const std::vector<Constraint*>& constraints() const { return constraints_; }
    const std::vector<Problem*>& problems() const { return problems_; }
    Problem* firstProblem() const { return problems_.empty() ? nullptr : problems_.front(); }
    Problem* currentProblem() const { return currentProblem_; }
    void setCurrentProblem(Problem* problem) { currentProblem_ = problem; }
    Constraint* objectiveRow() const { return objectiveRow_; }
    /// Status of a problem (null: the current one); 0 without a problem.
    int status(Problem* problem = nullptr) const;
    int algorithm() const { return algorithm_; }
    void setAlgorithm(int a) { algorithm_ = a; }
    /// The optimiser of the back ends' next solves; Optimizer::Default at construction.
    Optimizer optimizer() const { return optimizer_; }
    void setOptimizer(Optimizer o) { optimizer_ = o; }

    /// Creates the back end of a brand (Brand) unless one is set already. Throws while a solve
    /// runs.
    void createBackEnd(int brand);
    /// Deletes the back end; the next back end loads the whole program. Throws while a solve runs.
    void deleteBackEnd();
    int brand() const { return brand_; }
    /// The back end, null before createBackEnd.
    BackEnd* backEnd() const { return backEnd_.get(); }
    /// The back end of brand 5 or 2, null under another brand.
    ClpMatrix* clpBackEnd() const;
    MosekMatrix* mosekBackEnd() const;
    /// Passes a tuning stage (1 to 3) to the MOSEK-brand back end; no effect with other brands.
    void tuneSolver(int stage);
    /// Asks the back end to start every later solve from a basis of the optimum before it
    /// (BackEnd::carryBasis): for a sequence of programs that differ in a few coefficients and
    /// what is appended, such as the steps of a search over a factor that scales coefficients.
    void carryBasis();
    /// Asks the back end to stop a barrier whose gap stands still (BackEnd::setBarrierStallWatch)
    /// from the next solve on, or no longer to; kept across a change of back end.
    void setBarrierStallWatch(bool on);
    bool barrierStallWatch() const { return barrierStallWatch_; }
    /// Tells the back end that the program holds a column that meets its normalisation alone at a
    /// fixed cost, on which a layout without a mechanism rests (BackEnd::setNoMechanismColumn);
    /// kept across a change of back end.
    void setNoMechanismColumn(bool on);
    bool noMechanismColumn() const { return noMechanismColumn_; }
    /// Threads that help the back end's solves (BackEnd::setWorkTeam); not owned: whoever gives a
    /// team gives null before it ends. Kept across a change of back end.
    void setWorkTeam(WorkTeam* team);
    /// Sets the current problem's status to SolverError; with brand 1 also reports the problem
    /// as an error through the feedback.
    void reportSolverProblem(const char* routine, int line, int code);

    /// Gives the feedback the next solves report to and take their stop request from (not
    /// owned; null: the matrix's own, which keeps no messages and is never stopped).
    void setFeedback(kfx::Feedback* feedback) { feedback_ = feedback; }
    kfx::Feedback& feedback() const;

    /// Solves the current problem; returns the objective times the problem's scale and stores
    /// minus the objective in the problem. Throws kfx::Exception when called during a solve.
    double solve(void* reserved = nullptr);
    double runSolver(int mode, void* reserved = nullptr);
    /// True while a back end solves (the feedback keeps its caller alive meanwhile).
    bool isSolving() const { return solving_; }
    /// How the last solve call went (the problem's status says what it found).
    CallStatus callStatus() const { return callStatus_; }

    int loadedRows() const { return loadedRows_; }
    int loadedColumns() const { return loadedColumns_; }
    bool variablesRemoved() const { return variablesRemoved_; }
    bool constraintsRemoved() const { return constraintsRemoved_; }
    bool rhsChanged() const { return rhsChanged_; }
    int nextRowNumber() const { return nextRowNumber_; }

    /// Pass number of the caller's solve loop; not read here.
    int passNumber = 0;
    /// Copied into the MOSEK-brand back end before each solve: log and problem files.
    bool debugOutput = false;
    /// 1 asks for integer columns; refused by the back ends.
    int integerProblem = 0;
    /// 0 before any solve, 1 while solving, 2 after.
    int solveState = 0;
    /// Keeps solveState at 1 after a solve.
    bool holdSolveState = false;
    /// 1 makes the MOSEK-brand back end write the problem files.
    int writeProblemFiles = 0;
    /// Last error code of the back end, 0 for success.
    int backEndError = 0;
    /// Set by the back-end constructor.
    std::string optimiserText;
    /// Path the optional solver log files are named after (the project file); empty: the log
    /// files take their bare names.
    std::string logFileBase;

    /// False while a CoefficientResetter of this matrix lives: its columns then store 0 for every
    /// coefficient they create or change.
    bool coefficientValuesEnabled() const { return patternOnly_ == 0; }

private:
    friend class CoefficientResetter;
    friend class Variable;
    friend class ClpMatrix;
    friend class MosekMatrix;
    void guardNotSolving(const char* what) const;
    /// Ends a column or row of the program: in place when it lives in the storage, else deleted.
    template <typename T> static void destroy(T* object);
    /// Deletes every column, row, problem and the objective row; the back end stays.
    void deleteProgram();
    /// Describes the first value of the program that no solver can take (NaN, an infinite or
    /// absurdly large coefficient, a NaN bound or right-hand side), with the values of the
    /// current problem; empty when there is none.
    std::string invalidValue() const;
    /// Deletes the columns and rows marked for removal and clears the marks. Removals keep their
    /// index: each removed slot is handed to fixColumn or freeRow first (the back end fixes the
    /// column at 0 or makes the row free), then left null. Coefficients lose a removed row.
    void dropRemoved(const std::function<void(int)>& fixColumn, const std::function<void(int)>& freeRow);

    int nextRowNumber_ = 0;
    int brand_ = NoBrand;
    // The CoefficientResetters of this matrix alive.
    int patternOnly_ = 0;
    bool variablesRemoved_ = false;
    bool constraintsRemoved_ = false;
    Constraint* objectiveRow_ = nullptr;
    int loadedRows_ = 0;
    int loadedColumns_ = 0;
    bool rhsChanged_ = false;
    // Before the lists: the columns and rows that addVariable and addConstraint make, and apart
    // from them the columns' coefficients, live here, so that a program of many columns goes in a
    // few frees and a walk over the columns reads them close together.
    BlockStorage storage_;
    BlockStorage coefficientStorage_;
    std::vector<Variable*> variables_;
    std::vector<Constraint*> constraints_;
    std::vector<Problem*> problems_;
    int algorithm_ = 4;
    Optimizer optimizer_ = Optimizer::Default;
    Problem* currentProblem_ = nullptr;
    bool solving_ = false;

    CallStatus callStatus_ = CallStatus::Ok;
    std::unique_ptr<BackEnd> backEnd_;
    kfx::Feedback* feedback_ = nullptr;
    bool barrierStallWatch_ = false;
    bool noMechanismColumn_ = false;
    WorkTeam* workTeam_ = nullptr;
    std::unique_ptr<kfx::Feedback> ownFeedback_;
};

} // namespace mpl
