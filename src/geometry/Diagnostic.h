#pragma once

namespace geometry {

/// Writes a developer diagnostic line to standard output ("kfx::Error: <message> in function
/// <function> in line <line> of file <file>"); the computation that reports it goes on.
void reportError(const char* message, const char* function, int line, const char* file);

} // namespace geometry
