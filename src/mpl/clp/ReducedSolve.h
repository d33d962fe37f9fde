#pragma once

// Internal to the solver back ends: includes CLP headers.

#include "mpl/clp/CheckedSolve.h"

#include <vector>

namespace mpl::detail {

/// The columns that a program defines by equality rows and that can be left out of the solve: a
/// free column is defined by an equality row with a zero right-hand side when it is the only free
/// column in that row. Each such column is the row's other columns in disguise, so it and its row
/// go, and the column's coefficients in the other rows move onto the columns of its row. A
/// limit-analysis program is mostly such rows (each slip-line's jumps are sums of its plastic
/// multipliers), and what is left is several times smaller.
struct Elimination {
    /// Per column: the row that defines it, or -1 when the column stays.
    std::vector<int> definingRow;
    /// Per row: the column it defines, or -1 when the row stays.
    std::vector<int> definedColumn;
    /// Per row: the defined column's coefficient in it (0 for rows that stay).
    std::vector<double> pivot;
    int count = 0;
};

/// Finds the columns that can be left out. A pivot below 1e-3 of the row's largest coefficient
/// is not used.
Elimination findElimination(const ClpSimplex& model);

/// The program without the eliminated columns and their rows, with the columns that stay in the
/// order they have in the model, and the rows likewise.
struct ReducedProgram {
    ClpSimplex model;
    std::vector<int> column; ///< model column of each column of the reduced program
    std::vector<int> row;    ///< model row of each row of the reduced program
};

/// Builds the reduced program; its starting basis is the model's own (when it has one), read
/// on the columns and rows that stay.
void buildReduced(const ClpSimplex& model, const Elimination& elimination, ReducedProgram& reduced);

/// Puts the reduced program's solution back into the model: the values of the columns that
/// stay, those of the eliminated columns from their rows, the row duals (those of the eliminated
/// rows from the zero reduced cost of their free column), every reduced cost and row activity
/// recomputed from the model's own data, a basis (the eliminated columns basic), the objective
/// and the optimal status.
void restoreSolution(ClpSimplex& model, const Elimination& elimination, const ReducedProgram& reduced);

/// Crosses the interior point the model holds over to a basis of the same program: on the
/// reduced program when the model has eliminable columns (its values read on the columns that
/// stay, the basis put back as restoreSolution does), else on the model itself. True when the
/// model then holds the basis of an optimum to the solver's own tolerances: a start for the
/// model's next solve, once its changes are in, which checks its own answer.
bool crossOverToBasis(ClpSimplex& model);

/// solveChecked on the reduced program when the model has eliminable columns, with the answer
/// put back into the model and checked there again on the whole program. Whatever does not end
/// in a checked optimum of the whole program (an infeasible or unbounded verdict, a failed check
/// after the restore) is solved again on the whole program by solveChecked, from the restored
/// basis where there is one (a restored interior point is crossed over); a stop request stops.
SolveOutcome solveReducedChecked(ClpSimplex& model, const SolveOptions& options);

} // namespace mpl::detail
