#include "ult/Solver.h"

#include "eng/Solution.h"
#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Console.h"
#include "kfx/core/Exception.h"
#include "kfx/selection/Selection.h"
#include "mpl/Problem.h"
#include "ult/DiagnosticMessages.h"
#include "ult/FOSFinder.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/PassStall.h"
#include "ult/PhaseTimes.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveRun.h"
#include "ult/SolveView.h"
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

kfx::Application* application() { return kfx::Application::instance(); }

/// A log line as plain text: a line break becomes a blank and the tags go.
QString plainText(QString text) {
    text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return text.remove(tags).simplified();
}

} // namespace

bool Solver::executeMode() {
    kfx::Application* app = application();
    return app && app->isExecuteMode();
}

namespace {
bool unattended() {
    kfx::Application* app = application();
    return kfx::Application::silentMode() || (app && (app->isTestRun() || app->isSilentOrChecking()));
}

} // namespace

void Solver::writeToConsole(const QString& text) {
    if (!executeMode())
        return;
    QString plain = text;
    plain.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    plain.remove(tags);
    kfx::Console::write(plain);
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

void processEvents() { SolveView::instance().processEvents(); }
} // namespace

Solver* Solver::instance() {
    kfx::Application* app = application();
    auto* project = app ? dynamic_cast<Project*>(app->project()) : nullptr;
    return project ? &project->solver() : nullptr;
}

void Solver::release(std::unique_ptr<Solver> solver) {
    if (solver && solver->running_)
        solver.release()->destroyRequested_ = true;
}

Solver::Solver(Project& project) : project_(project) {}

eng::Project* Solver::solvedProject() const { return &project_; }

void Solver::log(const QString& text) const {
    if (feedback_)
        feedback_->pushInfo(text);
    else if (kfx::Application* app = application())
        app->log(text);
}

void Solver::startOutputTable(const QStringList& titles) const {
    if (feedback_)
        feedback_->startTable(titles);
    else if (kfx::Application* app = application())
        app->startOutputTable(titles);
}

void Solver::addOutputTableRow(const QStringList& cells) const {
    if (feedback_)
        feedback_->addTableRow(cells);
    else if (kfx::Application* app = application())
        app->addOutputTableRow(cells);
}

void Solver::setOutputTableCells(const QStringList& cells, int firstColumn) const {
    if (feedback_)
        feedback_->setTableCells(cells, firstColumn);
    else if (kfx::Application* app = application())
        app->setOutputTableCells(cells, firstColumn);
}

Solver::~Solver() = default;

bool Solver::factorStrength() const { return project_.solveType() == Project::FactorStrengths; }

void Solver::newRun() {
    project_.resetMatrix();
    project_.solveRun()->setFeedback(feedback_);
}

bool Solver::stopRequested() const {
    if (const SolveRun* run = project_.solveRun())
        return run->isStopRequested();
    return kfx::Application::isStopRequested();
}

bool Solver::useConnectivityList() const {
    return !project_.solveRun() || project_.solveRun()->search().useConnectivityList;
}

int Solver::answerPrecision() const { return Settings::instance()->solveAnswerPrecision(); }

void Solver::start() {
    // The run processes pending events, and a command among them may ask for another solve.
    if (running_) {
        log(tr("A solve is already running; the new solve was not started."));
        return;
    }
    running_ = true;
    eng::Solver::start();
    running_ = false;
    if (destroyRequested_)
        delete this;
}

bool Solver::build() {
    setState(Built);
    Project* p = project();
    p->setLocked(true);
    newRun();
    kfx::Application::setStopRequested(false);
    for (LoadCase* lc : p->loadCases().elements())
        lc->attachProblem(*p->matrix());
    if (!p->buildProblem()) {
        setState(BuildFailed);
        return false;
    }
    return true;
}

void Solver::clearSolution() {
    if (kfx::Selection::exists())
        kfx::Selection::instance().clear();
    if (Project* p = project()) {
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
    failureReason_ = tr("The problem could not be built, so it was not solved.");
    log(failureReason_);
    if (Project* p = project())
        p->setLocked(false);
    // Unlocking resets the project, and with it the state: the state still tells what happened.
    setState(BuildFailed);
}

void Solver::run() {
    Project* p = project();
    newSolution();
    hasAnswer_ = false;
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
        return;
    }

    kfx::Application::setStopRequested(false);
    SolveView::instance().storeCamera();
    processEvents();
    p->captureViewImages(true);
    emit started();

    Settings* settings = Settings::instance();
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
    SolveView::instance().captureNodesImage();
    setFinalSolve(false);
    maxIterations_ = settings->maxIterations();
    memberAddRatio_ = settings->memberAddRatio();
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
    quiet_ = !settings->displayIterationInformation();
    writeHeader(quiet_);

    for (int i = 1; i <= p->loadCaseCount(); ++i)
        if (solveLoadCase(i) == mpl::Stopped)
            break;
    finish();
}

int Solver::solveLoadCase(int i) {
    Project* p = project();
    processEvents();
    LoadCase* lc = p->loadCase(static_cast<unsigned>(i));
    if (!lc)
        return 0;
    lc->makeCurrent();
    SolveView::instance().showLoadCaseNumber(i);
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

int Solver::runPasses(int i, LoadCase& lc) {
    Project* p = project();
    if (!p->solveRun())
        newRun();
    SolveRun& run = *p->solveRun();
    Matrix* matrix = &run.matrix();
    SearchState& search = run.search();
    auto& violators = run.violators();
    const bool fos = factorStrength();
    double P = 1e99;
    p->setMaxViolation(0.0);
    int j = 1;
    // At least one member per pass: with fewer connections than the ratio's reciprocal the
    // violators would never be added and the passes would spin to the limit.
    const int n = std::max(1, static_cast<int>(p->numberOfConnections() * memberAddRatio_));
    bool go = true;
    bool filter = false;
    QElapsedTimer watch;
    watch.start();
    int slow = 0, scaling = 0, failures = 0, consecutiveFailures = 0, tuningStage = 0;
    scalingRetries_ = 0;
    if (fos) {
        if (i > 1) {
            p->setStrengthFactor(1.0);
            p->forAllZones(&eng::Zone::applyStrengthFactor);
        }
        p->createFosFinder();
        p->allowNoMechanism();
    }
    const int R = fos ? 0 : rescaleLimit;
    int status = 0;
    double value = 0.0;
    eng::SearchStep r;
    const QString name = lc.name();
    const QString setName = lc.designFactorsName();
    QString passText;
    int V0 = 0, C0 = 0;
    violators.clear();
    const NewSolution fresh(search);
    PassStall stall(stallLimit);

    for (;;) {
        search.sameSolution = false;
        V0 = matrix->numVariables();
        C0 = matrix->numConstraints();
        const bool filterPass = filter;
        if (filterPass) {
            search.filterChanged = false;
            p->forAllZones(&eng::Zone::applyFilter);
            if (!search.filterChanged && p->maxViolation() <= thresholdFloor)
                break;
        }
        passText = QLocale().toString(j);
        if (filterPass)
            passText += tr(" (filter)");
        beginPassRow(quiet_, i, name, setName, passText, V0, C0);

        matrix->passNumber = j;
        {
            PhaseScope phase(PhaseTimes::Lp);
            if (PhaseTimes* times = PhaseTimes::active())
                ++times->passes;
            search.sameSolution = false;
            value = p->solveMatrix();
        }
        mpl::Problem* problem = lc.problem();
        status = matrix->status(problem);
        // An optimum on the "no mechanism" column is the lock of this layout at the factor tried,
        // as an infeasible program would be: never an adequacy factor.
        if (status == mpl::Optimal && matrix->restsOnNoMechanism(problem))
            status = mpl::Infeasible;
        else if (status == mpl::Optimal && value < smallestValue)
            status = mpl::Unbounded;
        else if (status == mpl::Optimal && value > largestValue)
            status = mpl::Infeasible;
        if (problem)
            problem->setStatus(status);
        if (status == mpl::SlowProgress) {
            ++slow;
            scaling = 0;
        } else if (status == mpl::UnknownLargeGap) {
            ++scaling;
            slow = 0;
        } else {
            slow = 0;
            scaling = 0;
        }
        eng::Iteration* record = solution()->addIteration(i);
        record->setUpperBound(value);
        record->setStatus(status);
        record->setStrengthFactor(p->factorOnStrength());
        lastValue_ = value;
        // A stop ends the pass at once, here or between the steps of the search below: nothing of
        // a stopped program is searched, added or read.
        const auto stoppedNow = [&] {
            if (!run.isStopRequested())
                return false;
            status = mpl::Stopped;
            if (problem)
                problem->setStatus(status);
            record->setStatus(status);
            return true;
        };
        if (stoppedNow())
            break;
        const double F = p->factorOnStrength();
        const bool ok = status == mpl::Optimal || (status == mpl::SlowProgress && slow <= acceptedRepeats);

        bool repeat = false;
        if (!fos && !ok) {
            ++failures;
            ++consecutiveFailures;
            if (consecutiveFailures <= R && p->scaleProblem(failures)) {
                addSolveCells(quiet_, value, F, 128, 0, QString(), false);
                repeat = true;
            } else if (status == mpl::UnknownLargeGap && scaling <= acceptedRepeats) {
                repeat = true;
            } else {
                addSolveCells(quiet_, value, F, status, 0, QString(), status == mpl::UnknownLargeGap);
                go = false;
            }
        } else if (status == mpl::UnknownLargeGap && scaling <= acceptedRepeats) {
            repeat = true;
        } else {
            consecutiveFailures = 0;
            if (j == 1)
                P = scan(search, [&] { return p->findMaxViolation(*record); });
            double T = std::max(thresholdFall * P, thresholdFloor);
            run.setThreshold(T);
            processEvents();
            if (stoppedNow())
                break;
            scan(search, [&] { p->updateViolationList(*record); });
            r = record->searchStep();
            status = record->status();
            addSolveCells(quiet_, value, r.factor, status, r.status, r.message, false);
            if (stoppedNow())
                break;
            if (violators.empty() && T > thresholdFloor) {
                T = std::max(thresholdFall * p->maxViolation(), thresholdFloor);
                run.setThreshold(T);
                scan(search, [&] { p->updateViolationList(*record); });
            }
            while (static_cast<int>(violators.size()) < n && T > thresholdFloor && !run.isStopRequested()) {
                violators.clear();
                T = std::max(thresholdFall * T, thresholdFloor);
                run.setThreshold(T);
                scan(search, [&] { p->updateViolationList(*record); });
            }
            if (stoppedNow())
                break;
            P = T;
            go = !violators.empty();
            if (status != mpl::Optimal)
                stall.reset();
            else if (stall.settled(value, F) && go) {
                violators.clear();
                log(tr("\n The adequacy factor has not changed for %1 passes: no further members are added.")
                        .arg(stallLimit));
                // A search step whose optimum settled is as finished as one with nothing violated:
                // the search takes its step from it and goes on to its next factor.
                if (fos) {
                    p->stepFactorSearch(*record);
                    r = record->searchStep();
                    status = record->status();
                }
                go = !violators.empty();
            }
            if (!go && !filterPass && (status == mpl::SlowProgress || status == mpl::UnknownLargeGap) &&
                tuningStage < lastTuningStage) {
                matrix->tuneSolver(++tuningStage);
                go = true;
            } else if (!go && status == mpl::SlowProgress && R > 0) {
                slow = acceptedRepeats + 1;
                repeat = true;
            } else if (filterPass) {
                go = go && p->filterPassAddsMembers();
            }
            if (!repeat) {
                processEvents();
                if (go) {
                    PhaseScope phase(PhaseTimes::Add);
                    run.sortViolators();
                    const int count = std::min(n, static_cast<int>(violators.size()));
                    for (int k = 0; k < count; ++k)
                        violators[static_cast<std::size_t>(k)]->add();
                }
                violators.clear();
                const int variablesAdded = matrix->numVariables() - V0;
                const int constraintsAdded = matrix->numConstraints() - C0;
                const double seconds = watch.restart() / 1000.0;
                const double violationPercent = (p->previousMaxViolation() - 1.0) * 100.0;
                if (quiet_)
                    SolveView::instance().showStatusMessage(
                        passStatusText(i, j, value, status, r.factor, r.status), 0);
                if (!(filterPass && !p->filterPassAddsMembers()))
                    addPassStatistics(quiet_, violationPercent, variablesAdded, constraintsAdded, seconds);
                SolveView::instance().showProgress(
                    progressText(i, j, value, status, F, p->numberOfConnections(), seconds));
                ++j;
                if (status == mpl::Optimal)
                    p->updateSolution();
                processEvents();
                processEvents();
                if (!go && !filterPass && wantsFilter_) {
                    go = true;
                    filter = true;
                }
            }
        }
        lastPass_ = j;
        lastVariables_ = V0;
        lastConstraints_ = C0;
        if (!repeat && !go)
            break;
        if (static_cast<double>(j) > maxIterations_ || run.isStopRequested()) {
            status = mpl::Stopped;
            if (problem)
                problem->setStatus(status);
            record->setStatus(status);
            if (!quiet_) {
                beginPassRow(false, i, name, setName, passText, V0, C0);
                addSolveCells(false, 0.0, F, mpl::Stopped, r.status, r.message, false);
            }
            break;
        }
    }
    violators.clear();
    return status;
}

void Solver::finish() {
    Project* p = project();
    if (quiet_ && executeMode())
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
        for (int k = 1; k <= p->loadCaseCount(); ++k)
            if (LoadCase* lc = p->loadCase(static_cast<unsigned>(k))) {
                lc->setSolvedValue(0.0);
                lc->setSolvedStatus(mpl::Stopped);
                lc->setNoResultText(statusText(0.0, mpl::Stopped, false, false));
            }
        log(tr("\n Solver was terminated."));
        log(tr("Solving was terminated by the user"));
        SolveView::instance().beep();
        p->setLocked(false);
        SolveView::instance().showStatusMessage(tr("Solver was stopped"), 5000);
    } else {
        p->setLocked(true);
        const QString finished = QStringLiteral("Finished solving.");
        SolveView::instance().showStatusMessage(finished, 3);
        if (kfx::Application* app = application())
            app->writeLogFile(finished);
        summary();
        showResults();
    }
    if (executeMode())
        writeToConsole(QStringLiteral("\nPress enter to continue...\n"));
    SolveView::instance().updateViews();
}

void Solver::summary() {
    Project* p = project();
    const bool fos = factorStrength();
    double best = 1e30;
    eng::Iteration* critical = nullptr;
    bool anyFailed = false;
    bool anyStatus1 = false;
    QStringList reasons;
    const int count = p->loadCaseCount();
    for (int k = 1; k <= count; ++k) {
        eng::Iteration* record = solution()->iteration(k);
        LoadCase* lc = p->loadCase(static_cast<unsigned>(k));
        if (!record) {
            // Never reached: the solve ended before it.
            if (lc) {
                lc->setSolvedValue(0.0);
                lc->setNoResultText(statusText(0.0, mpl::Stopped, false, false));
            }
            continue;
        }
        double v = 0.0;
        bool converged = false;
        bool solved = false;
        if (fos) {
            v = record->strengthFactor();
            // A pass ended by the pass limit carries no result, whatever its search record says.
            converged = record->searchStep().found && v > 0.0 && record->status() != mpl::Stopped;
            solved = record->status() == mpl::Optimal;
        } else {
            v = record->upperBound();
            converged = solved = record->status() == mpl::Optimal;
        }
        if (lc) {
            lc->setSolvedValue(converged ? v : 0.0);
            lc->setSolvedStatus(record->status());
            const eng::SearchStep r = record->searchStep();
            lc->setNoResultText(converged ? QString()
                                : fos ? strengthResultText(v, record->status(), r.status, r.message, false)
                                      : statusText(v, record->status(), false, false));
        }
        if (converged && v < best) {
            best = v;
            critical = record;
        }
        if (!converged) {
            anyFailed = true;
            const QString reason =
                failureReasonText(record->status(), record->searchStep().status, fos, stopRequested());
            reasons << (count > 1 ? tr("Scenario %1: %2").arg(k).arg(reason) : reason);
        }
        if (solved)
            anyStatus1 = true;
    }
    if (!critical) {
        // No answer: the project keeps none, and nothing may read an earlier one as this run's.
        p->setAnswer(0.0);
        p->setActiveLoadCaseNumber(-1);
        p->setLocked(false);
        log(summaryText(count, false, anyFailed, best, 0, 0, QString(), QString()));
        failureReason_ = reasons.join(QStringLiteral(" "));
        if (failureReason_.isEmpty())
            failureReason_ = tr("No scenario was solved.");
        log(tr("Reason: %1").arg(failureReason_));
    } else {
        hasAnswer_ = true;
        p->setActiveLoadCaseNumber(critical->number());
        p->setAnswer(best);
        const QString name = p->activeLoadCase()->name();
        const eng::SearchStep r = critical->searchStep();
        const QString line =
            summaryText(count, true, anyFailed, best, critical->status(), r.status, r.message, name);
        log(line);
        answerText_ = plainText(line);
        if (!reasons.isEmpty())
            log(tr("Scenarios without a result: %1").arg(reasons.join(QStringLiteral(" "))));
        if (count > 1) {
            p->activeLoadCase()->makeCurrent();
            SolveView::instance().showLoadCaseNumber(critical->number());
            SolveView::instance().markLoadCaseTab(critical->number());
        }
    }
    if (!anyStatus1)
        p->setLocked(false);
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
    if (unattended() || executeMode()) {
        if (errors > 0) {
            writeToConsole(
                QStringLiteral("\nThis file could not be solved, because of %1 error(s).\n").arg(errors));
            return false;
        }
        return true;
    }
    const int level = Settings::instance()->onSolveWarningDisplayLevel();
    const bool show = errors > 0 || level == 0 || (level == 1 && warnings > 0);
    if (!show)
        return true;
    SolveView::instance().restoreOverrideCursor();
    const bool accepted = SolveView::instance().showDiagnosticDialog(messages, errors == 0);
    return errors == 0 && accepted;
}

} // namespace ult
