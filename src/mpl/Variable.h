#pragma once

#include <string>
#include <vector>

namespace mpl {

class Coefficient;
class Constraint;
class Factors;
class Matrix;
class Problem;

/// Bits of Variable::flags.
enum VariableFlagBit : int {
    VariableRemoved = 1,    ///< marked for removal at the back end's next solve
    VariableNoProblems = 2, ///< given no per-problem records at construction
    VariablePartial = 4,    ///< active in some problems only
    VariableFactored = 8    ///< has at least one factored coefficient
};

/// A column of the linear program.
class Variable {
public:
    /// Per-problem record of a column.
    class Properties {
    public:
        explicit Properties(Problem* p, bool isActive) : problem(p), active(isActive) {}
        virtual double getValue() const { return value; }
        virtual ~Properties() = default;

        Problem* problem = nullptr;
        bool active = true;
        double value = 0.0; ///< solution value divided by the problem's scale
        double reducedCost = 0.0;
    };

    /// Both bounds 0; no problem records until a matrix takes the column.
    explicit Variable(const char& defaultActive = true);
    /// Bounds, flags (bit VariableNoProblems: none when a matrix takes it) and whether records start
    /// active.
    Variable(double lower, double upper, const int& flags = 0, const char& defaultActive = true);
    virtual ~Variable();
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    /// 0 continuous, 1 a 0/1 column, 2 integer, bit 4 semidefinite.
    int kind() const { return kind_; }
    virtual void setKind(int kind) { kind_ = kind; }
    /// Appends a record for a problem; an inactive start marks the column as partial.
    virtual void addProblem(Problem* problem);
    /// A record for every problem of the matrix that holds the column, whatever the flags say.
    virtual void addAllProblems();
    /// The matrix that holds the column; null before one takes it.
    Matrix* matrix() const { return matrix_; }

    void activate(Problem* problem);
    /// Makes the column inactive (fixed at 0) in one problem and marks it partial.
    void deactivate(Problem* problem);
    bool isActive(Problem* problem) const;
    Properties* properties(Problem* problem) const;
    const std::vector<Properties*>& allProperties() const { return properties_; }

    /// Stores x divided by the problem's scale; a null problem means the current problem.
    void setValue(double x, Problem* problem = nullptr);
    /// The stored value times the problem's scale; 0 without a record.
    double value(Problem* problem = nullptr) const;
    void setReducedCost(double value, Problem* problem = nullptr);
    double reducedCost(Problem* problem = nullptr) const;
    /// setValue and setReducedCost at once, with one look-up of the problem's record.
    void setSolution(double x, double reducedCost, Problem* problem = nullptr);

    /// Adds value to the column's coefficient in row, creating it when absent. A value of exactly
    /// 0 does nothing. Returns the new coefficient, or null when none was created.
    Coefficient* addCoefficient(Constraint* row, double value, Factors* factors = nullptr,
                                double scalar = 0.0);
    /// Sets the coefficient in row to exactly value (0 included). Returns a new coefficient or null.
    Coefficient* setCoefficient(Constraint* row, double value);
    /// The coefficient in row, or null.
    Coefficient* coefficient(const Constraint* row) const;
    /// Mean of the coefficients' current values; 0 without coefficients.
    double averageCoefficient() const;

    const std::vector<Coefficient*>& coefficients() const { return coefficients_; }
    const std::vector<Coefficient*>& changedCoefficients() const { return changed_; }
    int numCoefficients() const { return static_cast<int>(coefficients_.size()); }
    int numChangedCoefficients() const { return static_cast<int>(changed_.size()); }
    void clearChangedCoefficients() { changed_.clear(); }
    /// Records a coefficient of this column whose value changed since the last transfer.
    void markChanged(Coefficient* c) { changed_.push_back(c); }
    /// Number of coefficients created since a back end last transferred the column (the last ones).
    int newCoefficientCount() const { return newCoefficientCount_; }
    void setNewCoefficientCount(int n) { newCoefficientCount_ = n; }

    int flags() const { return flags_; }
    void setFlags(int f) { flags_ = f; }
    double lower() const { return lower_; }
    /// Sets the lower bound; a back end that holds the column receives it at its next solve.
    void setLower(double v) {
        lower_ = v;
        boundsChanged_ = true;
    }
    double upper() const { return upper_; }
    /// Sets the upper bound; a back end that holds the column receives it at its next solve.
    void setUpper(double v) {
        upper_ = v;
        boundsChanged_ = true;
    }
    /// A bound was set since a back end last transferred the column's bounds.
    bool boundsChanged() const { return boundsChanged_; }
    void clearBoundsChanged() { boundsChanged_ = false; }
    bool defaultActive() const { return defaultActive_; }
    int tag() const { return tag_; }
    int setTag(int t) { return tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

protected:
    std::vector<Properties*> properties_;

private:
    /// A new coefficient: in the storage of the matrix that holds the column, on the heap before
    /// one takes it.
    template <typename C, typename... Args> C* makeCoefficient(Args&&... args);

    friend class Matrix;
    void adopt(Coefficient* c, Constraint* row, double value);
    /// The value a coefficient stores: 0 while the matrix builds only the pattern of rows.
    double storedValueOf(double value) const;

    Matrix* matrix_ = nullptr;

    std::vector<Coefficient*> coefficients_;
    std::vector<Coefficient*> changed_;
    int kind_ = 0;
    bool defaultActive_ = true;
    double upper_ = 0.0;
    double lower_ = 0.0;
    int flags_ = 0;
    int newCoefficientCount_ = 0;
    bool boundsChanged_ = false;
    int tag_ = 0;
    // The first coefficients, made before a matrix took the column, are on the heap; the others
    // live in the matrix's coefficient storage.
    int heapCoefficients_ = 0;
    // Made by Matrix::addVariable in the matrix's storage.
    bool inStorage_ = false;
    std::string name_;
    // The record of the first problem, kept in the column itself: most programs have one problem.
    Properties firstProperties_{nullptr, true};
};

} // namespace mpl
