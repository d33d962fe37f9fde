#include "kfx/app/ReportData.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kfx {

namespace {
ReportData::GeneratorFactory& factory() {
    static ReportData::GeneratorFactory f;
    return f;
}
} // namespace

QString& ReportData::userDataFolder() {
    static QString path;
    return path;
}

QString ReportData::userDataPath() {
    if (!userDataFolder().isEmpty())
        return userDataFolder();
    if (Application::exists())
        return Application::instance()->userDataPath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString& ReportData::defaultImage() {
    static QString path = QStringLiteral(":format/corvaneLogo.png");
    return path;
}

void ReportData::setGeneratorFactory(GeneratorFactory f) { factory() = std::move(f); }

ReportData::ReportData()
    : reportFolder_(printPreviewPath()), formatFolderPath_(formatPath()),
      htmlReportFile_(formatFolderPath_ + QStringLiteral("result.html")) {}

ReportData::~ReportData() = default;

QString ReportData::tr(const char* text, const char* disambiguation) {
    return QCoreApplication::translate("kfx::ReportData", text, disambiguation);
}

bool ReportData::execOptionsDialog(int, const QString&, bool) { return true; }

QString ReportData::printPreviewPath() {
    const QString path = userDataPath() + QDir::separator() + QStringLiteral("PrintPreview");
    QDir().mkpath(path);
    return path;
}

QString ReportData::formatPath() { return printPreviewPath() + QStringLiteral("/format/"); }

bool ReportData::copyFormatFile(const QString& source, const QString& folder, const QString& destination) {
    QDir report(printPreviewPath());
    if (!report.exists(folder) && !report.mkpath(folder))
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
    format_ = format;
    const QString header = formatPath() + QStringLiteral("header.png");
    const QString footer = formatPath() + QStringLiteral("footer.png");
    generator_ = factory() ? factory()(format) : nullptr;
    if (!generator_) {
        if (Application::exists())
            Application::instance()->log(tr("No report writer is available for this format."));
        return false;
    }
    generate();
    return generator_->generate(fileName, header, footer);
}

bool ReportData::prepareReport() {
    QSettings& store = Settings::qSettings();
    const QString key = Settings::key(QStringLiteral("firstTimeToGenerateReport"));
    if (store.value(key, true).toBool()) {
        const QString folder = formatPath();
        if (QDir(folder).exists() && Application::exists()) {
            const int answer = Application::instance()->messageBox(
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
    const QString folder = formatPath();
    if (!copyFormatFile(defaultImage(), folder, folder + QStringLiteral("header.png")))
        return false;
    return copyFormatFile(defaultImage(), folder, folder + QStringLiteral("footer.png"));
}

} // namespace kfx
