// Cleaning the announcement list: the direct scans give what the six patterns give through the
// regular-expression engine on ordinary pages, and stay correct where the engine gives up.
#include "account/announcement_cleaning.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <string>

#include "net/encoding.h"

namespace yz::test {
namespace {

// The six patterns as the engine applies them, one after the other.
std::string CleanWithEngine(std::string text) {
    for (const char* pattern : kAnnouncementPatterns) {
        text = boost::regex_replace(text, boost::regex(pattern, boost::regex::perl), "");
    }
    return text;
}

TEST(AnnouncementCleaning, EveryPatternIsScannedDirectly) {
    for (const char* pattern : kAnnouncementPatterns) {
        EXPECT_TRUE(CleaningPattern(pattern).Direct()) << pattern;
    }
}

TEST(AnnouncementCleaning, GivesTheEnginesResultOnOrdinaryPages) {
    const std::string pages[] = {
        "",
        "plain text without markup",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\">\n<html><body>a</body></html>",
        "<!-- one --> text <!-- two\nlines --> end <!-- open",
        "<script type=\"text/javascript\">\nvar a = 1;\nif (a < 3) { a++; }\n</script>after",
        "<script>one</script> mid <script src=x></script><SCRIPT>upper</SCRIPT>",
        "<script>never closed <b>bold</b>",
        "<style>\n.gg li { color: #333; }\n</style>kept<style media=x>x</style>",
        "a<b>b</b>c <a href=\"x\">link</a> lone < here",
        "&nbsp;&amp;&lt;&gt;&#12304;x&#12305; & b; &abcdef; &#123456; &#1234567; &a;b;",
        "&\nx; &;; &&; && ; &#;; &#12345; &#abcde;",
        "<li>2024&nbsp;&#12304;活动&#12305;旧版（版本 < 2.0）</li>\n<<>> <<a>> <!--->-->",
        "<!DOCTYPE x><!-- <script> --></script><style><!-- --></style><p>&amp;amp;</p>",
        "mixed <scr<script>ipt>x</script>y</script> <stylex>s</style> <!-->x-->",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        EXPECT_EQ(CleanAnnouncementText(page), CleanWithEngine(page));
        const std::string gbk = Gbk(page + "公告：<b>砚舟</b>&nbsp;网盘");
        EXPECT_EQ(CleanAnnouncementText(gbk), CleanWithEngine(gbk));
    }
}

TEST(AnnouncementCleaning, RemovesScriptBlocksWholeOnPagesTheEngineGivesUpOn) {
    std::string page;
    for (int k = 0; k < 100000; ++k) page += "<script>";
    page += "<script type=\"text/javascript\">\nsecret();\n</script>公告一&nbsp;";
    // Openings that never close before the real list.
    std::string unclosed;
    for (int k = 0; k < 100000; ++k) unclosed += "<!--<script";
    EXPECT_EQ(CleanAnnouncementText(page), "公告一");
    // Openings that never close keep what follows them, as with the engine; the script block
    // before them is gone whole.
    EXPECT_EQ(CleanAnnouncementText("公告二<script>\nhidden\n</script>" + unclosed),
              "公告二" + unclosed);
}

TEST(AnnouncementCleaning, AnEngineErrorLeavesTheTextInsteadOfThrowing) {
    // Patterns that are neither chains nor bounded gaps go to the engine: one it rejects, and
    // one that makes it give up on a long page.
    const std::string page = std::string(100000, 'a');
    EXPECT_FALSE(CleaningPattern("(a*)*b").Direct());
    std::string result;
    EXPECT_NO_THROW(result = CleaningPattern("(a*)*b").RemoveAll(page));
    EXPECT_EQ(result, page);
    EXPECT_NO_THROW(result = CleaningPattern("(unclosed").RemoveAll("x(unclosed"));
    EXPECT_EQ(result, "x(unclosed");
}

TEST(AnnouncementCleaning, EscapesTheEngineReadsAsAnchorsAreNotTakenAsLiterals) {
    // "\'" ends the text and "\<" begins a word for the engine; read as a plain "'" or "<" the
    // direct scans removed text the engine keeps, and kept text it removes.
    const std::string text = "it's <b>x</b> word 'scr\x01! <a'";
    const char* patterns[] = {
        "\\'scr.*?!",   "a\\'",        "\\<b.*?x",      "d\\>",        "\\`it",
        "\\<.{0,3}x|\\/", "\\'|'s", "\\/.*?\\-", "<.*?\\/b>", "&.{1,5}\\;",
    };
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        const std::string expected =
            boost::regex_replace(text, boost::regex(pattern, boost::regex::perl), "");
        EXPECT_EQ(CleaningPattern(pattern).RemoveAll(text), expected);
    }
    // Escapes of plain punctuation are still scanned directly.
    EXPECT_TRUE(CleaningPattern("<\\/b.*?\\->").Direct());
}

TEST(AnnouncementCleaning, KeepsLoneOpeningsAndCountsEntityLengthsByBytes) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a < b", "a < b"},
        {"x<b>y</b>z", "xyz"},
        {"& b; and &abcdef; and &nbsp;", " and &abcdef; and "},
        {"&#12345; &#123456;", " &#123456;"},
        {"&a;b;c", "c"},  // the greedy gap takes the longest that ends in ";"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanAnnouncementText(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace yz::test
