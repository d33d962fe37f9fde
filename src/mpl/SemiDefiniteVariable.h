#pragma once

#include "mpl/Coefficient.h"
#include "mpl/Variable.h"

#include <map>

namespace mpl {

/// A column standing for a symmetric n x n matrix. The back ends of this system refuse
/// semidefinite input (status SolverError); the class keeps such columns describable.
class SemiDefiniteVariable : public Variable {
public:
    /// Per-problem primal and dual entries, keyed row * n + column over the lower triangle.
    class Properties : public Variable::Properties {
    public:
        using Variable::Properties::Properties;
        std::map<int, double> primal;
        std::map<int, double> dual;
    };

    /// n is the dimension; tag is the column's index among the semidefinite columns.
    SemiDefiniteVariable(int dimension, int tag, const char& defaultActive = true);

    void addProblem(Problem* problem) override;
    int dimension() const { return dimension_; }
    /// n(n+1)/2.
    int numEntries() const { return dimension_ * (dimension_ + 1) / 2; }
    /// Stores the packed lower triangle (column by column); zero values are not stored.
    void setValues(const double* packed, Problem* problem = nullptr);
    void setDualValues(const double* packed, Problem* problem = nullptr);

private:
    void store(const double* packed, Problem* problem, bool dual);
    int dimension_;
};

/// The coefficient of a semidefinite column in one row: a symmetric matrix, keyed
/// row * n + column with row >= column.
class MatrixCoefficient : public Coefficient {
public:
    explicit MatrixCoefficient(int dimension) : dimension_(dimension) {}
    void setEntry(int row, int column, double value);
    int numEntries() const { return static_cast<int>(entries_.size()); }
    /// Writes rows, columns and values of the stored entries in key order.
    void entries(int* rows, int* columns, double* values) const;
    int dimension() const { return dimension_; }

private:
    int dimension_;
    std::map<int, double> entries_;
};

} // namespace mpl
