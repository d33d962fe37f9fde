// What a plot file and a drawing of the model show of the plane project besides its zones.

#include "dlo/Solid.h"
#include "dxf/DxfBuffer.h"
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "in2d/MovingBlock.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "ult/LoadCase.h"

#include <cmath>

#include <utility>

namespace in2d {

bool Project::drawModelAsDrawn(kfx::DxfFileWriter& writer) const {
    if (!solveGeometryInserted())
        return false;
    writer.setStillLinesDrawn(false);
    for (const eng::Zone* solid : sourceSolids()) {
        const auto* polygon = dynamic_cast<const kfx::Polygon*>(solid->firstShape());
        if (!polygon)
            continue;
        std::vector<kfx::Point*> points;
        std::vector<kfx::Line*> lines;
        drawnOutline(*polygon, points, lines);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const kfx::Point* a = points[i];
            const kfx::Point* b = points[(i + 1) % points.size()];
            if (a && b && a != b)
                writer.drawBoundary(geometry::Point(a->x(), a->y(), 0.0),
                                    geometry::Point(b->x(), b->y(), 0.0), geometry::Vector(0.0, 0.0, 0.0),
                                    nullptr);
        }
    }
    return true;
}

void Project::writePlotExtras(kfx::FileWriter& writer) const {
    auto* drawing = dynamic_cast<kfx::DxfFileWriter*>(&writer);
    if (!drawing)
        return;
    // The engineered elements on a layer of their own: the structure in the drawing.
    for (const Zone* zone : planeZones()) {
        const auto* line = zone && zone->is1D() && zone->hasEngineeredElement()
                               ? dynamic_cast<const kfx::StraightLine*>(zone->firstShape())
                               : nullptr;
        if (line && line->firstPoint() && line->lastPoint())
            drawing->drawLayerLine(geometry::Point(line->firstX(), line->firstY(), 0.0),
                                   geometry::Point(line->lastX(), line->lastY(), 0.0),
                                   QLatin1String(kfx::DxfFileWriter::elementLayer));
    }
    // The outlines of the moving blocks of the shown scenario's mechanism, where it has them.
    if (isLocked())
        if (ult::LoadCase* loadCase = const_cast<Project*>(this)->currentLoadCase()) {
            // The blocks are made when the mechanism is first shown or its free bodies reported:
            // a project solved without the window (and a strength solve, which reports no free
            // bodies) has none yet, so the drawing makes them as the report does.
            if (loadCase->status() == 0)
                loadCase->updateStatus();
            if (const auto* solids = loadCase->solids())
                for (kfx::Shape* shape : solids->elements()) {
                    const auto* block = dynamic_cast<const dlo::Solid*>(shape);
                    if (!block || !isMovingBlock(*block))
                        continue;
                    const int n = block->numPoints();
                    for (int i = 0; i < n; ++i) {
                        const kfx::Point* a = block->point(i);
                        const kfx::Point* b = block->point((i + 1) % n);
                        if (a && b && a != b)
                            drawing->drawLayerLine(geometry::Point(a->x(), a->y(), 0.0),
                                                   geometry::Point(b->x(), b->y(), 0.0),
                                                   QLatin1String(kfx::DxfFileWriter::blockLayer));
                    }
                }
        }
    if (!isWaterTableActive() || !waterTable_ || !waterTable_->isDefined())
        return;
    const std::vector<kfx::Point*>& points = waterTable_->userPoints();
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i - 1] && points[i])
            drawing->drawLayerLine(geometry::Point(points[i - 1]->x(), points[i - 1]->y(), 0.0),
                                   geometry::Point(points[i]->x(), points[i]->y(), 0.0),
                                   QLatin1String(kfx::DxfFileWriter::waterTableLayer));
}

void Project::writeDxfDrawing(const QString& fileName) {
    dxf::DrawingExtras extras;
    if (waterTable_) {
        // The table's region below the water line, its corners and its lines are how the solve
        // reads the water; the drawing holds the line through the user's points, on a layer that
        // an import takes back as the water table instead of as a solid.
        extras.leftOut.push_back(waterTable_);
        if (waterTable_->isDefined()) {
            dxf::LayerPolyline line{
                QLatin1String(kfx::DxfFileWriter::waterTableLayer), kfx::DxfFileWriter::waterTableColour, {}};
            for (const kfx::Point* p : waterTable_->userPoints())
                if (p)
                    line.points.emplace_back(p->x(), p->y(), 0.0);
            extras.polylines.push_back(std::move(line));
        }
    }
    dxf::writeDrawing(fileName, *this, std::move(extras));
}

} // namespace in2d
