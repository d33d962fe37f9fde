#pragma once

#include <QString>
#include <atomic>
#include <memory>

namespace kfx {

class Messenger;

/// The process-wide application object. Model code reaches the interface only through it:
/// messages go to the registered messenger (dialogs in the interface, the log without one).
class Application {
public:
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

private:
    QString currentFile_;
};

} // namespace kfx
