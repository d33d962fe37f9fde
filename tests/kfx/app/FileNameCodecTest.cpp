#include "kfx/app/FileNameCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The locale's codec while a test runs: the escaping one, as the program installs it.
class FileNames : public ::testing::Test {
protected:
    void SetUp() override {
        previous = QTextCodec::codecForLocale();
        ASSERT_EQ(previous->mibEnum(), 106) << "the toolkit decodes names as UTF-8";
        kfx::installFileNameCodec();
    }
    void TearDown() override { QTextCodec::setCodecForLocale(previous); }
    QTextCodec* previous = nullptr;
};

// A file whose name held the byte 0xFF "did not exist": the toolkit decoded the name to U+FFFD
// and encoded that back as three other bytes.
TEST_F(FileNames, RegressionANameWithByte0xFFNamesItsFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray raw = QFile::encodeName(folder.path()) + "/wall\xff\xfe-\xe9t\xc3.vireo";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "<x/>", 4), 4);
    ::close(fd);

    const QString name = QFile::decodeName(raw);
    EXPECT_EQ(QFile::encodeName(name), raw);
    EXPECT_TRUE(QFileInfo::exists(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<x/>");
    // A name made from it (an output beside the input) reaches the same bytes.
    EXPECT_EQ(QFile::encodeName(name + ".txt"), raw + ".txt");
    // Listing the folder gives the same name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(name).fileName()});
}

TEST_F(FileNames, EveryByteStringComesBackAsItWasAndValidTextIsUnchanged) {
    const QByteArray cases[] = {
        "plain.vireo",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",           // valid: 2, 3 and 4 bytes
        "\xff\xfe\x80\xbf",                                    // bytes that start nothing
        "cut \xe2\x82",                                        // a sequence cut short
        "\xc0\xaf \xe0\x80\xaf \xed\xa0\x80 \xf4\x90\x80\x80", // overlong, surrogate, too large
        "\xed\xb3\xbf",                                        // an escaped byte's own UTF-8
    };
    QTextCodec* codec = kfx::fileNameCodec();
    QTextCodec* utf8 = QTextCodec::codecForMib(106);
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString text = codec->toUnicode(bytes);
        EXPECT_EQ(codec->fromUnicode(text), bytes);
        if (utf8->toUnicode(bytes).toUtf8() == bytes) {
            EXPECT_EQ(text, QString::fromUtf8(bytes)) << "valid UTF-8 reads as UTF-8";
        }
        // Read in pieces of every size (as a stream reads), the text is the same; a sequence cut
        // at the very end waits for more.
        for (int piece = 1; piece < bytes.size(); ++piece) {
            QTextDecoder decoder(codec);
            QString pieces;
            for (int at = 0; at < bytes.size(); at += piece)
                pieces += decoder.toUnicode(bytes.constData() + at, std::min(piece, int(bytes.size()) - at));
            EXPECT_EQ(pieces, bytes.endsWith("\xe2\x82") ? text.chopped(2) : text) << "pieces of " << piece;
        }
    }
    EXPECT_EQ(QTextCodec::codecForName("UTF-8"), utf8) << "asking for UTF-8 gives the toolkit's own";
}

} // namespace
