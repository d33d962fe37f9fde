#pragma once

#include "dxf/DxfRecords.h"
#include "dxf/DxfUnits.h"
#include "dxf/DxfWriter.h"
#include "dxf/ImportedShapes.h"
#include "geometry/Point.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kfx {
class Circle;
class DxfReader;
class ProjectRoot;
class ConstructionLine;
class CurveLine;
class Cylinder;
class Hexahedron;
class Part;
class Point;
class PolyLine;
class Polygon;
class Project;
class Quadrilateral;
class SingleArc;
class Sphere;
class StraightLine;
class Triangle;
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
    /// Face record → its outline, corner by corner and back to the first, through AddLine.
    virtual void Add3dFace(FaceRecord record) = 0;
    virtual void AddSpline() = 0;
    /// One segment per pair of consecutive vertices (and the closing one of a closed polyline).
    virtual void AddPolyline(PolylineRecord record) = 0;

protected:
    QString fileName;
    /// The receiving part of an import; made by ImportFile.
    std::unique_ptr<kfx::Part> part;
};

/// An open line through points, drawn on a layer of its own beside the model (the water table).
struct LayerPolyline {
    QString layer;
    /// The layer's colour number, 1 to 255.
    std::int32_t colour = 7;
    /// In metres.
    std::vector<geometry::Point> points;
};

/// What a drawing of a project holds besides the shapes of its parts: parts that are not drawn
/// with the model, and lines on layers of their own.
struct DrawingExtras {
    /// Left out with their sub-parts (a part that stands for something the drawing shows as a
    /// layer line).
    std::vector<const kfx::Part*> leftOut;
    std::vector<LayerPolyline> polylines;
};

/// Writes a project as an R2000 ("AC1015") drawing: the fixed header, tables, blocks and
/// objects, and one entity per point, line, construction line, arc, circle, polyline and facet
/// outline of its parts, all on the layer "Model" (as the plot's drawing names it); then the lines of the
/// extras, each on its layer. Every layer used is declared in the layer table.
class DxfGeneral : public DxfBase {
public:
    DxfGeneral();
    ~DxfGeneral() override;

    /// What the next export draws besides the project's parts.
    void setExtras(DrawingExtras extras) { extras_ = std::move(extras); }

    /// Writes the file. Throws kfx::Exception when it cannot be opened (1025) or written (1026),
    /// or when a shape cannot be written (an arc ending on its centre); no file is left then and
    /// an older file of the name stays as it was.
    void ExportFile(const QString& name, kfx::Project* project);

    virtual void ExportDocument(kfx::Project* project);
    /// Every part of the project, in order, then its construction lines.
    virtual void ExportEntities(kfx::Project* project);
    /// The part's shapes, then its sub-parts, depth first.
    virtual void ExportPart(kfx::Part* part);
    virtual void ExportHeader();
    virtual void ExportLayer(const LayerData& layer, const EntityAttributes& attributes);
    virtual void ExportLineType(const LineTypeData& lineType);
    virtual void ExportAppid(const QString& name);
    virtual void ExportBlock(const BlockData& block);
    virtual void ExportEndBlock(const QString& name);
    virtual void ExportVPort();
    virtual void ExportStyle();
    virtual void ExportView();
    virtual void ExportUcs();
    virtual void ExportDimStyle(double dimasz, double dimexe, double dimexo, double dimgap, double dimtxt);
    virtual void ExportBlockRecordEntry(const QString& name);
    virtual void ExportBlockRecord();
    virtual void ExportObjects();
    virtual void ExportObjectsEnd();
    // Solids and curve lines have no entity.
    virtual void ExportHexahedron(const kfx::Hexahedron&) {}
    virtual void ExportCylinder(const kfx::Cylinder&) {}
    virtual void ExportSphere(const kfx::Sphere&) {}
    virtual void ExportPolygon(const kfx::Polygon& polygon);
    virtual void ExportQuadrilateral(const kfx::Quadrilateral& quadrilateral);
    virtual void ExportTriangle(const kfx::Triangle& triangle);
    virtual void ExportCircle(const kfx::Circle& circle);
    virtual void ExportPolyLine(const kfx::PolyLine& polyLine);
    /// Throws "Undefined angle (zero vector)" for an arc whose first or last point is its centre.
    virtual void ExportArc(kfx::SingleArc& arc);
    virtual void ExportCurveLine(const kfx::CurveLine&) {}
    virtual void ExportStraightLine(const kfx::StraightLine& line);
    virtual void ExportConstructionLine(const kfx::ConstructionLine& line);
    virtual void ExportPoint(const kfx::Point& point);

protected:
    /// The writer of the current export; null outside one.
    std::unique_ptr<WriterA> writer;

private:
    /// The entity's name, handle, subclass markers and its attributes: on the layer (the model's
    /// when empty), colour and line type by layer.
    void entityStart(const char* name, const char* subclass, const QString& layer = QString());
    /// The coordinate block: group lines and value lines written as they are.
    void block(const QStringList& lines);
    /// The layers declared besides layer 0, each once with its colour: the model's, then those of
    /// the extras' polylines.
    std::vector<std::pair<QString, std::int32_t>> drawnLayers() const;
    /// An open polyline of the extras; nothing for fewer than two points.
    void exportLayerPolyline(const LayerPolyline& polyline);
    bool isLeftOut(const kfx::Part* part) const;

    DrawingExtras extras_;
};

/// Reads one ASCII DXF drawing: the whole file into memory, then a single forward pass over its
/// (group code, value) pairs. Points and segments (those of lines, polylines and the outlines of
/// 3D faces) go into an ImportedShapes with the strings of the TEXT entities, and after a
/// successful read the construction lines of the drawing ("XLINE") into the project it reads for
/// (setProject). Nothing reaches the project from a file that could not be read through.
class DxfBuffer : public DxfGeneral {
public:
    DxfBuffer();
    ~DxfBuffer() override;
    DxfBuffer(const DxfBuffer&) = delete;
    DxfBuffer& operator=(const DxfBuffer&) = delete;

    /// The project the drawing is read for; its construction lines go into it. None by default.
    void setProject(kfx::ProjectRoot* project) { project_ = project; }

    /// Code of the exception for a broken unit declaration.
    static constexpr int invalidUnits = 4001;
    /// Code of the exception for a coordinate or count that is no finite number.
    static constexpr int invalidNumber = 4002;

    /// Reads and parses the file. False when it cannot be read (empty report) or is no ASCII DXF
    /// (the report says why). Throws kfx::Exception for a broken unit declaration (4001) or a
    /// coordinate or count that is no finite number (4002, naming the line); nothing is added to
    /// the project then.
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
    /// The next line's bytes, up to the line feed; the cursor moves one past.
    QByteArray readLine();
    /// One (group code, value) pair, the value trimmed.
    std::int32_t readPair(QString& value);
    /// The value of the last pair as a number, in metres, as an integer (truncated); a value that
    /// is no number refuses the drawing.
    double number(const QString& value) const;
    double metres(const QString& value) const;
    std::int32_t integer(const QString& value) const;
    /// Throws the refusal of a value that is no number, with its line.
    [[noreturn]] void refuse(const QString& value) const;
    /// The loop shared by the entity readers: pairs up to the next group-code-0 pair, each handed
    /// to apply, then the cursor back to the start of the last pair read.
    template <class Apply> void readGroups(Apply apply);
    void ReadPoint(PointRecord& r);
    void ReadLine(LineRecord& r);
    /// A construction line: its point and a second point one metre along its direction.
    void ReadXLine(LineRecord& r);
    /// The groups of a line; with a direction, groups 11, 21 and 31 go there as plain numbers.
    void readLineGroups(LineRecord& r, double* direction);
    void ReadLwPolyline(PolylineRecord& r);
    void ReadPolyline(PolylineRecord& r);
    void ReadCircle();
    void ReadArc(ArcRecord& r);
    void Read3dFace(FaceRecord& r);
    void ReadTextEntity();
    void SkipEntity();
    /// The construction lines read, made in the project read for (none without one).
    void createConstructionLines();
    kfx::ProjectRoot* project_ = nullptr;

    QByteArray data;
    std::int64_t size = 0;
    /// Index of the next unread byte.
    std::int64_t cursor = 0;
    /// Where the value of the last pair begins.
    std::int64_t valueStart_ = 0;
    QString report;
    DxfUnits units;
    std::unique_ptr<ImportedShapes> imported;
};

/// A reader for a project's DXF import.
std::unique_ptr<kfx::DxfReader> newReader();
/// Writes the project as a DXF drawing, with the extras; throws when the file cannot be written.
void writeDrawing(const QString& fileName, kfx::Project& project, DrawingExtras extras = {});

} // namespace dxf
