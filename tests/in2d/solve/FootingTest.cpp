// End-to-end solves of plane footings against closed-form answers. The layout is an upper-bound
// method: an answer may lie above the exact value by the discretisation error, never below it by
// more than the solver's tolerance.

#include "PlaneModel.h"
#include "kfx/model/GridValues.h"
#include "lo/Connection.h"
#include "lo/Node.h"
#include "lo/PotentialConnection.h"
#include "ult/SolveRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr double twoPlusPi = 2.0 + M_PI;
/// How far below the exact value an answer may lie: the LP's tolerance.
constexpr double belowTolerance = 1e-4;

/// The first-pass value of a footing in a session of its own.
planemodel::SolveResult firstPass(const planemodel::Footing& footing, int longTermState = -1) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, footing);
    if (longTermState >= 0)
        session.project->setScenariosLongTerm(longTermState);
    planemodel::SolveResult r = planemodel::solveFirstPass(*session.project, QStringLiteral("Coarse"));
    EXPECT_TRUE(r.answered) << r.status << "\n" << session.messenger.transcript();
    return r;
}

// What the slip-lines read of the plane project during a solve comes from the project: seismic
// values and their adequacy flags, the water switch; every zone of the drawing carries its three
// attached loads without being asked.
TEST(FootingSolve, ThePlaneProjectAnswersTheSolveQuestionsAndItsZonesCarryLoads) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    const planemodel::FootingModel model = planemodel::buildFooting(project, planemodel::Footing{});
    project.setSeismicHorizAccel(0.15);
    project.setSeismicHorizAccelAdequacy(false);
    project.setSeismicVertAccel(-0.05);
    project.setWaterTableActive(false);
    project.resetMatrix();
    const in2d::SolveContext::Shared run = in2d::SolveContext::of(project.solveRun());
    const in2d::SolveContext& context = *run;
    EXPECT_EQ(&context, &project.solveContext()) << "the project's runs carry its answers";
    EXPECT_DOUBLE_EQ(context.seismicHorizAccel(), 0.15);
    EXPECT_FALSE(context.seismicHorizAccelAdequacy());
    EXPECT_DOUBLE_EQ(context.seismicVertAccel(), -0.05);
    EXPECT_TRUE(context.seismicVertAccelAdequacy());
    EXPECT_FALSE(context.waterTableActive());
    project.setWaterTableActive(true);
    EXPECT_TRUE(context.waterTableActive());
    EXPECT_EQ(context.iterationCount(), 0);
    ASSERT_TRUE(model.footing && model.solid);
    EXPECT_EQ(model.footing->loads()->count(), 3u);
    EXPECT_EQ(model.solid->loads()->count(), 3u);
}

// The first LP of the adaptive solve holds only the short members: already a mechanism of the
// footing, so an upper bound on 2 + pi, and within a tenth of it. Its load enters through the
// footing's variable load, which the adequacy factor scales.
TEST(FootingSolve, TheFirstPassOfTheUndrainedFootingIsAnUpperBound) {
    const planemodel::SolveResult r = firstPass(planemodel::Footing{});
    EXPECT_GE(r.factor, twoPlusPi - belowTolerance);
    EXPECT_LE(r.factor, 1.1 * twoPlusPi);
    EXPECT_GT(r.nodes, 200);
}

// Soil without friction keeps its volume and the ground around the footing is level, so the
// soil's weight does no work in any mechanism: the first LP with a unit weight of 20 gives the
// weightless factor. Weight counted twice, on one side of the outline only, or carried by a free
// path at no cost, shows here.
TEST(FootingSolve, WeightDoesNoWorkInAFootingOnSoilWithoutFriction) {
    const double weightless = firstPass(planemodel::Footing{}).factor;
    planemodel::Footing heavy;
    heavy.unitWeight = 20.0;
    EXPECT_NEAR(firstPass(heavy).factor, weightless, 1e-6 * weightless);
}

// The same footing drawn the other way round is the same problem: the layouts are mirror images,
// so the LPs agree. A sign of the load, the normal or the twin points taken from the drawing's
// direction shows here. Ten times larger with the same cohesion and pressure (and no weight) is
// the same problem too: the same nodes at ten times the spacing, the same first LP.
TEST(FootingSolve, MirroredAndScaledFootingsGiveTheSameFactor) {
    const planemodel::SolveResult reference = firstPass(planemodel::Footing{});
    struct Case {
        const char* name;
        bool mirrored;
        double scale;
        double tolerance;
    };
    for (const Case& c : {Case{"mirrored", true, 1.0, 1e-6}, Case{"ten times larger", false, 10.0, 1e-6},
                          Case{"mirrored and larger", true, 10.0, 1e-6}}) {
        SCOPED_TRACE(c.name);
        planemodel::Footing footing;
        footing.mirrored = c.mirrored;
        footing.scale = c.scale;
        const planemodel::SolveResult r = firstPass(footing);
        EXPECT_EQ(r.nodes, reference.nodes);
        EXPECT_GE(r.factor, twoPlusPi - belowTolerance);
        EXPECT_NEAR(r.factor, reference.factor, c.tolerance * reference.factor);
    }
}

// A drained/undrained soil with c' = 1 and cu = 2 (no friction, no weight): the long-term
// scenario takes c', the short-term one cu, and the factor doubles. Always drained and always
// undrained keep their strength whatever the scenario.
TEST(FootingSolve, TheScenarioChoosesDrainedOrUndrainedStrength) {
    const double drained = firstPass(planemodel::Footing{}).factor;
    struct Case {
        const char* name;
        int drainage;
        int longTermState;
        double expected;
    };
    const Case cases[] = {
        {"drained/undrained, long term", in2d::MaterialMohrCoulomb::DrainedUndrained, 1, 1.0},
        {"drained/undrained, short term", in2d::MaterialMohrCoulomb::DrainedUndrained, 0, 2.0},
        {"always drained, short term", in2d::MaterialMohrCoulomb::AlwaysDrained, 0, 1.0},
        {"always undrained, long term", in2d::MaterialMohrCoulomb::AlwaysUndrained, 1, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        planemodel::FootingModel model = planemodel::buildFooting(*session.project, planemodel::Footing{});
        auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(model.soil->material());
        ASSERT_TRUE(soil);
        soil->setDrainageBehaviour(c.drainage);
        soil->setDrainedCohesion(1.0);
        soil->setUndrainedCohesion(2.0);
        session.project->setScenariosLongTerm(c.longTermState);
        const planemodel::SolveResult r =
            planemodel::solveFirstPass(*session.project, QStringLiteral("Coarse"));
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        EXPECT_NEAR(r.factor, c.expected * drained, 1e-6 * drained);
    }
}

// A strength grid multiplies the cohesion along every slip-line: a grid of 2 over the whole soil
// doubles the footing's factor to (2 + pi)·2c. A material derived from the soil (multipliers 1)
// reads the soil's grid, as its report, the strength preview and the grid coverage check do; it
// used to be solved as if there were no grid, at half the factor its report described.
TEST(FootingSolve, AStrengthGridMultipliesTheCohesionOfItsMaterialAndOfDerivedOnes) {
    const double plain = firstPass(planemodel::Footing{}).factor;
    for (const bool derived : {false, true}) {
        SCOPED_TRACE(derived ? "derived from the gridded soil" : "the gridded soil");
        planemodel::Session session;
        planemodel::FootingModel model = planemodel::buildFooting(*session.project, planemodel::Footing{});
        auto* grid = new kfx::GridValues(false, 0.0);
        grid->setXOrigin(-1.0);
        grid->setYOrigin(1.0);
        grid->setDx(10.0);
        grid->setDy(-10.0);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                grid->addValue(new kfx::GridValue(row, column, 2.0));
        session.project->spatialValues.add(grid);
        auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(model.soil->material());
        ASSERT_TRUE(soil);
        soil->setSpatialValues(grid);
        if (derived) {
            auto* child = new in2d::PhysicalDefinition(*model.soil);
            child->setName(QStringLiteral("Child"));
            child->setColor(std::make_unique<kfx::Color>(10, 20, 30, 255));
            session.project->addDefaultPhysicalDefinition(child);
            model.solid->removePhysicalDefinition(model.soil);
            model.solid->addPhysicalDefinition(child);
            ASSERT_EQ(dynamic_cast<in2d::MaterialMohrCoulomb*>(child->material())->spatialValues(), grid);
        }
        const planemodel::SolveResult r =
            planemodel::solveFirstPass(*session.project, QStringLiteral("Coarse"));
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        EXPECT_NEAR(r.factor, 2.0 * plain, 1e-6 * plain);
        EXPECT_GE(r.factor, 2.0 * twoPlusPi - belowTolerance);
    }
}

// Arcs only add freedom: with rotations a slip-line may also bend, and a straight slip-line is
// the arc without rotation, so over the same members and arcs the arc mechanism's factor can only
// be lower than the straight one's, never higher. With fast rotations the first pass offers every
// slip-line its straight form beside its arcs, over the same members as without rotations. The
// footing's mechanism is a fan, so the arcs give a strictly lower factor, still an upper bound on
// 2 + pi. Full rotations start each slip-line with the two arcs at its angle limits only and add
// the arcs in between pass by pass, so there the comparison holds for the whole solves (below);
// all three modes are compared whole in ArcsAgainstStraight of benchmarks/in2d/PrandtlBenchmark.cpp.
TEST(FootingSolve, ArcsNeverRaiseTheFactorAboveTheStraightMechanism) {
    constexpr int targetNodes = 60;
    const auto firstPassWith = [](int rotation) {
        planemodel::Session session;
        planemodel::buildFooting(*session.project, planemodel::Footing{});
        session.project->setRotationFlag(rotation);
        const planemodel::SolveResult r = planemodel::solveFirstPass(*session.project, targetNodes);
        EXPECT_TRUE(r.answered) << "rotation " << rotation << "\n" << session.messenger.transcript();
        return r;
    };
    const planemodel::SolveResult straight = firstPassWith(in2d::Project::RotationNone);
    const planemodel::SolveResult arcs = firstPassWith(in2d::Project::RotationFast);
    EXPECT_GE(straight.factor, twoPlusPi - belowTolerance);
    EXPECT_EQ(arcs.members, straight.members) << "the same members";
    EXPECT_GE(arcs.factor, twoPlusPi - belowTolerance);
    EXPECT_LT(arcs.factor, straight.factor);
}

/// A whole solve of a footing with the rotation mode at about 60 nodes: its factor, status,
/// records and the value of each pass in order.
struct RotationSolve {
    planemodel::SolveResult result;
    std::vector<double> passValues;
};

RotationSolve solveFootingWithRotation(const planemodel::Footing& footing, int rotation) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, footing);
    session.project->setRotationFlag(rotation);
    RotationSolve s;
    s.result = planemodel::solve(*session.project, 60);
    if (const eng::Solution* log = session.project->solver().solution())
        for (const auto& record : log->iterations())
            s.passValues.push_back(record->upperBound());
    EXPECT_TRUE(s.result.answered) << "rotation " << rotation << "\n" << session.messenger.transcript();
    EXPECT_EQ(s.result.status, mpl::Optimal) << "rotation " << rotation;
    EXPECT_LT(s.result.records, 50) << "rotation " << rotation << ": well before the pass limit";
    return s;
}

/// Each pass only adds arcs and members to the program, so its minimum can only fall: a pass
/// above the one before means the program lost something between them.
void expectPassValuesNeverRise(const RotationSolve& s) {
    for (std::size_t k = 1; k < s.passValues.size(); ++k)
        EXPECT_LE(s.passValues[k], s.passValues[k - 1] * (1 + 1e-7))
            << "pass " << k + 1 << " of " << s.passValues.size();
}

// Full rotations on a frictional soil (c = 1, φ = 30°, weightless): the solve ends with an answer
// well before the pass limit. It used to end "terminated": members left at the apex of the yield
// surface (open, carrying nothing) showed a capacity a round-off below zero and got an arc on
// every pass that could never move, and each filter pass split members at their crossings, which
// took their arcs out of the program, raised the factor and opened new crossings. The arcs let the
// mechanism bend into the fan beside the footing, so on a coarse layout the answer lies well below
// that of straight slip-lines (33.88 against 36.65 at 59 nodes; 31.41 against 31.77 at 256), and
// never below the exact value of the unbounded half-space, Nc·c = 30.14.
TEST(FootingSolve, FullRotationsOnAFrictionalSoilGiveAnAnswer) {
    const double exact = (std::exp(M_PI * std::tan(M_PI / 6)) * 3.0 - 1.0) / std::tan(M_PI / 6);
    planemodel::Footing footing;
    footing.phiDegrees = 30.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    const double straight =
        solveFootingWithRotation(footing, in2d::Project::RotationAlongEdges).result.factor;
    const RotationSolve arcs = solveFootingWithRotation(footing, in2d::Project::RotationFull);
    expectPassValuesNeverRise(arcs);
    EXPECT_GE(arcs.result.factor, exact - belowTolerance);
    EXPECT_LE(arcs.result.factor, straight * (1 + 1e-6));
}

// Full rotations on the undrained footing (cu = 1) at 59 nodes: the passes reached 5.2911 and
// stalled, then the filter passes raised them to 5.55 and back for the rest of the pass limit,
// with no answer. Now the solve ends on 5.2911 (14 passes), below the straight slip-lines' 5.3220
// and above 2 + pi.
TEST(FootingSolve, FullRotationsOnAnUndrainedSoilNeverRaiseTheFactorBetweenPasses) {
    const double straight =
        solveFootingWithRotation(planemodel::Footing{}, in2d::Project::RotationNone).result.factor;
    const RotationSolve arcs = solveFootingWithRotation(planemodel::Footing{}, in2d::Project::RotationFull);
    expectPassValuesNeverRise(arcs);
    EXPECT_GE(arcs.result.factor, twoPlusPi - belowTolerance);
    EXPECT_LT(arcs.result.factor, straight);
}

// The whole adaptive solve, pass after pass: an upper bound within 1.2% of 2 + pi already at
// Coarse density (5.1967). The Prandtl benchmark checks the same bounds at Fine
// (5.1613, 1,018 nodes), too slow under the sanitizers.
TEST(FootingSolve, TheAdaptiveSolveConvergesOnTwoPlusPi) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, planemodel::Footing{});
    const planemodel::SolveResult r = planemodel::solve(*session.project, QStringLiteral("Coarse"));
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    EXPECT_EQ(r.status, mpl::Optimal);
    EXPECT_GE(r.factor, twoPlusPi - belowTolerance);
    EXPECT_LE(r.factor, 5.20);
}

} // namespace

// A project solved again in the same run is built anew: its candidates, members and
// normalisation row are made from the new build's nodes and matrix, never taken over from the
// first build, whose nodes and matrix are gone.
TEST(FootingSolve, SolvingTheSameProjectAgainGivesTheSameFactor) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, planemodel::Footing{});
    const planemodel::SolveResult first = planemodel::solve(*session.project, QStringLiteral("Coarse"));
    ASSERT_TRUE(first.answered) << session.messenger.transcript();
    const planemodel::SolveResult second = planemodel::solve(*session.project, QStringLiteral("Coarse"));
    ASSERT_TRUE(second.answered) << session.messenger.transcript();
    EXPECT_NEAR(second.factor, first.factor, 1e-6 * first.factor);
    EXPECT_EQ(second.candidates, first.candidates);
    EXPECT_EQ(second.records, first.records);
}

namespace {

using Pair = std::tuple<int, double, double, double, double>;

/// Every pair of the project's ground structures, members and candidates alike, with its zone's
/// dimension and its ends rounded and in order; the count of entries beside it.
std::set<Pair> groundStructure(const in2d::Project& project, int& entries) {
    std::set<Pair> pairs;
    entries = 0;
    const auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
    const auto add = [&](int dimension, const lo::Node* a, const lo::Node* b) {
        if (!a || !b)
            return;
        ++entries;
        std::pair<double, double> p{round(a->x()), round(a->y())}, q{round(b->x()), round(b->y())};
        if (q < p)
            std::swap(p, q);
        pairs.insert({dimension, p.first, p.second, q.first, q.second});
    };
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part)) {
            for (const auto& c : zone->connections())
                add(zone->dimension(), c->startNode(), c->endNode());
            lo::PCL& list = zone->pcl();
            for (int i = 0; i < list.size(); ++i)
                add(zone->dimension(), list.startNode(i), list.endNode(i));
        }
    return pairs;
}

} // namespace

// Which pairs of nodes are offered must not depend on the order the outline was drawn in: a pair
// that either of its nodes finds nearest in its direction is offered, once, by whichever comes
// later. Drawn from each of its five corners, the footing's soil lists the same pairs, none twice.
TEST(FootingSolve, TheCandidatesDoNotDependOnTheCornerTheOutlineStartsAt) {
    std::set<Pair> first;
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        planemodel::firstScenario(project);
        planemodel::Builder builder(project);
        in2d::PhysicalDefinition* soil = builder.mohrCoulomb(QStringLiteral("Soil"), 1.0, 0.0, 0.0);
        planemodel::Outline outline{{0, -2}, {4, -2}, {4, 0}, {1, 0}, {0, 0}};
        std::rotate(outline.begin(), outline.begin() + start, outline.end());
        ASSERT_TRUE(builder.solid(outline, soil));
        builder.support(0, -2, 0, 0, eng::Zone::SymmetrySupport);
        builder.support(0, -2, 4, -2, eng::Zone::FixedSupport);
        builder.support(4, -2, 4, 0, eng::Zone::FixedSupport);
        builder.pressure(0, 0, 1, 0, 1.0, true);
        project.setTargetNumberOfNodes(100);
        ult::Solver* solver = &project.solver();
        ASSERT_TRUE(solver->runPreSolveCheck() && solver->build()) << session.messenger.transcript();
        project.createConnections();
        int entries = 0;
        const std::set<Pair> pairs = groundStructure(project, entries);
        EXPECT_EQ(static_cast<std::size_t>(entries), pairs.size()) << "no pair twice";
        if (start == 0)
            first = pairs;
        else
            EXPECT_TRUE(pairs == first) << pairs.size() << " pairs against " << first.size();
    }
}

// The whole solve of the mirrored footing converges on the same factor as the footing itself.
TEST(FootingSolve, TheMirroredFootingConvergesOnTheSameFactor) {
    double factors[2] = {0.0, 0.0};
    for (const bool mirrored : {false, true}) {
        planemodel::Session session;
        planemodel::Footing footing;
        footing.mirrored = mirrored;
        planemodel::buildFooting(*session.project, footing);
        const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        EXPECT_GE(r.factor, twoPlusPi - belowTolerance);
        factors[mirrored] = r.factor;
    }
    EXPECT_NEAR(factors[1], factors[0], 1e-3 * factors[0]);
}

// The adequacy factor on load is a ratio: the live load scaled by s divides it by s, and every
// strength, weight and permanent load scaled by s multiplies it by s. A footing under a pressure
// of 1e8 was called unstable, and one on a cohesion of 1e9 locked, because a solved value was held
// against fixed bounds (1e-6 and 1e9) instead of bounds of the program's own size.
namespace {

/// A footing with its strengths, weight and permanent surcharge multiplied by strength and its
/// pressure by load.
planemodel::Footing scaledFooting(planemodel::Footing f, double strength, double load) {
    f.cohesion *= strength;
    f.unitWeight *= strength;
    f.surcharge *= strength;
    f.pressure *= load;
    return f;
}

planemodel::SolveResult solveScaledFooting(const planemodel::Footing& footing, std::string& transcript) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, footing);
    const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
    transcript = session.messenger.transcript();
    return r;
}

} // namespace

TEST(ExtremeScale, TheFactorScalesWithTheLoadAndTheStrengthsAtTheirExtremes) {
    planemodel::Footing frictional;
    frictional.phiDegrees = 25.0;
    frictional.unitWeight = 18.0;
    frictional.surcharge = 5.0;
    frictional.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    struct Family {
        const char* name;
        planemodel::Footing footing;
    };
    const Family families[] = {{"weightless undrained", planemodel::Footing{}},
                               {"drained, heavy, with a surcharge", frictional}};
    struct Case {
        double strength;
        double load;
    };
    const Case cases[] = {{1.0, 1e-6}, {1.0, 1e7}, {1.0, 1e8}, {1e9, 1.0}, {1e9, 1e-6}};
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        std::string transcript;
        const planemodel::SolveResult reference = solveScaledFooting(family.footing, transcript);
        ASSERT_TRUE(reference.answered) << transcript;
        ASSERT_GT(reference.factor, 1.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "strengths x " << c.strength << ", load x " << c.load);
            const planemodel::SolveResult r =
                solveScaledFooting(scaledFooting(family.footing, c.strength, c.load), transcript);
            ASSERT_TRUE(r.answered) << r.status << "\n" << transcript;
            EXPECT_EQ(r.status, mpl::Optimal);
            // factor x load / strength is the reference factor, to the program's accuracy.
            const double normalised = r.factor * c.load / c.strength;
            EXPECT_NEAR(normalised, reference.factor, 1e-6 * reference.factor) << r.factor;
        }
    }
}

// The bounds still tell a program without resistance: a weightless footing on soil of no strength
// moves for nothing under any pressure, and is unstable, not answered with its round-off.
TEST(ExtremeScale, AFootingWithoutStrengthIsStillUnstable) {
    planemodel::Footing f;
    f.cohesion = 0.0;
    for (const double load : {1.0, 1e8}) {
        SCOPED_TRACE(load);
        f.pressure = load;
        std::string transcript;
        const planemodel::SolveResult r = solveScaledFooting(f, transcript);
        EXPECT_FALSE(r.answered) << r.factor << "\n" << transcript;
        EXPECT_EQ(r.status, mpl::Unbounded) << transcript;
    }
}
