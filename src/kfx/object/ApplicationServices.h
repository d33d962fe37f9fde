#pragma once

#include <QString>

namespace kfx {

class Object;

/// What model code asks of the application it runs in: the log and message boxes. The application
/// object implements it. A model object reaches it through its own project (Object::services()).
/// current() answers the application object while one exists, for the few reports made with no
/// object at hand (a file's keys checked while it is read); without an application (library
/// tests) it is null and nothing is logged or shown.
class ApplicationServices {
public:
    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;

    /// The application object, or null when none exists.
    static ApplicationServices* current() { return current_; }

    /// Logs a line (the log file, the output pane and, on the command line, the console).
    virtual void log(const QString& text) = 0;
    /// Shows a box, or logs the text when no box may be shown and answers resultWithoutBox. Kind
    /// 0 warning, 1 critical, 2 question, 3 information; buttons as the toolkit's standard
    /// buttons (0x400 OK).
    virtual int messageBox(const QString& text, int kind, int buttons = 0x00000400, int defaultButton = 0,
                           int resultWithoutBox = 0x00000400) = 0;
    /// A box with two text buttons: 0 for the first, non-zero for the second.
    virtual int twoButtonBox(const QString& text, const QString& first, const QString& second) = 0;
    /// The program's name as message titles show it.
    virtual QString productName() const = 0;

    /// Message boxes become log lines (command line, tests). Process-wide, with or without an
    /// application.
    static bool silentMode() { return silent_; }
    static void setSilentMode(bool silent) { silent_ = silent; }

protected:
    ApplicationServices() = default;
    virtual ~ApplicationServices();
    /// The application object makes itself current when it is made and releases that when it goes.
    void makeCurrent() { current_ = this; }
    void releaseCurrent() {
        if (current_ == this)
            current_ = nullptr;
    }

private:
    static inline ApplicationServices* current_ = nullptr;
    static inline bool silent_ = false;
};

} // namespace kfx
