// Golden samples: small saved pages and what the row extraction must take out of them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "browser/file_rows.h"
#include "browser/folder_rows.h"
#include "net/encoding.h"
#include "tests/browser/browser_fixture.h"

namespace yz {

void PrintTo(const ListEntry& entry, std::ostream* os) {
    *os << "{\"" << GbkToUtf8(entry.text) << "\", " << entry.id << "}";
}

namespace {

using test::SamplePage;

struct RowCase {
    const char* page;
    std::vector<ListEntry> expected;  // texts as UTF-8 here, compared as GBK
};

std::vector<ListEntry> AsGbk(std::vector<ListEntry> entries) {
    for (ListEntry& entry : entries) entry.text = Gbk(entry.text);
    return entries;
}

std::string PageName(const testing::TestParamInfo<RowCase>& info) {
    std::string name = info.param.page;
    return name.substr(0, name.find('.'));
}

class FolderRowSamples : public testing::TestWithParam<RowCase> {};

TEST_P(FolderRowSamples, GiveTheirNamesAndIds) {
    const std::string page = SamplePage(GetParam().page);
    ASSERT_FALSE(page.empty()) << GetParam().page;
    EXPECT_EQ(ExtractFolderRows(page, kFolderRowPattern), AsGbk(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FolderRowSamples,
    testing::Values(
        RowCase{"folders_three.htm", {{"默认文件夹", 0}, {"我的文档", 11}, {"图片", 12}}},
        RowCase{"folders_one.htm", {{"唯一", 7}}},
        // Only rows with two blanks after "div" are folder rows.
        RowCase{"folders_none.htm", {}},
        // Trailing non-digits, an empty id, a name part without a tag (all of it is the
        // name), two tags before the name (only what follows the last ">"), a row cut by
        // line breaks.
        RowCase{"folders_edge.htm",
                {{"旅行照片", 12}, {"没有编号", 0}, {"纯文字", 21}, {" 备份", 5}, {"换行", 33}}},
        // Thousands of row starts that never end: nothing, and no hang.
        RowCase{"folders_hostile.htm", {}},
        // A missing start marker is no special case: the cut starts at byte (marker length - 1).
        // Without "margin-left: 10px;" (18 bytes) the row's inner text starts at its byte 17,
        // inside the row's own div, and still runs up to the link's "</a>": name and id as
        // usual. Without "_blank" (6 bytes) the name part starts at byte 5 of the inner text
        // ("\">&nbsp;<a ..."), past the "&nbsp;" at byte 3, and so runs up to the "&nbsp;"
        // after the name.
        RowCase{"folders_markers.htm", {{"无边距", 41}, {"本窗口", 42}}}),
    PageName);

class FileRowSamples : public testing::TestWithParam<RowCase> {};

TEST_P(FileRowSamples, GiveTheirTextsAndIds) {
    const std::string page = SamplePage(GetParam().page);
    ASSERT_FALSE(page.empty()) << GetParam().page;
    EXPECT_EQ(ExtractFileRows(page, DefaultFileRowPattern()), AsGbk(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FileRowSamples,
    testing::Values(
        // Markup stays in the display text; "77x" gives 77; an empty id and a row without
        // "?pid=" give 0; a row cut by line breaks is still one row.
        RowCase{"files_rows.htm",
                {{"报告.doc", 501},
                 {"<b>新</b>文件.txt", 77},
                 {"无编号.zip", 0},
                 {"没有pid.rar", 0},
                 {"分行.txt", 640}}},
        RowCase{"files_none.htm", {}}, RowCase{"files_hostile.htm", {}},
        // Missing start markers cut from byte (marker length - 1) of the row. Without
        // "5px;\">" (6 bytes) the display text starts at byte 5, the blank after "<div", and
        // runs up to the first "&nbsp;". Without "?pid=" (5 bytes) the id text starts at byte
        // 4 and runs up to the row's first double quote: "v style=", so 0 whatever number the
        // link holds.
        RowCase{"files_markers.htm",
                {{" style=\"float:left;\"><a href=\"/ym.php?pid=502\" target=\"_blank\" "
                  "style=\"margin-left:6px;\">六像素.txt",
                  502},
                 {"无pid.txt", 0}}}),
    PageName);

TEST(FolderRows, ComeFromThePatternInTheStore) {
    // A changed pattern changes what is found: one blank after "div" now matches nothing in a
    // page of two-blank rows, and a pattern the engine rejects gives no rows either.
    const std::string page = SamplePage("folders_three.htm");
    EXPECT_TRUE(ExtractFolderRows(page, "<div style=\"height:35px;\">.*?id=\"x.*?\">").empty());
    EXPECT_TRUE(ExtractFolderRows(page, "(<div").empty());
    EXPECT_EQ(ExtractFolderRows(page, "<div  style=\"height:35px;\">.*?id=\"x0").size(), 1u);
}

TEST(FolderRows, SurviveRandomBytes) {
    // Whatever comes back, the extraction ends and every match still yields one entry.
    std::string page;
    unsigned state = 12345;
    for (int k = 0; k < 200000; ++k) {
        state = state * 1103515245u + 12345u;
        page += static_cast<char>(state >> 16);
        if (k % 5000 == 0) page += "<div  style=\"height:35px;\">margin-left: 10px;&ml=";
        if (k % 7000 == 0) page += "id=\"x\">";
    }
    const std::vector<ListEntry> rows = ExtractFolderRows(page, kFolderRowPattern);
    EXPECT_LE(rows.size(), 40u);
    EXPECT_TRUE(ExtractFileRows(page, DefaultFileRowPattern()).size() < 40u);
}

struct CountCase {
    const char* utf8Page;
    int count;
};

class PageCounts : public testing::TestWithParam<CountCase> {};

TEST_P(PageCounts, ComeFromTheNumberBeforeThePageMarker) {
    EXPECT_EQ(PageCount(Gbk(GetParam().utf8Page)), GetParam().count) << GetParam().utf8Page;
}

INSTANTIATE_TEST_SUITE_P(Texts, PageCounts,
                         testing::Values(CountCase{"<p>当前第1页，总共有3页</p>", 3},
                                         CountCase{"总共有12页 总共有5页", 12},
                                         CountCase{"总共有页", 0}, CountCase{"总共有abc页", 0},
                                         CountCase{"没有页数", 0}, CountCase{"", 0},
                                         CountCase{"总共有99999999999页", 2147483647}));

TEST(PageCounts, ReadTheSamplePage) { EXPECT_EQ(PageCount(SamplePage("files_rows.htm")), 3); }

}  // namespace
}  // namespace yz
