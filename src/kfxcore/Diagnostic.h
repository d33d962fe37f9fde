#pragma once

#include <QString>

namespace kfx {

/// Prints a developer diagnostic to standard output: "kfx::Error: " message " in function "
/// function " in line " line " of file " file. Does not stop the program.
void diagnostic(const QString& message, const char* function, int line, const char* file);
inline void diagnostic(const char* message, const char* function, int line, const char* file) {
    diagnostic(QString::fromUtf8(message), function, line, file);
}

/// Counts the diagnostics printed since start-up: a command-line run compares the count at its end
/// with the count at its start, and tests check that a fault was reported.
int diagnosticCount();

} // namespace kfx
