#pragma once

#include "in2d/PoreWaterPressure.h"

#include <vector>

namespace in2d {

/// The field of the project's water table: p = γw × the height of the water table above the
/// point, 0 above the table and 0 beyond the table's x range (no water is invented there).
///
/// Segment forms integrate the same clipped pressure exactly, so a segment partly or wholly above
/// the table gets no suction from it. A vertical segment at a step of the table (where the heights
/// are not linear along it) lies on a vertical face of the table and carries no water pressure.
class PoreWaterPressureLinear : public PoreWaterPressure {
    KFX_OBJECT(PoreWaterPressureLinear, PoreWaterPressure)
public:
    /// The level function over the water table's points, in increasing x, with the multiplier of
    /// heights (kN/m³). Throws kfx::Exception, and makes no field, for fewer than two points or
    /// points that give a single breakpoint.
    PoreWaterPressureLinear(const std::vector<geometry::Point>& points, const double& gammaW);
    /// No points, γw 0: answers like the base field.
    PoreWaterPressureLinear() { gammaW_ = 0.0; }
    /// The prototype constructor.
    explicit PoreWaterPressureLinear(FieldPrototype tag);
    ~PoreWaterPressureLinear() override;
    PoreWaterPressureLinear* create() const override { return new PoreWaterPressureLinear(); }

    double porePressureAtNode(const PoreWaterNode* node) const override;
    double porePressureAtPoint(const geometry::Point& point) const override;
    double forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    double momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double momentBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    void forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b, double& force,
                                    double& moment) const override;
    void forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b, double& force,
                                     double& moment) const override;
    /// 0 left of the table, the total over the table at or right of its last point.
    double waterLevelIntegral(const double& x) const override;
    double waterLevelMoment(const double& x) const override;
    void waterLevelIntegrals(const double& x, double& integral, double& moment) const override;
    int pressureType() const override { return Linear; }

    /// The height of the water table above (x, y); false where the table does not reach x. At a
    /// step a point below both levels measures from the lower one and a point between them gets 0.
    bool heightAbove(double x, double y, double& height) const;

    /// Stores L/dx of the segment from (xA, yA) to (xB, yB) in ratio; for a vertical segment
    /// (equal x within the tolerance) also its force and, with withMoment, its moment about the
    /// midpoint (else 0), and answers true. A segment that is not vertical answers false and
    /// leaves force and moment as they were.
    bool verticalSegmentForceAndMoment(double xA, double yA, double xB, double yB, double& ratio,
                                       bool withMoment, double& force, double& moment) const;

    /// One vertex of the level function; valueLeft and valueRight differ only at a step.
    struct Breakpoint {
        double x = 0.0;
        double valueLeft = 0.0;
        double valueRight = 0.0;
        /// Slope of the level from x to the next breakpoint (0 for the last).
        double slope = 0.0;
        /// ∫ h dt and ∫ t·h dt from the first breakpoint to x.
        double integral = 0.0;
        double moment = 0.0;
    };
    const std::vector<Breakpoint>& breakpoints() const { return breakpoints_; }

private:
    struct Level {
        bool defined = false;
        double value = 0.0, valueLeft = 0.0, valueRight = 0.0, integral = 0.0, moment = 0.0;
    };
    Level evaluate(double x) const;
    void build(const std::vector<geometry::Point>& points);
    /// Force and moment (about the midpoint, towards B) of a vertical segment.
    void verticalForceAndMoment(const geometry::Point& a, const geometry::Point& b, double& force,
                                double& moment) const;
    /// Force and moment of a segment that is not vertical, from the clipped heights between breakpoints.
    void slopedForceAndMoment(const geometry::Point& a, const geometry::Point& b, double& force,
                              double& moment) const;

    std::vector<Breakpoint> breakpoints_;
};

} // namespace in2d
