/*
 * Finds out whether a newer version of the program is published, fetches its installer and
 * verifies it before saving. The reply to check returns through requestFinished to checkFinished,
 * which keeps the address, size and checksum of the matching line and emits finishCheck.
 * startDownload relies on those kept values, so it must follow a successful check; its reply
 * returns the same way to downloadFinished. The outcome of a download is reported through
 * downloadingStatus.
 */
#include "lic/AutoUpdate.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Diagnostic.h"
#include "lic/NetworkAccess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <cstdio>

namespace kfx {

namespace {

/// The largest versions page read; the page holds a line per product.
constexpr qint64 largestPage = 1024 * 1024;

bool isTls(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isChecksum(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return hex.match(text).hasMatch();
}
} // namespace

// network is kept by reference and must outlive this object. services may be null; each use tests
// it, and settings then gives null too.
AutoUpdate::AutoUpdate(NetworkAccess& network, ApplicationServices* services)
    : network_(network), services_(services) {
    connect(&network_, &NetworkAccess::finished, this, &AutoUpdate::requestFinished);
}

AutoUpdate::~AutoUpdate() = default;

Settings* AutoUpdate::settings() const { return services_ ? services_->settings() : nullptr; }

// Only the part after the last dot counts: 2.4.315 gives 315, and 2.4.3b gives 0 because toInt
// fails. Build numbers must therefore grow from release to release for checkFinished to compare
// them.
int AutoUpdate::buildNumber(const QString& version) {
    bool ok = false;
    const int number = version.section(QLatin1Char('.'), -1).toInt(&ok, 10);
    return ok ? number : 0;
}

// The last path segment is cut while still percent-encoded and decoded afterwards, so an encoded
// slash lands inside the name and the pattern rejects it. The pattern also bars a leading dot,
// which rules out .. as a name.
QString AutoUpdate::plainFileName(const QUrl& url) {
    const QString encoded = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(encoded.toUtf8());
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
    return plain.match(name).hasMatch() ? name : QString();
}

QString AutoUpdate::updatesFolder() const {
    const QString base = services_ ? services_->userDataPath() : QString();
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("updates"));
}

void AutoUpdate::checkIfDue() {
    Settings* s = settings();
    if (!s)
        return;
    const int period = s->checkForUpdatePeriod();
    // -1 switches the periodic check off, even when an update is marked available.
    if (period == -1)
        return;
    const QDate last(s->updateDateY(), s->updateDateM(), s->updateDateD());
    const qint64 days = last.isValid() ? last.daysTo(QDate::currentDate()) : 0;
    // With a period of 7, a check made 3 days ago returns here unless an update is marked
    // available; a period of 0 checks again on the same day.
    if (days < period && !s->isUpdateAvailable())
        return;
    check();
}

void AutoUpdate::check() {
    if (!checkEnabled_)
        return;
    // Cleared before the address is tested, so while it stays cleared a further call does nothing,
    // whether or not a request went out.
    checkEnabled_ = false;
    finished_ = false;
    const QUrl address = QUrl(url_, QUrl::TolerantMode);
    if (!isTls(address)) {
        emit downloadingStatus(false, tr("The update address %1 does not use a secure (https) connection; no "
                                         "check was made.")
                                          .arg(address.toDisplayString()));
        return;
    }
    checkReply_ = network_.get(QNetworkRequest(address));
}

void AutoUpdate::disableAutoUpdate() {
    if (Settings* s = settings())
        s->setCheckForUpdatePeriod(-1);
}

// The signal may also report replies to requests made elsewhere, so only the two pointers kept
// here are acted on.
void AutoUpdate::requestFinished(QNetworkReply* reply) {
    if (!reply)
        return;
    if (reply == checkReply_) {
        checkReply_ = nullptr;
        checkFinished(reply);
    } else if (reply == downloadReply_) {
        // Cleared before the handler runs, so a slot that starts another download from there does
        // not lose its new pointer.
        downloadReply_ = nullptr;
        downloadFinished(reply);
    }
}

void AutoUpdate::checkFinished(QNetworkReply* reply) {
    if (finished_)
        return;
    Settings* s = settings();
    const bool inform = s && s->informIfConnectionFailed();
    if (reply->error() != QNetworkReply::NoError) {
        if (inform)
            emit downloadingStatus(
                false,
                tr("The auto-update check failed due to a connection error: %1.").arg(reply->errorString()));
        return;
    }
    QString version;
    // The reply's address is tested again because a redirect can change it. A page over the limit
    // is not read, which leaves version empty and ends like a page without a matching line.
    if (isTls(reply->url()) && reply->bytesAvailable() <= largestPage) {
        const QString page = QString::fromUtf8(reply->read(largestPage));
        for (const QString& line : page.split('\n')) {
            QString text = line;
            if (text.endsWith('\r'))
                text.chop(1);
            // Fields are name, version, address, size and an optional checksum. Empty parts are
            // kept so the positions hold; a missing checksum reads as empty and makes
            // startDownload refuse. The first line with the exact name wins.
            const QStringList fields = text.split(',', Qt::KeepEmptyParts);
            if (fields.size() < 4 || fields[0] != Application::displayName())
                continue;
            version = fields[1];
            downloadUrl_ = fields[2];
            expectedSize_ = fields[3];
            expectedChecksum_ = fields.value(4).trimmed();
            break;
        }
    }
    if (version.isEmpty()) {
        if (inform)
            diagnostic("The auto-update check failed as it could not get the latest version number!",
                       "kfx::AutoUpdate::checkFinished", __LINE__, "..\\lic\\AutoUpdate");
        return;
    }
    latestVersion_ = version.trimmed();
    const int current = buildNumber(Application::versionText());
    const int latest = buildNumber(version);
    if (latest == 0 || latest == -1) {
        emit downloadingStatus(false, tr("The auto-update check failed due to a connection error, please try "
                                         "again later."));
        return;
    }
    if (current < latest) {
        // The check date is not stored on this path, so checkIfDue remains due until a check finds
        // nothing newer.
        emit finishCheck(true);
        return;
    }
    storeCheckDate();
    emit finishCheck(false);
}

// Size is compared first, so the hash is computed only for data of the announced length. toHex
// writes lower case, hence the lowered checksum.
bool AutoUpdate::verified(const QByteArray& bytes) const {
    bool ok = false;
    const qint64 size = expectedSize_.toLongLong(&ok, 10);
    return ok && bytes.size() == size && isChecksum(expectedChecksum_) &&
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() ==
               expectedChecksum_.toLower().toLatin1();
}

void AutoUpdate::startDownload() {
    const QUrl address(downloadUrl_);
    const QString fileName = plainFileName(address);
    bool sized = false;
    const qint64 size = expectedSize_.toLongLong(&sized, 10);
    QString refusal;
    if (!isTls(address))
        refusal = tr("its address does not use a secure (https) connection");
    else if (fileName.isEmpty())
        refusal = tr("its address does not end in a plain file name");
    else if (!sized || size <= 0)
        refusal = tr("its size is not announced");
    else if (!isChecksum(expectedChecksum_))
        refusal = tr("no checksum is announced to verify it with");
    if (!refusal.isEmpty()) {
        emit downloadingStatus(false, tr("The update cannot be downloaded safely: %1.").arg(refusal));
        return;
    }
    const QString folderPath = updatesFolder();
    QDir folder(folderPath);
    installerPath_ = folder.filePath(fileName);
    // The empty path must be excluded first: QDir of an empty path is the current directory, and
    // its files would be removed below.
    if (!folderPath.isEmpty() && folder.exists()) {
        QFile existing(installerPath_);
        if (existing.exists()) {
            if (existing.size() == size && existing.open(QIODevice::ReadOnly) &&
                verified(existing.readAll())) {
                emit downloadingStatus(true, tr("You have already downloaded the update file."));
                return;
            }
            // Windows does not delete an open file, so it is closed before the removal.
            existing.close();
        }
        // Earlier installers and partial downloads.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            folder.remove(name);
    } else if (folderPath.isEmpty() || !QDir().mkpath(folderPath)) {
        emit downloadingStatus(
            false, tr("Unable to save the update file: %2.")
                       .replace(QLatin1String("%2"), tr("the folder %1 cannot be made").arg(folderPath)));
        return;
    }
    finished_ = false;
    downloadReply_ = network_.get(QNetworkRequest(address));
    if (downloadReply_)
        connect(downloadReply_, &QNetworkReply::downloadProgress, this, &AutoUpdate::downloadProgress);
}

// The total is -1 while the length is unknown, which gives 0 per cent; 512 of 2048 bytes prints
// 25%.
void AutoUpdate::downloadProgress(qint64 bytesReceived, qint64 bytesTotal) {
    const double percent = bytesTotal > 0 ? static_cast<double>(bytesReceived) / bytesTotal * 100.0 : 0.0;
    const QByteArray line = QStringLiteral("Downloaded %1% of %2 bytes\n")
                                .arg(QString::number(percent, 'g', 6), QString::number(bytesTotal))
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void AutoUpdate::downloadFinished(QNetworkReply* reply) {
    if (finished_)
        return;
    finished_ = true;
    if (reply->error() != QNetworkReply::NoError) {
        emit downloadingStatus(false, tr("Download update failed: %1.").arg(reply->errorString()));
        return;
    }
    bool ok = false;
    // A reply longer than announced is not read and becomes an empty array, which verified refuses
    // because startDownload accepts only sizes above 0.
    const qint64 size = expectedSize_.toLongLong(&ok, 10);
    // Nothing is written before the whole installer was checked: a wrong one leaves no file.
    const QByteArray bytes = ok && reply->bytesAvailable() <= size ? reply->read(size + 1) : QByteArray();
    if (!isTls(reply->url()) || !verified(bytes)) {
        emit downloadingStatus(false, tr("Download update failed."));
        return;
    }
    if (!Project::writeFileAtomically(installerPath_, bytes)) {
        emit downloadingStatus(
            false, tr("Unable to save the update file: %2.")
                       .replace(QLatin1String("%2"), tr("%1 cannot be written").arg(installerPath_)));
        return;
    }
    emit downloadingStatus(true, QStringLiteral("Finished downloading update."));
}

bool AutoUpdate::runInstaller() {
    // Programs are never started from here: the user installs the verified file.
    if (services_)
        services_->messageBox(
            tr("A newer version (%1) has been downloaded and verified: %2. Close the program and install it "
               "from that file.")
                .arg(latestVersion_, QDir::toNativeSeparators(installerPath_)),
            InformationMessage, OkButton, NoButton, OkButton);
    return false;
}

// The stored flag makes checkIfDue check again before the period is over.
void AutoUpdate::setUpdateAvailable(bool available) {
    if (Settings* s = settings())
        s->setIsUpdateAvailable(available);
}

// Written as three numbers, which checkIfDue puts together again as a QDate.
void AutoUpdate::storeCheckDate() {
    Settings* s = settings();
    if (!s)
        return;
    const QDate today = QDate::currentDate();
    s->setUpdateDateY(today.year());
    s->setUpdateDateM(today.month());
    s->setUpdateDateD(today.day());
}

} // namespace kfx
