/*
 * Resolves drawing preferences from three layers of values and converts the QVariant found to the
 * type a caller asks for. The typed readers all go through value(), which fills the stored_ cache
 * on a key's first read, so a later change made directly in QSettings stays unseen until reset().
 * Run values live in the layer's settings object, and that layer is skipped when there is none.
 */
#include "so/ViewSettings.h"

#include "kfx/app/Settings.h"

#include <QSettings>
#include <algorithm>

namespace so {

namespace {
/// The current layer's settings object, quietly: none in a bare test.
kfx::Settings* runSettings() { return dynamic_cast<kfx::Settings*>(kfx::BaseSettings::instance()); }
} // namespace

QVariant ViewSettings::value(const QString& key, const QVariant& fallback) const {
    if (auto it = assigned_.constFind(key); it != assigned_.constEnd())
        return *it;
    if (const kfx::Settings* run = runSettings())
        if (auto it = run->runValues.constFind(key); it != run->runValues.constEnd())
            return *it;
    auto it = stored_.find(key);
    // A key missing from the store caches this call's fallback, so a later call with another
    // fallback still gets the first one.
    if (it == stored_.end())
        it = stored_.insert(key, kfx::Settings::qSettings().value(kfx::Settings::key(key), fallback));
    return *it;
}

double ViewSettings::number(const QString& key, double fallback) const {
    bool ok = false;
    const double v = value(key, fallback).toDouble(&ok);
    return ok ? v : fallback;
}

int ViewSettings::integer(const QString& key, int fallback) const {
    bool ok = false;
    const int v = value(key, fallback).toInt(&ok);
    return ok ? v : fallback;
}

bool ViewSettings::flag(const QString& key, bool fallback) const {
    const QVariant v = value(key, fallback);
    // QVariant::toBool() takes text such as "no" for true, so text is compared here: " True "
    // gives true, "no" gives false.
    if (v.type() == QVariant::String) {
        const QString text = v.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return v.toBool();
}

unsigned ViewSettings::colour(const QString& key, unsigned fallback) const {
    bool ok = false;
    const unsigned v = value(key, fallback).toUInt(&ok);
    return ok ? v : fallback;
}

void ViewSettings::assign(const QString& key, const QVariant& v) { assigned_.insert(key, v); }

void ViewSettings::assignForRun(const QString& key, const QVariant& v) {
    if (kfx::Settings* run = runSettings())
        run->runValues.insert(key, v);
}

void ViewSettings::resetRun() {
    if (kfx::Settings* run = runSettings())
        run->runValues.clear();
}

void ViewSettings::store(const QString& key, const QVariant& v) {
    // Layers that already hold the key would hide the new value from value(), so just those are
    // updated.
    if (assigned_.contains(key))
        assigned_.insert(key, v);
    if (kfx::Settings* run = runSettings(); run && run->runValues.contains(key))
        run->runValues.insert(key, v);
    stored_.insert(key, v);
    kfx::Settings::qSettings().setValue(kfx::Settings::key(key), v);
}

void ViewSettings::reset() {
    // Run values stay, since other sets share them.
    assigned_.clear();
    stored_.clear();
    lineWidthLimits_ = Range{0.5f, 7.5f};
    pointSizeLimits_ = Range{0.5f, 10.0f};
}

float Range::clamp(double v) const {
    return static_cast<float>(std::clamp(v, static_cast<double>(minimum), static_cast<double>(maximum)));
}

} // namespace so
