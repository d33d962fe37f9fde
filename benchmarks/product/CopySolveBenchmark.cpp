// The window's solve against the command line's, on one example at the Medium density: the window
// writes the project shown to memory, reads it back without views and solves that copy; the
// command line solves its own project. Both through the same solve call. CopyOnly times the copy
// alone (write and read back), to compare with a Coarse solve.
//
// Counters: factor, wall_s (the time measured: copy and solve, the solve, or the copy).

#include "kfx/app/ConsoleFeedback.h"
#include "kfx/app/Messenger.h"
#include "product/Application.h"
#include "product/Project.h"
#include "ult/SolveRequest.h"

#include "../in2d/SolveBenchmarkMain.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override { return buttons; }
    void log(const QString&) override {}
};

enum class Path { CommandLine, Window, CopyOnly };

void run(benchmark::State& state, Path path, const char* density) {
    const QString file =
        QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(QStringLiteral("simpleGravityWall.vireo"));
    Quiet quiet;
    kfx::Application::setMessenger(&quiet);
    double factor = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        vireo::Application::prepare();
        vireo::Application app({QStringLiteral("vireo")});
        if (!app.openProjectFile(file)) {
            state.SkipWithError("the file did not open");
            break;
        }
        auto* project = dynamic_cast<vireo::Project*>(app.project());
        project->setNodalDensity(QString::fromLatin1(density));
        kfx::ConsoleFeedback console(app);
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<kfx::Project> copy;
        if (path != Path::CommandLine)
            copy = project->copyWithoutViews();
        if (path != Path::CopyOnly) {
            ult::SolveRequest request;
            request.project = copy ? copy.get() : project;
            request.feedback = &console;
            factor = ult::solve(request).result.adequacyFactor;
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
    }
    kfx::Application::setMessenger(nullptr);
    state.counters["factor"] = factor;
    state.counters["wall_s"] = wall;
}

void CommandLineMedium(benchmark::State& state) { run(state, Path::CommandLine, "Medium"); }
void WindowMedium(benchmark::State& state) { run(state, Path::Window, "Medium"); }
void CommandLineCoarse(benchmark::State& state) { run(state, Path::CommandLine, "Coarse"); }
void CopyOnly(benchmark::State& state) { run(state, Path::CopyOnly, "Coarse"); }

BENCHMARK(CommandLineMedium)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowMedium)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CommandLineCoarse)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopyOnly)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return solvebenchmark::run(argc, argv); }
