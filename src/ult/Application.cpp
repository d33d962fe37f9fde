#include "ult/Application.h"

#include "eng/Solver.h"
#include "kfx/core/Exception.h"
#include "ult/Project.h"
#include "ult/Registration.h"
#include "ult/Settings.h"

namespace ult {

void Application::started() {
    registerUltimateLimitClasses();
    kfx::Settings::setLevel(QStringLiteral("ult"));
}

kfx::SolveOutcome Application::solveProject(QString* resultText) {
    auto* current = dynamic_cast<Project*>(project());
    if (!current)
        throw kfx::Exception("There is no ultimate-limit project to solve.", -1, false);
    eng::Solver* solver = eng::currentSolver();
    if (!solver)
        throw kfx::Exception("There is no solver for the project.", -1, false);
    solver->start();
    if (resultText)
        *resultText = current->resultText();
    kfx::SolveOutcome outcome;
    outcome.solved = (solver->state() & eng::Solver::Failed) == 0;
    outcome.answer = -current->answer();
    return outcome;
}

} // namespace ult
