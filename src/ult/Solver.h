#pragma once

#include "eng/Solver.h"
#include "kfx/app/SolveResult.h"
#include "ult/SolveRun.h"

#include <QString>
#include <QStringList>

#include <memory>

class DiagnosticMessages;

namespace eng {
class Iteration;
struct SearchStep;
} // namespace eng

namespace ult {

class LoadCase;
class Project;
class Settings;
class SolveFeedback;

/// The solve driver of the ultimate-limit layer, one per project (Project::solver). One run solves
/// its project on the calling thread: the pre-solve check, the build of the LP, then for every load
/// case passes of solve, violation search and addition of the most violated candidates until
/// nothing is violated beyond the threshold (or the pass limit), with recovery from failed solves,
/// the factor-on-strength search in factor-strength mode, and the summary.
class Solver : public eng::Solver {
    Q_OBJECT
public:
    /// The solver of the project (which outlives it); the project makes it (Project::solver).
    explicit Solver(Project& project);
    /// Deletes the solver unless it is running (then it goes when the run ends).
    static void release(std::unique_ptr<Solver> solver);
    eng::Project* solvedProject() const override;

    ~Solver() override;

    /// Runs the solve unless one is running already: a start from within the events a running
    /// solve processes is refused with a log line.
    void start() override;
    bool isRunning() const { return running_; }
    /// After a run on a thread other than the views' (the window's solve on its worker), on the
    /// views' thread: the views brought up to the solved model, the critical load case made
    /// current and the results shown, as a run on the views' thread shows them itself.
    void present();
    /// The feedback the runs of this solver report through and stop on (not owned; it outlives
    /// the solver's runs); null for the solver's own, which shows nothing and stops only when
    /// cancelled.
    void setFeedback(SolveFeedback* feedback) { feedback_ = feedback; }
    /// The feedback a caller gave the solver; null when it has none.
    SolveFeedback* givenFeedback() const { return feedback_; }
    /// The feedback of the solver's runs: the one given, else its own.
    SolveFeedback& feedback() const;
    /// The name the solver's optional log files are made from (the project file's), for the
    /// runs to come.
    void setLogFileBase(const QString& base) { logFileBase_ = base; }

    /// Builds the LP: state Built, the project locked, a new matrix, every load case's problem,
    /// the zones filled. False (state BuildFailed) when a zone could not be filled.
    bool build();
    /// Clears the solution of every zone and load case, unless a geometry-evolution iteration
    /// asked to keep it; state Ready.
    void clearSolution();
    /// Collects the project's pre-solve messages and shows them; false when the solve must not go on.
    bool runPreSolveCheck();

    unsigned int evolvingIteration() const { return evolvingIteration_; }
    bool useConnectivityList() const;
    /// The pre-solve diagnostic text of the last run.
    QString resultText() const { return resultText_; }
    /// Whether the last run produced an answer (it completed and some load case converged). The
    /// project's answer and critical load case hold it only then.
    bool hasAnswer() const { return result_.hasAnswer(); }
    /// The result of the last run: how the run ended, each scenario's outcome and factor, the
    /// critical scenario and its adequacy factor.
    const kfx::SolveResult& result() const { return result_; }
    /// Whether the run refines the program between passes; every run started does.
    bool adaptiveProblemRefinement() const { return adaptiveProblemRefinement_; }
    /// Why the last run has no answer, in plain words; empty after a run that answered.
    QString failureReason() const { return failureReason_; }
    /// The last run's answer as its summary line says it, as plain text (no links); empty when
    /// the run gave none.
    QString answerText() const { return answerText_; }

    // ---- Output ----
    virtual void writeHeader(bool quiet);
    virtual void beginPassRow(bool quiet, int loadCase, const QString& name,
                              const QString& partialFactorSetName, const QString& passText, int variables,
                              int constraints);
    virtual void addSolveCells(bool quiet, double value, double factorOnStrength, int status,
                               int searchStatus, const QString& searchMessage, bool final);
    virtual void addPassStatistics(bool quiet, double violationPercent, int variablesAdded,
                                   int constraintsAdded, double seconds);
    virtual void addResultRow(bool quiet, int loadCase, const QString& name,
                              const QString& partialFactorSetName, double value, double factorOnStrength,
                              int status, int searchStatus, const QString& searchMessage);
    /// Where a text holding an adequacy value goes: the log (its file, the console, the load
    /// case's result), which takes numbers in the C locale, or the window alone (the output
    /// table's cells, the status bar), which shows them in the user's locale.
    enum class Numbers { CLocale, UserLocale };
    /// The text of an adequacy value by its solve status.
    QString statusText(double value, int status, bool useLink, bool withExplanation,
                       Numbers numbers = Numbers::CLocale);
    /// The text of a factor-on-strength result by its search status.
    QString fosResultText(double value, int searchStatus, const QString& message, bool useLink, bool showMore,
                          bool withExplanation, Numbers numbers = Numbers::CLocale);
    /// The result of a factor-on-strength load case: the factor the search found, or the word for
    /// why it has none (stopped, the solver's failure, the search's verdict, not converged).
    QString strengthResultText(double factorOnStrength, int status, int searchStatus,
                               const QString& searchMessage, bool useLink,
                               Numbers numbers = Numbers::CLocale);
    /// An adequacy value with the answer precision, format 'G'.
    QString answerText(double value, Numbers numbers) const;
    /// The progress line of a pass that ended: the pass, the adequacy on load, in factor-on-strength
    /// mode the factor tried and the bracket the search holds, the members and the pass's seconds.
    QString progressText(int loadCase, int pass, double value, int status, double factorOnStrength,
                         int members, double seconds);
    /// The per-pass status-bar text of quiet mode.
    QString passStatusText(int loadCase, int pass, double value, int status, double factorOnStrength,
                           int searchStatus);
    /// Why a load case has no result, in plain words, from its last solve status, its search status
    /// (factor on strength) and whether a stop was asked for; empty when it has a result.
    QString failureReasonText(int status, int searchStatus, bool strength, bool stopRequested) const;
    /// What the last run found for one of its scenarios, for the window: "<factor> is <value>
    /// (Scenario <name>)", or that the factor could not be computed for it and the word for why.
    QString scenarioResultText(const LoadCase& loadCase);
    /// The summary line(s) of a run; empty when there is nothing to write.
    QString summaryText(int loadCaseCount, bool anyConverged, bool anyFailed, double best, int criticalStatus,
                        int criticalSearchStatus, const QString& criticalMessage,
                        const QString& criticalName);
    /// The solver's result text and the log line of a pre-solve check.
    static QString preSolveResultText(const DiagnosticMessages& messages);
    static QString preSolveLogLine(const DiagnosticMessages& messages);
    int answerPrecision() const;
    unsigned int scalingRetries() const { return scalingRetries_; }

    /// The solve options a run reads once, when it starts.
    using RunSettings = SolveOptions;
    /// The options of the last run started: its programs' runs hold them too.
    const RunSettings& runSettings() const { return settings_; }

    /// Plausibility bounds of a solved value, relative to the program's factor scale
    /// (Matrix::factorScale, 1 for a program of loads and strengths of one size): below the first
    /// it is unstable, above the second locked.
    static constexpr double smallestValue = 1e-6;
    static constexpr double largestValue = 1e9;

    /// Progress text for a console (the feedback's progress text): "<br>" becomes a line break,
    /// other tags go.
    void writeToConsole(const QString& text) const;

protected:
    void run() override;

private:
    /// Solves load case i (with its geometry-evolution iterations); answers its last status.
    int solveLoadCase(int i);
    /// The passes of one iteration of a load case; answers the last status.
    int runPasses(int i, LoadCase& loadCase);
    // The steps of runPasses, on the state of the load case's passes.
    struct Passes;
    /// The factor search's start in factor-on-strength mode, the members per pass.
    void startPasses(Passes& passes);
    /// The pass's counts and its table row; a filter pass applies the filter first. False when
    /// the filter left nothing to solve again.
    bool beginPass(Passes& passes);
    /// Solves the program and records the pass.
    void solvePass(Passes& passes);
    /// The solve status as the passes read it (an optimum out of bounds, or resting on the "no
    /// mechanism" column, is none) and the counts of slow or undecided results in a row.
    void readStatus(Passes& passes);
    /// True, with the pass marked stopped, when a stop was asked.
    bool stopPass(Passes& passes);
    void markStopped(Passes& passes);
    /// A failed solve in factor-on-load mode: rescaled and solved again, or given up.
    void retryFailedSolve(Passes& passes);
    /// The violation search of a solved pass, then the stall, the tuning and the pass's end; false
    /// when a stop ended it.
    bool searchAndAdd(Passes& passes);
    /// Finds the violators above the pass's threshold; false when a stop ended it.
    bool searchViolators(Passes& passes);
    /// Lowers the threshold until a pass's worth of violators is found (or the floor); answers it.
    double lowerThreshold(Passes& passes, double threshold);
    /// Ends the additions once the optimum has not moved for stallLimit passes.
    void detectStall(Passes& passes);
    /// A program the solver could not settle is tuned harder and solved again.
    void escalateTuning(Passes& passes);
    /// Adds the members, writes the pass's output and moves on to the next pass (or the filter).
    void endPass(Passes& passes);
    void addMembers(Passes& passes);
    void writePassOutput(Passes& passes);
    /// True, with the pass marked stopped, at the pass limit or when a stop was asked.
    bool passLimitReached(Passes& passes);
    void finish();
    /// The run's answer from its scenarios: the critical one (the smallest converged value) is
    /// made active and shown, each scenario's result or reason without one is kept by its load
    /// case, and the project stays locked only when some scenario was solved to optimality.
    void summary();
    // The steps of summary().
    /// Where the search for the smallest factor starts: no factor a scenario keeps reaches it.
    static constexpr double noFactor = 1e30;
    /// The result of a run that completed, from its scenarios, and the reasons of those without
    /// a factor.
    kfx::SolveResult summarizeScenarios(QStringList& reasons);
    /// Keeps scenario k's result (or why it has none) in its load case and answers it; a reason
    /// for a scenario without a factor is added to the reasons.
    kfx::ScenarioResult summarizeScenario(int k, int count, QStringList& reasons);
    /// A run without an answer: the project keeps none, and the reasons are logged.
    void keepNoAnswer(const QStringList& reasons);
    /// A run with an answer: the critical scenario's factor becomes the project's, and is logged.
    void keepAnswer(const QStringList& reasons);
    /// Makes the critical scenario current and selects and marks its tab.
    void showCriticalScenario(int number);
    /// After a solve that ended solved: every load case's result display (a failure is logged).
    void showResults();
    /// Reports a build that failed and unlocks the project.
    void buildFailed();
    Project* project() const { return &project_; }
    bool factorStrength() const;
    /// What the answer is: "Solution", or the adequacy factor on loads or on strengths.
    QString resultLabel();
    /// A line for the log, to the feedback.
    void log(const QString& text) const;
    /// The progress table of the solve (the header, a row per pass, the results), to the feedback.
    void startOutputTable(const QStringList& titles) const;
    void addOutputTableRow(const QStringList& cells) const;
    void setOutputTableCells(const QStringList& cells, int firstColumn) const;
    /// The output table has ended: the lines held while it was open follow it.
    void endOutputTable() const;
    /// Makes the project's next run, with this solver's feedback.
    void newRun();
    /// Whether a stop was asked of the run being made.
    bool stopRequested() const;

    Project& project_;
    SolveFeedback* feedback_ = nullptr;
    std::unique_ptr<SolveFeedback> own_;
    QString logFileBase_;

    unsigned int evolvingIteration_ = 0;
    unsigned int scalingRetries_ = 0;
    bool keepSolution_ = false;
    QString resultText_;
    QString failureReason_;
    QString answerText_;
    bool running_ = false;
    kfx::SolveResult result_;
    bool quiet_ = true;
    bool adaptiveProblemRefinement_ = false;
    bool wantsFilter_ = false;
    RunSettings settings_;
    bool destroyRequested_ = false;
    // The pass state the end of a load case reads.
    int lastPass_ = 1;
    int lastVariables_ = 0;
    int lastConstraints_ = 0;
    double lastValue_ = 0.0;
};

} // namespace ult
