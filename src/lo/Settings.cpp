/*
 * Keeps the layer's display switches and snap and grid values in memory in front of the settings
 * store. A getter reads the store when its optional is empty and answers from memory afterwards; a
 * setter fills the optional and writes to the store. The getters, the setters and the reset here
 * hold the shared values mutex, so that the test, the load and the return act as one step.
 */
#include "lo/Settings.h"

#include "kfxcore/Diagnostic.h"

#include <QSettings>

namespace lo {

namespace {
bool readBool(const char* key, bool fallback) {
    return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(key)), fallback).toBool();
}

// The type of the fallback picks the type read back, so a caller must pass a default of exactly
// the type it wants: 0.2 reads a double, 4 an int.
template <class T> T read(const char* key, T fallback) {
    return kfx::Settings::qSettings()
        .value(kfx::Settings::key(QString::fromLatin1(key)), QVariant::fromValue(fallback))
        .template value<T>();
}

void write(const char* key, const QVariant& value) {
    kfx::Settings::qSettings().setValue(kfx::Settings::key(QString::fromLatin1(key)), value);
}
} // namespace

Settings& Settings::layerSettings() {
    // Lives until the process ends: the settings registry may be gone before static objects are.
    static auto* settings = [] {
        auto* s = new Settings();
        kfx::Settings::registerSettings(QStringLiteral("lo"), s);
        return s;
    }();
    return *settings;
}

Settings* Settings::instance() {
    // Makes sure the registration has happened before the look-up below.
    layerSettings();
    auto* found = dynamic_cast<Settings*>(kfx::Settings::find(QStringLiteral("lo")));
    if (!found)
        kfx::diagnostic("Settings class was not found, the application may crash, you can try to set "
                        "kfx::Settings::level to the right library\n",
                        "lo::Settings::instance", 13, __FILE__);
    return found;
}

void Settings::resetLayerSettings() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    Settings& s = layerSettings();
    // Only the values in memory are dropped and the store keeps its own, so the next getter call
    // reads it again.
    s.showNormal_.reset();
    s.showShear_.reset();
    s.showMoment_.reset();
    s.snapGrid_.reset();
}

bool Settings::showNormal() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    // An empty optional means not read yet; a stored false counts as loaded and is not read again.
    if (!showNormal_)
        showNormal_ = readBool("showNormal", true);
    return *showNormal_;
}

bool Settings::showShear() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    if (!showShear_)
        showShear_ = readBool("showShear", true);
    return *showShear_;
}

bool Settings::showMoment() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    if (!showMoment_)
        showMoment_ = readBool("showMoment", true);
    return *showMoment_;
}

void Settings::setShowMoment(bool show) {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    // Filling the optional here lets the next showMoment() answer without reading the store.
    showMoment_ = show;
    write("showMoment", show);
}

SnapGridValues Settings::snapGrid() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    // The group is loaded as a whole and kept as one value, so a later change to a single key in
    // the store goes unseen until a reset.
    if (!snapGrid_) {
        // A default-built value supplies the fallbacks: with no "xSpacing" in the store,
        // v.xSpacing becomes 0.2.
        const SnapGridValues d;
        SnapGridValues v;
        v.snap = read("snap", d.snap);
        v.snapTypes = read("snapTypes", d.snapTypes);
        v.snapSensitivity = read("snapSensitivity", d.snapSensitivity);
        v.snapMarkerSize = read("snapMarkerSize", d.snapMarkerSize);
        // Read here although setSnapGrid does not write it: after setting it to true and then
        // resetting, the store's value or the default false comes back.
        v.showGrid = read("showGrid", d.showGrid);
        v.autoCalculateExtents = read("autoCalculateExtents", d.autoCalculateExtents);
        v.xSpacing = read("xSpacing", d.xSpacing);
        v.ySpacing = read("ySpacing", d.ySpacing);
        v.minExtentX = read("minExtentX", d.minExtentX);
        v.minExtentY = read("minExtentY", d.minExtentY);
        v.maxExtentX = read("maxExtentX", d.maxExtentX);
        v.maxExtentY = read("maxExtentY", d.maxExtentY);
        v.xIntervals = read("xIntervals", d.xIntervals);
        v.yIntervals = read("yIntervals", d.yIntervals);
        snapGrid_ = v;
    }
    return *snapGrid_;
}

void Settings::setSnapGrid(const SnapGridValues& v) {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    // Replaces all the values in memory, including showGrid, before the store is written.
    snapGrid_ = v;
    write("snap", v.snap);
    write("snapTypes", v.snapTypes);
    write("snapSensitivity", v.snapSensitivity);
    write("snapMarkerSize", v.snapMarkerSize);
    // "showGrid" is kept for the running program only.
    write("autoCalculateExtents", v.autoCalculateExtents);
    write("xSpacing", v.xSpacing);
    write("ySpacing", v.ySpacing);
    write("minExtentX", v.minExtentX);
    write("minExtentY", v.minExtentY);
    write("maxExtentX", v.maxExtentX);
    write("maxExtentY", v.maxExtentY);
    write("xIntervals", v.xIntervals);
    write("yIntervals", v.yIntervals);
}

} // namespace lo
