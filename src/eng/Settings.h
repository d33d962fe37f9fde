#pragma once

#include "kfx/app/Settings.h"

namespace eng {

/// The preferences of the engineering level ("eng"); the base of the analysis layers' settings.
class Settings : public kfx::Settings {
public:
    Settings() = default;
    ~Settings() override = default;
};

} // namespace eng
