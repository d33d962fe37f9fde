#pragma once

// Internal to the solver back ends: includes CLP headers.

#include "mpl/clp/SupernodalLdl.h"

#include <ClpSimplex.hpp>

#include <functional>
#include <vector>

namespace mpl::detail {

/// A primal-dual point of a program in the form the interior point below keeps it, by the
/// program's own columns and rows, so that the point of one program can start another that shares
/// its columns and rows (the next pass of a layout appends columns).
///
/// A column's value x lies strictly inside its bounds; zl and zu are the duals of its lower and
/// upper bounds (0 for an infinite bound). A row that is not an equality has an activity s
/// strictly inside its bounds and duals sl and su of them; an equality row has none (0). y are
/// the row duals, in the sense of a minimisation (a maximised program's objective is negated).
struct PrimalDualPoint {
    std::vector<double> x, zl, zu;
    std::vector<double> s, sl, su;
    std::vector<double> y;
    double mu = 0.0; ///< mean complementarity product of the point
    bool empty() const { return x.empty(); }
};

/// How an interior point run ended.
enum class InteriorEnd {
    Optimal,    ///< the relative infeasibilities and gap are within the tolerances
    Unfinished, ///< the iteration limit, or no step could be taken
    Failed      ///< the iterates ran off (NaN, or beyond any value a layout has)
};

/// What an iteration of the interior point starts from, for a watch.
struct InteriorIteration {
    int iteration = 0;
    double primalInfeasibility = 0.0; ///< relative
    double dualInfeasibility = 0.0;   ///< relative
    double gap = 0.0;                 ///< relative
    double mu = 0.0;
    double primalStep = 0.0; ///< of the last iteration
    double dualStep = 0.0;
    int dropped = 0; ///< pivots the last factorisation left out
};

struct InteriorSettings {
    /// Largest relative primal infeasibility |b - Ax| / (1 + |b|) (maximum norms) at the end.
    double primalTolerance = 1e-8;
    /// Largest relative dual infeasibility |c - A'y - zl + zu| / (1 + |c|) at the end.
    double dualTolerance = 1e-8;
    /// Largest relative gap |primal - dual| / (1 + |primal|) at the end.
    double gapTolerance = 1e-8;
    int maximumIterations = 200;
    /// When above 0, the first iterate whose relative gap is at or below this (and whose relative
    /// infeasibilities are below it too) is kept, to start the next program from (a point from the
    /// end of the run sits so close to the boundary that a start from it crawls).
    double keepGap = 0.0;
    /// Likewise for a second iterate, kept too (InteriorOutcome's keptLoose): a start for a
    /// program with many columns new to it.
    double looseKeepGap = 0.0;
    /// The Newton direction's primal regularisation of a free column: its diagonal in the normal
    /// equations is 1 / this instead of infinite (the point's residuals stay exact, so the run
    /// still converges to the program's own optimum).
    double freeRegularisation = 1e-6;
    /// Added to every diagonal of the normal equations (a dual regularisation of the direction).
    /// Near the optimum of a degenerate program (more rows hold than columns lie off their
    /// bounds, as on the weightless footing) the rows that the columns off their bounds leave
    /// dependent have pivots of about this, beside rounding of the order of the largest diagonal
    /// (up to 1 / primalRegularisation) times the machine's precision: this must stay above that
    /// rounding. At 1e-9 with a primal regularisation of 1e-10, the late passes of that footing at
    /// 3,500 nodes (11,935 rows) dropped 3,000 pivots from the 25th iteration on, and no step
    /// could then be taken; at 1e-7 with 1e-8 they drop none and converge in 31 iterations cold.
    double dualRegularisation = 1e-7;
    /// Added to the diagonal D^-1 of every column with a bound in the Newton direction (a primal
    /// regularisation that holds D below its inverse as the point nears its optimum, and so the
    /// largest diagonal of the normal equations and its rounding).
    double primalRegularisation = 1e-8;
    /// Centrality correctors (Gondzio's) tried after the predictor-corrector direction each
    /// iteration; each costs a solve with the factorisation and is kept while it lengthens the step.
    int centralityCorrectors = 0;
    /// The least distance to a bound and the least bound dual of a cold start.
    double startFloor = 1.0;
    /// Called at the head of each iteration (for the replay tools).
    std::function<void(const InteriorIteration&)> watch;
};

struct InteriorOutcome {
    InteriorEnd end = InteriorEnd::Unfinished;
    int iterations = 0;
    double primalObjective = 0.0; ///< with the model's objective offset, in the model's sense
    double dualObjective = 0.0;
    double primalInfeasibility = 0.0; ///< relative, at the end
    double dualInfeasibility = 0.0;
    double gap = 0.0;
    /// Iterations when the point kept (settings' keepGap) was reached, -1 when none was.
    int keptAt = -1;
    PrimalDualPoint kept;
    /// Likewise for the settings' looseKeepGap.
    int keptLooseAt = -1;
    PrimalDualPoint keptLoose;
};

/// A primal-dual interior point method with Mehrotra's predictor-corrector for a program whose
/// columns are bounded below, above, both or neither and whose rows are equalities or ranged: the
/// rows that are not equalities get slack columns bounded by the rows' bounds. Each iteration forms
/// the normal equations A D A' (the slacks' terms on the diagonal) and factorises them by the
/// supernodal factorisation on the team's threads, its pattern analysed once, in the nested
/// dissection order. start (when not empty) is the point to start from, which must lie inside
/// every bound (warmPoint makes one); otherwise the run starts from Mehrotra's point. Leaves the
/// end point in the model's column values, row activities, row duals and reduced costs (no basis).
InteriorOutcome solveInterior(ClpSimplex& model, const InteriorSettings& settings,
                              const PrimalDualPoint& start, SupernodalLdl::Team& team);

/// A start for `later` from a point of an earlier program: each column and row takes the point of
/// the earlier one it names (earlierColumn, earlierRow: -1 for none), moved inside its bounds
/// where it is not; a column new to the program gets a small value and a bound dual on the
/// point's central path where its reduced cost prices it up (at that reduced cost, so that its
/// dual residual is 0), and a value of the square root of the point's mu where it does not; a new
/// row gets a dual of 0.
PrimalDualPoint warmPoint(const ClpSimplex& later, const PrimalDualPoint& earlier,
                          const std::vector<int>& earlierColumn, const std::vector<int>& earlierRow);

/// A pass starts warm from the iterate kept near the optimum when at most this share of its
/// columns are new to it, else from the one kept early (looseKeptIterateGap): on the anchor at
/// 4,000 nodes a start from the near one with 940 new columns of 90,817 took 14 iterations against
/// 30 cold, and one with 4,450 or 7,116 new took 38 against 28 to 31.
constexpr double warmNewColumnShare = 0.02;

/// The iterate a pass solve kept for the next pass of the same problem, with the columns and rows
/// of the whole program that the program it belongs to holds (the reduced program's, which change
/// from pass to pass as the elimination does), and those of the program the next solve runs on.
/// Owned by the solver back end of one matrix and handed to its solves (SolveOptions).
struct KeptInterior {
    PrimalDualPoint point;      ///< kept at keptIterateGap
    PrimalDualPoint loosePoint; ///< kept at looseKeptIterateGap, by the same columns and rows
    std::vector<int> column;    ///< whole program's column of each of the point's columns
    std::vector<int> row;       ///< whole program's row of each of the point's rows
    int wholeColumns = 0;       ///< columns of the whole program then
    /// Set by the solve before it runs: the program about to be solved, by the whole program's
    /// columns and rows (empty: the program is the whole one, in its own numbering).
    std::vector<int> nextColumn, nextRow;
    int nextWholeColumns = 0;
    /// Iterations of the last run (for the logs and tools), whether it started warm, and whether
    /// from the loose point.
    int iterations = 0;
    bool warm = false;
    bool fromLoose = false;
    /// The method ran (set by each run; the caller clears it before a solve).
    bool ran = false;
    /// Columns of the whole program at the last solve of the problem, whichever method solved it,
    /// and whether the solve about to run appends at most warmNewColumnShare of its columns to it
    /// (false on the first solve).
    int previousWholeColumns = 0;
    bool fewNewColumns = false;
    /// A run of the interior point of our own on this problem ended short of an optimum: its later
    /// passes go by CLP's barrier, as a pass that ended short then goes (a short run costs about
    /// as much as the barrier's pass it precedes).
    bool gaveUp = false;
    /// Records the pass about to be solved on a whole program of this many columns.
    void notePass(int wholeColumns) {
        const int added = wholeColumns - previousWholeColumns;
        fewNewColumns = previousWholeColumns > 0 && added >= 0 && added <= warmNewColumnShare * wholeColumns;
        previousWholeColumns = wholeColumns;
    }
    void clear() {
        point = {};
        loosePoint = {};
        column.clear();
        row.clear();
        wholeColumns = 0;
    }
};

/// Programs with at least this many rows go by the interior point of our own when the solve
/// carries a KeptInterior: on the late passes of the anchor at 4,000 nodes (11,636 rows, about
/// 91,000 columns, 4 to 150 columns new to the pass) it converged warm in 6 to 8 iterations and
/// 1.2 to 1.6 s where CLP's barrier took 26 to 28 iterations and 5.5 to 6.1 s. On the tenth pass
/// of the anchor at 10,000 nodes (32,477 rows, 238,674 columns, 16,812 of them new) it took 29
/// iterations and 27 s warm from the loose point, 39 and 38 s cold, where CLP's barrier took 46
/// iterations and 41 s to a point that then needed mending.
constexpr int ownInteriorRows = 10000;

/// The relative gap at which a pass keeps its iterate for the next one: on the anchor at 4,000
/// nodes 1e-3 started the next pass in 14 iterations, 1e-2 in 16 and 1e-4 in 20.
constexpr double keptIterateGap = 1e-3;

/// The relative gap (and infeasibilities) at which a pass keeps the iterate that a next pass with
/// many new columns starts from. On the third pass of the anchor at 10,000 nodes (16,812 new
/// columns of 120,990) a start from the second pass's iterate at 1e-3 did not converge in 200
/// iterations (the new columns' prices pinned it to the boundary), at 1e-2 it took 79, at 5e-2
/// 41, at 1e-1 41 and at 3e-1 40, against 51 cold. Passes 5 to 8 of that anchor, each from the
/// iterate the pass before kept, took 29, 30, 33 and 31 iterations at 1e-1; with the
/// infeasibilities held to 1e-3 as well they took 29, 41, 64 (a warm run closes its
/// infeasibilities only as late as its gap, and its iterate kept then lay near the boundary).
constexpr double looseKeptIterateGap = 1e-1;

/// Centrality correctors of a pass's run. On the tenth pass of the anchor at 10,000 nodes two
/// took the run from 36 iterations and 32 s to 29 and 27 s warm, and cold from 46 iterations and
/// 98 processor seconds to 39 and 86. Passes 4 to 8 of that anchor, one after the other, took 38,
/// 29, 30, 33 and 31 iterations with two (60 s for the last four), 35, 29, 26, 27 and 29 with four
/// (49 s) and 35, 26, 27, 29 and 29 with six (52 s); but the whole anchor took 797 processor
/// seconds and 5 min 59 s with four against 792 and 5 min 32 s with two.
constexpr int passCentralityCorrectors = 2;

/// Solves the program by the interior point, warm where the next program's columns and rows map
/// onto the kept iterates (from the near one where few of its columns are new, warmNewColumnShare,
/// else from the loose one), else cold, and keeps its iterates at keptIterateGap and
/// looseKeptIterateGap for the next solve. True when it ended optimal to its
/// tolerances: the model then holds its point (values, activities, duals, reduced costs, its
/// objective and an optimal status, no basis), which the caller checks. Otherwise the kept iterate
/// is dropped, the problem gives the method up (KeptInterior::gaveUp) and the model's values are
/// the run's last point, of no use.
bool solveOwnInterior(ClpSimplex& program, KeptInterior& kept);

} // namespace mpl::detail
