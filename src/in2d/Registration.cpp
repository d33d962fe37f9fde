/*
 * Makes the plane model's classes known to the kfx registry from one table, which also supplies
 * the list of class names. A guarded function does the work, run by a static initialiser or by an
 * explicit call, whichever comes first.
 */
#include "in2d/Registration.h"

#include "eng/Registration.h"
#include "in2d/DesignFactors.h"
#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialDeBuhan.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/MaterialVoid.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Scenario.h"
#include "kfx/object/Id.h"
#include "kfx/object/Registration.h"

namespace in2d {

namespace {
// Must stay above the constant at the end that triggers registration, since initialisers in one
// source file run in order of definition. The row order is also the order of materialClassNames.
const kfx::ClassRegistration materialClasses[] = {
    {"in2d::PhysicalDefinition", &kfx::makePrototype<PhysicalDefinition>},
    {"in2d::Material", &kfx::makePrototype<Material>},
    {"in2d::MaterialMohrCoulomb", &kfx::makePrototype<MaterialMohrCoulomb>},
    {"in2d::MaterialCutoff", &kfx::makePrototype<MaterialCutoff>},
    {"in2d::MaterialVoid", &kfx::makePrototype<MaterialVoid>},
    {"in2d::MaterialDeBuhan", &kfx::makePrototype<MaterialDeBuhan>},
    {"in2d::MaterialSoilNail", &kfx::makePrototype<MaterialSoilNail>},
    {"in2d::Scenario", &kfx::makePrototype<Scenario>},
    {"in2d::DesignFactors", &kfx::makePrototype<DesignFactors>},
};
} // namespace

void registerMaterialClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once.
    done = true;
    eng::registerEngineeringClasses();
    kfx::registerClasses(materialClasses);
    // The scenario's long-term flag is addressed on the command line as "drained" too.
    kfx::CaseInsensitiveHash::propertyAliases().insert(QStringLiteral("drained"),
                                                       QStringLiteral("isLongTerm"));
}

const QStringList& materialClassNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const kfx::ClassRegistration& row : materialClasses)
            list << QString::fromUtf8(row.className);
        return list;
    }();
    return names;
}

namespace {
// The comma expression turns a void call into a value, which lets an initialiser run it.
[[maybe_unused]] const bool registered = (registerMaterialClasses(), true);
} // namespace

} // namespace in2d
