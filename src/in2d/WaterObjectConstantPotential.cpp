/*
 * Models hydrostatic water through two numbers, the potential and the factor on the unit weight of
 * water. The XML element, the property editor, the CSV row and copyFrom all lead to the same two
 * members, and generatePoreWaterPressureObject turns these into a field on demand. Nothing derived
 * is stored, so a changed number or datum shows in the next field generated, while a field made
 * earlier was built from the numbers of its time.
 */
#include "in2d/WaterObjectConstantPotential.h"

#include "in2d/MaterialTable.h"
#include "in2d/PoreWaterPressureFlat.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"

#include <limits>

namespace in2d {

namespace {
const char* const waterObjectConstantPotentialTag = "in2d_WaterObjectConstantPotential";
// The property editor converts by quantity: a length, shown in m or ft.
constexpr int constantPotentialLengthQuantity = 0;
constexpr int noUnit = -1;
constexpr double waterObjectConstantPotentialUnlimited = std::numeric_limits<double>::max();
} // namespace

KFX_DEFINE_OBJECT(WaterObjectConstantPotential, WaterObject)

void WaterObjectConstantPotential::describeAttributes(kfx::AttributeSet& lists) {
    // The water's potential (m above the datum) and the factor on the unit weight of water.
    using Number = kfx::XmlAttributeDirect<WaterObjectConstantPotential, double>;
    // The XML attributes bind straight to the members and carry the permitted range; the editor
    // rows below go through getter and setter instead, and are locked while the entry is
    // read-only.
    lists.xml.push_back(
        (new Number(&WaterObjectConstantPotential::potential_, "potential", waterObjectConstantPotentialTag))
            ->ranged(kfx::ranges::coordinate()));
    lists.xml.push_back((new Number(&WaterObjectConstantPotential::gammaWFactor_, "gammaWFactor",
                                    waterObjectConstantPotentialTag))
                            ->ranged(kfx::ranges::factor()));
    auto* potential = new kfx::PEAttribute<WaterObjectConstantPotential, double>(
        &WaterObjectConstantPotential::potential, &WaterObjectConstantPotential::setPotential,
        "Water Potential (#L)", "1_potential",
        "<a href=\"sec:typesOfRegimeCPot\">Potential</a> of water relative to Datum.<br/>Datum is defined in "
        "the "
        "Project level Property Editor.",
        constantPotentialLengthQuantity);
    potential->readOnlyFunction(&WaterObject::isOfReadOnlyEntry);
    potential->setDynamic(true);
    lists.dynamicPE.push_back(potential);
    auto* factor = new kfx::PEAttribute<WaterObjectConstantPotential, double>(
        &WaterObjectConstantPotential::gammaWFactor, &WaterObjectConstantPotential::setGammaWFactor,
        "Factor on Unit Weight of Water (-)", "2_gammaWFactor",
        "<a href=\"sec:typesOfRegimeCPot\">Factor on unit weight of water</a>. This can be used to model "
        "different "
        "fluids or simply model for example vertical flow of water.",
        noUnit);
    factor->readOnlyFunction(&WaterObject::isOfReadOnlyEntry);
    factor->setDynamic(true);
    lists.dynamicPE.push_back(factor);
}

WaterObjectConstantPotential::~WaterObjectConstantPotential() = default;

// An element without "gammaWFactor" loads with the factor 1.0, and one without "potential" with
// 0.0, the members' initial values.
IN2D_DEFINE_WATER_XML_LEVEL(WaterObjectConstantPotential, WaterObject, "in2d::WaterObjectConstantPotential",
                            levelValues_)

std::unique_ptr<PoreWaterPressure> WaterObjectConstantPotential::generatePoreWaterPressureObject() const {
    // With a datum of 10 m, a potential of 2.5 m and a factor of 1.2, the field gets the level
    // 12.5 m and the unit weight 1.2 × 9.81 = 11.772 kN/m³.
    return std::make_unique<PoreWaterPressureFlat>(waterDatum() + potential_, gammaWFactor_ * 9.81);
}

void WaterObjectConstantPotential::copyFrom(const WaterObject& other) {
    // A regime of another class fails the cast and leaves both values as they were.
    if (const auto* same = dynamic_cast<const WaterObjectConstantPotential*>(&other)) {
        potential_ = same->potential_;
        gammaWFactor_ = same->gammaWFactor_;
    }
}

QStringList WaterObjectConstantPotential::csvValues(kfx::KeyReorder&) const {
    return {csv::number(potential_), csv::number(gammaWFactor_)};
}

void WaterObjectConstantPotential::readCsvValues(const QStringList& fields) {
    // Fields 0 to 2 hold name, type and colour, so the values start at 3, in the order that
    // csvHeader and csvValues use.
    potential_ = csvNumber(fields.at(3), "Potential", -waterObjectConstantPotentialUnlimited,
                           waterObjectConstantPotentialUnlimited);
    // The lower bound is the smallest positive normal double, not the most negative number: 0 and
    // negative factors are refused.
    gammaWFactor_ = csvNumber(fields.at(4), "Gamma w Factor", std::numeric_limits<double>::min(),
                              waterObjectConstantPotentialUnlimited);
}

bool WaterObjectConstantPotential::sameCsvValues(const WaterObject& existing) const {
    const auto* same = dynamic_cast<const WaterObjectConstantPotential*>(&existing);
    // Exact comparison without tolerance: factors of 1.0 and 1.0001 make two different regimes.
    return same && same->potential_ == potential_ && same->gammaWFactor_ == gammaWFactor_;
}

} // namespace in2d
