#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace vireo::test {
QString dataPath(const QString& relative) {
    const char* root = std::getenv("VIREO_TEST_DATA");
    return QDir(root ? QString::fromUtf8(root) : QStringLiteral("tests/data")).filePath(relative);
}

/// The toolkit application of a test executable. Executables of the widgets tier define their
/// own, which makes a QApplication.
__attribute__((weak)) QCoreApplication* makeApplication(int& argc, char** argv) {
    return new QCoreApplication(argc, argv);
}
} // namespace vireo::test

int main(int argc, char** argv) {
    // Numbers are read and written in the C locale whatever the machine says.
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");

    // Each test process has a throw-away home of its own: the settings store, and the data folder
    // that holds the running-instance lock, the undo folders and the recovery file. The toolkit's
    // test mode puts the data folder under the home folder whatever XDG_DATA_HOME says; processes
    // that shared it would see each other's lock and take each other's undo folders for the work
    // of a crashed run. Tests neither read nor change the user's preferences.
    QTemporaryDir home;
    // The settings store is a static object, written again when it is destroyed after main
    // returns: remove the home once more after that, or every run leaves one behind.
    static std::string homeToRemove;
    homeToRemove = home.path().toStdString();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(homeToRemove, ignored);
    });
    const QString settingsDir = home.path() + QStringLiteral("/config");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", settingsDir.toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir);

    const std::unique_ptr<QCoreApplication> app(vireo::test::makeApplication(argc, argv));
    // The toolkit application sets the C library's locale from the environment: numbers are
    // printed and parsed in "C" all the same.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("vireo-test");
    QLocale::setDefault(QLocale::c());

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    return result;
}
