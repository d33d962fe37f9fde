#include "mpl/clp/SupernodalLdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mpl::detail {
namespace {

/// A symmetric matrix by its diagonal and its terms above the diagonal, row by row.
struct Symmetric {
    int n = 0;
    std::vector<double> diagonal;
    std::vector<std::int64_t> start;
    std::vector<int> row;
    std::vector<double> value;

    std::vector<double> times(const std::vector<double>& x) const {
        std::vector<double> y(n);
        for (int i = 0; i < n; ++i) {
            y[i] += diagonal[i] * x[i];
            for (std::int64_t k = start[i]; k < start[i + 1]; ++k) {
                y[i] += value[k] * x[row[k]];
                y[row[k]] += value[k] * x[i];
            }
        }
        return y;
    }
};

/// The graph Laplacian (singular: its rows sum to zero) of blocks grids of side x side nodes,
/// independent of each other but for a separator of fully connected nodes, each of which also
/// ties to a few nodes of every grid; the separator is numbered last, as nested dissection
/// numbers it. shift is added to the whole diagonal.
Symmetric blockLaplacian(int blocks, int side, int separator, double shift) {
    const int perBlock = side * side;
    const int n = blocks * perBlock + separator;
    std::vector<std::vector<int>> above(n);
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                const int node = b * perBlock + i * side + j;
                if (j + 1 < side)
                    above[node].push_back(node + 1);
                if (i + 1 < side)
                    above[node].push_back(node + side);
            }
    for (int s = 0; s < separator; ++s) {
        const int node = blocks * perBlock + s;
        for (int t = s + 1; t < separator; ++t)
            above[node].push_back(blocks * perBlock + t);
        for (int b = 0; b < blocks; ++b)
            for (const int pick : {(s * 7) % perBlock, (s * 13 + 5) % perBlock})
                if (std::find(above[b * perBlock + pick].begin(), above[b * perBlock + pick].end(), node) ==
                    above[b * perBlock + pick].end())
                    above[b * perBlock + pick].push_back(node);
    }
    Symmetric m;
    m.n = n;
    m.diagonal.assign(n, shift);
    m.start.assign(1, 0);
    for (int i = 0; i < n; ++i) {
        for (const int j : above[i]) {
            // Unequal weights, so that no pivot is exactly what it would be in exact arithmetic.
            const double w = 1.0 + 0.1 * ((i * 3 + j) % 7);
            m.row.push_back(j);
            m.value.push_back(-w);
            m.diagonal[i] += w;
            m.diagonal[j] += w;
        }
        m.start.push_back(static_cast<std::int64_t>(m.row.size()));
    }
    return m;
}

// Factorised in an order that leaves independent subtrees below a dense separator (as nested
// dissection does), the factorisation solves the equations: a singular matrix loses exactly one
// pivot, left out as CLP leaves it out (below the drop value), and its solution still meets a
// right-hand side in its range; and the factor, the pivots left out and the solution are the same
// bits on 1, 2, 3 and 8 threads (the separator is large enough to be shared among the threads).
TEST(SupernodalLdl, SolvesTheEquationsLeavingOutTheSmallPivotsWithTheSameBitsOnAnyThreads) {
    struct Case {
        const char* name;
        double shift;
        int leftOut;
    };
    for (const Case& c : {Case{"singular", 0.0, 1}, Case{"regular", 0.25, 0}}) {
        SCOPED_TRACE(c.name);
        const Symmetric m = blockLaplacian(8, 14, 280, c.shift);
        std::vector<int> order(m.n);
        for (int i = 0; i < m.n; ++i)
            order[i] = i;
        std::vector<double> x0(m.n);
        for (int i = 0; i < m.n; ++i)
            x0[i] = std::sin(0.37 * i) + 0.5;
        const std::vector<double> b = m.times(x0);
        double largest = 0.0;
        for (const double v : b)
            largest = std::max(largest, std::fabs(v));

        std::vector<double> first;
        std::vector<char> firstLeftOut;
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(threads);
            SupernodalLdl ldl;
            ldl.analyse(m.n, m.start, m.row, order);
            EXPECT_LT(ldl.supernodes(), m.n);
            std::vector<char> leftOut(m.n, 7);
            const SupernodalLdl::Pivots pivots =
                ldl.factorize(m.diagonal.data(), m.value.data(), 1e-8, leftOut.data(), threads);
            EXPECT_EQ(pivots.dropped, c.leftOut);
            EXPECT_EQ(std::count(leftOut.begin(), leftOut.end(), 1), c.leftOut);
            EXPECT_GE(pivots.smallest, 1e-8);
            std::vector<double> x = b;
            ldl.solve(x.data());
            for (int i = 0; i < m.n; ++i) {
                if (leftOut[i]) {
                    EXPECT_EQ(x[i], 0.0);
                }
            }
            const std::vector<double> r = m.times(x);
            double residual = 0.0;
            for (int i = 0; i < m.n; ++i)
                residual = std::max(residual, std::fabs(r[i] - b[i]));
            EXPECT_LT(residual, 1e-9 * largest);
            if (first.empty()) {
                first = x;
                firstLeftOut = leftOut;
            } else {
                EXPECT_TRUE(x == first);
                EXPECT_TRUE(leftOut == firstLeftOut);
            }
            // A second factorisation of the same analysis gives the same again.
            ldl.factorize(m.diagonal.data(), m.value.data(), 1e-8, leftOut.data(), threads);
            std::vector<double> again = b;
            ldl.solve(again.data());
            EXPECT_TRUE(again == first);
        }
    }
}

} // namespace
} // namespace mpl::detail
