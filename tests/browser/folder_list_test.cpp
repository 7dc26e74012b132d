// The folder list load: at start-up on a worker thread beside the first file page, and from the
// menu, against the local service or a stand-in page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <atomic>
#include <thread>

#include "browser/paging.h"
#include "net/encoding.h"
#include "net/text.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/capture_server.h"

namespace yz::test {
namespace {

using FolderListTest = BrowserTest;

TEST_F(FolderListTest, StartUpLoadsFoldersOnAWorkerWhileTheFirstFilePageLoads) {
    BrowserPanel& p = *m_panel;
    std::atomic<bool> foldersDone{false};
    std::thread worker([&] {
        p.browser->LoadFolderList();
        foldersDone = true;
    });
    p.browser->SetPageAddress(FileListAddress(Base(), m_session.UserNo()));
    p.browser->LoadFilePage();
    EXPECT_TRUE(WaitUntil([&] { return foldersDone.load(); }));
    worker.join();
    // The worker posts the fill and does not wait for it.
    EXPECT_TRUE(WaitUntil([&] { return p.log.size() == 2u; }));

    EXPECT_EQ(p.FolderTexts(),
              (std::vector<std::string>{Gbk("默认文件夹"), Gbk("我的文档"), Gbk("图片"),
                                        Gbk("旅行照片"), "Software"}));
    EXPECT_EQ(p.FolderIds(), (std::vector<int>{0, 11, 12, 13, 14}));
    EXPECT_EQ(p.folderList->currentRow(), 1);
    EXPECT_EQ(p.uploadAddresses, std::vector<std::string>{Base() + "/sc/index1.php?zh=" +
                                                          m_session.AccountKey() + "&ml=11"});
    EXPECT_EQ(p.referralTexts,
              std::vector<std::string>{
                  Gbk("哥们儿，快加入砚舟网盘联盟跟我一起赚外快吧，安全放心！到这里注册：") +
                  Base() + "/zhuce.php?yq=1001"});

    // 28 files in the default folder, ten to a page.
    EXPECT_EQ(p.FileCount(), 10);
    EXPECT_EQ(p.ComboTexts(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_GT(p.fileList->item(0)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(p.log.size(), 2u);
    EXPECT_NE(std::find(p.log.begin(), p.log.end(), "获取文件夹完毕。\r\n"), p.log.end());
    EXPECT_NE(std::find(p.log.begin(), p.log.end(), "获取指定目录文件完毕。\r\n"), p.log.end());

    // The folder page goes out with the key and "&ml=0"; selecting the second row by program
    // loads no file page.
    const auto requests = TakeRequests();
    const std::string folderPage = "GET /sc/index.php?zh=" + m_session.AccountKey() + "&ml=0 0";
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [&](const std::string& r) { return r.rfind(folderPage, 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return r.find("/wdwj.php") != r.npos; }),
              1);
}

TEST_F(FolderListTest, LoadsOnTwoThreadsAtOnceLeaveOneWholeList) {
    BrowserPanel& p = *m_panel;
    std::atomic<int> done{0};
    std::thread a([&] {
        p.browser->LoadFolderList();
        ++done;
    });
    std::thread b([&] {
        p.browser->LoadFolderList();
        ++done;
    });
    p.browser->LoadFolderList();
    EXPECT_TRUE(WaitUntil([&] { return done.load() == 2; }));
    a.join();
    b.join();
    EXPECT_EQ(p.FolderIds(), (std::vector<int>{0, 11, 12, 13, 14}));
    EXPECT_EQ(p.folderList->currentRow(), 1);
}

TEST_F(FolderListTest, AnAccountWithoutFoldersGetsTheDefaultFolderAlone) {
    SignIn("empty", "empty123");
    BrowserPanel& p = *m_panel;
    p.uploadQueue->addItem(QStringLiteral("/tmp/a.txt"));
    p.browser->LoadFolderList();
    EXPECT_EQ(p.FolderTexts(), std::vector<std::string>{Gbk("默认文件夹")});
    EXPECT_EQ(p.FolderIds(), std::vector<int>{0});
    EXPECT_EQ(p.folderList->currentRow(), -1);
    EXPECT_TRUE(p.log.empty());
    EXPECT_TRUE(p.uploadAddresses.empty());
    EXPECT_TRUE(p.referralTexts.empty());
    EXPECT_EQ(p.uploadQueue->count(), 0);

    // Tabbing into the list makes its entry current without selecting it: no file page.
    TakeRequests();
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(p.folderList, &focus);
    EXPECT_TRUE(TakeRequests().empty());
}

// Stand-in folder pages: the number of rows decides what is selected and where the upload
// page points.
struct StandInCase {
    const char* page;
    std::vector<int> ids;
    int selectedRow;           // -1: nothing selected
    const char* uploadFolder;  // nullptr: the upload page is left alone
};

class FolderListStandIn : public BrowserTest, public testing::WithParamInterface<StandInCase> {};

TEST_P(FolderListStandIn, SelectsTheSecondRowOrTheOnlyOne) {
    const StandInCase& c = GetParam();
    BrowserPanel& p = *m_panel;
    p.uploadQueue->addItem(QStringLiteral("/tmp/queued.bin"));
    CaptureServer server(CaptureServer::Answer("", SamplePage(c.page)));
    ASSERT_TRUE(server.Listening());
    {
        ServiceBaseOverride base(server.Base());
        p.browser->LoadFolderList();
    }
    EXPECT_EQ(p.FolderIds(), c.ids);
    EXPECT_EQ(p.folderList->currentRow(), c.selectedRow);
    // Choosing "刷新文件夹" empties the upload queue whatever the page holds.
    EXPECT_EQ(p.uploadQueue->count(), 0);
    if (c.uploadFolder) {
        ASSERT_EQ(p.uploadAddresses.size(), 1u);
        EXPECT_EQ(p.uploadAddresses[0], server.Base() + "/sc/index1.php?zh=" +
                                            m_session.AccountKey() + "&ml=" + c.uploadFolder);
        EXPECT_EQ(p.log, std::vector<std::string>{"获取文件夹完毕。\r\n"});
        EXPECT_EQ(p.referralTexts.size(), 1u);
    } else {
        EXPECT_TRUE(p.uploadAddresses.empty());
        EXPECT_TRUE(p.log.empty());
        EXPECT_TRUE(p.referralTexts.empty());
    }
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind(
                  "GET /sc/index.php?zh=" + m_session.AccountKey() + "&ml=0 HTTP/1.0\r\n", 0),
              0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, FolderListStandIn,
                         testing::Values(StandInCase{"folders_three.htm", {0, 11, 12}, 1, "11"},
                                         StandInCase{"folders_one.htm", {7}, 0, "7"},
                                         StandInCase{"folders_none.htm", {0}, -1, nullptr},
                                         StandInCase{"folders_hostile.htm", {0}, -1, nullptr}));

TEST_F(FolderListTest, AnUnreachableServiceLeavesTheDefaultFolder) {
    ServiceBaseOverride base("http://127.0.0.1:" + std::to_string(ClosedPort()));
    m_panel->browser->LoadFolderList();
    EXPECT_EQ(m_panel->FolderIds(), std::vector<int>{0});
    EXPECT_TRUE(m_desktop.MessageTexts().empty());
}

}  // namespace
}  // namespace yz::test
