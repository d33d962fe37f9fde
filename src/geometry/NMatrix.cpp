/*
 * Keeps a dense matrix in one zero-filled block with a table of row pointers, and works on such
 * tables. solveLinearSystem copies its input into the work rows and eliminates below the diagonal,
 * choosing the largest pivot in each column. It then substitutes backwards from the last unknown.
 */
#include "geometry/NMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace geometry {

NMatrix::NMatrix(int rows, int columns) { allocate(rows, columns); }

NMatrix::~NMatrix() = default;

void NMatrix::allocate(int rows, int columns) {
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    block_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0.0);
    // Row pointers are taken only once the block has its size, because assign may move the
    // storage.
    table_.resize(static_cast<std::size_t>(rows_));
    for (int i = 0; i < rows_; ++i)
        table_[static_cast<std::size_t>(i)] = block_.data() + static_cast<std::size_t>(i) * columns_;
}

void NMatrix::clear() { std::fill(block_.begin(), block_.end(), 0.0); }

double maxAbsEntry(double* const* rows, int rowCount, int columnCount) {
    double m = 0.0;
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < columnCount; ++j)
            m = std::max(m, std::fabs(rows[i][j]));
    return m;
}

bool solveLinearSystem(double* x, double* const* work, const double* const* a, const double* b, int n,
                       double tolerance) {
    double m = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m = std::max(m, std::fabs(a[i][j]));

    // The row table of the work matrix is used as given; rows are swapped element by element so
    // that the caller's table keeps pointing at its own rows.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            work[i][j] = a[i][j];
        // Column n holds the right-hand side, so each work row needs n + 1 entries. b is fully
        // copied before x is written.
        work[i][n] = b[i];
    }

    for (int c = 0; c < n; ++c) {
        if (c < n - 1) {
            int pivot = c;
            for (int r = c + 1; r < n; ++r)
                if (std::fabs(work[r][c]) > std::fabs(work[pivot][c]))
                    pivot = r;
            if (pivot != c)
                for (int j = c; j <= n; ++j)
                    std::swap(work[pivot][j], work[c][j]);
        }
        for (int r = c + 1; r < n; ++r) {
            const double f = -(work[r][c] / work[c][c]);
            for (int j = c; j <= n; ++j)
                work[r][j] += f * work[c][j];
        }
    }

    bool exact = true;
    const double floor = m * tolerance;
    for (int i = n - 1; i >= 0; --i) {
        double s = 0.0;
        for (int j = i + 1; j < n; ++j)
            s += work[i][j] * x[j];
        // A diagonal entry below the floor is replaced and the answer becomes false, but x is
        // still filled. With m = 4 and tolerance 0.001, an entry of 0.002 becomes 0.004.
        if (floor > std::fabs(work[i][i])) {
            work[i][i] = floor;
            exact = false;
        }
        x[i] = (work[i][n] - s) / work[i][i];
    }
    return exact;
}

bool isNotANumber(double value) { return std::isnan(value); }

} // namespace geometry
