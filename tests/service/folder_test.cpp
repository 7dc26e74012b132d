// The folder page through the client's row cut, folder attributes and the folder scripts.
#include <gmock/gmock.h>

#include "net/encoding.h"
#include "net/text.h"
#include "tests/service/service_fixture.h"

namespace yz::test {
namespace {

using testing::ElementsAre;

class FolderTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        m_key = SignIn("demo", "demo123").second;
        ASSERT_FALSE(m_key.empty());
    }
    std::vector<Entry> Rows() { return FolderRows(Get("/sc/index.php?zh=" + m_key + "&ml=0")); }
    std::string ParentOf(int folder) {
        return TextBetween(Get("/mlsx.php?pid=" + std::to_string(folder) + "&zh=" + m_key),
                           "<option selected value=\"", "\"");
    }

    std::string m_key;
};

TEST_F(FolderTest, RowsGiveNamesAndIdsInPageOrder) {
    // Sub-folder 13 follows its parent 12, whose row carries the id text "12abc".
    EXPECT_THAT(Rows(), ElementsAre(Entry{Gbk("默认文件夹"), 0}, Entry{Gbk("我的文档"), 11},
                                    Entry{Gbk("图片"), 12}, Entry{Gbk("旅行照片"), 13},
                                    Entry{"Software", 14}));
    // The window's own read leaves "&ml=0" out and gets the same rows.
    EXPECT_EQ(FolderRows(Get("/sc/index.php?zh=" + m_key)), Rows());
}

TEST_F(FolderTest, AnAccountWithoutFoldersHasNoRows) {
    const auto key = SignIn("empty", "empty123").second;
    EXPECT_TRUE(FolderRows(Get("/sc/index.php?zh=" + key + "&ml=0")).empty());
}

TEST_F(FolderTest, CreatedFolderAppearsBelowItsParent) {
    // The name goes as UTF-8 and may hold markup characters; the page must not break on them.
    const std::string answer =
        RemoveCrLf(Post("/post/cjml.php?zh=" + m_key, "fwmm=新建<b>&ejml=12"));
    ASSERT_GE(answer.size(), 3u) << answer;
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    // Pre-order: the new folder follows its parent's older sub-folder 13.
    EXPECT_EQ(rows[3], (Entry{Gbk("旅行照片"), 13}));
    EXPECT_EQ(rows[4].text, Gbk("新建&lt;b&gt;"));
    EXPECT_EQ(ParentOf(rows[4].id), "12");
    EXPECT_EQ(rows[5].id, 14);

    // Refusals are at most two bytes long.
    const std::vector<std::pair<std::string, std::string>> refused{
        {m_key, "fwmm=&ejml=0"},     // empty name
        {m_key, "fwmm=a&ejml=99"},   // unknown parent
        {"nokey", "fwmm=a&ejml=0"},  // unknown key
    };
    for (const auto& [key, body] : refused) {
        EXPECT_LE(RemoveCrLf(Post("/post/cjml.php?zh=" + key, body)).size(), 2u) << body;
    }
}

TEST_F(FolderTest, AttributePageNamesTheParent) {
    EXPECT_EQ(ParentOf(13), "12");
    EXPECT_EQ(ParentOf(11), "0");
    EXPECT_EQ(ParentOf(99), "");
}

TEST_F(FolderTest, ModifyRenamesAndMovesButNeverIntoItself) {
    struct Case {
        int folder;
        std::string body;
        bool done;
    };
    const std::vector<Case> cases{
        {12, "btn2=图片&btn1=13", false},  // below its own sub-folder
        {12, "btn2=图片&btn1=12", false},  // below itself
        {0, "btn2=x&btn1=11", false},      // the default folder
        {11, "btn2=&btn1=0", false},       // empty name
        {11, "btn2=资料&btn1=99", false},  // unknown level
        {11, "btn2=资料&btn1=14", true},
    };
    for (const auto& c : cases) {
        const std::string answer =
            Post("/post/sz5.php?pid=" + m_key + "&mlid=" + std::to_string(c.folder), c.body);
        EXPECT_EQ(answer.find('1') != std::string::npos, c.done) << c.folder << " " << c.body;
    }
    EXPECT_EQ(ParentOf(11), "14");
    EXPECT_THAT(Rows(), testing::Contains(Entry{Gbk("资料"), 11}));
}

TEST_F(FolderTest, DeleteRefusesFoldersWithSubFoldersAndKeepsTheFiles) {
    auto remove = [&](int folder, const std::string& key) {
        const std::string id = std::to_string(folder);
        return Post("/post/scml.php?pid=" + id + "&zh=" + key, "vipjhm=" + id);
    };
    EXPECT_THAT(remove(12, m_key), testing::Not(testing::HasSubstr("1")));
    EXPECT_THAT(remove(13, "nokey"), testing::Not(testing::HasSubstr("1")));
    EXPECT_THAT(remove(0, m_key), testing::Not(testing::HasSubstr("1")));
    EXPECT_THAT(remove(13, m_key), testing::HasSubstr("1"));
    EXPECT_THAT(remove(12, m_key), testing::HasSubstr("1"));
    EXPECT_THAT(Rows(), ElementsAre(Entry{Gbk("默认文件夹"), 0}, Entry{Gbk("我的文档"), 11},
                                    Entry{"Software", 14}));
    // 28 + 5 + 3 files now lie in the default folder: four pages.
    EXPECT_EQ(PageCount(Get("/wdwj.php?pid=1001&ml=0")), 4);
}

}  // namespace
}  // namespace yz::test
