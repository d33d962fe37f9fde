#pragma once

#include "mpl/BackEnd.h"

#include <memory>

namespace mpl {

class Matrix;

/// The COIN-OR CLP back end (brand 5): keeps one simplex model for its life and updates it
/// between solves (appended rows and columns, new and changed coefficients, right-hand sides,
/// removals, per-problem activity). Every optimum is checked against the model before it is
/// passed on.
class ClpMatrix : public BackEnd {
public:
    /// Sets the matrix's optimiser text.
    explicit ClpMatrix(Matrix* matrix);
    ~ClpMatrix() override;

    int brand() const override;
    /// Solves the matrix's current problem and sets its status, values, reduced costs and duals.
    /// The objective is that of a checked optimum, 1e30 when unbounded, 0 otherwise.
    SolveResult solve(kfx::Feedback& feedback) override;
    /// Counts of checked solves that needed a recovery pass (for diagnostics and benchmarks).
    int recoveryCount() const override;
    void carryBasis() override;
    void setBarrierStallWatch(bool on) override;
    void setWorkTeam(WorkTeam* team) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace mpl
