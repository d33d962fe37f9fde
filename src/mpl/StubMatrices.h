#pragma once

#include "mpl/Matrix.h"

namespace mpl {

/// The back ends of the brands whose solver is not part of this application. A brand can be
/// selected and the matrix behaves predictably: a solve tells so (in one line of the feedback, for
/// the brands that have one), solves nothing and answers 0, and the call status says Unavailable.
/// No stub changes a problem's status, a value or a dual.
class UnavailableSolver : public BackEnd {
public:
    bool hasSolver() const override { return false; }

protected:
    /// The line of a brand whose solver was left out: solverName as its build switch names it.
    static SolveResult unavailable(kfx::Feedback& feedback, const char* solverName);
};

/// Brand 1.
class XpressMatrix : public UnavailableSolver {
public:
    int brand() const override { return BrandXpress; }
    SolveResult solve(kfx::Feedback& feedback) override { return unavailable(feedback, "XPRESS"); }
};

/// Brand 3.
class GlpkMatrix : public UnavailableSolver {
public:
    int brand() const override { return BrandGlpk; }
    SolveResult solve(kfx::Feedback& feedback) override { return unavailable(feedback, "GLPK"); }
};

/// Brand 4. Selecting it names the optimiser of the matrix.
class PcxMatrix : public UnavailableSolver {
public:
    explicit PcxMatrix(Matrix* matrix);
    int brand() const override { return BrandPcx; }
    SolveResult solve(kfx::Feedback& feedback) override { return unavailable(feedback, "PCX"); }

private:
    Matrix* matrix_;
};

/// Brand 6.
class GipalsMatrix : public UnavailableSolver {
public:
    int brand() const override { return BrandGipals; }
    SolveResult solve(kfx::Feedback& feedback) override { return unavailable(feedback, "GIPALS"); }
};

/// Brand 7: a solve says nothing.
class GurobiMatrix : public UnavailableSolver {
public:
    int brand() const override { return BrandGurobi; }
    SolveResult solve(kfx::Feedback&) override { return {CallStatus::Unavailable, 0.0}; }
};

} // namespace mpl
