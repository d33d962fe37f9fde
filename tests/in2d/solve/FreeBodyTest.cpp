// The free-body diagrams of a solved mechanism: every moving block is held in equilibrium by the
// forces on its faces, its weight and its seismic forces, as the dual values of the solve give them.

#include "PlaneModel.h"

#include "dlo/Solid.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Shape.h"

#include <gtest/gtest.h>

namespace {

bool isMovingBlock(const dlo::Solid& solid) {
    const kfx::Transformation& d = solid.displacement();
    return solid.signedArea() > 0.0 && (!d.isZero() || d.rotationZ() != 0.0);
}

double reportNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// The faces of a block on the soil's outline (under the loaded footing, on the fixed base and
// sides, on the symmetry line) carry what the load and the supports exert. They used to show no
// force, so the block under the footing and every heavy block failed its check and the report
// showed "unavailable" in place of its terms and sums. Checked on a weightless clay and on a heavy
// frictional soil.
TEST(FreeBody, EveryMovingBlockOfASolvedFootingBalances) {
    struct Case {
        const char* name;
        double phiDegrees, unitWeight;
    } cases[] = {{"weightless clay", 0.0, 0.0}, {"heavy sand", 30.0, 18.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        planemodel::Footing footing;
        footing.phiDegrees = c.phiDegrees;
        footing.unitWeight = c.unitWeight;
        footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
        planemodel::buildFooting(*session.project, footing);
        const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        ult::LoadCase* lc = session.project->loadCase(1);
        ASSERT_TRUE(lc && lc->solids());
        lc->status();
        int blocks = 0;
        double loadedFaces = 0.0;
        for (kfx::Shape* shape : lc->solids()->elements()) {
            const auto* solid = dynamic_cast<const dlo::Solid*>(shape);
            if (!solid || !isMovingBlock(*solid))
                continue;
            ++blocks;
            dlo::SolidReportData report;
            solid->getReportData(report);
            const QStringList all = report.horizontalTerms + report.verticalTerms +
                                    QStringList{report.selfWeight, report.horizontalSum, report.verticalSum};
            ASSERT_FALSE(all.contains(QStringLiteral("unavailable"))) << "block " << blocks;
            double sumH = 0.0, sumV = reportNumber(report.selfWeight), size = std::fabs(sumV);
            for (int i = 0; i < report.horizontalTerms.size(); ++i) {
                const double h = reportNumber(report.horizontalTerms[i]);
                const double v = reportNumber(report.verticalTerms[i]);
                sumH += h;
                sumV += v;
                size += std::fabs(h) + std::fabs(v);
                const dlo::FaceStress face = solid->faceStresses(i, (i + 1) % solid->numPoints(), false);
                if (face.start.y() == 0.0 && face.end.y() == 0.0)
                    loadedFaces += std::fabs(v);
            }
            // The terms are printed to six digits.
            EXPECT_NEAR(sumH, 0.0, 1e-5 * size) << "block " << blocks;
            EXPECT_NEAR(sumV, 0.0, 1e-5 * size) << "block " << blocks;
        }
        EXPECT_GT(blocks, 0);
        EXPECT_GT(loadedFaces, 0.0) << "a block carries the footing's load on its face at the surface";
    }
}

} // namespace

// Unlocking a solved project takes its solution away: the blocks of the mechanism went on being
// drawn and picked over the model being edited, and a file saved after the unlock kept them.
TEST(FreeBody, UnlockingASolvedProjectTakesItsBlocksAway) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, planemodel::Footing{});
    const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    ult::LoadCase* lc = session.project->loadCase(1);
    ASSERT_TRUE(lc && lc->solids());
    lc->status();
    ASSERT_FALSE(lc->solids()->elements().empty());
    session.project->setLocked(false);
    EXPECT_TRUE(!lc->solids() || lc->solids()->elements().empty());
    // Solved again, it answers as before.
    const planemodel::SolveResult again = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(again.answered) << session.messenger.transcript();
    EXPECT_DOUBLE_EQ(again.factor, r.factor);
}

namespace {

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

} // namespace

// The face table of a block carries the forces on each face: normal, shear, the water's push and
// the horizontal and vertical terms. A block 4 m by 1 m under water standing 1 m above it slides
// on its base: its faces hold up its weight, the water pushes on every face with the pressure
// summed along it, and the horizontal terms balance the push on its side.
TEST(FreeBody, ABlocksFaceTableCarriesTheForcesThatHoldItAndTheWaterOnEachFace) {
    constexpr double gammaW = 9.81, saturated = 20.0, level = 2.0;
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* block = builder.mohrCoulomb(QStringLiteral("Block"), 1000.0, 0.0, saturated,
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
    const planemodel::SolveResult r = planemodel::solve(project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();

    ult::LoadCase* lc = project.loadCase(1);
    ASSERT_TRUE(lc && lc->solids());
    lc->status();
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
