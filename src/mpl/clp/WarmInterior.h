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

/// A pass starts warm from the kept iterate when at most this share of its columns are new to it:
/// on the anchor at 4,000 nodes a start with 940 new columns of 90,817 took 14 iterations against
/// 30 cold, and one with 4,450 or 7,116 new took 38 against 28 to 31.
constexpr double warmNewColumnShare = 0.02;

/// The iterate a pass solve kept for the next pass of the same problem, with the columns and rows
/// of the whole program that the program it belongs to holds (the reduced program's, which change
/// from pass to pass as the elimination does), and those of the program the next solve runs on.
/// Owned by the solver back end of one matrix and handed to its solves (SolveOptions).
struct KeptInterior {
    PrimalDualPoint point;
    std::vector<int> column; ///< whole program's column of each of the point's columns
    std::vector<int> row;    ///< whole program's row of each of the point's rows
    int wholeColumns = 0;    ///< columns of the whole program then
    /// Set by the solve before it runs: the program about to be solved, by the whole program's
    /// columns and rows (empty: the program is the whole one, in its own numbering).
    std::vector<int> nextColumn, nextRow;
    int nextWholeColumns = 0;
    /// Iterations of the last run (for the logs and tools), and whether it started warm.
    int iterations = 0;
    bool warm = false;
    /// Columns of the whole program at the last solve of the problem, whichever method solved it,
    /// and whether the solve about to run appends at most warmNewColumnShare of its columns to it
    /// (false on the first solve). Only such a pass goes by the interior point of our own: the
    /// passes that add many members keep CLP's barrier and the path of members it leads to, and
    /// the first pass after them starts the iterate that the next ones start warm from.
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
        column.clear();
        row.clear();
        wholeColumns = 0;
    }
};

/// Programs with at least this many rows go by the interior point of our own when the solve
/// carries a KeptInterior: on the late passes of the anchor at 4,000 nodes (11,636 rows, about
/// 91,000 columns, 4 to 150 columns new to the pass) it converged warm in 6 to 8 iterations and
/// 1.2 to 1.6 s where CLP's barrier took 26 to 28 iterations and 5.5 to 6.1 s; cold it takes as
/// many iterations as CLP's.
constexpr int ownInteriorRows = 10000;

/// The relative gap at which a pass keeps its iterate for the next one: on the anchor at 4,000
/// nodes 1e-3 started the next pass in 14 iterations, 1e-2 in 16 and 1e-4 in 20.
constexpr double keptIterateGap = 1e-3;

/// Solves the program by the interior point, warm from the kept iterate where the next program's
/// columns and rows map onto it and few of its columns are new (warmNewColumnShare), else cold, and
/// keeps its iterate at keptIterateGap for the next solve. True when it ended optimal to its
/// tolerances: the model then holds its point (values, activities, duals, reduced costs, its
/// objective and an optimal status, no basis), which the caller checks. Otherwise the kept iterate
/// is dropped, the problem gives the method up (KeptInterior::gaveUp) and the model's values are
/// the run's last point, of no use.
bool solveOwnInterior(ClpSimplex& program, KeptInterior& kept);

} // namespace mpl::detail
