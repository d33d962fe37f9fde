/*
 * Describes water with a capillary zone and unsaturated soil above it through five numbers. These
 * feed makeFunction, which joins a linear hydrostatic part and an unsaturated part into one
 * pressure function. The regime keeps such a function in function_, rebuilt by
 * updateSpatialFunctions, while each generated field receives a separate one. The table in
 * describeAttributes ties each number to its XML attribute and its editor row, and the CSV methods
 * share one column order.
 */
#include "in2d/WaterObjectUnsaturated.h"

#include "in2d/MaterialTable.h"
#include "in2d/PoreWaterPressureSpatialFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"

#include <limits>

namespace in2d {

namespace {
const char* const waterObjectUnsaturatedTag = "in2d_WaterObjectUnsaturated";
// The property editor converts by quantity: lengths (m or ft) and the reciprocal of a pressure
// (m²/kN or ft²/lb).
constexpr int waterObjectUnsaturatedLengthQuantity = 0;
constexpr int reciprocalPressureQuantity = 14;
constexpr int waterObjectUnsaturatedNoUnit = -1;
constexpr double waterObjectUnsaturatedUnlimited = std::numeric_limits<double>::max();
using U = WaterObjectUnsaturated;
} // namespace

// The linear part has slope -gammaW and constant gammaW × h, so it is zero at the water table: h =
// 5 and gammaW = 9.81 give -9.81 and 49.05. The parts meet at h + hc, for instance 5.5 with hc =
// 0.5. combined_ receives the addresses of the two members beside it, so a plain member-by-member
// copy of this object would refer to the original's parts.
UnsaturatedPressureFunction::UnsaturatedPressureFunction(double h, double hc, double Sr, double a,
                                                         double gammaW)
    : linear_(-gammaW, gammaW * h), unsaturated_(h, hc, Sr, a, gammaW),
      combined_(&linear_, &unsaturated_, h + hc) {}

KFX_DEFINE_OBJECT(WaterObjectUnsaturated, WaterObject)

void WaterObjectUnsaturated::describeAttributes(kfx::AttributeSet& lists) {
    // One row describes a value for both the XML list and the property editor, so a new value
    // needs a single entry here, besides its place in the CSV methods, copyFrom and makeFunction.
    struct Row {
        double U::*member;
        double (U::*get)() const;
        void (U::*set)(const double&);
        const char* xml;
        const char* key;
        const char* display;
        const char* tooltip;
        int unit;
        kfx::ValueRange range;
    };
    const Row rows[] = {
        {&U::waterTableHeight_, &U::waterTableHeight, &U::setWaterTableHeight, "waterTableHeight",
         "1_waterTableHeight", "Water Table Height (#L)",
         "<a href=\"sec:typesOfRegimeCPot\">Height of Water Table</a> relative to Origin.",
         waterObjectUnsaturatedLengthQuantity, kfx::ranges::coordinate()},
        {&U::capillaryRiseHeight_, &U::capillaryRiseHeight, &U::setCapillaryRiseHeight, "capillaryRiseHeight",
         "2_capillaryRiseHeight", "Capillary Rise Height (#L)",
         "<a href=\"sec:typesOfRegimeCPot\">Height of capillary rise</a> above water table. Saturation is "
         "taken as "
         "100% below this level.",
         waterObjectUnsaturatedLengthQuantity, kfx::ranges::length()},
        {&U::residualSaturation_, &U::residualSaturation, &U::setResidualSaturation, "residualSaturation",
         "3_residualSaturation", "Residual saturation (-)",
         "<a href=\"sec:typesOfRegimeCPot\">Residual saturation</a>.", waterObjectUnsaturatedNoUnit,
         kfx::ranges::fraction()},
        {&U::gammaWFactor_, &U::gammaWFactor, &U::setGammaWFactor, "gammaWFactor", "4_gammaWFactor",
         "Factor on Unit Weight of Water (-)",
         "<a href=\"sec:typesOfRegimeCPot\">Factor on unit weight of water</a>. This can be used to model "
         "different "
         "fluids or simply model for example vertical flow of water.",
         waterObjectUnsaturatedNoUnit, kfx::ranges::factor()},
        {&U::aFactor_, &U::aFactor, &U::setAFactor, "aFactor", "5_aFactor", "Unsaturated soil a factor (#C)",
         "Reciprocal of air entry value: <a href=\"sec:typesOfRegimeCPot\">a factor</a>.",
         reciprocalPressureQuantity, kfx::ValueRange::between(0.0, kfx::ranges::largestMagnitude)},
    };
    // XML access uses the member pointer and the range; the editor loop below uses getter, setter
    // and unit of the same row.
    for (const Row& r : rows)
        lists.xml.push_back(
            (new kfx::XmlAttributeDirect<U, double>(r.member, r.xml, waterObjectUnsaturatedTag))
                ->ranged(r.range));
    for (const Row& r : rows) {
        auto* row = new kfx::PEAttribute<U, double>(r.get, r.set, r.display, r.key, r.tooltip, r.unit);
        row->setDynamic(true);
        row->readOnlyFunction(&WaterObject::isOfReadOnlyEntry);
        lists.dynamicPE.push_back(row);
    }
}

// Builds function_ from the members' initial values, so that a new regime has one before any value
// is set.
WaterObjectUnsaturated::WaterObjectUnsaturated() { updateSpatialFunctions(); }

WaterObjectUnsaturated::~WaterObjectUnsaturated() = default;

IN2D_DEFINE_WATER_XML_LEVEL(WaterObjectUnsaturated, WaterObject, "in2d::WaterObjectUnsaturated", levelValues_)

std::unique_ptr<UnsaturatedPressureFunction> WaterObjectUnsaturated::makeFunction() const {
    // The five arguments are doubles, so the compiler will not notice a swap: here the a factor
    // comes before the unit weight, whereas the table and the CSV columns put the factor on the
    // unit weight first. A factor of 1.1 gives 9.81 × 1.1 = 10.791.
    return std::make_unique<UnsaturatedPressureFunction>(waterTableHeight_, capillaryRiseHeight_,
                                                         residualSaturation_, aFactor_, 9.81 * gammaWFactor_);
}

// The previous function is replaced, so a pointer to it taken earlier must not be used after this
// call.
void WaterObjectUnsaturated::updateSpatialFunctions() { function_ = makeFunction(); }

std::unique_ptr<PoreWaterPressure> WaterObjectUnsaturated::generatePoreWaterPressureObject() const {
    // The field gets a function of its own instead of function_, so replacing function_ later does
    // not disturb a field in use.
    return std::make_unique<PoreWaterPressureSpatialFunction>(makeFunction());
}

void WaterObjectUnsaturated::copyFrom(const WaterObject& other) {
    if (const auto* same = dynamic_cast<const WaterObjectUnsaturated*>(&other)) {
        waterTableHeight_ = same->waterTableHeight_;
        capillaryRiseHeight_ = same->capillaryRiseHeight_;
        residualSaturation_ = same->residualSaturation_;
        gammaWFactor_ = same->gammaWFactor_;
        aFactor_ = same->aFactor_;
    }
}

QStringList WaterObjectUnsaturated::csvHeader() const {
    // These titles, csvValues and readCsvValues must keep the same order: title 0 belongs to field
    // 3 of a row and title 4 to field 7.
    return {QStringLiteral("Water Table Height"), QStringLiteral("Capillary Rise Height"),
            QStringLiteral("Residual Saturation"), QStringLiteral("Gamma w Factor"),
            QStringLiteral("a Factor")};
}

QStringList WaterObjectUnsaturated::csvValues(kfx::KeyReorder&) const {
    return {csv::number(waterTableHeight_), csv::number(capillaryRiseHeight_),
            csv::number(residualSaturation_), csv::number(gammaWFactor_), csv::number(aFactor_)};
}

void WaterObjectUnsaturated::readCsvValues(const QStringList& fields) {
    waterTableHeight_ = csvNumber(fields.at(3), "Water Table Height", -waterObjectUnsaturatedUnlimited,
                                  waterObjectUnsaturatedUnlimited);
    // The rise is measured upwards from the water table, so it cannot be negative; 0 puts the
    // joint of the two parts at the water table itself.
    capillaryRiseHeight_ =
        csvNumber(fields.at(4), "Capillary Rise Height", 0.0, waterObjectUnsaturatedUnlimited);
    // Both ends are allowed: a fraction such as 0.2 passes, while a percentage such as 20 is
    // refused.
    residualSaturation_ = csvNumber(fields.at(5), "Residual Saturation", 0.0, 1.0);
    // The smallest positive normal double as lower bound keeps out 0 and negative factors.
    gammaWFactor_ = csvNumber(fields.at(6), "Gamma w Factor", std::numeric_limits<double>::min(),
                              waterObjectUnsaturatedUnlimited);
    aFactor_ = csvNumber(fields.at(7), "a Factor", 0.0, waterObjectUnsaturatedUnlimited);
    // Comes last because the function is built from all five values; a refused field throws before
    // this point.
    updateSpatialFunctions();
}

bool WaterObjectUnsaturated::sameCsvValues(const WaterObject& existing) const {
    const auto* same = dynamic_cast<const WaterObjectUnsaturated*>(&existing);
    // All five values must agree exactly; a single difference makes the row a regime of its own.
    return same && same->waterTableHeight_ == waterTableHeight_ &&
           same->capillaryRiseHeight_ == capillaryRiseHeight_ &&
           same->residualSaturation_ == residualSaturation_ && same->gammaWFactor_ == gammaWFactor_ &&
           same->aFactor_ == aFactor_;
}

} // namespace in2d
