#pragma once

#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"
#include "kfxcore/String.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace kfx {

class ApplicationServices;
class ProjectContext;
class ReportOptionsData;
class ReportPictures;

/// The base of the analysis layers' report content: report folders and fixed file names, the
/// choice of writer, the order of a write and the default header and footer images. The layers
/// fill the writer in generate(). A report belongs to a project: it logs and asks through the
/// project's services, and its folders are in the data folder of the application that holds it.
class ReportData {
public:
    enum Format { Html = 0, Rtf = 1 };

    /// A report of no project: nothing is logged or asked, and the folders are in the program's
    /// per-user data folder (userDataFolder when set).
    ReportData();
    explicit ReportData(const ProjectContext& project);
    virtual ~ReportData();
    ReportData(const ReportData&) = delete;
    ReportData& operator=(const ReportData&) = delete;

    /// Fills the current writer with the report content; nothing here.
    virtual void generate() {}
    /// Help tag name of the report; empty here.
    virtual QString helpLatexTagName() const { return {}; }
    /// Shows the report options; false cancels the write. True here.
    virtual bool execOptionsDialog(int format, const QString& fileName, bool showOptions);
    /// Copies the layer's logo files into the format folder; true here.
    virtual bool installLogos() { return true; }

    /// Writes one report: options (when asked), a new writer of the format, the layer's content,
    /// then the writer's document. Numbers are written in the C locale whatever the system's. False
    /// when cancelled, when no writer of the format exists, or when the writer failed (logged with
    /// the file's name and the reason).
    bool writeReport(int format, const QString& fileName, bool showOptions);

    // Tables, rows and cells of the current writer's format; null outside a write and for a
    // format without a writer. The caller hands them on to a row, a table or the writer.
    /// A table with header and running sizes 8.
    std::unique_ptr<ReportTable> createTable(bool border) const;
    /// An empty row made for the table; height in twips.
    std::unique_ptr<ReportTableRow> createRow(ReportTable* table, int kind, int height) const;
    /// A row holding one centred cell per text.
    std::unique_ptr<ReportTableRow> createTextRow(ReportTable* table, const QStringList& texts, int kind,
                                                  int height) const;
    /// A cell with the text and alignment, vertically centred.
    std::unique_ptr<ReportTableCell> createCell(const QString& text, int alignment) const;
    /// A cell of several lines with the alignment, vertically centred.
    std::unique_ptr<ReportTableCell> createListCell(const QStringList& lines, int alignment) const;
    std::unique_ptr<ReportTableCell> createCell(const QStringList& lines, int alignment) const {
        return createListCell(lines, alignment);
    }
    /// The first-report question and the default header and footer images; false when they could
    /// not be put in place.
    bool prepareReport();

    /// The HTML report of the window's report view, in the format folder.
    String htmlReportPath() const { return formatFolder() + QStringLiteral("result.html"); }
    /// The format folder of this report's project.
    QString formatFolder() const { return formatPath(services()); }
    /// The folder, ending in "/", that the pictures of the report being written go into: a
    /// folder of its own inside the format folder, made for each report. An HTML report's folder
    /// stays while the report is the one last written (the report window shows its pictures);
    /// any other report embeds its pictures, and its folder is removed once it is written. Outside
    /// a write: the last HTML report's folder, or the format folder when there is none.
    QString pictureFolder() const;
    /// The services of the report's project; null for a report of no project or of a project
    /// that no application holds.
    ApplicationServices* services() const;
    /// The report folder ("PrintPreview" in the user data folder of the services given, or of
    /// the program without them), made when missing.
    static QString printPreviewPath(const ApplicationServices* services);
    /// The format folder (the report folder + "/format/").
    static QString formatPath(const ApplicationServices* services);
    /// Copies source to destination (in the folder, made when missing) unless the destination
    /// exists. False when the source is missing or the copy failed.
    static bool copyFormatFile(const QString& source, const QString& folder, const QString& destination);
    /// A report text in the translation context "kfx::ReportData".
    static QString tr(const char* text, const char* disambiguation = nullptr);

    int format() const { return format_; }
    /// The writer of the report being written; null outside a write.
    ReportGenerator* generator() const { return generator_.get(); }
    ReportOptionsData* reportOptions() const { return reportOptions_; }
    void setReportOptions(ReportOptionsData* options) { reportOptions_ = options; }

    /// The writers of the report layer, by format (null for a format it does not write).
    using GeneratorFactory = std::function<std::unique_ptr<ReportGenerator>(int format)>;
    static void setGeneratorFactory(GeneratorFactory factory);
    /// Installs the drawer of report pictures (not owned; null restores the one that draws
    /// nothing). The program sets it at start-up beside the writers.
    static void setPictures(ReportPictures* pictures);
    /// The installed drawer of report pictures; never null.
    static ReportPictures& pictures();
    /// The folder that holds the report folder: the per-user data folder of the application whose
    /// services are given (of the program without them), unless userDataFolder names another.
    static QString userDataPath(const ApplicationServices* services);
    static QString& userDataFolder();
    /// The image copied to the header and footer on the way to the first report.
    static QString& defaultImage();

private:
    std::unique_ptr<ReportGenerator> generator_;
    /// The pictures of the report being written, and those of the last HTML report.
    std::unique_ptr<QTemporaryDir> writtenPictures_;
    std::unique_ptr<QTemporaryDir> shownPictures_;
    int format_ = Html;
    ReportOptionsData* reportOptions_ = nullptr;
    const ProjectContext* project_ = nullptr;
};

} // namespace kfx
