#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <exception>

namespace kfx {

class Messenger;
class Object;
class ProjectContext;
class PropertyOverrides;
class Settings;
class ViewerCamera;

/// What model code asks of the application it runs in: the log, message boxes and dialogs. The application
/// object implements it. A model object reaches it through its own project (Object::services()),
/// a file being read through its reader (ReadMessages), a solve through its project. current()
/// answers the application object while one exists, for the application layer alone; without an
/// application (library tests) there is none and nothing is logged or shown.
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
    /// A box with up to three text buttons; answers the number of the button, 0 without a box.
    virtual int messageBoxWithButtons(const QString& text, int kind, const QString& first,
                                      const QString& second = QString(), const QString& third = QString(),
                                      int defaultButton = 0, int escapeButton = -1) = 0;
    /// An information box with a detailed text that is plain (never read as markup); where no box
    /// may be shown, both are logged.
    virtual void informationWithDetails(const QString& text, const QString& plainDetails) = 0;
    /// The dialogs and questions of the window (kfx::Messenger); without a window the headless
    /// ones, which answer as the command line does.
    virtual Messenger& dialogs() = 0;
    /// The available size of the screen that holds the window (1024 x 768 without one) and the
    /// name of the window's widget style (empty without one).
    virtual QSize availableScreenSize() const = 0;
    virtual QString currentStyleName() const = 0;
    /// The program's name as message titles show it.
    virtual QString productName() const = 0;
    /// Shows the text of an exception that ended an operation, as a critical box.
    virtual void reportException(const std::exception& exception) = 0;
    /// A failure that is no standard exception: the user is told the program may be unstable and
    /// chooses to end it (the process ends) or to go on (the call returns).
    virtual void handleCrash(const char* function, int line) = 0;
    /// A warning box with an OK button (a log line where no box may be shown).
    virtual void showWarning(const QString& text) = 0;
    /// The per-user application-data folder of this program.
    virtual QString userDataPath() const = 0;
    /// The application's preferences: the settings object of its layer; null when it has none.
    virtual Settings* settings() const { return nullptr; }
    /// Starts the output table with its column titles, and adds a row to it; nothing without one.
    virtual void startOutputTable(const QStringList& titles) { (void)titles; }
    virtual void addOutputTableRow(const QStringList& cells) { (void)cells; }

    /// The property overrides that the command line gave for the file, which its read applies;
    /// null for any other file (and without a command line).
    virtual const PropertyOverrides* propertyOverridesFor(const QString& fileName) const {
        (void)fileName;
        return nullptr;
    }

    /// Whether the window shows the project (it is the application's open one).
    virtual bool isShown(const ProjectContext& project) const = 0;
    /// Refreshes the window's project explorers; nothing without a window.
    virtual void updateExplorers() = 0;
    /// The camera of the window's viewer while the window shows the project; null otherwise
    /// (another project, such as the copy a solve works on, or no viewer).
    virtual ViewerCamera* cameraShowing(const ProjectContext& project) const {
        (void)project;
        return nullptr;
    }

    // How the program runs; fixed for the process once the application is made.
    /// The command line solves a project and ends: boxes become bracketed log lines.
    virtual bool isExecuteMode() const = 0;
    /// A self-test of the program.
    virtual bool isTestRun() const = 0;
    /// The command line checks an expected answer.
    virtual bool hasExpectedAnswer() const = 0;
    /// A self-test, a command-line (batch) run or a silent one: no dialogs are shown.
    virtual bool isTestOrBatchRun() const = 0;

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
