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
    // Boundary slip-lines are displayed whether they move or not. One along the edge of a solid
    // may move through its twin block alone (along a material interface, or under a loaded
    // boundary): it is part of the mechanism all the same, with the twin block's slip.
    if (!isActive(true, false) || !startNode() || !endNode())
        return;
    const double least = minimumForce();
    const bool ownMotion = isActive(false, false);
    const bool twinMotion = hasTwinZone() && (std::fabs(twinShearDisplacement()) > least ||
                                              std::fabs(twinNormalDisplacement()) > least ||
                                              std::fabs(twinRotation() * length()) > least);
    const bool moving = ownMotion || twinMotion;
    // The slip that moves, its sign the sense; rounding noise on a line that only opens or does
    // not move is no slip.
    double slip = ownMotion ? shearDisplacement() : (twinMotion ? twinShearDisplacement() : 0.0);
    if (std::fabs(slip) <= least)
        slip = 0.0;
    const geometry::Point p1 = at(*startNode());
    const geometry::Point p2 = at(*endNode());
    const lo::Zone* z = zone();
    // The free surface moves with the block beneath it against nothing: it is the model's edge,
    // not a slip-line. A loaded one (a footing's base) stays a slip-line.
    if (z && z->is1D() && z->isFreeBoundary() && !z->hasNonZeroLoad()) {
        writer.drawLine(p1, p2, 0.0, 0.0);
        return;
    }
    if (hasRotationVariable() && z && z->is2D() && std::fabs(rotation()) >= smallestRotation)
        writer.drawArc(p1, p2, plotArcAngle(), moving ? 1.0 : 0.0, 1.0);
    else
        writer.drawLine(p1, p2, slip, moving ? 1.0 : 0.0);
}

} // namespace in2d
