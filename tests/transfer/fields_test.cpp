// The small readers of addresses and headers, over what servers and users may write.
#include <gtest/gtest.h>

#include "transfer/ftp_address.h"
#include "transfer/http_fields.h"

namespace yz {
namespace {

// Each case gives the header text, whether it parses, and the expected first, last and total. The
// value -1 stands for a part written as "*".
TEST(ContentRangeTest, ReadsTheThreeFormsAndRefusesTheRest) {
    struct Case {
        std::string text;
        bool valid;
        int64_t first, last, total;
    };
    // The unit matches regardless of case and may be followed by several spaces. Values up to the
    // largest 63-bit number pass. A signed start, a missing total, no space after the unit, or a
    // last byte at or past the total are refused.
    const std::vector<Case> cases = {
        {"bytes 0-99/1000", true, 0, 99, 1000},
        {"BYTES  5-5/6", true, 5, 5, 6},
        {"bytes 0-99/*", true, 0, 99, -1},
        {"bytes */1000", true, -1, -1, 1000},
        {"bytes 9223372036854775806-9223372036854775806/9223372036854775807", true,
         9223372036854775806, 9223372036854775806, 9223372036854775807},
        {"bytes */*", false, 0, 0, 0},
        {"bytes 5-4/10", false, 0, 0, 0},                     // end before start
        {"bytes 0-10/10", false, 0, 0, 0},                    // end outside the total
        {"bytes 0-99/99999999999999999999", false, 0, 0, 0},  // beyond 63 bits
        {"bytes -1-5/10", false, 0, 0, 0},
        {"bytes 0-5", false, 0, 0, 0},
        {"items 0-5/10", false, 0, 0, 0},
        {"bytes0-5/10", false, 0, 0, 0},
        {"bytes +0-5/10", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto range = ParseContentRange(c.text);
        // Asserts rather than expects, so a header that wrongly fails to parse stops here instead
        // of reaching the dereferences below.
        ASSERT_EQ(range.has_value(), c.valid);
        if (!range) continue;
        EXPECT_EQ(range->first, c.first);
        EXPECT_EQ(range->last, c.last);
        EXPECT_EQ(range->total, c.total);
    }
}

TEST(ContentDispositionTest, NamesAreTheirBytesWithoutFolders) {
    // filename* is percent-decoded and wins over filename. A quoted name keeps its semicolons and
    // loses its backslash escapes. Folder parts are dropped, after either slash or backslash.
    // Names that are empty, "..", or decode to a NUL give no name. An unterminated quote or a
    // cut-off percent escape is kept as written.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"attachment; filename=\"a b.txt\"", "a b.txt"},
        {"attachment; filename=plain.zip", "plain.zip"},
        {"attachment; filename*=UTF-8''%E6%8A%A5%20x.txt", "\xE6\x8A\xA5 x.txt"},
        {"attachment; filename=\"fallback.txt\"; filename*=UTF-8''real.txt", "real.txt"},
        {"attachment; filename=\"semi;colon \\\"q\\\".txt\"", "semi;colon \"q\".txt"},
        {"attachment; filename=\"../../etc/passwd\"", "passwd"},
        {"attachment; filename=\"C:\\\\win\\\\evil.exe\"", "evil.exe"},
        {"attachment; filename=\"..\"", std::nullopt},
        {"attachment; filename=\"\"", std::nullopt},
        {"attachment; filename*=broken", std::nullopt},
        {"attachment; filename*=UTF-8''%00x", std::nullopt},
        {"inline", std::nullopt},
        {"", std::nullopt},
        {"attachment; filename=\"unterminated", "unterminated"},
        {"attachment; filename*=UTF-8''%E", "%E"},
    };
    for (const auto& [text, name] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FileNameFromContentDisposition(text), name);
    }
}

TEST(DownloadNameTest, AddressesNamesAndNumberedNames) {
    // Takes the last path segment without the query or fragment and without percent-decoding. A
    // trailing slash, no path, or a slash that appears only in the query all give "".
    EXPECT_EQ(FileNameFromAddress("http://h/up/12_a%20b.zip?x=1#f"), "12_a%20b.zip");
    EXPECT_EQ(FileNameFromAddress("http://h:80/a/\xD6\xD0.txt"), "\xD6\xD0.txt");
    EXPECT_EQ(FileNameFromAddress("http://h/dir/"), "");
    EXPECT_EQ(FileNameFromAddress("http://h"), "");
    EXPECT_EQ(FileNameFromAddress("http://h?q=/x"), "");
    EXPECT_EQ(SafeFileName(""), "download");
    EXPECT_EQ(SafeFileName(".."), "download");
    // The NUL and the slash each become an underscore; an empty name or ".." falls back to
    // "download".
    EXPECT_EQ(SafeFileName(std::string("a\0b/c", 5)), "a_b_c");
    // The number goes before the last dot only, and a name whose only dot is its first character
    // counts as having no extension.
    EXPECT_EQ(NumberedFileName("a.tar.gz", 2), "a.tar(2).gz");
    EXPECT_EQ(NumberedFileName("noext", 1), "noext(1)");
    EXPECT_EQ(NumberedFileName(".hidden", 1), ".hidden(1)");
}

TEST(FtpAddressTest, TheNameGoesToCurlAsItsExactBytes) {
    // The scheme matches regardless of case, while the host keeps its case, the folder keeps its
    // trailing slash, and the name keeps its raw bytes.
    const auto target = ParseFtpAddress("FTP://Host.example:2121/web/\xD6\xD0 %;a.zip");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->host, "Host.example");
    EXPECT_EQ(target->port, 2121);
    EXPECT_EQ(target->folder, "/web/");
    EXPECT_EQ(target->name, "\xD6\xD0 %;a.zip");
    // The URL has a lowercase scheme and percent-encodes the name byte by byte, including the
    // space, percent sign and semicolon.
    EXPECT_EQ(FtpUrl(*target), "ftp://Host.example:2121/web/%D6%D0%20%25%3Ba.zip");

    const auto plain = ParseFtpAddress("ftp://127.0.0.1/web/a.txt");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->port, 21);
    // An IPv6 host keeps its brackets in the URL.
    EXPECT_EQ(FtpUrl(*ParseFtpAddress("ftp://[::1]:21/a")), "ftp://[::1]:21/a");

    // Refused: another scheme, no path, no file name, an empty host, port 0 or above 65535, a
    // non-numeric port, and an unclosed bracket.
    for (const std::string bad :
         {"http://h/web/a", "ftp://h", "ftp://h/web/", "ftp:///a", "ftp://h:0/a", "ftp://h:70000/a",
          "ftp://h:2x/a", "ftp://[::1/a"}) {
        EXPECT_FALSE(ParseFtpAddress(bad)) << bad;
    }
}

}  // namespace
}  // namespace yz
