#include "ult/Violator.h"

#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "ult/Project.h"

#include <algorithm>

namespace ult {

double Violator::threshold = Violator::minimumThreshold;
std::vector<std::unique_ptr<Violator>> Violator::violators;

void Violator::sortViolators() {
    std::stable_sort(violators.begin(), violators.end(), [](const auto& a, const auto& b) {
        if (a->value() != b->value())
            return a->value() > b->value();
        return a->tieKey() < b->tieKey();
    });
}

void Violator::reset() {
    threshold = minimumThreshold;
    violators.clear();
}

void ProjectViolator::add() {
    kfx::Application* app = kfx::Application::instance();
    auto* project = app ? dynamic_cast<Project*>(app->project()) : nullptr;
    if (!project)
        return;
    project->setStrengthFactor(multiplier_);
    project->forAllZones(&eng::Zone::applyStrengthFactor);
}

double SearchState::maxViolation = 1.0;
bool SearchState::useConnectivityList = true;
bool SearchState::filterChanged = false;
bool SearchState::sameSolution = false;

void SearchState::reset() {
    maxViolation = 1.0;
    useConnectivityList = true;
    filterChanged = false;
    sameSolution = false;
}

} // namespace ult
