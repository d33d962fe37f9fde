#pragma once

#include "kfx/report/ReportTable.h"

namespace kfx {

/// A cell of an HTML report table: a text cell, a picture cell or a cell of lines.
class HtmlTableCell : public ReportTableCell {
public:
    enum Kind : int { TextCell = 0, PictureCell = 1, LinesCell = 4 };

    HtmlTableCell(const QString& text, int alignment, int verticalAlignment)
        : ReportTableCell(text, alignment, verticalAlignment) {}

    /// The cell shows the picture (its file name relative to the report); the type is ignored.
    void setImage(const QString& fileName, int type) override;
    /// One text part per line; the cell becomes a cell of lines.
    void setLines(const QStringList& lines) override;
    /// Replaces the text; the cell becomes a text cell.
    void setText(const QString& text) override;
    /// The text, as the writer reads it.
    virtual QString cellText() const { return text_; }

    int kind() const { return kind_; }
    QString imageFileName() const { return imageFileName_; }

private:
    int kind_ = TextCell;
    QString imageFileName_;
};

/// A row of an HTML report table; its height is never used.
class HtmlTableRow : public ReportTableRow {
public:
    explicit HtmlTableRow(int kind) : ReportTableRow(nullptr, kind, 300) {}
    /// A row of one centred cell per text (kept as the row's cell texts).
    HtmlTableRow(const QStringList& texts, int kind);

    std::unique_ptr<ReportTableCell> createCell(const QString& text) const override;
    /// Keeps the texts and appends one centred cell per text.
    void setCellTexts(const QStringList& texts) override;
    const QStringList& cellTexts() const { return cellTexts_; }
    /// The number of columns the row fills: its cell texts where it has them, else its cells.
    int columnsUsed() const;

private:
    QStringList cellTexts_;
};

/// An HTML report table.
class HtmlTableData : public ReportTable {
public:
    HtmlTableData(int headerFontSize, int fontSize, bool border)
        : ReportTable(border, headerFontSize, fontSize) {}

    void addNewRow() override;
    void setColumnWidths(const QList<float>& widths) override { columnWidths_ = widths; }
    /// Appends the width once per column (the widest row's count) without emptying the list.
    void setUniformColumnWidth(float width) override;
    /// The widest row's number of columns.
    int widestRow() const;
};

} // namespace kfx
