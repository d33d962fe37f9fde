#pragma once

#include "kfx/object/PropertyOverrides.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kfx {

class Application;

/// The handler of one command-line option: it receives the caller's context and the option's
/// value (the text after the first ":", case kept; empty without one).
using CommandLineHandler = void (*)(void* context, const QString& value);

/// Tests one argument (its leading dash removed; "name" or "name:value") against an option. The
/// name matches the long or the short name in any case. On a match the handler runs with the
/// context and the value and *handled (when given) becomes true; then, when *quit is true, the
/// program ends at once with exit status 0. Without a match *handled is false and nothing runs.
void matchCommandLineOption(const QString& argument, const QString& longName, const QString& shortName,
                            CommandLineHandler handler, void* context, const bool* quit, bool* handled);

/// Process exit codes of the command line and the test modes.
enum class ExitCode : int {
    Success = 0,
    /// A step of the run failed: the project could not be opened, saved, solved or reported on,
    /// or a file could not be written.
    RunFailed = 1,
    /// The command line itself was wrong: a malformed property override, an input file that does
    /// not exist, execute mode without an input file.
    BadCommandLine = 2,
    /// The crash handler ended a command-line or test run.
    Crashed = 3,
    /// The run gave its answer and wrote its files, but the program reported an internal fault on
    /// the way (a "kfx::Error" line): what it wrote may be incomplete (a block of the mechanism
    /// that does not balance reads "unavailable" in the report).
    Incomplete = 4,
    /// The run was stopped by an interrupt (Ctrl+C) during its solve: no answer, report or
    /// solution line. The shells' number for a process ended by SIGINT.
    Interrupted = 130,
};

/// The parsed command line of one run. Options are tried from the last argument to the first, so
/// of two contradicting flags the one further left wins and an option that works on the file sees
/// it only when the file stands to its right. Options that do their work at once (version, help,
/// comp, uncomp, diagnostic, preptest) and command-line errors finish the parse: finished() then
/// holds the exit code and the program ends without doing anything else.
class CommandLineOptions {
public:
    /// Parses at once; the first argument is the program. Console texts go to kfx::Console.
    CommandLineOptions(Application* application, const QStringList& arguments);

    /// The exit code when the parse asked the program to end, otherwise empty.
    std::optional<int> finished() const { return finished_; }

    Application* application() const { return application_; }
    QString fileName() const { return fileName_; }
    QString programPath() const { return programPath_; }
    /// The arguments a re-run child receives: all of this run's arguments except the input (a bare
    /// file or folder name, "-open"/"-o" with its value and "-o:..."), in their order.
    QStringList forwardedArguments() const { return forwardedArguments_; }
    QString xmlReportFile() const { return xmlReportFile_; }
    bool recursive() const { return recursive_; }
    /// 0 all, 1 nightly, 2 release, 3 always.
    int frequency() const { return frequency_; }
    bool propertyModified() const { return propertyModified_; }
    bool execute() const { return execute_; }
    /// One empty text, then the text of each property override in the order processed.
    QStringList propertyTexts() const { return propertyTexts_; }
    /// The property overrides given (-p), for the read of the file given.
    const PropertyOverrides& propertyOverrides() const { return propertyOverrides_; }
    bool edit() const { return edit_; }
    bool selftest() const { return selftest_; }
    bool editAndSelftest() const { return edit_ && selftest_; }
    bool report() const { return report_; }
    bool log() const { return log_; }
    bool save() const { return save_; }
    QString solutionFile() const { return solutionFile_; }
    QString suffix() const { return suffix_; }

    /// The arguments of a re-run child for a path: the forwarded arguments and "-o:" + path.
    QStringList childArguments(const QString& path) const;
    /// Starts the program again (the application's own executable, never through a shell) with
    /// childArguments and waits for it; answers its exit code, or -1 when it could not run or
    /// crashed.
    int reRun(const QString& path) const;

    /// Whether the arguments ask for work that needs no window: an option that ends the program
    /// at once (version, help, comp, uncomp, diagnostic, preptest), execute mode or the test
    /// modes, unless the test-information editor (a dialog) is asked for. Parses nothing and has
    /// no effect.
    static bool runsWithoutWindow(const QStringList& arguments);

    /// The help text for an application name.
    static QString helpText(const QString& applicationName);
    /// The version line: the name, " version ", the version text, a blank and the build date.
    static QString versionLine(const QString& applicationName, const QString& version);
    /// The output name of compressing (or uncompressing) a file: "Compressed" (or "UnCompressed")
    /// inserted before the last "." of the file name, or appended when the file name has none.
    static QString compressedName(const QString& fileName, bool compress);

private:
    void forwardPass(const QStringList& arguments);
    /// Every option is known, has a value when it needs one and none when it takes none; the
    /// first that is not is refused on the console.
    bool checkOptions(const QStringList& arguments) const;
    /// Takes a file or folder as the input; a second, different one is refused.
    void setInput(const QString& name);
    void bareArgument(const QString& argument);
    void option(const QString& text);
    bool propertyOverride(const QString& value);
    bool compress(bool compress);
    void finish(ExitCode code) { finished_ = static_cast<int>(code); }

    Application* application_ = nullptr;
    QString fileName_;
    QString programPath_;
    QStringList forwardedArguments_;
    QString xmlReportFile_;
    bool recursive_ = false;
    int frequency_ = 0;
    bool propertyModified_ = false;
    bool execute_ = false;
    QStringList propertyTexts_{QString()};
    PropertyOverrides propertyOverrides_;
    bool edit_ = false;
    bool selftest_ = false;
    bool report_ = true;
    bool log_ = true;
    bool save_ = true;
    QString solutionFile_;
    QString suffix_;
    bool missingInput_ = false;
    bool inputConflict_ = false;
    std::optional<int> finished_;
};

} // namespace kfx
