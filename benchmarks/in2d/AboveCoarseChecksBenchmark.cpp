// Whole solves above Coarse density whose answers are checked: too slow for the sanitizer tests,
// which check the same behaviour at Coarse. Each run is marked failed (the error names the
// check) when its answer is wrong.
//
// - AdaptiveAgainstEveryCandidate: a strip footing on a frictional, heavy soil (c = 1,
//   phi = 30 degrees, gamma = 18, drained) at a target of 501 nodes, where the solve makes no
//   filter pass: the adaptive solve, led by the duals of the LP's rows, must reach the optimum of
//   the layout with every candidate in the LP (to 1e-5) with under a quarter of its candidates. A
//   sign wrong in the duals stops it early on a factor too high, or takes in nearly every candidate.
// The weightless undrained footing at Fine (an upper bound within [2 + pi, 5.20]) is checked where
// it is timed, by the Prandtl benchmark.
//
// Counters: nodes, members, candidates, factor (and the every-candidate factor).

#include "in2d/solve/PlaneModel.h"

#include "SolveBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

namespace {

planemodel::SolveResult solveSandFooting(bool adaptive, bool& filterPass, std::string& transcript) {
    planemodel::Session session;
    planemodel::Footing footing;
    footing.cohesion = 1.0;
    footing.phiDegrees = 30.0;
    footing.unitWeight = 18.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    planemodel::buildFooting(*session.project, footing);
    session.project->setAdaptiveConnectionAdding(adaptive);
    session.project->setRotationFlag(in2d::Project::RotationAlongEdges);
    session.project->setTargetNumberOfNodes(501);
    filterPass = session.project->useFilterPass();
    const planemodel::SolveResult r = planemodel::solve(*session.project);
    transcript = session.messenger.transcript();
    return r;
}

void AdaptiveAgainstEveryCandidate(benchmark::State& state) {
    planemodel::SolveResult every;
    planemodel::SolveResult adaptive;
    bool filterPass = false;
    std::string transcript;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        every = solveSandFooting(false, filterPass, transcript);
        if (every.answered)
            adaptive = solveSandFooting(true, filterPass, transcript);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["nodes"] = adaptive.nodes;
    state.counters["members"] = adaptive.members;
    state.counters["candidates"] = every.candidates;
    state.counters["factor"] = adaptive.factor;
    state.counters["every_factor"] = every.factor;
    if (!every.answered || !adaptive.answered)
        state.SkipWithError(("no answer: " + transcript).c_str());
    else if (filterPass)
        state.SkipWithError("a filter pass above 500 nodes");
    else if (every.members != every.candidates)
        state.SkipWithError("a candidate left out of the every-candidate LP");
    else if (adaptive.nodes != every.nodes)
        state.SkipWithError("the two solves laid out different nodes");
    else if (std::fabs(adaptive.factor - every.factor) > 1e-5 * every.factor)
        state.SkipWithError("the adaptive solve missed the optimum of every candidate");
    else if (adaptive.members >= every.members / 4)
        state.SkipWithError("the adaptive solve took in a quarter of the candidates or more");
}

BENCHMARK(AdaptiveAgainstEveryCandidate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return solvebenchmark::run(argc, argv); }
