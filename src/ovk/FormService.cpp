#include "kfx/app/Settings.h"
#include "lic/AutoUpdate.h"
#include "ovk/Calculator.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/TestInformation.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTextStream>

namespace ovk {

namespace {
/// The namespace of the help collection's pages.
const char* const formHelpNamespace = "com.corvane.vireo";

QString formProgramFolder() { return QCoreApplication::applicationDirPath(); }

/// Starts the help browser on the collection and sends it the remote commands; nothing when no
/// browser or no collection is installed.
void formStartHelp(QObject* parent, const QString& collection, const QByteArray& commands) {
    const QString program = Form::helpBrowserProgram();
    if (program.isEmpty() || !QFileInfo::exists(collection))
        return;
    auto* process = new QProcess(parent);
    process->setProgram(program);
    process->setArguments({QStringLiteral("-collectionFile"), collection,
                           QStringLiteral("-enableRemoteControl"), QStringLiteral("-show"),
                           QStringLiteral("contents"), QStringLiteral("-show"), QStringLiteral("index"),
                           QStringLiteral("-show"), QStringLiteral("search"), QStringLiteral("-activate"),
                           QStringLiteral("contents")});
    process->start(QIODevice::ReadWrite);
    if (process->waitForStarted(30000))
        process->write(commands);
}
} // namespace

QString Form::helpBrowserProgram() {
    const QString program =
        QDir(QLibraryInfo::location(QLibraryInfo::BinariesPath)).filePath(QStringLiteral("assistant"));
    return QFileInfo(program).isExecutable() ? program : QString();
}

QString Form::getVersionNumberForHelp() {
    const QString version = kfx::Application::versionText();
    const int dot = static_cast<int>(version.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? version : version.left(dot);
}

QString Form::getAppAndVersionForHelp() {
    return QCoreApplication::applicationName() + getVersionNumberForHelp();
}

QString Form::getQhcForHelp() {
    return getAppAndVersionForHelp() + QStringLiteral(".win64") + QStringLiteral(".qhc");
}

void Form::help() { openHelp(); }

void Form::openHelp() {
    const QString collection = formProgramFolder() + QStringLiteral("/../doc/") + getQhcForHelp();
    const QString source = QStringLiteral("setSource qthelp://%1/%2/%3Index.html\n")
                               .arg(QString::fromLatin1(formHelpNamespace), getAppAndVersionForHelp(),
                                    QCoreApplication::applicationName());
    formStartHelp(this, collection, QByteArrayLiteral("expandToc 2;") + source.toLocal8Bit());
}

void Form::showHelpTopic(const QString& key) {
    showHelpTopicFromIndex(key,
                           formProgramFolder() + QStringLiteral("/../doc/") + QStringLiteral("index.txt"));
}

QString Form::helpPageOfKey(const QString& key, const QString& indexPath) {
    QFile index(indexPath);
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&index);
    while (!stream.atEnd()) {
        if (stream.readLine() == key)
            return stream.atEnd() ? QString() : stream.readLine();
    }
    return {};
}

void Form::showHelpTopicFromIndex(const QString& key, const QString& indexPath) {
    const QString page = helpPageOfKey(key, indexPath);
    if (page.isEmpty())
        return;
    const QString collection = formProgramFolder() + QStringLiteral("/../doc/") + getQhcForHelp();
    const QString source = QStringLiteral("setSource qthelp://%1/%2/%3\n")
                               .arg(QString::fromLatin1(formHelpNamespace), getAppAndVersionForHelp(), page);
    formStartHelp(this, collection, QByteArrayLiteral("hide index;expandToc 2;") + source.toLocal8Bit());
}

void Form::helpLinkActivated(const QUrl& url) { showHelpTopic(url.toString()); }

// The accessories of another platform have no counterpart here; their actions are hidden.
void Form::notepadRun() {}

// The program's own calculator, for no field: its result is for the user to read or copy.
void Form::calcRun() {
    if (!calculator_)
        return;
    calculator_->setTargetName(QString());
    calculator_->show();
    calculator_->raise();
    calculator_->activateWindow();
}
void Form::paintRun() {}
void Form::IERun() {}
void Form::mozillaRun() {}

void Form::showTestInformation() {
    // A dialog that another window runs modally stays its own; the key opens none over it.
    if (QApplication::activeModalWidget())
        return;
    delete testInformation_;
    auto* dialog = new TestInformation(mainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    testInformation_ = dialog;
    dialog->show();
}

void Form::showTestInformationAgain() {
    if (TestInformation* dialog = TestInformation::current())
        dialog->pointPicked();
}

void Form::about() {
    const QString name = kfx::Application::displayName();
    QMessageBox::about(mainWindow, tr("About %1").arg(name),
                       tr("%1\nversion %2").arg(name, kfx::Application::versionText()));
}

void Form::setFirstRunSettings(kfx::Settings& settings) {
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive))
        settings.setStyle(QStringLiteral("Fusion"));
    // The system's proxy comes from the environment here; a value without exactly one ":" (a
    // per-protocol list, no port) leaves the proxy settings as they were.
    QString proxy = QString::fromLocal8Bit(qgetenv("https_proxy"));
    if (proxy.isEmpty())
        proxy = QString::fromLocal8Bit(qgetenv("http_proxy"));
    proxy.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    proxy.remove(QRegularExpression(QStringLiteral("/$")));
    if (!proxy.isEmpty()) {
        const QStringList parts = proxy.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        if (parts.size() == 2) {
            settings.setUseProxy(true);
            settings.setProxyServerName(parts[0]);
            settings.setProxyPortNumber(parts[1]);
        }
    }
    settings.setImperialUnits(false);
}

void Form::switchUnitsIfRequired() {
    kfx::Settings* settings = kfx::Settings::instance();
    if (!settings)
        return;
    settings->readIsImperialUnits();
    settings->loadIsSwitchUnitsOnStartup();
    if (settings->isSwitchUnitsOnStartup()) {
        settings->setImperialUnits(!settings->imperialUnits());
        settings->setIsSwitchUnitsOnStartup(false);
    }
}

void Form::checkUpdate() {
    manualUpdateCheck = true;
    if (kfx::Application* application = kfx::Application::instance())
        application->messageBox(
            tr("An update file will now be retrieved, if one is available. You will be informed "
               "when the file is downloaded and ready for use."),
            kfx::InformationMessage, kfx::OkButton);
    if (autoUpdate_) {
        autoUpdate_->setUrl(updateAddress());
        autoUpdate_->setCheckEnabled(true);
        autoUpdate_->check();
    }
}

void Form::checkUpdate(bool available) {
    if (available && autoUpdate_) {
        autoUpdate_->startDownload();
        return;
    }
    if (manualUpdateCheck) {
        if (kfx::Application* application = kfx::Application::instance())
            application->messageBox(tr("No updates available at the present time."), kfx::InformationMessage,
                                    kfx::OkButton);
        manualUpdateCheck = false;
    }
    if (autoUpdate_)
        autoUpdate_->setCheckEnabled(true);
}

void Form::startUpdate(bool done, const QString& message) {
    const QString text = done ? tr("An update is available, click here for more details.") : message;
    disconnect(trayIcon_, &QSystemTrayIcon::messageClicked, this, &Form::showTrayUpdateMessage);
    disconnect(trayIcon_, &QSystemTrayIcon::activated, this, &Form::showTrayUpdateMessage);
    if (text.toLower().contains(tr("click"))) {
        connect(trayIcon_, &QSystemTrayIcon::messageClicked, this, &Form::showTrayUpdateMessage);
        connect(trayIcon_, &QSystemTrayIcon::activated, this, &Form::showTrayUpdateMessage);
    }
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon_->show();
        trayIcon_->showMessage(kfx::Application::displayName() + tr(" Auto Update"), text,
                               QSystemTrayIcon::Information, 10000);
    } else {
        // Without a tray the news goes to the status bar.
        showStatusMessage(text, 10000);
    }
    if (autoUpdate_)
        autoUpdate_->setCheckEnabled(true);
}

void Form::showTrayUpdateMessage() {
    const QString name = kfx::Application::displayName();
    QMessageBox box(mainWindow);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("Software Update"));
    box.setText(
        name +
        tr(" has downloaded the latest update. What do you want to do?\n- Select 'Now' to see where the "
           "verified installer is; the program starts nothing itself.\n- Select 'Later' to remind you "
           "next time the program restarts.\n- Select 'Ignore' to deactivate this update."));
    const QString path = autoUpdate_ ? autoUpdate_->updateFilePath() : QString();
    box.setDetailedText(
        tr("An installer for the most recent version of the software has been downloaded and verified. "
           "Run it yourself, as Administrator if needed; it can be found at ") +
        QDir::toNativeSeparators(path));
    QPushButton* now = box.addButton(tr("Install &Now"), QMessageBox::ActionRole);
    QPushButton* later = box.addButton(tr("Install &Later"), QMessageBox::ActionRole);
    QPushButton* ignore = box.addButton(tr("&Ignore"), QMessageBox::ActionRole);
    box.exec();
    kfx::Settings* settings = kfx::Settings::instance();
    if (box.clickedButton() == now) {
        // Nothing downloaded is ever started: the user is told where the verified installer is.
        if (autoUpdate_)
            autoUpdate_->runInstaller();
    } else if (box.clickedButton() == later) {
        if (settings)
            settings->setIsUpdateAvailable(true);
    } else if (box.clickedButton() == ignore) {
        trayIcon_->hide();
        if (settings)
            settings->setIsUpdateAvailable(false);
        if (autoUpdate_)
            autoUpdate_->storeCheckDate();
    }
    if (autoUpdate_)
        autoUpdate_->setCheckEnabled(true);
}

bool Form::showStartUpDialog() {
    viewer()->repaintViewer();
    kfx::Settings* settings = kfx::Settings::instance();
    if (settings && settings->showStartUpDialog())
        return buildAndTriggerStartUpDialog();
    return false;
}

} // namespace ovk
