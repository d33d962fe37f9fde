#pragma once

#include "eng/Solution.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace eng {

class Project;

/// Runs one solve of its project on the calling thread and keeps its record: the state
/// word, the stop and final-solve flags and the solve log. The analysis layer supplies the solve
/// loop as run(). A QThread only by inheritance: the thread is never started.
class Solver : public QThread {
    Q_OBJECT
public:
    /// The state word's values, single bits tested with masks.
    enum State : int {
        Ready = 1,        ///< nothing built for the current model
        BuildFailed = 2,  ///< the problem could not be built
        Built = 4,        ///< being built, or built and not yet solved
        Finished = 8,     ///< the run has finished
        CheckErrors = 16, ///< stopped before building: the pre-solve checks reported errors
        Failed = 64       ///< the run ended with an exception
    };

    /// State Ready, both flags clear, the application's stop request cleared, a new solution.
    Solver();
    ~Solver() override;

    /// Runs the solve (run()) with the load cases sharing one deformation scale. Anything run()
    /// throws leaves state Failed, is reported through the solved project's services and the
    /// project is unlocked; start returns normally.
    virtual void start();
    /// Called by the build step after the matrix was reset and before the problem is built.
    virtual void prepareBuild() {}
    /// Asks the running solve to stop; read by the solve loop when it ends.
    virtual void stop() { stopped_.store(true); }
    bool isStopped() const { return stopped_.load(); }

    void setState(const int& state) { state_ = state; }
    int state() const { return state_; }
    void setFinalSolve(const bool& finalSolve) { finalSolve_ = finalSolve; }
    bool isFinalSolve() const { return finalSolve_; }

    /// Replaces the solution (and its records) by a new one, which it answers.
    Solution* newSolution();
    Solution* solution() const { return solution_.get(); }
    /// The project the solver solves; null for a solver of no project, whose failures no one is
    /// told of.
    virtual Project* solvedProject() const { return nullptr; }

signals:
    /// Emitted by the solve loop once per run, after the pre-solve checks.
    void started();

protected:
    /// The solve loop; nothing here.
    void run() override {}

private:
    int state_ = Ready;
    std::unique_ptr<Solution> solution_;
    bool finalSolve_ = false;
    std::atomic<bool> stopped_{false};
};

} // namespace eng
