#include "ProjectFixture.h"

#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "kfxcore/String.h"
#include "kfx/report/ReportTable.h"
#include "kfx/report/html/HtmlTable.h"
#include "kfx/report/rtf/RtfTable.h"
#include "kfx/report/writers/ReportWriters.h"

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
        kfx::Settings::qSettings().remove(kfx::Settings::key("firstTimeToGenerateReport"));
    }
    void TearDown() override {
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
    bool generate(const QString& file, const QString& header, const QString& footer) override {
        const QString content = texts.isEmpty() ? QString() : "|" + texts.join("|");
        return ProjectTest::writeAll(file, (header + "|" + footer + content).toUtf8());
    }
    QStringList texts;
};

TEST_F(ReportDataTest, TheFirstReportGetsTheDefaultImagesWithoutAQuestion) {
    kfx::ReportData data;
    const QString format = kfx::ReportData::formatPath();
    EXPECT_EQ(format, path("user") + "/PrintPreview/format/");
    EXPECT_EQ(data.htmlReportPath().toQString(), format + "result.html");
    ASSERT_TRUE(data.prepareReport());
    EXPECT_TRUE(messenger.boxes.isEmpty());
    EXPECT_EQ(readAll(format + "header.png"), "PNG logo");
    EXPECT_EQ(readAll(format + "footer.png"), "PNG logo");
    EXPECT_FALSE(
        kfx::Settings::qSettings().value(kfx::Settings::key("firstTimeToGenerateReport"), true).toBool());
    // A user's own images stay; the second report asks nothing.
    ASSERT_TRUE(writeAll(format + "header.png", "mine"));
    ASSERT_TRUE(data.prepareReport());
    EXPECT_EQ(readAll(format + "header.png"), "mine");
    EXPECT_TRUE(messenger.boxes.isEmpty());
}

TEST_F(ReportDataTest, TheQuestionComesWhenTheFormatFolderExistsAndNoIsNotYes) {
    QDir().mkpath(kfx::ReportData::formatPath());
    ASSERT_TRUE(writeAll(kfx::ReportData::formatPath() + "header.png", "mine"));
    kfx::ReportData data;
    ASSERT_TRUE(data.prepareReport());
    ASSERT_EQ(messenger.boxes.size(), 1);
    EXPECT_TRUE(messenger.boxes[0].startsWith("This is the first report that you have generated."));
    EXPECT_EQ(readAll(kfx::ReportData::formatPath() + "header.png"), "mine");
}

TEST_F(ReportDataTest, CopyingAFormatFileReportsAFailedCopy) {
    const QString format = kfx::ReportData::formatPath();
    EXPECT_FALSE(kfx::ReportData::copyFormatFile(path("none.png"), format, format + "a.png"));
    // The destination's folder is a file: the copy cannot be made.
    ASSERT_TRUE(writeAll(path("blocker"), "file"));
    EXPECT_FALSE(kfx::ReportData::copyFormatFile(path("logo.png"), format, path("blocker/a.png")));
    EXPECT_TRUE(kfx::ReportData::copyFormatFile(path("logo.png"), format, format + "a.png"));
    EXPECT_EQ(readAll(format + "a.png"), "PNG logo");
    // A missing default image stops the report.
    kfx::ReportData::defaultImage() = path("gone.png");
    kfx::ReportData data;
    EXPECT_FALSE(data.prepareReport());
}

TEST_F(ReportDataTest, AReportIsWrittenByTheWriterOfItsFormat) {
    kfx::ReportData data;
    EXPECT_FALSE(data.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false)); // no writer
    kfx::ReportData::setGeneratorFactory([](int format) -> std::unique_ptr<kfx::ReportGenerator> {
        return format == kfx::ReportData::Rtf ? std::make_unique<Writer>() : nullptr;
    });
    EXPECT_TRUE(data.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false));
    EXPECT_EQ(data.format(), kfx::ReportData::Rtf);
    EXPECT_EQ(QString(readAll(path("r.rtf"))),
              kfx::ReportData::formatPath() + "header.png|" + kfx::ReportData::formatPath() + "footer.png");
    struct Cancelling : kfx::ReportData {
        bool execOptionsDialog(int, const QString&, bool) override { return false; }
    } cancelling;
    EXPECT_FALSE(cancelling.writeReport(kfx::ReportData::Rtf, path("c.rtf"), true));
    EXPECT_FALSE(QFile::exists(path("c.rtf")));
    EXPECT_EQ(cancelling.generator(), nullptr);
}

/// Report content that records what the report data's factories gave it and writes a number
/// and a list the way the layers do.
struct Recording : kfx::ReportData {
    /// The class of what a factory gave; empty for nothing.
    template <class T> static std::string kind(const std::unique_ptr<T>& made) {
        return made ? typeid(*made).name() : std::string();
    }
    void generate() override {
        table = kind(createTable(true));
        row = kind(createRow(nullptr, kfx::HeaderRow, 300));
        textRow = kind(createTextRow(nullptr, {"a"}, kfx::HeaderRow, 300));
        cell = kind(createCell(QStringLiteral("a"), kfx::AlignCentre));
        listCell = kind(createListCell({"a", "b"}, kfx::AlignCentre));
        generator()->addText(QLocale().toString(1.235) + kfx::listSeparator() + QLocale().toString(12345.0),
                             kfx::PlainText, kfx::Color(), 8);
    }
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
    EXPECT_EQ(data.createTable(true), nullptr);
    EXPECT_EQ(data.createCell(QStringLiteral("a"), kfx::AlignCentre), nullptr);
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
        EXPECT_EQ(data.textRow, c.row.name());
        EXPECT_EQ(data.cell, c.cell.name());
        EXPECT_EQ(data.listCell, c.cell.name());
    }
    EXPECT_EQ(data.dialogs, 0) << "without showOptions the options are never asked for";
    data.table.clear();
    EXPECT_FALSE(data.writeReport(2, path("r2"), true));
    EXPECT_EQ(data.dialogs, 1);
    EXPECT_TRUE(data.table.empty()) << "no writer, no content";
    EXPECT_EQ(data.generator(), nullptr);
}

// Numbers in a report follow the C locale whatever the user's, which is restored afterwards; the
// wait cursor is shown and taken away through the messenger.
TEST_F(ReportDataTest, NumbersAreWrittenInTheCLocaleAndTheUsersLocaleComesBack) {
    struct Cursor : projecttest::RecordingMessenger {
        void setWaitCursor() override { ++waits; }
        void restoreOverrideCursor() override { ++restores; }
        int waits = 0, restores = 0;
    } cursor;
    kfx::Application::setMessenger(&cursor);
    const QLocale saved;
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(german);
    kfx::ReportData::setGeneratorFactory([](int) { return std::make_unique<Writer>(); });
    Recording data;
    const bool written = data.writeReport(kfx::ReportData::Rtf, path("r.rtf"), false);
    const QString decimal = QLocale().decimalPoint();
    QLocale::setDefault(saved);
    kfx::Application::setMessenger(&messenger);
    ASSERT_TRUE(written);
    EXPECT_TRUE(QString(readAll(path("r.rtf"))).endsWith("|1.235,12345"))
        << readAll(path("r.rtf")).toStdString();
    EXPECT_EQ(decimal, ",") << "the user's locale is back";
    EXPECT_EQ(cursor.waits, 1);
    EXPECT_EQ(cursor.restores, 1);
}

// A writer that fails makes the write fail and says which file and why.
TEST_F(ReportDataTest, AFailedWriteIsLoggedWithItsFile) {
    kfx::registerReportWriters();
    Recording data;
    ASSERT_TRUE(writeAll(path("blocker"), "a file, not a folder"));
    EXPECT_FALSE(data.writeReport(kfx::ReportData::Html, path("blocker/r.html"), false));
    ASSERT_FALSE(messenger.lines.isEmpty());
    EXPECT_TRUE(messenger.lines.last().contains(path("blocker/r.html")))
        << messenger.lines.last().toStdString();
}

} // namespace
