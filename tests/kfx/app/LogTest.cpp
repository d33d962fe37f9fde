#include "kfx/app/Application.h"
#include "kfx/app/Console.h"
#include "kfx/app/ConsoleFeedback.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"
#include "kfx/object/List.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString logTestReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct CellCase {
    const char* cell;
    const char* shown;
};

TEST(ConsoleCells, NumbersTitlesAndLongTexts) {
    const CellCase cases[] = {
        {"3.14159265", "3.14159"},
        {"12.5", "12.5"},
        {"100", "100"},
        {"2.00001", "2.00001"},
        {"123456", "1.2e+05"},
        {"-0.5", "-0.5"},
        {"0.000004", "0"},
        {"-0.000004", "0"},
        {"99999.94", "99999.9"},
        // Digits before the decimal point are never cut.
        {"-1234567", "-1.2e+06"},
        {"-12345.678", "-12345.7"},
        {"-3.14159265", "-3.14159"},
        {"Adequacy on strength", "A.S."},
        {"Iteration", "It#"},
        {"Vars added", "Var add"},
        {"Load case", "Load c."},
        {"Mat. (filter)", "Mat. f."},
        {"x (filter)", "x fltr"},
        {"Solved", "Solved"},
        {"", ""},
        // A cell's link shows as its words, not as the start of its markup.
        {"<a href=\"sec:analysisNoSolutionLocked\">locked</a>", "locked"},
        {"<a href=\"fullmsg:0\">2.614</a>", "2.614"},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(kfx::consoleCell(c.cell, kfx::ConsoleRowKind::Titles), c.shown) << c.cell;
    EXPECT_EQ(kfx::consoleRow({"Iteration", "3.14159265"}, kfx::ConsoleRowKind::Titles), "It#\t3.14159\t");
}

// The solve's table on the console cut every text to six characters and a point, so the rows of
// the sets "EC7 DA1/1" and "EC7 DA1/2" both read "EC7 DA.": which answer was whose could not be
// told. Values are shown whole; only titles are cut.
TEST(ConsoleCells, RegressionFactorSetNamesInARowAreNotCut) {
    EXPECT_EQ(kfx::consoleRow({"1", "EC7 DA1/1", "2.61234"}, kfx::ConsoleRowKind::Values),
              "1\tEC7 DA1/1\t2.61234\t");
    EXPECT_EQ(kfx::consoleRow({"2", "EC7 DA1/2", "1.9"}, kfx::ConsoleRowKind::Values), "2\tEC7 DA1/2\t1.9\t");
    EXPECT_EQ(kfx::consoleCell("123456", kfx::ConsoleRowKind::Values), "1.2e+05") << "numbers as before";
    EXPECT_EQ(
        kfx::consoleCell("<a href=\"sec:analysisNoSolutionLocked\">locked</a>", kfx::ConsoleRowKind::Values),
        "locked");
    EXPECT_EQ(kfx::consoleRow({"Scenario", "Partial factors"}, kfx::ConsoleRowKind::Titles), "Scen.\tP.F.\t");
}

TEST(ConsoleText, HtmlIsRemovedAndTheRemovalEnds) {
    EXPECT_EQ(kfx::removeHtml("<html><body><br>Solved</br></body></html>"), "\nSolved");
    EXPECT_EQ(kfx::removeHtml("a<b>c</b>d"), "acd");
    EXPECT_EQ(kfx::removeHtml("x < 3 and y"), "x < 3 and y");
    EXPECT_EQ(kfx::removeHtml("<a href=\"sec:x\">locked</a> &amp; <b >held</b><BR/>"), "locked & held");
}

// The console removed everything between "<" and ">", so a run on "run<1>.vireo" reported
// "run.vireo", a file it never used. Only the messages' own markup goes; an escaped name shows
// as it is.
TEST(ConsoleText, RegressionTextBetweenAngleBracketsThatIsNoMarkupStays) {
    const struct {
        QString text;
        const char* shown;
    } cases[] = {
        {"Opened file run<1>.vireo", "Opened file run<1>.vireo"},
        {"The report <folder>/wall_x.rtf could not be written.",
         "The report <folder>/wall_x.rtf could not be written."},
        {"<<>", "<<>"},
        {"x <y> z >", "x <y> z >"},
        {"Opened file " + QString("a<b>&amp;\"c\".vireo").toHtmlEscaped() + " at 10:00",
         "Opened file a<b>&amp;\"c\".vireo at 10:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfx::removeHtml(c.text), c.shown) << c.text.toStdString();
}

class LogRecorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        shownButtons << buttons;
        return answer;
    }
    void log(const QString& line) override { lines << line; }
    bool hasOutputPane() const override { return true; }
    void startTable(int columns) override { tables << columns; }
    void addTableRow(const QStringList& cells) override { rows << cells.join('|'); }
    QStringList boxes;
    QList<int> shownButtons;
    QStringList lines;
    QList<int> tables;
    QStringList rows;
    int answer = kfx::OkButton;
};

// An application in a folder of its own, with its console caught in an echo file.
class Log : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        kfx::Console::setEchoFile(folder.filePath("console.txt"));
        kfx::Settings::qSettings().clear();
    }
    void TearDown() override {
        application.reset();
        kfx::Settings::instance()->setHomePath(QString());
        kfx::Application::setMessenger(nullptr);
        kfx::Application::setSilentMode(false);
        kfx::Console::setEchoFile(QString());
        kfx::Settings::qSettings().clear();
        kfx::Settings::resetInstance();
        kfx::List::unplaced()->clear();
        QDir::setCurrent(previous);
    }
    void start(QStringList arguments = {}) {
        QFile input("f.vireo");
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.close();
        if (!arguments.isEmpty())
            arguments.prepend("vireo");
        application = std::make_unique<kfx::Application>(arguments);
    }
    QString console() const { return logTestReadAll(folder.filePath("console.txt")); }

    QTemporaryDir folder;
    QString previous;
    std::unique_ptr<kfx::Application> application;
};

TEST_F(Log, LinesReachTheLogFileTheOutputTextAndThePane) {
    kfx::Settings::instance()->setHomePath(folder.path());
    LogRecorder pane;
    kfx::Application::setMessenger(&pane);
    start();
    application->log("first <b>line</b>");
    application->log("");
    application->log(QString::fromUtf8("Clay: \u03c6 = 0\u00b0, \u03b3 = 18 kN/m\u00b3"));
    application->startTimer("Meshing");
    application->stopTimer();
    EXPECT_EQ(application->logFilePath(), QDir(folder.path()).filePath("logfile.txt"));
    const QStringList lines = logTestReadAll(application->logFilePath()).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "first line") << "the log file is plain text";
    EXPECT_EQ(lines[1], QString::fromUtf8("Clay: \u03c6 = 0\u00b0, \u03b3 = 18 kN/m\u00b3"));
    EXPECT_EQ(lines[2], "Meshing...");
    EXPECT_TRUE(lines[3].startsWith("-finished in ") && lines[3].endsWith(" ms"));
    EXPECT_TRUE(application->outputText().startsWith(QString::fromUtf8(
        "first <b>line</b>\nClay: \u03c6 = 0\u00b0, \u03b3 = 18 kN/m\u00b3\nMeshing...\n")));
    EXPECT_EQ(pane.lines.value(0), "<html><body><br>first <b>line</b></br></body></html>");
    EXPECT_TRUE(console().isEmpty()) << "only execute mode writes to the console";

    ASSERT_TRUE(application->exportOutput("exported.txt"));
    EXPECT_EQ(logTestReadAll("exported.txt"), application->outputText());
    EXPECT_FALSE(application->exportOutput(folder.filePath("no/such/folder/x.txt")));
}

// A run's plain-text table lines go to the log file alone: the pane and the console show the
// table itself.
TEST_F(Log, TheCommandLineFeedbackWritesLogFileLinesToTheFileAlone) {
    kfx::Settings::instance()->setHomePath(folder.path());
    LogRecorder pane;
    kfx::Application::setMessenger(&pane);
    start({"-x", "f.vireo"});
    kfx::ConsoleFeedback feedback(*application);
    feedback.writeLogLine("1    Scenario 1    2.5");
    EXPECT_EQ(logTestReadAll(application->logFilePath()), "1    Scenario 1    2.5\n");
    EXPECT_TRUE(pane.lines.isEmpty());
    EXPECT_FALSE(console().contains("Scenario 1"));
}

TEST_F(Log, AnEmptyHomePathKeepsTheLogInThePerUserFolder) {
    kfx::Settings::instance()->setHomePath(QString());
    start();
    const QString path = application->logFilePath();
    EXPECT_NE(path, "//logfile.txt");
    EXPECT_NE(QFileInfo(path).absolutePath(), QDir::rootPath());
    EXPECT_EQ(QFileInfo(path).absolutePath(), application->userDataPath());
    EXPECT_TRUE(application->userDataPath().endsWith("/Corvane/KFX"));
}

TEST_F(Log, BoxesBecomeLogLinesWithoutAnInterface) {
    LogRecorder pane;
    kfx::Application::setMessenger(&pane);
    kfx::Application::setSilentMode(true);
    start();
    EXPECT_EQ(application->messageBox("Careful", kfx::WarningMessage, kfx::YesButton | kfx::NoButtonAnswer,
                                      kfx::NoButton, kfx::NoButtonAnswer),
              kfx::NoButtonAnswer);
    EXPECT_EQ(application->messageBoxWithButtons("Pick", kfx::QuestionMessage, "A", "B", "C", 2, 1), 0);
    EXPECT_TRUE(pane.boxes.isEmpty());
    EXPECT_TRUE(application->outputText().contains("Careful\nPick\n"));

    kfx::Application::setSilentMode(false);
    pane.answer = kfx::CancelButton;
    EXPECT_EQ(application->messageBox("Shown", kfx::CriticalMessage, kfx::OkButton | kfx::CancelButton),
              kfx::CancelButton);
    EXPECT_EQ(pane.boxes, QStringList{"Shown"});
}

TEST_F(Log, ExecuteModeWritesBracketedBoxesAndShortenedTablesToTheConsole) {
    LogRecorder pane;
    kfx::Application::setMessenger(&pane);
    start({"-x", "f.vireo"});
    EXPECT_EQ(application->messageBox("Solved", kfx::InformationMessage, kfx::OkButton, kfx::NoButton,
                                      kfx::OkButton),
              kfx::OkButton);
    EXPECT_TRUE(pane.boxes.isEmpty());
    application->log("<b>Done</b>");
    application->startOutputTable({"Iteration", "Adequacy on load"});
    application->addOutputTableRow({"1", "3.14159265"});
    application->setOutputTableCells({"123456"}, 1);
    EXPECT_EQ(console(), "[[ Solved ]]\n\nDone\nIt#\tA.L.\t\n1\t3.14159\t1.2e+05\t");
    EXPECT_EQ(pane.tables, QList<int>{2});
    EXPECT_EQ(pane.rows, (QStringList{"Iteration|Adequacy on load", "1|3.14159265"}));
}

// A notice told through the command line's feedback is the application's information box of
// execute mode, a bracketed line on the console, and elsewhere a line of the log: never a box,
// which no one would answer.
TEST_F(Log, TheCommandLineFeedbackTellsInformationAsTheApplicationsInformationBox) {
    LogRecorder pane;
    kfx::Application::setMessenger(&pane);
    start({"-x", "f.vireo"});
    kfx::ConsoleFeedback feedback(*application);
    feedback.reportInformation("<p>A value of 1.0 will be used.</p>");
    feedback.reportError("A problem.");
    EXPECT_EQ(console(), "[[ A value of 1.0 will be used. ]]\n\nA problem.\n");
    EXPECT_TRUE(pane.boxes.isEmpty());

    application.reset();
    pane.lines.clear();
    start();
    kfx::ConsoleFeedback unattended(*application);
    unattended.reportInformation("Told");
    EXPECT_TRUE(pane.boxes.isEmpty());
    EXPECT_EQ(pane.lines, QStringList{"<html><body><br>Told</br></body></html>"});
}

// A row of the table is left open on the console for the cells that complete it; whatever writes
// next (a logged line, the progress text of a solve, the next row) starts on a line of its own.
TEST_F(Log, ARowOfTheConsoleEndsBeforeTheNextLineWhateverWritesIt) {
    LogRecorder pane;
    kfx::Application::setMessenger(&pane);
    start({"-x", "f.vireo"});
    kfx::ConsoleFeedback feedback(*application);
    application->startOutputTable({"Iteration", "Adequacy on load"});
    application->addOutputTableRow({"1", "2.5"});
    application->setOutputTableCells({"3"}, 1);
    feedback.pushProgressText("Solving\n");
    application->addOutputTableRow({"2", "2.25"});
    application->addOutputTableRow({"3", "2.125"});
    application->log("Done");
    EXPECT_EQ(console(), "It#\tA.L.\t\n1\t2.5\t3\t\nSolving\n2\t2.25\t\n3\t2.125\t\nDone\n");
}

} // namespace
