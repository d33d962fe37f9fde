#include "common/TestSupport.h"
#include "ovk/Viewer.h"

#include <QApplication>
#include <dlfcn.h>

namespace vireo::test {
// The viewer needs Xvfb, Mesa's software driver kept loaded, and Coin and SoQt set up with the
// off-screen context before any scene node is made.
QCoreApplication* makeApplication(int& argc, char** argv) {
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    auto* app = new QApplication(argc, argv);
    ovk::initialiseViewer(nullptr);
    return app;
}
} // namespace vireo::test

// Coin's drawing export (SoVectorizeAction) deletes the primitives it collected through their base
// type, with the base type's size; the memory is released all the same. The sanitizer's check of
// that size is left off in this executable so that EPS export can be tested at all.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
