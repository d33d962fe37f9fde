// The concave connection test as the parallel search calls it: inside a critical section of an
// OpenMP loop over node pairs, with its failures kept and reported after the parallel region.

#include "kfxcore/Exception.h"
#include "kfx/geometry_management/concaveHandler.h"
#include "kfx/object/Node.h"
#include "kfx/shapes/Shape.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kfx::concaveHandler;

struct Search {
    std::vector<char> inside;
    std::optional<kfx::Exception> failure;
};

Search searchPairs(concaveHandler& handler, const std::vector<const kfx::Node*>& nodes, int threads) {
    const int n = static_cast<int>(nodes.size());
    Search result;
    result.inside.assign(static_cast<std::size_t>(n * n), 0);
    char* out = result.inside.data();
#pragma omp parallel for schedule(dynamic) num_threads(threads)
    for (int k = 0; k < n * n; ++k) {
        const int i = k / n, j = k % n;
        if (i == j)
            continue;
        bool ok = false;
#pragma omp critical(concave_connection_test)
        ok = handler.connectionInside(*nodes[static_cast<std::size_t>(i)],
                                      *nodes[static_cast<std::size_t>(j)]);
        out[k] = ok ? 1 : 0;
    }
    result.failure = handler.takeConnectionFailure();
    return result;
}

TEST(ConcaveConnectionThreadsTest, OneAndFourThreadsAgreeAndAFailureIsReportedAfterTheLoop) {
    concaveHandler handler(
        {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {6, 10, 0}, {6, 6, 0}, {4, 6, 0}, {4, 10, 0}, {0, 10, 0}});
    kfx::NodeList grid;
    handler.createInternalNodes(grid, 1.0, 1.0);
    std::vector<const kfx::Node*> nodes(grid.nodes().begin(), grid.nodes().end());
    ASSERT_GT(nodes.size(), 50u);

    const Search one = searchPairs(handler, nodes, 1);
    const Search four = searchPairs(handler, nodes, 4);
    EXPECT_FALSE(one.failure.has_value());
    EXPECT_FALSE(four.failure.has_value());
    EXPECT_EQ(one.inside, four.inside);
    EXPECT_NE(std::count(one.inside.begin(), one.inside.end(), 0), static_cast<long>(nodes.size()))
        << "some pairs pass through the notch";

    // Two nodes whose flags name two corners at once: the test cannot decide, and says so once the
    // loop is over instead of throwing out of a worker thread.
    const int edges = static_cast<int>(handler.concavePartEdges().front().second.size());
    kfx::Node a(geometry::Point(1, 1, 0)), b(geometry::Point(2, 2, 0));
    a.setRecords({{edges, 0b0011, 0b0110, 0}});
    b.setRecords({{edges, 0b0100, 0b0011, 0}});
    std::vector<const kfx::Node*> broken = nodes;
    broken.push_back(&a);
    broken.push_back(&b);
    for (int threads : {1, 4}) {
        const Search s = searchPairs(handler, broken, threads);
        ASSERT_TRUE(s.failure.has_value()) << threads;
        EXPECT_EQ(s.failure->code(), 1027);
        const std::size_t n = broken.size();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (std::size_t j = 0; j < nodes.size(); ++j)
                ASSERT_EQ(s.inside[i * n + j], one.inside[i * nodes.size() + j]) << threads;
        EXPECT_FALSE(handler.takeConnectionFailure().has_value()) << "taken once";
    }
}

} // namespace
