#pragma once

#include "kfx/app/ShownProject.h"

namespace kfx {

/// The window's view of the shown project: the application's. Only the interface calls it; model
/// code reaches its own project.
ShownProject& shownProject();
/// The selection of the project the window shows (shownProject().selection()).
Selection& shownSelection();

} // namespace kfx
