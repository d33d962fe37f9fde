// Solves of different projects in one process: each solve owns what it builds, so that nothing one
// solve leaves behind changes the answer of the next.

#include "ult/SolveRun.h"
#include "PlaneModel.h"
#include "SlopeModels.h"
#include "in2d/GeometryManager.h"
#include "in2d/Settings.h"
#include "in2d/SlipLine.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/Application.h"
#include "kfxcore/Feedback.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "ult/DiagnosticMessages.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/Solver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

/// The pair of models solved side by side: a footing on frictional soil with weight, in the
/// application's open project, and a slope under a water table, whose weight the adequacy factor
/// scales, in a project the application does not hold: the water-table split edits the slope's own
/// geometry, never the open project's. Their builds, water, searches and programs differ.
class SideBySidePair {
public:
    explicit SideBySidePair(planemodel::Session& session) : slope_(std::make_unique<in2d::Project>()) {
        footing_ = new in2d::Project();
        session.app->setProject(footing_);
        session.project = footing_;
        planemodel::buildFooting(*footing_, sandFooting());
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
    in2d::Project* footing_ = nullptr;
    std::unique_ptr<in2d::Project> slope_;
};

/// Keeps the lines and the progress table a solve reports to it; a hook runs where the solve keeps
/// its caller alive (between the steps of its linear programs).
class LineFeedback : public ult::SolveFeedback {
public:
    void pushInfo(const QString& text) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_ << text;
    }
    void startTable(const QStringList& titles) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        rows_ = {titles};
    }
    void addTableRow(const QStringList& cells) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        rows_ << cells;
    }
    void keepAlive() override {
        if (onKeepAlive)
            onKeepAlive(*this);
    }
    void setTableCells(const QStringList& cells, int firstColumn) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        planemodel::setLastRowCells(rows_, cells, firstColumn);
    }
    QString text() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lines_.join(QLatin1Char('\n'));
    }
    /// The table, the titles first.
    QList<QStringList> rows() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return rows_;
    }

    std::function<void(LineFeedback&)> onKeepAlive;

private:
    mutable std::mutex mutex_;
    QStringList lines_;
    QList<QStringList> rows_;
};

/// Few nodes: these tests look at what one solve leaves to another, not at the answer's accuracy,
/// and they solve six times under the sanitizers.
planemodel::SolveResult solveFewNodes(in2d::Project& project) {
    return planemodel::solve(project, 100);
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
        const std::size_t openParts = pair.project(0).parts.count();
        const planemodel::SolveResult r = solveFewNodes(pair.project(k));
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        alone[k] = r.factor;
        if (k == 1) {
            // The slope was split at its water table, in its own project alone.
            ASSERT_NE(pair.project(1).waterTableSplit(), nullptr);
            EXPECT_FALSE(pair.project(1).waterTableSplit()->addedZones().empty());
            EXPECT_EQ(pair.project(0).parts.count(), openParts);
        }
    }
    ASSERT_GT(std::fabs(alone[1] - alone[0]), 1e-3 * alone[0]) << "two different answers";

    {
        SCOPED_TRACE("one after the other");
        SideBySidePair pair(session);
        for (int k = 1; k >= 0; --k) {
            const planemodel::SolveResult r = solveFewNodes(pair.project(k));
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
    session.messenger.rows.clear();
    for (int k = 0; k < 2; ++k) {
        pair.project(k).solver().setFeedback(&feedbacks[k]);
        threads[k] = std::thread([&results, &pair, k] { results[k] = solveFewNodes(pair.project(k)); });
    }
    for (std::thread& t : threads)
        t.join();
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(results[k].answered) << k << "\n" << feedbacks[k].text().toStdString();
        EXPECT_EQ(results[k].factor, alone[k]) << k;
        EXPECT_TRUE(feedbacks[k].text().contains(QStringLiteral("Adequacy factor on applied load(s) is")))
            << feedbacks[k].text().toStdString();
        // The solve's own table: its titles, then a row per pass, each with its pass statistics.
        const QList<QStringList> rows = feedbacks[k].rows();
        ASSERT_GE(rows.size(), 2) << k;
        EXPECT_EQ(rows.first().value(0), QStringLiteral("Scenario")) << k;
        for (int r = 1; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].size(), rows.first().size())
                << k << " row " << r << ": " << rows[r].join(' ').toStdString();
    }
    EXPECT_FALSE(session.messenger.lines.join(QLatin1Char('\n')).contains(QStringLiteral("Adequacy factor")))
        << session.messenger.transcript();
    EXPECT_TRUE(session.messenger.rows.isEmpty()) << "no row of either solve reaches the application's table";
}

/// A block of two materials of 18 and 20 kN/m³ on a fixed base of the same two, pushed along a
/// purely cohesive interface (c 5, L 2): the unit weights do not change the answer, 10.
std::vector<in2d::Zone*> twoWeightBlock(in2d::Project& project) {
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* light = builder.mohrCoulomb(QStringLiteral("Light"), 1000.0, 0.0, 18.0);
    in2d::PhysicalDefinition* heavy = builder.mohrCoulomb(QStringLiteral("Heavy"), 1000.0, 0.0, 20.0);
    in2d::PhysicalDefinition* interface = builder.mohrCoulomb(QStringLiteral("Interface"), 5.0, 0.0, 0.0);
    std::vector<in2d::Zone*> solids = {builder.solid({{0, -1}, {4, -1}, {4, 0}, {2, 0}, {0, 0}}, light),
                                       builder.solid({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, light)};
    for (in2d::Zone* solid : solids)
        if (solid)
            solid->addPhysicalDefinition(heavy);
    builder.support(0, -1, 4, -1, eng::Zone::FixedSupport);
    builder.support(0, -1, 0, 0, eng::Zone::FixedSupport);
    builder.support(4, -1, 4, 0, eng::Zone::FixedSupport);
    builder.pressure(0, 0, 0, 1, 1.0, true);
    if (in2d::Zone* slip = builder.boundary(0, 0, 2, 0))
        slip->addPhysicalDefinition(interface);
    project.setWaterTableActive(false);
    return solids;
}

/// The slip-lines of the project that move in its mechanism.
int movingSlipLines(const in2d::Project& project) {
    int moving = 0;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part))
            for (const auto& member : zone->connections())
                if (auto* line = dynamic_cast<const in2d::SlipLine*>(member.get());
                    line && line->isActive(false, false))
                    ++moving;
    return moving;
}

// Two solves on two threads at once, the second started with other settings while the first is
// under way, each asked how its solids of two unit weights weigh and each answering its own way at
// the same moment: each run keeps the settings it started with, whatever was set after, and its
// own answer for all its solids, asked once, whatever the other answered; neither answer reaches
// the setting.
TEST(SolveRuns, TwoSolvesAtOnceKeepTheSettingsEachStartedWith) {
    planemodel::Session session;
    auto second = std::make_unique<in2d::Project>();
    in2d::Project* projects[2] = {session.project, second.get()};
    std::vector<in2d::Zone*> solids[2];
    for (int k = 0; k < 2; ++k) {
        solids[k] = twoWeightBlock(*projects[k]);
        ASSERT_EQ(solids[k].size(), 2u);
        ASSERT_TRUE(solids[k][0] && solids[k][1]);
    }
    // Both questions are answered together, once both solves have asked (or after a while, so that
    // a solve that does not ask cannot hold the other).
    struct Meeting {
        std::mutex mutex;
        std::condition_variable met;
        int arrived = 0;
        void arrive() {
            std::unique_lock<std::mutex> lock(mutex);
            ++arrived;
            met.notify_all();
            met.wait_for(lock, std::chrono::seconds(5), [this] { return arrived >= 2; });
        }
        /// Until the first solve has asked: it is then past its start and inside its build.
        void waitForFirst() {
            std::unique_lock<std::mutex> lock(mutex);
            met.wait_for(lock, std::chrono::seconds(5), [this] { return arrived >= 1; });
        }
    } meeting;
    class Answering : public ult::SolveFeedback {
    public:
        Answering(Meeting& meeting, int answer) : meeting_(meeting), answer_(answer) {}
        int askUnitWeightCalculation(const QString&) override {
            ++asked;
            meeting_.arrive();
            return answer_;
        }
        int asked = 0;

    private:
        Meeting& meeting_;
        int answer_;
    };
    Answering feedbacks[2] = {{meeting, in2d::Settings::UseMean}, {meeting, in2d::Settings::UseMinimum}};
    const double expected[2] = {19.0, 18.0};
    // The settings each solve starts with, and what of them shows once it has ended.
    using Numbers = ult::Solver::Numbers;
    struct Held {
        const char* name;
        std::function<void(ult::Settings&, int)> set;
        std::function<std::string(in2d::Project&)> shown;
        std::string expected[2];
    };
    const Held held[] = {
        {"answer precision",
         [](ult::Settings& s, int k) { s.setSolveAnswerPrecision(k == 0 ? 3 : 7); },
         [](in2d::Project& p) { return p.solver().answerText(3.14159265, Numbers::CLocale).toStdString(); },
         {"3.14", "3.141593"}},
        {"scaling information shown",
         [](ult::Settings& s, int k) { s.setDisplayScalingInformation(k == 1); },
         [](in2d::Project& p) {
             p.solver().addSolveCells(true, 0.0, 1.0, 128, 0, QString(), false);
             return p.solver().statusText(1.0, mpl::Infeasible, false, false).toStdString();
         },
         {"locked", "locked [1]"}},
        {"least slip-line motion",
         [](ult::Settings& s, int k) { s.setMinimumForce(k == 0 ? 0.01 : 1e9); },
         [](in2d::Project& p) {
             return movingSlipLines(p) > 0 ? std::string("moving") : std::string("still");
         },
         {"moving", "still"}},
    };
    const auto start = [&held, &projects](int k) {
        for (const Held& h : held)
            h.set(*projects[k]->settings(), k);
    };
    kfx::Application::setSilentMode(false);
    in2d::Settings::layerSettings().setUnitWeightCalculationType(in2d::Settings::AskUser);
    planemodel::SolveResult results[2];
    std::thread threads[2];
    for (int k = 0; k < 2; ++k) {
        projects[k]->solver().setFeedback(&feedbacks[k]);
        start(k);
        threads[k] = std::thread([&results, &projects, k] { results[k] = solveFewNodes(*projects[k]); });
        if (k == 0)
            meeting.waitForFirst();
    }
    for (std::thread& t : threads)
        t.join();
    kfx::Application::setSilentMode(true);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(results[k].answered) << session.messenger.transcript();
        EXPECT_NEAR(results[k].factor, 10.0, 1e-3 * 10.0);
        EXPECT_EQ(feedbacks[k].asked, 1) << "once per solve";
        for (const in2d::Zone* solid : solids[k])
            EXPECT_EQ(solid->unitWeight(), expected[k]) << solid->objectIdText().toQString().toStdString();
        for (const Held& h : held)
            EXPECT_EQ(h.shown(*projects[k]), h.expected[k]) << h.name;
        projects[k]->solver().setFeedback(nullptr);
    }
    EXPECT_EQ(in2d::Settings::layerSettings().unitWeightCalculationType(), in2d::Settings::AskUser);
    ult::Settings::resetLayerSettings();
}

// A stop reaches the solve through the feedback its caller gave: a stop of that feedback ends the
// solve without an answer, while the application's stop request, meant for another solve, leaves it
// to its answer.
TEST(SolveRuns, ASolveStopsOnItsOwnFeedbackAlone) {
    planemodel::Session session;
    const double alone = solveInNewProject(session, sandFooting());
    struct Case {
        const char* name;
        bool ownStop;
        bool answered;
    };
    const Case cases[] = {{"its own feedback stopped", true, false},
                          {"the application's stop request", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* project = new in2d::Project();
        session.app->setProject(project);
        session.project = project;
        planemodel::buildFooting(*project, sandFooting());
        LineFeedback feedback;
        // The stop comes while the first program is solved, as a stop from a window would.
        feedback.onKeepAlive = [own = c.ownStop](LineFeedback& f) {
            if (own)
                f.cancel();
            else
                kfx::Application::setStopRequested(true);
        };
        project->solver().setFeedback(&feedback);
        const planemodel::SolveResult r = planemodel::solve(*project, 60);
        kfx::Application::setStopRequested(false);
        EXPECT_EQ(r.answered, c.answered) << feedback.text().toStdString();
        if (c.answered)
            EXPECT_EQ(r.factor, alone);
        else
            EXPECT_EQ(r.status, mpl::Stopped);
        project->solver().setFeedback(nullptr);
        if (ult::SolveRun* run = project->solveRun())
            run->setFeedback(nullptr);
    }
}

/// The geometry texts of the project's check before a solve.
QString geometryFaults(in2d::Project& project) {
    DiagnosticMessages messages;
    project.checkBeforeSolve(messages);
    QStringList found;
    for (int level : {DiagnosticMessages::Warning, DiagnosticMessages::Error})
        for (const QString& text : messages.texts(level))
            if (text.contains(QStringLiteral("Defective geometry")))
                found << text;
    return found.join(QLatin1Char('\n'));
}

/// Puts a model point on top of the first corner of the project's first solid, in a part of its
/// own: two points at one place.
void addCoincidentPoint(in2d::Project& project) {
    for (eng::Zone* zone : project.zones())
        if (const auto* outline = zone->is2D() ? dynamic_cast<kfx::Polygon*>(zone->firstShape()) : nullptr) {
            const kfx::Point* corner = outline->points().front();
            auto* part = new kfx::Part();
            project.parts.add(part);
            part->addShape(new kfx::Point(corner->x(), corner->y(), corner->z()));
            return;
        }
}

// The check before a solve finds the faults of the geometry of the project it checks, whether the
// window shows that project or another, and never those of the other project.
TEST(SolveRuns, EachProjectHasItsOwnGeometryChecked) {
    struct Case {
        const char* name;
        bool openFaulty;
        bool besideFaulty;
    };
    const Case cases[] = {{"the open project faulty", true, false},
                          {"the project beside faulty", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        planemodel::buildFooting(*session.project, sandFooting());
        in2d::Project beside;
        planemodel::buildFooting(beside, clayFooting());
        ASSERT_TRUE(geometryFaults(*session.project).isEmpty())
            << geometryFaults(*session.project).toStdString();
        ASSERT_TRUE(geometryFaults(beside).isEmpty()) << geometryFaults(beside).toStdString();
        if (c.openFaulty)
            addCoincidentPoint(*session.project);
        if (c.besideFaulty)
            addCoincidentPoint(beside);
        EXPECT_EQ(!geometryFaults(*session.project).isEmpty(), c.openFaulty);
        EXPECT_EQ(!geometryFaults(beside).isEmpty(), c.besideFaulty);
    }
}

} // namespace
