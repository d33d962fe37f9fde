#include "common/TestSupport.h"
#include "kfx/app/FileNameCodec.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
    /// The program could not be traced here (a machine that lets no process trace another).
    bool untraceable = false;
};

// Runs the program in a folder of its own with no display, a throw-away home and the given locale.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile input(folder.filePath("f.vireo"));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write("<project/>");
    }
    Outcome run(const QStringList& arguments, const QString& locale = "C", int waitMs = 120000) {
        QProcess program;
        prepare(program, locale);
        program.start(QStringLiteral(VIREO_PROGRAM), arguments);
        EXPECT_TRUE(program.waitForFinished(waitMs));
        Outcome outcome;
        outcome.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        outcome.output = QString::fromUtf8(program.readAll());
        return outcome;
    }
    // The program's process: no display, the throw-away home, the locale given, this folder.
    void prepare(QProcess& program, const QString& locale = "C") {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("HOME", folder.path());
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        environment.insert("XDG_DATA_HOME", folder.filePath("data"));
        environment.insert("LC_ALL", locale);
        environment.insert("LANG", locale);
        for (const auto& [name, value] : addedEnvironment)
            environment.insert(name, value);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
    }
    // Runs the program as run() does, traced: it is held at its exit, everything it loaded still
    // mapped, while its /proc maps are read. Gives the maps of the process as it ended (after any
    // program it became) and its exit code; the output goes nowhere.
    Outcome mapsAtExit(const QStringList& arguments) {
        QProcess source;
        prepare(source);
        QProcessEnvironment environment = source.processEnvironment();
        // LeakSanitizer cannot stop the threads of a traced process; the other runs check leaks.
        const QString sanitizer = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
        const QStringList variables = environment.toStringList();
        std::vector<QByteArray> texts{QByteArray(VIREO_PROGRAM)};
        for (const QString& a : arguments)
            texts.push_back(a.toLocal8Bit());
        const std::size_t argumentCount = texts.size();
        for (const QString& v : variables)
            texts.push_back(v.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (std::size_t i = 0; i < texts.size(); ++i)
            (i < argumentCount ? argv : envp).push_back(texts[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const QByteArray directory = folder.path().toLocal8Bit();
        const pid_t child = fork();
        if (child == 0) {
            const int nothing = ::open("/dev/null", O_RDWR);
            if (nothing < 0 || ::chdir(directory.constData()) != 0 || ::dup2(nothing, 0) < 0 ||
                ::dup2(nothing, 1) < 0 || ::dup2(nothing, 2) < 0 ||
                ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                ::_exit(127);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        Outcome outcome;
        if (child < 0)
            return outcome;
        bool traced = false;
        int status = 0;
        while (::waitpid(child, &status, 0) == child) {
            if (WIFEXITED(status)) {
                outcome.exitCode = WEXITSTATUS(status);
                break;
            }
            if (!WIFSTOPPED(status))
                break;
            // Stopped by its first exec (then traced on at exits and later execs), by an exit or
            // exec event, or by a signal, which it is given on.
            int signal = WSTOPSIG(status);
            const int event = status >> 16;
            if (!traced) {
                traced =
                    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC) == 0;
                EXPECT_TRUE(traced) << "the program could not be traced";
                signal = 0;
            } else if (event == PTRACE_EVENT_EXIT) {
                QFile maps(QStringLiteral("/proc/%1/maps").arg(child));
                if (maps.open(QIODevice::ReadOnly))
                    outcome.output = QString::fromLocal8Bit(maps.readAll());
                signal = 0;
            } else if (event != 0 || signal == SIGTRAP) {
                signal = 0;
            }
            ::ptrace(PTRACE_CONT, child, nullptr, signal);
        }
        outcome.untraceable = !traced && outcome.exitCode == 127;
        return outcome;
    }
    QString read(const QString& name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir folder;
    std::vector<std::pair<QString, QString>> addedEnvironment;
};

// The solver's logs, when asked for, are named after the project file and lie beside it: with no
// window the file opened from the command line is the current one (they were once written into
// the working folder as ".MOSEK.csv", each run over the last).
TEST_F(Program, TheSolverLogsAreNamedAfterTheOpenedFile) {
    QDir(folder.path()).mkdir("project");
    const QString input = folder.filePath("project/wall.vireo");
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"), input));
    addedEnvironment = {{"CV_SOLVER_LOG", "1"}};
    const Outcome outcome = run({"-x", "-ns", "-nr", "-nl", "-p:refinement=60", input});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(QFile::exists(input + ".MOSEK.csv"));
    EXPECT_TRUE(QFile::exists(input + ".MOSEK.txt"));
    EXPECT_FALSE(QFile::exists(folder.filePath(".MOSEK.csv")));
}

TEST_F(Program, VersionAndHelpEndAtOnceWithZero) {
    const Outcome version = run({"-version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith("vireo version 3.6.1.26217 ")) << version.output.toStdString();

    const Outcome help = run({"-h"});
    EXPECT_EQ(help.exitCode, 0);
    QFile expected(vireo::test::dataPath("app/help-vireo.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.output, QString::fromUtf8(expected.readAll()));
}

// The command line maps none of the window's libraries (loading them took a tenth of a second or
// more of every run): help, and a run that solves and writes its report (pictures and all), its
// log and its project with a preview. The program without
// -x becomes the window's, which does (so that the maps read are the running program's).
TEST_F(Program, TheCommandLineMapsNoneOfTheWindowsLibraries) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"),
                            folder.filePath("wall.vireo")));
    QFile::setPermissions(folder.filePath("wall.vireo"), QFile::ReadOwner | QFile::WriteOwner);
    // The toolkit's painting library links OpenGL's dispatch (libGL) on some systems: the ones
    // named are those only the window brings.
    const char* windowLibraries[] = {"/libQt5Widgets.so", "/libCoin.so",   "/libSoQt.so",
                                     "/libQt5OpenGL.so",  "/libOpenGL.so", "/libEGL.so"};
    const QStringList runs[] = {{"-h"}, {"-x", "-p:refinement=60", "wall.vireo"}};
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome traced = mapsAtExit(arguments);
        if (traced.untraceable)
            GTEST_SKIP() << "this machine lets no test trace the program it starts";
        EXPECT_EQ(traced.exitCode, 0);
        ASSERT_TRUE(traced.output.contains("/libQt5Core.so")) << traced.output.toStdString();
        for (const char* library : windowLibraries)
            EXPECT_FALSE(traced.output.contains(QLatin1String(library))) << library;
    }
    for (const char* written :
         {"wall.refinement=60.vireo", "wall.refinement=60.rtf", "wall.refinement=60.txt"})
        EXPECT_TRUE(QFile::exists(folder.filePath(written))) << written;
#ifdef VIREO_PROGRAM_HAS_WINDOW
    const Outcome window = mapsAtExit({"wall.vireo"});
    EXPECT_EQ(window.exitCode, 1) << "no display";
    EXPECT_TRUE(window.output.contains("/libQt5Widgets.so")) << window.output.toStdString();
    EXPECT_TRUE(window.output.contains("/libSoQt.so")) << window.output.toStdString();
#endif
}

#ifdef VIREO_PROGRAM_HAS_WINDOW
// The window is a program beside the command line's: copied alone, the program says which one it
// misses and exits non-zero; its command line still works.
TEST_F(Program, WithoutTheWindowsProgramBesideItTheWindowIsRefusedWithItsReason) {
    const QString alone = folder.filePath("vireo");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VIREO_PROGRAM), alone));
    for (const QStringList& arguments : {QStringList(), QStringList{"f.vireo"}}) {
        QProcess program;
        prepare(program);
        program.start(alone, arguments);
        ASSERT_TRUE(program.waitForFinished(120000));
        const QString output = QString::fromUtf8(program.readAll());
        EXPECT_EQ(program.exitCode(), 1) << output.toStdString();
        EXPECT_TRUE(output.contains("the window's program " + folder.filePath("vireo-window") +
                                    " could not be started"))
            << output.toStdString();
    }
    QProcess help;
    prepare(help);
    help.start(alone, {"-h"});
    ASSERT_TRUE(help.waitForFinished(120000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAll().contains("COMMAND-LINE HELP"));
}
#endif

struct ExitCase {
    QStringList arguments;
    int exitCode;
    const char* says;
};

TEST_F(Program, EveryFailureOfTheCommandLineExitsNonZero) {
    const ExitCase cases[] = {
        {{"-x", "missing.vireo"}, 2, "The file missing.vireo does not exist!"},
        {{"-x"}, 2, "You need to specify an input file, e.g. call:\nvireo -x MyFile.vireo"},
        {{"-p:cu=35=36", "-x", "f.vireo"}, 2, "The property you are editing using [cu=35=36] is invalid"},
        {{"-p:cu:-2=35", "-x", "f.vireo"}, 2, "The property you are editing using [cu:-2=35] is invalid"},
        // The short name and the long name of one property, for one key: only one could apply.
        {{"-p:cu:44=35", "-p:undrainedCohesion:44=36", "-x", "f.vireo"},
         2,
         "is changed by another -p option for the same object; give each property once."},
        {{"-c", "missing.vireo"}, 1, "could not be read"},
        // Options that would do nothing, and a log that cannot be written: each said to end with 0.
        {{"-zzz", "-frobnicate:3", "-x", "f.vireo"}, 2, "Unknown option -zzz; vireo -h lists the options."},
        {{"-x", "-frobnicate:3", "f.vireo"}, 2, "Unknown option -frobnicate:3; vireo -h lists the options."},
        {{"-x", "-sl", "f.vireo"}, 2, "The option -sl needs a value, e.g. -sl:solution_file.csv"},
        {{"-x", "-sl:", "f.vireo"}, 2, "The option -sl: needs a value"},
        {{"-x", "-sf", "f.vireo"}, 2, "The option -sf needs a value, e.g. -sf:_my_suffix"},
        {{"-x", "-sf:", "f.vireo"}, 2, "The option -sf: needs a value"},
        {{"-x", "-sf:_x", "f.vireo"}, 1, "The log f_x.txt cannot be written: it is a folder."},
        // The input is no project file: the run cannot open it.
        {{"-x", "-nr", "f.vireo"}, 1, "The file f.vireo could not be opened"},
        // A test whose case reaches no results file.
        {{"-selftest", "f.vireo"}, 1, "No results file was named"},
#ifdef VIREO_PROGRAM_HAS_WINDOW
        // Without -x the program opens its window, which needs a display.
        {{}, 1, "the window needs a display"},
        {{"f.vireo"}, 1, "the window needs a display"},
#else
        {{}, 2, "This build of vireo has no window: run a project from the command line with -x"},
        {{"f.vireo"}, 1, "The interface is not available"},
#endif
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir("f_x.txt"));
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        // "-sl" alone once added the toolkit's own complaint "QString::arg: Argument missing".
        EXPECT_FALSE(outcome.output.contains("QString::")) << outcome.output.toStdString();
    }
    EXPECT_TRUE(read("f.txt").contains("The file f.vireo could not be opened")) << "the run's console echo";
}

// The outputs are named after the input: "vireo -x -nr -ns proj.txt" replaced the project by its
// log, "-x -ns proj2.rtf" by its report, "-sl:p" on p.csv appended a line to it, all with exit 0;
// -sf and -sl could give two outputs one name, and a link to the input beside it was written
// through. Each is refused before anything is opened or written, naming the files, with exit 2.
TEST_F(Program, RegressionARunNeverWritesOverItsInputOrItsOwnOutputs) {
    QFile shipped(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray project = shipped.readAll();
    QDir here(folder.path());
    for (const char* name : {"proj.txt", "proj2.rtf", "p.csv", "w.vireo", "v.vireo"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(project);
    }
    ASSERT_TRUE(here.mkdir("sub"));
    // A symbolic link where the log goes, and a hard link where the solution line is appended.
    ASSERT_TRUE(QFile::link("w.vireo", folder.filePath("w.txt")));
    ASSERT_EQ(::link(QFile::encodeName(folder.filePath("v.vireo")).constData(),
                     QFile::encodeName(folder.filePath("study.csv")).constData()),
              0);
    const auto listing = [&] {
        QStringList entries;
        for (const QFileInfo& f : here.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            entries << f.fileName() + ' ' + QString::number(f.size()) + ' ' +
                           f.lastModified().toString(Qt::ISODateWithMs);
        return entries;
    };
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"-x", "-nr", "-ns", "proj.txt"}, "The log proj.txt would be written over the input file proj.txt."},
        {{"-x", "-ns", "proj2.rtf"}, "The report proj2.rtf would be written over the input file proj2.rtf."},
        {{"-x", "-nr", "-ns", "-nl", "-sl:p", "p.csv"},
         "The solution file p.csv would be written over the input file p.csv."},
        // The same file by another path.
        {{"-x", "-nr", "-nl", "-sl:./sub/../p", "p.csv"},
         "The solution file ./sub/../p.csv would be written over the input file p.csv."},
        {{"-x", "-nl", "-sf:.csv", "-sl:w.csv.rtf", "w.vireo"},
         "The report w.csv.rtf and the solution file w.csv.rtf are one file."},
        {{"-x", "-nr", "-sf:.csv", "-sl:w.csv.txt", "w.vireo"},
         "The log w.csv.txt and the solution file w.csv.txt are one file."},
        {{"-x", "-nr", "-nl", "-p:refinement=60", "-sf:.csv", "-sl:sub/../w.csv.vireo", "w.vireo"},
         "The modified project w.csv.vireo and the solution file sub/../w.csv.vireo are one file."},
        {{"-x", "-nr", "w.vireo"}, "The log w.txt would be written over the input file w.vireo."},
        {{"-x", "-nr", "-nl", "-sl:study", "v.vireo"},
         "The solution file study.csv would be written over the input file v.vireo."},
    };
    const QStringList before = listing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains("nothing was opened, solved, saved or reported"))
            << outcome.output.toStdString();
        EXPECT_EQ(listing(), before) << "nothing written";
        for (const char* name : {"proj.txt", "proj2.rtf", "p.csv", "w.vireo", "v.vireo"})
            EXPECT_TRUE(read(name).toUtf8() == project) << name << " is the project it was";
    }
}

// A solution line that cannot be written (here a name that leads to a full device) fails the
// run; a name without ".csv" gets it even when a file of the bare name is there, so that the
// line never goes into a file of another kind.
TEST_F(Program, RegressionASolutionFileNameGetsItsCsvAndAFailedWriteFailsTheRun) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"),
                            folder.filePath("w.vireo")));
    if (QFileInfo(QStringLiteral("/dev/full")).exists()) {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), folder.filePath("full.csv")));
        const Outcome outcome =
            run({"-x", "-nr", "-nl", "-ns", "-p:refinement=60", "-sl:full.csv", "w.vireo"});
        EXPECT_NE(outcome.exitCode, 0) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains("The solution file full.csv could not be written."))
            << outcome.output.toStdString();
    }

    {
        QFile existing(folder.filePath("results"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    for (const char* name : {"results", "fresh"}) {
        const Outcome written = run(
            {"-x", "-nr", "-nl", "-ns", "-p:refinement=60", QStringLiteral("-sl:%1").arg(name), "w.vireo"});
        EXPECT_EQ(written.exitCode, 0) << written.output.toStdString();
    }
    EXPECT_TRUE(read("results").isEmpty()) << "the bare name's file is left alone";
    EXPECT_TRUE(read("results.csv").startsWith("Timestamp,Answer,Input file,Properties\n"));
    EXPECT_TRUE(read("results.csv").contains(",w.vireo, refinement=60\n"));
    EXPECT_TRUE(read("fresh.csv").contains(",w.vireo,"));
}

// A property override's value was put into the output names as it stands, so that
// -p:comments=see/notes named the log "f.comments=see/notes.txt", in a folder that does not
// exist, and the run stopped. The separator is left out of the names; the value itself is kept.
// The run also no longer asks for Enter at its end (it never waited for it).
TEST_F(Program, RegressionAnOverrideWithASlashSolvesUnderItsOwnNames) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"),
                            folder.filePath("w.vireo")));
    const Outcome outcome = run({"-x", "-p:comments:1=see/notes", "-p:refinement=60", "w.vireo"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_FALSE(outcome.output.contains("Press enter")) << outcome.output.toStdString();
    const QString base = "w.refinement=60comments_key1=see_notes";
    for (const char* extension : {".txt", ".rtf", ".vireo"})
        EXPECT_TRUE(QFile::exists(folder.filePath(base + extension))) << (base + extension).toStdString();
    QFile saved(folder.filePath(base + ".vireo"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    if (!bytes.startsWith('<'))
        bytes = qUncompress(bytes);
    EXPECT_TRUE(bytes.contains("comments=\"see/notes\"")) << "the override's value as given";
}

// An empty drawing opened from the command line printed "Can not read from file: : File exists"
// (the C library's last error, from some earlier call). It is refused with its name and reason.
TEST_F(Program, RegressionAnEmptyDrawingIsRefusedWithItsReason) {
    QFile empty(folder.filePath("empty.dxf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.dxf"));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"empty.dxf", "The DXF file empty.dxf is empty: it holds no drawing."},
        {"folder.dxf", "The DXF file folder.dxf is a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run({"-x", "-ns", "-nr", c.name});
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(QString("The file %1 could not be opened").arg(c.name)))
            << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("Can not read")) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("File exists")) << outcome.output.toStdString();
    }
}

// A study runs one project with many -p overrides, one solution line per run. An override that
// changed nothing (an unknown property, a key no object has, a property the keyed object lacks,
// a value that does not parse or lies out of range) was run all the same, and its line claimed a
// change never made. Now the run stops with exit code 2 and says which override and why, and no
// file is written or changed.
TEST_F(Program, AnOverrideThatChangesNothingStopsTheRunAndWritesNothing) {
    const QString example = "simpleGravityWall.vireo";
    ASSERT_TRUE(
        QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(example), folder.filePath(example)));
    QFile solutions(folder.filePath("study.csv"));
    ASSERT_TRUE(solutions.open(QIODevice::WriteOnly));
    solutions.write("Timestamp,Answer,Input file,Properties\n");
    solutions.close();
    const auto listing = [&] {
        QStringList entries;
        for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files, QDir::Name))
            entries << f.fileName() + ' ' + QString::number(f.size()) + ' ' +
                           f.lastModified().toString(Qt::ISODateWithMs);
        return entries;
    };
    struct OverrideCase {
        QStringList overrides;
        const char* says;
    };
    const OverrideCase cases[] = {
        {{"nosuchprop=3"},
         "Property override nosuchprop=3: no object in the file has a property \"nosuchprop\"."},
        {{"cu:99999=35"}, "Property override cu:99999=35: no object has the key 99999."},
        {{"cu:57=35"}, "Property override cu:57=35: vireo::Zone (key 57) has no property \"cu\"."},
        {{"cu=35"},
         "Property override cu=35: vireo::Project (key 1) has no property \"cu\"; name the object to "
         "change by its key: -p:cu:key=35."},
        {{"refinement=abc"},
         "Property override refinement=abc: \"abc\" is not a valid value of refinement for "
         "vireo::Project (key 1), which takes a whole number from 0 to 2147483647."},
        {{"refinement=-5"}, "Property override refinement=-5: \"-5\" is not a valid value of refinement"},
        {{"refinement=4294967296"},
         "Property override refinement=4294967296: \"4294967296\" is not a valid value"},
        {{"globalMultiplier=1e999"},
         "Property override globalMultiplier=1e999: \"1e999\" is not a valid value of "
         "globalMultiplier for vireo::Project (key 1), which takes a number more than 0 and at most "
         "1000000."},
        // Of two overrides of one property for one object, one cannot take effect.
        {{"refinement=8", "refinement:1=9"},
         "Property override refinement=8: the override refinement:1=9 takes its "
         "place."},
    };
    const QStringList before = listing();
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.overrides.join(' ').toStdString());
        QStringList arguments{"-x", "-sl:study.csv", example};
        for (const QString& o : c.overrides)
            arguments.prepend("-p:" + o);
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains("nothing was solved, saved or reported"))
            << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("Solving problem containing")) << outcome.output.toStdString();
        EXPECT_EQ(listing(), before) << "no file written or changed, no solution line appended";
    }

    // A correct override still solves, saves, reports and labels its solution line.
    const Outcome good = run({"-x", "-p:refinement=8", "-sl:study.csv", example});
    EXPECT_EQ(good.exitCode, 0) << good.output.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("simpleGravityWall.refinement=8.vireo")));
    EXPECT_TRUE(QFile::exists(folder.filePath("simpleGravityWall.refinement=8.rtf")));
    EXPECT_TRUE(QFile::exists(folder.filePath("simpleGravityWall.refinement=8.txt")));
    const QStringList lines = read("study.csv").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(",simpleGravityWall.vireo, refinement=8")) << lines[1].toStdString();
}

// An override out of its property's range named the key the object got while being read ("key
// 212") and asked the user to "contact Corvane support". A negative cohesion was taken without a
// word; given for the key of a physical definition, the refusal named its material's key alone (561
// for 562).
TEST_F(Program, RegressionAnOverrideOutOfRangeIsRefusedNamingTheKeyGiven) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"),
                            folder.filePath("anchor.vireo")));
    const struct {
        const char* override;
        const char* says;
    } cases[] = {
        {"-p:drainedPhi:715=95",
         "Property override drainedPhi:715=95: \"95\" is not a valid value of drainedPhi for "
         "in2d::MaterialMohrCoulomb (key 715), which takes a number at least 0 and less than 90.\n"},
        {"-p:drainedCohesion:562=-5",
         "Property override drainedCohesion:562=-5: \"-5\" is not a valid value of drainedCohesion for "
         "vireo::PhysicalDefinition (key 562; its in2d::MaterialMohrCoulomb, key 561), which takes a number "
         "from 0 to 1000000000.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        const Outcome outcome = run({"-x", "-p:refinement=60", c.override, "anchor.vireo"});
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("Solving problem containing")) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("key 212")) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("support")) << outcome.output.toStdString();
    }
}

/// The shipped anchor example with attributes of the element named by tag changed, in the first
/// element of that tag that holds (or is) the object whose file key is given.
QByteArray anchorWith(const QString& tag, int key, const std::vector<std::pair<QString, QString>>& values) {
    QFile shipped(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"));
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    QDomDocument document;
    if (!document.setContent(shipped.readAll()))
        return {};
    const QDomNodeList elements = document.elementsByTagName(tag);
    for (int i = 0; i < elements.count(); ++i) {
        QDomElement element = elements.item(i).toElement();
        const QDomElement object =
            element.hasAttribute("k") ? element : element.elementsByTagName("kfx_Object").item(0).toElement();
        if (object.attribute("k").toInt() != key)
            continue;
        for (const auto& [name, value] : values)
            element.setAttribute(name, value);
        return document.toByteArray(1);
    }
    return {};
}

// A value out of its property's range, in a file: a friction angle of 95, 90 or NaN, a cohesion of
// infinity, -1 or 1e300, a coordinate of 1e300. Each was replaced by the default after one warning
// (95 degrees gave the answer of 0), taken silently (c = -1), or ended in the solver's "A coefficient
// is not a usable number" (c = 1e300, a coordinate of 1e300) without naming the material. Now the
// run stops before the solve, naming the object, the property and the value, with exit code 1.
TEST_F(Program, RegressionAValueOutOfRangeInAFileStopsTheRunBeforeTheSolve) {
    const QString material = "in2d_MaterialMohrCoulomb";
    const QString soil = "in2d::MaterialMohrCoulomb \"Anchor soil\" (key 715): the value";
    const struct {
        const char* name;
        QString tag;
        int key;
        std::vector<std::pair<QString, QString>> values;
        QString says;
    } cases[] = {
        {"phi95",
         material,
         715,
         {{"drainedPhi", "95"}, {"undrainedPhi", "95"}},
         soil + " \"95\" of drainedPhi is refused: it takes a number at least 0 and less than 90."},
        {"phi90",
         material,
         715,
         {{"drainedPhi", "90"}, {"undrainedPhi", "90"}},
         soil + " \"90\" of undrainedPhi is refused: it takes a number at least 0 and less than 90."},
        {"phi_nan",
         material,
         715,
         {{"drainedPhi", "nan"}, {"undrainedPhi", "nan"}},
         soil + " \"nan\" of drainedPhi is refused"},
        {"c_inf",
         material,
         715,
         {{"drainedCohesion", "inf"}, {"undrainedCohesion", "inf"}},
         soil + " \"inf\" of drainedCohesion is refused: it takes a number from 0 to 1000000000."},
        {"neg_c",
         material,
         715,
         {{"drainedCohesion", "-1"}, {"undrainedCohesion", "-1"}},
         soil + " \"-1\" of undrainedCohesion is refused"},
        {"c_huge",
         material,
         715,
         {{"drainedCohesion", "1e300"}, {"undrainedCohesion", "1e300"}},
         soil + " \"1e300\" of drainedCohesion is refused"},
        // A subnormal cohesion: no pass of its solve ended.
        {"c_subnormal",
         material,
         715,
         {{"drainedCohesion", "5e-324"}, {"undrainedCohesion", "5e-324"}},
         soil + " \"5e-324\" of "},
        {"far_point",
         "kfx_Point",
         603,
         {{"x", "1e300"}},
         "kfx::Point \"Vertex V1\" (key 603): the value \"1e300\" of x is refused: it takes a number from "
         "-1000000 to "
         "1000000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString(c.name) + ".vireo";
        QFile input(folder.filePath(file));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        const QByteArray bytes = anchorWith(c.tag, c.key, c.values);
        ASSERT_FALSE(bytes.isEmpty());
        input.write(bytes);
        input.close();
        const Outcome outcome = run({"-x", "-ns", "-nr", "-nl", "-p:refinement=250", file});
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(QStringLiteral("The file %1 could not be opened: ").arg(file)))
            << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("Solving problem containing")) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("not a usable number")) << outcome.output.toStdString();
    }
}

// A node target the machine cannot hold grew to gigabytes with no message (a million nodes) or
// ended in std::bad_alloc (1e8); the anchor drawn 1e5 times larger, at 250 nodes, took its
// smallest spacing and logged "Could not reserve space for 2.78479e+10 potential connections"
// before working on past 300 s. Each is refused before anything is built, with the memory its
// layout needs and the machine's, and exit code 1.
TEST_F(Program, RegressionALayoutTheMachineCannotHoldIsRefusedBeforeItIsBuilt) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"),
                            folder.filePath("anchor.vireo")));
    ASSERT_TRUE(
        QFile::copy(vireo::test::dataPath("model/anchor_x1e5.vireo"), folder.filePath("anchor_x1e5.vireo")));
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        {{"-p:refinement=1000001", "anchor.vireo"}, "Lower the target number of nodes (now 1000001)."},
        {{"-p:refinement=100000000", "anchor.vireo"}, "Lower the target number of nodes (now 100000000)."},
        {{"-p:refinement=250", "anchor_x1e5.vireo"}, "Even the smallest scale factor gives that many nodes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = run(QStringList{"-x", "-ns", "-nr", "-nl"} + c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains("whose potential connections need about"))
            << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains("GB this machine can give the solve"))
            << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("Solving problem containing")) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("kfx::Error")) << outcome.output.toStdString();
    }
}

/// The project file's text, expanded when it is compressed.
QString projectText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith('<'))
        bytes = qUncompress(bytes);
    return QString::fromUtf8(bytes);
}

// A file whose plane project has a Name but whose base project no title came back "New Project" in
// the report and in the saved file: the base level's default overwrote the name read.
TEST_F(Program, RegressionATitleGivenOnlyAsTheProjectsNameIsKept) {
    QFile shipped(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(shipped.readAll()));
    QDomElement plane = document.elementsByTagName("in2d_Project").item(0).toElement();
    QDomElement base = document.elementsByTagName("kfx_Project").item(0).toElement();
    ASSERT_FALSE(plane.isNull());
    ASSERT_FALSE(base.isNull());
    plane.setAttribute("Name", "My Title");
    base.removeAttribute("t");
    QFile input(folder.filePath("title.vireo"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(document.toByteArray(1));
    input.close();

    const Outcome outcome = run({"-x", "-nl", "-p:refinement=60", "title.vireo"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    const QString report = read("title.refinement=60.rtf");
    EXPECT_TRUE(report.contains("My Title"));
    EXPECT_FALSE(report.contains("New Project"));
    const QString saved = projectText(folder.filePath("title.refinement=60.vireo"));
    EXPECT_TRUE(saved.contains(" Name=\"My Title\"")) << "the plane project's name";
    EXPECT_TRUE(saved.contains(" t=\"My Title\"")) << "the base project's title";
    EXPECT_FALSE(saved.contains("New Project"));
}

// The attributes of an element were written in the order of a hash seeded afresh in each process:
// two saves of one project differed, and a project could not be compared or kept under version
// control. A project saved, opened again in another process (another seed) and saved is the same
// file, byte for byte.
TEST_F(Program, RegressionASavedProjectOpenedAndSavedAgainInAnotherProcessIsTheSameFile) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"),
                            folder.filePath("a.vireo")));
    addedEnvironment = {{"QT_HASH_SEED", "1"}};
    ASSERT_EQ(run({"-x", "-nr", "-nl", "-p:refinement=60", "a.vireo"}).exitCode, 0);
    const QString first = projectText(folder.filePath("a.refinement=60.vireo"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(QFile::copy(folder.filePath("a.refinement=60.vireo"), folder.filePath("b.vireo")));
    addedEnvironment = {{"QT_HASH_SEED", "7"}};
    ASSERT_EQ(run({"-x", "-nr", "-nl", "-p:refinement=60", "b.vireo"}).exitCode, 0);
    const QString second = projectText(folder.filePath("b.refinement=60.vireo"));
    EXPECT_TRUE(first == second) << "the same bytes";
    // Within an element the attributes stand in the order of their names.
    EXPECT_TRUE(first.contains("<kfx_Object C=\"Permanent\" P=\"")) << first.left(3000).toStdString();
}

TEST_F(Program, ADecimalCommaLocaleChangesNoOutput) {
    const Outcome plain = run({"-x", "-nr", "f.vireo"});
    const Outcome german = run({"-x", "-nr", "f.vireo"}, "de_DE.UTF-8");
    EXPECT_EQ(german.exitCode, plain.exitCode);
    EXPECT_EQ(german.output, plain.output);
}

// At start the program takes the translation of the interface language of its settings from the
// user's folder; with no translation file it runs in English, with no complaint.
TEST_F(Program, TheLanguageSettingChoosesTheTranslationAndNoneIsNeeded) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("config/Corvane"));
    QFile settings(folder.filePath("config/Corvane/VIREO3.x.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[defaultOptions]\nlanguage=it\n");
    settings.close();

    const Outcome english = run({"-x", "-nr", "f.vireo"});
    EXPECT_EQ(english.exitCode, 1);
    EXPECT_TRUE(english.output.contains("The file f.vireo could not be opened."))
        << english.output.toStdString();

    const QString translations = folder.filePath("data/Corvane/VIREO/translations");
    ASSERT_TRUE(QDir().mkpath(translations));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_TEST_TRANSLATIONS)).filePath("vireo_it.qm"),
                            QDir(translations).filePath("vireo_it.qm")));
    const Outcome italian = run({"-x", "-nr", "f.vireo"});
    EXPECT_EQ(italian.exitCode, 1);
    EXPECT_TRUE(italian.output.contains("Impossibile aprire il file f.vireo."))
        << italian.output.toStdString();
}

// The example builders, run again through the program's own save, write the shipped files byte
// for byte.
TEST_F(Program, TheShippedExamplesAreWhatTheBuildersWrite) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(VIREO_EXAMPLES_TOOL), {folder.path()});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
    const QStringList shipped = QDir(QStringLiteral(VIREO_EXAMPLES)).entryList({"*.vireo"}, QDir::Files);
    EXPECT_EQ(shipped.size(), 5);
    for (const QString& name : shipped) {
        SCOPED_TRACE(name.toStdString());
        QFile original(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(name));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_TRUE(original.readAll() == read(name).toUtf8()) << "write it again: vireo-examples examples";
    }
}

// The factor of a run, with the five decimals of its solution line (the log shows four
// significant digits); NaN when the run wrote none.
double solutionFactor(const QString& csv) {
    const QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return std::nan("");
    bool number = false;
    const double value = lines.last().section(',', 1, 1).toDouble(&number);
    return number ? value : std::nan("");
}

// Each shipped example, solved from the command line at a coarse nodal density (the solve time
// grows steeply with the node count), gives its known factor to 1e-4 of it: a change of any
// answer is seen here and must be explained where it is made. One is run twice, to the same
// digits (each run is a process of its own, which a sanitizer build makes slow).
// Opening the file reports nothing: every element is read.
//
// Where the answer is known by hand, it lies within its bounds. Layout optimization gives an
// upper bound on the collapse load: the factor may never fall below a load that a statically
// admissible stress field carries, and lies at or below the load of any mechanism the layout can
// represent.
// Simple gravity wall (wall 0.5 x 1 on a smooth base, pushed by the adequacy load on its front
// face into a weightless soil layer 2 x 1 with c = 1 on a rough base, interface c = 1).
// - Lower bound 2: the uniform stress field sigma_x = -2c, sigma_y = tau = 0 in the soil meets
//   the free surface, is at yield, and loads the wall's back with 2c per unit height.
// - Upper bound 1/t + 2t for a soil wedge behind the wall cut off by a slip-line from the
//   wall's heel rising at slope t: slip-line c / (sin cos), interface c * tan. With t = 1/2 the
//   slip-line runs from vertex to vertex, so the six vertices alone represent it and bound the
//   factor by 3 with no discretisation error (it is 3 today: no other mechanism of those nodes is
//   better). The best wedge, t = 1/sqrt(2), gives 2 sqrt(2), which finer layouts come below.
// Anchor (plate 0.5 x 0.1, weight 1 per unit volume, under 5.9 of soil with c = 1 and weight 1,
// half of a strip anchor 1 wide, pulled up by the load on its underside).
// - Lower bound 6: the geostatic field sigma_x = sigma_y = -gamma * depth carries the soil and
//   plate above the loaded face (2.95 + 0.05 over the half width 0.5) with no shear.
// - Upper bound 17.8: the soil column above the plate rises with it, shearing along the vertical
//   line above the plate's edge: (5.9 c + 2.95 + 0.05) / 0.5.
TEST_F(Program, EachShippedExampleSolvesToItsKnownFactor) {
    struct SolveCase {
        const char* example;
        int nodes;
        int runs;
        /// The factor the program gives today, from its solution line.
        double known;
        double lower, upper;
    };
    constexpr double none = std::numeric_limits<double>::infinity();
    const SolveCase cases[] = {
        // The solution line has five decimals.
        {"simpleGravityWall", 8, 1, 3.00000, 2.0, 3.0 + 1e-5},
        {"simpleGravityWall", 60, 2, 2.61381, 2.0, 2.0 * std::sqrt(2.0)},
        {"constructedSlope", 60, 1, 284.64960, 0.0, none},
        {"anchor", 60, 1, 13.06846, 6.0, 17.8},
        {"doubleAnchor", 60, 1, 16.35411, 0.0, none},
        {"trenchedPipe", 60, 1, 0.54328, 0.0, none},
    };
    const QRegularExpression factor(
        QStringLiteral("Adequacy factor on applied load\\(s\\) is ([0-9.eE+-]+)"));
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 nodes").arg(c.example).arg(c.nodes).toStdString());
        const QString file = QStringLiteral("%1.vireo").arg(c.example);
        QFile::remove(folder.filePath(file));
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(file), folder.filePath(file)));
        QStringList answers;
        for (int attempt = 0; attempt < c.runs; ++attempt) {
            QFile::remove(folder.filePath("factor.csv"));
            const Outcome outcome = run({"-x", QStringLiteral("-p:refinement=%1").arg(c.nodes), "-ns", "-nr",
                                         "-nl", "-sl:factor.csv", file});
            EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
            EXPECT_FALSE(outcome.output.contains("element skipped")) << outcome.output.toStdString();
            EXPECT_FALSE(outcome.output.contains("No default value")) << outcome.output.toStdString();
            EXPECT_TRUE(outcome.output.contains("Solving problem containing"))
                << outcome.output.toStdString();
            EXPECT_TRUE(factor.match(outcome.output).hasMatch()) << outcome.output.toStdString();
            const double value = solutionFactor(read("factor.csv"));
            EXPECT_NEAR(value, c.known, 1e-4 * c.known);
            EXPECT_GE(value, c.lower);
            EXPECT_LE(value, c.upper);
            answers << read("factor.csv").section(',', 1, 1);
        }
        if (answers.size() == 2) {
            EXPECT_EQ(answers[0], answers[1]) << "the same answer on a second run";
        }
    }
}

// The answer reached the checks of an expected answer negated: a run given the very factor its
// solve found wrote the negated factor to its check file, a difference of 200 % and FAIL, and a
// self-test wrote the negated factor as its actual answer and failed against the accepted one.
// Both now take the adequacy factor itself (the gravity wall at 8 nodes solves to 3).
TEST_F(Program, RegressionAnExpectedAnswerIsCheckedAgainstTheFactorItself) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"),
                            folder.filePath("wall.vireo")));
    struct CheckCase {
        const char* expected;
        double difference;
        const char* verdict;
    };
    const CheckCase checks[] = {{"3", 0.0, "PASS"}, {"3.002", 0.0666667, "PASS"}, {"2.5", 16.6667, "FAIL"}};
    for (const CheckCase& c : checks) {
        SCOPED_TRACE(c.expected);
        const Outcome outcome = run({"-x", "-p:refinement=8", "-nl", "-nr", "-ns", "wall.vireo", c.expected});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        // answer,difference %,seconds,verdict, on one line.
        const QStringList fields = read("wall refinement=8.sol").split(',');
        ASSERT_EQ(fields.size(), 4) << fields.join(',').toStdString();
        EXPECT_NEAR(fields[0].toDouble(), 3.0, 1e-5);
        EXPECT_NEAR(fields[1].toDouble(), c.difference, 1e-3);
        EXPECT_EQ(fields[3], c.verdict);
    }

    // The self-test of the same file, its test information in a side file.
    struct TestCase {
        const char* accepted;
        bool fails;
    };
    for (const TestCase& c : {TestCase{"3", false}, TestCase{"2.5", true}}) {
        SCOPED_TRACE(c.accepted);
        QFile side(folder.filePath("wall.vireo.test"));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly | QIODevice::Truncate));
        side.write(
            QStringLiteral(R"(<TestInformation><Input frequent="3" answerTol="0.001" answerAccepted="%1"/>)"
                           R"(</TestInformation>)")
                .arg(c.accepted)
                .toUtf8());
        side.close();
        QFile::remove(folder.filePath("r.xml"));
        const Outcome outcome =
            run({"-selftest", "-p:refinement=8", "-nl", "-nr", "-ns", "-xr:r.xml", "-o:wall.vireo"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        QDomDocument results;
        ASSERT_TRUE(results.setContent(read("r.xml"))) << read("r.xml").toStdString();
        const QDomElement testCase =
            results.documentElement().firstChildElement("testsuite").firstChildElement("testcase");
        ASSERT_FALSE(testCase.isNull()) << read("r.xml").toStdString();
        EXPECT_EQ(testCase.firstChildElement("failure").isNull(), !c.fails) << read("r.xml").toStdString();
        EXPECT_TRUE(testCase.firstChildElement("error").isNull()) << read("r.xml").toStdString();
        QString actual;
        const QDomNodeList rows = testCase.firstChildElement("details").childNodes();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).toElement().hasAttribute("answerActual"))
                actual = rows.at(i).toElement().attribute("answerActual");
        EXPECT_NEAR(actual.toDouble(), 3.0, 1e-5) << actual.toStdString();
    }
}

// With no display, a command-line run saves its project with a real preview of the model (drawn
// with the painter: the command line loads no graphics library). A run with a property override
// saves beside the file, under a name that carries the override, in the compressed form.
TEST_F(Program, ACommandLineSaveCarriesARealPreview) {
    QFile::remove(folder.filePath("f.vireo"));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"),
                            folder.filePath("f.vireo")));
    QFile::setPermissions(folder.filePath("f.vireo"), QFile::ReadOwner | QFile::WriteOwner);
    const Outcome outcome = run({"-x", "-nr", "-p:refinement=250", "f.vireo"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_FALSE(outcome.output.contains("Coin warning")) << outcome.output.toStdString();
    QFile written(folder.filePath("f.refinement=250.vireo"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray bytes = written.readAll();
    if (!bytes.startsWith('<'))
        bytes = qUncompress(bytes);
    const QString saved = QString::fromUtf8(bytes);
    const int at = saved.indexOf("<preview image=\"");
    ASSERT_GE(at, 0);
    const int from = at + static_cast<int>(qstrlen("<preview image=\""));
    const QByteArray base64 = saved.mid(from, saved.indexOf('"', from) - from).toLatin1();
    const QImage preview = QImage::fromData(QByteArray::fromBase64(base64), "PNG");
    ASSERT_FALSE(preview.isNull()) << "a blank preview";
    int ink = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            ink += preview.pixelColor(x, y).lightness() < 240 ? 1 : 0;
    EXPECT_GT(ink, 4000);
}

// Every project kind as its wizard builds it from the defaults: the examples tool writes the
// same file twice, and each file solves from the command line, one process per kind at a coarse
// nodal density, to a finite, positive adequacy factor. The slope's strengths are factored by a
// search of many solves, so it is solved coarser still.
//
// The reinforced-soil wall stands only by its strips: its facing blocks part on frictionless
// joints, its fill has no cohesion, and the factor scales the fill's weight and the surcharge, so
// what resists is the strips' pull-out (a quarter of the nominal vertical stress per metre) and
// rupture (100 kN/m), neither scaled. A Coulomb wedge of the fill from a block joint, the facing
// above it sliding out, each strip it crosses pulling out behind the wedge or breaking at the
// facing, gives at best 3.18 (from the joint at 0.5 m, at 50°); the solve finds a better mechanism
// below that. With strips that gave no hold the factor was about 0.
//
// The sheet-pile wall retains 4 m of undrained soil B (cu 20 kPa, 20 kN/m³, the weight the factor
// scales) over soil A (cu 25 kPa, 20 kN/m³), the pile 2 m into A, smooth and without tension on
// its faces, Mp 150 kNm/m. The pile moving out as a rigid body with a 45° wedge behind it from its
// toe to the surface (weight 320F + 40 kN/m doing work at unit drop; 20 × 4 + 25 × 2 kPa·m over
// √2 × √2 = 260 dissipated on the plane) and a 45° passive wedge in front (weight 40 lifted, 100
// dissipated) gives 320F + 40 − 260 = 140, F = 1.125: the solve must not exceed it. The Rankine
// pressures with the wall taking no tension, balanced on the translating pile, give 1.0.
TEST_F(Program, EveryWizardKindIsWrittenTheSameTwiceAndSolvesFromItsFile) {
    for (const char* copy : {"a", "b"}) {
        ASSERT_TRUE(QDir(folder.path()).mkpath(copy));
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(VIREO_EXAMPLES_TOOL), {"--wizards", folder.filePath(copy)});
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
    }
    const QStringList files = QDir(folder.filePath("a")).entryList({"*.vireo"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 11);
    const QRegularExpression factor(
        QStringLiteral("Adequacy factor on (applied load|material strength)\\(s\\) is ([0-9.eE+-]+)"));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(read("a/" + name), read("b/" + name)) << "the same record gives the same file";
        const QString nodes = name == "slope.vireo" ? "-p:refinement=120" : "-p:refinement=250";
        const Outcome outcome = run({"-x", nodes, "-ns", "-nr", "-nl", "a/" + name}, "C", 600000);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("element skipped")) << outcome.output.toStdString();
        const QRegularExpressionMatch match = factor.match(outcome.output);
        EXPECT_TRUE(match.hasMatch()) << outcome.output.toStdString();
        bool number = false;
        const double value = match.captured(2).toDouble(&number);
        EXPECT_TRUE(number && std::isfinite(value) && value > 0.0) << match.captured(2).toStdString();
        if (name == "reinforcedSoilWall.vireo") {
            EXPECT_NEAR(value, 2.29, 0.03);
            EXPECT_LT(value, 3.18) << "the wedge through the strips";
        }
        if (name == "sheetPileWall.vireo") {
            EXPECT_NEAR(value, 1.119, 0.01);
            EXPECT_LE(value, 1.125 * (1 + 1e-6)) << "the translating pile with its two wedges";
            EXPECT_GE(value, 1.0) << "the Rankine pressures on the translating pile";
        }
        std::printf("[ factor   ] %s %s\n", qPrintable(name), qPrintable(match.captured(2)));
    }
}

// The wizard's sheet pile wall with a weak pile (Mp = 5 kNm/m instead of 150), from the command
// line. Subdivided at its nodes ("subdiv"), the pile may bend at every node along it, not only at
// its vertices: on the same nodes that can only lower the factor, and no pile resists less than a
// pinned one (Mp = 0), whose factor bounds both from below. The pile subdivided gives a lower
// factor than the pile whole between its vertices, where the hinge falls between them.
TEST_F(Program, APileSubdividedAtItsNodesBendsBetweenItsVertices) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(VIREO_EXAMPLES_TOOL), {"--wizards", folder.path()});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
    // The pile's material, by its key in the file.
    const QRegularExpression pile(
        QStringLiteral("mp=\"150\"[^>]*>\\s*<in2d_Material [^>]*>\\s*<lo_Material [^>]*>"
                       "\\s*<ult_Material [^>]*>\\s*<kfx_Object C=\"Sheet Pile\" P=\"\\d+\" "
                       "k=\"(\\d+)\""));
    const QRegularExpressionMatch found = pile.match(read("sheetPileWall.vireo"));
    ASSERT_TRUE(found.hasMatch()) << "the pile's material in the wizard's file";
    const QString key = found.captured(1);
    const auto factor = [&](double mp, bool subdivided) {
        QFile::remove(folder.filePath("factor.csv"));
        const Outcome outcome =
            run({"-x", "-p:refinement=250", QStringLiteral("-p:mp:%1=%2").arg(key).arg(mp),
                 QStringLiteral("-p:subdiv:%1=%2").arg(key, subdivided ? "true" : "false"), "-ns", "-nr",
                 "-nl", "-sl:factor.csv", "sheetPileWall.vireo"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        return solutionFactor(read("factor.csv"));
    };
    const double pinned = factor(0.0, true);
    const double subdivided = factor(5.0, true);
    const double whole = factor(5.0, false);
    ASSERT_TRUE(std::isfinite(pinned) && std::isfinite(subdivided) && std::isfinite(whole));
    EXPECT_GE(subdivided, pinned * (1 - 1e-9));
    EXPECT_LT(subdivided, whole * (1 - 1e-3)) << "a hinge between the pile's vertices";
    std::printf("[ factor   ] sheet pile Mp 5: %g subdivided, %g whole; pinned %g\n", subdivided, whole,
                pinned);
}

// A solve that cannot run says why on the console, in the echo of the console and in the report,
// and the run exits non-zero: here the shipped wall with no load or weight that the adequacy factor
// scales.
TEST_F(Program, AFailedSolveGivesItsReasonEverywhere) {
    QFile shipped(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QFile input(folder.filePath("wall.vireo"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(shipped.readAll().replace("adequacy=\"true\"", "adequacy=\"false\""));
    input.close();
    const Outcome outcome = run({"-x", "-p:refinement=60", "-ns", "wall.vireo"});
    EXPECT_EQ(outcome.exitCode, 1);
    const QString reason =
        "Reason: The checks before the solve found 1 error(s) in the model: An adequacy factor";
    EXPECT_TRUE(outcome.output.contains(reason)) << outcome.output.toStdString();
    EXPECT_TRUE(read("wall.refinement=60.txt").contains(reason)) << "the console's echo";
    EXPECT_TRUE(read("wall.refinement=60.rtf").contains(reason)) << "the report";
}

// A strength search's answer line carried its whole explanation inside a link target, quotes and
// tags included, so that the console and the log showed "[The Factor on Strength has been
// bracketed ... &plusmn; ... Click here for further information.\">more.". Every line the
// program writes is plain text: the shipped examples and the four models of slope, wall, sheet
// pile and footing (three in strength mode, two with two scenarios), solved from the command line.
TEST_F(Program, RegressionNoMarkupReachesTheConsoleOrTheLog) {
    struct Model {
        QString path;
        int nodes;
    };
    const QDir examples(QStringLiteral(VIREO_EXAMPLES));
    std::vector<Model> models;
    for (const QString& name : examples.entryList({"*.vireo"}, QDir::Files, QDir::Name))
        models.push_back({examples.filePath(name), 60});
    for (const char* name : {"sand-slope-phi36", "gravity-wall-sand-two-scenarios",
                             "sheet-pile-sand-two-scenarios", "prandtl-half-footing"})
        models.push_back({vireo::test::dataPath(QStringLiteral("model/%1.vireo").arg(name)), 120});
    ASSERT_EQ(models.size(), 9u);
    // A tag of the markup the messages use, an entity, or the remains of a broken attribute.
    const QRegularExpression markup(
        QStringLiteral("</?(a|b|p|br|font|html|body|table|tr|td|th|i|u|sub|sup|span|div|li|ul|ol)( |/?>)|"
                       "&[a-zA-Z]+;|&#[0-9]+;|\">"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Model& model : models) {
        const QString file = QFileInfo(model.path).fileName();
        SCOPED_TRACE(file.toStdString());
        QFile::remove(folder.filePath(file));
        ASSERT_TRUE(QFile::copy(model.path, folder.filePath(file)));
        const Outcome outcome =
            run({"-x", QStringLiteral("-p:refinement=%1").arg(model.nodes), "-ns", "-nr", file});
        EXPECT_TRUE(outcome.output.contains("adequacy factor on", Qt::CaseInsensitive))
            << outcome.output.toStdString();
        const QRegularExpressionMatch onConsole = markup.match(outcome.output);
        EXPECT_FALSE(onConsole.hasMatch()) << onConsole.captured(0).toStdString() << " in\n"
                                           << outcome.output.toStdString();
        // The run's log: the echo of its console beside the project, and a log file if one is kept.
        QStringList logs{folder.filePath(
            QStringLiteral("%1.refinement=%2.txt").arg(QFileInfo(file).completeBaseName()).arg(model.nodes))};
        QDirIterator kept(folder.path(), {"logfile.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (kept.hasNext())
            logs << kept.next();
        for (const QString& path : logs) {
            QFile log(path);
            ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(log.readAll());
            EXPECT_TRUE(text.contains("adequacy factor on", Qt::CaseInsensitive))
                << path.toStdString() << "\n"
                << text.toStdString();
            const QRegularExpressionMatch inLog = markup.match(text);
            EXPECT_FALSE(inLog.hasMatch()) << inLog.captured(0).toStdString() << " in\n"
                                           << text.toStdString();
            log.close();
            log.remove();
        }
    }
}

// The blocks of a mechanism whose weight the adequacy factor scales did not balance: the report
// took the load case's stored value, the negated optimum, for the factor, and so turned the
// factored weight upwards. The gravity wall and the sheet pile (a strength search, two scenarios,
// water on both sides of the pile) printed "kfx::Error: vertical equilibrium not satisfied" for
// each block and their reports read "unavailable"; every block now balances.
TEST_F(Program, RegressionEveryBlockOfAMechanismWithAnAdequacyWeightBalances) {
    for (const char* name : {"gravity-wall-sand-two-scenarios", "sheet-pile-sand-two-scenarios"}) {
        SCOPED_TRACE(name);
        const QString file = QStringLiteral("%1.vireo").arg(name);
        ASSERT_TRUE(QFile::copy(vireo::test::dataPath("model/" + file), folder.filePath(file)));
        const Outcome outcome = run({"-x", "-p:refinement=120", "-ns", "-nl", "-sf:_run", file});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.output.contains("kfx::Error")) << outcome.output.toStdString();
        // A strength search draws no free bodies (as the report options refuse them in that mode):
        // the report says so in one line, and no entry of it reads "unavailable".
        const QString report = read(QStringLiteral("%1_run.rtf").arg(name));
        EXPECT_TRUE(report.contains("Free-body diagrams are not available for a project solved by factoring"))
            << "the report says why it has no free bodies";
        EXPECT_FALSE(report.contains("unavailable"));
    }
}

// Ctrl+C during a command-line solve stops the solve, not the process: the run says so, writes no
// answer, report or solution line, and exits with the interrupt's code. (An interrupt once ended
// the process at once, or, caught nowhere, left a batch script nothing to tell a stop from a crash.)
TEST_F(Program, AnInterruptStopsTheSolveAndWritesNoAnswer) {
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"),
                            folder.filePath("anchor.vireo")));
    QProcess program;
    prepare(program);
    program.start(QStringLiteral(VIREO_PROGRAM),
                  {"-x", "-p:refinement=1000", "-ns", "-sf:_run", "-sl:solution", "anchor.vireo"});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    // The first pass's row: the solve is under way.
    while (!output.contains("Scen.") && program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        output += program.readAll();
    }
    ASSERT_EQ(program.state(), QProcess::Running) << output.toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    const bool ended = program.waitForFinished(120000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "the solve went on after the interrupt";
    output += program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 130) << output.toStdString();
    EXPECT_TRUE(output.contains("The solve was stopped by an interrupt")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("solution.csv")));
    EXPECT_FALSE(QFile::exists(folder.filePath("anchor.refinement=1000_run.rtf")));
}

// Small hostile project files ended the program with SIGSEGV (30,000 nested elements) or took
// gigabytes (a compressed file inflating to 400 MB, an entity used 50,000 times). Each now ends
// with its reason and exit code 1, and leaves nothing behind.
TEST_F(Program, RegressionHostileProjectFilesEndWithTheirReason) {
    QFile shipped(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray project = shipped.readAll();
    const auto inSupport = [&](const QByteArray& added) {
        return QByteArray(project).replace("<support>", "<support>" + added);
    };
    const QByteArray deep = QByteArray("<a>").repeated(30000);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"deep.vireo", deep, "its elements are nested more than 200 deep"},
        {"deepInProject.vireo", inSupport(deep + QByteArray("</a>").repeated(30000)),
         "its elements are nested more than 200 deep"},
        {"inflates.vireo", qCompress(inSupport("<!--" + QByteArray(33 * 1024 * 1024, 'x') + "-->"), 9),
         "could not be opened: it inflates to"},
        {"entity.vireo",
         "<!DOCTYPE Corvane [<!ENTITY a \"" + QByteArray(100000, 'a') + "\">]>" +
             project.mid(project.indexOf("<VIREO_file"))
                 .replace("comments=\"", "comments=\"" + QByteArray("&a;").repeated(50000)),
         "it declares an entity, which no project file does"},
        {"junk.vireo", inSupport(QByteArray("<junk a=\"1\"/>\n").repeated(260000)),
         "it holds more than 250000 elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const Outcome outcome = run({"-x", "-ns", c.name});
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(QString("The file %1 could not be opened: ").arg(c.name)))
            << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        EXPECT_FALSE(QFile::exists(folder.filePath(QString(c.name).replace(".vireo", ".rtf"))));
    }
}

// A file whose name held the byte 0xFF "did not exist", and the console dropped what stood between
// "<" and ">" in a name, so the run named a file it never used. The file is found, its outputs lie
// beside it under the same bytes, and the console names it as it is.
TEST_F(Program, RegressionAFileNameIsUsedAndShownAsItIs) {
    QTextCodec* before = QTextCodec::codecForLocale();
    kfx::installFileNameCodec(); // so that this process hands the child the name's own bytes
    const QByteArray raw = "wall<1>\xff";
    const QString name = QFile::decodeName(raw);
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo"),
                            folder.filePath(name + ".vireo")));
    const Outcome outcome = run({"-x", "-ns", "-nr", "-p:refinement=30", name + ".vireo"}, "C.UTF-8");
    QTextCodec::setCodecForLocale(before);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_FALSE(outcome.output.contains("does not exist")) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains("Opened file wall<1>")) << outcome.output.toStdString();
    const QByteArray log = QFile::encodeName(folder.path()) + "/" + raw + ".refinement=30.txt";
    EXPECT_EQ(::access(log.constData(), F_OK), 0) << "the log beside the input, under its bytes";
}

} // namespace
