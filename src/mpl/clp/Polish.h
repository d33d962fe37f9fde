#pragma once

// Internal to the solver back ends: includes CLP headers.

#include <ClpSimplex.hpp>

namespace mpl::detail {

/// Mends the small primal infeasibilities an interior point is left with, so that it can pass the
/// solution check without a crossover: column values beyond a bound are put on it, and the rows
/// outside their bounds are brought back by the least change of the columns that have room (each
/// weighted by its distance to its nearest bound, so that a column near a bound hardly moves; one
/// on a bound only leaves it when the rows pull it away), found by conjugate gradients on the
/// least-squares problem; rows inside their bounds keep their activity. The two steps alternate
/// while the rows' lack shrinks, and the best point stands, with its row activities recomputed.
/// True when the point was changed; the check decides afterwards whether it stands.
bool polishPrimal(ClpSimplex& model);

} // namespace mpl::detail
