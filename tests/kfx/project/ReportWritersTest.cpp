// The HTML and RTF report writers and their tables: widths, styles, cells, pictures, the escaping
// of texts, and writing a file in one step.

#include "ProjectFixture.h"

#include "kfx/report/html/HtmlGenerator.h"
#include "kfx/report/html/HtmlTable.h"
#include "kfx/report/rtf/RtfGenerator.h"
#include "kfx/report/rtf/RtfImage.h"
#include "kfx/report/rtf/RtfTable.h"
#include "kfx/report/rtf/RtfText.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <functional>
#include <unistd.h>

namespace {

using kfx::ReportTextPart;
using projecttest::ProjectTest;

const kfx::Color black(0, 0, 0, 255);
/// The paragraph that ends every RTF report: a point high, with no space around it and a hidden
/// mark.
const QString lastParagraph = QStringLiteral("\\pard\\plain\\sa0\\sb0\\sl-20\\slmult0\\fs2{\\v\\par}");

template <class Row, class Cell> void addCells(kfx::ReportTable& table, Row* row, int cells, int span = 0) {
    for (int i = 0; i < cells; ++i) {
        auto cell = std::make_unique<Cell>(QStringLiteral("c%1").arg(i), kfx::AlignCentre, kfx::AlignMiddle);
        cell->setColSpan(span);
        row->addCell(std::move(cell));
    }
    (void)table;
}

/// An RTF table with one row of the given number of cells.
std::unique_ptr<kfx::RtfTable> rtfTable(int cells, int span = 0, bool border = true) {
    auto table = std::make_unique<kfx::RtfTable>(border, 8, 8);
    auto* row = table->addRow(std::make_unique<kfx::RtfTableRow>(table.get(), kfx::OrdinaryRow, 300));
    addCells<kfx::ReportTableRow, kfx::RtfTableCell>(*table, row, cells, span);
    return table;
}

std::unique_ptr<kfx::HtmlTableData> htmlTable(int cells) {
    auto table = std::make_unique<kfx::HtmlTableData>(8, 8, true);
    auto* row = table->addRow(std::make_unique<kfx::HtmlTableRow>(kfx::OrdinaryRow));
    addCells<kfx::ReportTableRow, kfx::HtmlTableCell>(*table, row, cells);
    return table;
}

/// The elements of a name in document order.
QList<QDomElement> elements(const QDomDocument& document, const QString& name) {
    QList<QDomElement> found;
    const QDomNodeList list = document.elementsByTagName(name);
    for (int i = 0; i < list.size(); ++i)
        found << list.at(i).toElement();
    return found;
}

class ReportWriters : public ProjectTest {
protected:
    /// Writes the HTML writer's document and reads it back.
    QDomDocument htmlOf(kfx::HtmlGenerator& writer) {
        const QString file = path("r.html");
        EXPECT_TRUE(writer.generate(file, QString(), QString())) << writer.errorText().toStdString();
        QDomDocument document;
        EXPECT_TRUE(document.setContent(readAll(file)));
        return document;
    }
    QString rtfOf(kfx::RtfGenerator& writer, const QString& header = QString(),
                  const QString& footer = QString()) {
        const QString file = path("r.rtf");
        EXPECT_TRUE(writer.generate(file, header, footer)) << writer.errorText().toStdString();
        return QString::fromLatin1(readAll(file));
    }
};

TEST_F(ReportWriters, ColumnWidthsBecomePercentages) {
    const struct {
        QList<float> widths;
        QList<float> expected;
    } cases[] = {
        {{1, 1, 2}, {25, 25, 50}},
        {{0, 0}, {0, 0}},
        {{3}, {100}},
    };
    for (const auto& c : cases) {
        for (auto& table : {std::unique_ptr<kfx::ReportTable>(rtfTable(3)),
                            std::unique_ptr<kfx::ReportTable>(htmlTable(3))}) {
            table->setColumnWidths(c.widths);
            table->normalizeColumnWidths(3);
            EXPECT_EQ(table->columnWidths(), c.expected);
        }
    }
    // Without widths each of the widest row's columns gets its share; a table without rows none.
    auto plain = rtfTable(4);
    plain->normalizeColumnWidths(plain->columnCount());
    EXPECT_EQ(plain->columnWidths(), (QList<float>{25, 25, 25, 25}));
    kfx::RtfTable empty(true, 8, 8);
    empty.normalizeColumnWidths(empty.columnCount());
    EXPECT_TRUE(empty.columnWidths().isEmpty());

    // A uniform width: the RTF table starts the list afresh, the HTML table appends to it.
    auto rtf = rtfTable(4);
    rtf->setUniformColumnWidth(3.0f);
    rtf->setUniformColumnWidth(3.0f);
    EXPECT_EQ(rtf->columnWidths(), (QList<float>{3, 3, 3, 3}));
    rtf->normalizeColumnWidths(rtf->columnCount());
    EXPECT_EQ(rtf->columnWidths(), (QList<float>{25, 25, 25, 25}));
    auto html = htmlTable(4);
    html->setUniformColumnWidth(3.0f);
    html->setUniformColumnWidth(3.0f);
    EXPECT_EQ(html->columnWidths().size(), 8);
}

TEST_F(ReportWriters, CellsOfTheTwoFormatsTakeTextsAsTheirFormatsDo) {
    kfx::RtfTableCell rtf(QStringLiteral("first"), kfx::AlignCentre, kfx::AlignMiddle);
    rtf.setText(QStringLiteral("second"));
    EXPECT_EQ(rtf.text(), "firstsecond") << "the RTF cell appends";
    kfx::HtmlTableCell html(QStringLiteral("first"), kfx::AlignCentre, kfx::AlignMiddle);
    html.setText(QStringLiteral("second"));
    EXPECT_EQ(html.cellText(), "second") << "the HTML cell replaces";

    // A row's createCell makes a cell of its format without adding it.
    kfx::RtfTable table(true, 8, 8);
    kfx::RtfTableRow row(&table, kfx::OrdinaryRow, 300);
    auto made = row.createCell(QStringLiteral("x"));
    EXPECT_TRUE(dynamic_cast<kfx::RtfTableCell*>(made.get()));
    EXPECT_EQ(row.cellCount(), 0);

    // A part of an unknown font is written by neither writer.
    for (const int font : {static_cast<int>(ReportTextPart::TextFont), 2}) {
        SCOPED_TRACE(font);
        kfx::RtfGenerator rtfWriter;
        auto rtfTab = rtfTable(0);
        auto rtfCell = std::make_unique<kfx::RtfTableCell>(QString(), kfx::AlignCentre, kfx::AlignMiddle);
        rtfCell->addTextPart(
            std::make_unique<ReportTextPart>(QStringLiteral("zz"), font, ReportTextPart::OnLine));
        rtfTab->row(0)->addCell(std::move(rtfCell));
        rtfWriter.addTable(rtfTab.get());
        EXPECT_EQ(rtfOf(rtfWriter).contains("zz"), font == ReportTextPart::TextFont);

        kfx::HtmlGenerator htmlWriter;
        auto htmlTab = htmlTable(0);
        auto htmlCell = std::make_unique<kfx::HtmlTableCell>(QString(), kfx::AlignCentre, kfx::AlignMiddle);
        htmlCell->addTextPart(
            std::make_unique<ReportTextPart>(QStringLiteral("zz"), font, ReportTextPart::OnLine));
        htmlTab->row(0)->addCell(std::move(htmlCell));
        htmlWriter.addTable(htmlTab.get());
        EXPECT_EQ(htmlOf(htmlWriter).toString().contains("zz"), font == ReportTextPart::TextFont);
    }
}

TEST_F(ReportWriters, HtmlTextRunsAndTables) {
    const struct {
        int format;
        kfx::Color colour;
        int size;
        const char* element;
        QString style;
    } cases[] = {
        {kfx::Heading1, kfx::Color(120, 120, 120, 255), 8, "H1",
         "font-size:8pt;font-family:Arial;color:#787878;"},
        {kfx::Heading3, kfx::Color(78, 96, 157, 255), 8, "H3",
         "font-size:8pt;font-family:Arial;color:#4e609d;"},
        {kfx::ItalicText, black, 8, "I", "font-size:8pt;font-family:Arial;"},
        {kfx::BoldText, kfx::Color(255, 0, 0, 255), 2, "B", "font-family:Arial;"},
        {2, black, 8, "ErrorNoTextFormatTag", "font-size:8pt;font-family:Arial;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        kfx::HtmlGenerator writer;
        writer.addText(QStringLiteral("Geometry"), c.format, c.colour, c.size);
        const QList<QDomElement> found = elements(htmlOf(writer), c.element);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].text(), "Geometry");
        EXPECT_EQ(found[0].attribute("style"), c.style);
    }

    kfx::HtmlGenerator writer;
    writer.addText(QStringLiteral("bare"), kfx::PlainText, kfx::Color(1, 2, 3, 255), 20);
    auto table = htmlTable(3);
    table->setColumnWidths({1, 1, 1});
    table->row(0)->cell(1)->setColSpan(2);
    writer.addTable(table.get());
    auto unsized = htmlTable(1);
    unsized->setWidth(0);
    writer.addTable(unsized.get());
    const QDomDocument document = htmlOf(writer);
    EXPECT_EQ(document.documentElement().tagName(), "xhtml");
    const QDomElement body = document.documentElement().firstChildElement("body");
    EXPECT_EQ(body.firstChildElement("P").nextSibling().nodeValue(), "bare")
        << "format 0 is a bare text node";
    const QList<QDomElement> cells = elements(document, "td");
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0].attribute("width"), "33%");
    EXPECT_FALSE(cells[0].hasAttribute("colspan"));
    EXPECT_EQ(cells[1].attribute("colspan"), "2");
    EXPECT_EQ(cells[0].attribute("Align"), "CENTER");
    EXPECT_EQ(cells[0].attribute("VALIGN"), "MIDDLE");
    const QList<QDomElement> tables = elements(document, "table");
    EXPECT_EQ(tables[0].attribute("width"), "100%") << "a table without a width spans the page";
    EXPECT_EQ(tables[0].attribute("style"), "width:100%;");
    EXPECT_EQ(tables[1].attribute("width"), "0");
    EXPECT_FALSE(tables[1].hasAttribute("style"));
    EXPECT_EQ(tables[0].attribute("border"), "1");
}

// A browser drops a "body" element inside a cell, and its style with it: ordinary cells were
// drawn at the browser's default size, as were header cells made of pieces of text.
TEST_F(ReportWriters, HtmlCellsCarryTheTablesFontSize) {
    kfx::HtmlGenerator writer;
    auto table = std::make_unique<kfx::HtmlTableData>(8, 8, true);
    auto* header = table->addRow(std::make_unique<kfx::HtmlTableRow>(kfx::HeaderRow));
    auto angle = std::make_unique<kfx::HtmlTableCell>(QString(), kfx::AlignCentre, kfx::AlignMiddle);
    angle->addTextPart(std::make_unique<ReportTextPart>(QStringLiteral("Angle ("), ReportTextPart::TextFont,
                                                        ReportTextPart::OnLine));
    angle->addTextPart(std::make_unique<ReportTextPart>(QStringLiteral("q"), ReportTextPart::SymbolFont,
                                                        ReportTextPart::OnLine));
    header->addCell(std::move(angle));
    table->addRow(std::make_unique<kfx::HtmlTableRow>(QStringList{"1.5"}, kfx::OrdinaryRow));
    auto* lines = table->addRow(std::make_unique<kfx::HtmlTableRow>(kfx::OrdinaryRow));
    auto vertices = std::make_unique<kfx::HtmlTableCell>(QString(), kfx::AlignCentre, kfx::AlignMiddle);
    vertices->setLines({QStringLiteral("V1 (0,0)"), QStringLiteral("V2 (1,0)")});
    lines->addCell(std::move(vertices));
    writer.addTable(table.get());
    const QDomDocument document = htmlOf(writer);
    const QList<QDomElement> cells = elements(document, "td");
    ASSERT_EQ(cells.size(), 3);
    for (const QDomElement& td : cells) {
        SCOPED_TRACE(td.text().toStdString());
        EXPECT_TRUE(td.elementsByTagName("body").isEmpty());
        int sized = 0;
        const std::function<void(const QDomElement&)> visit = [&](const QDomElement& element) {
            sized += element.attribute("style").contains("font-size:8pt");
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement())
                visit(child);
        };
        visit(td);
        EXPECT_GT(sized, 0) << "the cell's text has the table's size";
    }
    EXPECT_EQ(cells[1].firstChildElement("SPAN").text(), "1.5");
    EXPECT_EQ(cells[1].firstChildElement("SPAN").attribute("style"), "font-size:8pt;font-family:Arial;");
}

TEST_F(ReportWriters, RtfDocumentTextsAndTables) {
    // A writer with no content: the preamble, the 16 default colours, header and footer, "}".
    kfx::RtfGenerator empty;
    const QString nothing = rtfOf(empty);
    EXPECT_TRUE(nothing.startsWith("{\\rtf1\\adeflang1025\\ansi\\ansicpg1252")) << nothing.toStdString();
    EXPECT_TRUE(nothing.contains("\\margl1000\\margr1000\\margt1000\\margb1000{\\fonttbl"));
    EXPECT_EQ(nothing.count("\\red"), 16);
    EXPECT_TRUE(nothing.contains("{\\header\\pard") && nothing.contains("{\\footer\\pard"));
    EXPECT_TRUE(nothing.endsWith("\\chpgn\\par}" + lastParagraph + "}")) << nothing.toStdString();

    kfx::RtfGenerator writer;
    writer.addText(QStringLiteral("Geometry"), kfx::Heading1, kfx::Color(120, 120, 120, 255), 8);
    writer.addText(QStringLiteral("grey"), kfx::PlainText, kfx::Color(128, 128, 128, 255), 8);
    writer.addText(QStringLiteral("heading"), kfx::Heading2, black, 8);
    writer.addText(QStringLiteral("again"), kfx::PlainText, kfx::Color(120, 120, 120, 255), 8);
    writer.addText(QStringLiteral("1.235"), kfx::PlainText, black, 8);
    // Headings, and the text right under one, keep with what follows (see below).
    EXPECT_EQ(writer.pieces()[0], "{\\pard \\keepn \\sa180 \\fs32 \\cf16{\\b Geometry}\\par}\n");
    EXPECT_EQ(writer.pieces()[1], "{\\pard \\keepn \\sa180 \\fs16 \\cf14grey\\par}\n");
    EXPECT_EQ(writer.pieces()[2], "{\\pard \\keepn \\sa180 \\fs24 \\cf0{\\i {\\b heading}}\\par}\n");
    EXPECT_EQ(writer.colours().size(), 17) << "one new colour, used twice";
    EXPECT_EQ(writer.pieces()[4], "{\\pard \\sa180 \\fs16 \\cf0 1.235\\par}\n")
        << "a number does not run into the colour's number";

    // Three cells spanning two columns each over six equal widths; a header row of two.
    auto spanned = rtfTable(3, 2);
    spanned->setColumnWidths({1, 1, 1, 1, 1, 1});
    const QString text = spanned->rtf();
    EXPECT_TRUE(text.contains("\\cellx3333") && text.contains("\\cellx6666") && text.contains("\\cellx9999"))
        << text.toStdString();
    kfx::RtfTable named(true, 8, 8);
    named.addRow(
        std::make_unique<kfx::RtfTableRow>(&named, QStringList{"Name", "Value"}, kfx::HeaderRow, 300));
    named.setColumnWidths({1, 1});
    EXPECT_EQ(named.rtf(),
              "{\\trowd\\trrh300\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
              "\\clbrdrr\\brdrs\\brdrw10\\clvertalc\\cellx5000\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs"
              "\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\clvertalc\\cellx10000 {\\b "
              "\\pard\\intbl\\qc \\fs16 Name\\cell \\pard\\intbl\\qc \\fs16 Value\\cell \\row}\\pard}\n");

    // A part that is one backslash, and a Greek letter given in the symbol font's Latin letter.
    kfx::RtfTableCell cell(QString(), kfx::AlignCentre, kfx::AlignMiddle);
    cell.addTextPart(std::make_unique<ReportTextPart>(QStringLiteral("\\"), ReportTextPart::TextFont,
                                                      ReportTextPart::OnLine));
    cell.addTextPart(std::make_unique<ReportTextPart>(QStringLiteral("q"), ReportTextPart::SymbolFont,
                                                      ReportTextPart::OnLine));
    cell.format(100);
    EXPECT_TRUE(cell.text().startsWith("\\pard\\intbl\\qc {\\\\}{\\u952?}")) << cell.text().toStdString();
}

// A report that ended at the foot of a page opened in a word processor with an empty page after
// it: the blank lines written after the last table, and the paragraph a reader adds after a
// table, went over. The report ends on its last table, then a paragraph a point high.
TEST_F(ReportWriters, AnRtfReportEndsOnItsLastTableWithNoBlankLinesAfterIt) {
    kfx::RtfGenerator writer;
    writer.addText(QStringLiteral("Loads"), kfx::Heading3, black, 8);
    auto table = rtfTable(2);
    const QString tableText = table->rtf();
    auto again = rtfTable(2);
    writer.addTable(again.get());
    writer.addNewLine();
    writer.addLineBreak();
    const QString written = rtfOf(writer);
    EXPECT_TRUE(written.endsWith(tableText + lastParagraph + "}")) << written.right(200).toStdString();

    // Blank lines between texts stay; those at the end go.
    kfx::RtfGenerator text;
    text.addText(QStringLiteral("one"), kfx::PlainText, black, 8);
    text.addNewLine();
    text.addText(QStringLiteral("two"), kfx::PlainText, black, 8);
    text.addNewLine();
    const QString both = rtfOf(text);
    EXPECT_TRUE(both.contains("one\\par}\n{\\pard \\par}\n{\\pard \\sa180"));
    EXPECT_TRUE(both.endsWith("two\\par}\n" + lastParagraph + "}")) << both.right(200).toStdString();
}

// Comments and references left empty made tables of empty cells, which a browser, and the page
// the report view saves, shrank to narrow boxes: every table spans the page, in the attribute the
// report view keeps, and an empty cell holds a blank of the table's size.
TEST_F(ReportWriters, AnHtmlTableOfEmptyCellsSpansThePage) {
    kfx::HtmlGenerator writer;
    auto comments = std::make_unique<kfx::HtmlTableData>(8, 8, true);
    comments->addRow(std::make_unique<kfx::HtmlTableRow>(QStringList{"Comments"}, kfx::HeaderRow));
    comments->addRow(std::make_unique<kfx::HtmlTableRow>(QStringList{QString()}, kfx::OrdinaryRow));
    comments->setColumnWidths({1});
    writer.addTable(comments.get());
    const QDomDocument document = htmlOf(writer);
    const QList<QDomElement> tables = elements(document, "table");
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].attribute("width"), "100%");
    const QList<QDomElement> cells = elements(document, "td");
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[1].attribute("width"), "100%");
    // (The DOM reader takes a lone blank for layout and drops it: the file's text shows it.)
    EXPECT_TRUE(cells[1].firstChildElement("SPAN").attribute("style").contains("font-size:8pt"));
    const QString written = QString::fromUtf8(readAll(path("r.html")));
    EXPECT_TRUE(written.contains(QStringLiteral("font-family:Arial;\">") + QChar(QChar::Nbsp) + "</SPAN>"))
        << written.toStdString();
}

// LibreOffice reads a row's borders and cell edges from its definition, ahead of the cells'
// texts: a definition after a text was taken for the next row's, so rows lost borders.
TEST_F(ReportWriters, RtfRowsDefineEveryCellBeforeAnyText) {
    auto table = std::make_unique<kfx::RtfTable>(true, 8, 8);
    table->addRow(std::make_unique<kfx::RtfTableRow>(
        table.get(), QStringList{"Face", "Normal (N)", "Shear (S)"}, kfx::HeaderRow, 300));
    for (int i = 0; i < 3; ++i)
        table->addRow(std::make_unique<kfx::RtfTableRow>(table.get(), QStringList{"A", "1.5", ""},
                                                         kfx::OrdinaryRow, 300));
    const QString text = table->rtf();
    const QStringList rows = text.split("\\trowd", Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(rows.size(), 4) << text.toStdString();
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QString& row = rows[i];
        const int firstText = static_cast<int>(row.indexOf("\\pard\\intbl"));
        ASSERT_GT(firstText, 0);
        EXPECT_EQ(row.left(firstText).count("\\cellx"), 3) << "every cell is defined before the texts";
        EXPECT_EQ(row.left(firstText).count("\\clbrdrt"), 3);
        EXPECT_EQ(row.mid(firstText).count("\\cellx"), 0) << row.toStdString();
        EXPECT_EQ(row.mid(firstText).count("\\cell "), 3);
        EXPECT_TRUE(row.contains("\\row"));
        // A table that fits on a page keeps together: every row but the last keeps with the next.
        EXPECT_EQ(row.contains("\\keepn"), i < 3);
    }
    EXPECT_EQ(text.count('{'), text.count('}'));
}

// A heading is never the last line of a page: it, and the notes and empty lines under it, keep
// with the table, picture or paragraph they introduce; text after that flows freely, and two
// tables in a row are kept apart by a paragraph so that no reader joins them into one.
TEST_F(ReportWriters, RtfHeadingsKeepWithWhatTheyIntroduce) {
    kfx::RtfGenerator writer;
    auto table = [] {
        auto t = std::make_unique<kfx::RtfTable>(true, 8, 8);
        t->addRow(std::make_unique<kfx::RtfTableRow>(t.get(), QStringList{"a"}, kfx::OrdinaryRow, 300));
        return t;
    };
    writer.addText(QStringLiteral("Water Table"), kfx::Heading3, black, 8);            // 0
    writer.addText(QStringLiteral("(all distances in m)"), kfx::ItalicText, black, 8); // 1
    writer.addNewLine();                                                               // 2
    auto first = table();
    writer.addTable(first.get());                                                       // 3
    writer.addText(QStringLiteral("* Loaded boundary."), kfx::ItalicText, black, 8);    // 4
    writer.addText(QStringLiteral("About"), kfx::Heading1, black, 8);                   // 5
    writer.addText(QStringLiteral("Running text."), kfx::ParagraphText, black, 8);      // 6
    writer.addText(QStringLiteral("More running text."), kfx::ParagraphText, black, 8); // 7
    writer.addNewLine();                                                                // 8
    auto second = table();
    auto third = table();
    writer.addTable(second.get()); // 9
    writer.addTable(third.get());  // 10: separator, 11
    const QStringList& pieces = writer.pieces();
    ASSERT_EQ(pieces.size(), 12);
    const bool kept[] = {true, true, true, false, false, true, true, false, false, false, true, false};
    for (int i = 0; i < 12; ++i) {
        if (i == 3 || i == 9 || i == 11)
            continue; // tables: their rows keep together, see above
        EXPECT_EQ(pieces[i].startsWith("{\\pard \\keepn "), kept[i]) << i << ": " << pieces[i].toStdString();
    }
    EXPECT_TRUE(pieces[10].contains("\\par}")) << "a paragraph between two tables";
    EXPECT_FALSE(pieces[10].contains("\\trowd"));
}

TEST_F(ReportWriters, PicturesAreEmbeddedAsHexadecimalPng) {
    ASSERT_TRUE(writeAll(path("five.png"), QByteArray::fromHex("89504e470d")));
    kfx::RtfImage five(kfx::RtfImage::Embedded);
    five.setFileName(path("five.png"));
    EXPECT_EQ(five.hexaImageData(), "89504e470d");

    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path("header.png")));
    kfx::RtfImage image(kfx::RtfImage::Embedded);
    image.setFileName(path("header.png"));
    image.build();
    EXPECT_TRUE(image.text().startsWith(
        "{\\pict \\picscalex1000\\picscaley1000\\picwgoal200\\pichgoal100\\pngblip 89504e470d0a1a0a"));
    EXPECT_TRUE(image.text().endsWith("}"));

    // A header picture that exists is embedded; one that does not is left out.
    kfx::RtfGenerator withHeader;
    EXPECT_TRUE(rtfOf(withHeader, path("header.png"), path("missing.png")).contains("\\pict"));
    kfx::RtfGenerator without;
    EXPECT_FALSE(rtfOf(without, path("missing.png"), path("missing.png")).contains("\\pict"));

    kfx::RtfImage linked(kfx::RtfImage::Linked);
    linked.setFileName(QStringLiteral("C:\\pictures\\a.png"));
    linked.build();
    EXPECT_TRUE(linked.text().contains("\"C:\\\\\\\\pictures\\\\\\\\a.png\"")) << linked.text().toStdString();
}

// Names as users type them reach the document as they are: no text turns into RTF control words
// or groups or into markup, and characters beyond ASCII survive in both formats.
TEST_F(ReportWriters, NamesComeOutLiterally) {
    const QStringList names{QStringLiteral("A<b>&\"x\""), QStringLiteral("C:\\soil{1}"),
                            QString::fromUtf8("\xcf\x86' 30\xc2\xb0")};
    const QStringList rtfForms{QStringLiteral("A<b>&\"x\""), QStringLiteral("C:\\\\soil\\{1\\}"),
                               QStringLiteral("\\u966?' 30\\u176?")};
    kfx::RtfGenerator rtf;
    kfx::HtmlGenerator html;
    auto rtfTab = std::make_unique<kfx::RtfTable>(true, 8, 8);
    auto htmlTab = std::make_unique<kfx::HtmlTableData>(8, 8, true);
    rtfTab->addRow(std::make_unique<kfx::RtfTableRow>(rtfTab.get(), names, kfx::OrdinaryRow, 300));
    htmlTab->addRow(std::make_unique<kfx::HtmlTableRow>(names, kfx::OrdinaryRow));
    for (const QString& name : names) {
        rtf.addText(name, kfx::BoldText, black, 8);
        html.addText(name, kfx::BoldText, black, 8);
    }
    rtf.addTable(rtfTab.get());
    html.addTable(htmlTab.get());

    const QByteArray rtfBytes = [&] {
        rtfOf(rtf);
        return readAll(path("r.rtf"));
    }();
    for (const char byte : rtfBytes)
        ASSERT_GE(static_cast<signed char>(byte), 0) << "the RTF file is plain ASCII";
    for (const QString& form : rtfForms) {
        SCOPED_TRACE(form.toStdString());
        EXPECT_EQ(QString::fromLatin1(rtfBytes).count(form), 2) << "once as text, once in the table";
    }
    EXPECT_EQ(rtfBytes.count('{'), rtfBytes.count('}')) << "escaped braces are none of the groups";
    EXPECT_EQ(QString::fromLatin1(rtfBytes).count("\\{"), QString::fromLatin1(rtfBytes).count("\\}"));

    const QDomDocument document = htmlOf(html);
    EXPECT_TRUE(readAll(path("r.html")).contains("charset=utf-8"));
    QStringList bold;
    for (const QDomElement& b : elements(document, "B"))
        bold << b.text();
    EXPECT_EQ(bold, names);
    QStringList cells;
    for (const QDomElement& td : elements(document, "td"))
        cells << td.text();
    EXPECT_EQ(cells, names);
}

// A report that cannot be written names its file and why, and leaves an older report of that
// name as it was: the new one replaces it only once complete.
TEST_F(ReportWriters, AReportThatCannotBeWrittenKeepsTheOldOneAndSaysWhy) {
    const QString longName = QString(250, QLatin1Char('r'));
    struct Place {
        const char* what;
        QString folder;
        bool onlyUnprivileged;
    };
    const Place places[] = {
        // The folder cannot hold the temporary copy beside the report (its name is too long).
        {"no room for the new copy", path("long"), false},
        // A folder the user may not write (the superuser may).
        {"a read-only folder", path("locked"), true},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        if (place.onlyUnprivileged && geteuid() == 0)
            continue;
        ASSERT_TRUE(QDir().mkpath(place.folder));
        for (const bool html : {true, false}) {
            const QString file = place.folder + '/' + longName;
            ASSERT_TRUE(writeAll(file, "old report"));
            if (place.onlyUnprivileged)
                QFile::setPermissions(place.folder, QFile::ReadOwner | QFile::ExeOwner);
            std::unique_ptr<kfx::ReportGenerator> writer;
            if (html)
                writer = std::make_unique<kfx::HtmlGenerator>();
            else
                writer = std::make_unique<kfx::RtfGenerator>();
            writer->addText(QStringLiteral("new"), kfx::BoldText, black, 8);
            EXPECT_FALSE(writer->generate(file, QString(), QString()));
            EXPECT_TRUE(writer->errorText().contains(file)) << writer->errorText().toStdString();
            QFile::setPermissions(place.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_EQ(readAll(file), "old report");
            QFile::remove(file);
        }
    }
    kfx::HtmlGenerator unnamed;
    EXPECT_FALSE(unnamed.generate(QString(), QString(), QString()));
    EXPECT_FALSE(unnamed.errorText().isEmpty());
}

TEST_F(ReportWriters, RtfTextEscapesEverythingAReaderWouldTakeForCommands) {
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
        EXPECT_EQ(kfx::rtfText(c.text), c.rtf);
    }
}

} // namespace
