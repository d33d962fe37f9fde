#pragma once

#include "eng/CalculationPoint.h"

#include <array>

namespace mpl {
class Constraint;
}

namespace ult {

/// A point at which the linear program states equilibrium: up to three equality rows, one per
/// component code 1, 2 and 4, each present only when its bit is in the component mask.
class CalculationPoint : public eng::CalculationPoint {
public:
    CalculationPoint() = default;
    CalculationPoint(double x, double y, double z) : eng::CalculationPoint(x, y, z) {}

    int componentMask() const { return mask_; }
    void setComponentMask(int mask) { mask_ = mask; }
    /// One equality row of the live matrix per bit of the mask (codes 1, 2, 4), right-hand side 0.
    /// Rows made earlier are forgotten (the matrix owns them).
    void createConstraints();
    /// The row of a component code (1, 2 or 4); null when absent.
    mpl::Constraint* constraint(int code) const;

private:
    int mask_ = 0;
    std::array<mpl::Constraint*, 3> rows_{nullptr, nullptr, nullptr};
};

} // namespace ult
