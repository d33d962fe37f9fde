#include "common/TestSupport.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

namespace vireo::test {
// The window, the wizards and their pages need a QApplication rather than the plain core
// application of the model tiers. Each test process keeps its settings, its data folder (the
// running-instance lock and the recovery file live there) and its cache to itself: tests that run
// side by side neither see each other's lock, which would offer to recover work in a modal box,
// nor clear each other's settings.
QCoreApplication* makeApplication(int& argc, char** argv) {
    static QTemporaryDir home;
    if (home.isValid())
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    return new QApplication(argc, argv);
}
} // namespace vireo::test
