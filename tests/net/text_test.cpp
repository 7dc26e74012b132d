#include "net/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/net/random_words.h"

namespace yz {
namespace {

// "中" in GBK is D6 D0; "不" is B2 BB. 0xD0 and 0xBB are second bytes here, never characters.
const std::string kZhong = "\xD6\xD0";

struct FindCase {
    std::string text;
    std::string what;
    int start;
    bool ignoreCase;
    int expected;
};

TEST(FindText, Table) {
    const std::vector<FindCase> cases = {
        {"abcabc", "c", 1, false, 3},
        {"abcabc", "c", 4, false, 6},
        {"abcabc", "c", 0, false, 3},  // below 1 counts as 1
        {"abcabc", "c", -7, false, 3},
        {"abcabc", "c", 7, false, -1},  // beyond the end
        {"abcabc", "", 1, false, 1},    // the empty needle
        {"", "", 1, false, -1},
        {"", "a", 1, false, -1},
        {"abc", "abcd", 1, false, -1},
        {"aBc", "bC", 1, false, -1},
        {"aBc", "bC", 1, true, 2},
        // A one-byte needle equal to a second byte must not match inside the character.
        {"\xB2\xBB"
         "x",
         "\xBB", 1, false, -1},
        {"\xB2\xBB"
         "x\xBB",
         "\xBB", 1, false, 4},  // a lone last byte is a character
        {"\xB2"
         "A"
         "xa",
         "a", 1, true, 4},  // "A" is the second byte of a character here
        {"\xB2"
         "A"
         "xa",
         "A", 1, false, -1},
        {kZhong + "|" + kZhong, "|", 1, false, 3},
        {"a" + kZhong + "b", kZhong, 1, false, 2},
        // A start inside a character: the next boundary is the first candidate.
        {kZhong + kZhong, kZhong, 2, false, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindText(c.text, c.what, c.start, c.ignoreCase), c.expected)
            << "text=" << c.text << " what=" << c.what << " start=" << c.start;
    }
}

// The search rule written out plainly: try every character boundary in turn.
int NaiveFind(const std::string& text, const std::string& what, int start) {
    if (start < 1) start = 1;
    for (size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 128 ? 2 : 1) {
        if (static_cast<int>(i) + 1 >= start && text.compare(i, what.size(), what) == 0 &&
            i + what.size() <= text.size()) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

TEST(FindText, AgreesWithACharacterByCharacterSearchOnRandomText) {
    // Bytes that are lead bytes, second bytes and separators at once make boundaries matter.
    test::RandomWords random("a|\xD6\xBB", 3);
    auto next = [&](uint32_t bound) { return random.Next(bound); };
    auto word = [&](uint32_t maxLength) { return random.Word(maxLength); };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = word(24);
        const std::string what = word(3);
        if (text.empty()) continue;
        const int start = static_cast<int>(next(28)) - 2;
        ASSERT_EQ(FindText(text, what, start), NaiveFind(text, what, start))
            << "text=" << text << " what=" << what << " start=" << start;
    }
}

struct SplitCase {
    std::string text;
    std::string separator;
    std::vector<std::string> expected;
};

TEST(SplitText, Table) {
    const std::vector<SplitCase> cases = {
        {"a|b|", "|", {"a", "b"}},
        {"a||b", "|", {"a", "", "b"}},
        {"", "|", {}},
        {"15|", "|", {"15"}},
        {"|", "|", {""}},
        {"|a", "|", {"", "a"}},
        {"abc", "|", {"abc"}},
        {"12x34x", "x", {"12", "34"}},
        {"a<>b<>c", "<>", {"a", "b", "c"}},
        // "|" as the second byte of a character (0x81 0x7C) does not cut.
        {"\x81|a|b", "|", {"\x81|a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator), c.expected) << "text=" << c.text;
    }
}

struct BetweenCase {
    std::string text;
    std::string start;
    std::string end;
    std::string expected;
};

TEST(TextBetween, Table) {
    const std::vector<BetweenCase> cases = {
        {"<b>abc</b>", "<b>", "</b>", "abc"},
        {"<b>abc</b>", "<b>", "<i>", ""},
        {"<b></b>", "<b>", "</b>", ""},            // end marker right at the start
        {"xx<b>", "<b>", "</b>", ""},              // start marker as the very last bytes
        {"<b>1</b><b>2</b>", "<b>", "</b>", "1"},  // the first pair only
        {"</b>x<b>y</b>", "<b>", "</b>", "y"},     // end searched after the start marker
        // A missing 12-byte start marker: from byte 11 up to the first end marker at or
        // after byte 11.
        {"0123456789ABCDEFG|H", "missing-12by", "|", "ABCDEFG"},
        {"0123456789|ABC|", "missing-12by", "|", ""},  // end found right at byte 11
        {"0123456789AB|", "missing-12by", "Z", ""},    // no end marker
        {"short", "missing-12by", "|", ""},            // byte 11 lies beyond the text
        // A missing one-byte marker gives a = 0, below 1: empty.
        {"abc|", "#", "|", ""},
        // A missing two-byte marker gives a = 1: from the first byte.
        {"abc|def", "##", "|", "abc"},
        {"", "<b>", "</b>", ""},
        {"<p>" + kZhong + "</p>", "<p>", "</p>", kZhong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.expected)
            << "text=" << c.text << " start=" << c.start << " end=" << c.end;
    }
}

TEST(TextHelpers, BytesRemoveCrLfReplaceAndNumbers) {
    EXPECT_EQ(BytesToText(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(BytesToText(std::string(255, '\0')), "");
    EXPECT_EQ(BytesToText("abc"), "abc");

    EXPECT_EQ(RemoveCrLf("12x\r\n34\r\n"), "12x34");
    EXPECT_EQ(RemoveCrLf("a\nb\rc"), "a\nb\rc");  // only the pair goes
    EXPECT_EQ(RemoveCrLf("\r\r\n\n"), "\r\n");

    EXPECT_EQ(ReplaceText("a&b&c", "&", "%26"), "a%26b%26c");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceText("\x81|a|", "|", "/"), "\x81|a/");

    struct NumberCase {
        std::string text;
        int expected;
    };
    const std::vector<NumberCase> numbers = {
        {"42", 42},
        {"  -7x", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", INT_MIN},
        {"12 34", 12},
    };
    for (const auto& n : numbers) EXPECT_EQ(LeadingInteger(n.text), n.expected) << n.text;
}

}  // namespace
}  // namespace yz
