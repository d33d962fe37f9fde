/*
 * Sends the application's requests through one QNetworkAccessManager. get turns away any address
 * that is not https, renews the proxy from the preferences before each request, so a changed
 * setting takes hold at the next one, and finished replies are relayed through the class's own
 * signal.
 */
#include "lic/NetworkAccess.h"

#include "kfx/app/Settings.h"
#include "kfx/object/ApplicationServices.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kfx {

NetworkAccess::NetworkAccess(ApplicationServices* services) : services_(services) {
    connect(&manager_, &QNetworkAccessManager::finished, this, &NetworkAccess::finished);
}

NetworkAccess::~NetworkAccess() = default;

void NetworkAccess::applyProxy() {
    Settings* settings = services_ ? services_->settings() : nullptr;
    if (!settings || !settings->useProxy()) {
        manager_.setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        return;
    }
    bool ok = false;
    // A port that is no number or out of range becomes 0; without the test 70000 would wrap to
    // 4464 in the cast.
    const int port = settings->proxyPortNumber().toInt(&ok);
    manager_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, settings->proxyServerName(),
                                    static_cast<quint16>(ok && port > 0 && port < 65536 ? port : 0)));
}

QNetworkReply* NetworkAccess::get(const QNetworkRequest& given) {
    if (given.url().scheme() != QLatin1String("https"))
        return nullptr;
    applyProxy();
    QNetworkRequest request(given);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager_.get(request);
}

} // namespace kfx
