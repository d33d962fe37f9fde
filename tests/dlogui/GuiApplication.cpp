#include "common/TestSupport.h"

#include <QGuiApplication>

namespace vireo::test {
// Images with text need a QGuiApplication rather than the plain core application of the model tiers.
QCoreApplication* makeApplication(int& argc, char** argv) { return new QGuiApplication(argc, argv); }
} // namespace vireo::test
