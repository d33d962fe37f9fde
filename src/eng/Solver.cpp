#include "eng/Solver.h"

#include "eng/Project.h"
#include "eng/Services.h"
#include "kfx/app/Application.h"

#include <exception>
#include <optional>

namespace eng {

namespace {
Project* openProject() {
    kfx::Application* app = kfx::Application::exists() ? kfx::Application::instance() : nullptr;
    return app ? dynamic_cast<Project*>(app->project()) : nullptr;
}

/// Lets the load cases share one deformation scale for its lifetime.
class SharedDeformationScale {
public:
    SharedDeformationScale() : saved_(services::exchangePerCaseDeformationScale(false)) {}
    ~SharedDeformationScale() { services::exchangePerCaseDeformationScale(saved_); }
    SharedDeformationScale(const SharedDeformationScale&) = delete;
    SharedDeformationScale& operator=(const SharedDeformationScale&) = delete;

private:
    bool saved_;
};
} // namespace

Solver* currentSolver() {
    const Project* project = openProject();
    return project ? project->solverIfMade() : nullptr;
}

Solver::Solver() : solution_(std::make_unique<Solution>()) { kfx::Application::setStopRequested(false); }

Solver::~Solver() { wait(); }

void Solver::start() {
    // The shared scale is the views' setting: only a solve of the open project changes it.
    Project* solved = solvedProject();
    std::optional<SharedDeformationScale> shared;
    if (!solved || solved == openProject())
        shared.emplace();
    stopped_ = false;
    try {
        run();
    } catch (const std::exception& e) {
        state_ = Failed;
        services::reportException(e);
    } catch (...) {
        state_ = Failed;
        services::reportCrash("eng::Solver::start", __LINE__);
    }
    if (state_ == Failed) {
        if (solved)
            solved->setLocked(false);
        else
            services::unlockCurrentProject();
    }
}

Solution* Solver::newSolution() {
    solution_ = std::make_unique<Solution>();
    return solution_.get();
}

} // namespace eng
