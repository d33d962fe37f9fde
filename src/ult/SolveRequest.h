#pragma once

#include "kfx/app/SolveResult.h"

#include <QString>

namespace kfx {
class Feedback;
class Project;
} // namespace kfx

namespace ult {

/// One solve as it is asked for: the project it solves (the command line's own, or the window's
/// copy made without views), the feedback it reports to and stops by, and the base name of its
/// optional log files. Everything the solve needs comes with it: it reaches no application.
struct SolveRequest {
    /// Not owned; it outlives the solve. Solved in place (split, locked, given its mechanism).
    kfx::Project* project = nullptr;
    /// Not owned; it outlives the solve. Required.
    kfx::Feedback* feedback = nullptr;
    /// The file the solve's optional log files are named after (the project's file as shown).
    QString logFileBase;
};

/// What one solve answers: the solver's result and the project's result text.
struct SolveOutcome {
    kfx::SolveResult result;
    QString resultText;
};

/// Runs the solve asked for, synchronously, on the calling thread. The command line and the window
/// both solve through here. Throws kfx::Exception when the project is not an ultimate-limit one or
/// no feedback is given.
SolveOutcome solve(const SolveRequest& request);

} // namespace ult
