#pragma once

namespace kfx {

/// Registers the prototypes of the creatable shape classes, so that project files naming them
/// can be read. Safe to call again.
void registerShapeClasses();

} // namespace kfx
