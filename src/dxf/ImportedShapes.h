#pragma once

#include "dxf/DxfRecords.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace geometry {
class IntersectShape;
} // namespace geometry

namespace dxf {

/// What a DXF import delivers for conversion: the points (geometry::PointShape) and straight
/// segments (geometry::IntersectLine) of the drawing in metres, each with its layer, in the order
/// read, and the drawing's "$INSUNITS" code (0 when it declares none). It owns its shapes;
/// `shapes` is the working list a conversion may shorten without deleting anything.
struct ImportedShapes {
    ImportedShapes();
    ~ImportedShapes();
    ImportedShapes(const ImportedShapes&) = delete;
    ImportedShapes& operator=(const ImportedShapes&) = delete;

    /// Appends a shape, taking it over.
    void add(std::unique_ptr<geometry::IntersectShape> shape);

    std::vector<geometry::IntersectShape*> shapes;
    std::int32_t units = 0;
    /// The construction lines ("XLINE": a point and a second point on the line) and four-corner
    /// faces ("3DFACE") of the drawing.
    std::vector<LineRecord> constructionLines;
    std::vector<FaceRecord> faces;

private:
    std::vector<std::unique_ptr<geometry::IntersectShape>> owned_;
};

/// The strings of the "TEXT" entities of every import of the process, in reading order.
QStringList& importedTexts();
/// Empties the list (a new project, tests).
void resetImportedTexts();

} // namespace dxf
