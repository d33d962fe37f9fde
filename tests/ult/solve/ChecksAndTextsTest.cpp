/*
 * Checks what happens around a solve: the diagnostics gathered before it, the texts made from its
 * outcome, and the steps that move the factor-on-strength search from one pass to the next. The
 * plain tests feed hand-made lists and exceptions to static functions, while the fixture tests
 * work on a project, a solver and a small LP zone. Some call solve() and read state, log and table
 * rows afterwards; others call the project's build, solve and update steps themselves, where the
 * order of the calls is part of what is tested. Load cases and design factors are numbered from 1,
 * but messages and matrix problems from 0.
 */
#include "SolveFixture.h"

#include "eng/FreeLoad.h"
#include "kfx/app/Console.h"
#include "kfxcore/Exception.h"
#include "ult/DiagnosticMessages.h"
#include "ult/FOSFinder.h"

#include <QLocale>
#include <stdexcept>

namespace {

using solvetest::SolveTest;

// Gives the tests a project that has no zones. Any check run on it therefore reports the missing
// material and support errors, whatever else the test sets.
class ChecksTest : public ulttest::UltTest {};

// Collects the texts of one level in list order, so that a single comparison covers wording,
// number and order of the messages.
QStringList textsOf(const DiagnosticMessages& m, int level) {
    QStringList out;
    for (const QString& t : m.texts(level))
        out << t;
    return out;
}

// The list keeps its messages in the order they came, counts each level apart, and keeps a
// level outside the three in the list but in no level's count.
TEST(DiagnosticMessagesList, KeepsOrderAndCountsEachLevel) {
    DiagnosticMessages m;
    EXPECT_EQ(m.size(), 0);
    for (int level : {0, 1, 2})
        EXPECT_EQ(m.count(level), 0);
    m.add("A", DiagnosticMessages::Warning);
    m.add("B", DiagnosticMessages::Error);
    m.add("C", DiagnosticMessages::Warning);
    // Level 3 is none of the named levels. It still takes a place in the list, so the size is 4
    // while the three named counts add up to 0 + 2 + 1 = 3; only asking for level 3 itself finds
    // it.
    m.add("D", 3);
    EXPECT_EQ(m.size(), 4);
    EXPECT_EQ(m.count(DiagnosticMessages::Information), 0);
    EXPECT_EQ(m.count(DiagnosticMessages::Warning), 2);
    EXPECT_EQ(m.count(DiagnosticMessages::Error), 1);
    EXPECT_EQ(m.count(3), 1);
    const DiagnosticMessages::Message second = m.message(1);
    EXPECT_EQ(second.text(), "B");
    EXPECT_EQ(second.level(), DiagnosticMessages::Error);
    EXPECT_EQ(m.message(3).level(), 3);
    // Valid indices run from 0 to size - 1, here 0 to 3. An index on either side throws instead of
    // being clamped.
    EXPECT_THROW(m.message(4), std::out_of_range);
    EXPECT_THROW(m.message(-1), std::out_of_range);
    // The copy holds its own messages: adding to the source afterwards leaves it at 4.
    const DiagnosticMessages copy = m;
    m.add("E", 0);
    EXPECT_EQ(copy.size(), 4);
}

TEST_F(ChecksTest, AProjectWithoutZonesHasNeitherMaterialsNorSupport) {
    DiagnosticMessages m;
    project->checkBeforeSolve(m);
    // The comparison fixes the order too: the material error comes before the support error.
    EXPECT_EQ(textsOf(m, DiagnosticMessages::Error),
              (QStringList{"No materials have been applied, drag and drop a material onto a geometry object.",
                           "No support has been applied."}));
    EXPECT_EQ(m.count(DiagnosticMessages::Warning), 0);
}

TEST_F(ChecksTest, SettingsThatLookWrongAreWarnings) {
    struct Case {
        const char* name;
        int solveType;
        double target;
        double cohesion;
        QStringList warnings;
    };
    const QString adequacy =
        "Factor Strength(s) mode has been specified with Automatic Adequacy on Load Settings, "
        "however the target Load Factor has not been set to the standard default value of 1.0.";
    const QString cohesion =
        "<p>An Artificial Cohesion has been specified for use in Factor Strength(s) analyses. "
        "The value (0.15) is greater than the default value (0.1) - are you sure that this is "
        "intended?</p><p>Click <a href=\"sec:analysisModesFactorTypeFSSettings\">here</a> for "
        "further information.</p>";
    // The target is questioned only when the factor is on strengths: 2.0 gives no warning with
    // solve type 0 and one with type 1. The cohesion is questioned under either type, as the last
    // two rows show, and its warning follows the adequacy one.
    const Case cases[] = {
        {"defaults", 0, 1.0, 0.1, {}},
        {"target 2 on loads", 0, 2.0, 0.1, {}},
        {"target 2 on strengths", 1, 2.0, 0.1, {adequacy}},
        {"cohesion 0.15", 0, 1.0, 0.15, {cohesion}},
        {"both", 1, 2.0, 0.15, {adequacy, cohesion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->setSolveType(c.solveType);
        // The setters take addresses. They point into the table of cases, which outlives each
        // check.
        project->setTargetLoadFactor(&c.target);
        project->setArtificialCohesion(&c.cohesion);
        DiagnosticMessages m;
        project->checkBeforeSolve(m);
        // Only warnings are compared, because this project without zones also puts its two errors
        // into the list.
        EXPECT_EQ(textsOf(m, DiagnosticMessages::Warning), c.warnings);
    }
}

// Taking "the first seven characters" away garbled a message that has no code field.
TEST(GeometryMessageTest, OnlyACodeFieldThatIsThereIsStripped) {
    // With a code of 42 the field goes but the blank after it stays, hence the leading space in
    // the expected text. Without a code the message comes back unchanged.
    EXPECT_EQ(ult::Project::geometryMessage(kfx::Exception("Defective geometry encountered - M", 42, false)),
              " Defective geometry encountered - M");
    EXPECT_EQ(ult::Project::geometryMessage(kfx::Exception("Defective geometry encountered - M")),
              "Defective geometry encountered - M");
}

TEST(PreSolveTextTest, ResultTextAndLogLine) {
    DiagnosticMessages none;
    EXPECT_EQ(ult::Solver::preSolveResultText(none), "");
    // An empty list gives a single blank as log line, not an empty string, while the result text
    // is really empty.
    EXPECT_EQ(ult::Solver::preSolveLogLine(none), " ");
    DiagnosticMessages info;
    info.add("i1", 0);
    EXPECT_EQ(ult::Solver::preSolveLogLine(info),
              "<br>Diagnostic information messages: <a href='dialog:DiagnosticDialog'>1</a>");
    DiagnosticMessages mixed;
    mixed.add("i1", 0);
    mixed.add("w1", 1);
    mixed.add("w2", 1);
    // One information message and two warnings are in the list, but the line counts the warnings
    // alone: the information count appears only when there is nothing more severe.
    EXPECT_EQ(ult::Solver::preSolveLogLine(mixed),
              "<br>Diagnostic information messages: <a href='dialog:DiagnosticDialog'>2 warning(s)</a>");
    mixed.add("e1", 2);
    // A single error turns the line back into the blank, although the information and warnings are
    // still in the list. The result text below does show all three levels, in rising severity,
    // each with its count and its messages in one pair of parentheses.
    EXPECT_EQ(ult::Solver::preSolveLogLine(mixed), " ");
    EXPECT_EQ(ult::Solver::preSolveResultText(mixed),
              "Information (1):\n(i1)\n\nWarnings (2):\n(w1\nw2)\n\nErrors (1):\n(e1)\n");
}

TEST_F(SolveTest, ErrorsOfThePreSolveCheckRefuseTheSolve) {
    // Either flag cleared yields one error, which makes the two that the result text counts.
    zone->hasMaterial = false;
    zone->supported = false;
    solve();
    EXPECT_EQ(solver->state(), eng::Solver::CheckErrors);
    EXPECT_EQ(solver->result().call, kfx::SolveCallStatus::Failed);
    EXPECT_FALSE(solver->hasAnswer());
    // A refused solve must not leave the project locked, since there is no answer that a lock
    // could protect from edits.
    EXPECT_FALSE(project->isLocked());
    EXPECT_TRUE(solver->resultText().startsWith("Errors (2):\n(No materials have been applied"));
}

TEST_F(SolveTest, AProjectWithoutLoadCasesGetsOneBeforeTheCheck) {
    project->setLoadCaseCount(0);
    solve();
    ASSERT_EQ(project->loadCaseCount(), 1);
    EXPECT_EQ(project->designFactorsCount(), 1);
    // The load case created for the solve has to refer to the project's own first design factors,
    // not to a separate set.
    EXPECT_EQ(project->loadCase(1)->designFactors(), project->designFactors(1));
    EXPECT_TRUE(solver->hasAnswer());
}

TEST_F(SolveTest, StatusTexts) {
    struct Case {
        int status;
        const char* plain;
        const char* linked;
    };
    // The value is written to four significant digits, so 1.23456 becomes 1.235. Status 32 keeps
    // the value but puts it in brackets, and 8 and 256 share the text for unknown. Status 1 has no
    // help page, so its text is the same with and without links.
    const Case cases[] = {
        {1, "1.235", "1.235"},
        {2, "unstable", "<a href=\"sec:analysisNoSolutionUnstable\">unstable</a>"},
        {4, "locked", "<a href=\"sec:analysisNoSolutionLocked\">locked</a>"},
        {32, "[1.235]", "<a href=\"sec:analysisNoSolutionSlowProgress\">[1.235]</a>"},
        {128, "scaling", "<a href=\"sec:analysisNoSolutionScaling\">scaling</a>"},
        {16, "terminated", "<a href=\"sec:analysisNoSolutionTerminated\">terminated</a>"},
        {64, "out of space", "<a href=\"sec:analysisNoSolutionOutOfSpace\">out_of_space</a>"},
        {8, "unknown", "<a href=\"sec:analysisNoSolutionUnknown\">unknown</a>"},
        {256, "unknown", "<a href=\"sec:analysisNoSolutionUnknown\">unknown</a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(solver->statusText(1.23456, c.status, false, false), c.plain);
        EXPECT_EQ(solver->statusText(1.23456, c.status, true, false), c.linked);
    }
    // Four digits cannot hold a six-digit whole part, so the number changes to exponent form.
    EXPECT_EQ(solver->statusText(123456.0, 1, false, false), "1.235E+05");
}

// The output table and the status bar are the window's: adequacy values there are written in the
// user's locale. The summary line goes to the log file too and stays in the C locale.
TEST_F(SolveTest, AdequacyValuesInTheWindowFollowTheUsersLocaleAndTheLogStaysInTheCLocale) {
    // The default locale belongs to the whole process. Setting it back in the destructor also
    // covers an early return from a failed ASSERT, which would otherwise leave decimal commas for
    // the tests that follow. The object must stand before the table, whose texts are made while
    // the table is initialised.
    struct GermanLocale {
        GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~GermanLocale() { QLocale::setDefault(QLocale::c()); }
    } german;
    using Numbers = ult::Solver::Numbers;
    const struct {
        const char* name;
        QString text;
        const char* expected;
    } cases[] = {
        {"value, window", solver->statusText(1.23456, 1, false, false, Numbers::UserLocale), "1,235"},
        {"value, log", solver->statusText(1.23456, 1, false, false, Numbers::CLocale), "1.235"},
        {"slow progress, window", solver->statusText(1.23456, 32, false, false, Numbers::UserLocale),
         "[1,235]"},
        {"factor on strength, window",
         solver->fosResultText(1.23456, 0, QString(), false, false, false, Numbers::UserLocale), "1,235"},
        {"factor on strength, log", solver->fosResultText(1.23456, 0, QString(), false, false, false),
         "1.235"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;

    project->setSolveType(ult::Project::FactorStrengths);
    EXPECT_EQ(solver->passStatusText(2, 3, 1.5, 1, 1.25, 0),
              "Solving - please wait... (scenario: 2 | iteration: 3 | adequacy on load(s): 1,5 | adequacy on "
              "strength(s): 1,25)");
    // Back to factoring loads, because the solve below is expected to answer a load factor of 1.5.
    project->setSolveType(ult::Project::FactorLoads);

    solve();
    ASSERT_NEAR(answer(), 1.5, 1e-7);
    ASSERT_GE(recorder.rows.size(), 2);
    // The same solve writes its adequacy twice, with a comma in the last table row and with a
    // point in the log.
    EXPECT_TRUE(recorder.rows.last().contains("1,5")) << recorder.rows.last().join('|').toStdString();
    EXPECT_TRUE(recorder.logged("Adequacy factor on applied load(s) is 1.5"));
}

TEST_F(SolveTest, RescaleCountIsShownOnceWhenAsked) {
    // The solve reads the setting when it starts.
    ult::Settings::instance()->setDisplayScalingInformation(true);
    solve();
    ASSERT_NEAR(answer(), 1.5, 1e-7);
    // Each cell row added with status 128 counts as one rescale, so two calls give the "[2]"
    // below.
    solver->addSolveCells(true, 0.0, 1.0, 128, 0, QString(), false);
    solver->addSolveCells(true, 0.0, 1.0, 128, 0, QString(), false);
    // Making the text uses the count up: the first call shows it and the second, with the same
    // arguments, finds none. The function is therefore no plain read, and an extra call would
    // swallow the count.
    EXPECT_EQ(solver->statusText(1.0, 4, false, false), "locked [2]");
    EXPECT_EQ(solver->statusText(1.0, 4, false, false), "locked");
    solver->addSolveCells(true, 0.0, 1.0, 128, 0, QString(), false);
    // A solved status does not show the one rescale counted before it, yet clears it all the same,
    // so it cannot turn up beside a later result.
    EXPECT_EQ(solver->statusText(1.5, 1, false, false), "1.5");
    EXPECT_EQ(solver->scalingRetries(), 0u);
}

TEST_F(SolveTest, FactorOnStrengthTexts) {
    project->setSolveType(ult::Project::FactorStrengths);
    const QString more = " [<a href=\"msg:M\">more...</a>]";
    struct Case {
        int status;
        QString text;
    };
    // Statuses 0 and 2 show the bare value even though a message is passed. The others up to 9 add
    // the link to it, behind either the value or a word. A status beyond the known ones gets a
    // fixed text without value or link.
    const Case cases[] = {
        {0, "1.235"},
        {1, "<a href=\"sec:analysisNoSolutionLocked\">locked</a>" + more},
        {2, "1.235"},
        {3, "1.235" + more},
        {4, "<a href=\"sec:analysisNoSolutionUnstable\">unstable</a>" + more},
        {5, "<a href=\"sec:analysisNoSolutionUnknown\">unknown</a>" + more},
        {6, "1.235" + more},
        {7, "1.235" + more},
        {8, "1.235" + more},
        {9, "<a href=\"sec:analysisNoSolutionFound\">not converged</a>" + more},
        {10, "Undefined status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(solver->fosResultText(1.23456, c.status, "M", true, true, false), c.text);
    }
    // The search's message carries markup and quotes of its own: inside the link's target they
    // ended the attribute, and the console's plain text read "... Click here for further
    // information.\">more.". Escaped, the link is whole and its plain text is the words alone.
    const QString linked = solver->fosResultText(1.23456, 3,
                                                 "<p>Low: 1 (LOCKED)</p><p><b>1.2</b> &plusmn; "
                                                 "0.04%</p><a href=\"sec:x\">here</a>",
                                                 true, true, false);
    // The ampersand of the message's own entity is escaped as well, so &plusmn; becomes
    // &amp;plusmn; and unescaping once gives back the message exactly.
    EXPECT_EQ(linked,
              "1.235 [<a href=\"msg:&lt;p&gt;Low: 1 (LOCKED)&lt;/p&gt;&lt;p&gt;&lt;b&gt;1.2&lt;/b&gt; "
              "&amp;plusmn; 0.04%&lt;/p&gt;&lt;a href=&quot;sec:x&quot;&gt;here&lt;/a&gt;\">more...</a>]");
    EXPECT_EQ(kfx::removeHtml(linked), "1.235 [more...]");
    // Same call as in the German locale test, here with decimal points, since this text follows
    // the default locale.
    EXPECT_EQ(solver->passStatusText(2, 3, 1.5, 1, 1.25, 0),
              "Solving - please wait... (scenario: 2 | iteration: 3 | adequacy on load(s): 1.5 | adequacy on "
              "strength(s): 1.25)");
}

TEST_F(SolveTest, SummaryLines) {
    // The first argument is the number of scenarios: with one, neither "Minimum" nor a name is
    // written. From two on the name is added, and "Scenario" is put before it only if it does not
    // already begin that way, so "Wet case" gains the word and "Scenario 2" does not repeat it.
    EXPECT_EQ(solver->summaryText(1, true, false, 1.5, 1, 0, QString(), "Scenario 1"),
              "Adequacy factor on applied load(s) is 1.5");
    EXPECT_EQ(solver->summaryText(2, true, false, 1.5, 1, 0, QString(), "Scenario 2"),
              "Minimum adequacy factor on applied load(s) is 1.5 (Scenario 2)");
    EXPECT_EQ(solver->summaryText(2, true, false, 1.5, 1, 0, QString(), "Wet case"),
              "Minimum adequacy factor on applied load(s) is 1.5 (Scenario Wet case)");
    EXPECT_EQ(solver->summaryText(2, true, true, 1.5, 1, 0, QString(), "Scenario 2"),
              "Minimum adequacy factor on applied load(s) is 1.5 (Scenario 2)<br>WARNING: Adequacy factor on "
              "applied load(s) could not be computed for all scenarios - click link(s) above for details. ");
    // With no scenario solved the 1e30 passed as value must not reach the text.
    EXPECT_EQ(solver->summaryText(2, false, true, 1e30, 0, 0, QString(), QString()),
              "Adequacy factor on applied load(s) could not be computed - click link above for details. ");
}

TEST_F(SolveTest, ScaleProblemBringsTheMeanLoadFactorCoefficientToOneHundredth) {
    project->setLoadCaseCount(2);
    ult::Matrix* m = &matrix();
    for (ult::LoadCase* l : project->loadCases().elements())
        l->attachProblem(*m);
    ASSERT_EQ(m->problems().size(), 2u);
    mpl::Constraint* extra = m->addConstraint('E', 0.0);
    // Means +2 and -2 (with -1 in the work equation and +1 in the objective).
    mpl::Variable* l1 = m->lambda(m->problems()[0]);
    mpl::Variable* l2 = m->lambda(m->problems()[1]);
    // With the entries named above, the means come out as (6 - 1 + 1) / 3 = 2 and (-6 - 1 + 1) / 3
    // = -2.
    m->addCoefficient(l1, extra, 6.0);
    m->addCoefficient(l2, extra, -6.0);
    // This call declines and must leave the coefficients alone, so the mean is still 2 when the
    // next call scales.
    EXPECT_FALSE(project->scaleProblem(1));
    EXPECT_DOUBLE_EQ(m->averageCoefficientOfVariable(l1), 2.0);
    ASSERT_TRUE(project->scaleProblem(0));
    // One factor, 0.01 / 2 = 0.005, serves both variables: the means become 0.01 and -0.01, with
    // their signs kept.
    EXPECT_DOUBLE_EQ(m->averageCoefficientOfVariable(l1), 2.0 * 0.005);
    EXPECT_DOUBLE_EQ(m->averageCoefficientOfVariable(l2), -2.0 * 0.005);
}

TEST_F(SolveTest, AProjectViolatorSortsFirstAndMovesTheStrengthFactor) {
    auto step = std::make_unique<ult::ProjectViolator>(*project, 0.8, 1.1);
    // The violation is the given 1.1 times 1000. It is read here because the pointer is empty once
    // it has been moved into the list.
    EXPECT_DOUBLE_EQ(step->violation(), 1100.0);
    auto& violators = run().violators();
    // At 1099 this one ranks just below 1100, so the project's step reaches the front by sorting,
    // although it is added last.
    violators.push_back(std::make_unique<ult::Violator>(1099.0));
    violators.push_back(std::move(step));
    run().sortViolators();
    violators.front()->add();
    EXPECT_DOUBLE_EQ(project->strengthFactor(), 0.8);
    // The factor on strength is the reciprocal of the strength factor: 1 / 0.8 = 1.25.
    EXPECT_DOUBLE_EQ(project->factorOnStrength(), 1.25);
    EXPECT_FALSE(ult::Violator(0.0).isViolated());
    EXPECT_FALSE(ult::Violator(-1.0).isViolated());
}

// Repeated violation updates after one solve stepped the search each time with the same factor,
// counting "locked" results that were one solve: the verdict came after far fewer solves.
TEST_F(SolveTest, RepeatedUpdatesOfOneSolveStepTheSearchOnce) {
    project->setSolveType(ult::Project::FactorStrengths);
    project->setStrengthFactor(1.0);
    project->createFosFinder();
    eng::Iteration record;
    record.setStatus(mpl::Infeasible);
    auto& violators = run().violators();
    // Twelve updates are more than the nine locked results after which a search gives up, so
    // counting each of them would end it here.
    for (int k = 0; k < 12; ++k) {
        violators.clear();
        project->updateViolationList(record);
    }
    // The count is 1 before any step, so 2 means that the twelve updates made one step. That step
    // took the factor from 1 to 1.25.
    EXPECT_EQ(project->fosFinder()->iterations(), 2);
    EXPECT_TRUE(record.searchStep().continueSearch);
    EXPECT_DOUBLE_EQ(record.searchStep().nextFactor, 1.25);
    // Each repeat queues the step again, so the next factor is not lost with the cleared list.
    ASSERT_EQ(violators.size(), 1u);
    EXPECT_DOUBLE_EQ(project->maxViolation(), 1.1);
    violators.front()->add();
    violators.clear();
    // With the queued step applied and the status set anew, the next update counts as a new solve
    // and the search moves on.
    record.setStatus(mpl::Infeasible);
    project->updateViolationList(record);
    EXPECT_EQ(project->fosFinder()->iterations(), 3);
}

TEST_F(SolveTest, ASolvedPassThatHasNotConvergedDoesNotStepTheSearch) {
    project->setLoadCaseCount(1);
    project->setSolveType(ult::Project::FactorStrengths);
    // An LP whose best candidate is not yet a column: the search finds violations above 1.00001.
    // The search belongs to the run, as in a solve.
    project->resetMatrix();
    project->createFosFinder();
    for (ult::LoadCase* l : project->loadCases().elements())
        l->attachProblem(*project->matrix());
    ASSERT_TRUE(project->buildProblem());
    project->setStrengthFactor(0.8);
    // Setting the factor on the project is not all: the zones are told to apply it before the
    // matrix is solved, so that the solve belongs to the factor 1 / 0.8 = 1.25 the search is asked
    // about.
    project->forAllZones(&eng::Zone::applyStrengthFactor);
    project->loadCase(1)->makeCurrent();
    const double value = project->solveMatrix();
    eng::Iteration record;
    record.setStatus(project->matrix()->status());
    record.setUpperBound(value);
    project->updateViolationList(record);
    // A violation is left, so this pass needs further columns at the same factor. The search
    // record therefore keeps 1.25 as both current and next factor, and the count stays at its
    // starting 1.
    EXPECT_GT(project->maxViolation(), 1.00001);
    EXPECT_EQ(record.searchStep().status, 0);
    EXPECT_DOUBLE_EQ(record.searchStep().factor, 1.25);
    EXPECT_DOUBLE_EQ(record.searchStep().nextFactor, 1.25);
    EXPECT_EQ(project->fosFinder()->iterations(), 1);
}

TEST_F(SolveTest, ActiveLoadCaseBeforeAnySolveIsOutOfRange) {
    try {
        project->activeLoadCase();
        FAIL() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_STREQ(e.message(), "Index out of range\n");
    }
    // The setter answers the factor on strength, 1 / 2 = 0.5, not the value it was given.
    EXPECT_DOUBLE_EQ(project->setStrengthFactor(2.0), 0.5);
    EXPECT_DOUBLE_EQ(project->strengthFactor(), 2.0);
}

} // namespace

namespace {

TEST_F(SolveTest, LoadsOutsideEveryZonePolygonAreListed) {
    // The LP zone has no polygon region: every point and line load lies outside.
    project->setLoadCaseCount(2);
    auto* point = new eng::PointLoad(nullptr, geometry::Point(1.0, 2.0, 0.0));
    point->setName("P1");
    auto* line = new eng::LineLoad(nullptr, geometry::Point(0.0, 0.0, 0.0), geometry::Point(1.0, 0.0, 0.0));
    line->setName("L1");
    project->loadCase(1)->loads().add(point);
    project->loadCase(2)->loads().add(line);
    // The list runs through the loads of every load case, not just the current one, in load case
    // order.
    EXPECT_EQ(project->loadsOutsideZones(), (QStringList{"P1", "L1"}));
}

} // namespace

namespace {

TEST_F(SolveTest, AZoneThatCannotBeFilledEndsTheBuildBeforeAnyCompletion) {
    // The first zone fails to fill, and this second one could be filled. That its completion count
    // stays 0 too shows that no zone is completed once any filling has failed.
    auto* second = new solvetest::LpZone();
    project->parts.add(second);
    zone->fillSucceeds = false;
    project->setLoadCaseCount(1);
    project->resetMatrix();
    project->loadCase(1)->attachProblem(*project->matrix());
    EXPECT_FALSE(project->buildProblem());
    EXPECT_EQ(zone->completeFills, 0);
    EXPECT_EQ(second->completeFills, 0);
}

TEST_F(SolveTest, TheMaximumViolationOfAnUnsolvedPassIsOneWithoutAskingTheZones) {
    run();
    eng::Iteration record;
    record.setStatus(mpl::Infeasible);
    // A value no pass would leave by itself. The previous violation read below is 1 and not 7, so
    // an unsolved pass resets both values instead of moving the old one along.
    project->setMaxViolation(7.0);
    ASSERT_EQ(project->maxViolation(), 7.0);
    EXPECT_EQ(project->findMaxViolation(record), 1.0);
    EXPECT_EQ(project->previousMaxViolation(), 1.0);
    EXPECT_EQ(zone->searches, 0);
}

} // namespace
