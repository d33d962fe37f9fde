#include "ult/Violator.h"

#include "eng/Zone.h"
#include "ult/Matrix.h"
#include "ult/Project.h"

namespace ult {

void ProjectViolator::add() {
    // A step of the factor-on-strength search changes only the coefficients the strength scales:
    // its program and those after it start from the basis of the optimum before.
    if (Matrix* matrix = project_.matrix())
        matrix->carryBasis();
    project_.setStrengthFactor(multiplier_);
    project_.forAllZones(&eng::Zone::applyStrengthFactor);
}

} // namespace ult
