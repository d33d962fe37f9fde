#include "common/TestSupport.h"
#include "common/WidgetsTestApplication.h"

namespace vireo::test {
// The dialogs need a QApplication rather than the plain core application of the model tiers.
QCoreApplication* makeApplication(int& argc, char** argv) { return makeWidgetsApplication(argc, argv); }
} // namespace vireo::test
