/*
 * Looks up the window's dialogs through the given services, null without services.
 */
#include "lo/LayoutDialogs.h"

#include "kfx/object/ApplicationServices.h"

namespace lo {

LayoutDialogs* LayoutDialogs::of(kfx::ApplicationServices* services) {
    return services ? services->dialogs().layerDialogs<LayoutDialogs>() : nullptr;
}

} // namespace lo
