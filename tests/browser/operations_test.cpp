// The file and folder operations of the two popup menus and the hidden buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "browser/paging.h"
#include "net/encoding.h"
#include "tests/browser/browser_fixture.h"

namespace yz::test {
namespace {

// Each test starts with the folder list and the first file page loaded from the fixture's service,
// and with the requests of those loads already drained.
class OperationsTest : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        m_panel->timer->stop();
        m_panel->browser->LoadFolderList();
        m_panel->browser->SetPageAddress(FileListAddress(Base(), m_session.UserNo()));
        m_panel->browser->LoadFilePage();
        // Draining here means each test's TakeRequests returns only the requests its own steps
        // sent.
        TakeRequests();
    }

    // The file id is the value stored under Qt::UserRole on the row's item, the same number that
    // appears as pid in the service paths.
    int FileIdAt(int row) const { return m_panel->fileList->item(row)->data(Qt::UserRole).toInt(); }
    // rfind(prefix, 0) can only match at position 0, so this is a prefix test, not a substring
    // search.
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

TEST_F(OperationsTest, DeletingAFileAsksFirstAndNoSendsNothing) {
    BrowserPanel& p = *m_panel;
    p.fileList->setCurrentRow(3);
    const int id = FileIdAt(3);

    m_desktop.AnswerNextQuestions({false});
    p.browser->DeleteSelectedFile();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"是否删除？"});
    // Answering no to the question sends no request at all.
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(p.FileCount(), 10);

    // Yes: the post, the message, then the first page of the folder selected in the folder list
    // (我的文档), whatever the page and folder shown before.
    m_desktop.ClearMessages();
    m_desktop.AnswerNextQuestions({true});
    // The page index is set to 2 first, to show that the reload after the delete ignores it: the
    // address has no yms part, while PageIndex still reads "2".
    p.browser->SetPageIndex("2");
    p.browser->DeleteSelectedFile();
    EXPECT_EQ(m_desktop.MessageTexts(), (std::vector<std::string>{"是否删除？", "删除成功！"}));
    const std::string ids = std::to_string(id);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The number after the path is the body length: "vipjhm=" is 7 bytes plus the id's digits, so
    // id 501 gives 10.
    EXPECT_EQ(requests[0], "POST /post/scwj.php?pid=" + ids + "&zh=" + m_session.AccountKey() +
                               " " + std::to_string(7 + ids.size()) + "\tvipjhm=" + ids);
    EXPECT_EQ(requests[1].rfind("GET /wdwj.php?pid=1001&ml=11 ", 0), 0u);
    EXPECT_EQ(p.browser->PageAddress(), Base() + "/wdwj.php?pid=1001&ml=11");
    EXPECT_EQ(p.browser->PageIndex(), "2");
    EXPECT_EQ(p.FileCount(), 10);  // 我的文档's first page
}

TEST_F(OperationsTest, AFileDeleteTheServiceRefusesShowsNothing) {
    BrowserPanel& p = *m_panel;
    p.fileList->clearSelection();
    p.fileList->setCurrentRow(-1);
    // Only the question is shown here; the refused post brings no second message.
    p.browser->DeleteSelectedFile();  // nothing selected: -1, which the service refuses
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"是否删除？"});
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("POST /post/scwj.php?pid=-1&zh=", 0), 0u);
}

// row picks one of the five folders listed beside it; posted says whether the delete post went
// out; currentFolderAfter is the session's folder id afterwards; foldersAfter is the folder list's
// length afterwards.
struct FolderDeleteCase {
    const char* name;
    bool answer;
    int row;  // in 默认文件夹, 我的文档, 图片, 旅行照片, Software
    std::vector<std::string> messages;
    bool posted;
    int currentFolderAfter;
    size_t foldersAfter;
};

class FolderDelete : public OperationsTest, public testing::WithParamInterface<FolderDeleteCase> {};

TEST_P(FolderDelete, AsksRefusesTheDefaultFolderAndReloadsOnSuccess) {
    const FolderDeleteCase& c = GetParam();
    BrowserPanel& p = *m_panel;
    // Starting from 11 shows the effect of the answer: after a no the id stays 11, and after a yes
    // it becomes the selected row's id (0, 12 or 14), even when the delete is refused.
    m_session.SetCurrentFolderId(11);
    p.folderList->setCurrentRow(c.row);
    // This drains whatever the selection change sent, so only the delete's requests are counted
    // below.
    TakeRequests();
    m_desktop.AnswerNextQuestions({c.answer});
    // The success message comes only after the list was reloaded.
    size_t foldersWhenTold = 0;
    // The hook runs for every message, the question included, so it ends holding the list length
    // seen at the last message.
    m_desktop.OnMessage(
        [&](const std::string&) { foldersWhenTold = static_cast<size_t>(p.folderList->count()); });

    p.browser->DeleteSelectedFolder();

    EXPECT_EQ(m_desktop.MessageTexts(), c.messages);
    const auto requests = TakeRequests();
    EXPECT_EQ(Has(requests, "POST /post/scml.php?pid="), c.posted);
    EXPECT_EQ(m_session.CurrentFolderId(), c.currentFolderAfter);
    EXPECT_EQ(static_cast<size_t>(p.folderList->count()), c.foldersAfter);
    // Only the Deleted case gets here; the ml=0 folder list request must be among the requests,
    // and the list must already have had 4 entries when the success message came.
    if (c.posted && c.messages.back() == "删除成功！") {
        EXPECT_EQ(foldersWhenTold, c.foldersAfter);
        EXPECT_TRUE(Has(requests, "GET /sc/index.php?zh=" + m_session.AccountKey() + "&ml=0 "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderDelete,
    testing::Values(
        FolderDeleteCase{"No", false, 4, {"是否删除该文件夹？"}, false, 11, 5},
        FolderDeleteCase{
            "DefaultFolder", true, 0, {"是否删除该文件夹？", "无法删除默认目录！"}, false, 0, 5},
        FolderDeleteCase{"HasSubFolder",
                         true,
                         2,
                         {"是否删除该文件夹？", "该目录存在子目录，无法删除！"},
                         true,
                         12,
                         5},
        FolderDeleteCase{"Deleted", true, 4, {"是否删除该文件夹？", "删除成功！"}, true, 14, 4}),
    [](const testing::TestParamInfo<FolderDeleteCase>& info) { return info.param.name; });

TEST_F(OperationsTest, TheFolderDeleteSendsTheIdInAddressAndBody) {
    m_panel->folderList->setCurrentRow(4);
    TakeRequests();
    m_panel->browser->DeleteSelectedFolder();
    const auto requests = TakeRequests();
    ASSERT_FALSE(requests.empty());
    // The 9 is the length of "vipjhm=14".
    EXPECT_EQ(requests[0],
              "POST /post/scml.php?pid=14&zh=" + m_session.AccountKey() + " 9\tvipjhm=14");
}

// There are four opens in order: the selected file, no file selected (pid=-1), the folder on row 3
// (id 13), and the button, which uses the session's current folder 12 rather than the selected
// row.
TEST_F(OperationsTest, OpensGoToTheDefaultBrowser) {
    BrowserPanel& p = *m_panel;
    p.fileList->setCurrentRow(0);
    const int id = FileIdAt(0);
    p.browser->OpenSelectedFile();
    p.fileList->setCurrentRow(-1);
    p.fileList->clearSelection();
    p.browser->OpenSelectedFile();
    p.folderList->setCurrentRow(3);
    p.browser->OpenSelectedFolder();
    m_session.SetCurrentFolderId(12);
    p.openCurrent->click();
    EXPECT_EQ(m_desktop.OpenedAddresses(),
              (std::vector<std::string>{
                  Base() + "/ym.php?pid=" + std::to_string(id), Base() + "/ym.php?pid=-1",
                  Base() + "/wdwj.php?pid=1001&ml=13", Base() + "/wdwj.php?pid=1001&ml=12"}));
}

// A right press leaves row 1 current and sends nothing; only the left click on row 3 selects it
// and loads that folder's three files.
TEST_F(OperationsTest, ARightPressOnAListKeepsItsSelection) {
    BrowserPanel& p = *m_panel;
    p.ShowLists();
    ASSERT_EQ(p.folderList->currentRow(), 1);
    TakeRequests();
    const QRect row3 = p.folderList->visualItemRect(p.folderList->item(3));
    QMouseEvent press(QEvent::MouseButtonPress, row3.center(),
                      p.folderList->viewport()->mapToGlobal(row3.center()), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(p.folderList->viewport(), &press);
    EXPECT_EQ(p.folderList->currentRow(), 1);
    EXPECT_TRUE(TakeRequests().empty());

    ClickEntry(p.folderList, 3);
    EXPECT_EQ(p.folderList->currentRow(), 3);
    // A click is the user's pick: the files of that folder (旅行照片, 13) come up.
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /wdwj.php?pid=1001&ml=13 ", 0), 0u);
    EXPECT_EQ(p.FileCount(), 3);
}

}  // namespace
}  // namespace yz::test
