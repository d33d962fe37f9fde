// End-to-end solves of a block sliding on its base, with and without an engineered element lying
// along the interface. The element slides with one side or the other, so it adds its pull-out
// resistance over half its length, T·L/2, to whatever the block resists without it.

#include "PlaneModel.h"

#include "in2d/MaterialSoilNail.h"

#include <gtest/gtest.h>

namespace {

/// The block (0,0)-(2,1) on a fixed base (0,−1)-(4,0), pushed to the right by a unit pressure on
/// its left side that the adequacy factor scales. The interface (0,0)-(2,0) has c = 5; block and
/// base are far stronger. With pullOut > 0 a nail of that pull-out resistance lies along the
/// interface, soil unable to flow past it.
double slidingBlockFactor(double pullOut, std::string& transcript) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* strong = builder.mohrCoulomb(QStringLiteral("Strong"), 1000.0, 0.0, 0.0);
    in2d::PhysicalDefinition* interface = builder.mohrCoulomb(QStringLiteral("Interface"), 5.0, 0.0, 0.0);
    builder.solid({{0, -1}, {4, -1}, {4, 0}, {2, 0}, {0, 0}}, strong);
    builder.solid({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, strong);
    builder.support(0, -1, 4, -1, eng::Zone::FixedSupport);
    builder.support(0, -1, 0, 0, eng::Zone::FixedSupport);
    builder.support(4, -1, 4, 0, eng::Zone::FixedSupport);
    builder.pressure(0, 0, 0, 1, 1.0, true);
    in2d::Zone* slip = builder.boundary(0, 0, 2, 0);
    if (!slip)
        return -1.0;
    if (pullOut > 0.0) {
        auto material = std::make_unique<in2d::MaterialSoilNail>();
        material->setSlipFactor(pullOut);
        material->setBearingFactor(1e30);
        auto* nail = new in2d::PhysicalDefinition(std::move(material));
        nail->setName(QStringLiteral("Nail"));
        project.addDefaultPhysicalDefinition(nail);
        slip->addPhysicalDefinition(nail);
    }
    slip->addPhysicalDefinition(interface);
    const planemodel::SolveResult r = planemodel::solve(project, QStringLiteral("Coarse"));
    transcript = session.messenger.transcript();
    return r.answered ? r.factor : -1.0;
}

TEST(ElementSolve, ANailAlongASlidingInterfaceAddsHalfItsLengthTimesItsPullOutResistance) {
    std::string transcript;
    const double plain = slidingBlockFactor(0.0, transcript);
    ASSERT_GT(plain, 0.0) << transcript;
    // Without the nail the weightless block slides on the interface alone: c·L = 5 × 2.
    EXPECT_NEAR(plain, 10.0, 1e-3 * 10.0) << transcript;
    // The pressure acts over a height of 1 at 1 kN/m², so a resistance of R kN/m raises the
    // factor by R: here T × 2/2.
    for (double pullOut : {10.0, 4.0}) {
        const double factor = slidingBlockFactor(pullOut, transcript);
        EXPECT_NEAR(factor - plain, pullOut * 2 / 2, 1e-6 * factor) << "T = " << pullOut << "\n"
                                                                    << transcript;
    }
}

} // namespace
