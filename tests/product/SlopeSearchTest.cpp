// Slopes solved for their factor on strength as a user's file is: drawn through the model
// classes, saved, opened again and solved by the normal solve loop. Their searches meet factors
// at which the layout has no mechanism: such a trial is shown as one without a mechanism, never
// as an adequacy factor.

#include "SavedModel.h"
#include "in2d/solve/SlopeModels.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <gtest/gtest.h>

namespace {

// Node targets a sanitizer build can afford; the benchmark solves the same models at Fine.
constexpr int slopeSearchNodes = 250;

/// Keeps the progress lines a solve shows.
class SearchProgress : public ult::SolveFeedback {
public:
    void showProgress(const QString& line) override { lines << line; }
    QStringList lines;
};

/// Builds, saves and opens the slope again, sets the artificial cohesion (kPa) and solves.
planemodel::SolveResult solveSavedSlope(planemodel::Session& session, const slopemodels::Slope& slope,
                                        double artificialCohesion = 0.1,
                                        ult::SolveFeedback* feedback = nullptr) {
    if (!slopemodels::build(*session.project, slope) || !planemodel::saveAndReopen(session))
        return {};
    session.project->setArtificialCohesion(&artificialCohesion);
    if (feedback)
        session.project->solver().setFeedback(feedback);
    return planemodel::solve(*session.project, slopeSearchNodes);
}

} // namespace

// A cohesionless slope: the factor on strength of its shallow slide is tan phi / tan beta = 1.586
// (an upper-bound method may lie above it, never below by more than the search's tolerance). At
// the first factor tried (1) no mechanism can form; the search shows each pass with the bracket
// it holds. Without artificial cohesion the search lands within 2 % of the exact factor (1.593 at
// this density). The default artificial cohesion (0.1 kPa) dissipates along the whole slide,
// which carries little weight so close to the friction threshold: the load factor climbs steeply
// below 1.66 (2.36 at 1.626) and the factor found is about 4.5 % above the exact one (1.657).
TEST(SlopeSearch, TheSandSlopeFindsTheInfiniteSlopeFactor) {
    struct Case {
        double artificialCohesion;
        double highest;
    };
    vireo::registerProductClasses();
    for (const Case& c : {Case{0.0, 1.62}, Case{0.1, 1.70}}) {
        SCOPED_TRACE(c.artificialCohesion);
        // Before the session: the project's solver keeps it to its end.
        SearchProgress progress;
        planemodel::Session session(new vireo::Project());
        const slopemodels::Slope slope = slopemodels::sandSlope();
        const planemodel::SolveResult r = solveSavedSlope(session, slope, c.artificialCohesion, &progress);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double exact = slopemodels::infiniteSlopeFactor(slope);
        EXPECT_NEAR(exact, 1.586, 1e-3);
        EXPECT_GE(r.factor, exact * (1.0 - 1e-3));
        EXPECT_LE(r.factor, c.highest);
        ASSERT_FALSE(progress.lines.isEmpty());
        const QString all = progress.lines.join('\n');
        EXPECT_TRUE(
            progress.lines.first().startsWith(QLatin1String("Scenario 1, pass 1: factor on strength 1 ")))
            << all.toStdString();
        EXPECT_TRUE(
            progress.lines.first().contains(QLatin1String(", no mechanism at this factor on strength; ")))
            << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("adequacy on load(s) 1000"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String("(answer between "))) << all.toStdString();
        EXPECT_TRUE(progress.lines.last().contains(QLatin1String(" members; ")));
    }
}

// The 2:1 slope with c' = 3 kPa, phi' = 19.6 degrees: its factor on strength is close to 1.00.
TEST(SlopeSearch, TheTwoToOneSlopeGivesAnAnswer) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    const planemodel::SolveResult r = solveSavedSlope(session, slopemodels::twoToOneSlope());
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    EXPECT_GT(r.factor, 0.95);
    EXPECT_LT(r.factor, 1.06);
}
