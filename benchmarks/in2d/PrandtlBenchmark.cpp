// The whole solve of a weightless undrained strip footing (cu = 1, half model with a symmetry
// boundary), whose exact bearing capacity factor is 2 + pi, at each nodal density: the model is
// built through the plane model's own classes and solved by the normal solve loop with the real LP
// back end. Arguments: density (0 Coarse, 1 Medium, 2 Fine, 3 Very Fine) and the threads of the
// violation search (the LP runs on one thread).
//
// Counters: nodes, candidates, members, passes, scans, factor, exact (2 + pi), error (per cent of
// it), and the seconds of the build (zones filled, candidates and first members), the LP solves, the
// violation scans and the members added, each as wall time (*_s) and as the solving thread's processor time
// (*_cpu_s, the figure to compare on a loaded machine); the LP solves whose first optimum failed
// the solution check and needed the clean-up solve (cleanups); bytes the candidate list holds per
// candidate; peak resident MB.
// With PRANDTL_WATCH set in the environment the phase figures are also printed every 2 seconds.
// ArcsAgainstStraight compares the whole solves with and without rotations; SandFooting solves a
// frictional, heavy footing adaptively and with every candidate; FrictionalArcsAgainstAlongEdges
// compares full rotations with rotations along edges on a frictional footing; SurchargeFooting
// prints each pass's time of a weightless cohesionless footing under a surcharge (the N_q case)
// beside the weightless clay footing at the same nodes.

#include "in2d/solve/PlaneModel.h"
#include "lo/PotentialConnection.h"
#include "mpl/ClpMatrix.h"
#include "mpl/MosekMatrix.h"
#include "ult/PhaseTimes.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"

#include "SolveBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr double twoPlusPi = 2.0 + M_PI;
const char* const densities[] = {"Coarse", "Medium", "Fine", "Very Fine"};

/// The counters of a whole solve: its size, its factor and the processor time of each phase.
void reportSolve(benchmark::State& state, const planemodel::SolveResult& r, const ult::PhaseTimes& times) {
    state.counters["nodes"] = r.nodes;
    state.counters["candidates"] = r.candidates;
    state.counters["members"] = r.members;
    state.counters["passes"] = times.passes;
    state.counters["factor"] = r.factor;
    state.counters["build_cpu_s"] = times.cpuSeconds[ult::PhaseTimes::Build];
    state.counters["lp_cpu_s"] = times.cpuSeconds[ult::PhaseTimes::Lp];
    state.counters["scan_cpu_s"] = times.cpuSeconds[ult::PhaseTimes::Scan];
    state.counters["add_cpu_s"] = times.cpuSeconds[ult::PhaseTimes::Add];
}

/// The whole solve of the footing by solveAt (a density or a number of nodes), with the counters
/// of reportSolve and the checks every solve of it must pass; fine: the checks of Fine too.
template <typename SolveAt>
void solveFooting(benchmark::State& state, int threads, bool fine, SolveAt solveAt) {
    planemodel::SolveResult r;
    ult::PhaseTimes times;
    double wall = 0.0;
    int cleanups = 0;
    for (auto _ : state) {
        planemodel::Session session;
        session.project->setSearchThreads(threads);
        planemodel::buildFooting(*session.project, planemodel::Footing{});
        times = ult::PhaseTimes();
        const ult::PhaseTimes::Recording recording(times);
        const auto start = std::chrono::steady_clock::now();
        std::atomic<bool> done{false};
        std::thread watcher;
        if (std::getenv("PRANDTL_WATCH"))
            watcher = std::thread([&] {
                while (!done) {
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    std::fprintf(stderr, "passes %d scans %d build %.2f lp %.2f scan %.2f add %.2f\n",
                                 times.passes, times.scans, times.seconds[0], times.seconds[1],
                                 times.seconds[2], times.seconds[3]);
                }
            });
        r = solveAt(*session.project);
        done = true;
        if (watcher.joinable())
            watcher.join();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        cleanups = 0;
        if (const ult::Matrix* matrix = session.project->matrix()) {
            if (const mpl::MosekMatrix* task = matrix->mosekBackEnd())
                cleanups += task->recoveryCount();
            if (const mpl::ClpMatrix* clp = matrix->clpBackEnd())
                cleanups += clp->recoveryCount();
        }
    }
    // Every density must give an upper bound on 2 + pi; Fine, as the sanitizer tests' Coarse
    // case does at its density, a checked optimum no further above it than 5.20.
    if (!r.answered)
        state.SkipWithError("no answer");
    else if (r.factor < twoPlusPi - 1e-4)
        state.SkipWithError("below 2 + pi: not an upper bound");
    else if (fine && (r.status != mpl::Optimal || r.factor > 5.20))
        state.SkipWithError("Fine: not an optimum at or below 5.20");
    reportSolve(state, r, times);
    state.counters["scans"] = times.scans;
    state.counters["exact"] = twoPlusPi;
    state.counters["error_pct"] = (r.factor / twoPlusPi - 1.0) * 100.0;
    state.counters["build_s"] = times.seconds[ult::PhaseTimes::Build];
    state.counters["lp_s"] = times.seconds[ult::PhaseTimes::Lp];
    state.counters["scan_s"] = times.seconds[ult::PhaseTimes::Scan];
    state.counters["add_s"] = times.seconds[ult::PhaseTimes::Add];
    state.counters["cleanups"] = cleanups;
    state.counters["other_s"] = wall - times.total();
    state.counters["B_per_cand"] = static_cast<double>(lo::PCL::bytesPerEntry() + sizeof(double));
    state.counters["peak_MB"] = solvebenchmark::peakResidentMB();
}

void PrandtlSolve(benchmark::State& state) {
    const QString density = QString::fromLatin1(densities[state.range(0)]);
    solveFooting(state, static_cast<int>(state.range(1)), state.range(0) == 2,
                 [&](in2d::Project& project) { return planemodel::solve(project, density); });
}

BENCHMARK(PrandtlSolve)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 8}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The same footing at a number of nodes (argument 0) far past Very Fine, with 8 search threads: the
// large layouts' figure to set beside the reference program at the same size. 10,000 nodes take
// many minutes; 3,500 (11,935 reduced rows, below the barrier run again) show the same growth of
// the passes in under one.
// Run each by name (--benchmark_filter=PrandtlAtNodes/10000).
void PrandtlAtNodes(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    solveFooting(state, 8, false, [&](in2d::Project& project) { return planemodel::solve(project, nodes); });
}

BENCHMARK(PrandtlAtNodes)->Arg(3500)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A strip footing on a frictional, heavy soil (c = 1, phi = 30 degrees, gamma = 18) at a target of
// 501 nodes (no filter pass), solved adaptively (argument 1) or with every candidate in the LP from
// the start (argument 0, which the solver layer sifts). Both must reach the same optimum.
void SandFooting(benchmark::State& state) {
    const bool adaptive = state.range(0) != 0;
    planemodel::SolveResult r;
    ult::PhaseTimes times;
    for (auto _ : state) {
        planemodel::Session session;
        planemodel::Footing footing;
        footing.phiDegrees = 30.0;
        footing.unitWeight = 18.0;
        footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
        planemodel::buildFooting(*session.project, footing);
        session.project->setAdaptiveConnectionAdding(adaptive);
        session.project->setTargetNumberOfNodes(501);
        times = ult::PhaseTimes();
        const ult::PhaseTimes::Recording recording(times);
        const auto start = std::chrono::steady_clock::now();
        r = planemodel::solve(*session.project);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!r.answered)
        state.SkipWithError("no answer");
    reportSolve(state, r, times);
}

BENCHMARK(SandFooting)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same footing solved whole with straight slip-lines, with full rotations and with fast
// rotations, at a target number of nodes (argument). Arcs only add freedom, and each whole solve
// ends on the optimum over all candidates, so neither arc factor may lie above the straight one:
// the run is marked failed when one does. Counters: the three factors and the two differences.
void ArcsAgainstStraight(benchmark::State& state) {
    const int targetNodes = static_cast<int>(state.range(0));
    const int rotations[] = {in2d::Project::RotationNone, in2d::Project::RotationFull,
                             in2d::Project::RotationFast};
    double factors[3] = {0.0, 0.0, 0.0};
    int records[3] = {0, 0, 0};
    bool answered = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) {
            planemodel::Session session;
            planemodel::buildFooting(*session.project, planemodel::Footing{});
            session.project->setRotationFlag(rotations[i]);
            const planemodel::SolveResult r = planemodel::solve(*session.project, targetNodes);
            answered = answered && r.answered;
            factors[i] = r.factor;
            records[i] = r.records;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["straight"] = factors[0];
    state.counters["full"] = factors[1];
    state.counters["fast"] = factors[2];
    state.counters["straight_passes"] = records[0];
    state.counters["full_passes"] = records[1];
    state.counters["fast_passes"] = records[2];
    state.counters["full_minus_straight"] = factors[1] - factors[0];
    state.counters["fast_minus_straight"] = factors[2] - factors[0];
    if (!answered)
        state.SkipWithError("no answer");
    else if (factors[1] > factors[0] * (1 + 1e-6) || factors[2] > factors[0] * (1 + 1e-6))
        state.SkipWithError("an arc mechanism above the straight one");
}

BENCHMARK(ArcsAgainstStraight)->Arg(60)->Arg(250)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A weightless frictional footing (c = 1, phi = 30 degrees, exact factor Nc = 30.14) solved whole
// with rotations along edges and with full rotations, at a target number of nodes (argument).
// Counters: both factors, their ratio and the passes of each; the time is that of both solves.
void FrictionalArcsAgainstAlongEdges(benchmark::State& state) {
    const int targetNodes = static_cast<int>(state.range(0));
    const int rotations[] = {in2d::Project::RotationAlongEdges, in2d::Project::RotationFull};
    planemodel::SolveResult results[2];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2; ++i) {
            planemodel::Session session;
            planemodel::Footing footing;
            footing.phiDegrees = 30.0;
            footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
            planemodel::buildFooting(*session.project, footing);
            session.project->setRotationFlag(rotations[i]);
            results[i] = planemodel::solve(*session.project, targetNodes);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["nodes"] = results[1].nodes;
    state.counters["along_edges"] = results[0].factor;
    state.counters["full"] = results[1].factor;
    state.counters["full_over_along_edges"] =
        results[0].factor > 0 ? results[1].factor / results[0].factor : 0.0;
    state.counters["along_edges_passes"] = results[0].records;
    state.counters["full_passes"] = results[1].records;
    if (!results[0].answered || !results[1].answered)
        state.SkipWithError("no answer");
}

BENCHMARK(FrictionalArcsAgainstAlongEdges)
    ->Arg(60)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

/// A solve's feedback that prints each pass's progress line (its factor, members and seconds) and
/// the solve's log lines to the standard error.
class PassPrinter : public ult::SolveFeedback {
public:
    void pushProgressText(const QString& text) override { std::fprintf(stderr, "%s", qPrintable(text)); }
    void writeLogLine(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void reportError(const QString& text, bool) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

// A smooth strip footing on weightless cohesionless soil with a surcharge q = 1 on the surface
// beside it (the N_q case, exact factor N_q = e^(pi tan phi) tan^2(45 + phi/2)), at a number of
// nodes (argument 1) and phi in degrees (argument 0), with one search thread; phi 0 is the
// weightless clay footing (cu = 1) of the same size, the figure to set beside it. Counters as the
// clay footing's, and the exact N_q and the error against it. Run by name
// (--benchmark_filter=SurchargeFooting); CV_SOLVER_MPS writes each pass's program.
void SurchargeFooting(benchmark::State& state) {
    const double phi = static_cast<double>(state.range(0));
    const int nodes = static_cast<int>(state.range(1));
    planemodel::SolveResult r;
    ult::PhaseTimes times;
    for (auto _ : state) {
        planemodel::Session session;
        planemodel::Footing footing;
        if (phi > 0) {
            footing.cohesion = 0.0;
            footing.phiDegrees = phi;
            footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
            footing.surcharge = 1.0;
        }
        planemodel::buildFooting(*session.project, footing);
        session.project->setSearchThreads(1);
        times = ult::PhaseTimes();
        const ult::PhaseTimes::Recording recording(times);
        const auto start = std::chrono::steady_clock::now();
        PassPrinter printer;
        session.project->solver().setFeedback(&printer);
        r = planemodel::solve(*session.project, nodes);
        session.project->solver().setFeedback(nullptr);
        if (ult::SolveRun* run = session.project->solveRun())
            run->setFeedback(nullptr);
        if (!r.answered)
            std::fprintf(stderr, "status %d after %d passes: %s\n", r.status, r.records,
                         session.messenger.transcript().c_str());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!r.answered)
        state.SkipWithError("no answer");
    reportSolve(state, r, times);
    const double t = std::tan(phi * M_PI / 180.0);
    const double exact =
        phi > 0 ? std::exp(M_PI * t) * std::pow(std::tan(M_PI / 4 + phi * M_PI / 360.0), 2) : twoPlusPi;
    state.counters["exact"] = exact;
    state.counters["error_pct"] = (r.factor / exact - 1.0) * 100.0;
    state.counters["scans"] = times.scans;
    state.counters["peak_MB"] = solvebenchmark::peakResidentMB();
}

BENCHMARK(SurchargeFooting)
    ->ArgsProduct({{0, 20, 30, 40}, {1000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return solvebenchmark::run(argc, argv); }
