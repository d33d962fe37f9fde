// The lines a solved mechanism leaves in its scenario: one per member that moves (and per member
// on a boundary), just above the model plane, in the connection colour or, for an arc at a limit
// of its angle, in green; curved by the arc angle under rotations; gone once the model is
// unlocked.

#include "PlaneModel.h"

#include "in2d/SlipLine.h"
#include "lo/Scenario.h"
#include "lo/SolutionLine.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

/// Sets the connection colour for the test's lifetime and puts the stored one back.
class ConnectionColour {
public:
    explicit ConnectionColour(const kfx::Color& colour) {
        QSettings& store = kfx::Settings::qSettings();
        previous_ = store.value(kfx::Settings::key(QStringLiteral("connectionColor")));
        lo::Connection::setColor(colour);
    }
    ~ConnectionColour() {
        QSettings& store = kfx::Settings::qSettings();
        if (previous_.isValid())
            store.setValue(kfx::Settings::key(QStringLiteral("connectionColor")), previous_);
        else
            store.remove(kfx::Settings::key(QStringLiteral("connectionColor")));
    }

private:
    QVariant previous_;
};

std::vector<in2d::SlipLine*> slipLinesOf(const in2d::Project& project) {
    std::vector<in2d::SlipLine*> out;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part))
            for (const std::unique_ptr<lo::Connection>& c : zone->connections())
                if (auto* s = dynamic_cast<in2d::SlipLine*>(c.get()))
                    out.push_back(s);
    return out;
}

} // namespace

TEST(SolutionLines, EveryMovingAndEveryBoundaryMemberLeavesOneLineInItsScenarioUntilTheUnlock) {
    const kfx::Color chosen(17, 34, 51, 255);
    const kfx::Color green(0, 255, 0, 255);
    const struct {
        const char* name;
        int rotations;
    } cases[] = {
        {"without rotations", in2d::Project::RotationNone},
        {"with rotations", in2d::Project::RotationFull},
        {"with fast rotations", in2d::Project::RotationFast},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        planemodel::Session session;
        const ConnectionColour colour(chosen);
        in2d::Project& project = *session.project;
        planemodel::Footing f;
        f.phiDegrees = 20.0;
        f.unitWeight = 18.0;
        planemodel::buildFooting(project, f);
        project.setRotationFlag(row.rotations);
        const planemodel::SolveResult solved = planemodel::solve(project, 60);
        ASSERT_TRUE(solved.answered);
        auto* scenario = dynamic_cast<lo::Scenario*>(project.loadCase(1));
        ASSERT_NE(scenario, nullptr);

        std::map<const kfx::Shape*, in2d::SlipLine*> drawnBy;
        int expected = 0;
        int arcs = 0;
        for (in2d::SlipLine* s : slipLinesOf(project)) {
            // The refinement's last pass draws nothing of its own that outlives it.
            EXPECT_EQ(s->line(), nullptr);
            const bool shown = s->isActive(false, false) || s->usesBoundaryLayout();
            lo::SolutionLine* line = s->displayShape();
            ASSERT_EQ(line != nullptr, shown);
            if (!line)
                continue;
            ++expected;
            drawnBy[line] = s;
            EXPECT_TRUE(scenario->lines()->contains(line));
            for (const kfx::Point* end : {line->firstPoint(), line->lastPoint()})
                EXPECT_DOUBLE_EQ(end->z(), 0.01);
            EXPECT_DOUBLE_EQ(line->lineWidth(), 4.0);
            // A line on a boundary between two blocks is kept out of sight.
            EXPECT_EQ(line->isKeptOutOfSight(), s->usesBoundaryLayout());
            if (!s->isActive(false, false))
                continue;
            const in2d::SlipLine::Appearance look = s->solvedAppearance();
            EXPECT_DOUBLE_EQ(line->arcAngle(), look.arcAngle);
            EXPECT_EQ(line->viewColor(1), look.colour);
            EXPECT_TRUE(look.colour == chosen || look.colour == green);
            if (line->arcAngle() != 0.0) {
                ++arcs;
                double lower = -M_PI / 18.0, upper = M_PI / 18.0;
                if (row.rotations == in2d::Project::RotationFull)
                    s->psiLimits(lower, upper);
                const bool atLimit = line->arcAngle() <= lower + 1e-9 || line->arcAngle() >= upper - 1e-9;
                EXPECT_EQ(look.colour == green, atLimit) << line->arcAngle();
            }
        }
        EXPECT_GT(expected, 0);
        EXPECT_EQ(static_cast<int>(scenario->lines()->count()), expected);
        EXPECT_EQ(drawnBy.size(), static_cast<std::size_t>(expected)) << "one line per member";
        if (row.rotations == in2d::Project::RotationNone)
            EXPECT_EQ(arcs, 0);
        else
            EXPECT_GT(arcs, 0) << "a rotating mechanism draws some of its slip-lines curved";

        // A member that no longer moves is drawn black.
        for (const auto& [line, s] : drawnBy)
            if (!s->usesBoundaryLayout()) {
                s->colorInactive();
                EXPECT_EQ(line->viewColor(1), kfx::Color(0, 0, 0, 255));
                break;
            }

        project.setLocked(false);
        EXPECT_EQ(scenario->lines()->count(), 0u);
    }
}
