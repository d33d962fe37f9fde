#include "ult/Solver.h"

#include "eng/Solution.h"
#include "eng/Zone.h"
#include "kfx/app/Console.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Exception.h"
#include "mpl/Problem.h"
#include "ult/DiagnosticMessages.h"
#include "ult/FOSFinder.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/PassStall.h"
#include "ult/PhaseTimes.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Violator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace ult {

namespace {
/// The lowest violation threshold: 1 plus the tolerance of the violation search.
constexpr double thresholdFloor = Violator::minimumThreshold;
/// The threshold falls by this factor per pass, and within a pass until enough violators are found.
constexpr double thresholdFall = 0.85;
/// Consecutive slow-progress results accepted, and silent retries of a scaling problem.
constexpr int acceptedRepeats = 5;
/// Rescale-and-retry attempts of a failed solve in factor-on-load mode.
constexpr int rescaleLimit = 5;
constexpr int lastTuningStage = 3;
/// Passes in a row whose checked optimum left the objective where it was, after which the loop
/// stops adding members (PassStall). The shipped examples end on their own within four such
/// passes.
constexpr int stallLimit = 4;

/// A log line as plain text: a line break becomes a blank and the tags go.
QString plainText(QString text) {
    text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return text.remove(tags).simplified();
}

} // namespace

void Solver::writeToConsole(const QString& text) const {
    QString plain = text;
    plain.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    plain.remove(tags);
    feedback().pushProgressText(plain);
}

namespace {
/// Runs one violation scan, counted in the scan phase. Every later scan of the pass looks at the
/// same solution, so the zones may reuse what this one evaluated.
template <typename F> auto scan(SearchState& state, F&& search) {
    PhaseScope phase(PhaseTimes::Scan);
    if (PhaseTimes* times = PhaseTimes::active())
        ++times->scans;
    struct Mark {
        SearchState& state;
        ~Mark() { state.sameSolution = true; }
    } mark{state};
    return search();
}

/// Keeps the zones from reusing a search across solves, also when a pass ends by an exception.
struct NewSolution {
    explicit NewSolution(SearchState& state) : state_(state) { state_.sameSolution = false; }
    ~NewSolution() { state_.sameSolution = false; }
    NewSolution(const NewSolution&) = delete;
    NewSolution& operator=(const NewSolution&) = delete;
    SearchState& state_;
};
} // namespace

void Solver::release(std::unique_ptr<Solver> solver) {
    if (solver && solver->running_)
        solver.release()->destroyRequested_ = true;
}

Solver::Solver(Project& project) : project_(project), own_(std::make_unique<SolveFeedback>()) {}

eng::Project* Solver::solvedProject() const { return &project_; }

SolveFeedback& Solver::feedback() const { return feedback_ ? *feedback_ : *own_; }

void Solver::log(const QString& text) const {
    // While the output table is open the lines wait for its end with the program's.
    if (SolveRun* run = project_.solveRun(); run && run->lineFeedback().holds())
        run->lineFeedback().pushInfo(text);
    else
        feedback().pushInfo(text);
}

void Solver::endOutputTable() const {
    if (SolveRun* run = project_.solveRun())
        run->lineFeedback().release();
}

void Solver::startOutputTable(const QStringList& titles) const { feedback().startTable(titles); }

void Solver::addOutputTableRow(const QStringList& cells) const { feedback().addTableRow(cells); }

void Solver::setOutputTableCells(const QStringList& cells, int firstColumn) const {
    feedback().setTableCells(cells, firstColumn);
}

Solver::~Solver() = default;

bool Solver::factorStrength() const { return project_.solveType() == Project::FactorStrengths; }

void Solver::newRun() {
    project_.resetMatrix();
    project_.solveRun()->setFeedback(&feedback());
    project_.solveRun()->setOptions(settings_);
    project_.solveRun()->matrix().logFileBase = logFileBase_.toStdString();
}

bool Solver::stopRequested() const {
    if (const SolveRun* run = project_.solveRun())
        return run->isStopRequested();
    return feedback().isCanceled();
}

bool Solver::useConnectivityList() const {
    return !project_.solveRun() || project_.solveRun()->search().useConnectivityList;
}

int Solver::answerPrecision() const { return settings_.answerPrecision; }

void Solver::start() {
    // The run processes pending events, and a command among them may ask for another solve.
    if (running_) {
        log(tr("A solve is already running; the new solve was not started."));
        return;
    }
    running_ = true;
    eng::Solver::start();
    running_ = false;
    // A run that ended with an error has no answer, whatever it had found before.
    if ((state() & Failed) != 0)
        result_.call = kfx::SolveCallStatus::Failed;
    if (destroyRequested_)
        delete this;
}

bool Solver::build() {
    setState(Built);
    Project* p = project();
    p->setLocked(true);
    // The fill places nodes by each zone's neighbours: a build that does not follow a solve's checks
    // (a node preview) must not find them as an edit or a file read left them.
    p->updateAdjacentBodies();
    newRun();
    for (LoadCase* lc : p->loadCases().elements())
        lc->attachProblem(*p->matrix());
    if (!p->buildProblem()) {
        setState(BuildFailed);
        return false;
    }
    return true;
}

void Solver::clearSolution() {
    if (Project* p = project()) {
        p->selection().clear();
        if (keepSolution_) {
            keepSolution_ = false;
        } else {
            p->forAllZones(&eng::Zone::clearSolution);
            for (LoadCase* lc : p->loadCases().elements())
                lc->reset();
        }
        if (p->useModelConvection())
            p->clearConvection();
    }
    setState(Ready);
}

void Solver::buildFailed() {
    result_.call = kfx::SolveCallStatus::Failed;
    failureReason_ = tr("The problem could not be built, so it was not solved.");
    log(failureReason_);
    if (Project* p = project())
        p->setLocked(false);
    // Unlocking resets the project, and with it the state: the state still tells what happened.
    setState(BuildFailed);
}

void Solver::run() {
    Project* p = project();
    // The run's helper threads end with the solve, whichever way it ends.
    struct TeamEnd {
        Project* project;
        ~TeamEnd() {
            if (SolveRun* r = project ? project->solveRun() : nullptr)
                r->endTeam();
        }
    } teamEnd{p};
    // A stop asked of the solver's own feedback ended an earlier run; whoever gives a feedback
    // clears its stop request before the run it starts.
    if (!feedback_)
        own_->resetCanceled();
    settings_ = RunSettings::read(*project_.settings());
    newSolution();
    result_ = kfx::SolveResult();
    failureReason_.clear();
    answerText_.clear();
    const bool fos = factorStrength();
    wantsFilter_ = !fos && p->wantsFilterPass();
    setState(Ready);
    p->updateAdjacentBodies();

    if (!runPreSolveCheck()) {
        if (failureReason_.isEmpty())
            failureReason_ = tr("The solve was cancelled after the checks before it.");
        log(tr("Reason: %1").arg(failureReason_));
        setState(CheckErrors);
        result_.call = kfx::SolveCallStatus::Failed;
        return;
    }

    feedback().storeCamera();
    feedback().keepAlive();
    feedback().captureNodesImage();
    emit started();

    adaptiveProblemRefinement_ = true;
    const unsigned int N = p->evolvingIterationNo();
    (void)N;
    evolvingIteration_ = 0;

    {
        PhaseScope phase(PhaseTimes::Build);
        if (!build()) {
            buildFailed();
            return;
        }
    }
    if (stopRequested()) {
        finish();
        return;
    }
    feedback().captureNodesImage();
    setFinalSolve(false);
    {
        PhaseScope phase(PhaseTimes::Build);
        p->createConnections();
    }
    if (stopRequested()) {
        finish();
        return;
    }
    if (LoadCase* first = p->loadCase(1))
        first->makeCurrent();
    p->scaleProblem(0);
    quiet_ = !settings_.displayIterationInformation;
    writeHeader(quiet_);
    // The lines of the passes follow the table, whichever way the run leaves it.
    struct TableEnd {
        const Solver& solver;
        ~TableEnd() { solver.endOutputTable(); }
    } tableEnd{*this};
    if (SolveRun* run = p->solveRun())
        run->lineFeedback().hold();

    for (int i = 1; i <= p->loadCaseCount(); ++i)
        if (solveLoadCase(i) == mpl::Stopped)
            break;
    finish();
}

int Solver::solveLoadCase(int i) {
    Project* p = project();
    feedback().keepAlive();
    LoadCase* lc = p->loadCase(static_cast<unsigned>(i));
    if (!lc)
        return 0;
    lc->makeCurrent();
    feedback().showLoadCaseNumber(i);
    const bool evolving = p->isEvolving();
    const unsigned int N = p->evolvingIterationNo();
    const bool fos = factorStrength();
    for (;;) {
        ++evolvingIteration_;
        if (evolving)
            addOutputTableRow(
                {evolvingIteration_ > N
                     ? QStringLiteral("Solving final geometry again")
                     : QStringLiteral("Solving evolving geometry, iteration %1").arg(evolvingIteration_)});
        int status = runPasses(i, *lc);

        eng::Solution& history = *solution();
        eng::Iteration* record = history.currentIteration();
        const QString name = lc->name();
        const QString setName = lc->designFactorsName();
        if (fos && status != mpl::Stopped && record) {
            // The search record as the last update left it: a factor is reported only when the
            // search found one.
            eng::SearchStep r = record->searchStep();
            const int st = record->status();
            eng::Iteration* end = history.addIteration(i);
            beginPassRow(quiet_, i, name, setName, QLocale().toString(lastPass_), lastVariables_,
                         lastConstraints_);
            double value = 0.0;
            if (r.found && r.nextFactor > 0.0) {
                r.factor = r.nextFactor;
                value = p->targetLoadFactor();
            } else {
                r.found = false;
                r.factor = 0.0;
            }
            end->setUpperBound(value);
            end->setStatus(st);
            end->setStrengthFactor(r.factor);
            end->setSearchStep(r);
            addSolveCells(quiet_, value, r.factor, mpl::Optimal, r.status, r.message, true);
            record = end;
        }
        if (!evolving || evolvingIteration_ > N)
            setFinalSolve(true);
        const eng::SearchStep r = record ? record->searchStep() : eng::SearchStep();
        addResultRow(quiet_, i, name, setName, lastValue_, r.factor, status, r.status, r.message);
        if (status == mpl::Stopped && stopRequested())
            return status;
        p->updateSolution();
        setFinalSolve(false);
        if (evolving && evolvingIteration_ <= N) {
            keepSolution_ = true;
            p->finishEvolvingIteration();
            if (!stopRequested())
                continue;
        }
        return status;
    }
}

/// The state of one load case's passes.
struct Solver::Passes {
    Passes(int number, LoadCase& of, SolveRun& solveRun, bool strengthMode)
        : loadCaseNumber(number), loadCase(of), run(solveRun), strength(strengthMode), name(of.name()),
          factorsName(of.designFactorsName()), rescaleLimit(strengthMode ? 0 : ult::rescaleLimit) {}

    const int loadCaseNumber;
    LoadCase& loadCase;
    SolveRun& run;
    /// Factor-on-strength mode: the factor search steps between the passes.
    const bool strength;
    const QString name;
    const QString factorsName;
    /// Rescale-and-retry attempts allowed of a failed solve (none in factor-on-strength mode).
    const int rescaleLimit;
    /// The most violators added as members per pass.
    int membersPerPass = 1;

    /// The pass being solved, from 1; a repeated solve keeps its number.
    int pass = 1;
    /// The threshold the last pass ended with (the largest violation after the first solve).
    double lastThreshold = 1e99;
    /// Whether the passes go on: the last pass added members, or a filter pass or a tuned solve is due.
    bool goOn = true;
    /// Whether the pass is solved again without adding members (a retry).
    bool repeat = false;
    /// The next pass is a filter pass.
    bool filterNext = false;
    /// The pass being solved is a filter pass.
    bool filterPass = false;

    // What the solve of the pass gave.
    int status = 0;
    double value = 0.0;
    /// The factor on strength the pass was solved at.
    double factorOnStrength = 0.0;
    /// The solve ended on a checked optimum of the "no mechanism" column: the layout's lock is
    /// proven (no mechanism below the column's factor), and a rescaled repeat would only prove it
    /// again.
    bool lockProven = false;
    eng::SearchStep step;
    mpl::Problem* problem = nullptr;
    eng::Iteration* record = nullptr;
    QString passText;
    int variablesBefore = 0;
    int constraintsBefore = 0;

    // Retries and escalation.
    /// Slow-progress results in a row, and results with an unknown status and a large gap in a row.
    int slowRepeats = 0;
    int largeGapRepeats = 0;
    int failures = 0;
    int failuresInARow = 0;
    int tuningStage = 0;
    PassStall stall{stallLimit};

    QElapsedTimer passTimer;
};

int Solver::runPasses(int i, LoadCase& lc) {
    if (!project()->solveRun())
        newRun();
    Passes passes(i, lc, *project()->solveRun(), factorStrength());
    startPasses(passes);
    const NewSolution fresh(passes.run.search());
    for (;;) {
        if (!beginPass(passes))
            break;
        solvePass(passes);
        if (stopPass(passes))
            break;
        passes.factorOnStrength = project()->factorOnStrength();
        passes.repeat = false;
        const bool accepted = passes.status == mpl::Optimal ||
                              (passes.status == mpl::SlowProgress && passes.slowRepeats <= acceptedRepeats);
        if (!passes.strength && !accepted)
            retryFailedSolve(passes);
        else if (passes.status == mpl::UnknownLargeGap && passes.largeGapRepeats <= acceptedRepeats)
            passes.repeat = true;
        else if (!searchAndAdd(passes))
            break;
        lastPass_ = passes.pass;
        lastVariables_ = passes.variablesBefore;
        lastConstraints_ = passes.constraintsBefore;
        if (!passes.repeat && !passes.goOn)
            break;
        if (passLimitReached(passes))
            break;
    }
    passes.run.violators().clear();
    return passes.status;
}

void Solver::startPasses(Passes& passes) {
    Project* p = project();
    p->setMaxViolation(0.0);
    // At least one member per pass: with fewer connections than the ratio's reciprocal the
    // violators would never be added and the passes would spin to the limit.
    passes.membersPerPass =
        std::max(1, static_cast<int>(p->numberOfConnections() * settings_.memberAddRatio));
    passes.passTimer.start();
    scalingRetries_ = 0;
    if (passes.strength) {
        if (passes.loadCaseNumber > 1) {
            p->setStrengthFactor(1.0);
            p->forAllZones(&eng::Zone::applyStrengthFactor);
        }
        p->createFosFinder();
    }
    // A layout without a mechanism ends on the "no mechanism" column's optimum, which is found
    // and checked like any other, where an infeasible program needs a proof: at a friction angle
    // near 90 degrees that proof took the simplex minutes on a Coarse layout, and the barrier
    // stood still on it for its whole budget. An ordinary factor-on-load solve has neither: the
    // column and the watch made its passes up to five times slower.
    const bool mayLock = p->mayHoldNoMechanism();
    if (passes.strength || mayLock)
        p->allowNoMechanism();
    passes.run.matrix().setBarrierStallWatch(mayLock);
    passes.run.violators().clear();
}

bool Solver::beginPass(Passes& passes) {
    Project* p = project();
    SearchState& search = passes.run.search();
    Matrix& matrix = passes.run.matrix();
    search.sameSolution = false;
    passes.variablesBefore = matrix.numVariables();
    passes.constraintsBefore = matrix.numConstraints();
    passes.filterPass = passes.filterNext;
    if (passes.filterPass) {
        search.filterChanged = false;
        p->forAllZones(&eng::Zone::applyFilter);
        // A filter that changed nothing leaves nothing to solve again.
        if (!search.filterChanged && p->maxViolation() <= thresholdFloor)
            return false;
    }
    passes.passText = QLocale().toString(passes.pass);
    if (passes.filterPass)
        passes.passText += tr(" (filter)");
    beginPassRow(quiet_, passes.loadCaseNumber, passes.name, passes.factorsName, passes.passText,
                 passes.variablesBefore, passes.constraintsBefore);
    return true;
}

void Solver::solvePass(Passes& passes) {
    Project* p = project();
    SearchState& search = passes.run.search();
    passes.run.matrix().passNumber = passes.pass;
    {
        PhaseScope phase(PhaseTimes::Lp);
        if (PhaseTimes* times = PhaseTimes::active())
            ++times->passes;
        search.sameSolution = false;
        passes.value = p->solveMatrix();
    }
    readStatus(passes);
    passes.record = solution()->addIteration(passes.loadCaseNumber);
    passes.record->setUpperBound(passes.value);
    passes.record->setStatus(passes.status);
    passes.record->setStrengthFactor(p->factorOnStrength());
    lastValue_ = passes.value;
}

void Solver::readStatus(Passes& passes) {
    mpl::Problem* problem = passes.loadCase.problem();
    passes.problem = problem;
    int status = passes.run.matrix().status(problem);
    passes.lockProven = false;
    // An optimum on the "no mechanism" column is the lock of this layout at the factor tried,
    // as an infeasible program would be: never an adequacy factor.
    if (status == mpl::Optimal && passes.run.matrix().restsOnNoMechanism(problem)) {
        status = mpl::Infeasible;
        passes.lockProven = true;
    } else if (status == mpl::Optimal && passes.value < smallestValue * passes.run.matrix().factorScale())
        status = mpl::Unbounded;
    else if (status == mpl::Optimal && passes.value > largestValue * passes.run.matrix().factorScale())
        status = mpl::Infeasible;
    if (problem)
        problem->setStatus(status);
    passes.status = status;
    if (status == mpl::SlowProgress) {
        ++passes.slowRepeats;
        passes.largeGapRepeats = 0;
    } else if (status == mpl::UnknownLargeGap) {
        ++passes.largeGapRepeats;
        passes.slowRepeats = 0;
    } else {
        passes.slowRepeats = 0;
        passes.largeGapRepeats = 0;
    }
}

bool Solver::stopPass(Passes& passes) {
    // A stop ends the pass at once, after the solve or between the steps of the search: nothing
    // of a stopped program is searched, added or read.
    if (!passes.run.isStopRequested())
        return false;
    markStopped(passes);
    return true;
}

void Solver::markStopped(Passes& passes) {
    passes.status = mpl::Stopped;
    if (passes.problem)
        passes.problem->setStatus(passes.status);
    passes.record->setStatus(passes.status);
}

void Solver::retryFailedSolve(Passes& passes) {
    Project* p = project();
    ++passes.failures;
    ++passes.failuresInARow;
    if (passes.lockProven) {
        // A checked optimum, not a failure: rescaled, the same program ends on the same optimum.
        addSolveCells(quiet_, passes.value, passes.factorOnStrength, passes.status, 0, QString(), false);
        passes.goOn = false;
    } else if (passes.failuresInARow <= passes.rescaleLimit && p->scaleProblem(passes.failures)) {
        addSolveCells(quiet_, passes.value, passes.factorOnStrength, 128, 0, QString(), false);
        passes.repeat = true;
    } else if (passes.status == mpl::UnknownLargeGap && passes.largeGapRepeats <= acceptedRepeats) {
        passes.repeat = true;
    } else {
        addSolveCells(quiet_, passes.value, passes.factorOnStrength, passes.status, 0, QString(),
                      passes.status == mpl::UnknownLargeGap);
        passes.goOn = false;
    }
}

bool Solver::searchAndAdd(Passes& passes) {
    passes.failuresInARow = 0;
    if (!searchViolators(passes))
        return false;
    detectStall(passes);
    escalateTuning(passes);
    if (!passes.repeat)
        endPass(passes);
    return true;
}

bool Solver::searchViolators(Passes& passes) {
    Project* p = project();
    SearchState& search = passes.run.search();
    eng::Iteration& record = *passes.record;
    if (passes.pass == 1)
        passes.lastThreshold = scan(search, [&] { return p->findMaxViolation(record); });
    double threshold = std::max(thresholdFall * passes.lastThreshold, thresholdFloor);
    passes.run.setThreshold(threshold);
    feedback().keepAlive();
    if (stopPass(passes))
        return false;
    scan(search, [&] { p->updateViolationList(record); });
    passes.step = record.searchStep();
    passes.status = record.status();
    addSolveCells(quiet_, passes.value, passes.step.factor, passes.status, passes.step.status,
                  passes.step.message, false);
    if (stopPass(passes))
        return false;
    threshold = lowerThreshold(passes, threshold);
    if (stopPass(passes))
        return false;
    passes.lastThreshold = threshold;
    passes.goOn = !passes.run.violators().empty();
    return true;
}

double Solver::lowerThreshold(Passes& passes, double threshold) {
    Project* p = project();
    SearchState& search = passes.run.search();
    auto& violators = passes.run.violators();
    eng::Iteration& record = *passes.record;
    // Nothing above the threshold: it falls to just below the largest violation found.
    if (violators.empty() && threshold > thresholdFloor) {
        threshold = std::max(thresholdFall * p->maxViolation(), thresholdFloor);
        passes.run.setThreshold(threshold);
        scan(search, [&] { p->updateViolationList(record); });
    }
    // Then on until a pass's worth of violators is found, or the floor.
    while (static_cast<int>(violators.size()) < passes.membersPerPass && threshold > thresholdFloor &&
           !passes.run.isStopRequested()) {
        violators.clear();
        threshold = std::max(thresholdFall * threshold, thresholdFloor);
        passes.run.setThreshold(threshold);
        scan(search, [&] { p->updateViolationList(record); });
    }
    return threshold;
}

void Solver::detectStall(Passes& passes) {
    auto& violators = passes.run.violators();
    if (passes.status != mpl::Optimal) {
        passes.stall.reset();
        return;
    }
    if (!passes.stall.settled(passes.value, passes.factorOnStrength) || !passes.goOn)
        return;
    violators.clear();
    log(tr("\n The adequacy factor has not changed for %1 passes: no further members are added.")
            .arg(stallLimit));
    // A search step whose optimum settled is as finished as one with nothing violated: the search
    // takes its step from it and goes on to its next factor.
    if (passes.strength) {
        project()->stepFactorSearch(*passes.record);
        passes.step = passes.record->searchStep();
        passes.status = passes.record->status();
    }
    passes.goOn = !violators.empty();
}

void Solver::escalateTuning(Passes& passes) {
    const bool unsettled = passes.status == mpl::SlowProgress || passes.status == mpl::UnknownLargeGap;
    if (!passes.goOn && !passes.filterPass && unsettled && passes.tuningStage < lastTuningStage) {
        // Nothing to add to a program the solver could not settle: it is solved again, tuned
        // harder.
        passes.run.matrix().tuneSolver(++passes.tuningStage);
        passes.goOn = true;
    } else if (!passes.goOn && passes.status == mpl::SlowProgress && passes.rescaleLimit > 0) {
        // Slow progress at the last stage: the next solve of the same program must converge.
        passes.slowRepeats = acceptedRepeats + 1;
        passes.repeat = true;
    } else if (passes.filterPass) {
        passes.goOn = passes.goOn && project()->filterPassAddsMembers();
    }
}

void Solver::endPass(Passes& passes) {
    Project* p = project();
    feedback().keepAlive();
    if (passes.goOn)
        addMembers(passes);
    passes.run.violators().clear();
    writePassOutput(passes);
    ++passes.pass;
    if (passes.status == mpl::Optimal)
        p->updateSolution();
    feedback().keepAlive();
    feedback().keepAlive();
    if (!passes.goOn && !passes.filterPass && wantsFilter_) {
        passes.goOn = true;
        passes.filterNext = true;
    }
}

void Solver::addMembers(Passes& passes) {
    PhaseScope phase(PhaseTimes::Add);
    auto& violators = passes.run.violators();
    passes.run.sortViolators();
    const int count = std::min(passes.membersPerPass, static_cast<int>(violators.size()));
    for (int k = 0; k < count; ++k)
        violators[static_cast<std::size_t>(k)]->add();
}

void Solver::writePassOutput(Passes& passes) {
    Project* p = project();
    const Matrix& matrix = passes.run.matrix();
    const int variablesAdded = matrix.numVariables() - passes.variablesBefore;
    const int constraintsAdded = matrix.numConstraints() - passes.constraintsBefore;
    const double seconds = passes.passTimer.restart() / 1000.0;
    const double violationPercent = (p->previousMaxViolation() - 1.0) * 100.0;
    if (quiet_)
        feedback().showStatusMessage(passStatusText(passes.loadCaseNumber, passes.pass, passes.value,
                                                    passes.status, passes.step.factor, passes.step.status),
                                     0);
    if (!(passes.filterPass && !p->filterPassAddsMembers()))
        addPassStatistics(quiet_, violationPercent, variablesAdded, constraintsAdded, seconds);
    feedback().showProgress(progressText(passes.loadCaseNumber, passes.pass, passes.value, passes.status,
                                         passes.factorOnStrength, p->numberOfConnections(), seconds));
}

bool Solver::passLimitReached(Passes& passes) {
    if (static_cast<double>(passes.pass) <= settings_.maxIterations && !passes.run.isStopRequested())
        return false;
    markStopped(passes);
    if (!quiet_) {
        beginPassRow(false, passes.loadCaseNumber, passes.name, passes.factorsName, passes.passText,
                     passes.variablesBefore, passes.constraintsBefore);
        addSolveCells(false, 0.0, passes.factorOnStrength, mpl::Stopped, passes.step.status,
                      passes.step.message, false);
    }
    return true;
}

void Solver::finish() {
    Project* p = project();
    endOutputTable();
    if (quiet_)
        writeToConsole(QStringLiteral("\n"));
    keepSolution_ = false;
    setFinalSolve(true);
    setState(Finished);
    // Stopped by the Stop button or by Escape: no answer is kept and the project stays editable.
    if (isStopped() || stopRequested()) {
        failureReason_ = tr("The solve was stopped by the user.");
        p->setAnswer(0.0);
        p->setActiveLoadCaseNumber(-1);
        // No scenario keeps a result, also one that converged before the stop.
        result_.call = kfx::SolveCallStatus::Stopped;
        result_.scenarios.assign(static_cast<std::size_t>(std::max(p->loadCaseCount(), 0)),
                                 kfx::ScenarioResult{kfx::ScenarioStatus::Stopped, 0.0, false});
        for (int k = 1; k <= p->loadCaseCount(); ++k)
            if (LoadCase* lc = p->loadCase(static_cast<unsigned>(k))) {
                lc->setSolvedValue(0.0);
                lc->setSolvedStatus(mpl::Stopped);
                lc->setNoResultText(statusText(0.0, mpl::Stopped, false, false));
            }
        log(tr("\n Solver was terminated."));
        feedback().beep();
        p->setLocked(false);
    } else {
        p->setLocked(true);
        const QString finished = QStringLiteral("Finished solving.");
        feedback().showStatusMessage(finished, 3);
        feedback().writeLogLine(finished);
        summary();
        // A project without views (the copy a window solves) leaves the results to present(),
        // once the window shows it.
        if (p->drawsViews())
            showResults();
        // The views made after the solve start shown: only the current scenario's mechanism and
        // diagrams stay in sight (one scenario's labels drew over another's).
        const LoadCase* current = p->currentLoadCase();
        for (LoadCase* loadCase : p->loadCases().elements())
            if (loadCase && loadCase != current)
                loadCase->hideView();
    }
    feedback().updateViews();
}

kfx::ScenarioResult Solver::summarizeScenario(int k, int count, QStringList& reasons) {
    Project* p = project();
    const bool fos = factorStrength();
    eng::Iteration* record = solution()->iteration(k);
    LoadCase* lc = p->loadCase(static_cast<unsigned>(k));
    kfx::ScenarioResult scenario;
    if (!record) {
        // Never reached: the solve ended before it.
        if (lc) {
            lc->setSolvedValue(0.0);
            lc->setNoResultText(statusText(0.0, mpl::Stopped, false, false));
        }
        return scenario;
    }
    double v = 0.0;
    bool converged = false;
    if (fos) {
        v = record->strengthFactor();
        // A pass ended by the pass limit carries no result, whatever its search record says.
        converged = record->searchStep().found && v > 0.0 && record->status() != mpl::Stopped;
    } else {
        v = record->upperBound();
        converged = record->status() == mpl::Optimal;
    }
    if (lc) {
        lc->setSolvedValue(converged ? v : 0.0);
        lc->setSolvedStatus(record->status());
        const eng::SearchStep r = record->searchStep();
        lc->setNoResultText(converged ? QString()
                            : fos     ? strengthResultText(v, record->status(), r.status, r.message, false)
                                      : statusText(v, record->status(), false, false));
    }
    scenario.status = converged ? kfx::ScenarioStatus::Solved : kfx::ScenarioStatus::NoFactor;
    scenario.adequacyFactor = converged ? v : 0.0;
    scenario.optimal = record->status() == mpl::Optimal;
    if (!converged) {
        const QString reason =
            failureReasonText(record->status(), record->searchStep().status, fos, stopRequested());
        reasons << (count > 1 ? tr("Scenario %1: %2").arg(k).arg(reason) : reason);
    }
    return scenario;
}

kfx::SolveResult Solver::summarizeScenarios(QStringList& reasons) {
    kfx::SolveResult result;
    result.call = kfx::SolveCallStatus::Completed;
    const int count = project()->loadCaseCount();
    // The critical scenario has the smallest factor; of equal factors the first stays.
    double best = noFactor;
    for (int k = 1; k <= count; ++k) {
        const kfx::ScenarioResult scenario = summarizeScenario(k, count, reasons);
        result.scenarios.push_back(scenario);
        if (scenario.hasFactor() && scenario.adequacyFactor < best) {
            best = scenario.adequacyFactor;
            result.criticalScenario = k;
            result.adequacyFactor = best;
        }
    }
    return result;
}

void Solver::keepNoAnswer(const QStringList& reasons) {
    Project* p = project();
    // No answer: the project keeps none, and nothing may read an earlier one as this run's.
    p->setAnswer(0.0);
    p->setActiveLoadCaseNumber(-1);
    p->setLocked(false);
    log(summaryText(static_cast<int>(result_.scenarios.size()), false, result_.anyWithoutFactor(), noFactor,
                    0, 0, QString(), QString()));
    failureReason_ = reasons.join(QStringLiteral(" "));
    if (failureReason_.isEmpty())
        failureReason_ = tr("No scenario was solved.");
    log(tr("Reason: %1").arg(failureReason_));
}

void Solver::keepAnswer(const QStringList& reasons) {
    Project* p = project();
    const eng::Iteration* critical = solution()->iteration(result_.criticalScenario);
    const int count = static_cast<int>(result_.scenarios.size());
    p->setActiveLoadCaseNumber(critical->number());
    p->setAnswer(result_.adequacyFactor);
    const QString name = p->activeLoadCase()->name();
    const eng::SearchStep r = critical->searchStep();
    const QString line = summaryText(count, true, result_.anyWithoutFactor(), result_.adequacyFactor,
                                     critical->status(), r.status, r.message, name);
    log(line);
    answerText_ = plainText(line);
    if (!reasons.isEmpty())
        log(tr("Scenarios without a result: %1").arg(reasons.join(QStringLiteral(" "))));
    if (count > 1)
        showCriticalScenario(critical->number());
}

void Solver::showCriticalScenario(int number) {
    project()->activeLoadCase()->makeCurrent();
    feedback().showLoadCaseNumber(number);
    feedback().markLoadCaseTab(number);
}

void Solver::summary() {
    QStringList reasons;
    result_ = summarizeScenarios(reasons);
    if (result_.hasAnswer())
        keepAnswer(reasons);
    else
        keepNoAnswer(reasons);
    if (!result_.anyOptimal())
        project()->setLocked(false);
}

void Solver::present() {
    Project* p = project();
    if (!p || !p->drawsViews() || running_)
        return;
    p->realiseViews();
    if (result_.hasAnswer() && p->isLocked()) {
        try {
            p->activeLoadCase()->makeCurrent();
        } catch (const kfx::Exception&) {
            // No critical load case: nothing to make current.
        }
        showResults();
        // The views made after the solve start shown: only the current scenario's mechanism and
        // diagrams stay in sight (one scenario's labels drew over another's).
        const LoadCase* current = p->currentLoadCase();
        for (LoadCase* loadCase : p->loadCases().elements())
            if (loadCase && loadCase != current)
                loadCase->hideView();
    }
    feedback().updateViews();
}

void Solver::showResults() {
    Project* p = project();
    if (!p || !p->isLocked())
        return;
    try {
        p->updateLoadCases();
    } catch (const kfx::Exception& error) {
        log(QString::fromUtf8(error.what()));
    }
}

bool Solver::runPreSolveCheck() {
    Project* p = project();
    if (p->loadCaseCount() == 0) {
        p->setLoadCaseCount(1);
        p->setDesignFactorsCount(1);
        p->loadCase(1)->setDesignFactors(p->designFactors(1));
        p->loadCase(1)->makeCurrent();
    }
    DiagnosticMessages messages;
    resultText_.clear();
    p->checkBeforeSolve(messages);
    const int errors = messages.count(DiagnosticMessages::Error);
    const int warnings = messages.count(DiagnosticMessages::Warning);
    resultText_ = preSolveResultText(messages);
    p->setResultText(resultText_);
    log(preSolveLogLine(messages));
    if (errors > 0) {
        QStringList texts;
        for (const QString& text : messages.texts(DiagnosticMessages::Error))
            texts << kfx::removeHtml(text).simplified();
        failureReason_ = tr("The checks before the solve found %1 error(s) in the model: %2")
                             .arg(errors)
                             .arg(texts.join(QStringLiteral(" ")));
    }
    if (errors > 0)
        writeToConsole(
            QStringLiteral("\nThis file could not be solved, because of %1 error(s).\n").arg(errors));
    // Whether the dialog is shown at all (it is not when no one is there to answer it) is the
    // feedback's to decide.
    const int level = settings_.onSolveWarningDisplayLevel;
    const bool show = errors > 0 || level == 0 || (level == 1 && warnings > 0);
    if (!show)
        return true;
    const bool accepted = feedback().showDiagnosticDialog(messages, errors == 0);
    return errors == 0 && accepted;
}

} // namespace ult
