/*
 * Answers a solve that has no solver with one feedback line and a zero objective, and labels the
 * matrix when PcxMatrix is constructed.
 */
#include "mpl/StubMatrices.h"

#include "mpl/Log.h"

#include <string>

namespace mpl {

SolveResult UnavailableSolver::unavailable(kfx::Feedback& feedback, const char* solverName) {
    logLine(feedback, std::string("\a --- SOLVER_") + solverName +
                          " was not defined, please define it and qmake again... --- ");
    return {CallStatus::Unavailable, 0.0};
}

PcxMatrix::PcxMatrix(Matrix* matrix) : matrix_(matrix) {
    // A null matrix is accepted and gets no text.
    if (matrix_)
        matrix_->optimiserText = "Using PCX Optimiser \n";
}

} // namespace mpl
