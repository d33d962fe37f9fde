// A drawing written by a CAD program (tests/data/drawings, made with ezdxf) imported into a new
// plane project by both conversion methods, solved, and exported again: the model as a drawing,
// the mechanism as a drawing, PostScript and Asymptote. With VIREO_EXPORT_DIR set, the exports
// are kept there for the real readers of the realpath check (ezdxf and Ghostscript).

#include "PlaneModel.h"

#include "common/TestSupport.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Registration.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using planemodel::Corners;

/// The plane zone of the boundary between two points; null when there is none.
in2d::Zone* boundary(const in2d::Project& project, double x1, double y1, double x2, double y2) {
    const geometry::Point a(x1, y1, 0), b(x2, y2, 0);
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part); zone && zone->is1D())
            if (auto* line = dynamic_cast<kfx::StraightLine*>(zone->firstShape());
                line && line->firstPoint()) {
                const geometry::Point p = *line->firstPoint(), q = *line->lastPoint();
                if ((p == a && q == b) || (p == b && q == a))
                    return zone;
            }
    return nullptr;
}

QStringList linesOf(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

/// The layers of the entities of a given type in a plot drawing.
QStringList layersOf(const QStringList& lines, const QString& type) {
    QStringList layers;
    for (int i = 0; i + 3 < lines.size(); i += 2)
        if (lines[i].trimmed() == "0" && lines[i + 1] == type && lines[i + 2].trimmed() == "8")
            layers << lines[i + 3];
    return layers;
}

TEST(DrawingExchange, ACadDrawingIsImportedByBothMethodsSolvedAndExportedAgain) {
    lo::registerLayoutClasses();
    planemodel::Session session;
    const QString drawing = vireo::test::dataPath("drawings/footing-mm.dxf");

    // Each method into a new project, as a user importing the drawing would (an interactive run:
    // the polygon method runs only there).
    std::vector<std::vector<Corners>> byMethod;
    in2d::Project* project = nullptr;
    for (bool polygons : {true, false}) {
        SCOPED_TRACE(polygons ? "polygons" : "network");
        project = new in2d::Project();
        session.app->setProject(project);
        kfx::Settings::qSettings().setValue(kfx::Settings::key("useNewDXFMethod"), polygons ? 1 : 0);
        kfx::Application::setSilentMode(false);
        const bool imported = project->importDxf(drawing);
        kfx::Application::setSilentMode(true);
        ASSERT_TRUE(imported) << session.messenger.boxes.join("\n").toStdString();
        byMethod.push_back(planemodel::solidOutlines(*project));
    }
    kfx::Settings::qSettings().remove(kfx::Settings::key("useNewDXFMethod"));
    const std::vector<Corners> expected{{{0, -2}, {0, 0}, {1, -2}, {1, 0}},
                                        {{1, -2}, {1, 0}, {4, -2}, {4, 0}}};
    EXPECT_EQ(byMethod[0], expected) << "millimetres, the flags 129 polyline closed";
    EXPECT_EQ(byMethod[1], expected);
    EXPECT_TRUE(session.messenger.lines.join("\n").contains("Identified 1 DXF Text string(s)"))
        << session.messenger.transcript();
    // The construction line through (0, 1 m) along x.
    kfx::Part* guides = project->constructionLinesPartIfAny();
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->linesContainer()->count(), 1u);
    const auto* guide = dynamic_cast<kfx::ConstructionLine*>(guides->linesContainer()->elements().front());
    ASSERT_NE(guide, nullptr);
    EXPECT_NEAR(guide->firstPoint()->y(), 1.0, 1e-12);
    EXPECT_NEAR(guide->lastPoint()->y(), 1.0, 1e-12);

    // A strip footing of half width 1 on the two blocks; curved slip-lines allowed.
    planemodel::firstScenario(*project);
    planemodel::Builder builder(*project);
    in2d::PhysicalDefinition* soil = builder.mohrCoulomb("Soil", 1.0, 0.0, 0.0);
    for (kfx::Part* part : project->parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part); zone && zone->is2D())
            zone->addPhysicalDefinition(soil);
    struct Edge {
        double x1, y1, x2, y2;
        int support;
    };
    for (const Edge& e :
         {Edge{0, -2, 0, 0, eng::Zone::SymmetrySupport}, Edge{0, -2, 1, -2, eng::Zone::FixedSupport},
          Edge{1, -2, 4, -2, eng::Zone::FixedSupport}, Edge{4, -2, 4, 0, eng::Zone::FixedSupport}}) {
        in2d::Zone* zone = boundary(*project, e.x1, e.y1, e.x2, e.y2);
        ASSERT_NE(zone, nullptr) << e.x1 << " " << e.y1 << " " << e.x2 << " " << e.y2;
        zone->setSupportTypeCode(e.support);
    }
    in2d::Zone* footing = boundary(*project, 0, 0, 1, 0);
    ASSERT_NE(footing, nullptr);
    footing->setLoadComponent(true, planemodel::Builder::variableLoad, planemodel::Builder::normalComponent,
                              1.0);
    footing->setLoadingDirection(eng::Zone::Unfavourable);
    project->setRotationFlag(in2d::Project::RotationFull);
    const planemodel::SolveResult solved = planemodel::solveFirstPass(*project, QStringLiteral("Coarse"));
    ASSERT_TRUE(solved.answered) << solved.status << "\n" << session.messenger.transcript();
    EXPECT_GE(solved.factor, 2.0 + M_PI - 1e-4);
    EXPECT_LE(solved.factor, 1.25 * (2.0 + M_PI)) << "the first pass of a coarse layout";

    QTemporaryDir folder;
    const auto path = [&folder](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    session.messenger.boxes.clear();
    project->exportDxf(path("model.dxf"));
    project->exportPlot(0, path("mechanism.dxf"), true);
    project->exportPlot(2, path("mechanism.eps"), true);
    project->exportPlot(1, path("mechanism.asy"), true);
    ASSERT_TRUE(session.messenger.boxes.isEmpty()) << session.messenger.boxes.join("\n").toStdString();

    // The mechanism: curved slip-lines that move on the slip-line layer, the boundaries on the
    // model's, the nodes on their own.
    const QStringList plot = linesOf(path("mechanism.dxf"));
    EXPECT_TRUE(layersOf(plot, "ARC").contains("Slip-lines"));
    EXPECT_TRUE(layersOf(plot, "LINE").contains("Model"));
    QStringList nodeLayers = layersOf(plot, "CIRCLE");
    nodeLayers.removeDuplicates();
    EXPECT_EQ(nodeLayers, QStringList{"Nodes"});
    const QStringList eps = linesOf(path("mechanism.eps"));
    EXPECT_FALSE(eps.filter(QRegularExpression(" D(LV|AV)$")).isEmpty());
    const QStringList asy = linesOf(path("mechanism.asy")).filter(QRegularExpression("^maxDisp = "));
    ASSERT_EQ(asy.size(), 1);
    const double maxDisp = asy[0].section(' ', 2).chopped(1).toDouble();
    EXPECT_GT(maxDisp, 0.0);
    EXPECT_LT(maxDisp, 1e30);

    // The model drawing comes back as the same solids.
    if (const char* keep = std::getenv("VIREO_EXPORT_DIR"))
        for (const char* name : {"model.dxf", "mechanism.dxf", "mechanism.eps", "mechanism.asy"})
            QFile::copy(path(name), QDir(QString::fromLocal8Bit(keep)).filePath(QString::fromLatin1(name)));
    project = new in2d::Project();
    session.app->setProject(project);
    ASSERT_TRUE(project->importDxf(path("model.dxf"))) << session.messenger.boxes.join("\n").toStdString();
    EXPECT_EQ(planemodel::solidOutlines(*project), expected);
}

} // namespace
