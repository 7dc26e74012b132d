#include "net/cookie_store.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "net/cookie_line.h"
#include "net/web_request.h"
#include "tests/net/capture_fixture.h"
#include "tests/support/capture_server.h"

namespace yz {
namespace {

struct SetCase {
    std::string name;
    std::string data;
    std::vector<Cookie> expected;
};

TEST(CookieStore, SetParsesValueAndAttributes) {
    const std::vector<SetCase> cases = {
        {"sid", "abc", {{"h", "sid", "abc", "/"}}},
        {"sid", "abc; path=/x; HttpOnly", {{"h", "sid", "abc", "/x"}}},
        {"sid", " abc ; Path=/y", {{"h", "sid", "abc", "/y"}}},
        {"", "bare; path=/", {{"h", "", "bare", "/"}}},
        {"e", "", {{"h", "e", "", "/"}}},
        {"sid", "abc; expires=Thu, 01 Jan 2099 00:00:00 GMT", {{"h", "sid", "abc", "/"}}},
        {"sid", "abc; max-age=3600", {{"h", "sid", "abc", "/"}}},
        {"sid", "abc; expires=garbage", {{"h", "sid", "abc", "/"}}},
        {"sid", "abc; expires=Thu, 01 Jan 1970 00:00:01 GMT", {}},
        {"sid", "abc; expires=Sunday, 06-Nov-94 08:49:37 GMT", {}},
        {"sid", "abc; max-age=0", {}},
        {"sid", "abc; max-age=-5", {}},
        // Max-Age wins over Expires.
        {"sid",
         "abc; expires=Thu, 01 Jan 1970 00:00:01 GMT; max-age=60",
         {{"h", "sid", "abc", "/"}}},
        {"", "", {}},  // nothing to send
    };
    for (const auto& c : cases) {
        CookieStore store;
        store.Set("http://H:8080/page.php", c.name, c.data);
        EXPECT_EQ(store.All(), c.expected) << c.name << "=" << c.data;
    }
}

TEST(CookieStore, SameNameHostAndPathReplacesInPlaceAndExpiryRemoves) {
    CookieStore store;
    store.Set("http://h", "a", "1");
    store.Set("http://h", "b", "2");
    store.Set("http://h", "a", "3");
    store.Set("http://h", "a", "4; path=/other");
    store.Set("http://other", "c", "5");
    EXPECT_EQ(store.HeaderFor("h"), "a=3; b=2; a=4");
    EXPECT_EQ(store.HeaderFor("H:80"), "a=3; b=2; a=4");  // port ignored, case folded
    EXPECT_EQ(store.HeaderFor("nobody"), "");
    store.Set("http://h", "a", "x; max-age=0");
    EXPECT_EQ(store.HeaderFor("h"), "b=2; a=4");
    store.Set("http://h", "", "naked");
    EXPECT_EQ(store.HeaderFor("h"), "b=2; a=4; naked");
}

TEST(CookieStore, HeaderLinesAndCopiedLinesGiveOneCookie) {
    for (const std::string value : {"sid=1; path=/", "naked", "abc; path=/p"}) {
        CookieStore fromHeader;
        fromHeader.SetFromHeader("h", value);
        const CookieLine line = SplitCookieLine(value);
        CookieStore fromCopy;
        fromCopy.Set("http://h", line.name, line.data);
        EXPECT_EQ(fromHeader.All(), fromCopy.All()) << value;
        ASSERT_EQ(fromHeader.All().size(), 1u);
    }
    // The "=" of an attribute does not make a name.
    EXPECT_EQ(SplitCookieLine("abc; path=/").name, "");
    EXPECT_EQ(SplitCookieLine("a=b=c").data, "b=c");
}

// A control byte anywhere in a cookie line (tab aside) drops the cookie whole, whichever way it
// comes in: the answer's header (curl), the copy of the header block, or the browser bridge.
// Stored, a zero byte would cut the Cookie header short, the session cookie with it, and a CR
// or LF would put a line break into the next requests' headers.
TEST(CookieStore, CookiesWithControlBytesAreIgnoredWhole) {
    using namespace std::string_literals;
    const std::vector<std::string> lines = {
        "sid=ab\0cd"s,
        "z=\0; path=/"s,
        "s\0id=1"s,
        "sid=abc\r"s,
        "sid=a\rb; path=/"s,
        "sid=a\nb"s,
        "sid=\r\nX-Evil: 1"s,
        "\x1F=abc"s,
        "sid=a\x7F"s,
        "sid=\x01; path=/"s,
        "sid=ok; path=/\0x"s,
        "sid=ok; max-age=0\x05"s,  // not even its expiry counts
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        CookieStore fromHeader;
        fromHeader.SetFromHeader("h", "PHPSESSID=abc; path=/");
        fromHeader.SetFromHeader("h", "sid=good");
        fromHeader.SetFromHeader("h", line);
        EXPECT_EQ(fromHeader.HeaderFor("h"), "PHPSESSID=abc; sid=good");

        ProcessCookies().Clear();
        CopySetCookieLines("Set-Cookie: PHPSESSID=abc\r\nSet-Cookie: sid=good\r\n", "h");
        // A lone CR or LF stays inside its line; only CR LF ends one.
        if (line.find("\r\n") == std::string::npos) {
            CopySetCookieLines("Set-Cookie: " + line + "\r\n", "h");
        }
        EXPECT_EQ(ProcessCookies().HeaderFor("h"), "PHPSESSID=abc; sid=good");
        ProcessCookies().Clear();
    }

    // The bridge puts cookies in as they are; it is held to the same rule.
    CookieStore bridged;
    std::vector<Cookie> heard;
    bridged.AddListener([&](const Cookie& cookie, bool) { heard.push_back(cookie); });
    for (const Cookie& bad : {Cookie{"h", "a", "x\0y"s, "/"}, Cookie{"h", "a\n", "x", "/"},
                              Cookie{"h", "a", "x", "/\r"}, Cookie{"h\0"s, "a", "x", "/"}}) {
        bridged.Put(bad);
    }
    EXPECT_TRUE(bridged.All().empty());
    EXPECT_TRUE(heard.empty());

    // A tab may stand in a header value, and browsers keep it.
    CookieStore tab;
    tab.SetFromHeader("h", "sid=a\tb");
    EXPECT_EQ(tab.HeaderFor("h"), "sid=a\tb");
}

using test::CaptureServer;
using CookieWireTest = test::CaptureTest;

// (curl itself refuses an answer with a zero byte in its headers.)
TEST_F(CookieWireTest, AControlByteInOneCookieLeavesTheOthersOnTheNextRequests) {
    m_server.QueueResponse(
        CaptureServer::Answer("Set-Cookie: PHPSESSID=abc; path=/\r\nSet-Cookie: ctl=a\x01b\r\n"
                              "Set-Cookie: split=a\rX-Injected: 1\r\nSet-Cookie: user=7\r\n",
                              "1"));
    EXPECT_EQ(WebRequestText(m_server.Base() + "/csx.php", "POST", "", "", "zh=a"), "1");
    EXPECT_EQ(ReadPage(m_server.Base() + "/next.php"), "ok");
    const std::string request = m_server.LastRequest();
    EXPECT_NE(request.find("\r\nCookie: PHPSESSID=abc; user=7\r\n"), std::string::npos) << request;
    EXPECT_EQ(request.find("X-Injected"), std::string::npos);
}

TEST(CookieStore, ListenersHearEveryChangeOutsideTheLock) {
    CookieStore store;
    std::vector<std::string> heard;
    const int id = store.AddListener([&](const Cookie& cookie, bool removed) {
        // Reading the store from a listener must not deadlock.
        heard.push_back((removed ? "-" : "+") + cookie.name + "=" + cookie.value + " " +
                        store.HeaderFor(cookie.host));
    });
    store.Set("http://h", "a", "1");
    store.Set("http://h", "a", "1");  // unchanged: no call
    store.Set("http://h", "a", "2");
    store.Put({"h", "b", "3", "/"}, false);  // silent
    store.Remove({"h", "a", "", "/"});
    store.RemoveListener(id);
    store.Set("http://h", "c", "4");
    EXPECT_EQ(heard, (std::vector<std::string>{"+a=1 a=1", "+a=2 a=2", "-a=2 b=3"}));
}

TEST(CookieStore, ManyThreadsSettingAndReading) {
    CookieStore store;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 500; ++i) {
                store.Set("http://h", "c" + std::to_string(t), std::to_string(i));
                store.HeaderFor("h");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const auto all = store.All();
    ASSERT_EQ(all.size(), 8u);
    for (const auto& cookie : all) EXPECT_EQ(cookie.value, "499");
}

}  // namespace
}  // namespace yz
