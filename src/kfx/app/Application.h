#pragma once

#include "kfx/app/CommandLineOptions.h"
#include "kfx/app/SolveResult.h"
#include "kfx/object/ApplicationServices.h"
#include "kfxcore/Color.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QFile;
class QSettings;
class QTextStream;
class QTranslator;

namespace kfx {

class Feedback;

class InstanceLock;
class Messenger;
class Project;
class RecoveryFile;
class ShownProject;
class TestInformation;
class UndoFolder;

/// The toolkit's standard button values used by the message boxes.
enum StandardButton : int {
    NoButton = 0,
    OkButton = 0x00000400,
    YesButton = 0x00004000,
    NoButtonAnswer = 0x00010000,
    CancelButton = 0x00400000,
};

/// Message-box kinds.
enum MessageKind : int {
    WarningMessage = 0,
    CriticalMessage = 1,
    QuestionMessage = 2,
    InformationMessage = 3
};

/// The main window as the application sees it. The interface layer implements it; headless runs
/// have none.
class MainForm {
public:
    virtual ~MainForm() = default;
    virtual void createDockWindows() {}
    virtual void resetActions() {}
    virtual void updateRecentFiles() {}
    /// Opens the newest work rescued from a run that ended abnormally (the user accepted it);
    /// false when there was none or it could not be opened.
    virtual bool openRecoveryFile();
    /// Opens a project file and shows it; false when it could not be opened.
    virtual bool openProject(const QString& fileName) = 0;
    /// Runs the interface until the last window closes; answers the loop's result.
    virtual int runEventLoop() = 0;

    // Switches of the window's groups of actions, used around long operations and by the undo
    // history. Headless forms switch nothing.
    virtual void enableFileActions(bool enable) { (void)enable; }
    /// With true, Undo and Redo follow the undo history; with false both are off.
    virtual void enableEditActions(bool enable) { (void)enable; }
    virtual void enableDrawingTools(bool enable) { (void)enable; }
    virtual void enableSolveActions(bool enable) { (void)enable; }
    virtual void enableSolvedActions(bool enable) { (void)enable; }
    virtual void enableDeleteAction(bool enable) { (void)enable; }
    virtual void enable3dViewActions(bool enable) { (void)enable; }
    virtual void enableReportAction(bool enable) { (void)enable; }
    /// True: the Solve button stops the solve; false: it solves again.
    virtual void setSolvingState(bool solving) { (void)solving; }
    virtual void cancelDrawing() {}
    /// Shows a text in the status bar for a time-out in milliseconds (0: until replaced; an empty
    /// text clears it).
    virtual void showStatusMessage(const QString& text, int timeout) { (void)text, (void)timeout; }
    virtual void updateMainExplorers() {}
    /// Whether the current project has a solution.
    virtual bool isSolved() { return false; }
    /// False while the viewer draws a construction line, so the project cannot be saved.
    virtual bool canSave() { return true; }
    /// Whether the viewer's 3D-view action is checked; perspectiveView switches its camera.
    virtual bool is3dViewChecked() { return false; }
    virtual void perspectiveView() {}
    /// Binds the window to a project that replaced the current one (an undo snapshot reopened).
    virtual void showProject(Project* project) { (void)project; }
    /// The path of the project file the window shows; empty when it shows none.
    virtual QString shownFileName() const { return {}; }
    /// Refreshes the window's viewers and central widget.
    virtual void update() {}
    /// Redraws the model and results in the design view.
    virtual void updateViewerView() {}
    /// The Return and Escape keys typed anywhere in the application.
    virtual void callEnter() {}
    virtual void callEsc() {}
    /// Opens the regression-test information of the current project; shows a hidden one again.
    virtual void showTestInformation() {}
    virtual void showTestInformationAgain() {}
};

/// The toolkit application object of a headless run: it carries the organisation name and guards
/// event delivery, so that an exception leaving an event handler reaches the crash handler.
class KFXApplication : public QCoreApplication {
public:
    KFXApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    /// Sets the organisation's name and domain on the toolkit application (whichever kind it is).
    static void nameOrganisation();

    /// The hidden crash test: asks "Are you sure you want to throw an exception?" through the
    /// application and, unless the answer is No, prints a diagnostic and throws.
    static void callCrash(ApplicationServices& application);
};

/// The process-wide application object. Model code reaches the interface only through it:
/// messages go to the registered messenger (dialogs in the interface, the log without one). The
/// layers below see it as their ApplicationServices.
class Application : public ApplicationServices {
public:
    /// Makes the toolkit application object when none exists yet (with the system locale, without
    /// group separators, as the default locale) and pins the numeric C locale of the process, so
    /// that printf-style formatting and parsing never see a decimal comma; file names that are
    /// not valid UTF-8 are decoded so that they name their files (installFileNameCodec). Later
    /// calls only pin.
    static void initialize(int& argc, char** argv);
    /// Makes the system locale, without group separators, the default locale (what initialize
    /// does before it makes the toolkit application; a program that makes its own calls it first).
    static void useSystemLocaleAsDefault();
    /// Sets the C library's numeric locale to "C" (the toolkit sets it from the environment).
    static void pinNumericLocale();

    /// Registers the core classes, lets new objects take keys, reserves the exception memory,
    /// checks that the classes the application needs were registered and turns scene views on.
    /// With arguments (the program first) the command line is parsed first; an option that ends
    /// the program at once leaves finishedByCommandLine() set and the rest of start-up undone.
    explicit Application(const QStringList& arguments = {});
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application object, or null before one is constructed.
    static Application* instance();
    /// Whether an application object exists.
    static bool exists();
    static bool hasInstance() { return exists(); }

    /// Title prefix of every message box.
    static QString displayName();
    static void setDisplayName(const QString& name);
    /// Sets the toolkit application name unless it already is "test".
    static void setApplicationName(const QString& name);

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
    /// The namespace of the most derived application layer constructed so far ("kfx" first).
    static QString& layerName();
    /// The main form shows its start-up dialog while this is set; cleared when a file is named on
    /// the command line.
    static bool& showStartUpDialogAtStart();
    /// Whether the log file is written; the product switches it off.
    static bool& loggingEnabled();

    // Command line.
    const CommandLineOptions& options() const { return *options_; }
    /// The exit code when the command line asked the program to end at once.
    std::optional<int> finishedByCommandLine() const { return options_->finished(); }
    bool isExecuteMode() const override { return options_->execute(); }
    bool isTestRun() const override { return options_->selftest(); }
    /// A self-test, a command-line (batch) run or a silent one: no dialogs are shown.
    bool isTestOrBatchRun() const override { return commandLineOrTestRun(); }
    /// In silent mode, or checking an expected answer: no dialogs.
    bool isSilentOrChecking() const { return silentMode() || hasExpectedAnswer_; }
    bool hasExpectedAnswer() const override { return hasExpectedAnswer_; }
    double expectedAnswer() const { return expectedAnswer_; }
    void setExpectedAnswer(double value);

    /// Dispatches the run: the command-line run (execute mode or an expected answer), the test
    /// modes, or the interface's event loop. Answers the process exit code; an exception reaches
    /// the crash handler and gives -1.
    int exec();

    // The command-line run.
    /// Opens, saves, solves and reports as the command line asks; answers the solve's answer,
    /// its adequacy factor (0 without one). runExitCode() tells whether every step succeeded.
    double run(QString* resultText = nullptr);
    int runExitCode() const { return runExitCode_; }
    /// The answer of the last command-line run: the adequacy factor of its solve, 0 without one.
    double answer() const { return answer_; }
    /// The base name of a run's output files: the input without its extension, followed by the
    /// suffix or, when properties were overridden, "." and the property texts.
    static QString outputBaseName(const QString& fileName, const QString& suffix, bool propertyModified,
                                  const QStringList& propertyTexts);
    /// The property texts as part of a file name: joined with single blanks, every ":" as "_key"
    /// and every "/" and "\" as "_", so that no value turns the name into a path; the blanks are
    /// removed unless kept.
    static QString propertyNameText(const QStringList& propertyTexts, bool keepBlanks);
    /// The solution file's name: the given name, with ".csv" appended unless it contains ".csv"
    /// or names a file that exists (not a folder).
    static QString solutionFileName(const QString& name);
    /// One file that a command-line run is to write: what it is, as a message names it ("log"),
    /// and its name.
    struct RunOutput {
        QString what;
        QString path;
    };
    /// The files that the run's options ask it to write, from its log to the files of the
    /// expected-answer check and the results file of a test run.
    std::vector<RunOutput> runOutputs() const;
    /// Each output that is the input file itself and each two outputs that are one file, one text
    /// each; empty when there is none. Files are compared as the file system finds them: a hard
    /// or symbolic link to the input is the input, and a file that does not exist yet is none of
    /// those that do.
    static QStringList outputClashes(const QString& input, const std::vector<RunOutput>& outputs);
    /// What a run refused for clashing outputs says after the clashes.
    static QString outputClashAdvice();
    /// The solution file's header line (without line break).
    static QString solutionHeader() { return QStringLiteral("Timestamp,Answer,Input file,Properties"); }
    /// One solution line (with its line break) holding the adequacy factor, fields quoted as CSV
    /// needs.
    static QString solutionLine(const QDateTime& time, double adequacyFactor, const QString& fileName,
                                bool propertyModified, const QStringList& propertyTexts);
    /// Appends a line to the solution file, writing the header first into a new file.
    static bool appendSolution(const QString& path, const QString& line);
    /// Why a file that a run is to write cannot be written (it is a folder, its folder is missing
    /// or cannot be written to; a file appended to in place that is read-only); empty when it
    /// can be. A file written whole replaces the old one by a rename, so only its folder counts.
    static QString outputProblem(const QString& path, bool appended);
    /// The name of the file the run's log is written to until the run ends: the log's name with
    /// ".part" appended.
    static QString partialLogName(const QString& log) { return log + QStringLiteral(".part"); }
    /// Ends the log of a command-line or test run: the partial log is renamed over the log, so
    /// that a run stopped part-way never leaves a partial log in its place. Answers the exit code,
    /// which becomes RunFailed (when it was 0) if the log could not be put in place.
    int finishRunLog(int exitCode);
    /// A field of a CSV line: quoted, with quotes doubled, when it holds a comma, quote or line break.
    static QString csvField(const QString& text);

    // Project seams. The layers that have projects, project files, a solver and reports override
    // them; the base answers "not available".
    /// A new plain project.
    virtual Project* createProject();
    /// Opens a project file and makes it the current project.
    virtual bool openProjectFile(const QString& fileName);
    /// Saves the current project to a file, compressed or not.
    virtual bool saveProjectFile(const QString& fileName, bool compressed);
    /// Solves the current project synchronously, reporting to and stopped by the feedback given
    /// (not owned), or by the solver's own when there is none, and answers its result.
    virtual SolveResult solveProject(QString* resultText, Feedback* feedback = nullptr);
    /// Solves the project given, as above: the one solve that the command line and the window
    /// both make. The base answers "not available".
    virtual SolveResult solveProject(Project& project, Feedback* feedback, QString* resultText = nullptr);
    /// The solve's adequacy factor alone (0 when it has no answer).
    double solve(QString* resultText = nullptr) { return solveProject(resultText).adequacyFactor; }
    /// Writes the current project's report in RTF without asking for options.
    virtual bool writeReport(const QString& fileName);
    /// Opens the file named on the command line, through the main form when there is one. The
    /// window that opened rescued work at its start opens nothing over it.
    virtual bool openCommandLineFile();
    /// Whether the window opened work rescued from an abnormally ended run when it was installed.
    bool recoveredAtStart() const { return recoveredAtStart_; }
    /// The regression runner and the test-information editor; answer their exit codes.
    virtual int runRegressionTests();
    virtual int runTestInformationEditor();
    /// Compares the last answer (the adequacy factor) with the expected one.
    virtual void checkExpectedAnswer();
    /// Writes the check file of the expected answer ("answer,difference %,seconds,PASS|FAIL"), and
    /// with property overrides the modified project and a log line; true when the check failed.
    /// The answer is the factor itself: an expected factor of 2.5 passes a solve that gives 2.5.
    bool checkExpectedAnswerFiles();
    /// The files of the expected-answer check: the check file, and with property overrides the
    /// modified project (saved uncompressed) and the check log (empty names without).
    struct CheckFiles {
        QString check;
        QString project;
        QString log;
    };
    static CheckFiles checkFileNames(const QString& fileName, bool propertyModified,
                                     const QStringList& propertyTexts);
    /// The check line: the answer, its difference from the expected one in percent of the answer,
    /// the seconds and PASS when the difference is at most 0.1 %, FAIL otherwise (also for 0).
    static QString expectedAnswerLine(double answer, double expected, double seconds);

    // Main form.
    /// Installs the main form once: counts the start, notes the first run, checks for another
    /// instance and marks the run as not yet closed normally. False when a form is installed.
    bool form(MainForm* form);
    /// The main window; null without one.
    MainForm* currentForm() const;
    /// The form is going: it is no longer the application's form.
    void releaseForm(MainForm* form) {
        if (form_ == form)
            form_ = nullptr;
    }
    /// Whether another instance ran when the form was installed.
    bool otherInstanceRunning() const { return otherInstance_; }

    // Log, messages and the output table.
    /// Logs a line: the log file, the output text, the output pane and, in execute mode, the
    /// console (without its HTML). An empty text does nothing.
    void log(const QString& text) override;
    /// Logs "[[ " + text + " ]]" and a line break.
    virtual void logBracketed(const QString& text);
    /// Writes a line to the log file (when logging is enabled), the output text and, when the
    /// setting asks for it outside execute mode, standard output.
    virtual void writeLogFile(const QString& text);
    /// Shows a box, or logs the text (bracketed in execute mode) and answers resultWithoutBox.
    int messageBox(const QString& text, int kind, int buttons = OkButton, int defaultButton = NoButton,
                   int resultWithoutBox = OkButton) override;
    /// A box with up to three text buttons; answers the number of the button, 0 without a box.
    int messageBoxWithButtons(const QString& text, int kind, const QString& first,
                              const QString& second = QString(), const QString& third = QString(),
                              int defaultButton = 0, int escapeButton = -1) override;
    /// Two text buttons: 0 for the first, non-zero for the second.
    int twoButtonBox(const QString& text, const QString& first, const QString& second) override;
    /// An information box with plain details; where no box may be shown, the text and the
    /// details (escaped) as messageBox gives them.
    void informationWithDetails(const QString& text, const QString& plainDetails) override;
    /// The installed messenger (the headless one without a window).
    Messenger& dialogs() override;
    /// The window's, through the messenger.
    QSize availableScreenSize() const override;
    QString currentStyleName() const override;
    /// displayName().
    QString productName() const override { return displayName(); }
    void showWarning(const QString& text) override;
    virtual void startTimer(const QString& text);
    virtual void stopTimer();
    void startOutputTable(const QStringList& titles) override;
    void addOutputTableRow(const QStringList& cells) override;
    virtual void setOutputTableCells(const QStringList& cells, int firstColumn);
    /// Writes text to the console, after ending the output table's row that is still open there
    /// (its cells are written without a line break, for setOutputTableCells to complete): a
    /// line logged or a progress text never runs on in a row of the table.
    void writeConsole(const QString& text);
    /// Writes every logged line of the run to a file (Latin-1). False when it cannot be written.
    virtual bool exportOutput(const QString& fileName = QStringLiteral("logFile.txt"));
    /// Every logged line of the run, each followed by a line break.
    QString outputText() const {
        const auto lock = lockOutput();
        return outputText_;
    }
    /// Held while a line or a table row goes to the log, the output pane and the console: solves on
    /// different threads write there at once.
    static std::unique_lock<std::recursive_mutex> lockOutput();
    /// The log file's path: homePath's "logfile.txt", or the per-user data folder's when homePath
    /// is empty.
    QString logFilePath() const;

    // Crash handling.
    /// Shows the exception's text in a critical box.
    void reportException(const std::exception& exception) override;
    /// The crash dialog: OK ends the process at once (non-zero in command-line and test runs);
    /// Cancel, offered for the first three crashes, returns and the caller carries on.
    void handleCrash(const char* function, int line) override;
    /// The text of the crash dialog.
    static QString crashText(const char* function, int line);
    /// Crashes the user chose to survive.
    static int crashCount();
    static void resetCrashCount();
    /// Runs a step of the event delivery; an exception reaches the crash handler and the step
    /// answers false.
    static bool deliverGuarded(const std::function<bool()>& step, const char* function, int line);
    /// Ends the process at once with the exit code, when the crash handler closes it.
    virtual void endProcess(int code);

    // Folders and links.
    /// The per-user application-data folder (never the file-system root).
    static QString appDataFolder();
    /// appDataFolder/Corvane/<layer name in upper case>, created when missing.
    QString userDataPath() const override;
    /// The settings object of the application's layer.
    Settings* settings() const override;
    /// The lock file that tells a running instance from a crashed one (the organisation's per-user one).
    virtual QString instanceLockPath() const;
    /// The local path of a file link.
    static QString linkPath(const QUrl& url);
    /// Opens the file a "file" link names.
    virtual bool fileLinkActivated(const QUrl& url);
    /// "wall" gives "wall_modified1", "wall_modified7" gives "wall_modified8".
    static QString modifiedName(const QString& name);
    /// The number of logical processors, at least 1.
    static int processorCount();
    /// Deletes the partly downloaded updates (files ending in ".part", any case) in the folder
    /// "updates" of the user data folder; answers how many were deleted.
    int removePartialUpdates() const;
    /// The address of the update server's versions page: "/" + the application name + "/win64/"
    /// and "latestVersions.html", or "test.html" when CV_UPDATE_SERVER_FILE is set and not empty.
    static QUrl updateUrl();
    /// Loads the interface translation from a file in a folder and installs it; false when the
    /// file could not be loaded (the texts are then untranslated). Either way the shared
    /// standard texts are translated again.
    bool loadTranslation(const QString& fileName, const QString& folder);
    /// Removes the interface translation, so that the texts are the program's own again.
    void unloadTranslation();
    /// Asks whether to recover the work of an earlier run; false at once in silent or execute mode.
    bool offerRecovery();

    // Run history.
    /// The most run groups kept in the history; older groups are removed.
    static constexpr int runHistoryLimit = 20;
    int runNumber() const { return runNumber_; }

    /// Path of the open project file, empty when none.
    QString currentFileName() const;
    void setCurrentFileName(const QString& path);

    /// The user asked the running solve to stop. Read by solver callbacks, possibly off the
    /// interface thread.
    static bool isStopRequested();
    static void setStopRequested(bool stop);
    void cancel() { setStopRequested(true); }

    /// Message boxes become log lines (command line, tests).
    static bool silentMode();
    static void setSilentMode(bool silent);

    /// Installs the messenger used from now on (null restores the headless default). Not owned.
    static void setMessenger(Messenger* messenger);
    static Messenger& messenger();

    /// The project the window shows (the current one), null when none. The application owns it.
    Project* project() const { return project_; }
    /// What the window follows of the project shown: its selection, whichever project it is.
    ShownProject& shown() const { return *shown_; }
    /// This run's undo folder, where every project's history keeps its snapshots and the auto-save
    /// its file; made on first use (by the first project taken in), removed at the application's
    /// end.
    UndoFolder& undoFolder();
    bool hasUndoFolder() const { return undoFolder_ != nullptr; }
    /// This run's auto-save of the shown project; made (and its timer started) on first use.
    RecoveryFile& recoveryFile();
    bool hasRecoveryFile() const { return recoveryFile_ != nullptr; }
    bool isShown(const ProjectContext& project) const override;
    ViewerCamera* cameraShowing(const ProjectContext& project) const override;
    /// The camera of the window's viewer (not owned; null: none), which shows the current project.
    void setViewerCamera(ViewerCamera* camera) { camera_ = camera; }
    ViewerCamera* viewerCamera() const { return camera_; }
    /// The command line's overrides for its own file (compared as paths, links resolved).
    const PropertyOverrides* propertyOverridesFor(const QString& fileName) const override;
    void updateExplorers() override;
    /// Takes in a project: its objects reach this application's services through it. Every
    /// project made while the application exists is taken in; one made before is taken in when
    /// it becomes current.
    void takeIn(Project& project);
    /// The project is going: it leaves the open projects and no longer reaches the services.
    void letGo(Project& project);
    /// Every project taken in and not yet gone, the current one among them, in the order taken in.
    const std::vector<Project*>& openProjects() const { return openProjects_; }
    bool hasProject() const { return project_ != nullptr; }
    /// Replaces the open project (deleting the previous one) and takes ownership.
    void setProject(Project* project);
    /// Gives up the project without deleting it (its destructor calls this); it stays open.
    void releaseProject();
    /// Makes the project current without deleting the one before, which is answered and stays
    /// the caller's. Opening reads into a fresh project this way and keeps the old one on failure.
    Project* exchangeProject(Project* project);
    /// The views show the current load case of the project made open.
    static void showCurrentLoadCaseOf(const Project* project);

    /// Shows the solved copy of the current project in its place: the copy becomes current (and
    /// owned here), takes over the undo history, and the project as drawn is kept unchanged, with
    /// its file state, until returnToDrawn. Only on the views' thread.
    void showSolvedCopy(std::unique_ptr<Project> copy);
    /// The project as the user drew it while its solved copy is current; null otherwise.
    Project* drawnProject() const { return drawn_.get(); }
    /// Makes the project as drawn current again, with its history; the copy is set aside (its
    /// objects stay valid for callers that still hold them) and deleted at the next swap or when
    /// another project replaces the current one. False when no copy was current.
    bool returnToDrawn();
    /// Called as the shown solved copy is unlocked, before its solution goes (and with it what of
    /// the solution was selected): what is selected of the user's objects is selected again in the
    /// model as drawn by returnToDrawn.
    void keepSelectionForReturn(const Project& copy);
    /// The object of the model as drawn that an object of the solved copy (shown, or set aside by
    /// the unlock) was read from, found by its key and class: a command that took its object from
    /// the copy before the unlock changes the model as drawn. Null for a piece the solve made;
    /// any other object (or null) is answered as it is.
    Object* drawnObjectOf(Object* object) const;
    template <class T> T* drawnObjectOf(T* object) const {
        return dynamic_cast<T*>(drawnObjectOf(static_cast<Object*>(object)));
    }

    /// Scene views are made only once an application object exists.
    static bool sceneViewsEnabled();
    static void setSceneViewsEnabled(bool enabled);

    /// The classes that must be registered before the application starts.
    static QStringList requiredClasses();
    /// The required classes that the prototype registry lacks; prints "Some classes were not
    /// registered" when there is one.
    static QStringList checkClassRegistrations(const QStringList& required);

private:
    // The steps of the command-line run, in the order run() takes them.
    /// The files a run writes: its log, the modified project, the report and the solution file.
    struct RunFiles {
        QString echo;
        QString saved;
        QString report;
        QString solution;
    };
    RunFiles runFiles() const;
    /// Logs the run's failure and sets its exit code to RunFailed.
    void failRun(const QString& text);
    /// Says that the run went on past the given number of internal faults and sets its exit code
    /// to Incomplete, unless the run failed already.
    void noteInternalFaults(int faults);
    /// Refuses a run whose outputs clash with its input or each other (true when refused).
    bool refuseClashingOutputs();
    /// Refuses a run whose property overrides were faulty (true when refused).
    bool refuseFaultyOverrides();
    /// Starts the run's partial log when the options ask for one; answers why it cannot be written.
    QStringList startRunLog(const QString& echo);
    /// Why the modified project, the report or the solution file cannot be written, one text each.
    QStringList runOutputProblems(const RunFiles& files) const;
    /// Saves the project modified by the overrides when the options ask for it.
    void saveModifiedProject(const QString& saved);
    /// Solves with the console's feedback, Ctrl+C stopping it; nothing when it was interrupted.
    std::optional<SolveResult> solveUntilInterrupted(QString* resultText);
    /// Writes the report when the options ask for one.
    void writeRunReport(const QString& report);
    /// Appends the solve's line to the solution file when one is named and the solve has a result.
    void appendRunSolution(const QString& solution, const SolveResult& result);

    int runOneTest(const QString& fileName);
    void startRunHistory();
    void finishRunHistory();
    bool commandLineOrTestRun() const;

    std::unique_ptr<CommandLineOptions> options_;
    std::unique_ptr<QTranslator> translator_;
    QElapsedTimer startTime_;
    QElapsedTimer stepTimer_;
    std::unique_ptr<QSettings> history_;
    int runNumber_ = 0;
    std::unique_ptr<QFile> logFile_;
    std::unique_ptr<QTextStream> logStream_;
    QString outputText_;
    /// The console's last text is a row of the output table without its line break.
    bool consoleRowOpen_ = false;
    bool logFileTried_ = false;
    bool logFileOpen_ = false;
    double expectedAnswer_ = 0.0;
    /// The adequacy factor of the last run's solve; 0 without one.
    double answer_ = 0.0;
    bool hasExpectedAnswer_ = false;
    int runExitCode_ = 0;
    /// The log the current run writes (through its partial log); empty for none.
    QString runLog_;
    MainForm* form_ = nullptr;
    std::unique_ptr<InstanceLock> instanceLock_;
    bool otherInstance_ = false;
    bool recoveredAtStart_ = false;
    QString currentFile_;
    Project* project_ = nullptr;
    ViewerCamera* camera_ = nullptr;
    std::unique_ptr<ShownProject> shown_;
    std::unique_ptr<UndoFolder> undoFolder_;
    std::unique_ptr<RecoveryFile> recoveryFile_;
    std::vector<Project*> openProjects_;
    /// While a solved copy is current: the project as drawn, and the copy the window left last.
    std::unique_ptr<Project> drawn_;
    std::unique_ptr<Project> setAside_;
    /// The objects of the model as drawn to select again at the return (keepSelectionForReturn).
    std::vector<Object*> keptSelection_;
    bool selectionKept_ = false;
};

} // namespace kfx
