// The drawing export: the document's fixed records and handles, one entity per model shape, the
// number formats in any locale, and files that cannot be written or shapes that cannot be drawn.
#include "dxf/DxfWriter.h"
#include "dxf/DxfBuffer.h"

#include "common/TestSupport.h"

#include "geometry/SingleArc.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Circle.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/shapes/Triangle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

class Messages : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    QStringList boxes;
};

QByteArray readAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The lines of the file, without their line ends.
QStringList linesOf(const QString& name) {
    QStringList lines = QString::fromUtf8(readAll(name)).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

/// Where the pairs (code, value) follow one another from a group on: the index of the first code
/// line, or -1.
int find(const QStringList& lines, const QStringList& pairs, int from = 0) {
    for (int i = from; i + pairs.size() <= lines.size(); i += 2) {
        bool all = true;
        for (int k = 0; k < pairs.size() && all; k += 2)
            all = lines[i + k].trimmed() == pairs[k] && lines[i + k + 1] == pairs[k + 1];
        if (all)
            return i;
    }
    return -1;
}

/// A project drawn by the DXF library's writer, as the layers that link it draw theirs.
class DrawnProject : public kfx::Project {
public:
    void writeDxfDrawing(const QString& fileName) override { dxf::writeDrawing(fileName, *this); }
};

class DxfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<kfx::Application>();
        project = new DrawnProject();
        app->setProject(project);
        ASSERT_TRUE(folder.isValid());
    }
    /// The project deletes its parts with the shapes they hold; the points the lines share stay
    /// the test's.
    void TearDown() override {
        app.reset();
        for (kfx::Point* p : points)
            delete p;
        kfx::Application::setMessenger(nullptr);
    }
    kfx::Part* part() {
        auto* p = new kfx::Part();
        p->parent(project);
        p->activate();
        return p;
    }
    kfx::Point* point(double x, double y) {
        points.push_back(new kfx::Point(x, y, 0.0));
        return points.back();
    }
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    Messages messages;
    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    std::vector<kfx::Point*> points;
    QTemporaryDir folder;
};

TEST_F(DxfWriterTest, AnEmptyProjectGivesTheWholeDocumentWithItsFixedHandles) {
    project->exportDxf(path("empty.dxf"));
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join("\n").toStdString();
    const QStringList lines = linesOf(path("empty.dxf"));
    ASSERT_GT(lines.size(), 100);
    EXPECT_EQ(lines.mid(0, 8),
              (QStringList{"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015"}));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"  0", "EOF"}));
    EXPECT_EQ(lines.mid(8, 4), (QStringList{"  9", "$HANDSEED", "  5", "FFFF"}));

    // The VPORT entry takes handle 30; nothing else is numbered until the objects.
    EXPECT_GE(find(lines, {"0", "VPORT", "5", "30"}), 0);
    EXPECT_GE(find(lines, {"2", "ENTITIES", "0", "ENDSEC"}), 0) << "no entities";
    EXPECT_GE(find(lines, {"0",   "LAYER",
                           "5",   "10",
                           "100", "AcDbSymbolTableRecord",
                           "100", "AcDbLayerTableRecord",
                           "2",   "0",
                           "70",  "0",
                           "62",  "250",
                           "6",   "CONTINUOUS",
                           "370", "100",
                           "390", "F"}),
              0);
    EXPECT_GE(find(lines, {"0", "BLOCK", "5", "1C", "100", "AcDbEntity", "67", "1", "8", "0"}), 0);
    EXPECT_GE(find(lines, {"0", "ENDBLK", "5", "1D", "100", "AcDbEntity", "67", "1", "8", "0"}), 0);
    EXPECT_GE(find(lines, {"0", "BLOCK", "5", "20", "100", "AcDbEntity", "8", "0"}), 0);
    EXPECT_GE(find(lines, {"0", "ENDBLK", "5", "25", "100", "AcDbEntity", "8", "0"}), 0);

    // The objects use the handles from 31 on.
    EXPECT_GE(find(lines, {"3", "AcDbVariableDictionary", "350", "31"}), 0);
    EXPECT_GE(find(lines, {"0", "DICTIONARY", "5", "31", "100", "AcDbDictionary", "281", "1", "3", "DIMASSOC",
                           "350", "33", "3", "HIDETEXT", "350", "32"}),
              0);
    EXPECT_GE(
        find(lines, {"0", "DICTIONARYVAR", "5", "32", "100", "DictionaryVariables", "280", "0", "1", "2"}),
        0);
    EXPECT_GE(
        find(lines, {"0", "DICTIONARYVAR", "5", "33", "100", "DictionaryVariables", "280", "0", "1", "1"}),
        0);
    EXPECT_GE(find(lines, {"12", "286.3055555555554861", "22", "148.5"}), 0);
}

TEST_F(DxfWriterTest, EachShapeBecomesOneEntityOnTheModelLayer) {
    kfx::Part* shapes = part();
    shapes->addShape(new kfx::StraightLine(point(0, 0), point(1.5, 2)));
    const double h = std::sqrt(0.5);
    shapes->addShape(
        new kfx::SingleArc(geometry::Point(1, 0, 0), geometry::Point(0, 1, 0), geometry::Point(h, h, 0)));
    shapes->addShape(
        new kfx::SingleArc(geometry::Point(0, -1, 0), geometry::Point(1, 0, 0), geometry::Point(h, -h, 0)));
    // Drawn clockwise: the same quarter as the first arc, from its other end.
    shapes->addShape(
        new kfx::SingleArc(geometry::Point(0, 1, 0), geometry::Point(1, 0, 0), geometry::Point(h, h, 0)));
    auto* circle = new kfx::Circle();
    circle->setCentroidPoint(point(1, 2));
    circle->setRadius(0.25);
    shapes->addShape(circle);
    auto* triangle = new kfx::Triangle();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 3.0}})
        triangle->replacePoint(nullptr, new kfx::Point(x, y, 0.0));
    shapes->addShape(triangle);

    project->exportDxf(path("shapes.dxf"));
    ASSERT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join("\n").toStdString();
    const QStringList lines = linesOf(path("shapes.dxf"));
    const QStringList attributes{"100", "AcDbEntity", "X",   "X",  "8", "Model",
                                 "62",  "256",        "370", "-1", "6", "BYLAYER"};

    struct Case {
        const char* type;
        const char* handle;
        const char* subclass;
        QStringList groups; // after the attributes, as written
    };
    const Case cases[] = {
        {"LINE",
         "31",
         "AcDbLine",
         {" 10", "0", " 20", "0", " 30", "0", " 11", "1.5", " 21", "2", " 31", "0"}},
        {"CIRCLE", "35", "AcDbCircle", {" 10", "1", " 20", "2", " 30", "0", " 40", "0.25"}},
        {"LWPOLYLINE", "36", "AcDbPolyline", {" 90", "3", " 70", "1", " 10", "0", " 20", "0",
                                              " 30", "0", " 10", "4", " 20", "0", " 30", "0",
                                              " 10", "0", " 20", "3", " 30", "0", "  0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QStringList head{"0", c.type, "5", c.handle};
        QStringList withSubclass = attributes;
        withSubclass[2] = "100";
        withSubclass[3] = c.subclass;
        const int at = find(lines, head + withSubclass);
        ASSERT_GE(at, 0);
        const int body = at + static_cast<int>((head + withSubclass).size());
        EXPECT_EQ(lines.mid(body, static_cast<int>(c.groups.size())), c.groups);
    }

    // A drawing's arcs run counter-clockwise from their start angle to their end angle, whichever
    // way the model's arc was drawn.
    struct Arc {
        const char* handle;
        double start, end;
    };
    for (const Arc& a : {Arc{"32", 0.0, 90.0}, Arc{"33", 270.0, 0.0}, Arc{"34", 0.0, 90.0}}) {
        SCOPED_TRACE(a.handle);
        const int at = find(lines, {"0", "ARC", "5", a.handle});
        ASSERT_GE(at, 0);
        const QStringList arc = lines.mid(at, 40);
        const int radius = static_cast<int>(arc.indexOf(" 40"));
        ASSERT_GT(radius, 0);
        EXPECT_NEAR(arc[radius + 1].toDouble(), 1.0, 1e-12);
        EXPECT_EQ(arc.mid(radius + 2, 2), (QStringList{" 100", "AcDbArc"}));
        const auto angle = [&](const char* code) {
            const double v = arc[static_cast<int>(arc.indexOf(code)) + 1].toDouble();
            return std::fmod(v + 0.5, 360.0) - 0.5; // 359.99... reads as -0.00...
        };
        EXPECT_NEAR(angle(" 50"), a.start, 1e-9);
        EXPECT_NEAR(angle(" 51"), a.end, 1e-9);
    }
    EXPECT_EQ(find(lines, {"0", "LWPOLYLINE", "5", "37"}), -1) << "six entities, handles 31 to 36";

    // The model's layer is declared beside layer 0, with a handle that leaves the entities theirs.
    EXPECT_GE(find(lines, {"0", "TABLE", "2", "LAYER", "5", "2", "100", "AcDbSymbolTable", "70", "2"}), 0);
    EXPECT_GE(
        find(lines, {"0", "LAYER", "5", "28", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord",
                     "2", "Model", "70", "0", "62", "7", "6", "CONTINUOUS", "390", "F"}),
        0);
}

// A drawing with extras: the parts left out are not drawn (nor their sub-parts), and each
// polyline is an open LWPOLYLINE on its layer, declared once with its colour after the model's.
TEST_F(DxfWriterTest, ExtrasLeaveOutTheirPartsAndDrawTheirLinesOnDeclaredLayers) {
    part()->addShape(new kfx::StraightLine(point(0, 0), point(4, 0)));
    kfx::Part* water = part();
    water->addShape(new kfx::StraightLine(point(0, -1), point(4, -1)));
    auto* inner = new kfx::Part();
    inner->parent(water);
    inner->activate();
    inner->addShape(new kfx::StraightLine(point(0, -2), point(4, -2)));

    dxf::DrawingExtras extras;
    extras.leftOut.push_back(water);
    extras.polylines.push_back(
        {QStringLiteral("Water table"), 5, {{-1, -0.5, 0}, {2, -1.25, 0}, {5, -1.5, 0}}});
    extras.polylines.push_back({QStringLiteral("Water table"), 5, {{0, 1, 0}}}); // one point: no line
    dxf::writeDrawing(path("extras.dxf"), *project, extras);
    const QStringList lines = linesOf(path("extras.dxf"));

    EXPECT_GE(find(lines, {"0", "TABLE", "2", "LAYER", "5", "2", "100", "AcDbSymbolTable", "70", "3"}), 0);
    EXPECT_GE(find(lines, {"0", "LAYER", "5", "28", "100", "AcDbSymbolTableRecord", "100",
                           "AcDbLayerTableRecord", "2", "Model", "70", "0", "62", "7"}),
              0);
    EXPECT_GE(find(lines, {"0", "LAYER", "5", "29", "100", "AcDbSymbolTableRecord", "100",
                           "AcDbLayerTableRecord", "2", "Water table", "70", "0", "62", "5"}),
              0);
    EXPECT_EQ(lines.filter(QStringLiteral("Water table")).size(), 2) << "declared once, one entity";

    const int line =
        find(lines, {"0", "LINE", "5", "31", "100", "AcDbEntity", "100", "AcDbLine", "8", "Model"});
    ASSERT_GE(line, 0);
    EXPECT_EQ(lines.mid(line + 16, 12),
              (QStringList{" 10", "0", " 20", "0", " 30", "0", " 11", "4", " 21", "0", " 31", "0"}));
    EXPECT_EQ(find(lines, {"0", "LINE", "5", "33"}), -1) << "nothing of the part left out";
    const int polyline =
        find(lines, {"0", "LWPOLYLINE", "5", "32", "100", "AcDbEntity", "100", "AcDbPolyline", "8",
                     "Water table", "62", "256", "370", "-1", "6", "BYLAYER"});
    ASSERT_GE(polyline, 0);
    EXPECT_EQ(lines.mid(polyline + 16, 22),
              (QStringList{" 90", "3",   " 70",   "0",   " 10", "-1",  " 20", "-0.5", " 30",  "0",   " 10",
                           "2",   " 20", "-1.25", " 30", "0",   " 10", "5",   " 20",  "-1.5", " 30", "0"}));
    EXPECT_EQ(lines.mid(polyline + 38, 2), (QStringList{"  0", "ENDSEC"}));
}

TEST_F(DxfWriterTest, NumbersAreWrittenInTheirFixedFormats) {
    struct Real {
        double value;
        const char* fixed;
    };
    for (const Real& r : {Real{0.5, "0.5"}, Real{-0.5, "-0.5"}, Real{297.0, "297.0"}, Real{1.0, "1.0"},
                          Real{0.75, "0.75"}, Real{286.3055555555555, "286.3055555555554861"},
                          Real{1e20, "100000000000000000000.0"}, Real{0.0, "0.0"}})
        EXPECT_EQ(dxf::WriterA::realText(r.value), r.fixed) << r.value;
    for (const Real& r : {Real{1.5, "1.5"}, Real{2.0, "2"}, Real{1e-5, "1e-05"}, Real{0.1, "0.1"},
                          Real{1e16, "1e+16"}, Real{123456789012345678.0, "1.234567890123457e+17"}})
        EXPECT_EQ(dxf::WriterA::generalText(r.value), r.fixed) << r.value;
}

TEST_F(DxfWriterTest, ADecimalCommaLocaleWritesTheSameBytes) {
    kfx::Part* shapes = part();
    shapes->addShape(new kfx::StraightLine(point(0.25, -1.5), point(1e-5, 2.75)));
    project->exportDxf(path("c.dxf"));
    const QByteArray plain = readAll(path("c.dxf"));
    ASSERT_FALSE(plain.isEmpty());
    {
        vireo::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/setup.sh makes it)";
        const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
        project->exportDxf(path("de.dxf"));
        std::locale::global(previous);
        std::setlocale(LC_ALL, "C");
    }
    EXPECT_EQ(readAll(path("de.dxf")), plain);
    EXPECT_TRUE(plain.contains("\n0.25\n")) << "decimal points";
}

/// A file that cannot be written, or a shape that cannot be drawn, is reported and leaves no file;
/// an older file of that name stays as it was.
TEST_F(DxfWriterTest, AFailedExportIsReportedAndKeepsTheOlderFile) {
    kfx::Part* shapes = part();
    shapes->addShape(new kfx::StraightLine(point(0, 0), point(1, 0)));

    // A name with letters beyond ASCII is the name on disk.
    project->exportDxf(path("Talus é ø.dxf"));
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join("\n").toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Talus é ø.dxf"});

    // A folder that cannot be written.
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    const bool writable = QFile(locked + "/probe").open(QIODevice::WriteOnly);
    project->exportDxf(locked + "/model.dxf");
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    if (!writable) {
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_TRUE(messages.boxes[0].contains(
            "Could not open DXF file for writing. Please select a different location."))
            << messages.boxes[0].toStdString();
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
    }

    // An arc that ends on its centre has no angle: reported after the line was written, and
    // the older file stays.
    messages.boxes.clear();
    const QString older = path("kept.dxf");
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older drawing\n");
    }
    // The geometric arc deletes its ends.
    auto geometric = std::make_unique<geometry::SingleArc>(new kfx::Point(0, 0, 0), new kfx::Point(0, 2, 0),
                                                           geometry::Point(0, 0, 0));
    shapes->addShape(new kfx::SingleArc(geometric.get()));
    project->exportDxf(older);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].contains("Undefined angle (zero vector)"))
        << messages.boxes[0].toStdString();
    EXPECT_EQ(readAll(older), "an older drawing\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"kept.dxf", "Talus é ø.dxf"}))
        << "no temporary file left";
    // The wrapped arc goes (with the project) before the geometric one it refers to.
    app.reset();
}

} // namespace
