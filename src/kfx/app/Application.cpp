/*
 * Runs the application from start-up to exit: it carries out command-line runs, routes log lines
 * and questions, handles crashes and holds the current project. The constructor registers classes
 * and opens the run history, form() attaches a window, and exec() then picks a run, a self-test or
 * the window's event loop. A command-line run checks names, overrides and write access before it
 * solves, and its stages leave their outcome in runExitCode_. log() sends text to the log file,
 * the messenger and the console under one recursive lock. While a solved copy is current, drawn_
 * owns the model it was made from, and returnToDrawn swaps the two back.
 */
#include "kfx/app/Application.h"

#include "kfx/app/Console.h"
#include "kfx/app/ConsoleFeedback.h"
#include "kfx/app/FileNameCodec.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Platform.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "kfx/app/UndoFolder.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/model/ModelClasses.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/Registration.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfxcore/String.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QTime>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace kfx {

namespace {
// True while no Application exists: the constructor lowers it and the destructor raises it again.
// A second Application made meanwhile is reported by a diagnostic, but its construction goes on.
bool applicationGuard = true;
// Atomic, so that a working thread can poll isStopRequested while the interface thread sets it.
std::atomic<bool> stopRequested{false};
// Crashes the user chose to continue after; handleCrash stops offering Cancel once this reaches 3.
int crashes = 0;
// A static inside a function is made at the first call, so the name can be set or read during
// static initialisation too.
QString& displayNameText() {
    static QString name;
    return name;
}
// Stands in whenever no messenger is installed, so messenger() has an object to return and log()
// needs no null check.
Messenger& defaultMessenger() {
    static Messenger m;
    return m;
}
// Borrowed: setMessenger stores the pointer and nothing here deletes it. While it is null, message
// boxes turn into log lines with a preset answer.
Messenger* installedMessenger = nullptr;

// Fixes the translation context to one name, so that free functions and static members look up the
// same entries.
QString tr(const char* text) { return QCoreApplication::translate("kfx::Application", text); }

/// A rich text with plain details below it: the details are shown as they are, never read as
/// markup.
QString withDetails(const QString& text, const QString& plainDetails) {
    // Escaping turns "a < b" in the details into text that displays as typed instead of opening a
    // tag; the pre element keeps their line breaks.
    return text + QStringLiteral("<pre>") + plainDetails.toHtmlEscaped() + QStringLiteral("</pre>");
}
} // namespace

// The headless messenger: boxes answer their default, lines go nowhere (the application writes
// the log file and standard output itself).
int Messenger::messageBox(const QString&, const QString&, int, int buttons, int defaultButton) {
    // With a default of 0 the button set itself comes back, which is a definite answer when a
    // single button was offered.
    return defaultButton != 0 ? defaultButton : buttons;
}

// 0 is also what Application::messageBoxWithButtons returns when it can show no box.
int Messenger::twoButtonBox(const QString&, const QString&, const QString&, const QString&) { return 0; }

// Falls back on the two-button box: a third button, the kind and the default and escape choices
// are dropped. value() gives an empty text past the end of the list, so a single button needs no
// special case.
int Messenger::messageBoxWithButtons(const QString& title, const QString& text, int,
                                     const QStringList& buttons, int, int) {
    return twoButtonBox(title, text, buttons.value(0), buttons.value(1));
}

void Messenger::log(const QString&) {}

void Messenger::informationWithDetails(const QString& title, const QString& text,
                                       const QString& plainDetails) {
    messageBox(title, withDetails(text, plainDetails), InformationMessage, OkButton, NoButton);
}

// Returns true once the rescued file is open in the window. Application::form keeps that answer in
// recoveredAtStart_, which later stops openCommandLineFile from replacing the rescued work.
bool MainForm::openRecoveryFile() {
    Application* application = Application::instance();
    if (!application)
        return false;
    RecoveryFile& recovery = application->recoveryFile();
    const QString file = recovery.latestRecoveredFile();
    // The new run's recovery file is removed only once the rescued work is open again.
    if (file.isEmpty() || !openProject(file))
        return false;
    recovery.remove();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Process-wide texts and flags.

QString& Application::logFileName() {
    // This accessor and those after it return a reference to a static: callers read the value and
    // assign it through the same function, and the change holds for the whole process.
    static QString text;
    return text;
}
QString& Application::commandLineFileName() {
    static QString text;
    return text;
}
QString& Application::splashVersionText() {
    static QString text;
    return text;
}
Color& Application::splashColor() {
    static Color colour(0, 0, 0, 255);
    return colour;
}
QString& Application::styleName() {
    static QString text;
    return text;
}
QString& Application::projectFileExtension() {
    static QString text;
    return text;
}
QString& Application::regressionTestFolder() {
    static QString text;
    return text;
}
QString& Application::versionText() {
    // The constructor builds splashVersionText from this once, so a version assigned after
    // construction does not appear there.
    static QString text = QStringLiteral("0");
    return text;
}
QString& Application::settingsApplicationName() {
    static QString text;
    return text;
}
QString& Application::layerName() {
    // In upper case this names the last folder of userDataPath ("kfx" gives "KFX"), so changing it
    // moves the user data, the default place of the log file and the undo folder.
    static QString text = QStringLiteral("kfx");
    return text;
}
bool& Application::showStartUpDialogAtStart() {
    // form() lowers this when the user accepts recovery, so that the start-up dialog does not come
    // up over the rescued work.
    static bool show = true;
    return show;
}
bool& Application::loggingEnabled() {
    // Governs the log file alone: the messenger, the console and the gathered outputText_ receive
    // their lines either way.
    static bool enabled = true;
    return enabled;
}

// ---------------------------------------------------------------------------------------------
// Start-up.

void Application::pinNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

void Application::initialize(int& argc, char** argv) {
    // A host that has already made its own core application, such as one with a window, keeps it;
    // the locale default is then left to that host as well.
    if (!QCoreApplication::instance()) {
        useSystemLocaleAsDefault();
        // Qt keeps references to argc and argv, so both must stay valid for as long as the
        // application object lives.
        new KFXApplication(argc, argv);
    }
    // Has to follow the construction above: on Unix, QCoreApplication takes over the environment's
    // locale, which could make the C library's number functions expect a decimal comma.
    pinNumericLocale();
    installFileNameCodec();
}

void Application::useSystemLocaleAsDefault() {
    // Numbers formatted through the default QLocale keep the user's decimal sign but lose the
    // thousands separator: 12345.6 does not become 12,345.6, which would be ambiguous in lists and
    // input fields.
    QLocale system = QLocale::system();
    system.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(system);
}

KFXApplication::KFXApplication(int& argc, char** argv) : QCoreApplication(argc, argv) { nameOrganisation(); }

// A QSettings made without arguments files its values under these names, so they are set as soon
// as the core application exists.
void KFXApplication::nameOrganisation() {
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("corvane.com"));
}

// Event delivery passes through the guard because Qt does not support exceptions unwinding through
// its event loop. One thrown by a handler or slot ends here, goes to handleCrash, and the event
// counts as not handled.
bool KFXApplication::notify(QObject* receiver, QEvent* event) {
    return Application::deliverGuarded([&] { return QCoreApplication::notify(receiver, event); },
                                       "kfx::KFXApplication::notify", __LINE__);
}

// Raises an exception on purpose, to try out the crash handling. Where no box can be shown the
// answer is OkButton, not a refusal, so the exception is thrown without a question.
void KFXApplication::callCrash(ApplicationServices& application) {
    const int answer = application.messageBox(
        QCoreApplication::translate("QObject", "Are you sure you want to throw an exception?"),
        CriticalMessage, YesButton | NoButtonAnswer, NoButton, OkButton);
    if (answer == NoButtonAnswer)
        return;
    diagnostic(
        "User request for an exception, the application should show a serious warning, but should not crash",
        "kfx::KFXApplication::callCrash", __LINE__, __FILE__);
    // Thrown from within an event handler, this is caught by notify and reaches handleCrash like
    // an unplanned error.
    throw Exception("User request for an exception");
}

// The application name and versionText must be set beforehand, since the run history and the
// splash text are built from them here. The options are read first because they may already settle
// the outcome.
Application::Application(const QStringList& arguments) : shown_(std::make_unique<ShownProject>()) {
    options_ = std::make_unique<CommandLineOptions>(this, arguments);
    startTime_.start();
    if (!applicationGuard)
        diagnostic("An application has already been created", "kfx::Application::Application", __LINE__,
                   __FILE__);
    applicationGuard = false;
    // Done even when the options end the run at once: the destructor calls releaseCurrent and
    // raises the guard in either case.
    makeCurrent();
    // exec() will just return the options' exit code, so the registrations are skipped and
    // history_ stays null, which the destructor checks before it finishes the history.
    if (options_->finished())
        return;
    initializeCore();
    // The registrations must come before checkClassRegistrations at the end of the constructor,
    // which looks up shape, part and point classes by name.
    registerShapeClasses();
    Part::registerPrototypes();
    registerModelClasses();
    Object::setKeyRegistrationSuspended(false);
    Exception::reserveMemory();
    setSceneViewsEnabled(true);
    splashVersionText() = "version: " + versionText() + " (x64)\n\n";
    stepTimer_.start();
    startRunHistory();
    // Called for its side effect: it creates the user data folder.
    userDataPath();
    checkClassRegistrations(requiredClasses());
}

Application::~Application() {
    // Raised before anything is taken down, so that work polling isStopRequested can notice the
    // end early.
    stopRequested = true;
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    // Writes outputText_ into the history, so it has to come before history_ is reset; history_ is
    // null when the options ended the run in the constructor.
    if (history_)
        finishRunHistory();
    history_.reset();
    if (logStream_)
        logStream_->flush();
    // The stream writes through logFile_, so it must go before the file.
    logStream_.reset();
    logFile_.reset();
    // A normal end: the recovery file and the undo folder of this run are not needed any more.
    if (recoveryFile_) {
        // form() may have made recoveryFile_ just to look for rescued work. If this run never made
        // an undo folder, the file on disk is left alone.
        if (undoFolder_)
            recoveryFile_->remove();
        recoveryFile_.reset();
    }
    // The current project is owned through a raw pointer. It and the two kept models are destroyed
    // while this application can still serve them, and before undoFolder_, where their histories
    // keep snapshot files.
    delete project_;
    project_ = nullptr;
    drawn_.reset();
    setAside_.reset();
    // Projects kept by others outlive the application: they no longer reach its services.
    for (Project* open : openProjects_)
        if (open->services() == this)
            open->setServices(nullptr);
    openProjects_.clear();
    // The projects' histories are gone or reach it no more: the folder goes with its files.
    undoFolder_.reset();
    // form() set the mark to false at the start. A process that ends without reaching this line
    // leaves it false, and the next start takes that as the sign to look for rescued work.
    if (form_)
        if (Settings* settings = this->settings())
            settings->setIsNormalClose(true);
    form_ = nullptr;
    releaseCurrent();
    // Raised last, so that a new Application can be made afterwards without the diagnostic.
    applicationGuard = true;
}

void Application::setApplicationName(const QString& name) {
    // An application already called "test" keeps that name, and with it its own run history and
    // file extension, whatever name is asked for later.
    if (QCoreApplication::applicationName() != QLatin1String("test"))
        QCoreApplication::setApplicationName(name);
}

void Application::startRunHistory() {
    // Numbers this run and opens its group: with a stored count of 41 the run becomes 42 and
    // writes "42/Run number" and "42/Start time". A missing count reads as 0, so the first run is
    // 1.
    history_ = std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                           QStringLiteral("Corvane"), QCoreApplication::applicationName());
    runNumber_ = history_->value(QStringLiteral("count of runs"), 0).toInt() + 1;
    history_->setValue(QStringLiteral("count of runs"), runNumber_);
    const QString group = QString::number(runNumber_);
    history_->setValue(group + QStringLiteral("/Run number"), runNumber_);
    history_->setValue(group + QStringLiteral("/Start time"), QTime::currentTime().toString());
    // Every run adds a group holding its whole log; only the latest runs are kept.
    for (const QString& name : history_->childGroups()) {
        bool number = false;
        const int run = name.toInt(&number);
        // In run 42 a limit of 10 would drop the groups up to 32 and keep 33 to 42. Groups whose
        // name is not a number are left alone. childGroups returns a list of its own, so removing
        // groups during the loop does not disturb it.
        if (number && run <= runNumber_ - runHistoryLimit)
            history_->remove(name);
    }
    // Written out at once, so that the run is counted even if the process ends abnormally.
    history_->sync();
}

// Called from the destructor, so a run ended by endProcess has a start time in its group but no
// finish time and no log.
void Application::finishRunHistory() {
    const QString group = QString::number(runNumber_);
    history_->setValue(group + QStringLiteral("/Finish time"), QTime::currentTime().toString());
    history_->setValue(group + QStringLiteral("/Log file"), outputText_);
    history_->sync();
}

void Application::setExpectedAnswer(double value) {
    expectedAnswer_ = value;
    // A flag of its own is needed because any number, 0 included, may be the expected answer. Once
    // set, exec() does a run and checks it, and form() offers no recovery.
    hasExpectedAnswer_ = true;
}

// handleCrash uses this to choose between the Crashed exit code and Success.
bool Application::commandLineOrTestRun() const {
    return silentMode() || hasExpectedAnswer_ || (options_ && (options_->execute() || options_->selftest()));
}

// Attaches the window, once: a later call returns false and changes nothing. It also counts the
// start, decides about recovery and marks the session as open.
bool Application::form(MainForm* form) {
    if (form_)
        return false;
    if (project_)
        diagnostic("project was built before the form", "kfx::Application::form", __LINE__, __FILE__);
    Settings* settings = this->settings();
    if (settings) {
        bool number = false;
        // The counter is stored as text: "7" becomes "8", and anything that is not a number counts
        // as 0 and becomes "1".
        const int starts = settings->counterString().toInt(&number);
        settings->setCounterString(QString::number((number ? starts : 0) + 1));
        // The epoch stands for a first run not yet recorded; a real time is written over it once
        // and then kept.
        if (settings->firstRunTime() == QDateTime::fromSecsSinceEpoch(0, Qt::UTC))
            settings->setFirstRunTime(QDateTime::currentDateTimeUtc());
    }
    instanceLock_ = std::make_unique<InstanceLock>(instanceLockPath());
    // With another instance running no recovery is offered: the auto-save file found might be the
    // work that instance has open. The lock is a member, so it lasts beyond this function.
    otherInstance_ = instanceLock_->otherInstanceRunning();
    bool recover = false;
    if (!silentMode() && !hasExpectedAnswer_ && !otherInstance_) {
        RecoveryFile& recovery = recoveryFile();
        // Three things must hold together before the user is asked: the last session was not
        // closed normally, rescued work exists, and a question can be shown.
        if (settings && !settings->isNormalClose() && recovery.recoveredWorkExists() && !silentMode() &&
            !isExecuteMode())
            recover = offerRecovery();
        if (recover)
            showStartUpDialogAtStart() = false;
    }
    form_ = form;
    form_->createDockWindows();
    form_->resetActions();
    form_->updateRecentFiles();
    // The rescued work is what the user asked for: a file named on the command line does not
    // replace it (it is opened instead only when the rescued work cannot be).
    if (recover)
        recoveredAtStart_ = form_->openRecoveryFile();
    // Cleared after the recovery decision has read it. Done earlier, the test above would find
    // false at each start and take a normal close for a crash.
    if (settings)
        settings->setIsNormalClose(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Dispatch and the command-line run.

int Application::exec() {
    // The options may already have given an exit code; nothing has been registered then, so no run
    // may start.
    if (const std::optional<int> code = options_->finished())
        return *code;
    try {
        if (hasExpectedAnswer_ || options_->execute()) {
            // The order matters: run() produces the answer, checkExpectedAnswer compares it, and
            // finishRunLog comes last because it ends the copying to the log file, and lines
            // written later would be missing from it.
            run();
            // A run stopped by its command line has no answer to check.
            if (hasExpectedAnswer_ && runExitCode_ != static_cast<int>(ExitCode::BadCommandLine))
                checkExpectedAnswer();
            return finishRunLog(runExitCode_);
        }
        // Tested ahead of selftest(), so the editor wins when both options hold.
        if (options_->editAndSelftest())
            return runTestInformationEditor();
        if (options_->selftest())
            return finishRunLog(runRegressionTests());
        if (!form_) {
            log(tr("The interface is not available in this build; run a project with -x."));
            return static_cast<int>(ExitCode::RunFailed);
        }
        return form_->runEventLoop();
    } catch (...) {
        // handleCrash normally ends the process; -1 is returned when the user chose to continue.
        handleCrash("kfx::Application::exec", __LINE__);
        return -1;
    }
}

// Builds the stem that the run's log, report and modified project share. A suffix takes precedence
// over the overrides: "model.dat" with suffix "_x" gives "model_x", whatever properties were
// changed.
QString Application::outputBaseName(const QString& fileName, const QString& suffix, bool propertyModified,
                                    const QStringList& propertyTexts) {
    // Only a "." in the file's own name starts its extension, never one in a folder name.
    const int slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    // In "/a.b/model" the last dot is at 2 and the last slash at 4, so the name has no extension
    // and stays whole. "/a.b/model.dat" is cut to "/a.b/model".
    const int dot = fileName.lastIndexOf('.');
    QString base = dot > slash ? fileName.left(dot) : fileName;
    if (!suffix.isEmpty())
        return base + suffix;
    // Overrides become part of the name, so runs with different values do not share their files:
    // "model.dat" with "load:5" gives "model.load_key5".
    if (propertyModified)
        base += '.' + propertyNameText(propertyTexts, false);
    return base;
}

// For the texts "load:5" and "a/b c" the result is "load_key5a_bc", or "load_key5 a_b c" with
// keepBlanks.
QString Application::propertyNameText(const QStringList& propertyTexts, bool keepBlanks) {
    QString texts = propertyTexts.join(' ');
    texts.replace(':', QLatin1String("_key"));
    // A value such as a comment may hold a folder separator: in a name it would be a folder.
    texts.replace('/', '_');
    texts.replace('\\', '_');
    if (!keepBlanks)
        texts.remove(' ');
    return texts;
}

// Lists the files the run would write, with the names shown in messages, as input for
// outputClashes. A new kind of output must be added here as well as in runFiles, or its name is
// not compared with the input.
std::vector<Application::RunOutput> Application::runOutputs() const {
    const CommandLineOptions& o = *options_;
    const QString base = outputBaseName(o.fileName(), o.suffix(), o.propertyModified(), o.propertyTexts());
    std::vector<RunOutput> outputs;
    if (o.log()) {
        outputs.push_back({tr("log"), base + QStringLiteral(".txt")});
        // The partial log is a real file during the run, so it can clash just as the finished one
        // can.
        outputs.push_back({tr("partial log"), partialLogName(base + QStringLiteral(".txt"))});
    }
    if (o.save() && o.propertyModified())
        outputs.push_back({tr("modified project"), base + '.' + QCoreApplication::applicationName()});
    if (o.report())
        outputs.push_back({tr("report"), base + QStringLiteral(".rtf")});
    if (!o.solutionFile().isEmpty())
        outputs.push_back({tr("solution file"), solutionFileName(o.solutionFile())});
    // An expected answer brings files of its own; a name left empty by checkFileNames is not
    // written and so not listed.
    if (hasExpectedAnswer_) {
        const CheckFiles check = checkFileNames(o.fileName(), o.propertyModified(), o.propertyTexts());
        outputs.push_back({tr("check file"), check.check});
        if (!check.project.isEmpty())
            outputs.push_back({tr("modified project of the check"), check.project});
        if (!check.log.isEmpty())
            outputs.push_back({tr("check log"), check.log});
    }
    if (o.selftest() && !o.xmlReportFile().isEmpty())
        outputs.push_back({tr("results file"), o.xmlReportFile()});
    return outputs;
}

QString Application::outputClashAdvice() {
    return tr("A run never writes over its input or over another of its outputs: nothing was opened, "
              "solved, saved or reported. Give other names (-suffix, -sol_file, -xml_report) or leave an "
              "output out (-no_log, -no_report, -no_save).");
}

namespace {
/// What tells one file from another as the file system finds it: the device and inode of a file
/// that exists (reached through any links), else the name it will be made under, in its folder's
/// canonical path (a symbolic link that points to no file yet makes the file it points to).
QString fileIdentity(const QString& path) {
    QString name = QFileInfo(path).absoluteFilePath();
    // The limit ends a ring of links, where a points to b and b back to a, which would otherwise
    // loop without end.
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        // stat follows links, so a link to an existing file is settled in the first pass; further
        // passes serve links whose target does not exist yet. The words "file" and "name" at the
        // start keep the two kinds of identity from matching by chance.
        if (::stat(QFile::encodeName(name).constData(), &status) == 0)
            return QStringLiteral("file %1:%2")
                .arg(static_cast<qulonglong>(status.st_dev))
                .arg(static_cast<qulonglong>(status.st_ino));
        const QFileInfo link(name);
        if (!link.isSymLink())
            break;
        name = link.symLinkTarget();
    }
    const QFileInfo file(name);
    // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path then
    // has to do.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QStringLiteral("name ") + (folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder) +
           '/' + file.fileName();
}
} // namespace

QStringList Application::outputClashes(const QString& input, const std::vector<RunOutput>& outputs) {
    QStringList clashes;
    // Without an input the identity is empty. An output's identity starts with "file " or "name ",
    // so none can match it.
    const QString inputIdentity = input.isEmpty() ? QString() : fileIdentity(input);
    std::vector<QString> identities;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const RunOutput& output = outputs[i];
        identities.push_back(fileIdentity(output.path));
        if (identities[i] == inputIdentity) {
            // The three-argument arg() fills all places in one pass, so a "%2" inside a path is
            // not taken for a place to fill. The paths are escaped because log() takes rich text.
            clashes << tr("The %1 %2 would be written over the input file %3.")
                           .arg(output.what, output.path.toHtmlEscaped(), input.toHtmlEscaped());
            continue;
        }
        // Compares with the outputs before this one and stops at the first match: if three outputs
        // share a file, the second and the third are each reported against the first, giving two
        // messages instead of three.
        for (std::size_t j = 0; j < i; ++j)
            if (identities[j] == identities[i] && identities[j] != inputIdentity) {
                clashes << tr("The %1 %2 and the %3 %4 are one file.")
                               .arg(outputs[j].what, outputs[j].path.toHtmlEscaped(), output.what,
                                    output.path.toHtmlEscaped());
                break;
            }
    }
    return clashes;
}

// "out" becomes "out.csv", while "out.CSV" stays, as the test ignores case. Both runOutputs and
// runFiles pass the name through here, so the name checked is the name written.
QString Application::solutionFileName(const QString& name) {
    // ".csv" goes on whatever lies there already: a line is never appended to a file of
    // another kind that happens to bear the bare name.
    if (name.contains(QLatin1String(".csv"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".csv");
}

QString Application::csvField(const QString& text) {
    // A field needs quotes when it holds a comma, a quote or a line break; quotes inside are
    // doubled. The text a "b", c becomes "a ""b"", c".
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QString quoted = text;
    quoted.replace('"', QLatin1String("\"\""));
    return '"' + quoted + '"';
}

QString Application::solutionLine(const QDateTime& time, double adequacyFactor, const QString& fileName,
                                  bool propertyModified, const QStringList& propertyTexts) {
    double value = adequacyFactor;
    if (value == 0.0)
        value = 0.0; // no "-0.00000"
    // Five decimals keep at least four digits of a factor of 0.001 or more; a smaller one (a
    // load of 1e7 on a model whose strengths are of order one) would be written as 0.00000, so
    // it keeps six significant digits in exponent notation.
    const double size = std::fabs(value);
    // 0.0123456 is written as 0.01235 and 0.00012345 as 1.23450e-04. QString::number ignores the
    // locale, so the decimal sign is a point and cannot be mistaken for the comma between fields.
    const QString number =
        size > 0.0 && size < 1e-3 ? QString::number(value, 'e', 5) : QString::number(value, 'f', 5);
    QString line = time.toString(QStringLiteral("hh:mm:ss dd/MM,")) + number + ',' + csvField(fileName) + ',';
    // Without overrides the last field stays empty behind its comma, so lines with and without
    // them have the same number of columns.
    if (propertyModified)
        line += csvField(propertyTexts.join(' '));
    return line + '\n';
}

// Returns why a file could not be written, or an empty text when nothing stands in the way. The
// caller puts the reason into its own sentence.
QString Application::outputProblem(const QString& path, bool appended) {
    const QFileInfo file(path);
    if (file.isDir())
        return tr("it is a folder");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return tr("its folder %1 does not exist").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (appended && file.exists()) {
        // Opening for append leaves the content as it is, so an existing solution file can be
        // tested directly.
        QFile existing(path);
        if (!existing.open(QIODevice::Append))
            return tr("it cannot be appended to (%1)").arg(existing.errorString());
        return QString();
    }
    // A file made and removed at once says whether this process may write there (permissions,
    // a read-only disk), as the save itself will find.
    QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral(".vireo-probe-XXXXXX")));
    // open() makes the file with random characters in place of the X's, so it does not collide
    // with a file already there; the probe's destructor deletes it.
    if (!probe.open())
        return tr("its folder %1 cannot be written to (%2)")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), probe.errorString());
    return QString();
}

// Puts the log in place and returns the exit code to use. If the log cannot be placed, Success
// turns into RunFailed, while a code that already tells of a failure is kept.
int Application::finishRunLog(int exitCode) {
    if (runLog_.isEmpty())
        return exitCode;
    // Taking the name out of runLog_ makes a second call do nothing, for instance when a crash is
    // handled after the log was already placed.
    const QString log = std::exchange(runLog_, QString());
    const QString partial = partialLogName(log);
    // Ended before the rename, so that nothing more is written under the partial name after the
    // file has moved.
    Console::setEchoFile(QString());
    // rename() replaces the old log in one step; QFile::rename would not replace it.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(log).constData()) == 0)
        return exitCode;
    // Read straight after the failed rename, before another call can change errno.
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    Console::write(tr("The log %1 could not be written: %2. What it holds is in %3.").arg(log, why, partial) +
                   '\n');
    return exitCode == static_cast<int>(ExitCode::Success) ? static_cast<int>(ExitCode::RunFailed) : exitCode;
}

bool Application::appendSolution(const QString& path, const QString& line) {
    // Must be asked before opening: append mode creates a missing file, and the header line would
    // then not be written.
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    QByteArray bytes;
    if (!existed)
        bytes += solutionHeader().toUtf8() + '\n';
    bytes += line.toUtf8();
    // A short write or a failed flush, such as on a full disk, counts as a failure.
    return file.write(bytes) == bytes.size() && file.flush();
}

// Records the failure but does not end the run: run() decides whether to return, so a failed save
// still lets the solve go on.
void Application::failRun(const QString& text) {
    log(text);
    runExitCode_ = static_cast<int>(ExitCode::RunFailed);
}

// Uses the same base name and extensions as runOutputs, so that the files written are those
// checked for clashes. Without a solution file the last name comes out as ".csv"; its users test
// the option first.
Application::RunFiles Application::runFiles() const {
    const CommandLineOptions& o = *options_;
    const QString base = outputBaseName(o.fileName(), o.suffix(), o.propertyModified(), o.propertyTexts());
    return {base + QStringLiteral(".txt"), base + '.' + QCoreApplication::applicationName(),
            base + QStringLiteral(".rtf"), solutionFileName(o.solutionFile())};
}

bool Application::refuseClashingOutputs() {
    // Outputs are named after the input and the options: a name that comes out as the input's
    // (or as another output's) would destroy it. Nothing is opened or written then.
    const QStringList clashes = outputClashes(options_->fileName(), runOutputs());
    if (clashes.isEmpty())
        return false;
    // No log file is used for this refusal, since the log may itself be one of the clashing files.
    Console::setEchoFile(QString());
    for (const QString& clash : clashes)
        log(clash);
    log(outputClashAdvice());
    runExitCode_ = static_cast<int>(ExitCode::BadCommandLine);
    return true;
}

// Runs after the project is opened, because the faults are read from it. Without a project it
// refuses nothing, and run() reports the failed opening instead.
bool Application::refuseFaultyOverrides() {
    if (const QStringList faults = project_ ? project_->propertyOverrideFaults() : QStringList();
        faults.isEmpty())
        return false;
    Console::setEchoFile(QString());
    log(tr("The run was stopped by its property overrides (above): nothing was solved, saved or "
           "reported."));
    runExitCode_ = static_cast<int>(ExitCode::BadCommandLine);
    return true;
}

// Returns its problems instead of logging them, so that run() can list them together with those of
// the other outputs.
QStringList Application::startRunLog(const QString& echo) {
    QStringList problems;
    if (!options_->log()) {
        Console::setEchoFile(QString());
        return problems;
    }
    if (const QString why = outputProblem(echo, false); !why.isEmpty()) {
        Console::setEchoFile(QString());
        return {tr("The log %1 cannot be written: %2.").arg(echo.toHtmlEscaped(), why.toHtmlEscaped())};
    }
    // The log is written beside its place and put there when the run ends (finishRunLog): a run
    // stopped part-way leaves the log of the run before it, whole.
    // Made at once, so that there is a log to put in place even when nothing is written.
    QFile partial(partialLogName(echo));
    if (partial.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        partial.close();
        Console::setEchoFile(partialLogName(echo));
        // Set just when the partial file could be made; an empty runLog_ tells finishRunLog that
        // there is nothing to put in place.
        runLog_ = echo;
    } else {
        problems << tr("The log %1 cannot be written: %2.")
                        .arg(echo.toHtmlEscaped(), partial.errorString().toHtmlEscaped());
        Console::setEchoFile(QString());
    }
    return problems;
}

// Gathers the problems of all the outputs asked for, so the user can mend them in one go. The
// solution file is tested for appending, since it keeps the lines of earlier runs.
QStringList Application::runOutputProblems(const RunFiles& files) const {
    const CommandLineOptions& o = *options_;
    QStringList problems;
    if (o.save() && o.propertyModified())
        if (const QString why = outputProblem(files.saved, false); !why.isEmpty())
            problems << tr("The modified project cannot be saved to %1: %2.")
                            .arg(files.saved.toHtmlEscaped(), why.toHtmlEscaped());
    if (o.report())
        if (const QString why = outputProblem(files.report, false); !why.isEmpty())
            problems << tr("The report %1 cannot be written: %2.")
                            .arg(files.report.toHtmlEscaped(), why.toHtmlEscaped());
    if (!o.solutionFile().isEmpty())
        if (const QString why = outputProblem(files.solution, true); !why.isEmpty())
            problems << tr("The solution file %1 cannot be written: %2.")
                            .arg(files.solution.toHtmlEscaped(), why.toHtmlEscaped());
    return problems;
}

// Called before the solve, so the modified project is on disk even when the solve fails or is
// interrupted.
void Application::saveModifiedProject(const QString& saved) {
    if (options_->save() && options_->propertyModified() && !saveProjectFile(saved, true))
        failRun(tr("The modified project could not be saved to %1.").arg(saved.toHtmlEscaped()));
}

// An empty optional means the solve was interrupted; a result without an answer means it ended but
// found none. run() treats the two differently: the first skips report and solution line, the
// second counts as a failed run.
std::optional<SolveResult> Application::solveUntilInterrupted(QString* resultText) {
    // The run's own feedback: its passes to the console, and Ctrl+C stops the solve.
    ConsoleFeedback console(*this);
    SolveResult result;
    bool interrupted = false;
    {
        // Lives just as long as the solve and is asked before it goes. A cancel noted by the
        // feedback counts as an interrupt too.
        const InterruptStop interrupt(console);
        result = solveProject(resultText, &console);
        interrupted = interrupt.interrupted() || console.isCanceled();
    }
    if (!interrupted)
        return result;
    // A stopped solve has no answer to report, and the user asked for nothing more.
    log(tr("The solve was stopped by an interrupt: there is no answer, and no report or "
           "solution line was written."));
    runExitCode_ = static_cast<int>(ExitCode::Interrupted);
    return std::nullopt;
}

void Application::writeRunReport(const QString& report) {
    if (options_->report() && !writeReport(report))
        failRun(tr("The report %1 could not be written.").arg(report.toHtmlEscaped()));
}

void Application::appendRunSolution(const QString& solution, const SolveResult& result) {
    const CommandLineOptions& o = *options_;
    // A solve without a result writes no answer: an earlier one must not pass for it.
    if (o.solutionFile().isEmpty() || !result.hasAnswer())
        return;
    const QString line = solutionLine(QDateTime::currentDateTime(), result.adequacyFactor, o.fileName(),
                                      o.propertyModified(), o.propertyTexts());
    if (!appendSolution(solution, line))
        failRun(tr("The solution file %1 could not be written.").arg(solution.toHtmlEscaped()));
}

// Returns the answer and leaves the exit code in runExitCode_. The steps go from harmless to
// lasting: compare names, open, check overrides, test the outputs, and then save, solve, report
// and append. A refusal before the solve returns answer_ as it stood.
double Application::run(QString* resultText) {
    runExitCode_ = static_cast<int>(ExitCode::Success);
    // The count runs for the whole process, so the difference is what belongs to this run: 3 at
    // the start and 5 at the end make 2 faults.
    const int faultsAtStart = diagnosticCount();
    const RunFiles files = runFiles();
    // The console's text is held until the overrides are known to be good: a run that does
    // nothing writes no file, not even its log.
    Console::holdEcho();
    if (refuseClashingOutputs())
        return answer_;
    // A project that is already current is used as it is; the command line's file is opened when
    // there is none.
    if (!project_ && !options_->fileName().isEmpty())
        openCommandLineFile();
    if (refuseFaultyOverrides())
        return answer_;
    // Every file the run is to write is checked before the solve: one that cannot be written is
    // refused now, with its reason, not after a long solve.
    QStringList problems = startRunLog(files.echo);
    // The log has been started by now, so the reason for a failed opening is kept in it.
    if (!project_) {
        for (const QString& problem : problems)
            log(problem);
        failRun(tr("The file %1 could not be opened.").arg(options_->fileName().toHtmlEscaped()));
        return answer_;
    }
    problems << runOutputProblems(files);
    if (!problems.isEmpty()) {
        for (const QString& problem : problems)
            log(problem);
        failRun(tr("Nothing was solved, saved or reported."));
        return answer_;
    }
    saveModifiedProject(files.saved);
    const std::optional<SolveResult> result = solveUntilInterrupted(resultText);
    if (!result) {
        answer_ = 0.0;
        return answer_;
    }
    // No answer is reported as 0.0. The report is still attempted below, while appendRunSolution
    // leaves its line out.
    answer_ = result->hasAnswer() ? result->adequacyFactor : 0.0;
    if (!result->hasAnswer())
        failRun(tr("The project could not be solved."));
    writeRunReport(files.report);
    appendRunSolution(files.solution, *result);
    // Comes last so that faults met while saving and reporting are counted as well as those of the
    // solve.
    noteInternalFaults(diagnosticCount() - faultsAtStart);
    return answer_;
}

void Application::noteInternalFaults(int faults) {
    // A fault the program went on past (a block of the mechanism that does not balance, a contact
    // without its two blocks) leaves the answer and the files in doubt: the exit code says so, so
    // that a script does not take them for whole.
    if (faults <= 0 || runExitCode_ != static_cast<int>(ExitCode::Success))
        return;
    log(tr("The program reported %1 internal fault(s) during the run (its \"kfx::Error\" lines on "
           "standard output): the answer and the files written may be incomplete.")
            .arg(faults));
    runExitCode_ = static_cast<int>(ExitCode::Incomplete);
}

Project* Application::createProject() { return new Project(); }

bool Application::openProjectFile(const QString& fileName) {
    // Without a window the opened file is the current one (the solver's logs are named after it);
    // a file that cannot be opened leaves the name of the one open before.
    if (!Project::openAsCurrent(*this, fileName))
        return false;
    setCurrentFileName(fileName);
    return true;
}

bool Application::saveProjectFile(const QString& fileName, bool compressed) {
    return project_ && project_->save(fileName, compressed);
}

// Passes the current project to the overload below, which in this class logs that solving is not
// available and gives a default result.
SolveResult Application::solveProject(QString* resultText, Feedback* feedback) {
    if (!project_) {
        log(tr("Solving is not available in this build."));
        return {};
    }
    return solveProject(*project_, feedback, resultText);
}

SolveResult Application::solveProject(Project&, Feedback*, QString*) {
    log(tr("Solving is not available in this build."));
    return {};
}

bool Application::writeReport(const QString& fileName) {
    // Returning false makes writeRunReport mark the run as failed, so a requested report is not
    // lost unnoticed.
    log(tr("Reports are not available in this build (%1).").arg(fileName.toHtmlEscaped()));
    return false;
}

bool Application::openCommandLineFile() {
    const QString fileName = options_->fileName();
    // False means that nothing was opened, also when rescued work keeps its place in the window.
    if (fileName.isEmpty() || (form_ && recoveredAtStart_))
        return false;
    return form_ ? form_->openProject(fileName) : openProjectFile(fileName);
}

// ---------------------------------------------------------------------------------------------
// Log, messages and the output table.

std::unique_lock<std::recursive_mutex> Application::lockOutput() {
    // Recursive because calls nest: log() holds the lock while writeConsole takes it again, which
    // would block forever with a plain mutex. Being static, it is shared by all callers.
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

void Application::log(const QString& text) {
    if (text.isEmpty())
        return;
    // Held over all three destinations, so that lines from two threads come in the same order in
    // each.
    const auto lock = lockOutput();
    writeLogFile(text);
    messenger().log("<html><body><br>" + text + "</br></body></html>");
    if (isExecuteMode())
        writeConsole(removeHtml(text) + '\n');
}

void Application::logBracketed(const QString& text) { log("[[ " + text + " ]]\n"); }

QString Application::logFilePath() const {
    QString home;
    if (Settings* settings = this->settings())
        home = settings->homePath();
    // A home folder that is unset or just blanks would put the log in the working directory; the
    // user data folder is used instead.
    if (home.trimmed().isEmpty())
        home = userDataPath();
    return QDir(home).filePath(QStringLiteral("logfile.txt"));
}

void Application::writeLogFile(const QString& text) {
    if (loggingEnabled() && !logFileTried_) {
        // Raised before the attempt, so a file that cannot be opened is tried once and not again
        // for each line. The path is fixed at that moment: a home folder changed later has no
        // effect on it.
        logFileTried_ = true;
        logFile_ = std::make_unique<QFile>(logFilePath());
        logFileOpen_ = logFile_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        if (logFileOpen_) {
            logStream_ = std::make_unique<QTextStream>(logFile_.get());
            // Without this the stream would use the locale's encoding and could lose letters
            // outside it.
            logStream_->setCodec("UTF-8");
        }
    }
    // The output text keeps the pane's rich text; what is written to a file or a stream is plain.
    if (loggingEnabled() && logFileOpen_) {
        *logStream_ << removeHtml(text) << '\n';
        // Flushed after each line, because a crash ends the process without running the
        // destructors.
        logStream_->flush();
    }
    // Kept for the whole run, even with the log file off: exportOutput writes it out and
    // finishRunHistory stores it.
    outputText_ += text + '\n';
    // In execute mode the console receives the line already.
    if (!isExecuteMode())
        if (Settings* settings = this->settings(); settings && settings->outputToConsoleInGUImode()) {
            const QByteArray bytes = removeHtml(text).toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
            std::fflush(stdout);
        }
}

// Shows a box or, where none can be shown, logs the text and returns resultWithoutBox. Callers
// should pick that value as the answer for a run nobody watches: offerRecovery passes a refusal,
// handleCrash passes OkButton.
int Application::messageBox(const QString& text, int kind, int buttons, int defaultButton,
                            int resultWithoutBox) {
    if (silentMode()) {
        log(text);
        return resultWithoutBox;
    }
    if (isExecuteMode()) {
        logBracketed(text);
        return resultWithoutBox;
    }
    if (!installedMessenger) {
        log(displayName() + " " + text);
        return resultWithoutBox;
    }
    return installedMessenger->messageBox(displayName() + " ", text, kind, buttons, defaultButton);
}

// Returns the position of the chosen button, and 0 when there is no box, so the first button
// should be the one fit for an unattended run.
int Application::messageBoxWithButtons(const QString& text, int kind, const QString& first,
                                       const QString& second, const QString& third, int defaultButton,
                                       int escapeButton) {
    if (silentMode()) {
        log(text);
        return 0;
    }
    if (isExecuteMode()) {
        logBracketed(text);
        return 0;
    }
    if (!installedMessenger) {
        log(displayName() + " " + text);
        return 0;
    }
    QStringList buttons{first};
    // Empty texts give no button, which shifts the positions: with an empty second text the third
    // button answers 1, not 2.
    if (!second.isEmpty())
        buttons << second;
    if (!third.isEmpty())
        buttons << third;
    return installedMessenger->messageBoxWithButtons(displayName() + " ", text, kind, buttons, defaultButton,
                                                     escapeButton);
}

void Application::informationWithDetails(const QString& text, const QString& plainDetails) {
    // Where no box can be shown the text and details go through messageBox as one piece, which
    // then logs them in the form that suits the mode.
    if (silentMode() || isExecuteMode() || !installedMessenger) {
        messageBox(withDetails(text, plainDetails), InformationMessage);
        return;
    }
    installedMessenger->informationWithDetails(displayName() + " ", text, plainDetails);
}

// The first button (0) is the default and Escape gives the second (1), so the second text should
// be the one that backs out.
int Application::twoButtonBox(const QString& text, const QString& first, const QString& second) {
    return messageBoxWithButtons(text, QuestionMessage, first, second, QString(), 0, 1);
}

void Application::showWarning(const QString& text) {
    // The text itself is the key for the translation; one without an entry is shown unchanged.
    messageBox(tr(text.toUtf8().constData()), WarningMessage, OkButton, NoButton, OkButton);
}

void Application::startTimer(const QString& text) {
    // One timer serves all steps: a startTimer inside another step restarts it, and stopTimer then
    // measures from the later start.
    stepTimer_.restart();
    log(text + "...");
}

void Application::stopTimer() { log("-finished in " + QString::number(stepTimer_.elapsed()) + " ms"); }

// Starts a table in the messenger's pane, if it has one, and on the console in execute mode. The
// titles end their console line at once, unlike the rows of addOutputTableRow.
void Application::startOutputTable(const QStringList& titles) {
    const auto lock = lockOutput();
    Messenger& pane = messenger();
    if (pane.hasOutputPane()) {
        pane.startTable(static_cast<int>(titles.size()));
        pane.addTableRow(titles);
    }
    if (isExecuteMode())
        writeConsole(consoleRow(titles, ConsoleRowKind::Titles) + '\n');
}

void Application::addOutputTableRow(const QStringList& cells) {
    const auto lock = lockOutput();
    Messenger& pane = messenger();
    if (pane.hasOutputPane())
        pane.addTableRow(cells);
    if (isExecuteMode()) {
        writeConsole(consoleRow(cells, ConsoleRowKind::Values));
        // The line is left without its end, so that setOutputTableCells can still write to it; the
        // next writeConsole ends it.
        consoleRowOpen_ = true;
    }
}

void Application::setOutputTableCells(const QStringList& cells, int firstColumn) {
    const auto lock = lockOutput();
    Messenger& pane = messenger();
    if (pane.hasOutputPane())
        pane.setTableCells(cells, firstColumn);
    // Goes past writeConsole on purpose: that would end the open row before writing the cells.
    if (isExecuteMode())
        Console::write(consoleRow(cells, ConsoleRowKind::Values));
}

void Application::writeConsole(const QString& text) {
    const auto lock = lockOutput();
    // Ends a table row left open, once: the exchange lowers the flag in the same step, so ordinary
    // text starts on a line of its own.
    if (std::exchange(consoleRowOpen_, false))
        Console::write(QStringLiteral("\n"));
    Console::write(text);
}

bool Application::exportOutput(const QString& fileName) {
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed export
    // leaves an earlier file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // UTF-8, as the log file: material names and units (φ, γ) outside Latin-1 keep their letters.
    QByteArray bytes;
    {
        // Held just for the copy, so that a slow disk does not stop other threads from logging.
        const auto lock = lockOutput();
        bytes = outputText_.toUtf8();
    }
    // After a short write commit is not reached, and the destructor throws the temporary file
    // away.
    return file.write(bytes) == bytes.size() && file.commit();
}

// ---------------------------------------------------------------------------------------------
// Crash handling.

void Application::reportException(const std::exception& exception) {
    messageBox(tr(exception.what()), CriticalMessage, OkButton, NoButton, OkButton);
}

QString Application::crashText(const char* function, int line) {
    QString text =
        tr("An error has been encountered that is likely to cause the application to become unstable. "
           "%1 will now close down. To attempt to recover your project please close down any other "
           "running instances of %1 and restart the software.");
    text.replace(QLatin1String("%1"), displayName());
    // The place of the error is for developers: it is added when the environment variable is set,
    // whatever its value.
    if (std::getenv("CV_CRASH"))
        text += tr("\n\nAt function %1 line %2").arg(QString::fromUtf8(function)).arg(line);
    return text;
}

// Tells the user and then ends the process, unless Cancel was chosen. Without a box the answer is
// OkButton, so an unattended run ends without waiting.
void Application::handleCrash(const char* function, int line) {
    messenger().restoreOverrideCursor();
    // Cancel is offered for the crashes met with the count at 0, 1 and 2. After three continued
    // crashes OK is the one button left, so a fault that keeps coming back cannot trap the user.
    const int buttons = crashes < 3 ? (OkButton | CancelButton) : OkButton;
    const int answer = messageBox(crashText(function, line), CriticalMessage, buttons, OkButton, OkButton);
    if (answer != CancelButton) {
        // The log of a run that ends here holds the crash: it is put in its place.
        finishRunLog(0);
        // endProcess leaves through _Exit, which does not flush the C streams, so the last lines
        // could be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        endProcess(static_cast<int>(commandLineOrTestRun() ? ExitCode::Crashed : ExitCode::Success));
        return;
    }
    ++crashes;
}

int Application::crashCount() { return crashes; }
void Application::resetCrashCount() { crashes = 0; }

// _Exit runs no destructors or exit handlers, which might fail after a crash. So ~Application
// neither removes the recovery file nor marks a normal close, and the next start with a window can
// offer the rescued work.
void Application::endProcess(int code) { std::_Exit(code); }

// Runs the step and returns its result, or false if it threw. The instance is tested because
// events can be delivered before an Application is made or after it has gone.
bool Application::deliverGuarded(const std::function<bool()>& step, const char* function, int line) {
    try {
        return step();
    } catch (...) {
        if (Application* application = instance())
            application->handleCrash(function, line);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Folders, links and small helpers.

QString Application::appDataFolder() { return perUserDataFolder(); }

QString Application::instanceLockPath() const { return InstanceLock::defaultPath(); }

Settings* Application::settings() const { return Settings::instance(); }

QString Application::userDataPath() const {
    const QString name = layerName().toUpper();
    QDir folder(appDataFolder());
    // Created on each call if missing, so callers can make files in it straight away; mkpath also
    // succeeds when the folder is already there.
    folder.mkpath(QStringLiteral("Corvane/") + name);
    return folder.filePath(QStringLiteral("Corvane/") + name);
}

// A link without the file scheme, such as plain "model.dat", gives its path part as the file name.
QString Application::linkPath(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.path(); }

bool Application::fileLinkActivated(const QUrl& url) {
    const QString path = linkPath(url);
    return form_ ? form_->openProject(path) : openProjectFile(path);
}

// "beam" gives "beam_modified1" and "beam_modified1" gives "beam_modified2". Text after the marker
// that is not a number counts as 0 and is replaced, so "beam_modified" also gives
// "beam_modified1".
QString Application::modifiedName(const QString& name) {
    const QString marker = QStringLiteral("_modified");
    const int at = name.lastIndexOf(marker);
    if (at < 0)
        return name + marker + '1';
    bool number = false;
    const int count = name.mid(at + marker.size()).toInt(&number, 10);
    return name.left(at) + marker + QString::number((number ? count : 0) + 1);
}

int Application::processorCount() { return std::max(1, QThread::idealThreadCount()); }

int Application::removePartialUpdates() const {
    QDir updates(QDir(userDataPath()).filePath(QStringLiteral("updates")));
    if (!updates.exists())
        return 0;
    int removed = 0;
    // Looks at the files directly in the folder, not in its subfolders. One that cannot be removed
    // is left out of the count.
    for (const QFileInfo& file : updates.entryInfoList(QDir::Files | QDir::Hidden))
        if (file.fileName().endsWith(QLatin1String(".part"), Qt::CaseInsensitive) &&
            QFile::remove(file.filePath()))
            ++removed;
    return removed;
}

QUrl Application::updateUrl() {
    // Any non-empty value selects the test page; the value itself is not used in the address.
    const bool test = !qEnvironmentVariableIsEmpty("CV_UPDATE_SERVER_FILE");
    QUrl url;
    // The versions page names what is downloaded next, so it is only ever fetched over TLS.
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("updates.corvane.com"));
    url.setPath("/" + QCoreApplication::applicationName() + "/win64/" +
                (test ? QStringLiteral("test.html") : QStringLiteral("latestVersions.html")));
    return url;
}

// One translator is installed at the first call and loaded anew for later languages. A load
// discards what it held, so after a failed one the untranslated texts show.
bool Application::loadTranslation(const QString& fileName, const QString& folder) {
    if (!translator_) {
        translator_ = std::make_unique<QTranslator>();
        QCoreApplication::installTranslator(translator_.get());
    }
    const bool loaded = translator_->load(fileName, folder, QString(), QString());
    // Made again whether or not the load succeeded, because the translations behind them have
    // changed either way.
    String::initStandardTexts();
    return loaded;
}

void Application::unloadTranslation() {
    if (!translator_)
        return;
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    String::initStandardTexts();
}

bool Application::offerRecovery() {
    if (silentMode() || isExecuteMode())
        return false;
    return messageBox(tr("An auto-save file has been found. Do you want to recover your previous work?"),
                      QuestionMessage, YesButton | NoButtonAnswer, YesButton, NoButtonAnswer) == YesButton;
}

// Makes the project current and hands the previous one back undeleted: the caller now owns it.
// Null is accepted and leaves no current project. The services are set before shown_ follows, so
// the project is connected by the time it is shown.
Project* Application::exchangeProject(Project* project) {
    Project* old = project_;
    project_ = project;
    if (project)
        takeIn(*project);
    shown_->follow(project);
    showCurrentLoadCaseOf(project);
    return old;
}

// Puts a solved copy in the place of the model drawn, which drawn_ keeps for returnToDrawn.
// Without a copy or a current project nothing changes, and the copy given is destroyed.
void Application::showSolvedCopy(std::unique_ptr<Project> copy) {
    if (!copy || !project_)
        return;
    setAside_.reset();
    // The history moves while project_ is still the model drawn, so that the project made current
    // already carries it.
    copy->exchangeHistory(*project_);
    copy->setDrawsViews(true);
    drawn_.reset(exchangeProject(copy.release()));
}

void Application::keepSelectionForReturn(const Project& copy) {
    if (!drawn_ || project_ != &copy)
        return;
    keptSelection_.clear();
    // drawnObjectOf gives null for an object without a counterpart and the object itself when it
    // does not belong to the copy; both are left out. An object found twice is kept once.
    for (Object* object : copy.selection().objects())
        if (Object* drawn = drawnObjectOf(object); drawn && drawn != object &&
                                                   std::find(keptSelection_.begin(), keptSelection_.end(),
                                                             drawn) == keptSelection_.end())
            keptSelection_.push_back(drawn);
    // Separate from the list, because an empty selection is a valid one to keep: without the flag
    // returnToDrawn would gather it again.
    selectionKept_ = true;
}

// Swaps the solved copy for the model drawn and returns false when no copy is current. The copy is
// not destroyed but moves to setAside_, so drawnObjectOf can still translate pointers into it.
bool Application::returnToDrawn() {
    if (!drawn_)
        return false;
    // What was selected in the solved copy stays selected in the model as drawn: an edit begun on
    // it (a cell opened, a value typed) goes on there once the unlock is answered. The solve's own
    // results have no counterpart and drop out.
    if (!selectionKept_ && project_)
        keepSelectionForReturn(*project_);
    // Gathered before the swap, since finding the counterparts needs the copy in project_ and the
    // model in drawn_. The members are then reset for the next solve.
    const std::vector<Object*> selected = std::move(keptSelection_);
    keptSelection_.clear();
    selectionKept_ = false;
    // The history goes back first: the window follows the history of the project made current.
    if (project_)
        project_->exchangeHistory(*drawn_);
    Project* copy = exchangeProject(drawn_.release());
    // The copy's views are out of the scene from now on; nothing draws them again.
    copy->setDrawsViews(false);
    copy->selection().clear();
    setAside_.reset(copy);
    if (project_) {
        project_->selection().clear();
        for (Object* object : selected)
            project_->selection().select(object);
    }
    return true;
}

// Finds the object in the model drawn that matches one in the solved copy. Objects from elsewhere
// come back unchanged, the copy itself maps to the model, and null means that there is no
// counterpart.
Object* Application::drawnObjectOf(Object* object) const {
    if (!object || !project_)
        return object;
    // Before the return the copy is project_ and the model drawn_; afterwards the copy is
    // setAside_ and the model project_. Both states give the same pair here.
    const Project* copy = drawn_ ? project_ : setAside_.get();
    Project* drawn = drawn_ ? drawn_.get() : project_;
    if (!copy || object->owningProject() != static_cast<const ProjectContext*>(copy))
        return object;
    if (object == copy)
        return drawn;
    Object* same = drawn->objectOfKey(object->key());
    // The class is compared too, so that a key which belongs to another kind of object in the
    // model does not count as a match.
    return same && same->className() == object->className() ? same : nullptr;
}

void Application::showCurrentLoadCaseOf(const Project* project) {
    setCurrentLoadCaseIndex(project ? project->currentLoadCaseIndex() : 0);
}

const PropertyOverrides* Application::propertyOverridesFor(const QString& fileName) const {
    // Null means that no overrides apply to this file. Without a file on the command line there is
    // nothing they could belong to.
    if (!options_ || !options_->propertyOverrides().hasPropertyOverrides() || options_->fileName().isEmpty())
        return nullptr;
    // The command line's file however it is reached: through a link or another spelling of it.
    return fileIdentity(fileName) == fileIdentity(options_->fileName()) ? &options_->propertyOverrides()
                                                                        : nullptr;
}

bool Application::isShown(const ProjectContext& project) const {
    return project_ && static_cast<const ProjectContext*>(project_) == &project;
}

ViewerCamera* Application::cameraShowing(const ProjectContext& project) const {
    // A project that is not current gets no camera, so it cannot move the view of the one shown.
    return isShown(project) ? camera_ : nullptr;
}

MainForm* Application::currentForm() const { return form_; }

void Application::updateExplorers() {
    if (form_)
        form_->updateMainExplorers();
}

void Application::setProject(Project* project) {
    // Necessary because the old project is deleted below: setting the current one again would
    // destroy it.
    if (project == project_)
        return;
    // A project in place of a solved copy replaces the model drawn as well.
    std::unique_ptr<Project> drawn = std::move(drawn_);
    std::unique_ptr<Project> setAside = std::move(setAside_);
    // When the model drawn is itself the new project, ownership passes to project_; otherwise the
    // local pointer destroys it at the end of the function.
    if (drawn.get() == project)
        (void)drawn.release();
    Project* old = project_;
    project_ = project;
    if (project)
        takeIn(*project);
    shown_->follow(project);
    showCurrentLoadCaseOf(project);
    // The project replaced ends with its own history (an undo snapshot reopened took it over).
    delete old;
}

bool Application::sceneViewsEnabled() { return ViewFactory::viewsEnabled(); }
void Application::setSceneViewsEnabled(bool enabled) { ViewFactory::setViewsEnabled(enabled); }

QStringList Application::requiredClasses() {
    return {"kfx::Column",       "kfx::MultiArc",      "kfx::SingleArc", "kfx::Point",
            "kfx::StraightLine", "kfx::Quadrilateral", "kfx::Part"};
}

QStringList Application::checkClassRegistrations(const QStringList& required) {
    QStringList missing;
    for (const QString& name : required)
        if (!isClassRegistered(name))
            missing << name;
    if (!missing.isEmpty()) {
        // Missing classes are reported and returned, but start-up goes on; the names go to
        // standard output so that they can be read without a window.
        diagnostic("Some classes were not registered", "kfx::Application::Application", __LINE__, __FILE__);
        std::fprintf(stdout, "  missing: %s\n", missing.join(", ").toUtf8().constData());
        std::fflush(stdout);
    }
    return missing;
}

// Null when no services are current or when they are not an Application, so callers have to test
// the result.
Application* Application::instance() { return dynamic_cast<Application*>(current()); }
bool Application::exists() { return instance() != nullptr; }

// Forgets the current project without deleting it, unlike setProject(nullptr), which destroys it.
void Application::releaseProject() {
    project_ = nullptr;
    shown_->follow(nullptr);
}

UndoFolder& Application::undoFolder() {
    // Made at the first request. The destructor takes its existence as the sign that this run's
    // recovery file may be removed, so it should not be asked for without need.
    if (!undoFolder_)
        undoFolder_ = std::make_unique<UndoFolder>(userDataPath(), this);
    return *undoFolder_;
}

RecoveryFile& Application::recoveryFile() {
    if (!recoveryFile_)
        recoveryFile_ = std::make_unique<RecoveryFile>(*this);
    return *recoveryFile_;
}

// Connects the project to this application's services and lists it once, however often it is made
// current. The list does not own: it lets the destructor detach projects that live on.
void Application::takeIn(Project& project) {
    project.setServices(this);
    if (std::find(openProjects_.begin(), openProjects_.end(), &project) == openProjects_.end())
        openProjects_.push_back(&project);
}

// Undoes takeIn without deleting the project. Services are cleared just when they are still this
// application's, so a project that has moved to others keeps them.
void Application::letGo(Project& project) {
    openProjects_.erase(std::remove(openProjects_.begin(), openProjects_.end(), &project),
                        openProjects_.end());
    if (project.services() == this)
        project.setServices(nullptr);
    if (project_ == &project)
        releaseProject();
}

QString Application::displayName() { return displayNameText(); }
void Application::setDisplayName(const QString& name) { displayNameText() = name; }

// The window's file when it shows one (it follows Save As); otherwise the file last opened.
QString Application::currentFileName() const {
    if (form_) {
        const QString shown = form_->shownFileName();
        if (!shown.isEmpty())
            return shown;
    }
    return currentFile_;
}
void Application::setCurrentFileName(const QString& path) { currentFile_ = path; }

bool Application::isStopRequested() { return stopRequested.load(); }
void Application::setStopRequested(bool stop) { stopRequested.store(stop); }

bool Application::silentMode() { return ApplicationServices::silentMode(); }
void Application::setSilentMode(bool s) { ApplicationServices::setSilentMode(s); }

void Application::setMessenger(Messenger* m) { installedMessenger = m; }
Messenger& Application::messenger() { return installedMessenger ? *installedMessenger : defaultMessenger(); }
Messenger& Application::dialogs() { return messenger(); }
QSize Application::availableScreenSize() const { return messenger().availableScreenSize(); }
QString Application::currentStyleName() const { return messenger().currentStyleName(); }

} // namespace kfx
