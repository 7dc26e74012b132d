/*
 * Compares the matches of three routines with those that boost::regex finds in perl mode: a direct
 * scan for patterns made of literal pieces joined by ".*?", built by ParseLiteralChain and run by
 * LiteralChainMatches; AllMatches; and ReplaceAll, which each take either path. Fixed pages in the
 * style of the served markup and thousands of seeded random pages go through the same comparison.
 * The chain scan must therefore reproduce the engine's non-overlapping, lazy results, with "."
 * matching line breaks, exactly. Further tests check that patterns the engine rejects, and runs
 * where it gives up, end as no match rather than as an exception.
 */
#include "net/regex_scan.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <string>
#include <vector>

#include "net/encoding.h"
#include "net/literal_chain.h"
#include "tests/net/random_words.h"

namespace yz {
namespace {

// What the engine itself finds, for comparison with the direct scan.
std::vector<std::string> EngineMatches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    // Each iterator step resumes after the previous match, so the list holds non-overlapping
    // matches from left to right, the order the chain scan must reproduce.
    const boost::regex re(pattern, boost::regex::perl);
    for (boost::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
        out.push_back(it->str());
    }
    return out;
}

// A pattern that ParseLiteralChain refuses fails the test here and gives an empty list. Each
// returned pair is a [begin, end) byte range into text.
std::vector<std::string> ChainMatches(const std::string& text, const std::string& pattern) {
    const auto chain = ParseLiteralChain(pattern);
    EXPECT_TRUE(chain.has_value()) << pattern;
    std::vector<std::string> out;
    if (!chain) return out;
    for (const auto& [begin, end] : LiteralChainMatches(text, *chain)) {
        out.push_back(text.substr(begin, end - begin));
    }
    return out;
}

// The folder, file and notice row patterns are literal pieces joined by ".*?". kFileRow goes
// through Gbk so that its non-ASCII piece is in the same byte encoding as the pages.
const std::string kFolderRow = "<div  style=\"height:35px;\">.*?id=\"x.*?\">";
const std::string kFileRow =
    Gbk("<div style=\"float:left;\">.*?&nbsp;.*?&nbsp.*?&nbsp;下载量：.*?");
const std::string kNoticeRow =
    "<div style=\"margin-top:5px;\">.*?&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;.*?&nbsp;.*?</div>";

TEST(LiteralChain, AgreesWithTheEngineOnPages) {
    const std::string row = "<div  style=\"height:35px;\">";
    const std::string zh = Gbk("文件夹");
    struct Case {
        std::string pattern;
        std::string page;
    };
    const std::vector<Case> cases = {
        {kFolderRow, row + "<a id=\"x12\">" + zh + "</a>\r\n" + row + "\n<a id=\"x7\">b</a>"},
        {kFolderRow, row + row + "id=\"x1\">" + row},  // overlapping starts
        {kFolderRow, row + "id=\"x1\" no end" + row + "id=\"x2\">"},
        {kFolderRow, std::string(50, 'x') + row + "id=\"y\">"},  // a later piece missing
        {kFolderRow, ""},
        {kFileRow, Gbk("<div style=\"float:left;\">a.txt&nbsp;1KB&nbsp;&nbsp;下载量：3</div>"
                       "<div style=\"float:left;\">b&nbsp;\r\n&nbsp&nbsp;下载量：")},
        {kNoticeRow,
         "<div style=\"margin-top:5px;\">t&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;d&nbsp;x</div>"
         "<div style=\"margin-top:5px;\">u</div>"},
        {"ab.*?ba", "ababababa"},
        {"aa", "aaaaa"},
        {"a.*?b",
         "a\nb a\r\nb \xD6\xD0"
         "ab"},
        {".*?x", "abxcdxx"},  // a leading ".*?"
        {"x.*?", "xxyx"},     // a trailing ".*?" matches nothing
        {"a.*?.*?b", "aab"},
        {"\xD0|", "\xD6\xD0|"},  // "|" is a metacharacter: not a chain (checked below)
    };
    // Stops before the last case, whose pattern is not a chain; that case is checked on its own
    // after the loop.
    for (size_t i = 0; i + 1 < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.pattern + " on " + c.page);
        EXPECT_EQ(ChainMatches(c.page, c.pattern), EngineMatches(c.page, c.pattern));
        // AllMatches must give the engine's result whichever path it picks for the pattern.
        EXPECT_EQ(AllMatches(c.page, c.pattern), EngineMatches(c.page, c.pattern));
    }
    EXPECT_FALSE(ParseLiteralChain(cases.back().pattern).has_value());
}

TEST(LiteralChain, AgreesWithTheEngineOnRandomPagesAndPatterns) {
    // Small alphabets make overlaps, repeats and missing pieces common.
    test::RandomWords random("ab\n\xD6", 7);
    auto next = [&](uint32_t bound) { return random.Next(bound); };
    auto word = [&](uint32_t maxLength) { return random.Word(maxLength); };
    for (int round = 0; round < 3000; ++round) {
        const std::string page = word(40);
        std::string pattern = word(3);
        // A pattern is a word followed by zero to three ".*?"+word pieces of 0 to 3 letters each.
        // Empty pieces and adjacent ".*?" therefore come up often.
        for (uint32_t pieces = next(4); pieces > 0; --pieces) pattern += ".*?" + word(3);
        if (!ParseLiteralChain(pattern)) continue;  // only empty pieces: left to the engine
        ASSERT_EQ(ChainMatches(page, pattern), EngineMatches(page, pattern))
            << "pattern=" << pattern << " page=" << page;
    }
}

TEST(LiteralChain, OtherPatternsAreLeftToTheEngine) {
    // Greedy or other quantifiers, groups, escapes, classes, alternation, anchors, the empty
    // pattern and a bare ".*?" must all be refused as chains.
    for (const std::string pattern :
         {"a.*b", "a.+?b", "(a).*?b", "a\\.b", "[ab]", "a|b", "^a", "a$", "a{2}", "", ".*?"}) {
        EXPECT_FALSE(ParseLiteralChain(pattern).has_value()) << pattern;
    }
}

TEST(AllMatches, EngineRulesForGeneralPatterns) {
    // "." also matches line breaks; matching is case-sensitive; lazy quantifiers.
    EXPECT_EQ(AllMatches("<i>a\nb</i><i>c</i>", "<i>(.*?)</i>"),
              (std::vector<std::string>{"<i>a\nb</i>", "<i>c</i>"}));
    EXPECT_EQ(AllMatches("ABC abc", "a[a-z]+"), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(AllMatches("x1y22z", "[0-9]+"), (std::vector<std::string>{"1", "22"}));
}

TEST(AllMatches, RejectedPatternsGiveNoMatchAndNoException) {
    // None of these compile. AllMatches must give an empty list and ReplaceAll must return the
    // text unchanged, with no exception escaping.
    for (const std::string pattern : {"(", "a[", "*a", "a{2,1}", "(?<", "\\"}) {
        EXPECT_TRUE(AllMatches("aaa", pattern).empty()) << pattern;
        EXPECT_EQ(ReplaceAll("aaa", pattern, "b"), "aaa") << pattern;
    }
}

TEST(AllMatches, EngineGivingUpGivesNoMatch) {
    // Catastrophic backtracking: the engine stops with an error instead of running for ever.
    const std::string page = std::string(64, 'a') + "!";
    // 64 "a"s, no "b" and nested stars make backtracking explode. The expected result is an empty
    // list, and ReplaceAll leaves the page as it is.
    EXPECT_TRUE(AllMatches(page, "(a*)*b").empty());
    EXPECT_EQ(ReplaceAll(page, "(a*)*b", "x"), page);
}

TEST(ReplaceAll, BothPathsReplaceEveryMatch) {
    // A chain pattern and a general one: every match is replaced and the text between matches is
    // kept.
    EXPECT_EQ(ReplaceAll("<b>1</b> <b>2</b>", "<b>.*?</b>", "#"), "# #");
    EXPECT_EQ(ReplaceAll("a1b22", "[0-9]+", "#"), "a#b#");
    EXPECT_EQ(ReplaceAll("ab", "a.*?b", "<$&>"), "<ab>");  // a format goes to the engine
    // With no match the text comes back as it is.
    EXPECT_EQ(ReplaceAll("text", "zz.*?y", "#"), "text");
}

}  // namespace
}  // namespace yz
