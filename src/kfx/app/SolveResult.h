#pragma once

#include <vector>

namespace kfx {

/// How a solve call went, kept apart from what it found for each scenario: a call that completed
/// may still have found no scenario with a factor.
enum class SolveCallStatus : int {
    NotRun = 0,    ///< nothing was solved (no solver, or no project to solve)
    Completed = 1, ///< the solve ran to its end; the scenarios say what it found
    Failed = 2,    ///< the solve could not run to its end (the checks refused it, the build failed, an error)
    Stopped = 3    ///< stopped on request: no scenario keeps a result
};

/// What a solve found for one scenario.
enum class ScenarioStatus : int {
    NotReached = 0, ///< the solve ended before it
    Solved = 1,     ///< its factor was found
    NoFactor = 2,   ///< solved without a factor (infeasible, unbounded, the solver failed, ...)
    Stopped = 3     ///< stopped before its factor was found
};

/// One scenario of a solve.
struct ScenarioResult {
    ScenarioStatus status = ScenarioStatus::NotReached;
    /// The scenario's adequacy factor; 0 without one.
    double adequacyFactor = 0.0;
    /// Whether its last program was solved to optimality (a factor search may end without a
    /// factor on an optimal program, and find one on a program that was not).
    bool optimal = false;

    bool hasFactor() const { return status == ScenarioStatus::Solved; }
};

/// The result of one solve, as the command line, the window and the report read it. The adequacy
/// factor is the factor itself (positive), never a negated objective.
struct SolveResult {
    SolveCallStatus call = SolveCallStatus::NotRun;
    /// One per scenario in the project's order: scenario k is scenarios[k - 1].
    std::vector<ScenarioResult> scenarios;
    /// The critical scenario (from 1): the first with the smallest factor; 0 when none has one.
    int criticalScenario = 0;
    /// The critical scenario's factor; 0 when the solve has no answer.
    double adequacyFactor = 0.0;

    /// A completed solve in which some scenario has a factor.
    bool hasAnswer() const { return call == SolveCallStatus::Completed && criticalScenario > 0; }
    /// Whether some scenario's last program was solved to optimality.
    bool anyOptimal() const {
        for (const ScenarioResult& scenario : scenarios)
            if (scenario.optimal)
                return true;
        return false;
    }
    /// Whether some scenario that the solve reached has no factor.
    bool anyWithoutFactor() const {
        for (const ScenarioResult& scenario : scenarios)
            if (scenario.status != ScenarioStatus::NotReached && !scenario.hasFactor())
                return true;
        return false;
    }
};

} // namespace kfx
