#pragma once

#include "kfx/report/ReportGenerator.h"

#include <QList>
#include <QStringList>

namespace kfx {

/// The report writer of format 1: RTF text made of a preamble (document header, margins, fonts,
/// then at the end colours, page header and footer) and one body piece per addition. Every text
/// is escaped, characters beyond ASCII as Unicode escapes, so the file is plain ASCII.
class RtfGenerator : public ReportGenerator {
    Q_OBJECT
public:
    RtfGenerator();
    ~RtfGenerator() override;

    void addTable(ReportTable* table) override;
    void addImageLink(const QString& fileName) override;
    void addImage(const QString& fileName) override;
    void addLineBreak() override { addNewLine(); }
    void addNewLine() override;
    void addText(const QString& text, int format, const Color& colour, int size) override;
    /// Completes the preamble and writes the document in one step: an older report of that name
    /// stays until the new one is complete.
    bool generate(const QString& fileName, const QString& header, const QString& footer) override;

    std::unique_ptr<ReportTable> createTable(bool border) const override;
    std::unique_ptr<ReportTableRow> createRow(ReportTable* table, int kind, int height) const override;
    std::unique_ptr<ReportTableRow> createTextRow(ReportTable* table, const QStringList& texts, int kind,
                                                  int height) const override;
    std::unique_ptr<ReportTableCell> createCell(const QString& text, int alignment,
                                                int verticalAlignment) const override;

    /// The colour table so far: the 16 default colours, then the new colours of texts in order.
    const QList<Color>& colours() const { return colours_; }
    /// The body pieces so far, in order.
    const QStringList& pieces() const { return pieces_; }

private:
    /// The content of the page header or footer from a picture or a text file; empty when
    /// there is none.
    static QString pageContent(const QString& fileName);

    QList<Color> colours_;
    QStringList pieces_;
    QString preamble_;
    /// A heading was written and what follows it is kept on its page: the notes and empty
    /// lines after it up to its table or picture, or its first paragraph of running text.
    bool keepWithNext_ = false;
    /// The last piece is a table: a table right after it needs a paragraph between them, or
    /// readers join the two into one table and drop the borders where their rows meet.
    bool afterTable_ = false;
};

} // namespace kfx
