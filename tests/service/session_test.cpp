// What the watchdog, QQ sign-in and the web upload page rely on.
#include <gmock/gmock.h>

#include "net/cookie_store.h"
#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"
#include "tests/service/service_fixture.h"

namespace yz::test {
namespace {

using SessionTest = ServiceTest;

// Cuts the value between "sxwj.php?zh=" and the next quote, the same way the watchdog reads the
// key back out of the upload page.
std::string WatchdogCut(const std::string& page) { return TextBetween(page, "sxwj.php?zh=", "\""); }

// While the key is current, the upload page echoes it both with and without a folder (&ml=12). A
// sign-in elsewhere replaces it, and the old key then gets the same cut as a key the service never
// issued.
TEST_F(SessionTest, WatchdogSeesTheKeyUntilASignInElsewhere) {
    const std::string key = SignIn("demo", "demo123").second;
    EXPECT_EQ(WatchdogCut(Get("/sc/index1.php?zh=" + key)), key);
    EXPECT_EQ(WatchdogCut(Get("/sc/index1.php?zh=" + key + "&ml=12")), key);

    // The hook signs demo in again on the service side, so the key this test holds is no longer
    // current.
    Get("/_test/signin-elsewhere?name=demo");
    EXPECT_EQ(WatchdogCut(Get("/sc/index1.php?zh=" + key)), "CTYPE html PUBLIC ");
    EXPECT_EQ(WatchdogCut(Get("/sc/index1.php?zh=unknown")), "CTYPE html PUBLIC ");
}

// Before any authorisation the poll answers an empty body. After it, the poll answers four
// "|"-separated fields, but only to requests carrying the authorising session's cookies.
TEST_F(SessionTest, QqPollAnswersOnlyTheAuthorisedBrowser) {
    EXPECT_EQ(Get("/qdlxx.php"), "");
    // The browser's way: the page, then its form, both with the process's cookies.
    EXPECT_THAT(Get("/QQ/example/oauth/index.php"), testing::HasSubstr(Gbk("授权登录")));
    // Posting the form with uno=1002 authorises the cookie session for user 1002.
    Post("/QQ/example/oauth/callback.php", "uno=1002");
    // CR and LF are removed before splitting, so a trailing line break cannot end up inside the
    // last field.
    const auto fields = SplitText(RemoveCrLf(Get("/qdlxx.php")), "|");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1], Gbk("砚舟用户"));
    EXPECT_EQ(fields[2], "1002");
    EXPECT_EQ(fields[3], Gbk("砚舟密码"));
    // The fields then sign in as the client does (name back to UTF-8, password as it is).
    EXPECT_FALSE(SignIn(GbkToUtf8(fields[1]), fields[3]).second.empty());

    // Another browser (no cookies) is not authorised.
    ProcessCookies().Clear();
    // Cleared cookies make this request a new session, which the service has not authorised.
    EXPECT_EQ(Get("/qdlxx.php"), "");
}

// The hook sets the poll's shape for each case. "empty4" answers with an empty fourth field, which
// the split gives as three parts.
TEST_F(SessionTest, QqHookShapesTheAnswer) {
    const std::vector<std::pair<std::string, size_t>> cases{{"4", 4}, {"3", 3}, {"empty4", 3}};
    for (const auto& [fields, parts] : cases) {
        // Each case starts from a fresh cookie session, so the hook authorises only that case's
        // session.
        ProcessCookies().Clear();
        Get("/_test/qq?name=demo&fields=" + fields);
        const std::string answer = Get("/qdlxx.php");
        const auto split = SplitText(answer, "|");
        ASSERT_EQ(split.size(), parts) << fields << ": " << answer;
        // The first field is a key that works.
        EXPECT_FALSE(FolderRows(Get("/sc/index.php?zh=" + split[0])).empty()) << answer;
    }
}

// Uses the action of the upload page's own form for folder 14. The multipart filename is sent as
// UTF-8 and must come back in the list as GBK.
TEST_F(SessionTest, UploadPageStoresTheFileInItsFolder) {
    const std::string key = SignIn("demo", "demo123").second;
    const std::string page = Get("/sc/index1.php?zh=" + key + "&ml=14");
    const std::string action = TextBetween(page, "action=\"", "\"");
    ASSERT_FALSE(action.empty());
    const std::string body =
        "--yzb\r\nContent-Disposition: form-data; name=\"file\"; filename=\"新文件.txt\"\r\n"
        "Content-Type: text/plain\r\n\r\nhello\r\n--yzb--\r\n";
    // The boundary "yzb" in the header must match the delimiters written in the body.
    WebRequest(Url(action), "POST", "", "Content-Type: multipart/form-data; boundary=yzb\r\n",
               body);
    // pid=1001 is demo's user number. Folder 14 starts empty here, so the upload is its only row.
    const auto rows = FileRows(Get("/wdwj.php?pid=1001&ml=14"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, Gbk("新文件.txt"));
    const std::string filePage = Get("/ym.php?pid=" + std::to_string(rows[0].id));
    // The download address sits between the GBK "下载地址：" and the next "<". It is fetched under
    // /up/.
    EXPECT_EQ(Get("/up/" + TextBetween(filePage, Gbk("下载地址："), "<")), "hello");
}

// The log records method, path and body length, then a tab and the body with non-ASCII, "%" and
// CR/LF percent-escaped. The length is 15 bytes: "zh=" (3) + "砚" in UTF-8 (3) + "&mm=" (4) + "a%b"
// (3) + CR LF (2). The /_test hooks leave no line of their own.
TEST_F(SessionTest, RequestLogKeepsRawBytesOnOneLine) {
    Post("/csx.php", "zh=" + std::string("砚") + "&mm=a%b\r\n");
    Get("/_test/qq?name=demo");
    const std::string log = Get("/_test/requests");
    EXPECT_EQ(log, "POST /csx.php 15\tzh=%E7%A0%9A&mm=a%25b%0D%0A\n");
}

}  // namespace
}  // namespace yz::test
