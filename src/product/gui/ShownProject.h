#pragma once

#include "kfx/app/Application.h"
#include "product/Project.h"

namespace vireo {

/// The product project the window shows; null when there is none or it is of another kind.
inline Project* shownProject() {
    return kfx::Application::exists() ? dynamic_cast<Project*>(kfx::Application::instance()->project())
                                      : nullptr;
}

} // namespace vireo
