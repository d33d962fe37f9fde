/*
 * Keeps the state of one solve: the matrix with its back end, the violators, the options read from
 * the settings and the helper threads. The matrix reports through lines_, which asks feedback()
 * for the target at each call, so setFeedback takes effect without touching the matrix. Only
 * pushInfo can be delayed: after hold its lines gather in held_, and release sends them on.
 */
#include "ult/SolveRun.h"

#include "ult/FOSFinder.h"
#include "ult/Settings.h"

#include <algorithm>

namespace ult {

SolveRun::SolveRun(int brand, int formulation) : matrix_(std::make_unique<Matrix>(formulation)) {
    matrix_->createBackEnd(brand);
    matrix_->setFeedback(&lines_);
}

SolveOptions SolveOptions::read(Settings& settings) {
    SolveOptions read;
    read.maxIterations = settings.maxIterations();
    read.memberAddRatio = settings.memberAddRatio();
    read.displayIterationInformation = settings.displayIterationInformation();
    read.onSolveWarningDisplayLevel = settings.onSolveWarningDisplayLevel();
    read.maxNumIterations = settings.maxNumIterations();
    read.answerPrecision = settings.solveAnswerPrecision();
    read.displayScalingInformation = settings.displayScalingInformation();
    read.minimumForce = settings.minimumForce();
    return read;
}

// The header only declares FOSFinder and eng::SearchStep; unique_ptr needs their full types to
// delete them, so both functions are defined here.
SolveRun::FactorSearch::FactorSearch() = default;
SolveRun::FactorSearch::~FactorSearch() = default;

void SolveRun::setFeedback(SolveFeedback* feedback) {
    given_ = feedback;
}

bool HeldLinesFeedback::isCanceled() const { return run_.feedback().isCanceled(); }

void HeldLinesFeedback::pushProgressText(const QString& text) { run_.feedback().pushProgressText(text); }

void HeldLinesFeedback::pushInfo(const QString& text) {
    {
        // The lock ends with this block, before the line is passed on: a feedback that calls back
        // in here would otherwise deadlock, as QMutex is not recursive.
        const QMutexLocker lock(&mutex_);
        if (holding_) {
            held_ << text;
            return;
        }
    }
    run_.feedback().pushInfo(text);
}

void HeldLinesFeedback::showStatusMessage(const QString& text, int milliseconds) {
    run_.feedback().showStatusMessage(text, milliseconds);
}

void HeldLinesFeedback::writeLogLine(const QString& text) { run_.feedback().writeLogLine(text); }

void HeldLinesFeedback::reportError(const QString& text, bool fatalError) {
    run_.feedback().reportError(text, fatalError);
}

void HeldLinesFeedback::reportInformation(const QString& text) { run_.feedback().reportInformation(text); }

void HeldLinesFeedback::startTable(const QStringList& titles) { run_.feedback().startTable(titles); }

void HeldLinesFeedback::addTableRow(const QStringList& cells) { run_.feedback().addTableRow(cells); }

void HeldLinesFeedback::setTableCells(const QStringList& cells, int firstColumn) {
    run_.feedback().setTableCells(cells, firstColumn);
}

void HeldLinesFeedback::keepAlive() { run_.feedback().keepAlive(); }

void HeldLinesFeedback::hold() {
    const QMutexLocker lock(&mutex_);
    holding_ = true;
}

void HeldLinesFeedback::release() {
    QStringList lines;
    {
        const QMutexLocker lock(&mutex_);
        holding_ = false;
        // The swap leaves held_ empty, so a second release sends nothing again.
        lines.swap(held_);
    }
    for (const QString& line : lines)
        run_.feedback().pushInfo(line);
}

bool HeldLinesFeedback::holds() const {
    const QMutexLocker lock(&mutex_);
    return holding_;
}

mpl::WorkTeam* SolveRun::team(int workers) {
    if (workers <= 1)
        return nullptr;
    // A request for 4 workers starts 3 helpers, the caller being the fourth. Replacing the team
    // destroys the old one, so pointers returned earlier must not be used after a larger request.
    if (!team_ || team_->workers() < workers) {
        endTeam();
        team_ = std::make_unique<mpl::WorkTeam>(workers - 1);
        // The program's builds share their work with the same threads.
        matrix_->setWorkTeam(team_.get());
    }
    return team_.get();
}

void SolveRun::endTeam() {
    // The matrix lets go of the team before it is destroyed, or it would keep a dangling pointer.
    matrix_->setWorkTeam(nullptr);
    team_.reset();
}

SolveRun::~SolveRun() {
    // The violators point into the zones' lists and the program; they go first.
    violators_.clear();
    endTeam();
    matrix_->deleteBackEnd();
}

void SolveRun::sortViolators() {
    // The solver adds only the first violators of a pass, so this order decides which become
    // members: values 1.2, 1.5, 1.2 become 1.5, 1.2, 1.2, with the equal pair in tie-key order.
    std::stable_sort(violators_.begin(), violators_.end(), [](const auto& a, const auto& b) {
        if (a->value() != b->value())
            return a->value() > b->value();
        return a->tieKey() < b->tieKey();
    });
}

// The cast is unchecked: a run of another type gives undefined behaviour, not null.
SolveRun* SolveRun::of(eng::SolveRun* run) { return static_cast<SolveRun*>(run); }

} // namespace ult
