#pragma once

// Internal to the solver back ends: includes CLP headers.

#include "mpl/clp/CheckedSolve.h"

#include <memory>
#include <vector>

namespace mpl::detail {

/// The columns that a program defines by equality rows and that can be left out of the solve: a
/// free column is defined by an equality row with a zero right-hand side when it is the only free
/// column in that row. Each such column is the row's other columns in disguise, so it and its row
/// go, and the column's coefficients in the other rows move onto the columns of its row. A
/// limit-analysis program is mostly such rows (each slip-line's jumps are sums of its plastic
/// multipliers), and what is left is several times smaller.
///
/// Chained, a row that holds several free columns defines the last of them once the others have
/// been left out by rows of their own. A defined column's coefficients then move onto the columns
/// of its row, and from any column of that row that an earlier row defined on to that row's
/// columns in turn.
struct Elimination {
    /// Per column: the row that defines it, or -1 when the column stays.
    std::vector<int> definingRow;
    /// Per row: the column it defines, or -1 when the row stays.
    std::vector<int> definedColumn;
    /// Per row: the defined column's coefficient in it (0 for rows that stay).
    std::vector<double> pivot;
    /// The defining rows in the order they were found: a row holds no column defined by a later
    /// one, and a defined column has no coefficient in an earlier row.
    std::vector<int> order;
    int count = 0;
    bool chained = false; ///< found chained
    /// Per row: 1 when the row has no bounds and is left out of the reduced program with it
    /// (leftOutAsFree), 0 otherwise.
    std::vector<char> leftOut;
    int leftOutCount = 0;
    /// Whether the reduced program leaves anything out.
    bool leavesOut() const { return count > 0 || leftOutCount > 0; }
};

/// Whether row i of the model has no bounds and no basis of the model holds its slack nonbasic:
/// such a row constrains nothing, and the reduced program leaves it out. A program of several
/// problems holds the work rows of the others so (and rows taken out of the program): at 2,000
/// nodes of a cut with two scenarios their dense rows had the barrier of the first scenario
/// choose other members than it did alone, seven passes where alone it took five. Restored, its
/// dual is 0 and its slack basic.
bool leftOutAsFree(const ClpSimplex& model, int i);

/// Finds the columns that can be left out, chained or each by a row that holds no other free
/// column, and the rows left out as free (leftOutAsFree). A pivot below 1e-3 of the largest
/// coefficient of its row as the model has it is not used.
Elimination findElimination(const ClpSimplex& model, bool chained = false);

/// The program without the eliminated columns and their rows, with the columns that stay in the
/// order they have in the model, and the rows likewise.
struct ReducedProgram {
    ClpSimplex model;
    std::vector<int> column; ///< model column of each column of the reduced program
    std::vector<int> row;    ///< model row of each row of the reduced program
};

/// The columns of a problem's last reduced program and what each was worked from, kept by the
/// owner of the model between its solves. An adaptive solve appends members each pass and leaves
/// most of the program as it was, and chained substitution costs about 70 element visits for
/// each element it yields (279,000 for 17,000 on a Coarse footing, 3.5 ms of a 10 ms pass). A
/// column whose own elements and cost are as they were, and every row it reached (the defining
/// rows whose sums it passed on, in their order, and the other rows its terms fell in) eliminated
/// as before with its defined column as it was, gets its reduced column back without the work,
/// the same to the last bit.
struct ReducedColumns {
    bool chained = false;
    int rows = 0;    ///< of the model the columns were worked from
    int columns = 0; ///< of the model the columns were worked from
    /// That model's elements, in its own order per column, and its objective.
    std::vector<CoinBigIndex> start{0};
    std::vector<int> index;
    std::vector<double> value;
    std::vector<double> cost;
    /// Its elimination (Elimination's fields of the same names).
    std::vector<int> definingRow;
    std::vector<int> definedColumn;
    std::vector<double> pivot;
    std::vector<char> leftOut;
    /// Per model column: its reduced column over the model's rows (empty for a defined column),
    /// its cost, the defining rows it passed sums through in the order it did (passed) and the
    /// other rows its terms fell in (met).
    std::vector<CoinBigIndex> reducedStart{0};
    std::vector<int> reducedRow;
    std::vector<double> reducedValue;
    std::vector<double> reducedCost;
    std::vector<CoinBigIndex> passedStart{0};
    std::vector<int> passed;
    std::vector<CoinBigIndex> metStart{0};
    std::vector<int> met;
    /// The columns the last build took over unchanged.
    int reused = 0;
};

/// Builds the reduced program; its starting basis is the model's own (when it has one), read
/// on the columns and rows that stay. With kept, the columns found unchanged there are taken
/// over, and kept then describes this build. The team's helpers, when given, share the columns
/// worked out anew; the program is the same to the last bit.
void buildReduced(const ClpSimplex& model, const Elimination& elimination, ReducedProgram& reduced,
                  ReducedColumns* kept = nullptr, WorkTeam* team = nullptr);

/// Puts the reduced program's solution back into the model: the values of the columns that
/// stay, those of the eliminated columns from their rows, the row duals (those of the eliminated
/// rows from the zero reduced cost of their free column), every reduced cost and row activity
/// recomputed from the model's own data, a basis (the eliminated columns basic), the objective
/// and the optimal status.
void restoreSolution(ClpSimplex& model, const Elimination& elimination, const ReducedProgram& reduced);

/// Mends an interior point of the reduced program that the model holds put back (restoreSolution)
/// and that fails the check there outside rows or bounds: its rows mended exactly on the reduced
/// program (projectPrimal, its duals mended as needed) and put back again. A row of the whole
/// program whose terms are all defined columns is held to the magnitude of those terms, which
/// can be far below that of its terms in the reduced program: a point within the barrier's
/// tolerance there is outside here. On the heavy smooth footing at 953 nodes every pass's point
/// came back outside two such rows by 1.2e-9 to 5.7e-9 (terms of 2e-9 to 6e-9, against terms of
/// order one in the reduced program); mended, in 0.05 s, each passed, where the mends on the whole
/// program had taken about 3 s a pass. True when the model then holds a checked optimum (recorded in
/// out); otherwise the model holds the unmended point put back.
bool restoreMended(ClpSimplex& model, const Elimination& elimination, ReducedProgram& reduced,
                   SolveOutcome& out);

/// Crosses the interior point the model holds over to a basis of the same program: on the
/// reduced program when the model has eliminable columns (its values read on the columns that
/// stay, the basis put back as restoreSolution does), else on the model itself. True when the
/// model then holds the basis of an optimum to the solver's own tolerances: a start for the
/// model's next solve, once its changes are in, which checks its own answer.
bool crossOverToBasis(ClpSimplex& model);

/// When a solve that takes the barrier's point as it stands (no crossover) runs on the chained
/// elimination: the plain one leaves at least minimumColumnsPerRow columns per row and fewer than
/// maximumRows rows. The frictional layouts have 6.4 to 7.5 columns per row on their first pass
/// (the heavy and the surcharge footings, the 2:1 slope, steep friction), and chained their
/// barriers converge in 20 to 30 iterations, where the plain ones took 40 to 450 or had their
/// free columns run off and needed the regularised run: the surcharge footing at phi 30 degrees
/// and 1,018 nodes solved in 4.8 s instead of 12.7 s, the heavy smooth footing at 953 nodes in
/// 3.7 s instead of 9.6 s and at 3,857 nodes (11,078 rows chained) in 52 s where the plain
/// program's first pass alone took 197 s. A clay layout has fewer than 3 columns per row: its
/// chained points needed mends on most passes, and the Very Fine Prandtl footing (7,129 rows)
/// took 49.5 s instead of 10.5 s. Larger programs than maximumRows were not measured chained.
struct ChainedInteriorPoint {
    static constexpr double minimumColumnsPerRow = 5.0;
    static constexpr int maximumRows = 15000;
};

/// The elimination a solve of the model runs on. Asked to choose: the chained one when chainable,
/// the plain one leaves fewer than SolveOptions::largeProgramRows rows and the chained one's
/// program has normal equations of fewer terms (normalTerms in the source); else the plain one.
/// On a Coarse Prandtl footing the plain elimination keeps 1,078 of 2,506 rows and the chained
/// one 650, and the first pass solves in half the time; the whole solve of the anchor at 500
/// nodes took 2.0 s instead of 3.6 s, that of the simple gravity wall 0.8 s instead of 1.5 s.
/// pointOnly, when given, holds the options of a solve whose barrier point is taken as it
/// stands: the chained one is then chosen where ChainedInteriorPoint says, the plain one would
/// not be sifted (sifting the plain program of a heavy footing that holds every candidate, 94
/// columns per row, took 2.7 s where the barrier on the chained one took 7.7 s) and the chained
/// one's normal equations have fewer terms, on every solve of a problem that has not settled on
/// the plain one.
/// Larger programs keep the plain one, with which they were measured and tuned. Told the kind
/// (the first solve's choice, on the later solves of a problem), the chained one when chainable
/// and asked for, else the plain one: a basis restored from one kind of program starts the other
/// badly (columns the chained program leaves out were nonbasic in the plain one's), and the heavy
/// smooth footing at 481 nodes, its first pass plain by the barrier and its later ones chained,
/// took 6 s instead of 2.7 s.
struct ChosenElimination {
    Elimination elimination;
    std::unique_ptr<ReducedProgram> reduced; ///< built when the elimination leaves anything out
};
/// kept, when given, serves the chained build unless the plain one is asked for: a plain
/// elimination passes nothing along chains, and its build costs about what the comparison with
/// the last one would. The builds share their work with the team's helpers (buildReduced).
ChosenElimination chooseElimination(const ClpSimplex& model, bool chainable = true,
                                    SolveOptions::Reduction reduction = SolveOptions::Reduction::Choose,
                                    const SolveOptions* pointOnly = nullptr, ReducedColumns* kept = nullptr,
                                    WorkTeam* team = nullptr);

/// solveChecked on the reduced program when the model has eliminable columns, with the answer
/// put back into the model and checked there again on the whole program. An interior point put
/// back that is outside rows or bounds there is mended by restoreMended. Whatever does not end
/// in a checked optimum of the whole program (an infeasible or unbounded verdict, a failed check
/// after the restore) is solved again on the whole program by solveChecked, from the restored
/// basis where there is one (a restored interior point is mended or crossed over); a stop
/// request stops. The chained program of a barrier point taken as it stands is not sifted,
/// unless its barrier is watched for a stall (SolveOptions::barrierStallIterations).
/// kept: the model's last reduced columns (ReducedColumns), when its owner keeps them.
SolveOutcome solveReducedChecked(ClpSimplex& model, const SolveOptions& options,
                                 ReducedColumns* kept = nullptr);

} // namespace mpl::detail
