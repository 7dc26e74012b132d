// The file list pages through the client's row cut, a file's page and download, file delete.
#include <gmock/gmock.h>


#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"
#include "tests/service/service_fixture.h"
#include "tests/support/md5_hex.h"

namespace yz::test {
namespace {

using FileTest = ServiceTest;

// Worked out apart from the service's own digest code, so that a fault there shows.
TEST_F(FileTest, PagesCountAndCutRows) {
    struct Case {
        std::string query;
        int pages;
        size_t rows;
        int firstId;  // newest first
    };
    const std::vector<Case> cases{
        {"", 3, 10, 128},  // no folder, no page: default folder, first page
        {"&ml=0&yms=0", 3, 10, 128},
        {"&ml=0&yms=1", 3, 10, 118},
        {"&ml=0&yms=2", 3, 8, 108},
        {"&ml=0&yms=3", 3, 0, 0},  // past the last page
        {"&ml=11", 5, 10, 245},
        {"&ml=11&yms=3", 5, 10, 215},
        {"&ml=11&yms=4", 5, 5, 205},
        {"&ml=12abc", 1, 5, 305},  // the id text as the folder row has it
        {"&ml=13", 1, 3, 403},
        {"&ml=14", 1, 0, 0},  // an empty folder has one empty page
        {"&ml=21", 0, 0, 0},  // another account's folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string page = Get("/wdwj.php?pid=1001" + c.query);
        EXPECT_EQ(PageCount(page), c.pages);
        const auto rows = FileRows(page);
        ASSERT_EQ(rows.size(), c.rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].id, c.firstId - static_cast<int>(i));
            EXPECT_FALSE(rows[i].text.empty());
        }
    }
    EXPECT_EQ(PageCount(Get("/wdwj.php?pid=9999")), 0);
}

TEST_F(FileTest, DisplayTextIsTheNameInGbk) {
    EXPECT_THAT(FileRows(Get("/wdwj.php?pid=1001&ml=13")),
                testing::ElementsAre(Entry{Gbk("长城.jpg"), 403}, Entry{Gbk("黄山日出.jpg"), 402},
                                     Entry{Gbk("西湖.jpg"), 401}));
}

TEST_F(FileTest, FilePageDescribesWhatTheDownloadDelivers) {
    const std::string page = Get("/ym.php?pid=402");
    EXPECT_EQ(TextBetween(page, "<h2>", "</h2>"), Gbk("黄山日出.jpg"));
    const std::string address = TextBetween(page, Gbk("下载地址："), "<");
    ASSERT_FALSE(address.empty());
    const std::string bytes = Get("/up/" + address);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(TextBetween(page, "MD5:", "<"), Md5Hex(bytes));
    EXPECT_FALSE(TextBetween(page, Gbk("大小"), "&nbsp;").empty());
}

TEST_F(FileTest, DeleteOnlyOwnFiles) {
    const std::string key = SignIn("demo", "demo123").second;
    auto remove = [&](int file, const std::string& k) {
        const std::string id = std::to_string(file);
        return Post("/post/scwj.php?pid=" + id + "&zh=" + k, "vipjhm=" + id);
    };
    EXPECT_THAT(remove(501, key), testing::Not(testing::HasSubstr("1")));  // 砚舟用户's file
    EXPECT_THAT(remove(403, "nokey"), testing::Not(testing::HasSubstr("1")));
    EXPECT_THAT(remove(403, key), testing::HasSubstr("1"));
    EXPECT_THAT(remove(403, key), testing::Not(testing::HasSubstr("1")));  // already gone
    EXPECT_EQ(FileRows(Get("/wdwj.php?pid=1001&ml=13")).size(), 2u);
}

}  // namespace
}  // namespace yz::test
