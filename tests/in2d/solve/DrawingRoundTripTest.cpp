// A project with a water table, drawn with its mechanism or as its model alone and imported again:
// the drawing gives back the model's solids and the water table, and no solid is made of its
// slip-lines or of the region under the water line.

#include "PlaneModel.h"

#include "common/TestSupport.h"
#include "geometry/IntersectLine.h"
#include "in2d/DxfConverter.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "lo/Registration.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using planemodel::Corners;
using planemodel::rounded;
using planemodel::solidOutlines;

Corners waterPoints(const in2d::Project& project) {
    Corners points;
    if (const in2d::WaterPressureTable* table = project.waterTable())
        for (const kfx::Point* p : table->userPoints())
            points.emplace_back(rounded(p->x()), rounded(p->y()));
    return points;
}

/// A strip footing on a weak layer over stronger soil, the water line bending down through both
/// and beyond the model at either side.
void buildFootingWithWater(in2d::Project& project) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* weak = builder.mohrCoulomb("Weak", 1.0, 0.0, 18.0);
    in2d::PhysicalDefinition* strong = builder.mohrCoulomb("Strong", 5.0, 0.0, 18.0);
    ASSERT_TRUE(builder.solid({{0, -0.4}, {4, -0.4}, {4, 0}, {1, 0}, {0, 0}}, weak));
    ASSERT_TRUE(builder.solid({{0, -3}, {4, -3}, {4, -0.4}, {0, -0.4}}, strong));
    ASSERT_TRUE(builder.support(0, -0.4, 0, 0, eng::Zone::SymmetrySupport));
    ASSERT_TRUE(builder.support(0, -3, 0, -0.4, eng::Zone::SymmetrySupport));
    ASSERT_TRUE(builder.support(0, -3, 4, -3, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -3, 4, -0.4, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -0.4, 4, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.pressure(0, 0, 1, 0, 1.0, true));
    auto* table = new in2d::WaterPressureTable();
    table->setCoordinates({{-1, -0.2}, {2, -1.5}, {5, -1.5}});
    project.setWaterTable(table);
    project.setWaterTableActive(true);
}

/// What ezdxf reads in a drawing, one record a line: the audit's errors, the declared layers, and
/// each entity with its layer, its type and, for a polyline, whether it is closed and its points.
const char* const drawingRecordsScript = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.audit().errors:
    print("ERROR|" + str(e.message))
for layer in doc.layers:
    print("DECLARED|" + layer.dxf.name)
for e in doc.modelspace():
    text = "ENTITY|%s|%s" % (e.dxf.layer, e.dxftype())
    if e.dxftype() == "LWPOLYLINE":
        text += "|%d|" % int(e.closed) + " ".join("%.9f,%.9f" % (x, y) for x, y in e.get_points("xy"))
    print(text)
)";

/// The records of drawingRecordsScript for the drawing; empty with the failure when python3 or ezdxf did not
/// run.
QStringList drawingRecords(const QString& file, QString& failure) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(drawingRecordsScript), file});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        failure = python.errorString() + QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

/// How a model is drawn for the round trip: its solids, supports and load on the builder's two
/// soils, and its water line.
struct RoundTripModel {
    const char* name;
    std::function<bool(planemodel::Builder&, in2d::PhysicalDefinition* weak, in2d::PhysicalDefinition* strong)>
        draw;
    std::vector<std::pair<double, double>> water;
};

// A solved project drawn with its mechanism and water table, imported into a new project with the
// options the import proposes, gives back its solids and water table. Imported as it was drawn,
// the slip-lines closed into dozens of solids and the water line cut the soil (or the drawing was
// refused as a network of loose lines); where the water line ran along the soils' interface and
// the ground, the import then took those edges for the solve's cut and left no solid at all.
TEST(DrawingRoundTrip, ASolvedMechanismWithWaterComesBackAsItsSolidsAndWaterTable) {
    const RoundTripModel models[] = {
        {"a footing on a weak layer, the water line bending down through both soils",
         [](planemodel::Builder& b, in2d::PhysicalDefinition* weak, in2d::PhysicalDefinition* strong) {
             return b.solid({{0, -0.4}, {4, -0.4}, {4, 0}, {1, 0}, {0, 0}}, weak) &&
                    b.solid({{0, -3}, {4, -3}, {4, -0.4}, {0, -0.4}}, strong) &&
                    b.support(0, -0.4, 0, 0, eng::Zone::SymmetrySupport) &&
                    b.support(0, -3, 0, -0.4, eng::Zone::SymmetrySupport) &&
                    b.support(0, -3, 4, -3, eng::Zone::FixedSupport) &&
                    b.support(4, -3, 4, -0.4, eng::Zone::FixedSupport) &&
                    b.support(4, -0.4, 4, 0, eng::Zone::FixedSupport) && b.pressure(0, 0, 1, 0, 1.0, true);
         },
         {{-1, -0.2}, {2, -1.5}, {5, -1.5}}},
        {"a cut, the water line along the soils' interface, through the slope and along the toe",
         [](planemodel::Builder& b, in2d::PhysicalDefinition* weak, in2d::PhysicalDefinition* strong) {
             return b.solid({{0, 10}, {11, 10}, {8, 12}, {0, 12}}, weak) &&
                    b.solid({{0, 0}, {20, 0}, {20, 6}, {17, 6}, {11, 10}, {0, 10}}, strong) &&
                    b.support(0, 0, 20, 0, eng::Zone::FixedSupport) &&
                    b.support(0, 0, 0, 10, eng::Zone::FixedSupport) &&
                    b.support(0, 10, 0, 12, eng::Zone::FixedSupport) &&
                    b.support(20, 0, 20, 6, eng::Zone::FixedSupport) && b.pressure(0, 12, 8, 12, 20.0, true);
         },
         {{0, 10}, {10, 10}, {17, 6}, {20, 6}}},
    };
    lo::registerLayoutClasses();
    for (const RoundTripModel& m : models) {
        SCOPED_TRACE(m.name);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        planemodel::firstScenario(project);
        planemodel::Builder builder(project);
        ASSERT_TRUE(m.draw(builder, builder.mohrCoulomb("Weak", 50.0, 0.0, 18.0),
                           builder.mohrCoulomb("Strong", 100.0, 0.0, 18.0)));
        auto* table = new in2d::WaterPressureTable();
        table->setCoordinates(m.water);
        project.setWaterTable(table);
        project.setWaterTableActive(true);
        const std::vector<Corners> model = solidOutlines(project);
        const Corners water = waterPoints(project);
        ASSERT_EQ(water.size(), m.water.size());

        const planemodel::SolveResult solved = planemodel::solve(project, QStringLiteral("Coarse"));
        ASSERT_TRUE(solved.answered) << session.messenger.transcript();
        QTemporaryDir folder;
        const QString drawing = folder.filePath(QStringLiteral("mechanism.dxf"));
        project.exportPlot(0, drawing, true);
        ASSERT_TRUE(QFile::exists(drawing));
        if (const char* keep = std::getenv("VIREO_EXPORT_DIR"); keep && &m == &models[0])
            QFile::copy(drawing, QString::fromLocal8Bit(keep) + QStringLiteral("/solved-with-water.dxf"));

        // Into a new project, with the options the import proposes.
        auto* fresh = new in2d::Project();
        session.app->setProject(fresh);
        session.messenger.lines.clear();
        session.messenger.boxes.clear();
        ASSERT_TRUE(fresh->importDxf(drawing))
            << session.messenger.transcript() << session.messenger.boxes.join("\n").toStdString();
        EXPECT_TRUE(session.messenger.boxes.isEmpty()) << session.messenger.boxes.join("\n").toStdString();
        EXPECT_EQ(solidOutlines(*fresh), model) << "the slip-lines and the water line make no solid";
        EXPECT_EQ(waterPoints(*fresh), water);
        ASSERT_NE(fresh->waterTable(), nullptr);
        EXPECT_TRUE(fresh->waterTable()->isDefined());
        const QString log = session.messenger.lines.join("\n");
        EXPECT_TRUE(log.contains("The layer \"Slip-lines\" of the drawing was left out: it holds the mechanism"))
            << log.toStdString();
        // The outlines of the moving blocks are drawn as well: imported, each block became a solid
        // over the soil it moved in.
        EXPECT_TRUE(
            log.contains("The layer \"Moving blocks\" of the drawing was left out: it holds the mechanism"))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("The layer \"Water table\" was imported as the water table through %1 points.")
                                     .arg(m.water.size())))
            << log.toStdString();
    }
}

// The same model drawn without a solution, as File > Export writes it before a solve. All went on
// one undeclared layer "mainlayer", the water table as the closed region under its line, its
// corners and its lines: imported again, the region became a solid and the water table was lost.
// The model now goes on its declared layer "Model" and the water table is its line on "Water
// table", which ezdxf reads without complaint and an import takes back as the water table.
TEST(DrawingRoundTrip, RegressionTheModelDrawnBeforeASolveComesBackAsItsSolidsAndWaterTable) {
    lo::registerLayoutClasses();
    planemodel::Session session;
    in2d::Project& project = *session.project;
    ASSERT_NO_FATAL_FAILURE(buildFootingWithWater(project));
    const std::vector<Corners> model = solidOutlines(project);
    const Corners water = waterPoints(project);

    QTemporaryDir folder;
    const QString drawing = folder.filePath(QStringLiteral("model.dxf"));
    project.exportDxf(drawing);
    ASSERT_TRUE(session.messenger.boxes.isEmpty()) << session.messenger.boxes.join("\n").toStdString();
    ASSERT_TRUE(QFile::exists(drawing));

    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        QString failure;
        const QStringList read = drawingRecords(drawing, failure);
        ASSERT_FALSE(read.isEmpty()) << failure.toStdString();
        EXPECT_TRUE(read.filter(QRegularExpression("^ERROR")).isEmpty()) << read.join("\n").toStdString();
        // The audit itself declares "Defpoints" when the file has none.
        const QStringList declared = read.filter(QRegularExpression("^DECLARED"));
        for (const char* layer : {"0", "Model", "Water table"})
            EXPECT_TRUE(declared.contains(QStringLiteral("DECLARED|") + QLatin1String(layer)))
                << layer << " in " << declared.join(", ").toStdString();
        QStringList layers;
        for (const QString& entity : read.filter(QRegularExpression("^ENTITY")))
            layers << entity.section('|', 1, 1);
        layers.removeDuplicates();
        layers.sort();
        EXPECT_EQ(layers, (QStringList{"Model", "Water table"}));
        EXPECT_EQ(
            read.filter(QRegularExpression("^ENTITY\\|Water table")),
            QStringList{"ENTITY|Water table|LWPOLYLINE|0|-1.000000000,-0.200000000 2.000000000,-1.500000000 "
                        "5.000000000,-1.500000000"})
            << "the water line alone, open";
        EXPECT_EQ(read.filter(QRegularExpression("^ENTITY\\|Model\\|LWPOLYLINE\\|1")).size(), 2)
            << "the two solids, and no region of water";
    }

    auto* fresh = new in2d::Project();
    session.app->setProject(fresh);
    session.messenger.lines.clear();
    ASSERT_TRUE(fresh->importDxf(drawing))
        << session.messenger.transcript() << session.messenger.boxes.join("\n").toStdString();
    EXPECT_TRUE(session.messenger.boxes.isEmpty()) << session.messenger.boxes.join("\n").toStdString();
    EXPECT_EQ(solidOutlines(*fresh), model);
    EXPECT_EQ(waterPoints(*fresh), water);
    ASSERT_NE(fresh->waterTable(), nullptr);
    EXPECT_TRUE(fresh->waterTable()->isDefined());
    const QString log = session.messenger.lines.join("\n");
    EXPECT_TRUE(log.contains("The layer \"Water table\" was imported as the water table through 3 points."))
        << log.toStdString();
}

// The water line of a layer's segments, in whatever order and sense they were drawn; segments
// that are no single line running left to right give none.
TEST(DrawingRoundTrip, AWaterLayerGivesOneLineFromLeftToRightOrNone) {
    using Segments = std::vector<std::array<double, 4>>;
    const struct {
        const char* name;
        Segments segments;
        Corners line;
    } cases[] = {
        {"in order", {{0, 0, 2, -1}, {2, -1, 5, -1}}, {{0, 0}, {2, -1}, {5, -1}}},
        {"backwards and shuffled", {{5, -1, 2, -1}, {2, -1, 0, 0}}, {{0, 0}, {2, -1}, {5, -1}}},
        {"a vertical step keeps its order",
         {{0, 0, 2, 0}, {2, -1, 2, 0}, {2, -1, 4, -1}},
         {{0, 0}, {2, 0}, {2, -1}, {4, -1}}},
        {"a segment drawn twice", {{0, 0, 2, 0}, {2, 0, 0, 0}}, {{0, 0}, {2, 0}}},
        {"folding back over itself", {{0, 0, 3, 0}, {3, 0, 1, -1}}, {}},
        {"two pieces", {{0, 0, 1, 0}, {2, 0, 3, 0}}, {}},
        {"a branch", {{0, 0, 1, 0}, {1, 0, 2, 0}, {1, 0, 1, -1}}, {}},
        {"a closed outline", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<geometry::IntersectLine>> owned;
        std::vector<geometry::IntersectShape*> shapes;
        for (const auto& s : c.segments) {
            owned.push_back(std::make_unique<geometry::IntersectLine>(geometry::Point(s[0], s[1], 0),
                                                                      geometry::Point(s[2], s[3], 0)));
            shapes.push_back(owned.back().get());
        }
        Corners line;
        for (const geometry::Point& p : in2d::DxfConverter::waterLine(shapes))
            line.emplace_back(rounded(p.x()), rounded(p.y()));
        EXPECT_EQ(line, c.line);
    }
}

} // namespace
