// The same project solved from the window (the Solve button, until the answer is shown) and by
// the command line (the program run as vireo -x -ns -nr -nl, from its start to its end), at the
// given target numbers of nodes.
// The window needs a display: run under xvfb-run. Figures: the window benchmark's counter "ratio"
// is the median, over its runs, of the window's time over that of a command-line run made just
// before it (ratio_low and ratio_high the extremes): a machine whose speed drifts moves both.

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "lo/Project.h"
#include "ovk/FormViewer.h"
#include "product/Application.h"
#include "product/gui/Form.h"
#include "ult/Project.h"
#include "ult/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <system_error>

namespace {

/// The toolkit application the window needs: main makes it before the benchmarks run and ends it
/// after them.
QApplication& toolkit() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

/// A fresh copy of the example, so that no run sees what an earlier one left.
QString exampleCopy(const QTemporaryDir& folder, const char* name) {
    const QString copy = QDir(folder.path()).filePath(QString::fromLatin1(name));
    QFile::remove(copy);
    QFile::copy(QStringLiteral(VIREO_EXAMPLES "/") + QString::fromLatin1(name), copy);
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

/// Process-wide state back to a start, as a new program has it.
void freshStart() {
    kfx::Settings::resetStore();
    kfx::Settings::qSettings().clear();
    ult::Settings::resetLayerSettings();
    ult::Project::resetProcessState();
    vireo::Application::prepare();
}

/// One run of the program on the command line (vireo -x -ns -nr -nl) on a fresh copy of the
/// example: its seconds from start to end, or none when it gave no answer.
std::optional<double> commandLineRun(const QTemporaryDir& folder, int64_t nodes) {
    const QString file = exampleCopy(folder, "anchor.vireo");
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(VIREO_PROGRAM),
                  {QStringLiteral("-x"), QStringLiteral("-ns"), QStringLiteral("-nr"), QStringLiteral("-nl"),
                   QStringLiteral("-p:refinement=%1").arg(nodes), file});
    program.closeWriteChannel();
    program.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() * 1e-9;
    if (!program.readAll().contains("Adequacy factor"))
        return std::nullopt;
    return seconds;
}

void BM_CommandLineSolve(benchmark::State& state) {
    toolkit();
    QTemporaryDir folder;
    for (auto _ : state) {
        const std::optional<double> seconds = commandLineRun(folder, state.range(0));
        if (!seconds) {
            state.SkipWithError("the command line gave no answer");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_WindowSolve(benchmark::State& state) {
    toolkit();
    QTemporaryDir folder;
    // Each window run is paired with a command-line run just before it, so that both see the
    // machine in the same state; the ratio is the median of the pairs'.
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::optional<double> line = commandLineRun(folder, state.range(0));
        if (!line) {
            state.SkipWithError("the command line gave no answer");
            break;
        }
        const QString file = exampleCopy(folder, "anchor.vireo");
        freshStart();
        auto app = std::make_unique<vireo::Application>(QStringList{QStringLiteral("vireo"), file});
        std::unique_ptr<vireo::Form> form = vireo::openWindow(*app);
        form->mainWindow->resize(1100, 800);
        form->mainWindow->show();
        QCoreApplication::processEvents();
        auto* project = dynamic_cast<lo::Project*>(form->project());
        if (!project) {
            state.SkipWithError("the example did not open");
            break;
        }
        project->setRefinement(static_cast<unsigned>(state.range(0)));
        form->modified(false);
        form->viewer()->zoomAll();
        QCoreApplication::processEvents();
        // The diagnostics shown before a solve are answered at once, as a user's OK.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->accept();
        });
        answer.start(5);
        // The answer is shown when the window has the solve back; the animation that may follow
        // is not counted (it is off here).
        if (ult::Settings* settings = ult::Settings::instance())
            settings->setAnimateAfterSolve(false);
        QEventLoop ended;
        QObject::connect(form.get(), &ovk::Form::solveFinished, &ended, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        form->solveAction->trigger();
        if (form->isRunningSolve())
            ended.exec();
        const double answered = clock.nsecsElapsed() * 1e-9;
        auto* solved = dynamic_cast<ult::Project*>(form->project());
        if (!solved || solved->answer() == 0.0) {
            state.SkipWithError("the window gave no answer");
            break;
        }
        state.SetIterationTime(answered);
        ratios.push_back(answered / *line);
        form.reset();
        kfx::shownSelection().reset();
        app.reset();
        kfx::Settings::qSettings().clear();
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const std::size_t middle = ratios.size() / 2;
        state.counters["ratio"] =
            ratios.size() % 2 ? ratios[middle] : 0.5 * (ratios[middle - 1] + ratios[middle]);
        state.counters["ratio_low"] = ratios.front();
        state.counters["ratio_high"] = ratios.back();
    }
}

// Medium, Fine and Very Fine: about 500, 1,000 and 2,000 nodes.
BENCHMARK(BM_CommandLineSolve)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);
BENCHMARK(BM_WindowSolve)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // A home of its own, as the tests have: the window's runs clear the settings store, and make
    // undo folders and the running-instance lock in the data folder; the user's stay as they are.
    QTemporaryDir home;
    static std::string homeToRemove;
    homeToRemove = home.path().toStdString();
    // The settings store is written once more when its static object goes, after main returns.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(homeToRemove, ignored);
    });
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        // The toolkit application ends here, while the libraries it drew with are still there.
        // Made as a function's static object, it was destroyed among the program's exit handlers,
        // after the toolkit's own thread storage and the 3D library's clean-up had run.
        int toolkitArgc = 1;
        char name[] = "vireo";
        char* toolkitArgv[] = {name, nullptr};
        QApplication app(toolkitArgc, toolkitArgv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
