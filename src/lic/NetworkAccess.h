#pragma once

#include <QNetworkAccessManager>
#include <QObject>

class QNetworkReply;
class QNetworkRequest;

namespace kfx {

class ApplicationServices;

/// The application's shared network access: every request goes through get, which applies the
/// proxy settings, and every finished reply comes back through finished. Only TLS (https)
/// requests are made, and a redirect never leaves TLS.
class NetworkAccess : public QObject {
    Q_OBJECT

public:
    /// The proxy comes from the preferences of the application given; none without one.
    explicit NetworkAccess(ApplicationServices* services);
    ~NetworkAccess() override;

    /// The request through the shared manager; null (nothing sent) for an address other than https.
    virtual QNetworkReply* get(const QNetworkRequest& request);

signals:
    void finished(QNetworkReply* reply);

private:
    void applyProxy();

    ApplicationServices* services_;
    QNetworkAccessManager manager_;
};

} // namespace kfx
