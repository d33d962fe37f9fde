/*
 * Reads an ASCII DXF drawing into shapes, texts and construction lines. ImportFile() and
 * ImportBytes() load the whole text, and ParseBuffer() walks it through one shared cursor as pairs
 * of lines, a group code and then a value. For an entity it knows, it calls a reader that consumes
 * the entity's pairs and puts the cursor back on the pair that ended them, then usually an Add
 * method that stores the result in imported. Coordinates that aren't numbers throw, so
 * construction lines enter the project only after the whole parse has succeeded.
 */
#include "dxf/DxfBuffer.h"

#include "geometry/IntersectLine.h"
#include "geometry/IntersectShape.h"
#include "geometry/Point.h"
#include "kfx/app/Project.h"
#include "kfxcore/Exception.h"
#include "kfx/object/ObjectView.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace dxf {

namespace {

/// The C library's atoi of a line, limited to the 32-bit range.
std::int32_t lineToInt(const QByteArray& line) {
    errno = 0;
    // strtol skips leading blanks and stops at the first character that is no digit, so "  10"
    // gives 10, while a blank line or plain text gives 0. The clamp matters where long is wider
    // than 32 bits.
    const long value = std::strtol(line.constData(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

} // namespace

DxfBase::~DxfBase() = default;

DxfBuffer::DxfBuffer() = default;

DxfBuffer::~DxfBuffer() = default;

// Starts each import with a new part and a new ImportedShapes. On false, no construction line has
// been created in the project.
bool DxfBuffer::ImportFile(const QString& name) {
    fileName = name;
    part = std::make_unique<kfx::Part>();
    imported = std::make_unique<ImportedShapes>();
    if (!ReadDxf2Buffer() || !ParseBuffer())
        return false;
    createConstructionLines();
    return true;
}

bool DxfBuffer::ImportBytes(const QByteArray& bytes) {
    part = std::make_unique<kfx::Part>();
    imported = std::make_unique<ImportedShapes>();
    data = bytes;
    // As a file read in text mode: each carriage return and line feed becomes a line feed.
    data.replace("\r\n", "\n");
    // Taken after the replacement, which shortens the data; the cursor and every end test count in
    // these shortened bytes.
    size = data.size();
    cursor = 0;
    if (size == 0 || !ParseBuffer())
        return false;
    createConstructionLines();
    return true;
}

bool DxfBuffer::ReadDxf2Buffer() {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    file.close();
    data.replace("\r\n", "\n");
    size = data.size();
    cursor = 0;
    // An empty file holds no drawing; the caller says so (the report stays empty).
    return size != 0;
}

// Returns the line without its line feed and moves the cursor past it. In "0\nEOF" (5 bytes) the
// second line has no line feed, so the cursor ends at 6, beyond size. That is why start is
// clamped: further reads give empty lines instead of leaving the data.
QByteArray DxfBuffer::readLine() {
    // A line is read whole, however long: cutting it would shift every later pair.
    const std::int64_t start = std::min(cursor, size);
    std::int64_t end = data.indexOf('\n', start);
    if (end < 0)
        end = size;
    cursor = end + 1;
    return data.mid(start, end - start);
}

std::int32_t DxfBuffer::ReadCode() { return lineToInt(readLine()); }

QString DxfBuffer::ReadValue() { return QString::fromUtf8(readLine()); }

// Strips tabs, spaces and line ends from the back but only tabs and spaces from the front; a value
// of blanks alone becomes empty. Entity names are compared exactly, so padding left in place would
// hide them.
QString DxfBuffer::TrimValue(const QString& value) {
    int end = value.size();
    while (end > 0) {
        const QChar c = value.at(end - 1);
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            break;
        --end;
    }
    int begin = 0;
    while (begin < end && (value.at(begin) == ' ' || value.at(begin) == '\t'))
        ++begin;
    return value.mid(begin, end - begin);
}

std::int32_t DxfBuffer::readPair(QString& value) {
    const std::int32_t code = ReadCode();
    // Noted between the code and the value, so that refuse() can name the value's own line.
    valueStart_ = std::min(cursor, size);
    value = TrimValue(ReadValue());
    return code;
}

// refuse() throws, so a value is returned only when parseNumber() accepted the text.
double DxfBuffer::number(const QString& value) const {
    double read = 0.0;
    if (!parseNumber(value, read))
        refuse(value);
    return read;
}

// Uses the unit factor in force at the time of reading, so the unit declaration has to be met
// before the coordinates. Finiteness is tested after scaling, because a large number can overflow
// only when multiplied.
double DxfBuffer::metres(const QString& value) const {
    const double read = number(value) * units.factor;
    if (!std::isfinite(read))
        refuse(value);
    return read;
}

std::int32_t DxfBuffer::integer(const QString& value) const {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamped before the cast, since converting a double outside the integer's range is undefined
    // in C++. Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int32_t>(std::trunc(std::clamp(number(value), lo, hi)));
}

void DxfBuffer::refuse(const QString& value) const {
    const std::int64_t line = data.left(valueStart_).count('\n') + 1;
    const QString shown = value.size() > 40 ? value.left(40) + QStringLiteral("...") : value;
    const QByteArray text =
        QStringLiteral(
            "Line %1 of the DXF file holds \"%2\" where a number is expected; nothing was imported.")
            .arg(line)
            .arg(shown)
            .toUtf8();
    throw kfx::Exception(text.constData(), invalidNumber);
}

// Hands the pairs of one entity to apply until a code 0 or the end of the data. The code 0 pair
// isn't passed on; the cursor returns to its start so that ParseBuffer() reads it again as the
// next entity's name. A code line without a number reads as 0 and so ends the entity too. At least
// one pair is read, even at the end.
template <class Apply> void DxfBuffer::readGroups(Apply apply) {
    std::int64_t start = cursor;
    std::int32_t code = 0;
    do {
        start = cursor;
        QString value;
        code = readPair(value);
        if (code != 0)
            apply(code, value);
    } while (cursor < size && code != 0);
    cursor = start;
}

// Groups that are absent leave the record's initial values, and unlisted codes are ignored without
// being read as numbers.
void DxfBuffer::ReadPoint(PointRecord& r) {
    readGroups([&](std::int32_t code, const QString& value) {
        switch (code) {
        case 8:
            r.layer = value;
            break;
        case 10:
            r.x = metres(value);
            break;
        case 20:
            r.y = metres(value);
            break;
        case 30:
            r.z = metres(value);
            break;
        default:
            break;
        }
    });
}

void DxfBuffer::ReadLine(LineRecord& r) { readLineGroups(r, nullptr); }

// Serves both kinds of line. With a null direction, groups 11, 21 and 31 are the second point and
// are scaled to metres; otherwise they go unscaled into the three elements direction points to,
// and the record's second point stays untouched.
void DxfBuffer::readLineGroups(LineRecord& r, double* direction) {
    readGroups([&](std::int32_t code, const QString& value) {
        switch (code) {
        case 8:
            r.layer = value;
            break;
        case 10:
            r.x1 = metres(value);
            break;
        case 20:
            r.y1 = metres(value);
            break;
        case 30:
            r.z1 = metres(value);
            break;
        case 11:
            (direction ? direction[0] : r.x2) = direction ? number(value) : metres(value);
            break;
        case 21:
            (direction ? direction[1] : r.y2) = direction ? number(value) : metres(value);
            break;
        case 31:
            (direction ? direction[2] : r.z2) = direction ? number(value) : metres(value);
            break;
        default:
            break;
        }
    });
}

void DxfBuffer::ReadXLine(LineRecord& r) {
    // Groups 11, 21 and 31 of a construction line are its direction, a vector without unit.
    double d[3] = {0.0, 0.0, 0.0};
    readLineGroups(r, d);
    // The second point one metre along the direction; without a direction, on the first.
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A direction of (3, 4, 0) has length 5 and scale 0.2, which places the second point at (0.6,
    // 0.8, 0) from the first. A length that is zero or overflows to infinity gives scale 0.
    const double scale = length > 0.0 && std::isfinite(length) ? 1.0 / length : 0.0;
    r.x2 = r.x1 + d[0] * scale;
    r.y2 = r.y1 + d[1] * scale;
    r.z2 = r.z1 + d[2] * scale;
}

void DxfBuffer::ReadLwPolyline(PolylineRecord& r) {
    VertexRecord vertex;
    bool first = true;
    readGroups([&](std::int32_t code, const QString& value) {
        switch (code) {
        case 8:
            r.layer = value;
            break;
        case 90:
            r.count = integer(value);
            break;
        case 70:
            r.flags = integer(value);
            break;
        case 10:
            // Group 10 opens a vertex, so it first stores the one before. With three vertices, the
            // second and third 10 store the first two, and the push after the loop stores the
            // last.
            if (!first)
                r.vertices.push_back(vertex);
            first = false;
            vertex.x = metres(value);
            break;
        case 20:
            vertex.y = metres(value);
            break;
        case 42:
            vertex.bulge = number(value);
            break;
        default:
            break;
        }
    });
    r.vertices.push_back(vertex);
}

// Unlike the other readers, this one runs across several entities: the polyline's own groups, one
// VERTEX per corner and the closing SEQEND, each opened by a code 0. readGroups() would stop at
// the first of these, so the loop keeps its own level. A polyline with two corners passes through
// polyline, vertex, vertexDone, vertex, vertexDone and afterSequenceEnd.
void DxfBuffer::ReadPolyline(PolylineRecord& r) {
    enum class Level { polyline, vertex, vertexDone, afterSequenceEnd };
    Level level = Level::polyline;
    VertexRecord vertex;
    double bulge = 0.0;
    std::int64_t start = cursor;
    std::int32_t code = 0;
    for (;;) {
        start = cursor;
        QString value;
        code = readPair(value);
        if (code == 0) {
            // SEQEND can carry groups of its own; they are read and dropped until the next code 0,
            // which belongs to the following entity.
            if (level == Level::afterSequenceEnd)
                break;
            if (value == QLatin1String("VERTEX")) {
                // Adds to whatever count the polyline's header gave; AddPolyline() limits the
                // result to the vertices actually stored.
                ++r.count;
                level = Level::vertex;
                // A vertex starts from the bulge given in the polyline's own groups, with its
                // coordinates at zero.
                vertex = VertexRecord{0.0, 0.0, bulge};
            } else if (value == QLatin1String("SEQEND")) {
                level = Level::afterSequenceEnd;
            } else {
                // Another entity before SEQEND also ends the polyline; its name is read again
                // after the cursor goes back.
                break;
            }
        } else if (level == Level::polyline) {
            switch (code) {
            case 8:
                r.layer = value;
                break;
            case 90:
                r.count = integer(value);
                break;
            case 70:
                r.flags = integer(value);
                break;
            case 42:
                bulge = number(value);
                break;
            default:
                break;
            }
        } else if (level == Level::vertex) {
            if (code == 10) {
                vertex.x = metres(value);
            } else if (code == 20) {
                // The y value completes a vertex, so x has to come first. The change of level then
                // keeps later groups of the same VERTEX from storing it twice.
                vertex.y = metres(value);
                r.vertices.push_back(vertex);
                level = Level::vertexDone;
            }
        }
        if (cursor >= size)
            break;
    }
    // Back to the pair that ended the loop, as readGroups() does, so that ParseBuffer() sees the
    // next entity.
    cursor = start;
}

void DxfBuffer::ReadCircle() {
    readGroups([](std::int32_t, const QString&) {});
}

void DxfBuffer::ReadArc(ArcRecord& r) {
    readGroups([&](std::int32_t code, const QString& value) {
        switch (code) {
        case 10:
            r.cx = metres(value);
            break;
        case 20:
            r.cy = metres(value);
            break;
        case 40:
            r.radius = metres(value);
            break;
        case 50:
            // Angles carry no length unit and are kept as read, whereas centre and radius are
            // scaled to metres.
            r.startAngle = number(value);
            break;
        case 51:
            r.endAngle = number(value);
            break;
        default:
            break;
        }
    });
}

void DxfBuffer::Read3dFace(FaceRecord& r) {
    readGroups([&](std::int32_t code, const QString& value) {
        if (code == 8) {
            r.layer = value;
            return;
        }
        // The last digit is the corner and the first the axis: 12 is x of corner 2, and 23 is y of
        // corner 3.
        const int corner = code % 10;
        const int axis = code / 10;
        // Tested before metres() is called, because other groups of a face may hold text, which
        // would be refused as a number. Code 24 is dropped for its corner 4, and 40 for exceeding
        // 33.
        if (code < 10 || code > 33 || corner > 3)
            return;
        const double v = metres(value);
        const auto c = static_cast<std::size_t>(corner);
        if (axis == 1)
            r.x[c] = v;
        else if (axis == 2)
            r.y[c] = v;
        else if (axis == 3)
            r.z[c] = v;
    });
}

void DxfBuffer::ReadTextEntity() {
    readGroups([this](std::int32_t code, const QString& value) {
        if (code == 1)
            imported->texts.append(value);
    });
}

void DxfBuffer::SkipEntity() {
    readGroups([](std::int32_t, const QString&) {});
}

// Checks that the text looks like a DXF file, then walks it pair by pair and reports what was
// found. Returns false only at that check; a bad number or unit declaration leaves by exception
// instead. The order of the branches matters, since several of them overlap.
bool DxfBuffer::ParseBuffer() {
    // Only the check below stops at the first zero byte; a binary DXF file has its signature
    // before that byte, so it can be told from an invalid file.
    const qsizetype nul = data.indexOf('\0');
    const QByteArray text = nul < 0 ? data : data.left(nul);
    if (!text.toUpper().contains("SECTION")) {
        report =
            text.contains("AutoCAD Binary DXF")
                ? QStringLiteral("Cannot read binary DXF file; please convert to ASCII DXF and try again.")
                : QStringLiteral("Failed to import DXF. Invalid file.");
        return false;
    }

    bool inEntities = false;
    bool unitsFound = false;
    int points = 0, lines = 0, polylines = 0, polygons = 0, faces = 0, splines = 0, circles = 0, arcs = 0,
        texts = 0, constructionLines = 0, unrecognised = 0;
    while (cursor < size) {
        QString value;
        const std::int32_t code = readPair(value);
        // Comes before the section test, so texts outside the entities section, such as those in
        // blocks, are collected too. Requiring code 0 keeps a layer or style named TEXT from being
        // taken for an entity.
        if (code == 0 && value == QLatin1String("TEXT")) {
            ReadTextEntity();
            ++texts;
        } else if (value == QLatin1String("$INSUNITS")) {
            // The variable's name is followed by a pair of its own, code 70 and then the unit's
            // number, so two plain lines are read here.
            if (ReadCode() != 70)
                throw kfx::Exception("Invalid DXF unit declaration", invalidUnits);
            units.SetCode(ReadCode());
            unitsFound = true;
        } else if (value == QLatin1String("ENTITIES")) {
            // Until this value is met, pairs from headers, tables and blocks pass by without
            // effect, apart from the texts and the unit handled above.
            inEntities = true;
        } else if (!inEntities) {
        } else if (value == QLatin1String("ENDSEC")) {
            // Ends the walk with the entities section; whatever follows in the file isn't read.
            break;
        } else if (value == QLatin1String("POINT")) {
            PointRecord r;
            ReadPoint(r);
            AddPoint(r);
            ++points;
        } else if (value == QLatin1String("LWPOLYLINE")) {
            // This branch and the one for LINE must stay ahead of the test for values starting
            // with L, which would swallow both.
            PolylineRecord r;
            ReadLwPolyline(r);
            AddPolyline(r);
            ++polylines;
        } else if (value == QLatin1String("LINE")) {
            LineRecord r;
            ReadLine(r);
            AddLine(r);
            ++lines;
        } else if (value.startsWith(QLatin1Char('L'))) {
            // The walk goes on with the entity's own pairs.
        } else if (value == QLatin1String("POLYLINE")) {
            PolylineRecord r;
            ReadPolyline(r);
            AddPolyline(r);
            ++polygons;
        } else if (value == QLatin1String("XLINE")) {
            LineRecord r;
            ReadXLine(r);
            AddXLine(r);
            ++constructionLines;
        } else if (value == QLatin1String("CIRCLE")) {
            ReadCircle();
            AddCircle();
            ++circles;
        } else if (value == QLatin1String("ARC")) {
            ArcRecord r;
            ReadArc(r);
            ++arcs;
        } else if (value == QLatin1String("SPLINE")) {
            SkipEntity();
            AddSpline();
            ++splines;
        } else if (value == QLatin1String("3DFACE")) {
            FaceRecord r;
            Read3dFace(r);
            Add3dFace(r);
            ++faces;
        } else {
            // Consumes the entity's pairs; otherwise the walk would take each of its values for
            // another entity name and count it as well.
            SkipEntity();
            ++unrecognised;
        }
    }
    if (!unitsFound)
        units.SetCode(0);
    imported->units = units.code;

    // Adds one line to the report for a count that isn't zero, so kinds absent from the drawing go
    // unmentioned.
    const auto line = [this](int count, const char* text) {
        if (count != 0)
            report += QString::fromLatin1(text).arg(count) + QLatin1Char('\n');
    };
    line(points, "Identified %1 DXF Point(s) available for import");
    line(lines, "Identified %1 DXF Line(s) available for import");
    line(polylines, "Identified %1 DXF Polyline(s) available for import");
    line(polygons, "Identified %1 DXF Polygon(s) available for import");
    line(faces, "Identified %1 DXF 3D face(s) available for import");
    line(splines, "%1 DXF Spline(s) ignored");
    line(circles, "%1 DXF Circle(s) ignored");
    line(arcs, "%1 DXF Arc(s) ignored");
    line(texts, "Identified %1 DXF Text string(s) available for import");
    line(constructionLines, "Identified %1 construction line(s) available for import");
    line(unrecognised, "%1 unrecognised object(s) ignored");
    return true;
}

void DxfBuffer::AddPoint(PointRecord record) {
    auto shape = std::make_unique<geometry::PointShape>(record.x, record.y, record.z);
    shape->setLayer(record.layer);
    imported->add(std::move(shape));
}

void DxfBuffer::AddLine(LineRecord record) {
    const geometry::Point start(record.x1, record.y1, record.z1);
    const geometry::Point end(record.x2, record.y2, record.z2);
    // Drops lines whose ends are equal. Add3dFace() and AddPolyline() rely on this for repeated
    // corners and don't test for them.
    if (start == end)
        return;
    auto shape = std::make_unique<geometry::IntersectLine>(start, end);
    shape->setLayer(record.layer);
    imported->add(std::move(shape));
}

// Only the record is kept; createConstructionLines() makes the project's objects once parsing is
// over.
void DxfBuffer::AddXLine(LineRecord record) { imported->constructionLines.push_back(record); }

void DxfBuffer::Add3dFace(FaceRecord record) {
    // The face's outline is what a plane model can take of it: it closes into a solid like a
    // closed polyline. A triangle's repeated corner gives no side of no length.
    for (std::size_t i = 0; i < 4; ++i) {
        // Wraps from the last corner to the first. A triangle that repeats corner 2 as corner 3
        // yields the sides 0-1, 1-2 and 3-0, while 2-3 has no length and is dropped.
        const std::size_t j = (i + 1) % 4;
        AddLine(LineRecord{record.x[i], record.y[i], record.z[i], record.x[j], record.y[j], record.z[j],
                           record.layer});
    }
}

void DxfBuffer::AddArc(ArcRecord record) {
    constexpr double degree = std::numbers::pi / 180.0;
    constexpr int chords = 10;
    double previousX = 0.0, previousY = 0.0;
    for (int k = 0; k <= chords; ++k) {
        const double angle =
            (record.startAngle + (record.endAngle - record.startAngle) * k / static_cast<double>(chords)) *
            degree;
        const double x = record.cx + record.radius * std::cos(angle);
        const double y = record.cy + record.radius * std::sin(angle);
        if (k > 0)
            AddLine(LineRecord{previousX, previousY, 0.0, x, y, 0.0, record.layer});
        previousX = x;
        previousY = y;
    }
}

void DxfBuffer::AddPolyline(PolylineRecord record) {
    // The smaller of the declared count and the vertices read, so a wrong count in the file can't
    // index past the list.
    const std::int64_t n =
        std::min<std::int64_t>(record.count, static_cast<std::int64_t>(record.vertices.size()));
    if (n <= 0)
        return;
    const auto segment = [&](std::int64_t i, std::int64_t j) {
        const VertexRecord& a = record.vertices[static_cast<std::size_t>(i)];
        const VertexRecord& b = record.vertices[static_cast<std::size_t>(j)];
        AddLine(LineRecord{a.x, a.y, 0.0, b.x, b.y, 0.0, record.layer});
    };
    // Joins neighbours with straight sides in the plane z = 0. Four vertices give 0-1, 1-2 and
    // 2-3, and a closed polyline adds 3-0. A single closed vertex gives a side of no length, which
    // AddLine() drops.
    for (std::int64_t i = 0; i + 1 < n; ++i)
        segment(i, i + 1);
    // Bit 1 closes the polyline, whatever the other bits say (128: linetype pattern).
    if (record.flags & 1)
        segment(n - 1, 0);
}

void DxfBuffer::createConstructionLines() {
    // The lines belong to the project's construction lines: without a project there is none.
    if (!project_)
        return;
    for (const LineRecord& r : imported->constructionLines) {
        // An XLINE without a usable direction has both points in the same place and defines no
        // line.
        if (!r.hasLength())
            continue;
        auto* line = new kfx::ConstructionLine(project_, geometry::Point(r.x1, r.y1, r.z1),
                                               geometry::Point(r.x2, r.y2, r.z2), true);
        if (kfx::ObjectView* view = line->view())
            view->show();
    }
}

} // namespace dxf

namespace dxf {

namespace {

/// The project's DXF import reads through a DxfBuffer.
class Reader : public kfx::DxfReader {
public:
    // Has to be called before an import that should bring construction lines, since they are
    // created at the end of that import and only for a project already set.
    void setProject(kfx::Project* project) override { buffer_.setProject(project); }
    bool importFile(const QString& fileName) override { return buffer_.ImportFile(fileName); }
    QString message() const override { return buffer_.message(); }
    // Every import fills a new ImportedShapes, so a result taken earlier isn't changed by the next
    // import.
    std::shared_ptr<ImportedShapes> takeImported() override { return buffer_.importedShapes(); }

private:
    DxfBuffer buffer_;
};

} // namespace

std::unique_ptr<kfx::DxfReader> newReader() { return std::make_unique<Reader>(); }

} // namespace dxf
