#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kfx {

/// The text-format codes of report texts and table cells. Each writer gives them its own form
/// (an element in HTML, bold, italic and a size in RTF); 2 is not assigned.
enum TextFormat : int {
    PlainText = 0,
    BodyText = 1,
    BoldText = 3,
    ItalicText = 4,
    UnderlinedText = 5,
    ParagraphText = 6,
    Heading1 = 7,
    Heading2 = 8,
    Heading3 = 9,
};

/// Horizontal alignment of a cell; other values give none.
enum CellAlignment : int { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
/// Vertical alignment of a cell; other values give none.
enum CellVerticalAlignment : int { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };
/// Kinds of table rows: ordinary (running text size), header (bold, header size), italic.
enum RowKind : int { OrdinaryRow = 0, HeaderRow = 1, ItalicRow = 2 };

/// A piece of rich text in a table cell.
struct ReportTextPart {
    /// Fonts of a part: the running text font, or the symbol font whose Latin letters stand for
    /// Greek ones ("q" theta, "f" phi, "s" sigma). Parts of any other font are not written.
    enum Font : int { TextFont = 0, SymbolFont = 1 };
    /// Positions of a part.
    enum Position : int { OnLine = 0, Subscript = 1, Superscript = 2 };

    ReportTextPart(const QString& text, int font, int position)
        : text(text), position(position), font(font) {}
    ReportTextPart(const QString& text, int font, bool subscript)
        : text(text), position(subscript ? Subscript : OnLine), font(font) {}

    bool isSubscript() const { return position == Subscript; }
    bool isSuperscript() const { return position == Superscript; }

    QString text;
    int position = OnLine;
    int font = TextFont;
};

/// The text a part shows: for the symbol font each Latin letter becomes the Greek letter the
/// symbol font draws in its place, so that no symbol font is needed to read it; other texts as
/// they are.
QString shownPartText(const ReportTextPart& part);

class ReportTable;

/// A cell of a report table: its text, rich-text parts, spans, alignments and boldness. The
/// writers' variants add what their format needs; the base writes nothing of its own.
class ReportTableCell {
public:
    ReportTableCell(const QString& text, int alignment, int verticalAlignment);
    virtual ~ReportTableCell();
    ReportTableCell(const ReportTableCell&) = delete;
    ReportTableCell& operator=(const ReportTableCell&) = delete;

    /// The size (points) the cell is written with; only the RTF cell keeps it.
    virtual void setFontSize(const float& points) { (void)points; }
    /// A picture in the cell (type 0 embedded, 1 linked).
    virtual void setImage(const QString& fileName, int type) { (void)fileName, (void)type; }
    virtual int rowSpan() const { return rowSpan_; }
    virtual void setRowSpan(int span) { rowSpan_ = span; }
    virtual int colSpan() const { return colSpan_; }
    virtual void setColSpan(int span) { colSpan_ = span; }
    /// Completes the cell's definition ending at the right edge (twips); only the RTF cell.
    virtual void format(const int& rightEdge) { (void)rightEdge; }
    /// Several lines in one cell.
    virtual void setLines(const QStringList& lines) { (void)lines; }
    /// The HTML cell replaces its text, the RTF cell appends to it.
    virtual void setText(const QString& text) { (void)text; }
    virtual QString text() const { return text_; }

    void setBold(const bool& bold) { bold_ = bold; }
    bool isBold() const { return bold_; }
    /// Appends a part; the cell owns it.
    void addTextPart(std::unique_ptr<ReportTextPart> part) { parts_.push_back(std::move(part)); }
    const std::vector<std::unique_ptr<ReportTextPart>>& parts() const { return parts_; }

    int alignment() const { return alignment_; }
    int verticalAlignment() const { return verticalAlignment_; }
    /// The table of the row the cell was added to; null before and for HTML cells.
    ReportTable* table() const { return table_; }
    void setTable(ReportTable* table) { table_ = table; }

protected:
    QString text_;

private:
    int rowSpan_ = 0;
    int colSpan_ = 0;
    int alignment_ = AlignCentre;
    int verticalAlignment_ = AlignMiddle;
    ReportTable* table_ = nullptr;
    std::vector<std::unique_ptr<ReportTextPart>> parts_;
    bool bold_ = false;
};

/// A row of a report table. It owns its cells.
class ReportTableRow {
public:
    /// An empty row made for the table (null for HTML rows); height in twips.
    ReportTableRow(ReportTable* table, int kind, int height = 300);
    virtual ~ReportTableRow();
    ReportTableRow(const ReportTableRow&) = delete;
    ReportTableRow& operator=(const ReportTableRow&) = delete;

    /// Gives the cell the row's table and appends it.
    virtual void addCell(std::unique_ptr<ReportTableCell> cell);
    /// A new cell of the row's format (centred), not added; none here.
    virtual std::unique_ptr<ReportTableCell> createCell(const QString& text) const {
        (void)text;
        return nullptr;
    }
    /// Only the HTML row: keeps the texts and adds one cell per text.
    virtual void setCellTexts(const QStringList& texts) { (void)texts; }

    int kind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    int height() const { return height_; }
    ReportTable* table() const { return table_; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    ReportTableCell* cell(int index) const { return cells_.at(static_cast<std::size_t>(index)).get(); }
    const std::vector<std::unique_ptr<ReportTableCell>>& cells() const { return cells_; }

private:
    std::vector<std::unique_ptr<ReportTableCell>> cells_;
    int kind_ = OrdinaryRow;
    ReportTable* table_ = nullptr;
    int height_ = 300;
};

/// A report table: rows with cells, relative column widths and the font sizes of header and
/// ordinary rows. It owns its rows; a writer turns it into document text at once, so a table is
/// written once.
class ReportTable {
public:
    ReportTable(bool border, int headerFontSize, int fontSize);
    virtual ~ReportTable();
    ReportTable(const ReportTable&) = delete;
    ReportTable& operator=(const ReportTable&) = delete;

    virtual void setHeaderFontSize(int points) { headerFontSize_ = points; }
    virtual void setFontSize(int points) { fontSize_ = points; }
    /// Appends the row; the table owns it. Answers the row.
    virtual ReportTableRow* addRow(std::unique_ptr<ReportTableRow> row);
    /// Appends a new ordinary row of the table's format; nothing here.
    virtual void addNewRow() {}
    /// Replaces the relative column widths; ignored here.
    virtual void setColumnWidths(const QList<float>& widths) { (void)widths; }
    /// One width per column, used when no widths are set; ignored here.
    virtual void setUniformColumnWidth(float width) { (void)width; }
    /// The largest number of cells in a row (RTF only); 0 here.
    virtual int columnCount() const { return 0; }
    virtual int width() const { return width_; }
    virtual void setWidth(const int& width) { width_ = width; }

    /// Whether the table stays on the page of what follows it (a picture above its table of
    /// values); off by default. Paged writers honour it.
    bool keepsWithNext() const { return keepWithNext_; }
    void setKeepWithNext(bool keep) { keepWithNext_ = keep; }

    bool hasBorder() const { return border_; }
    int headerFontSize() const { return headerFontSize_; }
    int fontSize() const { return fontSize_; }
    const QList<float>& columnWidths() const { return columnWidths_; }
    float uniformColumnWidth() const { return uniformColumnWidth_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    ReportTableRow* row(int index) const { return rows_.at(static_cast<std::size_t>(index)).get(); }
    const std::vector<std::unique_ptr<ReportTableRow>>& rows() const { return rows_; }

    /// The size (points) of a cell of a row: header rows and bold cells the header size, italic
    /// rows the italic size, ordinary rows the ordinary size.
    int cellFontSize(const ReportTableRow& row, const ReportTableCell& cell, int italicSize) const;
    /// Turns the widths into percentages adding up to 100 (a list summing to 0 or less stays);
    /// with no widths and a positive uniform width, 100 / columns per column of the given count.
    void normalizeColumnWidths(int columns);

protected:
    QList<float> columnWidths_;
    float uniformColumnWidth_ = 1.0f;

private:
    int headerFontSize_ = 8;
    int fontSize_ = 8;
    int width_ = -1;
    std::vector<std::unique_ptr<ReportTableRow>> rows_;
    bool border_ = true;
    bool keepWithNext_ = false;
};

} // namespace kfx
