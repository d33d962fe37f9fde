#pragma once

#include "kfx/core/String.h"

#include <QString>
#include <functional>
#include <memory>

namespace kfx {

class ReportOptionsData;

/// A report writer (HTML or RTF): the report content goes into it, then it writes the document.
class ReportGenerator {
public:
    virtual ~ReportGenerator() = default;
    /// Writes the document to the file with the header and footer images; false on failure.
    virtual bool generate(const QString& fileName, const QString& header, const QString& footer) = 0;
};

/// The base of the analysis layers' report content: report folders and fixed file names, the
/// choice of writer, the order of a write and the default header and footer images. The layers
/// fill the writer in generate().
class ReportData {
public:
    enum Format { Html = 0, Rtf = 1 };

    ReportData();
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
    /// then the writer's document. False when cancelled, when no writer of the format exists, or
    /// when the writer failed.
    bool writeReport(int format, const QString& fileName, bool showOptions);
    /// The first-report question and the default header and footer images; false when they could
    /// not be put in place.
    bool prepareReport();

    String htmlReportPath() const { return htmlReportFile_; }
    /// The report folder ("PrintPreview" in the user's data folder), made when missing.
    static QString printPreviewPath();
    /// The format folder (the report folder + "/format/").
    static QString formatPath();
    static QString formatFolder() { return formatPath(); }
    /// Copies source to destination (in the folder, made when missing) unless the destination
    /// exists. False when the source is missing or the copy failed.
    static bool copyFormatFile(const QString& source, const QString& folder, const QString& destination);
    /// A report text in the translation context "kfx::ReportData".
    static QString tr(const char* text, const char* disambiguation = nullptr);

    int format() const { return format_; }
    ReportGenerator* generator() const { return generator_.get(); }
    ReportOptionsData* reportOptions() const { return reportOptions_; }
    void setReportOptions(ReportOptionsData* options) { reportOptions_ = options; }

    /// The writers of the report layer, by format (null for a format it does not write).
    using GeneratorFactory = std::function<std::unique_ptr<ReportGenerator>(int format)>;
    static void setGeneratorFactory(GeneratorFactory factory);
    /// The folder that holds the report folder: the application's per-user data folder, unless
    /// userDataFolder names another.
    static QString userDataPath();
    static QString& userDataFolder();
    /// The image copied to the header and footer on the way to the first report.
    static QString& defaultImage();

private:
    std::unique_ptr<ReportGenerator> generator_;
    int format_ = Html;
    ReportOptionsData* reportOptions_ = nullptr;
    String reportFolder_;
    QString formatFolderPath_;
    String htmlReportFile_;
};

} // namespace kfx
