/*
 * Parses argument lists and checks three results: the values read, the text sent to the console,
 * and finished(), which is empty when the program should go on and otherwise holds the exit code.
 * Parsing also acts: it compresses files, prints help and changes process-wide state. Arguments
 * are handled from right to left, which explains most of the order rules tested here. The fixture
 * gives each test its own current folder and restores the folder, the echo file, silent mode and
 * the start-up dialog flag afterwards.
 */
#include "common/TestSupport.h"
#include "kfx/app/Application.h"
#include "kfx/app/CommandLineOptions.h"
#include "kfx/app/Console.h"
#include "kfx/app/Platform.h"
#include "kfx/app/Settings.h"
#include "kfx/object/XmlIO.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, so a missing echo file looks the same as a
// parse that wrote nothing.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed open marks the test as failed but leaves just this helper. The file is closed on
// return, so its content is complete for the parse that follows.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Parses argument lists in a folder holding the input files f.vireo and a folder "runs"; what the
// parse writes to the console is caught in an echo file.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Remembered before the change of folder so that TearDown can go back.
        previous = QDir::currentPath();
        // Has to come before the files are made, because their names, like those in the test
        // arguments, are relative.
        QDir::setCurrent(folder.path());
        writeFile("f.vireo", "<project/>");
        QDir().mkdir("runs");
        Console::setEchoFile(folder.filePath("console.txt"));
    }
    void TearDown() override {
        Console::setEchoFile(QString());
        // The fixture's temporary folder is removed after TearDown, and by then it must no longer
        // be the current one.
        QDir::setCurrent(previous);
        // Parsing can change this and the dialog flag for the whole process; left as they are,
        // they would reach later tests.
        kfx::Application::setSilentMode(false);
        kfx::Application::showStartUpDialogAtStart() = true;
    }
    kfx::CommandLineOptions parse(QStringList arguments) {
        // The parser expects the program name in front, as in argv.
        arguments.prepend("vireo");
        return kfx::CommandLineOptions(nullptr, arguments);
    }
    QString console() const { return readAll(folder.filePath("console.txt")); }

    using Console = kfx::Console;
    QTemporaryDir folder;
    QString previous;
};

// One argument list and what it should give. With no flags execute is off, while report, log and
// save are on, so a row shows a change by differing from that.
struct FlagCase {
    QStringList arguments;
    bool execute, report, log, save;
    QString fileName;
};

TEST_F(CommandLine, LongAndShortFormsAndTheLeftmostOfTwoContradictingFlagsWins) {
    // For "-r -nr" the parser meets -nr first and switches the report off, then -r switches it on
    // again, so the leftmost flag wins. The other rows cover upper case, the slash form, and a
    // file given after -o, with a colon or on its own.
    const FlagCase cases[] = {
        {{"-x", "-nr", "f.vireo"}, true, false, true, true, "f.vireo"},
        {{"-execute", "-no_report", "-no_log", "-no_save", "f.vireo"}, true, false, false, false, "f.vireo"},
        {{"-r", "-nr", "f.vireo"}, false, true, true, true, "f.vireo"},
        {{"-nr", "-r", "f.vireo"}, false, false, true, true, "f.vireo"},
        {{"-nl", "-l", "-ns", "-s"}, false, true, false, false, ""},
        {{"-X", "/x", "-o:f.vireo"}, true, true, true, true, "f.vireo"},
        {{"-open:f.vireo", "-report"}, false, true, true, true, "f.vireo"},
        {{"-o", "f.vireo", "-nl"}, false, true, false, true, "f.vireo"},
        {{"-x", "-open", "f.vireo"}, true, true, true, true, "f.vireo"},
    };
    for (const FlagCase& c : cases) {
        const kfx::CommandLineOptions o = parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_FALSE(o.finished().has_value());
        EXPECT_EQ(o.execute(), c.execute);
        EXPECT_EQ(o.report(), c.report);
        EXPECT_EQ(o.log(), c.log);
        EXPECT_EQ(o.save(), c.save);
        EXPECT_EQ(o.fileName(), c.fileName);
    }
}

TEST_F(CommandLine, ValuesKeepTheirCaseAndLaterColons) {
    // The value starts after the first colon, so "-SL:C:\A.csv" gives "C:\A.csv" with its second
    // colon. Option names ignore case, but their values are kept as typed.
    const kfx::CommandLineOptions o =
        parse({"-SL:C:\\A.csv", "-sf:_My", "-fr:Nightly", "-xr:Out.xml", "-rc", "-ed", "f.vireo"});
    EXPECT_EQ(o.solutionFile(), "C:\\A.csv");
    EXPECT_EQ(o.suffix(), "_My");
    EXPECT_EQ(o.frequency(), 1);
    EXPECT_EQ(o.xmlReportFile(), "Out.xml");
    EXPECT_TRUE(o.recursive());
    EXPECT_TRUE(o.edit());
    // -ed alone is plain editing; the combined mode needs -st as well, as the parse further down
    // shows.
    EXPECT_FALSE(o.editAndSelftest());
    EXPECT_FALSE(kfx::Application::showStartUpDialogAtStart()) << "a named file skips the start-up dialog";

    // Frequency words are turned into numbers whatever their case: Nightly gave 1 above, weekly
    // gives 0 and ALWAYS gives 3.
    EXPECT_EQ(parse({"-fr:weekly"}).frequency(), 0);
    EXPECT_EQ(parse({"-frequency:ALWAYS"}).frequency(), 3);
    const kfx::CommandLineOptions test = parse({"-st", "-ed"});
    EXPECT_TRUE(test.editAndSelftest());
    EXPECT_TRUE(kfx::Application::silentMode());
}

// A leading slash can open an option as well as a path, so "/x" must still switch execute on while
// the full path of the input is taken as the file.
TEST_F(CommandLine, AnAbsolutePathIsAFileNotAnOption) {
    const QString absolute = folder.filePath("f.vireo");
    EXPECT_EQ(parse({"-x", absolute}).fileName(), absolute);
    EXPECT_TRUE(parse({"/x", absolute}).execute());
}

TEST_F(CommandLine, BareNumbersAreExpectedAnswersExceptZero) {
    // The expected answer is read from the application, so this case hands the arguments to one
    // instead of calling parse().
    kfx::Application application(QStringList{"vireo", "2.5"});
    EXPECT_TRUE(application.hasExpectedAnswer());
    EXPECT_DOUBLE_EQ(application.expectedAnswer(), 2.5);

    // With a file of that name in the folder, a bare 0 can be seen to be taken as the input and
    // not as an answer.
    writeFile("0", "");
    const kfx::CommandLineOptions zero = parse({"0"});
    EXPECT_EQ(zero.fileName(), "0");
}

TEST_F(CommandLine, PropertyOverridesWithAndWithoutAKey) {
    const kfx::CommandLineOptions o = parse({"-p:a:1=2", "-p:refinement=100", "-property:b:3=4", "f.vireo"});
    EXPECT_FALSE(o.finished().has_value());
    EXPECT_TRUE(o.propertyModified());
    // The backward pass handles the rightmost override first.
    EXPECT_EQ(o.propertyTexts(), (QStringList{"", "b:3=4", "refinement=100", "a:1=2"}));
    EXPECT_TRUE(o.propertyOverrides().hasPropertyOverride(1, "a"));
    // An override that names no key is filed under -2, apart from those for a real key such as 1.
    EXPECT_TRUE(o.propertyOverrides().hasPropertyOverride(-2, "refinement"));
    EXPECT_FALSE(parse({"f.vireo"}).propertyOverrides().hasPropertyOverrides())
        << "the overrides are those of the command line that gave them";
}

TEST_F(CommandLine, MalformedOverridesEndTheRunWithAnError) {
    // In turn: a key that is not a number, two equal signs, an empty name, one part too many, no
    // value, and no text at all.
    for (const QString bad : {"-p:cu:4x=35", "-p:cu=35=36", "-p::44=35", "-p:cu:1:2=3", "-p:cu", "-p"}) {
        SCOPED_TRACE(bad.toStdString());
        // Removed for each case so that console() holds the output of that parse alone.
        QFile::remove(folder.filePath("console.txt"));
        // The rest of the line is a valid run, so the bad override must be what ends it.
        const kfx::CommandLineOptions o = parse({bad, "-x", "f.vireo"});
        ASSERT_TRUE(o.finished().has_value());
        EXPECT_EQ(*o.finished(), static_cast<int>(kfx::ExitCode::BadCommandLine));
        // All that follows the first colon, later colons included: "-p:cu:1:2=3" gives "cu:1:2=3".
        // Plain "-p" gives nothing, and the message then shows empty brackets.
        const QString value = bad.section(':', 1, -1);
        EXPECT_EQ(console(), "The property you are editing using [" + value +
                                 "] is invalid, \nExample:\n    -property:refinement:1=100\n");
    }
}

TEST_F(CommandLine, AMissingInputEndsAnExecuteRunWithAnError) {
    const kfx::CommandLineOptions missing = parse({"-x", "missing.vireo"});
    // An empty finished() compares unequal to any code, so this also fails if the parse would let
    // the run go on.
    EXPECT_EQ(missing.finished(), static_cast<int>(kfx::ExitCode::BadCommandLine));
    EXPECT_TRUE(console().startsWith("The file missing.vireo does not exist!\n"));
    EXPECT_TRUE(console().contains("You need to specify an input file, e.g. call:\n"));

    // A file that exists beside a missing one is still refused: the run would not be the one asked for.
    EXPECT_EQ(parse({"-x", "-o:gone.vireo", "f.vireo"}).finished(),
              static_cast<int>(kfx::ExitCode::BadCommandLine));
    EXPECT_EQ(parse({"-x"}).finished(), static_cast<int>(kfx::ExitCode::BadCommandLine));

    // Without execute mode a missing file is only reported.
    EXPECT_FALSE(parse({"missing.vireo"}).finished().has_value());
}

// Unknown options ("-zzz", "-frobnicate:3") were ignored, and "-sl", "-sl:", "-sf" and "-sf:"
// gave no solution file, no suffix and no message: the run ended with 0 without doing what was
// asked. Each is refused before anything runs, with exit code 2.
TEST_F(CommandLine, RegressionOptionsThatWouldDoNothingAreRefused) {
    // The arguments and the exact console text. Comparing the whole text shows that one message is
    // printed and nothing else, with the option quoted as it was typed.
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"-zzz", "-x", "f.vireo"}, "Unknown option -zzz; vireo-test -h lists the options.\n"},
        {{"-x", "-frobnicate:3", "f.vireo"},
         "Unknown option -frobnicate:3; vireo-test -h lists the options.\n"},
        {{"-x", "-12.5", "f.vireo"}, "Unknown option -12.5; vireo-test -h lists the options.\n"},
        {{"-x", "-sl", "f.vireo"}, "The option -sl needs a value, e.g. -sl:solution_file.csv\n"},
        {{"-x", "-sl:", "f.vireo"}, "The option -sl: needs a value, e.g. -sl:solution_file.csv\n"},
        {{"-x", "-sf", "f.vireo"}, "The option -sf needs a value, e.g. -sf:_my_suffix\n"},
        {{"-x", "-suffix:", "f.vireo"}, "The option -suffix: needs a value, e.g. -sf:_my_suffix\n"},
        {{"-selftest", "-xr", "f.vireo"}, "The option -xr needs a value, e.g. -xr:results.xml\n"},
        {{"-x", "-o:"}, "The option -o: needs a value, e.g. -o:MyFile.vireo-test\n"},
        {{"-x", "-o"}, "The option -o needs a value, e.g. -o MyFile.vireo-test or -o:MyFile.vireo-test\n"},
        {{"-x:3", "f.vireo"}, "The option -x:3 takes no value.\n"},
        {{"-x", "-nr:yes", "f.vireo"}, "The option -nr:yes takes no value.\n"},
        {{"-x", "f.vireo", "runs"}, "Two input files were given, f.vireo and runs; give one.\n"},
        {{"-x", "-o:runs", "f.vireo"}, "Two input files were given, runs and f.vireo; give one.\n"},
    };
    // Stands where compressing f.vireo would write its result, so an overwrite can be noticed
    // after the loop.
    writeFile("fCompressed.vireo", "untouched");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QFile::remove(folder.filePath("console.txt"));
        const kfx::CommandLineOptions o = parse(c.arguments);
        EXPECT_EQ(o.finished(), static_cast<int>(kfx::ExitCode::BadCommandLine));
        EXPECT_EQ(console(), c.says);
    }
    // Refused before an option that works at once: nothing is compressed.
    EXPECT_EQ(parse({"-c", "f.vireo", "-zzz"}).finished(), static_cast<int>(kfx::ExitCode::BadCommandLine));
    EXPECT_EQ(readAll("fCompressed.vireo"), "untouched");
    // An unknown option is refused on the console, not by a window that would ignore it.
    EXPECT_TRUE(kfx::CommandLineOptions::runsWithoutWindow({"vireo", "-zzz", "f.vireo"}));
    EXPECT_FALSE(kfx::CommandLineOptions::runsWithoutWindow({"vireo", "f.vireo"}));
    // The same file named twice is one input.
    EXPECT_FALSE(parse({"-x", "-o:f.vireo", "f.vireo"}).finished().has_value());
}

// -h is the rightmost and so is handled first. It ends the parse, and the exact comparison shows
// that -v printed nothing.
TEST_F(CommandLine, ExitingOptionsStopAtTheRightmost) {
    const kfx::CommandLineOptions help = parse({"-v", "-h"});
    EXPECT_EQ(help.finished(), 0);
    EXPECT_EQ(console(), kfx::CommandLineOptions::helpText(QCoreApplication::applicationName()));

    QFile::remove(folder.filePath("console.txt"));
    EXPECT_EQ(parse({"-version"}).finished(), 0);
    EXPECT_TRUE(console().startsWith(QCoreApplication::applicationName() + " version 0 "));
    EXPECT_TRUE(console().endsWith("\n"));
}

TEST_F(CommandLine, TheHelpTextOfTheProductStandsAsWritten) {
    // readAll() returns empty text when the data file cannot be found, so a missing file fails
    // here as well.
    EXPECT_EQ(kfx::CommandLineOptions::helpText("vireo"),
              readAll(vireo::test::dataPath("app/help-vireo.txt")));
    const QString other = kfx::CommandLineOptions::helpText("other");
    // The examples belong to the text for "vireo"; a program of another name gets the general part
    // with its own name filled in.
    EXPECT_FALSE(other.contains("EXAMPLES:"));
    EXPECT_TRUE(other.contains("other [options] [input_file]"));
    EXPECT_TRUE(other.contains("  " + QString(95, '-') + "\n"));
    // The program never waits for a key, so the help asks for none.
    EXPECT_FALSE(other.contains("Press enter"));
}

TEST_F(CommandLine, CompressionWorksOnTheFileToItsRight) {
    const QByteArray content = QByteArray("<project>").repeated(50);
    writeFile("f.vireo", content);
    // The parse itself does the work and ends the program with 0, so the result can be read right
    // away.
    EXPECT_EQ(parse({"-c", "f.vireo"}).finished(), 0);
    QFile packedFile("fCompressed.vireo");
    ASSERT_TRUE(packedFile.open(QIODevice::ReadOnly));
    // The packed file is in the format of qCompress(), which qUncompress() can read back directly.
    EXPECT_EQ(qUncompress(packedFile.readAll()), content);
    packedFile.close();

    // The new suffix is added to the existing name, so unpacking does not overwrite the original
    // f.vireo.
    EXPECT_EQ(parse({"-u", "fCompressed.vireo"}).finished(), 0);
    QFile unpacked("fCompressedUnCompressed.vireo");
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpacked.readAll(), content);

    // The file to the left is not seen yet: nothing to compress is a failure.
    EXPECT_EQ(parse({"f.vireo", "-c"}).finished(), static_cast<int>(kfx::ExitCode::RunFailed));
    EXPECT_EQ(parse({"-u", "f.vireo"}).finished(), static_cast<int>(kfx::ExitCode::RunFailed))
        << "not a compressed file";

    // The dot in the folder name must not be taken for an extension. Without one the suffix goes
    // to the end; with one, as in the next line, it goes before it.
    EXPECT_EQ(kfx::CommandLineOptions::compressedName("a.b/model", true), "a.b/modelCompressed");
    EXPECT_EQ(kfx::CommandLineOptions::compressedName("a.vireo", false), "aUnCompressed.vireo");
}

TEST_F(CommandLine, ForwardingKeepsEveryArgumentButTheInput) {
    const kfx::CommandLineOptions o =
        parse({"-selftest", "runs", "-o:f.vireo", "-test", "-open", "f.vireo", "-fr:nightly", "2.5"});
    // The folder, the -o: file and the pair "-open f.vireo" are dropped as inputs. The bare 2.5
    // stays because it is an expected answer and not a file.
    EXPECT_EQ(o.forwardedArguments(), (QStringList{"-selftest", "-test", "-fr:nightly", "2.5"}));
    // For a child run the one file to work on is appended as -o: after the forwarded arguments.
    EXPECT_EQ(o.childArguments("runs/a.vireo"),
              (QStringList{"-selftest", "-test", "-fr:nightly", "2.5", "-o:runs/a.vireo"}));
}

TEST_F(CommandLine, ReRunStartsTheProgramItselfWithAnArgumentList) {
    // This test program run again with a filter that selects no test ends with 0; the path with a
    // blank and a quote would break a command line built as one text.
    const kfx::CommandLineOptions o = parse({"--gtest_filter=NoSuchTest.*"});
    // The result is the exit code of the program started again, so 0 means that it was found,
    // started and ended normally.
    EXPECT_EQ(o.reRun("a file 'with' blanks.vireo"), 0);
}

TEST_F(CommandLine, TheDiagnosticOptionListsModulesWithoutLoadingAny) {
    // Compared again at the end, because asking about a module must not load it.
    const QStringList before = kfx::loadedModules();
    EXPECT_EQ(parse({"-diagnostic"}).finished(), 0);
    const QStringList lines = console().split('\n', Qt::SkipEmptyParts);
    // One line for each known module. The checks after this index into the list, so a wrong length
    // stops the test here.
    ASSERT_EQ(lines.size(), kfx::diagnosticModuleNames().size());
    EXPECT_TRUE(lines[0].startsWith("libQt5Core\t/")) << lines[0].toStdString();
    // A tab separates the name from the path; a module that is not loaded has a remark in place of
    // the path.
    EXPECT_TRUE(QFile::exists(lines[0].section('\t', 1)));
    EXPECT_TRUE(console().contains("libSoQt\tNot loaded.\n")) << "the model tests never load the viewer";
    EXPECT_EQ(kfx::loadedModules(), before);
}

// The window's place goes to the preferences of the application that parses the option.
TEST_F(CommandLine, PrepTestStoresTheWindowOfTheInterfaceTests) {
    // Built as a whole application rather than with parse(), which passes no application for the
    // option to act on.
    const kfx::Application application({"vireo", "-preptest"});
    EXPECT_EQ(application.finishedByCommandLine(), 0);
    // A fresh settings object, so the values checked come from the store.
    kfx::Settings s;
    EXPECT_EQ(s.formW(), 1024);
    EXPECT_EQ(s.formH(), 768);
    EXPECT_EQ(s.formX(), 0);
    EXPECT_FALSE(s.isMaximized());
    EXPECT_TRUE(s.isNormalClose());
    // Takes the stored window place out again so that later tests do not start with it.
    kfx::Settings::qSettings().clear();
}

} // namespace
