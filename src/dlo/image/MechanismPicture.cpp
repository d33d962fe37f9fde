#include "dlo/image/MechanismPicture.h"

#include "dlo/image/ProjectPreview.h"
#include "geometry/Point.h"
#include "kfx/part/Part.h"
#include "kfx/plot/FileWriter.h"
#include "lo/Project.h"
#include "lo/Zone.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <vector>

namespace dlo {

namespace {

/// A slip-line of the mechanism in model coordinates; a zero angle for a straight one.
struct SlipLineTrace {
    geometry::Point from;
    geometry::Point to;
    double angle = 0.0;
};

/// Collects the moving slip-lines the zones draw into a plot, as the mechanism's drawing export
/// has them; writes no file.
class MovingLines : public kfx::FileWriter {
public:
    MovingLines() : kfx::FileWriter(QString()) {}
    void drawLine(const geometry::Point& p1, const geometry::Point& p2, double, double scale) override {
        // A scale of 0 is a boundary, a plain connection or a slip-line that does not move.
        if (scale > 0.0)
            lines.push_back({p1, p2, 0.0});
    }
    void drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                 double) override {
        if (value > 0.0)
            lines.push_back({p1, p2, angle});
    }
    std::vector<SlipLineTrace> lines;
};

/// The trace as a polyline in model coordinates: its chord, or its arc in short chords.
QPolygonF tracePoints(const SlipLineTrace& line) {
    QPolygonF points;
    geometry::Point centre;
    double start = 0, end = 0, radius = 0;
    if (line.angle == 0.0 ||
        !kfx::FileWriter::arcGeometry(centre, start, end, radius, line.from, line.to, line.angle) ||
        !(radius < 1e29)) {
        points << QPointF(line.from.x(), line.from.y()) << QPointF(line.to.x(), line.to.y());
        return points;
    }
    while (end < start)
        end += 2.0 * M_PI;
    const int steps = 32;
    for (int i = 0; i <= steps; ++i) {
        const double a = start + (end - start) * i / steps;
        points << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
    return points;
}

} // namespace

QImage paintedMechanismPicture(lo::Project& project, int width, int height) {
    MovingLines mechanism;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && (zone->is1D() || zone->is2D()))
            zone->writePlot(mechanism, true, false);
    const PictureOverlay slipLines = [&mechanism](QPainter& painter, const PicturePlacement& place) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(220, 0, 0), 2.0, Qt::SolidLine, Qt::RoundCap));
        for (const SlipLineTrace& line : mechanism.lines)
            painter.drawPolyline(place(tracePoints(line)));
    };
    return paintedProjectPicture(project, width, height, slipLines);
}

} // namespace dlo
