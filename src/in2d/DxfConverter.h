#pragma once

#include "geometry/Point.h"
#include "lo/DxfConverter.h"

#include <vector>

namespace geometry {
class IntersectShape;
} // namespace geometry

namespace in2d {

class Project;

/// The plane model's conversion of a drawing: as the layer below, and a layer named for the water
/// table ("Water table", as the plot export writes it) becomes the project's water table instead of
/// lines that would cut the solids.
class DxfConverter : public lo::DxfConverter {
public:
    /// The water-table layer, or what the layer below says.
    lo::DxfLayerUse layerUse(const QString& layer) const override;
    /// Whether the layer's name says that it holds the water table.
    static bool isWaterTableLayer(const QString& layer);
    /// The water-table layers' segments are taken out of the drawing and, once the rest is
    /// converted, replace the points of the project's water table. Segments that do not make one
    /// unbroken line from left to right are left out with a message; the rest imports as usual.
    bool convert(dxf::ImportedShapes& drawing, lo::Project& project) override;

    /// The water line through the segments: their ends in order from the left end, with x never
    /// decreasing along it (a vertical step is kept in its order). Empty when the segments are
    /// not one unbroken line that runs from left to right, or when they hold no segment.
    static std::vector<geometry::Point> waterLine(const std::vector<geometry::IntersectShape*>& shapes);


private:
    void takeWaterTable(const std::vector<geometry::Point>& line, Project& project) const;
};

} // namespace in2d
