// Drawings imported into a layout-optimisation project: the reader, the options step and the
// conversion of closed loops into solids and of the other lines into construction lines, with
// the keywords of layer names; broken drawings and unusable line networks change nothing. Every
// case runs with the loops found by the line network and by the polygon assembly
// ("useNewDXFMethod"): both give the same model.
#include "LayoutFixture.h"

#include "common/MessengerScope.h"
#include "dxf/ImportedShapes.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "lo/DxfConverter.h"
#include "lo/GeometryManager.h"
#include "lo/LayoutDialogs.h"
#include "lo/Zone.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using lotest::LayoutTest;

QByteArray pairs(std::initializer_list<std::pair<int, QByteArray>> list) {
    QByteArray text;
    for (const auto& [code, value] : list)
        text += QByteArray::number(code) + '\n' + value + '\n';
    return text;
}

QByteArray line(double x1, double y1, double x2, double y2, const QByteArray& layer = "0") {
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    return pairs(
        {{0, "LINE"}, {8, layer}, {10, n(x1)}, {20, n(y1)}, {30, "0"}, {11, n(x2)}, {21, n(y2)}, {31, "0"}});
}

/// The four sides of a rectangle.
QByteArray rectangle(double x0, double y0, double x1, double y1, const QByteArray& layer = "0") {
    return line(x0, y0, x1, y0, layer) + line(x1, y0, x1, y1, layer) + line(x1, y1, x0, y1, layer) +
           line(x0, y1, x0, y0, layer);
}

QByteArray drawing(const QByteArray& entities) {
    return pairs({{0, "SECTION"},
                  {2, "HEADER"},
                  {9, "$INSUNITS"},
                  {70, "6"},
                  {0, "ENDSEC"},
                  {0, "SECTION"},
                  {2, "ENTITIES"}}) +
           entities + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

/// The parameter: whether the polygon assembly finds the loops.
class DxfImportTest : public LayoutTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        kfx::Settings::qSettings().setValue(kfx::Settings::key("useNewDXFMethod"), GetParam() ? 1 : 0);
        ASSERT_EQ(lo::DxfConverter::newMethodRequested(), GetParam());
        ASSERT_NE(project->geometryManager(), nullptr);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        // The conversion writes no file of its own into the working folder.
        EXPECT_FALSE(QFile::exists("polygon_input_lines.txt"));
        LayoutTest::TearDown();
    }
    /// Writes the drawing and imports it; declined tells whether the conversion declined.
    bool import(const QByteArray& bytes, bool* declined = nullptr, bool* islands = nullptr) {
        const QString name = folder.filePath(QStringLiteral("drawing%1.dxf").arg(++files));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        return project->importDxf(name, declined, islands);
    }
    std::vector<lo::Zone*> zones(int dimension) const {
        std::vector<lo::Zone*> found;
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part))
                if ((dimension == 0 && zone->is0D()) || (dimension == 1 && zone->is1D()) ||
                    (dimension == 2 && zone->is2D()))
                    found.push_back(zone);
        return found;
    }
    std::vector<kfx::ConstructionLine*> constructionLines() const {
        std::vector<kfx::ConstructionLine*> found;
        if (kfx::Part* part = project->constructionLinesPartIfAny())
            for (auto* container : {part->linesContainer(), part->shapesContainer()})
                for (kfx::Shape* shape : container->elements())
                    if (auto* l = dynamic_cast<kfx::ConstructionLine*>(shape))
                        found.push_back(l);
        return found;
    }
    /// The corners of the solid zone's outline.
    static std::vector<geometry::Point> corners(lo::Zone* zone) {
        std::vector<geometry::Point> out;
        if (auto* facet = dynamic_cast<kfx::Facet*>(zone->firstShape()))
            for (kfx::Point* p : facet->points())
                out.push_back(*p);
        return out;
    }
    void freshProject() {
        project = new lo::Project(4);
        app->setProject(project);
    }
    bool unchanged() const {
        return zones(0).empty() && zones(1).empty() && zones(2).empty() && constructionLines().empty();
    }

    QTemporaryDir folder;
    int files = 0;
};

TEST_P(DxfImportTest, ARectangleBecomesASolidAndAFreeLineAConstructionLine) {
    ASSERT_TRUE(import(drawing(rectangle(0, 0, 10, 5) + line(20, 0, 30, 8))));
    ASSERT_EQ(zones(2).size(), 1u);
    EXPECT_EQ(zones(1).size(), 4u);
    EXPECT_EQ(zones(0).size(), 4u);
    const std::vector<geometry::Point> outline = corners(zones(2)[0]);
    ASSERT_EQ(outline.size(), 4u);
    for (const geometry::Point& corner : {geometry::Point(0, 0, 0), geometry::Point(10, 0, 0),
                                          geometry::Point(10, 5, 0), geometry::Point(0, 5, 0)})
        EXPECT_NE(std::find(outline.begin(), outline.end(), corner), outline.end());
    ASSERT_EQ(constructionLines().size(), 1u);
    EXPECT_TRUE(recorder.lines.join("").contains("Identified 5 DXF Line(s) available for import"));
    EXPECT_TRUE(recorder.lines.join("").contains("no options dialog in this run"));

    // A 3D face is its outline, a solid like any other; a triangle's repeated corner gives no side.
    freshProject();
    const QByteArray face = pairs({{0, "3DFACE"},
                                   {8, "rock"},
                                   {10, "0"},
                                   {20, "0"},
                                   {11, "6"},
                                   {21, "0"},
                                   {12, "3"},
                                   {22, "4"},
                                   {13, "3"},
                                   {23, "4"}});
    ASSERT_TRUE(import(drawing(face + pairs({{0, "TEXT"}, {1, "Granite"}}))));
    ASSERT_EQ(zones(2).size(), 1u);
    EXPECT_EQ(corners(zones(2)[0]).size(), 3u);
    EXPECT_TRUE(constructionLines().empty());
    // Each count of the reader's report is a line of the log of its own.
    EXPECT_TRUE(recorder.lines.contains("Identified 1 DXF 3D face(s) available for import"))
        << recorder.lines.join("|").toStdString();
    EXPECT_TRUE(recorder.lines.contains("Identified 1 DXF Text string(s) available for import"));
}

// An open path of lines closes no outline: it became construction lines, and the window said
// nothing of it. The user is told that no solid was made and why; a drawing that made solids says
// what it made in the log, its own construction lines (XLINE) counted too: they were made but left
// out of the count.
TEST_P(DxfImportTest, RegressionAnOpenPathSaysThatItMadeNoSolid) {
    recorder.boxes.clear();
    ASSERT_TRUE(import(drawing(line(0, 0, 10, 0) + line(10, 0, 10, 5) + line(10, 5, 0, 5))));
    EXPECT_TRUE(zones(2).empty());
    EXPECT_EQ(constructionLines().size(), 3u);
    ASSERT_EQ(recorder.boxes.size(), 1) << recorder.boxes.join("\n").toStdString();
    EXPECT_TRUE(recorder.boxes[0].contains("holds no closed outline, so no solid was made"));
    EXPECT_TRUE(recorder.boxes[0].contains("its 3 line(s) were imported as construction lines"));

    const QByteArray xline = pairs({{0, "XLINE"}, {10, "0"}, {20, "8"}, {11, "1"}, {21, "0"}});
    // An XLINE of no direction makes no line and is not counted.
    const QByteArray pointLike = pairs({{0, "XLINE"}, {10, "3"}, {20, "3"}, {11, "0"}, {21, "0"}});
    for (const auto& [extra, count] :
         {std::pair{QByteArray(), 0}, {xline, 1}, {xline + xline + pointLike, 2}}) {
        SCOPED_TRACE(count);
        freshProject();
        recorder.boxes.clear();
        recorder.lines.clear();
        ASSERT_TRUE(import(drawing(rectangle(0, 0, 10, 5) + line(20, 0, 30, 8) + extra)));
        EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join("\n").toStdString();
        EXPECT_EQ(constructionLines().size(), 1u + count);
        const QString said =
            QStringLiteral("The drawing was imported: 1 closed outline(s) as solids, 1 other "
                           "line(s) and %1 construction line(s) of the drawing as "
                           "construction lines.")
                .arg(count);
        EXPECT_TRUE(recorder.lines.contains(said)) << recorder.lines.join("|").toStdString();
    }
}

TEST_P(DxfImportTest, LayerKeywordsSetSupportsResolutionsAndFlags) {
    // The rectangle's layer fixes the solid horizontally and sets its x resolution; a point inside
    // it sets the y resolution; a point outside every zone changes nothing.
    const QByteArray point = pairs({{0, "POINT"}, {8, "marks__RESOLUTION_Y_0.3"}, {10, "2"}, {20, "2"}});
    const QByteArray outside = pairs({{0, "POINT"}, {8, "marks__RESOLUTION_Y_7"}, {10, "50"}, {20, "50"}});
    ASSERT_TRUE(
        import(drawing(rectangle(0, 0, 10, 5, "soil__SUPPORT_X__RESOLUTION_X_0.25") + point + outside)));
    ASSERT_EQ(zones(2).size(), 1u);
    lo::Zone* solid = zones(2)[0];
    ASSERT_NE(solid->support(), nullptr);
    EXPECT_TRUE(solid->support()->isXFixed());
    ASSERT_NE(solid->region(), nullptr);
    EXPECT_DOUBLE_EQ(solid->region()->resX(), 0.25);
    EXPECT_DOUBLE_EQ(solid->region()->resY(), 0.3);

    // DISABLE_2D: an outline of point and boundary zones without a solid, and no keywords.
    freshProject();
    ASSERT_TRUE(import(drawing(rectangle(0, 0, 4, 4, "wall__DISABLE_2D__SUPPORT_X"))));
    EXPECT_EQ(zones(2).size(), 0u);
    EXPECT_EQ(zones(1).size(), 4u);
    EXPECT_EQ(zones(0).size(), 4u);

    // NO_INTERSECT: a line across the rectangle is not split and stays a construction line.
    freshProject();
    ASSERT_TRUE(import(drawing(rectangle(0, 0, 4, 4) + line(-1, 2, 5, 2, "cut__NO_INTERSECT"))));
    EXPECT_EQ(zones(2).size(), 1u);
    EXPECT_EQ(constructionLines().size(), 1u);
}

TEST_P(DxfImportTest, RepeatedAndOverlappingLinesAreKeptOnce) {
    // Every side twice (once reversed) and a short piece over the base.
    ASSERT_TRUE(
        import(drawing(rectangle(0, 0, 6, 3) + line(6, 0, 0, 0) + line(0, 3, 6, 3) + line(1, 0, 2, 0))));
    EXPECT_EQ(zones(2).size(), 1u);
    EXPECT_EQ(zones(1).size(), 4u);
    EXPECT_TRUE(constructionLines().empty());
}

/// The window's DXF options dialog: keeps the layers offered and the box, then imports the loops
/// as construction lines and leaves out the layer "notes", or is cancelled.
class OptionsWindow : public engtest::Recorder, public lo::LayoutDialogs {
public:
    void editZoneEntries(lo::Zone&, const lo::Zone::MaterialDialogRequest&) override {}
    bool chooseDxfImportOptions(const dxf::ImportedShapes&, const kfx::BoundingBox& box,
                                const QStringList& layers, lo::DxfImportOptions& options) override {
        offered = layers;
        widest = box.maxX();
        options.loopsAsSolids = false;
        options.selectedLayers.removeAll("notes");
        return !cancel;
    }
    QStringList offered;
    double widest = 0.0;
    bool cancel = false;
};

TEST_P(DxfImportTest, TheOptionsDialogChoosesConstructionLinesAndLayers) {
    // Only in an interactive run with a window.
    OptionsWindow window;
    const vireo::test::MessengerScope shown(window);
    ASSERT_TRUE(import(drawing(rectangle(0, 0, 4, 4, "soil") + line(50, 0, 100, 0, "notes"))));
    EXPECT_EQ(window.offered, (QStringList{"soil", "notes"}));
    EXPECT_DOUBLE_EQ(window.widest, 100.0);
    EXPECT_TRUE(zones(2).empty());
    EXPECT_EQ(constructionLines().size(), 4u);

    // Cancelled: declined, so that nothing of the drawing stays, not even its construction lines
    // (made as it was read), and File > Open keeps the project open before.
    freshProject();
    window.cancel = true;
    bool declined = false;
    const QByteArray xline = pairs({{0, "XLINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    EXPECT_FALSE(import(drawing(xline + rectangle(0, 0, 4, 4)), &declined));
    EXPECT_TRUE(declined);
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(project->constructionLinesPartIfAny(), nullptr);
}

TEST_P(DxfImportTest, TheProposedOptionsMoveADrawingFarFromTheOrigin) {
    struct Case {
        double x0, y0, x1, y1;
        const char* issue;
    };
    for (const Case& c :
         {Case{0, 0, 10, 10, ""}, Case{0, 0, 2000, 10, "dimensions"}, Case{5000, 0, 5010, 10, "origin"},
          Case{0, 0, 10, 0.5, "dimensions"}, Case{5000, 0, 7010, 10, "dimensions and origin"}}) {
        kfx::BoundingBox box;
        box.addPoint(geometry::Point(c.x0, c.y0, 0));
        box.addPoint(geometry::Point(c.x1, c.y1, 0));
        EXPECT_EQ(lo::DxfImportOptions::geometryIssue(box), c.issue) << c.x1;
        const lo::DxfImportOptions options = lo::DxfImportOptions::proposed(box, {"0"});
        EXPECT_EQ(options.editGeometry, std::string(c.issue) != "");
        EXPECT_DOUBLE_EQ(options.translateX, options.editGeometry ? -c.x0 : 0.0);
    }
    ASSERT_TRUE(import(drawing(rectangle(5000, 100, 5010, 110))));
    ASSERT_EQ(zones(2).size(), 1u);
    const std::vector<geometry::Point> outline = corners(zones(2)[0]);
    EXPECT_NE(std::find(outline.begin(), outline.end(), geometry::Point(0, 0, 0)), outline.end());
    EXPECT_NE(std::find(outline.begin(), outline.end(), geometry::Point(10, 10, 0)), outline.end());
}

/// Line networks that cannot be modelled are declined (the window then warns about isolated
/// islands when those were the reason); neighbours that only share a corner are fine.
TEST_P(DxfImportTest, NetworksWithLooseOrSingleLinksOrIslandsAreDeclinedWithoutChange) {
    struct Case {
        const char* name;
        QByteArray entities;
        bool declined;
        bool islands;
        std::size_t solids;
    };
    const QByteArray island = rectangle(0, 0, 10, 10) + rectangle(3, 3, 6, 6);
    for (const Case& c : {
             Case{"loose line from a corner", rectangle(0, 0, 4, 4) + line(4, 4, 8, 9), true, false, 0},
             Case{"rectangles joined by a line",
                  rectangle(0, 0, 4, 4) + rectangle(10, 0, 14, 4) + line(4, 4, 10, 4), true, false, 0},
             Case{"rectangles sharing a corner", rectangle(0, 0, 4, 4) + rectangle(4, 4, 8, 8), false, false,
                  2},
             Case{"rectangle split in two", rectangle(0, 0, 4, 4) + line(2, 0, 2, 4), false, false, 2},
             Case{"square inside a rectangle, joined to nothing", island, true, true, 0},
             Case{"the same square joined to the rectangle by two lines",
                  island + line(0, 6, 3, 6) + line(6, 6, 10, 6), false, false, 3},
             Case{"rectangles side by side", rectangle(0, 0, 4, 4) + rectangle(6, 0, 10, 4), false, false, 2},
         }) {
        SCOPED_TRACE(c.name);
        freshProject();
        bool declined = false;
        bool islands = false;
        EXPECT_EQ(import(drawing(c.entities), &declined, &islands), !c.declined);
        EXPECT_EQ(declined, c.declined);
        EXPECT_EQ(islands, c.islands);
        EXPECT_EQ(zones(2).size(), c.solids);
        if (c.declined) {
            EXPECT_TRUE(unchanged());
        }
    }
}

TEST_P(DxfImportTest, RegressionAnOutlineTouchingTheOuterOneAtOnePointKeepsBothSolids) {
    // A triangle inside a square touches it at one point: the solid between them was lost on
    // import (at a side by the line network; at the lower left corner, where the polygon
    // assembly starts its walks, by the polygon method).
    const QByteArray square = rectangle(0, 0, 4, 4);
    for (const auto& [name, triangle, area] :
         {std::tuple{"side", line(2, 0, 2.5, 1) + line(2.5, 1, 1.5, 1) + line(1.5, 1, 2, 0), 0.5},
          std::tuple{"corner", line(0, 0, 1, 0.5) + line(1, 0.5, 0.5, 1) + line(0.5, 1, 0, 0), 0.375}}) {
        SCOPED_TRACE(name);
        freshProject();
        ASSERT_TRUE(import(drawing(square + triangle))) << recorder.boxes.join("\n").toStdString();
        ASSERT_EQ(zones(2).size(), 2u);
        std::vector<double> areas;
        for (lo::Zone* zone : zones(2))
            if (auto* facet = dynamic_cast<kfx::Facet*>(zone->firstShape()))
                areas.push_back(std::fabs(facet->signedArea()));
        std::sort(areas.begin(), areas.end());
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], area, 1e-9) << "the triangle";
        EXPECT_NEAR(areas[1], 16.0 - area, 1e-9) << "the square around it";
    }
}

TEST_P(DxfImportTest, AMalformedFileIsRefusedWithItsMessageAndAddsNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const QByteArray xline = pairs({{0, "XLINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    for (const Case& c : {
             Case{"no drawing", "hello\n", "Failed to import DXF. Invalid file."},
             Case{"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22),
                  "Cannot read binary DXF file; please convert to ASCII DXF and try again."},
             // Broken after a construction line and a rectangle were read: nothing of them stays.
             Case{"broken unit declaration",
                  drawing(xline + rectangle(0, 0, 4, 4) + pairs({{0, "LEADER"}, {9, "$INSUNITS"}, {9, "4"}})),
                  "was unable to open the DXF file."},
             Case{"coordinate not a number",
                  drawing(xline + rectangle(0, 0, 4, 4) + line(0, 0, 1e300, 0) +
                          pairs({{0, "POINT"}, {10, "nan"}})),
                  "was unable to open the DXF file."},
             // The line of the value is named: header (10 lines), entities (4), the XLINE (10),
             // the rectangle (64), then the POINT's name and code.
             Case{"decimal comma",
                  drawing(xline + rectangle(0, 0, 4, 4) + pairs({{0, "POINT"}, {10, "1,5"}})),
                  "Line 92 of the DXF file holds \"1,5\" where a number is expected; nothing was imported."},
         }) {
        SCOPED_TRACE(c.name);
        recorder.boxes.clear();
        EXPECT_FALSE(import(c.bytes));
        EXPECT_TRUE(recorder.boxes.join("\n").contains(c.message)) << recorder.boxes.join("\n").toStdString();
        EXPECT_TRUE(unchanged());
    }
    // An XLINE of a sound file is a construction line.
    ASSERT_TRUE(import(drawing(xline)));
    EXPECT_EQ(constructionLines().size(), 1u);
}

/// A converter that fails once it has made solids and construction lines.
class FailingConverter : public lo::DxfConverter {
public:
    void applyPointTokens(eng::ZoneBuilder&, lo::Project&) override {
        throw kfx::Exception("zone builder failed");
    }
};

/// A project whose imports convert through the failing converter while asked to.
class FailingConversions : public lo::Project {
public:
    using lo::Project::Project;
    std::unique_ptr<lo::DxfConverter> newDxfConverter() const override {
        if (failing)
            return std::make_unique<FailingConverter>();
        return lo::Project::newDxfConverter();
    }
    bool failing = true;
};

TEST_P(DxfImportTest, AConversionThatFailsHalfWayLeavesTheProjectAsItWas) {
    auto* failing = new FailingConversions(4);
    project = failing;
    app->setProject(project);
    ASSERT_FALSE(import(drawing(rectangle(0, 0, 4, 4) + line(10, 0, 12, 3))));
    EXPECT_TRUE(recorder.boxes.join("").contains("was unable to convert the objects of the DXF file"));
    EXPECT_TRUE(unchanged());

    // The same drawing converts in full once the failure is gone.
    failing->failing = false;
    ASSERT_TRUE(import(drawing(rectangle(0, 0, 4, 4) + line(10, 0, 12, 3))));
    EXPECT_EQ(zones(2).size(), 1u);
    EXPECT_EQ(constructionLines().size(), 1u);
}

TEST_P(DxfImportTest, AnExportedPlotImportsAsTheSameSolid) {
    std::vector<kfx::Point*> points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 10.0}, {0.0, 10.0}})
        points.push_back(project->geometryManager()->findOrCreatePoint(x, y, 0));
    project->geometryManager()->createPolygon(points);
    project->updateAdjacentBodies();
    const QString file = folder.filePath("plot.dxf");
    project->exportPlot(0, file, false);

    freshProject();
    ASSERT_TRUE(unchanged());
    ASSERT_TRUE(project->importDxf(file));
    ASSERT_EQ(zones(2).size(), 1u);
    const std::vector<geometry::Point> outline = corners(zones(2)[0]);
    ASSERT_EQ(outline.size(), 4u);
    for (const geometry::Point& corner : {geometry::Point(0, 0, 0), geometry::Point(20, 0, 0),
                                          geometry::Point(20, 10, 0), geometry::Point(0, 10, 0)})
        EXPECT_NE(std::find(outline.begin(), outline.end(), corner), outline.end());
    EXPECT_TRUE(constructionLines().empty());
}

/// The model written by the drawing export comes back as the same solids.
TEST_P(DxfImportTest, AnExportedModelImportsAsTheSameSolids) {
    std::vector<std::vector<kfx::Point*>> outlines(2);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 4.0}, {0.0, 4.0}})
        outlines[0].push_back(project->geometryManager()->findOrCreatePoint(x, y, 0));
    for (auto [x, y] : {std::pair{6.0, 0.0}, {9.0, 0.0}, {9.0, 2.5}, {6.0, 4.0}})
        outlines[1].push_back(project->geometryManager()->findOrCreatePoint(x, y, 0));
    for (const auto& outline : outlines)
        project->geometryManager()->createPolygon(outline);
    project->updateAdjacentBodies();
    ASSERT_EQ(zones(2).size(), 2u);
    const QString file = folder.filePath("model.dxf");
    project->exportDxf(file);
    ASSERT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join("\n").toStdString();

    freshProject();
    ASSERT_TRUE(project->importDxf(file));
    ASSERT_EQ(zones(2).size(), 2u);
    EXPECT_EQ(zones(1).size(), 7u);
    for (lo::Zone* solid : zones(2)) {
        const std::vector<geometry::Point> outline = corners(solid);
        ASSERT_EQ(outline.size(), 4u);
        const bool left =
            std::find(outline.begin(), outline.end(), geometry::Point(0, 0, 0)) != outline.end();
        for (const geometry::Point& corner :
             left ? std::vector<geometry::Point>{{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}}
                  : std::vector<geometry::Point>{{6, 0, 0}, {9, 0, 0}, {9, 2.5, 0}, {6, 4, 0}})
            EXPECT_NE(std::find(outline.begin(), outline.end(), corner), outline.end());
    }
    EXPECT_TRUE(constructionLines().empty());
}

/// Asked for, the polygon method writes its input segments to a temporary file and logs its name;
/// the conversion goes on as usual.
TEST_P(DxfImportTest, TheInputOfThePolygonMethodCanBeWrittenForInspection) {
    if (!GetParam())
        GTEST_SKIP() << "the polygon method's";
    kfx::Settings::qSettings().setValue(kfx::Settings::key("dumpDxfPolygonInput"), true);
    ASSERT_TRUE(import(drawing(rectangle(0, 0, 10, 5) + line(20, 0, 30, 8))));
    EXPECT_EQ(zones(2).size(), 1u);
    const QStringList written = recorder.lines.filter("the polygon input was written to ");
    ASSERT_EQ(written.size(), 1) << recorder.lines.join("\n").toStdString();
    const QString name = written[0].section("written to ", 1).chopped(1);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    file.close();
    QFile::remove(name);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "0,0\t10,0");
}

INSTANTIATE_TEST_SUITE_P(BothMethods, DxfImportTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Polygons" : "Network");
                         });

} // namespace
