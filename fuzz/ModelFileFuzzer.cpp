// libFuzzer target: a model file, plain or compressed, opened into a fresh project, checked for
// one owner per object, walked, moved, saved, its lines deleted, reopened, saved again and
// compared. A fault of the program stops the run as a crash, so that libFuzzer keeps the input.

#include "kfx/app/Application.h"
#include "kfx/part/ModelFileCheck.h"
#include "kfx/shapes/ShapeClasses.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<kfx::Application> application;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", "C");
    // Settings go to a throw-away folder, never to the user's.
    static QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    static QCoreApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("vireo-fuzz");
    QLocale::setDefault(QLocale::c());
    kfx::registerShapeClasses();
    application = std::make_unique<kfx::Application>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kfx::ModelFileCheck check = kfx::ModelFileCheck::run(*application, bytes);
    if (!check.faults.isEmpty()) {
        std::fprintf(stderr, "Model file fault:\n%s\n", qPrintable(check.faults.join("\n")));
        if (check.faults.join("\n").contains("differs")) {
            std::fprintf(stderr, "--- first save\n%s\n--- second save\n%s\n", qPrintable(check.firstSave),
                         qPrintable(check.secondSave));
        }
        std::abort();
    }
    return 0;
}
