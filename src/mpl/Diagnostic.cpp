/*
 * Prints a diagnostic and flushes it at once, so that a later crash cannot lose it.
 */
#include "mpl/Diagnostic.h"

#include <cstdio>

namespace mpl::detail {

void diagnostic(const char* message, const char* function, int line, const char* file) {
    std::printf("kfx::Error: %s in function %s in line %d of file %s\n", message, function, line, file);
    std::fflush(stdout);
}

} // namespace mpl::detail
