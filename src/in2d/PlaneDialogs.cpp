/*
 * Finds the window's plane dialogs through a project's services, accepting null services.
 */
#include "in2d/PlaneDialogs.h"

#include "kfx/object/ApplicationServices.h"

namespace in2d {

PlaneDialogs* PlaneDialogs::of(kfx::ApplicationServices* services) {
    return services ? services->dialogs().layerDialogs<PlaneDialogs>() : nullptr;
}

} // namespace in2d
