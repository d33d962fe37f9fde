// Solves of different projects in one process: each solve owns what it builds, so that nothing one
// solve leaves behind changes the answer of the next.

#include "PlaneModel.h"
#include "SlopeModels.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/core/Feedback.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

namespace {

/// The footings of the sequence: undrained on weightless clay, and drained on a frictional soil
/// with weight, whose searches and programs differ in every respect.
planemodel::Footing clayFooting() { return planemodel::Footing{}; }

planemodel::Footing sandFooting() {
    planemodel::Footing footing;
    footing.phiDegrees = 25.0;
    footing.unitWeight = 18.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    return footing;
}

/// Builds the footing in a new project of the session's application (the one before goes) and
/// solves it at a small layout.
double solveInNewProject(planemodel::Session& session, const planemodel::Footing& footing) {
    auto* project = new in2d::Project();
    session.app->setProject(project);
    session.project = project;
    planemodel::buildFooting(*project, footing);
    const planemodel::SolveResult r = planemodel::solve(*project, 60);
    EXPECT_TRUE(r.answered) << session.messenger.transcript();
    EXPECT_EQ(r.status, mpl::Optimal);
    EXPECT_NE(project->solveRun(), nullptr) << "the project keeps the run of its last solve";
    return r.factor;
}

// Two different projects solved alternately in one process, with nothing reset between them,
// each give the factor they give alone.
TEST(SolveRuns, ProjectsSolvedOneAfterTheOtherGiveTheirOwnFactors) {
    double clayAlone = 0.0;
    double sandAlone = 0.0;
    {
        planemodel::Session session;
        clayAlone = solveInNewProject(session, clayFooting());
    }
    {
        planemodel::Session session;
        sandAlone = solveInNewProject(session, sandFooting());
    }
    ASSERT_GT(std::fabs(sandAlone - clayAlone), 1e-3 * clayAlone) << "two different answers";

    planemodel::Session session;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NEAR(solveInNewProject(session, clayFooting()), clayAlone, 1e-6 * clayAlone);
        EXPECT_NEAR(solveInNewProject(session, sandFooting()), sandAlone, 1e-6 * sandAlone);
    }
}

/// The pair of models solved side by side: a footing on frictional soil with weight, in a project
/// the application does not hold, and a slope under a water table, whose weight the adequacy factor
/// scales, in the application's open project (the water-table split edits the open project's
/// geometry). Their builds, water, searches and programs differ.
class SideBySidePair {
public:
    explicit SideBySidePair(planemodel::Session& session) : footing_(std::make_unique<in2d::Project>()) {
        planemodel::buildFooting(*footing_, sandFooting());
        slope_ = new in2d::Project();
        session.app->setProject(slope_);
        session.project = slope_;
        slopemodels::Slope slope = slopemodels::twoToOneSlope();
        slope.factorOnStrength = false;
        slopemodels::build(*slope_, slope);
        auto* table = new in2d::WaterPressureTable();
        table->setCoordinates({{-1, 0}, {30, 6}, {46, 6}});
        slope_->setWaterTable(table);
        slope_->setWaterTableActive(true);
    }
    /// 0 the footing, 1 the slope.
    in2d::Project& project(int k) { return k == 0 ? *footing_ : *slope_; }

private:
    std::unique_ptr<in2d::Project> footing_;
    in2d::Project* slope_ = nullptr;
};

/// Keeps the lines a solve reports to it.
class LineFeedback : public kfx::Feedback {
public:
    void pushInfo(const QString& text) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_ << text;
    }
    QString text() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lines_.join(QLatin1Char('\n'));
    }

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

planemodel::SolveResult solveCoarse(in2d::Project& project) {
    return planemodel::solve(project, QStringLiteral("Coarse"));
}

// Two projects built together, solved alone, one after the other and then on two threads at once,
// give exactly the factors they give alone: nothing of one solve (the current load case, the node
// density, the rotation switches, the water settings, the ground-structure options, the first
// problem of the load cases, the object keys) reaches the other. Side by side, each solve reports
// to the feedback its caller gave, and nothing to the application's log.
TEST(SolveRuns, ProjectsSolvedSideBySideGiveTheirOwnFactors) {
    planemodel::Session session;
    double alone[2] = {};
    for (int k = 0; k < 2; ++k) {
        SideBySidePair pair(session);
        const planemodel::SolveResult r = solveCoarse(pair.project(k));
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        alone[k] = r.factor;
    }
    ASSERT_GT(std::fabs(alone[1] - alone[0]), 1e-3 * alone[0]) << "two different answers";

    {
        SCOPED_TRACE("one after the other");
        SideBySidePair pair(session);
        for (int k = 1; k >= 0; --k) {
            const planemodel::SolveResult r = solveCoarse(pair.project(k));
            ASSERT_TRUE(r.answered) << session.messenger.transcript();
            EXPECT_EQ(r.factor, alone[k]) << k;
        }
    }

    SCOPED_TRACE("two threads at once");
    SideBySidePair pair(session);
    LineFeedback feedbacks[2];
    planemodel::SolveResult results[2];
    std::thread threads[2];
    session.messenger.lines.clear();
    for (int k = 0; k < 2; ++k) {
        pair.project(k).solver().setFeedback(&feedbacks[k]);
        threads[k] = std::thread([&results, &pair, k] { results[k] = solveCoarse(pair.project(k)); });
    }
    for (std::thread& t : threads)
        t.join();
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(results[k].answered) << k << "\n" << feedbacks[k].text().toStdString();
        EXPECT_EQ(results[k].factor, alone[k]) << k;
        EXPECT_TRUE(feedbacks[k].text().contains(QStringLiteral("Adequacy factor on applied load(s) is")))
            << feedbacks[k].text().toStdString();
    }
    EXPECT_FALSE(session.messenger.lines.join(QLatin1Char('\n')).contains(QStringLiteral("Adequacy factor")))
        << session.messenger.transcript();
}

} // namespace
