/*
 * Holds the format-neutral part of report tables: ownership of rows and cells, the font size rule,
 * column percentages and the Greek text of symbol-font parts. A table owns its rows and a row its
 * cells, while the table pointers they carry own nothing.
 */
#include "kfx/report/ReportTable.h"

#include <iterator>

namespace kfx {

QString shownPartText(const ReportTextPart& part) {
    if (part.font != ReportTextPart::SymbolFont)
        return part.text;
    // The Greek letter each Latin letter of the symbol font draws, "a" to "z".
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    // 26 letters and the terminating null, so an index of 0 to 25 stays inside: "q" is index 16,
    // theta.
    static_assert(std::size(lower) == 27 && std::size(upper) == 27);
    QString shown;
    shown.reserve(part.text.size());
    for (const QChar c : part.text) {
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z')
            shown += QChar(lower[u - 'a']);
        else if (u >= 'A' && u <= 'Z')
            shown += QChar(upper[u - 'A']);
        else
            shown += c;
    }
    return shown;
}

ReportTableCell::ReportTableCell(const QString& text, int alignment, int verticalAlignment)
    : text_(text), alignment_(alignment), verticalAlignment_(verticalAlignment) {}

ReportTableCell::~ReportTableCell() = default;

ReportTableRow::ReportTableRow(ReportTable* table, int kind, int height)
    : kind_(kind), table_(table), height_(height) {}

ReportTableRow::~ReportTableRow() = default;

void ReportTableRow::addCell(std::unique_ptr<ReportTableCell> cell) {
    if (!cell)
        return;
    cell->setTable(table_);
    cells_.push_back(std::move(cell));
}

ReportTable::ReportTable(bool border, int headerFontSize, int fontSize)
    : headerFontSize_(headerFontSize), fontSize_(fontSize), border_(border) {}

ReportTable::~ReportTable() = default;

ReportTableRow* ReportTable::addRow(std::unique_ptr<ReportTableRow> row) {
    if (!row)
        return nullptr;
    rows_.push_back(std::move(row));
    // The pointer outlives later additions, since the vector moves only the owning pointers, not
    // the rows.
    return rows_.back().get();
}

int ReportTable::cellFontSize(const ReportTableRow& row, const ReportTableCell& cell, int italicSize) const {
    // Tested before the italic kind, so a bold cell in an italic row takes the header size.
    if (row.kind() == HeaderRow || cell.isBold())
        return headerFontSize_;
    if (row.kind() == ItalicRow)
        return italicSize;
    return fontSize_;
}

void ReportTable::normalizeColumnWidths(int columns) {
    if (columnWidths_.isEmpty() && uniformColumnWidth_ > 0.0f) {
        // The uniform width cancels out: 4 columns get 25 each whatever its value, and a count of
        // 0 adds none.
        for (int i = 0; i < columns; ++i)
            columnWidths_.append(uniformColumnWidth_ * 100.0f /
                                 (static_cast<float>(columns) * uniformColumnWidth_));
        return;
    }
    float sum = 0.0f;
    for (const float w : columnWidths_)
        sum += w;
    if (sum <= 0.0f)
        return;
    // Widths of 1 and 3 sum to 4 and become 25 and 75.
    for (float& w : columnWidths_)
        w = w * 100.0f / sum;
}

} // namespace kfx
