// The paging rules, the answer rules and the order in which overlapping loads show results.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "browser/folder_service.h"
#include "browser/load_order.h"
#include "browser/paging.h"

namespace yz {
namespace {

// PreviousPageIndex gives no page at or below 0; NextPageIndex stops at INT_MAX instead of
// overflowing.
TEST(PagingRules, PreviousStopsAtTheFirstPageNextHasNoBound) {
    EXPECT_EQ(PreviousPageIndex(3), std::optional<int>(2));
    EXPECT_EQ(PreviousPageIndex(1), std::optional<int>(0));
    EXPECT_EQ(PreviousPageIndex(0), std::nullopt);
    EXPECT_EQ(PreviousPageIndex(-4), std::nullopt);
    EXPECT_EQ(NextPageIndex(0), 1);
    EXPECT_EQ(NextPageIndex(99), 100);
    // A store that says "99999999999" reads as the largest int; the next page must not wrap
    // around to a negative index.
    EXPECT_EQ(NextPageIndex(INT_MAX), INT_MAX);
}

// The wanted index is clamped to 0 through count minus 1: 7 of 3 gives 2, and -2 of 4 gives 0. Any
// count of 0 gives -1, meaning no entry.
TEST(PagingRules, ChoiceIndexClampsToTheEntriesThereAre) {
    struct Case {
        int wanted, count, expected;
    };
    for (const Case& c : {Case{1, 5, 1}, Case{1, 1, 0}, Case{7, 3, 2}, Case{0, 0, -1},
                          Case{3, 0, -1}, Case{-2, 4, 0}}) {
        EXPECT_EQ(ChoiceIndex(c.wanted, c.count), c.expected) << c.wanted << " of " << c.count;
    }
}

// PageChoices(n) lists "0" through n-1 as text, is cut at kMaxPageChoices entries, and is empty
// for n of 0 or less.
TEST(PagingRules, PageChoicesCountFromZeroAndStayBounded) {
    EXPECT_EQ(PageChoices(3), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(PageChoices(0).empty());
    EXPECT_TRUE(PageChoices(-5).empty());
    // A page that claims two billion pages must not fill the combo for minutes.
    const std::vector<std::string> many = PageChoices(INT_MAX);
    ASSERT_EQ(many.size(), static_cast<size_t>(kMaxPageChoices));
    EXPECT_EQ(many.back(), std::to_string(kMaxPageChoices - 1));
}

// The paths are appended to the base as they are, with no slash added; numbers print in decimal,
// -1 included.
TEST(Addresses, AreTheServicePathsWithDecimalNumbers) {
    const std::string b = "http://h:1";
    EXPECT_EQ(FileListAddress(b, "1001"), "http://h:1/wdwj.php?pid=1001");
    EXPECT_EQ(FolderFilesAddress(b, "1001", 12), "http://h:1/wdwj.php?pid=1001&ml=12");
    EXPECT_EQ(FolderPageAddress(b, "1001", 0, "3"), "http://h:1/wdwj.php?pid=1001&ml=0&yms=3");
    EXPECT_EQ(FileViewAddress(b, -1), "http://h:1/ym.php?pid=-1");
    EXPECT_EQ(FolderListPageAddress(b, "k"), "http://h:1/sc/index.php?zh=k&ml=0");
    EXPECT_EQ(FolderChoicesPageAddress(b, "k"), "http://h:1/sc/index.php?zh=k");
    EXPECT_EQ(UploadPageAddress(b, "k", 11), "http://h:1/sc/index1.php?zh=k&ml=11");
}

// The rule is containment, not equality: any "1" in the answer counts, so the error page holding
// "501" reads as a change made.
TEST(AnswerRules, ChangeMadeWhenTheAnswerHoldsAOne) {
    struct Case {
        const char* answer;
        bool made;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false},
                          Case{"<html>error 501</html>", true}, Case{"ok", false}}) {
        EXPECT_EQ(ChangeMade(c.answer), c.made) << c.answer;
    }
}

// Only line breaks at the ends are left out: "1\r\n" leaves one byte and "\r\n\r\nab\r\n" leaves
// two, but the lone \r inside "a\rb" is kept, so three bytes remain.
TEST(AnswerRules, FolderCreatedWithThreeBytesLeftWithoutLineBreaks) {
    struct Case {
        const char* answer;
        bool created;
    };
    for (const Case& c :
         {Case{"ok7", true}, Case{"abc", true}, Case{"ok", false}, Case{"1\r\n", false},
          Case{"\r\n\r\nab\r\n", false}, Case{"", false}, Case{"a\rb", true}, Case{"0", false}}) {
        EXPECT_EQ(FolderCreated(c.answer), c.created) << c.answer;
    }
}

// Only the first option marked selected counts; without one, or in empty text, the result is
// empty.
TEST(AnswerRules, ParentTextFollowsTheFirstSelectedOption) {
    EXPECT_EQ(ParentText("<option value=\"0\">a</option><option selected value=\"12\">b</option>"
                         "<option selected value=\"13\">"),
              "12");
    EXPECT_EQ(ParentText("<option value=\"0\">a</option>"), "");
    EXPECT_EQ(ParentText(""), "");
}

// A claim succeeds only for a load begun after the last one claimed. Once the second is claimed,
// the first is refused, the third is accepted, and the second is then refused as older than the
// third.
TEST(LoadOrder, ResultsShowInStartOrderAndLateOldOnesAreDropped) {
    LoadOrder order;
    const auto first = order.Begin();
    const auto second = order.Begin();
    const auto third = order.Begin();
    EXPECT_TRUE(order.Claim(second));  // the second answered first
    EXPECT_FALSE(order.Claim(first));  // the first came late: its list is out of date
    EXPECT_TRUE(order.Claim(third));
    EXPECT_FALSE(order.Claim(second));  // nobody shows twice
    EXPECT_TRUE(order.Claim(order.Begin()));
}

}  // namespace
}  // namespace yz
