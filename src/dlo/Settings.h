#pragma once

#include "lo/Settings.h"

namespace dlo {

/// The settings of the discontinuity layout, registered under the level "dlo". The layer adds no
/// key of its own; the plane layer's settings derive from it.
class Settings : public lo::Settings {
public:
    /// The object registered under "dlo", made on first use.
    static Settings& layerSettings();
};

} // namespace dlo
