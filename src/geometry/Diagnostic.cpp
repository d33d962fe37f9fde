/*
 * Prints one diagnostic line to standard output, flushes it and returns normally to the caller.
 */
#include "geometry/Diagnostic.h"

#include <iostream>

namespace geometry {

void reportError(const char* message, const char* function, int line, const char* file) {
    std::cout << "kfx::Error: " << message << " in function " << function << " in line " << line
              << " of file " << file << std::endl;
}

} // namespace geometry
