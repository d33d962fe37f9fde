#pragma once

// Internal to the solver back ends: includes CLP headers.

#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>

#include <string>

namespace mpl {
class WorkTeam;
}

namespace mpl::detail {

struct KeptInterior;

/// CLP treats bounds beyond this as infinite.
constexpr double infiniteBound = 1e27;

/// Whether a bound of CLP's is finite.
inline bool finiteBound(double b) { return b < infiniteBound && b > -infiniteBound; }

/// CLP's status of a model after a solve (ClpModel::status), and one of ours.
enum class ClpStatus : int {
    Unsolved = -1,
    Optimal = 0,
    PrimalInfeasible = 1,
    DualInfeasible = 2, ///< unbounded, when the program is primal feasible
    StoppedOnLimit = 3, ///< iteration or time limit
    Errors = 4,         ///< numerical trouble, or a failure inside the solver
    StoppedByEvent = 5, ///< the event handler (a stop request) ended the solve
    /// Not CLP's: verdicts that contradict each other (an infeasible verdict neither proven by its
    /// ray nor confirmed from scratch, with no checked optimum either): nothing is known.
    Unknown = 6
};

/// The model's status as ClpStatus; a code CLP does not document counts as Errors.
ClpStatus statusOf(const ClpSimplex& model);

/// Whether both of a column's bounds are infinite.
inline bool isFree(const ClpSimplex& model, int column) {
    return model.getColLower()[column] <= -infiniteBound && model.getColUpper()[column] >= infiniteBound;
}

/// The iterations one run of the simplex may take on a program of the model's size before it
/// stops on its limit (StoppedOnLimit): ten times its rows and columns, at least 50,000. Every
/// simplex the checked solve runs is bounded by it, so that no solve can run on without end, and
/// one that reaches it is reported as unsettled, never as an answer. The passes of the solve
/// benchmarks stay inside it (their answers are the same with it); on a cohesionless slope near
/// its critical factor on strength (30,789 rows, 2,948 reduced) the primal simplex of the clean-up
/// ran on for hours in degenerate steps.
int simplexIterationLimit(const ClpSimplex& model);

/// Sets the model's iteration limit to the iterations given, or when negative to
/// simplexIterationLimit (CLP counts each run anew).
void limitSimplex(ClpSimplex& model, int iterations = -1);

/// Column-wise view of a model's elements.
struct Columns {
    const CoinBigIndex* starts;
    const int* lengths;
    const int* index;
    const double* value;
    explicit Columns(const ClpSimplex& model)
        : starts(model.matrix()->getVectorStarts()), lengths(model.matrix()->getVectorLengths()),
          index(model.matrix()->getIndices()), value(model.matrix()->getElements()) {}
    CoinBigIndex begin(int j) const { return starts[j]; }
    CoinBigIndex end(int j) const { return starts[j] + lengths[j]; }
};

/// How far checkSolution lets a reduced cost price a column the wrong way, relative to the
/// magnitude of its terms (1 + |c_j| + the largest |a_ij y_i|).
constexpr double checkDualTolerance = 1e-6;

/// What an independent check of a CLP solution against the model found. Violations are
/// absolute; the tolerances are relative to the magnitudes involved.
struct SolutionCheck {
    bool ok = false;
    double primalObjective = 0.0; ///< c'x recomputed from the column values
    double dualObjective = 0.0;   ///< from the row duals and reduced costs recomputed as c - A'y
    double rowViolation = 0.0;    ///< largest row activity outside its bounds
    double columnViolation = 0.0; ///< largest column value outside its bounds
    double rowDualViolation = 0.0;
    double columnDualViolation = 0.0;
    bool primalFeasible = true; ///< the values meet the bounds and rows (and are finite)
    std::string reason;         ///< the first failed test, for the logs
};

/// Checks the model's current solution: column bounds, row activities recomputed from the
/// column values, dual signs against finite bounds, and the primal objective against the dual.
SolutionCheck checkSolution(const ClpSimplex& model);

/// Interior: CLP's barrier, watched so that it cannot end the process (Barrier.h), then a
/// crossover to a basis; a barrier that ends without an optimum leaves the program to the primal
/// simplex from the model's basis, or without one to the crossover from the point the model held
/// before it when that point meets the rows and bounds, else to the dual simplex from scratch. On a
/// program with free columns a barrier that ends short, or with free columns run off, first runs
/// once more, regularised.
enum class Algorithm { Dual, Primal, Interior };

struct SolveOptions {
    Algorithm algorithm = Algorithm::Dual;
    bool scaling = false;
    bool coldStart = false; ///< start from the all-slack basis (the interior point never starts warm)
    /// Interior point only: false takes the barrier's point as it is when it passes the check (no
    /// basis then); a point that fails it is mended or crossed over to a basis and checked again.
    bool crossover = true;
    /// Programs with at least this many rows count as large in chooseOptions. An interior point
    /// is exact only to about 1e-9 relative (a vertex to rounding), and below this size the
    /// barrier gains little.
    static constexpr int largeProgramRows = 5000;
    /// Interior point only: the iterations the barrier gets when the model has a basis to go
    /// back to. It converges in 15 to 30 on the passes of a footing; on the passes of a vertical
    /// cut under its own weight it took hundreds, or failed after a thousand, and each failure
    /// left a cold dual simplex that took longer still.
    int barrierBudget = 100;
    /// The window of stallIterations below, for a barrier that may meet a program without a
    /// useful optimum.
    static constexpr int stallIterations = 100;
    /// Interior point only: when above 0, a barrier whose complementarity gap has not halved over
    /// this many iterations has stalled and is stopped short (a simplex finishes). On the first
    /// pass of the anchor at a friction angle of 89 degrees (2,006 rows reduced), a layout without
    /// a mechanism, the gap stood at about 7e11 from the ninth iteration on: the plain and the
    /// regularised runs each went to their 1,000 iterations (20 s apiece) before the dual simplex
    /// settled the program in a second. A window of 30 iterations also cut short slow runs that
    /// close their gap later (the later passes of a wet cut, which then took twice as long on the
    /// simplex). 0 (the default): no such watch; the layouts that can hold no mechanism ask for
    /// it (mpl::Matrix::setBarrierStallWatch), since on ordinary layouts a stopped barrier left
    /// passes to the simplex that the barrier would have finished sooner.
    int barrierStallIterations = 0;
    /// Interior point only: a converged barrier whose point fails the check even when mended is
    /// crossed over to a basis; on a program with fewer rows than this the barrier then counts as
    /// having given up (the later passes of its problem go by the primal simplex from the last
    /// basis). The warm primal simplex grows much faster with the size than the barrier and the
    /// crossover: at 7,400 rows a pass of it took about as long as the crossover (12 s against
    /// 14 s), at 32,000 rows five times as long (2,742 s against 556 s), so a large program keeps
    /// the barrier for its later passes. The rows are those of the program the crossover ran on,
    /// the reduced one (ReducedSolve.h) on the usual path. Counted on the whole program instead,
    /// a Very Fine footing (7,129 of 22,000 rows) kept the barrier after a crossover and solved
    /// in 56 s instead of 171 s, but an anchor at 3,000 nodes kept it too and its last seven
    /// passes took 65 s by the barrier against 24 s by the warm primal simplex: neither count
    /// tells the two apart.
    int crossoverKeepsBarrierRows = 15000;
    /// crossoverKeepsBarrierRows for a point of the regularised barrier (on a program with free
    /// columns, Barrier.h), which is off the optimum by its regularisation and nearly always
    /// needs the crossover, in seconds. On the constructed slope at 2,000 nodes (9,302 rows) the
    /// later passes took 4 to 20 s each by the barrier and 35 to 77 s by the primal simplex from
    /// the first crossover's basis (the whole solve 67 s against 215 s); on the heavy smooth
    /// footing at 481 nodes (about 1,800 rows) the barrier's passes took 3 s each and the primal
    /// simplex's 0.05 to 1 s.
    int regularisedKeepsBarrierRows = 5000;
    /// Interior point only: on a program with at least this many rows, a converged barrier whose
    /// point fails the check even when mended gets the barrier once more, with the tolerances of
    /// the clean-up (1e-9), and that point's mends, before the crossover. CLP's barrier stops when
    /// its objectives meet within the dual tolerance, and columns it fixed at a bound on the way
    /// can then be priced the wrong way at a point that is no optimum, which no mend of the duals
    /// proves. On the eleventh pass of the anchor at 10,000 nodes (32,477 rows, 255,486 columns)
    /// it fixed 16 such columns, priced wrongly by up to 6e-3; the crossover from that point ran
    /// past 25 minutes, where the barrier again (2 to 3 minutes) reached a point the mends
    /// brought through the check.
    int barrierAgainRows = 15000;
    /// A problem whose first program was small (below largeProgramRows, so that it went by the
    /// simplex and left a basis) keeps the primal simplex from its last basis while its programs
    /// have fewer rows than this. An adaptive solve's programs grow by about half over its
    /// passes, and a problem that crossed largeProgramRows on the way lost its basis to the
    /// barrier: a Medium footing (4,530 rows growing to 6,588) spent 1.5 s in passes 2 to 9 by
    /// the barrier, one of whose points needed a crossover, and 0.6 s by the warm primal simplex.
    static constexpr int smallStartKeepsSimplexRows = 7500;
    /// How solveReducedChecked leaves out the columns its program defines (ReducedSolve.h): its
    /// choice on the first solve of a problem, and that choice again on the later ones, whose
    /// bases come back on the same kind of program.
    enum class Reduction { Choose, Plain, Chained };
    Reduction reduction = Reduction::Choose;
    /// Interior point only: when given, a program of at least ownInteriorRows rows, on a layout not
    /// watched for a stall and of a problem on which that method has not ended short
    /// (KeptInterior::gaveUp), goes by the interior point of our own, warm from an iterate the last
    /// pass of the problem kept there (which of the two by the share of its columns new to it),
    /// which it replaces (WarmInterior.h); its point is checked, mended and crossed over as a
    /// barrier's is. When that ends short, CLP's barrier runs as without.
    KeptInterior* keptInterior = nullptr;
    /// The problem has not been optimised before: this is its first program (SiftedSolve.h).
    bool firstSolve = false;
    /// The iterations each simplex run of the solve may take; negative: simplexIterationLimit.
    int simplexIterations = -1;
    /// Rows were appended to the program since its last solve (primalFromBasis, SiftedSolve.h).
    bool rowsAppended = false;
    /// The program holds a column on which a layout without a mechanism rests (task::Setting::
    /// NoMechanismColumn): with firstSolve, a nearly costless program goes by sifting (SiftedSolve.h).
    bool noMechanismColumn = false;
    /// Threads that help build the reduced program (ReducedSolve.h); null: the calling thread
    /// alone. The program is the same to the last bit either way.
    WorkTeam* team = nullptr;
};

/// The optimiser a caller asks for.
enum class Choice { Dual, Primal, Interior, Automatic };

/// How to solve for a choice, given whether the last basis is usable (an earlier checked optimum
/// of the same problem, which left a basis), what was appended since and the program's rows.
/// Dual: from the last basis, by the primal algorithm when only columns were added (the basis
/// stays primal feasible), cold when rows and columns were; primal: from the last basis; interior
/// point: for a large program the barrier without a crossover (its point when it passes the
/// check), unless nothing was appended to a usable basis; otherwise the barrier with a crossover
/// from scratch and the primal simplex from a usable basis; automatic: interior point without a
/// usable basis or after columns were added, else dual simplex from the basis. barrierGaveUp:
/// the barrier gave no checked optimum on an earlier program of the same problem; a large
/// program with a usable basis then goes by the primal simplex from it too. smallStart: the
/// problem's first program was small; a program below smallStartKeepsSimplexRows with a usable
/// basis then goes by the primal simplex from it as well.
SolveOptions chooseOptions(Choice choice, bool warmBasis, bool columnsAdded, bool rowsAdded, bool scaling,
                           int rows = 0, bool barrierGaveUp = false, bool smallStart = false);

/// Result of a checked solve: CLP's problem status, whether an optimal status passed the check, and
/// the check itself.
struct SolveOutcome {
    ClpStatus status = ClpStatus::Errors;
    bool verified = false;
    /// The model holds a basis of its solution (false after an interior point taken as it is).
    bool basic = true;
    /// An optimum that passed the check.
    bool optimal() const { return status == ClpStatus::Optimal && verified; }
    bool recovered = false;
    /// The barrier gave no checked optimum: it ended without one (within its budget), or its point
    /// failed the check and needed the crossover (on a smaller program than the options'
    /// crossoverKeepsBarrierRows, or regularisedKeepsBarrierRows for a regularised point); a
    /// simplex finished.
    bool barrierGaveUp = false;
    /// The barrier's point came from its regularised run: on a program with free columns a barrier
    /// that ends short, or with free columns run off, runs once more regularised (Barrier.h).
    bool regularised = false;
    /// The program was reduced by the chained elimination (ReducedSolve.h).
    bool chained = false;
    /// The optimum was reached by sifting from scratch on a program that qualified for it only as
    /// nearly costless (SiftedSolve.h), on a basis.
    bool siftedCostless = false;
    SolutionCheck check;
    /// The reduction the later solves of the problem keep (SolveOptions::reduction).
    SolveOptions::Reduction reduction() const {
        return chained ? SolveOptions::Reduction::Chained : SolveOptions::Reduction::Plain;
    }
};

/// Solves and never passes on an unchecked optimum: a solution that fails the check gets a
/// clean-up pass without scaling and with tolerances of at most 1e-9 by the primal algorithm
/// from the last basis, then a cold unscaled dual solve. An unbounded verdict reached from a warm
/// start is confirmed by a cold solve. An infeasible verdict stands only when the solver's ray
/// proves it or a phase-one solve of a fresh copy agrees; when that copy finds a feasible point
/// the model is solved on from it, and when nothing settles it the status is Unknown.
/// A cold solve of a program with far more columns than rows goes by sifting (SiftedSolve.h),
/// whose answer passes through the same solve and check on the whole program.
SolveOutcome solveChecked(ClpSimplex& model, const SolveOptions& options);

/// The end of a solve whose interior point CLP calls optimal: the point itself when it passes the
/// check (no basis), else the point with its values and then its duals mended (Polish.h) when that
/// passes; on a program of at least the options' barrierAgainRows then the point of the barrier run
/// again with tight tolerances, likewise; then a point with its rows mended exactly (projectPrimal)
/// and its duals as needed (the second barrier's point, then the first), then, on such a program,
/// the point of the interior point of our own run cold with tight tolerances, likewise; else the
/// crossover from the first point and the check, else the clean-up of solveWhole. A crossover marks
/// the barrier as having given up below the options' crossoverKeepsBarrierRows
/// (regularisedKeepsBarrierRows when out says its point is a regularised one).
SolveOutcome finishInteriorPoint(ClpSimplex& model, SolveOutcome out, const SolveOptions& options = {});

/// solveChecked on the whole program as it stands, never by sifting.
SolveOutcome solveWhole(ClpSimplex& model, const SolveOptions& options);

/// Settles an infeasible verdict the model's last solve reached, on its own terms: the ray CLP
/// left proves it, or a phase-one solve of a fresh copy agrees (PrimalInfeasible). When the copy
/// finds a feasible point instead, the model is solved on from that point and its basis (Optimal
/// with a checked optimum, or DualInfeasible with a ray that proves it). Anything else gives
/// Unknown; a stop request StoppedByEvent.
void settleInfeasible(ClpSimplex& model, SolveOutcome& out);

/// Whether a row vector y (or -y) proves that no point meets the model's rows and bounds: the
/// least y'r over the row bounds exceeds the largest (A'y)'x over the column bounds.
bool provesInfeasible(const ClpSimplex& model, const double* ray);

/// Whether a column direction d (or -d) proves that the model's objective falls without end from
/// any feasible point: it moves no column towards a finite bound, no row activity towards a finite
/// bound, and it lowers the objective (in the program's sense).
bool provesUnbounded(const ClpSimplex& model, const double* ray);

/// Gives a column added to a model that has a basis a warm-start status: nonbasic at its lower
/// bound, else at its upper bound, else free at 0. Nothing before the model has a basis.
void placeNewColumn(ClpSimplex& model, int column);

} // namespace mpl::detail
