#pragma once

#include <QString>

namespace kfx {

/// Prints a developer diagnostic to standard output: "kfx::Error: " message " in function "
/// function " in line " line " of file " file. Does not stop the program.
void diagnostic(const QString& message, const char* function, int line, const char* file);

/// Counts the diagnostics printed since start-up (tests check that a fault was reported).
int diagnosticCount();

} // namespace kfx
