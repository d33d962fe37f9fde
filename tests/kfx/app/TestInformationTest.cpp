/*
 * Exercises TestInformation as stored in a project file, as read from XML or a side file, as a
 * filter on which tests run, and as the writer of test cases in a results document. The fixture
 * sets static version values before it creates an application and a project, and puts values back
 * after each test. The round trip saves the current project, opens the file and compares fields.
 * The other tests build their own records, with or without a project, and inspect the resulting
 * XML through tag names and attributes.
 */
#include "kfx/app/TestInformation.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using kfx::TestInformation;

// Text and comment nodes are passed over, and names come in document order, so comparing the
// result with a list checks the order and number of the children as well as their presence.
QStringList testInformationTestChildNames(const QDomElement& element) {
    QStringList names;
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

// The version text and the file tag are static state that outlives a test, so they are set before
// the application exists and reset after it is gone. Tests reach the project through the
// application instead of keeping a pointer in the fixture.
class TestInformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        kfx::Project::currentFileTag() = QStringLiteral("VIREO_file_V_3_6_1");
        app = std::make_unique<kfx::Application>();
        app->setProject(new kfx::Project());
    }
    void TearDown() override {
        // The application is destroyed first, while the version and tag it was created under are
        // still in place.
        app.reset();
        kfx::Project::currentFileTag() = kfx::Project::fileFormatTemplate();
        kfx::Application::versionText() = QStringLiteral("0");
    }
    kfx::Project* project() const { return app->project(); }
    QString path(const QString& name) const { return folder.filePath(name); }
    // True only if the file opens and takes every byte. The QFile closes when it leaves scope, so
    // the content is on disk by the time a test reads the path.
    static bool write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    /// One test case written into a fresh skeleton.
    static QDomElement testCase(const TestInformation& record, double answer, const QString& outcome,
                                const QString& solverText = QString()) {
        // The static variable holds the document after the return. Each call assigns a new
        // skeleton, so children from an earlier case don't pile up and the first testcase element
        // is the one just written.
        static QDomDocument results;
        results = TestInformation::resultsSkeleton();
        record.writeTestCase(results, "walls", "wall.vireo", "tests/walls/wall.vireo", answer, 1500, outcome,
                             solverText, "the run's log");
        return results.documentElement().firstChildElement("testsuite").firstChildElement("testcase");
    }

    QTemporaryDir folder;
    std::unique_ptr<kfx::Application> app;
};

TEST_F(TestInformationTest, TheRecordTravelsWithTheProjectFile) {
    TestInformation& record = project()->testInformation();
    EXPECT_FALSE(record.hasTestInformation());
    ASSERT_TRUE(project()->save(path("plain.vireo"), false));
    EXPECT_FALSE(QFile(path("plain.vireo")).open(QIODevice::ReadOnly) &&
                 QString::fromUtf8(QFile(path("plain.vireo")).readAll()).contains("TestInformation"));

    record.setHasTestInformation(true);
    record.setFrequent(TestInformation::beforeRelease);
    record.setMode(1);
    record.setArch(2);
    record.setAnswerTol(0.5);
    record.setAnswerAccepted(5.14159);
    record.setAnswerTheory(5.1416);
    // The result is in percent: 0.00001 / 5.14159 × 100 is about 0.00019449, which is checked
    // after reopening with a margin of 1e-9.
    record.setDiscrepancy(TestInformation::percentDifference(5.14159, 5.1416));
    record.setOnline(true);
    record.setSection("Footings");
    record.setSubsection("Undrained");
    record.setComments("strip footing");
    record.setFailOnDiagnosticWarning(true);
    // The arguments are x, y, temperature, tolerance and time. The second check adds a negative
    // and a fractional coordinate and a zero time.
    record.temperatureTests().emplace_back(1, 2, 20, 5, 3600);
    record.temperatureTests().emplace_back(-1, 0.5, 40, 1, 0);
    ASSERT_TRUE(project()->save(path("test.vireo"), true));

    ASSERT_TRUE(kfx::Project::openAsCurrent(path("test.vireo")));
    // The project is fetched again because opening made another one current; the reference taken
    // at the top of the test belongs to the earlier project and isn't used from here on.
    const TestInformation& back = project()->testInformation();
    EXPECT_TRUE(back.hasTestInformation());
    EXPECT_EQ(back.frequent(), 2);
    EXPECT_EQ(back.mode(), 1);
    EXPECT_EQ(back.arch(), 2);
    // The comparisons are exact, so the numbers must be written with enough digits to give the
    // same double when read back.
    EXPECT_EQ(back.answerTol(), 0.5);
    EXPECT_EQ(back.answerAccepted(), 5.14159);
    EXPECT_EQ(back.answerTheory(), 5.1416);
    EXPECT_NEAR(back.discrepancy(), 0.000194491, 1e-9);
    EXPECT_TRUE(back.online());
    EXPECT_EQ(back.section(), "Footings");
    EXPECT_EQ(back.subsection(), "Undrained");
    EXPECT_EQ(back.comments(), "strip footing");
    EXPECT_TRUE(back.failOnDiagnosticWarning());
    ASSERT_EQ(back.temperatureTests().size(), 2u);
    EXPECT_EQ(back.temperatureTests()[0].time(), 3600) << "the file keeps the times";

    // The text form carries no time.
    TestInformation edited(nullptr);
    edited.setTemperatureTestsText(back.temperatureTestsText() + "\n\nnot a check");
    EXPECT_EQ(back.temperatureTestsText(),
              "x: 1 y: 2 Temperature: 20 Tolerance: 5\nx: -1 y: 0.5 Temperature: 40 Tolerance: 1");
    // The text had two checks, a blank line and a line in no known form. The last two are dropped
    // without disturbing the checks before them.
    ASSERT_EQ(edited.temperatureTests().size(), 2u);
    EXPECT_EQ(edited.temperatureTests()[0].time(), 0);
    EXPECT_EQ(edited.temperatureTests()[1].temperature(), 40);
}

TEST_F(TestInformationTest, ElementsWithoutInputAndSideFilesAreRead) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray(
        R"(<VIREO_file_V_3_6_1><support/><kfx_Project Name="Wall A" comments="old"/><TestInformation/></VIREO_file_V_3_6_1>)")));
    TestInformation bare(nullptr);
    // There is no none.vireo.test, so the element itself is read. It has no Input, yet its
    // presence turns the test information on and the defaults stand: tolerance 0.01 and frequency
    // 0.
    bare.read(document.documentElement(), path("none.vireo"));
    EXPECT_TRUE(bare.hasTestInformation());
    EXPECT_EQ(bare.answerTol(), 0.01);
    EXPECT_EQ(bare.frequent(), 0);
    EXPECT_EQ(bare.projectName(), "[Disabled] Wall A");
    EXPECT_EQ(bare.projectComments(), "[Disabled until a project is opened]\nold");
    // Without a project the name comes from the element that was read, behind a prefix, and the
    // setter leaves it unchanged.
    bare.setProjectName("ignored");
    EXPECT_EQ(bare.projectName(), "[Disabled] Wall A");
    QDomDocument saved;
    QDomElement root = saved.createElement("root");
    saved.appendChild(root);
    QDomNode node = root;
    bare.write(saved, node);
    EXPECT_EQ(
        testInformationTestChildNames(root.firstChildElement("TestInformation").firstChildElement("Input")),
        QStringList{"Online"});
    EXPECT_EQ(root.firstChildElement("TestInformation").firstChildElement("Input").attribute("answerTol"),
              "0.01");

    // A side file takes the place of the element; numbers that do not parse read as 0.
    ASSERT_TRUE(write(
        path("side.vireo.test"),
        R"(<TestInformation><Input frequent="3" answerAccepted="x" answerTol="2"/></TestInformation>)"));
    // Setting 7 first shows that the unreadable "x" replaces an earlier value with 0. The
    // tolerance of 2 can only come from the side file, as the element would give 0.01.
    TestInformation side(project());
    side.setAnswerAccepted(7);
    side.read(document.documentElement(), path("side.vireo"));
    EXPECT_EQ(side.frequent(), 3);
    EXPECT_EQ(side.answerAccepted(), 0);
    EXPECT_EQ(side.answerTol(), 2);

    TestInformation nothing(project());
    nothing.read(QDomNode(), path("none.vireo"));
    EXPECT_FALSE(nothing.hasTestInformation());
}

TEST_F(TestInformationTest, TheSelectionRunsWhatTheFrequencyAndTheBuildAdmit) {
    struct Case {
        int frequent, mode, platform, arch, selection;
        bool skipped;
    };
    // Columns follow the struct: frequency, mode, platform, arch, selection, expected skip.
    // Frequency 0 is skipped even under selection 0. Selection 2 admits frequencies 2 and 3 but
    // not 1, while selection 1 refuses 2. The last rows have a frequency that would run, so mode
    // 2, platform 3 or arch 1 alone causes the skip.
    const Case cases[] = {
        {0, 0, 0, 0, 0, true},  {1, 0, 0, 0, 0, false}, {2, 0, 0, 0, 1, true},  {1, 0, 0, 0, 1, false},
        {1, 0, 0, 0, 2, true},  {2, 0, 0, 0, 2, false}, {3, 0, 0, 0, 2, false}, {2, 0, 0, 0, 3, true},
        {3, 0, 0, 0, 3, false}, {3, 1, 1, 2, 0, false}, {3, 2, 0, 0, 0, true},  {3, 0, 3, 0, 0, true},
        {3, 0, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        TestInformation record(nullptr);
        record.setFrequent(c.frequent);
        record.setMode(c.mode);
        record.setPlatform(c.platform);
        record.setArch(c.arch);
        EXPECT_EQ(record.isSkipped(c.selection), c.skipped)
            << c.frequent << ' ' << c.mode << ' ' << c.platform << ' ' << c.arch << ' ' << c.selection;
    }
}

TEST_F(TestInformationTest, TestCasesRecordPassesFailuresSkipsAndCrashes) {
    struct Case {
        const char* what;
        double accepted, tolerance, answer;
        QString outcome, solverText;
        QStringList children;
        QString failure;
    };
    const QStringList passed{"details", "temperatureTests"};
    // The error is a percentage of the actual answer: |2.6 − 2.5| / 2.6 × 100 = 3.84615. An error
    // equal to the tolerance passes: |3 − 2| / 2 × 100 = 50. An actual answer of 0 gives inf, or
    // nan for 0 against 0, and both must fail, though a bare "nan > 0.01" would be false. A
    // skipped case gets no failure despite its answer of 0.
    const Case cases[] = {
        {"pass", 2.5, 0.01, 2.5, "", "", passed, ""},
        {"error equal to the tolerance", 3, 50, 2, "", "", passed, ""},
        {"fail", 2.5, 0.01, 2.6, "", "", passed + QStringList{"failure"},
         "Actual answer 2.6 != accepted answer 2.5 (error = 3.84615 > 0.01)"},
        {"skip", 2.5, 0.01, 0, "skip", "", QStringList{"skipped"} + passed, ""},
        {"crash", 2.5, 0.01, 0, "Error: boom", "", QStringList{"error"} + passed + QStringList{"failure"},
         "Actual answer 0 != accepted answer 2.5 (error = inf > 0.01)"},
        {"nothing against nothing", 0, 0.01, 0, "", "", passed + QStringList{"failure"},
         "Actual answer 0 != accepted answer 0 (error = nan > 0.01)"},
        {"warning", 2.5, 0.01, 2.5, "", "Solver WARNING: weak", passed + QStringList{"failure"},
         "Solver WARNING: weak"},
    };
    for (const Case& c : cases) {
        TestInformation record(project());
        record.setAnswerAccepted(c.accepted);
        record.setAnswerTol(c.tolerance);
        // Set for every row, but only the last has a warning in its solver text. That row fails
        // although its answer matches exactly.
        record.setFailOnDiagnosticWarning(true);
        const QDomElement element = testCase(record, c.answer, c.outcome, c.solverText);
        EXPECT_EQ(testInformationTestChildNames(element), c.children) << c.what;
        // A missing failure element is a null element whose attribute reads as an empty string, so
        // passing rows compare equal to "".
        EXPECT_EQ(element.firstChildElement("failure").attribute("message"), c.failure) << c.what;
    }

    // The detail rows and the temperature checks of one case.
    project()->setName("Wall A");
    project()->setComments("benchmark");
    TestInformation record(project());
    record.setAnswerAccepted(2.5);
    record.temperatureTests().emplace_back(1, 2, 20, 5, 0);
    const QDomElement element = testCase(record, 2.5, "");
    EXPECT_EQ(element.attribute("classname"), "win.64.gui.walls");
    // The duration was passed as 1500 and is written divided by 1000.
    EXPECT_EQ(element.attribute("time").toDouble(), 1.5);
    QStringList rows;
    for (QDomElement d = element.firstChildElement("details").firstChildElement(); !d.isNull();
         d = d.nextSiblingElement())
        rows << d.attributes().item(0).nodeName() + "=" + d.attributes().item(0).nodeValue();
    // Stops the test on a wrong count, so that the indexing below stays in range. The first row
    // holds the time of the run and is checked by its prefix only.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_TRUE(rows[0].startsWith("time_now="));
    EXPECT_EQ(rows.mid(1),
              (QStringList{"answerAccepted=2.5", "answerActual=2.5", "tolerance=0.01", "online=false",
                           "name=Wall A", "answerTheory=0", "section=", "subsection=", "discrepancy=0",
                           "projectName=Wall A", "projectComments=benchmark"}));
    EXPECT_EQ(element.firstChildElement("temperatureTests").attribute("number"), "1");
    // The answer itself matches, so this failure comes from the temperature check alone: an actual
    // temperature of 0 makes the relative error infinite, above the tolerance of 5.
    EXPECT_EQ(element.firstChildElement("failure").attribute("message"),
              "Actual temperature 0 != accepted temperature 20 (error = inf > 5 at (1, 2))");

    // A results document without a suite takes nothing.
    QDomDocument empty;
    record.writeTestCase(empty, "", "a", "a", 1, 1, "", "", "");
    EXPECT_TRUE(empty.documentElement().isNull());
}

} // namespace
