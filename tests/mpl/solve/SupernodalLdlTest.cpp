#include "mpl/clp/SupernodalLdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// bits on 1, 2, 3 and 8 threads (the separator is large enough to be shared among the threads),
// whether the solve runs on one thread or on the team's.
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
            SupernodalLdl::Team team(threads);
            std::vector<char> leftOut(m.n, 7);
            const SupernodalLdl::Pivots pivots =
                ldl.factorize(m.diagonal.data(), m.value.data(), 1e-8, leftOut.data(), team);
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
            ldl.factorize(m.diagonal.data(), m.value.data(), 1e-8, leftOut.data(), team);
            std::vector<double> again = b;
            ldl.solve(again.data());
            EXPECT_TRUE(again == first);
            // The solve on the team's threads gives the serial solve's bits, for a full right-hand
            // side and for sparse ones (whose zeros the substitutions pass over), in a grid and in
            // the separator.
            std::vector<std::vector<double>> sides{b};
            for (const int at : {0, 3 * 14 * 14 + 20, m.n - 1}) {
                sides.emplace_back(m.n, 0.0);
                sides.back()[at] = 1.0;
            }
            for (const std::vector<double>& side : sides) {
                std::vector<double> serial = side;
                ldl.solve(serial.data());
                std::vector<double> shared = side;
                ldl.solve(shared.data(), team);
                EXPECT_EQ(std::memcmp(serial.data(), shared.data(), serial.size() * sizeof(double)), 0);
            }
        }
    }
}

/// The matrix S m S for S = diag(scale), as the barrier's normal equations change their weights
/// from one iteration to the next with the same pattern.
Symmetric scaled(const Symmetric& m, const std::vector<double>& scale) {
    Symmetric s = m;
    for (int i = 0; i < m.n; ++i) {
        s.diagonal[i] *= scale[i] * scale[i];
        for (std::int64_t k = m.start[i]; k < m.start[i + 1]; ++k)
            s.value[k] *= scale[i] * scale[m.row[k]];
    }
    return s;
}

/// One factorisation's results.
struct Factorised {
    std::vector<double> factor;
    std::vector<char> leftOut;
    int dropped = 0;
    double largest = 0.0;
    double smallest = 0.0;

    bool operator==(const Factorised&) const = default;
};

Factorised factorise(SupernodalLdl& ldl, const Symmetric& m, SupernodalLdl::Team& team) {
    Factorised f;
    f.leftOut.assign(m.n, 7);
    const SupernodalLdl::Pivots pivots =
        ldl.factorize(m.diagonal.data(), m.value.data(), 1e-8, f.leftOut.data(), team);
    f.factor = ldl.factorValues();
    f.dropped = pivots.dropped;
    f.largest = pivots.largest;
    f.smallest = pivots.smallest;
    return f;
}

// A team kept for a whole solve serves factorisation after factorisation, of two analyses in turn
// (the barrier's and a mend's), each with weights of its own: every factor, pivot left out and
// pivot range is the same bits as through a fresh team of as many threads and as on one thread.
// The team starts its threads at the first factorisation that needs them and never again, one on
// a single thread starts none, and each is destroyed with its threads idle, or never started.
TEST(SupernodalLdl, ManyFactorisationsThroughOneTeamGiveTheFactorsOfFreshTeams) {
    const Symmetric singular = blockLaplacian(8, 14, 280, 0.0);
    const Symmetric regular = blockLaplacian(5, 12, 200, 0.25);
    const auto identity = [](int n) {
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        return order;
    };
    SupernodalLdl first, second, fresh, single;
    first.analyse(singular.n, singular.start, singular.row, identity(singular.n));
    second.analyse(regular.n, regular.start, regular.row, identity(regular.n));
    constexpr int threads = 4;
    SupernodalLdl::Team kept(threads);
    SupernodalLdl::Team one(1);
    EXPECT_EQ(kept.started(), 0);
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(step);
        const bool even = step % 2 == 0;
        const Symmetric& base = even ? singular : regular;
        std::vector<double> scale(base.n);
        for (int i = 0; i < base.n; ++i)
            scale[i] = 1.0 + 0.5 * std::sin(0.1 * step * i + step);
        const Symmetric m = scaled(base, scale);
        const Factorised throughKept = factorise(even ? first : second, m, kept);
        EXPECT_EQ(kept.started(), threads - 1);

        fresh.analyse(m.n, m.start, m.row, identity(m.n));
        SupernodalLdl::Team newTeam(threads);
        EXPECT_TRUE(throughKept == factorise(fresh, m, newTeam));
        single.analyse(m.n, m.start, m.row, identity(m.n));
        EXPECT_TRUE(throughKept == factorise(single, m, one));
        if (even) {
            EXPECT_GE(throughKept.dropped, 1);
        }
    }
    EXPECT_EQ(one.started(), 0);
    const SupernodalLdl::Team unused(threads);
    EXPECT_EQ(unused.started(), 0);
}

/// An FNV-1a hash of the bits of a run of doubles.
std::uint64_t bitsHash(const std::vector<double>& values) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const double v : values) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ULL;
    }
    return hash;
}

// The factor is the same bits as the factorisation the solves of the layouts were checked with,
// which updated each column from each supernode below it on its own, summing every entry's terms in
// ascending order from zero and leaving out the columns whose multiplier is zero: a faster update
// that sums in another order (or in fused steps) moves every barrier's path and every factor the
// benchmarks pin. In the order given the supernodes are one or two columns wide below a separator of
// hundreds; in the scattered order (position k takes row 7919 k mod n) they come in every width, so
// the updates take groups of four, two and one columns, and rows left over from chunks of four.
TEST(SupernodalLdl, KeepsTheBitsOfTheFactorsTheSolvesWereCheckedWith) {
    struct Case {
        int blocks, side, separator;
        double shift;
        bool scattered;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {8, 14, 280, 0.0, false, 0xcec5abcfd59cab0dULL},  {8, 14, 280, 0.0, true, 0x90c9d8c63fb4c184ULL},
        {8, 14, 280, 0.25, false, 0xe66e65bc9c4d6527ULL}, {8, 14, 280, 0.25, true, 0xaa0936d891b53818ULL},
        {5, 12, 200, 0.25, false, 0x6f9e468198afd033ULL}, {5, 12, 200, 0.25, true, 0x4bb77f44abaf3325ULL},
        {3, 9, 37, 0.1, false, 0x317d88b21316f2dcULL},    {3, 9, 37, 0.1, true, 0x1ed876858971f592ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.blocks << " blocks of side " << c.side << ", separator " << c.separator
                     << ", shift " << c.shift << (c.scattered ? ", scattered" : ""));
        const Symmetric m = blockLaplacian(c.blocks, c.side, c.separator, c.shift);
        std::vector<int> order(m.n);
        for (int k = 0; k < m.n; ++k)
            order[k] = c.scattered ? static_cast<int>((7919LL * k) % m.n) : k;
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(threads);
            SupernodalLdl ldl;
            ldl.analyse(m.n, m.start, m.row, order);
            SupernodalLdl::Team team(threads);
            EXPECT_EQ(bitsHash(factorise(ldl, m, team).factor), c.hash);
        }
    }
}

// The team hands out every slice exactly once in each run, to threads numbered within its size,
// whatever the number of slices against the threads; runs follow each other on the same threads.
TEST(SupernodalLdl, TeamRunsEverySliceOnceOnItsOwnThreads) {
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        SupernodalLdl::Team team(threads);
        for (const int count : {0, 1, 3, 64, 1000}) {
            SCOPED_TRACE(count);
            std::vector<int> taken(count, 0);
            std::vector<int> thread(count, -1);
            team.run(count, [&](int slice, int t) {
                ++taken[slice];
                thread[slice] = t;
            });
            EXPECT_EQ(std::count(taken.begin(), taken.end(), 1), count);
            for (const int t : thread) {
                EXPECT_GE(t, 0);
                EXPECT_LT(t, threads);
            }
        }
        EXPECT_EQ(team.started(), threads - 1);
    }
}

} // namespace
} // namespace mpl::detail
