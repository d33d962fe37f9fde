#pragma once

#include "dxf/DxfRecords.h"
#include "dxf/DxfUnits.h"
#include "dxf/ImportedShapes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace kfx {
class Part;
} // namespace kfx

namespace dxf {

/// The root of the DXF reader and writer classes: the file and the receiving part of an import.
class DxfBase {
public:
    virtual ~DxfBase();

    /// The next line as an integer (group codes, the "$INSUNITS" code).
    virtual std::int32_t ReadCode() = 0;
    /// The next line as text.
    virtual QString ReadValue() = 0;
    virtual void AddPoint(PointRecord record) = 0;
    virtual void AddLine(LineRecord record) = 0;
    virtual void AddXLine(LineRecord record) = 0;
    virtual void AddCircle() = 0;
    /// Ten chords of the arc through AddLine.
    virtual void AddArc(ArcRecord record) = 0;
    virtual void Add3dFace(FaceRecord record) = 0;
    virtual void AddSpline() = 0;
    /// One segment per pair of consecutive vertices (and the closing one of a closed polyline).
    virtual void AddPolyline(PolylineRecord record) = 0;

protected:
    QString fileName;
    /// The receiving part of an import; made by ImportFile.
    std::unique_ptr<kfx::Part> part;
};

/// The level of the writer's operations.
class DxfGeneral : public DxfBase {
public:
    ~DxfGeneral() override;
};

/// Reads one ASCII DXF drawing: the whole file into memory, then a single forward pass over its
/// (group code, value) pairs. Points and segments go into an ImportedShapes, the strings of TEXT
/// entities into importedTexts(), and after a successful read the construction lines of the
/// drawing ("XLINE") into the current project. Nothing reaches the project from a file that could
/// not be read through.
class DxfBuffer : public DxfGeneral {
public:
    DxfBuffer();
    ~DxfBuffer() override;
    DxfBuffer(const DxfBuffer&) = delete;
    DxfBuffer& operator=(const DxfBuffer&) = delete;

    /// Reads and parses the file. False when it cannot be read (empty report) or is no ASCII DXF
    /// (the report says why). Throws kfx::Exception for a broken unit declaration (4001) or a
    /// coordinate that is no finite number (4002); nothing is added to the project then.
    bool ImportFile(const QString& name);
    /// The report of the last parse: the counts of what was found, or why it failed.
    QString message() const { return report; }
    /// The result of the import; the caller takes it over after a successful ImportFile.
    std::unique_ptr<ImportedShapes> importedShapes() { return std::move(imported); }

    /// Parses bytes already in memory as the contents of a file (tests, fuzzing).
    bool ImportBytes(const QByteArray& bytes);

    std::int32_t ReadCode() override;
    QString ReadValue() override;
    void AddPoint(PointRecord record) override;
    void AddLine(LineRecord record) override;
    void AddXLine(LineRecord record) override;
    void AddCircle() override {}
    void AddArc(ArcRecord record) override;
    void Add3dFace(FaceRecord record) override;
    void AddSpline() override {}
    void AddPolyline(PolylineRecord record) override;

    /// Trailing tabs, line feeds, carriage returns and spaces, then leading spaces and tabs, removed.
    static QString TrimValue(const QString& value);

private:
    bool ReadDxf2Buffer();
    bool ParseBuffer();
    /// The next line's bytes: up to the line feed, at most 1000 of them; the cursor moves one past.
    QByteArray readLine();
    /// One (group code, value) pair, the value trimmed.
    std::int32_t readPair(QString& value);
    /// The loop shared by the entity readers: pairs up to the next group-code-0 pair, each handed
    /// to apply, then the cursor back to the start of the last pair read.
    template <class Apply> void readGroups(Apply apply);
    void ReadPoint(PointRecord& r);
    void ReadLine(LineRecord& r);
    void ReadLwPolyline(PolylineRecord& r);
    void ReadPolyline(PolylineRecord& r);
    void ReadCircle();
    void ReadArc(ArcRecord& r);
    void Read3dFace(FaceRecord& r);
    void ReadTextEntity();
    void SkipEntity();
    /// The construction lines read, made in the current project.
    void createConstructionLines();

    QByteArray data;
    std::int64_t size = 0;
    /// Index of the next unread byte.
    std::int64_t cursor = 0;
    QString report;
    DxfUnits units;
    std::unique_ptr<ImportedShapes> imported;
};

/// Registers the reader with the project's DXF import.
void registerDxfReader();

} // namespace dxf
