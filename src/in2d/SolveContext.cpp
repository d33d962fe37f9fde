#include "in2d/SolveContext.h"

namespace in2d {

namespace {
const SolveContext* installed = nullptr;
const SolveContext& neutral() {
    static const SolveContext context;
    return context;
}
} // namespace

const SolveContext& SolveContext::current() { return installed ? *installed : neutral(); }

void SolveContext::install(const SolveContext* context) { installed = context; }

ScopedSolveContext::ScopedSolveContext(const SolveContext& context) : previous_(installed) {
    installed = &context;
}

ScopedSolveContext::~ScopedSolveContext() { installed = previous_; }

} // namespace in2d
