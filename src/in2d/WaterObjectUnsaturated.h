#pragma once

#include "in2d/WaterObject.h"
#include "kfx/geometry_management/SpatialFunction.h"

namespace in2d {

/// The pore pressure of a horizontal water table at h with a capillary zone of height hc above
/// it: γw·(h − y) below h + hc, and above it the suction −γw·(y − h)·S(y) with the saturation
/// S(y) = Sr + (1 − Sr)·exp(−a·γw·(y − h − hc)). One object holds the three functions that make it.
class UnsaturatedPressureFunction : public kfx::SpatialFunction {
public:
    UnsaturatedPressureFunction(double h, double hc, double Sr, double a, double gammaW);
    using kfx::SpatialFunction::value;
    double value(double x, double y, double z) const override { return combined_.value(x, y, z); }
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1, double x2,
                            double y2, double z2) const override {
        return combined_.integrateAlongLine(resultant, moment, x1, y1, z1, x2, y2, z2);
    }

private:
    kfx::SpatialFunctionYLinear linear_;
    kfx::SpatialFunctionUnsaturated unsaturated_;
    kfx::SpatialFunctionBiVertical combined_;
};

/// A horizontal water table with a capillary zone and unsaturated soil above it. Zones under it
/// keep their own choice of dry or saturated unit weight.
class WaterObjectUnsaturated : public WaterObject {
    KFX_OBJECT(WaterObjectUnsaturated, WaterObject)
public:
    WaterObjectUnsaturated();
    /// The prototype constructor: no function.
    explicit WaterObjectUnsaturated(int prototype) : WaterObject(prototype) {}
    ~WaterObjectUnsaturated() override;
    WaterObjectUnsaturated* create() const override { return new WaterObjectUnsaturated(); }

    /// "in2d_WaterObjectUnsaturated" with the five values.
    ENG_XML_LEVEL

    double waterTableHeight() const { return waterTableHeight_; }
    void setWaterTableHeight(const double& v) { waterTableHeight_ = v; }
    double capillaryRiseHeight() const { return capillaryRiseHeight_; }
    void setCapillaryRiseHeight(const double& v) { capillaryRiseHeight_ = v; }
    double residualSaturation() const { return residualSaturation_; }
    void setResidualSaturation(const double& v) { residualSaturation_ = v; }
    double gammaWFactor() const { return gammaWFactor_; }
    void setGammaWFactor(const double& v) { gammaWFactor_ = v; }
    double aFactor() const { return aFactor_; }
    void setAFactor(const double& v) { aFactor_ = v; }

    /// The regime's function, rebuilt from the current values.
    void updateSpatialFunctions();
    /// The function as last built (null in a prototype).
    const UnsaturatedPressureFunction* porePressureFunction() const { return function_.get(); }

    /// A field over its own function built from the current values: regenerating, editing or
    /// deleting the regime later leaves the field as it was.
    std::unique_ptr<PoreWaterPressure> generatePoreWaterPressureObject() const override;
    int regimeType() const override { return Unsaturated; }
    bool allowsDryUnitWeight() const override { return true; }
    void copyFrom(const WaterObject& other) override;
    QString csvTypeText() const override { return QStringLiteral("in2d::WaterObjectUnsaturated"); }
    QStringList csvHeader() const override;

protected:
    QStringList csvValues(kfx::KeyReorder& numbering) const override;
    /// Refuses a negative capillary height, a saturation outside 0 to 1, a factor on γw that is not
    /// positive and a negative a factor.
    void readCsvValues(const QStringList& fields) override;
    bool sameCsvValues(const WaterObject& existing) const override;

private:
    std::unique_ptr<UnsaturatedPressureFunction> makeFunction() const;

    kfx::XmlValues levelValues_;
    double waterTableHeight_ = 0.0;
    double capillaryRiseHeight_ = 0.0;
    double residualSaturation_ = 0.0;
    double gammaWFactor_ = 1.0;
    double aFactor_ = 0.0;
    std::unique_ptr<UnsaturatedPressureFunction> function_;
};

} // namespace in2d
