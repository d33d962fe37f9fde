// Slopes solved for their factor on strength, and a heavy footing's convergence, each drawn through
// the plane model's classes and solved by the normal solve loop.

#include "SlopeModels.h"

#include <gtest/gtest.h>

namespace {

// Node targets a sanitizer build can afford; the benchmark solves the same models at Fine.
constexpr int sandSlopeNodes = 250;
constexpr int twoToOneNodes = 250;
constexpr int heavyFootingCoarse = 100;
constexpr int heavyFootingMedium = 250;

/// Keeps the progress lines a solve shows.
class ProgressRecorder : public ult::SolveView {
public:
    ProgressRecorder() { ult::SolveView::setInstance(this); }
    ~ProgressRecorder() override { ult::SolveView::setInstance(nullptr); }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;
    void showProgress(const QString& line) override { lines << line; }
    QStringList lines;
};

template <typename Model>
planemodel::SolveResult solveModel(planemodel::Session& session, const Model& model, int nodes) {
    if (!slopemodels::build(*session.project, model))
        return {};
    return planemodel::solve(*session.project, nodes);
}

} // namespace

// A cohesionless slope: the factor on strength of its shallow slide is tan phi / tan beta = 1.586
// (an upper-bound method may lie above it, never below by more than the search's tolerance). The
// search shows each pass with the bracket it holds.
TEST(Slope, TheSandSlopeFindsTheInfiniteSlopeFactor) {
    planemodel::Session session;
    ProgressRecorder progress;
    const slopemodels::Slope slope = slopemodels::sandSlope();
    const planemodel::SolveResult r = solveModel(session, slope, sandSlopeNodes);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    const double exact = slopemodels::infiniteSlopeFactor(slope);
    EXPECT_NEAR(exact, 1.586, 1e-3);
    EXPECT_GE(r.factor, exact * (1.0 - 1e-3));
    // The shallow slide needs nodes close to the face: at this density the best mechanism lies
    // about 4.5 % above the exact factor (1.657); the benchmark follows it at finer densities.
    EXPECT_LE(r.factor, 1.70);
    ASSERT_FALSE(progress.lines.isEmpty());
    EXPECT_TRUE(progress.lines.first().startsWith(QLatin1String("Scenario 1, pass 1: factor on strength ")))
        << progress.lines.first().toStdString();
    EXPECT_FALSE(progress.lines.filter(QStringLiteral("(answer between ")).isEmpty())
        << progress.lines.join('\n').toStdString();
    EXPECT_TRUE(progress.lines.last().contains(QLatin1String(" members; ")));
}

// The 2:1 slope with c' = 3 kPa, phi' = 19.6 degrees: its factor on strength is close to 1.00.
TEST(Slope, TheTwoToOneSlopeGivesAnAnswer) {
    planemodel::Session session;
    const planemodel::SolveResult r = solveModel(session, slopemodels::twoToOneSlope(), twoToOneNodes);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    EXPECT_GT(r.factor, 0.95);
    EXPECT_LT(r.factor, 1.06);
}

// A smooth rigid footing on heavy sand: N_gamma falls towards the exact 7.653 as the layout is
// refined and never lies below it.
TEST(Slope, TheHeavyFootingConvergesFromAbove) {
    const slopemodels::RigidFooting footing;
    const double exact = slopemodels::smoothNGamma(footing.phiDegrees);
    double previous = 0.0;
    for (const int nodes : {heavyFootingCoarse, heavyFootingMedium}) {
        SCOPED_TRACE(nodes);
        planemodel::Session session;
        const planemodel::SolveResult r = solveModel(session, footing, nodes);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double nGamma = footing.bearingFactor(r.factor);
        EXPECT_GE(nGamma, exact * (1.0 - 1e-3));
        if (previous > 0.0) {
            EXPECT_LT(nGamma, previous);
        }
        previous = nGamma;
    }
}
