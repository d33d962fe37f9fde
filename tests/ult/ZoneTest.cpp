#include "UltFixture.h"

#include "eng/LoadInfo.h"
#include "eng/PressureLoad.h"
#include "kfxcore/Exception.h"
#include "mpl/Coefficient.h"
#include "ult/Zone.h"
#include "ult/ZoneBoundLoad.h"

#include <map>
#include <tuple>

namespace {

using ulttest::UltTest;

/// A zone whose partial factors follow the scenario, the zone's loading direction and the load's
/// category, as the analysis layers choose them; none of them is 1.0 except where stated.
class FactoredZone : public ult::Zone {
public:
    /// (scenario position, direction, category) -> factor.
    std::map<std::tuple<int, int, int>, double> factors;
    std::map<int, double> selfWeight;

    double loadPartialFactor(const eng::AttachedLoad& load, ult::LoadCase& loadCase) override {
        return factors.at({position(loadCase), loadingDirection(), load.loadCategory()});
    }
    double selfWeightPartialFactor(ult::LoadCase& loadCase) override {
        return selfWeight.at(position(loadCase));
    }

private:
    static int position(ult::LoadCase& loadCase) {
        auto* project = static_cast<ult::Project*>(kfx::Application::instance()->project());
        return project->loadCases().indexOf(&loadCase);
    }
};

eng::AttachedLoad* makeLoad(double fx, double fy, double mz, int type, int category) {
    auto* load = new eng::AttachedLoad(fx, fy, 0.0, 0.0, 0.0, mz, type);
    load->setLoadCategory(category);
    return load;
}

struct ResultantCase {
    const char* name;
    int direction;
    int solveType;
    // Expected per scenario: fixed FX, FY; adequacy FX, FY, MZ.
    double fixed[2][2];
    double adequacy[2][3];
};

// A permanent load (FX 10, FY -20, fixed) and a variable load (FX 4, MZ 2, scaled by the adequacy
// factor) folded with their partial factors into each scenario's two resultants; in factor-strength
// mode with every load taken as an adequacy load, both go to the scaled resultant.
void checkResultants(ult::Project* project, const ResultantCase& c) {
    project->setLoadCaseCount(2);
    project->resetMatrix();
    ult::SolveRun& run = *project->solveRun();
    for (ult::LoadCase* l : project->loadCases().elements())
        l->attachProblem(run.matrix());
    project->setSolveType(c.solveType);

    FactoredZone zone;
    zone.setLoadingDirection(c.direction);
    zone.factors = {
        {{0, eng::Zone::Favourable, eng::Load::Permanent}, 0.9},
        {{0, eng::Zone::Unfavourable, eng::Load::Permanent}, 1.35},
        {{0, eng::Zone::Favourable, eng::Load::Variable}, 0.5},
        {{0, eng::Zone::Unfavourable, eng::Load::Variable}, 1.5},
        {{1, eng::Zone::Favourable, eng::Load::Permanent}, 1.0},
        {{1, eng::Zone::Unfavourable, eng::Load::Permanent}, 1.1},
        {{1, eng::Zone::Favourable, eng::Load::Variable}, 0.25},
        {{1, eng::Zone::Unfavourable, eng::Load::Variable}, 1.3},
    };
    zone.selfWeight = {{0, 1.35}, {1, 0.8}};
    zone.load(makeLoad(10.0, -20.0, 0.0, kfx::BaseLoad::Dead, eng::Load::Permanent));
    zone.load(makeLoad(4.0, 0.0, 2.0, kfx::BaseLoad::Live, eng::Load::Variable));

    zone.prepareSolve(run);
    ASSERT_EQ(zone.preparedCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        mpl::Problem* problem = project->loadCase(static_cast<unsigned>(i + 1))->problem();
        const eng::AttachedLoad& fixed = zone.fixedLoad(i);
        const eng::AttachedLoad& adequacy = zone.adequacyLoad(i);
        EXPECT_NEAR(fixed.FX(), c.fixed[i][0], 1e-12) << c.name << " scenario " << i + 1;
        EXPECT_NEAR(fixed.FY(), c.fixed[i][1], 1e-12) << c.name << " scenario " << i + 1;
        EXPECT_NEAR(adequacy.FX(), c.adequacy[i][0], 1e-12) << c.name << " scenario " << i + 1;
        EXPECT_NEAR(adequacy.FY(), c.adequacy[i][1], 1e-12) << c.name << " scenario " << i + 1;
        EXPECT_NEAR(adequacy.MZ(), c.adequacy[i][2], 1e-12) << c.name << " scenario " << i + 1;
        EXPECT_NEAR(zone.adequacyFxProblemFactors()->factor(problem), c.adequacy[i][0], 1e-12);
        EXPECT_NEAR(zone.adequacyFyProblemFactors()->factor(problem), c.adequacy[i][1], 1e-12);
        EXPECT_NEAR(zone.adequacyMzProblemFactors()->factor(problem), c.adequacy[i][2], 1e-12);
        EXPECT_EQ(zone.selfWeightFactor(i), i == 0 ? 1.35 : 0.8);
        EXPECT_EQ(zone.selfWeightProblemFactors()->factor(problem), i == 0 ? 1.35 : 0.8);
    }
    // The zone's own loads keep their values.
    EXPECT_EQ(zone.loadAt(0)->FX(), 10.0);
    EXPECT_EQ(zone.loadAt(0)->FY(), -20.0);
    zone.clearSolution();
    EXPECT_FALSE(zone.isPrepared());
    EXPECT_EQ(zone.adequacyFxProblemFactors(), nullptr);
}

TEST_F(UltTest, LoadsAreFoldedPerScenarioWithTheirPartialFactors) {
    const ResultantCase cases[] = {ResultantCase{"unfavourable, factor loads",
                                                 eng::Zone::Unfavourable,
                                                 0,
                                                 {{13.5, -27.0}, {11.0, -22.0}},
                                                 {{6.0, 0.0, 3.0}, {5.2, 0.0, 2.6}}},
                                   ResultantCase{"favourable, factor loads",
                                                 eng::Zone::Favourable,
                                                 0,
                                                 {{9.0, -18.0}, {10.0, -20.0}},
                                                 {{2.0, 0.0, 1.0}, {1.0, 0.0, 0.5}}},
                                   ResultantCase{"unfavourable, factor strengths",
                                                 eng::Zone::Unfavourable,
                                                 1,
                                                 {{0.0, 0.0}, {0.0, 0.0}},
                                                 {{19.5, -27.0, 3.0}, {16.2, -22.0, 2.6}}}};
    for (const ResultantCase& c : cases) {
        SCOPED_TRACE(c.name);
        app->setProject(new ult::Project(4));
        checkResultants(static_cast<ult::Project*>(app->project()), c);
    }
}

// An index at or above the number of scenarios the zone was prepared for (one added since) is
// refused instead of read past the end.
TEST_F(UltTest, ZoneRefusesAScenarioAddedAfterPreparation) {
    project->setLoadCaseCount(1);
    project->loadCase(1)->attachProblem(matrix());
    ult::Zone zone;
    EXPECT_THROW(zone.selfWeightFactor(0), kfx::Exception);
    zone.prepareSolve(run());
    EXPECT_EQ(zone.selfWeightFactor(0), 1.0);
    EXPECT_EQ(zone.fixedLoad(0).FX(), 0.0);
    EXPECT_EQ(zone.adequacyFxProblemFactors()->factor(project->loadCase(1)->problem()), 0.0);
    project->setLoadCaseCount(2);
    EXPECT_THROW(zone.selfWeightFactor(1), kfx::Exception);
    EXPECT_THROW(zone.fixedLoad(1), kfx::Exception);
    EXPECT_THROW(zone.adequacyLoad(1), kfx::Exception);
    EXPECT_EQ(zone.solidAboveSign(), -1.0);
}

// While the project is locked in factor-strength mode the zone's self weight counts as scaled by
// the adequacy factor; the stored flag is what the file receives and what an unlocked project sees.
TEST_F(UltTest, ZoneAdequacyFollowsTheLockedFactorStrengthSolve) {
    ult::Zone zone;
    zone.parent(project);
    zone.setAdequacy(false);
    project->setSolveType(1);
    EXPECT_FALSE(zone.adequacy());
    project->setLocked(true);
    EXPECT_TRUE(zone.adequacy());
    project->setSolveType(0);
    EXPECT_FALSE(zone.adequacy());
    project->setSolveType(1);
    project->setLocked(false);
    EXPECT_FALSE(zone.adequacy());
}

// Copying a zone gives the copy the source's zone-bound loads once per pair, keeping favourability
// and adequacy; a load without a definition is not copied; removing a zone's loads keeps the rest.
TEST_F(UltTest, ZoneBoundLoadsAreCopiedOnceAndRemovedWithTheirZone) {
    project->setLoadCaseCount(1);
    ult::LoadCase* loadCase = project->loadCase(1);
    ult::Zone source;
    ult::Zone other;
    auto copy = std::make_unique<ult::Zone>();
    copy->parent(project); // the load cases of its own project hold its loads
    eng::LoadInfo* info = eng::LoadInfo::newLoadInfo(3, "Surcharge");
    info->setValue(12.5);
    project->loadInfos().add(info);
    auto* pressure = new eng::PressureLoad(info, &source);
    pressure->setDirection(kfx::BaseLoad::Unfavourable);
    pressure->setAdequacy(true);
    loadCase->loads().add(pressure);
    loadCase->loads().add(new eng::PressureLoad(nullptr, &source));
    loadCase->loads().add(new eng::PressureLoad(info, &other));
    loadCase->loads().add(new eng::AttachedLoad());

    project->copyZoneLoads(copy.get(), &source);
    project->copyZoneLoads(copy.get(), &source);
    ASSERT_EQ(loadCase->loads().count(), 5u);
    auto* copied = dynamic_cast<eng::PressureLoad*>(loadCase->loads().at(4));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->affectedZone(), copy.get());
    EXPECT_EQ(copied->direction(), kfx::BaseLoad::Unfavourable);
    EXPECT_TRUE(copied->adequacy());
    EXPECT_EQ(copied->FZ(), -12.5);

    copy.reset(); // its destructor drops its loads from every scenario
    EXPECT_EQ(loadCase->loads().count(), 4u);
    loadCase->removeZoneLoads(&source);
    ASSERT_EQ(loadCase->loads().count(), 2u);
    EXPECT_EQ(dynamic_cast<eng::PressureLoad*>(loadCase->loads().at(0))->affectedZone(), &other);
    EXPECT_NE(dynamic_cast<eng::AttachedLoad*>(loadCase->loads().at(1)), nullptr);
    for (eng::Load* load : loadCase->loads().elements()) {
        loadCase->loads().remove(load);
        delete load;
    }
}

} // namespace
