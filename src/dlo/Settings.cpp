#include "dlo/Settings.h"

namespace dlo {

Settings& Settings::layerSettings() {
    // Lives until the process ends: the settings registry may be gone before static objects are.
    static auto* settings = [] {
        auto* s = new Settings();
        kfx::Settings::registerSettings(QStringLiteral("dlo"), s);
        return s;
    }();
    return *settings;
}

} // namespace dlo
