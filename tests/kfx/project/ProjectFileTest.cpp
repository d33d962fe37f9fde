#include "ProjectFixture.h"

#include "kfx/app/XmlIOConverter.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/ReadContext.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QtEndian>

#include <csignal>
#include <map>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using projecttest::ProjectTest;

class ProjectFileTest : public ProjectTest {
protected:
    kfx::Point* point(kfx::Part* part, double x, double y) {
        auto* p = new kfx::Point(x, y, 0);
        part->addShape(p);
        return p;
    }

    /// Every kind of object built so far: a part with a sub-part, shared points, straight lines,
    /// an arc, a multi-arc, a polyline with an arc segment, a curve line and a construction line.
    void buildModel() {
        kfx::Project& p = *project();
        p.setTitle("Retaining wall");
        auto* part = new kfx::Part();
        part->parent(&p);
        part->activate();
        auto* sub = new kfx::Part();
        part->addPart(sub);
        point(sub, 9, 9);
        kfx::Point* a = point(part, 0, 0);
        kfx::Point* b = point(part, 4, 0);
        kfx::Point* c = point(part, 4, 3);
        kfx::Point* e = point(part, -4, 0);
        kfx::Point* m = point(part, 0, 4);
        // A colour of its own that the file keeps (a plain point read takes none).
        auto* ab = new kfx::StraightLine(a, b);
        ab->setDefaultColorText("10, 20, 30, 255");
        part->addShape(ab);
        part->addShape(new kfx::StraightLine(b, c));
        auto* arc = new kfx::SingleArc();
        part->addShape(arc);
        arc->setPoints(e, b, m);
        auto* multi = new kfx::MultiArc();
        part->addShape(multi);
        geometry::Point g1(0, -1, 0), g2(1, -2, 0), g3(2, -1, 0), g4(3, -2, 0);
        multi->setPoints({&g1, &g2, &g3, &g4});
        auto* poly = new kfx::PolyLine();
        part->addShape(poly);
        poly->appendLine(new kfx::CurveLine(a, c, nullptr));
        poly->appendLine(new kfx::CurveLine(c, new kfx::Point(5, 4, 0), m));
        part->addShape(new kfx::CurveLine(e, new kfx::Point(-2, -2, 0), a));
        auto* construction =
            new kfx::ConstructionLine(project(), geometry::Point(0, 1, 0), geometry::Point(1, 1, 0), true);
        construction->setDefaultColorText("9, 9, 9, 255");
    }

    /// The saved text with keys ranked by first appearance and the version history left out.
    static QString canonical(const QByteArray& bytes) {
        QDomDocument document;
        EXPECT_TRUE(kfx::Project::parseProjectBytes(bytes, document));
        QString text = document.toString(1);
        text.remove(QRegularExpression("<version>[^<]*</version>"));
        static const QRegularExpression reference(
            R"re(\b(k|P|fP|lP|cMP|iP|thisObject|constructionLinesPart)="(\d+)")re");
        std::map<QString, int> rank;
        QString out;
        qsizetype from = 0;
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int r = rank.emplace(match.captured(2), int(rank.size())).first->second;
            out += text.mid(from, match.capturedStart() - from) + match.captured(1) + "=\"#" +
                   QString::number(r) + "\"";
            from = match.capturedEnd();
        }
        return out + text.mid(from);
    }

    /// A saved model, plain, for the damaged-file cases.
    QByteArray savedModel(bool compress) {
        buildModel();
        const QString file = path(compress ? "model.vireo" : "plain.vireo");
        EXPECT_TRUE(project()->save(file, compress));
        return readAll(file);
    }

    /// The open project saved once more, as the file holds it.
    QByteArray savedAgain(const QString& name, bool compress) {
        EXPECT_TRUE(project()->save(path(name), compress));
        return readAll(path(name));
    }

    /// Opening fails, says why, leaves the project open before untouched and the flags clear.
    void expectRefused(const QString& file, const char* what) {
        SCOPED_TRACE(what);
        kfx::Project* before = project();
        const int parts = before->parts.count();
        const QString title = before->title();
        messenger.boxes.clear();
        EXPECT_FALSE(kfx::Project::openAsCurrent(file));
        EXPECT_EQ(project(), before);
        EXPECT_EQ(project()->parts.count(), parts);
        EXPECT_EQ(project()->title(), title);
        EXPECT_FALSE(messenger.boxes.isEmpty());
        EXPECT_FALSE(kfx::Project::isReading());
        EXPECT_FALSE(kfx::Project::isPostReadRunning());
        EXPECT_TRUE(kfx::Project::geometryUpdatesEnabled());
        EXPECT_TRUE(project()->keys()->isConsistent());
        EXPECT_TRUE(kfx::List::unplaced()->isConsistent());
    }
};

TEST_F(ProjectFileTest, AProjectOfEveryKindOfObjectSavesAndReopensUnchanged) {
    buildModel();
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        const QString first = path(compress ? "first.vireo" : "first.xml.vireo");
        const QString second = path(compress ? "second.vireo" : "second.xml.vireo");
        ASSERT_TRUE(project()->save(first, compress));
        ASSERT_TRUE(kfx::Project::openAsCurrent(first)) << messenger.boxes.join("\n").toStdString();
        EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty())
            << kfx::XmlAttrib::failures().join("\n").toStdString();
        EXPECT_EQ(project()->title(), "Retaining wall");
        ASSERT_EQ(project()->parts.count(), 1u);
        kfx::Part* part = project()->parts.at(0);
        EXPECT_EQ(part->pointsContainer()->count(), 5u);
        EXPECT_EQ(part->linesContainer()->count(), 6u);
        EXPECT_EQ(part->partsContainer()->count(), 1u);
        kfx::Part* lines = project()->constructionLinesPartIfAny();
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->linesContainer()->count(), 1u);
        EXPECT_NE(dynamic_cast<kfx::ConstructionLine*>(lines->linesContainer()->at(0)), nullptr);
        ASSERT_TRUE(project()->save(second, compress));
        EXPECT_EQ(canonical(readAll(first)).toStdString(), canonical(readAll(second)).toStdString());
    }
    // Both stored forms hold one document.
    EXPECT_EQ(canonical(readAll(path("second.vireo"))), canonical(readAll(path("second.xml.vireo"))));
}

// The construction-line part holds each line and both its points, the line naming them by key.
// Files that wrote the points inside the line's element still open: the part takes the points, and
// the file is written the part's way from then on.
TEST_F(ProjectFileTest, ConstructionLinePointsAreWrittenWithTheirPartAndOlderFilesStillOpen) {
    const auto pointsInsideLines = [](const QByteArray& bytes) {
        QDomDocument document;
        EXPECT_TRUE(kfx::Project::parseProjectBytes(bytes, document));
        int inside = 0;
        const QDomNodeList lines = document.elementsByTagName("kfx_ConstructionLine");
        for (int i = 0; i < lines.count(); ++i)
            inside += lines.at(i).toElement().elementsByTagName("kfx_Point").count();
        return std::make_pair(lines.count(), inside);
    };
    // As older files hold it: a line that owns its points, in the part.
    auto* older =
        new kfx::ConstructionLine(nullptr, geometry::Point(0, 1, 0), geometry::Point(1, 1, 0), true);
    project()->constructionLinesPart()->addShape(older);
    ASSERT_TRUE(project()->save(path("older.vireo"), false));
    EXPECT_EQ(pointsInsideLines(readAll(path("older.vireo"))), std::make_pair(1, 2));

    ASSERT_TRUE(kfx::Project::openAsCurrent(path("older.vireo"))) << messenger.boxes.join("\n").toStdString();
    kfx::Part* part = project()->constructionLinesPartIfAny();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->linesContainer()->count(), 1u);
    auto* read = dynamic_cast<kfx::ConstructionLine*>(part->linesContainer()->at(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->firstPoint(), nullptr);
    EXPECT_DOUBLE_EQ(read->firstY(), 1.0);
    EXPECT_DOUBLE_EQ(read->lastX(), 11.0);
    EXPECT_EQ(part->pointsContainer()->count(), 2u);
    EXPECT_TRUE(part->pointsContainer()->contains(read->firstPoint()));
    EXPECT_TRUE(part->pointsContainer()->contains(read->lastPoint()));

    // A new line goes to the part with its points, and the file holds no point inside a line.
    new kfx::ConstructionLine(project(), geometry::Point(2, 0, 0), geometry::Point(2, 1, 0), false);
    EXPECT_EQ(part->pointsContainer()->count(), 4u);
    const QByteArray saved = savedAgain("newer.vireo", false);
    EXPECT_EQ(pointsInsideLines(saved), std::make_pair(2, 0));
    ASSERT_TRUE(kfx::Project::openAsCurrent(path("newer.vireo")));
    part = project()->constructionLinesPartIfAny();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->linesContainer()->count(), 2u);
    EXPECT_EQ(part->pointsContainer()->count(), 4u);
    for (kfx::Shape* shape : part->linesContainer()->elements()) {
        auto* line = dynamic_cast<kfx::ConstructionLine*>(shape);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(part->pointsContainer()->contains(line->firstPoint()));
        EXPECT_TRUE(part->pointsContainer()->contains(line->lastPoint()));
        EXPECT_EQ(line->firstPoint()->observers()->count(), 1u);
    }
    EXPECT_EQ(canonical(saved).toStdString(), canonical(savedAgain("again.vireo", false)).toStdString());
}

TEST_F(ProjectFileTest, ThePlainFormIsAVersionTaggedDocumentOfCorvane) {
    ASSERT_TRUE(project()->save(path("p.vireo"), false));
    const QByteArray text = readAll(path("p.vireo"));
    EXPECT_TRUE(text.startsWith("<!DOCTYPE Corvane>")) << text.left(40).constData();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(text));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "VIREO_file_V_3_6_1");
    QStringList children;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName();
    EXPECT_EQ(children, QStringList({"support", "kfx_Project", "options"}));
    EXPECT_EQ(root.firstChildElement("support").firstChildElement().tagName(), "VIREO_file_V_3_6_1");
    EXPECT_EQ(root.firstChildElement("support").firstChildElement().attribute("compatability"), "0");
    const QDomElement options = root.firstChildElement("options");
    QStringList optionChildren;
    for (QDomElement e = options.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        optionChildren << e.tagName();
    EXPECT_EQ(optionChildren, QStringList({"camera", "preview", "version"}));
    EXPECT_EQ(options.firstChildElement("version").text(), "vireo_gui_Win64_version.3.6.1.26217");
    // An empty project writes no empty containers.
    EXPECT_TRUE(root.firstChildElement("kfx_Project").firstChildElement("parts_container").isNull());
}

// A file keeps the view's camera; one written without a viewer keeps an empty camera entry, which
// restores nothing: the viewer shows the whole model instead.
TEST_F(ProjectFileTest, OnlyACameraEntryWithValuesIsRestored) {
    class CameraRecorder : public kfx::ProjectInterface {
    public:
        QStringList exportView() override { return fields; }
        void importView(const QList<QPair<QString, QString>>& pairs) override { imported = pairs; }
        void resetCamera() override { ++resets; }
        QStringList fields;
        QList<QPair<QString, QString>> imported;
        int resets = 0;
    } recorder;
    kfx::Project::setInterface(&recorder);
    ASSERT_TRUE(project()->save(path("empty.vireo"), false));
    recorder.fields = QStringList{"Camera type", "OrthographicCamera", "height", "2.5"};
    ASSERT_TRUE(project()->save(path("kept.vireo"), false));

    ASSERT_TRUE(kfx::Project::openAsCurrent(path("empty.vireo")));
    EXPECT_FALSE(project()->cameraRestored());
    EXPECT_TRUE(recorder.imported.isEmpty());
    EXPECT_EQ(recorder.resets, 1);

    ASSERT_TRUE(kfx::Project::openAsCurrent(path("kept.vireo")));
    EXPECT_TRUE(project()->cameraRestored());
    EXPECT_EQ(recorder.imported.size(), 2);
    EXPECT_EQ(recorder.resets, 1);
    kfx::Project::setInterface(nullptr);
}

// The progress label follows a save step by step, and a failed write never shows it finished.
TEST_F(ProjectFileTest, TheProgressLabelFollowsTheSave) {
    class LabelRecorder : public kfx::ProjectInterface {
    public:
        void showProgressText(const QString& text) override { labels << text; }
        QStringList labels;
    } recorder;
    kfx::Project::setInterface(&recorder);
    ASSERT_TRUE(project()->save(path("labels.vireo"), true));
    EXPECT_EQ(recorder.labels, (QStringList{"Saving", "Saving bridge elements", "Finished saving"}));
    recorder.labels.clear();
    EXPECT_FALSE(project()->save(path("no-such-folder/labels.vireo"), true));
    EXPECT_EQ(recorder.labels, (QStringList{"Saving", "Saving bridge elements"}));
    kfx::Project::setInterface(nullptr);
}

TEST_F(ProjectFileTest, TheVersionHistoryGainsAnEntryPerProgramVersion) {
    const QString file = path("h.vireo");
    ASSERT_TRUE(project()->save(file, true));
    ASSERT_TRUE(project()->save(file, true));
    EXPECT_EQ(project()->versionHistory(), QStringList{"vireo_gui_Win64_version.3.6.1.26217"});
    kfx::Application::versionText() = "3.6.2.1";
    ASSERT_TRUE(project()->save(file, true));
    ASSERT_TRUE(kfx::Project::openAsCurrent(file));
    EXPECT_EQ(project()->versionHistory(),
              QStringList({"vireo_gui_Win64_version.3.6.1.26217", "vireo_gui_Win64_version.3.6.2.1"}));
}

TEST_F(ProjectFileTest, VersionDigitsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"3_6_1", "3_6_1", 0}, {"10_0_0", "3_6_1", 1}, {"3_5_g", "3_6_1", -1}, {"3_4_a", "3_5_a", -1},
        {"3_5_c", "3_5_a", 1}, {"3_10_0", "3_9_9", 1}, {"3_6", "3_6_0", -1},   {"4_0_0", "3_99_99", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfx::Project::compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

/// A project whose tag check asks for a conversion of every older file, through a converter that
/// renames the old title attribute.
class ConvertingProject : public kfx::Project {
public:
    /// Every converter made from now on refuses its result.
    static inline bool failing = false;
    class Converter : public kfx::XmlIOConverter {
    public:
        void copyAttributes(QDomDocument& d, const QDomElement& old, const QDomElement& parent,
                            QDomElement& element) override {
            XmlIOConverter::copyAttributes(d, old, parent, element);
            if (element.hasAttribute("title")) {
                element.setAttribute("t", element.attribute("title"));
                element.removeAttribute("title");
            }
        }
        bool checkConversion(QDomElement&) override { return !failing; }
    };
    ConvertingProject() { setConverter(std::make_unique<Converter>()); }
    ConvertingProject* create() const override { return new ConvertingProject(); }
    bool checkFileTag(const QDomElement& root, const QString&, kfx::ReadContext&) override {
        checkedTags << root.tagName();
        setConversionPending(true);
        return true;
    }
    QStringList checkedTags;
};

QByteArray projectFile(const QString& rootTag, const QString& inside, const QString& support = QString()) {
    return QString(
               "<!DOCTYPE Corvane>\n<%1>%2<kfx_Project t=\"%4\"><kfx_Object k=\"1\"/></kfx_Project>%3</%1>")
        .arg(rootTag, support, inside, "Read")
        .toUtf8();
}

TEST_F(ProjectFileTest, VersionTagsAreAcceptedConvertedOrRefused) {
    const QString supportOwn = R"(<support><VIREO_file_V_3_6_0 compatability="0"/></support>)";
    const QString supportOther = R"(<support><VIREO_file_V_3_5_a compatability="0"/></support>)";
    struct Case {
        const char* name;
        QString tag;
        QString support;
        bool opens;
        bool converted;
    } cases[] = {
        {"this build's tag", "VIREO_file_V_3_6_1", supportOther, true, false},
        {"placeholder tag", "kfx_file_V_XXX", "", true, true},
        {"older file", "VIREO_file_V_3_5_g", "", true, true},
        {"newer file naming this build", "VIREO_file_V_3_7_0", supportOwn, true, false},
        {"newer file not naming this build", "VIREO_file_V_3_7_0", supportOther, false, false},
        {"newer file without support list", "VIREO_file_V_3_7_0", "", true, false},
        {"version ten is newer, not older", "VIREO_file_V_10_0_0", supportOther, false, false},
        {"no version at all", "kfx_Project", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeAll(path("v.vireo"), projectFile(c.tag, "", c.support)));
        app->setProject(new ConvertingProject());
        messenger.boxes.clear();
        const bool opened = kfx::Project::openAsCurrent(path("v.vireo"));
        EXPECT_EQ(opened, c.opens) << messenger.boxes.join("\n").toStdString();
        auto* now = dynamic_cast<ConvertingProject*>(project());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(!now->checkedTags.isEmpty(), c.converted);
        if (c.opens)
            EXPECT_EQ(now->title(), "Read");
        else
            EXPECT_EQ(messenger.boxes.size(), 1);
    }
    EXPECT_EQ(kfx::Project::fileProductName(path("v.vireo")), "kfx_Project");
    EXPECT_EQ(kfx::Project::fileProductName(path("none.vireo")), "");
    // The refusal of a newer file names the product and the version.
    ASSERT_TRUE(writeAll(path("v.vireo"), projectFile("VIREO_file_V_3_7_0", "", supportOther)));
    messenger.boxes.clear();
    EXPECT_FALSE(kfx::Project::openAsCurrent(path("v.vireo")));
    ASSERT_EQ(messenger.boxes.size(), 1);
    EXPECT_EQ(kfx::Project::fileProductName(path("v.vireo")), "VIREO");
    EXPECT_EQ(messenger.boxes[0], "This Corvane:VIREO version 3.7.0 file cannot be opened. It is recommended "
                                  "that you use the appropriate software to open it.");
}

TEST_F(ProjectFileTest, AnOldFileGoesThroughTheConverterBeforeItIsRead) {
    const QByteArray old = "<!DOCTYPE Corvane><VIREO_file_V_3_5_c><kfx_Project title=\"Old wall\">"
                           "<kfx_Object k=\"5\"/></kfx_Project></VIREO_file_V_3_5_c>";
    ASSERT_TRUE(writeAll(path("old.vireo"), old));
    app->setProject(new ConvertingProject());
    ASSERT_TRUE(kfx::Project::openAsCurrent(path("old.vireo"))) << messenger.boxes.join("\n").toStdString();
    EXPECT_EQ(project()->title(), "Old wall");
    EXPECT_FALSE(project()->conversionPending());

    // A conversion whose check fails refuses the file and keeps the open project.
    ConvertingProject::failing = true;
    auto* refusing = new ConvertingProject();
    refusing->setTitle("Kept");
    app->setProject(refusing);
    messenger.boxes.clear();
    EXPECT_FALSE(kfx::Project::openAsCurrent(path("old.vireo")));
    EXPECT_EQ(project(), refusing);
    EXPECT_EQ(project()->title(), "Kept");
    EXPECT_TRUE(messenger.boxes.contains("Conversion failed.")) << messenger.boxes.join("\n").toStdString();
    ConvertingProject::failing = false;
}

/// Runs the block with the effective user "nobody" when the tests run as root, for whom no folder
/// is read-only.
template <class F> void asUnprivileged(F f) {
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    f();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
}

TEST_F(ProjectFileTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile) {
    QDir(folder.path()).mkdir("locked");
    const QString file = path("locked/wall.vireo");
    ASSERT_TRUE(writeAll(file, "the old file"));
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    messenger.lines.clear();
    bool saved = true;
    asUnprivileged([&] { saved = project()->save(file, true); });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(project()->isSavingFile());
    EXPECT_EQ(readAll(file), "the old file");
    // With the system's reason: the save gave none.
    EXPECT_TRUE(app->outputText().contains(QString("File %1 could not be saved. Reason: ").arg(file)))
        << app->outputText().toStdString();
    EXPECT_FALSE(project()->saveError().isEmpty());
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ProjectFileTest, AWriteThatFailsAfterTheFileWasOpenedKeepsTheOldFile) {
    buildModel();
    const QString file = path("wall.vireo");
    const QByteArray old(64, 'x');
    ASSERT_TRUE(writeAll(file, old));
    // Files may not grow beyond 100 bytes: the write fails once the file is open.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = project()->save(file, false);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readAll(file), old);
    EXPECT_TRUE(project()->save(file, false));
    EXPECT_NE(readAll(file), old);
}

TEST_F(ProjectFileTest, DamagedAndHostileFilesAreRefusedAndTheOpenProjectStays) {
    const QByteArray plain = savedModel(false);
    const QByteArray compressed = savedAgain("c.vireo", true);
    project()->setTitle("The open project");
    std::vector<std::pair<std::string, QByteArray>> files;
    for (const double at : {0.0, 0.1, 0.5, 0.9, 0.99}) {
        files.emplace_back("plain truncated at " + std::to_string(at), plain.left(int(plain.size() * at)));
        files.emplace_back("compressed truncated at " + std::to_string(at),
                           compressed.left(int(compressed.size() * at)));
    }
    // Bit flips in the compressed form: in the length, and all through the stream. Deflate has
    // spare encodings: a flip in the padding of the last byte, or in a copy's distance that then
    // points at the same text, inflates to the very same file, which is whole and opens. Those
    // flips are left out (zlib itself is the judge); the checksum is flipped on its own.
    const QByteArray text = qUncompress(compressed);
    ASSERT_FALSE(text.isEmpty());
    std::vector<int> positions;
    for (int i = 0; i < compressed.size() - 4; i += std::max(1, int(compressed.size() / 23)))
        positions.push_back(i);
    positions.push_back(compressed.size() - 1);
    for (const int i : positions) {
        QByteArray flipped = compressed;
        flipped[i] = char(flipped[i] ^ (1 << (i % 8)));
        if (i >= 4 && qUncompress(flipped) == text)
            continue;
        files.emplace_back("compressed with a bit flipped at " + std::to_string(i), flipped);
    }
    QByteArray bomb = compressed;
    qToBigEndian<quint32>(0xFFFFFFF0u, bomb.data());
    files.emplace_back("compressed claiming 4 GB", bomb);
    QByteArray liar = compressed;
    qToBigEndian<quint32>(quint32(compressed.size() * 2000), liar.data());
    files.emplace_back("compressed claiming more than zlib can give", liar);
    files.emplace_back("empty", QByteArray());
    files.emplace_back("not a project", "just some text");
    files.emplace_back("compressed non-XML", qCompress(QByteArray("not xml at all")));
    files.emplace_back("wrong root", "<!DOCTYPE Corvane><html><body/></html>");
    files.emplace_back("no project element",
                       "<!DOCTYPE Corvane><VIREO_file_V_3_6_1><support/></VIREO_file_V_3_6_1>");
    QByteArray deep = "<VIREO_file_V_3_6_1><kfx_Project><kfx_Object k=\"1\"/><parts_container>";
    for (int i = 0; i < 5000; ++i)
        deep += "<kfx_Part><kfx_Object/><parts_container>";
    for (int i = 0; i < 5000; ++i)
        deep += "</parts_container></kfx_Part>";
    deep += "</parts_container></kfx_Project></VIREO_file_V_3_6_1>";
    files.emplace_back("deeply nested parts", deep);
    files.emplace_back("newer version", projectFile("VIREO_file_V_9_0_0", "", "<support/>"));
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(writeAll(path("bad.vireo"), bytes));
        expectRefused(path("bad.vireo"), name.c_str());
    }
    expectRefused(path("missing.vireo"), "missing file");
}

// 90 kB of "<a>" nested 30,000 deep, alone or inside a project, ended the program with SIGSEGV
// in the XML reader's recursion; the 200-level check ran only after the whole tree was built. The
// depth is now found in the text, before any tree exists, plain or compressed.
TEST_F(ProjectFileTest, RegressionADeeplyNestedFileIsRefusedBeforeItsTreeIsBuilt) {
    const QByteArray plain = savedModel(false);
    project()->setTitle("The open project");
    const QByteArray deep = QByteArray("<a>").repeated(30000);
    QByteArray inside = plain;
    const int at = inside.indexOf("<support>") + int(qstrlen("<support>"));
    ASSERT_GT(at, int(qstrlen("<support>")));
    inside.insert(at, deep + QByteArray("</a>").repeated(30000));
    const std::pair<const char*, QByteArray> files[] = {
        {"nested alone", deep},
        {"nested inside a project", inside},
        {"nested inside a compressed project", qCompress(inside)},
        {"one level past the limit", QByteArray("<a>").repeated(kfx::Project::maxNesting + 1) +
                                         QByteArray("</a>").repeated(kfx::Project::maxNesting + 1)},
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(writeAll(path("deep.vireo"), bytes));
        expectRefused(path("deep.vireo"), name);
        ASSERT_EQ(messenger.boxes.size(), 1);
        EXPECT_TRUE(
            messenger.boxes[0].endsWith("could not be opened: its elements are nested more than 200 deep."))
            << messenger.boxes[0].toStdString();
    }
}

// Every open read its file with room for the largest project file (32 MiB) and held it while
// the project was built. A file takes what it holds; what cannot be read says why.
TEST_F(ProjectFileTest, RegressionReadingAFileTakesNoMoreMemoryThanItHolds) {
    const QByteArray plain = savedModel(false);
    ASSERT_TRUE(writeAll(path("small.vireo"), plain));
    ASSERT_TRUE(writeAll(path("empty.vireo"), QByteArray()));
    ASSERT_TRUE(QDir().mkpath(path("folder.vireo")));
    const struct {
        const char* name;
        bool read;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"small.vireo", true, plain, ""},
        {"empty.vireo", true, QByteArray(), ""},
        {"missing.vireo", false, QByteArray(), "it cannot be read ("},
        {"folder.vireo", false, QByteArray(), "it cannot be read ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QString why;
        EXPECT_EQ(kfx::Project::readFileBytes(path(c.name), bytes, &why), c.read) << why.toStdString();
        EXPECT_EQ(bytes, c.bytes);
        if (*c.says) {
            EXPECT_TRUE(why.startsWith(c.says)) << why.toStdString();
        }
        EXPECT_LE(bytes.capacity(), plain.size() + 1024);
    }
}

// Small files that took gigabytes: a compressed project inflating to 400 MB (3.4 GB and a 400 MB
// report), one 100 kB entity used 50,000 times (2.2 GB, then std::bad_alloc), 50 MB of small
// elements (3.4 GB, 80 s). Each limit is refused with its reason before the tree is built; the
// cases here pass each limit by a little.
TEST_F(ProjectFileTest, RegressionFilesPastTheLimitsOfAProjectAreRefusedWithTheLimit) {
    const QByteArray plain = savedModel(false);
    const auto inSupport = [&](const QByteArray& added) {
        QByteArray text = plain;
        text.insert(text.indexOf("<support>") + int(qstrlen("<support>")), added);
        return text;
    };
    QDomDocument model;
    ASSERT_TRUE(model.setContent(plain));
    const int elementsInModel = model.elementsByTagName("*").count();
    const QByteArray tooLong =
        inSupport("<!--" + QByteArray(int(kfx::Project::maxFileSize) - plain.size(), 'x') + "-->");
    struct LimitCase {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    const LimitCase cases[] = {
        {"inflating past the largest project", qCompress(tooLong, 9),
         QString("it inflates to %1 bytes, more than a project file may be (at most %2)")
             .arg(tooLong.size())
             .arg(kfx::Project::maxFileSize)},
        {"plain and as long", tooLong,
         QString("it is larger than a project file may be (%1 bytes; at most %2)")
             .arg(tooLong.size())
             .arg(kfx::Project::maxFileSize)},
        {"an entity used many times",
         "<!DOCTYPE Corvane [<!ENTITY a \"" + QByteArray(1000, 'a') + "\">]>" +
             plain.mid(plain.indexOf("<VIREO_file"))
                 .replace("<support>", "<support>" + QByteArray("&a;").repeated(1000)),
         "it declares an entity, which no project file does; entities are not read"},
        {"one element too many",
         inSupport(QByteArray("<j/>").repeated(int(kfx::Project::maxElements) - elementsInModel + 1)),
         QString("it holds more than %1 elements").arg(kfx::Project::maxElements)},
        {"one attribute too many",
         inSupport(QByteArray("<j a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\" j=\"\"/>")
                       .repeated(int(kfx::Project::maxAttributes / 10) + 1)),
         QString("it holds more than %1 attributes").arg(kfx::Project::maxAttributes)},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument document;
        QString why;
        EXPECT_FALSE(kfx::Project::parseProjectBytes(c.bytes, document, &why));
        EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
        EXPECT_TRUE(document.documentElement().isNull());
    }
}

// Comments, processing instructions, CDATA sections and text runs were each a node of the
// reader's tree, which no limit counted (32 MiB of "a<!---->" took 1.9 GB). A project with such
// markup between all its elements opens as the project without it, and saves as it does.
TEST_F(ProjectFileTest, RegressionMarkupThatNoLimitCountedOpensAsTheProjectWithoutIt) {
    const QByteArray plain = savedModel(false);
    const int root = plain.indexOf("<VIREO_file");
    const int rootEnd = plain.lastIndexOf("</VIREO_file");
    ASSERT_GT(root, 0);
    QByteArray marked = plain.left(root);
    int lines = 0;
    for (int at = root; at < plain.size();) {
        const int line = plain.indexOf('\n', at);
        const int next = line < 0 ? plain.size() : line + 1;
        marked += plain.mid(at, next - at);
        if (next > root && next < rootEnd) {
            marked += QByteArray("<!-- a comment --><?pi data?><![CDATA[cdata]]>text&amp;<!---->")
                          .repeated(lines % 3 + 1);
            ++lines;
        }
        at = next;
    }
    ASSERT_GT(lines, 20);
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        ASSERT_TRUE(writeAll(path("marked.vireo"), compress ? qCompress(marked) : marked));
        ASSERT_TRUE(kfx::Project::openAsCurrent(path("marked.vireo")))
            << messenger.boxes.join("\n").toStdString();
        EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty())
            << kfx::XmlAttrib::failures().join("\n").toStdString();
        EXPECT_EQ(project()->title(), "Retaining wall");
        EXPECT_EQ(canonical(savedAgain("resaved.vireo", false)).toStdString(),
                  canonical(plain).toStdString());
    }
}

// A NUL character in an attribute, written "&#0;" or as the byte itself, and bytes that are not
// UTF-8 were read without a word (the NUL into the value, each bad byte as U+FFFD). The file is
// refused, naming what is wrong and where; the project open before stays.
TEST_F(ProjectFileTest, RegressionANulCharacterOrBytesThatAreNotUtf8AreRefusedWithTheirPlace) {
    const QByteArray plain = savedModel(false);
    project()->setTitle("The open project");
    const int at = plain.indexOf("Retaining wall");
    ASSERT_GT(at, 0);
    const int lineStart = plain.lastIndexOf('\n', at) + 1;
    const int attribute = plain.lastIndexOf(' ', plain.lastIndexOf("=\"", at)) + 1;
    const QString name = plain.mid(attribute, plain.indexOf('=', attribute) - attribute);
    const int element = plain.lastIndexOf('<', at) + 1;
    const QString tag = plain.mid(element, plain.indexOf(' ', element) - element);
    const QString place = QString(" at line %1, column %2")
                              .arg(plain.left(at).count('\n') + 1)
                              .arg(at + int(qstrlen("Retaining")) - lineStart + 1);
    const QString inValue = QString(" in the value of attribute \"%1\" of element \"%2\"").arg(name, tag);
    const auto titled = [&](const QByteArray& middle) {
        return QByteArray(plain).replace("Retaining wall", "Retaining" + middle + " wall");
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"a referred NUL", titled("&#0;"),
         "it is not well-formed XML (\"&#0;\" refers to a character that XML does not allow" + inValue +
             place + ")"},
        {"a NUL byte", titled(QByteArray(1, '\0')),
         "it is not well-formed XML (a NUL character" + inValue + place + ")"},
        {"a NUL byte, compressed", qCompress(titled(QByteArray(1, '\0'))),
         "its compressed text is not well-formed (a NUL character" + inValue + place + ")"},
        {"a byte that is not UTF-8", titled("\xFF"),
         "it is not well-formed XML (bytes that are not UTF-8 (0xFF)" + place + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument document;
        QString why;
        EXPECT_FALSE(kfx::Project::parseProjectBytes(c.bytes, document, &why));
        EXPECT_EQ(why.toStdString(), c.says.toStdString());
        ASSERT_TRUE(writeAll(path("bad.vireo"), c.bytes));
        expectRefused(path("bad.vireo"), c.name);
        ASSERT_EQ(messenger.boxes.size(), 1);
        EXPECT_TRUE(messenger.boxes[0].contains(c.says.toHtmlEscaped())) << messenger.boxes[0].toStdString();
    }
}

// An element that gave one attribute twice was read without a word, with one of the values.
// XML allows an attribute once in an element: the file is refused, naming the element and the
// attribute; the project open before stays.
TEST_F(ProjectFileTest, RegressionAnAttributeGivenTwiceInAnElementIsRefused) {
    const QByteArray plain = savedModel(false);
    project()->setTitle("The open project");
    const int at = plain.indexOf("Retaining wall");
    ASSERT_GT(at, 0);
    const int attribute = plain.lastIndexOf(' ', plain.lastIndexOf("=\"", at)) + 1;
    const QByteArray name = plain.mid(attribute, plain.indexOf('=', attribute) - attribute);
    const int element = plain.lastIndexOf('<', at) + 1;
    const QString tag = plain.mid(element, plain.indexOf(' ', element) - element);
    const QByteArray twice = QByteArray(plain).replace(
        name + "=\"Retaining wall\"", name + "=\"Retaining wall\" " + name + "=\"Other wall\"");
    ASSERT_NE(twice, plain);
    const QString says = QString("the element %1 gives the attribute %2 twice").arg(tag, QString(name));
    for (const auto& [what, bytes] : {std::pair{"plain", twice}, {"compressed", qCompress(twice)}}) {
        SCOPED_TRACE(what);
        QDomDocument document;
        QString why;
        EXPECT_FALSE(kfx::Project::parseProjectBytes(bytes, document, &why));
        EXPECT_TRUE(why.contains(says)) << why.toStdString();
        EXPECT_TRUE(why.contains(" at line ")) << why.toStdString();
        ASSERT_TRUE(writeAll(path("twice.vireo"), bytes));
        expectRefused(path("twice.vireo"), what);
        ASSERT_EQ(messenger.boxes.size(), 1);
        EXPECT_TRUE(messenger.boxes[0].contains(says.toHtmlEscaped())) << messenger.boxes[0].toStdString();
    }
}

TEST_F(ProjectFileTest, RegressionADamagedPlainFileReportsItsXmlError) {
    // A plain file cut short was tried as a compressed one, whose size its first bytes then
    // claimed: "it is neither a project file nor a compressed one (The compressed file claims
    // 1008813135 bytes ...)". A file that starts as XML reports its XML error with the line; a
    // compressed file cut short still reports its compressed data.
    const QByteArray plain = savedModel(false);
    const QByteArray compressed = savedAgain("c.vireo", true);
    ASSERT_TRUE(plain.startsWith('<'));
    const QRegularExpression xmlError(
        "^it is not well-formed XML \\(.+ at line [1-9][0-9]*, column [0-9]+\\)$");
    for (const double at : {0.05, 0.3, 0.5, 0.9}) {
        SCOPED_TRACE(at);
        QDomDocument document;
        QString why;
        EXPECT_FALSE(kfx::Project::parseProjectBytes(plain.left(int(plain.size() * at)), document, &why));
        EXPECT_TRUE(xmlError.match(why).hasMatch()) << why.toStdString();
        EXPECT_FALSE(why.contains("compressed")) << why.toStdString();

        EXPECT_FALSE(
            kfx::Project::parseProjectBytes(compressed.left(int(compressed.size() * at)), document, &why));
        EXPECT_TRUE(why.startsWith("it is neither a project file nor a compressed one (The compressed file"))
            << why.toStdString();
    }
    // The same from the open, with white space before the XML; the project open before stays.
    ASSERT_TRUE(writeAll(path("cut.vireo"), "\n  " + plain.left(plain.size() / 2)));
    expectRefused(path("cut.vireo"), "cut plain file");
    ASSERT_EQ(messenger.boxes.size(), 1);
    EXPECT_TRUE(messenger.boxes[0].contains("it is not well-formed XML")) << messenger.boxes[0].toStdString();
    // A whole file with white space before it still opens.
    ASSERT_TRUE(writeAll(path("spaced.vireo"), "\n  " + plain));
    EXPECT_TRUE(kfx::Project::openAsCurrent(path("spaced.vireo")))
        << messenger.boxes.join("\n").toStdString();
}

TEST_F(ProjectFileTest, HostileContentIsReportedAndWhatIsSoundIsRead) {
    // Wrong classes for references and a project inside the project.
    QByteArray text = R"(<!DOCTYPE Corvane><VIREO_file_V_3_6_1><kfx_Project constructionLinesPart="3">
        <kfx_Object k="1"/>
        <parts_container><kfx_Part><kfx_Object k="2" P="1"/>
          <points_container><kfx_Point k="3" P="2" x="12" y="-7"/></points_container>
        </kfx_Part></parts_container>
        <kfx_Project t="inner"><kfx_Object k="9"/></kfx_Project>
        </kfx_Project></VIREO_file_V_3_6_1>)";
    ASSERT_TRUE(writeAll(path("h.vireo"), text));
    ASSERT_TRUE(kfx::Project::openAsCurrent(path("h.vireo"))) << messenger.boxes.join("\n").toStdString();
    EXPECT_EQ(project()->title(), "New Project");
    ASSERT_EQ(project()->parts.count(), 1u);
    EXPECT_EQ(project()->constructionLinesPartIfAny(), nullptr);
    EXPECT_FALSE(kfx::XmlAttrib::failures().isEmpty());
    EXPECT_TRUE(project()->save(path("h2.vireo"), false));

    // A number out of its range refuses the file: a point far past any model (once read as 0 and
    // left to fail in the solver), a coordinate no number can hold.
    for (const QByteArray& x : {QByteArray("1e300"), QByteArray("1e400")}) {
        SCOPED_TRACE(x.toStdString());
        messenger.boxes.clear();
        ASSERT_TRUE(writeAll(path("far.vireo"), QByteArray(text).replace("x=\"12\"", "x=\"" + x + "\"")));
        expectRefused(path("far.vireo"), "a point out of range");
        // After the question about the wrong class of the construction lines' part.
        ASSERT_FALSE(messenger.boxes.isEmpty());
        const QString refusal = messenger.boxes.last();
        EXPECT_TRUE(refusal.startsWith("The file ")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("kfx::Point"));
        EXPECT_TRUE(refusal.contains("(key 3): the value &quot;" + x +
                                     "&quot; of x is refused: it takes a number from -1000000 to 1000000"))
            << refusal.toStdString();
    }
}

TEST_F(ProjectFileTest, ALineWithoutEndsOrAnArcWithoutMiddlePointIsDroppedByKey) {
    const QByteArray text = R"(<!DOCTYPE Corvane><VIREO_file_V_3_6_1><kfx_Project><kfx_Object k="1"/>
        <parts_container><kfx_Part><kfx_Object k="2" P="1"/>
          <points_container><kfx_Point k="3" P="2" x="4"/><kfx_Point k="4" P="2" x="-4"/></points_container>
          <lines_container>
            <kfx_StraightLine><kfx_Line k="8" P="2"/></kfx_StraightLine>
            <kfx_SingleArc fP="3" lP="4" pVec="0,0,1" cPStr="0,0,0"><kfx_Curve><kfx_Line k="9" P="2" fP="3" lP="4"/></kfx_Curve></kfx_SingleArc>
            <kfx_StraightLine><kfx_Line k="10" P="2" fP="3" lP="4"/></kfx_StraightLine>
          </lines_container></kfx_Part></parts_container></kfx_Project></VIREO_file_V_3_6_1>)";
    ASSERT_TRUE(writeAll(path("l.vireo"), text));
    ASSERT_TRUE(kfx::Project::openAsCurrent(path("l.vireo")));
    kfx::Part* part = project()->parts.at(0);
    ASSERT_EQ(part->linesContainer()->count(), 1u);
    EXPECT_EQ(part->linesContainer()->at(0)->key(), 10);
    const QString log = app->outputText();
    EXPECT_TRUE(log.contains("kfx::StraightLine (key 8) has no end points; it was dropped"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("kfx::SingleArc (key 9) has no middle point; it was dropped"))
        << log.toStdString();
    EXPECT_TRUE(project()->save(path("l2.vireo"), true));
}

/// What an object sees of the read it is built or applied in.
struct SeenFlags {
    bool reading = false;
    bool postRead = false;
    bool geometryUpdates = true;
    bool operator==(const SeenFlags&) const = default;
};
SeenFlags seenFlags() {
    return {kfx::Project::isReading(), kfx::Project::isPostReadRunning(),
            kfx::Project::geometryUpdatesEnabled()};
}
void PrintTo(const SeenFlags& f, std::ostream* out) {
    *out << "reading " << f.reading << ", post-read " << f.postRead << ", geometry updates "
         << f.geometryUpdates;
}

/// A project that notes the flags of its own read in the apply and post-read passes, or whose
/// apply pass throws halfway.
class NotingProject : public kfx::Project {
public:
    explicit NotingProject(bool throws) : throws_(throws) {}
    NotingProject* create() const override { return new NotingProject(throws_); }
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override {
        if (pass == kfx::TreePass::Apply) {
            applying = seenFlags();
            if (throws_)
                throw std::runtime_error("apply failed");
        }
        if (pass == kfx::TreePass::Update)
            updating = seenFlags();
        kfx::Project::enterTreePass(pass, read);
    }
    SeenFlags applying;
    SeenFlags updating;

private:
    bool throws_;
};

// A file that fails while it is read (an apply that throws, a value refused) leaves no flag set:
// what is built on the same thread afterwards is not being read, and the next file opened there
// reads with its own flags.
TEST_F(ProjectFileTest, AFileThatFailsWhileReadLeavesNoFlagForTheNextRead) {
    ASSERT_TRUE(project()->save(path("good.vireo"), true));
    QByteArray refused = R"(<!DOCTYPE Corvane><VIREO_file_V_3_6_1><kfx_Project><kfx_Object k="1"/>
        <parts_container><kfx_Part><kfx_Object k="2" P="1"/>
          <points_container><kfx_Point k="3" P="2" x="1e400"/></points_container>
        </kfx_Part></parts_container></kfx_Project></VIREO_file_V_3_6_1>)";
    ASSERT_TRUE(writeAll(path("refused.vireo"), refused));
    struct Case {
        const char* what;
        bool throws;
        const char* file;
        const char* message;
    };
    const Case cases[] = {{"apply throws", true, "good.vireo", "apply failed"},
                          {"a value refused", false, "refused.vireo", "of x is refused"}};
    const SeenFlags reading{true, false, false};
    const SeenFlags postRead{false, true, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->setProject(new NotingProject(c.throws));
        expectRefused(path(c.file), c.what);
        EXPECT_TRUE(messenger.boxes.join("").contains(c.message)) << messenger.boxes.join("\n").toStdString();
        EXPECT_EQ(kfx::ReadContext::current(), nullptr) << "no read is left bound";
        // Built and changed after the failed read: not being read.
        auto* after = new kfx::Project();
        app->setProject(after);
        after->setSaved(true);
        after->markModified();
        EXPECT_TRUE(after->isModified());
        EXPECT_EQ(seenFlags(), SeenFlags());

        app->setProject(new NotingProject(false));
        ASSERT_TRUE(kfx::Project::openAsCurrent(path("good.vireo")))
            << messenger.boxes.join("\n").toStdString();
        const auto* read = dynamic_cast<const NotingProject*>(project());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->applying, reading);
        EXPECT_EQ(read->updating, postRead);
        EXPECT_EQ(seenFlags(), SeenFlags());
    }
}

TEST_F(ProjectFileTest, ImportsReportTheirRealOutcome) {
    struct FakeReader : kfx::DxfReader {
        bool ok;
        explicit FakeReader(bool ok) : ok(ok) {}
        bool importFile(const QString&) override { return ok; }
        QString message() const override { return ok ? "2 entities identified" : "not a DXF file"; }
        std::shared_ptr<dxf::ImportedShapes> takeImported() override { return nullptr; }
    };
    /// A project of a layer that reads DXF with the reader it is given.
    struct ReadingProject : kfx::Project {
        enum { None, Failing, Reading } reader = None;
        std::unique_ptr<kfx::DxfReader> newDxfReader() const override {
            if (reader == None)
                return nullptr;
            return std::make_unique<FakeReader>(reader == Reading);
        }
    };
    ASSERT_TRUE(writeAll(path("plan.Dxf"), "0\nEOF\n"));
    EXPECT_FALSE(project()->openDocument(path("plan.Dxf"))); // the base project has no reader
    auto* reading = new ReadingProject();
    app->setProject(reading);
    EXPECT_FALSE(reading->openDocument(path("plan.Dxf")));
    reading->reader = ReadingProject::Failing;
    messenger.boxes.clear();
    EXPECT_FALSE(reading->openDocument(path("plan.Dxf")));
    EXPECT_TRUE(messenger.boxes.contains("not a DXF file"));
    reading->reader = ReadingProject::Reading;
    EXPECT_TRUE(reading->openDocument(path("plan.Dxf")));
    EXPECT_FALSE(reading->openDocument(path("model.XML"))); // the base project reads no XML model
    EXPECT_TRUE(kfx::Project::isDxfFile("plan.Dxf"));
    EXPECT_FALSE(kfx::Project::isDxfFile("plan.dxf.bak"));
}

TEST_F(ProjectFileTest, TheCsvExportOfAModelWithoutZonesIsItsHeader) {
    buildModel();
    ASSERT_TRUE(project()->exportCsv(path("members.csv")));
    EXPECT_EQ(readAll(path("members.csv")), "area,ten/comp,,x1,y1,z1,,x2,y2,z2\n");
    EXPECT_FALSE(project()->exportCsv(path("no/such/folder/members.csv")));
}

} // namespace

namespace {

TEST_F(ProjectFileTest, ASaveWritesWithNothingSelectedAndKeepsTheSelectionAsOneChange) {
    kfx::Selection& selection = project()->selection();
    kfx::Part* part = new kfx::Part();
    part->parent(project());
    part->activate();
    ASSERT_EQ(project()->select(), 0);
    ASSERT_EQ(part->select(), 0);
    int changesWithSelection = 0;
    bool emptyWhileWriting = false;
    QObject receiver;
    QObject::connect(&selection, &kfx::Selection::changed, &receiver, [&] {
        if (selection.isEmpty())
            emptyWhileWriting = true;
        else if (selection.size() == 2)
            ++changesWithSelection;
    });
    ASSERT_TRUE(project()->save(path("p.vireo"), false));
    EXPECT_TRUE(emptyWhileWriting) << "the file is written with nothing selected";
    EXPECT_EQ(changesWithSelection, 1) << "the whole selection comes back as one change";
    EXPECT_EQ(selection.objects(), (std::vector<kfx::Object*>{project(), part}));
    EXPECT_FALSE(selection.changePending());
    QObject::disconnect(&selection, nullptr, &receiver, nullptr);
    selection.reset();
    delete part;
}

} // namespace

namespace {

// Default names count objects across every project of the run (and a file keeps the numbers of
// the run that wrote it): "kfx::Part 63" in the third project opened. Lists show such objects by
// their class and their number beside them, from 1 in every project; the file keeps its names.
TEST_F(ProjectFileTest, RegressionExplorerNamesNumberPerProjectAndLeaveTheFileAlone) {
    const auto addPart = [](kfx::Project& p) {
        auto* part = new kfx::Part();
        part->parent(&p);
        part->activate();
        return part;
    };
    // Earlier projects of the run draw default names first.
    kfx::Project& first = *project();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(addPart(first)->name().startsWith("kfx::Part "));

    app->setProject(new kfx::Project());
    kfx::Project& p = *project();
    p.setTitle("Retaining wall");
    kfx::Part* a = addPart(p);
    kfx::Part* b = addPart(p);
    kfx::Part* named = addPart(p);
    named->setName("Base layer");
    const QString drawnA = a->name();
    EXPECT_NE(drawnA, "kfx::Part 1") << "the class counter runs on across projects";
    EXPECT_EQ(a->shownName(), "Part 1");
    EXPECT_EQ(b->shownName(), "Part 2");
    EXPECT_EQ(named->shownName(), "Base layer");
    EXPECT_EQ(p.shownName(), "Retaining wall");
    // A class that names its objects through another one (a material entry) is shown by that name.
    struct NamedElsewhere : kfx::Part {
        QString name() const override { return QStringLiteral("Clay"); }
    } elsewhere;
    EXPECT_EQ(elsewhere.shownName(), "Clay");

    // What the explorers read is the shown name; what the file holds is the name.
    const kfx::ExplorerAttrib* id = nullptr;
    for (const kfx::ExplorerAttrib* column : kfx::Object::createAttributeLists().dynamicExplorer)
        if (column->label().toQString() == "ID")
            id = column;
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->value(a).toQString(), "Part 1");

    ASSERT_TRUE(p.save(path("numbered.vireo"), false));
    const QString text = QString::fromUtf8(readAll(path("numbered.vireo")));
    EXPECT_TRUE(text.contains("C=\"" + drawnA + "\"")) << text.toStdString();
    EXPECT_FALSE(text.contains("C=\"Part 1\""));

    // Reopened, the names read from the file still list per project.
    ASSERT_TRUE(kfx::Project::openAsCurrent(path("numbered.vireo")));
    ASSERT_EQ(project()->parts.count(), 3u);
    EXPECT_EQ(project()->parts.at(0)->name(), drawnA);
    EXPECT_EQ(project()->parts.at(0)->shownName(), "Part 1");
    EXPECT_EQ(project()->parts.at(1)->shownName(), "Part 2");
    EXPECT_EQ(project()->parts.at(2)->shownName(), "Base layer");
}

/// The keys of the objects a saved plain file holds ("k"), in the order written.
QStringList savedKeys(const QByteArray& bytes) {
    static const QRegularExpression key(R"re(\bk="(\d+)")re");
    QStringList keys;
    for (auto it = key.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

// A project read while another stayed open took its file's keys from the one open: the objects of
// the open project were given new keys, so that saving it wrote other keys than its file had and a
// key it had handed out (a link in the log) named an object of the other project.
TEST_F(ProjectFileTest, RegressionAProjectReadBesideTheOpenOneLeavesItsKeysAsItsFileHasThem) {
    buildModel();
    const QString file = path("beside.xml.vireo");
    ASSERT_TRUE(project()->save(file, false));
    ASSERT_TRUE(kfx::Project::openAsCurrent(file)) << messenger.boxes.join("\n").toStdString();
    kfx::Project& shown = *project();
    const QStringList keys = savedKeys(savedAgain("reopened.xml.vireo", false));
    ASSERT_GT(keys.size(), 10);
    kfx::Part* part = shown.parts.at(0);
    const int partKey = part->key();

    // The same file read beside it: every key it holds is a key of the open project.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto beside = std::make_unique<kfx::Project>();
        ASSERT_TRUE(beside->open(file));
        EXPECT_TRUE(beside->keys()->duplicateReport().isEmpty())
            << beside->keys()->duplicateReport().join("; ").toStdString();
        ASSERT_TRUE(beside->save(path("beside-saved.xml.vireo"), false));
        EXPECT_EQ(savedKeys(readAll(path("beside-saved.xml.vireo"))), keys);
        EXPECT_EQ(savedKeys(savedAgain("shown-saved.xml.vireo", false)), keys)
            << "the open project keeps its keys";
        EXPECT_EQ(shown.objectOfKey(partKey), part);
        EXPECT_EQ(beside->objectOfKey(partKey), beside->parts.at(0));
        EXPECT_TRUE(shown.keys()->isConsistent());
        EXPECT_TRUE(beside->keys()->isConsistent());
    }
    EXPECT_EQ(savedKeys(savedAgain("after.xml.vireo", false)), keys);
}

} // namespace
