#include "so/ViewSettings.h"

#include "kfx/app/Settings.h"

#include <QHash>
#include <QSettings>
#include <algorithm>

namespace so {

namespace {
QHash<QString, QVariant>& cache() {
    static QHash<QString, QVariant> values;
    return values;
}
} // namespace

QVariant ViewSettings::value(const QString& key, const QVariant& fallback) {
    auto it = cache().find(key);
    if (it == cache().end())
        it = cache().insert(key, kfx::Settings::qSettings().value(kfx::Settings::key(key), fallback));
    return *it;
}

double ViewSettings::number(const QString& key, double fallback) {
    bool ok = false;
    const double v = value(key, fallback).toDouble(&ok);
    return ok ? v : fallback;
}

int ViewSettings::integer(const QString& key, int fallback) {
    bool ok = false;
    const int v = value(key, fallback).toInt(&ok);
    return ok ? v : fallback;
}

bool ViewSettings::flag(const QString& key, bool fallback) {
    const QVariant v = value(key, fallback);
    if (v.type() == QVariant::String) {
        const QString text = v.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return v.toBool();
}

unsigned ViewSettings::colour(const QString& key, unsigned fallback) {
    bool ok = false;
    const unsigned v = value(key, fallback).toUInt(&ok);
    return ok ? v : fallback;
}

void ViewSettings::assign(const QString& key, const QVariant& v) { cache().insert(key, v); }

void ViewSettings::store(const QString& key, const QVariant& v) {
    cache().insert(key, v);
    kfx::Settings::qSettings().setValue(kfx::Settings::key(key), v);
}

void ViewSettings::reset() {
    cache().clear();
    lineWidthLimits() = Range{0.5f, 7.5f};
    pointSizeLimits() = Range{0.5f, 10.0f};
}

float Range::clamp(double v) const {
    return static_cast<float>(std::clamp(v, static_cast<double>(minimum), static_cast<double>(maximum)));
}

Range& lineWidthLimits() {
    static Range range{0.5f, 7.5f};
    return range;
}

Range& pointSizeLimits() {
    static Range range{0.5f, 10.0f};
    return range;
}

} // namespace so
