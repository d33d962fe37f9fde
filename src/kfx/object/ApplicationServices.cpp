/*
 * Withdraws a dying application object from current(), and reaches settings through a project's
 * services.
 */
#include "kfx/object/ApplicationServices.h"

#include "kfx/object/ProjectContext.h"

namespace kfx {

ApplicationServices::~ApplicationServices() { releaseCurrent(); }

Settings* ProjectContext::settings() const { return services_ ? services_->settings() : nullptr; }

} // namespace kfx
