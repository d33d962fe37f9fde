#include "MaterialFixture.h"

namespace {

using in2d::MaterialMohrCoulomb;

/// A log spiral r = exp(a·α) for α from 0 to θ, in relative rotation about its pole at the rate
/// sign(θ), integrated segment by segment. Per unit of dissipation c·L of its chord it moves its
/// chord's midpoint by Fs along the chord and a along the normal, and turns by Fr/L.
struct SpiralFactors {
    double shear = 0.0;
    double normal = 0.0;
    double rotation = 0.0;
    double worstFlowError = 0.0; ///< largest |opening − a·slip| per unit slip along the spiral
};

SpiralFactors integrateSpiral(double a, double theta, int steps = 20000) {
    const double omega = theta >= 0 ? 1.0 : -1.0;
    auto point = [&](double alpha) {
        const double r = std::exp(a * alpha);
        return std::pair<double, double>{r * std::cos(alpha), r * std::sin(alpha)};
    };
    SpiralFactors f;
    double dissipation = 0.0; // c = 1
    for (int j = 0; j < steps; ++j) {
        const auto [x0, y0] = point(theta * j / steps);
        const auto [x1, y1] = point(theta * (j + 1) / steps);
        const double ds = std::hypot(x1 - x0, y1 - y0);
        const double tx = (x1 - x0) / ds, ty = (y1 - y0) / ds;
        const auto [mx, my] = point(theta * (j + 0.5) / steps);
        const double ux = -omega * my, uy = omega * mx; // ω ẑ × r
        const double slip = std::fabs(ux * tx + uy * ty);
        const double opening = std::fabs(-ux * ty + uy * tx);
        f.worstFlowError = std::max(f.worstFlowError, std::fabs(opening - a * slip) / slip);
        dissipation += slip * ds;
    }
    const auto [px, py] = point(0.0);
    const auto [qx, qy] = point(theta);
    const double chord = std::hypot(qx - px, qy - py);
    const double ex = (qx - px) / chord, ey = (qy - py) / chord;
    const double mx = (px + qx) / 2, my = (py + qy) / 2;
    const double ux = -omega * my, uy = omega * mx;
    f.shear = (ux * ex + uy * ey) * chord / dissipation;
    f.normal = std::fabs(-ux * ey + uy * ex) * chord / dissipation;
    f.rotation = omega * chord * chord / dissipation;
    return f;
}

TEST(ArcFactors, AgreeWithADirectIntegrationOfTheLogSpiral) {
    for (double a : {0.0, 0.1, 0.5, 1.2}) {
        for (double theta : {-2.0, -0.004, 0.004, 0.3, 1.0, 2.5, M_PI}) {
            SCOPED_TRACE(testing::Message() << "a " << a << " theta " << theta);
            const SpiralFactors f = integrateSpiral(a, theta);
            EXPECT_LT(f.worstFlowError, 1e-6) << "the spiral slips at the friction angle";
            EXPECT_NEAR(MaterialMohrCoulomb::arcShearFactor(a, theta), f.shear, 1e-6);
            EXPECT_NEAR(MaterialMohrCoulomb::arcRotationFactor(a, theta), f.rotation, 1e-6);
            EXPECT_NEAR(f.normal, a, 1e-6) << "the chord opens by tan φ per unit dissipation";
        }
    }
}

TEST(ArcFactors, SmallAnglesFollowTheLimitsOfTheGeneralForms) {
    // Fs ≈ 1 − θ²(1+a²)/6 and Fr ≈ θ(1+a²); the earlier small-angle forms gave Fs above 1 and an
    // Fr (1+a²)/a² times too small.
    for (double a : {0.0, 0.0009, 0.1, 0.5, 1.0}) {
        for (double theta : {1e-7, -1e-5, 1e-3, 0.0099}) {
            SCOPED_TRACE(testing::Message() << "a " << a << " theta " << theta);
            const double k = 1.0 + a * a;
            EXPECT_NEAR(MaterialMohrCoulomb::arcShearFactor(a, theta), 1.0 - theta * theta * k / 6.0,
                        std::max(std::pow(theta, 4), 1e-15));
            EXPECT_NEAR(MaterialMohrCoulomb::arcRotationFactor(a, theta), theta * k,
                        std::pow(std::fabs(theta), 3));
        }
    }
    EXPECT_EQ(MaterialMohrCoulomb::arcShearFactor(0.3, 0.0), 1.0);
    EXPECT_EQ(MaterialMohrCoulomb::arcRotationFactor(0.3, 0.0), 0.0);
    EXPECT_NEAR(MaterialMohrCoulomb::arcRotationFactor(0.1, 0.005), 0.005 * 1.01, 2e-8);
}

TEST(ArcFactors, AreContinuousAcrossTheOldBranchSwitchesAndNeverExceedAStraightLine) {
    const double e = 1e-9;
    for (double a : {0.001 - e, 0.001, 0.001 + e, 0.2}) {
        for (double theta : {0.01, -0.01}) {
            SCOPED_TRACE(testing::Message() << "a " << a << " theta " << theta);
            EXPECT_NEAR(MaterialMohrCoulomb::arcShearFactor(a, theta - e),
                        MaterialMohrCoulomb::arcShearFactor(a, theta + e), 1e-8);
            EXPECT_NEAR(MaterialMohrCoulomb::arcRotationFactor(a, theta - e),
                        MaterialMohrCoulomb::arcRotationFactor(a, theta + e), 1e-8);
        }
    }
    for (double theta : {0.005, 0.01}) {
        EXPECT_NEAR(MaterialMohrCoulomb::arcShearFactor(0.001 - e, theta),
                    MaterialMohrCoulomb::arcShearFactor(0.001 + e, theta), 1e-8);
        EXPECT_NEAR(MaterialMohrCoulomb::arcRotationFactor(0.001 - e, theta),
                    MaterialMohrCoulomb::arcRotationFactor(0.001 + e, theta), 1e-8);
    }
    // An arc never carries more shear than the straight line of equal dissipation, and every
    // value is finite, also for steep friction and half-turn arcs.
    for (double a : {0.0, 1e-12, 0.01, 0.7, 5.0, 57.0, 1e6})
        for (int step = -180; step <= 180; step += 3) {
            const double theta = step * M_PI / 180;
            const double fs = MaterialMohrCoulomb::arcShearFactor(a, theta);
            const double fr = MaterialMohrCoulomb::arcRotationFactor(a, theta);
            ASSERT_TRUE(std::isfinite(fs) && std::isfinite(fr)) << a << " " << theta;
            EXPECT_LE(fs, 1.0) << a << " " << theta;
            EXPECT_GE(fr * theta, 0.0) << "the rotation turns with the arc";
        }
}

} // namespace
