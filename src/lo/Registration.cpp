#include "lo/Registration.h"

#include "kfx/object/Id.h"
#include "kfx/object/Registration.h"
#include "lo/Material.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/Scenario.h"
#include "lo/SolutionLine.h"
#include "lo/Zone.h"
#include "ult/Registration.h"

namespace lo {

namespace {
// Members are made again for every solve and never written, so they are not creatable by name.
const kfx::ClassRegistration layoutClasses[] = {
    {"lo::PhysicalDefinition", &kfx::makePrototype<PhysicalDefinition>},
    {"lo::Zone", &kfx::makePrototype<Zone>},
    {"lo::Scenario", &kfx::makePrototype<Scenario>},
    {"lo::Material", &kfx::makePrototype<Material>},
    {"lo::Node", &kfx::makePrototype<Node>},
};
} // namespace

void registerLayoutClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ult::registerUltimateLimitClasses();
    kfx::registerClasses(layoutClasses);
    // Drawn as a straight line: the view factory finds the base through the class table.
    kfx::Id::registerBase(&typeid(SolutionLine), &typeid(kfx::StraightLine), "lo::SolutionLine");
}

namespace {
[[maybe_unused]] const bool registered = (registerLayoutClasses(), true);
}

} // namespace lo
