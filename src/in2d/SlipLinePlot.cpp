// A solved slip-line drawn into a plot file.

#include "geometry/Point.h"
#include "in2d/SlipLine.h"
#include "kfx/plot/FileWriter.h"
#include "lo/Node.h"
#include "lo/Zone.h"

#include <cmath>

namespace in2d {

namespace {
/// Below this rotation a slip-line is drawn straight.
constexpr double smallestRotation = 1e-4;

geometry::Point at(const lo::Node& node) { return geometry::Point(node.x(), node.y(), node.z()); }
} // namespace

double SlipLine::plotArcAngle() const {
    double lower = 0.0, upper = 0.0;
    psiLimits(lower, upper);
    return arcAngle(rotation(), shearDisplacement(), length(), lower, upper);
}

void SlipLine::plot(kfx::FileWriter& writer) const {
    // Boundary slip-lines are displayed; only those that move count as moving.
    if (!isActive(true, false) || !startNode() || !endNode())
        return;
    const bool moving = isActive(false, false);
    const geometry::Point p1 = at(*startNode());
    const geometry::Point p2 = at(*endNode());
    const lo::Zone* z = zone();
    if (hasRotationVariable() && z && z->is2D() && std::fabs(rotation()) >= smallestRotation)
        writer.drawArc(p1, p2, plotArcAngle(), moving ? 1.0 : 0.0, 1.0);
    else
        writer.drawLine(p1, p2, shearDisplacement(), 1.0);
}

} // namespace in2d
