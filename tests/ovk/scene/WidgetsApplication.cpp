#include "common/TestSupport.h"
#include "ovk/OffscreenContext.h"

#include <QApplication>
#include <dlfcn.h>

namespace vireo::test {
// The off-screen pictures need Mesa's software driver kept loaded (its allocations are then
// attributed at exit) and Coin set up with the EGL context before any scene node is made.
QCoreApplication* makeApplication(int& argc, char** argv) {
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    ovk::initialiseCoin();
    return new QApplication(argc, argv);
}
} // namespace vireo::test
