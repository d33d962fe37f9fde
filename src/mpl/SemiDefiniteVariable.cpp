/*
 * Keeps the entries of symmetric matrices as sparse maps over the lower triangle, for a column per
 * problem and for a coefficient in one row. Both setters of the column pass through store, which
 * finds the problem's record and unpacks the array into its primal or dual map.
 */
#include "mpl/SemiDefiniteVariable.h"

#include "mpl/Matrix.h"

#include <utility>

namespace mpl {

SemiDefiniteVariable::SemiDefiniteVariable(int dimension, int tag, const char& defaultActive)
    : Variable(0.0, 0.0, VariableNoProblems, defaultActive), dimension_(dimension) {
    setKind(4);
    setTag(tag);
    // The matrix that takes the column gives it its records, of this kind.
    setFlags(flags() & ~VariableNoProblems);
}

void SemiDefiniteVariable::addProblem(Problem* problem) {
    // The record kept inside the base class has no entry maps, so it stays unused here and each
    // record is allocated; the base destructor deletes it.
    properties_.push_back(new Properties(problem, defaultActive()));
    if (!defaultActive())
        setFlags(flags() | VariablePartial);
}

void SemiDefiniteVariable::store(const double* packed, Problem* problem, bool dual) {
    if (!problem)
        problem = matrix() ? matrix()->currentProblem() : nullptr;
    auto* record = dynamic_cast<Properties*>(properties(problem));
    if (!record)
        return;
    auto& target = dual ? record->dual : record->primal;
    int k = 0;
    for (int column = 0; column < dimension_; ++column) {
        // Starting at the diagonal walks the lower triangle: with dimension 3, packed index 4 is
        // row 2, column 1, stored under key 7.
        for (int row = column; row < dimension_; ++row, ++k) {
            if (packed[k] != 0.0)
                target[row * dimension_ + column] = packed[k];
        }
    }
}

void SemiDefiniteVariable::setValues(const double* packed, Problem* problem) {
    store(packed, problem, false);
}
void SemiDefiniteVariable::setDualValues(const double* packed, Problem* problem) {
    store(packed, problem, true);
}

void MatrixCoefficient::setEntry(int row, int column, double value) {
    // Both orders of a pair must reach one key: with dimension 3, (0, 2) becomes (2, 0), key 6.
    if (row < column)
        std::swap(row, column);
    if (value == 0.0)
        entries_.erase(row * dimension_ + column);
    else
        entries_[row * dimension_ + column] = value;
}

// Each array needs room for numEntries() elements.
void MatrixCoefficient::entries(int* rows, int* columns, double* values) const {
    int k = 0;
    for (const auto& [key, value] : entries_) {
        rows[k] = key / dimension_;
        columns[k] = key % dimension_;
        values[k] = value;
        ++k;
    }
}

} // namespace mpl
