// The violation search judges a plane zone's candidates through a check resolved once per search
// (the zone's settings, the materials and the duals at its nodes read in advance). After a real
// first pass it must give every waiting candidate exactly the value a candidate object standing
// for it gives, whatever the materials, rotations and water.

#include "PlaneModel.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

in2d::PhysicalDefinition* scanCutoffEntry(in2d::Project& project) {
    auto material = std::make_unique<in2d::MaterialCutoff>(0.5, 1e30);
    material->setName(QStringLiteral("Parting"));
    auto* made = new in2d::PhysicalDefinition(std::move(material));
    made->setName(QStringLiteral("Parting"));
    made->setColor(std::make_unique<kfx::Color>(120, 120, 120, 255));
    project.addDefaultPhysicalDefinition(made);
    return made;
}

in2d::WaterPhysicalDefinition* scanWaterEntry(in2d::Project& project, double pressure) {
    auto object = std::make_unique<in2d::WaterObjectConstantPressure>();
    object->setConstantPressure(pressure);
    object->setName(QStringLiteral("Water"));
    auto* entry = new in2d::WaterPhysicalDefinition(std::move(object));
    project.addDefaultPhysicalDefinition(entry);
    return entry;
}

TEST(CandidateScan, JudgesEveryWaitingCandidateAsItsCandidateObject) {
    using in2d::Project;
    const struct {
        const char* name;
        double phiDegrees;
        double unitWeight;
        int rotation;
        bool cutoff;
        bool water;
    } cases[] = {
        {"weightless undrained clay", 0.0, 0.0, Project::RotationNone, false, false},
        {"heavy sand, rotations along edges", 30.0, 18.0, Project::RotationAlongEdges, false, false},
        {"heavy sand, full rotations (arcs)", 30.0, 18.0, Project::RotationFull, false, false},
        {"heavy clay with a tension cutoff beside it", 0.0, 18.0, Project::RotationNone, true, false},
        {"heavy clay under water", 0.0, 20.0, Project::RotationNone, false, true},
    };
    int loaded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        Project& project = *session.project;
        planemodel::Footing footing;
        footing.phiDegrees = c.phiDegrees;
        footing.unitWeight = c.unitWeight;
        if (c.phiDegrees > 0.0)
            footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
        const planemodel::FootingModel model = planemodel::buildFooting(project, footing);
        ASSERT_TRUE(model.solid);
        if (c.cutoff)
            model.solid->addPhysicalDefinition(scanCutoffEntry(project));
        if (c.water) {
            model.solid->addPhysicalDefinition(scanWaterEntry(project, 5.0));
            project.setWaterTableActive(true);
        }
        project.setRotationFlag(c.rotation);
        const planemodel::SolveResult first = planemodel::solveFirstPass(project, 60);
        ASSERT_TRUE(first.answered) << first.status << "\n" << session.messenger.transcript();

        int judged = 0;
        for (kfx::Part* part : project.parts.elements()) {
            auto* zone = dynamic_cast<lo::Zone*>(part);
            if (!zone || zone->pcl().size() == 0)
                continue;
            const lo::PCL& list = zone->pcl();
            const std::vector<const lo::PhysicalDefinition*> definitions = zone->layoutDefinitions();
            const std::unique_ptr<lo::CandidateScan> scan = zone->makeCandidateScan(definitions);
            ASSERT_TRUE(scan) << "a plane zone resolves its scan";
            const std::unique_ptr<lo::PotentialConnection> probe = list.makeProbe();
            if (!probe)
                continue; // every entry has become a member
            std::vector<double> expected(static_cast<std::size_t>(list.size()), 0.0);
            for (int i = 0; i < list.size(); ++i) {
                if (!list.isWaiting(i))
                    continue;
                list.point(*probe, i);
                expected[static_cast<std::size_t>(i)] = probe->violation(definitions.data(), definitions.size());
                double value = -1.0;
                ASSERT_TRUE(scan->violation(list.startNode(i), list.endNode(i), value)) << "entry " << i;
                ASSERT_EQ(value, expected[static_cast<std::size_t>(i)]) << "entry " << i;
                ++judged;
                loaded += expected[static_cast<std::size_t>(i)] > 0.0 ? 1 : 0;
            }
            // Judged a run at a time, as the search asks: runs that start and end inside one
            // node's pairs and span the members made (0 for an entry that waits no more).
            for (const int run : {256, 37, 1}) {
                std::vector<double> values(static_cast<std::size_t>(run));
                for (int first = 0; first < list.size(); first += run) {
                    const int last = std::min(list.size(), first + run);
                    std::fill(values.begin(), values.end(), -1.0);
                    ASSERT_TRUE(scan->violations(list, first, last, values.data())) << "run at " << first;
                    for (int i = first; i < last; ++i)
                        ASSERT_EQ(values[static_cast<std::size_t>(i - first)], expected[static_cast<std::size_t>(i)])
                            << "entry " << i << " in a run of " << run;
                }
            }
        }
        EXPECT_GT(judged, 50);
    }
    // The first passes load candidates: the forces compared are not trivial.
    EXPECT_GT(loaded, 150);
}

} // namespace
