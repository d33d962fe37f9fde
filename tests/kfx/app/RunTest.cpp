#include "kfx/app/Application.h"
#include "kfx/app/Console.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/object/List.h"
#include "kfx/object/PropertyOverrides.h"
#include "kfx/object/XmlIO.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

QString runTestReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(RunFiles, BaseNamesOfTheOutputs) {
    const QStringList none{""};
    EXPECT_EQ(kfx::Application::outputBaseName("f.vireo", "", false, none), "f");
    EXPECT_EQ(kfx::Application::outputBaseName("f.vireo", "", true, {"", "cu:44=35"}), "f.cu_key44=35");
    EXPECT_EQ(kfx::Application::outputBaseName("f.vireo", "_a", true, {"", "cu:44=35"}), "f_a")
        << "the suffix wins over the property texts";
    EXPECT_EQ(kfx::Application::outputBaseName("f.vireo", "", true, {"", "b:3=4", "a:1=2"}),
              "f.b_key3=4a_key1=2");
    // A "." in a folder name does not start the extension.
    EXPECT_EQ(kfx::Application::outputBaseName("runs.v2/model", "", false, none), "runs.v2/model");
    EXPECT_EQ(kfx::Application::outputBaseName("runs.v2/model.vireo", "_x", false, none), "runs.v2/model_x");

    // A value's folder separators stay out of the names: the outputs lie beside the input.
    EXPECT_EQ(kfx::Application::outputBaseName("d/f.vireo", "", true, {"", "comments:3=see/notes\\x"}),
              "d/f.comments_key3=see_notes_x");
    EXPECT_EQ(kfx::Application::checkFileNames("d/f.vireo", true, {"", "comments=a/b"}).project,
              "d/f comments=a_b.vireo");

    EXPECT_EQ(kfx::Application::solutionFileName("res"), "res.csv");
    EXPECT_EQ(kfx::Application::solutionFileName("RES.CSV"), "RES.CSV");
    // ".csv" anywhere in the name, in any case, keeps it; without it the name gets ".csv" even
    // when a file or a folder of the bare name is there.
    EXPECT_EQ(kfx::Application::solutionFileName("runs.CSV.d/res"), "runs.CSV.d/res");
    EXPECT_EQ(kfx::Application::solutionFileName("/dev/null"), "/dev/null.csv");
    EXPECT_EQ(kfx::Application::solutionFileName("/tmp"), "/tmp.csv");
}

TEST(RunFiles, SolutionLinesHaveFiveDecimalsAndQuotedFields) {
    const QDateTime time(QDate(2026, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(kfx::Application::solutionHeader(), "Timestamp,Answer,Input file,Properties");
    // The line holds the adequacy factor as it is.
    EXPECT_EQ(kfx::Application::solutionLine(time, 1.234567891, "f.vireo", false, {""}),
              "09:05:02 07/03,1.23457,f.vireo,\n");
    EXPECT_EQ(kfx::Application::solutionLine(time, -2.0, "f.vireo", true, {"", "b:3=4", "a:1=2"}),
              "09:05:02 07/03,-2.00000,f.vireo, b:3=4 a:1=2\n");
    EXPECT_EQ(kfx::Application::solutionLine(time, -0.0, "f.vireo", false, {""}),
              "09:05:02 07/03,0.00000,f.vireo,\n");
    // A factor below 0.001 keeps six significant digits instead of becoming 0.00000; 0.001 itself
    // keeps the five decimals.
    EXPECT_EQ(kfx::Application::solutionLine(time, 1.2673e-7, "f.vireo", false, {""}),
              "09:05:02 07/03,1.26730e-07,f.vireo,\n");
    EXPECT_EQ(kfx::Application::solutionLine(time, 0.001, "f.vireo", false, {""}),
              "09:05:02 07/03,0.00100,f.vireo,\n");
    // A comma in a file name or a property would shift the columns.
    EXPECT_EQ(kfx::Application::solutionLine(time, 1.0, "a,b \"v\".vireo", true, {"", "name=x,y"}),
              "09:05:02 07/03,1.00000,\"a,b \"\"v\"\".vireo\",\" name=x,y\"\n");
}

// An application whose project files, solve and report are stand-ins that succeed or fail as told.
class FakeApplication : public kfx::Application {
public:
    using kfx::Application::Application;
    bool openProjectFile(const QString& fileName) override {
        opened << fileName;
        if (!canOpen)
            return false;
        setProject(new kfx::Project());
        return true;
    }
    bool saveProjectFile(const QString& fileName, bool compressed) override {
        saved << fileName;
        EXPECT_TRUE(compressed);
        return canSave;
    }
    kfx::SolveResult solveProject(QString*, kfx::Feedback*) override {
        ++solves;
        if (duringSolve)
            duringSolve();
        if (throwInSolve)
            throw std::runtime_error("broken");
        log("Adequacy factor " + QString::number(answer, 'f', 3));
        startOutputTable({"Iteration", "Adequacy on load"});
        addOutputTableRow({"1", QString::number(answer, 'g', 12)});
        kfx::SolveResult result;
        result.call = kfx::SolveCallStatus::Completed;
        result.scenarios = {{canSolve ? kfx::ScenarioStatus::Solved : kfx::ScenarioStatus::NoFactor,
                             canSolve ? answer : 0.0, canSolve}};
        result.criticalScenario = canSolve ? 1 : 0;
        result.adequacyFactor = canSolve ? answer : 0.0;
        return result;
    }
    bool writeReport(const QString& fileName) override {
        if (duringReport)
            duringReport();
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write("{\\rtf1}") > 0;
    }
    /// The crash handler's end of the process, recorded instead of taken.
    void endProcess(int code) override { endedWith = code; }
    int endedWith = -100;
    bool canOpen = true, canSave = true, canSolve = true, throwInSolve = false;
    int solves = 0;
    std::function<void()> duringSolve, duringReport;
    double answer = 1.2345678;
    QStringList opened, saved;
};

class Run : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QFile input("f.vireo");
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        kfx::Application::resetCrashCount();
    }
    void TearDown() override {
        application.reset();
        kfx::Console::setEchoFile(QString());
        kfx::Application::setMessenger(nullptr);
        kfx::Application::setSilentMode(false);
        kfx::Application::resetCrashCount();
        kfx::List::unplaced()->clear();
        QDir::setCurrent(previous);
    }
    FakeApplication& start(QStringList arguments) {
        arguments.prepend("vireo");
        application = std::make_unique<FakeApplication>(arguments);
        return *application;
    }

    QTemporaryDir folder;
    QString previous;
    std::unique_ptr<FakeApplication> application;
};

TEST_F(Run, ACompleteRunWritesItsFilesAndEndsWithZero) {
    FakeApplication& app = start({"-p:cu:44=35", "-x", "-sl:res", "f.vireo"});
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(app.opened, QStringList{"f.vireo"});
    EXPECT_EQ(app.saved, QStringList{"f.cu_key44=35." + QCoreApplication::applicationName()});
    EXPECT_TRUE(QFile::exists("f.cu_key44=35.rtf"));
    const QString echo = runTestReadAll("f.cu_key44=35.txt");
    EXPECT_TRUE(echo.contains("Adequacy factor 1.235\n")) << echo.toStdString();
    EXPECT_TRUE(echo.contains("It#\tA.L.\t\n1\t1.23457\t"));
    const QStringList lines = runTestReadAll("res.csv").split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Timestamp,Answer,Input file,Properties");
    EXPECT_TRUE(lines[1].endsWith(",1.23457,f.vireo, cu:44=35")) << lines[1].toStdString();

    // A second run appends without a second header.
    application.reset();
    EXPECT_EQ(start({"-x", "-nr", "-nl", "-sl:res.csv", "f.vireo"}).exec(), 0);
    EXPECT_EQ(runTestReadAll("res.csv").count("Timestamp"), 1);
    EXPECT_EQ(runTestReadAll("res.csv").count('\n'), 3);
    EXPECT_TRUE(application->saved.isEmpty()) << "nothing changed, nothing saved";
}

TEST_F(Run, TheOverridesApplyToTheCommandLinesOwnFileOnly) {
    FakeApplication& app = start({"-p:cu:44=35", "-x", "f.vireo"});
    const kfx::PropertyOverrides* given = app.propertyOverridesFor("f.vireo");
    ASSERT_NE(given, nullptr);
    EXPECT_TRUE(given->hasPropertyOverride(44, "cu"));
    EXPECT_EQ(app.propertyOverridesFor(QDir::current().filePath("f.vireo")), given)
        << "the same file, named in full";
    EXPECT_EQ(app.propertyOverridesFor("g.vireo"), nullptr)
        << "another file opened meanwhile is read as it stands";
    // The same file reached another way is the same file; a copy of it is another.
    ASSERT_TRUE(QDir().mkdir("sub"));
    ASSERT_TRUE(QFile::link("f.vireo", "symbolic.vireo"));
    ASSERT_EQ(::link("f.vireo", "hard.vireo"), 0);
    ASSERT_TRUE(QFile::copy("f.vireo", "copy.vireo"));
    const struct {
        const char* path;
        bool same;
    } ways[] = {
        {"sub/../f.vireo", true}, {"./sub/.././f.vireo", true}, {"symbolic.vireo", true},
        {"hard.vireo", true},     {"copy.vireo", false},        {"sub/f.vireo", false},
    };
    for (const auto& way : ways)
        EXPECT_EQ(app.propertyOverridesFor(way.path), way.same ? given : nullptr) << way.path;
    application.reset();
    EXPECT_EQ(start({"-x", "f.vireo"}).propertyOverridesFor("f.vireo"), nullptr)
        << "a run without -p gives none";
}

struct FailureCase {
    const char* name;
    bool canOpen, canSave, canSolve;
    QStringList arguments;
};

TEST_F(Run, EveryFailedStepGivesANonZeroExit) {
    const FailureCase cases[] = {
        {"open", false, true, true, {"-x", "f.vireo"}},
        {"save", true, false, true, {"-x", "-p:cu:44=35", "f.vireo"}},
        {"solve", true, true, false, {"-x", "f.vireo"}},
        {"solution file", true, true, true, {"-x", "-sl:no/such/folder/res", "f.vireo"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeApplication& app = start(c.arguments);
        app.canOpen = c.canOpen;
        app.canSave = c.canSave;
        app.canSolve = c.canSolve;
        EXPECT_EQ(app.exec(), static_cast<int>(kfx::ExitCode::RunFailed));
        application.reset();
    }

    // The base opens through the project: an input that is no project file fails the run.
    kfx::Application base(QStringList{"vireo", "-x", "-nl", "f.vireo"});
    EXPECT_EQ(base.exec(), static_cast<int>(kfx::ExitCode::RunFailed));
    EXPECT_TRUE(base.outputText().contains("The file f.vireo could not be opened"));
}

// A killed run left a partial log: the old log was deleted first, then rebuilt line by line. The
// log is now written beside its place and renamed over it when the run ends; until then the old
// log stays whole.
TEST_F(Run, RegressionAStoppedRunLeavesTheOldLogWhole) {
    QFile old("f.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the log of the run before\n");
    old.close();
    FakeApplication& app = start({"-x", "-nr", "f.vireo"});
    bool checked = false;
    app.duringSolve = [&] {
        // What a run killed now leaves.
        EXPECT_EQ(runTestReadAll("f.txt"), "the log of the run before\n");
        EXPECT_TRUE(QFile::exists("f.txt.part"));
        checked = true;
    };
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(runTestReadAll("f.txt").contains("Adequacy factor 1.235\n"));
    EXPECT_FALSE(runTestReadAll("f.txt").contains("the log of the run before"));
    EXPECT_FALSE(QFile::exists("f.txt.part"));
}

// A log whose name was a folder went unnoticed with exit code 0, and so would a report or a
// solution file that cannot be written until after a long solve. Each is refused before the
// solve, with its reason and exit code 1.
TEST_F(Run, RegressionOutputsThatCannotBeWrittenAreRefusedBeforeTheSolve) {
    for (const char* folder : {"f_log.txt", "f_rep.rtf", "sol.csv"})
        ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"-x", "-sf:_log", "f.vireo"}, "The log f_log.txt cannot be written: it is a folder."},
        {{"-x", "-sf:_rep", "f.vireo"}, "The report f_rep.rtf cannot be written: it is a folder."},
        {{"-x", "-nr", "-sl:sol", "f.vireo"}, "The solution file sol.csv cannot be written: it is a folder."},
        {{"-x", "-nr", "-sl:no/such/folder/res", "f.vireo"},
         "The solution file no/such/folder/res.csv cannot be written: its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        FakeApplication& app = start(c.arguments);
        EXPECT_EQ(app.exec(), static_cast<int>(kfx::ExitCode::RunFailed));
        EXPECT_TRUE(app.outputText().contains(c.says)) << app.outputText().toStdString();
        EXPECT_EQ(app.solves, 0);
        application.reset();
    }
    EXPECT_FALSE(QFile::exists("f_log.txt.part"));
    // The log itself, when it can be written, holds why the run was refused.
    EXPECT_TRUE(
        runTestReadAll("f_rep.txt").contains("The report f_rep.rtf cannot be written: it is a folder."));
}

// A run in a folder that cannot be written to saved nothing and gave no reason, and its missing
// log was not mentioned. Every output that cannot be written is named with its reason.
TEST_F(Run, RegressionARunInAReadOnlyFolderSaysWhyForEachOutput) {
    ASSERT_TRUE(QDir().mkdir("locked"));
    QFile input("locked/f.vireo");
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.close();
    // The group too: the run keeps the group of root.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), all));
    ASSERT_TRUE(QFile::setPermissions("locked", all & ~QFileDevice::WriteOwner));
    FakeApplication& app = start({"-x", "-p:cu:44=35", "locked/f.vireo"});
    int code = 0;
    // Root may write anywhere: the run is made as the user "nobody".
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || seteuid(65534) == 0);
    code = app.exec();
    ASSERT_TRUE(!root || seteuid(0) == 0);
    QFile::setPermissions("locked", all);
    EXPECT_EQ(code, static_cast<int>(kfx::ExitCode::RunFailed));
    const QString output = app.outputText();
    for (const char* says : {"The log locked/f.cu_key44=35.txt cannot be written: its folder ",
                             "The modified project cannot be saved to locked/f.cu_key44=35.",
                             "The report locked/f.cu_key44=35.rtf cannot be written: its folder ",
                             "cannot be written to (", "Nothing was solved, saved or reported."})
        EXPECT_TRUE(output.contains(says)) << says << "\n" << output.toStdString();
    EXPECT_EQ(app.solves, 0);
    EXPECT_TRUE(app.saved.isEmpty());
}

// A solve without a result had its answer written to the solution file as if it were one.
TEST_F(Run, AFailedSolveWritesNoAnswer) {
    FakeApplication& app = start({"-x", "-nr", "-sl:res", "f.vireo"});
    app.canSolve = false;
    EXPECT_EQ(app.exec(), static_cast<int>(kfx::ExitCode::RunFailed));
    EXPECT_FALSE(QFile::exists("res.csv"));
}

// A run that went on past an internal fault ended with 0, as if what it wrote were whole: the
// sheet pile's blocks that did not balance printed "kfx::Error: vertical equilibrium not
// satisfied" while the report was written, and the report read "unavailable" in their place. Such
// a run says so on the console and in its log and ends with a code of its own; a run that failed
// keeps its failure's code.
TEST_F(Run, RegressionARunThatWentOnPastAnInternalFaultEndsAsIncomplete) {
    const auto fault = [] {
        kfx::diagnostic("vertical equilibrium not satisfied", "dlo::Solid::getReportData", 1, "Solid");
    };
    const struct {
        const char* name;
        bool inSolve, inReport, canSolve;
        kfx::ExitCode exit;
    } cases[] = {
        {"no fault", false, false, true, kfx::ExitCode::Success},
        {"a fault in the solve", true, false, true, kfx::ExitCode::Incomplete},
        {"a fault in the report", false, true, true, kfx::ExitCode::Incomplete},
        {"a fault in a solve without an answer", true, false, false, kfx::ExitCode::RunFailed},
    };
    const QString said = "The program reported 1 internal fault(s) during the run";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeApplication& app = start({"-x", "-sl:res", "f.vireo"});
        if (c.inSolve)
            app.duringSolve = fault;
        if (c.inReport)
            app.duringReport = fault;
        app.canSolve = c.canSolve;
        EXPECT_EQ(app.exec(), static_cast<int>(c.exit));
        const bool incomplete = c.exit == kfx::ExitCode::Incomplete;
        EXPECT_EQ(app.outputText().contains(said), incomplete) << app.outputText().toStdString();
        EXPECT_EQ(runTestReadAll("f.txt").contains(said), incomplete) << "the log";
        // The report and the answer were written all the same (a solve without one writes none).
        EXPECT_TRUE(QFile::exists("f.rtf"));
        EXPECT_EQ(runTestReadAll("res.csv").contains(",1.23457,f.vireo,"), c.canSolve);
        application.reset();
        QFile::remove("f.rtf");
        QFile::remove("res.csv");
    }
}

TEST_F(Run, ACrashInACommandLineRunEndsTheProcessWithAnError) {
    FakeApplication& app = start({"-x", "f.vireo"});
    app.throwInSolve = true;
    EXPECT_EQ(app.exec(), -1);
    EXPECT_EQ(app.endedWith, static_cast<int>(kfx::ExitCode::Crashed));
    EXPECT_TRUE(runTestReadAll("f.txt").contains("[[ An error has been encountered"));
    EXPECT_FALSE(runTestReadAll("f.txt").contains("At function")) << "named only with CV_CRASH";
}

class CrashAnswers : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override {
        offered << buttons;
        return (buttons & kfx::CancelButton) ? kfx::CancelButton : kfx::OkButton;
    }
    QList<int> offered;
};

TEST_F(Run, ThreeCrashesCanBeSurvivedTheFourthCloses) {
    CrashAnswers user;
    kfx::Application::setMessenger(&user);
    const int& endedWith = start({}).endedWith;
    const auto throwing = []() -> bool { throw kfx::Exception("fault"); };
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(kfx::Application::deliverGuarded(throwing, "kfx::KFXApplication::notify", 7));
    EXPECT_EQ(kfx::Application::crashCount(), 3);
    EXPECT_EQ(endedWith, -100);
    kfx::Application::deliverGuarded(throwing, "kfx::KFXApplication::notify", 7);
    EXPECT_EQ(user.offered, (QList<int>{kfx::OkButton | kfx::CancelButton, kfx::OkButton | kfx::CancelButton,
                                        kfx::OkButton | kfx::CancelButton, kfx::OkButton}));
    EXPECT_EQ(endedWith, 0) << "closing an interactive session is the user's choice";
    EXPECT_TRUE(kfx::Application::deliverGuarded([] { return true; }, "f", 1));

    qputenv("CV_CRASH", "1");
    EXPECT_TRUE(kfx::Application::crashText("kfx::KFXApplication::notify", 7)
                    .endsWith("\n\nAt function kfx::KFXApplication::notify line 7"));
    qunsetenv("CV_CRASH");
}

TEST_F(Run, TheCrashKeyAnsweredNoDoesNothingAndYesThrows) {
    class Answer : public kfx::Messenger {
    public:
        int messageBox(const QString&, const QString&, int, int, int) override { return answer; }
        int answer = kfx::NoButtonAnswer;
    } user;
    kfx::Application::setMessenger(&user);
    FakeApplication& app = start({});
    EXPECT_NO_THROW(kfx::KFXApplication::callCrash(app));
    user.answer = kfx::YesButton;
    EXPECT_THROW(kfx::KFXApplication::callCrash(app), kfx::Exception);
}

TEST_F(Run, LogAndSolutionLinesIgnoreADecimalCommaLocale) {
    const auto produce = [this] {
        QFile::remove("res.csv");
        QFile::remove("f.txt");
        FakeApplication& app = start({"-x", "-nr", "-sl:res", "f.vireo"});
        EXPECT_EQ(app.exec(), 0);
        char printed[32];
        std::snprintf(printed, sizeof printed, "%.2f", 0.5);
        // The clock may pass a second between the two runs: compare the lines without their times.
        QString result = runTestReadAll("f.txt") + runTestReadAll("res.csv").section(',', 1) + printed;
        result.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d( \\d\\d/\\d\\d)?"), "<time>");
        application.reset();
        return result;
    };
    const QString plain = produce();

    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the set-up script installs de_DE.UTF-8";
    char comma[32];
    std::snprintf(comma, sizeof comma, "%.2f", 0.5);
    EXPECT_STREQ(comma, "0,50") << "the locale does use a decimal comma";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // What every entry point does right after making the toolkit application.
    int argc = 0;
    kfx::Application::initialize(argc, nullptr);
    const QString german = produce();
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(german, plain);
    EXPECT_TRUE(plain.endsWith("0.50"));
    EXPECT_TRUE(plain.contains("1.23457"));
}

} // namespace
