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
/// Quick: the rounds end when the largest lack stops shrinking. Thorough: the lack of each row is
/// measured against the magnitude of its terms (as the check measures it), each round takes more
/// conjugate-gradient steps, and the rounds end after two in a row that do not shrink the lack;
/// it mends points the quick one cannot, but the point it leaves when it fails is a worse start
/// for the crossover.
enum class PrimalMend { Quick, Thorough };
bool polishPrimal(ClpSimplex& model, PrimalMend mend = PrimalMend::Quick);

/// Mends the duals of an interior point whose values are feasible but whose duals price a few
/// columns the wrong way (CLP's barrier fixes columns that near a bound and no longer watches
/// their reduced costs). The least change of the equality rows' duals that zeroes the reduced
/// costs of the wrongly priced columns, of the free columns and of the columns away from their
/// bounds (so that the objectives stay equal) is found by conjugate gradients; columns that the
/// change prices the wrong way, by however little, join the next round. The other rows keep their
/// duals. The rounds end when no column is priced wrongly beyond a tenth of the check's tolerance;
/// the duals and the reduced costs are written back when every column is then priced rightly
/// within the check's tolerance (checkDualTolerance); true then. The check decides afterwards
/// whether the point stands.
bool polishDual(ClpSimplex& model);

/// Mends the rows of an interior point exactly where polishPrimal cannot: rows whose every term is
/// tiny (all their columns a hair's breadth from a bound), whose lack the conjugate gradients
/// leave as it is. Each column within settle of the bound its price (c - A'y) points to is first
/// put on that bound, which clears the complementarity a barrier leaves in the many columns it
/// takes towards a bound without reaching it; it may leave the bound again by as much as it was
/// off it, when the rows need it. Then the least change of the columns (in the metric of their
/// distances to their bounds, or of that reach, each capped at a multiple of the largest lack) that
/// puts every row on its bound or within its bounds is found by factorising the normal equations
/// (scaled to a unit diagonal, lightly regularised, refined), over a few rounds in which a column
/// the change would take past a bound stays on it. The best point stands, with its row
/// activities recomputed; the duals stay. True when the point was changed; the check decides
/// afterwards whether it stands.
bool projectPrimal(ClpSimplex& model, double settle = 0.0);

} // namespace mpl::detail
