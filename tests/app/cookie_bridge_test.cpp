// The cookie bridge: what the requests store reaches the embedded browsers (also when it was
// stored before the first page), what the browsers set reaches the requests, and neither side
// echoes the other's change back.
#include <gtest/gtest.h>

#include <QNetworkCookie>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <atomic>
#include <mutex>
#include <string>

#include "net/cookie_store.h"
#include "tests/app/app_fixture.h"

namespace yz::test {
namespace {

TEST(CookieBridge, CarriesCookiesBothWaysWithoutEcho) {
    // Both stores live as long as the process and keep what an earlier run of this test put
    // there (a cookie already held is no change), so each run uses names of its own.
    static int run = 0;
    const std::string suffix = std::to_string(++run);
    const std::string fromCurl = "fromcurl" + suffix;
    const std::string fromWebName = "fromweb" + suffix;
    QWebEngineCookieStore* browser = QWebEngineProfile::defaultProfile()->cookieStore();
    std::mutex mutex;
    QStringList seenByBrowser;
    const auto connection = QObject::connect(
        browser, &QWebEngineCookieStore::cookieAdded, [&](const QNetworkCookie& cookie) {
            std::lock_guard lock(mutex);
            seenByBrowser << QString::fromUtf8(cookie.name() + "=" + cookie.value());
        });
    std::atomic<int> storeChanges{0};
    const int listener = ProcessCookies().AddListener([&](const Cookie& cookie, bool) {
        if (cookie.name == fromWebName || cookie.name == fromCurl) ++storeChanges;
    });

    ProcessCookies().Set("http://127.0.0.1", fromCurl, "abc; path=/");

    // The browsers' cookie store starts working with their first page.
    QWebEnginePage page;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
    page.setHtml(QStringLiteral("<p>x</p>"), QUrl(QStringLiteral("http://127.0.0.1/")));
    EXPECT_TRUE(WaitUntil([&] { return loaded; }));

    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return seenByBrowser.contains(QString::fromStdString(fromCurl + "=abc"));
    }));

    QNetworkCookie fromWeb(QByteArray::fromStdString(fromWebName), "xyz");
    fromWeb.setPath(QStringLiteral("/"));
    browser->setCookie(fromWeb, QUrl(QStringLiteral("http://127.0.0.1/")));
    EXPECT_TRUE(WaitUntil([&] {
        return ProcessCookies().HeaderFor("127.0.0.1").find(fromWebName + "=xyz") !=
               std::string::npos;
    }));
    RunEventsFor(200);
    // Only the one change made on the request side; nothing came back as a change.
    EXPECT_EQ(storeChanges.load(), 1);

    ProcessCookies().RemoveListener(listener);
    QObject::disconnect(connection);
}

}  // namespace
}  // namespace yz::test
