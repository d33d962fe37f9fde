/*
 * Gives the neutral field, in which each query answers zero without reading its arguments, so null
 * nodes are accepted here. Field kinds override what they need.
 */
#include "in2d/PoreWaterPressure.h"

namespace in2d {

KFX_DEFINE_OBJECT(PoreWaterPressure, kfx::Object)

void PoreWaterPressure::describeAttributes(kfx::AttributeSet&) {}

PoreWaterPressure::~PoreWaterPressure() = default;

double PoreWaterPressure::porePressureAtNode(const PoreWaterNode*) const { return 0.0; }

double PoreWaterPressure::porePressureAtPoint(const geometry::Point&) const { return 0.0; }

// The forms do not call one another. A kind that overrides only this one still gets zero from
// forceAndMomentBetweenNodes, so related forms have to be overridden together.
double PoreWaterPressure::forceBetweenNodes(const PoreWaterNode*, const PoreWaterNode*) const { return 0.0; }

double PoreWaterPressure::forceBetweenPoints(const geometry::Point&, const geometry::Point&) const {
    return 0.0;
}

double PoreWaterPressure::momentBetweenNodes(const PoreWaterNode*, const PoreWaterNode*) const { return 0.0; }

double PoreWaterPressure::momentBetweenPoints(const geometry::Point&, const geometry::Point&) const {
    return 0.0;
}

void PoreWaterPressure::forceAndMomentBetweenNodes(const PoreWaterNode*, const PoreWaterNode*, double& force,
                                                   double& moment) const {
    // Both outputs are written, so callers may pass uninitialised variables.
    force = 0.0;
    moment = 0.0;
}

void PoreWaterPressure::forceAndMomentBetweenPoints(const geometry::Point&, const geometry::Point&,
                                                    double& force, double& moment) const {
    force = 0.0;
    moment = 0.0;
}

double PoreWaterPressure::waterLevelIntegral(const double&) const { return 0.0; }

double PoreWaterPressure::waterLevelMoment(const double&) const { return 0.0; }

// Independent of the two single forms above, which a kind must keep in agreement with it.
void PoreWaterPressure::waterLevelIntegrals(const double&, double& integral, double& moment) const {
    integral = 0.0;
    moment = 0.0;
}

} // namespace in2d
