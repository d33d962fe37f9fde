#pragma once

#include <algorithm>
#include <cmath>

namespace ult {

/// Watches the objective of an adaptive solve's passes for a stall: passes in a row whose checked
/// optimum left it where the pass before left it, at the same factor on strength. On a degenerate
/// optimum the duals of each new solve judge ever more candidates violated that cannot lower it
/// (tens of percent, pass after pass), and the solve would run to the pass limit without an answer.
/// Adding members never raises the optimum, so the last checked optimum of a stalled solve is as
/// safe an answer as any later one.
class PassStall {
public:
    /// Objectives this close (relative) count as unmoved: an interior point is exact to about 1e-9.
    static constexpr double unmovedTolerance = 1e-8;

    explicit PassStall(int limit) : limit_(limit) {}

    /// Records the checked optimum of a pass solved at a factor on strength; true once the objective
    /// has stayed where it was for the limit's number of passes in a row.
    bool settled(double objective, double strengthFactor) {
        const bool unmoved =
            unmovedPasses_ >= 0 && strengthFactor == strengthFactor_ &&
            std::fabs(objective - objective_) <= unmovedTolerance * std::max(1.0, std::fabs(objective_));
        unmovedPasses_ = unmoved ? unmovedPasses_ + 1 : 0;
        objective_ = objective;
        strengthFactor_ = strengthFactor;
        return unmovedPasses_ >= limit_;
    }
    /// A pass without a checked optimum: the next one starts the count.
    void reset() { unmovedPasses_ = -1; }
    int unmovedPasses() const { return std::max(0, unmovedPasses_); }

private:
    int limit_;
    int unmovedPasses_ = -1;
    double objective_ = 0.0;
    double strengthFactor_ = 0.0;
};

} // namespace ult
