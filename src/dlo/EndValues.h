#pragma once

namespace dlo {

/// The dual values of the equilibrium rows (x, y and rotation) at one end of a cut through a
/// solved discontinuity zone: the forces across the cut follow from the differences of the values
/// at its two ends and the dead loads in between.
struct EndValues {
    double x = 0.0;
    double y = 0.0;
    double rotation = 0.0;
};

} // namespace dlo
