/*
 * Provides the plane layer's preferences, each read from the settings store on first use and then
 * kept in a Variant until it is reset. The macro generates the read, get and write methods of five
 * of them; isWaterTableOnTop is spelled out. One object for the layer is created and registered
 * before main, and a project's own settings take precedence over it in Settings::of. The getters
 * and the reset take the same mutex, so that a value is not cleared halfway through a get.
 */
#include "in2d/Settings.h"

#include "kfxcore/Diagnostic.h"
#include "ult/Project.h"

#include <QSettings>

namespace in2d {

namespace {
// The fallback is what the caller gets when the store has no entry under the key; it is not
// written to the store here.
QVariant stored(const char* key, const QVariant& fallback) {
    return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(key)), fallback);
}

// Registered before main, like the other layers' settings, so that the level "in2d" finds it.
[[maybe_unused]] const bool settingsRegistered = (Settings::layerSettings(), true);
} // namespace

// The getter reads the store only while the cached Variant is undefined. The read method takes no
// lock of its own and replaces whatever is cached. The write method goes through the getter, so a
// value not used so far is read first: with nothing stored, writing waterUserPointSize stores 1.0.
#define IN2D_DEFINE_SETTING(Type, name, Key, fallback, convert)                                              \
    void Settings::read##Key() {                                                                             \
        name##Value = kfx::Variant(static_cast<Type>(stored(#name, QVariant(fallback)).convert()));          \
    }                                                                                                        \
    Type Settings::name() {                                                                                  \
        const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());                      \
        if (!name##Value.isDefined())                                                                        \
            read##Key();                                                                                     \
        return static_cast<Type>(name##Value.convert());                                                     \
    }                                                                                                        \
    void Settings::write##Key() { kfx::Settings::store(QStringLiteral(#name), QVariant(name())); }

IN2D_DEFINE_SETTING(bool, showWaterViewTip, ShowWaterViewTip, true, toBool)
IN2D_DEFINE_SETTING(bool, waterUserPointIsDot, WaterUserPointIsDot, false, toBool)
IN2D_DEFINE_SETTING(bool, snapToWaterTable, SnapToWaterTable, true, toBool)
IN2D_DEFINE_SETTING(double, waterUserPointSize, WaterUserPointSize, 1.0, toDouble)
IN2D_DEFINE_SETTING(int, unitWeightCalculationType, UnitWeightCalculationType, 1, toInt)

void Settings::readIsWaterTableOnTop() {
    // The macro would also define a write method, which this read-only value does not have.
    isWaterTableOnTopValue = kfx::Variant(stored("isWaterTableOnTop", QVariant(true)).toBool());
}

bool Settings::isWaterTableOnTop() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    if (!isWaterTableOnTopValue.isDefined())
        readIsWaterTableOnTop();
    return isWaterTableOnTopValue.toBool();
}

Settings* Settings::instance() {
    auto* settings = dynamic_cast<Settings*>(kfx::BaseSettings::instance());
    if (!settings)
        kfx::diagnostic("Settings class was not found, the application may crash, you can try to set "
                        "kfx::Settings::level to the right library\n",
                        "in2d::Settings::instance", 13, "Settings");
    return settings;
}

// Registration is part of the static's initialiser, so it happens once, however often and from
// whichever thread this is called.
Settings& Settings::layerSettings() {
    // Lives until the process ends: the settings registry may be gone before static objects are.
    static auto* settings = [] {
        auto* s = new Settings();
        kfx::Settings::registerSettings(QStringLiteral("in2d"), s);
        return s;
    }();
    return *settings;
}

Settings& Settings::of(const ult::Project* project) {
    // A null project, a project without settings and settings of another class all end at the
    // layer's object, so the reference is valid in each case.
    if (auto* own = dynamic_cast<Settings*>(project ? project->settings() : nullptr))
        return *own;
    return layerSettings();
}

void Settings::resetLayerSettings() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    Settings& s = layerSettings();
    // An undefined Variant makes the next getter read the store again; the store itself is not
    // touched. A new setting has to be added to this list, or its cached value survives the reset.
    for (kfx::Variant* v :
         {&s.showWaterViewTipValue, &s.isWaterTableOnTopValue, &s.waterUserPointIsDotValue,
          &s.snapToWaterTableValue, &s.waterUserPointSizeValue, &s.unitWeightCalculationTypeValue})
        *v = kfx::Variant();
}

} // namespace in2d
