#pragma once

// Random sparse linear programs that are feasible (a known point satisfies every row) and
// bounded (finite upper bounds, or non-negative costs on unbounded columns).

#include "mpl/Matrix.h"

#include <random>
#include <utility>
#include <vector>

namespace mpl::test {

struct LpData {
    struct Column {
        double lower = 0.0;
        double upper = 0.0;
        double cost = 0.0;
        std::vector<std::pair<int, double>> entries; ///< (row, value)
    };
    std::vector<char> type;
    std::vector<double> rhs;
    std::vector<Column> columns;
};

/// rows x columns with about perColumn entries a column. The feasible point is non-zero only on
/// the first `supportColumns` columns, so any leading block of columns with its rows is feasible.
inline LpData randomLp(int rows, int columns, int perColumn, unsigned seed, int supportColumns) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    LpData lp;
    lp.columns.resize(columns);
    std::vector<double> point(columns, 0.0);
    std::vector<double> activity(rows, 0.0);
    for (int j = 0; j < columns; ++j) {
        LpData::Column& c = lp.columns[j];
        const bool open = unit(rng) < 0.2;
        c.lower = 0.0;
        c.upper = open ? 1e30 : 1.0 + 4.0 * unit(rng);
        c.cost = open ? unit(rng) : 2.0 * unit(rng) - 1.0;
        if (j < supportColumns)
            point[j] = std::min(c.upper, 2.0) * unit(rng);
        for (int k = 0; k < perColumn; ++k) {
            const int row = static_cast<int>(unit(rng) * rows) % rows;
            bool seen = false;
            for (auto& e : c.entries)
                seen = seen || e.first == row;
            if (seen)
                continue;
            const double value = 2.0 * unit(rng) - 1.0;
            c.entries.emplace_back(row, value);
            activity[row] += value * point[j];
        }
    }
    for (int i = 0; i < rows; ++i) {
        const double u = unit(rng);
        if (u < 0.4) {
            lp.type.push_back('G');
            lp.rhs.push_back(activity[i] - unit(rng));
        } else if (u < 0.8) {
            lp.type.push_back('L');
            lp.rhs.push_back(activity[i] + unit(rng));
        } else {
            lp.type.push_back('E');
            lp.rhs.push_back(activity[i]);
        }
    }
    return lp;
}

/// Adds rows [rowFrom, rowTo) and columns [colFrom, colTo) of lp to the matrix, with the
/// entries of the new columns in rows below rowTo, and the entries of held columns
/// (below colFrom) in the new rows. rowsOut and colsOut hold the matrix objects by index.
inline void addToMatrix(Matrix& m, const LpData& lp, int rowFrom, int rowTo, int colFrom, int colTo,
                        std::vector<Constraint*>& rowsOut, std::vector<Variable*>& colsOut) {
    for (int i = rowFrom; i < rowTo; ++i)
        rowsOut.push_back(m.addConstraint(lp.type[i], lp.rhs[i]));
    for (int j = 0; j < colFrom; ++j)
        for (const auto& [row, value] : lp.columns[j].entries)
            if (row >= rowFrom && row < rowTo)
                m.addCoefficient(colsOut[j], rowsOut[row], value);
    for (int j = colFrom; j < colTo; ++j) {
        const LpData::Column& c = lp.columns[j];
        Variable* v = m.addVariable(c.lower, c.upper);
        colsOut.push_back(v);
        m.addCoefficient(v, m.objectiveRow(), c.cost);
        for (const auto& [row, value] : c.entries)
            if (row < rowTo)
                m.addCoefficient(v, rowsOut[row], value);
    }
}

} // namespace mpl::test
