// Plot files of the layout-optimisation model: the drawing exchange, PostScript and Asymptote
// writers read back line by line, and the project's export that drives them.
#include "LayoutFixture.h"

#include "kfxcore/Exception.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Connection.h"
#include "lo/GeometryManager.h"
#include "lo/Node.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <QFileInfo>

#include <cmath>
#include <csignal>
#include <map>
#include <numbers>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using lotest::LayoutTest;

/// One group of a drawing exchange file: its code and value.
struct Group {
    int code = 0;
    QString value;
};

/// The entities of a drawing exchange file: each entity's type and its groups.
struct Entity {
    QString type;
    std::vector<Group> groups;
    QString at(int code) const {
        for (const Group& g : groups)
            if (g.code == code)
                return g.value;
        return QStringLiteral("<none>");
    }
    double number(int code) const { return at(code).toDouble(); }
};

QStringList fileLines(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

/// Reads the groups of the file in pairs; checks that the file holds a header declaring metres, a
/// layer table and the ENTITIES section, in that order, and ends with EOF; answers the entities
/// and fills the declared layers with their colours (negative for a layer that is off).
std::vector<Entity> readDxf(const QString& fileName, std::map<QString, int>* declared = nullptr) {
    const QStringList lines = fileLines(fileName);
    EXPECT_EQ(lines.size() % 2, 0) << "groups come in pairs";
    std::vector<Group> groups;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        bool ok = false;
        groups.push_back({lines[i].trimmed().toInt(&ok), lines[i + 1]});
        EXPECT_TRUE(ok) << "group code " << lines[i].toStdString();
    }
    QStringList sections;
    QString section;
    std::vector<Entity> entities, layers;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (g.code == 0 && g.value == "SECTION" && i + 1 < groups.size()) {
            section = groups[++i].value;
            sections << section;
        } else if (g.code == 0 && (g.value == "ENDSEC" || g.value == "EOF")) {
            section.clear();
        } else if (section == "HEADER" && g.code == 9 && g.value == "$INSUNITS") {
            EXPECT_EQ(i + 1 < groups.size() ? groups[i + 1].value : QString(), "6") << "metres";
        } else if (section == "TABLES" && g.code == 0 && g.value == "LAYER") {
            layers.push_back({g.value, {}});
        } else if (section == "TABLES" && g.code == 0) {
            layers.push_back({QStringLiteral("other"), {}});
        } else if (section == "TABLES" && !layers.empty()) {
            layers.back().groups.push_back(g);
        } else if (section == "ENTITIES" && g.code == 0) {
            entities.push_back({g.value, {}});
        } else if (section == "ENTITIES" && !entities.empty()) {
            entities.back().groups.push_back(g);
        }
    }
    EXPECT_EQ(sections, (QStringList{"HEADER", "TABLES", "ENTITIES"}));
    EXPECT_EQ(groups.back().value, "EOF");
    std::map<QString, int> names;
    for (const Entity& layer : layers)
        if (layer.type == "LAYER")
            names[layer.at(2)] = layer.at(62).toInt();
    EXPECT_TRUE(names.count("0")) << "every drawing has its layer 0";
    for (const Entity& e : entities)
        EXPECT_TRUE(names.count(e.at(8))) << e.at(8).toStdString() << " is used but not declared";
    if (declared)
        *declared = names;
    return entities;
}

/// A member with a fixed activity, as a solved mechanism would leave it.
class ActiveConnection : public lo::Connection {
public:
    ActiveConnection(lo::Node* a, lo::Node* b, bool active) : lo::Connection(a, b), active_(active) {}
    void addLPTerms() override {}
    bool isActive(bool, bool) const override { return active_; }

private:
    bool active_;
};

class PlotTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        manager = project->geometryManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        LayoutTest::TearDown();
        nodes.clear();
    }
    void solid(const std::vector<std::pair<double, double>>& corners) {
        std::vector<kfx::Point*> points;
        for (auto [x, y] : corners)
            points.push_back(manager->findOrCreatePoint(x, y, 0));
        manager->createPolygon(points);
        project->updateAdjacentBodies();
    }
    lo::Node* node(double x, double y) {
        nodes.push_back(std::make_unique<lo::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
        nodes.back()->setX(x);
        nodes.back()->setY(y);
        return nodes.back().get();
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    /// The last solid zone of the project.
    lo::Zone* solidZone() const {
        lo::Zone* found = nullptr;
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->is2D())
                found = zone;
        return found;
    }

    QTemporaryDir folder;
    lo::GeometryManager* manager = nullptr;
    std::vector<std::unique_ptr<lo::Node>> nodes;
};

TEST_F(PlotTest, TheDrawingExchangeWriterWritesItsEntitiesGroupByGroup) {
    const QString file = path("entities.dxf");
    {
        kfx::DxfFileWriter writer(file);
        writer.drawLine({0.1, 2.0, 0.0}, {1e-5, 1e20, 0.0}, 0.0, 0.0);
        writer.drawBoundary({0, 0, 0}, {3, 0, 0}, {0, -1, 0}, nullptr);
        writer.drawArc({0, 0, 0}, {2, 0, 0}, 0.01, 1.0, 1.0);   // short: a line on the arc's layer
        writer.drawArc({0, 0, 0}, {2, 1, 0}, -0.01, -1.0, 1.0); // short, negative value
        writer.drawArc({0, 0, 0}, {2, 0, 0}, std::numbers::pi, 1.0, 1.0);
        writer.drawArc({0, 0, 0}, {2, 0, 0}, -std::numbers::pi / 2, 0.0, 1.0);
        writer.drawPoint({1, 2, 0}, 0.01);
        writer.drawPoint({1, 2, 0}, 0.01); // a node two zones hold: written once
        writer.drawLayerLine({0, 0, 0}, {1, 1, 0}, "Mine");
        writer.finish();
    }
    std::map<QString, int> layers;
    const std::vector<Entity> e = readDxf(file, &layers);
    ASSERT_EQ(e.size(), 8u);
    // Named for what they hold, each in its colour; the nodes' layer is off.
    EXPECT_EQ(layers, (std::map<QString, int>{
                          {"0", 7}, {"Model", 7}, {"Slip-lines", 1}, {"Nodes", -8}, {"Mine", 7}}));

    // Lines: layer, colour (the layer's where none is given) and the numbers with up to 15
    // digits and no trailing zeros.
    struct LineCase {
        std::size_t index;
        const char* layer;
        const char* colour;
        std::vector<const char*> coordinates; // 10, 20, 30, 11, 21, 31
    };
    const LineCase lines[] = {
        {0, "Model", "<none>", {"0.1", "2", "0", "1e-05", "1e+20", "0"}},
        {1, "Model", "<none>", {"0", "0", "0", "3", "0", "0"}},
        {2, "Slip-lines", "1", {"0", "0", "0", "2", "0", "0"}},
        {3, "Slip-lines", "5", {"0", "0", "0", "2", "1", "0"}},
        {7, "Mine", "<none>", {"0", "0", "0", "1", "1", "0"}},
    };
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.index);
        const Entity& line = e[c.index];
        EXPECT_EQ(line.type, "LINE");
        EXPECT_EQ(line.at(8), c.layer);
        EXPECT_EQ(line.at(62), c.colour);
        const int codes[] = {10, 20, 30, 11, 21, 31};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(line.at(codes[i]), c.coordinates[static_cast<std::size_t>(i)]) << codes[i];
    }

    // Arcs run counter-clockwise: a positive angle from p1 to p2, a negative one from p2 to p1.
    struct ArcCase {
        std::size_t index;
        const char* layer;
        double cx, cy, radius, start, end;
    };
    const ArcCase arcs[] = {
        {4, "Slip-lines", 1.0, 0.0, 1.0, -180.0, 0.0},
        {5, "Model", 1.0, -1.0, std::sqrt(2.0), 45.0, 135.0},
    };
    for (const ArcCase& c : arcs) {
        SCOPED_TRACE(c.index);
        const Entity& arc = e[c.index];
        EXPECT_EQ(arc.type, "ARC");
        EXPECT_EQ(arc.at(8), c.layer);
        EXPECT_NEAR(arc.number(10), c.cx, 1e-12);
        EXPECT_NEAR(arc.number(20), c.cy, 1e-12);
        EXPECT_NEAR(arc.number(30), 0.0, 1e-12);
        EXPECT_NEAR(arc.number(40), c.radius, 1e-12);
        EXPECT_NEAR(arc.number(50), c.start, 1e-9);
        EXPECT_NEAR(arc.number(51), c.end, 1e-9);
    }

    const Entity& circle = e[6];
    EXPECT_EQ(circle.type, "CIRCLE");
    EXPECT_EQ(circle.at(8), "Nodes");
    EXPECT_EQ(circle.at(10), "1");
    EXPECT_EQ(circle.at(20), "2");
    EXPECT_EQ(circle.at(30), "0");
    EXPECT_EQ(circle.at(40), "0.01");
    EXPECT_EQ(circle.at(62), "<none>");
}

// Every straight line of a solved plot went on "Lines 0", the sliding slip-lines of the mechanism
// among the boundaries, so the mechanism could not be told from the geometry. Every slip-line
// that moves goes on the slip-line layer, in the colour of its sense (the layer's when it only
// opens); what does not move stays with the model; a line drawn twice on a layer is written once.
TEST_F(PlotTest, RegressionSlipLinesThatMoveLeaveTheGeometryLayer) {
    const QString file = path("mechanism.dxf");
    {
        kfx::DxfFileWriter writer(file);
        writer.drawLine({0, 0, 0}, {1, 0, 0}, 0.7, 1.0);  // slides one way
        writer.drawLine({0, 1, 0}, {1, 1, 0}, -0.2, 1.0); // the other
        writer.drawLine({0, 2, 0}, {1, 2, 0}, 0.0, 1.0);  // opens without sliding
        writer.drawLine({0, 3, 0}, {1, 3, 0}, 0.0, 0.0);  // does not move
        writer.drawBoundary({0, 4, 0}, {1, 4, 0}, {0, -1, 0}, nullptr);
        writer.drawLine({1, 0, 0}, {0, 0, 0}, 0.7, 1.0); // the first again, the other way round
        writer.drawLine({1, 4, 0}, {0, 4, 0}, 0.0, 0.0); // the boundary again
        writer.drawLine({0, 4, 0}, {1, 4, 0}, 0.3, 1.0); // a slip-line along the boundary
        writer.finish();
    }
    const std::vector<Entity> e = readDxf(file);
    const std::pair<const char*, const char*> expected[] = {{"Slip-lines", "1"},      {"Slip-lines", "5"},
                                                            {"Slip-lines", "<none>"}, {"Model", "<none>"},
                                                            {"Model", "<none>"},      {"Slip-lines", "1"}};
    ASSERT_EQ(e.size(), std::size(expected));
    for (std::size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].type, "LINE");
        EXPECT_EQ(e[i].at(8), expected[i].first);
        EXPECT_EQ(e[i].at(62), expected[i].second);
    }
    EXPECT_EQ(e[5].at(20), "4");
}

// A boundary or a slip-line plotted node to node came out as many short lines, one per stretch
// between nodes. Stretches that carry on straight from one another, on one layer and in one
// colour, are one line; a bend, another layer, the other sense of slip or the end of a boundary
// (a vertex of the model, where a load or a support may end) keeps them apart.
TEST_F(PlotTest, StretchesThatCarryOnStraightAreWrittenAsOneLine) {
    const QString file = path("joined.dxf");
    {
        kfx::DxfFileWriter writer(file);
        // Model: two stretches in a row, the second drawn backwards, then a boundary straight on.
        writer.drawLine({0, 0, 0}, {1, 0, 0}, 0.0, 0.0);
        writer.drawArc({5, 5, 0}, {6, 5, 0}, 1.0, 0.0, 0.0); // an arc in between keeps its place
        writer.drawLine({2, 0, 0}, {1, 0, 0}, 0.0, 0.0);
        writer.drawBoundary({2, 0, 0}, {3.5, 0, 0}, {0, -1, 0}, nullptr);
        // A bend.
        writer.drawLine({0, 1, 0}, {1, 1, 0}, 0.0, 0.0);
        writer.drawLine({1, 1, 0}, {2, 2, 0}, 0.0, 0.0);
        // Slip-lines: two of one sense in a row, then one of the other sense straight on.
        writer.drawLine({0, 3, 0}, {1, 4, 0}, 0.5, 1.0);
        writer.drawLine({1, 4, 0}, {2, 5, 0}, 0.2, 1.0);
        writer.drawLine({2, 5, 0}, {3, 6, 0}, -0.2, 1.0);
        // On another layer, straight on from the model's first row.
        writer.drawLayerLine({3.5, 0, 0}, {4, 0, 0}, "Water table");
        writer.finish();
    }
    const std::vector<Entity> e = readDxf(file);
    struct Expected {
        const char* type;
        const char* layer;
        const char* colour;
        double x1, y1, x2, y2;
    };
    const Expected expected[] = {
        {"LINE", "Model", "<none>", 0, 0, 2, 0},   {"ARC", "Model", "<none>", 0, 0, 0, 0},
        {"LINE", "Model", "<none>", 2, 0, 3.5, 0},
        {"LINE", "Model", "<none>", 0, 1, 1, 1},   {"LINE", "Model", "<none>", 1, 1, 2, 2},
        {"LINE", "Slip-lines", "1", 0, 3, 2, 5},   {"LINE", "Slip-lines", "5", 2, 5, 3, 6},
        {"LINE", "Water table", "<none>", 3.5, 0, 4, 0},
    };
    ASSERT_EQ(e.size(), std::size(expected));
    for (std::size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].type, expected[i].type);
        EXPECT_EQ(e[i].at(8), expected[i].layer);
        EXPECT_EQ(e[i].at(62), expected[i].colour);
        if (e[i].type != "LINE")
            continue;
        EXPECT_DOUBLE_EQ(e[i].number(10), expected[i].x1);
        EXPECT_DOUBLE_EQ(e[i].number(20), expected[i].y1);
        EXPECT_DOUBLE_EQ(e[i].number(11), expected[i].x2);
        EXPECT_DOUBLE_EQ(e[i].number(21), expected[i].y2);
    }
}

TEST_F(PlotTest, TheProjectExportsBoundariesFirstAndTheMechanismOnRequest) {
    solid({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    lo::Zone* square = solidZone();
    ASSERT_NE(square, nullptr);
    square->appendConnection(new ActiveConnection(node(0, 0), node(20, 10), true), false);
    square->appendConnection(new ActiveConnection(node(0, 10), node(20, 0), false), false);

    // Format 7 is a drawing exchange file; without the mechanism only the four boundaries.
    project->exportPlot(7, path("plain.dxf"), false);
    std::vector<Entity> plain = readDxf(path("plain.dxf"));
    ASSERT_EQ(plain.size(), 4u);
    for (const Entity& line : plain) {
        EXPECT_EQ(line.type, "LINE");
        EXPECT_EQ(line.at(8), "Model");
        const double length =
            std::hypot(line.number(11) - line.number(10), line.number(21) - line.number(20));
        EXPECT_TRUE(length == 20.0 || length == 10.0) << length;
    }
    // With it, the active member follows the boundaries as a plain line; the idle one is left out.
    project->exportPlot(0, path("mechanism.dxf"), true);
    std::vector<Entity> withMechanism = readDxf(path("mechanism.dxf"));
    ASSERT_EQ(withMechanism.size(), 5u);
    EXPECT_EQ(withMechanism[4].at(10), "0");
    EXPECT_EQ(withMechanism[4].at(21), "10");

    // The PostScript file scales the 20 by 10 model to 1000 points and draws no boundary.
    project->exportPlot(2, path("plain.eps"), false);
    const QStringList eps = fileLines(path("plain.eps"));
    ASSERT_GE(eps.size(), 20);
    EXPECT_EQ(eps[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(eps[1], "%%BoundingBox: -2 -2 1002 502");
    EXPECT_EQ(eps[2], "%%HiResBoundingBox: -1.6 -1.6 1001.6 501.6");
    EXPECT_TRUE(eps[3].startsWith("%%Creator: ")) << eps[3].toStdString();
    EXPECT_TRUE(eps[4].startsWith("%%CreationDate: ")) << eps[4].toStdString();
    EXPECT_TRUE(eps.contains("/DLV {newpath moveto lineto 1.6 SLW stroke} bind def"));
    EXPECT_TRUE(eps.contains("/DP {newpath 2 copy moveto lineto 3.2 SLW stroke} bind def"));
    EXPECT_EQ(eps.indexOf("[ ] 0 setdash newpath") + 1, eps.indexOf("grestore")) << "nothing drawn";
    EXPECT_EQ(eps.mid(eps.size() - 3), (QStringList{"grestore", "showpage", "%%EOF"}));

    // The Asymptote program: a boundary call per boundary, offsets from the extent, statistics.
    project->exportPlot(1, path("plain.asy"), false);
    const QStringList asy = fileLines(path("plain.asy"));
    EXPECT_TRUE(asy.contains("symmetryoffset = 0.2;"));
    EXPECT_TRUE(asy.contains("hatchwidth = 0.4;"));
    EXPECT_EQ(asy.filter(QRegularExpression("^dboundary\\( \\(")).size(), 4);
    // Each boundary runs along the solid's outline with its normal pointing out of the solid.
    for (const char* edge :
         {"dboundary( (0, 0), (20, 0), (0, -1), ", "dboundary( (20, 0), (20, 10), (1, 0), ",
          "dboundary( (20, 10), (0, 10), (0, 1), ", "dboundary( (0, 10), (0, 0), (-1, 0), "})
        EXPECT_EQ(asy.filter(edge).size(), 1) << edge;
    EXPECT_TRUE(asy.contains("maxDisp = 1e+30;"));
    EXPECT_TRUE(asy.contains("//number of sliplines (including boundaries) plotted: 0"));
    EXPECT_EQ(asy.mid(asy.indexOf("maxDisp = 1e+30;") + 1, 7),
              (QStringList{"flag = -1;", "drawing();", "flag = 0;", "drawing();", "flag = 1;", "drawing();",
                           "//End of asymptote plot"}));
}

TEST_F(PlotTest, PostScriptAndAsymptoteDrawOnlyWhatMoves) {
    solid({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    const QString eps = path("moves.eps");
    {
        kfx::EpsFileWriter writer(eps, project);
        EXPECT_EQ(writer.scale(), 50.0);
        writer.drawLine({0, 0, 0}, {1, 0, 0}, 0.0, 1.0);     // no slip
        writer.drawLine({0, 0, 0}, {1, 0, 0}, 0.5, 0.0);     // a plain connection
        writer.drawArc({0, 0, 0}, {1, 0, 0}, 0.5, 0.0, 1.0); // a curved line that does not move
        writer.drawLine({0, 0, 0}, {1, 2, 0}, -0.5, 1.0);
        writer.drawPoint({1, 2, 0}, 0.01);
        writer.finish();
    }
    const QStringList lines = fileLines(eps);
    const int start = lines.indexOf("[ ] 0 setdash newpath") + 1;
    EXPECT_EQ(lines.mid(start, 3), (QStringList{"0 0 50 100 DLV", "50 100 DP", "grestore"}));

    const QString asy = path("moves.asy");
    {
        kfx::AsymptoteFileWriter writer(asy, project);
        writer.drawLine({0, 0, 0}, {3, 4, 0}, -0.5, 1.0);
        writer.drawArc({0, 0, 0}, {1, 0, 0}, 0.01, 1.0, 1.0);
        writer.drawArc({0, 0, 0}, {1, 0, 0}, 0.5, 0.0, 1.0);
        EXPECT_EQ(writer.plotted(), 2);
        writer.finish();
    }
    const QStringList program = fileLines(asy);
    EXPECT_TRUE(program.contains("dlv( (0, 0), (3, 4), -0.5);"));
    EXPECT_TRUE(program.contains("dlv( (0, 0), (1, 0), 1);"));
    EXPECT_TRUE(program.contains("maxDisp = 1;"));
    EXPECT_TRUE(program.contains("//maximum slipline chord length: 5"));
    EXPECT_TRUE(program.contains("//average slipline chord length: 3"));
    EXPECT_TRUE(program.contains("//minimum slipline relative slip: -0.5"));
    const QStringList angle = program.filter("//maximum slipline arc angle: ");
    ASSERT_EQ(angle.size(), 1);
    EXPECT_NEAR(angle[0].section(": ", 1).toDouble(), 0.573, 0.001);
}

/// A member that slips, as a slip-line of a mechanism draws itself.
class SlippingConnection : public ActiveConnection {
public:
    using ActiveConnection::ActiveConnection;
    void plot(kfx::FileWriter& writer) const override {
        writer.drawLine({startNode()->x(), startNode()->y(), 0}, {endNode()->x(), endNode()->y(), 0}, 0.5,
                        1.0);
    }
};

/// A member whose drawing fails, as an arc the Asymptote writer cannot measure would.
class FailingConnection : public ActiveConnection {
public:
    using ActiveConnection::ActiveConnection;
    void plot(kfx::FileWriter&) const override {
        throw kfx::Exception("Internal logic error 1 in Asymptote File Writer");
    }
};

QByteArray bytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// For each format: a folder that cannot be written is reported and gets no file; a disk that
/// refuses writes after the prologue is reported and the older file stays byte for byte; a name
/// beyond ASCII is the name on disk; a writer dropped unfinished leaves nothing.
TEST_F(PlotTest, EveryPlotFileIsWrittenWholeOrNotAtAll) {
    solid({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    lo::Zone* square = solidZone();
    ASSERT_NE(square, nullptr);
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    const bool lockedIsWritable = QFile(locked + "/probe").open(QIODevice::WriteOnly);

    struct Case {
        int format;
        const char* suffix;
        const char* openText;
        const char* epilogue;
    };
    const Case cases[] = {
        {0, "dxf", "Could not open DXF file for writing. Please select a different location.", "EOF"},
        {1, "asy", "Could not open ASY file for writing. Please select a different location.",
         "//maximum slipline relative slip: 0"},
        {2, "eps", "Could not open EPS file for writing. Please select a different location.", "%%EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString suffix = QString::fromLatin1(c.suffix);
        recorder.boxes.clear();
        project->exportPlot(c.format, locked + "/plot." + suffix, false);
        if (!lockedIsWritable) {
            ASSERT_EQ(recorder.boxes.size(), 1);
            EXPECT_TRUE(recorder.boxes[0].contains(c.openText)) << recorder.boxes[0].toStdString();
            EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
        }

        recorder.boxes.clear();
        const QString named = folder.filePath(QString::fromUtf8("Talus é ø.") + suffix);
        project->exportPlot(c.format, named, false);
        EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join("\n").toStdString();
        EXPECT_TRUE(
            QDir(folder.path()).entryList(QDir::Files).contains(QString::fromUtf8("Talus é ø.") + suffix));
        const qint64 plain = QFileInfo(named).size();
        ASSERT_GT(plain, 0);

        // The older file, then a mechanism of 400 members on a disk that takes little more than
        // the prologue.
        const QString older = path("older.") + suffix;
        {
            QFile file(older);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the older plot\n");
        }
        for (int i = 0; i < 400; ++i)
            square->appendConnection(new SlippingConnection(node(i * 0.05, 0), node(20 - i * 0.05, 10), true),
                                     false);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = static_cast<rlim_t>(plain + 20);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        recorder.boxes.clear();
        project->exportPlot(c.format, older, true);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_TRUE(recorder.boxes[0].contains(
            "Failed to write to the selected file. Please select a different location."))
            << recorder.boxes[0].toStdString();
        EXPECT_EQ(bytesOf(older), "the older plot\n");

        // With room enough it is written, and the members are in it.
        recorder.boxes.clear();
        project->exportPlot(c.format, older, true);
        EXPECT_TRUE(recorder.boxes.isEmpty());
        EXPECT_GT(QFileInfo(older).size(), plain + 4000);
        square->clearSolution();
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 6) << "no temporary files left";

    // A writer dropped before it is finished leaves no file, and an older one as it was.
    const QString dropped = path("older.dxf");
    const QByteArray before = bytesOf(dropped);
    {
        kfx::DxfFileWriter writer(dropped);
        writer.drawLine({0, 0, 0}, {1, 1, 0}, 0.0, 0.0);
    }
    EXPECT_EQ(bytesOf(dropped), before);
    { kfx::EpsFileWriter writer(path("never.eps"), project); }
    EXPECT_FALSE(QFile::exists(path("never.eps")));
    try {
        kfx::EpsFileWriter writer(path("missing/plot.eps"), project);
        ADD_FAILURE() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), kfx::FileWriter::openFailure);
    }

    // A drawing that fails half-way is reported; the file is completed as far as it was drawn.
    square->appendConnection(new FailingConnection(node(0, 0), node(20, 10), true), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        recorder.boxes.clear();
        const QString failing = path("failing.") + QString::fromLatin1(c.suffix);
        project->exportPlot(c.format, failing, true);
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_TRUE(recorder.boxes[0].contains("Internal logic error 1 in Asymptote File Writer"));
        const QStringList lines = fileLines(failing);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.back(), c.epilogue);
    }
}

} // namespace
