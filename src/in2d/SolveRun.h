#pragma once

#include "in2d/SolveContext.h"
#include "ult/SolveRun.h"

#include <utility>

namespace in2d {

/// The solve run of a plane project: beside the program and the search it carries what the
/// materials read of the analysis, which the zones and materials take when they are prepared.
class SolveRun : public ult::SolveRun {
public:
    /// A run whose zones read the context given (the neutral one for null).
    SolveRun(int brand, SolveContext::Shared context, int formulation = 4)
        : ult::SolveRun(brand, formulation),
          context_(context ? std::move(context) : SolveContext::of(nullptr)) {}

    /// Never null.
    const SolveContext::Shared& context() const { return context_; }

private:
    SolveContext::Shared context_;
};

} // namespace in2d
