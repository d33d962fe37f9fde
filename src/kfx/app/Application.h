#pragma once

#include "kfx/core/Color.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace kfx {

class Messenger;
class Project;

/// The process-wide application object. Model code reaches the interface only through it:
/// messages go to the registered messenger (dialogs in the interface, the log without one).
class Application {
public:
    /// Registers the core classes, lets new objects take keys, reserves the exception memory,
    /// checks that the classes the application needs were registered and turns scene views on.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application object, or null before one is constructed.
    static Application* instance();
    /// Whether an application object exists.
    static bool exists();

    /// Title prefix of every message box.
    static QString displayName();
    static void setDisplayName(const QString& name);

    /// Message boxes; the buttons are the toolkit's standard button values (OK is 1024).
    int messageBox(const QString& text, int kind, int buttons = 1024, int defaultButton = 0);
    int twoButtonBox(const QString& text, const QString& first, const QString& second);
    void log(const QString& line);

    // Process-wide texts set up before start-up and filled by the product (all empty unless
    // said otherwise).
    /// The batch run's log file name.
    static QString& logFileName();
    /// The project file named on the command line, opened at start when not empty.
    static QString& commandLineFileName();
    /// Text of the splash screen; the constructor sets it to "version: ", the version and " (x64)".
    static QString& splashVersionText();
    /// Colour of the splash messages; black.
    static Color& splashColor();
    static QString& styleName();
    /// The project file extension.
    static QString& projectFileExtension();
    /// Input folder of the regression tests.
    static QString& regressionTestFolder();
    /// The version text; "0" until the product sets it.
    static QString& versionText();
    /// The application name under which settings are stored.
    static QString& settingsApplicationName();
    /// The style name the preferences compare with: "Ribbon".
    static QString ribbonStyleName() { return QStringLiteral("Ribbon"); }

    /// Path of the open project file, empty when none.
    QString currentFileName() const;
    void setCurrentFileName(const QString& path);

    /// The user asked the running solve to stop. Read by solver callbacks, possibly off the
    /// interface thread.
    static bool isStopRequested();
    static void setStopRequested(bool stop);

    /// Message boxes become log lines (command line, tests).
    static bool silentMode();
    static void setSilentMode(bool silent);

    /// Installs the messenger used from now on (null restores the headless default). Not owned.
    static void setMessenger(Messenger* messenger);
    static Messenger& messenger();

    /// The open project, null when none. The application owns it.
    Project* project() const { return project_; }
    /// Replaces the open project (deleting the previous one) and takes ownership.
    void setProject(Project* project);
    /// Gives up the project without deleting it (its destructor calls this).
    void releaseProject() { project_ = nullptr; }

    /// Scene views are made only once an application object exists.
    static bool sceneViewsEnabled();
    static void setSceneViewsEnabled(bool enabled);

    /// The classes that must be registered before the application starts.
    static QStringList requiredClasses();
    /// The required classes that the prototype registry lacks; prints "Some classes were not
    /// registered" when there is one.
    static QStringList checkClassRegistrations(const QStringList& required);

private:
    QString currentFile_;
    Project* project_ = nullptr;
};

} // namespace kfx
