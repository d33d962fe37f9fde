#include "ult/Application.h"

#include "eng/Solver.h"
#include "kfx/app/ConsoleFeedback.h"
#include "kfxcore/Exception.h"
#include "ult/Project.h"
#include "ult/Registration.h"
#include "ult/Settings.h"
#include "ult/SolveRequest.h"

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
    // Without a feedback of the caller's, the solve reports to this application's log and console.
    kfx::ConsoleFeedback console(*this);
    SolveRequest request;
    request.project = &project;
    request.feedback = feedback ? feedback : &console;
    // The solver's optional log files are named after the project file.
    request.logFileBase = currentFileName();
    SolveOutcome outcome = ult::solve(request);
    if (resultText)
        *resultText = outcome.resultText;
    return outcome.result;
}

} // namespace ult
