/*
 * Registers the prototypes of the water classes from one table, which also supplies the list of
 * class names. A constant at namespace scope triggers the registration during static
 * initialisation, and a flag inside the function makes later calls return at once. The material
 * classes are registered first, through their own function.
 */
#include "in2d/WaterRegistration.h"

#include "in2d/PoreWaterPressure.h"
#include "in2d/PoreWaterPressureAquiclude.h"
#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/PoreWaterPressureFlat.h"
#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/PoreWaterPressureSpatialFunction.h"
#include "in2d/Registration.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPotential.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterObjectUnsaturated.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/object/Registration.h"

namespace in2d {

namespace {
// The pore pressure field classes are built with a FieldPrototype tag, so their rows use this
// maker in place of kfx::makePrototype.
template <class T> kfx::Object* fieldPrototype() { return new T(FieldPrototype{}); }

const kfx::ClassRegistration waterClasses[] = {
    {"in2d::PoreWaterPressure", &fieldPrototype<PoreWaterPressure>},
    {"in2d::PoreWaterPressureConstantPressure", &fieldPrototype<PoreWaterPressureConstantPressure>},
    {"in2d::PoreWaterPressureAquiclude", &fieldPrototype<PoreWaterPressureAquiclude>},
    {"in2d::PoreWaterPressureFlat", &fieldPrototype<PoreWaterPressureFlat>},
    {"in2d::PoreWaterPressureLinear", &fieldPrototype<PoreWaterPressureLinear>},
    {"in2d::PoreWaterPressureSpatialFunction", &fieldPrototype<PoreWaterPressureSpatialFunction>},
    {"in2d::WaterPhysicalDefinition", &kfx::makePrototype<WaterPhysicalDefinition>},
    {"in2d::WaterObject", &kfx::makePrototype<WaterObject>},
    {"in2d::WaterObjectConstantPressure", &kfx::makePrototype<WaterObjectConstantPressure>},
    {"in2d::WaterObjectAquiclude", &kfx::makePrototype<WaterObjectAquiclude>},
    {"in2d::WaterObjectConstantPotential", &kfx::makePrototype<WaterObjectConstantPotential>},
    {"in2d::WaterObjectSpatialFunction", &kfx::makePrototype<WaterObjectSpatialFunction>},
    {"in2d::WaterObjectUnsaturated", &kfx::makePrototype<WaterObjectUnsaturated>},
    {"in2d::WaterPressureTable", &kfx::makePrototype<WaterPressureTable>},
};
} // namespace

void registerWaterClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so that a call arriving again while they run returns at once and
    // no row is registered twice.
    done = true;
    registerMaterialClasses();
    kfx::registerClasses(waterClasses);
}

const QStringList& waterClassNames() {
    // Built once, on the first call, from the table that drives the registration, so a row added
    // there shows up here in the same place.
    static const QStringList names = [] {
        QStringList list;
        for (const kfx::ClassRegistration& row : waterClasses)
            list << QString::fromUtf8(row.className);
        return list;
    }();
    return names;
}

namespace {
// The comma expression runs the registration and then yields true; the constant is there for that
// side effect, hence maybe_unused.
[[maybe_unused]] const bool waterRegistrationRegistered = (registerWaterClasses(), true);
} // namespace

} // namespace in2d
