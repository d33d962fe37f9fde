/*
 * Models a zone whose pore pressure is the same everywhere, held as a single signed number. The
 * XML element, the property editor, the CSV row and copyFrom all set that one member, and each
 * generated field is built from its value at that moment. Neither the water datum nor a unit
 * weight of water enters the result.
 */
#include "in2d/WaterObjectConstantPressure.h"

#include "in2d/MaterialTable.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"

#include <limits>

namespace in2d {

namespace {
const char* const waterObjectConstantPressureTag = "in2d_WaterObjectConstantPressure";
// The property editor shows and reads the value in the pressure unit of the user's system.
constexpr int constantPressureQuantity = 8;
// Largest finite double; used with both signs as bounds, it leaves a CSV pressure free in size and
// sign.
constexpr double waterObjectConstantPressureUnlimited = std::numeric_limits<double>::max();
} // namespace

KFX_DEFINE_OBJECT(WaterObjectConstantPressure, WaterObject)

void WaterObjectConstantPressure::describeAttributes(kfx::AttributeSet& lists) {
    // The range applies to the value read from XML; the editor row below works through getter and
    // setter and follows the read-only state of the entry.
    lists.xml.push_back((new kfx::XmlAttributeDirect<WaterObjectConstantPressure, double>(
                             &WaterObjectConstantPressure::constantPressure_, "constantPressure",
                             waterObjectConstantPressureTag))
                            ->ranged(kfx::ranges::magnitude()));
    auto* pressure = new kfx::PEAttribute<WaterObjectConstantPressure, double>(
        &WaterObjectConstantPressure::constantPressure, &WaterObjectConstantPressure::setConstantPressure,
        "Constant Pore Pressure (#P)", "1_constantPressure",
        "<a href=\"sec:typesOfRegimeCPress\">Constant pore pressure</a> to be applied to a zone. This can be "
        "used "
        "to model e.g. dry soil (pressure = 0.0) or a fixed soil suction (-ve pressure).",
        constantPressureQuantity);
    pressure->readOnlyFunction(&WaterObject::isOfReadOnlyEntry);
    pressure->setDynamic(true);
    lists.dynamicPE.push_back(pressure);
}

WaterObjectConstantPressure::~WaterObjectConstantPressure() = default;

// An element without "constantPressure" loads as 0, which means dry soil.
IN2D_DEFINE_WATER_XML_LEVEL(WaterObjectConstantPressure, WaterObject, "in2d::WaterObjectConstantPressure",
                            levelValues_)

std::unique_ptr<PoreWaterPressure> WaterObjectConstantPressure::generatePoreWaterPressureObject() const {
    return std::make_unique<PoreWaterPressureConstantPressure>(constantPressure_);
}

void WaterObjectConstantPressure::copyFrom(const WaterObject& other) {
    // Another class of regime fails the cast, and the pressure stays unchanged.
    if (const auto* same = dynamic_cast<const WaterObjectConstantPressure*>(&other))
        constantPressure_ = same->constantPressure_;
}

QStringList WaterObjectConstantPressure::csvValues(kfx::KeyReorder&) const {
    return {csv::number(constantPressure_)};
}

void WaterObjectConstantPressure::readCsvValues(const QStringList& fields) {
    // Field 3 is the first after name, type and colour. Negative numbers are valid here: -20 is a
    // suction of 20 kPa.
    constantPressure_ = csvNumber(fields.at(3), "Pressure", -waterObjectConstantPressureUnlimited,
                                  waterObjectConstantPressureUnlimited);
}

bool WaterObjectConstantPressure::sameCsvValues(const WaterObject& existing) const {
    const auto* same = dynamic_cast<const WaterObjectConstantPressure*>(&existing);
    // Equality is exact, so a row with 10 does not match a regime with 10.001, and the row counts
    // as a new regime.
    return same && same->constantPressure_ == constantPressure_;
}

} // namespace in2d
