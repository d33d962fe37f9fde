#pragma once

#include "eng/SolveRun.h"
#include "mpl/WorkTeam.h"
#include "ult/Matrix.h"
#include "ult/SolveFeedback.h"
#include "ult/Violator.h"

#include <QMutex>
#include <QStringList>

#include <memory>
#include <vector>

class FOSFinder;

namespace eng {
struct SearchStep;
}

namespace ult {

class Project;
class Settings;
class SolveRun;

/// What the run's program reports through: the run's feedback, save that the lines logged while
/// the solve's output table is open wait for the table's end. A line ends the open table of the
/// output pane, and the rows after it would be lines of their own (a stop's line of the back end
/// left the stopped scenario's row as "1, set, terminated").
class HeldLinesFeedback : public kfx::Feedback {
public:
    explicit HeldLinesFeedback(const SolveRun& run) : run_(run) {}

    bool isCanceled() const override;
    void pushProgressText(const QString& text) override;
    void pushInfo(const QString& text) override;
    void showStatusMessage(const QString& text, int milliseconds) override;
    void writeLogLine(const QString& text) override;
    void reportError(const QString& text, bool fatalError = false) override;
    void reportInformation(const QString& text) override;
    void startTable(const QStringList& titles) override;
    void addTableRow(const QStringList& cells) override;
    void setTableCells(const QStringList& cells, int firstColumn) override;
    void keepAlive() override;

    /// From now on the lines wait (the table was started).
    void hold();
    /// The lines held go out in their order and the next ones go at once (the table ended).
    void release();
    bool holds() const;

private:
    const SolveRun& run_;
    mutable QMutex mutex_;
    bool holding_ = false;
    QStringList held_;
};

/// The solve options a run reads once, when it starts; changing the settings during the run
/// changes nothing of it.
struct SolveOptions {
    /// The pass limit.
    double maxIterations = 150.0;
    /// The share of the connections added as members per pass at most.
    double memberAddRatio = 0.2;
    /// A row per pass in the output table (false: a row per load case).
    bool displayIterationInformation = false;
    /// 0: the checks' dialog always, 1: with warnings or errors, 2: with errors only.
    int onSolveWarningDisplayLevel = 1;
    /// The iteration limit of a load case in the batch's iterative mode.
    int maxNumIterations = 100;
    /// The significant digits of the answers in the solve's texts.
    int answerPrecision = 4;
    /// Whether a status text shows how often the program was scaled again (" [n]").
    bool displayScalingInformation = false;
    /// A slip-line whose displacement does not exceed it does not move in the mechanism.
    double minimumForce = 0.01;
    static SolveOptions read(Settings& settings);
};

/// One solve of one project: it owns the linear program, the violators of the current pass and
/// what the violation search shares with the solve loop. The solve entry makes it for the project
/// it solves; the project keeps its last run, whose program holds the solution read back after
/// the solve. Runs of different projects share nothing, so that they can be solved one after the
/// other or side by side.
class SolveRun : public eng::SolveRun {
public:
    /// A run with an empty program whose back end is of the brand given (mpl::Brand), in the
    /// load-factor formulation given.
    explicit SolveRun(int brand, int formulation = 4);
    ~SolveRun() override;

    Matrix& matrix() override { return *matrix_; }
    const Matrix& matrix() const { return *matrix_; }

    /// The project solved; set by the project that makes the run.
    Project* project() const { return project_; }
    void setProject(Project* project) { project_ = project; }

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

    /// The factor-on-strength search of the run: the finder (its bracket and steps) and the step
    /// it took at the factor solved last, handed back to a repeated update of the same solve.
    struct FactorSearch {
        FactorSearch();
        ~FactorSearch();
        std::unique_ptr<FOSFinder> finder;
        double steppedFactor = 0.0;
        bool hasStepped = false;
        std::unique_ptr<eng::SearchStep> lastStep;
    };
    FactorSearch& factorSearch() { return factorSearch_; }
    const FactorSearch& factorSearch() const { return factorSearch_; }

    /// Progress, stop, messages and what the interface shows of the run, its program's included:
    /// the feedback the solve entry gave (setFeedback), else the run's own, which shows nothing
    /// and stops only when cancelled.
    SolveFeedback& feedback() const { return given_ ? *given_ : own_; }
    /// Gives the run the caller's feedback (not owned; it outlives the run); null for its own.
    void setFeedback(SolveFeedback* feedback);
    /// Whether a stop was asked of the run.
    bool isStopRequested() const { return feedback().isCanceled(); }
    /// The feedback the run's program reports through (HeldLinesFeedback): the solver logs its
    /// own lines of the passes through it too, so that they keep their order with the program's.
    HeldLinesFeedback& lineFeedback() { return lines_; }

    /// The options of the solve the run belongs to, as they were when it started.
    const SolveOptions& options() const { return options_; }
    void setOptions(const SolveOptions& options) { options_ = options; }

    /// Threads that help the run's loops (the violation search, the build of the candidates,
    /// the build of each reduced program, to which the run's matrix gives them): a team of at
    /// least workers - 1 helpers, made when first asked for and kept until endTeam; null for one
    /// worker.
    mpl::WorkTeam* team(int workers);
    /// Ends the team's threads; the solver does at the end of a solve, so that a run kept with
    /// its project holds no sleeping threads.
    void endTeam();

    /// The run behind the base a zone was prepared with: every run given to the zones of this
    /// layer and above is one of these. Null for null.
    static SolveRun* of(eng::SolveRun* run);

private:
    // Before the program, which reports through it until it goes.
    mutable SolveFeedback own_;
    SolveFeedback* given_ = nullptr;
    HeldLinesFeedback lines_{*this};
    Project* project_ = nullptr;
    std::unique_ptr<Matrix> matrix_;
    std::vector<std::unique_ptr<Violator>> violators_;
    double threshold_ = Violator::minimumThreshold;
    SearchState search_;
    FactorSearch factorSearch_;
    SolveOptions options_;
    std::unique_ptr<mpl::WorkTeam> team_;
};

} // namespace ult
