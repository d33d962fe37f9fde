#include "ProjectFixture.h"

#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"

#include <QSettings>

#include <QDir>
#include <type_traits>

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

struct Writer : kfx::ReportGenerator {
    bool generate(const QString& file, const QString& header, const QString& footer) override {
        return ProjectTest::writeAll(file, (header + "|" + footer).toUtf8());
    }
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

} // namespace
