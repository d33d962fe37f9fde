#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <ostream>

namespace kfx {
class AtomicFileStream;
} // namespace kfx

namespace dxf {

/// The layer, colour, line width and line type of an entity or layer.
struct EntityAttributes {
    QString layer;
    std::int32_t colour = 256;
    std::int32_t width = -1;
    QString type;
    /// "BYLAYER" when no line type is given.
    QString lineType() const { return type.isEmpty() ? QStringLiteral("BYLAYER") : type; }
};

struct LayerData {
    QString name;
    std::int32_t flags = 0;
};

struct LineTypeData {
    QString name;
    std::int32_t flags = 0;
};

struct BlockData {
    QString name;
    std::int32_t flags = 0;
    double x = 0.0, y = 0.0, z = 0.0;
};

/// Writes the groups of an ASCII drawing exchange file: each a group code, right-aligned in
/// three characters, and a value line. Hands out the entity handles, from 0x30 on.
class Writer {
public:
    /// version 0: the R2000 form (the only one written).
    explicit Writer(int version = 0) : version(version) {}
    virtual ~Writer();

    virtual void WriteReal(int code, double value) = 0;
    virtual void WriteInt(int code, std::int32_t value) = 0;
    virtual void WriteHex(int code, std::int32_t value) = 0;
    virtual void WriteString(int code, const QString& text) = 0;
    virtual void WriteString(int code, const char* text) = 0;

    /// The next handle under the code, then one more.
    void Handle(int code);
    /// 0 name; 5 the next handle.
    void Entity(const char* name);
    /// 8 layer; 62 colour; 370 width; 6 line type.
    void WriteEntityAttributes(const EntityAttributes& attributes);
    /// code x; code + 10 y; code + 20 z.
    void Coord(int code, double x, double y, double z);
    void SectionHeader();
    void SectionTables();
    void SectionBlocks();
    void SectionEntities();
    void SectionEnd();
    void TableEnd();
    void Eof();
    /// 0 TABLE; 2 name; 5 the table's fixed handle h; 100 AcDbSymbolTable; 70 entries.
    void Table(const char* name, std::int32_t h, int entries);
    void TableLinetypes(int entries);
    void TableLayers(int entries);
    void TableAppid(int entries);
    /// The entry's own handle h (hexadecimal), or the next handle when h is 0.
    void TableLinetypeEntry(std::int32_t h);
    void TableLayerEntry(std::int32_t h);
    void TableAppidEntry(std::int32_t h);
    void BlockBegin(std::int32_t h);
    void BlockEnd(std::int32_t h);

    /// The next handle to hand out.
    std::uint32_t handle = 0x30;
    int version = 0;

private:
    void tableEntry(const char* name, const char* subclass, std::int32_t h);
    void handleOr(std::int32_t h);
};

/// The writer on a file: nothing reaches the named file until Close(), which puts the written
/// file in place of any older one. Numbers are written in the C locale.
class WriterA : public Writer {
public:
    /// Keeps the name; OpenFailed() opens.
    explicit WriterA(const QString& fileName, int version = 0);
    ~WriterA() override;

    /// Opens the file for writing; true when that failed.
    bool OpenFailed();
    /// The text and a line end.
    void WriteLine(const QString& text);
    /// Puts the written file in place. Throws kfx::Exception (1026) when anything could not be
    /// written; the older file then stays.
    void Close();

    void WriteReal(int code, double value) override;
    void WriteInt(int code, std::int32_t value) override;
    void WriteHex(int code, std::int32_t value) override;
    void WriteString(int code, const QString& text) override;
    void WriteString(int code, const char* text) override;

    /// "%.16lf" with the trailing zeros cut, keeping one decimal: 1.0, 0.75, -0.5.
    static QByteArray realText(double value);
    /// "%.16g": at most 16 significant digits, no trailing zeros.
    static QByteArray generalText(double value);

private:
    void code(int groupCode);

    QString fileName_;
    std::unique_ptr<kfx::AtomicFileStream> file_;
    std::ostream* out_ = nullptr;
};

} // namespace dxf
