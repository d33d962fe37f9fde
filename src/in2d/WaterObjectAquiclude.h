#pragma once

#include "in2d/WaterObject.h"

namespace in2d {

/// The regime of an impermeable zone: no water of its own; its field takes the pressure at the
/// zone's nodes from the neighbouring zones.
class WaterObjectAquiclude : public WaterObject {
    KFX_OBJECT(WaterObjectAquiclude, WaterObject)
public:
    WaterObjectAquiclude() = default;
    /// The prototype constructor.
    explicit WaterObjectAquiclude(int prototype) : WaterObject(prototype) {}
    ~WaterObjectAquiclude() override;
    WaterObjectAquiclude* create() const override { return new WaterObjectAquiclude(); }

    /// "in2d_WaterObjectAquiclude" with no attribute of its own.
    ENG_XML_LEVEL

    std::unique_ptr<PoreWaterPressure> generatePoreWaterPressureObject() const override;
    int regimeType() const override { return Aquiclude; }
    bool allowsDryUnitWeight() const override { return false; }
    QString csvTypeText() const override { return QStringLiteral("Aquiclude"); }

private:
    kfx::XmlValues levelValues_;
};

} // namespace in2d
