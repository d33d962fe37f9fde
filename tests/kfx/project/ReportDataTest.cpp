#include "ProjectFixture.h"

#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/report/ReportTable.h"
#include "kfx/report/html/HtmlTable.h"
#include "kfx/report/rtf/RtfTable.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfxcore/String.h"

#include <QSettings>

#include <QDir>
#include <QLocale>
#include <type_traits>
#include <typeinfo>

namespace {

using projecttest::ProjectTest;

static_assert(std::has_virtual_destructor_v<kfx::ReportData>, "report data is deleted through its base");

class ReportDataTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        kfx::ReportData::userDataFolder() = path("user");
        kfx::ReportData::defaultImage() = path("logo.png");
        ASSERT_TRUE(writeAll(path("logo.png"), "PNG logo"));
        // The setting is stored outside the temporary folder and would carry over from an earlier
        // test, so it is removed to make the next report the first one again.
        kfx::Settings::qSettings().remove(kfx::Settings::key("firstTimeToGenerateReport"));
    }
    void TearDown() override {
        // Without this, a factory set by one test would supply writers to later tests that expect
        // none.
        kfx::ReportData::setGeneratorFactory(nullptr);
        kfx::ReportData::userDataFolder().clear();
        ProjectTest::TearDown();
    }
};

/// Writes the header and footer it is given and the texts added, nothing else.
struct Writer : kfx::ReportGenerator {
    void addTable(kfx::ReportTable*) override {}
    void addImageLink(const QString&) override {}
    void addImage(const QString&) override {}
    void addLineBreak() override {}
    void addNewLine() override {}
    void addText(const QString& text, int, const kfx::Color&, int) override { texts << text; }
    // The file holds header, footer and texts joined by bars: header h, footer f and texts a and b
    // give "h|f|a|b", and without texts just "h|f".
    bool generate(const QString& file, const QString& header, const QString& footer) override {
        const QString content = texts.isEmpty() ? QString() : "|" + texts.join("|");
        return ProjectTest::writeAll(file, (header + "|" + footer + content).toUtf8());
    }
    QStringList texts;
};

TEST_F(ReportDataTest, TheFirstReportGetsTheDefaultImagesWithoutAQuestion) {
    kfx::ReportData data(*project());
    const QString format = kfx::ReportData::formatPath(app.get());
    EXPECT_EQ(format, path("user") + "/PrintPreview/format/");
    EXPECT_EQ(data.htmlReportPath().toQString(), format + "result.html");
    ASSERT_TRUE(data.prepareReport());
    EXPECT_TRUE(messenger.boxes.isEmpty());
    EXPECT_EQ(readAll(format + "header.png"), "PNG logo");
    EXPECT_EQ(readAll(format + "footer.png"), "PNG logo");
    // The fallback is true, so a missing setting fails this check: preparing the report must
    // really have stored false.
    EXPECT_FALSE(
        kfx::Settings::qSettings().value(kfx::Settings::key("firstTimeToGenerateReport"), true).toBool());
    // A user's own images stay; the second report asks nothing.
    ASSERT_TRUE(writeAll(format + "header.png", "mine"));
    ASSERT_TRUE(data.prepareReport());
    EXPECT_EQ(readAll(format + "header.png"), "mine");
    EXPECT_TRUE(messenger.boxes.isEmpty());
}

TEST_F(ReportDataTest, TheQuestionComesWhenTheFormatFolderExistsAndNoIsNotYes) {
    // With the folder present and the setting still absent, the report counts as the first one but
    // might overwrite a user's images, which is when the question is due.
    QDir().mkpath(kfx::ReportData::formatPath(app.get()));
    ASSERT_TRUE(writeAll(kfx::ReportData::formatPath(app.get()) + "header.png", "mine"));
    kfx::ReportData data(*project());
    ASSERT_TRUE(data.prepareReport());
    ASSERT_EQ(messenger.boxes.size(), 1);
    EXPECT_TRUE(messenger.boxes[0].startsWith("This is the first report that you have generated."));
    EXPECT_EQ(readAll(kfx::ReportData::formatPath(app.get()) + "header.png"), "mine");
}

TEST_F(ReportDataTest, CopyingAFormatFileReportsAFailedCopy) {
    const QString format = kfx::ReportData::formatPath(app.get());
    // The source does not exist, so this fails before the destination matters.
    EXPECT_FALSE(kfx::ReportData::copyFormatFile(path("none.png"), format, format + "a.png"));
    // The destination's folder is a file: the copy cannot be made.
    ASSERT_TRUE(writeAll(path("blocker"), "file"));
    EXPECT_FALSE(kfx::ReportData::copyFormatFile(path("logo.png"), format, path("blocker/a.png")));
    // The test itself never creates the format folder, so the copying has to provide it.
    EXPECT_TRUE(kfx::ReportData::copyFormatFile(path("logo.png"), format, format + "a.png"));
    EXPECT_EQ(readAll(format + "a.png"), "PNG logo");
    // A missing default image stops the report.
    kfx::ReportData::defaultImage() = path("gone.png");
    kfx::ReportData data(*project());
    EXPECT_FALSE(data.prepareReport());
}

TEST_F(ReportDataTest, AReportIsWrittenByTheWriterOfItsFormat) {
    kfx::ReportData data(*project());
    // The fixture leaves no factory in place, so the write fails for want of a writer.
    EXPECT_FALSE(data.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false)); // no writer
    // The explicit return type lets both branches become a pointer to the base; null tells the
    // caller that the format has no writer.
    kfx::ReportData::setGeneratorFactory([](int format) -> std::unique_ptr<kfx::ReportGenerator> {
        return format == kfx::ReportData::Rtf ? std::make_unique<Writer>() : nullptr;
    });
    EXPECT_TRUE(data.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false));
    EXPECT_EQ(data.format(), kfx::ReportData::Rtf);
    // The base class adds no texts of its own, so the file ends after the footer path.
    EXPECT_EQ(QString(readAll(path("r.rtf"))), kfx::ReportData::formatPath(app.get()) + "header.png|" +
                                                   kfx::ReportData::formatPath(app.get()) + "footer.png");
    struct Cancelling : kfx::ReportData {
        bool execOptionsDialog(int, const QString&, bool) override { return false; }
    } cancelling;
    // The options are shown because the last argument is true. Declining them ends the write with
    // no file and no writer left in the report data.
    EXPECT_FALSE(cancelling.writeReport(kfx::ReportData::Rtf, path("c.rtf"), true));
    EXPECT_FALSE(QFile::exists(path("c.rtf")));
    EXPECT_EQ(cancelling.generator(), nullptr);
}

/// Report content that records what the report data's factories gave it and writes a number
/// and a list the way the layers do.
struct Recording : kfx::ReportData {
    using kfx::ReportData::ReportData;
    /// The class of what a factory gave; empty for nothing.
    template <class T> static std::string kind(const std::unique_ptr<T>& made) {
        // The dereferenced pointer yields the class of the actual object, not of the declared
        // base, and null has to be ruled out first. The name is kept as a string because the
        // object is destroyed once the calling statement ends.
        return made ? typeid(*made).name() : std::string();
    }
    // Runs inside a write, while a writer is set, which is when the factories have something to
    // give. The rows get no table because just their class matters here.
    void generate() override {
        table = kind(createTable(true));
        row = kind(createRow(nullptr, kfx::HeaderRow, 300));
        textRow = kind(createTextRow(nullptr, {"a"}, kfx::HeaderRow, 300));
        cell = kind(createCell(QStringLiteral("a"), kfx::AlignCentre));
        listCell = kind(createListCell({"a", "b"}, kfx::AlignCentre));
        // Default-constructed locales pick up the default in force at this moment, so the text
        // shows which locale the write runs under.
        generator()->addText(QLocale().toString(1.235) + kfx::listSeparator() + QLocale().toString(12345.0),
                             kfx::PlainText, kfx::Color(), 8);
    }
    // Accepts the options and counts the call, so a test can tell whether they were asked for.
    bool execOptionsDialog(int, const QString&, bool) override {
        ++dialogs;
        return true;
    }
    std::string table, row, textRow, cell, listCell;
    int dialogs = 0;
};

// Tables, rows and cells come from the writer of the report being written: the layers never name
// a format. Outside a write, and for a format without a writer, there are none.
TEST_F(ReportDataTest, TheFactoriesGiveTheVariantsOfTheFormatBeingWritten) {
    kfx::registerReportWriters();
    Recording data;
    // No write is under way yet, so there is no writer to make a table.
    EXPECT_EQ(data.createTable(true), nullptr);
    EXPECT_EQ(data.createCell(QStringLiteral("a"), kfx::AlignCentre), nullptr);
    // The type descriptions are held by reference because std::type_info cannot be copied.
    const struct {
        int format;
        const std::type_info& table;
        const std::type_info& row;
        const std::type_info& cell;
    } cases[] = {
        {kfx::ReportData::Html, typeid(kfx::HtmlTableData), typeid(kfx::HtmlTableRow),
         typeid(kfx::HtmlTableCell)},
        {kfx::ReportData::Rtf, typeid(kfx::RtfTable), typeid(kfx::RtfTableRow), typeid(kfx::RtfTableCell)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(data.writeReport(c.format, path("r"), false));
        EXPECT_EQ(data.table, c.table.name());
        EXPECT_EQ(data.row, c.row.name());
        // A text row is the format's ordinary row class filled with texts, hence the same expected
        // type as for the plain row.
        EXPECT_EQ(data.textRow, c.row.name());
        EXPECT_EQ(data.cell, c.cell.name());
        EXPECT_EQ(data.listCell, c.cell.name());
    }
    EXPECT_EQ(data.dialogs, 0) << "without showOptions the options are never asked for";
    // The last successful write left a class name here; it must go, or the check for "no content"
    // would see the old value.
    data.table.clear();
    // Format 2 has no writer. The options are still asked for once, so the dialog comes before the
    // missing writer ends the write.
    EXPECT_FALSE(data.writeReport(2, path("r2"), true));
    EXPECT_EQ(data.dialogs, 1);
    EXPECT_TRUE(data.table.empty()) << "no writer, no content";
    EXPECT_EQ(data.generator(), nullptr);
}

// Numbers in a report follow the C locale whatever the user's, which is restored afterwards; the
// wait cursor is shown and taken away through the messenger.
TEST_F(ReportDataTest, NumbersAreWrittenInTheCLocaleAndTheUsersLocaleComesBack) {
    // Counts the cursor calls, so a wait cursor that is set but not taken away shows up as unequal
    // numbers.
    struct Cursor : projecttest::RecordingMessenger {
        void setWaitCursor() override { ++waits; }
        void restoreOverrideCursor() override { ++restores; }
        int waits = 0, restores = 0;
    } cursor;
    kfx::Application::setMessenger(&cursor);
    const QLocale saved;
    QLocale german(QLocale::German, QLocale::Germany);
    // Without grouping, German writes 12345 just as the C locale does, so the decimal mark is what
    // tells them apart: 1,235 against 1.235.
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(german);
    kfx::ReportData::setGeneratorFactory([](int) { return std::make_unique<Writer>(); });
    Recording data;
    // The result and the decimal mark are stored first and checked later: a failing ASSERT leaves
    // the test at once and would otherwise skip restoring the default locale.
    const bool written = data.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false);
    const QString decimal = QLocale().decimalPoint();
    QLocale::setDefault(saved);
    // The cursor messenger is local to this test, so the application must stop pointing at it
    // before it is destroyed.
    kfx::Application::setMessenger(&messenger);
    ASSERT_TRUE(written);
    // The header and footer paths come first in the file, so just its end is compared.
    EXPECT_TRUE(QString(readAll(path("r.rtf"))).endsWith("|1.235,12345"))
        << readAll(path("r.rtf")).toStdString();
    EXPECT_EQ(decimal, ",") << "the user's locale is back";
    EXPECT_EQ(cursor.waits, 1);
    EXPECT_EQ(cursor.restores, 1);
}

// A writer that fails makes the write fail and says which file and why.
TEST_F(ReportDataTest, AFailedWriteIsLoggedWithItsFile) {
    kfx::registerReportWriters();
    Recording data(*project());
    ASSERT_TRUE(writeAll(path("blocker"), "a file, not a folder"));
    // The path runs through a plain file, so the report cannot be created whatever rights the user
    // has.
    EXPECT_FALSE(data.writeReport(kfx::ReportData::Html, path("blocker/r.html"), false));
    ASSERT_FALSE(messenger.lines.isEmpty());
    EXPECT_TRUE(messenger.lines.last().contains(path("blocker/r.html")))
        << messenger.lines.last().toStdString();
}

/// The services of a run other than the application's: it keeps what it was told and answers
/// every question with Yes.
class OtherRun : public kfx::ApplicationServices {
public:
    explicit OtherRun(QString dataPath) : dataPath_(std::move(dataPath)) {}
    ~OtherRun() override = default;
    void log(const QString& text) override { lines << text; }
    // Yes is the opposite of what the recording messenger's answer leads to, so here the default
    // images do get copied.
    int messageBox(const QString& text, int, int, int, int) override {
        boxes << text;
        return kfx::YesButton;
    }
    int twoButtonBox(const QString& text, const QString&, const QString&) override {
        boxes << text;
        return 0;
    }
    int messageBoxWithButtons(const QString& text, int, const QString&, const QString&, const QString&, int,
                              int) override {
        boxes << text;
        return 0;
    }
    void informationWithDetails(const QString& text, const QString&) override { boxes << text; }
    // Leads back to the application's messenger, so a dialog that took this way would appear in
    // the fixture's lists, which the test below expects to stay empty.
    kfx::Messenger& dialogs() override { return kfx::Application::messenger(); }
    QSize availableScreenSize() const override { return {1024, 768}; }
    QString currentStyleName() const override { return {}; }
    QString productName() const override { return QStringLiteral("other"); }
    void reportException(const std::exception&) override {}
    void handleCrash(const char*, int) override {}
    void showWarning(const QString& text) override { boxes << text; }
    QString userDataPath() const override { return dataPath_; }
    bool isShown(const kfx::ProjectContext&) const override { return false; }
    void updateExplorers() override {}
    bool isExecuteMode() const override { return false; }
    bool isTestRun() const override { return false; }
    bool hasExpectedAnswer() const override { return false; }
    bool isTestOrBatchRun() const override { return false; }

    QStringList lines;
    QStringList boxes;

private:
    QString dataPath_;
};

// A report of a project that another run holds (not the one the window shows) logs, asks and
// keeps its folders in that run; the application hears nothing of it.
TEST_F(ReportDataTest, AReportOfAnotherRunsProjectLogsAndAsksInThatRun) {
    // The folder set by the fixture would take the place of the run's own, so it is cleared to let
    // userDataPath decide.
    kfx::ReportData::userDataFolder().clear();
    // Declared before the project so that it is destroyed after it, as the project points to this
    // run.
    OtherRun run(path("other"));
    kfx::Project other;
    // The application that took the project in has it back before it goes.
    struct Lent {
        kfx::Project& project;
        kfx::ApplicationServices* holder;
        // Runs before the project and the run are destroyed, also when a failing ASSERT leaves the
        // test early, so the former holder is always put back.
        ~Lent() { project.setServices(holder); }
    } lent{other, other.services()};
    // The former holder has already been read into `lent`; replacing the services any earlier
    // would save the wrong one.
    other.setServices(&run);
    kfx::ReportData report(other);
    EXPECT_EQ(report.formatFolder(), path("other") + "/PrintPreview/format/");
    EXPECT_EQ(report.htmlReportPath().toQString(), path("other") + "/PrintPreview/format/result.html");

    EXPECT_FALSE(report.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false)) << "no writer";
    EXPECT_EQ(run.lines, QStringList{"No report writer is available for this format."});
    // The question needs an existing folder and a first report. That it still comes shows that the
    // failed write above did not use up the first-report setting.
    ASSERT_TRUE(QDir().mkpath(report.formatFolder()));
    ASSERT_TRUE(report.prepareReport());
    ASSERT_EQ(run.boxes.size(), 1);
    EXPECT_TRUE(run.boxes[0].startsWith("This is the first report that you have generated."));
    // The image comes from the static default set by the fixture, while the folder it lands in
    // belongs to the other run.
    EXPECT_EQ(readAll(report.formatFolder() + "header.png"), "PNG logo") << "Yes takes the default images";
    EXPECT_TRUE(messenger.lines.isEmpty()) << messenger.lines.join("\n").toStdString();
    EXPECT_TRUE(messenger.boxes.isEmpty());

    // A project that no application holds has a report that tells no one.
    other.setServices(nullptr);
    // The same report object now finds no services, so the missing writer still makes it fail but
    // adds no line: the run keeps its single one.
    EXPECT_FALSE(report.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false));
    EXPECT_EQ(run.lines.size(), 1);
    EXPECT_TRUE(messenger.lines.isEmpty());
}

} // namespace
