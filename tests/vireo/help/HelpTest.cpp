// The program's help as the window opens it: the help index and the collection laid out beside
// the program, every help key the program's messages, tooltips and dialogs ask for leading to a
// page of the collection, and every link between the pages leading to a page that is there.

#include "ovk/Form.h"
#include "product/Application.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

/// Where the program looks for its help: ../doc from its own folder.
QString helpFolder() { return QFileInfo(QStringLiteral(VIREO_PROGRAM)).absolutePath() + "/../doc"; }

QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Every help key written in the program's sources ("sec:" and a name, as links and as keys).
QSet<QString> keysInSources() {
    QSet<QString> keys;
    const QRegularExpression key(QStringLiteral("sec:[A-Za-z0-9_]+"));
    for (const char* folder : {"src", "app"}) {
        QDirIterator files(QDir(QStringLiteral(VIREO_SOURCE_DIR)).filePath(QString::fromLatin1(folder)),
                           {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString text = QString::fromUtf8(readAll(files.next()));
            for (auto it = key.globalMatch(text); it.hasNext();)
                keys.insert(it.next().captured(0));
        }
    }
    return keys;
}

/// The help collection the window opens, read through the toolkit's help engine from a copy (the
/// engine writes to the collection it opens).
class HelpCollection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QString version = vireo::Application::version();
        name = QStringLiteral("vireo") + version.left(static_cast<int>(version.lastIndexOf('.')));
        const QString collection = QDir(helpFolder()).filePath(name + ".win64.qhc");
        ASSERT_TRUE(QFileInfo::exists(collection)) << collection.toStdString();
        ASSERT_TRUE(QFile::copy(collection, folder.filePath("help.qhc")));
        ASSERT_TRUE(QFile::copy(QDir(helpFolder()).filePath(name + ".qch"), folder.filePath(name + ".qch")));
        engine = std::make_unique<QHelpEngineCore>(folder.filePath("help.qhc"));
        ASSERT_TRUE(engine->setupData()) << engine->error().toStdString();
        ASSERT_EQ(engine->registeredDocumentations(), QStringList{"com.corvane.vireo"});
    }
    /// The page's text, empty when the collection has no such page.
    QString page(const QString& path) const {
        const QString file =
            path.left(static_cast<int>(path.indexOf('#')) < 0 ? path.size() : path.indexOf('#'));
        return QString::fromUtf8(engine->fileData(QUrl("qthelp://com.corvane.vireo/" + name + "/" + file)));
    }
    /// Whether the page's text holds the anchor of a "page#anchor" address (or has none).
    static bool hasAnchor(const QString& text, const QString& path) {
        const qsizetype hash = path.indexOf('#');
        return hash < 0 || text.contains("name=\"" + path.mid(hash + 1) + "\"");
    }

    QTemporaryDir folder;
    QString name;
    std::unique_ptr<QHelpEngineCore> engine;
};

// The window asks the index for the page of a key, and the browser for that page of the
// collection: each key the program uses leads to a page, at an anchor that is there. A key added
// to the program without a page fails here. The index has no empty line, which the report
// window's empty key would find.
TEST_F(HelpCollection, EveryKeyTheProgramAsksForLeadsToAPage) {
    const QString index = QDir(helpFolder()).filePath("index.txt");
    const QSet<QString> keys = keysInSources();
    ASSERT_GT(keys.size(), 40) << "the sources were not found: " << VIREO_SOURCE_DIR;
    for (const char* known : {"sec:wizards", "sec:analysisNoSolutionLocked", "sec:minimumSizeDomain"})
        ASSERT_TRUE(keys.contains(QString::fromLatin1(known))) << known;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const QString path = ovk::Form::helpPageOfKey(key, index);
        ASSERT_FALSE(path.isEmpty()) << "no page in the help index";
        const QString text = page(path);
        EXPECT_FALSE(text.isEmpty()) << path.toStdString() << " is not in the collection";
        EXPECT_TRUE(hasAnchor(text, path)) << path.toStdString();
    }
    for (const QString& line : QString::fromUtf8(readAll(index)).split('\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(line.trimmed().isEmpty());
    EXPECT_FALSE(QString::fromUtf8(readAll(index)).contains("\n\n"));
    EXPECT_TRUE(ovk::Form::helpPageOfKey(QString(), index).isEmpty());

    // The index page the Help command opens: the application's name and "Index.html".
    EXPECT_TRUE(page("vireoIndex.html").contains("<h1>vireo Help</h1>"));
}

// Every page of the collection is in its contents, and every link of every page leads to a page of
// the collection (and an anchor on it) or out of the help by an address of its own.
TEST_F(HelpCollection, EveryLinkBetweenPagesLeadsToAPage) {
    const QList<QUrl> files = engine->files("com.corvane.vireo", QStringList(), "html");
    ASSERT_GT(files.size(), 30);
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    for (const QUrl& file : files) {
        SCOPED_TRACE(file.toString().toStdString());
        const QString text = QString::fromUtf8(engine->fileData(file));
        EXPECT_TRUE(text.contains("<title>")) << "the browser names its pages by their titles";
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.endsWith(".css"))
                continue;
            ++links;
            const QUrl resolved = file.resolved(QUrl(target));
            ASSERT_EQ(resolved.scheme(), "qthelp") << target.toStdString();
            const QString prefix = "/" + name + "/";
            ASSERT_TRUE(resolved.path().startsWith(prefix)) << target.toStdString();
            const QString path = resolved.path().mid(prefix.size()) +
                                 (resolved.hasFragment() ? "#" + resolved.fragment() : QString());
            const QString linked = page(path);
            EXPECT_FALSE(linked.isEmpty()) << target.toStdString();
            EXPECT_TRUE(hasAnchor(linked, path)) << target.toStdString();
        }
    }
    EXPECT_GT(links, 100);
}

} // namespace
