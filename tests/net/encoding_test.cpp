#include "net/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yz {
namespace {

struct RoundTrip {
    std::string utf8;
    std::string gbk;
};

TEST(Encoding, RoundTripsBothWays) {
    const std::vector<RoundTrip> cases = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"中文", "\xD6\xD0\xCE\xC4"},
        {"默认文件夹", "\xC4\xAC\xC8\xCF\xCE\xC4\xBC\xFE\xBC\xD0"},
        {"€", "\x80"},  // the code page's euro sign
        {"下载量：", "\xCF\xC2\xD4\xD8\xC1\xBF\xA3\xBA"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // zero bytes pass through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
        EXPECT_EQ(Gbk(c.utf8), c.gbk);
    }
}

struct Invalid {
    std::string input;
    std::string expected;
};

TEST(Encoding, InvalidGbkBecomesQuestionMarksAndConversionGoesOn) {
    const std::vector<Invalid> cases = {
        {"\xFF", "?"},
        {"a\xFF"
         "b",
         "a?b"},
        {"\x81\x20x", "? x"},     // a lead byte without a valid second byte: the blank survives
        {"\xD6\xD0\xD6", "中?"},  // a lead byte cut off at the end
        {"\x81\x30\x81\x30", "?0?0"},  // four-byte sequences are not part of this code page
        {"\xFF\xFF\xFF", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(c.input), c.expected);
}

TEST(Encoding, InvalidUtf8BecomesQuestionMarksAndConversionGoesOn) {
    const std::vector<Invalid> cases = {
        {"\xFF", "?"},
        {"a\x80"
         "b",
         "a?b"},             // a lone continuation byte
        {"\xC0\xAF", "??"},  // an overlong form: two bytes, neither starts a character
        {"\xE4\xB8", "?"},   // a truncated character at the end: one "?"
        {"\xE4\xB8x",
         "?"
         "?"
         "x"},                    // a truncated character in the middle
        {"\xED\xA0\x80", "???"},  // a surrogate
        {"😀x", "?x"},             // valid, but not in the code page: one "?"
        {"中\xFF文", "\xD6\xD0?\xCE\xC4"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToGbk(c.input), c.expected) << c.input;
}

TEST(Encoding, RandomBytesNeverStopTheConversion) {
    std::string noise;
    uint32_t state = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        state = state * 1664525u + 1013904223u;
        noise += static_cast<char>(state >> 24);
    }
    const std::string utf8 = GbkToUtf8(noise);
    const std::string gbk = Utf8ToGbk(noise);
    // Every input byte is accounted for: nothing is dropped silently, nothing loops.
    EXPECT_GE(utf8.size(), noise.size() / 2);
    EXPECT_GE(gbk.size(), noise.size() / 4);
    // What comes out is valid in the target encoding: it converts back and forth unchanged.
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(utf8)), utf8);
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
}

}  // namespace
}  // namespace yz
