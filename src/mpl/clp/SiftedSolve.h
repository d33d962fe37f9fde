#pragma once

// Internal to the solver back ends: includes CLP headers.

#include "mpl/clp/CheckedSolve.h"

#include <vector>

namespace mpl::detail {

/// A program with far more columns than rows is solved from scratch by sifting: a working
/// program holds every row but only some of the columns; after each of its optima the columns
/// left out are priced with its duals and the most attractive are taken in, until none is. The
/// simplex then works on a few thousand columns at a time instead of hundreds of thousands (a
/// layout holding every candidate slip-line has a hundred or more columns per row), and pricing
/// the rest is one pass over the matrix.
///
/// It also spares the barrier the first LP of a frictional, heavy layout without a filter pass
/// (13 columns per row), on which it failed to converge in 1,000 iterations and took ten times
/// as long as sifting. A program qualifies when it has at least `minimumRatio` columns per row
/// (a layout after a filter pass has about 4, whose barrier converges in 20 steps), starts cold, and
/// every column is free or has a lower bound of 0 (a column left out then stands at 0). Rows whose
/// bounds exclude 0 get an artificial column each in the working program; a first phase drives
/// them to 0 on their own cost, pricing on its duals, before the program's own costs come in.
///
/// The first program of a problem (SolveOptions::firstSolve) that holds a "no mechanism" column
/// (SolveOptions::noMechanismColumn) and whose bounded columns nearly all cost nothing (a
/// cohesionless layout's plastic multipliers: its only costs are the work of its weight) qualifies
/// from `costlessRatio` columns per row. The barrier finds no central path to follow on such a
/// program, and the first pass of a strength search on sand, which rests on the "no mechanism" column, went
/// by a barrier that ended short and a dual simplex from scratch after it: the gravity wall in sand at 239
/// nodes (1,262 reduced rows, 11,840 columns) took 19 s where sifting took 0.8 s, a slope of sand at 1,006
/// nodes (2,948 rows, 27,480 columns) 45 s against 7 s.
struct Sifting {
    static constexpr int minimumRatio = 10;
    static constexpr int costlessRatio = 5;
    /// The share of the bounded columns without cost from which a program counts as costless.
    static constexpr double costlessShare = 0.95;
    static constexpr int minimumColumns = 5000;
    /// Columns taken in after an optimum: at most this many per row of the program.
    static constexpr int intakePerRow = 2;
    /// Working optima before giving up on sifting and solving the whole program.
    static constexpr int maximumRounds = 500;
};

bool worthSifting(const ClpSimplex& model, const SolveOptions& options);

/// The primal simplex from the last basis on a program with many columns per row goes by sifting
/// from that basis. After a step of a factor on strength the warm primal simplex on the whole of
/// such a program (the 2:1 slope at 2,000 nodes: 7,259 rows, 60,248 columns) stalled on degenerate
/// steps for 26,000 to 57,000 iterations and 40 to 90 s; sifting from the basis it reached after as
/// many iterations as the program has rows (10 s) took 2,400 iterations and 2 s. Those first
/// iterations on every column cost the most where the program is widest: on the weightless footing
/// at 1,100 nodes (4,084 reduced rows, 17,000 to 19,000 columns) passes 4 and 5 took 4,084 of them
/// at about 0.7 ms each (2.7 to 2.9 s) before sifting finished in 0.5 to 0.8 s, where sifting from
/// the basis at once took 0.3 s a pass and the whole LP 6.0 to 6.3 s instead of 10.3 to 10.6 s.
/// An iteration on the working program (a few thousand columns) costs less than half of one on
/// every column, and the columns that price out under its optimum come in by the thousand. A pass
/// that the primal simplex would end in a few steps costs a few milliseconds more so (the late passes
/// of the 2:1 slope benchmark of one to five steps: 10 to 14 ms instead of 5 to 6), which the long
/// passes repay. The Medium footing (1,312 rows) solved in 6 passes instead of 7 to the
/// same factor, its LP in 0.69 to 0.75 s instead of 0.87 to 0.89 s (medians of five, in two runs
/// side by side). Below a thousand rows the passes measured ended within their rows (a Coarse
/// footing's 650: 6 to 222 steps) and keep the whole program.
struct WarmSifting {
    static constexpr int minimumRows = 1000;
    static constexpr int minimumColumnsPerRow = 4;
};

/// Whether a solve qualifies: the primal algorithm from a basis some solve left (not all slack),
/// at least minimumRows rows and minimumColumnsPerRow columns per row.
bool worthWarmSifting(const ClpSimplex& model, const SolveOptions& options);

/// Sifting from the model's basis: a working program of that basis's columns (and every column
/// that is free, away from 0 or not bounded below by 0), with the model's statuses, takes in the
/// columns that price out under each of its optima beyond the model's dual tolerance. A working
/// program that its columns leave infeasible after rows were appended (SolveOptions::rowsAppended)
/// takes in those that price out on the duals it ended
/// with and the columns' costs left out: on the seventh pass of a weightless half footing at 499
/// nodes (23 rows appended, 1,335 reduced rows) the primal simplex on every column from the
/// model's basis took 6,843 iterations and 2 s where its neighbours took 0.03 to 0.1 s, and
/// sifting on took 0.16 s to the same optimum. Its optimum,
/// put back on the whole program with its basis, is where the primal simplex on every column goes
/// on from (no step when nothing prices out); a working program without an optimum, or sifting
/// that does not settle, leaves it to go on from the model's own basis. Answers CLP's status of the
/// model, as a run of the primal simplex would.
ClpStatus primalFromBasis(ClpSimplex& model, const SolveOptions& options);

/// Solves a qualifying program by sifting and hands the working program's optimum, put back on
/// the whole program with its basis, to solveChecked: the primal algorithm confirms it on every
/// column (no step when no column prices out) and the independent check judges the result. An
/// infeasible, unbounded or failed working program, or sifting that does not settle, leaves the
/// whole program to solveChecked as asked; a stop request stops.
SolveOutcome solveSifted(ClpSimplex& model, const SolveOptions& options);

/// The columns left out that price out under the duals y of a program of the given sense (1
/// minimises, -1 maximises; the first phase always minimises), most attractive first, at most
/// limit of them. cost holds each column's cost (none in the first phase); member marks the
/// columns in the working program. A column at its lower bound 0 prices out with a reduced cost
/// below -tolerance relative to its terms.
std::vector<int> priceOut(const ClpSimplex& model, const double* cost, double sense, const double* y,
                          const std::vector<char>& member, int limit, double tolerance = 1e-9);

} // namespace mpl::detail
