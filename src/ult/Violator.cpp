#include "ult/Violator.h"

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

double SearchState::maxViolation = 1.0;
bool SearchState::useConnectivityList = true;

void SearchState::reset() {
    maxViolation = 1.0;
    useConnectivityList = true;
}

} // namespace ult
