#include "ult/Application.h"

#include "eng/Solver.h"
#include "kfx/core/Exception.h"
#include "ult/Project.h"
#include "ult/Registration.h"
#include "ult/Settings.h"
#include "ult/Solver.h"

namespace ult {

void Application::started() {
    registerUltimateLimitClasses();
    kfx::Settings::setLevel(QStringLiteral("ult"));
}

kfx::SolveOutcome Application::solveProject(QString* resultText) {
    auto* current = dynamic_cast<Project*>(project());
    if (!current)
        throw kfx::Exception("There is no ultimate-limit project to solve.", -1, false);
    Solver* solver = &current->solver();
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
