// The reports as a new user meets them, read by programs of their own: the command-line run
// writes an RTF report of each shipped example with no display, LibreOffice turns them all into
// PDF in one conversion and pdftotext reads them; the HTML report of a solved project renders in
// Chromium. Each reader runs with a home folder of its own.

#include "dlo/Solid.h"
#include "dlo/image/FreeBodyImage.h"
#include "in2d/MovingBlock.h"
#include "kfx/app/ReportData.h"
#include "kfx/report/rtf/RtfGenerator.h"
#include "kfx/report/rtf/RtfTable.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfx/shapes/Point.h"
#include "lo/Project.h"
#include "product/Application.h"
#include "product/Project.h"
#include "ult/LoadCase.h"

#include "common/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace vireo::test {
// The report's pictures draw letters: a GUI application, on the offscreen platform.
QCoreApplication* makeApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}
} // namespace vireo::test

namespace {

const char* const examples[] = {"simpleGravityWall", "constructedSlope", "anchor", "doubleAnchor",
                                "trenchedPipe"};
/// Few nodes: the reports, not the factors, are under test.
const QString coarse = QStringLiteral("-p:refinement=60");

struct Outcome {
    int exitCode = -1;
    QString output;
};

/// Runs a program in the folder with no display and the folder as its home.
Outcome run(const QString& program, const QStringList& arguments, const QString& folder, int seconds) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert("HOME", folder);
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    environment.insert("XDG_DATA_HOME", folder + "/data");
    environment.insert("XDG_CACHE_HOME", folder + "/cache");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        outcome.output = QStringLiteral("%1 did not finish in %2 s").arg(program).arg(seconds);
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = QString::fromUtf8(process.readAll());
    return outcome;
}

/// The path of a reader; fails the test when it is not installed (scripts/setup.sh installs it).
/// LibreOffice, headless with a profile of its own in the folder, converts the files (names in
/// the folder) to the format given into the folder's sub-folder of that format's name.
Outcome officeConvert(const QString& soffice, const QDir& here, const QString& format,
                      const QStringList& files) {
    return run(soffice,
               QStringList{"--headless", "--norestore",
                           "-env:UserInstallation=file://" + here.filePath("office"), "--convert-to", format,
                           "--outdir", here.filePath(format)} +
                   files,
               here.path(), 600);
}

QString reader(const char* name) {
    const QString path = QStandardPaths::findExecutable(QString::fromUtf8(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is not installed: run scripts/setup.sh";
    return path;
}

/// Pixels that are not (nearly) white.
int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y).value() < 200;
    return inked;
}

QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The section and table headings of the report, each on a line of its own.
const char* const headings[] = {"About this Report", "Summary",
                                "Geometry",          "All Geometrical Objects",
                                "Boundary Objects",  "Solid Objects",
                                "Water Table",       "Water Regimes",
                                "Materials",         "Mohr-Coulomb Material(s)",
                                "Partial Factors",   "Loads",
                                "Free-Body Diagrams"};

/// The last line of each page of the text pdftotext read (the page number left out).
QStringList lastLinesOfPages(const QString& text) {
    QStringList last;
    const QStringList pages = text.split('\f');
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split('\n'))
            if (!line.trimmed().isEmpty() && !QRegularExpression("^\\s*[0-9]+\\s*$").match(line).hasMatch())
                lines << line.trimmed();
        if (!lines.isEmpty())
            last << lines.last();
    }
    return last;
}

/// The cells of each table of a flat OpenDocument text, as LibreOffice read them: per table,
/// the text of its first cell, whether every cell has a border on all four sides, and the text
/// of the paragraph or heading just before it (empty when it follows another table).
struct OfficeTable {
    QString firstCell;
    bool allBordered = true;
    QString caption;
};
std::vector<OfficeTable> officeTables(const QString& fodt) {
    QDomDocument document;
    if (!document.setContent(readAll(fodt)))
        return {};
    QSet<QString> bordered;
    const QDomNodeList styles = document.elementsByTagName("style:style");
    for (int i = 0; i < styles.size(); ++i) {
        const QDomElement style = styles.at(i).toElement();
        const QDomElement properties = style.firstChildElement("style:table-cell-properties");
        if (properties.isNull())
            continue;
        const bool all =
            properties.hasAttribute("fo:border") ||
            (properties.hasAttribute("fo:border-top") && properties.hasAttribute("fo:border-bottom") &&
             properties.hasAttribute("fo:border-left") && properties.hasAttribute("fo:border-right"));
        const auto drawn = [&](const char* side) {
            const QString value = properties.attribute(side);
            return !value.isEmpty() && value != "none";
        };
        if (all && (drawn("fo:border") || (drawn("fo:border-top") && drawn("fo:border-bottom") &&
                                           drawn("fo:border-left") && drawn("fo:border-right"))))
            bordered.insert(style.attribute("style:name"));
    }
    // The text before each table, in document order (the order elementsByTagName gives): what a
    // table's cells hold is no caption of the table after it.
    QStringList captions;
    QString pending;
    const std::function<void(const QDomElement&)> walk = [&](const QDomElement& element) {
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName() == "table:table") {
                captions << pending;
                walk(child);
                pending.clear();
            } else if (child.tagName() == "text:p" || child.tagName() == "text:h") {
                if (!child.text().trimmed().isEmpty())
                    pending = child.text().trimmed();
                walk(child);
            } else {
                walk(child);
            }
        }
    };
    walk(document.documentElement());
    std::vector<OfficeTable> tables;
    const QDomNodeList list = document.elementsByTagName("table:table");
    for (int i = 0; i < list.size(); ++i) {
        OfficeTable table;
        const QDomNodeList cells = list.at(i).toElement().elementsByTagName("table:table-cell");
        for (int c = 0; c < cells.size(); ++c) {
            const QDomElement cell = cells.at(c).toElement();
            if (c == 0)
                table.firstCell = cell.text().trimmed();
            table.allBordered = table.allBordered && bordered.contains(cell.attribute("table:style-name"));
        }
        table.caption = i < captions.size() ? captions[i] : QString();
        tables.push_back(table);
    }
    return tables;
}

/// The pictures of a PDF as pdfimages lists them: per page, the pixel sizes of its pictures
/// (their soft masks left out).
QMap<int, QList<QSize>> picturesByPage(const QString& pdfimages, const QString& pdf, const QString& folder) {
    QMap<int, QList<QSize>> pages;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(pdfimages, {"-list", pdf});
    if (!process.waitForFinished(120000))
        return pages;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList f = line.simplified().split(' ');
        bool page = false, width = false, height = false;
        if (f.size() < 5 || f[2] != "image")
            continue;
        const int p = f[0].toInt(&page);
        const QSize size(f[3].toInt(&width), f[4].toInt(&height));
        if (page && width && height)
            pages[p] << size;
    }
    return pages;
}

/// The text of each page of a PDF, as pdftotext reads it page by page.
QStringList pageTexts(const QString& pdftotext, const QString& pdf, const QString& folder) {
    QStringList pages;
    const QStringList all = [&] {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.start(pdftotext, {"-enc", "UTF-8", pdf, "-"});
        process.waitForFinished(120000);
        return QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    }();
    for (const QString& page : all)
        pages << page;
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

/// Pixels of the slip-lines' red in a picture.
int redPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 170 && c.green() < 80 && c.blue() < 80;
        }
    return red;
}

/// Solves a copy of the model (at 60 nodes) in an application of its own and writes its HTML report
/// as the report command does, the default header and footer first. The report's pictures last as
/// long as its project, so the page and everything beside it are copied into the folder's "page"
/// folder, where the page lies as NAME.html: `page` is its path.
void writeSolvedHtmlReport(const QTemporaryDir& folder, const QString& model, const QString& name,
                           QString& page) {
    dlo::ReportPictures pictures;
    kfx::ReportData::setPictures(&pictures);
    // Also when a check fails on the way: nothing is left pointing at the pictures.
    struct Unset {
        ~Unset() {
            kfx::ReportData::setPictures(nullptr);
            kfx::ReportData::setGeneratorFactory(nullptr);
        }
    } unset;
    vireo::Application::prepare();
    {
        vireo::Application application(QStringList{"vireo"});
        const QString file = folder.filePath(name + ".vireo");
        ASSERT_TRUE(QFile::copy(model, file));
        ASSERT_TRUE(application.openProjectFile(file));
        auto* project = dynamic_cast<lo::Project*>(application.project());
        ASSERT_TRUE(project);
        project->setRefinement(60);
        ASSERT_TRUE(application.solveProject(nullptr).hasAnswer());
        ASSERT_TRUE(project->reportData()->prepareReport());
        const QString html = kfx::ReportData::formatPath(nullptr) + name + ".html";
        ASSERT_TRUE(project->reportData()->writeReport(kfx::ReportData::Html, html, false));
        const QDir written(kfx::ReportData::formatPath(nullptr));
        QDirIterator each(written.path(), QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext()) {
            const QString from = each.next();
            const QString to = folder.filePath("page/" + written.relativeFilePath(from));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
        page = folder.filePath("page/" + name + ".html");
    }
}

// Every example's report from the command line, with no display: LibreOffice reads all of them
// (one conversion) and the PDF text holds the sections, the adequacy factor the run printed, the
// free-body tables with the Greek theta, and materials named with markup, backslashes, braces and
// letters beyond ASCII. A report path that cannot be written fails the run, naming it.
TEST(Readers, TheCommandLineReportsReadInLibreOffice) {
    const QString soffice = reader("soffice");
    const QString pdftotext = reader("pdftotext");
    ASSERT_FALSE(soffice.isEmpty() || pdftotext.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());
    const QDir shipped(QStringLiteral(VIREO_EXAMPLES));
    for (const char* example : examples)
        ASSERT_TRUE(QFile::copy(shipped.filePath(QString("%1.vireo").arg(example)),
                                here.filePath(QString("%1.vireo").arg(example))));
    // A copy whose materials carry names a document format could mistake for its own.
    const QStringList names{QStringLiteral("A<b>&\"x\""), QStringLiteral("C:\\soil{1}"),
                            QString::fromUtf8("\xcf\x86' 30\xc2\xb0")};
    QString renamed = QString::fromUtf8(readAll(shipped.filePath("simpleGravityWall.vireo")));
    const QStringList originals{"Weightless cohesive soil", "Concrete (2)", "Interface"};
    for (int i = 0; i < 3; ++i) {
        QString escaped = names[i].toHtmlEscaped();
        ASSERT_GT(renamed.count("C=\"" + originals[i] + "\""), 0);
        renamed.replace("C=\"" + originals[i] + "\"", "C=\"" + escaped + "\"");
    }
    QFile copy(here.filePath("renamed.vireo"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(renamed.toUtf8());
    copy.close();

    QStringList reports;
    QMap<QString, QString> factors;
    const QRegularExpression factor(
        QStringLiteral("Adequacy factor on applied load\\(s\\) is ([0-9.eE+-]+)"));
    QStringList inputs;
    for (const char* example : examples)
        inputs << QString::fromUtf8(example);
    inputs << "renamed";
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const Outcome solved =
            run(QStringLiteral(VIREO_PROGRAM), {"-x", coarse, "-nl", "-ns", "-sf:_report", input + ".vireo"},
                folder.path(), 600);
        EXPECT_EQ(solved.exitCode, 0) << solved.output.toStdString();
        EXPECT_TRUE(solved.output.contains("The report was written to " + input + "_report.rtf"))
            << solved.output.toStdString();
        const QRegularExpressionMatch match = factor.match(solved.output);
        ASSERT_TRUE(match.hasMatch()) << solved.output.toStdString();
        factors[input] = match.captured(1);
        ASSERT_TRUE(QFile::exists(here.filePath(input + "_report.rtf")));
        reports << input + "_report.rtf";
    }

    const Outcome unwritable = run(
        QStringLiteral(VIREO_PROGRAM),
        {"-x", coarse, "-nl", "-ns", "-sf:/no/such/folder", "simpleGravityWall.vireo"}, folder.path(), 600);
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_TRUE(unwritable.output.contains("simpleGravityWall/no/such/folder.rtf"))
        << unwritable.output.toStdString();

    const Outcome converted = officeConvert(soffice, here, "pdf", reports);
    ASSERT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const QString pdf = here.filePath("pdf/" + input + "_report.pdf");
        ASSERT_TRUE(QFile::exists(pdf)) << converted.output.toStdString();
        const Outcome text =
            run(pdftotext, {"-enc", "UTF-8", pdf, here.filePath(input + ".txt")}, folder.path(), 120);
        ASSERT_EQ(text.exitCode, 0) << text.output.toStdString();
        const QString words = QString::fromUtf8(readAll(here.filePath(input + ".txt")));
        for (const char* heading :
             {"This report was generated by Corvane:VIREO 3.6.1.26217", "About this Report", "Summary",
              "Failure Mechanism", "Geometry", "Water Table", "Materials", "Partial Factors", "Loads",
              "Free-Body Diagrams"})
            EXPECT_TRUE(words.contains(heading)) << heading;
        EXPECT_TRUE(words.contains(factors[input])) << "the factor " << factors[input].toStdString();
        for (const char* table : {"Face", "Start Point (x, y)", "Equilibrium", "Sum:"})
            EXPECT_TRUE(words.contains(table)) << table;
        EXPECT_TRUE(words.contains(QString::fromUtf8("Angle (\xce\xb8)"))) << "theta as a Greek letter";
        if (input == "renamed") {
            for (const QString& name : names)
                EXPECT_TRUE(words.contains(name)) << name.toStdString();
        }
        // No page ends on a heading, or on the unit note under one, away from its table.
        const QStringList last = lastLinesOfPages(words);
        EXPECT_GT(last.size(), 1);
        for (int page = 0; page < last.size(); ++page) {
            for (const char* heading : headings)
                EXPECT_NE(last[page], QString::fromUtf8(heading)) << "page " << page + 1;
            EXPECT_FALSE(last[page].startsWith("(all distances in"))
                << "page " << page + 1 << " ends on " << last[page].toStdString();
        }
    }

    // LibreOffice reads each table of the report as a table of its own, and the bordered ones
    // with a border around every cell: the free-body tables, each right under its picture.
    const Outcome flat = run(
        soffice,
        QStringList{"--headless", "--norestore", "-env:UserInstallation=file://" + here.filePath("office"),
                    "--convert-to", "fodt", "--outdir", here.filePath("fodt"), "anchor_report.rtf"},
        folder.path(), 600);
    ASSERT_EQ(flat.exitCode, 0) << flat.output.toStdString();
    const std::vector<OfficeTable> tables = officeTables(here.filePath("fodt/anchor_report.fodt"));
    const QString rtf = QString::fromLatin1(readAll(here.filePath("anchor_report.rtf")));
    EXPECT_EQ(static_cast<qsizetype>(tables.size()), rtf.count("{\\trowd")) << "no two tables joined";
    int faces = 0;
    for (const OfficeTable& table : tables) {
        if (table.firstCell != "Face" && table.firstCell != "Scenario" && table.firstCell != "ID")
            continue;
        ++faces;
        EXPECT_TRUE(table.allBordered) << table.firstCell.toStdString();
    }
    EXPECT_GT(faces, 3);
}

// A block's free-body picture sat at the foot of one page and its table of forces on the next,
// under the previous block's table as it seemed: the picture's frame did not keep with the table
// after it. Fillers of every length put the picture at every place on the first page; LibreOffice
// lays each document out, and the page of the picture holds its table's heading.
TEST(Readers, AFreeBodyPictureStaysOnThePageOfItsTable) {
    const QString soffice = reader("soffice");
    const QString pdftotext = reader("pdftotext");
    const QString pdfimages = reader("pdfimages");
    ASSERT_FALSE(soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());
    QImage block(200, 200, QImage::Format_RGB32);
    block.fill(Qt::white);
    for (int y = 60; y < 140; ++y)
        for (int x = 40; x < 160; ++x)
            block.setPixelColor(x, y, QColor(80, 130, 70));
    ASSERT_TRUE(block.save(here.filePath("Solid1.png")));
    QStringList files;
    for (int rows = 20; rows <= 60; rows += 2) {
        kfx::RtfGenerator writer;
        kfx::RtfTable filler(true, 8, 8);
        for (int i = 0; i < rows; ++i)
            filler.addRow(std::make_unique<kfx::RtfTableRow>(
                &filler, QStringList{QStringLiteral("Row %1").arg(i + 1), QStringLiteral("1.5")},
                i == 0 ? kfx::HeaderRow : kfx::OrdinaryRow, 300));
        filler.setColumnWidths({1.0f, 1.0f});
        writer.addTable(&filler);
        writer.addNewLine();
        kfx::RtfTable frame(false, 8, 8);
        frame.setKeepWithNext(true);
        auto* row = frame.addRow(std::make_unique<kfx::RtfTableRow>(&frame, kfx::OrdinaryRow, 300));
        auto cell = std::make_unique<kfx::RtfTableCell>(QString(), kfx::AlignLeft, kfx::AlignMiddle);
        cell->setImage(here.filePath("Solid1.png"), 0);
        row->addCell(std::move(cell));
        writer.addTable(&frame);
        kfx::RtfTable faces(true, 8, 8);
        faces.addRow(std::make_unique<kfx::RtfTableRow>(&faces, QStringList{"Face", "Normal (N)"},
                                                        kfx::HeaderRow, 300));
        for (const char* name : {"A", "B", "C", "D"})
            faces.addRow(
                std::make_unique<kfx::RtfTableRow>(&faces, QStringList{name, "1.5"}, kfx::OrdinaryRow, 300));
        faces.setColumnWidths({1.0f, 1.0f});
        writer.addTable(&faces);
        const QString name = QStringLiteral("filler%1.rtf").arg(rows);
        ASSERT_TRUE(writer.generate(here.filePath(name), QString(), QString()));
        files << name;
    }
    const Outcome converted = officeConvert(soffice, here, "pdf", files);
    ASSERT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    int moved = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString pdf = here.filePath("pdf/" + QFileInfo(file).completeBaseName() + ".pdf");
        const QMap<int, QList<QSize>> pictures = picturesByPage(pdfimages, pdf, folder.path());
        const QStringList pages = pageTexts(pdftotext, pdf, folder.path());
        ASSERT_EQ(pictures.size(), 1) << "one page with the picture";
        const int page = pictures.firstKey();
        ASSERT_LE(page, pages.size());
        EXPECT_TRUE(pages[page - 1].contains(QRegularExpression("Normal \\(N\\)")))
            << "page " << page << " holds the picture but not its table";
        moved += page > 1 ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "some pictures fall at the foot of the first page";
    EXPECT_LT(moved, static_cast<int>(files.size())) << "and some fit on it";
}

// A cut in clay with water and a footing, as an engineer sends it: the command-line report of
// each scenario set. It said that no picture of the mechanism was made; now the page of the
// "Failure Mechanism" holds a picture of the model with the slip-lines in red, and every block's
// picture lies on the page of its table of forces.
TEST(Readers, ACommandLineReportOfACutShowsItsMechanismAndEachBlockBesideItsForces) {
    const QString soffice = reader("soffice");
    const QString pdftotext = reader("pdftotext");
    const QString pdfimages = reader("pdfimages");
    const QString pdftoppm = reader("pdftoppm");
    ASSERT_FALSE(soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty() || pdftoppm.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());
    const QStringList jobs{"cut-with-water-two-scenarios", "cut-neutral-footing"};
    QStringList reports;
    for (const QString& job : jobs) {
        ASSERT_TRUE(
            QFile::copy(vireo::test::dataPath("model/" + job + ".vireo"), here.filePath(job + ".vireo")));
        const Outcome solved =
            run(QStringLiteral(VIREO_PROGRAM), {"-x", coarse, "-nl", "-ns", "-sf:_report", job + ".vireo"},
                folder.path(), 900);
        ASSERT_EQ(solved.exitCode, 0) << solved.output.toStdString();
        reports << job + "_report.rtf";
    }
    const Outcome converted = officeConvert(soffice, here, "pdf", reports);
    ASSERT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    for (const QString& job : jobs) {
        SCOPED_TRACE(job.toStdString());
        const QString pdf = here.filePath("pdf/" + job + "_report.pdf");
        const QStringList pages = pageTexts(pdftotext, pdf, folder.path());
        const QMap<int, QList<QSize>> pictures = picturesByPage(pdfimages, pdf, folder.path());
        ASSERT_GT(pages.size(), 1);
        EXPECT_FALSE(pages.join('\f').contains("No picture of the model was made"));
        int mechanismPage = 0, blocks = 0;
        for (int page = 1; page <= pages.size(); ++page) {
            if (mechanismPage == 0 && pages[page - 1].contains("Failure Mechanism ("))
                mechanismPage = page;
            int blockPictures = 0;
            for (const QSize& size : pictures.value(page))
                blockPictures += size == QSize(200, 200);
            const int faceTables =
                static_cast<int>(pages[page - 1].count(QRegularExpression("Normal \\(N\\)")));
            EXPECT_EQ(blockPictures, faceTables) << "page " << page << ": block pictures and their tables";
            blocks += blockPictures;
        }
        EXPECT_GT(blocks, 0) << "the mechanism has moving blocks";
        ASSERT_GT(mechanismPage, 0);
        bool wide = false;
        for (const QSize& size : pictures.value(mechanismPage))
            wide = wide || size.width() >= 300;
        EXPECT_TRUE(wide) << "a picture of the model on the page of the mechanism";
        const QString prefix = here.filePath(job + "-page");
        ASSERT_EQ(run(pdftoppm,
                      {"-png", "-r", "60", "-f", QString::number(mechanismPage), "-l",
                       QString::number(mechanismPage), "-singlefile", pdf, prefix},
                      folder.path(), 120)
                      .exitCode,
                  0);
        EXPECT_GT(redPixels(QImage(prefix + ".png")), 30) << "the slip-lines drawn in red";
    }
}

// A report whose last table ended at the foot of a page opened with an empty page after it: the
// blank lines after the table, or the paragraph a reader puts after one, went over. Tables of
// every length over two pages, each the end of a report: LibreOffice makes no page without text.
TEST(Readers, AnRtfReportEndsWithoutAnEmptyPage) {
    const QString soffice = reader("soffice");
    const QString pdftotext = reader("pdftotext");
    ASSERT_FALSE(soffice.isEmpty() || pdftotext.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());
    QStringList files;
    for (int rows = 30; rows <= 110; ++rows) {
        kfx::RtfGenerator writer;
        writer.addText(QStringLiteral("Loads"), kfx::Heading3, kfx::Color(0, 0, 0, 255), 8);
        kfx::RtfTable table(true, 8, 8);
        for (int i = 0; i < rows; ++i)
            table.addRow(std::make_unique<kfx::RtfTableRow>(
                &table, QStringList{QStringLiteral("Row %1").arg(i + 1), QStringLiteral("1.5")},
                i == 0 ? kfx::HeaderRow : kfx::OrdinaryRow, 300));
        table.setColumnWidths({1.0f, 1.0f});
        writer.addTable(&table);
        writer.addNewLine();
        writer.addLineBreak();
        const QString name = QStringLiteral("rows%1.rtf").arg(rows);
        ASSERT_TRUE(writer.generate(here.filePath(name), QString(), QString()));
        files << name;
    }
    const Outcome converted = officeConvert(soffice, here, "pdf", files);
    ASSERT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    int twoPages = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString pdf = here.filePath("pdf/" + QFileInfo(file).completeBaseName() + ".pdf");
        const QString txt = here.filePath(QFileInfo(file).completeBaseName() + ".txt");
        ASSERT_EQ(run(pdftotext, {"-enc", "UTF-8", pdf, txt}, folder.path(), 120).exitCode, 0);
        QStringList pages = QString::fromUtf8(readAll(txt)).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast(); // after the last page's form feed
        twoPages += pages.size() > 1 ? 1 : 0;
        EXPECT_EQ(lastLinesOfPages(pages.join('\f')).size(), pages.size()) << "a page without text";
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Row %1").arg(file.mid(4).chopped(4))));
    }
    EXPECT_GT(twoPages, 10) << "the tables run over a page";
}

// The HTML report of a solved project, written where the program shows it, with its pictures:
// the free-body pictures hold drawings, and Chromium renders the page to a picture that is not
// blank.
TEST(Readers, TheHtmlReportOfASolvedProjectRendersInChromium) {
    const QString chromium = reader("chromium");
    ASSERT_FALSE(chromium.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kfx::ReportData::userDataFolder() = folder.filePath("user");
    kfx::registerReportWriters();
    QString html;
    ASSERT_NO_FATAL_FAILURE(writeSolvedHtmlReport(
        folder, QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"), "result", html));

    const QDir format(folder.filePath("page"));
    // The blocks' pictures lie in the report's own folder of pictures, named from the page's folder.
    QStringList blocks;
    for (const QString& own : format.entryList({"pictures-*"}, QDir::Dirs))
        for (const QString& name : QDir(format.filePath(own)).entryList({"Solid*.png"}))
            blocks << own + "/" + name;
    ASSERT_FALSE(blocks.isEmpty()) << "a solved mechanism has moving blocks";
    const QString page = QString::fromUtf8(readAll(html));
    for (const char* picture : {"header.png", "footer.png", "vireoLogo.png"})
        EXPECT_GT(inkedPixels(QImage(format.filePath(picture))), 100) << picture;
    for (const QString& block : blocks) {
        SCOPED_TRACE(block.toStdString());
        EXPECT_TRUE(page.contains("src=\"" + block + "\""));
        EXPECT_GT(inkedPixels(QImage(format.filePath(block))), 500);
    }

    const QString shot = folder.filePath("page.png");
    const Outcome rendered =
        run(chromium,
            {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--window-size=1000,2500",
             "--screenshot=" + shot, QUrl::fromLocalFile(html).toString()},
            folder.path(), 300);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output.toStdString();
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull()) << rendered.output.toStdString();
    EXPECT_GT(inkedPixels(picture), 20000) << "text, tables and pictures";

    // The page as Chromium parsed it: every cell's text carries the report's size (a browser
    // drops markup it cannot hold in a cell, and drew such cells at its own size), and the
    // partial factors have a column for the project's one scenario and three empty places.
    const Outcome parsed =
        run(chromium,
            {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--no-first-run", "--user-data-dir=" + folder.filePath("chromium"), "--dump-dom",
             QUrl::fromLocalFile(html).toString()},
            folder.path(), 300);
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output.toStdString();
    const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    int cells = 0;
    for (auto it = cellPattern.globalMatch(parsed.output); it.hasNext();) {
        const QString inner = it.next().captured(1);
        if (QString(inner).remove(tags).trimmed().isEmpty() || inner.contains("<img"))
            continue;
        ++cells;
        EXPECT_TRUE(inner.contains("font-size:8pt")) << inner.toStdString();
    }
    EXPECT_GT(cells, 100);
    const QRegularExpression factorRow(QStringLiteral("<tr>((?:(?!</tr>).)*Unfavourable: permanent.*?)</tr>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch row = factorRow.match(parsed.output);
    ASSERT_TRUE(row.hasMatch());
    EXPECT_EQ(row.captured(1).count("<td"), 5) << row.captured(1).toStdString();
    kfx::ReportData::userDataFolder().clear();
}

// The HTML report of the cut, printed by Chromium and read back by pdftotext: the lines of a cell
// of several lines (a solid's vertices) ran on as one text and broke inside an entry, "V10" at
// the end of a line and its "(0,12)" on the next; and the mechanism's picture is on the page.
TEST(Readers, TheHtmlReportOfACutShowsEachLineOfACellOnItsOwnAndTheMechanism) {
    const QString chromium = reader("chromium");
    const QString pdftotext = reader("pdftotext");
    const QString pdfimages = reader("pdfimages");
    ASSERT_FALSE(chromium.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kfx::ReportData::userDataFolder() = folder.filePath("user");
    kfx::registerReportWriters();
    QString html;
    ASSERT_NO_FATAL_FAILURE(writeSolvedHtmlReport(
        folder, vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo"), "cut", html));
    kfx::ReportData::userDataFolder().clear();

    const QString pdf = folder.filePath("cut.pdf");
    const Outcome printed =
        run(chromium,
            {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--no-first-run", "--user-data-dir=" + folder.filePath("chromium"), "--print-to-pdf=" + pdf,
             QUrl::fromLocalFile(html).toString()},
            folder.path(), 300);
    ASSERT_TRUE(QFile::exists(pdf)) << printed.output.toStdString();
    const QStringList lines = pageTexts(pdftotext, pdf, folder.path()).join('\n').split('\n');
    const QRegularExpression vertex(QStringLiteral("^V[0-9]+ \\([-0-9.e]+,[-0-9.e]+\\)$"));
    int vertices = 0;
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        vertices += vertex.match(text).hasMatch();
        EXPECT_FALSE(QRegularExpression("(^|\\s)V[0-9]+$").match(text).hasMatch())
            << "a vertex apart from its coordinates: " << text.toStdString();
        EXPECT_FALSE(QRegularExpression("V[0-9]+ \\([^)]*\\) +V[0-9]+ \\(").match(text).hasMatch())
            << "two lines of a cell run on: " << text.toStdString();
    }
    EXPECT_GE(vertices, 12) << "each vertex of the two solids on a line of its own";
    // The summary's notes, one after the other, each begin a line.
    for (const char* note : {"*This report provides details", "**For Mohr Coulomb materials"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [note](const QString& line) {
            return line.trimmed().startsWith(note);
        })) << note;
    bool mechanism = false;
    for (const QList<QSize>& sizes : picturesByPage(pdfimages, pdf, folder.path()))
        for (const QSize& size : sizes)
            mechanism = mechanism || size.width() >= 300;
    EXPECT_TRUE(mechanism) << "the picture of the mechanism";
}

// The mechanism's drawing of a gravity wall solved by factoring strengths without the window, read
// by ezdxf: it had no moving blocks, which were made only when the mechanism was shown or its free
// bodies reported, and a strength solve reports none. Each edge of every moving block lies along a
// line of the "Moving blocks" layer, and each line of the layer runs along block edges only.
TEST(Readers, TheMechanismDrawingOfAStrengthSolveHoldsItsMovingBlocks) {
    const QString python = QStringLiteral("/usr/bin/python3");
    ASSERT_TRUE(QFileInfo(python).isExecutable());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    vireo::Application::prepare();
    const QString drawing = folder.filePath("wall.dxf");
    std::vector<QLineF> edges;
    {
        vireo::Application application(QStringList{"vireo"});
        const QString file = folder.filePath("wall.vireo");
        ASSERT_TRUE(QFile::copy(vireo::test::dataPath("model/gravity-wall-sand-two-scenarios.vireo"), file));
        ASSERT_TRUE(application.openProjectFile(file));
        auto* project = dynamic_cast<lo::Project*>(application.project());
        ASSERT_TRUE(project);
        project->setRefinement(60);
        ASSERT_TRUE(application.solveProject(nullptr).hasAnswer());
        ASSERT_EQ(project->solveType(), 1) << "the model factors strengths";
        project->exportPlot(0, drawing, true);
        const ult::LoadCase* scenario = project->currentLoadCase();
        ASSERT_TRUE(scenario && scenario->solids());
        for (kfx::Shape* shape : scenario->solids()->elements())
            if (const auto* block = dynamic_cast<const dlo::Solid*>(shape);
                block && in2d::isMovingBlock(*block))
                for (int i = 0, n = block->numPoints(); i < n; ++i) {
                    const kfx::Point* a = block->point(i);
                    const kfx::Point* b = block->point((i + 1) % n);
                    if (a && b && a != b)
                        edges.emplace_back(a->x(), a->y(), b->x(), b->y());
                }
    }
    ASSERT_FALSE(edges.empty()) << "the mechanism moves blocks";
    ASSERT_TRUE(QFile::exists(drawing));
    const Outcome read = run(python,
                             {"-c",
                              "import sys, ezdxf\n"
                              "doc = ezdxf.readfile(sys.argv[1])\n"
                              "print('errors', len(doc.audit().errors))\n"
                              "for e in doc.modelspace():\n"
                              "    print('entity', e.dxftype(), e.dxf.layer)\n"
                              "    if e.dxftype() == 'LINE' and e.dxf.layer == 'Moving blocks':\n"
                              "        print('block %.9f %.9f %.9f %.9f' % (e.dxf.start.x, e.dxf.start.y,"
                              " e.dxf.end.x, e.dxf.end.y))\n",
                              drawing},
                             folder.path(), 120);
    ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
    EXPECT_TRUE(read.output.contains("errors 0")) << read.output.toStdString();
    for (const char* entity : {"entity LINE Model", "entity LINE Slip-lines"})
        EXPECT_TRUE(read.output.contains(entity)) << entity;
    std::vector<QLineF> lines;
    for (const QString& line : read.output.split('\n'))
        if (line.startsWith("block ")) {
            const QStringList v = line.split(' ');
            lines.emplace_back(v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble());
        }
    ASSERT_FALSE(lines.empty()) << "no line on the layer of the moving blocks";

    // Where along the line the piece lies (as lengths from its start), when it lies on it.
    const auto along = [](const QLineF& line, const QLineF& piece, double& from, double& to) {
        const double length = line.length();
        const QPointF d = (line.p2() - line.p1()) / length;
        double t[2];
        int i = 0;
        for (const QPointF& p : {piece.p1(), piece.p2()}) {
            const QPointF r = p - line.p1();
            t[i] = r.x() * d.x() + r.y() * d.y();
            if (std::fabs(r.x() * d.y() - r.y() * d.x()) > 1e-6 || t[i] < -1e-6 || t[i] > length + 1e-6)
                return false;
            ++i;
        }
        from = std::min(t[0], t[1]);
        to = std::max(t[0], t[1]);
        return true;
    };
    const auto text = [](const QLineF& l) {
        return QStringLiteral("(%1, %2)-(%3, %4)")
            .arg(l.x1())
            .arg(l.y1())
            .arg(l.x2())
            .arg(l.y2())
            .toStdString();
    };
    for (const QLineF& edge : edges) {
        double from = 0.0, to = 0.0;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QLineF& line) { return along(line, edge, from, to); }))
            << "the block edge " << text(edge) << " is not drawn";
    }
    for (const QLineF& line : lines) {
        std::vector<std::pair<double, double>> covered;
        for (const QLineF& edge : edges)
            if (double from = 0.0, to = 0.0; along(line, edge, from, to))
                covered.emplace_back(from, to);
        std::sort(covered.begin(), covered.end());
        double reached = 0.0;
        for (const auto& [from, to] : covered)
            if (from <= reached + 1e-6)
                reached = std::max(reached, to);
        EXPECT_NEAR(reached, line.length(), 1e-6) << text(line) << " is not all along block edges";
    }
}

// A sheet pile's bending moment, the main output of its check, could be read nowhere: neither
// report gave the pile's forces. Both reports of the solved wall (factored strengths, two
// scenarios) hold every piece's end forces and the largest of each kind, read by LibreOffice
// (RTF, from the command line) and by Chromium (HTML); the free bodies that factored strengths
// refuse are one line, not pages of "unavailable".
TEST(Readers, TheSheetPilesForcesAreInBothReports) {
    const QString soffice = reader("soffice");
    const QString pdftotext = reader("pdftotext");
    const QString chromium = reader("chromium");
    ASSERT_FALSE(soffice.isEmpty() || pdftotext.isEmpty() || chromium.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());
    const QString model = vireo::test::dataPath("model/sheet-pile-sand-two-scenarios.vireo");
    ASSERT_TRUE(QFile::copy(model, here.filePath("pile.vireo")));
    const Outcome solved = run(QStringLiteral(VIREO_PROGRAM),
                               {"-x", coarse, "-nl", "-ns", "-sf:_report", "pile.vireo"}, folder.path(), 900);
    ASSERT_EQ(solved.exitCode, 0) << solved.output.toStdString();
    ASSERT_TRUE(QFile::exists(here.filePath("pile_report.rtf"))) << solved.output.toStdString();
    const Outcome converted = officeConvert(soffice, here, "pdf", {"pile_report.rtf"});
    ASSERT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    const Outcome text =
        run(pdftotext, {"-enc", "UTF-8", here.filePath("pdf/pile_report.pdf"), here.filePath("pile.txt")},
            folder.path(), 120);
    ASSERT_EQ(text.exitCode, 0) << text.output.toStdString();
    const QString words = QString::fromUtf8(readAll(here.filePath("pile.txt")));
    EXPECT_TRUE(words.contains("Engineered Element Results"));
    EXPECT_TRUE(
        words.contains("Free-body diagrams are not available for a project solved by factoring strengths."));
    EXPECT_FALSE(words.contains("unavailable"));
    // A pair of end forces broke after the minus sign of its second value in a narrow column,
    // which then read as positive on the next line.
    EXPECT_FALSE(words.contains(QRegularExpression("/ *-\\s*\\n"))) << "a minus sign away from its number";
    EXPECT_TRUE(words.contains(QRegularExpression("\\n-[0-9.]+ /\\n"))) << "negative forces, whole";
    const Outcome flat = officeConvert(soffice, here, "fodt", {"pile_report.rtf"});
    ASSERT_EQ(flat.exitCode, 0) << flat.output.toStdString();
    // Each of the element tables under its own title: back to back, the three read as one.
    const std::map<QString, QString> captions = {{"Element", "Elements"},
                                                 {"Boundary ID", "End Forces by Boundary"},
                                                 {"Material", "Largest Forces by Material"}};
    std::map<QString, QString> found;
    for (const OfficeTable& table : officeTables(here.filePath("fodt/pile_report.fodt")))
        if (captions.count(table.firstCell))
            found[table.firstCell] = table.caption;
    EXPECT_TRUE(found.count("Element")) << "a table of each element's largest force";
    EXPECT_TRUE(found.count("Boundary ID")) << "a table of every piece's end forces";
    EXPECT_TRUE(found.count("Material")) << "a table of the largest of each kind";
    for (const auto& [first, caption] : found)
        EXPECT_EQ(caption.toStdString(), captions.at(first).toStdString())
            << "the title over the table starting " << first.toStdString();

    kfx::ReportData::userDataFolder() = folder.filePath("user");
    kfx::registerReportWriters();
    vireo::Application::prepare();
    QString html;
    {
        vireo::Application application(QStringList{"vireo"});
        const QString file = folder.filePath("inside.vireo");
        ASSERT_TRUE(QFile::copy(model, file));
        ASSERT_TRUE(application.openProjectFile(file));
        auto* project = dynamic_cast<lo::Project*>(application.project());
        ASSERT_TRUE(project);
        project->setRefinement(60);
        ASSERT_TRUE(application.solveProject(nullptr).hasAnswer());
        ASSERT_TRUE(project->reportData()->prepareReport());
        html = kfx::ReportData::formatPath(nullptr) + "result.html";
        ASSERT_TRUE(project->reportData()->writeReport(kfx::ReportData::Html, html, false));
    }
    kfx::ReportData::setGeneratorFactory(nullptr);
    const Outcome parsed =
        run(chromium,
            {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--no-first-run", "--user-data-dir=" + folder.filePath("chromium"), "--dump-dom",
             QUrl::fromLocalFile(html).toString()},
            folder.path(), 300);
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output.toStdString();
    EXPECT_TRUE(parsed.output.contains("Engineered Element Results"));
    const QRegularExpression header(QStringLiteral("<tr>((?:(?!</tr>).)*Moment \\(start / end\\).*?)</tr>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch row = header.match(parsed.output);
    ASSERT_TRUE(row.hasMatch());
    EXPECT_EQ(row.captured(1).count("<td"), 7) << row.captured(1).toStdString();
    EXPECT_FALSE(parsed.output.contains("unavailable"));
    // The page as text, each table marked where it starts: each element table follows its title.
    QString page = parsed.output;
    page.replace(QRegularExpression("<table[^>]*>", QRegularExpression::CaseInsensitiveOption), " [table] ");
    page.replace(QRegularExpression("<[^>]*>"), " ");
    page = page.simplified();
    for (const char* titled : {"Elements [table] Element Material Start Point",
                               "End Forces by Boundary [table] Boundary ID Material Start Point",
                               "Largest Forces by Material [table] Material Largest Axial Force"})
        EXPECT_TRUE(page.contains(titled)) << titled;
    EXPECT_TRUE(QDir(kfx::ReportData::formatPath(nullptr)).entryList({"Solid*.png"}).isEmpty())
        << "no block pictures for a report without free bodies";
    kfx::ReportData::userDataFolder().clear();
}

} // namespace
