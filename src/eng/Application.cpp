/*
 * Constructing the application registers the engineering classes, then selects the "eng" settings
 * level.
 */
#include "eng/Application.h"

#include "eng/Registration.h"
#include "kfx/app/Settings.h"

namespace eng {

void Application::started() {
    registerEngineeringClasses();
    kfx::Settings::setLevel(QStringLiteral("eng"));
}

} // namespace eng
