#include "ui/cookie_bridge.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace yz {
namespace {

QUrl Origin(const Cookie& cookie) {
    return QUrl(QStringLiteral("http://%1/").arg(QString::fromStdString(cookie.host)));
}

// Runs on the window thread: the browser's cookie store lives there.
void PushToBrowser(const Cookie& cookie, bool removed) {
    QWebEngineCookieStore* store = QWebEngineProfile::defaultProfile()->cookieStore();
    if (removed) {
        store->deleteCookie(ToNetworkCookie(cookie), Origin(cookie));
    } else {
        store->setCookie(ToNetworkCookie(cookie), Origin(cookie));
    }
}

}  // namespace

QNetworkCookie ToNetworkCookie(const Cookie& cookie) {
    QNetworkCookie result(QByteArray::fromStdString(cookie.name),
                          QByteArray::fromStdString(cookie.value));
    // No domain: a host-only cookie of its origin, as the request side keeps them.
    result.setPath(QString::fromStdString(cookie.path.empty() ? "/" : cookie.path));
    return result;
}

Cookie FromNetworkCookie(const QNetworkCookie& cookie, const QString& fallbackHost) {
    QString host = cookie.domain().isEmpty() ? fallbackHost : cookie.domain();
    if (host.startsWith(QLatin1Char('.'))) host.remove(0, 1);
    Cookie result;
    result.host = host.toLower().toStdString();
    result.name = cookie.name().toStdString();
    result.value = cookie.value().toStdString();
    result.path = cookie.path().isEmpty() ? "/" : cookie.path().toStdString();
    return result;
}

void InstallCookieBridge() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    QWebEngineCookieStore* browserStore = QWebEngineProfile::defaultProfile()->cookieStore();
    CookieStore& processStore = ProcessCookies();

    // What the browsers change goes in without notification, so it is never pushed back.
    QObject::connect(browserStore, &QWebEngineCookieStore::cookieAdded, qApp,
                     [](const QNetworkCookie& cookie) {
                         ProcessCookies().Put(FromNetworkCookie(cookie, {}), false);
                     });
    QObject::connect(browserStore, &QWebEngineCookieStore::cookieRemoved, qApp,
                     [](const QNetworkCookie& cookie) {
                         ProcessCookies().Remove(FromNetworkCookie(cookie, {}), false);
                     });

    // The requests store cookies on any thread; the browser side is reached on the window
    // thread without waiting, so a request never blocks on the window.
    processStore.AddListener([](const Cookie& cookie, bool removed) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app, [cookie, removed] { PushToBrowser(cookie, removed); }, Qt::QueuedConnection);
        }
    });
    for (const Cookie& cookie : processStore.All()) PushToBrowser(cookie, false);
}

}  // namespace yz
