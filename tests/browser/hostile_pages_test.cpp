// Whatever a page holds, the loads end, nothing crashes and the lists stay usable.
#include <gtest/gtest.h>

#include "browser/paging.h"
#include "net/encoding.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/capture_server.h"

namespace yz::test {
namespace {

class HostilePagesTest : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        m_panel->timer->stop();
    }

    // Loads both lists from a stand-in that answers every request with `page`.
    void LoadBoth(const std::string& page) {
        CaptureServer server(CaptureServer::Answer("", page));
        ASSERT_TRUE(server.Listening());
        ServiceBaseOverride base(server.Base());
        m_panel->browser->LoadFolderList();
        m_panel->browser->SetPageAddress(FileListAddress(server.Base(), "1001"));
        m_panel->browser->LoadFilePage();
    }
};

TEST_F(HostilePagesTest, FiftyMegabytesOfNoiseWithRowFragments) {
    std::string page;
    page.reserve(50u << 20);
    unsigned state = 7;
    const std::string fileStart = "<div style=\"float:left;\">&nbsp;";
    while (page.size() < (50u << 20)) {
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>((state >> 16) | 1);  // no zero byte: keep it all
        page += c;
        if ((state & 0xffff) == 0) page += "<div  style=\"height:35px;\">margin-left: 10px;";
        if ((state & 0xffff) == 1) page += fileStart;
    }
    LoadBoth(page);
    // The folder list always has something to choose; the file list may have nothing.
    EXPECT_GE(m_panel->folderList->count(), 1);
    EXPECT_LE(m_panel->pageCombo->count(), kMaxPageChoices);
    EXPECT_EQ(m_panel->log.back(), "获取指定目录文件完毕。\r\n");
}

TEST_F(HostilePagesTest, AHugePageCountFillsABoundedCombo) {
    LoadBoth(Gbk("<p>总共有2147483647页</p>"));
    EXPECT_EQ(m_panel->pageCombo->count(), kMaxPageChoices);
    EXPECT_EQ(m_panel->FileCount(), 0);
    m_panel->browser->SetPageIndex("2147483647");
    m_panel->browser->SyncPageCombo();
    EXPECT_EQ(m_panel->pageCombo->currentIndex(), kMaxPageChoices - 1);
}

TEST_F(HostilePagesTest, APageEndsAtItsFirstZeroByte) {
    std::string page = SamplePage("folders_three.htm");
    const size_t second = page.find("<div  style", page.find("<div  style") + 1);
    page.insert(second, 1, '\0');
    LoadBoth(page);
    EXPECT_EQ(m_panel->FolderIds(), std::vector<int>{0});
    EXPECT_EQ(m_panel->folderList->currentRow(), 0);
}

}  // namespace
}  // namespace yz::test
