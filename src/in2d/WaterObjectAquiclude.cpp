/*
 * Defines the aquiclude regime and gives each zone a new field built without arguments, because
 * the regime holds no value of its own to pass on.
 */
#include "in2d/WaterObjectAquiclude.h"

#include "in2d/PoreWaterPressureAquiclude.h"

namespace in2d {

KFX_DEFINE_OBJECT(WaterObjectAquiclude, WaterObject)

void WaterObjectAquiclude::describeAttributes(kfx::AttributeSet&) {}

WaterObjectAquiclude::~WaterObjectAquiclude() = default;

IN2D_DEFINE_WATER_XML_LEVEL(WaterObjectAquiclude, WaterObject, "in2d::WaterObjectAquiclude", levelValues_)

std::unique_ptr<PoreWaterPressure> WaterObjectAquiclude::generatePoreWaterPressureObject() const {
    return std::make_unique<PoreWaterPressureAquiclude>();
}

} // namespace in2d
