/*
 * Holds the content of an HTML report table until HtmlGenerator::addTable writes it out. Cells
 * remember which kind of content was set last, rows turn texts into centred cells, and the table
 * counts its columns from its rows.
 */
#include "kfx/report/html/HtmlTable.h"

#include <algorithm>

namespace kfx {

void HtmlTableCell::setImage(const QString& fileName, int) {
    // The writer tests the kind before the text, so a text set earlier is not shown beside the
    // picture.
    kind_ = PictureCell;
    imageFileName_ = fileName;
}

void HtmlTableCell::setLines(const QStringList& lines) {
    // In a cell of lines the writer skips parts of a font other than TextFont.
    for (const QString& line : lines)
        addTextPart(std::make_unique<ReportTextPart>(line, ReportTextPart::TextFont, ReportTextPart::OnLine));
    kind_ = LinesCell;
}

void HtmlTableCell::setText(const QString& text) {
    text_ = text;
    kind_ = TextCell;
}

HtmlTableRow::HtmlTableRow(const QStringList& texts, int kind) : ReportTableRow(nullptr, kind, 300) {
    setCellTexts(texts);
}

std::unique_ptr<ReportTableCell> HtmlTableRow::createCell(const QString& text) const {
    return std::make_unique<HtmlTableCell>(text, AlignCentre, AlignMiddle);
}

void HtmlTableRow::setCellTexts(const QStringList& texts) {
    cellTexts_ = texts;
    for (const QString& text : texts)
        addCell(createCell(text));
}

int HtmlTableRow::columnsUsed() const { return cellTexts_.isEmpty() ? cellCount() : cellTexts_.size(); }

void HtmlTableData::addNewRow() { addRow(std::make_unique<HtmlTableRow>(OrdinaryRow)); }

int HtmlTableData::widestRow() const {
    int widest = 0;
    for (const auto& row : rows()) {
        const auto* html = dynamic_cast<const HtmlTableRow*>(row.get());
        widest = std::max(widest, html ? html->columnsUsed() : row->cellCount());
    }
    return widest;
}

void HtmlTableData::setUniformColumnWidth(float width) {
    uniformColumnWidth_ = width;
    // Counted at the time of the call, so rows come first: rows of 3 and 5 columns give five
    // entries, no rows give none.
    const int columns = widestRow();
    for (int i = 0; i < columns; ++i)
        columnWidths_.append(width);
}

} // namespace kfx
