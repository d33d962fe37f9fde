#pragma once

// Internal to the solver back ends: includes CLP headers.

#include <ClpSimplex.hpp>

#include <cstdint>
#include <vector>

namespace mpl::detail {

/// How a run of the interior point method ended.
enum class BarrierEnd {
    Converged,  ///< CLP's barrier reports an optimum to its own tolerances (not yet checked)
    Unfinished, ///< it stopped short (iteration limit, no progress, a failed factorisation)
    Diverged,   ///< its iterates ran off towards infinity and it was stopped
    Stopped     ///< the model's event handler asked it to stop
};

/// How the rows of the barrier's normal equations (A D A') are ordered before their Cholesky
/// factorisation, which takes most of a large program's barrier time.
enum class FillOrdering {
    /// nested dissection from nestedDissectionRows rows on, else minimum local fill (the supernodal
    /// factorisation orders by nested dissection whatever is asked)
    Automatic,
    MinimumLocalFill, ///< CLP's own ordering (approximate minimum local fill)
    NestedDissection  ///< METIS's multilevel nested dissection, with a fixed seed (deterministic)
};

/// Programs with at least this many rows get the nested-dissection ordering under Automatic.
/// The long slip-lines of a layout tie far nodes together, and on large programs minimum local
/// fill leaves a much larger factor: on the second and third passes of the anchor at 10,000
/// nodes (32,477 rows, 104,178 and 120,990 columns) nested dissection held the factor to 1.73
/// and 2.23 million entries against 2.33 and 3.02 million, and the barrier took 9 and 16-19
/// processor seconds against 15 and 24-28, in as many iterations and to the same objective
/// within 2e-9. On the whole solve of the anchor at 4,000 nodes (13,670 rows) the barriers took
/// 161 processor seconds against 179, to the same factor; at 7,129 rows (a Very Fine footing)
/// the two cost the same, since CLP factorises the many small blocks nested dissection leaves
/// more slowly per entry than the dense trailing block minimum local fill leaves.
constexpr int nestedDissectionRows = 10000;

/// Programs with at least this many rows factorise their normal equations by the supernodal
/// factorisation on several threads (always in the nested-dissection order) instead of CLP's own.
/// On the anchor at 10,000 nodes (32,477 rows, 8 cores shared with other work) a barrier of the
/// last passes (about 285,000 columns, a factor of 8.5-9 million entries) took 28-37 s against
/// CLP's 77-114 s, and the whole solve 9 min 10 s against 21 min 8 s, to the same objective within
/// 1e-9. From a few thousand rows the nested-dissection factor pays even on one core: the Very
/// Fine footing (7,129 rows) took 8.9-9.6 s against 15.3-15.4 s on 4 cores and 12.3 s against
/// 16.6 s on one, and the anchor at 2,500 nodes (about 8,000 rows) 36 s against 80 s, to the same
/// objectives within 5e-11. Below 3,000 rows the minimum-fill factor of CLP's own is the quicker:
/// the first barrier of a Medium footing (1,981 rows) took 0.28-0.36 s against 0.26 s.
constexpr int parallelFactorisationRows = 3000;

/// Programs of at least this many rows and at least denseColumnsPerRow columns a row get the
/// supernodal factorisation below parallelFactorisationRows too. Their normal equations are dense
/// (a frictional layout's reduced program has 6 to 11 columns a row, a clay footing's one or two),
/// and CLP's own factorisation spent most of the barrier in its dense trailing block: the passes of
/// the surcharge footing at 1,018 nodes (2,781 rows, 31,572 columns) took 1.35 s each against
/// 0.64 s on one thread, and its whole solve at phi 20, 30 and 40 degrees 7.8, 6.1 and 8.5 s
/// against 3.6, 3.9 and 4.8 s on 8 cores, and the heavy footing at 953 nodes 4.1 s against 1.4 s, to
/// objectives within 1e-10 of each other relatively. From 1,000 rows the heavy footing at 481 nodes and the
/// 2:1 slope at 494 took 6-22% longer.
constexpr int denseFactorisationRows = 2000;
constexpr int denseColumnsPerRow = 4;

/// Programs with at least this many rows also solve with the supernodal factor on several threads
/// (the same bits as on one). CLP's barrier solves with its factor several times an iteration, and
/// on a small factor waking the threads costs more than they save: the Fine footing (about 4,000
/// to 5,500 rows) on 8 cores took 4.4-4.7 s with the threaded solves against 3.4 s without, 2.5 s
/// of it in the system, to the same bits. The anchor at 10,000 nodes (32,477 rows) gains.
constexpr int parallelSolveRows = 10000;

/// The regularisation of a barrier run again on a program with free columns after the plain run
/// ended short or with free columns run off (freeColumnRunOff). On the first pass of the constructed slope at
/// 2,500 nodes (11,408 rows, 4,231 free columns), where the plain run stopped after 1,000 iterations 8%
/// short, 1e-4 converged in 39 iterations to within 2e-6 of the optimum (which the mends and the crossover
/// then reach); 1e-5 and 1e-6 stalled after 50 and 260.
constexpr double freeColumnRegularisation = 1e-4;

/// A free column's value past this in a barrier's optimum counts as run off: the values of a
/// layout's program are displacements and rates of order one to thousands, and those of a run-off
/// point were 1e16 and more.
constexpr double freeColumnRunOff = 1e12;

/// Which Cholesky factorisation of the normal equations a barrier run uses.
struct BarrierFactorisation {
    /// Programs with at least this many rows get the supernodal factorisation on several threads;
    /// it gives the same bits for any number of threads.
    int supernodalRows = parallelFactorisationRows;
    /// Programs with at least this many rows and denseColumnsPerRow columns a row get it too.
    int denseRows = denseFactorisationRows;
    /// Threads of the supernodal factorisation; 0 takes one for each core the process may run on.
    int threads = 0;
};

/// Whether the model's event handler asks the solve to stop (it answers 5 then). Polled between
/// the long steps that CLP does not watch itself.
bool stopAsked(const ClpModel& model);

/// The cores this process may run on (its affinity, as taskset or a container sets it).
int coresAvailable();

/// METIS's nested-dissection order, with the barrier's fixed seed, of a symmetric pattern of n
/// rows given as SupernodalLdl::analyse takes it (for each row i, the rows j > i it has a term
/// with): new position to row. Empty when METIS fails.
std::vector<int> nestedDissectionOrder(int n, const std::vector<std::int64_t>& patternStart,
                                       const std::vector<int>& patternRow);

/// Largest magnitude an iterate of a watched barrier may reach before the run is stopped. CLP
/// ends the whole process (abort) as soon as a primal value or a dual passes 1e40, which happens
/// on infeasible and unbounded programs and on some degenerate optimal ones.
constexpr double barrierIterateLimit = 1e30;

/// Runs CLP's interior point method on the model (its own sparse Cholesky factorisation; no
/// presolve, no scaling) and leaves the point it reached in the model's column values, row
/// activities, row duals and reduced costs, with no basis. The run can never end the process:
/// every step is watched, iterates beyond barrierIterateLimit stop it at the next iteration, duals
/// that would pass CLP's limit within a step are held below it, a primal point that jumps past it
/// within one step is unwound by an exception before CLP looks (CLP then leaks the work arrays of
/// that run), and a factorisation that fails stops it. Any end but Converged says nothing about
/// the program. maximumIterations (when above 0) ends the run Unfinished after that many
/// iterations; otherwise a large program gets 1,000 and a small one CLP's own limit. ordering
/// orders the normal equations and factorisation chooses how they are factorised; every choice
/// reaches the same optimum within the barrier's tolerances, by a different path. Both
/// factorisations leave out a pivot too small to use as they meet it (its row's part of each
/// direction is zero).
/// regularisation (when above 0) is the primal and dual regularisation of CLP's barrier (its
/// gamma and delta): the normal equations stay positive definite where free columns leave them
/// nearly singular, at the price of a point slightly off the program's optimum.
/// stallIterations (when above 0) ends the run Unfinished once its complementarity gap has not
/// halved over that many iterations (SolveOptions::barrierStallIterations).
BarrierEnd runBarrier(ClpSimplex& model, int maximumIterations = 0,
                      FillOrdering ordering = FillOrdering::Automatic,
                      const BarrierFactorisation& factorisation = {}, double regularisation = 0.0,
                      int stallIterations = 0);

/// How crossOver fills the basis beyond the columns well inside their bounds.
enum class BasisCompletion {
    Slacks, ///< the rows' slacks
    /// The columns on a bound, those with the smallest reduced cost first. A degenerate optimum of
    /// a layout has far fewer columns inside their bounds than rows (8,900 of 32,600 rows on the
    /// fifth pass of a footing at 10,000 nodes), and with the equality rows' slacks in the basis
    /// its duals are nothing like the point's: the primal simplex then took more than 420 s to
    /// put them right, against 207 s from the columns the point prices nearest to zero, to an
    /// optimum as good.
    PricedColumns
};

/// From the model's interior point to a basis: the columns well inside their bounds enter the
/// basis (the most interior first, at most one per row), those at a bound are put on it, the
/// basis is completed as asked, and the primal simplex finishes from there with a values pass.
/// Returns CLP's status of the model.
int crossOver(ClpSimplex& model, BasisCompletion completion = BasisCompletion::Slacks);

} // namespace mpl::detail
