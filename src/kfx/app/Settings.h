#pragma once

#include "kfx/object/Variant.h"

#include <optional>

class QSettings;

namespace kfx {

/// Typed access to the preferences kept in the settings store under "/defaultOptions/". Values are
/// read lazily from the store on first use. Interface thread only.
class Settings {
public:
    Settings() = default;
    virtual ~Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The settings object registered for the current level (the kfx one unless a layer above
    /// registered its own and set the level), looked up on first use and cached. Null, with a
    /// diagnostic, when nothing is registered for the level.
    static Settings* instance();
    /// Registers the settings object of a level; the kfx object is registered under "kfx" on
    /// first use. Not owned.
    static void registerLevel(const QString& level, Settings* settings);
    /// The level instance() answers for; "kfx" by default.
    static QString level();
    static void setLevel(const QString& level);
    /// The process's shared settings store (organisation and application name of the toolkit
    /// application object, which must be set before the first call).
    static QSettings& qSettings();
    /// The full store key of a preference: "/defaultOptions/" followed by its name.
    static QString key(const QString& name);

    /// The unit system: false metric, true imperial. Undefined until first loaded; read it
    /// through imperialUnits() or load it with readIsImperialUnits().
    Variant isImperialUnits;
    /// Loads "isImperialUnits" from the store (default false) into isImperialUnits.
    void readIsImperialUnits();
    /// The unit system, loading it on first use.
    bool imperialUnits();
    /// Changes the unit system and writes it to the store.
    void setImperialUnits(bool imperial);

    /// "viewAll" (default true), read from the store once.
    bool viewAll();
    /// "showKeys" (default false), read from the store on every call.
    bool showKeys();

private:
    std::optional<bool> viewAll_;
};

} // namespace kfx
