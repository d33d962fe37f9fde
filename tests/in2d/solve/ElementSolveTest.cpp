// End-to-end solves of a block sliding on its base, with and without an engineered element lying
// along the interface. The interface entry that follows the element's in the boundary's list is
// the contact of the element's face: the block slides on it at the interface's strength alone.
// The element's pull-out resistance would only add to a slip of the element against the soil,
// which the sliding block does not need.

#include "PlaneModel.h"

#include "in2d/MaterialSlipLine.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Connection.h"
#include "lo/Zone.h"
#include "ult/LoadCase.h"
#include "ult/Solver.h"

#include <gtest/gtest.h>

namespace {

/// The block (0,0)-(2,1) on a fixed base (0,−1)-(4,0), pushed to the right by a unit pressure on
/// its left side that the adequacy factor scales. The interface (0,0)-(2,0) has c = 5; block and
/// base are far stronger. With pullOut > 0 a nail of that pull-out resistance lies along the
/// interface, soil unable to flow past it. Answers the interface's zone and, with a nail, its
/// material.
in2d::Zone* slidingBlock(in2d::Project& project, double pullOut,
                         in2d::MaterialSoilNail** nailMaterial = nullptr) {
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
        return nullptr;
    if (pullOut > 0.0) {
        auto material = std::make_unique<in2d::MaterialSoilNail>();
        material->setSlipFactor(pullOut);
        material->setBearingFactor(1e30);
        if (nailMaterial)
            *nailMaterial = material.get();
        auto* nail = new in2d::PhysicalDefinition(std::move(material));
        nail->setName(QStringLiteral("Nail"));
        project.addDefaultPhysicalDefinition(nail);
        slip->addPhysicalDefinition(nail);
    }
    slip->addPhysicalDefinition(interface);
    return slip;
}

double slidingBlockFactor(double pullOut, std::string& transcript) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    if (!slidingBlock(project, pullOut))
        return -1.0;
    const planemodel::SolveResult r = planemodel::solve(project, QStringLiteral("Coarse"));
    transcript = session.messenger.transcript();
    return r.answered ? r.factor : -1.0;
}

TEST(ElementSolve, ANailAlongASlidingInterfaceLetsTheBlockSlideOnItsContact) {
    std::string transcript;
    const double plain = slidingBlockFactor(0.0, transcript);
    ASSERT_GT(plain, 0.0) << transcript;
    // Without the nail the weightless block slides on the interface alone: c·L = 5 × 2.
    EXPECT_NEAR(plain, 10.0, 1e-3 * 10.0) << transcript;
    // With the nail the block slides on the contact of the nail's face, c·L again; a pull-out of
    // the nail from the base on top of it (T × 2/2) is never cheaper.
    for (double pullOut : {10.0, 4.0}) {
        const double factor = slidingBlockFactor(pullOut, transcript);
        EXPECT_NEAR(factor, plain, 1e-6 * factor) << "T = " << pullOut << "\n" << transcript;
    }
}

// After the solve the element shows its line and the after-solve diagram of every load case;
// selecting the boundary draws the click diagrams of its material; the deformed view moves the
// line with the joints at its ends; clearing the solution takes line, diagrams and element away.
TEST(ElementSolve, TheElementShowsItsDiagramsFollowsTheMechanismAndGoesWithTheSolution) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    in2d::MaterialSoilNail* material = nullptr;
    in2d::Zone* slip = slidingBlock(project, 10.0, &material);
    ASSERT_NE(slip, nullptr);
    material->setDiagramAfterSolve(in2d::ZoneSoilNail::AxialDiagram);
    material->setDiagramAfterClick(in2d::ZoneSoilNail::ShearDiagram);
    const planemodel::SolveResult r = planemodel::solve(project, QStringLiteral("Coarse"));
    ASSERT_TRUE(r.answered) << session.messenger.transcript();

    in2d::ZoneSoilNail* element = slip->zoneSoilNail();
    ASSERT_NE(element, nullptr);
    kfx::StraightLine* line = element->elementLine();
    ASSERT_NE(line, nullptr) << "drawn by the post-solve display";
    EXPECT_EQ(geometry::Point(*line->firstPoint()), element->startPoint());
    EXPECT_EQ(geometry::Point(*line->lastPoint()), element->endPoint());
    EXPECT_NEAR(element->startPoint().distance(element->endPoint()), 2.0, 1e-12);
    EXPECT_EQ(line->selectionOwner(), element) << "picking the line selects the element";
    // Every solid slip-line along the element, whichever pass made it, is tied to it.
    int along = 0;
    for (eng::Zone* zone : project.zones()) {
        const auto* solid = dynamic_cast<const lo::Zone*>(zone);
        if (!solid || !solid->is2D())
            continue;
        for (const auto& c : solid->connections()) {
            auto* line = dynamic_cast<in2d::MaterialSlipLine*>(c.get());
            if (!line)
                continue;
            for (const auto& s : slip->connections()) {
                auto* segment = dynamic_cast<in2d::MaterialSlipLine*>(s.get());
                const geometry::Point p = line->startPosition(), q = line->endPosition();
                if (!segment || !((segment->startPosition() == p && segment->endPosition() == q) ||
                                  (segment->startPosition() == q && segment->endPosition() == p)))
                    continue;
                ++along;
                const auto [first, second] = element->tiedSlipLines(segment);
                EXPECT_TRUE(first == line || second == line);
            }
        }
    }
    EXPECT_GT(along, 0);

    ult::LoadCase* loadCase = project.loadCase(1);
    ASSERT_NE(loadCase, nullptr);
    ASSERT_EQ(loadCase->solveDiagrams().count(), 1u);
    auto* diagram = dynamic_cast<kfx::Polygon*>(loadCase->solveDiagrams().at(0));
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->parentShape(), line) << "picking the diagram selects the element too";
    EXPECT_TRUE(diagram->text().toQString().startsWith(QStringLiteral("Axial Force: ")));
    EXPECT_EQ(slip->diagram(), in2d::ZoneSoilNail::AxialDiagram);

    loadCase->makeCurrent();
    slip->selectView();
    EXPECT_EQ(loadCase->clickDiagrams().count(), 1u);
    EXPECT_EQ(slip->diagram(), in2d::ZoneSoilNail::ShearDiagram);
    slip->deselectView();

    // The deformed view moves the line with the joints at the element's ends at the load case's
    // scale, and back. (The block slides on the element's face and the element stays with the
    // base: its joints need not move at all; ElementWiringTest moves them by hand.)
    const double scale = loadCase->displacementScale();
    slip->viewDeformation(1.0);
    const auto [start, end] = element->deformedEnds(-scale);
    EXPECT_NEAR(line->firstPoint()->x(), start.x(), 1e-12);
    EXPECT_NEAR(line->lastPoint()->y(), end.y(), 1e-12);
    slip->viewDeformation(0.0);
    EXPECT_EQ(geometry::Point(*line->firstPoint()), element->startPoint());

    project.solver().clearSolution();
    EXPECT_EQ(slip->zoneSoilNail(), nullptr);
    EXPECT_EQ(loadCase->solveDiagrams().count(), 0u);
    EXPECT_EQ(loadCase->clickDiagrams().count(), 0u);
}

} // namespace
