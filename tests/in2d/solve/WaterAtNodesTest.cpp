// Two solids on top of each other with their own constant pore pressures: the boundary between
// them takes the pressure of one, so the other's pressures at its nodes on that boundary differ.
// The upper solid is dry, as its free faces are; the lower one is held on its other three sides,
// which take its pressure.
// The build names such a boundary in a warning of the log, unless the pre-solve check has named
// it already.

#include "PlaneModel.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const QString warningHead = QStringLiteral(
    "Water pressures at the nodes do not match those of the solids beside the following zone boundaries: ");

/// The log lines that carry the warning.
QStringList nodeWarnings(const planemodel::QuietMessenger& messenger) {
    QStringList found;
    for (const QString& line : messenger.lines)
        if (line.contains(warningHead))
            found << line;
    return found;
}

in2d::WaterPhysicalDefinition* constantPressure(in2d::Project& project, const QString& name, double u) {
    auto object = std::make_unique<in2d::WaterObjectConstantPressure>();
    object->setConstantPressure(u);
    object->setName(name);
    auto* entry = new in2d::WaterPhysicalDefinition(std::move(object));
    project.addDefaultPhysicalDefinition(entry);
    return entry;
}

TEST(WaterAtNodes, TheBuildNamesABoundaryWhosePressuresDifferAtItsNodesOnce) {
    const struct {
        const char* name;
        double upper, lower;
        bool checkFirst;
        bool warned;
    } cases[] = {
        {"equal pressures", 0.0, 0.0, false, false},
        {"different pressures", 0.0, 8.0, false, true},
        {"already named by the pre-solve check", 0.0, 8.0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        planemodel::firstScenario(project);
        planemodel::Builder builder(project);
        in2d::PhysicalDefinition* soil = builder.mohrCoulomb(QStringLiteral("Soil"), 1.0, 0.0, 0.0);
        in2d::Zone* upper = builder.solid({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, soil);
        in2d::Zone* lower = builder.solid({{0, -1}, {2, -1}, {2, 0}, {0, 0}}, soil);
        ASSERT_TRUE(upper && lower);
        upper->addPhysicalDefinition(constantPressure(project, QStringLiteral("Upper"), c.upper));
        lower->addPhysicalDefinition(constantPressure(project, QStringLiteral("Lower"), c.lower));
        for (const auto& [x1, y1, x2, y2] :
             {std::array<double, 4>{0, -1, 2, -1}, std::array<double, 4>{0, -1, 0, 0},
              std::array<double, 4>{2, -1, 2, 0}})
            ASSERT_TRUE(builder.support(x1, y1, x2, y2, eng::Zone::FixedSupport));
        ASSERT_TRUE(builder.pressure(0, 1, 2, 1, 1.0, true));
        const in2d::Zone* between = builder.boundary(0, 0, 2, 0);
        ASSERT_TRUE(between);
        project.setWaterTableActive(true);
        project.setNodalDensity(QStringLiteral("Coarse"));

        ult::Solver* solver = &project.solver();
        if (c.checkFirst) {
            ASSERT_TRUE(solver->runPreSolveCheck()) << session.messenger.transcript();
        }
        ASSERT_TRUE(solver->build()) << session.messenger.transcript();
        const QStringList warnings = nodeWarnings(session.messenger);
        if (c.warned) {
            ASSERT_EQ(warnings.size(), 1) << session.messenger.transcript();
            EXPECT_TRUE(warnings.first().contains(
                warningHead + between->link() + QStringLiteral(". This will lead to unpredictable results.")))
                << warnings.first().toStdString();
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << session.messenger.transcript();
        }
    }
}

} // namespace
