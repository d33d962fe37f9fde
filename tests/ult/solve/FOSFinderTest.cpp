#include "ult/FOSFinder.h"

#include "kfx/app/Application.h"
#include "kfxcore/Feedback.h"
#include "ult/UltFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ulttest::UltTest;

FOSFinder makeFinder(double target = 1.0, double tolerance = 0.01, bool frictionOnly = false) {
    FOSFinder f;
    f.initialise(target, tolerance, frictionOnly, 1.25, true);
    return f;
}

/// One outcome of a solve at the factor the search asked for, with the load factor it gave.
struct Outcome {
    int outcome;
    double loadFactor;
};

/// Runs the search from F = 1 through the outcomes, each at the factor the previous step
/// proposed; answers the factors solved and the last record.
FOSFinder::StepResult runSequence(FOSFinder& f, const std::vector<Outcome>& outcomes,
                                  std::vector<double>& factors) {
    double F = 1.0;
    FOSFinder::StepResult r;
    for (const Outcome& o : outcomes) {
        factors.push_back(F);
        r = f.step(F, o.loadFactor, o.outcome);
        if (!r.continueSearch)
            break;
        F = r.nextFactor;
    }
    return r;
}

TEST(FOSFinderTest, VerdictsAtEveryFactorEndAfterTheNinthResult) {
    struct Case {
        const char* name;
        int outcome;
        double step; // each next factor is the last one times this
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"locked", FOSFinder::Locked, 1.25, FOSFinder::LockedAtAnyFactor,
         "Problem appears to be LOCKED at any factor on strength."},
        {"unstable", FOSFinder::Unstable, 1.0 / 1.25, FOSFinder::UnstableAtAnyFactor,
         "Problem appears to be UNSTABLE at any factor on strength."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FOSFinder f = makeFinder();
        std::vector<double> factors;
        const FOSFinder::StepResult r = runSequence(f, std::vector<Outcome>(20, {c.outcome, 0.0}), factors);
        ASSERT_EQ(factors.size(), 9u);
        for (std::size_t k = 0; k < factors.size(); ++k)
            EXPECT_NEAR(factors[k], std::pow(c.step, static_cast<double>(k)), 1e-12);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.found);
        EXPECT_FALSE(r.continueSearch);
        EXPECT_EQ(r.nextFactor, 0.0);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    }
}

TEST(FOSFinderTest, UndeterminedResultsPerturbTheFactorUntilTheAttemptsRunOut) {
    FOSFinder f = makeFinder();
    std::vector<double> factors;
    const FOSFinder::StepResult r =
        runSequence(f, std::vector<Outcome>(30, {FOSFinder::Undetermined, 0.0}), factors);
    ASSERT_GE(factors.size(), 3u);
    EXPECT_DOUBLE_EQ(factors[1], 1.05);
    EXPECT_DOUBLE_EQ(factors[2], 0.975);
    // The 14th undetermined result in a row ends the search.
    EXPECT_EQ(factors.size(), 14u);
    EXPECT_EQ(r.status, FOSFinder::RepeatedlyUndetermined);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.message.startsWith("Solver is repeatedly finding UNKNOWN results.<br><br>"));
}

TEST(FOSFinderTest, TwentyFourUndeterminedResultsInAllEndTheSearch) {
    // Runs of undetermined results broken by consistent results: the stage starts again, the
    // attempts of the whole search do not.
    FOSFinder f = makeFinder();
    double F = 1.0;
    int undetermined = 0;
    FOSFinder::StepResult r;
    for (int k = 0; k < 200; ++k) {
        const bool consistent = k % 7 == 6;
        r = f.step(F, 0.0, consistent ? FOSFinder::Locked : FOSFinder::Undetermined);
        undetermined += consistent ? 0 : 1;
        if (!r.continueSearch)
            break;
        F = r.nextFactor;
    }
    EXPECT_EQ(r.status, FOSFinder::RepeatedlyUndetermined);
    EXPECT_EQ(undetermined, 24);
}

TEST(FOSFinderTest, FirstSolvedResultStepsByItsSide) {
    struct Case {
        const char* name;
        bool frictionOnly;
        double loadFactor;
        double expectedNext;
    };
    const Case cases[] = {
        {"above the target", false, 1.6, 1.25},       {"below the target", false, 0.8, 0.5},
        {"above, friction only", true, 1.6, 1.6},     {"below, friction only", true, 0.8, 0.8},
        {"far above, friction only", true, 3e6, 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FOSFinder f = makeFinder(1.0, 0.01, c.frictionOnly);
        const FOSFinder::StepResult r = f.step(1.0, c.loadFactor, FOSFinder::Solved);
        EXPECT_TRUE(r.continueSearch);
        EXPECT_EQ(r.status, FOSFinder::Continues);
        EXPECT_FALSE(r.found);
        EXPECT_FALSE(r.failed);
        EXPECT_DOUBLE_EQ(r.nextFactor, c.expectedNext);
    }
}

TEST(FOSFinderTest, MeetingTheTargetEndsAtOnce) {
    struct Case {
        double target;
        double loadFactor;
        bool solved;
    };
    const Case cases[] = {{1.0, 1.0 + 4e-7, true}, {1.0, 1.0 + 6e-7, false}, {0.0, 5e-7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadFactor);
        FOSFinder f = makeFinder(c.target);
        const FOSFinder::StepResult r = f.step(1.3, c.loadFactor, FOSFinder::Solved);
        EXPECT_EQ(r.status == FOSFinder::SolvedAtTarget, c.solved);
        if (c.solved) {
            EXPECT_TRUE(r.found);
            EXPECT_DOUBLE_EQ(r.nextFactor, 1.3);
            EXPECT_TRUE(r.message.isEmpty());
        }
    }
}

// At the factor limits the search has found no factor: the record must not offer its 0 as one.
TEST(FOSFinderTest, AtTheFactorLimitsNoFactorIsFound) {
    struct Case {
        double factor;
        int outcome;
        double loadFactor;
        const char* start;
    };
    const Case cases[] = {
        {1e-6, FOSFinder::Unstable, 0.0,
         "Unable to find factor on strength solution above minimum search threshold of 1e-06."},
        {5e-7, FOSFinder::Solved, 0.5,
         "Unable to find factor on strength solution above minimum search threshold of 1e-06."},
        {1e6, FOSFinder::Locked, 0.0,
         "Unable to find factor on strength solution below maximum search threshold of 1e+06."},
        {2e6, FOSFinder::Solved, 3.0,
         "Unable to find factor on strength solution below maximum search threshold of 1e+06."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        FOSFinder f = makeFinder();
        const FOSFinder::StepResult r = f.step(c.factor, c.loadFactor, c.outcome);
        EXPECT_EQ(r.status, FOSFinder::NotConverged);
        EXPECT_FALSE(r.found);
        EXPECT_FALSE(r.continueSearch);
        EXPECT_EQ(r.nextFactor, 0.0);
        EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(c.start))) << r.message.toStdString();
    }
}

TEST(FOSFinderTest, ANarrowBracketGivesTheRoundedEstimate) {
    // Solved above the target at 1.0, then solved below it at 1.009: the brackets (1.0, 1.009)
    // are within 1%, and the secant proposes 1.00437, shown as 1.004 +- 0.45%.
    FOSFinder f = makeFinder();
    FOSFinder::StepResult r = f.step(1.0, 1.2, FOSFinder::Solved);
    ASSERT_TRUE(r.continueSearch);
    const double y2 = 1.2 - 0.2 * 0.009 / 0.00437;
    r = f.step(1.009, y2, FOSFinder::Solved);
    EXPECT_FALSE(r.continueSearch);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.status, FOSFinder::BracketedSolvedSolved);
    EXPECT_DOUBLE_EQ(r.nextFactor, 1.004);
    EXPECT_TRUE(r.message.contains("<p><b>1.004</B> &plusmn; 0.45%</p>")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains("Low: 1 (Load Factor = 1.2)<br/>High: 1.009 (Load Factor = "));
    EXPECT_TRUE(r.message.endsWith(
        QString("<p>Note that the mechanism displayed corresponds to a Load Factor of %1</p>")
            .arg(QString::number(y2, 'g', 6))));
}

TEST(FOSFinderTest, BracketWidthAtTheToleranceIsNotNarrow) {
    FOSFinder f = makeFinder();
    f.step(1.0, 1.2, FOSFinder::Solved);
    // (1.0, 1.01): 1.01 is not above 1.01, the search goes on.
    const FOSFinder::StepResult r = f.step(1.01, 0.2, FOSFinder::Solved);
    EXPECT_TRUE(r.continueSearch);
}

TEST(FOSFinderTest, AResultThatContradictsTheBracketsIsMarkedFailedAndPerturbed) {
    FOSFinder f = makeFinder();
    f.step(1.0, 0.0, FOSFinder::Unstable); // high bracket (1.0, unstable)
    // Locked at 2.0: the midpoint 1.5 lies below, so the high bracket becomes (2.0, locked).
    FOSFinder::StepResult r = f.step(2.0, 0.0, FOSFinder::Locked);
    ASSERT_TRUE(r.continueSearch);
    EXPECT_DOUBLE_EQ(r.nextFactor, 1.5);
    EXPECT_FALSE(r.failed);
    // A solved result below a locked high bracket contradicts it: not trusted, perturbed from
    // the frame the locked result set (base 1.5, upper 1.0 ... 5% of the way up).
    r = f.step(1.5, 1.2, FOSFinder::Solved);
    EXPECT_TRUE(r.continueSearch);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.status, FOSFinder::Continues);
    EXPECT_DOUBLE_EQ(r.nextFactor, 1.5 + (1.0 - 1.5) * 0.05);
}

class FOSFinderSettingsTest : public UltTest {};

/// Keeps what a search tells the user, information apart from errors.
class ToldFeedback : public kfx::Feedback {
public:
    void reportInformation(const QString& text) override { texts << text; }
    void reportError(const QString& text, bool) override { errors << text; }
    QStringList texts;
    QStringList errors;
};

TEST_F(FOSFinderSettingsTest, InvalidTargetAndToleranceAreReplacedAndTold) {
    struct Case {
        double target;
        double tolerance;
        double expectedTarget;
        double expectedTolerance;
        int boxes;
    };
    const Case cases[] = {{-1.0, 0.01, 1.0, 0.01, 1},
                          {1.5, 0.0, 1.5, 0.01, 1},
                          {1.5, 1.0, 1.5, 0.01, 1},
                          {2.0, 0.05, 2.0, 0.05, 0}};
    for (const Case& c : cases) {
        ToldFeedback told;
        FOSFinder f;
        f.initialise(c.target, c.tolerance, false, 1.25, true, &told);
        EXPECT_EQ(f.target(), c.expectedTarget);
        EXPECT_EQ(f.tolerance(), c.expectedTolerance);
        EXPECT_EQ(told.texts.size(), c.boxes);
        EXPECT_TRUE(told.errors.isEmpty()) << "a replaced setting is information, not a warning";
    }
    ToldFeedback told;
    FOSFinder f;
    f.initialise(-1.0, 2.0, false, 1.25, true, &told);
    ASSERT_EQ(told.texts.size(), 2);
    EXPECT_EQ(
        told.texts[0],
        "<p>Negative target load factor specified.</p><p>A value of 1.0 will be used for this solve.</p>");
    EXPECT_EQ(told.texts[1], "<p>Solution tolerance for Factor on Strength analysis set outside the range "
                             "0-100%.</p><p>A value of 1.0 will be used for this solve.</p>");
}

TEST(FOSFinderTest, SecantAndInverseQuadraticSteps) {
    bool flat = true;
    // Straight line through (1, 2) and (2, 1): the target 1.5 lies at 1.5.
    EXPECT_DOUBLE_EQ(FOSFinder::secantStep(1.0, 2.0, 2.0, 1.0, 1.5, 1e-6, 0.0, false, 0.0, false, 1.25, flat),
                     1.5);
    EXPECT_FALSE(flat);
    // Indistinguishable load factors on both sides of nothing: the middle, flat.
    EXPECT_DOUBLE_EQ(FOSFinder::secantStep(1.0, 1.5, 2.0, 1.5, 1.5, 1e-6, 0.0, false, 0.0, false, 1.25, flat),
                     1.5);
    EXPECT_TRUE(flat);
    // Flat above the target: the upper limit x2 * G.
    EXPECT_DOUBLE_EQ(FOSFinder::secantStep(1.0, 3.0, 2.0, 3.0, 1.5, 1e-6, 0.0, false, 0.0, false, 1.25, flat),
                     2.5);
    EXPECT_FALSE(flat);
    // y = 3 - x through three points: the target 1 lies at 2.
    EXPECT_NEAR(FOSFinder::inverseQuadraticStep(1.0, 2.0, 1.5, 1.5, 2.5, 0.5, 1.0, 1e-6, flat), 2.0, 1e-12);
    EXPECT_FALSE(flat);
}

} // namespace
