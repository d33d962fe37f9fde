// Whole solves of project files as the command line runs them (vireo -x -nr -nl -ns
// -p:refinement=N FILE): the file is opened with the refinement given, solved, and its answer, its
// passes and the time of each pass are counted. The files (benchmarks/product/models) are models
// engineers built as new users would, each of which showed a slow or endless solve:
//
// - SandSlope: a dry cohesionless slope (c = 0, phi 36 degrees, a 20 degree face 5 m high),
//   factor on strength; the answer approaches tan 36 / tan 20 = 1.996. At 1,000 nodes its
//   strength search once never ended (a simplex of a pass near the critical factor ran on).
// - GravityWall: the gravity-wall wizard's 3 m wall in sand (phi' 32 degrees, 10 kPa surcharge),
//   scenarios Unity and EC7 DA1/2, factor on strength. Its first pass, without a mechanism, once
//   took nearly all of the solve.
// - SheetPile: the sheet-pile wizard's wall (4 m retained, water at dredge level, Mp 150) in sand,
//   two scenarios, factor on strength (0.9188 / 0.7088 at Fine). At 2,000 nodes it takes minutes,
//   best run by name (--benchmark_filter=SheetPile/2000).
// - PrandtlHalfFooting: a weightless half footing on c = 1 soil, factor on load.
// - NailedCut: an 8 m cut at 70 degrees (c' 5, phi' 30 degrees) held by five rows of 8 m nails,
//   10 kPa at the crest, factor on strength (1.429 / 1.382 / 1.277 at Coarse / Medium / Fine). At
//   Fine its first pass, which sifts a nearly costless program from scratch, takes most of the solve.
// - GeogridWall: the reinforced-soil wall wizard's 6 m wall with its defaults, factor on strength
//   (1.24 at Medium). Its first pass and the first pass at each new factor on strength (the old
//   basis no longer meets the rows once the strengths change) take nearly all of the solve.
//
// Argument: the refinement (the target number of nodes). Counters: refinement (the target number of nodes),
// passes, factor (the minimum over the scenarios), wall_s, slowest_pass_s, and pass_ratio: the largest ratio
// of a pass's time to the slower of its neighbours' (a pass that costs far more than the passes around it).
// Each pass's progress line goes to the standard error.

#include "kfx/app/Messenger.h"
#include "lo/Project.h"
#include "product/Application.h"
#include "ult/SolveFeedback.h"

#include "../in2d/SolveBenchmarkMain.h"

#include <QDir>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override { return buttons; }
    void log(const QString&) override {}
};

/// Prints each pass's progress line and keeps the seconds it ends with.
class PassTimes : public ult::SolveFeedback {
public:
    void showProgress(const QString& line) override {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        static const QRegularExpression seconds(QStringLiteral("; ([0-9.]+) s$"));
        const QRegularExpressionMatch m = seconds.match(line);
        if (m.hasMatch())
            passes.push_back(m.captured(1).toDouble());
    }
    std::vector<double> passes;
};

/// The largest ratio of a pass's time to the slower of its neighbours'; 0 with fewer than two passes.
double largestPassRatio(const std::vector<double>& t) {
    double worst = 0.0;
    for (std::size_t i = 0; i < t.size() && t.size() > 1; ++i) {
        double neighbour = 0.0;
        if (i > 0)
            neighbour = std::max(neighbour, t[i - 1]);
        if (i + 1 < t.size())
            neighbour = std::max(neighbour, t[i + 1]);
        // Passes timed at 0 (below the lines' resolution) are taken at it.
        worst = std::max(worst, t[i] / std::max(neighbour, 0.01));
    }
    return worst;
}

void solveFile(benchmark::State& state, const char* fileName) {
    const QString path = QDir(QStringLiteral(VIREO_BENCHMARK_MODELS)).filePath(QString::fromLatin1(fileName));
    const QString refinement = QStringLiteral("-p:refinement=%1").arg(state.range(0));
    Quiet quiet;
    kfx::Application::setMessenger(&quiet);
    kfx::SolveResult result;
    PassTimes times;
    double wall = 0.0;
    unsigned int nodes = 0;
    for (auto _ : state) {
        vireo::Application::prepare();
        vireo::Application app({QStringLiteral("vireo"), QStringLiteral("-nr"), QStringLiteral("-nl"),
                                QStringLiteral("-ns"), refinement, path});
        if (!app.openProjectFile(path)) {
            state.SkipWithError("the file did not open");
            break;
        }
        times.passes.clear();
        QString text;
        const auto start = std::chrono::steady_clock::now();
        result = app.solveProject(&text, &times);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        if (auto* project = dynamic_cast<lo::Project*>(app.project()))
            nodes = project->refinement();
    }
    kfx::Application::setMessenger(nullptr);
    if (!result.hasAnswer())
        state.SkipWithError("no answer");
    state.counters["refinement"] = nodes;
    state.counters["passes"] = static_cast<double>(times.passes.size());
    state.counters["factor"] = result.adequacyFactor;
    state.counters["wall_s"] = wall;
    state.counters["slowest_pass_s"] =
        times.passes.empty() ? 0.0 : *std::max_element(times.passes.begin(), times.passes.end());
    state.counters["pass_ratio"] = largestPassRatio(times.passes);
    state.counters["peak_MB"] = solvebenchmark::peakResidentMB();
}

void SandSlope(benchmark::State& state) { solveFile(state, "sand-slope-phi36.vireo"); }
void GravityWall(benchmark::State& state) { solveFile(state, "gravity-wall-sand-two-scenarios.vireo"); }
void SheetPile(benchmark::State& state) { solveFile(state, "sheet-pile-sand-two-scenarios.vireo"); }
void PrandtlHalfFooting(benchmark::State& state) { solveFile(state, "prandtl-half-footing.vireo"); }
void NailedCut(benchmark::State& state) { solveFile(state, "nailed-cut.vireo"); }
void GeogridWall(benchmark::State& state) { solveFile(state, "geogrid-wall.vireo"); }

BENCHMARK(SandSlope)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(GravityWall)->Arg(250)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SheetPile)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);
BENCHMARK(PrandtlHalfFooting)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(NailedCut)->Arg(250)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(GeogridWall)->Arg(250)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return solvebenchmark::run(argc, argv); }
