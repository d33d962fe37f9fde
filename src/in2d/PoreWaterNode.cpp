/*
 * Works out the water-level area and moment over a segment from the integrals stored on its two
 * end nodes.
 */
#include "in2d/PoreWaterNode.h"

#include "geometry/Calculations.h"

namespace in2d {

double PoreWaterNode::headAreaTo(const PoreWaterNode& other) const {
    const geometry::Point a = waterPosition();
    const geometry::Point b = other.waterPosition();
    // The fixed origin of the stored integrals cancels in the difference, so both nodes must carry
    // integrals of the same field.
    return (other.waterLevelIntegral_ - waterLevelIntegral_) -
           geometry::Calculations::linearResultant(b.x() - a.x(), a.y(), b.y() - a.y());
}

double PoreWaterNode::headMomentTo(const PoreWaterNode& other) const {
    const geometry::Point a = waterPosition();
    const geometry::Point b = other.waterPosition();
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // The moment balance needs the area as well.
    const double area = geometry::Calculations::resultantBalance(
        other.waterLevelIntegral_ - waterLevelIntegral_, dx, a.y(), dy);
    return geometry::Calculations::momentBalance(other.waterLevelMoment_ - waterLevelMoment_, a.x(), dx,
                                                 a.y(), dy, area);
}

} // namespace in2d
