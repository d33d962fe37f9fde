#pragma once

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
