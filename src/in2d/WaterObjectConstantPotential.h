#pragma once

#include "in2d/WaterObject.h"

namespace in2d {

/// Hydrostatic water below a horizontal level: the project's water datum plus the potential (m),
/// with a factor on the unit weight of water for other fluids or vertical flow.
class WaterObjectConstantPotential : public WaterObject {
    KFX_OBJECT(WaterObjectConstantPotential, WaterObject)
public:
    WaterObjectConstantPotential() = default;
    /// The prototype constructor.
    explicit WaterObjectConstantPotential(int prototype) : WaterObject(prototype) {}
    ~WaterObjectConstantPotential() override;
    WaterObjectConstantPotential* create() const override { return new WaterObjectConstantPotential(); }

    /// "in2d_WaterObjectConstantPotential" with "potential" and "gammaWFactor".
    ENG_XML_LEVEL

    double potential() const { return potential_; }
    void setPotential(const double& potential) { potential_ = potential; }
    double gammaWFactor() const { return gammaWFactor_; }
    void setGammaWFactor(const double& factor) { gammaWFactor_ = factor; }

    /// A flat field at the water datum (read now) plus the potential, with γw = factor × 9.81.
    std::unique_ptr<PoreWaterPressure> generatePoreWaterPressureObject() const override;
    int regimeType() const override { return ConstantPotential; }
    bool allowsDryUnitWeight() const override { return false; }
    void copyFrom(const WaterObject& other) override;
    QString csvTypeText() const override { return QStringLiteral("Constant Potential"); }
    QStringList csvHeader() const override {
        return {QStringLiteral("Potential"), QStringLiteral("Gamma w Factor")};
    }

protected:
    QStringList csvValues(kfx::KeyReorder& numbering) const override;
    /// The factor must be positive: a factor of 0 would silently take the water away.
    void readCsvValues(const QStringList& fields) override;
    bool sameCsvValues(const WaterObject& existing) const override;

private:
    kfx::XmlValues levelValues_;
    double potential_ = 0.0;
    double gammaWFactor_ = 1.0;
};

} // namespace in2d
