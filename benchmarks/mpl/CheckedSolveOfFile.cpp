// One program from an MPS file (CHECKED_SOLVE_FILE; CV_SOLVER_MPS makes a solve write one per
// pass) solved as the task solves a pass: by the interior point on the reduced program, its point
// checked, mended and, failing that, crossed over. Prints what the check finds at each step (the
// worst rows and columns with their terms) and how long each step took, then times the whole
// checked solve. Not run with the other benchmarks: it needs the file.
//   CHECKED_SOLVE_FILE=pass.mps CheckedSolveOfFile --benchmark_filter=CheckedSolveOfFile
// CHECKED_SOLVE_CHAINED=1 takes the steps on the chained elimination, and a point that passes on
// the reduced program but not put back is mended there exactly (restoreMended) and put back
// again; CHECKED_SOLVE_STEPS=0 leaves out the steps; CHECKED_SOLVE_WHOLE=0 leaves out the whole solve;
// CHECKED_SOLVE_STALL_WATCH=1 watches the barrier for a stall as on a layout that may hold no
// mechanism; CHECKED_SOLVE_NO_MECHANISM=1 solves it as a program with a "no mechanism" column
// (the first of a strength search's); CHECKED_SOLVE_LOG is CLP's log level in the whole solve (0 unless
// given); CHECKED_SOLVE_CHOICE is the optimiser (0 dual, 1 primal, 2 interior, 3 automatic; 2 unless given),
// CHECKED_SOLVE_PRESOLVE=0 solves the whole program without leaving out columns;
// CHECKED_SOLVE_PRIMAL_TOLERANCE and CHECKED_SOLVE_DUAL_TOLERANCE set the barrier's tolerances in
// the steps (1e-8 each, as the task sets them; the barrier run again after a failed check has
// 1e-9); CHECKED_SOLVE_BARRIER_ITERATIONS and CHECKED_SOLVE_BARRIER_STALL give the first barrier of
// the steps an iteration limit and a stall window (runBarrier; none unless given), to see how far a
// cut-short run gets: on the first program of a nailed cut at 1,000 nodes, which converges in 77
// iterations, windows of 10, 20 and 30 iterations all stopped it short. Each report splits the gap
// between the objectives into the columns' part (each column's price times its distance from the
// bound it prices) and the rows' part (each row's dual times its activity's distance from the bound
// it prices): a point whose rows are a little out can hide a large complementarity behind an
// opposite row part.

#include "mpl/clp/Barrier.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/Polish.h"
#include "mpl/clp/ReducedSolve.h"
#include "TaskMps.h"

#include <benchmark/benchmark.h>

#include <CoinMpsIO.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace mpl::detail;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

double seconds(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Offender {
    double relative;
    double absolute;
    int index;
};

void printColumn(const ClpSimplex& m, int j, const std::vector<double>& y) {
    const Columns a(m);
    const double* x = m.getColSolution();
    std::printf("    x%d = %.6g in [%.3g, %.3g], c = %.6g:", j, x[j], m.getColLower()[j], m.getColUpper()[j],
                m.getObjCoefficients()[j]);
    for (CoinBigIndex k = a.begin(j); k < a.end(j) && k < a.begin(j) + 8; ++k) {
        const int i = a.index[k];
        std::printf(" r%d %.4g (y %.4g, [%.3g, %.3g])", i, a.value[k], y[i], m.getRowLower()[i],
                    m.getRowUpper()[i]);
    }
    std::printf("%s\n", a.end(j) - a.begin(j) > 8 ? " ..." : "");
}

/// A row's terms: each column's coefficient, value, bounds, reduced cost and entries.
void printRow(const ClpSimplex& m, int row) {
    CoinPackedMatrix byRow;
    byRow.reverseOrderedCopyOf(*m.matrix());
    const CoinBigIndex start = byRow.getVectorStarts()[row];
    const int length = byRow.getVectorLengths()[row];
    const double* x = m.getColSolution();
    const double* d = m.getReducedCost();
    for (int t = 0; t < length && t < 16; ++t) {
        const int j = byRow.getIndices()[start + t];
        std::printf("      x%d: a %.4g, x %.4g in [%.3g, %.3g], d %.3g, %d entries\n", j,
                    byRow.getElements()[start + t], x[j], m.getColLower()[j], m.getColUpper()[j], d[j],
                    m.matrix()->getVectorLengths()[j]);
    }
    if (length > 16)
        std::printf("      ... %d terms\n", length);
}

/// What the check finds, with the worst rows and columns by their violation relative to the
/// check's own scale, and counts of those beyond the check's tolerances.
void report(const char* what, const ClpSimplex& m) {
    const SolutionCheck check = checkSolution(m);
    std::printf("%s: %s%s; primal %.12g dual %.12g; rows %.3g cols %.3g; row duals %.3g col duals %.3g\n",
                what, check.ok ? "passes" : "FAILS: ", check.reason.c_str(), check.primalObjective,
                check.dualObjective, check.rowViolation, check.columnViolation, check.rowDualViolation,
                check.columnDualViolation);
    {
        // The gap split: complementarity of the columns (price times distance from the bound it
        // prices) and of the rows, which sum to primal minus dual objective.
        const Columns a(m);
        const double* x = m.getColSolution();
        const double* y = m.getRowPrice();
        const double sense = m.optimizationDirection();
        std::vector<double> act(m.getNumRows(), 0.0);
        double columns = 0.0, rows = 0.0;
        double byDistance[4] = {0.0, 0.0, 0.0, 0.0};
        for (int j = 0; j < m.getNumCols(); ++j) {
            double dj = m.getObjCoefficients()[j];
            for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
                dj -= a.value[k] * y[a.index[k]];
                act[a.index[k]] += a.value[k] * x[j];
            }
            const double p = sense * dj;
            double part = 0.0;
            if (p > 0 && finiteBound(m.getColLower()[j]))
                part = p * (x[j] - m.getColLower()[j]);
            else if (p < 0 && finiteBound(m.getColUpper()[j]))
                part = p * (x[j] - m.getColUpper()[j]);
            columns += part;
            const double distance = std::fabs(part / p);
            const int bin = distance < 1e-9 ? 0 : distance < 1e-8 ? 1 : distance < 1e-6 ? 2 : 3;
            byDistance[bin] += part;
        }
        for (int i = 0; i < m.getNumRows(); ++i) {
            const double p = sense * y[i];
            if (p > 0 && finiteBound(m.getRowLower()[i]))
                rows += p * (act[i] - m.getRowLower()[i]);
            else if (p < 0 && finiteBound(m.getRowUpper()[i]))
                rows += p * (act[i] - m.getRowUpper()[i]);
        }
        std::printf("  gap split: columns %.3g (those within 1e-9 of their bound %.3g, 1e-8 %.3g, 1e-6 %.3g, "
                    "further %.3g), rows %.3g\n",
                    columns, byDistance[0], byDistance[1], byDistance[2], byDistance[3], rows);
    }
    if (check.ok)
        return;
    const int nRows = m.getNumRows();
    const int nCols = m.getNumCols();
    const Columns a(m);
    const double* x = m.getColSolution();
    const double* c = m.getObjCoefficients();
    const double* cl = m.getColLower();
    const double* cu = m.getColUpper();
    const double* rl = m.getRowLower();
    const double* ru = m.getRowUpper();
    const double sense = m.optimizationDirection();
    std::vector<double> y(m.getRowPrice(), m.getRowPrice() + nRows);
    std::vector<double> activity(nRows, 0.0), scale(nRows, 0.0);
    std::vector<Offender> columns, rows, rowDuals;
    int atBound = 0;
    for (int j = 0; j < nCols; ++j) {
        double reduced = c[j], yTerm = 0.0;
        for (CoinBigIndex k = a.begin(j); k < a.end(j); ++k) {
            activity[a.index[k]] += a.value[k] * x[j];
            scale[a.index[k]] = std::max(scale[a.index[k]], std::fabs(a.value[k] * x[j]));
            reduced -= a.value[k] * y[a.index[k]];
            yTerm = std::max(yTerm, std::fabs(a.value[k] * y[a.index[k]]));
        }
        const double price = sense * reduced;
        const double wrong = (price > 0 && !finiteBound(cl[j]))   ? price
                             : (price < 0 && !finiteBound(cu[j])) ? -price
                                                                  : 0.0;
        if (wrong > 0)
            columns.push_back({wrong / (checkDualTolerance * (1 + std::fabs(c[j]) + yTerm)), wrong, j});
        if (finiteBound(cl[j]) && x[j] - cl[j] < 1e-9)
            ++atBound;
    }
    double yScale = 0.0;
    for (double v : y)
        yScale = std::max(yScale, std::fabs(v));
    for (int i = 0; i < nRows; ++i) {
        const double out = std::max(finiteBound(rl[i]) ? rl[i] - activity[i] : 0.0,
                                    finiteBound(ru[i]) ? activity[i] - ru[i] : 0.0);
        if (out > 0)
            rows.push_back(
                {out / (1e-9 * (1 + scale[i] +
                                std::fabs(out > 0 && finiteBound(rl[i]) && rl[i] - activity[i] > 0 ? rl[i]
                                                                                                   : ru[i]))),
                 out, i});
        const double p = sense * y[i];
        const double wrong = (p > 0 && !finiteBound(rl[i])) ? p : (p < 0 && !finiteBound(ru[i])) ? -p : 0.0;
        if (wrong > 0)
            rowDuals.push_back({wrong / (checkDualTolerance * (1 + yScale)), wrong, i});
    }
    const auto worstFirst = [](const Offender& p, const Offender& q) { return p.relative > q.relative; };
    std::sort(columns.begin(), columns.end(), worstFirst);
    std::sort(rows.begin(), rows.end(), worstFirst);
    std::sort(rowDuals.begin(), rowDuals.end(), worstFirst);
    const auto beyond = [](const std::vector<Offender>& v) {
        return std::count_if(v.begin(), v.end(), [](const Offender& o) { return o.relative > 1.0; });
    };
    std::printf("  beyond tolerance: %ld columns priced wrongly, %ld rows outside, %ld row duals; "
                "%d columns within 1e-9 of a lower bound; |y| up to %.3g\n",
                beyond(columns), beyond(rows), beyond(rowDuals), atBound, yScale);
    for (std::size_t k = 0; k < std::min<std::size_t>(6, columns.size()) && columns[k].relative > 1.0; ++k) {
        std::printf("  column priced wrongly by %.3g (%.3g of the tolerance)\n", columns[k].absolute,
                    columns[k].relative);
        printColumn(m, columns[k].index, y);
    }
    for (std::size_t k = 0; k < std::min<std::size_t>(6, rows.size()) && rows[k].relative > 1.0; ++k) {
        const int i = rows[k].index;
        std::printf("  row r%d outside by %.3g (%.3g of the tolerance): activity %.12g in [%.6g, %.6g], "
                    "largest term %.3g\n",
                    i, rows[k].absolute, rows[k].relative, activity[i], rl[i], ru[i], scale[i]);
        if (k < 3)
            printRow(m, i);
    }
    for (std::size_t k = 0; k < std::min<std::size_t>(6, rowDuals.size()) && rowDuals[k].relative > 1.0; ++k)
        std::printf("  row r%d's dual %.3g prices an infinite bound [%.3g, %.3g]\n", rowDuals[k].index,
                    y[rowDuals[k].index], rl[rowDuals[k].index], ru[rowDuals[k].index]);
}

/// The steps of an interior-point pass one by one on the reduced program, as the checked solve
/// takes them, each reported.
void steps(const ClpSimplex& whole) {
    ClpSimplex model(whole);
    taskmps::passSettings(model);
    const Elimination e = findElimination(model, envInt("CHECKED_SOLVE_CHAINED", 0) != 0);
    ReducedProgram reduced;
    buildReduced(model, e, reduced);
    ClpSimplex& r = reduced.model;
    taskmps::passSettings(r);
    r.scaling(0);
    std::printf("whole %d rows %d columns; reduced %d rows %d columns (%d left out)\n", model.getNumRows(),
                model.getNumCols(), r.getNumRows(), r.getNumCols(), e.count);
    if (const char* t = std::getenv("CHECKED_SOLVE_PRIMAL_TOLERANCE"))
        r.setPrimalTolerance(std::atof(t));
    if (const char* t = std::getenv("CHECKED_SOLVE_DUAL_TOLERANCE"))
        r.setDualTolerance(std::atof(t));
    BarrierEnd end{};
    const double barrier = seconds([&] {
        end = runBarrier(r, envInt("CHECKED_SOLVE_BARRIER_ITERATIONS", 0), FillOrdering::Automatic, {}, 0.0,
                         envInt("CHECKED_SOLVE_BARRIER_STALL", 0));
    });
    std::printf("barrier: %s in %.1f s, %d iterations\n",
                end == BarrierEnd::Converged ? "converged" : "did not converge", barrier,
                r.numberIterations());
    report("barrier's point", r);
    const SolutionCheck first = checkSolution(r);
    std::vector<double> xs(r.getColSolution(), r.getColSolution() + r.getNumCols());
    std::vector<double> ys(r.getRowPrice(), r.getRowPrice() + r.getNumRows());
    std::vector<double> ds(r.getReducedCost(), r.getReducedCost() + r.getNumCols());
    std::vector<double> as(r.getRowActivity(), r.getRowActivity() + r.getNumRows());
    const auto restore = [&] {
        std::copy(xs.begin(), xs.end(), r.primalColumnSolution());
        std::copy(ys.begin(), ys.end(), r.dualRowSolution());
        std::copy(ds.begin(), ds.end(), r.dualColumnSolution());
        std::copy(as.begin(), as.end(), r.primalRowSolution());
    };
    if (!first.primalFeasible) {
        bool changed = false;
        std::printf("quick primal mend %.1f s\n", seconds([&] { changed = polishPrimal(r); }));
        report(changed ? "quick mend" : "quick mend (no change)", r);
        restore();
        std::printf("thorough primal mend %.1f s\n",
                    seconds([&] { changed = polishPrimal(r, PrimalMend::Thorough); }));
        report(changed ? "thorough mend" : "thorough mend (no change)", r);
    }
    bool dual = false;
    std::printf("dual mend %.1f s\n", seconds([&] { dual = polishDual(r); }));
    report(dual ? "dual mend" : "dual mend (not within the check)", r);
    // The exact mend from the barrier's point, first with the columns within 1e-9 of the bound
    // their prices point to put on it, then without.
    for (const double settle : {1e-9, 0.0}) {
        if (checkSolution(r).ok)
            break;
        restore();
        bool changed = false;
        std::printf("exact primal mend, columns within %g settled, %.1f s\n", settle,
                    seconds([&] { changed = projectPrimal(r, settle); }));
        report(changed ? "exact mend" : "exact mend (no change)", r);
        if (changed && !checkSolution(r).ok) {
            std::printf("dual mend %.1f s\n", seconds([&] { dual = polishDual(r); }));
            report(dual ? "exact mend, dual mend" : "exact mend, dual mend (not within the check)", r);
        }
    }
    if (checkSolution(r).ok) {
        restoreSolution(model, e, reduced);
        report("restored on the whole program", model);
        if (!checkSolution(model).ok) {
            SolveOutcome out;
            bool mended = false;
            std::printf("exact mend on the reduced program %.2f s\n",
                        seconds([&] { mended = restoreMended(model, e, reduced, out); }));
            report(mended ? "mended and restored on the whole program"
                          : "restored on the whole program (the mend did not pass)",
                   model);
        }
    }
}

void CheckedSolveOfFile(benchmark::State& state) {
    const char* file = std::getenv("CHECKED_SOLVE_FILE");
    if (!file) {
        state.SkipWithError("CHECKED_SOLVE_FILE names no file");
        return;
    }
    CoinMpsIO reader;
    reader.messageHandler()->setLogLevel(0);
    if (!taskmps::readFreeMps(reader, file)) {
        state.SkipWithError("the file could not be read");
        return;
    }
    ClpSimplex whole;
    whole.messageHandler()->setLogLevel(0);
    whole.loadProblem(*reader.getMatrixByCol(), reader.getColLower(), reader.getColUpper(),
                      reader.getObjCoefficients(), reader.getRowLower(), reader.getRowUpper());
    whole.setObjectiveOffset(reader.objectiveOffset());
    if (envInt("CHECKED_SOLVE_STEPS", 1))
        steps(whole);
    const bool solveAll = envInt("CHECKED_SOLVE_WHOLE", 1) != 0;
    for (auto _ : state) {
        if (!solveAll)
            continue;
        ClpSimplex model(whole);
        taskmps::passSettings(model);
        SolveOptions options = chooseOptions(static_cast<Choice>(envInt("CHECKED_SOLVE_CHOICE", 2)), false,
                                             false, false, true, model.getNumRows());
        options.firstSolve = true;
        options.noMechanismColumn = envInt("CHECKED_SOLVE_NO_MECHANISM", 0) != 0;
        if (envInt("CHECKED_SOLVE_STALL_WATCH", 0))
            options.barrierStallIterations = SolveOptions::stallIterations;
        model.messageHandler()->setLogLevel(envInt("CHECKED_SOLVE_LOG", 0));
        SolveOutcome out;
        const double wall = seconds([&] {
            out = envInt("CHECKED_SOLVE_PRESOLVE", 1) ? solveReducedChecked(model, options)
                                                      : solveChecked(model, options);
        });
        state.SetIterationTime(wall);
        std::printf("checked solve: status %d, %s, %s, %s%s in %.1f s\n", static_cast<int>(out.status),
                    out.verified ? "verified" : "NOT verified", out.basic ? "a basis" : "an interior point",
                    out.recovered ? "recovered" : "first answer",
                    out.barrierGaveUp ? ", the barrier gave up" : "", wall);
        report("checked solve's answer", model);
        state.counters["objective"] = out.check.primalObjective;
        state.counters["verified"] = out.verified;
    }
}

BENCHMARK(CheckedSolveOfFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
