/*
 * Computes pressures, forces and moments under a single horizontal level, where the head is the
 * level less y. Point forms work from coordinates along the segment's true length. Node forms for
 * segments use the head integrals the nodes supply, and fall back to the point forms when the
 * segment is vertical.
 */
#include "in2d/PoreWaterPressureFlat.h"

#include "geometry/Calculations.h"
#include "in2d/PoreWaterNode.h"
#include "kfxcore/Compare.h"

#include <cmath>

namespace in2d {

KFX_DEFINE_OBJECT(PoreWaterPressureFlat, PoreWaterPressure)

void PoreWaterPressureFlat::describeAttributes(kfx::AttributeSet&) {}

PoreWaterPressureFlat::PoreWaterPressureFlat(const double& waterLevel, const double& gammaW)
    : waterLevel_(waterLevel) {
    // The unit weight is an inherited member, so it is set in the body and not in the initializer
    // list.
    gammaW_ = gammaW;
}

PoreWaterPressureFlat::~PoreWaterPressureFlat() = default;

double PoreWaterPressureFlat::porePressureAtNode(const PoreWaterNode* node) const {
    return porePressureAtPoint(node->waterPosition());
}

double PoreWaterPressureFlat::porePressureAtPoint(const geometry::Point& point) const {
    // With level 10 and unit weight 9.81, y = 8 gives 19.62 and y = 12 gives −19.62.
    return (waterLevel_ - point.y()) * gammaW_;
}

double PoreWaterPressureFlat::forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    // The last two arguments are the head at a and its change towards b: (level − b.y) − (level −
    // a.y) = a.y − b.y.
    return gammaW_ * geometry::Calculations::linearResultant(length, waterLevel_ - a.y(), a.y() - b.y());
}

double PoreWaterPressureFlat::momentBetweenPoints(const geometry::Point& a, const geometry::Point& b) const {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const double h0 = waterLevel_ - a.y();
    const double dh = a.y() - b.y();
    // Taking off half the length times the resultant moves the moment from a to the middle of the
    // segment.
    return gammaW_ * (geometry::Calculations::linearMoment(0.0, length, h0, dh) -
                      length / 2 * geometry::Calculations::linearResultant(length, h0, dh));
}

void PoreWaterPressureFlat::forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b,
                                                        double& force, double& moment) const {
    force = forceBetweenPoints(a, b);
    moment = momentBetweenPoints(a, b);
}

double PoreWaterPressureFlat::forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const {
    double force = 0.0;
    double moment = 0.0;
    // Going through the combined form keeps the choice between vertical and other segments in one
    // place.
    forceAndMomentBetweenNodes(a, b, force, moment);
    return force;
}

double PoreWaterPressureFlat::momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const {
    double force = 0.0;
    double moment = 0.0;
    forceAndMomentBetweenNodes(a, b, force, moment);
    return moment;
}

void PoreWaterPressureFlat::forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b,
                                                       double& force, double& moment) const {
    const geometry::Point pa = a->waterPosition();
    const geometry::Point pb = b->waterPosition();
    const double dx = pb.x() - pa.x();
    // Tested within a tolerance before dividing by dx, which would be zero or tiny here.
    if (kfx::equal(pa.x(), pb.x())) {
        forceAndMomentBetweenPoints(pa, pb, force, moment);
        return;
    }
    // Turns integrals over x into integrals along the segment. The ratio keeps the sign of dx: dx
    // 3 with dy 4 gives 5/3, and dx −3 gives −5/3. The moment takes it twice, once for the element
    // of length and once for the lever arm.
    const double ratio = std::hypot(dx, pb.y() - pa.y()) / dx;
    force = gammaW_ * a->headAreaTo(*b) * ratio;
    moment = gammaW_ * a->headMomentTo(*b) * ratio * ratio;
}

// Integrals run from x = 0, so a stretch is the difference of two answers: at level 5, from x = 2
// to 4, the integral is 20 − 10 and the moment 40 − 10.
double PoreWaterPressureFlat::waterLevelIntegral(const double& x) const { return waterLevel_ * x; }

double PoreWaterPressureFlat::waterLevelMoment(const double& x) const { return x * 0.5 * x * waterLevel_; }

void PoreWaterPressureFlat::waterLevelIntegrals(const double& x, double& integral, double& moment) const {
    integral = waterLevelIntegral(x);
    moment = waterLevelMoment(x);
}

} // namespace in2d
