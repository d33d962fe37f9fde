/*
 * Parses the command line into the settings of one run, prints help, version, module and error
 * text, compresses or uncompresses a file, and starts child runs of the same program. The
 * constructor first collects the arguments to hand to children, then validates the whole line
 * without acting on it, and finally applies the arguments from right to left, so that an input
 * file at the end is known before the options in front of it. One static table of options drives
 * the validation, the application and the decision whether a window is needed. Results gather in
 * member fields; the parse stops once finished_ is set, and conflicting or missing inputs are
 * judged after the last argument.
 */
#include "kfx/app/CommandLineOptions.h"

#include "kfx/app/Application.h"
#include "kfx/app/Console.h"
#include "kfx/app/Platform.h"
#include "kfx/app/Settings.h"
#include "kfx/object/XmlIO.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kfx {

namespace {

// The help text, as lines; the examples are part of it for the product's own name only.
const char* const helpLines[] = {
    "COMMAND-LINE HELP",
    "-----------------",
    "",
    "USAGE:",
    "------",
    "",
    "%1 [options] [input_file]",
    "",
    "OPTIONS:",
    "--------",
    "",
    "  Command       Short    Description",
    "  -----------------------------------------------------------------------------------------------",
    "  -open         -o       Open the named .%1 file [DEFAULT]",
    "",
    "  -version      -v       Display the product version number [does not require an input_file]",
    "  -help         -h       This help [does not require an input_file]",
    "",
    "  -comp         -c       Compress the named file, e.g.: %1 -c uncompressed.%1",
    "  -uncomp       -u       Uncompress the named file, e.g.: %1 -u compressed.%1",
    "",
    "  -property     -p       Modify a property in the named file",
    "  -execute      -x       Execute the named file [solve and output]",
    "",
    "  -report       -r       Generate a report file [DEFAULT WHEN FILE EXECUTED]",
    "  -save         -s       Save modified input file [DEFAULT WHEN INPUT FILE MODIFIED]",
    "  -log          -l       Append solution information to a log file [DEFAULT WHEN FILE EXECUTED]",
    "  -no_report    -nr      DO NOT generate a report file",
    "  -no_save      -ns      DO NOT save modified input file",
    "  -no_log       -nl      DO NOT append solution information to a log file",
    "",
    "  -suffix       -sf      Add a user-defined suffix to all saved files, e.g.: -suffix:_my_suffix",
    "  -sol_file     -sl      Save solve data to a CSV solution file, e.g.: -sl:C:\\sol_file.csv",
    "",
    "MODIFYING PROPERTIES:",
    "---------------------",
    "",
    "Using the -property command requires knowledge of the appropriate PROPERTY name and object KEY.",
    "Object keys are displayed in the Property Editor when in GUI mode but are hidden by default. To",
    "display the object keys, go to `Tools > Preferences > General' and select the option to `Show",
    "additional Property Editor attributes'. Property names are provided in the User Manual. Both",
    "Object keys and property names can also be determined by examining the uncompressed .%1 file.",
    "",
    "The syntax for modifying a property is:  -p:<property>[:<key>]=<value>",
    "",
};
// These lines spell out the program name and the file extension instead of using "%1", so
// helpText() appends them only when the application is called "vireo".
const char* const exampleLines[] = {
    "EXAMPLES:",
    "---------",
    "",
    "1) Execute a file named `test.vireo' but do not save the report output:",
    "   vireo -x -nr test.vireo",
    "",
    "2) In `test.vireo', change the undrained cohesion of the material with key=44 to 35kPa, execute,",
    "   save the default output and also a solution file named `solution_file.csv':",
    "   vireo -p:cu:44=35 -x -sl:solution_file.csv test.vireo",
    "",
    "3) In `footing.vireo', change the shear load on the boundary with key=100 to 1.25kPa, change the",
    "   support type of the boundary with key=257 to fixed, execute and save the default output files:",
    "   vireo -p:shear:100=1.25 -p:supp:257=Fixed -x footing.vireo",
    "",
};

// Each row of the option table has its own enumerator, and option() switches on it. A new option
// therefore needs an enumerator, a row and a case in that switch.
enum class Handler {
    Version,
    Help,
    Uncompress,
    Compress,
    Diagnostic,
    PrepTest,
    Test,
    Execute,
    Property,
    Report,
    NoReport,
    Log,
    NoLog,
    Save,
    NoSave,
    Suffix,
    SolutionFile,
    Open,
    Selftest,
    Edit,
    Recursive,
    Frequency,
    XmlReport
};

/// What an option does with a value.
enum class Value {
    /// It takes none: "-x:3" is refused.
    None,
    /// It needs one: "-sl" and "-sl:" are refused.
    Needed,
    /// It may have one (the frequency, which is "all" without one; a property override, which
    /// checks its own).
    Optional
};

// One option as the table describes it. checkOptions() reads the value rule, option() the handler
// and the exits flag, and runsWithoutWindow() the handler and the exits flag.
struct OptionRow {
    // Both names must be written in lower case: findOption() lowers only the typed name before it
    // compares. They must also be unique, because option() does not stop at the first matching
    // row.
    const char* longName;
    const char* shortName;
    // True if the run ends once the option has been carried out. Arguments to the left of such an
    // option are then not applied, since the parse goes from right to left.
    bool exits;
    Handler handler;
    // Enforced by checkOptions() before any handler runs; option() relies on that and does not
    // check again.
    Value value;
    /// The example a refusal of a missing value gives.
    const char* example;
};

// Every option argument is tried against every row, in this order.
constexpr OptionRow optionTable[] = {
    {"version", "v", true, Handler::Version, Value::None, nullptr},
    {"help", "h", true, Handler::Help, Value::None, nullptr},
    {"uncomp", "u", true, Handler::Uncompress, Value::None, nullptr},
    {"comp", "c", true, Handler::Compress, Value::None, nullptr},
    {"diagnostic", "diagnostic", true, Handler::Diagnostic, Value::None, nullptr},
    {"preptest", "preptest", true, Handler::PrepTest, Value::None, nullptr},
    {"test", "test", false, Handler::Test, Value::None, nullptr},
    {"execute", "x", false, Handler::Execute, Value::None, nullptr},
    {"property", "p", false, Handler::Property, Value::Optional, nullptr},
    {"report", "r", false, Handler::Report, Value::None, nullptr},
    {"no_report", "nr", false, Handler::NoReport, Value::None, nullptr},
    {"log", "l", false, Handler::Log, Value::None, nullptr},
    {"no_log", "nl", false, Handler::NoLog, Value::None, nullptr},
    {"save", "s", false, Handler::Save, Value::None, nullptr},
    {"no_save", "ns", false, Handler::NoSave, Value::None, nullptr},
    {"suffix", "sf", false, Handler::Suffix, Value::Needed, "-sf:_my_suffix"},
    {"sol_file", "sl", false, Handler::SolutionFile, Value::Needed, "-sl:solution_file.csv"},
    {"open", "o", false, Handler::Open, Value::Needed, "-o:MyFile.%1"},
    {"selftest", "st", false, Handler::Selftest, Value::None, nullptr},
    {"edit", "ed", false, Handler::Edit, Value::None, nullptr},
    {"recursive", "rc", false, Handler::Recursive, Value::None, nullptr},
    {"frequency", "fr", false, Handler::Frequency, Value::Optional, nullptr},
    {"xml_report", "xr", false, Handler::XmlReport, Value::Needed, "-xr:results.xml"},
};

/// The row whose long or short name the option's name (its text before the first ":", without
/// the leading dash) is, in any case; null for none.
const OptionRow* findOption(const QString& text) {
    // Without a colon indexOf() gives -1, and left(-1) returns the whole text, so "X" becomes "x"
    // and "SL:Out.csv" becomes "sl".
    const QString name = text.left(text.indexOf(':')).toLower();
    for (const OptionRow& row : optionTable)
        if (name == QLatin1String(row.longName) || name == QLatin1String(row.shortName))
            return &row;
    return nullptr;
}

/// "-open" and "-o" without a ":" take the next argument as their value.
bool isOpenWithoutValue(const QString& argument) {
    // Only the dash forms count. "/o" is looked up like other options and is refused without a ":"
    // value, because its row needs one.
    const QString lower = argument.toLower();
    return lower == QLatin1String("-open") || lower == QLatin1String("-o");
}

// Falls back to a fixed name so that messages and help can be built before a QCoreApplication
// exists.
QString applicationName() {
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("vireo");
}

// True for folders as well as files, which is what lets a folder be given as input.
bool exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

// A bare argument is neither "-..." nor "/..."; on this platform an absolute path that names an
// existing file or folder, or that names no option, is bare too.
bool isBare(const QString& argument) {
    // An empty argument counts as bare, so it ends up reported as a file that does not exist
    // rather than as an unknown option.
    if (argument.isEmpty())
        return true;
    // A leading dash decides at once, even if a file of that name exists. "-5" is therefore looked
    // up as an option named "5" and refused, not taken as a number.
    if (argument.startsWith('-'))
        return false;
    // "/x" is an option unless a file "/x" exists. "/tmp/none.vireo" matches no option name, so it
    // is bare and is later reported as a file that does not exist.
    return !argument.startsWith('/') || exists(argument) || !findOption(argument.mid(1));
}

void reportMissing(const QString& name) { Console::write("The file " + name + " does not exist!\n"); }

} // namespace

// Runs the whole parse. The application may be null: the expected answer and the window settings
// are then skipped, while the other options still take effect.
CommandLineOptions::CommandLineOptions(Application* application, const QStringList& arguments)
    : application_(application) {
    if (!arguments.isEmpty())
        programPath_ = arguments.first();
    // Comes before the validation and the main loop, both of which can end the constructor early.
    forwardPass(arguments);
    // The complete line is validated before anything acts, so "-c plain.vireo -bogus" is refused
    // without writing a compressed file.
    if (!checkOptions(arguments)) {
        finish(ExitCode::BadCommandLine);
        return;
    }
    // Going from right to left means that "-c plain.vireo" has its file name when the compression
    // starts, and that the leftmost of two competing options wins: "-r -nr" sets report_ to false,
    // then to true. Index 0 is the program and is left out; for an empty list the signed index
    // starts at -1 and the loop does not run.
    for (qsizetype i = arguments.size() - 1; i >= 1 && !finished_; --i) {
        const QString& argument = arguments[i];
        if (i > 1 && isOpenWithoutValue(arguments[i - 1]))
            continue; // the value of the "-o" before it
        // Joins "-o" with its neighbour into "o:MyFile.vireo", the same form that
        // "-o:MyFile.vireo" yields, so option() has to know only one spelling.
        if (isOpenWithoutValue(argument))
            option(argument.mid(1) + ':' + arguments.value(i + 1));
        else if (isBare(argument))
            bareArgument(argument);
        else
            option(argument.mid(1));
    }
    if (finished_)
        return;
    // Judged only after the loop, because the second input may turn up at any position. The
    // message has already been written by setInput().
    if (inputConflict_) {
        finish(ExitCode::BadCommandLine);
        return;
    }
    // A name that does not exist leaves fileName_ empty, so "-x none.vireo" ends here, after the
    // message about the file itself.
    if (execute_ && fileName_.isEmpty()) {
        QString text = QStringLiteral("\nYou need to specify an input file, e.g. call:\n%1 -x MyFile.%1\n");
        Console::write(text.replace(QLatin1String("%1"), applicationName()));
        finish(ExitCode::BadCommandLine);
        return;
    }
    // Reached when one input exists and another does not, as in "-x none.vireo good.vireo".
    // Running only the good one would hide that the other was skipped.
    if (execute_ && missingInput_) {
        finish(ExitCode::BadCommandLine);
        return;
    }
    // A named input opens directly, so the start-up dialog is turned off; without one the setting
    // stays as it was.
    if (!fileName_.isEmpty())
        Application::showStartUpDialogAtStart() = false;
}

// Builds forwardedArguments_, the options a child run shares with this one. childArguments() later
// adds the child's own input, so the inputs given here are left out: "-x -nr folder" keeps "-x
// -nr".
void CommandLineOptions::forwardPass(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const QString lower = argument.toLower();
        if (lower == QLatin1String("-open") || lower == QLatin1String("-o")) {
            // Steps over the value too, whatever it looks like, so that it is not forwarded
            // without its "-o".
            ++i;
            continue;
        }
        if (lower.startsWith(QLatin1String("-o:")) || lower.startsWith(QLatin1String("-open:")))
            continue;
        // The input itself is replaced by the child's "-o:" argument; forwarding it would make a
        // child run its parent's folder again.
        if (isBare(argument) && exists(argument)) {
            // Follows the order in bareArgument(): a number other than zero is the expected answer
            // even if a file has that name, so "35" is forwarded. A file called "0" is an input
            // and is dropped.
            bool number = false;
            if (argument.toDouble(&number) == 0.0 || !number)
                continue;
        }
        forwardedArguments_ << argument;
    }
}

// Checks names and value rules only and changes no member; whether files exist and whether a
// property override is well formed is found out later. It reports the first problem and stops, and
// a false result ends the run with BadCommandLine.
bool CommandLineOptions::checkOptions(const QStringList& arguments) const {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (isOpenWithoutValue(argument)) {
            if (i + 1 >= arguments.size()) {
                // arg() with two strings fills both places in one pass, so a "%2" typed by the
                // user inside the argument is printed as it is.
                Console::write(
                    QStringLiteral("The option %1 needs a value, e.g. %1 MyFile.%2 or -o:MyFile.%2\n")
                        .arg(argument, applicationName()));
                return false;
            }
            // The next argument is the value even if it starts with a dash, so it is not checked
            // as an option.
            ++i;
            continue;
        }
        if (isBare(argument))
            continue;
        const QString text = argument.mid(1);
        const OptionRow* row = findOption(text);
        if (!row) {
            Console::write(QStringLiteral("Unknown option %1; %2 -h lists the options.\n")
                               .arg(argument, applicationName()));
            return false;
        }
        // Only the first colon separates name and value: "sl:C:\out.csv" splits at index 2 and
        // keeps "C:\out.csv" whole.
        const qsizetype colon = text.indexOf(':');
        const QString value = colon < 0 ? QString() : text.mid(colon + 1);
        // Tests for the colon, not for an empty value, so "-x:" is refused just as "-x:3" is.
        if (row->value == Value::None && colon >= 0) {
            Console::write(QStringLiteral("The option %1 takes no value.\n").arg(argument));
            return false;
        }
        if (row->value == Value::Needed && value.isEmpty()) {
            // Only some examples name the program ("%1"): arg() would warn of the others.
            const QString example =
                QString::fromLatin1(row->example).replace(QLatin1String("%1"), applicationName());
            Console::write(QStringLiteral("The option %1 needs a value, e.g. %2\n").arg(argument, example));
            return false;
        }
    }
    return true;
}

// Records the input from a bare argument or from "-o". QFileInfo compares locations rather than
// text, so naming one file twice in different spellings is no conflict. As the parse runs from
// right to left, name is the one further left, and the message lists the two in the order they
// were typed.
void CommandLineOptions::setInput(const QString& name) {
    // Of two inputs only one would run, while the caller expects both.
    if (!fileName_.isEmpty() && QFileInfo(fileName_) != QFileInfo(name)) {
        if (!inputConflict_)
            Console::write(
                QStringLiteral("Two input files were given, %1 and %2; give one.\n").arg(name, fileName_));
        inputConflict_ = true;
    }
    fileName_ = name;
}

// Sorts a bare argument into an expected answer or an input file. The number is tried first, so
// "1.25" is an answer even if such a file exists, whereas "0" is treated as a file name.
void CommandLineOptions::bareArgument(const QString& argument) {
    bool number = false;
    const double value = argument.toDouble(&number);
    if (number && value != 0.0) {
        if (application_)
            application_->setExpectedAnswer(value);
        return;
    }
    if (exists(argument)) {
        setInput(argument);
        return;
    }
    // Only noted here: the parse goes on, and the constructor refuses the run if "-x" was given as
    // well.
    reportMissing(argument);
    missingInput_ = true;
}

// Matches one argument, without its leading dash, against one option. Names are compared without
// regard to case, while the value after the first colon keeps its case, as file names need. The
// handler, context, quit and handled pointers are each optional in the sense that a null handler,
// quit or handled is skipped.
void matchCommandLineOption(const QString& argument, const QString& longName, const QString& shortName,
                            CommandLineHandler handler, void* context, const bool* quit, bool* handled) {
    QString name = argument.toLower();
    QString value;
    if (const qsizetype colon = argument.indexOf(':'); colon >= 0) {
        name = argument.left(colon).toLower();
        value = argument.mid(colon + 1);
    }
    // Cleared before the comparison, so the caller gets a definite answer on the early return too.
    if (handled)
        *handled = false;
    if (name != longName.toLower() && name != shortName.toLower())
        return;
    if (handler)
        handler(context, value);
    if (handled)
        *handled = true;
    // Read after the handler has run, which allows the handler itself to request the exit. The
    // process then ends here with code 0 and control does not return to the caller.
    if (quit && *quit) {
        std::fflush(nullptr);
        std::exit(0);
    }
}

// Applies one option, given without its dash or slash. The lambda captures nothing, so it converts
// to a plain function pointer, and the value travels back through the context pointer.
void CommandLineOptions::option(const QString& text) {
    // Options that end the run finish the parse with their own exit code (a failed compression
    // ends with 1), so the matcher never quits here.
    const bool quit = false;
    for (const OptionRow& row : optionTable) {
        QString value;
        bool handled = false;
        matchCommandLineOption(
            text, QLatin1String(row.longName), QLatin1String(row.shortName),
            [](void* context, const QString& v) { *static_cast<QString*>(context) = v; }, &value, &quit,
            &handled);
        if (!handled)
            continue;
        switch (row.handler) {
        case Handler::Version:
            Console::write(versionLine(applicationName(), Application::versionText()));
            break;
        case Handler::Help:
            Console::write(helpText(applicationName()));
            break;
        case Handler::Uncompress:
        case Handler::Compress:
            // Works on the input seen so far, that is, to the right of the option. "plain.vireo
            // -c" reaches this point with an empty file name and ends with RunFailed.
            if (!compress(row.handler == Handler::Compress)) {
                finish(ExitCode::RunFailed);
                return;
            }
            break;
        case Handler::Diagnostic:
            Console::write(moduleReport(diagnosticModuleNames()));
            break;
        case Handler::PrepTest:
            // Needs a settings object; without an application the option changes nothing and still
            // ends the run with success.
            if (Settings* settings = application_ ? application_->settings() : nullptr) {
                settings->setFormW(1024);
                settings->setFormH(768);
                settings->setFormX(0);
                settings->setFormY(0);
                settings->setIsMaximized(false);
                settings->setIsNormalClose(true);
            }
            break;
        case Handler::Test:
            Application::setSilentMode(true);
            break;
        case Handler::Execute:
            execute_ = true;
            break;
        case Handler::Property:
            // Ends the parse at the first bad override, so a run cannot go ahead with only some of
            // the requested changes.
            if (!propertyOverride(value)) {
                finish(ExitCode::BadCommandLine);
                return;
            }
            break;
        case Handler::Report:
            report_ = true;
            break;
        case Handler::NoReport:
            report_ = false;
            break;
        case Handler::Log:
            log_ = true;
            break;
        case Handler::NoLog:
            log_ = false;
            break;
        case Handler::Save:
            save_ = true;
            break;
        case Handler::NoSave:
            save_ = false;
            break;
        case Handler::Suffix:
            // With several suffixes the leftmost one stays: "-sf:_a -sf:_b" stores "_b" first and
            // then "_a".
            suffix_ = value;
            break;
        case Handler::SolutionFile:
            solutionFile_ = value;
            break;
        case Handler::Open:
            if (exists(value)) {
                setInput(value);
            } else {
                reportMissing(value);
                missingInput_ = true;
            }
            break;
        case Handler::Selftest:
            // A self-test also turns on silent mode, just as "-test" does.
            Application::setSilentMode(true);
            selftest_ = true;
            break;
        case Handler::Edit:
            edit_ = true;
            break;
        case Handler::Recursive:
            recursive_ = true;
            break;
        case Handler::Frequency: {
            const QString lower = value.toLower();
            // "-fr:Nightly" gives 1. An absent value and an unknown word both give 0, without a
            // message.
            frequency_ = lower == QLatin1String("nightly")   ? 1
                         : lower == QLatin1String("release") ? 2
                         : lower == QLatin1String("always")  ? 3
                                                             : 0;
            break;
        }
        case Handler::XmlReport:
            xmlReportFile_ = value;
            break;
        }
        // Handlers that fail have already returned with their own exit code, so success is
        // reported only for those that got through.
        if (row.exits) {
            finish(ExitCode::Success);
            return;
        }
    }
}

// Parses "<property>[:<key>]=<value>" and stores the override. "cu:44=35" splits at "=" into
// "cu:44" and "35", then at ":" into property "cu" and key 44. A second "=" or a second ":" before
// it makes the text invalid, whereas an empty value after "=" is accepted.
bool CommandLineOptions::propertyOverride(const QString& value) {
    propertyModified_ = true;
    const QStringList sides = value.split('=');
    bool valid = sides.size() == 2;
    QString property;
    // Stands for "no key given". A typed key must be zero or more, so it cannot be mistaken for
    // this one.
    int key = -2;
    if (valid) {
        const QStringList parts = sides[0].split(':');
        property = parts.value(0);
        if (parts.size() == 2) {
            bool isInteger = false;
            key = parts[1].toInt(&isInteger, 10);
            // toInt() also fails for a number beyond the range of int, so such a key is refused
            // rather than wrapped.
            valid = isInteger && key >= 0;
        } else if (parts.size() != 1) {
            valid = false;
        }
        valid = valid && !property.isEmpty();
    }
    if (!valid) {
        Console::write("The property you are editing using [" + value + "] is invalid, \n");
        Console::write(QStringLiteral("Example:\n"));
        Console::write(QStringLiteral("    -property:refinement:1=100"));
        Console::write(QStringLiteral("\n"));
        return false;
    }
    // Of two overrides of one property for one object only one could take effect, while the
    // run's outputs would name both.
    if (propertyOverrides_.hasPropertyOverride(key, property)) {
        Console::write("The property you are editing using [" + value +
                       "] is changed by another -p option for the same object; give each property once.\n");
        return false;
    }
    propertyOverrides_.addPropertyOverride(key, property, sides[1]);
    // Keeps the text as typed, in the order of parsing, which is the reverse of the command line.
    propertyTexts_ << value;
    return true;
}

// Converts the whole input in memory and writes the result under the name from compressedName(),
// leaving the input file as it is. A false result means that a message has been written.
bool CommandLineOptions::compress(bool compressing) {
    QFile input(fileName_);
    if (fileName_.isEmpty() || !input.open(QIODevice::ReadOnly)) {
        Console::write("The file " + fileName_ + " could not be read.\n");
        return false;
    }
    const QByteArray bytes = input.readAll();
    const QByteArray converted = compressing ? qCompress(bytes) : qUncompress(bytes);
    // qUncompress() signals bad data by an empty result. An empty input gives an empty result too,
    // so it is let through and produces an empty output file.
    if (!compressing && converted.isEmpty() && !bytes.isEmpty()) {
        Console::write("The file " + fileName_ + " is not a compressed file.\n");
        return false;
    }
    QSaveFile output(compressedName(fileName_, compressing));
    // QSaveFile writes to a temporary file and puts it in place on commit(). If opening or writing
    // fails, commit() is not reached and an earlier file of that name stays untouched.
    if (!output.open(QIODevice::WriteOnly) || output.write(converted) != converted.size() ||
        !output.commit()) {
        Console::write("The file " + output.fileName() + " could not be written.\n");
        return false;
    }
    return true;
}

// The input goes in as "-o:" plus the path, so it is not tested as a bare argument and a path that
// looks like a number still counts as a file. For "-x -nr folder" a child gets "-x -nr
// -o:folder/a.vireo".
QStringList CommandLineOptions::childArguments(const QString& path) const {
    return QStringList(forwardedArguments_) << QStringLiteral("-o:") + path;
}

// Runs this program again for one input and blocks until it ends, with no time limit. The child's
// output appears on this process's own channels. The result is the child's exit code, or -1 if it
// did not start, could not be waited for or crashed.
int CommandLineOptions::reRun(const QString& path) const {
    // Without a QCoreApplication the path comes from the first argument and is resolved against
    // the current folder.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                         : QFileInfo(programPath_).absoluteFilePath();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, childArguments(path));
    if (!child.waitForStarted(-1) || !child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

// Decides from the arguments alone, without applying them or writing anything. The first "-edit"
// or unknown option settles the answer: "-x -ed" gives false, "-bogus -ed" gives true. With only
// ordinary options such as "-r" the answer is false.
bool CommandLineOptions::runsWithoutWindow(const QStringList& arguments) {
    bool withoutWindow = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (isBare(argument))
            continue;
        const OptionRow* row = findOption(argument.mid(1));
        // An unknown option is refused on the console, with or without a display.
        if (!row)
            return true;
        // The test-information editor is a dialog: it needs the interface.
        if (row->handler == Handler::Edit)
            return false;
        // Sets the flag rather than returning, because an "-edit" further on still has to be able
        // to demand the interface.
        if (row->exits || row->handler == Handler::Test || row->handler == Handler::Execute ||
            row->handler == Handler::Selftest)
            withoutWindow = true;
    }
    return withoutWindow;
}

QString CommandLineOptions::helpText(const QString& applicationName) {
    QStringList lines;
    for (const char* line : helpLines)
        lines << QString::fromLatin1(line);
    if (applicationName == QLatin1String("vireo"))
        for (const char* line : exampleLines)
            lines << QString::fromLatin1(line);
    // One replacement fills "%1" throughout, both where it is the command and where it is the file
    // extension.
    return "\n\n" + lines.join('\n').replace(QLatin1String("%1"), applicationName) + "\n";
}

// The date is the day this source was compiled. __DATE__ pads a one-digit day with a second space,
// which simplified() reduces to one.
QString CommandLineOptions::versionLine(const QString& applicationName, const QString& version) {
    return applicationName + " version " + version + " " + QString::fromLatin1(__DATE__).simplified() + "\n";
}

// Inserts the word before the last extension: "a/b.vireo" becomes "a/bCompressed.vireo". Both
// kinds of slash are recognised on every platform.
QString CommandLineOptions::compressedName(const QString& fileName, bool compressing) {
    const QString word = compressing ? QStringLiteral("Compressed") : QStringLiteral("UnCompressed");
    const qsizetype slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    const qsizetype dot = fileName.lastIndexOf('.');
    // A dot before the last slash belongs to a folder, so "my.dir/file" becomes
    // "my.dir/fileCompressed". With neither dot nor slash both positions are -1, and the word is
    // appended as well.
    if (dot <= slash)
        return fileName + word;
    return fileName.left(dot) + word + fileName.mid(dot);
}

} // namespace kfx
