#include "common/TestSupport.h"

#include <QApplication>

namespace vireo::test {
// The window, the wizards and their pages need a QApplication rather than the plain core
// application of the model tiers.
QCoreApplication* makeApplication(int& argc, char** argv) { return new QApplication(argc, argv); }
} // namespace vireo::test
