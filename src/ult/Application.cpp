#include "ult/Application.h"

#include "eng/Solver.h"
#include "kfx/app/ConsoleFeedback.h"
#include "kfxcore/Exception.h"
#include "ult/Project.h"
#include "ult/Registration.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"

namespace ult {

void Application::started() {
    registerUltimateLimitClasses();
    kfx::Settings::setLevel(QStringLiteral("ult"));
}

kfx::SolveResult Application::solveProject(QString* resultText, kfx::Feedback* feedback) {
    if (!project())
        throw kfx::Exception("There is no ultimate-limit project to solve.", -1, false);
    return solveProject(*project(), feedback, resultText);
}

kfx::SolveResult Application::solveProject(kfx::Project& project, kfx::Feedback* feedback,
                                           QString* resultText) {
    auto* current = dynamic_cast<Project*>(&project);
    if (!current)
        throw kfx::Exception("There is no ultimate-limit project to solve.", -1, false);
    Solver* solver = &current->solver();
    // The solve reports through a feedback of its own kind: the one given when it is one (the
    // window's), else a relay to the one given, else to this application's log and console.
    kfx::ConsoleFeedback console(*this);
    kfx::Feedback& target = feedback ? *feedback : console;
    auto* given = dynamic_cast<SolveFeedback*>(&target);
    RelayFeedback relay(target);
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
    } scope(*current, given ? *given : relay);
    // The solver's optional log files are named after the project file.
    solver->setLogFileBase(currentFileName());
    solver->start();
    if (resultText)
        *resultText = current->resultText();
    // The solver's own result: a run that ended with an error, was stopped or refused, or in
    // which no load case converged has no answer, so that no earlier one is reported as this one's.
    return solver->result();
}

} // namespace ult
