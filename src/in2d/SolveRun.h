#pragma once

#include "in2d/Settings.h"
#include "in2d/SolveContext.h"
#include "ult/SolveRun.h"

#include <utility>

namespace in2d {

/// The solve run of a plane project: beside the program and the search it carries what the
/// materials read of the analysis, which the zones and materials take when they are prepared, and
/// the plane options of the solve, read once when the run starts.
class SolveRun : public ult::SolveRun {
public:
    /// A run whose zones read the context given (the neutral one for null), with the unit-weight
    /// choice of the plane settings as the project that makes the run reads them when it starts.
    SolveRun(int brand, SolveContext::Shared context, int unitWeightChoice, int formulation = 4)
        : ult::SolveRun(brand, formulation),
          context_(context ? std::move(context) : SolveContext::of(nullptr)),
          unitWeightChoice_(unitWeightChoice) {}

    /// Never null.
    const SolveContext::Shared& context() const { return context_; }

    /// How a solid of materials with differing unit weights gets its one unit weight in this run
    /// (Settings::UnitWeightChoice): the setting as the run started; the answer to the question a
    /// solid asks stands for the rest of the run. Neither changes the setting.
    int unitWeightChoice() const { return unitWeightChoice_; }
    void setUnitWeightChoice(int choice) { unitWeightChoice_ = choice; }

private:
    SolveContext::Shared context_;
    int unitWeightChoice_;
};

} // namespace in2d
