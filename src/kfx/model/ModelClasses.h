#pragma once

namespace kfx {

/// Registers the prototypes of the creatable model-base classes (loads, regions, supports,
/// spatial and grid values), so that project files naming them can be read. Safe to call again.
void registerModelClasses();

} // namespace kfx
