// The watchdog's decision on the page read with the account key.
#include "app/session_page.h"

#include <gtest/gtest.h>

#include <string>

#include "net/encoding.h"

namespace yz {
namespace {

// One page and whether SignedInElsewhere must report a sign-in elsewhere for it.
struct PageCase {
    const char* what;
    std::string page;
    bool signedInElsewhere;
};

// The service puts three line breaks before the document type line of its stale-key page, so
// that bytes 11 on read "CTYPE html PUBLIC ".
const std::string kStaleKeyPage =
    "\r\n\r\n\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\n"
    "<html><body><p>x</p></body></html>";

// True only when the bytes from offset 10 are exactly `CTYPE html PUBLIC "` and the page has no
// sxwj.php?zh= link. For the stale-key page, 6 bytes of line breaks plus "<!DO" make 10, so offset
// 10 starts the value. Five GBK characters also take 10 bytes. A link anywhere wins over a
// matching value. One byte more or less, another case, or a missing blank or quote fails the
// match. The 30-byte case keeps its embedded zero byte, which shifts the value to offset 11.
TEST(SessionPage, OnlyTheExactCutOfAPageWithoutTheLinkMeansSignedInElsewhere) {
    const PageCase cases[] = {
        {"stale-key page", kStaleKeyPage, true},
        {"exact value after any ten bytes", "0123456789CTYPE html PUBLIC \"rest", true},
        {"ten bytes counted in GBK", Gbk("请重新登录") + "CTYPE html PUBLIC \"", true},
        {"valid key's page", "<p><a href=\"sxwj.php?zh=a1b2c3\">刷新</a></p>", false},
        {"link whose key reads like the value",
         "\r\n\r\n\r\n<!DOCTYPE html PUBLIC \"\"<a href=\"sxwj.php?zh=CTYPE html PUBLIC \">",
         false},
        {"link with an empty key", "<a href=\"sxwj.php?zh=\">", false},
        {"no trailing blank", "0123456789CTYPE html PUBLIC\"", false},
        {"two trailing blanks", "0123456789CTYPE html PUBLIC  \"", false},
        {"lower case", "0123456789CTYPE html public \"", false},
        {"one byte early", "012345678CTYPE html PUBLIC \"", false},
        {"no closing quote", "0123456789CTYPE html PUBLIC ", false},
        {"document type line at the very start",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">", false},
        {"another document type line", "\r\n\r\n\r\n<!DOCTYPE html>\n<p class=\"x\">", false},
        {"short page", "abc", false},
        {"empty page", "", false},
        {"failed read (zero bytes)", std::string(255, '\0'), false},
        {"zero byte before the value", std::string("0123456789\0CTYPE html PUBLIC \"", 30), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignedInElsewhere(c.page), c.signedInElsewhere) << c.what;
    }
}

}  // namespace
}  // namespace yz
