// A rigid block pushed along a frictional base: it slides when the push reaches (W − uL)·tan φ + cL,
// W the block's weight, L its length on the base and u the pore pressure along it. The water
// lowers the normal force the friction acts on, so water must lower the answer, never raise it.

#include "PlaneModel.h"
#include "in2d/Settings.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "ult/SolveFeedback.h"
#include "ult/Solver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SlidingOnWater : public ::testing::Test {
protected:
    void SetUp() override { session = std::make_unique<planemodel::Session>(); }
    void TearDown() override { session.reset(); }
    in2d::Project& project() { return *session->project; }

    /// A block of length 4 and height 1 (γ 20 dry and saturated, strong) on a strong weightless
    /// base fixed below and at its ends; the boundary between them has the interface's c and φ.
    /// The block's left face is pushed by a unit pressure the adequacy factor scales; its top and
    /// right face are free. With water, block and base carry a constant pore pressure u, which
    /// the boundary between them takes from them.
    void build(double c, double phiDegrees, double u, double blockWeight = unitWeight, double push = 1.0) {
        planemodel::Builder builder(project());
        build(builder, c, phiDegrees, u, blockWeight);
        ASSERT_TRUE(builder.pressure(0, 0, 0, height, push, true));
    }
    void build(planemodel::Builder& builder, double c, double phiDegrees, double u, double blockWeight) {
        in2d::PhysicalDefinition* block = builder.mohrCoulomb(
            QStringLiteral("Block"), 1000.0, 0.0, blockWeight, in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::PhysicalDefinition* base = builder.mohrCoulomb(QStringLiteral("Base"), 1000.0, 0.0, 0.0,
                                                             in2d::MaterialMohrCoulomb::AlwaysDrained);
        in2d::PhysicalDefinition* interface = builder.mohrCoulomb(
            QStringLiteral("Interface"), c, phiDegrees, 0.0, in2d::MaterialMohrCoulomb::AlwaysDrained);
        top = builder.solid({{0, 0}, {length, 0}, {length, height}, {0, height}}, block);
        bottom = builder.solid({{0, -1}, {length, -1}, {length, 0}, {0, 0}}, base);
        ASSERT_TRUE(top && bottom);
        auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
        regime->setConstantPressure(u);
        regime->setName(QStringLiteral("Pore pressure"));
        auto* water = new in2d::WaterPhysicalDefinition(std::move(regime));
        project().addDefaultPhysicalDefinition(water);
        top->addPhysicalDefinition(water);
        bottom->addPhysicalDefinition(water);
        ASSERT_TRUE(builder.support(0, -1, length, -1, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.support(0, -1, 0, 0, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.support(length, -1, length, 0, eng::Zone::FixedSupport));
        in2d::Zone* between = builder.boundary(0, 0, length, 0);
        ASSERT_NE(between, nullptr);
        between->addPhysicalDefinition(interface);
    }

    /// The block of build() with a second strong block of the same size on top of it, of its own
    /// material and unit weight, dry; the push on the left face of the lower block or the upper.
    void buildStacked(double c, double phiDegrees, double lowerWeight, double upperWeight, bool pushUpper) {
        planemodel::Builder builder(project());
        build(builder, c, phiDegrees, 0.0, lowerWeight);
        in2d::PhysicalDefinition* cap = builder.mohrCoulomb(QStringLiteral("Cap"), 1000.0, 0.0, upperWeight,
                                                            in2d::MaterialMohrCoulomb::AlwaysDrained);
        upper = builder.solid({{0, height}, {length, height}, {length, 2 * height}, {0, 2 * height}}, cap);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(builder.boundary(0, height, length, height), nullptr) << "the blocks share their side";
        const double y0 = pushUpper ? height : 0.0;
        ASSERT_TRUE(builder.pressure(0, y0, 0, y0 + height, 1.0, true));
        project().setWaterTableActive(false);
    }

    in2d::Zone* top = nullptr;
    in2d::Zone* upper = nullptr;
    in2d::Zone* bottom = nullptr;
    static constexpr double length = 4.0;
    static constexpr double height = 1.0;
    static constexpr double unitWeight = 20.0;
    std::unique_ptr<planemodel::Session> session;
};

// The solids take their materials' unit weights into the solve: the block 20, the base 0. A
// solid of two materials with differing weights takes the larger unless told otherwise.
TEST_F(SlidingOnWater, TheSolidsCarryTheirMaterialsUnitWeights) {
    build(2.0, 30.0, 0.0);
    project().setWaterTableActive(false);
    ASSERT_TRUE(planemodel::solveFirstPass(project(), QStringLiteral("Coarse")).answered)
        << session->messenger.transcript();
    EXPECT_EQ(top->unitWeight(), unitWeight);
    EXPECT_EQ(bottom->unitWeight(), 0.0);

    // Edited again, outside a solve: the setting decides.
    project().setLocked(false);
    planemodel::Builder builder(project());
    in2d::PhysicalDefinition* light = builder.mohrCoulomb(QStringLiteral("Light"), 1.0, 0.0, 18.0);
    top->addPhysicalDefinition(light);
    top->computeUnitWeights();
    EXPECT_EQ(top->unitWeight(), 20.0) << "the maximum by default";
    in2d::Settings& settings = in2d::Settings::layerSettings();
    settings.setUnitWeightCalculationType(in2d::Settings::UseMean);
    top->computeUnitWeights();
    EXPECT_EQ(top->unitWeight(), 19.0) << "the mean when chosen";
    settings.setUnitWeightCalculationType(in2d::Settings::AskUser);
}

// The unit-weight question of a solid of differing weights is the solve's own: the solve asks it
// of the feedback its starter gave (the window's shows the dialog) once, the answer serves the
// rest of that build, and the next build asks again.
TEST_F(SlidingOnWater, TheUnitWeightQuestionIsAskedThroughTheSolvesFeedback) {
    class Asking : public ult::SolveFeedback {
    public:
        int askUnitWeightCalculation(const QString& solid) override {
            asked << solid;
            return in2d::Settings::UseMean;
        }
        QStringList asked;
    } feedback;
    build(2.0, 30.0, 0.0);
    project().setWaterTableActive(false);
    planemodel::Builder builder(project());
    top->addPhysicalDefinition(builder.mohrCoulomb(QStringLiteral("Light"), 1000.0, 0.0, 18.0,
                                                   in2d::MaterialMohrCoulomb::AlwaysDrained));
    kfx::Application::setSilentMode(false);
    in2d::Settings::layerSettings().setUnitWeightCalculationType(in2d::Settings::AskUser);
    project().solver().setFeedback(&feedback);
    ASSERT_TRUE(planemodel::solveFirstPass(project(), QStringLiteral("Coarse")).answered)
        << session->messenger.transcript();
    EXPECT_EQ(feedback.asked, QStringList{top->objectIdText().toQString()});
    EXPECT_EQ(top->unitWeight(), 19.0) << "the mean, as answered";
    EXPECT_EQ(in2d::Settings::layerSettings().unitWeightCalculationType(), in2d::Settings::AskUser)
        << "asked again at the next build";
    project().solver().setFeedback(nullptr);
}

// Without water the block slides at W·tan φ + cL whatever its own strength: the interface
// decides, its first slip-line free like the others, and the weight of the block reaches the
// friction. Weightless, only the cohesion resists.
TEST_F(SlidingOnWater, AnInterfaceResistsWithItsCohesionAndTheFrictionOfTheWeightAboveIt) {
    const struct {
        const char* name;
        double c, phi, gamma, expected;
    } cases[] = {
        {"weightless, cohesive", 6.0, 0.0, 0.0, 24.0},
        {"weightless, weaker", 2.0, 0.0, 0.0, 8.0},
        {"heavy, cohesive only: weight does not matter", 6.0, 0.0, unitWeight, 24.0},
        {"heavy, frictional and cohesive", 2.0, 30.0, unitWeight, 80.0 * std::tan(M_PI / 6) + 8.0},
        {"heavy, frictional only", 0.0, 30.0, unitWeight, 80.0 * std::tan(M_PI / 6)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        build(row.c, row.phi, 0.0, row.gamma);
        project().setWaterTableActive(false);
        const planemodel::SolveResult r = planemodel::solve(project(), QStringLiteral("Coarse"));
        ASSERT_TRUE(r.answered) << session->messenger.transcript();
        // An upper bound, exact here: the block slides on the interface as one piece.
        EXPECT_GE(r.factor, row.expected * (1 - 1e-6));
        EXPECT_NEAR(r.factor, row.expected, 1e-3 * row.expected) << session->messenger.transcript();
    }
}

// A second block stacked on the sliding one rides with it: the boundary between them is strong,
// so the two slide as one on the interface, and the friction there takes the weight of both,
// (W1 + W2)·tan φ + cL, although the upper block's weight reaches the interface only through the
// lower solid. Pushed on the upper block, the push crosses the boundary between the solids too.
TEST_F(SlidingOnWater, TheWeightOfABlockOnTopReachesTheInterfaceBelowTheSolidItRestsOn) {
    const double area = length * height;
    const double tan30 = std::tan(M_PI / 6);
    const struct {
        const char* name;
        double c, lower, upper;
        bool pushUpper;
    } cases[] = {
        {"both heavy, frictional only", 0.0, 20.0, 10.0, false},
        {"both heavy, frictional and cohesive", 2.0, 20.0, 10.0, false},
        {"only the upper block heavy", 2.0, 0.0, 20.0, false},
        {"only the upper block heavy and pushed", 2.0, 0.0, 20.0, true},
        {"both heavy, the upper one pushed", 0.0, 20.0, 10.0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        buildStacked(row.c, 30.0, row.lower, row.upper, row.pushUpper);
        const double expected = (row.lower + row.upper) * area * tan30 + row.c * length;
        const planemodel::SolveResult r = planemodel::solve(project(), 40);
        ASSERT_TRUE(r.answered) << session->messenger.transcript();
        EXPECT_EQ(upper->unitWeight(), row.upper);
        EXPECT_GE(r.factor, expected * (1 - 1e-6));
        EXPECT_NEAR(r.factor, expected, 1e-3 * expected) << session->messenger.transcript();
    }
}

// Factor on strength against factor on load. The block slides as one on the interface, at a push
// of (W·tan φ + cL)/F when c and tan φ are divided by F, so a push the block carries with a factor
// on load of 1 needs its full strength (factor on strength 1), and half that push half its
// strength (2), within the search's tolerance of 1%. With automatic adequacy every load and the
// weight are factored and the target is 1: the push is scaled to the factor on load found first.
// Without it only the push is factored, and the target is the factor on load itself (a target
// other than 1 with automatic adequacy would factor the weight too, and the block would fail
// under its own weight at a quite different factor).
TEST_F(SlidingOnWater, TheFactorOnStrengthOfAModelWhoseFactorOnLoadIsOneIsOne) {
    constexpr int targetNodes = 20;
    const struct {
        const char* name;
        double c, phi, gamma;
    } models[] = {
        {"cohesive", 6.0, 0.0, 0.0},
        {"frictional and cohesive, heavy", 2.0, 30.0, unitWeight},
    };
    for (const auto& model : models) {
        TearDown();
        SetUp();
        build(model.c, model.phi, 0.0, model.gamma);
        project().setWaterTableActive(false);
        const planemodel::SolveResult onLoad = planemodel::solve(project(), targetNodes);
        ASSERT_TRUE(onLoad.answered) << model.name << "\n" << session->messenger.transcript();
        const double expected =
            model.gamma * length * height * std::tan(model.phi * M_PI / 180) + model.c * length;
        EXPECT_NEAR(onLoad.factor, expected, 1e-3 * expected) << model.name;
        for (const bool automatic : {true, false})
            for (const double share : {1.0, 0.5}) {
                SCOPED_TRACE(std::string(model.name) +
                             (automatic ? ", automatic adequacy" : ", the push only") +
                             (share == 1.0 ? ", full load" : ", half the load"));
                TearDown();
                SetUp();
                const double push = automatic ? share * onLoad.factor : 1.0;
                build(model.c, model.phi, 0.0, model.gamma, push);
                project().setWaterTableActive(false);
                if (automatic) {
                    const planemodel::SolveResult check = planemodel::solve(project(), targetNodes);
                    EXPECT_NEAR(check.factor, 1.0 / share, 1e-6 / share)
                        << "the scaled push's factor on load";
                }
                project().setSolveType(1);
                project().setUseSystemAdequacyForFOS(&automatic);
                const double target = automatic ? 1.0 : share * onLoad.factor;
                project().setTargetLoadFactor(&target);
                const planemodel::SolveResult r = planemodel::solve(project(), targetNodes);
                ASSERT_TRUE(r.answered) << session->messenger.transcript();
                EXPECT_NEAR(r.factor, 1.0 / share, 1e-2 / share) << session->messenger.transcript();
            }
    }
}

TEST_F(SlidingOnWater, ThePorePressureLowersTheFrictionalResistance) {
    const double weight = unitWeight * length * height;
    const struct {
        const char* name;
        double c, phi, u;
        bool water;
    } cases[] = {
        {"frictional, dry", 2.0, 30.0, 5.0, false},
        {"frictional, pore pressure 5", 2.0, 30.0, 5.0, true},
        {"frictional, pore pressure 12", 0.5, 25.0, 12.0, true},
        {"cohesive only: water changes nothing", 6.0, 0.0, 5.0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        build(row.c, row.phi, row.u);
        project().setWaterTableActive(row.water);
        const double u = row.water ? row.u : 0.0;
        const double expected = (weight - u * length) * std::tan(row.phi * M_PI / 180) + row.c * length;
        const planemodel::SolveResult r = planemodel::solve(project(), QStringLiteral("Coarse"));
        ASSERT_TRUE(r.answered) << session->messenger.transcript();
        EXPECT_NEAR(r.factor, expected, 1e-3 * expected) << session->messenger.transcript();
    }
}

} // namespace
