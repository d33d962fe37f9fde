#include "ult/SolveRequest.h"

#include "kfxcore/Exception.h"
#include "ult/Project.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"

namespace ult {

SolveOutcome solve(const SolveRequest& request) {
    auto* project = dynamic_cast<Project*>(request.project);
    if (!project)
        throw kfx::Exception("There is no ultimate-limit project to solve.", -1, false);
    if (!request.feedback)
        throw kfx::Exception("A solve needs a feedback to report to.", -1, false);
    Solver& solver = project->solver();
    // The solve reports through a feedback of its own kind: the one given when it is one (the
    // window's), else a relay to the one given.
    auto* given = dynamic_cast<SolveFeedback*>(request.feedback);
    RelayFeedback relay(*request.feedback);
    // The run stays with the project (its solution is read after the solve); the feedback does
    // not outlive this call, so neither keeps it: the solver gets back the one it had before.
    struct FeedbackScope {
        Project& project;
        SolveFeedback* before;
        FeedbackScope(Project& p, SolveFeedback& f) : project(p), before(p.solver().givenFeedback()) {
            project.solver().setFeedback(&f);
        }
        ~FeedbackScope() {
            project.solver().setFeedback(before);
            if (SolveRun* run = project.solveRun())
                run->setFeedback(before);
        }
    } scope(*project, given ? *given : relay);
    solver.setLogFileBase(request.logFileBase);
    solver.start();
    SolveOutcome outcome;
    outcome.resultText = project->resultText();
    // The solver's own result: a run that ended with an error, was stopped or refused, or in
    // which no load case converged has no answer, so that no earlier one is reported as this one's.
    outcome.result = solver.result();
    return outcome;
}

} // namespace ult
