#include "cg/DelaunayTriangulation.h"
#include "cg/Node.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

// Triangulation of random nodes, as the coloured display of a grid of values does it. The
// cost should grow about as n log n: 1e5 nodes take seconds at most.
static void BM_TriangulateRandomNodes(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    std::vector<std::unique_ptr<cg::PointNode>> nodes;
    nodes.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        nodes.push_back(std::make_unique<cg::PointNode>(coordinate(random), coordinate(random)));
    std::size_t faces = 0;
    for (auto _ : state) {
        cg::DelaunayTriangulation t;
        t.reserve(static_cast<int>(n));
        for (const auto& node : nodes)
            t.addNode(node.get());
        if (!t.compute())
            state.SkipWithError("the triangulation failed");
        faces = t.faces().size();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = static_cast<double>(faces);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TriangulateRandomNodes)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
