/*
 * Finds the current application's project as a ProjectRoot, or null without services or such a
 * project.
 */
#include "kfx/part/ProjectRoot.h"

#include "kfx/object/ApplicationServices.h"
#include "kfx/object/Object.h"

namespace kfx {

ProjectRoot* ProjectRoot::current() {
    ApplicationServices* services = ApplicationServices::current();
    return services ? dynamic_cast<ProjectRoot*>(services->projectObject()) : nullptr;
}

} // namespace kfx
