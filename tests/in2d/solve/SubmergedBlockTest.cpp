// A block sliding on a frictional interface under a water table: it slides at the friction of its
// buoyant weight, (γsat − γw)·A·tan φ, wherever the water line lies above it, since the water's
// weight on its top and the pressure below it balance. Above the water line it slides at its
// full weight. The face table of each solid shows the forces that hold it, the water's among them.

#include "PlaneModel.h"

#include "dlo/Solid.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Shape.h"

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

// The face table of a solid of the mechanism carries the forces on each face: normal, shear, the
// water's push and the horizontal and vertical terms. With the water 1 m above the block, the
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
        const int startY = faces.column("Start Point y"), endY = faces.column("End Point y");
        const int length = faces.column("Length"), normal = faces.column("Normal Force (N)");
        const int water = faces.column("Water Force (U)"), horizontal = faces.column("Horizontal Force");
        const int vertical = faces.column("Vertical Force");
        for (int c :
             {startY, endY, length, normal, faces.column("Shear Force (S)"), water, horizontal, vertical})
            ASSERT_GE(c, 0) << faces.header.join('|').toStdString();
        ASSERT_FALSE(faces.rows.empty());

        // The water on each segment: the mean depth below the water line times its length.
        double sumH = 0.0, sumV = 0.0, size = 0.0, waterOnInterface = 0.0;
        for (const std::vector<double>& row : faces.rows) {
            ASSERT_EQ(row.size(), static_cast<std::size_t>(faces.header.size()));
            const double depth = level - 0.5 * (row[startY] + row[endY]);
            EXPECT_NEAR(row[water], gammaW * depth * row[length], 1e-3) << "face at y " << row[startY];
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

} // namespace
