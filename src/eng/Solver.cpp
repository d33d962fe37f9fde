#include "eng/Solver.h"

#include "eng/Services.h"
#include "kfx/app/Application.h"

#include <exception>

namespace eng {

namespace {
Solver* current = nullptr;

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

Solver* currentSolver() { return current; }

Solver::Solver() : solution_(std::make_unique<Solution>()) {
    kfx::Application::setStopRequested(false);
    current = this;
}

Solver::~Solver() {
    wait();
    if (current == this)
        current = nullptr;
}

void Solver::start() {
    SharedDeformationScale shared;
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
    if (state_ == Failed)
        services::unlockCurrentProject();
}

Solution* Solver::newSolution() {
    solution_ = std::make_unique<Solution>();
    return solution_.get();
}

} // namespace eng
