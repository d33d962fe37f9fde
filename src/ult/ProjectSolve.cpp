// The solve operations of the ultimate-limit project that the solve loop drives.

#include "eng/Iteration.h"
#include "eng/Zone.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/shapes/Shape.h"
#include "mpl/Problem.h"
#include "ult/FOSFinder.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"
#include "ult/Violator.h"
#include "ult/Zone.h"

#include <algorithm>
#include <cmath>

namespace ult {

namespace {
/// The layout has converged when no violation exceeds this.
constexpr double convergedViolation = 1.00001;
/// The value a queued factor step gives its violator and the running maximum.
constexpr double stepViolation = 1.1;

/// The search outcome of a solve status.
int outcomeOf(int status) {
    // A status outside these three, such as SlowProgress or SolverError, gives Undetermined, so
    // only an optimal solve counts as Solved.
    switch (status) {
    case mpl::Optimal:
        return FOSFinder::Solved;
    case mpl::Unbounded:
        return FOSFinder::Unstable;
    case mpl::Infeasible:
        return FOSFinder::Locked;
    default:
        return FOSFinder::Undetermined;
    }
}
} // namespace

// Pointers taken from matrix() and fosFinder() belong to the old run and must not be used after
// this call.
void Project::resetMatrix() {
    // The rows and columns of the run before go with it, before the new program is made.
    run_.reset();
    run_ = makeSolveRun(Settings::optimizerBrand());
    run_->setProject(this);
    // A run made outside the solver's own run starts with the settings as they are now.
    run_->setOptions(SolveOptions::read(*settings()));
}

std::unique_ptr<SolveRun> Project::makeSolveRun(int brand) const {
    return std::make_unique<SolveRun>(brand, formulation_);
}

Matrix* Project::matrix() const { return run_ ? &run_->matrix() : nullptr; }

// The order matters: zones are prepared against the run, then filled, then completed. A zone whose
// fill answers false ends the build before completeFill, and the run stays in place. The strength
// factor goes back to 1.0 first, so one left by an earlier search does not carry over.
bool Project::buildProblem() {
    updateBoundingBox();
    setStrengthFactor(1.0);
    if (!run_)
        resetMatrix();
    forAllZones(&eng::Zone::prepareSolve, *run_);
    if (!allZonesTrue(&eng::Zone::fill))
        return false;
    forAllZones(&eng::Zone::completeFill);
    run_->feedback().keepAlive();
    return true;
}

void Project::createConnections() {
    if (!run_)
        resetMatrix();
    run_->search().connectionsSucceeded = true;
    forAllZones(&eng::Zone::createConnections);
    if (!run_->search().connectionsSucceeded)
        showUnexpectedProblemWarning();
}

double Project::solveMatrix() {
    if (!run_)
        resetMatrix();
    return run_->matrix().solve(nullptr);
}

// Derives one factor from the mean absolute lambda coefficient and applies it to every problem
// alike. Stages above 0, or a project without a run, change nothing and answer false.
bool Project::scaleProblem(int stage) {
    if (stage > 0 || !run_)
        return false;
    Matrix* matrix = &run_->matrix();
    double sum = 0.0;
    int count = 0;
    for (mpl::Problem* p : matrix->problems()) {
        matrix->setCurrentProblem(p);
        if (mpl::Variable* lambda = matrix->lambda(p)) {
            const double mean = matrix->averageCoefficientOfVariable(lambda);
            if (std::isfinite(mean))
                sum += std::fabs(mean);
        }
        ++count;
    }
    const double mean = count > 0 ? sum / count : 0.0;
    const double raw = mean == 0.0 ? 1.0 : 0.01 / mean;
    // A mean of 0.5 gives 0.02; a mean of 1e-8 would give 1e6 and is held at 1e4. A zero mean
    // leaves the scale at 1.
    const double s = std::clamp(raw, 1e-4, 1e4);
    for (mpl::Problem* p : matrix->problems()) {
        matrix->setCurrentProblem(p);
        matrix->scaleLambda(p, s);
    }
    return true;
}

// With FactorStrengths the value follows the target: a target of 2 gives 2000, and any target
// below 1 still gives 1000. Otherwise the solver's largest value is multiplied by the matrix's
// factor scale, taken as 1 without a run.
double Project::noMechanismFactor() const {
    if (solveType() == FactorStrengths)
        return 1e3 * std::max(1.0, targetLoadFactor());
    return Solver::largestValue * (run_ ? run_->matrix().factorScale() : 1.0);
}

int Project::numberOfConnections() const {
    int n = 0;
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            n += zone->numberOfConnections();
    return n;
}

void Project::setMaxViolation(const double& value) {
    if (run_)
        run_->search().setMaxViolation(value);
}

double Project::maxViolation() const { return run_ ? run_->search().maxViolation : 1.0; }

// Only an optimal or slow-progress solve lets the zones raise the maximum; after any other status
// they are not asked.
double Project::findMaxViolation(eng::Iteration& iteration) {
    setMaxViolation(1.0);
    if (iteration.status() == mpl::Optimal || iteration.status() == mpl::SlowProgress)
        forAllZones(&eng::Zone::raiseMaxViolation);
    previousMaxViolation_ = maxViolation();
    return maxViolation();
}

void Project::updateViolationList(eng::Iteration& iteration) {
    setMaxViolation(1.0);
    if (iteration.status() == mpl::Optimal || iteration.status() == mpl::SlowProgress)
        forAllZones(&eng::Zone::updateViolationList);
    previousMaxViolation_ = maxViolation();
    if (solveType() != FactorStrengths)
        return;
    const int outcome = outcomeOf(iteration.status());
    // While the layout is still being refined the factor is held: the step's next factor equals
    // the present one. A maximum of 1.2 waits here, while 1.000005 goes on to stepFactorSearch. A
    // solve that is not optimal goes on whatever its violation.
    if (maxViolation() > convergedViolation && outcome == FOSFinder::Solved) {
        eng::SearchStep waiting;
        waiting.factor = waiting.nextFactor = strengthFactorReciprocal_;
        iteration.setSearchStep(waiting);
        return;
    }
    stepFactorSearch(iteration);
}

void Project::stepFactorSearch(eng::Iteration& iteration) {
    const int outcome = outcomeOf(iteration.status());
    if (!fosFinder())
        createFosFinder();
    // One step per factor solved: a repeated update of the same solve hands back the step taken.
    SolveRun::FactorSearch& search = run_->factorSearch();
    eng::SearchStep r;
    // The comparison can be exact because steppedFactor is a plain copy of the reciprocal. Setting
    // a different strength factor makes the finder step again.
    if (search.hasStepped && search.steppedFactor == strengthFactorReciprocal_ && search.lastStep) {
        r = *search.lastStep;
    } else {
        r = search.finder->step(strengthFactorReciprocal_, iteration.upperBound(), outcome);
        search.hasStepped = true;
        search.steppedFactor = strengthFactorReciprocal_;
        search.lastStep = std::make_unique<eng::SearchStep>(r);
    }
    iteration.setSearchStep(r);
    if (r.failed)
        iteration.setStatus(mpl::SolverError);
    // The finder works in reciprocals while the violator takes a strength factor, so a next factor
    // of 0.8 queues 1.25. The 1.1 lies above the convergence limit of 1.00001, so the pending step
    // does not pass for a converged layout.
    if (r.continueSearch) {
        setMaxViolation(stepViolation);
        if (run_)
            run_->violators().push_back(
                std::make_unique<ProjectViolator>(*this, 1.0 / r.nextFactor, stepViolation));
    }
}

// Sets both members together so they cannot disagree: 1.25 gives the reciprocal 0.8, which is the
// value the search steps on. The factor must not be zero.
double Project::setStrengthFactor(double factor) {
    strengthFactor_ = factor;
    strengthFactorReciprocal_ = 1.0 / factor;
    return strengthFactorReciprocal_;
}

void Project::createFosFinder() {
    if (!run_)
        resetMatrix();
    SolveRun::FactorSearch& search = run_->factorSearch();
    search.finder = std::make_unique<FOSFinder>();
    search.finder->initialise(targetLoadFactor(), factorStrengthTolerance() * 0.01, isFrictionOnly(), 1.25,
                              useSystemAdequacyForFOS(), &run_->feedback());
    // The remembered step belongs to the finder just replaced; if kept, stepFactorSearch could
    // hand it back instead of asking the new one.
    search.hasStepped = false;
    search.lastStep.reset();
}

FOSFinder* Project::fosFinder() const { return run_ ? run_->factorSearch().finder.get() : nullptr; }

void Project::updateSolution() {
    captureViewImages(false);
    forAllZones(&eng::Zone::updateSolution);
}

void Project::captureViewImages(bool beforeSolve) {
    if (!run_)
        return;
    if (beforeSolve)
        run_->feedback().captureNodesImage();
    else
        run_->feedback().captureSolvedImages();
}

int Project::currentLoadCaseNumber() const { return currentLoadCaseIndex_ + 1; }

int Project::loadCaseNumber(const LoadCase* loadCase) const {
    const std::vector<LoadCase*>& all = loadCases_->elements();
    const auto found = std::find(all.begin(), all.end(), loadCase);
    // Numbers start at 1, so the first load case gives 1 and 0 means it is not in the list.
    return found == all.end() ? 0 : static_cast<int>(found - all.begin()) + 1;
}

LoadCase* Project::activeLoadCase() const {
    const int index = activeLoadCaseNumber_ - 1;
    if (index < 0 || index >= loadCaseCount())
        throw kfx::Exception("Index out of range\n");
    return loadCases_->at(static_cast<unsigned>(index));
}

int Project::currentLoadCaseStatus() {
    LoadCase* lc = currentLoadCase();
    return lc ? lc->updateStatus() : 0;
}

bool Project::updateLoadCases() {
    const int remembered = currentLoadCaseIndex_;
    // The loop walks a copy, so a change to the list itself does not upset it. Each case is made
    // current while its zones update, and the index from before is put back afterwards.
    const std::vector<LoadCase*> all = loadCases_->elements();
    for (std::size_t k = 0; k < all.size(); ++k) {
        setCurrentLoadCaseIndex(static_cast<int>(k));
        all[k]->updateZones();
    }
    setCurrentLoadCaseIndex(remembered);
    return false;
}

// An existing run answers with its own options, so settings changed since they were taken do not
// show here.
SolveOptions Project::solveOptions() const { return run_ ? run_->options() : SolveOptions::read(*settings()); }

Settings* Project::settings() const {
    if (auto* own = dynamic_cast<Settings*>(kfx::ProjectContext::settings()))
        return own;
    return &Settings::layerSettings();
}

} // namespace ult
