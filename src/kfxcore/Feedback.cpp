/*
 * Stores progress limited to 0 to 100; NaN leaves it unchanged.
 */
#include "kfxcore/Feedback.h"

#include <algorithm>
#include <cmath>

namespace kfx {

void Feedback::setProgress(double percent) {
    if (std::isnan(percent))
        return;
    progress_.store(std::clamp(percent, 0.0, 100.0));
}

} // namespace kfx
