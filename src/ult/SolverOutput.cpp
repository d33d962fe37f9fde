// What the solve loop writes: the header and the output table, the status texts, the status-bar
// text, the summary lines and the texts of the pre-solve check.

#include "eng/Zone.h"
#include "mpl/Problem.h"
#include "ult/DiagnosticMessages.h"
#include "ult/FOSFinder.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/Solver.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

namespace ult {

namespace {

// Looks the text up in the "Solver" translation context. A text the loaded translations do not
// hold comes back unchanged, so composed texts such as "[1.235]" still show.
QString statusWord(const char* text) { return QCoreApplication::translate("Solver", text); }

/// A link: the target escaped, since a "msg:" target carries a whole message with its own markup
/// and quotes, which would otherwise end the attribute and the tag inside it.
QString anchor(const QString& target, const QString& text) {
    // Both values go in through one arg call. Chained calls would scan the target again, and a
    // "%2" inside a message would then be taken for the placeholder of the text.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text);
}

/// Output-table column of the first solve cell and of the first statistics cell.
constexpr int solveColumn = 5;
// Both positions count from 0 and follow the title order in writeHeader. This one holds for a
// table without a strength column; with one, addPassStatistics moves it to 7.
constexpr int statisticsColumn = 6;
} // namespace

// Logs the opening line and starts the table. The titles chosen here fix the layout that
// beginPassRow, addSolveCells, addPassStatistics and addResultRow fill, so a title added or moved
// needs the same change there and in the column constants.
void Solver::writeHeader(bool quiet) {
    Project* p = project();
    int nodes = 0;
    int potential = 0;
    // Without a project the counts stay 0 and the header and table are still written.
    if (p)
        for (kfx::Part* part : p->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part)) {
                nodes += zone->numberOfNodes();
                potential += zone->numberOfPotentialConnections();
            }
    const QString time = QTime::currentTime().toString();
    const QString date = QDate::currentDate().toString();
    if (!quiet)
        log(QStringLiteral(
                "Solving problem containing %1 nodes and %2 potential inter-node connections at %3 "
                "on %4... <br><br>")
                .arg(nodes)
                .arg(potential)
                .arg(time, date));
    else
        log(QStringLiteral("Solving problem containing %1 nodes at %2 on %3... <br><br>")
                .arg(nodes)
                .arg(time, date));
    // Read once for the titles, while the row methods call factorStrength() again. The answer must
    // not change during a run, or cells land under the wrong titles.
    const bool fos = factorStrength();
    QStringList titles{tr("Scenario"), tr("Partial factors")};
    // A quiet table has three columns and gets one row per addResultRow call, so it shows either
    // the strength or the load result, not both.
    if (quiet) {
        titles << (fos ? tr("Adequacy on strength") : tr("Adequacy on load"));
    } else {
        // Iteration, Variables and Constraints take columns 2 to 4, which puts "Adequacy on load"
        // in column 5, the value of solveColumn.
        titles << tr("Iteration") << tr("Variables") << tr("Constraints") << tr("Adequacy on load");
        if (fos)
            titles << tr("Adequacy on strength");
        titles << tr("Violation%") << tr("Vars added") << tr("Cons added") << tr("Time(secs)");
    }
    startOutputTable(titles);
}

// Opens the row of a pass with its first five cells, columns 0 to 4. addSolveCells and
// addPassStatistics fill the rest once the program is solved.
void Solver::beginPassRow(bool quiet, int loadCase, const QString& name, const QString& partialFactorSetName,
                          const QString& passText, int variables, int constraints) {
    (void)name;
    // A count above zero means the last solve ended with status 128 and left its row without solve
    // cells. The repeated solve fills that row, so a second one must not be added.
    if (scalingRetries_ > 0)
        return;
    if (!quiet)
        addOutputTableRow({QLocale().toString(loadCase), partialFactorSetName, passText,
                           QLocale().toString(variables), QLocale().toString(constraints)});
    feedback().keepAlive();
}

// Fills the result cells of the row that beginPassRow opened. The strength text gets its links
// only when final is set; the load text has them each time.
void Solver::addSolveCells(bool quiet, double value, double factorOnStrength, int status, int searchStatus,
                           const QString& searchMessage, bool final) {
    // Tested before quiet so that repeats are counted in quiet runs too. No cell is written: the
    // count makes beginPassRow keep the row and is shown by the next statusText call.
    if (status == 128) {
        ++scalingRetries_;
        return;
    }
    if (quiet)
        return;
    // This call also resets the repeat count, so the next beginPassRow adds a row again.
    QStringList cells{statusText(value, status, true, false, Numbers::UserLocale)};
    if (factorStrength())
        cells << fosResultText(factorOnStrength, searchStatus, searchMessage, final, final, false,
                               Numbers::UserLocale);
    setOutputTableCells(cells, solveColumn);
}

// Completes a pass row, so it belongs after addSolveCells. The violation and the time are written
// with six significant digits and a decimal point, the counts in the user's locale.
void Solver::addPassStatistics(bool quiet, double violationPercent, int variablesAdded, int constraintsAdded,
                               double seconds) {
    if (quiet)
        return;
    // The strength cell takes column 6 when there is one, so the statistics then start at 7.
    const int column = factorStrength() ? statisticsColumn + 1 : statisticsColumn;
    setOutputTableCells({QString::number(violationPercent, 'g', 6), QLocale().toString(variablesAdded),
                         QLocale().toString(constraintsAdded), QString::number(seconds, 'g', 6)},
                        column);
    writeToConsole(QStringLiteral("\n"));
}

void Solver::addResultRow(bool quiet, int loadCase, const QString& name, const QString& partialFactorSetName,
                          double value, double factorOnStrength, int status, int searchStatus,
                          const QString& searchMessage) {
    (void)name;
    // A run that is not quiet already has its results in the pass rows.
    if (!quiet)
        return;
    const QString result = factorStrength() ? strengthResultText(factorOnStrength, status, searchStatus,
                                                                 searchMessage, true, Numbers::UserLocale)
                                            : statusText(value, status, true, false, Numbers::UserLocale);
    addOutputTableRow({QLocale().toString(loadCase), partialFactorSetName, result});
}

// Chooses between the program status and the search verdict for the result of a strength search. A
// stop comes first, then a missing verdict or factor, and otherwise the verdict decides through
// fosResultText.
QString Solver::strengthResultText(double factorOnStrength, int status, int searchStatus,
                                   const QString& searchMessage, bool useLink, Numbers numbers) {
    // Passes cut short carry no result, whatever the search held when they stopped.
    if (status == mpl::Stopped)
        return statusText(0.0, mpl::Stopped, useLink, false, numbers);
    // The five verdicts that come with a factor. A factor of 0 or less contradicts them and is
    // handled below like a search without a verdict.
    const bool factorFound = searchStatus == FOSFinder::SolvedAtTarget ||
                             searchStatus == FOSFinder::BracketedSolvedSolved ||
                             searchStatus == FOSFinder::BracketedLockedSolved ||
                             searchStatus == FOSFinder::BracketedSolvedUnstable ||
                             searchStatus == FOSFinder::BracketedLockedUnstable;
    // For example, Continues with an Infeasible status gives "locked", while Continues with
    // Optimal gives "not converged". A verdict such as LockedAtAnyFactor does not enter here, even
    // with a factor of 0.
    if (searchStatus == FOSFinder::Continues || (factorFound && factorOnStrength <= 0.0)) {
        // No verdict and no factor: the solver's own failure when it had one, else a search that
        // did not converge. Never the 0 that stands for "no factor".
        if (status != mpl::Optimal && status != mpl::SlowProgress)
            return statusText(0.0, status, useLink, false, numbers);
        // The 0.0 is not printed, because NotConverged yields words. The "more..." link is left
        // out when there is no message for it to open.
        return fosResultText(0.0, FOSFinder::NotConverged, searchMessage, useLink,
                             useLink && !searchMessage.isEmpty(), false, numbers);
    }
    // Reached with a positive factor or with a verdict that has its own words, whatever the status
    // of the last program was.
    return fosResultText(factorOnStrength, searchStatus, searchMessage, useLink, useLink, false, numbers);
}

// The precision counts significant digits: with a precision of 4, 1.23456 becomes 1.235. The 'G'
// format changes to an exponent for very large and very small values.
QString Solver::answerText(double value, Numbers numbers) const {
    if (numbers == Numbers::UserLocale)
        return QLocale().toString(value, 'G', answerPrecision());
    // QString::number ignores the user's locale, so the decimal sign here is a point.
    return QString::number(value, 'G', answerPrecision());
}

// Turns a program status into the number or word shown for it, as plain text or as a link to the
// manual section on that status. It changes state: the first call after a scaling repeat uses up
// the count, so the order in which the output methods call it decides which text shows it.
QString Solver::statusText(double value, int status, bool useLink, bool withExplanation, Numbers numbers) {
    QString suffix;
    if (scalingRetries_ > 0) {
        // Reading and clearing go together, and the count is cleared even when the setting hides
        // it. Otherwise beginPassRow would go on suppressing rows. With a count of 2 and the
        // setting on, a locked model reads "locked [2]".
        const unsigned int count = std::exchange(scalingRetries_, 0u);
        if (settings_.displayScalingInformation)
            suffix = QStringLiteral(" [%1]").arg(count);
    }
    const QString number = answerText(value, numbers);
    QString plain;
    QString target;
    QString linkText;
    switch (status) {
    // An optimum shows only its number, without the repeat count. It becomes a link only when an
    // explanation is asked for and the project has one.
    case mpl::Optimal: {
        plain = number;
        QString linked = plain;
        if (withExplanation)
            if (Project* p = project()) {
                const QString explanation = p->solutionExplanation();
                if (!explanation.isEmpty()) {
                    // The explanation is kept by the feedback and the link carries just its entry
                    // number. Each call adds an entry, so ask for the explanation only where the
                    // text is really shown.
                    const int entry = feedback().addFullMessage(explanation);
                    linked = anchor(QStringLiteral("fullmsg:%1").arg(entry), plain);
                }
            }
        return useLink ? linked : plain;
    }
    case mpl::Unbounded:
        plain = statusWord(QStringLiteral("unstable%1").arg(suffix).toUtf8().constData());
        target = QStringLiteral("sec:analysisNoSolutionUnstable");
        break;
    case mpl::Infeasible:
        plain = statusWord(QStringLiteral("locked%1").arg(suffix).toUtf8().constData());
        target = QStringLiteral("sec:analysisNoSolutionLocked");
        break;
    // The value is kept but put in brackets, as in "[1.235]", to set it apart from an optimum.
    case mpl::SlowProgress:
        plain = statusWord(QStringLiteral("[%1]%2").arg(number, suffix).toUtf8().constData());
        target = QStringLiteral("sec:analysisNoSolutionSlowProgress");
        break;
    case 128:
        plain = statusWord(QStringLiteral("scaling%1").arg(suffix).toUtf8().constData());
        target = QStringLiteral("sec:analysisNoSolutionScaling");
        linkText = QStringLiteral("scaling");
        break;
    case mpl::Stopped:
        plain = statusWord("terminated");
        target = QStringLiteral("sec:analysisNoSolutionTerminated");
        break;
    case mpl::NoSolutionInfo:
        plain = statusWord("out of space");
        target = QStringLiteral("sec:analysisNoSolutionOutOfSpace");
        linkText = QStringLiteral("out_of_space");
        break;
    default:
        plain = statusWord("unknown");
        target = QStringLiteral("sec:analysisNoSolutionUnknown");
        break;
    }
    if (!useLink)
        return plain;
    // A case that sets linkText shows that text in the link instead of plain, so a link for status
    // 128 leaves out the repeat count.
    return anchor(target, linkText.isEmpty() ? plain : linkText);
}

// Words a search verdict. Plain and linked forms are built side by side, and useLink picks one at
// the end; the "more..." link is added separately and depends only on showMore and the verdict.
QString Solver::fosResultText(double value, int searchStatus, const QString& message, bool useLink,
                              bool showMore, bool withExplanation, Numbers numbers) {
    QString plain;
    QString linked;
    bool more = false;
    // For verdicts without a factor: sets both forms and marks the text as having details to open.
    const auto word = [&](const char* text, const char* target) {
        plain = statusWord(text);
        linked = anchor(QString::fromLatin1(target), plain);
        more = true;
    };
    switch (searchStatus) {
    // A search still under way shows the factor now being tried, with no details.
    // strengthResultText handles this case itself, since a final result must not show such a
    // factor.
    case FOSFinder::Continues:
        plain = linked = answerText(value, numbers);
        break;
    case FOSFinder::LockedAtAnyFactor:
        word("locked", "sec:analysisNoSolutionLocked");
        break;
    case FOSFinder::UnstableAtAnyFactor:
        word("unstable", "sec:analysisNoSolutionUnstable");
        break;
    case FOSFinder::RepeatedlyUndetermined:
        word("unknown", "sec:analysisNoSolutionUnknown");
        break;
    case FOSFinder::NotConverged:
        word("not converged", "sec:analysisNoSolutionFound");
        break;
    case FOSFinder::SolvedAtTarget:
    case FOSFinder::BracketedSolvedSolved:
    case FOSFinder::BracketedLockedSolved:
    case FOSFinder::BracketedSolvedUnstable:
    case FOSFinder::BracketedLockedUnstable: {
        plain = answerText(value, numbers);
        // The optimum branch of statusText supplies the link to the explanation. The plain form
        // takes it over as well, so with withExplanation the text can hold markup whatever useLink
        // says.
        linked = withExplanation ? statusText(value, mpl::Optimal, true, true, numbers) : plain;
        if (withExplanation)
            plain = linked;
        // A factor met at the target needs no further words; one known only from a bracket gets
        // the link to the search message.
        more = searchStatus != FOSFinder::SolvedAtTarget;
        break;
    }
    default:
        plain = linked = statusWord("Undefined status");
        break;
    }
    QString text = useLink ? linked : plain;
    // The whole message travels inside the link target, which is why anchor escapes it. An empty
    // message still gives a link, so a caller that may have none must switch showMore off.
    if (showMore && more)
        text += QStringLiteral(" [") + anchor(QStringLiteral("msg:") + message, QStringLiteral("more...")) +
                QStringLiteral("]");
    return text;
}

// Builds the one-line progress report of a pass. In a strength search it adds the factor tried and
// what the search has bracketed so far.
QString Solver::progressText(int loadCase, int pass, double value, int status, double factorOnStrength,
                             int members, double seconds) {
    const auto number = [](double v) { return QString::number(v, 'g', 6); };
    QString line = QStringLiteral("Scenario %1, pass %2: ").arg(loadCase).arg(pass);
    if (factorStrength()) {
        Project* p = project();
        line += QStringLiteral("factor on strength %1").arg(number(factorOnStrength));
        // Without a project or a search the bracket is left out. Brackets at 1.2 and 1.5 read
        // "(answer between 1.2 and 1.5)"; with only the lower one it reads "(answer above 1.2)".
        if (const FOSFinder* search = p ? p->fosFinder() : nullptr) {
            if (search->hasLowBracket() && search->hasHighBracket())
                line += QStringLiteral(" (answer between %1 and %2)")
                            .arg(number(search->lowBracket()), number(search->highBracket()));
            else if (search->hasLowBracket())
                line += QStringLiteral(" (answer above %1)").arg(number(search->lowBracket()));
            else if (search->hasHighBracket())
                line += QStringLiteral(" (answer below %1)").arg(number(search->highBracket()));
        }
        line += QStringLiteral(", ");
    }
    // In a factor-on-strength search a lock is an outcome of the factor tried, not of the model.
    const QString load =
        factorStrength() && status == mpl::Infeasible
            ? QStringLiteral("no mechanism at this factor on strength")
            : QStringLiteral("adequacy on load(s) %1").arg(statusText(value, status, false, false));
    line +=
        QStringLiteral("%1; %2 members; %3 s").arg(load).arg(members).arg(QString::number(seconds, 'f', 2));
    return line;
}

QString Solver::passStatusText(int loadCase, int pass, double value, int status, double factorOnStrength,
                               int searchStatus) {
    // The status bar is the window's own: the values in the user's locale.
    const QString load = statusText(value, status, false, false, Numbers::UserLocale);
    if (!factorStrength())
        return QStringLiteral(
                   "Solving - please wait... (scenario: %1 | iteration: %2 | adequacy on load(s): %3)")
            .arg(loadCase)
            .arg(pass)
            .arg(load);
    // Links, details and explanation are all off and the message is empty, so the status bar gets
    // text without markup.
    return QStringLiteral(
               "Solving - please wait... (scenario: %1 | iteration: %2 | adequacy on load(s): %3 | "
               "adequacy on strength(s): %4)")
        .arg(loadCase)
        .arg(pass)
        .arg(load, fosResultText(factorOnStrength, searchStatus, QString(), false, false, false,
                                 Numbers::UserLocale));
}

// Gives the reason for a missing result, from the most specific cause to the most general: a stop,
// then the search verdict, then the program status. An empty text means there is no failure to
// explain.
QString Solver::failureReasonText(int status, int searchStatus, bool strength, bool stopRequested) const {
    // Stopped covers both a user's request and the pass limit; only stopRequested tells them
    // apart.
    if (status == mpl::Stopped)
        return stopRequested ? tr("the solve was stopped before it converged.")
                             : tr("the solve reached its limit of %1 passes before the mechanism converged; "
                                  "a coarser nodal density or a higher pass limit may give an answer.")
                                   .arg(settings_.maxIterations);
    // The verdict goes before the status because, during a search, a status such as Infeasible
    // describes just the last factor tried.
    if (strength)
        switch (searchStatus) {
        case FOSFinder::LockedAtAnyFactor:
            return tr("no mechanism can form at any factor on strength tried: the model is locked (check "
                      "the supports and that some soil can move).");
        case FOSFinder::UnstableAtAnyFactor:
            return tr("the model collapses at every factor on strength tried, even the smallest: it is "
                      "unstable under its own weight and the permanent loads.");
        case FOSFinder::RepeatedlyUndetermined:
            return tr("the linear program repeatedly ended without a usable result during the search "
                      "for the factor on strength.");
        case FOSFinder::NotConverged:
            return tr("the search for the factor on strength did not converge within its steps.");
        // Other verdicts, such as Continues, leave the explanation to the program status below.
        default:
            break;
        }
    switch (status) {
    case mpl::Optimal:
        // An optimal program is a success for a load factor, hence the empty text. In a strength
        // search it only means that the last step was solved.
        return strength ? tr("the search for the factor on strength ended without a result.") : QString();
    case mpl::Infeasible:
        return tr("no mechanism does work against the loads the adequacy factor scales: the model is "
                  "locked (check the supports, and that the adequacy loads can move soil).");
    case mpl::Unbounded:
        return tr("a mechanism moves without resistance under the loads the adequacy factor does not "
                  "scale: the model is unstable (check the supports and the permanent loads).");
    case mpl::SlowProgress:
        return tr("the linear program solver made too little progress to reach an optimum.");
    case mpl::NoSolutionInfo:
        return tr("the linear program solver ran out of memory.");
    default:
        // Status 128 also ends here and reads "(status 128)".
        return tr("the linear program solver ended without an optimum (status %1).").arg(status);
    }
}

// Needs a project to be set. Formulation 1 is tested first, so its label stays "Solution" even
// when the strength is factored.
QString Solver::resultLabel() {
    if (project()->formulation() == 1)
        return tr("Solution");
    if (factorStrength())
        return tr("Adequacy factor on material strength(s)");
    return tr("Adequacy factor on applied load(s)");
}

namespace {
/// A scenario as the summary names it: its own name when that says "Scenario", else "Scenario"
/// before it.
QString scenarioWords(const QString& name) {
    // The space is part of the test and case is ignored: "scenario 3" stays as it is, "3" becomes
    // "Scenario 3".
    if (name.startsWith(QStringLiteral("scenario "), Qt::CaseInsensitive))
        return name;
    return Solver::tr("Scenario %1").arg(name);
}
} // namespace

QString Solver::scenarioResultText(const LoadCase& loadCase) {
    const QString label = resultLabel();
    const QString scenario = scenarioWords(loadCase.name());
    const QString reason = loadCase.noResultText();
    // A reason text, not the value, marks a scenario without a result; solvedValue() is read only
    // when there is none.
    if (!reason.isEmpty())
        return label + tr(" could not be computed (%1: %2)").arg(scenario, reason);
    return label + tr(" is %1 (%2)").arg(answerText(loadCase.solvedValue(), Numbers::UserLocale), scenario);
}

// Words the closing line for all scenarios from the critical one, whose value is best. The failure
// texts point to links already in the log, so it belongs after the result rows.
QString Solver::summaryText(int loadCaseCount, bool anyConverged, bool anyFailed, double best,
                            int criticalStatus, int criticalSearchStatus, const QString& criticalMessage,
                            const QString& criticalName) {
    const bool fos = factorStrength();
    const QString label = resultLabel();
    const QString failure = label + tr(" could not be computed - click link above for details. ");
    if (!anyConverged)
        return failure;
    // Built before the branches below, so the explanation may be stored with the feedback even
    // when the value is not shown in the end.
    const QString valueText =
        fos ? fosResultText(best, criticalSearchStatus, criticalMessage, true, true, true)
            : statusText(best, criticalStatus, true, true);
    if (loadCaseCount <= 1)
        return anyFailed ? failure : label + tr(" is %1").arg(valueText);
    // With several scenarios the label moves into the sentence and is put in lower case, as in
    // "Minimum adequacy factor on applied load(s) is 1.2 (Scenario 3)".
    QString base =
        tr("Minimum ") + label.toLower() + tr(" is %1 (%2)").arg(valueText, scenarioWords(criticalName));
    if (!anyFailed)
        return base;
    const QString notAll =
        label + tr(" could not be computed for all scenarios - click link(s) above for details. ");
    // The minimum over the solved scenarios is shown with a warning only if the critical one
    // reached an optimum; otherwise the value is dropped and the notice stands alone.
    if (criticalStatus == mpl::Optimal)
        return base + QStringLiteral("<br>") + tr("WARNING: ") + notAll;
    return notAll;
}

QString Solver::preSolveResultText(const DiagnosticMessages& messages) {
    QString text;
    // Writes one level as a title with its count and the messages in parentheses, one to a line:
    // two warnings a and b give "Warnings (2):", then "(a" and "b)". A level without messages
    // leaves no trace.
    const auto block = [&](const char* title, int level, const char* end) {
        const int count = messages.count(level);
        if (count == 0)
            return;
        QStringList lines;
        for (const QString& t : messages.texts(level))
            lines << t;
        text += QStringLiteral("%1 (%2):\n(%3)%4")
                    .arg(QString::fromLatin1(title))
                    .arg(count)
                    .arg(lines.join('\n'), QString::fromLatin1(end));
    };
    block("Information", DiagnosticMessages::Information, "\n\n");
    block("Warnings", DiagnosticMessages::Warning, "\n\n");
    block("Errors", DiagnosticMessages::Error, "\n");
    return text;
}

// Reports only the most serious level present: three warnings and five information messages give
// "3 warning(s)". Errors, like an empty list, give a single space and no link.
QString Solver::preSolveLogLine(const DiagnosticMessages& messages) {
    if (messages.count(DiagnosticMessages::Error) > 0)
        return QStringLiteral(" ");
    if (const int warnings = messages.count(DiagnosticMessages::Warning); warnings > 0)
        return tr("<br>Diagnostic information messages: <a href='dialog:DiagnosticDialog'>%1 warning(s)</a>")
            .arg(warnings);
    if (const int info = messages.count(DiagnosticMessages::Information); info > 0)
        return tr("<br>Diagnostic information messages: <a href='dialog:DiagnosticDialog'>%1</a>").arg(info);
    return QStringLiteral(" ");
}

} // namespace ult
