// The batch solve of the load cases, its result texts and the deformed display.

#include "eng/Solution.h"
#include "kfx/app/Application.h"
#include "kfxcore/Diagnostic.h"
#include "mpl/Problem.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/ProjectSignals.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/Solver.h"
#include "ult/Zone.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace ult {

namespace {
/// The value of a solve that gave no result.
constexpr double unknownValue = -1e30;
// An infeasible pass takes this value. It equals the starting value of the running minimum in
// solveLoadCases, so the strict comparison there can never pick a locked case as the answer.
constexpr double lockedValue = 1e30;
/// A yield point counts as exceeded above this ratio.
constexpr double yieldThreshold = 1.00001;
} // namespace

// Each output signal is tied to a slot of the same object with a direct connection, so the slot
// runs inside the emit, on the emitting thread. The solve loop relies on this: by the time emit
// returns, the slot has run with the matrix status and maximum violation that belong to that pass.
ProjectSignals::ProjectSignals(Project& project) : project_(project) {
    connect(this, &ProjectSignals::output_results_header, this, &ProjectSignals::outputResultsHeaderP,
            Qt::DirectConnection);
    connect(this, &ProjectSignals::output_result, this, &ProjectSignals::outputResultsP,
            Qt::DirectConnection);
    connect(this, &ProjectSignals::output_end_load_case, this, &ProjectSignals::outputEndOfLoadCase,
            Qt::DirectConnection);
    connect(this, &ProjectSignals::output_iteration_limit_warning, this,
            &ProjectSignals::outputIterationLimitWarning, Qt::DirectConnection);
}

// These members only forward to the project, which holds the logic. The object exists so that the
// project's work can be reached through signals and slots.
double ProjectSignals::solve_LP(int anal_type) { return project_.solve_LP(anal_type); }
double ProjectSignals::solve_LP_iterative() { return project_.solve_LP_iterative(); }
void ProjectSignals::solve() { project_.solve(); }
void ProjectSignals::outputResultsHeaderP() { project_.outputResultsHeaderP(); }
void ProjectSignals::outputResultsP(int loadCaseCounter, int iterationCount, double result,
                                    double violation) {
    project_.outputResultsP(loadCaseCounter, iterationCount, result, violation);
}
void ProjectSignals::outputEndOfLoadCase() { project_.outputEndOfLoadCase(); }
void ProjectSignals::outputIterationLimitWarning() { project_.outputIterationLimitWarning(); }

// Solves the load cases one after another and returns the smallest factor found. Mode 1 repeats
// each case while yield points are violated, adding constraints between passes; any other mode
// solves each case once. A stop returns NaN. If no case qualifies, the result stays 1e30 and the
// load case number stays 1.
double Project::solveLoadCases(int mode, int* bestLoadCase) {
    Solver* solver = &this->solver();
    // The batch reports through, and stops on, its solver's feedback; a stop asked before it
    // began is not its own.
    SolveFeedback& feedback = solver->feedback();
    feedback.resetCanceled();
    const auto showStatus = [&feedback](const QString& text, int milliseconds) {
        feedback.showStatusMessage(text, milliseconds);
    };
    // The answer is a running minimum, so it starts at a value that real factors lie below.
    double best = 1e30;
    // The batch reads its options once, when it starts: its header, rows and answers follow them
    // whatever is set while it runs.
    if (!solveRun())
        resetMatrix();
    // The run is dereferenced without a test, so resetMatrix() must have left one behind when none
    // existed.
    solveRun()->setOptions(SolveOptions::read(*settings()));
    const SolveOptions options = solveRun()->options();
    // Emitted after the options are stored, because the slot chooses its column layout from them.
    emit signals_->output_results_header();
    const bool quiet = !options.displayIterationInformation;
    const int passLimit = options.maxNumIterations;
    if (bestLoadCase)
        *bestLoadCase = 1;
    Matrix* matrix = this->matrix();

    // A stop leaves no answer behind: the solution log keeps none and the result is NaN.
    const auto stopped = [&] {
        // The request is cleared once it has been acted on, so that it doesn't also end a later
        // solve. The cases solved before the stop keep the result texts they were given.
        feedback.resetCanceled();
        feedback.pushInfo(QCoreApplication::translate("ult::Project", "Solving was terminated by the user"));
        feedback.restoreOverrideCursor();
        feedback.keepAlive();
        showStatus(QCoreApplication::translate("ult::Project", "Solver was stopped"), 5000);
        return std::numeric_limits<double>::quiet_NaN();
    };

    // Scaling is applied once, ahead of the loop, and only for the iterative mode with the Mosek
    // brand.
    if (mode == 1 && matrix->brand() == mpl::BrandMosek)
        scaleProblem(0);
    // Each load case is solved on its own problem, whatever the order of the matrix's problems.
    const std::vector<LoadCase*> cases = loadCases_->elements();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        LoadCase* lc = cases[k];
        // The number follows the position in the load case list, not the count of solved cases. If
        // the second of three cases is skipped below, the rows read 1 and 3, and outputResultsP
        // can still find the right case from the number.
        const int number = static_cast<int>(k) + 1;
        mpl::Problem* problem = lc->problem();
        const auto& problems = matrix->problems();
        // A case may have no problem, or hold one that the matrix doesn't list. Such a case is
        // skipped before setCurrentProblem, so the matrix is only pointed at a problem of its own.
        if (!problem || std::find(problems.begin(), problems.end(), problem) == problems.end())
            continue;
        matrix->setCurrentProblem(problem);
        double value = unknownValue;
        int status = 0;
        if (mode == 1) {
            bool again = false;
            int i = 0;
            do {
                // The first pass solves the problem as it stands. Later passes first add
                // constraints for the points that the previous checkYieldPoints() found violated,
                // so the check and this call must stay in that order.
                if (i > 0)
                    addYieldPointConstraints();
                const double r = matrix->solve(nullptr);
                // Kept in a local because it is needed again after the loop, where it decides
                // whether the value may become the answer.
                status = matrix->status();
                // Tested before the value is used, so a result from an interrupted solve is
                // neither reported nor stored.
                if (feedback.isCanceled())
                    return stopped();
                // Only the last branch below can ask for another pass. An unbounded or failed
                // solve therefore ends the loop at once.
                again = false;
                // An unbounded problem counts as a factor of zero, which statusText shows as
                // "(unstable)" and which may still become the lowest answer.
                if (status == mpl::Unbounded) {
                    value = 0.0;
                } else if (status == mpl::NotSolved || status == mpl::SolverError) {
                    value = unknownValue;
                } else {
                    // The check also refreshes the maximum violation, so it has to run before
                    // output_result passes that figure on.
                    again = checkYieldPoints();
                    value = status == mpl::Infeasible ? lockedValue : r;
                }
                // Without iteration details, each pass only updates the status bar and a single
                // row follows after the loop. With them, each pass writes its own row.
                if (quiet)
                    showStatus(QCoreApplication::translate(
                                   "ult::Project", "Solving - load case %1 (iteration: %2 | solution: %3)")
                                   .arg(number)
                                   .arg(i + 1)
                                   .arg(QString::number(value, 'G', options.answerPrecision)),
                               0);
                else
                    emit signals_->output_result(number, i, value, maxViolation());
                // Raised after the output, so the slot receives a count from zero and adds one for
                // display.
                ++i;
                // Points are still violated and no passes remain, so the value isn't a converged
                // one. With a limit of 3, the third pass raises i to 3; if the check still asks
                // for more, the value becomes unknown and the loop ends.
                if (again && i >= passLimit)
                    value = unknownValue;
                // Written on each pass, so the text left on the load case is that of its last
                // pass.
                lc->setResultText(statusText(value));
            } while (again && i < passLimit);
            if (quiet)
                emit signals_->output_result(number, 1, value, maxViolation());
            // The answer and the number of its load case are always set together.
            if (value < best && (status == mpl::Optimal || (value >= 0.0 && status == mpl::Unbounded))) {
                // The comparison is strict, so of two equal factors the earlier case keeps the
                // answer. Factors of 2.5, 1.8 and 1.8 give 1.8 with load case 2.
                best = value;
                if (bestLoadCase)
                    *bestLoadCase = number;
            }
            emit signals_->output_end_load_case();
        } else {
            const double r = matrix->solve(nullptr);
            if (feedback.isCanceled())
                return stopped();
            // Called here for the maximum violation alone, which the row below reports. The
            // returned flag is ignored because this mode makes no second pass.
            checkYieldPoints();
            value = r;
            emit signals_->output_result(number, 1, value, maxViolation());
            // Unlike the iterative mode, only an optimal solve with a factor of zero or more can
            // become the answer here.
            if (value < best && value >= 0.0 && matrix->status() == mpl::Optimal) {
                best = value;
                if (bestLoadCase)
                    *bestLoadCase = number;
            }
        }
    }
    // Reached only when the batch runs to its end, since a stop returns earlier.
    solver->solution()->setResult(best);
    thread_end(best);
    return best;
}

// The index handed back counts from one, as in the result rows. It is written even when the
// returned value is NaN, so callers must test the value first.
double Project::solve_LP(int anal_type, unsigned* answerIndex) {
    int best = 1;
    const double value = solveLoadCases(anal_type, &best);
    if (answerIndex)
        *answerIndex = static_cast<unsigned>(best);
    return value;
}

double Project::solve_LP_iterative() { return solve_LP(1, nullptr); }

// NaN is the mark of a stopped batch, which has already shown its own status message, so no answer
// is announced over it.
void Project::solve() {
    const double value = solve_LP(0, nullptr);
    if (std::isnan(value))
        return;
    solver().feedback().showStatusMessage(QStringLiteral("The answer is : ") + QString::number(value), 3000);
}

bool Project::checkYieldPoints() {
    // A ratio of 1.0 means no violation, shown as 0 %. It is restored before each scan, so a
    // figure from an earlier pass can't survive. Zones at 1.02 and 1.07 leave 1.07.
    setMaxViolation(1.0);
    bool any = false;
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part); zone && zone->hasViolatedYieldPoints()) {
            any = true;
            if (zone->violation() > maxViolation())
                setMaxViolation(zone->violation());
        }
    (void)yieldThreshold;
    return any;
}

// Each zone adds its own violated points, so the call has an effect only after a solve has shown
// where they are.
void Project::addYieldPointConstraints() {
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part))
            zone->addViolatedYieldPoints();
}

QString Project::statusText(double value) const {
    // The exact comparison works because the constant is assigned unchanged and never computed. It
    // comes first, so a case that ran out of passes reads as unknown even if the matrix status is
    // optimal.
    if (value == unknownValue)
        return tr("(unknown)");
    const Matrix* matrix = this->matrix();
    // The text depends on the matrix's present status, not just on the value. It must be asked for
    // before another solve changes that status.
    switch (matrix ? matrix->status() : 0) {
    case mpl::Optimal:
        return QString::number(value, 'G', solveOptions().answerPrecision);
    case mpl::Unbounded:
        return tr("(unstable)");
    case mpl::Infeasible:
        return tr("(locked)");
    case mpl::SlowProgress:
        return tr("(slow progress)");
    default:
        return tr("(unknown)");
    }
}

QString Project::resultName() const { return tr("Adequacy Factor"); }

void Project::outputResultsHeaderP() {
    const QString title = tr("Analysis");
    const QString name = resultName();
    QString date = QDate::currentDate().toString(Qt::TextDate);
    const Matrix* matrix = this->matrix();
    // Without a matrix, the brand is taken from the settings.
    if ((matrix ? matrix->brand() : Settings::optimizerBrand()) == mpl::BrandClp)
        date += tr(" [using %1 (CLP) solver]").arg(kfx::Application::displayName());
    const QString line = QStringLiteral(" ") + title +
                         tr(" run at %1 on %2:").arg(QTime::currentTime().toString(Qt::TextDate), date);
    SolveFeedback& feedback = solver().feedback();
    feedback.pushInfo(QStringLiteral("\n") + line + QStringLiteral("\n"));
    const bool full = solveOptions().displayIterationInformation;
    const QString header =
        full ? QStringLiteral("Loadcase    Iteration   Load Case Name   Vehicle Positions (mm)   "
                              "Effective Width (mm)     Solution         Yield violation (%) \n")
             : QStringLiteral("Loadcase    Solution\n");
    feedback.writeLogLine(QStringLiteral("\n") + header + QString(63, QLatin1Char('=')));
    // The table has eight columns with iteration details and six without. The rows in
    // outputResultsP must match these counts and their order.
    if (full)
        feedback.startTable({tr("# "), tr("Load Case        "), tr("Vehicle(s)"), tr("Position (mm)"),
                             tr("Effective Width (mm)"), tr("Iteration   "), name,
                             tr("Yield violation (%)   ")});
    else
        feedback.startTable({tr("# "), tr("Load Case Name "), tr("Vehicle(s)"), tr("Position(s) (mm)"),
                             tr("Effective Width (mm)"), name});
}

void Project::outputResultsP(int loadCaseCounter, int iterationCount, double result, double violation) {
    const QString N = QString::number(loadCaseCounter);
    const QString I = QString::number(iterationCount + 1);
    const QString S = statusText(result);
    // Turns the ratio into a percentage above yield: 1.07 becomes 7 and 1.0 becomes 0.
    const QString V = QString::number((violation - 1.0) * 100.0, 'g', 6);
    const QString W(20, QLatin1Char(' '));
    const QString T(12, QLatin1Char(' '));
    QString name, vehicles, positions, width = QStringLiteral("0");
    // A number outside the list leaves the texts empty and the width at "0", so the row is still
    // written.
    if (loadCaseCounter >= 1 && loadCaseCounter <= loadCaseCount()) {
        LoadCase* lc = loadCases_->at(static_cast<unsigned>(loadCaseCounter - 1));
        name = lc->name();
        vehicles = lc->vehiclesText();
        positions = lc->vehiclePositionsText();
        width = QString::number(lc->effectiveWidth(), 'g', 6);
    }
    const bool full = solveOptions().displayIterationInformation;
    SolveFeedback& feedback = solver().feedback();
    if (full)
        feedback.writeLogLine(N + T + I + name + W + positions + T + width + T + T + S + W + V + W);
    else
        feedback.writeLogLine(N + T + name + W + positions + T + width + T + S + W);
    // With iteration details, only the first pass names the load case. Later passes fill those
    // five cells with blanks, so the passes of one case read as a group.
    if (!full)
        feedback.addTableRow({N, name, vehicles, positions, width, S});
    else if (iterationCount == 0)
        feedback.addTableRow({N, name, vehicles, positions, width, I, S, V});
    else
        feedback.addTableRow({" ", " ", " ", " ", " ", I, S, V});
    // Called after each row, as the batch itself runs in one long loop.
    feedback.keepAlive();
}

void Project::outputIterationLimitWarning() {
    const QString text =
        tr("Warning: a converged solution was not found (%1 iterations). All results should be "
           "treated with caution.")
            .arg(solveOptions().maxNumIterations);
    SolveFeedback& feedback = solver().feedback();
    feedback.writeLogLine(text);
    feedback.startTable({text});
}

void Project::update_display(double deformation) {
    // The scale is stored as well as passed on. The zones get the address of the parameter, which
    // is valid only during this call.
    deformationScale_ = deformation;
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part))
            zone->updateDeformedDisplay(&deformation);
}

void Project::viewDeformation(const double& scale) {
    LoadCase* lc = currentLoadCaseIfAny();
    if (!lc)
        return;
    // Only a scale of exactly zero selects the undeformed picture; the size of any other scale
    // isn't used here.
    lc->showUndeformed(scale == 0.0);
    int status = lc->status();
    // Zero means that the load case has no status of its own, so the project's status for the
    // current case decides instead.
    if (status == 0)
        status = currentLoadCaseStatus();
    // With status 2 the deformed parts replace the zone views. With status 1 the plain zones are
    // shown again and a diagnostic is recorded. Any other status leaves the display as it was.
    if (status == 2) {
        viewDeformationOfParts();
        showZoneViews(false);
    } else if (status == 1) {
        showZoneViews(true);
        std::ostringstream address;
        // The load case's memory address is put in the message to tell it apart from others.
        address << static_cast<const void*>(lc);
        kfx::diagnostic(QStringLiteral("Could not create solids for ") +
                            QString::fromStdString(address.str()) + QStringLiteral(" loadcase"),
                        "ult::Project::viewDeformation", __LINE__, __FILE__);
    }
}

void Project::showZoneViews(bool show) {
    // Zones without a view are passed over, so this can be called before all views exist.
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part); zone && zone->view()) {
            if (show) {
                zone->showView();
                zone->updateColor();
            } else {
                zone->hideView();
            }
        }
}

} // namespace ult
