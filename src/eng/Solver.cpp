#include "eng/Solver.h"

#include "eng/Project.h"
#include "eng/Services.h"
#include "kfx/app/Application.h"
#include "kfx/object/ApplicationServices.h"

#include <exception>
#include <optional>

namespace eng {

namespace {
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

Solver::Solver() : solution_(std::make_unique<Solution>()) { kfx::Application::setStopRequested(false); }

Solver::~Solver() { wait(); }

void Solver::start() {
    // A failure is told through the services of the application that holds the project solved.
    Project* solved = solvedProject();
    kfx::ApplicationServices* told = solved ? solved->services() : nullptr;
    // The shared scale is the views' setting: only a solve of the project the window shows, or
    // of none, changes it.
    std::optional<SharedDeformationScale> shared;
    if (!solved || (told && told->isShown(*solved)))
        shared.emplace();
    stopped_ = false;
    try {
        run();
    } catch (const std::exception& e) {
        state_ = Failed;
        if (told)
            told->reportException(e);
    } catch (...) {
        state_ = Failed;
        if (told)
            told->handleCrash("eng::Solver::start", __LINE__);
    }
    if (state_ == Failed && solved)
        solved->setLocked(false);
}

Solution* Solver::newSolution() {
    solution_ = std::make_unique<Solution>();
    return solution_.get();
}

} // namespace eng
