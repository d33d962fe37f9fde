#pragma once

namespace mpl::detail {

/// Writes a developer diagnostic to standard output: "kfx::Error: " message " in function "
/// function " in line " line " of file " file. Does not stop the program.
void diagnostic(const char* message, const char* function, int line, const char* file);

} // namespace mpl::detail
