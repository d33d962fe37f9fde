// Whole solves of the models engineers bring most, at each nodal density (argument: 0 Coarse,
// 1 Medium, 2 Fine, 3 Very Fine for the slope), built through the plane model's classes and solved by the
// normal solve loop:
//
// - TwoToOneSlope: the 2:1 slope 10 m high, c' = 3 kPa, phi' = 19.6 degrees, gamma = 20, factor on
//   strength. Error against the published factor of 1.00.
// - HeavyFooting: a smooth rigid strip footing (half width 1) on c = 0, phi = 30 degrees soil with
//   weight and no surcharge; N_gamma = q / (0.5 gamma B). Error against the exact 7.653.
//
// - HeavyFootingAtNodes: the same footing at a target number of nodes (the argument); at 4,000
//   nodes it takes minutes, best run by name (--benchmark_filter=HeavyFootingAtNodes).
// - VerticalCut: the block of Tresca soil 10 m high with a free vertical face, factor on load,
//   at a target number of nodes (the argument). Reports the stability number gamma H / cu
//   against the exact 3.772.
// - SteepFriction: the footing of the plane model's tests (half width 1 on a 4 by 2 box, c = 1,
//   weightless) on soil of a friction angle near 90 degrees (the argument, in thousandths of a
//   degree), at Coarse. No mechanism is left in the box: the solve ends locked at its first pass,
//   which before took three to four minutes at 80 and 89 degrees. Counter locked (1 when it was).
//   Now the pass alone (its checked optimum on the "no mechanism" column is not repeated
//   rescaled), and a barrier that stands still stops after 100 iterations instead of 1,000:
//   the anchor example at 85, 89 and 89.999 degrees (504 nodes) went from 78, 80 and 47 s to
//   11, 10 and 5.3 s on a loaded machine (1.9 s for the example as it stands). A window of 30
//   iterations gave 2 to 5 s there but cut short slow barriers of ordinary layouts, which then
//   took twice as long.
//
// Counters: nodes, members, passes, search_steps (factor-on-strength steps; 0 for a factor on
// load), factor, exact (the value the error is measured against), error_pct, lp_s, wall_s and peak resident
// MB (the process's high-water mark: run one benchmark per process, --benchmark_filter, for the figure of
// that one). Each pass's progress line goes to the standard error; a solve without an answer gives its
// reason.

#include "in2d/solve/SlopeModels.h"
#include "ult/FOSFinder.h"
#include "ult/PhaseTimes.h"
#include "ult/SolveFeedback.h"
#include "ult/Solver.h"

#include "SolveBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

const char* const slopeDensities[] = {"Coarse", "Medium", "Fine", "Very Fine"};

/// Prints each pass's progress line as the solve goes, so a long run shows where it is.
class ProgressToStandardError : public ult::SolveFeedback {
public:
    void showProgress(const QString& line) override {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
};

/// Solves the project at the benchmark's density and sets the counters; the exact value gives
/// the error, factorOut turns the solve's factor into the reported one.
template <typename Build, typename Solve>
void solveAndCount(benchmark::State& state, Build buildModel, Solve solveModel, double exact,
                   double factorOut, bool answerExpected = true) {
    planemodel::SolveResult r;
    ult::PhaseTimes times;
    double wall = 0.0;
    int steps = 0;
    QString reason;
    ProgressToStandardError progress;
    for (auto _ : state) {
        planemodel::Session session;
        buildModel(*session.project);
        times = ult::PhaseTimes();
        const ult::PhaseTimes::Recording recording(times);
        session.project->solver().setFeedback(&progress);
        const auto start = std::chrono::steady_clock::now();
        r = solveModel(*session.project);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        const FOSFinder* search = session.project->fosFinder();
        steps = search ? search->iterations() : 0;
        reason = session.project->solver().failureReason();
    }
    if (r.answered != answerExpected)
        state.SkipWithError((r.answered ? std::string("an answer where none was expected")
                                        : "no answer: " + reason.toStdString())
                                .c_str());
    state.counters["locked"] = r.status == mpl::Infeasible ? 1 : 0;
    const double factor = r.factor * factorOut;
    state.counters["nodes"] = r.nodes;
    state.counters["members"] = r.members;
    state.counters["passes"] = times.passes;
    state.counters["search_steps"] = steps;
    state.counters["factor"] = factor;
    state.counters["exact"] = exact;
    state.counters["error_pct"] = (factor / exact - 1.0) * 100.0;
    state.counters["lp_s"] = times.seconds[ult::PhaseTimes::Lp];
    state.counters["wall_s"] = wall;
    state.counters["peak_MB"] = solvebenchmark::peakResidentMB();
}

template <typename Build>
void solveAtDensity(benchmark::State& state, Build buildModel, double exact, double factorOut) {
    const QString density = QString::fromLatin1(slopeDensities[state.range(0)]);
    solveAndCount(
        state, buildModel, [&](in2d::Project& project) { return planemodel::solve(project, density); }, exact,
        factorOut);
}

void TwoToOneSlope(benchmark::State& state) {
    solveAtDensity(
        state, [](in2d::Project& project) { slopemodels::build(project, slopemodels::twoToOneSlope()); }, 1.0,
        1.0);
}

void HeavyFooting(benchmark::State& state) {
    const slopemodels::RigidFooting footing;
    solveAtDensity(
        state, [&](in2d::Project& project) { slopemodels::build(project, footing); },
        slopemodels::smoothNGamma(footing.phiDegrees), footing.bearingFactor(1.0));
}

void HeavyFootingAtNodes(benchmark::State& state) {
    const slopemodels::RigidFooting footing;
    const int nodes = static_cast<int>(state.range(0));
    solveAndCount(
        state, [&](in2d::Project& project) { slopemodels::build(project, footing); },
        [&](in2d::Project& project) { return planemodel::solve(project, nodes); },
        slopemodels::smoothNGamma(footing.phiDegrees), footing.bearingFactor(1.0));
}

void VerticalCut(benchmark::State& state) {
    const slopemodels::VerticalCut cut;
    const int nodes = static_cast<int>(state.range(0));
    solveAndCount(
        state, [&](in2d::Project& project) { slopemodels::build(project, cut); },
        [&](in2d::Project& project) { return planemodel::solve(project, nodes); }, 3.772,
        cut.stabilityNumber(1.0));
}

void SteepFriction(benchmark::State& state) {
    planemodel::Footing footing;
    footing.phiDegrees = static_cast<double>(state.range(0)) / 1000.0;
    solveAndCount(
        state, [&](in2d::Project& project) { planemodel::buildFooting(project, footing); },
        [](in2d::Project& project) { return planemodel::solve(project, QStringLiteral("Coarse")); }, 1.0, 1.0,
        false);
}

BENCHMARK(TwoToOneSlope)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(HeavyFooting)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(HeavyFootingAtNodes)->Arg(4000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(VerticalCut)->Arg(250)->Arg(499)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SteepFriction)
    ->Arg(80000)
    ->Arg(89000)
    ->Arg(89999)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return solvebenchmark::run(argc, argv); }
