#pragma once

#include <QString>

namespace kfx {

class Object;

/// What model code asks of the application it runs in: the log, message boxes and the state of the
/// open project that objects consult. The application object implements it; while one exists,
/// current() answers that very object (Application::instance() answers the same one), so the
/// object framework and the layers above it reach the application without naming it. Without an
/// application (library tests) current() is null: nothing is logged or shown and no project is open.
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
    /// The open project, null when none.
    virtual Object* projectObject() const = 0;
    /// Marks the open project modified; nothing without one.
    virtual void markProjectModified() = 0;
    /// Whether the open project redraws the views of its objects; false without one.
    virtual bool projectUpdatesViews() const = 0;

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
