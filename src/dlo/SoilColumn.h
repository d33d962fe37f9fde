#pragma once

#include <array>
#include <utility>
#include <vector>

namespace dlo {

/// A solid's outline, its corners in order (either sense, not closed).
using Outline = std::vector<std::pair<double, double>>;

/// The soil of a solid that lies above the straight segment from A to B, within the vertical
/// strip the segment spans: (0, 0, 0, area, ∫(x − xm) dA, ∫(y − ym) dA), (xm, ym) being the
/// segment's midpoint. The three integrals are signed by the direction of travel in x, so that
/// swapping A and B negates them; a vertical segment has none. Soil above a gap in a concave solid
/// counts: it rides on whatever moves below it.
std::array<double, 6> soilColumn(const Outline& outline, double xa, double ya, double xb, double yb);

} // namespace dlo
