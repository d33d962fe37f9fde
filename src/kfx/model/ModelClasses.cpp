/*
 * Pairs class names with prototype factories in one table and hands it to the class registry.
 */
#include "kfx/model/ModelClasses.h"

#include "kfx/model/BaseLoad.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/GridValues.h"
#include "kfx/model/Region.h"
#include "kfx/model/SpatialValues.h"
#include "kfx/object/Registration.h"

namespace kfx {

void registerModelClasses() {
    static const ClassRegistration rows[] = {
        {"kfx::BaseLoad", &makePrototype<BaseLoad>},
        {"kfx::BaseSupport", &makePrototype<BaseSupport>},
        {"kfx::SpatialValues", &makePrototype<SpatialValues>},
        {"kfx::GridValues", &makePrototype<GridValues>},
        {"kfx::GridValue", &makePrototype<GridValue>},
        {"kfx::Region", &makePrototype<Region>},
    };
    // The static initializer calls registerClasses on the first call only, even with concurrent
    // callers; later calls skip it.
    static const bool done = registerClasses(rows) > 0;
    (void)done;
}

} // namespace kfx
