/*
 * Writes a report table as RTF. The table settles its column widths first, then asks its rows in
 * order for their text; a row works out the right edges of its cells, completes their content and
 * puts the definitions ahead of it. Cells gather finished RTF in text_ from the start, so plain
 * text is escaped on its way in and not again later. Completing a cell changes that text for good,
 * which makes the writing a single pass.
 */
#include "kfx/report/rtf/RtfTable.h"

#include "kfx/report/rtf/RtfImage.h"
#include "kfx/report/rtf/RtfText.h"

#include <algorithm>

namespace kfx {

namespace {
/// The start of every cell's paragraph.
const QString cellParagraph = QStringLiteral("\\pard\\intbl");
} // namespace

// Escaping happens here, before the base class stores the text; a second pass over text_ would
// double the backslashes of its control words.
RtfTableCell::RtfTableCell(const QString& text, int alignment, int verticalAlignment)
    : ReportTableCell(rtfText(text), alignment, verticalAlignment) {}

// A size set earlier stays nearer to the text and so still governs it when the row puts its own
// size in front.
void RtfTableCell::setFontSize(const float& points) {
    text_ = rtfFontSize(static_cast<double>(points)) + text_;
}

void RtfTableCell::setImage(const QString& fileName, int type) {
    RtfImage image(type);
    image.setFileName(fileName);
    image.build();
    text_ += image.text();
}

void RtfTableCell::setLines(const QStringList& lines) {
    QStringList escaped;
    for (const QString& line : lines)
        escaped << rtfText(line);
    text_ += escaped.join(QStringLiteral("\\line "));
}

void RtfTableCell::setText(const QString& text) { text_ += rtfText(text); }

// No blank follows \b0, so a digit or letter appended next would run into it. In a row's writing,
// format comes next and adds a brace or \cell, and both end the control word.
void RtfTableCell::embolden() { text_ = QStringLiteral("\\b ") + text_ + QStringLiteral("\\b0"); }

void RtfTableCell::format(const int&) {
    for (const auto& part : parts()) {
        if (part->font != ReportTextPart::TextFont && part->font != ReportTextPart::SymbolFont)
            continue;
        // A symbol-font part is written as the Greek letters it stands for.
        const bool shifted = part->isSubscript() || part->isSuperscript();
        // The part's own group ends a raised or lowered position with the part, so it cannot reach
        // the text behind it.
        text_ += QLatin1Char('{');
        if (shifted)
            text_ += part->isSubscript() ? QStringLiteral("{\\sub\\ ") : QStringLiteral("{\\super\\ ");
        text_ += rtfText(shownPartText(*part));
        if (shifted)
            text_ += QLatin1Char('}');
        text_ += QLatin1Char('}');
    }
    static const char* const horizontal[] = {"\\ql", "\\qc", "\\qr"};
    QString paragraph = cellParagraph;
    // An alignment outside 0 to 2 adds no keyword, which leaves the paragraph with the default
    // that \pard restores.
    if (alignment() >= 0 && alignment() <= 2)
        paragraph += QLatin1String(horizontal[alignment()]);
    text_ = paragraph + QLatin1Char(' ') + text_ + QStringLiteral("\\cell ");
}

QString RtfTableCell::definition(int rightEdge) const {
    QString out;
    // Borders and vertical alignment have to come before \cellx, because that word closes the
    // cell's definition.
    if (table() && table()->hasBorder())
        out += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                              "\\clbrdrr\\brdrs\\brdrw10");
    static const char* const vertical[] = {"\\clvertalt", "\\clvertalc", "\\clvertalb"};
    if (verticalAlignment() >= 0 && verticalAlignment() <= 2)
        out += QLatin1String(vertical[verticalAlignment()]);
    return out + QStringLiteral("\\cellx") + QString::number(rightEdge);
}

RtfTableRow::RtfTableRow(ReportTable* table, const QStringList& texts, int kind, int height)
    : ReportTableRow(table, kind, height) {
    // During construction the virtual call resolves to this class's createCell, even for a derived
    // row.
    for (const QString& text : texts)
        addCell(createCell(text));
}

std::unique_ptr<ReportTableCell> RtfTableRow::createCell(const QString& text) const {
    return std::make_unique<RtfTableCell>(text, AlignCentre, AlignMiddle);
}

QString RtfTableRow::rtf(bool keepWithNext) {
    // Readers take a row's definition, every cell's borders and right edge among it, from
    // between \trowd and the first cell's text: the definitions come first, then the texts.
    QString definitions = QStringLiteral("\\trowd\\trrh") + QString::number(height());
    QString contents;
    const ReportTable* owner = table();
    const QList<float> widths = owner ? owner->columnWidths() : QList<float>();
    // Twips on a table width of 10000; single-precision sums and truncation, as the layout of
    // the cells' right edges is defined.
    int edge = 0;
    for (int i = 0; i < cellCount(); ++i) {
        auto* cell = dynamic_cast<RtfTableCell*>(this->cell(i));
        if (!cell)
            continue;
        // Widths are percentages: 25 gives 2500 twips. A column beyond the list gets 0.
        const float w = i < widths.size() ? widths[i] * 10000.0f / 100.0f : 0.0f;
        if (cell->colSpan() != 0) {
            // Spans are counted in w, the cells before this one included. With widths of 25
            // throughout and a first cell spanning two columns, the second cell has s = 5000 and
            // its edge at 7500.
            float s = 0.0f;
            for (int j = 0; j < i; ++j) {
                const int span = this->cell(j)->colSpan();
                s += span != 0 ? w * static_cast<float>(span) : w;
            }
            edge = static_cast<int>(static_cast<float>(cell->colSpan()) * w + s);
        } else {
            edge = static_cast<int>(static_cast<float>(edge) + w);
        }
        const int size = owner ? owner->cellFontSize(*this, *cell, 8) : 8;
        // Size, then bold, then format: the bold wraps the size and the text, and format has to be
        // last because it closes the cell with \cell.
        cell->setFontSize(static_cast<float>(size));
        if (cell->isBold())
            cell->embolden();
        cell->format(edge);
        definitions += cell->definition(edge);
        QString text = cell->text();
        // The insertion point is just behind \pard\intbl, which format put at the start of the
        // text. Ahead of \pard the keep would be reset again.
        if (keepWithNext)
            text.insert(cellParagraph.size(), QStringLiteral("\\keepn"));
        contents += text;
    }
    QString out = definitions;
    if (kind() == HeaderRow)
        out += QStringLiteral(" {\\b ");
    else if (kind() == ItalicRow)
        out += QStringLiteral(" {\\i ");
    else
        out += QLatin1Char(' ');
    // The row's end lies inside the group, so the closing brace ends bold or italic before the
    // next row begins.
    out += contents + QStringLiteral("\\row");
    if (kind() == HeaderRow || kind() == ItalicRow)
        out += QLatin1Char('}');
    return out;
}

void RtfTable::addNewRow() { addRow(std::make_unique<RtfTableRow>(this, OrdinaryRow, 300)); }

// Counts cells, not spans: a row of one cell spanning three columns counts as 1. A table without
// rows has 0 columns.
int RtfTable::columnCount() const {
    int widest = 0;
    for (const auto& row : rows())
        widest = std::max(widest, row->cellCount());
    return widest;
}

// The list gets as many widths as there are columns now; called before rows are added, it stays
// empty.
void RtfTable::setUniformColumnWidth(float width) {
    uniformColumnWidth_ = width;
    columnWidths_.clear();
    for (int i = 0; i < columnCount(); ++i)
        columnWidths_.append(width);
}

QString RtfTable::rtf() {
    // Has to come before the loop, since the rows read the column widths as they are written.
    normalizeColumnWidths(columnCount());
    QString out = QStringLiteral("{");
    const int count = rowCount();
    for (int i = 0; i < count; ++i)
        if (auto* rtfRow = dynamic_cast<RtfTableRow*>(row(i)))
            out += rtfRow->rtf(i + 1 < count || keepsWithNext());
    // The paragraph after the table is no cell of it.
    return out + QStringLiteral("\\pard}\n");
}

} // namespace kfx
