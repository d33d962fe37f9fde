#include "kfx/app/Settings.h"

#include <QSettings>

namespace kfx {

Settings* Settings::instance() {
    static Settings settings;
    return &settings;
}

QSettings& Settings::qSettings() {
    static QSettings store;
    return store;
}

QString Settings::key(const QString& name) { return QStringLiteral("/defaultOptions/") + name; }

void Settings::readIsImperialUnits() {
    isImperialUnits = Variant(qSettings().value(key(QStringLiteral("isImperialUnits")), false).toBool());
}

bool Settings::imperialUnits() {
    if (!isImperialUnits.isDefined())
        readIsImperialUnits();
    return isImperialUnits.toBool();
}

void Settings::setImperialUnits(bool imperial) {
    isImperialUnits = Variant(imperial);
    qSettings().setValue(key(QStringLiteral("isImperialUnits")), imperial);
}

bool Settings::viewAll() {
    if (!viewAll_)
        viewAll_ = qSettings().value(key(QStringLiteral("viewAll")), true).toBool();
    return *viewAll_;
}

bool Settings::showKeys() { return qSettings().value(key(QStringLiteral("showKeys")), false).toBool(); }

} // namespace kfx
