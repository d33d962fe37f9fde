#pragma once

#include "in2d/WaterObject.h"

namespace in2d {

/// One constant pore pressure over the whole zone: 0 for dry soil, positive for a fixed pressure,
/// negative for a fixed suction (kPa).
class WaterObjectConstantPressure : public WaterObject {
    KFX_OBJECT(WaterObjectConstantPressure, WaterObject)
public:
    WaterObjectConstantPressure() = default;
    /// The prototype constructor.
    explicit WaterObjectConstantPressure(int prototype) : WaterObject(prototype) {}
    ~WaterObjectConstantPressure() override;
    WaterObjectConstantPressure* create() const override { return new WaterObjectConstantPressure(); }

    /// "in2d_WaterObjectConstantPressure" with "constantPressure".
    ENG_XML_LEVEL

    double constantPressure() const { return constantPressure_; }
    void setConstantPressure(const double& pressure) { constantPressure_ = pressure; }

    std::unique_ptr<PoreWaterPressure> generatePoreWaterPressureObject() const override;
    int regimeType() const override { return ConstantPressure; }
    bool allowsDryUnitWeight() const override { return false; }
    void copyFrom(const WaterObject& other) override;
    QString csvTypeText() const override { return QStringLiteral("Constant Pressure"); }
    QStringList csvHeader() const override { return {QStringLiteral("Pressure")}; }

protected:
    QStringList csvValues(kfx::KeyReorder& numbering) const override;
    void readCsvValues(const QStringList& fields) override;
    bool sameCsvValues(const WaterObject& existing) const override;

private:
    kfx::XmlValues levelValues_;
    double constantPressure_ = 0.0;
};

} // namespace in2d
