#include "product/Report.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Report, TextIsEscapedSoNoNameBreaksTheDocument) {
    const struct {
        QString text;
        QString rtf;
    } cases[] = {
        {"Clay", "Clay"},
        {"{Clay}", "\\{Clay\\}"},
        {"a\\b", "a\\\\b"},
        {"two\nlines\tand a tab", "two\\line lines\\tab and a tab"},
        {QString::fromUtf8("Argilla \xc3\xa8 \xe2\x82\xac"), "Argilla \\u232? \\u8364?"},
        // Beyond 32767 the number is written signed.
        {QString(QChar(0xfffd)), "\\u-3?"},
        {QString("bell\x07"), "bell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(vireo::rtfText(c.text), c.rtf);
    }
}

TEST(Report, TheDocumentSaysTheAnswerOrThatThereIsNone) {
    vireo::ReportContent content;
    content.version = "3.6.1.26217";
    content.projectFile = "wall.vireo";
    content.solved = true;
    content.adequacyFactor = 1.2345678;
    content.resultText = "Adequacy factor on applied load(s) is <a href=\"fullmsg:0\">1.235</a> &amp; more";
    content.solids = 2;
    content.materials << vireo::ReportMaterial{"Firm {Clay}", "Mohr-Coulomb", "0", "0", "50", "18", "20"};
    content.log << "Solving <b>now</b>";
    const QString rtf = vireo::reportRtf(content);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("}\n"));
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}")) << "balanced groups";
    EXPECT_TRUE(rtf.contains("Adequacy factor: 1.23457"));
    EXPECT_TRUE(rtf.contains("Adequacy factor on applied load(s) is 1.235 & more")) << "markup dropped";
    EXPECT_TRUE(rtf.contains("Firm \\{Clay\\}\\tab Mohr-Coulomb"));
    EXPECT_TRUE(rtf.contains("Solving now"));

    content.solved = false;
    const QString unsolved = vireo::reportRtf(content);
    EXPECT_FALSE(unsolved.contains("Adequacy factor: ")) << "a failed solve reports no factor";
    EXPECT_TRUE(unsolved.contains("The project was not solved"));
    content.failureReason = "the solve reached its limit of 2 passes";
    EXPECT_TRUE(vireo::reportRtf(content).contains("Reason: the solve reached its limit of 2 passes"));
    content.failureReason.clear();

    QTemporaryDir folder;
    const QString path = folder.filePath("r.rtf");
    ASSERT_TRUE(vireo::writeReportFile(path, content));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()), unsolved);
    EXPECT_FALSE(vireo::writeReportFile(folder.filePath("no/such/folder/r.rtf"), content));
}

} // namespace
