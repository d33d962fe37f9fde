#pragma once

#include "kfxcore/Color.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace kfx {

class ReportTable;
class ReportTableCell;
class ReportTableRow;

/// A report writer of one format (HTML or RTF). The report content is added in order, then
/// generate writes the document. The content never names a concrete writer: it makes its tables,
/// rows and cells through the writer's own variants.
class ReportGenerator : public QObject {
    Q_OBJECT
public:
    ~ReportGenerator() override;

    /// Writes the table at the end of the document; the table must be of the writer's format.
    /// Its rows and cells are consumed: a table is written once.
    virtual void addTable(ReportTable* table) = 0;
    /// A picture referred to by its file.
    virtual void addImageLink(const QString& fileName) = 0;
    /// A picture (embedded where the format can).
    virtual void addImage(const QString& fileName) = 0;
    virtual void addLineBreak() = 0;
    virtual void addNewLine() = 0;
    /// A text run with a text-format code, a colour and a size in points.
    virtual void addText(const QString& text, int format, const Color& colour, int size) = 0;
    /// Writes the document to the file, with the header and footer pictures, replacing an older
    /// file only once the new one is complete. False when it could not be written; errorText()
    /// then names the file and the reason.
    virtual bool generate(const QString& fileName, const QString& header, const QString& footer) = 0;

    // The writer's table variants; null from a writer without tables.
    virtual std::unique_ptr<ReportTable> createTable(bool border) const;
    /// An empty row made for the table; height in twips.
    virtual std::unique_ptr<ReportTableRow> createRow(ReportTable* table, int kind, int height) const;
    /// A row holding one centred cell per text.
    virtual std::unique_ptr<ReportTableRow> createTextRow(ReportTable* table, const QStringList& texts,
                                                          int kind, int height) const;
    virtual std::unique_ptr<ReportTableCell> createCell(const QString& text, int alignment,
                                                        int verticalAlignment) const;

    /// Why the last generate failed; empty after a success.
    QString errorText() const { return errorText_; }

protected:
    void setErrorText(const QString& text) { errorText_ = text; }

private:
    QString errorText_;
};

} // namespace kfx
