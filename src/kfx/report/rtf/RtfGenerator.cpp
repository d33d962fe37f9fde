#include "kfx/report/rtf/RtfGenerator.h"

#include "kfx/report/rtf/RtfImage.h"
#include "kfx/report/rtf/RtfTable.h"
#include "kfx/report/rtf/RtfText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kfx {

namespace {
const QString emptyParagraph = QStringLiteral("{\\pard \\par}\n");

/// An empty paragraph or a line break: a piece that shows nothing.
bool isBlankPiece(const QString& piece) {
    return piece == emptyParagraph || piece == QLatin1String("{\\pard \\keepn \\par}\n") ||
           piece == QLatin1String("\\line");
}

QString pictureText(const QString& fileName, int type) {
    RtfImage image(type);
    image.setFileName(fileName);
    image.build();
    return image.text();
}
} // namespace

RtfGenerator::RtfGenerator() {
    colours_ = {Color(0, 0, 0, 255),      Color(0, 0, 255, 255),     Color(0, 255, 255, 255),
                Color(0, 255, 0, 255),    Color(255, 0, 255, 255),   Color(255, 0, 0, 255),
                Color(255, 255, 0, 255),  Color(255, 255, 255, 255), Color(0, 0, 128, 255),
                Color(0, 128, 128, 255),  Color(0, 128, 0, 255),     Color(128, 0, 128, 255),
                Color(128, 0, 0, 255),    Color(128, 128, 0, 255),   Color(128, 128, 128, 255),
                Color(192, 192, 192, 255)};
    preamble_ =
        QStringLiteral("{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0"
                       "\\stshfhich0\\stshfbi0\\deflang1033\\deflangfe1033");
    preamble_ += QStringLiteral("\\margl1000\\margr1000\\margt1000\\margb1000");
    preamble_ +=
        QStringLiteral("{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Arial;}{\\f38\\froman\\fcharset238\\fprq2 "
                       "Lucida Console;}{\\f39\\froman\\fcharset204\\fprq2 Times New Roman Cyr;}}");
}

RtfGenerator::~RtfGenerator() = default;

void RtfGenerator::addNewLine() {
    afterTable_ = false;
    pieces_ << (keepWithNext_ ? QStringLiteral("{\\pard \\keepn \\par}\n") : emptyParagraph);
}

void RtfGenerator::addImage(const QString& fileName) {
    keepWithNext_ = afterTable_ = false;
    pieces_ << pictureText(fileName, RtfImage::Embedded) << QStringLiteral("\\line");
}

void RtfGenerator::addImageLink(const QString& fileName) {
    keepWithNext_ = afterTable_ = false;
    pieces_ << pictureText(fileName, RtfImage::Linked) << QStringLiteral("\\line");
}

void RtfGenerator::addText(const QString& text, int format, const Color& colour, int size) {
    QString working = rtfText(text);
    // A control word's number runs on into digits, and its delimiting blank is taken from the
    // text: a text starting so gets a blank of its own.
    if (!working.isEmpty() && (working.front().isDigit() || working.front() == QLatin1Char('-') ||
                               working.front() == QLatin1Char(' ')))
        working.prepend(QLatin1Char(' '));
    double points = size;
    const auto bold = [&working] { working = QStringLiteral("{\\b ") + working + QLatin1Char('}'); };
    const auto italic = [&working] { working = QStringLiteral("{\\i ") + working + QLatin1Char('}'); };
    switch (format) {
    case BoldText:
        bold();
        break;
    case ItalicText:
        italic();
        break;
    case Heading1:
        bold();
        points = 16;
        break;
    case Heading2:
        bold();
        italic();
        points = 12;
        break;
    case Heading3:
        bold();
        points = 11;
        break;
    default:
        break;
    }
    qsizetype index = colours_.indexOf(colour);
    if (index < 0) {
        colours_.append(colour);
        index = colours_.size() - 1;
    }
    working = QStringLiteral("\\cf") + QString::number(index) + working;
    working = rtfFontSize(points) + working;
    working = QStringLiteral("\\sa180 ") + working;
    // A heading is never left alone at the foot of a page: it and the notes under it keep with
    // what they introduce.
    const bool heading = format == Heading1 || format == Heading2 || format == Heading3;
    if (heading || keepWithNext_)
        working = QStringLiteral("\\keepn ") + working;
    keepWithNext_ = heading || (keepWithNext_ && format == ItalicText);
    afterTable_ = false;
    pieces_ << QStringLiteral("{\\pard ") + working + QStringLiteral("\\par}\n");
}

void RtfGenerator::addTable(ReportTable* given) {
    keepWithNext_ = false;
    auto* table = dynamic_cast<RtfTable*>(given);
    if (!table)
        return;
    if (afterTable_)
        pieces_ << QStringLiteral("{\\pard \\keepn \\sa0 \\fs2 \\par}\n");
    pieces_ << table->rtf();
    afterTable_ = true;
}

QString RtfGenerator::pageContent(const QString& fileName) {
    if (fileName.isEmpty())
        return QString();
    if (QFileInfo(fileName).suffix().toUpper() == QLatin1String("PNG"))
        // A picture that is not there is left out rather than shown as an empty frame.
        return QFileInfo::exists(fileName) ? pictureText(fileName, RtfImage::Embedded) : QString();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool RtfGenerator::generate(const QString& fileName, const QString& header, const QString& footer) {
    setErrorText(QString());
    QString document = preamble_;
    document += QStringLiteral("{\\colortbl");
    for (const Color& c : colours_)
        document += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    document += QLatin1Char('}');
    document += QStringLiteral("{\\header\\pard\\ql\\plain\\f0\\ ") + pageContent(header) + QLatin1Char(' ') +
                emptyParagraph + QStringLiteral("\\par}");
    document += QStringLiteral("{\\footer\\pard\\ql\\plain\\f0 ") + emptyParagraph + QLatin1Char(' ') +
                pageContent(footer) + QStringLiteral(" \\par\\pard\\qc\\chpgn\\par}");
    // Blank lines after the last text or table only push an empty page out when the report ends
    // at the foot of one; and the paragraph that readers need after a last table is a point high
    // with a hidden mark, so that a table that fills its page has no page of its own after it.
    QStringList body = pieces_;
    while (!body.isEmpty() && isBlankPiece(body.last()))
        body.removeLast();
    document += body.join(QString());
    document += QStringLiteral("\\pard\\plain\\sa0\\sb0\\sl-20\\slmult0\\fs2{\\v\\par}}");

    if (fileName.isEmpty()) {
        setErrorText(tr("The report could not be written: no file name was given."));
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setErrorText(tr("The report %1 could not be written: %2").arg(fileName, file.errorString()));
        return false;
    }
    // Every text was escaped to ASCII on the way in.
    const QByteArray bytes = document.toLatin1();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setErrorText(tr("The report %1 could not be written: %2").arg(fileName, file.errorString()));
        return false;
    }
    return true;
}

std::unique_ptr<ReportTable> RtfGenerator::createTable(bool border) const {
    return std::make_unique<RtfTable>(border, 8, 8);
}

std::unique_ptr<ReportTableRow> RtfGenerator::createRow(ReportTable* table, int kind, int height) const {
    return std::make_unique<RtfTableRow>(table, kind, height);
}

std::unique_ptr<ReportTableRow> RtfGenerator::createTextRow(ReportTable* table, const QStringList& texts,
                                                            int kind, int height) const {
    return std::make_unique<RtfTableRow>(table, texts, kind, height);
}

std::unique_ptr<ReportTableCell> RtfGenerator::createCell(const QString& text, int alignment,
                                                          int verticalAlignment) const {
    return std::make_unique<RtfTableCell>(text, alignment, verticalAlignment);
}

} // namespace kfx
