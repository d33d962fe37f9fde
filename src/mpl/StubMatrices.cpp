#include "mpl/StubMatrices.h"

#include "mpl/Log.h"
#include "mpl/Matrix.h"

#include <string>

namespace mpl {

namespace {
double notBuilt(const char* brand) {
    logLine(std::string("\a --- SOLVER_") + brand +
            " was not defined, please define it and qmake again... --- ");
    return 0.0;
}
} // namespace

double XpressMatrix::solve() { return notBuilt("XPRESS"); }
double GlpkMatrix::solve() { return notBuilt("GLPK"); }
double GipalsMatrix::solve() { return notBuilt("GIPALS"); }

PcxMatrix::PcxMatrix(Matrix* matrix) : matrix_(matrix) { matrix_->optimiserText = "Using PCX Optimiser \n"; }

double PcxMatrix::solve() { return notBuilt("PCX"); }

} // namespace mpl
