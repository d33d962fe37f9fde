#include "kfx/app/Settings.h"

#include "kfx/core/Diagnostic.h"

#include <QSettings>
#include <map>

namespace kfx {

namespace {
struct Levels {
    std::map<QString, Settings*> registered;
    QString level = QStringLiteral("kfx");
    Settings* cached = nullptr;
};

Levels& levels() {
    static Levels* table = [] {
        auto* created = new Levels();
        static Settings kfxSettings;
        created->registered[QStringLiteral("kfx")] = &kfxSettings;
        return created;
    }();
    return *table;
}
} // namespace

Settings* Settings::instance() {
    Levels& table = levels();
    if (!table.cached) {
        const auto it = table.registered.find(table.level);
        if (it == table.registered.end() || !it->second) {
            diagnostic("Settings class was not found, the application may crash, you can try to set "
                       "kfx::Settings::level to the right library",
                       "kfx::Settings::instance", __LINE__, __FILE__);
            return nullptr;
        }
        table.cached = it->second;
    }
    return table.cached;
}

void Settings::registerLevel(const QString& level, Settings* settings) {
    Levels& table = levels();
    table.registered[level] = settings;
    if (level == table.level)
        table.cached = nullptr;
}

QString Settings::level() { return levels().level; }

void Settings::setLevel(const QString& level) {
    Levels& table = levels();
    table.level = level;
    table.cached = nullptr;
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
