/*
 * Keeps user preferences in one QSettings store and hands them out through settings objects
 * registered by level name. instance() picks the object of the current level; its getters answer
 * from a cached copy or read the store on each call, and its setters write at once. The registry
 * and the store are shared by the whole process, while cached values belong to each object. The
 * application name and silent mode must be settled before the first access, since they count only
 * when the store is created. One recursive mutex covers the cached values and the store's
 * creation.
 */
#include "kfx/app/Settings.h"

#include "kfx/object/ApplicationServices.h"
#include "kfxcore/Diagnostic.h"

#include <QSettings>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace kfx {

namespace {
struct Registry {
    std::vector<std::pair<QString, BaseSettings*>> pairs;
    QString level = QStringLiteral("kfx");
    BaseSettings* cached = nullptr;
};

// Created on first use and never destroyed, so that settings objects with static lifetime can
// leave it from their destructors in any order.
Registry& registry() {
    // The kfx object goes in first, so find() prefers it to a later pair also named "kfx". The
    // Settings constructor must not call registry(): that would re-enter this static's
    // initialisation, which is undefined behaviour.
    static Registry* table = [] {
        auto* created = new Registry();
        created->pairs.emplace_back(QStringLiteral("kfx"), new Settings());
        return created;
    }();
    return *table;
}

std::unique_ptr<QSettings>& storeHolder() {
    static std::unique_ptr<QSettings> store;
    return store;
}

// The toolkit's conversions, except that a text that is no boolean reads as false.
bool toBool(const QVariant& value) {
    // A QVariant holding text converts to true for anything but empty, "0" and "false", so "yes"
    // would read as true. Here " TRUE " and "1" give true, while "yes" and "2" give false.
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return value.toBool();
}
int toInt(const QVariant& value) { return value.toInt(); }
double toDouble(const QVariant& value) { return value.toDouble(); }
QString toText(const QVariant& value) { return value.toString(); }

// The fallback comes back only while the key is absent. A stored text that does not convert gives
// the conversion's own zero: "abc" read through toInt() is 0, not the default.
QVariant read(const char* name, const QVariant& fallback) {
    return Settings::qSettings().value(Settings::key(QString::fromLatin1(name)), fallback);
}
void write(const char* name, const QVariant& value) { Settings::store(QString::fromLatin1(name), value); }
} // namespace

// For the key language this defines loadLanguage() and language(), which work on languageValue and
// the stored name "/defaultOptions/language". That name is the argument's own spelling, so
// renaming a member loses the values already saved. The lock spans the check and the load, so two
// getters cannot both load a value first; qSettings() takes it again inside, which is why the
// mutex is recursive.
#define KFX_DEFINE_READ_ONLY_SETTING(Type, key, Key, convert, fallback)                                      \
    void Settings::load##Key() { key##Value = Variant(convert(read(#key, QVariant(fallback)))); }            \
    Type Settings::key() {                                                                                   \
        const std::lock_guard<std::recursive_mutex> lock(valuesMutex());                                     \
        if (!key##Value.isDefined())                                                                         \
            load##Key();                                                                                     \
        return convert(key##Value.toQVariant());                                                             \
    }

// The setter caches the value first because the save function writes what is cached, not an
// argument. Both steps share one lock, so cache and store change in the same order when two
// threads set a key.
#define KFX_DEFINE_SETTING(Type, key, Key, convert, fallback)                                                \
    KFX_DEFINE_READ_ONLY_SETTING(Type, key, Key, convert, fallback)                                          \
    void Settings::save##Key() { write(#key, QVariant(convert(key##Value.toQVariant()))); }                  \
    void Settings::set##Key(const Type& value) {                                                             \
        const std::lock_guard<std::recursive_mutex> lock(valuesMutex());                                     \
        key##Value = Variant(value);                                                                         \
        save##Key();                                                                                         \
    }

KFX_DEFINE_SETTING(QString, language, Language, toText, QStringLiteral("en"))
KFX_DEFINE_SETTING(QString, homePath, HomePath, toText, QString())
KFX_DEFINE_READ_ONLY_SETTING(bool, outputToConsoleInGUImode, OutputToConsoleInGUImode, toBool, true)
KFX_DEFINE_SETTING(QString, counterString, CounterString, toText, QStringLiteral("0"))
KFX_DEFINE_SETTING(bool, isNormalClose, IsNormalClose, toBool, true)
KFX_DEFINE_SETTING(bool, showStartUpDialog, ShowStartUpDialog, toBool, true)
KFX_DEFINE_SETTING(bool, useProxy, UseProxy, toBool, false)
KFX_DEFINE_SETTING(QString, proxyServerName, ProxyServerName, toText, QString())
KFX_DEFINE_SETTING(QString, proxyPortNumber, ProxyPortNumber, toText, QString())
KFX_DEFINE_SETTING(int, checkForUpdatePeriod, CheckForUpdatePeriod, toInt, 7)
KFX_DEFINE_SETTING(bool, informIfConnectionFailed, InformIfConnectionFailed, toBool, false)
KFX_DEFINE_SETTING(bool, isUpdateAvailable, IsUpdateAvailable, toBool, false)
KFX_DEFINE_SETTING(int, updateDateY, UpdateDateY, toInt, 0)
KFX_DEFINE_SETTING(int, updateDateM, UpdateDateM, toInt, 0)
KFX_DEFINE_SETTING(int, updateDateD, UpdateDateD, toInt, 0)
KFX_DEFINE_READ_ONLY_SETTING(bool, enableAutoSave, EnableAutoSave, toBool, true)
KFX_DEFINE_READ_ONLY_SETTING(int, minutesToAutoSave, MinutesToAutoSave, toInt, 5)
KFX_DEFINE_SETTING(bool, firstTimeToGenerateReport, FirstTimeToGenerateReport, toBool, true)
KFX_DEFINE_READ_ONLY_SETTING(bool, enable3dView, Enable3dView, toBool, false)
KFX_DEFINE_READ_ONLY_SETTING(double, pointSize, PointSize, toDouble, 2.0)
KFX_DEFINE_SETTING(bool, isFirstRun, IsFirstRun, toBool, true)
KFX_DEFINE_SETTING(QString, animationPath, AnimationPath, toText, QString())
KFX_DEFINE_SETTING(bool, isSwitchUnitsOnStartup, IsSwitchUnitsOnStartup, toBool, false)
KFX_DEFINE_SETTING(bool, showTip, ShowTip, toBool, true)
KFX_DEFINE_READ_ONLY_SETTING(bool, isRoundedUnitValues, IsRoundedUnitValues, toBool, true)

BaseSettings* BaseSettings::instance() {
    Registry& table = registry();
    // Once filled, the cache decides the answer and table.level is not consulted again until
    // resetInstance() or the object's destructor empties it.
    if (!table.cached)
        table.cached = Settings::find(table.level);
    return table.cached;
}

Settings::~Settings() {
    Registry& table = registry();
    // Takes out every pair of this object, since one object may be registered under several
    // levels.
    std::erase_if(table.pairs, [this](const auto& pair) { return pair.second == this; });
    if (table.cached == this)
        table.cached = nullptr;
}

Settings* Settings::instance() {
    // The cast of a null pointer is null too, so a missing object and one of another class end in
    // the same diagnostic.
    auto* settings = dynamic_cast<Settings*>(BaseSettings::instance());
    if (!settings)
        diagnostic("Settings class was not found, the application may crash, you can try to set "
                   "kfx::Settings::level to the right library\n",
                   "kfx::Settings::instance", __LINE__, __FILE__);
    return settings;
}

void Settings::registerSettings(const QString& level, BaseSettings* settings) {
    registry().pairs.emplace_back(level, settings);
}

BaseSettings* Settings::find(const QString& level) {
    for (const auto& [name, settings] : registry().pairs)
        if (name == level)
            return settings;
    return nullptr;
}

QString Settings::level() { return registry().level; }
void Settings::setLevel(const QString& level) { registry().level = level; }

void Settings::resetInstance() {
    Registry& table = registry();
    table.cached = nullptr;
    table.level = QStringLiteral("kfx");
}

QString& Settings::storeApplicationName() {
    static QString name;
    return name;
}

std::recursive_mutex& Settings::valuesMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

QSettings& Settings::qSettings() {
    const std::lock_guard<std::recursive_mutex> lock(valuesMutex());
    std::unique_ptr<QSettings>& store = storeHolder();
    if (!store) {
        const QString application =
            ApplicationServices::silentMode() ? QStringLiteral("test") : storeApplicationName();
        store = std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                            QStringLiteral("Corvane"), application);
    }
    return *store;
}

// Destroying a QSettings writes its pending changes. References obtained from qSettings() before
// this call dangle afterwards.
void Settings::resetStore() {
    const std::lock_guard<std::recursive_mutex> lock(valuesMutex());
    storeHolder().reset();
}

QString Settings::key(const QString& name) { return QStringLiteral("/defaultOptions/") + name; }

void Settings::store(const QString& name, const QVariant& value) {
    QSettings& settings = qSettings();
    const QString full = key(name);
    // The store's file holds texts: a value read back from it is one.
    const QVariant held = settings.value(full);
    // Compares by value when the types agree, else as text when the store gave back a string: the
    // int 7 matches a held "7", but true does not match a held "1" and is written again. An absent
    // key is invalid, so its value is written even when it equals the default.
    const bool same =
        held.isValid() && (held.userType() == value.userType()
                               ? held == value
                               : held.userType() == QMetaType::QString && value.canConvert<QString>() &&
                                     held.toString() == value.toString());
    if (!same)
        settings.setValue(full, value);
}

quint32 Settings::storedSeconds(const QDateTime& time) {
    // An invalid time becomes -1 and so takes the same path as a time before 1970. Both, like
    // times past the 32-bit range, are stored as 4294967295, which readTime() turns into a moment
    // in the year 2106.
    const qint64 seconds = time.isValid() ? time.toSecsSinceEpoch() : -1;
    if (seconds < 0 || seconds > std::numeric_limits<quint32>::max())
        return std::numeric_limits<quint32>::max();
    return static_cast<quint32>(seconds);
}

namespace {
QDateTime readTime(const char* name, quint32 fallback) {
    bool ok = false;
    const qulonglong seconds = read(name, fallback).toULongLong(&ok);
    return QDateTime::fromSecsSinceEpoch(ok ? static_cast<qint64>(seconds) : fallback, Qt::UTC);
}

/// The screen that holds the main window, as the window says (1024 x 768 without one).
QSize screenSize() {
    const ApplicationServices* app = ApplicationServices::current();
    return app ? app->availableScreenSize() : QSize(1024, 768);
}
} // namespace

// The fallbacks are seconds, so a time never stored reads as the start of 1970 in UTC, or one
// second later for mostRecentSaveTime(), and is still a valid QDateTime.
QDateTime Settings::firstRunTime() { return readTime("firstRunTime", 0); }
void Settings::setFirstRunTime(const QDateTime& time) { write("firstRunTime", storedSeconds(time)); }
QDateTime Settings::mostRecentSaveTime() { return readTime("mostRecentSaveTime", 1); }
void Settings::setMostRecentSaveTime(const QDateTime& time) {
    write("mostRecentSaveTime", storedSeconds(time));
}

int Settings::formX() { return toInt(read("FormX", windowMargin)); }
void Settings::setFormX(int x) { write("FormX", x); }
int Settings::formY() { return toInt(read("FormY", windowMargin)); }
void Settings::setFormY(int y) { write("FormY", y); }
// The default size leaves one margin on each side: without an application, 1024 - 2 * 30 = 964
// wide and 768 - 2 * 30 = 708 high. The screen is asked on every call, even when a width is
// stored.
int Settings::formW() { return toInt(read("FormW", screenSize().width() - 2 * windowMargin)); }
void Settings::setFormW(int w) { write("FormW", w); }
int Settings::formH() { return toInt(read("FormH", screenSize().height() - 2 * windowMargin)); }
void Settings::setFormH(int h) { write("FormH", h); }
bool Settings::isMaximized() { return toBool(read("isMaximized", true)); }
void Settings::setIsMaximized(bool maximized) { write("isMaximized", maximized); }
QByteArray Settings::formState() { return read("formState", QByteArray()).toByteArray(); }
void Settings::setFormState(const QByteArray& state) { write("formState", state); }
QByteArray Settings::viewersState() { return read("viewersState", QByteArray()).toByteArray(); }
void Settings::setViewersState(const QByteArray& state) { write("viewersState", state); }

QString Settings::style() {
    // An empty stored name counts as none, so setStyle() with an empty string returns to the
    // widget style.
    const QString stored = toText(read("Style", QString()));
    if (!stored.isEmpty())
        return stored;
    const ApplicationServices* app = ApplicationServices::current();
    return app ? app->currentStyleName() : QString();
}
void Settings::setStyle(const QString& name) { write("Style", name); }

QStringList Settings::physicalRecentFiles() {
    return read("physicalRecentFiles", QStringList()).toStringList();
}
void Settings::setPhysicalRecentFiles(QStringList& files) {
    // Drops entries from the end, so the ones to keep must come first: of 23 entries the last 3
    // go.
    while (files.size() > recentFileLimit)
        files.removeLast();
    write("physicalRecentFiles", files);
}

void Settings::readIsImperialUnits() {
    isImperialUnits = Variant(toBool(qSettings().value(key(QStringLiteral("isImperialUnits")), false)));
}

bool Settings::imperialUnits() {
    const std::lock_guard<std::recursive_mutex> lock(valuesMutex());
    if (!isImperialUnits.isDefined())
        readIsImperialUnits();
    return isImperialUnits.toBool();
}

void Settings::setImperialUnits(bool imperial) {
    const std::lock_guard<std::recursive_mutex> lock(valuesMutex());
    isImperialUnits = Variant(imperial);
    qSettings().setValue(key(QStringLiteral("isImperialUnits")), imperial);
}

bool Settings::viewAll() {
    const std::lock_guard<std::recursive_mutex> lock(valuesMutex());
    // Tests whether the optional is filled, not its value, so a stored false is kept and not read
    // again.
    if (!viewAll_)
        viewAll_ = toBool(qSettings().value(key(QStringLiteral("viewAll")), true));
    return *viewAll_;
}

bool Settings::showKeys() { return toBool(qSettings().value(key(QStringLiteral("showKeys")), false)); }

} // namespace kfx
