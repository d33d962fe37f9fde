// The memory of the potential connection list of a square grid of nodes: the list is built once
// per run and the process's resident memory measured before and after, with the search buffer
// sized as a pass sizes it. Argument: grid width (nodes per side); 100 gives 10,000 nodes.

#include "GridZone.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/Violator.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using gridbench::GridZone;

class QuietDefinition : public lo::PhysicalDefinition {
public:
    double check(const lo::PotentialConnection&) const override { return 0.5; }
};

/// Resident bytes of the process (from /proc/self/status).
double residentBytes(const char* key = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb * 1024.0;
        }
    return 0.0;
}

void CandidateMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    double bytes = 0.0;
    double candidates = 0.0;
    for (auto _ : state) {
        GridZone zone;
        const std::unique_ptr<ult::SolveRun> run = gridbench::freshRun(zone);
        QuietDefinition definition;
        zone.addPhysicalDefinition(&definition);
        const std::vector<std::unique_ptr<lo::Node>> nodes = gridbench::fillGrid(zone, width);
        // The list reserves room for every pair in one go, as a zone with a region does; pages
        // never written are not resident.
        const long long n = static_cast<long long>(nodes.size());
        zone.pcl().reserve(static_cast<std::size_t>(n * (n - 1) / 2));
        const double before = residentBytes();
        zone.createPotentialConnectionList();
        zone.options().searchThreads = 1;
        run->search().maxViolation = 1.0;
        zone.updateViolationList(); // sizes the search buffer; nothing is violated
        const double after = residentBytes();
        candidates = zone.numberOfPotentialConnections();
        bytes = after - before;
        benchmark::DoNotOptimize(run->search().maxViolation);
        zone.pcl().clear();
    }
    state.counters["nodes"] = static_cast<double>(width) * width;
    state.counters["candidates"] = candidates;
    state.counters["bytes_per_candidate"] = candidates > 0 ? bytes / candidates : 0.0;
    state.counters["list_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["peak_MB"] = residentBytes("VmHWM:") / (1024.0 * 1024.0);
}

BENCHMARK(CandidateMemory)
    ->Arg(32)
    ->Arg(45)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
