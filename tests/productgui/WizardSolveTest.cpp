// A model made through its wizard solves: a simple footing on undrained clay at the coarse node
// density, whose bearing capacity lies near the strip footing's (2 + pi) cu per unit width.

#include "in2d/solve/PlaneModel.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "product/WizardData.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardAnalysisTab.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(WizardSolve, ASimpleFootingMadeByItsWizardSolvesToItsBearingCapacity) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    if (kfx::Settings* settings = kfx::Settings::instance())
        settings->setShowTip(false);
    std::unique_ptr<vireo::Wizard> wizard(vireo::createWizard(vireo::SimpleFooting));
    wizard->analysisTab()->nodesCombo->setCurrentIndex(0);
    wizard->finish();
    ASSERT_TRUE(wizard->built());
    EXPECT_EQ(session.project->refinement(), 250u);
    const planemodel::SolveResult r = planemodel::solve(*session.project);
    ASSERT_TRUE(r.answered);
    ASSERT_TRUE(std::isfinite(r.factor));
    RecordProperty("adequacyFactor", QString::number(r.factor).toStdString());
    // V = 1 kN/m on a 1 m footing over cu = 50 kPa: about (2 + pi) 50; the shallow layer and
    // the coarse layout lie above it.
    EXPECT_GT(r.factor, 0.95 * (2.0 + M_PI) * 50.0);
    EXPECT_LT(r.factor, 1.1 * (2.0 + M_PI) * 50.0);
}

} // namespace
