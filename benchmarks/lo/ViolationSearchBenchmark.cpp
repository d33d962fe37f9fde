// The violation search of one pass over the potential connections of a solid grid of nodes:
// the list is built once, then every iteration evaluates every candidate and lists those above
// the threshold. Arguments: grid width (nodes per side), threads.

#include "GridZone.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "lo/Zone.h"
#include "mpl/Matrix.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/Violator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using gridbench::GridZone;

/// A definition with the arithmetic of a strength check: a dual-like field along the candidate.
class FieldDefinition : public lo::PhysicalDefinition {
public:
    double check(const lo::PotentialConnection& p) const override {
        double x1, y1, z1, x2, y2, z2;
        p.coordinates(x1, y1, z1, x2, y2, z2);
        const double l = std::hypot(x2 - x1, y2 - y1);
        const double work =
            std::fabs(std::sin(0.3 * (x1 + y2)) * (y2 - y1) + std::cos(0.2 * (x2 - y1)) * (x2 - x1));
        return work / (0.9 * l);
    }
};

void ViolationSearch(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    GridZone zone;
    const std::unique_ptr<ult::SolveRun> run = gridbench::freshRun(zone);
    FieldDefinition definition;
    zone.addPhysicalDefinition(&definition);
    const std::vector<std::unique_ptr<lo::Node>> nodes = gridbench::fillGrid(zone, width);
    zone.createPotentialConnectionList();
    zone.options().searchThreads = static_cast<int>(state.range(1));
    run->setThreshold(1.05);
    for (auto _ : state) {
        run->violators().clear();
        run->search().maxViolation = 1.0;
        zone.updateViolationList();
        benchmark::DoNotOptimize(run->search().maxViolation);
    }
    state.counters["candidates"] = zone.numberOfPotentialConnections();
    state.counters["violators"] = static_cast<double>(run->violators().size());
    state.SetItemsProcessed(state.iterations() * zone.numberOfPotentialConnections());
    run->violators().clear();
    zone.pcl().clear();
}

BENCHMARK(ViolationSearch)
    ->ArgsProduct({{30, 58}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
