#pragma once

namespace in2d {

/// Has a soil material's strength grid and a water regime's pressure grid edited in the grid
/// dialog of the window.
void registerGridDialogs();

} // namespace in2d
