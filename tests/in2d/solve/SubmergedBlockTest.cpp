// A block sliding on a frictional interface under a water table: it slides at the friction of its
// buoyant weight, (γsat − γw)·A·tan φ, wherever the water line lies above it, since the water's
// weight on its top and the pressure below it balance. Above the water line it slides at its
// full weight. The face table of each solid shows the forces that hold it, the water's among them.

#include "PlaneModel.h"

#include "dlo/Solid.h"
#include "in2d/Material.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/Shape.h"
#include "kfx/units/Units.h"
#include "lo/Material.h"
#include "lo/PhysicalDefinition.h"

#include <gtest/gtest.h>

namespace {

/// A strong block 4 by 1 of the unit weight on a strong weightless base held below and at its
/// ends; the interface between them has φ 30° and no cohesion; the block's left face is pushed;
/// the water line lies level at the height given.
void buildSubmergedBlock(in2d::Project& project, double unitWeight, double level) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* block = builder.mohrCoulomb(QStringLiteral("Block"), 1000.0, 0.0, unitWeight,
                                                          in2d::MaterialMohrCoulomb::AlwaysDrained);
    in2d::PhysicalDefinition* base = builder.mohrCoulomb(QStringLiteral("Base"), 1000.0, 0.0, 0.0,
                                                         in2d::MaterialMohrCoulomb::AlwaysDrained);
    in2d::PhysicalDefinition* interface = builder.mohrCoulomb(QStringLiteral("Interface"), 0.0, 30.0, 0.0,
                                                              in2d::MaterialMohrCoulomb::AlwaysDrained);
    ASSERT_TRUE(builder.solid({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, block));
    ASSERT_TRUE(builder.solid({{0, -1}, {4, -1}, {4, 0}, {0, 0}}, base));
    ASSERT_TRUE(builder.support(0, -1, 4, -1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(0, -1, 0, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -1, 4, 0, eng::Zone::FixedSupport));
    builder.boundary(0, 0, 4, 0)->addPhysicalDefinition(interface);
    ASSERT_TRUE(builder.pressure(0, 0, 0, 1, 1.0, true));
    auto* table = new in2d::WaterPressureTable();
    table->setCoordinates({{-1, level}, {5, level}});
    project.setWaterTable(table);
    project.setWaterTableActive(true);
}

TEST(SubmergedBlock, SlidesAtTheFrictionOfItsBuoyantWeight) {
    constexpr double gammaW = 9.81;
    constexpr double saturated = 20.0;
    const double tan30 = std::tan(M_PI / 6);
    const struct {
        const char* name;
        double level;
        double weight; // the unit weight the friction takes
    } cases[] = {
        {"water level with the block's top", 1.0, saturated - gammaW},
        {"water a metre above the block", 2.0, saturated - gammaW},
        {"water below the model", -9.0, saturated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        buildSubmergedBlock(project, saturated, c.level);
        const planemodel::SolveResult r = planemodel::solve(project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double expected = c.weight * 4.0 * tan30;
        EXPECT_GE(r.factor, expected * (1 - 1e-6));
        EXPECT_NEAR(r.factor, expected, 1e-4 * expected);
    }
}

/// The face table of a block read back: its header fields and its rows of numbers (the face
/// letter left out).
struct FaceTable {
    QStringList header;
    std::vector<std::vector<double>> rows;
    int column(const QString& start) const {
        for (int i = 0; i < header.size(); ++i)
            if (header[i].startsWith(start))
                return i;
        return -1;
    }
};

FaceTable readFaceTable(const QString& text) {
    FaceTable table;
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return table;
    table.header = lines.takeFirst().split(QStringLiteral(", "));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QStringLiteral(", "));
        std::vector<double> row(static_cast<std::size_t>(fields.size()), 0.0);
        for (int i = 1; i < fields.size(); ++i) {
            bool ok = false;
            row[static_cast<std::size_t>(i)] = fields[i].toDouble(&ok);
            EXPECT_TRUE(ok) << line.toStdString();
        }
        table.rows.push_back(row);
    }
    return table;
}

// The face table of a solid of the mechanism carries the stresses and forces on each face: normal,
// shear, the horizontal and vertical terms, the water's pressure and push and what they leave of
// the normal ones. With the water 1 m above the block, the
// water pushes on every face of the block and of the base it slides on with the pressure summed
// along the face, the vertical terms hold up each solid's weight (the block's saturated one, the
// base none) and the horizontal terms balance, the push on the block's side included.
TEST(SubmergedBlock, ABlocksFaceTableCarriesTheForcesThatHoldItAndTheWaterOnEachFace) {
    constexpr double gammaW = 9.81, saturated = 20.0, level = 2.0;
    planemodel::Session session;
    in2d::Project& project = *session.project;
    buildSubmergedBlock(project, saturated, level);
    const planemodel::SolveResult r = planemodel::solve(project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();

    ult::LoadCase* lc = project.loadCase(1);
    ASSERT_TRUE(lc && lc->solids());
    lc->updateStatus();
    int blocks = 0, heavy = 0;
    for (kfx::Shape* shape : lc->solids()->elements()) {
        const auto* solid = dynamic_cast<const dlo::Solid*>(shape);
        if (!solid || !(solid->signedArea() > 0.0) || !solid->zone())
            continue;
        SCOPED_TRACE(testing::Message() << "block " << ++blocks);
        const FaceTable faces = readFaceTable(solid->facesCsv());
        // After the nine columns of the face's place, the zone's ten, in this order and units.
        const QString zoneColumns = kfx::Units::replaceTags(
            "Normal Stress (#P)|Shear Stress (#P)|Normal Force (#F_L)|Shear Force (#F_L)|Horizontal "
            "Equilibrium Term (#F_L)|Vertical Equilibrium Term (#F_L)|Water Pressure (#P)|Normal Effective "
            "Stress (#P)|Water Force (#F_L)|Normal Effective Force (#F_L)");
        ASSERT_EQ(faces.header.size(), 19) << faces.header.join('|').toStdString();
        EXPECT_EQ(faces.header.mid(9).join('|').toStdString(), zoneColumns.toStdString());
        const int startY = faces.column("Start Point y"), endY = faces.column("End Point y");
        const int length = faces.column("Length"), normal = faces.column("Normal Force");
        const int water = faces.column("Water Force"), horizontal = faces.column("Horizontal Equilibrium");
        const int vertical = faces.column("Vertical Equilibrium");
        const int normalStress = faces.column("Normal Stress"), pressure = faces.column("Water Pressure");
        const int effectiveStress = faces.column("Normal Effective Stress");
        const int effectiveForce = faces.column("Normal Effective Force");
        for (int c : {startY, endY, length, normal, faces.column("Shear Force"), water, horizontal, vertical,
                      normalStress, pressure, effectiveStress, effectiveForce})
            ASSERT_GE(c, 0) << faces.header.join('|').toStdString();
        ASSERT_FALSE(faces.rows.empty());

        // The water on each segment: the mean depth below the water line times its length.
        double sumH = 0.0, sumV = 0.0, size = 0.0, waterOnInterface = 0.0;
        for (const std::vector<double>& row : faces.rows) {
            ASSERT_EQ(row.size(), static_cast<std::size_t>(faces.header.size()));
            const double depth = level - 0.5 * (row[startY] + row[endY]);
            EXPECT_NEAR(row[water], gammaW * depth * row[length], 1e-3) << "face at y " << row[startY];
            // The stresses are the forces over the segment's length; the effective values what the
            // water leaves of the normal ones.
            const double tolerance = 1e-3 * (1.0 + std::fabs(row[normal]) + std::fabs(row[water]));
            EXPECT_NEAR(row[normalStress] * row[length], row[normal], tolerance);
            EXPECT_NEAR(row[pressure] * row[length], row[water], tolerance);
            EXPECT_NEAR(row[effectiveForce], row[normal] - row[water], tolerance);
            EXPECT_NEAR(row[effectiveStress], row[normalStress] - row[pressure], tolerance);
            if (row[startY] == 0.0 && row[endY] == 0.0)
                waterOnInterface += row[water];
            sumH += row[horizontal];
            sumV += row[vertical];
            size += std::fabs(row[horizontal]) + std::fabs(row[vertical]);
        }
        EXPECT_NEAR(waterOnInterface, gammaW * level * 4.0, 1e-3);
        // The faces hold up the block's weight (saturated for the block, none for the base) and
        // balance the push on the block's side.
        const double weight = solid->zone()->unitWeight() * solid->signedArea();
        heavy += weight > 0.0;
        EXPECT_NEAR(sumV, weight, 1e-4 * (size + weight));
        EXPECT_NEAR(sumH, 0.0, 1e-4 * size);
    }
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(heavy, 1) << "the saturated block is among them";
}

// The normal-stress diagrams of a submerged block are labelled with the stresses on each piece:
// the normal and shear stress, the water pressure and the effective stress that it leaves; the
// forces stay in the face table.
TEST(SubmergedBlock, ItsStressDiagramsAreLabelledWithTheStressesAndTheWaterPressure) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    buildSubmergedBlock(project, 20.0, 2.0);
    const planemodel::SolveResult r = planemodel::solve(project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    ult::LoadCase* lc = project.loadCase(1);
    ASSERT_TRUE(lc && lc->solids());
    lc->updateStatus();
    int labelled = 0;
    for (kfx::Shape* shape : lc->solids()->elements()) {
        auto* solid = dynamic_cast<dlo::Solid*>(shape);
        if (!solid || !(solid->signedArea() > 0.0) || !solid->zone() || solid->zone()->unitWeight() <= 0.0)
            continue;
        auto* definition = dynamic_cast<lo::PhysicalDefinition*>(solid->zone()->physicalDefinitionAt(0));
        ASSERT_TRUE(definition && definition->material());
        definition->material()->setDiagramAfterClick(1);
        solid->showDiagrams(true);
        ASSERT_FALSE(solid->diagramShapes().empty());
        for (const kfx::Quadrilateral* quad : solid->diagramShapes()) {
            const QStringList lines = quad->text().toQString().split('\n');
            ASSERT_EQ(lines.size(), 4) << quad->text().toQString().toStdString();
            const char* names[] = {
                "Normal Stress: ", "Shear Stress: ", "Water Pressure: ", "Normal Effective Stress: "};
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(lines[k].startsWith(names[k])) << lines[k].toStdString();
            ++labelled;
        }
        solid->removeDiagrams();
        definition->material()->setDiagramAfterClick(0);
    }
    EXPECT_GT(labelled, 0);
}

// A rigid material that asks for its normal-stress diagrams after a solve gets them on its blocks
// as the solve ends: the block is identified and each face's pieces are drawn into the scenario's
// after-solve diagrams, labelled with their stresses.
TEST(SubmergedBlock, ARigidBlockDrawsItsAfterSolveDiagramsAsTheSolveEnds) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    auto material = std::make_unique<in2d::Material>();
    material->setName(QStringLiteral("Block"));
    material->setDryUnitWeight(20.0);
    material->setSaturatedUnitWeight(20.0);
    material->setDiagramAfterSolve(1);
    auto* rigid = new in2d::PhysicalDefinition(std::move(material));
    rigid->setName(QStringLiteral("Block"));
    project.addDefaultPhysicalDefinition(rigid);
    in2d::PhysicalDefinition* base = builder.mohrCoulomb(QStringLiteral("Base"), 1000.0, 0.0, 0.0,
                                                         in2d::MaterialMohrCoulomb::AlwaysDrained);
    in2d::PhysicalDefinition* interface = builder.mohrCoulomb(QStringLiteral("Interface"), 0.0, 30.0, 0.0,
                                                              in2d::MaterialMohrCoulomb::AlwaysDrained);
    ASSERT_TRUE(builder.solid({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, rigid));
    ASSERT_TRUE(builder.solid({{0, -1}, {4, -1}, {4, 0}, {0, 0}}, base));
    ASSERT_TRUE(builder.support(0, -1, 4, -1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(0, -1, 0, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -1, 4, 0, eng::Zone::FixedSupport));
    builder.boundary(0, 0, 4, 0)->addPhysicalDefinition(interface);
    ASSERT_TRUE(builder.pressure(0, 0, 0, 1, 1.0, true));
    const planemodel::SolveResult r = planemodel::solve(project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    const double expected = 20.0 * 4.0 * std::tan(M_PI / 6);
    EXPECT_NEAR(r.factor, expected, 1e-4 * expected);

    ult::LoadCase* lc = project.loadCase(1);
    ASSERT_NE(lc, nullptr);
    ASSERT_GT(lc->solveDiagrams().count(), 0u) << "the block's diagrams are drawn without a click";
    for (kfx::Shape* shape : lc->solveDiagrams().elements()) {
        const QString text = shape->text().toQString();
        EXPECT_TRUE(text.startsWith("Normal Stress: ")) << text.toStdString();
    }
    EXPECT_EQ(lc->clickDiagrams().count(), 0u);
}

} // namespace
