#pragma once

#include <vector>

namespace geometry {

/// Dense matrix of doubles: one zero-filled block stored row by row, reached through a table of
/// row pointers so that rows can be swapped and handed to the elimination without copying.
/// No bounds checks.
class NMatrix {
public:
    /// A rows x columns matrix of zeros.
    NMatrix(int rows, int columns);
    virtual ~NMatrix();
    NMatrix(const NMatrix&) = delete;
    NMatrix& operator=(const NMatrix&) = delete;

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    /// The first element of row i.
    double* row(int i) { return table_[static_cast<std::size_t>(i)]; }
    const double* row(int i) const { return table_[static_cast<std::size_t>(i)]; }
    /// The row table: rows() pointers into the block.
    double** table() { return table_.data(); }
    /// Sets every element to 0.
    void clear();

private:
    void allocate(int rows, int columns);

    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> block_;
    std::vector<double*> table_;
};

/// The largest absolute value among rows x columns entries of a row table; 0 for an empty range.
double maxAbsEntry(double* const* rows, int rowCount, int columnCount);

/// Solves A x = b for a square n x n matrix by Gaussian elimination with partial pivoting.
/// work needs n rows of at least n + 1 columns; A and b are left unchanged. A pivot smaller than
/// tolerance times the largest entry of A is replaced by that value and the answer is false; the
/// solution is computed anyway. A zero column below the pivot fills the solution with NaN:
/// callers test it with isNotANumber.
bool solveLinearSystem(double* x, double* const* work, const double* const* a, const double* b, int n,
                       double tolerance);

/// True for a NaN.
bool isNotANumber(double value);

} // namespace geometry
