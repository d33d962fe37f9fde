// The mechanism of a solved footing: its blocks can be turned into solids of the model.

#include "PlaneModel.h"

#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"

#include <gtest/gtest.h>

namespace {

/// Answers Yes to every question.
class Agreeing : public planemodel::QuietMessenger {
public:
    int messageBox(const QString& title, const QString& text, int kind, int, int answer) override {
        planemodel::QuietMessenger::messageBox(title, text, kind, kfx::YesButton, answer);
        return kfx::YesButton;
    }
};

// The blocks are turned into solids where they lie, also when the mechanism was last drawn
// displaced (the slider at its end): the displaced picture took them with it, and the new solids
// overlapped and left the soil's outline.
TEST(MechanismSolids, EachBlockOfTheMechanismBecomesASolidOfTheSoil) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    const planemodel::FootingModel model = planemodel::buildFooting(project, planemodel::Footing{});
    ASSERT_TRUE(planemodel::solve(project, QStringLiteral("Coarse")).answered);
    project.update_display(100.0);
    Agreeing yes;
    kfx::Application::setMessenger(&yes);
    const int made = project.convertMechanismToSolids();
    kfx::Application::setMessenger(&session.messenger);
    // Solved, with the blocks built by the solve: nothing to ask.
    EXPECT_TRUE(yes.boxes.isEmpty());
    EXPECT_GT(made, 0);
    EXPECT_FALSE(project.isLocked());
    int solids = 0;
    double area = 0.0;
    for (eng::Zone* zone : project.zones()) {
        if (!zone->is2D())
            continue;
        ++solids;
        const auto* outline = dynamic_cast<const kfx::Facet*>(zone->firstShape());
        ASSERT_TRUE(outline);
        EXPECT_GT(outline->signedArea(), 0.0);
        area += outline->signedArea();
        for (int i = 0; i < outline->numPoints(); ++i) {
            const kfx::Point* corner = outline->point(i);
            ASSERT_TRUE(corner);
            EXPECT_TRUE(corner->x() >= -1e-9 && corner->x() <= 4.0 + 1e-9 && corner->y() >= -2.0 - 1e-9 &&
                        corner->y() <= 1e-9)
                << "(" << corner->x() << ", " << corner->y() << ") lies outside the soil";
        }
        EXPECT_EQ(zone->numberOfPhysicalDefinitions(), 1);
        EXPECT_EQ(zone->physicalDefinitionAt(0), model.soil);
    }
    EXPECT_EQ(solids, made) << "the soil's own outline is gone";
    EXPECT_LE(area, 8.0 + 1e-9);
}

} // namespace
