// The drawing export: a project written as an R2000 drawing exchange file, every record of the
// header, tables, blocks and objects as CAD programs expect it, and one entity per model shape.

#include "dxf/DxfBuffer.h"

#include "geometry/Point.h"
#include "geometry/SingleArc.h"
#include "geometry/Vector.h"
#include "kfx/app/Project.h"
#include "kfx/part/Part.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/shapes/Circle.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/Cylinder.h"
#include "kfx/shapes/Hexahedron.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/Sphere.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/shapes/Triangle.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <typeinfo>
#include <utility>
#include <vector>

namespace dxf {

namespace {

// Converts the radians that angleTo gets back into degrees, the unit an ARC's start and end angles
// are written in.
constexpr double pi = 3.141592653589793;

/// The layer of the model's shapes, named as the plot's drawing names it.
QString modelLayer() { return QLatin1String(kfx::DxfFileWriter::modelLayer); }
/// The colour of the model's layer: white (black on a light background).
constexpr std::int32_t modelColour = 7;
/// The declared layers besides layer 0 take fixed handles from here up to 0x2F, which nothing
/// else uses, so that the entities' handles start at 0x31 however many layers there are.
constexpr std::int32_t firstLayerHandle = 0x28;
// The range 0x28 to 0x2F holds eight layers: the model's and seven from the extras. ExportLayer
// checks this bound, so a ninth layer keeps handle 0 instead of running into 0x30.
constexpr std::int32_t lastFixedHandle = 0x2F;

// Formats with WriterA::generalText instead of QString::number, so every coordinate, radius and
// angle in a coordinate block has the same number format. The result goes into the file unchanged
// through block().
QString number(double value) { return QString::fromLatin1(WriterA::generalText(value)); }

/// The group lines of a coordinate block carry one leading space (" 10").
void appendPoint(QStringList& lines, double x, double y, double z, int first = 10) {
    // The y and z codes follow from the x code by adding 10 and 20: first = 10 gives groups 10, 20
    // and 30, and first = 11 gives 11, 21 and 31, the second point of a LINE or the direction of
    // an XLINE. Six lines are appended per call, alternating code and value.
    lines << QStringLiteral(" %1").arg(first) << number(x) << QStringLiteral(" %1").arg(first + 10)
          << number(y) << QStringLiteral(" %1").arg(first + 20) << number(z);
}

void appendPoint(QStringList& lines, const kfx::Point* p, int first = 10) {
    // A missing point is written as the origin and not skipped. The number of vertices is written
    // ahead of the coordinates, so dropping one here would make that count wrong.
    if (p)
        appendPoint(lines, p->x(), p->y(), p->z(), first);
    else
        appendPoint(lines, 0.0, 0.0, 0.0, first);
}

// The count must be the same number the caller writes as group 90, and the facet must have at
// least that many points. Corners keep the facet's own order, which is the order the outline is
// drawn in.
void appendFacet(QStringList& lines, const kfx::Facet& facet, int count) {
    for (int i = 0; i < count; ++i)
        appendPoint(lines, facet.point(i));
}

/// The angle of the vector from the centre to p, counter-clockwise from +x, in degrees.
double angleTo(const geometry::Point& centre, const geometry::Point& p) {
    // Only the direction of this vector matters; its length has no effect on the angle.
    const geometry::Vector reference(5.0, 0.0, 0.0);
    // A point that coincides with the centre makes this the zero vector, which has no angle. That
    // is the case in which an arc export throws.
    const geometry::Vector towards(p.x() - centre.x(), p.y() - centre.y(), p.z() - centre.z());
    // The +z axis fixes the sense of rotation, so that angles are measured counter-clockwise as
    // seen from above. With the centre at (0, 0, 0), the point (0, 2, 0) gives pi/2 and so 90
    // degrees.
    return reference.angle(towards, geometry::Vector(0.0, 0.0, 1.0)) * 180.0 / pi;
}

} // namespace

DxfGeneral::DxfGeneral() = default;

DxfGeneral::~DxfGeneral() = default;

// Owns the writer's lifetime: it is made here, used by the other export methods without a null
// check, and released on every way out. Those methods may therefore run only inside this call or
// with a writer set up by a derived class.
void DxfGeneral::ExportFile(const QString& name, kfx::Project* project) {
    fileName = name;
    writer = std::make_unique<WriterA>(name, 0);
    // The constructor reports a failed open through this flag, so it has to be asked before
    // anything is written. The writer is released first to keep the member null outside an export.
    if (writer->OpenFailed()) {
        writer.reset();
        throw kfx::Exception("Could not open DXF file for writing. Please select a different location.",
                             kfx::FileWriter::openFailure);
    }
    try {
        // The file is also closed inside this call, so a failure while closing takes the same path
        // as a failure while writing.
        ExportDocument(project);
    } catch (...) {
        // Nothing of a failed export reaches the file.
        writer.reset();
        // Rethrows the original exception, so the caller sees its own code and message, for
        // example those of an arc that has no angle.
        throw;
    }
    writer.reset();
}

// Writes the sections in file order: header, tables, blocks, entities, objects, end of file. Later
// parts refer to handles fixed in earlier ones and the reverse, so a handle changed in one method
// has to be changed in its counterparts. A null project still gives a complete drawing, with an
// empty entities section.
void DxfGeneral::ExportDocument(kfx::Project* project) {
    Writer& w = *writer;
    w.SectionHeader();
    ExportHeader();
    w.SectionEnd();

    w.SectionTables();
    ExportVPort();
    // The number passed to a table's head states how many entries follow, so it must change along
    // with the ExportLineType calls below.
    w.TableLinetypes(2);
    ExportLineType({QStringLiteral("BYBLOCK"), 0});
    ExportLineType({QStringLiteral("BYLAYER"), 0});
    w.TableEnd();
    // Taken once, before the table's head, because the head needs the number of layers. With a
    // model and two distinct extra layers the list has three entries and the head gets 4, the
    // extra one being layer 0.
    const auto layers = drawnLayers();
    w.TableLayers(1 + static_cast<int>(layers.size()));
    ExportLayer({QStringLiteral("0"), 0},
                EntityAttributes{QString(), 250, 100, QStringLiteral("CONTINUOUS")});
    // The width -1 makes ExportLayer leave out the line weight group for these layers, while layer
    // 0 above gets one.
    for (const auto& [name, colour] : layers)
        ExportLayer({name, 0}, EntityAttributes{QString(), colour, -1, QStringLiteral("CONTINUOUS")});
    w.TableEnd();
    ExportStyle();
    ExportView();
    ExportUcs();
    w.TableAppid(1);
    w.TableAppidEntry(0x12);
    w.WriteString(2, "ACAD");
    w.WriteInt(70, 0);
    w.TableEnd();
    ExportDimStyle(1.0, 1.0, 1.0, 1.0, 1.0);
    // Unlike the methods for the view port, style, view, coordinate system and dimension style
    // tables, this one does not write its own ENDTAB. The TableEnd after it closes the table;
    // removing that would leave the tables section malformed.
    ExportBlockRecord();
    w.TableEnd();
    w.SectionEnd();

    w.SectionBlocks();
    // The names must match those known to blockHandles and those in ExportBlockRecord, since a
    // block and its record are tied together by name.
    for (const char* block : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        ExportBlock({QString::fromLatin1(block), 0, 0.0, 0.0, 0.0});
        ExportEndBlock(QString::fromLatin1(block));
    }
    w.SectionEnd();

    w.SectionEntities();
    // Entities come before the objects because ExportObjects continues from the handle the writer
    // has reached by then.
    ExportEntities(project);
    w.SectionEnd();

    ExportObjects();
    ExportObjectsEnd();
    w.Eof();
    // Closing is the last step, after the end-of-file mark. When an exception skips it, ExportFile
    // destroys an unclosed writer, and that is what keeps a partial drawing from replacing an
    // older file.
    writer->Close();
}

// The header is written before any entity has taken a handle, so the handle seed is a constant and
// not a value counted from the drawing.
void DxfGeneral::ExportHeader() {
    writer->WriteString(9, "$ACADVER");
    writer->WriteString(1, "AC1015");
    writer->WriteString(9, "$HANDSEED");
    writer->WriteHex(5, 0xFFFF);
}

void DxfGeneral::ExportVPort() {
    Writer& w = *writer;
    w.Table("VPORT", 0x8, 1);
    w.WriteString(0, "VPORT");
    // Takes the next running handle, where most other table records here have a fixed one written
    // out.
    w.Handle(5);
    w.WriteString(100, "AcDbSymbolTableRecord");
    w.WriteString(100, "AcDbViewportTableRecord");
    w.WriteString(2, "*Active");
    w.WriteInt(70, 0);
    // Pairs are written in the order listed. The view centre follows from the height and the
    // aspect ratio: 297 / 2 = 148.5 and 297 × 1.92798353909465 / 2 = 286.3055…, which puts the
    // lower left corner of the view at the origin. Change groups 12, 22, 40 and 41 together.
    const std::pair<int, double> reals[] = {
        {10, 0.0},   {20, 0.0},  {11, 1.0}, {21, 1.0},   {12, 286.3055555555555},
        {22, 148.5}, {13, 0.0},  {23, 0.0}, {14, 10.0},  {24, 10.0},
        {15, 10.0},  {25, 10.0}, {16, 0.0}, {26, 0.0},   {36, 1.0},
        {17, 0.0},   {27, 0.0},  {37, 0.0}, {40, 297.0}, {41, 1.92798353909465},
        {42, 50.0},  {43, 0.0},  {44, 0.0}, {50, 0.0},   {51, 0.0},
    };
    for (const auto& [code, value] : reals)
        w.WriteReal(code, value);
    // Only the first entry names its type; the loop deduces std::pair<int, int> from it and the
    // bare braces after it convert. Removing that first entry without spelling out the type on the
    // next one stops this from compiling.
    for (const auto& [code, value] : {std::pair{71, 0},
                                      {72, 100},
                                      {73, 1},
                                      {74, 3},
                                      {75, 1},
                                      {76, 1},
                                      {77, 0},
                                      {78, 0},
                                      {281, 0},
                                      {65, 1}})
        w.WriteInt(code, value);
    const std::pair<int, double> axes[] = {{110, 0.0}, {120, 0.0}, {130, 0.0}, {111, 1.0}, {121, 0.0},
                                           {131, 0.0}, {112, 0.0}, {122, 1.0}, {132, 0.0}};
    for (const auto& [code, value] : axes)
        w.WriteReal(code, value);
    w.WriteInt(79, 0);
    w.WriteReal(146, 0.0);
    w.WriteString(0, "ENDTAB");
}

void DxfGeneral::ExportLineType(const LineTypeData& lineType) {
    // An unnamed line type is reported and skipped without an exception. The table's head has been
    // written by then, so its count still includes the skipped entry.
    if (lineType.name.isEmpty()) {
        std::cerr << "dxf::DxfGeneral::ExportLineType: "
                  << "Line type name must not be empty" << std::endl;
        return;
    }
    Writer& w = *writer;
    const bool byBlock = lineType.name == QLatin1String("BYBLOCK");
    const bool byLayer = lineType.name == QLatin1String("BYLAYER");
    // The two built-in line types have fixed handles, 0x14 and 0x15; any other name passes 0. The
    // comparison is case-sensitive, so "ByLayer" counts as another name, gets no pattern groups
    // and causes the warning below.
    w.TableLinetypeEntry(byBlock ? 0x14 : byLayer ? 0x15 : 0);
    w.WriteString(2, lineType.name);
    w.WriteInt(70, lineType.flags);
    if (byBlock || byLayer) {
        w.WriteString(3, "");
        w.WriteInt(72, 65);
        w.WriteInt(73, 0);
        w.WriteReal(40, 0.0);
    } else {
        std::cerr << "dxflib warning: dxf::DxfGeneral::ExportLineType: Unknown Line Type" << std::endl;
    }
}

// Writes one layer entry; TableLayers must have opened the table. Entities refer to a layer by
// name, so the name written here has to be exactly the one entityStart uses.
void DxfGeneral::ExportLayer(const LayerData& layer, const EntityAttributes& attributes) {
    if (layer.name.isEmpty()) {
        std::cerr << "dxf::DxfGeneral::ExportLayer: "
                  << "Layer name must not be empty" << std::endl;
        return;
    }
    int colour = attributes.colour;
    // Declared colours run from 1 to 255. The value 256, with which entities say "by layer", makes
    // no sense for a layer itself: 0, 256 or 300 all become 7 with a message, and the export goes
    // on.
    if (colour < 1 || colour > 255) {
        std::cerr << "Layer color cannot be " << colour << ". Changed to 7." << std::endl;
        colour = 7;
    }
    Writer& w = *writer;
    std::int32_t handle = 0;
    if (layer.name == QLatin1String("0")) {
        handle = 0x10;
    } else {
        // The handle comes from the layer's position in drawnLayers, the same list ExportDocument
        // iterates, so no two layers share one. The model's layer is at position 0 and gets 0x28,
        // the first extra layer gets 0x29, and position 7 gets 0x2F. A name not in the list keeps
        // 0.
        const auto layers = drawnLayers();
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i].first == layer.name &&
                firstLayerHandle + static_cast<std::int32_t>(i) <= lastFixedHandle)
                handle = firstLayerHandle + static_cast<std::int32_t>(i);
    }
    w.TableLayerEntry(handle);
    w.WriteString(2, layer.name);
    w.WriteInt(70, layer.flags);
    w.WriteInt(62, colour);
    w.WriteString(6, attributes.lineType());
    if (layer.name.toLower() == QLatin1String("defpoints"))
        w.WriteInt(290, 0);
    if (attributes.width != -1)
        w.WriteInt(370, attributes.width);
    // Refers to handle 0xF, the plot style placeholder that ExportObjects writes. The two must
    // stay the same.
    w.WriteString(390, "F");
}

void DxfGeneral::ExportAppid(const QString& name) {
    if (name.isEmpty()) {
        std::cerr << "dxf::DxfGeneral::ExportAppid: "
                  << "Application  name must not be empty" << std::endl;
        return;
    }
    // The name ACAD gets the same fixed handle that ExportDocument writes for it; other names pass
    // 0.
    writer->TableAppidEntry(name == QLatin1String("ACAD") ? 0x12 : 0);
    writer->WriteString(2, name);
    writer->WriteInt(70, 0);
}

void DxfGeneral::ExportStyle() {
    Writer& w = *writer;
    w.Table("STYLE", 0x3, 1);
    w.WriteString(0, "STYLE");
    // ExportDimStyle refers to this text style by the same handle, 0x11, in its group 340.
    w.WriteHex(5, 0x11);
    w.WriteString(100, "AcDbSymbolTableRecord");
    w.WriteString(100, "AcDbTextStyleTableRecord");
    w.WriteString(2, "Standard");
    w.WriteInt(70, 0);
    w.WriteReal(40, 0.0);
    w.WriteReal(41, 0.75);
    w.WriteReal(50, 0.0);
    w.WriteInt(71, 0);
    w.WriteReal(42, 2.5);
    w.WriteString(3, "txt");
    w.WriteString(4, "");
    w.WriteString(0, "ENDTAB");
}

void DxfGeneral::ExportView() {
    // The table has no entries, but its head and end are written all the same, with a count of 0.
    writer->Table("VIEW", 0x6, 0);
    writer->WriteString(0, "ENDTAB");
}

void DxfGeneral::ExportUcs() {
    writer->Table("UCS", 0x7, 0);
    writer->WriteString(0, "ENDTAB");
}

// The order of the parameters is not the order of the groups: dimexo goes to 42 before dimexe goes
// to 44, and dimgap to 147 after dimtxt to 140. ExportDocument passes 1.0 for all five, so a
// mix-up shows only once the values differ.
void DxfGeneral::ExportDimStyle(double dimasz, double dimexe, double dimexo, double dimgap, double dimtxt) {
    Writer& w = *writer;
    w.Table("DIMSTYLE", 0xA, 1);
    w.WriteString(100, "AcDbDimStyleTable");
    w.WriteInt(71, 0);
    w.WriteString(0, "DIMSTYLE");
    // A dimension style carries its handle in group 105, not in group 5 as the other table records
    // do.
    w.WriteHex(105, 0x27);
    w.WriteString(100, "AcDbSymbolTableRecord");
    w.WriteString(100, "AcDbDimStyleTableRecord");
    w.WriteString(2, "Standard");
    w.WriteReal(41, dimasz);
    w.WriteReal(42, dimexo);
    w.WriteReal(43, 3.75);
    w.WriteReal(44, dimexe);
    for (const auto& [code, value] : {std::pair{70, 0}, {73, 0}, {74, 0}, {77, 1}, {78, 8}})
        w.WriteInt(code, value);
    w.WriteReal(140, dimtxt);
    w.WriteReal(141, 2.5);
    w.WriteReal(143, 0.03937007874016);
    w.WriteReal(147, dimgap);
    for (const auto& [code, value] :
         {std::pair{171, 3}, {172, 1}, {271, 2}, {272, 2}, {274, 3}, {278, 44}, {283, 0}, {284, 8}})
        w.WriteInt(code, value);
    w.WriteHex(340, 0x11);
    w.WriteString(0, "ENDTAB");
}

// Takes the next running handle, in contrast to ExportBlockRecord, whose three records need fixed
// handles because the layouts point at them.
void DxfGeneral::ExportBlockRecordEntry(const QString& name) {
    writer->WriteString(0, "BLOCK_RECORD");
    writer->Handle(5);
    writer->WriteString(100, "AcDbSymbolTableRecord");
    writer->WriteString(100, "AcDbBlockTableRecord");
    writer->WriteString(2, name);
    writer->WriteInt(340, 0);
}

void DxfGeneral::ExportBlockRecord() {
    Writer& w = *writer;
    w.Table("BLOCK_RECORD", 0x1, 1);
    struct Record {
        std::int32_t handle;
        const char* name;
        std::int32_t layout;
    };
    // Each record and its layout refer to each other: *Model_Space is 0x1F and names layout 0x22,
    // whose entry in ExportObjects names owner 0x1F. The same holds for 0x1B with 0x1E and 0x23
    // with 0x26.
    for (const Record& r : {Record{0x1F, "*Model_Space", 0x22}, Record{0x1B, "*Paper_Space", 0x1E},
                            Record{0x23, "*Paper_Space0", 0x26}}) {
        w.WriteString(0, "BLOCK_RECORD");
        w.WriteHex(5, r.handle);
        w.WriteString(100, "AcDbSymbolTableRecord");
        w.WriteString(100, "AcDbBlockTableRecord");
        w.WriteString(2, r.name);
        w.WriteHex(340, r.layout);
    }
}

namespace {
/// The fixed handles of the three blocks: begin and end, 0 for any other name.
std::pair<std::int32_t, std::int32_t> blockHandles(const QString& name) {
    // The whole name is compared, ignoring case, so "*Paper_Space0" does not match here and
    // reaches its own test below.
    if (name.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) == 0)
        return {0x1C, 0x1D};
    if (name.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) == 0)
        return {0x20, 0x21};
    if (name.compare(QLatin1String("*Paper_Space0"), Qt::CaseInsensitive) == 0)
        return {0x24, 0x25};
    return {0, 0};
}
} // namespace

void DxfGeneral::ExportBlock(const BlockData& block) {
    if (block.name.isEmpty()) {
        std::cerr << "dxf::DxfGeneral::ExportBlock: "
                  << "Block name must not be empty" << std::endl;
        return;
    }
    // Begin and end of a block take their handles from the same table, so *Model_Space opens with
    // 0x20 and ExportEndBlock closes it with 0x21. Each ExportBlock needs its ExportEndBlock with
    // the same name right after the block's content.
    writer->BlockBegin(blockHandles(block.name).first);
    writer->WriteString(2, block.name);
    writer->WriteInt(70, 0);
    writer->Coord(10, block.x, block.y, block.z);
    writer->WriteString(3, block.name);
    writer->WriteString(1, "");
}

void DxfGeneral::ExportEndBlock(const QString& name) { writer->BlockEnd(blockHandles(name).second); }

void DxfGeneral::ExportObjects() {
    Writer& w = *writer;
    // Remembers the next running handle before any object is written. The root dictionary has to
    // name the variable dictionary long before that one is written, so nothing between here and
    // dictionary(0, false) may take a running handle; the objects in between all use fixed ones.
    const auto n = static_cast<std::int32_t>(w.handle);
    w.WriteString(0, "SECTION");
    w.WriteString(2, "OBJECTS");
    // A dictionary's head: its handle (the next one for 0), and 280 0 where it is written.
    const auto dictionary = [&w](std::int32_t h, bool withCloning) {
        w.WriteString(0, "DICTIONARY");
        if (h != 0)
            w.WriteHex(5, h);
        else
            w.Handle(5);
        w.WriteString(100, "AcDbDictionary");
        if (withCloning)
            w.WriteInt(280, 0);
        w.WriteInt(281, 1);
    };

    dictionary(0xC, true);
    // Each entry names the handle of an object written further down, except 0x1A and the others'
    // contents, which follow in their own dictionaries. An entry added here needs an object with
    // that handle.
    const std::pair<const char*, std::int32_t> entries[] = {
        {"ACAD_GROUP", 0xD},         {"ACAD_LAYOUT", 0x1A},       {"ACAD_MLINESTYLE", 0x17},
        {"ACAD_PLOTSETTINGS", 0x19}, {"ACAD_PLOTSTYLENAME", 0xE}, {"AcDbVariableDictionary", n}};
    for (const auto& [name, h] : entries) {
        w.WriteString(3, name);
        w.WriteHex(350, h);
    }
    dictionary(0xD, true);

    // The plot style dictionary gives 0xF both as its entry "Normal" and as its default, and the
    // placeholder object after it carries that handle. Layers point at the same object through
    // group 390.
    w.WriteString(0, "ACDBDICTIONARYWDFLT");
    w.WriteHex(5, 0xE);
    w.WriteString(100, "AcDbDictionary");
    w.WriteInt(281, 1);
    w.WriteString(3, "Normal");
    w.WriteHex(350, 0xF);
    w.WriteString(100, "AcDbDictionaryWithDefault");
    w.WriteHex(340, 0xF);

    w.WriteString(0, "ACDBPLACEHOLDER");
    w.WriteHex(5, 0xF);

    dictionary(0x17, true);
    w.WriteString(3, "Standard");
    w.WriteHex(350, 0x18);

    w.WriteString(0, "MLINESTYLE");
    w.WriteHex(5, 0x18);
    w.WriteString(100, "AcDbMlineStyle");
    w.WriteString(2, "STANDARD");
    w.WriteInt(70, 0);
    w.WriteString(3, "");
    w.WriteInt(62, 256);
    w.WriteReal(51, 90.0);
    w.WriteReal(52, 90.0);
    // The number of line elements that follow: one at offset 0.5 and one at -0.5, each with its
    // own colour and line type. Adding an element means raising this count.
    w.WriteInt(71, 2);
    w.WriteReal(49, 0.5);
    w.WriteInt(62, 256);
    w.WriteString(6, "BYLAYER");
    w.WriteReal(49, -0.5);
    w.WriteInt(62, 256);
    w.WriteString(6, "BYLAYER");

    dictionary(0x19, true);
    dictionary(0x1A, false);
    // The names have different lengths, but std::pair deduces const char* from the first one, so
    // all three entries fit one type. The handles are those of the LAYOUT objects below.
    for (const auto& [name, h] : {std::pair{"Layout1", 0x1E}, {"Layout2", 0x26}, {"Model", 0x22}}) {
        w.WriteString(3, name);
        w.WriteHex(350, h);
    }

    struct Layout {
        std::int32_t handle;
        const char* name;
        std::int32_t flags, style, view, tab;
        double lx, ly, emax, emin;
        std::int32_t owner;
    };
    // One row per layout. The handle must match both the dictionary above and the block record's
    // group 340, and the last value must be the handle of that block record.
    for (const Layout& l : {Layout{0x1E, "Layout1", 688, 5, 16, 1, 420.0, 297.0, 1e20, -1e20, 0x1B},
                            Layout{0x22, "Model", 1712, 0, 0, 0, 12.0, 9.0, 0.0, 0.0, 0x1F},
                            Layout{0x26, "Layout2", 688, 5, 16, 2, 12.0, 9.0, 0.0, 0.0, 0x23}}) {
        w.WriteString(0, "LAYOUT");
        w.WriteHex(5, l.handle);
        w.WriteString(100, "AcDbPlotSettings");
        for (int code : {1, 2, 4, 6})
            w.WriteString(code, "");
        for (int code = 40; code <= 49; ++code)
            w.WriteReal(code, 0.0);
        w.WriteReal(140, 0.0);
        w.WriteReal(141, 0.0);
        w.WriteReal(142, 1.0);
        w.WriteReal(143, 1.0);
        // Group 70 is written twice per layout with different meanings: here it belongs to the
        // plot settings, and after the AcDbLayout marker to the layout. The marker tells them
        // apart, so neither may move across it.
        w.WriteInt(70, l.flags);
        w.WriteInt(72, 0);
        w.WriteInt(73, 0);
        w.WriteInt(74, l.style);
        w.WriteString(7, "");
        w.WriteInt(75, l.view);
        w.WriteReal(147, 1.0);
        w.WriteReal(148, 0.0);
        w.WriteReal(149, 0.0);
        w.WriteString(100, "AcDbLayout");
        w.WriteString(1, l.name);
        w.WriteInt(70, 1);
        w.WriteInt(71, l.tab);
        // Layout1 gets 1e20 for groups 14, 24 and 34 and -1e20 for 15, 25 and 35, so its minimum
        // extents lie above its maximum, the usual form for extents that hold nothing yet.
        const std::pair<int, double> reals[] = {
            {10, 0.0},    {20, 0.0},    {11, l.lx},   {21, l.ly},   {12, 0.0},    {22, 0.0},
            {32, 0.0},    {14, l.emax}, {24, l.emax}, {34, l.emax}, {15, l.emin}, {25, l.emin},
            {35, l.emin}, {146, 0.0},   {13, 0.0},    {23, 0.0},    {33, 0.0},    {16, 1.0},
            {26, 0.0},    {36, 0.0},    {17, 0.0},    {27, 1.0},    {37, 0.0},
        };
        for (const auto& [code, value] : reals)
            w.WriteReal(code, value);
        w.WriteInt(76, 0);
        w.WriteHex(330, l.owner);
    }

    // Passing 0 takes the next running handle, which is the n that the root dictionary has already
    // named.
    dictionary(0, false);
    w.WriteString(3, "DIMASSOC");
    w.WriteHex(350, n + 2);
    w.WriteString(3, "HIDETEXT");
    w.WriteHex(350, n + 1);
    // Handles are given in writing order: the value "2" gets n + 1 and so belongs to HIDETEXT, the
    // value "1" gets n + 2 and belongs to DIMASSOC. Swapping the two values would swap the
    // settings.
    for (const char* value : {"2", "1"}) {
        w.WriteString(0, "DICTIONARYVAR");
        w.Handle(5);
        w.WriteString(100, "DictionaryVariables");
        w.WriteInt(280, 0);
        w.WriteString(1, value);
    }
}

// Closes the section that ExportObjects opens and leaves open, so anything written between the two
// calls still lands among the objects.
void DxfGeneral::ExportObjectsEnd() { writer->WriteString(0, "ENDSEC"); }

// ---- entities ----

void DxfGeneral::ExportEntities(kfx::Project* project) {
    // Returns before the extras too, so without a project their lines are not drawn, although
    // their layers are declared.
    if (!project)
        return;
    for (kfx::Part* part : project->parts.elements())
        if (part)
            ExportPart(part);
    // The construction lines are kept in a part of their own, outside the project's parts.
    if (kfx::Part* guides = project->constructionLinesPartIfAny())
        ExportPart(guides);
    // Drawn last and independently of the parts: leaving a part out does not affect these lines.
    for (const LayerPolyline& polyline : extras_.polylines)
        exportLayerPolyline(polyline);
}

bool DxfGeneral::isLeftOut(const kfx::Part* part) const {
    // Compares addresses, not names or contents, so the list must hold the very part objects of
    // the project being exported.
    return std::find(extras_.leftOut.begin(), extras_.leftOut.end(), part) != extras_.leftOut.end();
}

// The single source for the layer count, the layer entries and their handles, so its order must
// not change during an export. The first polyline on a layer decides its colour: "A" with 5 and
// then "A" with 3 gives the model's layer with 7 and "A" with 5. Names are compared
// case-sensitively, and an empty name adds nothing because entityStart puts such a line on the
// model's layer.
std::vector<std::pair<QString, std::int32_t>> DxfGeneral::drawnLayers() const {
    std::vector<std::pair<QString, std::int32_t>> layers{{modelLayer(), modelColour}};
    for (const LayerPolyline& polyline : extras_.polylines)
        if (!polyline.layer.isEmpty() &&
            std::none_of(layers.begin(), layers.end(),
                         [&polyline](const auto& layer) { return layer.first == polyline.layer; }))
            layers.emplace_back(polyline.layer, polyline.colour);
    return layers;
}

void DxfGeneral::exportLayerPolyline(const LayerPolyline& polyline) {
    // Checked before entityStart, since an entity once begun cannot be taken back.
    if (polyline.points.size() < 2)
        return;
    entityStart("LWPOLYLINE", "AcDbPolyline", polyline.layer);
    QStringList lines;
    // Group 90 is the number of vertices that follow and group 70 with 0 marks the line as open.
    lines << QStringLiteral(" 90") << QString::number(polyline.points.size()) << QStringLiteral(" 70")
          << QStringLiteral("0");
    for (const geometry::Point& p : polyline.points)
        appendPoint(lines, p.x(), p.y(), p.z());
    block(lines);
}

void DxfGeneral::ExportPart(kfx::Part* part) {
    // Returning here skips the sub-parts as well, because the recursion is at the end of this
    // method. The part itself must not be null; both callers check that.
    if (isLeftOut(part))
        return;
    // The order of the containers is the order of the entities in the file. Any of them may be
    // null.
    const auto containers = {part->pointsContainer(), part->linesContainer(), part->facetsContainer(),
                             part->solidsContainer(), part->shapesContainer()};
    // A construction line's end points are its own: the XLINE stands for them, and they are no
    // corners of the model.
    std::vector<const kfx::Point*> lineEnds;
    // A pass of its own over all containers, because the points are written first, before the
    // construction lines are reached in the second pass. The points are remembered by address, so
    // a model point at the same position as such an end is still written.
    for (auto* container : containers) {
        if (!container)
            continue;
        for (kfx::Shape* shape : container->elements())
            if (auto* x = dynamic_cast<kfx::ConstructionLine*>(shape))
                for (const kfx::Point* end : x->definingPoints())
                    lineEnds.push_back(end);
    }
    for (auto* container : containers) {
        if (!container)
            continue;
        for (kfx::Shape* shape : container->elements()) {
            if (!shape)
                continue;
            // The first match wins, so a class derived from another one in this chain has to be
            // tested before its base. Points are matched by exact type instead, so a class derived
            // from kfx::Point is not written as one. A shape that matches nothing is passed over
            // silently.
            if (auto* s = dynamic_cast<kfx::Sphere*>(shape))
                ExportSphere(*s);
            else if (auto* h = dynamic_cast<kfx::Hexahedron*>(shape))
                ExportHexahedron(*h);
            else if (auto* c = dynamic_cast<kfx::Cylinder*>(shape))
                ExportCylinder(*c);
            else if (auto* circle = dynamic_cast<kfx::Circle*>(shape))
                ExportCircle(*circle);
            else if (auto* t = dynamic_cast<kfx::Triangle*>(shape))
                ExportTriangle(*t);
            else if (auto* q = dynamic_cast<kfx::Quadrilateral*>(shape))
                ExportQuadrilateral(*q);
            else if (auto* p = dynamic_cast<kfx::Polygon*>(shape))
                ExportPolygon(*p);
            else if (auto* pl = dynamic_cast<kfx::PolyLine*>(shape))
                ExportPolyLine(*pl);
            else if (auto* a = dynamic_cast<kfx::SingleArc*>(shape))
                ExportArc(*a);
            else if (auto* cl = dynamic_cast<kfx::CurveLine*>(shape))
                ExportCurveLine(*cl);
            else if (auto* l = dynamic_cast<kfx::StraightLine*>(shape))
                ExportStraightLine(*l);
            else if (auto* x = dynamic_cast<kfx::ConstructionLine*>(shape))
                ExportConstructionLine(*x);
            else if (typeid(*shape) == typeid(kfx::Point) &&
                     std::find(lineEnds.begin(), lineEnds.end(), shape) == lineEnds.end())
                ExportPoint(static_cast<const kfx::Point&>(*shape));
        }
    }
    // Sub-parts follow the part's own shapes, and each goes through the same check for parts left
    // out.
    if (auto* parts = part->partsContainer())
        for (kfx::Part* sub : parts->elements())
            if (sub)
                ExportPart(sub);
}

// Begins an entity and must be followed by its coordinates. The exporters that can refuse a shape
// therefore do so before calling it: a return or an exception after it would leave an entity
// without geometry in the output.
void DxfGeneral::entityStart(const char* name, const char* subclass, const QString& layer) {
    writer->Entity(name);
    writer->WriteString(100, "AcDbEntity");
    writer->WriteString(100, subclass);
    writer->WriteEntityAttributes(
        EntityAttributes{layer.isEmpty() ? modelLayer() : layer, 256, -1, QStringLiteral("BYLAYER")});
}

void DxfGeneral::block(const QStringList& lines) {
    // The lines must alternate between group code and value; one line too many or too few would
    // shift every pair after it in the file.
    for (const QString& line : lines)
        writer->WriteLine(line);
}

void DxfGeneral::ExportPoint(const kfx::Point& point) {
    entityStart("POINT", "AcDbPoint");
    QStringList lines;
    appendPoint(lines, point.x(), point.y(), point.z());
    block(lines);
}

// An end point that is missing is written as the origin by appendPoint, so the entity stays
// complete.
void DxfGeneral::ExportStraightLine(const kfx::StraightLine& line) {
    entityStart("LINE", "AcDbLine");
    QStringList lines;
    appendPoint(lines, line.firstPoint(), 10);
    appendPoint(lines, line.lastPoint(), 11);
    block(lines);
}

void DxfGeneral::ExportConstructionLine(const kfx::ConstructionLine& line) {
    const kfx::Point* a = line.firstPoint();
    const kfx::Point* b = line.lastPoint();
    if (!a || !b)
        return;
    // A construction line is its first point and its unit direction, as drawings give it.
    const double dx = b->x() - a->x(), dy = b->y() - a->y(), dz = b->z() - a->z();
    // For points (1, 1, 0) and (4, 5, 0) the difference is (3, 4, 0) and the length 5, so the
    // direction written is (0.6, 0.8, 0). The distance between the two points is not kept: a
    // reader gets only the first point and the direction.
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negation so that a length that is NaN is turned away along with zero; the
    // divisions below need a positive length.
    if (!(length > 0.0))
        return;
    entityStart("XLINE", "AcDbXline");
    QStringList lines;
    appendPoint(lines, a, 10);
    appendPoint(lines, dx / length, dy / length, dz / length, 11);
    block(lines);
}

void DxfGeneral::ExportCircle(const kfx::Circle& circle) {
    entityStart("CIRCLE", "AcDbCircle");
    QStringList lines;
    const geometry::Point c = circle.centre();
    appendPoint(lines, c.x(), c.y(), c.z());
    lines << QStringLiteral(" 40") << number(circle.radius());
    block(lines);
}

void DxfGeneral::ExportArc(kfx::SingleArc& arc) {
    const kfx::Point* centre = arc.centrePoint();
    const kfx::Point* first = arc.firstPoint();
    const kfx::Point* last = arc.lastPoint();
    // An arc that its points do not define has nothing to draw.
    if (!centre || !first || !last)
        return;
    // Both angles are worked out before entityStart, so an undefined one throws while no ARC has
    // been begun. As an example of the exchange below, a clockwise arc from (1, 0) to (0, 1) about
    // the origin covers 270 degrees: its angles 0 and 90 are written as 90 and 0, which
    // counter-clockwise is the same three quarters.
    double start = angleTo(*centre, *first);
    double end = angleTo(*centre, *last);
    // A drawing's arc always runs counter-clockwise from its start angle to its end angle: an arc
    // that turns clockwise about +z is written from its last point to its first, or the drawing
    // would show the rest of its circle.
    if (const geometry::SingleArc* shape = arc.arc(); shape && shape->normal().z() < 0.0)
        std::swap(start, end);
    entityStart("ARC", "AcDbCircle");
    QStringList lines;
    appendPoint(lines, centre->x(), centre->y(), centre->z());
    // An ARC has two subclass parts: centre and radius belong to AcDbCircle, begun by entityStart,
    // and the angles must come after the AcDbArc marker.
    lines << QStringLiteral(" 40") << number(arc.radius()) << QStringLiteral(" 100")
          << QStringLiteral("AcDbArc") << QStringLiteral(" 50") << number(start) << QStringLiteral(" 51")
          << number(end);
    block(lines);
}

void DxfGeneral::ExportPolyLine(const kfx::PolyLine& polyLine) {
    entityStart("LWPOLYLINE", "AcDbPolyline");
    // The polyline's vertices: the first point of each of its lines and the last of the last.
    std::vector<const kfx::Point*> vertices;
    const int n = polyLine.numLines();
    for (int i = 0; i < n; ++i)
        if (const kfx::Line* l = polyLine.line(static_cast<unsigned>(i)))
            vertices.push_back(l->firstPoint());
    // Three lines give four vertices: three first points and this last one. The test for n > 0
    // also keeps n - 1 from wrapping round to a huge unsigned index.
    if (n > 0)
        if (const kfx::Line* l = polyLine.line(static_cast<unsigned>(n - 1)))
            vertices.push_back(l->lastPoint());
    QStringList lines;
    // Counts the vertices collected, not the lines, so the number stays right when a line is
    // missing. No group 70 is written, and by the format's default the polyline is then open.
    lines << QStringLiteral(" 90") << QString::number(vertices.size());
    for (const kfx::Point* p : vertices)
        appendPoint(lines, p);
    block(lines);
}

void DxfGeneral::ExportPolygon(const kfx::Polygon& polygon) {
    entityStart("LWPOLYLINE", "AcDbPolyline");
    const int n = polygon.numPoints();
    QStringList lines;
    // The 1 in group 70 closes the outline, so the first corner is not repeated at the end and the
    // count is simply the number of corners.
    lines << QStringLiteral(" 90") << QString::number(n) << QStringLiteral(" 70") << QStringLiteral("1");
    appendFacet(lines, polygon, n);
    block(lines);
}

void DxfGeneral::ExportQuadrilateral(const kfx::Quadrilateral& quadrilateral) {
    entityStart("LWPOLYLINE", "AcDbPolyline");
    // Count and closed flag go straight to the writer here, so they must be written before block()
    // sends the corners.
    writer->WriteInt(90, 4);
    writer->WriteInt(70, 1);
    QStringList lines;
    appendFacet(lines, quadrilateral, 4);
    block(lines);
}

void DxfGeneral::ExportTriangle(const kfx::Triangle& triangle) {
    entityStart("LWPOLYLINE", "AcDbPolyline");
    writer->WriteInt(90, 3);
    writer->WriteInt(70, 1);
    QStringList lines;
    appendFacet(lines, triangle, 3);
    block(lines);
}

} // namespace dxf

namespace dxf {

void writeDrawing(const QString& fileName, kfx::Project& project, DrawingExtras extras) {
    // DxfGeneral leaves the reading methods of DxfBase abstract and cannot be created itself, so
    // the reader class, which implements them, serves as the exporter.
    DxfBuffer exporter;
    // The extras have to be set before the export starts, because the layer table, written well
    // before the entities, is built from them.
    exporter.setExtras(std::move(extras));
    exporter.ExportFile(fileName, &project);
}

} // namespace dxf
