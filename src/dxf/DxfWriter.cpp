/*
 * Writes a drawing as text, in pairs of a group code line and a value line. Writer composes
 * sections, tables, blocks and entity heads out of the Write calls, and WriterA puts those into a
 * stream. OpenFailed has to return false before anything is written, and Close commits the result.
 * Callers keep the nesting right themselves, since nothing here checks that a section or table is
 * ended.
 */
#include "dxf/DxfWriter.h"

#include "kfxcore/Exception.h"
#include "kfx/plot/AtomicFileStream.h"
#include "kfx/plot/FileWriter.h"

#include <charconv>
#include <iostream>

namespace dxf {

// ---- group writes ----

Writer::~Writer() = default;

// Each call uses up one number of the counter; handles passed in explicitly do not advance it, so
// the two must not overlap.
void Writer::Handle(int code) { WriteHex(code, static_cast<std::int32_t>(handle++)); }

void Writer::Entity(const char* name) {
    WriteString(0, name);
    Handle(5);
}

void Writer::WriteEntityAttributes(const EntityAttributes& attributes) {
    WriteString(8, attributes.layer);
    WriteInt(62, attributes.colour);
    WriteInt(370, attributes.width);
    WriteString(6, attributes.lineType());
}

// The axes lie ten codes apart: code 11 writes x as 11, y as 21 and z as 31.
void Writer::Coord(int code, double x, double y, double z) {
    WriteReal(code, x);
    WriteReal(code + 10, y);
    WriteReal(code + 20, z);
}

void Writer::SectionHeader() {
    WriteString(0, "SECTION");
    WriteString(2, "HEADER");
}

void Writer::SectionTables() {
    WriteString(0, "SECTION");
    WriteString(2, "TABLES");
}

void Writer::SectionBlocks() {
    WriteString(0, "SECTION");
    WriteString(2, "BLOCKS");
}

void Writer::SectionEntities() {
    WriteString(0, "SECTION");
    WriteString(2, "ENTITIES");
}

void Writer::SectionEnd() { WriteString(0, "ENDSEC"); }
void Writer::TableEnd() { WriteString(0, "ENDTAB"); }
void Writer::Eof() { WriteString(0, "EOF"); }

// Leaves the table open for its entries and a closing TableEnd. The entry count is written as
// given and not compared with what follows.
void Writer::Table(const char* name, std::int32_t h, int entries) {
    WriteString(0, "TABLE");
    WriteString(2, name);
    WriteHex(5, h);
    WriteString(100, "AcDbSymbolTable");
    WriteInt(70, entries);
}

void Writer::TableLinetypes(int entries) { Table("LTYPE", 0x5, entries); }
void Writer::TableLayers(int entries) { Table("LAYER", 0x2, entries); }
void Writer::TableAppid(int entries) { Table("APPID", 0x9, entries); }

// Zero asks for the next handle of the counter; another value is written as it is.
void Writer::handleOr(std::int32_t h) {
    if (h != 0)
        WriteHex(5, h);
    else
        Handle(5);
}

void Writer::tableEntry(const char* name, const char* subclass, std::int32_t h) {
    WriteString(0, name);
    handleOr(h);
    WriteString(100, "AcDbSymbolTableRecord");
    WriteString(100, subclass);
}

void Writer::TableLinetypeEntry(std::int32_t h) { tableEntry("LTYPE", "AcDbLinetypeTableRecord", h); }
void Writer::TableLayerEntry(std::int32_t h) { tableEntry("LAYER", "AcDbLayerTableRecord", h); }
void Writer::TableAppidEntry(std::int32_t h) { tableEntry("APPID", "AcDbRegAppTableRecord", h); }

// Handle 0x1C alone adds group 67 here, as 0x1D does in BlockEnd, so such a block needs both
// handles for its two ends to match.
void Writer::BlockBegin(std::int32_t h) {
    WriteString(0, "BLOCK");
    handleOr(h);
    WriteString(100, "AcDbEntity");
    if (h == 0x1C)
        WriteInt(67, 1);
    WriteString(8, "0");
    WriteString(100, "AcDbBlockBegin");
}

void Writer::BlockEnd(std::int32_t h) {
    WriteString(0, "ENDBLK");
    handleOr(h);
    WriteString(100, "AcDbEntity");
    if (h == 0x1D)
        WriteInt(67, 1);
    WriteString(8, "0");
    WriteString(100, "AcDbBlockEnd");
}

// ---- the file ----

WriterA::WriterA(const QString& fileName, int version) : Writer(version), fileName_(fileName) {}

WriterA::~WriterA() = default;

// Returns true on failure. The exception and its message end here, so the caller has to tell the
// user.
bool WriterA::OpenFailed() {
    try {
        file_ = std::make_unique<kfx::AtomicFileStream>(
            fileName_, "Could not open DXF file for writing. Please select a different location.",
            kfx::FileWriter::openFailure);
    } catch (const kfx::Exception&) {
        return true;
    }
    // Borrowed from file_, so it must not be used once that object is gone.
    out_ = &file_->stream();
    return false;
}

void WriterA::WriteLine(const QString& text) {
    if (out_)
        *out_ << text.toUtf8().constData() << '\n';
}

void WriterA::Close() {
    if (!file_)
        return;
    // Cleared first, so later writes do nothing. Moving the file into a local means that even if
    // commit throws, the writer is closed and a second Close returns at once.
    out_ = nullptr;
    const std::unique_ptr<kfx::AtomicFileStream> file = std::move(file_);
    file->commit("Failed to write to the selected file. Please select a different location.",
                 kfx::FileWriter::writeFailure);
}

// Pads the code to three columns: "  0", " 62", "370". It uses out_ unchecked, so callers test it
// first.
void WriterA::code(int groupCode) {
    if (groupCode < 10)
        *out_ << "  ";
    else if (groupCode < 100)
        *out_ << ' ';
    *out_ << groupCode << '\n';
}

QByteArray WriterA::realText(double value) {
    // Large enough for the longest double in fixed notation: a sign, 309 digits, the point and 16
    // decimals.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 16);
    QByteArray text(buffer, static_cast<int>(written.ptr - buffer));
    const int point = text.indexOf('.');
    // Infinity and NaN have no point and are returned as they are.
    if (point < 0)
        return text;
    int end = text.size();
    // Drops trailing zeros but keeps one decimal, so 1.5 gives "1.5" and 2 gives "2.0". A
    // magnitude such as 1e-20 is lost in the 16 decimals and gives "0.0".
    while (end > point + 2 && text.at(end - 1) == '0')
        --end;
    text.truncate(end);
    return text;
}

QByteArray WriterA::generalText(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    return QByteArray(buffer, static_cast<int>(written.ptr - buffer));
}

void WriterA::WriteReal(int groupCode, double value) {
    if (!out_)
        return;
    code(groupCode);
    *out_ << realText(value).constData() << '\n';
}

void WriterA::WriteInt(int groupCode, std::int32_t value) {
    if (!out_)
        return;
    code(groupCode);
    *out_ << value << '\n';
}

void WriterA::WriteHex(int groupCode, std::int32_t value) {
    if (!out_)
        return;
    code(groupCode);
    char buffer[16];
    // The cast writes a negative value as its 32-bit pattern, -1 as FFFFFFFF. Digits come out in
    // lower case and are raised below, so 28 ends as "1C".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint32_t>(value), 16);
    for (char* c = buffer; c != written.ptr; ++c)
        if (*c >= 'a' && *c <= 'f')
            *c = static_cast<char>(*c - 'a' + 'A');
    // The buffer has no terminating zero, hence the explicit length.
    out_->write(buffer, written.ptr - buffer);
    *out_ << '\n';
}

void WriterA::WriteString(int groupCode, const QString& text) {
    if (!out_)
        return;
    code(groupCode);
    *out_ << text.toUtf8().constData() << '\n';
}

void WriterA::WriteString(int groupCode, const char* text) {
    // Tested before the group code goes out, as a code without its value line would shift every
    // pair after it.
    if (!text) {
        std::cerr << "Null String" << std::endl;
        return;
    }
    if (!out_)
        return;
    code(groupCode);
    *out_ << text << '\n';
}

} // namespace dxf
