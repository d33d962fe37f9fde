/*
 * Runs the application's self-test mode from the command line to the files it leaves behind, with
 * the solve replaced by a fixed answer. A test writes a real project file with testFile(),
 * runApp() executes a new application on it and returns the exit code, and the test then reads
 * back the .sol line, the XML results or the rewritten project. The accepted answer lives in the
 * project file and the actual one in the Solving object, so a test makes a pass or a failure by
 * choosing the two numbers. Silent mode, messenger, version text and file tag belong to the whole
 * process, so the fixture puts them back after a test.
 */
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/TestInformation.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// An application whose solve answers a fixed adequacy factor and counts the solves.
class Solving : public kfx::Application {
public:
    Solving(const QStringList& arguments, double answer) : kfx::Application(arguments), answer_(answer) {}
    kfx::SolveResult solveProject(QString* text, kfx::Feedback*) override {
        // Counted before anything else, so a count of 0 proves that the run never reached the
        // solve.
        ++solves;
        if (text)
            *text = solverText;
        kfx::SolveResult result;
        result.call = kfx::SolveCallStatus::Completed;
        // One solved scenario; criticalScenario counts from 1, so 1 names this entry.
        result.scenarios = {{kfx::ScenarioStatus::Solved, answer_, true}};
        result.criticalScenario = 1;
        result.adequacyFactor = answer_;
        return result;
    }
    // Claims success without creating a file, so no test here may look for a report.
    bool writeReport(const QString&) override { return true; }
    int solves = 0;
    QString solverText;

private:
    double answer_;
};

// A file that cannot be opened reads as empty bytes, so the prefix and suffix checks on it fail
// instead of stopping the test.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDomElement firstSuite(const QString& path) {
    // A missing or malformed file leaves the document empty, and the chain below then gives a null
    // element, not an error.
    QDomDocument document;
    document.setContent(readBytes(path));
    return document.documentElement().firstChildElement("testsuite");
}

// Lists the child elements in document order and passes over text and comments, so a test can
// check order as well as presence.
QStringList childNames(const QDomElement& element) {
    QStringList names;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

class RegressionRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        kfx::Project::currentFileTag() = QStringLiteral("VIREO_file_V_3_6_1");
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setSilentMode(false);
        // A test may have set a messenger that is a local of its body, so the pointer must not
        // stay for the next test.
        kfx::Application::setMessenger(nullptr);
        kfx::Project::currentFileTag() = kfx::Project::fileFormatTemplate();
        kfx::Application::versionText() = QStringLiteral("0");
    }
    /// A project file whose test expects the answer and runs as often as said.
    QString testFile(const QString& name, double accepted, int frequent) {
        // A separate, short-lived application holds the project while it is saved, so preparing a
        // file leaves app and its solve count alone.
        kfx::Application maker;
        auto* project = new kfx::Project();
        maker.setProject(project);
        project->setName(name);
        kfx::TestInformation& record = project->testInformation();
        record.setHasTestInformation(true);
        record.setAnswerAccepted(accepted);
        record.setFrequent(frequent);
        const QString path = folder.filePath(name + ".vireo");
        // ASSERT_TRUE cannot stand in a function that returns a value; after a failed save the
        // test goes on and the path is still returned.
        EXPECT_TRUE(project->save(path, true));
        return path;
    }
    int runApp(const QStringList& arguments, double answer) {
        // Destroys the previous application first; the assignment below alone would have two alive
        // while the new one is built. The new one stays after exec(), so a test can ask it for its
        // answer and its solves.
        app.reset();
        app = std::make_unique<Solving>(QStringList{"vireo"} + arguments, answer);
        return app->exec();
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::unique_ptr<Solving> app;
};

// The error is a percentage of the actual answer, not of the expected one: 0.0025 / 2.5025 gives
// 0.0999001 and passes, where dividing by 2.5 would give 0.1. Likewise 0.1 / 2.6 gives 3.84615. An
// actual answer of 0 divides by zero, so the error is inf or nan and the line fails even when 0
// was expected.
TEST_F(RegressionRun, TheExpectedAnswerCheckWritesOneLineThatPassesWithinATenthOfAPercent) {
    struct Case {
        double answer;
        double expected;
        const char* line;
    };
    const Case cases[] = {
        {2.5025, 2.5, "2.5025,0.0999001,1.5,PASS"},
        {2.6, 2.5, "2.6,3.84615,1.5,FAIL"},
        {0, 2.5, "0,inf,1.5,FAIL"},
        {0, 0, "0,nan,1.5,FAIL"},
        {-1, -1, "-1,0,1.5,PASS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfx::Application::expectedAnswerLine(c.answer, c.expected, 1.5), c.line) << c.answer;

    // The number after the file name is the expected answer that asks for the check. The line goes
    // to the full file name plus ".sol", here wall.vireo.sol.
    const QString file = testFile("wall", 2.5, 3);
    EXPECT_EQ(runApp({file, "2.5"}, 2.5025), 0);
    EXPECT_EQ(app->answer(), 2.5025) << "the answer is the solve's factor";
    const QByteArray sol = readBytes(file + ".sol");
    EXPECT_TRUE(sol.startsWith("2.5025,0.0999001,")) << sol.constData();
    EXPECT_TRUE(sol.endsWith(",PASS")) << "one line without a line break";
    EXPECT_EQ(runApp({file, "2.5"}, 2.6), 0) << "the check does not change the exit code";
    EXPECT_TRUE(readBytes(file + ".sol").endsWith(",FAIL")) << "the line is replaced";
}

// The runs share one results file and append to it, so the list checked at the end depends on
// their order. A new application serves each run, so its solve count starts at 0 again.
TEST_F(RegressionRun, EachTestedFileAddsOneCaseToTheFirstSuiteAndSkippedFilesAreNotSolved) {
    QDir::setCurrent(folder.path());
    const QString results = path("r.xml");
    const QString passing = testFile("pass", 2.5, kfx::TestInformation::always);
    const QString failing = testFile("fail", 2.5, kfx::TestInformation::daily);
    const QString never = testFile("never", 2.5, kfx::TestInformation::never);
    const QString release = testFile("release", 2.5, kfx::TestInformation::beforeRelease);

    EXPECT_EQ(runApp({"-selftest", "-xr:" + results, "-o:" + passing}, 2.5), 0);
    EXPECT_EQ(app->solves, 1);
    // 3.0 against the accepted 2.5 is a failed test, yet the run ends with 0: the failure is told
    // in the XML, not by the exit code.
    EXPECT_EQ(runApp({"-selftest", "-xr:" + results, "-o:" + failing}, 3.0), 0);
    EXPECT_EQ(runApp({"-selftest", "-xr:" + results, "-o:" + never}, 2.5), 0);
    EXPECT_EQ(app->solves, 0) << "a test marked Never is not solved";
    EXPECT_EQ(runApp({"-selftest", "-fr:nightly", "-xr:" + results, "-o:" + release}, 2.5), 0);
    EXPECT_EQ(app->solves, 0) << "a nightly run skips the tests before a release";

    const QDomElement suite = firstSuite(results);
    ASSERT_FALSE(suite.isNull());
    EXPECT_TRUE(suite.attribute("name").startsWith('{'));
    QStringList names;
    // Builds one text for each case, such as "pass.vireo:details,temperatureTests". Comparing the
    // whole list also catches a repeated case, a wrong order of cases and a misplaced child:
    // "skipped" comes first and "failure" last.
    for (QDomElement c = suite.firstChildElement("testcase"); !c.isNull();
         c = c.nextSiblingElement("testcase"))
        names << c.attribute("name") + ":" + childNames(c).join(',');
    EXPECT_EQ(names, (QStringList{"pass.vireo:details,temperatureTests",
                                  "fail.vireo:details,temperatureTests,failure",
                                  "never.vireo:skipped,details,temperatureTests",
                                  "release.vireo:skipped,details,temperatureTests"}));
    const QDomElement first = suite.firstChildElement("testcase");
    EXPECT_EQ(first.attribute("classname"), "win.64.gui..");
    const QDomElement details = first.firstChildElement("details");
    EXPECT_EQ(details.attribute("filePath"), passing);
    // Reaches the third child of details by position, so an element added before it would break
    // this check.
    EXPECT_EQ(details.firstChildElement().nextSiblingElement().nextSiblingElement().attribute("answerActual"),
              "2.5");
    // The second case is the failing one: 0.5 / 3 is 16.6667 percent. The limit here is 0.01,
    // tighter than the tenth of a percent of the .sol line.
    EXPECT_EQ(first.nextSiblingElement().firstChildElement("failure").attribute("message"),
              "Actual answer 3 != accepted answer 2.5 (error = 16.6667 > 0.01)");
}

TEST_F(RegressionRun, AnUnreadableTestWithoutASideFileEndsWithCodeTwo) {
    const QString broken = path("broken.vireo");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    // Closing flushes the bytes, which the run reads through its own handle.
    file.close();
    EXPECT_EQ(runApp({"-selftest", "-xr:" + path("r.xml"), "-o:" + broken}, 2.5), 2);
    EXPECT_FALSE(QFile::exists(path("r.xml")));

    // A side file supplies the test of a file that cannot be read; the failed open is reported.
    QFile side(broken + ".test");
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write(R"(<TestInformation><Input frequent="3" answerAccepted="1"/></TestInformation>)");
    side.close();
    EXPECT_EQ(runApp({"-selftest", "-xr:" + path("r.xml"), "-o:" + broken}, 2.5), 0);
    const QDomElement testCase = firstSuite(path("r.xml")).firstChildElement("testcase");
    // The case carries the project file's name, not that of the side file.
    EXPECT_EQ(testCase.attribute("name"), "broken.vireo");
    EXPECT_FALSE(testCase.firstChildElement("failure").isNull());
}

TEST_F(RegressionRun, EditingTheTestInformationRewritesTheFileCompressedWithoutSolving) {
    const QString file = testFile("edited", 2.5, 3);
    // The editor the interface gives.
    class Editor : public kfx::Messenger {
    public:
        // Changes the record in place and leaves its frequency alone, so the 3 read back later
        // shows that untouched fields survive the rewrite.
        bool editTestInformation(kfx::TestInformation& record) override {
            record.setAnswerAccepted(4.25);
            record.setComments("checked by hand");
            return true;
        }
    } editor;
    kfx::Application::setMessenger(&editor);
    EXPECT_EQ(runApp({"-selftest", "-edit", file}, 1.0), 0);
    EXPECT_EQ(app->solves, 0);
    const QByteArray bytes = readBytes(file);
    // Plain XML would begin with "<".
    EXPECT_FALSE(bytes.startsWith("<")) << "written compressed";
    QDomDocument document;
    ASSERT_TRUE(kfx::Project::readFileIntoDocument(file, document));
    // Exactly one element: the rewrite replaces the old record and does not add a second.
    EXPECT_EQ(document.documentElement().elementsByTagName("TestInformation").size(), 1);
    // Reading into a new record makes sure the values come from the file and not from the one the
    // editor changed.
    kfx::TestInformation back(nullptr);
    back.read(document.documentElement(), QString());
    EXPECT_EQ(back.answerAccepted(), 4.25);
    EXPECT_EQ(back.comments(), "checked by hand");
    EXPECT_EQ(back.frequent(), 3);

    // A missing file ends with 1, unlike the 2 of a file that is there but holds no readable test.
    EXPECT_EQ(runApp({"-selftest", "-edit", path("missing.vireo")}, 1.0), 1);
}

} // namespace
