#include "common/TestSupport.h"

#include <QGuiApplication>

namespace vireo::test {
// Pictures with letters need a QGuiApplication rather than the plain core application.
QCoreApplication* makeApplication(int& argc, char** argv) { return new QGuiApplication(argc, argv); }
} // namespace vireo::test
