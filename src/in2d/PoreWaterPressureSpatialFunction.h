#pragma once

#include "in2d/PoreWaterPressure.h"

#include <memory>

namespace in2d {

/// The field of a regime whose pore pressures are a function over the plane (an interpolated grid,
/// the unsaturated law). Every query is forwarded to the function, whose values already are pore
/// pressures: no unit weight, no clipping. The field owns its function, so a regime edited,
/// regenerated or deleted after the field was made leaves the field as it was.
class PoreWaterPressureSpatialFunction : public PoreWaterPressure {
    KFX_OBJECT(PoreWaterPressureSpatialFunction, PoreWaterPressure)
public:
    /// Without a function: answers like the base field.
    PoreWaterPressureSpatialFunction() = default;
    /// Takes the function.
    explicit PoreWaterPressureSpatialFunction(std::unique_ptr<kfx::SpatialFunction> function);
    /// The prototype constructor.
    explicit PoreWaterPressureSpatialFunction(FieldPrototype tag) : PoreWaterPressure(tag) {}
    ~PoreWaterPressureSpatialFunction() override;
    PoreWaterPressureSpatialFunction* create() const override {
        return new PoreWaterPressureSpatialFunction();
    }

    const kfx::SpatialFunction* spatialFunction() const { return function_.get(); }

    double porePressureAtNode(const PoreWaterNode* node) const override;
    double porePressureAtPoint(const geometry::Point& point) const override;
    double forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    /// Measured from A towards B, as the function integrates it.
    double momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const override;
    double momentBetweenPoints(const geometry::Point& a, const geometry::Point& b) const override;
    void forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b, double& force,
                                    double& moment) const override;
    void forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b, double& force,
                                     double& moment) const override;
    int pressureType() const override { return SpatialFunction; }

private:
    std::unique_ptr<kfx::SpatialFunction> function_;
};

} // namespace in2d
