#include "kfx/report/html/HtmlGenerator.h"

#include "kfx/report/html/HtmlTable.h"
#include "kfxcore/Diagnostic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kfx {

namespace {
enum TagId : int {
    NoTag = 0,
    Head = 1,
    Body = 2,
    Link = 3,
    Image = 4,
    Break = 5,
    Table = 6,
    TableRow = 7,
    TableCell = 8,
    Rule = 9,
    TableHeader = 10
};

/// The colour's style entry, "color:#rrggbb;"; none for opaque black.
QString colourStyle(const Color& colour) {
    if (colour == Color(0, 0, 0, 255))
        return QString();
    return QStringLiteral("color:#%1%2%3;")
        .arg(colour.red() & 0xff, 2, 16, QLatin1Char('0'))
        .arg(colour.green() & 0xff, 2, 16, QLatin1Char('0'))
        .arg(colour.blue() & 0xff, 2, 16, QLatin1Char('0'));
}
} // namespace

HtmlGenerator::HtmlGenerator() {
    tags_ = {{QString(), NoTag},
             {QStringLiteral("head"), Head},
             {QStringLiteral("body"), Body},
             {QStringLiteral("link"), Link},
             {QStringLiteral("img"), Image},
             {QStringLiteral("BR"), Break},
             {QStringLiteral("table"), Table},
             {QStringLiteral("tr"), TableRow},
             {QStringLiteral("td"), TableCell},
             {QStringLiteral("HR"), Rule},
             {QStringLiteral("TH"), TableHeader}};
    textFormatTags_ = {{QString(), PlainText},
                       {QStringLiteral("body"), BodyText},
                       {QStringLiteral("B"), BoldText},
                       {QStringLiteral("I"), ItalicText},
                       {QStringLiteral("U"), UnderlinedText},
                       {QStringLiteral("P"), ParagraphText},
                       {QStringLiteral("H1"), Heading1},
                       {QStringLiteral("H2"), Heading2},
                       {QStringLiteral("H3"), Heading3}};
    root_ = document_.createElement(QStringLiteral("xhtml"));
    document_.appendChild(root_);
    QDomElement head = document_.createElement(tag(Head));
    // The file is written in UTF-8 and says so, so that every name reads as typed.
    QDomElement meta = document_.createElement(QStringLiteral("meta"));
    meta.setAttribute(QStringLiteral("http-equiv"), QStringLiteral("Content-Type"));
    meta.setAttribute(QStringLiteral("content"), QStringLiteral("text/html; charset=utf-8"));
    head.appendChild(meta);
    root_.appendChild(head);
    body_ = document_.createElement(tag(Body));
    root_.appendChild(body_);
    headerParagraph_ = document_.createElement(textFormatTag(ParagraphText));
    body_.appendChild(headerParagraph_);
}

HtmlGenerator::~HtmlGenerator() = default;

QString HtmlGenerator::tag(int id) const {
    for (const auto& [name, key] : tags_)
        if (key == id)
            return name;
    return QStringLiteral("ErrorNoTag");
}

QString HtmlGenerator::textFormatTag(int code) const {
    for (const auto& [name, key] : textFormatTags_)
        if (key == code)
            return name;
    return QStringLiteral("ErrorNoTextFormatTag");
}

QString HtmlGenerator::runStyle(int size, const Color& colour) {
    if (size > 2)
        return QStringLiteral("font-size:") + QString::number(size) +
               QStringLiteral("pt;font-family:Arial;") + colourStyle(colour);
    return QStringLiteral("font-family:Arial;");
}

QDomNode HtmlGenerator::textRun(const QString& text, int format, int size, const Color& colour,
                                const QString& elementName) {
    QDomText node = document_.createTextNode(text);
    if (format == PlainText)
        return node;
    QDomElement element =
        document_.createElement(elementName.isEmpty() ? textFormatTag(format) : elementName);
    element.appendChild(node);
    element.setAttribute(QStringLiteral("style"), runStyle(size, colour));
    return element;
}

QDomElement HtmlGenerator::image(const QString& fileName) {
    QDomElement img = document_.createElement(tag(Image));
    // The whole path until the report is written: then the path from the report's folder.
    img.setAttribute(QStringLiteral("src"),
                     fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath());
    return img;
}

void HtmlGenerator::addText(const QString& text, int format, const Color& colour, int size) {
    // Notes written one after the other are paragraphs of their own in a paged report; here the
    // second ran on in the line of the first ("... most critical. **For Mohr Coulomb ...").
    const QDomElement last = body_.lastChild().toElement();
    if (format == ItalicText && !last.isNull() && last.tagName() == textFormatTag(ItalicText))
        addLineBreak();
    body_.appendChild(textRun(text, format, size, colour));
}

void HtmlGenerator::addLineBreak() { body_.appendChild(document_.createElement(tag(Break))); }

void HtmlGenerator::addImage(const QString& fileName) { body_.appendChild(image(fileName)); }

void HtmlGenerator::addTable(ReportTable* given) {
    auto* table = dynamic_cast<HtmlTableData*>(given);
    if (!table)
        return;
    table->normalizeColumnWidths(table->widestRow());
    QDomElement element = document_.createElement(tag(Table));
    element.setAttribute(QStringLiteral("border"),
                         table->hasBorder() ? QStringLiteral("1") : QStringLiteral("0"));
    element.setAttribute(QStringLiteral("cellpadding"), QStringLiteral("1"));
    element.setAttribute(QStringLiteral("cellspacing"), QStringLiteral("0"));
    if (table->width() >= 0) {
        element.setAttribute(QStringLiteral("width"), QString::number(table->width()));
    } else {
        // The cells' widths are shares of the page, as the program's own report view lays them
        // out; a browser would otherwise shrink the table to its texts, and a table of empty
        // cells to a narrow box. The report view keeps the attribute, not the style, when it
        // saves the page.
        element.setAttribute(QStringLiteral("width"), QStringLiteral("100%"));
        element.setAttribute(QStringLiteral("style"), QStringLiteral("width:100%;"));
    }
    body_.appendChild(element);
    const QList<float>& widths = table->columnWidths();
    for (const auto& row : table->rows()) {
        QDomElement tr = document_.createElement(tag(TableRow));
        element.appendChild(tr);
        for (int j = 0; j < row->cellCount(); ++j) {
            const auto* cell = dynamic_cast<const HtmlTableCell*>(row->cell(j));
            if (!cell)
                continue;
            int format = BodyText;
            if (row->kind() == HeaderRow || cell->isBold())
                format = BoldText;
            else if (row->kind() == ItalicRow)
                format = ItalicText;
            const int size = table->cellFontSize(*row, *cell, table->fontSize());
            // A single width applies to every cell; a list too short leaves the cell without one.
            const float width = widths.size() == 1 ? widths[0] : j < widths.size() ? widths[j] : 0.0f;
            writeCell(tr, *cell, format, size, static_cast<int>(width));
        }
    }
}

void HtmlGenerator::writeCell(QDomElement& row, const HtmlTableCell& cell, int format, int size, int width) {
    QDomElement td = document_.createElement(tag(TableCell));
    td.setAttribute(QStringLiteral("width"), QString::number(width) + QLatin1Char('%'));
    if (cell.rowSpan() > 0)
        td.setAttribute(QStringLiteral("rowspan"), QString::number(cell.rowSpan()));
    if (cell.colSpan() > 0)
        td.setAttribute(QStringLiteral("colspan"), QString::number(cell.colSpan()));
    static const char* const horizontal[] = {"LEFT", "CENTER", "RIGHT"};
    static const char* const vertical[] = {"TOP", "MIDDLE", "BOTTOM"};
    if (cell.alignment() >= 0 && cell.alignment() <= 2)
        td.setAttribute(QStringLiteral("Align"), QLatin1String(horizontal[cell.alignment()]));
    if (cell.verticalAlignment() >= 0 && cell.verticalAlignment() <= 2)
        td.setAttribute(QStringLiteral("VALIGN"), QLatin1String(vertical[cell.verticalAlignment()]));
    const Color black(0, 0, 0, 255);
    // A "body" element inside a cell is no element to a browser, which drops it with its style:
    // the ordinary cell's text is a span of that style.
    const QString element = format == BodyText ? QStringLiteral("SPAN") : QString();
    if (cell.kind() == HtmlTableCell::LinesCell) {
        for (const auto& part : cell.parts()) {
            if (part->font != ReportTextPart::TextFont)
                continue;
            // Each line a line of its own: spans run on as one text, which a narrow cell broke
            // inside an entry ("V10" at the end of one line, its "(0,12)" on the next).
            QDomElement span = document_.createElement(QStringLiteral("SPAN"));
            span.setAttribute(QStringLiteral("style"), QStringLiteral("display:block;"));
            span.appendChild(textRun(part->text, format, size, black, element));
            td.appendChild(span);
        }
    } else if (cell.kind() == HtmlTableCell::PictureCell) {
        td.appendChild(image(cell.imageFileName()));
    } else if (!cell.cellText().isEmpty()) {
        td.appendChild(textRun(cell.cellText(), format, size, black, element));
    } else if (cell.parts().empty()) {
        // An empty cell (no comments given) keeps the height of a line of its text.
        td.appendChild(textRun(QString(QChar::Nbsp), format, size, black, element));
    } else {
        QDomElement paragraph = document_.createElement(textFormatTag(ParagraphText));
        QDomElement formatted;
        if (format != PlainText) {
            formatted = document_.createElement(element.isEmpty() ? textFormatTag(format) : element);
            // The cell's size holds for texts in pieces as for whole ones.
            formatted.setAttribute(QStringLiteral("style"), runStyle(size, black));
            paragraph.appendChild(formatted);
        }
        for (const auto& part : cell.parts()) {
            if (part->font != ReportTextPart::TextFont && part->font != ReportTextPart::SymbolFont)
                continue;
            QDomNode piece = document_.createTextNode(shownPartText(*part));
            if (part->isSubscript() || part->isSuperscript()) {
                QDomElement position = document_.createElement(part->isSubscript() ? QStringLiteral("SUB")
                                                                                   : QStringLiteral("SUP"));
                position.appendChild(piece);
                piece = position;
            }
            (format != PlainText ? formatted : paragraph).appendChild(piece);
        }
        td.appendChild(paragraph);
    }
    row.appendChild(td);
}

bool HtmlGenerator::generateHtml(const QString& fileName, const QString& header, const QString& footer) {
    setErrorText(QString());
    if (!fileName.isEmpty())
        fileName_ = fileName;
    if (fileName_.isEmpty()) {
        diagnostic("Can't generate html, file name is empty", "kfx::HtmlGenerator::generateHtml", __LINE__,
                   __FILE__);
        setErrorText(tr("The report could not be written: no file name was given."));
        return false;
    }
    if (!header.isEmpty())
        headerFileName_ = header;
    if (!footer.isEmpty())
        footerFileName_ = footer;
    headerParagraph_.appendChild(image(headerFileName_));
    headerParagraph_.appendChild(document_.createElement(tag(Break)));
    headerParagraph_.appendChild(document_.createElement(tag(Break)));
    addLineBreak();
    addLineBreak();
    body_.appendChild(image(footerFileName_));

    // A picture is named from the report's folder: beside it by its name, in a folder of the
    // report's pictures by that folder and its name.
    const QDir reportFolder = QFileInfo(fileName_).absoluteDir();
    const QDomNodeList images = document_.elementsByTagName(tag(Image));
    for (int i = 0; i < images.count(); ++i) {
        QDomElement img = images.at(i).toElement();
        const QString source = img.attribute(QStringLiteral("src"));
        if (QFileInfo(source).isAbsolute())
            img.setAttribute(QStringLiteral("src"), reportFolder.relativeFilePath(source));
    }

    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
        setErrorText(tr("The report %1 could not be written: %2").arg(fileName_, file.errorString()));
        return false;
    }
    const QByteArray bytes = document_.toString(1).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setErrorText(tr("The report %1 could not be written: %2").arg(fileName_, file.errorString()));
        return false;
    }
    return true;
}

std::unique_ptr<ReportTable> HtmlGenerator::createTable(bool border) const {
    return std::make_unique<HtmlTableData>(8, 8, border);
}

std::unique_ptr<ReportTableRow> HtmlGenerator::createRow(ReportTable*, int kind, int) const {
    return std::make_unique<HtmlTableRow>(kind);
}

std::unique_ptr<ReportTableRow> HtmlGenerator::createTextRow(ReportTable*, const QStringList& texts, int kind,
                                                             int) const {
    return std::make_unique<HtmlTableRow>(texts, kind);
}

std::unique_ptr<ReportTableCell> HtmlGenerator::createCell(const QString& text, int alignment,
                                                           int verticalAlignment) const {
    return std::make_unique<HtmlTableCell>(text, alignment, verticalAlignment);
}

void HtmlGenerator::copyFile(const QString& source, const QString& destination, QIODevice::OpenMode mode) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QFile out(destination);
    if (!out.open(mode))
        return;
    out.write(in.readAll());
}

} // namespace kfx
