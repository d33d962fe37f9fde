// Programs found by outside testing (tests/data/lp): on the first three CLP's barrier ended the
// whole process (abort after "primal off to infinity" or "dual off to infinity"), with the
// interior-point optimiser or the automatic one, and so with the MOSEK brand's default; the
// fourth came back from the MOSEK brand as unknown (status 256) with objective 0. Each must get
// the verdict glpsol gives, in both brands and with every optimiser.

#include "mpl/Matrix.h"
#include "mpl/clp/Barrier.h"
#include "mpl/clp/CheckedSolve.h"

#include "mpl/support/LogRecorder.h"
#include "mpl/support/LpCheck.h"

#include "common/TestSupport.h"

#include <CoinLpIO.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace mpl {
namespace {

struct Reproducer {
    const char* file;
    int status;       ///< glpsol's verdict
    double objective; ///< of the optimum; Matrix::solve answers 1e30 for an unbounded program
};

const Reproducer reproducers[] = {{"crash-optimal.min.lp", Optimal, -24.09375},
                                  {"crash-unbounded-empty-rows.min.lp", Unbounded, 1e30},
                                  {"crash-mosek-barrier.min.lp", Infeasible, 0.0},
                                  {"unbounded-err256.min.lp", Unbounded, 1e30}};

/// The program of an LP file, read by CLP's reader.
struct LpFile {
    explicit LpFile(const char* name) {
        const std::string path = vireo::test::dataPath(QStringLiteral("lp/") + name).toStdString();
        reader.messageHandler()->setLogLevel(0);
        reader.readLp(path.c_str());
    }
    CoinLpIO reader;
};

/// Builds the program into a matrix: every row and column of the file, empty ones included.
void build(Matrix& m, const CoinLpIO& lp) {
    const auto bound = [](double b) { return std::fabs(b) >= 1e30 ? std::copysign(infinity, b) : b; };
    std::vector<Constraint*> rows;
    for (int i = 0; i < lp.getNumRows(); ++i) {
        const double lower = lp.getRowLower()[i];
        const double upper = lp.getRowUpper()[i];
        const char type = lower == upper ? 'E' : lower > -1e30 ? 'G' : 'L';
        rows.push_back(m.addConstraint(type, type == 'L' ? bound(upper) : bound(lower)));
    }
    const CoinPackedMatrix* a = lp.getMatrixByCol();
    for (int j = 0; j < lp.getNumCols(); ++j) {
        Variable* v = m.addVariable(bound(lp.getColLower()[j]), bound(lp.getColUpper()[j]));
        m.addCoefficient(v, m.objectiveRow(), lp.getObjCoefficients()[j]);
        const CoinBigIndex first = a->getVectorStarts()[j];
        for (CoinBigIndex k = first; k < first + a->getVectorLengths()[j]; ++k)
            m.addCoefficient(v, rows[a->getIndices()[k]], a->getElements()[k]);
    }
}

/// Loads the program of an LP file into a CLP model that prints nothing, with the back end's
/// tolerances.
void loadSilently(ClpSimplex& model, const LpFile& lp) {
    model.messageHandler()->setLogLevel(0);
    model.loadProblem(*lp.reader.getMatrixByCol(), lp.reader.getColLower(), lp.reader.getColUpper(),
                      lp.reader.getObjCoefficients(), lp.reader.getRowLower(), lp.reader.getRowUpper());
    model.setPrimalTolerance(1e-8);
    model.setDualTolerance(1e-8);
}

TEST(Reproducers, ProgramsThatEndedTheProcessGetGlpsolsVerdict) {
    const Optimizer optimizers[] = {Optimizer::Default, Optimizer::Dual, Optimizer::Primal,
                                    Optimizer::Interior, Optimizer::Automatic};
    for (const Reproducer& r : reproducers) {
        const LpFile lp(r.file);
        ASSERT_GT(lp.reader.getNumCols(), 0) << r.file;
        for (const int brand : {BrandClp, BrandMosek}) {
            for (const Optimizer optimizer : optimizers) {
                const std::string name = std::string(r.file) + (brand == BrandClp ? " CLP" : " MOSEK") +
                                         " optimiser " + std::to_string(static_cast<int>(optimizer));
                Matrix m;
                test::LogRecorder log;
                m.setFeedback(&log);
                m.createBackEnd(brand);
                m.setOptimizer(optimizer);
                build(m, lp.reader);
                const double result = m.solve();
                EXPECT_EQ(m.status(), r.status) << name << "\n" << log.text;
                EXPECT_EQ(m.callStatus(), CallStatus::Ok) << name;
                EXPECT_NEAR(result, r.objective, 1e-9 * (1.0 + std::fabs(r.objective))) << name;
                if (r.status == Optimal) {
                    const test::LpReport check = test::checkLp(m, m.currentProblem());
                    EXPECT_LE(check.maxPrimalViolation, 1e-9) << name << check.firstProblem;
                    EXPECT_NEAR(check.objective, r.objective, 1e-9) << name;
                    EXPECT_LE(check.maxDualSignError, 1e-9) << name;
                }
            }
        }
    }
}

// The watched barrier on its own: on the first three programs CLP's iterates run off (on the
// first within a single step) and the run is stopped and says so rather than ending the process;
// on the fourth it claims an optimum of an unbounded program, which the crossover and the check
// that follow it must not take.
TEST(Reproducers, TheWatchedBarrierStopsIteratesThatRunOff) {
    const detail::BarrierEnd expected[] = {detail::BarrierEnd::Diverged, detail::BarrierEnd::Diverged,
                                           detail::BarrierEnd::Diverged, detail::BarrierEnd::Converged};
    for (std::size_t k = 0; k < std::size(reproducers); ++k) {
        const LpFile lp(reproducers[k].file);
        ClpSimplex model;
        loadSilently(model, lp);
        EXPECT_EQ(detail::runBarrier(model), expected[k]) << reproducers[k].file;
    }
}

// A barrier that runs off on a program with no basis: the point the model held before it, when it
// meets the rows and bounds, is crossed over to a basis; without such a point (the zero values
// break r22 and r23) the dual simplex starts from scratch. Either way the answer is the
// hand-worked optimum x0 = -3 (r22, r23 and the bound), x1 = 3 (r18), x2 = 1.5, x3 = -3.25,
// x5 = -3 (r54): -24.09375. The feasible point: x0 = -2.5, x1 = 2, x2 = 2, x3 = x4 = 0, x5 = -3.
TEST(Reproducers, ABarrierThatRunsOffWithoutABasisGoesOnFromTheHeldPoint) {
    struct Case {
        const char* name;
        double start[6]; ///< x0 to x5
    };
    const Case cases[] = {{"a feasible point", {-2.5, 2.0, 2.0, 0.0, 0.0, -3.0}},
                          {"no feasible point", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}};
    const LpFile lp(reproducers[0].file);
    ASSERT_EQ(lp.reader.getNumCols(), 6);
    // The reader numbers the columns as they first appear: x4, in no row, comes last.
    std::vector<int> variable(6);
    for (int j = 0; j < 6; ++j)
        variable[j] = std::atoi(lp.reader.columnName(j) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClpSimplex model;
        loadSilently(model, lp);
        for (int j = 0; j < 6; ++j)
            model.primalColumnSolution()[j] = c.start[variable[j]];
        detail::SolveOptions options;
        options.algorithm = detail::Algorithm::Interior;
        options.crossover = false;
        const detail::SolveOutcome out = detail::solveWhole(model, options);
        ASSERT_TRUE(out.optimal()) << out.check.reason;
        EXPECT_TRUE(out.barrierGaveUp);
        EXPECT_TRUE(out.basic);
        EXPECT_NEAR(out.check.primalObjective, -24.09375, 1e-9);
        const double optimum[] = {-3.0, 3.0, 1.5, -3.25, 0.0, -3.0};
        // x4, in no row and without a cost, may stand anywhere.
        for (int j = 0; j < 6; ++j) {
            if (variable[j] != 4) {
                EXPECT_NEAR(model.getColSolution()[j], optimum[variable[j]], 1e-9) << "x" << variable[j];
            }
        }
    }
}

} // namespace
} // namespace mpl
