#include "kfx/app/ReportData.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/report/ReportPictures.h"
#include "kfx/report/ReportTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace kfx {

namespace {
ReportData::GeneratorFactory& factory() {
    static ReportData::GeneratorFactory f;
    return f;
}

ReportPictures*& installedPictures() {
    static ReportPictures* pictures = nullptr;
    return pictures;
}

/// Numbers of a report are written in the C locale (without group separators), whatever the
/// user's locale, for as long as the guard lives; the default locale is restored after.
class CLocaleScope {
public:
    CLocaleScope() {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(c);
    }
    ~CLocaleScope() { QLocale::setDefault(saved_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    QLocale saved_;
};

/// The wait cursor for as long as the guard lives.
class WaitCursorScope {
public:
    WaitCursorScope() { Application::messenger().setWaitCursor(); }
    ~WaitCursorScope() { Application::messenger().restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
} // namespace

QString& ReportData::userDataFolder() {
    static QString path;
    return path;
}

QString ReportData::userDataPath(const ApplicationServices* services) {
    if (!userDataFolder().isEmpty())
        return userDataFolder();
    if (services)
        return services->userDataPath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString& ReportData::defaultImage() {
    static QString path = QStringLiteral(":format/corvaneLogo.png");
    return path;
}

void ReportData::setGeneratorFactory(GeneratorFactory f) { factory() = std::move(f); }

void ReportData::setPictures(ReportPictures* pictures) { installedPictures() = pictures; }

ReportPictures& ReportData::pictures() {
    static ReportPictures none;
    return installedPictures() ? *installedPictures() : none;
}

ReportData::ReportData() = default;

ReportData::ReportData(const ProjectContext& project) : project_(&project) {}

ReportData::~ReportData() = default;

ApplicationServices* ReportData::services() const { return project_ ? project_->services() : nullptr; }

QString ReportData::tr(const char* text, const char* disambiguation) {
    return QCoreApplication::translate("kfx::ReportData", text, disambiguation);
}

bool ReportData::execOptionsDialog(int, const QString&, bool) { return true; }

QString ReportData::printPreviewPath(const ApplicationServices* services) {
    const QString path = userDataPath(services) + QDir::separator() + QStringLiteral("PrintPreview");
    QDir().mkpath(path);
    return path;
}

QString ReportData::formatPath(const ApplicationServices* services) {
    return printPreviewPath(services) + QStringLiteral("/format/");
}

QString ReportData::pictureFolder() const {
    for (const auto* folder : {writtenPictures_.get(), shownPictures_.get()})
        if (folder && folder->isValid())
            return folder->path() + QLatin1Char('/');
    return formatFolder();
}

bool ReportData::copyFormatFile(const QString& source, const QString& folder, const QString& destination) {
    if (!QDir().mkpath(folder))
        return false;
    if (!QFileInfo::exists(source))
        return false;
    if (QFileInfo::exists(destination))
        return true;
    return QFile::copy(source, destination);
}

bool ReportData::writeReport(int format, const QString& fileName, bool showOptions) {
    if (showOptions && !execOptionsDialog(format, fileName, showOptions))
        return false;
    const WaitCursorScope wait;
    // The window is painted once more (the options dialog has just closed) before the writing
    // holds it up.
    Application::messenger().repaintWindow();
    format_ = format;
    // The report's pictures are saved in the format folder, also on the way to a first report
    // written without the report command (the command line's).
    const QString formatFolder = this->formatFolder();
    QDir().mkpath(formatFolder);
    const QString header = formatFolder + QStringLiteral("header.png");
    const QString footer = formatFolder + QStringLiteral("footer.png");
    // The report's own pictures go into a folder of its own: written into the user's data folder
    // one by one, they were never removed, a few dozen files for every report.
    struct Pictures {
        ReportData& report;
        int format;
        ~Pictures() {
            // The HTML report is shown with its pictures until the next one; the others hold theirs.
            if (format == Html && report.writtenPictures_)
                report.shownPictures_ = std::move(report.writtenPictures_);
            report.writtenPictures_.reset();
        }
    } pictures{*this, format};
    writtenPictures_ = std::make_unique<QTemporaryDir>(formatFolder + QStringLiteral("pictures-XXXXXX"));
    if (!writtenPictures_->isValid())
        writtenPictures_.reset();
    generator_ = factory() ? factory()(format) : nullptr;
    if (!generator_) {
        if (ApplicationServices* services = this->services())
            services->log(tr("No report writer is available for this format."));
        return false;
    }
    // The writer lives for this write only, also when the content throws.
    struct Release {
        std::unique_ptr<ReportGenerator>& generator;
        ~Release() { generator.reset(); }
    } release{generator_};
    bool written = false;
    {
        const CLocaleScope numbers;
        generate();
        written = generator_->generate(fileName, header, footer);
    }
    if (ApplicationServices* services = this->services(); !written && services)
        services->log(generator_->errorText());
    return written;
}

std::unique_ptr<ReportTable> ReportData::createTable(bool border) const {
    return generator_ ? generator_->createTable(border) : nullptr;
}

std::unique_ptr<ReportTableRow> ReportData::createRow(ReportTable* table, int kind, int height) const {
    return generator_ ? generator_->createRow(table, kind, height) : nullptr;
}

std::unique_ptr<ReportTableRow> ReportData::createTextRow(ReportTable* table, const QStringList& texts,
                                                          int kind, int height) const {
    return generator_ ? generator_->createTextRow(table, texts, kind, height) : nullptr;
}

std::unique_ptr<ReportTableCell> ReportData::createCell(const QString& text, int alignment) const {
    return generator_ ? generator_->createCell(text, alignment, AlignMiddle) : nullptr;
}

std::unique_ptr<ReportTableCell> ReportData::createListCell(const QStringList& lines, int alignment) const {
    std::unique_ptr<ReportTableCell> cell = createCell(QString(), alignment);
    if (cell)
        cell->setLines(lines);
    return cell;
}

bool ReportData::prepareReport() {
    QSettings& store = Settings::qSettings();
    const QString key = Settings::key(QStringLiteral("firstTimeToGenerateReport"));
    if (store.value(key, true).toBool()) {
        const QString folder = formatFolder();
        ApplicationServices* services = this->services();
        if (QDir(folder).exists() && services) {
            const int answer = services->messageBox(
                tr("This is the first report that you have generated. Would you like to use the default "
                   "header and footer?"),
                QuestionMessage, YesButton | NoButtonAnswer);
            if (answer == YesButton) {
                QFile::remove(folder + QStringLiteral("header.png"));
                QFile::remove(folder + QStringLiteral("footer.png"));
            }
        }
        store.setValue(key, false);
    }
    (void)installLogos();
    const QString folder = formatFolder();
    if (!copyFormatFile(defaultImage(), folder, folder + QStringLiteral("header.png")))
        return false;
    return copyFormatFile(defaultImage(), folder, folder + QStringLiteral("footer.png"));
}

} // namespace kfx
