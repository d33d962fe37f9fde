#include "mpl/StubMatrices.h"

#include "mpl/Matrix.h"

#include <cstdio>

namespace mpl {

namespace {
double notBuilt(const char* brand) {
    std::printf("\a --- SOLVER_%s was not defined, please define it and qmake again... --- \n", brand);
    std::fflush(stdout);
    return 0.0;
}
} // namespace

double XpressMatrix::solve() { return notBuilt("XPRESS"); }
double GlpkMatrix::solve() { return notBuilt("GLPK"); }
double GipalsMatrix::solve() { return notBuilt("GIPALS"); }

PcxMatrix::PcxMatrix(Matrix* matrix) : matrix_(matrix) { matrix_->optimiserText = "Using PCX Optimiser \n"; }

double PcxMatrix::solve() { return notBuilt("PCX"); }

} // namespace mpl
