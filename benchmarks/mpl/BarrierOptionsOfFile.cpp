// The barrier of pass programs (MPS files, as CV_SOLVER_MPS writes them) under several options,
// side by side: each file is reduced as the task reduces it (ReducedSolve.h), and each option
// runs the barrier alone on a copy of the reduced program, without the mends or the crossover.
// Each run prints its end, its iterations, its processor and wall seconds, the primal and dual
// objectives of its point, what the check finds and the sum of squares of the bounded columns
// (which sets how far a regularised point's dual objective drifts). Not run with the other
// benchmarks: it needs the files.
//   BARRIER_FILE=a.mps,b.mps BARRIER_OPTIONS=base,reg3e-6 BarrierOptionsOfFile
// BARRIER_CHAINED=1 reduces by the chained elimination. Options (base when none is given):
//   base        runBarrier as a pass runs it (supernodal from parallelFactorisationRows, or from
//               denseFactorisationRows on dense programs), one thread
//   mlf, nd     CLP's own factorisation, ordered by minimum local fill or by nested dissection
//   sn          the supernodal factorisation whatever the size
//   reg<v>      runBarrier with gamma and delta v (its regularisation argument)
//   tol<v>      runBarrier with primal and dual tolerances v (1e-8 as a pass has them)
//   raw         CLP's barrier straight (ClpInterior::primalDual, CLP's own factorisation, no watch)
//   gam<v>      the same with gamma v alone; del<v> with delta v alone
//   clp<n>[p][s] CLP's initialSolve without crossover, barrier option n (ClpSolve special option
//               4: 0 native factorisation, 16 KKT, 32..192 CLP's own gamma and delta choices), p
//               with CLP's presolve, s scaled; BARRIER_CLP_LOG sets CLP's log level for these
//               (3 shows the presolve and each barrier iteration). The iterations initialSolve
//               reports are twice the barrier's own. Neither this nor raw is watched: CLP may end
//               the process on a program that runs off.
//   dual        runBarrier on the dual program (ClpSimplexOther::dualOfModel)

#include "mpl/clp/Barrier.h"
#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/ReducedSolve.h"
#include "TaskMps.h"

#include <benchmark/benchmark.h>

#include <ClpCholeskyBase.hpp>
#include <ClpEventHandler.hpp>
#include <ClpInterior.hpp>
#include <ClpSimplexOther.hpp>
#include <ClpSolve.hpp>
#include <CoinMpsIO.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace mpl::detail;

double processorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

const char* endName(BarrierEnd end) {
    switch (end) {
    case BarrierEnd::Converged:
        return "converged";
    case BarrierEnd::Unfinished:
        return "unfinished";
    case BarrierEnd::Diverged:
        return "diverged";
    case BarrierEnd::Stopped:
        break;
    }
    return "stopped";
}

/// CLP's barrier with no watch on it, its own factorisation and the given gamma and delta.
const char* runPlainClp(ClpSimplex& model, double gamma, double delta) {
    ClpInterior barrier;
    barrier.borrowModel(model);
    if (ClpEventHandler* handler = barrier.eventHandler())
        handler->setSimplex(nullptr);
    barrier.messageHandler()->setLogLevel(0);
    barrier.setCholesky(new ClpCholeskyBase());
    barrier.scaling(0);
    if (gamma > 0.0)
        barrier.setGamma(gamma);
    if (delta > 0.0)
        barrier.setDelta(delta);
    if (barrier.numberRows() + barrier.numberColumns() > 10000)
        barrier.setMaximumBarrierIterations(1000);
    barrier.primalDual();
    const int status = barrier.status();
    barrier.returnModel(model);
    return status == 0 ? "converged" : "not optimal";
}

void runOption(const ClpSimplex& reduced, const std::string& option) {
    ClpSimplex r(reduced);
    taskmps::passSettings(r);
    r.scaling(0);
    BarrierFactorisation oneThread;
    oneThread.threads = 1;
    const auto value = [&](std::size_t prefix) { return std::atof(option.c_str() + prefix); };
    const auto wallStart = std::chrono::steady_clock::now();
    const double processorStart = processorSeconds();
    const char* end = nullptr;
    int iterations = -1;
    if (option == "base") {
        end = endName(runBarrier(r, 0, FillOrdering::Automatic, oneThread));
    } else if (option == "mlf" || option == "nd") {
        BarrierFactorisation own = oneThread;
        own.supernodalRows = INT_MAX;
        own.denseRows = INT_MAX;
        end = endName(runBarrier(r, 0, option == "nd" ? FillOrdering::NestedDissection : FillOrdering::MinimumLocalFill,
                                 own));
    } else if (option == "sn") {
        BarrierFactorisation supernodal = oneThread;
        supernodal.supernodalRows = 0;
        end = endName(runBarrier(r, 0, FillOrdering::Automatic, supernodal));
    } else if (option.rfind("reg", 0) == 0) {
        end = endName(runBarrier(r, 0, FillOrdering::Automatic, oneThread, value(3)));
    } else if (option.rfind("tol", 0) == 0) {
        r.setPrimalTolerance(value(3));
        r.setDualTolerance(value(3));
        end = endName(runBarrier(r, 0, FillOrdering::Automatic, oneThread));
    } else if (option == "raw") {
        end = runPlainClp(r, 0.0, 0.0);
    } else if (option.rfind("gam", 0) == 0) {
        end = runPlainClp(r, value(3), 0.0);
    } else if (option.rfind("del", 0) == 0) {
        end = runPlainClp(r, 0.0, value(3));
    } else if (option.rfind("clp", 0) == 0) {
        const std::size_t flagsAt = option.find_first_not_of("0123456789", 3);
        const std::string flags = flagsAt == std::string::npos ? std::string() : option.substr(flagsAt);
        ClpSolve solve;
        solve.setSolveType(ClpSolve::useBarrierNoCross);
        solve.setPresolveType(flags.find('p') != std::string::npos ? ClpSolve::presolveOn : ClpSolve::presolveOff);
        solve.setSpecialOption(4, std::atoi(option.c_str() + 3));
        r.scaling(flags.find('s') != std::string::npos ? 3 : 0);
        if (const char* level = std::getenv("BARRIER_CLP_LOG"))
            r.messageHandler()->setLogLevel(std::atoi(level));
        r.initialSolve(solve);
        end = r.status() == 0 ? "converged" : "not optimal";
    } else if (option == "dual") {
        const std::unique_ptr<ClpSimplex> dual(static_cast<const ClpSimplexOther&>(r).dualOfModel());
        if (!dual) {
            std::printf("  dual: CLP gave no dual program\n");
            return;
        }
        taskmps::passSettings(*dual);
        dual->scaling(0);
        std::printf("  dual program: %d rows %d columns\n", dual->getNumRows(), dual->getNumCols());
        end = endName(runBarrier(*dual, 0, FillOrdering::Automatic, oneThread));
        iterations = dual->numberIterations();
        std::printf("  dual program's objective %.10g\n", dual->objectiveValue());
    } else {
        std::printf("  %s: no such option\n", option.c_str());
        return;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double processor = processorSeconds() - processorStart;
    if (iterations < 0)
        iterations = r.numberIterations();
    const SolutionCheck check = checkSolution(r);
    double squares = 0.0;
    for (int j = 0; j < r.getNumCols(); ++j)
        if (!isFree(r, j))
            squares += r.getColSolution()[j] * r.getColSolution()[j];
    std::printf("  %-10s %-11s %4d iterations %7.2f s processor %7.2f s wall; primal %.10g dual %.10g; %s%s; "
                "squares %.3g\n",
                option.c_str(), end, iterations, processor, wall, check.primalObjective, check.dualObjective,
                check.ok ? "passes" : "FAILS: ", check.ok ? "" : check.reason.c_str(), squares);
    std::fflush(stdout);
}

void BarrierOptionsOfFile(benchmark::State& state) {
    const char* files = std::getenv("BARRIER_FILE");
    if (!files) {
        state.SkipWithError("BARRIER_FILE names no file");
        return;
    }
    const char* options = std::getenv("BARRIER_OPTIONS");
    for (auto _ : state) {
        std::stringstream fileList(files);
        std::string file;
        while (std::getline(fileList, file, ',')) {
            CoinMpsIO reader;
            reader.messageHandler()->setLogLevel(0);
            if (!taskmps::readFreeMps(reader, file)) {
                std::printf("%s: could not be read\n", file.c_str());
                continue;
            }
            ClpSimplex whole;
            whole.messageHandler()->setLogLevel(0);
            whole.loadProblem(*reader.getMatrixByCol(), reader.getColLower(), reader.getColUpper(),
                              reader.getObjCoefficients(), reader.getRowLower(), reader.getRowUpper());
            whole.setObjectiveOffset(reader.objectiveOffset());
            taskmps::passSettings(whole);
            const Elimination e = findElimination(whole, std::getenv("BARRIER_CHAINED") != nullptr);
            ReducedProgram reduced;
            buildReduced(whole, e, reduced);
            int free = 0;
            int costless = 0;
            for (int j = 0; j < reduced.model.getNumCols(); ++j) {
                const bool isFreeColumn = isFree(reduced.model, j);
                free += isFreeColumn;
                costless += !isFreeColumn && reduced.model.getObjCoefficients()[j] == 0.0;
            }
            std::printf("%s: whole %d rows %d columns; reduced %d rows %d columns (%d free, %d of the bounded "
                        "ones without cost)\n",
                        file.c_str(), whole.getNumRows(), whole.getNumCols(), reduced.model.getNumRows(),
                        reduced.model.getNumCols(), free, costless);
            std::stringstream optionList(options && *options ? options : "base");
            std::string option;
            while (std::getline(optionList, option, ','))
                runOption(reduced.model, option);
        }
    }
}

BENCHMARK(BarrierOptionsOfFile)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
