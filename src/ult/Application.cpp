#include "ult/Application.h"

#include "eng/Solver.h"
#include "kfx/core/Exception.h"
#include "ult/Project.h"
#include "ult/Registration.h"
#include "ult/Settings.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"

namespace ult {

void Application::started() {
    registerUltimateLimitClasses();
    kfx::Settings::setLevel(QStringLiteral("ult"));
}

kfx::SolveOutcome Application::solveProject(QString* resultText, kfx::Feedback* feedback) {
    auto* current = dynamic_cast<Project*>(project());
    if (!current)
        throw kfx::Exception("There is no ultimate-limit project to solve.", -1, false);
    Solver* solver = &current->solver();
    // The run stays with the project (its solution is read after the solve); the feedback given
    // does not outlive this call, so neither keeps it.
    struct FeedbackScope {
        Project& project;
        kfx::Feedback* given;
        FeedbackScope(Project& p, kfx::Feedback* f) : project(p), given(f) {
            if (given)
                project.solver().setFeedback(given);
        }
        ~FeedbackScope() {
            if (!given)
                return;
            project.solver().setFeedback(nullptr);
            if (SolveRun* run = project.solveRun())
                run->setFeedback(nullptr);
        }
    } scope(*current, feedback);
    solver->start();
    if (resultText)
        *resultText = current->resultText();
    // Only a solve in which some load case converged has an answer; any other leaves none, so
    // that no earlier answer is reported as this one's.
    kfx::SolveOutcome outcome;
    outcome.solved = solver->hasAnswer() && (solver->state() & eng::Solver::Failed) == 0;
    outcome.answer = outcome.solved ? -current->answer() : 0.0;
    return outcome;
}

} // namespace ult
