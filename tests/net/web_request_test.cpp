/*
 * Tests WebRequest, WebRequestText and ReadPage against a local capture server that records each
 * raw request, comparing the bytes sent with the results returned. WebRequest sends HTTP/1.1 with
 * fixed default headers and returns the body, or 255 zero bytes on failure. ReadPage sends a plain
 * HTTP/1.0 GET, and WebRequestText gives an empty string where the tests expect WebRequest's
 * failure value. Cookies are shared across all three through ProcessCookies, and an event pump is
 * called while waiting. SetRequestTimeouts, SetEventPump and AbandonRequests hold process-wide
 * settings that carry over into later tests, so tests that depend on them set them first.
 */
#include "net/web_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "net/cookie_store.h"
#include "net/event_pump.h"
#include "tests/net/capture_fixture.h"
#include "tests/support/capture_server.h"

namespace yz {
namespace {

using test::CaptureServer;

// Default header lines that must appear byte for byte on the wire. kAccept has the same text as in
// the header completion test.
const std::string kUa = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n";
const std::string kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
const std::string kNoCache = "Cache-Control: no-cache\r\nPragma: no-cache\r\n";
// The failure result of WebRequest: 255 zero bytes, distinct from any empty or partial body.
const std::string kFailure(255, '\0');

class WebRequestTest : public test::CaptureTest {
  protected:
    std::string Host() const {
        return "Host: 127.0.0.1:" + std::to_string(m_server.Port()) + "\r\n";
    }
};

TEST_F(WebRequestTest, GetGoesOutWithTheDefaultHeadersInOrder) {
    const std::string address = m_server.Base() + "/a/b.php?x=1";
    EXPECT_EQ(WebRequest(address), "ok");
    // After the request line come Host, User-Agent, Accept, a Referer set to the address itself,
    // Accept-Language, the no-cache pair and the blank line; a GET carries no body.
    EXPECT_EQ(m_server.LastRequest(), "GET /a/b.php?x=1 HTTP/1.1\r\n" + Host() + kUa + kAccept +
                                          "Referer: " + address + "\r\nAccept-Language: zh-cn\r\n" +
                                          kNoCache + "\r\n");
}

TEST_F(WebRequestTest, PostGoesOutWithFormTypeLengthAndRawBody) {
    const std::string address = m_server.Base() + "/csx.php";
    // The body goes out untouched, with "%" not escaped, and its 7 bytes give the Content-Length.
    EXPECT_EQ(WebRequest(address, "POST", "", "", "a=1&b=%"), "ok");
    EXPECT_EQ(m_server.LastRequest(), "POST /csx.php HTTP/1.1\r\n" + Host() + kUa + kAccept +
                                          "Referer: " + address +
                                          "\r\nAccept-Language: zh-cn\r\n"
                                          "Content-Type: application/x-www-form-urlencoded\r\n"
                                          "Content-Length: 7\r\n" +
                                          kNoCache + "\r\na=1&b=%");
}

TEST_F(WebRequestTest, MethodsAsWrittenAndBodiesOnlyForPostsWithOne) {
    struct Case {
        std::string method;
        std::string body;
        std::string requestLineStart;
        bool sendsBody;
    };
    // The method is sent as written. An empty method becomes GET. Only a post, in any case and
    // with a non-empty body, sends the body together with its type and length lines.
    const std::vector<Case> cases = {
        {"", "", "GET /m HTTP/1.1\r\n", false},
        {"get", "", "get /m HTTP/1.1\r\n", false},
        {"Get", "ignored", "Get /m HTTP/1.1\r\n", false},  // a GET carries no body
        {"post", "x=1", "post /m HTTP/1.1\r\n", true},
        {"POST", "", "POST /m HTTP/1.1\r\n", false},  // an empty body: no body, no length
        {"pOsT", "", "pOsT /m HTTP/1.1\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("method=" + c.method);
        EXPECT_EQ(WebRequest(m_server.Base() + "/m", c.method, "", "", c.body), "ok");
        const std::string request = m_server.LastRequest();
        EXPECT_TRUE(request.starts_with(c.requestLineStart)) << request;
        EXPECT_EQ(request.find("Content-Length") != std::string::npos, c.sendsBody);
        EXPECT_EQ(request.find("Content-Type") != std::string::npos, c.sendsBody);
        // Without a body the request ends at the blank line; with one, the body follows the blank
        // line directly.
        EXPECT_TRUE(request.ends_with(c.sendsBody ? "\r\n\r\n" + c.body : "\r\n\r\n"));
    }
}

TEST_F(WebRequestTest, OtherMethodsSendNothingAndFail) {
    // Any method that is not GET or POST in some case, including one with a trailing blank or a
    // mere prefix, fails before connecting. WebRequest then gives the failure value and
    // WebRequestText an empty string.
    for (const std::string method : {"PUT", "DELETE", "HEAD", "POST ", "G"}) {
        EXPECT_EQ(WebRequest(m_server.Base() + "/x", method, "", "", "a=1"), kFailure) << method;
        EXPECT_EQ(WebRequestText(m_server.Base() + "/x", method), "");
    }
    // Connections counts the connections the server accepted, so zero shows that nothing was sent.
    EXPECT_EQ(m_server.Connections(), 0u);
}

TEST_F(WebRequestTest, AddressBytesOnTheWire) {
    struct Case {
        std::string path;
        std::string requestTarget;  // of the request routine
        std::string pageTarget;     // of the page read, which drops a fragment like a browser
    };
    // Blanks, tabs and DEL become %XX, while GBK bytes, dot segments, "%41" and punctuation stay
    // as they are. The request routine keeps a fragment in the target, but ReadPage drops it. An
    // empty path becomes "/". A query with no path is dropped by the request routine, but ReadPage
    // keeps it after "/".
    const std::vector<Case> cases = {
        {"/s.php?q=a b", "/s.php?q=a%20b", "/s.php?q=a%20b"},
        // GBK bytes as they are, in the path and in the query.
        {"/\xD6\xD0.php?q=\xCE\xC4\xFF", "/\xD6\xD0.php?q=\xCE\xC4\xFF",
         "/\xD6\xD0.php?q=\xCE\xC4\xFF"},
        {"/a/../b?x=%41&y=\t\x7F", "/a/../b?x=%41&y=%09%7F", "/a/../b?x=%41&y=%09%7F"},
        {"/a?q={}|^`\"<>\\", "/a?q={}|^`\"<>\\", "/a?q={}|^`\"<>\\"},
        {"/a?x=1#f", "/a?x=1#f", "/a?x=1"},
        {"", "/", "/"},
        {"?x=1", "/", "/?x=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WebRequest(m_server.Base() + c.path), "ok");
        EXPECT_TRUE(m_server.LastRequest().starts_with("GET " + c.requestTarget + " HTTP/1.1\r\n"))
            << m_server.LastRequest();
        EXPECT_EQ(ReadPage(m_server.Base() + c.path), "ok");
        EXPECT_TRUE(m_server.LastRequest().starts_with("GET " + c.pageTarget + " HTTP/1.0\r\n"))
            << m_server.LastRequest();
    }
}

TEST_F(WebRequestTest, UpperCaseHostWithPortAndNothingAfterIt) {
    // The host goes out lower-cased with its port, and an address that ends at the port gets the
    // target "/".
    EXPECT_EQ(WebRequest("http://LocalHost:" + std::to_string(m_server.Port())), "ok");
    const std::string request = m_server.LastRequest();
    EXPECT_TRUE(request.starts_with(
        "GET / HTTP/1.1\r\nHost: localhost:" + std::to_string(m_server.Port()) + "\r\n"))
        << request;
}

TEST_F(WebRequestTest, CredentialsInTheHostPartAreNotAHostToConnectTo) {
    // With user info before the host, the request fails without ever connecting to 127.0.0.1.
    const std::string address = "http://user@127.0.0.1:" + std::to_string(m_server.Port()) + "/x";
    EXPECT_EQ(WebRequest(address), kFailure);
    EXPECT_EQ(m_server.Connections(), 0u);
}

TEST_F(WebRequestTest, ReadPageIsAPlainHttp10Get) {
    EXPECT_EQ(ReadPage(m_server.Base() + "/guanli.php?pid=1"), "ok");
    // ReadPage sends HTTP/1.0, Host, User-Agent, a bare Accept and the no-cache pair, with no
    // Referer and no Accept-Language.
    EXPECT_EQ(m_server.LastRequest(), "GET /guanli.php?pid=1 HTTP/1.0\r\n" + Host() + kUa +
                                          "Accept: */*\r\n" + kNoCache + "\r\n");
}

TEST_F(WebRequestTest, CookiesOfAnAnswerGoWithEveryLaterRequest) {
    // Three Set-Cookie lines, the last without "=". That one is stored with an empty name and
    // "naked" as its value.
    m_server.QueueResponse(CaptureServer::Answer(
        "Set-Cookie: PHPSESSID=abc; path=/\r\nSet-Cookie: user=7\r\nSet-Cookie: naked\r\n", "1"));
    EXPECT_EQ(WebRequestText(m_server.Base() + "/csx.php", "POST", "", "", "zh=a"), "1");

    const auto cookies = ProcessCookies().All();
    ASSERT_EQ(cookies.size(), 3u);  // stored once, though both the header and the copy saw them
    // Cookies are stored under the host of the address, and a cookie without a path gets "/".
    EXPECT_EQ(cookies[0], (Cookie{"127.0.0.1", "PHPSESSID", "abc", "/"}));
    EXPECT_EQ(cookies[2], (Cookie{"127.0.0.1", "", "naked", "/"}));

    EXPECT_EQ(ReadPage(m_server.Base() + "/any/other.php"), "ok");
    // The stored cookies go with requests to any path on that host, joined by "; ", and a nameless
    // cookie is sent as its value alone.
    EXPECT_NE(m_server.LastRequest().find("\r\nCookie: PHPSESSID=abc; user=7; naked\r\n"),
              std::string::npos);
    WebRequest(m_server.Base() + "/x");
    EXPECT_NE(m_server.LastRequest().find("\r\nCookie: PHPSESSID=abc; user=7; naked\r\n"),
              std::string::npos);

    // An expiry in the past removes it again.
    m_server.QueueResponse(
        CaptureServer::Answer("Set-Cookie: user=; expires=Thu, 01 Jan 1970 00:00:00 GMT\r\n", ""));
    ReadPage(m_server.Base() + "/out");
    // Only user is removed; the other two keep their order.
    EXPECT_EQ(ProcessCookies().HeaderFor("127.0.0.1"), "PHPSESSID=abc; naked");
}

TEST_F(WebRequestTest, ResponseHeaderBlockFitsInto1024BytesOrIsAllBlanks) {
    const std::string base = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Pad: ";
    // The status line, the header lines and the closing blank line, with room for a zero byte.
    for (const size_t size : {size_t{200}, size_t{1023}, size_t{1024}, size_t{5000}}) {
        SCOPED_TRACE(size);
        // A header block of exactly size bytes: the status line, Content-Length, an X-Pad line
        // padded to fit, and the blank line.
        const std::string block = base + std::string(size - base.size() - 4, 'p') + "\r\n\r\n";
        ASSERT_EQ(block.size(), size);
        m_server.QueueResponse(block + "ok");
        std::string headers = "untouched";
        EXPECT_EQ(WebRequest(m_server.Base() + "/h", "", "", "", "", &headers), "ok");
        // 1023 bytes fit together with the zero byte, so the block comes back whole; from 1024
        // bytes up, headers becomes 1024 blanks.
        EXPECT_EQ(headers, size < 1024 ? block : std::string(1024, ' '));
    }
}

TEST_F(WebRequestTest, CookiesOfAnOversizedHeaderBlockAreStillStored) {
    m_server.QueueResponse(CaptureServer::Answer(
        "Set-Cookie: big=1\r\nX-Pad: " + std::string(3000, 'p') + "\r\n", "b"));
    std::string headers;
    // The headers out-value gets blanks, yet the cookie in the oversized block is still stored.
    EXPECT_EQ(WebRequest(m_server.Base() + "/h", "", "", "", "", &headers), "b");
    EXPECT_EQ(headers, std::string(1024, ' '));
    EXPECT_EQ(ProcessCookies().HeaderFor("127.0.0.1"), "big=1");
}

TEST_F(WebRequestTest, ErrorStatusBodiesAreAnswersLikeAnyOther) {
    m_server.QueueResponse(CaptureServer::Answer("", "not here", "HTTP/1.1 404 Not Found"));
    // A 404 or 500 status is not a failure: its body is the result.
    EXPECT_EQ(WebRequest(m_server.Base() + "/missing"), "not here");
    m_server.QueueResponse(CaptureServer::Answer("", "oops", "HTTP/1.1 500 Internal Server Error"));
    EXPECT_EQ(ReadPage(m_server.Base() + "/broken"), "oops");
}

TEST_F(WebRequestTest, AProxyGetsTheAbsoluteAddress) {
    // Blanks around the proxy's host and port are accepted. The capture server acts as the proxy,
    // so the request line carries the absolute address with its query.
    const std::string proxy = " 127.0.0.1 : " + std::to_string(m_server.Port()) + " ";
    EXPECT_EQ(WebRequest("http://service.example/p.php?a=1", "", proxy), "ok");
    EXPECT_TRUE(
        m_server.LastRequest().starts_with("GET http://service.example/p.php?a=1 HTTP/1.1\r\n"))
        << m_server.LastRequest();
}

TEST_F(WebRequestTest, EventsArePumpedWhileWaiting) {
    std::atomic<int> pumped{0};
    // The pump is a process-wide callback. It is reset to nullptr at the end so that no later
    // request calls this lambda after pumped is gone.
    SetEventPump([&] { ++pumped; });
    // A 4 MiB body keeps the request waiting long enough for the pump to run.
    m_server.QueueResponse("HTTP/1.1 200 OK\r\n\r\n" + std::string(4 << 20, 'x'));
    EXPECT_EQ(WebRequest(m_server.Base() + "/big").size(), size_t{4} << 20);
    const int afterRequest = pumped;
    EXPECT_GT(afterRequest, 0);
    EXPECT_EQ(ReadPage(m_server.Base() + "/small"), "ok");
    // ReadPage calls the pump as well.
    EXPECT_GT(pumped, afterRequest);
    SetEventPump(nullptr);
}

TEST_F(WebRequestTest, RequestsFromSeveralThreadsAtOnce) {
    // Sign-in runs on a worker thread while the window thread reads pages.
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int t = 0; t < 4; ++t) {
        // Each thread makes 10 rounds of one POST and one ReadPage, so 4 threads give 80 answers,
        // all sharing the cookie store and settings.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const std::string address = m_server.Base() + "/t" + std::to_string(t);
                if (WebRequestText(address, "POST", "", "", "i=1") == "ok") ++answered;
                if (ReadPage(address) == "ok") ++answered;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, 80);
}

TEST(WebRequestFailure, NobodyListeningGivesTheFailureResult) {
    // Short timeouts keep these failures quick; 60 seconds is set again at the end.
    SetRequestTimeouts(2, 2);
    const std::string address = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x";
    std::string headers = "untouched";
    EXPECT_EQ(WebRequest(address, "POST", "", "", "a=1", &headers), kFailure);
    // A failed request leaves the headers out-value untouched.
    EXPECT_EQ(headers, "untouched");
    EXPECT_EQ(WebRequestText(address), "");
    EXPECT_EQ(ReadPage(address), "");
    // Names that do not resolve and addresses curl cannot use fail the same way.
    EXPECT_EQ(WebRequest("http://no-such-host.invalid/x"), kFailure);
    // 99999 is above the largest port number, 65535, and "a b" is not a host name.
    EXPECT_EQ(WebRequest("http://127.0.0.1:99999/x"), kFailure);
    EXPECT_EQ(WebRequest("http://a b/x"), kFailure);
    EXPECT_EQ(ReadPage("ftp://127.0.0.1/x"), "");
    EXPECT_EQ(ReadPage("not an address"), "");
    SetRequestTimeouts(60, 60);
}

TEST_F(WebRequestTest, AServerThatStallsOrBreaksOffGivesWhatCameSoFar) {
    // Short timeouts so that the stall ends the request soon; they stay in effect until the next
    // test sets its own.
    SetRequestTimeouts(2, 1);
    m_server.SetMode(CaptureServer::Mode::Silent);
    std::string headers;
    // A silent server sends no header block. headers becomes 1024 blanks and the body is empty,
    // not the failure value.
    EXPECT_EQ(WebRequest(m_server.Base() + "/slow", "", "", "", "", &headers), "");
    EXPECT_EQ(headers, std::string(1024, ' '));
    EXPECT_EQ(ReadPage(m_server.Base() + "/slow"), "");

    m_server.SetMode(CaptureServer::Mode::DropAnswer);
    // Judged from the assertions, DropAnswer breaks off the answer part way, so the result is a
    // prefix of the 20-byte body that is shorter than 20 bytes.
    m_server.SetResponse("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n0123456789abcdefghij");
    const std::string partial = WebRequest(m_server.Base() + "/cut");
    EXPECT_TRUE(std::string("0123456789abcdefghij").starts_with(partial)) << partial;
    EXPECT_LT(partial.size(), 20u);

    // Cut off inside the header block: no block is delivered, nothing is read.
    m_server.SetMode(CaptureServer::Mode::Answer);
    m_server.SetResponse("HTTP/1.1 200 OK\r\nSet-Cookie: early=1\r\nX-A: 1\r\n");
    EXPECT_EQ(WebRequest(m_server.Base() + "/cut", "", "", "", "", &headers), "");
    EXPECT_EQ(headers, std::string(1024, ' '));
}

TEST_F(WebRequestTest, AbandonedRequestsEndAsFailuresAndLaterOnesSendNothing) {
    // The server keeps the connection open and never answers: without the abandonment the
    // request would end by the stall timeout with an empty answer, not with the failure result.
    SetRequestTimeouts(60, 60);
    m_server.SetMode(CaptureServer::Mode::Silent);
    std::string waiting;
    std::thread request([&] { waiting = WebRequest(m_server.Base() + "/held"); });
    ASSERT_TRUE(m_server.WaitForRequests(1, std::chrono::seconds(10)));
    // AbandonRequests ends the held request at once with the failure result and stays in force, so
    // later requests fail without connecting.
    AbandonRequests();
    request.join();
    EXPECT_EQ(waiting, kFailure);

    const size_t connections = m_server.Connections();
    EXPECT_EQ(WebRequest(m_server.Base() + "/later", "POST", "", "", "a=1"), kFailure);
    EXPECT_EQ(ReadPage(m_server.Base() + "/later"), "");
    // The count is unchanged, so neither later call reached the server.
    EXPECT_EQ(m_server.Connections(), connections);

    // AbandonRequests(false) lifts the abandonment, and with the server answering again the next
    // read succeeds.
    AbandonRequests(false);
    m_server.SetMode(CaptureServer::Mode::Answer);
    EXPECT_EQ(ReadPage(m_server.Base() + "/again"), "ok");
}

}  // namespace
}  // namespace yz
