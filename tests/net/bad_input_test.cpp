// Whatever a server sends, the client neither crashes nor hangs, and the scraping gives its
// empty results.
#include <gtest/gtest.h>

#include <string>

#include "net/cookie_store.h"
#include "net/encoding.h"
#include "net/regex_scan.h"
#include "net/text.h"
#include "net/web_request.h"
#include "tests/net/capture_fixture.h"
#include "tests/support/capture_server.h"

namespace yz {
namespace {

using test::CaptureServer;

// A pattern without groups, only literals and ".*?" gaps; its double space after "div" is the same
// as in RegexHostilePage, so each start there matches its first literal.
const std::string kFolderRow = "<div  style=\"height:35px;\">.*?id=\"x.*?\">";

std::string RandomBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        // A linear congruential step. The top byte is kept because the low bits of such a
        // generator repeat quickly, and the same seed always gives the same bytes.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Thousands of row starts whose end never comes.
std::string RegexHostilePage(int starts = 20000) {
    std::string page = "<html>";
    // Each start has the row opening but never an id="x", so no start ever finds the rest of the
    // pattern.
    for (int i = 0; i < starts; ++i) page += "<div  style=\"height:35px;\"><a href=\"#\">";
    return page;
}

// Meant for pages holding none of the markers. Both conversions must still give output for a
// non-empty page, however invalid its bytes are.
void ScrapeFindsNothing(const std::string& page) {
    EXPECT_TRUE(AllMatches(page, kFolderRow).empty());
    EXPECT_EQ(TextBetween(page, "<p id=\"dan4\">", "</p>"), "");
    const std::string utf8 = GbkToUtf8(page);
    EXPECT_FALSE(utf8.empty());
    EXPECT_FALSE(Utf8ToGbk(page).empty());
}

using BadAnswerTest = test::CaptureTest;

TEST_F(BadAnswerTest, A50MegabytePageIsReadWholeAndScrapedToNothing) {
    // 50u << 20 is 52,428,800 bytes, all read back whole.
    const std::string page(50u << 20, 'a');
    m_server.SetResponse(CaptureServer::Answer("", page));
    const std::string read = ReadPage(m_server.Base() + "/big");
    EXPECT_EQ(read.size(), page.size());
    EXPECT_EQ(WebRequest(m_server.Base() + "/big", "POST", "", "", "x=1").size(), page.size());
    ScrapeFindsNothing(read);
}

TEST_F(BadAnswerTest, RandomBytesAsPageAndAsHeaders) {
    const std::string noise = RandomBytes(1 << 20, 99);
    m_server.QueueResponse(CaptureServer::Answer("", noise));
    const std::string read = ReadPage(m_server.Base() + "/noise");
    EXPECT_EQ(read, noise);
    ScrapeFindsNothing(read);
    // The text form only has to be no longer than the raw bytes.
    EXPECT_LE(WebRequestText(m_server.Base() + "/noise").size(), noise.size());

    // Garbage instead of an HTTP answer at all.
    m_server.SetResponse(RandomBytes(4096, 7));
    std::string headers;
    const std::string body = WebRequest(m_server.Base() + "/garbage", "", "", "", "", &headers);
    // Whatever the client makes of an answer that is not HTTP, it must not give more than the 4096
    // bytes that were sent.
    EXPECT_LE(body.size(), 4096u);
    EXPECT_EQ(ReadPage(m_server.Base() + "/garbage").size() <= 4096u, true);
}

TEST_F(BadAnswerTest, HostileCookieAndHeaderLines) {
    // Empty, nameless, overflowing and oversized cookie lines, plus an X-Note line that holds
    // "Set-Cookie:" only inside its value, which must not store "fake".
    m_server.SetResponse(
        "HTTP/1.1 200 OK\r\n"
        "Set-Cookie:\r\n"
        "Set-Cookie: =\r\n"
        "Set-Cookie: ;;;=;\r\n"
        "Set-Cookie: a=1; max-age=99999999999999999999; expires=\xFF\xFE\r\n"
        "Set-Cookie: " +
        std::string(8000, '=') +
        "\r\n"
        "X-Note: Set-Cookie: fake=1\r\n"
        "Content-Length: 2\r\n\r\nok");
    EXPECT_EQ(WebRequest(m_server.Base() + "/c"), "ok");
    for (const Cookie& cookie : ProcessCookies().All()) EXPECT_NE(cookie.name, "fake");
    // A max-age too large for a number still leaves the a=1 cookie stored.
    EXPECT_NE(ProcessCookies().HeaderFor("127.0.0.1").find("a=1"), std::string::npos);
}

TEST(BadPages, InvalidGbkAndRegexHostilePagesGiveEmptyResults) {
    // One megabyte of 0xFF bytes, which is never a valid GBK pair.
    ScrapeFindsNothing(std::string(1 << 20, '\xFF'));
    ScrapeFindsNothing(RegexHostilePage());
    // A pattern with groups goes to the engine, which ends such a search by itself.
    const std::string hostile = RegexHostilePage(5000);
    EXPECT_TRUE(AllMatches(hostile, "<div  style=\"height:35px;\">(.*?)id=\"x(.*?)\">").empty());
}

}  // namespace
}  // namespace yz
