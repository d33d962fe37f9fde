#pragma once

#include "kfx/report/ReportGenerator.h"

#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QList>
#include <QPair>

namespace kfx {

class HtmlTableCell;
class HtmlTableData;

/// The report writer of format 0: an XHTML document built in memory and written to one file.
/// Pictures are referred to by their bare file names, that is relative to the report's folder.
class HtmlGenerator : public ReportGenerator {
    Q_OBJECT
public:
    HtmlGenerator();
    ~HtmlGenerator() override;

    void addTable(ReportTable* table) override;
    void addImageLink(const QString& fileName) override { addImage(fileName); }
    void addImage(const QString& fileName) override;
    void addLineBreak() override;
    void addNewLine() override { addLineBreak(); }
    void addText(const QString& text, int format, const Color& colour, int size) override;
    bool generate(const QString& fileName, const QString& header, const QString& footer) override {
        return generateHtml(fileName, header, footer);
    }
    /// Completes the document with the header and footer pictures and writes it (UTF-8) in one
    /// step: an older report of that name stays until the new one is complete.
    bool generateHtml(const QString& fileName, const QString& header, const QString& footer);

    std::unique_ptr<ReportTable> createTable(bool border) const override;
    std::unique_ptr<ReportTableRow> createRow(ReportTable* table, int kind, int height) const override;
    std::unique_ptr<ReportTableRow> createTextRow(ReportTable* table, const QStringList& texts, int kind,
                                                  int height) const override;
    std::unique_ptr<ReportTableCell> createCell(const QString& text, int alignment,
                                                int verticalAlignment) const override;

    /// The element name of a tag id; "ErrorNoTag" for an id not in the table.
    QString tag(int id) const;
    /// The element name of a text-format code; "ErrorNoTextFormatTag" for a code not in the table.
    QString textFormatTag(int code) const;
    /// The document as it stands.
    const QDomDocument& document() const { return document_; }

    /// Copies the source's bytes to the destination opened with the mode, when both open.
    static void copyFile(const QString& source, const QString& destination, QIODevice::OpenMode mode);

private:
    /// The text in the element of its format (bare for plain text), styled with its size and
    /// colour; `element` replaces the format's element name when given.
    QDomNode textRun(const QString& text, int format, int size, const Color& colour,
                     const QString& element = QString());
    /// The style of a text run: its size (when above 2 points), font and colour.
    static QString runStyle(int size, const Color& colour);
    void writeCell(QDomElement& row, const HtmlTableCell& cell, int format, int size, int width);
    QDomElement image(const QString& fileName);

    QList<QPair<QString, int>> tags_;
    QList<QPair<QString, int>> textFormatTags_;
    QString fileName_;
    QString headerFileName_;
    QString footerFileName_;
    QDomDocument document_;
    QDomElement root_;
    QDomElement body_;
    QDomElement headerParagraph_;
};

} // namespace kfx
