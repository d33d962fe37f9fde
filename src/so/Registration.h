#pragma once

namespace so {

/// Registers the scene view of every model class this layer draws with the view factory, and the
/// range of load magnitudes that sizes the arrows (Coin is initialised when it is not yet). Called once
/// the program has a window or an image generator.
void registerViews();

/// Forgets the process-wide state of the views (arrow magnitudes and lists, white-at-zero
/// shading, the settings assigned for the run): tests and a new process state.
void resetViews();

} // namespace so
