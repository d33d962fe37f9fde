#pragma once

namespace ult {

/// Registers the prototype of every creatable class of the ultimate-limit layer and its settings
/// under the level "ult". Runs before main; safe to call again.
void registerUltimateLimitClasses();

} // namespace ult
