// The window's solve against the command line's: the window copies the project shown (the tree its
// writer builds, read back without views) and solves that copy; the command line solves its own
// project. Both through the same solve call, on simpleGravityWall at the Medium, Fine and Very Fine
// densities. CopyOnly times the copy alone (write and read back) of each example, to compare with
// that example's Coarse solve (CommandLineCoarse).
//
// Counters: factor, wall_s (the time measured: copy and solve, the solve, or the copy), cpu_s (the
// process's processor time over the same span: on a machine shared with other work it counts
// only this process's own time, where the wall time counts the others' too).

#include "kfx/app/ConsoleFeedback.h"
#include "kfx/app/Messenger.h"
#include "product/Application.h"
#include "product/Project.h"
#include "ult/SolveRequest.h"

#include "../in2d/SolveBenchmarkMain.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override { return buttons; }
    void log(const QString&) override {}
};

enum class Path { CommandLine, Window, CopyOnly };

void run(benchmark::State& state, Path path, const std::string& example, const std::string& density) {
    const QString file =
        QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(QString::fromStdString(example) + ".vireo");
    Quiet quiet;
    kfx::Application::setMessenger(&quiet);
    double factor = 0.0;
    double wall = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        vireo::Application::prepare();
        vireo::Application app({QStringLiteral("vireo")});
        if (!app.openProjectFile(file)) {
            state.SkipWithError("the file did not open");
            break;
        }
        auto* project = dynamic_cast<vireo::Project*>(app.project());
        project->setNodalDensity(QString::fromStdString(density));
        kfx::ConsoleFeedback console(app);
        const double cpuStart = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<kfx::Project> copy;
        if (path != Path::CommandLine) {
            copy = project->copyWithoutViews();
            if (!copy) {
                state.SkipWithError("the copy did not read back");
                break;
            }
        }
        if (path != Path::CopyOnly) {
            ult::SolveRequest request;
            request.project = copy ? copy.get() : project;
            request.feedback = &console;
            factor = ult::solve(request).result.adequacyFactor;
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += processSeconds() - cpuStart;
        state.SetIterationTime(wall);
    }
    kfx::Application::setMessenger(nullptr);
    state.counters["factor"] = factor;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = state.iterations() ? cpu / double(state.iterations()) : 0.0;
}

void add(const std::string& name, Path path, const std::string& example, const std::string& density,
         int iterations) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) { run(state, path, example, density); })
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
    for (const char* example :
         {"simpleGravityWall", "anchor", "constructedSlope", "doubleAnchor", "trenchedPipe"}) {
        add(std::string("CopyOnly/") + example, Path::CopyOnly, example, "Coarse", 20);
        add(std::string("CommandLineCoarse/") + example, Path::CommandLine, example, "Coarse", 3);
    }
    for (const auto& [density, iterations] : {std::pair{"Medium", 3}, {"Fine", 2}, {"Very Fine", 1}}) {
        std::string tag = density;
        for (char& c : tag)
            if (c == ' ')
                c = '_';
        add("CommandLine/simpleGravityWall/" + tag, Path::CommandLine, "simpleGravityWall", density,
            iterations);
        add("Window/simpleGravityWall/" + tag, Path::Window, "simpleGravityWall", density, iterations);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv) { return solvebenchmark::run(argc, argv); }
