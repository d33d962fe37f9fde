#pragma once

namespace lo {

/// Registers the prototypes of the layer's creatable classes in order (physical definition, zone,
/// scenario, material, node) and the ultimate-limit classes below them. Runs before main; safe to
/// call again.
void registerLayoutClasses();

} // namespace lo
