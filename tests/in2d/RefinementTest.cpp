#include "MaterialFixture.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialDeBuhan.h"

namespace {

using in2d::MaterialMohrCoulomb;
using in2dtest::Candidate;
using in2dtest::Line;
using in2dtest::MaterialTest;
using in2dtest::Solve;

/// The largest ratio over whole degrees of one side (the other side is the other candidate's).
double bruteForceMaximum(double x, double m, double a) {
    double best = 0.0;
    for (int d = -180; d <= 180; ++d)
        best = std::max(best, MaterialMohrCoulomb::arcRatio(x, m, a, d * M_PI / 180));
    return best;
}

TEST(CriticalArc, FindsTheWorstWholeDegreeArc) {
    struct Case {
        double x, m, a;
    } cases[] = {{0.5, 0.3, 0.0},  {0.5, 0.3, 0.3}, {1.0, 0.2, 0.5}, {-0.4, 0.5, 0.2},
                 {0.8, -0.3, 0.4}, {0.2, 1.0, 0.0}, {0.2, 1.0, 0.6}, {0.9, 0.05, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.m << " " << c.a);
        const auto [first, second] = MaterialMohrCoulomb::arcCandidates(c.x, c.m, c.a);
        EXPECT_GE(first.ratio, second.ratio);
        EXPECT_NEAR(first.ratio, bruteForceMaximum(c.x, c.m, c.a), 1e-12);
        EXPECT_NEAR(first.ratio, MaterialMohrCoulomb::arcRatio(c.x, c.m, c.a, first.theta), 1e-15);
        EXPECT_NEAR(std::remainder(first.theta * 180 / M_PI, 1.0), 0.0, 1e-9) << "whole degrees";
        EXPECT_EQ(first.tau, c.x);
    }
    // No moment: straight, the positive shear taken whole and the negative reduced.
    const auto [plus, minus] = MaterialMohrCoulomb::arcCandidates(-1.3, 0.0, 0.3);
    EXPECT_EQ(plus.theta, 0.0);
    EXPECT_DOUBLE_EQ(plus.ratio, 1.3);
    EXPECT_EQ(plus.sigma, -1);
    EXPECT_DOUBLE_EQ(minus.ratio, 1.3 / 4.603338725);
}

TEST(CriticalArc, EveryAnswerIsAFiniteArcWithinAHalfTurn) {
    // The searches are capped and a failed one finds no arc: nothing escapes as NaN or beyond ±π.
    for (double x = -3.0; x <= 3.0; x += 0.25)
        for (double m = -3.0; m <= 3.0; m += 0.35)
            for (double a : {0.0, 0.0005, 0.2, 0.8, 2.0, 20.0}) {
                const MaterialMohrCoulomb::ArcCandidate c = MaterialMohrCoulomb::criticalArc(x, m, a);
                ASSERT_TRUE(std::isfinite(c.theta) && std::isfinite(c.ratio)) << x << " " << m << " " << a;
                ASSERT_LE(std::fabs(c.theta), M_PI) << x << " " << m << " " << a;
            }
}

TEST(CriticalArc, AClampedArcIsRescoredWithItsFriction) {
    Solve solve(0);
    Line line(solve.lp(), 0, 0, 1, 0, 35);
    line.limits = {M_PI, 0.2};
    const auto [first, second] = MaterialMohrCoulomb::arcCandidates(1.0, 5.0, 0.6);
    ASSERT_GT(first.theta, 0.2);
    MaterialMohrCoulomb::ArcCandidate clamped = first;
    ASSERT_TRUE(MaterialMohrCoulomb::clampArc(clamped, line));
    EXPECT_EQ(clamped.theta, 0.2);
    EXPECT_DOUBLE_EQ(clamped.ratio, MaterialMohrCoulomb::arcRatio(1.0, 5.0, 0.6, 0.2));
    EXPECT_GT(std::fabs(clamped.ratio - MaterialMohrCoulomb::arcRatio(1.0, 5.0, 0.0, 0.2)), 1e-3)
        << "not the cohesive formula";
    line.limits = {M_PI, 0.0};
    clamped = first;
    EXPECT_FALSE(MaterialMohrCoulomb::clampArc(clamped, line)) << "no arc allowed on that side";
}

class ViolationTest : public MaterialTest {};

TEST_F(ViolationTest, StraightCandidatesAndANegativeCapacity) {
    Solve solve(1);
    auto* entry = soil("Clay", 5.0, 0.0);
    solve.join(mc(entry)).setupProblemFactors();
    Candidate candidate(0, 0, 2, 0); // S = 5·2 = 10
    struct Case {
        int mode;
        double shear, normal, moment, expected;
    } cases[] = {{0, 12.0, 0.0, 0.0, 1.2},
                 {0, 8.0, 0.0, 0.0, 0.0},
                 {0, -12.0, 0.0, 0.0, 1.2},
                 {2, 12.0, 0.0, 0.0, 1.2},
                 {2, -12.0, 0.0, 0.0, 1.2}};
    for (const Case& c : cases) {
        solve.rotation = c.mode;
        candidate.dual = {c.shear, c.normal, c.moment};
        EXPECT_DOUBLE_EQ(mc(entry).potentialViolation(&candidate), c.expected) << c.mode << " " << c.shear;
    }
    // Beyond the apex (N·tan φ above c·L) no shear can be carried: a violation in every mode.
    auto* sand = soil("Sand", 0.0, 30.0);
    solve.join(mc(sand)).setupProblemFactors();
    for (int mode : {0, 2}) {
        solve.rotation = mode;
        candidate.dual = {0.5, 10.0, 0.0};
        EXPECT_GT(mc(sand).potentialViolation(&candidate), 1.0) << mode;
    }
}

TEST_F(ViolationTest, ArcCheckUsesTheStrengthOfTheCandidateAndAddsOnlyOnUpdate) {
    Solve solve(1);
    solve.rotation = 2;
    solve.cases[0].longTerm = false;
    auto* entry = soil("Clay", 10.0, 0.0);
    mc(entry).setCohesionGradient(2.0);
    mc(entry).setDatumDepthForCohesion(5.0); // the line lies 5 below the datum: cu 20
    solve.join(mc(entry)).setupProblemFactors();
    Line line(solve.lp(), 0, 0, 2, 0, 35);
    Candidate candidate(0, 0, 2, 0);
    line.dual = candidate.dual = {45.0, 0.0, 25.0};
    const double expected = mc(entry).potentialViolation(&candidate);
    EXPECT_GT(expected, 1.0);
    const std::size_t before = solve.lp().variables().size();
    EXPECT_DOUBLE_EQ(mc(entry).check(&line), expected);
    EXPECT_EQ(solve.lp().variables().size(), before) << "check adds nothing";
    mc(entry).update(&line);
    ASSERT_EQ(solve.lp().variables().size(), before + 1);
    EXPECT_DOUBLE_EQ(solve.value(solve.lp().variables().back(), solve.work(0), 0), 40.0);

    line.dual = {1.0, 0.0, 0.0};
    mc(entry).update(&line);
    EXPECT_EQ(solve.lp().variables().size(), before + 1) << "nothing added when not violated";
    solve.rotation = 0;
    line.dual = {45.0, 0.0, 25.0};
    EXPECT_EQ(mc(entry).check(&line), 1.0);
}

// A member's own multipliers bound its forces by its capacity, so the program's optimum never
// leaves it a negative one: near zero, on either side, it is the round-off of a member at the
// apex of the yield surface, and a member that crossed another was split at the crossing and left the
// program. An arc added to either changes nothing, and added on every pass it held the solve until its pass
// limit: the frictional footing with rotations ended "terminated". Neither counts as violated; a member with
// a real violation still gets its arc.
TEST_F(ViolationTest, ArcCheckLeavesMembersNoArcCanChange) {
    Solve solve(1);
    solve.rotation = 2;
    auto* sand = soil("Sand", 1.0, 30.0);
    solve.join(mc(sand)).setupProblemFactors();
    Line line(solve.lp(), 0, 0, 2, 0, 35);
    line.shear = solve.lp().addVariable(-mpl::infinity, mpl::infinity);
    const double apex = 2.0 / std::tan(M_PI / 6); // the tension at which c·L = N·tan φ
    struct Case {
        const char* name;
        in2d::DualResultants dual;
        bool split;
        bool violated;
    } cases[] = {
        {"at the apex, a round-off below", {0.0, apex * (1 + 1e-15), 0.0}, false, false},
        // A capacity a round-off above zero made forces of round-off size look many times too
        // large for it (a ratio of 244 on the frictional footing with full rotations).
        {"at the apex, a round-off above", {4e-15, apex * (1 - 1e-15), 4e-15}, false, false},
        {"past the apex", {0.5, 2.0 * apex, 0.3}, false, false},
        {"within its capacity", {0.5, 0.0, 0.0}, false, false},
        {"a violated arc", {1.9, 0.0, 2.0}, false, true},
        {"a violated arc of a split member", {1.9, 0.0, 2.0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.dual = c.dual;
        if (c.split)
            line.shear->deactivate(solve.cases[0].problem);
        const std::size_t before = solve.lp().variables().size();
        if (c.violated)
            EXPECT_GT(mc(sand).check(&line), 1.0);
        else
            EXPECT_EQ(mc(sand).check(&line), 1.0);
        mc(sand).update(&line);
        EXPECT_EQ(solve.lp().variables().size(), before + (c.violated ? 1 : 0));
    }
}

// The violation search asks each material once for a check with its strengths, datum, load case
// and rotation mode read in advance: for any candidate it must give what potentialViolation gives
// the candidate object, to the last bit, or the search would pick other members.
TEST_F(ViolationTest, AResolvedCheckGivesWhatTheCandidateObjectGets) {
    Solve solve(1);
    Solve noCases(0);
    auto* clay = soil("Clay", 5.0, 0.0);
    mc(clay).setCohesionGradient(2.0);
    mc(clay).setDatumDepthForCohesion(3.0);
    auto* sand = soil("Sand", 1.0, 30.0);
    auto* unjoined = soil("Unjoined", 5.0, 10.0);
    in2d::MaterialCutoff cutoff(0.5, 4.0);
    in2d::MaterialDeBuhan masonry(0.5, 0.4, 0.25, 0.75, 12.0, 8.0);
    in2d::Material rigid;
    solve.join(mc(clay)).setupProblemFactors();
    solve.join(mc(sand)).setupProblemFactors();
    noCases.join(mc(unjoined)).setupProblemFactors(); // no strengths for the load case
    solve.join(cutoff);
    solve.join(masonry);
    solve.join(rigid);
    const in2d::Material* materials[] = {&mc(clay), &mc(sand), &mc(unjoined), &cutoff, &masonry, &rigid};
    Candidate candidates[] = {Candidate(0, -1, 2, -1.5), Candidate(-1, -4, 3, 2), Candidate(1, 1, 1, 1)};
    const in2d::DualResultants duals[] = {{12.0, 0.0, 0.0}, {-12.0, 3.0, 1.0}, {0.5, 20.0, 0.3},
                                          {1.9, -4.0, 2.0}, {0.0, 0.0, 0.0},   {3.0, 1e-3, -5.0}};
    int violated = 0;
    for (int mode : {0, 1, 2}) {
        solve.rotation = mode;
        for (const in2d::Material* material : materials) {
            const std::unique_ptr<in2d::CandidateCheck> check = material->candidateCheck();
            ASSERT_TRUE(check);
            for (Candidate& candidate : candidates)
                for (const in2d::DualResultants& dual : duals) {
                    candidate.dual = dual;
                    const double expected = material->potentialViolation(&candidate);
                    const double got = check->violation(in2d::CandidateFigures::of(candidate));
                    EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
                        << got << " against " << expected << ": "
                        << "mode " << mode << ", " << material->name().toStdString() << ", length "
                        << candidate.length() << ", shear " << dual.shear << ", normal " << dual.normal;
                    violated += expected > 1.0 ? 1 : 0;
                }
        }
    }
    EXPECT_GT(violated, 10) << "the cases reach the violated branches";
}

} // namespace
