// Exact coefficients of one slip-line's node pairings. Every expected value below is worked by
// hand from the slip-line (0,0)-(3,4): L = 5, c = 0.6, s = 0.8.
#include "in2d/SlipLineTerms.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "mpl/Matrix.h"
#include "mpl/Variable.h"

#include <gtest/gtest.h>

namespace {

using in2d::NodePairInput;

/// A matrix of two problems with their work equations, the normalisation row, the rows of two
/// calculation points and one block of shear, normal and rotation variables.
struct Lp {
    Lp() {
        for (int k = 0; k < 2; ++k) {
            problems[k] = lp.addProblem();
            work[k] = lp.addConstraint('E', 0.0);
        }
        lp.setCurrentProblem(problems[0]);
        normalisation = lp.addConstraint('E', 1.0);
        for (in2d::PointRows* p : {&p1, &p2})
            *p = {lp.addConstraint('E', 0), lp.addConstraint('E', 0), lp.addConstraint('E', 0)};
        shear = lp.addVariable(-1e30, 1e30);
        normal = lp.addVariable(-1e30, 1e30);
        rotation = lp.addVariable(-1e30, 1e30);
        // Problem 0 has partial factors 1, problem 1 the factors of a design combination.
        weight.add(problems[0], 1.0);
        weight.add(problems[1], 1.35);
        fx.add(problems[0], 2.0);
        fx.add(problems[1], 4.0);
        fy.add(problems[0], -3.0);
        fy.add(problems[1], -6.0);
        mz.add(problems[0], 0.5);
        mz.add(problems[1], 1.5);
    }

    /// The pairing input of the slip-line with the three variables, at both points.
    NodePairInput input(int pairing = 1) {
        NodePairInput in;
        in.pairing = pairing;
        in.first = p1;
        in.second = p2;
        in.jumps = {shear, normal, rotation};
        in.length = 5.0;
        in.c = 0.6;
        in.s = 0.8;
        in.normalisation = normalisation;
        in.normalisationCoefficient = 1.0;
        in.weightFactors = &weight;
        in.fxFactors = &fx;
        in.fyFactors = &fy;
        in.mzFactors = &mz;
        in.problems = {{problems[0], work[0], 1.0}, {problems[1], work[1], 1.35}};
        return in;
    }

    /// Column weight of a solid: γ = 20, area 2, first moments 0.5 (x) and 0.25 (y).
    static void solidColumn(NodePairInput& in) {
        in.solid = true;
        in.unitWeight = 20.0;
        in.columnArea = 2.0;
        in.columnMomentX = 0.5;
        in.columnMomentY = 0.25;
    }

    /// The coefficient of v in the row in problem k (factored ones by their set).
    double at(mpl::Variable* v, const mpl::Constraint* row, int k = 0) {
        const mpl::Coefficient* c = v->coefficient(row);
        if (!c)
            return 0.0;
        lp.setCurrentProblem(problems[k]);
        const double x = c->value();
        lp.setCurrentProblem(problems[0]);
        return x;
    }
    bool has(mpl::Variable* v, const mpl::Constraint* row) { return v->coefficient(row) != nullptr; }

    mpl::Matrix lp;
    mpl::Problem* problems[2] = {};
    mpl::Constraint* work[2] = {};
    mpl::Constraint* normalisation = nullptr;
    in2d::PointRows p1, p2;
    mpl::Variable* shear = nullptr;
    mpl::Variable* normal = nullptr;
    mpl::Variable* rotation = nullptr;
    mpl::ProblemFactors weight, fx, fy, mz;
};

TEST(SlipLineTermsTest, CompatibilityAtEachPairing) {
    // pairing, first point written, second point written
    const struct {
        int pairing;
        bool atFirst, atSecond;
    } cases[] = {{1, true, true}, {2, true, true}, {3, true, false}, {4, false, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pairing);
        Lp f;
        NodePairInput in = f.input(row.pairing);
        in.atFirst = row.atFirst;
        in.atSecond = row.atSecond;
        in2d::addNodePairTerms(f.lp, in);
        const double u = row.atFirst ? 1.0 : 0.0;
        const double g = row.atSecond ? 1.0 : 0.0;
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.p1.x), 0.6 * u);
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.p1.y), 0.8 * u);
        EXPECT_FALSE(f.has(f.shear, f.p1.rotation));
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.p2.x), -0.6 * g);
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.p2.y), -0.8 * g);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.p1.x), -0.8 * u);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.p1.y), 0.6 * u);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.p2.x), 0.8 * g);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.p2.y), -0.6 * g);
        // f.rotation: ±1 in the f.rotation rows, L·s/2 = 2 and −L·c/2 = −1.5 at both ends
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.p1.x), 2.0 * u);
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.p1.y), -1.5 * u);
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.p1.rotation), 1.0 * u);
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.p2.x), 2.0 * g);
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.p2.y), -1.5 * g);
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.p2.rotation), -1.0 * g);
        // No weight, load or water: nothing in the work equations or the f.normalisation row.
        for (mpl::Variable* v : {f.shear, f.normal, f.rotation}) {
            EXPECT_FALSE(f.has(v, f.work[0]));
            EXPECT_FALSE(f.has(v, f.work[1]));
            EXPECT_FALSE(f.has(v, f.normalisation));
        }
    }
}

TEST(SlipLineTermsTest, AbsentVariablesAndRowsAreLeftOut) {
    Lp f;
    NodePairInput in = f.input();
    in.jumps = {f.shear, nullptr, nullptr}; // a symmetry boundary: f.shear only
    in.first.rotation = nullptr;
    in2d::addNodePairTerms(f.lp, in);
    EXPECT_DOUBLE_EQ(f.at(f.shear, f.p1.x), 0.6);
    EXPECT_TRUE(f.normal->coefficients().empty());
    EXPECT_TRUE(f.rotation->coefficients().empty());
}

TEST(SlipLineTermsTest, FixedLoadsGoToTheWorkEquationsAdequacyLoadsToTheNormalisationRow) {
    // Zone on a free boundary below a solid: sign −1. Fixed loads (10, −20, 3) in load case 0 and
    // (−4, 8, 0) in load case 1; adequacy loads carried by the factor sets fx, fy and mz.
    for (bool fixed : {true, false}) {
        for (bool adequacy : {true, false}) {
            SCOPED_TRACE(testing::Message() << fixed << adequacy);
            Lp f;
            NodePairInput in = f.input();
            in.problems[0].fx = 10.0, in.problems[0].fy = -20.0, in.problems[0].mz = 3.0;
            in.problems[1].fx = -4.0, in.problems[1].fy = 8.0;
            in.fixedLoads = fixed;
            in.adequacyLoads = adequacy;
            in.normalisationCoefficient = 0.5;
            in2d::addNodePairTerms(f.lp, in);
            // work: f.shear FX·L·sign, f.normal −FY·L·sign, f.rotation −MZ·sign
            EXPECT_DOUBLE_EQ(f.at(f.shear, f.work[0]), fixed ? -50.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.shear, f.work[1]), fixed ? 20.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.normal, f.work[0]), fixed ? -100.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.normal, f.work[1]), fixed ? 40.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.rotation, f.work[0]), fixed ? 3.0 : 0.0);
            EXPECT_FALSE(f.has(f.rotation, f.work[1]));
            // f.normalisation: f.shear −Z·sign·L·Ft, f.normal Z·sign·L·Fn, f.rotation Z·sign·Fm
            EXPECT_DOUBLE_EQ(f.at(f.shear, f.normalisation, 0), adequacy ? 2.5 * 2.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.shear, f.normalisation, 1), adequacy ? 2.5 * 4.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.normal, f.normalisation, 0), adequacy ? -2.5 * -3.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.normal, f.normalisation, 1), adequacy ? -2.5 * -6.0 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.rotation, f.normalisation, 0), adequacy ? -0.5 * 0.5 : 0.0);
            EXPECT_DOUBLE_EQ(f.at(f.rotation, f.normalisation, 1), adequacy ? -0.5 * 1.5 : 0.0);
        }
    }
}

TEST(SlipLineTermsTest, AnAllZeroAdequacySetAddsNothing) {
    Lp f;
    mpl::ProblemFactors zero;
    zero.add(f.problems[0], 0.0);
    NodePairInput in = f.input();
    in.adequacyLoads = true;
    in.fxFactors = in.fyFactors = in.mzFactors = &zero;
    in2d::addNodePairTerms(f.lp, in);
    for (mpl::Variable* v : {f.shear, f.normal, f.rotation})
        EXPECT_FALSE(f.has(v, f.normalisation));
}

TEST(SlipLineTermsTest, SelfWeightToWorkOrNormalisationByTheAdequacyFlag) {
    // G = −A·γ = −40. f.shear: g = G·s = −32; f.normal: g = G·c = −24; f.rotation (pairing 1,
    // rotations active): K = −γ·L³/12 = −625/3, g = −Sx·γ + K·s = −10 − 500/3 = −530/3.
    const double rotationWeight = -530.0 / 3.0;
    for (bool aw : {false, true}) {
        SCOPED_TRACE(aw);
        Lp f;
        NodePairInput in = f.input();
        Lp::solidColumn(in);
        in.rotationsActive = true;
        in.weightAdequacy = aw;
        in.normalisationCoefficient = 2.0;
        in2d::addNodePairTerms(f.lp, in);
        // work equations: R_k·g, or nothing when the adequacy factor scales the weight
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.work[0]), aw ? 0.0 : -32.0);
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.work[1]), aw ? 0.0 : -32.0 * 1.35);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.work[0]), aw ? 0.0 : -24.0);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.work[1]), aw ? 0.0 : -24.0 * 1.35);
        EXPECT_NEAR(f.at(f.rotation, f.work[0]), aw ? 0.0 : rotationWeight, 1e-12);
        EXPECT_NEAR(f.at(f.rotation, f.work[1]), aw ? 0.0 : rotationWeight * 1.35, 1e-12);
        // f.normalisation row: −g·Z with the weight factor set
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.normalisation, 1), aw ? 64.0 * 1.35 : 0.0);
        EXPECT_DOUBLE_EQ(f.at(f.normal, f.normalisation, 0), aw ? 48.0 : 0.0);
        EXPECT_NEAR(f.at(f.rotation, f.normalisation, 1), aw ? -2 * rotationWeight * 1.35 : 0.0, 1e-12);
    }
}

TEST(SlipLineTermsTest, SelfWeightOnlyInSolidsAndBodyPairings) {
    const struct {
        int pairing;
        bool solid, rotationsActive;
        double shearWork, rotationWork;
    } cases[] = {
        {1, true, false, -32.0, -10.0},                             // K only with rotations active
        {2, true, true, -32.0, -10.0},                              // twin pairing: weight, but no K
        {3, true, true, 0.0, 0.0},                                  // one-ended pairings: compatibility only
        {4, true, true, 0.0, 0.0},      {1, false, true, 0.0, 0.0}, // not a solid
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.pairing << row.solid);
        Lp f;
        NodePairInput in = f.input(row.pairing);
        Lp::solidColumn(in);
        in.solid = row.solid;
        in.rotationsActive = row.rotationsActive;
        in2d::addNodePairTerms(f.lp, in);
        EXPECT_DOUBLE_EQ(f.at(f.shear, f.work[0]), row.shearWork);
        EXPECT_DOUBLE_EQ(f.at(f.rotation, f.work[0]), row.rotationWork);
    }
}

TEST(SlipLineTermsTest, SeismicTermsFollowTheirOwnAdequacyFlags) {
    // kh = 0.1, kv = 0.2, R = 1 (problem 0). Horizontal: f.shear h = kh·G·c = −2.4, f.normal
    // h = −kh·G·s = 3.2, f.rotation h = Sy·kh·γ = 0.5 (no K). Vertical: kv times the weight term.
    const struct {
        bool aw, ah, av;
        double shearWork, normalWork, rotationWork, shearNorm, normalNorm, rotationNorm;
    } cases[] = {
        {false, false, false, -32 - 2.4 - 6.4, -24 + 3.2 - 4.8, -10 + 0.5 - 2.0, 0, 0, 0},
        {false, true, false, -32 - 6.4, -24 - 4.8, -10 - 2.0, 2.4, -3.2, -0.5},
        {false, false, true, -32 - 2.4, -24 + 3.2, -10 + 0.5, 6.4, 4.8, 2.0},
        {true, true, true, 0, 0, 0, 32 + 2.4 + 6.4, 24 - 3.2 + 4.8, 10 - 0.5 + 2.0},
        {true, false, true, -2.4, 3.2, 0.5, 32 + 6.4, 24 + 4.8, 10 + 2.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.aw << row.ah << row.av);
        Lp f;
        NodePairInput in = f.input();
        Lp::solidColumn(in);
        in.seismicHorizontal = 0.1;
        in.seismicVertical = 0.2;
        in.weightAdequacy = row.aw;
        in.seismicHorizontalAdequacy = row.ah;
        in.seismicVerticalAdequacy = row.av;
        in2d::addNodePairTerms(f.lp, in);
        EXPECT_NEAR(f.at(f.shear, f.work[0]), row.shearWork, 1e-12);
        EXPECT_NEAR(f.at(f.normal, f.work[0]), row.normalWork, 1e-12);
        EXPECT_NEAR(f.at(f.rotation, f.work[0]), row.rotationWork, 1e-12);
        EXPECT_NEAR(f.at(f.shear, f.normalisation), row.shearNorm, 1e-12);
        EXPECT_NEAR(f.at(f.normal, f.normalisation), row.normalNorm, 1e-12);
        EXPECT_NEAR(f.at(f.rotation, f.normalisation), row.rotationNorm, 1e-12);
    }
}

TEST(SlipLineTermsTest, PoreWaterTermsWithAndWithoutWeight) {
    // U = 7 on the f.normal, V = −3 on the f.rotation.
    for (bool aw : {false, true}) {
        for (double gamma : {0.0, 20.0}) {
            SCOPED_TRACE(testing::Message() << aw << " " << gamma);
            Lp f;
            NodePairInput in = f.input();
            Lp::solidColumn(in);
            in.unitWeight = gamma;
            in.poreForce = 7.0;
            in.poreMoment = -3.0;
            in.weightAdequacy = aw;
            std::vector<std::unique_ptr<mpl::ProblemFactors>> made = in2d::addNodePairTerms(f.lp, in);
            // b_k = R_k·g + U: f.normal g = −24 (γ 20) or 0; f.rotation g = −10 or 0
            const double bn0 = (gamma ? -24.0 : 0.0) + 7.0, bn1 = (gamma ? -24.0 * 1.35 : 0.0) + 7.0;
            const double br0 = (gamma ? -10.0 : 0.0) - 3.0, br1 = (gamma ? -10.0 * 1.35 : 0.0) - 3.0;
            EXPECT_EQ(made.size(), aw ? 2u : 0u);
            EXPECT_NEAR(f.at(f.normal, f.work[0]), aw ? 0.0 : bn0, 1e-12);
            EXPECT_NEAR(f.at(f.normal, f.work[1]), aw ? 0.0 : bn1, 1e-12);
            EXPECT_NEAR(f.at(f.rotation, f.work[1]), aw ? 0.0 : br1, 1e-12);
            // scaled by the adequacy factor: −Z times a set of b_k
            EXPECT_NEAR(f.at(f.normal, f.normalisation, 0), aw ? -bn0 : 0.0, 1e-12);
            EXPECT_NEAR(f.at(f.normal, f.normalisation, 1), aw ? -bn1 : 0.0, 1e-12);
            EXPECT_NEAR(f.at(f.rotation, f.normalisation, 0), aw ? -br0 : 0.0, 1e-12);
            // the f.shear variable carries no water
            EXPECT_NEAR(f.at(f.shear, f.work[0]), aw || !gamma ? 0.0 : -32.0, 1e-12);
        }
    }
}

} // namespace
