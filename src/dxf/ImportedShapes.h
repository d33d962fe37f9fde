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
/// read, the drawing's "$INSUNITS" code (0 when it declares none) and the strings of its "TEXT"
/// entities. It owns its shapes; `shapes` is the working list a conversion may shorten without
/// deleting anything. Everything in it belongs to this one drawing.
struct ImportedShapes {
    ImportedShapes();
    ~ImportedShapes();
    ImportedShapes(const ImportedShapes&) = delete;
    ImportedShapes& operator=(const ImportedShapes&) = delete;

    /// Appends a shape, taking it over.
    void add(std::unique_ptr<geometry::IntersectShape> shape);

    std::vector<geometry::IntersectShape*> shapes;
    std::int32_t units = 0;
    /// The construction lines ("XLINE": a point and a second point on the line) of the drawing.
    std::vector<LineRecord> constructionLines;
    /// The strings of the drawing's "TEXT" entities, in reading order (those of block
    /// definitions too).
    QStringList texts;

private:
    std::vector<std::unique_ptr<geometry::IntersectShape>> owned_;
};

} // namespace dxf
