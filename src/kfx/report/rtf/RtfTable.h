#pragma once

#include "kfx/report/ReportTable.h"

namespace kfx {

/// A cell of an RTF report table. Its text accumulates RTF: the escaped texts given to it, its
/// pictures, and, while the table is written, its size, parts and paragraph. Its definition
/// (borders, alignment, right edge) belongs to the row's definition, ahead of every cell's text.
class RtfTableCell : public ReportTableCell {
public:
    /// The text is escaped for RTF.
    RtfTableCell(const QString& text, int alignment, int verticalAlignment);

    /// Puts the size in front of the text.
    void setFontSize(const float& points) override;
    /// Appends the picture (type 0 embedded, 1 linked).
    void setImage(const QString& fileName, int type) override;
    /// Appends the lines, joined by RTF line breaks.
    void setLines(const QStringList& lines) override;
    /// Appends the text.
    void setText(const QString& text) override;
    /// Completes the cell's content: the parts, then the text made a paragraph of the table,
    /// aligned, ending the cell. The right edge is the definition's (see definition).
    void format(const int& rightEdge) override;
    /// The cell's definition in its row: borders, vertical alignment and the right edge (twips).
    QString definition(int rightEdge) const;
    /// Makes the accumulated text bold.
    void embolden();
};

/// A row of an RTF report table, made for its table (whose widths and sizes it takes).
class RtfTableRow : public ReportTableRow {
public:
    RtfTableRow(ReportTable* table, int kind, int height) : ReportTableRow(table, kind, height) {}
    /// A row of one centred cell per text.
    RtfTableRow(ReportTable* table, const QStringList& texts, int kind, int height);

    std::unique_ptr<ReportTableCell> createCell(const QString& text) const override;
    /// The row's RTF: the row's definition with every cell's, then the cells' contents. Its
    /// cells are completed on the way, so a row is written once. Paragraphs of a row kept with
    /// the next keep the row on the page of the next one.
    QString rtf(bool keepWithNext = false);
};

/// An RTF report table; columns are laid out on a width of 10000 twips.
class RtfTable : public ReportTable {
public:
    RtfTable(bool border, int headerFontSize, int fontSize) : ReportTable(border, headerFontSize, fontSize) {}

    void addNewRow() override;
    void setColumnWidths(const QList<float>& widths) override { columnWidths_ = widths; }
    /// Replaces the widths by the width once per column (the widest row's count).
    void setUniformColumnWidth(float width) override;
    int columnCount() const override;
    /// The table's RTF: the rows in a group, each but the last kept with the next, so that a
    /// table that fits on a page is not split across two; the last too when the table keeps with
    /// what follows it.
    QString rtf();
};

} // namespace kfx
