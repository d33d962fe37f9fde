#pragma once

#include "kfx/object/Variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <mutex>
#include <optional>

class QSettings;

// A cached preference: the member KValue holds the value once loaded or set; loadK reads it from
// the store (with its default), K answers it (loading first), and for a writable key saveK writes
// it back and setK changes it and writes it at once.
#define KFX_READ_ONLY_SETTING(Type, key, Key)                                                                \
public:                                                                                                      \
    Variant key##Value;                                                                                      \
    void load##Key();                                                                                        \
    Type key();

#define KFX_SETTING(Type, key, Key)                                                                          \
    KFX_READ_ONLY_SETTING(Type, key, Key)                                                                    \
    void save##Key();                                                                                        \
    void set##Key(const Type& value);

namespace kfx {

/// The root of the settings classes.
class BaseSettings {
public:
    virtual ~BaseSettings() = default;
    /// The settings object registered under the current level, looked up on first use and then
    /// kept for the rest of the process (a failed lookup is tried again on the next call).
    static BaseSettings* instance();
};

/// Typed access to the preferences kept in the settings store under "/defaultOptions/". One object
/// per layer, registered under the layer's level name; the application constructors choose the
/// level. The cached values may be read and set from any thread (under valuesMutex); the rest is
/// the interface thread's.
class Settings : public BaseSettings {
public:
    /// A settings object that is not registered (tests, and the layer classes' base part).
    Settings() = default;
    /// Leaves the registry when registered, so that no lookup reaches a dead object.
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The settings object of the current level as a kfx::Settings; null, with a diagnostic, when
    /// nothing (or an object of another class) is registered under the level.
    static Settings* instance();
    /// Appends a (level, object) pair to the registry; a second pair of one name is never reached.
    /// The kfx object registers itself under "kfx" on first use. Not owned.
    static void registerSettings(const QString& level, BaseSettings* settings);
    /// The object of the first pair named exactly so, or null.
    static BaseSettings* find(const QString& level);
    /// The level instance() answers for; "kfx" until an application constructor sets another.
    static QString level();
    static void setLevel(const QString& level);
    /// Forgets the instance cache and sets the level back to "kfx" (tests, new processes).
    static void resetInstance();

    /// The application name under which the store keeps the values (the product sets it before
    /// the first access). A process in silent mode uses "test" instead.
    static QString& storeApplicationName();
    /// The process's settings store (organisation "Corvane", created on the first call).
    static QSettings& qSettings();
    /// Forgets the store so that the next call creates it again under the current names (tests).
    static void resetStore();
    /// The full store key of a preference: "/defaultOptions/" followed by its name.
    static QString key(const QString& name);
    /// Writes a preference (by name) unless the store holds it already, as this value or as the
    /// text the store would write for it: a preference written again as it was leaves the store
    /// with nothing to write at the end of the process.
    static void store(const QString& name, const QVariant& value);
    /// Held while a cached value of any layer's settings is read from the store, set or written,
    /// and while the store is made: the solves of two threads may read a value first at once.
    static std::recursive_mutex& valuesMutex();

    /// The window margin and the recent-file limit.
    static constexpr int windowMargin = 30;
    static constexpr int recentFileLimit = 20;

    // Cached keys.
    KFX_SETTING(QString, language, Language)
    KFX_SETTING(QString, homePath, HomePath)
    KFX_READ_ONLY_SETTING(bool, outputToConsoleInGUImode, OutputToConsoleInGUImode)
    KFX_SETTING(QString, counterString, CounterString)
    KFX_SETTING(bool, isNormalClose, IsNormalClose)
    KFX_SETTING(bool, showStartUpDialog, ShowStartUpDialog)
    KFX_SETTING(bool, useProxy, UseProxy)
    KFX_SETTING(QString, proxyServerName, ProxyServerName)
    KFX_SETTING(QString, proxyPortNumber, ProxyPortNumber)
    KFX_SETTING(int, checkForUpdatePeriod, CheckForUpdatePeriod)
    KFX_SETTING(bool, informIfConnectionFailed, InformIfConnectionFailed)
    KFX_SETTING(bool, isUpdateAvailable, IsUpdateAvailable)
    KFX_SETTING(int, updateDateY, UpdateDateY)
    KFX_SETTING(int, updateDateM, UpdateDateM)
    KFX_SETTING(int, updateDateD, UpdateDateD)
    KFX_READ_ONLY_SETTING(bool, enableAutoSave, EnableAutoSave)
    KFX_READ_ONLY_SETTING(int, minutesToAutoSave, MinutesToAutoSave)
    KFX_SETTING(bool, firstTimeToGenerateReport, FirstTimeToGenerateReport)
    KFX_READ_ONLY_SETTING(bool, enable3dView, Enable3dView)
    /// The size of a point's marker as a fraction of the model's diagonal (2.0 until set).
    KFX_READ_ONLY_SETTING(double, pointSize, PointSize)
    /// True until the main form has applied the first-run settings.
    KFX_SETTING(bool, isFirstRun, IsFirstRun)
    /// The file the mechanism animation is written to; empty until the first animation.
    KFX_SETTING(QString, animationPath, AnimationPath)
    /// The unit system is switched when the main form closes (the switch takes effect next start).
    KFX_SETTING(bool, isSwitchUnitsOnStartup, IsSwitchUnitsOnStartup)
    /// Whether a wizard shows its quick tips after Finish.
    KFX_SETTING(bool, showTip, ShowTip)
    /// Whether imperial values are rounded before they are shown.
    KFX_READ_ONLY_SETTING(bool, isRoundedUnitValues, IsRoundedUnitValues)

public:
    // Direct keys: read from and written to the store on every call.
    QDateTime firstRunTime();
    void setFirstRunTime(const QDateTime& time);
    QDateTime mostRecentSaveTime();
    void setMostRecentSaveTime(const QDateTime& time);
    int formX();
    void setFormX(int x);
    int formY();
    void setFormY(int y);
    int formW();
    void setFormW(int w);
    int formH();
    void setFormH(int h);
    bool isMaximized();
    void setIsMaximized(bool maximized);
    QByteArray formState();
    void setFormState(const QByteArray& state);
    QByteArray viewersState();
    void setViewersState(const QByteArray& state);
    /// The stored style name, or the current widget style's name when none is stored.
    QString style();
    void setStyle(const QString& name);
    QStringList physicalRecentFiles();
    /// Keeps the first recentFileLimit entries (shortening the caller's list) and writes them.
    void setPhysicalRecentFiles(QStringList& files);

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

    /// A date-time as stored: unsigned seconds since 1970, the largest 32-bit value when it has
    /// no such value.
    static quint32 storedSeconds(const QDateTime& time);

    /// Values, by key, that the program assigned for this run (start-up choices, window toggles
    /// that last until it ends): they win over the stored ones and are never written back.
    QHash<QString, QVariant> runValues;

private:
    std::optional<bool> viewAll_;
};

} // namespace kfx
