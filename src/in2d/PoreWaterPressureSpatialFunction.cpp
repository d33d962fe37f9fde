/*
 * Passes pore pressure queries to an owned spatial function and returns its values unchanged. Node
 * forms read the water positions and continue through the point forms. Segment forces and moments
 * come from one line integration, of which the single-result forms keep one part. Without a
 * function the answers are 0.
 */
#include "in2d/PoreWaterPressureSpatialFunction.h"

#include "in2d/PoreWaterNode.h"

namespace in2d {

KFX_DEFINE_OBJECT(PoreWaterPressureSpatialFunction, PoreWaterPressure)

void PoreWaterPressureSpatialFunction::describeAttributes(kfx::AttributeSet&) {}

PoreWaterPressureSpatialFunction::PoreWaterPressureSpatialFunction(
    std::unique_ptr<kfx::SpatialFunction> function)
    : function_(std::move(function)) {}

PoreWaterPressureSpatialFunction::~PoreWaterPressureSpatialFunction() = default;

double PoreWaterPressureSpatialFunction::porePressureAtPoint(const geometry::Point& point) const {
    // The function receives z as well, so the z of a water position can affect the result.
    return function_ ? function_->value(point.x(), point.y(), point.z()) : 0.0;
}

double PoreWaterPressureSpatialFunction::porePressureAtNode(const PoreWaterNode* node) const {
    return porePressureAtPoint(node->waterPosition());
}

void PoreWaterPressureSpatialFunction::forceAndMomentBetweenPoints(const geometry::Point& a,
                                                                   const geometry::Point& b, double& force,
                                                                   double& moment) const {
    // Cleared first, so without a function the caller gets zeros and not whatever its variables
    // held before.
    force = 0.0;
    moment = 0.0;
    if (function_)
        function_->integrateAlongLine(force, moment, a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
}

double PoreWaterPressureSpatialFunction::forceBetweenPoints(const geometry::Point& a,
                                                            const geometry::Point& b) const {
    double force = 0.0, moment = 0.0;
    // Runs the full integration and drops the moment. A caller needing both results should use the
    // combined form, which integrates once.
    forceAndMomentBetweenPoints(a, b, force, moment);
    return force;
}

double PoreWaterPressureSpatialFunction::momentBetweenPoints(const geometry::Point& a,
                                                             const geometry::Point& b) const {
    double force = 0.0, moment = 0.0;
    forceAndMomentBetweenPoints(a, b, force, moment);
    return moment;
}

void PoreWaterPressureSpatialFunction::forceAndMomentBetweenNodes(const PoreWaterNode* a,
                                                                  const PoreWaterNode* b, double& force,
                                                                  double& moment) const {
    forceAndMomentBetweenPoints(a->waterPosition(), b->waterPosition(), force, moment);
}

double PoreWaterPressureSpatialFunction::forceBetweenNodes(const PoreWaterNode* a,
                                                           const PoreWaterNode* b) const {
    return forceBetweenPoints(a->waterPosition(), b->waterPosition());
}

double PoreWaterPressureSpatialFunction::momentBetweenNodes(const PoreWaterNode* a,
                                                            const PoreWaterNode* b) const {
    // Keeps the order of the nodes, on which the direction of the moment depends.
    return momentBetweenPoints(a->waterPosition(), b->waterPosition());
}

} // namespace in2d
