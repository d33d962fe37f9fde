#include "kfxcore/Compare.h"

#include <benchmark/benchmark.h>

// The tolerant comparison sits inside every geometric test of the node filling and slip-line
// search, so its cost per call matters.
static void BM_CompareEqual(benchmark::State& state) {
    double v = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kfx::compare(v, "==", 1.0000005));
        v += 1e-12;
    }
}
BENCHMARK(BM_CompareEqual);
