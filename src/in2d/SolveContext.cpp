/*
 * Finds the context of a solve run; null and other run types get a non-owning pointer to one
 * static neutral instance.
 */
#include "in2d/SolveContext.h"

#include "in2d/SolveRun.h"

namespace in2d {

const SolveContext& SolveContext::neutral() {
    static const SolveContext context;
    return context;
}

SolveContext::Shared SolveContext::of(const eng::SolveRun* run) {
    if (const auto* own = dynamic_cast<const SolveRun*>(run))
        return own->context();
    return borrowed(neutral());
}

} // namespace in2d
