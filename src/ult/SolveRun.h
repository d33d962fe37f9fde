#pragma once

#include "eng/SolveRun.h"
#include "ult/Matrix.h"
#include "ult/Violator.h"

#include <memory>
#include <vector>

namespace ult {

/// One solve of one project: it owns the linear program, the violators of the current pass and
/// what the violation search shares with the solve loop. The solve entry makes it for the project
/// it solves; the project keeps its last run, whose program holds the solution read back after
/// the solve. Runs of different projects share nothing, so that they can be solved one after the
/// other or side by side.
class SolveRun : public eng::SolveRun {
public:
    /// A run with an empty program whose back end is of the brand given (mpl::Brand).
    explicit SolveRun(int brand);
    ~SolveRun() override;

    Matrix& matrix() override { return *matrix_; }
    const Matrix& matrix() const { return *matrix_; }

    /// The violators of the current pass; the solve loop empties it at the end of the pass.
    std::vector<std::unique_ptr<Violator>>& violators() { return violators_; }
    /// Largest value first; equal values by tie key.
    void sortViolators();
    /// Candidates strictly above it become violators; Violator::minimumThreshold at start.
    double threshold() const { return threshold_; }
    void setThreshold(double value) { threshold_ = value; }
    /// What the zones' searches share with the solve loop.
    SearchState& search() { return search_; }
    const SearchState& search() const { return search_; }

    /// The run behind the base a zone was prepared with: every run given to the zones of this
    /// layer and above is one of these. Null for null.
    static SolveRun* of(eng::SolveRun* run);

private:
    std::unique_ptr<Matrix> matrix_;
    std::vector<std::unique_ptr<Violator>> violators_;
    double threshold_ = Violator::minimumThreshold;
    SearchState search_;
};

} // namespace ult
