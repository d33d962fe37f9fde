#include "product/Registration.h"

#include "in2d/Registration.h"
#include "kfx/object/Registration.h"
#include "product/FileTags.h"
#include "product/PhysicalDefinition.h"
#include "product/Zone.h"

namespace vireo {

namespace {
const kfx::ClassRegistration productClasses[] = {
    {"vireo::PhysicalDefinition", &kfx::makePrototype<PhysicalDefinition>},
    {"vireo::Zone", &kfx::makePrototype<Zone>},
};
} // namespace

void registerProductClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    in2d::registerMaterialClasses();
    kfx::registerClasses(productClasses);
    installFileTag();
}

namespace {
[[maybe_unused]] const bool registered = (registerProductClasses(), true);
} // namespace

} // namespace vireo
