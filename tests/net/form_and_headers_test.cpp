/*
 * Checks three request-building helpers against exact strings: the joining of form bodies from
 * name/value pairs, the default header lines added to a caller's header block, and the escaping of
 * a request target before it goes on the wire. The tables compare whole strings, so a change to
 * the order or spacing of any default line shows up in the case that names it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/form_body.h"
#include "net/request_headers.h"

namespace yz {
namespace {

// Pairs are joined as name=value with "&" and nothing is escaped. A value holding "&" or "="
// therefore gives a body that a server splits into other fields. An empty value keeps its "=", an
// empty list gives an empty body, and GBK bytes, blanks and "+" pass through as they are.
TEST(ComposeForm, ValuesGoInRawEvenWhenTheyChangeTheForm) {
    EXPECT_EQ(ComposeForm({{"zh", "demo"}, {"mm", "a&b=c%20"}}), "zh=demo&mm=a&b=c%20");
    EXPECT_EQ(ComposeForm({{"a", ""}}), "a=");
    EXPECT_EQ(ComposeForm({}), "");
    EXPECT_EQ(ComposeForm({{"mc", "\xD6\xD0 x+y"}}), "mc=\xD6\xD0 x+y");
}

// The first default line, expected byte for byte with its closing CRLF.
const std::string kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

// One header case: name is printed on a mismatch, and postWithBody and bodyLength decide whether
// the form type and length lines are expected.
struct HeaderCase {
    std::string name;
    std::string headers;
    bool postWithBody;
    size_t bodyLength;
    std::string expected;
};

TEST(CompleteRequestHeaders, DefaultsInOrderAndOnlyWhenMissing) {
    const std::string address = "http://h/a.php?x=1";
    const std::string referer = "Referer: http://h/a.php?x=1\r\n";
    const std::string language = "Accept-Language: zh-cn\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    // The expected order is the caller's lines, then Accept, then Referer (the address itself),
    // then Accept-Language, and for a post Content-Type and Content-Length. A default is dropped
    // when the caller has a line of that name in any case. A caller's Content-Length is removed
    // and the real length is appended instead.
    const std::vector<HeaderCase> cases = {
        {"get", "", false, 0, kAccept + referer + language},
        {"post", "", true, 7, kAccept + referer + language + form + "Content-Length: 7\r\n"},
        {"caller's lines first", "X-A: 1\r\n", false, 0,
         "X-A: 1\r\n" + kAccept + referer + language},
        {"names compared case-insensitively", "accept: */*\r\nREFERER: me\r\n", false, 0,
         "accept: */*\r\nREFERER: me\r\n" + language},
        {"own content type kept", "Content-Type: text/plain\r\n", true, 3,
         "Content-Type: text/plain\r\n" + kAccept + referer + language + "Content-Length: 3\r\n"},
        {"unterminated last line", "X-A: 1", false, 0, "X-A: 1\r\n" + kAccept + referer + language},
        {"a caller's length is replaced by the real one", "Content-Length: 99\r\nX: y\r\n", true, 4,
         "X: y\r\n" + kAccept + referer + language + form + "Content-Length: 4\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompleteRequestHeaders(c.headers, address, c.postWithBody, c.bodyLength),
                  c.expected)
            << c.name;
    }
}

// Only blanks, control bytes and DEL become %XX in upper-case hex. GBK bytes, "%", "?", "#" and
// "&" stay, so an already escaped "%41" is not escaped a second time.
TEST(EscapeForWire, OnlyBlanksControlBytesAndDelAreEscaped) {
    EXPECT_EQ(EscapeForWire("/a b?c=1&d=\t\x7F"), "/a%20b?c=1&d=%09%7F");
    EXPECT_EQ(EscapeForWire("/\xD6\xD0?x=%41#y"), "/\xD6\xD0?x=%41#y");
    EXPECT_EQ(EscapeForWire(std::string("/\0\r\n", 4)), "/%00%0D%0A");
}

}  // namespace
}  // namespace yz
