#include "ult/Violator.h"

#include "eng/Zone.h"
#include "ult/Project.h"

namespace ult {

void ProjectViolator::add() {
    project_.setStrengthFactor(multiplier_);
    project_.forAllZones(&eng::Zone::applyStrengthFactor);
}

} // namespace ult
