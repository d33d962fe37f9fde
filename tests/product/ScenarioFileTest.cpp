// What the user sets in scenarios (their partial-factor sets, loads and water) is what the project
// file keeps: each case is saved, opened again and compared.

#include "SavedModel.h"
#include "in2d/DesignFactors.h"
#include "in2d/Scenario.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <gtest/gtest.h>

namespace {

/// The footing with two scenarios: "Unity", and a set that divides cu by 1.4 and multiplies the
/// variable footing pressure by 1.3.
void twoScenarios(in2d::Project& project) {
    project.setDesignFactorsCount(2);
    auto* unity = dynamic_cast<in2d::DesignFactors*>(project.designFactors(1));
    auto* factored = dynamic_cast<in2d::DesignFactors*>(project.designFactors(2));
    ASSERT_TRUE(unity && factored);
    unity->setName("Unity");
    factored->setName("EC7 DA1/2");
    factored->setUnfavourableVariable(1.3);
    factored->setPartialFactorUndrainedCohesion(1.4);
    project.setLoadCaseCount(2);
    project.loadCase(1)->setDesignFactors(unity);
    project.loadCase(2)->setDesignFactors(factored);
}

struct ScenarioState {
    QString name;
    QString set;
    double factor = 0.0;
};

std::vector<ScenarioState> scenariosOf(in2d::Project& project) {
    std::vector<ScenarioState> states;
    for (int n = 1; n <= project.loadCaseCount(); ++n) {
        ult::LoadCase* scenario = project.loadCase(static_cast<unsigned>(n));
        states.push_back({scenario->name(),
                          scenario->designFactors() ? scenario->designFactors()->name() : QString(),
                          scenario->solvedValue()});
    }
    return states;
}

// The solve makes each scenario current in turn and ends on the critical one; the scenarios that
// were not current were left out of the file (and out of the snapshots that undo reads back).
TEST(ScenarioFile, EveryScenarioIsSavedAfterASolveEndsOnAnotherOne) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    planemodel::Footing footing;
    planemodel::buildFooting(*session.project, footing);
    twoScenarios(*session.project);
    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const std::vector<ScenarioState> solved = scenariosOf(*session.project);
    ASSERT_EQ(solved.size(), 2u);
    ASSERT_GT(solved[0].factor, solved[1].factor * 1.5) << "the factored scenario is critical";
    session.project->setLocked(false);

    ASSERT_TRUE(planemodel::saveAndReopen(session));
    const std::vector<ScenarioState> read = scenariosOf(*session.project);
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, solved[i].name);
        EXPECT_EQ(read[i].set, solved[i].set);
    }
    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const std::vector<ScenarioState> again = scenariosOf(*session.project);
    ASSERT_EQ(again.size(), 2u);
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_NEAR(again[i].factor, solved[i].factor, 1e-6 * solved[i].factor) << "scenario " << i + 1;
}

} // namespace
