#pragma once

#include <string>

namespace mpl {

/// Sends one line of the solver layer's progress and failure messages to the application's log
/// (the registered messenger; without an interface, the log stream). A trailing line end is
/// dropped.
void logLine(const std::string& line);

} // namespace mpl
