#pragma once

#include <memory>

namespace mpl {
class Matrix;
}

namespace eng {

/// One solve of one project as its zones see it: the linear program they add their terms to. The
/// analysis layer derives the run that also owns the search; a zone reaches both only through the
/// run it was prepared for (Zone::prepareSolve), never through process-wide state.
class SolveRun {
public:
    SolveRun() : self_(std::make_shared<SolveRun* const>(this)) {}
    virtual ~SolveRun() = default;
    SolveRun(const SolveRun&) = delete;
    SolveRun& operator=(const SolveRun&) = delete;

    /// The program of the run.
    virtual mpl::Matrix& matrix() = 0;

    /// What a zone keeps of the run it was prepared for: the link lapses when the run ends, so
    /// that a zone kept aside (an undone deletion) never reaches a run that is gone.
    using Link = std::weak_ptr<SolveRun* const>;
    Link link() const { return self_; }
    /// The run a link reaches; null once the run ended.
    static SolveRun* reached(const Link& link) {
        const std::shared_ptr<SolveRun* const> run = link.lock();
        return run ? *run : nullptr;
    }

private:
    std::shared_ptr<SolveRun* const> self_;
};

} // namespace eng
