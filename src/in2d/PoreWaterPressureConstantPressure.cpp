/*
 * Answers every query from one stored pressure, so geometry enters only through the length of a
 * segment. The node forms for segments take the nodes' water positions and pass them to the point
 * forms. The combined forms reuse the force forms and add a zero moment.
 */
#include "in2d/PoreWaterPressureConstantPressure.h"

#include "in2d/PoreWaterNode.h"

#include <cmath>

namespace in2d {

KFX_DEFINE_OBJECT(PoreWaterPressureConstantPressure, PoreWaterPressure)

void PoreWaterPressureConstantPressure::describeAttributes(kfx::AttributeSet&) {}

PoreWaterPressureConstantPressure::~PoreWaterPressureConstantPressure() = default;

// The node is not read, so its position has no influence on the answer.
double PoreWaterPressureConstantPressure::porePressureAtNode(const PoreWaterNode*) const { return pressure_; }

double PoreWaterPressureConstantPressure::porePressureAtPoint(const geometry::Point&) const {
    return pressure_;
}

double PoreWaterPressureConstantPressure::forceBetweenNodes(const PoreWaterNode* a,
                                                            const PoreWaterNode* b) const {
    return forceBetweenPoints(a->waterPosition(), b->waterPosition());
}

// Length is never negative, so the sign comes from the pressure alone and swapping a and b changes
// nothing. From (0, 0) to (3, 4) at pressure 10 the force is 5 · 10 = 50.
double PoreWaterPressureConstantPressure::forceBetweenPoints(const geometry::Point& a,
                                                             const geometry::Point& b) const {
    return std::hypot(b.x() - a.x(), b.y() - a.y()) * pressure_;
}

void PoreWaterPressureConstantPressure::forceAndMomentBetweenNodes(const PoreWaterNode* a,
                                                                   const PoreWaterNode* b, double& force,
                                                                   double& moment) const {
    force = forceBetweenNodes(a, b);
    // A uniform pressure has its resultant at the middle of the segment, so no moment is left
    // about that point.
    moment = 0.0;
}

void PoreWaterPressureConstantPressure::forceAndMomentBetweenPoints(const geometry::Point& a,
                                                                    const geometry::Point& b, double& force,
                                                                    double& moment) const {
    force = forceBetweenPoints(a, b);
    moment = 0.0;
}

} // namespace in2d
