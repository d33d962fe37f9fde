#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace kfx {

class ApplicationServices;
class NetworkAccess;
class Settings;

/// Finds out whether a newer build of the product was published and keeps its installer once it
/// is verified. The versions page is fetched over TLS only; a line of it reads
/// "display name,version,installer address,size in bytes,SHA-256 of the installer in hex". An
/// installer is kept only when it came over TLS and both its size and its checksum match, under
/// a plain file name inside the folder "updates" of the user data folder. Nothing is ever started:
/// the user is told that a newer version exists and where its installer is.
class AutoUpdate : public QObject {
    Q_OBJECT

public:
    /// Listens to the finished replies of the shared network access (not owned); keeps the
    /// download in the user data folder of the services given and tells the user through them
    /// (not owned; null: nothing is kept or told).
    AutoUpdate(NetworkAccess& network, ApplicationServices* services);
    ~AutoUpdate() override;

    void setUrl(const QString& url) { url_ = url; }
    /// Checks when the period (days, -1 never) has passed since the last check, or at every start
    /// while an update is waiting.
    void checkIfDue();
    /// Downloads the installer the last check found.
    void startDownload();
    /// Starts nothing: tells the user where the verified installer is. Always false.
    bool runInstaller();

    QString updateFilePath() const { return installerPath_; }
    QString expectedSize() const { return expectedSize_; }
    QString expectedChecksum() const { return expectedChecksum_; }
    QString latestVersion() const { return latestVersion_; }
    QString downloadUrl() const { return downloadUrl_; }
    void setCheckEnabled(bool enabled) { checkEnabled_ = enabled; }
    bool isCheckEnabled() const { return checkEnabled_; }
    void setUpdateAvailable(bool available);
    /// Today's date as the date of the last check.
    void storeCheckDate();

    /// The build number of a version text: its last dot-separated part, 0 when not a number.
    static int buildNumber(const QString& version);
    /// The installer's file name: the last segment of the address, decoded, when it is a plain
    /// name (letters, digits, ".", "-", "_", not starting with "."); empty otherwise.
    static QString plainFileName(const QUrl& url);
    /// The folder that holds the installers.
    QString updatesFolder() const;

signals:
    void downloadingStatus(bool done, const QString& text);
    void finishCheck(bool updateAvailable);

public slots:
    void check();
    void disableAutoUpdate();
    /// Routes a finished reply of the shared network access; other replies are ignored.
    void requestFinished(QNetworkReply* reply);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    void checkFinished(QNetworkReply* reply);
    void downloadFinished(QNetworkReply* reply);
    /// Whether the bytes are the announced installer.
    bool verified(const QByteArray& bytes) const;
    /// The preferences of the application the updates are for; null without one.
    Settings* settings() const;

    NetworkAccess& network_;
    ApplicationServices* services_ = nullptr;
    QNetworkReply* checkReply_ = nullptr;
    QNetworkReply* downloadReply_ = nullptr;
    bool finished_ = false;
    QString url_;
    QString downloadUrl_;
    QString installerPath_;
    bool checkEnabled_ = true;
    QString expectedSize_;
    QString expectedChecksum_;
    QString latestVersion_;
};

} // namespace kfx
