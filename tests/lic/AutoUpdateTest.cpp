#include "lic/AutoUpdate.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"
#include "lic/NetworkAccess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

/// A finished reply with fixed content or a network error.
class FakeReply : public QNetworkReply {
public:
    FakeReply(const QUrl& url, const QByteArray& content, NetworkError error = NoError) : content_(content) {
        setUrl(url);
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (error != NoError)
            setError(error, QStringLiteral("connection refused"));
        setFinished(true);
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return content_.size() - offset_ + QIODevice::bytesAvailable(); }

protected:
    // Hands out at most what is left. At the end of the content n is 0 and nothing is copied.
    qint64 readData(char* data, qint64 size) override {
        const qint64 n = std::min<qint64>(size, content_.size() - offset_);
        std::memcpy(data, content_.constData() + offset_, static_cast<std::size_t>(n));
        offset_ += n;
        return n;
    }

private:
    QByteArray content_;
    qint64 offset_ = 0;
};

/// Network access that answers from a table instead of the network and records the requests.
class FakeNetwork : public kfx::NetworkAccess {
public:
    FakeNetwork() : kfx::NetworkAccess(nullptr) {}
    // Content and error are read at this moment, so changing them later affects the next request
    // and not this one. The list keeps ownership; the raw pointer stays valid when the vector
    // grows, since only the unique_ptr moves.
    QNetworkReply* get(const QNetworkRequest& request) override {
        requested << request.url().toString();
        replies.push_back(std::make_unique<FakeReply>(request.url(), content, error));
        return replies.back().get();
    }
    /// Delivers the last reply as the shared manager would.
    void finishLast() { emit finished(replies.back().get()); }
    QByteArray content;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QStringList requested;
    // finishLast takes the last element, so a request must have been made before it is called.
    std::vector<std::unique_ptr<FakeReply>> replies;
};

// Redirects the user data path to the given folder, so that downloads land in its updates
// subfolder, where the tests look for them.
class DataFolderApplication : public kfx::Application {
public:
    explicit DataFolderApplication(const QString& folder) : folder_(folder) {}
    QString userDataPath() const override { return folder_; }

private:
    QString folder_;
};

class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int, int defaultButton) override {
        boxes << text;
        return defaultButton;
    }
    QStringList boxes;
};

const QByteArray installer = "installer bytes of a newer build";

QString sha(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Supplies the common state of the update tests: build 26217 is running, no check date is stored,
// no update waits and the check period is seven days.
class Update : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        kfx::Application::setDisplayName(QStringLiteral("Corvane:VIREO"));
        app = std::make_unique<DataFolderApplication>(folder.path());
        kfx::Application::setMessenger(&recorder);
        update = std::make_unique<kfx::AutoUpdate>(network, app.get());
        update->setUrl(QStringLiteral("https://updates.example/vireo/win64/latestVersions.html"));
        QObject::connect(update.get(), &kfx::AutoUpdate::finishCheck,
                         [this](bool found) { checks << found; });
        QObject::connect(
            update.get(), &kfx::AutoUpdate::downloadingStatus,
            [this](bool done, const QString& text) { statuses << QString::number(done) + " " + text; });
        // The settings object is shared by all tests, so values left by an earlier one are
        // overwritten. A zero year, month and day stand for no stored date.
        settings()->setUpdateDateY(0);
        settings()->setUpdateDateM(0);
        settings()->setUpdateDateD(0);
        settings()->setIsUpdateAvailable(false);
        settings()->setCheckForUpdatePeriod(7);
    }
    void TearDown() override {
        // The updater was given a pointer to the application, so it is destroyed first.
        update.reset();
        app.reset();
        kfx::Application::setMessenger(nullptr);
        kfx::Application::setDisplayName(QString());
        kfx::Application::versionText() = QStringLiteral("0");
    }
    static kfx::Settings* settings() { return kfx::Settings::instance(); }
    /// Runs a check whose versions page is the text.
    void checkWith(const QByteArray& page) {
        network.content = page;
        // Enables checking again, because a check is ignored while the outcome of the one before
        // has not been handled. The reply is delivered before this helper returns, so callers can
        // read the signal lists at once.
        update->setCheckEnabled(true);
        update->check();
        network.finishLast();
    }
    QString pageLine(const QString& version, const QString& address, qint64 size, const QString& checksum) {
        return "Corvane:VIREO," + version + "," + address + "," + QString::number(size) + "," + checksum +
               "\n";
    }
    /// Downloads from the address with the given announced size and checksum, answering content.
    void download(const QString& address, qint64 size, const QString& checksum, const QByteArray& content) {
        // Announces build 26300, which is larger than the running 26217, so the updater has
        // something to download. The page must be handled before the content is switched to the
        // installer bytes.
        checkWith(pageLine("3.6.1.26300", address, size, checksum).toUtf8());
        network.content = content;
        update->startDownload();
        // A refused download sends no request, and the last reply is then still the versions page.
        // Finishing it would deliver that page a second time.
        if (network.requested.last() == address)
            network.finishLast();
    }
    QStringList updates() const {
        // Hidden files are listed too, so a leftover under a hidden name would not go unnoticed. A
        // folder that does not exist gives an empty list.
        return QDir(folder.filePath("updates")).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir folder;
    Recorder recorder;
    FakeNetwork network;
    std::unique_ptr<DataFolderApplication> app;
    std::unique_ptr<kfx::AutoUpdate> update;
    QList<bool> checks;
    QStringList statuses;
};

TEST_F(Update, OnlyALargerBuildNumberIsAnUpdate) {
    struct Case {
        const char* page;
        QList<bool> checks;
        QString status;
        bool dateStored;
    };
    const QString retry = "0 The auto-update check failed due to a connection error, please try again later.";
    // The last part of the version decides: 3.6.1.26218 is an update to 3.6.1.26217, but
    // 3.7.0.26217 is not. Lines of other products are skipped, and a blank before the version or
    // an absent checksum does no harm at this stage. A version that does not end in a number asks
    // the user to try again, while a line with too few fields stays silent. An empty checks list
    // means that finishCheck was not emitted.
    const Case cases[] = {
        {"Corvane:VIREO,3.6.1.26218,https://a/b.exe,1,x\n", {true}, "", false},
        {"Corvane:VIREO,3.7.0.26217,https://a/b.exe,1,x\n", {false}, "", true},
        {"Other,9.9.9.99999,https://a/b.exe,1,x\nCorvane:VIREO, 3.6.1.26300,https://a/b.exe,1\n",
         {true},
         "",
         false},
        {"Corvane:VIREO,3.6.1.beta,https://a/b.exe,1,x\n", {}, retry, false},
        {"Corvane:VIREO,3.6.1\n\n", {}, "", false},
    };
    for (const Case& c : cases) {
        checks.clear();
        statuses.clear();
        // The stored year is cleared for each row, so that the comparison below shows what this
        // row alone did. The date is stored when the check finds no update.
        settings()->setUpdateDateY(0);
        checkWith(c.page);
        EXPECT_EQ(checks, c.checks) << c.page;
        EXPECT_EQ(statuses.join('|'), c.status) << c.page;
        EXPECT_EQ(settings()->updateDateY() == QDate::currentDate().year(), c.dateStored) << c.page;
    }
    EXPECT_EQ(kfx::AutoUpdate::buildNumber("3.6.1.26217"), 26217);
    EXPECT_EQ(kfx::AutoUpdate::buildNumber("3.6.1.x"), 0);
}

TEST_F(Update, AnAddressWithoutTlsIsRefusedBeforeAnythingIsSent) {
    // A local server without TLS: the check must not even connect to it.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    kfx::NetworkAccess realNetwork(app.get());
    kfx::AutoUpdate plain(realNetwork, app.get());
    QStringList seen;
    QObject::connect(&plain, &kfx::AutoUpdate::downloadingStatus,
                     [&seen](bool, const QString& text) { seen << text; });
    plain.setUrl(
        QStringLiteral("http://127.0.0.1:%1/vireo/win64/latestVersions.html").arg(server.serverPort()));
    // This updater uses the real network class, so a connection would reach the server above. The
    // loop then runs events for 300 ms to give such a connection time to show up.
    plain.check();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(server.hasPendingConnections());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("https")) << seen[0].toStdString();
    // The network class refuses the address by itself as well and returns a null reply, which a
    // caller has to expect.
    EXPECT_EQ(realNetwork.get(QNetworkRequest(QUrl("http://127.0.0.1/x"))), nullptr);

    // An installer address without TLS is refused too, before any request.
    download("http://updates.example/setup.exe", installer.size(), sha(installer), installer);
    EXPECT_EQ(network.requested.size(), 1) << "only the versions page was asked for";
    EXPECT_TRUE(statuses.last().startsWith("0 The update cannot be downloaded safely"));
    EXPECT_TRUE(updates().isEmpty());
}

TEST_F(Update, AnInstallerIsKeptOnlyWhenItsSizeAndChecksumMatch) {
    struct Case {
        const char* what;
        QString address;
        qint64 size;
        QString checksum;
        QByteArray content;
        QString status;
    };
    const QString good = sha(installer);
    // The verified row must stay last: its file remains in the folder, and the rows before it
    // expect the folder to be empty. In the fourth address %2F decodes to a slash, so the name
    // would turn into ../../setup.exe and lead out of the updates folder.
    const Case cases[] = {
        {"bad checksum", "https://u.example/setup.exe", installer.size(), sha("other"), installer,
         "0 Download update failed."},
        {"one byte short", "https://u.example/setup.exe", installer.size(), good,
         installer.left(installer.size() - 1), "0 Download update failed."},
        {"no checksum", "https://u.example/setup.exe", installer.size(), "", installer,
         "0 The update cannot be downloaded safely: no checksum is announced to verify it with."},
        {"a path in the name", "https://u.example/..%2F..%2Fsetup.exe", installer.size(), good, installer,
         "0 The update cannot be downloaded safely: its address does not end in a plain file name."},
        {"verified", "https://u.example/dl/setup-3.6.1.exe", installer.size(), good, installer,
         "1 Finished downloading update."},
    };
    for (const Case& c : cases) {
        statuses.clear();
        download(c.address, c.size, c.checksum, c.content);
        EXPECT_EQ(statuses.join('|'), c.status) << c.what;
        // The leading digit is the done flag of downloadingStatus, put in front of the text by the
        // fixture.
        if (c.status.startsWith('0')) {
            EXPECT_TRUE(updates().isEmpty()) << c.what << ": nothing is kept";
        }
    }
    EXPECT_EQ(updates(), QStringList{"setup-3.6.1.exe"});
    EXPECT_EQ(update->updateFilePath(), folder.filePath("updates/setup-3.6.1.exe"));

    // A second download finds the verified file and asks for nothing.
    const int requests = network.requested.size();
    statuses.clear();
    update->startDownload();
    EXPECT_EQ(network.requested.size(), requests);
    EXPECT_EQ(statuses, QStringList{"1 You have already downloaded the update file."});

    // Nothing is started: the user is told where the installer is.
    EXPECT_FALSE(update->runInstaller());
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].contains("setup-3.6.1.exe"));

    // A connection error during a download keeps nothing either.
    QDir(folder.filePath("updates")).removeRecursively();
    network.error = QNetworkReply::ConnectionRefusedError;
    statuses.clear();
    update->startDownload();
    network.finishLast();
    EXPECT_EQ(statuses, QStringList{"0 Download update failed: connection refused."});
    EXPECT_TRUE(updates().isEmpty());
}

TEST_F(Update, ACheckIsDueAfterItsPeriodOrWhileAnUpdateWaits) {
    struct Case {
        int period;
        int daysAgo; // -1: no date stored
        bool waiting;
        bool checked;
    };
    // A period of -1 turns checks off even while an update waits. With a period of 7, a check 7
    // days ago makes the next one due and 6 days ago does not, unless an update waits. Without a
    // stored date a period of 7 does not check, but a period of 0 does.
    const Case cases[] = {
        {-1, 30, true, false}, {7, -1, false, false}, {7, 7, false, true},
        {7, 6, false, false},  {7, 6, true, true},    {0, -1, false, true},
    };
    for (const Case& c : cases) {
        network.requested.clear();
        // The replies of this test are never delivered, so a row that started a check would block
        // the following rows without this call.
        update->setCheckEnabled(true);
        settings()->setCheckForUpdatePeriod(c.period);
        settings()->setIsUpdateAvailable(c.waiting);
        const QDate last = c.daysAgo < 0 ? QDate() : QDate::currentDate().addDays(-c.daysAgo);
        settings()->setUpdateDateY(last.isValid() ? last.year() : 0);
        settings()->setUpdateDateM(last.isValid() ? last.month() : 0);
        settings()->setUpdateDateD(last.isValid() ? last.day() : 0);
        update->checkIfDue();
        EXPECT_EQ(network.requested.size(), c.checked ? 1 : 0)
            << c.period << ' ' << c.daysAgo << ' ' << c.waiting;
    }
    // A second check before the outcome was handled does nothing.
    update->check();
    EXPECT_EQ(network.requested.size(), 1);
    update->disableAutoUpdate();
    EXPECT_EQ(settings()->checkForUpdatePeriod(), -1);
}

TEST_F(Update, ProgressShowsThePercentageAndTheTotal) {
    testing::internal::CaptureStdout();
    // 512 of 2048 bytes is a quarter, hence 25%.
    update->downloadProgress(512, 2048);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Downloaded 25% of 2048 bytes\n");
    // A reply of the shared manager that is neither the check nor the download changes nothing.
    FakeReply other(QUrl("https://elsewhere.example/"), "Corvane:VIREO,9.9.9.99999,https://a/b.exe,1,x");
    // The content would announce a far larger build, so empty lists show that the reply was told
    // apart by its identity and not by what it holds.
    update->requestFinished(&other);
    EXPECT_TRUE(checks.isEmpty());
    EXPECT_TRUE(statuses.isEmpty());
}

} // namespace
