#include "ult/Registration.h"

#include "eng/DesignFactors.h"
#include "eng/Registration.h"
#include "kfx/object/Registration.h"
#include "ult/ConstraintList.h"
#include "ult/ForcePoint.h"
#include "ult/LoadCase.h"
#include "ult/Material.h"
#include "ult/Settings.h"
#include "ult/YieldPoint.h"
#include "ult/Zone.h"

namespace ult {

namespace {
// The creatable classes of the layer, in registration order. Calculation points are made again
// for every solve and never read from a file, so they are not creatable by name. The design-factor
// sets of the load cases are registered here until the load layer registers its own.
const kfx::ClassRegistration ultimateLimitClasses[] = {
    {"eng::DesignFactors", &kfx::makePrototype<eng::DesignFactors>},
    {"ult::LoadCase", &kfx::makePrototype<LoadCase>},
    {"ult::Zone", &kfx::makePrototype<Zone>},
    {"ult::ConstraintList", &kfx::makePrototype<ConstraintList>},
    {"ult::ForcePoint", &kfx::makePrototype<ForcePoint>},
    {"ult::YieldPoint", &kfx::makePrototype<YieldPoint>},
    {"ult::Material", &kfx::makePrototype<Material>},
};
} // namespace

void registerUltimateLimitClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    eng::registerEngineeringClasses();
    if (!kfx::isClassRegistered(QStringLiteral("eng::DesignFactors")))
        kfx::registerClasses(ultimateLimitClasses);
    else
        kfx::registerClasses(ultimateLimitClasses + 1, std::size(ultimateLimitClasses) - 1);
    Settings::layerSettings();
}

namespace {
[[maybe_unused]] const bool registered = (registerUltimateLimitClasses(), true);
}

} // namespace ult
