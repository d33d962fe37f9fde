#pragma once

#include "in2d/PoreWaterPressure.h"

namespace in2d {

/// One uniform pore pressure over the whole zone, whatever the depth; pressure 0 is the field of a
/// zone without water.
class PoreWaterPressureConstantPressure : public PoreWaterPressure {
    KFX_OBJECT(PoreWaterPressureConstantPressure, PoreWaterPressure)
public:
    PoreWaterPressureConstantPressure() = default;
    /// The pressure in kPa, any sign.
    explicit PoreWaterPressureConstantPressure(const double& pressure) : pressure_(pressure) {}
    /// The prototype constructor.
    explicit PoreWaterPressureConstantPressure(FieldPrototype tag) : PoreWaterPressure(tag) {}
    ~PoreWaterPressureConstantPressure() override;
    PoreWaterPressureConstantPressure* create() const override {
        return new PoreWaterPressureConstantPressure();
    }

    double pressure() const { return pressure_; }

    double porePressureAtNode(const PoreWaterNode* node) const override;
    double porePressureAtPoint(const geometry::Point& point) const override;
    /// Length × pressure.
    double forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    /// Force as above, moment 0.
    void forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b, double& force,
                                    double& moment) const override;
    void forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b, double& force,
                                     double& moment) const override;
    int pressureType() const override { return ConstantPressure; }
    /// Pressure 0: the field of a zone without water.
    bool vanishes() const override { return pressure_ == 0.0; }

private:
    double pressure_ = 0.0;
};

} // namespace in2d
