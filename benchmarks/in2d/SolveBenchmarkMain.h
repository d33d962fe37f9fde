#pragma once

// What the solve benchmarks share: the process's peak resident memory, and a main that sets up
// the process as the test executables do (the C locale, a throw-away settings store, a core
// application object), its allocator as the program does, before it runs the benchmarks.

#include "kfxcore/Allocator.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <clocale>
#include <fstream>
#include <string>

namespace solvebenchmark {

/// The process's peak resident set in MB (VmHWM), 0 when it cannot be read.
inline double peakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0.0;
}

inline int run(int argc, char** argv) {
    // As the program does, so that a benchmark's process times compare with it.
    kfx::tuneAllocator();
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", "C");
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("vireo-benchmark");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace solvebenchmark
