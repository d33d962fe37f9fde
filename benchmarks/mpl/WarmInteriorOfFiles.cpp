// Two consecutive pass programs from MPS files (CV_SOLVER_MPS makes a solve write one per pass;
// WARM_INTERIOR_FIRST and WARM_INTERIOR_SECOND name them, the second the first with columns
// appended), each reduced as the checked solve reduces it (chooseElimination), replayed by the
// interior point of WarmInterior.h: the first solved keeping its iterate at a relative gap of
// WARM_INTERIOR_KEEP (1e-3 unless given), the second solved cold and warm from that iterate, and
// by CLP's barrier for comparison. Prints a line per solve (iterations, wall and processor
// seconds, objective, and whether the point passes the check on the reduced program). Not run
// with the other benchmarks: it needs the files.
//   WARM_INTERIOR_FIRST=a.9.mps WARM_INTERIOR_SECOND=a.10.mps WarmInteriorOfFiles
// WARM_INTERIOR_CLP=0 leaves out CLP's barrier and WARM_INTERIOR_COLD=0 the cold run of ours;
// WARM_INTERIOR_TOLERANCE sets the relative tolerances of ours (1e-8, as CLP's barrier is run
// with); WARM_INTERIOR_CORRECTORS the centrality correctors (none unless given); the second
// program starts warm from the first's iterate kept at WARM_INTERIOR_KEEP.
// WARM_INTERIOR_PASSES="a.5.mps a.6.mps a.7.mps" instead solves those passes one after the other
// through the checked solve, each starting from the iterates the one before kept.

#include "TaskMps.h"
#include "mpl/clp/Barrier.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/ReducedSolve.h"
#include "mpl/clp/SupernodalLdl.h"
#include "mpl/clp/WarmInterior.h"

#include <benchmark/benchmark.h>

#include <CoinMpsIO.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace mpl::detail;

// An unset variable and an empty one both give the fallback. Text that atof cannot read as a
// number gives 0, which the switches compared with 0.0 below take as off.
double envDouble(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

// Seconds. The processor time is that of the whole process, all threads together, so a solve on
// several cores can show more cpu than wall.
struct Timed {
    double wall = 0.0;
    double cpu = 0.0;
};

// Runs the step once and lets its results out through the lambda's captures. The processor clock
// is read outside the wall clock on both sides.
Timed timed(const std::function<void()>& step) {
    timespec c0{}, c1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    const auto start = std::chrono::steady_clock::now();
    step();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    // The nanosecond difference may be negative and still add up: from 5 s 900000000 ns to 7 s
    // 100000000 ns gives 2 - 0.8 = 1.2 s.
    return {wall, (c1.tv_sec - c0.tv_sec) + 1e-9 * (c1.tv_nsec - c0.tv_nsec)};
}

// A null name, as getenv gives for an unset variable, counts as unreadable, so callers can pass
// the result of getenv straight in. On false the model has not been loaded.
bool readProgram(const char* file, ClpSimplex& model) {
    CoinMpsIO reader;
    reader.messageHandler()->setLogLevel(0);
    if (!file || !taskmps::readFreeMps(reader, file))
        return false;
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(*reader.getMatrixByCol(), reader.getColLower(), reader.getColUpper(),
                      reader.getObjCoefficients(), reader.getRowLower(), reader.getRowUpper());
    // loadProblem takes no constant term of the objective, so it is handed over separately;
    // without it the printed objectives would be off by that constant.
    model.setObjectiveOffset(reader.objectiveOffset());
    // Has to follow loadProblem, because the factorization frequency is worked out from the row
    // count: 5000 rows give 5000 / 50 + 100 = 200, an empty model just 100.
    taskmps::passSettings(model);
    return true;
}

/// Whether `later` is `earlier` with columns appended: the same rows and row bounds, and the
/// earlier columns unchanged (bounds, cost, entries).
std::string appendedOnly(const ClpSimplex& earlier, const ClpSimplex& later) {
    // The result is the first difference found, put in words, and an empty string when there is
    // none. Numbers are compared exactly, without a tolerance.
    if (earlier.getNumRows() != later.getNumRows())
        return "the rows differ in number";
    for (int i = 0; i < earlier.getNumRows(); ++i)
        if (earlier.getRowLower()[i] != later.getRowLower()[i] ||
            earlier.getRowUpper()[i] != later.getRowUpper()[i])
            return "row " + std::to_string(i) + "'s bounds differ";
    // Also keeps the column loop in range, since it indexes the later program by the earlier one's
    // column numbers.
    if (later.getNumCols() < earlier.getNumCols())
        return "the later program has fewer columns";
    const Columns a(earlier), b(later);
    for (int j = 0; j < earlier.getNumCols(); ++j) {
        // The entry counts are compared along with bounds and cost, so the entry loop below can
        // step through both columns with one k and not run past the later one.
        if (earlier.getColLower()[j] != later.getColLower()[j] ||
            earlier.getColUpper()[j] != later.getColUpper()[j] ||
            earlier.getObjCoefficients()[j] != later.getObjCoefficients()[j] ||
            a.end(j) - a.begin(j) != b.end(j) - b.begin(j))
            return "column " + std::to_string(j) + " differs";
        // Entries are matched by position, so the same entries stored in another order count as a
        // difference.
        for (CoinBigIndex k = 0; k < a.end(j) - a.begin(j); ++k)
            if (a.index[a.begin(j) + k] != b.index[b.begin(j) + k] ||
                a.value[a.begin(j) + k] != b.value[b.begin(j) + k])
                return "column " + std::to_string(j) + "'s entries differ";
    }
    return {};
}

/// What the reduced program holds: column and row kinds.
void describe(const char* what, const ClpSimplex& r) {
    // Each column falls into exactly one of the five kinds, so the counts add up to the number of
    // columns. Fixed is tested before both because a fixed column has two finite bounds as well:
    // [3, 3] is fixed, [0, 3] is both.
    int free = 0, lowerOnly = 0, upperOnly = 0, both = 0, fixed = 0;
    for (int j = 0; j < r.getNumCols(); ++j) {
        const bool lo = finiteBound(r.getColLower()[j]);
        const bool up = finiteBound(r.getColUpper()[j]);
        if (lo && up && r.getColLower()[j] == r.getColUpper()[j])
            ++fixed;
        else if (lo && up)
            ++both;
        else if (lo)
            ++lowerOnly;
        else if (up)
            ++upperOnly;
        else
            ++free;
    }
    // Rows are sorted in the same way, equality before ranged; here a single finite side counts as
    // one-sided whichever side it is.
    int equality = 0, ranged = 0, oneSided = 0, freeRows = 0;
    for (int i = 0; i < r.getNumRows(); ++i) {
        const bool lo = finiteBound(r.getRowLower()[i]);
        const bool up = finiteBound(r.getRowUpper()[i]);
        if (lo && up && r.getRowLower()[i] == r.getRowUpper()[i])
            ++equality;
        else if (lo && up)
            ++ranged;
        else if (lo || up)
            ++oneSided;
        else
            ++freeRows;
    }
    // The entry count is cast because CoinBigIndex may be wider than int, depending on how CLP was
    // built, and %d expects an int.
    std::printf(
        "%s: %d rows (%d equalities, %d ranged, %d one-sided, %d free), %d columns (%d bounded below, "
        "%d above, %d both, %d fixed, %d free), %d entries\n",
        what, r.getNumRows(), equality, ranged, oneSided, freeRows, r.getNumCols(), lowerOnly, upperOnly,
        both, fixed, free, static_cast<int>(r.getNumElements()));
}

const char* endName(InteriorEnd end) {
    switch (end) {
    case InteriorEnd::Optimal:
        return "optimal";
    case InteriorEnd::Unfinished:
        return "unfinished";
    case InteriorEnd::Failed:
        return "failed";
    }
    // Reached only by a value outside the enumerators above; the switch has no default.
    return "?";
}

// The check reads the solution held in r, so r must be the very model the solve ran on, not the
// reduced program it was copied from. The time was taken beforehand and leaves the check out.
void line(const char* what, int iterations, const Timed& t, double objective, const ClpSimplex& r,
          const char* end) {
    const SolutionCheck check = checkSolution(r);
    std::printf("%-28s %4d iterations %8.2f s wall %8.2f s cpu  objective %.12g  %s; check %s%s\n", what,
                iterations, t.wall, t.cpu, objective, end,
                check.ok ? "passes" : "fails: ", check.reason.c_str());
}

/// Successive pass programs (WARM_INTERIOR_PASSES, file names apart by spaces) solved through the
/// checked solve as the task solves them, with one KeptInterior: a line per pass.
void passChain(const std::string& files) {
    // Lives outside the loop because options points to it: what one pass leaves here is what the
    // next can start from.
    KeptInterior kept;
    SolveOptions options;
    std::size_t from = 0;
    for (int pass = 1; from < files.size(); ++pass) {
        // The last name has no space after it, so npos is cut to the length. For "a.mps b.mps" the
        // first round takes 0 to 5 and moves on to 6; the second takes 6 to 11, and 12 ends the
        // loop.
        const std::size_t to = std::min(files.find(' ', from), files.size());
        const std::string file = files.substr(from, to - from);
        from = to + 1;
        if (file.empty())
            continue;
        ClpSimplex whole;
        if (!readProgram(file.c_str(), whole)) {
            std::printf("%s: not readable\n", file.c_str());
            return;
        }
        // The options come from the row count of pass 1 and serve the whole chain; choosing them
        // anew for a later pass would drop the reduction settled below and the pointer to kept.
        if (pass == 1) {
            options = chooseOptions(Choice::Interior, false, false, false, true, whole.getNumRows());
            options.keptInterior = &kept;
        }
        // kept outlasts the pass, so without this reset a pass that left our interior point out
        // would still be printed as having run it.
        kept.ran = false;
        SolveOutcome out;
        const Timed t = timed([&] { out = solveReducedChecked(whole, options); });
        // The reduction the solve settled on is held for the passes that follow, so that they are
        // all reduced alike and the kept iterate refers to the same kind of reduced program.
        if (options.reduction == SolveOptions::Reduction::Choose)
            options.reduction = out.reduction();
        std::printf("%s: %s%s, ours %s %d iterations (%s), %.2f s wall %.2f s cpu, objective %.12g\n",
                    file.c_str(), out.verified ? "verified" : "NOT verified", out.recovered ? " (recovered)" : "",
                    kept.ran ? "ran" : "did not run", kept.iterations,
                    !kept.warm ? "cold" : kept.fromLoose ? "from the loose iterate" : "warm", t.wall, t.cpu,
                    out.check.primalObjective);
    }
}

void WarmInteriorOfFiles(benchmark::State& state) {
    // Line buffering is asked for so that finished lines show while a long solve is still running,
    // even when the output goes to a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Takes precedence over the pair of files, which are then not read. The figures of this mode
    // are in the printed lines; no iteration time or counter is set.
    if (const char* files = std::getenv("WARM_INTERIOR_PASSES")) {
        for (auto _ : state)
            passChain(files);
        return;
    }
    ClpSimplex first, second;
    if (!readProgram(std::getenv("WARM_INTERIOR_FIRST"), first) ||
        !readProgram(std::getenv("WARM_INTERIOR_SECOND"), second)) {
        state.SkipWithError("WARM_INTERIOR_FIRST and WARM_INTERIOR_SECOND name no readable files");
        return;
    }
    // A difference is reported but does not stop the run. The index maps below go by column and
    // row number alone, so the warm figures mean what they should only when the answer is yes.
    const std::string appended = appendedOnly(first, second);
    std::printf("whole programs: %d and %d rows; %d and %d columns; the second is the first with columns "
                "appended: %s\n",
                first.getNumRows(), second.getNumRows(), first.getNumCols(), second.getNumCols(),
                appended.empty() ? "yes" : appended.c_str());
    const SolveOptions options =
        chooseOptions(Choice::Interior, false, false, false, true, first.getNumRows());
    // The first program picks its elimination freely and the second is then told to use the same
    // kind. If each chose for itself, the two reduced programs could differ in form and the
    // first's iterate would fit the second poorly.
    ChosenElimination e1 = chooseElimination(first, true, SolveOptions::Reduction::Choose, &options);
    const bool chained = e1.elimination.chained;
    ChosenElimination e2 = chooseElimination(
        second, true, chained ? SolveOptions::Reduction::Chained : SolveOptions::Reduction::Plain, &options);
    // Must come before the reduced models are used: the comparison needs a reduced program on both
    // sides.
    if (!e1.elimination.leavesOut() || !e2.elimination.leavesOut()) {
        state.SkipWithError("a program leaves nothing out");
        return;
    }
    std::printf("elimination: %s\n", chained ? "chained" : "plain");
    // References into e1 and e2, which therefore have to stay alive until the end of the function.
    ClpSimplex& r1 = e1.reduced->model;
    ClpSimplex& r2 = e2.reduced->model;
    describe("first reduced", r1);
    describe("second reduced", r2);
    // The second reduced program's columns and rows by the first's.
    std::vector<int> firstColumnOfWhole(first.getNumCols(), -1), firstRowOfWhole(first.getNumRows(), -1);
    // Turns the map from reduced to whole round. With reduced columns {0, 2, 5}, whole column 5
    // gets 2, while columns 1, 3 and 4 stay -1 because the elimination left them out.
    for (std::size_t k = 0; k < e1.reduced->column.size(); ++k)
        firstColumnOfWhole[e1.reduced->column[k]] = static_cast<int>(k);
    for (std::size_t k = 0; k < e1.reduced->row.size(); ++k)
        firstRowOfWhole[e1.reduced->row[k]] = static_cast<int>(k);
    // Goes from the second reduced program through the whole numbering to the first reduced one,
    // with -1 for no counterpart. If the first has 6 columns reduced to {0, 2, 5} and the second
    // is reduced to {0, 1, 5, 7}, the result is {0, -1, 2, -1}: two shared, two new.
    std::vector<int> earlierColumn(r2.getNumCols(), -1), earlierRow(r2.getNumRows(), -1);
    int shared = 0;
    for (int k = 0; k < r2.getNumCols(); ++k) {
        const int j = e2.reduced->column[k];
        // Appended columns have numbers beyond the first program's, so the range is tested before
        // the lookup.
        earlierColumn[k] = j < first.getNumCols() ? firstColumnOfWhole[j] : -1;
        shared += earlierColumn[k] >= 0;
    }
    for (int k = 0; k < r2.getNumRows(); ++k)
        earlierRow[k] = e2.reduced->row[k] < first.getNumRows() ? firstRowOfWhole[e2.reduced->row[k]] : -1;
    // New here includes columns that the first whole program had but its elimination left out, not
    // just the appended ones.
    std::printf("second reduced: %d of its columns in the first, %d new\n", shared, r2.getNumCols() - shared);

    InteriorSettings settings;
    const double tolerance = envDouble("WARM_INTERIOR_TOLERANCE", 1e-8);
    settings.primalTolerance = settings.dualTolerance = settings.gapTolerance = tolerance;
    settings.keepGap = envDouble("WARM_INTERIOR_KEEP", 1e-3);
    // This and the other settings that pass their own current value as the fallback keep the
    // solver's default unless the variable is given.
    settings.startFloor = envDouble("WARM_INTERIOR_FLOOR", settings.startFloor);
    settings.primalRegularisation = envDouble("WARM_INTERIOR_PRIMAL_REG", settings.primalRegularisation);
    settings.dualRegularisation = envDouble("WARM_INTERIOR_DUAL_REG", settings.dualRegularisation);
    settings.freeRegularisation = envDouble("WARM_INTERIOR_FREE_REG", settings.freeRegularisation);
    // The value is read as a double and cut to an integer, so 2.9 gives 2.
    settings.centralityCorrectors =
        static_cast<int>(envDouble("WARM_INTERIOR_CORRECTORS", settings.centralityCorrectors));
    settings.maximumIterations = static_cast<int>(envDouble("WARM_INTERIOR_ITERATIONS", 200));
    if (envDouble("WARM_INTERIOR_TRACE", 0.0) != 0.0)
        settings.watch = [](const InteriorIteration& i) {
            std::printf("  %3d  primal %.2e dual %.2e gap %.2e mu %.2e steps %.3f %.3f dropped %d\n",
                        i.iteration, i.primalInfeasibility, i.dualInfeasibility, i.gap, i.mu, i.primalStep,
                        i.dualStep, i.dropped);
        };
    for (auto _ : state) {
        // One team serves all our interior solves of the iteration. It is built outside the timed
        // steps, so starting it is charged to none of them.
        SupernodalLdl::Team team(coresAvailable());
        InteriorOutcome o1;
        // Each solve works on its own copy, so r1 and r2 stay as reduced and no run begins from
        // the solution of another.
        ClpSimplex a(r1);
        // The empty start makes this a cold solve. Besides the solution it yields o1.kept, the
        // iterate the warm solve below starts from.
        const Timed t1 = timed([&] { o1 = solveInterior(a, settings, {}, team); });
        line("first, ours (iterate kept)", o1.iterations, t1, o1.primalObjective, a, endName(o1.end));
        std::printf("  kept at iteration %d, mu %.3g\n", o1.keptAt, o1.kept.mu);
        // Compares the first program alone and skips everything about the second, including the
        // iteration time and the counters.
        if (envDouble("WARM_INTERIOR_FIRST_ONLY", 0.0) != 0.0) {
            ClpSimplex c(r1);
            BarrierEnd end{};
            const Timed t = timed([&] { end = runBarrier(c, 0); });
            line("first, CLP's barrier", c.numberIterations(), t, c.objectiveValue(), c,
                 end == BarrierEnd::Converged ? "converged" : "not converged");
            continue;
        }

        // Declared outside the condition because the counter below reads it; with the cold run
        // left out, cold_iterations shows the count of a default-constructed outcome.
        InteriorOutcome cold;
        if (envDouble("WARM_INTERIOR_COLD", 1.0) != 0.0) {
            ClpSimplex b(r2);
            const Timed t2 = timed([&] { cold = solveInterior(b, settings, {}, team); });
            line("second, ours cold", cold.iterations, t2, cold.primalObjective, b, endName(cold.end));
        }

        InteriorOutcome warm;
        ClpSimplex w(r2);
        PrimalDualPoint start;
        // Carrying the iterate over to the second program is timed together with the solve, so the
        // warm figure bears the full cost of starting warm.
        const Timed t3 = timed([&] {
            start = warmPoint(w, o1.kept, earlierColumn, earlierRow);
            warm = solveInterior(w, settings, start, team);
        });
        line("second, ours warm", warm.iterations, t3, warm.primalObjective, w, endName(warm.end));
        // The time the benchmark reports is that of the warm solve alone; the other solves appear
        // only in the printed lines.
        state.SetIterationTime(t3.wall);
        state.counters["cold_iterations"] = cold.iterations;
        state.counters["warm_iterations"] = warm.iterations;

        if (envDouble("WARM_INTERIOR_CHECKED", 0.0) != 0.0) {
            // The two passes through the checked solve, as the task runs them: the first keeps
            // its iterate, the second starts from it.
            KeptInterior kept;
            // A copy, so that options itself never points to kept; the run by CLP's barrier below
            // relies on that.
            SolveOptions passOptions = options;
            passOptions.keptInterior = &kept;
            ClpSimplex whole1(first), whole2(second);
            SolveOutcome out1, out2;
            const Timed c1 = timed([&] { out1 = solveReducedChecked(whole1, passOptions); });
            // Both solves write to the same kept, so the first's iterations have to be printed
            // before the second solve starts.
            std::printf("checked first:  %s%s, %d iterations (%s) in %.2f s wall %.2f s cpu, objective %.12g\n",
                        out1.verified ? "verified" : "NOT verified", out1.basic ? ", a basis" : "",
                        kept.iterations, kept.warm ? "warm" : "cold", c1.wall, c1.cpu, out1.check.primalObjective);
            // Makes the second pass reduce as the first did, as passChain does between its passes.
            passOptions.reduction = out1.reduction();
            const Timed c2 = timed([&] { out2 = solveReducedChecked(whole2, passOptions); });
            std::printf("checked second: %s%s, %d iterations (%s) in %.2f s wall %.2f s cpu, objective %.12g\n",
                        out2.verified ? "verified" : "NOT verified", out2.basic ? ", a basis" : "",
                        kept.iterations, kept.warm ? "warm" : "cold", c2.wall, c2.cpu, out2.check.primalObjective);
            // Taken from options rather than passOptions, so it carries no kept interior, but the
            // same reduction, which keeps the comparison on equal terms.
            SolveOptions clpOptions = options;
            clpOptions.reduction = out1.reduction();
            ClpSimplex whole3(second);
            SolveOutcome out3;
            const Timed c3 = timed([&] { out3 = solveReducedChecked(whole3, clpOptions); });
            std::printf("checked second by CLP's barrier: %s%s in %.2f s wall %.2f s cpu, objective %.12g\n",
                        out3.verified ? "verified" : "NOT verified", out3.basic ? ", a basis" : "", c3.wall,
                        c3.cpu, out3.check.primalObjective);
            // The checked runs already include CLP's barrier, so the comparison on the bare
            // reduced program is skipped.
            continue;
        }
        if (envDouble("WARM_INTERIOR_CLP", 1.0) != 0.0) {
            ClpSimplex c(r2);
            BarrierEnd end{};
            const Timed t4 = timed([&] { end = runBarrier(c, 0); });
            line("second, CLP's barrier", c.numberIterations(), t4, c.objectiveValue(), c,
                 end == BarrierEnd::Converged ? "converged" : "not converged");
        }
    }
}

// A single iteration, since the library would otherwise repeat these long solves to fill its
// minimum time and print their lines again each time. Manual time makes it take the value given to
// SetIterationTime.
BENCHMARK(WarmInteriorOfFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
