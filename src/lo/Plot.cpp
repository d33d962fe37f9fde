// Drawing the layout-optimisation model into a plot file: boundaries with their supports, and
// with the mechanism the members and nodes of every zone.
#include "kfx/model/Region.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/Connection.h"
#include "lo/Node.h"
#include "lo/Project.h"
#include "lo/Zone.h"

#include <cmath>
#include <memory>

namespace lo {

namespace {
geometry::Point at(const kfx::Point& p) { return geometry::Point(p.x(), p.y(), p.z()); }

/// The ends of a boundary in the order of its first adjacent solid's outline, and its unit normal
/// pointing away from that solid (towards it when the boundary lies between two bodies).
void boundaryGeometry(const Zone& zone, const kfx::StraightLine& line, geometry::Point& p, geometry::Point& q,
                      geometry::Vector& normal) {
    const kfx::Point* first = line.firstPoint();
    const kfx::Point* second = line.lastPoint();
    const auto* bodies = zone.adjacentBodies();
    const bool single = bodies && bodies->count() == 1;
    bool side = false;
    if (bodies && bodies->count() > 0)
        if (auto* body = dynamic_cast<eng::Zone*>(bodies->elements().front()))
            if (auto* polygon = dynamic_cast<kfx::Polygon*>(body->firstShape())) {
                const int a = polygon->pointIndex(first);
                const int b = polygon->pointIndex(second);
                const int last = polygon->numPoints() - 1;
                if (a >= 0 && b >= 0 && !(a == last && b == 0) && ((a > 0 && b < a) || (a == 0 && b == last)))
                    std::swap(first, second);
                side = polygon->signedArea() < 0.0;
            }
    p = at(*first);
    q = at(*second);
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double length = std::hypot(dx, dy);
    normal = geometry::Vector(0.0, 0.0, 0.0);
    if (length > 0.0)
        normal = side ? geometry::Vector(-dy / length, dx / length, 0.0)
                      : geometry::Vector(dy / length, -dx / length, 0.0);
    if (!single)
        normal = normal * -1.0;
    // No negative zeros in the files.
    normal = geometry::Vector(normal.x() + 0.0, normal.y() + 0.0, 0.0);
}
} // namespace

void Zone::writePlot(kfx::FileWriter& writer, bool withMechanism, bool boundaryLine) const {
    if (is1D() && boundaryLine)
        if (auto* line = dynamic_cast<kfx::StraightLine*>(firstShape());
            line && line->firstPoint() && line->lastPoint()) {
            geometry::Point p, q;
            geometry::Vector normal;
            boundaryGeometry(*this, *line, p, q, normal);
            writer.drawBoundary(p, q, normal, support());
        }
    if (!withMechanism)
        return;
    for (const auto& connection : connections())
        connection->plot(writer);
    for (const Node* node : nodes())
        node->plot(writer);
}

void Connection::plot(kfx::FileWriter& writer) const {
    if (!isActive(false, false))
        return;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    endCoordinates(x1, y1, z1, x2, y2, z2);
    writer.drawLine(geometry::Point(x1, y1, z1), geometry::Point(x2, y2, z2), 0.0, 0.0);
}

void Node::plot(kfx::FileWriter& writer) const { writer.drawPoint(geometry::Point(x(), y(), z()), 0.01); }

} // namespace lo

namespace lo {

void Project::exportPlot(int format, const QString& fileName, bool withMechanism) {
    std::unique_ptr<kfx::FileWriter> writer;
    try {
        switch (format) {
        case 1:
            writer = std::make_unique<kfx::AsymptoteFileWriter>(fileName, this);
            break;
        case 2:
            writer = std::make_unique<kfx::EpsFileWriter>(fileName, this);
            break;
        default:
            writer = std::make_unique<kfx::DxfFileWriter>(fileName);
            break;
        }
        try {
            auto* drawing = dynamic_cast<kfx::DxfFileWriter*>(writer.get());
            const bool asDrawn = drawing && drawModelAsDrawn(*drawing);
            for (bool boundaries : {true, false})
                for (kfx::Part* part : parts.elements())
                    if (auto* zone = dynamic_cast<Zone*>(part);
                        zone && (boundaries ? zone->is1D() : zone->is2D()))
                        zone->writePlot(*writer, withMechanism, !asDrawn);
            writePlotExtras(*writer);
        } catch (const std::exception&) {
            // A drawing that fails half-way is completed as far as it was drawn, then reported.
            writer->finish();
            throw;
        }
        writer->finish();
    } catch (const std::exception& e) {
        // An unfinished writer leaves no file, and any older one as it was.
        writer.reset();
        if (kfx::ApplicationServices* app = services())
            app->reportException(e);
    }
}

void Project::exportPlot(int format, const QString& fileName) { exportPlot(format, fileName, isLocked()); }

} // namespace lo
