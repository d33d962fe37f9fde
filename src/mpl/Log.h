#pragma once

#include <string>

namespace kfx {
class Feedback;
}

namespace mpl {

/// Sends one line of the solver layer's progress and failure messages to a feedback. A trailing
/// line end is dropped.
void logLine(kfx::Feedback& feedback, const std::string& line);

} // namespace mpl
