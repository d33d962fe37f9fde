#pragma once

#include "in2d/PoreWaterPressure.h"

namespace in2d {

/// Hydrostatic pressure below one horizontal water level, the same over the whole zone:
/// p = γw·(level − y), negative above the level (no clipping).
class PoreWaterPressureFlat : public PoreWaterPressure {
    KFX_OBJECT(PoreWaterPressureFlat, PoreWaterPressure)
public:
    /// Level 0, γw 9.81.
    PoreWaterPressureFlat() = default;
    /// The level (m) and the unit weight of the fluid (kN/m³).
    PoreWaterPressureFlat(const double& waterLevel, const double& gammaW);
    /// The prototype constructor.
    explicit PoreWaterPressureFlat(FieldPrototype tag) : PoreWaterPressure(tag) {}
    ~PoreWaterPressureFlat() override;
    PoreWaterPressureFlat* create() const override { return new PoreWaterPressureFlat(); }

    double waterLevel() const { return waterLevel_; }

    double porePressureAtNode(const PoreWaterNode* node) const override;
    double porePressureAtPoint(const geometry::Point& point) const override;
    /// A vertical pair by the point formulas, any other through the nodes' stored level integrals.
    double forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    double momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double momentBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    void forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b, double& force,
                                    double& moment) const override;
    void forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b, double& force,
                                     double& moment) const override;
    /// level × x.
    double waterLevelIntegral(const double& x) const override;
    /// level × x² / 2.
    double waterLevelMoment(const double& x) const override;
    void waterLevelIntegrals(const double& x, double& integral, double& moment) const override;
    int pressureType() const override { return Flat; }

private:
    double waterLevel_ = 0.0;
};

} // namespace in2d
