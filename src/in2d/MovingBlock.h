#pragma once

#include "dlo/Solid.h"
#include "kfxcore/Compare.h"

#include <cmath>

namespace in2d {

/// A block of the mechanism that moves: some area, and a displacement or rotation that is not
/// zero within the tolerance.
inline bool isMovingBlock(const dlo::Solid& solid) {
    if (!(std::fabs(solid.signedArea()) > 0.0))
        return false;
    const kfx::Transformation& d = solid.displacement();
    return !d.isZero() || !kfx::equal(d.rotationX(), 0.0) || !kfx::equal(d.rotationY(), 0.0) ||
           !kfx::equal(d.rotationZ(), 0.0);
}

} // namespace in2d
