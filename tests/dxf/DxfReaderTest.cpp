// The DXF reader: drawings given as text, read pair by pair into points, segments, texts and
// construction lines, and the files it must refuse without leaving anything behind.
#include "dxf/DxfBuffer.h"

#include "common/TestSupport.h"

#include "geometry/IntersectLine.h"
#include "geometry/IntersectShape.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Exception.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <random>

namespace {

/// Pairs written one per line: "0\nLINE\n8\nsoil\n...".
QByteArray pairs(std::initializer_list<std::pair<int, const char*>> list) {
    // Each value is a C string and ends at its first NUL; every line, the last one included, gets
    // a line feed, so results can be joined with + and stay in step.
    QByteArray text;
    for (const auto& [code, value] : list)
        text += QByteArray::number(code) + '\n' + value + '\n';
    return text;
}

/// A drawing: an optional header declaring the units, then the entities section.
QByteArray drawing(const QByteArray& entities, const char* units = nullptr) {
    QByteArray text;
    // Without units the whole header section is left out, which is how a drawing with no
    // declaration is made; the reader then reports unit code 0.
    if (units)
        text += pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {70, units}, {0, "ENDSEC"}});
    text += pairs({{0, "SECTION"}, {2, "ENTITIES"}});
    text += entities;
    text += pairs({{0, "ENDSEC"}, {0, "EOF"}});
    return text;
}

// One LINE entity with both z values 0. A null layer leaves out the pair with code 8 altogether,
// which is not the same input as an empty layer name.
QByteArray line(double x1, double y1, double x2, double y2, const char* layer = nullptr) {
    QByteArray text = pairs({{0, "LINE"}});
    if (layer)
        text += pairs({{8, layer}});
    // Seventeen significant digits are enough for any double to come back from its text unchanged,
    // so the tests can compare coordinates closely.
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    text += "10\n" + n(x1) + "\n20\n" + n(y1) + "\n30\n0\n11\n" + n(x2) + "\n21\n" + n(y2) + "\n31\n0\n";
    return text;
}

struct Segment {
    double x1, y1, x2, y2;
};

// The tests share one reader and its result: read() fills both, and segments() looks only at the
// result. A test that expects an exception uses a DxfBuffer of its own instead.
class DxfReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored settings are emptied before the instance is reset, so an instance made
        // afterwards finds nothing an earlier test stored. The choice of units changes how a
        // drawing without a declaration is scaled.
        kfx::Settings::qSettings().clear();
        kfx::Settings::resetInstance();
    }
    void TearDown() override {
        // The unit test switches this on, and the flag would otherwise outlast it. The store is
        // cleared afterwards, so anything the switch itself writes goes too.
        kfx::Settings::instance()->setImperialUnits(false);
        kfx::Settings::qSettings().clear();
    }
    /// Reads the bytes; the result and the report stay for the checks.
    bool read(const QByteArray& bytes) {
        // A new reader for every call keeps counts, texts and message from adding up over several
        // reads. Should ImportBytes throw, the reader is already the new one while the result is
        // still that of the read before.
        reader = std::make_unique<dxf::DxfBuffer>();
        const bool ok = reader->ImportBytes(bytes);
        result = reader->importedShapes();
        return ok;
    }
    // Needs a result from an earlier read. Shapes that are not lines are skipped, so an index here
    // can differ from the index of the same line in result->shapes.
    std::vector<Segment> segments() const {
        std::vector<Segment> out;
        for (geometry::IntersectShape* s : result->shapes)
            if (auto* l = dynamic_cast<geometry::IntersectLine*>(s))
                out.push_back({l->firstPoint()->x(), l->firstPoint()->y(), l->secondPoint()->x(),
                               l->secondPoint()->y()});
        return out;
    }
    std::unique_ptr<dxf::DxfBuffer> reader;
    std::unique_ptr<dxf::ImportedShapes> result;
};

TEST_F(DxfReaderTest, LinesAreConvertedToMetresByTheDeclaredUnit) {
    struct Case {
        const char* units; // null: no declaration
        double metresPerUnit;
        int code;
    };
    // With code 4 the line from 1000 to 2000 becomes 1 m to 2 m; with code 2 it becomes
    // 304.8006096012 m to 609.6012192024 m. A missing declaration and the unknown code 99 both
    // leave the numbers as metres.
    for (const Case& c : {Case{"4", 0.001, 4}, Case{"6", 1.0, 6}, Case{"2", 0.3048006096012, 2},
                          Case{nullptr, 1.0, 0}, Case{"99", 1.0, 99}}) {
        SCOPED_TRACE(c.units ? c.units : "none");
        ASSERT_TRUE(read(drawing(line(1000, 0, 2000, 0), c.units)));
        // The code is kept as it was declared, even when no unit is known for it: 99 stays 99
        // although the scale used is 1.
        EXPECT_EQ(result->units, c.code);
        const std::vector<Segment> s = segments();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_DOUBLE_EQ(s[0].x1, 1000 * c.metresPerUnit);
        EXPECT_DOUBLE_EQ(s[0].x2, 2000 * c.metresPerUnit);
        EXPECT_EQ(reader->message(), "Identified 1 DXF Line(s) available for import\n");
    }
    EXPECT_EQ(dxf::insUnitsName(4), "millimeters");
    EXPECT_EQ(dxf::insUnitsName(99), "unknown");

    // A drawing without units is in feet when the imperial system is chosen.
    kfx::Settings::instance()->setImperialUnits(true);
    ASSERT_TRUE(read(drawing(line(1, 0, 2, 0))));
    // The setting changes only the scale: the code stays 0, as nothing was declared, while the end
    // at 2 becomes 0.6096012192024 m.
    EXPECT_EQ(result->units, 0);
    EXPECT_DOUBLE_EQ(segments().at(0).x2, 2 * 0.3048006096012);
}

TEST_F(DxfReaderTest, CarriageReturnLineEndsReadLikeLineFeeds) {
    QByteArray crlf = drawing(line(0, 0, 3, 4, "soil"), "6");
    crlf.replace("\n", "\r\n");
    ASSERT_TRUE(read(crlf));
    ASSERT_EQ(segments().size(), 1u);
    // A carriage return left on the value would show here as a fifth character of the layer name.
    EXPECT_EQ(result->shapes[0]->layer(), "soil");
    EXPECT_DOUBLE_EQ(segments()[0].y2, 4.0);
}

TEST_F(DxfReaderTest, PolylinesBecomeTheirSegments) {
    // The corners of a 2 by 1 rectangle, in order, with only the flags left open. Closed it has
    // four sides; open it lacks the one from (0, 1) back to (0, 0).
    const auto lw = [](const char* flags) {
        return pairs({{0, "LWPOLYLINE"},
                      {8, "wall"},
                      {90, "4"},
                      {70, flags},
                      {10, "0"},
                      {20, "0"},
                      {10, "2"},
                      {20, "0"},
                      {10, "2"},
                      {20, "1"},
                      {10, "0"},
                      {20, "1"}});
    };
    struct Case {
        QByteArray entities;
        std::size_t segments;
        const char* report;
    };
    const QByteArray vertex = pairs({{0, "VERTEX"}, {8, "wall"}, {70, "0"}});
    // The older form of the same rectangle: flags 1 on the POLYLINE close it, each corner is a
    // VERTEX entity with its own coordinates, and SEQEND ends the list. The report counts it as a
    // polygon, not as a polyline.
    const QByteArray oldStyle = pairs({{0, "POLYLINE"}, {8, "wall"}, {66, "1"}, {70, "1"}}) + vertex +
                                pairs({{10, "0"}, {20, "0"}}) + vertex + pairs({{10, "2"}, {20, "0"}}) +
                                vertex + pairs({{10, "2"}, {20, "1"}}) + vertex +
                                pairs({{10, "0"}, {20, "1"}}) + pairs({{0, "SEQEND"}, {8, "wall"}});
    // The vertices actually read limit the result: a count of 9 with two vertices, closed, gives
    // the side there and the side back. A count of -3 or 1e300 gives no segment, yet the entity is
    // still counted in the report.
    for (const Case& c : {
             Case{lw("1"), 4, "Identified 1 DXF Polyline(s) available for import\n"},
             // Bit 1 closes it whatever the other bits (128: linetype generation).
             Case{lw("129"), 4, "Identified 1 DXF Polyline(s) available for import\n"},
             Case{lw("0"), 3, "Identified 1 DXF Polyline(s) available for import\n"},
             Case{oldStyle, 4, "Identified 1 DXF Polygon(s) available for import\n"},
             // A count larger than the vertices read, and a negative one.
             Case{
                 pairs({{0, "LWPOLYLINE"}, {90, "9"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}),
                 2, "Identified 1 DXF Polyline(s) available for import\n"},
             Case{pairs(
                      {{0, "LWPOLYLINE"}, {90, "-3"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}),
                  0, "Identified 1 DXF Polyline(s) available for import\n"},
             Case{pairs({{0, "LWPOLYLINE"}, {90, "1e300"}, {70, "1"}, {10, "0"}, {20, "0"}}), 0,
                  "Identified 1 DXF Polyline(s) available for import\n"},
         }) {
        SCOPED_TRACE(c.entities.left(60).toStdString());
        ASSERT_TRUE(read(drawing(c.entities)));
        EXPECT_EQ(segments().size(), c.segments);
        EXPECT_EQ(reader->message(), c.report);
        // Only the entities that give 3 or 4 segments carry the layer "wall"; the shorter ones
        // have no layer pair, and their segments have an empty layer name.
        for (geometry::IntersectShape* s : result->shapes)
            EXPECT_EQ(s->layer(), c.segments == 4 || c.segments == 3 ? "wall" : "");
    }
}

TEST_F(DxfReaderTest, EachEntityKindIsCountedInItsLine) {
    const QByteArray entities =
        pairs({{0, "POINT"}, {8, "loads__FX_5"}, {10, "1"}, {20, "2"}, {30, "0"}}) +
        pairs({{0, "POINT"}, {10, "3"}, {20, "4"}}) + line(0, 0, 0, 0) /* no length: counted, no shape */ +
        line(0, 0, 1, 1) + pairs({{0, "TEXT"}, {8, "0"}, {1, "Berm"}, {10, "0"}, {20, "0"}}) +
        pairs({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}}) + pairs({{0, "SPLINE"}, {70, "8"}}) +
        pairs({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}) +
        pairs({{0, "LEADER"}}) /* begins with L: not counted */ + pairs({{0, "HATCH"}, {8, "0"}}) +
        pairs({{0, "XLINE"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}}) +
        pairs({{0, "3DFACE"},
               {8, "face"},
               {10, "0"},
               {20, "0"},
               {11, "1"},
               {21, "0"},
               {12, "1"},
               {22, "1"},
               {13, "1"},
               {23, "1"}});
    // The text placed before the first section is counted and kept as well, which makes two texts.
    // The report has its own fixed order of kinds: the circle comes before the spline in the
    // drawing but after it in the message.
    ASSERT_TRUE(read(QByteArray("0\nTEXT\n1\nIn a block\n") + drawing(entities, "6")));
    EXPECT_EQ(reader->message(), "Identified 2 DXF Point(s) available for import\n"
                                 "Identified 2 DXF Line(s) available for import\n"
                                 "Identified 1 DXF 3D face(s) available for import\n"
                                 "1 DXF Spline(s) ignored\n"
                                 "1 DXF Circle(s) ignored\n"
                                 "1 DXF Arc(s) ignored\n"
                                 "Identified 2 DXF Text string(s) available for import\n"
                                 "Identified 1 construction line(s) available for import\n"
                                 "1 unrecognised object(s) ignored\n");
    // Two points, the line with a length, and the triangular face's three sides.
    ASSERT_EQ(result->shapes.size(), 6u);
    EXPECT_EQ(result->shapes[0]->kind(), 1);
    EXPECT_EQ(result->shapes[0]->layer(), "loads__FX_5");
    // The layer name is split at the double underscore; the single one inside FX_5 stays. The
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(result->shapes[0]->keywords(), (QStringList{"loads", "FX_5"}));
    EXPECT_EQ(result->shapes[1]->layer(), "0") << "a point without a layer is on layer 0";
    EXPECT_EQ(result->shapes[2]->layer(), "") << "a line without a layer is on no layer";
    EXPECT_EQ(result->texts, (QStringList{"In a block", "Berm"}));
    // A construction line is a point and a direction: its second point lies 1 m along it.
    ASSERT_EQ(result->constructionLines.size(), 1u);
    EXPECT_EQ(result->constructionLines[0].x1, 1.0);
    EXPECT_EQ(result->constructionLines[0].y1, 2.0);
    // The direction (3, 4) has length 5, so one metre along it is (0.6, 0.8), and from (1, 2) the
    // second point is (1.6, 2.8).
    EXPECT_DOUBLE_EQ(result->constructionLines[0].x2, 1.6);
    EXPECT_DOUBLE_EQ(result->constructionLines[0].y2, 2.8);
    // A 3D face is its outline: corner by corner and back, the repeated corner giving no side.
    const std::vector<Segment> s = segments();
    // The first segment is the LINE from (0, 0) to (1, 1). The face's corners are (0, 0), (1, 0),
    // (1, 1) and (1, 1) again: the third side has no length, and the closing side is held as (0,
    // 0) to (1, 1).
    ASSERT_EQ(s.size(), 4u);
    // (A segment keeps its ends in order from the left.)
    const std::vector<std::array<double, 4>> sides{{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 1}};
    // The offsets skip what comes before the face: one segment in s, but three shapes in the
    // result, as the two points are shapes too.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        EXPECT_EQ((std::array<double, 4>{s[i + 1].x1, s[i + 1].y1, s[i + 1].x2, s[i + 1].y2}), sides[i]) << i;
        EXPECT_EQ(result->shapes[i + 3]->layer(), "face");
    }

    // The texts are the drawing's own: a second read does not see those of the first.
    ASSERT_TRUE(read(drawing(pairs({{0, "TEXT"}, {1, "Clay"}}))));
    EXPECT_EQ(result->texts, QStringList{"Clay"});
}

TEST_F(DxfReaderTest, AnArcGivesTenChordsOnItsCircle) {
    dxf::DxfBuffer buffer;
    // ARC entities in a drawing are ignored, so the arc is handed to the buffer directly. The
    // empty drawing read first declares no unit, and the arc's numbers count as metres.
    ASSERT_TRUE(buffer.ImportBytes(drawing(QByteArray())));
    // Centre (1, 0), radius 2, from angle 0 to 90. Both ends of every chord must lie 2 from the
    // centre, with 1e-12 allowed for rounding.
    buffer.AddArc(dxf::ArcRecord{1.0, 0.0, 2.0, 0.0, 90.0, "arc"});
    const std::unique_ptr<dxf::ImportedShapes> arc = buffer.importedShapes();
    ASSERT_EQ(arc->shapes.size(), 10u);
    for (geometry::IntersectShape* s : arc->shapes) {
        auto* l = dynamic_cast<geometry::IntersectLine*>(s);
        ASSERT_NE(l, nullptr);
        for (const geometry::Point* p : {l->firstPoint(), l->secondPoint()})
            EXPECT_NEAR(std::hypot(p->x() - 1.0, p->y()), 2.0, 1e-12);
        EXPECT_EQ(s->layer(), "arc");
    }
}

/// Files that are no DXF drawing, or are broken inside, give their message (or an exception
/// the project's import reports) and no result.
TEST_F(DxfReaderTest, MalformedFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* report;
    };
    for (const Case& c : {
             // The length is given because the bytes contain NULs, at which a plain C string would
             // end: 18 characters of name, 2 of line end, 1 control byte, 3 NULs and the 7 of
             // SECTION make 31.
             Case{"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION", 31),
                  "Cannot read binary DXF file; please convert to ASCII DXF and try again."},
             Case{"no section", "0\nLINE\n10\n1\n", "Failed to import DXF. Invalid file."},
             Case{"plain text", "just some words\n", "Failed to import DXF. Invalid file."},
             Case{"empty", "", ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.bytes));
        EXPECT_EQ(reader->message(), c.report);
    }
    // Lower-case "section" before the first NUL passes the check.
    EXPECT_TRUE(read("999\nsection\n"));

    struct Thrown {
        const char* name;
        QByteArray bytes;
        int code;
    };
    // Code 4001 is for a unit declaration whose next pair does not have code 70, 4002 for a
    // coordinate that is not finite. 1e400 is already too large for a double, while 1e300 fits and
    // only goes past the limit of about 1.8e308 when multiplied by the metres of unit 20.
    for (const Thrown& t : {
             Thrown{"unit declaration", pairs({{0, "SECTION"}, {9, "$INSUNITS"}, {9, "4"}}), 4001},
             Thrown{"not a number", drawing(pairs({{0, "LINE"}, {10, "nan"}, {11, "1"}})), 4002},
             Thrown{"infinite", drawing(pairs({{0, "POINT"}, {10, "1e400"}})), 4002},
             Thrown{"overflow by unit", drawing(pairs({{0, "POINT"}, {10, "1e300"}}), "20"), 4002},
         }) {
        SCOPED_TRACE(t.name);
        dxf::DxfBuffer buffer;
        try {
            buffer.ImportBytes(t.bytes);
            // Reached only when nothing was thrown; it marks the test as failed but lets the
            // remaining cases run.
            ADD_FAILURE() << "no exception";
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), t.code);
        }
        // The reason travels in the exception alone; the buffer's own message stays empty.
        EXPECT_EQ(buffer.message(), "");
    }
}

/// A coordinate or count that is no number refuses the whole drawing, naming its line; a long
/// value is read whole and the pairs after it stay in step.
TEST_F(DxfReaderTest, ValuesAreReadWholeAndAValueThatIsNoNumberRefusesTheDrawing) {
    const QByteArray longText(5000, 'w');
    // The LINE after the text is the check: if the 5000 characters were read in pieces, a piece
    // would be taken for a code and the line's pairs would be lost or shifted.
    ASSERT_TRUE(read(drawing(pairs({{0, "TEXT"}, {1, longText.constData()}}) + line(0, 0, 2, 0))));
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_DOUBLE_EQ(segments()[0].x2, 2.0);
    EXPECT_EQ(result->texts, QStringList{QString::fromLatin1(longText)});

    struct Case {
        const char* name;
        QByteArray entities;
        const char* value;
    };
    // A valid LINE stands before each bad value, so the refusal comes when the reader has already
    // met an entity it could import.
    const QByteArray good = line(0, 0, 1, 0);
    for (const Case& c : {
             Case{"decimal comma", pairs({{0, "LINE"}, {10, "1,5"}, {20, "0"}, {11, "2"}, {21, "0"}}), "1,5"},
             Case{"letters", pairs({{0, "POINT"}, {10, "1"}, {20, "abc"}}), "abc"},
             Case{"empty", pairs({{0, "POINT"}, {10, ""}}), ""},
             Case{"count", pairs({{0, "LWPOLYLINE"}, {90, "four"}, {10, "0"}, {20, "0"}}), "four"},
             Case{"flags", pairs({{0, "POLYLINE"}, {70, "1x"}, {0, "SEQEND"}}), "1x"},
             Case{"bulge", pairs({{0, "LWPOLYLINE"}, {90, "1"}, {10, "0"}, {20, "0"}, {42, "0.5.1"}}),
                  "0.5.1"},
         }) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = drawing(good + c.entities, "6");
        // The line of the bad value: the first value line after the good LINE that holds it.
        const QList<QByteArray> lines = bytes.split('\n');
        int at = 0;
        for (int i = 20 + 1; i < lines.size(); i += 2)
            if (lines[i] == c.value && lines[i - 1] != "0") {
                at = i + 1;
                break;
            }
        // Zero means the value was not found, and the message below would then be compared with a
        // wrong line number.
        ASSERT_GT(at, 0);
        dxf::DxfBuffer buffer;
        try {
            buffer.ImportBytes(bytes);
            ADD_FAILURE() << "no exception";
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), dxf::DxfBuffer::invalidNumber);
            // The message must quote the value exactly as the drawing holds it, so the empty one
            // appears as two quotation marks with nothing between them.
            EXPECT_EQ(QString::fromUtf8(e.message()),
                      QStringLiteral("Line %1 of the DXF file holds \"%2\" where a number is expected; "
                                     "nothing was imported.")
                          .arg(at)
                          .arg(QString::fromLatin1(c.value)));
        }
    }
    // Numbers as drawings write them.
    for (const char* number : {"1.5", "-2", "+3", ".5", "1e3", "7."}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(read(drawing(pairs({{0, "POINT"}, {10, number}, {20, "0"}}))));
    }
}

TEST_F(DxfReaderTest, DamagedPairsNeverReadPastTheData) {
    // Truncated entities, a value line of 1500 characters, an unterminated last line and codes
    // that are no numbers: the reader keeps to the data and finishes, or refuses a value cut off.
    const QByteArray longValue(1500, 'x');
    // The first input is cut inside the word ENDSEC, after a LINE without its second end; the
    // second stops after the x of a vertex, with no line end; the third stops after a code that
    // has no value. Finishing and refusing with invalidNumber are both accepted.
    for (const QByteArray& bytes : {
             drawing(pairs({{0, "LINE"}, {10, "1"}})).left(40),
             QByteArray("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n1"),
             QByteArray("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2\n10"),
         }) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        dxf::DxfBuffer buffer;
        try {
            EXPECT_TRUE(buffer.ImportBytes(bytes));
        } catch (const kfx::Exception& e) {
            EXPECT_EQ(e.code(), dxf::DxfBuffer::invalidNumber);
        }
    }
    for (const QByteArray& bytes : {
             drawing(pairs({{0, "LINE"}, {8, longValue.constData()}, {11, "5"}})),
             drawing(QByteArray("abc\nHATCH\n") + line(0, 0, 2, 0)),
         }) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        EXPECT_TRUE(read(bytes));
    }
    // The result is that of the last input in the list, so the one with the code "abc" must stay
    // last: its LINE has to be read whole although the pair before it has no valid code.
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_DOUBLE_EQ(segments()[0].x2, 2.0);
}

TEST_F(DxfReaderTest, FilesAreReadFromDisk) {
    QTemporaryDir folder;
    const QString name = folder.filePath("plan.dxf");
    {
        // The inner block destroys the file object, which flushes and closes it, before the reader
        // opens the same name.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(drawing(line(0, 0, 5, 0, "base"), "5"));
    }
    dxf::DxfBuffer buffer;
    ASSERT_TRUE(buffer.ImportFile(name));
    EXPECT_EQ(buffer.importedShapes()->units, 5);
    dxf::DxfBuffer missing;
    // A file that cannot be opened gives false, with neither an exception nor a message.
    EXPECT_FALSE(missing.ImportFile(folder.filePath("none.dxf")));
    EXPECT_EQ(missing.message(), "");
}

/// A drawing as a CAD library writes it (tests/data/drawings/make_drawings.py): millimetres, a
/// closed LWPOLYLINE with flags 129, an old-style POLYLINE, a POINT, a TEXT and an XLINE.
TEST_F(DxfReaderTest, ADrawingWrittenByACadLibraryIsReadWhole) {
    dxf::DxfBuffer buffer;
    ASSERT_TRUE(buffer.ImportFile(vireo::test::dataPath("drawings/footing-mm.dxf")));
    EXPECT_EQ(buffer.message(), "Identified 1 DXF Point(s) available for import\n"
                                "Identified 1 DXF Polyline(s) available for import\n"
                                "Identified 1 DXF Polygon(s) available for import\n"
                                "Identified 1 DXF Text string(s) available for import\n"
                                "Identified 1 construction line(s) available for import\n");
    // The shapes go into the fixture's result because segments() reads only from there.
    result = buffer.importedShapes();
    EXPECT_EQ(result->units, 4);
    const std::vector<Segment> s = segments();
    // Four sides for each of the two outlines; one left open would give seven.
    ASSERT_EQ(s.size(), 8u) << "both outlines closed";
    // The comparison is exact and in metres: a coordinate left in millimetres, such as 4000, would
    // fail.
    for (const Segment& line : s)
        for (double x : {line.x1, line.x2})
            EXPECT_TRUE(x == 0.0 || x == 1.0 || x == 4.0) << x;
    EXPECT_EQ(result->shapes.front()->layer(), "soil");
    EXPECT_EQ(result->texts, QStringList{"Strip footing"});
    ASSERT_EQ(result->constructionLines.size(), 1u);
    const dxf::LineRecord& guide = result->constructionLines[0];
    EXPECT_DOUBLE_EQ(guide.y1, 1.0);
    // The guide runs level at y = 1, so its second point, 1 m along, differs in x alone.
    EXPECT_DOUBLE_EQ(guide.x2 - guide.x1, 1.0);
    EXPECT_DOUBLE_EQ(guide.y2, 1.0);
}

/// Damaged copies of a drawing with every kind of entity (bytes changed, lines dropped, repeated
/// or cut short, fixed seed): each is read through or refused with the reader's exception, and
/// every coordinate read is a finite number.
TEST_F(DxfReaderTest, DamagedDrawingsAreReadOrRefused) {
    QFile seed(vireo::test::dataPath("dxf-fuzz-regressions/seed-drawing.dxf"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = seed.readAll().split('\n');
    ASSERT_GT(lines.size(), 50);
    // Codes, numbers and entity names that the reader reacts to, so that a damaged line often
    // still means something to it; the empty one stands for a blank line.
    const char* tokens[] = {"0",      "10",        "20",         "70",       "90",
                            "nan",    "-1e308",    "1e308",      "SECTION",  "ENTITIES",
                            "ENDSEC", "LINE",      "LWPOLYLINE", "POLYLINE", "VERTEX",
                            "SEQEND", "$INSUNITS", "20",         "-7",       ""};
    std::mt19937 random(7);
    // The remainder is taken directly since the C++ standard fixes what mt19937 yields but not
    // what its distributions make of it, so the same damage comes up with every library. n must be
    // above 0.
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 3000; ++round) {
        QList<QByteArray> damaged = lines;
        // One to four edits, each made on the result of the one before, so the list's size is
        // asked for anew every time.
        for (int edits = 1 + pick(4); edits > 0; --edits) {
            const int at = pick(static_cast<int>(damaged.size()));
            switch (pick(4)) {
            case 0:
                damaged[at] = tokens[pick(static_cast<int>(std::size(tokens)))];
                break;
            case 1:
                damaged.removeAt(at);
                break;
            case 2:
                damaged.insert(at, damaged[pick(static_cast<int>(damaged.size()))]);
                break;
            default:
                // Cuts the drawing short before line at; with at = 0 nothing is left.
                damaged = damaged.mid(0, at);
                break;
            }
            // Removing the last line or cutting at 0 empties the list, and pick() would then
            // divide by zero in the next edit.
            if (damaged.isEmpty())
                damaged.append("0");
        }
        dxf::DxfBuffer buffer;
        try {
            // A plain refusal returns false and leaves no shapes to look at, so the round ends
            // here.
            if (!buffer.ImportBytes(damaged.join('\n')))
                continue;
        } catch (const kfx::Exception& e) {
            // Any other code stops the test, and an exception of another type leaves it uncaught,
            // which GoogleTest reports as a failure.
            ASSERT_TRUE(e.code() == 4001 || e.code() == 4002) << e.what();
            continue;
        }
        const std::unique_ptr<dxf::ImportedShapes> read = buffer.importedShapes();
        for (geometry::IntersectShape* shape : read->shapes) {
            const kfx::BoundingBox box = shape->boundingBox();
            ASSERT_TRUE(std::isfinite(box.minX()) && std::isfinite(box.maxX()) && std::isfinite(box.minY()) &&
                        std::isfinite(box.maxY()))
                << "round " << round;
        }
    }
}

/// Inputs the fuzzer kept: each is read through or refused, never more.
TEST_F(DxfReaderTest, FuzzInputsAreReadOrRefused) {
    const QDir folder(vireo::test::dataPath("dxf-fuzz-regressions"));
    // The folder also holds the seed drawing used above, which is read here undamaged. Sorting by
    // name gives the same order on each run.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // With a missing or empty folder the loop would have nothing to do and the test would pass
    // without reading a file.
    ASSERT_FALSE(names.isEmpty()) << folder.absolutePath().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        dxf::DxfBuffer buffer;
        try {
            // Only an accepted input has to have a result; one refused with false needs no further
            // check.
            if (buffer.ImportBytes(file.readAll())) {
                EXPECT_NE(buffer.importedShapes(), nullptr);
            }
        } catch (const kfx::Exception& e) {
            EXPECT_TRUE(e.code() == 4001 || e.code() == 4002) << e.what();
        }
    }
}

} // namespace
