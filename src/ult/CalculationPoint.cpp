#include "ult/CalculationPoint.h"

#include "kfx/core/Exception.h"
#include "mpl/Matrix.h"

namespace ult {

void CalculationPoint::createConstraints() {
    rows_ = {nullptr, nullptr, nullptr};
    if (!mpl::globalMatrix)
        throw kfx::Exception("No linear program to add the rows of a calculation point to");
    for (int bit = 0; bit < 3; ++bit)
        if (mask_ & (1 << bit))
            rows_[bit] = mpl::globalMatrix->addConstraint('E', 0.0, 0, true);
}

mpl::Constraint* CalculationPoint::constraint(int code) const {
    switch (code) {
    case 1:
        return rows_[0];
    case 2:
        return rows_[1];
    case 4:
        return rows_[2];
    default:
        return nullptr;
    }
}

} // namespace ult
