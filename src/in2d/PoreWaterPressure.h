#pragma once

#include "geometry/Point.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/object/Object.h"

namespace in2d {

class PoreWaterNode;

/// Selects the prototype constructor of a field kind (kinds also take numbers as values).
struct FieldPrototype {};

/// The pore-water-pressure field of one zone: pore pressure at a node or a point, and the force
/// and first moment of the pore pressure along a straight segment. This base answers "no water"
/// everywhere.
///
/// Pressures are in kPa, positive below the water level, negative for suction; y is vertical,
/// upwards. A segment runs from A to B: force = ∫ p ds (per unit width), moment = ∫ (s − L/2) p ds
/// about the midpoint, positive when the pressure is larger towards B; swapping A and B keeps the
/// force and negates the moment, for every kind. A field is immutable once built, so the worker
/// threads of the violation search query it without a lock.
class PoreWaterPressure : public kfx::Object, public kfx::SpatialFunctionBase {
    KFX_OBJECT(PoreWaterPressure, kfx::Object)
public:
    PoreWaterPressure() = default;
    /// The prototype constructor.
    explicit PoreWaterPressure(FieldPrototype) : kfx::Object(0) {}
    ~PoreWaterPressure() override;
    PoreWaterPressure* create() const override { return new PoreWaterPressure(); }
    /// A field lives in no container: removing it destroys it.
    void remove() override { delete this; }

    /// Type codes of the kinds.
    enum Type : int {
        None = 0,
        Aquiclude = 2,
        ConstantPressure = 4,
        Flat = 5,
        Linear = 6,
        SpatialFunction = 7
    };

    virtual double porePressureAtNode(const PoreWaterNode* node) const;
    virtual double porePressureAtPoint(const geometry::Point& point) const;
    virtual double forceBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const;
    virtual double forceBetweenPoints(const geometry::Point& a, const geometry::Point& b) const;
    virtual double momentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b) const;
    virtual double momentBetweenPoints(const geometry::Point& a, const geometry::Point& b) const;
    virtual void forceAndMomentBetweenNodes(const PoreWaterNode* a, const PoreWaterNode* b, double& force,
                                            double& moment) const;
    virtual void forceAndMomentBetweenPoints(const geometry::Point& a, const geometry::Point& b,
                                             double& force, double& moment) const;
    /// W(x): the integral of the water level h(t) dt from the kind's origin to x.
    virtual double waterLevelIntegral(const double& x) const;
    /// Wm(x): the integral of t·h(t) dt over the same range.
    virtual double waterLevelMoment(const double& x) const;
    virtual void waterLevelIntegrals(const double& x, double& integral, double& moment) const;
    virtual int pressureType() const { return None; }
    /// Whether the field is zero everywhere, so that every force and moment it gives is 0: the
    /// integrals along a segment need not be worked out (the violation search asks for one per
    /// candidate). False unless a kind knows it for certain.
    virtual bool vanishes() const { return false; }

    /// The multiplier that turns heads into pressures (kN/m³).
    double gammaW() const { return gammaW_; }

    /// The pore pressure at the point, unscaled.
    double value(const geometry::Point& point) const override { return porePressureAtPoint(point); }

protected:
    double gammaW_ = 9.81;
};

} // namespace in2d
