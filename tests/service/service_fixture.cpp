/*
 * Runs one local service for the whole suite and resets its data and the process cookies before
 * each test. Get and Post build URLs from the service base, and SignIn splits the /csx.php reply
 * into two tokens. The row and page cutters read pages the way the client does and return GBK
 * text.
 */
#include "tests/service/service_fixture.h"

#include <ostream>

#include "net/cookie_store.h"
#include "net/encoding.h"
#include "net/regex_scan.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz::test {

// Created in SetUpTestSuite and shared by every test in the suite.
std::unique_ptr<LocalService> ServiceTest::s_service;

// Lets gtest print an Entry's GBK name as UTF-8 in failure messages.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << GbkToUtf8(e.text) << ", " << e.id << "}";
}

std::vector<Entry> FolderRows(const std::string& page) {
    std::vector<Entry> out;
    for (const auto& match : AllMatches(page, "<div  style=\"height:35px;\">.*?id=\"x.*?\">")) {
        const std::string inner = TextBetween(match, "margin-left: 10px;", "</a>");
        const std::string namePart = TextBetween(inner, "_blank", "&nbsp;");
        const auto gt = namePart.rfind('>');
        // The name is whatever follows the last '>' before "&nbsp;", and LeadingInteger turns an
        // id text like "12abc" into 12.
        out.push_back({gt == std::string::npos ? namePart : namePart.substr(gt + 1),
                       LeadingInteger(TextBetween(inner, "&ml=", "\""))});
    }
    return out;
}

std::vector<Entry> FileRows(const std::string& page) {
    std::vector<Entry> out;
    for (const auto& match : AllMatches(
             page, Gbk("<div style=\"float:left;\">.*?&nbsp;.*?&nbsp.*?&nbsp;下载量：.*?"))) {
        // The file id is read from the row's "?pid=" link.
        out.push_back({TextBetween(match, "5px;\">", "&nbsp;"),
                       LeadingInteger(TextBetween(match, "?pid=", "\""))});
    }
    return out;
}

int PageCount(const std::string& page) {
    return LeadingInteger(TextBetween(page, Gbk("总共有"), Gbk("页")));
}

void ServiceTest::SetUpTestSuite() {
    s_service = std::make_unique<LocalService>();
    SetRequestTimeouts(5, 5);
}

void ServiceTest::TearDownTestSuite() { s_service.reset(); }

void ServiceTest::SetUp() {
    ASSERT_TRUE(s_service && s_service->Running());
    ProcessCookies().Clear();
    // Each test starts from the seeded data, and the request log is then cleared.
    ASSERT_EQ(Get("/_test/reset"), "ok");
    Get("/_test/requests?clear=1");
}

std::string ServiceTest::Url(const std::string& path) { return s_service->Base() + path; }

std::string ServiceTest::Get(const std::string& path) { return ReadPage(Url(path)); }

std::string ServiceTest::Post(const std::string& path, const std::string& body) {
    return WebRequestText(Url(path), "POST", "", "", body);
}

std::pair<std::string, std::string> ServiceTest::SignIn(const std::string& name,
                                                        const std::string& password) {
    const auto tokens =
        SplitText(RemoveCrLf(Post("/csx.php", "zh=" + name + "&mm=" + password)), "x");
    // A reply with no "x" separator, such as a refusal, yields an empty key.
    if (tokens.size() < 2) return {};
    return {tokens[0], tokens[1]};
}

}  // namespace yz::test
