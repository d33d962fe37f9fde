// What a plot file shows of the plane project besides its zones.

#include "geometry/Point.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/shapes/Point.h"

namespace in2d {

void Project::writePlotExtras(kfx::FileWriter& writer) const {
    auto* drawing = dynamic_cast<kfx::DxfFileWriter*>(&writer);
    if (!drawing || !isWaterTableActive() || !waterTable_ || !waterTable_->isDefined())
        return;
    const std::vector<kfx::Point*>& points = waterTable_->userPoints();
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i - 1] && points[i])
            drawing->drawLayerLine(geometry::Point(points[i - 1]->x(), points[i - 1]->y(), 0.0),
                                   geometry::Point(points[i]->x(), points[i]->y(), 0.0),
                                   QStringLiteral("Water table"));
}

} // namespace in2d
