/*
 * Writes the flag through perCaseView()'s reference and returns its old value.
 */
#include "eng/Services.h"

#include "kfx/model/LoadCase.h"

#include <utility>

namespace eng::services {

bool exchangePerCaseDeformationScale(bool value) {
    return std::exchange(kfx::LoadCase::perCaseView(), value);
}

} // namespace eng::services
