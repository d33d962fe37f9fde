#pragma once

#include <string>
#include <vector>

namespace mpl {

class Matrix;
class Problem;

/// Bits of Constraint::status.
enum ConstraintStatusBit : int {
    ConstraintRemoved = 1,    ///< marked for removal at the back end's next solve
    ConstraintRhsChanged = 2, ///< right-hand side changed since the back end last solved
    ConstraintPartial = 4     ///< active in some problems only
};

/// A row of the linear program.
class Constraint {
public:
    /// Per-problem record of a row.
    struct ProblemEntry {
        Problem* problem = nullptr;
        bool active = true;
        double dual = 0.0; ///< row price of the last solve of that problem
    };

    /// Type 0, rhs 0, number 0; no problem entries until a matrix takes the row.
    explicit Constraint(const char& defaultActive = true);
    /// Type 'G' (row >= rhs), 'L' (row <= rhs), 'E' (row = rhs) or 'N' (objective row).
    Constraint(char type, double rhs, int number, const int& status = 0, const char& defaultActive = true);
    virtual ~Constraint();
    Constraint(const Constraint&) = delete;
    Constraint& operator=(const Constraint&) = delete;

    /// Appends an entry for a problem; an inactive start marks the row as partial.
    void addProblem(Problem* problem);
    /// Makes the row active in one problem (no change without an entry).
    void activate(Problem* problem);
    bool isActive(Problem* problem) const;
    /// Row price; a null problem means the matrix's current problem; 0 without an entry.
    double dual(Problem* problem = nullptr) const;
    void setDual(double value, Problem* problem = nullptr);
    ProblemEntry* entry(Problem* problem);
    const ProblemEntry* entry(Problem* problem) const;
    const std::vector<ProblemEntry*>& entries() const { return entries_; }

    char type() const { return type_; }
    char setType(char t) { return type_ = t; }
    double rhs() const { return rhs_; }
    double setRhs(double v) { return rhs_ = v; }
    int number() const { return number_; }
    int setNumber(int n) { return number_ = n; }
    /// Change word: bits of ConstraintStatusBit.
    int status() const { return status_; }
    int setStatus(int s) { return status_ = s; }
    int tag() const { return tag_; }
    int setTag(int t) { return tag_ = t; }
    bool defaultActive() const { return defaultActive_; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    /// The matrix that holds the row; null before one takes it.
    Matrix* matrix() const { return matrix_; }

private:
    friend class Matrix;
    void addAllProblems();

    Matrix* matrix_ = nullptr;

    char type_ = 0;
    double rhs_ = 0.0;
    int number_ = 0;
    bool defaultActive_ = true;
    int tag_ = 0;
    int status_ = 0;
    // Made by Matrix::addConstraint in the matrix's storage.
    bool inStorage_ = false;
    std::vector<ProblemEntry*> entries_;
    std::string name_;
    // The entry of the first problem, kept in the row itself: most programs have one problem.
    ProblemEntry firstEntry_;
};

/// A plain list of rows kept by an analysis object; it does not own them.
class ConstraintList {
public:
    ConstraintList() { constraints_.reserve(3); }
    virtual ~ConstraintList() = default;

    Constraint* add(Constraint* row) {
        constraints_.push_back(row);
        return row;
    }
    const std::vector<Constraint*>& constraints() const { return constraints_; }
    std::vector<Constraint*>& constraints() { return constraints_; }

private:
    std::vector<Constraint*> constraints_;
};

} // namespace mpl
