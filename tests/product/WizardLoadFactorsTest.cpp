// A wizard model solved under a design-code scenario: the loads its loads page asks for as variable
// take the scenario's variable-load factor, and those it asks for as permanent keep their value.

#include "SavedModel.h"
#include "in2d/DesignFactors.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "product/WizardInput.h"

#include <gtest/gtest.h>

namespace {

/// Two scenarios: "Unity", and one that only multiplies unfavourable variable loads by 1.3 and
/// favourable variable loads by 0 (as EC7 DA1/2 does, without its strength factors).
void unityAndVariableFactors(in2d::Project& project) {
    project.setDesignFactorsCount(2);
    auto* unity = dynamic_cast<in2d::DesignFactors*>(project.designFactors(1));
    auto* factored = dynamic_cast<in2d::DesignFactors*>(project.designFactors(2));
    ASSERT_TRUE(unity && factored);
    unity->setName("Unity");
    factored->setName("Variable loads");
    factored->setUnfavourableVariable(1.3);
    factored->setFavourableVariable(0.0);
    project.setLoadCaseCount(2);
    project.loadCase(1)->setDesignFactors(unity);
    project.loadCase(2)->setDesignFactors(factored);
}

// The slope's "Variable vertical surcharge pressure": left neutral, the factored scenario found
// the same adequacy factor as the unity one, as if no design code applied to the surcharge.
TEST(WizardLoadFactors, TheSlopesVariableSurchargeTakesTheVariableLoadFactor) {
    vireo::registerProductClasses();
    auto* project = new vireo::Project();
    planemodel::Session session(project);
    vireo::WizardInput in(vireo::Slope);
    in.loads.surcharge = 60.0;
    in.build(*project);
    unityAndVariableFactors(*session.project);

    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const double unity = session.project->loadCase(1)->solvedValue();
    const double factored = session.project->loadCase(2)->solvedValue();
    ASSERT_GT(unity, 0.0);
    EXPECT_LT(factored, unity * 0.99) << "the surcharge is 1.3 times as heavy in the factored scenario";
}

} // namespace
