#pragma once

#include <QString>

namespace kfx {

class Application;
class MainForm;

/// Brackets a long operation started from the interface: for its lifetime the wait cursor shows,
/// the status bar shows the text and the parts of the main window that must not be used are off;
/// its end (also by an exception) restores them as the outcome requires. Not meant to nest.
class InteractionModeGuard {
public:
    /// What is running; any other value behaves like autoSave.
    enum Mode : int { autoSave = 2, preview = 3, solve = 4, wholeWindow = 8 };

    /// Brackets the operation in the window of the application given; without an application
    /// (null) only the cursor changes.
    InteractionModeGuard(Application* application, int mode, const QString& statusText);
    /// The same in the process's application.
    InteractionModeGuard(int mode, const QString& statusText);
    ~InteractionModeGuard();
    InteractionModeGuard(const InteractionModeGuard&) = delete;
    InteractionModeGuard& operator=(const InteractionModeGuard&) = delete;

    int mode() const { return mode_; }
    const QString& statusText() const { return statusText_; }

private:
    /// The application's main window; null without one.
    MainForm* form() const;

    Application* application_;
    int mode_;
    QString statusText_;
};

} // namespace kfx
